// The points of one redraw: projected in slices on the worker threads, given their looks
// (colour and marker per group value), and handed to the console as one batch of marks; and
// read back as they were drawn (forEachDrawnPoint).
#include "plot/point_drawing.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>
#include <vector>

#include "device/mark_batch.h"
#include "device/thread_pool.h"
#include "plot/depth_cue.h"
#include "plot/plot_drawing.h"

namespace plot {

namespace {

// Looks of a store whose groups have no index: one per colour and pattern.
constexpr int kPatternCount = static_cast<int>(kMarkerPatterns.size());
constexpr int kWideLooks = 16 * kPatternCount;

// A point's place in the depth order is written as one 8-byte record, x in bits 0-15, y in
// 16-31 and its look in 32-39 (one store a point where the order takes it), and the records
// are then taken apart in order: everything by value, so that it stays in registers while the
// looks' bytes are written.
inline std::uint64_t placedRecord(std::int16_t x, std::int16_t y, std::uint8_t look) {
  return static_cast<std::uint64_t>(static_cast<std::uint16_t>(x)) |
         static_cast<std::uint64_t>(static_cast<std::uint16_t>(y)) << 16 | static_cast<std::uint64_t>(look) << 32;
}

void unpackPlaced(const std::uint64_t* placed, std::int16_t* x, std::int16_t* y, std::uint8_t* look,
                  std::size_t first, std::size_t last) {
  for (std::size_t at = first; at < last; ++at) {
    const std::uint64_t one = placed[at];
    x[at] = static_cast<std::int16_t>(static_cast<std::uint16_t>(one));
    y[at] = static_cast<std::int16_t>(static_cast<std::uint16_t>(one >> 16));
    look[at] = static_cast<std::uint8_t>(one >> 32);
  }
}

// Depth cueing: the batch's points put in the order far to near, the farther half in the dim
// and the nearer half in the bright colour of each pair (depth_cue.h). The looks become one
// per colour and pattern; the ray feet follow their points.
void orderByDepth(PlotContext& p, bool patterns, std::vector<device::MarkLook>& looks, device::MarkBatch& batch) {
  PlotState& st = p.st;
  DrawnPoints& drawn = st.drawn;
  const PointStore& points = st.points;
  const std::size_t count = batch.count;
  const bool indexed = points.groupsIndexed();
  const bool drops = !drawn.dropX.empty();
  device::ThreadPool& pool = p.dev.workers();

  layerStarts(drawn.depthStarts, static_cast<std::size_t>(pool.sharesFor(count)));

  // The looks of the two halves: for each group value (or, without an index, each point).
  const device::Palette& palette = p.dev.screen().palette();
  const bool coloured = cueColoured(p);
  auto lookOf = [&](float group, bool nearer) {
    const CueColours c = cueColours(groupColour(st, group), palette, coloured);
    return static_cast<std::uint8_t>((nearer ? c.nearColour : c.farColour) * kPatternCount +
                                     (patterns ? markerPattern(group) : 0));
  };
  // Indexed groups: the look of group index g in the farther half at g, in the nearer at
  // 256 + g (so that the half is an offset, not a branch a sorted order makes unforeseeable).
  std::vector<std::uint8_t> halfLooks(indexed ? 512 : 0);
  if (indexed) {
    const std::span<const float> values = points.groupValues();
    for (std::size_t g = 0; g < values.size(); ++g) {
      halfLooks[g] = lookOf(values[g], false);
      halfLooks[256 + g] = lookOf(values[g], true);
    }
  }
  looks.clear();
  for (int k = 0; k < kWideLooks; ++k)
    looks.push_back({k / kPatternCount, static_cast<std::uint8_t>(patterns ? k % kPatternCount : 0)});

  drawn.orderedX.resize(count);
  drawn.orderedY.resize(count);
  drawn.orderedLook.resize(count);
  drawn.orderedDropX.resize(drops ? count : 0);
  drawn.orderedDropY.resize(drops ? count : 0);
  // Each point goes to its place as one record of position and look (one run of writes per
  // layer, which stays in the processor's first cache), and the records are then taken apart
  // in order into the batch's arrays.
  drawn.ordered.resize(count);
  std::uint64_t* const placed = drawn.ordered.data();
  const std::uint8_t* const groupIndex = indexed ? points.groupIndex().data() : nullptr;
  const std::uint8_t* const looksByHalf = halfLooks.data();
  const std::int16_t* const fromX = drawn.x.data();
  const std::int16_t* const fromY = drawn.y.data();
  const std::int16_t* const fromDropX = drawn.dropX.data();
  const std::int16_t* const fromDropY = drawn.dropY.data();
  std::int16_t* const toDropX = drawn.orderedDropX.data();
  std::int16_t* const toDropY = drawn.orderedDropY.data();
  const std::size_t half = count / 2;
  const PointStore* const store = &points;
  const auto* const lookOfPoint = &lookOf;
  // Captured one by one (nothing by reference), so that each share's copy is its own.
  placeByDepth(pool, count, drawn.depthBucket, drawn.depthStarts,
               [half, indexed, drops, groupIndex, looksByHalf, fromX, fromY, fromDropX, fromDropY, placed, toDropX,
                toDropY, store, lookOfPoint](std::size_t k, std::uint32_t at) {
                 const bool nearer = at >= half;
                 const std::uint8_t look = indexed ? looksByHalf[(static_cast<std::size_t>(nearer) << 8) | groupIndex[k]]
                                                   : (*lookOfPoint)(store->group(k + 1), nearer);
                 placed[at] = placedRecord(fromX[k], fromY[k], look);
                 if (drops) {
                   toDropX[at] = fromDropX[k];
                   toDropY[at] = fromDropY[k];
                 }
               });
  std::int16_t* const toX = drawn.orderedX.data();
  std::int16_t* const toY = drawn.orderedY.data();
  std::uint8_t* const toLook = drawn.orderedLook.data();
  pool.forEachShare(count, [placed, toX, toY, toLook](int, std::size_t first, std::size_t last) {
    unpackPlaced(placed, toX, toY, toLook, first, last);
  });

  batch.x = drawn.orderedX.data();
  batch.y = drawn.orderedY.data();
  batch.look = drawn.orderedLook.data();
  batch.looks = looks;
  if (drops) {
    batch.rayEndX = drawn.orderedDropX.data();
    batch.rayEndY = drawn.orderedDropY.data();
  }
}

}  // namespace

void drawPoints(PlotContext& p, const Projection& projection) {
  PlotState& st = p.st;
  const PointStore& points = st.points;
  const std::size_t count = std::min(static_cast<std::size_t>(std::max(st.pointCount, 0)), points.size());
  const bool circles = st.pointsAsCircles == 1;
  const bool dots = st.pointsAsDots == 1;
  const bool patterns = !circles && !dots && st.pointsAsPatterns == 1;
  const bool drops = st.showRaysWithinBox == 1;
  const bool indexed = points.groupsIndexed();

  DrawnPoints& drawn = st.drawn;
  drawn.count = count;
  drawn.x.resize(count);
  drawn.y.resize(count);
  drawn.dropX.resize(drops ? count : 0);
  drawn.dropY.resize(drops ? count : 0);
  drawn.look.resize(indexed ? 0 : count);

  // The shapes: one circle, one pixel, or the ten markers and the empty one.
  std::vector<device::MarkShape> shapes;
  if (circles) {
    shapes.push_back({device::MarkShape::Kind::Circle, kCircleRadius, nullptr});
  } else if (patterns) {
    for (int k = 0; k < kPatternCount; ++k) shapes.push_back({device::MarkShape::Kind::Marker, 0, markerProgram(k)});
  } else {
    shapes.push_back({device::MarkShape::Kind::Pixel, 0, nullptr});   // dots, and no style at all
  }

  // The looks: one per group value met, or (without an index) one per colour and pattern.
  std::vector<device::MarkLook> looks;
  if (indexed) {
    for (const float value : points.groupValues()) {
      looks.push_back({groupColour(st, value), static_cast<std::uint8_t>(patterns ? markerPattern(value) : 0)});
    }
  } else {
    for (int k = 0; k < kWideLooks; ++k)
      looks.push_back({k / kPatternCount, static_cast<std::uint8_t>(patterns ? k % kPatternCount : 0)});
  }

  const float* xs = points.x().data();
  const float* ys = points.y().data();
  const double* zs = points.z().data();
  const float dropZ = static_cast<float>(-(kModelSize / 2));
  // With depth cueing each point's depth layer is counted as it is projected, a piece at a time
  // while its coordinates are at hand in the cache.
  const bool cue = st.explore.depthCue;
  const DepthScale scale = cue ? makeDepthScale(st.view) : DepthScale{};
  if (cue) {
    drawn.depthBucket.resize(count);
    drawn.depthStarts.assign(static_cast<std::size_t>(p.dev.workers().sharesFor(count)) * kDepthBuckets, 0);
  }
  p.dev.workers().forEachShare(count, [&](int share, std::size_t first, std::size_t last) {
    constexpr std::size_t kPiece = 4096;
    for (std::size_t from = first; from < last; from += kPiece) {
      const std::size_t to = std::min(last, from + kPiece);
      projectPoints(projection, xs + from, ys + from, zs + from, to - from, drawn.x.data() + from,
                    drawn.y.data() + from);
      if (cue) {
        countLayers(scale, xs, ys, zs, drawn.depthBucket.data(),
                    drawn.depthStarts.data() + static_cast<std::size_t>(share) * kDepthBuckets, from, to);
      }
    }
    if (drops) {
      projectPointsAt(projection, xs + first, ys + first, dropZ, last - first, drawn.dropX.data() + first,
                      drawn.dropY.data() + first);
    }
    if (!indexed) {
      for (std::size_t k = first; k < last; ++k) {
        const float group = points.group(k + 1);
        drawn.look[k] = static_cast<std::uint8_t>(groupColour(st, group) * kPatternCount + markerPattern(group));
      }
    }
  });

  device::MarkBatch batch;
  batch.count = count;
  batch.x = drawn.x.data();
  batch.y = drawn.y.data();
  batch.look = indexed ? points.groupIndex().data() : drawn.look.data();
  batch.looks = looks;
  batch.shapes = shapes;
  if (cue) orderByDepth(p, patterns, looks, batch);
  // Rays from the origin start at the projected origin of this view, axes drawn or not.
  const ScreenPoint origin = toScreen(projection, 0, 0, 0);
  batch.rayFromOrigin = st.showRaysFromOrigin == 1;
  batch.originX = origin.x;
  batch.originY = origin.y;
  if (drops && !cue) {
    batch.rayEndX = drawn.dropX.data();
    batch.rayEndY = drawn.dropY.data();
  }
  batch.rayColour = kRayColour;
  drawn.looks.assign(batch.looks.begin(), batch.looks.end());
  drawn.byDepth = cue;
  p.console().drawMarks(batch);
}

void forEachDrawnPoint(const PlotState& st, const std::function<void(const DrawnPoint&)>& visit) {
  const DrawnPoints& drawn = st.drawn;
  const bool drops = !drawn.dropX.empty();
  DrawnPoint one;
  one.withDrop = drops;
  auto take = [&](std::size_t lookIndex) {
    one.marked = lookIndex < drawn.looks.size();
    one.look = one.marked ? drawn.looks[lookIndex] : device::MarkLook{};
    visit(one);
  };

  if (!drawn.byDepth) {
    // In number order; the look is the point's own byte, or its group's index in the store.
    const bool ownLooks = drawn.look.size() == drawn.count;
    const std::span<const std::uint8_t> looks = ownLooks ? std::span<const std::uint8_t>(drawn.look) : st.points.groupIndex();
    const std::size_t count = std::min(drawn.count, looks.size());
    for (std::size_t k = 0; k < count; ++k) {
      one.point = static_cast<std::int32_t>(k + 1);
      one.at = {drawn.x[k], drawn.y[k]};
      if (drops) one.drop = {drawn.dropX[k], drawn.dropY[k]};
      take(looks[k]);
    }
    return;
  }

  // Far to near: the batch as drawn is in the ordered arrays; which point stands at each place
  // is the stable counting sort of the points' layers that placed them (the layers in turn,
  // the points of one layer by number).
  const std::size_t count = std::min(drawn.count, drawn.depthBucket.size());
  std::array<std::uint32_t, kDepthBuckets> starts{};
  for (std::size_t k = 0; k < count; ++k) ++starts[drawn.depthBucket[k]];
  std::uint32_t next = 0;
  for (std::uint32_t& start : starts) next += std::exchange(start, next);
  std::vector<std::int32_t> numbers(count);
  for (std::size_t k = 0; k < count; ++k) numbers[starts[drawn.depthBucket[k]]++] = static_cast<std::int32_t>(k + 1);
  for (std::size_t at = 0; at < count; ++at) {
    one.point = numbers[at];
    one.at = {drawn.orderedX[at], drawn.orderedY[at]};
    if (drops) one.drop = {drawn.orderedDropX[at], drawn.orderedDropY[at]};
    take(drawn.orderedLook[at]);
  }
}

}  // namespace plot
