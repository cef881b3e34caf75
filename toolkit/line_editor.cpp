// The single-row line editor: edits editText in place in a field of fieldWidth cells that
// starts where the text shown before the cursor starts, and, when an ending key arrives,
// returns what the field shows on the screen (leading blanks removed).
#include "toolkit/line_editor.h"

#include <algorithm>
#include <string>

#include "device/keys.h"
#include "toolkit/frames.h"
#include "toolkit/text.h"

namespace toolkit {

namespace {

const char* const kFullFieldTone = "o1c64";

// The first `count` characters of `text` (all of them when count is larger, none below 0).
std::string head(const std::string& text, int count) {
  return text.substr(0, static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(text.size()))));
}
// The characters from 1-based position `position` on.
std::string tailFrom(const std::string& text, int position) {
  const int index = position - 1;
  if (index >= static_cast<int>(text.size())) return {};
  return text.substr(static_cast<std::size_t>(std::max(index, 0)));
}

}  // namespace

void editLine(ToolkitState& tk) {
  device::Console& console = tk.console();
  namespace keys = device::keys;

  const int width = std::max(tk.fieldWidth, 1);
  tk.fieldRow = console.cursorRow();
  int cursor = console.cursorColumn();
  tk.fieldStart = cursor - static_cast<int>(tk.editText.size());
  tk.dialogExit = 0;
  tk.endedByEnter = tk.endedByDown = tk.endedByUp = tk.endedByPgDn = tk.endedByPgUp = tk.endedByF1 =
      tk.endedByF7 = false;
  if (width == 1 && tk.editText.size() == 1) cursor -= 1;
  console.placeCursor(tk.fieldRow, cursor, true);

  const int lastCell = tk.fieldStart + width - 1;
  // The text and one blank after it, kept to the field: a Del at the end of a full field
  // must not blank the cell beyond it.
  auto reprint = [&] {
    writeAt(tk, tk.fieldRow, tk.fieldStart, (tk.editText + " ").substr(0, static_cast<std::size_t>(width)));
  };

  for (;;) {
    const std::string key = console.readKey();
    if (key.empty()) continue;
    tk.pendingKey = key;
    const int length = static_cast<int>(tk.editText.size());
    const int offset = cursor - tk.fieldStart;  // characters left of the cursor

    if (key == keys::kEsc) {
      writeAt(tk, tk.fieldRow, tk.fieldStart, std::string(static_cast<std::size_t>(width), ' '));
      tk.editText.clear();
      tk.dialogExit = 7;
      return;
    }
    bool* ending = nullptr;
    if (key == keys::kEnter) ending = &tk.endedByEnter;
    else if (key == keys::kDown) ending = &tk.endedByDown;
    else if (key == keys::function(7)) ending = &tk.endedByF7;
    else if (key == keys::function(1)) ending = &tk.endedByF1;
    else if (key == keys::kUp) ending = &tk.endedByUp;
    else if (key == keys::kPgDn) ending = &tk.endedByPgDn;
    else if (key == keys::kPgUp) ending = &tk.endedByPgUp;
    if (ending != nullptr) {
      *ending = true;
      break;
    }

    if (key == keys::kBackspace) {
      if (length > 0 && cursor > tk.fieldStart) {
        tk.editText = head(tk.editText, offset - 1) + tailFrom(tk.editText, offset + 1);
        reprint();
        cursor -= 1;
      }
    } else if (key == keys::kLeft) {
      if (cursor > tk.fieldStart) cursor -= 1;
    } else if (key == keys::kRight) {
      if (cursor < lastCell) cursor += 1;
    } else if (key == keys::kHome) {
      cursor = tk.fieldStart;
    } else if (key == keys::kEnd) {
      cursor = tk.fieldStart + length;
    } else if (key == keys::kDel) {
      // Also on a one-character text: the character goes and the edit goes on.
      tk.editText = head(tk.editText, offset) + tailFrom(tk.editText, offset + 2);
      reprint();
    } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32) {
      if (width == 1) {
        tk.editText = key;
        writeAt(tk, tk.fieldRow, tk.fieldStart, key);
      } else if (length >= width || cursor > lastCell) {
        // A full field, or the cursor standing just past a field that has no room there.
        console.playMusic(kFullFieldTone);
      } else if (offset > length) {
        // Typed past the end: the blanks in between become part of the text, as they are
        // on the screen, so later edits of the text and the field stay alike.
        tk.editText += std::string(static_cast<std::size_t>(offset - length), ' ') + key;
        writeAt(tk, tk.fieldRow, cursor, key);
        cursor += 1;
      } else {
        tk.editText = head(tk.editText, offset) + key + tailFrom(tk.editText, offset + 1);
        writeAt(tk, tk.fieldRow, tk.fieldStart, tk.editText);
        cursor += 1;
      }
    }
    // Every other control or extended key is ignored.
    console.placeCursor(tk.fieldRow, cursor, true);
  }

  // The field as the screen shows it, leading blanks removed.
  std::string shown;
  for (int column = tk.fieldStart; column <= lastCell; ++column)
    shown += static_cast<char>(console.readScreenChar(tk.fieldRow, column));
  tk.editText = std::string(trimLeft(shown));
}

}  // namespace toolkit
