// A batch of marks against the same points drawn one by one with setPixel, drawCircle,
// drawTurtle and drawLine: the same screen and the same pen afterwards, in every graphics
// mode, for every shape, with and without rays, clipped at the viewport and at the screen's
// edge, with points overlapping in different colours and on every row (marks of one slice
// over marks of another, and over what was on the screen), on 1, 2, 3 and 7 threads, the
// positions given as arrays or as pairs, the looks changing partway or not.
#include "device/mark_batch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "device/console.h"
#include "device/device.h"
#include "device/screen.h"
#include "tests/support/screen_reader.h"

namespace device {
namespace {

struct Points {
  std::vector<std::int16_t> x, y, endX, endY;
  std::vector<std::uint8_t> look;
};

// Random points over the viewport and a little beyond it, then a column of points on every
// row, all in looks taken in turn.
Points makePoints(unsigned seed, int width, int height, std::size_t looks) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> px(-20, width + 20), py(-20, height + 20);
  Points p;
  auto add = [&](int x, int y) {
    p.x.push_back(static_cast<std::int16_t>(x));
    p.y.push_back(static_cast<std::int16_t>(y));
    p.endX.push_back(static_cast<std::int16_t>(px(random)));
    p.endY.push_back(static_cast<std::int16_t>(py(random)));
    p.look.push_back(static_cast<std::uint8_t>(random() % looks));
  };
  for (int i = 0; i < 400; ++i) add(px(random), py(random));
  for (int row = -4; row < height + 4; ++row) add(width / 2 + row % 5, row);   // marks overlapping each other
  add(-32768, 32767);   // the far corners a projection is held to
  add(32767, -32768);
  return p;
}

struct Case {
  const char* name;
  std::vector<MarkShape> shapes;
  std::vector<MarkLook> looks;
  bool rayFromOrigin = false;
  bool rayToEnd = false;
  std::vector<MarkLook> laterLooks = {};   // when not empty, those of the second half of the points
};

// The looks of point i of `count`.
const std::vector<MarkLook>& looksOf(const Case& c, std::size_t i, std::size_t count) {
  return !c.laterLooks.empty() && i >= count / 2 ? c.laterLooks : c.looks;
}

// What the batch stands for: each point by the console's single operations, in order.
void drawOneByOne(Console& con, const Case& c, const Points& p) {
  for (std::size_t i = 0; i < p.x.size(); ++i) {
    const MarkLook& look = looksOf(c, i, p.x.size())[p.look[i]];
    const MarkShape& shape = c.shapes[look.shape];
    switch (shape.kind) {
      case MarkShape::Kind::Pixel: con.setPixel(p.x[i], p.y[i], look.colour); break;
      case MarkShape::Kind::Circle: con.drawCircle(p.x[i], p.y[i], shape.radius, look.colour); break;
      case MarkShape::Kind::Marker: {
        con.setPixel(p.x[i], p.y[i], 0);
        if (shape.marker != nullptr) {
          TurtleProgram program = compileTurtle("c" + std::to_string(look.colour & 15));
          program.insert(program.end(), shape.marker->begin(), shape.marker->end());
          con.drawTurtle(program);
        }
        break;
      }
    }
    if (c.rayFromOrigin) con.drawLine(17, 40, p.x[i], p.y[i], 7);
    if (c.rayToEnd) con.drawLine(p.x[i], p.y[i], p.endX[i], p.endY[i], 7);
  }
}

void drawAsBatch(Console& con, const Case& c, const Points& p, bool asPairs) {
  MarkBatch batch;
  batch.count = p.x.size();
  std::vector<MarkPosition> pairs;
  if (asPairs) {
    for (std::size_t i = 0; i < p.x.size(); ++i) pairs.push_back({p.x[i], p.y[i]});
    batch.positions = pairs.data();
  } else {
    batch.x = p.x.data();
    batch.y = p.y.data();
  }
  batch.look = p.look.data();
  batch.looks = c.looks;
  if (!c.laterLooks.empty()) {
    batch.laterLooksFrom = p.x.size() / 2;
    batch.laterLooks = c.laterLooks;
  }
  batch.shapes = c.shapes;
  batch.rayFromOrigin = c.rayFromOrigin;
  batch.originX = 17;
  batch.originY = 40;
  if (c.rayToEnd) {
    batch.rayEndX = p.endX.data();
    batch.rayEndY = p.endY.data();
  }
  batch.rayColour = 7;
  con.drawMarks(batch);
}

// The screen after `draw`, then a probe drawn from wherever the pen was left, in its colour.
std::vector<std::uint8_t> picture(int mode, int threads, const Case& c, const Points& p, bool batch,
                                  bool smallViewport, bool asPairs = false) {
  auto dev = Device::headless("");
  dev->setThreads(threads, 1);
  Console& con = dev->console();
  EXPECT_TRUE(con.setGraphicsMode(mode));
  if (smallViewport) {
    con.setViewport(dev->screen().width() - 90, 60, dev->screen().width() + 40, 140);   // beyond the right edge
  } else {
    con.setViewport(0, 20, 500, dev->screen().height() - 11);
  }
  con.fillBox(0, 0, 720, 480, 0);
  con.fillBox(30, 30, 90, 60, 6);   // what the marks are drawn over, where they leave it
  con.drawLine(0, 0, 500, 400, 9);
  if (batch) {
    drawAsBatch(con, c, p, asPairs);
  } else {
    drawOneByOne(con, c, p);
  }
  con.resetViewport();
  con.drawTurtle("bl1 r9 d9");
  return testsupport::screenPixels(dev->screen());
}

TEST(MarkBatch, DrawsWhatThePointsDrawnOneByOneDraw) {
  const TurtleProgram plus = compileTurtle("r4l8r4u4d8");
  const TurtleProgram square = compileTurtle("bl2d2u4r4d4l4");
  const TurtleProgram recoloured = compileTurtle("r3 c12 d3 l6");   // a colour of its own halfway
  const std::vector<MarkLook> colours = {{2, 0}, {3, 0}, {14, 0}, {9, 0}, {18, 0}};
  const std::vector<Case> cases = {
      {"pixels", {{MarkShape::Kind::Pixel, 0, nullptr}}, colours},
      {"circles", {{MarkShape::Kind::Circle, 3, nullptr}}, colours},
      {"large circles", {{MarkShape::Kind::Circle, 11, nullptr}}, colours},
      {"markers",
       {{MarkShape::Kind::Marker, 0, nullptr}, {MarkShape::Kind::Marker, 0, &plus},
        {MarkShape::Kind::Marker, 0, &square}, {MarkShape::Kind::Marker, 0, &recoloured}},
       {{5, 0}, {2, 1}, {3, 2}, {14, 3}, {11, 1}}},
      {"mixed shapes",
       {{MarkShape::Kind::Pixel, 0, nullptr}, {MarkShape::Kind::Circle, 3, nullptr},
        {MarkShape::Kind::Marker, 0, &plus}},
       {{2, 0}, {3, 1}, {4, 2}, {13, 1}}},
      {"circles and rays from the origin", {{MarkShape::Kind::Circle, 3, nullptr}}, colours, true, false},
      {"pixels and rays to their ends", {{MarkShape::Kind::Pixel, 0, nullptr}}, colours, false, true},
      {"markers and both rays", {{MarkShape::Kind::Marker, 0, &square}}, {{2, 0}, {6, 0}}, true, true},
      {"circles changing looks halfway", {{MarkShape::Kind::Circle, 3, nullptr}}, colours, false, false,
       {{10, 0}, {11, 0}, {6, 0}, {1, 0}, {15, 0}}},
      {"pixels and markers changing looks halfway",
       {{MarkShape::Kind::Pixel, 0, nullptr}, {MarkShape::Kind::Marker, 0, &recoloured}},
       {{2, 0}, {3, 1}, {4, 0}}, true, false, {{12, 1}, {13, 0}, {5, 7}}},
  };
  for (const int mode : {2, 3, 9, 12}) {
    const ModeInfo& info = *modeInfo(mode);
    for (const Case& c : cases) {
      const Points p = makePoints(static_cast<unsigned>(mode * 31 + c.looks.size()), 500, info.heightPixels - 30,
                                  c.looks.size());
      for (const bool smallViewport : {false, true}) {
        const std::vector<std::uint8_t> expected = picture(mode, 1, c, p, false, smallViewport);
        for (const int threads : {1, 2, 3, 7}) {
          for (const bool asPairs : {false, true}) {
            const std::vector<std::uint8_t> got = picture(mode, threads, c, p, true, smallViewport, asPairs);
            ASSERT_TRUE(got == expected) << c.name << ", mode " << mode << ", " << threads << " threads"
                                         << (smallViewport ? ", small viewport" : "") << (asPairs ? ", pairs" : "")
                                         << ": " << testsupport::firstPixelDifference(expected, got, info.widthPixels);
          }
        }
      }
    }
  }
}

TEST(MarkBatch, NoPointsAndMissingLooksDrawNoMark) {
  auto dev = Device::headless("");
  Console& con = dev->console();
  ASSERT_TRUE(con.setGraphicsMode(12));
  con.fillBox(0, 0, 639, 479, 0);
  const std::vector<MarkShape> shapes = {{MarkShape::Kind::Circle, 3, nullptr}};
  const std::vector<MarkLook> looks = {{2, 0}, {3, 7}};   // look 1 names a shape there is not
  const std::int16_t xs[] = {100, 200, 300}, ys[] = {100, 100, 100};
  const std::uint8_t lookOf[] = {1, 1, 9};
  MarkBatch batch;
  batch.count = 3;
  batch.x = xs;
  batch.y = ys;
  batch.look = lookOf;
  batch.looks = looks;
  batch.shapes = shapes;
  con.drawMarks(batch);
  batch.count = 0;
  con.drawMarks(batch);
  const Screen& screen = dev->screen();
  for (int k = 0; k < screen.width() * screen.height(); ++k) ASSERT_EQ(screen.pixels()[k], 0) << "pixel " << k;
}

}  // namespace
}  // namespace device
