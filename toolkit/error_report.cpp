// The last-resort report of an unexpected failure, and the one error trap of each program.
#include "toolkit/error_report.h"

#include <filesystem>
#include <iostream>
#include <ios>
#include <new>
#include <stdexcept>
#include <string>

#include "device/program_exit.h"
#include "toolkit/message_box.h"
#include "toolkit/numbers.h"

namespace toolkit {

namespace {

// A number in the short form " 53" (a blank or "-" in front, no blank after).
std::string shortNumber(int value) {
  std::string text = formatSuiteNumberDouble(value);
  // Without the trailing blank, reportError can put its comma directly after the number.
  if (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

int codeFor(const std::exception& failure) {
  // The pointer form of dynamic_cast gives null on a mismatch instead of throwing, and it also
  // matches classes derived from the one named.
  if (dynamic_cast<const std::bad_alloc*>(&failure) || dynamic_cast<const std::length_error*>(&failure))
    return kErrorOutOfMemory;
  if (dynamic_cast<const std::out_of_range*>(&failure)) return kErrorSubscriptOutOfRange;
  if (dynamic_cast<const std::overflow_error*>(&failure) || dynamic_cast<const std::range_error*>(&failure))
    return kErrorOverflow;
  if (dynamic_cast<const std::ios_base::failure*>(&failure) ||
      dynamic_cast<const std::filesystem::filesystem_error*>(&failure))
    return kErrorDeviceIo;
  // A plain std::runtime_error or std::invalid_argument ends up here.
  return kErrorIllegalFunctionCall;
}

// Reports and ends; should the report itself fail, the program still ends.
[[noreturn]] void reportAndEnd(ToolkitState& tk, int errorCode, int location, const std::string& detail) {
  // Written before the message box is tried, so the detail, which the box never shows, is out even
  // if the box fails.
  std::cerr << "error " << errorCode << " at " << location;
  if (!detail.empty()) std::cerr << ": " << detail;
  std::cerr << '\n';
  try {
    // Returns only by throwing: ProgramExit is its normal outcome and passes through, while any
    // other exception is replaced by an exit with the same status.
    reportError(tk, errorCode, location);
  } catch (const device::ProgramExit&) {
    throw;
  } catch (...) {
    std::cerr << "the error report could not be shown\n";
    throw device::ProgramExit{kErrorExitStatus};
  }
}

}  // namespace

void reportError(ToolkitState& tk, int errorCode, int location) {
  tk.console().setTextMode();
  const char* prefix = tk.program == Program::Plot ? "Error reference:" : "ERROR DETECTED  REFERENCE:";
  // Code 57 at location 2700 reads "Error reference: 57, 2700" in the plot program.
  tk.messageLine2 = prefix + shortNumber(errorCode) + "," + shortNumber(location);
  showMessage(tk);
  throw device::ProgramExit{kErrorExitStatus};
}

int runWithErrorTrap(ToolkitState& tk, const std::function<int()>& body) {
  try {
    return body();
  } catch (const device::ProgramExit&) {
    // Without this handler the catch-all below would report an ordinary program exit as an
    // internal error.
    throw;
  } catch (const ProgramError& failure) {
    // ProgramError does not derive from std::exception, so it needs its own handler to keep its
    // code and location.
    reportAndEnd(tk, failure.errorCode, failure.location, failure.detail);
  } catch (const std::exception& failure) {
    reportAndEnd(tk, codeFor(failure), kTrapLocation, failure.what());
  } catch (...) {
    reportAndEnd(tk, kErrorInternal, kTrapLocation, "unknown failure");
  }
}

}  // namespace toolkit
