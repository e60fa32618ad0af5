#include "app/QtPlatform.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QUrl>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <optional>
#include <string>

#include "app/WindowHints.h"

#if defined(Q_OS_LINUX)
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#elif defined(Q_OS_WIN)
#include <windows.h>

#include <algorithm>

#include "app/WinInput.h"
#endif

namespace kirimo {

MsgAnswer QtMessageBoxes::Show(const QString& text, MsgIcon icon, MsgButtons buttons,
                               bool systemModal) {
  QMessageBox box;
  box.setWindowTitle(QApplication::applicationName());
  box.setText(text);
  switch (icon) {
    case MsgIcon::Warning:
      box.setIcon(QMessageBox::Warning);
      break;
    case MsgIcon::Information:
      box.setIcon(QMessageBox::Information);
      break;
    case MsgIcon::Question:
      box.setIcon(QMessageBox::Question);
      break;
  }
  if (buttons == MsgButtons::YesNoCancel) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Yes);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
  }
  // Fixed in size, with nothing to minimise or maximise, as every window
  // of the program.
  box.setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);
  // Every box is shown with the program's windows lifted from on top; a
  // window manager that keeps one there anyway (icewm) would leave the box
  // under it, and the program would look frozen. The box belongs to the
  // program's main window when that is on the screen, and every window
  // manager keeps a window's own box above it.
  const QWidgetList windows = QApplication::topLevelWidgets();
  const auto owner = std::find_if(windows.begin(), windows.end(), [&box](const QWidget* w) {
    return w != &box && w->isVisible() && !w->isMinimized() && IsFixedWindow(w) &&
           w->windowHandle() && w->objectName() == QLatin1String("frmMain");
  });
  if (owner != windows.end()) {
    box.winId();
    if (box.windowHandle()) box.windowHandle()->setTransientParent((*owner)->windowHandle());
  }
  if (systemModal) {
    // Nothing of ours is on screen yet, so the box must not hide behind
    // the window the user is working in.
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  }
  switch (box.exec()) {
    case QMessageBox::Yes:
      return MsgAnswer::Yes;
    case QMessageBox::No:
      return MsgAnswer::No;
    case QMessageBox::Cancel:
      return MsgAnswer::Cancel;
    default:
      return buttons == MsgButtons::YesNoCancel ? MsgAnswer::Cancel : MsgAnswer::Ok;
  }
}

void QtMessageBoxes::Beep() { QApplication::beep(); }

namespace {

// While TZ is unset, the C library looks at /etc/localtime again at every
// conversion to local time (Qt asks for one at each reading of the clock),
// which makes a reading six to ten times dearer, once a second all day.
// Pinned to the file by name, it reads it only when the name changes: the
// clock changes between two names of the same file once a minute, so that a
// change of the system's zone (a laptop that travels, a user who sets it)
// still shows within a minute.
constexpr char kZoneFile[] = ":/etc/localtime";
constexpr char kZoneFileAgain[] = ":/etc/./localtime";
bool zonePinned = false;

}  // namespace

void PinLocalTimeZone() {
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
  if (qEnvironmentVariableIsSet("TZ")) return;
  zonePinned = qputenv("TZ", kZoneFile);
#endif
}

QDateTime SystemClock::Now() const {
  if (zonePinned) {
    const qint64 minute = QDateTime::currentSecsSinceEpoch() / 60;
    if (minute != zoneCheckedMinute_) {
      // Replacing the value of a variable that is there already leaves the
      // environment's table where it is, for threads that read it meanwhile.
      qputenv("TZ", minute % 2 ? kZoneFileAgain : kZoneFile);
      zoneCheckedMinute_ = minute;
    }
  }
  return QDateTime::currentDateTime();
}

// The lock must not depend on the environment: a second copy started by a
// cron job, su or a launcher without XDG_RUNTIME_DIR (or with another one)
// would otherwise run beside the first on the same Kirim.ini, and the two
// would lose each other's writes. It is per user and per settings file: two
// copies that would share one file (two installed copies, a folder started
// through two spellings of its path, two read-only folders) refuse each
// other, while copies with files of their own cannot hurt each other.
std::string SettingsFileDigest(std::u16string_view settingsFileKey) {
  const QByteArray file = QString::fromStdU16String(std::u16string(settingsFileKey)).toUtf8();
  return QCryptographicHash::hash(file, QCryptographicHash::Sha256).toHex().left(32).toStdString();
}

namespace {

std::string InstanceName(std::u16string_view settingsFileKey) {
  return "kirimo-settings-" + SettingsFileDigest(settingsFileKey);
}

}  // namespace

