#pragma once
// The screen lock and sleep as the desktop announces them. On Linux, on
// D-Bus: the ActiveChanged signal of the screen savers of freedesktop.org
// (KDE and others), GNOME, MATE, Cinnamon and Xfce on the session bus, and
// on the system bus logind's Lock signal and LockedHint of this session and
// its PrepareForSleep. On Windows, the session's lock notification and the
// suspend broadcast. Only signals: nothing is asked on a timer.

#include <QObject>
#include <memory>

#include "base/Platform.h"

namespace kirimo {

class DesktopScreenLockWatch final : public QObject, public ScreenLockWatch {
  Q_OBJECT

 public:
  DesktopScreenLockWatch();
  ~DesktopScreenLockWatch() override;
  void Watch(QWidget* window) override;

 private slots:
  void ActiveChanged(bool active);
  void SessionLocked();
  void SessionPropertiesChanged(const QString& interfaceName, const QVariantMap& changed,
                                const QStringList& invalidated);
  void PrepareForSleep(bool sleeping);

 private:
  void Locked();

  bool watching_ = false;
  struct Native;
  std::unique_ptr<Native> native_;
};

}  // namespace kirimo
