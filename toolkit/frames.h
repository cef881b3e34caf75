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

// Writes `text` at row, column in the current colours, cut to the columns 1-80 of that row
// so that a long line never wraps onto the next row or scrolls the screen; the cursor ends
// after the last character written. Every window writes its pieces through this.
void writeAt(ToolkitState& tk, int row, int column, std::string_view text);
// A dialog box too wide for the screen (lines longer than the screen allows) is moved to
// column 1 and narrowed to end at column 80, so its frame stays whole; any other box keeps
// its place. writeInside then writes a line at `column`, kept within the box's inside.
void fitDialogOnScreen(ToolkitState& tk);
void writeInside(ToolkitState& tk, int row, int column, std::string_view text);
// Code page 437 characters of the frames.
inline constexpr int kHorizontalLine = 196, kVerticalLine = 179, kTopLeft = 218, kTopRight = 191,
                     kBottomLeft = 192, kBottomRight = 217, kUpArrow = 24, kDownArrow = 25;

}  // namespace toolkit
