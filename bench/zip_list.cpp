// Reads the central directory of every ZIP file named on the command line with libarchive and
// walks its member names without unpacking anything: the least any reader of the archives'
// FILE_ID.DIZ has to do. Prints the count of members seen.
#include <archive.h>
#include <archive_entry.h>

#include <cstdio>

int main(int argc, char** argv) {
  long members = 0;
  for (int i = 1; i < argc; ++i) {
    archive* reading = archive_read_new();
    archive_read_support_format_zip_seekable(reading);
    if (archive_read_open_filename(reading, argv[i], 64 * 1024) == ARCHIVE_OK) {
      archive_entry* entry;
      while (archive_read_next_header(reading, &entry) == ARCHIVE_OK) ++members;
    }
    archive_read_free(reading);
  }
  std::printf("%ld\n", members);
  return 0;
}
