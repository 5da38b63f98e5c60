// Drives the listing readers and writers for bench/listings.sh, outside the run:
//
//   listing_io read-filesbbs LISTING       reads a FILES.BBS (sizes and dates it lacks looked up
//                                          in its folder) and prints the count of each item
//   listing_io export FORMAT MASTER OUT    writes an EKD master as FORMAT: filesbbs, descript,
//                                          json, newfiles, allfiles or html
//
// For the export, extended lines are given to the entry line that follows them (as in a
// master in date order) and the record length is taken from the first line.

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/ekd_layout.h"
#include "outputs/all_files_writer.h"
#include "outputs/descript_ion_writer.h"
#include "outputs/files_bbs_writer.h"
#include "outputs/html_page_writer.h"
#include "outputs/json_lines_writer.h"
#include "outputs/new_files_writer.h"
#include "platform/clock.h"
#include "platform/file_failure.h"
#include "platform/line_reader.h"
#include "platform/line_writer.h"
#include "platform/posix_file_system.h"
#include "start/files_bbs_reader.h"
#include "start/listed_file.h"

namespace {

std::unique_ptr<LineReader> Open(FileSystem& files, const std::string& name) {
  std::unique_ptr<ReadableFile> file;
  if (int error = files.OpenForReading(name, &file); error != 0) {
    throw FileFailure{error, "Unable to read ", name};
  }
  return std::make_unique<LineReader>(std::move(file), "Unable to read ", name);
}

int ReadFilesBbs(const std::string& name) {
  PosixFileSystem files;
  FilesBbsReader reader(Open(files, name), FolderLookup(files, ListingFolder(name)));
  StartItem item;
  long long counts[3] = {0, 0, 0};
  long long ext = 0;
  while (reader.Next(item)) {
    ++counts[static_cast<int>(item.kind)];
    ext += item.Ext.Count();
  }
  std::printf("%lld comments, %lld entries, %lld extended lines, %lld excluded\n", counts[0],
              counts[1], ext, counts[2]);
  return 0;
}

int Export(const std::string& format, const std::string& master, const std::string& out_name) {
  PosixFileSystem files;
  std::unique_ptr<WritableFile> file;
  if (int error = files.CreateReplacing(out_name, &file); error != 0) {
    throw FileFailure{error, "Unable to write ", out_name};
  }
  file->LetReplacedGo();  // as the run does for an export that it does not read
  LineWriter out(std::move(file), "Unable to write ", out_name);
  std::unique_ptr<RunOutput> output;
  AllFilesWriter* all_files = nullptr;
  if (format == "filesbbs") {
    output = std::make_unique<FilesBbsWriter>(out);
  } else if (format == "descript") {
    output = std::make_unique<DescriptIonWriter>(out);
  } else if (format == "json") {
    output = std::make_unique<JsonLinesWriter>(out);
  } else if (format == "newfiles") {
    output = std::make_unique<NewFilesWriter>(out, SystemClock().Today(), 30);
  } else if (format == "allfiles") {
    auto writer = std::make_unique<AllFilesWriter>(out);
    all_files = writer.get();
    writer->BeginArea(master);
    output = std::move(writer);
  } else if (format == "html") {
    output = std::make_unique<HtmlPageWriter>(out, master);
  } else {
    std::fprintf(stderr, "listing_io: unknown format %s\n", format.c_str());
    return 64;
  }
  // The lines are handed over as the run hands them: in place in the reader's block, and the
  // extended lines kept in strings that are reused, so that the figures are the writers' own.
  std::unique_ptr<LineReader> in = Open(files, master);
  std::string_view line;
  std::vector<std::string> ext;
  std::size_t ext_count = 0;
  WrittenEntry written;
  long long number = 0;
  while (in->NextLine(line)) {
    ++number;
    switch (KindOf(line)) {
      case LineKind::Extended:
        if (ext_count == ext.size()) ext.emplace_back();
        ext[ext_count++].assign(line);
        break;
      case LineKind::Comment:
        output->Comment(line);
        break;
      case LineKind::Entry: {
        written.Line = line;
        written.Ext.assign(ext.begin(), ext.begin() + static_cast<std::ptrdiff_t>(ext_count));
        written.LineNumber = number;
        output->Entry(written);
        ext_count = 0;
        break;
      }
      case LineKind::Empty:
        break;
    }
  }
  output->Finish();
  if (all_files) all_files->Close();
  out.Commit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 3 && std::strcmp(argv[1], "read-filesbbs") == 0) return ReadFilesBbs(argv[2]);
    if (argc == 5 && std::strcmp(argv[1], "export") == 0) return Export(argv[2], argv[3], argv[4]);
  } catch (const FileFailure& failure) {
    std::fprintf(stderr, "listing_io: error %d: %s%s\n", failure.Number, failure.Message.c_str(),
                 failure.Name.c_str());
    return 1;
  }
  std::fprintf(stderr,
               "usage: listing_io read-filesbbs LISTING\n"
               "       listing_io export FORMAT MASTER OUT\n");
  return 64;
}
