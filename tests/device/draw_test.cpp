// Drawing on the graphics screen, checked as sets of lit pixels: line ends and clipping, boxes,
// the circle's aspect in every mode, the plot's marker patterns and axis letters as turtle
// strings, and palette changes recolouring what is already drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "device/console.h"
#include "device/device.h"
#include "device/screen.h"

namespace {

using Pixel = std::pair<int, int>;  // x, y
using PixelSet = std::set<Pixel>;

std::string describe(const PixelSet& set) {
  std::ostringstream out;
  for (const auto& [x, y] : set) out << "(" << x << "," << y << ") ";
  return out.str();
}

class DrawTest : public ::testing::Test {
 protected:
  std::unique_ptr<device::Device> dev = device::Device::headless("");
  device::Console& con = dev->console();
  device::Screen& screen = dev->screen();

  void SetUp() override { ASSERT_TRUE(con.setGraphicsMode(12)); }

  // Every pixel that is not attribute 0, in screen coordinates.
  PixelSet lit() const {
    PixelSet set;
    for (int y = 0; y < screen.height(); ++y)
      for (int x = 0; x < screen.width(); ++x)
        if (screen.pixel(x, y) != 0) set.insert({x, y});
    return set;
  }

  // The lit pixels relative to (ox, oy).
  PixelSet litAround(int ox, int oy) const {
    PixelSet set;
    for (const auto& [x, y] : lit()) set.insert({x - ox, y - oy});
    return set;
  }

  void clear() {
    con.resetViewport();
    con.fillBox(0, 0, 719, 479, 0);
  }
};

// A picture of rows of '#' (lit) and '.', its 'o' or '@' cell (unlit / lit) at offset (0, 0).
PixelSet fromPicture(const std::vector<std::string>& rows) {
  int ox = 0, oy = 0;
  for (int y = 0; y < static_cast<int>(rows.size()); ++y)
    for (int x = 0; x < static_cast<int>(rows[y].size()); ++x)
      if (rows[y][x] == 'o' || rows[y][x] == '@') ox = x, oy = y;
  PixelSet set;
  for (int y = 0; y < static_cast<int>(rows.size()); ++y)
    for (int x = 0; x < static_cast<int>(rows[y].size()); ++x)
      if (rows[y][x] == '#' || rows[y][x] == '@') set.insert({x - ox, y - oy});
  return set;
}

TEST_F(DrawTest, LinesIncludeBothEndsAndOnePixelPerStep) {
  struct Case {
    int x1, y1, x2, y2;
  };
  for (const Case c : {Case{10, 10, 20, 13}, Case{20, 13, 10, 10}, Case{5, 30, 5, 5}, Case{40, 40, 40, 40},
                       Case{100, 100, 90, 130}, Case{0, 0, 639, 479}}) {
    clear();
    con.drawLine(c.x1, c.y1, c.x2, c.y2, 12);
    const PixelSet set = lit();
    SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + " - " + std::to_string(c.x2) + "," +
                 std::to_string(c.y2));
    EXPECT_TRUE(set.count({c.x1, c.y1}));
    EXPECT_TRUE(set.count({c.x2, c.y2}));
    const std::size_t steps = static_cast<std::size_t>(std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1))) + 1;
    EXPECT_EQ(set.size(), steps) << describe(set);
    // Every pixel lies within half a pixel of the ideal line, measured across its major axis.
    for (const auto& [x, y] : set) {
      if (std::abs(c.x2 - c.x1) >= std::abs(c.y2 - c.y1)) {
        if (c.x2 == c.x1) continue;
        const double ideal = c.y1 + double(c.y2 - c.y1) * (x - c.x1) / (c.x2 - c.x1);
        EXPECT_LE(std::abs(y - ideal), 0.5) << x << "," << y;
      } else {
        const double ideal = c.x1 + double(c.x2 - c.x1) * (y - c.y1) / (c.y2 - c.y1);
        EXPECT_LE(std::abs(x - ideal), 0.5) << x << "," << y;
      }
    }
    EXPECT_EQ(screen.pixel(c.x1, c.y1), 12);
  }
}

