// Small text helpers of both programs and the tools, on code page 437 bytes: blanks trimmed,
// and upper case as the suite makes it (only a-z change; every other byte stays).
#pragma once

#include <string>
#include <string_view>

namespace toolkit {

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

// True when `text` upper-cased is `upper` (text already in upper case): the same length, and
// byte for byte the same once a-z are made A-Z. No string is made.
inline bool sameUpperCase(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (upperCase(text[i]) != upper[i]) return false;
  }
  return true;
}

}  // namespace toolkit
