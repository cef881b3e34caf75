// The message box and the yes/no dialog.
#pragma once

#include "toolkit/toolkit_state.h"

namespace toolkit {

void showMessage(ToolkitState& tk);   // messageLine1-3 and "< OK >"; waits for a key or click
void drawMessage(ToolkitState& tk);   // the same box, no button, no wait
int askYesNo(ToolkitState& tk);       // "< yes >   < No >?"; returns and sets yesAnswer

// messageLine1-2 in the same box without a button, until a key or a click comes or `seconds`
// have passed (0: not waiting at all); keys and clicks are read all the while, so that a key
// script may look at the box and end it. The lines are cleared. Over a graphics screen the
// box is white on black (the window colours are text-mode colours).
void showNotice(ToolkitState& tk, double seconds);
// How long a notice saying what was written stays up.
inline constexpr double kNoticeSeconds = 3;

// showMessage with the two lines, white on black over a graphics screen as showNotice.
void showMessageOverPicture(ToolkitState& tk, const std::string& line1, const std::string& line2);

// Convenience: messageLine1/2 set, then showMessage.
void showMessage(ToolkitState& tk, const std::string& line1, const std::string& line2);

}  // namespace toolkit
