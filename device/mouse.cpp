// The mouse driver (interrupt 33h services 0-4, 7 and 8, and the wheel of later drivers in
// service 3) over the device's pointer.
#include "device/mouse.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "device/device.h"

namespace device {
namespace {

constexpr int kUnitsPerCell = 8;
constexpr int kButtons = 2;
// Notches kept for later calls at the most: a wheel spun hard stops growing the plot soon.
constexpr int kWheelHoarded = 1024;

// Driver units to a row or column counted from 1, rounded to nearest with halves to even
// (the programs assign y / 8 + 1 to an integer).
int cellOf(int units) {
  return static_cast<int>(std::nearbyint(static_cast<double>(units) / kUnitsPerCell + 1.0));
}

}  // namespace

Mouse::Mouse(Device& device) : device_(device) {}

bool Mouse::present() const { return device_.mousePresent(); }

// In graphics modes the pointer reaches the screen's last driver unit; in text mode the
// driver moves it in whole cells, so it stops at the last cell (x 632, y 192), never on a
// row 26 or a column 81 that the screen does not have.
void Mouse::clampIntoLimits(int& x, int& y) const {
  const Screen& screen = device_.screen();
  const int screenMaxX = screen.isGraphics() ? kTextColumns * kUnitsPerCell - 1 : (kTextColumns - 1) * kUnitsPerCell;
  const int screenMaxY =
      screen.isGraphics() ? screen.info().mouseUnitsHigh - 1 : (screen.textRows() - 1) * kUnitsPerCell;
  const int x1 = std::clamp(minX_, 0, screenMaxX), x2 = std::clamp(maxX_, x1, screenMaxX);
  const int y1 = std::clamp(minY_, 0, screenMaxY), y2 = std::clamp(maxY_, y1, screenMaxY);
  x = std::clamp(x, x1, x2);
  y = std::clamp(y, y1, y2);
}

void Mouse::readDriver(int& buttons, int& x, int& y) {
  const Device::Pointer pointer = device_.takePointer();
  x = pointer.x;
  y = pointer.y;
  clampIntoLimits(x, y);
  if (x != pointer.x || y != pointer.y) device_.movePointer(x, y);
  wheelCounter_ = std::clamp(wheelCounter_ + pointer.wheel, -kWheelHoarded, kWheelHoarded);
  const int notches = std::clamp(wheelCounter_, -128, 127);
  wheelCounter_ -= notches;
  buttons = (pointer.left ? 1 : 0) | (pointer.right ? 2 : 0) | (notches & 0xFF) << 8;
}

void Mouse::mouseCall(int& service, int& p1, int& p2, int& p3) {
  if (!present()) return;
  switch (service) {
    case 0: {
      // Reset: pointer hidden in the middle of the screen, the whole screen allowed.
      const ModeInfo& info = device_.screen().info();
      visible_ = false;
      device_.backend().setPointerVisible(false);
      wheelCounter_ = 0;
      minX_ = minY_ = 0;
      maxX_ = maxY_ = 1 << 14;
      device_.movePointer(kTextColumns * kUnitsPerCell / 2, info.mouseUnitsHigh / 2);
      service = -1;
      p1 = kButtons;
      break;
    }
    case 1:
      visible_ = true;
      device_.backend().setPointerVisible(true);
      break;
    case 2:
      visible_ = false;
      device_.backend().setPointerVisible(false);
      break;
    case 3:
      readDriver(p1, p2, p3);
      break;
    case 4: {
      int x = p2, y = p3;
      clampIntoLimits(x, y);
      device_.movePointer(x, y);
      break;
    }
    case 7:
    case 8: {
      int& low = service == 7 ? minX_ : minY_;
      int& high = service == 7 ? maxX_ : maxY_;
      low = std::min(p2, p3);
      high = std::max(p2, p3);
      const Device::Pointer at = device_.lastPointer();
      int x = at.x, y = at.y;
      clampIntoLimits(x, y);
      if (x != at.x || y != at.y) device_.movePointer(x, y);
      break;
    }
    default:
      break;
  }
}

void Mouse::mouseReset() {
  int service = 0, p1 = 0, p2 = 0, p3 = 0;
  mouseCall(service, p1, p2, p3);
}

void Mouse::mouseShow() {
  int service = 1, p1 = 0, p2 = 0, p3 = 0;
  mouseCall(service, p1, p2, p3);
}

void Mouse::mouseHide() {
  int service = 2, p1 = 0, p2 = 0, p3 = 0;
  mouseCall(service, p1, p2, p3);
}

MouseState Mouse::mousePoll() {
  MouseState state;
  if (!present()) return state;
  int service = 3, buttons = 0, x = 0, y = 0;
  mouseCall(service, buttons, x, y);
  state.row = cellOf(y);
  state.column = cellOf(x);
  state.x = x;
  state.y = y;
  state.left = (buttons & 1) != 0 ? -1 : 0;
  state.right = (buttons & 2) != 0 ? -1 : 0;
  state.wheel = static_cast<std::int8_t>((buttons >> 8) & 0xFF);
  return state;
}

void Mouse::mouseLimit(int row1, int column1, int row2, int column2) {
  int service = 7, p1 = 0, p2 = (column1 - 1) * kUnitsPerCell, p3 = (column2 - 1) * kUnitsPerCell;
  mouseCall(service, p1, p2, p3);
  service = 8;
  p2 = (row1 - 1) * kUnitsPerCell;
  p3 = (row2 - 1) * kUnitsPerCell;
  mouseCall(service, p1, p2, p3);
}

bool Mouse::detectClick(MouseState& at) {
  at = mousePoll();
  if (at.left == 0) return false;
  while (at.left != 0) at = mousePoll();
  return true;
}

}  // namespace device
