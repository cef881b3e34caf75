// The record box of a plotted point.
//
//   readTableRecord     one record of the table, through the toolkit's record reader
//   fieldNumberOf       a plotted field's number in the table, by its name
//   swapFileLines       the point's values read again from the swap file, for a table that
//                       cannot be read
//   recordBoxText       the box's title and lines: from the table, or the swap file's values
//   notPlottedReason    why a record has no point
//   ringColour          a colour that stands out from the screen and the plot's colours
//   recordBoxPlace      where the box goes on the plot screen
//   showRecordBox       ring, box, the wait for Esc or a click, the screen restored
#include "plot/record_box.h"

#include <algorithm>
#include <array>
#include <climits>

#include "device/files.h"
#include "device/keys.h"
#include "device/mouse.h"
#include "device/screen.h"
#include "plot/explore.h"
#include "plot/plot_drawing.h"
#include "plot/startup.h"
#include "plot/view_transform.h"
#include "toolkit/dbf_fields.h"
#include "toolkit/dbf_header.h"
#include "toolkit/dbf_records.h"
#include "toolkit/numbers.h"
#include "toolkit/text.h"

namespace plot {

namespace {

namespace keys = device::keys;
using toolkit::trimBoth;

// Code page 437 frame characters.
constexpr char kTopLeft = '\xDA', kTopRight = '\xBF', kBottomLeft = '\xC0', kBottomRight = '\xD9';
constexpr char kHorizontal = '\xC4', kVertical = '\xB3';
constexpr char kUpArrow = '\x18', kDownArrow = '\x19';

constexpr int kBoxTopRow = 3;             // below the bar row, whatever the mode
constexpr int kPlotAreaFirstColumn = 2;   // the plot area's text columns (x 0 to 500)
constexpr int kPlotAreaLastColumn = 62;
constexpr int kNarrowestInside = 26;
constexpr int kRingRadius = kPickRadiusPixels + 1;

// The table's record r, read with the description its header gave at start-up; the file is
// open only for this read. False when the table cannot be read or does not hold record r.
bool readTableRecord(toolkit::ToolkitState& tk, std::int32_t r, std::string& text, bool& deleted) {
  if (tk.fieldCount < 1 || !device::files::fileExists(tk.databasePath)) return false;
  if (!tk.databaseFile.open(tk.databasePath)) return false;
  toolkit::computeFieldOffsets(tk);   // the whole records the file holds now
  const bool read = toolkit::readRecord(tk, r, text, deleted);
  tk.databaseFile.close();
  return read;
}

// The number of the table's field named `name` (blanks and letter case aside), or 0.
int fieldNumberOf(const toolkit::ToolkitState& tk, std::string_view name) {
  const std::string wanted = toolkit::upperCase(trimBoth(name));
  for (int i = 1; i <= tk.fieldCount; ++i) {
    if (toolkit::upperCase(trimBoth(tk.fieldNames[static_cast<std::size_t>(i)])) == wanted) return i;
  }
  return 0;
}

std::string paddedTo(std::string_view text, std::size_t width) {
  std::string out(text);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

std::string recordLine(std::int32_t record) { return "Record " + std::to_string(record); }

std::string notPlottedLine(std::int32_t record) { return recordLine(record) + " is not plotted"; }

bool hasGrouping(const PlotState& st) { return toolkit::trimRight(st.groupName) != kNoGrouping; }

std::string groupLine(const PlotState& st, float group) {
  const std::int64_t g = toolkit::roundHalfEven(static_cast<double>(group));
  std::string line = "Group " + std::to_string(g);
  if (g >= 1 && g < static_cast<std::int64_t>(st.groupLabels.size())) {
    line += ": " + std::string(trimBoth(st.groupLabels[static_cast<std::size_t>(g)]));
  }
  return line;
}

std::string trimmedNumber(const std::string& number) { return std::string(trimBoth(number)); }

// The three plotted values of point `point` as the swap file gives them, read again from the
// file start-up read (found as start-up found it, and unchanged since), with a line saying
// where they come from; or one line saying why they cannot be shown.
void swapFileLines(PlotContext& p, std::int32_t point, std::vector<std::string>& lines) {
  const PlotState& st = p.st;
  const std::string name = locateSwapFile(p.tk);
  PlotPoint values;
  const SwapRecordRead read = name.empty() ? SwapRecordRead::Gone : readSwapRecord(st, name, point, values);
  switch (read) {
    case SwapRecordRead::Read: {
      const std::size_t nameWidth = std::max({st.xName.size(), st.yName.size(), st.zName.size()});
      lines.push_back(paddedTo(st.xName, nameWidth) + "  " + trimmedNumber(toolkit::formatSuiteNumber(values.x)));
      lines.push_back(paddedTo(st.yName, nameWidth) + "  " + trimmedNumber(toolkit::formatSuiteNumber(values.y)));
      lines.push_back(paddedTo(st.zName, nameWidth) + "  " +
                      trimmedNumber(toolkit::formatSuiteNumber(static_cast<float>(values.z))));
      lines.push_back("(the values plotted: the table cannot be read)");
      return;
    }
    case SwapRecordRead::Gone:
      lines.push_back("(the values cannot be shown: the swap file is gone)");
      return;
    case SwapRecordRead::Changed:
      lines.push_back("(the values cannot be shown: the swap file has changed)");
      return;
    case SwapRecordRead::Unreadable:
      lines.push_back("(the values cannot be shown: the swap file cannot be read)");
      return;
  }
}

// 6-bit red, green and blue of a palette value; how far apart two of them look.
int distanceSquared(std::uint32_t a, std::uint32_t b) {
  int sum = 0;
  for (int shift : {0, 8, 16}) {
    const int d = static_cast<int>((a >> shift) & 63) - static_cast<int>((b >> shift) & 63);
    sum += d * d;
  }
  return sum;
}

}  // namespace

RecordBoxText recordBoxText(PlotContext& p, std::int32_t point) {
  PlotState& st = p.st;
  toolkit::ToolkitState& tk = p.tk;
  const PlotPoint pt = st.points.at(static_cast<std::size_t>(point));
  RecordBoxText box;
  box.title = std::string(device::files::lastPart(st.databaseName));
  box.lines.push_back(recordLine(pt.recordNumber));
  if (hasGrouping(st)) box.lines.push_back(groupLine(st, pt.group));

  std::string record;
  bool deleted = false;
  if (readTableRecord(tk, pt.recordNumber, record, deleted)) {
    box.fromTable = true;
    // The axes' fields first (each once), then the others in the table's order.
    std::vector<int> order;
    for (const std::string* name : {&st.xName, &st.yName, &st.zName}) {
      const int f = fieldNumberOf(tk, *name);
      if (f != 0 && std::find(order.begin(), order.end(), f) == order.end()) order.push_back(f);
    }
    for (int f = 1; f <= tk.fieldCount; ++f) {
      if (std::find(order.begin(), order.end(), f) == order.end()) order.push_back(f);
    }
    std::size_t nameWidth = 0;
    for (int f : order) nameWidth = std::max(nameWidth, trimBoth(tk.fieldNames[static_cast<std::size_t>(f)]).size());
    for (int f : order) {
      box.lines.push_back(paddedTo(trimBoth(tk.fieldNames[static_cast<std::size_t>(f)]), nameWidth) + "  " +
                          std::string(trimBoth(toolkit::shownValue(tk, record, f))));
    }
    return box;
  }

  swapFileLines(p, point, box.lines);
  return box;
}

std::string notPlottedReason(PlotContext& p, std::int32_t record) {
  PlotState& st = p.st;
  toolkit::ToolkitState& tk = p.tk;
  const std::int32_t count = tk.fieldCount > 0 ? tk.recordCount : st.recordCount;
  if (record < 1 || record > count) {
    return recordLine(record) + " is not in " + std::string(device::files::lastPart(st.databaseName));
  }
  std::string text;
  bool deleted = false;
  if (!readTableRecord(tk, record, text, deleted)) return notPlottedLine(record);
  if (deleted) return notPlottedLine(record) + ": it is deleted";
  toolkit::loadMissingCodes(tk);
  std::vector<const std::string*> names{&st.xName, &st.yName, &st.zName};
  if (hasGrouping(st)) names.push_back(&st.groupName);
  std::string room;
  for (const std::string* name : names) {
    const int f = fieldNumberOf(tk, *name);
    if (f != 0 && (toolkit::isNullValue(tk, text, f) ||
                   toolkit::isMissing(tk, f, toolkit::fieldValue(tk, text, f, room)))) {
      return notPlottedLine(record) + ": " + std::string(trimBoth(*name)) + " is missing";
    }
  }
  return notPlottedLine(record);
}

int ringColour(const PlotContext& p) {
  const device::Screen& screen = p.dev.screen();
  if (screen.info().colours < 16) return 15;
  const PlotState& st = p.st;
  std::vector<int> used{0, st.egaAxesColour & 15};
  for (int g = 0; g <= st.groupCount; ++g) used.push_back(groupColour(st, static_cast<float>(g)) & 15);
  const device::Palette& palette = screen.palette();
  int best = 15, bestDistance = -1;
  for (int candidate : {15, 14, 12, 13, 11, 10, 9}) {
    int nearest = INT_MAX;
    for (int colour : used) {
      nearest = std::min(nearest, distanceSquared(palette[static_cast<std::size_t>(candidate)],
                                                  palette[static_cast<std::size_t>(colour)]));
    }
    if (nearest > bestDistance) {
      best = candidate;
      bestDistance = nearest;
    }
  }
  return best;
}

RecordBoxPlace recordBoxPlace(int mode, int pointX, int lineCount, int widestLine) {
  const ScreenModeInfo* info = screenModeInfo(mode);
  const int lastRow = static_cast<int>((info != nullptr ? info : screenModeInfo(12))->textRows);
  const int room = kPlotAreaLastColumn - kPlotAreaFirstColumn + 1;
  RecordBoxPlace place;
  place.innerWidth = std::clamp(widestLine + 2, kNarrowestInside, room - 2);
  place.top = kBoxTopRow;
  // Between the frame lines: the rows from below the top line to above the bottom line, which
  // stays above the last row (the legend's).
  place.visibleLines = std::clamp(lineCount, 1, lastRow - 1 - kBoxTopRow - 1);
  // On the half of the plot area away from the point, so the ring stays in sight.
  const bool pointOnTheLeft = pointX < static_cast<int>(kCentreX);
  place.left = pointOnTheLeft ? kPlotAreaLastColumn - (place.innerWidth + 2) + 1 : kPlotAreaFirstColumn;
  return place;
}

void showRecordBox(PlotContext& p, std::int32_t point) {
  device::Console& con = p.console();
  device::Screen& screen = p.dev.screen();
  const device::Screen saved = screen;
  const int foreground = con.textForeground();

  const RecordBoxText box = recordBoxText(p, point);
  const PlotPoint pt = p.st.points.at(static_cast<std::size_t>(point));
  const ScreenPoint at = toScreen(makeProjection(p.st.view), pt.x, pt.y, static_cast<float>(pt.z));
  const int colour = ringColour(p);
  con.drawCircle(at.x, at.y, kRingRadius, colour);
  con.drawCircle(at.x, at.y, kRingRadius + 1, colour);

  int widest = static_cast<int>(box.title.size()) + 2;
  for (const std::string& line : box.lines) widest = std::max(widest, static_cast<int>(line.size()));
  const int lineCount = static_cast<int>(box.lines.size());
  const RecordBoxPlace place = recordBoxPlace(p.screenMode(), at.x, lineCount, widest);
  const int textWidth = place.innerWidth - 2;
  const int lastFirst = lineCount - place.visibleLines;
  con.setTextColour(colour);

  auto border = [&](int row, char left, char right, const std::string& label) {
    std::string line(1, left);
    line += kHorizontal;
    if (!label.empty()) line += " " + label.substr(0, static_cast<std::size_t>(std::max(textWidth - 2, 0))) + " ";
    line.resize(static_cast<std::size_t>(place.innerWidth + 1), kHorizontal);
    line += right;
    con.placeCursor(row, place.left);
    con.writeText(line);
  };
  border(place.top, kTopLeft, kTopRight, box.title);
  border(place.top + place.visibleLines + 1, kBottomLeft, kBottomRight,
         lastFirst > 0 ? "Esc: close  \x18\x19: scroll" : "Esc: close");
  auto showLines = [&](int first) {
    for (int k = 0; k < place.visibleLines; ++k) {
      std::string_view text = box.lines[static_cast<std::size_t>(first + k)];
      text = text.substr(0, static_cast<std::size_t>(textWidth));
      char right = kVertical;
      if (k == 0 && first > 0) right = kUpArrow;
      if (k == place.visibleLines - 1 && first < lastFirst) right = kDownArrow;
      con.placeCursor(place.top + 1 + k, place.left);
      con.writeText(std::string(1, kVertical) + " " + paddedTo(text, static_cast<std::size_t>(textWidth)) + " " + right);
    }
  };

  int first = 0;
  showLines(first);
  auto scrollBy = [&](int lines) {
    const int next = std::clamp(first + lines, 0, std::max(lastFirst, 0));
    if (next == first) return;
    first = next;
    showLines(first);
  };
  device::Mouse& mouse = p.dev.mouse();
  mouse.mouseShow();
  for (;;) {
    device::MouseState state = mouse.mousePoll();
    scrollBy(-state.wheel);   // up shows the lines above
    if (state.left != 0 || state.right != 0) {
      while (state.left != 0 || state.right != 0) state = mouse.mousePoll();
      break;
    }
    const std::string key = con.readKey();
    if (key == keys::kEsc || key == keys::kEnter) break;
    if (key == keys::kUp) scrollBy(-1);
    else if (key == keys::kDown) scrollBy(1);
    else if (key == keys::kPgUp) scrollBy(-place.visibleLines);
    else if (key == keys::kPgDn) scrollBy(place.visibleLines);
    else if (key == keys::kHome) scrollBy(-lineCount);
    else if (key == keys::kEnd) scrollBy(lineCount);
  }
  mouse.mouseHide();

  // The screen as it was; the generation keeps counting up, so a window shows the change.
  const std::uint64_t generation = screen.generation;
  screen = saved;
  screen.generation = generation;
  screen.touch();
  con.setTextColour(foreground);
}

}  // namespace plot
