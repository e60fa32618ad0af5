#pragma once
// The hints a window manager reads for a fixed, dialog-like window: a
// title, a border and a close box, moved but never resized, minimised or
// maximised. Qt says so on Windows (MSWindowsFixedSizeDialogHint); on X11
// it always offers resizing in the Motif hints, which many window managers
// turn into a maximise button or resize handles, so the hints are written
// here instead. Beside them, what the program does where an X11 window
// manager stacks its windows otherwise than Windows would.

#include <functional>

class QObject;
class QWidget;

namespace kirimo {

// Whether a window is one of the program's fixed windows: a titled
// top-level window marked with MSWindowsFixedSizeDialogHint.
bool IsFixedWindow(const QWidget* window);

// Whether a window is the floating window (the borderless clock). On X11
// Qt puts every window into the program's window group, and xfwm4 then
// minimises the clock with the main window: there the clock's hints take
// it out of the group. Everywhere they keep it out of the task list.
bool IsFloatingWindow(const QWidget* window);

// Writes the fixed window's hints on its native window (X11 only; elsewhere
// nothing). Qt writes its own whenever the window's flags change, so this
// follows every such change (an always-on-top switch).
void ApplyFixedWindowHints(QWidget* window);

// Whether the window is kept above all others (always on top), as its
// native window has it once shown, or as it will be shown.
bool StaysOnTop(const QWidget* window);

// Puts the window above the others of its band, as QWidget::raise does,
// also where the window manager grants a raise only to the focused window
// and its transients (fluxbox) and one of our other windows has the focus.
void RaiseWindow(QWidget* window);

// For the first seconds after start-up has put the floating window over the
// main window: whenever the window manager puts the main window back over
// it on its own (fluxbox raises the window it has focused a quarter second
// later), `raise` is called to put the floating window on top again. The
// user's first click or key ends the watch. X11 only; elsewhere nothing.
void WatchLateRaise(QWidget* main, QWidget* floating, std::function<void()> raise);

// Watches every window of the program and gives each fixed one its hints
// just before it is first mapped; on X11 it also takes back the window
// manager's attention flag from the clock, which never has anything to ask.
void InstallFixedWindowHints(QObject* application);

}  // namespace kirimo
