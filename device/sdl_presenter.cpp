// The SDL window's presenting thread (sdl_presenter.h).
//
//   sdlError, throwNoDisplay  SDL's failures, for the window and this thread alike
//   SdlPresenter()      starts the thread, waits until it has its renderer
//   post()              a copy of the screen for the thread; one not yet shown is replaced
//   run()               the thread: waits for a frame, keeps the display's pace, presents
//   upload()            screen -> 0xRRGGBB -> streaming texture
//   drawPicture()       the texture (sharply) scaled to the 4:3 picture, letterboxed
//   shownPicture()      what the window shows, read back on the thread
#include "device/sdl_presenter.h"

#include <algorithm>
#include <utility>

#include "device/backend.h"
#include "device/picture_scaling.h"

namespace device {

std::string sdlError() {
  const char* text = SDL_GetError();
  return text && *text ? text : "unknown error";
}

void throwNoDisplay(const std::string& why) {
  throw DisplayUnavailable("no display for a window (SDL: " + why +
                           "); set QV3_DISPLAY=headless to run without one");
}

SdlPresenter::SdlPresenter(SDL_Window* window) : window_(window) {
  std::string error;
  bool started = false;
  std::unique_lock<std::mutex> lock(mutex_);
  thread_ = std::thread([this, &error, &started] { run(error, started); });
  done_.wait(lock, [&] { return started || !error.empty(); });
  if (!started) {
    lock.unlock();
    thread_.join();
    throwNoDisplay(error);
  }
}

SdlPresenter::~SdlPresenter() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void SdlPresenter::post(const Screen& screen) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    pending_ = screen;
    hasPending_ = true;
    ++frames_.posted;
  }
  wake_.notify_all();
}

void SdlPresenter::texturesLost() {
  const std::lock_guard<std::mutex> lock(mutex_);
  texturesLost_ = true;
}

void SdlPresenter::setRefreshSeconds(double seconds) {
  const std::lock_guard<std::mutex> lock(mutex_);
  refreshSeconds_ = seconds;
}

WindowFrames SdlPresenter::frames() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return frames_;
}

RgbImage SdlPresenter::shownPicture() {
  std::unique_lock<std::mutex> lock(mutex_);
  readRequested_ = true;
  wake_.notify_all();
  done_.wait(lock, [&] { return !readRequested_; });
  return std::move(readPicture_);
}

bool SdlPresenter::makeRenderer(std::string& error) {
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    error = sdlError();
    return false;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    // The software renderer reports vsync but does not wait for the display: it is paced here.
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    targetTextures_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    maxTextureWidth_ = info.max_texture_width;
    maxTextureHeight_ = info.max_texture_height;
  }
  // Black until the program's first screen comes.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
  return true;
}

void SdlPresenter::run(std::string& error, bool& started) {
  {
    // The window is made on the program's thread, the renderer here, while that thread waits.
    std::string failure;
    const bool made = makeRenderer(failure);
    const std::lock_guard<std::mutex> lock(mutex_);
    if (made) {
      started = true;
    } else {
      error = failure;
    }
  }
  done_.notify_all();
  if (!renderer_) {
    SDL_TLSCleanup();
    return;
  }

  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return quit_ || hasPending_ || readRequested_; });
    if (quit_) break;
    const bool show = hasPending_;
    if (show) {
      // The display's pace: a frame that comes sooner waits, and a later one posted meanwhile
      // takes its place.
      const double gap = (vsync_ ? 0.95 : 1.0) * refreshSeconds_;
      const auto earliest = lastPresent_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(gap));
      if (std::chrono::steady_clock::now() < earliest) {
        wake_.wait_until(lock, earliest, [&] { return quit_; });
        continue;
      }
      std::swap(current_, pending_);
      hasPending_ = false;
      hasCurrent_ = true;
    }
    const bool lost = std::exchange(texturesLost_, false);
    const bool read = readRequested_ && !hasPending_;
    lock.unlock();
    RgbImage picture;
    {
      const std::lock_guard<std::mutex> sdl(sdlLock_);
      if (lost) destroyTextures();
      if (show || lost) {
        lastPresent_ = std::chrono::steady_clock::now();
        if (hasCurrent_) upload(current_);
        drawPicture();
        if (read) picture = readBack();
        SDL_RenderPresent(renderer_);
      } else if (read) {
        // What the window shows is drawn again into the frame being made, and read there.
        drawPicture();
        picture = readBack();
        SDL_RenderPresent(renderer_);
      }
    }
    lock.lock();
    if (show) ++frames_.shown;
    if (read) {
      readPicture_ = std::move(picture);
      readRequested_ = false;
    }
    done_.notify_all();
  }
  lock.unlock();
  {
    const std::lock_guard<std::mutex> sdl(sdlLock_);
    destroyTextures();
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
  }
  // What SDL keeps for this thread (its error text, the current GL context) goes with it:
  // SDL does so by itself only for the threads it starts.
  SDL_TLSCleanup();
}

