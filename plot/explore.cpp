// Exploring the cloud with the mouse and the find key.
//
//   pointerPixel, inPlotArea       where the pointer is, and whether that is the plot area
//   dragView, followPointer        a drag turning the view; a click picking a point
//   pickPoint                      the point seen on top near a click
//   countWheelNotches, takeWheelNotch   the wheel as "+" and "-"
//   takePointerAction, runExploreKey    the command step's part ("F", and "Z" for depth cueing)
//   pointOfRecord, findRecord      "F": a record by its number
#include "plot/explore.h"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>

#include "device/screen.h"
#include "plot/button_bars.h"
#include "plot/depth_cue.h"
#include "plot/plot_drawing.h"
#include "plot/point_drawing.h"
#include "plot/record_box.h"
#include "toolkit/frames.h"
#include "toolkit/input_box.h"
#include "toolkit/message_box.h"
#include "toolkit/text.h"

namespace plot {

namespace {

// The driver's units across the screen in every mode, and the VGA mode's units high, which a
// vertical move is measured against.
constexpr int kDriverUnitsAcross = 640;
constexpr int kSquareUnitsHigh = 480;
constexpr int kRecordNumberWidth = 10;

const ScreenModeInfo& modeOf(const PlotContext& p) {
  const ScreenModeInfo* info = screenModeInfo(p.screenMode());
  return info != nullptr ? *info : *screenModeInfo(12);
}

// The pointer in viewport pixels (the viewport's top-left is screen pixel (0, 20)).
ScreenPoint viewportPixel(const PlotContext& p, const device::MouseState& at) {
  const ScreenPoint s = pointerPixel(p, at);
  return {s.x, s.y - 20};
}

// A record number typed in the input box: digits only; nothing when the text is none.
std::optional<std::int32_t> typedRecordNumber(std::string_view text) {
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || text[0] == '-' || ec != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

}  // namespace

ScreenPoint pointerPixel(const PlotContext& p, const device::MouseState& at) {
  const int width = p.dev.screen().width();
  return {at.x * width / kDriverUnitsAcross, at.y};
}

bool inPlotArea(const PlotContext& p, const device::MouseState& at) {
  if (at.row <= p.st.barRowLimit || at.column >= kLegendColumn) return false;
  const ScreenPoint s = viewportPixel(p, at);
  return s.x >= 0 && s.x <= 500 && s.y >= 0 && s.y <= static_cast<int>(modeOf(p).usableHeight) - 21;
}

void dragView(PlotView& view, float pitchAtPress, float rollAtPress, int dxUnits, int dyUnits, int unitsHigh) {
  const float perUnitUp = kDragRadiansPerUnit * (static_cast<float>(kSquareUnitsHigh) / static_cast<float>(unitsHigh));
  view.roll = rollAtPress + static_cast<float>(dxUnits) * kDragRadiansPerUnit;
  view.pitch = pitchAtPress - static_cast<float>(dyUnits) * perUnitUp;
}

bool followPointer(PlotContext& p, device::MouseState at) {
  PlotState& st = p.st;
  device::Mouse& mouse = p.dev.mouse();
  const int unitsHigh = p.dev.screen().info().mouseUnitsHigh;
  const device::MouseState press = at;
  const ScreenPoint pressPixel = pointerPixel(p, press);
  const float pitchAtPress = st.view.pitch, rollAtPress = st.view.roll;
  bool dragging = false;
  int lastX = press.x, lastY = press.y;
  while (at.left != 0) {
    at = mouse.mousePoll();
    countWheelNotches(p, at);
    const ScreenPoint now = pointerPixel(p, at);
    if (!dragging && (std::abs(now.x - pressPixel.x) > kClickSlackPixels ||
                      std::abs(now.y - pressPixel.y) > kClickSlackPixels)) {
      dragging = true;
      st.autoRotation.clear();   // the cloud is held: a running turn stops
    }
    if (dragging && (at.x != lastX || at.y != lastY)) {
      dragView(st.view, pitchAtPress, rollAtPress, at.x - press.x, at.y - press.y, unitsHigh);
      drawPlot(p);
      lastX = at.x;
      lastY = at.y;
    }
  }
  if (dragging) {
    st.explore.pointerAction = PointerAction::Turned;
    return true;
  }
  const ScreenPoint released = viewportPixel(p, at);
  const std::int32_t picked = pickPoint(p, released.x, released.y);
  if (picked == 0) return false;
  st.explore.pointerAction = PointerAction::Picked;
  st.explore.pickedPoint = picked;
  return true;
}

std::int32_t pickPoint(const PlotContext& p, int x, int y) {
  std::int32_t found = 0;
  forEachDrawnPoint(p.st, [&](const DrawnPoint& drawn) {
    const int dx = drawn.at.x - x, dy = drawn.at.y - y;
    if (drawn.marked && dx * dx + dy * dy <= kPickRadiusPixels * kPickRadiusPixels) found = drawn.point;   // on top
  });
  return found;
}

void countWheelNotches(PlotContext& p, const device::MouseState& at) { p.st.explore.wheelNotches += at.wheel; }

bool takeWheelNotch(PlotContext& p) {
  int& notches = p.st.explore.wheelNotches;
  if (notches == 0) return false;
  p.tk.pendingKey = notches > 0 ? "+" : "-";
  notches += notches > 0 ? -1 : 1;
  return true;
}

bool takePointerAction(PlotContext& p) {
  PlotState& st = p.st;
  const PointerAction action = st.explore.pointerAction;
  st.explore.pointerAction = PointerAction::None;
  switch (action) {
    case PointerAction::Turned:
      st.redrawNeeded = 1;
      return true;
    case PointerAction::Picked:
      st.autoRotation.clear();
      showRecordBox(p, st.explore.pickedPoint);
      st.redrawNeeded = 1;
      return true;
    case PointerAction::None:
      break;
  }
  return false;
}

bool runExploreKey(PlotContext& p) {
  if (p.tk.pendingKey == std::string(1, kFindKey)) {
    findRecord(p);
    p.st.redrawNeeded = 1;
    return true;
  }
  if (p.tk.pendingKey == std::string(1, kDepthCueKey)) {
    p.st.explore.depthCue = !p.st.explore.depthCue;
    p.st.redrawNeeded = 1;
    return true;
  }
  return false;
}

std::int32_t pointOfRecord(const PlotState& st, std::int32_t record) {
  for (std::int32_t i = 1; i <= st.pointCount; ++i) {
    if (st.points.recordNumber(static_cast<std::size_t>(i)) == record) return i;
  }
  return 0;
}

void findRecord(PlotContext& p) {
  toolkit::ToolkitState& tk = p.tk;
  toolkit::resetTextScreen(tk);
  tk.messageLine1 = "Find the record numbered:";
  tk.messageLine2 = "";
  tk.inputWidth = kRecordNumberWidth;
  tk.inputPresetSet = 0;
  const std::string typed(toolkit::trimBoth(toolkit::askInput(tk)));
  if (typed.empty()) {
    redrawBar(p);
    return;
  }
  const std::optional<std::int32_t> record = typedRecordNumber(typed);
  const std::int32_t point = record && *record >= 1 ? pointOfRecord(p.st, *record) : 0;
  if (point == 0) {
    toolkit::showMessage(tk, record ? notPlottedReason(p, *record) : "\"" + typed + "\" is not a record number", "");
    redrawBar(p);
    return;
  }
  redrawBar(p);
  drawPlot(p);
  showRecordBox(p, point);
}

}  // namespace plot
