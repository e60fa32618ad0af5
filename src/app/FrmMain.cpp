/*
 * Builds the main window and connects it to the program. The constructor lays out the buttons,
 * then the menus, fixes the window's size and records the window in the context. It then makes
 * Timer1, connects every control, adds keyboard access, shuts all controls behind a ControlGate
 * and starts the timer last. Each button and menu item reaches its one-line slot through
 * RunUserCommand, and each slot forwards to a subsystem function that takes the shared AppContext.
 * The destructor empties ctx.ui so that nothing touches the deleted controls.
 */
#include "app/FrmMain.h"

#include <QAction>
#include <QCloseEvent>
#include <QIcon>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "about/FrmAbout.h"
#include "about/Readme.h"
#include "app/Keyboard.h"
#include "base/AppContext.h"
#include "base/Command.h"
#include "base/ControlGate.h"
#include "base/ElidingButton.h"
#include "base/Tray.h"
#include "base/Twips.h"
#include "base/WindowTables.h"
#include "lock/Lock.h"
#include "lock/Relock.h"
#include "memos/AutoClear.h"
#include "memos/MemoCommands.h"
#include "memos/Shortcuts.h"
#include "memos/Slots.h"
#include "window/FloatingWindow.h"
#include "window/Topmost.h"

// The pictures live in a static library, whose resource registration the
// linker would drop unless something refers to it.
static void InitKirimoResources() { Q_INIT_RESOURCE(resources); }

namespace kirimo {

namespace {

// Client area of the main window, in twips.
constexpr int kClientWidth = 8310;
constexpr int kClientHeight = 4395;

// Uses the view's size, so a view that does not end in a null converts whole.
QString Text(std::u16string_view text) { return QString::fromUtf16(text.data(), text.size()); }

// The object name is the same as the field that holds the item.
QAction* AddItem(QMenu* menu, const char* name, const QString& caption) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(QString::fromLatin1(name));
  return a;
}

// A separator is a QAction too, so ShutControls' findChildren collects it along with the items.
void AddSeparator(QMenu* menu, const char* name) {
  menu->addSeparator()->setObjectName(QString::fromLatin1(name));
}

// The window's and the tray's icon, in every size a desktop may ask for, so
// that no size is scaled from another.
QIcon ApplicationIcon() {
  QIcon icon;
  // One file for each size, for example 48 gives ":/kirimo/icons/kirimo-48.png".
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/kirimo/icons/kirimo-%1.png").arg(size), QSize(size, size));
  return icon;
}

// For example ("cmdMemo", 3) gives "cmdMemo3".
QByteArray NumberedName(const char* stem, int n) {
  return QByteArray(stem) + QByteArray::number(n);
}

}  // namespace

FrmMain::FrmMain(AppContext& ctx) : QMainWindow(nullptr), ctx_(ctx) {
  // Registering the resources must come before the first ":/kirimo/" path, which is the icon on
  // the next lines.
  InitKirimoResources();
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QStringLiteral("Kirimo"));
  setWindowIcon(ApplicationIcon());
  // A fixed single border with a close box and nothing to minimise or
  // maximise.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  BuildControls();
  BuildMenus();
  // The window takes exactly the size of its fixed client area plus the menu bar. Activating now
  // settles that size before the window is shown.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  layout()->activate();
  // The destructor clears this entry only while it still points at this window.
  ctx_.windows.frmMain = this;

  QTimer* timer = new QTimer(this);
  timer->setObjectName(QStringLiteral("Timer1"));
  timer->setInterval(1000);
  // Stored in the context before ConnectCommands, which takes the timer from there to connect its
  // tick.
  ctx_.ui.shell.Timer1 = timer;
  ConnectCommands();
  InstallKeyboardAccess(this);
  // Runs after the menus and the connections, because the gate collects the QActions that exist at
  // this moment; an action made later would not be shut.
  ShutControls();
  // The timer starts last and is not connected through RunUserCommand, so it ticks even while the
  // controls are shut.
  timer->start();
}

FrmMain::~FrmMain() {
  // Another main window has taken the context's entry; its controls in ctx.ui are left alone.
  if (ctx_.windows.frmMain != this) return;
  ctx_.windows.frmMain = nullptr;
  // The controls go with the window; nothing may reach them afterwards.
  ctx_.ui = MainControls{};
}

