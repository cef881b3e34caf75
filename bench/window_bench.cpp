// The auto-rotation as a person sees it in the window: frames drawn and frames the window
// shows per second at 100,000 and 1,000,000 points, beside the headless step rate (the same
// drawing with no window). The window is an SDL window on an X server of the benchmark's own
// (Xvfb, 1280 x 1024, started and ended here; SDL's offscreen driver when Xvfb is missing),
// at its default size (1280 x 960, whole pixels) and at 1248 x 936 (the sharp scaling's
// smoothing step). The spin's pace is set out of the way (QV3_SPIN_RATE=1000), so every step
// is drawn as fast as the machine draws it.
//
// Threads: the program draws on one (QV3_THREADS, when set, is shown: the drawing's own pool);
// the window presents on a thread of its own. "shown %" is frames shown / frames drawn; the
// window shows at most one frame per display refresh (Xvfb reports none: 60 Hz is taken), so
// a program that draws faster is shown at the display's rate. The CPU column is the drawing
// thread's.
//
// Run: window_bench
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/plot_scene.h"
#include "device/device.h"
#include "device/sdl_backend.h"
#include "device/spin_pace.h"
#include "plot/button_bars.h"
#include "plot/plot_drawing.h"

extern char** environ;

namespace {

// An X server for this run only, on a display number it chooses itself (-displayfd).
class OwnDisplay {
 public:
  OwnDisplay() {
    int ready[2];
    if (::pipe(ready) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // -noreset: the server stays as it is when one benchmark's window closes.
    std::vector<std::string> args = {"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24",
                                     "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int started = ::posix_spawnp(&server_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ready[1]);
    // The server writes the number, then a line end: both must be read before the pipe is
    // closed, or the server ends for want of a reader.
    std::string number;
    char c = 0;
    while (started == 0 && number.size() < 16 && ::read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(ready[0]);
    if (started != 0 || number.empty() || c != '\n') {
      if (started == 0) stop();
      server_ = 0;
      return;
    }
    display_ = ":" + number;
  }
  ~OwnDisplay() { stop(); }
  const std::string& display() const { return display_; }

 private:
  void stop() {
    if (server_ <= 0) return;
    ::kill(server_, SIGTERM);
    int status = 0;
    ::waitpid(server_, &status, 0);
    server_ = 0;
  }
  pid_t server_ = 0;
  std::string display_;
};

void rates(benchmark::State& state, double seconds, std::uint64_t drawn, std::uint64_t shown) {
  state.counters["drawn/s"] = static_cast<double>(drawn) / seconds;
  if (shown > 0 || drawn == 0) {
    state.counters["shown/s"] = static_cast<double>(shown) / seconds;
    state.counters["shown %"] = drawn ? 100.0 * static_cast<double>(shown) / static_cast<double>(drawn) : 0;
  }
}

// One step of the auto-rotation: the command wait finds no key, the view turns, the picture
// is drawn again.
void spinStep(bench::PlotScene& scene) {
  plot::handlePlotCommand(*scene.p);
  scene.p->st.redrawNeeded = 0;
  plot::drawPlot(*scene.p);
}

void headlessSpin(benchmark::State& state) {
  bench::PlotScene scene(static_cast<int>(state.range(0)), "idle 2000000000");
  scene.p->st.autoRotation.yawUp = 1;
  const auto start = std::chrono::steady_clock::now();
  std::uint64_t drawn = 0;
  for (auto _ : state) {
    spinStep(scene);
    ++drawn;
  }
  rates(state, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), drawn, 0);
}

// state.range(1): 0 the default window, 1 a window of 1248 x 936.
void windowSpin(benchmark::State& state) {
  ::setenv(device::kSpinRateVariable, "1000", 1);
  if (state.range(1) == 1) {
    ::setenv("QV3_WINDOW", "0 0 1248 936 0", 1);
  } else {
    ::unsetenv("QV3_WINDOW");
  }
  std::unique_ptr<device::Device> dev;
  try {
    dev = std::make_unique<device::Device>(device::createSdlBackend(), std::vector<device::ScriptItem>{}, true);
  } catch (const device::DisplayUnavailable& e) {
    state.SkipWithError(e.what());
    return;
  }
  bench::PlotScene scene(static_cast<int>(state.range(0)), std::move(dev));
  scene.p->st.autoRotation.yawUp = 1;
  spinStep(scene);   // the window is up and has a first picture
  const device::WindowFrames before = device::windowFrames(scene.dev->backend());
  const auto start = std::chrono::steady_clock::now();
  std::uint64_t drawn = 0;
  for (auto _ : state) {
    spinStep(scene);
    ++drawn;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const device::WindowFrames after = device::windowFrames(scene.dev->backend());
  rates(state, seconds, drawn, after.shown - before.shown);
}

}  // namespace

BENCHMARK(headlessSpin)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(windowSpin)
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 1})
    ->ArgNames({"points", "1248x936"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);

int main(int argc, char** argv) {
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  OwnDisplay own;
  if (chosen == nullptr || *chosen == '\0') {
    if (!own.display().empty()) {
      ::setenv("DISPLAY", own.display().c_str(), 1);
      ::unsetenv("WAYLAND_DISPLAY");
      std::printf("window_bench: the window on Xvfb %s (1280 x 1024)\n", own.display().c_str());
    } else {
      ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
      std::printf("window_bench: no Xvfb; the window on SDL's offscreen driver\n");
    }
  }
  const char* threads = std::getenv("QV3_THREADS");
  std::printf("window_bench: drawing threads QV3_THREADS=%s, one presenting thread; load %s",
              threads ? threads : "(unset)", [] {
                static char load[64] = "?\n";
                if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
                  if (!std::fgets(load, sizeof load, f)) load[0] = '\0';
                  std::fclose(f);
                }
                return load;
              }());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
