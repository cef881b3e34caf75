// The hint line (row 1) and the file line (row 25) shown with the list menus.
#include "toolkit/status_lines.h"

#include <string>

#include "toolkit/frames.h"
#include "toolkit/numbers.h"

namespace toolkit {

namespace {

// "F1" and "-Help" take 7 cells, columns 73 to 79.
constexpr int kHotKeyColumn = 73;
constexpr int kRecordCountColumn = 50;
constexpr int kFileRow = 25;

}  // namespace

void drawStatusLines(ToolkitState& tk) {
  device::Console& console = tk.console();
  setWindowColour(tk);
  writeAt(tk, 1, 1, std::string(80, ' '));
  const std::string hint = std::string(10, ' ') + "\x11\xC4" + "to select menu" + "\xC4\x10";
  writeAt(tk, 1, 1, hint);
  // Counts from where the hint left the cursor, so the hint must end by column 73: a negative
  // difference would become a huge length.
  console.writeText(std::string(static_cast<std::size_t>(kHotKeyColumn - console.cursorColumn()), ' '));
  applyColourPair(tk, tk.colours.hotKey);
  console.writeText("F1");
  // The file line below is also drawn in this colour.
  setWindowColour(tk);
  console.writeText("-Help");

  const std::string file = tk.databasePath.empty() ? "NO FILE OPEN" : "Open file:" + tk.databasePath;
  // Blanks cover an earlier, longer path: "NO FILE OPEN" gets 68.
  std::string line = file.size() < 80 ? file + std::string(80 - file.size(), ' ') : file;
  writeAt(tk, kFileRow, 1, line);
  // Written last, over the file line: a path beyond 39 characters is overwritten from column 50.
  if (!tk.databasePath.empty())
    writeAt(tk, kFileRow, kRecordCountColumn, "RECS:" + formatSuiteNumberDouble(tk.recordCount));
}

}  // namespace toolkit
