// The pictures the plot exports, at the device level: the screen enlarged by whole pixels to
// the 4:3 shape of a monitor and written as a 16-colour PNG, and the turntable's animated GIF
// (changed rectangles, delays at the spin pace, a loop), each read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "device/console.h"
#include "device/device.h"
#include "device/files.h"
#include "device/gif.h"
#include "device/png.h"
#include "device/screen.h"
#include "tests/support/png_reader.h"
#include "tests/support/temp_folder.h"

namespace {

// A screen in `mode` with a pattern in every colour: diagonal bands, a box and some text.
std::unique_ptr<device::Device> patterned(int mode) {
  auto dev = device::Device::headless("");
  device::Console& con = dev->console();
  EXPECT_TRUE(con.setGraphicsMode(mode));
  const device::Screen& s = dev->screen();
  for (int y = 0; y < s.height(); y += 3)
    for (int x = 0; x < s.width(); x += 2) con.setPixel(x, y, (x / 2 + y / 3) % 16);
  con.drawBox(10, 10, s.width() - 11, s.height() - 11, 14);
  con.placeCursor(2, 3);
  con.setTextColour(15);
  con.writeText("GYRO export");
  con.setPalette(3, 0x3F0000);   // a changed palette entry shows as it is
  return dev;
}

TEST(PictureExport, TheMonitorShapeRepeatsWholePixelsOfTheSnap) {
  struct Case {
    int mode, scale, width, height;
  } cases[] = {
      {12, 1, 640, 480}, {12, 2, 1280, 960}, {12, 4, 2560, 1920}, {9, 1, 640, 480},
      {9, 4, 2560, 1920}, {2, 1, 640, 480},  {2, 2, 1280, 960},   {3, 1, 720, 540},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " at " + std::to_string(c.scale) + "x");
    auto dev = patterned(c.mode);
    const device::RgbImage snap = device::renderScreen(dev->screen());
    const device::IndexedImage out = device::monitorShape(device::indexedImageOfScreen(dev->screen()), c.scale);
    ASSERT_EQ(out.width, c.width);
    ASSERT_EQ(out.height, c.height);
    std::vector<int> rows;   // the snap row each output row shows
    long wrong = 0;
    std::string firstWrong;
    for (int y = 0; y < out.height; ++y) {
      const int source = device::monitorSourceRow(y, snap.height, out.height);
      rows.push_back(source);
      for (int x = 0; x < out.width; ++x) {
        const std::uint32_t shown = out.palette[out.pixels[static_cast<std::size_t>(y) * out.width + x]];
        if (shown == snap.pixels[static_cast<std::size_t>(source) * snap.width + x / c.scale]) continue;
        if (wrong++ == 0) firstWrong = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
      }
    }
    EXPECT_EQ(wrong, 0) << "first at " << firstWrong;
    // Every screen row appears, top to bottom, each as a whole number of rows that differ by
    // at most one from the others (exactly the scale when the shapes agree).
    std::vector<int> runs(static_cast<std::size_t>(snap.height), 0);
    for (std::size_t y = 0; y < rows.size(); ++y) {
      if (y > 0) {
        ASSERT_TRUE(rows[y] == rows[y - 1] || rows[y] == rows[y - 1] + 1) << y;
      }
      ++runs[static_cast<std::size_t>(rows[y])];
    }
    const auto [fewest, most] = std::minmax_element(runs.begin(), runs.end());
    EXPECT_GE(*fewest, 1);
    EXPECT_LE(*most - *fewest, 1);
    if (snap.height * 4 == snap.width * 3) {
      EXPECT_EQ(*fewest, c.scale);
    }
  }
}

TEST(PictureExport, TheIndexedPngReadsBackAsTheScreen) {
  gyro_test::TempFolder folder;
  auto dev = patterned(9);
  const device::IndexedImage out = device::monitorShape(device::indexedImageOfScreen(dev->screen()), 2);
  std::string error;
  ASSERT_TRUE(device::writeIndexedPngFile(out, "PICTURE.PNG", &error)) << error;
  const device::RgbImage back = gyro_test::readPngFile((folder.path() / "PICTURE.PNG").string());
  ASSERT_EQ(back.width, out.width);
  ASSERT_EQ(back.height, out.height);
  std::size_t wrong = 0;
  for (std::size_t i = 0; i < back.pixels.size(); ++i) wrong += back.pixels[i] != out.palette[out.pixels[i]];
  EXPECT_EQ(wrong, 0u);
  // Four bits a pixel: far smaller than the screen's own bytes.
  EXPECT_LT(std::filesystem::file_size(folder.path() / "PICTURE.PNG"), out.pixels.size() / 2);
}

