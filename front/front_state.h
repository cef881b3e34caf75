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
inline constexpr char kNoCodeMark = '\xff';   // a field without a missing-value code

struct FrontState {
  std::string moduleTitle = kModuleTitle;
  std::string commandLine;          // the program's own command line
  std::string optionTail;           // from the command line's first "/" on

  // --- pass file ----------------------------------------------------------------------
  std::string mainMenuTag;          // not empty when started from the main menu
  double passCode = 0;
  double passValue = 0;

  // --- module menu --------------------------------------------------------------------
  std::vector<std::string> menuEntries{""};   // from index 1
  int lastChoice = 0;

  // --- field selection ----------------------------------------------------------------
  std::array<int, 4> selectedFields{0, 0, 0, 0};  // from index 1: X, Y, Z
  int selectedCount = 0;
  int groupField = 0;
  std::string selectionText;
  std::string savedXName, savedYName, savedZName, savedGroupName, savedDatabase;

  // --- groups -------------------------------------------------------------------------
  std::vector<std::string> groupLabels{""};   // from index 1, at most 10
  int groupCount = 1;

  // --- saved plots --------------------------------------------------------------------
  std::string grfPath;
  int grfMode = 0;
  int startedWithPlotFile = 0;
  std::string plotFileTag;

  // --- missing-value codes ------------------------------------------------------------
  std::vector<std::string> missingCodes{""};  // from index 1; kNoCodeMark alone for none
  int missingCodesLoaded = 0;
};

struct FrontContext {
  explicit FrontContext(device::Device& device) : dev(device), tk(device, toolkit::Program::Front) {}
  device::Device& dev;
  toolkit::ToolkitState tk;
  FrontState st;

  device::Console& console() { return dev.console(); }
};

}  // namespace front
