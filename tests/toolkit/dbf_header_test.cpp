// The dBASE table header reader: real tables made by other programs, tables written here
// with unusual layouts, and damaged ones that must be refused.
#include "toolkit/dbf_header.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "device/device.h"
#include "tests/support/dbf_fixture.h"
#include "tests/support/temp_folder.h"
#include "toolkit/dbf_writer.h"
#include "toolkit/toolkit_state.h"

namespace {

using toolkit::DbfField;
using toolkit::DbfLayout;
using toolkit::DbfWriter;

// Checks what openDatabase leaves in the toolkit state after reading a table header. Real tables
// from a shared folder are compared with a row of known figures each, tables made with DbfWriter
// try out unusual but valid layouts, and damaged ones must be refused with a message and an
// emptied state. The written tables go through openWritten, which saves the bytes, builds a device
// and a state, and opens the file. The last tests open a second table with the same state, to show
// that nothing of the first one remains.
struct RealTable {
  const char* file;
  std::int32_t records;
  int fields;
  std::int32_t headerLength;
  std::int32_t storedLength;
  int probe;                // a field to look at
  const char* probeName;
  const char* probeType;
  int probeLength;
  int probeDecimals;
};

// GoogleTest prints a failing case by its file name instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const RealTable& t) { return out << t.file; }

// Figures as the tables' own headers give them (see the folder's SOURCES.md).
const RealTable kRealTables[] = {
    {"nc.dbf", 100, 14, 481, 434, 5, "NAME", "C", 80, 0},
    {"fylk-val.dbf", 97, 10, 353, 101, 7, "VALINJE_ID", "N", 11, 0},
    {"fylk-val.dbf", 97, 10, 353, 101, 5, "LENGTH", "F", 20, 5},
    {"columbus.dbf", 49, 20, 673, 192, 4, "COLUMBUS_I", "N", 11, 0},
    {"nyadjwts.dbf", 281, 282, 9057, 293, 282, "Z610999230", "N", 1, 0},
    {"storms_xyz.dbf", 71, 0, 33, 1, 0, "", "", 0, 0},
    {"dbase_03.dbf", 14, 31, 1025, 590, 11, "Max_PDOP", "N", 5, 1},
    {"dbase_03.dbf", 14, 31, 1025, 590, 31, "Point_ID", "N", 9, 0},
    {"dbase_83.dbf", 67, 15, 513, 805, 1, "ID", "N", 19, 0},
    {"innaklkvt20180904.dbf", 3416, 14, 481, 264, 2, "NUMBER", "C", 15, 0},
    {"ms__khdm.dbf", 193, 33, 1089, 139, 1, "KHD_CODE", "C", 8, 0},
    {"merge.dbf", 6630, 43, 1409, 355, 3, "POP1990", "N", 9, 0},
    {"test.dbf", 500, 11, 386, 200, 5, "STATE", "C", 2, 0},
    {"words.dbf", 60247, 1, 66, 21, 1, "WORD", "C", 20, 0},
    {"carts.dbf", 0, 4, 162, 48, 4, "TOTAL", "N", 9, 2},
    {"tl_2019_01_place.dbf", 587, 16, 545, 286, 13, "ALAND", "N", 14, 0},
};

// Each row of kRealTables becomes a test of its own. Two files have two rows, so that a second
// field of theirs is looked at too.
class RealTableHeader : public ::testing::TestWithParam<RealTable> {};

TEST_P(RealTableHeader, OpensWithItsCountsAndFields) {
  GYRO_REQUIRE_SHARED_DBF();
  const RealTable& t = GetParam();
  auto dev = device::Device::headless("");
  toolkit::ToolkitState tk(*dev, toolkit::Program::Front);
  tk.databasePath = (gyro_test::sharedDbfFolder() / t.file).string();
  toolkit::openDatabase(tk);

  ASSERT_EQ(tk.databaseOpen, 1);
  EXPECT_EQ(tk.recordCount, t.records);
  EXPECT_EQ(tk.recordsInFile, t.records);
  EXPECT_EQ(tk.fieldCount, t.fields);
  // This length has to be read, not worked out from the number of fields, since writers differ:
  // innaklkvt20180904.dbf has 32 + 14 * 32 + 1 = 481, while words.dbf has 32 + 32 + 2 = 66.
  EXPECT_EQ(tk.headerLength, t.headerLength);
  // The deletion byte is included: words.dbf has one field of 20 bytes and a stored length of 21.
  EXPECT_EQ(tk.storedRecordLength, t.storedLength);
  EXPECT_EQ(tk.recordLength, t.storedLength);  // every one of these has no padding
  EXPECT_EQ(tk.dataStart, t.headerLength);
  ASSERT_EQ(tk.fieldNames.size(), static_cast<std::size_t>(t.fields) + 1);
  // storms_xyz.dbf has no fields, and its probe of 0 skips the look; entry 0 of the lists belongs
  // to no field.
  if (t.probe > 0) {
    EXPECT_EQ(tk.fieldNames[t.probe], t.probeName);
    EXPECT_EQ(tk.fieldTypes[t.probe], t.probeType);
    EXPECT_EQ(tk.fieldLengths[t.probe], t.probeLength);
    EXPECT_EQ(tk.fieldDecimals[t.probe], t.probeDecimals);
  }
}

INSTANTIATE_TEST_SUITE_P(SharedTables, RealTableHeader, ::testing::ValuesIn(kRealTables));

// The dBASE IV table with a memo file (version byte 0x8B) opens like the dBASE III ones.
TEST(RealTableHeader, DbaseFourTableOpens) {
  GYRO_REQUIRE_SHARED_DBF();
  auto dev = device::Device::headless("");
  toolkit::ToolkitState tk(*dev, toolkit::Program::Front);
  tk.databasePath = (gyro_test::sharedDbfFolder() / "dbase_8b.dbf").string();
  toolkit::openDatabase(tk);
  ASSERT_EQ(tk.databaseOpen, 1);
  EXPECT_EQ(tk.tableFamily, toolkit::TableFamily::DbaseFour);
  EXPECT_EQ(tk.recordCount, 10);
  EXPECT_EQ(tk.recordsInFile, 10);
  // 32 bytes, six descriptors of 32 and the terminator: 225.
  EXPECT_EQ(tk.headerLength, 225);
  // The deletion byte and the field lengths: 1 + 100 + 20 + 8 + 1 + 20 + 10 = 160. The memo field
  // counts only the 10 bytes it takes up in the record.
  EXPECT_EQ(tk.recordLength, 160);
  EXPECT_EQ(tk.fieldNames,
            (std::vector<std::string>{"", "CHARACTER", "NUMERICAL", "DATE", "LOGICAL", "FLOAT", "MEMO"}));
  EXPECT_EQ(tk.fieldTypes, (std::vector<std::string>{"", "C", "N", "D", "L", "F", "M"}));
  EXPECT_EQ(tk.fieldLengths, (std::vector<int>{0, 100, 20, 8, 1, 20, 10}));
  EXPECT_EQ(tk.fieldDecimals, (std::vector<int>{0, 0, 2, 0, 0, 18, 0}));
  EXPECT_FALSE(tk.tableCodePage.converts());
}

// --- tables written here -------------------------------------------------------------------

struct Opened {
  // The device is held by pointer so that its address stays the same when Opened is returned by
  // value, as the state is built from it. Being declared first, it is destroyed after the state.
  std::unique_ptr<device::Device> dev;
  std::unique_ptr<toolkit::ToolkitState> tk;
};

// The caller owns the folder and can read from it after the open; the refused tables pass a script
// and then look for the message in screen.txt.
Opened openWritten(const gyro_test::TempFolder& folder, const std::string& bytes,
                   const std::string& script = "") {
  folder.write("T.DBF", bytes);
  Opened o;
  o.dev = device::Device::headless(script);
  o.tk = std::make_unique<toolkit::ToolkitState>(*o.dev, toolkit::Program::Front);
  o.tk->databasePath = "T.DBF";
  toolkit::openDatabase(*o.tk);
  return o;
}

TEST(DbfHeader, FieldsOffsetsAndLengths) {
  gyro_test::TempFolder folder;
  // The first name fills all 11 bytes of the descriptor's name, leaving no room for a closing
  // zero. The reader must stop after ten by itself.
  DbfWriter w({{"ABCDEFGHIJK", 'C', 3, 0}, {"B", 'N', 1, 0}, {"PRICE", 'N', 10, 2}, {"WHEN", 'D', 8, 0}});
  w.addRecord({"abc", "1", "12.50", "20260101"});
  const Opened o = openWritten(folder, w.bytes());
  const toolkit::ToolkitState& tk = *o.tk;
  ASSERT_EQ(tk.databaseOpen, 1);
  EXPECT_EQ(tk.fieldCount, 4);
  // The 11th name byte is not part of the name.
  EXPECT_EQ(tk.fieldNames, (std::vector<std::string>{"", "ABCDEFGHIJ", "B", "PRICE", "WHEN"}));
  EXPECT_EQ(tk.fieldTypes, (std::vector<std::string>{"", "C", "N", "N", "D"}));
  EXPECT_EQ(tk.fieldLengths, (std::vector<int>{0, 3, 1, 10, 8}));
  EXPECT_EQ(tk.fieldDecimals, (std::vector<int>{0, 0, 0, 2, 0}));
  // Each offset is the one before plus that field's length, starting after the deletion byte: 1, 1
  // + 3 = 4, 4 + 1 = 5, 5 + 10 = 15. The last field ends at 15 + 8 = 23, the record length.
  EXPECT_EQ(tk.fieldOffsets, (std::vector<int>{0, 1, 4, 5, 15}));
  EXPECT_EQ(tk.recordLength, 23);
  EXPECT_EQ(tk.recordCount, 1);
}

// Layouts that other writers produce and that must open, with where their records lie.
struct LayoutCase {
  const char* what;
  int fields;
  int records;
  DbfLayout layout;
  // The count as the header states it, kept even when the file is too short for it.
  std::int32_t expectCount;
  // The whole records that the file really holds, which can be fewer.
  std::int32_t expectInFile;
  std::int32_t expectStored;     // stored record length
  std::int32_t expectHeader;
};

std::ostream& operator<<(std::ostream& out, const LayoutCase& c) { return out << c.what; }

// Starts from the default layout and lets the caller alter it, so each case names only what is
// unusual about it. The auto parameter takes a lambda directly.
DbfLayout layoutWith(auto change) {
  DbfLayout l;
  change(l);
  return l;
}

// Two fields of 4 bytes and the deletion byte make 9, and 7 extra bytes make 16. The default
// header has one byte after the terminator, so two fields give 32 + 64 + 2 = 98; with 263 bytes
// there it is 32 + 64 + 1 + 263 = 360. A count of 40,000 is more than a signed 16-bit number can
// hold.
const LayoutCase kLayouts[] = {
    {"memo version byte 131", 2, 3, layoutWith([](DbfLayout& l) { l.version = 131; }), 3, 3, 9, 98},
    {"stored length larger than the fields", 2, 3,
     layoutWith([](DbfLayout& l) { l.extraRecordBytes = 7; }), 3, 3, 16, 98},
    {"bytes between terminator and data", 2, 3,
     layoutWith([](DbfLayout& l) { l.extraHeaderBytes = 263; }), 3, 3, 9, 360},
    {"no fields at all", 0, 5, layoutWith([](DbfLayout& l) { l.extraHeaderBytes = 0; }), 5, 5, 1, 33},
    {"282 fields", 282, 2, DbfLayout{}, 2, 2, 1 + 282 * 4, 32 + 282 * 32 + 2},
    {"40,000 records", 1, 40000, DbfLayout{}, 40000, 40000, 5, 66},
    {"count above the records the file holds", 2, 7,
     layoutWith([](DbfLayout& l) { l.recordCount = 10; }), 10, 7, 9, 98},
    {"no records", 2, 0, DbfLayout{}, 0, 0, 9, 98},
};

class DbfLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DbfLayouts, OpenWithRecordsWhereTheyLie) {
  const LayoutCase& c = GetParam();
  gyro_test::TempFolder folder;
  std::vector<DbfField> fields;
  for (int i = 1; i <= c.fields; ++i) fields.push_back({"F" + std::to_string(i), 'N', 4, 0});
  DbfWriter w(fields, c.layout);
  for (int r = 0; r < c.records; ++r) w.addRecord(std::vector<std::string>(fields.size(), "1"));
  std::string bytes = w.bytes();
  // The header claims 10 records and the file has 7. Three more bytes do not fill a record of 9,
  // so recordsInFile must round down and stay at 7.
  if (c.expectInFile < c.expectCount) bytes += " 12";   // half a record after the last whole one
  const Opened o = openWritten(folder, bytes);
  const toolkit::ToolkitState& tk = *o.tk;

