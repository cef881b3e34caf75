// Console::drawMarks: the shapes as stamps, the bands, and the drawing of one band.
//
//   shapeStamp        a shape as the pixels it sets around its point, and where it leaves the pen
//   bandEdges         the rows of the viewport cut into bands of about equal numbers of points
//   drawBand          every point's part inside one band, in the order of the points
//   drawMarks         the batch: stamps, bands on the worker threads, the pen as left behind
#include "device/mark_batch.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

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
  std::vector<int> dx, dy;
  std::vector<std::ptrdiff_t> offset;   // dy * screen width + dx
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
  // Keeps the last colour of each pixel, and works out the offsets and the extent.
  void finish(int width) {
    std::vector<std::pair<std::pair<int, int>, int>> last;
    for (std::size_t k = dx.size(); k-- > 0;) {
      const std::pair<int, int> at{dx[k], dy[k]};
      if (std::none_of(last.begin(), last.end(), [&](const auto& p) { return p.first == at; }))
        last.push_back({at, colour[k]});
    }
    std::sort(last.begin(), last.end());   // row by row, for the writes
    dx.clear();
    dy.clear();
    colour.clear();
    offset.clear();
    for (const auto& [at, c] : last) {
      add(at.first, at.second, c);
      offset.push_back(static_cast<std::ptrdiff_t>(at.second) * width + at.first);
      left = std::min(left, at.first);
      right = std::max(right, at.first);
      top = std::min(top, at.second);
      bottom = std::max(bottom, at.second);
      if (c != kLookColour) lookColourOnly = false;
    }
  }
};

// A marker program run from (0, 0) with the pen in the look's colour.
Stamp markerStamp(const TurtleProgram* program, int width) {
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
  stamp.finish(width);
  return stamp;
}

// A look made ready for drawing: its attribute and its stamp.
struct ReadyLook {
  std::uint8_t attribute = 0;
  int colour = 0;
  const Stamp* stamp = nullptr;
};

struct BandJob {
  Screen* screen = nullptr;
  ViewportClip clip;
  const MarkBatch* batch = nullptr;
  std::array<ReadyLook, 256> looks{};
  bool rays = false;
  int reachAbove = 0, reachBelow = 0;   // the farthest any stamp reaches up (<= 0) and down
};

void stampAt(std::uint8_t* pixels, std::int64_t width, const ViewportClip& band, const Stamp& s, std::uint8_t attribute,
             std::int64_t cx, std::int64_t cy) {
  const std::size_t n = s.offset.size();
  if (cx + s.left >= band.x1 && cx + s.right <= band.x2 && cy + s.top >= band.y1 && cy + s.bottom <= band.y2) {
    std::uint8_t* centre = pixels + cy * width + cx;
    if (s.lookColourOnly) {
      for (std::size_t k = 0; k < n; ++k) centre[s.offset[k]] = attribute;
    } else {
      for (std::size_t k = 0; k < n; ++k)
        centre[s.offset[k]] = s.colour[k] == kLookColour ? attribute : static_cast<std::uint8_t>(s.colour[k]);
    }
    return;
  }
  for (std::size_t k = 0; k < n; ++k) {
    const std::int64_t px = cx + s.dx[k], py = cy + s.dy[k];
    if (band.inside(px, py))
      pixels[py * width + px] = s.colour[k] == kLookColour ? attribute : static_cast<std::uint8_t>(s.colour[k]);
  }
}

// Every point's part inside screen rows top .. bottom, in the order of the points.
void drawBand(const BandJob& job, int top, int bottom) {
  ViewportClip band = job.clip;
  band.y1 = std::max(band.y1, top);
  band.y2 = std::min(band.y2, bottom);
  if (band.y1 > band.y2 || band.x1 > band.x2) return;
  const MarkBatch& b = *job.batch;
  std::uint8_t* pixels = job.screen->pixels();
  const std::int64_t width = job.screen->width();
  const std::int64_t ox = job.clip.originX, oy = job.clip.originY;
  const std::int64_t originX = b.originX + ox, originY = b.originY + oy;
  const std::uint8_t rayAttribute = static_cast<std::uint8_t>(b.rayColour & 15);
  if (!job.rays) {
    // The points whose marks may reach into the band, picked a run at a time without a
    // branch (a band holds a fraction of the points, scattered: a test per point would be a
    // guess the processor keeps getting wrong), then drawn in their order.
    const std::int64_t lowest = band.y1 - job.reachBelow, span = band.y2 - job.reachAbove - lowest;
    constexpr std::size_t kRun = 2048;
    std::array<std::uint32_t, kRun> picked;
    for (std::size_t start = 0; start < b.count; start += kRun) {
      const std::size_t end = std::min(start + kRun, b.count);
      std::size_t n = 0;
      for (std::size_t i = start; i < end; ++i) {
        picked[n] = static_cast<std::uint32_t>(i - start);
        n += static_cast<std::uint64_t>(b.y[i] + oy - lowest) <= static_cast<std::uint64_t>(span);
      }
      for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = start + picked[k];
        const ReadyLook& look = job.looks[b.look != nullptr ? b.look[i] : 0];
        if (look.stamp != nullptr) stampAt(pixels, width, band, *look.stamp, look.attribute, b.x[i] + ox, b.y[i] + oy);
      }
    }
    return;
  }
  for (std::size_t i = 0; i < b.count; ++i) {
    const ReadyLook& look = job.looks[b.look != nullptr ? b.look[i] : 0];
    const std::int64_t cx = b.x[i] + ox, cy = b.y[i] + oy;
    if (look.stamp != nullptr) stampAt(pixels, width, band, *look.stamp, look.attribute, cx, cy);
    if (b.rayFromOrigin) raster::rasterLine(*job.screen, band, originX, originY, cx, cy, rayAttribute);
    if (b.rayEndX != nullptr)
      raster::rasterLine(*job.screen, band, cx, cy, b.rayEndX[i] + ox, b.rayEndY[i] + oy, rayAttribute);
  }
}

