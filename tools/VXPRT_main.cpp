// VXPRT: the suite's print and capture utility, in the least form the plot program needs.
// It works on the screen its parent left (the file named by QV3_SCREEN) and takes the
// parent's command line tail as its one argument:
//
//   /SAVE (NAME) /MV      (or /ME) writes the screen to NAME: a 16-colour PCX picture
//                         (version 5, run-length encoded, four bit planes, the screen's
//                         palette), or a PNG when NAME ends in ".png"
//   /PAGE  /R300 /MV /PL/L1 ...
//                         prints the screen: /R gives the size (R100 and below large = three
//                         times the screen's width, R150 medium = twice, R300 small = once;
//                         none: medium); the picture goes to the print queue (lp, or the
//                         program QV3_PRINT_QUEUE names) when there is one, else to
//                         PRINT001.PNG, PRINT002.PNG, ... in the current folder, and one line
//                         says where. The printer kind and port options
//                         (/PL /PE /Ln) are the print queue's affair and are read past.
//
// NAME is used only as a file name, relative to the current folder; no command is run on it.
// Exit status: 0 done, 1 the screen or the file could not be read or written, 2 a command
// line this utility does not know.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "device/commands.h"
#include "device/files.h"
#include "device/pcx.h"
#include "device/print_screen.h"
#include "device/screen.h"
#include "device/screen_file.h"
#include "toolkit/text.h"

namespace {

bool endsWithPng(const std::string& name) {
  return name.size() >= 4 && toolkit::upperCase(name.substr(name.size() - 4)) == ".PNG";
}

int fail(const std::string& message, int status) {
  std::fprintf(stderr, "VXPRT: %s\n", message.c_str());
  return status;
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

int save(const device::Screen& screen, const std::string& name) {
  if (name.empty()) return fail("/SAVE needs a file name: /SAVE (NAME)", 2);
  std::string error;
  const bool written = endsWithPng(name)
                           ? device::writePng(device::renderScreen(screen), device::files::hostPath(name), &error)
                           : device::writePcxFile(screen, name, &error);
  if (!written) return fail(name + " not written: " + error, 1);
  std::printf("VXPRT: the screen is saved as %s\n", name.c_str());
  return 0;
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

int page(const device::Screen& screen, const std::string& options) {
  std::string report;
  const bool printed = device::printScreenPicture(screen, printScale(options), report);
  if (!printed) return fail(report, 1);
  std::printf("VXPRT: %s\n", report.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string line = device::programCommandLine(argc, argv);
  const std::size_t start = line.find_first_not_of(' ');
  const std::string command = start == std::string::npos ? "" : line.substr(start);
  const std::string word = toolkit::upperCase(command.substr(0, 5));
  if (word != "/SAVE" && word != "/PAGE")
    return fail("use VXPRT /SAVE (NAME) /MV or VXPRT /PAGE /R300 /MV /PL/L1", 2);

  const char* screenFile = std::getenv(device::kScreenFileVariable);
  device::Screen screen;
  if (screenFile == nullptr || !device::readScreenFile(screenFile, screen))
    return fail("no screen was handed over (QV3_SCREEN)", 1);

  if (word == "/SAVE") return save(screen, saveName(command.substr(5)));
  return page(screen, command.substr(5));
}
