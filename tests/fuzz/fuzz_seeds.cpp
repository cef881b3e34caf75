// fuzz_seeds OUTPUT SOURCE: writes the seed inputs that the programs' own writers make, one
// folder per fuzz target under OUTPUT (SOURCE is the project's folder, for the demo's CSV):
// tables from the table writer, from csv2dbf's conversion and of every family from the tests'
// family writer, swap files from the front
// program's extraction, saved plots from the plot program's writer, screen files, key
// scripts, number texts, and byte strings for the round trips. make_corpus.sh adds the
// demo's and the help files as they are, and the real tables when they are beside the
// project.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "device/device.h"
#include "device/screen.h"
#include "device/screen_file.h"
#include "front/front_state.h"
#include "front/swap_file.h"
#include "plot/plot_state.h"
#include "plot/saved_plot.h"
#include "plot/startup.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/family_table.h"
#include "toolkit/dbf_header.h"
#include "toolkit/dbf_writer.h"
#include "tools/csv_table.h"

namespace {

namespace fs = std::filesystem;

fs::path output;

void seed(const std::string& target, const std::string& name, const std::string& bytes) {
  const fs::path folder = output / target;
  fs::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Small tables of the kinds the programs meet: plain, with memo flag, padded records, bytes
// after the terminator, a count the writer never updated, deleted records, F fields.
std::vector<std::pair<std::string, toolkit::DbfWriter>> tables(const std::string& irisCsv) {
  std::vector<std::pair<std::string, toolkit::DbfWriter>> out;
  if (auto iris = tools::convertCsv(irisCsv).table) out.emplace_back("iris.dbf", std::move(*iris));

  toolkit::DbfWriter mixed({{"X", 'N', 8, 2}, {"Y", 'N', 6, 0}, {"Z", 'F', 10, 3}, {"GROUP", 'C', 6, 0}});
  mixed.addRecord({"1.25", "3", "-4.5", "abc"});
  mixed.addRecord({"-2", "", "1e3", "ABC  "});
  mixed.addRecord({"7", "8", "9", "b,c"}, '*');
  mixed.addRecord({"0.5", "-99", "2", "\"A\"B"});
  out.emplace_back("mixed.dbf", mixed);

  toolkit::DbfLayout memo;
  memo.version = 131;
  memo.extraRecordBytes = 3;
  memo.extraHeaderBytes = 5;
  toolkit::DbfWriter padded({{"A", 'N', 3, 0}, {"B", 'N', 3, 0}, {"C", 'N', 3, 0}, {"NOTE", 'M', 10, 0}}, memo);
  for (int r = 1; r <= 5; ++r) padded.addRecord({std::to_string(r), std::to_string(r * r), std::to_string(-r), ""});
  out.emplace_back("memo.dbf", padded);

  toolkit::DbfLayout stale;
  stale.recordCount = 1000000;
  stale.endMark = false;
  toolkit::DbfWriter cut({{"ROW", 'C', 8, 0}, {"V", 'N', 4, 1}}, stale);
  for (int r = 1; r <= 3; ++r) cut.addRecord({std::to_string(r), "1.5"});
  out.emplace_back("stale_count.dbf", cut);
  return out;
}

// Tables of the other families, written from their published layouts: binary numbers, nulls
// and a varchar in Visual FoxPro, dBASE 7's longer header and names, and text in code pages
// named by the language driver byte.
std::vector<std::pair<std::string, std::string>> familyTables() {
  using gyro_test::null;
  using gyro_test::stored;
  using gyro_test::text;
  std::vector<std::pair<std::string, std::string>> out;
  gyro_test::FamilyTable fox(0x30, {{"X", 'Y', 8, 4}, {"Y", 'I', 4, 0, true}, {"Z", 'B', 8, 2, true},
                                    {"KIND", 'V', 8, 0, true}, {"SEEN", 'T', 8}}, 0x57);
  fox.addRecord({stored(gyro_test::foxCurrency(15000)), stored(gyro_test::foxInteger(-7)), stored(gyro_test::foxDouble(2.5)),
                 text("Caf\xE9"), stored("")});
  fox.addRecord({stored(gyro_test::foxCurrency(-1)), null(), stored(gyro_test::foxDouble(1e30)), null(), stored("")});
  fox.addRecord({stored(gyro_test::foxCurrency(7)), stored(gyro_test::foxInteger(3)), null(), text("oak"), stored("")}, '*');
  out.emplace_back("visual_foxpro.dbf", fox.bytes());

  gyro_test::FamilyTable seven(0x8C, {{"MEASURED_HEIGHT_IN_METRES", 'O', 8}, {"COUNT", 'I', 4}, {"ID", '+', 4},
                                      {"NAME", 'C', 10}, {"WHEN", '@', 8}}, 0x03);
  seven.addRecord({stored(gyro_test::sevenDouble(-12.5)), stored(gyro_test::seven(40)), stored(gyro_test::seven(1)),
                   text("\xC6r\xF8"), stored("")});
  seven.addRecord({stored(gyro_test::sevenDouble(0.1)), stored(gyro_test::seven(-40)), stored(gyro_test::seven(2)),
                   text("pine"), stored("")});
  out.emplace_back("dbase7.dbf", seven.bytes());

  for (const auto& [name, version, driver] : {std::tuple{"foxpro.dbf", 0xF5, 0x02}, std::tuple{"dbase4.dbf", 0x8B, 0x26},
                                               std::tuple{"foxbase.dbf", 0xFB, 0x00}}) {
    gyro_test::FamilyTable t(static_cast<std::uint8_t>(version),
                             {{"X", 'N', 8, 2}, {"Y", 'F', 10, 3}, {"Z", 'N', 4}, {"GROUP", 'C', 6}, {"NOTE", 'M', 10}},
                             static_cast<std::uint8_t>(driver));
    t.addRecord({text("1.25"), text("-4.5"), text("3"), text("\x82t\xE9"), text("")});
    t.addRecord({text("-2"), text("1e3"), text(""), text("\x80"), text("12")});
    out.emplace_back(name, t.bytes());
  }
  return out;
}

// The front program's swap file for a table, as runPlot writes it.
std::string swapFileOf(const std::string& tableBytes, int groupField) {
  gyro_fuzz::writeScratch("SEED.DBF", tableBytes);
  const auto dev = gyro_fuzz::headlessDevice();
  front::FrontContext f(*dev);
  f.tk.databasePath = "SEED.DBF";
  std::string text;
  gyro_fuzz::readsCleanly([&] {
    toolkit::openDatabase(f.tk);
    if (f.tk.databaseOpen != 1 || f.tk.fieldCount < 3) return;
    f.st.selectedFields = {0, 1, 2, 3};
    f.st.groupField = groupField <= f.tk.fieldCount ? groupField : 0;
    if (front::extractPlotData(f)) text = gyro_fuzz::readScratch(front::kSwapFileName);
  });
  return text;
}

std::string savedPlot(const std::string& title, bool grouped, int mode) {
  const auto dev = gyro_fuzz::headlessDevice();
  plot::PlotContext p(*dev);
  plot::setStartValues(p);
  p.st.plotTitle = title;
  p.st.databaseName = "C:\\DATA\\IRIS.DBF";
  p.st.xName = "SEPAL_LEN";
  p.st.yName = "SEPAL_WID";
  p.st.zName = "PETAL_LEN";
  p.st.groupName = grouped ? "SPECIES" : "~~NONE";
  p.st.view.yaw = -4.712389f;
  p.st.view.roll = 7.853982f + static_cast<float>(mode);
  p.st.view.pitch = -1.570796f;
  p.st.view.angleStep = 0.08726646f;
  p.st.pointsAsPatterns = grouped ? 1 : 0;
  p.st.egaGraphColour = 15;
  p.st.egaScreenColour = 1;
  p.st.egaAxesColour = 11;
  return plot::grfFileText(p);
}

std::string screenFile(int mode) {
  device::Screen screen;
  screen.setMode(mode);
  const std::string text = "GYRO - XYZ Data Visualization";
  for (std::size_t i = 0; i < text.size(); ++i) screen.cell(1, 2 + static_cast<int>(i)) = {static_cast<std::uint8_t>(text[i]), 0x1F};
  if (screen.isGraphics()) {
    for (int x = 0; x < screen.width(); ++x) screen.pixels()[static_cast<std::size_t>(x % screen.height()) * static_cast<std::size_t>(screen.width()) + static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(x % 16);
  }
  gyro_fuzz::writeScratch("SEED.SCR", "");
  device::writeScreenFile(screen, "SEED.SCR");
  return gyro_fuzz::readScratch("SEED.SCR");
}

std::string randomBytes(std::mt19937& random, std::size_t count) {
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_seeds OUTPUT SOURCE\n");
    return 2;
  }
  output = fs::absolute(argv[1]);
  const fs::path source = fs::absolute(argv[2]);
  const std::string irisCsv = fileText(source / "tools" / "demo" / "iris.csv");
  gyro_fuzz::scratchFolder();

  int n = 0;
  std::vector<std::pair<std::string, std::string>> allTables = familyTables();
  for (const auto& [name, table] : tables(irisCsv)) allTables.emplace_back(name, table.bytes());
  for (const auto& [name, table] : allTables) {
    seed("dbf_header_fuzz", name, table);
    for (int group : {0, 4, 5}) {
      const std::string swap = swapFileOf(table, group);
      if (swap.empty()) continue;
      const std::string swapName = "swap" + std::to_string(++n) + ".ace";
      seed("swap_file_fuzz", swapName, swap);
      seed("items_fuzz", swapName, swap);
    }
  }
  for (int mode : {0, 1, 2}) {
    const std::string grf = savedPlot(mode == 1 ? "Iris, by species" : "SEPAL_LEN by SEPAL_WID by PETAL_LEN", mode != 0, mode);
    seed("saved_plot_fuzz", "plot" + std::to_string(mode) + ".grf", grf);
    seed("items_fuzz", "plot" + std::to_string(mode) + ".grf", grf);
  }
  for (int mode : {0, 2, 9}) seed("screen_file_fuzz", "mode" + std::to_string(mode) + ".scr", screenFile(mode));

  // The first byte picks the code page (even: a driver byte's, 0x58 is 1252; odd: 1 UTF-8,
  // 3 code page 932), the rest is the text, or a .cpg file's contents.
  seed("code_page_fuzz", "utf8", "\x01" "Caf\xC3\xA9 M\xC3\xBCnchen \xE2\x82\xAC \xD0\x96 \xC3");
  seed("code_page_fuzz", "cp1252", "\x58R\xC9SUM\xC9 \xC6r\xF8 S\xE3o");
  seed("code_page_fuzz", "cp932", "\x03\x83\x65\x83\x58\x83\x67 \x82");
  seed("code_page_fuzz", "cpg", std::string("\x00" "ANSI 1252\r\n", 12));
  seed("missing_codes_fuzz", "codes.mv", "SEPAL_LEN: -99\r\nSPECIES: NA\r\nweight : 99999\r\nNOTE:\r\n");
  seed("configuration_fuzz", "colours.ini", "\"C:\\DATA\\\"\r\n12\r\n15\r\n1\r\n0\r\n7\r\n14\r\n1\r\n15\r\n4\r\n0\r\n0\r\nLPT2:\r\nPRINTER:1,2\r\n");
  seed("pass_file_fuzz", "menu.ace", "C:\\DATA\\IRIS.DBF\r\nQV3\r\n 1  7 \r\n");
  seed("pass_file_fuzz", "null.ace", "NULL\r\nRESTART\r\n 2  0 \r\n");
  seed("key_script_fuzz", "walk.keys", "A \"1,2,3\" Enter \"5\" Enter idle 2 snap plot.png Esc Q\n");
  seed("key_script_fuzz", "mouse.keys", "# the bar\nclick 1 3 rclick 20 65\nCtrl+Up idle 3 Ctrl+PgDn F1 Esc\n\"C:\\\\DATA \\\"x\\\"\" Tab\n");
  for (const char* number : {"1.5", "-3E+07", " 12.25 ", "1D+20", "-  5", ".000001", "1.234568E-45", "+7e", "99999999999999999999"})
    seed("numbers_fuzz", "n" + std::to_string(++n), std::string(number) + '\x00');   // the last byte picks the text
  seed("csv_table_fuzz", "quoted.csv", "NAME,\"VALUE, IN M\",NOTE\r\n\"Smith, J\",1.5,\"say \"\"hi\"\"\"\r\nX,-2,\r\n,.5,\"two\nlines\"\r\n");
  seed("help_file_fuzz", "wrap.hlp", "notes\r\n##A Topic\r\n  " + std::string(80, 'x') + "\r\n\tTabbed " + std::string(70, 'y') + " end\r\n##B\r\n");

  std::mt19937 random(11);
  for (int k = 0; k < 8; ++k) {
    seed("swap_round_trip_fuzz", "bytes" + std::to_string(k), randomBytes(random, 64u << (k % 4)));
    seed("saved_plot_round_trip_fuzz", "bytes" + std::to_string(k), randomBytes(random, 64u << (k % 3)));
  }
  return 0;
}
