// FILES.BBS written from a new directory and read back gives the same entries.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "outputs/entry_fields.h"
#include "outputs/files_bbs_writer.h"
#include "outputs/output_fixture.h"
#include "start/files_bbs_reader.h"
#include "start/listing_reader_fixture.h"

namespace {

using output_fixture::Feed;
using output_fixture::FixtureEntry;
using output_fixture::Record;
using output_fixture::WrittenFile;

// These are owned copies of the compared fields, since the views of EntryFields point into lines
// that end with the reading loop; the size is the number SizeValue reads, else 0.
struct Fields {
  std::string Name;
  unsigned long long Size;
  std::string Date;
  std::string Description;
  std::vector<std::string> Ext;
  bool operator==(const Fields&) const = default;
};

// The category is left out, because the read entries get a made-up "UNC" category and would differ
// there.
Fields FieldsOf(const WrittenEntry& entry) {
  EntryFields fields;
  ReadEntryFields(entry, fields);
  Fields result{
      std::string(fields.Name), 0, std::string(fields.Date), std::string(fields.Description), {}};
  SizeValue(fields.Size, result.Size);
  for (std::string_view text : fields.ExtTexts) result.Ext.emplace_back(text);
  return result;
}

// gtest calls this PrintTo to show a Fields when a comparison fails: the fields joined by bars,
// with each extended text after "|+".
void PrintTo(const Fields& f, std::ostream* out) {
  *out << f.Name << "|" << f.Size << "|" << f.Date << "|" << f.Description;
  for (const std::string& ext : f.Ext) *out << "|+" << ext;
}

// The written listing must give back each file's fields: extended texts starting with a bar or
// "[00]", an empty one, a folded text, a missing description, upper-half bytes and a 13-character
// name.
TEST(FilesBbsRoundTripTest, ReadsBackWhatWasWritten) {
  //                       1        10        20        30
  //                       1234567890123456789012345678901234
  const std::vector<FixtureEntry> directory = {
      {"\\EKD header", {}, -1},
      {"* Section heading", {}, -2},
      {Record("ARCHIVE.ZIP   123,456  01-02-93  An archive", "UNC"),
       {Record("  More about it", "  ."), Record("  |  a bar and blanks", "  ."), Record("", "  ."),
        Record("  [00] looks like a counter", "  .")},
       3},
      {Record("NODESC.TXT         10  12-31-99", "TXT"), {}, 7},
      {Record("FOLDED.ARJ         77  02-29-00  Folded  text follows", "GAM") +
           std::string(FoldMark) + Record("  the folded line", "  ."),
       {},
       8},
      {Record("LOWER.lzh          99  07-04-26  \xb0\xb1 art \xdb", "UNC"), {}, 9},
      {Record("THIRTEEN.ZIPX      11  01-01-95  Too long for the readers", "UNC"), {}, 10},
  };
  WrittenFile written;
  FilesBbsWriter writer(written.Out());
  Feed(writer, directory);

  // The files of the area, as the listing's folder holds them.
  std::vector<Fields> expected;
  // This is the folder the reader looks files up in, from name to size and date; std::less<> lets
  // find take a string_view.
  std::map<std::string, ListedFile, std::less<>> folder;
  for (const FixtureEntry& entry : directory) {
    // Negative line numbers mark the header and comment lines, which name no file.
    if (entry.LineNumber < 0) continue;
    WrittenEntry written_entry{entry.Line, {}, entry.LineNumber};
    for (const std::string& ext : entry.Ext) written_entry.Ext.push_back(ext);
    Fields fields = FieldsOf(written_entry);
    Date date{};
    // Every fixture date must read with the default pivot: "07-04-26" becomes 2026, since 26 is
    // below 80.
    ASSERT_TRUE(DateValue(fields.Date, DefaultCenturyPivot, date)) << fields.Date;
    folder[fields.Name] = {fields.Size, date};
    // THIRTEEN.ZIPX stays in the folder but is not expected back, because the reader excludes it.
    if (fields.Name.size() <= 12) expected.push_back(fields);
  }
  // Gives the reader the folder's size and date for a name, and false when the folder has no such
  // name.
  auto lookup = [&folder](std::string_view name, ListedFile& file) {
    auto found = folder.find(name);
    if (found == folder.end()) return false;
    file = found->second;
    return true;
  };

  FilesBbsReader reader(listing_fixture::Listing(written.Bytes()), lookup);
  std::vector<Fields> read;
  std::vector<std::string> comments;
  std::vector<std::string> excluded;
  StartItem item;
  while (reader.Next(item)) {
    if (item.kind == StartItem::Kind::Comment) {
      comments.push_back(item.Line);
    } else if (item.kind == StartItem::Kind::Excluded) {
      excluded.push_back(item.Reason + ": " + item.Line);
    } else {
      // The item's line is an entry line without its record's end: give it one.
      const std::string line = Record(item.Line, "UNC");
      WrittenEntry entry{line, {}, item.LineNumber};
      const std::vector<std::string> ext_lines = [&] {
        std::vector<std::string> lines;
        // item.Ext counts from 1; each text gets the "  ." end of the fixture's extended records.
        for (int k = 1; k <= item.Ext.Count(); ++k) lines.push_back(Record(item.Ext[k], "  ."));
        return lines;
      }();
      for (const std::string& ext : ext_lines) entry.Ext.push_back(ext);
      read.push_back(FieldsOf(entry));
    }
  }
  EXPECT_EQ(read, expected);
  // FilesBbsWriter drops the EKD header line, so only the section heading comes back as a comment.
  EXPECT_EQ(comments, std::vector<std::string>{"* Section heading"});
  EXPECT_EQ(excluded,
            std::vector<std::string>{
                "name longer than 12 characters: THIRTEEN.ZIPX Too long for the readers"});
}

}  // namespace
