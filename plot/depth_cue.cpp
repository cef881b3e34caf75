// Depth cueing: the depth scale of a view, the colours of the two halves, and the drawing
// order far to near.
//
//   makeDepthScale    R's third row and the depths the corners of the plot's cube reach
//   cueColours        a colour's dim and bright member, when the palette shows the pair
//   cueColoured       whether the mode and the colour settings let colours show depth
//   countLayers       each point's layer, and how many of each layer a share has
//   layerStarts       where each share's points of each layer go
#include "plot/depth_cue.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "device/thread_pool.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plot {

namespace {

// How bright a palette value (6-bit red, green, blue) looks.
int brightness(std::uint32_t value) {
  const int r = static_cast<int>(value & 63), g = static_cast<int>((value >> 8) & 63),
            b = static_cast<int>((value >> 16) & 63);
  return 30 * r + 59 * g + 11 * b;
}

}  // namespace

DepthScale makeDepthScale(const PlotView& view) {
  const Matrix r = rotationMatrix(view);
  DepthScale d;
  d.d1 = r.at(3, 1);
  d.d2 = r.at(3, 2);
  d.d3 = r.at(3, 3);
  d.d4 = r.at(3, 4);
  // The points lie within half the plot size on each axis (scalePoints), so w - d4 within
  // the corners' reach; a little margin covers rounding.
  const float half = std::max(view.plotSize, 1.0f) * 0.5f;
  d.reach = (std::fabs(d.d1) + std::fabs(d.d2) + std::fabs(d.d3)) * half * 1.001f + 0.5f;
  d.perBucket = static_cast<float>(kDepthBuckets) / (2.0f * d.reach);
  return d;
}

CueColours cueColours(int colour, const device::Palette& palette, bool coloured) {
  CueColours c{colour, colour};
  const int dim = colour & 7, bright = colour | 8;
  if (!coloured || colour < 0 || colour > 15 || dim == 0) return c;
  // Only a pair the palette shows as the standard one is a dim and a bright colour of one hue
  // (in VGA attributes 0 to 2 show the screen, axes and graph colours instead).
  const device::Palette& standard = device::defaultPalette();
  const auto d = static_cast<std::size_t>(dim), b = static_cast<std::size_t>(bright);
  if (palette[d] != standard[d] || palette[b] != standard[b]) return c;
  if (brightness(palette[d]) >= brightness(palette[b])) return c;
  return {bright, dim};
}

bool cueColoured(const PlotContext& p) {
  return p.dev.screen().info().colours >= 16 && p.st.colourSelector != 4;
}

// Four counts of each layer, summed at the end, so that points of one layer in a row do not
// wait for each other's count. Everything comes by value, so that it stays in registers
// while the layers' bytes are written; four points at a time with the processor's vector
// operations, the same operations in the same order as depthBucket (so the same layers).
void countLayers(const DepthScale scale, const float* x, const float* y, const double* z, std::uint8_t* layer,
                 std::uint32_t* counts, std::size_t first, std::size_t last) {
  std::array<std::array<std::uint32_t, kDepthBuckets>, 4> lanes{};
  std::size_t k = first;
#if defined(__SSE2__)
  const __m128 d1 = _mm_set1_ps(scale.d1), d2 = _mm_set1_ps(scale.d2), d3 = _mm_set1_ps(scale.d3);
  const __m128 reach = _mm_set1_ps(scale.reach), perBucket = _mm_set1_ps(scale.perBucket);
  const __m128 lowest = _mm_setzero_ps(), highest = _mm_set1_ps(static_cast<float>(kDepthBuckets - 1));
  for (; k + 4 <= last; k += 4) {
    const __m128 zs = _mm_movelh_ps(_mm_cvtpd_ps(_mm_loadu_pd(z + k)), _mm_cvtpd_ps(_mm_loadu_pd(z + k + 2)));
    __m128 w = _mm_setzero_ps();
    w = _mm_add_ps(w, _mm_mul_ps(d1, _mm_loadu_ps(x + k)));
    w = _mm_add_ps(w, _mm_mul_ps(d2, _mm_loadu_ps(y + k)));
    w = _mm_add_ps(w, _mm_mul_ps(d3, zs));
    __m128 at = _mm_mul_ps(_mm_add_ps(w, reach), perBucket);
    at = _mm_max_ps(at, lowest);    // a NaN gives the second operand: 0
    at = _mm_min_ps(at, highest);
    alignas(16) std::int32_t four[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(four), _mm_cvttps_epi32(at));
    for (int j = 0; j < 4; ++j) {
      const auto b = static_cast<std::uint8_t>(four[j]);
      layer[k + static_cast<std::size_t>(j)] = b;
      ++lanes[static_cast<std::size_t>(j)][b];
    }
  }
#endif
  for (; k < last; ++k) {
    const std::uint8_t b = depthBucket(scale, x[k], y[k], static_cast<float>(z[k]));
    layer[k] = b;
    ++lanes[0][b];
  }
  for (std::size_t b = 0; b < kDepthBuckets; ++b) counts[b] += lanes[0][b] + lanes[1][b] + lanes[2][b] + lanes[3][b];
}

void layerStarts(std::vector<std::uint32_t>& counts, std::size_t shares) {
  std::uint32_t next = 0;
  for (std::size_t b = 0; b < kDepthBuckets; ++b) {
    for (std::size_t share = 0; share < shares; ++share) {
      std::uint32_t& slot = counts[share * kDepthBuckets + b];
      const std::uint32_t here = slot;
      slot = next;
      next += here;
    }
  }
}

}  // namespace plot
