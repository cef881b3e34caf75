// The help viewer vxhelp, started as the programs start it (through the command interpreter,
// continuing the key script), on the two help texts of the suite and on files of a test's own.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "device/commands.h"
#include "device/device.h"
#include "tests/support/png_reader.h"
#include "tests/support/temp_folder.h"

namespace {

// The text lines of a topic of a help file in the source tree, as the viewer shows them
// (short lines only, so no wrapping), trailing blank lines cut.
std::vector<std::string> topicLines(const std::string& file, const std::string& key) {
  std::ifstream in(std::string(GYRO_SOURCE_DIR) + "/tools/help/" + file, std::ios::binary);
  std::vector<std::string> lines;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("##", 0) == 0) {
      if (inside) break;
      inside = line.substr(0, line.find(' ')) == key;
      continue;
    }
    if (inside) lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

class VxhelpTest : public ::testing::Test {
 protected:
  // Runs the command line under `script` and returns the viewer's exit status.
  int run(const std::string& line, const std::string& script) {
    dev = device::Device::headless(script);
    return device::runCommand(*dev, line);
  }
  // Row r (from 1) of a text dump, trailing blanks cut, as UTF-8.
  std::string row(const std::string& dump, int r) {
    std::istringstream in(folder.read(dump));
    std::string line;
    for (int i = 0; i < r && std::getline(in, line); ++i) {
    }
    return line;
  }

