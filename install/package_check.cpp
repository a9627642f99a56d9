// The package check before the first change (package_check.h).
#include "install/package_check.h"

#include <cstdint>
#include <string>

#include "core/package_tree.h"
#include "core/run_log.h"
#include "install/progress_message.h"
#include "system/package_resource.h"

namespace touch {

// Waits for the package check's result and turns it into the run's go-ahead. A bare container or a
// whole package passes; a damaged one is logged, clears the run flag and is reported to the
// window.
bool PackageIsWhole(InstallRun& run) {
  const PackageCheckResult result = WaitProgramPackageCheck();
  InstallReport& report = run.report;
  // Handled before the digest texts are built, because a bare container has no expected digest.
  if (!result.enveloped) {
    report.Event(u"package check: a bare container, which carries no digest");
    return true;
  }
  const std::u16string expected = DigestText(result.check.expected);
  if (result.whole) {
    // Tenths of a millisecond, cut off rather than rounded: 12345 microseconds become 123 and
    // print as 12.3.
    const std::uint32_t tenths = result.microseconds / 100;
    report.Event(u"package check: whole, digest " + expected + u" (found, unpacked and hashed in " +
                 Decimal(tenths / 10) + u"." + Decimal(tenths % 10) + u" ms)");
    return true;
  }
  report.Event(result.check.unpacked
                   ? u"package check: damaged: digest " + expected + u" expected, " +
                         DigestText(result.check.found) + u" found"
                   : u"package check: damaged: the envelope does not unpack (digest " + expected +
                         u" expected, none found)");
  run.Fail();
  const std::u16string program = ProgramPath();
  report.Report(kProgressErrorPackage, &program);
  return false;
}

}  // namespace touch
