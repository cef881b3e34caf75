// Code page 437, the character set of the IBM PC's display adapters and of every text the
// programs hold. The table is IBM's code page 437 as the adapters' character generators
// show it: 1-31 and 127 are the PC's graphic symbols rather than control characters; 0 and
// 255 are shown as blanks.
#include "device/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace device {
namespace {

// Indexed by the byte itself. Entry 0 is a plain space, so byte 0 decodes to U+0020 and doesn't
// come back as 0: encoding U+0020 gives 32.
constexpr std::array<char16_t, 32> kLow = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 0-7
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 8-15
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 16-23
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 24-31
};

// Indexed by byte - 128, so byte 130 is entry 2, U+00E9. The order is the mapping: moving an entry
// changes both directions, since reverseTable() is built from these arrays.
constexpr std::array<char16_t, 128> kHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176: shades, lines
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224: Greek, maths
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x0020,
};

// Appends one code point in the shortest UTF-8 form. The lead byte carries the top bits and the
// length, each following byte six more bits under the marker 0x80. U+00E9 becomes C3 A9, U+2592
// becomes E2 96 92.
void appendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Code points of the bytes 1-31, 127 and 128-255, sorted, for the way back.
using ReverseTable = std::array<std::pair<char32_t, std::uint8_t>, 32 + 1 + 128>;
const ReverseTable& reverseTable() {
  // Built and sorted once, on the first call; later calls share the same constant table.
  static const ReverseTable table = [] {
    ReverseTable t{};
    std::size_t n = 0;
    for (int b = 1; b < 32; ++b) t[n++] = {kLow[b], static_cast<std::uint8_t>(b)};
    t[n++] = {0x2302, 127};
    for (int b = 128; b < 255; ++b) t[n++] = {kHigh[b - 128], static_cast<std::uint8_t>(b)};
    t[n++] = {0x00A0, 255};  // no-break space: the blank of byte 255
    // Byte 0 is entered under U+0000, not under the space that kLow shows for it, so a NUL
    // survives encoding. This entry also fills the last of the 161 places.
    t[n++] = {0x0000, 0};
    // unicodeToCp437() searches by halves, which needs this order by code point.
    std::sort(t.begin(), t.end());
    return t;
  }();
  return table;
}

}  // namespace

char32_t cp437ToUnicode(std::uint8_t byte) {
  if (byte < 32) return kLow[byte];
  if (byte == 127) return 0x2302;
  if (byte < 128) return byte;
  return kHigh[byte - 128];
}

std::string cp437ToUtf8(std::string_view text) {
  std::string out;
  // A lower bound only: bytes outside 32-126 can take two or three bytes in UTF-8, and the string
  // then grows.
  out.reserve(text.size());
  for (char c : text) appendUtf8(out, cp437ToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

int unicodeToCp437(char32_t code) {
  // Printable ASCII maps to itself and is left out of the table. Control codes 1-31 fall through
  // and find nothing: U+000A gives -1, as byte 10 stands for U+25D9.
  if (code >= 32 && code < 127) return static_cast<int>(code);
  const auto& table = reverseTable();
  // Pairs compare by code point first, then byte; with 0 as the lowest byte, the search lands on
  // the entry for this code if there is one.
  auto it = std::lower_bound(table.begin(), table.end(), std::pair<char32_t, std::uint8_t>{code, 0});
  if (it != table.end() && it->first == code) return it->second;
  return -1;
}

std::string utf8ToCp437(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // Unsigned, because where char is signed a byte such as 0xC3 would be negative and pass the
    // ASCII test below.
    const auto lead = static_cast<std::uint8_t>(text[i]);
    int extra = 0;
    char32_t code = 0;
    if (lead < 0x80) {
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, code = lead & 0x07;
    } else {
      out += '?';
      ++i;
      continue;
    }
    bool valid = true;
    for (int k = 1; valid && k <= extra; ++k) {
      // A sequence cut off by the end of the text, or broken by a byte not of the form 10xxxxxx,
      // is rejected before that byte is used.
      if (i + k >= text.size() || (static_cast<std::uint8_t>(text[i + k]) & 0xC0) != 0x80) {
        valid = false;
      } else {
        // For C3 A9: 3 shifted by six is 0xC0, and with 0x29 added it is 0xE9, which encodes as
        // byte 130.
        code = (code << 6) | (static_cast<std::uint8_t>(text[i + k]) & 0x3F);
      }
    }
    if (!valid) {
      out += '?';
      ++i;
      continue;
    }
    i += 1 + extra;
    const int byte = unicodeToCp437(code);
    out += byte < 0 ? '?' : static_cast<char>(byte);
  }
  return out;
}

}  // namespace device
