// The screen handed to a child program, as a small binary file:
//
//   "GYROSCR1"                       8 bytes
//   mode, cursor row, cursor column, cursor shown (0/1), text rows, width, height
//                                    7 little-endian 32-bit integers
//   palette                          16 little-endian 32-bit values
//   cells                            text rows x 80 pairs of (character, attribute)
//   pixels                           width x height attributes (graphics modes only)
#include "device/screen_file.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "device/files.h"

namespace device {
namespace {

// Turns a Screen into one flat byte string and back. The writer appends signature, header,
// palette, cells and pixels in a fixed order, and the reader must take them in that same order,
// since nothing in the file marks where a part begins. The reader checks the header against the
// mode's own geometry and fetches every part before it changes the target, so a false return
// leaves the caller's screen as it was.
constexpr std::string_view kMagic = "GYROSCR1";

// Lowest byte first, whatever the host's byte order: 640 (0x280) goes out as 80 02 00 00.
void putWord(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// Walks forward through a string it only refers to, so that string must outlive the reader and any
// pointer bytes() gave out.
class Reader {
 public:
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}
  bool word(std::uint32_t& value) {
    if (pos_ + 4 > bytes_.size()) return false;
    value = 0;
    for (int k = 0; k < 4; ++k)
      value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[pos_++])) << (8 * k);
    return true;
  }
  bool bytes(std::size_t count, const char*& at) {
    // Compared with what is left, not as pos_ + count, so a huge count cannot wrap round; pos_
    // never passes the end.
    if (count > bytes_.size() - pos_) return false;
    at = bytes_.data() + pos_;
    pos_ += count;
    return true;
  }

 private:
  const std::string& bytes_;
  std::size_t pos_ = 0;
};

}  // namespace

bool writeScreenFile(const Screen& screen, const std::string& path) {
  std::string out(kMagic);
  // Text mode writes 0 for width and height, and the reader ignores both there.
  const int values[] = {screen.mode(), screen.cursorRow, screen.cursorColumn,
                        screen.cursorVisible ? 1 : 0, screen.textRows(),
                        screen.isGraphics() ? screen.width() : 0,
                        screen.isGraphics() ? screen.height() : 0};
  for (int v : values) putWord(out, static_cast<std::uint32_t>(v));
  for (std::uint32_t entry : screen.palette()) putWord(out, entry);
  for (int row = 1; row <= screen.textRows(); ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      const TextCell& cell = screen.cell(row, column);
      out += static_cast<char>(cell.ch);
      out += static_cast<char>(cell.attr);
    }
  }
  if (screen.isGraphics())
    out.append(reinterpret_cast<const char*>(screen.pixels()),
               static_cast<std::size_t>(screen.width()) * static_cast<std::size_t>(screen.height()));
  return files::writeWholeFile(path, out);
}

bool readScreenFile(const std::string& path, Screen& screen) {
  std::string bytes;
  if (!files::readWholeFile(path, bytes)) return false;
  // A file shorter than the signature compares unequal here, so the substr below always starts
  // within the string.
  if (bytes.compare(0, kMagic.size(), kMagic) != 0) return false;
  const std::string body = bytes.substr(kMagic.size());
  Reader in(body);
  std::uint32_t v[7] = {};
  for (std::uint32_t& value : v)
    if (!in.word(value)) return false;
  const ModeInfo* info = modeInfo(static_cast<int>(v[0]));
  if (info == nullptr || static_cast<int>(v[4]) != info->textRows) return false;
  const bool graphics = info->mode != kTextModeNumber;
  if (graphics && (static_cast<int>(v[5]) != info->widthPixels ||
                   static_cast<int>(v[6]) != info->heightPixels))
    return false;
  Palette palette{};
  for (std::uint32_t& entry : palette)
    if (!in.word(entry)) return false;
  const char* cells = nullptr;
  // Two bytes per cell: 25 rows take 25 * 80 * 2 = 4000 bytes.
  if (!in.bytes(static_cast<std::size_t>(info->textRows) * kTextColumns * 2, cells)) return false;
  const char* pixels = nullptr;
  const std::size_t pixelCount =
      graphics ? static_cast<std::size_t>(info->widthPixels) * static_cast<std::size_t>(info->heightPixels) : 0;
  if (!in.bytes(pixelCount, pixels)) return false;

  // Must come first: setMode() clears the cells and pixels and resets the palette and cursor,
  // which would undo the steps below.
  screen.setMode(info->mode);
  screen.palette() = palette;
  for (int row = 1; row <= info->textRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      TextCell& cell = screen.cell(row, column);
      cell.ch = static_cast<std::uint8_t>(*cells++);
      cell.attr = static_cast<std::uint8_t>(*cells++);
    }
  }
  // The mask keeps each attribute within the 16 palette entries: 0x1F becomes 15.
  for (std::size_t i = 0; i < pixelCount; ++i) screen.pixels()[i] = static_cast<std::uint8_t>(pixels[i] & 0x0F);
  // A cursor outside the screen is pulled to the nearest edge: row 0 becomes 1, row 30 of 25
  // becomes 25.
  screen.cursorRow = std::max(1, std::min(static_cast<int>(v[1]), info->textRows));
  screen.cursorColumn = std::max(1, std::min(static_cast<int>(v[2]), kTextColumns));
  screen.cursorVisible = v[3] != 0;
  screen.touch();
  return true;
}

}  // namespace device
