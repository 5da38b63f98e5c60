#include "entry/diz_import.h"

#include "entry/diz_wrap.h"
#include "merge/ekd_layout.h"
#include "run/text_fields.h"
#include "start/field_conversion.h"

bool NoDizCommand(const RunSettings& settings, FileSystem& files) {
  return settings.StartUseDiz && !files.Exists(DizImport::CommandFile);
}

DizImport::DizImport(const RunSettings& settings, RunState& state, FileSystem& files,
                     CommandRunner& commands, StartReader& reader)
    : settings_(settings), state_(state), files_(files), commands_(commands), reader_(reader) {}

bool DizImport::GetDiz(std::string& path, bool* zip_name) {
  std::size_t dot = path.find('.');
  std::size_t blank = path.find(' ');
  std::size_t separator = dot;
  if (dot == std::string::npos || (blank != std::string::npos && blank < dot)) separator = blank;
  if (separator == std::string::npos) return false;

  std::string extension = path.substr(separator + 1);
  TrimBlanks(extension);
  UpperCase(extension);
  if (extension != "ZIP") return false;
  if (zip_name != nullptr) *zip_name = true;
  std::string base = path.substr(0, separator);
  TrimBlanks(base);
  UpperCase(base);
  path = base + ".ZIP";
  if (!files_.Exists(path)) return false;
  // The command gets the path under which the archive was found, so that it can open it
  // whatever the letter case of its name on disk.
  commands_.Run(CommandFile, files_.Locate(path));
  return true;
}

DizOutcome DizImport::ImportDiz() {
  std::string& line = reader_.StartLine;
  const std::string name(FieldAt(line, settings_.StartNameAt, Ekd::NameLength));
  std::string path = reader_.SubDir + name;
  bool zip_name = false;
  bool found = GetDiz(path, &zip_name);
  if (!found && !reader_.SubDir.empty()) {
    path = name;
    found = GetDiz(path, &zip_name);
  }
  if (!found) return zip_name ? DizOutcome::ArchiveMissing : DizOutcome::NotAnArchive;
  std::unique_ptr<ReadableFile> diz;
  if (files_.OpenForReading(DizFile, &diz) != 0) return DizOutcome::NoDiz;

  ConvertOrCopy(line, settings_.ConvertFields, settings_, state_.OutLine, state_.EntryValid);
  std::string text = WrapDizText(*diz, state_.OutLine, state_.LineLen, FoldMark, MaxExtLines);
  if (text.empty()) return DizOutcome::NoDiz;
  state_.DescFromDiz = true;
  line = std::move(text);
  return DizOutcome::Taken;
}
