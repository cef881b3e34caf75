// The mouse driver: units and rounding, the services, limits, and running without a driver.
#include "device/mouse.h"

#include <gtest/gtest.h>

#include "device/device.h"
#include "device/keys.h"

namespace device {
namespace {

// Service 4 puts the pointer somewhere; mousePoll reports it.
MouseState pollAt(Mouse& mouse, int x, int y) {
  int service = 4, p1 = 0, p2 = x, p3 = y;
  mouse.mouseCall(service, p1, p2, p3);
  return mouse.mousePoll();
}

TEST(MouseTest, PollReportsCellsFromOneRoundedHalfToEven) {
  auto dev = Device::headless("");
  struct Case {
    int x, y, row, column;
  };
  const Case cases[] = {
      {0, 0, 1, 1},      {8, 8, 2, 2},       {4, 4, 2, 2},     // 1.5 -> 2
      {12, 12, 2, 2},    {20, 20, 4, 4},     {5, 3, 1, 2},     // 2.5 -> 2, 3.5 -> 4
      {632, 192, 25, 80}, {319, 99, 13, 41},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << " y " << c.y);
    const MouseState at = pollAt(dev->mouse(), c.x, c.y);
    EXPECT_EQ(at.row, c.row);
    EXPECT_EQ(at.column, c.column);
    EXPECT_EQ(at.left, 0);
    EXPECT_EQ(at.right, 0);
  }
}

TEST(MouseTest, ServicesAnswerAsTheDosDriver) {
  auto dev = Device::headless("Esc click 7 9");
  Mouse& mouse = dev->mouse();
  int service = 0, p1 = 0, p2 = 0, p3 = 0;
  mouse.mouseCall(service, p1, p2, p3);
  EXPECT_EQ(service, -1);    // present
  EXPECT_EQ(p1, 2);          // buttons
  EXPECT_FALSE(mouse.visible());
  EXPECT_EQ(mouse.mousePoll().row, 14);     // the middle of the screen: y 100, x 320
  mouse.mouseShow();
  EXPECT_TRUE(mouse.visible());
  mouse.mouseHide();
  EXPECT_FALSE(mouse.visible());
  EXPECT_EQ(dev->console().readKey(), keys::kEsc);
  service = 3;
  mouse.mouseCall(service, p1, p2, p3);    // the scripted click is pressed
  EXPECT_EQ(p1, 1);
  EXPECT_EQ(p2, 64);
  EXPECT_EQ(p3, 48);
  mouse.mouseCall(service, p1, p2, p3);    // and released
  EXPECT_EQ(p1, 0);
}

TEST(MouseTest, LimitsKeepThePointerInsideAndTheScreenBoundsThem) {
  auto dev = Device::headless("click 25 80 click 1 1");
  Mouse& mouse = dev->mouse();
  mouse.mouseLimit(2, 3, 24, 80);
  MouseState at = mouse.mousePoll();     // the click at row 25 lands on the last allowed row
  EXPECT_EQ(at.row, 24);
  EXPECT_EQ(at.column, 80);
  EXPECT_EQ(at.left, -1);
  mouse.mousePoll();
  at = mouse.mousePoll();
  EXPECT_EQ(at.row, 2);
  EXPECT_EQ(at.column, 3);
  EXPECT_EQ(mouse.mousePoll().left, 0);

  // The plot's limits reach past a 640 x 480 screen; the screen's edge holds.
  dev->console().setGraphicsMode(12);
  mouse.mouseLimit(1, 1, 80, 180);
  int service = 4, p1 = 0, p2 = 5000, p3 = 5000;
  mouse.mouseCall(service, p1, p2, p3);
  service = 3;
  mouse.mouseCall(service, p1, p2, p3);
  EXPECT_EQ(p2, 639);
  EXPECT_EQ(p3, 479);
  // Reset allows the whole screen again and centres the pointer.
  mouse.mouseReset();
  service = 3;
  mouse.mouseCall(service, p1, p2, p3);
  EXPECT_EQ(p2, 320);
  EXPECT_EQ(p3, 240);
}

// Past the screen's edge, in text mode, the pointer stops on the last cell: its row and column
// are 25 and 80, whatever the limits or the script ask for.
TEST(MouseTest, TextModePointerStopsOnTheLastCell) {
  auto dev = Device::headless("click 26 81 click 60 200");
  Mouse& mouse = dev->mouse();
  mouse.mouseLimit(1, 1, 60, 80);   // the list menu's limits
  for (int click = 1; click <= 2; ++click) {
    SCOPED_TRACE(testing::Message() << "click " << click);
    MouseState at = mouse.mousePoll();
    EXPECT_EQ(at.left, -1);
    EXPECT_EQ(at.row, 25);
    EXPECT_EQ(at.column, 80);
    at = mouse.mousePoll();
    EXPECT_EQ(at.left, 0);
    EXPECT_EQ(at.row, 25);
  }
  int service = 4, p1 = 0, p2 = 5000, p3 = 5000;
  mouse.mouseCall(service, p1, p2, p3);
  service = 3;
  mouse.mouseCall(service, p1, p2, p3);
  EXPECT_EQ(p2, 632);
  EXPECT_EQ(p3, 192);
}

TEST(MouseTest, GraphicsClicksUseThePixelRows) {
  auto dev = Device::headless("click 60 80");
  dev->console().setGraphicsMode(12);
  const MouseState at = dev->mouse().mousePoll();
  EXPECT_EQ(at.row, 60);
  EXPECT_EQ(at.column, 80);
  EXPECT_EQ(at.left, -1);
}

TEST(MouseTest, WithoutADriverNothingHappensAndClicksAreDropped) {
  auto dev = Device::headless("click 5 5 Esc", false);
  Mouse& mouse = dev->mouse();
  EXPECT_FALSE(mouse.present());
  int service = 0, p1 = 11, p2 = 22, p3 = 33;
  mouse.mouseCall(service, p1, p2, p3);
  EXPECT_EQ(service, 0);
  EXPECT_EQ(p1, 11);
  EXPECT_EQ(p2, 22);
  EXPECT_EQ(p3, 33);
  mouse.mouseShow();
  EXPECT_FALSE(mouse.visible());
  MouseState at;
  EXPECT_FALSE(mouse.detectClick(at));
  EXPECT_EQ(at.row, 1);
  EXPECT_EQ(at.column, 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(dev->console().readKey(), keys::kEsc);
  const std::string warning = testing::internal::GetCapturedStderr();
  EXPECT_NE(warning.find("no mouse driver"), std::string::npos) << warning;
}

}  // namespace
}  // namespace device
