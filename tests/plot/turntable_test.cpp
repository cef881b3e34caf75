// The turntable: how many frames a turn takes, which way it turns, the movie decoded back
// (frames, delays, loop, the first frame equal to the screen, a later one equal to that view
// drawn), the view put back, and the T command's progress, Esc and message.
#include "plot/turntable.h"

#include <gtest/gtest.h>

#include <string>

#include "device/gif.h"
#include "plot/button_bars.h"
#include "plot/rotation_loop.h"
#include "plot/view_transform.h"
#include "tests/plot/sharing_fixture.h"
#include "tests/support/scoped_env.h"

namespace plot {
namespace {

using plot_test::SharingScreen;

// These tests check the turntable movie from the frame count up to the T command. A step gives a
// frame count, the last auto-rotation gives the direction, and recordTurn draws that many views
// and encodes them as a GIF, which is decoded again and compared with pictures taken from the
// screen. The command tests feed a key script to handlePlotCommand and read the texts and files it
// leaves in the fixture's folder. A count of 0 means that no turntable can be made, as for steps
// of 0 and 0.2 degrees, while a step beyond a full turn still gives one frame.
TEST(Turntable, AWholeTurnTakesThreeSixtyDegreesOverTheStep) {
  struct Case {
    float degrees;
    int frames;
  } cases[] = {{5, 72}, {0.5f, 720}, {5.5f, 65}, {45, 8}, {-5, 72}, {360, 1}, {720, 1}, {0.2f, 0}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    EXPECT_EQ(turntableFrameCount(c.degrees * kStepBase), c.frames);
  }
  EXPECT_EQ(turntableFrameCount(5.0f * kStepBase), 72) << "the start-up step";
}

TEST(Turntable, ItTurnsTheWayTheLastAutoRotationTurned) {
  SharingScreen s(12, "\"q\"");
  EXPECT_EQ(turntableTurn(s.st()).yawUp, 1) << "yaw when none ran";
  s.st().autoRotation.rollDown = 1;
  // With nothing running any more, the roll found below can only come from what was remembered of
  // the stopped rotation.
  handlePlotCommand(*s.p);   // a key stops it
  EXPECT_FALSE(s.st().autoRotation.any());
  const AutoRotation turn = turntableTurn(s.st());
  EXPECT_EQ(turn.rollDown, 1);
  EXPECT_EQ(turn.yawUp, 0);
}

TEST(Turntable, TheMovieIsOneTurnOfThePictureAtTheSpinPace) {
  SharingScreen s(12);
  // A direction other than the default yaw, so that a recording that ignored the last rotation
  // would fail the comparison of frame 19.
  s.st().lastAutoRotation.pitchDown = 1;
  const PlotView start = s.st().view;
  const device::IndexedImage first = s.picture();
  // The picture 18 steps on, drawn as the program draws it.
  for (int k = 0; k < 18; ++k) turnOneStep(s.st().view, s.st().lastAutoRotation);
  const device::IndexedImage later = s.picture();
  // The recording starts from the current view, so the 18 steps taken for the comparison picture
  // must be undone first.
  s.st().view = start;

  TurntableMovie movie;
  std::string error;
  int calls = 0;
  // The callback must get 1, 2, 3 and so on: a number skipped or repeated makes it return false.
  ASSERT_TRUE(recordTurn(*s.p, 72, [&](int recorded) { return ++calls == recorded; }, movie, &error)) << error;
  EXPECT_EQ(calls, 72);
  EXPECT_EQ(movie.frames, 72);
  EXPECT_EQ(movie.width, 640);
  EXPECT_EQ(movie.height, 480);
  // At one byte a pixel the 72 frames would take 72 x 640 x 480 = 22,118,400 bytes, so this limit
  // of 3,145,728 holds only if the frames are compressed.
  EXPECT_LT(movie.bytes.size(), 3u * 1024 * 1024);

  device::GifMovie back;
  ASSERT_TRUE(device::decodeGif(movie.bytes, back, &error)) << error;
  ASSERT_EQ(back.frames.size(), 72u);
  EXPECT_TRUE(back.loops);
  EXPECT_EQ(back.loopCount, 0);
  int total = 0;
  for (const auto& frame : back.frames) {
    // GIF delays are whole centiseconds, so a pace that does not divide 100 needs a mix of 5 and
    // 6. The sum below shows that the rounding does not add up over the turn.
    EXPECT_TRUE(frame.delayCentiseconds == 5 || frame.delayCentiseconds == 6) << frame.delayCentiseconds;
    total += frame.delayCentiseconds;
  }
  EXPECT_NEAR(total, 7200 / turntablePace(), 1.0);
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(back.palette[i], first.palette[i]) << "colour " << i;
  EXPECT_TRUE(back.frames[0].pixels == first.pixels) << "the first frame is the screen";
  // Index 18 has 18 steps behind it because index 0 is the unturned view; at 5 degrees a step that
  // is a quarter turn.
  EXPECT_TRUE(back.frames[18].pixels == later.pixels) << "frame 19 is the view 18 steps on";
  EXPECT_FALSE(back.frames[18].pixels == first.pixels);

  // The view is back where it started, to the bit.
  EXPECT_EQ(s.st().view.pitch, start.pitch);
  EXPECT_EQ(s.st().view.roll, start.roll);
  EXPECT_EQ(s.st().view.yaw, start.yaw);
}

TEST(Turntable, TheFramesKeepTheSpinPaceSetForTheRun) {
  // Set before the screen is built and the turn recorded; 10 frames a second gives 100 / 10 = 10
  // centiseconds for each frame.
  gyro_test::ScopedEnv pace{"QV3_SPIN_RATE", "10"};
  SharingScreen s(12);
  TurntableMovie movie;
  ASSERT_TRUE(recordTurn(*s.p, 3, nullptr, movie));
  device::GifMovie back;
  ASSERT_TRUE(device::decodeGif(movie.bytes, back));
  ASSERT_EQ(back.frames.size(), 3u);
  for (const auto& frame : back.frames) EXPECT_EQ(frame.delayCentiseconds, 10);
}

TEST(Turntable, TheTKeyShowsProgressAndEscKeepsWhatWasRecorded) {
  // The script lets 11 idle turns pass, saves the progress text while frame 12 is named, then
  // presses Esc. The name is typed without an extension, and the file is still spin.gif.
  SharingScreen s(12, "\"t\" \"spin\" Enter idle 11 text progress.txt Esc text box.txt Enter");
  const PlotView start = s.st().view;
  s.st().barMode = 2;
  handlePlotCommand(*s.p);
  ASSERT_TRUE(s.folder.exists("spin.gif"));
  EXPECT_NE(s.folder.read("progress.txt").find("Frame 12 of 72"), std::string::npos) << s.folder.read("progress.txt");
  const std::string box = s.folder.read("box.txt");
  EXPECT_NE(box.find("GIF file named spin.gif saved."), std::string::npos) << box;
  EXPECT_NE(box.find("12 of 72 frames, 640 x 480 pixels"), std::string::npos) << box;
  device::GifMovie movie;
  ASSERT_TRUE(device::decodeGif(s.folder.read("spin.gif"), movie));
  EXPECT_EQ(movie.frames.size(), 12u);
  EXPECT_EQ(s.st().view.yaw, start.yaw);
  EXPECT_EQ(s.st().exitRequested, 0) << "the Esc stopped the recording, not the plot";
  EXPECT_EQ(s.st().barMode, 2) << "the colour bar stays";
}

TEST(Turntable, AWholeTurnIsRecordedWithoutAKey) {
  SharingScreen s(2, "\"T\" \"whole.gif\" Enter idle 100 text box.txt Enter");
  // 360 / 45 gives 8 frames, far fewer than the 100 idle turns of the script, so the recording
  // ends by itself before the box is read.
  s.st().view.angleStep = 45.0f * kStepBase;
  handlePlotCommand(*s.p);
  EXPECT_NE(s.folder.read("box.txt").find("8 frames, 640 x 480 pixels"), std::string::npos) << s.folder.read("box.txt");
  device::GifMovie movie;
  ASSERT_TRUE(device::decodeGif(s.folder.read("whole.gif"), movie));
  EXPECT_EQ(movie.frames.size(), 8u);
  EXPECT_EQ(movie.height, 480) << "the 640 x 200 screen at the monitor's shape";
}

TEST(Turntable, AStepTooSmallAsksNothing) {
  SharingScreen s(12, "\"T\" text box.txt Enter");
  // A zero step gives a frame count of 0, so the message must come before any file name is asked
  // for: the script types none.
  s.st().view.angleStep = 0;
  handlePlotCommand(*s.p);
  EXPECT_NE(s.folder.read("box.txt").find("The step is too small for a turntable:"), std::string::npos);
  EXPECT_EQ(s.row(1).substr(0, 8), "< Exit >");
}

}  // namespace
}  // namespace plot
