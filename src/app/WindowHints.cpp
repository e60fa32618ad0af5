#include "app/WindowHints.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <array>
#include <cstdint>
#include <cstdlib>

#if KIRIMO_HAVE_XCB
#include <xcb/xcb.h>
// After xcb: the declarations of Qt's X11 interface use its types.
#include <QtGui/qguiapplication_platform.h>
#endif

namespace kirimo {

namespace {

#if KIRIMO_HAVE_XCB
// The Motif window manager hints: flags, functions, decorations, input
// mode, status.
constexpr std::uint32_t kHintsFunctions = 1u << 0;
constexpr std::uint32_t kHintsDecorations = 1u << 1;
constexpr std::uint32_t kFunctionMove = 1u << 2;
constexpr std::uint32_t kFunctionClose = 1u << 5;
constexpr std::uint32_t kDecorBorder = 1u << 1;
constexpr std::uint32_t kDecorTitle = 1u << 3;
constexpr std::uint32_t kDecorMenu = 1u << 4;

xcb_atom_t HintsAtom(xcb_connection_t* connection) {
  static const char kName[] = "_MOTIF_WM_HINTS";
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}
#endif

class FixedWindowWatch : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Sent before the window is mapped, when its native window exists: the
    // window manager reads the hints as it takes the window on.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(watched);
      if (IsFixedWindow(widget)) ApplyFixedWindowHints(widget);
    }
    return false;
  }
};

}  // namespace

bool IsFixedWindow(const QWidget* window) {
  if (!window || !window->isWindow()) return false;
  const Qt::WindowFlags flags = window->windowFlags();
  const Qt::WindowType type = window->windowType();
  return (type == Qt::Window || type == Qt::Dialog) &&
         flags.testFlag(Qt::MSWindowsFixedSizeDialogHint) &&
         !flags.testFlag(Qt::FramelessWindowHint);
}

void ApplyFixedWindowHints(QWidget* window) {
#if KIRIMO_HAVE_XCB
  if (!IsFixedWindow(window) || !window->testAttribute(Qt::WA_WState_Created)) return;
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return;
  static const xcb_atom_t atom = HintsAtom(connection);
  if (atom == XCB_ATOM_NONE) return;
  const Qt::WindowFlags flags = window->windowFlags();
  std::uint32_t functions = kFunctionMove;
  std::uint32_t decorations = kDecorBorder | kDecorTitle;
  if (flags.testFlag(Qt::WindowCloseButtonHint)) functions |= kFunctionClose;
  if (flags.testFlag(Qt::WindowSystemMenuHint)) decorations |= kDecorMenu;
  const std::array<std::uint32_t, 5> hints{kHintsFunctions | kHintsDecorations, functions,
                                           decorations, 0, 0};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                      atom, atom, 32, static_cast<std::uint32_t>(hints.size()), hints.data());
  xcb_flush(connection);
#else
  (void)window;
#endif
}

void InstallFixedWindowHints(QObject* application) {
  application->installEventFilter(new FixedWindowWatch(application));
}

}  // namespace kirimo
