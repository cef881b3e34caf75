// The plot screen's frame: the button bar on row 1 (main bar or colour bar), the key legend
// and the step readout in the right-hand column, the field names below them in VGA mode; the
// wait for a key or click; and one command step (movement keys, Space, every button).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "plot/plot_state.h"

namespace plot {

// The key legend: the text printed at row 2 * item + 2, column 65, and the key a click on it
// produces. Characters 24-27 are the arrows up, down, right, left; 248 the degree sign.
struct LegendItem {
  std::string_view text;
  std::string_view key;
};
inline constexpr std::array<LegendItem, 11> kKeyLegend{{
    {"[\x18/Pitch]", {"\0H", 2}},
    {"[\x19/Pitch]", {"\0P", 2}},
    {"[\x1A/Roll]", {"\0M", 2}},
    {"[\x1B/Roll]", {"\0K", 2}},
    {"[PgUp/Yaw]", {"\0I", 2}},
    {"[PgDn/Yaw]", {"\0Q", 2}},
    {"[+/Grow]", "+"},
    {"[-/Shrink]", "-"},
    {"[>/\xF8Move]", ">"},
    {"[</\xF8Move]", "<"},
    {"[Home]", {"\0G", 2}},
}};
inline constexpr int kLegendColumn = 65;
inline constexpr int kReadoutRow = 21;
inline constexpr std::string_view kReadoutTemplate = "(Move=###.##\xF8)";
inline constexpr std::string_view kHelpTopic = "##3DPLOT";

// The button letter of a label: its third character, upper-cased ("< Exit >" gives 'E').
char buttonLetter(std::string_view label);

// The bar button under a click at `column` (bar rows): the last button whose start column is
// at most the column, provided the column is at most barEndColumn; 0 for none (also when the
// bar was not drawn, so that no start columns were recorded).
int barButtonAt(const std::vector<int>& startColumns, int buttonCount, int barEndColumn, int column);

// The legend item under a click at pointer row `row` (8-pixel units from 1), columns 65 and
// beyond: the nearest integer to row / 4 - 1 (VGA), row / 2.05 - 1 (CGA) or row / 3.5 - 1
// (EGA, Hercules). Items outside 1..11 are no item.
int legendItemAt(int mode, int row);

// The largest pointer row (8-pixel units from 1, rounded as the driver reports it) that
// still counts as the bar in a mode: the pointer row of the last pixel line of text row 1 in
// CGA (2) and Hercules (3), so a click anywhere on a label takes; 4 in EGA and VGA.
int barRowLimitFor(int mode);

void buildMainBar(PlotContext& p);
void buildColourBar(PlotContext& p);
// The graphics mode set again (the screen cleared), the plot viewport, and with textOverlay
// 1 the bar, the key legend, the step readout and (VGA) the field names.
void drawBarAndReadouts(PlotContext& p);
void redrawBar(PlotContext& p);
// "(Move=###.##°)" at row 21, column 65: angleStep in degrees.
void printStepReadout(PlotContext& p);

// Waits for a key or a click: pendingKey holds the key (empty for an auto-rotation step) and
// selectedButton the chosen button (left at 1 when none). A right click gives the last
// button chosen again (lastButton), when its bar is still shown; otherwise it is no command
// and the wait goes on.
void waitForPlotCommand(PlotContext& p);
// One command step; sets exitRequested and redrawNeeded for the rotation loop.
void handlePlotCommand(PlotContext& p);

}  // namespace plot
