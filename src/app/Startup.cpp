// Start-up and shutdown of the program: the load and close routines of the
// main window, step by step.

#include "app/Startup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <optional>
#include <vector>

#include "base/AppCipher.h"
#include "base/AppContext.h"
#include "base/Command.h"
#include "base/ControlGate.h"
#include "base/Tray.h"
#include "base/Twips.h"
#include "lock/Lock.h"
#include "memos/Shortcuts.h"
#include "lock/Relock.h"
#include "memos/AutoClear.h"
#include "memos/Slots.h"
#include "settings/Numbers.h"
#include "settings/Settings.h"
#include "window/FloatingWindow.h"
#include "window/Placement.h"
#include "window/Topmost.h"

namespace kirimo {

namespace {

using settings::kFrmMain;
using settings::kMyData;

// Beyond any screen: a stored position this far out is damaged.
constexpr double kLargestPosition = 1e8;
// A day: a longer delay is no clear at all.
constexpr double kLongestAutoClear = 86400;

QString StampFrom(const QDateTime& now) {
  const QDate d = now.date();
  const QTime t = now.time();
  return QString::asprintf("%02d/%02d/%02d/%02d:%02d", d.year() % 100, d.month(), d.day(), t.hour(),
                           t.minute());
}

// Step 3: every key in its order, into its field, but the lock's: those
// the lock's judgement has read already (StopIntrusion), before any other,
// and here they are only checked as every number is.
void ReadSettings(AppContext& ctx, const SettingsAccess& settings) {
  AppState& s = ctx.state;
  StartupRecord& record = ctx.startup;
  auto text = [&](std::u16string_view key, std::u16string& field) {
    field = settings.Read(key);
    record.keysRead.emplace(key);
  };
  auto stored = [&](std::u16string_view key, std::u16string& field) {
    field = settings.ReadStored(key);
  };
  auto number = [&](std::u16string_view key, auto& field, auto convert) {
    auto value = convert(settings.Read(key));
    if (!value) {
      record.unusableKey = key;
      FailCommand();
    }
    field = *value;
    record.keysRead.emplace(key);
  };
  auto byte = [&](std::u16string_view key, std::uint8_t& field) {
    number(key, field, settings::ReadByteField);
  };

  byte(u"WINDOWFLAG", s.windowOpen);
  text(u"TE", s.windowTopmost);
  text(u"TEM", s.mainTopmost);
  text(u"WINHYOUJI", s.titleClickDisplay);
  for (int n = 1; n <= kSlotCount; ++n) stored(TitleKey(n), s.slotTitle[n]);
  text(u"TIMECASE", s.clockFormat);
  text(u"TIMEFLAG", s.clockOn);
  text(u"FNTSIZE", s.fontSizeCode);
  number(u"FUKKI", s.autoReturnSeconds, settings::ReadInt16Field);
  auto judged = [&](std::u16string_view key) {
    std::uint8_t unused = 0;
    byte(key, unused);
  };
  judged(u"PASSCHK");
  byte(u"SHYOKAI", s.firstStartDone);
  judged(u"FSI");
}

// The options beyond the first release, from their own section, which the
// first release's reader never looks at. A value the program cannot use
// switches its option off: it must never keep the program from starting.
void ReadOptions(AppContext& ctx, const SettingsAccess& settings) {
  AppState& s = ctx.state;
  const double seconds = settings::RoundHalfEven(
      settings::LeadingNumber(settings.Read(u"AUTOCLEAR", settings::kOptionsSection)));
  s.autoClearSeconds = seconds >= 0 && seconds <= kLongestAutoClear ? static_cast<int>(seconds) : 0;
  s.relockOnScreenLock = settings.Read(u"RELOCK", settings::kOptionsSection) == u"1";
}

// Step 4. The stamp is made once: every stored text carries it. It is
// stored at once, before any memo can be entered under it: a run that ends
// without its shutdown (a kill, a power cut, a broken X connection) would
// otherwise leave memos that no later start can decode. A stamp that has
// appeared in the file meanwhile (a backup copied into place) is never
// replaced; the file's stamp is the one in force.
void MakeInstallStamp(AppContext& ctx, const SettingsAccess& settings) {
  AppState& s = ctx.state;
  s.installStamp = StampFrom(ctx.services.clock.Now()).toStdU16String();
  const settings::SettingWrite stamp{kMyData, u"HIDUKE", s.installStamp, /*onlyIfMissing=*/true};
  settings.TryWriteAll({&stamp, 1});
  if (std::u16string stored = settings.Read(u"HIDUKE"); !stored.empty())
    s.installStamp = std::move(stored);
}

// The top-left corner that centres a window of `size` on the primary screen,
// as the design centres it: in twips, the top first.
QPoint CentredOnScreen(const QSize& size) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  const double top = (PixelsToTwips(area.height()) - PixelsToTwips(size.height())) / 2;
  const double left = (PixelsToTwips(area.width()) - PixelsToTwips(size.width())) / 2;
  return area.topLeft() + QPoint(TwipsToPixels(left), TwipsToPixels(top));
}

// Step 5.
void PlaceMainWindow(AppContext& ctx, const SettingsAccess& settings) {
  QWidget* w = ctx.windows.frmMain;
  // The design's height and width include the frame. Qt knows the frame once
  // the native window exists (on some desktops only once it is mapped); the
  // size without it serves until then, and the frame is placed again once
  // it is known (PlaceMainFrame).
  w->winId();
  const bool frameKnown = w->frameGeometry() != w->geometry();
  const QSize size =
      w->frameGeometry().size().isEmpty() ? w->sizeHint() : w->frameGeometry().size();
  using Placement = StartupRecord::FramePlacement;
  if (ctx.state.firstStartDone != 0) {
    // Shutdown saves where the window is under each key that start-up has
    // come to: a stored position that cannot be used is replaced, so that
    // the next start succeeds, and one never read is kept.
    auto usable = [&](std::u16string_view key) -> std::optional<double> {
      auto value = settings::StrictNumber(settings.Read(key, kFrmMain));
      if (!value || !(std::abs(*value) <= kLargestPosition)) return std::nullopt;
      return value;
    };
    auto position = [&](std::u16string_view key) {
      ++ctx.startup.positionKeysToSave;
      const auto value = usable(key);
      if (!value) {
        // A "TOP" that cannot be used either is healed with "LEFT", or
        // the next start would fail on it; a usable one is kept.
        if (key == u"LEFT" && !usable(u"TOP")) ctx.startup.positionKeysToSave = 2;
        FailCommand();
      }
      return TwipsToPixels(*value);
    };
    w->move(position(u"LEFT"), w->y());
    w->move(w->x(), position(u"TOP"));
    // A place the user can still reach stays, even partly off the screen;
    // one from a larger or a since unplugged screen is brought back, and
    // its frame fitted once known. The title bar is the grip.
    if (KeepWithinReach(w, QRect(w->pos(), size), kGripPixels) && !frameKnown)
      ctx.startup.framePlacement = Placement::kFit;
  } else {
    w->move(CentredOnScreen(size));
    ctx.startup.positionKeysToSave = 2;
    if (!frameKnown) ctx.startup.framePlacement = Placement::kCentre;
  }
}

// Steps 6 (the password part) to 8; false when the user closed the password
// dialog and the program must end.
bool RenewPasswordCopies(AppContext& ctx, const SettingsAccess& settings) {
  AppState& s = ctx.state;
  const std::u16string firstCopyStored = s.storedPassword;
  const std::u16string secondCopyStored = s.passwordCopy;
  const bool passwordReadable = DecodePasswordCopies(ctx);

  bool passwordSet = false;
  if (s.passwordRequired == 1) {
    const PasswordDialogResult result = RunStartupPasswordDialog(ctx);
    if (result == PasswordDialogResult::kClosed) {
      // Nothing is written: the password stays as it was.
      WipeText(s.storedPassword);
      WipeText(s.passwordCopy);
      return false;
    }
    passwordSet = result == PasswordDialogResult::kPasswordSet;
  }
  ctx.startup.lockOpened = true;

  // The second copy wins; both are stored anew, so they change at every
  // start, in one write with the seal that vouches for them. A password that
  // could not be read, or not be stored again, is left stored as it was:
  // writing it back empty would silently remove the lock. One the user has
  // just set in the dialog is known, whatever the file held.
  bool renewed = false;
  std::u16string first, second;
  if (passwordReadable || passwordSet) {
    if (s.passwordCopy != s.storedPassword) s.storedPassword = s.passwordCopy;
    first = EncodeStored(ctx, s.storedPassword);
    second = EncodeStored(ctx, s.passwordCopy);
    renewed = first.empty() == s.storedPassword.empty() && second.empty() == s.passwordCopy.empty();
  }
  WipeText(s.storedPassword);
  WipeText(s.passwordCopy);
  if (renewed) {
    const settings::SettingWrite writes[] = {{kMyData, u"DAIMEI0", first},
                                             {kMyData, u"SETTEI", second}};
    renewed = WriteSealed(ctx, settings, writes);
  }
  if (renewed) {
    s.storedPassword = std::move(first);
    s.passwordCopy = std::move(second);
    return true;
  }
  // Both stay in their stored form, as after a normal start. A password
  // just set or changed that did not reach the file is not in force, and
  // the user must know; an unchanged one stays silent, so that a read-only
  // file still opens.
  s.storedPassword = firstCopyStored;
  s.passwordCopy = secondCopyStored;
  if (passwordSet)
    ShowMessage(ctx, QStringLiteral("入力時ＩＮＩファイルに書き込みできませんでした"),
                MsgIcon::Warning);
  return true;
}

LoadResult RunStartupSteps(AppContext& ctx, const SettingsAccess& settings) {
  AppState& s = ctx.state;
  // Whatever was decoded must not stay in memory, however start-up ends
  // (the last step).
  const PlainSlotsGuard plainSlots(ctx);

  // Something there that cannot be read is no empty file: taken for one,
  // this run would make a new stamp and write it and the defaults over the
  // stored ones, and every memo would be lost. Nothing is written this run.
  if (settings::CheckSettingsFile(settings.file()) == settings::FileState::kUnreadable) {
    ctx.startup.settingsUnreadable = true;
    FailCommand();
  }
  // A write killed midway leaves a full copy of the settings beside the
  // file, in which a memo reset since would still be readable.
  settings::RemoveStaleTemporaryFiles(settings.file());

  // Steps 3 to 9. The lock is judged first, from its own keys and the
  // stamp they are stored under: whatever another key holds, and whether or
  // not start-up gets past it, the lock the file asks for is known, and a
  // lock weakened by hand is caught.
  s.installStamp = settings.Read(u"HIDUKE");
  ctx.startup.keysRead.emplace(u"HIDUKE");
  if (s.installStamp.empty()) MakeInstallStamp(ctx, settings);
  if (StopIntrusion(ctx, settings)) return LoadResult::Terminate;
  ctx.startup.lockJudged = true;
  // The options too, before any key start-up can fail on: the lock again
  // with the screen holds after a failed start as well.
  ReadOptions(ctx, settings);
  ReadSettings(ctx, settings);
  PlaceMainWindow(ctx, settings);
  if (!RenewPasswordCopies(ctx, settings)) return LoadResult::Terminate;
  TellOfMemosLeftUnlocked(ctx, settings);
  // Only now: no plain title may sit in memory while the password dialog
  // waits, nor be decoded for someone who never gives the password.
  for (int n = 1; n <= kSlotCount; ++n) s.slotTitle[n] = DecodeStored(ctx, s.slotTitle[n]);
  s.startupComplete = true;

  // Steps 10 to 25.
  AddTrayIcon(ctx);
  RefreshSlotCaptions(ctx);
  s.autoReturnCount = 601;
  ApplyAutoReturnMarks(ctx);
  InitTopmostItems(ctx);
  EnableWindowClose(ctx, false);
  if (s.clockOn == u"t") ToggleClock(ctx);
  if (s.windowOpen == 1) OpenFloatingWindow(ctx);
  ApplyTitleClickDisplay(ctx);
  ApplyMainTopmost(ctx);
  EnableWindowClear(ctx, false);
  ApplyClockFormatMarks(ctx);
  ApplyLockMarks(ctx);
  if (s.windowOpen == 1)
    ApplyFontSize(ctx);
  else
    ApplyFontSizeCaption(ctx);
  HideMainWindow(ctx);
  ApplyWindowTopmost(ctx);
  return LoadResult::Running;
}

// A start that failed before the password dialog. The lock was judged
// before any key that can fail (StopIntrusion): the state holds the lock the
// file asks for, and nothing opens without its password. False when the
// program must end: the user closed the dialog, or the start failed before
// the lock was known. A file that could not be read at all has told this run
// nothing, neither the lock nor a memo it could decode.
bool LockAfterFailedStart(AppContext& ctx) {
  StartupRecord& record = ctx.startup;
  if (record.lockOpened || record.settingsUnreadable) return true;
  if (!record.lockJudged) return false;
  if (ctx.state.passwordRequired != 1) return true;
  bool running = false;
  RunCommand(ctx, QStringLiteral("メインフォームロード時にエラーしました"),
             [&](SettingsAccess& settings) {
               if (!RenewPasswordCopies(ctx, settings)) return;
               // The marks mirror the lock in force, as after any start.
               ApplyLockMarks(ctx);
               running = true;
               TellOfMemosLeftUnlocked(ctx, settings);
             });
  return running;
}

// From now on the user's commands run, and the controls act again with the
// enabled states the program has given them.
void OpenCommands(AppContext& ctx) {
  ctx.startup.commandsOpen = true;
  if (ControlGate* gate = ctx.ui.shell.commandGate) gate->Open();
  // The options' marks, also after a start that failed half-way.
  ApplyAutoClearMarks(ctx);
  ApplyRelockItem(ctx);
  // From now on a text copied elsewhere ends a pending clear, and a locked
  // screen locks the program again.
  WatchClipboard(ctx);
  ctx.services.screenLock.onLocked = [&ctx] { LockAgain(ctx); };
  ctx.services.screenLock.Watch(ctx.windows.frmMain);
}

// Shutdown's writes. Each step stands alone: one that fails does not keep
// the next from being tried.
void SaveDisplaySettings(AppContext& ctx) {
  const StartupRecord& record = ctx.startup;
  // A run that could not read the file knows nothing it could write back.
  if (record.settingsUnreadable) return;
  SettingsAccess settings(ctx);
  const AppState& s = ctx.state;
  auto attempt = [](auto step) {
    try {
      step();
    } catch (const std::exception&) {
    }
  };

  // The frame as the window system has it: the widget may not know it yet.
  const QPoint pos = FrameTopLeft(ctx.windows.frmMain);
  attempt([&] {
    if (record.positionKeysToSave >= 1)
      settings.TryWrite(settings::FormatSingle(static_cast<float>(PixelsToTwips(pos.x()))), u"LEFT",
                        kFrmMain);
  });
  attempt([&] {
    if (record.positionKeysToSave >= 2)
      settings.TryWrite(settings::FormatSingle(static_cast<float>(PixelsToTwips(pos.y()))), u"TOP",
                        kFrmMain);
  });

  // "MyData" in one replacement of the file, in the design's order. Only
  // keys start-up read are written back, so a failed start cannot replace
  // stored values with defaults.
  attempt([&] {
    std::vector<settings::SettingWrite> writes;
    auto ifRead = [&](std::u16string_view key, std::u16string value) {
      if (record.keysRead.count(key)) writes.push_back({kMyData, key, std::move(value)});
    };
    ifRead(u"TIMECASE", s.clockFormat);
    ifRead(u"FUKKI", settings::FormatInteger(s.autoReturnSeconds));
    // The lock is the user's choice and is stored like every other option,
    // also after a failed start; only a run whose file asked for the
    // password and that never got past it must not store it, or it could
    // switch the lock off without the password.
    const bool lockStored = record.lockOpened || !record.lockAskedAtStart;
    bool lockWritten = false;
    auto lockKey = [&](std::u16string_view key, std::u16string value) {
      if (!lockStored || !record.keysRead.count(key)) return;
      writes.push_back({kMyData, key, std::move(value)});
      lockWritten = true;
    };
    lockKey(u"PASSCHK", settings::FormatInteger(s.passwordRequired));
    ifRead(u"WINHYOUJI", s.titleClickDisplay);
    ifRead(u"FNTSIZE", s.fontSizeCode);
    ifRead(u"TIMEFLAG", s.clockOn);
    ifRead(u"WINDOWFLAG", settings::FormatInteger(s.windowOpen));
    ifRead(u"SHYOKAI", settings::FormatInteger(s.firstStartDone));
    // Only where the file has none: a stamp in the file is never replaced,
    // not even by the one this run made (a backup may have been copied into
    // place since), and an empty one would make every stored text
    // undecodable.
    if (!s.installStamp.empty())
      writes.push_back({kMyData, u"HIDUKE", s.installStamp, /*onlyIfMissing=*/true});
    lockKey(u"FSI", settings::FormatInteger(s.wipeOnIntrusion));
    // A number that start-up could not use gets its default back (each of
    // them is 0, which switches nothing on), or every start would fail on
    // it; the lock's own keys are stored above as the lock was judged.
    if (!record.unusableKey.empty() && record.unusableKey != u"PASSCHK" &&
        record.unusableKey != u"FSI")
      writes.push_back({kMyData, record.unusableKey, u"0"});
    // The lock's keys go with the seal of the file they land in.
    if (lockWritten)
      WriteSealed(ctx, settings, writes);
    else
      settings.TryWriteAll(writes);
  });
}

}  // namespace

