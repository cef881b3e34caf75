// A backend with live input for tests: a fake person whose keys, pointer and buttons the test
// sets between polls, and a clock of the test's own, moved on by a fixed step at every poll
// (as if each poll took that long). A device on it behaves as one on a window whose key
// script is used up, with no real time passing.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "device/backend.h"
#include "device/device.h"
#include "device/key_script.h"
#include "device/screen.h"

namespace gyro_test {

class LiveBackend final : public device::Backend {
 public:
  // What the person does and what the backend was asked, set and read by the test (the
  // device owns the backend, the test keeps this).
  struct Control {
    double seconds = 0;             // the clock
    double secondsPerPoll = 0.001;  // how far each poll moves it
    long polls = 0;
    std::string keysToType;         // reach the program at the next poll
    int x = 0, y = 0;               // the pointer, in pixels of the mode
    std::vector<device::PointerEvent> buttons;   // presses and releases for the next poll
    bool closesWindow = false;
    int suspended = 0, resumed = 0;
    std::vector<std::pair<int, int>> warps;
    std::vector<device::Screen> pauses;   // the screen at every pause (sleep), when keepPauses
    bool keepPauses = false;

    // A press, or a press and its release, at the pointer, for the next poll.
    void press(device::PointerEvent::Button button = device::PointerEvent::Button::Left,
               device::PointerEvent::Kind kind = device::PointerEvent::Kind::Press) {
      device::PointerEvent event;
      event.kind = kind;
      event.button = button;
      event.x = x;
      event.y = y;
      buttons.push_back(event);
    }
    void release(device::PointerEvent::Button button = device::PointerEvent::Button::Left) {
      press(button, device::PointerEvent::Kind::Release);
    }
    void click(device::PointerEvent::Button button = device::PointerEvent::Button::Left) {
      press(button);
      release(button);
    }
  };

  explicit LiveBackend(Control& control) : control_(control) {}

  // Children started meanwhile run headless.
  const char* name() const override { return "headless"; }
  bool hasLiveInput() const override { return true; }
  void poll(const device::Screen&, device::LiveInput& input) override {
    ++control_.polls;
    control_.seconds += control_.secondsPerPoll;
    input.keys += control_.keysToType;
    control_.keysToType.clear();
    input.pointerX = control_.x;
    input.pointerY = control_.y;
    for (const device::PointerEvent& event : control_.buttons) input.addPointerEvent(event);
    control_.buttons.clear();
    input.quit = control_.closesWindow;
  }
  double now() override { return control_.seconds; }
  void sleep(double seconds, const device::Screen& screen, device::LiveInput& input) override {
    if (control_.keepPauses) control_.pauses.push_back(screen);
    if (seconds > 0) control_.seconds += seconds;
    poll(screen, input);
  }
  void queueTone(double, double) override {}
  double queuedSoundSeconds() override { return 0; }
  void suspendForChild() override { ++control_.suspended; }
  void resumeAfterChild() override { ++control_.resumed; }
  void warpPointer(int x, int y) override { control_.warps.emplace_back(x, y); }

  // A device on such a backend, with a key script that comes first.
  static std::unique_ptr<device::Device> device(Control& control, std::string_view script = "") {
    return std::make_unique<device::Device>(std::make_unique<LiveBackend>(control),
                                            device::parseKeyScript(script), true);
  }

 private:
  Control& control_;
};

}  // namespace gyro_test
