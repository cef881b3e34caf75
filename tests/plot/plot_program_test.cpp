// The plot program from start to end, in a folder holding "QV3.ini", the swap file and the
// table: the first picture, keys, the saved plot with "/P", and each bad input's path (silent
// end, "PLOT PROGRAM CALLED INCORRECTLY ", the error report, the database message box), none
// of which changes a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "device/device.h"
#include "device/program_exit.h"
#include "device/screen.h"
#include "plot/plot_state.h"
#include "plot/saved_plot.h"
#include "plot/startup.h"
#include "plot/view_transform.h"
#include "tests/plot/plot_fixture.h"
#include "tests/support/dbf_fixture.h"
#include "tests/support/run_program.h"
#include "tests/support/screen_reader.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"
#include "toolkit/error_report.h"

namespace plot {
namespace {

using plot_test::crlf;

std::string configuration(const std::string& dataFolder = "", int mode = 12) {
  return crlf({dataFolder, std::to_string(mode), "15", "1", "0", "7", "14", "1", "15", "4", "0", "0", "LPT1:",
               "PRINTER:1,1"});
}

// Three points: the middle one scales to the origin, the last to (90, 90, 90).
std::string swapFile() {
  return crlf({"SEPAL", "WIDTH", "PETAL", "SPECIES", " 2 ", "SETOSA", "VIRGINICA", "IRIS.DBF", " 3 ",
               " 0 , 0 , 0 , 1 , 1 ", " 5 , 5 , 5 , 2 , 2 ", " 10 , 10 , 10 , 1 , 3 "});
}

// A folder with everything the plot program reads; `files` replaces or removes (empty text)
// what the test wants otherwise.
using Files = std::map<std::string, std::string>;

struct PlotFolder {
  explicit PlotFolder(const Files& files = {}) {
    std::map<std::string, std::string> all = {{"QV3.ini", configuration()}, {"QVSWAP.ACE", swapFile()}};
    toolkit::DbfWriter table({{"SEPAL", 'N', 5, 1}, {"WIDTH", 'N', 5, 1}, {"PETAL", 'N', 5, 1}, {"SPECIES", 'C', 10, 0}});
    table.addRecord({"0", "0", "0", "SETOSA"});
    all["IRIS.DBF"] = table.bytes();
    for (const auto& [name, text] : files) all[name] = text;
    for (const auto& [name, text] : all) {
      if (text.empty()) continue;
      std::filesystem::create_directories((folder.path() / name).parent_path());
      folder.write(name, text);
    }
    before = contents();
  }

  // Every file in the folder but the screen dumps a script asked for.
  std::map<std::string, std::string> contents() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
      if (!entry.is_regular_file()) continue;
      const std::string name = std::filesystem::relative(entry.path(), folder.path()).string();
      if (name.ends_with(".txt")) continue;
      files[name] = folder.read(name);
    }
    return files;
  }
  bool unchanged() const { return contents() == before; }

  gyro_test::TempFolder folder;
  std::map<std::string, std::string> before;
};

struct PlotRun {
  int status = -1;
  std::unique_ptr<device::Device> dev;
  std::unique_ptr<PlotContext> p;
};

