// The suite number form, numericValue and rounding.
#include "toolkit/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct FormatCase {
  float value;
  const char* text;
};

TEST(FormatSuiteNumber, WritesTheBasicPrintForm) {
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

TEST(FormatSuiteNumber, NonFiniteValuesStayReadable) {
  EXPECT_EQ(toolkit::formatSuiteNumber(std::numeric_limits<float>::infinity()), " 3.402823E+38 ");
  EXPECT_EQ(toolkit::formatSuiteNumber(-std::numeric_limits<float>::infinity()), "-3.402823E+38 ");
  EXPECT_EQ(toolkit::formatSuiteNumber(std::numeric_limits<float>::quiet_NaN()), " 0 ");
}

TEST(FormatSuiteNumberDouble, RecordNumbersArePlain) {
  EXPECT_EQ(toolkit::formatSuiteNumberDouble(17), " 17 ");
  EXPECT_EQ(toolkit::formatSuiteNumberDouble(2147483647.0), " 2147483647 ");
  EXPECT_EQ(toolkit::formatSuiteNumberDouble(-1), "-1 ");
  EXPECT_EQ(toolkit::formatSuiteNumberDouble(0.1), " .1 ");
  EXPECT_EQ(toolkit::formatSuiteNumberDouble(1e20), " 1D+20 ");
}

struct ValueCase {
  const char* text;
  double value;
};

TEST(NumericValue, ReadsTheNumberAtTheStart) {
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

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  const std::pair<double, std::int64_t> cases[] = {
      {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2},
      {2.4999, 2}, {2.5001, 3}, {-0.4, 0}, {7, 7}, {1e12 + 0.5, 1000000000000},
  };
  for (const auto& [value, rounded] : cases) EXPECT_EQ(toolkit::roundHalfEven(value), rounded) << "value " << value;
  EXPECT_EQ(toolkit::roundHalfEven(std::nan("")), 0);
  EXPECT_EQ(toolkit::roundToInt(1e12), std::numeric_limits<int>::max());
  EXPECT_EQ(toolkit::roundToInt(-1e12), std::numeric_limits<int>::min());
  EXPECT_EQ(toolkit::roundToInt(-6.5), -6);
}

}  // namespace
