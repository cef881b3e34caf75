// Exporting the view as a PNG or an SVG picture.
//
//   prepareViewForPicture   the screen a picture is made of: bar, plot, title line
//   askPngScale             the PNG's size
//   writeViewPng            the screen enlarged by whole pixels, 4:3, in its own colours
//   svgOfView               the view as vectors, walked as drawPlot walks it, its points as
//                           the redraw drew them
//   exportView, announce    the "X" command and the notice saying what was written
//
// The SVG's coordinates are the screen's pixels: a pixel (x, y) is the unit square from
// (x, y), so lines run between pixel centres (x + 0.5) with square caps, as the raster lines
// cover both end pixels. The document is sized to the 4:3 shape of the screen and stretched
// to it, as a monitor stretched the 640 x 200 and 640 x 350 modes; a circle, round on the
// monitor, is an ellipse in those pixels, with the vertical radius the console gives it.
#include "plot/export.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "device/console.h"
#include "device/cp437.h"
#include "device/files.h"
#include "device/keys.h"
#include "device/png.h"
#include "device/screen.h"
#include "plot/button_bars.h"
#include "plot/plot_drawing.h"
#include "plot/point_drawing.h"
#include "plot/printing.h"
#include "plot/view_transform.h"
#include "toolkit/choice_bar.h"
#include "toolkit/frames.h"
#include "toolkit/message_box.h"
#include "toolkit/text.h"

namespace plot {

namespace {

// The plot viewport on the screen: x 0 to 500, y 20 to the usable height - 1.
constexpr int kViewportLeft = 0, kViewportRight = 500, kViewportTop = 20;
// A marker or circle reaches at most this far from its point.
constexpr int kMarkReach = 5;

const ScreenModeInfo& plotModeOf(const PlotContext& p) {
  const ScreenModeInfo* info = screenModeInfo(p.screenMode());
  return info != nullptr ? *info : *screenModeInfo(12);
}

// --- SVG text ---------------------------------------------------------------------------

void appendInt(std::string& out, long long value) { out += std::to_string(value); }

// value + 0.5: the centre of a pixel.
void appendCentre(std::string& out, long long value) {
  const long long twice = 2 * value + 1;
  if (twice < 0) out += '-';
  appendInt(out, (twice < 0 ? -twice : twice) / 2);
  out += ".5";
}

void appendNumber(std::string& out, double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  out += text;
}

void appendColour(std::string& out, std::uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb & 0xFFFFFF));
  out += text;
}

