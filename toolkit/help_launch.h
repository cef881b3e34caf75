// Starts the suite's help viewer on this program's help file and topic.
#pragma once

#include <string>

#include "toolkit/toolkit_state.h"

namespace toolkit {

// "vxhelp qvhelp.330 /31" (plot) or "vxhelp qvgyro.hlp /31 /K##GRAF" (front).
std::string helpCommandLine(const ToolkitState& tk);
void launchHelp(ToolkitState& tk);

}  // namespace toolkit
