// The SDL window backend, run on SDL's dummy video and audio drivers so that it needs no
// display: keys and text input become PC keys, the pointer is mapped through the 4:3 picture,
// the picture is drawn letterboxed and only when the screen changed, the window hides for a
// child program, and a missing display is reported as such.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/backend.h"
#include "device/commands.h"
#include "device/console.h"
#include "device/device.h"
#include "device/mouse.h"
#include "device/keys.h"
#include "device/screen.h"
#include "device/sdl_backend.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace {

using device::LiveInput;
using device::Screen;

std::string readable(const std::string& keys) {
  std::string out;
  for (std::size_t i = 0; i < keys.size();) {
    const std::size_t length = keys[i] == '\0' && i + 1 < keys.size() ? 2 : 1;
    if (!out.empty()) out += ' ';
    out += device::keys::keyName(keys.substr(i, length));
    i += length;
  }
  return out;
}

SDL_Event keyDown(SDL_Keycode key, Uint16 modifiers = KMOD_NONE,
                  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN, bool repeat = false) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.sym = key;
  event.key.keysym.mod = modifiers;
  event.key.keysym.scancode = scancode;
  return event;
}

SDL_Event textInput(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  SDL_strlcpy(event.text.text, utf8, sizeof event.text.text);
  return event;
}

SDL_Event mouseMotion(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

SDL_Event mouseButton(bool down, Uint8 button, int x, int y) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = button;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = x;
  event.button.y = y;
  return event;
}

// The backend's window: the only one this process has open.
SDL_Window* findWindow() {
  for (Uint32 id = 1; id < 10000; ++id)
    if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
  return nullptr;
}

class SdlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backend_ = device::createSdlBackend();
    window_ = findWindow();
    ASSERT_NE(window_, nullptr);
  }

  void push(const std::vector<SDL_Event>& events) {
    for (SDL_Event event : events) ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

  // The 4:3 picture inside the window, in window points.
  SDL_Rect pictureArea() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    SDL_Rect area{0, 0, width, height};
    if (width * 3 >= height * 4) {
      area.w = height * 4 / 3;
      area.x = (width - area.w) / 2;
    } else {
      area.h = width * 3 / 4;
      area.y = (height - area.h) / 2;
    }
    return area;
  }

  // The window is changed from the test's thread: first the presenting thread is let finish.
  void resizeWindow(int width, int height) {
    if (backend_) device::shownPicture(*backend_);
    SDL_SetWindowSize(window_, width, height);
    SDL_PumpEvents();
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
  }

  // The colour the window shows at a point, 0xRRGGBB, once it has shown what it was given.
  Uint32 shownAt(int x, int y) const {
    int width = 0, height = 0;
    const std::vector<Uint32> shown = shownPicture(width, height);
    EXPECT_TRUE(x >= 0 && y >= 0 && x < width && y < height) << x << ", " << y;
    return x >= 0 && y >= 0 && x < width && y < height ? shown[static_cast<std::size_t>(y) * width + x] : 0;
  }

  // The whole picture the window shows, 0xRRGGBB, row by row (read by the presenting thread,
  // after the last screen handed to it).
  std::vector<Uint32> shownPicture(int& width, int& height) const {
    device::RgbImage picture = device::shownPicture(*backend_);
    width = picture.width;
    height = picture.height;
    return std::move(picture.pixels);
  }

  gyro_test::ScopedEnv video_{"SDL_VIDEODRIVER", "dummy"};
  gyro_test::ScopedEnv audio_{"SDL_AUDIODRIVER", "dummy"};
  std::unique_ptr<device::Backend> backend_;
  SDL_Window* window_ = nullptr;
  Screen screen_;
  LiveInput input_;
};

TEST_F(SdlBackendTest, OpensItsWindowAt4To3) {
  EXPECT_STREQ(backend_->name(), "sdl");
  EXPECT_TRUE(backend_->hasLiveInput());
  EXPECT_STREQ(SDL_GetWindowTitle(window_), "GYRO");
  EXPECT_TRUE(SDL_GetWindowFlags(window_) & SDL_WINDOW_RESIZABLE);
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  EXPECT_LE(width, 1280);
  EXPECT_EQ(width * 3, height * 4) << width << " x " << height;
}

