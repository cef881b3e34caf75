// Table text into code page 437: the input after its first byte as the text of a table in a
// code page the first byte picks (a language driver byte's, or UTF-8 or a multi-byte page),
// and as the contents of a ".cpg" file. The conversion always ends, with the text itself or
// its conversion.
#include "tests/fuzz/fuzz_support.h"
#include "toolkit/code_page.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text = gyro_fuzz::textOf(data + 1, size - 1);
  // Even first bytes name a driver byte's code page; odd ones UTF-8 or a multi-byte page.
  const char* const named[] = {"UTF-8", "CP932", "CP936", "CP949", "CP950", "CP1252", "ISO-8859-2", "CP866"};
  const std::string name = data[0] % 2 == 0 ? toolkit::codePageOfDriver(static_cast<std::uint8_t>(data[0]))
                                            : named[(data[0] / 2) % std::size(named)];
  toolkit::CodePage page;
  page.open(name);
  std::string room;
  const std::string_view out = page.toCp437(text, room);
  if (out.data() != text.data() && out.data() != room.data()) gyro_fuzz::mismatch("where the text lies", text, out);

  static_cast<void>(toolkit::codePageOfCpg(text));
  return 0;
}
