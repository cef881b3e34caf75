// The view transform: the pixel figures users compare, the scaling rules, the order of the
// matrix product's sums, and toScreen agreeing with the general product.
#include "plot/view_transform.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "tests/plot/screen_point_printer.h"
#include "toolkit/numbers.h"

namespace plot {
namespace {

// These tests pin the path from view angles to pixels, and the scaling that fits the points into
// the cube before they are drawn. A view needs its angles from setHomeView and its aspect and
// centre from setProjectionConstants before makeProjection can turn it into a Projection; toScreen
// then maps single points, and projectPoints and projectPointsAt map arrays. Many comparisons are
// exact, down to the bits of the constants, because a different rounding or order of sums can move
// a point by a pixel. The scaling tests work on a PlotState whose points scalePoints changes in
// place.
PlotView vgaHomeView() {
  PlotView v;
  setHomeView(v);
  setProjectionConstants(v, 12);
  return v;
}

TEST(ViewConstants, BitPatternsAndHomeAngles) {
  // This is one float step above the float nearest to pi, 0x40490FDB. A library constant put in
  // its place would change the angles derived from it, so the bits are compared and not a rounded
  // value.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(kPi), 0x40490FDCu);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(kStepBase), 0x3C8EFA37u);
  // The home angles are -1/2, 5/2 and -3/2 times kPi. Roll is kept above a full turn and not
  // reduced.
  EXPECT_FLOAT_EQ(kHomePitch, -1.5707965f);
  EXPECT_FLOAT_EQ(kHomeRoll, 7.8539824f);
  EXPECT_FLOAT_EQ(kHomeYaw, -4.7123895f);
  PlotView v = vgaHomeView();
  EXPECT_EQ(v.angleStep, 5.0f * kStepBase);
  EXPECT_FLOAT_EQ(v.angleStep, 0.08726648f);
}

TEST(ViewConstants, AspectFactorAndCentrePerMode) {
  struct Case {
    int mode;
    float aspect;
    float centreY;
  };
  for (const Case& c : {Case{2, 0.41666666f, 80}, Case{3, 0.70833331f, 140}, Case{9, 0.70833331f, 140},
                        Case{12, 0.97916669f, 220}}) {
    PlotView v;
    setProjectionConstants(v, c.mode);
    EXPECT_EQ(v.aspectFactor, c.aspect) << "mode " << c.mode;
    EXPECT_EQ(v.centreY, c.centreY) << "mode " << c.mode;
    EXPECT_EQ(v.centreX, 250) << "mode " << c.mode;
  }
  // Modes without an entry give a null pointer, so a caller has to test the result before using
  // it.
  EXPECT_EQ(screenModeInfo(1), nullptr);
  EXPECT_EQ(screenModeInfo(13), nullptr);
}

// The worked example: at home the first coordinate runs right, the third up the screen.
TEST(ViewProjection, WorkedExampleAtHome) {
  const Projection p = makeProjection(vgaHomeView());
  // The point's u is 1 - 90 = -89, and the centre column 250 plus 89 gives 339.
  EXPECT_EQ(toScreen(p, 90, 0, 0).x, 339);
  // Here v is -89, and 220 - 89 x 0.97916669 = 132.85 rounds to 133. Rows count downwards, so a
  // higher point has a smaller y.
  EXPECT_EQ(toScreen(p, 0, 0, 90).y, 133);
  // The second coordinate runs along the viewing direction: it does not move the point.
  EXPECT_EQ(toScreen(p, 0, 90, 0), toScreen(p, 0, 0, 0));
  const ViewPoint w = transformPoint(rotationMatrix(vgaHomeView()), 30, 50, 70);
  // At home each view coordinate is 1 minus an input: u from the first (1 - 30), v from the third
  // (1 - 70) and w from the second (1 - 50). The tolerance allows for sines and cosines of rounded
  // angles, which are not exactly 0 or 1.
  EXPECT_NEAR(w.u, -29, 1e-4);
  EXPECT_NEAR(w.v, -69, 1e-4);
  EXPECT_NEAR(w.w, -49, 1e-4);
}

// The end of the first axis and the origin after a change of 0.2 in each angle (VGA).
TEST(ViewProjection, PixelFiguresOfEachAngle) {
  struct Case {
    const char* change;
    // A pointer to member lets each row of the table name the one angle it changes.
    float PlotView::*angle;
    float delta;
    ScreenPoint end;
  };
  const Case cases[] = {
      {"home", &PlotView::pitch, 0.0f, {429, 221}},
      {"pitch + 0.2", &PlotView::pitch, 0.2f, {425, 256}},
      {"yaw + 0.2", &PlotView::yaw, 0.2f, {426, 186}},
      {"roll + 0.2", &PlotView::roll, 0.2f, {426, 221}},
  };
  for (const Case& c : cases) {
    PlotView v = vgaHomeView();
    // The axis end is 180 long, so 0.2 radians shift it by 180 x sin 0.2 x 0.979, about 35 rows:
    // pitch takes it from 221 down to 256 and yaw up to 186. Roll leaves the row as it is. Its
    // width shrinks to 180 x cos 0.2, about 176, hence the 3 or 4 columns lost.
    v.*c.angle += c.delta;
    const Projection p = makeProjection(v);
    const ScreenPoint end = toScreen(p, 180, 0, 0);
    EXPECT_EQ(end.x, c.end.x) << c.change;
    EXPECT_EQ(end.y, c.end.y) << c.change;
    EXPECT_EQ(toScreen(p, 0, 0, 0), (ScreenPoint{249, 221})) << c.change;
  }
}

// toScreen is the inline form of projectPoint(transformPoint(...)): it must give the very
// same pixels for any view and point.
TEST(ViewProjection, ToScreenAgreesWithTheGeneralProduct) {
  // The fixed seed gives the same engine output on each run, so a failure can be repeated.
  std::mt19937 random(12345);
  std::uniform_real_distribution<float> angle(-40.0f, 40.0f), coordinate(-200.0f, 200.0f);
  for (int mode : {2, 3, 9, 12}) {
    for (int view = 0; view < 50; ++view) {
      PlotView v;
      setHomeView(v);
      setProjectionConstants(v, mode);
      v.pitch = angle(random);
      v.roll = angle(random);
      v.yaw = angle(random);
      const Matrix r = rotationMatrix(v);
      // Both ways start from the same matrix r, so a difference can only come from the product or
      // the projection, not from the angles.
      const Projection p = makeProjection(r, v);
      for (int i = 0; i < 40; ++i) {
        const float x = coordinate(random), y = coordinate(random), z = coordinate(random);
        const ViewPoint w = transformPoint(r, x, y, z);
        // Only u and v are passed on: the depth w has no influence on the pixel.
        ASSERT_EQ(toScreen(p, x, y, z), projectPoint(p, w.u, w.v))
            << "mode " << mode << " point " << x << ", " << y << ", " << z;
      }
    }
  }
}

TEST(ViewProjection, PixelsRoundHalvesToEven) {
  // Halves go to the even neighbour: 0.5 gives 0, 1.5 and 2.5 both give 2, 132.5 gives 132 and
  // 133.5 gives 134.
  for (float value : {0.5f, 1.5f, 2.5f, -0.5f, -1.5f, -2.5f, 132.5f, 133.5f, 132.854f, -7.49f}) {
    EXPECT_EQ(nearestPixel(value), toolkit::roundHalfEven(value)) << value;
  }
  // Pixels are 16-bit, so values out of range stop at the ends and do not wrap round to the other
  // side of the screen.
  EXPECT_EQ(nearestPixel(1e9f), 32767);
  EXPECT_EQ(nearestPixel(-1e9f), -32768);
  // Rounding alone would give 32768, one too many for 16 bits, so the limit must also hold for
  // values that leave the range only by rounding.
  EXPECT_EQ(nearestPixel(32767.5f), 32767);
  EXPECT_EQ(nearestPixel(-32768.5f), -32768);
  EXPECT_EQ(nearestPixel(std::numeric_limits<float>::infinity()), 32767);
  EXPECT_EQ(nearestPixel(-std::numeric_limits<float>::infinity()), -32768);
  EXPECT_EQ(nearestPixel(std::numeric_limits<float>::quiet_NaN()), -32768) << "a NaN goes to the lower end";
}

// The batch projection of a redraw is toScreen point by point (z rounded to single first),
// for any view and any count, including values that overflow to infinities and NaNs, and
// views whose pixels fall on halves.
TEST(ViewProjection, ProjectPointsIsToScreenPointByPoint) {
  std::mt19937 random(777);
  std::uniform_real_distribution<float> angle(-40.0f, 40.0f), coordinate(-300.0f, 300.0f);
  // 3e38 is close to the largest float, so products and sums with it can overflow to infinity, and
  // infinities of opposite sign add up to NaN. 65536.5 lies beyond the 16-bit range without
  // overflowing.
  const float extremes[] = {0.0f, -0.0f, 0.5f, 1.5f, 3e38f, -3e38f, 1e20f, 65536.5f};
  for (int mode : {2, 3, 9, 12}) {
    for (int view = 0; view < 30; ++view) {
      PlotView v;
      setHomeView(v);
      setProjectionConstants(v, mode);
      if (view > 0) {   // the home view first: its pixels fall on halves of whole numbers
        v.pitch = angle(random);
        v.roll = angle(random);
        v.yaw = angle(random);
      }
      const Projection p = makeProjection(v);
      // The counts run from 37 to 66, so each remainder after division by four occurs: 37 leaves
      // one point over, 38 two, 39 three and 40 none.
      const std::size_t count = 37 + static_cast<std::size_t>(view);   // the tails after fours too
      std::vector<float> x(count), y(count);
      std::vector<double> z(count);
      for (std::size_t k = 0; k < count; ++k) {
        // The steps of 5 here and 3 below share no factor with 8, so even the shortest array takes
        // in all eight extremes, in x by k = 35 and in y by k = 21.
        x[k] = k % 5 == 0 ? extremes[k % 8] : coordinate(random);
        y[k] = k % 3 == 0 ? extremes[(k / 3) % 8] : coordinate(random);
        // 1e300 becomes infinity in single precision. The added 1e-9 is mostly lost when z is
        // rounded to single, so a batch that computed with the double could land on another pixel.
        z[k] = k % 11 == 0 ? 1e300 : static_cast<double>(coordinate(random)) + 1e-9;
        // This comes last and wins at k = 0, where the line above has set 1e300.
        if (k % 13 == 0) z[k] = 0.5;
      }
      std::vector<std::int16_t> sx(count), sy(count), dx(count), dy(count);
      projectPoints(p, x.data(), y.data(), z.data(), count, sx.data(), sy.data());
      // This variant takes one height for all points; -90 is the low face of a cube of size 180.
      projectPointsAt(p, x.data(), y.data(), -90.0f, count, dx.data(), dy.data());
      for (std::size_t k = 0; k < count; ++k) {
        const ScreenPoint want = toScreen(p, x[k], y[k], static_cast<float>(z[k]));
        ASSERT_EQ((ScreenPoint{sx[k], sy[k]}), want) << "mode " << mode << " view " << view << " point " << k << ": "
                                                     << x[k] << ", " << y[k] << ", " << z[k];
        ASSERT_EQ((ScreenPoint{dx[k], dy[k]}), toScreen(p, x[k], y[k], -90.0f)) << "mode " << mode << " point " << k;
      }
    }
  }
}

TEST(MatrixProduct, SumsInOrderFromZero) {
  // 1e8 + 1 is 1e8 in single precision, so only the written order gives 0 here.
  Matrix a(1, 3), b(3, 1), c(1, 1);
  // Floats near 1e8 lie 8 apart, so the 1 is lost when added second. Adding the two large terms
  // first would leave 1.
  a.at(1, 1) = 1e8f;
  a.at(1, 2) = 1;
  a.at(1, 3) = -1e8f;
  b.at(1, 1) = b.at(2, 1) = b.at(3, 1) = 1;
  ASSERT_EQ(matrixProduct(a, b, c), 0);
  EXPECT_EQ(c.at(1, 1), 0.0f);

  // The numbers run on from 1 to 12 through both matrices, so no two elements are equal and a
  // swapped row and column would show: the corners checked are 58 and 154.
  Matrix x(2, 3), y(3, 2), z(2, 2);
  int n = 1;
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 3; ++j) x.at(i, j) = static_cast<float>(n++);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 2; ++j) y.at(i, j) = static_cast<float>(n++);
  ASSERT_EQ(matrixProduct(x, y, z), 0);
  EXPECT_EQ(z.at(1, 1), 1 * 7 + 2 * 9 + 3 * 11);
  EXPECT_EQ(z.at(2, 2), 4 * 8 + 5 * 10 + 6 * 12);
}

