// Start-up of the front program, "QV3.ini", the pass file, and the two ways out.
#include "front/startup.h"

#include <vector>

#include "device/commands.h"
#include "device/files.h"
#include "device/program_exit.h"
#include "front/front_text.h"
#include "front/module_menu.h"
#include "toolkit/dbf_records.h"
#include "front/saved_plot_chooser.h"
#include "toolkit/configuration.h"
#include "toolkit/dbf_header.h"
#include "toolkit/error_report.h"
#include "toolkit/file_chooser.h"
#include "toolkit/frames.h"
#include "toolkit/items.h"
#include "toolkit/message_box.h"
#include "toolkit/numbers.h"

namespace front {
namespace {

constexpr const char* kConfigurationFile = "QV3.ini";
constexpr const char* kPassFile = "pass.ace";
constexpr const char* kPassFileReturn = "PASS.ACE";
constexpr const char* kHelpTopic = "##GRAF";

// Writing "PASS.ACE" failed: the error report's code for a device input/output error.
constexpr int kWriteErrorCode = 57;
constexpr int kPassFileLocation = 2100;

// What a missing or unreadable "QV3.ini" leaves: no data folder, the CGA mode, the standard
// colour scheme and the printer "LPT1:" of kind 0 on port 1.
void applyDefaultConfiguration(toolkit::ToolkitState& tk) {
  tk.dataFolder.clear();
  tk.configuredScreenMode = 2;
  tk.colours = toolkit::ColourScheme{};
  tk.printerSetting = "LPT1:";
  tk.printerKind = 0;
  tk.printerPort = 1;
}

// The numbers of a line written as the suite writes numbers (" 2  0 "): items separated by
// blanks or commas.
std::vector<double> numbersOfLine(std::string_view line) {
  std::vector<double> numbers;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == ',')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != ',') ++i;
    if (i > start) numbers.push_back(toolkit::numericValue(line.substr(start, i - start)));
  }
  return numbers;
}

}  // namespace

void showTitleScreen(FrontContext& f) {
  device::Console& c = f.console();
  c.placeCursor(12, 36);
  c.writeText("QUORVANT");
  const std::string& title = f.st.moduleTitle;
  c.placeCursor(14, toolkit::roundToInt((80.0 - static_cast<double>(title.size())) / 2.0));
  c.writeText(title);
  // The column 29 - length / 2, taken to the nearest integer as a whole (27.5 -> 28).
  int column = toolkit::roundToInt(29.0 - static_cast<double>(f.tk.dataFolder.size()) / 2.0);
  if (column < 1) column = 1;   // a folder name longer than the row starts at column 1
  c.placeCursor(20, column);
  c.writeText("Default file path is :" + f.tk.dataFolder);
  c.playMusic("MFp1p8");        // a silent pause of 2.25 seconds
}

namespace {

// Throws away every key typed ahead during the title screen. A key script types each of its
// keys when a read takes it, so none of them is waiting ahead: the discarding stops at a
// scripted item and leaves the script whole; and without live input (headless) nothing can
// have been typed.
void discardWaitingKeys(FrontContext& f) {
  device::Device& d = f.dev;
  if (!d.backend().hasLiveInput()) return;
  for (;;) {
    if (d.scriptPosition() < d.script().size()) return;
    if (f.console().readKey().empty()) return;
  }
}

// A saved plot named on the command line: looked for and read in the current folder (or
// where its own folder says), shown, and the program ends after the plot. Options alone name
// no plot: every plot of the run gets them.
void startWithCommandLinePlot(FrontContext& f) {
  FrontState& st = f.st;
  const CommandLinePlot plot = splitCommandLine(st.commandLine);
  st.optionTail = plot.optionTail;
  if (plot.name.empty()) return;
  if (!device::files::fileExists(plot.name)) {
    toolkit::showMessage(f.tk, "", "GRF file named " + plot.name + " not found");
    return;
  }
  st.startedWithPlotFile = 1;
  st.grfPath = plot.name;   // the file that was found is the file read
  readSavedPlot(f);
  showSavedPlot(f);
}

}  // namespace

