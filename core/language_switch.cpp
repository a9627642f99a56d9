// The portable rules of the language switch; see language_switch.h.
#include "core/language_switch.h"

#include "core/install_folder.h"
#include "core/languages.h"
#include "core/text16.h"

namespace touch {

std::uint8_t LanguageToLicenseCode(std::uint32_t languageId) { return LanguageOrDefault(languageId).license; }

const LicenseEntry* ChooseLicense(const std::vector<LicenseEntry>& licenses, std::uint8_t code) {
  if (licenses.empty()) return nullptr;
  for (const LicenseEntry& e : licenses)
    if (e.code == code) return &e;
  // For code 3 in a package that has only codes 0 and 1, the first loop finds nothing and this one
  // returns the entry with code 1.
  for (const LicenseEntry& e : licenses)
    if (e.code == LanguageOrDefault(kDefaultLanguageId).license) return &e;
  // The result points into the caller's vector, so it holds only while that vector is neither
  // changed nor destroyed.
  return &licenses.front();
}

std::u16string LicenseTextOf(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr || size < 2) return {};
  // The size check above keeps this from wrapping below zero: 2 or 3 bytes give 0 units, 7 bytes
  // give 2.
  const std::size_t units = size / 2 - 1;  // after the mark; an odd last byte is dropped
  std::u16string text;
  text.reserve(units);
  for (std::size_t i = 0; i < units; ++i) {
    const std::size_t at = 2 + 2 * i;
    // The low byte comes first. Reading byte by byte needs no alignment of data and does not
    // depend on the machine's byte order.
    const char16_t c = static_cast<char16_t>(data[at] | (data[at + 1] << 8));
    if (c == 0) break;  // the license box reads a zero-terminated text
    text.push_back(c);
  }
  return text;
}

std::u16string ComposeInstallTarget(std::u16string_view base, std::u16string_view company,
                                    std::u16string_view product) {
  std::u16string target;
  target.reserve(base.size() + company.size() + product.size() + 2);
  target.append(base).append(u"\\").append(company).append(u"\\").append(product);
  return Truncated(target);
}

std::u16string_view TargetCompanyFolder(const InstallPlan& plan) {
  // The view borrows the plan's string, so the plan must outlive it.
  return plan.tree ? std::u16string_view(plan.companyFolder) : std::u16string_view();
}

std::u16string InstallTargetOf(std::u16string_view target, bool targetIsProductFolder, const InstallPlan& plan) {
  if (targetIsProductFolder) return Truncated(target);
  return ComposeInstallTarget(target, TargetCompanyFolder(plan), InstallFolderName(plan));
}

}  // namespace touch
