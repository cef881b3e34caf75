// The plot program's redraw on the emulated VGA screen (mode 12), at 1,000 to 10,000,000
// points on 1, 2, 4 and all the threads this process may use:
//   redraw      one full drawPlot (points as circles in ten groups, legend, axes and box)
//   cuedRedraw  the same with depth cueing on: the cue's cost is the difference
//   cueAgainstRedraw  the redraw with depth cueing and without in turn, pair by pair on the
//               same threads, as the view turns: the median ratio of the two ("x redraw",
//               at 1,000,000 and 10,000,000 points)
//   spinStep    one auto-rotation step: the command step that turns the view, then drawPlot
//   reference   the single-thread software reference: a plain renderer of the same circles
//               (clear, then project and stamp each point in turn), one thread
//   againstReference  the redraw on one thread and the reference in turn, pair by pair, as
//               the view turns: the median ratio of the two
// and reading a swap file of 1,000,000 records from disk into the plot state.
//
// Every figure says the threads it ran on ("threads") and the cores there were ("cores");
// the 10,000,000-point runs say the process's peak memory ("peak MB") and what the points
// and their drawn positions hold ("points MB"). Times are wall-clock times.
//
// Run: plot_bench   (the "redraws/s" column and the swap file's time are the figures)
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "bench/plot_scene.h"
#include "device/device.h"
#include "device/files.h"
#include "device/thread_pool.h"
#include "plot/button_bars.h"
#include "plot/plot_drawing.h"
#include "plot/plot_state.h"
#include "plot/startup.h"
#include "plot/view_transform.h"
#include "toolkit/numbers.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using bench::PlotScene;
using bench::Sequence;

// The scene of `count` points (on a device whose script idles for ever), at the home view.
struct PlotBench : PlotScene {
  explicit PlotBench(int count) : PlotScene(count, "idle 2000000000") {}
  // The home view, still, on `threads` threads (0: all there are).
  void start(int threads) {
    dev->setThreads(threads == 0 ? device::usableCores() : threads);
    plot::setHomeView(p->st.view);
    p->st.autoRotation.clear();
  }
};

// One state per number of points, made once and shared by the benchmarks that use it.
PlotBench& benchOf(int count) {
  static std::map<int, std::unique_ptr<PlotBench>> made;
  std::unique_ptr<PlotBench>& b = made[count];
  if (!b) b = std::make_unique<PlotBench>(count);
  return *b;
}

double peakMegabytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;   // kilobytes on Linux
}

void figures(benchmark::State& state, const PlotBench& b, int threads) {
  const auto iterations = static_cast<double>(state.iterations());
  const auto points = static_cast<double>(state.range(0));
  state.counters["redraws/s"] = benchmark::Counter(iterations, benchmark::Counter::kIsRate);
  state.counters["points/s"] = benchmark::Counter(iterations * points, benchmark::Counter::kIsRate);
  state.counters["threads"] = threads;
  state.counters["cores"] = device::usableCores();
  if (state.range(0) >= 10000000) {
    const plot::PlotState& st = b.p->st;
    const double bytes = static_cast<double>(st.points.bytesPerPoint()) * points +
                         static_cast<double>((st.drawn.x.capacity() + st.drawn.y.capacity()) * sizeof(std::int16_t));
    state.counters["points MB"] = bytes / (1024.0 * 1024.0);
    state.counters["peak MB"] = peakMegabytes();
  }
}

int threadsOf(const benchmark::State& state) {
  const int asked = static_cast<int>(state.range(1));
  return asked == 0 ? device::usableCores() : asked;
}

void redraw(benchmark::State& state) {
  PlotBench& b = benchOf(static_cast<int>(state.range(0)));
  b.start(threadsOf(state));
  for (auto _ : state) {
    plot::drawPlot(*b.p);
    benchmark::DoNotOptimize(b.dev->screen().pixels());
    benchmark::ClobberMemory();
  }
  figures(state, b, threadsOf(state));
}

