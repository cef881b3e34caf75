// The pace of the live auto-rotation. With a person watching, the plot turns at a steady
// number of steps a second of its own, whatever the display's refresh rate and however many
// points are drawn: by default 18.2, the PC's clock tick (91 degrees a second at the default
// step of 5 degrees); QV3_SPIN_RATE gives another number of steps a second.
//
// A headless run, and a run whose key script still supplies the input, keeps virtual time
// instead: every key read that finds no key is one step (Device::spinStepDue).
#pragma once

namespace device {

inline constexpr const char* kSpinRateVariable = "QV3_SPIN_RATE";
inline constexpr double kDefaultSpinStepsPerSecond = 18.2;
// A rate beyond this is taken as this: a step per millisecond is already beyond any display.
inline constexpr double kFastestSpinStepsPerSecond = 1000;

// Steps a second from the text of QV3_SPIN_RATE: a positive decimal number (at most
// kFastestSpinStepsPerSecond); anything else, or no text, gives the default.
double spinStepsPerSecond(const char* text);
// The same, read from the environment now: what the window's auto-rotation and everything
// timed by it (a turntable's frames) use.
double spinStepsPerSecond();

// Decides, on a clock given to each call (seconds), when the next step is due. A step comes
// one interval after the last; a caller that falls behind by more than an interval (a
// picture that takes longer to draw than a step lasts) starts afresh rather than catching up
// in a burst.
class SpinPace {
 public:
  explicit SpinPace(double stepsPerSecond);

  // True when a step is due at `seconds` (and counts it taken).
  bool stepDue(double seconds);
  double intervalSeconds() const { return interval_; }

 private:
  double interval_;
  double next_ = 0;     // when the next step is due
  bool started_ = false;
};

}  // namespace device
