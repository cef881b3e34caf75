// Exporting the view with X: the name question, the scale bar, the overwrite question and the
// message; the PNG against a snap of the same screen at each scale; the SVG read back as XML,
// its point elements where the screen's points are.
#include "plot/export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "device/png.h"
#include "plot/button_bars.h"
#include "plot/depth_cue.h"
#include "plot/plot_drawing.h"
#include "plot/view_transform.h"
#include "tests/plot/sharing_fixture.h"
#include "tests/support/png_reader.h"
#include "tests/support/svg_reader.h"

namespace plot {
namespace {

using plot_test::SharingScreen;

// How many pixels of a PNG file differ from the snap of the screen, enlarged `scale` times
// in the 4:3 shape; -1 when the file's size is not that.
long pixelsOffSnap(const std::string& path, const device::RgbImage& snap, int scale) {
  const device::RgbImage png = gyro_test::readPngFile(path);
  if (png.width != snap.width * scale || png.height != device::monitorHeight(png.width)) return -1;
  long wrong = 0;
  for (int y = 0; y < png.height; ++y) {
    const int source = device::monitorSourceRow(y, snap.height, png.height);
    for (int x = 0; x < png.width; ++x) {
      wrong += png.pixels[static_cast<std::size_t>(y) * png.width + x] !=
               snap.pixels[static_cast<std::size_t>(source) * snap.width + x / scale];
    }
  }
  return wrong;
}

TEST(ExportView, APngAtEachScaleIsTheSnapOfTheScreenInWholePixels) {
  struct Case {
    int mode;
    const char* scaleKeys;
    int scale;
    const char* size;
  } cases[] = {
      {12, "Enter", 1, "640 x 480 pixels"},    {12, "\"2\"", 2, "1280 x 960 pixels"},
      {12, "\"4\"", 4, "2560 x 1920 pixels"},  {9, "\"1\"", 1, "640 x 480 pixels"},
      {9, "click 1 19", 2, "1280 x 960 pixels"}, {2, "\"4\"", 4, "2560 x 1920 pixels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + ", " + c.scaleKeys);
    SharingScreen s(c.mode, std::string("\"X\" \"view\" Enter ") + c.scaleKeys + " text box.txt Enter");
    handlePlotCommand(*s.p);
    ASSERT_TRUE(s.folder.exists("view.png"));
    const std::string box = s.folder.read("box.txt");
    EXPECT_NE(box.find("PNG file named view.png saved."), std::string::npos) << box;
    EXPECT_NE(box.find(c.size), std::string::npos) << box;
    // The bar is back, and the plot is drawn again by the loop.
    EXPECT_EQ(s.row(1).substr(0, 8), "< Exit >");
    EXPECT_EQ(s.st().redrawNeeded, 0);

    prepareViewForPicture(*s.p);
    const device::RgbImage snap = device::renderScreen(s.screen());
    EXPECT_EQ(pixelsOffSnap((s.folder.path() / "view.png").string(), snap, c.scale), 0);
    // The snap is the picture with its title line: the title on row 1, the legend blanked.
    EXPECT_NE(s.row(1).find("LENGTH by WIDTH by HEIGHT"), std::string::npos);
    EXPECT_EQ(s.row(4).substr(63), std::string(17, ' '));
  }
}

TEST(ExportView, TheNameDecidesTheFileAndItsKind) {
  struct Case {
    const char* script;
    const char* file;      // "" when nothing is written
    bool svg;
  } cases[] = {
      {"\"plot\" Enter Enter Enter", "plot.png", false},
      {"\"  spaced  \" Enter Enter Enter", "spaced.png", false},
      {"\"Cloud.SVG\" Enter Enter", "Cloud.SVG", true},
      {"\"vec.svg\" Enter Enter", "vec.svg", true},
      {"\"pic.x\" Enter Enter Enter", "pic.x", false},       // an extension of its own stays
      {"Enter", "", false},                                   // no name: nothing
      {"\"gone\" Enter Esc", "", false},                      // Esc at the scale: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    SharingScreen s(12, std::string("\"x\" ") + c.script);
    handlePlotCommand(*s.p);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(s.folder.path()))
      files.push_back(entry.path().filename().string());
    if (*c.file == '\0') {
      EXPECT_TRUE(files.empty()) << files.front();
    } else {
      ASSERT_EQ(files, std::vector<std::string>{c.file});
      const std::string bytes = s.folder.read(c.file);
      EXPECT_EQ(bytes.substr(0, c.svg ? 5 : 4), c.svg ? "<?xml" : "\x89PNG");
    }
    EXPECT_EQ(s.row(1).substr(0, 8), "< Exit >");
  }
}

TEST(ExportView, AnExistingFileIsReplacedOnlyAfterYes) {
  {
    // No asks for a name again (on row 1 of the plot, drawn again); an empty one gives up.
    SharingScreen s(12, "\"X\" \"old\" Enter text ask.txt \"n\" Enter");
    s.folder.write("old.png", "old");
    handlePlotCommand(*s.p);
    EXPECT_NE(s.folder.read("ask.txt").find("The file old.png exists, continue anyway"), std::string::npos);
    EXPECT_EQ(s.folder.read("old.png"), "old");
    EXPECT_EQ(s.dev->screen().mode(), 12);
    EXPECT_EQ(s.row(1).substr(0, 8), "< Exit >");
  }
  {
    // Esc means No as well.
    SharingScreen s(12, "\"X\" \"old.png\" Enter Esc Enter");
    s.folder.write("old.png", "old");
    handlePlotCommand(*s.p);
    EXPECT_EQ(s.folder.read("old.png"), "old");
  }
  {
    SharingScreen s(12, "\"X\" \"old\" Enter \"y\" Enter Enter");
    s.folder.write("old.png", "old");
    handlePlotCommand(*s.p);
    EXPECT_EQ(s.folder.read("old.png").substr(0, 4), "\x89PNG");
  }
}

TEST(ExportView, TheColourBarAndAHiddenBarStayAsTheyWere) {
  SharingScreen s(12, "\"G\" \"X\" \"c.png\" Enter Enter Enter Space \"X\" \"d.png\" Enter Enter Enter");
  handlePlotCommand(*s.p);   // G: the colour bar
  handlePlotCommand(*s.p);
  EXPECT_TRUE(s.folder.exists("c.png"));
  EXPECT_EQ(s.st().barMode, 2);
  EXPECT_EQ(s.row(1).substr(0, 8), "< Menu >");
  handlePlotCommand(*s.p);   // Space hides the bar, then X
  EXPECT_TRUE(s.folder.exists("d.png"));
  EXPECT_EQ(s.p->tk.textOverlay, 0);
  EXPECT_EQ(s.st().barMode, 2);
}

// --- SVG --------------------------------------------------------------------------------------

std::string svgOf(SharingScreen& s) {
  prepareViewForPicture(*s.p);
  return svgOfView(*s.p);
}

std::string hex(std::uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb));
  return text;
}

