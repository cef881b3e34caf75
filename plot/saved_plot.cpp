#include "plot/saved_plot.h"

namespace plot {

void saveGrfFile(PlotContext&) {}
void loadGrfFile(PlotContext& p, const std::string&) { p.st.grfLoaded = 1; }
std::string grfFileText(const PlotContext&) { return {}; }

}  // namespace plot
