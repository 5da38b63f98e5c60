/*
 * Audits each scanning run of a configuration and writes nothing but report lines. Main reads the
 * runs into Areas, then lists each area's folder and reads its target line by line through
 * ListingAudit, feeding ListedTwiceAudit and SameContentAudit on the way. Per-area findings are
 * gathered in a vector and reported after each area; the cross-area audits report once every area
 * is done. Report counts each finding in findings_, which sets the closing line and the exit
 * status.
 */
#include "run/folder_audit.h"

#include <memory>
#include <set>

#include "console/console.h"
#include "core/ekd_layout.h"
#include "entry/diz_import.h"
#include "platform/file_failure.h"
#include "platform/line_reader.h"
#include "run/audit_listed_twice.h"
#include "run/audit_listing.h"
#include "run/audit_same_content.h"
#include "run/command_line.h"
#include "run/config_reader.h"
#include "run/exit_status.h"
#include "start/folder_scan.h"

FolderAudit::FolderAudit(FileSystem& files, ContentHasher& hasher, Clock& clock, ByteSink& out,
                         std::function<void(std::size_t, std::size_t)> progress)
    : files_(files), hasher_(hasher), clock_(clock), out_(out), progress_(std::move(progress)) {}

void FolderAudit::Report(const AuditFinding& finding) {
  ++findings_;
  out_.Write(AuditLine(finding) + "\n");
}

int FolderAudit::Main(const std::string& command_line) {
  const CommandLine command = ReadCommandLine(command_line, files_);
  const std::string& config_name = command.ConfigName;
  RunSettings settings;
  Console silent;
  ConfigReader config(settings, silent, clock_);
  std::string packed = command.Options;
  // Options given on the command line reach the settings before any configuration line is read.
  config.ApplyOptionLine(command.Options, packed);
  std::unique_ptr<ReadableFile> file;
  if (const int error = files_.OpenForReading(config_name, &file)) {
    out_.Write("Missing Config File " + config_name + " (error " + std::to_string(error) + ")\n");
    return ExitStatus::MissingConfig;
  }
  config.Open(
      std::make_unique<LineReader>(std::move(file), "Unable to read Config file ", config_name),
      config_name);

  std::vector<Area> areas;
  std::vector<std::string> targets;
  try {
    do {
      config.ReadRunOptions();
      // In a do-while, continue jumps to the HasRunLeft test, so a run without /SCANDIR= is
      // skipped while reading goes on, and it counts as no area.
      if (settings.ScanDir.empty()) continue;
      Area area{settings.ScanDir,
                settings.ScanMask,
                settings.MergeTo.empty() ? settings.NewDir : settings.MergeTo,
                {}};
      // The configuration, the two target names, the report and the import command file are
      // stamped and handed to FolderScan with the area; empty names are left out.
      for (const std::string* name : std::initializer_list<const std::string*>{
               &config_name, &settings.MergeTo, &settings.NewDir, &settings.Report}) {
        if (!name->empty()) area.OwnFiles.push_back(files_.Stamp(*name));
      }
      area.OwnFiles.push_back(files_.Stamp(DizImport::CommandFile));
      targets.push_back(area.Target);
      areas.push_back(std::move(area));
    } while (config.HasRunLeft());
  } catch (const FileFailure& failure) {
    out_.Write(config_name + ": error " + std::to_string(failure.Number) + ": " + failure.Message +
               failure.Name + "\n");
    return ExitStatus::FileFailure;
  }
  config.Close();

  ListedTwiceAudit twice(targets);
  SameContentAudit same;
  // Two runs may scan one folder or merge into one target: each file and each listing is
  // compared once, or it would match itself.
  std::set<std::string> folders_seen;
  std::set<std::string> targets_seen;
  std::vector<AuditFinding> findings;
  for (std::size_t index = 0; index < areas.size(); ++index) {
    const Area& area = areas[index];
    FolderScan scan(files_, area.Masks, area.OwnFiles);
    if (const int error = scan.List(area.Folder)) {
      Report({AuditKind::Unreadable, area.Folder, 0, "", area.Folder, 0, 0, "", error});
      continue;
    }
    // Folder and target are marked only once this area's folder has listed; a later area over the
    // same folder adds no files to SameContentAudit, one over the same target adds no names to
    // ListedTwiceAudit, but each still gets its own ListingAudit.
    const bool new_folder = folders_seen.insert(area.Folder).second;
    const bool new_target = targets_seen.insert(area.Target).second;
    std::vector<DiskFile> on_disk;
    ScannedFile scanned;
    while (scan.Next(scanned)) {
      if (new_folder) same.Add(PathIn(area.Folder, scanned.Name), scanned.Size);
      on_disk.push_back({scanned.Name, scanned.Size});
    }
    ListingAudit listing(area.Target, area.Folder, std::move(on_disk));
    std::unique_ptr<ReadableFile> target_file;
    // The folder's files are already in SameContentAudit when the target fails to open, so they
    // still take part in the content comparison.
    if (const int error = files_.OpenForReading(area.Target, &target_file)) {
      Report({AuditKind::Unreadable, area.Target, 0, "", area.Folder, 0, 0, "", error});
      continue;
    }
    LineReader target(std::move(target_file), "Unable to read MergeTo file ", area.Target);
    std::string_view line;
    long long line_number = 0;
    try {
      while (target.NextLine(line)) {
        ++line_number;
        listing.Line(line, line_number, findings);
        if (new_target && KindOf(line) == LineKind::Entry && !EntryName(line).empty()) {
          twice.Listed(index, EntryName(line), line_number);
        }
      }
    } catch (const FileFailure& failure) {
      // A read failure ends this target with one Unreadable finding; the findings of the lines
      // read so far and of Finish are still reported.
      Report({AuditKind::Unreadable, area.Target, 0, "", area.Folder, 0, 0, "", failure.Number});
    }
    target.Close();
    // Finish adds the findings that need the whole listing; clearing the vector afterwards keeps
    // each area's findings to itself.
    listing.Finish(findings);
    for (const AuditFinding& finding : findings) Report(finding);
    findings.clear();
  }
  // Names listed in two areas and files of equal content are reported after all areas; hashing
  // tells its progress through progress_.
  for (const AuditFinding& finding : twice.Find()) Report(finding);
  for (const AuditFinding& finding : same.Find(hasher_, progress_)) Report(finding);
  out_.Write(config_name + ": " + std::to_string(areas.size()) + " scanned areas audited, " +
             std::to_string(findings_) + " findings\n");
  return findings_ > 0 ? ExitStatus::Findings : ExitStatus::Normal;
}
