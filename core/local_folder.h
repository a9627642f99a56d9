// Folders that come from outside the package (the settings file's Path, the folder
// the user picks in the dialog) before they become the install base folder: only
// an absolute path on a local drive is taken, and it is taken in its normal form,
// so that the paths stored below it (the service's image path, the product key, the
// uninstall command, the install log's header) say exactly where things are.
#pragma once

#include <string>
#include <string_view>

namespace touch {

// True, with out set to the normal form of path, when path is an absolute local
// path: a drive letter, a colon and a backslash, then components separated by
// backslashes (a slash counts as one). In the normal form empty and "." components
// are gone, each ".." has taken the component before it away (never the drive),
// and there is no trailing backslash; a drive's root is the drive letter and its
// colon ("C:"), so that a name joined below it with one backslash is normal too.
// False, with out unchanged, for an empty, relative, drive-relative ("C:x"), UNC
// ("\\server\share") or device ("\\?\C:\x", "\\.\x") path, for a component that is
// not a plain name (core/plain_name.h: a stream, a device name, a trailing dot or
// blank, a control character) or that holds one of < > " | ? * or a % (which
// the system expands as a variable where a path is stored as REG_EXPAND_SZ), and
// for a normal form over 259 characters. Whether the drive is a local fixed one
// only the system can tell (SettingsPlatform::usableDrive). On false, why (when given) receives the reason in
// words, for the run log of a run that cannot use the folder it was given.
bool NormalLocalFolder(std::u16string_view path, std::u16string& out, std::u16string* why = nullptr);

// A folder given as the product folder itself (/dir= on the command line): taken as
// NormalLocalFolder takes it, except a drive's root. The product folder is the
// product's alone: the installation gives it its own DACL, and the removal takes
// away every empty folder in it and then the folder.
bool NormalProductFolder(std::u16string_view path, std::u16string& out, std::u16string* why = nullptr);

}  // namespace touch
