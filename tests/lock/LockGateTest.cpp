// Nothing of the program before the right password: while the start-up
// dialog waits, no control, menu item or command of the main window acts,
// whatever reaches it (a click, a key, an accessibility press, a signal sent
// straight to it); a start that failed half-way still asks; no title is
// decoded before.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <map>
#include <string>

#include "lock/LockFixture.h"

namespace kirimo::testing {
namespace {

const QString kLoadError = QStringLiteral("メインフォームロード時にエラーしました");
const QString kWrong = QStringLiteral("パスワードが違います");

// Every button and menu item of a window by name, with its enabled state.
std::map<QString, bool> EnabledStates(const QWidget& window) {
  std::map<QString, bool> states;
  for (QPushButton* b : window.findChildren<QPushButton*>())
    states[b->objectName()] = b->isEnabled();
  for (QAction* a : window.findChildren<QAction*>())
    if (!a->objectName().isEmpty()) states[a->objectName()] = a->isEnabled();
  return states;
}

class LockGateTest : public LockFixture {
 protected:
  // Everything of the main window, reached every way there is while the
  // password dialog waits; true when nothing acted.
  void PressEverything(QWidget& dialog) {
    QWidget* w = ctx().windows.frmMain;
    ASSERT_NE(w, nullptr);
    const std::string before = iniBytes();
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
      SCOPED_TRACE(b->objectName().toStdString());
      EXPECT_FALSE(b->isEnabled());
      b->click();
      // What no enabled state stops: the signal itself.
      emit b->clicked(false);
    }
    for (QAction* a : w->findChildren<QAction*>()) {
      SCOPED_TRACE(a->objectName().toStdString());
      if (a->isSeparator()) continue;
      EXPECT_FALSE(a->isEnabled());
      a->trigger();
      emit a->triggered(false);
    }
    EXPECT_EQ(iniBytes(), before);
    EXPECT_EQ(ClipboardText(), QStringLiteral("before"));
    EXPECT_TRUE(boxes.shown.empty()) << boxes.texts().front().toStdString();
    for (QWidget* shown : QApplication::topLevelWidgets()) {
      if (!shown->isVisible()) continue;
      EXPECT_EQ(shown, &dialog) << shown->objectName().toStdString() << " is shown";
    }
    EXPECT_FALSE(ctx().state.entryDialogOpen);
  }