TEST_F(SdlBackendTest, KeysArriveAsPcCodes) {
  namespace k = device::keys;
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"arrows", {keyDown(SDLK_UP), keyDown(SDLK_DOWN), keyDown(SDLK_LEFT), keyDown(SDLK_RIGHT)},
       k::kUp + k::kDown + k::kLeft + k::kRight},
      {"Ctrl+arrows and pages",
       {keyDown(SDLK_UP, KMOD_LCTRL), keyDown(SDLK_DOWN, KMOD_RCTRL), keyDown(SDLK_LEFT, KMOD_LCTRL),
        keyDown(SDLK_RIGHT, KMOD_LCTRL), keyDown(SDLK_PAGEUP, KMOD_LCTRL),
        keyDown(SDLK_PAGEDOWN, KMOD_LCTRL)},
       k::kCtrlUp + k::kCtrlDown + k::kCtrlLeft + k::kCtrlRight + k::kCtrlPgUp + k::kCtrlPgDn},
      {"cursor block",
       {keyDown(SDLK_HOME), keyDown(SDLK_END), keyDown(SDLK_PAGEUP), keyDown(SDLK_PAGEDOWN),
        keyDown(SDLK_INSERT), keyDown(SDLK_DELETE)},
       k::kHome + k::kEnd + k::kPgUp + k::kPgDn + k::kIns + k::kDel},
      {"function keys", {keyDown(SDLK_F1), keyDown(SDLK_F7), keyDown(SDLK_F10), keyDown(SDLK_F11)},
       k::function(1) + k::function(7) + k::function(10)},
      {"keys that type control characters",
       {keyDown(SDLK_RETURN), keyDown(SDLK_KP_ENTER), keyDown(SDLK_ESCAPE), keyDown(SDLK_TAB),
        keyDown(SDLK_BACKSPACE)},
       "\r\r\x1b\t\b"},
      {"typed text, shifted characters and code page 437",
       {textInput("a"), textInput("+"), textInput("<"), textInput("A"), textInput("\xC3\xA9"),
        textInput("\xC2\xB0")},
       "a+<A\x82\xF8"},
      {"a printable key comes once, through its text",
       {keyDown(SDLK_a), textInput("a"), keyDown(SDLK_EQUALS, KMOD_LSHIFT), textInput("+"),
        keyDown(SDLK_SPACE), textInput(" ")},
       "a+ "},
      {"Ctrl+letter is its control code, once",
       {keyDown(SDLK_a, KMOD_LCTRL), keyDown(SDLK_z, KMOD_RCTRL), textInput("z")}, "\x01\x1a"},
      {"AltGr characters (Ctrl+Alt on some systems, a key of its own on others) are typed; "
       "one the PC lacks (the euro sign) types nothing, not a question mark",
       {keyDown(SDLK_q, KMOD_LCTRL | KMOD_RALT), textInput("@"), keyDown(SDLK_q, KMOD_MODE),
        textInput("@"), keyDown(SDLK_e, KMOD_LCTRL | KMOD_RALT), textInput("\xE2\x82\xAC"),
        keyDown(SDLK_7, KMOD_RALT), textInput("{"), textInput("?\xE2\x82\xAC\xC3\xA9?")},
       "@@{?\x82?"},
      {"keypad: cursor keys without Num Lock, digits with it",
       {keyDown(SDLK_KP_8, KMOD_NONE, SDL_SCANCODE_KP_8),
        keyDown(SDLK_KP_3, KMOD_NONE, SDL_SCANCODE_KP_3),
        keyDown(SDLK_KP_8, KMOD_NUM, SDL_SCANCODE_KP_8), textInput("8")},
       k::kUp + k::kPgDn + "8"},
      {"Alt+Enter switches the screen, types nothing", {keyDown(SDLK_RETURN, KMOD_LALT)}, ""},
      {"a held key does not pile up repeats the program has not taken",
       {keyDown(SDLK_UP), keyDown(SDLK_UP, KMOD_NONE, SDL_SCANCODE_UP, true), keyDown(SDLK_b),
        textInput("b"), keyDown(SDLK_b, KMOD_NONE, SDL_SCANCODE_B, true), textInput("b")},
       k::kUp + "b"},
  };
  for (const Case& c : cases) {
    LiveInput input;
    push(c.events);
    backend_->poll(screen_, input);
    EXPECT_EQ(readable(input.keys), readable(c.expected)) << c.what;
  }

  // Once the keys are taken, the repeat comes through.
  LiveInput input;
  push({keyDown(SDLK_b), textInput("b")});
  backend_->poll(screen_, input);
  input.keys.clear();
  push({keyDown(SDLK_b, KMOD_NONE, SDL_SCANCODE_B, true), textInput("b")});
  backend_->poll(screen_, input);
  EXPECT_EQ(input.keys, "b");
}

