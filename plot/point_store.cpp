// The point store: appending points, the group index and its widening, the record runs.
#include "plot/point_store.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

namespace plot {

void PointStore::clear() {
  x_.clear();
  y_.clear();
  z_.clear();
  groupIndex_.clear();
  groupValues_.clear();
  wideGroups_.clear();
  // A store that had widened goes back to the one-byte index here, since its group values are
  // forgotten too.
  indexed_ = true;
  // Must be emptied together with groupValues_, or indexOf would hand out indices into a list that
  // no longer holds them.
  wholeIndex_.fill(0);
  recordRuns_.clear();
}

void PointStore::reserve(std::size_t count) {
  x_.reserve(count);
  y_.reserve(count);
  z_.reserve(count);
  if (indexed_) groupIndex_.reserve(count);
}

namespace {

// The range test comes first so that the cast to int is defined; NaN fails it. Minus zero equals 0
// but has other bits, so the sign test sends it to the search by bits.
bool isWholeGroup(float group) {
  return group >= 0 && group < 256 && static_cast<float>(static_cast<int>(group)) == group && !std::signbit(group);
}

}  // namespace

// Changes nothing, so the tasks of appendBatches can call it at the same time. The value must
// already be indexed: the search stops at the last entry without comparing it.
std::uint8_t PointStore::knownIndex(float group) const {
  if (isWholeGroup(group)) return static_cast<std::uint8_t>(wholeIndex_[static_cast<std::size_t>(group)] - 1);
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(group);
  std::size_t k = 0;
  while (k + 1 < groupValues_.size() && std::bit_cast<std::uint32_t>(groupValues_[k]) != bits) ++k;
  return static_cast<std::uint8_t>(k);
}

std::uint8_t PointStore::indexOf(float group) {
  const bool whole = isWholeGroup(group);
  if (whole) {
    const std::uint16_t known = wholeIndex_[static_cast<std::size_t>(group)];
    if (known != 0) return static_cast<std::uint8_t>(known - 1);
  } else {
    // Values are told apart by their bits: a group value is a label number, never a measure.
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(group);
    for (std::size_t k = 0; k < groupValues_.size(); ++k)
      if (std::bit_cast<std::uint32_t>(groupValues_[k]) == bits) return static_cast<std::uint8_t>(k);
  }
  // The indices 0 to 255 are all taken at 256 values, so the 257th distinct value widens the
  // store. The 0 returned then is no index: callers test indexed_ again before using it.
  if (groupValues_.size() >= kMostIndexedGroups) {
    widenGroups();
    return 0;
  }
  groupValues_.push_back(group);
  const std::size_t index = groupValues_.size() - 1;
  // Index 255 is kept as 256, which is why the table's entries are wider than a byte.
  if (whole) wholeIndex_[static_cast<std::size_t>(group)] = static_cast<std::uint16_t>(index + 1);
  return static_cast<std::uint8_t>(index);
}

void PointStore::widenGroups() {
  wideGroups_.resize(groupIndex_.size());
  for (std::size_t i = 0; i < groupIndex_.size(); ++i) wideGroups_[i] = groupValues_[groupIndex_[i]];
  // Swapping with an empty vector gives the memory back, which clear() need not do.
  std::vector<std::uint8_t>().swap(groupIndex_);
  wideGroups_.reserve(x_.capacity());
  indexed_ = false;
}

void PointStore::append(const PlotPoint& point) {
  const std::size_t index = x_.size();
  x_.push_back(point.x);
  y_.push_back(point.y);
  z_.push_back(point.z);
  if (indexed_) {
    const std::uint8_t group = indexOf(point.group);
    // Tested again because indexOf may just have widened the store. widenGroups copied only the
    // earlier points' values, so this point's own is added below.
    if (indexed_) groupIndex_.push_back(group);
  }
  if (!indexed_) wideGroups_.push_back(point.group);
  // Record numbers 1, 2, 4, 5 give offsets 0, 0, 1, 1, hence two runs: {0, 0} and {2, 1}.
  const std::int64_t offset = std::int64_t{point.recordNumber} - static_cast<std::int64_t>(index + 1);
  if (recordRuns_.empty() || recordRuns_.back().offset != offset) recordRuns_.push_back({index, offset});
}

void PointStore::appendBatches(std::span<const std::vector<PlotPoint>> batches, device::ThreadPool& pool) {
  // Each batch's group values in the order its points meet them (values told apart by their
  // bits, as indexOf tells them), then those new to the store in the order of the batches;
  // when they would widen it, the points go one by one.
  std::vector<std::vector<std::uint32_t>> met(batches.size());
  pool.run(static_cast<int>(batches.size()), [&](int task) {
    std::vector<std::uint32_t>& values = met[static_cast<std::size_t>(task)];
    for (const PlotPoint& point : batches[static_cast<std::size_t>(task)]) {
      const std::uint32_t bits = std::bit_cast<std::uint32_t>(point.group);
      if (!values.empty() && values.back() == bits) continue;
      if (std::find(values.begin(), values.end(), bits) != values.end()) continue;
      values.push_back(bits);
      // One value past the limit is enough to make the test on known below choose the one-by-one
      // way.
      if (values.size() > kMostIndexedGroups) return;   // too many in this batch alone
    }
  });
  std::vector<std::uint32_t> known;
  for (float value : groupValues_) known.push_back(std::bit_cast<std::uint32_t>(value));
  std::vector<float> fresh;
  std::size_t total = 0;
  for (std::size_t b = 0; b < batches.size(); ++b) {
    total += batches[b].size();
    for (const std::uint32_t bits : met[b]) {
      if (std::find(known.begin(), known.end(), bits) != known.end()) continue;
      known.push_back(bits);
      fresh.push_back(std::bit_cast<float>(bits));
    }
  }
  if (!indexed_ || known.size() > kMostIndexedGroups) {
    for (const std::vector<PlotPoint>& batch : batches) {
      for (const PlotPoint& point : batch) append(point);
    }
    return;
  }
  // Done before the tasks start, in the order append() would meet the values, so the indices come
  // out the same. At most 256 values are known here, so none of these calls widens the store.
  for (float value : fresh) indexOf(value);

  const std::size_t before = x_.size();
  // Sized before the tasks run: no array moves while they write, and each task fills only its own
  // range.
  x_.resize(before + total);
  y_.resize(before + total);
  z_.resize(before + total);
  groupIndex_.resize(before + total);
  std::vector<std::size_t> firstOf(batches.size(), before);
  // With 10 points before and batches of 3, 2 and 4, the batches start at 10, 13 and 15.
  for (std::size_t b = 1; b < batches.size(); ++b) firstOf[b] = firstOf[b - 1] + batches[b - 1].size();
  std::vector<std::vector<RecordRun>> runs(batches.size());
  pool.run(static_cast<int>(batches.size()), [&](int task) {
    const auto b = static_cast<std::size_t>(task);
    std::size_t at = firstOf[b];
    std::uint32_t lastBits = 0;
    std::uint8_t lastIndex = 0;
    bool any = false;
    for (const PlotPoint& point : batches[b]) {
      x_[at] = point.x;
      y_[at] = point.y;
      z_[at] = point.z;
      const std::uint32_t bits = std::bit_cast<std::uint32_t>(point.group);
      // The bits of group 0 equal the starting lastBits, so without `any` a batch beginning with
      // group 0 would take index 0 unlooked-up.
      if (!any || bits != lastBits) {
        lastIndex = knownIndex(point.group);
        lastBits = bits;
        any = true;
      }
      groupIndex_[at] = lastIndex;
      const std::int64_t offset = std::int64_t{point.recordNumber} - static_cast<std::int64_t>(at + 1);
      if (runs[b].empty() || runs[b].back().offset != offset) runs[b].push_back({at, offset});
      ++at;
    }
  });
  for (const std::vector<RecordRun>& batchRuns : runs) {
    for (const RecordRun& run : batchRuns) {
      // Offsets count from the final positions, so a run going on across two batches has the same
      // offset in both and is joined here.
      if (recordRuns_.empty() || recordRuns_.back().offset != run.offset) recordRuns_.push_back(run);
    }
  }
}

PlotPoint PointStore::at(std::size_t i) const {
  assert(i >= 1 && i <= size() && "points are numbered from 1");
  PlotPoint point;
  point.x = x_[i - 1];
  point.y = y_[i - 1];
  point.z = z_[i - 1];
  point.group = group(i);
  point.recordNumber = recordNumber(i);
  return point;
}

void PointStore::set(std::size_t i, const PlotPoint& point) {
  assert(i >= 1 && i <= size() && "points are numbered from 1");
  x_[i - 1] = point.x;
  y_[i - 1] = point.y;
  z_[i - 1] = point.z;
  if (indexed_) {
    const std::uint8_t group = indexOf(point.group);
    if (indexed_) groupIndex_[i - 1] = group;
  }
  if (!indexed_) wideGroups_[i - 1] = point.group;
  if (recordNumber(i) == point.recordNumber) return;
  // A changed record number: the points after it keep theirs in a run of their own.
  std::vector<std::int32_t> numbers(size());
  // Read out in full before the runs are cleared, as recordNumber needs them. Changing the second
  // of 1, 2, 3 to 9 gives offsets 0, 7, 0: three runs.
  for (std::size_t k = 1; k <= size(); ++k) numbers[k - 1] = k == i ? point.recordNumber : recordNumber(k);
  recordRuns_.clear();
  for (std::size_t k = 0; k < numbers.size(); ++k) {
    const std::int64_t offset = std::int64_t{numbers[k]} - static_cast<std::int64_t>(k + 1);
    if (recordRuns_.empty() || recordRuns_.back().offset != offset) recordRuns_.push_back({k, offset});
  }
}

float PointStore::group(std::size_t i) const {
  assert(i >= 1 && i <= size() && "points are numbered from 1");
  return indexed_ ? groupValues_[groupIndex_[i - 1]] : wideGroups_[i - 1];
}

std::int32_t PointStore::recordNumber(std::size_t i) const {
  assert(i >= 1 && i <= size() && "points are numbered from 1");
  const std::size_t index = i - 1;
  // Finds the first run starting after the point; the one before it covers the point. The first
  // run starts at index 0, so there is one for every valid i.
  const auto run = std::upper_bound(recordRuns_.begin(), recordRuns_.end(), index,
                                    [](std::size_t value, const RecordRun& r) { return value < r.first; });
  return static_cast<std::int32_t>(static_cast<std::int64_t>(i) + std::prev(run)->offset);
}

std::size_t PointStore::bytesPerPoint() const {
  return sizeof(float) * 2 + sizeof(double) + (indexed_ ? sizeof(std::uint8_t) : sizeof(float));
}

}  // namespace plot
