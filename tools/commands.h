// The sub-commands of pkgtool; each takes the arguments after its own name
// (argv[0] is the sub-command) and returns the process exit code.
#pragma once

namespace touch {

int RunBuildCommand(int argc, char** argv);
int RunListCommand(int argc, char** argv);
int RunExtractCommand(int argc, char** argv);
int RunLogCommand(int argc, char** argv);

}  // namespace touch
