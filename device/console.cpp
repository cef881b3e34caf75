// The console's modes, cursor, colours and text output. Drawing is in draw.cpp; keyboard and
// sound in console_input.cpp.
//
// Text is code page 437: every byte is a glyph (1-31 are the PC's symbols, not control
// characters). The cursor moves on after each character; writing column 80 leaves the
// cursor reporting column 80 with a wrap pending, and the next character goes to column 1 of
// the next row. A line break or a wrap past the last row scrolls the whole screen up one
// text row. In graphics modes text is drawn into the pixels of its cell (the glyph in the
// foreground colour, the rest of the cell in attribute 0) and the cell grid records it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "device/console.h"
#include "device/device.h"
#include "device/font.h"
#include "device/screen.h"

namespace device {
namespace {

// The glyph of ch drawn into the pixels of a text cell of a graphics mode. Mode 3's 9-pixel
// cells repeat the 8th glyph column for the line characters 192-223 and leave it blank
// otherwise; its 25th row is cut at the bottom of the screen.
void drawGlyph(Screen& screen, int row, int column, std::uint8_t ch, std::uint8_t colour) {
  const ModeInfo& info = screen.info();
  const std::uint8_t* glyph = systemFont().glyph(ch, info.cellHeight);
  const int x0 = (column - 1) * info.cellWidth, y0 = (row - 1) * info.cellHeight;
  const bool extendsLine = ch >= 192 && ch <= 223;
  for (int gy = 0; gy < info.cellHeight && y0 + gy < screen.height(); ++gy) {
    std::uint8_t* out = screen.pixels() + static_cast<std::size_t>(y0 + gy) * screen.width() + x0;
    const int bits = glyph[gy];
    for (int gx = 0; gx < 8; ++gx) out[gx] = (bits & (0x80 >> gx)) ? colour : 0;
    if (info.cellWidth == 9) out[8] = (extendsLine && (bits & 1)) ? colour : 0;
  }
}

// The whole and fraction digits of a magnitude rounded to `decimals` places ("12", "35"), the
// whole part without leading zeros (empty below 1). The value is first taken to the decimal
// digits its precision holds (7 for a value that is exactly a single, else 15), so that a
// value written as 12.345 rounds as the decimal it stands for (to 12.35) and not as its
// nearest binary fraction; halves round away from zero.
std::pair<std::string, std::string> fixedDigits(double magnitude, int decimals) {
  const bool single = magnitude <= std::numeric_limits<float>::max() &&
                      static_cast<double>(static_cast<float>(magnitude)) == magnitude;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", single ? 6 : 14, magnitude);
  std::string digits;
  const char* p = buffer;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits += *p;
  const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  // The digits d1 d2 ... stand for d1.d2d3... * 10^exponent; keep those down to 10^-decimals.
  int integerDigits = exponent + 1;
  const int keep = integerDigits + decimals;
  if (keep < 0) {
    digits.clear();
  } else if (keep < static_cast<int>(digits.size())) {
    const bool roundUp = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    int i = keep - 1;
    if (roundUp) {
      for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i) digits[static_cast<std::size_t>(i)] = '0';
      if (i >= 0) {
        ++digits[static_cast<std::size_t>(i)];
      } else {
        digits.insert(digits.begin(), '1');
        ++integerDigits;
      }
    }
  } else {
    digits.append(static_cast<std::size_t>(keep) - digits.size(), '0');
  }
  if (integerDigits < 0) {
    digits.insert(0, static_cast<std::size_t>(-integerDigits), '0');
    integerDigits = 0;
  }
  std::string whole = digits.substr(0, std::min(digits.size(), static_cast<std::size_t>(integerDigits)));
  std::string fraction = digits.size() > whole.size() ? digits.substr(whole.size()) : std::string();
  fraction.resize(static_cast<std::size_t>(decimals), '0');
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  return {whole, fraction};
}

}  // namespace

