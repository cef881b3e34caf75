// A fresh folder under the system's temporary folder that a test runs in: the constructor
// makes it the current folder, the destructor goes back and removes it with its contents.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace gyro_test {

class TempFolder {
 public:
  TempFolder() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "gyro-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    std::filesystem::current_path(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Writes a file (bytes as given) relative to the folder.
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  // Writes a file and makes it a program its owner may run: a shell script standing in for a
  // program the code starts, or bytes that are no program at all.
  void writeProgram(const std::string& name, const std::string& bytes) const {
    write(name, bytes);
    std::filesystem::permissions(path_ / name, std::filesystem::perms::owner_all);
  }
  // The whole file, or "" when it does not exist.
  std::string read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

  // Copies a program of the build (GYRO_BIN_DIR) into the folder under another name, such as
  // the recording stand-in as "VXPRT".
  void installProgram(const std::string& built, const std::string& as) const {
    std::filesystem::copy_file(std::filesystem::path(GYRO_BIN_DIR) / built, path_ / as,
                               std::filesystem::copy_options::overwrite_existing);
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

}  // namespace gyro_test
