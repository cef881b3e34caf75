// "QV3.ini", as both programs read it, and everything its settings feed: the colour scheme
// applied to the text screen, the help viewer's and the print utility's command lines, the
// plot program's screen mode.
#include "front/front_state.h"
#include "front/startup.h"
#include "plot/plot_state.h"
#include "plot/startup.h"
#include "tests/fuzz/fuzz_support.h"
#include "toolkit/configuration.h"
#include "toolkit/frames.h"
#include "toolkit/help_launch.h"
#include "toolkit/print_command.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = gyro_fuzz::textOf(data, size);
  const auto dev = gyro_fuzz::headlessDevice();

  front::FrontContext f(*dev);
  front::loadConfigurationText(f.tk, text);
  gyro_fuzz::readsCleanly([&] {
    toolkit::resetTextScreen(f.tk);
    toolkit::setWindowColour(f.tk);
    static_cast<void>(toolkit::helpCommandLine(f.tk));
  });

  plot::PlotContext p(*dev);
  if (!toolkit::readConfiguration(p.tk, text)) return 0;
  gyro_fuzz::readsCleanly([&] {
    static_cast<void>(plot::normaliseScreenMode(p.tk.configuredScreenMode));
    static_cast<void>(toolkit::helpCommandLine(p.tk));
    for (double mode : {2.0, 3.0, 9.0, 12.0, p.tk.configuredScreenMode}) {
      p.tk.screenMode = mode;
      for (int capture : {0, 1}) {
        p.tk.captureMode = capture;
        p.tk.pcxFileName = "PLOT1.PCX";
        static_cast<void>(toolkit::printCommandLine(p.tk));
      }
    }
    toolkit::resetTextScreen(p.tk);
  });
  return 0;
}
