// Console::drawMarks: the shapes as stamps, the layers, and the drawing of one slice.
//
//   Stamp, markerStamp   a shape as the pixels it sets around its point, and where it leaves the pen
//   Canvas               where a slice draws: the screen itself, or a layer of the viewport's size
//   drawSlice            the points of one slice in their order, each mark and ray clipped
//   mergeLayers          the layers over the screen in the order of their slices, row by row
//   drawMarks            the batch: stamps, slices on the worker threads, the pen as left behind
#include "device/mark_batch.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "device/device.h"
#include "device/raster.h"
#include "device/screen.h"
#include "device/thread_pool.h"

namespace device {
namespace {

// A stamp pixel in this colour takes the colour of the point's look.
constexpr int kLookColour = -1;

// The pixels one shape sets around its point, each with its final colour (a later pixel of
// the same shape over an earlier one keeps only the later), and what it does to the pen.
struct Stamp {
  std::vector<int> dx, dy;               // row by row
  std::vector<int> colour;              // an attribute, or kLookColour
  bool lookColourOnly = true;
  int left = 0, right = 0, top = 0, bottom = 0;   // dx and dy lie within these
  bool movesPen = false;                // the pen ends at the point + (penDX, penDY)
  int penDX = 0, penDY = 0;
  bool setsPenColour = false;           // the pen colour ends as penColour
  int penColour = kLookColour;

