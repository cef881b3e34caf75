// The auto-rotation's own pace (spin_pace.h).
#include "device/spin_pace.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace device {

double spinStepsPerSecond(const char* text) {
  if (text == nullptr || *text == '\0') return kDefaultSpinStepsPerSecond;
  char* end = nullptr;
  errno = 0;
  const double rate = std::strtod(text, &end);
  while (end != nullptr && *end == ' ') ++end;
  if (errno != 0 || end == text || (end != nullptr && *end != '\0') || !std::isfinite(rate) || rate <= 0)
    return kDefaultSpinStepsPerSecond;
  return rate < kFastestSpinStepsPerSecond ? rate : kFastestSpinStepsPerSecond;
}

double spinStepsPerSecond() { return spinStepsPerSecond(std::getenv(kSpinRateVariable)); }

SpinPace::SpinPace(double stepsPerSecond)
    : interval_(1.0 / (stepsPerSecond > 0 ? stepsPerSecond : kDefaultSpinStepsPerSecond)) {}

bool SpinPace::stepDue(double seconds) {
  if (!started_) {
    started_ = true;
    next_ = seconds + interval_;
    return true;
  }
  if (seconds < next_) return false;
  // On time (or a little late): keep the cadence. Far behind: start again from now.
  next_ = seconds - next_ < interval_ ? next_ + interval_ : seconds + interval_;
  return true;
}

}  // namespace device
