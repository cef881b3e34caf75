// A backend with live input for tests: nobody types unless the test says so, and its clock
// is the test's, moved on by a fixed step at every poll (as if each poll took that long). A
// device on it behaves as one on a window whose key script is used up, with no real time
// passing.
#pragma once

#include <memory>
#include <string>

#include "device/backend.h"
#include "device/device.h"

namespace gyro_test {

class LiveBackend final : public device::Backend {
 public:
  // The state a test reaches through the device it made (the device owns the backend).
  struct Control {
    double seconds = 0;             // the clock
    double secondsPerPoll = 0.001;  // how far each poll moves it
    long polls = 0;
    std::string keysToType;         // reach the program at the next poll
  };

  explicit LiveBackend(Control& control) : control_(control) {}

  const char* name() const override { return "live-test"; }
  bool hasLiveInput() const override { return true; }
  void poll(const device::Screen&, device::LiveInput& input) override {
    ++control_.polls;
    control_.seconds += control_.secondsPerPoll;
    input.keys += control_.keysToType;
    control_.keysToType.clear();
  }
  double now() override { return control_.seconds; }
  void sleep(double seconds, const device::Screen&, device::LiveInput&) override {
    if (seconds > 0) control_.seconds += seconds;
  }
  void queueTone(double, double) override {}
  double queuedSoundSeconds() override { return 0; }
  void suspendForChild() override {}
  void resumeAfterChild() override {}
  void warpPointer(int, int) override {}

  // A device on such a backend, with no key script.
  static std::unique_ptr<device::Device> device(Control& control) {
    return std::make_unique<device::Device>(std::make_unique<LiveBackend>(control),
                                            std::vector<device::ScriptItem>{}, true);
  }

 private:
  Control& control_;
};

}  // namespace gyro_test
