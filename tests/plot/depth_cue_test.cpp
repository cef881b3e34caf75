// Depth cueing: the colours of the two halves, two overlapping points of one colour in both
// orders, the order alone in black and white and in two colours, the redraw against the points
// drawn one by one far to near on any number of threads (in clouds of any depths, and of one
// or two depths, many points of a layer in a row), the point a click takes, and "Z".
#include "plot/depth_cue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "device/program_exit.h"
#include "plot/button_bars.h"
#include "plot/explore.h"
#include "plot/plot_drawing.h"
#include "tests/plot/plot_fixture.h"
#include "tests/support/screen_reader.h"

namespace plot {
namespace {

using plot_test::PlotScreen;

TEST(DepthCue, ThePairsOfThePaletteGiveTheColoursOfTheHalves) {
  device::Palette palette = device::defaultPalette();
  struct Case {
    int colour;
    bool coloured;
    CueColours expected;
  };
  const Case cases[] = {
      {3, true, {11, 3}},    {11, true, {11, 3}},   {7, true, {15, 7}},   {14, true, {14, 6}},
      {3, false, {3, 3}},    {15, false, {15, 15}},  // black and white, two colours
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "colour " << c.colour << (c.coloured ? "" : ", uncoloured"));
    const CueColours got = cueColours(c.colour, palette, c.coloured);
    EXPECT_EQ(got.nearColour, c.expected.nearColour);
    EXPECT_EQ(got.farColour, c.expected.farColour);
  }
  // VGA shows the axes and graph colours in attributes 1 and 2: their pairs are no pairs.
  palette[2] = 0x003F00;
  palette[1] = 0x1F1F1F;
  for (const int colour : {2, 10, 1, 9}) {
    const CueColours got = cueColours(colour, palette, true);
    EXPECT_EQ(got.nearColour, colour) << colour;
    EXPECT_EQ(got.farColour, colour) << colour;
  }
}

// At the home view the second model coordinate runs along the viewing direction: a point at
// y = -50 lies in front of one at y = 50, and both are drawn at the same pixel.
struct DepthScreen {
  explicit DepthScreen(int mode = 12, std::string_view script = "") : s(mode, script) {
    s.st().showAxes = 0;
    s.st().explore.depthCue = true;
  }
  PlotScreen s;
};

TEST(DepthCue, TwoOverlappingPointsOfOneColourInBothOrders) {
  for (const bool nearFirst : {true, false}) {
    for (const int style : {0, 1}) {   // dots, circles
      SCOPED_TRACE(testing::Message() << (nearFirst ? "near point first" : "far point first")
                                      << (style == 0 ? ", dots" : ", circles"));
      DepthScreen d;
      PlotState& st = d.s.st();
      st.pointsAsDots = style == 0 ? 1 : 0;
      st.pointsAsCircles = style == 1 ? 1 : 0;
      // Group 2 is colour 3 at the default shift: its pair is 3 (dim cyan) and 11 (bright).
      if (nearFirst) d.s.addPoint(0, -50, 0, 2);
      d.s.addPoint(0, 50, 0, 2);
      if (!nearFirst) d.s.addPoint(0, -50, 0, 2);
      d.s.addPoint(60, 70, 0, 2);    // the farthest, alone
      d.s.addPoint(-60, -70, 0, 2);  // the nearest, alone
      drawPlot(*d.s.p);
      const int dx = style == 0 ? 0 : 3;
      const ScreenPoint both = d.s.at(0, -50, 0), far = d.s.at(60, 70, 0), nearest = d.s.at(-60, -70, 0);
      ASSERT_EQ(d.s.at(0, 50, 0), both);
      EXPECT_EQ(d.s.pixel(both, dx), 11) << "the nearer of the two covers the farther";
      EXPECT_EQ(d.s.pixel(far, dx), 3) << "the farther half is dim";
      EXPECT_EQ(d.s.pixel(nearest, dx), 11);

      // Without depth cueing the later point covers the earlier, both in the group's colour.
      st.explore.depthCue = false;
      drawPlot(*d.s.p);
      EXPECT_EQ(d.s.pixel(both, dx), 3);
      EXPECT_EQ(d.s.pixel(far, dx), 3);
      EXPECT_EQ(d.s.pixel(nearest, dx), 3);
    }
  }
}

TEST(DepthCue, InBlackAndWhiteAndInTwoColoursTheOrderAlone) {
  struct Case {
    const char* what;
    int mode;
    int colourSelector;
  };
  const Case cases[] = {{"black and white", 12, 4}, {"CGA", 2, 6}, {"Hercules", 3, 6}};
  for (const Case& c : cases) {
    for (const bool nearFirst : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.what << (nearFirst ? ", near point first" : ", far point first"));
      // A dot of group 1 in front of one of group 3 (or only one of them), and the farthest
      // point alone, in the farther half; with depth cueing or without.
      auto drawn = [&](bool withNear, bool withFar, bool cue) {
        DepthScreen d(c.mode);
        d.s.st().explore.depthCue = cue;
        d.s.st().colourSelector = c.colourSelector;
        d.s.st().pointsAsDots = 1;
        d.s.st().pointsAsCircles = 0;
        if (nearFirst && withNear) d.s.addPoint(0, -50, 0, 1);
        if (withFar) d.s.addPoint(0, 50, 0, 3);
        if (!nearFirst && withNear) d.s.addPoint(0, -50, 0, 1);
        d.s.addPoint(80, 90, 0, 3);
        drawPlot(*d.s.p);
        return std::pair{d.s.pixel(d.s.at(0, -50, 0)), d.s.pixel(d.s.at(80, 90, 0))};
      };
      EXPECT_EQ(drawn(true, true, true).first, drawn(true, false, false).first) << "the nearer point covers the farther";
      EXPECT_EQ(drawn(false, true, true).first, drawn(false, true, false).first) << "no colour changes";
      EXPECT_EQ(drawn(true, true, true).second, drawn(true, true, false).second) << "the farther half is not dimmed";
    }
  }
}

