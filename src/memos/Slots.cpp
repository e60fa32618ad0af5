/*
 * Maps slot numbers to their settings keys and captions, stores slots as empty in one batch write,
 * and keeps each slot's memo button, memo menu item and reset menu item captioned. The reset
 * button's accessible name is recopied after every caption change. The title and content buffers
 * in ctx.state are wiped through ClearPlainSlots, which PlainSlotsGuard runs on scope exit.
 */
#include "memos/Slots.h"

#include <QAction>
#include <QPushButton>
#include <array>
#include <numeric>
#include <vector>

#include "base/AppContext.h"
#include "base/Command.h"
#include "base/ElidingButton.h"

namespace kirimo {

namespace {
// Full-width digits, as the captions show the slot numbers.
QString FullWidthNumber(int n) {
  QString out;
  // Each ASCII digit is shifted to its full-width form: 10 becomes "１０".
  for (QChar c : QString::number(n)) out += QChar(u'０' + (c.unicode() - u'0'));
  return out;
}
}  // namespace

std::u16string ContentKey(int slot) {
  // Slot 1 gives "MEMO" and slot 3 gives "MEMO3".
  return slot == 1 ? std::u16string(u"MEMO") : u"MEMO" + QString::number(slot).toStdU16String();
}

std::u16string TitleKey(int slot) { return u"DAIMEI" + QString::number(slot).toStdU16String(); }

bool WriteEmptySlots(const SettingsAccess& settings, std::span<const int> slotNumbers) {
  std::vector<std::u16string> keys;
  // All content keys are queued before all title keys. The vector owns the strings that the
  // SettingWrite views point into.
  for (int slot : slotNumbers) keys.push_back(ContentKey(slot));
  for (int slot : slotNumbers) keys.push_back(TitleKey(slot));
  std::vector<settings::SettingWrite> writes;
  // An empty value stores the key with nothing after it.
  for (const std::u16string& key : keys) writes.push_back({settings::kMyData, key, {}});
  return settings.TryWriteAll(writes);
}

bool WriteAllSlotsEmpty(const SettingsAccess& settings) {
  std::array<int, kSlotCount> all;
  // Fills the array with the numbers 1 through kSlotCount.
  std::iota(all.begin(), all.end(), 1);
  return WriteEmptySlots(settings, all);
}

QString EmptyMemoCaption(int slot) { return QStringLiteral("メモ") + FullWidthNumber(slot); }

QString EmptyResetMenuCaption(int slot) {
  return QStringLiteral("リセットメモ") + FullWidthNumber(slot);
}

void NameResetButton(AppContext& ctx, int slot) {
  const MemoControls& ui = ctx.ui.memos;
  // Ten buttons all read "リセット" and erase without a question: a screen
  // reader must tell which memo each one erases, as the menu item does.
  if (ui.cmdReset[slot] && ui.mnuReset[slot])
    ui.cmdReset[slot]->setAccessibleName(ui.mnuReset[slot]->text());
}

void SetSlotCaptions(AppContext& ctx, int slot, const QString& title) {
  const MemoControls& ui = ctx.ui.memos;
  // A slot without a memo button is skipped; when the button exists, its two menu items are used
  // without a check.
  if (!ui.cmdMemo[slot]) return;
  SetButtonCaption(ui.cmdMemo[slot], title);
  ui.mnuMemo[slot]->setText(title);
  ui.mnuReset[slot]->setText(QStringLiteral("リセット「") + title + QStringLiteral("」"));
  NameResetButton(ctx, slot);
}

void SetEmptySlotCaptions(AppContext& ctx, int slot) {
  const MemoControls& ui = ctx.ui.memos;
  if (!ui.cmdMemo[slot]) return;
  SetButtonCaption(ui.cmdMemo[slot], EmptyMemoCaption(slot));
  ui.mnuMemo[slot]->setText(EmptyMemoCaption(slot));
  ui.mnuReset[slot]->setText(EmptyResetMenuCaption(slot));
  NameResetButton(ctx, slot);
}

void ForgetSlotCaptions(AppContext& ctx) {
  const MemoControls& ui = ctx.ui.memos;
  for (int n = 1; n <= kSlotCount; ++n) {
    if (!ui.cmdMemo[n]) continue;
    SetButtonCaption(ui.cmdMemo[n], QString());
    ui.mnuMemo[n]->setText(QString());
    ui.mnuReset[n]->setText(QString());
    NameResetButton(ctx, n);
  }
}

void RefreshSlotCaptions(AppContext& ctx) {
  for (int n = 1; n <= kSlotCount; ++n) {
    const std::u16string& title = ctx.state.slotTitle[n];
    // An empty title leaves the slot's current captions in place; it does not switch them to the
    // empty captions.
    if (title.empty()) continue;
    SetSlotCaptions(ctx, n, QString::fromStdU16String(title));
  }
}

void ClearPlainSlots(AppContext& ctx) {
  // All titles are wiped before any content.
  for (int n = 1; n <= kSlotCount; ++n) WipeText(ctx.state.slotTitle[n]);
  for (int n = 1; n <= kSlotCount; ++n) WipeText(ctx.state.slotContent[n]);
}

}  // namespace kirimo
