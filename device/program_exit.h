// How a program asks to end from deep inside a wait: a ProgramExit is thrown and caught only
// by main(), which returns its status. It is not a std::exception on purpose, so that the
// program-wide error trap (which catches std::exception and everything else) lets it pass:
// every trap must rethrow it first.
#pragma once

namespace device {

struct ProgramExit {
  int status = 0;
};

// Status of a headless run whose key script ran out.
inline constexpr int kScriptEndedStatus = 3;

}  // namespace device
