// The options menu: display options, saving the plot, the title.
#pragma once

#include "plot/plot_state.h"

namespace plot {

void runOptionsMenu(PlotContext& p);

}  // namespace plot
