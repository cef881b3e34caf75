#include "plot/options_menu.h"

namespace plot {

void runOptionsMenu(PlotContext&) {}

}  // namespace plot
