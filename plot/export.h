// Exporting the view: the "X" command of the plot screen, and the pictures it writes. The
// picture is the screen as a capture shows it (the title on row 1, the key legend blanked):
// a PNG in the screen's colours at 1x, 2x or 4x its pixels, in the 4:3 shape of a monitor;
// or, for a name ending in ".svg", the same view as vectors, drawn from the same view
// transform and drawing tables as the screen.
#pragma once

#include <string>
#include <string_view>

#include "plot/plot_state.h"

namespace plot {

// The picture a file is written from: the bar and readouts drawn afresh, the plot, then the
// title line. The export, the turntable and gyro-render all start from it.
void prepareViewForPicture(PlotContext& p);

// A typed picture name: blanks around it cut, `extension` (".png", ".gif") added when the
// name has none. Empty stays empty.
std::string pictureFileName(std::string_view typed, std::string_view extension);
// True when the name ends in ".svg" (any letter case).
bool isSvgName(std::string_view name);

// Row 1 asks for a file name after `prompt`, as the capture does; an existing file gets the
// question whether to replace it (No asks for a name again, Esc gives up). Returns the name,
// or "" when nothing is to be written. The plot is drawn again after a question.
std::string askPictureName(PlotContext& p, std::string_view prompt, std::string_view extension);

// The screen as it stands, as a PNG at `scale` (1, 2 or 4) in the 4:3 shape.
bool writeViewPng(PlotContext& p, const std::string& name, int scale, std::string* error = nullptr);
// The view as an SVG document: points (circles, dots or their group's marker), axes with
// their letters, box, rays and legend markers, clipped to the plot viewport as on the
// screen; the screen's text rows (title, legend labels, field names) as text; the screen's
// colours; sized to the 4:3 shape of the screen.
std::string svgOfView(const PlotContext& p);
bool writeViewSvg(PlotContext& p, const std::string& name, std::string* error = nullptr);

// The "X" command: the name, the scale for a PNG, the picture, a message saying what was
// written. The bar is drawn again afterwards (the rotation loop redraws the plot).
void exportView(PlotContext& p);

// A message box over the plot, then the bar and readouts again: how the export and the
// turntable say what they wrote.
void announce(PlotContext& p, const std::string& line1, const std::string& line2);

}  // namespace plot
