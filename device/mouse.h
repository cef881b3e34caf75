// The mouse driver as the programs use it (the services of interrupt 33h), over the
// backend's pointer. Positions are driver units: 8 per text cell horizontally (0-639 in every
// mode, the 720 pixels of mode 3 included), 8 per text row vertically in text mode and 8
// pixels in graphics modes, reported counted from 1. In text mode the pointer stops on the
// screen's last cell (x 632, y 192).
// With QV3_NOMOUSE=1 there is no driver: every call does nothing, polls report (1, 1) and no
// button, so no click is ever seen.
#pragma once

namespace device {

class Device;

struct MouseState {
  int row = 1;      // y / 8 + 1, rounded to the nearest integer (halves to even)
  int column = 1;   // x / 8 + 1, likewise
  int left = 0;     // -1 while down, else 0
  int right = 0;
  int x = 0;        // the pointer itself, in driver units from 0 (what row and column round)
  int y = 0;
  int wheel = 0;    // notches the wheel turned since the last poll: positive up, away from the user
};

class Mouse {
 public:
  explicit Mouse(Device& device);

  bool present() const;
  void mouseCall(int& service, int& p1, int& p2, int& p3);
  void mouseReset();
  void mouseShow();
  void mouseHide();
  MouseState mousePoll();
  // Rows and columns in text cells; the pointer is then kept in that range (and on the screen).
  void mouseLimit(int row1, int column1, int row2, int column2);

  // The click rule of every dialog: poll once; if the left button is down keep polling until
  // it is released. True when the first poll saw it down; `at` is the last poll (the release).
  bool detectClick(MouseState& at);

  bool visible() const { return visible_; }

 private:
  // Service 3: the buttons (bit 0 left, bit 1 right; bits 8-15 the wheel's notches since the
  // last call, a signed byte) and the pointer, kept in the limits.
  void readDriver(int& buttons, int& x, int& y);
  void clampIntoLimits(int& x, int& y) const;

  Device& device_;
  bool visible_ = false;
  // The ranges of services 7 and 8 in driver units; the screen's own range applies too.
  int minX_ = 0, maxX_ = 1 << 14, minY_ = 0, maxY_ = 1 << 14;
  // Notches not yet reported: a call reports at most a byte's worth, the rest at the next.
  int wheelCounter_ = 0;
};

}  // namespace device
