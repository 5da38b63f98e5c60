#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

// The rules by which a file of a scanned upload folder becomes a start entry: which names are
// taken, which can stand in the EKD name field, and the entry line made of a file.

// Why a file of a scanned folder is not taken (Taken when it is).
enum class ScanSkip : std::uint8_t {
  Taken,
  SubFolder,      // a folder: its files are not scanned
  NotRegular,     // a named pipe, a device, a socket, or a link that leads to none of these
  Hidden,         // the name begins with "."
  ListingFile,    // a listing or description file (FILE_ID.DIZ, FILES.BBS ...)
  TemporaryFile,  // a temporary file of this program or of GETDIZ.BAT
  OwnFile,        // a file of the run itself (configuration, target, new directory, report ...)
  NoMaskMatch,    // matches none of the masks
  BadName,        // cannot be an EKD name (ScanNameFault says why)
  SizeTooWide,    // its size does not fit beside its name in the entry line
};

// Why a name cannot stand in the EKD name field (None when it can).
enum class ScanNameFault : std::uint8_t {
  None,
  TooLong,     // longer than 12 characters
  Blank,       // holds a blank
  BadChar,     // holds a character of BadNameChars
  LeadingDot,  // begins with "."
  LateDot,     // its first dot stands after position 9 (a base name longer than 8)
  // holds a control byte (a line end would split the entry line in two) or the fold mark
  // (the next reader would take what follows it for extended text)
  ControlByte,
};

// The reasons in words, for a report.
const char* ScanSkipText(ScanSkip skip);
const char* ScanNameFaultText(ScanNameFault fault);

ScanNameFault EkdNameFault(std::string_view name);

// Hidden, ListingFile or TemporaryFile for the names a scan never takes whatever the masks
// say; Taken otherwise. Letter case is ignored for a..z.
ScanSkip NeverScannedName(std::string_view name);

// True when `name` matches `mask`: "*" any run of characters, "?" any one character, a..z
// equal to A..Z, every other byte only to itself.
bool MatchesMask(std::string_view name, std::string_view mask);
// True when `name` matches one of the comma-separated `masks` (blanks around each mask are
// not part of it); a list without masks matches every name.
bool MatchesAnyMask(std::string_view name, std::string_view masks);

// The size with a comma between each group of three digits: "1,234,567".
std::string SizeWithCommas(std::uint64_t size);
// MM-DD-YY of `time` in local time ("00-00-00" for a time the system cannot break down).
std::string EkdDate(std::time_t time);

// The size text of the entry line of a file of that name: with commas when they fit between
// the name (and a blank after it) and column 21, else the digits alone; empty when not even
// they fit.
std::string ScanSizeText(std::string_view name, std::uint64_t size);

// The start entry line of a file: the name as on disk from column 1, the size right-aligned
// to column 21, the date MM-DD-YY from column 24 and `description` (whole, however long) from
// column 34; the size as ScanSizeText gives it. Returns false, and leaves `line` alone, when not
// even the digits fit: the size would overwrite the name.
bool MakeScanEntryLine(std::string_view name, std::uint64_t size, std::time_t modified,
                       std::string_view description, std::string& line);
