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
static void skipLineEnd(std::string_view text, std::size_t& pos) {
  if (pos < text.size() && text[pos] == '\r') ++pos;
  if (pos < text.size() && text[pos] == '\n') ++pos;
}

// Skips to the end of the current item and over its separator.
static void finishItem(std::string_view text, std::size_t& pos) {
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

NumberItem readNumberItem(std::string_view text, std::size_t& pos, double& value) {
  while (pos < text.size() && (isBlank(text[pos]) || isLineEnd(text[pos]))) ++pos;
  if (pos >= text.size()) return NumberItem::End;

  // The number is read in place: [pos, i) holds it once its extent is known.
  std::size_t i = pos;
  if (text[i] == '-' || text[i] == '+') ++i;
  bool anyDigit = false;
  while (i < text.size() && isDigit(text[i])) {
    ++i;
    anyDigit = true;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) {
      ++i;
      anyDigit = true;
    }
  }
  if (anyDigit && i < text.size() &&
      (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    // An exponent counts only with digits; without them the number ends before the letter.
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
    if (j < text.size() && isDigit(text[j])) {
      while (j < text.size() && isDigit(text[j])) ++j;
      i = j;
    }
  }
  const std::string_view number = text.substr(pos, i - pos);
  pos = i;
  // A blank ends a number, as a comma or a line end does: numbers written side by side in
  // print zones are separate items. Blanks up to a following comma or line end belong to
  // this item; anything else right after the number is skipped up to the item's end.
  std::size_t j = pos;
  while (j < text.size() && isBlank(text[j])) ++j;
  const bool endedByBlank = j > pos;
  if (j >= text.size() || text[j] == ',' || isLineEnd(text[j]) || !endedByBlank) {
    finishItem(text, pos);
  } else {
    pos = j;
  }
  if (!anyDigit) return NumberItem::Malformed;
  value = decimalValue(number);
  return NumberItem::Value;
}

std::optional<double> ItemReader::readNumber() {
  double value = 0;
  if (readNumberItem(text_, pos_, value) != NumberItem::Value) return std::nullopt;
  return value;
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
