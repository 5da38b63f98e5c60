/*
 * Tests LibArchiveReader on archives built in a scratch folder through the Zip, Shell and folder_
 * helpers inherited from ArchiveFolderTest. The cases cover which member counts as a match,
 * refusing links, folders and paths that leave the archive, the byte limit, Unreadable for
 * damaged, foreign or missing files, and a format bound to its archive type. They also cover
 * reading archive bytes held in memory, and LibArchiveLibrary loading only a library that has
 * every function.
 */
#include "platform/libarchive_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/libarchive_library.h"
#include "support/archive_folder.h"

namespace {

class LibArchiveReaderTest : public ArchiveFolderTest {
 protected:
  MemberRead Read(const std::string& archive, std::string* bytes,
                  ArchiveType type = ArchiveType::Zip, std::size_t limit = 1 << 20) {
    // Every read through this helper looks for FILE_ID.DIZ, the name the cases and patches are
    // built around.
    return reader_.ReadMember(folder_ / archive, type, "FILE_ID.DIZ", limit, bytes);
  }
  // Replaces every `from` in the file by `to` (of the same length).
  void Patch(const std::string& archive, const std::string& from, const std::string& to) {
    std::string bytes = folder_.Read(archive);
    // Because `to` has the same length as `from`, the name lengths and offsets recorded in the
    // archive's headers stay right. The name appears in both the local and the central header, so
    // every occurrence is replaced, not just the first.
    for (std::string::size_type at; (at = bytes.find(from)) != std::string::npos;) {
      bytes.replace(at, from.size(), to);
    }
    folder_.Write(archive, bytes);
  }

