// gyro-render: the command line, the extraction, the view, the picture.
//
//   usageText, parseArguments   what the command line may say
//   openTable, fieldOf          the table and its fields, as the front program opens them
//   ScratchFolder               the run's own folder for the swap file
//   extract                     the swap file, written by the front program's writer
//   prepareView                 the plot program's reading, start-up steps and first view
//   preparePlot                 both, for the program and the benchmarks
//   render                      the PNG, SVG or GIF
#include "tools/gyro_render.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>

#include "device/cp437.h"
#include "device/device.h"
#include "device/files.h"
#include "device/program_exit.h"
#include "front/field_selection.h"
#include "front/front_state.h"
#include "toolkit/dbf_records.h"
#include "front/saved_plot_chooser.h"
#include "front/swap_file.h"
#include "plot/export.h"
#include "plot/plot_state.h"
#include "plot/rotation_loop.h"
#include "plot/saved_plot.h"
#include "plot/startup.h"
#include "plot/turntable.h"
#include "plot/view_transform.h"
#include "toolkit/dbf_fields.h"
#include "toolkit/dbf_header.h"
#include "toolkit/error_report.h"
#include "toolkit/text.h"

namespace gyro_render {

namespace {

// A failure on the way: its exit status and its line.
struct Failure {
  // kFailed or kBadArgument; trapped returns it, and runGyroRender hands it on as the exit status.
  int status;
  // Without the "gyro-render: " prefix, which runGyroRender adds.
  std::string message;
};

// Unwinds to trapped, running destructors on the way, so the scratch folder is removed on a
// failure too. Being noreturn, it lets fieldOf end in a call to it with no return value.
[[noreturn]] void fail(int status, std::string message) { throw Failure{status, std::move(message)}; }

// The cast to unsigned char matters: std::tolower is undefined for negative values, which bytes
// above 127 can be where char is signed.
std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Only the text is lowered, so the tail must be given in lower case: "VIEW.PNG" ends with ".png".
bool endsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && lower(text.substr(text.size() - tail.size())) == tail;
}

// The whole text must be a number: strtod has to stop at its end, so "5deg" is refused. The
// isfinite test turns away "inf" and "nan", which strtod accepts.
bool readNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end != nullptr && *end == '\0' && std::isfinite(value);
}

// Goes through readNumber, so other spellings of a whole number pass, such as "4.0" or "1e3",
// while "2.5" is refused. The value is set only on success.
bool readWhole(const std::string& text, int& value) {
  double number = 0;
  if (!readNumber(text, number) || number != static_cast<double>(static_cast<int>(number))) return false;
  value = static_cast<int>(number);
  return true;
}

// Empty text is not a number here, which lets callers skip a test of their own.
bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// --- the table and its fields --------------------------------------------------------------

// The table a saved plot names: as it stands (where the front program wrote it from), else
// beside the plot file.
std::string savedPlotTable(const std::string& named, const std::string& plotFile) {
  if (device::files::fileExists(named)) return named;
  std::string bare = named;
  // Saved paths may be DOS ones, so backslash and drive colon count as separators along with the
  // slash: "C:\DATA\ORBIT.DBF" is looked for as "ORBIT.DBF" in the plot file's folder.
  const std::size_t cut = bare.find_last_of("\\/:");
  if (cut != std::string::npos) bare = bare.substr(cut + 1);
  const std::filesystem::path beside = std::filesystem::path(plotFile).parent_path() / bare;
  if (device::files::fileExists(beside.string())) return beside.string();
  // Found in neither place, the name goes back unchanged, so that openTable's message shows the
  // path the plot file gave.
  return named;
}

// The order matters: the path is set before openDatabase, which is given only the toolkit state,
// and the field offsets and missing-value codes are worked out only once databaseOpen says that
// the table was accepted. Field lookups need an open table, so this runs before any fieldOf.
void openTable(front::FrontContext& f, const std::string& table) {
  toolkit::ToolkitState& tk = f.tk;
  if (!device::files::fileExists(table)) fail(kFailed, "cannot open the table " + table);
  tk.databasePath = table;
  toolkit::openDatabase(tk);
  if (tk.databaseOpen != 1) fail(kFailed, table + " is not a dBASE table");
  toolkit::computeFieldOffsets(tk);
  toolkit::loadMissingCodes(f.tk);
}