  ASSERT_EQ(tk.databaseOpen, 1);
  EXPECT_EQ(tk.fieldCount, c.fields);
  EXPECT_EQ(tk.recordCount, c.expectCount);
  EXPECT_EQ(tk.recordsInFile, c.expectInFile);
  EXPECT_EQ(tk.storedRecordLength, c.expectStored);
  // Counts the fields only, without padding: in the case with 7 extra bytes it is 9 while
  // storedRecordLength is 16.
  EXPECT_EQ(tk.recordLength, 1 + 4 * c.fields);
  EXPECT_EQ(tk.headerLength, c.expectHeader);
  EXPECT_EQ(tk.dataStart, c.expectHeader);
}

INSTANTIATE_TEST_SUITE_P(Written, DbfLayouts, ::testing::ValuesIn(kLayouts));

// Files that are no dBASE table of a family the reader knows, or whose header cannot describe
// them: refused with the message, nothing left open, the description emptied.
struct RefusedCase {
  const char* what;
  // A std::string and not a C string, because table bytes contain zeros.
  std::string bytes;
};

std::ostream& operator<<(std::ostream& out, const RefusedCase& c) { return out << c.what; }

// An undamaged table has records of 1 + 5 + 3 = 9 bytes; the change makes the one fault that a
// case is about.
std::string tableBytes(auto change, int records = 2) {
  DbfLayout l;
  change(l);
  DbfWriter w({{"A", 'C', 5, 0}, {"B", 'N', 3, 0}}, l);
  for (int r = 0; r < records; ++r) w.addRecord({"x", "1"});
  return w.bytes();
}

