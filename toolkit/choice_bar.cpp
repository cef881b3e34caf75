// The one-line choice bar: buttons "< name >" written at the cursor, chosen by the hot letter
// (the third character of a button) or by a click near the bar's row.
#include "toolkit/choice_bar.h"

#include <algorithm>
#include <string>

#include "device/keys.h"
#include "toolkit/frames.h"
#include "toolkit/text.h"

namespace toolkit {

namespace {

// A click counts when its row is less than this many rows from the bar's row.
constexpr int kClickRowTolerance = 3;

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upperKey(const std::string& key) {
  std::string out = key;
  if (out.size() == 1) out[0] = upper(out[0]);
  return out;
}

// The button a click at `column` selects: the last one starting at or left of it, unless
// the click is right of the bar's end. 0 for none.
int buttonAtColumn(const ToolkitState& tk, int column) {
  if (column > tk.barEndColumn) return 0;
  int hit = 0;
  for (int i = 1; i <= tk.buttonCount && i < static_cast<int>(tk.buttonStartColumns.size()); ++i)
    if (tk.buttonStartColumns[static_cast<std::size_t>(i)] <= column) hit = i;
  return hit;
}

}  // namespace

int runChoiceBar(ToolkitState& tk) {
  device::Console& console = tk.console();
  device::Mouse& mouse = tk.mouse();
  tk.textOverlay = 1;
  const int row = console.cursorRow();

  tk.buttonStartColumns.assign(static_cast<std::size_t>(std::max(tk.buttonCount, 0)) + 1, 0);
  for (int i = 1; i <= tk.buttonCount; ++i) {
    tk.buttonStartColumns[static_cast<std::size_t>(i)] = console.cursorColumn();
    const auto index = static_cast<std::size_t>(i);
    console.writeText(index < tk.buttonLabels.size() ? tk.buttonLabels[index] : std::string());
  }
  tk.barEndColumn = console.cursorColumn();
  console.writeText(":");

  // The prompt row as it stands now, so Space can hide it and bring it back.
  std::string copy;
  for (int column = 1; column <= device::kTextColumns; ++column)
    copy += static_cast<char>(console.readScreenChar(row, column));
  copy.resize(trimRight(copy).size());

  for (;;) {
    writeAt(tk, row, 1, std::string(79, ' '));
    console.placeCursor(row, 1);
    if (tk.textOverlay == 1) writeAt(tk, row, 1, copy);
    mouse.mouseLimit(1, 1, 60, 80);
    mouse.mouseShow();

    bool redraw = false;
    while (!redraw) {
      device::MouseState at;
      if (mouse.detectClick(at)) {
        const int distance = at.row > row ? at.row - row : row - at.row;
        if (distance >= kClickRowTolerance) continue;
        const int hit = buttonAtColumn(tk, at.column);
        if (hit == 0) continue;
        tk.selectedButton = hit;
        mouse.mouseHide();
        return tk.selectedButton;
      }
      const std::string key = console.readKey();
      if (key.empty()) continue;
      tk.pendingKey = key;
      const std::string k = upperKey(key);
      if (k == device::keys::kSpace) {
        tk.textOverlay = tk.textOverlay == 1 ? 0 : 1;
        redraw = true;
        continue;
      }
      if (k != device::keys::kEnter && k != device::keys::kEsc && k.size() == 1) {
        for (int i = 1; i <= tk.buttonCount; ++i) {
          const auto index = static_cast<std::size_t>(i);
          if (index >= tk.buttonLabels.size() || tk.buttonLabels[index].size() < 3) continue;
          if (upper(tk.buttonLabels[index][2]) == k[0]) {
            tk.selectedButton = i;
            break;
          }
        }
      }
      mouse.mouseHide();
      return tk.selectedButton;
    }
  }
}

}  // namespace toolkit
