// Printing and capture of the plot screen.
#pragma once

#include <string>

#include "plot/plot_state.h"

namespace plot {

// Row 1 at column (80 - length) / 2 (halves to even); a text longer than 78 characters starts
// at column 1, cut at the screen's edge. The options menu's title line uses it as well.
void writeCentredRow1(PlotContext& p, const std::string& text);

void drawTitleLine(PlotContext& p);
void capturePlot(PlotContext& p);
void printPlot(PlotContext& p);
void choosePrintSize(PlotContext& p);
// After each full drawing: with printOnStart set, prints and returns true (the display ends).
bool printAfterFirstDraw(PlotContext& p);

}  // namespace plot
