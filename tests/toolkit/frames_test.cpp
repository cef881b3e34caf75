// Window frames, shadows and colour pairs, read back from the headless screen.
#include "toolkit/frames.h"

#include <gtest/gtest.h>

#include "tests/toolkit/toolkit_fixture.h"

namespace {

using toolkit_test::chars;
using toolkit_test::repeatColours;
using toolkit_test::Session;

// A list window at rows 3-8, columns 10-19, with a shadow at column 20 and row 9.
struct ListWindow : ::testing::Test {
  Session run{""};
  void SetUp() override {
    run.tk.window = toolkit::WindowRect{3, 10, 8, 4};
    run.tk.windowTitle = "AB";
    run.tk.windowFooter = "F";
    // A screen pair unlike the shadow's 7 on 0, so shaded cells stand out.
    run.tk.colours.screen = toolkit::ColourPair{2, 1};
    toolkit::resetTextScreen(run.tk);
  }
};

TEST_F(ListWindow, FrameTitleFooterArrowsAndShadow) {
  // Something on the screen under the shadow row, to see that the shadow keeps it.
  run.dev->console().placeCursor(9, 1);
  run.dev->console().writeText("0123456789abcdefghijklmnop");
  toolkit::drawListFrame(run.tk);

  EXPECT_EQ(run.span(3, 10, 20), "\xDA\xC4\xC4\xC4" "AB" "\xC4\xC4\xC4\xBF ") << run.dump();
  EXPECT_EQ(run.span(4, 10, 20), "\xB3        \x18 ") << run.dump();
  EXPECT_EQ(run.span(5, 10, 20), "\xB3        \xB3 ");
  EXPECT_EQ(run.span(7, 10, 20), "\xB3        \x19 ");
  EXPECT_EQ(run.span(8, 10, 20), "\xC0\xC4\xC4\xC4" "F" "\xC4\xC4\xC4\xC4\xD9 ");
  EXPECT_EQ(run.span(9, 10, 21), "9abcdefghijk");  // the shadow keeps the characters
  EXPECT_EQ(run.colours(3, 10, 20), repeatColours("0/7", 10) + " 2/1");  // no shadow beside the top
  EXPECT_EQ(run.colours(4, 18, 21), "0/7 0/7 7/0 2/1");
  EXPECT_EQ(run.colours(8, 19, 21), "0/7 7/0 2/1");
  EXPECT_EQ(run.colours(9, 10, 21), "2/1 " + repeatColours("7/0", 10) + " 2/1");
  EXPECT_EQ(run.tk.windowTitle, "");
  EXPECT_EQ(run.tk.windowFooter, "");
}

TEST_F(ListWindow, ShadingTwiceGivesTheSamePictureAndTheTitleIsConsumed) {
  toolkit::drawListFrame(run.tk);
  std::string before;
  for (int r = 1; r <= 25; ++r) before += run.colours(r, 1, 80) + "\n";
  toolkit::drawListFrame(run.tk);  // no new title or footer set
  std::string after;
  for (int r = 1; r <= 25; ++r) after += run.colours(r, 1, 80) + "\n";
  EXPECT_EQ(after, before);
  EXPECT_EQ(run.span(3, 10, 19), "\xDA" + chars(8, 196) + "\xBF") << run.dump();
  EXPECT_EQ(run.span(8, 10, 19), "\xC0" + chars(8, 196) + "\xD9");
}

TEST(Frames, ColourPairsAreRoundedHalvesToEven) {
  Session run{""};
  run.tk.colours.window = toolkit::ColourPair{14.5, 2.5};
  run.tk.window = toolkit::WindowRect{1, 1, 3, 1};
  toolkit::drawDialogFrame(run.tk);
  EXPECT_EQ(run.colours(1, 1, 1), "14/2");
  run.tk.colours.window = toolkit::ColourPair{13.5, 3.5};
  toolkit::setWindowColour(run.tk);
  EXPECT_EQ(run.dev->console().textForeground(), 14);
  EXPECT_EQ(run.dev->console().textBackground(), 4);
}

TEST(Frames, CentreInFrameAndClippingAtTheRightEdge) {
  Session run{""};
  run.tk.window = toolkit::WindowRect{2, 10, 9, 3};
  toolkit::centreInFrame(run.tk, "abcd", 2);  // (9 - 4) / 2 + 10 + 1 = 13
  EXPECT_EQ(run.span(2, 13, 16), "abcd");
  // A window reaching past column 80 is cut there; nothing wraps onto the next row.
  run.tk.window = toolkit::WindowRect{20, 75, 10, 2};
  toolkit::drawDialogFrame(run.tk);
  EXPECT_EQ(run.span(20, 75, 80), "\xDA" + chars(5, 196)) << run.dump();
  EXPECT_EQ(run.span(21, 1, 5), "     ");
  EXPECT_EQ(run.span(23, 75, 80), "\xC0" + chars(5, 196));
  EXPECT_EQ(run.row(24).substr(0, 5), "     ");
}

}  // namespace
