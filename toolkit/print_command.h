// The print utility's command line, built from the printer settings and the capture or print
// request, and run (or, for printer kind 0, the screen-print service).
#pragma once

#include <string>

#include "toolkit/toolkit_state.h"

namespace toolkit {

// "VXPRT /SAVE (PLOT1.PCX) /MV", "VXPRT /PAGE  /R300 /MV /PL/L1", ...; may update printerPort.
// Empty for a print with printer kind 0, which goes to the screen-print service instead.
std::string printCommandLine(ToolkitState& tk);
void runPrintUtility(ToolkitState& tk);

}  // namespace toolkit
