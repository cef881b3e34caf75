// Table text into code page 437 through glibc's iconv.
//
// A conversion runs in two steps: the table's code page into UCS-4, then UCS-4 into 437 with
// "//TRANSLIT", which gives the nearest letter from the transliteration tables of the C.UTF-8
// locale (the C locale has none for accented letters). The locale is used only around the
// conversion (uselocale), so the program's own locale never changes. Each step that cannot
// go on writes "?" and steps over one byte (a byte the table's code page does not define)
// or one character (a character with no letter in 437).
#include "toolkit/code_page.h"

#include <iconv.h>
#include <locale.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

namespace toolkit {
namespace {

constexpr const char* kUcs4 = "UCS-4LE";
constexpr const char* kTo437 = "IBM437//TRANSLIT";
const iconv_t kNoIconv = reinterpret_cast<iconv_t>(-1);  // NOLINT: iconv's own failure value

iconv_t handleOf(void* h) { return static_cast<iconv_t>(h); }

// Runs one step over the whole input; `failed` gives the bytes to write and to step over
// when the step stops at input it cannot take.
template <typename Failed>
void runStep(iconv_t cd, const char* in, std::size_t inLeft, std::vector<char>& out, Failed failed) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  out.resize(std::max<std::size_t>(16, inLeft * 4 + 16));
  std::size_t used = 0;
  while (inLeft > 0) {
    char* at = out.data() + used;
    std::size_t room = out.size() - used;
    char* src = const_cast<char*>(in);   // iconv's signature; the input is not written
    const std::size_t r = iconv(cd, &src, &inLeft, &at, &room);
    const int error = errno;
    used = static_cast<std::size_t>(at - out.data());
    in = src;
    if (r != static_cast<std::size_t>(-1)) break;
    if (error == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    // EILSEQ (input this step cannot take) or EINVAL (the text ends inside a character).
    const std::string_view mark = failed.mark;
    if (out.size() - used < mark.size()) out.resize(out.size() * 2 + mark.size());
    std::memcpy(out.data() + used, mark.data(), mark.size());
    used += mark.size();
    const std::size_t skip = error == EINVAL ? inLeft : std::min(inLeft, failed.skip);
    in += skip;
    inLeft -= skip;
  }
  out.resize(used);
}

// The character one byte is by itself in the code page `cd` converts from; false when the
// byte is no whole character there.
bool characterOf(iconv_t cd, unsigned char byte, std::uint32_t& character) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char in = static_cast<char>(byte);
  char* src = &in;
  std::size_t inLeft = 1;
  unsigned char out[8];
  char* dst = reinterpret_cast<char*>(out);
  std::size_t outLeft = sizeof out;
  if (iconv(cd, &src, &inLeft, &dst, &outLeft) == static_cast<std::size_t>(-1) || outLeft != sizeof out - 4) {
    return false;
  }
  character = static_cast<std::uint32_t>(out[0]) | static_cast<std::uint32_t>(out[1]) << 8 |
              static_cast<std::uint32_t>(out[2]) << 16 | static_cast<std::uint32_t>(out[3]) << 24;
  return true;
}

struct Failure {
  std::string_view mark;
  std::size_t skip;
};

}  // namespace

CodePage::~CodePage() { reset(); }

void CodePage::reset() {
  if (from_ != nullptr) iconv_close(handleOf(from_));
  if (to437_ != nullptr) iconv_close(handleOf(to437_));
  if (letters_ != nullptr) freelocale(static_cast<locale_t>(letters_));
  from_ = to437_ = letters_ = nullptr;
  name_.clear();
  kept_.fill(true);
}

bool CodePage::open(const std::string& name) {
  reset();
  if (name.empty()) return false;
  const iconv_t from = iconv_open(kUcs4, name.c_str());
  if (from == kNoIconv) return false;
  const iconv_t to = iconv_open(kTo437, kUcs4);
  if (to == kNoIconv) {
    iconv_close(from);
    return false;
  }
  from_ = from;
  to437_ = to;
  letters_ = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  name_ = name;

  // Which bytes stand for themselves: those that are alone the character the same byte is
  // in 437. With every byte its own, nothing is converted at all.
  const iconv_t from437 = iconv_open(kUcs4, "IBM437");
  bool allKept = from437 != kNoIconv;
  for (int b = 0; b < 256; ++b) {
    std::uint32_t here = 0, there = 0;
    const bool kept = from437 != kNoIconv && characterOf(from, static_cast<unsigned char>(b), here) &&
                      characterOf(from437, static_cast<unsigned char>(b), there) && here == there;
    kept_[static_cast<std::size_t>(b)] = kept;
    allKept = allKept && kept;
  }
  if (from437 != kNoIconv) iconv_close(from437);
  if (allKept) reset();
  return true;
}

