// The list menu: geometry, scrolling figures, the thumb, clicks, letters, function keys, F1.
#include "toolkit/list_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "device/device.h"
#include "device/program_exit.h"
#include "device/screen.h"
#include "tests/support/live_backend.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace {

using toolkit_test::chars;
using toolkit_test::Session;

// Entries "Item 1" .. "Item n".
void fill(toolkit::ToolkitState& tk, int n) {
  tk.buttonLabels.assign(1, "");
  for (int i = 1; i <= n; ++i) tk.buttonLabels.push_back("Item " + std::to_string(i));
  tk.menuItemCount = n;
}

// 40 entries in 10 rows at rows 6-15 (top border 5), columns 21-30, right border 31.
void fortyInTen(toolkit::ToolkitState& tk) {
  fill(tk, 40);
  tk.window = toolkit::WindowRect{5, 20, 10, 10};
}

struct Outcome {
  int exitCode;
  double chosen;
  int bar;
  double first;
};

Outcome outcomeOf(const toolkit::ToolkitState& tk) {
  return {tk.dialogExit, tk.chosenItem, tk.selectedButton, tk.firstVisibleItem};
}

// A key script and the outcome it should leave.
struct Case {
  const char* script;
  Outcome want;
};

void expectOutcome(const toolkit::ToolkitState& tk, const Outcome& want, const std::string& what) {
  const Outcome got = outcomeOf(tk);
  EXPECT_EQ(got.exitCode, want.exitCode) << what;
  EXPECT_EQ(got.chosen, want.chosen) << what;
  EXPECT_EQ(got.bar, want.bar) << what;
  EXPECT_EQ(got.first, want.first) << what;
}

TEST(ListMenu, ThreeEntriesFitAndWrapAround) {
  const Case cases[] = {
      {"Enter", {2, 1, 1, 1}},
      {"Down Down Enter", {2, 3, 3, 1}},
      {"Down Down Down Enter", {2, 1, 1, 1}},  // past the last row: back to the first
      {"Up Enter", {2, 3, 3, 1}},              // above the first: the last
      {"End Enter", {2, 1, 1, 1}},             // all visible: End goes to the first
      {"Down PgDn PgUp Enter", {2, 2, 2, 1}},
      {"Esc", {1, -5, 1, 1}},
  };
  for (const auto& c : cases) {
    Session run{c.script};
    fill(run.tk, 3);
    run.tk.window = toolkit::WindowRect{};  // everything derived
    run.tk.chosenItem = -5;
    toolkit::runListMenu(run.tk);
    expectOutcome(run.tk, c.want, c.script);
    // V = N = 3 rows at the top; W = 6; left (78 - 6) / 2 = 36.
    EXPECT_EQ(run.tk.window.innerHeight, 3) << c.script;
    EXPECT_EQ(run.tk.window.top, 1) << c.script;
    EXPECT_EQ(run.tk.window.innerWidth, 6) << c.script;
    EXPECT_EQ(run.tk.window.left, 36) << c.script;
    EXPECT_EQ(run.span(2, 36, 43), "\xB3Item 1\x18") << c.script << run.dump();
    EXPECT_EQ(run.span(3, 36, 43), "\xB3Item 2\xB3") << c.script;  // no thumb
    EXPECT_EQ(run.span(4, 36, 43), "\xB3Item 3\x19") << c.script;
  }
}

TEST(ListMenu, TinyListsEndWithoutHanging) {
  const std::tuple<int, int, const char*, double, int> cases[] = {
      // Nothing to show: the keys do nothing, and Enter chooses nothing; Esc leaves.
      {0, 0, "Down Up End PgDn Enter Esc", 0, 1},
      {1, 0, "Down Down Up Enter", 1, 2},
      {2, 1, "Down Enter", 2, 2},             // one row over two entries: scrolls, no room for a thumb
      {2, 1, "Down Down Up Enter", 1, 2},
  };
  for (const auto& [n, rows, script, chosen, exitCode] : cases) {
    Session run{script};
    fill(run.tk, n);
    run.tk.window = toolkit::WindowRect{3, 10, 8, rows};
    toolkit::runListMenu(run.tk);
    EXPECT_EQ(run.tk.chosenItem, chosen) << n << " entries, keys " << script;
    EXPECT_EQ(run.tk.dialogExit, exitCode) << script;
    EXPECT_THROW(run.dev->takeKey(), device::ProgramExit) << "every key was read: " << script;
  }
}

