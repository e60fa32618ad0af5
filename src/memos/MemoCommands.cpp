#include "memos/MemoCommands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <exception>
#include <stdexcept>
#include <string_view>

#include "base/AppCipher.h"
#include "base/AppContext.h"
#include "base/Command.h"
#include "base/Tray.h"
#include "memos/AutoClear.h"
#include "memos/FrmInput.h"
#include "memos/Slots.h"
#include "window/FloatingWindow.h"

namespace kirimo {

namespace {

bool ValidSlot(int slot) { return slot >= 1 && slot <= kSlotCount; }

// A memo is kept enciphered so that it does not lie around in plain;
// clipboard history tools would keep every recalled one for ever. The text
// is marked as secret in every format a history honours: KDE's hint
// (Klipper, and the Wayland histories that follow it), CopyQ's own hidden
// flag; on Windows the history and cloud formats with a 32-bit 0 (Windows'
// own history and cloud sync, CopyQ 9, CLCL) and "Clipboard Viewer Ignore"
// (Ditto, CopyQ 8 and the older managers that know no other). The
// remote-desktop clipboard goes on working: nothing here is
// ExcludeClipboardContentFromMonitorProcessing, which keeps the text from
// every monitoring program. Histories that honour no marker
// (xfce4-clipman, parcellite, diodon, GPaste) still record it; the user
// guide says so. It pastes as plain text everywhere all the same.
QMimeData* SecretText(const QString& text) {
  auto* data = new QMimeData;
  data->setText(text);
#ifdef Q_OS_WIN
  // Qt's Windows clipboard registers a MIME type that it has no converter
  // for as a clipboard format of that very name: the plain names here are
  // the format names Windows looks for. (Its x-qt-windows-mime form names
  // formats to read, and would register the whole MIME string.)
  const QByteArray no(4, '\0');  // a 32-bit 0
  data->setData(QStringLiteral("CanIncludeInClipboardHistory"), no);
  data->setData(QStringLiteral("CanUploadToCloudClipboard"), no);
  data->setData(QStringLiteral("Clipboard Viewer Ignore"), QByteArrayLiteral("Kirimo"));
#else
  data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
  data->setData(QStringLiteral("application/x-copyq-hidden"), QByteArrayLiteral("1"));
#endif
  return data;
}

// Puts the content on the clipboard as plain text, which every program can
// paste. Qt gives no result for this, so the clipboard is read back: where
// the desktop refused the text, it still holds what it held before.
// The text replaces what is there in one step, never through an emptied
// clipboard: on X11 an unowned clipboard is what xfce4-clipman and
// parcellite wait for, and the item they put back (the memo recalled just
// before) could win the race over this one. Windows empties the clipboard
// itself as it takes the new data.
void PutOnClipboard(const std::u16string& content) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) throw std::runtime_error("no clipboard");
  const QString text = QString::fromStdU16String(content);
  clipboard->setMimeData(SecretText(text), QClipboard::Clipboard);
  if (clipboard->text(QClipboard::Clipboard) != text)
    throw std::runtime_error("clipboard refused the text");
}

}  // namespace

