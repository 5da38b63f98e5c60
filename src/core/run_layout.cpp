/*
 * Fixes the record length and the layout of a run. ChooseLineLen weighs /NEWLEN= against the
 * target's first line. MakeRunLayout turns the chosen length and the settings into the key,
 * category and start-reading values.
 */
#include "core/run_layout.h"

#include "core/ekd_layout.h"

LineLenChoice ChooseLineLen(int16_t NewLen, std::size_t target_first_length) {
  // A NewLen below 1 falls through as if none had been given.
  if (NewLen >= 1 && NewLen < Ekd::MinLineLen) return {0, LineLenProblem::NewLenTooShort};
  // The length is compared as size_t before it is narrowed, so a huge length cannot wrap when it
  // is cast to int.
  if (target_first_length > static_cast<std::size_t>(Ekd::MaxLineLen)) {
    return {0, LineLenProblem::FirstLineTooLong};
  }
  const int first = static_cast<int>(target_first_length);
  if (first >= 1 && first < Ekd::MinLineLen) return {first, LineLenProblem::FirstLineTooShort};
  // A valid NewLen wins over a valid first line: NewLen 100 with a first line of 80 gives 100, and
  // NewLen 0 with 80 gives 80.
  if (NewLen >= Ekd::MinLineLen) return {NewLen, LineLenProblem::None};
  if (first == 0) return {0, LineLenProblem::Unknown};
  return {first, LineLenProblem::None};
}

RunLayout MakeRunLayout(const RunSettings& settings, bool key_by_date, int LineLen) {
  RunLayout layout;
  layout.KeyLen = key_by_date ? Ekd::DateKeyLen : Ekd::NameKeyLen;
  layout.HighKey = MergeKey::Filled(static_cast<std::size_t>(layout.KeyLen), '\xff');
  layout.LowKey = MergeKey::Filled(static_cast<std::size_t>(layout.KeyLen), '\0');
  layout.ByDate = settings.TargetSortedByDate;
  layout.LineLen = LineLen;
  // LineLen 80 gives CatPos 78, so the category columns are 78 to 80.
  layout.CatPos = LineLen - 2;
  layout.AddCatOn = !settings.AddCat.empty();
  layout.AddDateOn = !settings.AddDate.empty();
  layout.AddDescOn = !settings.AddDesc.empty();
  // Other listing formats and a folder scan keep the defaults, because their readers hand back EKD
  // lines.
  if (settings.StartFormat == StartListing::Fixed && settings.ScanDir.empty()) {
    layout.StartNameAt = settings.StartNameAt;
    layout.ConvertStart = settings.ConvertFields;
    layout.StartIsEkd = settings.StartIsEkd;
    layout.ExtendedBeforeName = settings.ExtendedBeforeName;
  }
  return layout;
}
