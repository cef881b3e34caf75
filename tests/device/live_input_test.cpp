// A backend with a person at it: live input takes over where the key script ends, comes in
// the mode's pixels, and the window is handed to child programs.
#include <gtest/gtest.h>

#include "device/commands.h"
#include "device/device.h"
#include "device/keys.h"
#include "device/program_exit.h"
#include "device/screen.h"
#include "tests/support/temp_folder.h"

namespace device {
namespace {

// What the fake person does; the test changes it between polls.
struct Person {
  std::string typing;          // delivered at the next poll
  int x = 0, y = 0;            // pixels of the mode
  bool left = false;
  bool closesWindow = false;
  int suspended = 0, resumed = 0;
  std::vector<std::pair<int, int>> warps;
};

class LiveBackend final : public Backend {
 public:
  explicit LiveBackend(Person& person) : person_(person) {}
  const char* name() const override { return "headless"; }   // children run headless
  bool hasLiveInput() const override { return true; }
  void poll(const Screen&, LiveInput& input) override {
    input.keys += person_.typing;
    person_.typing.clear();
    input.pointerX = person_.x;
    input.pointerY = person_.y;
    input.left = person_.left;
    input.quit = person_.closesWindow;
  }
  double now() override { return 0; }
  void sleep(double, const Screen& screen, LiveInput& input) override { poll(screen, input); }
  void queueTone(double, double) override {}
  double queuedSoundSeconds() override { return 0; }
  void suspendForChild() override { ++person_.suspended; }
  void resumeAfterChild() override { ++person_.resumed; }
  void warpPointer(int x, int y) override { person_.warps.emplace_back(x, y); }

 private:
  Person& person_;
};

std::unique_ptr<Device> liveDevice(Person& person, std::string_view script) {
  return std::make_unique<Device>(std::make_unique<LiveBackend>(person), parseKeyScript(script), true);
}

TEST(LiveInputTest, KeysTypedDuringTheScriptAreDroppedThenLiveKeysFollow) {
  Person person;
  auto dev = liveDevice(person, "\"a\"");
  person.typing = "z";
  EXPECT_EQ(dev->console().readKey(), "a");
  EXPECT_EQ(dev->console().readKey(), "");     // the script has ended: no exit, nothing typed
  person.typing = std::string("x") + keys::kUp + "y";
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
  person.left = true;
  MouseState at = mouse.mousePoll();
  EXPECT_EQ(at.row, 25);      // y 195 -> 192
  EXPECT_EQ(at.column, 13);   // x 100 -> 96
  EXPECT_EQ(at.left, -1);
  // Mode 12 counts pixels.
  dev->console().setGraphicsMode(12);
  person.left = false;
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
