// 16-colour PCX pictures (ZSoft format version 5): a 128-byte header carrying the 16-entry
// palette in 8-bit levels, then each scan line as four bit planes (plane p holds bit p of
// every pixel's colour number, leftmost pixel in the high bit), run-length encoded line by
// line. This is the format of the print utility's "/SAVE (NAME)" captures; the decoder lets
// tests read a capture back.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "device/screen.h"

namespace device {

// A PCX picture is the screen's indexed picture (screen.h).
using PcxImage = IndexedImage;

// The picture of a screen: a graphics mode's own pixels and palette (two-colour modes: black
// and white); text mode as the monitor shows it at 640 x 400, in the screen's palette.
inline PcxImage pcxImageOfScreen(const Screen& screen) { return indexedImageOfScreen(screen); }

// The file's bytes.
std::string encodePcx(const PcxImage& image);
// Reads a 16-colour, four-plane file back; false with the reason when it is not one.
bool decodePcx(std::string_view bytes, PcxImage& image, std::string* error = nullptr);

// Writes the screen as a PCX file under a DOS name (temporary name, then renamed into place);
// false with the reason in `error`.
bool writePcxFile(const Screen& screen, const std::string& name, std::string* error = nullptr);

}  // namespace device
