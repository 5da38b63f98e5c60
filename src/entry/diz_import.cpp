#include "entry/diz_import.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "core/ekd_layout.h"
#include "core/text_fields.h"
#include "entry/diz_text.h"
#include "entry/diz_wrap.h"
#include "entry/scan_description.h"
#include "platform/string_file.h"
#include "start/folder_source.h"

bool NoDizCommand(const RunSettings& settings, FileSystem& files) {
  return settings.StartUseDiz && !settings.BuiltInDiz && !files.Exists(DizImport::CommandFile);
}

DizImport::DizImport(const RunSettings& settings, FileSystem& files, CommandRunner& commands,
                     ArchiveReader& archives)
    : settings_(settings), files_(files), commands_(commands), archives_(archives) {}

DizImport::Found DizImport::FindArchive(std::string& path, bool* archive_name) const {
  std::size_t dot = path.find('.');
  std::size_t blank = path.find(' ');
  std::size_t separator = dot;
  if (dot == std::string::npos || (blank != std::string::npos && blank < dot)) separator = blank;
  if (separator == std::string::npos) return Found::None;

  std::string extension = path.substr(separator + 1);
  TrimBlanks(extension);
  UpperCase(extension);
  Found type = Found::None;
  if (extension == "ZIP") type = Found::Zip;
  if (extension == "7Z" && settings_.BuiltInDiz) type = Found::SevenZip;
  if (type == Found::None) return type;
  *archive_name = true;
  std::string base = path.substr(0, separator);
  TrimBlanks(base);
  UpperCase(base);
  path = base + "." + extension;
  // From here on the path under which the archive is found on disk: other programs get it, so
  // that they can open the archive whatever the letter case of its name, and each name is
  // looked up once.
  path = files_.Locate(path);
  return files_.Exists(path) ? type : Found::None;
}

DizResult DizImport::ImportDiz(std::string_view name_field, const std::string& sub_dir,
                               std::string record, int LineLen) {
  DizResult result;
  const std::string name(name_field);
  std::string path = sub_dir + name;
  bool archive_name = false;
  Found found = FindArchive(path, &archive_name);
  if (found == Found::None && !sub_dir.empty()) {
    path = name;
    found = FindArchive(path, &archive_name);
  }
  if (found == Found::None) {
    result.Outcome = archive_name ? DizOutcome::ArchiveMissing : DizOutcome::NotAnArchive;
    return result;
  }
  return ImportFrom(path, found, std::move(record), LineLen, false);
}

DizResult DizImport::ImportScannedDiz(const std::string& path, std::string record, int LineLen) {
  DizResult result;
  ArchiveType type;
  if (!ArchiveTypeOfName(path, &type) || (type == ArchiveType::SevenZip && !settings_.BuiltInDiz)) {
    return result;
  }
  // Others get the path as found on disk. The file may have gone since the folder was listed.
  const std::string located = files_.Locate(path);
  if (!files_.Exists(located)) {
    result.Outcome = DizOutcome::ArchiveMissing;
    return result;
  }
  return ImportFrom(located, type == ArchiveType::Zip ? Found::Zip : Found::SevenZip,
                    std::move(record), LineLen, true);
}

DizResult DizImport::ImportFrom(const std::string& located, Found found, std::string record,
                                int LineLen, bool scanned) {
  DizResult result;
  result.Outcome = DizOutcome::NoDiz;
  std::unique_ptr<ReadableFile> diz;
  DizOutcome no_text = DizOutcome::NoDiz;
  if (settings_.BuiltInDiz) {
    std::string member;
    const ArchiveType type = found == Found::Zip ? ArchiveType::Zip : ArchiveType::SevenZip;
    const MemberRead read =
        scanned ? ReadScanDescription(archives_, located, type, MaxDizBytes, &member)
                : archives_.ReadMember(located, type, DizFile, MaxDizBytes, &member);
    switch (read) {
      case MemberRead::Taken:
        diz = std::make_unique<StringFile>(WithCrLfLineEnds(member));
        break;
      case MemberRead::Absent:
        return result;
      case MemberRead::Unreadable:
        // GETDIZ.BAT may be built on an archiver that reads what the library does not.
        result.Outcome = DizOutcome::Unreadable;
        if (found != Found::Zip) return result;
        no_text = DizOutcome::Unreadable;
        break;
    }
  }
  // Held until FILE_ID.DIZ is read: other runs started in this folder leave theirs here too.
  std::unique_ptr<FolderLock> diz_turn;
  if (!diz) {
    files_.LockFile(CommandFile, {}, &diz_turn);
    // Without a command that ran, a FILE_ID.DIZ lying here belongs to no archive of this run.
    if (commands_.Run(CommandFile, located) != 0 ||
        files_.OpenRegularForReading(DizFile, &diz) != 0) {
      result.Outcome = no_text;
      return result;
    }
  }

  // The text replaces the description; what it does not reach is no tail of the earlier one.
  BlankDescription(record);
  result.Lines = WrapDizText(*diz, std::move(record), LineLen, MaxExtLines);
  result.Outcome = result.Lines.Empty() ? DizOutcome::NoDiz : DizOutcome::Taken;
  return result;
}
