// Drawing on the graphics screen: the viewport, lines, boxes, pixels, circles, turtle strings
// and the palette. Coordinates are relative to the viewport's top-left corner and everything
// is clipped to it; a pixel outside is simply not drawn, so drawing never fails. Text mode
// has no pixels: drawing there does nothing.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "device/console.h"
#include "device/device.h"
#include "device/raster.h"
#include "device/screen.h"

namespace device {
namespace {

// No pixel coordinate reaches beyond this: far enough out that it never shows, near enough
// that the line arithmetic cannot overflow. Integer coordinates (at most 32 bits, plus the
// viewport's offset) stay well inside it.
constexpr std::int64_t kFar = std::int64_t{1} << 40;

std::int64_t held(std::int64_t v) { return std::clamp(v, -kFar, kFar); }

// The part of the segment (x1, y1)-(x2, y2) inside the square of half size kFar, by
// Liang-Barsky: false when none of it is (or a coordinate is not finite). Ends pulled in this
// way keep the line's direction, which holding each coordinate on its own would not.
bool pullInside(double& x1, double& y1, double& x2, double& y2) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return false;
  const double far = static_cast<double>(kFar), dx = x2 - x1, dy = y2 - y1;
  double t0 = 0, t1 = 1;
  auto limit = [&](double p, double q) {  // keeps p * t <= q
    if (p == 0) return q >= 0;
    const double r = q / p;
    if (p < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
    return true;
  };
  if (!limit(-dx, x1 + far) || !limit(dx, far - x1) || !limit(-dy, y1 + far) || !limit(dy, far - y1)) return false;
  const double sx = x1, sy = y1;
  x1 = sx + t0 * dx, y1 = sy + t0 * dy;
  x2 = sx + t1 * dx, y2 = sy + t1 * dy;
  return true;
}

// Nearest pixel, halves to even (the current rounding mode).
std::int64_t nearestPixel(double v) { return held(static_cast<std::int64_t>(std::nearbyint(v))); }

using Clip = ViewportClip;

std::uint8_t attribute(int colour) { return static_cast<std::uint8_t>(colour & 15); }

// The first quadrant (x, y >= 0) of the outline of the ellipse with radii rx and ry, by the
// midpoint algorithm: along x while the outline is flatter than 45 degrees, then along y.
std::vector<std::pair<int, int>> quadrantOutline(double rx, double ry) {
  std::vector<std::pair<int, int>> points;
  const double rx2 = rx * rx, ry2 = ry * ry;
  auto f = [&](double px, double py) { return ry2 * px * px + rx2 * py * py - rx2 * ry2; };
  int x = 0, y = static_cast<int>(std::lround(ry));
  points.emplace_back(x, y);
  while (y > 0 && ry2 * x < rx2 * y) {
    const bool outside = f(x + 1, y - 0.5) > 0;
    ++x;
    if (outside) --y;
    points.emplace_back(x, y);
  }
  while (y > 0) {
    const bool inside = f(x + 0.5, y - 1) < 0;
    --y;
    if (inside) ++x;
    points.emplace_back(x, y);
  }
  while (x < rx) points.emplace_back(++x, 0);  // an ellipse flatter than one pixel row
  return points;
}

}  // namespace

// --- viewport ------------------------------------------------------------------------------

void Console::setViewport(int x1, int y1, int x2, int y2) {
  viewX1_ = std::min(x1, x2);
  viewX2_ = std::max(x1, x2);
  viewY1_ = std::min(y1, y2);
  viewY2_ = std::max(y1, y2);
  viewportSet_ = true;
}

void Console::resetViewport() {
  const Screen& screen = device_.screen();
  viewX1_ = 0;
  viewY1_ = 0;
  viewX2_ = screen.width() - 1;
  viewY2_ = screen.height() - 1;
  viewportSet_ = false;
}

// Without a viewport (also when the screen's mode was changed behind the console's back) the
// whole screen.
ViewportClip Console::clip() const {
  const Screen& screen = device_.screen();
  Clip c;
  if (viewportSet_) c.originX = viewX1_, c.originY = viewY1_;
  if (!screen.isGraphics()) return c;
  c.x1 = viewportSet_ ? std::max(viewX1_, 0) : 0;
  c.y1 = viewportSet_ ? std::max(viewY1_, 0) : 0;
  c.x2 = viewportSet_ ? std::min(viewX2_, screen.width() - 1) : screen.width() - 1;
  c.y2 = viewportSet_ ? std::min(viewY2_, screen.height() - 1) : screen.height() - 1;
  return c;
}

// --- lines, boxes, pixels ------------------------------------------------------------------

void Console::drawLineRelative(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, int colour) {
  Screen& screen = device_.screen();
  const Clip clip = this->clip();
  raster::rasterLine(screen, clip, held(x1) + clip.originX, held(y1) + clip.originY, held(x2) + clip.originX,
             held(y2) + clip.originY, attribute(colour));
  screen.touch();
}

void Console::drawLine(int x1, int y1, int x2, int y2, int colour) { drawLineRelative(x1, y1, x2, y2, colour); }

void Console::drawLine(double x1, double y1, double x2, double y2, int colour) {
  if (!pullInside(x1, y1, x2, y2)) return;
  drawLineRelative(nearestPixel(x1), nearestPixel(y1), nearestPixel(x2), nearestPixel(y2), colour);
}

void Console::drawBox(int x1, int y1, int x2, int y2, int colour) {
  drawLineRelative(x1, y1, x2, y1, colour);
  drawLineRelative(x2, y1, x2, y2, colour);
  drawLineRelative(x2, y2, x1, y2, colour);
  drawLineRelative(x1, y2, x1, y1, colour);
}

void Console::fillBox(int x1, int y1, int x2, int y2, int colour) {
  Screen& screen = device_.screen();
  const Clip clip = this->clip();
  const std::int64_t left = std::max<std::int64_t>(std::int64_t{std::min(x1, x2)} + clip.originX, clip.x1);
  const std::int64_t right = std::min<std::int64_t>(std::int64_t{std::max(x1, x2)} + clip.originX, clip.x2);
  const std::int64_t top = std::max<std::int64_t>(std::int64_t{std::min(y1, y2)} + clip.originY, clip.y1);
  const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{std::max(y1, y2)} + clip.originY, clip.y2);
  if (left > right || top > bottom) return;
  for (std::int64_t y = top; y <= bottom; ++y)
    std::memset(screen.pixels() + y * screen.width() + left, attribute(colour), static_cast<std::size_t>(right - left + 1));
  screen.touch();
}

