// A backend with a person at it: live input takes over where the key script ends, comes in
// the mode's pixels, every click reaches the mouse polls once, and the window is handed to
// child programs.
#include <gtest/gtest.h>

#include "device/commands.h"
#include "device/device.h"
#include "device/keys.h"
#include "device/program_exit.h"
#include "device/screen.h"
#include "tests/support/live_backend.h"
#include "tests/support/temp_folder.h"

namespace device {
namespace {

using gyro_test::LiveBackend;
using Person = LiveBackend::Control;

std::unique_ptr<Device> liveDevice(Person& person, std::string_view script) {
  return LiveBackend::device(person, script);
}

TEST(LiveInputTest, KeysTypedDuringTheScriptAreDroppedThenLiveKeysFollow) {
  Person person;
  auto dev = liveDevice(person, "\"a\"");
  person.keysToType = "z";
  EXPECT_EQ(dev->console().readKey(), "a");
  EXPECT_EQ(dev->console().readKey(), "");     // the script has ended: no exit, nothing typed
  person.keysToType = std::string("x") + keys::kUp + "y";
  EXPECT_EQ(dev->console().readKey(), "x");
  EXPECT_EQ(dev->console().readKey(), keys::kUp);
  EXPECT_EQ(dev->console().readKey(), "y");
  EXPECT_EQ(dev->console().readKey(), "");
}

TEST(LiveInputTest, LivePointerIsInDriverUnitsOfTheMode) {
  Person person;
  auto dev = liveDevice(person, "");
  Mouse& mouse = dev->mouse();
  // Text mode is shown 640 x 400: driver y is half the pixel row, in whole cells.
  person.x = 100;
  person.y = 390;
  person.press();
  MouseState at = mouse.mousePoll();
  EXPECT_EQ(at.row, 25);      // y 195 -> 192
  EXPECT_EQ(at.column, 13);   // x 100 -> 96
  EXPECT_EQ(at.left, -1);
  // Mode 12 counts pixels.
  dev->console().setGraphicsMode(12);
  person.release();
  mouse.mousePoll();
  person.x = 100;
  person.y = 390;
  at = mouse.mousePoll();
  EXPECT_EQ(at.row, 50);      // 390 / 8 + 1 = 49.75
  EXPECT_EQ(at.column, 14);   // 13.5 -> 14
  // A limit holds the pointer and moves the window's pointer back inside.
  mouse.mouseLimit(1, 1, 10, 10);
  at = mouse.mousePoll();
  EXPECT_EQ(at.row, 10);
  EXPECT_EQ(at.column, 10);
  ASSERT_FALSE(person.warps.empty());
  EXPECT_EQ(person.warps.back(), std::make_pair(72, 72));
  // Mode 3 is 720 pixels wide, yet 80 columns of 8 units each.
  dev->console().setGraphicsMode(3);
  mouse.mouseReset();
  person.x = 360;
  person.y = 100;
  at = mouse.mousePoll();
  EXPECT_EQ(at.column, 41);
  EXPECT_EQ(at.row, 14);      // 13.5 -> 14
  mouse.mouseLimit(1, 1, 10, 10);
  mouse.mousePoll();
  EXPECT_EQ(person.warps.back(), std::make_pair(81, 72));
}

// Clicks shorter than a poll: every press and release reaches the mouse polls, one each, in
// order and where it happened, whatever key reads come between.
TEST(LiveInputTest, EveryClickIsSeenByThePollsOnce) {
  using Button = PointerEvent::Button;
  struct Seen {
    int row, column, left, right;
    bool operator==(const Seen&) const = default;
  };
  struct Case {
    const char* what;
    void (*give)(Person&);   // what the person does before the polls
    int keyReadsFirst;       // key reads (which take no click) before the polls
    std::vector<Seen> polls;
  };
  const std::vector<Case> cases = {
      {"a click between two polls", [](Person& p) { p.click(); }, 0,
       {{11, 11, -1, 0}, {11, 11, 0, 0}, {11, 11, 0, 0}}},
      {"a click the key reads met first", [](Person& p) { p.click(); }, 3,
       {{11, 11, -1, 0}, {11, 11, 0, 0}}},
      {"a right click", [](Person& p) { p.click(Button::Right); }, 1,
       {{11, 11, 0, -1}, {11, 11, 0, 0}}},
      {"two clicks in two places, then the pointer moves on",
       [](Person& p) {
         p.click();
         p.x = 200;
         p.y = 96;
         p.click();
         p.x = 400;
       },
       0, {{11, 11, -1, 0}, {11, 11, 0, 0}, {13, 26, -1, 0}, {13, 26, 0, 0}, {13, 51, 0, 0}}},
      {"a button held over several polls",
       [](Person& p) { p.press(); }, 0, {{11, 11, -1, 0}, {11, 11, -1, 0}, {11, 11, -1, 0}}},
  };
  for (const Case& c : cases) {
    Person person;
    auto dev = liveDevice(person, "");
    dev->console().setGraphicsMode(12);
    person.x = person.y = 80;
    c.give(person);
    for (int i = 0; i < c.keyReadsFirst; ++i) EXPECT_EQ(dev->console().readKey(), "") << c.what;
    for (std::size_t i = 0; i < c.polls.size(); ++i) {
      const MouseState at = dev->mouse().mousePoll();
      const Seen seen{at.row, at.column, at.left, at.right};
      EXPECT_TRUE(seen == c.polls[i]) << c.what << ", poll " << i + 1 << ": row " << at.row
                                      << " column " << at.column << " left " << at.left
                                      << " right " << at.right;
    }
  }

  // The click rule of the dialogs takes a quick click once, at its release.
  Person person;
  auto dev = liveDevice(person, "");
  dev->console().setGraphicsMode(12);
  person.x = person.y = 80;
  person.press();
  person.x = 160;
  person.release();
  MouseState at;
  EXPECT_TRUE(dev->mouse().detectClick(at));
  EXPECT_EQ(at.column, 21);
  EXPECT_FALSE(dev->mouse().detectClick(at));
}

TEST(LiveInputTest, ClicksGivenWhileTheScriptRunsAreDropped) {
  Person person;
  auto dev = liveDevice(person, "idle 2");
  person.click();
  EXPECT_EQ(dev->console().readKey(), "");
  EXPECT_EQ(dev->mouse().mousePoll().left, 0);
  EXPECT_EQ(dev->console().readKey(), "");   // the script's last idle read
  EXPECT_EQ(dev->mouse().mousePoll().left, 0);
  person.click();
  EXPECT_EQ(dev->mouse().mousePoll().left, -1);
}

TEST(LiveInputTest, ClosingTheWindowEndsTheProgram) {
  Person person;
  auto dev = liveDevice(person, "");
  person.closesWindow = true;
  try {
    dev->console().readKey();
    ADD_FAILURE() << "no exit";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 0);
  }
}

TEST(LiveInputTest, WindowIsHandedToAChildAndBack) {
  gyro_test::TempFolder folder;
  folder.installProgram("record_args", "VXHELP");
  Person person;
  auto dev = liveDevice(person, "");
  EXPECT_EQ(runCommand(*dev, "vxhelp GYRO.HLP"), 0);
  EXPECT_EQ(person.suspended, 1);
  EXPECT_EQ(person.resumed, 1);
}

}  // namespace
}  // namespace device
