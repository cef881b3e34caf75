// Sharing a view: gyro-render's whole run (the table read, the swap file written in a folder of
// its own and read back, the picture drawn and written) to a PNG over a table of 1,000,000 records, and a
// 72-frame turntable (one turn at 5 degrees) of a plot of 100,000 points, the recording alone
// and gyro-render's whole run to a GIF. Prints the best and median seconds of each.
//
//   render_bench [RECORDS] [TURNTABLE_POINTS] [RUNS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/large_table.h"
#include "device/device.h"
#include "device/thread_pool.h"
#include "plot/export.h"
#include "plot/plot_state.h"
#include "plot/turntable.h"
#include "tools/gyro_render.h"

namespace {

struct Timing {
  double best = 0, median = 0;
};

Timing time(int runs, const std::function<void()>& work) {
  std::vector<double> seconds;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(seconds.begin(), seconds.end());
  return {seconds.front(), seconds[seconds.size() / 2]};
}

void renderOrExit(const std::vector<std::string>& arguments) {
  gyro_render::Options options;
  std::string error;
  if (!gyro_render::parseArguments(arguments, options, error) || gyro_render::render(options, error) != 0) {
    std::fprintf(stderr, "gyro-render: %s\n", error.c_str());
    std::exit(1);
  }
}

double megabytes(const char* file) { return static_cast<double>(std::filesystem::file_size(file)) / 1e6; }

}  // namespace

int main(int argc, char** argv) {
  const long records = argc > 1 ? std::atol(argv[1]) : 1000000;
  const long turntablePoints = argc > 2 ? std::atol(argv[2]) : 100000;
  const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
  const std::filesystem::path folder = bench::makeBenchFolder("gyro-render-bench");
  if (folder.empty()) return 1;
  std::filesystem::current_path(folder);
  std::string error;
  if (!bench::writeLargeTable("BIG.DBF", records, &error) || !bench::writeLargeTable("TURN.DBF", turntablePoints, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("threads: %d (QV3_THREADS, else every core) for the extraction, the swap file's reading and the "
              "drawing; %d runs each; %s\n",
              device::threadsFromEnvironment(), runs, bench::machineLine().c_str());

  const Timing png = time(runs, [] { renderOrExit({"-o", "big.png", "BIG.DBF", "1", "2", "3", "4"}); });
  std::printf("gyro-render, %ld records, grouped, to a VGA PNG at 1x: best %.3f s  median %.3f s  (%.0f records/s)\n",
              records, png.best, png.median, static_cast<double>(records) / png.median);

  const Timing gif = time(runs, [] { renderOrExit({"-o", "turn.gif", "TURN.DBF", "1", "2", "3", "4"}); });
  std::printf("gyro-render, %ld records, grouped, to a 72-frame GIF:   best %.3f s  median %.3f s  (%.1f MB)\n",
              turntablePoints, gif.best, gif.median, megabytes("turn.gif"));

  // The recording alone, on a plot already read and drawn.
  gyro_render::Options options;
  auto dev = device::Device::headless("");
  plot::PlotContext p(*dev);
  if (!gyro_render::parseArguments({"-o", "x.gif", "TURN.DBF", "1", "2", "3", "4"}, options, error) ||
      gyro_render::preparePlot(options, p, error) != 0) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  plot::TurntableMovie movie;
  const Timing turn = time(runs, [&] {
    if (!plot::recordTurn(p, 72, nullptr, movie, &error)) std::fprintf(stderr, "%s\n", error.c_str());
  });
  std::printf("recordTurn, %d points, 72 frames of 640 x 480:           best %.3f s  median %.3f s  (%.1f frames/s, %.1f MB)\n",
              p.st.pointCount, turn.best, turn.median, 72.0 / turn.median, static_cast<double>(movie.bytes.size()) / 1e6);

  std::filesystem::current_path("/");
  std::filesystem::remove_all(folder);
  return 0;
}