TEST_F(SdlBackendTest, AltEnterTogglesFullScreen) {
  push({keyDown(SDLK_RETURN, KMOD_LALT)});
  backend_->poll(screen_, input_);
  EXPECT_TRUE(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  push({keyDown(SDLK_KP_ENTER, KMOD_RALT)});
  backend_->poll(screen_, input_);
  EXPECT_FALSE(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  EXPECT_EQ(input_.keys, "");
}

TEST_F(SdlBackendTest, PointerMapsThroughThePicture) {
  struct Case {
    int mode;
    int windowWidth, windowHeight;
    double fractionX, fractionY;   // where in the picture the pointer is
    int expectedX, expectedY;
  };
  const std::vector<Case> cases = {
      {12, 800, 600, 0.5, 0.5, 320, 240},
      {12, 800, 600, 0.0, 0.0, 0, 0},
      {9, 800, 600, 0.25, 0.75, 160, 262},       // 640 x 350 stretched to 4:3
      {2, 1200, 600, 0.5, 0.25, 320, 50},        // letterboxed left and right
      {3, 640, 900, 0.999, 0.5, 719, 174},       // letterboxed above and below
      {0, 800, 600, 0.5, 0.5, 320, 200},         // text mode is 640 x 400
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " in " + std::to_string(c.windowWidth) +
                 " x " + std::to_string(c.windowHeight));
    screen_.setMode(c.mode);
    resizeWindow(c.windowWidth, c.windowHeight);
    const SDL_Rect area = pictureArea();
    push({mouseMotion(area.x + static_cast<int>(c.fractionX * area.w),
                      area.y + static_cast<int>(c.fractionY * area.h))});
    backend_->poll(screen_, input_);
    EXPECT_NEAR(input_.pointerX, c.expectedX, 1);
    EXPECT_NEAR(input_.pointerY, c.expectedY, 1);
  }

  // Outside the picture (on the black bars, or past the window) the pointer stays on the edge.
  screen_.setMode(12);
  resizeWindow(1200, 600);
  push({mouseMotion(5, 599)});
  backend_->poll(screen_, input_);
  EXPECT_EQ(input_.pointerX, 0);
  EXPECT_EQ(input_.pointerY, 479);
  push({mouseMotion(5000, -40)});
  backend_->poll(screen_, input_);
  EXPECT_EQ(input_.pointerX, 639);
  EXPECT_EQ(input_.pointerY, 0);
}

// The window's button events join the queue of presses and releases in order, each where the
// pointer was; a device on the window hands one to each mouse poll, so that a click shorter
// than a poll (a touchpad's tap, a remote desktop's) is never lost to a key read.
TEST_F(SdlBackendTest, EveryPressAndReleaseIsQueuedInOrder) {
  using device::PointerEvent;
  screen_.setMode(12);
  resizeWindow(800, 600);
  push({mouseButton(true, SDL_BUTTON_LEFT, 400, 300), mouseButton(false, SDL_BUTTON_LEFT, 400, 300),
        mouseButton(true, SDL_BUTTON_MIDDLE, 10, 10), mouseButton(true, SDL_BUTTON_RIGHT, 100, 50)});
  backend_->poll(screen_, input_);
  push({mouseButton(false, SDL_BUTTON_RIGHT, 100, 50)});
  backend_->sleep(0.01, screen_, input_);   // a sleep gathers them too
  struct Expected {
    PointerEvent::Kind kind;
    PointerEvent::Button button;
    int x, y;
  };
  const std::vector<Expected> expected = {
      {PointerEvent::Kind::Press, PointerEvent::Button::Left, 320, 240},
      {PointerEvent::Kind::Release, PointerEvent::Button::Left, 320, 240},
      {PointerEvent::Kind::Press, PointerEvent::Button::Right, 80, 40},
      {PointerEvent::Kind::Release, PointerEvent::Button::Right, 80, 40},
  };
  ASSERT_EQ(input_.pointerEvents.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const PointerEvent& got = input_.pointerEvents[i];
    EXPECT_EQ(got.kind, expected[i].kind) << i;
    EXPECT_EQ(got.button, expected[i].button) << i;
    EXPECT_NEAR(got.x, expected[i].x, 1) << i;
    EXPECT_NEAR(got.y, expected[i].y, 1) << i;
  }
}

TEST_F(SdlBackendTest, AClickBetweenPollsReachesTheMousePollsOfADevice) {
  backend_.reset();
  device::Device dev(device::createSdlBackend(), {}, true);
  window_ = findWindow();
  dev.console().setGraphicsMode(12);
  resizeWindow(640, 480);
  for (int keyReads : {0, 1, 3}) {
    SCOPED_TRACE(std::to_string(keyReads) + " key reads first");
    push({mouseButton(true, SDL_BUTTON_LEFT, 80, 80), mouseButton(false, SDL_BUTTON_LEFT, 80, 80)});
    for (int i = 0; i < keyReads; ++i) EXPECT_EQ(dev.console().readKey(), "");
    device::MouseState at = dev.mouse().mousePoll();
    EXPECT_EQ(at.left, -1);
    EXPECT_EQ(at.row, 11);
    EXPECT_EQ(at.column, 11);
    EXPECT_EQ(dev.mouse().mousePoll().left, 0);
    EXPECT_EQ(dev.mouse().mousePoll().left, 0);
  }
}

TEST_F(SdlBackendTest, WheelNotchesAddUpAndAHeldButtonFollowsThePointer) {
  screen_.setMode(12);
  resizeWindow(800, 600);
  SDL_Event up{};
  up.type = SDL_MOUSEWHEEL;
  up.wheel.y = 1;
  SDL_Event flipped = up;
  flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;   // "natural" scrolling: the turn is up
  flipped.wheel.y = -2;
  SDL_Event down = up;
  down.wheel.y = -1;
  push({up, flipped, down});
  backend_->poll(screen_, input_);
  EXPECT_EQ(input_.wheel, 2);

  // Pressed, moved and released: a device's polls see the moves with the button down.
  backend_.reset();
  device::Device dev(device::createSdlBackend(), {}, true);
  window_ = findWindow();
  dev.console().setGraphicsMode(12);
  resizeWindow(800, 600);
  push({mouseButton(true, SDL_BUTTON_LEFT, 100, 100)});
  device::Device::Pointer at = dev.takePointer();
  EXPECT_TRUE(at.left);
  EXPECT_EQ(at.x, 80);
  push({mouseMotion(200, 150)});
  at = dev.takePointer();
  EXPECT_TRUE(at.left);
  EXPECT_EQ(at.x, 160);
  EXPECT_EQ(at.y, 120);
  push({mouseButton(false, SDL_BUTTON_LEFT, 200, 150)});
  EXPECT_FALSE(dev.takePointer().left);
}

TEST_F(SdlBackendTest, ClosingTheWindowAsksToQuit) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push({quit});
  backend_->poll(screen_, input_);
  EXPECT_TRUE(input_.quit);
}

