// The colour settings of the plot screen.
#pragma once

#include <array>
#include <cstdint>

#include "plot/plot_state.h"

namespace plot {

// 1 next axes colour, 2 next screen colour, 3 next graph colour, 4 black and white, 6 default.
void changeColours(PlotContext& p, int selector);

// The colours a loaded plot file saved (line 20), shown in place of the defaults: the
// display start calls it right after changeColours(p, 6). Uses the three numbers of the
// current mode (EGA attributes, or VGA table entries); does nothing and returns false when
// no plot file supplied colours, when the file holds the other mode's colours
// (savedColourMode), in CGA and Hercules mode, or when a number is out of range, so the
// mode's defaults stay. colourSelector stays 6, so "< default >" and the colour steps go on
// from here.
bool applySavedColours(PlotContext& p);

// The mode whose colours line 20 of a plot file holds (its six numbers in the file's order):
// 12 when they were saved on a VGA display, 9 otherwise. A VGA display draws with the
// attributes 1 (axes) and 2 (graph), which a plot saved there holds as its EGA axes and graph
// numbers; EGA's own axes colour, stepping by 4 from 11 or 15, is never 1. A plot saved in
// CGA or Hercules mode holds EGA's defaults.
int savedColourMode(const std::array<int, 6>& saved);

// The built-in palette table: entry k (1-16) as 65536 * blue + 256 * green + red.
std::int64_t paletteTableValue(int entry);

}  // namespace plot
