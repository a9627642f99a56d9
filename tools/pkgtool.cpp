// pkgtool: the packager's tool. Builds packages from a manifest, lists what the
// installer would read from one, extracts one, decodes an install log, and checks
// that a package (or the one a setup.exe carries) is whole, and writes the winget
// manifest of a setup.exe.
#include <cstdio>
#include <cstring>

#include "tools/commands.h"

int main(int argc, char** argv) {
  struct Command {
    const char* name;
    int (*run)(int, char**);
    const char* usage;
  };
  static const Command kCommands[] = {
      {"build", touch::RunBuildCommand, touch::kBuildUsage},
      {"list", touch::RunListCommand, touch::kListUsage},
      {"extract", touch::RunExtractCommand, touch::kExtractUsage},
      {"log", touch::RunLogCommand, touch::kLogUsage},
      {"verify", touch::RunVerifyCommand, touch::kVerifyUsage},
      {"winget", touch::RunWingetCommand, touch::kWingetUsage},
  };
  if (argc >= 2) {
    for (const auto& c : kCommands) {
      if (std::strcmp(argv[1], c.name) == 0) return c.run(argc - 1, argv + 1);
    }
  }
  bool first = true;
  for (const auto& c : kCommands) {
    std::fprintf(stderr, "%s%s\n", first ? "usage: " : "       ", c.usage);
    first = false;
  }
  return 2;
}
