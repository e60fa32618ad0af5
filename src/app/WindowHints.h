#pragma once
// The hints a window manager reads for a fixed, dialog-like window: a
// title, a border and a close box, moved but never resized, minimised or
// maximised. Qt says so on Windows (MSWindowsFixedSizeDialogHint); on X11
// it always offers resizing in the Motif hints, which many window managers
// turn into a maximise button or resize handles, so the hints are written
// here instead.

class QObject;
class QWidget;

namespace kirimo {

// Whether a window is one of the program's fixed windows: a titled
// top-level window marked with MSWindowsFixedSizeDialogHint.
bool IsFixedWindow(const QWidget* window);

// Whether a window is the floating window (the borderless clock). On X11
// it is a top-level window of its own for Qt, not a tool window: Qt makes
// a tool window transient for the program's group, and window managers
// such as xfwm4 then minimise it with the main window. It gets a utility
// window's hints instead, without a task-list button.
bool IsFloatingWindow(const QWidget* window);

// Writes the fixed window's hints on its native window (X11 only; elsewhere
// nothing). Qt writes its own whenever the window's flags change, so this
// follows every such change (an always-on-top switch).
void ApplyFixedWindowHints(QWidget* window);

// Asks the window manager to put the window at the top of its layer (X11
// only). A raise by the program alone is refused by metacity while another
// window has the focus.
void RequestRaise(QWidget* window);

// Watches every window of the program and gives each fixed one its hints
// just before it is first mapped.
void InstallFixedWindowHints(QObject* application);

}  // namespace kirimo
