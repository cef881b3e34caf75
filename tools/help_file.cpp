// The help viewer's reading of a help file: topics, tabs and the wrapping of long lines.
#include "tools/help_file.h"

#include <algorithm>

namespace tools {
namespace {

constexpr std::size_t kWidth = kHelpTextWidth;
constexpr std::size_t kMostIndent = 20;

std::string expandTabs(std::string_view line) {
  std::string out;
  for (char c : line) {
    if (c == '\t') {
      out.append(8 - out.size() % 8, ' ');
    } else if (c != '\r') {
      out += c;
    }
  }
  return out;
}

}  // namespace

void wrapHelpLine(std::string_view line, std::vector<std::string>& out) {
  std::string rest = expandTabs(line);
  // Continuation pieces keep the indent of the line they continue.
  const std::size_t indent = std::min(rest.find_first_not_of(' '), kMostIndent);
  while (rest.size() > kWidth) {
    // A break must leave text on the piece: a blank inside the indent is none, so a word that
    // runs from the indent past the edge is cut at the edge. Every piece thus takes at least
    // kWidth - indent characters of the line, and the loop ends.
    const std::size_t text = rest.find_first_not_of(' ');
    std::size_t cut = rest.rfind(' ', kWidth);
    if (cut == std::string::npos || text == std::string::npos || cut <= text) cut = kWidth;
    out.push_back(rest.substr(0, cut));
    const std::size_t next = rest.find_first_not_of(' ', cut);
    rest = next == std::string::npos ? "" : std::string(indent, ' ') + rest.substr(next);
  }
  out.push_back(std::move(rest));
}

std::vector<HelpTopic> parseHelpFile(std::string_view text) {
  std::vector<HelpTopic> topics;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.substr(0, 2) == "##") {
      HelpTopic topic;
      const std::size_t blank = std::min(line.find(' '), line.size());
      topic.key = std::string(line.substr(0, blank));
      const std::size_t title = line.find_first_not_of(' ', blank);
      topic.title = title == std::string_view::npos ? topic.key.substr(2) : std::string(line.substr(title));
      topics.push_back(std::move(topic));
    } else if (!topics.empty()) {
      wrapHelpLine(line, topics.back().lines);
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  for (HelpTopic& topic : topics)
    while (!topic.lines.empty() && topic.lines.back().find_first_not_of(' ') == std::string::npos)
      topic.lines.pop_back();
  return topics;
}

}  // namespace tools
