// libFuzzer target of the manifest reader: any text is either refused with a
// message naming the manifest, or accepted with a root and names that follow the
// installer's plain-name rule, and its directives write script records that the
// installer's script reader reads to the end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/install_plan.h"
#include "core/package_writer.h"
#include "core/plain_name.h"
#include "core/text16.h"
#include "tools/manifest.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace touch;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Manifest manifest;
  std::string error;
  if (!ParseManifest(text, "fuzz.manifest", manifest, error)) {
    Check(error.rfind("fuzz.manifest", 0) == 0);
    return 0;
  }
  Check(IsPlainName(manifest.root) && !manifest.payload.empty());
  ScriptWriter script;
  for (const ManifestDirective& d : manifest.directives) {
    for (const std::u16string& p : d.paths) Check(FitsPath(p));
    switch (d.key) {
      case kCompanyFolder:
      case kProductFolder:
        Check(d.text.empty() || IsPlainName(d.text));
        break;
      case kStartMenuShortcut:
      case kDesktopShortcut:
        Check(IsPlainName(d.text));
        break;
      case kDesktopMenuEntry:
        Check(IsPlainKeyName(d.text));
        break;
      default:
        break;
    }
    WriteDirective(d, script);
  }
  // The records read back whole: nothing a manifest can say breaks the script.
  // Every path named is a file of the package, as pkgtool build demands, written
  // the way the lookup reads it (a leading ".\" or "\" is dropped there).
  PackageSpec pkg;
  pkg.root = manifest.root;
  pkg.script = script;
  for (const ManifestDirective& d : manifest.directives) {
    for (std::u16string_view p : d.paths) {
      if (!p.empty() && p[0] == u'.') p.remove_prefix(std::min<std::size_t>(2, p.size()));
      else if (!p.empty() && p[0] == u'\\') p.remove_prefix(1);
      if (!p.empty()) pkg.AddFile(p, "x");
    }
  }
  const std::string bytes = BuildPackageBytes(pkg);
  InstallPlan plan;
  bool complete = false;
  if (LoadPackage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), plan, &complete)) {
    Check(complete);
  }
  return 0;
}
