// The framed input box: one or two prompt lines and an edit field.
#pragma once

#include <string>

#include "toolkit/toolkit_state.h"

namespace toolkit {

std::string askInput(ToolkitState& tk);  // returns and sets inputResult

}  // namespace toolkit