RecallOutcome RecallSlot(AppContext& ctx, int slot, WhenEmpty whenEmpty) {
  if (!ValidSlot(slot)) return RecallOutcome::kNothing;
  AppState& s = ctx.state;
  RecallOutcome outcome = RecallOutcome::kNothing;
  const bool ran =
      RunCommand(ctx, QStringLiteral("ＩＮＩファイルから読み込みできませんでした"),
                 [&](SettingsAccess& settings) {
                   // The open dialog owns pendingSlot and its slot's buffers.
                   if (s.entryDialogOpen) return;
                   // Whatever way the recall ends, no plain text stays behind.
                   const PlainSlotsGuard plainSlots(ctx);

                   s.slotContent[slot] = settings.ReadStored(ContentKey(slot));
                   s.slotTitle[slot] = settings.ReadStored(TitleKey(slot));
                   s.slotContent[slot] = DecodeStored(ctx, s.slotContent[slot]);
                   s.slotTitle[slot] = DecodeStored(ctx, s.slotTitle[slot]);

                   // The title decides: without one the slot has no memo yet, whatever
                   // content may be left under its key.
                   if (s.slotTitle[slot].empty()) {
                     // The dialog starts with empty boxes; a leftover content has no
                     // use there and must not stay in memory while it is open.
                     ClearPlainSlots(ctx);
                     if (whenEmpty == WhenEmpty::kReport) {
                       outcome = RecallOutcome::kEmpty;
                       return;
                     }
                     s.pendingSlot = static_cast<std::uint8_t>(slot);
                     HideMainWindow(ctx);
                     OpenEntryDialog(ctx);
                     outcome = RecallOutcome::kEntryOpened;
                     return;
                   }
                   s.pendingSlot = static_cast<std::uint8_t>(slot);

                   const bool showInWindow = s.titleClickDisplay == u"t";
                   if (showInWindow && !s.slotContent[slot].empty()) s.autoReturnCount = 0;
                   PutOnClipboard(s.slotContent[slot]);
                   outcome = RecallOutcome::kCopied;
                   if (showInWindow) {
                     OpenFloatingWindow(ctx);
                     ShowMemoInWindow(ctx);
                   }
                   // An empty memo leaves nothing to clear.
                   if (!s.slotContent[slot].empty())
                     NoteMemoOnClipboard(ctx, QString::fromStdU16String(s.slotContent[slot]));
                 });
  return ran ? outcome : RecallOutcome::kFailed;
}

RecallOutcome RecallSlotFromMenu(AppContext& ctx, int slot, WhenEmpty whenEmpty) {
  // The open entry dialog owns the flag; a memo command does nothing then.
  if (ctx.state.entryDialogOpen) return RecallOutcome::kNothing;
  // From the tray menu the main window may be hidden; the entry dialog must
  // then leave it hidden when it closes.
  ctx.state.mainWasHidden = MainWindowHidden(ctx);
  return RecallSlot(ctx, slot, whenEmpty);
}

void ResetSlot(AppContext& ctx, int slot) {
  if (!ValidSlot(slot)) return;
  AppState& s = ctx.state;
  RunCommand(ctx, QStringLiteral("リセット時ＩＮＩファイルに書き込みできませんでした"),
             [&](SettingsAccess& settings) {
               WipeText(s.slotContent[slot]);
               WipeText(s.slotTitle[slot]);
               if (s.windowOpen == 1) {
                 SetFloatingWindowText(ctx, QString());
                 EnableWindowClear(ctx, false);
                 s.memoShown = false;
               }
               // The captions say "empty" only once the file does: a reset that did
               // not reach the file leaves a memo that the next start shows again.
               const int resetSlot[] = {slot};
               if (!WriteEmptySlots(settings, resetSlot)) FailCommand();
               SetEmptySlotCaptions(ctx, slot);
             });
}

void AllReset(AppContext& ctx) {
  AppState& s = ctx.state;
  RunCommand(ctx, QStringLiteral("オールリセット時ＩＮＩファイルに書き込みできませんでした"),
             [&](SettingsAccess& settings) {
               const MsgAnswer answer =
                   ShowMessage(ctx, QStringLiteral("メモしたすべてをリセットしますか？"),
                               MsgIcon::Question, MsgButtons::YesNoCancel);
               if (answer != MsgAnswer::Yes) return;

               for (int n = 1; n <= kSlotCount; ++n) WipeText(s.slotContent[n]);
               for (int n = 1; n <= kSlotCount; ++n) WipeText(s.slotTitle[n]);

               // The captions say "empty" only once the file does.
               if (!WriteAllSlotsEmpty(settings)) FailCommand();
               for (int n = 1; n <= kSlotCount; ++n) SetEmptySlotCaptions(ctx, n);

               if (s.windowOpen == 1) {
                 SetFloatingWindowText(ctx, QString());
                 if (WindowClearEnabled(ctx)) WindowClear(ctx);
               }
             });
}

void ClearClipboard(AppContext& ctx) {
  const MsgAnswer answer = ShowMessage(ctx, QStringLiteral("クリップボードをクリアーしますか？"),
                                       MsgIcon::Question, MsgButtons::YesNoCancel);
  if (answer != MsgAnswer::Yes) return;
  EmptyClipboard();
  // Nothing left for the automatic clear to do.
  ClearMemoFromClipboard(ctx);
}

}  // namespace kirimo
