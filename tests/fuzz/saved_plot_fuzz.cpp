// Saved plots (.GRF): any text read as a plot file, by the plot program (the view, options,
// title and colours, then the first picture drawn with them and the "/D:" digits applied as
// start-up applies them) and by the front program (the head it shows a plot from).
#include "front/front_state.h"
#include "front/saved_plot_chooser.h"
#include "plot/plot_drawing.h"
#include "plot/plot_state.h"
#include "plot/rotation_loop.h"
#include "plot/saved_plot.h"
#include "plot/startup.h"
#include "device/files.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr int kModes[] = {2, 3, 9, 12};

// The points of a small swap file, as the front program writes one.
constexpr const char* kSwapFile =
    "SEPAL_LEN\r\nSEPAL_WID\r\nPETAL_LEN\r\nSPECIES\r\n 3 \r\nSETOSA\r\nVERSICOLOR\r\nVIRGINICA\r\n"
    "IRIS.DBF\r\n 4 \r\n 5.1 , 3.5 , 1.4 , 1 , 1 \r\n 7 , 3.2 , 4.7 , 2 , 2 \r\n"
    " 6.3 , 3.3 , 6 , 3 , 3 \r\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gyro_fuzz::writeScratch("P.GRF", gyro_fuzz::textOf(data, size));
  const auto dev = gyro_fuzz::headlessDevice();

  plot::PlotContext p(*dev);
  plot::setStartValues(p);
  plot::readSwapFile(p.st, kSwapFile);
  if (gyro_fuzz::readsCleanly([&] { plot::loadGrfFile(p, "P.GRF"); })) {
    gyro_fuzz::readsCleanly([&] {
      p.st.displayDigits = size % 5 == 0 ? "10100100" : "";
      plot::applyDisplayDigits(p.st);
      plot::applyAutoRotationCode(p.st);
      p.tk.screenMode = kModes[size % 4];
      plot::setModeConstants(p);
      p.console().setGraphicsMode(p.screenMode());
      plot::preparePlotDisplay(p);
      plot::drawPlot(p);
    });
  }

  front::FrontContext f(*dev);
  std::vector<std::string> lines;
  if (device::files::readTextLines("P.GRF", lines)) static_cast<void>(front::takeSavedPlotLines(f, lines));
  return 0;
}
