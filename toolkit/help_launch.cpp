// The help viewer "vxhelp", started on this program's help file with the user's screen
// colours ("/" + background * 16 + foreground) and the help topic when there is one.
#include "toolkit/help_launch.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "device/commands.h"
#include "toolkit/frames.h"
#include "toolkit/message_box.h"
#include "toolkit/numbers.h"

namespace toolkit {

namespace {

// A colour of "QV3.ini" as the programs' 16-bit integers hold it: rounded, and kept within
// their range, so that no value of the file makes the code overflow.
std::int64_t colourNumber(double value) {
  return std::clamp<std::int64_t>(roundHalfEven(value), -32768, 32767);
}

}  // namespace

std::string helpCommandLine(const ToolkitState& tk) {
  const std::int64_t colourCode =
      colourNumber(tk.colours.screen.background) * 16 + colourNumber(tk.colours.screen.foreground);
  std::string command = tk.program == Program::Plot ? "vxhelp qvhelp.330 /" : "vxhelp qvgyro.hlp /";
  command += std::to_string(colourCode);
  if (!tk.helpTopic.empty()) command += " /K" + tk.helpTopic;
  return command;
}

void launchHelp(ToolkitState& tk) {
  if (tk.program == Program::Plot) tk.console().setTextMode();
  tk.console().clearScreen();
  // The viewer's outcome is not looked at; a viewer that cannot be started is told.
  std::string why;
  if (device::runCommand(tk.device(), helpCommandLine(tk), {}, &why) == -1)
    showMessage(tk, "The help viewer vxhelp could not be started:", why);
  tk.mouse().mouseReset();
  if (tk.program == Program::Front) resetTextScreen(tk);
}

}  // namespace toolkit
