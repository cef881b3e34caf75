// The free-format item reader, read the way BASIC's INPUT # reads a file:
//
// - An item ends at a comma or at the end of its line; the comma is taken with the item.
//   Line ends are CR LF, LF or a lone CR; a Ctrl+Z ends the text, as on DOS.
// - Leading blanks are skipped. A text item that starts with a double quote runs to the
//   closing quote (commas inside are kept, and two double quotes stand for one) or, lacking
//   one, to the end of the line; whatever follows the closing quote up to the item's end is
//   skipped. An unquoted text item is the
//   text up to the comma or line end, without its trailing blanks. An empty line is an empty
//   text item.
// - A number item first passes over blanks and line ends (so a record's numbers may run over
//   several lines and empty lines between them do not count), then takes a sign, digits, a
//   point and digits, and an exponent (E or D, a sign, digits) as far as they go. A blank
//   after the number ends the item too (so "  1   2" holds two numbers), and the blanks up to
//   a following comma or line end are part of it; other text right after the number is
//   skipped up to the comma or line end.
#include "toolkit/items.h"

#include <algorithm>
#include <utility>

#include "toolkit/numbers.h"

namespace toolkit {

namespace {

constexpr char kEndOfFile = '\x1a';

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

ItemReader::ItemReader(std::string text) : text_(std::move(text)) {
  const std::size_t eof = text_.find(kEndOfFile);
  if (eof != std::string::npos) text_.resize(eof);
}

bool ItemReader::atEnd() const {
  return std::all_of(text_.begin() + static_cast<std::ptrdiff_t>(pos_), text_.end(),
                     [](char c) { return isBlank(c) || isLineEnd(c); });
}

std::size_t ItemReader::lineNumber() const {
  std::size_t line = 1;
  for (std::size_t i = 0; i < pos_ && i < text_.size(); ++i) {
    if (text_[i] == '\n') {
      ++line;
    } else if (text_[i] == '\r' && (i + 1 >= text_.size() || text_[i + 1] != '\n')) {
      ++line;  // a lone CR ends a line too
    }
  }
  return line;
}

// Steps over one line end at pos_ (CR LF counts as one).
static void skipLineEnd(const std::string& text, std::size_t& pos) {
  if (pos < text.size() && text[pos] == '\r') ++pos;
  if (pos < text.size() && text[pos] == '\n') ++pos;
}

// Skips to the end of the current item and over its separator.
static void finishItem(const std::string& text, std::size_t& pos) {
  while (pos < text.size() && text[pos] != ',' && !isLineEnd(text[pos])) ++pos;
  if (pos < text.size() && text[pos] == ',') {
    ++pos;
  } else {
    skipLineEnd(text, pos);
  }
}

std::optional<std::string> ItemReader::readText() {
  if (pos_ >= text_.size()) return std::nullopt;
  while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
  std::string item;
  lastQuoted_ = pos_ < text_.size() && text_[pos_] == '"';
  if (lastQuoted_) {
    ++pos_;
    while (pos_ < text_.size() && !isLineEnd(text_[pos_])) {
      if (text_[pos_] == '"') {
        if (pos_ + 1 >= text_.size() || text_[pos_ + 1] != '"') break;
        ++pos_;   // a doubled quote is one quote of the text
      }
      item += text_[pos_++];
    }
    if (pos_ < text_.size() && text_[pos_] == '"') ++pos_;
  } else {
    while (pos_ < text_.size() && text_[pos_] != ',' && !isLineEnd(text_[pos_])) item += text_[pos_++];
    while (!item.empty() && isBlank(item.back())) item.pop_back();
  }
  finishItem(text_, pos_);
  return item;
}

std::optional<double> ItemReader::readNumber() {
  while (pos_ < text_.size() && (isBlank(text_[pos_]) || isLineEnd(text_[pos_]))) ++pos_;
  if (pos_ >= text_.size()) return std::nullopt;

  // The number is read in place: [pos_, i) holds it once its extent is known.
  std::size_t i = pos_;
  if (text_[i] == '-' || text_[i] == '+') ++i;
  bool anyDigit = false;
  while (i < text_.size() && isDigit(text_[i])) {
    ++i;
    anyDigit = true;
  }
  if (i < text_.size() && text_[i] == '.') {
    ++i;
    while (i < text_.size() && isDigit(text_[i])) {
      ++i;
      anyDigit = true;
    }
  }
  if (anyDigit && i < text_.size() &&
      (text_[i] == 'E' || text_[i] == 'e' || text_[i] == 'D' || text_[i] == 'd')) {
    // An exponent counts only with digits; without them the number ends before the letter.
    std::size_t j = i + 1;
    if (j < text_.size() && (text_[j] == '-' || text_[j] == '+')) ++j;
    if (j < text_.size() && isDigit(text_[j])) {
      while (j < text_.size() && isDigit(text_[j])) ++j;
      i = j;
    }
  }
  const std::string_view number = std::string_view(text_).substr(pos_, i - pos_);
  pos_ = i;
  // A blank ends a number, as a comma or a line end does: numbers written side by side in
  // print zones are separate items. Blanks up to a following comma or line end belong to
  // this item; anything else right after the number is skipped up to the item's end.
  std::size_t j = pos_;
  while (j < text_.size() && isBlank(text_[j])) ++j;
  const bool endedByBlank = j > pos_;
  if (j >= text_.size() || text_[j] == ',' || isLineEnd(text_[j]) || !endedByBlank) {
    finishItem(text_, pos_);
  } else {
    pos_ = j;
  }
  if (!anyDigit) return std::nullopt;
  return decimalValue(number);
}

std::string itemText(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (isLineEnd(c) || c == kEndOfFile) c = ' ';
  }
  return out;
}

std::string textItem(std::string_view text, bool quote) {
  std::string item = itemText(text);
  const std::size_t first = item.find_first_not_of(' ');
  if (first != std::string::npos) {
    const char front = item[first];
    const char back = item[item.find_last_not_of(' ')];
    quote = quote || front == '"' || front == '\t' || back == '\t';
  }
  if (!quote && item.find(',') == std::string::npos) return item;
  std::string quoted = "\"";
  for (char c : item) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  quoted += '"';
  return quoted;
}

std::optional<std::string> ItemReader::readLine() {
  if (pos_ >= text_.size()) return std::nullopt;
  std::string line;
  while (pos_ < text_.size() && !isLineEnd(text_[pos_])) line += text_[pos_++];
  skipLineEnd(text_, pos_);
  return line;
}

}  // namespace toolkit
