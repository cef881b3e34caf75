// gyro-render run as a program: the demo table's picture against the interactive plot's (a
// snap of it, and its own export), the SVG and the turntable of the same view, a saved plot's
// view and title, the ".mv" codes, the help, and the errors, after which nothing is written.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "device/gif.h"
#include "device/screen.h"
#include "tests/support/family_table.h"
#include "tests/support/png_reader.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_env.h"
#include "tests/support/svg_reader.h"
#include "tests/support/temp_folder.h"
#include "toolkit/dbf_writer.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own folder with the demo table, built there by csv2dbf, and the demo's
// companion files. A test runs gyro-render through render(), then reads the picture and the
// captured messages back from that folder, parsing SVG and decoding PNG or GIF to check what was
// drawn. The programs are given relative names, so they work in the same folder the tests inspect.
class GyroRender : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path demo = fs::path(GYRO_SOURCE_DIR) / "tools" / "demo";
    const std::string make = std::string(GYRO_BIN_DIR) + "/csv2dbf " + (demo / "iris.csv").string() + " IRIS.DBF >/dev/null";
    // A fatal failure here keeps the test body from running, so no test goes on without its table.
    ASSERT_EQ(std::system(make.c_str()), 0);
    for (const char* file : {"IRIS.mv", "QV3.ini", "pass.ace"})
      fs::copy_file(demo / file, folder.path() / file);
  }

  // gyro-render with the arguments (passed through the shell); its exit status, with its
  // standard output and error kept in out.txt and err.txt.
  int render(const std::string& arguments) {
    const std::string command = std::string(GYRO_BIN_DIR) + "/gyro-render " + arguments + " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    // A run ended by a signal gives -1, which matches none of the expected statuses and so cannot
    // pass for an ordinary error.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Names only, and only of the top level: a changed file content or a file inside a subfolder
  // does not show in the set.
  std::set<std::string> files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path())) names.insert(entry.path().filename().string());
    return names;
  }

  gyro_test::TempFolder folder;
};

