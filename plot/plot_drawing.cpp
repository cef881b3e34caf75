// One redraw of the plot: clear, axes and letters, legend, points and rays, box.
#include "plot/plot_drawing.h"

#include <algorithm>
#include <limits>
#include <string>

#include "device/screen.h"
#include "plot/point_drawing.h"
#include "plot/view_transform.h"
#include "toolkit/numbers.h"

namespace plot {

namespace {

constexpr int kLegendPerRow = 8;
// A group's legend slot is 10 columns: the marker in its first two, the label from its third.
constexpr int kLegendSlotColumns = 10;
constexpr int kLabelOffset = 2;   // the label's column in its slot, after the marker's two

// The markers compiled once, one program per pen colour: "c" colour, then the pattern, so a
// marker costs no parsing and no allocation while the picture is drawn; and each pattern
// alone, for the point batch, which sets the pen colour itself.
struct CompiledMarkers {
  std::array<std::array<device::TurtleProgram, kMarkerPatterns.size()>, 16> byColour;
  std::array<device::TurtleProgram, kMarkerPatterns.size()> plain;
  std::array<device::TurtleProgram, kAxes.size()> letters;
};

const CompiledMarkers& compiledMarkers() {
  static const CompiledMarkers markers = [] {
    CompiledMarkers m;
    for (int colour = 0; colour < 16; ++colour) {
      for (std::size_t k = 1; k < kMarkerPatterns.size(); ++k) {
        m.byColour[static_cast<std::size_t>(colour)][k] =
            device::compileTurtle("c" + std::to_string(colour) + std::string(kMarkerPatterns[k]));
      }
    }
    for (std::size_t k = 1; k < kMarkerPatterns.size(); ++k) m.plain[k] = device::compileTurtle(kMarkerPatterns[k]);
    for (std::size_t i = 0; i < kAxes.size(); ++i) m.letters[i] = device::compileTurtle(kAxes[i].letter);
    return m;
  }();
  return markers;
}

int colourPosition(std::int64_t shifted) {
  const std::int64_t n = shifted % 12;
  return static_cast<int>(n < 0 ? n + 12 : n) + 1;
}

// A marker: the pixel at the position set to 0 (placing the pen there), then the pattern in
// the colour.
void drawMarker(device::Console& con, int x, int y, int pattern, int colour) {
  con.setPixel(x, y, 0);
  if (pattern == 0) return;
  con.drawTurtle(compiledMarkers().byColour[static_cast<std::size_t>(colour & 15)][static_cast<std::size_t>(pattern)]);
}

ScreenPoint toScreenScaled(const Projection& proj, const std::array<int, 3>& corner, int scale) {
  return toScreen(proj, static_cast<float>(corner[0] * scale), static_cast<float>(corner[1] * scale),
                  static_cast<float>(corner[2] * scale));
}

const ScreenModeInfo& modeOf(const PlotContext& p) {
  const ScreenModeInfo* info = screenModeInfo(p.screenMode());
  return info != nullptr ? *info : *screenModeInfo(12);
}

// How many characters the label of group k may show: up to one blank before the next group's
// slot on its row. The last label of a row runs on to the screen's edge (text running on from
// the last row would scroll the whole picture up), or, on VGA's row 30 while it carries the
// table's name, up to one blank before the name's place right of the plot area.
std::size_t legendLabelRoom(const PlotState& st, int mode, int k, const LegendPlace& place) {
  int lastColumn = device::kTextColumns;
  if (k < st.groupCount && k % kLegendPerRow != 0) {
    lastColumn = place.column - kLabelOffset + kLegendSlotColumns - 2;
  } else if (showsTableName(st, mode) && place.row == static_cast<int>(screenModeInfo(mode)->textRows)) {
    lastColumn = kRightOfPlotColumn - 2;
  }
  return static_cast<std::size_t>(std::max(lastColumn - place.column + 1, 0));
}

}  // namespace

bool showsTableName(const PlotState& st, int mode) { return mode == 12 && st.groupCount < 6; }

int markerPattern(float group) {
  const std::int64_t k = toolkit::roundHalfEven(static_cast<double>(group));
  return (k >= 1 && k < static_cast<std::int64_t>(kMarkerPatterns.size())) ? static_cast<int>(k) : 0;
}

const device::TurtleProgram* markerProgram(int pattern) {
  if (pattern < 1 || pattern >= static_cast<int>(kMarkerPatterns.size())) return nullptr;
  return &compiledMarkers().plain[static_cast<std::size_t>(pattern)];
}

int groupColour(const PlotState& st, float group) {
  if (st.colourSelector == 4) return 15;
  const float shifted = group + static_cast<float>(st.vgaGraphColour);
  std::int64_t n = toolkit::roundHalfEven(static_cast<double>(shifted));
  if (n > std::numeric_limits<std::int32_t>::max()) n = std::numeric_limits<std::int32_t>::max();
  if (n < std::numeric_limits<std::int32_t>::min()) n = std::numeric_limits<std::int32_t>::min();
  return kGroupColours[static_cast<std::size_t>(colourPosition(n))];
}

LegendPlace legendPlace(int mode, int cellHeight, int group) {
  const ScreenModeInfo* info = screenModeInfo(mode);
  if (info == nullptr) info = screenModeInfo(12);
  const int lastRow = static_cast<int>(info->textRows);
  const int line = (group - 1) / kLegendPerRow;     // 0 for groups 1-8, 1 for 9-16, ...
  const int slot = (group - 1) % kLegendPerRow;
  LegendPlace place;
  place.row = lastRow - line;
  place.column = 10 * slot + 3;
  place.markerX = 80 * slot + 5;
  place.markerY = static_cast<int>(info->usableHeight) - 24 - cellHeight * line;
  return place;
}

void setPlotViewport(PlotContext& p) {
  p.console().setViewport(0, 20, 500, static_cast<int>(modeOf(p).usableHeight) - 1);
}

void drawPlot(PlotContext& p) {
  PlotState& st = p.st;
  device::Console& con = p.console();
  const ScreenModeInfo& mode = modeOf(p);
  const Projection proj = makeProjection(st.view);   // R once per redraw
  const int halfModel = kModelSize / 2;

  // 1. Clear (clipped to the viewport).
  con.fillBox(0, 0, 720, 480, 0);

  // 2. Axes; their letters only while the picture stands still.
  const bool turning = st.autoRotation.any();
  if (st.showAxes == 1) {
    for (std::size_t i = 0; i < kAxes.size(); ++i) {
      const ScreenPoint a = toScreenScaled(proj, kAxes[i].start, kModelSize);
      st.rayOrigin = {static_cast<float>(a.x), static_cast<float>(a.y)};
      const ScreenPoint b = toScreenScaled(proj, kAxes[i].end, kModelSize);
      con.drawLine(a.x, a.y, b.x, b.y, st.egaAxesColour);
      if (!turning) {
        con.setPixel(b.x + 3, b.y + 3, 0);
        con.drawTurtle(compiledMarkers().letters[i]);
      }
    }
  }

  // 3. Legend, with more than one group.
  if (st.groupCount > 1) {
    const int cellHeight = p.dev.screen().info().cellHeight;
    for (int k = 1; k <= st.groupCount; ++k) {
      const int colour = groupColour(st, static_cast<float>(k));
      const LegendPlace place = legendPlace(mode.mode, cellHeight, k);
      con.placeCursor(place.row, place.column);
      if (static_cast<std::size_t>(k) < st.groupLabels.size()) {
        const std::string_view label = st.groupLabels[static_cast<std::size_t>(k)];
        con.writeText(label.substr(0, legendLabelRoom(st, mode.mode, k, place)));
      }
      if (st.pointsAsDots == 1) con.setPixel(place.markerX, place.markerY, colour);
      if (st.pointsAsCircles == 1) con.drawCircle(place.markerX, place.markerY, kCircleRadius, colour);
      if (st.pointsAsPatterns == 1) {
        const int pattern = k < static_cast<int>(kMarkerPatterns.size()) ? k : 0;
        drawMarker(con, place.markerX, place.markerY, pattern, colour);
      }
    }
  }

  // 4. Points, each with its optional rays.
  drawPoints(p, proj);

  // 5. The box.
  if (st.showBox == 1) {
    ScreenPoint previous;
    for (std::size_t j = 0; j < kBoxPath.size(); ++j) {
      const ScreenPoint c = toScreenScaled(proj, kBoxPath[j], halfModel);
      if (j > 0) con.drawLine(previous.x, previous.y, c.x, c.y, st.egaAxesColour);
      st.rayOrigin = {static_cast<float>(c.x), static_cast<float>(c.y)};
      previous = c;
    }
  }
}

}  // namespace plot
