// Numbers as the suite writes and reads them: the number form of its text files (the BASIC
// PRINT form of a single or double value), the number at the start of a text, and rounding.
//
// In this file: rounding; the number form (exact digits, the fast digits of a single value,
// the layout, the write/append/format entries); reading (the exact short case, decimalValue);
// singlePrecision; numericValue. Both directions run a million times for one plot, so
// neither allocates nor goes through printf or strtod in the common case, and both give
// exactly what those would.
#include "toolkit/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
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

// The suite number form is written in three steps: the value's significant digits rounded to
// the precision's digit count (ties to even on the exact binary value, as printf rounds), the
// layout of those digits (plain or exponent form), and the sign and the blank after.

constexpr int kSingleDigits = 7;
constexpr int kDoubleDigits = 16;
constexpr char kSingleLetter = 'E';
constexpr char kDoubleLetter = 'D';

// kSuiteNumberRoom holds the longest form: a sign, 16 digits, the point, the letter, the
// exponent's sign and three digits, the blank after.
static_assert(kSuiteNumberRoom >= 1 + 16 + 1 + 1 + 1 + 3 + 1);

// A value's significant digits: digits[0] is the first (never '0' unless the value is 0),
// `count` of them with no trailing zero (at least one), and the decimal exponent of the first.
struct Significant {
  char digits[kDoubleDigits + 8]{};
  int count = 0;
  int exponent = 0;
};

// Exactly rounded digits from the standard library (its scientific form rounds as printf's
// "%.*e" does), for any finite magnitude above 0.
void exactDigits(double magnitude, int digitCount, Significant& s) {
  char buffer[64];
  const char* end =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, digitCount - 1).ptr;
  // buffer: d.ddd...e[+-]xx
  const char* e = buffer;
  while (e < end && *e != 'e') ++e;
  int exponent = 0;
  std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), end, exponent);
  int count = 0;
  for (const char* p = buffer; p < e; ++p) {
    if (*p != '.') s.digits[count++] = *p;
  }
  while (count > 1 && s.digits[count - 1] == '0') --count;
  s.count = count;
  s.exponent = exponent;
}