void SdlPresenter::destroyTextures() {
  if (screenTexture_) SDL_DestroyTexture(screenTexture_);
  if (scaledTexture_) SDL_DestroyTexture(scaledTexture_);
  screenTexture_ = scaledTexture_ = nullptr;
  textureWidth_ = textureHeight_ = scaledWidth_ = scaledHeight_ = 0;
}

void SdlPresenter::upload(const Screen& screen) {
  const RgbImage image = renderScreen(screen);
  if (image.width <= 0 || image.height <= 0) return;
  if (!screenTexture_ || textureWidth_ != image.width || textureHeight_ != image.height) {
    if (screenTexture_) SDL_DestroyTexture(screenTexture_);
    // RGB888 is 0x00RRGGBB in a 32-bit word: the image's own layout, uploaded as it is.
    screenTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                       image.width, image.height);
    textureWidth_ = screenTexture_ ? image.width : 0;
    textureHeight_ = screenTexture_ ? image.height : 0;
    if (!screenTexture_) return;
    SDL_SetTextureBlendMode(screenTexture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(screenTexture_, SDL_ScaleModeNearest);
  }
  SDL_UpdateTexture(screenTexture_, nullptr, image.pixels.data(),
                    image.width * static_cast<int>(sizeof(std::uint32_t)));
}

// Enlarging by an uneven factor with plain pixel repetition makes rows of unequal height (a
// 640 x 200 screen grows 4.8 times); smoothing the whole picture blurs every edge over as
// many pixels as the factor. So a picture that is not a whole multiple of the screen is first
// enlarged by whole pixels, sharply, to the next multiple above it, and only that is smoothed
// down to the picture's size (picture_scaling.h).
void SdlPresenter::drawPicture() {
  int outputWidth = 0, outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  const PictureArea area = monitorArea(outputWidth, outputHeight);
  const SDL_Rect target{area.x, area.y, area.w, area.h};

  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (!screenTexture_) return;

  const ScalingPlan plan = scalingPlan(textureWidth_, textureHeight_, area.w, area.h, targetTextures_,
                                       maxTextureWidth_, maxTextureHeight_);
  if (!plan.smooth) {
    SDL_RenderCopy(renderer_, screenTexture_, nullptr, &target);
    return;
  }
  if (!scaledTexture_ || scaledWidth_ != plan.enlarged.width || scaledHeight_ != plan.enlarged.height) {
    if (scaledTexture_) SDL_DestroyTexture(scaledTexture_);
    scaledTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                       plan.enlarged.width, plan.enlarged.height);
    scaledWidth_ = scaledTexture_ ? plan.enlarged.width : 0;
    scaledHeight_ = scaledTexture_ ? plan.enlarged.height : 0;
    if (scaledTexture_) {
      SDL_SetTextureBlendMode(scaledTexture_, SDL_BLENDMODE_NONE);
      SDL_SetTextureScaleMode(scaledTexture_, SDL_ScaleModeLinear);
    }
  }
  if (!scaledTexture_ || SDL_SetRenderTarget(renderer_, scaledTexture_) != 0) {
    SDL_RenderCopy(renderer_, screenTexture_, nullptr, &target);
    return;
  }
  SDL_RenderCopy(renderer_, screenTexture_, nullptr, nullptr);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderCopy(renderer_, scaledTexture_, nullptr, &target);
}

RgbImage SdlPresenter::readBack() {
  RgbImage picture;
  SDL_GetRendererOutputSize(renderer_, &picture.width, &picture.height);
  picture.pixels.resize(static_cast<std::size_t>(std::max(picture.width, 0)) * std::max(picture.height, 0));
  if (picture.pixels.empty() ||
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, picture.pixels.data(), picture.width * 4) != 0)
    return {};
  for (std::uint32_t& pixel : picture.pixels) pixel &= 0xFFFFFF;
  return picture;
}

}  // namespace device