// The clouds the redraw is checked on: points anywhere in a view of random angles, and, at the
// home view (where y alone sets the depth), points all in one layer or in two, so that many
// points of a layer go in a row and the lines of a layer fill across the shares' edges. The
// counts are no multiple of four or of the shares.
struct Cloud {
  const char* name;
  int count;
  int layers;   // 0: anywhere; 1 or 2: the points' y from that many values, at the home view
};
constexpr Cloud kCloud{"a cloud", 2000, 0};

// The redraw with depth cueing against its plain reading: the points sorted far to near by
// their buckets (a comparison sort that keeps the order of equal ones), each drawn in turn in
// the colour of its half.
std::vector<std::uint8_t> cuedPicture(unsigned seed, int threads, bool batch, int style, bool manyValues = false,
                                      const Cloud& cloud = kCloud) {
  PlotScreen s(12);
  s.dev->setThreads(threads, 1);
  PlotState& st = s.st();
  st.showAxes = 0;
  st.explore.depthCue = true;
  st.pointsAsCircles = style == 0 ? 1 : 0;
  st.pointsAsDots = style == 1 ? 1 : 0;
  st.pointsAsPatterns = style == 2 ? 1 : 0;
  st.showRaysWithinBox = style == 2 ? 1 : 0;
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> angle(-7.0f, 7.0f), coordinate(-90.0f, 90.0f);
  if (cloud.layers == 0) {
    st.view.pitch = angle(random);
    st.view.roll = angle(random);
    st.view.yaw = angle(random);
  }
  for (int i = 0; i < cloud.count; ++i) {
    // More group values than the store's index holds, or the labels' numbers.
    const float group = manyValues ? static_cast<float>(random() % 4000) / 8.0f : static_cast<float>(random() % 10 + 1);
    if (i % 5 == 4) {   // on the one before, in another colour: the same depth, drawn later
      const PlotPoint before = st.points.at(st.points.size());
      s.addPoint(before.x, before.y, before.z, group);
      continue;
    }
    const float x = coordinate(random);
    const float y = cloud.layers == 0 ? coordinate(random) : (random() % cloud.layers == 0 ? -40.0f : 40.0f);
    s.addPoint(x, y, coordinate(random), group);
  }
  if (batch) {
    drawPlot(*s.p);
    return testsupport::screenPixels(s.screen());
  }
  device::Console& con = s.p->console();
  con.fillBox(0, 0, 720, 480, 0);
  const Projection proj = makeProjection(st.view);
  const DepthScale scale = makeDepthScale(st.view);
  std::vector<std::size_t> order(st.points.size());
  std::iota(order.begin(), order.end(), std::size_t{1});
  auto bucketOf = [&](std::size_t i) {
    const PlotPoint pt = st.points.at(i);
    return depthBucket(scale, pt.x, pt.y, static_cast<float>(pt.z));
  };
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return bucketOf(a) < bucketOf(b); });
  for (std::size_t at = 0; at < order.size(); ++at) {
    const PlotPoint pt = st.points.at(order[at]);
    const ScreenPoint p = toScreen(proj, pt.x, pt.y, static_cast<float>(pt.z));
    const CueColours c = cueColours(groupColour(st, pt.group), s.screen().palette(), true);
    const int colour = at >= order.size() / 2 ? c.nearColour : c.farColour;
    if (style == 0) con.drawCircle(p.x, p.y, kCircleRadius, colour);
    if (style == 1) con.setPixel(p.x, p.y, colour);
    if (style == 2) {
      con.setPixel(p.x, p.y, 0);
      con.drawTurtle("c" + std::to_string(colour) + std::string(kMarkerPatterns[static_cast<std::size_t>(markerPattern(pt.group))]));
      const ScreenPoint q = toScreen(proj, pt.x, pt.y, static_cast<float>(-kModelSize / 2));
      con.drawLine(p.x, p.y, q.x, q.y, kRayColour);
    }
  }
  return testsupport::screenPixels(s.screen());
}

