// The emulated screen: mode geometry, cells, indexed pixels and palette, and how the monitor
// shows them (renderScreen), for every backend, snap and text dump alike.
#include "device/screen.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <stdexcept>

#include "device/cp437.h"
#include "device/font.h"

namespace device {
namespace {

// Text mode is drawn 640 x 400 with the 8 x 16 glyphs. Mode 3 has 9-pixel cells; its 25th
// text row is cut at the screen's 348th pixel row, as on the Hercules card.
constexpr ModeInfo kModes[] = {
    {0, 640, 400, 25, 8, 16, 16, 200},
    {2, 640, 200, 25, 8, 8, 2, 200},
    {3, 720, 348, 25, 9, 14, 2, 348},
    {9, 640, 350, 25, 8, 14, 16, 350},
    {12, 640, 480, 30, 8, 16, 16, 480},
};

// The standard EGA/VGA palette: the 16 colours of IBM's EGA, which the VGA's default colour
// table repeats, in 6-bit levels as 65536 * blue + 256 * green + red.
constexpr std::uint32_t level(int red, int green, int blue) {
  return static_cast<std::uint32_t>(65536 * blue + 256 * green + red);
}
constexpr Palette kDefaultPalette = {
    level(0, 0, 0),    level(0, 0, 42),   level(0, 42, 0),   level(0, 42, 42),    // black blue green cyan
    level(42, 0, 0),   level(42, 0, 42),  level(42, 21, 0),  level(42, 42, 42),   // red magenta brown grey
    level(21, 21, 21), level(21, 21, 63), level(21, 63, 21), level(21, 63, 63),   // dark grey, bright blue green cyan
    level(63, 21, 21), level(63, 21, 63), level(63, 63, 21), level(63, 63, 63),   // bright red magenta, yellow, white
};

}  // namespace

std::array<std::uint32_t, 16> shownPalette(const Screen& screen) {
  std::array<std::uint32_t, 16> rgb{};
  if (screen.info().colours == 2) {
    rgb.fill(0xFFFFFF);  // two-colour modes: any set pixel is white
    rgb[0] = 0x000000;
  } else {
    for (int i = 0; i < 16; ++i) rgb[i] = paletteToRgb(screen.palette()[i]);
  }
  return rgb;
}

IndexedImage indexedImageOfScreen(const Screen& screen) {
  IndexedImage image;
  image.palette = shownPalette(screen);
  if (screen.isGraphics()) {
    image.width = screen.width();
    image.height = screen.height();
    image.pixels.assign(screen.pixels(), screen.pixels() + static_cast<std::size_t>(image.width) * image.height);
    return image;
  }
  const RgbImage rgb = renderScreen(screen);
  image.width = rgb.width;
  image.height = rgb.height;
  image.pixels.resize(rgb.pixels.size());
  for (std::size_t i = 0; i < rgb.pixels.size(); ++i) {
    const auto found = std::find(image.palette.begin(), image.palette.end(), rgb.pixels[i] & 0xFFFFFF);
    image.pixels[i] = static_cast<std::uint8_t>(found == image.palette.end() ? 0 : found - image.palette.begin());
  }
  return image;
}

const ModeInfo* modeInfo(int mode) {
  for (const auto& info : kModes)
    if (info.mode == mode) return &info;
  return nullptr;
}

const Palette& defaultPalette() { return kDefaultPalette; }

Screen::Screen() { setMode(kTextModeNumber); }

void Screen::setMode(int mode) {
  const ModeInfo* info = modeInfo(mode);
  if (!info) throw std::invalid_argument("no screen mode " + std::to_string(mode));
  info_ = *info;
  cells_.assign(static_cast<std::size_t>(info_.textRows) * kTextColumns, TextCell{});
  if (mode == kTextModeNumber) {
    pixels_.clear();
  } else {
    pixels_.assign(static_cast<std::size_t>(info_.widthPixels) * info_.heightPixels, 0);
    for (auto& c : cells_) c.attr = 0;
  }
  palette_ = kDefaultPalette;
  cursorRow = 1;
  cursorColumn = 1;
  cursorVisible = false;
  touch();
}

TextCell& Screen::cell(int row, int column) {
  return cells_[static_cast<std::size_t>(row - 1) * kTextColumns + static_cast<std::size_t>(column - 1)];
}

const TextCell& Screen::cell(int row, int column) const {
  return cells_[static_cast<std::size_t>(row - 1) * kTextColumns + static_cast<std::size_t>(column - 1)];
}

std::uint32_t paletteToRgb(std::uint32_t value) {
  auto scale = [](std::uint32_t v) { return ((v & 63) * 255 + 31) / 63; };
  const std::uint32_t red = scale(value), green = scale(value >> 8), blue = scale(value >> 16);
  return (red << 16) | (green << 8) | blue;
}

RgbImage renderScreen(const Screen& screen) {
  RgbImage image;
  image.width = screen.width();
  image.height = screen.height();
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  const auto rgb = shownPalette(screen);

  if (screen.isGraphics()) {
    const std::uint8_t* src = screen.pixels();
    for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = rgb[src[i] & 15];
    return image;
  }

  // Text mode: every cell's glyph in its foreground over its background (blinking ignored).
  const Font& font = systemFont();
  const ModeInfo& info = screen.info();
  for (int row = 1; row <= screen.textRows(); ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      const TextCell& cell = screen.cell(row, column);
      const std::uint32_t fg = rgb[cell.attr & 15], bg = rgb[(cell.attr >> 4) & 7];
      const std::uint8_t* glyph = font.glyph(cell.ch, info.cellHeight);
      const bool cursorHere = screen.cursorVisible && row == screen.cursorRow && column == screen.cursorColumn;
      for (int gy = 0; gy < info.cellHeight; ++gy) {
        std::uint32_t* out = &image.pixels[static_cast<std::size_t>((row - 1) * info.cellHeight + gy) * image.width +
                                           static_cast<std::size_t>((column - 1) * info.cellWidth)];
        // The cursor is the underline of its cell, rows 14 and 15, in the cell's foreground.
        const int bits = cursorHere && gy >= info.cellHeight - 2 ? 0xFF : glyph[gy];
        for (int gx = 0; gx < 8; ++gx) out[gx] = (bits & (0x80 >> gx)) ? fg : bg;
      }
    }
  }
  return image;
}

std::ostream& operator<<(std::ostream& out, const TextCell& cell) {
  char attr[8];
  std::snprintf(attr, sizeof attr, "0x%02X", cell.attr);
  return out << "'" << cp437ToUtf8(std::string(1, static_cast<char>(cell.ch))) << "' " << attr;
}

std::string screenText(const Screen& screen) {
  std::string text;
  for (int row = 1; row <= screen.textRows(); ++row) {
    std::string line;
    for (int column = 1; column <= kTextColumns; ++column) line += static_cast<char>(screen.cell(row, column).ch);
    std::string utf8 = cp437ToUtf8(line);
    utf8.erase(utf8.find_last_not_of(' ') + 1);
    text += utf8;
    text += '\n';
  }
  return text;
}

}  // namespace device
