#include "window/FrmWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/AppContext.h"
#include "base/Command.h"
#include "base/Twips.h"
#include "settings/Numbers.h"
#include "settings/Settings.h"
#include "window/Clock.h"
#include "window/FloatingWindow.h"
#include "window/Placement.h"
#include "window/Topmost.h"

namespace kirimo {

namespace {

using settings::kFrmWindow;

// The first start's size, in twips.
constexpr double kDefaultWidth = 3000;
constexpr double kDefaultHeight = 500;
// Beyond any desktop: positions further out are taken as this far, which
// the screen check then brings back; sizes beyond what a window system can
// map are not usable.
constexpr double kFarthestPosition = 1e8;
constexpr int kLargestLength = 32767;  // pixels

// The picture's ground, for any part of a window larger than the picture.
constexpr QColor kGround(253, 245, 226);

const QString kLoadFailure =
    QStringLiteral("ウインドウ起動時ＩＮＩファイルを読み込みできませんでした");
const QString kUnloadFailure =
    QStringLiteral("ウインドウアンロード時ＩＮＩファイルを書き込みできませんでした");

QFont LabelFont() {
  // The Windows face where it is installed, else its metric-compatible
  // stand-in; without either, fontconfig's Japanese sans.
  QFont font;
  font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                    QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
  font.setStyleHint(QFont::SansSerif);
  font.setBold(true);
  font.setPointSize(12);
  return font;
}

// A stored length in pixels, or nothing when it cannot give a window that
// can be seen (missing, zero, negative, under a pixel, or too large).
std::optional<int> UsableLength(double twips) {
  if (!std::isfinite(twips) || twips <= 0) return std::nullopt;
  const double pixels = twips / TwipsPerPixel();
  if (pixels < 0.5 || pixels > kLargestLength) return std::nullopt;
  return TwipsToPixels(twips);
}

int PositionPixels(double twips) {
  if (!std::isfinite(twips)) twips = 0;
  return TwipsToPixels(std::clamp(twips, -kFarthestPosition, kFarthestPosition));
}

std::u16string TwipsText(int pixels) {
  return settings::FormatSingle(static_cast<float>(PixelsToTwips(pixels)));
}

}  // namespace

// A tool window, without a task-bar button; on X11 the application's
// window hints keep it a window of its own (see IsFloatingWindow).
FrmWindow::FrmWindow(AppContext& ctx)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), ctx_(ctx) {
  setObjectName(QStringLiteral("frmWindow"));
  setWindowTitle(QStringLiteral("Kirimo"));
  setAttribute(Qt::WA_DeleteOnClose);
  // The picture covers the window; nothing needs clearing first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(1, 1);
  background_ = QPixmap(QStringLiteral(":/kirimo/gingham.png"));
  // Unscaled: the picture keeps its size in logical pixels on any screen.
  background_.setDevicePixelRatio(1.0);

  lblText = new QLabel(this);
  lblText->setObjectName(QStringLiteral("lblText"));
  lblText->setTextFormat(Qt::PlainText);
  lblText->setWordWrap(false);
  lblText->setFont(LabelFont());
  lblText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Presses on the text move the window as presses on the picture do.
  lblText->setAttribute(Qt::WA_TransparentForMouseEvents);
  FitLabel();
}

FrmWindow::~FrmWindow() = default;

void FrmWindow::SetText(const QString& text) {
  if (text_ == text) return;
  // A note belongs to the text it was added to.
  text_ = text;
  note_.clear();
  lblText->setText(text_);
}

void FrmWindow::SetNote(const QString& note) {
  if (note_ == note) return;
  note_ = note;
  lblText->setText(text_ + note_);
}

void FrmWindow::FitLabel() {
  // One line from the top-left corner, cut at the window's edges: the label
  // spans the window and is one line high, which looks the same as a label
  // sized to its text (it has no background of its own) but needs no new
  // layout of the text each second.
  lblText->setGeometry(0, 0, width(), lblText->fontMetrics().height());
}

void FrmWindow::resizeEvent(QResizeEvent* event) {
  // The program's own resizes come unprompted by the window system.
  if (!event->spontaneous()) given_ = event->size();
  FitLabel();
}

