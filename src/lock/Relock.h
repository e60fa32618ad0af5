#pragma once
// Locking again when the screen locks or the machine goes to sleep, while
// the password is asked at start-up and "画面のロック時にパスワードを再要求"
// is on: the windows go, the clipboard is cleared of a memo, no title stays
// in a caption, and everything the start-up password holds is held again
// until the password is given once more.

namespace kirimo {

struct AppContext;

// The screen locked (or its saver started) or the machine is about to
// sleep. Does nothing while the option is not in force, or before start-up
// has let the user in.
void LockAgain(AppContext& ctx);
// While locked again: the password dialog, or the open one brought to the
// front. Closing it leaves the program locked in the tray.
void AskPasswordAgain(AppContext& ctx);
// True while the program is locked again.
bool LockedAgain(const AppContext& ctx);

// "画面のロック時にパスワードを再要求": switched, and stored at once.
void SwitchRelock(AppContext& ctx);
// Its check mark, and its enabled state: offered only while the password
// is asked at start-up.
void ApplyRelockItem(AppContext& ctx);

}  // namespace kirimo
