// The device of one run: where key reads and mouse polls meet the key script, the live input
// of the backend and the clock.
//
// Script items are taken strictly in order. A key reaches the next key read; a click the next
// two mouse polls (pressed at the first, released at the second), a drag of n moves the next
// n + 2 polls, a wheel turn the next poll; snaps and text dumps happen
// as soon as they are next, at a poll of either kind. Whatever kind of item is next, the other
// kind of poll sees nothing: key reads find no key while a click waits, and polls see no
// button (and an unmoved pointer) while a key waits. When the script is used up, live input
// takes over on a backend that has it; headless, the run ends with kScriptEndedStatus.
//
//   fromEnvironment, forProgram   the backend, key script and mouse the environment asks for
//   headless                      a device for tests, on a script given as text
//   set/load/saveScriptState      the script position handed between parent and child
//   runScreenItems                the snaps and text dumps next in the script
//   nextKey, takeLiveKey          the next key: from the script, then from live input
//   takePointer, movePointer      clicks, drags, the wheel and the pointer, in driver units
//   takeScriptedPointer           the poll a click, drag or wheel item of the script gives
//   showScreen                    the screen shown, no input taken (a notice left at once)
//   now, sleep, play              time and sound, through the backend's clock
//   spinStepDue                   the auto-rotation's pace: virtual while scripted, else its own
//   workers, setThreads           the worker threads, as many as QV3_THREADS asks
#include "device/device.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "device/commands.h"
#include "device/files.h"
#include "device/font.h"
#include "device/program_exit.h"