// One auto-rotation step: the command wait finds no key (the script idles), the view turns by
// angleStep, and the picture is drawn again.
void spinStep(benchmark::State& state) {
  PlotBench& b = benchOf(static_cast<int>(state.range(0)));
  b.start(threadsOf(state));
  b.p->st.autoRotation.yawUp = 1;
  for (auto _ : state) {
    plot::handlePlotCommand(*b.p);
    b.p->st.redrawNeeded = 0;
    plot::drawPlot(*b.p);
    benchmark::DoNotOptimize(b.dev->screen().pixels());
    benchmark::ClobberMemory();
  }
  b.p->st.autoRotation.clear();
  figures(state, b, threadsOf(state));
}

// 1,000 points on one thread and on all; 100,000 to 10,000,000 on 1, 2, 4 and all (0).
void scaling(benchmark::internal::Benchmark* b) {
  b->ArgNames({"points", "threads"});
  b->Args({1000, 1});
  b->Args({1000, 0});
  for (const long points : {100000L, 1000000L, 10000000L})
    for (const long threads : {1L, 2L, 4L, 0L}) b->Args({points, threads});
}
// The redraw with depth cueing on ("Z"): the points drawn far to near, each half in its shade;
// what the cue costs is the difference from redraw at the same points and threads.
void cuedRedraw(benchmark::State& state) {
  PlotBench& b = benchOf(static_cast<int>(state.range(0)));
  b.start(threadsOf(state));
  b.p->st.explore.depthCue = true;
  for (auto _ : state) {
    plot::drawPlot(*b.p);
    benchmark::DoNotOptimize(b.dev->screen().pixels());
    benchmark::ClobberMemory();
  }
  b.p->st.explore.depthCue = false;
  figures(state, b, threadsOf(state));
}

// The redraw with depth cueing and without, in turn, a pair at a time on the same threads, the
// view turning by the auto-rotation's step before each pair (both draw the same view): "x
// redraw" is the median of the pairs' ratios (cued over plain), fair on a machine whose speed
// drifts during the run; what the cue costs is that less 1. The time column is the cued
// redraw's.
void cueAgainstRedraw(benchmark::State& state) {
  PlotBench& b = benchOf(static_cast<int>(state.range(0)));
  b.start(threadsOf(state));
  plot::PlotState& st = b.p->st;
  std::vector<double> ratios;
  for (auto _ : state) {
    st.view.yaw += st.view.angleStep;
    st.explore.depthCue = false;
    const auto start = std::chrono::steady_clock::now();
    plot::drawPlot(*b.p);
    benchmark::ClobberMemory();
    const auto middle = std::chrono::steady_clock::now();
    st.explore.depthCue = true;
    plot::drawPlot(*b.p);
    benchmark::ClobberMemory();
    const auto end = std::chrono::steady_clock::now();
    const double cued = std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(cued);
    ratios.push_back(cued / std::chrono::duration<double>(middle - start).count());
  }
  st.explore.depthCue = false;
  std::sort(ratios.begin(), ratios.end());
  if (!ratios.empty()) state.counters["x redraw"] = ratios[ratios.size() / 2];
  figures(state, b, threadsOf(state));
}
void cueScaling(benchmark::internal::Benchmark* b) {
  b->ArgNames({"points", "threads"});
  for (const long points : {1000000L, 10000000L})
    for (const long threads : {1L, 2L, 4L, 0L}) b->Args({points, threads});
}

BENCHMARK(redraw)->Apply(scaling)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(cuedRedraw)->Apply(scaling)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(cueAgainstRedraw)->Apply(cueScaling)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(spinStep)->Apply(scaling)->UseRealTime()->Unit(benchmark::kMillisecond);

// --- the single-thread software reference --------------------------------------------------

// A plain renderer of the same circles, written straight from the drawing rules and sharing
// nothing with the plot's redraw but the numbers: the viewport cleared, then for each point in
// turn its projection (the same single-precision arithmetic, rounded to the nearest pixel with
// halves to even, held to the 16-bit range with plain comparisons) and the outline of a
// radius-3 circle stamped around it, each pixel clipped to the viewport. The outline is taken
// once from a circle the console draws.
class Reference {
 public:
  explicit Reference(device::Device& dev) {
    device::Console& con = dev.console();
    device::Screen& screen = dev.screen();
    con.resetViewport();
    con.fillBox(0, 0, screen.width() - 1, screen.height() - 1, 0);
    con.drawCircle(100, 100, plot::kCircleRadius, 15);
    for (int y = 0; y < screen.height(); ++y)
      for (int x = 0; x < screen.width(); ++x)
        if (screen.pixel(x, y) != 0) outline_.push_back({x - 100, y - 100});
    for (const auto& [dx, dy] : outline_) {
      reach_ = std::max({reach_, std::abs(dx), std::abs(dy)});
      offsets_.push_back(dy * screen.width() + dx);
    }
  }

