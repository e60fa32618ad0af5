/*
 * Turns the desktop's lock and suspend events into one call of onLocked. On Windows, Watch
 * registers the given window for session notifications, and a native event filter picks out lock
 * and suspend messages meant for that window. With D-Bus, it listens on the session bus to each
 * known screen saver's ActiveChanged signal. On the system bus it listens to logind's
 * PrepareForSleep, and, once an asynchronous lookup has found this process's session, to that
 * session's Lock signal and its LockedHint property. Every source ends in Locked(), and Watch acts
 * only on its first call.
 */
#include "app/ScreenLock.h"

#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#if defined(Q_OS_WIN)
#include <windows.h>
// After windows.h.
#include <wtsapi32.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#elif defined(KIRIMO_HAVE_DBUS)
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFileInfo>
#endif

namespace kirimo {

#if defined(Q_OS_WIN)
// The session's notifications arrive at the window that asked for them;
// the suspend broadcast at every top-level window.
struct DesktopScreenLockWatch::Native : QAbstractNativeEventFilter {
  explicit Native(DesktopScreenLockWatch& watch) : owner(watch) {}
  // The filter always returns false, so Qt still handles every message it looks at; it only
  // observes them.
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "windows_generic_MSG") return false;
    const MSG* msg = static_cast<const MSG*>(message);
    // The suspend broadcast reaches every top-level window, so keeping only the registered
    // window's messages reports it once.
    if (msg->hwnd != window) return false;
    if ((msg->message == WM_WTSSESSION_CHANGE && msg->wParam == WTS_SESSION_LOCK) ||
        (msg->message == WM_POWERBROADCAST && msg->wParam == PBT_APMSUSPEND))
      owner.Locked();
    return false;
  }
  DesktopScreenLockWatch& owner;
  HWND window = nullptr;
};
#else
struct DesktopScreenLockWatch::Native {};
#endif

DesktopScreenLockWatch::DesktopScreenLockWatch() = default;

DesktopScreenLockWatch::~DesktopScreenLockWatch() {
#if defined(Q_OS_WIN)
  // native_ exists only if Watch ran with a window, so a watch that never started undoes nothing.
  if (native_) {
    QCoreApplication::instance()->removeNativeEventFilter(native_.get());
    if (native_->window) ::WTSUnRegisterSessionNotification(native_->window);
  }
#endif
}

void DesktopScreenLockWatch::Locked() {
  // Every source calls this; with no onLocked set, a lock passes unnoticed.
  if (onLocked) onLocked();
}

void DesktopScreenLockWatch::ActiveChanged(bool active) {
  // Only the screen saver turning on counts; it turning off (false) is ignored.
  if (active) Locked();
}

void DesktopScreenLockWatch::SessionLocked() { Locked(); }

void DesktopScreenLockWatch::SessionPropertiesChanged(const QString&, const QVariantMap& changed,
                                                      const QStringList&) {
  // Only properties listed as changed are looked at: LockedHint going false, or a property merely
  // invalidated, does nothing.
  const auto hint = changed.find(QStringLiteral("LockedHint"));
  if (hint != changed.end() && hint->toBool()) Locked();
}

void DesktopScreenLockWatch::PrepareForSleep(bool sleeping) {
  if (sleeping) Locked();
}

#if defined(KIRIMO_HAVE_DBUS) && !defined(Q_OS_WIN)
namespace {

// A session bus there is to listen on: without one, libdbus would start a
// bus of its own for the program (X11 autolaunch).
bool SessionBusThere() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("bus")));
}

// The screen savers' object paths and interfaces, each with the signal
// ActiveChanged(bool).
constexpr const char* kSavers[][2] = {
    {"/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver"},
    {"/ScreenSaver", "org.freedesktop.ScreenSaver"},
    {"/org/gnome/ScreenSaver", "org.gnome.ScreenSaver"},
    {"/org/mate/ScreenSaver", "org.mate.ScreenSaver"},
    {"/org/cinnamon/ScreenSaver", "org.cinnamon.ScreenSaver"},
    {"/org/xfce/ScreenSaver", "org.xfce.ScreenSaver"},
};

const QString kLogin = QStringLiteral("org.freedesktop.login1");

}  // namespace
#endif

void DesktopScreenLockWatch::Watch(QWidget* window) {
  // The flag is set before any check, so a later call does nothing even if the first had no window
  // or found no bus.
  if (watching_) return;
  watching_ = true;
#if defined(Q_OS_WIN)
  if (!window) return;
  native_ = std::make_unique<Native>(*this);
  native_->window = reinterpret_cast<HWND>(window->winId());
  ::WTSRegisterSessionNotification(native_->window, NOTIFY_FOR_THIS_SESSION);
  QCoreApplication::instance()->installNativeEventFilter(native_.get());
#elif defined(KIRIMO_HAVE_DBUS)
  Q_UNUSED(window);
  // Without a session bus the screen savers are skipped, but sleep and the session lock are still
  // watched on the system bus.
  if (SessionBusThere()) {
    QDBusConnection session = QDBusConnection::sessionBus();
    // The empty service name matches any sender, so whichever of these desktops is running, its
    // signal arrives.
    for (const auto& saver : kSavers)
      session.connect(QString(), QString::fromLatin1(saver[0]), QString::fromLatin1(saver[1]),
                      QStringLiteral("ActiveChanged"), this, SLOT(ActiveChanged(bool)));
  }
  QDBusConnection system = QDBusConnection::systemBus();
  if (!system.isConnected()) return;
  system.connect(kLogin, QStringLiteral("/org/freedesktop/login1"),
                 QStringLiteral("org.freedesktop.login1.Manager"),
                 QStringLiteral("PrepareForSleep"), this, SLOT(PrepareForSleep(bool)));
  // This process's session, asked without waiting for the answer.
  QDBusMessage ask = QDBusMessage::createMethodCall(
      kLogin, QStringLiteral("/org/freedesktop/login1"),
      QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("GetSessionByPID"));
  ask << static_cast<uint>(::getpid());
  auto* answer = new QDBusPendingCallWatcher(system.asyncCall(ask), this);
  // If the lookup fails, only the screen savers and PrepareForSleep are watched; the session's own
  // signals are connected only from a successful reply.
  connect(answer, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
    call->deleteLater();
    const QDBusPendingReply<QDBusObjectPath> reply = *call;
    if (reply.isError()) return;
    const QString path = reply.value().path();
    QDBusConnection bus = QDBusConnection::systemBus();
    bus.connect(kLogin, path, QStringLiteral("org.freedesktop.login1.Session"),
                QStringLiteral("Lock"), this, SLOT(SessionLocked()));
    bus.connect(kLogin, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                QStringLiteral("PropertiesChanged"), this,
                SLOT(SessionPropertiesChanged(QString, QVariantMap, QStringList)));
  });
#else
  Q_UNUSED(window);
#endif
}

}  // namespace kirimo
