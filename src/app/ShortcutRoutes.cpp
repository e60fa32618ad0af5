#include "app/ShortcutRoutes.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/QtPlatform.h"
#include "base/SettingsHome.h"
#include "settings/Settings.h"

#if defined(Q_OS_LINUX)
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstddef>
#include <cstring>
#endif

#if KIRIMO_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#if KIRIMO_HAVE_XTEST
#include <xcb/xtest.h>
#endif
#endif

#if defined(Q_OS_WIN)
#include <windows.h>

#include <QWinEventNotifier>

#include "app/WinInput.h"
#endif

namespace kirimo {

namespace {

// The command line's little protocol: one line each way.
constexpr char kRequest[] = "RECALL ";

const char* AnswerWord(RecallAnswer answer) {
  switch (answer) {
    case RecallAnswer::kDone:
      return "done";
    case RecallAnswer::kOutOfRange:
      return "range";
    case RecallAnswer::kEmpty:
      return "empty";
    case RecallAnswer::kLocked:
      return "locked";
    case RecallAnswer::kBusy:
      return "busy";
    case RecallAnswer::kFailed:
      return "failed";
  }
  return "failed";
}

// The answer to one request line.
std::string AnswerRequest(const RecallChannel& channel, const std::string& line) {
  if (line.rfind(kRequest, 0) != 0 || !channel.onRecall) return "failed";
  bool ok = false;
  const int slot = QString::fromStdString(line.substr(sizeof kRequest - 1)).toInt(&ok);
  return AnswerWord(ok ? channel.onRecall(slot) : RecallAnswer::kOutOfRange);
}

// Waits, without holding up the program, until no key is down (the
// shortcut's own Ctrl and Alt would turn Ctrl+V into another key), then
// pastes; gives up when keys stay down for three seconds. Looks only while
// a paste waits: an idle program asks nothing.
class PasteAfterRelease : public FocusedPaste {
 public:
  PasteAfterRelease() {
    timer_.setInterval(15);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Look(); });
  }
  void PasteWhenKeysReleased() override {
    waited_.start();
    timer_.start();
  }

 protected:
  virtual bool AnyKeyDown() = 0;
  virtual void Paste() = 0;

 private:
  void Look() {
    if (AnyKeyDown()) {
      if (waited_.elapsed() > 3000) timer_.stop();
      return;
    }
    timer_.stop();
    Paste();
  }
  QTimer timer_;
  QElapsedTimer waited_;
};

// Where the desktop offers no route.
class NoGlobalShortcuts final : public GlobalShortcuts {
 public:
  bool Available() const override { return false; }
  std::vector<QKeySequence> Register(const std::vector<QKeySequence>&) override { return {}; }
  void Unregister() override {}
};

class NoPaste final : public FocusedPaste {
 public:
  bool Available() const override { return false; }
  void PasteWhenKeysReleased() override {}
};

#if KIRIMO_HAVE_XCB
xcb_connection_t* X11Connection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_window_t RootWindow(xcb_connection_t* connection) {
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// X keysyms of the keys a shortcut may use (Qt's letters are upper case,
// X's lower).
xcb_keysym_t KeysymOf(Qt::Key key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return key - Qt::Key_A + 'a';
  if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) return key;
  if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return 0xffbe + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Escape:
      return 0xff1b;
    case Qt::Key_Tab:
      return 0xff09;
    case Qt::Key_Backspace:
      return 0xff08;
    case Qt::Key_Return:
      return 0xff0d;
    case Qt::Key_Enter:
      return 0xff8d;
    case Qt::Key_Insert:
      return 0xff63;
    case Qt::Key_Delete:
      return 0xffff;
    case Qt::Key_Pause:
      return 0xff13;
    case Qt::Key_Print:
      return 0xff61;
    case Qt::Key_Home:
      return 0xff50;
    case Qt::Key_End:
      return 0xff57;
    case Qt::Key_Left:
      return 0xff51;
    case Qt::Key_Up:
      return 0xff52;
    case Qt::Key_Right:
      return 0xff53;
    case Qt::Key_Down:
      return 0xff54;
    case Qt::Key_PageUp:
      return 0xff55;
    case Qt::Key_PageDown:
      return 0xff56;
    default:
      return 0;
  }
}

