// QV3PLOTS: the interactive three-dimensional plot of the points in the swap file.
#include <memory>

#include "device/commands.h"
#include "device/device.h"
#include "plot/plot_state.h"
#include "plot/startup.h"

int main(int argc, char** argv) {
  const std::unique_ptr<device::Device> dev = device::Device::forProgram("QV3PLOTS");
  if (!dev) return 1;
  plot::PlotContext context(*dev);
  return plot::runPlotProgramTrapped(context, device::programCommandLine(argc, argv));
}
