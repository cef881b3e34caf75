// The plot program's reader of the swap file "QVSWAP.ACE": any text read as the swap file,
// and what it read shown as the first picture shows it (scaled, bar and readouts, legend,
// every point), in one of the four graphics modes.
#include "plot/plot_drawing.h"
#include "plot/plot_state.h"
#include "plot/rotation_loop.h"
#include "plot/startup.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr int kModes[] = {2, 3, 9, 12};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto dev = gyro_fuzz::headlessDevice();
  plot::PlotContext p(*dev);
  plot::setStartValues(p);
  if (!gyro_fuzz::readsCleanly([&] { plot::readSwapFile(p.st, std::string(gyro_fuzz::textOf(data, size))); }))
    return 0;
  gyro_fuzz::readsCleanly([&] {
    p.tk.screenMode = kModes[size % 4];
    plot::setModeConstants(p);
    p.console().setGraphicsMode(p.screenMode());
    plot::preparePlotDisplay(p);
    plot::drawPlot(p);
  });
  return 0;
}