TEST(PictureExport, AFailedPngLeavesTheOldFileAndNoOther) {
  gyro_test::TempFolder folder;
  folder.write("old.png", "old");
  device::IndexedImage empty;
  std::string error;
  EXPECT_FALSE(device::writeIndexedPngFile(empty, "old.png", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(folder.read("old.png"), "old");
  auto dev = patterned(12);
  EXPECT_FALSE(device::writeIndexedPngFile(device::indexedImageOfScreen(dev->screen()), "no/such/folder/x.png", &error));
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++files;
  EXPECT_EQ(files, 1u);
}

TEST(PictureExport, FrameDelaysKeepTheSpinPaceInWholeHundredths) {
  int total = 0;
  std::set<int> seen;
  for (int k = 0; k < 72; ++k) {
    const int delay = device::gifFrameDelay(k, 18.2);
    seen.insert(delay);
    total += delay;
  }
  EXPECT_EQ(seen, (std::set<int>{5, 6}));
  EXPECT_EQ(total, 396);   // 72 frames / 18.2 a second = 3.956 seconds
  EXPECT_EQ(device::gifFrameDelay(0, 10), 10);
  EXPECT_EQ(device::gifFrameDelay(5, 0), 0);
}

TEST(PictureExport, AGifMovieDecodesToItsFramesDelaysAndLoop) {
  const int w = 40, h = 30;
  std::array<std::uint32_t, 16> palette{};
  for (std::size_t i = 0; i < 16; ++i) palette[i] = static_cast<std::uint32_t>(i * 0x111111);
  std::vector<std::vector<std::uint8_t>> frames;
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(w) * h, 1);
  frames.push_back(picture);
  picture[static_cast<std::size_t>(5 * w + 7)] = 9;      // one pixel changes
  frames.push_back(picture);
  frames.push_back(picture);                             // nothing changes
  for (int x = 0; x < w; ++x) picture[static_cast<std::size_t>(20 * w + x)] = 15;   // a whole row
  picture[static_cast<std::size_t>(29 * w + 39)] = 0;
  frames.push_back(picture);

  device::GifMovieWriter writer(w, h, palette);
  for (std::size_t k = 0; k < frames.size(); ++k)
    ASSERT_TRUE(writer.addFrame(frames[k].data(), 5 + static_cast<int>(k)));
  EXPECT_EQ(writer.frameCount(), 4);
  std::string bytes, error;
  ASSERT_TRUE(writer.finish(bytes, &error)) << error;

  device::GifMovie movie;
  ASSERT_TRUE(device::decodeGif(bytes, movie, &error)) << error;
  EXPECT_EQ(movie.width, w);
  EXPECT_EQ(movie.height, h);
  EXPECT_TRUE(movie.loops);
  EXPECT_EQ(movie.loopCount, 0);   // forever
  ASSERT_EQ(movie.palette.size(), 16u);
  EXPECT_EQ(movie.palette[10], 0xAAAAAAu);
  ASSERT_EQ(movie.frames.size(), frames.size());
  for (std::size_t k = 0; k < frames.size(); ++k) {
    SCOPED_TRACE("frame " + std::to_string(k + 1));
    EXPECT_EQ(movie.frames[k].pixels, frames[k]);
    EXPECT_EQ(movie.frames[k].delayCentiseconds, 5 + static_cast<int>(k));
  }
  // Only what changed is stored after the first frame.
  EXPECT_EQ(movie.frames[0].width * movie.frames[0].height, w * h);
  EXPECT_EQ(movie.frames[1].width * movie.frames[1].height, 1);
  EXPECT_EQ(movie.frames[1].left, 7);
  EXPECT_EQ(movie.frames[1].top, 5);
  EXPECT_EQ(movie.frames[2].width * movie.frames[2].height, 1);
  EXPECT_EQ(movie.frames[3].top, 20);
  EXPECT_EQ(movie.frames[3].height, 10);
}

TEST(PictureExport, AMovieWithoutFramesOrNotAGifIsRefused) {
  device::GifMovieWriter writer(8, 8, {});
  std::string bytes, error;
  EXPECT_FALSE(writer.finish(bytes, &error));
  EXPECT_EQ(error, "no frame recorded");
  device::GifMovie movie;
  EXPECT_FALSE(device::decodeGif("GIF89a but nothing more", movie, &error));
  EXPECT_FALSE(device::decodeGif("", movie, &error));
}

}  // namespace
