// Start-up and the two ways out of the front program: "QV3.ini", the pass file, the title
// screen, the saved plot named on the command line, the return to the main menu and the quit.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "front/front_state.h"

namespace front {

// The whole start-up, ending in the module menu loop (which never returns: the program ends
// by throwing device::ProgramExit).
void startFrontProgram(FrontContext& f);

// The title screen on the white-on-blue screen, and its pause of 2.25 seconds.
void showTitleScreen(FrontContext& f);

// Reads "QV3.ini" in the current folder into the toolkit's configuration fields. A missing
// file, or one that ends (or holds a malformed number) before the fourteenth entry, gives
// every one of the fourteen settings its default, also those read before the failure.
void loadConfiguration(FrontContext& f);
// The same from the file's text (nullopt: no file). False when the defaults were taken.
bool loadConfigurationText(toolkit::ToolkitState& tk, std::optional<std::string_view> text);

// Reads "pass.ace" in dataFolder: the database in use, the main-menu tag and the two numbers.
// Reading ends at the first thing missing; what was read so far stays.
void readPassFile(FrontContext& f);
void readPassFileLines(FrontContext& f, const std::vector<std::string>& lines);
// The three lines written back: the database ("NULL" for none), "RESTART", 2 and passValue.
std::string passFileText(const FrontContext& f);

// "X) Exit, return to main menu" and Esc in the module menu: "PASS.ACE" written back and the
// main menu started in place of this program; without a main menu, quitFrontProgram.
[[noreturn]] void returnToMainMenu(FrontContext& f);
// "Q) Quit to DOS": the text screen reset and the program ended with status 0.
[[noreturn]] void quitFrontProgram(FrontContext& f);

// Splits the program's command line into the saved plot's name and optionTail:
// "SALES /P" -> name "SALES.GRF", optionTail "/P".
struct CommandLinePlot {
  std::string name;
  std::string optionTail;
};
CommandLinePlot splitCommandLine(std::string_view commandLine);

}  // namespace front
