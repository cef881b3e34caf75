// The redraw read back from the screen: group colours, the order of axes, points and box,
// circles, markers, rays, the axis letters and the legend.
#include "plot/plot_drawing.h"

#include <gtest/gtest.h>

#include "tests/plot/plot_fixture.h"
#include "tests/support/screen_reader.h"

namespace plot {
namespace {

using plot_test::PlotScreen;

TEST(GroupColour, ShiftedThroughTheListOfTwelve) {
  struct Case {
    int shift;
    int selector;
    float group;
    int colour;
  };
  const Case cases[] = {
      {11, 6, 1, 2},  {11, 6, 2, 3},  {11, 6, 0, 14},  {11, 6, 12, 14}, {11, 6, 13, 2},
      {11, 6, -1, 13}, {11, 6, 0.5f, 2}, {11, 6, 1.5f, 2}, {11, 6, 2.5f, 4}, {15, 6, 1, 6}, {15, 6, 0, 5},
      {11, 4, 1, 15}, {16, 4, 0, 15}, {16, 6, 1e30f, 10},  // held at the 32-bit maximum
  };
  for (const Case& c : cases) {
    PlotState st;
    st.vgaGraphColour = c.shift;
    st.colourSelector = c.selector;
    EXPECT_EQ(groupColour(st, c.group), c.colour)
        << "group " << c.group << " shift " << c.shift << " selector " << c.selector;
  }
}

// Axes first, then the points over them, then the box over the points.
TEST(DrawPlot, DrawingOrderAxesPointsBox) {
  PlotScreen s;
  s.st().pointsAsCircles = 0;
  s.st().pointsAsDots = 1;
  s.addPoint(90, 0, 0, 1);                 // on the X axis and on the box's right edge
  const ScreenPoint p = s.at(90, 0, 0);
  ASSERT_EQ(p, (ScreenPoint{339, 221}));

  s.st().pointCount = 0;
  drawPlot(*s.p);
  EXPECT_EQ(s.pixel(p), 1) << "the axis alone";

  s.st().pointCount = 1;
  drawPlot(*s.p);
  EXPECT_EQ(s.pixel(p), 2) << "the point over the axis (group 1 under shift 11)";

  s.st().showBox = 1;
  drawPlot(*s.p);
  EXPECT_EQ(s.pixel(p), 1) << "the box over the point";
  EXPECT_EQ(s.pixel(s.at(-90, -90, 90)), 1) << "a corner of the box";

  // Every redraw starts from a cleared viewport.
  s.st().showBox = 0;
  s.st().showAxes = 0;
  s.st().view.pitch += 0.5f;
  drawPlot(*s.p);
  EXPECT_EQ(s.pixel(p), 0);
}

TEST(DrawPlot, PointStylesAndGroupZero) {
  PlotScreen s;
  s.st().showAxes = 0;
  s.addPoint(-50, 0, -50, 1);
  s.addPoint(50, 0, 50, 0);
  const ScreenPoint a = s.at(-50, 0, -50), b = s.at(50, 0, 50);

  drawPlot(*s.p);   // circles of radius 3
  EXPECT_EQ(s.pixel(a, 3, 0), 2);
  EXPECT_EQ(s.pixel(a, -3, 0), 2);
  EXPECT_EQ(s.pixel(a, 0, 3), 2);
  EXPECT_EQ(s.pixel(a), 0) << "a circle, not a disc";
  EXPECT_EQ(s.pixel(b, 3, 0), 14) << "group 0 under shift 11";

  s.st().pointsAsCircles = 0;
  s.st().pointsAsPatterns = 1;
  drawPlot(*s.p);   // group 1: the plus sign; group 0: no pattern
  for (auto [dx, dy] : {std::pair{4, 0}, {-4, 0}, {0, -4}, {0, 4}, {2, 0}}) {
    EXPECT_EQ(s.pixel(a, dx, dy), 2) << "plus sign at " << dx << ", " << dy;
  }
  EXPECT_EQ(s.pixel(a, 3, 3), 0);
  for (int dy = -4; dy <= 4; ++dy)
    for (int dx = -4; dx <= 4; ++dx) EXPECT_EQ(s.pixel(b, dx, dy), 0) << "group 0 at " << dx << ", " << dy;

  // Circles win over dots when both are on.
  s.st().pointsAsPatterns = 0;
  s.st().pointsAsDots = 1;
  s.st().pointsAsCircles = 1;
  drawPlot(*s.p);
  EXPECT_EQ(s.pixel(a), 0);
  EXPECT_EQ(s.pixel(a, 3, 0), 2);
}

// A group value of 2^31 or more (or far below 0) once went through an int cast in the colour
// cache: drawn in the colour groupColour gives it, like any other value.
TEST(DrawPlot, GroupValuesBeyondAnyIntHaveTheirColour) {
  PlotScreen s;
  s.st().showAxes = 0;
  const float groups[] = {3e9f, -3e9f, 2147483648.0f, 1e38f};
  float x = -60;
  for (float g : groups) {
    s.addPoint(x, 0, 0, g);
    x += 40;
  }
  drawPlot(*s.p);
  x = -60;
  for (float g : groups) {
    EXPECT_EQ(s.pixel(s.at(x, 0, 0), 3, 0), groupColour(s.st(), g)) << "group " << g;
    x += 40;
  }
}

TEST(DrawPlot, RaysStartAtTheOriginAndDropToTheBoxFloor) {
  PlotScreen s;
  s.st().showAxes = 0;                   // rays still start at the projected origin
  s.st().showRaysFromOrigin = 1;
  s.st().pointsAsCircles = 0;
  s.st().pointsAsDots = 1;
  s.addPoint(-50, 0, 0, 1);              // level with the origin: a horizontal ray
  const ScreenPoint origin = s.at(0, 0, 0), a = s.at(-50, 0, 0);
  ASSERT_EQ(a.y, origin.y);
  drawPlot(*s.p);
  EXPECT_EQ(s.pixel(origin), 7);
  EXPECT_EQ(s.pixel((origin.x + a.x) / 2, a.y), 7);
  EXPECT_EQ(s.pixel(a), 7) << "the ray is drawn after its point";
  EXPECT_EQ(s.pixel(a.x - 1, a.y), 0);

  s.st().showRaysFromOrigin = 0;
  s.st().showRaysWithinBox = 1;
  plot::PlotPoint moved = s.st().points.at(1);
  moved.z = -50;
  s.st().points.set(1, moved);
  const ScreenPoint b = s.at(-50, 0, -50), floor = s.at(-50, 0, -90);
  ASSERT_EQ(floor.x, b.x);
  ASSERT_GT(floor.y, b.y + 10);
  drawPlot(*s.p);
  EXPECT_EQ(s.pixel(floor), 7);
  EXPECT_EQ(s.pixel(b.x, (b.y + floor.y) / 2), 7);
  EXPECT_EQ(s.pixel(origin), 0);
}

TEST(DrawPlot, AxisLettersOnlyWhileTheViewStandsStill) {
  PlotScreen s;
  const ScreenPoint end = s.at(180, 0, 0);
  // "c15br4 f4..." from the end + (3, 3): a stroke down-right from end + (7, 3).
  drawPlot(*s.p);
  EXPECT_EQ(s.pixel(end, 9, 5), 15);
  s.st().autoRotation.yawUp = 1;
  drawPlot(*s.p);
  EXPECT_EQ(s.pixel(end, 9, 5), 0);
  EXPECT_EQ(s.pixel(end), 1) << "the axis itself stays";
}

TEST(DrawPlot, LegendRowAndMarkers) {
  PlotScreen s;
  s.setGroups(10);
  drawPlot(*s.p);
  const device::Screen& screen = s.screen();
  EXPECT_EQ(testsupport::rowSpan(screen, 30, 73, 74), "G8");
  EXPECT_EQ(testsupport::rowSpan(screen, 30, 3, 4), "G1");
  EXPECT_EQ(testsupport::rowSpan(screen, 29, 3, 4), "G9") << "groups 9 and 10 wrap to the row above";
  EXPECT_EQ(testsupport::rowSpan(screen, 29, 13, 15), "G10");
  // Markers: circles at (80 (k - 1) + 5, usable height - 24) in the group's colour; group 8's
  // lies beyond the viewport and is not drawn.
  EXPECT_EQ(s.pixel(5 + 3, 446), 2);
  EXPECT_EQ(s.pixel(485 + 3, 446), groupColour(s.st(), 7));
  EXPECT_EQ(screen.pixel(565 + 3, 466), 0);
  EXPECT_EQ(s.pixel(5 + 3, 446 - 16), groupColour(s.st(), 9));

  // With patterns the legend shows each group's marker: group 3's diamond from (161, 446).
  s.st().pointsAsCircles = 0;
  s.st().pointsAsPatterns = 1;
  drawPlot(*s.p);
  EXPECT_EQ(s.pixel(165 - 2, 446 - 2), groupColour(s.st(), 3));
  EXPECT_EQ(s.pixel(165 + 2, 446 + 2), groupColour(s.st(), 3));
  EXPECT_EQ(s.pixel(165, 446), 0);
  s.st().pointsAsPatterns = 0;
  s.st().pointsAsCircles = 1;

  // A long last label is cut at the screen's edge; nothing scrolls.
  s.st().groupLabels[8] = "VERSICOLOR12";
  drawPlot(*s.p);
  EXPECT_EQ(testsupport::rowSpan(screen, 30, 73, 80), "VERSICOL");
  EXPECT_EQ(testsupport::rowSpan(screen, 30, 3, 4), "G1");
  EXPECT_EQ(s.pixel(5 + 3, 446), 2);

  PlotScreen one;
  drawPlot(*one.p);
  EXPECT_EQ(testsupport::rowText(one.screen(), 30), std::string(80, ' ')) << "no legend for one group";
}

TEST(DrawPlot, LegendLabelsStayApart) {
  PlotScreen s;
  s.setGroups(3);
  s.st().databaseName = "IRIS.DBF";
  s.st().groupLabels = {"", "SETOSA", "VERSICOLOR", "VIRGINICA AND A LONG TAIL OF WORDS AFTER IT"};
  drawPlot(*s.p);
  const device::Screen& screen = s.screen();
  // A label followed by another group keeps 7 characters, one blank before the next slot; the
  // last one runs on up to one blank before column 64, where row 30 shows the table's name.
  EXPECT_EQ(testsupport::rowText(screen, 30),
            "  SETOSA    VERSICO   VIRGINICA AND A LONG TAIL OF WORDS AFTER  " + std::string(16, ' '));
  // The blank column before group 3's slot (pixels 152-159 of text row 30, screen lines
  // 464-479) holds no glyph pixel, and group 3's circle (x 162-168) stays whole beside it.
  for (int y = 464 - 20; y <= 479 - 20; ++y) {
    for (int x = 152; x <= 159; ++x) EXPECT_EQ(s.pixel(x, y), 0) << "(" << x << ", " << y << ")";
  }
  EXPECT_EQ(s.pixel(165 - 3, 446), groupColour(s.st(), 3));
  EXPECT_EQ(s.pixel(165 + 3, 446), groupColour(s.st(), 3));

  // Six groups and more: row 30 has no table name, and the last label runs to the edge.
  PlotScreen six;
  six.setGroups(6);
  six.st().groupLabels[6] = "A LABEL OF THIRTY-FIVE CHARACTERS..";
  drawPlot(*six.p);
  EXPECT_EQ(testsupport::rowSpan(six.screen(), 30, 43, 80), "G5        A LABEL OF THIRTY-FIVE CHARA");
}

TEST(DrawPlot, LegendPlacesPerMode) {
  struct Case {
    int mode;
    int group;
    LegendPlace place;
  };
  const Case cases[] = {
      {12, 1, {30, 3, 5, 446}},  {12, 8, {30, 73, 565, 446}}, {12, 9, {29, 3, 5, 430}},
      {9, 2, {25, 13, 85, 316}}, {2, 3, {25, 23, 165, 176}},  {2, 10, {24, 13, 85, 168}},
  };
  for (const Case& c : cases) {
    const int cell = device::modeInfo(c.mode)->cellHeight;
    const LegendPlace got = legendPlace(c.mode, cell, c.group);
    EXPECT_EQ(got.row, c.place.row) << "mode " << c.mode << " group " << c.group;
    EXPECT_EQ(got.column, c.place.column) << "mode " << c.mode << " group " << c.group;
    EXPECT_EQ(got.markerX, c.place.markerX) << "mode " << c.mode << " group " << c.group;
    EXPECT_EQ(got.markerY, c.place.markerY) << "mode " << c.mode << " group " << c.group;
  }
}

}  // namespace
}  // namespace plot