// A field given by its number (from 1) or its name (letter case as the table has it, or
// any when that finds none).
int fieldOf(const front::FrontContext& f, const std::string& given) {
  const toolkit::ToolkitState& tk = f.tk;
  // Text made only of digits is taken as a number and never tried as a name: in a table of 12
  // fields, "1990" fails even if a field is called that. Numbers too big for a long are clamped by
  // strtol and fail the range test.
  if (allDigits(given)) {
    const long number = std::strtol(given.c_str(), nullptr, 10);
    if (number < 1 || number > tk.fieldCount)
      fail(kFailed, "the table " + tk.databasePath + " has no field " + given + " (it has " +
                        std::to_string(tk.fieldCount) + ")");
    return static_cast<int>(number);
  }
  // Command-line text is UTF-8 and the table's names are code page 437, so the name is converted
  // before it is compared.
  const std::string name = device::utf8ToCp437(given);
  // The exact match comes first, so that names differing only in letter case can still be told
  // apart. Zero means not found.
  if (const int exact = front::findFieldByName(f, name); exact != 0) return exact;
  const std::string wanted = toolkit::upperCase(toolkit::trimBoth(name));
  // Field names are counted from 1, as selectedFields and groupField store them. When several
  // names match without regard to case, the first one wins.
  for (int i = 1; i <= tk.fieldCount; ++i)
    if (toolkit::upperCase(toolkit::trimBoth(tk.fieldNames[static_cast<std::size_t>(i)])) == wanted) return i;
  fail(kFailed, "the table " + tk.databasePath + " has no field named " + given);
}

// The way back from fieldOf: a stored name, trimmed and turned into UTF-8 for a message.
std::string nameOf(const front::FrontContext& f, int field) {
  return device::cp437ToUtf8(toolkit::trimBoth(f.tk.fieldNames[static_cast<std::size_t>(field)]));
}

