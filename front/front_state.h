// The front program's state record, and FrontContext, which holds it with the toolkit's
// shared fields and the device. main() owns one FrontContext; a test makes a fresh one. The
// configuration of "QV3.ini" and the open database's description are the toolkit's fields.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "device/device.h"
#include "toolkit/toolkit_state.h"

namespace front {

inline constexpr const char* kModuleTitle = "GYRO - XYZ Data Visualization";

struct FrontState {
  std::string moduleTitle = kModuleTitle;
  std::string commandLine;          // the program's own command line; set by main()
  std::string optionTail;           // from the command line's first "/" on; set at start-up,
                                    // passed to every start of the plot program

  // --- pass file ----------------------------------------------------------------------
  std::string mainMenuTag;          // not empty when started from the main menu (line 2)
  double passCode = 0;              // line 3, read and kept
  double passValue = 0;             // line 3, written back after the 2 by returnToMainMenu

  // --- module menu --------------------------------------------------------------------
  std::vector<std::string> menuEntries{""};   // from index 1; prepared once at start-up
  int lastChoice = 0;               // the entry chosen last, preselected next time

  // --- field selection ----------------------------------------------------------------
  // Set anew by every selection (typed, or by name from a saved plot); read by runPlot.
  std::array<int, 4> selectedFields{0, 0, 0, 0};  // from index 1: X, Y, Z
  int selectedCount = 0;            // valid field numbers taken; 3 when the selection succeeds
  int groupField = 0;               // 0: no grouping
  std::string selectionText;        // the line the user typed
  // The head of a saved plot, set by readSavedPlot; savedGroupName "~~NONE" for none.
  std::string savedXName, savedYName, savedZName, savedGroupName, savedDatabase;

  // --- groups -------------------------------------------------------------------------
  // Filled and sorted by collectGroups, read by writeSwapFile; groupCount 1 without grouping.
  std::vector<std::string> groupLabels{""};   // from index 1, at most 10
  int groupCount = 1;

  // --- saved plots --------------------------------------------------------------------
  std::string grfPath;              // the saved plot being shown; empty for a new plot
  int grfMode = 0;                  // a plot file was read and waits to be shown
  int startedWithPlotFile = 0;      // the plot came from the command line: end after it
  std::string plotFileTag;          // line 2 of the plot file ("GYRO" for this module)
  // grfMode, startedWithPlotFile and grfPath are cleared by showSavedPlot.
};

struct FrontContext {
  explicit FrontContext(device::Device& device) : dev(device), tk(device, toolkit::Program::Front) {}
  device::Device& dev;
  toolkit::ToolkitState tk;
  FrontState st;

  device::Console& console() { return dev.console(); }
};

}  // namespace front
