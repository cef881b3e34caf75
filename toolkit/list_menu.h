// The framed, scrolling list menu of both programs.
#pragma once

#include "toolkit/toolkit_state.h"

namespace toolkit {

void runListMenu(ToolkitState& tk);

// The scroll thumb's row for first visible entry F of N entries in V rows of a window whose
// top border is at `top` (pure, for tests).
int scrollThumbRow(int top, int visibleRows, double firstItem, int itemCount);

}  // namespace toolkit
