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
//
// The table is read in chunks of consecutive records, each read at once and handled by one
// task on the device's worker threads, a wave of chunks at a time; while one wave is worked
// on, the one before it is handed on in record order (written, or its labels merged). So the
// file holds the lines in record order and the first failure in record order is the one
// reported, whatever the number of threads.
//
//   appendSwapDataLine, swapTextItem, swapGroupNameItem   the swap file's lines and items
//   plottedValue, singleValue      a field as the plot takes it
//   HeldRecords                    a grouped run's records, kept until the groups are numbered
//   Chunk, RecordChunks, runInWaves  the chunks, the records they take, their waves
//   writeLines, collectLabels, writeHeldLines   the kinds of work on a chunk
//   TableLabels, numberGroups, readGroups       the labels merged chunk by chunk, then sorted
//   swapHead, SwapOutput           the swap file itself
//   writeFromTable, writeHeld, extract          the extraction, ungrouped and grouped
//   collectGroups, writeSwapFile, extractPlotData, launchPlotProgram, runPlot
#include "front/swap_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

#include "device/commands.h"
#include "device/files.h"
#include "device/program_exit.h"
#include "device/thread_pool.h"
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

std::string swapTextItem(std::string_view text) { return toolkit::textItem(text); }

std::string swapGroupNameItem(std::string_view name) {
  return toolkit::textItem(name, trimBoth(toolkit::itemText(name)) == "~~NONE");
}

namespace {

// Writing the swap file failed: the error report's code for a device input/output error.
constexpr int kWriteErrorCode = 57;
constexpr int kSwapFileLocation = 2400;

// A wave holds this many chunks for each thread, so that a thread held up by a slow chunk
// keeps the others waiting little; a chunk about kChunkBytes of the table, less when a wave
// would pass kWaveBytes (many threads), fewer records when the pool's grain is smaller.
constexpr int kChunksPerThread = 2;
constexpr std::size_t kChunkBytes = 256 * 1024;
constexpr std::size_t kWaveBytes = 4 * 1024 * 1024;

// Field i of the record as the plot takes it (toolkit::fieldValue, kept in `room`) into
// `value`; false when the record leaves it out: a null, or the field's missing-value code.
bool plottedValue(const toolkit::ToolkitState& tk, const toolkit::CodePage& codePage,
                  std::string_view record, int i, std::string& room, std::string_view& value) {
  if (toolkit::isNullValue(tk, record, i)) return false;
  value = toolkit::fieldValue(tk, record, i, room, codePage);
  return !toolkit::isMissing(tk, i, value);
}

// A field's value as the plot keeps it, in single precision; false when it becomes infinite
// there (one that rounds to the largest single, 3.4028235E+38, does not).
bool singleValue(std::string_view text, float& value) {
  value = toolkit::singlePrecision(toolkit::numericValue(text));
  return std::isfinite(value);
}

// The overflow of such a value: the error report, as on any overflow; no swap file is written.
toolkit::ProgramError overflowError(std::string_view text) {
  return {toolkit::kErrorOverflow, kSwapFileLocation,
          "a value beyond single precision: " + std::string(trimBoth(text))};
}

// The records a grouped extraction writes, kept from the reading until the labels are
// numbered: record r's values and the label it matched (numbered as its chunk met them), in
// arrays by record made once, so that 13 bytes a record is all the keeping costs.
struct HeldRecords {
  static constexpr std::uint8_t kNotWritten = 255;
  std::unique_ptr<float[]> values;           // x, y, z of record r at 3 * (r - 1)
  std::unique_ptr<std::uint8_t[]> labels;    // record r's at r - 1; kNotWritten when it is not written
  // For each chunk (its item): its label numbers -> those of the table, in the order met.
  std::vector<std::array<std::uint8_t, kMaxGroups + 1>> toTable;

