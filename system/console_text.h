// Text for whoever started a GUI program from a console or a script: the usage of
// a command line that asked for it or was not understood. A GUI program has no
// console of its own; it writes to the output it was handed (a pipe or a file a
// deployment tool reads), else to the console of the program that started it.
#pragma once

#include <string_view>

namespace touch {

// Writes the text to the standard output when there is one (a console, or UTF-8
// into a pipe or a file), else to the parent's console (AttachConsole). False when
// the program has no one to write to: a start from the desktop.
bool WriteToConsole(std::u16string_view text);

}  // namespace touch
