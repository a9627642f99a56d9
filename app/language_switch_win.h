// The window side of the language switch; the portable rules it applies are in
// core/language_switch.h.
#pragma once

#include <cstdint>

namespace touch {

class InstallerWindow;

// Makes languageId current on the window: texts to the widgets, package reloaded,
// license text, languageId and targetFolder of the worker parameters, path label.
void ApplyLanguage(InstallerWindow& window, std::uint32_t languageId);

}  // namespace touch
