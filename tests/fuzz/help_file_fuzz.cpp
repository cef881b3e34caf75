// The help viewer's reader of help files: any text into topics, every shown line within the
// viewer's 78 columns.
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/fuzz_support.h"
#include "tools/help_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<tools::HelpTopic> topics = tools::parseHelpFile(gyro_fuzz::textOf(data, size));
  for (const tools::HelpTopic& topic : topics) {
    for (const std::string& line : topic.lines) {
      if (line.size() > static_cast<std::size_t>(tools::kHelpTextWidth)) {
        std::fprintf(stderr, "help file: a line of %zu columns in topic %s\n", line.size(), topic.key.c_str());
        std::abort();
      }
    }
  }
  return 0;
}
