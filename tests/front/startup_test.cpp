// "QV3.ini", the pass file read and written back, and the command line's saved plot.
#include "front/startup.h"

#include <gtest/gtest.h>

#include "device/program_exit.h"
#include "front/module_menu.h"
#include "tests/front/front_fixture.h"
#include "tests/support/scoped_env.h"
#include "tests/support/screen_reader.h"

namespace {

using front_test::FrontFixture;

// Checks the program's start: the settings from "QV3.ini", the pass file exchanged with the main
// menu, the title screen, and a plot named on the command line. The smaller tests call the single
// steps on a fixture's state, while the larger ones run startFrontProgram with a key script and
// look at the files and screens it leaves. The settings come first because their data folder
// decides where the pass file and bare table names are looked up. The program ends by throwing
// ProgramExit, so a full run must be expected to throw, and its results are read afterwards.
std::string iniText(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// The order is fixed: data folder, screen mode, then foreground and background for screen, window,
// hot key and highlight, then two lines the tests do not compare, the printer setting, and the
// printer's kind and port.
const std::vector<std::string> kFullIni = {"C:\\QV\\", "12", "15", "1", "0", "7", "14", "1",
                                           "15", "4", "0", "0", "LPT2:", "PRINTER:1,2"};

// A flat copy of the settings under test. It is filled by position in kDefaults, settingsOf and
// the test cases, so a member added or moved here has to be added or moved in each of them.
struct Settings {
  std::string dataFolder;
  double mode, screenFg, screenBg, windowFg, windowBg, hotFg, hotBg, highFg, highBg;
  std::string printerSetting;
  double printerKind, printerPort;
};

// Screen mode 2; colours 7 on 0 for screen, hot key and highlight, and 0 on 7 for the window;
// printer LPT1:, kind 0, port 1.
const Settings kDefaults{"", 2, 7, 0, 0, 7, 7, 0, 7, 0, "LPT1:", 0, 1};

Settings settingsOf(const toolkit::ToolkitState& tk) {
  const auto& c = tk.colours;
  return {tk.dataFolder, tk.configuredScreenMode, c.screen.foreground, c.screen.background,
          c.window.foreground, c.window.background, c.hotKey.foreground, c.hotKey.background,
          c.highlight.foreground, c.highlight.background, tk.printerSetting, tk.printerKind,
          tk.printerPort};
}

void expectSettings(const Settings& got, const Settings& want, const std::string& label) {
  EXPECT_EQ(got.dataFolder, want.dataFolder) << label;
  EXPECT_EQ(got.mode, want.mode) << label;
  // The eight colours are compared as one list, so a failure prints them all and a swapped pair
  // shows at once.
  EXPECT_EQ((std::vector<double>{got.screenFg, got.screenBg, got.windowFg, got.windowBg, got.hotFg,
                                 got.hotBg, got.highFg, got.highBg}),
            (std::vector<double>{want.screenFg, want.screenBg, want.windowFg, want.windowBg,
                                 want.hotFg, want.hotBg, want.highFg, want.highBg}))
      << label;
  EXPECT_EQ(got.printerSetting, want.printerSetting) << label;
  EXPECT_EQ(got.printerKind, want.printerKind) << label;
  EXPECT_EQ(got.printerPort, want.printerPort) << label;
}

TEST(ConfigurationTest, FullFileIsTakenAndAnythingShortGivesEveryDefault) {
  const Settings full{"C:\\QV\\", 12, 15, 1, 0, 7, 14, 1, 15, 4, "LPT2:", 1, 2};
  std::vector<std::string> twelve(kFullIni.begin(), kFullIni.begin() + 12);
  std::vector<std::string> thirteen(kFullIni.begin(), kFullIni.begin() + 13);
  std::vector<std::string> badNumber = kFullIni;
  // Index 4 is the window foreground. The folder, mode and screen colours before it are good, and
  // must come out as defaults all the same.
  badNumber[4] = "blue";
  struct Case {
    std::string label;
    // No value stands for a missing file, an empty string for a file without content; both must
    // give the defaults.
    std::optional<std::string> text;
    bool taken;
    Settings want;
  };
  const Case cases[] = {
      {"all 14 lines", iniText(kFullIni), true, full},
      {"12 lines", iniText(twelve), false, kDefaults},
      {"13 lines", iniText(thirteen), false, kDefaults},
      {"no file", std::nullopt, false, kDefaults},
      {"empty file", std::string(), false, kDefaults},
      {"a colour that is no number", iniText(badNumber), false, kDefaults},
  };
  for (const Case& c : cases) {
    FrontFixture fx;
    auto& tk = fx.f->tk;
    tk.dataFolder = "stale\\";   // read before a failure or not: the default wins
    // The view points into the string held by the case, which outlives the call.
    std::optional<std::string_view> text;
    if (c.text) text = *c.text;
    EXPECT_EQ(front::loadConfigurationText(tk, text), c.taken) << c.label;
    expectSettings(settingsOf(tk), c.want, c.label);
  }
}

TEST(ConfigurationTest, PrinterLineGivesKindAndPort) {
  struct Case {
    std::string line14;
    double kind, port;
  };
  // The kind is the number after the colon and the port the one after the comma, each found
  // without the other: "PRINTER:2" keeps port 1, and "LASER, 3" keeps kind 0.
  const Case cases[] = {{"PRINTER:1,2", 1, 2}, {"X", 0, 1}, {"PRINTER:2", 2, 1},
                        {"LASER, 3", 0, 3}, {"", 0, 1}};
  for (const Case& c : cases) {
    FrontFixture fx;
    std::vector<std::string> lines = kFullIni;
    lines[13] = c.line14;
    const std::string text = iniText(lines);
    front::loadConfigurationText(fx.f->tk, text);
    EXPECT_EQ(fx.f->tk.printerKind, c.kind) << c.line14;
    EXPECT_EQ(fx.f->tk.printerPort, c.port) << c.line14;
  }
}

TEST(ConfigurationTest, EmptyFirstLineIsAnEmptyDataFolderAndFileIsReadFromCurrentFolder) {
  FrontFixture fx;
  std::vector<std::string> lines = kFullIni;
  // The default data folder is empty too, so the folder alone would prove nothing. Mode 12 and
  // LPT2: show that the file was accepted with its first line empty.
  lines[0] = "";
  fx.folder.write("QV3.ini", iniText(lines));
  front::loadConfiguration(*fx.f);
  EXPECT_EQ(fx.f->tk.dataFolder, "");
  EXPECT_EQ(fx.f->tk.configuredScreenMode, 12);
  EXPECT_EQ(fx.f->tk.printerSetting, "LPT2:");
}

TEST(PassFileTest, LinesGiveDatabaseTagAndNumbers) {
  struct Case {
    std::vector<std::string> lines;
    std::string database, tag;
    double code, value;
  };
  // "NULL" and an empty first line both mean no database. The two numbers of the third line may be
  // parted by blanks or a comma, and stay 0 when the line is missing.
  const Case cases[] = {
      {{"C:\\DATA\\TREES.DBF", "MAIN", " 1  7 "}, "C:\\DATA\\TREES.DBF", "MAIN", 1, 7},
      {{"NULL", "MAIN", " 2  3 "}, "", "MAIN", 2, 3},
      {{"TREES.DBF", "", " 1  7 "}, "TREES.DBF", "", 1, 7},
      {{"TREES.DBF"}, "TREES.DBF", "", 0, 0},   // a short file: what was read stays
      {{"", "MAIN", "4,5"}, "", "MAIN", 4, 5},
      {{"TREES.DBF", "   ", " 1  7 "}, "TREES.DBF", "   ", 1, 7},   // blanks are not empty
  };
  for (const Case& c : cases) {
    FrontFixture fx;
    front::readPassFileLines(*fx.f, c.lines);
    const std::string label = c.lines[0];
    EXPECT_EQ(fx.f->tk.databasePath, c.database) << label;
    EXPECT_EQ(fx.f->st.mainMenuTag, c.tag) << label;
    EXPECT_EQ(fx.f->st.passCode, c.code) << label;
    EXPECT_EQ(fx.f->st.passValue, c.value) << label;
  }
}

// A table named with a line end (a file name may hold any byte) must not break the pass
// file's three lines: it is written with blanks in their place.
TEST(PassFileTest, LineEndsInTheDatabaseNameAreWrittenAsBlanks) {
  FrontFixture fx;
  fx.f->tk.databasePath = "C:\\A\rB\nC\x1a.DBF";
  fx.f->st.passValue = 7;
  // The carriage return, the line feed and the 0x1A byte each become one blank, so the name keeps
  // its length. A number is written with a leading blank for its sign and a trailing blank, which
  // gives the two blanks between 2 and 7.
  EXPECT_EQ(front::passFileText(*fx.f), "C:\\A B C .DBF\r\nRESTART\r\n 2  7 \r\n");
}

TEST(PassFileTest, ReadFromDataFolderAndEntriesFollowTheTag) {
  FrontFixture fx;
  std::filesystem::create_directory(fx.folder.path() / "data");
  // The empty second line is the tag: the main menu did not start the program, so the menu gets no
  // exit entry.
  fx.folder.write("data/pass.ace", "NULL\r\n\r\n 1  5 \r\n");
  fx.f->tk.dataFolder = "data\\";
  front::readPassFile(*fx.f);
  front::prepareMenuEntries(*fx.f);
  EXPECT_EQ(fx.f->tk.databasePath, "");
  EXPECT_EQ(fx.f->st.passValue, 5);
  EXPECT_EQ(fx.f->st.menuEntries.size(), 7u) << "six entries after the unused entry 0";

  fx.f->st.mainMenuTag = "MAIN";
  // Preparing the entries again must rebuild the list, not add to it: with a tag it holds the
  // unused entry 0, the six entries and the exit.
  front::prepareMenuEntries(*fx.f);
  ASSERT_EQ(fx.f->st.menuEntries.size(), 8u);
  EXPECT_EQ(fx.f->st.menuEntries[7], "X) Exit, return to main menu");
}

TEST(PassFileTest, ReturnToMainMenuWritesPassFileBackAndEnds) {
  FrontFixture fx;
  fx.folder.write("pass.ace", "C:\\OLD.DBF\r\nMAIN\r\n 1  9 \r\n");
  front::readPassFile(*fx.f);
  fx.f->tk.databasePath.clear();   // no database in use any more
  try {
    // A normal return would reach FAIL, since the only proper way out of this call is the
    // exception.
    front::returnToMainMenu(*fx.f);
    FAIL() << "returnToMainMenu returned";
  } catch (const device::ProgramExit& exit) {
    EXPECT_EQ(exit.status, 0);
  }
  // The pass file is one file whatever the letter case of its name.
  EXPECT_EQ(fx.folder.read("pass.ace"), "NULL\r\nRESTART\r\n 2  9 \r\n");

  fx.f->tk.databasePath = "C:\\DATA\\TREES.DBF";
  fx.f->st.passValue = -1.5;
  // A minus sign takes the place of the leading blank, so only one blank stands between 2 and
  // -1.5.
  EXPECT_EQ(front::passFileText(*fx.f), "C:\\DATA\\TREES.DBF\r\nRESTART\r\n 2 -1.5 \r\n");
}

// A second line of blanks still says the main menu started the program: the menu offers
// "X) Exit", and Esc writes "PASS.ACE" back.
TEST(PassFileTest, ALineOfBlanksStillMeansTheMainMenu) {
  // The script saves the menu before Esc leaves it, because the screen is checked after the
  // program has ended.
  FrontFixture fx("text menu.txt Esc");
  fx.folder.write("pass.ace", "NULL\r\n  \r\n 1  9 \r\n");
  EXPECT_THROW(front::startFrontProgram(*fx.f), device::ProgramExit);
  const std::string menu = fx.folder.read("menu.txt");
  EXPECT_NE(menu.find("X) Exit, return to main menu"), std::string::npos) << menu;
  EXPECT_EQ(fx.folder.read("pass.ace"), "NULL\r\nRESTART\r\n 2  9 \r\n");
}

TEST(PassFileTest, WithoutMainMenuEscLeavesPassFileAlone) {
  FrontFixture fx;
  fx.folder.write("pass.ace", "TREES.DBF\r\n\r\n 1  9 \r\n");
  front::readPassFile(*fx.f);
  EXPECT_THROW(front::returnToMainMenu(*fx.f), device::ProgramExit);
  // The program still ends, but the file must stay unchanged byte for byte, with neither RESTART
  // nor the code 2 in it.
  EXPECT_EQ(fx.folder.read("pass.ace"), "TREES.DBF\r\n\r\n 1  9 \r\n");
}

TEST(TitleScreenTest, TitleDataFolderAndPause) {
  FrontFixture fx;
  auto& c = fx.f->console();
  c.setTextMode();
  // Set before the title is drawn, since the checks below expect its text in colour 15 and the
  // cleared background in colour 1.
  c.setTextColour(15, 1);
  c.clearScreen();
  fx.f->tk.dataFolder = "C:\\";
  const double before = fx.dev->now();
  front::showTitleScreen(*fx.f);
  const auto& s = fx.dev->screen();
  EXPECT_EQ(testsupport::rowSpan(s, 12, 36, 43), "QUORVANT");
  EXPECT_EQ(testsupport::rowSpan(s, 14, 26, 54), "GYRO - XYZ Data Visualization") << testsupport::screenDump(s);
  // Column 29 - 3 / 2 = 27.5, to the nearest even integer 28.
  EXPECT_EQ(testsupport::rowSpan(s, 20, 28, 52), "Default file path is :C:\\");
  // The blank in column 27 proves the rounding: a line started one column too early would put its
  // "D" here.
  EXPECT_EQ(testsupport::charAt(s, 20, 27), ' ');
  EXPECT_EQ(testsupport::foregroundAt(s, 12, 36), 15);
  EXPECT_EQ(testsupport::backgroundAt(s, 1, 1), 1);
  EXPECT_NEAR(fx.dev->now() - before, 2.25, 0.01);
}

TEST(TitleScreenTest, ShownOnlyWithoutDatabaseAndWithoutCommandLine) {
  struct Case {
    std::string label, passFile, commandLine, script;
    bool title;
  };
  // Each script must bring the program to its end, as the run is expected to throw. The last one
  // needs Enter first, to answer the message about the plot that was not found.
  const Case cases[] = {
      {"no pass file", "", "", "Esc", true},
      {"a pass file naming no table", "NULL\r\nMAIN\r\n 1  0 \r\n", "", "\"Q\"", true},
      {"a table from the pass file", "T.DBF\r\nMAIN\r\n 1  0 \r\n", "", "\"Q\"", false},
      {"a plot on the command line", "", "SALES", "Enter Esc", false},   // not found: a message
  };
  for (const Case& c : cases) {
    FrontFixture fx(c.script);
    toolkit::DbfWriter table({{"A", 'N', 4, 0}});
    std::string error;
    // T.DBF is saved for every case, so the pass file's table opens without a message that would
    // wait for a key.
    ASSERT_TRUE(table.save((fx.folder.path() / "T.DBF").string(), &error)) << error;
    if (!c.passFile.empty()) fx.folder.write("pass.ace", c.passFile);
    fx.f->st.commandLine = c.commandLine;
    EXPECT_THROW(front::startFrontProgram(*fx.f), device::ProgramExit) << c.label;
    // The title screen's pause of 2.25 seconds is the only time that passes here.
    EXPECT_NEAR(fx.dev->now(), c.title ? 2.25 : 0.0, 0.01) << c.label;
  }
}

// A table T.DBF of three numeric fields A, B and C and one record.
void saveAbcTable(const std::filesystem::path& at) {
  toolkit::DbfWriter table({{"A", 'N', 4, 0}, {"B", 'N', 4, 0}, {"C", 'N', 4, 0}});
  table.addRecord({"1", "2", "3"});
  std::string error;
  // ASSERT_TRUE returns from the function it stands in, so this helper has to stay void.
  ASSERT_TRUE(table.save(at.string(), &error)) << error;
}

TEST(CommandLineTest, SavedPlotOnTheCommandLineIsPlottedAndEndsTheProgram) {
  FrontFixture fx;
  gyro_test::ScopedEnv record("QV3_RECORD", (fx.folder.path() / "record.txt").string());
  fx.folder.installProgram("record_args", "QV3PLOTS");
  saveAbcTable(fx.folder.path() / "T.DBF");
  // The plot names its fields as C, B, A, the reverse of the table's order, so a swap file
  // starting with "C" shows that the order came from the plot.
  fx.folder.write("SALES.GRF", "\"A by B by C\"\r\nGYRO\r\nT.DBF\r\nC\r\nB\r\nA\r\n~~NONE\r\n");
  fx.f->st.commandLine = "SALES /P";
  try {
    front::startFrontProgram(*fx.f);
    FAIL() << "the program went on after the plot";
  } catch (const device::ProgramExit& exit) {
    EXPECT_EQ(exit.status, 0);
  }
  // The name was typed without an extension; the plot program gets it completed, followed by the
  // option as typed.
  EXPECT_EQ(fx.folder.read("record.txt"), "QV3PLOTS|SALES.GRF /P|\n");
  EXPECT_EQ(fx.crlfLines("QVSWAP.ACE")[0], "C");
}

// With a data folder set, the plot named on the command line is the file of that name in
// the current folder, where it was found, and not a namesake in the data folder.
TEST(CommandLineTest, PlotFoundInTheCurrentFolderIsTheOneRead) {
  FrontFixture fx;
  gyro_test::ScopedEnv record("QV3_RECORD", (fx.folder.path() / "record.txt").string());
  fx.folder.installProgram("record_args", "QV3PLOTS");
  std::vector<std::string> lines = kFullIni;
  lines[0] = "data\\";
  fx.folder.write("QV3.ini", iniText(lines));
  std::filesystem::create_directory(fx.folder.path() / "data");
  saveAbcTable(fx.folder.path() / "data" / "T.DBF");   // a bare table name is under the data folder
  fx.folder.write("SALES.GRF", "\"T\"\r\nGYRO\r\nT.DBF\r\nB\r\nC\r\nA\r\n~~NONE\r\n");
  // The namesake differs in its X field, so the first line of the swap file tells which plot was
  // read: "B" for the current folder, "C" for this one.
  fx.folder.write("data/SALES.GRF", "\"T\"\r\nGYRO\r\nT.DBF\r\nC\r\nA\r\nB\r\n~~NONE\r\n");
  fx.f->st.commandLine = "SALES";
  try {
    front::startFrontProgram(*fx.f);
    FAIL() << "the program went on";
  } catch (const device::ProgramExit& exit) {
    EXPECT_EQ(exit.status, 0);
  }
  EXPECT_EQ(fx.folder.read("record.txt"), "QV3PLOTS|SALES.GRF |\n");
  EXPECT_EQ(fx.crlfLines("QVSWAP.ACE")[0], "B") << "the fields of the current folder's SALES.GRF";
}

// Options alone name no plot: no message, the module menu, and every plot gets the options.
TEST(CommandLineTest, OptionsAloneGoToEveryPlot) {
  // After the menu is saved, "A" picks an analysis and "1,2,3" gives its three fields by number;
  // "Q" ends the program once the plot is made.
  FrontFixture fx("text menu.txt \"A\" \"1,2,3\" Enter Enter \"Q\"");
  gyro_test::ScopedEnv record("QV3_RECORD", (fx.folder.path() / "record.txt").string());
  fx.folder.installProgram("record_args", "QV3PLOTS");
  std::vector<std::string> lines = kFullIni;
  // The pass file and a bare table name are looked up in the data folder, so the folder in
  // kFullIni would lead away from the files written here.
  lines[0] = "";
  fx.folder.write("QV3.ini", iniText(lines));
  saveAbcTable(fx.folder.path() / "T.DBF");
  fx.folder.write("pass.ace", "T.DBF\r\n\r\n 1  0 \r\n");
  fx.f->st.commandLine = "/P";
  EXPECT_THROW(front::startFrontProgram(*fx.f), device::ProgramExit);
  const std::string menu = fx.folder.read("menu.txt");
  EXPECT_NE(menu.find("Choose Analysis Option"), std::string::npos) << menu;
  EXPECT_EQ(menu.find("not found"), std::string::npos) << menu;
  // A new plot has no file name, so only the separating blank and the options are left between the
  // bars.
  EXPECT_EQ(fx.folder.read("record.txt"), "QV3PLOTS| /P|\n");
}

TEST(StartUpTest, PassFileTableThatCannotBeOpenedIsReportedAndNoDatabaseIsInUse) {
  // The first screen saved is the message about the table, which Enter answers; the second is the
  // menu that follows. Each has to be saved before the next key replaces it.
  FrontFixture fx("text opening.txt Enter text menu.txt Esc");
  fx.folder.write("pass.ace", "MISSING.DBF\r\nMAIN\r\n 1  4 \r\n");
  try {
    front::startFrontProgram(*fx.f);
    FAIL() << "Esc did not end the program";
  } catch (const device::ProgramExit& exit) {
    EXPECT_EQ(exit.status, 0);
  }
  const std::string opening = fx.folder.read("opening.txt");
  EXPECT_NE(opening.find("Problems opening file named:MISSING.DBF"), std::string::npos) << opening;
  const std::string menu = fx.folder.read("menu.txt");
  EXPECT_NE(menu.find("NO DATABASE IN USE"), std::string::npos) << menu;
  EXPECT_NE(menu.find("X) Exit, return to main menu"), std::string::npos) << menu;
  // Without "QV3.ini" every setting is its default; the name stays in use for the pass file.
  EXPECT_EQ(fx.f->tk.configuredScreenMode, 2);
  EXPECT_EQ(fx.crlfLines("pass.ace"), (std::vector<std::string>{"MISSING.DBF", "RESTART", " 2  4 "}));
}

TEST(StartUpTest, HelpFromTheMenuCarriesTheScreenColoursAndTheModuleTopic) {
  // Esc is needed after F1 because the help program returns to the menu, which then has to be
  // left.
  FrontFixture fx("F1 Esc");
  gyro_test::ScopedEnv record("QV3_RECORD", (fx.folder.path() / "record.txt").string());
  fx.folder.installProgram("record_args", "vxhelp");
  std::vector<std::string> lines = kFullIni;   // screen colours 15 on 1
  lines[0] = "";
  fx.folder.write("QV3.ini", iniText(lines));
  EXPECT_THROW(front::startFrontProgram(*fx.f), device::ProgramExit);
  // The 31 joins both screen colours in one number: background 1 times 16 plus foreground 15.
  EXPECT_EQ(fx.folder.read("record.txt"), "vxhelp|qvgyro.hlp /31 /K##GRAF|\n");
}

TEST(CommandLineTest, NameAndOptionTail) {
  struct Case {
    std::string commandLine, name, optionTail;
  };
  // The first slash begins the option tail, even with no blank before it, and all options after it
  // stay together. Blanks around the name are dropped, and an empty name stays empty instead of
  // becoming ".GRF", which is how options alone are told from a plot.
  const Case cases[] = {
      {"SALES /P", "SALES.GRF", "/P"},
      {"SALES", "SALES.GRF", ""},
      {"PLOT1.OLD", "PLOT1.OLD", ""},
      {" SALES  /D:01001000 /P", "SALES.GRF", "/D:01001000 /P"},
      {"/P", "", "/P"},   // options alone: no plot
      {"C:\\PLOTS\\A.GRF/P", "C:\\PLOTS\\A.GRF", "/P"},
  };
  for (const Case& c : cases) {
    const front::CommandLinePlot got = front::splitCommandLine(c.commandLine);
    EXPECT_EQ(got.name, c.name) << c.commandLine;
    EXPECT_EQ(got.optionTail, c.optionTail) << c.commandLine;
  }
}

}  // namespace
