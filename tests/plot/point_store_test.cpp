// The point store: points come back as they went in (z in double), groups are indexed in the
// order first met until there are too many values for the index, and record numbers survive
// any sequence, gaps and jumps back included.
#include "plot/point_store.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace plot {
namespace {

PlotPoint point(float x, float y, double z, float group, std::int32_t record) { return {x, y, z, group, record}; }

void expectSame(const PlotPoint& got, const PlotPoint& want, std::size_t i) {
  EXPECT_EQ(got.x, want.x) << "point " << i;
  EXPECT_EQ(got.y, want.y) << "point " << i;
  EXPECT_EQ(got.z, want.z) << "point " << i;
  EXPECT_EQ(std::bit_cast<std::uint32_t>(got.group), std::bit_cast<std::uint32_t>(want.group)) << "point " << i;
  EXPECT_EQ(got.recordNumber, want.recordNumber) << "point " << i;
}

TEST(PointStore, PointsComeBackAsTheyWentIn) {
  const std::vector<PlotPoint> points = {
      point(5.1f, 3.5f, 1.4, 1, 1),          point(-1e7f, 0.5f, 123456.789012345, 2, 2),
      point(0, -0.0f, -1e300, 0, 5),          point(1, 2, 3, 2.5f, 4),
      point(1, 2, 3, -0.0f, std::numeric_limits<std::int32_t>::max()),
      point(1, 2, 3, 1e30f, std::numeric_limits<std::int32_t>::min()),
      point(1, 2, 3, 1, 7),
  };
  PointStore store;
  for (const PlotPoint& p : points) store.append(p);
  ASSERT_EQ(store.size(), points.size());
  for (std::size_t i = 1; i <= points.size(); ++i) expectSame(store.at(i), points[i - 1], i);
  EXPECT_EQ(store.z()[1], 123456.789012345) << "z keeps its double precision";
  ASSERT_TRUE(store.groupsIndexed());
  // The values in the order first met; 0.0 and -0.0 apart.
  const std::vector<float> values(store.groupValues().begin(), store.groupValues().end());
  ASSERT_EQ(values.size(), 6u);
  EXPECT_EQ(values[0], 1);
  EXPECT_EQ(values[2], 0);
  EXPECT_FALSE(std::signbit(values[2]));
  EXPECT_TRUE(std::signbit(values[4]));
  EXPECT_EQ(store.groupIndex()[6], 0) << "group 1 again";
  EXPECT_EQ(store.bytesPerPoint(), 17u);

  store.clear();
  EXPECT_TRUE(store.empty());
  EXPECT_TRUE(store.groupValues().empty());
  store.append(point(1, 1, 1, 9, 3));
  expectSame(store.at(1), point(1, 1, 1, 9, 3), 1);
}

TEST(PointStore, MoreGroupValuesThanTheIndexHoldsKeepEveryValue) {
  PointStore store;
  std::vector<PlotPoint> points;
  for (int i = 0; i < 700; ++i) {
    points.push_back(point(static_cast<float>(i), 0, 0, static_cast<float>(i % 300) * 0.25f - 7, i + 1));
    store.append(points.back());
    if (i == 254) {
      EXPECT_TRUE(store.groupsIndexed()) << "255 values are indexed";
    }
  }
  EXPECT_FALSE(store.groupsIndexed());
  EXPECT_TRUE(store.groupIndex().empty());
  EXPECT_EQ(store.bytesPerPoint(), 20u);
  for (std::size_t i = 1; i <= points.size(); ++i) expectSame(store.at(i), points[i - 1], i);
  PlotPoint changed = points[3];
  changed.group = 12345.5f;
  store.set(4, changed);
  expectSame(store.at(4), changed, 4);
}

TEST(PointStore, RecordNumbersInAnyOrder) {
  const std::vector<std::vector<std::int32_t>> sequences = {
      {1, 2, 3, 4, 5},
      {2, 3, 7, 8, 9, 150},                       // deleted and missing records left out
      {10, 9, 8, 8, 8, 1, 2},                      // backwards and repeated
      {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(), 0, -5},
  };
  for (const auto& numbers : sequences) {
    PointStore store;
    for (const std::int32_t n : numbers) store.append(point(0, 0, 0, 1, n));
    for (std::size_t i = 1; i <= numbers.size(); ++i) EXPECT_EQ(store.recordNumber(i), numbers[i - 1]) << "point " << i;
    // One changed number leaves the others as they were.
    PlotPoint p = store.at(2);
    p.recordNumber = 77;
    store.set(2, p);
    for (std::size_t i = 1; i <= numbers.size(); ++i)
      EXPECT_EQ(store.recordNumber(i), i == 2 ? 77 : numbers[i - 1]) << "point " << i << " after the change";
  }
}

// Points handed over in batches (a reader's slices) are kept as appending them one by one
// keeps them: values, the group index in the order met (the widening past the index's room
// too) and the record numbers' runs, on any number of threads.
TEST(PointStore, BatchesKeepWhatAppendingOneByOneKeeps) {
  struct Case {
    const char* what;
    int groups;          // distinct group values in the data
    bool wholeGroups;    // 1, 2, 3, ... or fractions
    int batches;
  };
  const Case cases[] = {{"ten whole groups", 10, true, 7},   {"fractions and -0", 12, false, 5},
                        {"the index full", 256, true, 9},    {"past the index", 300, false, 6},
                        {"one batch", 3, true, 1},           {"empty batches among others", 4, true, 11}};
  for (const Case& c : cases) {
    for (const int threads : {1, 3}) {
      SCOPED_TRACE(testing::Message() << c.what << ", " << threads << " threads");
      std::vector<std::vector<PlotPoint>> batches(static_cast<std::size_t>(c.batches));
      std::int32_t record = 0;
      for (int k = 0; k < 2000; ++k) {
        const int g = (k * 7 + k / 13) % c.groups;
        const float group = c.wholeGroups ? static_cast<float>(g) : (g == 0 ? -0.0f : static_cast<float>(g) + 0.5f);
        record += (k % 97 == 0) ? 5 : (k % 211 == 0 ? -3 : 1);   // runs broken by gaps and steps back
        // Empty batches every other one in the last case; otherwise batch sizes that vary.
        std::size_t b = static_cast<std::size_t>(k * c.batches / 2000);
        if (c.batches == 11) b = b / 2 * 2;
        batches[b].push_back(point(static_cast<float>(k), -static_cast<float>(k), k * 0.25, group, record));
      }
      PointStore one, many;
      // Both start from the same points already kept.
      for (PointStore* store : {&one, &many}) {
        store->append(point(1, 2, 3, 2, 40));
        store->append(point(1, 2, 3, 9.5f, 41));
      }
      for (const auto& batch : batches) {
        for (const PlotPoint& p : batch) one.append(p);
      }
      device::ThreadPool pool(threads);
      many.appendBatches(batches, pool);
      ASSERT_EQ(many.size(), one.size());
      EXPECT_EQ(many.groupsIndexed(), one.groupsIndexed());
      EXPECT_EQ(std::vector<float>(many.groupValues().begin(), many.groupValues().end()),
                std::vector<float>(one.groupValues().begin(), one.groupValues().end()));
      for (std::size_t i = 1; i <= one.size(); ++i) expectSame(many.at(i), one.at(i), i);
    }
  }
}

}  // namespace
}  // namespace plot
