// Saved plot files (.GRF): how a plot was looked at, one item per line in code page 437 with
// CR LF line ends:
//
//   1  "title"            (in double quotes)        11-17  display options A to G (0/1)
//   2  GYRO               (the module tag)          18     auto-rotation code (0 when saved)
//   3  database name                                19     angle step
//   4-6 X, Y and Z field names                      20     six colour numbers, one line:
//   7  grouping field or ~~NONE                            vgaAxes vgaScreen vgaGraph
//   8-10 yaw, roll, pitch (radians)                        egaGraph egaScreen egaAxes
//
// Numbers are in the suite's free decimal form (sign or blank, the digits, one blank), with
// as many digits as it takes for the value to read back as the same single-precision number;
// line 20 starts each of its numbers in a 14-column print zone. The file holds no points: the
// front program extracts them again from the database named on line 3.
#include "plot/saved_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "device/files.h"
#include "toolkit/error_report.h"
#include "toolkit/input_box.h"
#include "toolkit/items.h"
#include "toolkit/message_box.h"
#include "toolkit/numbers.h"
#include "toolkit/text.h"

namespace plot {

namespace {

// Error codes of the report for a plot file that cannot be read.
constexpr int kFileNotFound = 53;
constexpr int kInputPastEnd = 62;
constexpr int kBadNumber = 13;
constexpr int kLoadLocation = 1700;

constexpr int kPrintZoneWidth = 14;

// How the plot program reads a number back: as a double, then held in single precision.
bool readsBackAs(const std::string& text, float value) {
  return static_cast<float>(std::strtod(text.c_str(), nullptr)) == value;
}

// The suite form with `digits` significant digits: ".5", "-12.25", "1.234568E+07", without
// the surrounding blanks.
std::string suiteDigits(float value, int digits) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*E", digits - 1, static_cast<double>(value));
  std::string text = buffer;                      // "-1.23456789E-05"
  const auto ePos = text.find('E');
  const int exponent = std::atoi(text.c_str() + ePos + 1);
  std::string mantissa = text.substr(0, ePos);
  const bool negative = mantissa[0] == '-';
  if (negative) mantissa.erase(0, 1);
  std::string significant;                        // the digits alone, trailing zeros cut
  for (char c : mantissa)
    if (c != '.') significant += c;
  while (significant.size() > 1 && significant.back() == '0') significant.pop_back();
  const int count = static_cast<int>(significant.size());

  std::string out;
  const int plainLength = exponent >= 0 ? std::max(exponent + 1, count) : count - exponent - 1;
  if (significant == "0") {
    out = "0";
  } else if (plainLength <= digits) {
    if (exponent >= 0) {
      out = significant.substr(0, std::min<std::size_t>(significant.size(), exponent + 1));
      while (static_cast<int>(out.size()) < exponent + 1) out += '0';
      if (count > exponent + 1) out += "." + significant.substr(exponent + 1);
    } else {
      out = "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + significant;
    }
  } else {
    out = significant.substr(0, 1);
    if (count > 1) out += "." + significant.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += e;
  }
  return (negative ? "-" : "") + out;
}

// A single value as the file holds it: " 1.5 ", "-5.061455 ", " .1 ".
std::string grfNumber(float value) {
  std::string text = toolkit::formatSuiteNumber(value);
  if (readsBackAs(text, value)) return text;
  for (int digits = 8; digits <= 9; ++digits) {
    std::string body = suiteDigits(value, digits);
    if (readsBackAs(body, value) || digits == 9)
      return (body[0] == '-' ? "" : " ") + body + " ";
  }
  return text;
}

std::string grfInteger(int value) { return toolkit::formatSuiteNumber(static_cast<float>(value)); }

[[noreturn]] void failLoad(int code, const std::string& detail) {
  throw toolkit::ProgramError{code, kLoadLocation, detail};
}

// Line 20: up to six numbers separated by blanks or commas.
std::vector<double> numbersOfLine(const std::string& line) {
  std::vector<double> numbers;
  const char* at = line.c_str();
  while (*at != '\0') {
    if (*at == ' ' || *at == ',' || *at == '\t') {
      ++at;
      continue;
    }
    char* end = nullptr;
    const double value = std::strtod(at, &end);
    if (end == at) break;
    numbers.push_back(value);
    at = end;
  }
  return numbers;
}

// Line 1, the title. A quoted title runs from the first quote to the last one on the line,
// so that quotes and commas the user typed inside it come back whole (the quoted-item rule
// would end it at an inner quote, and a comma after that would shift every later line); a
// bare title is the whole line without the blanks around it.
std::string titleOfLine(const std::string& line) {
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  if (line[first] != '"') {
    const std::size_t last = line.find_last_not_of(" \t");
    return line.substr(first, last - first + 1);
  }
  const std::size_t close = line.rfind('"');
  if (close == first) return line.substr(first + 1);   // no closing quote: to the line's end
  return line.substr(first + 1, close - first - 1);
}

}  // namespace

std::string grfFileText(const PlotContext& p) {
  const PlotState& st = p.st;
  // Texts go through the item writer: no line end or Ctrl+Z of a name can break the file's
  // lines, and a name the item reader would not give back bare is quoted.
  std::vector<std::string> lines{
      "\"" + toolkit::itemText(st.plotTitle) + "\"",
      "GYRO",
      toolkit::textItem(st.databaseName),
      toolkit::textItem(st.xName),
      toolkit::textItem(st.yName),
      toolkit::textItem(st.zName),
      toolkit::textItem(st.groupName),
      grfNumber(st.view.yaw),
      grfNumber(st.view.roll),
      grfNumber(st.view.pitch),
      grfInteger(st.showRaysFromOrigin),
      grfInteger(st.showAxes),
      grfInteger(st.showBox),
      grfInteger(st.pointsAsDots),
      grfInteger(st.pointsAsCircles),
      grfInteger(st.pointsAsPatterns),
      grfInteger(st.showRaysWithinBox),
      grfInteger(0),  // the options menu stopped any auto-rotation
      grfNumber(st.view.angleStep),
  };
  std::string colours;
  for (int value : {st.vgaAxesColour, st.vgaScreenColour, st.vgaGraphColour, st.egaGraphColour,
                    st.egaScreenColour, st.egaAxesColour}) {
    if (!colours.empty())
      colours.append(kPrintZoneWidth - colours.size() % kPrintZoneWidth, ' ');
    colours += grfInteger(value);
  }
  lines.push_back(colours);
  return device::files::joinCrLf(lines);
}

