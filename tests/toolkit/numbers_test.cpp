// The suite number form, numericValue and rounding. The fast number form and the in-place
// number reading are compared with plain reference versions kept here: printf's exact digits
// laid out step by step, and strtod over the gathered characters.
#include "toolkit/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// --- reference versions --------------------------------------------------------------------

// The suite form from printf's "%.*e" digits: plain for decimal exponents 0 to digits - 1, and
// below 1 while the zeros after the point and the digits fit in `digits` places; otherwise
// d.dddE+xx. NaN as 0, an infinity as the largest value.
std::string referenceForm(double value, int digits, char letter, double largest) {
  // NaN and the infinities are replaced first because printf would write them as words, without
  // the 'e' that the parsing below looks for. An infinity becomes the largest value of the
  // precision under test, so it still prints as a number.
  if (std::isnan(value)) value = 0;
  if (std::isinf(value)) value = value < 0 ? -largest : largest;
  // The sign place is filled even for positive numbers, with a blank. Negative zero is not less
  // than zero, so it takes the blank too and comes out as " 0 ".
  const std::string sign = value < 0 ? "-" : " ";
  const double magnitude = std::fabs(value);
  if (magnitude == 0) return sign + "0 ";
  char buffer[64];
  // The digit before the point counts as significant, hence digits - 1 places after it. Rounding
  // happens here, before the exponent is read, so a carry into a new decade is already in the
  // exponent. With 7 digits, 12345678 gives "1.234568e+07".
  std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, magnitude);
  const std::string text(buffer);
  const std::size_t ePos = text.find('e');
  const int exponent = std::atoi(text.c_str() + ePos + 1);
  std::string significant;
  // Only the digits are kept, without the point and without trailing zeros; the exponent alone
  // then says where the point belongs. For 12.5 the text "1.250000e+01" leaves "125" with exponent
  // 1. At least one digit stays.
  for (std::size_t i = 0; i < ePos; ++i)
    if (text[i] != '.') significant += text[i];
  while (significant.size() > 1 && significant.back() == '0') significant.pop_back();
  const int count = static_cast<int>(significant.size());
  // Below 1, the zeros after the point count against the room for digits. With 7 digits, 1/70 has
  // one zero and seven digits, 8 in all, so it takes the exponent form, while .000001 needs only 6
  // places and stays plain. 1E-07 would fit in 7 places but is ruled out by exponent > -digits.
  const bool plain =
      exponent < digits && (exponent >= 0 || (exponent > -digits && (-exponent - 1) + count <= digits));
  std::string body;
  if (plain && exponent >= 0) {
    // A number with exponent e has e + 1 digits before the point. Zeros stripped earlier are put
    // back here: 100 arrives as "1" with exponent 2 and is padded to "100". A point is written
    // only when digits remain after the whole part.
    std::string whole = significant.substr(0, std::min<std::size_t>(significant.size(), exponent + 1));
    while (static_cast<int>(whole.size()) < exponent + 1) whole += '0';
    body = count > exponent + 1 ? whole + "." + significant.substr(exponent + 1) : whole;
  } else if (plain) {
    // No zero is written before the point. For .001 the exponent is -3, which gives two zeros and
    // then the digit.
    body = "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + significant;
  } else {
    // A single digit takes no point, as in 1E+07. The exponent carries its sign and at least two
    // digits, and grows to three for doubles such as D+308.
    body = significant.substr(0, 1);
    if (count > 1) body += "." + significant.substr(1);
    char exponentText[16];
    std::snprintf(exponentText, sizeof exponentText, "%c%c%02d", letter, exponent < 0 ? '-' : '+', std::abs(exponent));
    body += exponentText;
  }
  return sign + body + " ";
}

// Seven digits and the letter E mark single precision. The float is widened to double without
// loss, so printf sees its exact value and ties are decided correctly.
std::string referenceSingle(float value) {
  return referenceForm(value, 7, 'E', std::numeric_limits<float>::max());
}