void FrmWindow::Form_Load() {
  loaded_ = true;
  AppState& s = ctx_.state;
  RunCommand(ctx_, kLoadFailure, [&](SettingsAccess& settings) {
    if (s.firstStartDone != 1) {
      resize(TwipsToPixels(kDefaultWidth), TwipsToPixels(kDefaultHeight));
      // Over the main window it is opened from: on its monitor (the
      // primary one at a first start), not wherever a window not yet shown
      // happens to lie.
      const QWidget* main = ctx_.windows.frmMain;
      const QScreen* screen = main ? main->screen() : nullptr;
      CentreFloatingWindow(this, screen ? screen : QGuiApplication::primaryScreen());
      s.firstStartDone = 1;
    } else {
      auto read = [&](std::u16string_view key) {
        return settings::LeadingNumber(settings.Read(key, kFrmWindow));
      };
      // Each value takes effect as it is read. A size that would leave the
      // window invisible (and so out of reach of the mouse) takes the first
      // start's instead.
      move(PositionPixels(read(u"LEFT")), y());
      move(x(), PositionPixels(read(u"TOP")));
      resize(UsableLength(read(u"WIDTH")).value_or(TwipsToPixels(kDefaultWidth)), height());
      resize(width(), UsableLength(read(u"HEIGHT")).value_or(TwipsToPixels(kDefaultHeight)));
    }
    // A place stored on a larger or a since unplugged screen is brought
    // back within reach; one the user can still take hold of stays, even
    // partly off the screen or under a panel. Any part of it is its grip.
    KeepWithinReach(this, geometry(), height());
    ApplyWindowTopmost(ctx_);
    s.windowOpen = 1;
    ApplyFontSize(ctx_);
  });
}

void FrmWindow::closeEvent(QCloseEvent* event) {
  // However it closes (a command, the program's end, the desktop), the
  // window stores where it is; the close is never refused.
  if (loaded_) Form_Unload();
  event->accept();
}

void FrmWindow::Form_Unload() {
  loaded_ = false;
  AppState& s = ctx_.state;
  EnableWindowClear(ctx_, false);
  EnableWindowOpen(ctx_, true);
  EnableWindowClose(ctx_, false);
  s.memoShown = false;
  s.windowOpen = 0;
  // Closed by a command, by the desktop (Alt+F4) or at start-up, the clock
  // is no longer shown: its button must say so, and the next start must not
  // open it again. Only the program's end keeps it on for the next start.
  if (!ctx_.windows.ending) {
    SetTextFlag(s.clockOn, false);
    if (QPushButton* cmdTime = ctx_.ui.window.cmdTime)
      cmdTime->setText(QString::fromUtf16(kClockOffCaption.data(), kClockOffCaption.size()));
  }
  // A place that cannot be stored is said so: the next start would put the
  // window somewhere else.
  QRect g = geometry();
  if (std::abs(g.width() - given_.width()) <= 1 && std::abs(g.height() - given_.height()) <= 1)
    g.setSize(given_);
  RunCommand(ctx_, kUnloadFailure, [&](SettingsAccess& settings) {
    settings.Write(TwipsText(g.x()), u"LEFT", kFrmWindow);
    settings.Write(TwipsText(g.y()), u"TOP", kFrmWindow);
    settings.Write(TwipsText(g.width()), u"WIDTH", kFrmWindow);
    settings.Write(TwipsText(g.height()), u"HEIGHT", kFrmWindow);
  });
}

void FrmWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (background_.width() < width() || background_.height() < height())
    painter.fillRect(rect(), kGround);
  painter.drawPixmap(0, 0, background_);
}

void FrmWindow::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button();
  pressGlobal_ = event->globalPosition().toPoint();
  pressWindowPos_ = pos();
  moving_ = false;
  movingByHand_ = false;
  // The left button moves the window at once, as a title bar would. The
  // others wait until the mouse really moves, so that a right click still
  // pops up the menu when it is released.
  if (pressed_ == Qt::LeftButton) StartMove();
}

void FrmWindow::mouseMoveEvent(QMouseEvent* event) {
  if (pressed_ == Qt::NoButton) return;
  const QPoint global = event->globalPosition().toPoint();
  if (!moving_ && (global - pressGlobal_).manhattanLength() >= QApplication::startDragDistance())
    StartMove();
  if (movingByHand_) move(pressWindowPos_ + (global - pressGlobal_));
}

void FrmWindow::mouseReleaseEvent(QMouseEvent* event) {
  const bool moved = moving_;
  pressed_ = Qt::NoButton;
  moving_ = false;
  movingByHand_ = false;
  if (event->button() == Qt::RightButton && !moved) PopupWindowMenu(ctx_);
}

void FrmWindow::StartMove() {
  moving_ = true;
  // The desktop's own move ends with the left button only: started for
  // another, it would keep the window stuck to the mouse after that button
  // is up. Those buttons, and desktops that cannot move the window, have it
  // follow the mouse while the button is held.
  movingByHand_ = pressed_ != Qt::LeftButton || !ctx_.services.stacking.StartSystemMove(this);
}

FrmWindow* FindFloatingWindow(AppContext& ctx) {
  auto* window = qobject_cast<FrmWindow*>(ctx.windows.frmWindow.data());
  return window && window->IsLoaded() ? window : nullptr;
}

}  // namespace kirimo