PlotRun runInProcess(const std::string& script, const std::string& commandLine = "") {
  PlotRun run;
  run.dev = device::Device::headless(script);
  run.p = std::make_unique<PlotContext>(*run.dev);
  run.status = runPlotProgramTrapped(*run.p, commandLine);
  return run;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The script runs out at the first command wait: the first picture stays on the screen.
TEST(PlotProgram, FirstPictureFromTheSwapFile) {
  PlotFolder f;
  PlotRun run = runInProcess("");
  ASSERT_EQ(run.status, device::kScriptEndedStatus);
  const device::Screen& screen = run.dev->screen();
  ASSERT_EQ(screen.mode(), 12);
  const std::string text = device::screenText(screen);
  EXPECT_TRUE(contains(text, "< Exit >< print >< cap/PCX >< get colors >< help >< options >")) << text;
  EXPECT_TRUE(contains(text, "X=SEPAL")) << text;
  EXPECT_TRUE(contains(text, "BY=SPECIES")) << text;
  EXPECT_TRUE(contains(text, "  SETOSA    VIRGINICA")) << text;
  EXPECT_EQ(run.p->st.plotTitle, "SEPAL by WIDTH by PETAL");
  EXPECT_EQ(run.p->st.pointCount, 3);
  // Circles of radius 3 (screen pixels: the viewport starts at row 20), group 2 in colour 3,
  // group 1 in colour 2, whose palette entry is the default graph colour (table entry 11).
  EXPECT_EQ(screen.pixel(249 + 3, 221 + 20), 3);
  EXPECT_EQ(screen.pixel(339 + 3, 133 + 20), 2);
  EXPECT_EQ(screen.pixel(339, 133 + 20), 0);
  EXPECT_EQ(screen.palette()[2], 0x003F00u);
  EXPECT_EQ(screen.palette()[1], 0x1F1F1Fu) << "axes: table entry 8, grey";
  EXPECT_TRUE(f.unchanged());
}

// With the marker file the monitor type is asked; the answer sets the graphics mode, its
// projection and its bar.
TEST(PlotProgram, MonitorChoiceSetsTheMode) {
  struct Case {
    const char* answer;
    int mode;
    const char* bar;
  };
  for (const Case& c : {Case{"Enter", 12, "< Exit >< print >< cap/PCX >"}, Case{"\"e\"", 9, "< Exit >< print >< cap/PCX >"},
                        Case{"\"c\"", 2, "< Exit >< print >< help >< options >"}}) {
    PlotFolder f(Files{{"mchoice.ini", " "}});
    PlotRun run = runInProcess(std::string("text choice.txt ") + c.answer);
    EXPECT_EQ(run.status, device::kScriptEndedStatus) << c.answer;
    EXPECT_TRUE(contains(f.folder.read("choice.txt"), "Select monitor type:")) << c.answer;
    EXPECT_EQ(run.dev->screen().mode(), c.mode) << c.answer;
    EXPECT_TRUE(contains(device::screenText(run.dev->screen()), c.bar)) << c.answer;
    ASSERT_NE(screenModeInfo(c.mode), nullptr);
    EXPECT_EQ(run.p->st.view.centreY, screenModeInfo(c.mode)->centreY) << c.answer;
  }
}

// The key that answered the monitor choice is no command of the plot: a right click as the
// first action repeats nothing (an "e" left behind would have ended the plot at once).
TEST(PlotProgram, RightClickAfterTheMonitorChoiceRepeatsNothing) {
  for (const char* answer : {"\"e\"", "Enter"}) {
    PlotFolder f(Files{{"mchoice.ini", " "}});
    PlotRun run = runInProcess(std::string(answer) + " rclick 5 5 rclick 5 5 text after.txt Esc");
    EXPECT_EQ(run.status, 0) << answer;
    EXPECT_TRUE(contains(f.folder.read("after.txt"), "< Exit >< print >")) << answer;
  }
}

TEST(PlotProgram, KeysTurnThePictureAndELeaves) {
  PlotFolder f;
  PlotRun run = runInProcess("PgUp PgUp Ctrl+Right idle 2 \"+\" \"e\"");
  EXPECT_EQ(run.status, 0);
  const PlotView& v = run.p->st.view;
  const float step = 5.0f * kStepBase;
  EXPECT_EQ(v.yaw, kHomeYaw + step + step);
  EXPECT_EQ(v.roll, kHomeRoll - step - step);
  EXPECT_EQ(v.plotSize, 190);
  EXPECT_FALSE(run.p->st.autoRotation.any());
  EXPECT_TRUE(f.unchanged());
}

TEST(PlotProgram, RunsAsAProgramWithAKeyScript) {
  PlotFolder f(Files{{"keys", "text first.txt\nDown\ntext second.txt\nEsc\n"}});
  f.before = f.contents();
  const gyro_test::ProgramRun run = gyro_test::runProgram(
      std::string(GYRO_BIN_DIR) + "/QV3PLOTS", f.folder.path().string(),
      {{"QV3_DISPLAY", "headless"}, {"QV3_KEYS", "keys"}}, 30);
  ASSERT_TRUE(run.started);
  ASSERT_FALSE(run.killed);
  EXPECT_EQ(run.exitStatus, 0);
  const std::string first = f.folder.read("first.txt");
  EXPECT_TRUE(contains(first, "< Exit >< print >")) << first;
  EXPECT_TRUE(contains(first, "(Move=  5.00°)")) << first;
  EXPECT_TRUE(contains(first, "IRIS.DBF")) << first;
  EXPECT_TRUE(contains(f.folder.read("second.txt"), "X=SEPAL"));
  EXPECT_TRUE(f.unchanged());
}

// QV3_THREADS changes the speed, never the picture: a cloud large enough to be spread over
// the threads, with circles and rays from the origin, then with the box, markers and rays
// within it, still and spinning, gives the same screen on one thread, on three and on as
// many as the machine has.
TEST(PlotProgram, TheThreadCountLeavesThePicturesAsTheyAre) {
  std::vector<std::string> lines = {"SEPAL", "WIDTH", "PETAL", "SPECIES", " 3 ", "SETOSA", "VERSICOLOR",
                                    "VIRGINICA", "IRIS.DBF", " 40000 "};
  std::uint32_t state = 99;
  auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return std::to_string((state >> 8) % 10000) + "." + std::to_string(state % 10);
  };
  for (int i = 1; i <= 40000; ++i)
    lines.push_back(next() + "," + next() + "," + next() + "," + std::to_string(i % 4) + "," + std::to_string(i));
  PlotFolder f(Files{{"QVSWAP.ACE", crlf(lines)}});
  {
    auto dev = device::Device::headless("");
    PlotContext saved(*dev);
    saved.st.plotTitle = "Spread";
    saved.st.groupName = "SPECIES";
    setHomeView(saved.st.view);
    f.folder.write("SPREAD.GRF", grfFileText(saved));
  }
  for (const char* options : {"/D:10001000", "/D:01100110"}) {
    for (const char* script : {"", "Ctrl+Right idle 3"}) {
      std::vector<std::uint8_t> first;
      for (const std::optional<std::string>& threads : {std::optional<std::string>("1"), std::optional<std::string>("3"),
                                                        std::optional<std::string>()}) {
        gyro_test::ScopedEnv env("QV3_THREADS", threads);
        PlotRun run = runInProcess(script, std::string("SPREAD.GRF ") + options);
        ASSERT_EQ(run.status, device::kScriptEndedStatus) << options << " " << script;
        ASSERT_EQ(run.p->st.pointCount, 40000);
        const std::vector<std::uint8_t> pixels = testsupport::screenPixels(run.dev->screen());
        if (first.empty()) {
          first = pixels;
        } else {
          EXPECT_TRUE(pixels == first) << options << " \"" << script << "\" with QV3_THREADS="
                                       << threads.value_or("(unset)") << ": "
                                       << testsupport::firstPixelDifference(first, pixels, run.dev->screen().width());
        }
      }
    }
  }
}

