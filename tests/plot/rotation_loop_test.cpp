// The rotation loop's preparation and its ways out: Esc leaves without drawing again, "/P"
// prints the first picture and leaves without waiting for a command; the spin's pace with a
// person at the keys.
#include "plot/rotation_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "device/keys.h"
#include "device/program_exit.h"
#include "device/spin_pace.h"
#include "plot/button_bars.h"
#include "tests/plot/plot_fixture.h"
#include "tests/support/live_backend.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace plot {
namespace {

using plot_test::PlotScreen;

// The X letter's stroke: drawn only when the picture was last drawn standing still.
bool xLetterShown(PlotScreen& s) { return s.pixel(s.at(180, 0, 0), 9, 5) == 15; }

TEST(RotationLoop, PreparesTheHomeViewAndDefaultColours) {
  PlotScreen s(12, "");
  s.addPoint(0, 0, 0);
  s.addPoint(10, 20, 30);
  s.st().view.pitch = 1;
  s.st().view.plotSize = 50;
  preparePlotDisplay(*s.p);
  EXPECT_EQ(s.st().view.pitch, kHomePitch);
  EXPECT_EQ(s.st().view.roll, kHomeRoll);
  EXPECT_EQ(s.st().view.yaw, kHomeYaw);
  EXPECT_EQ(s.st().view.angleStep, 5.0f * kStepBase);
  EXPECT_EQ(s.st().view.plotSize, 180);
  EXPECT_FLOAT_EQ(s.st().points.at(2).x, 90) << "scaled into the cube";
  EXPECT_EQ(s.st().egaAxesColour, 1);
  EXPECT_EQ(s.st().vgaGraphColour, 11);
  EXPECT_EQ(s.st().vgaAxesColour, 8);
  EXPECT_EQ(s.st().colourSelector, 6);

  // A saved plot's angles and step are used instead.
  PlotScreen saved(9, "");
  saved.st().grfLoaded = 1;
  saved.st().savedPitch = 0.25f;
  saved.st().savedRoll = 0.5f;
  saved.st().savedYaw = 0.75f;
  saved.st().savedAngleStep = 0.125f;
  preparePlotDisplay(*saved.p);
  EXPECT_EQ(saved.st().view.pitch, 0.25f);
  EXPECT_EQ(saved.st().view.roll, 0.5f);
  EXPECT_EQ(saved.st().view.yaw, 0.75f);
  EXPECT_EQ(saved.st().view.angleStep, 0.125f);
  EXPECT_EQ(saved.st().view.stepBase, kStepBase);
  EXPECT_EQ(saved.st().egaAxesColour, 11);
  EXPECT_EQ(saved.st().egaScreenColour, 1);
}

// Turning from the start, three steps, then Esc: the picture left on the screen is the last
// turning one (no letters); a redraw after Esc would have drawn the letters again.
TEST(RotationLoop, EscLeavesWithoutRedrawing) {
  struct Case {
    const char* script;
    bool lettersAfter;
    int steps;
  };
  for (const Case& c : {Case{"idle 3 Esc", false, 3}, Case{"idle 3 Up Esc", true, 3}}) {
    PlotScreen s(12, c.script);
    s.addPoint(0, 0, 0);
    s.st().autoRotation.yawUp = 1;
    runPlotLoop(*s.p);
    const float expected = kHomeYaw + 5.0f * kStepBase + 5.0f * kStepBase + 5.0f * kStepBase;
    EXPECT_EQ(s.st().view.yaw, expected) << c.script;
    EXPECT_FALSE(s.st().autoRotation.any()) << c.script;
    EXPECT_EQ(xLetterShown(s), c.lettersAfter) << c.script;
  }
}

// With a person at the keys the spin keeps its own pace on the backend's clock (here a test
// clock moved a millisecond a poll), not one step per poll; a key still stops it at once.
TEST(RotationLoop, WithLiveInputTheSpinKeepsItsPace) {
  struct Case {
    std::optional<std::string> rate;
    int low, high;   // steps in 10 seconds
  };
  for (const Case& c : {Case{std::nullopt, 181, 183}, Case{"40", 399, 401}}) {
    SCOPED_TRACE(c.rate.value_or("default rate"));
    gyro_test::ScopedEnv rate(device::kSpinRateVariable, c.rate);
    gyro_test::LiveBackend::Control control;
    PlotScreen s(12, gyro_test::LiveBackend::device(control));
    s.addPoint(0, 0, 0);
    preparePlotDisplay(*s.p);
    s.st().autoRotation.yawUp = 1;
    const double start = control.seconds;
    int steps = 0;
    while (control.seconds - start < 10) {
      handlePlotCommand(*s.p);
      ASSERT_EQ(s.st().redrawNeeded, 1);
      s.st().redrawNeeded = 0;
      ++steps;
    }
    EXPECT_GE(steps, c.low);
    EXPECT_LE(steps, c.high);
    EXPECT_GT(control.polls, 10 * steps) << "each step waited for its time, polling";

    control.keysToType = device::keys::kUp;
    const float yaw = s.st().view.yaw;
    handlePlotCommand(*s.p);
    EXPECT_FALSE(s.st().autoRotation.any());
    EXPECT_EQ(s.st().view.yaw, yaw);
  }
}

// "/P": one picture, one print through the print utility, no command read (the script is
// empty, so any key read would end the run with the script's status).
TEST(RotationLoop, PrintOnStartDrawsPrintsAndEnds) {
  gyro_test::TempFolder folder;
  folder.installProgram("record_args", "VXPRT");
  gyro_test::ScopedEnv record("QV3_RECORD", (folder.path() / "record.txt").string());
  PlotScreen s(12, "");
  s.addPoint(0, 0, 0);
  s.p->tk.printerKind = 1;
  s.st().printOnStart = 1;
  s.st().plotTitle = "A by B by C";
  try {
    runPlotLoop(*s.p);
  } catch (const device::ProgramExit& e) {
    FAIL() << "the loop waited for a command (status " << e.status << ")";
  }
  EXPECT_EQ(s.st().printOnStart, 0);
  const std::string recorded = folder.read("record.txt");
  EXPECT_EQ(recorded.rfind("VXPRT|", 0), 0u) << recorded;
  EXPECT_EQ(std::count(recorded.begin(), recorded.end(), '\n'), 1) << recorded;
}

}  // namespace
}  // namespace plot
