// "QV3.ini", the settings file both programs start from: the data folder, the screen mode,
// the colour scheme and the printer settings, in the suite's free item form.
#pragma once

#include <string_view>

#include "toolkit/toolkit_state.h"

namespace toolkit {

// "QV3.ini" from its text into tk (dataFolder, configuredScreenMode, colours, printerSetting,
// printerKind, printerPort). False, with tk unchanged, when the text is shorter than 14 lines
// or an item of lines 2 to 12 is no number.
bool readConfiguration(ToolkitState& tk, std::string_view text);

}  // namespace toolkit