// A saved plot named on the command line with "/P": drawn once, printed once, the end, with
// no command awaited (the script is empty).
TEST(PlotProgram, SavedPlotWithPrintOption) {
  PlotFolder f;
  {
    auto dev = device::Device::headless("");
    PlotContext saved(*dev);
    saved.st.plotTitle = "Petals, sepals";
    saved.st.groupName = "SPECIES";
    saved.st.view.pitch = 0.5f;
    saved.st.view.roll = 1.5f;
    saved.st.view.yaw = 2.5f;
    saved.st.view.angleStep = 0.25f;
    saved.st.showBox = 1;
    f.folder.write("SAVED.GRF", grfFileText(saved));
  }
  f.folder.installProgram("record_args", "VXPRT");
  gyro_test::ScopedEnv record("QV3_RECORD", (f.folder.path() / "record.txt").string());
  f.before = f.contents();

  PlotRun run = runInProcess("", "SAVED.GRF /P");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.p->st.plotTitle, "Petals, sepals");
  EXPECT_EQ(run.p->st.view.pitch, 0.5f);
  EXPECT_EQ(run.p->st.view.angleStep, 0.25f);
  EXPECT_EQ(run.p->st.showBox, 1);
  const std::string recorded = f.folder.read("record.txt");
  EXPECT_EQ(std::count(recorded.begin(), recorded.end(), '\n'), 1) << recorded;
}

// Options alone (the front program passes its own to every plot): the swap file's plot, with
// those options, printed once with "/P".
TEST(PlotProgram, OptionsAloneShowTheSwapFilesPlot) {
  {
    PlotFolder f;
    f.folder.installProgram("record_args", "VXPRT");
    gyro_test::ScopedEnv record("QV3_RECORD", (f.folder.path() / "record.txt").string());
    f.before = f.contents();
    PlotRun run = runInProcess("", "  /P");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.p->st.grfLoaded, 0);
    EXPECT_EQ(run.p->st.plotTitle, "SEPAL by WIDTH by PETAL");
    EXPECT_EQ(run.p->st.view.pitch, kHomePitch);
    const std::string recorded = f.folder.read("record.txt");
    EXPECT_EQ(std::count(recorded.begin(), recorded.end(), '\n'), 1) << recorded;
  }
  PlotFolder f;
  PlotRun run = runInProcess("text plot.txt Esc", "/D:10100000");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.p->st.grfLoaded, 0);
  EXPECT_EQ(run.p->st.showRaysFromOrigin, 1);
  EXPECT_EQ(run.p->st.showAxes, 0);
  EXPECT_EQ(run.p->st.showBox, 1);
  EXPECT_TRUE(contains(f.folder.read("plot.txt"), "< Exit >< print >"));
  EXPECT_TRUE(f.unchanged());
}

