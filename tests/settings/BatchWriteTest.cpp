// Several settings stored by one replacement of the file: all of them or
// none, each exactly as a single write would store it, and a stored value
// marked as only-if-missing never replaced.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "settings/Settings.h"
#include "support/Files.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace kirimo::settings {
namespace {

using testing_support::Escaped;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;
namespace fs = std::filesystem;

// Each test gets a fresh TempDir, and File() names the settings file inside it, so tests cannot
// see each other's files.
class BatchWriteTest : public ::testing::Test {
 protected:
  fs::path File() const { return dir_.path() / "Kirim.ini"; }
  TempDir dir_;
};

// The sample mixes CRLF and bare LF line breaks, a comment line, a blank line, spaces around '='
// and no final line break, so a rewrite that normalised any of them would fail the byte
// comparisons.
const std::string kBefore = "; mine\r\n[MyData]\r\nDAIMEI0=old\r\n\r\n[frmMain]\nLEFT = 120\nTOP=9";

TEST_F(BatchWriteTest, StoresWhatOneWriteAtATimeWould) {
  const std::vector<SettingWrite> writes = {
      {kMyData, u"DAIMEI0", u"abc"}, {kMyData, u"SETTEI", u"abc"},
      {kFrmMain, u"TOP", u"3705"},   {kFrmWindow, u"LEFT", u"0"},
      {kMyData, u"TIMECASE", u" b"}, {kMyData, u"DAIMEI0", u"\u30E1\u30E2"},
  };
  // The reference copy gets the same entries one WriteSetting call at a time; the batch must
  // produce byte-identical output.
  const fs::path single = dir_.path() / "single.ini";
  WriteBytes(single, kBefore);
  for (const SettingWrite& w : writes) ASSERT_TRUE(WriteSetting(w.value, w.key, w.section, single));

  WriteBytes(File(), kBefore);
  ASSERT_TRUE(WriteSettings(writes, File()));
  EXPECT_EQ(Escaped(ReadBytes(File())), Escaped(ReadBytes(single)));
  // The later DAIMEI0 entry replaces the earlier one. New keys go after the section's last key and
  // before its blank line. The value with a leading space is quoted, and the unknown section is
  // appended. The lines the batch does not touch keep their own breaks.
  EXPECT_EQ(Escaped(ReadBytes(File())),
            Escaped("; mine\r\n[MyData]\r\nDAIMEI0=\x83\x81\x83\x82\r\nSETTEI=abc\r\n"
                    "TIMECASE=\" b\"\r\n\r\n[frmMain]\nLEFT = 120\nTOP=3705\r\n"
                    "[frmWindow]\r\nLEFT=0\r\n"));
  // Exactly single.ini and Kirim.ini remain, so the replacement left no temporary file behind.
  EXPECT_EQ(dir_.Entries().size(), 2u) << "temporary file left";
}

// The MEMO value's CR LF would inject a PASSCHK line, so the whole batch is refused, including the
// two valid entries before it.
TEST_F(BatchWriteTest, OneRefusedEntryStoresNothing) {
  WriteBytes(File(), kBefore);
  const std::vector<SettingWrite> writes = {
      {kMyData, u"DAIMEI0", u"new"},
      {kMyData, u"HIDUKE", u"26/01/02/03:04", true},
      {kMyData, u"MEMO", u"x\r\nPASSCHK=0"},
  };
  EXPECT_FALSE(WriteSettings(writes, File()));
  EXPECT_EQ(ReadBytes(File()), kBefore);
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"Kirim.ini"});

  // Without a file, the refused batch must also fail rather than create one.
  fs::remove(File());
  EXPECT_FALSE(WriteSettings(writes, File()));
  EXPECT_FALSE(fs::exists(File())) << "a refused batch must not create the file";
}

TEST_F(BatchWriteTest, UnreadableFileIsLeftAlone) {
  // A directory at the file's path cannot be read as settings; the write fails and neither
  // replaces the directory nor puts anything in it.
  fs::create_directory(File());
  const std::vector<SettingWrite> writes = {{kMyData, u"HIDUKE", u"26/01/02/03:04", true}};
  EXPECT_FALSE(WriteSettings(writes, File()));
  EXPECT_TRUE(fs::is_directory(File()));
  EXPECT_TRUE(fs::is_empty(File()));
}

struct StampCase {
  const char* name;
  bool fileExists;
  std::string before;
  std::u16string expected;
};

// Makes gtest print the case name rather than the struct's bytes.
void PrintTo(const StampCase& c, std::ostream* os) { *os << c.name; }

class OnlyIfMissingTable : public BatchWriteTest,
                           public ::testing::WithParamInterface<StampCase> {};

