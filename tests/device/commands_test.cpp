// The command interpreter: command lines reaching the child verbatim, program lookup, and a
// child program continuing its parent's key script.
#include "device/commands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "device/device.h"
#include "device/keys.h"
#include "device/program_exit.h"
#include "device/screen_file.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace device {
namespace {

// Runs small helper programs through runCommand, findProgram and startInPlace and checks what
// reached them and what came back. Each fixture test gets its own temporary folder, and QV3_RECORD
// names a file there into which the installed helpers write what they were given. The parent is a
// headless device with an empty key script, which tests about scripts replace with their own. A
// typical test installs a helper under a program name, runs a command line and compares the record
// or the returned status.
class CommandsTest : public testing::Test {
 protected:
  // The folder must be declared first: the line below builds its path from it, and members are
  // destroyed in reverse order, so the variable is restored before the folder goes.
  gyro_test::TempFolder folder;
  gyro_test::ScopedEnv record{"QV3_RECORD", (folder.path() / "record.txt").string()};
  std::unique_ptr<Device> dev = Device::headless("");
};

// The record holds the name the child was started under, then the tail between bars. Only one
// blank after the name is a separator, so the two blanks of the second case leave a tail of one.
// The last case is typed in lower case yet records VXPRT, the spelling of the installed file.
TEST_F(CommandsTest, CommandLineTailReachesTheChildVerbatim) {
  folder.installProgram("record_args", "VXPRT");
  folder.installProgram("record_args", "QV3PLOTS");
  struct Case {
    const char* line;
    const char* recorded;
  };
  const Case cases[] = {
      {"VXPRT /PAGE  /R300", "VXPRT|/PAGE  /R300|\n"},
      {"QV3PLOTS  ", "QV3PLOTS| |\n"},
      {"QV3PLOTS", "QV3PLOTS||\n"},
      {"QV3PLOTS TREES.GRF /D:12345678", "QV3PLOTS|TREES.GRF /D:12345678|\n"},
      {"vxprt a;b|c $(x) \"q\" > out", "VXPRT|a;b|c $(x) \"q\" > out|\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A record left by the previous case could otherwise pass for this one if the child failed to
    // write.
    std::filesystem::remove(folder.path() / "record.txt");
    EXPECT_EQ(runCommand(*dev, c.line), 0);
    EXPECT_EQ(folder.read("record.txt"), c.recorded);
  }
  // Had a shell read the last command line, the redirection would have created this file.
  EXPECT_FALSE(folder.exists("out"));
}

TEST_F(CommandsTest, ProgramsAreFoundIgnoringCaseAndDosExtension) {
  folder.installProgram("record_args", "QV3ENTRY");
  std::filesystem::create_directory(folder.path() / "Tools");
  folder.installProgram("record_args", "Tools/vxhelp");
  const std::string here = folder.path().string();
  EXPECT_EQ(findProgram("QV3ENTRY"), here + "/QV3ENTRY");
  EXPECT_EQ(findProgram("qv3entry"), here + "/QV3ENTRY");
  // An .exe ending is dropped when the bare name exists, while the .dat ending below is not, so
  // that lookup finds nothing.
  EXPECT_EQ(findProgram("qv3entry.exe"), here + "/QV3ENTRY");
  // The backslash separates folders, case is ignored in the folder as well as in the file name,
  // and the result has the spelling found on disk.
  EXPECT_EQ(findProgram("TOOLS\\VXHELP"), here + "/Tools/vxhelp");
  EXPECT_EQ(findProgram("qv3entry.dat"), "");
  EXPECT_EQ(findProgram("NOSUCHPROGRAM"), "");
  // Not a program: a plain file of that name is passed over.
  folder.write("QV3", "text");
  EXPECT_EQ(findProgram("QV3"), "");
  // The running program's own folder comes after the current one.
  EXPECT_EQ(findProgram("record_args"), std::string(GYRO_BIN_DIR) + "/record_args");
}

// The current folder first (in any spelling), then the running program's folder, then PATH.
TEST_F(CommandsTest, ProgramsAreLookedForHereThenBesideThisProgramThenOnPath) {
  std::filesystem::create_directory(folder.path() / "onpath");
  folder.installProgram("record_args", "onpath/record_args");
  folder.installProgram("record_args", "onpath/Only_On_Path");
  // PATH is replaced as a whole, so no program installed on the machine can affect the lookups.
  gyro_test::ScopedEnv path{"PATH", (folder.path() / "onpath").string()};
  const std::string here = folder.path().string();
  // The name exists beside this program and on PATH but not yet here, so this shows the second
  // place winning over the third.
  EXPECT_EQ(findProgram("record_args"), std::string(GYRO_BIN_DIR) + "/record_args");
  EXPECT_EQ(findProgram("ONLY_ON_PATH"), here + "/onpath/Only_On_Path");
  // A copy in the current folder now wins although its spelling differs from the request and the
  // one beside this program matches exactly: place counts before spelling.
  folder.installProgram("record_args", "Record_Args");
  EXPECT_EQ(findProgram("record_args"), here + "/Record_Args");
}

TEST_F(CommandsTest, MissingProgramIsReportedAndGivesMinusOne) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(runCommand(*dev, "NOSUCHPROGRAM /X"), -1);
  // The message names the program alone, without the arguments that followed it.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "cannot find the program \"NOSUCHPROGRAM\"\n");

  // Why, in a line a message box can show: no such program, or one that does not start.
  std::string why;
  testing::internal::CaptureStderr();
  EXPECT_EQ(runCommand(*dev, "NOSUCHPROGRAM /X", {}, &why), -1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(why, "no such program here, beside this one or on the PATH");
  // This file is found and executable but has neither a binary format nor a #! line, so starting
  // it fails with the system's own error text. The result is again -1, and only the reason tells
  // the two failures apart.
  folder.writeProgram("broken", "no program\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(runCommand(*dev, "BROKEN", {}, &why), -1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(why, "Exec format error");
}

TEST_F(CommandsTest, AChildIsGivenTheVariablesAskedFor) {
  folder.writeProgram("env", "#!/bin/sh\nprintf '%s' \"$QV3_UNATTENDED\" > seen.txt\n");
  EXPECT_EQ(runCommand(*dev, "ENV", {{kUnattendedVariable, "1"}}), 0);
  EXPECT_EQ(folder.read("seen.txt"), "1");
  // The variable belonged to the first child only. The redirection truncates seen.txt, so an empty
  // file means this second child saw no value; the check needs QV3_UNATTENDED to be unset in the
  // surrounding environment.
  EXPECT_EQ(runCommand(*dev, "ENV"), 0);
  EXPECT_EQ(folder.read("seen.txt"), "");
}

TEST_F(CommandsTest, ExitStatusOfTheChildIsReturned) {
  folder.writeProgram("fails", "#!/bin/sh\nexit 7\n");
  EXPECT_EQ(runCommand(*dev, "FAILS"), 7);
}

TEST_F(CommandsTest, ChildSeesTheScreenItStartedOn) {
  // The child copies the screen file named by QV3_SCREEN into the test folder, where it can be
  // read after the child has ended.
  folder.writeProgram("copy_screen", "#!/bin/sh\ncp \"$QV3_SCREEN\" screen.bin\n");
  dev->console().setGraphicsMode(12);
  dev->console().setPixel(5, 7, 12);
  dev->console().placeCursor(30, 2);
  dev->console().writeText("Z");
  EXPECT_EQ(runCommand(*dev, "copy_screen"), 0);
  Screen copy;
  ASSERT_TRUE(readScreenFile("screen.bin", copy));
  EXPECT_EQ(copy.mode(), 12);
  EXPECT_EQ(copy.pixel(5, 7), 12);
  // The neighbouring pixel shows that just the one pixel was set, not a filled area.
  EXPECT_EQ(copy.pixel(6, 7), 0);
  EXPECT_EQ(copy.cell(30, 2).ch, 'Z');
  EXPECT_EQ(copy.palette(), dev->screen().palette());
  // This child writes no record, so the file does not exist and reading it must fail.
  EXPECT_FALSE(readScreenFile("record.txt", copy));
}

TEST_F(CommandsTest, ChildContinuesTheParentsScript) {
  folder.installProgram("script_child", "CHILD");
  // The keys are shared out in turn: the parent takes a, the child b and c, and the parent goes on
  // with d. Position in the script therefore has to travel both ways.
  dev = Device::headless("\"a\" \"b\" \"c\" \"d\"");
  EXPECT_EQ(dev->console().readKey(), "a");
  EXPECT_EQ(runCommand(*dev, "CHILD"), 0);
  EXPECT_EQ(folder.read("record.txt"), "'b' 'c' \n");
  EXPECT_EQ(dev->console().readKey(), "d");
  // A child that finds the script used up ends as the parent would.
  testing::internal::CaptureStderr();
  // Nothing is left after d, so the child ends at its first read and its status comes back as the
  // command's result.
  EXPECT_EQ(runCommand(*dev, "CHILD"), kScriptEndedStatus);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "key script ended\n");
}

TEST_F(CommandsTest, ChildGoesOnFromAScriptFile) {
  folder.installProgram("script_child", "CHILD");
  folder.write("keys.txt", "idle 1 Esc F7 # then the parent\nEnter");
  // The script is named relative to the folder the device is created in. The test then moves to
  // sub, so the child can go on with it only if the script is still found from there.
  gyro_test::ScopedEnv keys("QV3_KEYS", "keys.txt");
  gyro_test::ScopedEnv display("QV3_DISPLAY", "headless");
  dev = Device::fromEnvironment();
  // The program moves to another folder before it starts the child.
  std::filesystem::create_directory(folder.path() / "sub");
  std::filesystem::rename(folder.path() / "CHILD", folder.path() / "sub" / "CHILD");
  std::filesystem::current_path(folder.path() / "sub");
  EXPECT_EQ(runCommand(*dev, "CHILD"), 0);
  // The idle item and the comment leave no trace in the record, and Enter remains for the parent.
  EXPECT_EQ(folder.read("record.txt"), "Esc F7 \n");
  EXPECT_EQ(dev->console().readKey(), keys::kEnter);
}

TEST_F(CommandsTest, ProgramStartedInPlaceGoesOnWithTheScriptAndLeavesNoFilesBehind) {
  folder.installProgram("script_child", "CHILD");
  std::filesystem::create_directory(folder.path() / "tmp");
  // Temporary files go to a folder of their own, so that anything left over shows up in the
  // emptiness check below.
  gyro_test::ScopedEnv tmp("TMPDIR", (folder.path() / "tmp").string());
  dev = Device::headless("\"a\" \"b\" \"c\" Up Down F2");
  EXPECT_EQ(dev->console().readKey(), "a");
  EXPECT_EQ(runCommand(*dev, "CHILD child"), 0);
  // Two lines mean two programs read from the script one after the other, two keys each; F2 is
  // then the parent's.
  EXPECT_EQ(folder.read("record.txt"), "'b' 'c' \nUp Down \n");
  EXPECT_EQ(dev->console().readKey(), keys::function(2));
  EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "tmp"));
  testing::internal::CaptureStderr();
  // startInPlace returns when the program cannot be found, otherwise the check after it would not
  // be reached.
  startInPlace(*dev, "NOSUCHPROGRAM");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "cannot find the program \"NOSUCHPROGRAM\"\n");
}

// The arguments are joined with one blank each and nothing is trimmed: leading blanks stay, and
// the empty last argument still adds its separator, which gives the trailing blank after /P.
TEST(ProgramCommandLineTest, OneArgumentAsItIsSeveralJoinedByBlanks) {
  char name[] = "QV3PLOTS", a[] = "  PLOT.GRF", b[] = "/P", c[] = "";
  char* none[] = {name};
  char* one[] = {name, a};
  char* three[] = {name, a, b, c};
  EXPECT_EQ(programCommandLine(1, none), "");
  EXPECT_EQ(programCommandLine(2, one), "  PLOT.GRF");
  EXPECT_EQ(programCommandLine(4, three), "  PLOT.GRF /P ");
}

}  // namespace
}  // namespace device
