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

// Error codes the trap shows for failures that carry none (after the BASIC run-time error
// numbers the suite's users know); a ProgramError shows its own code and location.
inline constexpr int kErrorIllegalFunctionCall = 5;  // any other std::exception
inline constexpr int kErrorOverflow = 6;             // std::overflow_error, std::range_error
inline constexpr int kErrorOutOfMemory = 7;          // std::bad_alloc, std::length_error
inline constexpr int kErrorSubscriptOutOfRange = 9;  // std::out_of_range
inline constexpr int kErrorInternal = 51;            // a thrown value that is no exception
inline constexpr int kErrorFileNotFound = 53;        // for callers: a file that must exist
inline constexpr int kErrorDeviceIo = 57;            // std::ios_base::failure, filesystem errors
inline constexpr int kErrorInputPastEnd = 62;        // for callers: a file that ends too soon
// The location shown for a failure that carries none: the error trap itself.
inline constexpr int kTrapLocation = 0;
// The status a program ends with after an error report.
inline constexpr int kErrorExitStatus = 1;

// The error trap: runs `body`; every failure it does not handle itself (a thrown
// ProgramError, std::exception or anything else, but never device::ProgramExit) is reported
// with reportError, which ends the program (device::ProgramExit{kErrorExitStatus} leaves the
// trap). Returns what `body` returns. The detail of a failure also goes to standard error.
int runWithErrorTrap(ToolkitState& tk, const std::function<int()>& body);

}  // namespace toolkit
