// The line rasterizer the drawing operations share (lines, turtle strings, the rays and
// markers of a point batch): for the files of device/ only.
#pragma once

#include <algorithm>
#include <cstdint>

#include "device/console.h"
#include "device/screen.h"

namespace device::raster {

__extension__ typedef __int128 Wide;

// Smallest i >= 0 with floor((2*i*minor + major) / (2*major)) >= target, for minor > 0.
inline std::int64_t firstStepReaching(std::int64_t target, std::int64_t major, std::int64_t minor) {
  // 2*i*minor + major >= 2*major*target  <=>  i >= (2*major*target - major) / (2*minor)
  const Wide num = Wide{2} * major * target - major;
  const Wide den = Wide{2} * minor;
  if (num <= 0) return 0;
  return static_cast<std::int64_t>((num + den - 1) / den);
}

// The pixels of the line from (x1, y1) to (x2, y2), both ends included, in screen pixels,
// clipped to `clip`, each handed to plot(x, y) in order from the start. Along the major axis
// step i lands on the minor offset floor((2*i*minor + major) / (2*major)), i.e.
// i*minor/major rounded with halves away from the start: the classic Bresenham line in
// closed form, which lets the clipped part be drawn without walking the invisible part first,
// and gives every clip the very pixels of the whole line that lie inside it.
template <class Plot>
void forEachLinePixel(const ViewportClip& clip, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                      Plot plot) {
  if (clip.x2 < clip.x1 || clip.y2 < clip.y1) return;
  const std::int64_t adx = x2 > x1 ? x2 - x1 : x1 - x2, ady = y2 > y1 ? y2 - y1 : y1 - y2;
  const int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
  const bool xMajor = adx >= ady;
  const std::int64_t major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
  // Major coordinate start, direction and clip range; the same for the minor one.
  const std::int64_t m0 = xMajor ? x1 : y1, n0 = xMajor ? y1 : x1;
  const int ms = xMajor ? sx : sy, ns = xMajor ? sy : sx;
  const std::int64_t mLo = xMajor ? clip.x1 : clip.y1, mHi = xMajor ? clip.x2 : clip.y2;
  const std::int64_t nLo = xMajor ? clip.y1 : clip.x1, nHi = xMajor ? clip.y2 : clip.x2;

  // Steps whose major coordinate is inside.
  std::int64_t iLo = ms > 0 ? mLo - m0 : m0 - mHi;
  std::int64_t iHi = ms > 0 ? mHi - m0 : m0 - mLo;
  iLo = std::max<std::int64_t>(iLo, 0);
  iHi = std::min(iHi, major);
  // Steps whose minor coordinate is inside: offsets from n0 within [oLo, oHi].
  const std::int64_t oLo = ns > 0 ? nLo - n0 : n0 - nHi, oHi = ns > 0 ? nHi - n0 : n0 - nLo;
  if (minor == 0) {
    if (oLo > 0 || oHi < 0) return;
  } else {
    iLo = std::max(iLo, firstStepReaching(oLo, major, minor));
    iHi = std::min(iHi, firstStepReaching(oHi + 1, major, minor) - 1);
  }
  if (iLo > iHi) return;

  const std::int64_t twiceMajor = 2 * major, twiceMinor = 2 * minor;
  const Wide start = Wide{2} * iLo * minor + major;
  std::int64_t offset = major == 0 ? 0 : static_cast<std::int64_t>(start / twiceMajor);
  std::int64_t rest = major == 0 ? 0 : static_cast<std::int64_t>(start % twiceMajor);
  for (std::int64_t i = iLo; i <= iHi; ++i) {
    const std::int64_t m = m0 + ms * i, n = n0 + ns * offset;
    const std::int64_t x = xMajor ? m : n, y = xMajor ? n : m;
    if (clip.inside(x, y)) plot(x, y);
    rest += twiceMinor;
    if (rest >= twiceMajor) {
      rest -= twiceMajor;
      ++offset;
    }
  }
}

// forEachLinePixel setting each pixel to `colour`.
inline void rasterLine(Screen& screen, const ViewportClip& clip, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                       std::int64_t y2, std::uint8_t colour) {
  std::uint8_t* pixels = screen.pixels();
  const std::int64_t width = screen.width();
  forEachLinePixel(clip, x1, y1, x2, y2, [&](std::int64_t x, std::int64_t y) { pixels[y * width + x] = colour; });
}

}  // namespace device::raster
