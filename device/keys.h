// Keys as the programs see them: one character, or character 0 followed by a scan code.
// Table of the PC BIOS keyboard services (extended codes of INT 16h, function 0).
#pragma once

#include <string>
#include <string_view>

namespace device::keys {

inline std::string extended(char scan) { return std::string{'\0', scan}; }

inline const std::string kUp = extended('H');
inline const std::string kDown = extended('P');
inline const std::string kLeft = extended('K');
inline const std::string kRight = extended('M');
inline const std::string kHome = extended('G');
inline const std::string kEnd = extended('O');
inline const std::string kPgUp = extended('I');
inline const std::string kPgDn = extended('Q');
inline const std::string kIns = extended('R');
inline const std::string kDel = extended('S');
inline const std::string kCtrlPgUp = extended(static_cast<char>(132));
inline const std::string kCtrlPgDn = extended(static_cast<char>(118));
inline const std::string kCtrlLeft = extended(static_cast<char>(115));
inline const std::string kCtrlRight = extended(static_cast<char>(116));
inline const std::string kCtrlUp = extended(static_cast<char>(141));
inline const std::string kCtrlDown = extended(static_cast<char>(145));
inline const std::string kEnter = "\r";
inline const std::string kEsc = "\x1b";
inline const std::string kTab = "\t";
inline const std::string kBackspace = "\b";
inline const std::string kSpace = " ";

// F1 to F10: scan codes ';' (59) to 'D' (68).
inline std::string function(int n) { return extended(static_cast<char>(58 + n)); }

// The key for a key-script name ("Enter", "Ctrl+Up", "F7", ...), or "" when unknown.
std::string keyFromName(std::string_view name);

// A readable name for a key, for test output ("Up", "F1", "'a'", "Esc").
std::string keyName(std::string_view key);

}  // namespace device::keys
