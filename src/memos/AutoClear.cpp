#include "memos/AutoClear.h"

#include <QAction>
#include <QClipboard>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <climits>

#include "base/AppContext.h"
#include "base/Command.h"
#include "base/Tray.h"
#include "base/WindowTables.h"
#include "settings/Numbers.h"
#include "settings/Settings.h"
#include "window/FloatingWindow.h"

namespace kirimo {

namespace {

// Random bytes of this run: a digest of a short memo (a PIN) cannot be
// looked up in a table made beforehand, nor compared across runs.
const QByteArray& Salt() {
  static const QByteArray salt = [] {
    std::array<quint32, 8> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char*>(words.data()),
                      static_cast<qsizetype>(words.size() * sizeof(quint32)));
  }();
  return salt;
}

std::string Digest(const QString& text) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(Salt());
  hash.addData(QByteArrayView(reinterpret_cast<const char*>(text.utf16()),
                              text.size() * static_cast<qsizetype>(sizeof(char16_t))));
  return hash.result().toStdString();
}

// The text read from the clipboard is overwritten once compared.
void Forget(QString& text) {
  text.fill(QChar(u'\0'));
  text.clear();
}

qint64 NowMs(const AppContext& ctx) { return ctx.services.clock.Now().toMSecsSinceEpoch(); }

// The backstop for the times the main window's timer is stopped (while the
// entry dialog is open): one single shot at the moment of the clear. It
// runs only while a clear is pending.
QTimer* DueTimer(AppContext& ctx) {
  QWidget* main = ctx.windows.frmMain;
  if (!main) return nullptr;
  auto* timer =
      main->findChild<QTimer*>(QStringLiteral("autoClearTimer"), Qt::FindDirectChildrenOnly);
  if (timer) return timer;
  timer = new QTimer(main);
  timer->setObjectName(QStringLiteral("autoClearTimer"));
  timer->setSingleShot(true);
  timer->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer, &QTimer::timeout, main, [&ctx] { AutoClearTick(ctx); });
  return timer;
}

void ShowTimeLeft(AppContext& ctx, qint64 leftMs) {
  if (leftMs <= 0) {
    SetTrayNote(ctx, QString());
    SetFloatingWindowNote(ctx, QString());
    return;
  }
  const qint64 seconds = (leftMs + 999) / 1000;
  SetTrayNote(ctx, QStringLiteral("クリップボードのクリアーまで あと%1秒").arg(seconds));
  // After the memo, while the window shows it.
  SetFloatingWindowNote(
      ctx, ctx.state.memoShown ? QStringLiteral("  (あと%1秒)").arg(seconds) : QString());
}

void EndCount(AppContext& ctx) {
  ctx.state.autoClearAt = 0;
  if (QWidget* main = ctx.windows.frmMain)
    if (auto* timer =
            main->findChild<QTimer*>(QStringLiteral("autoClearTimer"), Qt::FindDirectChildrenOnly))
      timer->stop();
  ShowTimeLeft(ctx, 0);
}

void StartCount(AppContext& ctx) {
  AppState& s = ctx.state;
  if (s.autoClearSeconds <= 0 || s.clipboardMemoDigest.empty()) return;
  const qint64 delayMs = qint64{s.autoClearSeconds} * 1000;
  s.autoClearAt = NowMs(ctx) + delayMs;
  if (QTimer* timer = DueTimer(ctx))
    timer->start(static_cast<int>(std::min<qint64>(delayMs, INT_MAX)));
  ShowTimeLeft(ctx, delayMs);
}

}  // namespace

void EmptyClipboard() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return;
#ifdef Q_OS_WIN
  clipboard->clear(QClipboard::Clipboard);
#else
  // An X11 or Wayland clipboard that nobody owns is what histories such as
  // xfce4-clipman and parcellite wait for: they put their last item, the
  // memo, straight back. Owning it with an empty text keeps it empty for
  // as long as Kirimo runs.
  auto* empty = new QMimeData;
  empty->setText(QString());
  clipboard->setMimeData(empty, QClipboard::Clipboard);
#endif
}

void NoteMemoOnClipboard(AppContext& ctx, const QString& text) {
  ctx.state.clipboardMemoDigest = Digest(text);
  EndCount(ctx);
  StartCount(ctx);
}

bool ClipboardHoldsMemo(AppContext& ctx) {
  AppState& s = ctx.state;
  if (s.clipboardMemoDigest.empty()) return false;
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  QString text = clipboard->text(QClipboard::Clipboard);
  const bool holds = Digest(text) == s.clipboardMemoDigest;
  Forget(text);
  // Once gone, it is not looked for again.
  if (!holds) s.clipboardMemoDigest.clear();
  return holds;
}

void ClearMemoFromClipboard(AppContext& ctx) {
  if (ClipboardHoldsMemo(ctx)) EmptyClipboard();
  ctx.state.clipboardMemoDigest.clear();
  EndCount(ctx);
}

bool AutoClearPending(const AppContext& ctx) { return ctx.state.autoClearAt != 0; }

void AutoClearTick(AppContext& ctx) {
  const AppState& s = ctx.state;
  if (s.autoClearAt == 0) return;
  const qint64 left = s.autoClearAt - NowMs(ctx);
  if (left <= 0) {
    ClearMemoFromClipboard(ctx);
    return;
  }
  ShowTimeLeft(ctx, left);
  // The backstop, a little early (a timer may fire before the clock says
  // so), comes again for the rest.
  if (QTimer* timer = DueTimer(ctx); timer && !timer->isActive())
    timer->start(static_cast<int>(std::min<qint64>(left, INT_MAX)));
}

void ClearMemoAtEnd(AppContext& ctx) {
  if (ctx.state.autoClearSeconds > 0) ClearMemoFromClipboard(ctx);
}

void WatchClipboard(AppContext& ctx) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  QWidget* main = ctx.windows.frmMain;
  if (!clipboard || !main) return;
  // Told by the desktop, never asked on a timer: only while a clear counts
  // down is the clipboard read, to see whether it still holds the memo.
  QObject::connect(clipboard, &QClipboard::dataChanged, main, [&ctx] {
    if (AutoClearPending(ctx) && !ClipboardHoldsMemo(ctx)) EndCount(ctx);
  });
}

void ChooseAutoClear(AppContext& ctx, std::size_t item) {
  if (item >= kAutoClearItems.size()) return;
  AppState& s = ctx.state;
  const std::int32_t seconds = kAutoClearItems[item].seconds;
  const bool stored = RunCommand(
      ctx, QStringLiteral("入力時ＩＮＩファイルに書き込みできませんでした"),
      [&](SettingsAccess& settings) {
        settings.RequireWritable();
        settings.Write(settings::FormatInteger(seconds), u"AUTOCLEAR", settings::kOptionsSection);
      });
  if (stored) {
    s.autoClearSeconds = seconds;
    // The new delay counts from now for a memo still on the clipboard;
    // "しない" ends the count.
    EndCount(ctx);
    if (seconds > 0 && ClipboardHoldsMemo(ctx)) StartCount(ctx);
  }
  ApplyAutoClearMarks(ctx);
}

void ApplyAutoClearMarks(AppContext& ctx) {
  const auto& items = ctx.ui.options.mnuAutoClear;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i]) items[i]->setChecked(kAutoClearItems[i].seconds == ctx.state.autoClearSeconds);
}

}  // namespace kirimo