  void draw(plot::PlotContext& p) const {
    const plot::PlotState& st = p.st;
    device::Screen& screen = p.dev.screen();
    std::uint8_t* pixels = screen.pixels();
    const int width = screen.width();
    // The plot viewport: x 0 to 500, y 20 to 469 of the screen.
    const int left = 0, top = 20, right = 500, bottom = 469;
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) pixels[y * width + x] = 0;
    const plot::Matrix r = plot::rotationMatrix(st.view);
    const float r11 = r.at(1, 1), r12 = r.at(1, 2), r13 = r.at(1, 3), r14 = r.at(1, 4);
    const float r21 = r.at(2, 1), r22 = r.at(2, 2), r23 = r.at(2, 3), r24 = r.at(2, 4);
    const float centreX = st.view.centreX, centreY = st.view.centreY, aspect = st.view.aspectFactor;
    // Each point's colour through its group: the colour of every group value, once.
    std::uint8_t colours[256] = {};
    const std::span<const float> values = st.points.groupValues();
    for (std::size_t g = 0; g < values.size() && g < 256; ++g)
      colours[g] = static_cast<std::uint8_t>(plot::groupColour(st, values[g]));
    const std::uint8_t* groups = st.points.groupIndex().data();
    const float* xs = st.points.x().data();
    const float* ys = st.points.y().data();
    const double* zs = st.points.z().data();
    const int* offsets = offsets_.data();
    const std::size_t n = offsets_.size();
    for (std::int32_t i = 1; i <= st.pointCount; ++i) {
      const std::size_t k = static_cast<std::size_t>(i - 1);
      const float x = xs[k], y = ys[k], z = static_cast<float>(zs[k]);
      float u = 0.0f;
      u += r11 * x;
      u += r12 * y;
      u += r13 * z;
      u += r14;
      float v = 0.0f;
      v += r21 * x;
      v += r22 * y;
      v += r23 * z;
      v += r24;
      const int sx = pixel(centreX - u) + left, sy = pixel(centreY + aspect * v) + top;
      const std::uint8_t colour = colours[groups[k]];
      if (sx - reach_ >= left && sx + reach_ <= right && sy - reach_ >= top && sy + reach_ <= bottom) {
        std::uint8_t* centre = pixels + sy * width + sx;
        for (std::size_t j = 0; j < n; ++j) centre[offsets[j]] = colour;
      } else {
        for (const auto& [dx, dy] : outline_) {
          const int px = sx + dx, py = sy + dy;
          if (px >= left && px <= right && py >= top && py <= bottom) pixels[py * width + px] = colour;
        }
      }
    }
  }

 private:
  static int pixel(float value) {
    if (!(value >= -32768.0f)) value = -32768.0f;
    if (value > 32767.0f) value = 32767.0f;
#if defined(__SSE2__)
    return _mm_cvtss_si32(_mm_set_ss(value));
#else
    return static_cast<int>(std::nearbyint(value));
#endif
  }

  std::vector<std::pair<int, int>> outline_;
  std::vector<int> offsets_;   // the outline as offsets in the screen's rows
  int reach_ = 0;
};

