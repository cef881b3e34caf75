// Runs a program of the build as a child process, in a given folder, with some environment
// variables set on top of the test's own (and its standard error into a file, when named),
// and waits for its end. A program that is still
// running after `limitSeconds` is killed and reported as such, so that a faulty run can never
// hang the test suite (the limit is a safety net, not a measurement).
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace gyro_test {

struct ProgramRun {
  bool started = false;
  bool killed = false;    // it ran past the limit
  int exitStatus = -1;    // when it ended by itself
};

inline ProgramRun runProgram(const std::string& program, const std::string& folder,
                             const std::map<std::string, std::string>& environment,
                             const std::string& stderrPath = "", double limitSeconds = 60) {
  std::map<std::string, std::string> merged;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const std::size_t equals = text.find('=');
    if (equals != std::string::npos) merged[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const auto& [name, value] : environment) merged[name] = value;
  std::vector<std::string> texts;
  for (const auto& [name, value] : merged) texts.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& text : texts) envp.push_back(text.data());
  envp.push_back(nullptr);
  std::string path = program;
  char* argv[] = {path.data(), nullptr};

  ProgramRun run;
  const pid_t pid = ::fork();
  if (pid < 0) return run;
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    if (!stderrPath.empty() && !std::freopen(stderrPath.c_str(), "w", stderr)) ::_exit(126);
    ::execve(path.c_str(), argv, envp.data());
    ::_exit(127);
  }
  run.started = true;
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(limitSeconds));
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0) return run;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      run.killed = true;
      return run;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  return run;
}

// The same without a standard-error file: a limit alone.
inline ProgramRun runProgram(const std::string& program, const std::string& folder,
                             const std::map<std::string, std::string>& environment,
                             double limitSeconds) {
  return runProgram(program, folder, environment, std::string(), limitSeconds);
}

}  // namespace gyro_test
