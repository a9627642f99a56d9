// Starting a program as the user who is logged on rather than with the caller's
// token: the elevated installer hands the start to the desktop's shell (Explorer),
// which runs it with the user's own, unelevated token, the way a double-click
// would. The program then cannot inherit administrator rights it was never meant
// to have.
#pragma once

#include <string>

namespace touch {

// Asks the shell of the desktop to open program with the arguments (none when
// null), in the program's own folder, with the show mode. True when the shell
// accepted the request; false when there is no desktop shell to ask (no user
// logged on, no Explorer) or it refused; the installer then leaves the program
// unstarted rather than start it with its own token.
bool StartThroughShell(const std::u16string& program, const std::u16string* arguments, int showMode);

}  // namespace touch
