// The notification-area icon: what each click on it does, the re-adds of
// the one-second tick, and a desktop without a notification area.

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <stdexcept>

#include "AppFixture.h"
#include "PopupProbe.h"

namespace kirimo::testing {
namespace {

class TrayTest : public AppFixture {
 protected:
  QWidget* RightClick() {
    return PopupDuring([&] {
      tray.Click(TrayCode::kRightDown);
      tray.Click(TrayCode::kRightUp);
    });
  }
  void TickAt(int hour, int minute, int second) {
    clock.now.setTime(QTime(hour, minute, second));
    main->Timer1_Timer();
  }
  // An empty slot's memo button opens the entry dialog and hides the main
  // window.
  void OpenEntryDialog() {
    Find("cmdMemo1")->click();
    ASSERT_TRUE(ctx().state.entryDialogOpen);
  }
  void CancelEntryDialog() {
    ctx().windows.frmInput->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    ASSERT_FALSE(ctx().state.entryDialogOpen);
  }
  // The icon's menu has items of its own (a screen reader finds each at its
  // place in that menu), showing what the window menu's show.
  static void ExpectMirrors(QMenu* menu, QMenu* source, bool enabled = true) {
    const QList<QAction*> items = menu->actions();
    const QList<QAction*> sources = source->actions();
    ASSERT_EQ(items.size(), sources.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
      const QAction* item = items[i];
      const QAction* from = sources[i];
      SCOPED_TRACE(from->objectName().toStdString());
      EXPECT_NE(item, from);
      EXPECT_EQ(item->isSeparator(), from->isSeparator());
      EXPECT_EQ(item->text(), from->text());
      EXPECT_EQ(item->isCheckable(), from->isCheckable());
      EXPECT_EQ(item->isChecked(), from->isChecked());
      // A separator does nothing either way.
      if (!from->isSeparator()) {
        EXPECT_EQ(item->isEnabled(), enabled && from->isEnabled());
      }
      ASSERT_EQ(item->menu() != nullptr, from->menu() != nullptr);
      if (from->menu()) ExpectMirrors(item->menu(), from->menu(), enabled);
    }
  }
  QAction* TrayItem(const char* name) {
    auto* item = tray.menu->findChild<QAction*>(QStringLiteral("tray_") + QLatin1String(name));
    if (!item) throw std::runtime_error(std::string("no tray item ") + name);
    return item;
  }
};

TEST_F(TrayTest, IconShowsFromStartUpToShutdownWithTipAndWindowMenu) {
  FrmMain& w = Start();
  EXPECT_TRUE(tray.shown);
  EXPECT_EQ(tray.tip, QStringLiteral("Kirimo"));
  // The window menu's captions, marks and states.
  ASSERT_NE(tray.menu, nullptr);
  ExpectMirrors(tray.menu, ctx().ui.window.mnuWindow);
  EXPECT_EQ(tray.menu->title(), QStringLiteral("ウインドウ"));
  // Drawn for every size a tray asks for, none scaled from another.
  const QList<QSize> sizes = w.windowIcon().availableSizes();
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
    EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
  Find("cmdTask")->click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(tray.shown);
  CloseMain();
  EXPECT_FALSE(tray.shown);
}

TEST_F(TrayTest, LeftClickBringsTheHiddenWindowBackWithFocus) {
  FrmMain& w = Start();
  Find("cmdTask")->click();
  ASSERT_FALSE(w.isVisible());
  tray.Click(TrayCode::kLeftDown);
  EXPECT_TRUE(w.isVisible());
  EXPECT_FALSE(w.isMinimized());
  EXPECT_TRUE(QTest::qWaitForWindowActive(&w, 1000));
  EXPECT_TRUE(tray.shown);
}

TEST_F(TrayTest, LeftClickDoesNothingWhileTheEntryDialogIsOpen) {
  FrmMain& w = Start();
  OpenEntryDialog();
  ASSERT_FALSE(w.isVisible());
  tray.Click(TrayCode::kLeftDown);
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(ctx().state.entryDialogOpen);
}

TEST_F(TrayTest, RightClickPopsUpTheWindowMenuAfterBringingTheMainWindowForward) {
  FrmMain& w = Start();
  EXPECT_EQ(RightClick(), tray.menu);
  EXPECT_EQ(stacking.foreground, std::vector<QWidget*>{&w});
  EXPECT_FALSE(ctx().state.trayRightDown);
  // Escape closed it and nothing else changed.
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(w.isVisible());
}

TEST_F(TrayTest, RightReleaseWithoutPressOnlyBringsTheMainWindowForward) {
  FrmMain& w = Start();
  EXPECT_EQ(PopupDuring([&] { tray.Click(TrayCode::kRightUp); }), nullptr);
  EXPECT_EQ(stacking.foreground, std::vector<QWidget*>{&w});
}

TEST_F(TrayTest, PressWhileTheDialogIsOpenShowsTheMenuOnTheFirstReleaseAfterIt) {
  Start();
  OpenEntryDialog();
  EXPECT_EQ(RightClick(), nullptr);
  EXPECT_TRUE(ctx().state.trayRightDown);
  CancelEntryDialog();
  EXPECT_EQ(PopupDuring([&] { tray.Click(TrayCode::kRightUp); }), tray.menu);
  EXPECT_FALSE(ctx().state.trayRightDown);
}

// A tray host that draws the menu itself (StatusNotifierItem) reads each
// item's own enabled state: while the entry dialog is open every item is
// disabled, so that neither "終了" nor "ウインドウを閉じる" can act; then each
// gets back the window menu's state, which was never touched.
TEST_F(TrayTest, MenuItemsAreDisabledWhileTheEntryDialogIsOpen) {
  Start();
  QMenu* menu = tray.menu;
  QMenu* source = ctx().ui.window.mnuWindow;
  // Items the design has disabled, and one enabled meanwhile.
  ASSERT_FALSE(Action("mnuWClose")->isEnabled());
  ASSERT_NE(Action("mnuTemae")->isEnabled(), Action("mnuTemaeKaijo")->isEnabled());
  std::map<QString, bool> before;
  for (QAction* a : source->findChildren<QAction*>()) before[a->objectName()] = a->isEnabled();
  OpenEntryDialog();
  ExpectMirrors(menu, source, /*enabled=*/false);
  // Qt's own popup shows it inert as a whole.
  PopupDuring([&] { menu->popup(QPoint(10, 10)); });
  EXPECT_FALSE(menu->isEnabled());
  // What a host's click on a disabled item does: nothing.
  TrayItem("mnuEnd")->trigger();
  EXPECT_TRUE(ctx().state.entryDialogOpen);
  ASSERT_NE(ctx().windows.frmInput, nullptr);
  // The menu bar's own menu stays as it was.
  for (QAction* a : source->findChildren<QAction*>())
    EXPECT_EQ(a->isEnabled(), before[a->objectName()]) << a->objectName().toStdString();
  // A state the program sets meanwhile shows once the dialog has gone.
  Action("mnuClear")->setEnabled(true);
  EXPECT_FALSE(TrayItem("mnuClear")->isEnabled());
  CancelEntryDialog();
  ExpectMirrors(menu, source);
  EXPECT_TRUE(menu->isEnabled());
  EXPECT_TRUE(TrayItem("mnuClear")->isEnabled());
  EXPECT_FALSE(TrayItem("mnuWClose")->isEnabled());
}

TEST_F(TrayTest, MenuItemsRunTheWindowMenusCommandsAndFollowTheirMarks) {
  SetIni("[MyData]\r\n");
  Start();
  QMenu* menu = tray.menu;
  QMenu* source = ctx().ui.window.mnuWindow;
  // A check item: the window menu's command decides and sets both marks.
  TrayItem("mnuFukki3m")->trigger();
  ExpectMirrors(menu, source);
  EXPECT_TRUE(Action("mnuFukki3m")->isChecked());
  TrayItem("mnuTemae")->trigger();
  ExpectMirrors(menu, source);
  EXPECT_FALSE(TrayItem("mnuTemae")->isEnabled());
  EXPECT_TRUE(TrayItem("mnuTemaeKaijo")->isEnabled());
  // A memo item opens the entry dialog of its slot.
  TrayItem("mnuMemo2")->trigger();
  EXPECT_TRUE(ctx().state.entryDialogOpen);
  EXPECT_EQ(ctx().state.pendingSlot, 2);
}

TEST_F(TrayTest, MenuFollowsItemsAddedToTheWindowMenu) {
  Start();
  QAction* added = ctx().ui.window.mnuWindow->addAction(QStringLiteral("追加"));
  PopupDuring([&] { tray.menu->popup(QPoint(10, 10)); });
  ExpectMirrors(tray.menu, ctx().ui.window.mnuWindow);
  EXPECT_EQ(tray.menu->actions().back()->text(), added->text());
}

TEST_F(TrayTest, IconIsAddedAgainOnTheMinuteForTheFirstTwentyOneMinutes) {
  Start();
  const int before = tray.adds;
  for (int m = 0; m < 40; ++m) {
    TickAt(6 + (7 + m) / 60, (7 + m) % 60, 0);
    TickAt(6 + (7 + m) / 60, (7 + m) % 60, 30);  // not on the minute: nothing
  }
  EXPECT_EQ(tray.adds - before, 21);
  EXPECT_EQ(ctx().state.trayReaddCount, 21);
}

TEST_F(TrayTest, AfterThatItIsAddedEveryTenMinutesWhileOnlyTheTrayShowsTheProgram) {
  struct Case {
    const char* what;
    bool hidden;
    std::uint8_t windowOpen;
    int minute, second;
    int adds;
  };
  const Case cases[] = {
      {"hidden, ten-minute mark", true, 0, 10, 0, 1},
      {"hidden, on the hour", true, 0, 0, 0, 1},
      {"hidden, other minute", true, 0, 11, 0, 0},
      {"hidden, mark missed by a second", true, 0, 20, 1, 0},
      {"main window shown", false, 0, 30, 0, 0},
      {"floating window open", true, 1, 40, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrmMain& w = Start();
    ctx().state.trayReaddCount = 21;
    ctx().state.windowOpen = c.windowOpen;
    if (c.hidden) Find("cmdTask")->click();
    ASSERT_EQ(w.isVisible(), !c.hidden);
    const int before = tray.adds;
    TickAt(7, c.minute, c.second);
    EXPECT_EQ(tray.adds - before, c.adds);
  }
}

TEST_F(TrayTest, WithoutNotificationAreaHidingMinimisesAndTheIconComesWithTheTray) {
  tray.available = false;
  FrmMain& w = Start();
  EXPECT_FALSE(tray.shown);
  Find("cmdTask")->click();
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(w.isMinimized());
  // The panel starts later: the next re-add moment finds it.
  tray.available = true;
  TickAt(5, 7, 0);
  EXPECT_TRUE(tray.shown);
  tray.Click(TrayCode::kLeftDown);
  EXPECT_FALSE(w.isMinimized());
}

}  // namespace
}  // namespace kirimo::testing
