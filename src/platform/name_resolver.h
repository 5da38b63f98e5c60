#pragma once

#include <sys/types.h>

#include <ctime>
#include <string>
#include <unordered_map>
#include <vector>

// Finds the name under which a file exists on disk. Backslashes become slashes, and each part
// of the path that does not exist as written is matched to an entry of its folder without
// regard to the case of a..z (of several, the first in byte order). Parts with no match stay as
// written.
//
// The names of a folder are read once and kept, folded to upper case, until the folder's
// modification time changes, so a lookup costs one stat of the folder however many entries it
// holds (a listing of 20,000 lower-case archive names looks up each of them).
// The other entries of the folder of `path` whose names equal its last part but for the case
// of a..z, each as "folder/name" (the name alone in the current folder), in byte order.
std::vector<std::string> NamesAlike(const std::string& path);

class NameResolver {
 public:
  std::string Resolve(const std::string& name);

 private:
  struct Folder {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified = {};
    // Read so soon after its last change that a change within the same tick of the file
    // system's clock would not show in the modification time: read again at the next lookup.
    bool uncertain = true;
    std::unordered_map<std::string, std::string> names;  // upper-case form -> name on disk
  };

  // The entry of `folder` ("" for the current folder) that equals `part` but for the case of
  // a..z; empty when there is none.
  std::string Match(const std::string& folder, const std::string& part);
  static void ReadNames(const std::string& folder, Folder& names);

  std::unordered_map<std::string, Folder> folders_;
};
