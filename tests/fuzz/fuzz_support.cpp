/*
 * Supplies the fuzz targets with files and a device, all resting on one folder made by whichever
 * helper is called first. The file helpers build full paths from it, while code under test reaches
 * the same files by relative name, because making the folder also changes the current one. A
 * failed round trip prints both values escaped, then aborts.
 */
#include "tests/fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace gyro_fuzz {

namespace {

// Held for the whole process (the removal at its end still needs the name).
const std::string* makeScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "gyro-fuzz-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so from here on pattern holds the real name.
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("gyro fuzz: no scratch folder");
    std::abort();
  }
  std::filesystem::current_path(pattern);
  // Never deleted, so the exit handler can still read the name whatever the order of static
  // destruction.
  const auto* folder = new std::string(pattern);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(scratchFolder(), ignored);
  });
  return folder;
}

// Printable bytes as they are, the others as \xNN, so that a report shows what differed.
std::string shown(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Unsigned, so that 0xE9 prints as \xE9 and not sign-extended. A backslash becomes \x5C, which
    // keeps it distinct from an escape.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '\\') {
      out += c;
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", byte);
      out += code;
    }
  }
  return out;
}

}  // namespace

const std::string& scratchFolder() {
  static const std::string* const folder = makeScratchFolder();
  return *folder;
}

void writeScratch(const std::string& name, std::string_view bytes) {
  std::ofstream(std::filesystem::path(scratchFolder()) / name, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readScratch(const std::string& name) {
  std::ifstream in(std::filesystem::path(scratchFolder()) / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void removeScratch(const std::string& name) {
  std::error_code ignored;
  std::filesystem::remove(std::filesystem::path(scratchFolder()) / name, ignored);
}

std::unique_ptr<device::Device> headlessDevice(int enters) {
  // Called for its effect: the current folder must have changed before a program opens a relative
  // name.
  scratchFolder();
  std::string script;
  for (int i = 0; i < enters; ++i) script += "Enter ";
  return device::Device::headless(script);
}

void mismatch(const std::string& what, std::string_view wrote, std::string_view read) {
  std::fprintf(stderr, "round trip: %s\n  wrote \"%s\"\n  read  \"%s\"\n", what.c_str(), shown(wrote).c_str(),
               shown(read).c_str());
  std::abort();
}

}  // namespace gyro_fuzz