  void make(std::int32_t records, std::size_t chunks) {
    const auto n = static_cast<std::size_t>(std::max(records, 0));
    values = std::make_unique_for_overwrite<float[]>(3 * n);
    labels = std::make_unique_for_overwrite<std::uint8_t[]>(n);
    toTable.assign(chunks, {});
  }
};

// One chunk of records, the work of one task, and what the work left for the step in
// record order.
struct Chunk {
  std::size_t item = 0;                // which chunk of the run
  std::int32_t first = 0, count = 0;   // records first .. first + count - 1
  toolkit::RecordRun run;
  toolkit::CodePage codePage;          // this chunk's own conversion (iconv keeps state)
  std::string roomX, roomY, roomZ, roomGroup;
  std::string lines;                   // the data lines (writing)
  GroupMatcher labels;                 // the labels in the order met (collecting) ...
  std::vector<std::int32_t> labelRecords;   // ... and the record that met each first
  // The first failure in the chunk: its record (0 for none) and the error report's error.
  // A read failure ends the chunk's work; an overflow while collecting does not (the labels
  // after it decide whether there are too many).
  std::int32_t failedAt = 0;
  toolkit::ProgramError failure;
  std::int32_t overflowAt = 0;
  toolkit::ProgramError overflow;

  void fail(std::int32_t r, toolkit::ProgramError error) {
    failedAt = r;
    failure = std::move(error);
  }
  void start(std::size_t chunk, std::int32_t from, std::int32_t records) {
    item = chunk;
    first = from;
    count = records;
    failedAt = 0;
    overflowAt = 0;
  }
};

// Chunks for a run on `pool`: two waves' worth, each converting text as the table needs.
std::vector<std::unique_ptr<Chunk>> makeChunks(const toolkit::ToolkitState& tk, const device::ThreadPool& pool) {
  std::vector<std::unique_ptr<Chunk>> chunks(static_cast<std::size_t>(2 * kChunksPerThread * pool.threads()));
  for (auto& chunk : chunks) {
    chunk = std::make_unique<Chunk>();
    if (tk.tableCodePage.converts()) chunk->codePage.open(tk.tableCodePage.name());
  }
  return chunks;
}

// Records a chunk holds (above), at most the pool's grain.
std::int32_t recordsPerChunk(const toolkit::ToolkitState& tk, const device::ThreadPool& pool) {
  const std::size_t stride = static_cast<std::size_t>(std::max({tk.storedRecordLength, tk.recordLength, 1}));
  const std::size_t perWave = static_cast<std::size_t>(kChunksPerThread * pool.threads());
  const std::size_t bytes = std::min(kChunkBytes, kWaveBytes / perWave);
  const std::size_t records = std::clamp<std::size_t>(bytes / stride, 1, std::max<std::size_t>(pool.grain(), 1));
  return static_cast<std::int32_t>(std::min<std::size_t>(records, 1U << 20));
}

// The table's records as the reading loops take them: 1 .. the last the file holds, in
// chunks of `per` records.
struct RecordChunks {
  std::int32_t last = 0;
  std::int32_t per = 1;
  std::size_t count() const { return last <= 0 ? 0 : static_cast<std::size_t>((last - 1) / per) + 1; }
  void place(Chunk& chunk, std::size_t item) const {
    const std::int32_t first = 1 + static_cast<std::int32_t>(item) * per;
    chunk.start(item, first, std::min(per, last - first + 1));
  }
};

RecordChunks recordChunks(const toolkit::ToolkitState& tk, const device::ThreadPool& pool) {
  const std::int32_t last = tk.databaseFile.isOpen() ? std::max(std::min(tk.recordCount, tk.recordsInFile), 0) : 0;
  return {last, recordsPerChunk(tk, pool)};
}

// The table's records chunk by chunk: work(chunk) for each chunk, placed on its records, on
// the pool's threads, a wave of chunks at a time, and finish(chunk) for each in record order
// on one thread, while the next wave is worked on. An exception from finish ends the run once
// that wave is done.
template <class Work, class Finish>
void runInWaves(const toolkit::ToolkitState& tk, device::ThreadPool& pool, const RecordChunks& records,
                const Work& work, const Finish& finish) {
  std::vector<std::unique_ptr<Chunk>> chunks = makeChunks(tk, pool);
  const std::size_t items = records.count();
  const std::size_t perWave = chunks.size() / 2;
  std::size_t next = 0;
  std::size_t waiting = 0;   // chunks of the last wave not yet finished
  std::size_t half = 0;
  while (next < items || waiting > 0) {
    const std::size_t count = std::min(perWave, items - next);
    const std::size_t now = half * perWave;
    const std::size_t before = (1 - half) * perWave;
    const std::size_t base = next;
    const std::size_t finishing = waiting;
    pool.run(static_cast<int>(count + (finishing > 0 ? 1 : 0)), [&](int task) {
      const auto t = static_cast<std::size_t>(task);
      if (t < count) {
        Chunk& chunk = *chunks[now + t];
        records.place(chunk, base + t);
        work(chunk);
      } else {
        for (std::size_t k = 0; k < finishing; ++k) finish(*chunks[before + k]);
      }
    });
    next += count;
    waiting = count;
    half = 1 - half;
  }
}

void appendLine(std::string& out, std::string_view line) {
  out.append(line);
  out.append("\r\n");
}

// The data line of one record, with its line end.
void appendDataLine(std::string& out, float x, float y, float z, int group, std::int32_t r) {
  appendSwapDataLine(out, x, y, z, group, r);
  out += "\r\n";
}

// The selected fields of the extraction.
struct Fields {
  int x = 0, y = 0, z = 0, group = 0;
};

Fields fieldsOf(const FrontState& st) {
  return {st.selectedFields[1], st.selectedFields[2], st.selectedFields[3], st.groupField};
}

// Writing: the data lines of the chunk's records, the group numbers from `groups` (the
// labels collected, sorted).
void writeLines(const toolkit::ToolkitState& tk, const Fields& fields, const GroupMatcher& groups, Chunk& c) {
  c.lines.clear();
  c.lines.reserve(static_cast<std::size_t>(c.count) * 48);
  c.run.read(tk, c.first, c.count);
  const std::int32_t end = c.first + c.run.readable();
  std::string_view tx, ty, tz, raw;
  for (std::int32_t r = c.first; r < end; ++r) {
    if (c.run.deleted(r)) continue;
    const std::string_view record = c.run.text(r);
    int group = 1;
    if (fields.group != 0) {
      if (!plottedValue(tk, c.codePage, record, fields.group, c.roomGroup, raw)) continue;
      group = groups.find(raw) + 1;
    }
    if (!plottedValue(tk, c.codePage, record, fields.x, c.roomX, tx) ||
        !plottedValue(tk, c.codePage, record, fields.y, c.roomY, ty) ||
        !plottedValue(tk, c.codePage, record, fields.z, c.roomZ, tz)) {
      continue;
    }
    float x = 0, y = 0, z = 0;
    if (!singleValue(tx, x)) return c.fail(r, overflowError(tx));
    if (!singleValue(ty, y)) return c.fail(r, overflowError(ty));
    if (!singleValue(tz, z)) return c.fail(r, overflowError(tz));
    appendDataLine(c.lines, x, y, z, group, r);
  }
  if (end < c.first + c.count) c.fail(end, toolkit::pastEndError(tk, end));
}

// Collecting: the labels of the chunk's records in the order met, and, with `held`, the
// records to write with their values and labels. Stops after an eleventh label: the table
// then has too many, met no later than there.
void collectLabels(const toolkit::ToolkitState& tk, const Fields& fields, bool numeric, HeldRecords* held, Chunk& c) {
  c.labels = GroupMatcher(numeric);
  c.labelRecords.clear();
  c.run.read(tk, c.first, c.count);
  const std::int32_t end = c.first + c.run.readable();
  std::string_view tx, ty, tz, raw;
  for (std::int32_t r = c.first; r < end; ++r) {
    const auto at = static_cast<std::size_t>(r - 1);
    if (held != nullptr) held->labels[at] = HeldRecords::kNotWritten;
    if (c.run.deleted(r)) continue;
    const std::string_view record = c.run.text(r);
    if (!plottedValue(tk, c.codePage, record, fields.group, c.roomGroup, raw)) continue;
    int label = c.labels.find(raw);
    if (label < 0) {
      c.labels.add(groupLabel(raw));
      c.labelRecords.push_back(r);
      if (c.labels.size() > static_cast<std::size_t>(kMaxGroups)) return;
      label = static_cast<int>(c.labels.size()) - 1;
    }
    if (held == nullptr) continue;
    if (!plottedValue(tk, c.codePage, record, fields.x, c.roomX, tx) ||
        !plottedValue(tk, c.codePage, record, fields.y, c.roomY, ty) ||
        !plottedValue(tk, c.codePage, record, fields.z, c.roomZ, tz)) {
      continue;
    }
    float* values = &held->values[3 * at];
    const std::string_view texts[3] = {tx, ty, tz};
    for (std::size_t k = 0; k < 3; ++k) {
      if (!singleValue(texts[k], values[k]) && c.overflowAt == 0) {
        c.overflowAt = r;
        c.overflow = overflowError(texts[k]);
      }
    }
    held->labels[at] = static_cast<std::uint8_t>(label);
  }
  if (end < c.first + c.count) c.fail(end, toolkit::pastEndError(tk, end));
}

// Writing kept records: the data lines of the chunk's records.
void writeHeldLines(const HeldRecords& held, const std::vector<int>& groupNumbers, Chunk& c) {
  c.lines.clear();
  c.lines.reserve(static_cast<std::size_t>(c.count) * 48);
  const auto& toTable = held.toTable[c.item];
  for (std::int32_t r = c.first; r < c.first + c.count; ++r) {
    const auto at = static_cast<std::size_t>(r - 1);
    const std::uint8_t label = held.labels[at];
    if (label == HeldRecords::kNotWritten) continue;
    const float* values = &held.values[3 * at];
    appendDataLine(c.lines, values[0], values[1], values[2], groupNumbers[toTable[label]], r);
  }
}

// The groups a grouped reading met so far, in the order met, merged chunk by chunk.
struct TableLabels {
  GroupMatcher labels;
  bool tooMany = false;                  // an eleventh was met: the reading stops
  std::int32_t overflowAt = 0;           // the first value beyond single precision
  toolkit::ProgramError overflow;
  HeldRecords held;                      // the kept records

