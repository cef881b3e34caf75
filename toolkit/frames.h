// Window frames, shadows and colours of every text screen.
#pragma once

#include <string_view>

#include "toolkit/toolkit_state.h"

namespace toolkit {

void applyColourPair(ToolkitState& tk, const ColourPair& pair);
void setWindowColour(ToolkitState& tk);
// Text mode, the screen pair, a cleared screen (the plot program also selects page 0).
void resetTextScreen(ToolkitState& tk);
// Shades the cell under the cursor (same character, 7 on 0); the cursor moves one right.
void drawShadowCell(ToolkitState& tk);
// At `row`, column window.left: the left character, innerWidth lines (196), the right one.
void drawFrameLine(ToolkitState& tk, int row, int leftCode, int rightCode);
// The text centred in the window on `row`: column (innerWidth - length) / 2 + left + 1.
void centreInFrame(ToolkitState& tk, std::string_view text, int row);
// The list menu's window: borders, title and footer (both consumed), shadow, scroll arrows.
void drawListFrame(ToolkitState& tk);
// The frame of the message, yes/no and input boxes: borders and shadow only.
void drawDialogFrame(ToolkitState& tk);

}  // namespace toolkit
