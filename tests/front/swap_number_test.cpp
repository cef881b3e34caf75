// The appended number form of the swap file writes exactly what the suite's number form
// gives, for chosen edge values and a wide spread of others.
#include "front/swap_number.h"

#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "toolkit/numbers.h"

namespace {

// Each check appends a number to an empty string and compares the text with what the toolkit's
// formatter returns for the same value, so that formatter is the reference. Floats pass through
// this helper, while whole numbers call their own append function directly.
std::string appended(float value) {
  std::string out;
  front::appendSuiteNumber(out, value);
  return out;
}

TEST(SwapNumberTest, EdgeValuesMatchTheSuiteForm) {
  const float inf = std::numeric_limits<float>::infinity();
  const float cases[] = {0.0f, -0.0f, 1, -1, 0.5f, 12.5f, -4, 1234567, 12345678, 9999999, 9999999.5f,
                         0.1f, 0.001f, 0.0001f, 1e-7f, 1.5e-7f, 0.01428571f, 0.3333333f, 1e10f, -1e-20f,
                         3.4e38f, inf, -inf, std::nanf(""), 1e-45f, 100, 1e6f, 1e7f, 0.25f, 123.456f};
  // Comparing text rather than floats lets NaN be checked, since NaN never equals itself.
  for (float v : cases) EXPECT_EQ(appended(v), toolkit::formatSuiteNumber(v)) << v;
  // Literal results also catch a change made to both formatters alike.
  EXPECT_EQ(appended(12.5f), " 12.5 ");
  EXPECT_EQ(appended(12345678), " 1.234568E+07 ");
}

TEST(SwapNumberTest, SpreadOfValuesMatchesTheSuiteForm) {
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> exponent(-30, 30);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  std::uniform_int_distribution<int> decimals(0, 5);
  int mismatches = 0;
  // The limit is tested once per round of two values, so a sixth failure can still be reported.
  for (int i = 0; i < 20000 && mismatches < 5; ++i) {
    // Values as tables hold them (a few decimals) and arbitrary ones.
    const double scale = std::pow(10.0, decimals(random));
    // With scale 100, a mantissa of 1.234567 gives 123456.7, rounds to 123457 and becomes 1234.57.
    const float tidy = static_cast<float>(std::round(mantissa(random) * 1000 * scale) / scale);
    // The magnitude stays within about 1E+31, so the cast to float cannot overflow.
    const float wild = static_cast<float>(mantissa(random) * std::pow(10.0, exponent(random)));
    for (float v : {tidy, wild}) {
      if (appended(v) != toolkit::formatSuiteNumber(v)) {
        ++mismatches;
        ADD_FAILURE() << v << ": " << appended(v) << " vs " << toolkit::formatSuiteNumber(v);
      }
    }
  }
}

TEST(SwapNumberTest, WholeNumbersMatchBothForms) {
  // All lie below 2^24 in magnitude, so the cast to float is exact.
  const std::int64_t cases[] = {0, 1, -1, 10, 17, 9999999, -32768, 65536};
  for (std::int64_t v : cases) {
    std::string out;
    front::appendSuiteWholeNumber(out, v);
    EXPECT_EQ(out, toolkit::formatSuiteNumber(static_cast<float>(v))) << v;
    EXPECT_EQ(out, toolkit::formatSuiteNumberDouble(static_cast<double>(v))) << v;
  }
  // A float would round 2147483647 to 2147483648; a double holds both values exactly, so only that
  // form is compared.
  for (std::int64_t v : {std::int64_t{2147483647}, std::int64_t{1000000000000000}}) {
    std::string out;
    front::appendSuiteWholeNumber(out, v);
    EXPECT_EQ(out, toolkit::formatSuiteNumberDouble(static_cast<double>(v))) << v;
  }
}

}  // namespace