// --- bad input ---------------------------------------------------------------------------

TEST(PlotProgram, MissingConfigurationEndsSilently) {
  for (const std::string& ini : {std::string(), crlf({"", "12", "7"})}) {
    PlotFolder f(Files{{"QV3.ini", ini}});
    PlotRun run = runInProcess("");   // any key read would end the run with the script's status
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.dev->screen().mode(), 0);
    EXPECT_EQ(device::screenText(run.dev->screen()).find_first_not_of('\n'), std::string::npos);
    EXPECT_TRUE(f.unchanged());
  }
}

TEST(PlotProgram, MissingSwapFileAsksForEnter) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> files;
  };
  const Case cases[] = {
      {"no swap file", {{"QVSWAP.ACE", ""}}},
      {"only in the data folder", {{"QVSWAP.ACE", ""}, {"DATA/qvswap.ace", swapFile()}, {"QV3.ini", configuration("DATA/")}}},
  };
  for (const Case& c : cases) {
    PlotFolder f(c.files);
    PlotRun run = runInProcess("\"x\" text screen.txt Enter");
    EXPECT_EQ(run.status, 0) << c.what;
    const std::string screen = f.folder.read("screen.txt");
    EXPECT_TRUE(contains(screen, "PLOT PROGRAM CALLED INCORRECTLY Press Enter x")) << c.what << "\n" << screen;
    EXPECT_TRUE(f.unchanged()) << c.what;
  }
}

TEST(PlotProgram, BadSwapFileOrSavedPlotEndsInTheErrorReport) {
  struct Case {
    const char* what;
    std::string swap;
    std::string commandLine;
    const char* reference;
  };
  const Case cases[] = {
      {"short", crlf({"A", "B", "C", "~~NONE"}), "", "Error reference: 62, 110"},
      {"malformed", crlf({"A", "B", "C", "~~NONE", "IRIS.DBF", " 2 ", "1,2,x,1,1"}), "", "Error reference: 13, 130"},
      {"more than 20 labels", crlf(plot_test::swapHeadWithLabels(21)), "", "Error reference: 9, 120"},
      {"a record beyond the count", crlf({"A", "B", "C", "~~NONE", "IRIS.DBF", " 1 ", "1,2,3,1,1", "1,2,3,1,2"}), "",
       "Error reference: 9, 130"},
      {"a saved plot that cannot be opened", swapFile(), "NOFILE.GRF", "Error reference:"},
  };
  for (const Case& c : cases) {
    PlotFolder f(Files{{"QVSWAP.ACE", c.swap}});
    PlotRun run = runInProcess("text report.txt Enter", c.commandLine);
    EXPECT_EQ(run.status, toolkit::kErrorExitStatus) << c.what;
    const std::string report = f.folder.read("report.txt");
    EXPECT_TRUE(contains(report, c.reference)) << c.what << "\n" << report;
    EXPECT_TRUE(f.unchanged()) << c.what;
  }
}

TEST(PlotProgram, UnopenableDatabaseShowsTheMessageThenThePlot) {
  PlotFolder f(Files{{"IRIS.DBF", ""}});
  PlotRun run = runInProcess("text box.txt Enter text plot.txt Esc");
  EXPECT_EQ(run.status, 0);
  const std::string box = f.folder.read("box.txt");
  EXPECT_TRUE(contains(box, "Problems opening file named:IRIS.DBF")) << box;
  EXPECT_TRUE(contains(f.folder.read("plot.txt"), "< Exit >< print >"));
  EXPECT_TRUE(f.unchanged());
}

// The front program names the table as it opened it, folder included ("DATA/IRIS.DBF" under
// the data folder "DATA/"): the plot program opens that name, not the data folder twice.
TEST(PlotProgram, TableNamedWithItsFolderOpensAsNamed) {
  PlotFolder f(Files{{"QV3.ini", configuration("DATA/")},
                     {"QVSWAP.ACE", crlf({"A", "B", "C", "~~NONE", "DATA/IRIS.DBF", " 1 ", " 1 , 2 , 3 , 1 , 1 "})}});
  std::filesystem::create_directories(f.folder.path() / "DATA");
  f.folder.write("DATA/IRIS.DBF", f.folder.read("IRIS.DBF"));
  f.before = f.contents();
  PlotRun run = runInProcess("text plot.txt Esc");
  EXPECT_EQ(run.status, 0);
  const std::string plot = f.folder.read("plot.txt");
  EXPECT_FALSE(contains(plot, "Problems opening")) << plot;
  EXPECT_TRUE(contains(plot, "< Exit >< print >")) << plot;
  EXPECT_TRUE(f.unchanged());
}

}  // namespace
}  // namespace plot