void saveGrfFile(PlotContext& p) {
  toolkit::ToolkitState& tk = p.tk;
  for (;;) {
    tk.messageLine1 = "Specify name of save file (.GRF assumed)";
    tk.messageLine2 = tk.dataFolder.empty() ? "" : "Default path is " + tk.dataFolder;
    tk.inputWidth = 50;
    tk.inputPresetSet = 0;
    const std::string typed = toolkit::askInput(tk);
    if (tk.dialogExit == 7) return;

    std::string name(toolkit::trimBoth(typed));
    if (name.empty()) return;   // nothing typed: nothing saved, as with Esc
    // Only the last part of the name counts: "./plot" still gets its ".GRF".
    if (!device::files::hasExtension(name)) name += ".GRF";
    // On this host "/" separates folders as well as "\".
    if (!device::files::hasFolder(name)) name = tk.dataFolder + name;

    if (device::files::fileExists(name)) {
      tk.messageLine1 = "The file " + name + " exists, continue anyway";
      tk.messageLine2.clear();
      if (toolkit::askYesNo(tk) != 1) continue;
    }

    std::string error;
    if (!device::files::writeFileAtomically(name, grfFileText(p), &error)) {
      // The old file (if any) is untouched; the plot and its view stay as they are.
      toolkit::showMessage(tk, "GRF file named " + name + " not saved:", error);
      return;
    }
    toolkit::showMessage(tk, "GRF file named " + name + " saved.", "");
    return;
  }
}

void loadGrfFile(PlotContext& p, const std::string& name) {
  std::string bytes;
  if (!device::files::readWholeFile(name, bytes))
    failLoad(kFileNotFound, "plot file " + name + " cannot be opened");
  toolkit::ItemReader reader(std::move(bytes));
  PlotState& st = p.st;

  auto text = [&](const char* what) {
    auto item = reader.readText();
    if (!item) failLoad(kInputPastEnd, std::string("plot file ") + name + " ends before " + what);
    return *item;
  };
  auto number = [&](const char* what) {
    if (reader.atEnd())
      failLoad(kInputPastEnd, std::string("plot file ") + name + " ends before " + what);
    auto item = reader.readNumber();
    if (!item) failLoad(kBadNumber, std::string("plot file ") + name + ": bad " + what);
    return *item;
  };
  // A display option is on or off: any value but 0 reads as on (1).
  auto option = [&](const char* what) { return number(what) != 0 ? 1 : 0; };

  const std::optional<std::string> titleLine = reader.readLine();
  if (!titleLine) failLoad(kInputPastEnd, "plot file " + name + " is empty");
  const std::string title = titleOfLine(*titleLine);
  // Lines 2 to 6 are passed over whole (the swap file's names stay in force), so that a
  // comma in a database's folder name cannot shift the lines after them.
  for (const char* what : {"the tag", "the database", "the X field", "the Y field", "the Z field"}) {
    if (!reader.readLine())
      failLoad(kInputPastEnd, std::string("plot file ") + name + " ends before " + what);
  }
  const std::string group = text("the grouping field");
  const float yaw = static_cast<float>(number("yaw"));
  const float roll = static_cast<float>(number("roll"));
  const float pitch = static_cast<float>(number("pitch"));
  const int a = option("option A"), b = option("option B"), c = option("option C"),
            d = option("option D"), e = option("option E"), f = option("option F"),
            g = option("option G");
  const int autoCode = toolkit::roundToInt(number("the auto-rotation code"));
  const float step = static_cast<float>(number("the angle step"));

  // Line 20: six numbers on one line, separated by blanks (taken from further lines when a
  // writer broke it up).
  std::vector<double> colours;
  while (colours.size() < 6) {
    const std::optional<std::string> line = reader.readLine();
    if (!line) break;
    for (double value : numbersOfLine(*line)) colours.push_back(value);
    if (reader.atEnd()) break;
  }
  if (colours.size() < 6) failLoad(kInputPastEnd, "plot file " + name + " lacks its colours");

  st.plotTitle = title;
  st.groupName = group;
  st.savedYaw = yaw;
  st.savedRoll = roll;
  st.savedPitch = pitch;
  st.savedAngleStep = step;
  st.showRaysFromOrigin = a;
  st.showAxes = b;
  st.showBox = c;
  st.pointsAsDots = d;
  st.pointsAsCircles = e;
  st.pointsAsPatterns = f;
  st.showRaysWithinBox = g;
  st.autoRotationCode = autoCode;
  for (std::size_t k = 0; k < 6; ++k) st.savedColours[k] = toolkit::roundToInt(colours[k]);
  st.vgaAxesColour = st.savedColours[0];
  st.vgaScreenColour = st.savedColours[1];
  st.vgaGraphColour = st.savedColours[2];
  st.egaGraphColour = st.savedColours[3];
  st.egaScreenColour = st.savedColours[4];
  st.egaAxesColour = st.savedColours[5];
  st.savedColoursLoaded = true;
  st.grfLoaded = 1;
}

}  // namespace plot
