// Numbers as the suite writes and reads them: the number form of its text files (the BASIC
// PRINT form of a single or double value), the number at the start of a text, and rounding.
#include "toolkit/numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace toolkit {

std::int64_t roundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  // Doubles at or beyond 2^63 do not fit; they only arise from damaged input.
  constexpr double kLimit = 9.2233720368547748e18;
  if (value >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (value <= -kLimit) return std::numeric_limits<std::int64_t>::min();
  // nearbyint rounds in the current mode, which is round-to-nearest-even by default.
  return static_cast<std::int64_t>(std::nearbyint(value));
}

int roundToInt(double value) {
  const std::int64_t r = roundHalfEven(value);
  if (r > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (r < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}

namespace {

// Writes |value| with `digits` significant digits, shortest form.
//
// The plain form is used when the rounded value has at most `digits` digits before the
// point (decimal exponent e below `digits`), and, for values below 1, when the leading zeros
// after the point plus the significant digits still fit in `digits` places and the first
// significant digit stands within the first digits - 1 places after the point. So 1234567
// and .3333333 and .001 stay plain, while 12345678 becomes 1.234568E+07, .01428571 becomes
// 1.428571E-02 and .0000001 becomes 1E-07. The exponent form writes the significant digits
// with one before the point, the letter, a sign and at least two exponent digits.
std::string formatMagnitude(double magnitude, int digits, char exponentLetter) {
  if (magnitude == 0) return "0";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, magnitude);
  // buffer: d.dddddde[+-]xx
  std::string text(buffer);
  const std::size_t ePos = text.find('e');
  const int exponent = std::atoi(text.c_str() + ePos + 1);
  std::string significant;
  for (std::size_t i = 0; i < ePos; ++i)
    if (text[i] != '.') significant += text[i];
  while (significant.size() > 1 && significant.back() == '0') significant.pop_back();
  const int count = static_cast<int>(significant.size());

  const bool plain =
      exponent < digits &&
      (exponent >= 0 || (exponent > -digits && (-exponent - 1) + count <= digits));
  if (plain) {
    if (exponent >= 0) {
      std::string whole = significant.substr(0, std::min<std::size_t>(significant.size(),
                                                                      static_cast<std::size_t>(exponent) + 1));
      while (static_cast<int>(whole.size()) < exponent + 1) whole += '0';
      std::string fraction;
      if (count > exponent + 1) fraction = significant.substr(static_cast<std::size_t>(exponent) + 1);
      return fraction.empty() ? whole : whole + "." + fraction;
    }
    return "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + significant;
  }
  std::string mantissa = significant.substr(0, 1);
  if (count > 1) mantissa += "." + significant.substr(1);
  char exponentText[16];
  std::snprintf(exponentText, sizeof exponentText, "%c%c%02d", exponentLetter,
                exponent < 0 ? '-' : '+', std::abs(exponent));
  return mantissa + exponentText;
}

std::string formatNumber(double value, int digits, char exponentLetter, double largest) {
  if (std::isnan(value)) value = 0;
  // An overflowed value is written as the largest the precision holds, as BASIC's overflow
  // does, so the file stays readable.
  if (std::isinf(value)) value = value < 0 ? -largest : largest;
  const bool negative = value < 0;
  return (negative ? "-" : " ") + formatMagnitude(std::fabs(value), digits, exponentLetter) + " ";
}

}  // namespace

std::string formatSuiteNumber(float value) {
  return formatNumber(static_cast<double>(value), 7, 'E',
                      static_cast<double>(std::numeric_limits<float>::max()));
}

std::string formatSuiteNumberDouble(double value) {
  return formatNumber(value, 16, 'D', std::numeric_limits<double>::max());
}

double numericValue(std::string_view text) {
  // Gather the characters that form the number, passing over blanks wherever they stand.
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  };
  auto takeSign = [&](std::string& out) {
    skipBlanks();
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) out += text[i++];
  };
  auto takeDigits = [&](std::string& out) {
    bool any = false;
    for (skipBlanks(); i < text.size() && text[i] >= '0' && text[i] <= '9'; skipBlanks()) {
      out += text[i++];
      any = true;
    }
    return any;
  };

  std::string number;
  takeSign(number);
  bool anyDigit = takeDigits(number);
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    anyDigit = takeDigits(number) || anyDigit;
  }
  if (!anyDigit) return 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    ++i;
    std::string exponent = "e";
    takeSign(exponent);
    if (takeDigits(exponent)) number += exponent;
  }
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace toolkit
