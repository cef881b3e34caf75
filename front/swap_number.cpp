// The suite number form, appended. A value is written with at most 7 significant digits:
// plain when the rounded value has at most 7 digits before the point, or, below 1, when its
// leading zeros and digits fit in 7 places after the point; otherwise with one digit before
// the point, "E", a sign and two exponent digits. A blank (or "-") before, one blank after.
// The digits come from std::to_chars, which rounds exactly as printf's "%.6e" does.
#include "front/swap_number.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace front {
namespace {

constexpr int kDigits = 7;

void appendMagnitude(std::string& out, double magnitude) {
  if (magnitude == 0) {
    out += '0';
    return;
  }
  char buffer[48];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                                 kDigits - 1).ptr;
  // buffer: d.dddddde[+-]xx
  const char* e = buffer;
  while (e < end && *e != 'e') ++e;
  int exponent = 0;
  std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), end, exponent);
  char significant[kDigits];
  int count = 0;
  for (const char* p = buffer; p < e; ++p) {
    if (*p != '.') significant[count++] = *p;
  }
  while (count > 1 && significant[count - 1] == '0') --count;

  const bool plain = exponent < kDigits &&
                     (exponent >= 0 || (exponent > -kDigits && (-exponent - 1) + count <= kDigits));
  if (plain) {
    if (exponent >= 0) {
      const int whole = exponent + 1;
      for (int i = 0; i < whole; ++i) out += i < count ? significant[i] : '0';
      if (count > whole) {
        out += '.';
        out.append(significant + whole, static_cast<std::size_t>(count - whole));
      }
    } else {
      out += '.';
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out.append(significant, static_cast<std::size_t>(count));
    }
    return;
  }
  out += significant[0];
  if (count > 1) {
    out += '.';
    out.append(significant + 1, static_cast<std::size_t>(count - 1));
  }
  out += 'E';
  out += exponent < 0 ? '-' : '+';
  const int shown = std::abs(exponent);
  if (shown < 10) out += '0';
  char digits[8];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, shown).ptr);
}

}  // namespace

void appendSuiteNumber(std::string& out, float value) {
  double v = static_cast<double>(value);
  if (std::isnan(v)) v = 0;
  // An overflowed value is written as the largest a single holds, so the file stays readable.
  if (std::isinf(v)) v = v < 0 ? -static_cast<double>(std::numeric_limits<float>::max())
                               : static_cast<double>(std::numeric_limits<float>::max());
  out += v < 0 ? '-' : ' ';
  appendMagnitude(out, std::fabs(v));
  out += ' ';
}

void appendSuiteWholeNumber(std::string& out, std::int64_t value) {
  out += value < 0 ? '-' : ' ';
  char digits[24];
  const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  out.append(digits, std::to_chars(digits, digits + sizeof digits, magnitude).ptr);
  out += ' ';
}

}  // namespace front
