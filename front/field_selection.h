// The choice of the X, Y and Z fields and of the grouping field: typed on the selection
// screen, or taken by name from a saved plot. Either way the result goes to runPlot.
#pragma once

#include <string>
#include <string_view>

#include "front/front_state.h"

namespace front {

// The interactive selection (menu entry A); on success runPlot, on an empty line back to the
// menu.
void selectFields(FrontContext& f);

// True when the text is not empty and holds only digits and commas.
bool validateSelection(std::string_view text);

// How a typed selection line turned out.
enum class SelectionOutcome {
  Faulty,      // refused before the grouping question (bad characters, bad last item)
  AskGroup,    // the grouping question follows; selectedCount tells whether it succeeded
};
// The evaluation of a typed line: fills selectedFields and selectedCount.
SelectionOutcome evaluateSelection(FrontContext& f, std::string_view text);

// The grouping answer: 0 for an empty answer, the field number when it is one, -1 when it is
// out of range (the question is asked again).
int evaluateGroupAnswer(const FrontContext& f, std::string_view answer);

// The number of the first field whose name, stripped of blanks at both ends, equals the
// name stripped likewise (letter case counts); 0 when none.
int findFieldByName(const FrontContext& f, std::string_view name);

// The selection by name for a saved plot: reopens savedDatabase, looks the names up; on
// success runPlot, else the message "Could not find variable ..." and back to the menu.
void selectFromSavedPlot(FrontContext& f);

// The selection screen's head and field list (shared by the first drawing and the redraw
// after a faulty selection).
void drawSelectionScreen(FrontContext& f);

}  // namespace front
