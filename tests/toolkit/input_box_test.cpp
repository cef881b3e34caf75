// The input box: its widths, the field in grey on black, presets and Esc.
#include "toolkit/input_box.h"

#include <gtest/gtest.h>

#include "tests/toolkit/toolkit_fixture.h"

namespace {

using toolkit_test::chars;
using toolkit_test::repeatColours;
using toolkit_test::Session;

TEST(InputBox, WidthsFollowThePromptsAndTheField) {
  struct Case {
    std::string prompt1;
    std::string prompt2;
    int inputWidth;
    int left, innerWidth, fieldColumn, fieldWidth;
  };
  const Case cases[] = {
      {"Name?", "", 20, 25, 28, 29, 20},             // w = 20 at least: 28 wide inside
      {"Title", "", 50, 9, 60, 14, 50},              // w = 52 to fit the field
      {std::string(30, 'p'), "two", 0, 20, 38, 27, 24},  // width from the prompts: w - 6
      {"", "", 0, 25, 28, 32, 14},
  };
  for (const auto& c : cases) {
    Session run{"Enter"};
    run.tk.messageLine1 = c.prompt1;
    run.tk.messageLine2 = c.prompt2;
    run.tk.inputWidth = c.inputWidth;
    toolkit::askInput(run.tk);
    SCOPED_TRACE("prompt \"" + c.prompt1 + "\" width " + std::to_string(c.inputWidth) + run.dump());
    const int right = c.left + c.innerWidth + 1;
    EXPECT_EQ(run.span(10, c.left, right), "\xDA" + chars(c.innerWidth, 196) + "\xBF");
    EXPECT_EQ(run.span(16, c.left, right), "\xC0" + chars(c.innerWidth, 196) + "\xD9");
    EXPECT_EQ(run.tk.inputWidth, c.fieldWidth);
    EXPECT_EQ(run.colours(14, c.fieldColumn - 1, c.fieldColumn + c.fieldWidth),
              "0/7 " + repeatColours("7/0", c.fieldWidth) + " 0/7");
    if (!c.prompt1.empty()) {
      EXPECT_EQ(run.span(12, (c.innerWidth - static_cast<int>(c.prompt1.size())) / 2 + c.left, 80)
                    .substr(0, c.prompt1.size()),
                c.prompt1);
    }
    EXPECT_EQ(run.tk.inputResult, "");  // a blank field gives an empty text
    EXPECT_EQ(run.tk.messageLine1, "");
    EXPECT_EQ(run.tk.messageLine2, "");
  }
}

TEST(InputBox, PresetIsShownWithoutTrailingBlanksAndUsedOnce) {
  Session run{"\"d\" Enter Enter"};
  run.tk.messageLine1 = "File name";
  run.tk.inputWidth = 20;
  run.tk.inputPreset = "abc   ";
  run.tk.inputPresetSet = 1;
  EXPECT_EQ(toolkit::askInput(run.tk), "abcd" + std::string(16, ' '));
  EXPECT_EQ(run.tk.inputPresetSet, 0);
  // The next box starts empty unless the caller sets the preset again.
  run.tk.inputWidth = 20;
  EXPECT_EQ(toolkit::askInput(run.tk), "");
}

TEST(InputBox, PresetLongerThanTheFieldIsCutToIt) {
  Session run{"Enter"};
  run.tk.inputWidth = 20;
  run.tk.inputPreset = std::string(30, 'x');
  run.tk.inputPresetSet = 1;
  EXPECT_EQ(toolkit::askInput(run.tk), std::string(20, 'x'));
  EXPECT_EQ(run.ch(14, 29 + 20), ' ') << run.dump();  // the cell after the field
}

TEST(InputBox, EscReturnsEmpty) {
  Session run{"\"typed\" Esc"};
  run.tk.messageLine1 = "Enter a new path for file";
  run.tk.inputWidth = 20;
  EXPECT_EQ(toolkit::askInput(run.tk), "");
  EXPECT_EQ(run.tk.dialogExit, 7);
  EXPECT_EQ(run.tk.inputResult, "");
  // w 25: left (80 - 35) / 2 = 22, inside 33, field from (33 - 20) / 2 + 22 = 28.
  EXPECT_EQ(run.span(14, 28, 47), std::string(20, ' ')) << run.dump();
}

}  // namespace
