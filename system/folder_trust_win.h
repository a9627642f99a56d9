// The trusted-folder rule (core/folder_trust.h) on real folders: their security
// descriptors read through a handle that does not follow a link, and the accounts
// trusted on this machine.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "core/folder_trust.h"

namespace touch {

// The owner and the DACL entries of a descriptor. False when it names neither.
bool ReadFolderSecurity(PSECURITY_DESCRIPTOR descriptor, FolderSecurity& out);

// The trusted accounts: SYSTEM, Administrators, TrustedInstaller, and the account
// this elevated program runs as (an administrator's own account; whatever it may
// change, this program may change too).
std::vector<std::u16string> TrustedAccounts();

// The same list with the installing account as the worker was handed it (the
// window reads it from this program's token) in place of the token's own user;
// the token's when none is given.
std::vector<std::u16string> TrustedAccountsWith(const std::u16string& installingUser);

// Who besides the trusted accounts may change the folder at path: empty when
// nobody; "(unreadable)" when its descriptor cannot be read, which trusts nothing.
std::u16string FolderChangerOf(const std::u16string& path);
std::u16string FolderChangerOf(const std::u16string& path, const std::vector<std::u16string>& trusted);

}  // namespace touch
