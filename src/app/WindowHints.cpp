#include "app/WindowHints.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>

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

// WM_HINTS: nine fields, the flags first and the window group last.
constexpr std::uint32_t kWmHintsLength = 9;
constexpr std::uint32_t kWindowGroupHint = 1u << 6;

xcb_window_t RootWindow(xcb_connection_t* connection) {
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  return screen ? screen->root : xcb_window_t{XCB_WINDOW_NONE};
}

// A window's property of the given type, up to `longs` 32-bit units; empty
// when it is missing or of another type.
QByteArray ReadProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name,
                        xcb_atom_t type, std::uint32_t longs = 64) {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, name, type, 0, longs), nullptr);
  QByteArray value;
  if (reply && reply->type == type)
    value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                       xcb_get_property_value_length(reply));
  std::free(reply);
  return value;
}

// The running window manager's name (_NET_WM_NAME of its check window).
QByteArray WindowManagerName(xcb_connection_t* connection) {
  const xcb_window_t root = RootWindow(connection);
  if (root == XCB_WINDOW_NONE) return {};
  const QByteArray check =
      ReadProperty(connection, root, Atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
  if (check.size() < 4) return {};
  xcb_window_t wm = 0;
  std::memcpy(&wm, check.constData(), sizeof wm);
  return ReadProperty(connection, wm, Atom(connection, "_NET_WM_NAME"),
                      Atom(connection, "UTF8_STRING"));
}

// The floating window, before it is mapped: a window without owner, with
// no button of its own in a task list or a pager.
void ApplyFloatingWindowHints(QWidget* window) {
  xcb_connection_t* connection = Connection();
  if (!connection || !window->windowHandle()) return;
  const auto id = static_cast<xcb_window_t>(window->winId());
  // Out of the program's window group, which Qt gives every window, where
  // the window manager minimises a whole group with its main window
  // (xfwm4); elsewhere the group keeps the clock stacked over the main
  // window (metacity). Qt changes only single fields of these hints later
  // on, so the group stays out.
  const bool outOfGroup = WindowManagerName(connection) == "Xfwm4";
  xcb_get_property_reply_t* hints =
      !outOfGroup ? nullptr
                  : xcb_get_property_reply(connection,
                                           xcb_get_property(connection, 0, id, XCB_ATOM_WM_HINTS,
                                                            XCB_ATOM_WM_HINTS, 0, kWmHintsLength),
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
  // Appended to what is there: Qt merges its own states into the same
  // property as it maps the window.
  const std::array<xcb_atom_t, 2> states{Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                         Atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
  xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, Atom(connection, "_NET_WM_STATE"),
                      XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(states.size()), states.data());
  xcb_flush(connection);
}

// At a fractional scale (150 %) Qt gives the window manager a resize
// increment even for a window that has none, and with it the base size of a
// window that has none either, scaled to -2 by -2. fluxbox sizes such a
// window 65534 pixels square, and the program then hangs on drawing it. A
// base size of nothing is what such a window means.
void GiveBaseSize(QWidget* widget) {
  QWindow* window = widget->isWindow() ? widget->windowHandle() : nullptr;
  if (window && !window->baseSize().isValid() && Connection()) window->setBaseSize(QSize(0, 0));
}

// A watch on the X events Qt reads on its own connection, for as long as it
// lives (Qt takes a native filter out as it is destroyed). Qt reads every
// event as well.
class XEventWatch : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit XEventWatch(QObject* parent) : QObject(parent) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) final {
    if (type == "xcb_generic_event_t") Seen(static_cast<xcb_generic_event_t*>(message));
    return false;
  }

 protected:
  virtual void Seen(xcb_generic_event_t* event) = 0;
};

// The clock is opened beside the main window, which keeps the focus; some
// window managers (icewm) then flag it as asking for the user's attention,
// which a task list or pager shows as a blinking entry. The clock never has
// anything to ask: whenever its state gains the flag, the window manager is
// asked to take it off again.
class AttentionWatch : public XEventWatch {
 public:
  AttentionWatch(QObject* parent, xcb_connection_t* connection)
      : XEventWatch(parent),
        connection_(connection),
        state_(Atom(connection, "_NET_WM_STATE")),
        attention_(Atom(connection, "_NET_WM_STATE_DEMANDS_ATTENTION")) {}