TEST(ListMenu, RowsAreCutToFitAboveRow23) {
  Session run{"Esc"};
  fill(run.tk, 40);
  run.tk.window = toolkit::WindowRect{1, 0, 0, 24};
  toolkit::runListMenu(run.tk);
  EXPECT_EQ(run.tk.window.innerHeight, 22);
  EXPECT_EQ(run.tk.window.top, 1);
  EXPECT_EQ(run.span(23, 1, 80).find("Item 22"), 35u) << run.dump();
  // A window asked for lower down moves to the top when its rows would pass row 23.
  Session lower{"Esc"};
  fill(lower.tk, 40);
  lower.tk.window = toolkit::WindowRect{8, 0, 0, 20};
  toolkit::runListMenu(lower.tk);
  EXPECT_EQ(lower.tk.window.top, 1);
  EXPECT_EQ(lower.tk.window.innerHeight, 20);
}

TEST(ListMenu, ScrollingFigures) {
  const Case cases[] = {
      {"Down Down Down Down Down Down Down Down Down Enter", {2, 10, 10, 1}},
      {"Down Down Down Down Down Down Down Down Down Down Enter", {2, 11, 10, 2}},  // scrolls by one
      {"End Enter", {2, 40, 10, 31}},
      {"End Down Down Enter", {2, 40, 10, 31}},   // stays on the last entry
      {"PgDn Enter", {2, 6, 1, 6}},               // by V / 2 = 5
      {"PgDn PgDn PgDn PgDn PgDn PgDn PgDn Enter", {2, 31, 1, 31}},  // never past 31
      {"PgDn PgDn PgUp Enter", {2, 6, 1, 6}},
      {"PgDn PgUp PgUp Enter", {2, 1, 1, 1}},
      {"End Home Enter", {2, 1, 1, 1}},
      {"PgDn Up Enter", {2, 5, 1, 5}},            // above the first row: scrolls back one
      {"PgDn PgDn Down Down Up Up Up Enter", {2, 10, 1, 10}},
  };
  for (const auto& c : cases) {
    Session run{c.script};
    fortyInTen(run.tk);
    toolkit::runListMenu(run.tk);
    expectOutcome(run.tk, c.want, c.script);
    const int first = static_cast<int>(c.want.first);
    EXPECT_EQ(run.span(6, 21, 30), "Item " + std::to_string(first) + std::string(first < 10 ? 4 : 3, ' '))
        << c.script << run.dump();
  }
}

TEST(ListMenu, ScrollThumbRows) {
  // Row (top + 1) + int(V * F / (N - V)), kept between top + 2 and top + V - 1.
  EXPECT_EQ(toolkit::scrollThumbRow(5, 10, 1, 40), 7);
  EXPECT_EQ(toolkit::scrollThumbRow(5, 10, 6, 40), 8);
  EXPECT_EQ(toolkit::scrollThumbRow(5, 10, 16, 40), 11);
  EXPECT_EQ(toolkit::scrollThumbRow(5, 10, 31, 40), 14);
  EXPECT_EQ(toolkit::scrollThumbRow(1, 22, 19, 40), 22);
}

TEST(ListMenu, TheThumbMovesAndTheBorderIsMended) {
  Session run{"PgDn PgDn PgDn Esc"};
  fortyInTen(run.tk);
  toolkit::runListMenu(run.tk);
  // F = 16: thumb at row 11; earlier thumbs (rows 7, 8, 9) are border again.
  std::string column;
  for (int r = 5; r <= 16; ++r) column += static_cast<char>(run.ch(r, 31));
  EXPECT_EQ(column, "\xBF\x18\xB3\xB3\xB3\xB3\xB0\xB3\xB3\xB3\x19\xD9") << run.dump();
}

