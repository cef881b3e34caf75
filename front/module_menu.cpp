// The module menu and its dispatch.
#include "front/module_menu.h"

#include <string_view>

#include "front/entry_launch.h"
#include "front/field_selection.h"
#include "toolkit/dbf_records.h"
#include "front/saved_plot_chooser.h"
#include "front/startup.h"
#include "toolkit/dbf_header.h"
#include "toolkit/file_chooser.h"
#include "toolkit/frames.h"
#include "toolkit/list_menu.h"
#include "toolkit/message_box.h"
#include "toolkit/numbers.h"

namespace front {
namespace {

// Shows the module menu, waits for a choice and carries it out, over and over. Each round redraws
// the screen, hands the entries to the toolkit's list menu through its shared state, and reads
// back how the dialog ended and which row was selected. A choice must pass the graphics and
// database checks before it is dispatched. These values are row numbers from 1, so they must stay
// in step with the order of moduleMenuEntries, separator included.
enum Entry { kPlot = 1, kSeparator, kModify, kSavedPlot, kOpenDatabase, kQuit, kExit };

// Position entry - 1 of the requirement string holds '1' when the entry has that need; an entry
// outside the string has none.
bool needs(std::string_view requirement, int entry) {
  return entry >= 1 && entry <= static_cast<int>(requirement.size()) && requirement[entry - 1] == '1';
}

std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

}  // namespace

std::vector<std::string> moduleMenuEntries(bool fromMainMenu) {
  // The empty first element makes each entry's index equal its row number.
  std::vector<std::string> entries{"",
                                   "A) 3D XYZ Data Visualization Plot",
                                   std::string(62, '\xC4'),
                                   "M) Modify/Edit database records",
                                   "P) Choose a saved GRF Plot to display",
                                   "S) ChooSe a database to open",
                                   "Q) Quit to DOS"};
  if (fromMainMenu) entries.emplace_back("X) Exit, return to main menu");
  return entries;
}

// The main menu tag must be set before this runs, as it decides whether the X entry exists.
void prepareMenuEntries(FrontContext& f) { f.st.menuEntries = moduleMenuEntries(!f.st.mainMenuTag.empty()); }

void drawModuleMenuScreen(FrontContext& f) {
  toolkit::ToolkitState& tk = f.tk;
  device::Console& c = f.console();
  toolkit::setWindowColour(tk);
  c.placeCursor(1, 1);
  // 72 columns of title and the 8 letters fill the 80-column row exactly.
  c.writeText(padded(f.st.moduleTitle, 72).substr(0, 72) + "QUORVANT");
  c.placeCursor(25, 1);
  if (tk.databaseOpen == 0) {
    c.writeText("NO DATABASE IN USE");
  } else {
    // Cut to 79 columns, so that the bottom row never wraps and scrolls the screen.
    c.writeText(padded(tk.databasePath, 79).substr(0, 79));
    c.placeCursor(25, 30);
    c.writeText("RECORDS=" + toolkit::formatSuiteNumberDouble(tk.recordCount));
  }
  toolkit::applyColourPair(tk, tk.colours.screen);
}

void runModuleMenuOnce(FrontContext& f) {
  toolkit::ToolkitState& tk = f.tk;
  FrontState& st = f.st;
  toolkit::resetTextScreen(tk);
  drawModuleMenuScreen(f);
  if (tk.databaseOpen != 0) toolkit::computeFieldOffsets(tk);

  tk.buttonLabels = st.menuEntries;
  // Index 0 is not a row: 7 elements make 6 items, or 7 with the X entry.
  tk.menuItemCount = static_cast<int>(st.menuEntries.size()) - 1;
  tk.window.innerWidth = 0;
  tk.window.top = 8;
  tk.window.innerHeight = tk.menuItemCount;
  tk.window.left = 8;
  tk.windowTitle = "Choose Analysis Option";
  tk.windowFooter = "Press Esc to End this Module, F1=Help";
  tk.letterSelect = 1;
  tk.functionKeyMask = "0000000000";
  tk.selectedButton = st.lastChoice;
  toolkit::runListMenu(tk);

  if (tk.dialogExit == 1) {
    toolkit::resetTextScreen(tk);
    returnToMainMenu(f);
  }
  if (tk.dialogExit != 2) return;   // a sideways move: the menu is shown again
  const int k = tk.selectedButton;
  // Remembered before the checks, so a refused choice is still preselected next time.
  st.lastChoice = k;

  // Tested before the database, so a choice that fails both checks shows only this message.
  if (toolkit::roundToInt(tk.configuredScreenMode) == 1 && needs(kNeedsGraphics, k)) {
    f.console().playMusic("o1a64");
    toolkit::showMessage(tk, "Cannot display graphics since no graphic", "monitor was chosen at setup.");
    return;
  }
  if (tk.databasePath.empty() && needs(kNeedsDatabase, k)) {
    f.console().playMusic("o1L64a");
    toolkit::showMessage(tk, "You cannot choose this option", "until you open a database");
    return;
  }
  switch (k) {
    case kPlot: selectFields(f); break;
    case kModify: runEntryProgram(f); break;
    case kSavedPlot:
      chooseSavedPlot(f);
      showSavedPlot(f);
      break;
    case kOpenDatabase: chooseDatabase(f); break;
    case kQuit: quitFrontProgram(f);
    case kExit: returnToMainMenu(f);
    default: break;   // the separator row
  }
}

void runModuleMenu(FrontContext& f) {
  // The loop has no exit of its own; it ends only when an exception passes through or the process
  // ends.
  for (;;) runModuleMenuOnce(f);
}

void chooseDatabase(FrontContext& f) {
  toolkit::ToolkitState& tk = f.tk;
  // Cleared before the chooser runs, so the old database no longer counts as open during the
  // choice.
  tk.databaseOpen = 0;
  tk.plotFileMode = false;
  toolkit::chooseFile(tk);
  toolkit::loadMissingCodes(f.tk);
}

}  // namespace front
