// Text of a table in its own code page, turned into code page 437, the code page of the
// screen and of the swap file, through glibc's iconv.
//
// A table says its code page by a ".cpg" file beside it ("UTF-8", "1252", "ANSI 1252") or by
// its language driver byte (header byte 29); codePageOfCpg and codePageOfDriver turn either
// into an iconv name. A letter that code page 437 lacks becomes the nearest letter without
// its accent ("ã" -> "a"); what has no such letter becomes "?". A table without a mark, or
// marked 437, keeps its bytes exactly.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace toolkit {

// One conversion into code page 437. It holds iconv's working state, so each thread that
// converts needs a CodePage of its own.
class CodePage {
 public:
  CodePage() = default;
  ~CodePage();
  CodePage(const CodePage&) = delete;
  CodePage& operator=(const CodePage&) = delete;

  // Converts from the code page of that iconv name from now on; false, converting nothing,
  // for "" and a name iconv does not know. A code page whose every byte is its own in 437
  // (437 itself) is known and converts nothing.
  bool open(const std::string& name);
  void reset();                          // no conversion: text passes unchanged
  bool converts() const { return from_ != nullptr; }
  const std::string& name() const { return name_; }   // "" when nothing converts

  // The text in code page 437: a view of `text` itself when no byte changes, else of `room`.
  std::string_view toCp437(std::string_view text, std::string& room) const;
  std::string toCp437(std::string_view text) const;

 private:
  void convert(std::string_view text, std::string& out) const;

  void* from_ = nullptr;        // iconv: the table's code page -> UCS-4
  void* to437_ = nullptr;       // iconv: UCS-4 -> 437, with the nearest letters
  void* letters_ = nullptr;     // the locale whose tables give the nearest letters
  std::array<bool, 256> kept_{};  // bytes that stand for the same character in 437
  std::string name_;
};

// The code page a language driver byte names, as an iconv name ("CP1252", "CP437"); "" for
// 0 (no mark) and for a byte not in the published lists.
std::string codePageOfDriver(std::uint8_t driver);

// The code page a ".cpg" file names ("UTF-8", "1252", "ANSI 1252", "88591", "ISO-8859-1"), as
// an iconv name; "OEM", the PC's own code page, is "CP437"; "" for an empty file.
std::string codePageOfCpg(std::string_view contents);

}  // namespace toolkit