  void add(int x, int y, int c) {
    dx.push_back(x);
    dy.push_back(y);
    colour.push_back(c);
  }
  // Keeps the last colour of each pixel, puts them row by row and works out the extent.
  void finish() {
    std::vector<std::pair<std::pair<int, int>, int>> last;
    for (std::size_t k = dx.size(); k-- > 0;) {
      const std::pair<int, int> at{dx[k], dy[k]};
      if (std::none_of(last.begin(), last.end(), [&](const auto& p) { return p.first == at; }))
        last.push_back({at, colour[k]});
    }
    std::sort(last.begin(), last.end(), [](const auto& a, const auto& b) {   // row by row
      return std::pair(a.first.second, a.first.first) < std::pair(b.first.second, b.first.first);
    });
    dx.clear();
    dy.clear();
    colour.clear();
    for (const auto& [at, c] : last) {
      add(at.first, at.second, c);
      left = std::min(left, at.first);
      right = std::max(right, at.first);
      top = std::min(top, at.second);
      bottom = std::max(bottom, at.second);
      if (c != kLookColour) lookColourOnly = false;
    }
  }
};

// A marker program run from (0, 0) with the pen in the look's colour.
Stamp markerStamp(const TurtleProgram* program) {
  Stamp stamp;
  stamp.movesPen = true;
  stamp.add(0, 0, 0);
  if (program != nullptr) {
    constexpr std::int64_t kReach = std::int64_t{1} << 24;
    const ViewportClip everywhere{0, 0, static_cast<int>(-kReach), static_cast<int>(-kReach), static_cast<int>(kReach),
                                  static_cast<int>(kReach)};
    int penColour = kLookColour;
    int x = 0, y = 0;
    for (const TurtleCommand& command : *program) {
      if (command.kind == TurtleCommand::Kind::Colour) {
        penColour = command.colour;
        continue;
      }
      const int toX = x + command.dx, toY = y + command.dy;
      if (command.draw) {
        const int c = penColour == kLookColour ? kLookColour : (penColour & 15);
        raster::forEachLinePixel(everywhere, x, y, toX, toY, [&](std::int64_t px, std::int64_t py) {
          stamp.add(static_cast<int>(px), static_cast<int>(py), c);
        });
      }
      x = toX;
      y = toY;
    }
    stamp.penDX = x;
    stamp.penDY = y;
    stamp.setsPenColour = true;
    stamp.penColour = penColour;
  }
  stamp.finish();
  return stamp;
}

// A look made ready for drawing: its attribute and its stamp (nullptr: no mark).
struct ReadyLook {
  std::uint8_t attribute = 0;
  const Stamp* stamp = nullptr;
};

// A layer pixel no point of its slice has set.
constexpr std::uint8_t kUnset = 0xFF;

// The most pixels (and rows) a shape may have for the shorter road of drawSlice: the small
// circles and dots of a cloud.
constexpr std::size_t kMostUniformPixels = 64;

// Where one slice draws: pixels[y * width + x] for (x, y) inside `clip`; a point at viewport
// pixel (px, py) sits at (px + originX, py + originY). The screen itself, or a layer covering
// just the viewport.
struct Canvas {
  std::uint8_t* pixels = nullptr;
  std::int64_t width = 0;
  ViewportClip clip;   // in the canvas's own pixels; originX/Y place the viewport's (0, 0)
};

// Where a slice reads its points: the batch's arrays, or its pairs of positions. Copied into
// the drawing loop, so that what it reads stays in registers while the pixels are stored.
struct ArrayPoints {
  const std::int16_t* xs = nullptr;
  const std::int16_t* ys = nullptr;
  const std::uint8_t* looks = nullptr;   // nullptr: look 0 for all
  std::int64_t x(std::size_t i) const { return xs[i]; }
  std::int64_t y(std::size_t i) const { return ys[i]; }
  std::size_t look(std::size_t i) const { return looks != nullptr ? looks[i] : 0; }
};
struct PairPoints {
  const MarkPosition* positions = nullptr;
  const std::uint8_t* looks = nullptr;
  std::int64_t x(std::size_t i) const { return positions[i].x; }
  std::int64_t y(std::size_t i) const { return positions[i].y; }
  std::size_t look(std::size_t i) const { return looks != nullptr ? looks[i] : 0; }
};

// What all slices share.
struct Job {
  const MarkBatch* batch = nullptr;
  std::array<ReadyLook, 256> looks{};
  std::array<ReadyLook, 256> laterLooks{};   // those of the points from laterFrom on
  std::size_t laterFrom = SIZE_MAX;
  bool rays = false;
  // Set when every look stamps this one shape, all in the look's colour, and no rays are
  // drawn (a cloud of circles or dots): drawSlice then takes a shorter road.
  const Stamp* uniform = nullptr;
};

// A stamp's pixel `k` in the point's colour, or in its own.
std::uint8_t colourOf(const Stamp& s, std::size_t k, std::uint8_t attribute) {
  return s.colour[k] == kLookColour ? attribute : static_cast<std::uint8_t>(s.colour[k]);
}

void stampClipped(const Canvas& canvas, const Stamp& s, std::uint8_t attribute, std::int64_t cx, std::int64_t cy) {
  for (std::size_t k = 0; k < s.dx.size(); ++k) {
    const std::int64_t px = cx + s.dx[k], py = cy + s.dy[k];
    if (canvas.clip.inside(px, py)) canvas.pixels[py * canvas.width + px] = colourOf(s, k, attribute);
  }
}

void lineOn(const Canvas& canvas, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
            std::uint8_t attribute) {
  std::uint8_t* const pixels = canvas.pixels;
  const std::int64_t width = canvas.width;
  raster::forEachLinePixel(canvas.clip, x1, y1, x2, y2,
                           [&](std::int64_t x, std::int64_t y) { pixels[y * width + x] = attribute; });
}

// The shorter road: one shape in the looks' colours, no rays. What the loop reads is held in
// locals, so that the pixel stores (bytes, which may alias anything) do not make the compiler
// fetch it again for every pixel.
template <class Points>
void drawUniformRun(const Stamp& stamp, const std::array<ReadyLook, 256>& looks, const Points points,
                    const Canvas& canvas, std::size_t first, std::size_t last) {
  // The stamp's pixels as offsets from its point, four at a time: the last one repeated up to
  // a multiple of four (set twice in the same colour, the same picture), so that the stores go
  // four in a row with no count between them.
  const std::size_t n = stamp.dx.size();
  const std::size_t fours = (n + 3) / 4 * 4;
  std::array<std::ptrdiff_t, kMostUniformPixels> offset{};
  for (std::size_t k = 0; k < fours; ++k) {
    const std::size_t from = std::min(k, n - 1);
    offset[k] = static_cast<std::ptrdiff_t>(stamp.dy[from]) * canvas.width + stamp.dx[from];
  }
  std::array<std::int16_t, 256> attribute;   // -1: the look draws no mark
  for (std::size_t k = 0; k < attribute.size(); ++k)
    attribute[k] = looks[k].stamp != nullptr ? looks[k].attribute : std::int16_t{-1};
  std::uint8_t* const pixels = canvas.pixels;
  const std::int64_t width = canvas.width;
  const ViewportClip& clip = canvas.clip;
  const std::int64_t ox = clip.originX, oy = clip.originY;
  // A mark wholly inside: its point (in viewport pixels) within these.
  const std::int64_t xLow = clip.x1 - stamp.left - ox, yLow = clip.y1 - stamp.top - oy;
  const std::int64_t xHigh = clip.x2 - stamp.right - ox, yHigh = clip.y2 - stamp.bottom - oy;
  const std::uint64_t xSpan = static_cast<std::uint64_t>(xHigh - xLow), ySpan = static_cast<std::uint64_t>(yHigh - yLow);
  const bool fits = xHigh >= xLow && yHigh >= yLow;
  for (std::size_t i = first; i < last; ++i) {
    const int a = attribute[points.look(i)];
    if (a < 0) continue;
    const std::int64_t x = points.x(i), y = points.y(i);
    if (fits && static_cast<std::uint64_t>(x - xLow) <= xSpan && static_cast<std::uint64_t>(y - yLow) <= ySpan) {
      std::uint8_t* centre = pixels + (y + oy) * width + (x + ox);
      const auto colour = static_cast<std::uint8_t>(a);
      for (std::size_t k = 0; k < fours; k += 4) {
        centre[offset[k]] = colour;
        centre[offset[k + 1]] = colour;
        centre[offset[k + 2]] = colour;
        centre[offset[k + 3]] = colour;
      }
    } else {
      stampClipped(canvas, stamp, static_cast<std::uint8_t>(a), x + ox, y + oy);
    }
  }
}

template <class Points>
void drawUniformSlice(const Job& job, const Points points, const Canvas& canvas, std::size_t first, std::size_t last) {
  const std::size_t later = std::clamp(job.laterFrom, first, last);
  if (first < later) drawUniformRun(*job.uniform, job.looks, points, canvas, first, later);
  if (later < last) drawUniformRun(*job.uniform, job.laterLooks, points, canvas, later, last);
}

// One row of a layer over the screen's: every set pixel replaces the one beneath.
void layOver(std::uint8_t* out, const std::uint8_t* in, std::int64_t width) {
  std::int64_t x = 0;
#if defined(__SSE2__)
  const __m128i unset = _mm_set1_epi8(static_cast<char>(kUnset));
  for (; x + 16 <= width; x += 16) {
    const __m128i above = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    const __m128i below = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
    const __m128i keep = _mm_cmpeq_epi8(above, unset);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                     _mm_or_si128(_mm_and_si128(keep, below), _mm_andnot_si128(keep, above)));
  }
#endif
  for (; x < width; ++x) out[x] = in[x] != kUnset ? in[x] : out[x];
}

// Points first .. last - 1 in their order: each one's mark, then its rays, on `canvas`.
template <class Points>
void drawSliceOf(const Job& job, const Points points, const Canvas& canvas, std::size_t first, std::size_t last) {
  if (job.uniform != nullptr) {
    drawUniformSlice(job, points, canvas, first, last);
    return;
  }
  const MarkBatch& b = *job.batch;
  const ViewportClip& clip = canvas.clip;
  const std::int64_t ox = clip.originX, oy = clip.originY;
  const std::int64_t originX = b.originX + ox, originY = b.originY + oy;
  const std::uint8_t rayAttribute = static_cast<std::uint8_t>(b.rayColour & 15);
  for (std::size_t i = first; i < last; ++i) {
    const ReadyLook& look = (i < job.laterFrom ? job.looks : job.laterLooks)[points.look(i)];
    const std::int64_t cx = points.x(i) + ox, cy = points.y(i) + oy;
    if (look.stamp != nullptr) {
      const Stamp& s = *look.stamp;
      if (cx + s.left >= clip.x1 && cx + s.right <= clip.x2 && cy + s.top >= clip.y1 && cy + s.bottom <= clip.y2) {
        std::uint8_t* centre = canvas.pixels + cy * canvas.width + cx;
        for (std::size_t k = 0; k < s.dx.size(); ++k)
          centre[static_cast<std::ptrdiff_t>(s.dy[k]) * canvas.width + s.dx[k]] = colourOf(s, k, look.attribute);
      } else {
        stampClipped(canvas, s, look.attribute, cx, cy);
      }
    }
    if (b.rayFromOrigin) lineOn(canvas, originX, originY, cx, cy, rayAttribute);
    if (b.rayEndX != nullptr) lineOn(canvas, cx, cy, b.rayEndX[i] + ox, b.rayEndY[i] + oy, rayAttribute);
  }
}

void drawSlice(const Job& job, const Canvas& canvas, std::size_t first, std::size_t last) {
  const MarkBatch& b = *job.batch;
  if (b.positions != nullptr) {
    drawSliceOf(job, PairPoints{b.positions, b.look}, canvas, first, last);
  } else {
    drawSliceOf(job, ArrayPoints{b.x, b.y, b.look}, canvas, first, last);
  }
}

}  // namespace

