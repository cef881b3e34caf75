// Tables of every family plotted through QV3GYRO and QV3PLOTS: the swap file is the one the
// same data gives in a dBASE III table, binary numbers and Visual FoxPro's nulls included;
// the field list marks what is text; text in a table's code page reaches the swap file and
// the legend in code page 437.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "device/font.h"
#include "tests/front/front_fixture.h"
#include "tests/support/dbf_fixture.h"
#include "tests/support/family_table.h"
#include "tests/support/png_reader.h"
#include "toolkit/items.h"

namespace {

using front_test::FrontFixture;
using gyro_test::Cell;
using gyro_test::FamilyField;
using gyro_test::FamilyTable;
using gyro_test::null;
using gyro_test::stored;
using gyro_test::text;

// Opens T.DBF by name, plots fields 1, 2, 3 grouped by 4, leaves the plot and the program.
const char* const kPlotScript =
    "\"S\" F3 \"T\" Enter\n"
    "\"A\" text fields.txt \"1,2,3\" Enter \"4\" Enter\n"
    "text plot.txt snap plot.png\n"
    "\"E\" \"Q\"\n";

// The swap file (and the field list) that a table gives, plotted in a folder of its own with
// the code file "Y: -99", "KIND: NONE".
struct Plotted {
  std::string swap;
  std::string fields;
  int status = -1;
};

Plotted plot(const std::string& tableBytes, const std::string& cpg = "") {
  FrontFixture fx;
  fx.folder.write("QV3.ini", front_test::kVgaConfiguration);
  fx.folder.write("T.DBF", tableBytes);
  fx.folder.write("T.mv", "Y: -99\r\nKIND: NONE\r\n");
  if (!cpg.empty()) fx.folder.write("T.cpg", cpg);
  Plotted p;
  p.status = fx.runInFolder("QV3GYRO", kPlotScript);
  p.swap = fx.folder.read("QVSWAP.ACE");
  p.fields = fx.folder.read("fields.txt");
  return p;
}

// Seven records: plain ones, one whose Y carries the code (or is null), a deleted one, one
// whose KIND carries the code (or is null), one at the edge of the integers, one more code.
struct Row {
  double x;
  std::int32_t y;
  std::int32_t z;
  const char* kind;
  bool yNull = false;
  bool kindNull = false;
  char deletion = ' ';
};

const std::vector<Row> kRows = {
    {1.5, 10, 3, "oak"},
    {-4.25, -7, 6, "Pine"},
    {7, -99, 9, "oak", true},
    {1, 1, 1, "elm", false, false, '*'},
    {2, 0, 12, "NONE", false, true},
    {1e6, 2147483647, 15, "elm"},
    {3, -99, 18, "oak"},
};

std::string digits(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

// The rows with their numbers written out, X in a field of `xType`, codes where the binary
// families have nulls.
std::string digitsTable(std::uint8_t version, char xType) {
  FamilyTable t(version, {{"X", xType, 11, 2}, {"Y", 'N', 11}, {"Z", 'N', 6}, {"KIND", 'C', 4}, {"SEEN", 'D', 8}});
  for (const Row& r : kRows) {
    t.addRecord({text(digits(r.x)), text(std::to_string(r.y)), text(std::to_string(r.z)), text(r.kind), text("20260101")},
                r.deletion);
  }
  return t.bytes();
}

// The same data in a dBASE III table.
std::string dbaseThree() { return digitsTable(0x03, 'N'); }

struct FamilyCase {
  const char* what;
  std::string bytes;
};

std::ostream& operator<<(std::ostream& out, const FamilyCase& c) { return out << c.what; }

std::vector<FamilyCase> familyTables() {
  std::vector<FamilyCase> cases;
  // Digits in every field, in the header layouts of FoxBASE, FoxPro and dBASE IV ("F" fields).
  for (const auto& [what, version, xType] : {std::tuple{"FoxBASE", 0xFB, 'N'}, std::tuple{"FoxPro", 0xF5, 'F'},
                                              std::tuple{"dBASE IV", 0x8B, 'F'}, std::tuple{"dBASE IV SQL", 0x43, 'N'}}) {
    cases.push_back({what, digitsTable(static_cast<std::uint8_t>(version), xType)});
  }
  // Visual FoxPro: currency, integer and double, nulls in place of two of the codes.
  FamilyTable fox(0x30, {{"X", 'Y', 8, 4}, {"Y", 'I', 4, 0, true}, {"Z", 'B', 8, 0}, {"KIND", 'C', 4, 0, true},
                         {"SEEN", 'D', 8}});
  for (const Row& r : kRows) {
    fox.addRecord({stored(gyro_test::foxCurrency(static_cast<std::int64_t>(r.x * 10000))),
                   r.yNull ? null() : stored(gyro_test::foxInteger(r.y)), stored(gyro_test::foxDouble(r.z)),
                   r.kindNull ? null() : text(r.kind), text("20260101")},
                  r.deletion);
  }
  cases.push_back({"Visual FoxPro", fox.bytes()});
  // dBASE 7: double, long and autoincrement.
  FamilyTable seven(0x8C, {{"X", 'O', 8}, {"Y", 'I', 4}, {"Z", '+', 4}, {"KIND", 'C', 4}, {"SEEN", 'D', 8}});
  for (const Row& r : kRows) {
    seven.addRecord({stored(gyro_test::sevenDouble(r.x)), stored(gyro_test::seven(r.y)), stored(gyro_test::seven(r.z)),
                     text(r.kind), text("20260101")},
                    r.deletion);
  }
  cases.push_back({"dBASE 7", seven.bytes()});
  return cases;
}

class FamilySwapFiles : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(FamilySwapFiles, AreTheSwapFileOfTheSameDataInADbaseThreeTable) {
  FRONT_REQUIRE_PLOT_PROGRAM();
  static const Plotted reference = plot(dbaseThree());
  ASSERT_EQ(reference.status, 0);
  ASSERT_EQ(reference.swap,
            "X\r\nY\r\nZ\r\nKIND\r\n 3 \r\nELM\r\nOAK\r\nPINE\r\nT.dbf\r\n 7 \r\n"
            " 1.5 , 10 , 3 , 2 , 1 \r\n"
            "-4.25 ,-7 , 6 , 3 , 2 \r\n"
            " 1000000 , 2.147484E+09 , 15 , 1 , 6 \r\n");

  const Plotted family = plot(GetParam().bytes);
  EXPECT_EQ(family.status, 0);
  EXPECT_EQ(family.swap, reference.swap);
  // Binary numbers are numbers; the text and the date fields carry the "*".
  for (const char* item : {"1)X ", "2)Y ", "3)Z ", "4)*KIND", "5)*SEEN"}) {
    EXPECT_NE(family.fields.find(item), std::string::npos) << item << "\n" << family.fields;
  }
}

INSTANTIATE_TEST_SUITE_P(Written, FamilySwapFiles, ::testing::ValuesIn(familyTables()),
                         [](const auto& test) {
                           std::string name;
                           for (char c : std::string(test.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

// Grouping on a binary field: its labels are its digits, sorted by value.
TEST(FamilySwapFiles, GroupingOnABinaryField) {
  FRONT_REQUIRE_PLOT_PROGRAM();
  FamilyTable t(0x30, {{"X", 'N', 4}, {"Y", 'N', 4}, {"Z", 'N', 4}, {"KIND", 'I', 4}});
  for (std::int32_t g : {10, -3, 10, 200}) t.addRecord({text("1"), text("2"), text("3"), stored(gyro_test::foxInteger(g))});
  const Plotted p = plot(t.bytes());
  EXPECT_EQ(p.status, 0);
  EXPECT_EQ(p.swap,
            "X\r\nY\r\nZ\r\nKIND\r\n 3 \r\n-3\r\n10\r\n200\r\nT.dbf\r\n 4 \r\n"
            " 1 , 2 , 3 , 2 , 1 \r\n 1 , 2 , 3 , 1 , 2 \r\n 1 , 2 , 3 , 2 , 3 \r\n 1 , 2 , 3 , 3 , 4 \r\n");
}

// The glyph drawn in a text cell of a VGA snap: the cell's pixels of the text colour where
// the font's glyph has its bits, and no others.
testing::AssertionResult cellShows(const device::RgbImage& picture, int row, int column, unsigned char ch) {
  const std::uint8_t* glyph = device::systemFont().glyph(ch, 16);
  const int x0 = (column - 1) * 8, y0 = (row - 1) * 16;
  std::uint32_t ink = 0;
  bool inkKnown = false;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      const std::uint32_t rgb = picture.pixels[static_cast<std::size_t>(y0 + y) * 640 + static_cast<std::size_t>(x0 + x)];
      const bool bit = (glyph[y] & (0x80 >> x)) != 0;
      if (bit && !inkKnown) {
        ink = rgb;
        inkKnown = true;
      }
      if (bit != (inkKnown && rgb == ink)) {
        return testing::AssertionFailure() << "cell " << row << "," << column << " is not character " << int(ch)
                                           << " (pixel " << x << "," << y << ")";
      }
    }
  }
  return testing::AssertionSuccess();
}

// Labels and a field name in Windows code page 1252 (driver byte 0x57) and in UTF-8 (".cpg"):
// the swap file holds them in code page 437, ø (which 437 lacks) as o, and the legend shows
// their glyphs.
TEST(CodePageLabels, ReachTheSwapFileAndTheLegendInCodePage437) {
  FRONT_REQUIRE_PLOT_PROGRAM();
  struct Case {
    const char* what;
    std::uint8_t driver;
    const char* cpg;
    std::string height, cafe, aero;   // the name and the two labels as the table stores them
  };
  const Case cases[] = {
      {"code page 1252", 0x57, "", "H\xD6HE", "Caf\xE9", "\xC6r\xF8"},
      {"UTF-8 .cpg", 0x00, "UTF-8", "H\xC3\x96HE", "Caf\xC3\xA9", "\xC3\x86r\xC3\xB8"},
  };
  for (const Case& c : cases) {
    FamilyTable t(0x03, {{"X", 'N', 4}, {"Y", 'N', 4}, {c.height, 'N', 4}, {"KIND", 'C', 8}}, c.driver);
    t.addRecord({text("1"), text("2"), text("3"), text(c.cafe)});
    t.addRecord({text("4"), text("5"), text("6"), text(c.aero)});
    t.addRecord({text("7"), text("8"), text("9"), text(c.cafe)});
    FrontFixture fx;
    fx.folder.write("QV3.ini", front_test::kVgaConfiguration);
    fx.folder.write("T.DBF", t.bytes());
    if (*c.cpg != '\0') fx.folder.write("T.cpg", c.cpg);
    ASSERT_EQ(fx.runInFolder("QV3GYRO", kPlotScript), 0) << c.what;

    EXPECT_EQ(fx.folder.read("QVSWAP.ACE"),
              "X\r\nY\r\nH\x99HE\r\nKIND\r\n 2 \r\nCAF\x82\r\n\x92RO\r\nT.dbf\r\n 3 \r\n"
              " 1 , 2 , 3 , 1 , 1 \r\n 4 , 5 , 6 , 2 , 2 \r\n 7 , 8 , 9 , 1 , 3 \r\n")
        << c.what;
    EXPECT_NE(fx.folder.read("fields.txt").find("3)H\xC3\x96HE"), std::string::npos) << c.what;   // UTF-8 dump
    const std::string shown = fx.folder.read("plot.txt");
    EXPECT_NE(shown.find("CAF\xC3\xA9"), std::string::npos) << c.what << "\n" << shown;
    EXPECT_NE(shown.find("\xC3\x86RO"), std::string::npos) << c.what << "\n" << shown;

    // The legend's last row: group 1 from column 3, group 2 from column 13.
    const device::RgbImage picture = gyro_test::readPngFile((fx.folder.path() / "plot.png").string());
    ASSERT_EQ(picture.width, 640) << c.what;
    EXPECT_TRUE(cellShows(picture, 30, 6, 0x82)) << c.what;    // é
    EXPECT_TRUE(cellShows(picture, 30, 13, 0x92)) << c.what;   // Æ
    EXPECT_TRUE(cellShows(picture, 30, 5, 'F')) << c.what;
  }
}

// dbase_8b.dbf, the real dBASE IV table, plots from the menus.
TEST(RealDbaseFourTable, PlotsFromTheMenus) {
  GYRO_REQUIRE_SHARED_DBF();
  FRONT_REQUIRE_PLOT_PROGRAM();
  FrontFixture fx;
  // The data folder (line 1 of "QV3.ini") is the folder of the real tables.
  fx.folder.write("QV3.ini", gyro_test::sharedDbfFolder().string() + "/" + front_test::kVgaConfiguration);
  const std::string script = "\"S\" F3 \"dbase_8b\" Enter text menu.txt\n"
                             "\"A\" text fields.txt \"2,5,2\" Enter \"4\" Enter\n"
                             "text plot.txt \"E\" \"Q\"\n";
  ASSERT_EQ(fx.runInFolder("QV3GYRO", script), 0);
  const std::string menu = fx.folder.read("menu.txt");
  EXPECT_NE(menu.find("RECORDS= 10"), std::string::npos) << menu;
  const std::string fields = fx.folder.read("fields.txt");
  for (const char* item : {"1)*CHARACTER", "2)NUMERICAL", "3)*DATE", "4)*LOGICAL", "5)FLOAT", "6)*MEMO"}) {
    EXPECT_NE(fields.find(item), std::string::npos) << item << "\n" << fields;
  }
  toolkit::ItemReader swap(fx.folder.read("QVSWAP.ACE"));
  EXPECT_EQ(swap.readText(), "NUMERICAL");
  EXPECT_EQ(swap.readText(), "FLOAT");
  EXPECT_EQ(swap.readText(), "NUMERICAL");
  EXPECT_EQ(swap.readText(), "LOGICAL");
  const std::string plot = fx.folder.read("plot.txt");
  EXPECT_NE(plot.find("BY=LOGICAL"), std::string::npos) << plot;
}

}  // namespace
