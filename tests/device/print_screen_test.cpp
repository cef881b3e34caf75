// How a screen prints: dark on white, as a printed page of it was.
#include "device/print_screen.h"

#include <gtest/gtest.h>

#include <ios>
#include <vector>

namespace {

TEST(PrintScreen, ColoursPrintDarkOnWhitePaper) {
  struct Case {
    std::uint32_t shown, background, printed;
  };
  const std::vector<Case> cases = {
      {0x000000, 0x000000, 0xFFFFFF},   // the black screen is the paper
      {0x0000AA, 0x0000AA, 0xFFFFFF},   // and so is EGA's blue one
      {0xFFFFFF, 0x000000, 0x000000},   // white text prints black
      {0xAAAAAA, 0x000000, 0x555555},   // light grey dark grey
      {0xFFFF55, 0x000000, 0xAAAA00},   // yellow dark yellow
      {0x55FFFF, 0x000000, 0x00AAAA},   // light cyan cyan
      {0xAA0000, 0x000000, 0xAA0000},   // a dark colour stays
      {0x0000AA, 0x000000, 0x0000AA},
      {0xFF0000, 0x000000, 0xFF0000},   // pure red is neither light nor dark
      {0x000000, 0x0000AA, 0x000000},   // black on a blue screen stays black
  };
  for (const Case& c : cases) {
    EXPECT_EQ(device::printColour(c.shown, c.background), c.printed)
        << std::hex << c.shown << " on " << c.background;
  }
}

TEST(PrintScreen, LongPathsKeepTheirEnd) {
  EXPECT_EQ(device::pathForMessage("/short", 20), "/short");
  EXPECT_EQ(device::pathForMessage("/a/very/long/folder/name/PRINT001.PNG", 20), "...name/PRINT001.PNG");
}

}  // namespace
