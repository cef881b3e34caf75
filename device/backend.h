// What shows the emulated screen and brings live input and sound. Exactly one backend runs,
// chosen once by createBackend() from QV3_DISPLAY ("sdl", the default, or "headless");
// nothing above device/ knows which.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>

namespace device {

class Screen;

// A button pressed or released, where the pointer was then (screen pixels of the mode).
struct PointerEvent {
  enum class Kind { Press, Release };
  enum class Button { Left, Right };
  Kind kind = Kind::Press;
  Button button = Button::Left;
  int x = 0, y = 0;
};

// Live input a backend gathers between polls.
//
// Buttons arrive as a queue of presses and releases, and each mouse poll takes at most one
// of them (Device::takePointer): a click that began and ended between two polls is still seen
// pressed by one poll and released by the next, and a key read meanwhile takes nothing from
// the queue.
struct LiveInput {
  std::string keys;                 // pending keys, concatenated as readKey returns them
  int pointerX = 0, pointerY = 0;   // pointer in screen pixels of the current mode, now
  bool left = false, right = false; // the buttons as the mouse polls have been told
  std::deque<PointerEvent> pointerEvents;   // no poll has taken these yet, oldest first
  int wheel = 0;                    // notches turned since the device last took them, positive up
  bool quit = false;                // the window was closed

  // Queued behind the others. A queue grown past kMaxPointerEvents (no poll for a long
  // time) gives up its oldest, applied to the buttons as if polled.
  static constexpr std::size_t kMaxPointerEvents = 64;
  void addPointerEvent(const PointerEvent& event);
  // The oldest event, applied to left and right; false when none waits.
  bool takePointerEvent(PointerEvent& event);
  // A child had the window: no button is held here any more, none is waiting.
  void releaseButtons();
};

class Backend {
 public:
  virtual ~Backend() = default;

  virtual const char* name() const = 0;
  // True when a person can type: a finished key script then hands over to live input.
  virtual bool hasLiveInput() const = 0;
  // Called at every key read and mouse poll: has the screen shown when it changed (a window
  // shows it while the program goes on, at most once per display refresh) and gathers input
  // into `input`.
  virtual void poll(const Screen& screen, LiveInput& input) = 0;
  // Time: real seconds on a display, virtual seconds headless.
  virtual double now() = 0;
  virtual void sleep(double seconds, const Screen& screen, LiveInput& input) = 0;
  // A square wave (hertz 0: silence) of the given length, queued after what plays now.
  virtual void queueTone(double hertz, double seconds) = 0;
  // Seconds of sound still queued.
  virtual double queuedSoundSeconds() = 0;
  // A child program takes the screen: hide the window until it ends.
  virtual void suspendForChild() = 0;
  virtual void resumeAfterChild() = 0;
  // Where the window stands, as "x y width height fullscreen" (fullscreen 0 or 1), for a
  // child's window to open in its place and for a parent's to take when this program ends;
  // "" without a window.
  virtual std::string windowPlace() const { return {}; }
  // A child's window stood there at its end (windowPlace's text): this window takes its
  // place, full screen or not, before it is shown again. Text it cannot read is ignored.
  virtual void takeWindowPlace(const std::string& place) { (void)place; }
  // Moves the live pointer (mouse driver limits, resets), in screen pixels of the mode as
  // LiveInput gives them.
  virtual void warpPointer(int x, int y) = 0;
  // The mouse driver's pointer is shown (services 1 and 2); a window may show its own.
  virtual void setPointerVisible(bool visible) { (void)visible; }
};

std::unique_ptr<Backend> createHeadlessBackend();
// Throws DisplayUnavailable when no window can be opened.
std::unique_ptr<Backend> createSdlBackend();

class DisplayUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The one place that picks the backend: QV3_DISPLAY=headless or sdl (default sdl).
std::unique_ptr<Backend> createBackend();

}  // namespace device
