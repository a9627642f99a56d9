// Making one interface language current: texts, package, license text and the
// install target shown in the path label. The selection rules are portable and
// live here; ApplyLanguage itself runs on the window thread against the
// window's widgets and plan (app/language_switch_win.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/install_plan.h"

namespace touch {

// License code of the LicenseText directive for a Windows language id: the code
// of its row in core/languages.h, the default language's (English, 1) for an id
// of no row.
std::uint8_t LanguageToLicenseCode(std::uint32_t languageId);

// The license entry to show: the first entry with the code, else the first with
// the default language's code (English), else the head entry; null when the list
// is empty.
const LicenseEntry* ChooseLicense(const std::vector<LicenseEntry>& licenses, std::uint8_t code);

// The text of a license file: UTF-16LE after a two-byte mark that is always
// dropped, unchecked. An odd last byte is dropped, the text ends at its first
// zero unit, and a file shorter than two bytes gives an empty text.
std::u16string LicenseTextOf(const std::uint8_t* data, std::size_t size);

// "base\company\product" as the path label shows it. The label's field holds
// 259 characters; a longer target is cut there (it is only shown, never used
// as a path: the worker composes its own paths and refuses overlong ones).
std::u16string ComposeInstallTarget(std::u16string_view base, std::u16string_view company,
                                    std::u16string_view product);

// The company folder of the target: empty while the plan holds no package tree.
std::u16string_view TargetCompanyFolder(const InstallPlan& plan);

// The path label's text for a target: base\company\product folder, where the
// product folder is the one the files go to (the package root's name when the
// script names none), or the target itself when it is the product folder.
std::u16string InstallTargetOf(std::u16string_view target, bool targetIsProductFolder, const InstallPlan& plan);

}  // namespace touch
