#include "lock/Lock.h"

#include <QAction>
#include <QDir>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>

#include "base/AppContext.h"
#include "base/Command.h"
#include "lock/FrmPass.h"
#include "lock/Relock.h"
#include "memos/Slots.h"
#include "settings/Numbers.h"
#include "settings/Settings.h"

namespace kirimo {

PasswordDialogResult RunStartupPasswordDialog(AppContext& ctx) {
  const auto dialog = std::make_unique<FrmPass>(ctx);
  ctx.windows.frmPass = dialog.get();
  dialog->Form_Load();
  dialog->exec();
  switch (dialog->outcome()) {
    case FrmPass::Outcome::kLoggedIn:
      return PasswordDialogResult::kLoggedIn;
    case FrmPass::Outcome::kPasswordSet:
      return PasswordDialogResult::kPasswordSet;
    case FrmPass::Outcome::kOpen:
    case FrmPass::Outcome::kClosedByUser:
      break;
  }
  // Gone without the right password, however: the program ends.
  return PasswordDialogResult::kClosed;
}

void ApplyLockMarks(AppContext& ctx) {
  const AppState& s = ctx.state;
  const LockControls& ui = ctx.ui.lock;
  if (s.passwordRequired != 1 || !ui.mnuPass) return;
  ui.mnuPass->setChecked(true);
  ui.mnuFusei->setChecked(s.wipeOnIntrusion == 1);
}

namespace {

// Kirim.ini beside the program when this run keeps its settings elsewhere
// (it is read-only, so its copy in the user's directory serves) and it
// still holds a memo: the wipe could not reach it.
std::optional<std::filesystem::path> MemosLeftBesideProgram(AppContext& ctx,
                                                            const SettingsAccess& settings) {
  namespace fs = std::filesystem;
  const fs::path beside =
      settings::SettingsFile(settings::BuildSettingsPath(ctx.services.location.ExecutableDir()));
  std::error_code error;
  if (!fs::exists(beside, error) || fs::equivalent(beside, settings.file(), error))
    return std::nullopt;
  for (int n = 1; n <= kSlotCount; ++n) {
    for (const std::u16string& key : {ContentKey(n), TitleKey(n)}) {
      const auto value = settings::TryReadStoredText(key, settings::kMyData, beside);
      // One that cannot even be read may hold them all.
      if (!value || !value->empty()) return beside;
    }
  }
  return std::nullopt;
}

// It asks for no password itself: its "PASSCHK" is the program's own "1".
bool AsksForPassword(const std::filesystem::path& file) {
  const auto lock = settings::TryReadSetting(u"PASSCHK", settings::kMyData, file);
  return lock && *lock == u"1";
}

// Kirim.ini beside the program, which this run cannot write, still holds
// memos and asks for no password.
std::optional<std::filesystem::path> MemosLeftUnlocked(AppContext& ctx,
                                                       const SettingsAccess& settings) {
  std::optional<std::filesystem::path> left = MemosLeftBesideProgram(ctx, settings);
  if (left && AsksForPassword(*left)) left.reset();
  return left;
}

void SayMemosLeftUnlocked(AppContext& ctx, const std::filesystem::path& left) {
  ShowMessage(ctx,
              QStringLiteral("次のファイルは書き込みできないため、パスワードを要求する設定を保存"
                             "できませんでした。このファイルのメモはパスワードなしで開けます。\n") +
                  QDir::toNativeSeparators(QString::fromStdU16String(left.u16string())),
              MsgIcon::Warning);
}

// The check marks as the state stands: mnuFusei is checked only under the
// lock.
void MarkLockOptions(AppContext& ctx) {
  const AppState& s = ctx.state;
  const LockControls& ui = ctx.ui.lock;
  ui.mnuPass->setChecked(s.passwordRequired == 1);
  ui.mnuFusei->setChecked(s.passwordRequired == 1 && s.wipeOnIntrusion == 1);
}

}  // namespace

bool StoreLockOptions(AppContext& ctx) {
  const AppState& s = ctx.state;
  return RunCommand(
      ctx, QStringLiteral("入力時ＩＮＩファイルに書き込みできませんでした"),
      [&](SettingsAccess& settings) {
        settings.RequireWritable();
        const settings::SettingWrite writes[] = {
            {settings::kMyData, u"PASSCHK", settings::FormatInteger(s.passwordRequired)},
            {settings::kMyData, u"FSI", settings::FormatInteger(s.wipeOnIntrusion)}};
        if (!WriteSealed(ctx, settings, writes)) FailCommand();
      });
}

void TellOfMemosLeftUnlocked(AppContext& ctx, const SettingsAccess& settings) {
  if (ctx.state.passwordRequired != 1) return;
  if (const auto left = MemosLeftUnlocked(ctx, settings)) SayMemosLeftUnlocked(ctx, *left);
}

// The lock cannot be switched on while the memos are also in a file that
// it would leave open: the user would believe them locked. The file is
// named, so that it can be made writable (or emptied) first.
bool LockWouldLeaveMemosOpen(AppContext& ctx) {
  std::optional<std::filesystem::path> left;
  const bool checked =
      RunCommand(ctx, QStringLiteral("入力時ＩＮＩファイルに書き込みできませんでした"),
                 [&](SettingsAccess& settings) { left = MemosLeftUnlocked(ctx, settings); });
  if (left) SayMemosLeftUnlocked(ctx, *left);
  return !checked || left;
}

// Qt has already moved the check mark of a checkable item when its command
// runs; the commands decide by the mark as it was before the click and set
// it themselves. The options are stored at once, sealed: one that did not
// reach the file is put back as stored, after the failure's message.
namespace {

void SwitchStartupPasswordOnce(AppContext& ctx) {
  AppState& s = ctx.state;
  const LockControls& ui = ctx.ui.lock;
  const bool wasChecked = !ui.mnuPass->isChecked();
  const std::uint8_t lockBefore = s.passwordRequired;
  const std::uint8_t wipeBefore = s.wipeOnIntrusion;
  // The wipe protects nothing without the lock.
  const bool wipeDropped = wasChecked && s.wipeOnIntrusion == 1;
  if (!wasChecked && LockWouldLeaveMemosOpen(ctx)) {
    ui.mnuPass->setChecked(false);
    return;
  }
  s.passwordRequired = wasChecked ? 0 : 1;
  if (wasChecked) s.wipeOnIntrusion = 0;
  if (!StoreLockOptions(ctx)) {
    s.passwordRequired = lockBefore;
    s.wipeOnIntrusion = wipeBefore;
    ui.mnuPass->setChecked(wasChecked);
    return;
  }
  ui.mnuPass->setChecked(!wasChecked);
  if (wipeDropped) {
    ui.mnuFusei->setChecked(false);
    ShowMessage(ctx,
                QStringLiteral("起動時にパスワードを要求するのチェックが外れましたので「不正な閲覧"
                               "を試みた場合データをすべて消去する」のチェックを外しました。"),
                MsgIcon::Information);
  }
}

}  // namespace

void SwitchStartupPassword(AppContext& ctx) {
  SwitchStartupPasswordOnce(ctx);
  // Locking again is offered only with the password asked at start-up.
  ApplyRelockItem(ctx);
}

void SwitchWipeOption(AppContext& ctx) {
  AppState& s = ctx.state;
  const LockControls& ui = ctx.ui.lock;
  const bool wasChecked = !ui.mnuFusei->isChecked();
  if (s.passwordRequired == 0) {
    ui.mnuFusei->setChecked(wasChecked);
    ShowMessage(ctx,
                QStringLiteral(
                    "「起動時にパスワードを要求する」にチェックが入っていないと有効になりません"),
                MsgIcon::Information);
    return;
  }
  const std::uint8_t wipeBefore = s.wipeOnIntrusion;
  s.wipeOnIntrusion = wasChecked ? 0 : 1;
  if (!StoreLockOptions(ctx)) s.wipeOnIntrusion = wipeBefore;
  MarkLockOptions(ctx);
}

void WipeAllMemos(AppContext& ctx) {
  // One replacement of the file: a wipe cut short must not leave a title
  // whose content is gone, nor report as done what never reached the disk.
  std::optional<std::filesystem::path> left;
  const bool wiped =
      RunCommand(ctx, QStringLiteral("データを消去に失敗しました"), [&](SettingsAccess& settings) {
        ClearPlainSlots(ctx);
        settings.RequireWritable();
        if (!WriteAllSlotsEmpty(settings)) FailCommand();
        left = MemosLeftBesideProgram(ctx, settings);
      });
  if (!wiped) return;
  if (left) {
    // Only the copy was erased; saying "all" would leave the user believing
    // the memos gone while the file they know still holds them.
    ShowMessage(ctx,
                QStringLiteral("データを消去しましたが、書き込みできない次のファイルのメモは消去"
                               "できませんでした。\n") +
                    QDir::toNativeSeparators(QString::fromStdU16String(left->u16string())),
                MsgIcon::Warning);
    return;
  }
  ShowMessage(ctx, QStringLiteral("データをすべて消去しました"), MsgIcon::Information);
}

}  // namespace kirimo
