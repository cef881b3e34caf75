// Text output on the emulated screen: wrapping, scrolling, colours, formatted numbers, the
// text cells of graphics modes and the code page 437 text dumps.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "device/console.h"
#include "device/cp437.h"
#include "device/device.h"
#include "device/font.h"
#include "device/screen.h"
#include "tests/support/screen_reader.h"

namespace {

using testsupport::rowText;
using testsupport::screenDump;

class TextTest : public ::testing::Test {
 protected:
  std::unique_ptr<device::Device> dev = device::Device::headless("");
  device::Console& con = dev->console();
  device::Screen& screen = dev->screen();

  // Row `row` of screenText().
  std::string dumpRow(int row) const {
    const std::string text = device::screenText(screen);
    std::size_t start = 0;
    for (int r = 1; r < row; ++r) start = text.find('\n', start) + 1;
    return text.substr(start, text.find('\n', start) - start);
  }
};

TEST_F(TextTest, TextPastColumn80ContinuesOnTheNextRow) {
  con.setTextMode();
  con.placeCursor(3, 78);
  con.writeText("abcde");
  EXPECT_EQ(rowText(screen, 3).substr(77), "abc");
  EXPECT_EQ(rowText(screen, 4).substr(0, 3), "de ");
  EXPECT_EQ(con.cursorRow(), 4);
  EXPECT_EQ(con.cursorColumn(), 3);
}

TEST_F(TextTest, FillingTheLastRowScrollsOnlyWhenTheNextCharacterComes) {
  con.setTextMode();
  con.placeCursor(1, 1);
  con.writeText("top");
  const std::string full(80, 'x');
  con.placeCursor(25, 1);
  con.writeText(full);
  // The 80th column is written: the cursor stays on it and nothing has scrolled yet.
  EXPECT_EQ(rowText(screen, 1).substr(0, 3), "top") << screenDump(screen);
  EXPECT_EQ(rowText(screen, 25), full);
  EXPECT_EQ(con.cursorRow(), 25);
  EXPECT_EQ(con.cursorColumn(), 80);

  con.writeText("y");
  EXPECT_EQ(rowText(screen, 24), full) << screenDump(screen);
  EXPECT_EQ(rowText(screen, 25).substr(0, 2), "y ");
  EXPECT_EQ(rowText(screen, 1).substr(0, 3), "   ");
  EXPECT_EQ(con.cursorColumn(), 2);

  // A line break right after a full row moves down one row, not two.
  con.placeCursor(10, 1);
  con.writeText(full, true);
  EXPECT_EQ(con.cursorRow(), 11);
  EXPECT_EQ(con.cursorColumn(), 1);
}

TEST_F(TextTest, ALongListScrollsAndItsEndStaysReadable) {
  con.setTextMode();
  con.setTextColour(14, 1);
  for (int i = 1; i <= 282; ++i) con.writeText("Field " + std::to_string(i), true);
  // Rows 1-24 hold the last 24 lines; the cursor waits on the blank bottom row.
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(dumpRow(row), "Field " + std::to_string(258 + row)) << screenDump(screen);
  EXPECT_EQ(dumpRow(25), "");
  EXPECT_EQ(con.cursorRow(), 25);
  EXPECT_EQ(con.cursorColumn(), 1);
  // The new bottom row is blank in the current colours.
  EXPECT_EQ(screen.cell(25, 40).attr, 0x1E);
}

TEST_F(TextTest, ColoursAndClearingInTextMode) {
  con.setTextMode();
  con.setTextColour(14, 1);
  con.placeCursor(5, 10);
  con.writeText("Hi");
  EXPECT_EQ(screen.cell(5, 10), (device::TextCell{'H', 0x1E}));
  EXPECT_EQ(screen.cell(5, 11), (device::TextCell{'i', 0x1E}));
  EXPECT_EQ(con.readScreenChar(5, 11), 'i');
  EXPECT_EQ(con.readScreenChar(0, 11), 0);
  EXPECT_EQ(con.readScreenChar(5, 81), 0);

  con.setTextColour(0, 7);
  con.clearScreen();
  EXPECT_EQ(screen.cell(5, 10), (device::TextCell{' ', 0x70}));
  EXPECT_EQ(screen.cell(25, 80), (device::TextCell{' ', 0x70}));
  EXPECT_EQ(con.cursorRow(), 1);
  EXPECT_EQ(con.cursorColumn(), 1);

  // Positions beyond the screen are held at its edge.
  con.placeCursor(40, 99, true);
  EXPECT_EQ(con.cursorRow(), 25);
  EXPECT_EQ(con.cursorColumn(), 80);
  EXPECT_TRUE(screen.cursorVisible);
}

TEST(FormattedNumbers, FieldsAreRoundedAlignedAndMarkedWhenTooWide) {
  struct Case {
    double number;
    int integerPlaces;
    bool point;
    int decimals;
    const char* expected;
  };
  const Case cases[] = {
      {5.0, 3, true, 2, "  5.00"},    {0.1, 3, true, 2, "  0.10"},    {12.345, 3, true, 2, " 12.35"},
      {-5.0, 3, true, 2, " -5.00"},   {0.999, 1, true, 2, "1.00"},    {0.5, 0, true, 2, ".50"},
      {-0.5, 1, true, 2, "-.50"},     {2.5, 3, false, 0, "  3"},      {0.0, 3, false, 0, "  0"},
      {-0.004, 1, true, 2, "0.00"},   {1234.5, 2, true, 2, "%1234.50"}, {99.996, 2, true, 2, "%100.00"},
      {7.0, 2, true, 0, " 7."},
      // A single-precision value rounds as the 7 digits it holds: 2.675f is 2.67499995...
      {static_cast<double>(2.675f), 1, true, 2, "2.68"}, {2.675000001, 1, true, 2, "2.68"},
      {static_cast<double>(4.9999995f), 3, true, 2, "  5.00"}, {1.0049999999, 1, true, 2, "1.00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(device::formatNumberField(c.number, c.integerPlaces, c.point, c.decimals), c.expected)
        << c.number << " in " << c.integerPlaces << (c.point ? "." : "") << c.decimals;
  }
}

TEST_F(TextTest, FormattedTextReplacesTheNumberField) {
  con.setTextMode();
  const std::string templ = "(Move=###.##\xF8)";
  const std::pair<double, std::string> cases[] = {
      {5.0, "(Move=  5.00\xF8)"}, {0.1, "(Move=  0.10\xF8)"}, {12.345, "(Move= 12.35\xF8)"}};
  int row = 1;
  for (const auto& [number, expected] : cases) {
    con.placeCursor(row, 1);
    con.writeFormatted(templ, number);
    EXPECT_EQ(rowText(screen, row).substr(0, expected.size() + 1), expected + " ") << number;
    EXPECT_EQ(con.cursorColumn(), static_cast<int>(expected.size()) + 1);
    ++row;
  }
  EXPECT_EQ(dumpRow(3), "(Move= 12.35°)");
}

TEST_F(TextTest, TextDumpsShowTheBoxArrowShadeAndMarkCharacters) {
  con.setTextMode();
  con.placeCursor(2, 1);
  con.writeText("\xDA\xC4\xBF\xB3\xC0\xD9\xB0\x18\x19\x10\x11\xCD\xF8\xFB");
  con.placeCursor(3, 1);
  con.writeText(std::string("a\0b\xFF", 4));
  EXPECT_EQ(dumpRow(2), "┌─┐│└┘░↑↓►◄═°√");
  EXPECT_EQ(dumpRow(3), "a b");  // 0 and 255 show as blanks, the trailing one cut
  EXPECT_EQ(dumpRow(1), "");
}

TEST(Cp437, EveryByteSurvivesTheWayToUnicodeAndBack) {
  for (int b = 1; b < 255; ++b) {
    const char32_t code = device::cp437ToUnicode(static_cast<std::uint8_t>(b));
    EXPECT_EQ(device::unicodeToCp437(code), b) << "byte " << b;
  }
  const std::pair<int, char32_t> table[] = {{0, U' '},       {1, U'\u263A'},  {16, U'\u25BA'}, {17, U'\u25C4'},
                                            {24, U'\u2191'}, {25, U'\u2193'}, {127, U'\u2302'}, {176, U'\u2591'},
                                            {179, U'\u2502'}, {196, U'\u2500'}, {205, U'\u2550'}, {218, U'\u250C'},
                                            {248, U'\u00B0'}, {251, U'\u221A'}, {255, U' '},     {65, U'A'}};
  for (const auto& [byte, code] : table)
    EXPECT_EQ(device::cp437ToUnicode(static_cast<std::uint8_t>(byte)), code) << "byte " << byte;
  EXPECT_EQ(device::utf8ToCp437("┌─° é€x"), "\xDA\xC4\xF8 \x82?x");
  EXPECT_EQ(device::utf8ToCp437("a\xE2\x94"), "a??");  // a cut-off sequence
  EXPECT_EQ(device::unicodeToCp437(U'\u20AC'), -1);
}

// --- text in graphics modes ------------------------------------------------------------------

// The pixels of text cell (row, column) as rows of '#' (attribute `colour`), '.' (0) and '?'.
std::string cellPicture(const device::Screen& screen, int row, int column, int colour) {
  const auto& info = screen.info();
  std::string picture;
  for (int y = (row - 1) * info.cellHeight; y < row * info.cellHeight && y < screen.height(); ++y) {
    for (int x = (column - 1) * info.cellWidth; x < column * info.cellWidth; ++x) {
      const int p = screen.pixel(x, y);
      picture += p == colour ? '#' : p == 0 ? '.' : '?';
    }
    picture += '\n';
  }
  return picture;
}

std::string glyphPicture(std::uint8_t ch, int height, int width) {
  const std::uint8_t* glyph = device::systemFont().glyph(ch, height);
  std::string picture;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int bit = x < 8 ? (glyph[y] >> (7 - x)) & 1 : (ch >= 192 && ch <= 223 ? glyph[y] & 1 : 0);
      picture += bit ? '#' : '.';
    }
    picture += '\n';
  }
  return picture;
}

