// The window's opening size on a set of desktops, and how each screen mode is scaled into the
// picture: a whole multiple by plain pixels, anything else enlarged by whole pixels past the
// picture's size and only then smoothed.
#include "device/picture_scaling.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace device {

std::ostream& operator<<(std::ostream& out, const PictureSize& size) {
  return out << size.width << " x " << size.height;
}

namespace {

TEST(PictureScaling, TheWindowOpensAtTheLargestWholeMultipleTheDesktopHolds) {
  struct Case {
    int usableWidth, usableHeight;
    PictureSize window;
  };
  const std::vector<Case> cases = {
      {1280, 1024, {1280, 960}},   // not 1248 x 936: every pixel a 2 x 2 block
      {1280, 994, {1280, 960}},    // a desktop with a panel
      {1920, 1053, {1280, 960}},
      {2560, 1440, {1920, 1440}},
      {3840, 2126, {2560, 1920}},
      {1366, 740, {640, 480}},     // a small laptop
      {1024, 768, {640, 480}},
      {640, 480, {640, 480}},
      {600, 460, {600, 450}},      // smaller than one screen: the largest 4:3 that fits
      {500, 800, {500, 375}},
      {200, 100, {320, 240}},      // never below the smallest window
  };
  for (const Case& c : cases) {
    EXPECT_EQ(openingWindowSize(c.usableWidth, c.usableHeight), c.window)
        << "desktop " << c.usableWidth << " x " << c.usableHeight;
  }
}

TEST(PictureScaling, TheMonitorAreaIsTheLargest4To3Centred) {
  struct Case {
    int width, height;
    int x, y, w, h;
  };
  for (const Case& c : std::vector<Case>{{1280, 960, 0, 0, 1280, 960},
                                         {1920, 1080, 240, 0, 1440, 1080},
                                         {800, 900, 0, 150, 800, 600},
                                         {0, 0, 0, 0, 1, 1}}) {
    const PictureArea area = monitorArea(c.width, c.height);
    EXPECT_EQ(area.x, c.x) << c.width << " x " << c.height;
    EXPECT_EQ(area.y, c.y) << c.width << " x " << c.height;
    EXPECT_EQ(area.w, c.w) << c.width << " x " << c.height;
    EXPECT_EQ(area.h, c.h) << c.width << " x " << c.height;
  }
}

TEST(PictureScaling, WholeMultiplesArePlainPixelsTheRestSharpBilinear) {
  struct Case {
    const char* what;
    int screenWidth, screenHeight, areaWidth, areaHeight;
    bool canEnlarge;
    int maxTexture;
    bool smooth;
    PictureSize enlarged;
  };
  const std::vector<Case> cases = {
      {"VGA in the default window", 640, 480, 1280, 960, true, 0, false, {640, 480}},
      {"VGA once", 640, 480, 640, 480, true, 0, false, {640, 480}},
      {"VGA at 1.95 (the old default window)", 640, 480, 1248, 936, true, 0, true, {1280, 960}},
      {"VGA full screen on 1920 x 1080", 640, 480, 1440, 1080, true, 0, true, {1920, 1440}},
      {"text mode: whole across, 2.4 down", 640, 400, 1280, 960, true, 0, true, {1280, 1200}},
      {"EGA stretched to 4:3", 640, 350, 1280, 960, true, 0, true, {1280, 1050}},
      {"CGA stretched 4.8 times", 640, 200, 1280, 960, true, 0, true, {1280, 1000}},
      {"Hercules", 720, 348, 1280, 960, true, 0, true, {1440, 1044}},
      {"a window smaller than the screen", 640, 480, 320, 240, true, 0, true, {640, 480}},
      {"no render targets: nearest pixel", 640, 480, 1248, 936, false, 0, false, {640, 480}},
      {"too large for the renderer: nearest pixel", 640, 480, 3000, 2250, true, 2048, false,
       {640, 480}},
  };
  for (const Case& c : cases) {
    const ScalingPlan plan = scalingPlan(c.screenWidth, c.screenHeight, c.areaWidth, c.areaHeight,
                                         c.canEnlarge, c.maxTexture, c.maxTexture);
    EXPECT_EQ(plan.smooth, c.smooth) << c.what;
    EXPECT_EQ(plan.enlarged, c.enlarged) << c.what;
    if (plan.smooth) {
      // Smoothing only ever shrinks, and by less than a whole pixel of the enlarged picture
      // per pixel of the area (so an edge mixes at most one pixel).
      EXPECT_GE(plan.enlarged.width, c.areaWidth) << c.what;
      EXPECT_GE(plan.enlarged.height, c.areaHeight) << c.what;
    }
  }
}

}  // namespace
}  // namespace device
