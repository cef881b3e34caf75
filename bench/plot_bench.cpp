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

#include "device/device.h"
#include "device/files.h"
#include "plot/button_bars.h"
#include "plot/plot_drawing.h"
#include "plot/plot_state.h"
#include "plot/startup.h"
#include "plot/view_transform.h"
#include "toolkit/numbers.h"

namespace {

// A fixed linear congruential sequence: data values in 0 .. 1000, ten groups.
struct Sequence {
  std::uint32_t state = 12345;
  float next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>((state >> 8) % 100000) / 100.0f;
  }
};

// A plot state of `count` points, as the plot display has it once started.
struct PlotBench {
  explicit PlotBench(int count, std::string_view script = "")
      : dev(device::Device::headless(script)), p(std::make_unique<plot::PlotContext>(*dev)) {
    plot::setStartValues(*p);
    p->tk.screenMode = 12;
    plot::setModeConstants(*p);
    p->console().setGraphicsMode(12);
    plot::setPlotViewport(*p);
    plot::PlotState& st = p->st;
    st.showBox = 1;
    st.egaAxesColour = 1;
    st.vgaGraphColour = 11;
    st.groupCount = 10;
    st.groupLabels.assign(11, "LABEL");
    Sequence seq;
    st.points.clear();
    st.points.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) {
      plot::PlotPoint pt;
      pt.x = seq.next();
      pt.y = seq.next();
      pt.z = seq.next();
      pt.group = static_cast<float>(i % 10 + 1);
      pt.recordNumber = i;
      st.points.append(pt);
    }
    st.pointCount = count;
    plot::scalePoints(st);
    plot::buildMainBar(*p);
    plot::drawBarAndReadouts(*p);
  }
  std::unique_ptr<device::Device> dev;
  std::unique_ptr<plot::PlotContext> p;
};

void rates(benchmark::State& state) {
  state.counters["redraws/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["points/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                                                  benchmark::Counter::kIsRate);
}

void drawPlotRedraw(benchmark::State& state) {
  PlotBench b(static_cast<int>(state.range(0)));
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
  PlotBench b(static_cast<int>(state.range(0)), "idle 2000000000");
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