// The result is MainFormLoad's, passed back to whoever starts the program.
LoadResult FrmMain::Form_Load() { return MainFormLoad(ctx_); }

// Nothing of the window can act until start-up lets the user in: the
// window is built (and known to the accessibility bus) before the password
// dialog is shown.
void FrmMain::ShutControls() {
  // A child of the window, deleted with it. The central widget covers every button, the menu bar
  // covers the menus, and the action list adds each item.
  auto* gate = new ControlGate(this);
  gate->setObjectName(QStringLiteral("commandGate"));
  gate->Add(centralWidget());
  gate->Add(menuBar());
  for (QAction* a : findChildren<QAction*>()) gate->Add(a);
  gate->Shut();
  // Kept in the context, where code outside the window can reach the gate.
  ctx_.ui.shell.commandGate = gate;
}

void FrmMain::BuildControls() {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  client->setFixedSize(TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight));
  setCentralWidget(client);

  MemoControls& memos = ctx_.ui.memos;
  WindowControls& window = ctx_.ui.window;
  ShellControls& shell = ctx_.ui.shell;

  // Buttons in the order of their tab index.
  std::array<QWidget*, 31> tabOrder{};
  // Fills tabOrder[tab] with the new button. The 31 places are 0–19 for the memo and reset
  // buttons, 20, 21 and 26–30 for the named buttons below, and the rest from kSizeButtons. Each
  // index is meant to be filled once.
  auto button = [&](const char* name, const QString& caption, QRect twips, int tab,
                    bool eliding = false) {
    auto* b = eliding ? new ElidingButton(caption, client) : new QPushButton(caption, client);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(TwipsRect(twips));
    b->setAutoDefault(false);
    tabOrder[tab] = b;
    return b;
  };

  for (int n = 1; n <= kSlotCount; ++n) {
    // Slots 1–5 fill the left column and 6–10 the right. For n = 7, row is 1 and top is 720; the
    // memo button sits at 4200 with tab 6, and its reset button at 7080 with tab 16.
    const int row = (n - 1) % 5;
    const int top = 120 + row * 600;
    const bool right = n > 5;
    memos.cmdMemo[n] =
        button(NumberedName("cmdMemo", n), EmptyMemoCaption(n),
               QRect(right ? 4200 : 120, top, 2895, 375), right ? 5 + row : row, true);
    memos.cmdReset[n] =
        button(NumberedName("cmdReset", n), QStringLiteral("リセット"),
               QRect(right ? 7080 : 3000, top, 1095, 375), right ? 15 + row : 10 + row);
  }

  for (size_t i = 0; i < kSizeButtons.size(); ++i) {
    const SizeButton& size = kSizeButtons[i];
    // An icon-only button in the bottom row, 495 twips square, at the left and tab the table
    // gives.
    QPushButton* b = button(size.name, QString(), QRect(size.left, 3120, 495, 495), size.tab);
    // Both pictures: a high-DPI screen takes the 32-pixel one rather than
    // the 16-pixel one scaled up.
    const QString picture = QString::fromLatin1(size.picture);
    QIcon icon;
    // A picture "x" takes ":/kirimo/x.xpm" for 16 pixels and ":/kirimo/x32.xpm" for 32.
    icon.addFile(QStringLiteral(":/kirimo/") + picture + QStringLiteral(".xpm"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/kirimo/") + picture + QStringLiteral("32.xpm"), QSize(32, 32));
    b->setIcon(icon);
    b->setIconSize(QSize(16, 16));
    b->setToolTip(Text(size.tip));
    // A screen reader has no caption to read.
    b->setAccessibleName(Text(size.tip));
    // Kept in the table's order; the static_assert in ConnectCommands ties each index to its size
    // step.
    window.sizeButtons[i] = b;
  }

  memos.cmdAllReset =
      button("cmdAllReset", QStringLiteral("オールリセット"), QRect(2160, 3120, 1935, 495), 21);
  window.cmdTemae =
      button("cmdTemae", QStringLiteral("常に手前に表示"), QRect(4200, 3120, 1935, 495), 26);
  window.cmdTime = button("cmdTime", QStringLiteral("日付/時間"), QRect(6240, 3120, 1935, 495), 28);
  window.cmdFont =
      button("cmdFont", QStringLiteral("フォントサイズ 12"), QRect(120, 3720, 1935, 495), 30);
  memos.cmdClear = button("cmdClear", QStringLiteral("クリップボードクリアー"),
                          QRect(2160, 3720, 1935, 495), 29);
  shell.cmdTask =
      button("cmdTask", QStringLiteral("タスクトレイに常駐"), QRect(4200, 3720, 1935, 495), 27);
  shell.cmdEnd = button("cmdEnd", QStringLiteral("終了"), QRect(6240, 3720, 1935, 495), 20);

  // Chains the focus order tabOrder[0] → [1] → … → [30].
  for (size_t i = 1; i < tabOrder.size(); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void FrmMain::BuildMenus() {
  MemoControls& memos = ctx_.ui.memos;
  WindowControls& window = ctx_.ui.window;
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("menuBar"));
  // Both the menu and the action that opens it carry the name.
  auto topMenu = [&](const char* name, const QString& caption) {
    QMenu* m = bar->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    return m;
  };
  auto subMenu = [&](QMenu* parent, const char* name, const QString& caption) {
    QMenu* m = parent->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    return m;
  };

  QMenu* mnuWindow = topMenu("mnuWindow", QStringLiteral("ウインドウ"));
  window.mnuWindow = mnuWindow;
  window.mnuWindowOn = AddItem(mnuWindow, "mnuWindowOn", QStringLiteral("ウインドウを表示"));
  window.mnuWClose = AddItem(mnuWindow, "mnuWClose", QStringLiteral("ウインドウを閉じる"));
  window.mnuClear = AddItem(mnuWindow, "mnuClear", QStringLiteral("ウインドウクリアー"));
  window.mnuMidle = AddItem(mnuWindow, "mnuMidle", QStringLiteral("ウインドウを中央に移動"));
  AddSeparator(mnuWindow, "Sep1");
  window.mnuTemae = AddItem(mnuWindow, "mnuTemae", QStringLiteral("常に手前に表示(ウインドウ)"));
  window.mnuTemaeKaijo =
      AddItem(mnuWindow, "mnuTemaeKaijo", QStringLiteral("常に手前に表示解除(ウインドウ)"));
  AddSeparator(mnuWindow, "Sep2");
  window.mnuTokei = AddItem(mnuWindow, "mnuTokei", QStringLiteral("日付/時計"));
  AddSeparator(mnuWindow, "Sep3");
  QMenu* mnuFukki = subMenu(mnuWindow, "mnuFukki", QStringLiteral("自動日付/時計復帰"));
  // Item i matches table entry i, and ConnectCommands passes that same index to mnuFukki_Click.
  for (size_t i = 0; i < kAutoReturnItems.size(); ++i)
    window.mnuFukki[i] =
        AddItem(mnuFukki, kAutoReturnItems[i].name, Text(kAutoReturnItems[i].caption));
  AddSeparator(mnuWindow, "Sep4");
  for (int n = 1; n <= kSlotCount; ++n)
    memos.mnuMemo[n] = AddItem(mnuWindow, NumberedName("mnuMemo", n), EmptyMemoCaption(n));
  AddSeparator(mnuWindow, "Sep5");
  QMenu* mnuReset = subMenu(mnuWindow, "mnuReset", QStringLiteral("リセット"));
  for (int n = 1; n <= kSlotCount; ++n) {
    memos.mnuReset[n] = AddItem(mnuReset, NumberedName("mnuReset", n), EmptyResetMenuCaption(n));
    // Runs for slot n in the same loop, once that slot's reset item exists.
    NameResetButton(ctx_, n);
  }
  AddSeparator(mnuWindow, "Sep6");
  QMenu* mnuClipboardClear =
      subMenu(mnuWindow, "mnuClipboardClear", QStringLiteral("クリップボードクリアー"));
  memos.mnuClipClear =
      AddItem(mnuClipboardClear, "mnuClipClear", QStringLiteral("クリップボードクリアー"));
  AddSeparator(mnuWindow, "Sep7");
  ctx_.ui.shell.mnuEnd = AddItem(mnuWindow, "mnuEnd", QStringLiteral("終了"));

  QMenu* mnuTool = topMenu("mnuTool", QStringLiteral("ツール"));
  window.mnuWindowHyouji = AddItem(mnuTool, "mnuWindowHyouji",
                                   QStringLiteral("題名クリック時ウインドウを表示可能にする"));
  window.mnuWindowHihyouji = AddItem(mnuTool, "mnuWindowHihyouji",
                                     QStringLiteral("題名クリック時ウインドウを表示不可にする"));
  ctx_.ui.lock.mnuPass =
      AddItem(mnuTool, "mnuPass", QStringLiteral("起動時にパスワードを要求する"));
  ctx_.ui.lock.mnuFusei =
      AddItem(mnuTool, "mnuFusei", QStringLiteral("不正な閲覧を試みた場合データをすべて消去する"));
  AddSeparator(mnuTool, "Sep9");
  // Held by the window rather than the context; only ConnectCommands uses it.
  mnuShortcut_ = AddItem(mnuTool, "mnuShortcut", QStringLiteral("ショートカットキーの設定..."));
  OptionControls& options = ctx_.ui.options;
  AddSeparator(mnuTool, "SepAutoClear");
  QMenu* mnuAutoClear =
      subMenu(mnuTool, "mnuAutoClear", QStringLiteral("クリップボードの自動クリアー"));
  for (size_t i = 0; i < kAutoClearItems.size(); ++i)
    options.mnuAutoClear[i] =
        AddItem(mnuAutoClear, kAutoClearItems[i].name, Text(kAutoClearItems[i].caption));
  options.mnuRelock =
      AddItem(mnuTool, "mnuRelock", QStringLiteral("画面のロック時にパスワードを再要求"));

  QMenu* mnuTime = topMenu("mnuTime", QStringLiteral("日付/時計"));
  for (size_t i = 0; i < kClockFormatItems.size(); ++i)
    window.mnuTime[i] =
        AddItem(mnuTime, kClockFormatItems[i].name, Text(kClockFormatItems[i].caption));

  QMenu* mnuHelp1 = topMenu("mnuHelp1", QStringLiteral("ヘルプ"));
  ctx_.ui.about.mnuHelp = AddItem(mnuHelp1, "mnuHelp", QStringLiteral("ヘルプ"));
  AddSeparator(mnuHelp1, "Sep8");
  ctx_.ui.about.mnuVersion = AddItem(mnuHelp1, "mnuVersion", QStringLiteral("バージョン"));

  // Items that can carry a check mark.
  for (QAction* a : window.mnuFukki) a->setCheckable(true);
  // The clock-format items can show the format in use by their check mark.
  for (QAction* a : window.mnuTime) a->setCheckable(true);
  // The two show-on-title-click items are a pair that is enabled in turn,
  // never checked.
  for (QAction* a : {ctx_.ui.lock.mnuPass, ctx_.ui.lock.mnuFusei}) a->setCheckable(true);
  for (QAction* a : options.mnuAutoClear) a->setCheckable(true);
  options.mnuRelock->setCheckable(true);
}

// Every button and menu item and the command it starts, in the order of
// the command tables. The rest arrive with the floating window and the
// lock. Each goes through the one check of user commands, which keeps them
// all from running while start-up waits for the password.
void FrmMain::ConnectCommands() {
  const MemoControls& memos = ctx_.ui.memos;
  const WindowControls& window = ctx_.ui.window;
  const ShellControls& shell = ctx_.ui.shell;
  // The body moves into the slot's closure. With this as the context object, the connection ends
  // when the window is destroyed.
  auto command = [this](auto* sender, auto signal, std::function<void()> body) {
    connect(sender, signal, this, [this, body = std::move(body)] { RunUserCommand(ctx_, body); });
  };
  // Binds a member slot by pointer, so each button needs no lambda of its own.
  auto onClick = [&](QPushButton* b, void (FrmMain::*slot)()) {
    command(b, &QPushButton::clicked, [this, slot] { (this->*slot)(); });
  };
  auto onTrigger = [&](QAction* a, void (FrmMain::*slot)()) {
    command(a, &QAction::triggered, [this, slot] { (this->*slot)(); });
  };

  // Buttons.
  for (int n = 1; n <= kSlotCount; ++n) {
    // n is captured by value, so cmdMemo3 always calls cmdMemo_Click(3).
    command(memos.cmdMemo[n], &QPushButton::clicked, [this, n] { cmdMemo_Click(n); });
    command(memos.cmdReset[n], &QPushButton::clicked, [this, n] { cmdReset_Click(n); });
  }
  onClick(memos.cmdAllReset, &FrmMain::cmdAllReset_Click);
  onClick(memos.cmdClear, &FrmMain::cmdClear_Click);
  // Pins the table's order to the four slots below, so reordering kSizeButtons fails to compile
  // instead of wiring a button to the wrong step. Hdown is kLower and Hup is kTaller.
  static_assert(
      kSizeButtons[0].step == SizeStep::kWider && kSizeButtons[1].step == SizeStep::kNarrower &&
      kSizeButtons[2].step == SizeStep::kLower && kSizeButtons[3].step == SizeStep::kTaller);
  onClick(window.sizeButtons[0], &FrmMain::cmdWup_Click);
  onClick(window.sizeButtons[1], &FrmMain::cmdWdown_Click);
  onClick(window.sizeButtons[2], &FrmMain::cmdHdown_Click);
  onClick(window.sizeButtons[3], &FrmMain::cmdHup_Click);
  onClick(window.cmdTemae, &FrmMain::cmdTemae_Click);
  onClick(window.cmdTime, &FrmMain::cmdTime_Click);
  onClick(window.cmdFont, &FrmMain::cmdFont_Click);
  onClick(shell.cmdTask, &FrmMain::cmdTask_Click);
  onClick(shell.cmdEnd, &FrmMain::cmdEnd_Click);

  // Menu items.
  onTrigger(window.mnuWindowOn, &FrmMain::mnuWindowOn_Click);
  onTrigger(window.mnuWClose, &FrmMain::mnuWClose_Click);
  onTrigger(window.mnuClear, &FrmMain::mnuClear_Click);
  onTrigger(window.mnuMidle, &FrmMain::mnuMidle_Click);
  onTrigger(window.mnuTemae, &FrmMain::mnuTemae_Click);
  onTrigger(window.mnuTemaeKaijo, &FrmMain::mnuTemaeKaijo_Click);
  onTrigger(window.mnuTokei, &FrmMain::mnuTokei_Click);
  // Item i of each table passes its own index, which the Choose functions read as the entry in
  // that table.
  for (size_t i = 0; i < window.mnuFukki.size(); ++i)
    command(window.mnuFukki[i], &QAction::triggered, [this, i] { mnuFukki_Click(i); });
  for (int n = 1; n <= kSlotCount; ++n) {
    command(memos.mnuMemo[n], &QAction::triggered, [this, n] { mnuMemo_Click(n); });
    command(memos.mnuReset[n], &QAction::triggered, [this, n] { mnuReset_Click(n); });
  }
  onTrigger(memos.mnuClipClear, &FrmMain::mnuClipClear_Click);
  onTrigger(shell.mnuEnd, &FrmMain::mnuEnd_Click);
  onTrigger(window.mnuWindowHyouji, &FrmMain::mnuWindowHyouji_Click);
  onTrigger(window.mnuWindowHihyouji, &FrmMain::mnuWindowHihyouji_Click);
  for (size_t i = 0; i < window.mnuTime.size(); ++i)
    command(window.mnuTime[i], &QAction::triggered, [this, i] { mnuTime_Click(i); });
  onTrigger(ctx_.ui.lock.mnuPass, &FrmMain::mnuPass_Click);
  onTrigger(ctx_.ui.lock.mnuFusei, &FrmMain::mnuFusei_Click);
  onTrigger(mnuShortcut_, &FrmMain::mnuShortcut_Click);
  for (size_t i = 0; i < ctx_.ui.options.mnuAutoClear.size(); ++i)
    command(ctx_.ui.options.mnuAutoClear[i], &QAction::triggered,
            [this, i] { mnuAutoClear_Click(i); });
  onTrigger(ctx_.ui.options.mnuRelock, &FrmMain::mnuRelock_Click);
  onTrigger(ctx_.ui.about.mnuHelp, &FrmMain::mnuHelp_Click);
  onTrigger(ctx_.ui.about.mnuVersion, &FrmMain::mnuVersion_Click);

  // Connected directly, not through RunUserCommand, so the clock and auto-clear keep running while
  // start-up waits for the password.
  connect(shell.Timer1, &QTimer::timeout, this, &FrmMain::Timer1_Timer);
}

void FrmMain::cmdMemo_Click(int slot) { RecallSlot(ctx_, slot); }
// The menu has its own recall function, apart from the button's RecallSlot.
void FrmMain::mnuMemo_Click(int slot) { RecallSlotFromMenu(ctx_, slot); }
void FrmMain::cmdReset_Click(int slot) { ResetSlot(ctx_, slot); }
// The menu item goes through the button's slot, so both share one path; the same holds for
// mnuClipClear and mnuEnd.
void FrmMain::mnuReset_Click(int slot) { cmdReset_Click(slot); }
void FrmMain::cmdAllReset_Click() { AllReset(ctx_); }
void FrmMain::cmdClear_Click() { ClearClipboard(ctx_); }
void FrmMain::mnuClipClear_Click() { cmdClear_Click(); }
// The four size buttons differ only in the step they pass.
void FrmMain::cmdWup_Click() { ResizeFloatingWindow(ctx_, SizeStep::kWider); }
void FrmMain::cmdWdown_Click() { ResizeFloatingWindow(ctx_, SizeStep::kNarrower); }
void FrmMain::cmdHdown_Click() { ResizeFloatingWindow(ctx_, SizeStep::kLower); }
void FrmMain::cmdHup_Click() { ResizeFloatingWindow(ctx_, SizeStep::kTaller); }
void FrmMain::cmdTemae_Click() { ToggleMainTopmost(ctx_); }
void FrmMain::cmdTime_Click() { ToggleClock(ctx_); }
void FrmMain::cmdFont_Click() { StepFontSize(ctx_); }
void FrmMain::mnuWindowOn_Click() { WindowOn(ctx_); }
void FrmMain::mnuWClose_Click() { WindowClose(ctx_); }
void FrmMain::mnuClear_Click() { WindowClear(ctx_); }
void FrmMain::mnuMidle_Click() { WindowCentre(ctx_); }
void FrmMain::mnuTemae_Click() { WindowTopmostOn(ctx_); }
void FrmMain::mnuTemaeKaijo_Click() { WindowTopmostOff(ctx_); }
void FrmMain::mnuTokei_Click() { ForceClock(ctx_); }
void FrmMain::mnuFukki_Click(size_t item) { ChooseAutoReturn(ctx_, item); }
void FrmMain::mnuWindowHyouji_Click() { AllowTitleClickDisplay(ctx_); }
void FrmMain::mnuWindowHihyouji_Click() { ForbidTitleClickDisplay(ctx_); }
void FrmMain::mnuTime_Click(size_t item) { ChooseClockFormat(ctx_, item); }
// Only hides the main window; the program keeps running.
void FrmMain::cmdTask_Click() { HideMainWindow(ctx_); }
void FrmMain::cmdEnd_Click() { EndProgram(ctx_); }
void FrmMain::mnuEnd_Click() { cmdEnd_Click(); }
void FrmMain::mnuPass_Click() { SwitchStartupPassword(ctx_); }
void FrmMain::mnuFusei_Click() { SwitchWipeOption(ctx_); }
void FrmMain::mnuShortcut_Click() { OpenShortcutDialog(ctx_); }
void FrmMain::mnuAutoClear_Click(size_t item) { ChooseAutoClear(ctx_, item); }
void FrmMain::mnuRelock_Click() { SwitchRelock(ctx_); }
void FrmMain::mnuHelp_Click() { OpenReadme(ctx_); }
void FrmMain::mnuVersion_Click() { ShowAboutBox(ctx_); }

// Runs once a second: the clock first, then the auto-clear count.
void FrmMain::Timer1_Timer() {
  ClockTick(ctx_);
  AutoClearTick(ctx_);
}

void FrmMain::changeEvent(QEvent* event) {
  // The base class handles the event first, so the window's state is already the new one when it
  // is checked.
  QMainWindow::changeEvent(event);
  // The window has one size. A window manager that offers to maximise it
  // anyway (fluxbox's window menu) is answered by putting it back, so that
  // it neither covers the screen nor is stored at the screen's corner.
  if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
    QTimer::singleShot(0, this, [this] {
      if (windowState() & Qt::WindowMaximized) setWindowState(windowState() & ~Qt::WindowMaximized);
    });
}

// The close is always accepted; whatever MainFormQueryUnload decides, MainFormUnload follows.
void FrmMain::closeEvent(QCloseEvent* event) {
  // However the close comes (close box, end command, logout), shutdown
  // saves once; a close after a logout's save finds nothing left to save.
  MainFormQueryUnload(ctx_);
  MainFormUnload(ctx_);
  event->accept();
}

}  // namespace kirimo
