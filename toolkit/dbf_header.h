// The dBASE table header reader: opens databasePath for 32-byte block reads and fills the
// database description of ToolkitState.
#pragma once

#include "toolkit/toolkit_state.h"

namespace toolkit {

void openDatabase(ToolkitState& tk);        // databaseOpen = 1, or the failure message
void computeFieldOffsets(ToolkitState& tk);
void closeDatabase(ToolkitState& tk);       // "close all files" for the database channel

}  // namespace toolkit
