// The error report in both wordings and the program-wide error trap.
#include "toolkit/error_report.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "device/program_exit.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace {

using toolkit_test::Session;

// The report's second line as the box shows it on row 13.
std::string reportLine(const Session& run) {
  std::string row = run.row(13);
  // Strips blanks and the box's vertical frame character from both ends, leaving those between
  // words alone. A row with nothing else on it gives an empty string.
  const std::size_t first = row.find_first_not_of(" \xB3");
  const std::size_t last = row.find_last_not_of(" \xB3");
  return first == std::string::npos ? "" : row.substr(first, last - first + 1);
}

// Returns -1 when f comes back normally, which matches no status expected here. Exceptions other
// than ProgramExit pass through and fail the test.
int exitStatusOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const device::ProgramExit& exit) {
    return exit.status;
  }
  return -1;
}

TEST(ErrorReport, BothWordings) {
  // A number of zero or more has a blank where the minus sign would stand, hence "53, 120" but
  // "5,-2".
  const std::tuple<toolkit::Program, int, int, const char*> cases[] = {
      {toolkit::Program::Plot, 53, 120, "Error reference: 53, 120"},
      {toolkit::Program::Front, 53, 120, "ERROR DETECTED  REFERENCE: 53, 120"},
      {toolkit::Program::Front, 5, -2, "ERROR DETECTED  REFERENCE: 5,-2"},
  };
  for (const auto& [program, code, location, text] : cases) {
    Session run{"Enter", program};
    // Starts in a graphics mode to show that the report switches back to text mode 0 before it
    // draws its box.
    run.dev->console().setGraphicsMode(12);
    EXPECT_EQ(exitStatusOf([&] { toolkit::reportError(run.tk, code, location); }), toolkit::kErrorExitStatus);
    EXPECT_EQ(run.dev->console().screenMode(), 0);
    EXPECT_EQ(reportLine(run), text) << run.dump();
    EXPECT_NE(run.row(14).find("< OK >"), std::string::npos);
  }
}

TEST(ErrorTrap, ReportsEveryFailureAndLetsProgramExitPass) {
  struct Case {
    std::function<int()> body;
    const char* line;
  };
  // A ProgramError keeps its own code and location; the others get a fixed code and location 0.
  // out_of_range and bad_alloc also derive from std::exception, so a trap must catch them before
  // any general handler to tell them apart.
  const Case cases[] = {
      {[]() -> int { throw toolkit::ProgramError{62, 140, "swap file ends early"}; }, "Error reference: 62, 140"},
      {[]() -> int { throw std::out_of_range("index"); }, "Error reference: 9, 0"},
      {[]() -> int { throw std::bad_alloc(); }, "Error reference: 7, 0"},
      {[]() -> int { throw std::runtime_error("odd"); }, "Error reference: 5, 0"},
      {[]() -> int { throw 42; }, "Error reference: 51, 0"},
  };
  for (const auto& c : cases) {
    Session run{"Enter", toolkit::Program::Plot};
    EXPECT_EQ(exitStatusOf([&] { toolkit::runWithErrorTrap(run.tk, c.body); }), toolkit::kErrorExitStatus) << c.line;
    EXPECT_EQ(reportLine(run), c.line) << run.dump();
  }

  // The script is empty because no report box, and so no key, is expected.
  Session run{"", toolkit::Program::Front};
  EXPECT_EQ(toolkit::runWithErrorTrap(run.tk, [] { return 4; }), 4);
  EXPECT_EQ(exitStatusOf([&] { toolkit::runWithErrorTrap(run.tk, []() -> int { throw device::ProgramExit{6}; }); }), 6);
  EXPECT_EQ(run.row(13), std::string(80, ' '));  // nothing reported
}

}  // namespace
