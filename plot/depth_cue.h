// Depth cueing, switched on and off by "Z" for the session (off at start, so every first
// picture is as before): the points are drawn from far to near, so that nearer points cover
// farther ones, and the farther half is drawn in the dim member of its colour's dim and bright
// pair of the 16-colour palette, the nearer half in the bright one. In black and white, in the
// two-colour modes, and for a colour whose pair the palette does not show as the standard
// pair, the order alone tells the depth.
//
// The order is a counting sort of the depths in kDepthBuckets layers, stable (points of one
// layer keep the order of their numbers), made in the shares of the worker pool: the same
// order, and so the same picture, with any number of threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "device/mark_batch.h"
#include "device/screen.h"
#include "device/thread_pool.h"
#include "plot/plot_state.h"
#include "plot/view_transform.h"

namespace plot {

inline constexpr char kDepthCueKey = 'Z';

// The depths are told apart in kDepthBuckets layers over the depth range of the plot's cube
// (at the start size about one pixel deep each); points of one layer keep their own order.
// More layers would cost more than the picture gains: the points are put in their layers'
// order as they come, and that stays fast only while each layer's next place is in the
// processor's first cache.
inline constexpr std::uint32_t kDepthBuckets = 256;

// How near a model point is: w of transformPoint (R's third row; larger is nearer, as the
// screen's right and up and w make a right-handed frame), as a layer from 0 (farthest) over
// the depths the corners of the cube of edge plotSize have in this view.
struct DepthScale {
  float d1 = 0, d2 = 0, d3 = 0, d4 = 0;   // w = d1 x + d2 y + d3 z + d4
  float reach = 1;                         // |w - d4| stays below it
  float perBucket = 0;                     // layers per unit of w
};
DepthScale makeDepthScale(const PlotView& view);
inline std::uint8_t depthBucket(const DepthScale& d, float x, float y, float z) {
  float w = 0.0f;
  w += d.d1 * x;
  w += d.d2 * y;
  w += d.d3 * z;
  const float at = (w + d.reach) * d.perBucket;
  if (!(at >= 0.0f)) return 0;   // a NaN as well
  return static_cast<std::uint8_t>(at >= static_cast<float>(kDepthBuckets - 1) ? kDepthBuckets - 1 : at);
}

// The colours of a point of colour `colour` in the nearer and the farther half.
struct CueColours {
  int nearColour = 0;
  int farColour = 0;
};
// `coloured`: the mode has 16 colours and the plot is not in black and white.
CueColours cueColours(int colour, const device::Palette& palette, bool coloured);
bool cueColoured(const PlotContext& p);

// The drawing order far to near: a stable counting sort over the shares of the pool. While
// the redraw projects a share's points (projectCountingLayers: their pixels into sx and sy as
// projectPoints gives them, their layers into `layer`, with x .. layer all from point 0) it
// counts their layers into that share's row of kDepthBuckets counts; layerStarts turns the counts into where each share's points of
// each layer go (the layers in turn, and within one the shares in turn); then placeByDepth
// writes every point k (from 0) at its drawing position, 0 .. count - 1 (the first count / 2
// are the farther half). All three see the same count, so the shares are the same.
void projectCountingLayers(const Projection& projection, const DepthScale scale, const float* x, const float* y,
                           const double* z, std::int16_t* sx, std::int16_t* sy, std::uint8_t* layer,
                           std::uint32_t* counts, std::size_t first, std::size_t last);
void layerStarts(std::vector<std::uint32_t>& counts, std::size_t shares);

// What placeByDepth reads of point k: its layer, its position and its look. The feet of the
// rays within the box go along when dropX is set.
struct DepthSource {
  const std::uint8_t* layer = nullptr;
  const std::int16_t* x = nullptr;
  const std::int16_t* y = nullptr;
  const std::uint8_t* look = nullptr;
  const std::int16_t* dropX = nullptr;
  const std::int16_t* dropY = nullptr;
};
// Where it writes them, count of each: the positions and the looks from the start of a cache
// line (cacheLineStart), the feet of the rays when the source has them.
struct DepthTarget {
  device::MarkPosition* positions = nullptr;
  std::uint8_t* looks = nullptr;
  std::int16_t* dropX = nullptr;
  std::int16_t* dropY = nullptr;
};
// With one share the values go straight to their places (and stay in the caches for the batch
// that reads them next); with more, each share gathers a cache line of each layer at a time
// and writes it past the caches.
void placeByDepth(device::ThreadPool& pool, std::size_t count, const DepthSource& from,
                  const std::vector<std::uint32_t>& starts, const DepthTarget& to);

// `room` resized to hold `count` values from a place on a cache line's start; that place.
inline constexpr std::size_t kCacheLineBytes = 64;
template <class T>
std::size_t cacheLineStart(std::vector<T>& room, std::size_t count) {
  static_assert(kCacheLineBytes % sizeof(T) == 0);
  room.resize(count + kCacheLineBytes / sizeof(T));
  const auto address = reinterpret_cast<std::uintptr_t>(room.data());
  return (kCacheLineBytes - address % kCacheLineBytes) % kCacheLineBytes / sizeof(T);
}

}  // namespace plot