std::vector<RefusedCase> refusedCases() {
  std::string noTerminator = tableBytes([](DbfLayout&) {}, 0);
  // 32 + 2 * 32 = 96, so the file stops right where the terminator should be.
  noTerminator.resize(96);   // header and both descriptors, the file ends there
  std::string countTooLarge = tableBytes([](DbfLayout&) {});
  // The record count is in bytes 4 to 7 with the low byte first, so this sets its top bit: 2
  // becomes 2^31 + 2, which a std::int32_t cannot hold.
  countTooLarge[7] = static_cast<char>(0x80);
  // In the header length cases, 64 covers only one of the two descriptors and 20 does not even
  // cover the fixed 32 bytes. A stored record length of 8 is one short of the 9 that the fields
  // need. The 10-byte file is given its length explicitly, since it contains zero bytes.
  return {
      {"version byte 0", tableBytes([](DbfLayout& l) { l.version = 0; })},
      {"version byte 1", tableBytes([](DbfLayout& l) { l.version = 1; })},
      {"version byte 0x05", tableBytes([](DbfLayout& l) { l.version = 0x05; })},
      {"version byte 0x33", tableBytes([](DbfLayout& l) { l.version = 0x33; })},
      {"HiPer-Six version byte 0xE5", tableBytes([](DbfLayout& l) { l.version = 0xE5; })},
      {"version byte 0xFF", tableBytes([](DbfLayout& l) { l.version = 0xFF; })},
      {"stored record length shorter than the fields",
       tableBytes([](DbfLayout& l) { l.storedRecordLength = 8; })},
      {"header length too short for the descriptors",
       tableBytes([](DbfLayout& l) { l.headerLength = 64; })},
      {"header length below the first descriptor", tableBytes([](DbfLayout& l) { l.headerLength = 20; })},
      {"descriptors run to the end of the file", noTerminator},
      {"record count of 2^31 or more", countTooLarge},
      {"a file of 10 bytes", std::string("\x03\x7e\x01\x01\x00\x00\x00\x00\x21\x00", 10)},
      {"an empty file", ""},
  };
}

