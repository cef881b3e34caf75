// Printing and capture of the plot screen.
#pragma once

#include <string>
#include <string_view>

#include "plot/plot_state.h"

namespace plot {

// Row 1 at column (80 - length) / 2 (halves to even); a text longer than 78 characters starts
// at column 1, cut at the screen's edge. The options menu's title line uses it as well.
void writeCentredRow1(PlotContext& p, const std::string& text);

void drawTitleLine(PlotContext& p);

// A typed picture name: blanks around it cut, `extension` added when its last part has none
// ("my.d/pic" gets it too). Empty stays empty.
std::string pictureFileName(std::string_view typed, std::string_view extension);
// Row 1 asks for a picture file's name after `prompt` (the capture's question, also the
// export's and the turntable's). An existing file is replaced only on Yes: the question is
// asked on the text screen, the plot screen drawn again after it, and No (or Enter or Esc)
// asks for a name again. Returns the name, or "" when the user typed none.
std::string askPictureName(PlotContext& p, std::string_view prompt, std::string_view extension);
void capturePlot(PlotContext& p);
void printPlot(PlotContext& p);
void choosePrintSize(PlotContext& p);
// After each full drawing: with printOnStart set, prints and returns true (the display ends).
bool printAfterFirstDraw(PlotContext& p);

}  // namespace plot
