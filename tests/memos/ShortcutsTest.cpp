// A memo without the window: the global key of a slot does what the slot's
// menu item does, the paste follows a copy when the user wants it, and
// `kirimo --recall N` answers what came of it. The settings dialog stores
// [Options]; nothing of it acts before the password.

#include <QApplication>
#include <QCheckBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>

#include "base/Command.h"
#include "base/ControlGate.h"
#include "lock/LockFixture.h"
#include "memos/Shortcuts.h"
#include "window/FloatingWindow.h"

namespace kirimo::testing {
namespace {

const QKeySequence kCtrlAlt1(QStringLiteral("Ctrl+Alt+1"));
const QKeySequence kCtrlAlt2(QStringLiteral("Ctrl+Alt+2"));

// [Options] as the dialog writes it, for the keys given (slot → text).
std::string OptionsSection(bool keysOn, const std::map<int, std::string>& keys, bool pasteOn) {
  std::string bytes = "[Options]\r\nHOTKEYS=" + std::string(keysOn ? "1" : "0") + "\r\n";
  for (int n = 1; n <= kSlotCount; ++n) {
    const auto key = keys.find(n);
    bytes += "KEY" + std::to_string(n) + "=" + (key == keys.end() ? "" : key->second) + "\r\n";
  }
  return bytes + "PASTE=" + (pasteOn ? "1" : "0") + "\r\n";
}

class ShortcutsTest : public LockFixture {
 protected:
  FrmMain& StartWithOptions(const std::vector<StoredMemo>& memos, const std::string& options,
                            const std::string& extra = "") {
    SetIni(IniWith(memos, extra) + options);
    return Start();
  }