void Console::drawMarks(const MarkBatch& batch) {
  Screen& screen = device_.screen();
  const ViewportClip clip = this->clip();
  Job job;
  job.batch = &batch;
  job.rays = batch.rayFromOrigin || batch.rayEndX != nullptr;

  // The shapes as stamps.
  std::vector<Stamp> stamps;
  stamps.reserve(batch.shapes.size());
  for (const MarkShape& shape : batch.shapes) {
    Stamp stamp;
    switch (shape.kind) {
      case MarkShape::Kind::Pixel:
        stamp.movesPen = true;
        stamp.add(0, 0, kLookColour);
        stamp.finish();
        break;
      case MarkShape::Kind::Circle:
        // As drawCircle: nothing in text mode or for radii beyond the 16-bit range.
        if (screen.isGraphics() && shape.radius >= 0 && shape.radius <= 32767) {
          const CircleStamp& circle = circleStamp(shape.radius);
          for (std::size_t k = 0; k < circle.dx.size(); ++k) stamp.add(circle.dx[k], circle.dy[k], kLookColour);
        }
        stamp.finish();
        break;
      case MarkShape::Kind::Marker:
        stamp = markerStamp(shape.marker);
        break;
    }
    stamps.push_back(std::move(stamp));
  }
  auto makeReady = [&](std::span<const MarkLook> looks, std::array<ReadyLook, 256>& ready) {
    for (std::size_t k = 0; k < looks.size() && k < ready.size(); ++k) {
      const MarkLook& look = looks[k];
      ready[k].attribute = static_cast<std::uint8_t>(look.colour & 15);
      ready[k].stamp = look.shape < stamps.size() && !stamps[look.shape].dx.empty() ? &stamps[look.shape] : nullptr;
    }
  };
  makeReady(batch.looks, job.looks);
  if (batch.laterLooksFrom < batch.count) {
    job.laterFrom = batch.laterLooksFrom;
    makeReady(batch.laterLooks, job.laterLooks);
  }
  if (!job.rays && stamps.size() == 1 && stamps[0].lookColourOnly && !stamps[0].dx.empty() &&
      stamps[0].dx.size() <= kMostUniformPixels)
    job.uniform = &stamps[0];

  // The points in consecutive slices, one per thread when there are points enough. The first
  // slice draws on the screen; each later one on a layer of its own, which starts unset and
  // is then laid over the screen in the order of the slices: every pixel ends with the colour
  // of the last point that set it, as if the points had been drawn one by one.
  if (batch.count > 0 && screen.isGraphics() && clip.x1 <= clip.x2 && clip.y1 <= clip.y2) {
    ThreadPool& pool = device_.workers();
    const std::size_t slices = static_cast<std::size_t>(pool.sharesFor(batch.count));
    const Canvas onScreen{screen.pixels(), screen.width(), clip};
    if (slices == 1) {
      drawSlice(job, onScreen, 0, batch.count);
    } else {
      const std::int64_t width = clip.x2 - clip.x1 + 1, height = clip.y2 - clip.y1 + 1;
      const std::size_t layerBytes = static_cast<std::size_t>(width * height);
      if (layers_.size() < slices - 1) layers_.resize(slices - 1);
      ViewportClip inLayer{clip.originX - clip.x1, clip.originY - clip.y1, 0, 0, static_cast<int>(width - 1),
                           static_cast<int>(height - 1)};
      pool.run(static_cast<int>(slices), [&](int slice) {
        const std::size_t s = static_cast<std::size_t>(slice);
        const std::size_t first = batch.count * s / slices, last = batch.count * (s + 1) / slices;
        if (s == 0) {
          drawSlice(job, onScreen, first, last);
          return;
        }
        std::vector<std::uint8_t>& layer = layers_[s - 1];
        layer.assign(layerBytes, kUnset);
        drawSlice(job, Canvas{layer.data(), width, inLayer}, first, last);
      });
      // The layers over the screen, a band of rows on each thread.
      const std::size_t rows = static_cast<std::size_t>(height), bands = std::min(slices, rows);
      pool.run(static_cast<int>(bands), [&](int band) {
        const std::size_t b = static_cast<std::size_t>(band);
        for (std::size_t row = rows * b / bands; row < rows * (b + 1) / bands; ++row) {
          std::uint8_t* out = screen.pixels() + (static_cast<std::int64_t>(row) + clip.y1) * screen.width() + clip.x1;
          for (std::size_t s = 1; s < slices; ++s)
            layOver(out, layers_[s - 1].data() + static_cast<std::int64_t>(row) * width, width);
        }
      });
    }
  }

  // The pen, where the last mark that moves it left it (circles leave it alone), in the
  // colour the last marker left.
  const ArrayPoints inArrays{batch.x, batch.y, batch.look};
  const PairPoints inPairs{batch.positions, batch.look};
  auto xAt = [&](std::size_t i) { return batch.positions != nullptr ? inPairs.x(i) : inArrays.x(i); };
  auto yAt = [&](std::size_t i) { return batch.positions != nullptr ? inPairs.y(i) : inArrays.y(i); };
  auto looksOf = [&](std::size_t i) { return i < job.laterFrom ? batch.looks : batch.laterLooks; };
  auto stampOf = [&](std::size_t i) -> const Stamp* {
    const std::size_t lookIndex = inArrays.look(i);
    const std::span<const MarkLook> looks = looksOf(i);
    if (lookIndex >= looks.size() || looks[lookIndex].shape >= stamps.size()) return nullptr;
    return &stamps[looks[lookIndex].shape];
  };
  const bool anyMovesPen = std::any_of(stamps.begin(), stamps.end(), [](const Stamp& s) { return s.movesPen; });
  const bool anySetsColour = std::any_of(stamps.begin(), stamps.end(), [](const Stamp& s) { return s.setsPenColour; });
  for (std::size_t i = anyMovesPen ? batch.count : 0; i-- > 0;) {
    const Stamp* stamp = stampOf(i);
    if (stamp == nullptr || !stamp->movesPen) continue;
    penX_ = static_cast<int>(xAt(i) + stamp->penDX);
    penY_ = static_cast<int>(yAt(i) + stamp->penDY);
    break;
  }
  for (std::size_t i = anySetsColour ? batch.count : 0; i-- > 0;) {
    const Stamp* stamp = stampOf(i);
    if (stamp == nullptr || !stamp->setsPenColour) continue;
    const int lookColour = looksOf(i)[inArrays.look(i)].colour & 15;
    penColour_ = stamp->penColour == kLookColour ? lookColour : stamp->penColour;
    break;
  }
  screen.touch();
}

}  // namespace device
