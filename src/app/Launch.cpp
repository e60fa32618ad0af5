#include "app/Launch.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QSessionManager>
#include <QTimer>
#include <QTranslator>
#include <memory>

#include "app/EndSignals.h"
#include "app/FrmMain.h"
#include "app/Startup.h"
#include "app/WindowHints.h"
#include "base/AppContext.h"
#include "base/Tray.h"
#include "base/Version.h"
#include "window/FloatingWindow.h"
#include "window/FrmWindow.h"
#include "window/Placement.h"
#include "window/Topmost.h"

// Resources of a static library are registered by hand.
static void InitTranslationResources() { Q_INIT_RESOURCE(translations); }

namespace kirimo {

bool InstallQtJapanese(QObject* owner) {
  InitTranslationResources();
  auto* translator = new QTranslator(owner);
  if (!translator->load(QStringLiteral(":/kirimo/translations/qtbase_ja.qm"))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

QByteArray PlatformForSession(const QByteArray& chosen, const QByteArray& waylandDisplay,
                              const QByteArray& sessionType, const QByteArray& display) {
  const bool wayland = !waylandDisplay.isEmpty() || sessionType == "wayland";
  if (!chosen.isEmpty() || !wayland || display.isEmpty()) return {};
  return QByteArrayLiteral("xcb");
}

void ChooseWindowPlatform() {
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
  const QByteArray platform =
      PlatformForSession(qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"),
                         qgetenv("XDG_SESSION_TYPE"), qgetenv("DISPLAY"));
  if (!platform.isEmpty()) qputenv("QT_QPA_PLATFORM", platform);
#endif
}

namespace {

// Start-up places the window's frame, as shutdown saves it. Some window
// managers put the client area where the frame was asked for, since the
// frame is not known before the window is mapped; the window would then
// creep by its frame at every start. Once the frame is known, it is moved
// where start-up placed it (once: later moves are the user's), and start-up
// finishes what needs the frame.
void KeepFramePlaced(AppContext& ctx, QWidget* window, QPoint placed) {
  auto* watch = new QTimer(window);
  watch->setInterval(25);
  auto tries = std::make_shared<int>(0);
  QObject::connect(watch, &QTimer::timeout, window, [&ctx, window, watch, placed, tries] {
    // Asked of the native window each time: the widget's own idea of its
    // frame is only brought up to date by a later move or resize.
    const bool frameKnown = !FrameOf(window).isNull();
    if (frameKnown || ++*tries > 200) {
      watch->deleteLater();
      if (frameKnown) MoveFrameTo(window, placed);
      PlaceMainFrame(ctx);
      // A move asked for while the window manager is still taking the
      // window on can be overridden by its own placement: looked at again
      // once things have settled.
      const QPoint target = FrameTopLeft(window);
      for (const int after : {500, 1000})
        QTimer::singleShot(after, window, [window, target] {
          if (window->isVisible()) MoveFrameTo(window, target);
        });
    }
  });
  watch->start();
}

// The desktop raises the main window when it first activates it, which may
// come after start-up has put a floating window opened at start-up over
// it: the floating window comes up again then (once: later activations are
// the user's clicks), and again if the desktop raises the focused main
// window a moment later on its own (fluxbox).
class RaiseFloatingOnFirstActivation : public QObject {
 public:
  explicit RaiseFloatingOnFirstActivation(AppContext& ctx, QWidget* main)
      : QObject(main), ctx_(ctx) {
    main->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowActivate) {
      watched->removeEventFilter(this);
      RaiseFloatingWindow(ctx_);
      WatchLateRaise(static_cast<QWidget*>(watched), FindFloatingWindow(ctx_),
                     [&ctx = ctx_] { RaiseFloatingWindow(ctx); });
      deleteLater();
    }
    return false;
  }

 private:
  AppContext& ctx_;
};

}  // namespace

void ConfigureApplication() {
  QApplication::setApplicationName(QStringLiteral("Kirimo"));
  QApplication::setApplicationVersion(QString::fromLatin1(version::kText));
  // The desktop entry's name: desktops match the windows and the tray icon
  // to the installed entry and its icon by it.
  QGuiApplication::setDesktopFileName(QStringLiteral("jp.kirimo.Kirimo"));
  // No window manager offers to resize, minimise or maximise its windows.
  InstallFixedWindowHints(qApp);
  // The program hides in the tray; only the end command ends it.
  QApplication::setQuitOnLastWindowClosed(false);
  ListTrayMenuForScreenReaders();
  // Kirimo is a Japanese program on every system.
  InstallQtJapanese(qApp);
  // The Windows UI font, or its metric-compatible stand-in elsewhere.
  QFont::insertSubstitutions(QStringLiteral("MS UI Gothic"),
                             {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
  QApplication::setFont(QFont(QStringLiteral("MS UI Gothic"), 9));
}

std::unique_ptr<FrmMain> StartProgram(AppContext& ctx) {
  ctx.topmostPair = {&SuspendTopmost, &RestoreTopmost};
  auto frmMain = std::make_unique<FrmMain>(ctx);
  if (frmMain->Form_Load() == LoadResult::Terminate) return nullptr;
  CloseOnEndSignals(frmMain.get());
  // The session manager asks the program to save at a logout (and Windows
  // at its end of session), but also at a checkpoint, after which the
  // session goes on, and before a logout that may yet be cancelled: the
  // settings are stored, nothing ends. The close that follows a logout
  // runs the shutdown as any close does.
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, frmMain.get(),
                   [&ctx](QSessionManager&) { SaveForSession(ctx); });
  const QPoint placed = frmMain->pos();
  frmMain->show();
  KeepFramePlaced(ctx, frmMain.get(), placed);
  new RaiseFloatingOnFirstActivation(ctx, frmMain.get());
  return frmMain;
}

}  // namespace kirimo