TEST_F(SdlBackendTest, ShowsTheScreenLetterboxedWhenItChanges) {
  // A mode-12 screen in red (attribute 4), in a window wider than 4:3.
  screen_.setMode(12);
  resizeWindow(1000, 600);
  std::fill(screen_.pixels(), screen_.pixels() + 640 * 480, std::uint8_t{4});
  screen_.touch();
  backend_->poll(screen_, input_);
  const Uint32 red = device::paletteToRgb(device::defaultPalette()[4]);
  EXPECT_EQ(shownAt(500, 300), red);
  EXPECT_EQ(shownAt(101, 1), red);     // the picture is 800 x 600 from x = 100
  EXPECT_EQ(shownAt(98, 300), 0u);     // black bars beside it
  EXPECT_EQ(shownAt(902, 300), 0u);

  // A change the screen does not announce is not drawn, however long the wait ...
  std::fill(screen_.pixels(), screen_.pixels() + 640 * 480, std::uint8_t{1});
  backend_->sleep(0.05, screen_, input_);
  backend_->poll(screen_, input_);
  EXPECT_EQ(shownAt(500, 300), red);
  // ... an announced one is, at the next poll, however soon it comes: the poll waits for the
  // display's next refresh. A program that redraws at every poll is thus paced by the display.
  for (std::uint8_t colour : {std::uint8_t{1}, std::uint8_t{2}, std::uint8_t{3}}) {
    std::fill(screen_.pixels(), screen_.pixels() + 640 * 480, colour);
    screen_.touch();
    backend_->poll(screen_, input_);
    EXPECT_EQ(shownAt(500, 300), device::paletteToRgb(device::defaultPalette()[colour]));
  }

  // A mode change with a new size: the text screen, a white full block in the corner cell.
  screen_.setMode(0);
  resizeWindow(800, 600);
  screen_.cell(1, 1) = {0xDB, 0x0F};
  screen_.touch();
  backend_->poll(screen_, input_);
  EXPECT_EQ(shownAt(4, 10), 0xFFFFFFu);    // the cell is 10 x 24 window pixels
  EXPECT_EQ(shownAt(14, 10), 0u);
  EXPECT_EQ(shownAt(4, 30), 0u);
}

