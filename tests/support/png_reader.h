// Reads a PNG file (a snap of the screen) back as 0xRRGGBB pixels, for tests that look at
// pictures a child program wrote.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "device/screen.h"

namespace gyro_test {

// Empty (width 0) when the file cannot be read.
inline device::RgbImage readPngFile(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  device::RgbImage out;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> buffer(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) return out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels.reserve(buffer.size() / 3);
  for (std::size_t i = 0; i + 2 < buffer.size(); i += 3) {
    out.pixels.push_back((std::uint32_t{buffer[i]} << 16) | (std::uint32_t{buffer[i + 1]} << 8) | buffer[i + 2]);
  }
  return out;
}

}  // namespace gyro_test