// Sixteen digits and the letter D mark double precision, so whole numbers stay plain up to
// 9999999999999999 where singles stop at 9999999.
std::string referenceDouble(double value) {
  return referenceForm(value, 16, 'D', std::numeric_limits<double>::max());
}

// numericValue gathered into a string and converted by strtod.
double referenceNumericValue(std::string_view text) {
  // The index i is shared by the helpers below. Each takes what it recognises and leaves i at the
  // first character it does not, so the order of the calls is the grammar of a number.
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  };
  // At most one sign is taken. In "--5" the second minus is left standing, no digit follows the
  // first, and the value is 0.
  auto takeSign = [&](std::string& out) {
    skipBlanks();
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) out += text[i++];
  };
  // Blanks are skipped before each digit and after the last, so "1 2" reads as 12 and a point or
  // exponent letter is still found after a gap, as in "1 . 5". The result tells whether there was
  // any digit at all.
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
    // takeDigits has to stand first in the condition. With the operands swapped, a number that
    // already has whole digits would short-circuit the call and lose its fraction.
    anyDigit = takeDigits(number) || anyDigit;
  }
  // Without a digit on either side of the point the result is plain zero, even after a minus sign.
  if (!anyDigit) return 0;
  // All four letters become "e", because strtod does not know the D form. The exponent is gathered
  // apart and joined only if it has a digit, so "3E+" reads as 3.
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    ++i;
    std::string exponent = "e";
    takeSign(exponent);
    if (takeDigits(exponent)) number += exponent;
  }
  return std::strtod(number.c_str(), nullptr);
}

std::string appended(float value) {
  std::string out = "x";   // appending keeps what the text held
  toolkit::appendSuiteNumber(out, value);
  return out.substr(1);
}

// The double counterpart of appended, with the same leading character to show that earlier text
// survives.
std::string appendedDouble(double value) {
  std::string out = "x";
  toolkit::appendSuiteNumberDouble(out, value);
  return out.substr(1);
}

// Comparing bits tells -0.0 from 0.0, which == treats as equal, and lets two NaNs with the same
// bits match.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// --- the number form ---------------------------------------------------------------------

struct FormatCase {
  // The expected text includes the sign place in front and the blank behind, both part of the
  // form.
  float value;
  const char* text;
};

TEST(FormatSuiteNumber, WritesTheBasicPrintForm) {
  // The cases sit on both sides of the switch to exponent form: 9999999 is plain, but 10000000 has
  // eight places and becomes 1E+07 although it has a single significant digit.
  const FormatCase cases[] = {
      {12.5f, " 12.5 "},          {3.0f, " 3 "},
      {-4.0f, "-4 "},             {2.0f, " 2 "},
      {17.0f, " 17 "},            {0.5f, " .5 "},
      {12345678.0f, " 1.234568E+07 "}, {1e-7f, " 1E-07 "},
      {0.0f, " 0 "},              {-0.0f, " 0 "},
      {-0.25f, "-.25 "},          {1234567.0f, " 1234567 "},
      {9999999.0f, " 9999999 "},  {10000000.0f, " 1E+07 "},
      {1.0f / 3.0f, " .3333333 "}, {2.0f / 3.0f, " .6666667 "},
      {0.1f, " .1 "},             {0.001f, " .001 "},
      {1e-6f, " .000001 "},       {1.0f / 70.0f, " 1.428571E-02 "},
      {123.456f, " 123.456 "},    {-99.0f, "-99 "},
      {1.5e-10f, " 1.5E-10 "},    {3.0e38f, " 3E+38 "},
      {100.0f, " 100 "},          {65535.0f, " 65535 "},
  };
  for (const auto& c : cases) EXPECT_EQ(toolkit::formatSuiteNumber(c.value), c.text) << "value " << c.value;
}