class RefusedTables : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedTables, AreRefusedWithTheMessage) {
  gyro_test::TempFolder folder;
  const Opened o = openWritten(folder, GetParam().bytes, "text screen.txt Enter");
  const toolkit::ToolkitState& tk = *o.tk;
  EXPECT_EQ(tk.databaseOpen, 0);
  EXPECT_FALSE(tk.databaseFile.isOpen());
  // The counts must be 0 even where the header gave a number, as most of these files do, so that
  // later code finds no records to read.
  EXPECT_EQ(tk.recordCount, 0);
  EXPECT_EQ(tk.storedRecordLength, 0);
  EXPECT_EQ(tk.fieldCount, 0);
  EXPECT_EQ(tk.recordsInFile, 0);
  // Only the unused entry 0 is left, as in a state with no table.
  EXPECT_EQ(tk.fieldNames.size(), 1u);
  EXPECT_NE(folder.read("screen.txt").find("Problems opening file named:T.DBF"), std::string::npos)
      << folder.read("screen.txt");
}

INSTANTIATE_TEST_SUITE_P(Damaged, RefusedTables, ::testing::ValuesIn(refusedCases()));

TEST(DbfHeader, MissingFileIsRefusedAndAnEarlierTableForgotten) {
  gyro_test::TempFolder folder;
  folder.write("BIG.DBF", tableBytes([](DbfLayout&) {}, 5));
  auto dev = device::Device::headless("text screen.txt Enter");
  toolkit::ToolkitState tk(*dev, toolkit::Program::Front);
  tk.databasePath = "big.dbf";   // names match without regard to case
  toolkit::openDatabase(tk);
  ASSERT_EQ(tk.databaseOpen, 1);
  ASSERT_EQ(tk.fieldCount, 2);

  // The same state is used again on purpose: the 2 fields and 5 records of BIG.DBF would still
  // show here if a failed open did not clear them first.
  tk.databasePath = "NOSUCH.DBF";
  toolkit::openDatabase(tk);
  EXPECT_EQ(tk.databaseOpen, 0);
  EXPECT_EQ(tk.fieldCount, 0);
  EXPECT_EQ(tk.recordCount, 0);
  EXPECT_EQ(tk.recordsInFile, 0);
  EXPECT_NE(folder.read("screen.txt").find("Problems opening file named:NOSUCH.DBF"), std::string::npos);
}

