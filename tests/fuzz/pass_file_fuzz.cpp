// The pass file "pass.ace", read as the front program reads it at start, then written back
// as the return to the main menu writes it and read again: the database named must survive
// the round trip (but for the blanks around it, and with line ends and Ctrl+Z as blanks).
#include "front/front_state.h"
#include "front/startup.h"
#include "tests/fuzz/fuzz_support.h"
#include "toolkit/items.h"
#include "toolkit/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto dev = gyro_fuzz::headlessDevice();
  gyro_fuzz::writeScratch("pass.ace", gyro_fuzz::textOf(data, size));
  front::FrontContext f(*dev);
  front::readPassFile(f);
  const std::string first = f.tk.databasePath;

  gyro_fuzz::writeScratch("pass.ace", front::passFileText(f));
  front::FrontContext again(*dev);
  front::readPassFile(again);
  std::string expected(toolkit::trimBoth(toolkit::itemText(first)));
  if (expected == "NULL") expected.clear();
  gyro_fuzz::expectSame("the database of the pass file", expected, again.tk.databasePath);
  gyro_fuzz::expectSame("the main menu tag", again.st.mainMenuTag, "RESTART");
  return 0;
}
