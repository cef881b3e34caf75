// The help viewer's reading of help files: topics, and long lines wrapped into the viewer's
// 78 columns whatever they hold.
#include "tools/help_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string repeat(char c, std::size_t count) { return std::string(count, c); }

// A text without its blanks and tabs: the pieces of a wrapped line must hold the line's
// characters, none lost and none repeated.
std::string nonBlank(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& text : texts)
    for (char c : text)
      if (c != ' ' && c != '\t') out += c;
  return out;
}

TEST(HelpFile, LongLinesWrapWithinTheRowWhateverTheirIndent) {
  struct Case {
    const char* what;
    std::string line;
    std::vector<std::string> pieces;
  };
  const std::string x80 = repeat('x', 80);
  const Case cases[] = {
      {"words wrap at the last blank that fits", "alpha " + repeat('b', 70) + " gamma delta",
       {"alpha " + repeat('b', 70), "gamma delta"}},
      {"an indent is kept on the next piece", "    " + repeat('w', 60) + " " + repeat('v', 20),
       {"    " + repeat('w', 60), "    " + repeat('v', 20)}},
      // An indented path or address longer than the row: cut at the row's edge (once this
      // wrapped for ever, and F1 or H froze the program).
      {"an indented word longer than the row", "  " + x80, {"  " + repeat('x', 76), "  xxxx"}},
      {"an indent of twenty", repeat(' ', 20) + x80, {repeat(' ', 20) + repeat('x', 58), repeat(' ', 20) + repeat('x', 22)}},
      {"an indent beyond twenty", repeat(' ', 30) + x80,
       {repeat(' ', 30) + repeat('x', 48), repeat(' ', 20) + repeat('x', 32)}},
      {"a word without an indent", x80 + " end", {repeat('x', 78), "xx end"}},
      {"a tab expands before the wrap", "\t" + x80, {repeat(' ', 8) + repeat('x', 70), repeat(' ', 8) + repeat('x', 10)}},
      {"blanks alone", repeat(' ', 100), {repeat(' ', 78), ""}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> pieces;
    tools::wrapHelpLine(c.line, pieces);
    EXPECT_EQ(pieces, c.pieces) << c.what;
    for (const std::string& piece : pieces) EXPECT_LE(piece.size(), 78u) << c.what;
    EXPECT_EQ(nonBlank(pieces), nonBlank({c.line})) << c.what;
  }
}

TEST(HelpFile, TopicsKeysTitlesAndTheirText) {
  const std::vector<tools::HelpTopic> topics =
      tools::parseHelpFile("notes for writers\r\n##A Topic\r\n  " + repeat('x', 80) + "\r\n\r\n##B\r\nline\r\n");
  ASSERT_EQ(topics.size(), 2u);
  EXPECT_EQ(topics[0].key, "##A");
  EXPECT_EQ(topics[0].title, "Topic");
  EXPECT_EQ(topics[0].lines, (std::vector<std::string>{"  " + repeat('x', 76), "  xxxx"}))
      << "the blank line at the topic's end is cut";
  EXPECT_EQ(topics[1].title, "B") << "a topic without a title is named after its key";
  EXPECT_EQ(topics[1].lines, (std::vector<std::string>{"line"}));
}

}  // namespace
