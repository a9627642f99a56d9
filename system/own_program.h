// The running program's own file, as the system names it.
#pragma once

#include <string>

namespace touch {

// The full path of the running program. False when the system gives none, or one
// of more than 259 characters, which it may have cut short: no path is better than
// a wrong one (another file's, or another folder's).
bool OwnProgramPath(std::u16string& out);

}  // namespace touch
