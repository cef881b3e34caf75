// The message box and the yes/no dialog.
#pragma once

#include "toolkit/toolkit_state.h"

namespace toolkit {

void showMessage(ToolkitState& tk);   // messageLine1-3 and "< OK >"; waits for a key or click
void drawMessage(ToolkitState& tk);   // the same box, no button, no wait
int askYesNo(ToolkitState& tk);       // "< yes >   < No >?"; returns and sets yesAnswer

// Convenience: messageLine1/2 set, then showMessage.
void showMessage(ToolkitState& tk, const std::string& line1, const std::string& line2);

}  // namespace toolkit
