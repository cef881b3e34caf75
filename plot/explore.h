// Exploring the cloud with the mouse and the find key. A drag in the plot area turns the view
// while the left button is held, a horizontal move as Left and Right do and a vertical one as
// Up and Down do; the wheel grows and shrinks the plot as "+" and "-" do; a click on a point
// shows its record (record_box.h); "F" finds a record by its number. The command wait and the
// command step call these; the bars, the legend and every other key and click behave as
// before.
#pragma once

#include <cstdint>

#include "device/mouse.h"
#include "plot/plot_state.h"
#include "plot/view_transform.h"

namespace plot {

inline constexpr char kFindKey = 'F';

// Half a degree for each driver unit the pointer moves across (640 across the screen in
// every mode): a drag over the whole plot area turns the cloud some 250 degrees, and a turn
// of one degree is a move of two pixels, fine enough to aim. A vertical unit turns by the
// same angle times 480 / the mode's units high, so that a move of the same length on the
// monitor turns as far in every mode.
inline constexpr float kDragRadiansPerUnit = kStepBase * 0.5f;
// A press and release this close together (in pixels, either way) is a click; a pointer
// that goes further away while the button is held makes the press a drag.
inline constexpr int kClickSlackPixels = 2;
// A click picks a point drawn at most this far (in pixels) from it.
inline constexpr int kPickRadiusPixels = 6;

// The pointer of a poll in screen pixels of the mode (the driver counts 640 across).
ScreenPoint pointerPixel(const PlotContext& p, const device::MouseState& at);

// True when the pointer is in the plot area: inside the drawing viewport, below the bar rows
// and left of the key legend column.
bool inPlotArea(const PlotContext& p, const device::MouseState& at);

// The angles after a drag of (dxUnits, dyUnits) driver units from where the button went
// down, when pitch and roll were pitchAtPress and rollAtPress: moving right turns as Left
// does (roll up), so that the near side of the cloud follows the pointer, and moving up as Up
// does (pitch up), in proportion to the distance. Roll turns the cloud about the screen's
// upright axis at the start's pitch; pitch spins the whole picture about the line of sight
// (and the roll axis with it), so a vertical drag moves near and far points alike.
void dragView(PlotView& view, float pitchAtPress, float rollAtPress, int dxUnits, int dyUnits,
              int unitsHigh);

// Follows the left button pressed at `at` in the plot area until it is let go. A drag turns
// the view and redraws the plot at every move (an auto-rotation stops when it starts); a
// click picks the point under it. True when the wait is to end for the command step: a drag
// (pointerAction Turned) or a click on a point (Picked, pickedPoint); false for a click that
// hits no point, which is no command.
bool followPointer(PlotContext& p, device::MouseState at);

// The point the last redraw drew last (the one seen on top; with depth cueing the nearest)
// within kPickRadiusPixels of viewport pixel (x, y), or 0 when none is.
std::int32_t pickPoint(const PlotContext& p, int x, int y);

// The wheel: notches seen at a poll are kept; each wait takes one as the key "+" (up) or "-"
// (down) in pendingKey and returns true.
void countWheelNotches(PlotContext& p, const device::MouseState& at);
bool takeWheelNotch(PlotContext& p);

// The command step's part: the pointer action the wait ended with (a drag, a picked point),
// taken and reset; true when there was one and the step is done.
bool takePointerAction(PlotContext& p);
// The keys of exploring (pendingKey already upper-cased): "F" finds a record, "Z" switches
// depth cueing (depth_cue.h); in either bar, leaving it as it is. True when pendingKey was
// one and the step is done.
bool runExploreKey(PlotContext& p);

// The first point of record number `record`, or 0 when it is not plotted.
std::int32_t pointOfRecord(const PlotState& st, std::int32_t record);
// "F": asks for a record number in an input box (on the text screen, as the options menu is),
// then shows that record's point and box, or says why it is not plotted.
void findRecord(PlotContext& p);

}  // namespace plot
