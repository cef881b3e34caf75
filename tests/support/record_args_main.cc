// A stand-in for the suite's other programs: appends the one argument it was given (the
// command line's tail) as a line to the file named by QV3_RECORD, with its own name first.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  const char* record = std::getenv("QV3_RECORD");
  if (record == nullptr) return 0;
  std::FILE* out = std::fopen(record, "ab");
  if (out == nullptr) return 1;
  const char* name = std::strrchr(argv[0], '/');
  std::fprintf(out, "%s|", name != nullptr ? name + 1 : argv[0]);
  for (int i = 1; i < argc; ++i) std::fprintf(out, "%s%s", i > 1 ? " " : "", argv[i]);
  std::fprintf(out, "|\n");
  std::fclose(out);
  return 0;
}