TEST(FormatSuiteNumber, EdgeValuesMatchTheReference) {
  const float inf = std::numeric_limits<float>::infinity();
  const float cases[] = {
      0.0f, -0.0f, 1, -1, 0.5f, 12.5f, -4, 1234567, 12345678, 9999999, 9999999.5f, 0.1f, 0.001f,
      0.0001f, 1e-7f, 1.5e-7f, 0.01428571f, 0.3333333f, 1e10f, -1e-20f, 3.4e38f, inf, -inf,
      std::nanf(""), 1e-45f, 100, 1e6f, 1e7f, 0.25f, 123.456f, 8.6e9f, 8.589935e9f, 0.9999999f,
      0.99999997f, 9.999999e-7f, 9.9999997e-7f, std::numeric_limits<float>::min(),
      std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(), 16777215, 0.000001f,
      // exactly halfway between two 7-digit numbers: the tie goes to the even digit
      12345.125f, 12345.375f, 1234.5625f, 12345675, 12345665, 0.5000000596046448f};
  // Each value goes through both the function that returns a string and the one that appends, then
  // again negated, so the sign place is checked for every magnitude.
  for (float v : cases) {
    EXPECT_EQ(toolkit::formatSuiteNumber(v), referenceSingle(v)) << v;
    EXPECT_EQ(appended(v), referenceSingle(v)) << v;
    EXPECT_EQ(appended(-v), referenceSingle(-v)) << v;
  }
  // These ties are written out so that they do not rest on the reference alone. In 12345.125 the
  // seventh digit, 2, is even and stays; in 12345.375 the 7 is odd and goes up to 8. Both values
  // are exact in single precision, so they are true halves.
  EXPECT_EQ(toolkit::formatSuiteNumber(12345.125f), " 12345.12 ");
  EXPECT_EQ(toolkit::formatSuiteNumber(12345.375f), " 12345.38 ");
  EXPECT_EQ(toolkit::formatSuiteNumber(12345675), " 1.234568E+07 ");
  EXPECT_EQ(toolkit::formatSuiteNumber(16777215), " 1.677722E+07 ");
}

TEST(FormatSuiteNumber, SpreadOfValuesMatchesTheReference) {
  // A fixed seed gives the same sequence of random bits on each run, so a failure can be repeated.
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> exponent(-45, 38);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  std::uniform_int_distribution<int> decimals(0, 5);
  std::uniform_int_distribution<std::uint32_t> anyBits(0, 0xffffffffu);
  int mismatches = 0;
  // Five mismatches end the loop, so that a general fault does not flood the log with thousands of
  // failures.
  for (int i = 0; i < 20000 && mismatches < 5; ++i) {
    // Values as tables hold them (a few decimals), arbitrary ones, and any bit pattern.
    const double scale = std::pow(10.0, decimals(random));
    // Rounding at the chosen scale leaves at most five decimals on a number within about ten
    // thousand either way.
    const float tidy = static_cast<float>(std::round(mantissa(random) * 1000 * scale) / scale);
    const float wild = static_cast<float>(mantissa(random) * std::pow(10.0, exponent(random)));
    const std::uint32_t bits = anyBits(random);
    float raw = 0;
    // memcpy reinterprets the bits without a conversion, so NaNs, infinities and subnormals turn
    // up among the values.
    std::memcpy(&raw, &bits, sizeof raw);
    for (float v : {tidy, wild, raw}) {
      if (appended(v) != referenceSingle(v)) {
        ++mismatches;
        ADD_FAILURE() << v << ": " << appended(v) << " vs " << referenceSingle(v);
      }
    }
  }
}

TEST(FormatSuiteNumber, WholeNumbersAsBothPrecisionsWriteThem) {
  // None of these has more than seven digits, so single precision holds each exactly and both
  // forms must agree.
  const std::int64_t cases[] = {0, 1, -1, 10, 17, 100, 1000000, 9999999, -32768, 65536, -9999999};
  for (std::int64_t v : cases) {
    // to_string supplies the minus itself; only zero and positive numbers need the blank in the
    // sign place.
    const std::string plain = (v < 0 ? "" : " ") + std::to_string(v) + " ";
    EXPECT_EQ(appended(static_cast<float>(v)), plain) << v;
    EXPECT_EQ(appendedDouble(static_cast<double>(v)), plain) << v;
  }
  // These have more than seven digits but no more than sixteen, so only the double form writes
  // them plain. The last is 2^53.
  for (std::int64_t v : {std::int64_t{2147483647}, std::int64_t{1000000000000000}, std::int64_t{-4503599627370497},
                         std::int64_t{9007199254740992}}) {
    const std::string plain = (v < 0 ? "" : " ") + std::to_string(v) + " ";
    EXPECT_EQ(appendedDouble(static_cast<double>(v)), plain) << v;
  }
}