// At the default size (a whole multiple of 640 x 480) a plot shows exactly the screen's own
// colours, every pixel a square block; at any other size an edge is mixed over one pixel at
// the most, and the stretched modes likewise.
TEST_F(SdlBackendTest, ThePictureIsSharpAtAnySize) {
  const std::vector<Uint32> palette = [] {
    std::vector<Uint32> colours;
    for (int c = 0; c < 16; ++c) colours.push_back(device::paletteToRgb(device::defaultPalette()[c]));
    return colours;
  }();
  // Bands of all 16 colours, single dots and single-pixel lines on black.
  auto drawTestScreen = [&](int mode) {
    screen_.setMode(mode);
    const int w = screen_.width(), h = screen_.height();
    std::fill(screen_.pixels(), screen_.pixels() + w * h, std::uint8_t{0});
    for (int y = 0; y < h / 2; ++y)
      for (int x = 0; x < w; ++x) screen_.pixels()[y * w + x] = static_cast<std::uint8_t>(x * 16 / w);
    for (int x = 0; x < w; x += 7) screen_.pixels()[(h * 3 / 4) * w + x] = 15;   // dots
    for (int y = h / 2; y < h; ++y) screen_.pixels()[y * w + 101] = 15;          // a line down
    for (int x = 0; x < w; ++x) screen_.pixels()[(h - 20) * w + x] = 14;         // a line across
    screen_.touch();
  };

  for (const auto& [width, height] : {std::pair{640, 480}, std::pair{1280, 960}}) {
    SCOPED_TRACE("VGA in " + std::to_string(width) + " x " + std::to_string(height));
    resizeWindow(width, height);
    drawTestScreen(12);
    backend_->poll(screen_, input_);
    int w = 0, h = 0;
    const std::vector<Uint32> shown = shownPicture(w, h);
    ASSERT_EQ(w, width);
    std::vector<Uint32> distinct(shown.begin(), shown.end());
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_EQ(distinct.size(), 16u);
    for (Uint32 colour : distinct)
      EXPECT_NE(std::find(palette.begin(), palette.end(), colour), palette.end()) << std::hex << colour;
    // A dot is a whole block of its colour.
    const int k = width / 640;
    for (int dy = 0; dy < k; ++dy)
      for (int dx = 0; dx < k; ++dx) EXPECT_EQ(shown[(360 * k + dy) * w + 7 * k + dx], 0xFFFFFFu);
    EXPECT_EQ(shown[(360 * k + k) * w + 7 * k], 0u);
  }

  // Across an edge between black and a colour, at most one pixel of neither.
  auto mixedAcross = [](const std::vector<Uint32>& line, Uint32 colour) {
    int worst = 0, run = 0;
    for (Uint32 pixel : line) {
      run = pixel == 0 || pixel == colour ? 0 : run + 1;
      worst = std::max(worst, run);
    }
    return worst;
  };
  struct Odd {
    int mode, width, height;
  };
  for (const Odd& c : {Odd{12, 1248, 936}, Odd{12, 1000, 750}, Odd{0, 1280, 960}, Odd{9, 1280, 960},
                       Odd{2, 1000, 750}}) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " in " + std::to_string(c.width) + " x " +
                 std::to_string(c.height));
    resizeWindow(c.width, c.height);
    drawTestScreen(c.mode);
    if (c.mode == 0) {
      // Text mode shows cells: a row of full blocks and a column of them.
      screen_.setMode(0);
      for (int column = 1; column <= 80; ++column) screen_.cell(20, column) = {0xDB, 0x0E};
      for (int row = 10; row <= 25; ++row) screen_.cell(row, 13) = {0xDB, 0x0F};
      screen_.touch();
    }
    backend_->poll(screen_, input_);
    int w = 0, h = 0;
    const std::vector<Uint32> shown = shownPicture(w, h);
    const SDL_Rect area = pictureArea();
    // Where to look, in the pixels of the screen as the monitor shows it.
    const device::RgbImage own = device::renderScreen(screen_);
    const int rowY = own.height * 7 / 8;                         // crosses the line down
    const int columnX = c.mode == 0 ? 100 : own.width * 3 / 4;   // crosses the line across
    const int downX = c.mode == 0 ? 100 : 101;
    const int acrossY = c.mode == 0 ? 19 * 16 + 8 : own.height - 20;
    const Uint32 downColour = own.pixels[rowY * own.width + downX] & 0xFFFFFF;
    const Uint32 acrossColour = own.pixels[acrossY * own.width + columnX] & 0xFFFFFF;
    auto windowX = [&](int x) { return area.x + static_cast<int>((x + 0.5) * area.w / own.width); };
    auto windowY = [&](int y) { return area.y + static_cast<int>((y + 0.5) * area.h / own.height); };
    const int y = windowY(rowY);
    const std::vector<Uint32> row(shown.begin() + y * w + area.x, shown.begin() + y * w + area.x + area.w);
    std::vector<Uint32> column;
    for (int wy = windowY(own.height / 2); wy < area.y + area.h; ++wy) column.push_back(shown[wy * w + windowX(columnX)]);
    EXPECT_LE(mixedAcross(row, downColour), 1);
    EXPECT_LE(mixedAcross(column, acrossColour), 1);
    EXPECT_NE(std::find(row.begin(), row.end(), downColour), row.end()) << "the line down vanished";
    EXPECT_NE(std::find(column.begin(), column.end(), acrossColour), column.end()) << "the line across vanished";
  }
}