constexpr std::uint16_t kShift = XCB_MOD_MASK_SHIFT, kControl = XCB_MOD_MASK_CONTROL,
                        kAlt = XCB_MOD_MASK_1, kSuper = XCB_MOD_MASK_4;

std::uint16_t ModifiersOf(Qt::KeyboardModifiers modifiers) {
  std::uint16_t mask = 0;
  if (modifiers & Qt::ShiftModifier) mask |= kShift;
  if (modifiers & Qt::ControlModifier) mask |= kControl;
  if (modifiers & Qt::AltModifier) mask |= kAlt;
  if (modifiers & Qt::MetaModifier) mask |= kSuper;
  return mask;
}

// The keyboard's keycode for a keysym (the first that has it in its first
// columns, then in any), 0 when none has it.
xcb_keycode_t KeycodeOf(xcb_connection_t* connection, xcb_keysym_t keysym) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  const int first = setup->min_keycode;
  const int count = setup->max_keycode - first + 1;
  xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
      connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), nullptr);
  if (!reply) return 0;
  const int perCode = reply->keysyms_per_keycode;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
  xcb_keycode_t found = 0;
  for (const int columns : {std::min(perCode, 2), perCode}) {
    for (int code = 0; code < count && !found; ++code)
      for (int column = 0; column < columns; ++column)
        if (syms[code * perCode + column] == keysym) {
          found = static_cast<xcb_keycode_t>(first + code);
          break;
        }
    if (found) break;
  }
  free(reply);
  return found;
}

// The modifier that Num Lock is (Mod2 on most keyboards).
std::uint16_t NumLockMask(xcb_connection_t* connection) {
  const xcb_keycode_t numLock = KeycodeOf(connection, 0xff7f);
  if (!numLock) return 0;
  xcb_get_modifier_mapping_reply_t* reply =
      xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr);
  if (!reply) return 0;
  std::uint16_t mask = 0;
  const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply);
  for (int modifier = 0; modifier < 8; ++modifier)
    for (int i = 0; i < reply->keycodes_per_modifier; ++i)
      if (codes[modifier * reply->keycodes_per_modifier + i] == numLock)
        mask = static_cast<std::uint16_t>(1u << modifier);
  free(reply);
  return mask;
}

// Qt stamps its claim on the clipboard with the time of the last X event it
// has seen. A key taken by our grab is none of its events, and a recall
// from the command line comes with no event at all: a copy made in another
// program since would be newer, and the X server would refuse the memo's
// claim. A property changed on a window of ours brings back an event with
// the server's time, which Qt takes as its own.
void CatchUpWithServerTime() {
  xcb_connection_t* connection = X11Connection();
  if (!connection) return;
  xcb_window_t window = XCB_NONE;
  for (QWindow* own : QGuiApplication::topLevelWindows())
    if (own->handle() && own->type() != Qt::ForeignWindow) {
      window = static_cast<xcb_window_t>(own->winId());
      break;
    }
  if (window == XCB_NONE) return;
  static const char kName[] = "_KIRIMO_TIME";
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
  if (!atom) return;
  const xcb_atom_t name = atom->atom;
  free(atom);

  struct Waiter : QAbstractNativeEventFilter {
    xcb_window_t window;
    xcb_atom_t name;
    bool seen = false;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
      if (type != "xcb_generic_event_t") return false;
      auto* event = static_cast<xcb_generic_event_t*>(message);
      if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
      auto* property = reinterpret_cast<xcb_property_notify_event_t*>(event);
      if (property->window == window && property->atom == name) seen = true;
      // Qt goes on to take its time.
      return false;
    }
  } waiter;
  waiter.window = window;
  waiter.name = name;
  QCoreApplication::instance()->installNativeEventFilter(&waiter);
  xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, name, XCB_ATOM_STRING, 8, 0,
                      nullptr);
  xcb_flush(connection);
  QElapsedTimer waited;
  waited.start();
  while (!waiter.seen && waited.elapsed() < 500)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
  QCoreApplication::instance()->removeNativeEventFilter(&waiter);
}

