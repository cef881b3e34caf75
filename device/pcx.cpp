// 16-colour PCX pictures: encoder, decoder and the picture of a screen.
#include "device/pcx.h"

#include <algorithm>

#include "device/files.h"

namespace device {

namespace {

constexpr std::size_t kHeaderSize = 128;
constexpr int kPlanes = 4;
constexpr std::uint8_t kRunMark = 0xC0;      // the two top bits mark a run count
// The largest count that fits in the six bits below the run mark.
constexpr int kLongestRun = 63;

// Low byte first: 640 (0x0280) is stored as 80 02. Bits above the sixteenth are dropped.
void putWord(std::string& out, std::size_t at, int value) {
  out[at] = static_cast<char>(value & 0xFF);
  out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// The casts to unsigned come first because char may be signed, and a byte of 0x80 or more would
// otherwise turn negative and spoil the OR. The caller makes sure that at + 1 lies inside bytes.
int getWord(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint8_t>(bytes[at]) | (static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

// Bytes per line of one plane: whole bytes for the width, rounded up to an even count.
int bytesPerPlaneLine(int width) {
  // A width of 17 needs 3 bytes, which become 4; 640 needs 80, already even.
  const int bytes = (width + 7) / 8;
  return bytes + (bytes & 1);
}

}  // namespace

std::string encodePcx(const PcxImage& image) {
  const int lineBytes = bytesPerPlaneLine(image.width);
  std::string out(kHeaderSize, '\0');
  out[0] = 0x0A;        // ZSoft
  out[1] = 5;           // version 5
  out[2] = 1;           // run-length encoding
  out[3] = 1;           // bits per pixel in each plane
  putWord(out, 4, 0);
  putWord(out, 6, 0);
  // The header stores the last column and row, not the size: 640 wide gives 639, and decodePcx
  // adds the 1 back.
  putWord(out, 8, image.width - 1);
  putWord(out, 10, image.height - 1);
  putWord(out, 12, 72);  // resolution in dots per inch, as most writers give it
  putWord(out, 14, 72);
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t rgb = image.palette[i];
    // The header holds 8-bit levels (pcxImageOfScreen scaled the screen's 6-bit ones).
    const std::uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    out[16 + 3 * i] = static_cast<char>(r);
    out[17 + 3 * i] = static_cast<char>(g);
    out[18 + 3 * i] = static_cast<char>(b);
  }
  out[65] = kPlanes;
  putWord(out, 66, lineBytes);
  putWord(out, 68, 1);   // colour palette
  putWord(out, 70, image.width);
  putWord(out, 72, image.height);

  // One scan line with its four planes end to end; plane p starts at p * lineBytes.
  std::vector<std::uint8_t> line(static_cast<std::size_t>(lineBytes) * kPlanes);
  for (int y = 0; y < image.height; ++y) {
    // Bits are only ever ORed in below, so those of the row before must go first.
    std::fill(line.begin(), line.end(), 0);
    const std::uint8_t* row = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
    for (int x = 0; x < image.width; ++x) {
      // The leftmost pixel is the top bit: x = 10 falls in byte 1 with bit 0x20.
      const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
      for (int p = 0; p < kPlanes; ++p)
        if (row[x] & (1 << p)) line[static_cast<std::size_t>(p * lineBytes + x / 8)] |= bit;
    }
    // Runs never cross the end of a scan line.
    for (std::size_t i = 0; i < line.size();) {
      std::size_t run = 1;
      while (i + run < line.size() && line[i + run] == line[i] && run < kLongestRun) ++run;
      // A single byte whose two top bits are set would read back as a count, so it is written as a
      // run of one: C5 becomes C1 C5, while a lone 41 stays as it is.
      if (run > 1 || (line[i] & kRunMark) == kRunMark)
        out += static_cast<char>(kRunMark | run);
      out += static_cast<char>(line[i]);
      i += run;
    }
  }
  return out;
}

// A refused header leaves image untouched; a failure in the pixel data leaves it with the size,
// the palette and the rows decoded so far.
bool decodePcx(std::string_view bytes, PcxImage& image, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  // The length is tested first, as every header read below relies on it.
  if (bytes.size() < kHeaderSize || static_cast<std::uint8_t>(bytes[0]) != 0x0A)
    return fail("not a PCX file");
  if (bytes[2] != 1 || bytes[3] != 1 || bytes[65] != kPlanes)
    return fail("not a run-length encoded 16-colour four-plane picture");
  const int width = getWord(bytes, 8) - getWord(bytes, 4) + 1;
  const int height = getWord(bytes, 10) - getWord(bytes, 6) + 1;
  const int lineBytes = getWord(bytes, 66);
  // Each plane line must hold a bit for every pixel, or x / 8 below would run into the next plane.
  if (width <= 0 || height <= 0 || lineBytes * 8 < width) return fail("bad picture size");

  image = PcxImage{};
  image.width = width;
  image.height = height;
  for (int i = 0; i < 16; ++i) {
    image.palette[i] = static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[16 + 3 * i])) << 16 |
                       static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[17 + 3 * i])) << 8 |
                       static_cast<std::uint8_t>(bytes[18 + 3 * i]);
  }
  image.pixels.assign(static_cast<std::size_t>(width) * height, 0);

  std::vector<std::uint8_t> line(static_cast<std::size_t>(lineBytes) * kPlanes);
  std::size_t at = kHeaderSize;
  for (int y = 0; y < height; ++y) {
    // A run may pass from one plane into the next, since the line is filled as a whole.
    for (std::size_t filled = 0; filled < line.size();) {
      if (at >= bytes.size()) return fail("picture data cut short");
      std::uint8_t value = static_cast<std::uint8_t>(bytes[at++]);
      std::size_t count = 1;
      if ((value & kRunMark) == kRunMark) {
        // C5 00 gives five zero bytes. A count of 0 adds nothing but still uses up two bytes, so
        // the loop ends.
        count = value & 0x3F;
        if (at >= bytes.size()) return fail("picture data cut short");
        value = static_cast<std::uint8_t>(bytes[at++]);
      }
      // Tested before the fill, which would otherwise write past the buffer.
      if (filled + count > line.size()) return fail("a run crosses the end of a scan line");
      std::fill_n(line.begin() + static_cast<std::ptrdiff_t>(filled), count, value);
      filled += count;
    }
    std::uint8_t* row = image.pixels.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
      std::uint8_t colour = 0;
      // Plane p supplies bit p of the colour: set in planes 0 and 2 gives 5.
      for (int p = 0; p < kPlanes; ++p)
        if (line[static_cast<std::size_t>(p * lineBytes + x / 8)] & bit) colour |= static_cast<std::uint8_t>(1 << p);
      row[x] = colour;
    }
  }
  return true;
}

bool writePcxFile(const Screen& screen, const std::string& name, std::string* error) {
  return files::writeFileAtomically(name, encodePcx(pcxImageOfScreen(screen)), error);
}

}  // namespace device