  // The chunk's labels after those of the chunks before it; then its read failure, if any.
  // Throws TooMany or the failure.
  void merge(Chunk& c) {
    for (std::size_t j = 0; j < c.labels.size(); ++j) {
      const std::string& label = c.labels.labels()[j];
      int at = labels.find(label);
      if (at < 0) {
        if (labels.size() + 1 > static_cast<std::size_t>(kMaxGroups)) throw TooMany{};
        labels.add(label);
        at = static_cast<int>(labels.size()) - 1;
      }
      if (!held.toTable.empty()) held.toTable[c.item][j] = static_cast<std::uint8_t>(at);
    }
    if (c.failedAt != 0) throw c.failure;
    if (c.overflowAt != 0 && overflowAt == 0) {
      overflowAt = c.overflowAt;
      overflow = c.overflow;
    }
  }
  struct TooMany {};
};

// The swap file's lines 1 to 6: names, grouping, database, record count.
std::string swapHead(const FrontContext& f) {
  const toolkit::ToolkitState& tk = f.tk;
  const FrontState& st = f.st;
  std::string out;
  for (std::size_t k = 1; k <= 3; ++k) {
    appendLine(out, swapTextItem(tk.fieldNames[static_cast<std::size_t>(st.selectedFields[k])]));
  }
  if (st.groupField == 0) {
    appendLine(out, "~~NONE");
  } else {
    appendLine(out, swapGroupNameItem(tk.fieldNames[static_cast<std::size_t>(st.groupField)]));
    appendLine(out, toolkit::formatSuiteNumber(static_cast<float>(st.groupCount)));
    for (int i = 1; i <= st.groupCount; ++i) appendLine(out, swapTextItem(st.groupLabels[static_cast<std::size_t>(i)]));
  }
  appendLine(out, swapTextItem(tk.databasePath));
  appendLine(out, toolkit::formatSuiteNumberDouble(tk.recordCount));
  return out;
}

// The swap file as it is made, under a temporary name until finished so that an old one stays
// whole when anything fails. A failure to write is reported at the end, after any failure of
// the reading, as when the file was written whole at the end.
class SwapOutput {
 public:
  SwapOutput(const FrontContext& f, std::string_view name) {
    file_.open(name);
    file_.write(swapHead(f));
  }
  void write(std::string_view lines) { file_.write(lines); }
  // The file: closes the database, then puts the file in place.
  void finish(toolkit::ToolkitState& tk) {
    toolkit::closeDatabase(tk);
    std::string error;
    if (!file_.commit(&error)) throw toolkit::ProgramError{kWriteErrorCode, kSwapFileLocation, error};
  }