// Passive grabs of the keys on the root window: the X server hands the key
// to the program whatever window has the focus, and tells another client's
// grab of the same key as BadAccess. The key events come in through Qt's
// own connection and event loop: nothing is polled.
class XcbGlobalShortcuts final : public GlobalShortcuts, public QAbstractNativeEventFilter {
 public:
  explicit XcbGlobalShortcuts(xcb_connection_t* connection)
      : connection_(connection), root_(RootWindow(connection)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~XcbGlobalShortcuts() override {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
    Unregister();
  }
  bool Available() const override { return true; }

  std::vector<QKeySequence> Register(const std::vector<QKeySequence>& keys) override {
    Ungrab();
    wanted_ = keys;
    return Grab();
  }

  void Unregister() override {
    Ungrab();
    wanted_.clear();
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
      case XCB_KEY_PRESS: {
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        if (key->event != root_) return false;
        const std::uint16_t held = key->state & (kShift | kControl | kAlt | kSuper);
        for (const Grabbed& grab : grabs_) {
          if (grab.code != key->detail || grab.modifiers != held) continue;
          // A key held down repeats; it is one press until it goes up.
          if (down_ == key->detail) return true;
          down_ = key->detail;
          const int slot = grab.slot;
          // Out of the event filter before anything can open a box.
          QTimer::singleShot(0, &context_, [this, slot] {
            CatchUpWithServerTime();
            if (onPressed) onPressed(slot);
          });
          return true;
        }
        return false;
      }
      case XCB_KEY_RELEASE: {
        auto* key = reinterpret_cast<xcb_key_release_event_t*>(event);
        if (key->event != root_) return false;
        if (key->detail == down_) down_ = 0;
        return false;
      }
      case XCB_MAPPING_NOTIFY:
        // Another keyboard layout can put the keys on other keycodes.
        QTimer::singleShot(0, &context_, [this] {
          if (wanted_.empty()) return;
          Ungrab();
          Grab();
        });
        return false;
      default:
        return false;
    }
  }

 private:
  struct Grabbed {
    int slot;
    xcb_keycode_t code;
    std::uint16_t modifiers;
  };

  std::vector<std::uint16_t> LockCombinations() const {
    const std::uint16_t numLock = NumLockMask(connection_);
    std::vector<std::uint16_t> combinations{0, XCB_MOD_MASK_LOCK};
    if (numLock) {
      combinations.push_back(numLock);
      combinations.push_back(numLock | XCB_MOD_MASK_LOCK);
    }
    return combinations;
  }

