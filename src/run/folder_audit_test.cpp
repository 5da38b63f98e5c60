// `talvex --audit` on in-memory files: the findings of each scanned area and across areas.

#include "run/folder_audit.h"

#include <gtest/gtest.h>

#include "console/byte_sink.h"
#include "support/rig.h"

namespace {

// Hashes the in-memory files; records each file read.
class MemoryHasher : public ContentHasher {
 public:
  // Digests the MemoryFileSystem's contents, so equal strings give equal digests; a name not held
  // there returns 53 and leaves the digest untouched.
  explicit MemoryHasher(MemoryFileSystem& files) : files_(files) {}
  int HashFile(const std::string& name, Sha256Digest* digest) override {
    Read.push_back(name);
    const auto found = files_.Files.find(name);
    if (found == files_.Files.end()) return 53;
    *digest = Sha256Of(found->second);
    return 0;
  }
  // Every name asked for, in order, so a test can check which files were read.
  std::vector<std::string> Read;

 private:
  MemoryFileSystem& files_;
};

// Builds one listing line: the name padded so the size ends at column 21, as Entry("FOO.ZIP",
// "10") gives 19 characters of name and blanks before "10", then the fixed rest of the line; a
// longer name is cut to fit.
std::string Entry(const std::string& name, const std::string& size) {
  std::string line = name;
  line.resize(21 - size.size(), ' ');
  return Rec(line + size + "  01-02-93  text", 79, "UNC") + "\r\n";
}

struct FolderAuditTest : ::testing::Test {
  // Each call writes the configuration, clears the output and runs a fresh FolderAudit, so the
  // finding count starts at zero; hasher.Read is kept across calls.
  int Audit(const std::string& config) {
    files.Files["AUDIT.CFG"] = config;
    out.clear();
    return FolderAudit(files, hasher, clock, sink).Main("AUDIT.CFG");
  }
  MemoryFileSystem files;
  MemoryHasher hasher{files};
  FixedClock clock;
  std::string out;
  StringSink sink{out};
};

TEST_F(FolderAuditTest, NamesEachFindingOnALineOfItsOwn) {
  files.Files["A1\\FOO.ZIP"] = "same bytes";
  files.Files["A1\\BAR.ZIP"] = "bar";
  files.Files["A1\\NEW.ZIP"] = "unlisted";
  files.Files["A2\\copy.zip"] = "same bytes";
  files.Files["A2\\ONE.ZIP"] = "12345";
  files.Files["M1.DIR"] = Rec("* area one", 79) + "\r\n" + Entry("FOO.ZIP", "10") +
                          Entry("BAR.ZIP", "1,234") + Entry("GONE.ZIP", "7");
  files.Files["M2.DIR"] = Entry("COPY.ZIP", "10") + Entry("ONE.ZIP", "5") + Entry("bar.zip", "3");
  // The third run has an empty /SCANDIR= and is skipped, so two areas are audited; copy.zip on
  // disk matches the listed COPY.ZIP, while bar.zip is found listed in both targets.
  EXPECT_EQ(Audit("/SCANDIR=A1 /MERGETO=M1.DIR\r\n/RUN\r\n"
                  "/SCANDIR=A2 /MERGETO=M2.DIR\r\n/RUN\r\n"
                  "/SCANDIR= /STARTDIR=LISTING.TXT /MERGETO=M3.DIR\r\n/RUN\r\n"),
            5);
  EXPECT_EQ(out,
            "M1.DIR:3: BAR.ZIP listed with 1,234 bytes, 3 in A1\n"
            "M1.DIR:4: GONE.ZIP listed, not in A1\n"
            "M1.DIR: NEW.ZIP in A1, not listed\n"
            "M2.DIR:3: bar.zip listed, not in A2\n"
            "M2.DIR:3: bar.zip also listed at M1.DIR:3\n"
            "A2\\copy.zip: same content as A1\\FOO.ZIP\n"
            "AUDIT.CFG: 2 scanned areas audited, 6 findings\n");
  // Only the files that share a size are read.
  EXPECT_EQ(hasher.Read, (std::vector<std::string>{"A1\\FOO.ZIP", "A2\\copy.zip"}));
}

TEST_F(FolderAuditTest, CleanAreasAndMissingOnes) {
  files.Files["A1\\FOO.ZIP"] = "foo";
  files.Files["M1.DIR"] = Entry("FOO.ZIP", "3");
  files.Files["A1\\BAR.ZIP"] = "bar";
  files.Files["M1.DIR"] += Entry("BAR.ZIP", "3");
  // A second run over the same folder and target finds nothing of itself.
  EXPECT_EQ(Audit("/SCANDIR=A1 /MERGETO=M1.DIR\r\n/RUN\r\n/RUN\r\n"), 0);
  EXPECT_EQ(out, "AUDIT.CFG: 2 scanned areas audited, 0 findings\n");
  // A folder that does not exist yields one Unreadable finding, which alone makes the status 5.
  EXPECT_EQ(Audit("/SCANDIR=NOWHERE /MERGETO=M1.DIR\r\n/RUN\r\n"), 5);
  EXPECT_EQ(out,
            "NOWHERE: not read, error 53\n"
            "AUDIT.CFG: 1 scanned areas audited, 1 findings\n");
  // Without the configuration file Main stops with status 4 before reading any run.
  files.Files.erase("AUDIT.CFG");
  EXPECT_EQ(FolderAudit(files, hasher, clock, sink).Main("AUDIT.CFG"), 4);
}

}  // namespace