TEST(DepthCue, TheRedrawIsThePointsDrawnFarToNearOnAnyNumberOfThreads) {
  for (int style = 0; style < 3; ++style) {
    for (const bool manyValues : {false, true}) {
      const unsigned seed = 40u + static_cast<unsigned>(style);
      const std::vector<std::uint8_t> expected = cuedPicture(seed, 1, false, style, manyValues);
      for (const int threads : {1, 3, 7}) {
        const std::vector<std::uint8_t> got = cuedPicture(seed, threads, true, style, manyValues);
        ASSERT_TRUE(got == expected) << "style " << style << ", " << threads << " threads"
                                     << (manyValues ? ", more group values than the index holds" : "") << ": "
                                     << testsupport::firstPixelDifference(expected, got, 640);
      }
    }
  }
}

TEST(DepthCue, ManyPointsOfALayerInARowDrawAsOneByOne) {
  const Cloud clouds[] = {
      {"one layer", 4099, 1},
      {"two layers", 6001, 2},
      {"a cloud of points not a multiple of four", 20003, 0},
  };
  for (const Cloud& cloud : clouds) {
    for (const int style : {0, 2}) {
      const std::vector<std::uint8_t> expected = cuedPicture(7, 1, false, style, false, cloud);
      for (const int threads : {1, 3, 7}) {
        const std::vector<std::uint8_t> got = cuedPicture(7, threads, true, style, false, cloud);
        ASSERT_TRUE(got == expected) << cloud.name << ", style " << style << ", " << threads << " threads: "
                                     << testsupport::firstPixelDifference(expected, got, 640);
      }
    }
  }
}

TEST(DepthCue, AClickTakesTheNearerOfTwoPoints) {
  for (const bool nearFirst : {true, false}) {
    DepthScreen d;
    d.s.addPoint(0, nearFirst ? -50.0f : 50.0f, 0);
    d.s.addPoint(0, nearFirst ? 50.0f : -50.0f, 0);
    const ScreenPoint at = d.s.at(0, 50, 0);
    drawPlot(*d.s.p);
    EXPECT_EQ(pickPoint(*d.s.p, at.x, at.y), nearFirst ? 1 : 2);
    d.s.st().explore.depthCue = false;
    drawPlot(*d.s.p);
    EXPECT_EQ(pickPoint(*d.s.p, at.x, at.y), 2) << "the later one is on top";
  }
}

TEST(DepthCue, ZSwitchesItInEitherBarAndOffGivesThePictureBack) {
  PlotScreen s(12, "Z Z G Z");
  s.addPoint(0, -50, 0, 2);
  s.addPoint(0, 50, 0, 2);
  s.addPoint(60, 70, 0, 2);
  PlotState& st = s.st();
  EXPECT_FALSE(st.explore.depthCue) << "off at start";
  buildMainBar(*s.p);
  drawBarAndReadouts(*s.p);
  drawPlot(*s.p);
  const std::vector<std::uint8_t> first = testsupport::screenPixels(s.screen());
  handlePlotCommand(*s.p);
  EXPECT_TRUE(st.explore.depthCue);
  EXPECT_EQ(st.redrawNeeded, 1);
  drawPlot(*s.p);
  EXPECT_NE(testsupport::screenPixels(s.screen()), first);
  handlePlotCommand(*s.p);
  EXPECT_FALSE(st.explore.depthCue);
  drawPlot(*s.p);
  EXPECT_EQ(testsupport::screenPixels(s.screen()), first);
  handlePlotCommand(*s.p);   // the colour bar
  handlePlotCommand(*s.p);
  EXPECT_TRUE(st.explore.depthCue);
  EXPECT_EQ(st.barMode, 2) << "Z leaves the colour bar as it is";
}

}  // namespace
}  // namespace plot
