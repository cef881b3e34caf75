#include "plot/colours.h"

namespace plot {

void changeColours(PlotContext& p, int selector) { p.st.colourSelector = selector; }
std::int64_t paletteTableValue(int) { return 0; }

}  // namespace plot
