// The plot program from process start to its end: start values, "QV3.ini", the swap file, the
// command line and its options, the saved plot, the database header, the monitor choice, the
// graphics mode, the plot display, and the failure screens on the way.
#pragma once

#include <string>
#include <string_view>

#include "plot/plot_state.h"
#include "plot/swap_reader.h"   // readSwapFile, loadSwapFile, the swap file's error codes
#include "toolkit/configuration.h"

namespace plot {

// Step 1: the start values of the plot state (display options, colours, view, bars).
void setStartValues(PlotContext& p);

// "QV3.ini", read as the front program reads it (toolkit/configuration.h).
using toolkit::readConfiguration;

// The name the swap file is opened under (found as dataFolder + "qvswap.ace" first, then as
// "qvswap.ACE" in the current folder; either way opened in the current folder), or "" when
// neither search finds one.
std::string locateSwapFile(const toolkit::ToolkitState& tk);

// The command line split at its first "/": the saved-plot name without surrounding blanks,
// and the option text from the "/" on.
struct CommandLineParts {
  std::string plotFile;
  std::string options;
};
CommandLineParts splitCommandLine(std::string_view commandLine);
bool isBlankCommandLine(std::string_view commandLine);

// "/P" sets printOnStart; "/D:" takes the 8 characters after it as displayDigits; "/D"
// alone gives "01001000". Matched without regard to case.
void evaluateOptions(PlotState& st, std::string_view options);
// The display digits (when given) into the seven display options and autoRotationCode.
void applyDisplayDigits(PlotState& st);
// autoRotationCode (1-6) into the auto-rotation flags; the code becomes 0.
void applyAutoRotationCode(PlotState& st);

// ".dbf" appended when the name has no "."; dataFolder put in front when it names no folder
// (neither ":" nor "\" nor "/").
std::string completeDatabaseName(const std::string& name, const std::string& dataFolder);

// A configured screen mode, rounded; anything but 2, 3, 9 and 12 is taken as 12.
int normaliseScreenMode(double mode);

// Steps 10.2: the projection constants and the bar's pointer-row limit for tk.screenMode.
void setModeConstants(PlotContext& p);

// The whole program: returns its exit status. Unexpected failures are thrown (the caller's
// error trap reports them).
int runPlotProgram(PlotContext& p, const std::string& commandLine);

// runPlotProgram inside the program's error trap, with a device::ProgramExit from inside a
// wait turned into its status: what main() runs, and what in-process tests run.
int runPlotProgramTrapped(PlotContext& p, const std::string& commandLine);

}  // namespace plot
