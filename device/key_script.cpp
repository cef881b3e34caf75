// The key script reader: items separated by blanks or line ends, "#" to the end of the line a
// comment. Every error names the line of the item, so a long script is easy to mend.
#include "device/key_script.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <string>

#include "device/cp437.h"
#include "device/keys.h"

namespace device {
namespace {

// The most text cells a click or drag may lie from the screen's corner: far beyond every
// screen, and small enough that the pointer position in driver units (8 a cell) is a plain
// int. The most steps of a drag and notches of a wheel item, likewise.
constexpr int kMostClickCells = 10000;
constexpr int kMostSteps = 10000;

class ScriptReader {
 public:
  explicit ScriptReader(std::string_view text) : text_(text) {
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;   // the mark some editors put first
  }

  std::vector<ScriptItem> readAll() {
    std::vector<ScriptItem> items;
    for (;;) {
      skipBlanksAndComments();
      if (pos_ >= text_.size()) return items;
      const int itemLine = line_;
      if (text_[pos_] == '"') {
        for (char c : toCodePage(quoted())) {
          ScriptItem item;
          item.kind = ScriptItem::Kind::Key;
          item.key = std::string(1, c);
          items.push_back(std::move(item));
        }
        continue;
      }
      const std::string word = bareWord();
      ScriptItem item;
      if (std::string key = keys::keyFromName(word); !key.empty()) {
        item.kind = ScriptItem::Kind::Key;
        item.key = std::move(key);
      } else if (word.size() == 1) {
        // A lone character is its own key: "A" as a menu's letter.
        item.kind = ScriptItem::Kind::Key;
        item.key = word;
      } else if (lower(word) == "click" || lower(word) == "rclick") {
        item.kind = lower(word) == "click" ? ScriptItem::Kind::Click : ScriptItem::Kind::RightClick;
        item.row = number(word, itemLine, 1, kMostClickCells);
        item.column = number(word, itemLine, 1, kMostClickCells);
      } else if (lower(word) == "drag") {
        item.kind = ScriptItem::Kind::Drag;
        item.row = number(word, itemLine, 1, kMostClickCells);
        item.column = number(word, itemLine, 1, kMostClickCells);
        item.toRow = number(word, itemLine, 1, kMostClickCells);
        item.toColumn = number(word, itemLine, 1, kMostClickCells);
        item.count = numberFollows() ? number(word, itemLine, 1, kMostSteps) : kDragStepsByDefault;
      } else if (lower(word) == "wheel") {
        item.kind = ScriptItem::Kind::Wheel;
        item.count = number(word, itemLine, -kMostSteps, kMostSteps);
        if (item.count == 0) fail(itemLine, "wheel needs a number of notches other than 0");
      } else if (lower(word) == "idle") {
        item.kind = ScriptItem::Kind::Idle;
        item.count = number(word, itemLine, 0, std::numeric_limits<int>::max());
      } else if (lower(word) == "snap" || lower(word) == "text") {
        item.kind = lower(word) == "snap" ? ScriptItem::Kind::Snap : ScriptItem::Kind::Text;
        skipBlanks();
        if (pos_ >= text_.size() || text_[pos_] == '\n' || text_[pos_] == '#')
          fail(itemLine, word + " needs a file name");
        item.path = text_[pos_] == '"' ? quoted() : bareWord();
      } else {
        fail(itemLine, "unknown item \"" + word + "\"");
      }
      items.push_back(std::move(item));
    }
  }

 private:
  [[noreturn]] static void fail(int line, const std::string& what) {
    throw ScriptError("key script " + std::to_string(line) + ": " + what);
  }

  static std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  }

  static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

  void skipBlanks() {
    while (pos_ < text_.size() && text_[pos_] != '\n' && isBlank(text_[pos_])) ++pos_;
  }

  void skipBlanksAndComments() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (isBlank(c)) {
        ++pos_;
      } else if (c == '#') {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else {
        return;
      }
    }
  }

  std::string bareWord() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !isBlank(text_[pos_])) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }

  // The argument of click, rclick, drag, wheel or idle: a whole number from `least` to
  // `most` on the same line.
  int number(const std::string& word, int itemLine, int least, int most) {
    skipBlanks();
    const std::string digits = bareWord();
    int value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
        value < least || value > most) {
      const std::string upTo = most == std::numeric_limits<int>::max() ? "" : " to " + std::to_string(most);
      const std::string wanted = least < 0   ? "a whole number from " + std::to_string(least) + upTo
                                 : least > 0 ? "numbers from 1" + upTo
                                             : "a number from 0" + upTo;
      fail(itemLine, word + " needs " + wanted + (digits.empty() ? std::string() : ", not \"" + digits + "\""));
    }
    return value;
  }

  // Whether a number comes next on the same line (the optional steps of a drag).
  bool numberFollows() {
    skipBlanks();
    return pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])) != 0;
  }

  // A quoted text: \" and \\ stand for themselves, any other backslash is kept as written
  // (so "C:\DATA\TREES.DBF" types what it shows).
  std::string quoted() {
    const int startLine = line_;
    ++pos_;
    std::string out;
    for (;;) {
      if (pos_ >= text_.size()) fail(startLine, "a quoted text has no closing quote");
      const char c = text_[pos_++];
      if (c == '"') break;
      if (c == '\n') ++line_;
      if (c == '\\' && pos_ < text_.size() && (text_[pos_] == '"' || text_[pos_] == '\\')) {
        out += text_[pos_++];
        continue;
      }
      out += c;
    }
    if (pos_ < text_.size() && !isBlank(text_[pos_]))
      fail(line_, "a quoted text must be followed by a blank");
    return out;
  }

  // Script files are written in UTF-8; the programs see code page 437. A byte that does not
  // start a valid UTF-8 character with a code page 437 equivalent is taken as it stands.
  static std::string toCodePage(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
      const auto b = static_cast<unsigned char>(text[i]);
      int length = b >= 0xF0 && b < 0xF8 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 1;
      if (b >= 0xF8) length = 1;
      if (length > 1 && i + static_cast<std::size_t>(length) <= text.size()) {
        char32_t code = b & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
          const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
          if ((next & 0xC0) != 0x80) valid = false;
          code = (code << 6) | (next & 0x3F);
        }
        const int mapped = valid ? unicodeToCp437(code) : -1;
        if (mapped >= 0) {
          out += static_cast<char>(mapped);
          i += static_cast<std::size_t>(length);
          continue;
        }
      }
      out += text[i++];
    }
    return out;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace

bool isPointerItem(ScriptItem::Kind kind) {
  return kind == ScriptItem::Kind::Click || kind == ScriptItem::Kind::RightClick ||
         kind == ScriptItem::Kind::Drag || kind == ScriptItem::Kind::Wheel;
}

std::vector<ScriptItem> parseKeyScript(std::string_view text) {
  return ScriptReader(text).readAll();
}

}  // namespace device
