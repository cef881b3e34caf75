// The plot display: the view prepared, the first picture drawn, then one command and one full
// redraw after another until the user leaves (or, with "/P", one picture printed).
#pragma once

#include "plot/plot_state.h"

namespace plot {

// Called once by start-up after the graphics mode has been set; returns when the user leaves.
void runPlotLoop(PlotContext& p);

// The preparation alone: viewport, starting colours, scaling, angles and step, bar and
// readouts.
void preparePlotDisplay(PlotContext& p);

}  // namespace plot
