// The file chooser on the headless screen: the file list, picking, typing a name, a new
// path, cancelling, the silent reopen, and plot-file mode with titles.
#include "toolkit/file_chooser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "device/device.h"
#include "device/files.h"
#include "tests/support/dbf_fixture.h"
#include "tests/support/temp_folder.h"
#include "toolkit/dbf_header.h"
#include "toolkit/dbf_writer.h"
#include "toolkit/toolkit_state.h"

namespace {

// A headless toolkit on a folder holding ALPHA.DBF (1 record), BETA.DBF (2), notes.txt, and
// sub/GAMMA.DBF (3) and sub/OTHER.XYZ (4, a table under another extension).
struct Chooser {
  Chooser() {
    gyro_test::numberedTable(1).save("ALPHA.DBF");
    gyro_test::numberedTable(2).save("BETA.DBF");
    folder.write("notes.txt", "not a table\r\n");
    std::filesystem::create_directory(folder.path() / "sub");
    gyro_test::numberedTable(3).save("sub/GAMMA.DBF");
    gyro_test::numberedTable(4).save("sub/OTHER.XYZ");
  }
  // Runs the chooser on a script; the screen as the first key met it is in "first.txt".
  toolkit::ToolkitState& run(const std::string& script) {
    dev = device::Device::headless("text first.txt " + script);
    tk = std::make_unique<toolkit::ToolkitState>(*dev, toolkit::Program::Front);
    tk->currentFolder = folderSetting;
    tk->programHeading = heading;
    toolkit::chooseFile(*tk);
    return *tk;
  }
  // A further run on the same toolkit state (what the chooser remembers carries over).
  toolkit::ToolkitState& runAgain(const std::string& script) {
    dev = device::Device::headless(script);
    tk->dev = dev.get();
    toolkit::chooseFile(*tk);
    return *tk;
  }
  std::string firstScreen() const { return folder.read("first.txt"); }

