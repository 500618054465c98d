// molview_sdload [--generate RECORDS] FILE
// Loads FILE as an SD file and prints its record and line counts; with --generate, first writes
// a generated file of RECORDS records there.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sdgen.h"
#include "structure_file.h"

int main(int Argc, char** Argv) {
  int Arg = 1;
  if (Argc == 4 && std::strcmp(Argv[1], "--generate") == 0) {
    const auto Size = molview::bench::EnsureSdFile(Argv[3], std::atoi(Argv[2]));
    std::printf("generated %s: %llu bytes\n", Argv[3], static_cast<unsigned long long>(Size));
    return 0;
  }
  if (Argc != 2) {
    std::fprintf(stderr, "usage: molview_sdload [--generate RECORDS] FILE\n");
    return 2;
  }
  molview::StructureFile File(
      [](molview::MessageKind, const std::string& M) { std::printf("message: %s\n", M.c_str()); });
  File.loadSdFile(Argv[Arg]);
  std::printf("records %d, lines %d\n", File.recordCount(), File.lines().count());
  return 0;
}
