// One redraw of the three-dimensional picture inside the plot viewport: cleared, then the
// axes with their letters, the legend of the groups, every point with its rays, and the box.
#pragma once

#include <array>
#include <string_view>

#include "device/console.h"
#include "plot/plot_state.h"

namespace plot {

// --- the built-in drawing tables ------------------------------------------------------------

// Axis i runs from modelSize * start to modelSize * end; its letter is a turtle string drawn
// from three pixels right of and below the end. The letter Y goes with the third model
// coordinate (the Z field) and Z with the second (the Y field).
struct AxisEntry {
  std::array<int, 3> start;
  std::array<int, 3> end;
  std::string_view letter;
};
inline constexpr std::array<AxisEntry, 3> kAxes{{
    {{0, 0, 0}, {1, 0, 0}, "c15br4 f4h2e2g4"},   // X
    {{0, 0, 0}, {0, 0, 1}, "c15br4 f2d2u2e2"},   // Y
    {{0, 0, 0}, {0, 1, 0}, "c15br4 r3g3r3"},     // Z
}};

// The box: 16 corners (times modelSize / 2) visited in order; the 15 segments cover all 12
// edges of the cube (the ones ending at corners 9, 13 and 15 repeat edges).
inline constexpr std::array<std::array<int, 3>, 16> kBoxPath{{
    {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
    {-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1},
    {1, 1, -1},   {1, 1, 1},   {1, -1, 1}, {1, -1, -1},
    {1, -1, 1},   {-1, -1, 1}, {-1, 1, 1}, {1, 1, 1},
}};


// Group colours, positions 1 to 13 (index 0 unused). Position 13 is never chosen.
inline constexpr std::array<int, 14> kGroupColours{0, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15};

// Marker patterns per group number 1..10, drawn from the point; pattern 0 is empty.
inline constexpr std::array<std::string_view, 11> kMarkerPatterns{
    "",
    "r4l8r4u4d8",        // plus sign
    "bl2d2u4r4d4l4",     // small square
    "bl4e4f4g4h4",       // diamond
    "e4g8e4f4h8",        // diagonal cross
    "bl4f4e4l8r4u2d4",   // downward triangle with a short upright bar
    "bl4d4u8r8d8l8",     // square, 9 x 9
    "u4d4l4r8",          // upside-down T
    "d4u4l4r8",          // T
    "u4d8u4r4",          // upright bar with a stroke to the right
    "u4d8u4l4",          // upright bar with a stroke to the left
};

// Rays are drawn in colour 7; circles have radius 3 (vertically the mode's aspect).
inline constexpr int kRayColour = 7;
inline constexpr int kCircleRadius = 3;

// The marker pattern of a group number: the group rounded; 0 (no marker) outside 1..10.
int markerPattern(float group);
// Pattern 1-10 compiled, without a pen colour; nullptr for the empty pattern 0.
const device::TurtleProgram* markerProgram(int pattern);

// The colour of a group number: position ((g + vgaGraphColour) rounded, modulo 12) + 1 of
// the list; 15 for every group in black and white (colourSelector 4).
int groupColour(const PlotState& st, float group);

// The text row of the legend of group k (from 1) and its first column; groups 9 and up wrap
// to the rows above the last, eight to a row.
struct LegendPlace {
  int row = 0;
  int column = 0;
  int markerX = 0;   // viewport pixels
  int markerY = 0;
};
LegendPlace legendPlace(int mode, int cellHeight, int group);

// The first text column right of the plot area, which ends at pixel 500, in column 63.
inline constexpr int kRightOfPlotColumn = 64;

// True when the plot screen's last row names the table (VGA, fewer than 6 groups), from
// column kRightOfPlotColumn on.
bool showsTableName(const PlotState& st, int mode);

// The viewport of the plot: x 0 to 500, y 20 to usable height - 1 of the mode.
void setPlotViewport(PlotContext& p);

// The whole redraw. Changes only rayOrigin of the state.
void drawPlot(PlotContext& p);

}  // namespace plot
