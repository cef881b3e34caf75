// Depth cueing: the depth scale of a view, the colours of the two halves, and the drawing
// order far to near.
//
//   makeDepthScale    R's third row and the depths the corners of the plot's cube reach
//   cueColours        a colour's dim and bright member, when the palette shows the pair
//   cueColoured       whether the mode and the colour settings let colours show depth
//   projectCountingLayers   each point's pixel and layer, and how many of each layer a share has
//   layerStarts       where each share's points of each layer go
//   placeByDepth      every point's record at its place in the drawing order
#include "plot/depth_cue.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "device/thread_pool.h"
#include "plot/four_lanes.h"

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

namespace {

// The layers of points first .. last - 1 counted into four counts of each layer (summed at the
// end), so that points of one layer in a row do not wait for each other's count.
void countLayers(const std::uint8_t* layer, std::size_t first, std::size_t last,
                 std::array<std::array<std::uint32_t, kDepthBuckets>, 4>& lanes) {
  std::size_t k = first;
  for (; k + 4 <= last; k += 4) {
    std::uint32_t bytes;
    std::memcpy(&bytes, layer + k, sizeof bytes);
    if constexpr (std::endian::native == std::endian::little) {
      ++lanes[0][bytes & 255];
      ++lanes[1][(bytes >> 8) & 255];
      ++lanes[2][(bytes >> 16) & 255];
      ++lanes[3][bytes >> 24];
    } else {
      for (std::size_t j = 0; j < 4; ++j) ++lanes[j][layer[k + j]];
    }
  }
  for (; k < last; ++k) ++lanes[0][layer[k]];
}

}  // namespace

// The share's points projected as projectPoints projects them and their layers found from the
// same loads, four points at a time with the processor's vector operations (the same
// operations in the same order as toScreen and depthBucket, so the same pixels and the same
// layers); then their layers counted in a loop of their own, which goes faster than counting
// them among the vector operations.
void projectCountingLayers(const Projection& projection, const DepthScale scale, const float* x, const float* y,
                           const double* z, std::int16_t* sx, std::int16_t* sy, std::uint8_t* layer,
                           std::uint32_t* counts, std::size_t first, std::size_t last) {
  std::size_t k = first;
#if defined(__SSE2__)
  const FourLanes four(projection);
  const __m128 d1 = _mm_set1_ps(scale.d1), d2 = _mm_set1_ps(scale.d2), d3 = _mm_set1_ps(scale.d3);
  const __m128 reach = _mm_set1_ps(scale.reach), perBucket = _mm_set1_ps(scale.perBucket);
  const __m128 lowest = _mm_setzero_ps(), highest = _mm_set1_ps(static_cast<float>(kDepthBuckets - 1));
  for (; k + 4 <= last; k += 4) {
    const __m128 xs = _mm_loadu_ps(x + k), ys = _mm_loadu_ps(y + k);
    const __m128 zs = _mm_movelh_ps(_mm_cvtpd_ps(_mm_loadu_pd(z + k)), _mm_cvtpd_ps(_mm_loadu_pd(z + k + 2)));
    FourLanes::store(four.project(xs, ys, zs), sx + k, sy + k);
    __m128 w = _mm_setzero_ps();
    w = _mm_add_ps(w, _mm_mul_ps(d1, xs));
    w = _mm_add_ps(w, _mm_mul_ps(d2, ys));
    w = _mm_add_ps(w, _mm_mul_ps(d3, zs));
    __m128 at = _mm_mul_ps(_mm_add_ps(w, reach), perBucket);
    at = _mm_max_ps(at, lowest);    // a NaN gives the second operand: 0
    at = _mm_min_ps(at, highest);
    // The four layers (0 .. 255) as four bytes, stored at once.
    const __m128i whole = _mm_cvttps_epi32(at);
    const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(whole, whole), _mm_setzero_si128()));
    std::memcpy(layer + k, &bytes, sizeof bytes);
  }
