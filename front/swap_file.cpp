// The group table, the swap file and the start of the plot program.
//
// The swap file, line by line (CR LF line ends):
//   1-3  the names of the X, Y and Z fields
//   4    "~~NONE", or the grouping field's name, a line with the group count and one line
//        per group label (sorted)
//   5    the database's name
//   6    the record count of the database (deleted records included)
//   7... one line per record kept: X, Y, Z, group number, record number
// Numbers in the suite's form (" 12.5 , 3 ,-4 , 2 , 17 "). A dBASE character field may
// hold any byte, so texts are written as toolkit::textItem writes them: line ends and
// Ctrl+Z as blanks, and in double quotes (their own doubled) when they hold a comma, start
// with a double quote or have a tab at either end. A grouping field named "~~NONE" is
// written in quotes, which the plot program takes as a name, not as the mark of no grouping.
#include "front/swap_file.h"

#include <algorithm>
#include <cmath>

#include "device/commands.h"
#include "device/files.h"
#include "device/program_exit.h"
#include "front/front_text.h"
#include "toolkit/dbf_fields.h"
#include "toolkit/dbf_records.h"
#include "toolkit/dbf_header.h"
#include "toolkit/error_report.h"
#include "toolkit/file_chooser.h"
#include "toolkit/frames.h"
#include "toolkit/items.h"
#include "toolkit/message_box.h"
#include "toolkit/numbers.h"

namespace front {
namespace {

// Writing the swap file failed: the error report's code for a device input/output error.
constexpr int kWriteErrorCode = 57;
constexpr int kSwapFileLocation = 2400;

// The labels of the grouping field, and how a record's grouping text finds its label: for a
// numeric field by value, for any other field by the upper-cased text without trailing
// blanks. Lookups do not allocate.
class GroupMatcher {
 public:
  explicit GroupMatcher(bool numeric) : numeric_(numeric) {}

  // The 0-based index of the label that matches the raw field text, or -1.
  int find(std::string_view raw) const {
    if (numeric_) {
      const double value = toolkit::numericValue(raw);
      for (std::size_t i = 0; i < values_.size(); ++i) {
        if (values_[i] == value) return static_cast<int>(i);
      }
      return -1;
    }
    const std::string_view text = trimRight(raw);
    for (std::size_t i = 0; i < labels_.size(); ++i) {
      if (sameUpperCase(text, labels_[i])) return static_cast<int>(i);
    }
    return -1;
  }

  void add(std::string label) {
    values_.push_back(toolkit::numericValue(label));
    labels_.push_back(std::move(label));
  }

  std::size_t size() const { return labels_.size(); }

  // Ascending: numeric labels by value, others by their character codes.
  void sort() {
    std::vector<std::size_t> order(labels_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
      return numeric_ ? values_[a] < values_[b] : labels_[a] < labels_[b];
    });
    std::vector<std::string> labels;
    std::vector<double> values;
    for (std::size_t i : order) {
      labels.push_back(labels_[i]);
      values.push_back(values_[i]);
    }
    labels_ = std::move(labels);
    values_ = std::move(values);
  }

  const std::vector<std::string>& labels() const { return labels_; }

 private:
  static bool sameUpperCase(std::string_view text, const std::string& label) {
    if (text.size() != label.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (upperCase(text[i]) != label[i]) return false;
    }
    return true;
  }