TEST_F(DrawTest, ClippingToTheViewportLeavesExactlyThePixelsInsideIt) {
  // Each line drawn through a viewport must light exactly the pixels that the same line drawn
  // on the whole screen lights inside the viewport's rectangle.
  struct Case {
    int x1, y1, x2, y2;
  };
  const int vx1 = 100, vy1 = 120, vx2 = 300, vy2 = 260;
  for (const Case c : {Case{-60, -90, 400, 250}, Case{-99, 10, 260, 15}, Case{50, -119, 60, 300},
                       Case{180, 200, -80, -100}, Case{-90, 139, 290, -110}, Case{10, 10, 150, 100}}) {
    SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + " - " + std::to_string(c.x2) + "," +
                 std::to_string(c.y2));
    clear();
    con.drawLine(c.x1 + vx1, c.y1 + vy1, c.x2 + vx1, c.y2 + vy1, 3);
    PixelSet expected;
    for (const auto& [x, y] : lit())
      if (x >= vx1 && x <= vx2 && y >= vy1 && y <= vy2) expected.insert({x, y});
    clear();
    con.setViewport(vx1, vy1, vx2, vy2);
    con.drawLine(c.x1, c.y1, c.x2, c.y2, 3);
    EXPECT_EQ(lit(), expected);
  }
}

TEST_F(DrawTest, FarAwayCoordinatesAreClippedWithoutHarm) {
  con.setViewport(0, 20, 500, 469);
  con.drawLine(-2000000000, 5, 2000000000, 5, 9);  // a horizontal line through the viewport
  PixelSet expected;
  for (int x = 0; x <= 500; ++x) expected.insert({x, 25});
  EXPECT_EQ(lit(), expected);
  clear();
  con.setViewport(0, 20, 500, 469);
  con.drawLine(1e12, -1e12, 3e12, 5e11, 9);  // wholly outside
  con.drawLine(std::nan(""), 5.0, 100.0, 5.0, 9);
  con.drawLine(-HUGE_VAL, 5.0, 100.0, 5.0, 9);
  con.drawCircle(-1000000, 50, 3, 9);
  con.setPixel(501, 0, 9);
  con.drawTurtle("bl9999999 u9999999 r9999999");
  EXPECT_TRUE(lit().empty()) << describe(lit());
}

TEST_F(DrawTest, AFarAwayFloatingEndKeepsTheLinesDirection) {
  // From (100, 100) towards a point 10^15 pixels away at a slope of 1/2.
  con.drawLine(100.0, 100.0, 1e15, 100.0 + 0.5e15, 9);
  PixelSet expected;
  for (int x = 100; x < 640; ++x) {
    const int y = 100 + (x - 100 + 1) / 2;
    if (y < 480) expected.insert({x, y});
  }
  const PixelSet drawn = lit();
  EXPECT_EQ(drawn.size(), expected.size());
  for (const auto& [x, y] : drawn) EXPECT_LE(std::abs(y - (100 + (x - 100) / 2.0)), 0.5) << x << "," << y;
}

TEST_F(DrawTest, FloatingEndsRoundToTheNearestPixelHalvesToEven) {
  con.drawLine(2.5, 3.5, 2.5, 3.5, 1);
  con.drawLine(10.4, 7.6, 10.4, 7.6, 1);
  EXPECT_EQ(lit(), (PixelSet{{2, 4}, {10, 8}}));
}

TEST_F(DrawTest, BoxesAndFilledBoxesTakeTheirCornersInAnyOrder) {
  con.setViewport(100, 100, 300, 200);
  con.drawBox(20, 10, 10, 5, 6);
  PixelSet outline;
  for (int x = 110; x <= 120; ++x) outline.insert({x, 105}), outline.insert({x, 110});
  for (int y = 105; y <= 110; ++y) outline.insert({110, y}), outline.insert({120, y});
  EXPECT_EQ(lit(), outline);

  clear();
  con.setViewport(0, 20, 500, 469);
  con.fillBox(720, 480, 0, 0, 4);  // the plot's clear: limited to the viewport
  EXPECT_EQ(lit().size(), 501u * 450u);
  EXPECT_EQ(screen.pixel(0, 20), 4);
  EXPECT_EQ(screen.pixel(500, 469), 4);
  EXPECT_EQ(screen.pixel(501, 100), 0);
  EXPECT_EQ(screen.pixel(0, 19), 0);
  EXPECT_EQ(screen.pixel(0, 470), 0);
}

