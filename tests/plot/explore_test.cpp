// Exploring the plot with the mouse and the find key: the drag's angles (read back from a
// known point's place on the screen), drags that start on the bar or the legend, the wheel as
// "+" and "-", clicks on and beside a point and the record box they open, the find key on
// plotted and left-out records, and the whole program from the swap file to the box.
#include "plot/explore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "device/program_exit.h"
#include "device/screen.h"
#include "device/thread_pool.h"
#include "plot/button_bars.h"
#include "plot/record_box.h"
#include "plot/startup.h"
#include "tests/plot/plot_fixture.h"
#include "tests/support/family_table.h"
#include "tests/support/screen_reader.h"
#include "tests/support/temp_folder.h"
#include "toolkit/dbf_header.h"
#include "toolkit/dbf_writer.h"

namespace plot {
namespace {

using plot_test::PlotScreen;

constexpr double kDegree = 3.14159265358979 / 180;

// The table every case reads: the plotted fields are PETAL, SEPAL and WIDTH (not in the
// table's order), then two more. Record 3 carries SEPAL's missing-value code, record 4 is
// deleted, record 5 is a plain record the swap file left out.
toolkit::DbfWriter exploreTable() {
  toolkit::DbfWriter table({{"SEPAL", 'N', 5, 1}, {"WIDTH", 'N', 5, 1}, {"PETAL", 'N', 5, 1},
                            {"SPECIES", 'C', 10, 0}, {"NOTE", 'C', 12, 0}});
  table.addRecord({"1.0", "2.0", "3.0", "SETOSA", "first"});
  table.addRecord({"4.5", "5.5", "6.5", "VIRGINICA", "second"});
  table.addRecord({"-99", "1.0", "1.0", "SETOSA", "coded"});
  table.addRecord({"1.0", "1.0", "1.0", "SETOSA", "gone"}, '*');
  table.addRecord({"2.0", "2.0", "2.0", "SETOSA", "left out"});
  return table;
}

// A VGA (or other) plot screen at the home view over the table above, in a folder of its own.
// Point 1 is record 2 at model (90, 0, 0), drawn at viewport (339, 221); point 2 is record 1
// at (0, 0, 90), drawn at (249, 133).
struct ExploreScreen {
  explicit ExploreScreen(std::string_view script, int mode = 12,
                         const std::string& tableBytes = exploreTable().bytes())
      : s(mode, script) {
    folder.write("T.DBF", tableBytes);
    folder.write("T.mv", "SEPAL: -99\r\n");
    PlotState& st = s.st();
    st.xName = "PETAL";
    st.yName = "SEPAL";
    st.zName = "WIDTH";
    st.groupName = "SPECIES";
    st.databaseName = "T.DBF";
    st.recordCount = 5;
    s.setGroups(2);
    st.groupLabels = {"", "SETOSA", "VIRGINICA"};
    s.addPoint(90, 0, 0, 2);
    s.addPoint(0, 0, 90, 1);
    for (const auto& [point, record] : {std::pair<std::size_t, std::int32_t>{1, 2}, {2, 1}}) {
      PlotPoint pt = st.points.at(point);
      pt.recordNumber = record;
      st.points.set(point, pt);
    }
    // The swap file start-up read these points from: the record box reads a point's values
    // again from it when the table cannot be read.
    folder.write("QVSWAP.ACE", swapFileText());
    PlotState read;
    device::ThreadPool pool(1);
    EXPECT_TRUE(loadSwapFile(read, "QVSWAP.ACE", pool));
    st.swapPlaces = read.swapPlaces;
    // The header as start-up reads it (on the text screen), then the plot screen.
    s.p->tk.databasePath = "T.DBF";
    toolkit::openDatabase(s.p->tk);
    toolkit::closeDatabase(s.p->tk);
    buildMainBar(*s.p);
    drawBarAndReadouts(*s.p);
    drawPlot(*s.p);
  }

  // Points 1 and 2 as the swap file gives them, before the scaling.
  static std::string swapFileText() {
    return plot_test::crlf({"PETAL", "SEPAL", "WIDTH", "SPECIES", " 2 ", "SETOSA", "VIRGINICA", "T.DBF", " 5 ",
                            " 6.5 , 4.5 , 5.5 , 2 , 2 ", " 3 , 1 , 2 , 1 , 1 "});
  }

