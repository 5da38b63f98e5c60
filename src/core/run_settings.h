#pragma once

// Folder core/: the records and pure helpers that every part of a run shares: the settings,
// the run state, the EKD line layout, merge keys, text fields. Below it only console/ and
// platform/.

#include <cstdint>
#include <string>
#include <vector>

// The layout of the start directory: the fixed columns of the Start*At settings, or another
// listing format whose reader hands back EKD entry lines.
enum class StartListing { Fixed, FilesBbs, Description };

// One "/EXPORT=FORMAT:name": the new directory also written in another format.
struct ExportSetting {
  enum class Format { FilesBbs, Description, Json, Html };
  Format Kind = Format::FilesBbs;
  std::string Name;  // as written
};

// All settings of a run. Created with the defaults at start-up, changed by the command line
// and the configuration file's option lines (never reset between runs), by the column check of
// the run driver and by the target's header line.
struct RunSettings {
  std::string StartDir = "CDMASTER.DIR";
  std::string MergeTo;  // empty: no target
  std::string NewDir = "MASTER.DIR";
  std::string AddCat;
  std::string AddDate;
  std::string AddDesc;
  std::string Header;
  std::string Title;   // every "/TITLE=" text so far, each followed by a carriage return
  std::string Report;  // empty: no report
  int16_t NewLen = 0;
  int16_t StartNameAt = 1;
  int16_t StartDateAt = 24;
  int16_t StartSizeAt = 15;
  int16_t StartDescAt = 34;
  // In date order, a two-digit year YY >= Century is 19YY and one below it 20YY; -1: years
  // compare as written (00 before 99).
  int Century = -1;
  bool Batch = false;
  bool Sharing = false;
  bool StartIsEkd = false;
  bool ConvertFields = false;
  bool CombineExtended = false;
  bool ExtendedBeforeName = false;
  bool TargetSortedByDate = true;
  bool StartUseDiz = false;
  bool BuiltInDiz = false;  // read FILE_ID.DIZ out of the archives in the program itself
  bool NoExtended = false;
  bool DropComments = false;  // start comment lines are not copied into the new directory
  // A scanned upload folder as the start source (empty: the entries come from StartDir), the
  // masks its names must match (empty: every name), and the date it gives a file: the newest
  // member time of a readable archive, or the file's own time.
  std::string ScanDir;
  std::string ScanMask;
  bool ScanDateNewest = false;
  bool NewOnly = false;        // a start entry whose name the target lists already is left out
  bool UpdateChanged = false;  // a scanned file listed with another size replaces its entry
  bool DropMissing = false;    // target entries whose file is not in the scanned folder go
  // "," followed by cells of a three-character code and ",", in step with each other.
  std::string OldCatList = ",";
  std::string NewCatList = ",";
  StartListing StartFormat = StartListing::Fixed;
  std::vector<ExportSetting> Exports;  // one per name: a later one of a name replaces it
  std::string NewFiles;                // the new-files list; empty: none
  int16_t NewDays = 7;                 // how many days before today an entry is new
  std::string AllFiles;                // the all-files list of the whole configuration
};

// A start column moved from its default turns the field conversion on for the run.
inline void ConvertWhenColumnsMoved(RunSettings& s) {
  const RunSettings defaults;
  if (s.StartNameAt != defaults.StartNameAt || s.StartDateAt != defaults.StartDateAt ||
      s.StartSizeAt != defaults.StartSizeAt || s.StartDescAt != defaults.StartDescAt) {
    s.ConvertFields = true;
  }
}