  std::vector<QKeySequence> Grab() {
    std::vector<QKeySequence> held;
    locks_ = LockCombinations();
    for (size_t slot = 1; slot < wanted_.size(); ++slot) {
      const QKeySequence& key = wanted_[slot];
      if (key.isEmpty()) continue;
      const xcb_keysym_t keysym = KeysymOf(key[0].key());
      const xcb_keycode_t code = keysym ? KeycodeOf(connection_, keysym) : 0;
      if (!code) {
        held.push_back(key);
        continue;
      }
      const std::uint16_t modifiers = ModifiersOf(key[0].keyboardModifiers());
      bool taken = true;
      // Reported to the root window even while a window of ours has the
      // focus (owner_events 0): the key recalls there too.
      for (const std::uint16_t lock : locks_) {
        xcb_generic_error_t* error = xcb_request_check(
            connection_, xcb_grab_key_checked(connection_, 0, root_, modifiers | lock, code,
                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        if (error) {
          taken = false;
          free(error);
        }
      }
      if (taken) {
        grabs_.push_back({static_cast<int>(slot), code, modifiers});
      } else {
        // What was taken of it goes back: half a key would fire only with
        // Caps Lock or Num Lock on.
        for (const std::uint16_t lock : locks_)
          xcb_ungrab_key(connection_, code, root_, modifiers | lock);
        held.push_back(key);
      }
    }
    xcb_flush(connection_);
    return held;
  }

  void Ungrab() {
    for (const Grabbed& grab : grabs_)
      for (const std::uint16_t lock : locks_)
        xcb_ungrab_key(connection_, grab.code, root_, grab.modifiers | lock);
    if (!grabs_.empty()) xcb_flush(connection_);
    grabs_.clear();
    down_ = 0;
  }

  xcb_connection_t* connection_;
  xcb_window_t root_;
  QObject context_;
  std::vector<QKeySequence> wanted_;
  std::vector<Grabbed> grabs_;
  std::vector<std::uint16_t> locks_;
  xcb_keycode_t down_ = 0;
};

#if KIRIMO_HAVE_XTEST
// Ctrl+V as if typed, through the XTest extension, into the window that has
// the keyboard focus.
class XTestPaste final : public PasteAfterRelease {
 public:
  explicit XTestPaste(xcb_connection_t* connection) : connection_(connection) {}
  bool Available() const override {
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection_, &xcb_test_id);
    return extension && extension->present;
  }

 protected:
  bool AnyKeyDown() override {
    xcb_query_keymap_reply_t* reply =
        xcb_query_keymap_reply(connection_, xcb_query_keymap(connection_), nullptr);
    if (!reply) return false;
    bool down = false;
    for (const std::uint8_t byte : reply->keys) down |= byte != 0;
    free(reply);
    return down;
  }

  void Paste() override {
    // Never into the program itself: the memo is on the clipboard already.
    if (QGuiApplication::focusWindow()) return;
    xcb_get_input_focus_reply_t* focus =
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
    if (!focus) return;
    const xcb_window_t window = focus->focus;
    free(focus);
    if (window == XCB_NONE || window == XCB_INPUT_FOCUS_POINTER_ROOT || OwnWindow(window)) return;
    const xcb_keycode_t control = KeycodeOf(connection_, 0xffe3);  // Control_L
    const xcb_keycode_t v = KeycodeOf(connection_, 'v');
    if (!control || !v) return;
    for (const auto& [type, code] :
         {std::pair{XCB_KEY_PRESS, control}, std::pair{XCB_KEY_PRESS, v},
          std::pair{XCB_KEY_RELEASE, v}, std::pair{XCB_KEY_RELEASE, control}})
      xcb_test_fake_input(connection_, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection_);
  }

 private:
  // The focus may be on a window of ours or inside one (a frame's child).
  bool OwnWindow(xcb_window_t window) {
    const xcb_window_t root = RootWindow(connection_);
    for (int depth = 0; window != XCB_NONE && window != root && depth < 16; ++depth) {
      for (QWindow* own : QGuiApplication::allWindows())
        if (own->handle() && own->winId() == window) return true;
      xcb_query_tree_reply_t* tree =
          xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr);
      if (!tree) return false;
      window = tree->parent;
      free(tree);
    }
    return false;
  }

  xcb_connection_t* connection_;
};
#endif
#endif  // KIRIMO_HAVE_XCB

#if defined(Q_OS_WIN)
unsigned VirtualKeyOf(Qt::Key key) {
  if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
    return static_cast<unsigned>(key);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Tab:
      return VK_TAB;
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Insert:
      return VK_INSERT;
    case Qt::Key_Delete:
      return VK_DELETE;
    case Qt::Key_Pause:
      return VK_PAUSE;
    case Qt::Key_Print:
      return VK_SNAPSHOT;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    default:
      return 0;
  }
}

