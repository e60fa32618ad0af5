// Where Kirim.ini lives: beside a portable program wherever it can be
// written there; for an installed copy, and a portable one that cannot write
// beside itself, in the user's own configuration directory; chosen once per
// run.

#include <QPushButton>

#include "AppFixture.h"
#include "base/SettingsHome.h"

namespace kirimo::testing {
namespace {

namespace fs = std::filesystem;

constexpr fs::perms kReadOnlyFile = fs::perms::owner_read | fs::perms::group_read;
constexpr fs::perms kReadOnlyDir = fs::perms::owner_read | fs::perms::owner_exec;

bool PermissionsEnforced(const fs::path& readOnlyDir) {
  const fs::path probe = readOnlyDir / "probe";
  const bool created = std::ofstream(probe).good();
  std::error_code error;
  fs::remove(probe, error);
  return !created;
}

TEST(SettingsBesideProgramTest, ProgramDirectoryServesWhereKirimIniCanBeWrittenThere) {
  struct Case {
    const char* what;
    ProgramDirAccess access;
    bool beside;
  };
  const Case cases[] = {
      {"no file, writable directory", {false, false, true}, true},
      {"writable file and directory", {true, true, true}, true},
      {"no file, read-only directory", {false, false, false}, false},
      {"read-only file", {true, false, true}, false},
      {"writable file in a read-only directory", {true, true, false}, false},
      // Start-up reports it and writes nothing, rather than starting afresh.
      {"file there but unreadable", {true, false, true, true}, true},
      {"unreadable file in a read-only directory", {true, false, false, true}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SettingsBesideProgram(c.access), c.beside);
  }
}

TEST(ProbeProgramDirTest, TriesTheFileSystemAndLeavesNothingBehind) {
  TempDir dir;
  ProgramDirAccess a = ProbeProgramDir(dir.path());
  EXPECT_FALSE(a.iniExists);
  EXPECT_TRUE(a.dirWritable);
  EXPECT_TRUE(dir.Entries().empty());

  WriteBytes(dir.path() / "Kirim.ini", "[MyData]\r\n");
  a = ProbeProgramDir(dir.path());
  EXPECT_TRUE(a.iniExists && a.iniWritable && a.dirWritable);

  // Read-only by its own mark, for an administrator too.
  fs::permissions(dir.path() / "Kirim.ini", kReadOnlyFile);
  a = ProbeProgramDir(dir.path());
  EXPECT_TRUE(a.iniExists);
  EXPECT_FALSE(a.iniWritable);
  EXPECT_EQ(ReadBytes(dir.path() / "Kirim.ini"), "[MyData]\r\n");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Kirim.ini"});

  EXPECT_FALSE(ProbeProgramDir(dir.path() / "not-there").dirWritable);

  // A directory where the file should be can be read as no settings file.
  fs::permissions(dir.path() / "Kirim.ini", fs::perms::owner_all);
  fs::remove(dir.path() / "Kirim.ini");
  fs::create_directory(dir.path() / "Kirim.ini");
  EXPECT_TRUE(ProbeProgramDir(dir.path()).iniUnreadable);
}

class SettingsHomeTest : public AppFixture {
 protected:
  // Apart from the program's directory, as a home directory is.
  SettingsHomeTest() { location.userDir = home.path() / ".config" / "Kirimo"; }
  fs::path userIni() const { return location.userDir / "Kirim.ini"; }
  TempDir home;
};

TEST_F(SettingsHomeTest, WritableProgramDirectoryKeepsKirimIniBesideTheProgram) {
  for (const bool fileThere : {false, true}) {
    SCOPED_TRACE(fileThere ? "file there" : "no file yet");
    if (fileThere) SetIni("[MyData]\r\nFUKKI=30\r\n");
    Start();
    CloseMain();
    EXPECT_NE(iniBytes().find("HIDUKE="), std::string::npos);
    EXPECT_FALSE(fs::exists(location.userDir));
    main.reset();
    fs::remove(ini());
  }
}

TEST_F(SettingsHomeTest, ReadOnlyKirimIniMovesToTheUsersDirectoryWithItsMemosReadable) {
  const std::string before = "[MyData]\r\nFUKKI=30\r\nHIDUKE=01/02/03/04:05\r\n";
  SetIni(before);
  fs::permissions(ini(), kReadOnlyFile);
  Start();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(ctx().state.installStamp, u"01/02/03/04:05");
  EXPECT_EQ(ctx().state.autoReturnSeconds, 30);
  CloseMain();
  EXPECT_EQ(iniBytes(), before);
  const fs::path copy = PrivateCopyDir(location, ini()) / "Kirim.ini";
  EXPECT_EQ(lock.key, location.FileKey(copy));
  const std::string moved = ReadBytes(copy);
  EXPECT_NE(moved.find("HIDUKE=01/02/03/04:05\r\n"), std::string::npos);
  EXPECT_NE(moved.find("FUKKI=30\r\n"), std::string::npos);
  EXPECT_NE(moved.find("[frmMain]\r\nLEFT="), std::string::npos);
  // The user's own file is another installation's (an installed copy's).
  EXPECT_FALSE(fs::exists(userIni()));
}

// Each read-only file has its own copy in the user's directory: two
// portable folders never mix their memos, and neither takes the file of an
// installed copy, which stays as it is.
TEST_F(SettingsHomeTest, EachReadOnlyKirimIniHasACopyOfItsOwn) {
  fs::create_directories(location.userDir);
  const std::string users = "[MyData]\r\nHIDUKE=09/09/09/09:09\r\n";
  WriteBytes(userIni(), users);
  const TempDir second;
  const struct {
    fs::path dir;
    std::string stamp;
  } folders[] = {{dir.path(), "01/02/03/04:05"}, {second.path(), "05/04/03/02:01"}};
  for (const auto& f : folders) {
    WriteBytes(f.dir / "Kirim.ini", "[MyData]\r\nHIDUKE=" + f.stamp + "\r\n");
    fs::permissions(f.dir / "Kirim.ini", kReadOnlyFile);
  }
  for (int round = 0; round < 2; ++round) {
    for (const auto& f : folders) {
      SCOPED_TRACE(f.stamp);
      location.dir = f.dir;
      Start();
      EXPECT_EQ(ctx().state.installStamp, std::u16string(f.stamp.begin(), f.stamp.end()));
      // The first round changes a setting in each, which only its own
      // copy keeps.
      if (round == 0) ctx().state.autoReturnSeconds = f.dir == dir.path() ? 15 : 60;
      CloseMain();
      main.reset();
      const std::string copy =
          ReadBytes(PrivateCopyDir(location, f.dir / "Kirim.ini") / "Kirim.ini");
      EXPECT_NE(copy.find("HIDUKE=" + f.stamp + "\r\n"), std::string::npos);
      EXPECT_NE(copy.find(f.dir == dir.path() ? "FUKKI=15\r\n" : "FUKKI=60\r\n"),
                std::string::npos);
    }
  }
  EXPECT_EQ(ReadBytes(userIni()), users);
}

// Earlier versions gave a read-only file's memos to the user's own file:
// what was entered there since comes along, as long as it is that file's
// (its stamp), and the user's file is never replaced.
TEST_F(SettingsHomeTest, EarlierCopyInTheUsersFileIsTakenWhenItCameFromTheSameFile) {
  SetIni("[MyData]\r\nHIDUKE=01/02/03/04:05\r\n");
  fs::permissions(ini(), kReadOnlyFile);
  fs::create_directories(location.userDir);
  const struct {
    const char* what;
    std::string users;
    int fukki;
  } cases[] = {
      {"made from this file", "[MyData]\r\nFUKKI=30\r\nHIDUKE=01/02/03/04:05\r\n", 30},
      {"another installation's", "[MyData]\r\nFUKKI=30\r\nHIDUKE=09/09/09/09:09\r\n", 0},
      {"without a stamp", "[MyData]\r\nFUKKI=30\r\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(userIni(), c.users);
    Start();
    EXPECT_EQ(ctx().state.installStamp, u"01/02/03/04:05");
    EXPECT_EQ(ctx().state.autoReturnSeconds, c.fukki);
    CloseMain();
    main.reset();
    EXPECT_EQ(ReadBytes(userIni()), c.users);
    fs::remove_all(PrivateCopyDir(location, ini()));
  }
}

// A copy refused for another one on the same file makes nothing: no
// directory, no first content, no file.
TEST_F(SettingsHomeTest, RefusedCopyMakesNothingInTheUsersDirectory) {
  SetIni("[MyData]\r\nHIDUKE=01/02/03/04:05\r\n");
  fs::permissions(ini(), kReadOnlyFile);
  lock.free = false;
  EXPECT_FALSE(TryStart());
  EXPECT_EQ(lock.key, location.FileKey(PrivateCopyDir(location, ini()) / "Kirim.ini"));
  EXPECT_FALSE(fs::exists(location.userDir));
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Kirim.ini"});
}

TEST_F(SettingsHomeTest, ReadOnlyProgramDirectoryUsesTheUsersDirectoryMadeOnFirstUse) {
  fs::permissions(dir.path(), kReadOnlyDir);
  if (!PermissionsEnforced(dir.path()))
    GTEST_SKIP() << "permissions are not enforced for this user";
  Start();
  CloseMain();
  EXPECT_FALSE(fs::exists(ini()));
  EXPECT_NE(ReadBytes(userIni()).find("HIDUKE=26/03/04/05:06\r\n"), std::string::npos);
}

TEST_F(SettingsHomeTest, ChoiceIsFixedForTheRun) {
  Start();
  // Made read-only while the program runs: the run keeps its file, and a
  // write that cannot reach it says so instead of going elsewhere.
  fs::permissions(ini(), kReadOnlyFile);
  Find("cmdReset1")->click();
  EXPECT_EQ(
      boxes.texts(),
      std::vector<QString>{QStringLiteral("リセット時ＩＮＩファイルに書き込みできませんでした")});
  EXPECT_FALSE(fs::exists(location.userDir));
}

// Installed is a matter of the layout, <prefix>/bin with the guide in
// <prefix>/share/kirimo, not of whether the directory can be written: run
// by root, or from a prefix in the user's home, it could always write.
TEST_F(SettingsHomeTest, InstalledLayoutKeepsKirimIniInTheUsersDirectoryPortableBesideItself) {
  struct Case {
    const char* what;
    std::vector<const char*> guides;  // relative to the tree's root
    const char* programDir;
    bool installed;
  };
  const Case cases[] = {
      {"installed into a prefix the user can write",
       {"share/kirimo/Kirimo_Readme.txt"},
       "bin",
       true},
      {"a portable folder", {"app/Kirimo_Readme.txt"}, "app", false},
      {"a portable folder named bin", {"bin/Kirimo_Readme.txt"}, "bin", false},
      {"guide beside and shared too",
       {"bin/Kirimo_Readme.txt", "share/kirimo/Kirimo_Readme.txt"},
       "bin",
       false},
      {"a bin without the shared guide", {}, "bin", false},
      {"the shared guide but no bin", {"share/kirimo/Kirimo_Readme.txt"}, "app", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir tree;
    for (const char* guide : c.guides) {
      fs::create_directories((tree.path() / guide).parent_path());
      WriteBytes(tree.path() / guide, "guide\r\n");
    }
    const fs::path programDir = tree.path() / c.programDir;
    fs::create_directories(programDir);
    EXPECT_EQ(InstalledLayout(programDir), c.installed);
    location.dir = programDir;
    Start();
    CloseMain();
    main.reset();
    const fs::path expected = c.installed ? userIni() : programDir / "Kirim.ini";
    EXPECT_NE(ReadBytes(expected).find("HIDUKE="), std::string::npos);
    EXPECT_EQ(fs::exists(programDir / "Kirim.ini"), !c.installed);
    fs::remove_all(location.userDir);
  }
}

// A copy installed before it kept its settings in the user's directory
// wrote them beside itself: its memos come along.
TEST_F(SettingsHomeTest, InstalledCopyTakesTheFileItOnceWroteBesideItself) {
  TempDir tree;
  fs::create_directories(tree.path() / "share" / "kirimo");
  WriteBytes(tree.path() / "share" / "kirimo" / "Kirimo_Readme.txt", "guide\r\n");
  location.dir = tree.path() / "bin";
  fs::create_directories(location.dir);
  const std::string before = "[MyData]\r\nFUKKI=30\r\nHIDUKE=01/02/03/04:05\r\n";
  WriteBytes(location.dir / "Kirim.ini", before);
  Start();
  EXPECT_EQ(ctx().state.installStamp, u"01/02/03/04:05");
  EXPECT_EQ(ctx().state.autoReturnSeconds, 30);
  CloseMain();
  EXPECT_EQ(ReadBytes(location.dir / "Kirim.ini"), before);
  EXPECT_NE(ReadBytes(userIni()).find("FUKKI=30\r\n"), std::string::npos);
}

}  // namespace
}  // namespace kirimo::testing
