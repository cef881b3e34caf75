// PlotState: the whole state of one run of the plot program, and PlotContext, which holds it
// with the toolkit's shared fields and the device. main() owns one PlotContext; a test makes
// a fresh one. The configuration read from "QV3.ini" (data folder, screen mode, colours,
// printer) and the database description live in the toolkit's fields (ToolkitState).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "device/console.h"
#include "device/device.h"
#include "device/files.h"
#include "device/mark_batch.h"
#include "plot/point_store.h"
#include "toolkit/toolkit_state.h"

namespace plot {

// The points as the last redraw placed them (drawPoints): point i (from 1) at index i - 1,
// in viewport pixels as toScreen gives them, for points 1 .. count. They were drawn in that
// order, each over the ones before it, unless byDepth. The arrays keep their room between
// redraws. forEachDrawnPoint (point_drawing.h) reads them in drawing order for whoever asks.
struct DrawnPoints {
  std::size_t count = 0;
  std::vector<std::int16_t> x, y;
  std::vector<std::int16_t> dropX, dropY;   // the foot of each ray within the box, when drawn
  std::vector<std::uint8_t> look;           // each point's look, when its group has no index
  std::vector<device::MarkLook> looks;      // the looks the points were drawn with (the index's)
  // With depth cueing (byDepth; depth_cue.h) the points were drawn in another order, far to
  // near, and these tell it (set by drawPoints, read through forEachDrawnPoint):
  //   depthLayer    each point's depth layer, by number: the stable order of the layers is
  //                 the drawing order, so place p holds the p-th point in (layer, number) order
  //   depthStarts   where each share's points of each layer went (the counting sort's)
  //   orderedPositions(), orderedLooks()   the points in drawing order, count of each: their
  //                 positions, and their looks as indices into looks (places 0 .. nearFrom - 1,
  //                 the farther half, in its dim colours) or into nearLooks (from nearFrom on);
  //                 each starts on a cache line's start in a room of its own
  //   orderedDropX, orderedDropY   the feet of the rays within the box, when drawn
  bool byDepth = false;
  std::vector<device::MarkLook> nearLooks;
  std::size_t nearFrom = 0;
  std::vector<std::uint8_t> depthLayer;
  std::vector<std::uint32_t> depthStarts;
  std::vector<device::MarkPosition> orderedPositionRoom;
  std::vector<std::uint8_t> orderedLookRoom;
  std::size_t orderedPositionFirst = 0, orderedLookFirst = 0;
  std::vector<std::int16_t> orderedDropX, orderedDropY;
  const device::MarkPosition* orderedPositions() const { return orderedPositionRoom.data() + orderedPositionFirst; }
  const std::uint8_t* orderedLooks() const { return orderedLookRoom.data() + orderedLookFirst; }
};

// The view: angles in radians, never reduced to one turn.
struct PlotView {
  float pitch = 0;
  float roll = 0;
  float yaw = 0;
  float stepBase = 0;              // one degree, bit pattern 3C8EFA37
  float angleStep = 0;
  float plotSize = 180;
  float aspectFactor = 0;          // per screen mode
  float centreX = 250;
  float centreY = 220;
  std::array<float, 3> viewOffset{1, 1, 1};
};

// Auto-rotation: at most one flag on; the view turns by angleStep per redraw.
struct AutoRotation {
  int pitchUp = 0, pitchDown = 0, rollDown = 0, rollUp = 0, yawUp = 0, yawDown = 0;
  bool any() const { return (pitchUp | pitchDown | rollDown | rollUp | yawUp | yawDown) != 0; }
  void clear() { *this = AutoRotation{}; }
};

// Exploring the cloud with the mouse and the find key (explore.cpp, record_box.cpp).
enum class PointerAction { None, Turned, Picked };

struct ExploreState {
  // How the last wait ended when it ended by the pointer in the plot area: a drag turned the
  // view, or a click picked point pickedPoint. Set by waitForPlotCommand (through
  // followPointer); taken and reset to None by the command step (takePointerAction).
  PointerAction pointerAction = PointerAction::None;
  std::int32_t pickedPoint = 0;
  // Wheel notches seen by the wait and not yet taken as "+" (up) or "-" (down), one a wait.
  int wheelNotches = 0;
  // Depth cueing (depth_cue.h): switched by "Z" for the session, off at start; read by the
  // redraw of the points and by the pick of a click.
  bool depthCue = false;
};

// Where the swap file's records lie, so that one can be read again (swap_reader.h): the file
// as it was when read, and places where its items can be read from, in the order of the
// text. Set by loadSwapFile when it has read the whole file (left empty by readSwapFile, which
// has no file); read by readSwapRecord, for the record box of a table that cannot be read.
struct SwapPlace {
  std::uint64_t offset = 0;   // a file offset where the item reader stands between items
  std::int64_t item = 0;      // the number (from 0) of the data item read first from there
};
struct SwapPlaces {
  device::files::FileStamp stamp;
  std::vector<SwapPlace> places;   // items ascending; a place about every piece of the reading
};

struct PlotState {
  // --- data, from the swap file -----------------------------------------------------------
  std::string xName, yName, zName;
  std::string groupName;                        // "~~NONE" for no grouping
  int groupCount = 1;
  std::vector<std::string> groupLabels{""};     // from index 1, room for 20
  std::string databaseName;
  std::int32_t recordCount = 0;                 // stated in the swap file
  std::int32_t pointCount = 0;                  // points 1 .. pointCount were read
  PointStore points;                            // points 1 .. pointCount (at least)
  SwapPlaces swapPlaces;                        // where the records lie in the file read
  std::string plotTitle;

