/*
 * Turns the cells and pixels of a screen into plain strings, numbers and vectors that a test can
 * compare or print. Whole rows and the dump are built on rowSpan, and colour runs on foregroundAt
 * and backgroundAt, so each piece of cell decoding stands in one place. The screen is only read.
 */
#include "tests/support/screen_reader.h"

#include <cstdio>

#include "device/cp437.h"

namespace testsupport {

std::string rowSpan(const device::Screen& screen, int row, int first, int last) {
  std::string text;
  for (int column = first; column <= last; ++column) text += static_cast<char>(screen.cell(row, column).ch);
  return text;
}

std::string rowText(const device::Screen& screen, int row) {
  return rowSpan(screen, row, 1, device::kTextColumns);
}

int charAt(const device::Screen& screen, int row, int column) { return screen.cell(row, column).ch; }

int foregroundAt(const device::Screen& screen, int row, int column) {
  return screen.cell(row, column).attr & 0x0F;
}

int backgroundAt(const device::Screen& screen, int row, int column) {
  // The low half of the attribute is the foreground, the high half the background: 0x70 gives 0
  // and 7, which coloursOf writes as "0/7".
  return (screen.cell(row, column).attr >> 4) & 0x0F;
}

std::string coloursOf(const device::Screen& screen, int row, int first, int last) {
  std::string text;
  for (int column = first; column <= last; ++column) {
    if (!text.empty()) text += ' ';
    text += std::to_string(foregroundAt(screen, row, column)) + "/" +
            std::to_string(backgroundAt(screen, row, column));
  }
  return text;
}

std::string screenDump(const device::Screen& screen) {
  // Four blanks, as wide as the "%2d |" before each row, keep the ruler over its columns.
  std::string out = "\n    ";
  for (int column = 1; column <= device::kTextColumns; ++column)
    out += column % 10 == 0 ? static_cast<char>('0' + column / 10 % 10) : ' ';
  out += "\n    ";
  for (int column = 1; column <= device::kTextColumns; ++column) out += static_cast<char>('0' + column % 10);
  out += '\n';
  for (int row = 1; row <= screen.textRows(); ++row) {
    // Blanks are trimmed while the text is still one byte per column, before the UTF-8 conversion.
    std::string text = rowText(screen, row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    char number[16];
    std::snprintf(number, sizeof number, "%2d |", row);
    out += number + device::cp437ToUtf8(text) + "\n";
  }
  return out;
}

std::vector<std::uint8_t> screenPixels(const device::Screen& screen) {
  // A copy, so later drawing leaves it unchanged.
  return {screen.pixels(), screen.pixels() + static_cast<std::size_t>(screen.width()) * screen.height()};
}

std::string firstPixelDifference(const std::vector<std::uint8_t>& expected, const std::vector<std::uint8_t>& got,
                                 int width) {
  const std::size_t w = static_cast<std::size_t>(width);
  for (std::size_t k = 0; k < expected.size() && k < got.size(); ++k) {
    if (expected[k] != got[k]) {
      // With width 320, index 645 is (5, 2); width must not be 0.
      return "first at (" + std::to_string(k % w) + ", " + std::to_string(k / w) + "): " + std::to_string(expected[k]) +
             " expected, " + std::to_string(got[k]) + " got";
    }
  }
  // The loop stops at the shorter picture, so a matching beginning still needs the size check.
  return expected.size() == got.size() ? "none" : "the sizes differ";
}

}  // namespace testsupport
