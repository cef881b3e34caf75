// The key script reader: key names, quoted text, every other item kind and the errors.
#include "device/key_script.h"

#include <gtest/gtest.h>

#include "device/keys.h"

namespace device {
namespace {

using Kind = ScriptItem::Kind;

// Each name is checked in both directions: parseKeyScript must turn it into one Key item with the
// listed code, and keys::keyName must turn that code back into the same spelling. A new row
// therefore has to use the exact spelling keyName returns.
TEST(KeyScriptTest, EveryKeyNameGivesItsBiosCode) {
  struct Case {
    const char* name;
    std::string key;
  };
  // An extended key is two characters, a NUL and then the scan code, so Up is 0 followed by 72
  // ('H'). The braces build the string from a list of characters, which keeps the leading NUL; a C
  // string would end at it. The cast is needed because a braced list refuses to narrow an int to
  // char.
  const auto ext = [](int scan) { return std::string{'\0', static_cast<char>(scan)}; };
  const Case cases[] = {
      {"Enter", "\r"},          {"Esc", "\x1b"},         {"Space", " "},
      {"Tab", "\t"},            {"Backspace", "\b"},     {"Up", ext('H')},
      {"Down", ext('P')},       {"Left", ext('K')},      {"Right", ext('M')},
      {"Home", ext('G')},       {"End", ext('O')},       {"PgUp", ext('I')},
      {"PgDn", ext('Q')},       {"Ins", ext('R')},       {"Del", ext('S')},
      {"F1", ext(';')},         {"F2", ext('<')},        {"F3", ext('=')},
      {"F4", ext('>')},         {"F5", ext('?')},        {"F6", ext('@')},
      {"F7", ext('A')},         {"F8", ext('B')},        {"F9", ext('C')},
      {"F10", ext('D')},        {"Ctrl+Up", ext(141)},   {"Ctrl+Down", ext(145)},
      {"Ctrl+Left", ext(115)},  {"Ctrl+Right", ext(116)}, {"Ctrl+PgUp", ext(132)},
      {"Ctrl+PgDn", ext(118)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<ScriptItem> items = parseKeyScript(c.name);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, Kind::Key);
    EXPECT_EQ(items[0].key, c.key);
    EXPECT_EQ(keys::keyName(c.key), c.name);
  }
  // The lookup by name ignores case.
  EXPECT_EQ(keys::keyFromName("ctrl+pgdn"), keys::kCtrlPgDn);
  // A lone character is that key.
  const std::vector<ScriptItem> letters = parseKeyScript("A q 5 ,");
  ASSERT_EQ(letters.size(), 4u);
  EXPECT_EQ(letters[0].key, "A");
  EXPECT_EQ(letters[1].key, "q");
  EXPECT_EQ(letters[2].key, "5");
  EXPECT_EQ(letters[3].key, ",");
  // A name the table does not know gives an empty string here, not an exception.
  EXPECT_EQ(keys::keyFromName("F11"), "");
}

TEST(KeyScriptTest, ReadsEveryItemKindInOrder) {
  // The literal is split after \xBF because the D of Down is a hex digit and would be read as part
  // of the escape. Those three bytes are a UTF-8 byte order mark, which must give no item. The
  // comment swallows the rest of its line, including the quoted text and the click in it.
  const std::vector<ScriptItem> items = parseKeyScript(
      "\xEF\xBB\xBF" "Down  # a comment \"not text\" click 9 9\n"
      "\"a\\\"b\\\\ C:\\DATA\" click 3 17\trclick 25 80\n"
      "idle 12 snap shot.png text \"dump file.txt\"\r\n"
      "Enter");
  // Down, then 12 typed keys, then click, rclick, idle, snap and text, then Enter: 19 items, so
  // the typed keys hold indexes 1 to 12.
  ASSERT_EQ(items.size(), 1u + 12u + 5u + 1u);
  EXPECT_EQ(items[0].key, keys::kDown);
  std::string typed;
  for (std::size_t i = 1; i <= 12; ++i) {
    ASSERT_EQ(items[i].kind, Kind::Key);
    ASSERT_EQ(items[i].key.size(), 1u);
    typed += items[i].key;
  }
  EXPECT_EQ(typed, "a\"b\\ C:\\DATA");
  EXPECT_EQ(items[13].kind, Kind::Click);
  EXPECT_EQ(items[13].row, 3);
  EXPECT_EQ(items[13].column, 17);
  EXPECT_EQ(items[14].kind, Kind::RightClick);
  EXPECT_EQ(items[14].row, 25);
  EXPECT_EQ(items[14].column, 80);
  EXPECT_EQ(items[15].kind, Kind::Idle);
  EXPECT_EQ(items[15].count, 12);
  EXPECT_EQ(items[16].kind, Kind::Snap);
  EXPECT_EQ(items[16].path, "shot.png");
  EXPECT_EQ(items[17].kind, Kind::Text);
  EXPECT_EQ(items[17].path, "dump file.txt");
  EXPECT_EQ(items[18].key, keys::kEnter);
}

TEST(KeyScriptTest, DragAndWheelItems) {
  const std::vector<ScriptItem> items =
      parseKeyScript("drag 10 20 30 40 5 drag 1 2 3 4\n5 wheel -3 wheel 2");
  // If the second drag took the 5 from the next line as its steps, there would be only four items.
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].kind, Kind::Drag);
  EXPECT_EQ(items[0].row, 10);
  EXPECT_EQ(items[0].column, 20);
  EXPECT_EQ(items[0].toRow, 30);
  EXPECT_EQ(items[0].toColumn, 40);
  EXPECT_EQ(items[0].count, 5);
  // Without steps on its line a drag takes the default, and a digit on the next line is a key.
  EXPECT_EQ(items[1].kind, Kind::Drag);
  EXPECT_EQ(items[1].count, kDragStepsByDefault);
  EXPECT_EQ(items[2].kind, Kind::Key);
  EXPECT_EQ(items[2].key, "5");
  EXPECT_EQ(items[3].kind, Kind::Wheel);
  // The notches keep their sign in count, the field that also holds drag steps and idle reads.
  EXPECT_EQ(items[3].count, -3);
  EXPECT_EQ(items[4].count, 2);
}

