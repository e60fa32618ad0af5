#pragma once
// The memo commands of the main window and its menu: recall, reset,
// all-reset and clipboard clear, and the entry dialog they open.

namespace kirimo {

struct AppContext;

enum class RecallOutcome {
  kNothing,      // no such slot, or the entry dialog is open
  kCopied,       // the content is on the clipboard
  kEntryOpened,  // the slot was empty: the entry dialog is open for it
  kEmpty,        // the slot was empty and the caller wanted no dialog
  kFailed,       // the failure message has been shown
};
enum class WhenEmpty { kOpenEntryDialog, kReport };

// Copies slot n's content to the clipboard; an empty slot opens the entry
// dialog instead (or only says so).
RecallOutcome RecallSlot(AppContext& ctx, int slot,
                         WhenEmpty whenEmpty = WhenEmpty::kOpenEntryDialog);
// The same from the menu, which also records whether the main window was
// hidden (the tray's menu can recall while it is). Global shortcuts and the
// command line recall this way too.
RecallOutcome RecallSlotFromMenu(AppContext& ctx, int slot,
                                 WhenEmpty whenEmpty = WhenEmpty::kOpenEntryDialog);
void ResetSlot(AppContext& ctx, int slot);
void AllReset(AppContext& ctx);
void ClearClipboard(AppContext& ctx);

}  // namespace kirimo