void reference(benchmark::State& state) {
  PlotBench& b = benchOf(static_cast<int>(state.range(0)));
  b.start(1);
  plot::PlotState& st = b.p->st;
  const Reference ref(*b.dev);
  plot::setPlotViewport(*b.p);
  // The same circles as the redraw: its picture with the axes, the legend and the box left out.
  const int showAxes = st.showAxes, showBox = st.showBox, groups = st.groupCount;
  st.showAxes = 0;
  st.showBox = 0;
  st.groupCount = 1;
  plot::drawPlot(*b.p);
  const device::Screen& screen = b.dev->screen();
  const std::vector<std::uint8_t> redrawn(screen.pixels(), screen.pixels() + screen.width() * screen.height());
  ref.draw(*b.p);
  const bool same = std::equal(redrawn.begin(), redrawn.end(), screen.pixels());
  st.showAxes = showAxes;
  st.showBox = showBox;
  st.groupCount = groups;
  if (!same) {
    state.SkipWithError("the reference draws other circles than the redraw");
    return;
  }
  for (auto _ : state) {
    ref.draw(*b.p);
    benchmark::DoNotOptimize(b.dev->screen().pixels());
    benchmark::ClobberMemory();
  }
  figures(state, b, 1);
}
BENCHMARK(reference)->ArgNames({"points"})->Arg(1000)->Arg(100000)->Arg(1000000)->Arg(10000000)->UseRealTime()->Unit(
    benchmark::kMillisecond);

// The redraw on one thread and the reference, in turn, a pair at a time, the view turning by
// the auto-rotation's step before each pair (both draw the same view): "x reference" is the
// median of the pairs' ratios, which a machine whose speed drifts during the run leaves
// fair. The time column is the redraw's.
void againstReference(benchmark::State& state) {
  PlotBench& b = benchOf(static_cast<int>(state.range(0)));
  b.start(1);
  const Reference ref(*b.dev);
  plot::setPlotViewport(*b.p);
  std::vector<double> ratios;
  for (auto _ : state) {
    b.p->st.view.yaw += b.p->st.view.angleStep;
    const auto start = std::chrono::steady_clock::now();
    plot::drawPlot(*b.p);
    benchmark::ClobberMemory();
    const auto middle = std::chrono::steady_clock::now();
    ref.draw(*b.p);
    benchmark::ClobberMemory();
    const auto end = std::chrono::steady_clock::now();
    const double redrawn = std::chrono::duration<double>(middle - start).count();
    state.SetIterationTime(redrawn);
    ratios.push_back(redrawn / std::chrono::duration<double>(end - middle).count());
  }
  std::sort(ratios.begin(), ratios.end());
  if (!ratios.empty()) state.counters["x reference"] = ratios[ratios.size() / 2];
  figures(state, b, 1);
}
BENCHMARK(againstReference)->ArgNames({"points"})->Arg(100000)->Arg(1000000)->Arg(10000000)->UseManualTime()->Unit(
    benchmark::kMillisecond);

// A swap file as the front program writes it: names, ten group labels, database, count, and
// one line per record in the suite number format.
std::string swapFileText(int records) {
  std::string text = "SEPAL_LEN\r\nSEPAL_WID\r\nPETAL_LEN\r\nSPECIES\r\n 10 \r\n";
  for (int k = 1; k <= 10; ++k) text += "GROUP" + std::to_string(k) + "\r\n";
  text += "C:\\DATA\\IRIS.DBF\r\n" + toolkit::formatSuiteNumber(static_cast<float>(records)) + "\r\n";
  Sequence seq;
  for (int r = 1; r <= records; ++r) {
    text += toolkit::formatSuiteNumber(seq.next()) + ",";
    text += toolkit::formatSuiteNumber(seq.next()) + ",";
    text += toolkit::formatSuiteNumber(seq.next()) + ",";
    text += toolkit::formatSuiteNumber(static_cast<float>(r % 10 + 1)) + ",";
    text += toolkit::formatSuiteNumberDouble(r) + "\r\n";
  }
  return text;
}

void readSwapFile(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  // One file per run, so that two runs at once do not read each other's file.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("plot_bench_" + std::to_string(::getpid()) + "_QVSWAP.ACE");
  {
    const std::string text = swapFileText(records);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
      state.SkipWithError("cannot write the swap file");
      return;
    }
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
  }
  for (auto _ : state) {
    std::string text;
    device::files::readWholeFile(path.string(), text);
    plot::PlotState st;
    plot::readSwapFile(st, std::move(text));
    benchmark::DoNotOptimize(st.points.x().data());
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  state.counters["threads"] = 1;
  std::filesystem::remove(path);
}
BENCHMARK(readSwapFile)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
