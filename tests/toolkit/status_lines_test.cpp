// The hint line and the file line of the list menus.
#include "toolkit/status_lines.h"

#include <gtest/gtest.h>

#include "tests/toolkit/toolkit_fixture.h"

namespace {

using toolkit_test::repeatColours;
using toolkit_test::Session;

// The hint takes 28 columns and 44 blanks follow it, so F1-Help begins at column 73; with its
// closing blank the text is exactly 80 columns, and a whole row can be compared with it.
const std::string kHintLine =
    std::string(10, ' ') + "\x11\xC4" "to select menu" "\xC4\x10" + std::string(44, ' ') + "F1-Help ";

struct StatusLines : ::testing::Test {
  Session run{""};
  void SetUp() override {
    // The colours are changed after Session has reset the text screen and before a test draws, so
    // the lines must take them from the state at drawing time.
    run.tk.colours.window = toolkit::ColourPair{1, 3};
    run.tk.colours.hotKey = toolkit::ColourPair{14, 4};
  }
};

TEST_F(StatusLines, WithoutADatabase) {
  toolkit::drawStatusLines(run.tk);
  EXPECT_EQ(run.row(1), kHintLine) << run.dump();
  EXPECT_EQ(run.colours(1, 71, 80), "1/3 1/3 14/4 14/4 " + repeatColours("1/3", 6));
  EXPECT_EQ(run.row(25), "NO FILE OPEN" + std::string(68, ' '));
  EXPECT_EQ(run.colours(25, 1, 80), repeatColours("1/3", 80));
}

TEST_F(StatusLines, WithADatabaseAndItsRecordCount) {
  run.tk.databasePath = "C:\\DATA\\TREES.DBF";
  run.tk.recordCount = 1234;
  toolkit::drawStatusLines(run.tk);
  EXPECT_EQ(run.row(1), kHintLine);
  const std::string file = "Open file:C:\\DATA\\TREES.DBF";
  // RECS starts at column 50: 49 columns for the file text, 11 for the count and its blank, 20
  // blanks to the end of the row.
  EXPECT_EQ(run.row(25), file + std::string(49 - file.size(), ' ') + "RECS: 1234 " + std::string(20, ' '))
      << run.dump();
}

TEST_F(StatusLines, ALongPathRunsUnderTheRecordCount) {
  run.tk.databasePath = "C:\\SURVEYS\\PROJECTS\\2024\\FIELD-STUDY\\NORTH\\TREES_ALL.DBF";
  run.tk.recordCount = 100000;  // more than 16 bits hold
  toolkit::drawStatusLines(run.tk);
  const std::string file = "Open file:" + run.tk.databasePath;
  // The file text has 66 characters: the 13 of the count cover columns 50 to 62, and its last
  // four, ".DBF", show again from column 63.
  EXPECT_EQ(run.row(25), file.substr(0, 49) + "RECS: 100000 " + file.substr(62) + std::string(80 - file.size(), ' '))
      << run.dump();
  // A path longer than the row is cut at column 80 and nothing scrolls.
  run.tk.databasePath = std::string(90, 'P');
  toolkit::drawStatusLines(run.tk);
  EXPECT_EQ(run.row(1), kHintLine) << run.dump();
  EXPECT_EQ(run.row(25).substr(62), std::string(18, 'P'));
}

}  // namespace