  gyro_test::TempFolder folder;
  std::string folderSetting;
  std::string heading;
  std::unique_ptr<device::Device> dev;
  std::unique_ptr<toolkit::ToolkitState> tk;
};

TEST(FileChooser, ListsTheTablesAndOpensTheOneChosen) {
  Chooser c;
  c.heading = "GYRO - XYZ Data Visualization";
  // Rows: Exit, new path, name, ALPHA, BETA.
  toolkit::ToolkitState& tk = c.run("Down Down Down Down Enter");
  const std::string screen = c.firstScreen();
  EXPECT_EQ(screen.rfind("GYRO - XYZ Data Visualization\n", 0), 0u) << screen;
  for (const char* text : {"Current Directory", "Exit this option        (Esc)", "Choose new path          (F2)",
                           "Enter choice by name     (F3)", "ALPHA", "BETA", "F2-Path F3-Enter Name Esc-End"}) {
    EXPECT_NE(screen.find(text), std::string::npos) << text << " in\n" << screen;
  }
  EXPECT_EQ(screen.find("notes"), std::string::npos);
  EXPECT_EQ(tk.fileCount, 2);
  EXPECT_EQ(tk.chosenEntry, "BETA");
  EXPECT_EQ(tk.databasePath, "BETA.dbf");
  ASSERT_EQ(tk.databaseOpen, 1);
  EXPECT_EQ(tk.recordCount, 2);

  // The next run starts on the entry left highlighted.
  c.runAgain("Enter");
  EXPECT_EQ(tk.chosenEntry, "BETA");
  EXPECT_EQ(tk.databaseOpen, 1);
}

TEST(FileChooser, CancellingLeavesNothingOpen) {
  struct Case {
    const char* what;
    const char* script;
  };
  const Case cases[] = {
      {"Esc", "Esc"},
      {"the Exit entry", "Enter"},
      {"a sideways move", "Left"},
      {"a sideways move to the right", "Right"},
      {"an empty typed name, then Esc", "F3 Enter Esc"},
  };
  for (const Case& k : cases) {
    Chooser c;
    gyro_test::numberedTable(1).save("OPEN.DBF");
    auto dev = device::Device::headless(k.script);
    toolkit::ToolkitState tk(*dev, toolkit::Program::Front);
    tk.databasePath = "OPEN.DBF";
    toolkit::openDatabase(tk);
    ASSERT_EQ(tk.databaseOpen, 1);
    toolkit::chooseFile(tk);
    EXPECT_EQ(tk.databaseOpen, 0) << k.what;
    EXPECT_FALSE(tk.databaseFile.isOpen()) << k.what;
    EXPECT_EQ(tk.databasePath, "") << k.what;
    EXPECT_EQ(tk.chosenItem, 0) << k.what;
  }
}

TEST(FileChooser, TypedNames) {
  struct Case {
    const char* typed;
    const char* path;        // databasePath made of it
    std::int32_t records;    // of the table opened
  };
  const Case cases[] = {
      {"beta", "beta.dbf", 2},                 // ".dbf" added; names match without regard to case
      {"sub/OTHER.XYZ", "sub/OTHER.XYZ", 4},   // an extension of its own is kept
      {"sub\\gamma", "sub\\gamma.dbf", 3},     // a name with a folder is taken as it is
      {"GAMMA", "sub/GAMMA.dbf", 3},           // a bare name is looked for in the folder
  };
  for (const Case& k : cases) {
    Chooser c;
    if (std::string(k.path).rfind("sub/G", 0) == 0) c.folderSetting = "sub/";
    toolkit::ToolkitState& tk = c.run(std::string("F3 \"") + k.typed + "\" Enter");
    EXPECT_EQ(tk.databasePath, k.path) << k.typed;
    EXPECT_EQ(tk.databaseOpen, 1) << k.typed;
    EXPECT_EQ(tk.recordCount, k.records) << k.typed;
  }
}

TEST(FileChooser, NewPathAnswers) {
  struct Case {
    const char* typed;
    const char* folder;      // currentFolder made of it
  };
  const Case cases[] = {
      {"sub/", "sub/"},
      {"./sub", "./sub/"},       // a separator is added at the end of a folder written with them
      {".\\sub", ".\\sub\\"},
      {"sub", "sub/"},           // a bare folder name: the names in it follow a separator
      {"SUB", "SUB/"},
  };
  for (const Case& k : cases) {
    Chooser c;
    // Rows of the new list: Exit, new path, name, GAMMA.
    toolkit::ToolkitState& tk = c.run(std::string("F2 \"") + k.typed + "\" Enter Down Down Down Enter");
    EXPECT_EQ(tk.currentFolder, k.folder) << k.typed;
    EXPECT_EQ(tk.databasePath, std::string(k.folder) + "GAMMA.dbf") << k.typed;
    EXPECT_EQ(tk.databaseOpen, 1) << k.typed;
    EXPECT_EQ(tk.recordCount, 3) << k.typed;
  }
}

TEST(FileChooser, NoFilesFound) {
  Chooser c;
  c.folderSetting = "nothing/";
  // The message, then an empty answer for the new path: nothing opened.
  toolkit::ToolkitState& tk = c.run("Enter Enter");
  EXPECT_NE(c.firstScreen().find("No files found in nothing/"), std::string::npos) << c.firstScreen();
  EXPECT_EQ(tk.databaseOpen, 0);
  EXPECT_EQ(tk.databasePath, "");
  EXPECT_EQ(tk.currentFolder, "");

  // A folder without a separator (a bare drive) gets none; then one that holds a table.
  toolkit::ToolkitState& again = c.run("Enter \"C:\" Enter text second.txt Enter \"./sub\" Enter Down Down Down Enter");
  EXPECT_NE(c.folder.read("second.txt").find("No files found in C:"), std::string::npos)
      << c.folder.read("second.txt");
  EXPECT_EQ(again.databasePath, "./sub/GAMMA.dbf");
  EXPECT_EQ(again.databaseOpen, 1);

  Chooser empty;
  std::filesystem::remove(empty.folder.path() / "ALPHA.DBF");
  std::filesystem::remove(empty.folder.path() / "BETA.DBF");
  empty.run("Enter Enter");
  EXPECT_NE(empty.firstScreen().find("No files found"), std::string::npos);
  EXPECT_EQ(empty.firstScreen().find("No files found in"), std::string::npos);
}

TEST(FileChooser, ADamagedTableIsReported) {
  Chooser c;
  c.folder.write("BAD.DBF", std::string("\x8b\x01\x01\x01", 4) + std::string(60, '\0'));
  // Rows: Exit, new path, name, ALPHA, BAD, BETA.
  toolkit::ToolkitState& tk = c.run("Down Down Down Down Enter text message.txt Enter");
  EXPECT_EQ(tk.databasePath, "BAD.dbf");
  EXPECT_EQ(tk.databaseOpen, 0);
  EXPECT_NE(c.folder.read("message.txt").find("Problems opening file named:BAD.dbf"), std::string::npos);
}

TEST(FileChooser, ReopenOpensTheCurrentTableWithoutAsking) {
  Chooser c;
  auto dev = device::Device::headless("");   // any key read would end the test
  toolkit::ToolkitState tk(*dev, toolkit::Program::Front);
  tk.databasePath = "sub/GAMMA.DBF";
  toolkit::reopenDatabase(tk);
  EXPECT_EQ(tk.databaseOpen, 1);
  EXPECT_EQ(tk.recordCount, 3);
  EXPECT_EQ(tk.recordLength, 9);
  EXPECT_FALSE(tk.reopenSilently);
  toolkit::reopenDatabase(tk);   // again, as after a child program
  EXPECT_EQ(tk.databaseOpen, 1);
  EXPECT_EQ(tk.databasePath, "sub/GAMMA.DBF");
}

TEST(FileChooser, ListHoldsTheFirst250FilesSorted) {
  gyro_test::TempFolder folder;
  std::set<std::string> made;
  for (int i = 251; i >= 1; --i) {
    char name[16];
    std::snprintf(name, sizeof name, "T%03d.%s", (i * 37) % 251 + 1, i % 2 == 0 ? "DBF" : "dbf");
    folder.write(name, "");
    made.insert(std::string(name).substr(0, 4));
  }
  folder.write("T999.GRF", "");
  auto dev = device::Device::headless("");
  toolkit::ToolkitState tk(*dev, toolkit::Program::Front);
  toolkit::buildFileList(tk);
  ASSERT_EQ(tk.fileCount, 250);
  ASSERT_EQ(tk.fileList.size(), 251u);
  EXPECT_TRUE(std::is_sorted(tk.fileList.begin() + 1, tk.fileList.end()));
  EXPECT_EQ(std::set<std::string>(tk.fileList.begin() + 1, tk.fileList.end()).size(), 250u);
  // The ones kept are the first 250 the folder lists, not the first 250 in sorted order.
  std::vector<std::string> listed = device::files::listMatching("", "*.DBF");
  ASSERT_EQ(listed.size(), 251u);
  listed.resize(250);
  for (std::string& name : listed) name.resize(4);
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(std::vector<std::string>(tk.fileList.begin() + 1, tk.fileList.end()), listed);
  for (int i = 1; i <= 250; ++i) EXPECT_TRUE(made.count(tk.fileList[i])) << tk.fileList[i];

  // They scroll in the list: End reaches the last one (plot-file mode only returns it).
  auto listDev = device::Device::headless("End Enter");
  toolkit::ToolkitState lister(*listDev, toolkit::Program::Front);
  lister.plotFileMode = true;
  lister.fileMask = "*.dbf";
  toolkit::chooseFile(lister);
  EXPECT_EQ(lister.fileCount, 250);
  EXPECT_EQ(lister.chosenEntry, tk.fileList[250]);
}

// The list window sits lower the shorter the list (its top row rounded, halves to even, and
// never above row 3), below the program heading that fills row 1 in the window colours.
TEST(FileChooser, ListWindowPlacement) {
  struct Case {
    int files;
    int topRow;   // of the window's frame
  };
  // Entries = files + 3: 4 -> 9, 6 -> 7.5 -> 8, 9 -> 5.25 -> 5, 10 -> 4.5 -> 4, 18 and on -> 3.
  const Case cases[] = {{1, 9}, {3, 8}, {6, 5}, {7, 4}, {15, 3}, {40, 3}};
  for (const Case& k : cases) {
    gyro_test::TempFolder folder;
    for (int i = 1; i <= k.files; ++i) folder.write("T" + std::to_string(100 + i) + ".DBF", "");
    auto dev = device::Device::headless("Esc");
    toolkit::ToolkitState tk(*dev, toolkit::Program::Front);
    tk.colours.window = {1, 3};
    tk.programHeading = "HEADING";
    toolkit::chooseFile(tk);
    const device::Screen& screen = dev->screen();
    int top = 0;
    for (int row = 2; row <= 25 && top == 0; ++row) {
      for (int col = 1; col <= 80; ++col) {
        if (screen.cell(row, col).ch == 218) {   // the frame's top left corner
          top = row;
          break;
        }
      }
    }
    EXPECT_EQ(top, k.topRow) << k.files << " files";
    EXPECT_EQ(screen.cell(1, 1).ch, 'H') << k.files << " files";
    for (int col : {1, 8, 79}) EXPECT_EQ(screen.cell(1, col).attr, 0x31) << "column " << col;
    EXPECT_NE(screen.cell(1, 80).attr, 0x31);
  }
}

// A scrolled list reopens where it was left; a shorter list after a change of folder starts
// from its top with the highlight on the same row, never on rows past its end.
TEST(FileChooser, ReopensWhereTheListWasLeft) {
  gyro_test::TempFolder folder;
  for (int i = 1; i <= 30; ++i) gyro_test::numberedTable(i).save("T" + std::to_string(100 + i) + ".DBF");
  std::filesystem::create_directory(folder.path() / "sub");
  gyro_test::numberedTable(41).save("sub/A.DBF");
  gyro_test::numberedTable(42).save("sub/B.DBF");

  // 33 entries in 18 rows: two pages down show entries 16 to 33; two rows down is entry 18.
  auto dev = device::Device::headless("PgDn PgDn Down Down Esc");
  toolkit::ToolkitState tk(*dev, toolkit::Program::Front);
  toolkit::chooseFile(tk);
  EXPECT_EQ(tk.databaseOpen, 0);

  auto again = device::Device::headless("Enter");
  tk.dev = again.get();
  toolkit::chooseFile(tk);
  EXPECT_EQ(tk.chosenEntry, "T115");
  EXPECT_EQ(tk.recordCount, 15);

  // In sub: Exit, new path, name, A, B; the bar starts on row 3 and moves to A.
  auto other = device::Device::headless("F2 \"sub\" Enter text sub.txt Down Enter");
  tk.dev = other.get();
  toolkit::chooseFile(tk);
  EXPECT_NE(folder.read("sub.txt").find("Exit this option"), std::string::npos) << folder.read("sub.txt");
  EXPECT_EQ(tk.chosenEntry, "A");
  EXPECT_EQ(tk.databasePath, "sub/A.dbf");
  EXPECT_EQ(tk.recordCount, 41);
}

// Names with more dots than the extension's are listed without the extension only, and the
// entry chosen opens that very table.
TEST(FileChooser, NamesWithSeveralDots) {
  gyro_test::TempFolder folder;
  gyro_test::numberedTable(5).save("survey.2020.dbf");
  gyro_test::numberedTable(6).save("survey.2021.DBF");
  gyro_test::numberedTable(7).save("survey.dbf");
  // Rows: Exit, new path, name, survey, survey.2020, survey.2021.
  auto dev = device::Device::headless("Down Down Down Down Down Enter");
  toolkit::ToolkitState tk(*dev, toolkit::Program::Front);
  toolkit::chooseFile(tk);
  EXPECT_EQ(tk.fileList, (std::vector<std::string>{"", "survey", "survey.2020", "survey.2021"}));
  EXPECT_EQ(tk.chosenEntry, "survey.2021");
  EXPECT_EQ(tk.databasePath, "survey.2021.dbf");
  ASSERT_EQ(tk.databaseOpen, 1);
  EXPECT_EQ(tk.recordCount, 6);
}

TEST(FileChooser, PlotFilesWithTheirTitles) {
  Chooser c;
  c.folder.write("B.GRF", "Second plot\r\nGYRO\r\n");
  c.folder.write("A.grf", std::string(60, 'x') + "\r\n");
  c.folder.write("C.GRF", "");
  auto dev = device::Device::headless("text list.txt Down Down Down Down Enter");
  toolkit::ToolkitState tk(*dev, toolkit::Program::Front);
  tk.plotFileMode = true;
  tk.fileMask = "*.GRF";
  tk.showFileTitles = true;
  toolkit::buildFileList(tk);
  const std::string title50(50, 'x');
  ASSERT_EQ(tk.fileList, (std::vector<std::string>{"", "A \xCD " + title50, "B \xCD Second plot", "C \xCD "}));

  toolkit::chooseFile(tk);
  EXPECT_EQ(tk.chosenEntry, "B \xCD Second plot");
  EXPECT_EQ(tk.databaseOpen, 0);
  EXPECT_NE(c.folder.read("list.txt").find("B ═ Second plot"), std::string::npos) << c.folder.read("list.txt");

  // Leaving plot-file mode lists tables again.
  tk.plotFileMode = false;
  tk.showFileTitles = false;
  toolkit::buildFileList(tk);
  EXPECT_EQ(tk.fileList, (std::vector<std::string>{"", "ALPHA", "BETA"}));
}

}  // namespace