TEST_F(SdlBackendTest, AHiddenWindowShowsTheLatestScreenWhenItComesBack) {
  screen_.setMode(12);
  resizeWindow(800, 600);
  std::fill(screen_.pixels(), screen_.pixels() + 640 * 480, std::uint8_t{4});
  screen_.touch();
  backend_->poll(screen_, input_);
  EXPECT_EQ(shownAt(400, 300), device::paletteToRgb(device::defaultPalette()[4]));
  SDL_HideWindow(window_);
  for (std::uint8_t colour : {std::uint8_t{5}, std::uint8_t{6}}) {
    std::fill(screen_.pixels(), screen_.pixels() + 640 * 480, colour);
    screen_.touch();
    backend_->poll(screen_, input_);
  }
  EXPECT_EQ(shownAt(400, 300), device::paletteToRgb(device::defaultPalette()[4]));
  SDL_ShowWindow(window_);
  backend_->sleep(0.05, screen_, input_);
  EXPECT_EQ(shownAt(400, 300), device::paletteToRgb(device::defaultPalette()[6]));
}

TEST_F(SdlBackendTest, SoundQueuesTonesAndSilence) {
  const double before = backend_->queuedSoundSeconds();
  backend_->queueTone(440, 1.0);
  backend_->queueTone(30000, 1.0);   // the suite's inaudible pause still takes its time
  backend_->queueTone(0, 0.5);
  const double queued = backend_->queuedSoundSeconds();
  EXPECT_GT(queued, before);
  EXPECT_LE(queued, before + 2.5 + 0.01);
  backend_->queueTone(440, -1);      // nothing for a length below zero
  EXPECT_LE(backend_->queuedSoundSeconds(), queued + 1e-9);
}

TEST_F(SdlBackendTest, HidesForAChildAndDropsWhatWasTypedMeanwhile) {
  resizeWindow(700, 500);
  SDL_SetWindowPosition(window_, 30, 40);
  backend_->poll(screen_, input_);
  // The child's window is to take the place of this one.
  EXPECT_EQ(backend_->windowPlace(), "30 40 700 500 0");
  backend_->suspendForChild();
  EXPECT_TRUE(SDL_GetWindowFlags(window_) & SDL_WINDOW_HIDDEN);
  push({textInput("x"), keyDown(SDLK_ESCAPE), mouseButton(true, SDL_BUTTON_LEFT, 10, 10)});
  backend_->poll(screen_, input_);   // the child has the screen: nothing is taken
  EXPECT_EQ(input_.keys, "");
  backend_->resumeAfterChild();
  EXPECT_FALSE(SDL_GetWindowFlags(window_) & SDL_WINDOW_HIDDEN);
  backend_->poll(screen_, input_);
  EXPECT_EQ(input_.keys, "");
  EXPECT_FALSE(input_.left);
  EXPECT_TRUE(input_.pointerEvents.empty());
  push({textInput("y")});
  backend_->poll(screen_, input_);
  EXPECT_EQ(input_.keys, "y");
  backend_->warpPointer(100, 100);   // without focus this must be harmless
}

