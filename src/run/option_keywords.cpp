/*
 * Holds the one table of configuration keywords and applies a keyword of an option line to
 * RunSettings. Simple keywords point at a settings member through a pointer to member; the rest
 * carry a function that reads the line forms itself, some keeping the letter case or blanks that
 * packing loses. OptionKeywords builds the table once in application order, and ApplyKeyword
 * switches on each entry's form, given the raw, upper-cased and packed forms of one line.
 */
#include "run/option_keywords.h"

#include <algorithm>

#include "core/text_fields.h"
#include "run/option_line.h"

namespace {

using Form = OptionKeyword::Form;

// The text behind the first `count` characters, trimmed.
std::string TrimmedRest(const std::string& text, std::size_t count) {
  std::string rest = count < text.size() ? text.substr(count) : std::string();
  TrimBlanks(rest);
  return rest;
}

// A false `value` lets a second keyword switch the same setting off, as /EXTENDEDAFTERNAME does.
OptionKeyword Flag(std::string_view word, bool RunSettings::*flag, bool value = true) {
  OptionKeyword keyword{word, Form::Flag};
  keyword.Flag = flag;
  keyword.FlagValue = value;
  return keyword;
}

OptionKeyword Number(std::string_view word, int16_t RunSettings::*number) {
  OptionKeyword keyword{word, Form::Number};
  keyword.Number = number;
  return keyword;
}

OptionKeyword Text(std::string_view word, std::string RunSettings::*text) {
  OptionKeyword keyword{word, Form::Text};
  keyword.Text = text;
  return keyword;
}

OptionKeyword Custom(std::string_view word, void (*apply)(const OptionLineForms&, RunSettings&),
                     bool rest_of_line = false) {
  // Members are set in declaration order, so rest_of_line sets both RestOfLine and BeforePacking:
  // a value running to the line's end is read before packing removes its blanks.
  OptionKeyword keyword{word, Form::Custom, rest_of_line, rest_of_line};
  keyword.Custom = apply;
  return keyword;
}

// The values of every `keyword` on the line, with the letter case as written: names of files
// that the user reads or opens elsewhere.
std::vector<std::string> ValuesAsWritten(const OptionLineForms& line, std::string_view keyword) {
  std::vector<std::string> values;
  // Raw plus the trailing blank, packed, has the length of Packed when the two differ only in
  // letter case, so an offset in one points at the same character in the other; std::min keeps
  // substr in range otherwise.
  std::string packed_raw = line.Raw + ' ';
  PackOptionLine(packed_raw);
  const std::string_view packed(line.Packed);
  // Each occurrence of the keyword is read: for "/EXPORT=json:a.json /EXPORT=HTML:b.htm" the
  // values are "json:a.json" and "HTML:b.htm".
  for (std::size_t at = packed.find(keyword); at != std::string_view::npos;
       at = packed.find(keyword, at + keyword.size())) {
    values.push_back(OptionValueAsWritten(
        packed.substr(at), std::string_view(packed_raw).substr(std::min(at, packed_raw.size())),
        keyword, ""));
  }
  return values;
}

void ValueAsWritten(const OptionLineForms& line, std::string_view keyword, std::string& setting) {
  const std::vector<std::string> values = ValuesAsWritten(line, keyword);
  // The first occurrence wins; with none, the setting keeps its value.
  if (!values.empty()) setting = values.front();
}

// "FORMAT:name"; false for an unknown format or no name.
bool ReadExport(std::string_view value, ExportSetting& wanted) {
  const std::size_t colon = value.find(':');
  // No colon, or a colon as the last character, means no file name; ":A.JSON" passes here but
  // fails on its empty format.
  if (colon == std::string_view::npos || colon + 1 == value.size()) return false;
  std::string format(value.substr(0, colon));
  // Only the format is upper-cased, so "json:Area.json" is Json with the name "Area.json" as
  // written.
  UpperCase(format);
  if (format == "FILESBBS") {
    wanted.Kind = ExportSetting::Format::FilesBbs;
  } else if (format == "DESCRIPTION") {
    wanted.Kind = ExportSetting::Format::Description;
  } else if (format == "JSON") {
    wanted.Kind = ExportSetting::Format::Json;
  } else if (format == "HTML") {
    wanted.Kind = ExportSetting::Format::Html;
  } else {
    return false;
  }
  wanted.Name.assign(value.substr(colon + 1));
  return true;
}

}  // namespace

