// The points of one redraw, all at once: projected in slices, then stamped in slices laid over
// each other in order (device::Console::drawMarks), on the device's worker threads. The
// picture is the one that drawing the points one by one gives, whatever the number of threads.
#pragma once

#include "plot/plot_state.h"
#include "plot/view_transform.h"

namespace plot {

// Draws points 1 .. pointCount as the display options ask (circles, dots, markers; rays from
// the origin and within the box), each in the colour of its group, later points over
// earlier ones; leaves their pixel positions in st.drawn. `projection` is the redraw's.
void drawPoints(PlotContext& p, const Projection& projection);

}  // namespace plot
