// QV3PLOTS: the interactive three-dimensional plot of the points in the swap file.
#include <cstdio>
#include <exception>

#include "device/backend.h"
#include "device/commands.h"
#include "device/device.h"
#include "device/font.h"
#include "device/key_script.h"
#include "device/program_exit.h"
#include "plot/plot_state.h"
#include "plot/startup.h"

int main(int argc, char** argv) {
  std::unique_ptr<device::Device> dev;
  try {
    dev = device::Device::fromEnvironment();
  } catch (const device::DisplayUnavailable& e) {
    std::fprintf(stderr, "QV3PLOTS: %s\n", e.what());
    return 1;
  } catch (const device::FontMissing& e) {
    std::fprintf(stderr, "QV3PLOTS: %s\n", e.what());
    return 1;
  } catch (const device::ScriptError& e) {
    std::fprintf(stderr, "QV3PLOTS: %s\n", e.what());
    return 1;
  }
  plot::PlotContext context(*dev);
  return plot::runPlotProgramTrapped(context, device::programCommandLine(argc, argv));
}