// A folder of the run's own under the system's temporary folder, where the extraction writes
// its swap file (so the current folder's "QVSWAP.ACE" is never touched); removed with all it
// holds when the run ends, however it ends.
class ScratchFolder {
 public:
  // Failing here throws before the object exists, so the destructor does not run; at that point
  // there is no folder to remove.
  ScratchFolder() {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) fail(kFailed, "cannot find the temporary folder: " + error.message());
    std::string pattern = (base / "gyro-render-XXXXXX").string();
    // mkdtemp creates the folder and writes its unique name over the X's in the buffer, so path_
    // must be taken from the pattern after the call.
    if (::mkdtemp(pattern.data()) == nullptr) {
      fail(kFailed, "cannot make a folder in " + base.string() + ": " + std::strerror(errno));
    }
    path_ = pattern;
  }
  ~ScratchFolder() {
    // The form of remove_all that takes an error code does not throw for a file system error. A
    // destructor may run while a Failure unwinds, and a second exception leaving it then would end
    // the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would remove the same folder a second time, perhaps while the other object still uses
  // it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string file(std::string_view name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// The swap file for the chosen fields, written as `swapName` by the front program's
// extraction; the saved plot's title and view come later, on the plot side.
void extract(front::FrontContext& f, const Options& o, const std::string& swapName) {
  front::FrontState& st = f.st;
  std::vector<std::string> given = o.fields;
  std::string table = o.table;
  bool checkTypes = true;
  if (!o.plotFile.empty()) {
    std::vector<std::string> lines;
    if (!device::files::readTextLines(o.plotFile, lines) || !front::takeSavedPlotLines(f, lines))
      fail(kFailed, "cannot read the saved plot " + o.plotFile);
    if (st.plotFileTag != "GYRO") fail(kFailed, o.plotFile + " is not a GYRO plot");
    table = savedPlotTable(st.savedDatabase, o.plotFile);
    // The saved names are in code page 437, but fieldOf expects UTF-8 as on the command line, so
    // they are converted here and converted back there.
    given = {device::cp437ToUtf8(st.savedXName), device::cp437ToUtf8(st.savedYName),
             device::cp437ToUtf8(st.savedZName)};
    // The name "~~NONE" stands for no grouping field, so it must not be looked up in the table.
    if (toolkit::trimBoth(st.savedGroupName) != "~~NONE") given.push_back(device::cp437ToUtf8(st.savedGroupName));
    checkTypes = false;   // the front program takes a saved plot's fields by name alone
  }
  openTable(f, table);
  for (std::size_t k = 1; k <= 3; ++k) {
    const int field = fieldOf(f, given[k - 1]);
    // Only X, Y and Z are tested. A grouping field may be of any type, as it is looked up below
    // without this check.
    if (checkTypes && !toolkit::isNumericField(f.tk, field))
      fail(kFailed, "the field " + nameOf(f, field) + " is not numeric");
    // selectedFields is filled from index 1, while the given list starts at 0.
    st.selectedFields[k] = field;
  }
  st.selectedCount = 3;
  // Zero means that the plot has no groups.
  st.groupField = given.size() > 3 ? fieldOf(f, given[3]) : 0;
  if (!front::extractPlotData(f, swapName)) {
    fail(kFailed, "the grouping field " + nameOf(f, st.groupField) + " has more than " +
                      std::to_string(front::kMaxGroups) + " values");
  }
}

// --- the view ----------------------------------------------------------------------------

plot::AutoRotation turnOfAxis(const std::string& axis) {
  plot::AutoRotation turn;
  if (axis == "pitch") turn.pitchUp = 1;
  else if (axis == "roll") turn.rollUp = 1;
  else turn.yawUp = 1;
  return turn;
}

// The plot program's start-up steps that shape the picture, then its first view, with the
// command line's changes on top.
void prepareView(plot::PlotContext& p, const std::string& swapName, const Options& o) {
  plot::PlotState& st = p.st;
  plot::setStartValues(p);
  if (!plot::loadSwapFile(st, swapName, p.dev.workers())) fail(kFailed, "cannot read the swap file " + swapName);
  // The default title, built from the field names the swap file has just supplied. It is set
  // before the saved plot is loaded, so that the plot's own title can replace it; --title, applied
  // further down, replaces both.
  st.plotTitle = st.xName + " by " + st.yName + " by " + st.zName;
  if (!o.plotFile.empty()) {
    plot::loadGrfFile(p, o.plotFile);
    st.grfLoaded = 1;
  }
  // The digits are replaced before they are applied. applyDisplayDigits and applyAutoRotationCode
  // then work on the final ones, whether they came from the start values, the saved plot or
  // --display.
  if (o.display) st.displayDigits = *o.display;
  plot::applyDisplayDigits(st);
  plot::applyAutoRotationCode(st);
  // A still picture: an auto-rotation the plot would start with only says how a turntable
  // turns (as a key that stops it leaves it).
  if (st.autoRotation.any()) st.lastAutoRotation = st.autoRotation;
  st.autoRotation.clear();
  // Comes after the line that remembers the auto-rotation, so --axis wins over the axis named by
  // --display or by the saved plot.
  if (o.axis) st.lastAutoRotation = turnOfAxis(*o.axis);
  if (o.title) st.plotTitle = device::utf8ToCp437(*o.title);

  // setModeConstants is handed only the context, so the chosen mode has to be in it first.
  p.tk.screenMode = o.mode;
  plot::setModeConstants(p);
  if (!p.console().setGraphicsMode(o.mode)) fail(kFailed, "the screen mode " + std::to_string(o.mode) + " is not there");
  plot::preparePlotDisplay(p);

  plot::PlotView& v = st.view;
  if (o.stepDegrees) v.angleStep = static_cast<float>(*o.stepDegrees) * plot::kStepBase;
  // Added rather than assigned, and only after preparePlotDisplay: the options turn the view from
  // where it starts. Multiplying by kStepBase puts degrees into the unit of the view's angles, the
  // same one angleStep uses.
  v.pitch += static_cast<float>(o.pitchDegrees) * plot::kStepBase;
  v.roll += static_cast<float>(o.rollDegrees) * plot::kStepBase;
  v.yaw += static_cast<float>(o.yawDegrees) * plot::kStepBase;
}

// Runs both halves, front program and plot program, with the swap file as the only thing passed
// between them. The front context and its device live just for this call; what remains is the plot
// in `p`.
void prepareOrFail(const Options& o, plot::PlotContext& p) {
  // Declared before the context that refers to it, so that it is destroyed after it.
  auto frontDevice = device::Device::headless("");
  front::FrontContext f(*frontDevice);
  f.tk.noWait = true;   // a message box (a table that does not open) waits for nobody
  // Must outlive both calls below: extract writes into the folder and prepareView reads from it.
  // It is removed when this function is left, by return or by exception.
  const ScratchFolder scratch;
  const std::string swapName = scratch.file(front::kSwapFileName);
  extract(f, o, swapName);
  prepareView(p, swapName, o);
}

// The PNG and SVG cases first call prepareViewForPicture and then write the file themselves. The
// GIF is recorded in memory and written as a whole afterwards. All three leave their result in
// `written` and their reason in `error`, so one test after the switch covers them.
int renderOrFail(const Options& o) {
  auto plotDevice = device::Device::headless("");
  plot::PlotContext p(*plotDevice);
  prepareOrFail(o, p);

  std::string error;
  bool written = false;
  switch (o.kind) {
    case OutputKind::Png:
      plot::prepareViewForPicture(p);
      written = plot::writeViewPng(p, o.output, o.scale, &error);
      break;
    case OutputKind::Svg:
      plot::prepareViewForPicture(p);
      written = plot::writeViewSvg(p, o.output, &error);
      break;
    case OutputKind::Gif: {
      // The step is read from the prepared view, not from the options, so a saved plot's step
      // counts too. With the default step of 5 degrees a whole turn is 360 / 5 = 72 frames.
      const int frames = o.frames ? *o.frames : plot::turntableFrameCount(p.st.view.angleStep);
      // Reported as a wrong argument, not as a failed run. A count given with --frames is at least
      // 1 already, so only a computed one can end here.
      if (frames < 1) fail(kBadArgument, "the step is too small for a turntable");
      plot::TurntableMovie movie;
      // The second call runs only if the recording succeeded, so a failed turn leaves an existing
      // file alone, and `error` holds the reason of whichever step failed.
      written = plot::recordTurn(p, frames, nullptr, movie, &error) &&
                device::files::writeFileAtomically(o.output, movie.bytes, &error);
      break;
    }
  }
  if (!written) fail(kFailed, "cannot write " + o.output + ": " + error);
  return kDone;
}

}  // namespace