void CodePage::convert(std::string_view text, std::string& out) const {
  std::vector<char> wide, narrow;
  runStep(handleOf(from_), text.data(), text.size(), wide, Failure{std::string_view("?\0\0\0", 4), 1});
  const locale_t before = letters_ != nullptr ? uselocale(static_cast<locale_t>(letters_)) : nullptr;
  runStep(handleOf(to437_), wide.data(), wide.size(), narrow, Failure{"?", 4});
  if (before != nullptr) uselocale(before);
  out.assign(narrow.begin(), narrow.end());
}

std::string_view CodePage::toCp437(std::string_view text, std::string& room) const {
  if (!converts()) return text;
  const bool same = std::all_of(text.begin(), text.end(), [this](char c) {
    return kept_[static_cast<unsigned char>(c)];
  });
  if (same) return text;
  convert(text, room);
  return room;
}

std::string CodePage::toCp437(std::string_view text) const {
  std::string room;
  return std::string(toCp437(text, room));
}

std::string codePageOfDriver(std::uint8_t driver) {
  // The language driver bytes and their code pages, from ESRI's list of dBASE language driver
  // IDs (ArcGIS technical article 21106, "What is the code page of a dBASE file") and
  // Microsoft's table of code page marks ("Code Pages Supported by Visual FoxPro", Visual
  // FoxPro 9 help). 0x57 is "ANSI", the Windows code page of the writing system; ArcGIS on a
  // Western system reads it as 1252, as here. Bytes whose code pages iconv lacks
  // (Kamenicky 0x68, Mazovia 0x69, Mac Greek 0x98) are left out and read as 437.
  struct Mark {
    std::uint8_t driver;
    const char* codePage;
  };
  static constexpr Mark kMarks[] = {
      {0x01, "CP437"},  {0x02, "CP850"},  {0x03, "CP1252"}, {0x04, "MACINTOSH"},
      {0x08, "CP865"},  {0x09, "CP437"},  {0x0A, "CP850"},  {0x0B, "CP437"},
      {0x0D, "CP437"},  {0x0E, "CP850"},  {0x0F, "CP437"},  {0x10, "CP850"},
      {0x11, "CP437"},  {0x12, "CP850"},  {0x13, "CP932"},  {0x14, "CP850"},
      {0x15, "CP437"},  {0x16, "CP850"},  {0x17, "CP865"},  {0x18, "CP437"},
      {0x19, "CP437"},  {0x1A, "CP850"},  {0x1B, "CP437"},  {0x1C, "CP863"},
      {0x1D, "CP850"},  {0x1F, "CP852"},  {0x22, "CP852"},  {0x23, "CP852"},
      {0x24, "CP860"},  {0x25, "CP850"},  {0x26, "CP866"},  {0x37, "CP850"},
      {0x40, "CP852"},  {0x4D, "CP936"},  {0x4E, "CP949"},  {0x4F, "CP950"},
      {0x50, "CP874"},  {0x57, "CP1252"}, {0x58, "CP1252"}, {0x59, "CP1252"},
      {0x64, "CP852"},  {0x65, "CP866"},  {0x66, "CP865"},  {0x67, "CP861"},
      {0x6A, "CP737"},  {0x6B, "CP857"},  {0x6C, "CP863"},  {0x78, "CP950"},
      {0x79, "CP949"},  {0x7A, "CP936"},  {0x7B, "CP932"},  {0x7C, "CP874"},
      {0x7D, "CP1255"}, {0x7E, "CP1256"}, {0x86, "CP737"},  {0x87, "CP852"},
      {0x88, "CP857"},  {0x96, "MAC-CYRILLIC"}, {0x97, "MAC-CENTRALEUROPE"},
      {0xC8, "CP1250"}, {0xC9, "CP1251"}, {0xCA, "CP1254"}, {0xCB, "CP1253"},
      {0xCC, "CP1257"},
  };
  for (const Mark& m : kMarks) {
    if (m.driver == driver) return m.codePage;
  }
  return "";
}

std::string codePageOfCpg(std::string_view contents) {
  std::string text;
  for (char c : contents) {
    if (c == '\r' || c == '\n') break;       // the first line names it
    text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);

  // "ANSI 1252", "OEM 850", "CP1252", "WINDOWS-1252": the number is what counts.
  for (const char* prefix : {"ANSI ", "OEM ", "CP", "WINDOWS-", "IBM"}) {
    const std::size_t n = std::strlen(prefix);
    if (text.size() > n && text.compare(0, n, prefix) == 0 &&
        std::isdigit(static_cast<unsigned char>(text[n])) != 0) {
      text.erase(0, n);
      break;
    }
  }
  if (text == "OEM") return "CP437";
  if (!std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
    return text;   // a name such as UTF-8 or ISO-8859-1, as iconv knows it
  }
  const unsigned long number = std::stoul(text.substr(0, 9));
  if (number == 65001) return "UTF-8";
  if (text.size() >= 5 && text.compare(0, 4, "8859") == 0) return "ISO-8859-" + text.substr(4);   // 88591
  if (number >= 28591 && number <= 28606) return "ISO-8859-" + std::to_string(number - 28590);
  return "CP" + text;
}

}  // namespace toolkit
