// The console service: text, graphics, keyboard and sound, as both programs use them.
//
// Text rows and columns count from 1, pixels from 0. Every operation works on the Device's
// emulated Screen; nothing here knows which backend shows it. Key reads never wait, except
// readTypedLine, which polls until Enter arrives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace device {

class Device;
class Screen;
struct TextCell;
struct MarkBatch;

// A turtle string compiled once, for strings drawn many times (the point markers).
struct TurtleCommand {
  enum class Kind : std::uint8_t { Move, Colour };
  Kind kind = Kind::Move;
  bool draw = true;      // false after the "B" prefix
  int dx = 0, dy = 0;    // Move: offset in pixels
  int colour = 0;        // Colour: the new pen colour
};
using TurtleProgram = std::vector<TurtleCommand>;

// "C" n pen colour; "B" prefix moves without drawing; "U" "D" "L" "R" up, down, left, right;
// "E" "F" "G" "H" up-right, down-right, down-left, up-left; each followed by a length in pixels
// (1 when none is given); blanks and letter case are ignored; anything else is skipped.
TurtleProgram compileTurtle(std::string_view text);

// One number field of a formatted print: `integerPlaces` "#" before the point (when there
// is one) and `decimals` after it. Right-aligned and rounded; a zero before the point only
// where there is room; "%" and the whole number when it does not fit ("%1234.50"). Rounding
// works on the decimal digits the value holds (7 when it is exactly a single, else 15), halves
// away from zero, so 12.345 gives "12.35".
std::string formatNumberField(double number, int integerPlaces, bool point, int decimals);

// The viewport in screen pixels: the offset of its coordinates and the rectangle drawing is
// clipped to, inside the screen (empty in text mode, which has no pixels).
struct ViewportClip {
  int originX = 0, originY = 0;
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
  bool inside(std::int64_t x, std::int64_t y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

class Console {
 public:
  explicit Console(Device& device);  // loads the font of the run: throws FontMissing

  // --- modes and text ----------------------------------------------------------------------
  void setTextMode();                 // 80 x 25, colours 7 on 0, cursor hidden at (1, 1)
  bool setGraphicsMode(int mode);     // 2, 3, 9 or 12; false (nothing changed) for others
  int screenMode() const;             // 0 in text mode
  void clearScreen();                 // text: all; graphics: the viewport (and its text cells)

  void placeCursor(int row, int column);
  void placeCursor(int row, int column, bool visible);
  int cursorRow() const;
  int cursorColumn() const;
  void setTextColour(int foreground);
  void setTextColour(int foreground, int background);  // mode 9: background recolours attribute 0
  int textForeground() const { return foreground_; }
  int textBackground() const { return background_; }

  // Writes code page 437 text at the cursor, which moves on; text past column 80 continues
  // on the next row, and a row past the last one scrolls the screen up. Every byte is a glyph.
  // After a character in column 80 the cursor reports column 80 until the next character,
  // which goes to column 1 of the next row (so a full last row does not scroll by itself).
  void writeText(std::string_view text, bool lineBreak = false);
  // "#" runs (with an optional ".") replaced by the number, rounded: "(Move=###.##°)".
  void writeFormatted(std::string_view templ, double number);
  int readScreenChar(int row, int column) const;
  // The text screen's cells (characters and colours), row by row, to put back with
  // restoreText after something else used the screen (a child program); empty outside text
  // mode, and restoreText puts a copy back only in text mode.
  std::vector<TextCell> saveText() const;
  void restoreText(const std::vector<TextCell>& cells);

  // --- keyboard --------------------------------------------------------------------------
  // Without waiting: "", one character, or character 0 plus a scan code (see keys.h).
  std::string readKey();
  // Waits for a line ended by Enter, echoing it at the cursor; Backspace removes a character.
  std::string readTypedLine();

  // --- graphics (relative to the viewport, clipped to it) --------------------------------
  void setViewport(int x1, int y1, int x2, int y2);
  void resetViewport();
  void drawLine(int x1, int y1, int x2, int y2, int colour);
  void drawBox(int x1, int y1, int x2, int y2, int colour);
  void fillBox(int x1, int y1, int x2, int y2, int colour);
  void setPixel(int x, int y, int colour);           // also moves the pen there
  void drawCircle(int x, int y, int radius, int colour);
  void drawTurtle(std::string_view text);            // from the pen, in the pen colour
  void drawTurtle(const TurtleProgram& program);
  // Floating coordinates are rounded to the nearest pixel, halves to even.
  void drawLine(double x1, double y1, double x2, double y2, int colour);
  // Many points at once, each with its shape, colour and rays, exactly as if drawn one by one
  // with the operations above, spread over the device's worker threads (mark_batch.h).
  void drawMarks(const MarkBatch& batch);
  void setPalette(int attribute, std::int64_t value);

  // --- sound ------------------------------------------------------------------------------
  void beep();
  void playMusic(std::string_view text);
  void playTone(double hertz, double ticks);         // 30000 Hz is a silent pause

 private:
  friend class ConsoleTestAccess;
  Device& device_;
  int foreground_ = 7;
  int background_ = 0;
  int viewX1_ = 0, viewY1_ = 0, viewX2_ = -1, viewY2_ = -1;  // used only when viewportSet_
  bool viewportSet_ = false;
  int penX_ = 0, penY_ = 0;      // relative to the viewport
  int penColour_ = 15;
  // The last character written filled column 80: the cursor reports column 80, and the next
  // character goes to column 1 of the next row (scrolling at the last row). Cleared by
  // placeCursor, clearScreen and mode changes.
  bool wrapPending_ = false;

  // Outline offsets of the circles drawn so far (one entry per radius, for the mode it was
  // made for), so the many small circles of a plot are stamped rather than computed.
  struct CircleStamp {
    int radius = -1;
    int mode = -1;
    int width = 0;                 // screen width the linear offsets were made for
    int reachX = 0, reachY = 0;    // half sizes of the outline's bounding box
    std::vector<int> dx, dy;       // outline pixels relative to the centre
    std::vector<std::ptrdiff_t> offset;  // the same as offsets into the pixel array
  };
  std::vector<CircleStamp> circleStamps_;
  // The layers of drawMarks, one for each slice of points after the first (mark_batch.cpp),
  // kept from batch to batch so that a redraw allocates nothing.
  std::vector<std::vector<std::uint8_t>> layers_;
  const CircleStamp& circleStamp(int radius);
  // Turtle strings compiled before (the point markers are drawn once per point).
  std::vector<std::pair<std::string, TurtleProgram>> turtleCache_;

  ViewportClip clip() const;

  void putCharacter(std::uint8_t ch);
  void scrollUp();
  void nextRow();  // cursor to column 1 of the next row, scrolling at the last row
  void drawLineRelative(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, int colour);
};

}  // namespace device
