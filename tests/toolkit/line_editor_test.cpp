// The line editor on a field painted at row 5 from column 10, preset text printed before it.
#include "toolkit/line_editor.h"

#include <gtest/gtest.h>

#include "tests/toolkit/toolkit_fixture.h"

namespace {

using toolkit_test::Session;

constexpr int kRow = 5, kStart = 10;

void startEdit(Session& run, const std::string& preset, int width) {
  run.dev->console().placeCursor(kRow, kStart);
  run.dev->console().writeText(std::string(static_cast<std::size_t>(width), ' '));
  run.dev->console().placeCursor(kRow, kStart);
  run.dev->console().writeText(preset);
  run.tk.editText = preset;
  run.tk.fieldWidth = width;
  run.tk.dialogExit = 3;
  run.tk.endedByUp = true;  // left over from an earlier edit: cleared on entry
}

std::string padded(const std::string& text, int width) {
  return text + std::string(static_cast<std::size_t>(width) - text.size(), ' ');
}

TEST(LineEditor, EditsAndReturnsTheFieldAsShown) {
  struct Case {
    const char* preset;
    int width;
    const char* script;
    std::string result;
  };
  const Case cases[] = {
      {"abc", 50, "Enter", padded("abc", 50)},
      {"abc", 10, "Left \"X\" Enter", padded("abXc", 10)},             // typing inserts
      {"abc", 10, "Home \"X\" End \"Y\" Enter", padded("XabcY", 10)},
      {"ab", 10, "Right Right \"x\" Enter", padded("ab  x", 10)},       // blanks become part of it
      {"ab", 10, "Right Right Right Right Right Right Right \"x\" Enter", padded("ab       x", 10)},
      {"ab", 10, "Right Right \"x\" Backspace Enter", padded("ab", 10)},  // ... and go with it
      {"ab", 10, "Right Right \"x\" Home Del Enter", padded("b  x", 10)},
      {"abc", 10, "Home Backspace Enter", padded("abc", 10)},           // nothing left of the cursor
      {"abc", 10, "Backspace Enter", padded("ab", 10)},
      {"abc", 10, "Left Left Backspace Enter", padded("bc", 10)},
      {"abc", 10, "Home Del Enter", padded("bc", 10)},
      {"abc", 10, "Del Enter", padded("abc", 10)},                      // nothing under the cursor
      {"a", 10, "Home Del \"b\" Enter", padded("b", 10)},               // Del on one character goes on
      {"", 1, "\"a\" \"b\" Enter", "b"},                                 // one column: replaced
      {"q", 1, "\"z\" Enter", "z"},
      {"", 10, "\"  hi\" Enter", padded("hi", 8)},                       // leading blanks removed
      {"abc", 3, "\"d\" Backspace \"x\" Enter", "abx"},                   // full, then room again
      {"abc", 10, "Tab Ins F2 F10 Ctrl+Left \"d\" Enter", padded("abcd", 10)},  // ignored keys
  };
  for (const auto& c : cases) {
    Session run{c.script};
    startEdit(run, c.preset, c.width);
    toolkit::editLine(run.tk);
    const std::string what = std::string("preset \"") + c.preset + "\" keys " + c.script;
    EXPECT_EQ(run.tk.editText, c.result) << what << run.dump();
    EXPECT_TRUE(run.tk.endedByEnter) << what;
    EXPECT_FALSE(run.tk.endedByUp) << what;
    EXPECT_EQ(run.tk.dialogExit, 0) << what;
    EXPECT_EQ(run.tk.fieldStart, kStart) << what;
    EXPECT_EQ(run.tk.fieldRow, kRow) << what;
  }
}

TEST(LineEditor, EndingKeysSetTheirFlag) {
  using Flag = bool toolkit::ToolkitState::*;
  const std::pair<const char*, Flag> cases[] = {
      {"Down", &toolkit::ToolkitState::endedByDown}, {"Up", &toolkit::ToolkitState::endedByUp},
      {"PgDn", &toolkit::ToolkitState::endedByPgDn}, {"PgUp", &toolkit::ToolkitState::endedByPgUp},
      {"F1", &toolkit::ToolkitState::endedByF1},     {"F7", &toolkit::ToolkitState::endedByF7},
      {"Enter", &toolkit::ToolkitState::endedByEnter},
  };
  const Flag all[] = {&toolkit::ToolkitState::endedByEnter, &toolkit::ToolkitState::endedByDown,
                      &toolkit::ToolkitState::endedByUp,    &toolkit::ToolkitState::endedByPgDn,
                      &toolkit::ToolkitState::endedByPgUp,  &toolkit::ToolkitState::endedByF1,
                      &toolkit::ToolkitState::endedByF7};
  for (const auto& [script, flag] : cases) {
    Session run{script};
    startEdit(run, "name", 8);
    toolkit::editLine(run.tk);
    for (Flag f : all) EXPECT_EQ(run.tk.*f, f == flag) << script;
    EXPECT_EQ(run.tk.editText, "name    ") << script;
  }
}

TEST(LineEditor, EscBlanksTheField) {
  Session run{"\"xy\" Esc"};
  startEdit(run, "abc", 10);
  toolkit::editLine(run.tk);
  EXPECT_EQ(run.tk.editText, "");
  EXPECT_EQ(run.tk.dialogExit, 7);
  EXPECT_FALSE(run.tk.endedByEnter);
  EXPECT_EQ(run.span(kRow, kStart, kStart + 9), std::string(10, ' ')) << run.dump();
}

TEST(LineEditor, AFullFieldBeepsAndKeepsItsText) {
  // A beep shows only as time passing on the virtual clock.
  auto elapsed = [](const char* script, std::string* text) {
    Session run{script};
    startEdit(run, "abc", 3);
    const double before = run.dev->now();
    toolkit::editLine(run.tk);
    *text = run.tk.editText;
    return run.dev->now() - before;
  };
  std::string quiet, beeped;
  const double withoutBeep = elapsed("Left Left Enter", &quiet);
  const double withBeeps = elapsed("\"d\" Home \"e\" Enter", &beeped);
  EXPECT_EQ(quiet, "abc");
  EXPECT_EQ(beeped, "abc");
  EXPECT_GT(withBeeps - withoutBeep, 0.05);  // two 1/64 notes
}

TEST(LineEditor, NothingIsWrittenPastTheField) {
  // A mark in the cell after a five-column field, in its own colours: no edit may touch it.
  const std::pair<const char*, const char*> cases[] = {
      // The cursor on the last cell after Right, a letter there, then more letters.
      {"End Right Right Right \"x\" \"y\" \"z\" Enter", "ab  x"},
      // Del with the cursor just after the text of a full field (nothing under it).
      {"\"cde\" End Del Enter", "abcde"},
      {"\"cde\" Del Del Enter", "abcde"},
      {"\"cde\" Home Del End Backspace Enter", "bcd  "},
  };
  for (const auto& [script, result] : cases) {
    Session run{script};
    run.dev->console().placeCursor(kRow, kStart + 5);
    run.dev->console().setTextColour(14, 1);
    run.dev->console().writeText("|");
    run.dev->console().setTextColour(7, 0);
    startEdit(run, "ab", 5);
    toolkit::editLine(run.tk);
    EXPECT_EQ(run.tk.editText, result) << script;
    EXPECT_EQ(run.ch(kRow, kStart + 5), '|') << script << run.dump();
    EXPECT_EQ(run.colours(kRow, kStart + 5, kStart + 5), "14/1") << script;
  }
}

}  // namespace
