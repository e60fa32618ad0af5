#include "app/WindowHints.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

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

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

xcb_atom_t HintsAtom(xcb_connection_t* connection) { return Atom(connection, "_MOTIF_WM_HINTS"); }

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// Qt's own bit for a utility window among the window types it reads from
// a window's "_q_xcb_wm_window_type" property, which it then writes with
// every change of the window's flags.
constexpr int kQtUtilityWindowType = 0x20;

// WM_HINTS: nine fields, the flags first and the window group last.
constexpr std::uint32_t kWmHintsLength = 9;
constexpr std::uint32_t kWindowGroupHint = 1u << 6;

// The floating window, before it is mapped: a utility window, with no
// button of its own in a task list or a pager. Written here, since the
// window is no tool window for Qt (see IsFloatingWindow).
void ApplyFloatingWindowHints(QWidget* window) {
  xcb_connection_t* connection = Connection();
  if (!connection || !window->windowHandle()) return;
  window->windowHandle()->setProperty("_q_xcb_wm_window_type", kQtUtilityWindowType);
  const auto id = static_cast<xcb_window_t>(window->winId());
  // Out of the program's window group, which Qt gives every window: xfwm4
  // minimises a whole group with its main window. Qt changes only single
  // fields of these hints later on, so the group stays out.
  xcb_get_property_reply_t* hints = xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, kWmHintsLength),
      nullptr);
  if (hints && hints->format == 32 &&
      xcb_get_property_value_length(hints) >= static_cast<int>(4 * kWmHintsLength)) {
    std::array<std::uint32_t, kWmHintsLength> fields{};
    std::memcpy(fields.data(), xcb_get_property_value(hints), sizeof fields);
    fields[0] &= ~kWindowGroupHint;
    fields[kWmHintsLength - 1] = 0;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS,
                        32, kWmHintsLength, fields.data());
  }
  std::free(hints);
  const std::array<xcb_atom_t, 3> types{Atom(connection, "_NET_WM_WINDOW_TYPE_UTILITY"),
                                        Atom(connection, "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE"),
                                        Atom(connection, "_NET_WM_WINDOW_TYPE_NORMAL")};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id,
                      Atom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32,
                      static_cast<std::uint32_t>(types.size()), types.data());
  // Appended to what is there: Qt merges its own states into the same
  // property as it maps the window.
  const std::array<xcb_atom_t, 2> states{Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                         Atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
  xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, Atom(connection, "_NET_WM_STATE"),
                      XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(states.size()), states.data());
  xcb_flush(connection);
}
#endif

class FixedWindowWatch : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The floating window's first exposure, once the window manager has
    // mapped it: a window manager that stacks a window it maps without the
    // focus under the focused one (metacity) has done so by then, and the
    // window is put on top, over the window it was opened from.
    if (event->type() == QEvent::Expose && watched->isWindowType()) {
      auto* window = static_cast<QWindow*>(watched);
      if (window->isExposed()) {
        window->removeEventFilter(this);
        for (QWidget* widget : QApplication::topLevelWidgets())
          if (widget->windowHandle() == window) RequestRaise(widget);
      }
      return false;
    }
    // Sent before the window is mapped, when its native window exists: the
    // window manager reads the hints as it takes the window on.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(watched);
      if (IsFixedWindow(widget)) ApplyFixedWindowHints(widget);
#if KIRIMO_HAVE_XCB
      if (IsFloatingWindow(widget)) {
        ApplyFloatingWindowHints(widget);
        if (widget->windowHandle()) widget->windowHandle()->installEventFilter(this);
      }
#endif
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

bool IsFloatingWindow(const QWidget* window) {
  return window && window->isWindow() && window->windowFlags().testFlag(Qt::FramelessWindowHint) &&
         window->objectName() == QLatin1String("frmWindow");
}

void ApplyFixedWindowHints(QWidget* window) {
#if KIRIMO_HAVE_XCB
  if (!IsFixedWindow(window) || !window->testAttribute(Qt::WA_WState_Created)) return;
  xcb_connection_t* connection = Connection();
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

void RequestRaise(QWidget* window) {
#if KIRIMO_HAVE_XCB
  xcb_connection_t* connection = Connection();
  if (!connection || !window->testAttribute(Qt::WA_WState_Created) || !window->isVisible()) return;
  static const xcb_atom_t restack = Atom(connection, "_NET_RESTACK_WINDOW");
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (restack == XCB_ATOM_NONE || !screen) return;
  // Source indication 2: asked for on the user's behalf, which window
  // managers carry out whichever window has the focus; no sibling: the top
  // of the window's layer.
  constexpr std::uint32_t kFromPager = 2;
  constexpr std::uint32_t kAbove = 0;
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = static_cast<xcb_window_t>(window->winId());
  message.type = restack;
  message.data.data32[0] = kFromPager;
  message.data.data32[1] = XCB_WINDOW_NONE;
  message.data.data32[2] = kAbove;
  xcb_send_event(connection, 0, screen->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
#else
  (void)window;
#endif
}

void InstallFixedWindowHints(QObject* application) {
  application->installEventFilter(new FixedWindowWatch(application));
}

}  // namespace kirimo
