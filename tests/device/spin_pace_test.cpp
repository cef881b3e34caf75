// The auto-rotation's pace: the rate QV3_SPIN_RATE gives, and the steps a clock given by the
// test lets through, whatever the caller's own speed.
#include "device/spin_pace.h"

#include <gtest/gtest.h>

#include <vector>

#include "device/device.h"
#include "tests/support/live_backend.h"
#include "tests/support/scoped_env.h"

namespace {

TEST(SpinPace, TheRateComesFromItsVariable) {
  struct Case {
    const char* text;
    double rate;
  };
  const std::vector<Case> cases = {
      {nullptr, 18.2}, {"", 18.2},      {"30", 30},       {" 7.5", 7.5}, {"60 ", 60},
      {"0", 18.2},     {"-5", 18.2},    {"fast", 18.2},   {"12x", 18.2}, {"nan", 18.2},
      {"inf", 18.2},   {"1e9", 1000},   {"0.5", 0.5},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(device::spinStepsPerSecond(c.text), c.rate) << (c.text ? c.text : "(unset)");
  }
  gyro_test::ScopedEnv rate(device::kSpinRateVariable, "25");
  EXPECT_DOUBLE_EQ(device::spinStepsPerSecond(), 25);
}

// Steps let through in `seconds` of the clock, asked every `pollSeconds`; a step taken costs
// `stepSeconds` more (the picture being drawn).
int stepsIn(double rate, double seconds, double pollSeconds, double stepSeconds) {
  device::SpinPace pace(rate);
  int steps = 0;
  for (double now = 0; now < seconds;) {
    if (pace.stepDue(now)) {
      ++steps;
      now += stepSeconds;
    }
    now += pollSeconds;
  }
  return steps;
}

TEST(SpinPace, StepsKeepTheirRateWhateverTheCallersSpeed) {
  struct Case {
    const char* what;
    double rate, pollSeconds, stepSeconds;
    int low, high;   // steps in 10 seconds
  };
  const std::vector<Case> cases = {
      {"polled every millisecond, drawn at once", 18.2, 0.001, 0, 181, 183},
      {"polled every 16 ms (a 60 Hz display)", 18.2, 1.0 / 60, 0, 178, 183},
      {"a picture that takes 40 ms", 18.2, 0.001, 0.040, 181, 183},
      {"another rate", 50, 0.001, 0.002, 499, 501},
      // Slower than the pace: one step per picture, never a burst to catch up.
      {"a picture that takes 100 ms", 18.2, 0.001, 0.100, 98, 100},
  };
  for (const Case& c : cases) {
    const int steps = stepsIn(c.rate, 10, c.pollSeconds, c.stepSeconds);
    EXPECT_GE(steps, c.low) << c.what;
    EXPECT_LE(steps, c.high) << c.what;
  }
}

TEST(SpinPace, AStallIsNotMadeUpInABurst) {
  device::SpinPace pace(10);
  EXPECT_TRUE(pace.stepDue(0));
  EXPECT_FALSE(pace.stepDue(0.05));
  EXPECT_TRUE(pace.stepDue(0.1));
  EXPECT_TRUE(pace.stepDue(2.0));   // late by far: one step now ...
  EXPECT_FALSE(pace.stepDue(2.0));  // ... and the next a whole interval later
  EXPECT_FALSE(pace.stepDue(2.09));
  EXPECT_TRUE(pace.stepDue(2.1));
}

// The device answers with the pace only when a person is at the keys: a key script, and a
// backend without live input, keep virtual time (every call a step).
TEST(SpinPace, TheDeviceKeepsVirtualTimeWhileScripted) {
  auto headless = device::Device::headless("idle 5");
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(headless->spinStepDue());

  gyro_test::ScopedEnv rate(device::kSpinRateVariable, "10");
  gyro_test::LiveBackend::Control control;
  auto live = gyro_test::LiveBackend::device(control);
  live->setScriptPosition(0, 0);
  int steps = 0;
  for (int poll = 0; poll < 1000; ++poll) {
    live->takeKey();   // the clock moves a millisecond a poll
    steps += live->spinStepDue() ? 1 : 0;
  }
  EXPECT_GE(steps, 10);
  EXPECT_LE(steps, 11);
}

}  // namespace
