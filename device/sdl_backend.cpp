// The SDL2 backend: a window "GYRO" that shows the emulated screen as a monitor did, live
// keyboard and mouse input, real time, and square-wave sound.
//
//   windowToScreen()    the pointer mapped through the 4:3 picture (picture_scaling.h)
//   videoDriversToTry() which displays count as a display (never SDL's invisible offscreen)
//   WindowPlace         where a window stands, handed between parent and child
//   SdlBackend          the window, its presenting thread and the audio device of one run
//   poll()              pumps events, then hands the screen to the presenting thread when
//                       it changed (sdl_presenter.h: upload, sharp scaling and present there)
//   createWindow()      the largest whole multiple of 640 x 480 the desktop holds
//   handleEvent()       keys, text input, pointer, window events (keys: sdl_keymap.cpp)
//   queueTone()         square waves queued on the audio device
//   suspendForChild()   the window hides while a child program has the screen
//   windowPlace()       where the window stands, for a child; takeWindowPlace() a child's place
//
// The picture always has the 4:3 shape of a monitor, letterboxed in the window: the 640 x 200
// and 640 x 350 modes, Hercules' 720 x 348 and the text screen's 640 x 400 are stretched as a
// CRT showed them. The pointer is mapped back through the same rectangle. How the pixels are
// enlarged (whole pixels, then at most one pixel's smoothing) is picture_scaling.h.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "device/backend.h"
#include "device/commands.h"
#include "device/cp437.h"
#include "device/picture_scaling.h"
#include "device/screen.h"
#include "device/sdl_backend.h"
#include "device/sdl_presenter.h"
#include "device/sdl_keymap.h"

namespace device {

namespace {

constexpr int kSampleRate = 44100;
constexpr double kToneAmplitude = 0.2 * 32767;  // a square wave at full scale is harsh
constexpr double kSilentAboveHertz = 20000;     // the suite's "silent pause" tone is 30000 Hz

// A window coordinate to the emulated pixel under it, clamped to the screen.
int windowToScreen(int windowCoordinate, int areaStart, int areaLength, int screenLength) {
  const double offset = windowCoordinate + 0.5 - areaStart;
  const int pixel = static_cast<int>(std::floor(offset * screenLength / areaLength));
  return std::clamp(pixel, 0, screenLength - 1);
}

// The window coordinate at the centre of an emulated pixel.
int screenToWindow(int pixel, int areaStart, int areaLength, int screenLength) {
  const double centre = (pixel + 0.5) * areaLength / screenLength;
  return areaStart + static_cast<int>(std::floor(centre));
}

// Typed text in code page 437. A character the PC could not type (the euro sign, say) is
// dropped rather than arriving as some other key: a "?" would be a wildcard in a file mask.
std::string typedCp437(const std::string& utf8) {
  std::string typed;
  for (std::size_t start = 0; start < utf8.size();) {
    std::size_t end = start + 1;
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
    const std::string character = utf8.substr(start, end - start);
    const std::string converted = utf8ToCp437(character);
    if (converted != "?" || character == "?") typed += converted;
    start = end;
  }
  return typed;
}

// Where a program's window stands, handed between parent and child (commands.cpp): the
// child's window opens in its parent's place (QV3_WINDOW), and when the child ends its own
// place is taken back by the parent's (QV3_WINDOW_STATE), so that full screen, once chosen,
// or a window moved and resized, stays so for the rest of the session. As text:
// "x y width height fullscreen".

struct WindowPlace {
  int x = 0, y = 0, width = 0, height = 0;
  bool fullScreen = false;
};

std::optional<WindowPlace> parseWindowPlace(const char* text) {
  if (!text) return std::nullopt;
  WindowPlace place;
  int fullScreen = 0;
  char extra = 0;
  if (std::sscanf(text, "%d %d %d %d %d %c", &place.x, &place.y, &place.width, &place.height,
                  &fullScreen, &extra) != 5)
    return std::nullopt;
  constexpr int kFar = 1 << 16;
  if (place.width < 320 || place.height < 240 || place.width > kFar || place.height > kFar ||
      std::abs(place.x) > kFar || std::abs(place.y) > kFar)
    return std::nullopt;
  place.fullScreen = fullScreen != 0;
  return place;
}

bool environmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// The video drivers worth trying, unless SDL_VIDEODRIVER names them: a desktop's (X11,
// Wayland) when it announces itself, the graphics device of a text console otherwise. SDL on
// its own would end at its invisible offscreen driver, where a program waits for keys no one
// can type; and trying Wayland without a compositor puts complaints on standard error.
std::string videoDriversToTry() {
  std::string drivers;
  if (environmentSet("DISPLAY")) drivers += "x11,";
  if (environmentSet("WAYLAND_DISPLAY")) drivers += "wayland,";
  // The console's graphics device, but not for someone logged in from afar: the window would
  // open on a screen they do not see.
  std::error_code ignored;
  if (std::filesystem::exists("/dev/dri", ignored) && !environmentSet("SSH_CONNECTION"))
    drivers += "KMSDRM,";
  if (!drivers.empty()) drivers.pop_back();
  return drivers;
}

class SdlBackend final : public Backend {
 public:
  SdlBackend();
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  const char* name() const override { return "sdl"; }
  bool hasLiveInput() const override { return true; }
  void poll(const Screen& screen, LiveInput& input) override;
  double now() override;
  void sleep(double seconds, const Screen& screen, LiveInput& input) override;
  void queueTone(double hertz, double seconds) override;
  double queuedSoundSeconds() override;
  void suspendForChild() override;
  void resumeAfterChild() override;
  void warpPointer(int x, int y) override;
  void setPointerVisible(bool visible) override;
  std::string windowPlace() const override;
  void takeWindowPlace(const std::string& place) override;

