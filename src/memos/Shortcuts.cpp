/*
 * Reads and writes the global-key and paste options in the Options section, turns keys to and from
 * stored text, and routes key presses and `--recall` requests to the slot menu. StartShortcuts
 * reads the options inside RunCommand, stores the paste flag in ctx.state, points the key route's
 * onPressed at ShortcutPressed, registers every key that passes ShortcutProblem and warns about
 * the keys another program holds. OpenShortcutDialog gives the keys up while its dialog is open,
 * writes the accepted options in one batch and then calls StartShortcuts again, so the registered
 * keys always follow the file.
 */
#include "memos/Shortcuts.h"

#include <QStringList>
#include <optional>
#include <string>

#include "base/AppCipher.h"
#include "base/AppContext.h"
#include "base/Command.h"
#include "memos/FrmShortcuts.h"
#include "memos/MemoCommands.h"
#include "memos/Slots.h"
#include "settings/Settings.h"

namespace kirimo {

namespace {

using settings::kOptionsSection;

// SlotKeyName(10) gives "KEY10"; the ASCII digits of std::to_string are widened one by one to
// char16_t.
std::u16string SlotKeyName(int slot) {
  std::u16string name = u"KEY";
  for (const char c : std::to_string(slot)) name.push_back(static_cast<char16_t>(c));
  return name;
}

// Only the exact text "1" is on; empty, "0" or anything else reads as off.
bool Flag(const std::u16string& value) { return value == u"1"; }

QString ReadMessage() { return QStringLiteral("ＩＮＩファイルから読み込みできませんでした"); }

}  // namespace

ShortcutOptions ReadShortcutOptions(const SettingsAccess& settings) {
  ShortcutOptions options;
  options.keysOn = Flag(settings.Read(u"HOTKEYS", kOptionsSection));
  // Index 0 stays an empty sequence; slots are numbered 1..kSlotCount.
  for (int n = 1; n <= kSlotCount; ++n)
    options.keys[n] =
        ShortcutFromText(QString::fromStdU16String(settings.Read(SlotKeyName(n), kOptionsSection)));
  options.pasteOn = Flag(settings.Read(u"PASTE", kOptionsSection));
  return options;
}

bool WriteShortcutOptions(const SettingsAccess& settings, const ShortcutOptions& options) {
  // SettingWrite holds its key as a view, so the generated names must stay alive in this array
  // until TryWriteAll has run.
  std::array<std::u16string, kSlotCount + 1> names;
  std::vector<settings::SettingWrite> writes;
  writes.push_back({kOptionsSection, u"HOTKEYS", options.keysOn ? u"1" : u"0"});
  for (int n = 1; n <= kSlotCount; ++n) {
    names[n] = SlotKeyName(n);
    writes.push_back({kOptionsSection, names[n], ShortcutText(options.keys[n]).toStdU16String()});
  }
  writes.push_back({kOptionsSection, u"PASTE", options.pasteOn ? u"1" : u"0"});
  return settings.TryWriteAll(writes);
}

QKeySequence DefaultShortcut(int slot) {
  // slot % 10 maps slot 10 to Key_0 and slot 3 to Key_3; Qt's digit keys are consecutive, so
  // adding the digit to Key_0 is enough.
  const Qt::Key digit = static_cast<Qt::Key>(Qt::Key_0 + slot % 10);
  return QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::AltModifier, digit));
}

QString ShortcutText(const QKeySequence& key) {
  if (key.isEmpty()) return {};
  // Only the first combination is kept. PortableText keeps the stored text independent of the
  // user's language.
  return QKeySequence(key[0]).toString(QKeySequence::PortableText);
}

QKeySequence ShortcutFromText(const QString& text) {
  const QKeySequence key = QKeySequence::fromString(text.trimmed(), QKeySequence::PortableText);
  // Text Qt cannot parse yields Key_unknown or 0; both become the empty key, meaning "no key for
  // this slot".
  if (key.isEmpty() || key[0].key() == Qt::Key_unknown || key[0].key() == 0) return {};
  // One key per slot: a sequence of several is not a global key.
  return QKeySequence(key[0]);
}

QString ShortcutProblem(const QKeySequence& key) {
  if (key.isEmpty()) return {};
  const QKeyCombination combination = key[0];
  const Qt::KeyboardModifiers held = combination.keyboardModifiers();
  const Qt::Key k = combination.key();
  const bool functionKey = k >= Qt::Key_F1 && k <= Qt::Key_F35;
  const bool modifierOnly = k == Qt::Key_Control || k == Qt::Key_Alt || k == Qt::Key_Shift ||
                            k == Qt::Key_Meta || k == Qt::Key_AltGr;
  // F5 alone passes as a function key, Shift+A fails for lacking Ctrl, Alt or Meta, and Ctrl+Alt
  // with no other key fails as modifier-only.
  if (modifierOnly ||
      (!functionKey && !(held & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))))
    return QStringLiteral(
               "「%1」はショートカットキーに使えません。Ctrl、Alt または Windows "
               "キーと組み合わせてください")
        .arg(ShortcutText(key));
  return {};
}

void StopShortcuts(AppContext& ctx) {
  if (GlobalShortcuts* keys = ctx.shortcutRoutes.keys) keys->Unregister();
}

