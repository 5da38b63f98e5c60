/*
 * Creates and drives a run's export files. Begin collects the names the run writes and refuses any
 * that clash with the run's own files, with each other or with lists of all areas still open. It
 * then makes one writer per own export and joins the shared page or list of all areas, creating
 * that file on the first run that names it. StartEntry and TargetEntry build one WrittenEntry and
 * hand it to every output, and Comment passes comment lines on. Commit ends the run's own files.
 * Files of all areas stay open across runs until CommitAll, and Discard throws everything away.
 */
#include "outputs/run_exports.h"

#include <algorithm>

#include "core/text_fields.h"
#include "outputs/descript_ion_writer.h"
#include "outputs/files_bbs_writer.h"
#include "outputs/json_lines_writer.h"
#include "outputs/new_directory.h"
#include "outputs/new_files_writer.h"
#include "platform/error_numbers.h"
#include "platform/file_failure.h"

namespace {

// Two names are one file when they locate to the same path or when their stamps identify the same
// file.
bool SameFile(FileSystem& files, const std::string& a, const std::string& b) {
  return files.Locate(a) == files.Locate(b) || files.Stamp(a).SameFile(files.Stamp(b));
}

}  // namespace

std::unique_ptr<LineWriter> RunExports::Create(FileSystem& files, const std::string& name,
                                               const std::string& read_listing) {
  // The earlier export may be the listing the run reads (a FILES.BBS written anew from
  // itself); otherwise nothing reads it any more.
  const bool read = !read_listing.empty() && SameFile(files, name, read_listing);
  std::unique_ptr<WritableFile> file;
  if (int error = files.CreateReplacing(name, &file)) {
    throw FileFailure{error, "Unable to create export file ", name};
  }
  if (!read) file->LetReplacedGo();
  return std::make_unique<LineWriter>(std::move(file), "Unable to write to export file ", name);
}

// Uses the last of the '\r'-separated titles. "Games\rTools\r" loses its final '\r' and gives
// "Tools". With no '\r', rfind gives npos, and npos + 1 is 0, so the whole text is used. A title
// that is empty or only blanks falls back to NewDir.
std::string AreaTitle(std::string_view titles, const std::string& NewDir) {
  if (!titles.empty() && titles.back() == '\r') titles.remove_suffix(1);
  std::string title(titles.substr(titles.rfind('\r') + 1));
  TrimBlanks(title);
  return title.empty() ? NewDir : title;
}

void ForgetOwnExports(RunSettings& s) {
  // With AllFiles set, only the HTML exports (pages of all areas) are kept; otherwise every export
  // is erased. The NewFiles list is always dropped.
  const bool pages_of_all_areas = !s.AllFiles.empty();
  std::erase_if(s.Exports, [pages_of_all_areas](const ExportSetting& wanted) {
    return !(pages_of_all_areas && wanted.Kind == ExportSetting::Format::Html);
  });
  s.NewFiles.clear();
}

namespace {

// Refuses an export that would replace the new directory, the target, the report or another
// file the run writes, which would be lost under it. One that replaces the start listing is
// allowed: its temporary file keeps the listing whole while the run reads it.
void RefuseClashes(const RunSettings& s, FileSystem& files, const std::vector<std::string>& names) {
  const std::pair<const char*, const std::string*> written[] = {
      {"NewDir", &s.NewDir}, {"MergeTo", &s.MergeTo}, {"Report", &s.Report}};
  // Each name is checked against the run's written files, then against the names before it, so
  // each pair is compared once.
  for (std::size_t i = 0; i < names.size(); ++i) {
    for (const auto& [kind, name] : written) {
      if (!name->empty() && SameFile(files, names[i], *name)) {
        throw FileFailure{FileError::PathFileAccess,
                          std::string("Export file is the ") + kind + " file: ", names[i]};
      }
    }
    for (std::size_t k = 0; k < i; ++k) {
      if (SameFile(files, names[i], names[k])) {
        throw FileFailure{FileError::PathFileAccess, "Export file named twice: ", names[i]};
      }
    }
  }
}

}  // namespace

