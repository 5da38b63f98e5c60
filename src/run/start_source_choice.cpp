/*
 * Picks the StartSource of a run from /STARTFORMAT=: a StartReader over fixed columns, or a
 * FILES.BBS or DESCRIPT.ION reader that fills missing sizes and dates from the start directory's
 * folder. The key rules differ: fixed lines are keyed from the configured name and date columns,
 * listing entries from column 1 and the EKD date column with conversion off.
 */
#include "run/start_source_choice.h"

#include "core/ekd_layout.h"
#include "start/descript_ion_reader.h"
#include "start/files_bbs_reader.h"
#include "start/listed_file.h"
#include "start/start_reader.h"

std::unique_ptr<StartSource> ChooseStartSource(const RunSettings& s, const RunLayout& layout,
                                               std::unique_ptr<LineReader> file,
                                               FileSystem& files) {
  if (s.StartFormat == StartListing::Fixed) {
    return std::make_unique<StartReader>(std::move(file), s.NoExtended, s.ExtendedBeforeName,
                                         StartKeyRule{layout.ByDate, layout.KeyLen, s.StartNameAt,
                                                      s.StartDateAt, s.ConvertFields, s.AddDate});
  }
  // The readers give EKD entry lines, dates already MM-DD-YY at the EKD column.
  StartKeyRule key_rule{layout.ByDate, layout.KeyLen, 1, Ekd::DateColumn, false, s.AddDate};
  // Only the listing readers need the folder lookup, so it is built after the fixed case has
  // returned.
  ListedFileLookup lookup = FolderLookup(files, ListingFolder(s.StartDir));
  if (s.StartFormat == StartListing::FilesBbs) {
    return std::make_unique<FilesBbsReader>(std::move(file), std::move(lookup),
                                            std::move(key_rule));
  }
  // Any format other than Fixed and FilesBbs falls through to the DESCRIPT.ION reader.
  return std::make_unique<DescriptIonReader>(std::move(file), std::move(lookup),
                                             std::move(key_rule));
}