TEST(ExportSvg, EveryVisiblePointIsACircleWhereTheScreenDrawsIt) {
  SharingScreen s(12);
  // Two points far out of the plot area, right of it and below it.
  PlotPoint right = s.st().points.at(9), below = s.st().points.at(8);
  right.x = 2000;
  below.z = -3000;
  s.st().points.set(9, right);
  s.st().points.set(8, below);
  const Projection proj = makeProjection(s.st().view);
  const auto palette = device::shownPalette(s.screen());
  const gyro_test::XmlDocument doc = gyro_test::parseXml(svgOf(s));
  ASSERT_TRUE(doc.wellFormed) << doc.error;

  std::vector<gyro_test::XmlElement> circles = doc.all("circle", "points");
  std::size_t expected = 0;
  for (std::int32_t i = 1; i <= s.st().pointCount; ++i) {
    const PlotPoint pt = s.st().points.at(static_cast<std::size_t>(i));
    const ScreenPoint at = toScreen(proj, pt.x, pt.y, static_cast<float>(pt.z));
    const bool inside = at.x + 5 >= 0 && at.x - 5 <= 500 && at.y + 20 + 5 >= 20 && at.y + 20 - 5 <= 469;
    if (!inside) continue;
    ASSERT_LT(expected, circles.size());
    const gyro_test::XmlElement& c = circles[expected++];
    SCOPED_TRACE("point " + std::to_string(i));
    EXPECT_EQ(c.number("cx"), at.x + 0.5);
    EXPECT_EQ(c.number("cy"), at.y + 20 + 0.5);
    EXPECT_EQ(c.number("r"), kCircleRadius);
  }
  EXPECT_EQ(circles.size(), expected);
  EXPECT_EQ(expected, 7u);

  // Each run of one colour is a group element with the group's colour, in drawing order.
  std::vector<std::string> strokes;
  for (const gyro_test::XmlElement& g : doc.all("g", "points"))
    if (g.attributes.count("stroke")) strokes.push_back(g.attributes.at("stroke"));
  ASSERT_FALSE(strokes.empty());
  EXPECT_EQ(strokes.front(), hex(palette[static_cast<std::size_t>(groupColour(s.st(), 1))]));

  // The legend's markers, the axes and their letters, the title and the field names.
  EXPECT_EQ(doc.all("circle", "legend").size(), 3u);
  EXPECT_EQ(doc.all("line", "axes").size(), 3u);
  EXPECT_EQ(doc.all("path", "axes").size(), 3u);
  EXPECT_EQ(doc.all("title").at(0).text, "LENGTH by WIDTH by HEIGHT");
  std::string texts;
  for (const gyro_test::XmlElement& t : doc.all("text", "text")) texts += t.text + "|";
  EXPECT_NE(texts.find("LENGTH by WIDTH by HEIGHT|"), std::string::npos) << texts;
  EXPECT_NE(texts.find("X=LENGTH|"), std::string::npos) << texts;
  EXPECT_NE(texts.find("ASH|"), std::string::npos) << texts;
  EXPECT_EQ(texts.find("Pitch"), std::string::npos) << "the key legend is blanked, as on the title line";
}

