// Animated GIF movies through giflib: the encoder (frames as changed rectangles) and a
// decoder that composes the frames back into whole pictures.
#include "device/gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace device {

namespace {

// Turns pictures of colour numbers into an animated GIF held in memory, and a GIF back into whole
// pictures. The writer's constructor emits the header, palette and loop block, addFrame compares
// each picture with the previous one and appends the changed rectangle, and finish closes the
// stream and hands over the bytes. A failure is kept in error_, after which addFrame refuses and
// finish reports it. decodeGif has giflib read the whole file, then paints the images in order on
// one canvas, applying each disposal before the next.
constexpr int kColourBits = 4;   // 16 colours

// UserData is the address of bytes_ given to EGifOpen, so that string must stay in place while the
// encoder is open. giflib takes a count other than `length` as a write error.
int appendOutput(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data),
                                                   static_cast<std::size_t>(length));
  return length;
}

std::string gifError(int code) {
  // giflib has no text for codes it does not know. The fallback keeps the message non-empty, which
  // matters because an empty error_ means no failure.
  const char* text = GifErrorString(code);
  return text != nullptr ? text : "GIF error " + std::to_string(code);
}

}  // namespace

struct GifMovieWriter::Encoder {
  GifFileType* gif = nullptr;
};

GifMovieWriter::GifMovieWriter(int width, int height, const std::array<std::uint32_t, 16>& palette)
    : encoder_(std::make_unique<Encoder>()), width_(width), height_(height) {
  int code = 0;
  encoder_->gif = EGifOpen(&bytes_, &appendOutput, &code);
  if (encoder_->gif == nullptr) {
    error_ = gifError(code);
    return;
  }
  GifColorType colours[16];
  for (std::size_t i = 0; i < 16; ++i) {
    // The byte cast drops the higher channels: for 0xFF8040, a shift by 8 leaves 0xFF80 and the
    // cast keeps 0x80.
    colours[i].Red = static_cast<GifByteType>(palette[i] >> 16);
    colours[i].Green = static_cast<GifByteType>(palette[i] >> 8);
    colours[i].Blue = static_cast<GifByteType>(palette[i]);
  }
  ColorMapObject* map = GifMakeMapObject(16, colours);
  GifFileType* gif = encoder_->gif;
  // Must precede the screen descriptor, which writes the version stamp; the extensions used here
  // belong to GIF89a.
  EGifSetGifVersion(gif, true);
  bool ok = map != nullptr && EGifPutScreenDesc(gif, width, height, kColourBits, 0, map) == GIF_OK;
  // The screen descriptor keeps its own copy of the map, so this one is released whether or not
  // the call succeeded.
  GifFreeMapObject(map);
  // Loop forever: the application block "NETSCAPE2.0" with sub-block 1 and a count of 0.
  static const GifByteType kLoopBlock[3] = {1, 0, 0};
  ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
       EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
       EGifPutExtensionBlock(gif, 3, kLoopBlock) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
  if (!ok) error_ = gifError(gif->Error);
}

GifMovieWriter::~GifMovieWriter() {
  // Without a finish, closing still writes to bytes_, which outlives this destructor body.
  if (encoder_->gif != nullptr) EGifCloseFile(encoder_->gif, nullptr);
}

