// Menu entry M: the open database handed to the suite's data entry program and taken back.
#pragma once

#include <string>
#include <string_view>

#include "front/front_state.h"

namespace front {

void runEntryProgram(FrontContext& f);

// "QV3ENTRY/D" + databasePath + "/C2 /E 1 ".
std::string entryCommandLine(std::string_view databasePath);
// Whether the entry program is installed in the current folder: a file "qv3entry.exe" (any
// letter case) or an executable file named QV3ENTRY.
bool entryProgramPresent();

}  // namespace front