TEST(ListMenu, ClicksOnEntriesAndOnTheRightBorder) {
  const Case cases[] = {
      {"click 8 25", {2, 3, 3, 1}},                 // an entry: chosen at once
      {"PgDn click 15 21", {2, 15, 10, 6}},
      {"click 8 20", {2, 3, 3, 1}},                 // the left border column counts as the entry's
      {"click 11 31 Enter", {2, 16, 1, 16}},        // half-way down: p = 0.4, F = 16
      {"PgDn PgDn click 7 31 Enter", {2, 1, 1, 1}}, // the top tenth: the first entry
      {"PgDn click 6 31 Enter", {2, 5, 1, 5}},      // the first entry row acts as Up
      {"click 15 31 click 15 31 Enter", {2, 3, 3, 1}},  // the last entry row acts as Down
      {"click 4 25 click 16 25 click 10 32 Enter", {2, 1, 1, 1}},  // outside: ignored
  };
  for (const auto& c : cases) {
    Session run{c.script};
    fortyInTen(run.tk);
    toolkit::runListMenu(run.tk);
    expectOutcome(run.tk, c.want, c.script);
  }
}

TEST(ListMenu, SidewaysMovesAndTheMenuBar) {
  const std::tuple<const char*, double, int> cases[] = {
      {"Left", -1, 7}, {"Right", 1, 7}, {"Down Down Right", 1, 7}, {"click 1 5", 1, 7}, {"click 1 69", 1, 7},
  };
  for (const auto& [script, barIndex, exitCode] : cases) {
    Session run{script};
    fill(run.tk, 3);
    run.tk.menuBarIndex = 0;
    run.tk.selectedButton = 2;
    toolkit::runListMenu(run.tk);
    EXPECT_EQ(run.tk.menuBarIndex, barIndex) << script;
    EXPECT_EQ(run.tk.dialogExit, exitCode) << script;
    EXPECT_EQ(run.tk.selectedButton, 1) << script;
  }
}

TEST(ListMenu, FunctionKeysThroughTheMask) {
  const std::tuple<const char*, const char*, double, int> cases[] = {
      {"X110000000", "F2", 2, 0},
      {"X110000000", "F3", 3, 0},
      {"X110000000", "F4 Esc", 0, 1},
      {"1111111111", "F6 F7 F8 Esc", 0, 1},  // never enabled
      {"0000000011", "F10", 10, 0},
      {"0000000011", "F9", 9, 0},
      {"0000000000", "F2 F5 Enter", 0, 2},
  };
  for (const auto& [mask, script, key, exitCode] : cases) {
    Session run{script};
    fill(run.tk, 3);
    run.tk.functionKeyMask = mask;
    run.tk.functionKeyPressed = 7;
    toolkit::runListMenu(run.tk);
    EXPECT_EQ(run.tk.functionKeyPressed, key) << mask << " " << script;
    EXPECT_EQ(run.tk.dialogExit, exitCode) << mask << " " << script;
  }
}

TEST(ListMenu, LetterChoiceSkipsEmptyEntries) {
  const std::pair<const char*, double> cases[] = {
      {"\"b\"", 3}, {"\"B\"", 3}, {"\"c\"", 4}, {"\"z\" Enter", 1}, {"\"a\"", 1},
  };
  for (const auto& [script, chosen] : cases) {
    Session run{script};
    run.tk.buttonLabels = {"", "Alpha", "", "Beta", "Charlie"};
    run.tk.menuItemCount = 4;
    run.tk.letterSelect = 1;
    toolkit::runListMenu(run.tk);
    EXPECT_EQ(run.tk.chosenItem, chosen) << script;
    EXPECT_EQ(run.tk.dialogExit, 2) << script;
    EXPECT_EQ(run.tk.selectedButton, static_cast<int>(chosen)) << script;
    EXPECT_EQ(run.tk.letterSelect, 0) << script;
  }
  Session off{"\"b\" Enter"};
  off.tk.buttonLabels = {"", "Alpha", "Beta"};
  off.tk.menuItemCount = 2;
  toolkit::runListMenu(off.tk);
  EXPECT_EQ(off.tk.chosenItem, 1);  // without letter choice the letter is ignored
}