// The installation stamp at start-up: written where the file has none, and
// the one the file holds kept, whatever the program made.
TEST_P(OnlyIfMissingTable, StoredStampIsNeverReplaced) {
  const StampCase& c = GetParam();
  if (c.fileExists) WriteBytes(File(), c.before);
  const std::vector<SettingWrite> writes = {
      {kMyData, u"HIDUKE", u"26/12/31/23:59", true},
      {kMyData, u"DAIMEI0", u"pw"},
  };
  ASSERT_TRUE(WriteSettings(writes, File()));
  // NoFile, NoKey, EmptyValue and OnlyBlanks count as missing and get the new stamp. The other
  // cases keep whatever non-blank value is stored, matching section and key without regard to
  // letter case.
  EXPECT_EQ(ReadStoredText(u"HIDUKE", kMyData, File()), c.expected);
  EXPECT_EQ(ReadStoredText(u"DAIMEI0", kMyData, File()), u"pw");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OnlyIfMissingTable,
    ::testing::Values(StampCase{"NoFile", false, "", u"26/12/31/23:59"},
                      StampCase{"NoKey", true, "[MyData]\r\nFSI=1\r\n", u"26/12/31/23:59"},
                      StampCase{"EmptyValue", true, "[MyData]\r\nHIDUKE=\r\n", u"26/12/31/23:59"},
                      StampCase{"OnlyBlanks", true, "[MyData]\r\nHIDUKE=  \r\n", u"26/12/31/23:59"},
                      StampCase{"StoredStampKept", true, "[MyData]\r\nHIDUKE=25/04/01/09:30\r\n",
                                u"25/04/01/09:30"},
                      StampCase{"StoredStampInOtherLetterCaseKept", true,
                                "[mydata]\r\nhiduke = 25/04/01/09:30\r\n", u"25/04/01/09:30"},
                      StampCase{"SomethingNotAStampKeptToo", true, "[MyData]\r\nHIDUKE=x\r\n",
                                u"x"}),
    [](const auto& info) { return std::string(info.param.name); });

// An only-if-missing entry also yields to an earlier entry of the same batch, so the second HIDUKE
// is dropped.
TEST_F(BatchWriteTest, EarlierEntryOfTheSameBatchCounts) {
  const std::vector<SettingWrite> writes = {
      {kMyData, u"HIDUKE", u"25/04/01/09:30"},
      {kMyData, u"HIDUKE", u"26/12/31/23:59", true},
  };
  ASSERT_TRUE(WriteSettings(writes, File()));
  EXPECT_EQ(ReadBytes(File()), "[MyData]\r\nHIDUKE=25/04/01/09:30\r\n");
}

TEST_F(BatchWriteTest, NothingToChangeWritesNothing) {
  // An empty batch succeeds without touching the disk.
  EXPECT_TRUE(WriteSettings({}, File()));
  EXPECT_FALSE(fs::exists(File())) << "an empty batch must not create the file";

  WriteBytes(File(), kBefore);
#ifndef _WIN32
  struct stat before {};
  ASSERT_EQ(::stat(File().c_str(), &before), 0);
#endif
  // The first entry repeats the stored value, and the second is only-if-missing on a key that
  // exists, so neither changes anything.
  const std::vector<SettingWrite> writes = {
      {kMyData, u"DAIMEI0", u"old"},
      {kMyData, u"DAIMEI0", u"stamp", true},
  };
  EXPECT_TRUE(WriteSettings(writes, File()));
  EXPECT_EQ(ReadBytes(File()), kBefore);
#ifndef _WIN32
  // A rewrite would have put a new file in its place.
  struct stat after {};
  ASSERT_EQ(::stat(File().c_str(), &after), 0);
  // An unchanged inode shows the file was left in place, not replaced by an equal copy; inodes are
  // only checked off Windows.
  EXPECT_EQ(after.st_ino, before.st_ino);
#endif
}

// An entry made from the content the batch is about to store: it sees the
// file as it is now (not as the caller last read it) with the batch's own
// entries applied, and lands in the same replacement.
TEST_F(BatchWriteTest, ADescribingEntrySeesWhatItLandsIn) {
  WriteBytes(File(), "[MyData]\r\nDAIMEI0=put back\r\nPASSCHK=0\r\n");
  const std::vector<SettingWrite> writes = {{kMyData, u"PASSCHK", u"1"}};
  // pending answers with the batch applied to the current file. PASSCHK gives 1 from the batch,
  // DAIMEI0 gives "put back" from the file, and the absent SETTEI gives an empty string, so FUUIN
  // becomes "1/put back/".
  const DescribingWrite describe = [](const PendingValue& pending) {
    return SettingWrite{kMyData, u"FUUIN",
                        pending(kMyData, u"PASSCHK") + u"/" + pending(kMyData, u"DAIMEI0") + u"/" +
                            pending(kMyData, u"SETTEI")};
  };
  ASSERT_TRUE(WriteSettings(writes, File(), describe));
  EXPECT_EQ(ReadBytes(File()),
            "[MyData]\r\nDAIMEI0=put back\r\nPASSCHK=1\r\nFUUIN=1/put back/\r\n");

  // Nothing to add and nothing changed: the file is not rewritten.
  const DescribingWrite nothing = [](const PendingValue&) { return std::nullopt; };
  // PASSCHK is already 1 and the describer adds nothing, so no replacement happens and no
  // temporary file appears.
  ASSERT_TRUE(WriteSettings(writes, File(), nothing));
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"Kirim.ini"});
  // A refused describing entry stores nothing.
  const DescribingWrite refused = [](const PendingValue&) {
    return SettingWrite{kMyData, u"FUUIN", u"a\r\nPASSCHK=0"};
  };
  const std::vector<SettingWrite> lockOff = {{kMyData, u"PASSCHK", u"0"}};
  // The described entry's CR LF refuses the batch, so the valid PASSCHK=0 entry is not stored
  // either and the value stays 1.
  EXPECT_FALSE(WriteSettings(lockOff, File(), refused));
  EXPECT_EQ(ReadSetting(u"PASSCHK", kMyData, File()), u"1");
}

}  // namespace
}  // namespace kirimo::settings
