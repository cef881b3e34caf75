// PNG pictures of the screen. Snaps (writePng in screen.h) are the screen as shown, one file
// pixel per screen pixel, in RGB. Exports are the screen in its own 16 colours, enlarged by
// whole pixels to the 4:3 shape a monitor gave every mode, as 4-bit palette pictures.
#pragma once

#include <string>
#include <string_view>

#include "device/screen.h"

namespace device {

// The scales an export offers.
inline constexpr int kExportScales[] = {1, 2, 4};

// The height of a picture `width` pixels wide in the 4:3 shape of a monitor.
inline int monitorHeight(int width) { return width * 3 / 4; }

// The screen row that output row `row` of a picture `outputHeight` rows high shows, for a
// screen `screenHeight` rows high: every screen row becomes a whole number of output rows,
// the same number (the scale) when the shapes agree (640 x 480), two or three when a
// 640 x 200 screen becomes 480 rows.
inline int monitorSourceRow(int row, int screenHeight, int outputHeight) {
  return static_cast<int>(static_cast<long long>(row) * screenHeight / outputHeight);
}

// The picture `scale` times as wide (each pixel repeated) and in the 4:3 shape of a monitor
// (each row repeated as monitorSourceRow says), in the same colours.
IndexedImage monitorShape(const IndexedImage& image, int scale);

// The PNG file of an indexed picture: a 16-entry palette and 4 bits a pixel. Empty, with the
// reason in `error`, when libpng fails.
std::string encodeIndexedPng(const IndexedImage& image, std::string* error = nullptr);
// Written under a DOS name through a temporary file renamed into place, so that a failure
// never leaves a partial picture; false with the reason in `error`.
bool writeIndexedPngFile(const IndexedImage& image, std::string_view name, std::string* error = nullptr);

}  // namespace device