TEST_F(TextTest, GraphicsTextIsDrawnIntoItsCellWithTheModesGlyphs) {
  struct Case {
    int mode, height, width;
  };
  for (const Case c : {Case{12, 16, 8}, Case{9, 14, 8}, Case{2, 8, 8}, Case{3, 14, 9}}) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    ASSERT_TRUE(con.setGraphicsMode(c.mode));
    con.fillBox(0, 0, 719, 479, 5);  // the glyph's blank pixels must become attribute 0
    con.setTextColour(14);
    con.placeCursor(2, 3);
    con.writeText("A\xC4\xB1\xDA");  // B1 (shade) has pixels in column 8 but is no line character
    const int colour = 14;
    EXPECT_EQ(cellPicture(screen, 2, 3, colour), glyphPicture('A', c.height, c.width));
    // Mode 3 continues the line characters 192-223 into the ninth column, nothing else.
    EXPECT_EQ(cellPicture(screen, 2, 4, colour), glyphPicture(0xC4, c.height, c.width));
    EXPECT_EQ(cellPicture(screen, 2, 5, colour), glyphPicture(0xB1, c.height, c.width));
    EXPECT_EQ(cellPicture(screen, 2, 6, colour), glyphPicture(0xDA, c.height, c.width));
    EXPECT_EQ(screen.cell(2, 3).ch, 'A');
    EXPECT_EQ(con.readScreenChar(2, 6), 0xDA);
    EXPECT_EQ(screen.pixel(0, 0), 5);  // outside the written cells nothing changed
  }
}