unsigned HotKeyModifiersOf(Qt::KeyboardModifiers modifiers) {
  unsigned mask = 0;
  if (modifiers & Qt::ShiftModifier) mask |= MOD_SHIFT;
  if (modifiers & Qt::ControlModifier) mask |= MOD_CONTROL;
  if (modifiers & Qt::AltModifier) mask |= MOD_ALT;
  if (modifiers & Qt::MetaModifier) mask |= MOD_WIN;
  return mask;
}

// Thread hot keys: Windows posts WM_HOTKEY to the program's thread, which
// Qt's event dispatcher shows its native event filters.
class WinGlobalShortcuts final : public GlobalShortcuts, public QAbstractNativeEventFilter {
 public:
  WinGlobalShortcuts() { QCoreApplication::instance()->installNativeEventFilter(this); }
  ~WinGlobalShortcuts() override {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
    Unregister();
  }
  bool Available() const override { return true; }
  std::vector<QKeySequence> Register(const std::vector<QKeySequence>& keys) override {
    Unregister();
    std::vector<QKeySequence> held;
    for (size_t slot = 1; slot < keys.size(); ++slot) {
      if (keys[slot].isEmpty()) continue;
      const unsigned key = VirtualKeyOf(keys[slot][0].key());
      if (key &&
          win::RegisterThreadHotKey(static_cast<int>(slot),
                                    HotKeyModifiersOf(keys[slot][0].keyboardModifiers()), key))
        ids_.push_back(static_cast<int>(slot));
      else
        held.push_back(keys[slot]);
    }
    return held;
  }
  void Unregister() override {
    for (const int id : ids_) win::UnregisterThreadHotKey(id);
    ids_.clear();
  }
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "windows_dispatcher_MSG" && type != "windows_generic_MSG") return false;
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message != win::HotKeyMessage() || msg->hwnd) return false;
    const int slot = static_cast<int>(msg->wParam);
    if (std::find(ids_.begin(), ids_.end(), slot) == ids_.end()) return false;
    QTimer::singleShot(0, &context_, [this, slot] {
      if (onPressed) onPressed(slot);
    });
    return true;
  }

 private:
  QObject context_;
  std::vector<int> ids_;
};

class SendInputPaste final : public PasteAfterRelease {
 public:
  bool Available() const override { return true; }

 protected:
  bool AnyKeyDown() override { return win::AnyKeyDown(); }
  void Paste() override {
    if (QGuiApplication::focusWindow()) return;
    win::PasteIntoForeground();
  }
};
#endif  // Q_OS_WIN

#if defined(Q_OS_LINUX)
// A socket in the abstract namespace named after the settings file and the
// user, beside the single-copy lock's. Anyone may try to connect to such a
// name; the kernel tells each side who the other is, and only the same user
// is answered, or listened to.
std::string RecallSocketName(std::u16string_view settingsFileKey) {
  return "kirimo-recall-" + SettingsFileDigest(settingsFileKey) + "-" + std::to_string(::getuid());
}

socklen_t AbstractAddress(const std::string& name, sockaddr_un& address) {
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

bool PeerIsThisUser(int descriptor) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  return ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
         credentials.uid == ::getuid();
}

