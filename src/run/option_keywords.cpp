#include "run/option_keywords.h"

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
  OptionKeyword keyword{word, Form::Custom, rest_of_line, rest_of_line};
  keyword.Custom = apply;
  return keyword;
}

}  // namespace

const std::vector<OptionKeyword>& OptionKeywords() {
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
              if (Contains(line.Upper, "/ADDDESC=")) s.AddDesc = TrimmedRest(line.Raw, 9);
            },
            true),
        Text("/ADDCAT=", &RunSettings::AddCat),
        OptionKeyword{"/REPLACECAT=", Form::ReaderOnly},
        Custom(
            "/HEADER=",
            [](const OptionLineForms& line, RunSettings& s) {
              if (Contains(line.Upper, "/HEADER=")) s.Header = TrimmedRest(line.Upper, 8);
            },
            true),
        Custom(
            "/TITLE=",
            [](const OptionLineForms& line, RunSettings& s) {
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
                 s.Report = OptionValueAsWritten(line.Packed, packed_raw, "/REPORT=", s.Report);
               }),
        Text("/SCANDIR=", &RunSettings::ScanDir),
        Text("/SCANMASK=", &RunSettings::ScanMask),
        Custom("/SCANDATE=",
               [](const OptionLineForms& line, RunSettings& s) {
                 if (!Contains(line.Packed, "/SCANDATE=")) return;
                 s.ScanDateNewest = OptionValue(line.Packed, "/SCANDATE=", "") == "NEWEST";
               }),
        Flag("/NEWONLY", &RunSettings::NewOnly),
        Flag("/UPDATECHANGED", &RunSettings::UpdateChanged),
        Flag("/DROPMISSING", &RunSettings::DropMissing),
        OptionKeyword{"/RUN", Form::ReaderOnly},
    };
  }();
  return keywords;
}

void ApplyKeyword(const OptionKeyword& keyword, const OptionLineForms& line,
                  RunSettings& settings) {
  const std::string& text = keyword.BeforePacking ? line.Upper : line.Packed;
  switch (keyword.form) {
    case Form::Flag:
      if (Contains(text, keyword.Word)) settings.*keyword.Flag = keyword.FlagValue;
      break;
    case Form::Number:
      if (Contains(text, keyword.Word)) {
        settings.*keyword.Number = ReadOptionNumber(OptionValue(text, keyword.Word, ""));
      }
      break;
    case Form::Text:
      settings.*keyword.Text = OptionValue(text, keyword.Word, settings.*keyword.Text);
      break;
    case Form::Custom:
      keyword.Custom(line, settings);
      break;
    case Form::ReaderOnly:
      break;
  }
}
