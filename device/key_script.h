// Scripted input: the items of a QV3_KEYS file, taken in order by the key reads and mouse
// polls of a run (and continued by the child programs it starts).
//
//   Enter Esc Space Tab Backspace Up Down Left Right Home End PgUp PgDn Ins Del F1..F10
//   Ctrl+Up Ctrl+Down Ctrl+Left Ctrl+Right Ctrl+PgUp Ctrl+PgDn     one key each
//   "text"             each character typed as its key (\" and \\ inside)
//   A                  a lone character (not " or #) is that key
//   click ROW COL      left press and release at that pointer position (driver units)
//   rclick ROW COL     the same with the right button
//   drag R1 C1 R2 C2 [STEPS]   left press at R1 C1, STEPS moves (8 when not given) with the
//                      button held to R2 C2, release there
//   wheel N            N notches of the wheel: up (away from the user) for N > 0, down for N < 0
//   idle N             the next N key reads find no key
//   snap FILE.png      a PNG of the screen as shown now
//   text FILE.txt      the characters of the screen's text rows, in UTF-8
//   # ...              a comment to the end of the line
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace device {

struct ScriptItem {
  enum class Kind { Key, Click, RightClick, Drag, Wheel, Idle, Snap, Text };
  Kind kind = Kind::Key;
  std::string key;      // Key: the key as readKey returns it
  int row = 1;          // Click, RightClick, Drag (where it starts): as mousePoll reports them
  int column = 1;
  int toRow = 1;        // Drag: where it ends
  int toColumn = 1;
  int count = 0;        // Idle: key reads; Drag: moves; Wheel: notches, positive up
  std::string path;     // Snap, Text
};

inline constexpr int kDragStepsByDefault = 8;

// True for the items the mouse polls take (clicks, drags, wheel turns).
bool isPointerItem(ScriptItem::Kind kind);

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses a script text; throws ScriptError naming the line of a bad item.
std::vector<ScriptItem> parseKeyScript(std::string_view text);

}  // namespace device
