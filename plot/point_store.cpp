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
  indexed_ = true;
  wholeIndex_.fill(0);
  recordRuns_.clear();
}

void PointStore::reserve(std::size_t count) {
  x_.reserve(count);
  y_.reserve(count);
  z_.reserve(count);
  if (indexed_) groupIndex_.reserve(count);
}

std::uint8_t PointStore::indexOf(float group) {
  const bool whole = group >= 0 && group < 256 && static_cast<float>(static_cast<int>(group)) == group &&
                     !std::signbit(group);
  if (whole) {
    const std::uint16_t known = wholeIndex_[static_cast<std::size_t>(group)];
    if (known != 0) return static_cast<std::uint8_t>(known - 1);
  } else {
    // Values are told apart by their bits: a group value is a label number, never a measure.
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(group);
    for (std::size_t k = 0; k < groupValues_.size(); ++k)
      if (std::bit_cast<std::uint32_t>(groupValues_[k]) == bits) return static_cast<std::uint8_t>(k);
  }
  if (groupValues_.size() >= kMostIndexedGroups) {
    widenGroups();
    return 0;
  }
  groupValues_.push_back(group);
  const std::size_t index = groupValues_.size() - 1;
  if (whole) wholeIndex_[static_cast<std::size_t>(group)] = static_cast<std::uint16_t>(index + 1);
  return static_cast<std::uint8_t>(index);
}

void PointStore::widenGroups() {
  wideGroups_.resize(groupIndex_.size());
  for (std::size_t i = 0; i < groupIndex_.size(); ++i) wideGroups_[i] = groupValues_[groupIndex_[i]];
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
    if (indexed_) groupIndex_.push_back(group);
  }
  if (!indexed_) wideGroups_.push_back(point.group);
  const std::int64_t offset = std::int64_t{point.recordNumber} - static_cast<std::int64_t>(index + 1);
  if (recordRuns_.empty() || recordRuns_.back().offset != offset) recordRuns_.push_back({index, offset});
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
  const auto run = std::upper_bound(recordRuns_.begin(), recordRuns_.end(), index,
                                    [](std::size_t value, const RecordRun& r) { return value < r.first; });
  return static_cast<std::int32_t>(static_cast<std::int64_t>(i) + std::prev(run)->offset);
}

std::size_t PointStore::bytesPerPoint() const {
  return sizeof(float) * 2 + sizeof(double) + (indexed_ ? sizeof(std::uint8_t) : sizeof(float));
}

}  // namespace plot
