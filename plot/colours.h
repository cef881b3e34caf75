// The colour settings of the plot screen.
#pragma once

#include "plot/plot_state.h"

namespace plot {

// 1 next axes colour, 2 next screen colour, 3 next graph colour, 4 black and white, 6 default.
void changeColours(PlotContext& p, int selector);

// The colours a loaded plot file saved (line 20), shown in place of the defaults: the
// display start calls it right after changeColours(p, 6). Uses the three numbers of the
// current mode (EGA attributes, or VGA table entries); does nothing and returns false when
// no plot file supplied colours, in CGA and Hercules mode, or when a number is out of range.
// colourSelector stays 6, so "< default >" and the colour steps go on from here.
bool applySavedColours(PlotContext& p);

// The built-in palette table: entry k (1-16) as 65536 * blue + 256 * green + red.
std::int64_t paletteTableValue(int entry);

}  // namespace plot