void Console::setPixel(int x, int y, int colour) {
  penX_ = x;
  penY_ = y;
  Screen& screen = device_.screen();
  const Clip clip = this->clip();
  const std::int64_t sx = std::int64_t{x} + clip.originX, sy = std::int64_t{y} + clip.originY;
  if (clip.inside(sx, sy)) screen.pixels()[sy * screen.width() + sx] = attribute(colour);
  screen.touch();
}

// --- circles -------------------------------------------------------------------------------

const Console::CircleStamp& Console::circleStamp(int radius) {
  const Screen& screen = device_.screen();
  for (const auto& stamp : circleStamps_)
    if (stamp.radius == radius && stamp.mode == screen.mode()) return stamp;
  if (circleStamps_.size() >= 32) circleStamps_.erase(circleStamps_.begin());

  // The vertical radius makes the circle round on a 4:3 monitor.
  const double rx = radius;
  const double ry = radius * 4.0 * screen.height() / (3.0 * screen.width());
  std::vector<std::pair<int, int>> all;
  for (const auto& [x, y] : quadrantOutline(rx, ry)) {
    all.emplace_back(x, y);
    all.emplace_back(-x, y);
    all.emplace_back(x, -y);
    all.emplace_back(-x, -y);
  }
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());

  CircleStamp stamp;
  stamp.radius = radius;
  stamp.mode = screen.mode();
  stamp.width = screen.width();
  for (const auto& [x, y] : all) {
    stamp.dx.push_back(x);
    stamp.dy.push_back(y);
    stamp.offset.push_back(static_cast<std::ptrdiff_t>(y) * stamp.width + x);
    stamp.reachX = std::max(stamp.reachX, std::abs(x));
    stamp.reachY = std::max(stamp.reachY, std::abs(y));
  }
  circleStamps_.push_back(std::move(stamp));
  return circleStamps_.back();
}

