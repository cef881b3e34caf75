// The one place that chooses how the screen is shown.
#include <cstdlib>
#include <string>

#include "device/backend.h"

namespace device {

std::unique_ptr<Backend> createBackend() {
  const char* choice = std::getenv("QV3_DISPLAY");
  const std::string name = choice != nullptr ? choice : "";
  if (name == "headless") return createHeadlessBackend();
  if (name.empty() || name == "sdl") return createSdlBackend();
  throw DisplayUnavailable("QV3_DISPLAY must be \"sdl\" or \"headless\", not \"" + name + "\"");
}

}  // namespace device
