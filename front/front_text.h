// Small text helpers of the front program: the toolkit's trimming and upper case
// (toolkit/text.h), and the unquoting of a text item.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/text.h"

namespace front {

using toolkit::trimBoth;
using toolkit::trimLeft;
using toolkit::trimRight;
using toolkit::upperCase;

// A text item as a reader that accepts quoted and bare items takes it: blanks at both ends
// removed, then one pair of enclosing double quotes, inside which two double quotes stand
// for one (as toolkit::textItem writes them).
inline std::string unquoted(std::string_view text) {
  text = trimBoth(text);
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::string(text);
  std::string out;
  text = text.substr(1, text.size() - 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') ++i;
  }
  return out;
}

}  // namespace front
