// The emulated PC screen: the one picture that every backend shows and every snap records.
//
// Text mode is 80 x 25 cells of a code page 437 character and an attribute (background * 16 +
// foreground). A graphics mode is an indexed picture, one attribute (0-15) per pixel, shown
// through a 16-entry palette of 6-bit levels; its text cells are kept beside the pixels (what
// was last written to each cell since the mode was set or the screen cleared) for text dumps.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace device {

inline constexpr int kTextModeNumber = 0;
inline constexpr int kTextColumns = 80;

struct ModeInfo {
  int mode = 0;             // 0 text, 2 CGA, 3 Hercules, 9 EGA, 12 VGA
  int widthPixels = 640;    // graphics size; text mode is drawn 640 x 400
  int heightPixels = 400;
  int textRows = 25;
  int cellWidth = 8;        // glyph cell in pixels (9 in mode 3)
  int cellHeight = 16;
  int colours = 16;         // 2 in modes 2 and 3
  int mouseUnitsHigh = 200; // vertical driver range: text mode is 200 units high, graphics = pixels
};

// The mode's geometry, or nullptr for a number that is no mode.
const ModeInfo* modeInfo(int mode);

struct TextCell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const TextCell&) const = default;
};
// "'A' 0x1E" (the character shown in UTF-8), for test failures.
std::ostream& operator<<(std::ostream& out, const TextCell& cell);

// Palette values are 65536 * blue + 256 * green + red, each 0-63, as the console takes them.
using Palette = std::array<std::uint32_t, 16>;
const Palette& defaultPalette();  // the standard 16 EGA/VGA colours

class Screen {
 public:
  Screen();

  // Switches to a mode: clears pixels and cells, restores the default palette, cursor home.
  void setMode(int mode);
  int mode() const { return info_.mode; }
  const ModeInfo& info() const { return info_; }
  bool isGraphics() const { return info_.mode != kTextModeNumber; }

  // Text cells, rows and columns from 1. Out-of-range access is a programming error.
  int textRows() const { return info_.textRows; }
  TextCell& cell(int row, int column);
  const TextCell& cell(int row, int column) const;

  // Pixels of a graphics mode (empty in text mode), row-major, one attribute each.
  int width() const { return info_.widthPixels; }
  int height() const { return info_.heightPixels; }
  std::uint8_t* pixels() { return pixels_.data(); }
  const std::uint8_t* pixels() const { return pixels_.data(); }
  std::uint8_t pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width() + x]; }

  Palette& palette() { return palette_; }
  const Palette& palette() const { return palette_; }

  // Cursor (text rows and columns from 1) and its visibility.
  int cursorRow = 1;
  int cursorColumn = 1;
  bool cursorVisible = false;

  // Bumped by every writer after a change; backends compare it to skip unchanged frames.
  std::uint64_t generation = 0;
  void touch() { ++generation; }

 private:
  ModeInfo info_;
  std::vector<TextCell> cells_;
  std::vector<std::uint8_t> pixels_;
  Palette palette_{};
};

// The screen as the monitor shows it, in 0xRRGGBB: text mode at 640 x 400 with glyphs and
// cursor, graphics modes at their own size through the palette (modes 2 and 3: black/white).
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};
RgbImage renderScreen(const Screen& screen);

// A 6-bit palette value as 0xRRGGBB.
std::uint32_t paletteToRgb(std::uint32_t value);

// The 16 colours the screen's attributes show now, in 0xRRGGBB (two-colour modes: 0 black,
// every other attribute white).
std::array<std::uint32_t, 16> shownPalette(const Screen& screen);

// The screen as colour numbers and the 16 colours they show: what PCX captures, PNG exports
// and GIF movies are made of. A graphics mode gives its own pixels; text mode the monitor's
// picture at 640 x 400, each colour taken back to its palette number.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;            // row-major colour numbers 0-15
  std::array<std::uint32_t, 16> palette{};     // 0xRRGGBB
};
IndexedImage indexedImageOfScreen(const Screen& screen);

// The characters of every text row, trailing blanks cut, one line per row, in UTF-8.
std::string screenText(const Screen& screen);

// Writes renderScreen() as a PNG file; false with the reason in `error` when it cannot.
bool writePng(const RgbImage& image, const std::string& path, std::string* error = nullptr);

}  // namespace device
