// Tables of every family the header reader opens, written from the published layouts:
// their headers, the fields they list, where the fields lie, and the values of their binary
// fields and null flags.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "device/device.h"
#include "tests/support/family_table.h"
#include "tests/support/temp_folder.h"
#include "toolkit/dbf_fields.h"
#include "toolkit/dbf_header.h"
#include "toolkit/toolkit_state.h"

namespace {

using gyro_test::Cell;
using gyro_test::FamilyField;
using gyro_test::FamilyTable;
using gyro_test::null;
using gyro_test::stored;
using gyro_test::text;
using toolkit::TableFamily;

// Builds small tables byte by byte for every table family, opens them through openDatabase, and
// compares the resulting state with figures worked out by hand. Opened ties one written file to
// one opened state: its constructor writes T.DBF and opens it, record cuts a record's raw text out
// of the file, and value passes that text through fieldValue. The header tests look at the field
// lists, offsets and lengths, and at damaged headers that must be refused. The later tests read
// binary numbers and null flags, which depend on the offsets and bit numbers found when the header
// was read.
struct Opened {
  gyro_test::TempFolder folder;
  std::unique_ptr<device::Device> dev = device::Device::headless("text screen.txt Enter");
  std::unique_ptr<toolkit::ToolkitState> tk;

  // The file has to be on disk before openDatabase runs. The state is built from *dev and declared
  // after it, so it is also destroyed first.
  explicit Opened(const std::string& bytes) {
    folder.write("T.DBF", bytes);
    tk = std::make_unique<toolkit::ToolkitState>(*dev, toolkit::Program::Front);
    tk->databasePath = "T.DBF";
    toolkit::openDatabase(*tk);
  }
  // Record r's text (without its deletion byte).
  std::string record(int r) const {
    const std::string all = folder.read("T.DBF");
    // Records lie storedRecordLength apart, which can be more than the recordLength the fields
    // need, so the step uses the stored length and the cut below uses the other. With a stride of
    // 23, record 2 starts at headerLength + 23; r counts from 1.
    const auto at = static_cast<std::size_t>(tk->headerLength) +
                    static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(tk->storedRecordLength);
    return all.substr(at + 1, static_cast<std::size_t>(tk->recordLength) - 1);
  }
  std::string value(int r, int i) const {
    std::string room;
    const std::string rec = record(r);
    // Copied into a string of its own before rec and room go out of scope, so nothing returned can
    // refer to either of them.
    return std::string(toolkit::fieldValue(*tk, rec, i, room));
  }
};

struct FamilyCase {
  std::uint8_t version;
  TableFamily family;
};

// GoogleTest prints the parameter of a failing case with this. The cast matters: a std::uint8_t
// would be written as a character, not as a number.
std::ostream& operator<<(std::ostream& out, const FamilyCase& c) {
  return out << "version byte 0x" << std::hex << static_cast<int>(c.version);
}

// Several version bytes lead to the same family, such as 0x30, 0x31 and 0x32 to Visual FoxPro.
// Each gets the same three fields in the test below, so a difference in the results comes from the
// layout and not from the data.
const FamilyCase kFamilies[] = {
    {0x03, TableFamily::DbaseThree},   {0x83, TableFamily::DbaseThree},
    {0x02, TableFamily::FoxBase},      {0xFB, TableFamily::FoxBase},
    {0xF5, TableFamily::FoxPro},       {0x30, TableFamily::VisualFoxPro},
    {0x31, TableFamily::VisualFoxPro}, {0x32, TableFamily::VisualFoxPro},
    {0x7B, TableFamily::DbaseFour},    {0x8B, TableFamily::DbaseFour},
    {0x43, TableFamily::DbaseFour},    {0x63, TableFamily::DbaseFour},
    {0x8E, TableFamily::DbaseFour},    {0xCB, TableFamily::DbaseFour},
    {0x04, TableFamily::DbaseSeven},   {0x8C, TableFamily::DbaseSeven},
};

class TableFamilies : public ::testing::TestWithParam<FamilyCase> {};

// A number, a text and a date field: the same description whatever the family.
TEST_P(TableFamilies, OpenWithTheirFieldsWhereTheyLie) {
  FamilyTable table(GetParam().version, {{"HEIGHT", 'N', 6, 1}, {"NAME", 'C', 8}, {"SEEN", 'D', 8}});
  table.addRecord({text("12.5"), text("oak"), text("20260101")});
  // This record carries '*' as its deletion mark and still counts: both record counts below are 2.
  table.addRecord({text("-3"), text("pine"), text("20251231")}, '*');
  const Opened o(table.bytes());
  const toolkit::ToolkitState& tk = *o.tk;
  ASSERT_EQ(tk.databaseOpen, 1) << o.folder.read("screen.txt");
  EXPECT_EQ(tk.tableFamily, GetParam().family);
  EXPECT_EQ(tk.recordCount, 2);
  EXPECT_EQ(tk.recordsInFile, 2);
  // Entry 0 is an empty placeholder in each of these lists, so fields are numbered from 1.
  EXPECT_EQ(tk.fieldNames, (std::vector<std::string>{"", "HEIGHT", "NAME", "SEEN"}));
  EXPECT_EQ(tk.fieldTypes, (std::vector<std::string>{"", "N", "C", "D"}));
  // Offsets count from the deletion byte at 0: HEIGHT takes 1 to 6, NAME 7 to 14 and SEEN 15 to
  // 22, which makes a record of 23 bytes.
  EXPECT_EQ(tk.fieldOffsets, (std::vector<int>{0, 1, 7, 15}));
  EXPECT_EQ(tk.recordLength, 23);
  EXPECT_EQ(tk.dataStart, tk.headerLength);
  EXPECT_TRUE(toolkit::isNumericField(tk, 1));
  EXPECT_FALSE(toolkit::isNumericField(tk, 2));
  EXPECT_FALSE(toolkit::isNumericField(tk, 3));
  // Values keep the padding of their field: "12.5" stands at the right of its 6 bytes, "pine" at
  // the left of its 8.
  EXPECT_EQ(o.value(1, 1), "  12.5");
  EXPECT_EQ(o.value(2, 2), "pine    ");
}

INSTANTIATE_TEST_SUITE_P(Written, TableFamilies, ::testing::ValuesIn(kFamilies));

TEST(TableFamilies, DbaseSevenNamesOfUpToThirtyOneCharacters) {
  // The first name has 30 characters, far more than the ten that a dBASE III descriptor gives, so
  // it would come back cut if the descriptors were read with the older layout.
  FamilyTable table(0x04, {{"MEASURED_HEIGHT_IN_METRES_2024", 'N', 5}, {"X", 'C', 3}});
  table.addRecord({text("1"), text("a")});
  const Opened o(table.bytes());
  ASSERT_EQ(o.tk->databaseOpen, 1);
  // The fixed part is 68 bytes and each descriptor 48, against 32 and 32 in the older layouts; the
  // sum here is 181.
  EXPECT_EQ(o.tk->headerLength, 68 + 2 * 48 + 1 + 16);
  EXPECT_EQ(o.tk->fieldNames, (std::vector<std::string>{"", "MEASURED_HEIGHT_IN_METRES_2024", "X"}));
  EXPECT_EQ(o.tk->fieldOffsets, (std::vector<int>{0, 1, 6}));
}

// Visual FoxPro's _NullFlags is read with each record but never listed; the fields after it
// (none here: it is always the last) and the record length count it.
TEST(TableFamilies, VisualFoxProNullFlagsAreReadButNotListed) {
  // A and B may be null, so the writer adds the hidden flags field by itself. C may not be null
  // and therefore has no null bit.
  FamilyTable table(0x30, {{"A", 'N', 4, 0, true}, {"B", 'C', 3, 0, true}, {"C", 'I', 4}});
  table.addRecord({null(), text("x"), stored(gyro_test::foxInteger(7))});
  const Opened o(table.bytes());
  const toolkit::ToolkitState& tk = *o.tk;
  ASSERT_EQ(tk.databaseOpen, 1);
  // Four descriptors, though fieldCount below is 3: the hidden field takes up header space like
  // the others.
  EXPECT_EQ(tk.headerLength, 32 + 4 * 32 + 1 + 263);
  EXPECT_EQ(tk.fieldCount, 3);
  EXPECT_EQ(tk.fieldNames, (std::vector<std::string>{"", "A", "B", "C"}));
  EXPECT_EQ(tk.recordLength, 1 + 4 + 3 + 4 + 1);
  // The flags byte follows the deletion byte and the fields: 1 + 4 + 3 + 4 = 12. It is the last of
  // the record's 13 bytes.
  EXPECT_EQ(tk.nullFlagsOffset, 12);
  EXPECT_EQ(tk.nullFlagsLength, 1);
  const std::string record = o.record(1);
  EXPECT_TRUE(toolkit::isNullValue(tk, record, 1));
  EXPECT_FALSE(toolkit::isNullValue(tk, record, 2));
  EXPECT_FALSE(toolkit::isNullValue(tk, record, 3));
  EXPECT_EQ(toolkit::shownValue(tk, record, 1), ".NULL.");
  EXPECT_EQ(toolkit::shownValue(tk, record, 3), "7");
}

// A system field between listed fields moves the ones after it.
TEST(TableFamilies, AHiddenFieldInTheMiddleMovesTheFieldsAfterIt) {
  // The writer marks a field of type "0" as a system field.
  FamilyTable table(0x30, {{"A", 'C', 2}, {"_NullFlags", '0', 1}, {"B", 'C', 2}});
  table.addRecord({text("ab"), stored(std::string(1, '\0')), text("cd")});
  const std::string bytes = table.bytes();
  const Opened o(bytes);
  ASSERT_EQ(o.tk->databaseOpen, 1);
  EXPECT_EQ(o.tk->fieldNames, (std::vector<std::string>{"", "A", "B"}));
  // A takes bytes 1 and 2 and the hidden field byte 3, so B starts at 4. Leaving the hidden field
  // out of the sum would put B at 3, and its value would begin with the flag byte.
  EXPECT_EQ(o.tk->fieldOffsets, (std::vector<int>{0, 1, 4}));
  EXPECT_EQ(o.tk->recordLength, 6);
  EXPECT_EQ(o.value(1, 2), "cd");
}

// The header checks hold for every family: descriptors past the header length or the file,
// a stored record length short of the fields.
TEST(TableFamilies, DamagedHeadersOfEveryLayoutAreRefused) {
  struct Damage {
    const char* what;
    std::uint8_t version;
    int at;           // a header byte set to `value`
    int value;
  };
  // Each value is just too small. A header length of 68 + 48 = 116 has room for one dBASE 7
  // descriptor where two are needed. The dBASE 7 record needs 1 + 4 + 3 = 8 bytes and is given 7;
  // the Visual FoxPro record needs a ninth byte for its null flags and is given 8.
  const Damage damages[] = {
      {"dBASE 7 header length short of the descriptors", 0x8C, 8, 68 + 48},
      {"Visual FoxPro header length short of the descriptors", 0x30, 8, 32 + 32},
      {"dBASE IV header length short of the descriptors", 0x8B, 8, 32 + 32},
      {"dBASE 7 stored record length short of the fields", 0x04, 10, 7},
      {"Visual FoxPro stored record length short of the null flags", 0x30, 10, 1 + 4 + 3},
  };
  for (const Damage& d : damages) {
    std::string bytes = FamilyTable(d.version, {{"A", 'N', 4, 0, true}, {"B", 'C', 3}}).bytes();
    // Both lengths are 16-bit numbers with the low byte first, the header length at byte 8 and the
    // record length at byte 10. For example, 116 is stored as 0x74, 0x00.
    bytes[static_cast<std::size_t>(d.at)] = static_cast<char>(d.value & 0xFF);
    bytes[static_cast<std::size_t>(d.at) + 1] = static_cast<char>(d.value >> 8);
    const Opened o(bytes);
    EXPECT_EQ(o.tk->databaseOpen, 0) << d.what;
    EXPECT_EQ(o.tk->fieldCount, 0) << d.what;
    EXPECT_NE(o.folder.read("screen.txt").find("Problems opening file named:T.DBF"), std::string::npos) << d.what;
  }
  std::string cut = FamilyTable(0x04, {{"A", 'N', 4}, {"B", 'C', 3}}).bytes();
  // The file ends at byte 126 while the second descriptor covers bytes 116 to 163. The header
  // length itself is left as written, so only the check against the file's size can catch this.
  cut.resize(68 + 48 + 10);   // the second descriptor runs past the end of the file
  const Opened o(cut);
  EXPECT_EQ(o.tk->databaseOpen, 0) << "dBASE 7 descriptors past the end of the file";
}

// Binary numbers: the digits an "N" field would hold for the same value.
TEST(BinaryFields, ReadAsTheirDigits) {
  struct Value {
    Cell cell;
    const char* digits;
  };
  struct Case {
    const char* what;
    std::uint8_t version;
    FamilyField field;
    std::vector<Value> values;
  };
  const double third = 1.0 / 3;
  // A double's digits come from its value, not from the 2 decimals of its descriptor: a third
  // shows 16 digits and 1e20 becomes "1E+20". Currency is a whole number of ten-thousandths and
  // keeps four decimals, so 125000 reads "12.5000". dBASE 7 numbers have the high byte first and
  // the sign bit turned over: 80 00 00 00 is 0, and BF F0 with six zero bytes is 1, whose usual
  // form starts 3F F0. Strings with zero bytes need an explicit length, or they would end at the
  // first zero.
  const Case cases[] = {
      {"Visual FoxPro integer", 0x30, {"I", 'I', 4},
       {{stored(gyro_test::foxInteger(0)), "0"}, {stored(gyro_test::foxInteger(-42)), "-42"},
        {stored(gyro_test::foxInteger(std::numeric_limits<std::int32_t>::max())), "2147483647"},
        {stored(gyro_test::foxInteger(std::numeric_limits<std::int32_t>::min())), "-2147483648"}}},
      {"Visual FoxPro double", 0x30, {"B", 'B', 8, 2},
       {{stored(gyro_test::foxDouble(12.5)), "12.5"}, {stored(gyro_test::foxDouble(-0.1)), "-0.1"},
        {stored(gyro_test::foxDouble(1e20)), "1E+20"}, {stored(gyro_test::foxDouble(third)), "0.3333333333333333"}}},
      {"Visual FoxPro currency", 0x30, {"Y", 'Y', 8, 4},
       {{stored(gyro_test::foxCurrency(125000)), "12.5000"}, {stored(gyro_test::foxCurrency(-1)), "-0.0001"},
        {stored(gyro_test::foxCurrency(-123456789)), "-12345.6789"},
        {stored(gyro_test::foxCurrency(std::numeric_limits<std::int64_t>::min())), "-922337203685477.5808"}}},
      {"dBASE 7 long", 0x8C, {"L", 'I', 4},
       {{stored(gyro_test::seven(1)), "1"}, {stored(gyro_test::seven(-1)), "-1"},
        {stored(std::string("\x80\x00\x00\x00", 4)), "0"}, {stored(gyro_test::seven(-2000000000)), "-2000000000"}}},
      {"dBASE 7 autoincrement", 0x04, {"ID", '+', 4}, {{stored(gyro_test::seven(17)), "17"}}},
      {"dBASE 7 double", 0x04, {"D", 'O', 8},
       {{stored(gyro_test::sevenDouble(12.5)), "12.5"}, {stored(gyro_test::sevenDouble(-12.5)), "-12.5"},
        {stored(std::string("\xBF\xF0\0\0\0\0\0\0", 8)), "1"}, {stored(gyro_test::sevenDouble(0.0)), "0"}}},
  };
  for (const Case& c : cases) {
    FamilyTable table(c.version, {c.field});
    // One record for each value, in order, so record r + 1 holds values[r] in the loop below.
    for (const Value& v : c.values) table.addRecord({v.cell});
    const Opened o(table.bytes());
    ASSERT_EQ(o.tk->databaseOpen, 1) << c.what;
    EXPECT_TRUE(toolkit::isNumericField(*o.tk, 1)) << c.what;
    for (std::size_t r = 0; r < c.values.size(); ++r) {
      EXPECT_EQ(o.value(static_cast<int>(r) + 1, 1), c.values[r].digits) << c.what << ", record " << r + 1;
    }
  }
}

// The binary letters mean numbers only in the family that defines them; elsewhere, and with
// a length not their own, they are text as before.
TEST(BinaryFields, OnlyInTheirOwnFamilyAndLength) {
  struct Case {
    std::uint8_t version;
    char type;
    int length;
    bool numeric;
  };
  // The same letter changes meaning with the family: 'O' of 8 bytes is a number in version 0x04
  // but not in 0x30, and 'B' of 8 bytes is one in 0x30 but not in 0xF5. A wrong length, such as
  // 'I' of 2 bytes, also makes it text. 'N' and 'F' hold digits and stay numeric.
  const Case cases[] = {
      {0x30, 'I', 4, true},  {0x30, 'B', 8, true},  {0x30, 'Y', 8, true},  {0x30, 'O', 8, false},
      {0x30, '+', 4, false}, {0x30, 'I', 2, false}, {0x30, 'B', 10, false}, {0x04, 'I', 4, true},
      {0x04, '+', 4, true},  {0x04, 'O', 8, true},  {0x04, 'B', 10, false}, {0x04, 'Y', 8, false},
      {0x8B, 'B', 10, false}, {0x8B, 'I', 4, false}, {0x03, 'I', 4, false}, {0xF5, 'B', 8, false},
      {0x8B, 'F', 20, true}, {0x04, 'N', 5, true},  {0x30, 'T', 8, false}, {0x04, '@', 8, false},
  };
  for (const Case& c : cases) {
    // No record is added: whether a field is numeric is settled by the header alone.
    FamilyTable table(c.version, {{"F", c.type, c.length}});
    const Opened o(table.bytes());
    ASSERT_EQ(o.tk->databaseOpen, 1);
    EXPECT_EQ(toolkit::isNumericField(*o.tk, 1), c.numeric)
        << "type " << c.type << "(" << c.length << ") in version 0x" << std::hex << static_cast<int>(c.version);
  }
}

// The bits of _NullFlags in field order: a varchar's length bit, then its null bit.
TEST(NullFlags, BitsInFieldOrderAndVarcharLengths) {
  // Bits are given out in field order: N1's null bit is 0, V takes 1 for its length and 2 for
  // null, and N2 gets 3. A reader that forgot the length bit would take V's null bit for bit 1 and
  // be one off for N2.
  FamilyTable table(0x32, {{"N1", 'N', 3, 0, true}, {"V", 'V', 6, 0, true}, {"N2", 'N', 3, 0, true}});
  table.addRecord({text("1"), text("abc"), null()});
  table.addRecord({null(), null(), text("3")});
  std::string bytes = table.bytes();
  const Opened o(bytes);
  const toolkit::ToolkitState& tk = *o.tk;
  ASSERT_EQ(tk.databaseOpen, 1);
  // Three fields and the unused entry 0.
  ASSERT_EQ(tk.fieldCodings.size(), 4u);
  EXPECT_EQ(tk.fieldCodings[1].nullBit, 0);
  EXPECT_EQ(tk.fieldCodings[2].lengthBit, 1);
  EXPECT_EQ(tk.fieldCodings[2].nullBit, 2);
  EXPECT_EQ(tk.fieldCodings[3].nullBit, 3);
  const std::string one = o.record(1), two = o.record(2);
  EXPECT_EQ((std::vector<bool>{toolkit::isNullValue(tk, one, 1), toolkit::isNullValue(tk, one, 2),
                               toolkit::isNullValue(tk, one, 3)}),
            (std::vector<bool>{false, false, true}));
  EXPECT_EQ((std::vector<bool>{toolkit::isNullValue(tk, two, 1), toolkit::isNullValue(tk, two, 2),
                               toolkit::isNullValue(tk, two, 3)}),
            (std::vector<bool>{true, true, false}));
  EXPECT_EQ(o.value(1, 2), "abc   ");   // length bit clear: the whole field

  // A varchar with its length bit set keeps its length in its last byte.
  std::string shorter = o.record(1);
  // The text lacks the deletion byte, so N1 is at 0 to 2 and V at 3 to 8; its last byte is at 3 +
  // 5.
  shorter[3 + 5] = 2;                                   // "abc  " then the length 2
  // nullFlagsOffset counts the deletion byte and this text does not, hence the minus 1: offset 13
  // becomes index 12. 0x02 is bit 1, V's length bit; without it the byte 2 would be read as part
  // of the text.
  shorter[tk.nullFlagsOffset - 1] |= 0x02;
  std::string room;
  EXPECT_EQ(toolkit::fieldValue(tk, shorter, 2, room), "ab");
}

}  // namespace
