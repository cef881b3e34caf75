// The VGA BIOS glyph tables: found in the seabios images by their own contents, with the
// shapes the screens depend on (box lines, arrows, shades, the check mark and the degree sign).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "device/font.h"
#include "tests/support/temp_folder.h"

namespace {

// Rows of a glyph as bit masks.
std::vector<int> rowsOf(std::uint8_t ch, int height) {
  const std::uint8_t* glyph = device::systemFont().glyph(ch, height);
  return std::vector<int>(glyph, glyph + height);
}

int bitCount(int bits) { return __builtin_popcount(static_cast<unsigned>(bits)); }

TEST(Font, HalfBlocksFillExactlyTheirHalfInEveryTable) {
  // A table found one row off, or the 8 x 14 and 8 x 16 tables confused, breaks these.
  for (const int height : {8, 14, 16}) {
    SCOPED_TRACE("height " + std::to_string(height));
    const auto upper = rowsOf(0xDF, height), lower = rowsOf(0xDC, height), full = rowsOf(0xDB, height);
    const int split = height == 8 ? 4 : 7;  // the VGA's 8 x 16 half blocks split after row 7 too
    for (int y = 0; y < height; ++y) {
      EXPECT_EQ(full[y], 0xFF) << "row " << y;
      EXPECT_EQ(upper[y], y < split ? 0xFF : 0x00) << "row " << y;
      EXPECT_EQ(lower[y], y < split ? 0x00 : 0xFF) << "row " << y;
    }
    for (const int row : rowsOf(' ', height)) EXPECT_EQ(row, 0);
    for (const int row : rowsOf(0, height)) EXPECT_EQ(row, 0);
  }
}

TEST(Font, BoxAndLineCharactersMeetAtTheCellEdges) {
  for (const int height : {8, 14, 16}) {
    SCOPED_TRACE("height " + std::to_string(height));
    // 196 and 205: full-width rows only; 179 and 186: the same columns from top to bottom.
    for (const std::uint8_t ch : {std::uint8_t{0xC4}, std::uint8_t{0xCD}}) {
      int fullRows = 0;
      for (const int row : rowsOf(ch, height)) {
        EXPECT_TRUE(row == 0 || row == 0xFF) << int(ch);
        fullRows += row == 0xFF;
      }
      EXPECT_EQ(fullRows, ch == 0xC4 ? 1 : 2) << int(ch);
    }
    for (const std::uint8_t ch : {std::uint8_t{0xB3}, std::uint8_t{0xBA}}) {
      const auto rows = rowsOf(ch, height);
      for (const int row : rows) EXPECT_EQ(row, rows[0]) << int(ch);
      EXPECT_EQ(bitCount(rows[0]), ch == 0xB3 ? 2 : 4) << int(ch);  // VGA lines are 2 pixels wide
    }
    // 218 (top-left corner): the line row runs to the right edge, the column down to the bottom.
    const auto corner = rowsOf(0xDA, height), across = rowsOf(0xC4, height), down = rowsOf(0xB3, height);
    EXPECT_EQ(corner.front(), 0);
    EXPECT_EQ(corner.back(), down.back());
    for (int y = 0; y < height; ++y) {
      if (across[y] == 0xFF) {
        EXPECT_EQ(corner[y] & 1, 1) << "row " << y;
      }
    }
  }
}

TEST(Font, ShadeArrowCheckMarkAndDegreeSign) {
  for (const int height : {8, 14, 16}) {
    SCOPED_TRACE("height " + std::to_string(height));
    // 176 (light shade): a quarter of the cell lit, spread over every row.
    int lit = 0;
    for (const int row : rowsOf(0xB0, height)) {
      EXPECT_EQ(bitCount(row), 2);
      lit += bitCount(row);
    }
    EXPECT_EQ(lit * 4, 8 * height);

    // 24 (up arrow): the head widens downwards, then a narrow shaft.
    const auto up = rowsOf(24, height);
    std::vector<int> widths;
    for (const int row : up)
      if (row) widths.push_back(bitCount(row));
    ASSERT_GE(widths.size(), 5u);
    EXPECT_LT(widths[0], widths[1]);
    EXPECT_LT(widths[1], widths[2]);
    EXPECT_EQ(widths.back(), 2);
    // 25 (down arrow) is the up arrow turned over.
    const auto downArrow = rowsOf(25, height);
    std::vector<int> litUp, litDown;
    for (const int row : up)
      if (row) litUp.push_back(row);
    for (const int row : downArrow)
      if (row) litDown.insert(litDown.begin(), row);
    EXPECT_EQ(litUp, litDown);

    // 251 (check mark): the long stroke's top lies right of the vertex at the bottom, and the
    // short stroke reaches further left than both.
    const auto check = rowsOf(0xFB, height);
    auto leftmost = [](int row) { return __builtin_clz(static_cast<unsigned>(row)) - 24; };
    int top = 0, bottom = height - 1, furthestLeft = 8;
    while (!check[top]) ++top;
    while (!check[bottom]) --bottom;
    for (const int row : check)
      if (row) furthestLeft = std::min(furthestLeft, leftmost(row));
    EXPECT_GT(leftmost(check[top]), leftmost(check[bottom]));
    EXPECT_LT(furthestLeft, leftmost(check[bottom]));

    // 248 (degree sign): a small ring in the upper half, hollow in its middle row.
    const auto degree = rowsOf(0xF8, height);
    for (int y = height / 2; y < height; ++y) EXPECT_EQ(degree[y], 0) << "row " << y;
    bool hollow = false;
    for (const int row : degree) hollow = hollow || row == 0x6C;
    EXPECT_TRUE(hollow);
  }
}

TEST(Font, AnImageWithoutTablesIsReportedWithThePackageToInstall) {
  const std::string expected =
      "no VGA font found: install the Debian package seabios (or set QV3_FONT to a VGA BIOS image)";
  const auto path = std::filesystem::temp_directory_path() / "devcore_not_a_bios.bin";
  {
    std::ofstream out(path, std::ios::binary);
    out << std::string(40000, '\x55');
  }
  for (const std::string& image : {path.string(), std::string("/nonexistent/vgabios.bin")}) {
    try {
      device::loadFontImage(image);
      ADD_FAILURE() << "no error for " << image;
    } catch (const device::FontMissing& e) {
      EXPECT_EQ(e.what(), expected) << image;
    }
  }
  std::filesystem::remove(path);
}

TEST(Font, EveryInstalledVgaBiosGivesTheSameGlyphs) {
  const std::filesystem::path folder = "/usr/share/seabios";
  if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "seabios not installed";
  const device::Font& system = device::systemFont();
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("vgabios", 0) != 0) continue;
    const device::Font font = device::loadFontImage(entry.path().string());
    EXPECT_EQ(font.glyphs16, system.glyphs16) << name;
    EXPECT_EQ(font.glyphs14, system.glyphs14) << name;
    EXPECT_EQ(font.glyphs8, system.glyphs8) << name;
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace

namespace {

TEST(Font, AProgramWithoutAFontEndsWithOneLineNamingThePackage) {
  const std::filesystem::path program = std::filesystem::path(GYRO_BIN_DIR) / "QV3PLOTS";
  if (!std::filesystem::exists(program)) GTEST_SKIP() << program << " not built";
  gyro_test::TempFolder folder;
  folder.write("keys", "Esc\n");
  const std::string command = "QV3_FONT=/nonexistent/vgabios.bin QV3_DISPLAY=headless QV3_KEYS=keys '" +
                              program.string() + "' >out.txt 2>err.txt";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(folder.read("err.txt"),
            "QV3PLOTS: no VGA font found: install the Debian package seabios (or set QV3_FONT to a VGA BIOS "
            "image)\n");
  EXPECT_EQ(folder.read("out.txt"), "");
}

}  // namespace