  WindowFrames frames() { return presenter_->frames(); }
  RgbImage shownPicture() { return presenter_->shownPicture(); }

 private:
  void createWindow();
  void readRefreshRate();
  void openAudio();
  // Takes every waiting event into `input`; true when any input came. New events are fetched
  // from the display only while the presenting thread is not presenting (SDL's renderer
  // watches some of them as they arrive); those already queued are taken at once.
  bool pumpEvents(const Screen& screen, LiveInput& input);
  bool handleEvent(const SDL_Event& event, LiveInput& input);
  void handleKeyDown(const SDL_KeyboardEvent& key, LiveInput& input);
  void movePointer(int windowX, int windowY, LiveInput& input);
  // Hands the screen to the presenting thread if it changed or the window needs it again;
  // true when it did. A hidden or minimised window is given nothing until it is seen again.
  bool showIfChanged(const Screen& screen);
  void toggleFullScreen();

  SDL_Window* window_ = nullptr;
  std::unique_ptr<SdlPresenter> presenter_;   // owns the renderer, on its own thread
  SDL_AudioDeviceID audio_ = 0;
  bool audioDriverStarted_ = false;        // a driver started by name, stopped by hand

  // What the presenting thread was last given: a screen whose generation (and mode) it has
  // already been handed is not handed again.
  bool needsPresent_ = true;               // exposed, resized, shown again
  bool shownAtLastPoll_ = false;           // the last poll handed a new screen over
  std::uint64_t postedGeneration_ = 0;
  int postedMode_ = -1;

  // The emulated screen's size at the last poll, and the screen the polls show: a warp reads
  // that screen's size as it is now, since the program may have changed the mode (and reset
  // the mouse to the new mode's middle) since it last polled.
  int screenWidth_ = 640, screenHeight_ = 400;
  const Screen* polledScreen_ = nullptr;

  bool releaseButtons_ = false;            // after a child: no button is held here any more

  // Ctrl+letter gives its control code on key-down; a system that also sends the letter as
  // text must not have it typed as well.
  char suppressText_ = 0;
  bool dropText_ = false;                  // the text of a key repeat that was dropped

  bool suspended_ = false;
  std::optional<WindowPlace> placeWhenShown_;   // a child's place, taken when shown again