// Code page 437 text as UTF-8 with the characters XML reserves written as references.
void appendEscaped(std::string& out, std::string_view cp437) {
  for (char c : device::cp437ToUtf8(cp437)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
}

// A turtle program as an SVG path from (x, y) (pixel centres): "M" at the first stroke's
// start (moves before it only shift it, so no stray dot marks the pen's start), then
// relative strokes and moves. The pen colour of its colour commands goes to `colour` (the
// letters set theirs first).
std::string turtlePath(const device::TurtleProgram& program, long long x, long long y, bool centred, int& colour) {
  std::string d;
  bool started = false;
  for (const device::TurtleCommand& command : program) {
    if (command.kind == device::TurtleCommand::Kind::Colour) {
      colour = command.colour;
      continue;
    }
    if (!started && !command.draw) {
      x += command.dx, y += command.dy;
      continue;
    }
    if (!started) {
      d += 'M';
      if (centred) appendCentre(d, x); else appendInt(d, x);
      d += ' ';
      if (centred) appendCentre(d, y); else appendInt(d, y);
      started = true;
    }
    d += command.draw ? 'l' : 'm';
    appendInt(d, command.dx);
    d += ' ';
    appendInt(d, command.dy);
  }
  return d;
}

// How far a marker pattern reaches from its point, in pixels.
int patternReach(const device::TurtleProgram& program) {
  int x = 0, y = 0, reach = 0;
  for (const device::TurtleCommand& command : program) {
    x += command.dx, y += command.dy;
    reach = std::max({reach, std::abs(x), std::abs(y)});
  }
  return reach;
}

// Writes the document, element by element, in the order drawPlot draws.
class SvgView {
 public:
  explicit SvgView(const PlotContext& p)
      : st_(p.st),
        screen_(p.dev.screen()),
        mode_(plotModeOf(p)),
        palette_(device::shownPalette(screen_)),
        proj_(makeProjection(p.st.view)) {
    clip_.x1 = kViewportLeft;
    clip_.x2 = kViewportRight;
    clip_.y1 = kViewportTop;
    clip_.y2 = static_cast<int>(mode_.usableHeight) - 1;
    // The circle's vertical radius, as the console draws it on this screen.
    circleRy_ = kCircleRadius * 4.0 * screen_.height() / (3.0 * screen_.width());
    for (std::size_t k = 1; k < kMarkerPatterns.size(); ++k) {
      patterns_[k] = device::compileTurtle(kMarkerPatterns[k]);
      reach_ = std::max(reach_, patternReach(patterns_[k]));
    }
  }

  std::string document() {
    head();
    out_ += "<g clip-path=\"url(#viewport)\" fill=\"none\" stroke-width=\"1\" stroke-linecap=\"square\">\n";
    axes();
    legend();
    points();
    box();
    out_ += "</g>\n";
    text();
    out_ += "</svg>\n";
    return std::move(out_);
  }

  int pointElements() const { return pointElements_; }

 private:
  // Screen pixels of a viewport point.
  long long sx(int x) const { return static_cast<long long>(x) + kViewportLeft; }
  long long sy(int y) const { return static_cast<long long>(y) + kViewportTop; }

  bool markVisible(ScreenPoint s, int reach) const {
    return sx(s.x) + reach >= clip_.x1 && sx(s.x) - reach <= clip_.x2 && sy(s.y) + reach >= clip_.y1 &&
           sy(s.y) - reach <= clip_.y2;
  }
  bool lineVisible(ScreenPoint a, ScreenPoint b) const {
    const long long ax = sx(a.x), ay = sy(a.y), bx = sx(b.x), by = sy(b.y);
    return !((ax < clip_.x1 && bx < clip_.x1) || (ax > clip_.x2 && bx > clip_.x2) ||
             (ay < clip_.y1 && by < clip_.y1) || (ay > clip_.y2 && by > clip_.y2));
  }

  std::uint32_t rgb(int colour) const { return palette_[static_cast<std::size_t>(colour & 15)]; }

  void head() {
    const int width = screen_.width(), height = screen_.height();
    out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\"";
    out_ += " width=\"";
    appendInt(out_, width);
    out_ += "\" height=\"";
    appendInt(out_, device::monitorHeight(width));
    out_ += "\" viewBox=\"0 0 ";
    appendInt(out_, width);
    out_ += ' ';
    appendInt(out_, height);
    out_ += "\" preserveAspectRatio=\"none\">\n<title>";
    appendEscaped(out_, st_.plotTitle);
    out_ += "</title>\n<defs>\n<clipPath id=\"viewport\"><rect x=\"";
    appendInt(out_, clip_.x1);
    out_ += "\" y=\"";
    appendInt(out_, clip_.y1);
    out_ += "\" width=\"";
    appendInt(out_, clip_.x2 - clip_.x1 + 1);
    out_ += "\" height=\"";
    appendInt(out_, clip_.y2 - clip_.y1 + 1);
    out_ += "\"/></clipPath>\n";
    for (std::size_t k = 1; k < kMarkerPatterns.size(); ++k) {
      int unused = 0;
      out_ += "<path id=\"m";
      appendInt(out_, static_cast<long long>(k));
      out_ += "\" d=\"" + turtlePath(patterns_[k], 0, 0, false, unused) + "\"/>\n";
    }
    out_ += "</defs>\n<rect width=\"";
    appendInt(out_, width);
    out_ += "\" height=\"";
    appendInt(out_, height);
    out_ += "\" fill=\"";
    appendColour(out_, rgb(0));
    out_ += "\"/>\n";
  }

  void line(ScreenPoint a, ScreenPoint b, int colour, bool withColour = true) {
    if (!lineVisible(a, b)) return;
    out_ += "<line x1=\"";
    appendCentre(out_, sx(a.x));
    out_ += "\" y1=\"";
    appendCentre(out_, sy(a.y));
    out_ += "\" x2=\"";
    appendCentre(out_, sx(b.x));
    out_ += "\" y2=\"";
    appendCentre(out_, sy(b.y));
    if (withColour) {
      out_ += "\" stroke=\"";
      appendColour(out_, rgb(colour));
    }
    out_ += "\"/>\n";
  }

  // The marks of a point; a colour given here is written on the element itself (the legend),
  // else the element takes it from its group element (the points).
  void circle(ScreenPoint s, const std::string& colourAttribute) {
    const bool round = circleRy_ == kCircleRadius;
    out_ += round ? "<circle cx=\"" : "<ellipse cx=\"";
    appendCentre(out_, sx(s.x));
    out_ += "\" cy=\"";
    appendCentre(out_, sy(s.y));
    if (round) {
      out_ += "\" r=\"";
      appendInt(out_, kCircleRadius);
    } else {
      out_ += "\" rx=\"";
      appendInt(out_, kCircleRadius);
      out_ += "\" ry=\"";
      appendNumber(out_, circleRy_);
    }
    out_ += '"' + colourAttribute + "/>\n";
  }
  void dot(ScreenPoint s, const std::string& colourAttribute) {
    out_ += "<rect x=\"";
    appendInt(out_, sx(s.x));
    out_ += "\" y=\"";
    appendInt(out_, sy(s.y));
    out_ += "\" width=\"1\" height=\"1\"" + colourAttribute + "/>\n";
  }
  void marker(ScreenPoint s, int pattern, const std::string& colourAttribute) {
    if (pattern == 0) return;   // pattern 0 is empty
    out_ += "<use xlink:href=\"#m";
    appendInt(out_, pattern);
    out_ += "\" x=\"";
    appendCentre(out_, sx(s.x));
    out_ += "\" y=\"";
    appendCentre(out_, sy(s.y));
    out_ += '"' + colourAttribute + "/>\n";
  }
  std::string strokeOf(int colour) const {
    std::string a = " stroke=\"";
    appendColour(a, rgb(colour));
    return a + '"';
  }
  std::string fillOf(int colour) const {
    std::string a = " fill=\"";
    appendColour(a, rgb(colour));
    return a + "\" stroke=\"none\"";
  }

  ScreenPoint scaled(const std::array<int, 3>& corner, int scale) const {
    return toScreen(proj_, static_cast<float>(corner[0] * scale), static_cast<float>(corner[1] * scale),
                    static_cast<float>(corner[2] * scale));
  }

  void axes() {
    if (st_.showAxes != 1) return;
    out_ += "<g id=\"axes\">\n";
    const bool turning = st_.autoRotation.any();
    for (const AxisEntry& axis : kAxes) {
      const ScreenPoint a = scaled(axis.start, kModelSize);
      const ScreenPoint b = scaled(axis.end, kModelSize);
      line(a, b, st_.egaAxesColour);
      if (turning) continue;
      // The letter is a turtle string from three pixels right of and below the axis end.
      int colour = 15;
      const std::string d = turtlePath(device::compileTurtle(axis.letter), sx(b.x + 3), sy(b.y + 3), true, colour);
      out_ += "<path d=\"" + d + '"' + strokeOf(colour) + "/>\n";
    }
    out_ += "</g>\n";
  }

  void legend() {
    if (st_.groupCount <= 1) return;
    out_ += "<g id=\"legend\">\n";
    const int cellHeight = screen_.info().cellHeight;
    for (int k = 1; k <= st_.groupCount; ++k) {
      const int colour = groupColour(st_, static_cast<float>(k));
      const LegendPlace place = legendPlace(mode_.mode, cellHeight, k);
      const ScreenPoint at{place.markerX, place.markerY};
      if (st_.pointsAsDots == 1) dot(at, fillOf(colour));
      if (st_.pointsAsCircles == 1) circle(at, strokeOf(colour));
      if (st_.pointsAsPatterns == 1) marker(at, k < static_cast<int>(kMarkerPatterns.size()) ? k : 0, strokeOf(colour));
    }
    out_ += "</g>\n";
  }

  void points() {
    enum class Style { Circle, Dot, Pattern };
    const Style style = st_.pointsAsCircles == 1 ? Style::Circle
                        : st_.pointsAsDots == 1  ? Style::Dot
                        : st_.pointsAsPatterns == 1 ? Style::Pattern
                                                    : Style::Dot;
    const int reach = style == Style::Pattern ? reach_ : kMarkReach;
    const ScreenPoint origin = toScreen(proj_, 0, 0, 0);
    const bool raysFromOrigin = st_.showRaysFromOrigin == 1;
    out_ += "<g id=\"points\">\n";
    int runColour = -1;   // the colour of the open group of marks, -1 when none is open
    // The points where, as and in the order the screen drew them (with depth cueing far to
    // near, each half in its shade).
    forEachDrawnPoint(st_, [&](const DrawnPoint& drawn) {
      const ScreenPoint s = drawn.at;
      const int colour = drawn.look.colour;
      const int pattern = drawn.look.shape;
      if (drawn.marked && markVisible(s, reach) && !(style == Style::Pattern && pattern == 0)) {
        // Consecutive points of one colour share a group element that carries it; the
        // drawing order, and so which point covers which, stays the screen's.
        if (colour != runColour) {
          if (runColour >= 0) out_ += "</g>\n";
          out_ += "<g" + (style == Style::Dot ? fillOf(colour) : strokeOf(colour)) + ">\n";
          runColour = colour;
        }
        ++pointElements_;
        if (style == Style::Circle) circle(s, "");
        else if (style == Style::Dot) dot(s, "");
        else marker(s, pattern, "");
      }
      if (raysFromOrigin) line(origin, s, kRayColour);
      if (drawn.withDrop) line(s, drawn.drop, kRayColour);
    });
    if (runColour >= 0) out_ += "</g>\n";
    out_ += "</g>\n";
  }

  void box() {
    if (st_.showBox != 1) return;
    out_ += "<path id=\"box\" d=\"";
    for (std::size_t j = 0; j < kBoxPath.size(); ++j) {
      const ScreenPoint c = scaled(kBoxPath[j], kModelSize / 2);
      out_ += j == 0 ? 'M' : 'L';
      appendCentre(out_, sx(c.x));
      out_ += ' ';
      appendCentre(out_, sy(c.y));
    }
    out_ += '"' + strokeOf(st_.egaAxesColour) + "/>\n";
  }

  // The text rows as the screen holds them: each run of characters of one colour, blanks
  // around it left out, placed on its cells.
  void text() {
    const device::ModeInfo& info = screen_.info();
    out_ += "<g id=\"text\" font-family=\"monospace\" font-size=\"";
    appendInt(out_, info.cellHeight);
    out_ += "\" xml:space=\"preserve\">\n";
    for (int row = 1; row <= screen_.textRows(); ++row) {
      int column = 1;
      while (column <= device::kTextColumns) {
        const device::TextCell& first = screen_.cell(row, column);
        int end = column;
        while (end + 1 <= device::kTextColumns && screen_.cell(row, end + 1).attr == first.attr) ++end;
        std::string run;
        for (int c = column; c <= end; ++c) run += static_cast<char>(screen_.cell(row, c).ch);
        const std::size_t lead = run.find_first_not_of(" \0\xFF", 0, 3);
        if (lead != std::string::npos) {
          const std::size_t last = run.find_last_not_of(" \0\xFF", std::string::npos, 3);
          const std::string shown = run.substr(lead, last - lead + 1);
          out_ += "<text x=\"";
          appendInt(out_, static_cast<long long>(column - 1 + static_cast<int>(lead)) * info.cellWidth);
          out_ += "\" y=\"";
          // The baseline three quarters down the cell, where the ROM glyphs stand.
          appendNumber(out_, (row - 1) * info.cellHeight + info.cellHeight * 0.75);
          out_ += "\" textLength=\"";
          appendInt(out_, static_cast<long long>(shown.size()) * info.cellWidth);
          out_ += "\" lengthAdjust=\"spacingAndGlyphs\" fill=\"";
          appendColour(out_, rgb(first.attr));
          out_ += "\">";
          appendEscaped(out_, shown);
          out_ += "</text>\n";
        }
        column = end + 1;
      }
    }
    out_ += "</g>\n";
  }

  const PlotState& st_;
  const device::Screen& screen_;
  const ScreenModeInfo& mode_;
  const std::array<std::uint32_t, 16> palette_;
  const Projection proj_;
  device::ViewportClip clip_;
  double circleRy_ = kCircleRadius;
  std::array<device::TurtleProgram, kMarkerPatterns.size()> patterns_;
  int reach_ = kMarkReach;
  int pointElements_ = 0;
  std::string out_;
};

std::string kilobytes(std::size_t bytes) { return std::to_string((bytes + 1023) / 1024) + " KB"; }

// The PNG scale, chosen on row 1 from "< 1x >< 2x >< 4x >" (Enter takes 1x); 0 after Esc.
// The bar's own fields are the plot bar's, so they are put back afterwards.
int askPngScale(PlotContext& p) {
  toolkit::ToolkitState& tk = p.tk;
  const std::vector<std::string> labels = tk.buttonLabels;
  const int count = tk.buttonCount, overlay = tk.textOverlay;
  toolkit::writeAt(tk, 1, 1, std::string(79, ' '));
  toolkit::writeAt(tk, 1, 1, "PNG scale ");
  tk.buttonLabels = {"", "< 1x >", "< 2x >", "< 4x >"};
  tk.buttonCount = 3;
  tk.selectedButton = 1;
  toolkit::runChoiceBar(tk);
  const bool cancelled = tk.pendingKey == device::keys::kEsc;
  const int chosen = tk.selectedButton;
  tk.buttonLabels = labels;
  tk.buttonCount = count;
  tk.textOverlay = overlay;
  tk.selectedButton = 1;
  toolkit::writeAt(tk, 1, 1, std::string(79, ' '));
  if (cancelled || chosen < 1 || chosen > 3) return 0;
  return device::kExportScales[chosen - 1];
}

}  // namespace

