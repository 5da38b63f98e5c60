// Writes a folder of ZIP uploads for the folder-scan benchmark: each archive holds
// FILE_ID.DIZ (two lines), README.TXT and PROGRAM.EXE (incompressible bytes of a size that
// varies from archive to archive), with member times and a file time spread over 1980 to 1999
// (two-digit years that sort right). Names are in lower case, as uploads on Linux usually are.
// Every hundredth archive is a copy of the one before it under another name (the same
// contents, for the audit's same-content check).
//
// The output depends only on the arguments: the bytes come from a seeded splitmix64.
//
// Usage: gen_uploads FOLDER COUNT [SEED]
#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

std::uint64_t state = 0;

std::uint64_t Next() {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// 1980-01-01 .. 1999-12-31 in seconds since 1970.
constexpr std::int64_t From = 315532800;
constexpr std::int64_t Span = 946684800 - From;

bool AddMember(archive* zip, const char* name, const std::string& data, std::int64_t time) {
  archive_entry* entry = archive_entry_new();
  archive_entry_set_pathname(entry, name);
  archive_entry_set_filetype(entry, AE_IFREG);
  archive_entry_set_perm(entry, 0644);
  archive_entry_set_size(entry, static_cast<la_int64_t>(data.size()));
  archive_entry_set_mtime(entry, time, 0);
  const bool written =
      archive_write_header(zip, entry) == ARCHIVE_OK &&
      archive_write_data(zip, data.data(), data.size()) == static_cast<la_ssize_t>(data.size());
  archive_entry_free(entry);
  return written;
}

bool WriteUpload(const std::string& path, int number, std::int64_t time) {
  archive* zip = archive_write_new();
  archive_write_set_format_zip(zip);
  bool written = archive_write_open_filename(zip, path.c_str()) == ARCHIVE_OK;
  char diz[200];
  std::snprintf(diz, sizeof diz,
                "Upload %d: a useful program\r\nVersion %d.%d, released to the public\r\n", number,
                number % 9 + 1, number % 7);
  std::string program(2048 + Next() % 6144, '\0');
  for (char& byte : program) byte = static_cast<char>(Next());
  written = written && AddMember(zip, "FILE_ID.DIZ", diz, time) &&
            AddMember(zip, "README.TXT", "Read me for upload " + std::to_string(number) + "\r\n",
                      time - 86400) &&
            AddMember(zip, "PROGRAM.EXE", program, time - 2 * 86400);
  written = archive_write_close(zip) == ARCHIVE_OK && written;
  archive_write_free(zip);
  return written;
}

bool SetTime(const std::string& path, std::int64_t time) {
  const timespec times[2] = {{static_cast<time_t>(time), 0}, {static_cast<time_t>(time), 0}};
  return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: gen_uploads FOLDER COUNT [SEED]\n");
    return 2;
  }
  const std::string folder = argv[1];
  const int count = std::atoi(argv[2]);
  state = argc == 4 ? std::strtoull(argv[3], nullptr, 10) : 1993;
  std::string previous;
  for (int number = 1; number <= count; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "upl%05d.zip", number);
    const std::string path = folder + "/" + name;
    const std::int64_t time = From + static_cast<std::int64_t>(Next() % Span);
    bool made = false;
    if (number % 100 == 0 && !previous.empty()) {
      const std::string copy = "cp -p '" + previous + "' '" + path + "'";
      made = std::system(copy.c_str()) == 0;
    } else {
      made = WriteUpload(path, number, time) && SetTime(path, time);
    }
    if (!made) {
      std::fprintf(stderr, "gen_uploads: cannot write %s\n", path.c_str());
      return 1;
    }
    previous = path;
  }
  return 0;
}
