// What the SDL window can tell beyond the Backend interface, for the window's tests and
// benchmarks (nothing above device/ needs it): how many frames it has shown, and the picture
// it shows now.
#pragma once

#include <cstdint>

#include "device/backend.h"
#include "device/screen.h"

namespace device {

struct WindowFrames {
  std::uint64_t posted = 0;   // screens the program's polls handed to the window to show
  std::uint64_t shown = 0;    // frames the window has presented
};

// Zeros for a backend that is not the SDL window.
WindowFrames windowFrames(Backend& backend);

// Waits until the window has shown the last screen handed to it, then reads back the whole
// picture it shows (its output size, 0xRRGGBB). Empty for a backend that is not the window.
RgbImage shownPicture(Backend& backend);

}  // namespace device
