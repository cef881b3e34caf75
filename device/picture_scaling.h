// How the window shows the emulated screen: the size it opens at, the 4:3 picture inside it,
// and how the screen's pixels are enlarged to fill that picture. Pure arithmetic, apart from
// the window, so that tests can ask it for any desktop and window.
//
// Every mode is shown at the 4:3 shape of a monitor (640 x 200 and 640 x 350 stretched as a
// CRT showed them). A picture that is a whole multiple of the screen's size each way is
// enlarged by plain pixel repetition, so it shows exactly the screen's own colours; any other
// is first enlarged by whole pixels to the next multiple at or above the picture's size, then
// smoothed down to it, so that no edge is blurred by more than one pixel ("sharp bilinear").
#pragma once

namespace device {

// The monitor's shape: the graphics modes' 640 x 480, whatever the mode's pixel count.
inline constexpr int kMonitorWidth = 640;
inline constexpr int kMonitorHeight = 480;

struct PictureSize {
  int width = 0, height = 0;
  bool operator==(const PictureSize&) const = default;
};

// The window's size when it first opens on a desktop whose usable area (without its panels)
// is the given size: the largest whole multiple of 640 x 480 that fits (1280 x 960 on a
// 1280 x 1024 desktop), or on a desktop smaller than 640 x 480 the largest 4:3 size that fits,
// 320 x 240 at the least.
PictureSize openingWindowSize(int usableWidth, int usableHeight);

// The largest 4:3 rectangle centred in a window (or output) of the given size.
struct PictureArea {
  int x = 0, y = 0, w = 1, h = 1;
};
PictureArea monitorArea(int windowWidth, int windowHeight);

// How a screen of screenWidth x screenHeight pixels is brought to an area of the given size.
struct ScalingPlan {
  // false: the screen is stretched onto the area by nearest pixel (a whole multiple each
  // way, or no way to do better); true: first enlarged by whole pixels to `enlarged`, which
  // is then smoothed onto the area.
  bool smooth = false;
  PictureSize enlarged;
};
// `maxTextureWidth` and `maxTextureHeight`: the largest picture the renderer holds (0: no
// limit); `canEnlarge`: it can draw into a picture of its own at all.
ScalingPlan scalingPlan(int screenWidth, int screenHeight, int areaWidth, int areaHeight,
                        bool canEnlarge, int maxTextureWidth = 0, int maxTextureHeight = 0);

}  // namespace device
