#pragma once
// What start-up found in the settings file, kept for shutdown: shutdown
// writes back only what start-up actually read (or made), so that a failed
// or cut-short start-up cannot overwrite stored settings with defaults.

#include <filesystem>
#include <set>
#include <string>

namespace kirimo {

struct StartupRecord {
  // Keys of "MyData" whose values start-up holds.
  std::set<std::u16string, std::less<>> keysRead;
  // How many of "frmMain" "LEFT" and "TOP" shutdown saves: 0, 1 ("LEFT") or
  // 2 (both).
  int positionKeysToSave = 0;
  // A number whose stored value start-up could not use; shutdown gives it
  // its default back, or every start would fail on it.
  std::u16string unusableKey;
  // The file was there but could not be read: this run must not write it at
  // all, or what it could not see would be lost.
  bool settingsUnreadable = false;
  // The lock's keys have been read and judged (StopIntrusion): the state
  // holds the lock the file asks for. Until then this run knows nothing of
  // it, and a start that fails before must not open anything.
  bool lockJudged = false;
  // Start-up got past the password dialog (or needed none).
  bool lockOpened = false;
  // "PASSCHK" asked for the password when start-up read it. A run that did
  // not get past the password then must not store the lock's options.
  bool lockAskedAtStart = false;
  // Start-up has ended with the program running and nothing left to ask:
  // only now may a user command run. Until then the password dialog may be
  // waiting, and its event loop would deliver any click, key or
  // accessibility press to the window behind it.
  bool commandsOpen = false;
  // The directory of this run's Kirim.ini, chosen by the run's first access
  // (start-up's) and kept for the whole run.
  std::filesystem::path settingsHome;
  // What start-up still has to do to the main window's place once its frame
  // is known (it is not before the window is shown): centre the frame at
  // the first start, or fit the frame of a window brought back on screen.
  enum class FramePlacement { kNone, kCentre, kFit };
  FramePlacement framePlacement = FramePlacement::kNone;
  // Shutdown has run (the close box, the end command, a logout); it runs
  // once.
  bool shutdownDone = false;
};

}  // namespace kirimo