#if defined(Q_OS_LINUX)
// A socket name in the abstract namespace, per user: it exists exactly as
// long as the process that holds it, however that process ends.
bool UserInstanceLock::TryAcquire(std::u16string_view settingsFileKey) {
  const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // A system that cannot give us a socket must not keep the program from
  // starting.
  if (descriptor < 0) return true;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = InstanceName(settingsFileKey) + "-" + std::to_string(::getuid());
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
    descriptor_ = descriptor;
    return true;
  }
  const bool taken = errno == EADDRINUSE;
  ::close(descriptor);
  return !taken;
}

UserInstanceLock::~UserInstanceLock() {
  if (descriptor_ >= 0) ::close(descriptor_);
}
#elif defined(Q_OS_WIN)
// A named mutex in the session's own namespace, per user.
bool UserInstanceLock::TryAcquire(std::u16string_view settingsFileKey) {
  const std::wstring name = L"Local\\Kirimo-" + win::AccountName() + L"-" +
                            QString::fromStdString(InstanceName(settingsFileKey)).toStdWString();
  HANDLE mutex = ::CreateMutexW(nullptr, FALSE, name.c_str());
  if (!mutex) return true;
  if (::GetLastError() == ERROR_ALREADY_EXISTS) {
    ::CloseHandle(mutex);
    return false;
  }
  handle_ = mutex;
  return true;
}

UserInstanceLock::~UserInstanceLock() {
  if (handle_) ::CloseHandle(static_cast<HANDLE>(handle_));
}
#else
// Elsewhere a lock file under the user's home, which no environment
// variable moves.
bool UserInstanceLock::TryAcquire(std::u16string_view settingsFileKey) {
  lock_ = std::make_unique<QLockFile>(QDir::homePath() + QStringLiteral("/.") +
                                      QString::fromStdString(InstanceName(settingsFileKey)) +
                                      QStringLiteral(".lock"));
  // Only a dead owner makes the lock stale: a copy that has run for hours
  // still owns it.
  lock_->setStaleLockTime(0);
  if (lock_->tryLock(0)) return true;
  // Only a lock held by another process means another copy; a directory
  // that cannot take the file must not keep the program from starting.
  return lock_->error() != QLockFile::LockFailedError;
}

UserInstanceLock::~UserInstanceLock() = default;
#endif

// Qt gives paths with forward slashes on Windows too; the program's paths
// (the settings folder ending in a backslash, the command line that opens
// the guide) are in the system's own form.
std::filesystem::path ExecutableSettingsLocation::ExecutableDir() const {
  return QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdU16String();
}

