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

// True when the name ends in ".svg" (any letter case).
bool isSvgName(std::string_view name);

// The screen as it stands, as a PNG at `scale` (1, 2 or 4) in the 4:3 shape.
bool writeViewPng(PlotContext& p, const std::string& name, int scale, std::string* error = nullptr);
// The view as an SVG document: points (circles, dots or their group's marker), axes with
// their letters, box, rays and legend markers, clipped to the plot viewport as on the
// screen; the points those of the last redraw (prepareViewForPicture draws one), in its
// places, order and colours, depth cueing's included; the screen's text rows (title, legend
// labels, field names) as text; the screen's colours; sized to the 4:3 shape of the screen.
std::string svgOfView(const PlotContext& p);
bool writeViewSvg(PlotContext& p, const std::string& name, std::string* error = nullptr);

// The "X" command: the name (askPictureName, with ".png"), the scale for a PNG, the picture,
// a notice saying what was written. The bar is drawn again afterwards (the rotation loop
// redraws the plot).
void exportView(PlotContext& p);

// A notice over the plot (until a key or a click, or for a few seconds), then the bar and
// readouts again: how the export and the turntable say what they wrote.
void announce(PlotContext& p, const std::string& line1, const std::string& line2);

}  // namespace plot
