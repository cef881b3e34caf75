// The help viewer's command line in both programs, recorded by a stand-in "vxhelp".
#include "toolkit/help_launch.h"

#include <gtest/gtest.h>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace {

using toolkit_test::Session;

// Foreground plus 16 times background gives the number after the slash: 15 on 1 is 15 + 16 = 31.
TEST(HelpLaunch, CommandLines) {
  struct Case {
    toolkit::Program program;
    // Held as doubles so a row can carry halves, which round to even (2.5 to 2, 3.5 to 4, so 2 +
    // 64 = 66), and values beyond 16 bits. Those are clamped before the sum, which is itself
    // wider: 32767 + 16 * 32767 = 557039.
    double foreground, background;
    // An empty topic drops the /K switch altogether.
    const char* topic;
    const char* command;
  };
  const Case cases[] = {
      {toolkit::Program::Front, 15, 1, "##GRAF", "vxhelp qvgyro.hlp /31 /K##GRAF"},
      {toolkit::Program::Plot, 15, 1, "", "vxhelp qvhelp.330 /31"},
      {toolkit::Program::Plot, 15, 1, "##3DPLOT", "vxhelp qvhelp.330 /31 /K##3DPLOT"},
      {toolkit::Program::Front, 7, 0, "", "vxhelp qvgyro.hlp /7"},
      {toolkit::Program::Front, 2.5, 3.5, "", "vxhelp qvgyro.hlp /66"},  // rounded: 2 on 4
      // A huge colour of "QV3.ini" once overflowed the code: each is held as the programs'
      // 16-bit integers hold it.
      {toolkit::Program::Front, 1e30, 1e30, "", "vxhelp qvgyro.hlp /557039"},
      {toolkit::Program::Plot, -1e30, -1e30, "", "vxhelp qvhelp.330 /-557056"},
  };
  for (const auto& c : cases) {
    Session run{"", c.program};
    run.tk.colours.screen = toolkit::ColourPair{c.foreground, c.background};
    run.tk.helpTopic = c.topic;
    EXPECT_EQ(toolkit::helpCommandLine(run.tk), c.command);
  }
}

TEST(HelpLaunch, RunsTheViewerAndRestoresTheScreen) {
  for (const auto program : {toolkit::Program::Front, toolkit::Program::Plot}) {
    gyro_test::TempFolder folder;
    folder.installProgram("record_args", "vxhelp");
    // Set before the launch so that the started program inherits it. Declared after the folder, it
    // is also undone before the folder goes.
    gyro_test::ScopedEnv record("QV3_RECORD", (folder.path() / "record.txt").string());
    Session run{"", program};
    run.tk.colours.screen = toolkit::ColourPair{15, 1};
    // Only one program gets a topic, so the two passes cover a launch with /K and one without.
    if (program == toolkit::Program::Front) run.tk.helpTopic = "##GRAF";
    toolkit::resetTextScreen(run.tk);
    // Text on row 1 gives the launch something to clear; without it the blank row checked below
    // would prove nothing.
    run.dev->console().writeText("old screen");
    toolkit::launchHelp(run.tk);
    EXPECT_EQ(folder.read("record.txt"), program == toolkit::Program::Front
                                             ? "vxhelp|qvgyro.hlp /31 /K##GRAF|\n"
                                             : "vxhelp|qvhelp.330 /31|\n");
    EXPECT_EQ(run.row(1), std::string(80, ' ')) << run.dump();
    // The front program resets its text screen in the screen pair; the plot program leaves
    // the redrawing to its caller.
    EXPECT_EQ(run.colours(1, 1, 1), program == toolkit::Program::Front ? "15/1" : "7/0");
  }
}

TEST(HelpLaunch, AViewerThatCannotStartIsToldInABox) {
  for (const auto program : {toolkit::Program::Front, toolkit::Program::Plot}) {
    gyro_test::TempFolder folder;
    // Plain text with neither a #! line nor an executable header, so starting it fails with the
    // "Exec format error" expected below.
    folder.writeProgram("vxhelp", "this is no program\n");
    // The screen is saved while the box is up, then Enter closes it. The x must stay unread until
    // the last check, which shows the box took no key beyond Enter.
    Session run{"text box.txt Enter \"x\"", program};
    toolkit::launchHelp(run.tk);
    const std::string box = folder.read("box.txt");
    EXPECT_NE(box.find("The help viewer vxhelp could not be started:"), std::string::npos) << box;
    EXPECT_NE(box.find("Exec format error"), std::string::npos) << box;
    EXPECT_EQ(run.dev->console().readKey(), "x") << "Enter closed the box";
  }
}

}  // namespace