  // Without an audio device the queue is kept as a time of its end, so waits still hold.
  double silentQueueEnd_ = 0;
  double tonePhase_ = 0;                   // in periods, carried from tone to tone

  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

SdlBackend::SdlBackend() {
  // A program of menus and dialogs: let the screen saver work, and let a compositing desktop
  // go on compositing.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (!environmentSet("SDL_VIDEODRIVER")) {
    const std::string drivers = videoDriversToTry();
    if (drivers.empty()) throwNoDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) throwNoDisplay(sdlError());
  try {
    createWindow();
    presenter_ = std::make_unique<SdlPresenter>(window_);
  } catch (...) {
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
    throw;
  }
  readRefreshRate();
  openAudio();
  SDL_StartTextInput();
}

SdlBackend::~SdlBackend() {
  if (audio_) SDL_CloseAudioDevice(audio_);
  if (audioDriverStarted_) SDL_AudioQuit();
  presenter_.reset();   // the thread ends and takes the renderer with it
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

void SdlBackend::createWindow() {
  // The largest whole multiple of the monitor's 640 x 480 that the desktop's usable area
  // holds, so that the plot shows pixel for pixel.
  PictureSize size{kMonitorWidth, kMonitorHeight};
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
    size = openingWindowSize(usable.w, usable.h);
  int width = size.width, height = size.height;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (const std::optional<WindowPlace> place = parseWindowPlace(std::getenv(kWindowPlaceVariable))) {
    if (place->fullScreen) {
      flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    } else {
      x = place->x;
      y = place->y;
      width = place->width;
      height = place->height;
    }
  }
  window_ = SDL_CreateWindow("GYRO", x, y, width, height, flags);
  if (!window_) throwNoDisplay(sdlError());
  SDL_SetWindowMinimumSize(window_, 320, 240);
}

// The refresh interval of the display the window is on (60 Hz when the display does not say).
void SdlBackend::readRefreshRate() {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  const bool known = SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 &&
                     mode.refresh_rate > 0;
  presenter_->setRefreshSeconds(1.0 / (known ? mode.refresh_rate : 60));
}

// ALSA, on a machine without a sound card, fills standard error with complaints before it
// fails (and so does sndio, which falls back on it); only the sound servers are tried then.
bool alsaHasCard() {
  std::ifstream cards("/proc/asound/cards");
  std::string first;
  return cards && std::getline(cards, first) && !first.empty() &&
         first.find("no soundcards") == std::string::npos;
}

void SdlBackend::openAudio() {
  // Sound is a nicety: without an audio device the program runs on in silence.
  const char* chosen = SDL_getenv("SDL_AUDIODRIVER");
  if ((chosen && *chosen) || alsaHasCard()) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  } else {
    for (const char* driver : {"pulseaudio", "pipewire"})
      if (!audioDriverStarted_) audioDriverStarted_ = SDL_AudioInit(driver) == 0;
    if (!audioDriverStarted_) return;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  wanted.callback = nullptr;  // fed with SDL_QueueAudio
  SDL_AudioSpec obtained{};
  audio_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (audio_) SDL_PauseAudioDevice(audio_, 0);
}

// --- input -----------------------------------------------------------------------------------

void SdlBackend::poll(const Screen& screen, LiveInput& input) {
  if (suspended_) return;
  const bool gotInput = pumpEvents(screen, input);
  const bool shown = showIfChanged(screen);
  // An idle wait loop polls without pause: give the core back for a moment. Never longer,
  // and never while the picture keeps changing: a loop drawing as fast as it can (an
  // auto-rotation) polls the mouse and reads a key between two pictures.
  if (!gotInput && !shown && !shownAtLastPoll_) SDL_Delay(1);
  shownAtLastPoll_ = shown;
}

bool SdlBackend::showIfChanged(const Screen& screen) {
  const bool changed = screen.generation != postedGeneration_ || screen.mode() != postedMode_;
  if (!changed && !needsPresent_) return false;
  if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) return false;
  presenter_->post(screen);
  postedGeneration_ = screen.generation;
  postedMode_ = screen.mode();
  needsPresent_ = false;
  return true;
}

bool SdlBackend::pumpEvents(const Screen& screen, LiveInput& input) {
  polledScreen_ = &screen;
  screenWidth_ = std::max(1, screen.width());
  screenHeight_ = std::max(1, screen.height());
  if (releaseButtons_) {
    input.releaseButtons();
    releaseButtons_ = false;
  }
  {
    std::unique_lock<std::mutex> sdl(presenter_->sdlLock(), std::try_to_lock);
    if (sdl.owns_lock()) SDL_PumpEvents();
  }
  bool gotInput = false;
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
    gotInput = handleEvent(event, input) || gotInput;
  return gotInput;
}

bool SdlBackend::handleEvent(const SDL_Event& event, LiveInput& input) {
  switch (event.type) {
    case SDL_QUIT:
      input.quit = true;
      return true;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          input.quit = true;
          return true;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          readRefreshRate();
          needsPresent_ = true;
          return false;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          needsPresent_ = true;
          return false;
        default:
          return false;
      }
    case SDL_RENDER_TARGETS_RESET:
      needsPresent_ = true;
      return false;
    case SDL_RENDER_DEVICE_RESET:
      // The textures are lost with the device; make them again at the next present.
      presenter_->texturesLost();
      needsPresent_ = true;
      return false;
    case SDL_KEYDOWN:
      handleKeyDown(event.key, input);
      return true;
    case SDL_TEXTINPUT: {
      std::string text = event.text.text;
      if (suppressText_ && text.size() == 1 &&
          (text[0] == suppressText_ || text[0] == suppressText_ - 'a' + 'A'))
        text.clear();
      if (dropText_) text.clear();
      suppressText_ = 0;
      dropText_ = false;
      input.keys += typedCp437(text);
      return true;
    }
    case SDL_MOUSEMOTION:
      movePointer(event.motion.x, event.motion.y, input);
      return true;
    case SDL_MOUSEWHEEL:
      // Some systems report a "natural" direction: the turn the user made is wanted here.
      input.wheel += event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      return event.wheel.y != 0;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      movePointer(event.button.x, event.button.y, input);
      PointerEvent change;
      change.kind = down ? PointerEvent::Kind::Press : PointerEvent::Kind::Release;
      change.x = input.pointerX;
      change.y = input.pointerY;
      if (event.button.button == SDL_BUTTON_LEFT) {
        change.button = PointerEvent::Button::Left;
      } else if (event.button.button == SDL_BUTTON_RIGHT) {
        change.button = PointerEvent::Button::Right;
      } else {
        return true;
      }
      input.addPointerEvent(change);
      return true;
    }
    default:
      return false;
  }
}