TEST_F(DrawTest, CirclesAreRoundOnTheMonitorInEveryMode) {
  // The vertical radius is r * 4/3 * height / width of the mode.
  struct Case {
    int mode;
    int radius;
    int verticalReach;
  };
  for (const Case c : {Case{12, 20, 20}, Case{9, 20, 15}, Case{2, 20, 8}, Case{3, 20, 13}, Case{9, 3, 2},
                       Case{2, 1, 0}}) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " radius " + std::to_string(c.radius));
    ASSERT_TRUE(con.setGraphicsMode(c.mode));
    con.drawCircle(100, 100, c.radius, 15);
    const PixelSet set = litAround(100, 100);
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const auto& [x, y] : set) {
      minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
      // Symmetric about both axes.
      EXPECT_TRUE(set.count({-x, y}) && set.count({x, -y})) << x << "," << y;
      // No gaps: every pixel touches at least two others of the outline.
      int neighbours = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) neighbours += (dx || dy) && set.count({x + dx, y + dy});
      if (c.verticalReach > 0) {
        EXPECT_GE(neighbours, 2) << x << "," << y;
      }
    }
    EXPECT_EQ(maxX, c.radius);
    EXPECT_EQ(minX, -c.radius);
    EXPECT_EQ(maxY, c.verticalReach);
    EXPECT_EQ(minY, -c.verticalReach);
    // Only an ellipse flatter than a pixel row (a short line) covers its centre.
    EXPECT_EQ(set.count({0, 0}), c.verticalReach == 0 ? 1u : 0u);
  }
}

TEST_F(DrawTest, TheSmallPlotCircleAndItsClippedForm) {
  const PixelSet radius3 = fromPicture({
      "..###..",
      ".#...#.",
      "#.....#",
      "#..o..#",
      "#.....#",
      ".#...#.",
      "..###..",
  });
  con.drawCircle(200, 200, 3, 2);
  EXPECT_EQ(litAround(200, 200), radius3) << describe(litAround(200, 200));
  EXPECT_EQ(screen.pixel(203, 200), 2);

  // Across the viewport's edge only the inside part is drawn.
  clear();
  con.setViewport(0, 20, 500, 469);
  con.drawCircle(499, 1, 3, 2);
  PixelSet expected;
  for (const auto& [x, y] : radius3)
    if (499 + x <= 500 && 1 + y >= 0) expected.insert({499 + x, 21 + y});
  EXPECT_EQ(lit(), expected);
}

