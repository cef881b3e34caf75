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
#include <map>
#include <sstream>

#include "device/device.h"
#include "device/files.h"

// Turns a screen into a dark-on-white picture and delivers it, first to a print queue program and,
// failing that, to a numbered PNG file in the current folder. The screen is rendered, its
// commonest colour taken as the paper, the other colours converted, and the result enlarged to
// 4:3. For the queue, the picture goes through a temporary file that becomes the program's
// standard input, and that file is deleted once the program has ended. Both routes report through
// the same two-line outcome, which the screen-print service also writes to standard output.
extern char** environ;

namespace device {

namespace {

bool isExecutableFile(const std::string& path) {
  // The regular-file test matters because a folder also passes the X_OK check.
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The full path of an executable named `name` in a folder of PATH, or "".
std::string findOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return {};
  std::stringstream folders(path);
  for (std::string folder; std::getline(folders, folder, ':');) {
    // An empty PATH entry conventionally means the current folder; it is skipped, so that folder
    // is searched only if PATH names it.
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
// `said` gets the first line it wrote on its standard output (lp's "request id is ...").
bool runWithInput(const std::string& program, const std::string& inputFile, std::string& said) {
  int output[2];
  // Close-on-exec keeps the pipe's own descriptors out of the child; the copy made on descriptor 1
  // does not carry the flag and survives. The parent must close its write end after the spawn, or
  // the read loop would never see the end.
  if (::pipe2(output, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inputFile.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  std::string argv0 = std::filesystem::path(program).filename().string();
  char* argv[] = {argv0.data(), nullptr};
  pid_t child = 0;
  // posix_spawn returns its error number directly, 0 for success, and leaves `child` meaningful
  // only then.
  const int started = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(output[1]);
  std::string text;
  if (started == 0) {
    char buffer[512];
    for (;;) {
      const ssize_t got = ::read(output[0], buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      // Reading goes on after the text is long enough, the rest being discarded, so a talkative
      // program cannot block on a full pipe while the parent waits for it.
      if (text.size() < 4096) text.append(buffer, static_cast<std::size_t>(got));
    }
  }
  ::close(output[0]);
  if (started != 0) return false;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  // Without a line ending `end` is npos, and substr then takes the whole text.
  const std::size_t end = text.find_first_of("\r\n");
  said = text.substr(0, end);
  while (!said.empty() && said.back() == ' ') said.pop_back();
  // A program killed by a signal counts as failed, like one with a nonzero status.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The colour most pixels of the picture have.
std::uint32_t commonestColour(const RgbImage& image) {
  std::map<std::uint32_t, std::size_t> counts;
  for (std::uint32_t pixel : image.pixels) ++counts[pixel & 0xFFFFFF];
  std::uint32_t best = 0;
  std::size_t most = 0;
  for (const auto& [colour, count] : counts) {
    // The map runs in ascending order and the test is strict, so a tie goes to the lowest colour
    // number; an empty picture gives 0.
    if (count > most) {
      best = colour;
      most = count;
    }
  }
  return best;
}

}  // namespace

int printScaleForResolution(int dotsPerInch) {
  if (dotsPerInch <= 100) return 3;
  if (dotsPerInch <= 150) return 2;
  return 1;
}

std::uint32_t printColour(std::uint32_t colour, std::uint32_t background) {
  colour &= 0xFFFFFF;
  if (colour == (background & 0xFFFFFF)) return 0xFFFFFF;
  const int r = static_cast<int>(colour >> 16), g = static_cast<int>((colour >> 8) & 0xFF),
            b = static_cast<int>(colour & 0xFF);
  // Lightness is (max + min) / 2: moving every channel by 255 - max - min turns it over and
  // keeps max - min, the colour's strength, and its hue. Colours already dark stay as they are.
  const int shift = std::min(0, 255 - std::max({r, g, b}) - std::min({r, g, b}));
  return static_cast<std::uint32_t>(((r + shift) << 16) | ((g + shift) << 8) | (b + shift));
}

RgbImage printImage(const Screen& screen, int scale) {
  RgbImage shown = renderScreen(screen);
  RgbImage out;
  if (shown.width <= 0 || shown.height <= 0) return out;
  const std::uint32_t background = commonestColour(shown);
  std::map<std::uint32_t, std::uint32_t> printed;
  for (std::uint32_t& pixel : shown.pixels) {
    // Each distinct colour is converted once and looked up afterwards. The background was counted
    // beforehand, because this loop overwrites the pixels.
    auto [at, added] = printed.try_emplace(pixel, 0);
    if (added) at->second = printColour(pixel, background);
    pixel = at->second;
  }
  scale = std::max(1, scale);
  out.width = shown.width * scale;
  out.height = out.width * 3 / 4;
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    // Rows are picked by proportion: 400 rows at scale 2 become 960, where rows 0 to 2 show row 0
    // and rows 3 and 4 show row 1.
    const int sy = static_cast<int>(static_cast<long long>(y) * shown.height / out.height);
    const std::uint32_t* from = &shown.pixels[static_cast<std::size_t>(sy) * shown.width];
    std::uint32_t* to = &out.pixels[static_cast<std::size_t>(y) * out.width];
    for (int x = 0; x < out.width; ++x) to[x] = from[x / scale];
  }
  return out;
}

std::string printQueueProgram() {
  // A chosen program that cannot be found also gives "", so the printout becomes a file and `lp`
  // is not tried instead.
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

std::string pathForMessage(const std::string& path, std::size_t width) {
  // Up to 3 characters leave no room beyond the dots, so the path is returned whole. At width 10,
  // a 20-character path keeps its last 7.
  if (path.size() <= width || width <= 3) return path;
  return "..." + path.substr(path.size() - (width - 3));
}

PrintOutcome printScreenPicture(const Screen& screen, int scale) {
  const RgbImage picture = printImage(screen, scale);
  PrintOutcome outcome;
  std::string error;

  const std::string queue = printQueueProgram();
  const std::string queueName = std::filesystem::path(queue).filename().string();
  if (!queue.empty()) {
    std::string temporary = (std::filesystem::temp_directory_path() / "gyro-print-XXXXXX").string();
    // mkstemp creates the file and replaces the X's in `temporary` itself; writePng then reopens
    // it by that name.
    const int fd = ::mkstemp(temporary.data());
    if (fd >= 0) {
      ::close(fd);
      std::string said;
      // The program runs only if the picture was written. runWithInput waits for it to end, so the
      // file can be removed straight afterwards, whatever the result.
      const bool sent = writePng(picture, temporary, &error) && runWithInput(queue, temporary, said);
      std::remove(temporary.c_str());
      if (sent) {
        outcome.printed = true;
        outcome.line1 = "Printed: the picture went to the print queue (" + queueName + ").";
        // The 5 taken off is the length of "Job: ", which keeps the whole line within the message
        // width.
        outcome.line2 = said.empty() ? "" : "Job: " + pathForMessage(said, kMessageLineWidth - 5);
        return outcome;
      }
    }
  }

  // Reached when there is no queue, no temporary file could be made, or the queue attempt failed.
  const std::string name = nextPrintFileName();
  if (name.empty()) {
    outcome.line1 = "Not printed: PRINT001.PNG to PRINT999.PNG all exist.";
    return outcome;
  }
  if (!writePng(picture, files::hostPath(name), &error)) {
    outcome.line1 = "Not printed: " + name + " cannot be written:";
    outcome.line2 = pathForMessage(error, kMessageLineWidth);
    return outcome;
  }
  const std::string where = std::filesystem::absolute(files::hostPath(name)).string();
  outcome.printed = true;
  outcome.line1 = queue.empty() ? "No print queue: the printout is the picture"
                                : "The print queue (" + queueName + ") refused it; the printout is";
  outcome.line2 = pathForMessage(where, kMessageLineWidth);
  return outcome;
}

PrintOutcome printScreen(Device& device) {
  const PrintOutcome outcome = printScreenPicture(device.screen(), kDefaultPrintScale);
  std::printf("%s\n", outcome.text().c_str());
  // Flushed so that the message appears at once even when standard output is a pipe or a file.
  std::fflush(stdout);
  return outcome;
}

}  // namespace device
