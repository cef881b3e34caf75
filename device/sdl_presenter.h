// The SDL window's presenting thread: it owns the renderer and its textures, and shows the
// screens the program hands it while the program goes on drawing the next one. Uploading a
// frame and presenting it (8 to 11 ms on a software-rendered desktop) thus overlaps the
// drawing instead of adding to it, and the window shows every frame the program draws, up to
// the display's rate: a frame not yet shown when the next one comes is replaced by it.
//
// SDL's renderer is used from this thread only. The window itself (events, full screen,
// hiding) stays on the program's thread, which holds sdlLock() around everything that SDL's
// renderer follows there: fetching new events from the display (the renderer watches window
// events as they arrive) and changes of the window. The presenting thread holds it while it
// presents; the program's thread then takes the events already fetched and leaves the new
// ones for a later poll, so it never waits for a present. When idle the thread sleeps on a
// condition: no cost in a menu.
#pragma once

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "device/screen.h"
#include "device/sdl_backend.h"

namespace device {

// SDL's last error, for a message ("unknown error" when SDL gives none).
std::string sdlError();
// No window can be had: DisplayUnavailable with SDL's reason and how to run without one.
[[noreturn]] void throwNoDisplay(const std::string& why);

class SdlPresenter {
 public:
  // Starts the thread, which makes the renderer for the window and shows it black; throws
  // DisplayUnavailable when no renderer can be made.
  explicit SdlPresenter(SDL_Window* window);
  ~SdlPresenter();
  SdlPresenter(const SdlPresenter&) = delete;
  SdlPresenter& operator=(const SdlPresenter&) = delete;

  // A copy of the screen, shown as soon as the display allows.
  void post(const Screen& screen);
  // The renderer's textures went with its device: they are made again for the next frame.
  void texturesLost();
  // At most one present per refresh of the display the window is on.
  void setRefreshSeconds(double seconds);

  std::mutex& sdlLock() { return sdlLock_; }
  WindowFrames frames();
  // Waits until the last screen posted is shown, then reads back the picture the window shows.
  RgbImage shownPicture();

 private:
  void run(std::string& error, bool& started);
  bool makeRenderer(std::string& error);
  void upload(const Screen& screen);
  void drawPicture();
  RgbImage readBack();
  void destroyTextures();

  SDL_Window* window_;

  // --- the thread's own: renderer, textures and pacing ---------------------------------------
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* screenTexture_ = nullptr;   // the emulated screen at its own size
  int textureWidth_ = 0, textureHeight_ = 0;
  SDL_Texture* scaledTexture_ = nullptr;   // the screen enlarged by whole pixels (sharp scaling)
  int scaledWidth_ = 0, scaledHeight_ = 0;
  bool targetTextures_ = false;            // the renderer can draw into textures
  int maxTextureWidth_ = 0, maxTextureHeight_ = 0;   // 0: no limit given
  // With vsync the present itself waits for the refresh, so it may start a little early (and
  // a driver that claims vsync without waiting still gives no more than 5% over); without
  // vsync the whole interval is kept here. Refreshes count from when each present began.
  bool vsync_ = false;
  std::chrono::steady_clock::time_point lastPresent_{};
  Screen current_;                         // the screen shown last
  bool hasCurrent_ = false;

  // --- shared with the program's thread, under mutex_ --------------------------------------
  // The program's thread sets what it asks for and wakes the thread; the thread takes it,
  // clears it and tells done_.
  std::mutex mutex_;
  std::condition_variable wake_;           // something to do for the thread
  std::condition_variable done_;           // a frame shown, a picture read back
  Screen pending_;                         // set by post(); swapped into current_ by the thread
  bool hasPending_ = false;                //   set by post(), cleared when the thread takes it
  bool texturesLost_ = false;              // set by texturesLost(), cleared by the thread
  bool readRequested_ = false;             // set by shownPicture(), cleared by the thread once
  RgbImage readPicture_;                   //   it has put the picture here for shownPicture()
  bool quit_ = false;                      // set by the destructor: the thread ends
  double refreshSeconds_ = 1.0 / 60;       // set by setRefreshSeconds(), read by the thread
  WindowFrames frames_;                    // posted counted by post(), shown by the thread;
                                           //   read by frames()

  std::mutex sdlLock_;
  std::thread thread_;
};

}  // namespace device
