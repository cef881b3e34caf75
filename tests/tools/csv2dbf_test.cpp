// The CSV-to-table tool, run as a program: field types and sizes chosen from the values,
// quoted cells, code page 437 text, and the usage line on bad arguments.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "device/device.h"
#include "tests/support/temp_folder.h"
#include "toolkit/dbf_header.h"
#include "toolkit/toolkit_state.h"

namespace {

// Runs the tool through the shell and gives its exit status, or -1 when it did not exit normally.
// The redirections are relative, so the caller's TempFolder must exist first for folder.read() to
// find the text; each run replaces both files.
int runTool(const std::string& arguments) {
  const std::string command = std::string(GYRO_BIN_DIR) + "/csv2dbf " + arguments + " >out.txt 2>err.txt";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Csv2Dbf, ChoosesFieldsFromTheValues) {
  gyro_test::TempFolder folder;
  // The input mixes CRLF and LF line ends, opens with a UTF-8 byte order mark that must not reach
  // the first field name, and has a comma and doubled quotes inside quoted cells.
  folder.write("in.csv",
               "\xEF\xBB\xBFname,sepal length,count,mixed,\"quoted, name\",empty\r\n"
               "setosa,5.1,3,1,\"a \"\"b\"\", c\",\r\n"
               "versicolor,-4.25,,x,,\n"
               "virginica,.5,+12,2,caf\xC3\xA9,\n");
  ASSERT_EQ(runTool("in.csv out.dbf"), 0) << folder.read("err.txt");

  auto dev = device::Device::headless("");
  toolkit::ToolkitState tk(*dev, toolkit::Program::Front);
  tk.databasePath = "out.dbf";
  toolkit::openDatabase(tk);
  ASSERT_EQ(tk.databaseOpen, 1);
  EXPECT_EQ(tk.recordCount, 3);
  // Entry 0 is a filler, as fields are counted from 1. Names are cut to ten characters, so "sepal
  // length" loses its last two.
  EXPECT_EQ(tk.fieldNames, (std::vector<std::string>{"", "name", "sepal leng", "count", "mixed", "quoted, na", "empty"}));
  EXPECT_EQ(tk.fieldTypes, (std::vector<std::string>{"", "C", "N", "N", "C", "C", "C"}));
  // Widths follow the longest stored value: "-4.25" gives 5 with 2 decimals, "+12" gives 2 because
  // the plus sign is dropped, and a column without values still becomes one character wide.
  EXPECT_EQ(tk.fieldLengths, (std::vector<int>{0, 10, 5, 2, 1, 8, 1}));
  EXPECT_EQ(tk.fieldDecimals, (std::vector<int>{0, 0, 2, 0, 0, 0, 0}));
  toolkit::closeDatabase(tk);

  const std::string bytes = folder.read("out.dbf");
  const std::size_t data = static_cast<std::size_t>(tk.headerLength);
  const std::size_t stride = static_cast<std::size_t>(tk.storedRecordLength);
  // A record is 28 bytes, one flag byte and 27 of fields; the final byte of the file is the end
  // marker 0x1A.
  ASSERT_EQ(bytes.size(), data + 3 * stride + 1);
  EXPECT_EQ(bytes.substr(data, stride), " setosa     5.10 31a \"b\", c ");
  EXPECT_EQ(bytes.substr(data + stride, stride), " versicolor-4.25  x         ");
  // The two UTF-8 bytes of the accented letter become the single code page 437 byte 0x82, so the
  // cell needs four bytes and four blanks of padding.
  EXPECT_EQ(bytes.substr(data + 2 * stride, stride), " virginica  0.50122caf\x82     ");
  EXPECT_EQ(bytes.back(), '\x1A');
}

// A CSV of one row of `columns` cells, each 254 characters long.
std::string wideCsv(int columns) {
  std::string header, row;
  for (int c = 1; c <= columns; ++c) {
    header += (c > 1 ? ",C" : "C") + std::to_string(c);
    row += (c > 1 ? "," : "") + std::string(254, 'x');
  }
  return header + "\n" + row + "\n";
}

// Records longer than the header's 16-bit record length can hold are refused, not written
// as a table whose lengths wrapped around; 258 such columns still fit (65533 bytes a record).
TEST(Csv2Dbf, TooWideATableIsRefused) {
  gyro_test::TempFolder folder;
  folder.write("wide.csv", wideCsv(260));
  // 260 columns need 260 * 254 + 1 = 66041 bytes, above the 65535 that 16 bits hold; wrapped
  // around, the length would read 505.
  EXPECT_EQ(runTool("wide.csv out.dbf"), 1);
  EXPECT_NE(folder.read("err.txt").find("too many or too wide columns"), std::string::npos) << folder.read("err.txt");
  EXPECT_FALSE(folder.exists("out.dbf"));

  folder.write("wide.csv", wideCsv(258));
  ASSERT_EQ(runTool("wide.csv out.dbf"), 0) << folder.read("err.txt");
  auto dev = device::Device::headless("");
  toolkit::ToolkitState tk(*dev, toolkit::Program::Front);
  tk.databasePath = "out.dbf";
  toolkit::openDatabase(tk);
  EXPECT_EQ(tk.databaseOpen, 1);
  EXPECT_EQ(tk.fieldCount, 258);
  EXPECT_EQ(tk.storedRecordLength, 65533);
}

// A wrong number of arguments gives status 2 and the usage line; a missing or empty input gives
// status 1. No table is left behind by either input.
TEST(Csv2Dbf, BadArgumentsGiveTheUsageLine) {
  gyro_test::TempFolder folder;
  for (const char* arguments : {"", "only.csv", "a.csv b.dbf c"}) {
    EXPECT_EQ(runTool(arguments), 2) << arguments;
    EXPECT_EQ(folder.read("err.txt"), "usage: csv2dbf INPUT.csv OUTPUT.dbf\n") << arguments;
  }
  EXPECT_EQ(runTool("missing.csv out.dbf"), 1);
  EXPECT_FALSE(folder.exists("out.dbf"));
  folder.write("empty.csv", "");
  EXPECT_EQ(runTool("empty.csv out.dbf"), 1);
  EXPECT_FALSE(folder.exists("out.dbf"));
}

}  // namespace
