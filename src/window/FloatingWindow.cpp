/*
 * Menu commands and helpers for the floating clock and memo window, each reaching the window
 * through FindFloatingWindow and doing nothing while it is closed. Opening creates and loads a new
 * FrmWindow when none is live, then shows and raises it. Closing goes through the window's own
 * close, whose unload resets the shared state and menu items. ctx.state.windowOpen gates text
 * changes and centring, and text flags such as titleClickDisplay count as on only when they equal
 * "t".
 */
#include "window/FloatingWindow.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>

#include "base/AppContext.h"
#include "base/Twips.h"
#include "window/FrmWindow.h"
#include "window/Topmost.h"

namespace kirimo {

namespace {

// Controls may not exist yet, so a null action is skipped rather than dereferenced.
void SetEnabled(QAction* action, bool enabled) {
  if (action) action->setEnabled(enabled);
}

// Uses the view's data and length, so the text need not end in a null.
QString Text(std::u16string_view text) { return QString::fromUtf16(text.data(), text.size()); }

}  // namespace

void OpenFloatingWindow(AppContext& ctx) {
  AppState& s = ctx.state;
  s.windowOpen = 1;
  FrmWindow* window = FindFloatingWindow(ctx);
  // A closed window still awaiting deletion is not found either, so a fresh one replaces it in
  // ctx.windows.frmWindow.
  if (!window) {
    window = new FrmWindow(ctx);
    ctx.windows.frmWindow = window;
    // Loads size, place and font before the first show, so the window never appears at a default
    // place.
    window->Form_Load();
  }
  window->show();
  // Opened again over a main window that has since come to the front (a
  // recall, the clock's return, a size button), it must show what it was
  // opened for.
  ctx.services.stacking.Raise(window);
  EnableWindowOpen(ctx, false);
  EnableWindowClose(ctx, true);
  SetTextFlag(s.clockOn, true);
}

void ShowMemoInWindow(AppContext& ctx) {
  AppState& s = ctx.state;
  if (s.windowOpen == 1) {
    // pendingSlot 0 means nothing was recalled; an out-of-range slot leaves the text unchanged,
    // though Clear still follows whatever text is there.
    if (s.pendingSlot >= 1 && s.pendingSlot <= kSlotCount)
      SetFloatingWindowText(ctx, QString::fromStdU16String(s.slotContent[s.pendingSlot]));
    EnableWindowClear(ctx, !FloatingWindowText(ctx).isEmpty());
  }
  // Set, and the slot consumed, even while the window is closed.
  s.memoShown = true;
  s.pendingSlot = 0;
}

void ApplyTitleClickDisplay(AppContext& ctx) {
  // Anything other than exactly "t", including an empty flag, counts as off and closes the window.
  const bool on = ctx.state.titleClickDisplay == u"t";
  if (!on) CloseFloatingWindow(ctx);
  SetEnabled(ctx.ui.window.mnuWindowHyouji, !on);
  SetEnabled(ctx.ui.window.mnuWindowHihyouji, on);
}

void CloseFloatingWindow(AppContext& ctx) {
  if (FrmWindow* window = FindFloatingWindow(ctx)) window->close();
}

void SetFloatingWindowText(AppContext& ctx, const QString& text) {
  if (FrmWindow* window = FindFloatingWindow(ctx)) window->SetText(text);
}

void SetFloatingWindowNote(AppContext& ctx, const QString& note) {
  if (FrmWindow* window = FindFloatingWindow(ctx)) window->SetNote(note);
}

QString FloatingWindowText(AppContext& ctx) {
  const FrmWindow* window = FindFloatingWindow(ctx);
  return window ? window->Text() : QString();
}

void CentreFloatingWindow(QWidget* window, const QScreen* on) {
  const QScreen* screen = on ? on : window->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  // Halves the spare height in twips and converts back once; the top moves first with x kept, then
  // the left with the new y.
  const double top = (PixelsToTwips(area.height()) - PixelsToTwips(window->height())) / 2;
  window->move(window->x(), area.y() + TwipsToPixels(top));
  const double left = (PixelsToTwips(area.width()) - PixelsToTwips(window->width())) / 2;
  window->move(area.x() + TwipsToPixels(left), window->y());
}

void RaiseFloatingWindow(AppContext& ctx) {
  if (FrmWindow* window = FindFloatingWindow(ctx)) ctx.services.stacking.Raise(window);
}

void PopupWindowMenu(AppContext& ctx) {
  if (ctx.state.entryDialogOpen || !ctx.ui.window.mnuWindow) return;
  // Blocks until the menu is dismissed.
  ctx.ui.window.mnuWindow->exec(QCursor::pos());
}

void WindowOn(AppContext& ctx) {
  OpenFloatingWindow(ctx);
  // Must follow the open, because ApplyWindowTopmost acts only while windowOpen is 1.
  ApplyWindowTopmost(ctx);
}

void WindowClose(AppContext& ctx) {
  AppState& s = ctx.state;
  EnableWindowOpen(ctx, true);
  EnableWindowClose(ctx, false);
  // Only a clock that is shown is switched off: run in its other direction,
  // the clock command would open it again behind a closed window and leave
  // its button saying the clock is on.
  const QPushButton* cmdTime = ctx.ui.window.cmdTime;
  // The button's caption, not clockOn, decides whether the clock is shown.
  if (cmdTime && cmdTime->text() == Text(kClockOnCaption)) ToggleClock(ctx);
  // Cleared after the toggle, so the flag ends off whichever way the toggle left it.
  SetTextFlag(s.clockOn, false);
  CloseFloatingWindow(ctx);
}

void WindowClear(AppContext& ctx) {
  if (ctx.state.windowOpen == 1) SetFloatingWindowText(ctx, QString());
  EnableWindowClear(ctx, false);
  ctx.state.memoShown = false;
}

void WindowCentre(AppContext& ctx) {
  if (ctx.state.windowOpen != 1) return;
  if (FrmWindow* window = FindFloatingWindow(ctx)) CentreFloatingWindow(window);
}

void AllowTitleClickDisplay(AppContext& ctx) {
  SetTextFlag(ctx.state.titleClickDisplay, true);
  ApplyTitleClickDisplay(ctx);
}

void ForbidTitleClickDisplay(AppContext& ctx) {
  SetTextFlag(ctx.state.titleClickDisplay, false);
  ApplyTitleClickDisplay(ctx);
  // The caption is set directly rather than through ToggleClock, so the clock is not reopened.
  CloseFloatingWindow(ctx);
  if (ctx.ui.window.cmdTime) ctx.ui.window.cmdTime->setText(Text(kClockOffCaption));
}

void EnableWindowOpen(AppContext& ctx, bool enabled) {
  SetEnabled(ctx.ui.window.mnuWindowOn, enabled);
}
void EnableWindowClose(AppContext& ctx, bool enabled) {
  SetEnabled(ctx.ui.window.mnuWClose, enabled);
}
void EnableWindowClear(AppContext& ctx, bool enabled) {
  SetEnabled(ctx.ui.window.mnuClear, enabled);
}

bool WindowClearEnabled(AppContext& ctx) {
  // A missing item reports disabled.
  return ctx.ui.window.mnuClear && ctx.ui.window.mnuClear->isEnabled();
}

}  // namespace kirimo
