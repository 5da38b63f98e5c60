#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/file_system.h"

// What a listing reader learns about a file it lists from the folder the listing stands in,
// for the size and date a listing line does not give.
struct ListedFile {
  unsigned long long Size = 0;
  Date Modified = {1, 1, 1980};  // local time
};

// Finds the file of a listed name; false when there is none.
using ListedFileLookup = std::function<bool(std::string_view name, ListedFile& file)>;

// The lookup in `folder` ("" for the current folder) through `files`, whose name rules find a
// name written in another letter case. Only a regular file (or a link to one) counts.
ListedFileLookup FolderLookup(FileSystem& files, std::string folder);

// The folder part of a listing's name, with its separator ("" when it has none): where the
// files it lists are looked up.
std::string ListingFolder(std::string_view listing_name);