std::string formatNumberField(double number, int integerPlaces, bool point, int decimals) {
  if (!point) decimals = 0;
  const auto width = static_cast<std::size_t>(integerPlaces + (point ? 1 : 0) + decimals);
  if (!std::isfinite(number)) return std::isnan(number) ? "%nan" : number < 0 ? "%-inf" : "%inf";
  auto [whole, fraction] = fixedDigits(std::fabs(number), decimals);
  const bool zero = whole.empty() && fraction.find_first_not_of('0') == std::string::npos;
  const std::string sign = number < 0 && !zero ? "-" : "";
  std::string tail;
  if (point) tail.append(1, '.').append(fraction);
  // A zero before the point only where the field has room for it (or where it is the only digit).
  const bool zeroFits = !point || sign.size() + 1 + tail.size() <= width;
  if (whole.empty() && zeroFits) whole.assign(1, '0');
  std::string body;
  body.append(sign).append(whole).append(tail);
  if (body.size() > width) {
    std::string marked(1, '%');
    marked.append(sign).append(whole.empty() ? std::string(1, '0') : whole).append(tail);
    return marked;
  }
  return std::string(width - body.size(), ' ').append(body);
}

// The font is loaded with the first console of the run, so that a machine without one stops
// at start-up with FontMissing's one line rather than at the first picture shown.
Console::Console(Device& device) : device_(device) { systemFont(); }

// --- modes ---------------------------------------------------------------------------------

void Console::setTextMode() {
  device_.screen().setMode(kTextModeNumber);
  foreground_ = 7;
  background_ = 0;
  penColour_ = 7;
  wrapPending_ = false;
  resetViewport();
}

bool Console::setGraphicsMode(int mode) {
  if (mode == kTextModeNumber || modeInfo(mode) == nullptr) return false;
  Screen& screen = device_.screen();
  screen.setMode(mode);
  foreground_ = 15;
  background_ = 0;
  penColour_ = 15;
  wrapPending_ = false;
  resetViewport();
  penX_ = screen.width() / 2;
  penY_ = screen.height() / 2;
  return true;
}

int Console::screenMode() const { return device_.screen().mode(); }

void Console::clearScreen() {
  Screen& screen = device_.screen();
  wrapPending_ = false;
  screen.cursorRow = 1;
  screen.cursorColumn = 1;
  if (!screen.isGraphics()) {
    const auto attr = static_cast<std::uint8_t>(((background_ & 7) << 4) | (foreground_ & 15));
    for (int row = 1; row <= screen.textRows(); ++row)
      for (int column = 1; column <= kTextColumns; ++column) screen.cell(row, column) = TextCell{' ', attr};
    screen.touch();
    return;
  }
  // The viewport's pixels (the whole screen without one), and the text cells wholly inside it.
  const ViewportClip view = clip();
  const int x1 = view.x1, y1 = view.y1, x2 = view.x2, y2 = view.y2;
  if (x1 > x2 || y1 > y2) return;
  for (int y = y1; y <= y2; ++y)
    std::memset(screen.pixels() + static_cast<std::size_t>(y) * screen.width() + x1, 0,
                static_cast<std::size_t>(x2 - x1 + 1));
  const ModeInfo& info = screen.info();
  for (int row = 1; row <= screen.textRows(); ++row) {
    const int top = (row - 1) * info.cellHeight;
    const int bottom = std::min(top + info.cellHeight, screen.height()) - 1;
    if (top < y1 || bottom > y2) continue;
    for (int column = 1; column <= kTextColumns; ++column) {
      const int left = (column - 1) * info.cellWidth, right = left + info.cellWidth - 1;
      if (left >= x1 && right <= x2) screen.cell(row, column) = TextCell{' ', 0};
    }
  }
  screen.touch();
}

// --- cursor and colours --------------------------------------------------------------------

void Console::placeCursor(int row, int column) {
  Screen& screen = device_.screen();
  screen.cursorRow = std::clamp(row, 1, screen.textRows());
  screen.cursorColumn = std::clamp(column, 1, kTextColumns);
  wrapPending_ = false;
  screen.touch();
}

void Console::placeCursor(int row, int column, bool visible) {
  device_.screen().cursorVisible = visible;
  placeCursor(row, column);
}

int Console::cursorRow() const { return device_.screen().cursorRow; }
int Console::cursorColumn() const { return device_.screen().cursorColumn; }

void Console::setTextColour(int foreground) {
  foreground_ = foreground;
  penColour_ = foreground;
}

void Console::setTextColour(int foreground, int background) {
  setTextColour(foreground);
  background_ = background;
  Screen& screen = device_.screen();
  // On the EGA the background colour is what attribute 0 shows.
  if (screen.mode() == 9) {
    screen.palette()[0] = defaultPalette()[static_cast<std::size_t>(background & 15)];
    screen.touch();
  }
}

// --- text ----------------------------------------------------------------------------------

