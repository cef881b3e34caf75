// Reading a headless screen back in tests: rows and cells as code page 437 text, colours of
// cells, and a printout of the whole screen for failure messages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/screen.h"

namespace testsupport {

// Row `row` (from 1) as code page 437 bytes, all 80 columns (trailing blanks kept).
std::string rowText(const device::Screen& screen, int row);
// Columns first..last (inclusive, from 1) of a row, code page 437 bytes.
std::string rowSpan(const device::Screen& screen, int row, int first, int last);
// The character and the colours of one cell.
int charAt(const device::Screen& screen, int row, int column);
int foregroundAt(const device::Screen& screen, int row, int column);
int backgroundAt(const device::Screen& screen, int row, int column);
// "fg/bg" of every cell of a row span, e.g. "0/7 0/7 7/0", for comparing colour runs.
std::string coloursOf(const device::Screen& screen, int row, int first, int last);

// The whole text screen, one numbered line per row in UTF-8 with a column ruler, for
// failure messages: EXPECT_..(...) << screenDump(dev->screen()).
std::string screenDump(const device::Screen& screen);

// The pixels of a graphics screen, row by row, for comparing two pictures whole.
std::vector<std::uint8_t> screenPixels(const device::Screen& screen);
// Where two such pictures of a screen `width` pixels wide first differ, for failure messages:
// "first at (x, y): 2 expected, 0 got"; "none" when they agree.
std::string firstPixelDifference(const std::vector<std::uint8_t>& expected, const std::vector<std::uint8_t>& got,
                                 int width);

}  // namespace testsupport