// The marks of the points in document order, each with its group element's colour, and the
// rays that follow each one.
struct SvgMark {
  double x = 0, y = 0;
  std::string colour;
  std::vector<std::pair<double, double>> rayStarts;
};
std::vector<SvgMark> svgMarks(const gyro_test::XmlDocument& doc) {
  std::vector<SvgMark> marks;
  std::string colour;
  for (const gyro_test::XmlElement& e : doc.elements) {
    if (!e.within("points")) continue;
    if (e.name == "g" && e.attributes.count("stroke")) colour = e.attributes.at("stroke");
    if (e.name == "circle") marks.push_back({e.number("cx"), e.number("cy"), colour, {}});
    if (e.name == "line" && !marks.empty()) marks.back().rayStarts.emplace_back(e.number("x1"), e.number("y1"));
  }
  return marks;
}

// Two circles of one colour overlapping, the nearer first by number (at the home view y runs
// away from the viewer, and both lie near the plot's centre): the document draws them as the
// screen does, by number, or with depth cueing the farther first in the dim colour and the
// nearer over it in the bright one; each with its ray to the floor of the box after it.
TEST(ExportSvg, ThePointsAreTheScreensInItsOrderAndColours) {
  SharingScreen s(12);
  PlotState& st = s.st();
  st.showAxes = 0;
  st.showRaysWithinBox = 1;
  const auto palette = device::shownPalette(s.screen());
  float group = 0;
  CueColours shades;
  for (float g = 1; g <= 3 && group == 0; ++g) {
    shades = cueColours(groupColour(st, g), s.screen().palette(), cueColoured(*s.p));
    if (shades.nearColour != shades.farColour) group = g;
  }
  ASSERT_NE(group, 0) << "a group whose colour has a dim and a bright shade";
  PlotPoint nearer = st.points.at(1), farther = st.points.at(2);
  nearer.x = 2, nearer.y = -50, nearer.z = 0, nearer.group = group;
  farther.x = 0, farther.y = 50, farther.z = 0, farther.group = group;
  st.points.set(1, nearer);
  st.points.set(2, farther);
  st.pointCount = 2;
  const ScreenPoint nearAt = toScreen(makeProjection(st.view), 2, -50, 0);
  const ScreenPoint farAt = toScreen(makeProjection(st.view), 0, 50, 0);
  ASSERT_LT(std::abs(nearAt.x - farAt.x), 2 * kCircleRadius) << "the circles overlap";
  const std::string plain = hex(palette[static_cast<std::size_t>(groupColour(st, group))]);
  const std::string dim = hex(palette[static_cast<std::size_t>(shades.farColour)]);
  const std::string bright = hex(palette[static_cast<std::size_t>(shades.nearColour)]);

  struct Case {
    bool cue;
    ScreenPoint first, second;
    std::string firstColour, secondColour;
  };
  const Case cases[] = {{false, nearAt, farAt, plain, plain}, {true, farAt, nearAt, dim, bright}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cue ? "depth cueing" : "no depth cueing");
    st.explore.depthCue = c.cue;
    const gyro_test::XmlDocument doc = gyro_test::parseXml(svgOf(s));
    ASSERT_TRUE(doc.wellFormed) << doc.error;
    const std::vector<SvgMark> marks = svgMarks(doc);
    ASSERT_EQ(marks.size(), 2u);
    const ScreenPoint at[] = {c.first, c.second};
    const std::string colours[] = {c.firstColour, c.secondColour};
    for (std::size_t k = 0; k < 2; ++k) {
      SCOPED_TRACE("mark " + std::to_string(k + 1));
      EXPECT_EQ(marks[k].x, at[k].x + 0.5);
      EXPECT_EQ(marks[k].y, at[k].y + 20 + 0.5);
      EXPECT_EQ(marks[k].colour, colours[k]);
      ASSERT_EQ(marks[k].rayStarts.size(), 1u);
      EXPECT_EQ(marks[k].rayStarts[0], std::make_pair(marks[k].x, marks[k].y));
    }
    // The screen agrees: the outer pixels of the farther circle (left) and the nearer (right).
    const int shownColour[] = {c.cue ? shades.farColour : groupColour(st, group),
                               c.cue ? shades.nearColour : groupColour(st, group)};
    EXPECT_EQ(s.screen().pixel(farAt.x - kCircleRadius, farAt.y + 20), shownColour[0]);
    EXPECT_EQ(s.screen().pixel(nearAt.x + kCircleRadius, nearAt.y + 20), shownColour[1]);
  }
}