 protected:
  void Seen(xcb_generic_event_t* event) override {
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return;
    auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
    if (notify->atom != state_ || notify->state != XCB_PROPERTY_NEW_VALUE ||
        !IsClock(notify->window) || !AsksForAttention(notify->window))
      return;
    xcb_client_message_event_t remove{};
    remove.response_type = XCB_CLIENT_MESSAGE;
    remove.format = 32;
    remove.window = notify->window;
    remove.type = state_;
    remove.data.data32[0] = 0;  // _NET_WM_STATE_REMOVE
    remove.data.data32[1] = attention_;
    remove.data.data32[3] = 1;  // from an ordinary program
    const xcb_window_t root = RootWindow(connection_);
    if (root == XCB_WINDOW_NONE) return;
    xcb_send_event(connection_, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&remove));
    xcb_flush(connection_);
  }

 private:
  static bool IsClock(xcb_window_t id) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (IsFloatingWindow(w) && w->internalWinId() == id) return true;
    return false;
  }

  bool AsksForAttention(xcb_window_t id) const {
    const QByteArray states = ReadProperty(connection_, id, state_, XCB_ATOM_ATOM, 32);
    for (qsizetype at = 0; at + 4 <= states.size(); at += 4) {
      xcb_atom_t atom = 0;
      std::memcpy(&atom, states.constData() + at, sizeof atom);
      if (atom == attention_) return true;
    }
    return false;
  }

  xcb_connection_t* connection_;
  xcb_atom_t state_;
  xcb_atom_t attention_;
};

// The window manager's frame of a client window: the root's child that holds
// it (the window itself where nothing reparents it).
xcb_window_t FrameOf(xcb_connection_t* connection, xcb_window_t window) {
  for (int depth = 0; depth < 8 && window != XCB_WINDOW_NONE; ++depth) {
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    if (!tree) return XCB_WINDOW_NONE;
    const bool top = tree->parent == tree->root;
    const xcb_window_t parent = tree->parent;
    std::free(tree);
    if (top) return window;
    window = parent;
  }
  return XCB_WINDOW_NONE;
}

// Whether frame `upper` stands above frame `lower` among the root's
// children (which the server lists from the bottom up).
bool StandsAbove(xcb_connection_t* connection, xcb_window_t upper, xcb_window_t lower) {
  xcb_query_tree_reply_t* tree =
      xcb_query_tree_reply(connection, xcb_query_tree(connection, RootWindow(connection)), nullptr);
  if (!tree) return false;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  int upperAt = -1;
  int lowerAt = -1;
  for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
    if (children[i] == upper) upperAt = i;
    if (children[i] == lower) lowerAt = i;
  }
  std::free(tree);
  return upperAt >= 0 && lowerAt >= 0 && upperAt > lowerAt;
}

// fluxbox grants a program's raise only to the focused window and to the
// windows transient for it; a clock raised while the main window has the
// focus stays where it is. For the moment of the raise the window is made
// transient for our focused window, and its own hint is put back once the
// window manager has answered the raise (it confirms every configure
// request with a synthetic ConfigureNotify) and the window stands over its
// owner -- not before, because it reads the hint only when it comes to the
// property's change, and the answer to an earlier request can come first.
// Transient for good, the clock would be minimised with the main window.
class TransientForTheRaise : public XEventWatch {
 public:
  TransientForTheRaise(QWidget* window, xcb_connection_t* connection, QByteArray own)
      : XEventWatch(window),
        connection_(connection),
        id_(static_cast<xcb_window_t>(window->winId())),
        own_(std::move(own)) {
    // A window manager that never answers still gets the hint back.
    QTimer::singleShot(kLongestWaitMs, this, [this] { PutBack(); });
  }
  ~TransientForTheRaise() override { PutBack(); }

  // The window's raise still waiting for its answer, if any: it keeps the
  // hint it saved. One that has put the hint back lingers until deleted.
  // Told by dynamic_cast: without Q_OBJECT, findChildren's qobject_cast
  // would take every child for one.
  static TransientForTheRaise* PendingFor(const QWidget* window) {
    for (QObject* child : window->children())
      if (auto* watch = dynamic_cast<TransientForTheRaise*>(child); watch && !watch->done_)
        return watch;
    return nullptr;
  }

  // The window it is transient for until then (the latest raise's).
  void SetOwner(xcb_window_t owner) { owner_ = owner; }

 protected:
  void Seen(xcb_generic_event_t* event) override {
    // Sent (the high bit), not the server's own notice of a change.
    if (done_ || event->response_type != (XCB_CONFIGURE_NOTIFY | 0x80) ||
        reinterpret_cast<xcb_configure_notify_event_t*>(event)->window != id_)
      return;
    if (StandsAbove(connection_, FrameOf(connection_, id_), FrameOf(connection_, owner_)))
      PutBack();
  }

 private:
  static constexpr int kLongestWaitMs = 2000;

  void PutBack() {
    if (done_) return;
    done_ = true;
    if (own_.size() >= 4)
      xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, id_, XCB_ATOM_WM_TRANSIENT_FOR,
                          XCB_ATOM_WINDOW, 32, 1, own_.constData());
    else
      xcb_delete_property(connection_, id_, XCB_ATOM_WM_TRANSIENT_FOR);
    xcb_flush(connection_);
    deleteLater();
  }

  xcb_connection_t* connection_;
  xcb_window_t id_;
  xcb_window_t owner_ = XCB_WINDOW_NONE;
  QByteArray own_;
  bool done_ = false;
};

