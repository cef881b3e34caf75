// The points of one redraw: projected in slices on the worker threads, given their looks
// (colour and marker per group value), and handed to the console as one batch of marks.
#include "plot/point_drawing.h"

#include <algorithm>
#include <array>
#include <vector>

#include "device/mark_batch.h"
#include "device/thread_pool.h"
#include "plot/plot_drawing.h"

namespace plot {

namespace {

// Looks of a store whose groups have no index: one per colour and pattern.
constexpr int kPatternCount = static_cast<int>(kMarkerPatterns.size());
constexpr int kWideLooks = 16 * kPatternCount;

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
  p.dev.workers().forEachShare(count, [&](int, std::size_t first, std::size_t last) {
    projectPoints(projection, xs + first, ys + first, zs + first, last - first, drawn.x.data() + first,
                  drawn.y.data() + first);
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
  // Rays from the origin start at the projected origin of this view, axes drawn or not.
  const ScreenPoint origin = toScreen(projection, 0, 0, 0);
  batch.rayFromOrigin = st.showRaysFromOrigin == 1;
  batch.originX = origin.x;
  batch.originY = origin.y;
  if (drops) {
    batch.rayEndX = drawn.dropX.data();
    batch.rayEndY = drawn.dropY.data();
  }
  batch.rayColour = kRayColour;
  p.console().drawMarks(batch);
}

}  // namespace plot