// The defaults and limits in this text are written out by hand: the mode and scale from Options,
// the ranges from parseArguments, the 10 groups from front::kMaxGroups. A change to one of them
// has to be made here as well.
std::string usageText() {
  return
      "Usage: gyro-render [OPTIONS] -o PICTURE TABLE.DBF X Y Z [GROUP]\n"
      "       gyro-render [OPTIONS] -o PICTURE PLOT.GRF\n"
      "\n"
      "Draws a view of a dBASE table as GYRO's plot program draws it, and writes it as a\n"
      "picture, with no menus and no window. X, Y and Z are the table's numeric fields and\n"
      "GROUP an optional grouping field, each by its number (from 1) or its name; the\n"
      "table's missing-value codes (its .mv file) leave records out, as in GYRO. A saved\n"
      "plot (.GRF) names its table and fields and gives the view, options and title.\n"
      "\n"
      "The picture's extension says what is written:\n"
      "  .png   the screen in its own colours, in the 4:3 shape of a monitor\n"
      "  .svg   the same view as vectors\n"
      "  .gif   a turntable: one whole turn of the view as an animated GIF that loops\n"
      "\n"
      "Options:\n"
      "  -o, --output PICTURE  the file to write (required)\n"
      "  -m, --mode MODE       the screen: VGA or 12 (640 x 480, the default), EGA or 9\n"
      "                        (640 x 350), HERC or 3 (720 x 348), CGA or 2 (640 x 200)\n"
      "  -s, --scale N         PNG only: 1 (the default), 2 or 4 times the screen's pixels\n"
      "      --title TEXT      the title on the top row (default \"X by Y by Z\", or the\n"
      "                        saved plot's)\n"
      "      --pitch DEGREES   turn the view from where it starts (the first view, or the\n"
      "      --roll DEGREES    saved plot's) as the arrow keys and PgUp/PgDn do; one\n"
      "      --yaw DEGREES     degree is one degree of the plot's step\n"
      "      --step DEGREES    the step: how far each turntable frame turns (default 5, or\n"
      "                        the saved plot's)\n"
      "      --frames N        the turntable's frames (default one whole turn: 360 / step)\n"
      "      --axis AXIS       the turntable turns about pitch, roll or yaw (default the\n"
      "                        saved plot's auto-rotation, else yaw)\n"
      "      --display DIGITS  the display options as QV3PLOTS's /D: gives them: up to eight\n"
      "                        digits for rays from the origin, axes, box, dots, circles,\n"
      "                        patterns, rays within the box (each 0 or 1) and the\n"
      "                        auto-rotation (0-6, which names the turntable's axis)\n"
      "  -h, --help            this text\n"
      "\n"
      "Exit status: 0 when the picture was written; 1 when a table or plot cannot be read,\n"
      "a field is not there or not numeric, a grouping field has more than 10 values, or\n"
      "the picture cannot be written; 2 for a wrong command line. On a failure one line on\n"
      "standard error says why, and no file is written (an old one stays as it was).\n";
}