bool IsExportValue(std::string_view value) {
  ExportSetting wanted;
  return ReadExport(value, wanted);
}

const std::vector<OptionKeyword>& OptionKeywords() {
  // A function-local static, initialized once even when first called from several threads.
  static const std::vector<OptionKeyword> keywords = [] {
    OptionKeyword batch = Flag("/BATCH", &RunSettings::Batch);
    batch.BeforePacking = true;
    return std::vector<OptionKeyword>{
        Text("/STARTDIR=", &RunSettings::StartDir),
        Text("/MERGETO=", &RunSettings::MergeTo),
        Text("/NEWDIR=", &RunSettings::NewDir),
        Number("/NEWLEN=", &RunSettings::NewLen),
        Number("/STARTNAMEAT=", &RunSettings::StartNameAt),
        Number("/STARTSIZEAT=", &RunSettings::StartSizeAt),
        Number("/STARTDATEAT=", &RunSettings::StartDateAt),
        Number("/STARTDESCAT=", &RunSettings::StartDescAt),
        Flag("/CONVERTFIELDS", &RunSettings::ConvertFields),
        Flag("/STARTISEKD", &RunSettings::StartIsEkd),
        Flag("/NOEXTENDED", &RunSettings::NoExtended),
        Flag("/DROPCOMMENTS", &RunSettings::DropComments),
        Custom("/CENTURY=",
               [](const OptionLineForms& line, RunSettings& s) {
                 // An invalid century such as "8" or "800" leaves the setting as it was.
                 if (!Contains(line.Packed, "/CENTURY=")) return;
                 const int century = CenturyValue(OptionValue(line.Packed, "/CENTURY=", ""));
                 if (century >= 0) s.Century = century;
               }),
        Flag("/EXTENDEDBEFORENAME", &RunSettings::ExtendedBeforeName),
        Flag("/EXTENDEDAFTERNAME", &RunSettings::ExtendedBeforeName, false),
        Flag("/COMBINEEXTENDED", &RunSettings::CombineExtended),
        Flag("/TARGETSORTEDBYDATE", &RunSettings::TargetSortedByDate),
        Flag("/TARGETSORTEDBYNAME", &RunSettings::TargetSortedByDate, false),
        Flag("/STARTUSEDIZ", &RunSettings::StartUseDiz),
        Flag("/BUILTINDIZ", &RunSettings::BuiltInDiz),
        Text("/ADDDATE=", &RunSettings::AddDate),
        Custom(
            "/ADDDESC=",
            [](const OptionLineForms& line, RunSettings& s) {
              // Takes the raw line from column 9, the length of "/ADDDESC=", keeping case and
              // inner blanks: "/ADDDESC= New Files " gives "New Files".
              if (Contains(line.Upper, "/ADDDESC=")) s.AddDesc = TrimmedRest(line.Raw, 9);
            },
            true),
        Text("/ADDCAT=", &RunSettings::AddCat),
        OptionKeyword{"/REPLACECAT=", Form::ReaderOnly},
        Custom(
            "/HEADER=",
            [](const OptionLineForms& line, RunSettings& s) {
              // The header comes from the upper-cased line, so it is stored in upper case; the
              // trailing blank of that form is trimmed away.
              if (Contains(line.Upper, "/HEADER=")) s.Header = TrimmedRest(line.Upper, 8);
            },
            true),
        Custom(
            "/TITLE=",
            [](const OptionLineForms& line, RunSettings& s) {
              // Each /TITLE= line adds its untrimmed raw rest plus a carriage return, so several
              // lines build a title of several lines.
              if (Contains(line.Upper, "/TITLE=")) {
                s.Title += (line.Raw.size() > 7 ? line.Raw.substr(7) : "") + '\r';
              }
            },
            true),
        batch,
        Flag("/SHARING", &RunSettings::Sharing),
        Custom("/REPORT=",
               [](const OptionLineForms& line, RunSettings& s) {
                 if (!Contains(line.Packed, "/REPORT=")) return;
                 // A report is a new file of the user's, named as written.
                 std::string packed_raw = line.Raw + ' ';
                 PackOptionLine(packed_raw);
                 // With the keyword present `previous` is never the result; when the two packed
                 // forms differ in length the upper-cased value is taken.
                 s.Report = OptionValueAsWritten(line.Packed, packed_raw, "/REPORT=", s.Report);
               }),
        Text("/SCANDIR=", &RunSettings::ScanDir),
        Text("/SCANMASK=", &RunSettings::ScanMask),
        Custom("/SCANDATE=",
               [](const OptionLineForms& line, RunSettings& s) {
                 if (!Contains(line.Packed, "/SCANDATE=")) return;
                 // Any other value, an empty one included, turns ScanDateNewest off.
                 s.ScanDateNewest = OptionValue(line.Packed, "/SCANDATE=", "") == "NEWEST";
               }),
        Flag("/NEWONLY", &RunSettings::NewOnly),
        Flag("/UPDATECHANGED", &RunSettings::UpdateChanged),
        Flag("/DROPMISSING", &RunSettings::DropMissing),
        Custom("/STARTFORMAT=",
               [](const OptionLineForms& line, RunSettings& s) {
                 if (!Contains(line.Packed, "/STARTFORMAT=")) return;
                 const std::string value = OptionValue(line.Packed, "/STARTFORMAT=", "");
                 if (value == "FIXED") s.StartFormat = StartListing::Fixed;
                 if (value == "FILESBBS") s.StartFormat = StartListing::FilesBbs;
                 if (value == "DESCRIPTION") s.StartFormat = StartListing::Description;
               }),
        Custom("/EXPORT=",
               [](const OptionLineForms& line, RunSettings& s) {
                 if (!Contains(line.Packed, "/EXPORT=")) return;
                 // Every /EXPORT= on the line is read; a malformed value is skipped, and an entry
                 // of the same file name, compared with its case, is replaced and moved to the
                 // end.
                 for (const std::string& value : ValuesAsWritten(line, "/EXPORT=")) {
                   ExportSetting wanted;
                   if (!ReadExport(value, wanted)) continue;
                   auto same_name = [&wanted](const ExportSetting& e) {
                     return e.Name == wanted.Name;
                   };
                   std::erase_if(s.Exports, same_name);
                   s.Exports.push_back(std::move(wanted));
                 }
               }),
        Custom("/NEWFILES=",
               [](const OptionLineForms& line, RunSettings& s) {
                 if (Contains(line.Packed, "/NEWFILES="))
                   ValueAsWritten(line, "/NEWFILES=", s.NewFiles);
               }),
        Number("/NEWDAYS=", &RunSettings::NewDays),
        Custom("/ALLFILES=",
               [](const OptionLineForms& line, RunSettings& s) {
                 if (Contains(line.Packed, "/ALLFILES="))
                   ValueAsWritten(line, "/ALLFILES=", s.AllFiles);
               }),
        OptionKeyword{"/RUN", Form::ReaderOnly},
    };
  }();
  return keywords;
}

void ApplyKeyword(const OptionKeyword& keyword, const OptionLineForms& line,
                  RunSettings& settings) {
  // BeforePacking keywords read the upper-cased line with its blanks; all others read the packed
  // one.
  const std::string& text = keyword.BeforePacking ? line.Upper : line.Packed;
  switch (keyword.form) {
    case Form::Flag:
      // A line without the word leaves the setting alone; a match writes FlagValue, which may be
      // false.
      if (Contains(text, keyword.Word)) settings.*keyword.Flag = keyword.FlagValue;
      break;
    case Form::Number:
      if (Contains(text, keyword.Word)) {
        // The value runs to the next slash, so "/NEWLEN=80/BATCH/" reads 80.
        settings.*keyword.Number = ReadOptionNumber(OptionValue(text, keyword.Word, ""));
      }
      break;
    case Form::Text:
      // Always assigned, with the current value as fallback, so a missing keyword changes nothing
      // while "/STARTDIR=/" sets it empty.
      settings.*keyword.Text = OptionValue(text, keyword.Word, settings.*keyword.Text);
      break;
    case Form::Custom:
      keyword.Custom(line, settings);
      break;
    case Form::ReaderOnly:
      break;
  }
}