TEST_F(GyroRender, TheDemoPictureIsTheInteractivePlotsPixelForPixel) {
  // The interactive plot of the same fields: a snap of its first picture, then its export.
  folder.write("keys.txt", "A \"1,2,3\" Enter \"5\" Enter snap shown.png \"X\" \"exported\" Enter Enter Enter Esc Q\n");
  // The interactive program runs headless and takes its keys from the script, leaving shown.png
  // (the screen as it was) and exported.png (its own picture file) for the comparisons below.
  const gyro_test::ProgramRun run = gyro_test::runProgram(std::string(GYRO_BIN_DIR) + "/QV3GYRO", folder.path().string(),
                                                          {{"QV3_DISPLAY", "headless"}, {"QV3_KEYS", "keys.txt"}});
  ASSERT_EQ(run.exitStatus, 0);
  ASSERT_EQ(render("-o drawn.png IRIS.DBF 1 2 3 5"), 0) << folder.read("err.txt");
  EXPECT_EQ(folder.read("err.txt"), "");

  // Equal bytes mean that size, pixels and encoding all agree, so comparing one of the two with
  // the screen snap is enough.
  EXPECT_EQ(folder.read("drawn.png"), folder.read("exported.png")) << "the same file, byte for byte";
  const device::RgbImage drawn = gyro_test::readPngFile((folder.path() / "drawn.png").string());
  const device::RgbImage shown = gyro_test::readPngFile((folder.path() / "shown.png").string());
  ASSERT_EQ(drawn.width, 640);
  ASSERT_EQ(drawn.height, 480);
  ASSERT_EQ(shown.width, 640);
  // The picture carries the title line where the screen has its bar (row 1) and its key
  // legend (rows 2 to 25 from column 64); everything else is the same, points, axes,
  // legend and field names.
  long differ = 0, compared = 0;
  // Starting at y = 16 leaves out row 1, since a text row is 16 pixels high.
  for (int y = 16; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      // Column 64 starts at x = 63 * 8 = 504 and row 25 ends before y = 400. Below that the full
      // width counts, which makes 384 * 504 + 80 * 640 = 244736 compared pixels.
      if (y < 400 && x >= 63 * 8) continue;
      ++compared;
      differ += drawn.pixels[static_cast<std::size_t>(y) * 640 + x] != shown.pixels[static_cast<std::size_t>(y) * 640 + x];
    }
  }
  EXPECT_EQ(differ, 0) << "of " << compared;
  // Two pictures that were equally blank would also agree, so the number of distinct colours shows
  // that something was drawn.
  std::set<std::uint32_t> colours(drawn.pixels.begin(), drawn.pixels.end());
  EXPECT_GE(colours.size(), 5u) << "background, axes, letters and three species";

  // The same view as vectors and as a turntable.
  ASSERT_EQ(render("-o drawn.svg IRIS.DBF 1 2 3 5"), 0) << folder.read("err.txt");
  const std::string svg = folder.read("drawn.svg");
  EXPECT_LT(svg.size(), 100u * 1024);
  const gyro_test::XmlDocument doc = gyro_test::parseXml(svg);
  ASSERT_TRUE(doc.wellFormed) << doc.error;
  // One circle for each of the table's 150 records, so no point is dropped or drawn twice.
  EXPECT_EQ(doc.all("circle", "points").size(), 150u);

  ASSERT_EQ(render("-o drawn.gif IRIS.DBF 1 2 3 5"), 0) << folder.read("err.txt");
  const std::string gif = folder.read("drawn.gif");
  EXPECT_LT(gif.size(), 3u * 1024 * 1024);
  device::GifMovie movie;
  ASSERT_TRUE(device::decodeGif(gif, movie));
  // Neither --step nor --frames is given, so 72 is the length of the default turntable.
  ASSERT_EQ(movie.frames.size(), 72u);
  long off = 0;
  // GIF pixels are palette indexes; they are looked up first so that colours are compared with
  // colours. Each difference adds one to the count.
  for (std::size_t i = 0; i < drawn.pixels.size(); ++i) off += movie.palette[movie.frames[0].pixels[i]] != drawn.pixels[i];
  EXPECT_EQ(off, 0) << "the first frame is the picture";
}

TEST_F(GyroRender, FieldsByNameModesScalesAndTurns) {
  // Field names and mode names are accepted in either case: "sepal_len" finds SEPAL_LEN, and "ega"
  // works here as "CGA" does below.
  ASSERT_EQ(render("-m ega -s 2 -o ega.png IRIS.DBF sepal_len SEPAL_WID petal_len species"), 0) << folder.read("err.txt");
  const device::RgbImage ega = gyro_test::readPngFile((folder.path() / "ega.png").string());
  // Scale 2 doubles both sides of a 640 by 480 picture.
  EXPECT_EQ(ega.width, 1280);
  EXPECT_EQ(ega.height, 960);
  ASSERT_EQ(render("-m CGA -o cga.png IRIS.DBF 1 2 3"), 0) << folder.read("err.txt");
  // The CGA picture is 480 lines high too: the mode does not change the height of the file.
  EXPECT_EQ(gyro_test::readPngFile((folder.path() / "cga.png").string()).height, 480);

  // A turned view differs from the first one; a short turntable about pitch.
  ASSERT_EQ(render("-o home.png IRIS.DBF 1 2 3"), 0);
  ASSERT_EQ(render("--yaw 30 --pitch -10 -o turned.png IRIS.DBF 1 2 3"), 0) << folder.read("err.txt");
  EXPECT_NE(folder.read("home.png"), folder.read("turned.png"));
  // With both options given the movie has exactly the frames asked for, although 10 turns of 10
  // degrees cover only 100 of the 360.
  ASSERT_EQ(render("--frames 10 --step 10 --axis pitch -o ten.gif IRIS.DBF 1 2 3"), 0) << folder.read("err.txt");
  device::GifMovie movie;
  ASSERT_TRUE(device::decodeGif(folder.read("ten.gif"), movie));
  EXPECT_EQ(movie.frames.size(), 10u);
  // With --step alone the number of frames follows from a full turn: 360 / 90 = 4.
  ASSERT_EQ(render("--step 90 -o four.gif IRIS.DBF 1 2 3"), 0) << folder.read("err.txt");
  ASSERT_TRUE(device::decodeGif(folder.read("four.gif"), movie));
  EXPECT_EQ(movie.frames.size(), 4u);
}

