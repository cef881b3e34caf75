// Numbers as the suite writes and reads them.
#pragma once

#include <cstddef>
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
// Precisely: with the value rounded to 7 significant digits and written d.dddddd x 10^e, the
// plain form is used for e from 0 to 6, and for e from -6 to -1 when the zeros after the
// point and the significant digits together are at most 7 (.3333333, .001, .000001, .0000012);
// otherwise the E form (12345678 -> 1.234568E+07, 1/70 -> 1.428571E-02, 1E-07).
std::string formatSuiteNumber(float value);
// The same for a value held in double precision (record numbers): up to 16 digits plain, the
// exponent form with D as BASIC writes doubles (1D+20).
std::string formatSuiteNumberDouble(double value);
// The same two forms appended to `out`, for files of a million numbers: no string is built
// per number. An infinity is written as the largest value of the precision, NaN as 0.
void appendSuiteNumber(std::string& out, float value);
void appendSuiteNumberDouble(std::string& out, double value);
// The same written at `at`, which has room for kSuiteNumberRoom characters; the end is
// returned. For a line of several numbers gathered before it is appended.
inline constexpr std::size_t kSuiteNumberRoom = 32;
char* writeSuiteNumber(char* at, float value);
char* writeSuiteNumberDouble(char* at, double value);

// The decimal number at the start of a text: blanks are ignored wherever they stand ("-  5"
// is -5), then a sign, digits with an optional point, an optional exponent (E or D, sign,
// digits); conversion stops at the first other character; no digits gives 0.
double numericValue(std::string_view text);

// The value of a number written without blanks or other characters: a sign, digits with an
// optional point, an optional exponent (E or D, sign, digits), as numericValue and the item
// reader find them. Correctly rounded; beyond the double range an infinity, below it the
// nearest subnormal or 0. Reads the text in place.
double decimalValue(std::string_view number);

// A double taken in single precision as the processor rounds it, with the values beyond the
// single range defined: from halfway between the largest single and 2^128 on, an infinity.
float singlePrecision(double value);

}  // namespace toolkit
