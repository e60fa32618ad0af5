#pragma once
// The narrow seams through which the program meets the desktop. Each has one
// real implementation (QtPlatform.h); tests put their own in.

#include <QDateTime>
#include <QKeySequence>
#include <QString>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cipher/Failure.h"

class QIcon;
class QMenu;
class QWidget;

namespace kirimo {

enum class MsgButtons { Ok, YesNoCancel };
enum class MsgAnswer { Ok, Yes, No, Cancel };

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Shows a modal box and returns the button chosen. A system-modal box
  // stays above every other window.
  virtual MsgAnswer Show(const QString& text, MsgIcon icon, MsgButtons buttons,
                         bool systemModal = false) = 0;
  virtual void Beep() = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDateTime Now() const = 0;
};

class InstanceLock {
 public:
  virtual ~InstanceLock() = default;
  // True when no other running copy of this user holds the settings file
  // with this key (SettingsLocation::FileKey); the lock is then held until
  // the object goes away.
  virtual bool TryAcquire(std::u16string_view settingsFileKey) = 0;
};

class SettingsLocation {
 public:
  virtual ~SettingsLocation() = default;
  // The executable's own directory: Kirim.ini's home where it can be
  // written there, and the readme's.
  virtual std::filesystem::path ExecutableDir() const = 0;
  // The user's own configuration directory for the program (it may not
  // exist yet), for copies that cannot write beside themselves.
  virtual std::filesystem::path UserConfigDir() const = 0;
  // The same text for every spelling of one file's path: its canonical
  // path (links followed), on Windows without regard to case. The file
  // itself need not exist.
  virtual std::u16string FileKey(const std::filesystem::path& file) const = 0;
};

// The notification-area icon. The desktop's clicks arrive as the codes of
// the original mouse messages, so the tray's table reads the same here.
enum class TrayCode { kLeftDown = 513, kRightDown = 516, kRightUp = 517 };

class TrayIcon {
 public:
  virtual ~TrayIcon() = default;
  // False on a desktop without a notification area (for now).
  virtual bool Available() const = 0;
  // Shows the icon with its tip and menu; showing a shown icon does nothing.
  virtual void Add(const QIcon& icon, const QString& tip, QMenu* menu) = 0;
  virtual void Remove() = 0;
  virtual bool Shown() const = 0;
  // Changes the tip of a shown icon (a hidden one takes its tip when added).
  virtual void SetTip(const QString& tip) = 0;
  // Called with each click on the icon.
  std::function<void(TrayCode)> onActivated;
};

// Always-on-top and the foreground, without hiding, moving or re-creating
// the window; and the desktop's own move of a window by the mouse.
class WindowStacking {
 public:
  virtual ~WindowStacking() = default;
  virtual void SetTopmost(QWidget* window, bool on) = 0;
  virtual bool IsTopmost(const QWidget* window) const = 0;
  virtual void BringToForeground(QWidget* window) = 0;
  // Puts the window above the others of its band, without taking the focus.
  virtual void Raise(QWidget* window) = 0;
  // Lets the desktop move the window with the mouse until the button goes
  // up, as a title bar does; false where it cannot.
  virtual bool StartSystemMove(QWidget* window) = 0;
};

// Starting the text editor on the readme.
class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;
  // Runs a command line (Windows: "Notepad <file>"); false when it could not
  // be started.
  virtual bool StartCommandLine(const QString& commandLine) = 0;
  // Opens a file with the desktop's default program for it.
  virtual bool OpenWithDefaultProgram(const QString& path) = 0;
};

// Keys that reach the program whatever window has the focus, one per memo
// slot.
class GlobalShortcuts {
 public:
  virtual ~GlobalShortcuts() = default;
  // False where this desktop gives a program no keys of its own (native
  // Wayland: the desktop's own shortcut settings run `kirimo --recall N`).
  virtual bool Available() const = 0;
  // Takes keys[n] for slot n (1..10; an empty key takes nothing), giving up
  // every key taken before. Returns the keys another program holds, which
  // stay with it.
  virtual std::vector<QKeySequence> Register(const std::vector<QKeySequence>& keys) = 0;
  virtual void Unregister() = 0;
  // Called with the slot of a pressed key; a key held down calls it once.
  std::function<void(int slot)> onPressed;
};

// Ctrl+V into the window that has the focus, never into one of the
// program's own windows.
class FocusedPaste {
 public:
  virtual ~FocusedPaste() = default;
  virtual bool Available() const = 0;
  // Pastes once every key is up (the shortcut's own keys would otherwise
  // change the Ctrl+V), or not at all when they stay down too long.
  virtual void PasteWhenKeysReleased() = 0;
};

// What a running copy answers `kirimo --recall N`.
enum class RecallAnswer { kDone, kOutOfRange, kEmpty, kLocked, kBusy, kFailed };

// The channel through which `kirimo --recall N` reaches the running copy;
// only the same user gets through.
class RecallChannel {
 public:
  virtual ~RecallChannel() = default;
  // Listens for the copy that holds the settings file with this key
  // (SettingsLocation::FileKey); false when it cannot.
  virtual bool Listen(std::u16string_view settingsFileKey) = 0;
  // Answers each request for a slot number.
  std::function<RecallAnswer(int slot)> onRecall;
};

// The desktop's screen lock and the machine's sleep: Linux's screen savers
// and logind on D-Bus, Windows' session notifications. It only listens;
// nothing is asked of the desktop on a timer.
class ScreenLockWatch {
 public:
  virtual ~ScreenLockWatch() = default;
  // Starts listening, for the life of the program; the window is the one
  // whose native handle receives the system's notifications (Windows).
  virtual void Watch(QWidget* window) = 0;
  // Called each time the screen locks (or its saver starts) or the machine
  // is about to sleep.
  std::function<void()> onLocked;
};

}  // namespace kirimo
