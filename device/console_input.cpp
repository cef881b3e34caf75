// The console's keyboard and sound services.
#include <string>
#include <utility>
#include <vector>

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
  // Where each echoed character stands (rows move up when the screen scrolls), so that
  // Backspace blanks the right cell even where the line wrapped.
  std::vector<std::pair<int, int>> cells;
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
      const auto [row, column] = cells.back();
      cells.pop_back();
      if (row >= 1) {
        placeCursor(row, column);
        writeText(" ");
        placeCursor(row, column);
      } else {
        placeCursor(1, 1);   // the character has scrolled off the top
      }
      continue;
    }
    if (key.size() != 1 || static_cast<unsigned char>(key[0]) < 32) continue;
    if (line.size() >= kTypedLineLimit) continue;
    int row = screen.cursorRow, column = screen.cursorColumn;
    if (wrapPending_) {
      column = 1;
      if (row >= screen.textRows()) {
        for (auto& cell : cells) --cell.first;   // this character scrolls the screen
      } else {
        ++row;
      }
    }
    line += key;
    cells.emplace_back(row, column);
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
