// Which records of an install log read from a file the removal acts on. The file
// lies in a folder that may have been writable by others before the installer
// protected it (or that an ordinary user chose as the base folder), so a record is
// undone only when it points where this product puts things:
//   LogFile, LogDriverUninstall   below the log's own base\company\product (or
//                                 the base itself, when the log lies there)
//   LogService                    its program below that folder, and the service
//                                 of that name really runs that program
//   LogAutoStart,                 the quoted program below that folder
//   LogMachineAutoStart
//   LogStartMenuShortcut          below the user's or the all-users Start-menu
//                                 programs folder
//   LogDesktopShortcut            in the user's or the all-users desktop folder
//   LogFolder                     below either Start-menu programs folder, or one of
//                                 the folders that hold the product folder (the
//                                 company folder, base folder levels the installer
//                                 made; none for a product folder given itself);
//                                 only an empty folder is ever removed
//   LogSystemFile                 a plain name directly in the system folder
//   LogRegistryKey                the product key HKLM\SOFTWARE\OrvanelV5
//   LogUninstallEntry             the entry named after the log's product folder
//   LogDesktopMenuEntry           one plain key name below the desktop menu key
// A path below the product folder counts only when no level on its way is a link
// and, resolved as the file system resolves it, it still lies below that folder
// (system/link_guard.h); the delete then checks its own handle against the
// record's place (PlaceOf). Everything else that changes the machine is skipped; records that change
// nothing (LogServiceStarted, unlisted types) pass.
// The walk for links is made once for each folder of a scope, and the path is
// resolved below the product folder's final path as the scope took it: a link put
// on the way later leads the record's own resolution, or the delete's handle,
// out of that place and fails it there.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "core/install_log.h"

namespace touch {

class RecordScope {
 public:
  // Reads the folders from the log's header and the system's special folders. A
  // header without a product folder name stands for an installation into the
  // folder named after the package's root, which the header does not name: the
  // product folder is then the one the log lies in, when that lies directly below
  // the header's base\company. A log that lies in the header's base folder itself
  // is one of an installation given its product folder (/dir= on the command
  // line): that folder is the product folder, and no folder above it is the
  // product's (there is no company folder, and no LogFolder holding it is undone).
  RecordScope(const InstallLog& log, const std::u16string& logPath);

  bool Allows(const LogRecord& record) const;

  // The final path of the folder that a file the record deletes must lie below
  // (the product folder, the Start-menu programs folder, the desktop, the system
  // folder), as its delete checks it on the file's own handle; empty where the
  // record deletes no file, or where only its own folder bounds it.
  std::u16string PlaceOf(const LogRecord& record) const;

  // The full path of the log's base\company\product; empty when the header names
  // no such folder (a base that is no absolute local folder, a name that is not
  // plain), and then no record below it is undone.
  const std::u16string& productFolder() const { return product_; }
  // Its final path; empty when it does not exist.
  const std::u16string& productPlace() const { return productPlace_; }
  // The full path of the company folder that holds the product folder, which a
  // removal takes away once empty; empty when the header names no company folder
  // or the product folder was given itself.
  const std::u16string& companyFolder() const { return company_; }

 private:
  bool BelowProduct(const std::u16string& path) const;
  bool FileBelowProduct(const std::u16string& path) const;
  // True when no level from the product folder down to folder (a full path
  // below it) is a link, walked the first time a folder is asked for.
  bool NoLinkDownTo(const std::u16string& folder) const;
  bool HoldsProduct(const std::u16string& path) const;
  // A Start-menu programs or desktop folder, the installing account's or every
  // user's (an installation puts its shortcuts in one or the other): its full
  // path and its final path (empty where it does not exist).
  struct ShellFolder {
    std::u16string full, place;
  };
  // The Start-menu programs folder that path lies below, the desktop folder that
  // holds it directly; null when none does.
  const ShellFolder* StartMenuOf(const std::u16string& path) const;
  const ShellFolder* DesktopOf(const std::u16string& path) const;

  std::u16string product_, company_;
  bool productGivenItself_ = false;
  std::u16string productName_;
  std::vector<ShellFolder> programs_, desktops_;
  std::u16string system_;
  // The product and system folders' final paths, taken once (empty where one does
  // not exist).
  std::u16string productPlace_, systemPlace_;
  // The folders walked for links, by their full path with ASCII letters in lower
  // case (as paths compare), and whether the walk met none.
  mutable std::unordered_map<std::u16string, bool> walked_;
  // The folders of recorded files as the file system resolves them, keyed the
  // same way; empty where one could not be resolved.
  mutable std::unordered_map<std::u16string, std::u16string> resolvedFolders_;
};

}  // namespace touch
