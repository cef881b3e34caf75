// The points of one redraw, all at once: projected in slices, then stamped in slices laid over
// each other in order (device::Console::drawMarks), on the device's worker threads. The
// picture is the one that drawing the points one by one gives, whatever the number of threads.
#pragma once

#include <cstdint>
#include <functional>

#include "device/mark_batch.h"
#include "plot/plot_state.h"
#include "plot/view_transform.h"

namespace plot {

// Draws points 1 .. pointCount as the display options ask (circles, dots, markers; rays from
// the origin and within the box), each in the colour of its group, later points over
// earlier ones; leaves their pixel positions in st.drawn. `projection` is the redraw's.
void drawPoints(PlotContext& p, const Projection& projection);

// A point as the last redraw drew it: its number, where it went (viewport pixels), its look
// (its colour, and its marker pattern when the points are markers), and the foot of its ray
// within the box when those rays were drawn.
struct DrawnPoint {
  std::int32_t point = 0;   // from 1
  ScreenPoint at;
  device::MarkLook look;
  bool marked = true;       // false for a look the batch lacked: no mark was drawn
  bool withDrop = false;
  ScreenPoint drop;
};

// Visits the points of the last redraw (st.drawn) in the order they were drawn, each over the
// ones before: by number, or far to near with depth cueing. What the screen shows of the
// points, for another picture of them and for the point under a click, without projecting
// them again. Only this reads how st.drawn lays them out.
void forEachDrawnPoint(const PlotState& st, const std::function<void(const DrawnPoint&)>& visit);

}  // namespace plot