std::filesystem::path ExecutableSettingsLocation::UserConfigDir() const {
  // ~/.config/Kirimo, %LOCALAPPDATA%\Kirimo on Windows.
  return QDir::toNativeSeparators(
             QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
      .toStdU16String();
}

#if defined(Q_OS_WIN)
namespace {

// The path the system gives an open file or folder: links, junctions and
// substituted drives followed, short names long, the disk's own spelling.
std::optional<std::wstring> FinalPathOf(const std::filesystem::path& existing) {
  // No access asked for: nothing is read, and a file another copy writes
  // can be looked at.
  HANDLE handle =
      ::CreateFileW(existing.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  std::wstring path(MAX_PATH, L'\0');
  DWORD length = ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                             FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (length >= path.size()) {
    path.resize(length + 1);
    length = ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                         FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  }
  ::CloseHandle(handle);
  if (length == 0 || length >= path.size()) return std::nullopt;
  path.resize(length);
  return path;
}

}  // namespace
#endif

std::u16string ExecutableSettingsLocation::FileKey(const std::filesystem::path& file) const {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path absolute = fs::absolute(file, error).lexically_normal();
  if (error) absolute = file.lexically_normal();
#if defined(Q_OS_WIN)
  // The nearest part that exists is asked of the system; the rest does not
  // exist yet and has no other spelling than its own.
  fs::path existing = absolute;
  fs::path rest;
  while (!fs::exists(existing, error) && existing.has_relative_path()) {
    rest = rest.empty() ? existing.filename() : existing.filename() / rest;
    existing = existing.parent_path();
  }
  QString key = QString::fromStdWString(absolute.wstring());
  if (const std::optional<std::wstring> final = FinalPathOf(existing)) {
    fs::path whole(*final);
    if (!rest.empty()) whole /= rest;
    key = QString::fromStdWString(whole.wstring());
  }
  key.replace(QLatin1Char('/'), QLatin1Char('\\'));
  if (key.startsWith(QStringLiteral("\\\\?\\UNC\\")))
    key = QStringLiteral("\\\\") + key.mid(8);
  else if (key.startsWith(QStringLiteral("\\\\?\\")))
    key = key.mid(4);
  // Windows' names are blind to case: KIRIMO.EXE's folder is kirimo.exe's.
  return key.toUpper().toStdU16String();
#else
  const fs::path canonical = fs::weakly_canonical(absolute, error);
  return (error ? absolute : canonical).u16string();
#endif
}

QtTrayIcon::QtTrayIcon() = default;
QtTrayIcon::~QtTrayIcon() = default;

bool QtTrayIcon::Available() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

void QtTrayIcon::Add(const QIcon& icon, const QString& tip, QMenu* menu) {
  if (!icon_) {
    icon_ = std::make_unique<QSystemTrayIcon>(icon);
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated,
                     [this](QSystemTrayIcon::ActivationReason reason) {
                       if (!onActivated) return;
                       switch (reason) {
                         case QSystemTrayIcon::Trigger:
                         case QSystemTrayIcon::DoubleClick:
                           onActivated(TrayCode::kLeftDown);
                           break;
                         case QSystemTrayIcon::Context:
                           onActivated(TrayCode::kRightDown);
                           onActivated(TrayCode::kRightUp);
                           break;
                         default:
                           break;
                       }
                     });
  }
  // Hosts that draw the menu themselves need it before the icon shows.
  if (icon_->contextMenu() != menu) icon_->setContextMenu(menu);
  icon_->setToolTip(tip);
  if (!icon_->isVisible()) icon_->show();
}

void QtTrayIcon::Remove() {
  if (icon_) icon_->hide();
}

bool QtTrayIcon::Shown() const { return icon_ && icon_->isVisible(); }

void QtTrayIcon::SetTip(const QString& tip) {
  if (icon_) icon_->setToolTip(tip);
}

void QtWindowStacking::SetTopmost(QWidget* window, bool on) {
  if (QWindow* handle = window->windowHandle()) {
    // The native window changes its state in place; the widget is told
    // without acting on it, so that a later show does not undo the change.
    handle->setFlag(Qt::WindowStaysOnTopHint, on);
    window->overrideWindowFlags(window->windowFlags().setFlag(Qt::WindowStaysOnTopHint, on));
    // Qt has written its own window manager hints with the new flags.
    ApplyFixedWindowHints(window);
  } else {
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);  // not shown yet: nothing to re-create
  }
  // Switched either way, the window comes to the top of its band, as it
  // does on Windows: after a message box the windows come back in the
  // order they were applied, and a window opened under another shows.
  Raise(window);
}

bool QtWindowStacking::IsTopmost(const QWidget* window) const { return StaysOnTop(window); }

void QtWindowStacking::BringToForeground(QWidget* window) {
  window->raise();
  window->activateWindow();
}

void QtWindowStacking::Raise(QWidget* window) {
  if (!window->isVisible()) return;
  RaiseWindow(window);
  // No window of ours comes over a box that waits for an answer (a timer
  // can open or raise one meanwhile): it would hide the buttons, and the
  // box keeps the mouse from moving it away.
  QWidget* waiting = QApplication::activeModalWidget();
  if (waiting && waiting != window && waiting->isVisible()) waiting->raise();
}

bool QtWindowStacking::StartSystemMove(QWidget* window) {
  QWindow* handle = window->windowHandle();
  return handle && handle->startSystemMove();
}

bool QtProcessLauncher::StartCommandLine(const QString& commandLine) {
  const QString line = commandLine.trimmed();
  if (line.isEmpty()) return false;
#ifdef Q_OS_WIN
  // The command line goes to CreateProcess as it stands: Windows finds the
  // program by its first word through its usual search, and the program
  // gets the line exactly, "Notepad C:\Program Files\x.txt" with its one
  // space and the unquoted path. (QProcess would put a space of its own
  // after the program's name.)
  std::wstring buffer = line.toStdWString();  // CreateProcessW may write to it
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
#else
  const qsizetype space = line.indexOf(QLatin1Char(' '));
  QProcess process;
  process.setProgram(space < 0 ? line : line.left(space));
  if (space >= 0) process.setArguments(QProcess::splitCommand(line.mid(space + 1)));
  return process.startDetached();
#endif
}

bool QtProcessLauncher::OpenWithDefaultProgram(const QString& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace kirimo
