// The options menu: toggles, the single choice of the point style, "rays within box" and its
// preset view, the title line and the title entry.
#include "plot/options_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/device.h"
#include "tests/support/scoped_env.h"
#include "tests/support/screen_reader.h"
#include "tests/support/temp_folder.h"

namespace {

// Keys that choose menu entry k: the bar to the first entry, down to entry k, Enter.
std::string choose(int entry) {
  std::string keys = "Home";
  for (int i = 1; i < entry; ++i) keys += " Down";
  return keys + " Enter ";
}

std::string chooseAll(const std::vector<int>& entries) {
  std::string keys;
  for (int entry : entries) keys += choose(entry);
  return keys;
}

class OptionsMenuTest : public ::testing::Test {
 protected:
  // Runs the menu on `script`, which must leave it.
  void run(const std::string& script) {
    ctx.reset();
    dev = device::Device::headless(script);
    ctx = std::make_unique<plot::PlotContext>(*dev);
    ctx->st.plotTitle = title;
    ctx->st.view.yaw = 1, ctx->st.view.roll = 2, ctx->st.view.pitch = 3;
    plot::runOptionsMenu(*ctx);
  }
  std::vector<int> options() const {
    const plot::PlotState& st = ctx->st;
    return {st.showRaysFromOrigin, st.showAxes, st.showBox, st.pointsAsDots,
            st.pointsAsCircles, st.pointsAsPatterns, st.showRaysWithinBox};
  }
  std::string row(int r) const { return testsupport::rowText(dev->screen(), r); }

