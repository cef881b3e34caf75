// Menu entry M: the suite's data entry program run on the open database.
#include "front/entry_launch.h"

#include <unistd.h>

#include "device/commands.h"
#include "device/files.h"
#include "toolkit/dbf_header.h"
#include "toolkit/file_chooser.h"
#include "toolkit/frames.h"
#include "toolkit/message_box.h"
#include "toolkit/numbers.h"

namespace front {
namespace {

constexpr const char* kEntryProgram = "QV3ENTRY";

}  // namespace

std::string entryCommandLine(std::string_view databasePath) {
  return std::string(kEntryProgram) + "/D" + std::string(databasePath) + "/C2 " + "/E" +
         toolkit::formatSuiteNumber(1.0f);
}

bool entryProgramPresent() {
  // The DOS name of the program, or the same program installed without an extension.
  if (device::files::fileExists("qv3entry.exe")) return true;
  return device::files::fileExists(kEntryProgram) &&
         ::access(device::files::hostPath(kEntryProgram).c_str(), X_OK) == 0;
}

void runEntryProgram(FrontContext& f) {
  toolkit::ToolkitState& tk = f.tk;
  if (!entryProgramPresent()) {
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
  // interpreter reads it; the interpreter here ends it at a blank, so one is put there.
  const std::string line = entryCommandLine(tk.databasePath);
  device::runCommand(f.dev, std::string(kEntryProgram) + " " + line.substr(std::string_view(kEntryProgram).size()));
  f.dev.mouse().mouseReset();
  toolkit::reopenDatabase(tk);
}

}  // namespace front
