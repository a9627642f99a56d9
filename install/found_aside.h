// The entries found in a product folder whose contents are not trusted
// (core/found_entries.h) go aside before the first file is written, so that no
// library or program that a user put there beforehand sits beside the service or
// a driver batch: into a new folder beside the product folder,
// "<product folder>~found" (or that name and a random number, when it is taken),
// made with the product folder's protected DACL, each under its own path below
// the product folder and each named in the run log. The moved entries are not
// recorded: neither the rollback nor a removal puts them back or deletes them;
// they wait there for an administrator. One that cannot be moved (a program
// holds it and shares nothing) fails the installation as a file that cannot be
// written does.
#pragma once

#include "install/install_run.h"

namespace touch {

// Does nothing unless the run found its product folder untrusted.
void MoveFoundEntriesAside(InstallRun& run);

}  // namespace touch
