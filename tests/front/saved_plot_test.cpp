// Saved plots: the head of a plot file, the name from a chooser entry, and the road from a
// chosen plot file to the plot program.
#include "front/saved_plot_chooser.h"

#include <gtest/gtest.h>

#include "device/program_exit.h"
#include "device/screen.h"
#include "tests/front/front_fixture.h"
#include "tests/support/scoped_env.h"

namespace {

using front_test::FrontFixture;

// Follows a saved plot from its file to the plot program. The head lines of the file are taken
// into the front state, the chooser turns the picked entry into a path and reads that file, and
// showing the plot opens its database, writes the swap file and runs the plot program. The steps
// hand over through the state in fx.f (grfPath, grfMode and the saved names), so chooseSavedPlot
// has to run before showSavedPlot. The keys pressed are the script given to the fixture.
const std::vector<std::string> kPlotHead = {"\"SIZE by AGE\"", "GYRO", "TREES.DBF", "SIZE",
                                            "AGE", "HEIGHT", "~~NONE", ".5"};

TEST(SavedPlotTest, HeadLinesOfThisAndOtherModules) {
  FrontFixture fx;
  auto& st = fx.f->st;
  // The head is read by position: title, module tag, database, X, Y, Z and group. The eighth line,
  // ".5", lies past the head and does not disturb it.
  ASSERT_TRUE(front::takeSavedPlotLines(*fx.f, kPlotHead));
  EXPECT_EQ(st.grfMode, 1);
  EXPECT_EQ(st.plotFileTag, "GYRO");
  EXPECT_EQ(st.savedDatabase, "TREES.DBF");
  EXPECT_EQ((std::vector<std::string>{st.savedXName, st.savedYName, st.savedZName, st.savedGroupName}),
            (std::vector<std::string>{"SIZE", "AGE", "HEIGHT", "~~NONE"}));

  FrontFixture other;
  // Six lines are enough for another module's plot, while the same number under the GYRO tag is
  // refused below, because there the seventh line, the group name, is missing.
  EXPECT_TRUE(front::takeSavedPlotLines(*other.f, {"T", "HISTO", "A.DBF", "1", "2", "3"}));
  EXPECT_EQ(other.f->st.plotFileTag, "HISTO");

  FrontFixture shortFile;
  EXPECT_FALSE(front::takeSavedPlotLines(*shortFile.f, {"T", "GYRO", "A.DBF", "X", "Y", "Z"}));
  EXPECT_EQ(shortFile.f->st.grfMode, 0);
}

// Names the plot program quoted (a comma, a leading quote) come back unquoted, their doubled
// quotes single again.
TEST(SavedPlotTest, QuotedHeadNamesComeBackAsTheyWere) {
  FrontFixture fx;
  auto& st = fx.f->st;
  // The last name is stored as """G"", H". Dropping the outer quotes and halving the doubled ones
  // gives "G", H.
  ASSERT_TRUE(front::takeSavedPlotLines(
      *fx.f, {"\"t\"", "GYRO", "\"C:\\DATA, OLD\\T.DBF\"", "X", "Y", "Z", "\"\"\"G\"\", H\"", ".5"}));
  EXPECT_EQ(st.savedDatabase, "C:\\DATA, OLD\\T.DBF");
  EXPECT_EQ(st.savedGroupName, "\"G\", H");
}

TEST(SavedPlotTest, PathFromChooserEntry) {
  FrontFixture fx;
  fx.f->tk.currentFolder = "data\\";
  // The description after the name and trailing blanks are dropped, and ".GRF" is added only where
  // there is no extension. The current folder goes in front of a bare name only: a drive, as in
  // "A:X", is enough to keep it away.
  const std::pair<std::string, std::string> cases[] = {
      {"SALES \xCD Sales by region", "data\\SALES.GRF"},
      {"PLOT1.OLD", "data\\PLOT1.OLD"},
      {"C:\\PLOTS\\P1", "C:\\PLOTS\\P1.GRF"},
      {"A:X  ", "A:X.GRF"},
  };
  for (const auto& [entry, path] : cases) EXPECT_EQ(front::plotPathFromEntry(*fx.f, entry), path) << entry;
}

TEST(SavedPlotTest, UnreadablePlotFileIsReportedAndEndsTheProgram) {
  FrontFixture fx("Enter");
  fx.folder.write("SHORT.GRF", "\"T\"\r\nGYRO\r\nA.DBF\r\n");
  for (const std::string name : {"NONE.GRF", "SHORT.GRF"}) {
    fx.restart("Enter");
    fx.f->st.grfPath = name;
    EXPECT_THROW(front::readSavedPlot(*fx.f), device::ProgramExit) << name;
  }
  // The script saves the screen to shown.txt before Enter answers the message, so the wording can
  // still be checked after the program has ended.
  fx.restart("text shown.txt Enter");
  fx.f->st.grfPath = "NONE.GRF";
  EXPECT_THROW(front::readSavedPlot(*fx.f), device::ProgramExit);
  const std::string shown = fx.folder.read("shown.txt");
  EXPECT_NE(shown.find("Error, perhaps file named NONE.GRF"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Could not be found. Please correct and try again."), std::string::npos) << shown;
}

TEST(SavedPlotTest, ChosenPlotIsExtractedAndHandedToThePlotProgram) {
  // The chooser lists "Exit", "Choose new path", "Enter choice by name", then the plots.
  FrontFixture fx("Down Down Down Enter");
  gyro_test::ScopedEnv record("QV3_RECORD", (fx.folder.path() / "record.txt").string());
  // The recording program is installed under the plot program's name, and QV3_RECORD tells it
  // where to write the name and arguments it was started with.
  fx.folder.installProgram("record_args", "QV3PLOTS");
  toolkit::DbfWriter table({{"SIZE", 'N', 4, 0}, {"AGE", 'N', 4, 0}, {"HEIGHT", 'N', 4, 0}});
  table.addRecord({"1", "2", "3"});
  std::string error;
  ASSERT_TRUE(table.save((fx.folder.path() / "TREES.DBF").string(), &error)) << error;
  std::string plot;
  for (const auto& line : kPlotHead) plot += line + "\r\n";
  fx.folder.write("TREES.GRF", plot);

  front::chooseSavedPlot(*fx.f);
  EXPECT_EQ(fx.f->st.grfPath, "TREES.GRF");
  front::showSavedPlot(*fx.f);
  // The blank after the path separates it from the command line's options, which are empty here.
  EXPECT_EQ(fx.folder.read("record.txt"), "QV3PLOTS|TREES.GRF |\n");
  // The data line holds X, Y, Z, the group number (1 when ungrouped) and the record number.
  EXPECT_EQ(fx.folder.read("QVSWAP.ACE"), "SIZE\r\nAGE\r\nHEIGHT\r\n~~NONE\r\nTREES.DBF\r\n 1 \r\n 1 , 2 , 3 , 1 , 1 \r\n");
  EXPECT_EQ(fx.f->tk.databasePath, "TREES.DBF") << "the plot's database is the one in use";
  EXPECT_EQ(fx.f->tk.databaseOpen, 1);
  EXPECT_EQ(fx.f->st.grfPath, "") << "the next plot is a new one";
  EXPECT_EQ(fx.f->st.grfMode, 0);
}

TEST(SavedPlotTest, PlotPickedFromTheListOpensWhateverDotsItsNameHolds) {
  // A listed plot is shown by its name without ".GRF", dots of its own kept; picking it
  // must read that very file. A typed name with its own extension is still taken as typed.
  struct Case {
    const char* file;
    const char* keys;
    const char* path;
  };
  // In "survey.2020" the part after the dot looks like an extension, so treating the listed name
  // as a typed one would leave out ".GRF" and miss the file.
  const Case cases[] = {
      {"TREES.GRF", "Down Down Down Enter", "TREES.GRF"},
      {"survey.2020.GRF", "Down Down Down Enter", "survey.2020.GRF"},
      {"v1.2.3.GRF", "Down Down Down Enter", "v1.2.3.GRF"},
      {"PLOT1.OLD", "F3 \"PLOT1.OLD\" Enter", "PLOT1.OLD"},
  };
  std::string plot;
  for (const auto& line : kPlotHead) plot += line + "\r\n";
  for (const Case& c : cases) {
    FrontFixture fx(c.keys);
    fx.folder.write(c.file, plot);
    // PLOT1.OLD does not end in ".GRF", so a second file gives the folder a plot that does.
    if (std::string(c.file) == "PLOT1.OLD") fx.folder.write("OTHER.GRF", plot);
    ASSERT_NO_THROW(front::chooseSavedPlot(*fx.f)) << c.file;
    EXPECT_EQ(fx.f->st.grfPath, c.path) << c.file;
    EXPECT_EQ(fx.f->st.grfMode, 1) << c.file;
    EXPECT_EQ(fx.f->st.savedXName, "SIZE") << c.file;
  }
}

TEST(SavedPlotTest, PlotOfAnotherModuleIsNotShownAndLeavesNoDatabase) {
  FrontFixture fx("Down Down Down Enter");
  // The six-line head is valid for its own module, so choosing it succeeds; the tag is what keeps
  // showSavedPlot from extracting anything.
  fx.folder.write("HIST.GRF", "\"T\"\r\nHISTO\r\nA.DBF\r\n1\r\n2\r\n3\r\n");
  fx.f->tk.databasePath = "A.DBF";
  front::chooseSavedPlot(*fx.f);
  front::showSavedPlot(*fx.f);
  EXPECT_EQ(fx.f->tk.databasePath, "");
  EXPECT_EQ(fx.f->tk.databaseOpen, 0);
  EXPECT_FALSE(fx.folder.exists("QVSWAP.ACE"));
}

TEST(SavedPlotTest, LeavingTheChooserEmptyLeavesNoDatabase) {
  FrontFixture fx("Esc");
  fx.folder.write("TREES.GRF", "\"T\"\r\nGYRO\r\nA.DBF\r\nX\r\nY\r\nZ\r\n~~NONE\r\n");
  fx.f->tk.databasePath = "A.DBF";
  // The open flag is set by hand, with no table behind it, so that the test can see both the path
  // and the flag being reset.
  fx.f->tk.databaseOpen = 1;
  front::chooseSavedPlot(*fx.f);
  front::showSavedPlot(*fx.f);
  EXPECT_EQ(fx.f->tk.databasePath, "");
  EXPECT_EQ(fx.f->tk.databaseOpen, 0);
}

}  // namespace