#endif
  for (; k < last; ++k) {
    const float zk = static_cast<float>(z[k]);
    const ScreenPoint s = toScreen(projection, x[k], y[k], zk);
    sx[k] = static_cast<std::int16_t>(s.x);
    sy[k] = static_cast<std::int16_t>(s.y);
    layer[k] = depthBucket(scale, x[k], y[k], zk);
  }
  std::array<std::array<std::uint32_t, kDepthBuckets>, 4> lanes{};
  countLayers(layer, first, last, lanes);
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

namespace {

// Where a share gathers the values (positions, looks) of each layer until a whole cache line
// of them is ready, which then goes to memory in one piece, past the caches: the lines of 256
// layers written a value at a time would each be fetched first, for nothing, and leave the
// caches full of them. A line of each layer, 16 KB, in the processor's first cache. T is
// std::uint32_t (a position's bits) or std::uint8_t (a look).
template <class T>
class LayerLines {
 public:
  static constexpr std::uint32_t kPerLine = kCacheLineBytes / sizeof(T);

  // `out` starts a cache line; the share's values of layer b start at place begin[b].
  LayerLines(void* out, const std::uint32_t* begin) : out_(static_cast<unsigned char*>(out)) {
    std::copy(begin, begin + kDepthBuckets, begin_.begin());
  }

  // The value of layer b at place `at` (the next one of that layer).
  void put(std::size_t b, std::uint32_t at, T value) {
    const std::uint32_t slot = at % kPerLine;
    T* const line = line_[b].data();
    if (slot != kPerLine - 1) {
      line[slot] = value;
      return;
    }
    // The line is whole: out to memory in one piece, or, when it starts before the share's
    // first place of the layer, its own part alone.
    const std::uint32_t lineStart = at - slot;
    if (lineStart >= begin_[b]) {
      writeWhole(lineStart, line, value);
    } else {
      line[slot] = value;
      writePart(line, lineStart, begin_[b], at + 1);
    }
  }

  // The last lines, not whole: their own part alone. next[b]: the place after the share's last
  // value of layer b.
  void finish(const std::uint32_t* next) {
    for (std::size_t b = 0; b < kDepthBuckets; ++b) {
      const std::uint32_t end = next[b];
      const std::uint32_t lineStart = end - end % kPerLine;
      const std::uint32_t own = std::max(lineStart, begin_[b]);
      if (end > own) writePart(line_[b].data(), lineStart, own, end);
    }
  }

 private:
  // The line's values but the last, and `last`, at place lineStart. The last value is not
  // read back from the line it has just been stored in: a read that spans a store still on
  // its way waits for it.
  void writeWhole(std::uint32_t lineStart, const T* line, T last) {
    unsigned char* const to = out_ + static_cast<std::size_t>(lineStart) * sizeof(T);
#if defined(__SSE2__) && defined(__x86_64__)
    if constexpr (std::endian::native == std::endian::little) {
      constexpr std::size_t kWords = kCacheLineBytes / 8;
      for (std::size_t w = 0; w + 1 < kWords; ++w) {
        long long word;
        std::memcpy(&word, reinterpret_cast<const unsigned char*>(line) + 8 * w, 8);
        _mm_stream_si64(reinterpret_cast<long long*>(to) + w, word);
      }
      std::uint64_t word = 0;
      std::memcpy(&word, reinterpret_cast<const unsigned char*>(line) + 8 * (kWords - 1), 8 - sizeof(T));
      word |= static_cast<std::uint64_t>(last) << (64 - 8 * sizeof(T));
      _mm_stream_si64(reinterpret_cast<long long*>(to) + kWords - 1, static_cast<long long>(word));
      return;
    }
#endif
    std::memcpy(to, line, (kPerLine - 1) * sizeof(T));
    std::memcpy(to + (kPerLine - 1) * sizeof(T), &last, sizeof(T));
  }