  // Command steps until the script runs out (or `steps` are done).
  void run(int steps = 50) {
    testing::internal::CaptureStderr();   // "key script ended"
    try {
      for (int k = 0; k < steps; ++k) handlePlotCommand(*s.p);
    } catch (const device::ProgramExit&) {
    }
    testing::internal::GetCapturedStderr();
  }

  // The screen's text rows in code page 437, one line each.
  std::string text() const {
    std::string all;
    for (int row = 1; row <= s.dev->screen().textRows(); ++row) all += testsupport::rowText(s.dev->screen(), row) + "\n";
    return all;
  }
  PlotState& st() { return s.st(); }

  gyro_test::TempFolder folder;
  PlotScreen s;
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The row (from 1) of the screen text holding `part`, 0 when none does.
int rowOf(const device::Screen& screen, const std::string& part) {
  for (int row = 1; row <= screen.textRows(); ++row) {
    if (contains(testsupport::rowText(screen, row), part)) return row;
  }
  return 0;
}

// A circle of radius 3 around viewport point `at` in `colour`: its leftmost and rightmost
// pixels.
bool circleAt(PlotScreen& s, ScreenPoint at, int colour) {
  return s.pixel(at, 3) == colour && s.pixel(at, -3) == colour;
}

// --- drag -------------------------------------------------------------------------------

TEST(ExploreDrag, AcrossTurnsAsTheArrowKeysAtHalfADegreeAPixel) {
  // Ten columns right (80 driver units, 80 pixels in VGA) from the point at (339, 221).
  ExploreScreen e("drag 31 43 31 53 5");
  const PlotView home = e.st().view;
  e.run(1);
  const PlotView& v = e.st().view;
  EXPECT_NEAR(v.roll - home.roll, 80 * 0.5 * kDegree, 1e-5) << "right turns as Left does";
  EXPECT_EQ(v.pitch, home.pitch);
  EXPECT_EQ(v.yaw, home.yaw);
  EXPECT_EQ(e.st().redrawNeeded, 1);
  // The picture after the drag shows the point where eight presses of Left (40 degrees at
  // the step of 5) put it.
  PlotView keys = home;
  for (int k = 0; k < 8; ++k) keys.roll += keys.angleStep;
  const ScreenPoint expected = toScreen(makeProjection(keys), 90, 0, 0);
  EXPECT_NE(expected, (ScreenPoint{339, 221}));
  EXPECT_TRUE(circleAt(e.s, expected, groupColour(e.st(), 2))) << expected;
  EXPECT_FALSE(circleAt(e.s, {339, 221}, groupColour(e.st(), 2)));
}

// The cloud is taken by its near side: the point nearest the viewer goes the pointer's way
// across, the farthest the other way. At the home view both lie on the line of sight, drawn
// at the plot's centre (249, 221) under each other: y runs away from the viewer.
TEST(ExploreDrag, TheNearSideFollowsThePointerAcross) {
  struct Case {
    const char* script;
    int way;   // +1 right, -1 left
  };
  const Case cases[] = {{"drag 31 25 31 35 5", +1}, {"drag 31 35 31 25 5", -1}, {"drag 31 25 29 35 5", +1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ExploreScreen e(c.script);
    e.s.addPoint(0, -90, 0, 1);   // point 3, near
    e.s.addPoint(0, 90, 0, 2);    // point 4, far
    const Matrix home = rotationMatrix(e.st().view);
    ASSERT_GT(transformPoint(home, 0, -90, 0).w, transformPoint(home, 0, 90, 0).w) << "larger w is nearer";
    const ScreenPoint centre = e.s.at(0, -90, 0);
    ASSERT_EQ(centre, e.s.at(0, 90, 0));
    e.run(1);
    const ScreenPoint nearPoint = e.s.at(0, -90, 0), farPoint = e.s.at(0, 90, 0);
    EXPECT_GT((nearPoint.x - centre.x) * c.way, 30) << nearPoint;
    EXPECT_LT((farPoint.x - centre.x) * c.way, -30) << farPoint;
    EXPECT_TRUE(circleAt(e.s, nearPoint, groupColour(e.st(), 1))) << nearPoint;
    EXPECT_TRUE(circleAt(e.s, farPoint, groupColour(e.st(), 2))) << farPoint;
  }
}

TEST(ExploreDrag, UpTurnsAsUpDoesAsFarForTheSameDistanceOnTheMonitor) {
  struct Case {
    int mode;
    const char* script;   // ten text rows up, in driver units of the mode
    double unitsHigh;
  };
  const Case cases[] = {{12, "drag 40 30 30 30", 480}, {9, "drag 40 30 30 30", 350},
                        {2, "drag 22 30 12 30", 200}, {3, "drag 40 30 30 30", 348}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    ExploreScreen e(c.script, c.mode);
    const PlotView home = e.st().view;
    e.run(1);
    EXPECT_NEAR(e.st().view.pitch - home.pitch, 80 * 0.5 * kDegree * 480 / c.unitsHigh, 1e-5);
    EXPECT_EQ(e.st().view.roll, home.roll);
  }
}

TEST(ExploreDrag, StartingOnTheBarOrTheLegendTurnsNothing) {
  const char* scripts[] = {
      "drag 2 30 50 30",    // from the bar row down into the plot area
      "drag 40 70 40 20",   // from the key legend to the left
      "drag 40 64 45 40",   // from right of the viewport (x 504)
  };
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    ExploreScreen e(script);
    const PlotView home = e.st().view;
    e.run();
    EXPECT_EQ(e.st().view.roll, home.roll);
    EXPECT_EQ(e.st().view.pitch, home.pitch);
    EXPECT_EQ(e.st().exitRequested, 0);
  }
}

TEST(ExploreDrag, NeverChoosesAButtonNorStartsATurn) {
  // From the plot area onto "< get colors >" on the bar, then onto the legend's "[Home]".
  ExploreScreen e("drag 40 30 2 32 drag 40 30 48 68");
  const PlotView home = e.st().view;
  e.run();
  EXPECT_NE(e.st().view.roll, home.roll);
  EXPECT_EQ(e.st().barMode, 1);
  EXPECT_EQ(e.st().exitRequested, 0);
  EXPECT_FALSE(e.st().autoRotation.any());

  // A running auto-rotation stops when the cloud is taken hold of.
  ExploreScreen spinning("drag 40 30 40 40");
  spinning.st().autoRotation.yawUp = 1;
  const float yaw = spinning.st().view.yaw;
  spinning.run(1);
  EXPECT_FALSE(spinning.st().autoRotation.any());
  EXPECT_EQ(spinning.st().view.yaw, yaw);
}

// --- wheel ------------------------------------------------------------------------------

TEST(ExploreWheel, EachNotchIsPlusOrMinus) {
  struct Case {
    const char* script;
    float plotSize;
  };
  const Case cases[] = {{"wheel 2", 200}, {"wheel -3", 150}, {"wheel 1 wheel -1", 180},
                        {"wheel -20", 10}, {"wheel 30", 400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ExploreScreen e(c.script);
    e.run();
    EXPECT_EQ(e.st().view.plotSize, c.plotSize);
    EXPECT_EQ(e.st().explore.wheelNotches, 0);
  }
}

// --- clicks and the record box ----------------------------------------------------------

TEST(ExplorePick, TheLastPointDrawnWithinSixPixels) {
  ExploreScreen e("");
  EXPECT_EQ(pickPoint(*e.s.p, 339, 221), 1);
  EXPECT_EQ(pickPoint(*e.s.p, 345, 221), 1) << "six pixels away";
  EXPECT_EQ(pickPoint(*e.s.p, 344, 225), 0) << "a little more than six";
  EXPECT_EQ(pickPoint(*e.s.p, 249, 133), 2);
  EXPECT_EQ(pickPoint(*e.s.p, 300, 180), 0);
  e.s.addPoint(90, 0, 2);   // drawn after point 1, four pixels above it
  EXPECT_EQ(pickPoint(*e.s.p, 339, 219), 1) << "a point not yet drawn is not seen";
  drawPlot(*e.s.p);
  EXPECT_EQ(pickPoint(*e.s.p, 339, 219), 3);
}

TEST(ExploreBox, AClickOnAPointShowsItsRecordFromTheTable) {
  ExploreScreen e("click 31 43");   // viewport (336, 220): point 1, record 2
  e.run();
  const device::Screen& screen = e.s.dev->screen();
  const std::string text = e.text();
  EXPECT_TRUE(contains(text, "\xDA\xC4 T.DBF \xC4")) << testsupport::screenDump(screen);
  const int record = rowOf(screen, "Record 2");
  ASSERT_GT(record, 0) << testsupport::screenDump(screen);
  // The axes' fields first, in the order X, Y, Z, then the table's others.
  const char* lines[] = {"Group 2: VIRGINICA", "PETAL    6.5", "SEPAL    4.5", "WIDTH    5.5",
                         "SPECIES  VIRGINICA", "NOTE     second"};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(rowOf(screen, lines[k]), record + 1 + k) << lines[k];
  EXPECT_TRUE(contains(text, "Esc: close"));
  // The box stands on the plot area's left half, away from the point, and a ring marks it.
  EXPECT_LT(testsupport::rowText(screen, record).find("Record 2"), 10u);
  const int ring = ringColour(*e.s.p);
  EXPECT_EQ(e.s.pixel(339 + 7, 221), ring);
  EXPECT_EQ(e.s.pixel(339 - 7, 221), ring);
  EXPECT_NE(ring, 0);
  EXPECT_NE(ring, groupColour(e.st(), 1));
  EXPECT_NE(ring, groupColour(e.st(), 2));
}

TEST(ExploreBox, AClickBesideAPointDoesNothing) {
  ExploreScreen e("click 31 45");   // viewport (352, 220): 13 pixels right of point 1
  const std::vector<std::uint8_t> before(e.s.dev->screen().pixels(),
                                         e.s.dev->screen().pixels() + 640 * 480);
  e.run();
  EXPECT_FALSE(contains(e.text(), "Record")) << e.text();
  EXPECT_EQ(std::vector<std::uint8_t>(e.s.dev->screen().pixels(), e.s.dev->screen().pixels() + 640 * 480), before);
  EXPECT_EQ(e.st().view.roll, kHomeRoll);
}

TEST(ExploreBox, EscOrAClickClosesItAndThePictureIsAsBefore) {
  for (const char* script : {"click 20 32 Esc", "click 20 32 click 5 5", "click 20 32 rclick 40 40"}) {
    SCOPED_TRACE(script);
    ExploreScreen e(script);
    const device::Screen before = e.s.dev->screen();
    e.run(1);
    const device::Screen& after = e.s.dev->screen();
    EXPECT_TRUE(std::equal(before.pixels(), before.pixels() + 640 * 480, after.pixels()));
    EXPECT_EQ(device::screenText(after), device::screenText(before));
    EXPECT_GT(after.generation, before.generation);
    EXPECT_EQ(e.st().redrawNeeded, 1);
  }
}

TEST(ExploreBox, ALongRecordScrolls) {
  std::vector<toolkit::DbfField> fields;
  std::vector<std::string> values;
  for (int k = 1; k <= 30; ++k) {
    fields.push_back({"F" + std::to_string(k), 'N', 4, 0});
    values.push_back(std::to_string(100 + k));
  }
  toolkit::DbfWriter table(fields);
  table.addRecord(values);
  table.addRecord(values);
  // Record, group and 30 fields: the VGA box shows 25 of the 32 lines.
  ExploreScreen top2("click 31 43", 12, table.bytes());
  top2.run();
  EXPECT_TRUE(contains(top2.text(), "F1   101"));
  EXPECT_FALSE(contains(top2.text(), "F30  130"));
  EXPECT_TRUE(contains(top2.text(), "\x18\x19: scroll"));
  ExploreScreen end("click 31 43 End", 12, table.bytes());
  end.run();
  EXPECT_FALSE(contains(end.text(), "F1   101")) << end.text();
  EXPECT_TRUE(contains(end.text(), "F30  130")) << end.text();
  ExploreScreen wheel("click 31 43 wheel -3", 12, table.bytes());
  wheel.run();
  EXPECT_FALSE(contains(wheel.text(), "Record 2"));
  EXPECT_TRUE(contains(wheel.text(), "F2   102")) << wheel.text();
}

TEST(ExploreBox, WithoutItsTableTheBoxShowsThePlottedValues) {
  ExploreScreen e("click 31 43");
  std::filesystem::remove(e.folder.path() / "T.DBF");
  e.run();
  const std::string text = e.text();
  EXPECT_TRUE(contains(text, "Record 2")) << text;
  EXPECT_TRUE(contains(text, "Group 2: VIRGINICA"));
  EXPECT_TRUE(contains(text, "PETAL  6.5"));
  EXPECT_TRUE(contains(text, "SEPAL  4.5"));
  EXPECT_TRUE(contains(text, "WIDTH  5.5"));
  EXPECT_TRUE(contains(text, "(the values plotted: the table cannot be read)"));
  EXPECT_FALSE(contains(text, "NOTE"));
}

// Without its table, and with the swap file gone or written anew since start-up read it, the
// box says that the values cannot be shown, and shows no value.
TEST(ExploreBox, WithoutItsTableOrTheSwapFileTheBoxShowsNoValue) {
  struct Case {
    const char* what;
    void (*change)(const gyro_test::TempFolder&);
    const char* says;
  };
  const Case cases[] = {
      {"gone", [](const gyro_test::TempFolder& f) { std::filesystem::remove(f.path() / "QVSWAP.ACE"); },
       "(the values cannot be shown: the swap file is gone)"},
      {"written anew with other values",
       [](const gyro_test::TempFolder& f) {
         std::string text = ExploreScreen::swapFileText();
         text.replace(text.find(" 6.5 "), 5, " 7.5 ");
         std::filesystem::remove(f.path() / "QVSWAP.ACE");
         f.write("qvswap.ace", text);
       },
       "(the values cannot be shown: the swap file has changed)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExploreScreen e("click 31 43");
    std::filesystem::remove(e.folder.path() / "T.DBF");
    c.change(e.folder);
    e.run();
    const std::string text = e.text();
    EXPECT_TRUE(contains(text, "Record 2")) << text;
    EXPECT_TRUE(contains(text, "Group 2: VIRGINICA"));
    EXPECT_TRUE(contains(text, c.says)) << text;
    EXPECT_FALSE(contains(text, "6.5")) << text;
    EXPECT_FALSE(contains(text, "7.5")) << text;
    EXPECT_FALSE(contains(text, "the table cannot be read")) << text;
  }
}

// The same records in a Visual FoxPro table in code page 1252: binary numbers show as their
// digits, text in code page 437, a null as ".NULL.", and a null leaves its record out.
TEST(ExploreBox, AVisualFoxProTableShowsItsValuesAsTheyRead) {
  using gyro_test::null;
  using gyro_test::stored;
  using gyro_test::text;
  gyro_test::FamilyTable table(0x30,
                               {{"SEPAL", 'B', 8, 0, true}, {"WIDTH", 'I', 4}, {"PETAL", 'Y', 8, 4},
                                {"SPECIES", 'C', 10}, {"NOTE", 'C', 12, 0, true}},
                               0x57);
  table.addRecord({stored(gyro_test::foxDouble(1)), stored(gyro_test::foxInteger(2)),
                   stored(gyro_test::foxCurrency(30000)), text("SETOSA"), null()});
  table.addRecord({stored(gyro_test::foxDouble(4.5)), stored(gyro_test::foxInteger(5)),
                   stored(gyro_test::foxCurrency(65000)), text("Caf\xE9"), text("second")});
  table.addRecord({null(), stored(gyro_test::foxInteger(1)), stored(gyro_test::foxCurrency(10000)), text("SETOSA"),
                   text("nulled")});
  ExploreScreen box("click 31 43", 12, table.bytes());
  box.run();
  const device::Screen& screen = box.s.dev->screen();
  const int record = rowOf(screen, "Record 2");
  ASSERT_GT(record, 0) << testsupport::screenDump(screen);
  const char* lines[] = {"PETAL    6.5000", "SEPAL    4.5", "WIDTH    5", "SPECIES  Caf\x82", "NOTE     second"};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(rowOf(screen, lines[k]), record + 2 + k) << lines[k];

  ExploreScreen first("F \"1\" Enter", 12, table.bytes());
  first.run();
  EXPECT_TRUE(contains(first.text(), "NOTE     .NULL.")) << first.text();
  ExploreScreen third("F \"3\" Enter", 12, table.bytes());
  third.run();
  EXPECT_TRUE(contains(third.text(), "Record 3 is not plotted: SEPAL is missing")) << third.text();
}

// --- the find key -----------------------------------------------------------------------

TEST(ExploreFind, ARecordByItsNumberOrWhyItIsNotPlotted) {
  struct Case {
    const char* typed;
    const char* shown;
  };
  const Case cases[] = {
      {"1", "Group 1: SETOSA"},
      {"2", "NOTE     second"},
      {"3", "Record 3 is not plotted: SEPAL is missing"},
      {"4", "Record 4 is not plotted: it is deleted"},
      {"5", "Record 5 is not plotted"},
      {"6", "Record 6 is not in T.DBF"},
      {"0", "Record 0 is not in T.DBF"},
      {"x1", "\"x1\" is not a record number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ExploreScreen e("F \"" + std::string(c.typed) + "\" Enter");
    e.run();
    EXPECT_TRUE(contains(e.text(), c.shown)) << testsupport::screenDump(e.s.dev->screen());
  }
  // A found record's point is ringed on the plot screen.
  ExploreScreen found("f \"1\" Enter");
  found.run();
  EXPECT_EQ(found.s.dev->screen().mode(), 12);
  EXPECT_EQ(found.s.pixel(249, 133 + 7), ringColour(*found.s.p));
}

TEST(ExploreFind, InTheColourBarTheBarStays) {
  ExploreScreen e("G F \"2\" Enter Esc F Esc");
  e.run();
  EXPECT_EQ(e.st().barMode, 2);
  EXPECT_EQ(testsupport::rowText(e.s.dev->screen(), 1).substr(0, 8), "< Menu >");
}

// --- the whole program ------------------------------------------------------------------

// "QV3.ini" and the swap file of the program's runs: records 1, 2 and 5 plotted, record 5's
// line as given (the largest values: at the home view it is drawn at (339, 133)).
void writeProgramFiles(const gyro_test::TempFolder& folder, const char* record5) {
  folder.write("QV3.ini", plot_test::crlf({"", "12", "15", "1", "0", "7", "14", "1", "15", "4", "0", "0",
                                           "LPT1:", "PRINTER:1,1"}));
  folder.write("QVSWAP.ACE", plot_test::crlf({"SEPAL", "WIDTH", "PETAL", "SPECIES", " 2 ", "SETOSA", "VIRGINICA",
                                              "T.DBF", " 5 ", " 1 , 2 , 3 , 1 , 1 ", " 4.5 , 5.5 , 6.5 , 2 , 2 ",
                                              record5}));
}

TEST(ExploreProgram, FromTheSwapFileToTheRecordBox) {
  gyro_test::TempFolder folder;
  writeProgramFiles(folder, " 7 , 8 , 9 , 1 , 5 ");
  toolkit::DbfWriter table = exploreTable();
  folder.write("T.DBF", table.bytes());
  folder.write("T.mv", "SEPAL: -99\r\n");
  auto dev = device::Device::headless("click 20 43 text box.txt Esc F \"3\" Enter text find.txt Enter Esc");
  PlotContext p(*dev);
  EXPECT_EQ(runPlotProgramTrapped(p, ""), 0);
  const std::string box = folder.read("box.txt");
  EXPECT_TRUE(contains(box, "Record 5")) << box;
  EXPECT_TRUE(contains(box, "NOTE     left out")) << box;
  EXPECT_TRUE(contains(folder.read("find.txt"), "Record 3 is not plotted: SEPAL is missing"));
}

// Started without its table, the program shows a clicked point's values as the swap file
// gave them, not as they are drawn (scaled into the cube).
TEST(ExploreProgram, WithoutTheTableTheBoxReadsTheSwapFile) {
  gyro_test::TempFolder folder;
  writeProgramFiles(folder, " 7 , 8 , 9.25 , 1 , 5 ");
  // Enter for the message that the table does not open; then the click on record 5.
  auto dev = device::Device::headless("Enter click 20 43 text box.txt Esc Esc");
  PlotContext p(*dev);
  EXPECT_EQ(runPlotProgramTrapped(p, ""), 0);
  const std::string box = folder.read("box.txt");
  EXPECT_TRUE(contains(box, "Record 5")) << box;
  EXPECT_TRUE(contains(box, "Group 1: SETOSA")) << box;
  EXPECT_TRUE(contains(box, "SEPAL  7 ")) << box;
  EXPECT_TRUE(contains(box, "WIDTH  8 ")) << box;
  EXPECT_TRUE(contains(box, "PETAL  9.25")) << box;
  EXPECT_TRUE(contains(box, "(the values plotted: the table cannot be read)")) << box;
}

}  // namespace
}  // namespace plot
