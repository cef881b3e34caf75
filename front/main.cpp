// QV3GYRO, the front program: menus, tables, the choice of fields, the swap file.
#include <memory>

#include "device/commands.h"
#include "device/device.h"
#include "device/program_exit.h"
#include "front/front_state.h"
#include "front/startup.h"
#include "toolkit/error_report.h"

int main(int argc, char** argv) {
  const std::unique_ptr<device::Device> dev = device::Device::forProgram("QV3GYRO");
  if (!dev) return 1;
  front::FrontContext f(*dev);
  f.st.commandLine = device::programCommandLine(argc, argv);
  try {
    return toolkit::runWithErrorTrap(f.tk, [&f] {
      front::startFrontProgram(f);
      return 0;
    });
  } catch (const device::ProgramExit& exit) {
    return exit.status;
  }
}
