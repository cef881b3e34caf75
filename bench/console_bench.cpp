// What one plot redraw costs on the emulated VGA screen (mode 12): clearing the plot viewport
// (0,20)-(500,469) and stamping N circles of radius 3 at spread positions, as the plot
// program's point cloud does; and what showing one frame costs (renderScreen to 0xRRGGBB, which
// a backend does for every frame it presents).
//
// Run: console_bench   (the "redraws/s" and "circles/s" columns are the figures of interest)
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "device/console.h"
#include "device/device.h"
#include "device/screen.h"

namespace {

struct Point {
  int x, y;
};

// Positions spread over the viewport by a fixed linear congruential sequence, some of them
// near the edges so that the clipped path is taken now and then as in a real cloud.
std::vector<Point> spreadPoints(int count) {
  std::vector<Point> points;
  points.reserve(static_cast<std::size_t>(count));
  std::uint32_t state = 12345;
  for (int i = 0; i < count; ++i) {
    state = state * 1664525u + 1013904223u;
    const int x = static_cast<int>((state >> 8) % 511);
    state = state * 1664525u + 1013904223u;
    const int y = static_cast<int>((state >> 8) % 460);
    points.push_back({x - 3, y - 3});
  }
  return points;
}

void redrawCircles(benchmark::State& state) {
  auto dev = device::Device::headless("");
  device::Console& con = dev->console();
  con.setGraphicsMode(12);
  con.setViewport(0, 20, 500, 469);
  const auto points = spreadPoints(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    con.fillBox(0, 0, 720, 480, 0);
    int colour = 2;
    for (const Point& p : points) {
      con.drawCircle(p.x, p.y, 3, colour);
      colour = colour == 14 ? 2 : colour + 1;
    }
    benchmark::DoNotOptimize(dev->screen().pixels());
    benchmark::ClobberMemory();
  }
  state.counters["redraws/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["circles/s"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(redrawCircles)->Arg(1000)->Arg(32000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// One frame shown: the indexed picture through the palette (graphics) or the glyphs (text).
void showFrame(benchmark::State& state) {
  auto dev = device::Device::headless("");
  device::Console& con = dev->console();
  const int mode = static_cast<int>(state.range(0));
  if (mode == 0) {
    con.setTextMode();
    for (int row = 1; row <= 25; ++row) {
      con.placeCursor(row, 1);
      con.writeText(std::string(80, static_cast<char>('A' + row)));
    }
  } else {
    con.setGraphicsMode(mode);
    for (int i = 0; i < 1000; ++i) con.drawCircle((i * 37) % 640, (i * 91) % 480, 3, i % 15 + 1);
  }
  for (auto _ : state) {
    device::RgbImage image = device::renderScreen(dev->screen());
    benchmark::DoNotOptimize(image.pixels.data());
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(showFrame)->Arg(12)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
