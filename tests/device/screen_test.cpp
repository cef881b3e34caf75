// The emulated screen as a monitor shows it: mode sizes, text-mode rendering with the cursor,
// palette levels, and PNG snaps read back with libpng.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "device/console.h"
#include "device/device.h"
#include "device/font.h"
#include "device/screen.h"
#include "tests/support/png_reader.h"

namespace {

// The cell sizes divide each width into 80 columns: 640 / 8 and 720 / 9.
TEST(Screen, ModesHaveTheirSizesAndTextGrids) {
  struct Case {
    int mode, width, height, rows, cellWidth, cellHeight, mouseUnitsHigh;
  };
  // Mouse units match the pixel height except in mode 0, where 200 units span 400 pixels, two
  // pixels to a unit. In mode 3 the 25 rows of 14 come to 350, two more than the 348 lines of the
  // picture, so a row count can't be derived by plain division there.
  const Case cases[] = {{0, 640, 400, 25, 8, 16, 200},  {2, 640, 200, 25, 8, 8, 200},
                        {3, 720, 348, 25, 9, 14, 348},  {9, 640, 350, 25, 8, 14, 350},
                        {12, 640, 480, 30, 8, 16, 480}};
  // One screen goes through every mode in turn, so each setMode must replace all the sizes the
  // mode before it left.
  device::Screen screen;
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    screen.setMode(c.mode);
    const device::ModeInfo& info = screen.info();
    EXPECT_EQ(info.widthPixels, c.width);
    EXPECT_EQ(info.heightPixels, c.height);
    EXPECT_EQ(screen.textRows(), c.rows);
    EXPECT_EQ(info.cellWidth, c.cellWidth);
    EXPECT_EQ(info.cellHeight, c.cellHeight);
    EXPECT_EQ(info.mouseUnitsHigh, c.mouseUnitsHigh);
    const device::RgbImage image = device::renderScreen(screen);
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_EQ(image.pixels.size(), static_cast<std::size_t>(c.width) * c.height);
  }
  // A number that is no mode yields a null pointer, so callers must test the result before they
  // use it.
  for (const int none : {1, 4, 13, -1}) EXPECT_EQ(device::modeInfo(none), nullptr) << none;
  auto dev = device::Device::headless("");
  EXPECT_FALSE(dev->console().setGraphicsMode(13));
  // Mode 0 exists but is the text mode, so it is refused here just as the unknown 13 is, and the
  // screen stays in mode 0.
  EXPECT_FALSE(dev->console().setGraphicsMode(0));
  EXPECT_EQ(dev->console().screenMode(), 0);
}

// A palette value is red + 256 * green + 65536 * blue with levels 0 to 63, while the result is
// 0xRRGGBB, so red and blue change ends. Full level 63 must reach 255; a plain shift by two bits
// would stop at 252.
TEST(Screen, PaletteLevelsScaleToEightBits) {
  EXPECT_EQ(device::paletteToRgb(0), 0x000000u);
  EXPECT_EQ(device::paletteToRgb(63), 0xFF0000u);
  EXPECT_EQ(device::paletteToRgb(63 * 256), 0x00FF00u);
  EXPECT_EQ(device::paletteToRgb(63 * 65536), 0x0000FFu);
  EXPECT_EQ(device::paletteToRgb(65536 * 21 + 256 * 42 + 1), 0x04AA55u);  // 1 -> 4, 42 -> 170, 21 -> 85
  const auto& palette = device::defaultPalette();
  EXPECT_EQ(device::paletteToRgb(palette[1]), 0x0000AAu);
  EXPECT_EQ(device::paletteToRgb(palette[6]), 0xAA5500u);  // brown
  EXPECT_EQ(device::paletteToRgb(palette[7]), 0xAAAAAAu);
  EXPECT_EQ(device::paletteToRgb(palette[8]), 0x555555u);
  EXPECT_EQ(device::paletteToRgb(palette[14]), 0xFFFF55u);
  EXPECT_EQ(device::paletteToRgb(palette[15]), 0xFFFFFFu);
}

