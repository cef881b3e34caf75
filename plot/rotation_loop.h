// The plot display: the view prepared, the first picture drawn, then one command and one full
// redraw after another until the user leaves (or, with "/P", one picture printed).
#pragma once

#include "plot/plot_state.h"

namespace plot {

// Called once by start-up after the graphics mode has been set; returns when the user leaves.
void runPlotLoop(PlotContext& p);

// One step of an auto-rotation: angleStep added to or taken from the angle of the one flag
// that is on (pitch up +, pitch down -, roll down -, roll up +, yaw up +, yaw down -).
void turnOneStep(PlotView& view, const AutoRotation& turn);

// The preparation alone: viewport, starting colours, scaling, angles and step, bar and
// readouts.
void preparePlotDisplay(PlotContext& p);

}  // namespace plot