// The first screen row of each of `bands` bands (and one past the last row at the end), so
// that each holds about as many points as the others: a cloud gathers in the middle rows.
std::vector<int> bandEdges(const BandJob& job, int bands, ThreadPool& pool) {
  const MarkBatch& b = *job.batch;
  const int rows = job.clip.y2 - job.clip.y1 + 1;
  std::vector<std::vector<std::size_t>> counts(static_cast<std::size_t>(pool.sharesFor(b.count)));
  pool.forEachShare(b.count, [&](int share, std::size_t first, std::size_t last) {
    std::vector<std::size_t>& count = counts[static_cast<std::size_t>(share)];
    count.assign(static_cast<std::size_t>(rows), 0);
    const int shift = job.clip.originY - job.clip.y1;
    for (std::size_t i = first; i < last; ++i) {
      const int row = std::clamp(b.y[i] + shift, 0, rows - 1);
      ++count[static_cast<std::size_t>(row)];
    }
  });
  std::vector<int> edges(static_cast<std::size_t>(bands) + 1, job.clip.y2 + 1);
  edges[0] = job.clip.y1;
  std::size_t below = 0;   // points in the rows before `row`
  int band = 1;
  for (int row = 0; row < rows && band < bands; ++row) {
    while (band < bands && below >= b.count * static_cast<std::size_t>(band) / static_cast<std::size_t>(bands))
      edges[static_cast<std::size_t>(band++)] = job.clip.y1 + row;
    for (const auto& count : counts) below += count[static_cast<std::size_t>(row)];
  }
  return edges;
}

}  // namespace

void Console::drawMarks(const MarkBatch& batch) {
  Screen& screen = device_.screen();
  BandJob job;
  job.screen = &screen;
  job.clip = clip();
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
        stamp.finish(screen.width());
        break;
      case MarkShape::Kind::Circle:
        // As drawCircle: nothing in text mode or for radii beyond the 16-bit range.
        if (screen.isGraphics() && shape.radius >= 0 && shape.radius <= 32767) {
          const CircleStamp& circle = circleStamp(shape.radius);
          for (std::size_t k = 0; k < circle.dx.size(); ++k) stamp.add(circle.dx[k], circle.dy[k], kLookColour);
        }
        stamp.finish(screen.width());
        break;
      case MarkShape::Kind::Marker:
        stamp = markerStamp(shape.marker, screen.width());
        break;
    }
    stamps.push_back(std::move(stamp));
  }
  for (const Stamp& stamp : stamps) {
    job.reachAbove = std::min(job.reachAbove, stamp.top);
    job.reachBelow = std::max(job.reachBelow, stamp.bottom);
  }
  for (std::size_t k = 0; k < batch.looks.size() && k < job.looks.size(); ++k) {
    const MarkLook& look = batch.looks[k];
    ReadyLook& ready = job.looks[k];
    ready.colour = look.colour;
    ready.attribute = static_cast<std::uint8_t>(look.colour & 15);
    ready.stamp = look.shape < stamps.size() && !stamps[look.shape].offset.empty() ? &stamps[look.shape] : nullptr;
  }

  // The bands, one per thread when there are points enough.
  if (batch.count > 0 && screen.isGraphics() && job.clip.x1 <= job.clip.x2 && job.clip.y1 <= job.clip.y2) {
    ThreadPool& pool = device_.workers();
    const int rows = job.clip.y2 - job.clip.y1 + 1;
    const int bands = std::min(pool.sharesFor(batch.count), rows);
    if (bands <= 1) {
      drawBand(job, job.clip.y1, job.clip.y2);
    } else {
      const std::vector<int> edges = bandEdges(job, bands, pool);
      pool.run(bands, [&](int band) {
        drawBand(job, edges[static_cast<std::size_t>(band)], edges[static_cast<std::size_t>(band) + 1] - 1);
      });
    }
  }

  // The pen, where the last mark that moves it left it (circles leave it alone), in the
  // colour the last marker left.
  auto stampOf = [&](std::size_t i) -> const Stamp* {
    const std::size_t lookIndex = batch.look != nullptr ? batch.look[i] : 0;
    if (lookIndex >= batch.looks.size() || batch.looks[lookIndex].shape >= stamps.size()) return nullptr;
    return &stamps[batch.looks[lookIndex].shape];
  };
  const bool anyMovesPen = std::any_of(stamps.begin(), stamps.end(), [](const Stamp& s) { return s.movesPen; });
  const bool anySetsColour = std::any_of(stamps.begin(), stamps.end(), [](const Stamp& s) { return s.setsPenColour; });
  for (std::size_t i = anyMovesPen ? batch.count : 0; i-- > 0;) {
    const Stamp* stamp = stampOf(i);
    if (stamp == nullptr || !stamp->movesPen) continue;
    penX_ = batch.x[i] + stamp->penDX;
    penY_ = batch.y[i] + stamp->penDY;
    break;
  }
  for (std::size_t i = anySetsColour ? batch.count : 0; i-- > 0;) {
    const Stamp* stamp = stampOf(i);
    if (stamp == nullptr || !stamp->setsPenColour) continue;
    const int lookColour = batch.looks[batch.look != nullptr ? batch.look[i] : 0].colour & 15;
    penColour_ = stamp->penColour == kLookColour ? lookColour : stamp->penColour;
    break;
  }
  screen.touch();
}

}  // namespace device
