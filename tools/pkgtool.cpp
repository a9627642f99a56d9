// pkgtool: the packager's tool. Builds packages from a manifest, lists what the
// installer would read from one, extracts one, and decodes an install log.
#include <cstdio>
#include <cstring>

#include "tools/commands.h"

int main(int argc, char** argv) {
  struct Command {
    const char* name;
    int (*run)(int, char**);
  };
  static const Command kCommands[] = {
      {"build", touch::RunBuildCommand},
      {"list", touch::RunListCommand},
      {"extract", touch::RunExtractCommand},
      {"log", touch::RunLogCommand},
  };
  if (argc >= 2) {
    for (const auto& c : kCommands) {
      if (std::strcmp(argv[1], c.name) == 0) return c.run(argc - 1, argv + 1);
    }
  }
  std::fputs(
      "usage: pkgtool build MANIFEST -o PACKAGE [--allow-missing]\n"
      "       pkgtool list [--json] [--target BASE] PACKAGE\n"
      "       pkgtool extract PACKAGE DIR\n"
      "       pkgtool log [--json] FILE\n",
      stderr);
  return 2;
}
