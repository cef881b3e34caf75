// The framed, scrolling list menu of both programs.
#pragma once

#include "toolkit/toolkit_state.h"

namespace toolkit {

// Shows buttonLabels 1 .. menuItemCount in a framed list (tk.window; zeros are derived) and
// runs it until an entry is chosen, Esc, a sideways move or an enabled function key; the
// outcome is left in dialogExit, chosenItem, functionKeyPressed, selectedButton and
// firstVisibleItem (see the list menu fields of ToolkitState). F1 shows help, puts the text
// screen back as it was (the caller's rows around the list included) and starts over with
// the same title and footer. A click on an entry shows the bar on it, pauses two ticks, and
// ends the menu; Enter in an empty list chooses nothing.
void runListMenu(ToolkitState& tk);

// The scroll thumb's row for first visible entry F of N entries in V rows of a window whose
// top border is at `top` (pure, for tests).
int scrollThumbRow(int top, int visibleRows, double firstItem, int itemCount);

}  // namespace toolkit
