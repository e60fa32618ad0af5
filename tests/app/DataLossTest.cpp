// What a run leaves in Kirim.ini when it does not end as planned, or meets
// a file it cannot read: no path may lose a memo, the stamp or the lock.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "memos/MemoFixture.h"

namespace kirimo::testing {
namespace {

namespace fs = std::filesystem;

const QString kLoadError = QStringLiteral("メインフォームロード時にエラーしました");
const QString kEntryWriteError = QStringLiteral("入力時ＩＮＩファイルに書き込みできませんでした");
const QString kRecallError = QStringLiteral("ＩＮＩファイルから読み込みできませんでした");

using DataLossTest = MemoFixture;

// Kirim.ini replaced for a moment by something that cannot be read (a
// directory: no user, however privileged, reads it as a file), and back by
// shutdown: the run must have written nothing at all, not even its own
// memos, since they would be stored under a stamp that is not the file's.
TEST_F(DataLossTest, AFileUnreadableAtStartUpIsLeftByteIdentical) {
  SetIni(IniWith({{1, u"one", u"1111"}}, "PASSCHK=1\r\nFSI=1\r\nFUKKI=600\r\n"));
  const std::string before = iniBytes();
  UnwritableIni unreadable(ini());
  Start();
  ASSERT_EQ(boxes.texts(), std::vector<QString>{kLoadError});
  EXPECT_FALSE(ctx().state.startupComplete);
  unreadable.Restore();

  // The file is back, but this run does not know its stamp: a memo entered
  // now is refused with its own message and stays in the dialog.
  boxes.shown.clear();
  Click("cmdMemo2");
  ASSERT_NE(Dialog(), nullptr);
  Type(QStringLiteral("two"), QStringLiteral("2222"));
  ClickInDialog("cmdOk");
  EXPECT_EQ(boxes.texts(), std::vector<QString>{kEntryWriteError});
  ASSERT_NE(Dialog(), nullptr);
  ClickInDialog("cmdCancel");
  CloseMain();
  EXPECT_EQ(iniBytes(), before);
}

// Unreadable later, while the program runs: that recall fails with its
// message, and the file is untouched.
TEST_F(DataLossTest, AFileUnreadableAtARecallFailsThatRecall) {
  StartWith({{1, u"one", u"1111"}});
  SetClipboard(QStringLiteral("before"));
  {
    UnwritableIni unreadable(ini());
    Click("cmdMemo1");
    EXPECT_EQ(boxes.texts(), std::vector<QString>{kRecallError});
    EXPECT_EQ(Dialog(), nullptr);
  }
  EXPECT_EQ(ClipboardText(), QStringLiteral("before"));
  EXPECT_TRUE(AllBuffersEmpty());
}

// The user copies a backup into place while the program runs (which
// started without a file and made a stamp): the backup's stamp, and so its
// memos, survive the program's exit.
TEST_F(DataLossTest, ABackupCopiedInPlaceWhileRunningKeepsItsStamp) {
  Start();
  ASSERT_NE(ctx().state.installStamp, std::u16string(kStamp));
  const std::string backup = IniWith({{3, u"three", u"3333"}});
  SetIni(backup);
  CloseMain();
  EXPECT_EQ(RawValue(iniBytes(), "HIDUKE"), cp932::ToShiftJis(kStamp));
  EXPECT_EQ(Decoded("MEMO3"), u"3333");
  EXPECT_EQ(Decoded("DAIMEI3"), u"three");
}

TEST_F(DataLossTest, AStaleTemporaryCopyIsRemovedAtTheNextStart) {
  SetIni(IniWith({{1, u"one", u"1111"}}));
  const fs::path stale = dir.path() / "Kirim.ini.0123456789abcdef.tmp";
  const fs::path other = dir.path() / "Kirim.ini.bak";
  WriteBytes(stale, iniBytes());
  WriteBytes(other, "kept");
  Start();
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_EQ(ReadBytes(other), "kept");
}

// The session manager's save request (a checkpoint, a logout that may be
// cancelled, Windows' end of session) stores what shutdown stores and ends
// nothing: the tray icon stays, and what changes afterwards is stored by
// the close as usual.
TEST_F(DataLossTest, TheSessionSaveStoresWithoutEndingAnything) {
  SetIni(IniWith({}, "FUKKI=180\r\n"));
  Start();
  ctx().state.autoReturnSeconds = 60;
  SaveForSession(ctx());
  std::string saved = iniBytes();
  EXPECT_NE(saved.find("FUKKI=60\r\n"), std::string::npos);
  EXPECT_NE(saved.find("[frmMain]\r\nLEFT="), std::string::npos);
  EXPECT_TRUE(tray.shown);
  ctx().state.autoReturnSeconds = 600;
  SaveForSession(ctx());
  EXPECT_NE(iniBytes().find("FUKKI=600\r\n"), std::string::npos);
  ctx().state.autoReturnSeconds = 15;
  CloseMain();
  saved = iniBytes();
  EXPECT_NE(saved.find("FUKKI=15\r\n"), std::string::npos);
  EXPECT_FALSE(tray.shown);
  // After the shutdown a late request finds nothing to do.
  ctx().state.autoReturnSeconds = 30;
  SaveForSession(ctx());
  EXPECT_EQ(iniBytes(), saved);
}

#ifdef Q_OS_UNIX
// The first session of a new user: no Kirim.ini, one memo entered, then
// the process is killed (a logout that breaks the X connection, a power
// cut). The next start must decode that memo.
constexpr const char* kChildDirVariable = "KIRIMO_KILLED_SESSION_DIR";

TEST_F(DataLossTest, DISABLED_ChildEntersAMemoAndWaits) {
  const char* target = std::getenv(kChildDirVariable);
  if (!target) GTEST_SKIP() << "only as the child of the kill test";
  location.dir = target;
  Start();
  Click("cmdMemo1");
  Type(QStringLiteral("kill"), QStringLiteral("survives"));
  ClickInDialog("cmdOk");
  std::printf("memo stored\n");
  std::fflush(stdout);
  for (;;) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

TEST_F(DataLossTest, AMemoOfAKilledFirstSessionDecodesAtTheNextStart) {
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(kChildDirVariable), QString::fromStdString(dir.path().string()));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=DataLossTest.DISABLED_ChildEntersAMemoAndWaits"),
               QStringLiteral("--gtest_also_run_disabled_tests")});
  ASSERT_TRUE(child.waitForStarted());
  QElapsedTimer waited;
  waited.start();
  QByteArray output;
  while (!output.contains("memo stored") && waited.elapsed() < 60000 &&
         child.state() == QProcess::Running) {
    child.waitForReadyRead(1000);
    output += child.readAllStandardOutput();
  }
  ASSERT_TRUE(output.contains("memo stored")) << output.toStdString();
  child.kill();  // SIGKILL: no shutdown, no signal handler
  ASSERT_TRUE(child.waitForFinished());

  Start();
  EXPECT_TRUE(boxes.shown.empty()) << boxes.texts()[0].toStdString();
  EXPECT_EQ(Find("cmdMemo1")->text(), QStringLiteral("kill"));
  Click("cmdMemo1");
  EXPECT_EQ(ClipboardText(), QStringLiteral("survives"));
}
#endif

}  // namespace
}  // namespace kirimo::testing
