// Code page 437: every byte's Unicode character, and back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace device {

// The Unicode code point shown for a byte (0 and 255 show as blanks; 1-31 and 127 are the
// PC's graphic symbols, as a text-mode screen shows them).
char32_t cp437ToUnicode(std::uint8_t byte);

// A code page 437 text as UTF-8.
std::string cp437ToUtf8(std::string_view text);

// The byte for a code point, or -1 when code page 437 has none.
int unicodeToCp437(char32_t code);

// A UTF-8 text in code page 437 (characters it lacks become '?').
std::string utf8ToCp437(std::string_view text);

}  // namespace device
