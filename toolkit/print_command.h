// The print utility's command line, built from the printer settings and the capture or print
// request, and run (or, for printer kind 0, the screen-print service).
#pragma once

#include <string>

#include "toolkit/toolkit_state.h"

namespace toolkit {

// "VXPRT /SAVE (PLOT1.PCX) /MV", "VXPRT /PAGE  /R300 /MV /PL/L1", ...; may update printerPort.
// Empty for a print with printer kind 0, which goes to the screen-print service instead.
std::string printCommandLine(ToolkitState& tk);
// Runs the utility and waits for it; a utility that cannot be started is told in a message
// box. The screen-print service (printer kind 0) tells where the print went in a box of its
// own, as the utility does, for kNoticeSeconds (message_box.h) or until a key (not at all
// with printUnattended).
void runPrintUtility(ToolkitState& tk);

}  // namespace toolkit
