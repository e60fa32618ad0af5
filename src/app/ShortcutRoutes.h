#pragma once
// The real routes of the global shortcuts, the paste and the command line:
// key grabs on the root window and XTest on X11, RegisterHotKey and
// SendInput on Windows; on native Wayland none of the keys (the desktop's
// own shortcut settings run `kirimo --recall N`), and a local socket (a
// named pipe on Windows) for the command line everywhere.

#include <QStringList>
#include <memory>
#include <string>

#include "base/Platform.h"

namespace kirimo {

// The routes this session's window system offers; after the application
// object, which knows it.
std::unique_ptr<GlobalShortcuts> MakeGlobalShortcuts();
std::unique_ptr<FocusedPaste> MakeFocusedPaste();
std::unique_ptr<RecallChannel> MakeRecallChannel();

// Whether the command line asks for a recall (`--recall N`), and the whole
// of that run: it asks the running copy and never starts the program. Its
// exit status: 0 done, 1 the recall failed, 2 no such memo number, 3 no copy
// runs, 4 the memo is empty, 5 the copy is locked, 6 it waits for an answer
// in a dialog.
bool AsksForRecall(int argc, char* argv[]);
int RunRecallCommand(int argc, char* argv[]);

}  // namespace kirimo
