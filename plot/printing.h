// Printing and capture of the plot screen.
#pragma once

#include "plot/plot_state.h"

namespace plot {

void drawTitleLine(PlotContext& p);
void capturePlot(PlotContext& p);
void printPlot(PlotContext& p);
void choosePrintSize(PlotContext& p);
// After each full drawing: with printOnStart set, prints and returns true (the display ends).
bool printAfterFirstDraw(PlotContext& p);

}  // namespace plot
