// The dBASE table header reader: opens databasePath for 32-byte block reads and fills the
// database description of ToolkitState.
#pragma once

#include <string_view>

#include "toolkit/toolkit_state.h"

namespace toolkit {

void openDatabase(ToolkitState& tk);        // databaseOpen = 1, or the failure message
void computeFieldOffsets(ToolkitState& tk);
void closeDatabase(ToolkitState& tk);       // "close all files" for the database channel

// True for the field types that hold numbers as digits: "N", and "F" (dBASE IV floating
// point, stored as the same digits). Everything that treats a field as numeric asks this.
bool isNumericType(std::string_view type);

}  // namespace toolkit
