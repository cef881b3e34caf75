// The single-row line editor behind every typed text.
#pragma once

#include "toolkit/toolkit_state.h"

namespace toolkit {

void editLine(ToolkitState& tk);

}  // namespace toolkit