void RunExports::Begin(const RunSettings& s, FileSystem& files, Clock& clock) {
  std::vector<std::string> names;
  for (const ExportSetting& wanted : s.Exports) {
    // A page of all areas is met again by every run that names it.
    if (wanted.Kind != ExportSetting::Format::Html || s.AllFiles.empty() ||
        !all_areas_.contains(wanted.Name)) {
      names.push_back(wanted.Name);
    }
  }
  if (!s.NewFiles.empty()) names.push_back(s.NewFiles);
  if (!s.AllFiles.empty() && !all_areas_.contains(s.AllFiles)) names.push_back(s.AllFiles);
  RefuseClashes(s, files, names);
  // Any other name that matches an open file of all areas would be written twice.
  for (const std::string& name : names) {
    // A list of all areas begun by an earlier run is still being written.
    for (const auto& [all_name, areas] : all_areas_) {
      if (SameFile(files, name, all_name)) {
        throw FileFailure{FileError::PathFileAccess, "Export file named twice: ", name};
      }
    }
  }
  // s.Title grows across runs; titles_seen_ marks how much earlier runs used. With 6 seen and
  // "Games\rTools", this run's title comes from "Tools". std::min guards against a Title shorter
  // than before.
  const std::string area =
      AreaTitle(std::string_view(s.Title).substr(std::min(titles_seen_, s.Title.size())), s.NewDir);
  titles_seen_ = s.Title.size();
  outputs_.clear();
  run_files_.clear();
  // A negative Century means the default pivot.
  const int pivot = s.Century >= 0 ? s.Century : DefaultCenturyPivot;
  // A scan reads no listing.
  const std::string read_listing = s.ScanDir.empty() ? s.StartDir : std::string();
  auto own = [&](const std::string& name) -> OwnFile& {
    OwnFile& own_file = run_files_.emplace_back();
    own_file.File = Create(files, name, read_listing);
    return own_file;
  };
  // try_emplace creates an entry of all areas only once; its file and writer are made only then.
  // Every run still begins its own area and adds the writer to its outputs.
  auto all = [&](const std::string& name, bool page) -> AllAreas& {
    auto [at, created] = all_areas_.try_emplace(name);
    AllAreas& areas = at->second;
    if (created) {
      areas.File = Create(files, name, read_listing);
      if (page) {
        areas.Page = std::make_unique<HtmlPageWriter>(*areas.File, "All files",
                                                      HtmlPageWriter::Areas::All, pivot);
      } else {
        areas.List = std::make_unique<AllFilesWriter>(*areas.File);
      }
    }
    if (areas.Page) {
      areas.Page->BeginArea(area);
      outputs_.push_back(areas.Page.get());
    } else if (areas.List) {
      areas.List->BeginArea(area);
      outputs_.push_back(areas.List.get());
    }
    return areas;
  };

  for (const ExportSetting& wanted : s.Exports) {
    using Format = ExportSetting::Format;
    // With AllFiles set, an HTML export becomes the shared page of all areas instead of a page of
    // this run.
    if (wanted.Kind == Format::Html && !s.AllFiles.empty()) {
      all(wanted.Name, true);
      continue;
    }
    OwnFile& out = own(wanted.Name);
    switch (wanted.Kind) {
      case Format::FilesBbs:
        out.Writer = std::make_unique<FilesBbsWriter>(*out.File);
        break;
      case Format::Description:
        out.Writer = std::make_unique<DescriptIonWriter>(*out.File);
        break;
      case Format::Json:
        out.Writer = std::make_unique<JsonLinesWriter>(*out.File, pivot);
        break;
      case Format::Html:
        out.Writer =
            std::make_unique<HtmlPageWriter>(*out.File, area, HtmlPageWriter::Areas::One, pivot);
        break;
    }
  }
  if (!s.NewFiles.empty()) {
    OwnFile& out = own(s.NewFiles);
    out.Writer = std::make_unique<NewFilesWriter>(*out.File, clock.Today(), s.NewDays, pivot);
  }
  // Own writers are added after any page of all areas, and the list of all areas comes last, so
  // outputs see entries in that order.
  for (OwnFile& out : run_files_) outputs_.push_back(out.Writer.get());
  if (!s.AllFiles.empty()) all(s.AllFiles, false);
}

void RunExports::Comment(std::string_view line) {
  // The blanks that fill the record are no part of the comment.
  const std::size_t end = line.find_last_not_of(' ');
  line = line.substr(0, end == std::string_view::npos ? 0 : end + 1);
  for (RunOutput* output : outputs_) output->Comment(line);
}

void RunExports::Feed() {
  for (RunOutput* output : outputs_) output->Entry(written_);
}

void RunExports::StartEntry(const AssembledEntry& entry, long long line_number) {
  // written_.Line points into line_, so line_ must not change while the outputs read it.
  line_.assign(entry.Line).append(entry.Folded);
  written_.Line = line_;
  written_.Ext.assign(entry.Ext.begin(), entry.Ext.end());
  // Written above the entry line the nearest text comes last; the outputs take the texts in
  // the order the description reads, the nearest first.
  if (entry.ExtBefore) std::reverse(written_.Ext.begin(), written_.Ext.end());
  written_.LineNumber = line_number;
  Feed();
}

void RunExports::TargetEntry(const TargetItem& item, int LineLen, bool ext_before,
                             long long line_number) {
  // The result is either item.Line itself or line_ holding the fitted copy.
  written_.Line = FitToRecord(item.Line, LineLen, line_);
  // ext_ is sized before the loop so no string moves while written_.Ext points into them.
  ext_.resize(static_cast<std::size_t>(item.Ext.Count()));
  written_.Ext.clear();
  for (int k = 1; k <= item.Ext.Count(); ++k) {
    std::string& fitted = ext_[static_cast<std::size_t>(k - 1)];
    std::string_view record = FitToRecord(item.Ext[k], LineLen, fitted);
    // When the record is already the right length, FitToRecord returns the input; it is copied so
    // every extended text lives in ext_.
    if (record.data() != fitted.data()) fitted.assign(record);
    written_.Ext.push_back(fitted);
  }
  if (ext_before) std::reverse(written_.Ext.begin(), written_.Ext.end());
  written_.LineNumber = line_number;
  Feed();
}

void RunExports::Commit() {
  // A page of all areas gets Finish too, which does nothing for it; its file is not among
  // run_files_, so it stays open.
  for (RunOutput* output : outputs_) output->Finish();
  for (OwnFile& out : run_files_) out.File->Commit();
  run_files_.clear();
  outputs_.clear();
}

void RunExports::CommitAll() {
  // Each list or page is closed before its file is committed, so the file holds the page's end.
  for (auto& [name, areas] : all_areas_) {
    if (areas.List) areas.List->Close();
    if (areas.Page) areas.Page->Close();
    areas.File->Commit();
  }
  all_areas_.clear();
}

void RunExports::Discard() {
  outputs_.clear();
  for (OwnFile& out : run_files_) out.File->Discard();
  run_files_.clear();
  for (auto& [name, areas] : all_areas_) areas.File->Discard();
  all_areas_.clear();
}
