// The one-line choice bar of buttons written at the cursor.
#pragma once

#include "toolkit/toolkit_state.h"

namespace toolkit {

int runChoiceBar(ToolkitState& tk);   // returns selectedButton

}  // namespace toolkit
