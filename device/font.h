// The code page 437 glyphs of a VGA BIOS: 8 x 8, 8 x 14 and 8 x 16 tables of 256 characters.
//
// They are read at start-up from a VGA BIOS image (Debian's seabios package installs them as
// /usr/share/seabios/vgabios-*.bin); QV3_FONT may name another image. The three tables lie in
// the image one after another; each is found by the first rows of its character 1 (the smiling
// face), never by a fixed offset.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace device {

class FontMissing : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Font {
  std::array<std::uint8_t, 256 * 8> glyphs8{};    // 8 rows per character, bit 7 = leftmost pixel
  std::array<std::uint8_t, 256 * 14> glyphs14{};
  std::array<std::uint8_t, 256 * 16> glyphs16{};

  // The row bits of character ch in the table of the given cell height (8, 14 or 16).
  const std::uint8_t* glyph(std::uint8_t ch, int cellHeight) const;
};

// The font of this run, loaded once; throws FontMissing with a one-line message naming the
// seabios package when no image can be read.
const Font& systemFont();

// Reads the glyph tables from one BIOS image; throws FontMissing.
Font loadFontImage(const std::string& path);

}  // namespace device
