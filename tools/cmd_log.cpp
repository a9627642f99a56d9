// pkgtool log: decodes an install log. Placeholder until the log reader lands.
#include <cstdio>

#include "tools/commands.h"

namespace touch {

int RunLogCommand(int, char**) {
  std::fputs("pkgtool log: not available\n", stderr);
  return 2;
}

}  // namespace touch