TEST(MatrixProduct, MismatchedDimensionsReportAStatus) {
  // The first call fails because 4 columns meet 3 rows, the second because the result of 4 x 4 by
  // 4 x 1 needs 4 rows and wrongC has 3. The last call shows that the same factors work with a
  // fitting result.
  Matrix a(4, 4), b(3, 1), c(4, 1), wrongC(3, 1);
  EXPECT_EQ(matrixProduct(a, b, c), 1);
  Matrix b4(4, 1);
  EXPECT_EQ(matrixProduct(a, b4, wrongC), 1);
  EXPECT_EQ(matrixProduct(a, b4, c), 0);
}

// --- scaling -----------------------------------------------------------------------------

PlotState stateWithPoints(const std::vector<std::array<double, 3>>& values) {
  // Points are appended to the list alone, so pointCount has to be set separately to agree with
  // it. x and y are narrowed to single precision, while z stays double.
  PlotState st;
  for (const auto& v : values) {
    PlotPoint pt;
    pt.x = static_cast<float>(v[0]);
    pt.y = static_cast<float>(v[1]);
    pt.z = v[2];
    st.points.append(pt);
  }
  st.pointCount = static_cast<std::int32_t>(values.size());
  return st;
}

TEST(ScalePoints, FillsTheCubeAroundTheOrigin) {
  // Each coordinate is moved by the middle of its range and scaled by size / range. For x the
  // middle is 2 and the factor 180 / 4 = 45, so 0, 4 and 2 become -90, 90 and 0.
  PlotState st = stateWithPoints({{0, 10, 100}, {4, 20, 300}, {2, 30, 200}});
  st.view.plotSize = 180;
  scalePoints(st);
  const PlotPoint a = st.points.at(1);
  const PlotPoint b = st.points.at(2);
  const PlotPoint c = st.points.at(3);
  EXPECT_EQ(a.x, -90);
  EXPECT_EQ(b.x, 90);
  EXPECT_EQ(c.x, 0);
  EXPECT_EQ(a.y, -90);
  EXPECT_EQ(c.y, 90);
  // z is scaled by the single-precision quotient 180 / 200, a little below 0.9.
  EXPECT_EQ(a.z, -100.0 * static_cast<double>(180.0f / 200.0f));
  EXPECT_NEAR(b.z, 90, 1e-5);
  EXPECT_EQ(c.z, 0);
}

