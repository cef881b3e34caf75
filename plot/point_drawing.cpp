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

// Depth cueing: the batch's points put in the order far to near (depth_cue.h), each point's
// position and look written where the order takes it, and read there by the batch; the
// farther half takes the dim and the nearer half the bright colour of each look's pair. The
// ray feet follow their points.
void orderByDepth(PlotContext& p, device::MarkBatch& batch) {
  PlotState& st = p.st;
  DrawnPoints& drawn = st.drawn;
  const std::size_t count = batch.count;
  const bool drops = !drawn.dropX.empty();
  device::ThreadPool& pool = p.dev.workers();

  layerStarts(drawn.depthStarts, static_cast<std::size_t>(pool.sharesFor(count)));

  const device::Palette& palette = p.dev.screen().palette();
  const bool coloured = cueColoured(p);
  drawn.nearLooks.clear();
  for (device::MarkLook& look : drawn.looks) {
    const CueColours c = cueColours(look.colour, palette, coloured);
    drawn.nearLooks.push_back({c.nearColour, look.shape});
    look.colour = c.farColour;
  }
  drawn.nearFrom = count / 2;

  drawn.orderedPositionFirst = cacheLineStart(drawn.orderedPositionRoom, count);
  drawn.orderedLookFirst = cacheLineStart(drawn.orderedLookRoom, count);
  drawn.orderedDropX.resize(drops ? count : 0);
  drawn.orderedDropY.resize(drops ? count : 0);
  DepthSource from;
  from.layer = drawn.depthLayer.data();
  from.x = drawn.x.data();
  from.y = drawn.y.data();
  from.look = batch.look;
  DepthTarget to;
  to.positions = drawn.orderedPositionRoom.data() + drawn.orderedPositionFirst;
  to.looks = drawn.orderedLookRoom.data() + drawn.orderedLookFirst;
  if (drops) {
    from.dropX = drawn.dropX.data();
    from.dropY = drawn.dropY.data();
    to.dropX = drawn.orderedDropX.data();
    to.dropY = drawn.orderedDropY.data();
  }
  placeByDepth(pool, count, from, drawn.depthStarts, to);

  batch.positions = drawn.orderedPositions();
  batch.look = drawn.orderedLooks();
  batch.looks = drawn.looks;
  batch.laterLooksFrom = drawn.nearFrom;
  batch.laterLooks = drawn.nearLooks;
  batch.rayEndX = drops ? drawn.orderedDropX.data() : nullptr;
  batch.rayEndY = drops ? drawn.orderedDropY.data() : nullptr;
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
  std::vector<device::MarkLook>& looks = drawn.looks;
  looks.clear();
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
  // With depth cueing each point's depth layer is found and counted as it is projected, from
  // the same loads of its coordinates.
  const bool cue = st.explore.depthCue;
  const DepthScale scale = cue ? makeDepthScale(st.view) : DepthScale{};
  drawn.byDepth = cue;
  if (cue) {
    drawn.depthLayer.resize(count);
    drawn.depthStarts.assign(static_cast<std::size_t>(p.dev.workers().sharesFor(count)) * kDepthBuckets, 0);
  }
  p.dev.workers().forEachShare(count, [&](int share, std::size_t first, std::size_t last) {
    if (cue) {
      projectCountingLayers(projection, scale, xs, ys, zs, drawn.x.data(), drawn.y.data(), drawn.depthLayer.data(),
                            drawn.depthStarts.data() + static_cast<std::size_t>(share) * kDepthBuckets, first, last);
    } else {
      projectPoints(projection, xs + first, ys + first, zs + first, last - first, drawn.x.data() + first,
                    drawn.y.data() + first);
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
  if (cue) orderByDepth(p, batch);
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
  p.console().drawMarks(batch);
}

void forEachDrawnPoint(const PlotState& st, const std::function<void(const DrawnPoint&)>& visit) {
  const DrawnPoints& drawn = st.drawn;
  const bool drops = !drawn.dropX.empty();
  DrawnPoint one;
  one.withDrop = drops;
  auto take = [&](std::size_t lookIndex, const std::vector<device::MarkLook>& looks) {
    one.marked = lookIndex < looks.size();
    one.look = one.marked ? looks[lookIndex] : device::MarkLook{};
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
      take(looks[k], drawn.looks);
    }
    return;
  }

  // Far to near: the batch as drawn is in the ordered arrays; which point stands at each place
  // is the stable counting sort of the points' layers that placed them (the layers in turn,
  // the points of one layer by number).
  const std::size_t count = std::min(drawn.count, drawn.depthLayer.size());
  std::array<std::uint32_t, kDepthBuckets> starts{};
  for (std::size_t k = 0; k < count; ++k) ++starts[drawn.depthLayer[k]];
  std::uint32_t next = 0;
  for (std::uint32_t& start : starts) next += std::exchange(start, next);
  std::vector<std::int32_t> numbers(count);
  for (std::size_t k = 0; k < count; ++k) numbers[starts[drawn.depthLayer[k]]++] = static_cast<std::int32_t>(k + 1);
  const device::MarkPosition* const positions = drawn.orderedPositions();
  const std::uint8_t* const lookIndices = drawn.orderedLooks();
  for (std::size_t at = 0; at < count; ++at) {
    one.point = numbers[at];
    one.at = {positions[at].x, positions[at].y};
    if (drops) one.drop = {drawn.orderedDropX[at], drawn.orderedDropY[at]};
    // The farther half in the looks' colours, the nearer in nearLooks'.
    take(lookIndices[at], at < drawn.nearFrom ? drawn.looks : drawn.nearLooks);
  }
}

}  // namespace plot