// Works in two stages. The loop reads options and plain arguments in any order into a local copy;
// then the output's extension, the scale and the number of plain arguments are checked together.
// An error in the loop leaves `options` untouched, a later one leaves it partly filled, so callers
// must not use it after false. When an option is repeated, the last one wins.
bool parseArguments(const std::vector<std::string>& arguments, Options& options, std::string& error) {
  Options o;
  std::vector<std::string> positional;
  // Needed because 1 is also the default: with it, "--scale 1" for a GIF is refused just as
  // "--scale 2" is.
  bool scaleGiven = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    // Takes the next argument whatever it looks like, so "--pitch -10" works. It moves the loop's
    // index on, but `a` still refers to the option itself, which is why messages can go on naming
    // it.
    auto value = [&](std::string& out) {
      if (i + 1 >= arguments.size()) {
        error = a + " needs a value";
        return false;
      }
      out = arguments[++i];
      return true;
    };
    // Reads into `out` through readNumber. Fractions and negative numbers are allowed; a caller
    // with a narrower range checks it itself.
    auto number = [&](double& out) {
      std::string text;
      if (!value(text)) return false;
      if (!readNumber(text, out)) {
        error = a + " takes a number, not \"" + text + "\"";
        return false;
      }
      return true;
    };
    std::string text;
    double amount = 0;
    if (a == "-h" || a == "--help") {
      o.help = true;
    } else if (a == "-o" || a == "--output") {
      if (!value(o.output)) return false;
    } else if (a == "-m" || a == "--mode") {
      if (!value(text)) return false;
      const std::string m = lower(text);
      if (m == "vga" || m == "12") o.mode = 12;
      else if (m == "ega" || m == "9") o.mode = 9;
      else if (m == "herc" || m == "3") o.mode = 3;
      else if (m == "cga" || m == "2") o.mode = 2;
      else {
        error = "--mode takes VGA, EGA, HERC or CGA (12, 9, 3 or 2), not \"" + text + "\"";
        return false;
      }
    } else if (a == "-s" || a == "--scale") {
      if (!value(text)) return false;
      // A refused value may already be in o.scale, which does no harm as `o` is dropped on return.
      if (!readWhole(text, o.scale) || (o.scale != 1 && o.scale != 2 && o.scale != 4)) {
        error = "--scale takes 1, 2 or 4, not \"" + text + "\"";
        return false;
      }
      scaleGiven = true;
    } else if (a == "--title") {
      if (!value(text)) return false;
      o.title = text;
    } else if (a == "--pitch" || a == "--roll" || a == "--yaw") {
      if (!number(amount)) return false;
      (a == "--pitch" ? o.pitchDegrees : a == "--roll" ? o.rollDegrees : o.yawDegrees) = amount;
    } else if (a == "--step") {
      if (!number(amount)) return false;
      // A step of 0 would never complete a turn.
      if (amount == 0) {
        error = "--step must not be 0";
        return false;
      }
      o.stepDegrees = amount;
    } else if (a == "--frames") {
      if (!value(text)) return false;
      int frames = 0;
      if (!readWhole(text, frames) || frames < 1 || frames > 100000) {
        error = "--frames takes a whole number from 1 to 100000, not \"" + text + "\"";
        return false;
      }
      o.frames = frames;
    } else if (a == "--axis") {
      if (!value(text)) return false;
      const std::string axis = lower(text);
      if (axis != "pitch" && axis != "roll" && axis != "yaw") {
        error = "--axis takes pitch, roll or yaw, not \"" + text + "\"";
        return false;
      }
      o.axis = axis;
    } else if (a == "--display") {
      if (!value(text)) return false;
      // Fewer than eight digits are allowed, so the test for 0 or 1 covers the first seven or as
      // many as there are, and the eighth is looked at only if present. "1101" and "11000003"
      // pass; "12" fails on its second digit and "11000007" on its eighth.
      const bool digits = allDigits(text) && text.size() <= 8 &&
                          std::all_of(text.begin(), text.begin() + std::min<std::ptrdiff_t>(7, static_cast<std::ptrdiff_t>(text.size())),
                                      [](char c) { return c == '0' || c == '1'; }) &&
                          (text.size() < 8 || text[7] <= '6');
      if (!digits) {
        error = "--display takes up to eight digits (seven of 0 or 1, then 0-6), not \"" + text + "\"";
        return false;
      }
      // Only a dash followed by something other than a digit makes an unknown option. A lone "-"
      // and text such as "-5" count as plain arguments.
      o.display = text;
    } else if (a.size() > 1 && a[0] == '-' && !(a.size() > 1 && std::isdigit(static_cast<unsigned char>(a[1])))) {
      error = "unknown option " + a + " (gyro-render --help lists them)";
      return false;
    } else {
      positional.push_back(a);
    }
  }
  options = o;
  // Help skips the checks below, so "--help" works without a picture or a table. A wrong option
  // anywhere on the line is still an error, since the loop has already read all of it.
  if (o.help) return true;

  if (o.output.empty()) {
    error = "no picture to write: give one with -o NAME.png, .svg or .gif";
    return false;
  }
  if (endsWith(o.output, ".png")) options.kind = OutputKind::Png;
  else if (endsWith(o.output, ".svg")) options.kind = OutputKind::Svg;
  else if (endsWith(o.output, ".gif")) options.kind = OutputKind::Gif;
  else {
    error = "the picture's name must end in .png, .svg or .gif: " + o.output;
    return false;
  }
  // Can be checked only here: -s may come before -o, and the kind is known only from the output's
  // extension.
  if (scaleGiven && options.kind != OutputKind::Png) {
    error = "--scale is for PNG pictures only";
    return false;
  }
  // One plain argument has to be a saved plot; four or five are a table, three fields and perhaps
  // a group. Just one of plotFile and table is filled, and extract chooses its path by whether
  // plotFile is empty.
  if (positional.size() == 1 && endsWith(positional[0], ".grf")) {
    options.plotFile = positional[0];
  } else if (positional.size() == 4 || positional.size() == 5) {
    options.table = positional[0];
    options.fields.assign(positional.begin() + 1, positional.end());
  } else {
    error = positional.empty() ? "no table: give TABLE.DBF X Y Z [GROUP], or PLOT.GRF"
                               : "give TABLE.DBF X Y Z [GROUP], or PLOT.GRF (" + std::to_string(positional.size()) +
                                     " arguments given)";
    return false;
  }
  return true;
}