void Console::drawCircle(int x, int y, int radius, int colour) {
  Screen& screen = device_.screen();
  // Radii beyond the 16-bit range of the screen's coordinates draw nothing: no such circle
  // can show more than a few nearly straight pieces, and its outline would be vast.
  constexpr int kLargestRadius = 32767;
  if (radius < 0 || radius > kLargestRadius || !screen.isGraphics()) return;
  const Clip clip = this->clip();
  const std::int64_t cx = std::int64_t{x} + clip.originX, cy = std::int64_t{y} + clip.originY;
  // Cheap rejection before the outline is looked up: a radius can only grow it so far.
  const std::int64_t reach = std::int64_t{radius} * 2 + 1;
  if (cx + reach < clip.x1 || cx - reach > clip.x2 || cy + reach < clip.y1 || cy - reach > clip.y2) return;
  const CircleStamp& stamp = circleStamp(radius);
  const std::uint8_t a = attribute(colour);
  if (cx - stamp.reachX >= clip.x1 && cx + stamp.reachX <= clip.x2 && cy - stamp.reachY >= clip.y1 &&
      cy + stamp.reachY <= clip.y2) {
    std::uint8_t* centre = screen.pixels() + cy * screen.width() + cx;
    for (const std::ptrdiff_t offset : stamp.offset) centre[offset] = a;
  } else {
    for (std::size_t i = 0; i < stamp.dx.size(); ++i) {
      const std::int64_t px = cx + stamp.dx[i], py = cy + stamp.dy[i];
      if (clip.inside(px, py)) screen.pixels()[py * screen.width() + px] = a;
    }
  }
  screen.touch();
}

// --- turtle strings ------------------------------------------------------------------------

TurtleProgram compileTurtle(std::string_view text) {
  TurtleProgram program;
  bool blind = false;  // "B" seen: the next move does not draw
  std::size_t i = 0;
  // The number at i after blanks, or `missing` when there is none (capped: a length beyond
  // any screen changes nothing that shows).
  auto number = [&](int missing) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return missing;
    long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
      value = std::min(value * 10 + (text[i] - '0'), 1L << 20);
    return static_cast<int>(value);
  };
  while (i < text.size()) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i++])));
    int dx = 0, dy = 0;
    switch (c) {
      case 'B': blind = true; continue;
      case 'C': {
        TurtleCommand command;
        command.kind = TurtleCommand::Kind::Colour;
        command.colour = number(0);
        program.push_back(command);
        continue;
      }
      case 'U': dy = -1; break;
      case 'D': dy = 1; break;
      case 'L': dx = -1; break;
      case 'R': dx = 1; break;
      case 'E': dx = 1, dy = -1; break;
      case 'F': dx = 1, dy = 1; break;
      case 'G': dx = -1, dy = 1; break;
      case 'H': dx = -1, dy = -1; break;
      default: continue;  // blanks and anything unknown
    }
    const int length = number(1);
    TurtleCommand command;
    command.kind = TurtleCommand::Kind::Move;
    command.draw = !blind;
    command.dx = dx * length;
    command.dy = dy * length;
    program.push_back(command);
    blind = false;
  }
  return program;
}

void Console::drawTurtle(std::string_view text) {
  for (const auto& [source, program] : turtleCache_) {
    if (source == text) {
      drawTurtle(program);
      return;
    }
  }
  if (turtleCache_.size() >= 64) turtleCache_.erase(turtleCache_.begin());
  turtleCache_.emplace_back(std::string(text), compileTurtle(text));
  drawTurtle(turtleCache_.back().second);
}

void Console::drawTurtle(const TurtleProgram& program) {
  constexpr int kPenLimit = 1 << 28;
  for (const TurtleCommand& command : program) {
    if (command.kind == TurtleCommand::Kind::Colour) {
      penColour_ = command.colour;
      continue;
    }
    const int x = std::clamp(penX_ + command.dx, -kPenLimit, kPenLimit);
    const int y = std::clamp(penY_ + command.dy, -kPenLimit, kPenLimit);
    if (command.draw) drawLineRelative(penX_, penY_, x, y, penColour_);
    penX_ = x;
    penY_ = y;
  }
}

// --- palette -------------------------------------------------------------------------------

void Console::setPalette(int attribute, std::int64_t value) {
  if (attribute < 0 || attribute > 15 || value < 0) return;
  Screen& screen = device_.screen();
  screen.palette()[static_cast<std::size_t>(attribute)] = static_cast<std::uint32_t>(value) & 0x3F3F3F;
  screen.touch();
}

}  // namespace device
