// The number reader and writer of the suite's files: numericValue on any text; decimalValue
// on a well-formed number, against the C library's correctly rounded reading; the number form
// of any single and double value, which must fit its room and read back to the value within
// its digits; rounding of any double.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include "tests/fuzz/fuzz_support.h"
#include "toolkit/numbers.h"

namespace {

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "numbers: %s\n", what.c_str());
  std::abort();
}

// A well-formed number as the item reader takes one: sign, digits, point, digits, exponent.
std::string wellFormedNumber(FuzzedDataProvider& in) {
  std::string text;
  if (in.ConsumeBool()) text += in.ConsumeBool() ? '-' : '+';
  auto digits = [&](std::size_t most) {
    const std::size_t count = in.ConsumeIntegralInRange<std::size_t>(0, most);
    for (std::size_t i = 0; i < count; ++i) text += static_cast<char>('0' + in.ConsumeIntegralInRange(0, 9));
    return count;
  };
  std::size_t count = digits(30);
  if (in.ConsumeBool()) {
    text += '.';
    count += digits(30);
  }
  if (count == 0) text += '7';
  if (in.ConsumeBool()) {
    text += "EeDd"[in.ConsumeIntegralInRange(0, 3)];
    if (in.ConsumeBool()) text += in.ConsumeBool() ? '-' : '+';
    text += static_cast<char>('0' + in.ConsumeIntegralInRange(0, 9));
    digits(3);
  }
  return text;
}

// What the C library reads from the same number (which knows no D exponent).
double libraryValue(std::string text) {
  for (char& c : text) {
    if (c == 'D' || c == 'd') c = 'e';
  }
  return std::strtod(text.c_str(), nullptr);
}

// A number text of the suite's form read back (its blanks around it removed).
double readBack(const std::string& text) { return toolkit::numericValue(text); }

void checkForm(const std::string& text, double value, double digitsError, const char* what) {
  if (text.size() >= toolkit::kSuiteNumberRoom) fail(std::string(what) + " longer than its room: " + text);
  if (!std::isfinite(value)) return;
  const double back = readBack(text);
  if (!(std::fabs(back - value) <= std::fabs(value) * digitsError + 1e-300)) {
    char line[160];
    std::snprintf(line, sizeof line, "%s of %.17g reads back as %.17g (\"%s\")", what, value, back, text.c_str());
    fail(line);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: {
      const std::string text = in.ConsumeRemainingBytesAsString();
      static_cast<void>(toolkit::numericValue(text));
      static_cast<void>(toolkit::decimalValue(text));
      break;
    }
    case 1: {
      const std::string text = wellFormedNumber(in);
      const double ours = toolkit::decimalValue(text);
      const double theirs = libraryValue(text);
      if (!(ours == theirs) && !(std::isnan(ours) && std::isnan(theirs))) {
        char line[200];
        std::snprintf(line, sizeof line, "decimalValue(\"%s\") = %.17g, the library reads %.17g", text.c_str(), ours,
                      theirs);
        fail(line);
      }
      break;
    }
    case 2: {
      const float single = in.ConsumeFloatingPoint<float>();
      const double dbl = in.ConsumeFloatingPoint<double>();
      // The writer's own room, exactly: a digit past it is a heap overflow.
      const auto room = std::make_unique<char[]>(toolkit::kSuiteNumberRoom);
      const char* end = toolkit::writeSuiteNumber(room.get(), single);
      checkForm(std::string(room.get(), static_cast<std::size_t>(end - room.get())), single, 5.1e-7, "the single form");
      end = toolkit::writeSuiteNumberDouble(room.get(), dbl);
      // Doubles are written for record numbers; at the ends of the range 16 digits may round
      // past the largest double or into the subnormals, which is no concern of theirs.
      const bool ordinary = dbl == 0 || (std::fabs(dbl) > 1e-290 && std::fabs(dbl) < 1e290);
      checkForm(std::string(room.get(), static_cast<std::size_t>(end - room.get())), ordinary ? dbl : NAN, 7e-16, "the double form");
      checkForm(toolkit::formatSuiteNumber(single), single, 5.1e-7, "formatSuiteNumber");
      break;
    }
    default: {
      const double value = in.ConsumeFloatingPoint<double>();
      static_cast<void>(toolkit::roundHalfEven(value));
      static_cast<void>(toolkit::roundToInt(value));
      static_cast<void>(toolkit::singlePrecision(value));
      break;
    }
  }
  return 0;
}