namespace {

// The failures of a run as its exit status and line.
template <class Work>
int trapped(std::string& error, Work work) {
  try {
    return work();
  } catch (const Failure& failure) {
    error = failure.message;
    return failure.status;
  } catch (const toolkit::ProgramError& e) {
    // An error without a text of its own is reported by its number, as "error 53" for code 53.
    error = e.detail.empty() ? "error " + std::to_string(e.errorCode) : e.detail;
    return kFailed;
  } catch (const device::ProgramExit&) {
    error = "the program stopped";
    return kFailed;
  } catch (const std::exception& e) {
    error = e.what();
    return kFailed;
  }
}

}  // namespace

int preparePlot(const Options& options, plot::PlotContext& p, std::string& error) {
  // prepareOrFail returns nothing and reports trouble only by throwing, so reaching the return
  // means success.
  return trapped(error, [&] {
    prepareOrFail(options, p);
    return kDone;
  });
}

int render(const Options& options, std::string& error) {
  return trapped(error, [&] { return renderOrFail(options); });
}

int runGyroRender(int argc, char** argv) {
  // Skips the program's name; argc must be at least 1 for this range to be valid.
  std::vector<std::string> arguments(argv + 1, argv + argc);
  Options options;
  std::string error;
  // Help requested by the user goes to standard output with status 0, while a wrong command line
  // gives one line on standard error and does not print the whole text.
  if (!parseArguments(arguments, options, error)) {
    std::fprintf(stderr, "gyro-render: %s\n", error.c_str());
    return kBadArgument;
  }
  if (options.help) {
    std::fputs(usageText().c_str(), stdout);
    return kDone;
  }
  // The status from render is returned as it is, so a step too small for a turntable ends with 2
  // although the command line was read without error.
  const int status = render(options, error);
  if (status != kDone) std::fprintf(stderr, "gyro-render: %s\n", error.c_str());
  return status;
}

}  // namespace gyro_render
