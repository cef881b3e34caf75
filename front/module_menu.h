// The module menu, the front program's home screen: title bar, status line, the six or seven
// entries through the list menu, the two guards, and the database chooser behind "S".
#pragma once

#include <string>
#include <vector>

#include "front/front_state.h"

namespace front {

// Which entries need a graphics adapter and which an open database: character k of a text is
// "1" when entry k needs it; entries past the end of a text need nothing.
inline constexpr const char* kNeedsGraphics = "120000";
inline constexpr const char* kNeedsDatabase = "121000";

// The entries, from index 1; "X) Exit, return to main menu" only with a main-menu tag.
std::vector<std::string> moduleMenuEntries(bool fromMainMenu);
void prepareMenuEntries(FrontContext& f);

// The menu loop; never returns (the program ends through quitFrontProgram,
// returnToMainMenu or the end of a command-line plot).
[[noreturn]] void runModuleMenu(FrontContext& f);
// One pass of the loop: the screen, the list, the guards and the chosen action.
void runModuleMenuOnce(FrontContext& f);

// Rows 1 and 25 of the menu screen.
void drawModuleMenuScreen(FrontContext& f);

// Entry S: the file chooser in its database mode, then the missing-value codes.
void chooseDatabase(FrontContext& f);

}  // namespace front
