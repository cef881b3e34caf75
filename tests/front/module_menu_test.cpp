// The module menu: its screen, the guards in front of the entries, and the ways out.
#include "front/module_menu.h"

#include <gtest/gtest.h>

#include "device/program_exit.h"
#include "device/screen.h"
#include "tests/front/front_fixture.h"
#include "tests/support/scoped_env.h"
#include "tests/support/screen_reader.h"

namespace {

using front_test::FrontFixture;

toolkit::DbfWriter threeRecords() {
  toolkit::DbfWriter table({{"A", 'N', 4, 0}, {"B", 'N', 4, 0}, {"C", 'N', 4, 0}});
  for (int r = 1; r <= 3; ++r) table.addRecord({"1", "2", "3"});
  return table;
}

// One pass of the menu with the script; the text screen afterwards.
std::string runOnce(FrontFixture& fx) {
  front::prepareMenuEntries(*fx.f);
  front::runModuleMenuOnce(*fx.f);
  return device::screenText(fx.dev->screen());
}

TEST(ModuleMenuTest, GuardsRefuseEntriesWithTheirMessages) {
  struct Case {
    std::string label, script;
    double screenMode;
    bool database;
    std::string line1, line2;
  };
  const Case cases[] = {
      // The graphics guard comes first.
      {"A without graphics or database", "Enter Enter", 1, false,
       "Cannot display graphics since no graphic", "monitor was chosen at setup."},
      {"A without database", "Enter Enter", 12, false, "You cannot choose this option",
       "until you open a database"},
      {"M without database", "\"M\" Enter", 12, false, "You cannot choose this option",
       "until you open a database"},
  };
  for (const Case& c : cases) {
    FrontFixture fx(c.script);
    fx.f->tk.configuredScreenMode = c.screenMode;
    const double before = fx.dev->now();
    const std::string text = runOnce(fx);
    EXPECT_NE(text.find(c.line1), std::string::npos) << c.label << "\n" << text;
    EXPECT_NE(text.find(c.line2), std::string::npos) << c.label << "\n" << text;
    // Each guard sounds one sixty-fourth note (1/32 s at the default tempo) before its box.
    EXPECT_NEAR(fx.dev->now() - before, 1.0 / 32, 1e-6) << c.label;
  }
}

TEST(ModuleMenuTest, ScreenShowsTitleEntriesAndTheDatabaseInUse) {
  FrontFixture fx("Down Enter text menu.txt Esc");
  fx.f->st.mainMenuTag = "MAIN";
  front::prepareMenuEntries(*fx.f);
  fx.openTable(threeRecords(), "A_RATHER_LONG_FOLDER_NAME_HERE.DBF");
  front::runModuleMenuOnce(*fx.f);   // the separator row: nothing happens
  EXPECT_EQ(fx.f->st.lastChoice, 2);
  const auto& s = fx.dev->screen();
  EXPECT_EQ(testsupport::rowSpan(s, 1, 1, 29), "GYRO - XYZ Data Visualization");
  EXPECT_EQ(testsupport::rowSpan(s, 1, 73, 80), "QUORVANT");
  EXPECT_EQ(testsupport::backgroundAt(s, 1, 50), 7) << "the title bar in the window colours";
  // The list's frame stands at row 8, column 8, one row per entry (seven with the main menu).
  EXPECT_EQ(testsupport::charAt(s, 8, 8), 218) << testsupport::screenDump(s);
  EXPECT_EQ(testsupport::rowSpan(s, 9, 9, 41), "A) 3D XYZ Data Visualization Plot");
  EXPECT_EQ(testsupport::rowSpan(s, 15, 9, 36), "X) Exit, return to main menu");
  EXPECT_EQ(testsupport::charAt(s, 16, 8), 192);
  // A long name is overwritten from column 30 by the record count.
  EXPECT_EQ(testsupport::rowSpan(s, 25, 1, 40), "A_RATHER_LONG_FOLDER_NAME_HERRECORDS= 3 ") << testsupport::screenDump(s);
  EXPECT_EQ(testsupport::foregroundAt(s, 25, 1), 0);
  EXPECT_EQ(testsupport::backgroundAt(s, 25, 1), 7);

  // The next pass preselects the separator; Esc with a main menu writes the pass file back.
  try {
    front::runModuleMenuOnce(*fx.f);
    FAIL() << "Esc did not end the program";
  } catch (const device::ProgramExit& exit) {
    EXPECT_EQ(exit.status, 0);
  }
  const std::string menu = fx.folder.read("menu.txt");
  EXPECT_NE(menu.find("X) Exit, return to main menu"), std::string::npos) << menu;
  EXPECT_NE(menu.find("Press Esc to End this Module, F1=Help"), std::string::npos) << menu;
  EXPECT_EQ(fx.crlfLines("PASS.ACE"), (std::vector<std::string>{"A_RATHER_LONG_FOLDER_NAME_HERE.DBF", "RESTART", " 2  0 "}));
}

// After F1 and the help viewer the whole menu screen comes back as it was: the title bar,
// the status line with the record count, the list with its title and footer.
TEST(ModuleMenuTest, HelpBringsTheWholeMenuScreenBack) {
  FrontFixture fx("Down text before.txt F1 text after.txt \"Q\"");
  gyro_test::ScopedEnv record("QV3_RECORD", (fx.folder.path() / "record.txt").string());
  fx.folder.installProgram("record_args", "vxhelp");   // a stand-in viewer that takes no keys
  fx.openTable(threeRecords());
  EXPECT_THROW(runOnce(fx), device::ProgramExit);
  EXPECT_EQ(fx.folder.read("record.txt"), "vxhelp|qvgyro.hlp /7|\n");
  const std::string before = fx.folder.read("before.txt");
  EXPECT_NE(before.find("Choose Analysis Option"), std::string::npos) << before;
  EXPECT_NE(before.find("RECORDS= 3"), std::string::npos) << before;
  EXPECT_EQ(fx.folder.read("after.txt"), before);
}

TEST(ModuleMenuTest, QuitEndsWithoutWritingThePassFile) {
  FrontFixture fx("\"Q\"");
  fx.f->st.mainMenuTag = "MAIN";
  try {
    runOnce(fx);
    FAIL() << "Q did not end the program";
  } catch (const device::ProgramExit& exit) {
    EXPECT_EQ(exit.status, 0);
  }
  EXPECT_FALSE(fx.folder.exists("PASS.ACE"));
}

TEST(ModuleMenuTest, LeavingTheDatabaseChooserEmptyShowsNoDatabase) {
  FrontFixture fx("\"S\" Esc \"A\" Enter");
  std::string error;
  ASSERT_TRUE(threeRecords().save((fx.folder.path() / "T.DBF").string(), &error)) << error;
  fx.openTable(threeRecords());
  runOnce(fx);                  // S, then Esc in the chooser
  EXPECT_EQ(fx.f->tk.databasePath, "");
  const std::string text = runOnce(fx);   // A: refused, since no database is in use
  EXPECT_NE(text.find("NO DATABASE IN USE"), std::string::npos) << text;
  EXPECT_NE(text.find("until you open a database"), std::string::npos) << text;
}

}  // namespace
