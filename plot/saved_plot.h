// Saved plot files (.GRF): the save dialog and writer, and the plot program's reader.
#pragma once

#include <string>

#include "plot/plot_state.h"

namespace plot {

void saveGrfFile(PlotContext& p);
// Reads the named file (used unchanged) into the state; throws toolkit::ProgramError when it
// cannot be opened or is too short or malformed.
void loadGrfFile(PlotContext& p, const std::string& name);
// The file's twenty lines as saveGrfFile writes them.
std::string grfFileText(const PlotContext& p);

}  // namespace plot
