// The record box: the record of one plotted point, read from the table named in the swap file
// through the toolkit's record reader, shown in a framed box on the plot screen while a ring
// marks the point. Esc, Enter or a click closes it, and the screen is as it was before.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plot/plot_state.h"

namespace plot {

// What the box shows: the table's file name in its top border, then "Record 17", the group
// ("Group 1: SETOSA", with a grouping field), and every field's name and value, the axes'
// fields first. When the table cannot be read (or no longer holds the record), the three
// plotted values read again from the swap file instead, and a line saying so; or, when the
// swap file is gone or has changed since start-up read it, a line saying that the values
// cannot be shown.
struct RecordBoxText {
  std::string title;
  std::vector<std::string> lines;
  bool fromTable = false;
};
RecordBoxText recordBoxText(PlotContext& p, std::int32_t point);

// Why record `record` has no point: "Record 17 is not plotted: SEPALLEN is missing", "... it
// is deleted", "Record 900 is not in IRIS.DBF", or just "Record 17 is not plotted" when the
// table cannot tell.
std::string notPlottedReason(PlotContext& p, std::int32_t record);

// The ring's colour: the one of white, yellow, light red, light magenta, light cyan, light
// green and light blue (as the palette now shows them) farthest from the screen colour and
// from every colour the plot draws with; 15 in the two-colour modes.
int ringColour(const PlotContext& p);

// Where the box goes, in text cells: beside the point (pointX in viewport pixels), on the
// side of the plot area away from it, below the bar row and above the last row. Lines beyond
// `visibleLines` scroll.
struct RecordBoxPlace {
  int top = 0, left = 0;        // the frame's top-left cell
  int innerWidth = 0;           // text columns between the frame's sides (a blank each side included)
  int visibleLines = 0;
};
RecordBoxPlace recordBoxPlace(int mode, int pointX, int lineCount, int widestLine);

// Rings the point, shows its box and waits: Esc, Enter or a click closes it; Up, Down, PgUp,
// PgDn, Home, End and the wheel scroll a long record. Then the screen is restored.
void showRecordBox(PlotContext& p, std::int32_t point);

}  // namespace plot