TEST_F(DrawTest, TurtleMarkersDrawTheirShapes) {
  struct Case {
    const char* pattern;
    std::vector<std::string> picture;  // 'o'/'@': the start point, unlit/lit
  };
  const std::vector<Case> cases = {
      {"r4l8r4u4d8", {"....#....", "....#....", "....#....", "....#....", "####@####", "....#....", "....#....",
                      "....#....", "....#...."}},
      {"bl2d2u4r4d4l4", {"#####", "#...#", "#.o.#", "#...#", "#####"}},
      {"bl4e4f4g4h4", {"....#....", "...#.#...", "..#...#..", ".#.....#.", "#...o...#", ".#.....#.", "..#...#..",
                       "...#.#...", "....#...."}},
      {"e4g8e4f4h8", {"#.......#", ".#.....#.", "..#...#..", "...#.#...", "....@....", "...#.#...", "..#...#..",
                      ".#.....#.", "#.......#"}},
      {"bl4f4e4l8r4u2d4", {"....#....", "....#....", "####@####", ".#..#..#.", "..#.#.#..", "...#.#...",
                           "....#...."}},
      {"bl4d4u8r8d8l8", {"#########", "#.......#", "#.......#", "#.......#", "#...o...#", "#.......#",
                         "#.......#", "#.......#", "#########"}},
      {"u4d4l4r8", {"....#....", "....#....", "....#....", "....#....", "####@####"}},
      {"d4u4l4r8", {"####@####", "....#....", "....#....", "....#....", "....#...."}},
      {"u4d8u4r4", {"#....", "#....", "#....", "#....", "@####", "#....", "#....", "#....", "#...."}},
      {"u4d8u4l4", {"....#", "....#", "....#", "....#", "####@", "....#", "....#", "....#", "....#"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    clear();
    con.setViewport(0, 20, 500, 469);
    // As the plot draws a marker: background pixel at the point, then the pattern in colour.
    con.setPixel(100, 50, 0);
    con.drawTurtle(std::string("c5") + c.pattern);
    EXPECT_EQ(litAround(100, 70), fromPicture(c.picture)) << describe(litAround(100, 70));
    for (const auto& [x, y] : lit()) EXPECT_EQ(screen.pixel(x, y), 5);

    // The compiled form draws the same, in upper case and with blanks too.
    const PixelSet fromString = lit();
    clear();
    con.setViewport(0, 20, 500, 469);
    con.setPixel(100, 50, 0);
    std::string shouted;
    for (const char ch : std::string(c.pattern)) shouted += std::string(1, static_cast<char>(std::toupper(ch))) + " ";
    con.drawTurtle(device::compileTurtle("C5 " + shouted));
    EXPECT_EQ(lit(), fromString);
  }
}

TEST_F(DrawTest, AxisLettersStartRightOfThePen) {
  struct Case {
    const char* letter;
    std::vector<std::string> picture;
  };
  const std::vector<Case> cases = {
      {"c15br4 f4h2e2g4", {"o...#...#", ".....#.#.", "......#..", ".....#.#.", "....#...#"}},
      {"c15br4 f2d2u2e2", {"o...#...#", ".....#.#.", "......#..", "......#..", "......#.."}},
      {"c15br4 r3g3r3", {"o...####", "......#.", ".....#..", "....####"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    clear();
    con.setTextColour(7);
    con.setPixel(300, 200, 0);
    con.drawTurtle(c.letter);
    EXPECT_EQ(litAround(300, 200), fromPicture(c.picture)) << describe(litAround(300, 200));
    EXPECT_EQ(screen.pixel(304, 200), 15);
  }
}

TEST(TurtleStrings, CompileToMovesAndColours) {
  using K = device::TurtleCommand::Kind;
  const auto program = device::compileTurtle("c12 bu u3 x9 Br2 e");
  ASSERT_EQ(program.size(), 5u);
  EXPECT_EQ(program[0].kind, K::Colour);
  EXPECT_EQ(program[0].colour, 12);
  EXPECT_FALSE(program[1].draw);  // "B" applies to the next move only
  EXPECT_EQ(program[1].dy, -1);   // no length given: one pixel
  EXPECT_TRUE(program[2].draw);
  EXPECT_EQ(program[2].dy, -3);
  EXPECT_FALSE(program[3].draw);  // "x9" was skipped
  EXPECT_EQ(program[3].dx, 2);
  EXPECT_EQ(program[4].dx, 1);
  EXPECT_EQ(program[4].dy, -1);
}

TEST_F(DrawTest, ThePenStartsInTheTextColourAndFollowsThePixels) {
  con.setTextColour(11);
  con.setPixel(10, 10, 0);
  con.drawTurtle("r2");
  con.drawTurtle("d1");  // the pen stays where the last string left it
  EXPECT_EQ(lit(), (PixelSet{{10, 10}, {11, 10}, {12, 10}, {12, 11}}));
  EXPECT_EQ(screen.pixel(12, 11), 11);
}

TEST_F(DrawTest, PaletteChangesRecolourWhatIsAlreadyDrawn) {
  con.fillBox(0, 0, 9, 9, 4);
  EXPECT_EQ(device::renderScreen(screen).pixels[0], 0xAA0000u);
  con.setPalette(4, 63);  // red 63
  EXPECT_EQ(device::renderScreen(screen).pixels[0], 0xFF0000u);
  con.setPalette(4, 65536 * 63 + 256 * 21);
  EXPECT_EQ(device::renderScreen(screen).pixels[9 * 640 + 9], 0x0055FFu);
  EXPECT_EQ(device::renderScreen(screen).pixels[10], 0x000000u);
  con.setPalette(0, 65536 * 42);
  EXPECT_EQ(device::renderScreen(screen).pixels[10], 0x0000AAu);
  // Setting the mode again restores the standard colours.
  ASSERT_TRUE(con.setGraphicsMode(12));
  EXPECT_EQ(screen.palette(), device::defaultPalette());

  // Two-colour modes show every non-zero attribute as white.
  ASSERT_TRUE(con.setGraphicsMode(2));
  con.setPixel(3, 3, 4);
  EXPECT_EQ(device::renderScreen(screen).pixels[3 * 640 + 3], 0xFFFFFFu);
}

}  // namespace