TEST(ScalePoints, EqualValuesEndOnTheLowFace) {
  for (double common : {5.0, -3.0, 0.0, 1e6}) {
    // Only y varies here. The ranges of x and z are zero, which must not end in a division by
    // zero: those coordinates go to -90 whatever the common value is, while y is still spread and
    // its middle point lands on 0.
    PlotState st = stateWithPoints({{common, 1, common}, {common, 2, common}, {common, 3, common}});
    st.view.plotSize = 180;
    scalePoints(st);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_FLOAT_EQ(st.points.at(static_cast<std::size_t>(i)).x, -90) << "common value " << common;
      EXPECT_NEAR(st.points.at(static_cast<std::size_t>(i)).z, -90, 1e-4) << "common value " << common;
    }
    EXPECT_EQ(st.points.at(2).y, 0) << "common value " << common;
  }
}

TEST(ScalePoints, SizeIsClampedTo10And400) {
  struct Case {
    float size;
    float clamped;
  };
  for (const Case& c : {Case{0, 10}, Case{-30, 10}, Case{9.5f, 10}, Case{400, 400}, Case{410, 400}}) {
    PlotState st = stateWithPoints({{0, 0, 0}, {1, 1, 1}});
    st.view.plotSize = c.size;
    scalePoints(st);
    // The limited size is written back to the view, so the next change starts from it. The points
    // at 0 and 1 are the two ends of the range, so their distance after scaling is the size really
    // used.
    EXPECT_EQ(st.view.plotSize, c.clamped) << "size " << c.size;
    EXPECT_FLOAT_EQ(st.points.at(2).x - st.points.at(1).x, c.clamped) << "size " << c.size;
  }
}