namespace {

// Every real table, picked by name in the chooser over its folder, opens with its record
// count: the dBASE III ones and the dBASE IV one alike.
TEST(FileChooser, RealTablesThroughTheChooser) {
  GYRO_REQUIRE_SHARED_DBF();
  const std::string shared = gyro_test::sharedDbfFolder().string() + "/";
  struct Table {
    const char* name;
    std::int32_t records;
  };
  const Table tables[] = {{"carts", 0},       {"columbus", 49},          {"dbase_03", 14},
                          {"dbase_83", 67},   {"dbase_8b", 10},          {"fylk-val", 97},
                          {"innaklkvt20180904", 3416}, {"merge", 6630},   {"ms__khdm", 193},
                          {"nc", 100},        {"nyadjwts", 281},         {"storms_xyz", 71},
                          {"test", 500},      {"tl_2019_01_place", 587}, {"words", 60247}};
  // Each table typed by name, and picked from the list (in which the tables stand in the
  // order above, below the three fixed entries).
  for (int k = 0; k < static_cast<int>(std::size(tables)); ++k) {
    const Table& t = tables[k];
    std::string downs;
    for (int d = 0; d < k + 3; ++d) downs += "Down ";
    for (const std::string& script : {std::string("F3 \"") + t.name + "\" Enter", downs + "Enter"}) {
      auto dev = device::Device::headless(script);
      toolkit::ToolkitState tk(*dev, toolkit::Program::Front);
      tk.currentFolder = shared;
      toolkit::chooseFile(tk);
      EXPECT_EQ(tk.databasePath, shared + t.name + ".dbf") << script;
      EXPECT_EQ(tk.fileCount, 15) << t.name;
      std::vector<std::string> names(tk.fileList.begin() + 1, tk.fileList.end());
      EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
      EXPECT_EQ(names[static_cast<std::size_t>(k)], t.name);
      EXPECT_EQ(tk.databaseOpen, 1) << script;
      EXPECT_EQ(tk.recordCount, t.records) << script;
    }
  }
}

}  // namespace
