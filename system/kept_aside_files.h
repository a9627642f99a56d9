// The files an unfinished installation kept aside (core/kept_aside.h), found by
// listing each folder once. Asking for every installed file whether its kept
// name exists costs a lookup that fails nearly always, and Wine answers a lookup
// that fails by reading the whole folder: a removal of a folder of 100 files then
// reads it 100 times. One listing of the folder's "*~kept" names answers them all.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace touch {

class KeptAsideFiles {
 public:
  // False only when the folder of aside was listed and holds no entry of that
  // name; a folder that cannot be listed may hold it (true).
  bool MayExist(const std::u16string& aside);

 private:
  struct Listing {
    bool tried = false;   // listed once, whatever came of it
    bool listed = false;
    std::unordered_set<std::u16string> names;  // PathKey of each full path
  };
  std::unordered_map<std::u16string, Listing> folders_;  // by PathKey of the folder
};

}  // namespace touch
