#include "start/listed_file.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ascii_case.h"

namespace {

// Sorts names as the name rules look them up: by their form with a..z read as A..Z, and names
// of one form in byte order, so that the first of a form is the one the rules take.
bool FoldedBefore(std::string_view left, std::string_view right) {
  if (const int order = CompareIgnoringCase(left, right); order != 0) return order < 0;
  return left < right;  // std::string_view compares bytes unsigned
}

// The names of the listing's folder, listed once when the first entry needs its file: a
// listing without sizes or dates looks up every name, and a name that is not there would
// otherwise read the folder again for each lookup to try the other letter cases.
class FolderNames {
 public:
  // False when the folder cannot be listed.
  bool Read(FileSystem& files, const std::string& folder) {
    const int error = files.ListFolder(
        folder, [this](const FolderEntry& entry) { names_.emplace_back(entry.Name); });
    if (error != 0) {
      names_.clear();
      return false;
    }
    std::sort(names_.begin(), names_.end(), FoldedBefore);
    names_.shrink_to_fit();
    return true;
  }

  // The name on disk of the file `name` finds, as the name rules find it: the name itself
  // when the folder holds it, else the first in byte order of those that differ from it only
  // in the case of a..z. Null when there is none.
  const std::string* Find(std::string_view name) const {
    auto at = std::lower_bound(names_.begin(), names_.end(), name,
                               [](const std::string& entry, std::string_view wanted) {
                                 return CompareIgnoringCase(entry, wanted) < 0;
                               });
    const std::string* first = nullptr;
    for (; at != names_.end() && SameIgnoringCase(*at, name); ++at) {
      if (*at == name) return &*at;
      if (first == nullptr) first = &*at;
    }
    return first;
  }

 private:
  std::vector<std::string> names_;
};

// What the lookup keeps between calls.
struct LookupState {
  enum class Names { NotRead, Read, Unreadable };
  Names names_read = Names::NotRead;
  FolderNames names;
};

bool FillFromStamp(const FileStamp& stamp, ListedFile& file) {
  if (!stamp.Known()) return false;
  // Whole seconds, rounded down also before 1970.
  std::int64_t seconds = stamp.ModifiedNs / 1000000000;
  if (stamp.ModifiedNs % 1000000000 < 0) --seconds;
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm local = {};
  if (localtime_r(&time, &local) == nullptr) return false;
  file.Size = stamp.Size;
  file.Modified = {local.tm_mon + 1, local.tm_mday, local.tm_year + 1900};
  return true;
}

}  // namespace

ListedFileLookup FolderLookup(FileSystem& files, std::string folder) {
  auto state = std::make_shared<LookupState>();
  return [&files, folder = std::move(folder), state](std::string_view name, ListedFile& file) {
    if (state->names_read == LookupState::Names::NotRead) {
      state->names_read = state->names.Read(files, folder) ? LookupState::Names::Read
                                                           : LookupState::Names::Unreadable;
    }
    if (state->names_read == LookupState::Names::Unreadable) {
      // A folder that may be searched but not listed: each name is asked for on its own.
      const std::string path = folder + std::string(name);
      return files.Exists(path) && FillFromStamp(files.Stamp(path), file);
    }
    const std::string* on_disk = state->names.Find(name);
    if (on_disk == nullptr) return false;
    // Opened, as a file that may be read only counts; its stamp is the file's now.
    std::unique_ptr<ReadableFile> opened;
    if (files.OpenRegularFollowing(folder + *on_disk, &opened) != 0) return false;
    return FillFromStamp(opened->Stamp(), file);
  };
}

std::string ListingFolder(std::string_view listing_name) {
  const std::size_t separator = listing_name.find_last_of("/\\");
  if (separator == std::string_view::npos) return {};
  return std::string(listing_name.substr(0, separator + 1));
}
