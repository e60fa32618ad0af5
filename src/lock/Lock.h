#pragma once
// The password lock: the password asked at start-up, the lock's menu items,
// the wipe, and the seal by which start-up recognises a lock weakened by
// hand in Kirim.ini.

#include <span>
#include <string>
#include <string_view>

#include "settings/Settings.h"

namespace kirimo {

struct AppContext;
class SettingsAccess;

enum class PasswordDialogResult {
  kLoggedIn,     // the right password: start-up goes on
  kPasswordSet,  // a first password set or the password changed: start-up goes on
  kClosed        // the user closed the dialog: the program ends, writing nothing
};

// Shows the password dialog modally and returns when it has gone.
PasswordDialogResult RunStartupPasswordDialog(AppContext& ctx);

// The check marks of mnuPass and mnuFusei as start-up sets them: both stay
// unchecked unless the password is asked at start-up.
void ApplyLockMarks(AppContext& ctx);

// mnuPass and mnuFusei: the options change only the state; shutdown writes
// them.
void SwitchStartupPassword(AppContext& ctx);
void SwitchWipeOption(AppContext& ctx);

// Empties the twenty memo keys in one write and says how it went.
void WipeAllMemos(AppContext& ctx);

// Stores writes and, in the same replacement of the file, the seal
// ("FUUIN") made from the lock's keys as they then stand in the file; false
// when nothing was stored. Every write of the lock's keys goes through here.
bool WriteSealed(AppContext& ctx, const SettingsAccess& settings,
                 std::span<const settings::SettingWrite> writes);

// Start-up step 6 for the password: both copies of the state decoded in
// place. A copy that holds no password takes the other's, so that damage
// never costs the password; the decoder's message is shown only when no
// copy holds it. False when a stored copy could not be read and none holds
// a password: the password is then unknown and must not be stored back.
bool DecodePasswordCopies(AppContext& ctx);

// Start-up, once the stamp is there and before any other key: the lock's
// own keys ("PASSCHK", "FSI", both password copies, the seal) read into the
// state and judged, so that no other key, usable or not, can come between
// the file and its judgement. True when someone has weakened the lock by
// hand: the memos are then wiped (when the option is on), the sealed lock
// is put back, and the program must end.
bool StopIntrusion(AppContext& ctx, const SettingsAccess& settings);

// Stores "PASSCHK" and "FSI" as the state holds them, sealed, at once: a
// switch of the options that shows as done must be in the file, whatever
// ends the run. On failure says so, and false.
bool StoreLockOptions(AppContext& ctx);

// The lock is in force, but this run keeps its settings in the user's copy,
// and Kirim.ini beside the program, which it cannot write, still holds
// memos without asking for a password: the user is told, with the file's
// name. (Switching the lock on is refused in that case, with the same
// message.)
void TellOfMemosLeftUnlocked(AppContext& ctx, const SettingsAccess& settings);

}  // namespace kirimo
