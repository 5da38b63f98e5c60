#include "entry/diz_import.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "core/ekd_layout.h"
#include "core/text_fields.h"
#include "entry/diz_text.h"
#include "entry/diz_wrap.h"
#include "platform/string_file.h"
#include "start/field_conversion.h"

bool NoDizCommand(const RunSettings& settings, FileSystem& files) {
  return settings.StartUseDiz && !settings.BuiltInDiz && !files.Exists(DizImport::CommandFile);
}

DizImport::DizImport(const RunSettings& settings, RunState& state, FileSystem& files,
                     CommandRunner& commands, ArchiveReader& archives, StartReader& reader)
    : settings_(settings),
      state_(state),
      files_(files),
      commands_(commands),
      archives_(archives),
      reader_(reader) {}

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

DizOutcome DizImport::ImportDiz() {
  std::string& line = reader_.StartLine;
  const std::string name(FieldAt(line, settings_.StartNameAt, Ekd::NameLength));
  std::string path = reader_.SubDir + name;
  bool archive_name = false;
  Found found = FindArchive(path, &archive_name);
  if (found == Found::None && !reader_.SubDir.empty()) {
    path = name;
    found = FindArchive(path, &archive_name);
  }
  if (found == Found::None) {
    return archive_name ? DizOutcome::ArchiveMissing : DizOutcome::NotAnArchive;
  }
  const std::string& located = path;

  std::unique_ptr<ReadableFile> diz;
  if (settings_.BuiltInDiz) {
    std::string member;
    const ArchiveType type = found == Found::Zip ? ArchiveType::Zip : ArchiveType::SevenZip;
    switch (archives_.ReadMember(located, type, DizFile, MaxDizBytes, &member)) {
      case MemberRead::Taken:
        diz = std::make_unique<StringFile>(WithCrLfLineEnds(member));
        break;
      case MemberRead::Absent:
        return DizOutcome::NoDiz;
      case MemberRead::Unreadable:
        // GETDIZ.BAT may be built on an archiver that reads what the library does not.
        if (found != Found::Zip) return DizOutcome::NoDiz;
        break;
    }
  }
  // Held until FILE_ID.DIZ is read: other runs started in this folder leave theirs here too.
  std::unique_ptr<FolderLock> diz_turn;
  if (!diz) {
    files_.LockFile(CommandFile, {}, &diz_turn);
    // Without a command that ran, a FILE_ID.DIZ lying here belongs to no archive of this run.
    if (commands_.Run(CommandFile, located) != 0) return DizOutcome::NoDiz;
    if (files_.OpenRegularForReading(DizFile, &diz) != 0) return DizOutcome::NoDiz;
  }

  ConvertOrCopy(line, settings_.ConvertFields, settings_, state_.OutLine, state_.EntryValid);
  std::string text = WrapDizText(*diz, state_.OutLine, state_.LineLen, FoldMark, MaxExtLines);
  if (text.empty()) return DizOutcome::NoDiz;
  state_.DescFromDiz = true;
  line = std::move(text);
  return DizOutcome::Taken;
}