// The digits of a whole number 1 <= n < 10^16, exponent = its digit count - 1.
void wholeDigits(std::uint64_t n, Significant& s) {
  char reversed[20];
  int length = 0;
  do {
    reversed[length++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  int first = 0;
  while (first < length - 1 && reversed[first] == '0') ++first;   // trailing zeros of n
  s.exponent = length - 1;
  s.count = length - first;
  for (int i = 0; i < s.count; ++i) s.digits[i] = reversed[length - 1 - i];
}

// 10^0 .. 10^52 as doubles (correctly rounded by the compiler beyond 10^22).
constexpr double kPowersOfTen[] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13,
    1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27,
    1e28, 1e29, 1e30, 1e31, 1e32, 1e33, 1e34, 1e35, 1e36, 1e37, 1e38, 1e39, 1e40, 1e41,
    1e42, 1e43, 1e44, 1e45, 1e46, 1e47, 1e48, 1e49, 1e50, 1e51, 1e52};

// magnitude * 10^k for -32 <= k <= 52, with a relative error below 2^-52.
double scaledByPowerOfTen(double magnitude, int k) {
  return k >= 0 ? magnitude * kPowersOfTen[k] : magnitude / kPowersOfTen[-k];
}

// The 7 significant digits of a single value (magnitude finite and above 0) without the
// library's exact conversion: the value scaled to seven digits before the point in double
// precision is off by less than 3e-9 there, so its rounding is the exact one unless the
// fraction lies within 1e-6 of a half. Then, and in the rare cases where the scaling lands
// outside seven digits, false: the caller takes the exact digits.
bool singleDigitsFast(double magnitude, Significant& s) {
  // The decimal exponent from the binary one: floor(b * log10(2)) is the exponent or one less.
  std::uint64_t bits = 0;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const int binaryExponent = static_cast<int>((bits >> 52) & 0x7ff) - 1023;
  int exponent = (binaryExponent * 1233) >> 12;   // 1233 / 4096 ~ log10(2), floor for negatives too
  double scaled = scaledByPowerOfTen(magnitude, kSingleDigits - 1 - exponent);
  if (scaled >= 1e7) {
    ++exponent;
    scaled = scaledByPowerOfTen(magnitude, kSingleDigits - 1 - exponent);
  } else if (scaled < 1e6) {
    --exponent;
    scaled = scaledByPowerOfTen(magnitude, kSingleDigits - 1 - exponent);
  }
  if (!(scaled >= 1e6 && scaled < 1e7)) return false;
  auto n = static_cast<std::uint32_t>(scaled);   // the whole part
  const double fraction = scaled - n;             // exact
  if (std::fabs(fraction - 0.5) < 1e-6) return false;
  if (fraction > 0.5) ++n;
  if (n == 10000000u) {   // 9999999.5 and above round up to the next power of ten
    n = 1000000u;
    ++exponent;
  }
  char reversed[kSingleDigits];
  for (int i = 0; i < kSingleDigits; ++i) {
    reversed[i] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  int first = 0;
  while (first < kSingleDigits - 1 && reversed[first] == '0') ++first;
  s.count = kSingleDigits - first;
  for (int i = 0; i < s.count; ++i) s.digits[i] = reversed[kSingleDigits - 1 - i];
  s.exponent = exponent;
  return true;
}

// Writes the digits in the suite's layout at p; returns the end.
//
// The plain form is used when the rounded value has at most `digitCount` digits before the
// point (decimal exponent e below `digitCount`), and, for values below 1, when the leading
// zeros after the point plus the significant digits still fit in `digitCount` places and the
// first significant digit stands within the first digitCount - 1 places after the point. So
// 1234567 and .3333333 and .001 stay plain, while 12345678 becomes 1.234568E+07, .01428571
// becomes 1.428571E-02 and .0000001 becomes 1E-07. The exponent form writes the significant
// digits with one before the point, the letter, a sign and at least two exponent digits.
char* layOut(char* p, const Significant& s, int digitCount, char exponentLetter) {
  const int e = s.exponent;
  const int count = s.count;
  const bool plain =
      e < digitCount && (e >= 0 || (e > -digitCount && (-e - 1) + count <= digitCount));
  if (plain) {
    if (e >= 0) {
      const int whole = e + 1;
      for (int i = 0; i < whole; ++i) *p++ = i < count ? s.digits[i] : '0';
      if (count > whole) {
        *p++ = '.';
        for (int i = whole; i < count; ++i) *p++ = s.digits[i];
      }
    } else {
      *p++ = '.';
      for (int i = 0; i < -e - 1; ++i) *p++ = '0';
      for (int i = 0; i < count; ++i) *p++ = s.digits[i];
    }
    return p;
  }
  *p++ = s.digits[0];
  if (count > 1) {
    *p++ = '.';
    for (int i = 1; i < count; ++i) *p++ = s.digits[i];
  }
  *p++ = exponentLetter;
  *p++ = e < 0 ? '-' : '+';
  int shown = e < 0 ? -e : e;
  if (shown >= 100) {
    *p++ = static_cast<char>('0' + shown / 100);
    shown %= 100;
  }
  *p++ = static_cast<char>('0' + shown / 10);
  *p++ = static_cast<char>('0' + shown % 10);
  return p;
}

// The sign (blank or "-"), the magnitude's digits laid out, the blank after; `value` finite.
template <typename DigitsOf>
char* writeForm(char* p, double value, int digitCount, char exponentLetter, DigitsOf digitsOf) {
  *p++ = value < 0 ? '-' : ' ';
  const double magnitude = std::fabs(value);
  if (magnitude == 0) {
    *p++ = '0';
  } else {
    Significant s;
    digitsOf(magnitude, s);
    p = layOut(p, s, digitCount, exponentLetter);
  }
  *p++ = ' ';
  return p;
}

// NaN as 0; an overflowed value as the largest the precision holds, as BASIC's overflow
// does, so the file stays readable.
double finiteForWriting(double value, double largest) {
  if (std::isnan(value)) return 0;
  if (std::isinf(value)) return value < 0 ? -largest : largest;
  return value;
}

}  // namespace

char* writeSuiteNumber(char* at, float value) {
  const double v = finiteForWriting(static_cast<double>(value), static_cast<double>(std::numeric_limits<float>::max()));
  return writeForm(at, v, kSingleDigits, kSingleLetter, [](double magnitude, Significant& s) {
    if (magnitude < 1e7 && magnitude == static_cast<double>(static_cast<std::uint32_t>(magnitude))) {
      wholeDigits(static_cast<std::uint64_t>(magnitude), s);
    } else if (!singleDigitsFast(magnitude, s)) {
      exactDigits(magnitude, kSingleDigits, s);
    }
  });
}

char* writeSuiteNumberDouble(char* at, double value) {
  const double v = finiteForWriting(value, std::numeric_limits<double>::max());
  return writeForm(at, v, kDoubleDigits, kDoubleLetter, [](double magnitude, Significant& s) {
    if (magnitude < 1e16 && magnitude == static_cast<double>(static_cast<std::uint64_t>(magnitude))) {
      wholeDigits(static_cast<std::uint64_t>(magnitude), s);   // at most 16 digits: exact
    } else {
      exactDigits(magnitude, kDoubleDigits, s);
    }
  });
}

void appendSuiteNumber(std::string& out, float value) {
  char form[kSuiteNumberRoom];
  out.append(form, static_cast<std::size_t>(writeSuiteNumber(form, value) - form));
}

void appendSuiteNumberDouble(std::string& out, double value) {
  char form[kSuiteNumberRoom];
  out.append(form, static_cast<std::size_t>(writeSuiteNumberDouble(form, value) - form));
}

std::string formatSuiteNumber(float value) {
  std::string text;
  appendSuiteNumber(text, value);
  return text;
}

std::string formatSuiteNumberDouble(double value) {
  std::string text;
  appendSuiteNumberDouble(text, value);
  return text;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The common case read directly: a number whose digits, the point ignored, form a whole
// number W up to 2^53 and whose value is W times 10^k with |k| <= 22. W and 10^k are then
// both exact doubles, so one multiplication or division gives the correctly rounded value.
// False for anything else (more digits, a larger exponent, a text that is not a whole plain
// number): the caller converts it in full.
bool readExactCase(const char* p, const char* last, double& value) {
  constexpr std::uint64_t kExactLimit = std::uint64_t{1} << 53;
  constexpr int kExactPowers = 22;
  bool negative = false;
  if (p != last && (*p == '-' || *p == '+')) negative = *p++ == '-';
  std::uint64_t whole = 0;
  int fractionDigits = 0;
  bool anyDigit = false;
  for (; p != last && isDigit(*p); ++p) {
    whole = whole * 10 + static_cast<std::uint64_t>(*p - '0');
    if (whole > kExactLimit) return false;
    anyDigit = true;
  }
  if (p != last && *p == '.') {
    for (++p; p != last && isDigit(*p); ++p) {
      whole = whole * 10 + static_cast<std::uint64_t>(*p - '0');
      if (whole > kExactLimit || ++fractionDigits > 400) return false;
      anyDigit = true;
    }
  }
  if (!anyDigit) return false;
  int exponent = 0;
  if (p != last && (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd')) {
    ++p;
    bool negativeExponent = false;
    if (p != last && (*p == '-' || *p == '+')) negativeExponent = *p++ == '-';
    if (p == last) return false;
    for (; p != last && isDigit(*p); ++p) {
      exponent = exponent * 10 + (*p - '0');
      if (exponent > 400) return false;
    }
    if (negativeExponent) exponent = -exponent;
  }
  if (p != last) return false;
  const int k = exponent - fractionDigits;
  if (k < -kExactPowers || k > kExactPowers) return false;
  const auto w = static_cast<double>(whole);
  const double magnitude = k < 0 ? w / kPowersOfTen[-k] : w * kPowersOfTen[k];
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

double decimalValue(std::string_view number) {
  const char* first = number.data();
  const char* last = first + number.size();
  double exact = 0;
  if (readExactCase(first, last, exact)) return exact;
  if (first != last && *first == '+') ++first;   // from_chars takes no plus sign
  // from_chars knows "e" only: a D exponent is read from a copy with the letter changed.
  constexpr std::size_t kSmall = 64;
  char small[kSmall];
  std::string large;
  const auto letter = std::find_if(first, last, [](char c) { return c == 'D' || c == 'd'; });
  if (letter != last) {
    const auto size = static_cast<std::size_t>(last - first);
    char* copy = small;
    if (size > kSmall) {
      large.assign(first, last);
      copy = large.data();
    } else {
      std::copy(first, last, small);
    }
    copy[letter - first] = 'e';
    first = copy;
    last = copy + size;
  }
  double value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error == std::errc()) return value;
  // Beyond the double's range (or no number at all): strtod's answer, infinity or the nearest
  // subnormal, from a terminated copy. Only damaged data comes here.
  const std::string copy(first, last);
  return std::strtod(copy.c_str(), nullptr);
}

float singlePrecision(double value) {
  // Halfway between the largest single (2^128 - 2^104) and 2^128: below it a value rounds to
  // a finite single; from it on (the tie goes to the even 2^128) it rounds to infinity.
  constexpr double kOverflow = 0x1.ffffffp127;
  if (value >= kOverflow) return std::numeric_limits<float>::infinity();
  if (value <= -kOverflow) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

double numericValue(std::string_view text) {
  // The characters that form the number are gathered without the blanks that stand anywhere
  // among them, into a buffer on the stack (on the heap only for a text too long for it).
  constexpr std::size_t kSmall = 128;
  char small[kSmall];
  std::string large;
  char* number = small;
  if (text.size() > kSmall - 2) {
    large.resize(text.size() + 2);
    number = large.data();
  }
  std::size_t length = 0;
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  };
  auto takeSign = [&] {
    skipBlanks();
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) number[length++] = text[i++];
  };
  auto takeDigits = [&] {
    bool any = false;
    for (skipBlanks(); i < text.size() && text[i] >= '0' && text[i] <= '9'; skipBlanks()) {
      number[length++] = text[i++];
      any = true;
    }
    return any;
  };

  takeSign();
  bool anyDigit = takeDigits();
  if (i < text.size() && text[i] == '.') {
    number[length++] = text[i++];
    anyDigit = takeDigits() || anyDigit;
  }
  if (!anyDigit) return 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    ++i;
    const std::size_t mantissaLength = length;
    number[length++] = 'e';
    takeSign();
    if (!takeDigits()) length = mantissaLength;   // an exponent without digits is not one
  }
  return decimalValue(std::string_view(number, length));
}

}  // namespace toolkit
