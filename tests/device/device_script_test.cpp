// How key reads and mouse polls take the items of a headless device's script.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "device/device.h"
#include "device/keys.h"
#include "device/program_exit.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace device {
namespace {

// Feeds scripts to headless devices and checks which key read or mouse poll takes each item. Items
// are used strictly in order: a key waits for a key read and a click, drag or wheel for mouse
// polls, while a read of the other kind finds nothing and leaves the item in place. Running out of
// items ends the program by an exception, which this helper turns into its status, or -1 when the
// read returned normally. The last tests build the device from environment variables instead of a
// script string.
int exitStatusOfNextKeyRead(Device& dev) {
  try {
    dev.console().readKey();
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
  return -1;
}

TEST(DeviceScriptTest, KeysArriveInOrderThenTheRunEnds) {
  // A quoted item gives one key for each character, so this script holds four keys.
  auto dev = Device::headless("Down \"ab\" F10");
  testing::internal::CaptureStderr();
  EXPECT_EQ(dev->console().readKey(), keys::kDown);
  EXPECT_EQ(dev->console().readKey(), "a");
  EXPECT_EQ(dev->console().readKey(), "b");
  EXPECT_EQ(dev->console().readKey(), keys::function(10));
  EXPECT_EQ(exitStatusOfNextKeyRead(*dev), kScriptEndedStatus);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "key script ended\n");
  // Once ended it stays ended.
  testing::internal::CaptureStderr();
  EXPECT_EQ(exitStatusOfNextKeyRead(*dev), kScriptEndedStatus);
  testing::internal::GetCapturedStderr();
}

TEST(DeviceScriptTest, EmptyScriptEndsAtTheFirstKeyRead) {
  // Blanks and a comment make no items, so even the first read finds the script at its end.
  auto dev = Device::headless("  # nothing\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(exitStatusOfNextKeyRead(*dev), kScriptEndedStatus);
  testing::internal::GetCapturedStderr();
}

TEST(DeviceScriptTest, IdleMakesThatManyKeyReadsFindNothing) {
  // idle 0 takes no read at all, so Enter comes straight after Esc.
  auto dev = Device::headless("idle 3 Esc idle 0 Enter");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(dev->console().readKey(), "") << "read " << i;
  EXPECT_EQ(dev->console().readKey(), keys::kEsc);
  EXPECT_EQ(dev->console().readKey(), keys::kEnter);
}

TEST(DeviceScriptTest, ClickThenKeyKeepTheirOrder) {
  auto dev = Device::headless("click 3 17 Enter rclick 5 2");
  Mouse& mouse = dev->mouse();
  // The click is next: key reads find nothing, however many.
  EXPECT_EQ(dev->console().readKey(), "");
  EXPECT_EQ(dev->console().readKey(), "");
  MouseState first = mouse.mousePoll();
  EXPECT_EQ(first.row, 3);
  EXPECT_EQ(first.column, 17);
  // A pressed button reads as -1 and a released one as 0. One click takes two polls: the press,
  // then the release at the same place.
  EXPECT_EQ(first.left, -1);
  EXPECT_EQ(first.right, 0);
  MouseState second = mouse.mousePoll();
  EXPECT_EQ(second.row, 3);
  EXPECT_EQ(second.column, 17);
  EXPECT_EQ(second.left, 0);
  // The key is next now: polls see no button and the pointer where it was.
  MouseState waiting = mouse.mousePoll();
  EXPECT_EQ(waiting.left, 0);
  EXPECT_EQ(waiting.row, 3);
  EXPECT_EQ(waiting.column, 17);
  // Taking the key makes the right click the next item, so the following poll sees it.
  EXPECT_EQ(dev->console().readKey(), keys::kEnter);
  MouseState right = mouse.mousePoll();
  EXPECT_EQ(right.right, -1);
  EXPECT_EQ(right.left, 0);
  EXPECT_EQ(right.row, 5);
  EXPECT_EQ(right.column, 2);
}

TEST(DeviceScriptTest, DragHoldsTheButtonThroughItsMoves) {
  // The numbers are start row and column, end row and column, and the count of moves. Cells are 8
  // pixels each way here, so column 11 starts at x = (11 - 1) * 8 = 80 and row 13 ends at y = (13
  // - 1) * 8 = 96.
  auto dev = Device::headless("drag 3 11 13 1 4 Enter");
  dev->console().setGraphicsMode(12);
  Mouse& mouse = dev->mouse();
  EXPECT_EQ(dev->console().readKey(), "") << "the drag is next";
  // Pressed where it starts, then four moves of a quarter each (x 80 to 0, y 16 to 96), the
  // last one at the end, then released there.
  const int xs[] = {80, 60, 40, 20, 0, 0};
  const int ys[] = {16, 36, 56, 76, 96, 96};
  // Six polls in all: one for the press, four for the moves and one for the release, which repeats
  // the end position with the button up.
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(testing::Message() << "poll " << k);
    const MouseState at = mouse.mousePoll();
    EXPECT_EQ(at.x, xs[k]);
    EXPECT_EQ(at.y, ys[k]);
    EXPECT_EQ(at.left, k < 5 ? -1 : 0);
    EXPECT_EQ(at.right, 0);
  }
  // A further poll finds no button and does not use up the Enter behind the drag.
  EXPECT_EQ(mouse.mousePoll().left, 0);
  EXPECT_EQ(dev->console().readKey(), keys::kEnter);
}

TEST(DeviceScriptTest, WheelTurnsAtOnePollWherever) {
  auto dev = Device::headless("click 5 5 wheel 3 wheel -200 Esc");
  Mouse& mouse = dev->mouse();
  // These two polls use up the press and the release of the click, which leaves the pointer on row
  // 5.
  mouse.mousePoll();
  mouse.mousePoll();
  MouseState at = mouse.mousePoll();
  EXPECT_EQ(at.wheel, 3);
  EXPECT_EQ(at.left, 0);
  EXPECT_EQ(at.row, 5) << "the pointer stays where it was";
  // More than a byte's worth comes out over two polls.
  EXPECT_EQ(mouse.mousePoll().wheel, -128);
  EXPECT_EQ(mouse.mousePoll().wheel, -72);
  // The count is used up, -128 and -72 making the -200 asked for, so the wheel is at rest again.
  EXPECT_EQ(mouse.mousePoll().wheel, 0);
  EXPECT_EQ(dev->console().readKey(), keys::kEsc);
}

TEST(DeviceScriptTest, DetectClickSeesPressAndRelease) {
  auto dev = Device::headless("click 10 40 Esc");
  MouseState at;
  // A single call takes the whole click, press and release, and hands back the state at the
  // release, which is why left is 0 below.
  EXPECT_TRUE(dev->mouse().detectClick(at));
  EXPECT_EQ(at.row, 10);
  EXPECT_EQ(at.column, 40);
  EXPECT_EQ(at.left, 0);
  // With a key next in the script there is no click to report, and the key stays for the read that
  // follows.
  EXPECT_FALSE(dev->mouse().detectClick(at));
  EXPECT_EQ(dev->console().readKey(), keys::kEsc);
}

TEST(DeviceScriptTest, ClickNobodyPollsForIsDroppedAfterManyKeyReads) {
  auto dev = Device::headless("click 2 2 Esc");
  testing::internal::CaptureStderr();
  std::string key;
  int reads = 0;
  // The bound lets the test fail instead of looping for ever if the click were never dropped.
  while (key.empty() && reads < 20000) {
    key = dev->console().readKey();
    ++reads;
  }
  const std::string warning = testing::internal::GetCapturedStderr();
  EXPECT_EQ(key, keys::kEsc);
  // 10000 reads come back empty while the click waits; the next one drops it with a warning and
  // returns the key behind it.
  EXPECT_EQ(reads, 10001);
  EXPECT_NE(warning.find("click 2 2 dropped"), std::string::npos) << warning;

  // The second argument leaves the device without a mouse. Nothing could ever poll for the drag
  // and the wheel, so the first key read drops both at once.
  auto noDriver = Device::headless("drag 1 1 2 2 wheel 1 Esc", false);
  testing::internal::CaptureStderr();
  EXPECT_EQ(noDriver->console().readKey(), keys::kEsc);
  const std::string dropped = testing::internal::GetCapturedStderr();
  EXPECT_NE(dropped.find("drag 1 1 2 2 dropped"), std::string::npos) << dropped;
  EXPECT_NE(dropped.find("wheel 1 dropped"), std::string::npos) << dropped;
}

TEST(DeviceScriptTest, SnapAndTextHappenAtTheNextPollOfEitherKind) {
  gyro_test::TempFolder folder;
  auto dev = Device::headless("Enter text first.txt snap first.png Esc idle 1 text second.txt");
  dev->console().writeText("Hello");
  EXPECT_EQ(dev->console().readKey(), keys::kEnter);
  // Reading Enter does not run on into the items behind it: the dump waits for the next read or
  // poll.
  EXPECT_FALSE(folder.exists("first.txt"));
  dev->console().placeCursor(2, 1);
  dev->console().writeText("World");
  dev->mouse().mousePoll();
  EXPECT_EQ(folder.read("first.txt").substr(0, 12), "Hello\nWorld\n");
  EXPECT_TRUE(folder.exists("first.png"));
  EXPECT_EQ(dev->console().readKey(), keys::kEsc);
  EXPECT_EQ(dev->console().readKey(), "");
  // The idle read is used up by itself; the dump behind it is still waiting.
  EXPECT_FALSE(folder.exists("second.txt"));
  testing::internal::CaptureStderr();
  // This read first writes the second dump and only then finds the script at its end, so trailing
  // items are carried out before the program ends.
  EXPECT_EQ(exitStatusOfNextKeyRead(*dev), kScriptEndedStatus);
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(folder.exists("second.txt"));
}

// Snaps and text dumps name their files as the programs do: a folder is found whatever its
// letter case, and "\\" separates folders as "/" does.
TEST(DeviceScriptTest, SnapAndTextFindTheirFolderIgnoringCase) {
  gyro_test::TempFolder folder;
  // The relative name lands in the temporary folder, which is the current folder while it exists.
  std::filesystem::create_directory("shots");
  auto dev = Device::headless("snap SHOTS/one.png text Shots\\one.txt Esc");
  dev->console().writeText("Hello");
  // One read carries out both the snap and the dump and then returns the key.
  EXPECT_EQ(dev->console().readKey(), keys::kEsc);
  EXPECT_TRUE(folder.exists("shots/one.png"));
  EXPECT_EQ(folder.read("shots/one.txt").substr(0, 6), "Hello\n");
}

TEST(DeviceScriptTest, TypedLineEchoesAndTakesBackCharacters) {
  // Backspace takes back the x, Up has no effect on the line, and c lands in the freed column 12.
  // Enter moves the cursor to the start of the next row.
  auto dev = Device::headless("\"abx\" Backspace Up \"c\" Enter");
  Console& console = dev->console();
  console.placeCursor(5, 10);
  EXPECT_EQ(console.readTypedLine(), "abc");
  EXPECT_EQ(dev->screen().cell(5, 10).ch, 'a');
  EXPECT_EQ(dev->screen().cell(5, 12).ch, 'c');
  EXPECT_EQ(dev->screen().cell(5, 13).ch, ' ');
  EXPECT_EQ(console.cursorRow(), 6);
  EXPECT_EQ(console.cursorColumn(), 1);
}

TEST(DeviceScriptTest, BackspaceBlanksTheLastCharacterWhereTheLineWrapped) {
  struct Case {
    int row, column;
    const char* script;
    const char* typed;
    int blankRow, blankColumn;   // the cell the last Backspace blanked
  };
  // From column 78, c falls in column 80 and d wraps to column 1 of row 6, so taking back two
  // characters must cross the row edge. In the last case the wrap at row 25 scrolls the screen,
  // which moves a and b up to row 24, and the third Backspace has to find b there.
  const Case cases[] = {
      {5, 78, "\"abc\" Backspace Enter", "ab", 5, 80},
      {5, 78, "\"abcd\" Backspace Enter", "abc", 6, 1},
      {5, 78, "\"abcd\" Backspace Backspace Enter", "ab", 5, 80},
      {25, 79, "\"abcd\" Backspace Backspace Backspace Enter", "a", 24, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    auto dev = Device::headless(c.script);
    Console& console = dev->console();
    console.placeCursor(c.row, c.column);
    EXPECT_EQ(console.readTypedLine(), c.typed);
    EXPECT_EQ(dev->screen().cell(c.blankRow, c.blankColumn).ch, ' ');
    // The cell before column 1 is column 80 of the row above. It must still hold the last
    // character kept, which shows that Backspace blanked no more than it should.
    const int before = c.blankColumn == 1 ? 80 : c.blankColumn - 1;
    const int beforeRow = c.blankColumn == 1 ? c.blankRow - 1 : c.blankRow;
    EXPECT_EQ(dev->screen().cell(beforeRow, before).ch, c.typed[std::string(c.typed).size() - 1]);
  }
}

TEST(DeviceScriptTest, TypedLineAtTheLastRowScrollsAndStopsAt255Characters) {
  // The 45 characters over the limit are swallowed, yet Enter still ends the line. 255 characters
  // fill three rows of 80 and 15 cells of a fourth, so the screen scrolls several times.
  auto dev = Device::headless("\"" + std::string(300, 'x') + "\" Enter");
  Console& console = dev->console();
  console.placeCursor(1, 1);
  console.writeText("top");
  console.placeCursor(25, 1);
  EXPECT_EQ(console.readTypedLine(), std::string(255, 'x'));
  EXPECT_EQ(console.cursorRow(), 25);
  EXPECT_EQ(console.cursorColumn(), 1);
  EXPECT_NE(dev->screen().cell(1, 1).ch, 't');   // scrolled away
}

TEST(DeviceEnvironmentTest, ScriptFileMouseAndDisplayComeFromTheEnvironment) {
  gyro_test::TempFolder folder;
  gyro_test::ScopedEnv display("QV3_DISPLAY", "headless");
  gyro_test::ScopedEnv noMouse("QV3_NOMOUSE", "1");
  // Unset so that a value inherited from the environment of the test run cannot reach the device.
  gyro_test::ScopedEnv state("QV3_KEYS_STATE", std::nullopt);
  // The script file has to exist before the device is created, since it is read at that point.
  folder.write("keys.txt", "# a run\nF1 Esc\n");
  gyro_test::ScopedEnv keysFile("QV3_KEYS", "keys.txt");
  auto dev = Device::fromEnvironment();
  EXPECT_STREQ(dev->backend().name(), "headless");
  EXPECT_FALSE(dev->mousePresent());
  EXPECT_EQ(dev->screen().mode(), 0);
  EXPECT_EQ(dev->console().readKey(), keys::function(1));
  EXPECT_EQ(dev->console().readKey(), keys::kEsc);
}

TEST(DeviceEnvironmentTest, BadSettingsEndWithOneLineSayingWhy) {
  gyro_test::TempFolder folder;
  gyro_test::ScopedEnv state("QV3_KEYS_STATE", std::nullopt);
  // The faulty item is on the third line, and the message must say 3: the empty line counts too.
  // click needs a row and a column, and only one number follows it.
  folder.write("bad.txt", "Enter\n\nclick 1\n");
  struct Case {
    const char* display;
    const char* keys;
    const char* message;
  };
  const Case cases[] = {
      {"headless", "bad.txt", "key script 3: click needs numbers from 1 to 10000"},
      {"headless", "missing.txt", "key script: cannot read \"missing.txt\""},
      {"vga", "", "QV3_DISPLAY must be \"sdl\" or \"headless\", not \"vga\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    gyro_test::ScopedEnv display("QV3_DISPLAY", c.display);
    gyro_test::ScopedEnv keysFile("QV3_KEYS", c.keys);
    try {
      Device::fromEnvironment();
      // Reached only when no exception came. It records a failure without leaving the loop, so the
      // remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace device
