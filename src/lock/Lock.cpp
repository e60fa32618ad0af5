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
#include "memos/Slots.h"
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

// Qt has already moved the check mark of a checkable item when its command
// runs; the commands decide by the mark as it was before the click and set
// it themselves.
void SwitchStartupPassword(AppContext& ctx) {
  AppState& s = ctx.state;
  const LockControls& ui = ctx.ui.lock;
  const bool wasChecked = !ui.mnuPass->isChecked();
  if (wasChecked) {
    ui.mnuPass->setChecked(false);
    s.passwordRequired = 0;
    // The wipe protects nothing without the lock.
    if (s.wipeOnIntrusion == 1) {
      ui.mnuFusei->setChecked(false);
      s.wipeOnIntrusion = 0;
      ShowMessage(
          ctx,
          QStringLiteral("起動時にパスワードを要求するのチェックが外れましたので「不正な閲覧"
                         "を試みた場合データをすべて消去する」のチェックを外しました。"),
          MsgIcon::Information);
    }
  } else {
    ui.mnuPass->setChecked(true);
    s.passwordRequired = 1;
  }
}

void SwitchWipeOption(AppContext& ctx) {
  AppState& s = ctx.state;
  const LockControls& ui = ctx.ui.lock;
  const bool wasChecked = !ui.mnuFusei->isChecked();
  if (s.passwordRequired != 0) {
    ui.mnuFusei->setChecked(!wasChecked);
    s.wipeOnIntrusion = wasChecked ? 0 : 1;
  } else {
    ui.mnuFusei->setChecked(wasChecked);
    ShowMessage(ctx,
                QStringLiteral(
                    "「起動時にパスワードを要求する」にチェックが入っていないと有効になりません"),
                MsgIcon::Information);
  }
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

}  // namespace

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