TEST(ListMenu, WindowWidthRules) {
  struct WidthCase {
    std::vector<int> lengths;  // entry lengths
    int width, left;           // asked for
    int wantWidth, wantLeft;
  };
  const WidthCase cases[] = {
      {{70}, 0, 0, 76, 1},           // wider than 68: 76 - left, then centred
      {{70}, 0, 10, 66, 10},         // 76 - left for a window placed by the caller
      {{3, 4, 6}, 2, 0, 8, 35},      // narrower than 5: each longer entry sets its length + 2
      {{3}, 0, 0, 3, 37},            // the longest entry, nothing longer
  };
  for (const auto& c : cases) {
    Session run{"Esc"};
    run.tk.buttonLabels.assign(1, "");
    for (int n : c.lengths) run.tk.buttonLabels.push_back(std::string(static_cast<std::size_t>(n), 'e'));
    run.tk.menuItemCount = static_cast<int>(c.lengths.size());
    run.tk.window = toolkit::WindowRect{3, c.left, c.width, static_cast<int>(c.lengths.size())};
    toolkit::runListMenu(run.tk);
    const std::string what = "width " + std::to_string(c.width) + " left " + std::to_string(c.left);
    EXPECT_EQ(run.tk.window.innerWidth, c.wantWidth) << what;
    EXPECT_EQ(run.tk.window.left, c.wantLeft) << what;
    EXPECT_EQ(run.ch(3, c.wantLeft), 218) << what << run.dump();
    EXPECT_EQ(run.ch(3, c.wantLeft + c.wantWidth + 1), 191) << what;
  }
}

TEST(ListMenu, WidthsTitlesAndMarkedEntries) {
  Session run{"Down Esc"};
  run.tk.buttonLabels = {"", "A much longer entry than the width", std::string(1, char(255)) + "Marked", "x"};
  run.tk.menuItemCount = 3;
  run.tk.colours.hotKey = toolkit::ColourPair{14, 1};
  run.tk.colours.highlight = toolkit::ColourPair{15, 4};
  run.tk.window = toolkit::WindowRect{4, 10, 8, 3};
  run.tk.windowTitle = "A title wider";  // 13 + 2 > 8: the window widens to 15
  toolkit::runListMenu(run.tk);
  EXPECT_EQ(run.tk.window.innerWidth, 15);
  EXPECT_EQ(run.span(4, 10, 26), "\xDA\xC4" "A title wider" "\xC4\xBF") << run.dump();
  EXPECT_EQ(run.span(5, 11, 25), "A much longer e");  // cut to W
  EXPECT_EQ(run.span(6, 11, 25), "Marked         ");  // under the bar: no mark, highlight
  EXPECT_EQ(run.colours(6, 11, 11), "15/4");
  EXPECT_EQ(run.colours(7, 11, 11), "0/7");
  // Once the bar has left it, the marked entry shows in the hot-key pair.
  Session again{"Down Down Esc"};
  again.tk.buttonLabels = run.tk.buttonLabels;
  again.tk.menuItemCount = 3;
  again.tk.colours.hotKey = toolkit::ColourPair{14, 1};
  again.tk.window = toolkit::WindowRect{4, 10, 8, 3};
  toolkit::runListMenu(again.tk);
  EXPECT_EQ(again.span(6, 11, 18), "Marked  ");
  EXPECT_EQ(again.colours(6, 11, 11), "14/1");
}

