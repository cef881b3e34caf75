// The help files of the suite's help viewer: plain code page 437 text in topics.
//
// A line that starts with "##" opens a topic: the key up to the first blank, then the topic's
// title; the lines up to the next topic line are its text, tabs expanded to every eighth
// column and lines longer than the viewer's 78 columns wrapped. Lines before the first topic
// are notes for the file's writers and are not shown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tools {

inline constexpr int kHelpTextWidth = 78;   // columns 2 to 79 of the viewer

struct HelpTopic {
  std::string key;     // "##3DPLOT"
  std::string title;
  std::vector<std::string> lines;   // each at most kHelpTextWidth columns
};

// The topics of a help file's text, trailing blank lines of each topic cut.
std::vector<HelpTopic> parseHelpFile(std::string_view text);

// One text line broken into pieces of at most kHelpTextWidth columns, appended to `out`: at
// the last blank that fits after the line's indent, or, for a word too long for the row, at
// the row's edge. Continuation pieces keep the line's indent (at most 20 columns).
void wrapHelpLine(std::string_view line, std::vector<std::string>& out);

}  // namespace tools