void Console::scrollUp() {
  Screen& screen = device_.screen();
  const int rows = screen.textRows();
  for (int row = 1; row < rows; ++row)
    for (int column = 1; column <= kTextColumns; ++column) screen.cell(row, column) = screen.cell(row + 1, column);
  const auto blankAttr = screen.isGraphics()
                             ? std::uint8_t{0}
                             : static_cast<std::uint8_t>(((background_ & 7) << 4) | (foreground_ & 15));
  for (int column = 1; column <= kTextColumns; ++column) screen.cell(rows, column) = TextCell{' ', blankAttr};
  if (screen.isGraphics()) {
    const std::size_t rowBytes = static_cast<std::size_t>(screen.width()) * screen.info().cellHeight;
    const std::size_t total = static_cast<std::size_t>(screen.width()) * screen.height();
    std::memmove(screen.pixels(), screen.pixels() + rowBytes, total - rowBytes);
    std::memset(screen.pixels() + total - rowBytes, 0, rowBytes);
  }
}

void Console::nextRow() {
  Screen& screen = device_.screen();
  wrapPending_ = false;
  screen.cursorColumn = 1;
  if (screen.cursorRow >= screen.textRows()) {
    scrollUp();
  } else {
    ++screen.cursorRow;
  }
}

void Console::putCharacter(std::uint8_t ch) {
  Screen& screen = device_.screen();
  if (wrapPending_) nextRow();
  TextCell& cell = screen.cell(screen.cursorRow, screen.cursorColumn);
  cell.ch = ch;
  if (screen.isGraphics()) {
    cell.attr = static_cast<std::uint8_t>(foreground_ & 15);
    drawGlyph(screen, screen.cursorRow, screen.cursorColumn, ch, cell.attr);
  } else {
    cell.attr = static_cast<std::uint8_t>((foreground_ & 16 ? 0x80 : 0) | ((background_ & 7) << 4) | (foreground_ & 15));
  }
  if (screen.cursorColumn >= kTextColumns) {
    wrapPending_ = true;
  } else {
    ++screen.cursorColumn;
  }
}

void Console::writeText(std::string_view text, bool lineBreak) {
  Screen& screen = device_.screen();
  for (char c : text) putCharacter(static_cast<std::uint8_t>(c));
  if (lineBreak) nextRow();
  screen.touch();
}

// Each run of "#" (or "." followed by "#"), with at most one "." inside, is a number field;
// the number fills the first field, and writing stops where a second field begins, as a
// formatted print with one value does. Everything else is written as it stands.
void Console::writeFormatted(std::string_view templ, double number) {
  std::string out;
  bool filled = false;
  std::size_t i = 0;
  while (i < templ.size()) {
    const bool fieldStart =
        templ[i] == '#' || (templ[i] == '.' && i + 1 < templ.size() && templ[i + 1] == '#');
    if (!fieldStart) {
      out += templ[i++];
      continue;
    }
    if (filled) break;
    int integerPlaces = 0, decimals = 0;
    bool point = false;
    for (; i < templ.size(); ++i) {
      if (templ[i] == '#') {
        (point ? decimals : integerPlaces) += 1;
      } else if (templ[i] == '.' && !point) {
        point = true;
      } else {
        break;
      }
    }
    out += formatNumberField(number, integerPlaces, point, decimals);
    filled = true;
  }
  writeText(out, false);
}

int Console::readScreenChar(int row, int column) const {
  const Screen& screen = device_.screen();
  if (row < 1 || row > screen.textRows() || column < 1 || column > kTextColumns) return 0;
  return screen.cell(row, column).ch;
}

std::vector<TextCell> Console::saveText() const {
  const Screen& screen = device_.screen();
  std::vector<TextCell> cells;
  if (screen.isGraphics()) return cells;
  cells.reserve(static_cast<std::size_t>(screen.textRows()) * kTextColumns);
  for (int row = 1; row <= screen.textRows(); ++row)
    for (int column = 1; column <= kTextColumns; ++column) cells.push_back(screen.cell(row, column));
  return cells;
}

void Console::restoreText(const std::vector<TextCell>& cells) {
  Screen& screen = device_.screen();
  if (screen.isGraphics() || cells.size() != static_cast<std::size_t>(screen.textRows()) * kTextColumns) return;
  std::size_t i = 0;
  for (int row = 1; row <= screen.textRows(); ++row)
    for (int column = 1; column <= kTextColumns; ++column) screen.cell(row, column) = cells[i++];
  screen.touch();
}

}  // namespace device
