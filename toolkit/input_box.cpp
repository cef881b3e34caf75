// The framed input box: one or two prompt lines and an edit field of inputWidth cells, in
// grey on black, edited by the line editor.
#include "toolkit/input_box.h"

#include <algorithm>
#include <string>

#include "toolkit/frames.h"
#include "toolkit/line_editor.h"
#include "toolkit/text.h"

namespace toolkit {

namespace {

constexpr int kBoxTop = 10, kBoxInnerHeight = 5;
constexpr int kPrompt1Row = 12, kPrompt2Row = 13, kFieldRow = 14;
constexpr int kNarrowestPrompt = 20;
constexpr int kFieldForeground = 7, kFieldBackground = 0;

int length(const std::string& text) { return static_cast<int>(text.size()); }

}  // namespace

std::string askInput(ToolkitState& tk) {
  device::Console& console = tk.console();
  int w = std::max(length(tk.messageLine1), length(tk.messageLine2));
  if (w < kNarrowestPrompt) w = kNarrowestPrompt;
  if (w < tk.inputWidth) w = tk.inputWidth + 2;
  if (tk.inputWidth == 0) tk.inputWidth = w - 6;

  setWindowColour(tk);
  tk.window.left = (80 - w - 10) / 2;
  tk.window.innerWidth = w + 8;
  tk.window.top = kBoxTop;
  tk.window.innerHeight = kBoxInnerHeight;
  fitDialogOnScreen(tk);
  drawDialogFrame(tk);
  writeInside(tk, kPrompt1Row, (tk.window.innerWidth - length(tk.messageLine1)) / 2 + tk.window.left, tk.messageLine1);
  writeInside(tk, kPrompt2Row, (tk.window.innerWidth - length(tk.messageLine2)) / 2 + tk.window.left, tk.messageLine2);
  // The field keeps inside the box too.
  if (tk.inputWidth > tk.window.innerWidth - 2) tk.inputWidth = std::max(tk.window.innerWidth - 2, 1);

  const int fieldColumn = (tk.window.innerWidth - tk.inputWidth) / 2 + tk.window.left;
  console.setTextColour(kFieldForeground, kFieldBackground);
  writeAt(tk, kFieldRow, fieldColumn, std::string(static_cast<std::size_t>(std::max(tk.inputWidth, 0)), ' '));
  console.placeCursor(kFieldRow, fieldColumn, true);

  tk.editText.clear();
  if (tk.inputPresetSet == 1) {
    tk.editText = tk.inputPreset;
    tk.editText.resize(trimRight(tk.editText).size());
    // A preset longer than the field is cut to it, so it cannot run over the frame.
    if (length(tk.editText) > tk.inputWidth) tk.editText.resize(static_cast<std::size_t>(std::max(tk.inputWidth, 0)));
  }
  tk.fieldWidth = tk.inputWidth;
  console.writeText(tk.editText);
  editLine(tk);

  tk.inputResult = tk.dialogExit == 7 ? std::string() : tk.editText;
  tk.inputPresetSet = 0;
  tk.messageLine1.clear();
  tk.messageLine2.clear();
  return tk.inputResult;
}

}  // namespace toolkit