// F1 (or a click on row 1 from column 70 on, right of the seventh menu of the bar) shows
// help; then the whole screen comes back as it was, the caller's rows around the list and
// the list's title and footer included, with the bar where it was.
TEST(ListMenu, HelpBringsTheWholeScreenBack) {
  for (const char* script : {"Down F1 Enter", "Down click 1 70 Enter", "Down click 1 80 Enter"}) {
    SCOPED_TRACE(script);
    gyro_test::TempFolder folder;  // a stand-in viewer that takes no keys
    folder.installProgram("record_args", "vxhelp");
    gyro_test::ScopedEnv record("QV3_RECORD", (folder.path() / "record.txt").string());
    Session run{script};
    // The caller's own rows: a title bar and a status line in the window colours.
    toolkit::setWindowColour(run.tk);
    toolkit::writeAt(run.tk, 1, 1, "A TITLE BAR" + std::string(69, ' '));
    toolkit::writeAt(run.tk, 25, 1, "STATUS LINE" + std::string(68, ' '));
    toolkit::applyColourPair(run.tk, run.tk.colours.screen);
    fill(run.tk, 3);
    run.tk.window = toolkit::WindowRect{5, 30, 10, 3};
    run.tk.windowTitle = "MENU";
    run.tk.windowFooter = "foot";
    toolkit::runListMenu(run.tk);
    EXPECT_EQ(run.tk.chosenItem, 2);
    EXPECT_EQ(run.tk.dialogExit, 2);
    EXPECT_EQ(folder.read("record.txt"), "vxhelp|qvgyro.hlp /7|\n");
    EXPECT_EQ(run.span(1, 1, 11), "A TITLE BAR") << run.dump();
    EXPECT_EQ(run.colours(1, 1, 1), "0/7");
    EXPECT_EQ(run.span(25, 1, 11), "STATUS LINE");
    EXPECT_EQ(run.colours(25, 79, 79), "0/7");
    EXPECT_EQ(run.span(5, 30, 41), "\xDA\xC4\xC4\xC4MENU\xC4\xC4\xC4\xBF");
    EXPECT_EQ(run.span(9, 30, 41), "\xC0\xC4\xC4\xC4" "foot" "\xC4\xC4\xC4\xD9");
    EXPECT_EQ(run.colours(7, 31, 31), "7/0") << "the bar on entry 2 (highlight pair)";
  }
}

// A click on an entry moves the bar there first, then pauses two ticks so it is seen.
TEST(ListMenu, AClickShowsTheBarOnTheEntryDuringThePause) {
  gyro_test::LiveBackend::Control control;
  control.secondsPerPoll = 0;
  control.keepPauses = true;
  const std::unique_ptr<device::Device> dev = gyro_test::LiveBackend::device(control, "click 8 32");
  const std::vector<device::Screen>& pauses = control.pauses;
  toolkit::ToolkitState tk(*dev, toolkit::Program::Front);
  toolkit::resetTextScreen(tk);
  tk.colours.highlight = toolkit::ColourPair{15, 4};
  fill(tk, 3);
  tk.window = toolkit::WindowRect{5, 30, 10, 3};   // entries on rows 6-8
  toolkit::runListMenu(tk);
  EXPECT_EQ(tk.chosenItem, 3);
  EXPECT_EQ(tk.dialogExit, 2);
  ASSERT_EQ(pauses.size(), 1u);
  EXPECT_NEAR(dev->now(), 2 / 18.2, 1e-3) << "two clock ticks";
  EXPECT_EQ(testsupport::coloursOf(pauses[0], 8, 31, 31), "15/4") << "the bar on the clicked entry";
  EXPECT_EQ(testsupport::coloursOf(pauses[0], 6, 31, 31), "0/7") << "and no longer on the first";
}

TEST(ListMenu, InitialFirstItemIsUsedOnce) {
  Session run{"Enter"};
  fortyInTen(run.tk);
  run.tk.initialFirstItem = 12;
  run.tk.selectedButton = 3;
  toolkit::runListMenu(run.tk);
  expectOutcome(run.tk, {2, 14, 3, 12}, "first 12, bar 3");
  EXPECT_EQ(run.tk.initialFirstItem, 0);
  // Beyond the end of a shorter list it is kept inside the list.
  Session shorter{"Enter"};
  fortyInTen(shorter.tk);
  shorter.tk.initialFirstItem = 39;
  toolkit::runListMenu(shorter.tk);
  expectOutcome(shorter.tk, {2, 31, 1, 31}, "first 39");
}

}  // namespace
