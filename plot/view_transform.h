// The view transform: data values scaled into a cube around the origin, the three angles as a
// 4 x 4 homogeneous matrix, model points turned into view coordinates and projected (in
// parallel, without perspective) to pixel positions inside the plot viewport.
//
// The arithmetic is single precision throughout (z of a data point is double until it is
// turned), products and sums are formed in the order written below, and every conversion to a
// pixel rounds to the nearest integer with halves to even. The pictures, saved angles and the
// figures users compare depend on it, so nothing here may be "simplified" into another order.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "plot/plot_state.h"

namespace plot {

// --- constants ---------------------------------------------------------------------------

inline constexpr float kPi = 3.141593f;                                     // 0x40490FDC
inline constexpr float kStepBase = std::bit_cast<float>(std::uint32_t{0x3C8EFA37});  // 1 degree
inline constexpr float kStepBaseChange = 0.0017453296f;                     // 0.1 degree
inline constexpr float kHomePitch = -0.5f * kPi;                            // -1.5707965
inline constexpr float kHomeRoll = 2.5f * kPi;                              // 7.8539824
inline constexpr float kHomeYaw = -1.5f * kPi;                              // -4.7123895
inline constexpr float kRadiansToDegrees = 57.29577f;                       // step readout
inline constexpr int kModelSize = 180;   // axes run 0..180, the box has its corners at +-90
inline constexpr float kStartPlotSize = 180;
inline constexpr float kCentreX = 250;

// The built-in screen-mode table: the four graphics modes there are.
struct ScreenModeInfo {
  int mode = 0;
  const char* adapterName = "";
  float usableHeight = 0;   // pixels of the plot viewport's height (y 20 .. usable - 1)
  float plotWidth = 0;
  float textRows = 0;
  float centreY = 0;        // pixel row of the view origin inside the viewport
};
inline constexpr std::array<ScreenModeInfo, 4> kScreenModes{{
    {2, "CGA", 200, 640, 25, 80},
    {3, "HERC", 340, 640, 25, 140},
    {9, "EGA", 340, 640, 25, 140},
    {12, "VGA", 470, 640, 30, 220},
}};
// The mode's entry, or nullptr for a number that is no mode.
const ScreenModeInfo* screenModeInfo(int mode);

// aspectFactor = usable height / (plot width * 3) * 4, and centreY, for the mode (which must
// be one of the four).
void setProjectionConstants(PlotView& view, int mode);

// The home view: the three home angles, stepBase one degree, angleStep 5 * stepBase.
void setHomeView(PlotView& view);

// --- scaling -----------------------------------------------------------------------------

// Clamps plotSize to 10..400, then rescales points 1..pointCount in place into the cube of
// edge plotSize centred on the origin, each coordinate by its own minimum and range.
void scalePoints(PlotState& st);

// --- the general matrix product ----------------------------------------------------------

// A small single-precision matrix with 1-based indices (at most 16 cells, no allocation).
struct Matrix {
  int rows = 0;
  int cols = 0;
  std::array<float, 16> cells{};

  Matrix() = default;
  Matrix(int rowCount, int colCount);
  float& at(int i, int j) { return cells[static_cast<std::size_t>((i - 1) * cols + (j - 1))]; }
  float at(int i, int j) const { return cells[static_cast<std::size_t>((i - 1) * cols + (j - 1))]; }
};

// C = A x B; each C(i, j) sums from 0, adding A(i, k) * B(k, j) for k = 1..n in order.
// Returns 0, or 1 (C untouched) when the inner dimensions differ or C lacks the outer ones.
int matrixProduct(const Matrix& a, const Matrix& b, Matrix& c);

// --- rotation and projection -------------------------------------------------------------

// R from pitch, roll, yaw and viewOffset: the same for every point of one drawing.
Matrix rotationMatrix(const PlotView& view);

struct ViewPoint {
  float u = 0, v = 0, w = 0;
};
// R x (x, y, z, 1) through the general product; w is not used for drawing.
ViewPoint transformPoint(const Matrix& r, float x, float y, float z);

struct ScreenPoint {
  int x = 0;   // pixels from the viewport's left edge, growing to the right
  int y = 0;   // pixels from its top edge, growing downwards
  bool operator==(const ScreenPoint&) const = default;
};

// Nearest integer, halves to even, kept within the 16-bit range a pixel position has (a NaN
// goes to the lower end). The program runs in the default floating-point rounding mode, in
// which the conversion rounds exactly as toolkit::roundHalfEven does.
inline int nearestPixel(float value) {
  if (!(value >= -32768.0f)) value = -32768.0f;   // a NaN too
  if (value > 32767.0f) value = 32767.0f;
#if defined(__SSE2__)
  return _mm_cvtss_si32(_mm_set_ss(value));       // what the batch below does four at a time
#else
  return static_cast<int>(std::nearbyint(value));
#endif
}

// The projection of one drawing: R's first two rows and the mode's constants, taken once per
// redraw so that every point costs only its own multiplications.
struct Projection {
  float r11 = 0, r12 = 0, r13 = 0, r14 = 0;
  float r21 = 0, r22 = 0, r23 = 0, r24 = 0;
  float centreX = kCentreX;
  float centreY = 0;
  float aspectFactor = 0;
};
Projection makeProjection(const Matrix& r, const PlotView& view);
inline Projection makeProjection(const PlotView& view) { return makeProjection(rotationMatrix(view), view); }

// sx = nearest(centreX - u), sy = nearest(centreY + aspectFactor * v).
ScreenPoint projectPoint(const Projection& p, float u, float v);

// projectPoint of transformPoint, computed inline with the same operations in the same order
// as the general product (u and v only), so it gives identical pixels.
inline ScreenPoint toScreen(const Projection& p, float x, float y, float z) {
  float u = 0.0f;
  u += p.r11 * x;
  u += p.r12 * y;
  u += p.r13 * z;
  u += p.r14 * 1.0f;
  float v = 0.0f;
  v += p.r21 * x;
  v += p.r22 * y;
  v += p.r23 * z;
  v += p.r24 * 1.0f;
  return {nearestPixel(p.centreX - u), nearestPixel(p.centreY + p.aspectFactor * v)};
}

// toScreen of `count` points at once: point k of the arrays (z rounded to single) lands at
// (sx[k], sy[k]). The same operations in the same order as toScreen, so the same pixels;
// the whole redraw goes through here, a slice of the points at a time.
void projectPoints(const Projection& p, const float* x, const float* y, const double* z, std::size_t count,
                   std::int16_t* sx, std::int16_t* sy);
// The same with one z for every point (the drop of the rays within the box).
void projectPointsAt(const Projection& p, const float* x, const float* y, float z, std::size_t count,
                     std::int16_t* sx, std::int16_t* sy);

}  // namespace plot