TEST(FormatSuiteNumber, WrittenInPlaceWithinItsRoom) {
  // The longest forms of both precisions, written side by side as a line is gathered.
  const double doubles[] = {-std::numeric_limits<double>::max(), -std::numeric_limits<double>::denorm_min(),
                            -1.2345678901234567e-100, -0.0001234567890123456};
  const float singles[] = {-std::numeric_limits<float>::max(), -1.2345678e-38f, -0.0001234567f, -1234567};
  // Four rounds of one double and one single need eight rooms. kSuiteNumberRoom has to cover the
  // longest text of either precision, and each piece is measured against it below.
  char line[2 * 4 * toolkit::kSuiteNumberRoom];
  char* p = line;
  std::string expected;
  for (int i = 0; i < 4; ++i) {
    char* const start = p;
    // The writer returns the position just past its text, and the next number starts there. The
    // final string is built from the two pointers, so no terminating zero is needed.
    p = toolkit::writeSuiteNumberDouble(p, doubles[i]);
    EXPECT_LE(static_cast<std::size_t>(p - start), toolkit::kSuiteNumberRoom) << doubles[i];
    expected += referenceDouble(doubles[i]);
    char* const middle = p;
    p = toolkit::writeSuiteNumber(p, singles[i]);
    EXPECT_LE(static_cast<std::size_t>(p - middle), toolkit::kSuiteNumberRoom) << singles[i];
    expected += referenceSingle(singles[i]);
  }
  EXPECT_EQ(std::string(line, p), expected);
  // This is 24 characters long: sign, 16 digits with a point, a five-character exponent and the
  // closing blank.
  EXPECT_EQ(toolkit::formatSuiteNumberDouble(-std::numeric_limits<double>::max()), "-1.797693134862316D+308 ");
}

TEST(FormatSuiteNumber, NonFiniteValuesStayReadable) {
  // The infinities print as the largest single, rounded to seven digits. NaN prints as zero with
  // the blank sign.
  EXPECT_EQ(toolkit::formatSuiteNumber(std::numeric_limits<float>::infinity()), " 3.402823E+38 ");
  EXPECT_EQ(toolkit::formatSuiteNumber(-std::numeric_limits<float>::infinity()), "-3.402823E+38 ");
  EXPECT_EQ(toolkit::formatSuiteNumber(std::numeric_limits<float>::quiet_NaN()), " 0 ");
}

TEST(FormatSuiteNumberDouble, RecordNumbersArePlain) {
  // Ten digits are well within the sixteen of a double, so 2147483647 keeps its plain form, while
  // 1e20 lies beyond them and takes the letter D.
  EXPECT_EQ(toolkit::formatSuiteNumberDouble(17), " 17 ");
  EXPECT_EQ(toolkit::formatSuiteNumberDouble(2147483647.0), " 2147483647 ");
  EXPECT_EQ(toolkit::formatSuiteNumberDouble(-1), "-1 ");
  EXPECT_EQ(toolkit::formatSuiteNumberDouble(0.1), " .1 ");
  EXPECT_EQ(toolkit::formatSuiteNumberDouble(1e20), " 1D+20 ");
}

