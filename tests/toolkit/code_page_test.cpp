// Table text into code page 437: the marks that name a code page, the conversion with the
// nearest letters, and the tables whose bytes must stay as they are.
#include "toolkit/code_page.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "device/device.h"
#include "tests/support/dbf_fixture.h"
#include "tests/support/family_table.h"
#include "tests/support/temp_folder.h"
#include "toolkit/dbf_fields.h"
#include "toolkit/dbf_header.h"
#include "toolkit/toolkit_state.h"

namespace {

TEST(CodePageMarks, DriverBytesAndCpgFiles) {
  EXPECT_EQ(toolkit::codePageOfDriver(0x57), "CP1252");
  EXPECT_EQ(toolkit::codePageOfDriver(0x03), "CP1252");
  EXPECT_EQ(toolkit::codePageOfDriver(0x02), "CP850");
  EXPECT_EQ(toolkit::codePageOfDriver(0xC9), "CP1251");
  EXPECT_EQ(toolkit::codePageOfDriver(0x26), "CP866");
  EXPECT_EQ(toolkit::codePageOfDriver(0x1B), "CP437");
  EXPECT_EQ(toolkit::codePageOfDriver(0x01), "CP437");
  EXPECT_EQ(toolkit::codePageOfDriver(0x00), "");
  EXPECT_EQ(toolkit::codePageOfDriver(0xFF), "");

  struct Cpg {
    const char* contents;
    const char* codePage;
  };
  const Cpg cpgs[] = {
      {"UTF-8", "UTF-8"},         {"utf-8\r\n", "UTF-8"},    {"  UTF-8  \n", "UTF-8"},
      {"65001", "UTF-8"},         {"1252", "CP1252"},        {"ANSI 1252", "CP1252"},
      {"ansi 1251", "CP1251"},    {"OEM 850", "CP850"},      {"OEM", "CP437"},
      {"437", "CP437"},           {"88591", "ISO-8859-1"},   {"885915", "ISO-8859-15"},
      {"28592", "ISO-8859-2"},    {"ISO-8859-1", "ISO-8859-1"}, {"CP1250", "CP1250"},
      {"Windows-1252", "CP1252"}, {"", ""},                  {" \r\n", ""},
  };
  for (const Cpg& c : cpgs) EXPECT_EQ(toolkit::codePageOfCpg(c.contents), c.codePage) << '"' << c.contents << '"';
}

TEST(CodePage, LettersIntoCodePage437WithTheNearestLetterWhereItHasNone) {
  struct Case {
    const char* from;
    std::string text;
    std::string cp437;
  };
  const Case cases[] = {
      {"CP1252", "Caf\xE9 cr\xE8me", "Caf\x82 cr\x8Ame"},
      {"CP1252", "\xC5ngstr\xF6m \xD1", "\x8Fngstr\x94m \xA5"},
      {"CP1252", "S\xE3o Jo\xE3o", "Sao Joao"},                   // no a with tilde in 437
      {"CP1252", "\xD8resund \xC0", "Oresund A"},
      {"UTF-8", "Caf\xC3\xA9 M\xC3\xBCnchen", "Caf\x82 M\x81nchen"},
      {"UTF-8", "S\xC3\xA3o Paulo", "Sao Paulo"},
      {"UTF-8", "\xC5\x81\xC3\xB3""d\xC5\xBA", "L\xA2""dz"},         // Lodz: L with stroke, z with acute
      {"UTF-8", "\xE2\x82\xAC 5", "EUR 5"},
      {"UTF-8", "\xD0\x96", "?"},                                  // Cyrillic: no letter in 437
      {"UTF-8", "a\xFF" "b", "a?b"},                               // not UTF-8 at all
      {"UTF-8", "ab\xC3", "ab?"},                                  // cut inside a character
      {"CP1251", "\xCA\xE8\xE5\xE2", "????"},
      {"CP850", "\x82t\xE9", "\x82tU"},                            // 850's 0xE9 is U acute
      {"ISO-8859-1", "\xE9t\xE9", "\x82t\x82"},
  };
  for (const Case& c : cases) {
    toolkit::CodePage page;
    ASSERT_TRUE(page.open(c.from)) << c.from;
    EXPECT_TRUE(page.converts()) << c.from;
    EXPECT_EQ(page.toCp437(c.text), c.cp437) << c.from << " \"" << c.text << '"';
  }
}

TEST(CodePage, TextThatNeedsNoChangeIsTheTextItself) {
  toolkit::CodePage page;
  ASSERT_TRUE(page.open("UTF-8"));
  const std::string plain = "PLAIN text, 12.5";
  std::string room;
  const std::string_view out = page.toCp437(plain, room);
  EXPECT_EQ(out.data(), plain.data());
  EXPECT_TRUE(room.empty());

  // Code page 437 itself, an unknown name and no name convert nothing: every byte stays.
  std::string everyByte;
  for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
  for (const char* name : {"CP437", "IBM437", "NO-SUCH-CODE-PAGE", ""}) {
    toolkit::CodePage same;
    EXPECT_EQ(same.open(name), std::string(name).find("437") != std::string::npos) << name;
    EXPECT_FALSE(same.converts()) << name;
    EXPECT_EQ(same.toCp437(everyByte), everyByte) << name;
  }
}

// The table's code page: its ".cpg" file first, then its language driver byte, else none.
TEST(TableCodePage, CpgFileThenDriverByteThenNone) {
  struct Case {
    const char* what;
    std::uint8_t driver;
    const char* cpg;        // nullptr: no file
    std::string name;       // the field name as stored
    std::string shown;      // and as the program takes it
  };
  const Case cases[] = {
      {"no mark", 0x00, nullptr, "R\x82S\xE9", "R\x82S\xE9"},
      {"marked 437", 0x1B, nullptr, "R\x82S\xE9", "R\x82S\xE9"},
      {"Windows driver byte", 0x57, nullptr, "R\xC9SUM\xC9", "R\x90SUM\x90"},
      {"UTF-8 .cpg", 0x00, "UTF-8\r\n", "R\xC3\x89SUM\xC3\x89", "R\x90SUM\x90"},
      {".cpg before the driver byte", 0x57, "UTF-8", "R\xC3\x89S", "R\x90S"},
      {".cpg of 437 before the driver byte", 0x57, "437", "R\xC9S", "R\xC9S"},
      {"unknown .cpg: the driver byte", 0x57, "NO-SUCH", "R\xC9S", "R\x90S"},
  };
  for (const Case& c : cases) {
    gyro_test::TempFolder folder;
    gyro_test::FamilyTable table(0x03, {{c.name, 'C', 10}}, c.driver);
    table.addRecord({gyro_test::text(c.name)});
    table.save(folder.path() / "T.DBF");
    if (c.cpg != nullptr) folder.write("t.cpg", c.cpg);   // found whatever its letter case
    auto dev = device::Device::headless("");
    toolkit::ToolkitState tk(*dev, toolkit::Program::Front);
    tk.databasePath = "T.DBF";
    toolkit::openDatabase(tk);
    ASSERT_EQ(tk.databaseOpen, 1) << c.what;
    EXPECT_EQ(tk.fieldNames[1], c.shown) << c.what;
    const std::string record = folder.read("T.DBF").substr(static_cast<std::size_t>(tk.headerLength) + 1, 10);
    std::string room;
    EXPECT_EQ(std::string(toolkit::fieldValue(tk, record, 1, room)).substr(0, c.shown.size()), c.shown) << c.what;
  }
}

// The real tables that carry a mark (0x57, 0x1B) hold no letters beyond ASCII: their names
// and values read exactly as their bytes.
TEST(TableCodePage, RealMarkedTablesReadAsTheirBytes) {
  GYRO_REQUIRE_SHARED_DBF();
  for (const char* name : {"columbus.dbf", "nc.dbf", "nyadjwts.dbf", "fylk-val.dbf"}) {
    auto dev = device::Device::headless("");
    toolkit::ToolkitState tk(*dev, toolkit::Program::Front);
    tk.databasePath = (gyro_test::sharedDbfFolder() / name).string();
    toolkit::openDatabase(tk);
    ASSERT_EQ(tk.databaseOpen, 1) << name;
    EXPECT_EQ(tk.tableCodePage.converts(), std::string(name) != "fylk-val.dbf") << name;
    std::ifstream in(tk.databasePath, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    std::string room;
    for (std::int32_t r = 0; r < tk.recordCount; ++r) {
      const std::string record = bytes.substr(static_cast<std::size_t>(tk.headerLength) +
                                                  static_cast<std::size_t>(r) * static_cast<std::size_t>(tk.storedRecordLength) + 1,
                                              static_cast<std::size_t>(tk.recordLength) - 1);
      for (int i = 1; i <= tk.fieldCount; ++i) {
        ASSERT_EQ(toolkit::fieldValue(tk, record, i, room), toolkit::fieldText(tk, record, i)) << name;
      }
    }
  }
}

}  // namespace