void StartShortcuts(AppContext& ctx) {
  GlobalShortcuts* keys = ctx.shortcutRoutes.keys;
  FocusedPaste* paste = ctx.shortcutRoutes.paste;
  const bool keysAvailable = keys && keys->Available();
  // With neither a key route nor a paste route, there is nothing to set up and the file is not
  // read.
  if (!keysAvailable && !(paste && paste->Available())) return;
  // Nothing is taken from other programs for a copy nobody has let in.
  if (WhyMemosHeld(ctx) == MemosHeld::kLocked) return;
  ShortcutOptions options;
  if (!RunCommand(ctx, ReadMessage(),
                  [&](SettingsAccess& settings) { options = ReadShortcutOptions(settings); }))
    return;
  // Set before the key check, so the paste option also serves `--recall` on systems without global
  // keys.
  ctx.state.pasteAfterRecall = options.pasteOn;
  if (!keysAvailable) return;
  // The handler holds ctx by reference, so ctx must outlive the key route.
  keys->onPressed = [&ctx](int slot) { ShortcutPressed(ctx, slot); };
  if (!options.keysOn) {
    keys->Unregister();
    return;
  }
  // Slots with no key or with a refused key stay empty here and are not registered. Register
  // returns the keys it could not take.
  std::vector<QKeySequence> wanted(kSlotCount + 1);
  for (int n = 1; n <= kSlotCount; ++n)
    if (ShortcutProblem(options.keys[n]).isEmpty()) wanted[n] = options.keys[n];
  const std::vector<QKeySequence> held = keys->Register(wanted);
  if (held.empty()) return;
  QStringList names;
  // Each key is wrapped in 「」 and the names are joined with no separator.
  for (const QKeySequence& key : held) names << QStringLiteral("「%1」").arg(ShortcutText(key));
  ShowMessage(ctx,
              QStringLiteral("ショートカットキー%1はほかのプログラムが使っているため、使えません")
                  .arg(names.join(QString())),
              MsgIcon::Warning);
}

void ListenForRecall(AppContext& ctx, std::u16string_view settingsFileKey) {
  RecallChannel* channel = ctx.shortcutRoutes.recall;
  if (!channel) return;
  channel->onRecall = [&ctx](int slot) { return AnswerRecall(ctx, slot); };
  channel->Listen(settingsFileKey);
}

namespace {

void PasteIfWanted(AppContext& ctx) {
  FocusedPaste* paste = ctx.shortcutRoutes.paste;
  if (ctx.state.pasteAfterRecall && paste && paste->Available()) paste->PasteWhenKeysReleased();
}

}  // namespace

void ShortcutPressed(AppContext& ctx, int slot) {
  if (!MemosReachable(ctx)) return;
  // Pastes only when the recall actually copied a memo.
  if (RecallSlotFromMenu(ctx, slot) == RecallOutcome::kCopied) PasteIfWanted(ctx);
}

RecallAnswer AnswerRecall(AppContext& ctx, int slot) {
  // Requests outside 1..kSlotCount are answered before any state is checked.
  if (slot < 1 || slot > kSlotCount) return RecallAnswer::kOutOfRange;
  switch (WhyMemosHeld(ctx)) {
    case MemosHeld::kNo:
      break;
    case MemosHeld::kLocked:
      return RecallAnswer::kLocked;
    case MemosHeld::kEntryDialogOpen:
    case MemosHeld::kBusy:
      return RecallAnswer::kBusy;
  }
  switch (RecallSlotFromMenu(ctx, slot, WhenEmpty::kReport)) {
    case RecallOutcome::kCopied:
      PasteIfWanted(ctx);
      return RecallAnswer::kDone;
    case RecallOutcome::kEmpty:
      return RecallAnswer::kEmpty;
    case RecallOutcome::kFailed:
      return RecallAnswer::kFailed;
    // Both outcomes fall through to kBusy: nothing was copied, but the slot is not known to be
    // empty.
    case RecallOutcome::kNothing:
    case RecallOutcome::kEntryOpened:
      break;
  }
  return RecallAnswer::kBusy;
}

void OpenShortcutDialog(AppContext& ctx) {
  ShortcutOptions options;
  std::array<QString, kSlotCount + 1> titles;
  // The titles are decoded for the dialog alone and go with it.
  const bool read = RunCommand(ctx, ReadMessage(), [&](SettingsAccess& settings) {
    options = ReadShortcutOptions(settings);
    for (int n = 1; n <= kSlotCount; ++n) {
      std::u16string title = DecodeStored(ctx, settings.ReadStored(TitleKey(n)));
      titles[n] = title.empty() ? EmptyMemoCaption(n) : QString::fromStdU16String(title);
      // The decoded plain title is overwritten once its QString copy has been made.
      WipeText(title);
    }
  });
  if (!read) return;
  GlobalShortcuts* keys = ctx.shortcutRoutes.keys;
  const bool keysAvailable = keys && keys->Available();
  // The keys the dialog asks for must reach its fields, not the memos.
  StopShortcuts(ctx);
  std::optional<ShortcutOptions> chosen;
  {
    FrmShortcuts dialog(ctx, options, titles, keysAvailable);
    // The local title copies are blanked as soon as the dialog has been built from them.
    for (QString& title : titles) title.fill(QChar(u' '));
    if (dialog.exec() == QDialog::Accepted) chosen = dialog.Options();
  }
  if (chosen)
    RunCommand(ctx, QStringLiteral("入力時ＩＮＩファイルに書き込みできませんでした"),
               [&](SettingsAccess& settings) {
                 // FailCommand marks the command as failed when the batch did not reach the file.
                 settings.RequireWritable();
                 if (!WriteShortcutOptions(settings, *chosen)) FailCommand();
               });
  // This runs whether the dialog was accepted, cancelled or not saved, so the keys are always
  // taken again from what the file now holds.
  StartShortcuts(ctx);
}

}  // namespace kirimo
