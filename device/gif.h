// Animated GIF pictures (GIF89a, through giflib): the turntable movies of the plot. One
// global palette of 16 colours, a loop forever, and one image per frame. A frame after the
// first holds only the rectangle that changed since the frame before it and leaves the rest
// standing (disposal "do not dispose"), so a turning cloud on a still frame stays small.
// The decoder gives every frame back whole, as a viewer shows it, for tests and checks.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace device {

class GifMovieWriter {
 public:
  // A movie of frames `width` x `height` in the colours of `palette` (0xRRGGBB).
  GifMovieWriter(int width, int height, const std::array<std::uint32_t, 16>& palette);
  ~GifMovieWriter();
  GifMovieWriter(const GifMovieWriter&) = delete;
  GifMovieWriter& operator=(const GifMovieWriter&) = delete;

  // One frame: width x height colour numbers 0-15, row-major, shown for the delay (in
  // hundredths of a second). False once the encoder has failed (see finish).
  bool addFrame(const std::uint8_t* pixels, int delayCentiseconds);
  int frameCount() const { return frames_; }
  // The whole file; false with the reason in `error` when encoding failed or no frame came.
  bool finish(std::string& bytes, std::string* error = nullptr);

 private:
  struct Encoder;
  std::unique_ptr<Encoder> encoder_;
  int width_, height_;
  int frames_ = 0;
  std::vector<std::uint8_t> previous_;
  std::string bytes_;
  std::string error_;
};

// The frame delays of a movie at `stepsPerSecond` frames a second, in hundredths of a second:
// GIF delays are whole hundredths, so each delay is the one that keeps the total of the
// frames so far nearest to their real time (18.2 a second gives 5, 6, 5, 6, 5, ...).
int gifFrameDelay(int frame, double stepsPerSecond);

struct GifMovie {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> palette;   // the global colours, 0xRRGGBB
  bool loops = false;                   // a NETSCAPE2.0 loop block is present
  int loopCount = 0;                    // its count: 0 loops forever
  struct Frame {
    std::vector<std::uint8_t> pixels;   // the whole picture after this frame, colour numbers
    int delayCentiseconds = 0;
    int left = 0, top = 0, width = 0, height = 0;   // the rectangle the frame's image covers
  };
  std::vector<Frame> frames;
};
// Reads a GIF file back; false with the reason when it is not one.
bool decodeGif(std::string_view bytes, GifMovie& movie, std::string* error = nullptr);

}  // namespace device
