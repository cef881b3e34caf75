// PointStore: the data points of the plot, one array per coordinate so that a redraw reads
// only what it needs, at the precision the view arithmetic uses: x and y single, z double
// (it is scaled in double and turned in single), the group as a one-byte index into the
// group values met, and the record number kept as runs (a table's record numbers mostly
// run on with the point numbers, so a run costs nothing per point).
//
// Points are numbered from 1 as in the swap file; point i sits at index i - 1 of the arrays.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "device/thread_pool.h"

namespace plot {

// One data point as the swap file gives it (what the store takes and hands back whole).
struct PlotPoint {
  float x = 0;
  float y = 0;
  double z = 0;
  float group = 0;
  std::int32_t recordNumber = 0;
};

class PointStore {
 public:
  // The most distinct group values the one-byte index tells apart; a data set with more
  // (only a damaged or hand-made swap file has them) keeps every point's value instead.
  static constexpr std::size_t kMostIndexedGroups = 256;

  std::size_t size() const { return x_.size(); }
  bool empty() const { return x_.empty(); }
  void clear();
  void reserve(std::size_t count);
  std::size_t capacity() const { return x_.capacity(); }
  void append(const PlotPoint& point);
  // The points of the batches, in order, as append() one after the other keeps them, the
  // copying spread over the pool's threads (a reader's slices of points, say).
  void appendBatches(std::span<const std::vector<PlotPoint>> batches, device::ThreadPool& pool);
  PlotPoint at(std::size_t i) const;               // point i, from 1
  void set(std::size_t i, const PlotPoint& point);  // point i, from 1

  // The coordinate arrays (point i at index i - 1); scalePoints rescales them in place.
  std::span<float> x() { return x_; }
  std::span<float> y() { return y_; }
  std::span<double> z() { return z_; }
  std::span<const float> x() const { return x_; }
  std::span<const float> y() const { return y_; }
  std::span<const double> z() const { return z_; }

  // Groups. While at most kMostIndexedGroups distinct values were met, groupIndex() holds
  // one byte per point into groupValues() (in the order the values were first met);
  // otherwise groupIndex() is empty and group() answers from every point's own value.
  bool groupsIndexed() const { return indexed_; }
  std::span<const std::uint8_t> groupIndex() const { return groupIndex_; }
  std::span<const float> groupValues() const { return groupValues_; }
  float group(std::size_t i) const;                // point i, from 1

  std::int32_t recordNumber(std::size_t i) const;  // point i, from 1

  // Bytes the store holds for its points (what the benchmarks report).
  std::size_t bytesPerPoint() const;

 private:
  std::uint8_t indexOf(float group);   // adds the value when new; may widen the store
  std::uint8_t knownIndex(float group) const;   // the index of a value already indexed
  void widenGroups();

  std::vector<float> x_, y_;
  std::vector<double> z_;
  std::vector<std::uint8_t> groupIndex_;
  std::vector<float> groupValues_;
  std::vector<float> wideGroups_;      // every point's value, once the index ran out
  bool indexed_ = true;
  // The index of the whole-number values 0..255 (the usual groups), 0 for none yet, else
  // index + 1, so that a point's group is found without a search.
  std::array<std::uint16_t, 256> wholeIndex_{};

  // Record numbers: from point index `first` on (until the next run), record number =
  // index + 1 + offset.
  struct RecordRun {
    std::size_t first = 0;
    std::int64_t offset = 0;
  };
  std::vector<RecordRun> recordRuns_;
};

}  // namespace plot