TEST(ExportSvg, DotsPatternsRaysAndBoxFollowTheOptions) {
  SharingScreen s(9);
  s.st().pointsAsCircles = 0;
  s.st().pointsAsPatterns = 1;
  s.st().showBox = 1;
  s.st().showRaysFromOrigin = 1;
  gyro_test::XmlDocument doc = gyro_test::parseXml(svgOf(s));
  ASSERT_TRUE(doc.wellFormed) << doc.error;
  const std::vector<gyro_test::XmlElement> marks = doc.all("use", "points");
  ASSERT_EQ(marks.size(), 9u);
  EXPECT_EQ(marks[0].attributes.at("xlink:href"), "#m1");
  EXPECT_EQ(marks[8].attributes.at("xlink:href"), "#m3");
  EXPECT_EQ(doc.all("line", "points").size(), 9u) << "one ray a point";
  const std::vector<gyro_test::XmlElement> box = doc.all("path");
  const auto boxPath = std::find_if(box.begin(), box.end(), [](const auto& e) {
    return e.attributes.count("id") && e.attributes.at("id") == "box";
  });
  ASSERT_NE(boxPath, box.end());
  EXPECT_EQ(std::count(boxPath->attributes.at("d").begin(), boxPath->attributes.at("d").end(), 'L'), 15);
  // The 640 x 350 screen is stretched to 640 x 480, so legend circles are ellipses.
  const gyro_test::XmlElement& svg = doc.elements.front();
  EXPECT_EQ(svg.attributes.at("viewBox"), "0 0 640 350");
  EXPECT_EQ(svg.attributes.at("height"), "480");

  s.st().pointsAsPatterns = 0;
  s.st().pointsAsDots = 1;
  s.st().pointsAsCircles = 1;   // circles first; the legend shows both
  doc = gyro_test::parseXml(svgOf(s));
  ASSERT_TRUE(doc.wellFormed) << doc.error;
  EXPECT_EQ(doc.all("ellipse", "points").size(), 9u);
  EXPECT_EQ(doc.all("ellipse", "points").at(0).number("ry"), 2.1875);
  EXPECT_EQ(doc.all("rect", "points").size(), 0u);
  EXPECT_EQ(doc.all("rect", "legend").size(), 3u);
  EXPECT_EQ(doc.all("ellipse", "legend").size(), 3u);

  s.st().pointsAsCircles = 0;
  doc = gyro_test::parseXml(svgOf(s));
  const std::vector<gyro_test::XmlElement> dots = doc.all("rect", "points");
  ASSERT_EQ(dots.size(), 9u);
  EXPECT_EQ(dots[0].attributes.at("width"), "1");
}

TEST(ExportSvg, TheXCommandWritesItAndSaysHowMuch) {
  SharingScreen s(12, "\"X\" \"cloud.svg\" Enter text box.txt Enter");
  handlePlotCommand(*s.p);
  const std::string box = s.folder.read("box.txt");
  EXPECT_NE(box.find("SVG file named cloud.svg saved."), std::string::npos) << box;
  EXPECT_NE(box.find("9 points as vectors"), std::string::npos) << box;
  const gyro_test::XmlDocument doc = gyro_test::parseXml(s.folder.read("cloud.svg"));
  ASSERT_TRUE(doc.wellFormed) << doc.error;
  EXPECT_EQ(doc.all("circle", "points").size(), 9u);
}

}  // namespace
}  // namespace plot
