#include "lock/Relock.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "base/AppCipher.h"
#include "base/AppContext.h"
#include "base/Command.h"
#include "base/ControlGate.h"
#include "base/Tray.h"
#include "lock/FrmPass.h"
#include "lock/Lock.h"
#include "memos/AutoClear.h"
#include "memos/FrmShortcuts.h"
#include "memos/Shortcuts.h"
#include "memos/Slots.h"
#include "settings/Numbers.h"
#include "settings/Settings.h"
#include "window/FloatingWindow.h"

namespace kirimo {

namespace {

const QString kStoreFailure = QStringLiteral("入力時ＩＮＩファイルに書き込みできませんでした");

bool InForce(const AppContext& ctx) {
  return ctx.state.passwordRequired == 1 && ctx.state.relockOnScreenLock;
}

// Commands, keys, the tray icon's menu and the accessibility bus: all of
// them wait, as they do before the start-up password.
void HoldEverything(AppContext& ctx) {
  ctx.startup.commandsOpen = false;
  if (ControlGate* gate = ctx.ui.shell.commandGate) gate->Shut();
  ApplyTrayMenuGate(ctx);
  // The global keys go back to the other programs until the password, as
  // they are not taken before it at start-up.
  StopShortcuts(ctx);
}

void LetGo(AppContext& ctx) {
  ctx.startup.commandsOpen = true;
  if (ControlGate* gate = ctx.ui.shell.commandGate) gate->Open();
  ApplyTrayMenuGate(ctx);
  StartShortcuts(ctx);
}

// A question or a notice waiting for an answer goes as if cancelled (a
// question acts only on Yes). Its command finishes behind the held gate.
// An open menu (the tray icon's, the menu bar's) closes too.
void CloseMessageBoxes() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) box->close();
  // The shortcut dialog shows every title: it goes as if cancelled.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* keys = qobject_cast<FrmShortcuts*>(w); keys && keys->isVisible()) keys->reject();
  for (int i = 0; i < 8; ++i) {
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup) break;
    popup->close();
  }
}

void HideWindows(AppContext& ctx) {
  AppState& s = ctx.state;
  // The entry dialog goes as if cancelled: what it holds is plain text.
  if (ctx.windows.frmInput) {
    s.mainWasHidden = true;
    ctx.windows.frmInput->close();
  }
  if (ctx.windows.frmAbout) ctx.windows.frmAbout->close();
  // The memo shown goes; the clock window comes back as it was.
  if (s.memoShown) WindowClear(ctx);
  QWidget* floating = ctx.windows.frmWindow;
  s.windowShownBeforeRelock = floating && floating->isVisible();
  if (floating) floating->hide();
  QWidget* main = ctx.windows.frmMain;
  s.mainShownBeforeRelock = main && !MainWindowHidden(ctx);
  if (main) main->hide();
}

// The titles as the file has them now, decoded only for their captions.
void RestoreCaptions(AppContext& ctx) {
  AppState& s = ctx.state;
  RunCommand(ctx, QStringLiteral("ＩＮＩファイルから読み込みできませんでした"),
             [&](SettingsAccess& settings) {
               const PlainSlotsGuard plainSlots(ctx);
               for (int n = 1; n <= kSlotCount; ++n) {
                 s.slotTitle[n] = DecodeStored(ctx, settings.ReadStored(TitleKey(n)));
                 if (s.slotTitle[n].empty()) SetEmptySlotCaptions(ctx, n);
               }
               RefreshSlotCaptions(ctx);
             });
}

void ShowWindowsAgain(AppContext& ctx) {
  AppState& s = ctx.state;
  if (QWidget* floating = ctx.windows.frmWindow; floating && s.windowShownBeforeRelock)
    floating->show();
  if (s.mainShownBeforeRelock) RestoreMainWindow(ctx);
  s.windowShownBeforeRelock = s.mainShownBeforeRelock = false;
}

void Unlock(AppContext& ctx) {
  ctx.state.relocked = false;
  RestoreCaptions(ctx);
  LetGo(ctx);
  ShowWindowsAgain(ctx);
}