TEST_F(GyroRender, ASavedPlotGivesItsTableFieldsViewOptionsAndTitle) {
  fs::create_directory(folder.path() / "plots");
  // A plot saved with the box on, patterns, a turned view, beside a copy of its table.
  folder.write("plots/TURNED.GRF",
               "\"Irises, turned\"\r\nGYRO\r\nIRIS.DBF\r\nPETAL_LEN\r\nPETAL_WID\r\nSEPAL_LEN\r\nSPECIES\r\n"
               "-4.5 \r\n 7.6 \r\n-1.4 \r\n 0 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n .0872665 \r\n"
               " 11            10            16            0             0             0 \r\n");
  // The table is moved beside the plot and removed from the current folder. The plot names it only
  // as IRIS.DBF, so the run succeeds only if the name is looked up from the plot's own folder.
  fs::copy_file(folder.path() / "IRIS.DBF", folder.path() / "plots" / "IRIS.DBF");
  fs::remove(folder.path() / "IRIS.DBF");
  ASSERT_EQ(render("-o saved.svg plots/TURNED.GRF"), 0) << folder.read("err.txt");
  gyro_test::XmlDocument doc = gyro_test::parseXml(folder.read("saved.svg"));
  ASSERT_TRUE(doc.wellFormed) << doc.error;
  EXPECT_EQ(doc.all("title").at(0).text, "Irises, turned");
  // With patterns on, the points are "use" elements; with the display digits given further down
  // they are circles. Counting each kind tells which option was in force.
  EXPECT_EQ(doc.all("use", "points").size(), 150u) << "patterns";
  bool box = false;
  // The count() test comes first because at() throws for a path that has no id.
  for (const auto& path : doc.all("path")) box = box || (path.attributes.count("id") && path.attributes.at("id") == "box");
  EXPECT_TRUE(box);
  std::string texts;
  // The bar after each text marks its end, so the search for "X=PETAL_LEN|" cannot match a longer
  // field name that merely starts the same way.
  for (const auto& t : doc.all("text", "text")) texts += t.text + "|";
  EXPECT_NE(texts.find("X=PETAL_LEN|"), std::string::npos) << texts;

  // Options on the command line take precedence over what the plot file holds. The single quotes
  // are for the shell, which passes the title with its comma and blanks as one argument.
  ASSERT_EQ(render("--title 'Iris, noch einmal' --display 01001 -o titled.svg plots/TURNED.GRF"), 0) << folder.read("err.txt");
  doc = gyro_test::parseXml(folder.read("titled.svg"));
  EXPECT_EQ(doc.all("title").at(0).text, "Iris, noch einmal");
  EXPECT_EQ(doc.all("circle", "points").size(), 150u) << "the display digits switch circles on";
}

