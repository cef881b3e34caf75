// The plot program's own loop on the emulated VGA screen (mode 12): one full redraw by
// drawPlot (points as circles, axes and box on, no rays), one auto-rotation step (the command
// step that turns the view, then the redraw), each for 1,000 / 32,000 / 100,000 / 1,000,000
// points; and reading a swap file of 1,000,000 records from disk into the plot state.
//
// Run: plot_bench   (the "redraws/s" column and the swap file's time are the figures)
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include <unistd.h>

#include "bench/plot_scene.h"
#include "device/device.h"
#include "device/files.h"
#include "plot/button_bars.h"
#include "plot/plot_drawing.h"
#include "plot/plot_state.h"
#include "plot/startup.h"
#include "plot/view_transform.h"
#include "toolkit/numbers.h"

namespace {

using bench::PlotScene;
using bench::Sequence;

void rates(benchmark::State& state) {
  state.counters["redraws/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["points/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                                                  benchmark::Counter::kIsRate);
}

void drawPlotRedraw(benchmark::State& state) {
  PlotScene b(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    plot::drawPlot(*b.p);
    benchmark::DoNotOptimize(b.dev->screen().pixels());
    benchmark::ClobberMemory();
  }
  rates(state);
}
BENCHMARK(drawPlotRedraw)->Arg(1000)->Arg(32000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// One auto-rotation step: the command wait finds no key (the script idles), the view turns by
// angleStep, and the picture is drawn again.
void autoRotationStep(benchmark::State& state) {
  PlotScene b(static_cast<int>(state.range(0)), "idle 2000000000");
  b.p->st.autoRotation.yawUp = 1;
  for (auto _ : state) {
    plot::handlePlotCommand(*b.p);
    b.p->st.redrawNeeded = 0;
    plot::drawPlot(*b.p);
    benchmark::DoNotOptimize(b.dev->screen().pixels());
    benchmark::ClobberMemory();
  }
  rates(state);
}
BENCHMARK(autoRotationStep)->Arg(1000)->Arg(32000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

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
  std::filesystem::remove(path);
}
BENCHMARK(readSwapFile)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