TEST(Screen, TextModeShowsGlyphsInTheirColoursAndTheCursorAsAnUnderline) {
  auto dev = device::Device::headless("");
  device::Console& con = dev->console();
  con.setTextMode();
  con.setTextColour(14, 1);
  // Row and column count from 1, so row 2, column 3 has its top left pixel at x = 16, y = 16.
  con.placeCursor(2, 3);
  con.writeText("A");
  device::RgbImage image = device::renderScreen(dev->screen());
  const std::uint8_t* glyph = device::systemFont().glyph('A', 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      // A glyph is one byte per row with the leftmost pixel in bit 7, hence the shift by 7 - x.
      const std::uint32_t expected = (glyph[y] >> (7 - x)) & 1 ? 0xFFFF55u : 0x0000AAu;
      ASSERT_EQ(image.pixels[static_cast<std::size_t>(16 + y) * 640 + 16 + x], expected) << x << "," << y;
    }
  EXPECT_EQ(image.pixels[0], 0x000000u);  // an untouched cell: blank, grey on black

  // The cursor shows only while visible, as rows 14 and 15 of its cell in the cell's colour.
  con.writeText("B");
  // Counts yellow pixels in the last two rows of the cell at column 4: y 30 and 31, x 24 to 31.
  // The glyph of B lights nothing there, so a full underline gives 2 * 8 = 16 and a hidden cursor
  // 0.
  auto underlinePixels = [&](const device::RgbImage& shown) {
    int lit = 0;
    for (int y = 16 + 14; y < 32; ++y)
      for (int x = 24; x < 32; ++x) lit += shown.pixels[static_cast<std::size_t>(y) * 640 + x] == 0xFFFF55u;
    return lit;
  };
  con.placeCursor(2, 4, false);
  EXPECT_EQ(underlinePixels(device::renderScreen(dev->screen())), 0);
  con.placeCursor(2, 4, true);
  image = device::renderScreen(dev->screen());
  EXPECT_EQ(underlinePixels(image), 16);
  // Row 13 keeps the background, so the underline starts no higher than row 14.
  EXPECT_EQ(image.pixels[static_cast<std::size_t>(16 + 13) * 640 + 24], 0x0000AAu);
}

TEST(Screen, ChangesBumpTheGeneration) {
  auto dev = device::Device::headless("");
  device::Console& con = dev->console();
  ASSERT_TRUE(con.setGraphicsMode(12));
  // Read after the mode change, so that its own bump can't count for the first write.
  std::uint64_t last = dev->screen().generation;
  // Each call also moves the mark forward, so a check covers only what was done since the one
  // before. Any difference passes, whatever the size of the step.
  auto changed = [&] {
    const bool bumped = dev->screen().generation != last;
    last = dev->screen().generation;
    return bumped;
  };
  con.writeText("x");
  EXPECT_TRUE(changed());
  con.drawCircle(50, 50, 3, 2);
  EXPECT_TRUE(changed());
  con.drawTurtle("r4");
  EXPECT_TRUE(changed());
  con.fillBox(0, 0, 5, 5, 1);
  EXPECT_TRUE(changed());
  // No pixel changes here, only the colour an attribute stands for, yet the picture has to be
  // shown anew.
  con.setPalette(1, 63);
  EXPECT_TRUE(changed());
  con.clearScreen();
  EXPECT_TRUE(changed());
}

TEST(Screen, SnapsAreWrittenAsPngFilesOfTheShownPicture) {
  auto dev = device::Device::headless("");
  device::Console& con = dev->console();
  ASSERT_TRUE(con.setGraphicsMode(9));
  con.setPixel(0, 0, 4);
  con.setPixel(639, 349, 14);
  // Full blue plus full red, so attribute 2 must come back as 0xFF00FF instead of its default
  // colour.
  con.setPalette(2, 65536 * 63 + 63);
  con.setPixel(100, 200, 2);
  const auto path = std::filesystem::temp_directory_path() / "devcore_snap_test.png";
  std::string error;
  ASSERT_TRUE(device::writePng(device::renderScreen(dev->screen()), path.string(), &error)) << error;
  const device::RgbImage back = gyro_test::readPngFile(path.string());
  std::filesystem::remove(path);
  // The sizes are asserted first because the indexes below, up to 349 * 640 + 639, rely on them.
  ASSERT_EQ(back.width, 640);
  ASSERT_EQ(back.height, 350);
  EXPECT_EQ(back.pixels[0], 0xAA0000u);
  EXPECT_EQ(back.pixels[349 * 640 + 639], 0xFFFF55u);
  EXPECT_EQ(back.pixels[200 * 640 + 100], 0xFF00FFu);
  EXPECT_EQ(back.pixels[1], 0x000000u);

  // A folder that doesn't exist makes the write return false, with the path named in the error
  // text.
  EXPECT_FALSE(device::writePng(device::renderScreen(dev->screen()), "/nonexistent/folder/x.png", &error));
  EXPECT_NE(error.find("/nonexistent/folder/x.png"), std::string::npos) << error;
}

}  // namespace