namespace device {
namespace {

// A click nobody polls for would otherwise stop every later key: after this many key reads
// in a row without a mouse poll it is dropped.
constexpr long kKeyReadsBeforeClickDropped = 10000;

constexpr int kWindowClosedStatus = 0;

// Horizontal driver units across the screen in every mode: 8 to a text column.
constexpr int kDriverWidth = kTextColumns * 8;

const char* environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

Device::Device(std::unique_ptr<Backend> backend, std::vector<ScriptItem> script, bool mousePresent)
    : backend_(std::move(backend)),
      console_(*this),
      mouse_(*this),
      mousePresent_(mousePresent),
      script_(std::move(script)),
      threads_(threadsFromEnvironment()) {
  screen_.setMode(kTextModeNumber);
  pointerX_ = kDriverWidth / 2;
  pointerY_ = screen_.info().mouseUnitsHigh / 2;
}

Device::~Device() {
  saveScriptState();
  // Where this program's window ended, for the program that started it (commands.h).
  if (const char* windowState = environment(kWindowStateVariable)) {
    const std::string place = backend_->windowPlace();
    if (!place.empty()) files::writeWholeFile(windowState, place + "\n");
  }
  // Only the temporary files the command interpreter makes are ever removed.
  for (const std::string& path : handoverFiles_) {
    const std::size_t slash = path.rfind('/');
    if (path.compare(slash == std::string::npos ? 0 : slash + 1, 5, "gyro-") == 0)
      ::unlink(path.c_str());
  }
}

std::unique_ptr<Device> Device::fromEnvironment() {
  std::string source;
  std::string file;
  if (const char* keysFile = environment("QV3_KEYS")) {
    file = keysFile;
    if (!files::readWholeFile(file, source))
      throw ScriptError("key script: cannot read \"" + file + "\"");
  }
  std::vector<ScriptItem> script = parseKeyScript(source);
  const char* noMouse = environment("QV3_NOMOUSE");
  const bool mousePresent = noMouse == nullptr || std::string(noMouse) != "1";
  auto device = std::make_unique<Device>(createBackend(), std::move(script), mousePresent);
  device->scriptSource_ = std::move(source);
  // Kept whole, so that children find it wherever this program has moved to meanwhile.
  if (!file.empty()) {
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(file, error);
    if (!error) file = whole.string();
  }
  device->scriptFile_ = std::move(file);
  if (const char* state = environment("QV3_KEYS_STATE")) {
    device->scriptStatePath = state;
    device->loadScriptState(state);
  }
  if (const char* handedOver = environment("QV3_HANDOVER_FILES")) {
    const std::string list = handedOver;
    for (std::size_t start = 0; start <= list.size();) {
      std::size_t end = list.find(':', start);
      if (end == std::string::npos) end = list.size();
      if (end > start) device->handoverFiles_.push_back(list.substr(start, end - start));
      start = end + 1;
    }
  }
  return device;
}

std::unique_ptr<Device> Device::forProgram(const char* programName) {
  try {
    return fromEnvironment();
  } catch (const DisplayUnavailable& e) {
    std::fprintf(stderr, "%s: %s\n", programName, e.what());
  } catch (const FontMissing& e) {
    std::fprintf(stderr, "%s: %s\n", programName, e.what());
  } catch (const ScriptError& e) {
    std::fprintf(stderr, "%s: %s\n", programName, e.what());
  }
  return nullptr;
}

std::unique_ptr<Device> Device::headless(std::string_view script, bool mousePresent) {
  auto device =
      std::make_unique<Device>(createHeadlessBackend(), parseKeyScript(script), mousePresent);
  device->scriptSource_ = std::string(script);
  return device;
}

ThreadPool& Device::workers() {
  if (!workers_) workers_ = std::make_unique<ThreadPool>(threads_, grain_);
  return *workers_;
}

void Device::setThreads(int threads, std::size_t grain) {
  threads_ = std::clamp(threads, 1, kMostThreads);
  grain_ = grain;
  workers_.reset();
}

void Device::setScriptPosition(std::size_t position, int idleLeft) {
  scriptPos_ = std::min(position, script_.size());
  idleLeft_ = std::max(idleLeft, 0);
  clickPhase_ = 0;
  keyReadsDuringClick_ = 0;
}

std::string Device::scriptStateText() const {
  return std::to_string(scriptPos_) + " " + std::to_string(idleLeft_) + "\n";
}

void Device::saveScriptState() const {
  if (!scriptStatePath.empty()) files::writeWholeFile(scriptStatePath, scriptStateText());
}

bool Device::loadScriptState(const std::string& path) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return false;
  unsigned long long position = 0;
  int idleLeft = 0;
  const bool read = std::fscanf(in, "%llu %d", &position, &idleLeft) == 2;
  std::fclose(in);
  if (read) setScriptPosition(static_cast<std::size_t>(position), idleLeft);
  return read;
}

void Device::advanceScript() {
  ++scriptPos_;
  clickPhase_ = 0;
  keyReadsDuringClick_ = 0;
  saveScriptState();
}

void Device::dropClick(const char* why) {
  const ScriptItem& item = script_[scriptPos_];
  std::string named;
  switch (item.kind) {
    case ScriptItem::Kind::Drag:
      named = "drag " + std::to_string(item.row) + " " + std::to_string(item.column) + " " +
              std::to_string(item.toRow) + " " + std::to_string(item.toColumn);
      break;
    case ScriptItem::Kind::Wheel:
      named = "wheel " + std::to_string(item.count);
      break;
    default:
      named = std::string(item.kind == ScriptItem::Kind::Click ? "click " : "rclick ") +
              std::to_string(item.row) + " " + std::to_string(item.column);
      break;
  }
  std::fprintf(stderr, "key script: %s dropped: %s\n", named.c_str(), why);
  advanceScript();
}

void Device::runScreenItems() {
  while (idleLeft_ == 0 && scriptPos_ < script_.size()) {
    const ScriptItem& item = script_[scriptPos_];
    if (item.kind != ScriptItem::Kind::Snap && item.kind != ScriptItem::Kind::Text) return;
    std::string error;
    bool done = false;
    // Named as the programs name their files: folders found ignoring case, "\" or "/".
    if (item.kind == ScriptItem::Kind::Snap) {
      done = writePng(renderScreen(screen_), files::hostPath(item.path), &error);
    } else {
      done = files::writeWholeFile(item.path, screenText(screen_), &error);
    }
    if (!done)
      std::fprintf(stderr, "key script: cannot write \"%s\": %s\n", item.path.c_str(),
                   error.c_str());
    advanceScript();
  }
}

void Device::scriptUsedUp() {
  std::fputs("key script ended\n", stderr);
  saveScriptState();
  throw ProgramExit{kScriptEndedStatus};
}

void Device::checkWindowClosed() const {
  if (live_.quit) throw ProgramExit{kWindowClosedStatus};
}

std::string Device::nextKey(bool endWhenUsedUp) {
  backend_->poll(screen_, live_);
  checkWindowClosed();
  for (;;) {
    runScreenItems();
    if (idleLeft_ > 0) {
      --idleLeft_;
      dropLiveInput();
      saveScriptState();
      return "";
    }
    if (scriptPos_ >= script_.size()) break;
    dropLiveInput();   // what a person types or clicks while the script runs is dropped
    const ScriptItem& item = script_[scriptPos_];
    switch (item.kind) {
      case ScriptItem::Kind::Key: {
        std::string key = item.key;
        advanceScript();
        return key;
      }
      case ScriptItem::Kind::Idle:
        idleLeft_ = item.count;
        advanceScript();
        continue;
      case ScriptItem::Kind::Click:
      case ScriptItem::Kind::RightClick:
      case ScriptItem::Kind::Drag:
      case ScriptItem::Kind::Wheel:
        if (!mousePresent_) {
          dropClick("there is no mouse driver");
          continue;
        }
        if (++keyReadsDuringClick_ > kKeyReadsBeforeClickDropped) {
          dropClick("the program reads keys but does not poll the mouse");
          continue;
        }
        return "";
      case ScriptItem::Kind::Snap:
      case ScriptItem::Kind::Text:
        continue;   // taken by runScreenItems
    }
  }
  if (!backend_->hasLiveInput()) {
    if (endWhenUsedUp) scriptUsedUp();
    return "";
  }
  return takeLiveKey();
}

void Device::dropLiveInput() {
  live_.keys.clear();
  live_.releaseButtons();
  live_.wheel = 0;
}

std::string Device::takeLiveKey() {
  if (live_.keys.empty()) return "";
  const std::size_t length = live_.keys[0] == '\0' && live_.keys.size() >= 2 ? 2 : 1;
  std::string key = live_.keys.substr(0, length);
  live_.keys.erase(0, length);
  return key;
}

Device::Pointer Device::takePointer() {
  backend_->poll(screen_, live_);
  checkWindowClosed();
  runScreenItems();
  if (idleLeft_ > 0 || scriptPos_ < script_.size()) dropLiveInput();
  if (idleLeft_ == 0 && scriptPos_ < script_.size()) {
    const ScriptItem& item = script_[scriptPos_];
    if (isPointerItem(item.kind)) {
      keyReadsDuringClick_ = 0;
      return takeScriptedPointer(item);
    }
    return {pointerX_, pointerY_, false, false};
  }
  if (idleLeft_ == 0 && scriptPos_ >= script_.size() && backend_->hasLiveInput()) {
    // One press or release at a time, where it happened; with none waiting, the pointer as
    // it is now and the buttons as they were left. Live input comes in pixels of the mode;
    // the driver counts 8 units a text column (640 across, also on the 720 pixels of mode 3),
    // 8 a text row in text mode and one a pixel row in graphics modes, and in text mode it
    // moves in whole cells.
    PointerEvent event;
    int pixelX = live_.pointerX, pixelY = live_.pointerY;
    if (live_.takePointerEvent(event)) {
      pixelX = event.x;
      pixelY = event.y;
    }
    const ModeInfo& info = screen_.info();
    int x = pixelX * kDriverWidth / std::max(info.widthPixels, 1);
    int y = pixelY * info.mouseUnitsHigh / std::max(info.heightPixels, 1);
    if (!screen_.isGraphics()) {
      x -= x % 8;
      y -= y % 8;
    }
    pointerX_ = x;
    pointerY_ = y;
    Pointer pointer{pointerX_, pointerY_, live_.left, live_.right};
    pointer.wheel = live_.wheel;
    live_.wheel = 0;
    return pointer;
  }
  live_.wheel = 0;   // a wheel turned while the script runs is dropped, as typed keys are
  return {pointerX_, pointerY_, false, false};
}

// A click is pressed at one poll and released at the next; a drag is pressed at its start,
// held through its moves (the pointer a step further at each poll) and released at its end;
// a wheel item turns the wheel at one poll.
Device::Pointer Device::takeScriptedPointer(const ScriptItem& item) {
  const int fromX = (item.column - 1) * 8, fromY = (item.row - 1) * 8;
  Pointer pointer;
  switch (item.kind) {
    case ScriptItem::Kind::Wheel:
      pointer = {pointerX_, pointerY_, false, false};
      pointer.wheel = item.count;
      advanceScript();
      return pointer;
    case ScriptItem::Kind::Drag: {
      const int toX = (item.toColumn - 1) * 8, toY = (item.toRow - 1) * 8;
      const int steps = std::max(item.count, 1);
      const int step = std::min(clickPhase_, steps);
      pointerX_ = fromX + static_cast<int>(static_cast<long long>(toX - fromX) * step / steps);
      pointerY_ = fromY + static_cast<int>(static_cast<long long>(toY - fromY) * step / steps);
      pointer = {pointerX_, pointerY_, clickPhase_ <= steps, false};
      if (clickPhase_ <= steps) {
        ++clickPhase_;
      } else {
        advanceScript();
      }
      return pointer;
    }
    default:
      pointerX_ = fromX;
      pointerY_ = fromY;
      pointer = {pointerX_, pointerY_, false, false};
      if (clickPhase_ == 0) {
        clickPhase_ = 1;
        pointer.left = item.kind == ScriptItem::Kind::Click;
        pointer.right = item.kind == ScriptItem::Kind::RightClick;
      } else {
        advanceScript();
      }
      return pointer;
  }
}

void Device::movePointer(int x, int y) {
  pointerX_ = x;
  pointerY_ = y;
  const ModeInfo& info = screen_.info();
  backend_->warpPointer(x * info.widthPixels / kDriverWidth,
                        y * info.heightPixels / std::max(info.mouseUnitsHigh, 1));
}

double Device::now() { return backend_->now(); }

bool Device::spinStepDue() {
  const bool scripted = idleLeft_ > 0 || scriptPos_ < script_.size();
  if (scripted || !backend_->hasLiveInput()) return true;
  return spinPace_.stepDue(backend_->now());
}

void Device::showScreen() {
  runScreenItems();
  backend_->sleep(0, screen_, live_);
  checkWindowClosed();
}

void Device::sleep(double seconds) {
  backend_->sleep(seconds, screen_, live_);
  checkWindowClosed();
}

void Device::play(const std::vector<Tone>& tones, bool wait) {
  double total = 0;
  for (const Tone& tone : tones) {
    backend_->queueTone(tone.hertz, tone.seconds);
    total += tone.seconds;
  }
  // Without a sound device nothing is queued, yet the program must take as long.
  if (wait) sleep(std::max(total, backend_->queuedSoundSeconds()));
}

}  // namespace device
