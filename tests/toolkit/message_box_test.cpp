// The message box and the yes/no dialog: geometry, closing keys and clicks, answers.
#include "toolkit/message_box.h"

#include <gtest/gtest.h>

#include "device/program_exit.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace {

using toolkit_test::chars;
using toolkit_test::Session;

struct BoxCase {
  const char* line1;
  const char* line2;
  int left;
  int innerWidth;
};

TEST(MessageBox, GeometryFollowsTheLongestLine) {
  const std::string forty(40, 'x');
  const BoxCase cases[] = {
      {"Hi", "", 33, 15},                  // shorter than 5: 15 wide, left (68 - 2) / 2
      {"abcd", "xyz", 32, 15},
      {"File not found", "", 27, 24},      // w 14: left (80 - 26) / 2, inside w + 10
      {"one", forty.c_str(), 14, 50},
  };
  for (const auto& c : cases) {
    Session run{"Enter"};
    run.tk.messageLine1 = c.line1;
    run.tk.messageLine2 = c.line2;
    toolkit::showMessage(run.tk);
    const int right = c.left + c.innerWidth + 1;
    SCOPED_TRACE(std::string("lines \"") + c.line1 + "\" \"" + c.line2 + "\"" + run.dump());
    EXPECT_EQ(run.span(10, c.left, right), "\xDA" + chars(c.innerWidth, 196) + "\xBF");
    EXPECT_EQ(run.span(16, c.left, right), "\xC0" + chars(c.innerWidth, 196) + "\xD9");
    EXPECT_EQ(run.ch(11, c.left), 179);
    EXPECT_EQ(run.ch(15, right), 179);
    const std::string l1 = c.line1, l2 = c.line2;
    EXPECT_EQ(run.span(12, (c.innerWidth - static_cast<int>(l1.size())) / 2 + c.left, 80).substr(0, l1.size()), l1);
    if (!l2.empty()) {
      EXPECT_EQ(run.span(13, (c.innerWidth - static_cast<int>(l2.size())) / 2 + c.left, 80).substr(0, l2.size()), l2);
    }
    EXPECT_EQ(run.span(14, (c.innerWidth - 6) / 2 + c.left, 80).substr(0, 6), "< OK >");
    EXPECT_EQ(run.colours(17, right + 1, right + 1), "7/0");  // shadow corner
    EXPECT_EQ(run.tk.messageLine1, "");
    EXPECT_EQ(run.tk.messageLine2, "");
  }
}

TEST(MessageBox, ALineTooLongForTheScreenKeepsTheBoxWhole) {
  // 70 characters: the box would start left of column 1; it starts at column 1, ends at
  // column 80, and the line is shown whole inside it.
  const std::string line = "The file C:\\SURVEYS\\2024\\NORTH\\PLOTS\\TREES-BY-HEIGHT.GRF exists, go on";
  Session run{"Enter"};
  run.tk.messageLine1 = line;
  toolkit::showMessage(run.tk);
  EXPECT_EQ(run.span(10, 1, 80), "\xDA" + chars(78, 196) + "\xBF") << run.dump();
  EXPECT_NE(run.row(12).find(line), std::string::npos) << run.dump();
  EXPECT_EQ(run.ch(12, 1), 179);
  EXPECT_EQ(run.ch(12, 80), 179);
}

TEST(MessageBox, ClosingKeysAndClicks) {
  const std::pair<const char*, int> cases[] = {
      {"Esc", 1}, {"Enter", 0}, {"\"q\"", 0}, {"F5", 0}, {"click 2 3", 0}, {"click 25 80", 0},
  };
  for (const auto& [script, exitCode] : cases) {
    Session run{script};
    run.tk.dialogExit = 9;
    run.tk.messageLine3 = "kept";
    toolkit::showMessage(run.tk, "Line one", "Line two");
    EXPECT_EQ(run.tk.dialogExit, exitCode) << script;
    EXPECT_EQ(run.tk.messageLine3, "kept") << script;
    EXPECT_FALSE(run.dev->mouse().visible()) << script;
  }
}

TEST(MessageBox, ClosesAfterOneKeyOnlyAndShowsAnEmptyFirstLineTheSecondTime) {
  Session run{"Enter Enter"};
  toolkit::showMessage(run.tk, "First", "");
  toolkit::showMessage(run.tk);
  EXPECT_EQ(run.span(12, 35, 49), std::string(15, ' ')) << run.dump();
  // The script is used up: a third box waits and the headless run ends.
  EXPECT_THROW(toolkit::showMessage(run.tk), device::ProgramExit);
}

TEST(MessageBox, DrawMessageDoesNotWait) {
  Session run{""};  // no keys at all: a wait would end the run
  run.tk.messageLine1 = "Reading records";
  run.tk.dialogExit = 4;
  toolkit::drawMessage(run.tk);
  EXPECT_FALSE(run.tk.noWait);
  EXPECT_EQ(run.tk.dialogExit, 4);
  EXPECT_EQ(run.tk.messageLine1, "");
  EXPECT_EQ(run.row(14).find("< OK >"), std::string::npos) << run.dump();
  EXPECT_EQ(run.dev->console().cursorRow(), 12);  // just after the line
  EXPECT_EQ(run.dev->console().cursorColumn(), 46);  // line at (25 - 15) / 2 + 26, 15 long
}

// "Save?" and the buttons: w 17, left 25, inside 27; the buttons start at column 30, so the
// yes zone is columns 31-36 and the no zone 41-45.
TEST(YesNo, AnswersByKeyAndByClickZone) {
  struct Case {
    const char* script;
    int answer;
    int exitCode;
  };
  const Case cases[] = {
      {"\"y\"", 1, 0},  {"\"Y\"", 1, 0},  {"\"n\"", 0, 0},  {"\"N\"", 0, 0},
      {"Enter", 0, 0},  {"Esc", 0, 7},    {"\"x\" F1 Space \"y\"", 1, 0},
      {"click 14 31", 1, 0}, {"click 14 36", 1, 0}, {"click 14 41", 0, 0}, {"click 14 45", 0, 0},
      // Outside the zones (the "<" cells, the gap, the "?", other rows): ignored.
      {"click 14 30 click 14 37 click 14 40 click 14 46 click 13 33 click 15 42 \"y\"", 1, 0},
      {"click 14 30 click 14 46 \"n\"", 0, 0},
  };
  for (const auto& c : cases) {
    Session run{c.script};
    run.tk.messageLine1 = "Save?";
    run.tk.yesAnswer = 5;
    EXPECT_EQ(toolkit::askYesNo(run.tk), c.answer) << c.script;
    EXPECT_EQ(run.tk.yesAnswer, c.answer) << c.script;
    EXPECT_EQ(run.tk.dialogExit, c.exitCode) << c.script;
    EXPECT_EQ(run.tk.messageLine3, "") << c.script;
    EXPECT_EQ(run.span(14, 30, 46), "< yes >   < No >?") << c.script << run.dump();
  }
}

}  // namespace