TEST_F(GyroRender, TheMissingValueCodesLeaveRecordsOut) {
  // All four records are complete numbers, so without a code file -99 is a value like the others
  // and four points are drawn.
  toolkit::DbfWriter table({{"A", 'N', 6, 1}, {"B", 'N', 6, 1}, {"C", 'N', 6, 1}});
  table.addRecord({"1", "2", "3"});
  table.addRecord({"-99", "5", "6"});
  table.addRecord({"7", "8", "9"});
  table.addRecord({"2", "4", "8"});
  std::string error;
  ASSERT_TRUE(table.save((folder.path() / "CODES.DBF").string(), &error)) << error;
  ASSERT_EQ(render("-o all.svg CODES.DBF 1 2 3"), 0) << folder.read("err.txt");
  EXPECT_EQ(gyro_test::parseXml(folder.read("all.svg")).all("circle", "points").size(), 4u);
  // The code file shares the table's base name and lists a code for A alone. The second record
  // matches it and is left out whole, although its B and C are good values, so three points
  // remain.
  folder.write("CODES.mv", "A: -99\r\n");
  ASSERT_EQ(render("-o kept.svg CODES.DBF A B C"), 0) << folder.read("err.txt");
  EXPECT_EQ(gyro_test::parseXml(folder.read("kept.svg")).all("circle", "points").size(), 3u);
}

// A Visual FoxPro table: its integer, double and currency fields are numbers, its date is not.
TEST_F(GyroRender, BinaryNumbersAreNumericFields) {
  gyro_test::FamilyTable table(0x30, {{"N", 'I', 4}, {"D", 'B', 8}, {"C", 'Y', 8, 4}, {"WHEN", 'D', 8}});
  for (int r = 1; r <= 3; ++r) {
    // The first three cells hold binary values rather than digits, so they plot only if each is
    // decoded by its field type; the date is stored as text.
    table.addRecord({gyro_test::stored(gyro_test::foxInteger(r)), gyro_test::stored(gyro_test::foxDouble(r * 1.5)),
                     gyro_test::stored(gyro_test::foxCurrency(r * 25000)), gyro_test::text("20260101")});
  }
  table.save(folder.path() / "FOX.DBF");
  ASSERT_EQ(render("-o fox.svg FOX.DBF N D C"), 0) << folder.read("err.txt");
  EXPECT_EQ(gyro_test::parseXml(folder.read("fox.svg")).all("circle", "points").size(), 3u);
  // The same table with the date as its third axis is refused by name, which shows that the type
  // decides and not the digits in the cell.
  EXPECT_EQ(render("-o when.svg FOX.DBF N D WHEN"), 1);
  EXPECT_NE(folder.read("err.txt").find("the field WHEN is not numeric"), std::string::npos) << folder.read("err.txt");
}

// The swap file goes to a folder of the run's own under the temporary folder, gone when the
// run ends, whether it drew or failed; the current folder's swap file is never touched.
TEST_F(GyroRender, TheSwapFileIsWrittenInAFolderOfItsOwnAndRemoved) {
  // A file of the same name stands in the current folder with known text, so a run that wrote or
  // removed it there would be noticed.
  folder.write("QVSWAP.ACE", "the front program's own\r\n");
  fs::create_directory(folder.path() / "tmp");
  // The variable is passed on to the programs started from here. The folder begins empty, so
  // anything found in it after a run was left by that run.
  const gyro_test::ScopedEnv temporary("TMPDIR", (folder.path() / "tmp").string());
  struct Case {
    const char* arguments;
    int status;
  } cases[] = {
      {"-o drawn.png IRIS.DBF 1 2 3 5", 0},
      {"-o drawn.gif --frames 3 IRIS.DBF 1 2 3", 0},
      {"-o grouped.png IRIS.DBF 2 3 4 1", 1},   // too many groups
      {"-o missing/out.png IRIS.DBF 1 2 3", 1},   // the picture cannot be written
  };
  // The list mixes runs that draw with runs that fail at different points, since the cleanup must
  // happen on the error paths as well.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    EXPECT_EQ(render(c.arguments), c.status) << folder.read("err.txt");
    EXPECT_EQ(folder.read("QVSWAP.ACE"), "the front program's own\r\n");
    EXPECT_TRUE(fs::is_empty(folder.path() / "tmp"));
  }
  // No temporary folder to work in: one line, nothing written.
  const gyro_test::ScopedEnv none("TMPDIR", (folder.path() / "none").string());
  // TMPDIR now names a folder that does not exist, so the run must stop with status 1 before any
  // picture is written.
  EXPECT_EQ(render("-o nowhere.png IRIS.DBF 1 2 3"), 1);
  EXPECT_NE(folder.read("err.txt").find("gyro-render: cannot "), std::string::npos) << folder.read("err.txt");
  EXPECT_FALSE(folder.exists("nowhere.png"));
}