  std::string title = "SEPALLEN by SEPALWID by PETALLEN";
  std::unique_ptr<device::Device> dev;
  std::unique_ptr<plot::PlotContext> ctx;
};

TEST_F(OptionsMenuTest, ChoicesSetTheDisplayOptions) {
  struct Case {
    std::vector<int> entries;
    std::vector<int> expected;   // A B C D E F G
  } cases[] = {
      {{}, {0, 1, 0, 0, 1, 0, 0}},
      {{1}, {1, 1, 0, 0, 1, 0, 0}},
      {{1, 1}, {0, 1, 0, 0, 1, 0, 0}},
      {{2, 3}, {0, 0, 1, 0, 1, 0, 0}},
      {{4}, {0, 1, 0, 1, 0, 0, 0}},
      {{4, 5, 6}, {0, 1, 0, 0, 0, 1, 0}},
      {{6, 6}, {0, 1, 0, 0, 0, 1, 0}},      // repeating a style never switches it off
      {{6, 4}, {0, 1, 0, 1, 0, 0, 0}},
      {{7}, {0, 0, 1, 0, 1, 0, 1}},
      {{7, 7}, {0, 0, 1, 0, 1, 0, 0}},      // off again; box on and axes off stay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.entries));
    run(chooseAll(c.entries) + "Esc");
    EXPECT_EQ(options(), c.expected);
  }
}

// A click on an entry chooses it; a sideways move (Left, Right, a click on row 1) chooses
// nothing and the menu stays; Esc leaves without acting.
TEST_F(OptionsMenuTest, ClicksChooseAndSidewaysMovesChangeNothing) {
  struct Case {
    const char* script;
    std::vector<int> expected;   // A B C D E F G
  } cases[] = {
      {"click 10 30 Esc", {0, 1, 0, 1, 0, 0, 0}},            // row 10: D
      {"click 8 22 click 9 57 Esc", {0, 0, 1, 0, 1, 0, 0}},  // B and C, at the entries' edges
      {"click 10 70 Esc", {0, 1, 0, 0, 1, 0, 0}},            // outside the window: nothing
      {"Right Esc", {0, 1, 0, 0, 1, 0, 0}},
      {"Left Esc", {0, 1, 0, 0, 1, 0, 0}},
      {"click 1 5 Esc", {0, 1, 0, 0, 1, 0, 0}},
      {"Right Home Enter Esc", {1, 1, 0, 0, 1, 0, 0}},       // still open: A chosen after it
      {"Down Down Esc", {0, 1, 0, 0, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    run(c.script);
    EXPECT_EQ(options(), c.expected);
  }
}

// After F1 and the help viewer the options menu comes back whole, its title line on row 1
// included.
TEST_F(OptionsMenuTest, HelpBringsTheWholeMenuBack) {
  gyro_test::TempFolder folder;
  folder.installProgram("record_args", "vxhelp");   // a stand-in viewer that takes no keys
  gyro_test::ScopedEnv record("QV3_RECORD", (folder.path() / "record.txt").string());
  run("text before.txt F1 text after.txt Esc");
  EXPECT_EQ(folder.read("record.txt"), "vxhelp|qvhelp.330 /7|\n");
  const std::string before = folder.read("before.txt");
  EXPECT_NE(before.find("Current title:SEPALLEN by SEPALWID by PETALLEN"), std::string::npos) << before;
  EXPECT_NE(before.find("3D Gyro Options"), std::string::npos) << before;
  EXPECT_EQ(folder.read("after.txt"), before);
}

TEST_F(OptionsMenuTest, RaysWithinBoxTurnsTheViewOnlyWhenSwitchedOn) {
  run(choose(7) + "Esc");
  EXPECT_EQ(ctx->st.view.yaw, -5.0614548f);
  EXPECT_EQ(ctx->st.view.roll, 7.2431178f);
  EXPECT_EQ(ctx->st.view.pitch, -1.7453290f);
  run(choose(7) + choose(2) + choose(7) + "Esc");   // axes back on, then G off
  EXPECT_EQ(ctx->st.view.yaw, -5.0614548f);
  EXPECT_EQ(options(), (std::vector<int>{0, 1, 1, 0, 1, 0, 0}));
}

TEST_F(OptionsMenuTest, EntriesShowCheckMarksAndTheExitEntryLeaves) {
  run(choose(1) + choose(6) + "Enter");   // the bar starts on "X) Exit this option"
  const std::string mark = "\xFB";
  const std::vector<std::string> entries{
      "A)" + mark + "Display rays from origin", "B)" + mark + "Display X Y Z axes",
      "C) Display box",                         "D) Display points as dots",
      "E) Display points as circles",           "F)" + mark + "Display points as patterns",
      "G) Display rays within box",             "H) Save plot as a .GRF file",
      "I) Define a Print/PCX Title for plot",   "X) Exit this option"};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(entries[i]);
    EXPECT_NE(row(7 + static_cast<int>(i)).find(entries[i]), std::string::npos)
        << testsupport::screenDump(dev->screen());
  }
  EXPECT_NE(row(6).find("3D Gyro Options"), std::string::npos);
  EXPECT_NE(row(17).find("Choose Option or Press Esc"), std::string::npos);
}

TEST_F(OptionsMenuTest, TheTitleLineIsCentredOnRowOne) {
  struct Case {
    std::string title;
    int column;
  } cases[] = {
      {"SEPALLEN by SEPALWID by PETALLEN", 17},   // 46 characters: (80 - 46) / 2
      {"", 33},                                   // "Current title:" alone: 33
      {"x", 32},                                  // 32.5 rounds to even
      {std::string(50, 'T'), 8},
      {std::string(64, 'L'), 1},                  // 78 characters still fit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    title = c.title;
    run("Esc");
    const std::string line = "Current title:" + c.title;
    EXPECT_EQ(row(1), std::string(static_cast<std::size_t>(c.column - 1), ' ') + line +
                          std::string(80 - (c.column - 1) - line.size(), ' '));
  }
}

TEST_F(OptionsMenuTest, ATitleTooLongForTheScreenIsCutFromColumnOne) {
  title = std::string(70, 'a') + std::string(30, 'b');
  run("Esc");
  EXPECT_EQ(row(1), ("Current title:" + title).substr(0, 80));
  EXPECT_EQ(row(2).find('b'), std::string::npos);   // nothing ran over onto row 2
}

TEST_F(OptionsMenuTest, TitleEntryKeepsTheTrimmedPresetOrEmptiesOnEsc) {
  title = "  My plot  ";
  run(choose(9) + "Enter Esc");
  EXPECT_EQ(ctx->st.plotTitle, "My plot");
  run(choose(9) + "Esc Esc");
  EXPECT_EQ(ctx->st.plotTitle, "");
  title = "Old";
  run(choose(9) + "Backspace Backspace Backspace \"  New title \" Enter Esc");
  EXPECT_EQ(ctx->st.plotTitle, "New title");

  // A saved title longer than the 50-column field shows cut; Enter on it keeps it whole,
  // an edit takes what the field shows.
  const std::string longTitle = std::string(48, 'a') + " by b by c and more";
  title = longTitle;
  run(choose(9) + "Enter Esc");
  EXPECT_EQ(ctx->st.plotTitle, longTitle);
  run(choose(9) + "End Backspace Enter Esc");
  EXPECT_EQ(ctx->st.plotTitle, std::string(48, 'a'));   // the "b" taken off, then trimmed
}

}  // namespace
