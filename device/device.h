// The device services of one program run: the emulated screen, the console, the mouse
// driver, the clock and the sources of input (key script first, then the backend's live
// input). main() makes one with fromEnvironment(); a test makes a fresh headless one with a
// script of its own, so nothing leaks between tests.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "device/backend.h"
#include "device/console.h"
#include "device/key_script.h"
#include "device/mouse.h"
#include "device/screen.h"
#include "device/sound.h"
#include "device/spin_pace.h"
#include "device/thread_pool.h"

namespace device {

class Device {
 public:
  // QV3_DISPLAY picks the backend, QV3_KEYS names the key script, QV3_NOMOUSE=1 removes the
  // mouse driver. Throws DisplayUnavailable, ScriptError or FontMissing, each with a one-line
  // message for main() to print.
  static std::unique_ptr<Device> fromEnvironment();
  // A headless device that runs `script` (key-script syntax); what tests use.
  static std::unique_ptr<Device> headless(std::string_view script, bool mousePresent = true);
  // What a program's main() starts with: fromEnvironment(), or nullptr after one line
  // "NAME: why" on standard error when there is no display, no font or a bad key script.
  static std::unique_ptr<Device> forProgram(const char* programName);

  Device(std::unique_ptr<Backend> backend, std::vector<ScriptItem> script, bool mousePresent);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  Console& console() { return console_; }
  Mouse& mouse() { return mouse_; }
  Backend& backend() { return *backend_; }
  bool mousePresent() const { return mousePresent_; }

  // --- worker threads -------------------------------------------------------------------
  // The pool that drawing (and reading) spreads its work over: made on first use with
  // threads() threads, which start as QV3_THREADS asks (threadsFromEnvironment).
  ThreadPool& workers();
  int threads() const { return threads_; }
  // Another thread count (and grain, see ThreadPool) from now on, for tests and benchmarks;
  // the pool is made anew.
  void setThreads(int threads, std::size_t grain = kDefaultGrain);

  // --- input, for Console and Mouse -------------------------------------------------------
  // The next key, or "" when none is waiting. When a headless script is used up this throws
  // ProgramExit{kScriptEndedStatus} after "key script ended" on standard error.
  std::string takeKey() { return nextKey(true); }
  // The same for a wait that ends on its own (a notice that goes after a few seconds): a
  // used-up headless script is no reason to end, the key read finds no key.
  std::string takeKeyIfAny() { return nextKey(false); }
  // The pointer in driver units (x 0-639, y in the mode's driver range), its buttons, and
  // the wheel's notches since the last poll (positive up, away from the user).
  struct Pointer {
    int x = 0, y = 0;
    bool left = false, right = false;
    int wheel = 0;
  };
  Pointer takePointer();
  // Shows the screen as it is now (and takes the snaps and text dumps next in the script),
  // taking no input: for a screen that is left at once, unless waited on.
  void showScreen();
  // Where the pointer was at the last poll or move, without polling.
  Pointer lastPointer() const { return {pointerX_, pointerY_, false, false}; }
  // Moves the pointer, in driver units (mouse limits and resets).
  void movePointer(int x, int y);

  // --- time and sound ------------------------------------------------------------------
  double now();                       // seconds: real with a display, virtual headless
  void sleep(double seconds);         // keeps the window alive meanwhile
  void play(const std::vector<Tone>& tones, bool wait);
  MusicState& music() { return music_; }
  // Whether the auto-rotation takes its next step now. While a key script supplies the input,
  // and on a backend nobody types at, every call says yes (virtual time: one step per key
  // read that finds no key); with live input the steps keep the pace of spin_pace.h on the
  // backend's clock, and a caller told no goes on reading keys and polling the mouse.
  bool spinStepDue();

  // --- the key script across programs -------------------------------------------------
  // Where the script stands, for a child to continue it; and taking back where it ended.
  std::size_t scriptPosition() const { return scriptPos_; }
  int scriptIdleLeft() const { return idleLeft_; }
  void setScriptPosition(std::size_t position, int idleLeft);
  const std::vector<ScriptItem>& script() const { return script_; }
  // The file through which a child reports where it left the script (QV3_KEYS_STATE).
  std::string scriptStatePath;
  // The script's text (what a child program is given to continue it) and, when it came from
  // a file (QV3_KEYS), that file's name.
  const std::string& scriptSource() const { return scriptSource_; }
  const std::string& scriptFile() const { return scriptFile_; }
  // Writes "position idleLeft" to scriptStatePath (when set).
  void saveScriptState() const;
  std::string scriptStateText() const;           // that text
  // Takes the position from such a file (what a child left); false when it holds none.
  bool loadScriptState(const std::string& path);
  // Temporary files a program replaced by this one left behind (QV3_HANDOVER_FILES): this
  // run removes them at its end, or hands them on when it is replaced in turn.
  const std::vector<std::string>& handoverFiles() const { return handoverFiles_; }

 private:
  std::string nextKey(bool endWhenUsedUp);
  void runScreenItems();              // snaps and text dumps that are next
  [[noreturn]] void scriptUsedUp();
  void advanceScript();               // the item that is next has been taken
  void dropClick(const char* why);
  Pointer takeScriptedPointer(const ScriptItem& item);
  void checkWindowClosed() const;
  std::string takeLiveKey();
  void dropLiveInput();               // keys, clicks and wheel turns given while the script ran

  std::unique_ptr<Backend> backend_;
  Screen screen_;
  Console console_;
  Mouse mouse_;
  bool mousePresent_ = true;
  MusicState music_;
  SpinPace spinPace_{spinStepsPerSecond()};
  LiveInput live_;
  std::vector<ScriptItem> script_;
  std::size_t scriptPos_ = 0;
  int idleLeft_ = 0;
  int clickPhase_ = 0;                // polls a click or drag has taken (1: pressed at the last)
  long keyReadsDuringClick_ = 0;      // key reads that met a pointer item no poll took
  int pointerX_ = 0, pointerY_ = 0;   // driver units
  std::string scriptSource_;
  std::string scriptFile_;
  std::vector<std::string> handoverFiles_;
  int threads_ = 1;
  std::size_t grain_ = kDefaultGrain;
  std::unique_ptr<ThreadPool> workers_;   // made by workers(), remade by setThreads
};

}  // namespace device
