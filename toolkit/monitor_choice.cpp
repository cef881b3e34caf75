// The monitor type question: asked on a choice bar when the marker file "mchoice.ini" exists
// in the current folder (only its existence counts), else the configured mode is taken.
#include "toolkit/monitor_choice.h"

#include <string>

#include "device/files.h"
#include "toolkit/choice_bar.h"
#include "toolkit/numbers.h"

namespace toolkit {

namespace {

// The display name of each mode.
std::string monitorName(int mode) {
  switch (mode) {
    case 2: return "CGA";
    case 3: return "HERC";
    case 9: return "EGA";
    case 12: return "VGA";
    default: return "";
  }
}

std::string toLower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

void chooseMonitor(ToolkitState& tk) {
  if (!device::files::fileExists("mchoice.ini")) {
    tk.screenMode = tk.configuredScreenMode;
    return;
  }
  device::Console& console = tk.console();
  if (console.cursorColumn() != 1) console.writeText("", true);
  console.writeText("Select monitor type:");

  const int configured = roundToInt(tk.configuredScreenMode);
  tk.buttonLabels.assign(1, "");
  tk.buttonLabels.push_back("< " + monitorName(configured) + " >");
  for (int mode : {2, 3, 9, 12})
    if (mode != configured) tk.buttonLabels.push_back("< " + toLower(monitorName(mode)) + " >");
  tk.selectedButton = 1;
  tk.buttonCount = 4;
  runChoiceBar(tk);

  const auto chosen = static_cast<std::size_t>(tk.selectedButton);
  const std::string& label = chosen < tk.buttonLabels.size() ? tk.buttonLabels[chosen] : tk.buttonLabels[0];
  const char letter = label.size() >= 3 ? label[2] : ' ';
  switch (letter) {
    case 'C': case 'c': tk.screenMode = 2; break;
    case 'H': case 'h': tk.screenMode = 3; break;
    case 'E': case 'e': tk.screenMode = 9; break;
    case 'V': case 'v': tk.screenMode = 12; break;
    default: tk.screenMode = tk.configuredScreenMode; break;
  }
}

}  // namespace toolkit
