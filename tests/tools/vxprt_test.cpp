// The print utility VXPRT, run as the plot program runs it: through the command interpreter,
// on the screen the parent hands over. Captures read back as the screen's pixels; prints go
// to the print queue or to numbered picture files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "device/commands.h"
#include "device/console.h"
#include "device/device.h"
#include "device/pcx.h"
#include "device/program_exit.h"
#include "device/screen.h"
#include "tests/support/png_reader.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace {

// Width and height from a PNG file's header, or {0, 0}.
std::pair<int, int> pngSize(const std::string& bytes) {
  if (bytes.size() < 24 || bytes.substr(1, 3) != "PNG") return {0, 0};
  auto word = [&](std::size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
  };
  return {word(16), word(20)};
}

class VxprtTest : public ::testing::Test {
 protected:
  // A plot-like screen: a title, lines in several colours, a reprogrammed palette.
  void draw(int mode) {
    dev = device::Device::headless("");
    device::Console& console = dev->console();
    ASSERT_TRUE(console.setGraphicsMode(mode));
    console.placeCursor(1, 30);
    console.writeText("Iris in three dimensions");
    for (int c = 0; c < 16; ++c) console.drawLine(10 + 20 * c, 40, 300, 40 + 15 * c, c);
    console.fillBox(400, 100, 460, 180, 14);
    console.drawCircle(250, 220, 60, 2);
    if (mode != 2 && mode != 3) {
      console.setPalette(0, 0);
      console.setPalette(1, 65536 * 31 + 256 * 31 + 31);
      console.setPalette(2, 256 * 63);
    }
  }
  int run(const std::string& line) { return device::runCommand(*dev, line); }

  gyro_test::TempFolder folder;
  std::unique_ptr<device::Device> dev;
};

