// The free-format item reader of "QV3.ini", the swap file and saved plots: any text read as
// text items only, as number items only, and as a mix of texts, numbers and whole lines.
// Every read that finds an item takes at least one byte, so a text of n bytes gives at most
// n + 1 items; and a text item written again by the item writer reads back the same.
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/fuzz_support.h"
#include "toolkit/items.h"
#include "toolkit/text.h"

namespace {

enum class Reads { Texts, Numbers, Mixed };

void readAll(const std::string& text, Reads reads) {
  toolkit::ItemReader reader(text);
  std::size_t found = 0;
  for (std::size_t i = 0;; ++i) {
    const int kind = reads == Reads::Texts ? 0 : reads == Reads::Numbers ? 1 : static_cast<int>(i % 3);
    bool any = false;
    if (kind == 0) {
      if (std::optional<std::string> item = reader.readText()) {
        any = true;
        // Written again on a line of its own and read back: the same, but for the blanks
        // around it (which a bare item loses).
        toolkit::ItemReader again(toolkit::textItem(*item) + "\r\n");
        const std::optional<std::string> back = again.readText();
        gyro_fuzz::expectSame("a text item written and read again", toolkit::trimBoth(*item),
                              toolkit::trimBoth(back.value_or("<nothing>")));
      }
    } else if (kind == 1) {
      // A malformed number is no item but is passed over all the same.
      any = reader.readNumber().has_value() || !reader.atEnd();
    } else {
      any = reader.readLine().has_value();
    }
    if (!any && reader.atEnd()) return;
    if (++found > text.size() + 1) {
      std::fprintf(stderr, "item reader: an item that takes no byte (line %zu)\n", reader.lineNumber());
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(gyro_fuzz::textOf(data, size));
  readAll(text, Reads::Texts);
  readAll(text, Reads::Numbers);
  readAll(text, Reads::Mixed);
  return 0;
}
