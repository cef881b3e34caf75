// Numbers as the suite writes and reads them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace toolkit {

// Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
std::int64_t roundHalfEven(double value);
int roundToInt(double value);  // the same, clamped to the int range

// The suite number format: a blank before a value that is not negative ("-" before a
// negative one), at most 7 significant digits in single precision, whole values without a
// point, fractions without a leading zero (".5"), the E form with a signed two-digit exponent
// when the plain form needs more than 7 digits ("1.234568E+07", "1E-07"), one blank after.
std::string formatSuiteNumber(float value);
// The same for a value held in double precision (record numbers): up to 16 digits plain.
std::string formatSuiteNumberDouble(double value);

// The decimal number at the start of a text: blanks are ignored wherever they stand ("-  5"
// is -5), then a sign, digits with an optional point, an optional exponent (E or D, sign,
// digits); conversion stops at the first other character; no digits gives 0.
double numericValue(std::string_view text);

}  // namespace toolkit
