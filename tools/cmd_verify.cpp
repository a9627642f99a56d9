// pkgtool verify SETUP.EXE|PACKAGE: checks a package, or the one a setup.exe
// carries, the way setup.exe does before it changes anything: the envelope must
// unpack, its container must match the digest, and LoadPackage must accept it.
// Prints one line; exit code 0 when the package is whole, 1 when it is damaged,
// 2 when the file cannot be read or carries no package.
#include <cstdio>
#include <string>

#include "core/install_plan.h"
#include "core/text16.h"
#include "tools/commands.h"
#include "tools/package_file.h"

namespace touch {

int RunVerifyCommand(int argc, char** argv) {
  if (argc != 2) {
    PrintUsage(kVerifyUsage);
    return 2;
  }
  const std::string path = argv[1];
  std::string bytes, why;
  PackageContainer container;
  if (!OpenPackageFile(path, bytes, container, why)) {
    const bool damaged = why.rfind("package damaged", 0) == 0;
    std::fprintf(damaged ? stdout : stderr, "%s: %s\n", path.c_str(), why.c_str());
    return damaged ? 1 : 2;
  }
  InstallPlan plan;
  if (!LoadPackage(container, plan)) {
    std::printf("%s: package damaged: the container is rejected\n", path.c_str());
    return 1;
  }
  if (!container.enveloped()) {
    std::printf("%s: whole as far as can be told: a bare container of %zu bytes carries no digest\n", path.c_str(),
                container.size());
  } else {
    std::printf("%s: whole: container of %zu bytes, digest %s\n", path.c_str(), container.size(),
                ToUtf8(DigestText(container.envelope().digest)).c_str());
  }
  return 0;
}

}  // namespace touch
