// A child program for the key-script tests: with a device made from the environment, as the
// suite's programs make theirs, it reads two keys and appends their names to the file named
// by QV3_RECORD, one line. Given a command line, it then starts that in its place.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "device/commands.h"
#include "device/device.h"
#include "device/keys.h"
#include "device/program_exit.h"

int main(int argc, char** argv) {
  try {
    auto device = device::Device::fromEnvironment();
    std::string line;
    for (int taken = 0; taken < 2;) {
      const std::string key = device->console().readKey();
      if (key.empty()) continue;
      line += device::keys::keyName(key) + " ";
      ++taken;
    }
    if (const char* record = std::getenv("QV3_RECORD")) {
      if (std::FILE* out = std::fopen(record, "ab")) {
        std::fprintf(out, "%s\n", line.c_str());
        std::fclose(out);
      }
    }
    const std::string then = device::programCommandLine(argc, argv);
    if (!then.empty()) {
      device::startInPlace(*device, then);
      return 2;
    }
    return 0;
  } catch (const device::ProgramExit& exit) {
    return exit.status;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