TEST_F(VxprtTest, ACaptureDecodesToTheScreensPixelsAndPalette) {
  struct Case {
    int mode;
    const char* line;
    const char* file;
  } cases[] = {
      {12, "VXPRT /SAVE (PLOT1.PCX) /MV", "PLOT1.PCX"},
      {9, "VXPRT /SAVE (ega.pcx) /ME", "ega.pcx"},
      {3, "VXPRT /SAVE (herc.PCX)", "herc.PCX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    draw(c.mode);
    ASSERT_EQ(run(c.line), 0);
    device::PcxImage image;
    std::string error;
    ASSERT_TRUE(device::decodePcx(folder.read(c.file), image, &error)) << error;
    const device::Screen& screen = dev->screen();
    ASSERT_EQ(image.width, screen.width());
    ASSERT_EQ(image.height, screen.height());
    const device::RgbImage shown = device::renderScreen(screen);
    for (int i = 0; i < image.width * image.height; ++i) {
      if (screen.info().colours == 16) {
        ASSERT_EQ(image.pixels[i], screen.pixels()[i]) << "pixel " << i;
      }
      ASSERT_EQ(image.palette[image.pixels[i]], shown.pixels[i] & 0xFFFFFF) << "pixel " << i;
    }
  }
}

TEST_F(VxprtTest, ANameEndingInPngGetsAPngAndTheNameIsOnlyAFileName) {
  draw(12);
  ASSERT_EQ(run("VXPRT /SAVE (shot.png) /MV"), 0);
  EXPECT_EQ(pngSize(folder.read("shot.png")), std::make_pair(640, 480));
  ASSERT_EQ(run("VXPRT /SAVE ($(touch hacked); x (1).PCX) /MV"), 0);
  EXPECT_TRUE(folder.exists("$(touch hacked); x (1).PCX"));
  EXPECT_FALSE(folder.exists("hacked"));
}

// The utility says on the screen it was handed where the picture or the print went, or why
// it failed, until a key comes: a key script takes a text dump of the box and ends it, and
// the parent goes on after that key.
TEST_F(VxprtTest, AMessageBoxOnTheHandedScreenSaysWhereItWent) {
  gyro_test::ScopedEnv path("PATH", folder.path().string());   // no lp: a picture file
  struct Case {
    const char* line;
    int status;
    std::vector<const char*> said;
  };
  const std::vector<Case> cases = {
      {"VXPRT /SAVE (PLOT1.PCX) /MV", 0, {"Saved: the screen is the picture PLOT1.PCX", "in "}},
      {"VXPRT /SAVE (no-such-folder/x.PCX) /MV", 1,
       {"Not saved: no-such-folder/x.PCX", "there is no folder ", "no-such-folder"}},
      {"VXPRT /PAGE  /R300 /MV /PL/L1", 0,
       {"No print queue: the printout is the picture", "PRINT001.PNG"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    dev = device::Device::headless("text box.txt Enter \"x\"");
    ASSERT_TRUE(dev->console().setGraphicsMode(12));
    dev->console().placeCursor(1, 30);
    dev->console().writeText("Iris in three dimensions");
    std::filesystem::remove(folder.path() / "box.txt");
    EXPECT_EQ(run(c.line), c.status);
    const std::string box = folder.read("box.txt");
    EXPECT_NE(box.find("Iris in three dimensions"), std::string::npos) << box;
    for (const char* words : c.said) EXPECT_NE(box.find(words), std::string::npos) << words << "\n" << box;
    EXPECT_EQ(dev->console().readKey(), "x") << "the box took its key, and only that";
  }
}

// A print that went to the print queue: the box names the queue and what it said of the job.
TEST_F(VxprtTest, TheBoxNamesThePrintQueueAndItsJob) {
  std::filesystem::create_directory(folder.path() / "queue");
  folder.writeProgram("queue/lp", "#!/bin/sh\n/bin/cat > /dev/null\necho 'request id is Laser-42 (1 file(s))'\n");
  gyro_test::ScopedEnv variable("QV3_PRINT_QUEUE", (folder.path() / "queue/lp").string());
  dev = device::Device::headless("text box.txt Enter");
  ASSERT_TRUE(dev->console().setGraphicsMode(12));
  ASSERT_EQ(run("VXPRT /PAGE  /R300 /MV /PL/L1"), 0);
  const std::string box = folder.read("box.txt");
  EXPECT_NE(box.find("Printed: the picture went to the print queue (lp)."), std::string::npos) << box;
  EXPECT_NE(box.find("Job: request id is Laser-42 (1 file(s))"), std::string::npos) << box;
}

// Without a key the box goes after about three seconds (virtual ones, headless), and in a run
// that prints and ends at once it is shown without any wait.
TEST_F(VxprtTest, TheBoxGoesOnItsOwn) {
  for (const bool unattended : {false, true}) {
    SCOPED_TRACE(unattended ? "unattended" : "waiting");
    dev = device::Device::headless("text box.txt \"x\"");
    ASSERT_TRUE(dev->console().setGraphicsMode(12));
    device::ChildEnvironment extra;
    if (unattended) extra.emplace_back(device::kUnattendedVariable, "1");
    EXPECT_EQ(device::runCommand(*dev, "VXPRT /SAVE (A.PCX) /MV", extra), 0);
    EXPECT_NE(folder.read("box.txt").find("Saved:"), std::string::npos);
    // Waiting, the box read the key the script had; unattended it read none.
    if (unattended) {
      EXPECT_EQ(dev->console().readKey(), "x");
    } else {
      EXPECT_THROW(dev->console().readKey(), device::ProgramExit);
    }
  }
}

TEST_F(VxprtTest, FailuresEndWithTheirStatus) {
  draw(12);
  EXPECT_EQ(run("VXPRT /FORMAT C:"), 2);
  EXPECT_EQ(run("VXPRT /SAVE () /MV"), 2);
  EXPECT_EQ(run("VXPRT /SAVE (no-such-folder/x.PCX) /MV"), 1);
  EXPECT_FALSE(folder.exists("no-such-folder"));
}

TEST_F(VxprtTest, WithoutAPrintQueueEachPrintIsTheNextNumberedPicture) {
  gyro_test::ScopedEnv path("PATH", folder.path().string());   // no lp here
  draw(12);
  folder.write("PRINT001.PNG", "taken");
  ASSERT_EQ(run("VXPRT /PAGE  /R300 /MV /PL/L1"), 0);
  EXPECT_EQ(pngSize(folder.read("PRINT002.PNG")), std::make_pair(640, 480));
  // Dark on white, as a printed page: the black screen is the paper, the white title black,
  // the yellow box dark yellow; a dark line keeps its colour.
  const device::RgbImage page = gyro_test::readPngFile((folder.path() / "PRINT002.PNG").string());
  ASSERT_EQ(page.width, 640);
  EXPECT_EQ(page.pixels[5 * 640 + 5], 0xFFFFFFu);
  EXPECT_EQ(page.pixels[140 * 640 + 430], 0xAAAA00u);
  const device::RgbImage shown = device::renderScreen(dev->screen());
  int titleInk = 0;
  for (int i = 0; i < 640 * 16; ++i) titleInk += shown.pixels[i] == 0xFFFFFF && page.pixels[i] == 0 ? 1 : 0;
  EXPECT_GT(titleInk, 50);
  ASSERT_EQ(run("VXPRT /PAGE  /R150 /MV /PL/L1"), 0);
  EXPECT_EQ(pngSize(folder.read("PRINT003.PNG")), std::make_pair(1280, 960));
  draw(9);   // EGA's 350 rows print in the monitor's 4:3 shape
  ASSERT_EQ(run("VXPRT /PAGE  /R100 /ME  /PE/L2"), 0);
  EXPECT_EQ(pngSize(folder.read("PRINT004.PNG")), std::make_pair(1920, 1440));
  EXPECT_EQ(folder.read("PRINT001.PNG"), "taken");
}

TEST_F(VxprtTest, ThePictureGoesToThePrintQueueThatIsFound) {
  // A stand-in for the print queue, named lp, that keeps what it is given.
  std::filesystem::create_directory(folder.path() / "queue");
  folder.writeProgram("queue/lp", "#!/bin/sh\n/bin/cat > \"$LP_RECEIVED\"\n");
  const std::string queue = (folder.path() / "queue").string();
  struct Case {
    const char* what;
    std::optional<std::string> variable;   // QV3_PRINT_QUEUE; nullopt: not set
    bool sent;
  } cases[] = {
      {"no variable: lp on PATH", std::nullopt, true},
      {"the variable names the program", queue + "/lp", true},
      {"the variable names it for a PATH lookup", "lp", true},
      {"set but empty: no queue, although lp is on PATH", "", false},
      {"naming a program that does not exist", queue + "/none", false},
  };
  gyro_test::ScopedEnv path("PATH", queue);
  gyro_test::ScopedEnv received("LP_RECEIVED", (folder.path() / "received.png").string());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(folder.path() / "received.png");
    std::filesystem::remove(folder.path() / "PRINT001.PNG");
    gyro_test::ScopedEnv variable("QV3_PRINT_QUEUE", c.variable);
    draw(12);
    ASSERT_EQ(run("VXPRT /PAGE  /R300 /MV /PL/L1"), 0);
    EXPECT_EQ(folder.exists("received.png"), c.sent);
    EXPECT_EQ(folder.exists("PRINT001.PNG"), !c.sent);
    if (c.sent) {
      EXPECT_EQ(pngSize(folder.read("received.png")), std::make_pair(640, 480));
    }
  }
}

// Every test program starts with the print queue variable set empty, so that a test that
// prints without a stand-in of its own never reaches a real printer.
TEST(PrintQueueGuard, TestsStartWithNoPrintQueue) {
  const char* value = std::getenv("QV3_PRINT_QUEUE");
  ASSERT_NE(value, nullptr);
  EXPECT_STREQ(value, "");
}

}  // namespace