bool loadConfigurationText(toolkit::ToolkitState& tk, std::optional<std::string_view> text) {
  if (text && toolkit::readConfiguration(tk, *text)) return true;
  applyDefaultConfiguration(tk);
  return false;
}

void loadConfiguration(FrontContext& f) {
  std::string text;
  if (device::files::readWholeFile(kConfigurationFile, text)) {
    loadConfigurationText(f.tk, text);
  } else {
    loadConfigurationText(f.tk, std::nullopt);
  }
}

void readPassFileLines(FrontContext& f, const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  f.tk.databasePath = std::string(trimBoth(lines[0]));
  if (f.tk.databasePath == "NULL") f.tk.databasePath.clear();
  if (lines.size() < 2) return;
  // Taken as read: a line of blanks still says the main menu started the program.
  f.st.mainMenuTag = lines[1];
  if (lines.size() < 3) return;
  const std::vector<double> numbers = numbersOfLine(lines[2]);
  if (!numbers.empty()) f.st.passCode = numbers[0];
  if (numbers.size() > 1) f.st.passValue = numbers[1];
}

void readPassFile(FrontContext& f) {
  std::vector<std::string> lines;
  if (device::files::readTextLines(f.tk.dataFolder + kPassFile, lines)) readPassFileLines(f, lines);
}

std::string passFileText(const FrontContext& f) {
  const std::string& path = f.tk.databasePath;
  // A line end or Ctrl+Z in the name would break the file's lines: they go as blanks.
  return device::files::joinCrLf({path.empty() ? std::string("NULL") : toolkit::itemText(path), "RESTART",
                                  toolkit::formatSuiteNumber(2.0f) +
                                      toolkit::formatSuiteNumber(static_cast<float>(f.st.passValue))});
}

void returnToMainMenu(FrontContext& f) {
  toolkit::closeDatabase(f.tk);
  if (f.st.mainMenuTag.empty()) quitFrontProgram(f);
  std::string error;
  if (!device::files::writeFileAtomically(f.tk.dataFolder + kPassFileReturn, passFileText(f), &error)) {
    throw toolkit::ProgramError{kWriteErrorCode, kPassFileLocation, error};
  }
  // The suite's main menu is started only when it is installed; without it the program ends
  // as "Q) Quit to DOS" does.
  if (!device::findProgram("QV3").empty()) device::startInPlace(f.dev, "QV3");
  quitFrontProgram(f);
}

void quitFrontProgram(FrontContext& f) {
  toolkit::resetTextScreen(f.tk);
  throw device::ProgramExit{0};
}

CommandLinePlot splitCommandLine(std::string_view commandLine) {
  CommandLinePlot out;
  std::string_view name = commandLine;
  if (const auto slash = commandLine.find('/'); slash != std::string_view::npos) {
    out.optionTail = std::string(commandLine.substr(slash));
    name = commandLine.substr(0, slash);
  }
  out.name = std::string(trimBoth(name));
  if (!out.name.empty() && !device::files::hasExtension(out.name)) out.name += ".GRF";
  return out;
}

void startFrontProgram(FrontContext& f) {
  toolkit::ToolkitState& tk = f.tk;
  FrontState& st = f.st;
  device::Console& c = f.console();
  st.moduleTitle = kModuleTitle;
  tk.helpTopic = kHelpTopic;

  c.setTextMode();
  c.setTextColour(15, 1);
  c.clearScreen();
  loadConfiguration(f);
  tk.currentFolder = tk.dataFolder;
  tk.programHeading = st.moduleTitle;
  readPassFile(f);

  const bool commandLineEmpty = trimBoth(st.commandLine).empty();
  if (commandLineEmpty && tk.databasePath.empty()) showTitleScreen(f);
  discardWaitingKeys(f);
  prepareMenuEntries(f);
  if (!tk.databasePath.empty()) {
    toolkit::reopenDatabase(tk);
    toolkit::loadMissingCodes(f.tk);
  }
  if (!commandLineEmpty) startWithCommandLinePlot(f);
  runModuleMenu(f);
}

}  // namespace front
