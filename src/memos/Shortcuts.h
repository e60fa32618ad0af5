#pragma once
// A memo without the window: a global key per slot, the paste into the
// program being typed in, and `kirimo --recall N`. Their settings live in
// Kirim.ini's section [Options], which the Windows reader of the file
// ignores; all of it is off until the user switches it on.

#include <QKeySequence>
#include <QString>
#include <array>
#include <vector>

#include "base/AppState.h"
#include "base/Platform.h"

namespace kirimo {

struct AppContext;
class SettingsAccess;

struct ShortcutOptions {
  bool keysOn = false;                            // "HOTKEYS"
  std::array<QKeySequence, kSlotCount + 1> keys;  // "KEY1".."KEY10" (index 0 unused)
  bool pasteOn = false;                           // "PASTE"
};

ShortcutOptions ReadShortcutOptions(const SettingsAccess& settings);
// All the keys in one replacement of the file; false when it did not reach
// the file.
bool WriteShortcutOptions(const SettingsAccess& settings, const ShortcutOptions& options);

// The key a slot gets when the user first switches the keys on:
// Ctrl+Alt+1 … Ctrl+Alt+9, Ctrl+Alt+0 for slot 10.
QKeySequence DefaultShortcut(int slot);
// The text stored and shown for a key ("Ctrl+Alt+1"), and back; a text Qt
// cannot read is no key.
QString ShortcutText(const QKeySequence& key);
QKeySequence ShortcutFromText(const QString& text);
// Why a key cannot serve as a global shortcut (empty when it can): a key
// without Ctrl, Alt or the Windows key would be taken from every program's
// typing.
QString ShortcutProblem(const QKeySequence& key);

// Takes the keys the settings file asks for, once start-up has let the user
// in, and says which keys another program holds; the paste option is read
// with them and holds until they are taken again. Again after the settings
// dialog; the keys are given up while it asks for new ones.
void StartShortcuts(AppContext& ctx);
void StopShortcuts(AppContext& ctx);

// Listens for `kirimo --recall N` from the moment the copy holds its
// settings file, so that a request that comes while the password is asked
// is answered "locked", not "no copy".
void ListenForRecall(AppContext& ctx, std::u16string_view settingsFileKey);

// A global key of slot n: what the slot's menu item does (the main window
// may be hidden), then the paste when the user wants it.
void ShortcutPressed(AppContext& ctx, int slot);
// `kirimo --recall N`: the same, but an empty slot is only reported.
RecallAnswer AnswerRecall(AppContext& ctx, int slot);

// ツール → "ショートカットキーの設定...".
void OpenShortcutDialog(AppContext& ctx);

}  // namespace kirimo
