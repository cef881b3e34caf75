// The VGA BIOS glyph tables. A VGA BIOS image carries its 8 x 8, 8 x 14 and 8 x 16 character
// sets as three plain tables of 256 glyphs (one byte per pixel row, bit 7 leftmost) in ROM
// order. The tables do not sit at fixed offsets across BIOS builds, so each is found by its
// character 1 (the smiling face), checked together with the blank character 0 before it and
// the start of character 2 (the inverse face) after it.
#include "device/font.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace device {
namespace {

constexpr const char* kMissingMessage =
    "no VGA font found: install the Debian package seabios (or set QV3_FONT to a VGA BIOS image)";

struct TablePattern {
  int height;
  std::vector<std::uint8_t> faceHead;     // the first rows of character 1
  std::vector<std::uint8_t> inverseHead;  // the first rows of character 2
};

// The 8 x 14 and 8 x 16 faces begin alike (their lower rows differ between BIOS builds); the
// table height is told apart by where character 2 begins.
const std::vector<TablePattern>& patterns() {
  static const std::vector<TablePattern> list = {
      {8, {0x7E, 0x81, 0xA5, 0x81, 0xBD, 0x99, 0x81, 0x7E}, {0x7E, 0xFF, 0xDB, 0xFF}},
      {14, {0x00, 0x00, 0x7E, 0x81, 0xA5, 0x81, 0x81, 0xBD}, {0x00, 0x00, 0x7E, 0xFF, 0xDB, 0xFF}},
      {16, {0x00, 0x00, 0x7E, 0x81, 0xA5, 0x81, 0x81, 0xBD}, {0x00, 0x00, 0x7E, 0xFF, 0xDB, 0xFF}},
  };
  return list;
}

bool matchesAt(const std::vector<std::uint8_t>& image, std::size_t at, const std::vector<std::uint8_t>& bytes) {
  if (at + bytes.size() > image.size()) return false;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (image[at + i] != bytes[i]) return false;
  return true;
}

// Offset of the table of the given pattern in the image: character 0 blank, character 1 the
// face, character 2 (one glyph height on) the inverse face, and the whole table inside.
std::optional<std::size_t> findTable(const std::vector<std::uint8_t>& image, const TablePattern& p) {
  const auto h = static_cast<std::size_t>(p.height);
  for (std::size_t at = h; at + 255 * h <= image.size(); ++at) {
    if (image[at] != p.faceHead[0] || !matchesAt(image, at, p.faceHead)) continue;
    if (!matchesAt(image, at + h, p.inverseHead)) continue;
    bool blank = true;
    for (std::size_t i = at - h; i < at; ++i) blank = blank && image[i] == 0;
    if (blank) return at - h;
  }
  return std::nullopt;
}

template <std::size_t N>
void copyTable(const std::vector<std::uint8_t>& image, std::size_t offset, std::array<std::uint8_t, N>& out) {
  std::copy(image.begin() + static_cast<std::ptrdiff_t>(offset),
            image.begin() + static_cast<std::ptrdiff_t>(offset + N), out.begin());
}

Font loadOrThrow(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FontMissing(kMissingMessage);
  std::vector<std::uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Font font;
  for (const auto& p : patterns()) {
    const auto offset = findTable(image, p);
    if (!offset) throw FontMissing(kMissingMessage);
    if (p.height == 8) copyTable(image, *offset, font.glyphs8);
    if (p.height == 14) copyTable(image, *offset, font.glyphs14);
    if (p.height == 16) copyTable(image, *offset, font.glyphs16);
  }
  return font;
}

// The images to try, best first: QV3_FONT alone when it is set, else the usual seabios VGA
// BIOS images, then any other vgabios file in the folder.
std::vector<std::string> candidateImages() {
  if (const char* named = std::getenv("QV3_FONT"); named && *named) return {named};
  const std::string folder = "/usr/share/seabios";
  std::vector<std::string> list = {folder + "/vgabios-stdvga.bin", folder + "/vgabios-cirrus.bin",
                                   folder + "/vgabios.bin"};
  std::error_code ec;
  std::vector<std::string> others;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const auto name = entry.path().filename().string();
    if (name.rfind("vgabios", 0) == 0 && entry.path().extension() == ".bin") others.push_back(entry.path().string());
  }
  std::sort(others.begin(), others.end());
  list.insert(list.end(), others.begin(), others.end());
  return list;
}

}  // namespace

const std::uint8_t* Font::glyph(std::uint8_t ch, int cellHeight) const {
  switch (cellHeight) {
    case 8: return glyphs8.data() + ch * 8;
    case 14: return glyphs14.data() + ch * 14;
    default: return glyphs16.data() + ch * 16;
  }
}

Font loadFontImage(const std::string& path) { return loadOrThrow(path); }

const Font& systemFont() {
  static const Font font = [] {
    for (const auto& path : candidateImages()) {
      try {
        return loadOrThrow(path);
      } catch (const FontMissing&) {
      }
    }
    throw FontMissing(kMissingMessage);
  }();
  return font;
}

}  // namespace device
