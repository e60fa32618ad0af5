#include "base/Tray.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QWidget>
#include <memory>

#include "base/AppContext.h"
#include "base/Command.h"
#include "base/ControlGate.h"

namespace kirimo {

namespace {

// Re-adds on the minute stop after this many.
constexpr int kLastMinuteReadd = 20;

// Wayland does not tell a program that its window is minimised (Qt forgets
// the state at the compositor's next configure), so the window that
// HideMainWindow minimised there carries this mark until it is restored.
constexpr char kMinimisedHere[] = "kirimoMinimisedHere";

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// The icon's menu has items of its own, each following one item of
// "ウインドウ" (caption, check mark, enabled state) at every moment, and a
// click on it is a click on that item. Sharing the window menu's items
// instead would make a screen reader announce them at their places in the
// menu bar. While the entry dialog is open no command of it may run: tray
// hosts that draw the menu themselves (StatusNotifierItem) read each item's
// own enabled state and show it whatever the program says, so the items
// themselves are disabled then, through their gate, and get back the
// window menu's states when it closes.
constexpr char kTrayPrefix[] = "tray_";

void FollowItem(QAction* item, QAction* source, ControlGate* gate) {
  item->setObjectName(QLatin1String(kTrayPrefix) + source->objectName());
  auto copy = [item, source] {
    item->setText(source->text());
    item->setCheckable(source->isCheckable());
    item->setChecked(source->isChecked());
    item->setEnabled(source->isEnabled());
    item->setVisible(source->isVisible());
  };
  copy();
  QObject::connect(source, &QAction::changed, item, copy);
  QObject::connect(source, &QAction::toggled, item, copy);
  gate->Add(item);
}

void MirrorMenu(QMenu* menu, QMenu* source, ControlGate* gate) {
  for (QAction* from : source->actions()) {
    if (from->isSeparator()) {
      menu->addSeparator();
    } else if (QMenu* sub = from->menu()) {
      QMenu* mirror = menu->addMenu(sub->title());
      mirror->setObjectName(QLatin1String(kTrayPrefix) + sub->objectName());
      MirrorMenu(mirror, sub, gate);
      FollowItem(mirror->menuAction(), from, gate);
    } else {
      QAction* item = menu->addAction(from->text());
      FollowItem(item, from, gate);
      // Qt has moved the item's own check mark already; the window menu's
      // item gets the click as if it had been clicked itself, and its
      // command sets both marks.
      QObject::connect(item, &QAction::triggered, from, [from] { from->trigger(); });
    }
  }
}

void EmptyMenu(QMenu* menu) {
  for (QAction* a : menu->actions()) {
    if (QMenu* sub = a->menu(); sub && sub->parent() == menu) delete sub;
  }
  menu->clear();
}

// The window menu's items the icon's menu follows, to notice items added or
// removed since.
QList<QAction*> ItemsOf(QMenu* source) {
  QList<QAction*> items;
  for (QAction* a : source->actions()) {
    items.append(a);
    if (a->menu()) items.append(ItemsOf(a->menu()));
  }
  return items;
}

ControlGate* TrayGate(QMenu* menu) {
  return menu->findChild<ControlGate*>(QStringLiteral("trayGate"), Qt::FindDirectChildrenOnly);
}

QMenu* TrayMenu(AppContext& ctx) {
  QWidget* w = ctx.windows.frmMain;
  QMenu* source = ctx.ui.window.mnuWindow;
  if (!w || !source) return nullptr;
  QMenu* menu = w->findChild<QMenu*>(QStringLiteral("mnuTray"), Qt::FindDirectChildrenOnly);
  if (menu) return menu;
  menu = new QMenu(source->title(), w);
  menu->setObjectName(QStringLiteral("mnuTray"));
  auto* gate = new ControlGate(menu);
  gate->setObjectName(QStringLiteral("trayGate"));
  // Qt's own popup (trays that leave the menu to the program) shows it
  // whatever the program says; the menu itself disabled, a click on it
  // closes it rather than leaving it open over the dialog.
  gate->Add(menu);
  if (ctx.state.entryDialogOpen || ctx.state.relocked) gate->Shut();
  auto followed = std::make_shared<QList<QAction*>>();
  auto sync = [menu, source, gate, followed] {
    QList<QAction*> items = ItemsOf(source);
    if (*followed == items) return;
    EmptyMenu(menu);
    MirrorMenu(menu, source, gate);
    *followed = std::move(items);
  };
  sync();
  QObject::connect(menu, &QMenu::aboutToShow, menu, sync);
  return menu;
}

// The program as the accessibility bus shows it. Qt leaves popup menus out
// of a program's windows, since a screen reader reaches them through their
// menu bar; the icon's menu has none, and would be nowhere in the tree while
// it is on screen. While it is open it is listed as one more window.
class ApplicationWithTrayMenu : public QAccessibleApplication {
 public:
  int childCount() const override {
    return QAccessibleApplication::childCount() + static_cast<int>(OpenTrayMenus().size());
  }
  QAccessibleInterface* child(int index) const override {
    const int own = QAccessibleApplication::childCount();
    if (index < own) return QAccessibleApplication::child(index);
    const QList<QWidget*> menus = OpenTrayMenus();
    return index - own < menus.size() ? QAccessible::queryAccessibleInterface(menus[index - own])
                                      : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (const int index = QAccessibleApplication::indexOfChild(child); index >= 0) return index;
    const auto at = child ? OpenTrayMenus().indexOf(qobject_cast<QWidget*>(child->object())) : -1;
    return at < 0 ? -1 : QAccessibleApplication::childCount() + static_cast<int>(at);
  }

