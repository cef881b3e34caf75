// The last-resort report of an unexpected failure, and the program-wide error trap.
#pragma once

#include <functional>
#include <string>

#include "toolkit/toolkit_state.h"

namespace toolkit {

// "Error reference: 53, 120" (plot) or "ERROR DETECTED  REFERENCE: 53, 120" (front) in a
// message box; then the program ends (throws device::ProgramExit).
[[noreturn]] void reportError(ToolkitState& tk, int errorCode, int location);

// A failure that carries the error code and location the report shows.
struct ProgramError {
  int errorCode = 0;
  int location = 0;
  std::string detail;   // for standard error only
};

// The error trap: runs `body`; every failure it does not handle itself (a thrown
// ProgramError, std::exception or anything else, but never device::ProgramExit) is reported
// with reportError, which ends the program. Returns the exit status.
int runWithErrorTrap(ToolkitState& tk, const std::function<int()>& body);

}  // namespace toolkit
