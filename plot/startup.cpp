// The plot program's start-up and end.
//
//   setStartValues        start values of the plot state and the view
//   locateSwapFile        where the swap file is opened from
//   (the swap file's reading: swap_reader.cpp)
//   splitCommandLine ...  the saved-plot name and the options "/P", "/D", "/D:"
//   runPlotProgram        the steps from start to end, with the failure screens
#include "plot/startup.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>

#include "device/files.h"
#include "device/program_exit.h"
#include "plot/button_bars.h"
#include "plot/rotation_loop.h"
#include "plot/saved_plot.h"
#include "plot/view_transform.h"
#include "toolkit/configuration.h"
#include "toolkit/dbf_header.h"
#include "toolkit/error_report.h"
#include "toolkit/frames.h"
#include "toolkit/items.h"
#include "toolkit/monitor_choice.h"
#include "toolkit/numbers.h"
#include "toolkit/text.h"

namespace plot {

using toolkit::trimBoth;
using toolkit::upperCase;

// --- start values ------------------------------------------------------------------------

void setStartValues(PlotContext& p) {
  PlotState& st = p.st;
  p.tk.screenMode = 12;
  p.tk.textOverlay = 1;
  st.barMode = 1;
  st.showRaysFromOrigin = 0;
  st.showAxes = 1;
  st.showBox = 0;
  st.pointsAsDots = 0;
  st.pointsAsCircles = 1;
  st.pointsAsPatterns = 0;
  st.showRaysWithinBox = 0;
  st.autoRotationCode = 0;
  st.autoRotation.clear();
  st.vgaAxesColour = 11;
  st.vgaScreenColour = 10;
  st.vgaGraphColour = 16;
  setHomeView(st.view);
  st.view.plotSize = kStartPlotSize;
  st.view.viewOffset = {1, 1, 1};
}

// --- the swap file -----------------------------------------------------------------------

std::string locateSwapFile(const toolkit::ToolkitState& tk) {
  // Both searches yield a bare name, which is then opened in the current folder, where the
  // front program writes the file.
  if (device::files::fileExists(tk.dataFolder + "qvswap.ace")) return "qvswap.ace";
  if (device::files::fileExists("qvswap.ACE")) return "qvswap.ACE";
  return "";
}

// --- the command line --------------------------------------------------------------------

bool isBlankCommandLine(std::string_view commandLine) {
  return std::all_of(commandLine.begin(), commandLine.end(), [](char c) { return c == ' '; });
}

CommandLineParts splitCommandLine(std::string_view commandLine) {
  const std::size_t slash = commandLine.find('/');
  if (slash == std::string_view::npos) return {std::string(trimBoth(commandLine)), ""};
  return {std::string(trimBoth(commandLine.substr(0, slash))), std::string(commandLine.substr(slash))};
}

void evaluateOptions(PlotState& st, std::string_view options) {
  const std::string upper = upperCase(options);
  if (upper.find("/P") != std::string::npos) st.printOnStart = 1;
  const std::size_t digits = upper.find("/D:");
  if (digits != std::string::npos) {
    st.displayDigits = std::string(options.substr(digits + 3, 8));
  } else if (upper.find("/D") != std::string::npos) {
    st.displayDigits = "01001000";
  }
}

void applyDisplayDigits(PlotState& st) {
  if (st.displayDigits.empty()) return;
  int* const fields[8] = {&st.showRaysFromOrigin, &st.showAxes,         &st.showBox,
                          &st.pointsAsDots,       &st.pointsAsCircles,  &st.pointsAsPatterns,
                          &st.showRaysWithinBox,  &st.autoRotationCode};
  for (std::size_t k = 0; k < 8; ++k) {
    const char c = k < st.displayDigits.size() ? st.displayDigits[k] : ' ';
    *fields[k] = (c >= '0' && c <= '9') ? c - '0' : 0;
  }
  st.displayDigits.clear();
}

void applyAutoRotationCode(PlotState& st) {
  st.autoRotation.clear();
  switch (st.autoRotationCode) {
    case 1: st.autoRotation.pitchUp = 1; break;
    case 2: st.autoRotation.pitchDown = 1; break;
    case 3: st.autoRotation.rollDown = 1; break;
    case 4: st.autoRotation.rollUp = 1; break;
    case 5: st.autoRotation.yawUp = 1; break;
    case 6: st.autoRotation.yawDown = 1; break;
    default: break;
  }
  st.autoRotationCode = 0;
}

std::string completeDatabaseName(const std::string& name, const std::string& dataFolder) {
  std::string full = name;
  if (full.find('.') == std::string::npos) full += ".dbf";
  // A name that carries its folder (":", "\", or "/", which separates folders on this host as
  // "\" does) is taken as it stands; the front program writes the table's name as it opened it.
  if (!device::files::hasFolder(full)) full = dataFolder + full;
  return full;
}

// --- the screen --------------------------------------------------------------------------

int normaliseScreenMode(double mode) {
  const std::int64_t n = toolkit::roundHalfEven(mode);
  return (n == 2 || n == 3 || n == 9 || n == 12) ? static_cast<int>(n) : 12;
}

void setModeConstants(PlotContext& p) {
  const int mode = p.screenMode();
  setProjectionConstants(p.st.view, mode);
  p.st.barRowLimit = barRowLimitFor(mode);
}

namespace {

// "... Press Enter ", a typed line, a cleared screen: how start-up gives up on the screen.
int failureScreen(PlotContext& p, const char* message) {
  device::Console& con = p.console();
  con.writeText(message);
  con.writeText("Press Enter ");
  con.readTypedLine();
  con.clearScreen();
  return 0;
}

}  // namespace

// --- the whole run -----------------------------------------------------------------------

int runPlotProgram(PlotContext& p, const std::string& commandLine) {
  PlotState& st = p.st;
  device::Console& con = p.console();

  setStartValues(p);

  // "QV3.ini": any failure ends the program at once, without a word.
  std::string configuration;
  if (!device::files::readWholeFile("QV3.ini", configuration)) return 0;
  if (!toolkit::readConfiguration(p.tk, configuration)) return 0;

  const std::string swapName = locateSwapFile(p.tk);
  if (swapName.empty() || !loadSwapFile(st, swapName, p.dev.workers())) {
    return failureScreen(p, "PLOT PROGRAM CALLED INCORRECTLY ");
  }

  st.plotTitle = st.xName + " by " + st.yName + " by " + st.zName;
  st.grfLoaded = 0;
  st.printOnStart = 0;
  st.displayDigits.clear();

  if (!isBlankCommandLine(commandLine)) {
    const CommandLineParts parts = splitCommandLine(commandLine);
    evaluateOptions(st, parts.options);
    // Options alone (the front program passes its own to every plot) name no saved plot:
    // the swap file's plot is shown with them.
    if (!parts.plotFile.empty()) {
      loadGrfFile(p, parts.plotFile);
      st.grfLoaded = 1;
    }
  }
  applyDisplayDigits(st);
  applyAutoRotationCode(st);

  // The database header (a failure shows its message box; start-up goes on).
  p.tk.databasePath = completeDatabaseName(st.databaseName, p.tk.dataFolder);
  toolkit::openDatabase(p.tk);
  toolkit::closeDatabase(p.tk);

  // The screen.
  p.tk.configuredScreenMode = normaliseScreenMode(p.tk.configuredScreenMode);
  toolkit::chooseMonitor(p.tk);
  p.tk.screenMode = normaliseScreenMode(p.tk.screenMode);
  setModeConstants(p);
  if (!con.setGraphicsMode(p.screenMode())) {
    toolkit::resetTextScreen(p.tk);
    con.beep();
    return failureScreen(p, "Chosen screen resolution illegal. ");
  }

  runPlotLoop(p);

  con.resetViewport();
  con.clearScreen();
  return 0;
}

int runPlotProgramTrapped(PlotContext& p, const std::string& commandLine) {
  try {
    return toolkit::runWithErrorTrap(p.tk, [&] { return runPlotProgram(p, commandLine); });
  } catch (const device::ProgramExit& exit) {
    return exit.status;
  }
}

}  // namespace plot
