// The console's keyboard and sound services.
#include <string>

#include "device/console.h"
#include "device/device.h"
#include "device/keys.h"
#include "device/sound.h"

namespace device {
namespace {

constexpr std::size_t kTypedLineLimit = 255;
constexpr double kSilentFrom = 20000;        // tones this high are the programs' pauses
constexpr double kBeepHertz = 800;
constexpr double kBeepSeconds = 0.25;
constexpr double kTypingPollSeconds = 0.01;  // between key reads while nothing is typed

}  // namespace

std::string Console::readKey() { return device_.takeKey(); }

// As BASIC's LINE INPUT: the line is echoed at the cursor; Backspace takes back the last
// character; Enter ends it and moves the cursor to the start of the next row.
std::string Console::readTypedLine() {
  Screen& screen = device_.screen();
  const bool cursorWasVisible = screen.cursorVisible;
  screen.cursorVisible = true;
  screen.touch();
  std::string line;
  for (;;) {
    const std::string key = device_.takeKey();
    if (key.empty()) {
      device_.sleep(kTypingPollSeconds);
      continue;
    }
    if (key == keys::kEnter) break;
    if (key == keys::kBackspace) {
      if (line.empty()) continue;
      line.pop_back();
      int row = cursorRow(), column = cursorColumn() - 1;
      if (column < 1) {
        column = kTextColumns;
        row = std::max(row - 1, 1);
      }
      placeCursor(row, column);
      writeText(" ");
      placeCursor(row, column);
      continue;
    }
    if (key.size() != 1 || static_cast<unsigned char>(key[0]) < 32) continue;
    if (line.size() >= kTypedLineLimit) continue;
    line += key;
    writeText(key);
  }
  writeText("", true);
  screen.cursorVisible = cursorWasVisible;
  screen.touch();
  return line;
}

void Console::beep() { device_.play({{kBeepHertz, kBeepSeconds}}, true); }

void Console::playMusic(std::string_view text) {
  const std::vector<Tone> tones = parseMusic(text, device_.music());
  device_.play(tones, device_.music().foreground);
}

void Console::playTone(double hertz, double ticks) {
  const double seconds = ticks / kTicksPerSecond;
  if (seconds <= 0) return;
  device_.play({{hertz >= kSilentFrom ? 0.0 : hertz, seconds}}, true);
}

}  // namespace device