void SdlBackend::handleKeyDown(const SDL_KeyboardEvent& key, LiveInput& input) {
  suppressText_ = 0;
  dropText_ = false;
  // A held key repeats only when the program has taken what came before, so that turning the
  // plot by holding an arrow stops when the arrow is let go, however slow each step is.
  if (key.repeat && !input.keys.empty()) {
    dropText_ = true;
    return;
  }
  const SDL_Keycode code = key.keysym.sym;
  const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  if (alt && (code == SDLK_RETURN || code == SDLK_KP_ENTER)) {
    if (!key.repeat) toggleFullScreen();
    return;
  }
  std::string pcKey = pcKeyForSdlKey(code, key.keysym.scancode, key.keysym.mod);
  if (pcKey.size() == 1 && pcKey[0] >= 1 && pcKey[0] <= 26 && code >= SDLK_a && code <= SDLK_z)
    suppressText_ = static_cast<char>(code);
  input.keys += pcKey;
}

void SdlBackend::movePointer(int windowX, int windowY, LiveInput& input) {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  const PictureArea area = monitorArea(width, height);
  input.pointerX = windowToScreen(windowX, area.x, area.w, screenWidth_);
  input.pointerY = windowToScreen(windowY, area.y, area.h, screenHeight_);
}

void SdlBackend::warpPointer(int x, int y) {
  if (suspended_ || !(SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS)) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  const PictureArea area = monitorArea(width, height);
  if (polledScreen_) {
    screenWidth_ = std::max(1, polledScreen_->width());
    screenHeight_ = std::max(1, polledScreen_->height());
  }
  x = std::clamp(x, 0, screenWidth_ - 1);
  y = std::clamp(y, 0, screenHeight_ - 1);
  const int windowX = screenToWindow(x, area.x, area.w, screenWidth_);
  const int windowY = screenToWindow(y, area.y, area.h, screenHeight_);
  // In a window smaller than the screen one point covers several pixels: a pointer already
  // there stays, rather than being warped (and reporting a motion) at every poll.
  int pointerX = 0, pointerY = 0;
  SDL_GetMouseState(&pointerX, &pointerY);
  if (pointerX == windowX && pointerY == windowY) return;
  SDL_WarpMouseInWindow(window_, windowX, windowY);
}

