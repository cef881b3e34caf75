// The one place that chooses how the screen is shown; the queue of live button events.
#include <cstdlib>
#include <string>

#include "device/backend.h"

namespace device {

// Queues button events for the mouse polls and turns QV3_DISPLAY into a backend; left and right
// follow events as they leave the queue, not as they arrive.
void LiveInput::addPointerEvent(const PointerEvent& event) {
  pointerEvents.push_back(event);
  while (pointerEvents.size() > kMaxPointerEvents) {
    // Dropping through takePointerEvent rather than a bare pop keeps the flags in step: a
    // discarded release still clears its button.
    PointerEvent oldest;
    takePointerEvent(oldest);
  }
}

bool LiveInput::takePointerEvent(PointerEvent& event) {
  if (pointerEvents.empty()) return false;
  event = pointerEvents.front();
  pointerEvents.pop_front();
  bool& button = event.button == PointerEvent::Button::Left ? left : right;
  button = event.kind == PointerEvent::Kind::Press;
  return true;
}

void LiveInput::releaseButtons() {
  pointerEvents.clear();
  left = right = false;
}

std::unique_ptr<Backend> createBackend() {
  const char* choice = std::getenv("QV3_DISPLAY");
  // Unset and empty both end up as sdl; the match is exact, so "SDL" throws.
  const std::string name = choice != nullptr ? choice : "";
  if (name == "headless") return createHeadlessBackend();
  if (name.empty() || name == "sdl") return createSdlBackend();
  throw DisplayUnavailable("QV3_DISPLAY must be \"sdl\" or \"headless\", not \"" + name + "\"");
}

}  // namespace device