  LibArchiveReader reader_;
};

TEST_F(LibArchiveReaderTest, TakesTheFirstTopLevelMemberOfTheNameInAnyCase) {
  struct Case {
    const char* name;
    std::initializer_list<std::pair<std::string, std::string>> members;
    std::string options;
    MemberRead expected;
    std::string text;
  };
  const std::string big(100000, 'b');  // larger than one read of the data
  const Case cases[] = {
      {"upper case, stored",
       {{"A.TXT", "a"}, {"FILE_ID.DIZ", "Upper\r\n"}},
       "-0",
       MemberRead::Taken,
       "Upper\r\n"},
      {"lower case, deflated", {{"file_id.diz", big}}, "-9", MemberRead::Taken, big},
      {"bzip2", {{"File_Id.Diz", "Bzipped\n"}}, "-Z bzip2", MemberRead::Taken, "Bzipped\n"},
      {"zip64", {{"FILE_ID.DIZ", "Sixty-four"}}, "-fz", MemberRead::Taken, "Sixty-four"},
      {"empty member", {{"FILE_ID.DIZ", ""}}, "", MemberRead::Taken, ""},
      {"in a subfolder only", {{"SUB/FILE_ID.DIZ", "Deeper"}}, "", MemberRead::Absent, ""},
      {"none", {{"README", "text"}}, "", MemberRead::Absent, ""},
      {"similar names",
       {{"FILE_ID.DIZ.BAK", "x"}, {"XFILE_ID.DIZ", "y"}},
       "",
       MemberRead::Absent,
       ""},
      {"encrypted", {{"FILE_ID.DIZ", "Secret"}}, "-P password", MemberRead::Absent, ""},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string archive = "case" + std::to_string(++number) + ".zip";
    Zip(archive, c.members, c.options);
    // Prefilled so that a Taken result proves the reader replaces the string's contents; the empty
    // member must come back as "", not as this text.
    std::string bytes = "left from before";
    EXPECT_EQ(Read(archive, &bytes), c.expected);
    if (c.expected == MemberRead::Taken) {
      // The failure message shows only the size, so the 100000-byte case does not print its whole
      // text.
      EXPECT_TRUE(bytes == c.text) << bytes.size();
    }
  }
}

TEST_F(LibArchiveReaderTest, LinksFoldersAndPathsOutsideAreNotTaken) {
  // The folder w holds a directory named FILE_ID.DIZ and a symbolic link file_id.diz to w/secret.
  // Because zip -y stores the link itself, link.zip holds a link entry and folder.zip a directory
  // entry.
  ASSERT_EQ(Shell("mkdir -p w/FILE_ID.DIZ && echo secret > w/secret && "
                  "ln -s secret w/file_id.diz && cd w && zip -q -y ../link.zip file_id.diz && "
                  "zip -q -r ../folder.zip FILE_ID.DIZ"),
            0);
  // Member names made with the same length and patched into the archive.
  Zip("dotdot.zip", {{"xxxFILE_ID.DIZ", "Outside"}});
  // Both names are 14 bytes, so the patched archive gets a member that would land one folder up.
  Patch("dotdot.zip", "xxxFILE_ID.DIZ", "../FILE_ID.DIZ");
  Zip("rooted.zip", {{"xFILE_ID.DIZ", "Rooted"}});
  // Both names are 12 bytes; the result is a member with a rooted path.
  Patch("rooted.zip", "xFILE_ID.DIZ", "/FILE_ID.DIZ");
  for (const char* archive : {"link.zip", "folder.zip", "dotdot.zip", "rooted.zip"}) {
    std::string bytes;
    EXPECT_EQ(Read(archive, &bytes), MemberRead::Absent) << archive;
  }
}

TEST_F(LibArchiveReaderTest, ReadsNoMoreThanTheLimit) {
  Zip("long.zip", {{"FILE_ID.DIZ", std::string(300000, 'L')}});
  std::string bytes;
  // A member of 300000 bytes read with a limit of 70000 still counts as Taken, with exactly the
  // first 70000 bytes.
  ASSERT_EQ(Read("long.zip", &bytes, ArchiveType::Zip, 70000), MemberRead::Taken);
  EXPECT_EQ(bytes, std::string(70000, 'L'));
}

// What the library cannot read is left to the user's command.
TEST_F(LibArchiveReaderTest, DamagedForeignAndUnknownMethodsAreUnreadable) {
  Zip("good.zip", {{"FILE_ID.DIZ", "Stored text"}}, "-0");
  const std::string good = folder_.Read("good.zip");
  // The method fields of the local and the central header say Implode (6).
  std::string imploded = good;
  for (const std::string& signature : {std::string("PK\x03\x04"), std::string("PK\x01\x02")}) {
    const std::string::size_type at = imploded.find(signature);
    ASSERT_NE(at, std::string::npos);
    // The method field lies 8 bytes into a local header (4 signature, 2 version, 2 flags) and 10
    // bytes into a central header, which also has 2 bytes for the version made by. The third
    // signature byte is 3 only in the local header. good.zip has one member, so the first match of
    // each signature is the one to patch.
    imploded[at + (signature[2] == 3 ? 8 : 10)] = 6;
  }
  folder_.Write("imploded.zip", imploded);
  folder_.Write("cut.zip", good.substr(0, good.size() / 2));
  folder_.Write("text.zip", "This is no archive at all\r\n");
  folder_.Write("empty.zip", "");
  ASSERT_EQ(Shell("bsdtar --format ustar -cf tar.zip -C work FILE_ID.DIZ"), 0);
  // Opening a FIFO for reading blocks until a writer appears, so this case hangs unless the reader
  // turns it down as Unreadable.
  ASSERT_EQ(mkfifo((folder_ / "pipe.zip").c_str(), 0644), 0);  // must not hang
  for (const char* archive :
       {"imploded.zip", "cut.zip", "text.zip", "empty.zip", "tar.zip", "pipe.zip", "none.zip"}) {
    std::string bytes;
    EXPECT_EQ(Read(archive, &bytes), MemberRead::Unreadable) << archive;
  }
}

TEST_F(LibArchiveReaderTest, SevenZipArchivesAreReadOnlyAsSevenZip) {
  Zip("plain.zip", {{"FILE_ID.DIZ", "Zipped"}});
  ASSERT_EQ(Shell("bsdtar --format 7zip -cf seven.7z -C work README FILE_ID.DIZ || "
                  "bsdtar --format 7zip -cf seven.7z -C work FILE_ID.DIZ"),
            0);
  std::string bytes;
  EXPECT_EQ(Read("seven.7z", &bytes, ArchiveType::SevenZip), MemberRead::Taken);
  EXPECT_EQ(bytes, "Zipped");
  // The same 7z file asked for as a Zip is Unreadable, since only the format of the given type is
  // enabled.
  EXPECT_EQ(Read("seven.7z", &bytes, ArchiveType::Zip), MemberRead::Unreadable);
  EXPECT_EQ(Read("plain.zip", &bytes, ArchiveType::SevenZip), MemberRead::Unreadable);
}

TEST_F(LibArchiveReaderTest, ArchivesInMemoryReadAsOnDisk) {
  Zip("memory.zip", {{"NOTE", "n"}, {"file_id.diz", "In memory"}});
  const std::string archive = folder_.Read("memory.zip");
  std::string bytes;
  EXPECT_EQ(reader_.ReadMemberFromBytes(archive, ArchiveType::Zip, "FILE_ID.DIZ", 100, &bytes),
            MemberRead::Taken);
  EXPECT_EQ(bytes, "In memory");
  // Dropping the first byte breaks the archive's start, so the in-memory path reports damage as on
  // disk.
  EXPECT_EQ(
      reader_.ReadMemberFromBytes(archive.substr(1), ArchiveType::Zip, "FILE_ID.DIZ", 100, &bytes),
      MemberRead::Unreadable);
}

}  // namespace

TEST(LibArchiveLibraryTest, LoadsOnlyALibraryWithEveryFunction) {
  const std::unique_ptr<LibArchiveLibrary> library = LibArchiveLibrary::Load();
  ASSERT_NE(library, nullptr);
  EXPECT_NE(library->archive_read_new, nullptr);
  EXPECT_NE(library->archive_entry_mtime, nullptr);
  // No such library, and a library that lacks the functions.
  EXPECT_EQ(LibArchiveLibrary::LoadNamed("libtalvex-no-such-library.so.1"), nullptr);
  // libz.so.1 loads but lacks the archive functions, so LoadNamed returns null.
  EXPECT_EQ(LibArchiveLibrary::LoadNamed("libz.so.1"), nullptr);
}
