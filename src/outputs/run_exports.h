#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/run_settings.h"
#include "entry/entry_assembly.h"
#include "merge/target_reader.h"
#include "outputs/all_files_writer.h"
#include "outputs/html_page_writer.h"
#include "outputs/run_output.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/line_writer.h"

// What a run writes besides its new directory: the exports (/EXPORT=), the new-files list
// (/NEWFILES=) and its area of the all-files list (/ALLFILES=; with it, /EXPORT=HTML: pages hold
// every area). Each file is written to a temporary file, as the new directory is: a run's own
// files are put in place when the run ends normally (Commit), the all-files list and pages of all
// areas only after the last run (CommitAll); an abort throws every one away (Discard).
// The title of a run's area in the lists of all areas and on its page: the last of the
// "/TITLE=" texts its own options added (`titles`, each followed by a carriage return), else
// the name of its new directory.
std::string AreaTitle(std::string_view titles, const std::string& NewDir);

// Exports and the new-files list belong to the run whose options name them: each would
// otherwise be written again by every later run, with that run's area in place of its own.
// What holds every area (the all-files list, with it the HTML pages) stays for the next run.
void ForgetOwnExports(RunSettings& settings);

class RunExports {
 public:
  // Opens what `settings` ask for (the clock is read for a new-files list only). Throws
  // FileFailure when a file cannot be created.
  void Begin(const RunSettings& settings, FileSystem& files, Clock& clock);
  // Whether the run writes anything besides its new directory: only then is it fed.
  bool Active() const { return !outputs_.empty(); }

  void Comment(std::string_view line);
  // A start entry as the run wrote it, its entry line the `line_number`th of the new directory.
  void StartEntry(const AssembledEntry& entry, long long line_number);
  // A target entry, written as records of `LineLen` characters; its extended lines stand above
  // it with `ext_before` (date order).
  void TargetEntry(const TargetItem& item, int LineLen, bool ext_before, long long line_number);

  void Commit();
  void CommitAll();
  void Discard();

 private:
  struct OwnFile {
    std::unique_ptr<LineWriter> File;
    std::unique_ptr<RunOutput> Writer;
  };
  struct AllAreas {
    std::unique_ptr<LineWriter> File;
    std::unique_ptr<AllFilesWriter> List;  // the all-files list, or
    std::unique_ptr<HtmlPageWriter> Page;  // a page of all areas
  };
  // The export file `name`; the earlier file of that name may leave the file cache while it is
  // written unless it is `read_listing`, the listing the run reads.
  std::unique_ptr<LineWriter> Create(FileSystem& files, const std::string& name,
                                     const std::string& read_listing);
  void Feed();

  std::size_t titles_seen_ = 0;  // of RunSettings::Title, which holds every run's titles
  std::vector<OwnFile> run_files_;
  std::map<std::string, AllAreas> all_areas_;  // by file name
  std::vector<RunOutput*> outputs_;            // what this run feeds
  std::string line_;                           // the entry line with its folded texts
  std::vector<std::string> ext_;               // a target entry's extended lines, fitted
  WrittenEntry written_;
};