bool GifMovieWriter::addFrame(const std::uint8_t* pixels, int delayCentiseconds) {
  if (!error_.empty() || encoder_->gif == nullptr) return false;
  GifFileType* gif = encoder_->gif;
  const std::size_t size = static_cast<std::size_t>(width_) * height_;

  // The rectangle that changed since the last frame (the whole picture for the first one; a
  // single pixel when nothing changed, which still carries the frame's delay).
  int left = 0, top = 0, right = width_ - 1, bottom = height_ - 1;
  if (!previous_.empty()) {
    // Inverted bounds, so the first differing row sets all four; right stays -1 when no row
    // differs.
    left = width_, top = height_, right = -1, bottom = -1;
    for (int y = 0; y < height_; ++y) {
      const std::uint8_t* now = pixels + static_cast<std::size_t>(y) * width_;
      const std::uint8_t* before = previous_.data() + static_cast<std::size_t>(y) * width_;
      if (std::memcmp(now, before, static_cast<std::size_t>(width_)) == 0) continue;
      // The scans need no bounds check, since memcmp has found a difference in this row. Changes
      // at columns 2 and 5 give first = 2 and last = 5.
      int first = 0, last = width_ - 1;
      while (now[first] == before[first]) ++first;
      while (now[last] == before[last]) --last;
      left = std::min(left, first), right = std::max(right, last);
      top = std::min(top, y), bottom = y;
    }
    if (right < 0) left = top = right = bottom = 0;
  }

  GraphicsControlBlock control{};
  // The image omits unchanged pixels, so the earlier picture has to stay standing beneath it.
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  // The file stores the delay in 16 bits.
  control.DelayTime = std::clamp(delayCentiseconds, 0, 65535);
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const std::size_t length = EGifGCBToExtension(&control, extension);
  const int w = right - left + 1, h = bottom - top + 1;
  bool ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_OK &&
            EGifPutImageDesc(gif, left, top, w, h, false, nullptr) == GIF_OK;
  std::vector<GifPixelType> line(static_cast<std::size_t>(w));
  for (int y = top; ok && y <= bottom; ++y) {
    const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * width_ + left;
    // Masking keeps each value within the 16 colours of the palette.
    for (int x = 0; x < w; ++x) line[static_cast<std::size_t>(x)] = static_cast<GifPixelType>(row[x] & 15);
    ok = EGifPutLine(gif, line.data(), w) == GIF_OK;
  }
  if (!ok) {
    error_ = gifError(gif->Error);
    return false;
  }
  // Becomes the base of the next comparison only once the whole frame has been written.
  previous_.assign(pixels, pixels + size);
  ++frames_;
  return true;
}

bool GifMovieWriter::finish(std::string& bytes, std::string* error) {
  if (error_.empty() && frames_ == 0) error_ = "no frame recorded";
  if (encoder_->gif != nullptr) {
    // Closing writes the file's trailer through appendOutput, so bytes_ is complete only
    // afterwards and must not be moved out earlier.
    int code = 0;
    if (EGifCloseFile(encoder_->gif, &code) != GIF_OK && error_.empty()) error_ = gifError(code);
    encoder_->gif = nullptr;
  }
  if (!error_.empty()) {
    if (error) *error = error_;
    return false;
  }
  bytes = std::move(bytes_);
  return true;
}

int gifFrameDelay(int frame, double stepsPerSecond) {
  // The negated test also catches NaN.
  if (!(stepsPerSecond > 0)) return 0;
  // Each delay is the difference of two rounded times, so rounding errors never add up. At 18.2 a
  // second the times are 0, 5, 11, 16, 22, giving 5, 6, 5, 6.
  const auto at = [&](int k) { return static_cast<int>(std::lround(100.0 * k / stepsPerSecond)); };
  return at(frame + 1) - at(frame);
}

// --- reading ------------------------------------------------------------------------------

namespace {

struct Input {
  std::string_view bytes;
  std::size_t at = 0;
};

int readInput(GifFileType* gif, GifByteType* out, int length) {
  Input& in = *static_cast<Input*>(gif->UserData);
  // `at` never passes the end, so the subtraction cannot wrap; near the end fewer bytes are
  // returned than asked for.
  const std::size_t n = std::min(static_cast<std::size_t>(std::max(length, 0)), in.bytes.size() - in.at);
  std::memcpy(out, in.bytes.data() + in.at, n);
  in.at += n;
  return static_cast<int>(n);
}

// The loop count of a NETSCAPE2.0 block among the extension blocks, when there is one.
bool findLoop(const ExtensionBlock* blocks, int count, int& loopCount) {
  // Stops one short of the end because the count sits in the block after the name.
  for (int i = 0; i + 1 < count; ++i) {
    const ExtensionBlock& b = blocks[i];
    if (b.Function != APPLICATION_EXT_FUNC_CODE || b.ByteCount != 11 ||
        std::memcmp(b.Bytes, "NETSCAPE2.0", 11) != 0)
      continue;
    const ExtensionBlock& data = blocks[i + 1];
    if (data.Function == CONTINUE_EXT_FUNC_CODE && data.ByteCount >= 3 && data.Bytes[0] == 1) {
      // Low byte first: 5 then 1 gives 5 + 256 = 261.
      loopCount = data.Bytes[1] | (data.Bytes[2] << 8);
      return true;
    }
  }
  return false;
}

}  // namespace

