// The sub-commands of pkgtool; each takes the arguments after its own name
// (argv[0] is the sub-command) and returns the process exit code.
#pragma once

#include <cstdio>

namespace touch {

int RunBuildCommand(int argc, char** argv);
int RunListCommand(int argc, char** argv);
int RunExtractCommand(int argc, char** argv);
int RunLogCommand(int argc, char** argv);
int RunVerifyCommand(int argc, char** argv);
int RunWingetCommand(int argc, char** argv);

// Each sub-command's usage line: pkgtool's own usage text lists all of them, and a
// sub-command shows its own when its arguments are wrong.
inline constexpr char kBuildUsage[] =
    "pkgtool build MANIFEST -o PACKAGE [--compress[=LEVEL] | --store] [--allow-missing]";
inline constexpr char kListUsage[] = "pkgtool list [--json] [--target BASE | --dir FOLDER] PACKAGE";
inline constexpr char kExtractUsage[] = "pkgtool extract PACKAGE DIR";
inline constexpr char kLogUsage[] = "pkgtool log [--json] FILE";
inline constexpr char kVerifyUsage[] = "pkgtool verify SETUP.EXE|PACKAGE";
inline constexpr char kWingetUsage[] =
    "pkgtool winget SETUP.EXE --publisher NAME --id ID --url URL [--version V] [--license TEXT] "
    "[--description TEXT] [-o FILE]";

// "usage: LINE" on its own line of the standard error.
inline void PrintUsage(const char* line) { std::fprintf(stderr, "usage: %s\n", line); }

}  // namespace touch
