// The screen file a program hands to a child (QV3_SCREEN), read as the print utility reads
// it, then pictured as the utility pictures it.
#include "device/pcx.h"
#include "device/screen.h"
#include "device/screen_file.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gyro_fuzz::writeScratch("SCREEN.SCR", gyro_fuzz::textOf(data, size));
  device::Screen screen;
  if (!device::readScreenFile("SCREEN.SCR", screen)) return 0;
  static_cast<void>(device::renderScreen(screen));
  static_cast<void>(device::screenText(screen));
  // The capture's picture, which must decode back to the screen's pixels.
  const device::PcxImage picture = device::pcxImageOfScreen(screen);
  device::PcxImage decoded;
  std::string error;
  if (!device::decodePcx(device::encodePcx(picture), decoded, &error))
    gyro_fuzz::mismatch("the capture of a screen file", "a picture", error);
  if (decoded.pixels != picture.pixels || decoded.palette != picture.palette)
    gyro_fuzz::mismatch("the capture of a screen file", "its pixels", "other pixels");
  return 0;
}
