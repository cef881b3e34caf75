// The suite number form appended straight to a text, for the swap file's million-line runs:
// the same characters as toolkit::formatSuiteNumber and formatSuiteNumberDouble give, without
// building a string per number.
#pragma once

#include <cstdint>
#include <string>

namespace front {

// As toolkit::formatSuiteNumber(value).
void appendSuiteNumber(std::string& out, float value);
// A whole number as toolkit::formatSuiteNumber writes it (|value| below 10^7) and as
// toolkit::formatSuiteNumberDouble writes it (|value| below 10^16): " 17 ", "-3 ".
void appendSuiteWholeNumber(std::string& out, std::int64_t value);

}  // namespace front
