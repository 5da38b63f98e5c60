// What a folder scan asks of the archive reader: the first description member of several
// names, and the newest member time. Archives made at test time by zip and bsdtar.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/libarchive_reader.h"
#include "support/archive_folder.h"

namespace {

// The order is the order of preference: `which` indexes this array, so a DIZ anywhere in an
// archive wins over the other two names.
constexpr std::array<std::string_view, 3> DescriptionNames = {"FILE_ID.DIZ", "DESC.SDI",
                                                              "FILE_ID.ANS"};

// The interface's own ReadFirstMember (a name at a time) over the real reader.
class NameByNameReader : public ArchiveReader {
 public:
  // Only these two methods are overridden, so ReadFirstMember here is the interface's own loop. It
  // asks for one name after another and returns at the first answer other than Absent.
  MemberRead ReadMember(const std::string& path, ArchiveType type, std::string_view member_name,
                        std::size_t limit, std::string* bytes) override {
    return real_.ReadMember(path, type, member_name, limit, bytes);
  }
  MemberRead NewestMemberTime(const std::string& path, ArchiveType type,
                              std::int64_t* newest) override {
    return real_.NewestMemberTime(path, type, newest);
  }

 private:
  LibArchiveReader real_;
};

class ArchiveScanTest : public ArchiveFolderTest {
 protected:
  LibArchiveReader reader_;
};

TEST_F(ArchiveScanTest, TheFirstDescriptionByPreferenceIsTaken) {
  struct Case {
    const char* archive;
    std::vector<std::pair<std::string, std::string>> members;
    std::string options;
    MemberRead expected;
    std::size_t which;
    std::string text;
  };
  // In all.zip the DIZ is the last member stored, yet index 0 is taken. desc.sdi and file_id.ans
  // show that names match whatever the case of a..z. The encrypted member of secret.zip counts as
  // absent.
  const Case cases[] = {
      {"all.zip",
       {{"FILE_ID.ANS", "ans"}, {"desc.sdi", "sdi"}, {"FILE_ID.DIZ", "diz"}},
       "",
       MemberRead::Taken,
       0,
       "diz"},
      {"sdi.zip", {{"FILE_ID.ANS", "ans"}, {"DESC.SDI", "sdi"}}, "", MemberRead::Taken, 1, "sdi"},
      {"ans.zip", {{"README", "r"}, {"file_id.ans", "ans"}}, "", MemberRead::Taken, 2, "ans"},
      {"none.zip", {{"README", "r"}}, "", MemberRead::Absent, 0, ""},
      {"secret.zip", {{"FILE_ID.DIZ", "diz"}}, "-P password", MemberRead::Absent, 0, ""},
  };
  NameByNameReader name_by_name;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive);
    Zip(c.archive, c.members, c.options);
    // Both readers run every case, so the real reader's own ReadFirstMember must agree with the
    // name-by-name loop.
    for (ArchiveReader* reader :
         {static_cast<ArchiveReader*>(&reader_), static_cast<ArchiveReader*>(&name_by_name)}) {
      // Seeded so that a reader that takes a member is seen to overwrite both; on other answers
      // they are not checked.
      std::string bytes = "before";
      std::size_t which = 99;
      EXPECT_EQ(reader->ReadFirstMember(folder_ / c.archive, ArchiveType::Zip, DescriptionNames,
                                        1000, &bytes, &which),
                c.expected);
      if (c.expected == MemberRead::Taken) {
        EXPECT_EQ(which, c.which);
        EXPECT_EQ(bytes, c.text);
      }
    }
  }
  // A member that is no plain file leaves its name to the next one.
  ASSERT_EQ(Shell("mkdir -p w && echo secret > w/s && ln -s s w/FILE_ID.DIZ && echo sdi > "
                  "w/DESC.SDI && cd w && zip -q -y ../link.zip FILE_ID.DIZ DESC.SDI"),
            0);
  // zip -y stores FILE_ID.DIZ as a link, which counts as absent, so DESC.SDI at index 1 is taken;
  // its bytes keep the newline that echo wrote.
  std::string bytes;
  std::size_t which = 99;
  EXPECT_EQ(reader_.ReadFirstMember(folder_ / "link.zip", ArchiveType::Zip, DescriptionNames, 1000,
                                    &bytes, &which),
            MemberRead::Taken);
  EXPECT_EQ(which, 1u);
  EXPECT_EQ(bytes, "sdi\n");
  // An unreadable archive ends the search at the first name: Unreadable is returned rather than
  // Absent.
  folder_.Write("text.zip", "no archive");
  EXPECT_EQ(reader_.ReadFirstMember(folder_ / "text.zip", ArchiveType::Zip, DescriptionNames, 1000,
                                    &bytes, &which),
            MemberRead::Unreadable);
}

TEST_F(ArchiveScanTest, NewestMemberTimeReadsTheHeaders) {
  // The newest time goes to the member stored second, so neither the first nor the last member
  // alone gives the answer; the 7z case expects the same number.
  Zip("times.zip", {{"OLD.TXT", "o"}, {"NEW.TXT", "n"}, {"MID.TXT", "m"}}, "",
      {"2001-02-03 04:05:06", "2011-12-13 14:15:16", "2005-01-01 00:00:00"});
  ASSERT_EQ(Shell("bsdtar --format 7zip -cf times.7z -C work OLD.TXT NEW.TXT MID.TXT"), 0);
  // An archive of no member at all, the end record alone, is not one the library takes: the
  // file's own time stands for it.
  folder_.Write("empty.zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'));
  folder_.Write("text.zip", "no archive");
  ASSERT_EQ(mkfifo((folder_ / "pipe.zip").c_str(), 0644), 0);  // must not hang
  struct Case {
    const char* archive;
    ArchiveType type;
    MemberRead expected;
    std::int64_t newest;
  };
  // Reading times.7z as Zip gives Unreadable, so the type asked for is not guessed past. A pipe,
  // plain text and a missing file also give Unreadable, which tells the caller to use the file's
  // own time.
  const Case cases[] = {
      {"times.zip", ArchiveType::Zip, MemberRead::Taken, 1323785716},
      {"times.7z", ArchiveType::SevenZip, MemberRead::Taken, 1323785716},
      {"times.7z", ArchiveType::Zip, MemberRead::Unreadable, 0},
      {"empty.zip", ArchiveType::Zip, MemberRead::Unreadable, 0},
      {"text.zip", ArchiveType::Zip, MemberRead::Unreadable, 0},
      {"pipe.zip", ArchiveType::Zip, MemberRead::Unreadable, 0},
      {"missing.zip", ArchiveType::Zip, MemberRead::Unreadable, 0},
  };
  for (const Case& c : cases) {
    // -1 marks the value as untouched: only a Taken answer may set it.
    std::int64_t newest = -1;
    EXPECT_EQ(reader_.NewestMemberTime(folder_ / c.archive, c.type, &newest), c.expected)
        << c.archive;
    EXPECT_EQ(newest, c.expected == MemberRead::Taken ? c.newest : -1) << c.archive;
  }
}

}  // namespace
