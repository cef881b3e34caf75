// The hint line (row 1) and the file line (row 25) shown with list menus.
#pragma once

#include "toolkit/toolkit_state.h"

namespace toolkit {

void drawStatusLines(ToolkitState& tk);

}  // namespace toolkit
