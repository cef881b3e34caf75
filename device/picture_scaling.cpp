// The window's opening size, its 4:3 picture and the sharp scaling (picture_scaling.h).
#include "device/picture_scaling.h"

#include <algorithm>

namespace device {

namespace {

constexpr int kSmallestWidth = 320, kSmallestHeight = 240;

// Whole pixels at or above the ratio: the enlargement that the smoothing then shrinks.
int wholeFactorAtLeast(int area, int screen) { return std::max(1, (area + screen - 1) / screen); }

}  // namespace

PictureSize openingWindowSize(int usableWidth, int usableHeight) {
  const int multiple = std::min(usableWidth / kMonitorWidth, usableHeight / kMonitorHeight);
  if (multiple >= 1) return {kMonitorWidth * multiple, kMonitorHeight * multiple};
  int width = std::min(usableWidth, usableHeight * 4 / 3) / 4 * 4;
  width = std::max(width, kSmallestWidth);
  return {width, std::max(width * 3 / 4, kSmallestHeight)};
}

PictureArea monitorArea(int windowWidth, int windowHeight) {
  PictureArea area;
  windowWidth = std::max(windowWidth, 1);
  windowHeight = std::max(windowHeight, 1);
  if (static_cast<long>(windowWidth) * 3 >= static_cast<long>(windowHeight) * 4) {
    area.h = windowHeight;
    area.w = std::max(1, windowHeight * 4 / 3);
  } else {
    area.w = windowWidth;
    area.h = std::max(1, windowWidth * 3 / 4);
  }
  area.x = (windowWidth - area.w) / 2;
  area.y = (windowHeight - area.h) / 2;
  return area;
}

ScalingPlan scalingPlan(int screenWidth, int screenHeight, int areaWidth, int areaHeight,
                        bool canEnlarge, int maxTextureWidth, int maxTextureHeight) {
  ScalingPlan plan;
  screenWidth = std::max(screenWidth, 1);
  screenHeight = std::max(screenHeight, 1);
  plan.enlarged = {screenWidth, screenHeight};
  const bool whole = areaWidth % screenWidth == 0 && areaHeight % screenHeight == 0;
  if (whole || !canEnlarge) return plan;
  const PictureSize enlarged{screenWidth * wholeFactorAtLeast(areaWidth, screenWidth),
                             screenHeight * wholeFactorAtLeast(areaHeight, screenHeight)};
  // A renderer that cannot hold the enlarged picture shows the screen by nearest pixel: rows
  // of uneven height, but never a blurred edge.
  if ((maxTextureWidth > 0 && enlarged.width > maxTextureWidth) ||
      (maxTextureHeight > 0 && enlarged.height > maxTextureHeight))
    return plan;
  plan.smooth = true;
  plan.enlarged = enlarged;
  return plan;
}

}  // namespace device
