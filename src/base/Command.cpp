#include "base/Command.h"

#include <QApplication>

#include "base/AppContext.h"
#include "base/ControlGate.h"
#include "base/SettingsHome.h"

namespace kirimo {

void FailCommand() { throw CommandFailure(); }

bool ClaimSettingsFile(AppContext& ctx) {
  SettingsLocation& location = ctx.services.location;
  const SettingsHomePlan plan = PlanSettingsHome(location);
  const std::u16string key = location.FileKey(plan.dir / settings::kSettingsFileName);
  if (!ctx.services.instanceLock.TryAcquire(key)) return false;
  PrepareSettingsHome(plan);
  ctx.startup.settingsHome = plan.dir;
  return true;
}

SettingsAccess::SettingsAccess(AppContext& ctx) : ctx_(ctx) {
  std::filesystem::path& home = ctx_.startup.settingsHome;
  if (home.empty()) home = ChooseSettingsDir(ctx_.services.location);
  ctx_.state.settingsDir = settings::BuildSettingsPath(home);
  file_ = settings::SettingsFile(ctx_.state.settingsDir);
}

SettingsAccess::~SettingsAccess() { ctx_.state.settingsDir.clear(); }

namespace {

// A file that is there but cannot be read would read as empty, which no
// caller may take for the stored value.
std::u16string Required(std::optional<std::u16string> value) {
  if (!value) FailCommand();
  return std::move(*value);
}

}  // namespace

std::u16string SettingsAccess::Read(std::u16string_view key, std::u16string_view section) const {
  return Required(settings::TryReadSetting(key, section, file_));
}

std::u16string SettingsAccess::ReadStored(std::u16string_view key,
                                          std::u16string_view section) const {
  return Required(settings::TryReadStoredText(key, section, file_));
}

bool SettingsAccess::TryWrite(std::u16string_view value, std::u16string_view key,
                              std::u16string_view section) const {
  if (ctx_.startup.settingsUnreadable) return false;
  return settings::WriteSetting(value, key, section, file_);
}

void SettingsAccess::RequireWritable() const {
  if (ctx_.startup.settingsUnreadable) FailCommand();
}

bool SettingsAccess::TryWriteAll(std::span<const settings::SettingWrite> writes) const {
  return TryWriteAll(writes, nullptr);
}

bool SettingsAccess::TryWriteAll(std::span<const settings::SettingWrite> writes,
                                 const settings::DescribingWrite& last) const {
  if (ctx_.startup.settingsUnreadable) return false;
  return settings::WriteSettings(writes, file_, last);
}

void SettingsAccess::Write(std::u16string_view value, std::u16string_view key,
                           std::u16string_view section) const {
  if (!TryWrite(value, key, section)) FailCommand();
}

bool RunCommand(AppContext& ctx, const QString& failureMessage,
                const std::function<void(SettingsAccess&)>& body) {
  bool failed = false;
  try {
    SettingsAccess settings(ctx);
    body(settings);
  } catch (const std::exception&) {
    failed = true;
  }
  // SettingsDir is forgotten by now, before the message is shown.
  if (failed) ShowMessage(ctx, failureMessage, MsgIcon::Warning);
  return !failed;
}

bool CommandsOpen(const AppContext& ctx) { return ctx.startup.commandsOpen; }

void RunUserCommand(AppContext& ctx, const std::function<void()>& command) {
  if (CommandsOpen(ctx)) command();
}

MemosHeld WhyMemosHeld(const AppContext& ctx) {
  const ControlGate* gate = ctx.ui.shell.commandGate;
  if (!CommandsOpen(ctx) || !ctx.state.startupComplete || (gate && gate->IsShut()) ||
      ctx.windows.frmPass)
    return MemosHeld::kLocked;
  if (ctx.state.entryDialogOpen) return MemosHeld::kEntryDialogOpen;
  if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
    return MemosHeld::kBusy;
  return MemosHeld::kNo;
}

bool MemosReachable(const AppContext& ctx) { return WhyMemosHeld(ctx) == MemosHeld::kNo; }

}  // namespace kirimo
