// Record access and missing-value codes: records gathered from 32-byte blocks wherever they
// start, deleted records, short files, real tables' values, and the ".mv" code file.
#include "toolkit/dbf_records.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "device/device.h"
#include "tests/support/dbf_fixture.h"
#include "tests/support/temp_folder.h"
#include "toolkit/dbf_header.h"
#include "toolkit/dbf_writer.h"
#include "toolkit/error_report.h"
#include "toolkit/numbers.h"

namespace {

using toolkit::DbfField;
using toolkit::DbfLayout;
using toolkit::DbfWriter;

// The toolkit's fields on a headless device with `path` opened as the database.
struct OpenTable {
  // openDatabase takes the path from the state, so databasePath has to be set before the call. The
  // constructor does not check the outcome: databaseOpen tells a test whether the table opened.
  explicit OpenTable(const std::string& path, const std::string& script = "")
      : dev(device::Device::headless(script)),
        state(std::make_unique<toolkit::ToolkitState>(*dev, toolkit::Program::Front)) {
    state->databasePath = path;
    toolkit::openDatabase(*state);
  }
  toolkit::ToolkitState& tk() { return *state; }
  // Declared before state because members are built in declaration order and state is constructed
  // on *dev. Destruction runs the other way, so the device outlives the state that was given it.
  std::unique_ptr<device::Device> dev;
  std::unique_ptr<toolkit::ToolkitState> state;
};

// --- records from blocks -------------------------------------------------------------------

struct BlockCase {
  int headerExtra;     // bytes after the terminator: moves where record 1 starts in its block
  int fieldWidth;
  int padding;         // bytes after the fields in each stored record
  int records;
};

// GoogleTest prints a parameter through this operator, so a failing layout is named by its figures
// instead of a dump of its bytes.
std::ostream& operator<<(std::ostream& out, const BlockCase& c) {
  return out << "header extra " << c.headerExtra << ", field width " << c.fieldWidth
             << ", padding " << c.padding << ", " << c.records << " records";
}

// Record r's field text: letters that differ from record to record and along the field.
std::string contentOf(int r, int width) {
  std::string s(static_cast<std::size_t>(width), ' ');
  // Each record starts seven letters after the one before, wrapping at Z: with width 3, record 1
  // is "HIJ", record 2 "OPQ" and record 4 "CDE". As 7 and 26 share no factor, the first letters of
  // up to 26 records in a row all differ, so text taken from a neighbouring record cannot pass.
  for (int k = 0; k < width; ++k) s[k] = static_cast<char>('A' + (r * 7 + k) % 26);
  return s;
}

// Picks by r % 4: of nine records, 1, 5 and 9 carry '*', 2 and 6 a zero byte, the others a blank.
// The zero byte pins the rule that whatever is not a blank marks the record deleted.
char deletionByteOf(int r) {
  static const char kBytes[] = {' ', '*', '\0', ' '};
  return kBytes[r % 4];
}

class RecordBlocks : public ::testing::TestWithParam<BlockCase> {};

// Every record, read alone and in runs of records read at once from whichever record they
// start.
TEST_P(RecordBlocks, EveryRecordReadsBackWholeAloneAndInRuns) {
  const BlockCase& c = GetParam();
  gyro_test::TempFolder folder;
  DbfLayout layout;
  layout.extraHeaderBytes = c.headerExtra;
  layout.extraRecordBytes = c.padding;
  DbfWriter w({{"TEXT", 'C', c.fieldWidth, 0}}, layout);
  for (int r = 1; r <= c.records; ++r) {
    // Padding of "#" must never show in a record text.
    w.addRawRecord(deletionByteOf(r) + contentOf(r, c.fieldWidth) + std::string(c.padding, '#'));
  }
  w.save("T.DBF");
  OpenTable t("T.DBF");
  ASSERT_EQ(t.tk().databaseOpen, 1);
  ASSERT_EQ(t.tk().recordsInFile, c.records);

  // One string serves all the reads, so letters left over from the record before would show in the
  // comparison.
  std::string text;
  for (int r = 1; r <= c.records; ++r) {
    bool deleted = false;
    ASSERT_TRUE(toolkit::readRecord(t.tk(), r, text, deleted)) << "record " << r;
    EXPECT_EQ(text, contentOf(r, c.fieldWidth)) << "record " << r;
    EXPECT_EQ(deleted, deletionByteOf(r) != ' ') << "record " << r;
    EXPECT_EQ(toolkit::fieldText(t.tk(), text, 1), contentOf(r, c.fieldWidth)) << "record " << r;
  }
  toolkit::RecordRun run;
  // Tries each start with each length that fits: 9 records give 9 + 8 + ... + 1 = 45 runs. The
  // same run object is used throughout, so a read must replace what the one before left in it.
  for (int first = 1; first <= c.records; ++first) {
    for (int count = 1; first + count - 1 <= c.records; ++count) {
      run.read(t.tk(), first, count);
      ASSERT_EQ(run.readable(), count) << "from " << first;
      for (int r = first; r < first + count; ++r) {
        // Texts and marks are asked for by the record's number in the file, not its place in the
        // run: a run of 2 from record 4 is read with text(4) and text(5).
        ASSERT_EQ(run.text(r), contentOf(r, c.fieldWidth)) << "record " << r << " from " << first;
        ASSERT_EQ(run.deleted(r), deletionByteOf(r) != ' ') << "record " << r << " from " << first;
      }
    }
  }
}

// Header length 65 + extra: an extra of 30 starts record 1 on the last byte of block 3, 31 on
// the first byte of block 4; widths around the block size make records span 1 to 4 blocks.
INSTANTIATE_TEST_SUITE_P(Layouts, RecordBlocks,
                         ::testing::Values(BlockCase{30, 1, 0, 9}, BlockCase{30, 40, 0, 9},
                                           BlockCase{31, 31, 0, 9}, BlockCase{31, 32, 0, 9},
                                           BlockCase{0, 33, 0, 9}, BlockCase{1, 95, 0, 5},
                                           BlockCase{30, 10, 21, 9}, BlockCase{5, 3, 200, 6}));

// Where reading records one by one fails (a file cut after it was opened), a run reads the
// records before and fails at the same one.
TEST(RecordBlocks, RunsFailWhereRecordsFail) {
  gyro_test::TempFolder folder;
  struct Case {
    const char* what;
    int records;
    std::uintmax_t cutAt;    // the file's size once opened
  };
  // A record is nine bytes (the deletion byte and 8 of text), so 9000 of them take 81000 bytes
  // after the header. The cuts at 71840, 68736 and 20000 bytes therefore all remove records that
  // were there on opening.
  const Case cases[] = {
      {"cut past the buffer", 9000, 65536 + 9 * 700 + 4},
      {"cut at a block past the buffer", 9000, 65536 + 32 * 100},
      {"cut within the buffer: its blocks still read", 9000, 20000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DbfLayout layout;
    layout.endMark = false;
    const std::string bytes = gyro_test::numberedTable(c.records, 8, layout).bytes();
    // Two readers of the table as it was opened: one by record, one by runs.
    folder.write("T.DBF", bytes);
    OpenTable one("T.DBF"), runs("T.DBF");
    toolkit::computeFieldOffsets(one.tk());
    toolkit::computeFieldOffsets(runs.tk());
    // The cut has to come after both tables are open: recordsInFile still holds the count found on
    // opening, so the loops go on to ask for records the file has lost.
    std::filesystem::resize_file(folder.path() / "T.DBF", c.cutAt);
    const std::int32_t last = one.tk().recordsInFile;
    std::string text, failure;
    bool deleted = false;
    std::int32_t good = 0;
    try {
      for (std::int32_t r = 1; r <= last; ++r) {
        toolkit::readRecord(one.tk(), r, text, deleted);
        // Reached only when readRecord did not throw, so good ends as the number of records before
        // the failure.
        ++good;
      }
    } catch (const toolkit::ProgramError& error) {
      failure = error.detail;
    }
    // Without a failure the saved detail would be empty and there would be nothing to hold the
    // runs against.
    ASSERT_LT(good, last) << "reading one by one fails";
    // From single records up to the whole table in one run: the point of failure must not depend
    // on how the records are grouped.
    for (const std::int32_t size : {1, 7, 700, last}) {
      std::int32_t readable = 0;
      for (std::int32_t first = 1; first <= last; first += size) {
        toolkit::RecordRun run;
        // The count is clipped so that no run asks for more than the table has: with 9000 records
        // and a size of 700, the run from 8401 would ask for 600.
        run.read(runs.tk(), first, std::min(size, last - first + 1));
        readable += run.readable();
        // A run does not throw when the file ends early; it comes back with fewer readable
        // records. The first one missing is first + readable(): a run from 701 with 3 readable
        // fails at 704. pastEndError builds the error for that record, which must carry the same
        // detail as the one readRecord threw.
        if (run.readable() < std::min(size, last - first + 1)) {
          const toolkit::ProgramError error = toolkit::pastEndError(runs.tk(), first + run.readable());
          EXPECT_EQ(error.detail, failure) << "runs of " << size;
          EXPECT_EQ(error.errorCode, 57);
          break;
        }
      }
      EXPECT_EQ(readable, good) << "runs of " << size;
    }
  }
}

TEST(RecordBlocks, RecordOnTheLastByteOfABlock) {
  gyro_test::TempFolder folder;
  DbfLayout layout;
  layout.extraHeaderBytes = 30;   // header length 95: record 1 starts at byte 31 of block 3
  DbfWriter w({{"A", 'C', 2, 0}, {"B", 'N', 5, 1}}, layout);
  w.addRecord({"xy", "-1.5"}, '*');
  w.addRecord({"zz", "12.0"});
  w.save("T.DBF");
  OpenTable t("T.DBF");
  // Two fields make the header 32 + 2 * 32 + 1 = 97 bytes, and the 30 extra bring it to 127; 127 %
  // 32 is 31. The deletion byte is thus the last byte of one block and the text begins in the
  // next.
  ASSERT_EQ(t.tk().dataStart % 32, 31);
  std::string text;
  bool deleted = false;
  ASSERT_TRUE(toolkit::readRecord(t.tk(), 1, text, deleted));
  EXPECT_TRUE(deleted);
  // The text leaves out the deletion byte and keeps the fields at full width, side by side: "xy",
  // then -1.5 set to the right in 5 columns. A deleted record still gives its text.
  EXPECT_EQ(text, "xy -1.5");
  EXPECT_EQ(toolkit::fieldText(t.tk(), text, 1), "xy");
  EXPECT_EQ(toolkit::fieldText(t.tk(), text, 2), " -1.5");
  ASSERT_TRUE(toolkit::readRecord(t.tk(), 2, text, deleted));
  EXPECT_FALSE(deleted);
  EXPECT_EQ(text, "zz 12.0");
}

TEST(RecordBlocks, RecordsPastTheFileAreAbsent) {
  gyro_test::TempFolder folder;
  DbfLayout layout;
  layout.recordCount = 10;   // a writer that never updated its count
  layout.endMark = false;
  std::string bytes = gyro_test::numberedTable(7, 8, layout).bytes() + " 8";  // half of record 8
  folder.write("T.DBF", bytes);
  OpenTable t("T.DBF");
  ASSERT_EQ(t.tk().recordCount, 10);
  // The header's count stays in recordCount, while recordsInFile counts the whole records present:
  // the two bytes written for record 8 do not make one.
  ASSERT_EQ(t.tk().recordsInFile, 7);

  // Preset so that a refused read can be seen to leave the caller's text alone. The true in
  // deleted must then turn false when record 7 is read.
  std::string text = "untouched";
  bool deleted = true;
  // Two numbers below the first record, the incomplete one, the last by the header's count, and
  // one past both counts.
  for (int r : {0, -1, 8, 10, 11}) {
    EXPECT_FALSE(toolkit::readRecord(t.tk(), r, text, deleted)) << "record " << r;
    EXPECT_EQ(text, "untouched") << "record " << r;
  }
  ASSERT_TRUE(toolkit::readRecord(t.tk(), 7, text, deleted));
  EXPECT_EQ(text, "7       ");
  EXPECT_FALSE(deleted);

  toolkit::closeDatabase(t.tk());
  // Record 1 was there a moment ago: once the database is closed a read returns false instead of
  // failing.
  EXPECT_FALSE(toolkit::readRecord(t.tk(), 1, text, deleted));
}

TEST(RecordBlocks, FortyThousandRecordsAllCount) {
  gyro_test::TempFolder folder;
  gyro_test::numberedTable(40000, 6).save("T.DBF");
  OpenTable t("T.DBF");
  ASSERT_EQ(t.tk().recordCount, 40000);
  std::string text;
  bool deleted = false;
  // 32767 is the largest signed 16-bit number, so a record number or count held in 16 bits would
  // go wrong between the second and third of these.
  for (int r : {1, 32767, 32768, 32769, 40000}) {
    ASSERT_TRUE(toolkit::readRecord(t.tk(), r, text, deleted)) << r;
    // The table holds each record's own number as its value, so reading the wrong record shows at
    // once.
    EXPECT_EQ(toolkit::numericValue(toolkit::fieldText(t.tk(), text, 1)), r);
  }
  EXPECT_FALSE(toolkit::readRecord(t.tk(), 40001, text, deleted));
}

TEST(RecordBlocks, FieldTextOutsideTheFields) {
  gyro_test::TempFolder folder;
  DbfWriter w({{"A", 'C', 3, 0}, {"B", 'N', 4, 0}});
  w.addRecord({"abc", "12"});
  w.save("T.DBF");
  OpenTable t("T.DBF");
  std::string text;
  bool deleted = false;
  ASSERT_TRUE(toolkit::readRecord(t.tk(), 1, text, deleted));
  EXPECT_EQ(toolkit::fieldText(t.tk(), text, 2), "  12");
  // Fields count from 1, so with two fields 0, -1 and 3 all lie outside and give an empty text.
  for (int i : {0, -1, 3}) EXPECT_EQ(toolkit::fieldText(t.tk(), text, i), "") << "field " << i;
  // Field 2 begins after the 3 columns of field 1, already past the end of a 2-letter text. The
  // length of the text passed in has to be checked, not just the field number.
  EXPECT_EQ(toolkit::fieldText(t.tk(), "ab", 2), "");   // a text too short for the field
}

// --- real tables -----------------------------------------------------------------------------

struct RealValue {
  const char* file;
  int record;
  int field;
  const char* text;      // the field's text without its blanks; nullptr: check the number
  double number;
};

std::ostream& operator<<(std::ostream& out, const RealValue& v) {
  return out << v.file << " record " << v.record << " field " << v.field;
}

std::string trimmed(std::string_view s) {
  const auto a = s.find_first_not_of(' ');
  // A text of blanks alone has to return here, since substr throws when it is given npos as its
  // start.
  if (a == std::string_view::npos) return "";
  return std::string(s.substr(a, s.find_last_not_of(' ') - a + 1));
}

// Values as the tables hold them, first and last records included.
const RealValue kRealValues[] = {
    {"nc.dbf", 1, 1, nullptr, 0.114},
    {"nc.dbf", 100, 5, "Brunswick", 0},
    {"fylk-val.dbf", 1, 5, nullptr, 1429.48681360561},
    {"fylk-val.dbf", 1, 7, nullptr, 97},
    {"columbus.dbf", 49, 4, nullptr, 26},
    {"nyadjwts.dbf", 1, 1, nullptr, 36007000100.0},
    {"nyadjwts.dbf", 281, 1, nullptr, 36109992300.0},
    {"dbase_03.dbf", 1, 1, "0507121", 0},
    {"dbase_03.dbf", 1, 11, nullptr, 5.2},
    {"dbase_03.dbf", 2, 28, "", 0},        // a blank numeric value
    {"dbase_03.dbf", 1, 31, nullptr, 401},
    {"dbase_83.dbf", 1, 1, nullptr, 87},
    {"dbase_83.dbf", 67, 1, nullptr, 94},
    {"innaklkvt20180904.dbf", 1, 2, "626", 0},
    {"innaklkvt20180904.dbf", 3416, 2, "485", 0},
    {"ms__khdm.dbf", 193, 1, "18 1 1 2", 0},
    {"merge.dbf", 1, 4, nullptr, 4682.7},
    {"merge.dbf", 6630, 3, nullptr, 3752},
    {"test.dbf", 1, 1, "Homer", 0},
    {"test.dbf", 500, 5, "GA", 0},
    {"words.dbf", 1, 1, "A/C", 0},
    {"words.dbf", 60247, 1, "ZX", 0},
    {"tl_2019_01_place.dbf", 1, 13, nullptr, 27884733},
    {"tl_2019_01_place.dbf", 1, 15, "+33.6667018", 0},
    {"tl_2019_01_place.dbf", 587, 5, "Test", 0},
};

class RealTableValues : public ::testing::TestWithParam<RealValue> {};

TEST_P(RealTableValues, ReadBack) {
  GYRO_REQUIRE_SHARED_DBF();
  const RealValue& v = GetParam();
  OpenTable t((gyro_test::sharedDbfFolder() / v.file).string());
  ASSERT_EQ(t.tk().databaseOpen, 1);
  std::string text;
  bool deleted = false;
  ASSERT_TRUE(toolkit::readRecord(t.tk(), v.record, text, deleted));
  // recordLength counts the deletion byte, which is not part of the text.
  ASSERT_EQ(static_cast<int>(text.size()), t.tk().recordLength - 1);
  const std::string_view field = toolkit::fieldText(t.tk(), text, v.field);
  // Field texts come back at their full width, blanks included, which is why the comparison below
  // trims them first.
  ASSERT_EQ(static_cast<int>(field.size()), t.tk().fieldLengths[v.field]);
  if (v.text != nullptr) {
    EXPECT_EQ(trimmed(field), v.text);
  } else {
    // EXPECT_DOUBLE_EQ accepts a difference of up to 4 units in the last place; the test over
    // whole tables below asks for the very same double.
    EXPECT_DOUBLE_EQ(toolkit::numericValue(field), v.number) << "field text \"" << field << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(SharedTables, RealTableValues, ::testing::ValuesIn(kRealValues));

// Every field of every record of every real table, against a reader of the file's own
// bytes: header figures at bytes 4-11, descriptors until the 0x0D, records from the header
// length on at the stored record length.
TEST(RealTableValues, EveryValueAsTheFileHoldsIt) {
  GYRO_REQUIRE_SHARED_DBF();
  for (const auto& entry : std::filesystem::directory_iterator(gyro_test::sharedDbfFolder())) {
    if (entry.path().extension() != ".dbf") continue;
    std::string bytes(std::filesystem::file_size(entry.path()), '\0');
    std::ifstream(entry.path(), std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Goes through unsigned char so that a byte from 0x80 up does not turn negative and widen into
    // a huge size. at() throws if a figure in the header leads past the end of the file.
    auto byte = [&](std::size_t at) { return static_cast<std::size_t>(static_cast<unsigned char>(bytes.at(at))); };
    // The lowest byte comes first: 60247 records are stored as 57 EB 00 00 in hexadecimal, and
    // 0x57 | 0xEB << 8 is 60247.
    const std::size_t count = byte(4) | byte(5) << 8 | byte(6) << 16 | byte(7) << 24;
    const std::size_t headerLength = byte(8) | byte(9) << 8;
    const std::size_t stride = byte(10) | byte(11) << 8;
    std::vector<std::size_t> widths;
    std::vector<bool> numeric;
    // Descriptors are 32 bytes each and follow the 32-byte start of the header, with the type
    // letter at byte 11 and the width at byte 16. A table without fields has the 0x0D right at
    // byte 32, and both vectors stay empty.
    for (std::size_t at = 32; bytes.at(at) != '\x0D'; at += 32) {
      widths.push_back(byte(at + 16));
      numeric.push_back(bytes.at(at + 11) == 'N' || bytes.at(at + 11) == 'F');
    }

    OpenTable t(entry.path().string());
    ASSERT_EQ(t.tk().databaseOpen, 1) << entry.path();
    ASSERT_EQ(static_cast<std::size_t>(t.tk().recordCount), count) << entry.path();
    ASSERT_EQ(static_cast<std::size_t>(t.tk().fieldCount), widths.size()) << entry.path();
    std::string text, number;
    bool deleted = false;
    for (std::size_t r = 0; r < count; ++r) {
      ASSERT_TRUE(toolkit::readRecord(t.tk(), static_cast<std::int32_t>(r + 1), text, deleted)) << entry.path();
      // Steps by the stored record length, not the sum of the widths, so bytes left after the last
      // field do not shift the records that follow. Here r counts from 0, while the toolkit's
      // record numbers start at 1.
      std::size_t at = headerLength + r * stride;
      ASSERT_EQ(deleted, bytes.at(at) != ' ') << entry.path() << " record " << r + 1;
      ++at;
      const std::string_view all(bytes);
      for (std::size_t i = 0; i < widths.size(); ++i) {
        const std::string_view expected = all.substr(at, widths[i]);
        at += widths[i];
        const std::string_view field = toolkit::fieldText(t.tk(), text, static_cast<int>(i + 1));
        // FAIL leaves the test at the first difference; carrying on could print a message for each
        // field of a table with thousands of records.
        if (field != expected) {
          FAIL() << entry.path() << " record " << r + 1 << " field " << i + 1 << ": \"" << field << "\" for \""
                 << expected << "\"";
        }
        if (numeric[i]) {
          // strtod reads up to a character that does not fit the number, and a view into the file
          // has no terminator: the digits of the next field would be taken along. The copy ends
          // where the field does.
          number.assign(expected);
          const double value = toolkit::numericValue(field);
          // Compared exactly, so numericValue must round as strtod does. A blank field gives 0 in
          // both.
          if (value != std::strtod(number.c_str(), nullptr)) {
            FAIL() << entry.path() << " record " << r + 1 << " field " << i + 1 << ": " << value << " for \""
                   << expected << "\"";
          }
        }
      }
    }
  }
}

TEST(RealTableValues, DeletedRecordsAndTablesWithoutRecordsOrFields) {
  GYRO_REQUIRE_SHARED_DBF();
  // Only dbase_03.dbf marks records deleted (11 and 14).
  for (const auto& entry : std::filesystem::directory_iterator(gyro_test::sharedDbfFolder())) {
    if (entry.path().extension() != ".dbf") continue;
    OpenTable t(entry.path().string());
    ASSERT_EQ(t.tk().databaseOpen, 1) << entry.path();
    std::vector<int> deletedRecords;
    std::string text;
    bool deleted = false;
    // The read past the last record returns false and ends the loop; a table without records ends
    // it at once.
    for (int r = 1; toolkit::readRecord(t.tk(), r, text, deleted); ++r) {
      if (deleted) deletedRecords.push_back(r);
    }
    const bool marked = entry.path().filename() == "dbase_03.dbf";
    const std::vector<int> expected = marked ? std::vector<int>{11, 14} : std::vector<int>{};
    EXPECT_EQ(deletedRecords, expected) << entry.path();
  }

  OpenTable noFields((gyro_test::sharedDbfFolder() / "storms_xyz.dbf").string());
  // Both start out wrong on purpose: reading a record that has no fields must still empty the text
  // and clear the mark.
  std::string text = "x";
  bool deleted = true;
  ASSERT_TRUE(toolkit::readRecord(noFields.tk(), 71, text, deleted));
  EXPECT_EQ(text, "");
  EXPECT_FALSE(deleted);
  OpenTable noRecords((gyro_test::sharedDbfFolder() / "carts.dbf").string());
  EXPECT_FALSE(toolkit::readRecord(noRecords.tk(), 1, text, deleted));
}

TEST(RealTableValues, CodesOnAMixedCaseFieldName) {
  GYRO_REQUIRE_SHARED_DBF();
  gyro_test::TempFolder folder;
  // The code file is looked for beside the table, so a link brings the table into the temporary
  // folder and nothing is written to the shared one.
  std::filesystem::create_symlink(gyro_test::sharedDbfFolder() / "dbase_03.dbf", folder.path() / "dbase_03.dbf");
  // The first name is in lower case with a blank before the colon, the second in capitals with
  // none after it; both must still find their fields, numbers 11 and 28.
  folder.write("dbase_03.mv", "max_pdop : 4.4\r\nSTD_DEV:0\r\n");
  OpenTable t("dbase_03.dbf");
  toolkit::loadMissingCodes(t.tk());
  ASSERT_EQ(t.tk().missingCodesLoaded, 1);
  std::vector<int> pdop, stdDev;
  std::string text;
  bool deleted = false;
  for (int r = 1; toolkit::readRecord(t.tk(), r, text, deleted); ++r) {
    if (toolkit::isMissing(t.tk(), 11, toolkit::fieldText(t.tk(), text, 11))) pdop.push_back(r);
    if (toolkit::isMissing(t.tk(), 28, toolkit::fieldText(t.tk(), text, 28))) stdDev.push_back(r);
  }
  EXPECT_EQ(pdop, (std::vector<int>{6, 7, 8}));
  // Code 0 catches blanks because a blank numeric field counts as 0. Of the 14 records only 1 and
  // 13 hold some other value.
  EXPECT_EQ(stdDev, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14}));   // blank values
}

// --- missing-value codes -----------------------------------------------------------------

struct Probe {
  int field;
  const char* text;
  bool missing;
};

struct CodeCase {
  const char* what;
  const char* codeFile;    // nullptr: none
  std::vector<Probe> probes;
};

std::ostream& operator<<(std::ostream& out, const CodeCase& c) { return out << c.what; }

// The fields every code case runs on.
std::vector<DbfField> codeFields() {
  // The probes name these fields by position: NUM is 1, Name 2, WIDE 3, FLT 4 and the two DUP
  // fields 5 and 6. Changing the order or a width changes what the cases below test.
  return {{"NUM", 'N', 8, 2}, {"Name", 'C', 3, 0}, {"WIDE", 'C', 5, 0}, {"FLT", 'F', 10, 3}, {"DUP", 'N', 4, 0},
          {"DUP", 'N', 4, 0}};
}

// Numbers are compared after rounding to single precision, so 0.1 and 0.100000001 are one value.
// The largest single is about 3.40282347E38, and doubles up to about 3.40282357E38 still round to
// it: 3.40282356E38 matches a code of 3.4028235E38, while 3.4028236E38 becomes infinite. It then
// equals a code of 1E39, as 1E40 does, but -1E40 is the opposite infinity and does not.
const CodeCase kCodeCases[] = {
    {"numeric code by value",
     "NUM: -99\r\n",
     {{1, "  -99.00", true}, {1, "  -99.01", false}, {1, "     -99", true}, {1, "        ", false}}},
    {"character code only on an exact-width field, in any letter case",
     "NAME: N/A\r\nWIDE: N/A\r\n",
     {{2, "N/A", true}, {2, "n/a", true}, {3, "N/A  ", false}, {3, "N/A", true}}},
    {"line without a colon ends the file", "NUM: 1\r\nNAME N/A\r\nWIDE: X\r\n",
     {{1, "    1.00", true}, {2, "N/A", false}, {3, "X", false}}},
    {"line for an unknown field ends the file", "NUM: 1\r\nNOSUCH: 2\r\nWIDE: X\r\n",
     {{1, "1", true}, {3, "X", false}}},
    {"blank numeric field and code 0", "NUM:0\r\n", {{1, "        ", true}, {1, "    0.00", true}, {1, "    0.01", false}}},
    {"case and blanks do not matter", "   name  :   abc   \r\n  flt:2.5E1\r\n",
     {{2, "ABC", true}, {2, "abc", true}, {2, "ABD", false}, {4, "    25.000", true}, {4, "    25.001", false}}},
    {"empty code means none", "NUM:\r\nNAME:  \r\n", {{1, "        ", false}, {2, "   ", false}}},
    {"of two fields with one name the last gets the code", "DUP: 7\r\n", {{5, "   7", false}, {6, "   7", true}}},
    {"compared in single precision", "NUM: 0.1\r\n", {{1, "    0.10", true}, {1, "0.100000001", true}}},
    {"values beyond single precision are infinite", "FLT: 1E39\r\n",
     {{4, "1E40", true}, {4, "-1E40", false}, {4, "3.4E38", false}, {4, "3.4028236E38", true}}},
    {"values just above the largest single round to it", "FLT: 3.4028235E38\r\n",
     {{4, "3.40282356E38", true}, {4, "3.4028236E38", false}, {4, "3.4028234E38", true}}},
    {"no code file", nullptr, {{1, "        ", false}, {2, "\xff", false}}},
};

class MissingCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(MissingCodes, MarkTheValuesTheyName) {
  const CodeCase& c = GetParam();
  gyro_test::TempFolder folder;
  // The table needs no records: isMissing is handed the probe's text directly and takes just the
  // field and its code from the state.
  DbfWriter(codeFields()).save("T.DBF");
  if (c.codeFile != nullptr) folder.write("t.MV", c.codeFile);   // found without regard to case
  OpenTable t("T.DBF");
  toolkit::loadMissingCodes(t.tk());
  // The flag tells that a code file was found, not that it gave any codes: it is 1 as well for a
  // file that breaks off at a bad line or holds only empty codes.
  EXPECT_EQ(t.tk().missingCodesLoaded, c.codeFile != nullptr ? 1 : 0);
  for (const Probe& p : c.probes) {
    EXPECT_EQ(toolkit::isMissing(t.tk(), p.field, p.text), p.missing)
        << "field " << p.field << " text \"" << p.text << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(CodeFiles, MissingCodes, ::testing::ValuesIn(kCodeCases));

TEST(MissingCodes, CodeFileNameFollowsTheDatabaseName) {
  struct NameCase {
    const char* database;      // as the chooser would set databasePath
    const char* folder;        // currentFolder
    const char* codeFile;      // where the code file is written
    bool loaded;
  };
  // In the last case the only dot belongs to the folder. Cutting "dot.d/TREES" there would leave
  // "dot" and wrongly load dot.mv, so an extension counts only in the file's own name.
  const NameCase cases[] = {
      {"sub/TREES.DBF", "", "sub/TREES.mv", true},
      {"sub\\TREES.DBF", "", "sub/trees.mv", true},
      {"TREES.DBF", "sub/", "sub/TREES.mv", true},
      {"TREES.DBF", "sub/", "TREES.mv", false},      // a bare name is looked for in the folder
      {"A.B.DBF", "", "A.B.mv", true},               // only the last extension goes
      {"dot.d/TREES", "", "dot.mv", false},          // no extension: no code file
  };
  for (const NameCase& c : cases) {
    gyro_test::TempFolder folder;
    std::filesystem::create_directories(folder.path() / "sub");
    std::filesystem::create_directories(folder.path() / "dot.d");
    // All four tables exist in each round and only the code file differs, so the outcome depends
    // on the name looked for.
    for (const char* name : {"sub/TREES.DBF", "TREES.DBF", "A.B.DBF", "dot.d/TREES"}) gyro_test::numberedTable(1).save(name);
    folder.write(c.codeFile, "ROW: 1\r\n");
    OpenTable t(c.database);
    // Set after the table is open: TREES.DBF is opened from the top folder, and currentFolder
    // affects just the search for the code file.
    t.tk().currentFolder = c.folder;
    ASSERT_EQ(t.tk().databaseOpen, 1) << c.database;
    toolkit::loadMissingCodes(t.tk());
    EXPECT_EQ(t.tk().missingCodesLoaded, c.loaded ? 1 : 0) << c.database << " with " << c.codeFile;
  }
}

TEST(MissingCodes, LoadingTrimsTheFieldNames) {
  gyro_test::TempFolder folder;
  DbfWriter({{" PAD ", 'N', 4, 0}, {"X", 'N', 4, 0}}).save("T.DBF");
  folder.write("T.mv", "PAD: 3\r\n");
  OpenTable t("T.DBF");
  // Opening keeps the blanks of the stored name. Loading the codes then changes fieldNames in the
  // state itself, so code that runs later sees the trimmed name.
  ASSERT_EQ(t.tk().fieldNames[1], " PAD ");
  toolkit::loadMissingCodes(t.tk());
  EXPECT_EQ(t.tk().fieldNames[1], "PAD");
  EXPECT_TRUE(toolkit::isMissing(t.tk(), 1, "   3"));
  EXPECT_FALSE(toolkit::isMissing(t.tk(), 2, "   3"));
  EXPECT_FALSE(toolkit::isMissing(t.tk(), 3, "   3"));   // no such field
}

}  // namespace
