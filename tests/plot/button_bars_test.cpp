// The plot screen's bar, key legend and readouts; the click columns and rows; one command
// step for keys, clicks, Space, the colour bar and auto-rotation.
#include "plot/button_bars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "device/mouse.h"
#include "plot/colours.h"
#include "plot/plot_drawing.h"
#include "tests/plot/plot_fixture.h"
#include "tests/support/screen_reader.h"
#include "toolkit/numbers.h"

namespace plot {
namespace {

using plot_test::PlotScreen;
using testsupport::rowSpan;
using testsupport::rowText;

// Cuts the blanks at the right end but keeps those at the left, so substr(64) on the result still
// begins at column 65. If the row ends before that column, substr throws std::out_of_range, so a
// readout that was not drawn fails the test by an exception and not by a text difference.
std::string trimmedRow(const device::Screen& screen, int row) {
  std::string text = rowText(screen, row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The names are set before the drawing call because the readouts show them. Three groups are few
// enough for the database name to be shown; from six on it is left out. The bar is built first,
// then drawn.
PlotScreen barScreen(int mode, std::string_view script = "") {
  PlotScreen s(mode, script);
  s.st().xName = "SEPAL";
  s.st().yName = "WIDTH";
  s.st().zName = "PETAL";
  s.st().groupName = "SPECIES";
  s.st().databaseName = "IRIS.DBF";
  s.setGroups(3);
  buildMainBar(*s.p);
  drawBarAndReadouts(*s.p);
  return s;
}

TEST(PlotBar, MainBarLegendAndReadoutsInVga) {
  PlotScreen s = barScreen(12);
  const device::Screen& screen = s.screen();
  EXPECT_EQ(trimmedRow(screen, 1), "< Exit >< print >< cap/PCX >< get colors >< help >< options >");
  // Entry 0 is a filler, so that buttons count from 1. Each start is the one before plus the
  // label's length: "< Exit >" has 8 characters, so the second button starts at 1 + 8 = 9, and "<
  // print >" has 9, so the third starts at 18.
  EXPECT_EQ(s.p->tk.buttonStartColumns, (std::vector<int>{0, 1, 9, 18, 29, 43, 51}));
  // One past the last character: "< options >" starts at column 51 and has 11 characters, so it
  // fills columns 51 to 61.
  EXPECT_EQ(s.p->tk.barEndColumn, 62);
  EXPECT_EQ(s.st().pcxAvailable, 1);
  // Item k stands on text row 2k + 2, so item 1 is on row 4 and item 11 on row 24, with a free row
  // between neighbours. Every text starts at column 65.
  for (std::size_t k = 1; k <= kKeyLegend.size(); ++k) {
    const std::string_view text = kKeyLegend[k - 1].text;
    EXPECT_EQ(rowSpan(screen, 2 * static_cast<int>(k) + 2, 65, 64 + static_cast<int>(text.size())), text)
        << "legend item " << k;
  }
  EXPECT_EQ(trimmedRow(screen, 21).substr(64), "(Move=  5.00\xF8)");
  EXPECT_EQ(trimmedRow(screen, 26).substr(64), "X=SEPAL");
  EXPECT_EQ(trimmedRow(screen, 27).substr(64), "Y=WIDTH");
  EXPECT_EQ(trimmedRow(screen, 28).substr(64), "Z=PETAL");
  // Starts at column 64, one to the left of the X, Y and Z lines, because "BY" is a letter longer;
  // the equals signs then line up in column 66.
  EXPECT_EQ(trimmedRow(screen, 29).substr(63), "BY=SPECIES");
  EXPECT_EQ(trimmedRow(screen, 30).substr(65), "IRIS.DBF") << "at column 74 - length";
  EXPECT_EQ(testsupport::foregroundAt(screen, 1, 3), 15);

  // The second draw goes over the first, which did show the name, so the empty row also proves
  // that the old name is erased.
  s.setGroups(6);
  drawBarAndReadouts(*s.p);
  EXPECT_EQ(trimmedRow(screen, 30), "") << "six groups or more leave the database name out";
}

TEST(PlotBar, CgaBarAndHiddenOverlay) {
  PlotScreen s = barScreen(2);
  EXPECT_EQ(trimmedRow(s.screen(), 1), "< Exit >< print >< help >< options >");
  EXPECT_EQ(s.st().pcxAvailable, 0);
  EXPECT_EQ(s.st().barRowLimit, 2);
  EXPECT_EQ(trimmedRow(s.screen(), 24).substr(64), "[Home]");

  // Drawing with the overlay off must clear the text and also shrink the click columns to the
  // filler entry. Otherwise later clicks would still find the buttons of a bar that is no longer
  // on the screen.
  s.p->tk.textOverlay = 0;
  drawBarAndReadouts(*s.p);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(trimmedRow(s.screen(), row), "") << "row " << row;
  EXPECT_EQ(s.p->tk.buttonStartColumns.size(), 1u);
  EXPECT_EQ(s.p->tk.barEndColumn, 1);
}

TEST(PlotBar, ClickColumnsChooseTheLabelToTheLeft) {
  const std::vector<int> starts{0, 1, 9, 18, 29, 43, 51};
  struct Case {
    int column;
    int button;
  };
  // A button reaches from its start column to the column before the next start. The last one
  // reaches to the end column itself, so 62 still gives button 6 and 63 gives 0, no button.
  for (const Case& c : {Case{1, 1}, Case{8, 1}, Case{9, 2}, Case{17, 2}, Case{50, 5}, Case{51, 6},
                        Case{62, 6}, Case{63, 0}, Case{80, 0}}) {
    EXPECT_EQ(barButtonAt(starts, 6, 62, c.column), c.button) << "column " << c.column;
  }
  // The count is still 6 here though the vector holds just the filler, and column 1 is not past
  // the end column 1. The lookup must therefore go by the entries present, not by the count.
  EXPECT_EQ(barButtonAt({0}, 6, 1, 1), 0) << "no bar drawn: no button";
  EXPECT_EQ(buttonLetter("< Exit >"), 'E');
  EXPECT_EQ(buttonLetter("< b&w >"), 'B');
}

TEST(PlotBar, AClickAnywhereOnTheBarRowChoosesItsButton) {
  for (int mode : {2, 3, 9, 12}) {
    PlotScreen s = barScreen(mode);
    device::Mouse& mouse = s.dev->mouse();
    const int cellHeight = device::modeInfo(mode)->cellHeight;
    // Tries every pixel line of the first text row, since the pointer's rows are finer than the
    // text rows in the modes with tall cells. The lower lines of a label come back as a later
    // pointer row, and barRowLimit has to be large enough to take them in.
    for (int y = 0; y < cellHeight; ++y) {
      s.dev->movePointer(2 * 8, y);   // column 3, on "< Exit >"
      const device::MouseState at = mouse.mousePoll();
      const int button = at.row <= s.st().barRowLimit
                             ? barButtonAt(s.p->tk.buttonStartColumns, s.p->tk.buttonCount, s.p->tk.barEndColumn, at.column)
                             : 0;
      EXPECT_EQ(button, 1) << "mode " << mode << " pixel line " << y << " pointer row " << at.row;
    }
  }
}

TEST(PlotBar, TableNameOnRow30) {
  struct Case {
    const char* databaseName;
    int column;          // where the name starts
    const char* shown;
  };
  // The name loses its folders, with either kind of slash, and starts at column 74 minus its
  // length, but not left of 64. "IRIS.DBF" gives 74 - 8 = 66; "columbus.dbf" would give 62 and is
  // moved to 64; the last name has room for 17 characters, columns 64 to 80.
  const Case cases[] = {
      {"IRIS.DBF", 66, "IRIS.DBF"},                               // ends at column 73
      {"C:\\DATA\\TREES.DBF", 65, "TREES.DBF"},
      {"tables/survey/columbus.dbf", 64, "columbus.dbf"},         // right of the plot area
      {"A_VERY_LONG_TABLE_NAME.DBF", 64, "A_VERY_LONG_TABLE"},    // cut at column 80
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.databaseName);
    PlotScreen s = barScreen(12);
    s.st().databaseName = c.databaseName;
    drawBarAndReadouts(*s.p);
    const device::Screen& screen = s.screen();
    const std::string shown = c.shown;
    // Compares the rest of the row to column 80, blanks included: for "IRIS.DBF" that is 81 - 66 -
    // 8 = 7 blanks after the name.
    EXPECT_EQ(rowText(screen, 30).substr(static_cast<std::size_t>(c.column) - 1),
              shown + std::string(81 - c.column - shown.size(), ' '));
    EXPECT_EQ(rowSpan(screen, 30, 1, c.column - 1), std::string(static_cast<std::size_t>(c.column) - 1, ' '));

    // A redraw of the plot leaves every pixel of the name as it was.
    std::vector<int> before;
    // Text row 30 in cells 16 pixels high: lines (30 - 1) * 16 = 464 to 479.
    for (int y = 464; y < 480; ++y)
      for (int x = (c.column - 1) * 8; x < 640; ++x) before.push_back(screen.pixel(x, y));
    s.addPoint(0, 0, 0);
    drawPlot(*s.p);
    std::vector<int> after;
    for (int y = 464; y < 480; ++y)
      for (int x = (c.column - 1) * 8; x < 640; ++x) after.push_back(screen.pixel(x, y));
    EXPECT_EQ(after, before);
    // Without this check two blank areas would also compare equal and the test would prove
    // nothing.
    EXPECT_NE(std::count(before.begin(), before.end(), 15), 0) << "the name is drawn in white";
  }
}

TEST(PlotBar, LegendRowsPerMode) {
  struct Case {
    int mode;
    int row;
    int item;
  };
  for (const Case& c : {Case{12, 11, 2}, Case{12, 12, 2}, Case{12, 13, 2}, Case{12, 10, 2}, Case{12, 15, 3},
                        Case{12, 48, 11}, Case{12, 4, 0}, Case{2, 6, 2}, Case{2, 24, 11}, Case{9, 10, 2},
                        Case{3, 11, 2}, Case{9, 42, 11}}) {
    EXPECT_EQ(legendItemAt(c.mode, c.row), c.item) << "mode " << c.mode << " pointer row " << c.row;
  }
  // A click in the middle of each legend line gives that line's item, in every mode.
  for (int mode : {2, 3, 9, 12}) {
    const device::ModeInfo& info = *device::modeInfo(mode);
    for (int item = 1; item <= 11; ++item) {
      const int textRow = 2 * item + 2;
      const double y = (textRow - 1) * info.cellHeight + info.cellHeight / 2.0;
      // Rounding half to even matters in mode 2, where the middle of a line falls on a half: item
      // 2 has y = 44, and 44 / 8 + 1 = 6.5 goes to 6. Legend rows are even, so the half goes to
      // the item's own row there.
      const int pointerRow = static_cast<int>(toolkit::roundHalfEven(y / 8 + 1));
      EXPECT_EQ(legendItemAt(mode, pointerRow), item) << "mode " << mode << " text row " << textRow;
    }
  }
}

// --- command steps -----------------------------------------------------------------------

struct StepCase {
  const char* name;
  int mode;
  const char* script;
  // Counts calls of handlePlotCommand, not script entries. One call may take several entries, as
  // when a click chooses nothing and the step reads on to the next key.
  int steps;
  std::function<void(PlotScreen&)> setup;
  std::function<void(PlotScreen&)> check;
};

// Each case gets a fresh screen, so no state passes from one to the next. The setup runs after the
// colour call and may be null; check is called without a test and must be given.
void runSteps(const StepCase& c) {
  PlotScreen s = barScreen(c.mode, c.script);
  changeColours(*s.p, 6);
  if (c.setup) c.setup(s);
  for (int i = 0; i < c.steps; ++i) handlePlotCommand(*s.p);
  c.check(s);
}

TEST(PlotCommand, KeysClicksAndButtons) {
  // Worked out in single precision, as the angles are held, so that the sums below can be compared
  // exactly.
  const float step = 5.0f * kStepBase;
  const StepCase cases[] = {
      {"Up turns pitch", 12, "Up", 1, nullptr,
       [&](PlotScreen& s) {
         EXPECT_EQ(s.st().view.pitch, kHomePitch + step);
         EXPECT_EQ(s.st().exitRequested, 0);
         EXPECT_EQ(s.p->tk.pendingKey, "E") << "the first button's letter is left behind";
         EXPECT_EQ(s.p->tk.helpTopic, "") << "Up's scan code is H, but it is no letter";
       }},
      {"Esc leaves", 12, "Esc", 1, nullptr, [](PlotScreen& s) { EXPECT_EQ(s.st().exitRequested, 1); }},
      {"e leaves", 12, "\"e\"", 1, nullptr, [](PlotScreen& s) { EXPECT_EQ(s.st().exitRequested, 1); }},
      {"h opens help", 12, "\"h\"", 1, nullptr,
       [](PlotScreen& s) {
         EXPECT_EQ(s.p->tk.helpTopic, "##3DPLOT");
         EXPECT_EQ(s.st().exitRequested, 0);
         EXPECT_EQ(s.dev->console().screenMode(), 12) << "the bar is drawn again after help";
       }},
      {"click on Exit", 12, "click 1 3", 1, nullptr, [](PlotScreen& s) { EXPECT_EQ(s.st().exitRequested, 1); }},
      {"click on the legend's Down", 12, "click 12 66", 1, nullptr,
       [&](PlotScreen& s) { EXPECT_EQ(s.st().view.pitch, kHomePitch - step); }},
      {"click right of the bar chooses nothing", 12, "click 1 70 Left", 1, nullptr,
       [&](PlotScreen& s) {
         // The click at column 70 is past the end of the bar, so it yields no command, and the
         // same step goes on to take Left.
         EXPECT_EQ(s.st().view.roll, kHomeRoll + step);
         EXPECT_EQ(s.st().exitRequested, 0);
       }},
      {"PgDn and Right", 12, "PgDn Right", 2, nullptr,
       [&](PlotScreen& s) {
         EXPECT_EQ(s.st().view.yaw, kHomeYaw - step);
         EXPECT_EQ(s.st().view.roll, kHomeRoll - step);
       }},
      {"+ grows and rescales", 12, "\"+\"", 1,
       [](PlotScreen& s) {
         s.addPoint(0, 0, 0);
         s.addPoint(180, 180, 180);
       },
       [](PlotScreen& s) {
         EXPECT_EQ(s.st().view.plotSize, 190);
         // The points start 180 apart and must end 190 apart, the new plot size: the stored
         // coordinates are rescaled, not just their picture.
         EXPECT_FLOAT_EQ(s.st().points.at(2).x - s.st().points.at(1).x, 190);
       }},
      {"< then Home", 12, "\"<\" Home", 2, nullptr,
       [](PlotScreen& s) {
         EXPECT_EQ(s.st().view.stepBase, kStepBase);
         EXPECT_EQ(s.st().view.angleStep, 5.0f * kStepBase);
         EXPECT_EQ(s.st().view.pitch, kHomePitch);
       }},
      {"> twice", 12, "\">\" \">\"", 2, nullptr,
       [](PlotScreen& s) {
         // Added twice, not multiplied by two, to round the way two key presses do.
         EXPECT_EQ(s.st().view.stepBase, kStepBase + kStepBaseChange + kStepBaseChange);
         EXPECT_EQ(s.st().view.angleStep, s.st().view.stepBase * 5.0f);
         EXPECT_EQ(trimmedRow(s.screen(), 21).substr(64), "(Move=  6.00\xF8)");
       }},
      {"Space hides the bar and takes the next command", 12, "Space Up", 1, nullptr,
       [&](PlotScreen& s) {
         // Both keys are used up by a single step: Space does not end it.
         EXPECT_EQ(s.p->tk.textOverlay, 0);
         EXPECT_EQ(trimmedRow(s.screen(), 1), "");
         EXPECT_EQ(s.st().view.pitch, kHomePitch + step);
         EXPECT_EQ(trimmedRow(s.screen(), 4).substr(64), "[\x18/Pitch]") << "the legend stays until the next frame";
       }},
      {"while hidden, the last bar's columns still take clicks", 12, "Space click 1 3", 1, nullptr,
       [](PlotScreen& s) { EXPECT_EQ(s.st().exitRequested, 1); }},
      {"a hidden bar: letters work, clicks on the bar row choose nothing", 12, "Space \"g\" click 1 3 Up", 2, nullptr,
       [&](PlotScreen& s) {
         EXPECT_EQ(s.p->tk.buttonStartColumns.size(), 1u);
         EXPECT_EQ(trimmedRow(s.screen(), 1), "");
         EXPECT_EQ(trimmedRow(s.screen(), 4), "") << "no legend in a frame drawn hidden";
         EXPECT_EQ(s.st().exitRequested, 0);
         EXPECT_EQ(s.st().view.pitch, kHomePitch + step);
         EXPECT_EQ(s.st().barMode, 1) << "the colour bar's first letter, M, went back to the main bar";
       }},
      {"get colors, then an arrow goes back to the main bar", 12, "\"g\" Down", 2, nullptr,
       [&](PlotScreen& s) {
         // An arrow leaves the letter of the bar's first button behind. On the colour bar that is
         // M for Menu, so the main bar returns while the arrow still turns the plot.
         EXPECT_EQ(s.st().barMode, 1);
         EXPECT_EQ(s.st().view.pitch, kHomePitch - step);
         EXPECT_EQ(trimmedRow(s.screen(), 1), "< Exit >< print >< cap/PCX >< get colors >< help >< options >");
       }},
      {"the colour bar", 12, "\"g\"", 1, nullptr,
       [](PlotScreen& s) {
         EXPECT_EQ(s.st().barMode, 2);
         EXPECT_EQ(trimmedRow(s.screen(), 1), "< Menu >< axes >< screen >< graph >< default >< b&w >< help >");
       }},
      {"screen colour in VGA takes the next command at once", 12, "\"g\" \"s\" \"s\" \"a\"", 2, nullptr,
       [](PlotScreen& s) {
         // The first step takes "g"; the second takes both "s" keys and goes on to "a", which ends
         // it. The selector is left at the axes, the last colour changed.
         EXPECT_EQ(s.st().vgaScreenColour, 3);
         EXPECT_EQ(s.st().vgaAxesColour, 9);
         EXPECT_EQ(s.st().colourSelector, 1);
         EXPECT_EQ(s.st().barMode, 2);
       }},
      {"no C or G in CGA", 2, "\"c\" \"G\"", 2, nullptr,
       [](PlotScreen& s) {
         EXPECT_EQ(s.st().barMode, 1);
         EXPECT_EQ(s.st().exitRequested, 0);
       }},
      {"a right click before any command is none", 12, "rclick 5 5 Left", 1, nullptr,
       [&](PlotScreen& s) {
         EXPECT_EQ(s.st().view.roll, kHomeRoll + step);
         EXPECT_EQ(s.st().exitRequested, 0);
       }},
      {"after a movement key a right click is no command", 12, "Up rclick 5 5 Down", 2, nullptr,
       [](PlotScreen& s) {
         EXPECT_EQ(s.st().view.pitch, kHomePitch);
         // Up leaves the letter E behind, so a right click that merely repeated the pending letter
         // would leave the program here.
         EXPECT_EQ(s.st().exitRequested, 0);
       }},
      {"after Enter a right click is no command", 12, "Enter rclick 5 5 Up", 2, nullptr,
       [&](PlotScreen& s) {
         EXPECT_EQ(s.st().view.pitch, kHomePitch + step);
         EXPECT_EQ(s.st().exitRequested, 0);
       }},
      {"a right click repeats the last colour button, typed or clicked", 12,
       "\"g\" \"a\" rclick 5 5 click 1 12 rclick 5 5", 5, nullptr,
       [](PlotScreen& s) {
         // Typed "a" gives 9, the right click 10, the click at column 12 (on "< axes >", columns 9
         // to 16) 11, and the last right click 12.
         EXPECT_EQ(s.st().vgaAxesColour, 8 + 4) << "four steps of the axes colour from the default 8";
         EXPECT_EQ(s.st().colourSelector, 1);
         EXPECT_EQ(s.st().barMode, 2);
         EXPECT_EQ(s.st().exitRequested, 0);
       }},
      {"a right click does not repeat a button of the other bar", 12, "\"g\" \"m\" rclick 5 5 Up", 3, nullptr,
       [&](PlotScreen& s) {
         EXPECT_EQ(s.st().barMode, 1);
         EXPECT_EQ(s.st().view.pitch, kHomePitch + step);
         EXPECT_EQ(s.st().exitRequested, 0);
       }},
      {"a click on the lower half of a Hercules label", 3, "click 2 3", 1, nullptr,
       [](PlotScreen& s) { EXPECT_EQ(s.st().exitRequested, 1); }},
      {"a click below the CGA bar row chooses nothing", 2, "click 3 3 Up", 1, nullptr,
       [&](PlotScreen& s) {
         EXPECT_EQ(s.st().exitRequested, 0);
         EXPECT_EQ(s.st().view.pitch, kHomePitch + step);
       }},
      {"Ctrl+Up turns on its own until a key", 12, "Ctrl+Up idle 2 Down", 4, nullptr,
       [&](PlotScreen& s) {
         // The key that stops the rotation also does its own work, hence the last subtraction.
         EXPECT_EQ(s.st().view.pitch, kHomePitch + step + step - step);
         EXPECT_FALSE(s.st().autoRotation.any());
       }},
      {"a key that is no command", 12, "\"q\"", 1, nullptr,
       [](PlotScreen& s) {
         EXPECT_EQ(s.st().exitRequested, 0);
         EXPECT_EQ(s.st().redrawNeeded, 0);
         EXPECT_EQ(s.st().view.pitch, kHomePitch);
       }},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    runSteps(c);
  }
}

TEST(PlotCommand, AutoRotationStepsInEachDirection) {
  const float step = 5.0f * kStepBase;
  struct Case {
    int AutoRotation::*flag;
    float PlotView::*angle;
    float change;
  };
  const Case cases[] = {
      {&AutoRotation::pitchUp, &PlotView::pitch, step}, {&AutoRotation::pitchDown, &PlotView::pitch, -step},
      {&AutoRotation::rollDown, &PlotView::roll, -step}, {&AutoRotation::rollUp, &PlotView::roll, step},
      {&AutoRotation::yawUp, &PlotView::yaw, step},     {&AutoRotation::yawDown, &PlotView::yaw, -step},
  };
  int n = 0;
  for (const Case& c : cases) {
    PlotScreen s = barScreen(12, "idle 1");
    // The flag is set directly, with no key pressed, so that the turn can come from the idle step
    // alone. The flag must still be set afterwards, or the rotation would stop after one frame.
    s.st().autoRotation.*c.flag = 1;
    const float before = s.st().view.*c.angle;
    handlePlotCommand(*s.p);
    EXPECT_EQ(s.st().view.*c.angle, before + c.change) << "flag " << n;
    EXPECT_EQ(s.st().redrawNeeded, 1) << "flag " << n;
    EXPECT_TRUE(s.st().autoRotation.*c.flag) << "flag " << n;
    ++n;
  }
}

}  // namespace
}  // namespace plot
