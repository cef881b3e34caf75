// The command interpreter: a command line is a program name and one argument, started with
// fork and exec, never through a shell.
//
// A child gets, in its environment: QV3_DISPLAY (the backend of this run), QV3_NOMOUSE when
// there is no mouse driver, QV3_SCREEN (this program's screen as the child starts), and the
// key script with QV3_KEYS_STATE, a file holding "position idleLeft": the child starts the
// script there and writes back where it stopped, and this program goes on from that point.
//
//   splitCommandLine       the program name and the one argument, as written
//   nameVariants           the file names a DOS program name may have here
//   findInFolder           the first of them a folder holds as a program file
//   prepareHandover        the child's environment and the temporary files made for it
//   findProgram            the current folder, this program's own folder, then PATH
//   runCommand             start a child, wait for it, take back the script position
//   startInPlace           replace this program by the child (exec), the screen handed on
//   programCommandLine     this program's own arguments joined back into one line
#include "device/commands.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "device/device.h"
#include "device/files.h"
#include "device/screen_file.h"

extern char** environ;

namespace device {
namespace {

struct CommandLine {
  std::string program;
  std::string argument;   // everything after the blank that ends the program name
  bool hasArgument = false;
};

// The program is the text up to the first blank; the argument is the rest after that one
// blank, exactly as written ("QV3PLOTS  " gives the argument " ").
CommandLine splitCommandLine(std::string_view line) {
  const std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  line.remove_prefix(start);
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return {std::string(line), "", false};
  return {std::string(line.substr(0, blank)), std::string(line.substr(blank + 1)), true};
}

bool isProgramFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The names a DOS program name may have here: as written, and without a DOS program
// extension ("qv3entry.exe" is the file QV3ENTRY).
std::vector<std::string> nameVariants(std::string_view name) {
  std::vector<std::string> variants{std::string(name)};
  const std::string bare = files::withoutExtension(name);
  if (bare.size() != name.size() && !bare.empty()) {
    const std::string_view extension = name.substr(bare.size());
    for (const char* dos : {".exe", ".com", ".bat"}) {
      if (files::sameIgnoringCase(extension, dos)) variants.push_back(bare);
    }
  }
  return variants;
}

std::string joinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The program in one folder: spelt as asked first, then any spelling.
std::string findInFolder(const std::string& folder, const std::vector<std::string>& variants) {
  for (const std::string& name : variants) {
    const std::string path = joinPath(folder, name);
    if (isProgramFile(path)) return path;
  }
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return "";
  std::string found;
  while (const dirent* entry = ::readdir(dir)) {
    for (const std::string& name : variants) {
      if (files::sameIgnoringCase(entry->d_name, name) && isProgramFile(joinPath(folder, entry->d_name))) {
        found = joinPath(folder, entry->d_name);
        break;
      }
    }
    if (!found.empty()) break;
  }
  ::closedir(dir);
  return found;
}

std::string currentFolder() {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::current_path(error);
  return error ? std::string(".") : path.string();
}

std::string runningProgramFolder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : self.parent_path().string();
}

std::string temporaryFolder() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
}

// A new empty file in the temporary folder; "" when none can be made.
std::string makeTemporaryFile(const char* stem) {
  std::string pattern = joinPath(temporaryFolder(), std::string("gyro-") + stem + "-XXXXXX");
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return "";
  ::close(fd);
  return pattern;
}

// What a child program is handed: its environment, and the temporary files made for it.
struct Handover {
  std::vector<std::string> environment;
  std::vector<std::string> madeFiles;
  std::string stateFile;   // where the child reports the script position ("" without script)
  std::string windowStateFile;   // where it reports its window's last place ("" headless)
};