TEST(ScalePoints, NoPointsChangesOnlyTheSize) {
  PlotState st = stateWithPoints({});
  st.view.plotSize = 5;
  // With no points there is no smallest or largest value to scale by, but the size must still be
  // limited, here from 5 to 10.
  scalePoints(st);
  EXPECT_EQ(st.view.plotSize, 10);
  EXPECT_EQ(st.points.size(), 0u);
}

// "+" eight times grows the cube from 180 to 260; "-" eight times takes it back.
TEST(ScalePoints, EightGrowsThenEightShrinks) {
  PlotState st = stateWithPoints({{1, 2, 3}, {7, -5, 11}, {4, 0, 8}, {2, 9, -1}});
  st.view.plotSize = 180;
  scalePoints(st);
  // The unused first element makes start[i] match points.at(i), which counts from 1.
  std::vector<PlotPoint> start(1);
  for (std::size_t i = 1; i <= st.points.size(); ++i) start.push_back(st.points.at(i));
  for (int i = 0; i < 8; ++i) {
    st.view.plotSize += 10.0f;
    // The original values are gone after the first scaling; each call works on the points the
    // previous one left. That works because scaling keeps the proportions within each axis.
    scalePoints(st);
  }
  EXPECT_EQ(st.view.plotSize, 260);
  float minX = 1e9f, maxX = -1e9f;
  for (int i = 1; i <= 4; ++i) {
    minX = std::min(minX, st.points.at(static_cast<std::size_t>(i)).x);
    maxX = std::max(maxX, st.points.at(static_cast<std::size_t>(i)).x);
  }
  // Half of 260 on either side of the origin.
  EXPECT_FLOAT_EQ(minX, -130);
  EXPECT_FLOAT_EQ(maxX, 130);
  for (int i = 0; i < 8; ++i) {
    st.view.plotSize -= 10.0f;
    scalePoints(st);
  }
  EXPECT_EQ(st.view.plotSize, 180);
  for (int i = 1; i <= 4; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // Sixteen rescalings each round a little, so the points come back only to within 0.001, while
    // the size itself returns exactly because 10 is added and taken away without rounding.
    EXPECT_NEAR(st.points.at(k).x, start[k].x, 1e-3) << "point " << i;
    EXPECT_NEAR(st.points.at(k).y, start[k].y, 1e-3) << "point " << i;
    EXPECT_NEAR(st.points.at(k).z, start[k].z, 1e-3) << "point " << i;
  }
}

}  // namespace
}  // namespace plot