// Where a child's window stood at its end is taken by its parent's: full screen chosen in the
// plot stays chosen in the menus, and so does a window moved and resized.
TEST_F(SdlBackendTest, TakesTheWindowPlaceAChildLeft) {
  auto fullScreen = [&] { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP; };
  resizeWindow(700, 500);
  backend_->suspendForChild();
  backend_->takeWindowPlace("0 0 1024 768 1");
  backend_->resumeAfterChild();
  EXPECT_TRUE(fullScreen());
  EXPECT_EQ(backend_->windowPlace().substr(backend_->windowPlace().size() - 1), "1");
  for (const char* unreadable : {"", "full", "0 0 10 10 0", "1 2 800 600 0 x"}) {
    backend_->takeWindowPlace(unreadable);
    EXPECT_TRUE(fullScreen()) << unreadable;
  }
  backend_->suspendForChild();
  backend_->takeWindowPlace("50 60 800 600 0");
  backend_->resumeAfterChild();
  EXPECT_FALSE(fullScreen());
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  int x = 0, y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  EXPECT_EQ(x, 50);
  EXPECT_EQ(y, 60);
}

// The command interpreter hands the place down (QV3_WINDOW) and back (QV3_WINDOW_STATE): a
// child, here a script standing in for the plot program, sees where the window stood and
// leaves where its own ended.
TEST(SdlBackendPlace, TheWindowPlaceGoesToTheChildAndBack) {
  gyro_test::ScopedEnv video{"SDL_VIDEODRIVER", "dummy"};
  gyro_test::ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
  gyro_test::ScopedEnv noPlace{"QV3_WINDOW", std::nullopt};
  gyro_test::TempFolder folder;
  folder.writeProgram("child", "#!/bin/sh\nprintf '%s' \"$QV3_WINDOW\" > seen.txt\n"
                               "printf '0 0 1024 768 1\\n' > \"$QV3_WINDOW_STATE\"\n");
  device::Device dev(device::createSdlBackend(), {}, true);
  SDL_Window* window = findWindow();
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 700, 500);
  SDL_SetWindowPosition(window, 30, 40);
  SDL_PumpEvents();
  ASSERT_EQ(device::runCommand(dev, "child"), 0);
  EXPECT_EQ(folder.read("seen.txt"), "30 40 700 500 0");
  EXPECT_TRUE((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP);
  EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN);
}

// A child's window opens where its parent's stood (the parent hands the place down).
TEST(SdlBackendPlace, AChildWindowTakesItsParentsPlace) {
  gyro_test::ScopedEnv video{"SDL_VIDEODRIVER", "dummy"};
  gyro_test::ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
  struct Case {
    const char* place;
    int width, height;    // 0: the usual size
    bool fullScreen;
  };
  const std::vector<Case> cases = {
      {"30 40 700 500 0", 700, 500, false},
      {"0 0 1024 768 1", 0, 0, true},
      {"30 40 10 10 0", 0, 0, false},         // too small: the usual window
      {"30 40 700 500 0 rm -rf", 0, 0, false},
      {"", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("QV3_WINDOW=\"") + c.place + "\"");
    gyro_test::ScopedEnv place{"QV3_WINDOW", c.place};
    const std::unique_ptr<device::Backend> backend = device::createSdlBackend();
    SDL_Window* window = findWindow();
    ASSERT_NE(window, nullptr);
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (c.width) {
      EXPECT_EQ(width, c.width);
      EXPECT_EQ(height, c.height);
      int x = 0, y = 0;
      SDL_GetWindowPosition(window, &x, &y);
      EXPECT_EQ(x, 30);
      EXPECT_EQ(y, 40);
    } else if (!c.fullScreen) {
      EXPECT_EQ(width * 3, height * 4);
    }
    EXPECT_EQ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                  SDL_WINDOW_FULLSCREEN_DESKTOP,
              c.fullScreen);
  }
}

// Without a display: no desktop announces itself (and the console's graphics device is out of
// reach, as for someone logged in from afar), or the video driver asked for cannot start.
class SdlBackendNoDisplay : public ::testing::Test {
 protected:
  gyro_test::ScopedEnv video_{"SDL_VIDEODRIVER", std::nullopt};
  gyro_test::ScopedEnv x11_{"DISPLAY", std::nullopt};
  gyro_test::ScopedEnv wayland_{"WAYLAND_DISPLAY", std::nullopt};
  gyro_test::ScopedEnv remote_{"SSH_CONNECTION", "192.0.2.1 50000 192.0.2.2 22"};
};