bool decodeGif(std::string_view bytes, GifMovie& movie, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  Input input{bytes, 0};
  int code = 0;
  GifFileType* gif = DGifOpen(&input, &readInput, &code);
  if (gif == nullptr) return fail(gifError(code));
  // Closes the decoder on every return from here on.
  struct Closer {
    GifFileType* gif;
    ~Closer() { DGifCloseFile(gif, nullptr); }
  } closer{gif};
  if (DGifSlurp(gif) != GIF_OK) return fail(gifError(gif->Error));

  // Reset only after a successful read, so a failure above leaves the caller's movie as it was.
  movie = GifMovie{};
  movie.width = gif->SWidth;
  movie.height = gif->SHeight;
  if (movie.width <= 0 || movie.height <= 0) return fail("no picture size");
  if (gif->SColorMap != nullptr) {
    for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
      const GifColorType& c = gif->SColorMap->Colors[i];
      movie.palette.push_back(static_cast<std::uint32_t>(c.Red) << 16 | static_cast<std::uint32_t>(c.Green) << 8 |
                              c.Blue);
    }
  }
  // giflib attaches extensions to the image they precede and leaves those after the last image
  // here, so both places are searched.
  movie.loops = findLoop(gif->ExtensionBlocks, gif->ExtensionBlockCount, movie.loopCount);

  const std::size_t size = static_cast<std::size_t>(movie.width) * movie.height;
  std::vector<std::uint8_t> canvas(size, static_cast<std::uint8_t>(gif->SBackGroundColor));
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    if (!movie.loops)
      movie.loops = findLoop(image.ExtensionBlocks, image.ExtensionBlockCount, movie.loopCount);
    GraphicsControlBlock control{};
    // Stands when the image has no control block; it matches no byte value, so every pixel is
    // painted.
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &control);
    const GifImageDesc& d = image.ImageDesc;
    const std::vector<std::uint8_t> before = canvas;
    for (int y = 0; y < d.Height; ++y) {
      for (int x = 0; x < d.Width; ++x) {
        const int cx = d.Left + x, cy = d.Top + y;
        const GifByteType value = image.RasterBits[static_cast<std::size_t>(y) * d.Width + x];
        // Clips the target only; the source index still counts the image's full width, so rows
        // stay aligned.
        if (cx < 0 || cy < 0 || cx >= movie.width || cy >= movie.height) continue;
        if (value == control.TransparentColor) continue;
        canvas[static_cast<std::size_t>(cy) * movie.width + cx] = value;
      }
    }
    // Taken before disposal, which affects only what the next frame starts from.
    GifMovie::Frame frame;
    frame.pixels = canvas;
    frame.delayCentiseconds = control.DelayTime;
    frame.left = d.Left, frame.top = d.Top, frame.width = d.Width, frame.height = d.Height;
    movie.frames.push_back(std::move(frame));
    // What the next frame starts from.
    if (control.DisposalMode == DISPOSE_PREVIOUS) {
      canvas = before;
    } else if (control.DisposalMode == DISPOSE_BACKGROUND) {
      for (int y = std::max(0, d.Top); y < std::min(movie.height, d.Top + d.Height); ++y)
        for (int x = std::max(0, d.Left); x < std::min(movie.width, d.Left + d.Width); ++x)
          canvas[static_cast<std::size_t>(y) * movie.width + x] = static_cast<std::uint8_t>(gif->SBackGroundColor);
    }
  }
  return true;
}

}  // namespace device
