// A table through the front program's swap-file writer into the plot program's reader: a
// table of any field names, types and values (a grouping field or none, deleted records, a
// database of any name) extracted as for a plot; what the writer wrote must read back as the
// same names, labels and values (but for the blanks around a text, and with line ends and
// Ctrl+Z as blanks), each record with its group and record number.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdio>

#include "front/front_state.h"
#include "toolkit/dbf_records.h"
#include "front/swap_file.h"
#include "plot/plot_state.h"
#include "plot/startup.h"
#include "tests/fuzz/fuzz_support.h"
#include "toolkit/dbf_header.h"
#include "toolkit/dbf_writer.h"
#include "toolkit/items.h"
#include "toolkit/numbers.h"
#include "toolkit/text.h"

namespace {

// A text as the swap file keeps it, and as the plot program's reader gives it back.
std::string written(std::string_view text) { return std::string(toolkit::trimBoth(toolkit::itemText(text))); }
std::string readBack(std::string_view text) { return std::string(toolkit::trimBoth(text)); }

// A file name for the database: any bytes a file of the scratch folder can be named with.
std::string databaseName(FuzzedDataProvider& in) {
  std::string name = in.ConsumeRandomLengthString(24);
  std::erase_if(name, [](char c) { return c == '/' || c == '\\' || c == ':' || c == '\0'; });
  if (name.empty() || name == "." || name == ".." || name.find('.') == std::string::npos) name += ".DBF";
  if (toolkit::upperCase(name) == "QVSWAP.ACE") name = "T.DBF";
  return name;
}

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);

  // Three numeric fields to plot, up to three more of either kind.
  std::vector<toolkit::DbfField> fields;
  const int more = in.ConsumeIntegralInRange(0, 3);
  for (int i = 0; i < 3 + more; ++i) {
    toolkit::DbfField field;
    field.name = in.ConsumeBytesAsString(in.ConsumeIntegralInRange<std::size_t>(0, 10));
    const bool numeric = i < 3 || in.ConsumeBool();
    field.type = numeric ? (in.ConsumeBool() ? 'N' : 'F') : 'C';
    field.length = in.ConsumeIntegralInRange(1, numeric ? 20 : 24);
    field.decimals = numeric ? in.ConsumeIntegralInRange(0, 4) : 0;
    fields.push_back(std::move(field));
  }
  const int groupField = in.ConsumeIntegralInRange(0, 3 + more);
  toolkit::DbfWriter table(fields);
  const int records = in.ConsumeIntegralInRange(0, 24);
  for (int r = 0; r < records; ++r) {
    std::vector<std::string> values;
    for (std::size_t i = 0; i < fields.size(); ++i) values.push_back(in.ConsumeRandomLengthString(24));
    table.addRecord(values, in.ConsumeIntegralInRange(0, 7) == 0 ? '*' : ' ');
  }
  const std::string name = databaseName(in);
  gyro_fuzz::writeScratch(name, table.bytes());
  struct Removal {
    const std::string& name;
    ~Removal() { gyro_fuzz::removeScratch(name); }
  } removal{name};

  const auto dev = gyro_fuzz::headlessDevice();
  front::FrontContext f(*dev);
  toolkit::ToolkitState& tk = f.tk;
  tk.databasePath = name;
  bool extracted = false;
  gyro_fuzz::readsCleanly([&] {
    toolkit::openDatabase(tk);
    // A name that starts with the header's end mark ends the fields there; field selection
    // offers only the fields the header reader found.
    if (tk.databaseOpen != 1 || tk.fieldCount < 3 || groupField > tk.fieldCount) return;
    f.st.selectedFields = {0, 1, 2, 3};
    f.st.groupField = groupField;
    // False with too many groups; a value beyond single precision is an error report.
    extracted = front::extractPlotData(f);
  });
  if (!extracted) return 0;

  plot::PlotState st;
  try {
    plot::readSwapFile(st, gyro_fuzz::readScratch(front::kSwapFileName));
  } catch (const toolkit::ProgramError& error) {
    gyro_fuzz::mismatch("the swap file", "a swap file", "error " + std::to_string(error.errorCode) + ": " + error.detail);
  }

  gyro_fuzz::expectSame("the X name", written(tk.fieldNames[1]), readBack(st.xName));
  gyro_fuzz::expectSame("the Y name", written(tk.fieldNames[2]), readBack(st.yName));
  gyro_fuzz::expectSame("the Z name", written(tk.fieldNames[3]), readBack(st.zName));
  gyro_fuzz::expectSame("the database", written(name), readBack(st.databaseName));
  gyro_fuzz::expectSame("the record count", number(tk.recordCount), number(st.recordCount));
  if (groupField == 0) {
    gyro_fuzz::expectSame("no grouping", "~~NONE", st.groupName);
    gyro_fuzz::expectSame("the group count", number(1), number(st.groupCount));
  } else {
    const std::size_t g = static_cast<std::size_t>(groupField);
    gyro_fuzz::expectSame("the grouping name", written(tk.fieldNames[g]), readBack(st.groupName));
    gyro_fuzz::expectSame("the group count", number(f.st.groupCount), number(st.groupCount));
    for (std::size_t k = 1; k <= static_cast<std::size_t>(f.st.groupCount); ++k)
      gyro_fuzz::expectSame("group label " + std::to_string(k), written(f.st.groupLabels[k]), readBack(st.groupLabels[k]));
  }

  // Every live record, with the values, group and number the plot program must have read.
  toolkit::openDatabase(tk);
  const bool numericGroups = groupField != 0 && toolkit::isNumericType(tk.fieldTypes[static_cast<std::size_t>(groupField)]);
  std::string record;
  bool deleted = false;
  std::size_t k = 0;
  for (std::int32_t r = 1; toolkit::readRecord(tk, r, record, deleted); ++r) {
    if (deleted) continue;
    ++k;
    const std::string where = "record " + std::to_string(r);
    if (k > st.points.size()) gyro_fuzz::mismatch(where, "a point", "none");
    const plot::PlotPoint pt = st.points.at(k);
    const double read[] = {pt.x, pt.y, pt.z};
    for (int i = 1; i <= 3; ++i) {
      const float value = static_cast<float>(toolkit::numericValue(toolkit::fieldText(tk, record, i)));
      // Seven significant digits, and the single the plot program keeps of them.
      if (!(std::fabs(read[i - 1] - value) <= std::fabs(value) * 6e-7 + 1e-44))
        gyro_fuzz::mismatch(where + " field " + std::to_string(i), number(value), number(read[i - 1]));
    }
    int group = 1;
    if (groupField != 0) {
      const std::string_view raw = toolkit::fieldText(tk, record, groupField);
      group = 0;
      for (int g = 1; g <= f.st.groupCount && group == 0; ++g) {
        const std::string& label = f.st.groupLabels[static_cast<std::size_t>(g)];
        if (numericGroups ? toolkit::numericValue(label) == toolkit::numericValue(raw) : label == front::groupLabel(raw))
          group = g;
      }
    }
    gyro_fuzz::expectSame(where + " group", number(group), number(pt.group));
    gyro_fuzz::expectSame(where + " number", number(r), number(pt.recordNumber));
  }
  gyro_fuzz::expectSame("the points", number(static_cast<double>(k)), number(st.pointCount));
  toolkit::closeDatabase(tk);
  return 0;
}