void prepareViewForPicture(PlotContext& p) {
  drawBarAndReadouts(p);
  drawPlot(p);
  drawTitleLine(p);
}

bool isSvgName(std::string_view name) {
  return name.size() >= 4 && toolkit::upperCase(name.substr(name.size() - 4)) == ".SVG";
}

bool writeViewPng(PlotContext& p, const std::string& name, int scale, std::string* error) {
  const device::IndexedImage picture = device::monitorShape(device::indexedImageOfScreen(p.dev.screen()), scale);
  return device::writeIndexedPngFile(picture, name, error);
}

std::string svgOfView(const PlotContext& p) { return SvgView(p).document(); }

bool writeViewSvg(PlotContext& p, const std::string& name, std::string* error) {
  return device::files::writeFileAtomically(name, svgOfView(p), error);
}

void announce(PlotContext& p, const std::string& line1, const std::string& line2) {
  drawBarAndReadouts(p);
  drawPlot(p);
  p.tk.messageLine1 = line1;
  p.tk.messageLine2 = line2;
  toolkit::showNotice(p.tk, toolkit::kNoticeSeconds);
  drawBarAndReadouts(p);
}

void exportView(PlotContext& p) {
  const std::string name = askPictureName(p, "Enter picture file name (.png or .svg):", ".png");
  if (name.empty()) {
    drawBarAndReadouts(p);
    return;
  }
  const bool svg = isSvgName(name);
  const int scale = svg ? 1 : askPngScale(p);
  if (scale == 0) {
    drawBarAndReadouts(p);
    return;
  }
  prepareViewForPicture(p);
  std::string error;
  std::string done;
  bool written = false;
  if (svg) {
    SvgView view(p);
    const std::string document = view.document();
    written = device::files::writeFileAtomically(name, document, &error);
    done = std::to_string(view.pointElements()) + " points as vectors, " + kilobytes(document.size());
  } else {
    written = writeViewPng(p, name, scale, &error);
    const int width = p.dev.screen().width() * scale;
    done = std::to_string(width) + " x " + std::to_string(device::monitorHeight(width)) + " pixels";
  }
  const std::string kind = svg ? "SVG" : "PNG";
  if (written) {
    announce(p, kind + " file named " + name + " saved.", done);
  } else {
    announce(p, kind + " file named " + name + " not saved:", error);
  }
}

}  // namespace plot
