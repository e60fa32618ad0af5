// The running copy is found whatever the environment of the second says,
// by the settings file the two would share, however its path is spelt.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>

#include "app/QtPlatform.h"
#include "support/Files.h"

namespace kirimo::testing {
namespace {

using namespace kirimo::testing_support;

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const QByteArray& value)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    if (value.isNull())
      qunsetenv(name);
    else
      qputenv(name, value);
  }
  ~ScopedEnv() {
    if (had_)
      qputenv(name_, old_);
    else
      qunsetenv(name_);
  }

 private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

// Unique to the test run, so that a copy of the program the user runs
// meanwhile is not in the way.
std::u16string TestKey(const char* name) {
  return QStringLiteral("/kirimo-lock-test/%1/%2")
      .arg(QCoreApplication::applicationPid())
      .arg(QString::fromLatin1(name))
      .toStdU16String();
}

TEST(InstanceLockTest, ASecondCopyIsRefusedWithAnotherOrNoRuntimeDirectory) {
  UserInstanceLock first;
  ASSERT_TRUE(first.TryAcquire(TestKey("Kirim.ini")));
  QTemporaryDir other;
  for (const QByteArray& runtime : {other.path().toUtf8(), QByteArray()}) {
    SCOPED_TRACE(runtime.isNull() ? "unset" : "another directory");
    ScopedEnv env("XDG_RUNTIME_DIR", runtime);
    ScopedEnv tmp("TMPDIR", other.path().toUtf8());
    UserInstanceLock second;
    EXPECT_FALSE(second.TryAcquire(TestKey("Kirim.ini")));
  }
}

TEST(InstanceLockTest, OnlyCopiesOnTheSameFileRefuseEachOther) {
  UserInstanceLock first;
  ASSERT_TRUE(first.TryAcquire(TestKey("a/Kirim.ini")));
  UserInstanceLock same, other;
  EXPECT_FALSE(same.TryAcquire(TestKey("a/Kirim.ini")));
  EXPECT_TRUE(other.TryAcquire(TestKey("b/Kirim.ini")));
}

// Every spelling of one file's path gives one key; two files give two.
TEST(InstanceLockTest, FileKeyIsTheSameForEverySpellingOfOnePath) {
  namespace fs = std::filesystem;
  const TempDir root;
  fs::create_directories(root.path() / "real" / "app");
  fs::create_directory_symlink(root.path() / "real", root.path() / "link");
  WriteBytes(root.path() / "real" / "app" / "Kirim.ini", "[MyData]\r\n");
  fs::create_directories(root.path() / "other");
  fs::create_symlink(root.path() / "real" / "app" / "Kirim.ini",
                     root.path() / "other" / "Kirim.ini");
  const ExecutableSettingsLocation location;
  const std::u16string key = location.FileKey(root.path() / "real" / "app" / "Kirim.ini");
  const struct {
    const char* what;
    fs::path path;
  } spellings[] = {
      {"through a linked folder", root.path() / "link" / "app" / "Kirim.ini"},
      {"with . and ..", root.path() / "real" / "." / "app" / ".." / "app" / "Kirim.ini"},
      {"a link to the file", root.path() / "other" / "Kirim.ini"},
  };
  for (const auto& s : spellings) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(location.FileKey(s.path), key);
  }
  // A file not made yet, in a folder not made yet, keeps its key once made.
  const fs::path later = root.path() / "link" / "config" / "Kirimo" / "Kirim.ini";
  const std::u16string before = location.FileKey(later);
  fs::create_directories(later.parent_path());
  WriteBytes(later, "[MyData]\r\n");
  EXPECT_EQ(location.FileKey(later), before);
  EXPECT_EQ(location.FileKey(root.path() / "real" / "config" / "Kirimo" / "Kirim.ini"), before);
  EXPECT_NE(before, key);
}

TEST(InstanceLockTest, TheLockGoesWithTheCopyThatHeldIt) {
  {
    UserInstanceLock first;
    ASSERT_TRUE(first.TryAcquire(TestKey("Kirim.ini")));
  }
  UserInstanceLock next;
  EXPECT_TRUE(next.TryAcquire(TestKey("Kirim.ini")));
}

}  // namespace
}  // namespace kirimo::testing