// One line from the socket, waiting at most `milliseconds` in all.
std::optional<std::string> ReadLine(int descriptor, int milliseconds) {
  std::string line;
  QElapsedTimer waited;
  waited.start();
  char buffer[64];
  while (line.find('\n') == std::string::npos && line.size() < 256) {
    const int left = milliseconds - static_cast<int>(waited.elapsed());
    if (left <= 0) return std::nullopt;
    pollfd ready{descriptor, POLLIN, 0};
    if (::poll(&ready, 1, left) <= 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    const ssize_t got = ::recv(descriptor, buffer, sizeof buffer, 0);
    if (got <= 0) return std::nullopt;
    line.append(buffer, static_cast<size_t>(got));
  }
  const size_t end = line.find('\n');
  if (end == std::string::npos) return std::nullopt;
  return line.substr(0, end);
}

void WriteAll(int descriptor, const std::string& text) {
  size_t sent = 0;
  while (sent < text.size()) {
    const ssize_t n = ::send(descriptor, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

class SocketRecallChannel final : public RecallChannel {
 public:
  ~SocketRecallChannel() override {
    delete notifier_;
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  bool Listen(std::u16string_view settingsFileKey) override {
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (descriptor < 0) return false;
    sockaddr_un address;
    const socklen_t length = AbstractAddress(RecallSocketName(settingsFileKey), address);
    if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
        ::listen(descriptor, 8) != 0) {
      ::close(descriptor);
      return false;
    }
    descriptor_ = descriptor;
    notifier_ = new QSocketNotifier(descriptor_, QSocketNotifier::Read);
    QObject::connect(notifier_, &QSocketNotifier::activated, notifier_, [this] { Accept(); });
    return true;
  }

 private:
  void Accept() {
    const int client = ::accept4(descriptor_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    if (PeerIsThisUser(client)) {
      if (answering_) {
        // A request that comes while one waits for a box to be answered.
        WriteAll(client, std::string(AnswerWord(RecallAnswer::kBusy)) + "\n");
      } else if (const std::optional<std::string> line = ReadLine(client, 1000)) {
        answering_ = true;
#if KIRIMO_HAVE_XCB
        CatchUpWithServerTime();
#endif
        const std::string answer = AnswerRequest(*this, *line);
        answering_ = false;
        WriteAll(client, answer + "\n");
      }
    }
    ::close(client);
  }

  int descriptor_ = -1;
  QSocketNotifier* notifier_ = nullptr;
  bool answering_ = false;
};

std::optional<std::string> AskRunningCopy(std::u16string_view settingsFileKey,
                                          const std::string& request) {
  const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (descriptor < 0) return std::nullopt;
  sockaddr_un address;
  const socklen_t length = AbstractAddress(RecallSocketName(settingsFileKey), address);
  std::optional<std::string> answer;
  // A name held by another user's program is no copy of ours.
  if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
      PeerIsThisUser(descriptor)) {
    WriteAll(descriptor, request + "\n");
    // A failed recall shows its box, which waits for the user.
    answer = ReadLine(descriptor, 120000);
  }
  ::close(descriptor);
  return answer;
}
#elif defined(Q_OS_WIN)
class PipeRecallChannel final : public RecallChannel {
 public:
  ~PipeRecallChannel() override { delete notifier_; }
  bool Listen(std::u16string_view settingsFileKey) override {
    if (!server_.Listen(win::RecallPipeName(SettingsFileDigest(settingsFileKey)))) return false;
    notifier_ = new QWinEventNotifier(server_.ConnectedEvent());
    QObject::connect(notifier_, &QWinEventNotifier::activated, notifier_, [this] { Serve(); });
    return true;
  }

 private:
  void Serve() {
    if (answering_) return;
    std::string answer;
    if (const std::optional<std::string> line = server_.TakeRequest()) {
      answering_ = true;
      notifier_->setEnabled(false);
      answer = AnswerRequest(*this, *line);
      notifier_->setEnabled(true);
      answering_ = false;
    }
    server_.Answer(answer);
  }

  win::PipeServer server_;
  QWinEventNotifier* notifier_ = nullptr;
  bool answering_ = false;
};

std::optional<std::string> AskRunningCopy(std::u16string_view settingsFileKey,
                                          const std::string& request) {
  return win::AskPipe(win::RecallPipeName(SettingsFileDigest(settingsFileKey)), request, 120000);
}
#else
std::optional<std::string> AskRunningCopy(std::u16string_view, const std::string&) {
  return std::nullopt;
}
#endif

void SayOnStderr(const QString& text) {
  const std::string line = (text + QLatin1Char('\n')).toStdString();
#if defined(Q_OS_WIN)
  win::WriteToParentConsole(line);
#else
  std::fputs(line.c_str(), stderr);
#endif
}

// The number after --recall (as the next argument or after "="), or nullopt
// when there is none.
std::optional<QString> RecallArgument(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    const QString argument = QString::fromLocal8Bit(argv[i]);
    if (argument == QLatin1String("--recall"))
      return i + 1 < argc ? QString::fromLocal8Bit(argv[i + 1]) : QString();
    if (argument.startsWith(QLatin1String("--recall="))) return argument.mid(9);
  }
  return std::nullopt;
}

}  // namespace

std::unique_ptr<GlobalShortcuts> MakeGlobalShortcuts() {
#if KIRIMO_HAVE_XCB
  if (xcb_connection_t* connection = X11Connection())
    return std::make_unique<XcbGlobalShortcuts>(connection);
#elif defined(Q_OS_WIN)
  return std::make_unique<WinGlobalShortcuts>();
#endif
  return std::make_unique<NoGlobalShortcuts>();
}

std::unique_ptr<FocusedPaste> MakeFocusedPaste() {
#if KIRIMO_HAVE_XCB && KIRIMO_HAVE_XTEST
  if (xcb_connection_t* connection = X11Connection())
    return std::make_unique<XTestPaste>(connection);
#elif defined(Q_OS_WIN)
  return std::make_unique<SendInputPaste>();
#endif
  return std::make_unique<NoPaste>();
}

std::unique_ptr<RecallChannel> MakeRecallChannel() {
#if defined(Q_OS_LINUX)
  return std::make_unique<SocketRecallChannel>();
#elif defined(Q_OS_WIN)
  return std::make_unique<PipeRecallChannel>();
#else
  return nullptr;
#endif
}

bool AsksForRecall(int argc, char* argv[]) { return RecallArgument(argc, argv).has_value(); }

int RunRecallCommand(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Kirimo"));
  const QString argument = RecallArgument(argc, argv).value_or(QString());
  bool number = false;
  const int slot = argument.toInt(&number);
  if (!number || slot < 1 || slot > 10) {
    SayOnStderr(
        QStringLiteral("kirimo: メモの番号は 1 から 10 までです"
                       " (usage: kirimo --recall N, N from 1 to 10)"));
    return 2;
  }
  // The file the running copy holds, found as that copy found it (the
  // folder is tried as at start-up); the file itself is neither read nor
  // written.
  ExecutableSettingsLocation location;
  const SettingsHomePlan plan = PlanSettingsHome(location);
  const std::u16string key = location.FileKey(plan.dir / settings::kSettingsFileName);
  const std::optional<std::string> answer = AskRunningCopy(key, kRequest + std::to_string(slot));
  const QString memo = QStringLiteral("メモ%1").arg(slot);
  if (!answer) {
    SayOnStderr(QStringLiteral("kirimo: 起動している Kirimo がありません (no running copy)"));
    return 3;
  }
  if (*answer == "done") return 0;
  if (*answer == "empty") {
    SayOnStderr(QStringLiteral("kirimo: %1 は空です (memo %2 is empty)").arg(memo).arg(slot));
    return 4;
  }
  if (*answer == "locked") {
    SayOnStderr(QStringLiteral(
        "kirimo: パスワードが入力されていません (locked: waiting for the password)"));
    return 5;
  }
  if (*answer == "busy") {
    SayOnStderr(QStringLiteral(
        "kirimo: Kirimo がダイアログへの応答を待っています (busy: a dialog waits for an answer)"));
    return 6;
  }
  if (*answer == "range") {
    SayOnStderr(QStringLiteral("kirimo: メモの番号は 1 から 10 までです (N from 1 to 10)"));
    return 2;
  }
  SayOnStderr(QStringLiteral("kirimo: %1 を呼び出せませんでした (the recall failed)").arg(memo));
  return 1;
}

}  // namespace kirimo
