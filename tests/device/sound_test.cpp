// Music strings and tones: what they play and how long the program waits for them.
#include "device/sound.h"

#include <gtest/gtest.h>

#include <numeric>

#include "device/device.h"

namespace device {
namespace {

// Rests count as well as notes, so the silent tail of a normally articulated note is part of the
// sum; an empty list gives 0.
double totalSeconds(const std::vector<Tone>& tones) {
  return std::accumulate(tones.begin(), tones.end(), 0.0,
                         [](double sum, const Tone& t) { return sum + t.seconds; });
}

TEST(SoundTest, MusicStringsLastAsTheirLengthsAndTempoSay) {
  struct Case {
    const char* music;
    double seconds;
  };
  // With no T or L given, a note is a quarter lasting 0.5 s, so a whole note lasts 2 s: p1 and p8
  // make 2 + 0.25. Each dot multiplies by 3/2, so p2.. is 1 * 9/4.
  const Case cases[] = {
      {"MFp1p8", 2.25},   {"o1c64", 2.0 / 64}, {"o1L64a", 2.0 / 64}, {"MF", 0},
      {"c", 0.5},         {"L8 c d e", 0.75},  {"T60 c4", 1.0},     {"c4.", 0.75},
      {"p2..", 1.0 * 9 / 4}, {"N0 N37", 1.0},  {"c#8 d-8 e+8", 0.75}, {"mb c", 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.music);
    // A fresh state for each case keeps one string's L8 or T60 from changing the length of the
    // next.
    MusicState state;
    EXPECT_NEAR(totalSeconds(parseMusic(c.music, state)), c.seconds, 1e-9);
  }
}

TEST(SoundTest, NotesHaveTheirPitchAndStateCarriesOver) {
  MusicState state;
  // ML leaves no rest between notes, so three notes give exactly three tones.
  std::vector<Tone> tones = parseMusic("ML o3 a  o1a64 >c", state);
  ASSERT_EQ(tones.size(), 3u);
  EXPECT_NEAR(tones[0].hertz, 440.0, 1e-6);
  EXPECT_NEAR(tones[1].hertz, 110.0, 1e-6);
  EXPECT_NEAR(tones[2].hertz, 130.8128, 1e-3);   // C of octave 2
  EXPECT_EQ(state.octave, 2);
  // The same state goes in again; P without a number takes its length from L16, 2 s / 16 = 0.125
  // s.
  tones = parseMusic("MB L16 P", state);
  EXPECT_FALSE(state.foreground);
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_EQ(tones[0].hertz, 0);
  EXPECT_NEAR(tones[0].seconds, 0.125, 1e-9);
  // Normal articulation sounds 7/8 of a note and rests the last 1/8.
  MusicState normal;
  tones = parseMusic("c", normal);
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_NEAR(tones[0].seconds, 0.4375, 1e-9);
  EXPECT_EQ(tones[1].hertz, 0);
}

TEST(SoundTest, ForegroundSoundsTakeTheirTimeOnTheVirtualClock) {
  auto dev = Device::headless("");
  Console& console = dev->console();
  const double start = dev->now();
  console.playMusic("MFp1p8");
  EXPECT_NEAR(dev->now() - start, 2.25, 1e-9);
  console.playTone(30000, 18.2);       // a silent pause of 18.2 ticks: one second
  EXPECT_NEAR(dev->now() - start, 3.25, 1e-9);
  console.beep();
  EXPECT_NEAR(dev->now() - start, 3.5, 1e-9);
  console.playMusic("MB c1");          // background: no wait
  EXPECT_NEAR(dev->now() - start, 3.5, 1e-9);
  // Were the mode not kept between calls, this whole note would move the clock on by 2 s.
  console.playMusic("c1");             // still background
  EXPECT_NEAR(dev->now() - start, 3.5, 1e-9);
}

}  // namespace
}  // namespace device
