// Locking again with the screen: with the password asked at start-up and
// "画面のロック時にパスワードを再要求" on, a locked screen hides the windows,
// clears a memo from the clipboard, forgets every title and holds every
// command until the password is given again; closing the dialog leaves the
// program locked in the tray.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>

#include "base/Command.h"
#include "base/ControlGate.h"
#include "base/Tray.h"
#include "lock/LockFixture.h"
#include "lock/Relock.h"

namespace kirimo::testing {
namespace {

const QString kWrong = QStringLiteral("パスワードが違います");

class RelockTest : public LockFixture {
 protected:
  // The lock on with the password "pw", the memos of SomeMemos(), and the
  // given options; started with the password, the main window shown.
  void StartLocked(const std::string& options = "RELOCK=1\r\n", bool lock = true) {
    std::string bytes = lock ? LockedIni(u"pw", SomeMemos(), false) : IniWith(SomeMemos());
    SetIni(bytes + "[Options]\r\n" + options);
    ASSERT_TRUE(StartAnswering({{QStringLiteral("pw")}}));
    RestoreMainWindow(ctx());
    boxes.shown.clear();
  }
  QWidget* PasswordDialog() { return ctx().windows.frmPass.data(); }
  void Answer(const Entry& entry) {
    QWidget* dialog = PasswordDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    EnterPassword(*dialog, entry);
  }
  bool MainShown() { return ctx().windows.frmMain->isVisible(); }
  QMenu* TrayMenu() { return tray.menu; }
  bool AnyTrayItemEnabled() {
    for (QAction* a : TrayMenu()->findChildren<QAction*>())
      if (!a->isSeparator() && !a->text().isEmpty() && a->isEnabled()) return true;
    return false;
  }
};

TEST_F(RelockTest, LockedScreenHidesForgetsAndHoldsEverythingUntilThePassword) {
  StartLocked();
  Click("cmdMemo4");
  ASSERT_EQ(ClipboardText(), QStringLiteral("よん"));
  screenLock.Lock();

  EXPECT_TRUE(LockedAgain(ctx()));
  EXPECT_FALSE(MainShown());
  EXPECT_EQ(ClipboardText(), QString());
  for (int n : {1, 4, 10}) EXPECT_EQ(Captions(n), (std::vector<QString>{{}, {}, {}})) << n;
  EXPECT_TRUE(AllBuffersEmpty());
  EXPECT_FALSE(CommandsOpen(ctx()));
  EXPECT_TRUE(ctx().ui.shell.commandGate->IsShut());
  EXPECT_FALSE(AnyTrayItemEnabled());
  ASSERT_NE(PasswordDialog(), nullptr);
  EXPECT_TRUE(PasswordDialog()->isVisible());
  // The plain password only while the dialog waits.
  EXPECT_EQ(ctx().state.storedPassword, u"pw");

  // Nothing acts meanwhile: a memo, the end, the tray's menu and click.
  const std::string before = iniBytes();
  for (const char* name : {"cmdMemo1", "cmdEnd", "cmdClear"}) emit Find(name)->clicked(false);
  for (const char* name : {"mnuMemo10", "mnuEnd", "mnuReset1"}) Action(name)->trigger();
  for (QAction* a : TrayMenu()->findChildren<QAction*>()) a->trigger();
  tray.Click(TrayCode::kRightDown);
  tray.Click(TrayCode::kRightUp);
  tray.Click(TrayCode::kLeftDown);
  EXPECT_EQ(ClipboardText(), QString());
  EXPECT_NE(main, nullptr);
  EXPECT_FALSE(MainShown());
  EXPECT_EQ(iniBytes(), before);
  EXPECT_TRUE(boxes.shown.empty());

  // A wrong password is told so; the right one brings everything back.
  Answer({QStringLiteral("pwx")});
  EXPECT_EQ(boxes.texts(), std::vector<QString>{kWrong});
  EXPECT_TRUE(LockedAgain(ctx()));
  Answer({QStringLiteral("pw")});
  EXPECT_FALSE(LockedAgain(ctx()));
  EXPECT_TRUE(MainShown());
  EXPECT_EQ(Captions(1), TitledCaptions(QStringLiteral("one")));
  EXPECT_EQ(Captions(4), TitledCaptions(QStringLiteral("四番")));
  EXPECT_EQ(Captions(2), EmptyCaptions(2));
  EXPECT_TRUE(AllBuffersEmpty());
  EXPECT_NE(ctx().state.storedPassword, u"pw");
  EXPECT_TRUE(CommandsOpen(ctx()));
  EXPECT_TRUE(AnyTrayItemEnabled());
  Click("cmdMemo10");
  EXPECT_EQ(ClipboardText(), QStringLiteral("10"));
  EXPECT_EQ(iniBytes(), before);
}

TEST_F(RelockTest, ClosedDialogLeavesTheProgramLockedInTheTrayWhereAClickAsksAgain) {
  StartLocked();
  screenLock.Lock();
  ASSERT_NE(PasswordDialog(), nullptr);
  PasswordDialog()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(PasswordDialog(), nullptr);
  EXPECT_NE(main, nullptr);
  EXPECT_TRUE(LockedAgain(ctx()));
  EXPECT_FALSE(MainShown());
  // Not plain once the dialog has gone.
  EXPECT_NE(ctx().state.storedPassword, u"pw");
  // Another lock meanwhile changes nothing.
  screenLock.Lock();
  ASSERT_NE(PasswordDialog(), nullptr);
  PasswordDialog()->close();
  tray.Click(TrayCode::kLeftDown);
  ASSERT_NE(PasswordDialog(), nullptr);
  EXPECT_FALSE(MainShown());
  Answer({QStringLiteral("pw")});
  EXPECT_FALSE(LockedAgain(ctx()));
  EXPECT_TRUE(MainShown());
}

// A menu open when the screen locks goes with the windows.
TEST_F(RelockTest, OpenMenuCloses) {
  StartLocked();
  TrayMenu()->popup(QPoint(10, 10));
  ASSERT_TRUE(TrayMenu()->isVisible());
  screenLock.Lock();
  EXPECT_FALSE(TrayMenu()->isVisible());
  EXPECT_TRUE(LockedAgain(ctx()));
}

TEST_F(RelockTest, NothingHappensWithoutTheOptionOrWithoutTheLock) {
  struct Case {
    const char* name;
    std::string options;
    bool lock;
  };
  const Case cases[] = {{"option off", "RELOCK=0\r\n", true},
                        {"option missing", "", true},
                        {"lock off", "RELOCK=1\r\n", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartLocked(c.options, c.lock);
    Click("cmdMemo1");
    screenLock.Lock();
    EXPECT_FALSE(LockedAgain(ctx()));
    EXPECT_TRUE(MainShown());
    EXPECT_EQ(ClipboardText(), QStringLiteral("1111"));
    EXPECT_EQ(Captions(1), TitledCaptions(QStringLiteral("one")));
    EXPECT_EQ(PasswordDialog(), nullptr);
    Stop();
  }
}

TEST_F(RelockTest, TextCopiedElsewhereStaysAndAnOpenEntryDialogGoes) {
  StartLocked();
  Click("cmdMemo1");
  SetClipboard(QStringLiteral("mine"));
  Click("cmdMemo2");
  ASSERT_NE(Dialog(), nullptr);
  Type(QStringLiteral("half"), QStringLiteral("typed"));
  screenLock.Lock();
  EXPECT_EQ(ClipboardText(), QStringLiteral("mine"));
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_TRUE(AllBuffersEmpty());
  EXPECT_FALSE(ctx().state.entryDialogOpen);
  EXPECT_FALSE(AnyTrayItemEnabled());
  Answer({QStringLiteral("pw")});
  // The main window was hidden under the entry dialog: it stays so.
  EXPECT_FALSE(MainShown());
  EXPECT_TRUE(AnyTrayItemEnabled());
}

TEST_F(RelockTest, MenuItemIsOfferedWithTheLockAndStoredAtOnce) {
  StartLocked("");
  QAction* relock = Action("mnuRelock");
  EXPECT_TRUE(relock->isEnabled());
  EXPECT_FALSE(relock->isChecked());
  relock->trigger();
  EXPECT_TRUE(relock->isChecked());
  EXPECT_EQ(settings::ReadSetting(u"RELOCK", settings::kOptionsSection, ini()), u"1");
  // The lock switched off: the item is not offered, and locking does
  // nothing; switched on again, it is.
  Action("mnuPass")->trigger();
  EXPECT_FALSE(relock->isEnabled());
  screenLock.Lock();
  EXPECT_FALSE(LockedAgain(ctx()));
  Action("mnuPass")->trigger();
  EXPECT_TRUE(relock->isEnabled());
  relock->trigger();
  EXPECT_FALSE(relock->isChecked());
  EXPECT_EQ(settings::ReadSetting(u"RELOCK", settings::kOptionsSection, ini()), u"0");
  EXPECT_TRUE(boxes.shown.empty());
}

// A password changed in the dialog of the lock is stored at once, and the
// next start asks for it.
TEST_F(RelockTest, PasswordChangedWhileLockedIsTheNextStartsPassword) {
  StartLocked();
  screenLock.Lock();
  Answer({QStringLiteral("pw"), "Command2"});
  Answer({QStringLiteral("new-pw")});
  EXPECT_FALSE(LockedAgain(ctx()));
  EXPECT_EQ(Decoded("DAIMEI0"), u"new-pw");
  EXPECT_EQ(Decoded("SETTEI"), u"new-pw");
  CloseMain();
  Stop();
  ASSERT_TRUE(StartAnswering({{QStringLiteral("pw")}, {QStringLiteral("new-pw")}}));
  EXPECT_EQ(boxes.texts().back(), kWrong);
  ExpectMemos(SomeMemos());
}

}  // namespace
}  // namespace kirimo::testing