  // --- command line -----------------------------------------------------------------------
  int grfLoaded = 0;             // 1 when a saved plot was read; the view starts from it
  int printOnStart = 0;          // "/P": printAfterFirstDraw prints once, then clears it
  std::string displayDigits;     // "/D" or "/D:": eight option digits, applied once and cleared

  // --- view -------------------------------------------------------------------------------
  PlotView view;
  float savedPitch = 0, savedRoll = 0, savedYaw = 0, savedAngleStep = 0;  // from a plot file

  // --- display options (0/1) --------------------------------------------------------------
  int showRaysFromOrigin = 0;
  int showAxes = 1;
  int showBox = 0;
  int pointsAsDots = 0;
  int pointsAsCircles = 1;
  int pointsAsPatterns = 0;
  int showRaysWithinBox = 0;
  int autoRotationCode = 0;     // 1-6 from "/D:" or a plot file; turned into autoRotation, then 0

  // --- loop -------------------------------------------------------------------------------
  AutoRotation autoRotation;   // set by Ctrl+arrow keys and start-up's code; any key clears it
  // The auto-rotation that ran last: kept by the command step when a key stops one, read by
  // the turntable (which turns the same way); all clear until one has run.
  AutoRotation lastAutoRotation;
  int redrawNeeded = 0;        // set by a command step that must be drawn; the loop clears it
  int exitRequested = 0;       // set for Esc, "E" and "< Exit >"; each command step clears it first
  int firstPass = 0;           // 0 until the loop has drawn its first picture

  // --- drawing ----------------------------------------------------------------------------
  std::array<float, 2> rayOrigin{0, 0};        // drawPlot: the projected origin, then the box's last corner
  DrawnPoints drawn;                            // drawPlot: where each point went; read by whoever asks

  // --- bars and readouts (the button fields themselves are the toolkit's) ------------------
  int barMode = 1;                              // 1 main bar, 2 colour bar
  int pcxAvailable = 0;                         // set when the main bar is built in EGA or VGA; never cleared
  int barRowLimit = 4;                          // pointer rows that count as the bar: barRowLimitFor(mode)
  // The button the last command chose (by a click or its letter) and the bar it was in
  // (barMode then); 0 when the last command chose no button. Set by waitForPlotCommand; a
  // right click repeats that button while its bar is shown, and is no command otherwise.
  int lastButton = 0;
  int lastButtonBar = 0;

  // --- exploring with the mouse, finding a record ----------------------------------------
  ExploreState explore;

  // --- colours ----------------------------------------------------------------------------
  int vgaAxesColour = 11;
  int vgaScreenColour = 10;
  int vgaGraphColour = 16;
  int egaGraphColour = 0;
  int egaScreenColour = 0;
  int egaAxesColour = 0;
  // The last colour change (changeColours): 1 axes, 2 screen, 3 graph, 4 black and white
  // (every group drawn white), 6 the defaults.
  int colourSelector = 6;
  bool savedColoursLoaded = false;              // a plot file supplied line 20's colours
  std::array<int, 6> savedColours{};            // in line 20's order
};

struct PlotContext {
  explicit PlotContext(device::Device& device) : dev(device), tk(device, toolkit::Program::Plot) {}
  device::Device& dev;
  toolkit::ToolkitState tk;
  PlotState st;

  device::Console& console() { return dev.console(); }
  // The graphics mode of the plot display (tk.screenMode): 2, 3, 9 or 12 once chosen.
  int screenMode() const { return static_cast<int>(tk.screenMode); }
};

}  // namespace plot
