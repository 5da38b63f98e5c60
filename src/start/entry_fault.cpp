/*
 * Decides why a start entry is left out and gives the reason in words. NameFieldFault checks the
 * raw name field, with the dot check first. ConversionFault converts the line into a blank record
 * of the EKD minimum length. When that conversion fails, it converts again with the size column
 * switched off, to tell a bad name from a bad size.
 */
#include "start/entry_fault.h"

#include <string>

#include "core/ekd_layout.h"
#include "core/text_fields.h"
#include "start/field_conversion.h"

EntryFault NameFieldFault(std::string_view name_field) {
  static constexpr ByteSet bad_chars(BadNameChars);
  if (!name_field.empty() && name_field[0] == '.') return EntryFault::LeadingDot;
  if (bad_chars.AnyOf(name_field)) return EntryFault::BadCharInName;
  return EntryFault::None;
}

EntryFault ConversionFault(std::string_view line, const RunSettings& settings) {
  std::string record(Ekd::MinLineLen, ' ');
  bool valid = true;
  ConvertStartLine(line, settings, record, valid);
  if (valid) return EntryFault::None;
  // The name alone decides whether the name is at fault; otherwise it is the size.
  RunSettings name_only = settings;
  // With StartSizeAt 0, ConvertSize returns at once and only ConvertName can clear valid. A second
  // failure therefore blames the name; otherwise the first failure came from the size.
  name_only.StartSizeAt = 0;
  record.assign(Ekd::MinLineLen, ' ');
  valid = true;
  ConvertStartLine(line, name_only, record, valid);
  return valid ? EntryFault::InvalidSize : EntryFault::InvalidName;
}

const char* FaultText(EntryFault fault) {
  switch (fault) {
    case EntryFault::None:
      return "valid";
    case EntryFault::BadCharInName:
      return "bad character in name";
    case EntryFault::LeadingDot:
      return "name begins with \".\"";
    case EntryFault::Invalid:
      return "invalid entry";
    case EntryFault::InvalidName:
      return "invalid name after conversion";
    case EntryFault::InvalidSize:
      return "invalid size";
  }
  // Reached only for a value outside the listed cases, which gets empty text.
  return "";
}
