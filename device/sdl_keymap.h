// How the window's keyboard becomes PC keys. Only the SDL backend uses this; it takes plain
// integers (SDL key code, scan code and modifier bits) so that no SDL header spreads.
//
// Printable characters reach the program through the window's text input (so the keyboard
// layout, Shift and dead keys are honoured); the key-down events give only the keys that type
// nothing: Enter, Esc, Tab, Backspace, the cursor block, F1-F10, the keypad's cursor keys with
// Num Lock off, and Ctrl+letter as the control codes 1-26.
#pragma once

#include <cstdint>
#include <string>

namespace device {

// The PC key (as readKey returns it) for a key press, or "" when the press types nothing of
// its own (a printable key whose character comes as text input, a modifier, an unknown key).
std::string pcKeyForSdlKey(std::int32_t keycode, int scancode, std::uint16_t modifiers);

}  // namespace device
