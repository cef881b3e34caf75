// The points of a redraw against the same points drawn one by one with the console's single
// operations (circle, pixel, marker string, line), the way a plain reading of the drawing
// rules draws them: the same screen for random views, in every mode, for every point style,
// with rays, with overlapping points of different colours, with group values of every kind
// (a store with too many to index too), on 1, 2, 3 and 7 threads; and the positions the
// redraw leaves behind.
#include "plot/point_drawing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "plot/plot_drawing.h"
#include "tests/plot/plot_fixture.h"
#include "tests/support/screen_reader.h"

namespace plot {
namespace {

using plot_test::PlotScreen;

// The points drawn one by one, as drawPlot's point step is written.
void drawOneByOne(PlotContext& p) {
  PlotState& st = p.st;
  device::Console& con = p.console();
  const Projection proj = makeProjection(st.view);
  const ScreenPoint origin = toScreen(proj, 0, 0, 0);
  for (std::int32_t i = 1; i <= st.pointCount; ++i) {
    const PlotPoint pt = st.points.at(static_cast<std::size_t>(i));
    const ScreenPoint s = toScreen(proj, pt.x, pt.y, static_cast<float>(pt.z));
    const int colour = groupColour(st, pt.group);
    if (st.pointsAsCircles == 1) {
      con.drawCircle(s.x, s.y, kCircleRadius, colour);
    } else if (st.pointsAsDots == 1) {
      con.setPixel(s.x, s.y, colour);
    } else if (st.pointsAsPatterns == 1) {
      con.setPixel(s.x, s.y, 0);
      const int pattern = markerPattern(pt.group);
      if (pattern != 0) con.drawTurtle("c" + std::to_string(colour & 15) + std::string(kMarkerPatterns[pattern]));
    } else {
      con.setPixel(s.x, s.y, colour);
    }
    if (st.showRaysFromOrigin == 1) con.drawLine(origin.x, origin.y, s.x, s.y, kRayColour);
    if (st.showRaysWithinBox == 1) {
      const ScreenPoint q = toScreen(proj, pt.x, pt.y, static_cast<float>(-kModelSize / 2));
      con.drawLine(s.x, s.y, q.x, q.y, kRayColour);
    }
  }
}

struct Style {
  const char* name;
  int circles, dots, patterns, raysFromOrigin, raysWithinBox;
};

// Group values a swap file may hold: the labels' numbers, 0 for none, and damaged ones.
float groupValue(std::mt19937& random, bool manyValues) {
  if (manyValues) return static_cast<float>(random() % 4000) / 8.0f - 20.0f;
  static const float values[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0.5f, 2.5f, -1, 11, 1e30f, 3e9f, -0.0f};
  return values[random() % (sizeof values / sizeof values[0])];
}

// A picture: the points of `seed` at a random view, drawn by drawPlot (axes, legend and box
// left out) or one by one; then a probe from wherever the pen was left.
std::vector<std::uint8_t> picture(int mode, const Style& style, unsigned seed, bool manyValues, int threads,
                                  bool batch, std::vector<ScreenPoint>* drawn = nullptr) {
  PlotScreen s(mode);
  s.dev->setThreads(threads, 1);
  PlotState& st = s.st();
  st.showAxes = 0;
  st.showBox = 0;
  st.pointsAsCircles = style.circles;
  st.pointsAsDots = style.dots;
  st.pointsAsPatterns = style.patterns;
  st.showRaysFromOrigin = style.raysFromOrigin;
  st.showRaysWithinBox = style.raysWithinBox;
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> angle(-7.0f, 7.0f), coordinate(-160.0f, 160.0f);
  st.view.pitch = angle(random);
  st.view.roll = angle(random);
  st.view.yaw = angle(random);
  st.vgaGraphColour = static_cast<int>(random() % 17);
  st.colourSelector = random() % 5 == 0 ? 4 : 6;
  const int count = style.raysFromOrigin != 0 || style.raysWithinBox != 0 ? 300 : 1500;
  for (int i = 0; i < count; ++i) {
    float x = coordinate(random), y = coordinate(random);
    double z = coordinate(random) + 1e-9 * i;
    if (i % 7 == 6) {   // on the one before: another colour over it
      const PlotPoint before = st.points.at(st.points.size());
      x = before.x, y = before.y, z = before.z;
    }
    if (i % 97 == 0) x *= 1e6f;   // far off the screen: held to the 16-bit range
    s.addPoint(x, y, z, groupValue(random, manyValues));
  }
  EXPECT_EQ(st.points.groupsIndexed(), !manyValues);
  if (batch) {
    drawPlot(*s.p);
  } else {
    s.p->console().fillBox(0, 0, 720, 480, 0);
    drawOneByOne(*s.p);
  }
  if (drawn != nullptr) {
    for (std::size_t k = 0; k < st.drawn.count; ++k) drawn->push_back({st.drawn.x[k], st.drawn.y[k]});
  }
  s.p->console().drawTurtle("r7 d7");
  return testsupport::screenPixels(s.screen());
}

TEST(DrawPoints, TheRedrawIsThePointsDrawnOneByOne) {
  const Style styles[] = {
      {"circles", 1, 0, 0, 0, 0},          {"dots", 0, 1, 0, 0, 0},
      {"patterns", 0, 0, 1, 0, 0},         {"no style", 0, 0, 0, 0, 0},
      {"dots and circles", 1, 1, 0, 0, 0}, {"dots and patterns", 0, 1, 1, 0, 0},
      {"circles, rays from the origin", 1, 0, 0, 1, 0},
      {"patterns, rays within the box", 0, 0, 1, 0, 1},
      {"dots, both rays", 0, 1, 0, 1, 1},
  };
  unsigned seed = 1;
  for (const int mode : {2, 3, 9, 12}) {
    for (const Style& style : styles) {
      for (const bool manyValues : {false, true}) {
        ++seed;
        const std::vector<std::uint8_t> expected = picture(mode, style, seed, manyValues, 1, false);
        const int width = device::modeInfo(mode)->widthPixels;
        for (const int threads : {1, 2, 3, 7}) {
          const std::vector<std::uint8_t> got = picture(mode, style, seed, manyValues, threads, true);
          ASSERT_TRUE(got == expected) << style.name << ", mode " << mode << ", " << threads << " threads"
                                       << (manyValues ? ", more group values than the index holds" : "") << ": "
                                       << testsupport::firstPixelDifference(expected, got, width);
        }
      }
    }
  }
}

// What the redraw leaves in st.drawn: each point where toScreen puts it.
TEST(DrawPoints, LeavesEachPointsPosition) {
  PlotScreen s(12);
  s.addPoint(90, 0, 0);
  s.addPoint(0, 0, 90);
  s.addPoint(-1e9f, 0, -1e9);
  s.addPoint(0, 0, 0);
  s.st().pointCount = 3;   // the fourth is not drawn
  drawPlot(*s.p);
  const DrawnPoints& d = s.st().drawn;
  ASSERT_EQ(d.count, 3u);
  EXPECT_EQ((ScreenPoint{d.x[0], d.y[0]}), (ScreenPoint{339, 221}));
  EXPECT_EQ((ScreenPoint{d.x[1], d.y[1]}), (ScreenPoint{249, 133}));
  EXPECT_EQ((ScreenPoint{d.x[2], d.y[2]}), (ScreenPoint{-32768, 32767})) << "held to the 16-bit range";
}

}  // namespace
}  // namespace plot