TEST_F(SdlBackendNoDisplay, SaysSoAndNamesTheHeadlessDisplay) {
  for (const char* driver : {"", "no-such-driver"}) {
    SCOPED_TRACE(std::string("SDL_VIDEODRIVER=") + driver);
    gyro_test::ScopedEnv video{"SDL_VIDEODRIVER", driver};
    try {
      device::createSdlBackend();
      ADD_FAILURE() << "a window opened without a display";
    } catch (const device::DisplayUnavailable& error) {
      const std::string message = error.what();
      EXPECT_EQ(message.rfind("no display for a window (SDL: ", 0), 0u) << message;
      EXPECT_NE(message.find("); set QV3_DISPLAY=headless to run without one"), std::string::npos)
          << message;
    }
  }
}

TEST_F(SdlBackendNoDisplay, AProgramEndsWithOneLine) {
  namespace fs = std::filesystem;
  const fs::path program = fs::path(GYRO_BIN_DIR) / "QV3GYRO";
  if (!fs::exists(program)) GTEST_SKIP() << "QV3GYRO is not built in " << GYRO_BIN_DIR;
  gyro_test::TempFolder folder;
  const gyro_test::ProgramRun result =
      gyro_test::runProgram(program.string(), folder.path().string(), {{"QV3_DISPLAY", "sdl"}},
                            (folder.path() / "stderr.txt").string(), 20);
  ASSERT_TRUE(result.started);
  ASSERT_FALSE(result.killed) << "the program waited without a display";
  EXPECT_NE(result.exitStatus, 0);
  EXPECT_EQ(folder.read("stderr.txt"),
            "QV3GYRO: no display for a window (SDL: neither DISPLAY nor WAYLAND_DISPLAY is set); set "
            "QV3_DISPLAY=headless to run without one\n");
}

// The front program run on the window by a key script that goes through a plot (the plot
// program takes the screen as a child, turns, and gives it back) shows the very screens it
// shows headless: snaps and text dumps come from the emulated screen either way.
TEST(SdlProgramRun, ProgramsShowInTheWindowWhatTheyShowHeadless) {
  namespace fs = std::filesystem;
  const fs::path program = fs::path(GYRO_BIN_DIR) / "QV3GYRO";
  const fs::path demo = fs::path(GYRO_BIN_DIR) / ".." / "demo";
  if (!fs::exists(program) || !fs::exists(fs::path(GYRO_BIN_DIR) / "QV3PLOTS"))
    GTEST_SKIP() << "QV3GYRO and QV3PLOTS are not built in " << GYRO_BIN_DIR;
  if (!fs::exists(demo / "IRIS.DBF")) GTEST_SKIP() << "the build has no demo folder " << demo;
  gyro_test::TempFolder folder;
  const std::string script =
      "snap menu.png text menu.txt \"A\" \"1,2,3\" Enter \"5\" Enter idle 2 snap plot.png "
      "text plot.txt Ctrl+Left idle 3 snap spin.png Esc snap back.png \"Q\"\n";
  for (const char* display : {"headless", "sdl"}) {
    SCOPED_TRACE(display);
    const fs::path run = folder.path() / display;
    fs::create_directory(run);
    for (const fs::directory_entry& entry : fs::directory_iterator(demo))
      fs::copy_file(entry.path(), run / entry.path().filename());
    folder.write(std::string(display) + "/keys.txt", script);
    const gyro_test::ProgramRun result = gyro_test::runProgram(
        program.string(), run.string(),
        {{"QV3_DISPLAY", display}, {"QV3_KEYS", "keys.txt"}, {"SDL_VIDEODRIVER", "dummy"},
         {"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_TRUE(result.started);
    ASSERT_FALSE(result.killed) << "the program did not end at its script's \"Q\"";
    EXPECT_EQ(result.exitStatus, 0);
  }
  for (const char* file : {"menu.png", "menu.txt", "plot.png", "plot.txt", "spin.png", "back.png"}) {
    const std::string headless = folder.read(std::string("headless/") + file);
    EXPECT_FALSE(headless.empty()) << file;
    EXPECT_TRUE(headless == folder.read(std::string("sdl/") + file)) << file << " differs";
  }
  EXPECT_NE(folder.read("sdl/menu.txt").find("GYRO - XYZ Data Visualization"), std::string::npos);
  EXPECT_NE(folder.read("sdl/plot.txt").find("< Exit >"), std::string::npos);
}

}  // namespace