// The host's pointer stands for the driver's: shown while a program waits for a click, hidden
// (over this window only) while the driver's pointer is hidden.
void SdlBackend::setPointerVisible(bool visible) {
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlBackend::toggleFullScreen() {
  const std::lock_guard<std::mutex> sdl(presenter_->sdlLock());
  const bool fullScreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, fullScreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  needsPresent_ = true;
}

// --- time ------------------------------------------------------------------------------------

double SdlBackend::now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void SdlBackend::sleep(double seconds, const Screen& screen, LiveInput& input) {
  // The window stays alive meanwhile: events are pumped and changes shown, in small steps.
  const double end = now() + std::max(0.0, seconds);
  do {
    if (!suspended_) {
      pumpEvents(screen, input);
      showIfChanged(screen);
    }
    const double left = end - now();
    if (left <= 0) break;
    std::this_thread::sleep_for(std::chrono::duration<double>(std::min(left, 0.002)));
  } while (now() < end);
}

// --- sound -----------------------------------------------------------------------------------

void SdlBackend::queueTone(double hertz, double seconds) {
  if (!(seconds > 0)) return;
  seconds = std::min(seconds, 60.0);
  if (!audio_) {
    silentQueueEnd_ = std::max(silentQueueEnd_, now()) + seconds;
    return;
  }
  const auto count = static_cast<std::size_t>(std::lround(seconds * kSampleRate));
  std::vector<std::int16_t> samples(count, 0);
  if (hertz > 0 && hertz < kSilentAboveHertz) {
    const double step = hertz / kSampleRate;  // periods per sample
    for (std::size_t i = 0; i < count; ++i) {
      const double phase = tonePhase_ - std::floor(tonePhase_);
      samples[i] = static_cast<std::int16_t>(phase < 0.5 ? kToneAmplitude : -kToneAmplitude);
      tonePhase_ += step;
    }
    tonePhase_ -= std::floor(tonePhase_);
  }
  SDL_QueueAudio(audio_, samples.data(), static_cast<Uint32>(count * sizeof(std::int16_t)));
}

double SdlBackend::queuedSoundSeconds() {
  if (!audio_) return std::max(0.0, silentQueueEnd_ - now());
  return SDL_GetQueuedAudioSize(audio_) / (sizeof(std::int16_t) * double(kSampleRate));
}

// --- child programs ----------------------------------------------------------------------------

void SdlBackend::suspendForChild() {
  if (suspended_) return;
  suspended_ = true;
  const std::lock_guard<std::mutex> sdl(presenter_->sdlLock());
  SDL_HideWindow(window_);
  SDL_PumpEvents();
}

std::string SdlBackend::windowPlace() const {
  WindowPlace place;
  SDL_GetWindowPosition(window_, &place.x, &place.y);
  SDL_GetWindowSize(window_, &place.width, &place.height);
  place.fullScreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  // The place is the frame's: a window opened at a place has its frame put there by the
  // desktop, so the inside's position less the frame's edges (or the window would creep down
  // the screen by a title bar at every hand-over).
  int top = 0, left = 0, bottom = 0, right = 0;
  if (!place.fullScreen && SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0) {
    place.x -= left;
    place.y -= top;
  }
  return std::to_string(place.x) + " " + std::to_string(place.y) + " " + std::to_string(place.width) +
         " " + std::to_string(place.height) + " " + (place.fullScreen ? "1" : "0");
}

void SdlBackend::takeWindowPlace(const std::string& text) {
  const std::optional<WindowPlace> place = parseWindowPlace(text.c_str());
  if (!place) return;
  const std::lock_guard<std::mutex> sdl(presenter_->sdlLock());
  const bool fullScreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  if (place->fullScreen) {
    // The window keeps its own size for when full screen is left again.
    if (!fullScreen) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    if (fullScreen) SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, place->width, place->height);
    // Moved once it is shown again: a hidden window is no desktop's to place by its frame.
    placeWhenShown_ = place;
  }
  needsPresent_ = true;
}

void SdlBackend::resumeAfterChild() {
  if (!suspended_) return;
  suspended_ = false;
  const std::lock_guard<std::mutex> sdl(presenter_->sdlLock());
  SDL_ShowWindow(window_);
  if (placeWhenShown_) {
    // The place is the frame's (windowPlace); SDL moves a window by its inside, taking off
    // the frame's edges when it knows them, so they are put back here.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) top = left = 0;
    SDL_SetWindowPosition(window_, placeWhenShown_->x + left, placeWhenShown_->y + top);
    placeWhenShown_.reset();
  }
  SDL_RaiseWindow(window_);
  // What was typed or clicked at the child's window is not meant for this one.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
  SDL_FlushEvents(SDL_MOUSEMOTION, SDL_MOUSEWHEEL);
  suppressText_ = 0;
  dropText_ = false;
  releaseButtons_ = true;
  needsPresent_ = true;
}

}  // namespace

std::unique_ptr<Backend> createSdlBackend() { return std::make_unique<SdlBackend>(); }

WindowFrames windowFrames(Backend& backend) {
  auto* window = dynamic_cast<SdlBackend*>(&backend);
  return window ? window->frames() : WindowFrames{};
}

RgbImage shownPicture(Backend& backend) {
  auto* window = dynamic_cast<SdlBackend*>(&backend);
  return window ? window->shownPicture() : RgbImage{};
}

}  // namespace device
