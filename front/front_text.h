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
// removed, then one pair of enclosing double quotes.
inline std::string_view unquoted(std::string_view text) {
  text = trimBoth(text);
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
  return text;
}

}  // namespace front