  gyro_test::TempFolder folder;
  std::unique_ptr<device::Device> dev;
};

TEST_F(VxhelpTest, ShowsTheTopicOfTheKeyAndScrollsThroughIt) {
  const std::vector<std::string> lines = topicLines("qvhelp.330", "##3DPLOT");
  ASSERT_GT(lines.size(), 23u) << "the topic should need scrolling";
  const int count = static_cast<int>(lines.size());
  ASSERT_EQ(run("vxhelp qvhelp.330 /31 /K##3DPLOT",
                "text a.txt Down text b.txt End text c.txt PgUp text d.txt Home text e.txt Esc"),
            0);
  EXPECT_EQ(row("a.txt", 1), " The 3-D plot screen");
  EXPECT_EQ(row("a.txt", 2), " " + lines[0]);
  EXPECT_NE(row("a.txt", 25).find("Esc: end"), std::string::npos);
  EXPECT_NE(row("a.txt", 25).find("Lines 1-23 of " + std::to_string(count)), std::string::npos);
  EXPECT_EQ(row("b.txt", 2), " " + lines[1]);
  EXPECT_EQ(row("c.txt", 24), " " + lines.back());
  EXPECT_EQ(row("d.txt", 2), " " + lines[static_cast<std::size_t>(std::max(0, count - 23 - 22))]);
  EXPECT_EQ(row("e.txt", 2), " " + lines[0]);
}

TEST_F(VxhelpTest, EachProgramsTopicIsInItsHelpFile) {
  struct Case {
    const char* line;
    const char* title;
  } cases[] = {
      {"vxhelp qvhelp.330 /31 /K##3DPLOT", " The 3-D plot screen"},
      {"vxhelp qvgyro.hlp /31 /K##GRAF", " GYRO - XYZ Data Visualization"},
      {"vxhelp qvhelp.330 /7", " The 3-D plot screen"},              // no topic: the first
      {"vxhelp QVGYRO.HLP /31 /k##graf", " GYRO - XYZ Data Visualization"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_EQ(run(c.line, "text t.txt Esc"), 0);
    EXPECT_EQ(row("t.txt", 1), c.title);
  }
}

// The text shows in the colours of the code (background * 16 + foreground); the title bar
// and the key hint in their reverse.
TEST_F(VxhelpTest, TheColourCodeGivesTheTextAndBarColours) {
  const std::uint32_t black = 0x000000, blue = 0x0000AA, grey = 0xAAAAAA;
  struct Case {
    const char* line;
    std::uint32_t text;   // the background of a blank cell of the text
    std::uint32_t bar;    // the background of the title bar
  } cases[] = {
      {"vxhelp qvhelp.330 /31 /K##3DPLOT", blue, grey},
      {"vxhelp qvhelp.330 /7", black, grey},
      {"vxhelp qvhelp.330 /112", grey, black},
      {"vxhelp qvhelp.330 /79", 0xAA0000, grey},   // bright white shows as grey behind
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_EQ(run(c.line, "snap s.png Esc"), 0);
    const device::RgbImage picture = gyro_test::readPngFile((folder.path() / "s.png").string());
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 400);   // 80 x 25 cells of 8 x 16 pixels
    auto at = [&](int row, int column) {   // the top left pixel of a cell
      return picture.pixels[static_cast<std::size_t>((row - 1) * 16 * 640 + (column - 1) * 8)] & 0xFFFFFF;
    };
    EXPECT_EQ(at(13, 80), c.text);
    EXPECT_EQ(at(1, 80), c.bar);
    EXPECT_EQ(at(25, 80), c.bar);
  }
}

// The help texts name every menu entry, button and file of their program as the program
// shows it, so that a user can find what is on the screen.
TEST(HelpTexts, NameEveryMenuEntryButtonAndFile) {
  struct Case {
    const char* file;
    std::vector<std::string> names;
  } cases[] = {
      {"qvhelp.330",
       {"< Exit >", "< print >", "< cap/PCX >", "< get colors >", "< help >", "< options >",
        "< Menu >", "< axes >", "< screen >", "< graph >", "< default >", "< b&w >",
        "< Small >", "< Medium >", "< Large >", "3D Gyro Options",
        "A) Display rays from origin", "B) Display X Y Z axes", "C) Display box",
        "D) Display points as dots", "E) Display points as circles",
        "F) Display points as patterns", "G) Display rays within box",
        "H) Save plot as a .GRF file", "I) Define a Print/PCX Title for plot",
        "X) Exit this option", "Print size:", "Enter PCX save file name (.PCX):",
        "Specify name of save file (.GRF assumed)", "QV3.ini", "QVSWAP.ACE", "mchoice.ini",
        "PRINT001.PNG", "/D:", "/P"}},
      {"qvgyro.hlp",
       {"Choose Analysis Option", "A) 3D XYZ Data Visualization Plot",
        "M) Modify/Edit database records", "P) Choose a saved GRF Plot to display",
        "S) ChooSe a database to open", "Q) Quit to DOS", "X) Exit, return to main menu",
        "Enter 3 numeric fields #s to use (ie 1,3,2) (Enter cancels):",
        "Enter a grouping variable by number or Enter for none:", "Exit this option",
        "Choose new path", "Enter choice by name", "QV3.ini", "pass.ace", "PASS.ACE", ".mv",
        "QVSWAP.ACE", ".GRF", ".PCX", "mchoice.ini", "qv3entry.exe"}},
  };
  for (const Case& c : cases) {
    std::ifstream in(std::string(GYRO_SOURCE_DIR) + "/tools/help/" + c.file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(text.empty()) << c.file;
    for (const std::string& name : c.names)
      EXPECT_NE(text.find(name), std::string::npos) << c.file << " does not name " << name;
  }
}

TEST_F(VxhelpTest, LeftAndRightStepThroughTheTopics) {
  folder.write("own.hlp",
               "notes for writers\r\n##ONE First topic\r\none\r\n##TWO\r\ntwo\r\n"
               "##THREE Third\r\nthree\r\n");
  ASSERT_EQ(run("vxhelp own.hlp /31 /K##TWO",
                "text a.txt Right text b.txt Right text c.txt Left Left Left text d.txt Esc"),
            0);
  EXPECT_EQ(row("a.txt", 1), " TWO");
  EXPECT_EQ(row("a.txt", 2), " two");
  EXPECT_EQ(row("b.txt", 1), " Third");
  EXPECT_EQ(row("c.txt", 1), " Third");    // stays on the last topic
  EXPECT_EQ(row("d.txt", 1), " First topic");
  EXPECT_EQ(row("d.txt", 2), " one");
}

TEST_F(VxhelpTest, AnUnknownTopicShowsTheFirstWithANote) {
  folder.write("own.hlp", "##ONE First topic\none\n");
  ASSERT_EQ(run("vxhelp own.hlp /31 /K##NOPE", "text a.txt Esc"), 0);
  EXPECT_EQ(row("a.txt", 1), " No topic ##NOPE in own.hlp: First topic");
  EXPECT_EQ(row("a.txt", 2), " one");
}

TEST_F(VxhelpTest, TheCurrentFolderComesBeforeTheProgramsFolder) {
  folder.write("qvhelp.330", "##3DPLOT Local copy\nlocal\n");
  ASSERT_EQ(run("vxhelp qvhelp.330 /31 /K##3DPLOT", "text a.txt Esc"), 0);
  EXPECT_EQ(row("a.txt", 1), " Local copy");
}

TEST_F(VxhelpTest, LongLinesAreWrappedAtBlanks) {
  folder.write("own.hlp", "##ONE One\n  " + std::string(60, 'a') + " " + std::string(30, 'b') + "\n");
  ASSERT_EQ(run("vxhelp own.hlp /31", "text a.txt Esc"), 0);
  EXPECT_EQ(row("a.txt", 2), "   " + std::string(60, 'a'));
  EXPECT_EQ(row("a.txt", 3), "   " + std::string(30, 'b'));
}

// An indented word longer than the row (a path, an address) once wrapped for ever, so that
// F1 in a menu or H on the plot froze the program: it is cut at the row's edge.
TEST_F(VxhelpTest, AnIndentedWordLongerThanTheRowIsCutAtItsEdge) {
  folder.write("B2.HLP", "##A Topic\n  " + std::string(80, 'x') + "\n");
  ASSERT_EQ(run("vxhelp B2.HLP /31", "text a.txt Esc"), 0);
  EXPECT_EQ(row("a.txt", 1), " Topic");
  EXPECT_EQ(row("a.txt", 2), "   " + std::string(76, 'x'));
  EXPECT_EQ(row("a.txt", 3), "   xxxx");
}

TEST_F(VxhelpTest, AMissingFileGetsOneScreenThatOnlyEscEnds) {
  ASSERT_EQ(run("vxhelp nothere.hlp /31 /K##3DPLOT", "Down Enter text a.txt Esc \"z\""), 0);
  EXPECT_NE(folder.read("a.txt").find("The help file nothere.hlp cannot be found."), std::string::npos)
      << folder.read("a.txt");
  // The calling program goes on with the script where the viewer left it.
  EXPECT_EQ(dev->takeKey(), "z");
}

}  // namespace