TEST_F(GyroRender, HelpListsEveryOption) {
  // Help that was asked for is a success: it goes to standard output with status 0 and needs no
  // table.
  ASSERT_EQ(render("--help"), 0);
  const std::string help = folder.read("out.txt");
  for (const char* option : {"--output", "--mode", "--scale", "--title", "--pitch", "--roll", "--yaw", "--step",
                             "--frames", "--axis", "--display", "--help", ".png", ".svg", ".gif", "Exit status"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
}

TEST_F(GyroRender, AnErrorIsOneLineAndWritesNothing) {
  folder.write("NOTDBF.DBF", "this is no table");
  // An older picture stands under the output name, so a run that opened or emptied it before
  // finding its error would be caught.
  folder.write("out.png", "old");
  // The shell creates these two files on the first run. Making them beforehand keeps them from
  // counting as new files when the folder is compared with its first listing.
  folder.write("out.txt", "");
  folder.write("err.txt", "");
  struct Case {
    const char* arguments;
    int status;
    const char* says;
  } cases[] = {
      {"-o out.png MISSING.DBF 1 2 3", 1, "cannot open the table MISSING.DBF"},
      {"-o out.png NOTDBF.DBF 1 2 3", 1, "NOTDBF.DBF is not a dBASE table"},
      {"-o out.png IRIS.DBF 1 2 5", 1, "the field SPECIES is not numeric"},
      {"-o out.png IRIS.DBF 1 2 9", 1, "has no field 9"},
      {"-o out.png IRIS.DBF 1 2 WEIGHT", 1, "has no field named WEIGHT"},
      {"-o out.png IRIS.DBF 2 3 4 1", 1, "the grouping field SEPAL_LEN has more than 10 values"},
      {"-o missing/out.png IRIS.DBF 1 2 3", 1, "cannot write missing/out.png"},
      {"-o out.png --frobnicate IRIS.DBF 1 2 3", 2, "unknown option --frobnicate"},
      {"-o out.jpg IRIS.DBF 1 2 3", 2, "must end in .png, .svg or .gif"},
      {"IRIS.DBF 1 2 3", 2, "no picture to write"},
      {"-o out.png -s 3 IRIS.DBF 1 2 3", 2, "--scale takes 1, 2 or 4"},
      {"-o out.svg -s 2 IRIS.DBF 1 2 3", 2, "--scale is for PNG pictures only"},
      {"-o out.png -m XGA IRIS.DBF 1 2 3", 2, "--mode takes"},
      {"-o out.png --pitch up IRIS.DBF 1 2 3", 2, "--pitch takes a number"},
      {"-o out.png IRIS.DBF 1 2", 2, "give TABLE.DBF X Y Z [GROUP], or PLOT.GRF"},
      {"-o out.gif IRIS.DBF 1 2 3 --step", 2, "--step needs a value"},
      {"-o out.png NONE.GRF", 1, "cannot read the saved plot NONE.GRF"},
  };
  // Status 2 stands for a command line that cannot be accepted, status 1 for a well-formed one
  // whose table, field, plot or output fails. The listing is taken once, so a stray file from one
  // case would also fail those after it.
  const std::set<std::string> before = files();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    EXPECT_EQ(render(c.arguments), c.status);
    const std::string err = folder.read("err.txt");
    // rfind() with position 0 can match only at the very start, so this checks that the message
    // begins with the program's name.
    EXPECT_EQ(err.rfind("gyro-render: ", 0), 0u) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    // Exactly one line end: a second message or a usage text after the error would fail here.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(files(), before);
    // The listing compares names only, so the old picture's content is checked separately.
    EXPECT_EQ(folder.read("out.png"), "old");
  }
}

}  // namespace