TEST_F(TextTest, GraphicsScreensScrollTheirPixelsWithTheText) {
  ASSERT_TRUE(con.setGraphicsMode(12));
  EXPECT_EQ(screen.textRows(), 30);
  con.setPixel(100, 40, 9);  // in text row 3
  con.placeCursor(30, 1);
  con.writeText("bottom", true);
  EXPECT_EQ(screen.pixel(100, 40 - 16), 9);
  EXPECT_EQ(screen.pixel(100, 40), 0);
  EXPECT_EQ(dumpRow(29), "bottom");
  EXPECT_EQ(dumpRow(30), "");
  EXPECT_EQ(cellPicture(screen, 29, 1, 15), glyphPicture('b', 16, 8));

  // Mode 3's last text row is cut at the bottom of the 348-pixel screen; writing it is safe.
  ASSERT_TRUE(con.setGraphicsMode(3));
  con.placeCursor(25, 80);
  con.writeText("\xDB");
  EXPECT_EQ(screen.pixel(719, 347), 15);
  con.writeText("x");  // wraps past the last row: scrolls up by one 14-pixel row
  EXPECT_EQ(screen.pixel(719, 347 - 14), 15);
  EXPECT_EQ(screen.pixel(719, 347), 0);
}

TEST_F(TextTest, ClearingAGraphicsScreenClearsTheViewportAndTheCellsInsideIt) {
  ASSERT_TRUE(con.setGraphicsMode(12));
  con.placeCursor(1, 1);
  con.writeText("title");
  con.placeCursor(10, 1);
  con.writeText("inside");
  con.setViewport(0, 20, 500, 469);
  con.fillBox(0, 0, 720, 480, 4);
  con.clearScreen();
  EXPECT_EQ(dumpRow(1), "title");  // row 1 (pixels 0-15) lies outside the viewport
  EXPECT_EQ(dumpRow(10), "");
  EXPECT_EQ(screen.pixel(0, 20), 0);
  EXPECT_EQ(screen.pixel(500, 469), 0);
  EXPECT_NE(screen.pixel(0, 5), 0);  // the title's pixels stay
  EXPECT_EQ(con.cursorRow(), 1);
  EXPECT_EQ(con.cursorColumn(), 1);

  con.resetViewport();
  con.clearScreen();
  EXPECT_EQ(dumpRow(1), "");
  EXPECT_EQ(screen.pixel(0, 5), 0);
}

TEST_F(TextTest, TheEgaBackgroundColourRecoloursAttributeZero) {
  ASSERT_TRUE(con.setGraphicsMode(9));
  con.setTextColour(15, 1);
  EXPECT_EQ(screen.palette()[0], device::defaultPalette()[1]);
  EXPECT_EQ(device::renderScreen(screen).pixels[0], 0x0000AAu);
  ASSERT_TRUE(con.setGraphicsMode(12));
  con.setTextColour(15, 1);
  EXPECT_EQ(screen.palette()[0], device::defaultPalette()[0]);
}

}  // namespace
