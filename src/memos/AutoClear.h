#pragma once
// The clipboard's automatic clear: a recalled memo is taken off the
// clipboard once the chosen delay has passed, unless something else has
// been copied meanwhile; and, while the option is on, at the program's end.
// The memo itself is never kept to compare: only a digest of it, salted
// with random bytes of this run, in memory.

#include <QString>
#include <cstddef>

namespace kirimo {

struct AppContext;

// Empties the clipboard as "クリップボードクリアー" does.
void EmptyClipboard();

// Recall has put this text on the clipboard: its digest is kept, and the
// count to its clear starts when the option is on.
void NoteMemoOnClipboard(AppContext& ctx, const QString& text);
// True while the clipboard holds the memo recalled last (one read of it).
bool ClipboardHoldsMemo(AppContext& ctx);
// Clears the clipboard when it holds the memo recalled last; the count ends
// either way.
void ClearMemoFromClipboard(AppContext& ctx);
// Whether a clear is counting down now.
bool AutoClearPending(const AppContext& ctx);

// One tick of the main window's timer: the time left shown in the tray's
// tip and after the memo in the floating window, and the clear once it is
// due. Does nothing while no clear is pending.
void AutoClearTick(AppContext& ctx);
// The program's end: with the option on, a memo still on the clipboard is
// cleared, or the desktop's clipboard manager would keep it.
void ClearMemoAtEnd(AppContext& ctx);
// Listens to the clipboard's change notifications (once, at start-up): a
// text copied meanwhile ends the count.
void WatchClipboard(AppContext& ctx);

// "クリップボードの自動クリアー": the delay of the item chosen, stored at once.
void ChooseAutoClear(AppContext& ctx, std::size_t item);
// The check mark on the item of the delay in force (none for a delay the
// menu does not offer).
void ApplyAutoClearMarks(AppContext& ctx);

}  // namespace kirimo
