// The choice bar: default answer, hot letters, click tolerance of two rows, Space.
#include "toolkit/choice_bar.h"

#include <gtest/gtest.h>

#include "tests/toolkit/toolkit_fixture.h"

namespace {

using toolkit_test::Session;

// "Pick:" on row 5, then the buttons: Alpha at columns 6-14, Beta 15-22, Gamma 23-31, ":" at 32.
void startBar(Session& run) {
  run.dev->console().placeCursor(5, 1);
  run.dev->console().writeText("Pick:");
  run.tk.buttonLabels = {"", "< Alpha >", "< Beta >", "< Gamma >"};
  run.tk.buttonCount = 3;
  run.tk.selectedButton = 2;  // the default
}

TEST(ChoiceBar, KeysAndClicks) {
  const std::pair<const char*, int> cases[] = {
      {"Enter", 2}, {"Esc", 2}, {"\"x\"", 2}, {"Down", 2},  // no hot letter: the default
      {"\"a\"", 1}, {"\"G\"", 3}, {"\"b\"", 2},
      {"click 5 6", 1}, {"click 5 14", 1}, {"click 5 15", 2}, {"click 5 31", 3},
      {"click 5 32", 3},                                    // the ":" after the last button
      {"click 3 20", 2}, {"click 7 23", 3},                 // two rows off still counts
      {"click 8 6 click 2 6 \"g\"", 3},                     // three rows off: ignored
      {"click 5 5 click 5 33 click 5 1 Enter", 2},          // left of the bar, past its end
  };
  for (const auto& [script, chosen] : cases) {
    Session run{script};
    startBar(run);
    EXPECT_EQ(toolkit::runChoiceBar(run.tk), chosen) << script;
    EXPECT_EQ(run.tk.selectedButton, chosen) << script;
    EXPECT_EQ(run.span(5, 1, 33), "Pick:< Alpha >< Beta >< Gamma >: ") << script << run.dump();
    EXPECT_FALSE(run.dev->mouse().visible()) << script;
  }
}

TEST(ChoiceBar, RecordsWhereTheButtonsStand) {
  Session run{"Enter"};
  startBar(run);
  toolkit::runChoiceBar(run.tk);
  EXPECT_EQ(run.tk.buttonStartColumns, (std::vector<int>{0, 6, 15, 23}));
  EXPECT_EQ(run.tk.barEndColumn, 32);
}

TEST(ChoiceBar, SpaceHidesThePromptAndTheButtonsStillAnswer) {
  {
    Session run{"Space click 5 16"};
    startBar(run);
    EXPECT_EQ(toolkit::runChoiceBar(run.tk), 2);
    EXPECT_EQ(run.tk.textOverlay, 0);
    EXPECT_EQ(run.row(5), std::string(80, ' ')) << run.dump();
  }
  {
    Session run{"Space \"g\""};
    startBar(run);
    EXPECT_EQ(toolkit::runChoiceBar(run.tk), 3);
  }
  {
    Session run{"Space Space \"a\""};
    startBar(run);
    EXPECT_EQ(toolkit::runChoiceBar(run.tk), 1);
    EXPECT_EQ(run.tk.textOverlay, 1);
    EXPECT_EQ(run.span(5, 1, 33), "Pick:< Alpha >< Beta >< Gamma >: ") << run.dump();
  }
}

}  // namespace
