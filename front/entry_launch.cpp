// Menu entry M: the suite's data entry program run on the open database.
#include "front/entry_launch.h"

#include <unistd.h>

#include "device/commands.h"
#include "device/files.h"
#include "toolkit/dbf_header.h"
#include "toolkit/dbf_records.h"
#include "toolkit/file_chooser.h"
#include "toolkit/frames.h"
#include "toolkit/message_box.h"
#include "toolkit/numbers.h"

namespace front {
namespace {

constexpr const char* kEntryProgram = "QV3ENTRY";
constexpr const char* kDosName = "qv3entry.exe";

// The name under which the entry program is installed in the current folder: its DOS name
// (any letter case), or the same program as an executable without an extension; "" when it
// is not there.
std::string installedEntryProgram() {
  if (device::files::fileExists(kDosName)) return kDosName;
  if (device::files::fileExists(kEntryProgram) &&
      ::access(device::files::hostPath(kEntryProgram).c_str(), X_OK) == 0) {
    return kEntryProgram;
  }
  return {};
}

}  // namespace

std::string entryCommandLine(std::string_view databasePath) {
  return std::string(kEntryProgram) + "/D" + std::string(databasePath) + "/C2 " + "/E" +
         toolkit::formatSuiteNumber(1.0f);
}

bool entryProgramPresent() { return !installedEntryProgram().empty(); }

void runEntryProgram(FrontContext& f) {
  toolkit::ToolkitState& tk = f.tk;
  const std::string program = installedEntryProgram();
  if (program.empty()) {
    toolkit::showMessage(tk, "This option is only available when you install",
                         "the program in your QUORVANT directory");
    return;
  }
  toolkit::resetTextScreen(tk);
  tk.messageLine1.clear();
  tk.messageLine2 = "Edit Database...";
  toolkit::drawMessage(tk);
  toolkit::closeDatabase(tk);
  f.dev.mouse().mouseHide();
  // The program's name ends where its options begin, at the first "/", as the DOS command
  // interpreter reads it; the interpreter here ends it at a blank, so the program is named
  // as installed and followed by a blank, and it gets the options exactly.
  const std::string line = entryCommandLine(tk.databasePath);
  device::runCommand(f.dev, program + " " + line.substr(std::string_view(kEntryProgram).size()));
  f.dev.mouse().mouseReset();
  toolkit::reopenKeepingCodes(tk);
}

}  // namespace front
