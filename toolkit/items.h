// The free-format item reader of the suite's text files ("QV3.ini", the swap file, plot
// files): an item ends at a comma or at the end of a line, leading blanks are skipped, a text
// item may be enclosed in double quotes, and a number is read as far as it forms one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace toolkit {

class ItemReader {
 public:
  explicit ItemReader(std::string text);  // the whole file; CR LF or LF line ends

  bool atEnd() const;                     // nothing but blanks and line ends left
  // A text item (quotes removed); nullopt at the end of the text.
  std::optional<std::string> readText();
  // Whether the last text item read was written in double quotes.
  bool lastTextQuoted() const { return lastQuoted_; }
  // A number item: as far as the text forms a number; a blank after it also ends the item
  // (numbers side by side in print zones), other text after it is skipped up to the comma or
  // line end. nullopt at the end of the text or when the item holds no number (malformed).
  std::optional<double> readNumber();
  // The rest of the current line, whole (the reader then stands at the next line).
  std::optional<std::string> readLine();
  std::size_t lineNumber() const;         // 1-based line of the next item
  std::size_t position() const { return pos_; }   // where the next item starts in the text

 private:
  std::string text_;
  std::size_t pos_ = 0;
  bool lastQuoted_ = false;
};

// One number item of `text` from `pos` on, read as ItemReader::readNumber reads it, `pos`
// moving past it: a value, an item that holds no number (malformed), or the end (nothing but
// blanks and line ends left). The text is everything there is to read: a caller that reads a
// file a piece at a time hands it pieces that end at a line end. No Ctrl+Z is looked for.
enum class NumberItem { Value, Malformed, End };
NumberItem readNumberItem(std::string_view text, std::size_t& pos, double& value);

// A text as an item of the suite's text files, written so that readText gives it back (the
// blanks around it aside; a numeric field's right-aligned labels keep their bytes). Line ends
// and Ctrl+Z, which would end the line or the whole file for the reader, become blanks. The
// text goes in double quotes, each of its own doubled, when the reader would not give it back
// bare: it holds a comma, or, without the blanks around it, starts with a double quote or
// starts or ends with a tab; and always when `quote` asks for it.
std::string textItem(std::string_view text, bool quote = false);
// The same text with line ends and Ctrl+Z as blanks, unquoted: what textItem writes inside.
std::string itemText(std::string_view text);

}  // namespace toolkit
