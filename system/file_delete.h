// Deleting a file of an installation so that it does not stay: a read-only
// attribute is cleared first (DeleteFileW refuses such a file), and a file that
// another program holds open may be handed to the system, which deletes it when
// the machine next restarts. The removal reports such files: the machine needs a
// restart before the product is gone.
#pragma once

#include <string>

namespace touch {

enum class FileDeletion {
  Deleted,           // gone now
  Absent,            // there was nothing to delete
  AtRestart,         // held: the system deletes it at the next restart
  Failed,            // still there, and nothing will delete it
};

enum class WhenHeld { Leave, DeleteAtRestart };

// Deletes the file at path (not a folder), through a handle to the entry itself
// that lies below place, a folder's final path (system/link_guard.h; an empty
// place bounds it by its own folder only): a link goes as a link, and a file
// reached through a link on the way is left. With WhenHeld::DeleteAtRestart a
// file that cannot be deleted now, found below place, is scheduled for deletion
// at the next restart.
FileDeletion DeleteInstalledFile(const std::u16string& path, WhenHeld held, const std::u16string& place);

// Schedules an emptied folder for removal at the next restart, after the files
// scheduled before it (the system works through the list in order). A folder that
// still holds anything then simply stays.
bool RemoveFolderAtRestart(const std::u16string& folder);

}  // namespace touch
