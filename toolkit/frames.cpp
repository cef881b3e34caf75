// Window frames, shadows and colours of every text screen.
//
// A window's frame covers rows top .. top + innerHeight + 1 and columns left ..
// left + innerWidth + 1; its shadow is one column to the right and one row below, drawn by
// recolouring what is already there, so shading a cell twice changes nothing more.
#include "toolkit/frames.h"

#include <string>

#include "toolkit/numbers.h"

namespace toolkit {

namespace {

constexpr int kShadowForeground = 7, kShadowBackground = 0;

std::string repeat(int count, int code) {
  return count > 0 ? std::string(static_cast<std::size_t>(count), static_cast<char>(code)) : std::string();
}

// Shades the cell at row, column when it lies on the screen.
void shadeAt(ToolkitState& tk, int row, int column) {
  if (row < 1 || row > tk.device().screen().textRows() || column < 1 || column > device::kTextColumns) return;
  tk.console().placeCursor(row, column);
  drawShadowCell(tk);
}

// Steps shared by the list window and the dialogs: top border, sides with their shadow
// cells, bottom border with its shadow cell, shadow row.
void drawFrameBody(ToolkitState& tk) {
  const WindowRect& w = tk.window;
  setWindowColour(tk);
  drawFrameLine(tk, w.top, kTopLeft, kTopRight);
  const std::string side = repeat(1, kVerticalLine) + repeat(w.innerWidth, ' ') + repeat(1, kVerticalLine);
  for (int i = 1; i <= w.innerHeight; ++i) {
    writeAt(tk, w.top + i, w.left, side);
    shadeAt(tk, w.top + i, w.left + w.innerWidth + 2);
  }
  const int bottom = w.top + w.innerHeight + 1;
  drawFrameLine(tk, bottom, kBottomLeft, kBottomRight);
  shadeAt(tk, bottom, w.left + w.innerWidth + 2);
}

void drawShadowRow(ToolkitState& tk) {
  const WindowRect& w = tk.window;
  for (int i = 1; i <= w.innerWidth + 2; ++i) shadeAt(tk, w.top + w.innerHeight + 2, w.left + i);
}

}  // namespace

void writeAt(ToolkitState& tk, int row, int column, std::string_view text) {
  if (row < 1 || row > tk.device().screen().textRows()) return;
  if (column < 1) {
    const auto skip = static_cast<std::size_t>(1 - column);
    text = skip < text.size() ? text.substr(skip) : std::string_view();
    column = 1;
  }
  if (column > device::kTextColumns) return;
  const auto room = static_cast<std::size_t>(device::kTextColumns - column + 1);
  if (text.size() > room) text = text.substr(0, room);
  tk.console().placeCursor(row, column);
  tk.console().writeText(text);
}

void fitDialogOnScreen(ToolkitState& tk) {
  WindowRect& w = tk.window;
  if (w.left < 1) w.left = 1;
  if (w.left + w.innerWidth + 1 > device::kTextColumns) w.innerWidth = device::kTextColumns - w.left - 1;
}

void writeInside(ToolkitState& tk, int row, int column, std::string_view text) {
  const WindowRect& w = tk.window;
  if (column < w.left + 1) column = w.left + 1;
  const int room = w.left + w.innerWidth - column + 1;
  if (room <= 0) return;
  if (static_cast<int>(text.size()) > room) text = text.substr(0, static_cast<std::size_t>(room));
  writeAt(tk, row, column, text);
}

void applyColourPair(ToolkitState& tk, const ColourPair& pair) {
  tk.console().setTextColour(roundToInt(pair.foreground), roundToInt(pair.background));
}

void setWindowColour(ToolkitState& tk) { applyColourPair(tk, tk.colours.window); }

void resetTextScreen(ToolkitState& tk) {
  // Text mode is always display page 0 with 80 columns here, for both programs.
  tk.console().setTextMode();
  applyColourPair(tk, tk.colours.screen);
  tk.console().clearScreen();
}

void drawShadowCell(ToolkitState& tk) {
  device::Console& console = tk.console();
  const int row = console.cursorRow(), column = console.cursorColumn();
  const int ch = console.readScreenChar(row, column);
  console.setTextColour(kShadowForeground, kShadowBackground);
  console.writeText(std::string(1, static_cast<char>(ch)));
  setWindowColour(tk);
}

void drawFrameLine(ToolkitState& tk, int row, int leftCode, int rightCode) {
  writeAt(tk, row, tk.window.left,
          repeat(1, leftCode) + repeat(tk.window.innerWidth, kHorizontalLine) + repeat(1, rightCode));
}

void centreInFrame(ToolkitState& tk, std::string_view text, int row) {
  const int length = static_cast<int>(text.size());
  writeAt(tk, row, (tk.window.innerWidth - length) / 2 + tk.window.left + 1, text);
}

void drawListFrame(ToolkitState& tk) {
  const WindowRect& w = tk.window;
  drawFrameBody(tk);
  if (!tk.windowTitle.empty()) {
    centreInFrame(tk, tk.windowTitle, w.top);
    tk.windowTitle.clear();
  }
  writeAt(tk, w.top + 1, w.left + w.innerWidth + 1, repeat(1, kUpArrow));
  writeAt(tk, w.top + w.innerHeight, w.left + w.innerWidth + 1, repeat(1, kDownArrow));
  drawShadowRow(tk);
  if (!tk.windowFooter.empty()) {
    centreInFrame(tk, tk.windowFooter, w.top + w.innerHeight + 1);
    tk.windowFooter.clear();
  }
}

void drawDialogFrame(ToolkitState& tk) {
  drawFrameBody(tk);
  drawShadowRow(tk);
}

}  // namespace toolkit