  // Places from .. to - 1 of the line whose first place is lineStart.
  void writePart(const T* line, std::uint32_t lineStart, std::uint32_t from, std::uint32_t to) {
    std::memcpy(out_ + static_cast<std::size_t>(from) * sizeof(T), line + (from - lineStart), (to - from) * sizeof(T));
  }

  alignas(kCacheLineBytes) std::array<std::array<T, kPerLine>, kDepthBuckets> line_;
  std::array<std::uint32_t, kDepthBuckets> begin_;
  unsigned char* const out_;
};

// A position as the four bytes of a device::MarkPosition.
std::uint32_t positionBits(std::int16_t x, std::int16_t y) {
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<std::uint32_t>(static_cast<std::uint16_t>(x)) |
           static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16;
  } else {
    return std::bit_cast<std::uint32_t>(device::MarkPosition{x, y});
  }
}

// The points first .. last - 1 of one share, each to its place: starts[b] is the share's
// first place of layer b. Everything the loop reads is a value of its own or on its stack, so
// that it stays in registers (or a fixed step from them) while the values are written; the
// feet of the rays (kDrops) in a loop of their own. kLines: through the layers' lines, past
// the caches; otherwise each value straight to its place.
template <bool kDrops, bool kLines>
void placeShare(const DepthSource in, const DepthTarget out, const std::uint32_t* const starts,
                const std::size_t first, const std::size_t last) {
  LayerLines<std::uint32_t> positions(out.positions, starts);
  LayerLines<std::uint8_t> looks(out.looks, starts);
  std::array<std::uint32_t, kDepthBuckets> next;   // the next place of each layer
  std::copy(starts, starts + kDepthBuckets, next.begin());
  const std::uint8_t* const layer = in.layer;
  const std::int16_t* const xs = in.x;
  const std::int16_t* const ys = in.y;
  const std::uint8_t* const lookOf = in.look;
  unsigned char* const toPositions = reinterpret_cast<unsigned char*>(out.positions);
  std::uint8_t* const toLooks = out.looks;
  for (std::size_t k = first; k < last; ++k) {
    const std::size_t b = layer[k];
    const std::uint32_t at = next[b]++;
    const std::uint32_t position = positionBits(xs[k], ys[k]);
    if constexpr (kLines) {
      positions.put(b, at, position);
      looks.put(b, at, lookOf[k]);
    } else {
      std::memcpy(toPositions + static_cast<std::size_t>(at) * sizeof position, &position, sizeof position);
      toLooks[at] = lookOf[k];
    }
    if constexpr (kDrops) {
      out.dropX[at] = in.dropX[k];
      out.dropY[at] = in.dropY[k];
    }
  }
  if constexpr (kLines) {
    positions.finish(next.data());
    looks.finish(next.data());
#if defined(__SSE2__)
    _mm_sfence();   // the lines written past the caches are seen by the threads that draw them
#endif
  }
}

}  // namespace

void placeByDepth(device::ThreadPool& pool, std::size_t count, const DepthSource& from,
                  const std::vector<std::uint32_t>& starts, const DepthTarget& to) {
  const std::uint32_t* const allStarts = starts.data();
  // One share writes its values straight to their places, where the batch finds them in the
  // caches next; many shares a line at a time past the caches, so that they do not fetch, and
  // take from one another, the lines they fill.
  const bool lines = pool.sharesFor(count) > 1;
  pool.forEachShare(count, [&](int share, std::size_t first, std::size_t last) {
    const std::uint32_t* const shareStarts = allStarts + static_cast<std::size_t>(share) * kDepthBuckets;
    const bool drops = from.dropX != nullptr;
    if (drops && lines) placeShare<true, true>(from, to, shareStarts, first, last);
    if (drops && !lines) placeShare<true, false>(from, to, shareStarts, first, last);
    if (!drops && lines) placeShare<false, true>(from, to, shareStarts, first, last);
    if (!drops && !lines) placeShare<false, false>(from, to, shareStarts, first, last);
  });
}

}  // namespace plot
