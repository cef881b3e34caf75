// Music strings and tones, as the PC speaker played them (the BASIC PLAY subset in use).
//
//   "O" n octave; "A"-"G" a note (an optional "+", "#" or "-", and a number giving its length
//   as 1/n); "L" n default length; "P" n a pause of 1/n; "T" n tempo (quarter notes a minute,
//   120 at first); "MF" / "MB" foreground / background; "N" n note number (0 = pause);
//   "<" / ">" an octave down / up; "." after a length makes it half as long again;
//   "MN" / "ML" / "MS" normal (7/8 sounds), legato, staccato (3/4).
//   Strings in use: "o1c64", "o1a64", "o1L64a", "MF", "MFp1p8".
#pragma once

#include <string_view>
#include <vector>

namespace device {

struct Tone {
  double hertz = 0;     // 0: a pause
  double seconds = 0;
};

// The state a PLAY string carries over to the next one.
struct MusicState {
  int octave = 4;
  int length = 4;
  int tempo = 120;
  bool foreground = true;
  double sounding = 7.0 / 8.0;   // part of each note that sounds: MN 7/8, ML 1, MS 3/4
};

std::vector<Tone> parseMusic(std::string_view text, MusicState& state);

inline constexpr double kTicksPerSecond = 18.2;

}  // namespace device
