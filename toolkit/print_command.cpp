// The print utility's command line. The utility (VXPRT) works on the screen this program
// leaves: runCommand hands the screen over (QV3_SCREEN) and waits for the utility to end.
// The line reaches the utility as its one argument, with no shell in between, so a picture
// file name the user typed is only ever a file name.
#include "toolkit/print_command.h"

#include "device/commands.h"
#include "device/print_screen.h"
#include "toolkit/message_box.h"
#include "toolkit/numbers.h"

namespace toolkit {

namespace {

// A number as the utility's options carry it: the suite form without its blanks.
std::string bareNumber(double value) {
  std::string text = formatSuiteNumber(static_cast<float>(value));
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

}  // namespace

std::string printCommandLine(ToolkitState& tk) {
  const int mode = roundToInt(tk.screenMode);
  std::string command;
  if (tk.captureMode == 1) {
    command = "/SAVE (" + tk.pcxFileName + ")";
    if (mode == 9) command += " /ME";
    if (mode == 12) command += " /MV";
    return "VXPRT " + command;
  }

  // A device such as "LPT2:" names the port by the number from its 4th character on.
  if (!tk.printerSetting.empty())
    tk.printerPort = tk.printerSetting.size() > 3 ? numericValue(tk.printerSetting.substr(3)) : 0;
  if (tk.printerKind == 0) return {};

  command = "/PAGE ";
  if (mode >= 9) {
    if (tk.printSize == 1) command += " /R100";
    if (tk.printSize == 2) command += " /R150";
    if (tk.printSize == 3) command += " /R300";
  }
  switch (mode) {
    case 2: command += " /R75"; break;
    case 9: command += " /ME "; break;
    case 12: command += " /MV"; break;
    case 3: command += " /MH /R100"; break;
    default: break;
  }
  if (tk.printerKind == 2) command += " /PL";
  if (tk.printerKind == 1) command += " /PE";
  if (tk.printerPort == 0) tk.printerPort = 1;
  command += "/L" + bareNumber(tk.printerPort);
  return "VXPRT " + command;
}

void runPrintUtility(ToolkitState& tk) {
  const std::string line = printCommandLine(tk);
  if (line.empty()) {
    // The screen-print service says where the print went, as the utility does.
    const device::PrintOutcome outcome = device::printScreen(tk.device());
    tk.messageLine1 = outcome.line1;
    tk.messageLine2 = outcome.line2;
    showNotice(tk, tk.printUnattended ? 0 : kNoticeSeconds);
    return;
  }
  // The utility's exit status is not examined: what it reports is its own affair. A utility
  // that cannot be started at all is this program's to tell.
  device::ChildEnvironment extra;
  if (tk.printUnattended) extra.emplace_back(device::kUnattendedVariable, "1");
  std::string why;
  if (device::runCommand(tk.device(), line, extra, &why) == -1)
    showMessageOverPicture(tk, "The print utility VXPRT could not be started:", why);
}

}  // namespace toolkit
