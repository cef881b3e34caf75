// The 16-colour PCX pictures of the print utility: encoded and decoded back, the header, the
// run-length rules, and the picture of a text screen.
#include "device/pcx.h"

#include <gtest/gtest.h>

#include <string>

#include "device/screen.h"

namespace {

device::PcxImage pattern(int width, int height) {
  device::PcxImage image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // long runs on the left, every colour in changing order on the right
      const int colour = x < width / 2 ? (y / 3) % 16 : (x * 7 + y * 3) % 16;
      image.pixels[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(colour);
    }
  for (int i = 0; i < 16; ++i) image.palette[i] = static_cast<std::uint32_t>(0x111111 * i);
  return image;
}

TEST(Pcx, PicturesDecodeBackToTheSamePixelsAndPalette) {
  const int sizes[][2] = {{640, 480}, {640, 350}, {720, 348}, {13, 5}, {1, 1}, {1000, 2}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(::testing::Message() << size[0] << " x " << size[1]);
    const device::PcxImage image = pattern(size[0], size[1]);
    device::PcxImage back;
    std::string error;
    ASSERT_TRUE(device::decodePcx(device::encodePcx(image), back, &error)) << error;
    EXPECT_EQ(back.width, image.width);
    EXPECT_EQ(back.height, image.height);
    EXPECT_EQ(back.pixels, image.pixels);
    EXPECT_EQ(back.palette, image.palette);
  }
}

TEST(Pcx, HeaderAndRunLengthCodes) {
  device::PcxImage image;
  image.width = 8;
  image.height = 1;
  image.pixels.assign(8, 15);
  image.palette[15] = 0xFF7E00;
  const std::string bytes = device::encodePcx(image);
  ASSERT_GE(bytes.size(), 128u);
  EXPECT_EQ(bytes[0], 0x0A);
  EXPECT_EQ(bytes[1], 5);      // version
  EXPECT_EQ(bytes[2], 1);      // run-length encoded
  EXPECT_EQ(bytes[3], 1);      // one bit per pixel and plane
  EXPECT_EQ(bytes[8], 7);      // x max
  EXPECT_EQ(bytes[10], 0);     // y max
  EXPECT_EQ(bytes[65], 4);     // four planes
  EXPECT_EQ(bytes[66], 2);     // bytes per plane line: even
  EXPECT_EQ(bytes[68], 1);     // colour palette
  EXPECT_EQ(bytes.substr(16 + 45, 3), std::string("\xFF\x7E\x00", 3));
  // Each plane line is FF 00: FF has both top bits set, so it goes out as a run of one.
  std::string data;
  for (int plane = 0; plane < 4; ++plane) data += std::string("\xC1\xFF\x00", 3);
  EXPECT_EQ(bytes.substr(128), data);
}

TEST(Pcx, RunsStopAtSixtyThreeAndAtTheEndOfEachLine) {
  device::PcxImage image;
  image.width = 1008;   // 126 bytes per plane line: runs of 63 + 63
  image.height = 2;
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 1);
  const std::string data = device::encodePcx(image).substr(128);
  // Plane 0 all set, planes 1-3 clear; two runs of 63 each per plane, on both lines.
  std::string line;
  for (int plane = 0; plane < 4; ++plane) {
    const char value = plane == 0 ? '\xFF' : '\x00';
    line += std::string{'\xFF', value, '\xFF', value};
  }
  EXPECT_EQ(data, line + line);
}

TEST(Pcx, DecoderRefusesWhatIsNoSixteenColourPicture) {
  const std::string good = device::encodePcx(pattern(16, 4));
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"short header", good.substr(0, 100)},
      {"other maker", "\x0B" + good.substr(1)},
      {"cut data", good.substr(0, good.size() - 3)},
      {"three planes", good.substr(0, 65) + "\x03" + good.substr(66)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    device::PcxImage image;
    std::string error;
    EXPECT_FALSE(device::decodePcx(c.bytes, image, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(Pcx, ATextScreenIsPicturedAsTheMonitorShowsIt) {
  device::Screen screen;
  screen.cell(1, 1) = {'A', 0x1E};   // yellow on blue
  screen.cell(25, 80) = {0xDB, 0x4F};
  const device::PcxImage image = device::pcxImageOfScreen(screen);
  const device::RgbImage shown = device::renderScreen(screen);
  ASSERT_EQ(image.width, shown.width);
  ASSERT_EQ(image.height, shown.height);
  for (std::size_t i = 0; i < shown.pixels.size(); ++i)
    ASSERT_EQ(image.palette[image.pixels[i]], shown.pixels[i] & 0xFFFFFF) << "pixel " << i;
}

}  // namespace
