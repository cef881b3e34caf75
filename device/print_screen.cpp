// The screen-print service and the printing of a screen picture.
#include "device/print_screen.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "device/commands.h"
#include "device/device.h"
#include "device/files.h"

extern char** environ;

namespace device {

namespace {

bool isExecutableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The full path of an executable named `name` in a folder of PATH, or "".
std::string findOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return {};
  std::stringstream folders(path);
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (folder.empty()) continue;
    const std::string candidate = folder + "/" + name;
    if (isExecutableFile(candidate)) return candidate;
  }
  return {};
}

// A program named with a folder is taken as it stands; a bare name is looked up on PATH.
std::string executable(const std::string& name) {
  if (name.find('/') == std::string::npos) return findOnPath(name);
  return isExecutableFile(name) ? name : std::string();
}

// Runs the program with the file as its standard input and waits; true on exit status 0.
bool runWithInput(const std::string& program, const std::string& inputFile) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inputFile.c_str(), O_RDONLY, 0);
  std::string argv0 = std::filesystem::path(program).filename().string();
  char* argv[] = {argv0.data(), nullptr};
  pid_t child = 0;
  const int started = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return false;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int printScaleForResolution(int dotsPerInch) {
  if (dotsPerInch <= 100) return 3;
  if (dotsPerInch <= 150) return 2;
  return 1;
}

RgbImage printImage(const Screen& screen, int scale) {
  const RgbImage shown = renderScreen(screen);
  RgbImage out;
  if (shown.width <= 0 || shown.height <= 0) return out;
  scale = std::max(1, scale);
  out.width = shown.width * scale;
  out.height = out.width * 3 / 4;
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    const int sy = static_cast<int>(static_cast<long long>(y) * shown.height / out.height);
    const std::uint32_t* from = &shown.pixels[static_cast<std::size_t>(sy) * shown.width];
    std::uint32_t* to = &out.pixels[static_cast<std::size_t>(y) * out.width];
    for (int x = 0; x < out.width; ++x) to[x] = from[x / scale];
  }
  return out;
}

std::string printQueueProgram() {
  if (const char* chosen = std::getenv(kPrintQueueVariable)) return chosen[0] == '\0' ? "" : executable(chosen);
  return findOnPath("lp");
}

std::string nextPrintFileName() {
  for (int n = 1; n <= 999; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "PRINT%03d.PNG", n);
    if (!files::fileExists(name)) return name;
  }
  return {};
}

bool printScreenPicture(const Screen& screen, int scale, std::string& report) {
  const RgbImage picture = printImage(screen, scale);
  std::string error;

  const std::string queue = printQueueProgram();
  if (!queue.empty()) {
    std::string temporary = (std::filesystem::temp_directory_path() / "gyro-print-XXXXXX").string();
    const int fd = ::mkstemp(temporary.data());
    if (fd >= 0) {
      ::close(fd);
      const bool sent = writePng(picture, temporary, &error) && runWithInput(queue, temporary);
      std::remove(temporary.c_str());
      if (sent) {
        report = "Printed: the picture went to the print queue (" +
                 std::filesystem::path(queue).filename().string() + ").";
        return true;
      }
    }
  }

  const std::string name = nextPrintFileName();
  if (name.empty()) {
    report = "Not printed: PRINT001.PNG to PRINT999.PNG all exist.";
    return false;
  }
  if (!writePng(picture, files::hostPath(name), &error)) {
    report = "Not printed: " + error;
    return false;
  }
  const std::string where = std::filesystem::absolute(files::hostPath(name)).string();
  report = queue.empty() ? "No print queue: the printout is the picture " + where
                         : "The print queue refused the picture; it is in " + where;
  return true;
}

void printScreen(Device& device) {
  std::string report;
  printScreenPicture(device.screen(), kDefaultPrintScale, report);
  std::printf("%s\n", report.c_str());
  std::fflush(stdout);
}

}  // namespace device
