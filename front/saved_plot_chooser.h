// Saved plots: the chooser behind menu entry P, the reading of a plot file's head, and the
// showing of the plot it describes.
#pragma once

#include <string>
#include <string_view>

#include "front/front_state.h"

namespace front {

// Menu entry P: the chooser in its plot-file mode, then readSavedPlot.
void chooseSavedPlot(FrontContext& f);
// Reads the module tag, database and field names from grfPath and sets grfMode. A file that
// cannot be read, or has too few lines, gives the message "Error, perhaps file named ..." and
// ends the program.
void readSavedPlot(FrontContext& f);
// The same from the file's lines; false when they are too few.
bool takeSavedPlotLines(FrontContext& f, const std::vector<std::string>& lines);
// After entry P (and at start-up): a read GYRO plot leads through selectFromSavedPlot to the
// plot; then grfMode and startedWithPlotFile are cleared.
void showSavedPlot(FrontContext& f);

// The plot file's name from a chooser entry ("SALES \xCD title" -> currentFolder + "SALES.GRF").
std::string plotPathFromEntry(const FrontContext& f, std::string_view entry);

}  // namespace front