TEST(KeyScriptTest, TextInUtf8TypesCodePage437Characters) {
  // U+00B0 degree sign and U+2591 light shade are bytes 248 and 176; a byte that is no UTF-8
  // stays as it is.
  const std::vector<ScriptItem> items = parseKeyScript("\"\xC2\xB0\xE2\x96\x91\xF8\"");
  // Six bytes inside the quotes make three keys: two bytes for the degree sign, three for the
  // shade and one stray byte. The first and last keys are equal because 0xF8 is 248, the degree
  // sign's own code.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].key, "\xF8");
  EXPECT_EQ(items[1].key, "\xB0");
  EXPECT_EQ(items[2].key, "\xF8");
}

TEST(KeyScriptTest, BadItemsNameTheirLine) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"Enter\nEsc\nFoo", "key script 3: unknown item \"Foo\""},
      {"click 3", "key script 1: click needs numbers from 1 to 10000"},
      {"\n\nclick 0 4", "key script 3: click needs numbers from 1 to 10000, not \"0\""},
      // Far past every screen: its position in driver units would not fit an int.
      {"click 400000002 1", "key script 1: click needs numbers from 1 to 10000, not \"400000002\""},
      {"rclick 1 10001", "key script 1: rclick needs numbers from 1 to 10000, not \"10001\""},
      {"idle -1", "key script 1: idle needs a number from 0, not \"-1\""},
      {"idle x", "key script 1: idle needs a number from 0, not \"x\""},
      {"Esc\n\"abc", "key script 2: a quoted text has no closing quote"},
      {"snap   # no name", "key script 1: snap needs a file name"},
      {"\"a\"b", "key script 1: a quoted text must be followed by a blank"},
      {"drag 1 2 3", "key script 1: drag needs numbers from 1 to 10000"},
      {"drag 1 2 3 4 0", "key script 1: drag needs numbers from 1 to 10000, not \"0\""},
      {"drag 1 2 3 4 2147483647", "key script 1: drag needs numbers from 1 to 10000, not \"2147483647\""},
      {"wheel", "key script 1: wheel needs a whole number from -10000 to 10000"},
      {"wheel up", "key script 1: wheel needs a whole number from -10000 to 10000, not \"up\""},
      {"wheel -2147483648", "key script 1: wheel needs a whole number from -10000 to 10000, not \"-2147483648\""},
      {"Esc\nwheel 0", "key script 2: wheel needs a number of notches other than 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    try {
      parseKeyScript(c.script);
      // This records a failure without leaving the loop, so the remaining scripts are still tried.
      ADD_FAILURE() << "no error";
    } catch (const ScriptError& error) {
      // Both sides are C strings, so EXPECT_STREQ is needed to compare their text; EXPECT_EQ would
      // compare the pointers.
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace device
