// The monitor type question, asked only when "mchoice.ini" exists.
#include "toolkit/monitor_choice.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace {

using toolkit_test::Session;

// No mchoice.ini is written into the folder here, so the mode must come straight from
// configuredScreenMode. The blank first row shows that no bar was drawn.
TEST(MonitorChoice, WithoutTheMarkerFileTheConfiguredModeIsUsed) {
  gyro_test::TempFolder folder;
  Session run{""};  // nothing may be asked
  run.tk.configuredScreenMode = 9;
  toolkit::chooseMonitor(run.tk);
  EXPECT_EQ(run.tk.screenMode, 9);
  EXPECT_EQ(run.row(1), std::string(80, ' '));
}

TEST(MonitorChoice, TheBarAndItsAnswers) {
  struct Case {
    double configured;
    const char* script;
    double mode;
  };
  // Enter, Esc and a letter off the bar keep the configured mode. The letters c, h, e and v give
  // 2, 3, 9 and 12 in either case, whatever was configured.
  const Case cases[] = {
      {12, "Enter", 12}, {12, "Esc", 12}, {12, "\"x\"", 12}, {12, "\"c\"", 2},
      {12, "\"H\"", 3},  {12, "\"e\"", 9}, {2, "\"v\"", 12},  {2, "Enter", 2},
  };
  for (const auto& c : cases) {
    gyro_test::TempFolder folder;
    folder.write("mchoice.ini", "");
    Session run{c.script};
    run.tk.configuredScreenMode = c.configured;
    run.dev->console().writeText("QV3PLOTS");  // the cursor is not at column 1: a new line first
    toolkit::chooseMonitor(run.tk);
    EXPECT_EQ(run.tk.screenMode, c.mode) << c.script;
    // The bar opens with the configured type in capitals: VGA for 12, CGA for 2. It is sought on
    // row 2 because the text written before it left the cursor partway along row 1.
    const std::string bar = c.configured == 12
                                ? "Select monitor type:< VGA >< cga >< herc >< ega >:"
                                : "Select monitor type:< CGA >< herc >< ega >< vga >:";
    EXPECT_EQ(run.row(2).substr(0, bar.size()), bar) << run.dump();
  }
}

}  // namespace