  bool numeric_;
  std::vector<std::string> labels_;
  std::vector<double> values_;
};

GroupMatcher matcherFor(const FrontContext& f) {
  return GroupMatcher(toolkit::isNumericField(f.tk, f.st.groupField));
}

// Field i of the record as the plot takes it (toolkit::fieldValue, kept in `room`) into
// `value`; false when the record leaves it out: a null, or the field's missing-value code.
bool plottedValue(const FrontContext& f, std::string_view record, int i, std::string& room,
                  std::string_view& value) {
  if (toolkit::isNullValue(f.tk, record, i)) return false;
  value = toolkit::fieldValue(f.tk, record, i, room);
  return !toolkit::isMissing(f.tk, i, value);
}

void appendLine(std::string& out, std::string_view line) {
  out.append(line);
  out.append("\r\n");
}

// A field's value as the plot keeps it, in single precision. A value that becomes infinite
// there overflows (one that rounds to the largest single, 3.4028235E+38, does not): the error
// report, as on any overflow, and no swap file is written.
float singleValue(std::string_view text) {
  const float value = toolkit::singlePrecision(toolkit::numericValue(text));
  if (!std::isfinite(value)) {
    throw toolkit::ProgramError{toolkit::kErrorOverflow, kSwapFileLocation,
                                "a value beyond single precision: " + std::string(trimBoth(text))};
  }
  return value;
}

// A name as the plot program's command line must carry it: the plot program takes its
// saved plot's name as the text before the first "/", so folders are written with "\".
std::string commandLinePath(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

}  // namespace

std::string groupLabel(std::string_view raw) { return upperCase(trimRight(raw)); }

std::string swapTextItem(std::string_view text) { return toolkit::textItem(text); }

std::string swapGroupNameItem(std::string_view name) {
  return toolkit::textItem(name, trimBoth(toolkit::itemText(name)) == "~~NONE");
}

void appendSwapDataLine(std::string& out, float x, float y, float z, int group, std::int32_t record) {
  // The group number is a single value like the coordinates, the record number a double.
  // The line is gathered on the stack and appended at once.
  char line[5 * (toolkit::kSuiteNumberRoom + 1)];
  char* p = line;
  for (float v : {x, y, z, static_cast<float>(group)}) {
    p = toolkit::writeSuiteNumber(p, v);
    *p++ = ',';
  }
  p = toolkit::writeSuiteNumberDouble(p, static_cast<double>(record));
  out.append(line, static_cast<std::size_t>(p - line));
}

std::string swapDataLine(float x, float y, float z, int group, std::int32_t record) {
  std::string line;
  appendSwapDataLine(line, x, y, z, group, record);
  return line;
}

bool collectGroups(FrontContext& f) {
  toolkit::ToolkitState& tk = f.tk;
  FrontState& st = f.st;
  const int g = st.groupField;
  st.groupCount = 0;
  st.groupLabels.assign(1, "");
  GroupMatcher groups = matcherFor(f);
  std::string record, room;
  std::string_view raw;
  bool deleted = false;
  for (std::int32_t r = 1; r <= tk.recordCount; ++r) {
    if (!toolkit::readRecord(tk, r, record, deleted)) break;   // past the records the file holds
    if (deleted) continue;
    if (!plottedValue(f, record, g, room, raw)) continue;
    if (groups.find(raw) >= 0) continue;
    if (static_cast<int>(groups.size()) + 1 > kMaxGroups) {
      toolkit::showMessage(tk, "Maximum possible groups is " + std::to_string(kMaxGroups),
                           "Current grouping variable contains too many groups");
      st.groupCount = 0;
      return false;
    }
    groups.add(groupLabel(raw));
  }
  device::Console& c = f.console();
  const int row = c.cursorRow();
  c.placeCursor(row, 1);
  c.writeText(std::string(60, ' '));
  c.placeCursor(row, 1);
  groups.sort();
  st.groupCount = static_cast<int>(groups.size());
  for (const std::string& label : groups.labels()) st.groupLabels.push_back(label);
  return true;
}

std::string swapFileText(FrontContext& f) {
  toolkit::ToolkitState& tk = f.tk;
  FrontState& st = f.st;
  const int g = st.groupField;
  std::string out;
  // Room for the records the file really holds (a damaged count may promise far more).
  const std::int32_t present = std::max(std::min(tk.recordCount, tk.recordsInFile), 0);
  out.reserve(static_cast<std::size_t>(present) * 48 + 1024);
  for (std::size_t k = 1; k <= 3; ++k) {
    appendLine(out, swapTextItem(tk.fieldNames[static_cast<std::size_t>(st.selectedFields[k])]));
  }
  GroupMatcher groups = matcherFor(f);
  if (g == 0) {
    appendLine(out, "~~NONE");
  } else {
    appendLine(out, swapGroupNameItem(tk.fieldNames[static_cast<std::size_t>(g)]));
    appendLine(out, toolkit::formatSuiteNumber(static_cast<float>(st.groupCount)));
    for (int i = 1; i <= st.groupCount; ++i) {
      appendLine(out, swapTextItem(st.groupLabels[static_cast<std::size_t>(i)]));
      groups.add(st.groupLabels[static_cast<std::size_t>(i)]);
    }
  }
  appendLine(out, swapTextItem(tk.databasePath));
  appendLine(out, toolkit::formatSuiteNumberDouble(tk.recordCount));

  const int fx = st.selectedFields[1], fy = st.selectedFields[2], fz = st.selectedFields[3];
  std::string record, roomX, roomY, roomZ, roomGroup;
  std::string_view tx, ty, tz, raw;
  bool deleted = false;
  for (std::int32_t r = 1; r <= tk.recordCount; ++r) {
    if (!toolkit::readRecord(tk, r, record, deleted)) break;
    if (deleted) continue;
    int group = 1;
    if (g != 0) {
      if (!plottedValue(f, record, g, roomGroup, raw)) continue;
      group = groups.find(raw) + 1;
    }
    if (!plottedValue(f, record, fx, roomX, tx) || !plottedValue(f, record, fy, roomY, ty) ||
        !plottedValue(f, record, fz, roomZ, tz)) {
      continue;
    }
    appendSwapDataLine(out, singleValue(tx), singleValue(ty), singleValue(tz), group, r);
    out += "\r\n";
  }
  return out;
}

void writeSwapFile(FrontContext& f) {
  toolkit::ToolkitState& tk = f.tk;
  const std::string out = swapFileText(f);
  toolkit::closeDatabase(tk);
  std::string error;
  if (!device::files::writeFileAtomically(kSwapFileName, out, &error)) {
    throw toolkit::ProgramError{kWriteErrorCode, kSwapFileLocation, error};
  }
}

namespace {

// The group table of the chosen grouping field (one group without one); false past
// kMaxGroups.
bool groupsReady(FrontContext& f) {
  if (f.st.groupField == 0) {
    f.st.groupCount = 1;
    return true;
  }
  return collectGroups(f);
}

}  // namespace

bool extractPlotData(FrontContext& f) {
  if (!groupsReady(f)) return false;
  writeSwapFile(f);
  return true;
}

bool extractPlotText(FrontContext& f, std::string& text) {
  if (!groupsReady(f)) return false;
  text = swapFileText(f);
  return true;
}

std::string plotCommandLine(const FrontContext& f) {
  return "QV3PLOTS " + commandLinePath(f.st.grfPath) + " " + f.st.optionTail;
}

void launchPlotProgram(FrontContext& f) {
  toolkit::ToolkitState& tk = f.tk;
  device::runCommand(f.dev, plotCommandLine(f));   // its outcome is not looked at
  if (f.st.startedWithPlotFile != 0) {
    toolkit::resetTextScreen(tk);
    throw device::ProgramExit{0};
  }
  f.dev.mouse().mouseReset();
  toolkit::closeDatabase(tk);
  toolkit::reopenKeepingCodes(tk);
  toolkit::resetTextScreen(tk);
}

void runPlot(FrontContext& f) {
  if (extractPlotData(f)) launchPlotProgram(f);
}

}  // namespace front