TEST(FormatSuiteNumberDouble, SpreadOfValuesMatchesTheReference) {
  std::mt19937_64 random(1222);
  std::uniform_int_distribution<int> exponent(-320, 308);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  // The range runs past 10^16 in both directions, so whole numbers fall on both sides of the
  // switch from plain to exponent form.
  std::uniform_int_distribution<std::int64_t> whole(-20000000000000000, 20000000000000000);
  std::uniform_int_distribution<std::uint64_t> anyBits;
  // 1e16 is the first power of ten in exponent form, and 9999999999999998 just below it is still
  // plain. 1e15 + 0.5 has seventeen digits ending in a tie, which goes to the even digit and drops
  // the half.
  const double edges[] = {1e16, 9999999999999998.0, 1e15 + 0.5, 0.1, 1.0 / 3, 1e-16, 123456789012345.6,
                          std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                          std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::infinity(),
                          std::nan("")};
  for (double v : edges) {
    EXPECT_EQ(appendedDouble(v), referenceDouble(v)) << v;
    EXPECT_EQ(appendedDouble(-v), referenceDouble(-v)) << v;
  }
  int mismatches = 0;
  for (int i = 0; i < 5000 && mismatches < 5; ++i) {
    const std::uint64_t bits = anyBits(random);
    double raw = 0;
    std::memcpy(&raw, &bits, sizeof raw);
    const double values[] = {mantissa(random) * std::pow(10.0, exponent(random)),
                             static_cast<double>(whole(random)), raw};
    for (double v : values) {
      // The random values use the function that returns a string, where the edge values above use
      // the appending one.
      if (toolkit::formatSuiteNumberDouble(v) != referenceDouble(v)) {
        ++mismatches;
        ADD_FAILURE() << v << ": " << toolkit::formatSuiteNumberDouble(v) << " vs " << referenceDouble(v);
      }
    }
  }
}

// --- reading numbers -----------------------------------------------------------------------

struct ValueCase {
  // Shared by the numericValue table and the plain decimalValue table below.
  const char* text;
  double value;
};