Handover prepareHandover(Device& device, bool forChild, const ChildEnvironment& extra = {}) {
  Handover handover;
  std::vector<std::pair<std::string, std::string>> set = extra;
  set.emplace_back("QV3_DISPLAY", device.backend().name());
  set.emplace_back("QV3_NOMOUSE", device.mousePresent() ? "" : "1");

  set.emplace_back(kWindowPlaceVariable, device.backend().windowPlace());
  if (forChild) {
    // The child's window place comes back through this file; a program started in place
    // hands it back to whoever started this one, through the file it inherited.
    std::string windowFile;
    if (!device.backend().windowPlace().empty()) {
      windowFile = makeTemporaryFile("window");
      if (!windowFile.empty()) handover.madeFiles.push_back(windowFile);
    }
    set.emplace_back(kWindowStateVariable, windowFile);
    handover.windowStateFile = windowFile;
  }

  std::string screenFile;
  if (forChild) {
    screenFile = makeTemporaryFile("screen");
    if (!screenFile.empty()) {
      handover.madeFiles.push_back(screenFile);
      if (!writeScreenFile(device.screen(), screenFile)) screenFile.clear();
    }
  }
  set.emplace_back(kScreenFileVariable, screenFile);

  std::string keysFile, stateFile;
  if (!device.script().empty()) {
    keysFile = device.scriptFile();
    if (keysFile.empty()) {
      keysFile = makeTemporaryFile("keys");
      if (!keysFile.empty()) {
        handover.madeFiles.push_back(keysFile);
        files::writeWholeFile(keysFile, device.scriptSource());
      }
    }
    if (!forChild && !device.scriptStatePath.empty()) {
      // This program's own position file goes on to its successor, whose position the
      // program that started this one reads back.
      stateFile = device.scriptStatePath;
      device.saveScriptState();
    } else {
      stateFile = makeTemporaryFile("keys-state");
      if (!stateFile.empty()) {
        handover.madeFiles.push_back(stateFile);
        files::writeWholeFile(stateFile, device.scriptStateText());
      }
    }
  }
  set.emplace_back("QV3_KEYS", keysFile);
  set.emplace_back("QV3_KEYS_STATE", stateFile);
  handover.stateFile = stateFile;

  std::string handedOn;
  if (!forChild) {
    std::vector<std::string> files = device.handoverFiles();
    files.insert(files.end(), handover.madeFiles.begin(), handover.madeFiles.end());
    for (const std::string& file : files) handedOn += (handedOn.empty() ? "" : ":") + file;
  }
  set.emplace_back("QV3_HANDOVER_FILES", handedOn);

  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    bool replaced = false;
    for (const auto& [name, value] : set) {
      if (text.size() > name.size() && text.compare(0, name.size(), name) == 0 && text[name.size()] == '=')
        replaced = true;
    }
    if (!replaced) handover.environment.emplace_back(text);
  }
  for (const auto& [name, value] : set) {
    if (!value.empty()) handover.environment.push_back(name + "=" + value);
  }
  return handover;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (std::string& text : texts) out.push_back(text.data());
  out.push_back(nullptr);
  return out;
}

std::vector<std::string> argumentsFor(const std::string& path, const CommandLine& command) {
  std::vector<std::string> arguments{path};
  if (command.hasArgument && !command.argument.empty()) arguments.push_back(command.argument);
  return arguments;
}

void reportNotFound(const std::string& program) {
  std::fprintf(stderr, "cannot find the program \"%s\"\n", program.c_str());
}

void reportNotStarted(const std::string& path, const char* why, std::string* whyNotStarted) {
  std::fprintf(stderr, "cannot start \"%s\": %s\n", path.c_str(), why);
  if (whyNotStarted) *whyNotStarted = why;
}

}  // namespace

std::string findProgram(std::string_view name) {
  if (name.empty()) return "";
  const std::size_t separator = name.find_last_of("\\/");
  if (separator != std::string_view::npos || name.find(':') != std::string_view::npos) {
    // A name with a folder is looked for in that folder only.
    const std::string_view folderPart =
        separator == std::string_view::npos ? std::string_view() : name.substr(0, separator + 1);
    const std::string_view bare = separator == std::string_view::npos ? name : name.substr(separator + 1);
    std::string folder = folderPart.empty() ? currentFolder() : files::hostPath(folderPart);
    if (!folder.empty() && folder.front() != '/') folder = joinPath(currentFolder(), folder);
    return findInFolder(folder, nameVariants(bare));
  }
  const std::vector<std::string> variants = nameVariants(name);
  std::vector<std::string> folders{currentFolder()};
  if (std::string own = runningProgramFolder(); !own.empty()) folders.push_back(own);
  if (const char* path = std::getenv("PATH")) {
    const std::string list = path;
    for (std::size_t start = 0; start <= list.size();) {
      std::size_t end = list.find(':', start);
      if (end == std::string::npos) end = list.size();
      if (end > start) folders.push_back(list.substr(start, end - start));
      start = end + 1;
    }
  }
  for (const std::string& folder : folders) {
    if (std::string found = findInFolder(folder, variants); !found.empty()) return found;
  }
  return "";
}

