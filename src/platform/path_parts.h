#pragma once

#include <string>

// The folder parts of a path with "/" separators.

// The folder that holds what `path` names, to be opened or looked at: "." for a bare name, "/"
// at the root; "a/b/" names "a/b", so its folder is "a".
inline std::string FolderOf(const std::string& path) {
  std::string::size_type end = path.size();
  while (end > 1 && path[end - 1] == '/') --end;
  const std::string::size_type slash = path.rfind('/', end - (end > 0 ? 1 : 0));
  if (slash == std::string::npos || end == 0) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The text of `path` before its last name, with its "/": empty for a bare name. A name put
// behind it is a path in the same folder.
inline std::string FolderPrefix(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}
