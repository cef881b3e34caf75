// VXPRT: the suite's print and capture utility, in the least form the plot program needs.
// It works on the screen its parent left (the file named by QV3_SCREEN) and takes the
// parent's command line tail as its one argument:
//
//   /SAVE (NAME) /MV      (or /ME) writes the screen to NAME: a 16-colour PCX picture
//                         (version 5, run-length encoded, four bit planes, the screen's
//                         palette), or a PNG when NAME ends in ".png"
//   /PAGE  /R300 /MV /PL/L1 ...
//                         prints the screen, dark on white as a printed page of it was: /R
//                         gives the size (R100 and below large = three times the screen's
//                         width, R150 medium = twice, R300 small = once; none: medium); the
//                         picture goes to the print queue (lp, or the program QV3_PRINT_QUEUE
//                         names) when there is one, else to PRINT001.PNG, PRINT002.PNG, ... in
//                         the current folder. The printer kind and port options (/PL /PE /Ln)
//                         are the print queue's affair and are read past.
//
// Then it says, on the screen it was handed, in a message box, where the picture or the print
// went (or why it failed), until a key or a click comes or three seconds have passed; with
// QV3_UNATTENDED=1 (a run that prints and ends at once) it shows the box without waiting. The
// same is said in one line on standard output (standard error for a failure).
//
// NAME is used only as a file name, relative to the current folder; no command is run on it.
// Exit status: 0 done, 1 the screen or the file could not be read or written, 2 a command
// line this utility does not know.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "device/commands.h"
#include "device/device.h"
#include "device/files.h"
#include "device/pcx.h"
#include "device/print_screen.h"
#include "device/program_exit.h"
#include "device/screen.h"
#include "device/screen_file.h"
#include "toolkit/message_box.h"
#include "toolkit/text.h"
#include "toolkit/toolkit_state.h"

namespace {

// What the utility did, as its exit status and its message box's two lines.
struct Outcome {
  int status = 0;
  std::string line1, line2;
};

bool endsWithPng(const std::string& name) {
  return name.size() >= 4 && toolkit::upperCase(name.substr(name.size() - 4)) == ".PNG";
}

Outcome failed(int status, std::string line1, std::string line2 = {}) {
  return {status, std::move(line1), std::move(line2)};
}

// "/SAVE (NAME) /MV": the name runs from the first "(" to the last ")", so that a name may
// itself hold parentheses; without them it is the first word.
std::string saveName(const std::string& rest) {
  const std::size_t open = rest.find('(');
  const std::size_t close = rest.rfind(')');
  if (open != std::string::npos && close != std::string::npos && close > open)
    return rest.substr(open + 1, close - open - 1);
  const std::size_t start = rest.find_first_not_of(' ');
  if (start == std::string::npos) return {};
  return rest.substr(start, rest.find(' ', start) - start);
}

Outcome save(const device::Screen& screen, const std::string& name) {
  namespace fs = std::filesystem;
  if (name.empty()) return failed(2, "Not saved: /SAVE needs a file name: /SAVE (NAME)");
  std::string error;
  const std::string path = device::files::hostPath(name);
  const bool written = endsWithPng(name) ? device::writePng(device::renderScreen(screen), path, &error)
                                         : device::writePcxFile(screen, name, &error);
  std::error_code ignored;
  const fs::path whole = fs::absolute(path, ignored);
  if (!written) {
    const fs::path folder = whole.parent_path();
    if (!fs::is_directory(folder, ignored)) error = "there is no folder " + folder.string();
    return failed(1, "Not saved: " + device::pathForMessage(name, device::kMessageLineWidth - 11),
                  device::pathForMessage(error, device::kMessageLineWidth));
  }
  return {0, "Saved: the screen is the picture " + device::pathForMessage(name, device::kMessageLineWidth - 33),
          "in " + device::pathForMessage(whole.parent_path().string(), device::kMessageLineWidth - 3)};
}

// The print size from "/R" and its dots per inch.
int printScale(const std::string& options) {
  const std::string text = toolkit::upperCase(options);
  for (std::size_t at = text.find("/R"); at != std::string::npos; at = text.find("/R", at + 2)) {
    std::size_t end = at + 2;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    if (end > at + 2) return device::printScaleForResolution(std::atoi(text.c_str() + at + 2));
  }
  return device::kDefaultPrintScale;
}

Outcome page(const device::Screen& screen, const std::string& options) {
  const device::PrintOutcome printed = device::printScreenPicture(screen, printScale(options));
  return {printed.printed ? 0 : 1, printed.line1, printed.line2};
}

// The message box on the handed screen, in a window of its own or headless as the parent
// runs, continuing the parent's key script.
void showOnScreen(const char* screenFile, const Outcome& outcome) {
  std::unique_ptr<device::Device> dev = device::Device::forProgram("VXPRT");
  if (!dev || !device::readScreenFile(screenFile, dev->screen())) return;
  const char* unattended = std::getenv(device::kUnattendedVariable);
  const bool wait = unattended == nullptr || std::string(unattended) != "1";
  toolkit::ToolkitState tk(*dev, toolkit::Program::Plot);
  tk.messageLine1 = outcome.line1;
  tk.messageLine2 = outcome.line2;
  try {
    toolkit::showNotice(tk, wait ? toolkit::kNoticeSeconds : 0);
  } catch (const device::ProgramExit&) {
    // The window was closed: the work is done all the same.
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string line = device::programCommandLine(argc, argv);
  const std::size_t start = line.find_first_not_of(' ');
  const std::string command = start == std::string::npos ? "" : line.substr(start);
  const std::string word = toolkit::upperCase(command.substr(0, 5));

  const char* screenFile = std::getenv(device::kScreenFileVariable);
  device::Screen screen;
  const bool handed = screenFile != nullptr && device::readScreenFile(screenFile, screen);

  Outcome outcome;
  if (word != "/SAVE" && word != "/PAGE") {
    outcome = failed(2, "VXPRT: use VXPRT /SAVE (NAME) /MV or VXPRT /PAGE /R300 /MV /PL/L1");
  } else if (!handed) {
    outcome = failed(1, "VXPRT: no screen was handed over (QV3_SCREEN)");
  } else if (word == "/SAVE") {
    outcome = save(screen, saveName(command.substr(5)));
  } else {
    outcome = page(screen, command.substr(5));
  }

  const std::string text = outcome.line2.empty() ? outcome.line1 : outcome.line1 + " " + outcome.line2;
  if (outcome.status == 0) {
    std::printf("VXPRT: %s\n", text.c_str());
  } else {
    std::fprintf(stderr, "%s%s\n", text.rfind("VXPRT: ", 0) == 0 ? "" : "VXPRT: ", text.c_str());
  }
  std::fflush(nullptr);
  if (handed) showOnScreen(screenFile, outcome);
  return outcome.status;
}
