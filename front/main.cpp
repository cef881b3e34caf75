// QV3GYRO, the front program: menus, tables, the choice of fields, the swap file.
#include <cstdio>
#include <memory>

#include "device/backend.h"
#include "device/commands.h"
#include "device/device.h"
#include "device/font.h"
#include "device/key_script.h"
#include "device/program_exit.h"
#include "front/front_state.h"
#include "front/startup.h"
#include "toolkit/error_report.h"

int main(int argc, char** argv) {
  std::unique_ptr<device::Device> dev;
  try {
    dev = device::Device::fromEnvironment();
  } catch (const device::DisplayUnavailable& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  } catch (const device::FontMissing& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  } catch (const device::ScriptError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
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
