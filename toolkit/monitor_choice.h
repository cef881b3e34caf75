// The monitor type question, asked when "mchoice.ini" exists.
#pragma once

#include "toolkit/toolkit_state.h"

namespace toolkit {

void chooseMonitor(ToolkitState& tk);  // sets screenMode

}  // namespace toolkit