 private:
  static QList<QWidget*> OpenTrayMenus() {
    QList<QWidget*> open;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->objectName() == QLatin1String("mnuTray")) open.append(w);
    return open;
  }
};

QAccessibleInterface* AccessibleApplication(const QString&, QObject* object) {
  return object == qApp ? new ApplicationWithTrayMenu : nullptr;
}

QString TrayTip(const AppContext& ctx) {
  QString tip = QStringLiteral("Kirimo");
  if (!ctx.state.trayNote.empty())
    tip += QLatin1Char('\n') + QString::fromStdU16String(ctx.state.trayNote);
  return tip;
}

}  // namespace

void ListTrayMenuForScreenReaders() {
  QAccessible::installFactory(AccessibleApplication);
  // One made before is replaced: the bus asks for the program's anew each
  // time.
  QAccessibleInterface* current = QAccessible::queryAccessibleInterface(qApp);
  if (current && !dynamic_cast<ApplicationWithTrayMenu*>(current))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(current));
}

void AddTrayIcon(AppContext& ctx) {
  TrayIcon& tray = ctx.services.tray;
  QWidget* w = ctx.windows.frmMain;
  // Without a notification area there is nothing to add to; the re-adds of
  // the timer pick the icon up once a panel brings one.
  if (!w || !tray.Available()) return;
  QMenu* menu = TrayMenu(ctx);
  if (!menu) return;
  tray.onActivated = [&ctx](TrayCode code) {
    // Locked again, a left click asks for the password; nothing else acts.
    if (ctx.state.relocked) {
      if (code == TrayCode::kLeftDown && ctx.askPasswordAgain) ctx.askPasswordAgain();
      return;
    }
    RunUserCommand(ctx, [&ctx, code] { TrayNotification(ctx, code); });
  };
  tray.Add(w->windowIcon(), TrayTip(ctx), menu);
}

void SetTrayNote(AppContext& ctx, const QString& note) {
  const std::u16string text = note.toStdU16String();
  if (ctx.state.trayNote == text) return;
  ctx.state.trayNote = text;
  if (ctx.services.tray.Shown()) ctx.services.tray.SetTip(TrayTip(ctx));
}

void SetEntryDialogOpen(AppContext& ctx, bool open) {
  ctx.state.entryDialogOpen = open;
  ApplyTrayMenuGate(ctx);
}

void ApplyTrayMenuGate(AppContext& ctx) {
  QMenu* menu = TrayMenu(ctx);
  ControlGate* gate = menu ? TrayGate(menu) : nullptr;
  if (!gate) return;
  if (ctx.state.entryDialogOpen || ctx.state.relocked)
    gate->Shut();
  else
    gate->Open();
}

void RemoveTrayIcon(AppContext& ctx) {
  TrayIcon& tray = ctx.services.tray;
  tray.Remove();
  tray.onActivated = nullptr;
}

bool TrayIconShown(AppContext& ctx) { return ctx.services.tray.Shown(); }

void TrayNotification(AppContext& ctx, TrayCode code) {
  AppState& s = ctx.state;
  switch (code) {
    case TrayCode::kLeftDown:
      if (!s.entryDialogOpen) RestoreMainWindow(ctx);
      break;
    case TrayCode::kRightDown:
      // Qt reports a context click only for the right button alone.
      s.trayRightDown = true;
      break;
    case TrayCode::kRightUp: {
      QMenu* menu = TrayMenu(ctx);
      // Where Qt has popped the menu up itself on the press, it is open
      // already: pulling another window forward now would take it down.
      const bool menuOpen = menu && menu->isVisible();
      if (ctx.windows.frmMain && !menuOpen)
        ctx.services.stacking.BringToForeground(ctx.windows.frmMain);
      if (!s.trayRightDown || s.entryDialogOpen || !menu) break;
      if (!menuOpen) menu->exec(QCursor::pos());
      s.trayRightDown = false;
      break;
    }
  }
}

void TrayReaddTick(AppContext& ctx, QTime now) {
  AppState& s = ctx.state;
  // A tick that skips second 0 skips that minute's re-add.
  if (now.second() != 0) return;
  if (s.trayReaddCount <= kLastMinuteReadd) {
    AddTrayIcon(ctx);
    ++s.trayReaddCount;
  }
}

void TrayHiddenReaddTick(AppContext& ctx, QTime now) {
  if (now.second() == 0 && now.minute() % 10 == 0 && MainWindowHidden(ctx) &&
      ctx.state.windowOpen == 0)
    AddTrayIcon(ctx);
}

void HideMainWindow(AppContext& ctx) {
  QWidget* w = ctx.windows.frmMain;
  // Before start-up has shown the window there is nothing to hide; the
  // window appears when start-up returns.
  if (!w || !w->isVisible()) return;
  // Without an icon in the notification area a hidden window could never be
  // reached again, so it is minimised instead.
  if (TrayIconShown(ctx)) {
    w->hide();
  } else {
    w->showMinimized();
    if (OnWayland()) w->setProperty(kMinimisedHere, true);
  }
}

bool MainWindowHidden(AppContext& ctx) {
  const QWidget* w = ctx.windows.frmMain;
  return !w || !w->isVisible() || w->isMinimized();
}

void RestoreMainWindow(AppContext& ctx) {
  QWidget* w = ctx.windows.frmMain;
  if (!w) return;
  const bool minimisedHere = w->property(kMinimisedHere).toBool();
  w->setProperty(kMinimisedHere, QVariant());
  if (minimisedHere) {
    // No request brings a minimised window back on Wayland; mapped anew,
    // it is there again.
    w->hide();
    w->showNormal();
  } else if (w->isMinimized()) {
    w->showNormal();
  } else {
    w->show();
  }
  // Focus can be refused (a message box of ours may hold it); the window is
  // visible all the same.
  w->raise();
  w->activateWindow();
}

}  // namespace kirimo