// Whether the raise of this window goes through our focused window: on
// fluxbox, for a window of no owner of its own (a dialog's owner already
// counts), in the same band as the focused window (fluxbox would move a
// transient into its owner's band, and it stays there afterwards).
QWidget* FocusedWindowForTheRaise(QWidget* window, xcb_connection_t* connection) {
  QWidget* focused = QApplication::activeWindow();
  if (!focused || focused == window || !focused->isVisible() || !focused->internalWinId())
    return nullptr;
  if (window->windowHandle()->transientParent()) return nullptr;
  if (StaysOnTop(focused) != StaysOnTop(window)) return nullptr;
  return WindowManagerName(connection) == "Fluxbox" ? focused : nullptr;
}

// Watches the main window's frame for the first seconds after start-up has
// put the clock over it; see WatchLateRaise.
class LateRaiseWatch : public XEventWatch {
 public:
  LateRaiseWatch(QWidget* main, QWidget* floating, std::function<void()> raise,
                 xcb_connection_t* connection)
      : XEventWatch(main),
        connection_(connection),
        main_(main),
        floating_(floating),
        raise_(std::move(raise)),
        frame_(FrameOf(connection, static_cast<xcb_window_t>(main->winId()))) {
    // Qt listens on its own windows, not on the frames around them.
    if (frame_ != XCB_WINDOW_NONE && frame_ != main->winId()) {
      const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
      xcb_change_window_attributes(connection_, frame_, XCB_CW_EVENT_MASK, &mask);
      listening_ = true;
      xcb_flush(connection_);
    }
    qApp->installEventFilter(this);
    QTimer::singleShot(kWatchMs, this, [this] { deleteLater(); });
  }

  ~LateRaiseWatch() override {
    if (listening_) {
      // The frame may be gone by now: the error is taken here, not printed.
      const std::uint32_t none = 0;
      std::free(xcb_request_check(connection_, xcb_change_window_attributes_checked(
                                                   connection_, frame_, XCB_CW_EVENT_MASK, &none)));
    }
  }

 protected:
  void Seen(xcb_generic_event_t* event) override {
    if (frame_ == XCB_WINDOW_NONE || (event->response_type & 0x7f) != XCB_CONFIGURE_NOTIFY ||
        reinterpret_cast<xcb_configure_notify_event_t*>(event)->window != frame_)
      return;
    QWidget* floating = floating_.data();
    if (!floating || !floating->isVisible() || !main_ || !main_->isVisible() ||
        StaysOnTop(floating) != StaysOnTop(main_))
      return;
    const xcb_window_t clock = FrameOf(connection_, static_cast<xcb_window_t>(floating->winId()));
    if (clock != XCB_WINDOW_NONE && StandsAbove(connection_, frame_, clock) &&
        ++raises_ <= kMostRaises)
      raise_();
  }

  // The user's own first click or key decides the order from then on.
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::NonClientAreaMouseButtonPress:
      case QEvent::KeyPress:
        deleteLater();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  static constexpr int kWatchMs = 3000;
  static constexpr int kMostRaises = 3;

  xcb_connection_t* connection_;
  QPointer<QWidget> main_;
  QPointer<QWidget> floating_;
  std::function<void()> raise_;
  xcb_window_t frame_;
  bool listening_ = false;
  int raises_ = 0;
};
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
#if KIRIMO_HAVE_XCB
      if (IsFloatingWindow(widget)) ApplyFloatingWindowHints(widget);
      GiveBaseSize(widget);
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

bool StaysOnTop(const QWidget* window) {
  const QWindow* handle = window->windowHandle();
  return handle ? handle->flags().testFlag(Qt::WindowStaysOnTopHint)
                : window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void RaiseWindow(QWidget* window) {
#if KIRIMO_HAVE_XCB
  xcb_connection_t* connection = Connection();
  QWidget* focused = connection && window->windowHandle() && window->internalWinId()
                         ? FocusedWindowForTheRaise(window, connection)
                         : nullptr;
  if (focused) {
    const auto id = static_cast<xcb_window_t>(window->winId());
    auto* pending = TransientForTheRaise::PendingFor(window);
    if (!pending)
      pending = new TransientForTheRaise(
          window, connection,
          ReadProperty(connection, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 1));
    const auto owner = static_cast<xcb_window_t>(focused->winId());
    pending->SetOwner(owner);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR,
                        XCB_ATOM_WINDOW, 32, 1, &owner);
    window->raise();
    xcb_flush(connection);
    return;
  }
#endif
  window->raise();
}

void WatchLateRaise(QWidget* main, QWidget* floating, std::function<void()> raise) {
#if KIRIMO_HAVE_XCB
  if (xcb_connection_t* connection = Connection(); connection && main && floating)
    new LateRaiseWatch(main, floating, std::move(raise), connection);
#else
  (void)main;
  (void)floating;
  (void)raise;
#endif
}

void InstallFixedWindowHints(QObject* application) {
  application->installEventFilter(new FixedWindowWatch(application));
#if KIRIMO_HAVE_XCB
  if (xcb_connection_t* connection = Connection()) new AttentionWatch(application, connection);
#endif
}

}  // namespace kirimo