// A password set or changed in the dialog: both copies stored at once,
// sealed, as start-up stores them. False, after the failure's message,
// when it did not reach the file.
bool StoreNewPassword(AppContext& ctx) {
  AppState& s = ctx.state;
  if (s.passwordCopy != s.storedPassword) s.storedPassword = s.passwordCopy;
  std::u16string first = EncodeStored(ctx, s.storedPassword);
  std::u16string second = EncodeStored(ctx, s.passwordCopy);
  if (first.empty() != s.storedPassword.empty() || second.empty() != s.passwordCopy.empty())
    return false;
  bool stored = false;
  RunCommand(ctx, kStoreFailure, [&](SettingsAccess& settings) {
    settings.RequireWritable();
    const settings::SettingWrite writes[] = {{settings::kMyData, u"DAIMEI0", first},
                                             {settings::kMyData, u"SETTEI", second}};
    if (!WriteSealed(ctx, settings, writes)) FailCommand();
    stored = true;
  });
  if (!stored) return false;
  WipeText(s.storedPassword);
  WipeText(s.passwordCopy);
  s.storedPassword = std::move(first);
  s.passwordCopy = std::move(second);
  return true;
}

void DialogDone(AppContext& ctx, FrmPass* dialog, const std::u16string& firstStored,
                const std::u16string& secondStored) {
  AppState& s = ctx.state;
  const FrmPass::Outcome outcome = dialog->outcome();
  // Gone: the next ask makes a dialog of its own.
  if (ctx.windows.frmPass == dialog) ctx.windows.frmPass = nullptr;
  dialog->deleteLater();
  s.changingPassword = false;
  const bool passwordSet = outcome == FrmPass::Outcome::kPasswordSet;
  if (!(passwordSet && StoreNewPassword(ctx))) {
    // The password in force stays, in its stored form: plain only while
    // the dialog was open.
    WipeText(s.storedPassword);
    WipeText(s.passwordCopy);
    s.storedPassword = firstStored;
    s.passwordCopy = secondStored;
  }
  if (ctx.windows.ending) return;
  if (outcome == FrmPass::Outcome::kLoggedIn || passwordSet) {
    Unlock(ctx);
    return;
  }
  // Closed: the program stays locked in the tray, where a click asks again.
  // Without an icon there is no way back but the dialog itself.
  if (!TrayIconShown(ctx))
    QTimer::singleShot(0, ctx.windows.frmMain, [&ctx] { AskPasswordAgain(ctx); });
}

}  // namespace

bool LockedAgain(const AppContext& ctx) { return ctx.state.relocked; }

void LockAgain(AppContext& ctx) {
  AppState& s = ctx.state;
  if (!InForce(ctx)) return;
  if (!s.relocked) {
    // Before start-up has let the user in, nothing is shown yet to lock.
    if (!ctx.startup.commandsOpen || ctx.windows.ending) return;
    s.relocked = true;
    HoldEverything(ctx);
    ctx.askPasswordAgain = [&ctx] { AskPasswordAgain(ctx); };
    CloseMessageBoxes();
    HideWindows(ctx);
    ForgetSlotCaptions(ctx);
    ClearPlainSlots(ctx);
    ClearMemoFromClipboard(ctx);
  } else if (ctx.windows.frmPass) {
    // Locked again while the dialog waited: it waits on.
    return;
  }
  AskPasswordAgain(ctx);
}

void AskPasswordAgain(AppContext& ctx) {
  AppState& s = ctx.state;
  if (!s.relocked || ctx.windows.ending) return;
  if (QWidget* open = ctx.windows.frmPass) {
    open->show();
    open->raise();
    open->activateWindow();
    return;
  }
  // As at start-up: the copies are plain only while the dialog is open.
  const std::u16string firstStored = s.storedPassword;
  const std::u16string secondStored = s.passwordCopy;
  DecodePasswordCopies(ctx);
  auto* dialog = new FrmPass(ctx);
  ctx.windows.frmPass = dialog;
  dialog->Form_Load();
  // Modal to the program, without a loop of its own: whatever comes
  // meanwhile (another lock, the end) finds the program as it is.
  dialog->setWindowModality(Qt::ApplicationModal);
  QObject::connect(dialog, &QDialog::finished, dialog, [&ctx, dialog, firstStored, secondStored] {
    DialogDone(ctx, dialog, firstStored, secondStored);
  });
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
}

void SwitchRelock(AppContext& ctx) {
  AppState& s = ctx.state;
  const bool on = !s.relockOnScreenLock;
  const bool stored = RunCommand(ctx, kStoreFailure, [&](SettingsAccess& settings) {
    settings.RequireWritable();
    settings.Write(on ? u"1" : u"0", u"RELOCK", settings::kOptionsSection);
  });
  if (stored) s.relockOnScreenLock = on;
  ApplyRelockItem(ctx);
}

void ApplyRelockItem(AppContext& ctx) {
  QAction* item = ctx.ui.options.mnuRelock;
  if (!item) return;
  item->setChecked(ctx.state.relockOnScreenLock);
  item->setEnabled(ctx.state.passwordRequired == 1);
}

}  // namespace kirimo
