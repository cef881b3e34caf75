// Music strings of the PC's PLAY statement, turned into tones.
#include "device/sound.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace device {
namespace {

// Walks a music string once, left to right. Each command letter either updates the caller's
// MusicState or appends tones, so octave, length, tempo and mode carry over to the next string,
// while the position and the tone list last for one read().
class MusicReader {
 public:
  MusicReader(std::string_view text, MusicState& state) : text_(text), state_(state) {}

  std::vector<Tone> read() {
    while (skipBlanks()) {
      const char c = upper(text_[pos_++]);
      if (c >= 'A' && c <= 'G') {
        note(c);
      } else if (c == 'N') {
        // Note numbers start at 1 for C of octave 0, so N46 is semitone 45, 440 Hz. N0, or N
        // without a number, rests for the default length.
        const int n = number(0);
        if (n > 0) {
          sound(frequency(n - 1), state_.length);
        } else {
          pause(state_.length);
        }
      } else if (c == 'O') {
        state_.octave = std::clamp(number(state_.octave), 0, 6);
      } else if (c == '<') {
        state_.octave = std::max(state_.octave - 1, 0);
      } else if (c == '>') {
        state_.octave = std::min(state_.octave + 1, 6);
      } else if (c == 'L') {
        state_.length = std::clamp(number(state_.length), 1, 64);
      } else if (c == 'T') {
        state_.tempo = std::clamp(number(state_.tempo), 32, 255);
      } else if (c == 'P') {
        // The lower bound of 1 keeps P0 from dividing by zero in seconds().
        pause(std::clamp(number(state_.length), 1, 64));
      } else if (c == 'M') {
        mode();
      }
      // anything else is skipped
    }
    return std::move(tones_);
  }

 private:
  static char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

  bool skipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    return pos_ < text_.size();
  }

  // Returns the fallback when no digit follows, so a bare "O", "L" or "T" leaves its setting as it
  // was.
  int number(int fallback) {
    skipBlanks();
    if (pos_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[pos_])))
      return fallback;
    int value = 0;
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      // The cap keeps value * 10 within an int however many digits follow; the surplus digits are
      // still consumed.
      value = std::min(value * 10 + (text_[pos_] - '0'), 100000);
      ++pos_;
    }
    return value;
  }

  // Seconds of a note of length 1/n (a whole note is four beats); each dot after it makes
  // it half as long again ("A.." is 9/4 of "A").
  double seconds(int n) {
    // A quarter note at tempo 120 lasts 4 / 4 * 60 / 120 = 0.5 s.
    double length = 4.0 / n * 60.0 / state_.tempo;
    while (pos_ < text_.size() && text_[pos_] == '.') {
      length *= 1.5;
      ++pos_;
    }
    return length;
  }

  // Semitones counted from C of octave 0; A of octave 3 is 440 Hz.
  static double frequency(int semitone) { return 440.0 * std::pow(2.0, (semitone - 45) / 12.0); }

  void note(char letter) {
    static constexpr int kOffsets[] = {9, 11, 0, 2, 4, 5, 7};   // A B C D E F G
    // An accidental may cross the octave: B+ in octave 3 is 36 + 11 + 1 = 48, which is C of octave
    // 4.
    int semitone = state_.octave * 12 + kOffsets[letter - 'A'];
    if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '#')) {
      ++semitone;
      ++pos_;
    } else if (pos_ < text_.size() && text_[pos_] == '-') {
      --semitone;
      ++pos_;
    }
    // This length holds for the one note; the default stays unchanged.
    const int length = std::clamp(number(state_.length), 1, 64);
    sound(frequency(semitone), length);
  }

  void sound(double hertz, int length) {
    // seconds() also consumes the dots, so it is called just once per note.
    const double total = seconds(length);
    const double on = total * state_.sounding;
    tones_.push_back({hertz, on});
    // The silent rest keeps the note's full duration: 0.5 s at 7/8 gives 0.4375 s of sound and
    // 0.0625 s of silence. Legato leaves no rest to add.
    if (total > on) tones_.push_back({0, total - on});
  }

  void pause(int length) { tones_.push_back({0, seconds(length)}); }

  void mode() {
    if (pos_ >= text_.size()) return;
    // The letter is consumed even when it names no known mode.
    switch (upper(text_[pos_++])) {
      case 'F': state_.foreground = true; break;
      case 'B': state_.foreground = false; break;
      case 'N': state_.sounding = 7.0 / 8.0; break;
      case 'L': state_.sounding = 1.0; break;
      case 'S': state_.sounding = 3.0 / 4.0; break;
      default: break;
    }
  }

  std::string_view text_;
  MusicState& state_;
  std::size_t pos_ = 0;
  std::vector<Tone> tones_;
};

}  // namespace

std::vector<Tone> parseMusic(std::string_view text, MusicState& state) {
  return MusicReader(text, state).read();
}

}  // namespace device
