// The command lines with which the front program starts the plot program and the entry
// program, seen through the recording stand-in, and what the front program does after.
#include <gtest/gtest.h>

#include "device/program_exit.h"
#include "device/screen.h"
#include "front/entry_launch.h"
#include "front/swap_file.h"
#include "tests/front/front_fixture.h"
#include "tests/support/scoped_env.h"

namespace {

using front_test::FrontFixture;

toolkit::DbfWriter smallTable(int records) {
  toolkit::DbfWriter table({{"A", 'N', 4, 0}, {"B", 'N', 4, 0}, {"C", 'N', 4, 0}});
  for (int r = 1; r <= records; ++r) table.addRecord({std::to_string(r), "2", "3"});
  return table;
}

struct RecordedRun : FrontFixture {
  explicit RecordedRun(const std::string& program, const std::string& script = "")
      : FrontFixture(script), record("QV3_RECORD", (folder.path() / "record.txt").string()) {
    folder.installProgram("record_args", program);
  }
  std::string recorded() const { return folder.read("record.txt"); }
  gyro_test::ScopedEnv record;
};

TEST(PlotLaunchTest, CommandLinesCarryPlotFileAndOptionTail) {
  struct Case {
    std::string grfPath, optionTail, recorded;
  };
  const Case cases[] = {
      {"", "", "QV3PLOTS| |\n"},   // "QV3PLOTS" and two blanks: the argument is one blank
      {"C:\\PLOTS\\SALES.GRF", "", "QV3PLOTS|C:\\PLOTS\\SALES.GRF |\n"},
      {"", "/D:01001000", "QV3PLOTS| /D:01001000|\n"},
      // The plot program takes its file's name up to the first "/": folders go as "\".
      {"plots/SALES.GRF", "/P", "QV3PLOTS|plots\\SALES.GRF /P|\n"},
  };
  for (const Case& c : cases) {
    RecordedRun run("QV3PLOTS");
    run.openTable(smallTable(2));
    run.f->st.grfPath = c.grfPath;
    run.f->st.optionTail = c.optionTail;
    front::launchPlotProgram(*run.f);
    EXPECT_EQ(run.recorded(), c.recorded) << c.grfPath << c.optionTail;
    EXPECT_EQ(run.f->tk.databaseOpen, 1) << "the database is open again after the plot";
  }
}

TEST(PlotLaunchTest, PlotNamedOnTheCommandLineEndsTheProgramAfterThePlot) {
  RecordedRun run("QV3PLOTS");
  run.openTable(smallTable(1));
  run.f->st.grfPath = "A.GRF";
  run.f->st.startedWithPlotFile = 1;
  try {
    front::launchPlotProgram(*run.f);
    FAIL() << "the program went on";
  } catch (const device::ProgramExit& exit) {
    EXPECT_EQ(exit.status, 0);
  }
  EXPECT_EQ(run.recorded(), "QV3PLOTS|A.GRF |\n");
}

TEST(PlotLaunchTest, RecordsAddedWhileThePlotRanShowAfterTheReopen) {
  RecordedRun run("QV3PLOTS");
  run.openTable(smallTable(2));
  std::string error;
  ASSERT_TRUE(smallTable(5).save((run.folder.path() / "T.DBF").string(), &error)) << error;
  front::launchPlotProgram(*run.f);
  EXPECT_EQ(run.f->tk.recordCount, 5);
}

TEST(EntryLaunchTest, CommandLineAsTheEntryProgramReadsIt) {
  EXPECT_EQ(front::entryCommandLine("C:\\DATA\\TREES.DBF"), "QV3ENTRY/DC:\\DATA\\TREES.DBF/C2 /E 1 ");

  // The program is found under either name; it gets the text after its name.
  for (const std::string installed : {"QV3ENTRY", "qv3entry.exe"}) {
    RecordedRun run(installed);
    run.openTable(smallTable(3));
    front::runEntryProgram(*run.f);
    EXPECT_EQ(run.recorded(), installed + "|/DT.DBF/C2 /E 1 |\n") << installed;
    EXPECT_EQ(run.f->tk.databaseOpen, 1) << installed;
  }
}

TEST(EntryLaunchTest, MissingEntryProgramIsReported) {
  FrontFixture fx("Enter");
  std::filesystem::create_directory(fx.folder.path() / "data");
  fx.folder.installProgram("record_args", "data/QV3ENTRY");   // only in the data folder
  fx.openTable(smallTable(1));
  front::runEntryProgram(*fx.f);
  const std::string text = device::screenText(fx.dev->screen());
  EXPECT_NE(text.find("This option is only available when you install"), std::string::npos) << text;
  EXPECT_NE(text.find("the program in your QUORVANT directory"), std::string::npos) << text;
}

}  // namespace
