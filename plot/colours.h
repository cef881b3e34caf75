// The colour settings of the plot screen.
#pragma once

#include "plot/plot_state.h"

namespace plot {

// 1 next axes colour, 2 next screen colour, 3 next graph colour, 4 black and white, 6 default.
void changeColours(PlotContext& p, int selector);

// The built-in palette table: entry k (1-16) as 65536 * blue + 256 * green + red.
std::int64_t paletteTableValue(int entry);

}  // namespace plot