 private:
  device::files::AtomicFileWriter file_;
};

// Blanks the first 60 columns of the cursor's row and puts the cursor back at its column 1,
// once the groups are collected.
void clearCollectionLine(FrontContext& f) {
  device::Console& c = f.console();
  const int row = c.cursorRow();
  c.placeCursor(row, 1);
  c.writeText(std::string(60, ' '));
  c.placeCursor(row, 1);
}

// The labels sorted into groupLabels and groupCount; returns each label's group number, by
// the order the reading met them.
std::vector<int> numberGroups(FrontState& st, GroupMatcher& labels) {
  const std::vector<std::size_t> order = labels.sort();
  std::vector<int> numbers(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) numbers[order[k]] = static_cast<int>(k) + 1;
  st.groupCount = static_cast<int>(labels.size());
  st.groupLabels.assign(1, "");
  for (const std::string& label : labels.labels()) st.groupLabels.push_back(label);
  return numbers;
}

// The grouped reading: the labels and, with `hold`, the records to write. False (with the
// message) when the grouping field has too many groups.
bool readGroups(FrontContext& f, bool hold, TableLabels& table) {
  toolkit::ToolkitState& tk = f.tk;
  FrontState& st = f.st;
  st.groupCount = 0;
  st.groupLabels.assign(1, "");
  device::ThreadPool& pool = f.dev.workers();
  const RecordChunks records = recordChunks(tk, pool);
  const Fields fields = fieldsOf(st);
  const bool numeric = toolkit::isNumericField(tk, fields.group);
  table.labels = GroupMatcher(numeric);
  if (hold) table.held.make(records.last, records.count());
  HeldRecords* held = hold ? &table.held : nullptr;
  try {
    runInWaves(
        tk, pool, records, [&](Chunk& c) { collectLabels(tk, fields, numeric, held, c); },
        [&](Chunk& c) { table.merge(c); });
  } catch (const TableLabels::TooMany&) {
    toolkit::showMessage(tk, "Maximum possible groups is " + std::to_string(kMaxGroups),
                         "Current grouping variable contains too many groups");
    st.groupCount = 0;
    return false;
  }
  clearCollectionLine(f);
  return true;
}

// The data lines straight from the table, with the groups collected.
void writeFromTable(FrontContext& f, SwapOutput& out) {
  toolkit::ToolkitState& tk = f.tk;
  const FrontState& st = f.st;
  GroupMatcher groups(toolkit::isNumericField(tk, st.groupField));
  for (int i = 1; i <= st.groupCount && st.groupField != 0; ++i) groups.add(st.groupLabels[static_cast<std::size_t>(i)]);
  device::ThreadPool& pool = f.dev.workers();
  const RecordChunks records = recordChunks(tk, pool);
  const Fields fields = fieldsOf(st);
  runInWaves(
      tk, pool, records, [&](Chunk& c) { writeLines(tk, fields, groups, c); },
      [&](Chunk& c) {
        if (c.failedAt != 0) throw c.failure;
        out.write(c.lines);
      });
}

// The data lines from the records a grouped reading kept, chunk by chunk as it read them.
void writeHeld(FrontContext& f, const HeldRecords& held, const std::vector<int>& groupNumbers, SwapOutput& out) {
  device::ThreadPool& pool = f.dev.workers();
  const RecordChunks records = recordChunks(f.tk, pool);
  runInWaves(
      f.tk, pool, records, [&](Chunk& c) { writeHeldLines(held, groupNumbers, c); },
      [&](Chunk& c) { out.write(c.lines); });
}

// A name as the plot program's command line must carry it: the plot program takes its
// saved plot's name as the text before the first "/", so folders are written with "\".
std::string commandLinePath(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

}  // namespace

bool collectGroups(FrontContext& f) {
  TableLabels table;
  if (!readGroups(f, false, table)) return false;
  numberGroups(f.st, table.labels);
  return true;
}

void writeSwapFile(FrontContext& f) {
  SwapOutput out(f, kSwapFileName);
  writeFromTable(f, out);
  out.finish(f.tk);
}

bool extractPlotData(FrontContext& f, std::string_view swapName) {
  if (f.st.groupField == 0) {
    f.st.groupCount = 1;
    SwapOutput out(f, swapName);
    writeFromTable(f, out);
    out.finish(f.tk);
    return true;
  }
  TableLabels table;
  if (!readGroups(f, true, table)) return false;
  const std::vector<int> groupNumbers = numberGroups(f.st, table.labels);
  if (table.overflowAt != 0) throw table.overflow;
  SwapOutput out(f, swapName);
  writeHeld(f, table.held, groupNumbers, out);
  out.finish(f.tk);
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