int runCommand(Device& device, std::string_view commandLine, const ChildEnvironment& extra,
               std::string* whyNotStarted) {
  const CommandLine command = splitCommandLine(commandLine);
  const std::string path = findProgram(command.program);
  if (path.empty()) {
    reportNotFound(command.program);
    if (whyNotStarted)
      *whyNotStarted = "no such program here, beside this one or on the PATH";
    return -1;
  }
  Handover handover = prepareHandover(device, true, extra);
  std::vector<std::string> arguments = argumentsFor(path, command);
  std::vector<char*> argv = pointers(arguments);
  std::vector<char*> envp = pointers(handover.environment);

  // The child reports a failed exec through this pipe; a successful one closes it.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    reportNotStarted(path, std::strerror(errno), whyNotStarted);
    for (const std::string& file : handover.madeFiles) ::unlink(file.c_str());
    return -1;
  }
  std::fflush(nullptr);
  device.backend().suspendForChild();
  const pid_t child = ::fork();
  if (child == 0) {
    ::execve(path.c_str(), argv.data(), envp.data());
    const int error = errno;
    ssize_t ignored = ::write(report[1], &error, sizeof error);
    (void)ignored;
    ::_exit(127);
  }
  const int forkError = errno;
  ::close(report[1]);
  int status = -1;
  if (child < 0) {
    reportNotStarted(path, std::strerror(forkError), whyNotStarted);
  } else {
    int execError = 0;
    ssize_t got = 0;
    do {
      got = ::read(report[0], &execError, sizeof execError);
    } while (got < 0 && errno == EINTR);
    int waitStatus = 0;
    while (::waitpid(child, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    if (got == static_cast<ssize_t>(sizeof execError)) {
      reportNotStarted(path, std::strerror(execError), whyNotStarted);
    } else if (WIFEXITED(waitStatus)) {
      status = WEXITSTATUS(waitStatus);
    } else if (WIFSIGNALED(waitStatus)) {
      status = 128 + WTERMSIG(waitStatus);
    }
  }
  ::close(report[0]);
  if (!handover.windowStateFile.empty()) {
    std::string place;
    if (files::readWholeFile(handover.windowStateFile, place) && !place.empty()) {
      while (!place.empty() && (place.back() == '\n' || place.back() == '\r')) place.pop_back();
      device.backend().takeWindowPlace(place);
    }
  }
  device.backend().resumeAfterChild();

  if (!handover.stateFile.empty() && device.loadScriptState(handover.stateFile))
    device.saveScriptState();   // for the program that started this one, if any
  for (const std::string& file : handover.madeFiles) ::unlink(file.c_str());
  return status;
}

void startInPlace(Device& device, std::string_view commandLine) {
  const CommandLine command = splitCommandLine(commandLine);
  const std::string path = findProgram(command.program);
  if (path.empty()) {
    reportNotFound(command.program);
    return;
  }
  Handover handover = prepareHandover(device, false);
  std::vector<std::string> arguments = argumentsFor(path, command);
  std::vector<char*> argv = pointers(arguments);
  std::vector<char*> envp = pointers(handover.environment);
  std::fflush(nullptr);
  device.backend().suspendForChild();
  ::execve(path.c_str(), argv.data(), envp.data());
  const int error = errno;
  device.backend().resumeAfterChild();
  for (const std::string& file : handover.madeFiles) ::unlink(file.c_str());
  std::fprintf(stderr, "cannot start \"%s\": %s\n", path.c_str(), std::strerror(error));
}

std::string programCommandLine(int argc, char** argv) {
  if (argc == 2) return argv[1];
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

}  // namespace device