  std::vector<QString> CaptionsNow(int slot) {
    const QWidget* w = ctx().windows.frmMain;
    const std::string n = std::to_string(slot);
    auto action = [&](const std::string& name) {
      for (QAction* a : w->findChildren<QAction*>(QString::fromStdString(name)))
        if (!a->menu() && !a->objectName().startsWith(QStringLiteral("tray_"))) return a->text();
      return QString();
    };
    return {w->findChild<QPushButton*>(QString::fromStdString("cmdMemo" + n))->text(),
            action("mnuMemo" + n), action("mnuReset" + n)};
  }
};

TEST_F(LockGateTest, NothingActsWhileThePasswordIsAskedAndEveryStateComesBackAfter) {
  // The states a start without the lock leaves.
  SetIni(IniWith(SomeMemos()));
  Start();
  const std::map<QString, bool> unlocked = EnabledStates(*main);
  Stop();

  SetIni(LockedIni(u"pw", SomeMemos()));
  SetClipboard(QStringLiteral("before"));
  WhenPasswordAsked([&](QWidget& dialog) {
    PressEverything(dialog);
    EnterPassword(dialog, {"pw"});
  });
  ASSERT_TRUE(TryStart());
  EXPECT_EQ(passwordDialogsShown, 1);
  // Locking again with the screen is offered only with the lock.
  std::map<QString, bool> states = EnabledStates(*main);
  EXPECT_TRUE(states[QStringLiteral("mnuRelock")]);
  states.erase(QStringLiteral("mnuRelock"));
  std::map<QString, bool> expected = unlocked;
  EXPECT_FALSE(expected[QStringLiteral("mnuRelock")]);
  expected.erase(QStringLiteral("mnuRelock"));
  EXPECT_EQ(states, expected);
  // And the commands run again.
  Find("cmdMemo1")->click();
  EXPECT_EQ(ClipboardText(), QStringLiteral("1111"));
}

// A start that fails on a key it cannot use, before the dialog would have
// come: the file still asks for the password (by "PASSCHK", by a value of it
// that cannot be used, or by the seal), and nothing opens without it.
struct FailedStart {
  const char* name;
  std::string ini;  // with the password "pw"
  bool asks;
};

class FailedStartTest : public LockGateTest, public ::testing::WithParamInterface<int> {
 protected:
  std::vector<FailedStart> Cases() {
    const std::string pw = "DAIMEI0=" + Stored(u"pw") + "\r\nSETTEI=" + Stored(u"pw") + "\r\n";
    const std::string placed = "SHYOKAI=1\r\n";
    auto memos = [&](const std::string& keys, const std::string& frmMain = "") {
      return IniWith(SomeMemos(), keys) + (frmMain.empty() ? "" : "[frmMain]\r\n" + frmMain);
    };
    return {
        {"LEFT missing", memos("PASSCHK=1\r\nFSI=1\r\n" + placed + pw, "TOP=100\r\n"), true},
        {"TOP=abc", memos("PASSCHK=1\r\nFSI=1\r\n" + placed + pw, "LEFT=100\r\nTOP=abc\r\n"), true},
        {"FSI=300", memos("PASSCHK=1\r\nFSI=300\r\n" + pw), true},
        {"WINDOWFLAG=300", memos("WINDOWFLAG=300\r\nPASSCHK=1\r\n" + pw), true},
        {"PASSCHK=300", memos("PASSCHK=300\r\n" + pw), true},
        {"no lock, LEFT missing", memos("PASSCHK=0\r\n" + placed + pw, "TOP=100\r\n"), false},
    };
  }
};

TEST_F(FailedStartTest, AsksForThePasswordBeforeAnythingIsShown) {
  for (const FailedStart& c : Cases()) {
    SCOPED_TRACE(c.name);
    // Closed: the program ends, having shown and written nothing.
    SetIni(c.ini);
    SetClipboard(QStringLiteral("before"));
    boxes.shown.clear();
    passwordDialogsShown = 0;
    // (A script left waiting would answer the next test's dialog.)
    if (c.asks)
      WhenPasswordAsked([&](QWidget& dialog) {
        EXPECT_FALSE(ctx().windows.frmMain->isVisible());
        EXPECT_EQ(CaptionsNow(4), EmptyCaptions(4));
        // The failure's message has been answered already.
        boxes.shown.clear();
        PressEverything(dialog);
      });
    EXPECT_EQ(TryStart(), !c.asks);
    EXPECT_EQ(passwordDialogsShown, c.asks ? 1 : 0);
    if (c.asks) {
      EXPECT_EQ(iniBytes(), c.ini);
      EXPECT_EQ(ClipboardText(), QStringLiteral("before"));
    }

    // The right password (after a wrong one) opens the memos.
    SetIni(c.ini);
    boxes.shown.clear();
    ASSERT_TRUE(c.asks ? StartAnswering({{"wrong"}, {"pw"}}) : TryStart());
    const std::vector<QString> said =
        c.asks ? std::vector<QString>{kLoadError, kWrong} : std::vector<QString>{kLoadError};
    EXPECT_EQ(boxes.texts(), said);
    Find("cmdMemo1")->click();
    EXPECT_EQ(ClipboardText(), QStringLiteral("1111"));
    // The menu shows the lock in force.
    EXPECT_EQ(Action("mnuPass")->isChecked(), c.asks);
    CloseMain();
    Stop();
    // The lock holds at the next start, and no memo was lost.
    if (c.asks) {
      passwordDialogsShown = 0;
      ASSERT_TRUE(StartAnswering({{"pw"}}));
      EXPECT_EQ(passwordDialogsShown, 1);
      Stop();
    }
    ExpectMemos(SomeMemos());
  }
}

// The titles stay in their stored form until the right password: what the
// dialog covers holds nothing to read, in the controls or in memory.
TEST_F(LockGateTest, NoTitleIsDecodedBeforeTheRightPassword) {
  SetIni(LockedIni(u"pw", SomeMemos()));
  WhenPasswordAsked([&](QWidget& dialog) {
    for (const StoredMemo& m : SomeMemos()) {
      SCOPED_TRACE(m.slot);
      EXPECT_EQ(CaptionsNow(m.slot), EmptyCaptions(m.slot));
      for (int n = 1; n <= kSlotCount; ++n) {
        EXPECT_NE(ctx().state.slotTitle[n], m.title);
        EXPECT_NE(ctx().state.slotContent[n], m.content);
      }
    }
    EnterPassword(dialog, {"pw"});
  });
  ASSERT_TRUE(TryStart());
  for (const StoredMemo& m : SomeMemos())
    EXPECT_EQ(Captions(m.slot), TitledCaptions(QString::fromStdU16String(m.title)));
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace kirimo::testing
