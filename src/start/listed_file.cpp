#include "start/listed_file.h"

#include <ctime>
#include <utility>

ListedFileLookup FolderLookup(FileSystem& files, std::string folder) {
  return [&files, folder = std::move(folder)](std::string_view name, ListedFile& file) {
    const std::string path = folder + std::string(name);
    if (!files.Exists(path)) return false;
    const FileStamp stamp = files.Stamp(path);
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
  };
}

std::string ListingFolder(std::string_view listing_name) {
  const std::size_t separator = listing_name.find_last_of("/\\");
  if (separator == std::string_view::npos) return {};
  return std::string(listing_name.substr(0, separator + 1));
}