  // Opens ツール → "ショートカットキーの設定..." and runs script in the
  // dialog, which waits as the program's does; whatever script leaves open
  // is cancelled.
  void InDialog(const std::function<void(QWidget& dialog)>& script) {
    bool shown = false;
    QTimer::singleShot(0, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (!dialog || dialog->objectName() != QStringLiteral("frmShortcuts")) return;
      shown = true;
      script(*dialog);
      if (dialog->isVisible())
        dialog->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    Action("mnuShortcut")->trigger();
    EXPECT_TRUE(shown) << "no dialog";
  }

  static QKeySequenceEdit* KeyField(QWidget& dialog, int slot) {
    return dialog.findChild<QKeySequenceEdit*>(QStringLiteral("txtKey%1").arg(slot));
  }
};

TEST_F(ShortcutsTest, OffUntilSwitchedOnAndTheDesignsSectionsStayAsTheyWere) {
  StartWith({{1, u"home", u"Tokyo"}});
  EXPECT_TRUE(shortcuts.registered.empty());
  EXPECT_FALSE(shortcuts.Press(kCtrlAlt1));
  CloseMain();
  EXPECT_EQ(iniBytes().find("[Options]"), std::string::npos) << iniBytes();
}

TEST_F(ShortcutsTest, TheDialogShowsTitlesFillsTheDefaultKeysAndStoresOptions) {
  StartWith({{1, u"home", u"Tokyo"}, {10, u"十", u"ten"}});
  const std::string before = iniBytes();
  InDialog([&](QWidget& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ショートカットキーの設定"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblKey1"))->text(), QStringLiteral("home"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblKey2"))->text(),
              QStringLiteral("メモ２"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblKey10"))->text(), QStringLiteral("十"));
    // Only while the dialog is open, and not in the buffers.
    EXPECT_TRUE(AllBuffersEmpty());
    auto* use = dialog.findChild<QCheckBox*>(QStringLiteral("chkUse"));
    EXPECT_EQ(use->text(), QStringLiteral("ショートカットキーを使う"));
    EXPECT_FALSE(use->isChecked());
    use->click();
    EXPECT_EQ(KeyField(dialog, 1)->keySequence(), kCtrlAlt1);
    EXPECT_EQ(KeyField(dialog, 10)->keySequence(), QKeySequence(QStringLiteral("Ctrl+Alt+0")));
    auto* paste = dialog.findChild<QCheckBox*>(QStringLiteral("chkPaste"));
    EXPECT_EQ(paste->text(), QStringLiteral("コピーしたら貼り付ける"));
    paste->click();
    dialog.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
  });
  EXPECT_EQ(iniBytes(), before) << "cancel wrote";
  EXPECT_TRUE(shortcuts.registered.empty());

  InDialog([&](QWidget& dialog) {
    dialog.findChild<QCheckBox*>(QStringLiteral("chkUse"))->click();
    dialog.findChild<QCheckBox*>(QStringLiteral("chkPaste"))->click();
    dialog.findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
  });
  std::map<int, std::string> defaults;
  for (int n = 1; n <= kSlotCount; ++n) defaults[n] = "Ctrl+Alt+" + std::to_string(n % 10);
  EXPECT_EQ(iniBytes(), before + OptionsSection(true, defaults, true));
  EXPECT_TRUE(shortcuts.Registered(kCtrlAlt1));
  EXPECT_TRUE(AllBuffersEmpty());
  EXPECT_TRUE(boxes.shown.empty());

  // While the dialog asks for keys, they reach its fields, not the memos;
  // the command line is told that the program waits for an answer.
  InDialog([&](QWidget&) {
    EXPECT_FALSE(shortcuts.Registered(kCtrlAlt1));
    EXPECT_EQ(recallChannel.Ask(1), RecallAnswer::kBusy);
  });
  EXPECT_TRUE(shortcuts.Registered(kCtrlAlt1));

  // The next start takes the keys the file names.
  Stop();
  Start();
  EXPECT_TRUE(shortcuts.Registered(QKeySequence(QStringLiteral("Ctrl+Alt+0"))));
  ASSERT_TRUE(shortcuts.Press(kCtrlAlt1));
  EXPECT_EQ(ClipboardText(), QStringLiteral("Tokyo"));
}

TEST_F(ShortcutsTest, AKeyNoProgramCanSpareOrOneGivenTwiceKeepsTheDialogOpen) {
  StartWith({{1, u"home", u"Tokyo"}});
  const std::string before = iniBytes();
  struct Case {
    const char* key1;
    const char* key2;
    QString message;
  };
  const Case cases[] = {
      {"A", "",
       QStringLiteral("「A」はショートカットキーに使えません。Ctrl、Alt または Windows "
                      "キーと組み合わせてください")},
      {"Shift+B", "",
       QStringLiteral("「Shift+B」はショートカットキーに使えません。Ctrl、Alt または Windows "
                      "キーと組み合わせてください")},
      {"Ctrl+Alt+5", "Ctrl+Alt+5",
       QStringLiteral("ショートカットキー「Ctrl+Alt+5」が二つのメモに割り当てられています")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key1);
    boxes.shown.clear();
    InDialog([&](QWidget& dialog) {
      dialog.findChild<QCheckBox*>(QStringLiteral("chkUse"))->click();
      KeyField(dialog, 1)->setKeySequence(QKeySequence(QString::fromLatin1(c.key1)));
      KeyField(dialog, 2)->setKeySequence(QKeySequence(QString::fromLatin1(c.key2)));
      dialog.findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
      EXPECT_TRUE(dialog.isVisible());
    });
    EXPECT_EQ(boxes.texts(), std::vector<QString>{c.message});
    EXPECT_EQ(iniBytes(), before);
  }
  // A function key alone serves.
  EXPECT_TRUE(ShortcutProblem(QKeySequence(QStringLiteral("F9"))).isEmpty());
}

TEST_F(ShortcutsTest, AKeyAnotherProgramHoldsIsNamedAndTheOthersWork) {
  shortcuts.heldElsewhere = {QStringLiteral("Ctrl+Alt+2")};
  SetIni(IniWith({{1, u"home", u"Tokyo"}, {2, u"bank", u"1234"}}) +
         OptionsSection(true, {{1, "Ctrl+Alt+1"}, {2, "Ctrl+Alt+2"}}, false));
  ASSERT_TRUE(TryStart());
  EXPECT_EQ(boxes.texts(),
            std::vector<QString>{QStringLiteral(
                "ショートカットキー「Ctrl+Alt+2」はほかのプログラムが使っているため、使えません")});
  EXPECT_FALSE(shortcuts.Press(kCtrlAlt2));
  ASSERT_TRUE(shortcuts.Press(kCtrlAlt1));
  EXPECT_EQ(ClipboardText(), QStringLiteral("Tokyo"));
}

// What a shortcut does is what the slot's menu item does; the paste comes
// only after a copy, and only when the file asks for it at that moment.
TEST_F(ShortcutsTest, AShortcutRecallsAsTheMenuDoesAndPastesOnlyACopyWhenAsked) {
  struct Case {
    const char* name;
    bool pasteOn;
    int slot;
    bool titleClickDisplay;
    QString clipboard;
    int pastes;
    bool entryDialog;
  };
  const Case cases[] = {
      {"copy", false, 1, false, QStringLiteral("Tokyo"), 0, false},
      {"copy and paste", true, 1, false, QStringLiteral("Tokyo"), 1, false},
      {"shown in the window", true, 1, true, QStringLiteral("Tokyo"), 1, false},
      {"empty slot", true, 2, false, QStringLiteral("before"), 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartWithOptions({{1, u"home", u"Tokyo"}},
                     OptionsSection(true, {{1, "Ctrl+Alt+1"}, {2, "Ctrl+Alt+2"}}, c.pasteOn),
                     c.titleClickDisplay ? "WINHYOUJI=t\r\n" : "");
    SetClipboard(QStringLiteral("before"));
    paste.pastes = 0;
    ASSERT_TRUE(shortcuts.Press(QKeySequence(QStringLiteral("Ctrl+Alt+%1").arg(c.slot))));
    EXPECT_EQ(ClipboardText(), c.clipboard);
    EXPECT_EQ(paste.pastes, c.pastes);
    EXPECT_EQ(FindEntryDialog(ctx()) != nullptr, c.entryDialog);
    if (c.titleClickDisplay) {
      EXPECT_EQ(FloatingWindowText(ctx()), QStringLiteral("Tokyo"));
    }
    EXPECT_TRUE(AllBuffersEmpty() || c.entryDialog);
    EXPECT_TRUE(boxes.shown.empty());
    TearDown();
  }
}

TEST_F(ShortcutsTest, RecallFromTheCommandLineAnswersWhatCameOfIt) {
  StartWith({{1, u"home", u"Tokyo"}});
  SetClipboard(QStringLiteral("before"));
  EXPECT_EQ(recallChannel.Ask(0), RecallAnswer::kOutOfRange);
  EXPECT_EQ(recallChannel.Ask(11), RecallAnswer::kOutOfRange);
  // An empty slot is only reported: a dialog would wait for a user who is
  // typing elsewhere.
  EXPECT_EQ(recallChannel.Ask(2), RecallAnswer::kEmpty);
  EXPECT_EQ(FindEntryDialog(ctx()), nullptr);
  EXPECT_EQ(ClipboardText(), QStringLiteral("before"));
  EXPECT_EQ(recallChannel.Ask(1), RecallAnswer::kDone);
  EXPECT_EQ(ClipboardText(), QStringLiteral("Tokyo"));
  EXPECT_TRUE(AllBuffersEmpty());
  EXPECT_EQ(paste.pastes, 0);
  // It listens on the key of the file this copy holds.
  EXPECT_EQ(recallChannel.key, lock.key);

  // While the entry dialog is open it owns the slots.
  Click("cmdMemo2");
  ASSERT_NE(FindEntryDialog(ctx()), nullptr);
  SetClipboard(QStringLiteral("before"));
  EXPECT_EQ(recallChannel.Ask(1), RecallAnswer::kBusy);
  EXPECT_EQ(ClipboardText(), QStringLiteral("before"));
}

TEST_F(ShortcutsTest, WhileTheEntryDialogIsOpenAShortcutDoesNothing) {
  StartWithOptions({{1, u"home", u"Tokyo"}},
                   OptionsSection(true, {{1, "Ctrl+Alt+1"}, {2, "Ctrl+Alt+2"}}, true));
  ASSERT_TRUE(shortcuts.Press(kCtrlAlt2));
  ASSERT_NE(FindEntryDialog(ctx()), nullptr);
  SetClipboard(QStringLiteral("before"));
  ASSERT_TRUE(shortcuts.Press(kCtrlAlt1));
  EXPECT_EQ(ClipboardText(), QStringLiteral("before"));
  EXPECT_EQ(paste.pastes, 0);
  EXPECT_EQ(ctx().state.pendingSlot, 2);
}

// Nothing before the password: no key is taken from other programs, and a
// key or a command line that comes anyway does nothing but say "locked".
TEST_F(ShortcutsTest, NothingActsBeforeThePassword) {
  SetIni(LockedIni(u"pw", {{1, u"home", u"Tokyo"}}) +
         OptionsSection(true, {{1, "Ctrl+Alt+1"}}, true));
  SetClipboard(QStringLiteral("before"));
  bool asked = false;
  WhenPasswordAsked([&](QWidget& dialog) {
    asked = true;
    EXPECT_TRUE(shortcuts.registered.empty());
    // The real routes deliver a key anyway: what if one came?
    shortcuts.registered = {QKeySequence(), kCtrlAlt1};
    shortcuts.onPressed = [this](int slot) { ShortcutPressed(ctx(), slot); };
    EXPECT_TRUE(shortcuts.Press(kCtrlAlt1));
    EXPECT_EQ(recallChannel.Ask(1), RecallAnswer::kLocked);
    EXPECT_EQ(ClipboardText(), QStringLiteral("before"));
    EXPECT_EQ(paste.pastes, 0);
    shortcuts.registered.clear();
    EnterPassword(dialog, {QStringLiteral("pw")});
  });
  ASSERT_TRUE(TryStart());
  EXPECT_TRUE(asked);
  EXPECT_TRUE(shortcuts.Registered(kCtrlAlt1));
  ASSERT_TRUE(shortcuts.Press(kCtrlAlt1));
  EXPECT_EQ(ClipboardText(), QStringLiteral("Tokyo"));
  EXPECT_EQ(paste.pastes, 1);
}

// Whatever shuts the controls again later (a lock that comes back) holds
// the keys and the command line as well: there is one question.
TEST_F(ShortcutsTest, AShutGateHoldsKeysAndCommandLineAsItHoldsTheButtons) {
  StartWithOptions({{1, u"home", u"Tokyo"}}, OptionsSection(true, {{1, "Ctrl+Alt+1"}}, true));
  SetClipboard(QStringLiteral("before"));
  ctx().ui.shell.commandGate->Shut();
  EXPECT_FALSE(MemosReachable(ctx()));
  ASSERT_TRUE(shortcuts.Press(kCtrlAlt1));
  EXPECT_EQ(recallChannel.Ask(1), RecallAnswer::kLocked);
  EXPECT_EQ(ClipboardText(), QStringLiteral("before"));
  EXPECT_EQ(paste.pastes, 0);
  ctx().ui.shell.commandGate->Open();
  EXPECT_EQ(recallChannel.Ask(1), RecallAnswer::kDone);
  EXPECT_EQ(ClipboardText(), QStringLiteral("Tokyo"));
  EXPECT_EQ(paste.pastes, 1);
}

// Locked again with the screen, even from inside the shortcut dialog: the
// titles go with the dialog, the keys go back to the other programs and
// the command line is told "locked" until the password comes again.
TEST_F(ShortcutsTest, LockedAgainWithTheScreenKeysAndCommandLineWaitForThePassword) {
  SetIni(LockedIni(u"pw", {{1, u"home", u"Tokyo"}}) +
         OptionsSection(true, {{1, "Ctrl+Alt+1"}}, true) + "RELOCK=1\r\n");
  ASSERT_TRUE(StartAnswering({{QStringLiteral("pw")}}));
  ASSERT_TRUE(shortcuts.Registered(kCtrlAlt1));
  SetClipboard(QStringLiteral("before"));

  bool closed = false;
  InDialog([&](QWidget& dialog) {
    screenLock.Lock();
    closed = !dialog.isVisible();
  });
  EXPECT_TRUE(closed) << "the titles stayed on screen";
  EXPECT_FALSE(shortcuts.Registered(kCtrlAlt1));
  EXPECT_EQ(recallChannel.Ask(1), RecallAnswer::kLocked);
  EXPECT_EQ(ClipboardText(), QStringLiteral("before"));
  EXPECT_EQ(paste.pastes, 0);

  QWidget* password = ctx().windows.frmPass.data();
  ASSERT_NE(password, nullptr);
  EnterPassword(*password, {QStringLiteral("pw")});
  EXPECT_TRUE(shortcuts.Registered(kCtrlAlt1));
  EXPECT_EQ(recallChannel.Ask(1), RecallAnswer::kDone);
  EXPECT_EQ(ClipboardText(), QStringLiteral("Tokyo"));
}

TEST_F(ShortcutsTest, KeysAreReadAsQtWritesThemAndNonsenseIsNoKey) {
  EXPECT_EQ(ShortcutFromText(QStringLiteral(" Ctrl+Alt+F5 ")),
            QKeySequence(QStringLiteral("Ctrl+Alt+F5")));
  EXPECT_EQ(ShortcutFromText(QStringLiteral("Ctrl+Alt+1, Ctrl+Alt+2")), kCtrlAlt1);
  EXPECT_TRUE(ShortcutFromText(QStringLiteral("")).isEmpty());
  EXPECT_TRUE(ShortcutFromText(QStringLiteral("Ctrl+Nonsense")).isEmpty());
  for (int n = 1; n <= kSlotCount; ++n)
    EXPECT_EQ(ShortcutText(DefaultShortcut(n)), QStringLiteral("Ctrl+Alt+%1").arg(n % 10));
}

}  // namespace
}  // namespace kirimo::testing