LoadResult MainFormLoad(AppContext& ctx) {
  // Another copy of this user on the same Kirim.ini: say so and leave
  // without touching anything.
  if (!ClaimSettingsFile(ctx)) {
    ctx.services.messages.Beep();
    ShowMessage(ctx, QStringLiteral("すでにプログラムが起動されています"), MsgIcon::Warning,
                MsgButtons::Ok, BoxStyle::kSystemModal);
    return LoadResult::Terminate;
  }
  // From now on a `kirimo --recall N` reaches this copy, which answers
  // "locked" until the user is let in.
  ListenForRecall(
      ctx, ctx.services.location.FileKey(ctx.startup.settingsHome / settings::kSettingsFileName));
  LoadResult result = LoadResult::Running;
  const bool started =
      RunCommand(ctx, QStringLiteral("メインフォームロード時にエラーしました"),
                 [&](SettingsAccess& settings) { result = RunStartupSteps(ctx, settings); });
  if (!started && !LockAfterFailedStart(ctx)) result = LoadResult::Terminate;
  if (result == LoadResult::Running) {
    OpenCommands(ctx);
    StartShortcuts(ctx);
  }
  return result;
}

void MainFormQueryUnload(AppContext& ctx) {
  StartupRecord& record = ctx.startup;
  if (record.shutdownDone) return;
  record.shutdownDone = true;
  SaveDisplaySettings(ctx);
  StopShortcuts(ctx);
  ClearMemoAtEnd(ctx);
  RemoveTrayIcon(ctx);
}

void SaveForSession(AppContext& ctx) {
  if (ctx.startup.shutdownDone) return;
  SaveDisplaySettings(ctx);
}

void MainFormUnload(AppContext& ctx) {
  ctx.windows.ending = true;
  UnloadOtherWindows(ctx);
  // The main window may be hidden in the tray: its close is the end.
  QCoreApplication::quit();
}

void EndProgram(AppContext& ctx) {
  ctx.windows.ending = true;
  UnloadOtherWindows(ctx);
  if (ctx.windows.frmMain) ctx.windows.frmMain->close();
}

void PlaceMainFrame(AppContext& ctx) {
  QWidget* w = ctx.windows.frmMain;
  if (!w) return;
  using Placement = StartupRecord::FramePlacement;
  const QRect frame = FrameGeometry(w);
  if (ctx.startup.framePlacement == Placement::kCentre)
    MoveFrameTo(w, CentredOnScreen(frame.size()));
  else if (ctx.startup.framePlacement == Placement::kFit)
    KeepInside(w, frame);
  ctx.startup.framePlacement = Placement::kNone;
  // A floating window opened at start-up was shown before the main window,
  // which has come over it since.
  RaiseFloatingWindow(ctx);
}

}  // namespace kirimo