TEST(DbfHeader, ReopeningASmallerTableLeavesNoFieldsOfTheLarger) {
  gyro_test::TempFolder folder;
  std::vector<DbfField> many;
  for (int i = 1; i <= 40; ++i) many.push_back({"F" + std::to_string(i), 'N', 2, 0});
  DbfWriter(many).save((folder.path() / "MANY.DBF").string());
  gyro_test::numberedTable(3).save((folder.path() / "ONE.DBF").string());

  auto dev = device::Device::headless("");
  toolkit::ToolkitState tk(*dev, toolkit::Program::Front);
  tk.databasePath = "MANY.DBF";
  toolkit::openDatabase(tk);
  // Confirms that the larger table was really loaded; otherwise the checks after the second open
  // would prove nothing.
  ASSERT_EQ(tk.fieldCount, 40);
  tk.databasePath = "ONE.DBF";
  toolkit::openDatabase(tk);
  EXPECT_EQ(tk.fieldCount, 1);
  // The lists must shrink to the new table's size, not just have their first entries overwritten:
  // 41 entries become 2.
  EXPECT_EQ(tk.fieldNames, (std::vector<std::string>{"", "ROW"}));
  EXPECT_EQ(tk.fieldOffsets, (std::vector<int>{0, 1}));
  EXPECT_EQ(tk.recordLength, 9);

  // Closing resets both the flag and the file, which are checked apart because they are separate
  // members.
  toolkit::closeDatabase(tk);
  EXPECT_EQ(tk.databaseOpen, 0);
  EXPECT_FALSE(tk.databaseFile.isOpen());
}

TEST(DbfHeader, NumericTypes) {
  // The whole string must match one capital letter, so "n" and "NF" are not numeric. This looks at
  // the letter alone; the binary types, which depend on family and length, are judged by
  // isNumericField.
  for (const char* type : {"N", "F"}) EXPECT_TRUE(toolkit::isNumericType(type)) << type;
  for (const char* type : {"C", "D", "L", "M", "", "n", "NF"}) EXPECT_FALSE(toolkit::isNumericType(type)) << type;
}

}  // namespace
