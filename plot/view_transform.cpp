// The view transform: scaling, the rotation matrix, the general matrix product, projection.
#include "plot/view_transform.h"

#include "plot/four_lanes.h"

#include <algorithm>
#include <cassert>

namespace plot {

// Turns data points into pixel positions in stages. scalePoints rewrites the points in place as a
// cube round the origin, rotationMatrix builds one matrix from the view's angles and offset,
// makeProjection copies what drawing needs from it, and the batch functions run the points through
// that copy. The view carries the state between the stages, so setProjectionConstants must have
// filled in its centre and aspect factor before a projection is made. A projection made earlier
// does not follow later changes of the view.
const ScreenModeInfo* screenModeInfo(int mode) {
  for (const ScreenModeInfo& info : kScreenModes) {
    if (info.mode == mode) return &info;
  }
  return nullptr;
}

void setProjectionConstants(PlotView& view, int mode) {
  const ScreenModeInfo* info = screenModeInfo(mode);
  assert(info != nullptr && "setProjectionConstants needs one of the four graphics modes");
  // With asserts compiled out, an unknown mode falls back to the VGA entry instead of
  // dereferencing null.
  if (info == nullptr) info = screenModeInfo(12);
  // For mode 12 this is 470 / 1920 * 4, about 0.979; for mode 2 it is 200 / 1920 * 4, about 0.417,
  // so the same height in view units covers fewer of the taller CGA pixels.
  view.aspectFactor = info->usableHeight / (info->plotWidth * 3.0f) * 4.0f;
  view.centreX = kCentreX;
  view.centreY = info->centreY;
}

void setHomeView(PlotView& view) {
  view.pitch = kHomePitch;
  view.roll = kHomeRoll;
  view.yaw = kHomeYaw;
  view.stepBase = kStepBase;
  view.angleStep = 5.0f * view.stepBase;
}

// --- scaling -----------------------------------------------------------------------------

namespace {

// Minimum and maximum of one coordinate, searched from 9.9E+31 and -9.0E+30 with strict
// comparisons; the values are kept in single precision.
struct Extent {
  float minimum = 9.9E+31f;
  float maximum = -9.0E+30f;
  void take(float value) {
    if (value < minimum) minimum = value;
    if (value > maximum) maximum = value;
  }
  void takeDouble(double value) {
    // The comparison is made in double and only the stored result is rounded to single, so the
    // kept limit can differ slightly from the data value itself.
    if (value < static_cast<double>(minimum)) minimum = static_cast<float>(value);
    if (value > static_cast<double>(maximum)) maximum = static_cast<float>(value);
  }
  // The range; a range of 0 becomes the maximum, and a maximum of 0 becomes 1.
  float range() const {
    // A constant column would otherwise divide by zero in scalePoints. With every value 5 the
    // range becomes 5 and the middle 7.5, so at plotSize 180 each point lands at -2.5 * 180 / 5 =
    // -90, the low face of the cube; a column of zeros gets range 1 and lands there too.
    float r = maximum - minimum;
    if (r == 0) r = maximum;
    if (r == 0) r = 1;
    return r;
  }
};

}  // namespace

void scalePoints(PlotState& st) {
  PlotView& view = st.view;
  if (view.plotSize < 10) view.plotSize = 10;
  if (view.plotSize > 400) view.plotSize = 400;
  // A negative pointCount counts as 0, and one larger than the storage is cut to it. plotSize has
  // been clamped by now even when there is nothing to scale.
  const std::size_t count = std::min(static_cast<std::size_t>(std::max(st.pointCount, 0)), st.points.size());
  if (count == 0) return;

  float* xs = st.points.x().data();
  float* ys = st.points.y().data();
  double* zs = st.points.z().data();
  Extent ex, ey, ez;
  // The limits need a full pass of their own, because the second loop overwrites the values they
  // are taken from.
  for (std::size_t k = 0; k < count; ++k) {
    ex.take(xs[k]);
    ey.take(ys[k]);
    ez.takeDouble(zs[k]);
  }
  const float rangeX = ex.range(), rangeY = ey.range(), rangeZ = ez.range();
  const float midX = ex.minimum + rangeX / 2.0f;
  const float midY = ey.minimum + rangeY / 2.0f;
  const float midZ = ez.minimum + rangeZ / 2.0f;
  const float size = view.plotSize;
  const double zFactor = static_cast<double>(size / rangeZ);   // the quotient first, for z
  for (std::size_t k = 0; k < count; ++k) {
    // Values from 10 to 30 at size 180 have range 20 and middle 20, so 10 gives -10 * 180 / 20 =
    // -90 and 30 gives 90.
    xs[k] = (xs[k] - midX) * size / rangeX;                   // multiply, then divide
    ys[k] = (ys[k] - midY) * size / rangeY;
    zs[k] = (zs[k] - static_cast<double>(midZ)) * zFactor;
  }
}

// --- the general matrix product ----------------------------------------------------------

Matrix::Matrix(int rowCount, int colCount) : rows(rowCount), cols(colCount) {
  // The cells are a fixed array and at() does no bounds check, so callers must keep to this limit
  // themselves when asserts are compiled out.
  assert(rowCount >= 0 && colCount >= 0 && rowCount * colCount <= 16 && "Matrix holds at most 16 cells");
}

int matrixProduct(const Matrix& a, const Matrix& b, Matrix& c) {
  // Checking every dimension before the first write is what leaves C untouched on failure.
  if (a.cols != b.rows || c.rows != a.rows || c.cols != b.cols) return 1;
  for (int i = 1; i <= a.rows; ++i) {
    for (int j = 1; j <= b.cols; ++j) {
      float sum = 0.0f;
      for (int k = 1; k <= a.cols; ++k) sum += a.at(i, k) * b.at(k, j);
      // C is written while A and B are still being read, so it must be a separate object from
      // both.
      c.at(i, j) = sum;
    }
  }
  return 0;
}

// --- rotation and projection -------------------------------------------------------------

Matrix rotationMatrix(const PlotView& view) {
  // In the home view this comes out, up to rounding, as u = -x and v = -z, so x runs to the right
  // on screen and z upwards. In mode 12 the point x = 90, z = 90 lands at pixel (340, 132).
  const float sp = std::sin(view.pitch), cp = std::cos(view.pitch);
  const float sr = std::sin(view.roll), cr = std::cos(view.roll);
  const float sy = std::sin(view.yaw), cy = std::cos(view.yaw);
  const float t1 = view.viewOffset[0], t2 = view.viewOffset[1], t3 = view.viewOffset[2];

  Matrix r(4, 4);
  r.at(1, 1) = cy * cp + sy * sr * sp;
  r.at(1, 2) = cr * sp;
  r.at(1, 3) = -sy * cp + cy * sr * sp;
  r.at(2, 1) = -cy * sp + sy * sr * cp;
  r.at(2, 2) = cr * cp;
  r.at(2, 3) = sy * sp + cy * sr * cp;
  r.at(3, 1) = sy * cr;
  r.at(3, 2) = -sr;
  r.at(3, 3) = cy * cr;
  for (int i = 1; i <= 3; ++i) {
    // The fourth column is minus the rotated viewOffset, so the point at viewOffset gets view
    // coordinates of about 0 and is drawn at the centre. It reads the first three columns, which
    // must be filled in before it.
    r.at(i, 4) = -(r.at(i, 1) * t1 + r.at(i, 2) * t2 + r.at(i, 3) * t3);
  }
  r.at(4, 1) = 0;
  r.at(4, 2) = 0;
  r.at(4, 3) = 0;
  r.at(4, 4) = 1;
  return r;
}

ViewPoint transformPoint(const Matrix& r, float x, float y, float z) {
  Matrix point(4, 1);
  point.at(1, 1) = x;
  point.at(2, 1) = y;
  point.at(3, 1) = z;
  point.at(4, 1) = 1;
  Matrix out(4, 1);
  // The product stands outside the assert so that it still runs when asserts are compiled out;
  // status is then unused.
  [[maybe_unused]] const int status = matrixProduct(r, point, out);
  assert(status == 0 && "transformPoint takes a 4 x 4 matrix");
  return {out.at(1, 1), out.at(2, 1), out.at(3, 1)};
}

Projection makeProjection(const Matrix& r, const PlotView& view) {
  Projection p;
  p.r11 = r.at(1, 1);
  p.r12 = r.at(1, 2);
  p.r13 = r.at(1, 3);
  p.r14 = r.at(1, 4);
  p.r21 = r.at(2, 1);
  p.r22 = r.at(2, 2);
  p.r23 = r.at(2, 3);
  p.r24 = r.at(2, 4);
  p.centreX = view.centreX;
  p.centreY = view.centreY;
  p.aspectFactor = view.aspectFactor;
  return p;
}

ScreenPoint projectPoint(const Projection& p, float u, float v) {
  // u is subtracted, so a growing u moves left, while a growing v moves down.
  return {nearestPixel(p.centreX - u), nearestPixel(p.centreY + p.aspectFactor * v)};
}

// --- the batch projection ----------------------------------------------------------------

namespace {


// nearestPixel has already limited both coordinates to the 16-bit range, so the narrowing loses
// nothing.
void storeScalar(const ScreenPoint s, std::int16_t* sx, std::int16_t* sy) {
  *sx = static_cast<std::int16_t>(s.x);
  *sy = static_cast<std::int16_t>(s.y);
}

}  // namespace

void projectPoints(const Projection& p, const float* x, const float* y, const double* z, std::size_t count,
                   std::int16_t* sx, std::int16_t* sy) {
  std::size_t k = 0;
#if defined(__SSE2__)
  const FourLanes lanes(p);
  // Only full groups of four are taken here: with count 10, points 0 to 7 go through the lanes and
  // 8 and 9 through the loop below. Which path a point takes depends on where its slice starts, so
  // both must give the same pixel.
  for (; k + 4 <= count; k += 4) {
    // Each conversion turns two doubles into two singles in the lower half of a register; the move
    // joins the pairs in point order. The loads accept unaligned addresses, so a slice may start
    // at any index.
    const __m128 zs = _mm_movelh_ps(_mm_cvtpd_ps(_mm_loadu_pd(z + k)), _mm_cvtpd_ps(_mm_loadu_pd(z + k + 2)));
    FourLanes::store(lanes.project(_mm_loadu_ps(x + k), _mm_loadu_ps(y + k), zs), sx + k, sy + k);
  }
#endif
  // Without SSE2, k is still 0 here and this loop does all the points.
  for (; k < count; ++k) storeScalar(toScreen(p, x[k], y[k], static_cast<float>(z[k])), sx + k, sy + k);
}

void projectPointsAt(const Projection& p, const float* x, const float* y, float z, std::size_t count,
                     std::int16_t* sx, std::int16_t* sy) {
  std::size_t k = 0;
#if defined(__SSE2__)
  const FourLanes lanes(p);
  const __m128 zs = _mm_set1_ps(z);
  for (; k + 4 <= count; k += 4)
    FourLanes::store(lanes.project(_mm_loadu_ps(x + k), _mm_loadu_ps(y + k), zs), sx + k, sy + k);
#endif
  for (; k < count; ++k) storeScalar(toScreen(p, x[k], y[k], z), sx + k, sy + k);
}

}  // namespace plot