TEST(NumericValue, ReadsTheNumberAtTheStart) {
  // Reading stops at the first character that cannot continue the number, and what came before
  // still counts: "4x5" is 4, "12-3" is 12 and "1.2.3" is 1.2. A text that does not begin like a
  // number is 0.
  const ValueCase cases[] = {
      {"12.5", 12.5},     {"-  5", -5},      {"1 2", 12},       {"  -99.00", -99},
      {"", 0},            {"   ", 0},        {"abc", 0},        {"-", 0},
      {".5", 0.5},        {"+7", 7},         {"1E3", 1000},     {"1.5D2", 150},
      {"2e-1", 0.2},      {"3E", 3},         {"3E+", 3},        {"4x5", 4},
      {"1,2", 1},         {"1 . 5", 1.5},    {"1 E 2", 100},    {"12-3", 12},
      {"--5", 0},         {"0007", 7},       {"1.2.3", 1.2},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(toolkit::numericValue(c.text), c.value) << "text \"" << c.text << "\"";
}

TEST(NumericValue, ValuesBeyondTheDoubleRangeAndLongTexts) {
  const double inf = std::numeric_limits<double>::infinity();
  // Three hundred zeros push the digits far from the point, so the value is right only if the
  // position of the point and the exponent are combined before the range is judged: 1 with 300
  // zeros and D-290 is 1e10, not an overflow.
  const std::string manyZeros(300, '0');
  const struct {
    std::string text;
    double value;
  } cases[] = {
      {"1e400", inf},
      {"-1D999", -inf},
      {"1e-400", 0},
      {"-1e-400", -0.0},
      {"4.9e-324", std::numeric_limits<double>::denorm_min()},
      {"2.4703282292062328e-324", std::numeric_limits<double>::denorm_min()},   // just above half
      {"2.4703282292062327e-324", 0},
      {"1 e - 3 1 0", 1e-310},                                                 // subnormal
      {"1.7976931348623157E308", std::numeric_limits<double>::max()},
      {"1.7976931348623159E308", inf},
      {"0." + manyZeros + "15", 1.5e-301},
      {"1" + manyZeros, 1e300},
      {" 1 " + manyZeros + "D-290", 1e10},
      {"0.1" + manyZeros + "1", 0.1},
      // just below halfway between the second and third subnormal
      {"1.2351641146031163e-323", 2 * std::numeric_limits<double>::denorm_min()},
      {"9007199254740993", 9007199254740992.0},                                // a tie: to even
      {"9007199254740993." + std::string(40, '0') + "1", 9007199254740994.0},  // just past it
  };
  for (const auto& c : cases) {
    const double got = toolkit::numericValue(c.text);
    // The bits are compared because "-1e-400" must keep its sign as -0.0, and because near the
    // subnormals one unit is the whole difference between right and wrong.
    EXPECT_TRUE(sameBits(got, c.value)) << "text \"" << c.text << "\": " << got << " vs " << c.value;
    // The reference is held to the same expected values, so the random comparison below rests on a
    // checked reader.
    EXPECT_TRUE(sameBits(got, referenceNumericValue(c.text))) << "text \"" << c.text << "\"";
  }
}

TEST(NumericValue, RandomTextsReadAsTheReferenceReadsThem) {
  // Texts built from the characters a number is made of, blanks and a few others, so that
  // every rule (blanks, signs, points, E and D exponents, the first other character) meets
  // every other.
  const char alphabet[] = "0123456789012345678901234567890123456789 .+-eEdD x,\t";
  std::mt19937 random(7);
  // sizeof counts the terminating zero of the array, so the last usable index is sizeof - 2.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 2);
  std::uniform_int_distribution<int> length(0, 40);
  int mismatches = 0;
  for (int i = 0; i < 30000 && mismatches < 5; ++i) {
    std::string text;
    // A length of zero gives the empty text, which both readers must take as 0.
    for (int n = length(random); n > 0; --n) text += alphabet[pick(random)];
    const double got = toolkit::numericValue(text);
    const double want = referenceNumericValue(text);
    if (!sameBits(got, want)) {
      ++mismatches;
      ADD_FAILURE() << "text \"" << text << "\": " << got << " vs " << want;
    }
  }
}

TEST(DecimalValue, NumbersOfEveryLengthAndExponentAsStrtodReadsThem) {
  // Up to 20 digits with the point anywhere and exponents around the range where a short
  // number is read directly (whole digits up to 2^53 times a power of ten up to 10^22).
  std::mt19937_64 random(11);
  std::uniform_int_distribution<int> digitCount(1, 20);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> exponent(-40, 40);
  std::uniform_int_distribution<int> coin(0, 3);
  int mismatches = 0;
  for (int i = 0; i < 20000 && mismatches < 5; ++i) {
    std::string text = coin(random) == 0 ? "-" : "";
    const int n = digitCount(random);
    // The point may come before any digit up to after the last. When it equals n the loop below
    // never reaches it, and the number has no point at all.
    const int point = std::uniform_int_distribution<int>(0, n)(random);
    for (int d = 0; d < n; ++d) {
      if (d == point) text += '.';
      text += static_cast<char>('0' + digit(random));
    }
    // About a quarter of the texts have no exponent; the others are split between E and D.
    // to_string writes a minus but no plus.
    if (coin(random) != 0) text += (coin(random) < 2 ? "E" : "D") + std::to_string(exponent(random));
    // strtod stops at a D, so the reference gets a copy with E in its place while decimalValue
    // reads the text as built.
    std::string forStrtod = text;
    for (char& c : forStrtod) c = c == 'D' ? 'E' : c;
    const double got = toolkit::decimalValue(text);
    const double want = std::strtod(forStrtod.c_str(), nullptr);
    if (!sameBits(got, want)) {
      ++mismatches;
      ADD_FAILURE() << "text \"" << text << "\": " << got << " vs " << want;
    }
  }
  // At the edges of the direct reading.
  for (const char* text : {"9007199254740992", "9007199254740993", "9007199254740994", "900719925474099.3",
                           "1e22", "1e23", "1.5e-22", "15e-23", "0.0000000000000000000001", "123456789012345.6",
                           "-0", "-0.0e5", "4.35", "0.3", "2.2250738585072014e-308"}) {
    EXPECT_TRUE(sameBits(toolkit::decimalValue(text), std::strtod(text, nullptr))) << "text \"" << text << "\"";
  }
}

TEST(DecimalValue, ReadsAPlainNumberInPlace) {
  const ValueCase cases[] = {
      {"12.5", 12.5}, {"+7", 7},       {"-.5", -0.5},    {"5.", 5},        {"1.5D2", 150},
      {"1.5d-2", 0.015}, {"+2E+3", 2000}, {"-0", 0},     {"0.1", 0.1},     {"1e400", std::numeric_limits<double>::infinity()},
  };
  for (const auto& c : cases) EXPECT_EQ(toolkit::decimalValue(c.text), c.value) << "text \"" << c.text << "\"";
  // A D exponent in a long text too (the letter is changed in a copy, not in the text read).
  const std::string longText = "1" + std::string(100, '0') + "D-100";
  // One followed by a hundred zeros, scaled down by 10^100, is exactly 1. The D sits at index 101,
  // after those 101 digits.
  EXPECT_EQ(toolkit::decimalValue(longText), 1);
  EXPECT_EQ(longText.back(), '0');
  EXPECT_EQ(longText[101], 'D');
}

TEST(SinglePrecision, RoundsAsTheProcessorDoesAndOverflowsToInfinity) {
  const float inf = std::numeric_limits<float>::infinity();
  const float largest = std::numeric_limits<float>::max();
  // The largest single ends in an odd bit, so a tie here rounds up to 2^128, which is beyond the
  // range and becomes infinity. The next double below still rounds down to the largest single; the
  // cases with nextafter pin that boundary on both signs.
  const double halfway = 0x1.ffffffp127;   // between the largest single and 2^128
  const std::pair<double, float> cases[] = {
      {0, 0},
      {0.1, 0.1f},
      {-2.5, -2.5f},
      {1e-50, 0},
      {static_cast<double>(largest), largest},
      {std::nextafter(halfway, 0.0), largest},
      {halfway, inf},
      {-halfway, -inf},
      {-std::nextafter(halfway, 0.0), -largest},
      {1e39, inf},
      {-1e300, -inf},
      {std::numeric_limits<double>::infinity(), inf},
  };
  for (const auto& [value, single] : cases) EXPECT_EQ(toolkit::singlePrecision(value), single) << value;
  // NaN is unequal to itself, so it cannot stand in the table above.
  EXPECT_TRUE(std::isnan(toolkit::singlePrecision(std::nan(""))));
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  // Exponents down to -50 lie below the smallest subnormal single, so results that round to zero
  // or lose digits are compared too.
  std::uniform_int_distribution<int> exponent(-50, 38);
  for (int i = 0; i < 1000; ++i) {
    const double v = mantissa(random) * std::pow(10.0, exponent(random));
    EXPECT_EQ(toolkit::singlePrecision(v), static_cast<float>(v)) << v;
  }
}

// --- rounding ----------------------------------------------------------------------------

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  // The pairs 2.5 and 3.5 show the rule: one goes down to 2, the other up to 4, and the negatives
  // mirror them. 2.4999 and 2.5001 are not ties and go to the nearer number.
  const std::pair<double, std::int64_t> cases[] = {
      {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2},
      {2.4999, 2}, {2.5001, 3}, {-0.4, 0}, {7, 7}, {1e12 + 0.5, 1000000000000},
  };
  for (const auto& [value, rounded] : cases) EXPECT_EQ(toolkit::roundHalfEven(value), rounded) << "value " << value;
  EXPECT_EQ(toolkit::roundHalfEven(std::nan("")), 0);
  // roundToInt holds values outside the int range at its limits, whereas roundHalfEven returns
  // 1e12 in full as a 64-bit number.
  EXPECT_EQ(toolkit::roundToInt(1e12), std::numeric_limits<int>::max());
  EXPECT_EQ(toolkit::roundToInt(-1e12), std::numeric_limits<int>::min());
  EXPECT_EQ(toolkit::roundToInt(-6.5), -6);
}

}  // namespace
