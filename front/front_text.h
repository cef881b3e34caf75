// Small text helpers of the front program (code page 437 bytes; only a-z change case, as
// the suite's upper-casing does).
#pragma once

#include <string>
#include <string_view>

namespace front {

inline std::string_view trimRight(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return text.substr(0, end);
}

inline std::string_view trimLeft(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  return text.substr(start);
}

inline std::string_view trimBoth(std::string_view text) { return trimLeft(trimRight(text)); }

inline char upperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

inline std::string upperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upperCase(c);
  return out;
}

// A text item as a reader that accepts quoted and bare items takes it: blanks at both ends
// removed, then one pair of enclosing double quotes.
inline std::string_view unquoted(std::string_view text) {
  text = trimBoth(text);
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
  return text;
}

}  // namespace front
