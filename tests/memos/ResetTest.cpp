// Reset of one slot, all-reset with its question, and the clipboard clear.

#include <QAccessible>
#include <QMimeData>

#include "MemoFixture.h"

namespace kirimo::testing {
namespace {

using MemoResetTest = MemoFixture;

// One question text shared by the Yes and the No/Cancel all-reset tests, so both check the same
// wording.
const QString kAllResetQuestion = QStringLiteral("メモしたすべてをリセットしますか？");

// Each case starts from memos in slots 1, 10 and 2 and resets one slot; slot 2 is checked
// afterwards to show that only the chosen slot changed.
TEST_F(MemoResetTest, ResetEmptiesTheSlotInTheFileAndOnItsControls) {
  struct Case {
    const char* name;
    int slot;
    bool fromMenu;
  };
  const Case cases[] = {
      {"button, slot 1", 1, false},
      {"menu, slot 10", 10, true},
      // An empty slot is written empty all the same.
      {"button, never used slot", 6, false},
  };
  // Every case ends with TearDown and main.reset(), so the next StartWith builds a fresh window
  // and the dialog opened at the end of the case does not leak into it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartWith({{1, u"one", u"1111"}, {10, u"ten", u"1010"}, {2, u"two", u"2222"}});
    const std::string before = iniBytes();
    const std::string n = std::to_string(c.slot);
    if (c.fromMenu)
      Action(("mnuReset" + n).c_str())->trigger();
    else
      Click("cmdReset" + n);

    EXPECT_TRUE(boxes.shown.empty());
    // The expected bytes are the snapshot with the content key emptied first and then the title
    // key; for slot 6, which was never stored, the expectation still names both keys.
    EXPECT_EQ(iniBytes(),
              WithValue(WithValue(before, ContentKeyOf(c.slot), ""), TitleKeyOf(c.slot), ""));
    EXPECT_EQ(Captions(c.slot), EmptyCaptions(c.slot));
    EXPECT_EQ(Find(("cmdReset" + n).c_str())->text(), QStringLiteral("リセット"));
    EXPECT_EQ(Captions(2), TitledCaptions(QStringLiteral("two")));
    EXPECT_TRUE(AllBuffersEmpty());
    EXPECT_TRUE(ctx().state.settingsDir.empty());

    // The slot is empty now: its button asks for a new memo.
    SetClipboard(QStringLiteral("keep me"));
    // Clicking the memo button after the reset proves the empty slot reaches recall: it opens the
    // entry dialog instead of copying.
    Click("cmdMemo" + n);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(ClipboardText(), QStringLiteral("keep me"));
    TearDown();
    main.reset();
  }
}

// windowOpen takes 1 and then 0; memoShown and mnuClear are set beforehand so that any clearing by
// the reset shows up as a change.
TEST_F(MemoResetTest, ResetClearsTheFloatingWindowOnlyWhenItIsOpen) {
  for (const std::uint8_t open : {1, 0}) {
    SCOPED_TRACE(open);
    StartWith({{3, u"three", u"333"}});
    ctx().state.windowOpen = open;
    ctx().state.memoShown = true;
    Action("mnuClear")->setEnabled(true);
    Click("cmdReset3");
    // With open = 1 memoShown must turn false, and with open = 0 it must stay true.
    EXPECT_EQ(ctx().state.memoShown, !open);
    EXPECT_EQ(Action("mnuClear")->isEnabled(), !open);
    main.reset();
  }
}

TEST_F(MemoResetTest, ResetThatCannotBeWrittenSaysSoAndKeepsTheCaptions) {
  StartWith({{5, u"five", u"555"}});
  const std::string before = iniBytes();
  {
    // The guard lives only in this block, so only the reset click meets the unwritable file; the
    // later recall reads a normal file again.
    UnwritableIni unwritable(ini());
    Click("cmdReset5");
  }
  // A single reset asks no question, so the warning is the only box.
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            QStringLiteral("リセット時ＩＮＩファイルに書き込みできませんでした"));
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Warning);
  EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::Ok);
  EXPECT_EQ(Captions(5), TitledCaptions(QStringLiteral("five")));
  EXPECT_EQ(iniBytes(), before);
  EXPECT_TRUE(ctx().state.settingsDir.empty());

  // The memo is still there, and still recalls.
  Click("cmdMemo5");
  EXPECT_EQ(ClipboardText(), QStringLiteral("555"));
}

TEST_F(MemoResetTest, AllResetWithYesEmptiesTwentyKeysInOrderAndNothingElse) {
  StartWith({{3, u"three", u"333"}, {10, u"ten", u"1010"}},
            "FSI=1\r\nFUKKI=30\r\nTIMECASE=b\r\nWINHYOUJI=t\r\n");
  const std::string before = iniBytes();
  // The queued answer is consumed by the question box that cmdAllReset shows.
  boxes.answers = {MsgAnswer::Yes};
  Click("cmdAllReset");

  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, kAllResetQuestion);
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Question);
  EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNoCancel);

  // Keys that were there change in place; the missing ones are added in the
  // order they are written: the ten contents, then the ten titles.
  std::string expected = before;
  // The contents loop runs before the titles loop because keys missing from the file are appended
  // in that order; swapping the loops would change the expected bytes.
  for (int n = 1; n <= 10; ++n) expected = WithValue(expected, ContentKeyOf(n), "");
  for (int n = 1; n <= 10; ++n) expected = WithValue(expected, TitleKeyOf(n), "");
  EXPECT_EQ(iniBytes(), expected);
  // Streaming n labels a failure with its slot number.
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(Captions(n), EmptyCaptions(n)) << n;
  EXPECT_TRUE(AllBuffersEmpty());
  EXPECT_TRUE(ctx().state.settingsDir.empty());
}

TEST_F(MemoResetTest, AllResetAnsweredNoOrCancelChangesNothing) {
  // boxes is not rebuilt with the window, so it is cleared at the start of each case before
  // StartWith.
  for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Cancel}) {
    SCOPED_TRACE(static_cast<int>(answer));
    boxes.shown.clear();
    StartWith({{1, u"one", u"111"}});
    const std::string before = iniBytes();
    boxes.answers = {answer};
    Click("cmdAllReset");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, kAllResetQuestion);
    EXPECT_EQ(iniBytes(), before);
    EXPECT_EQ(Captions(1), TitledCaptions(QStringLiteral("one")));
    // Slots 2 to 10 were never stored and must still show their empty captions.
    for (int n = 2; n <= 10; ++n) EXPECT_EQ(Captions(n), EmptyCaptions(n)) << n;
    EXPECT_TRUE(ctx().state.settingsDir.empty());
    main.reset();
  }
}

TEST_F(MemoResetTest, AllResetThatCannotBeWrittenSaysSoAndKeepsTheCaptions) {
  StartWith({{1, u"one", u"111"}, {9, u"nine", u"999"}});
  const std::string before = iniBytes();
  boxes.answers = {MsgAnswer::Yes};
  {
    UnwritableIni unwritable(ini());
    Click("cmdAllReset");
  }
  // Index 0 is the question answered Yes and index 1 is the write warning that follows it.
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].text,
            QStringLiteral("オールリセット時ＩＮＩファイルに書き込みできませんでした"));
  EXPECT_EQ(boxes.shown[1].icon, MsgIcon::Warning);
  EXPECT_EQ(Captions(1), TitledCaptions(QStringLiteral("one")));
  EXPECT_EQ(Captions(9), TitledCaptions(QStringLiteral("nine")));
  EXPECT_EQ(iniBytes(), before);
  EXPECT_TRUE(ctx().state.settingsDir.empty());
}

using MemoClipboardClearTest = MemoFixture;

// One window serves all four cases; the clipboard and boxes are reset per case, and the ini
// snapshot is compared once at the end, since clearing the clipboard never writes the file.
TEST_F(MemoClipboardClearTest, EmptiesTheClipboardOnlyOnYes) {
  struct Case {
    MsgAnswer answer;
    bool fromMenu;
    QString expected;
  };
  const Case cases[] = {
      {MsgAnswer::Yes, false, QString()},
      {MsgAnswer::Yes, true, QString()},
      {MsgAnswer::No, false, QStringLiteral("keep me")},
      {MsgAnswer::Cancel, true, QStringLiteral("keep me")},
  };
  StartWith({});
  const std::string before = iniBytes();
  for (const Case& c : cases) {
    // Both the answer and the route are traced, because two cases share each answer.
    SCOPED_TRACE(static_cast<int>(c.answer));
    SCOPED_TRACE(c.fromMenu);
    SetClipboard(QStringLiteral("keep me"));
    boxes.shown.clear();
    boxes.answers = {c.answer};
    if (c.fromMenu)
      Action("mnuClipClear")->trigger();
    else
      Click("cmdClear");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("クリップボードをクリアーしますか？"));
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Question);
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(ClipboardText(), c.expected);
#ifndef Q_OS_WIN
    // Cleared, it holds an empty text of the program's, not nothing: a
    // history refills a clipboard that nobody owns with its last item.
    if (c.answer == MsgAnswer::Yes) {
      EXPECT_TRUE(
          QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard)->hasFormat("text/plain"));
    }
#endif
  }
  EXPECT_EQ(iniBytes(), before);
}

// A reset erases without a question, so a screen reader names each reset
// button after the memo it erases, as its menu item reads, and follows
// every change of the title.
TEST_F(MemoResetTest, ResetButtonsAreNamedAfterTheMemoTheyErase) {
  StartWith({{2, u"銀行", u"1234"}});
  // The lambda reads the accessible Name of a slot's reset button, which may differ from its
  // visible caption.
  auto name = [&](int slot) {
    return QAccessible::queryAccessibleInterface(Find(("cmdReset" + std::to_string(slot)).c_str()))
        ->text(QAccessible::Name);
  };
  // A titled slot puts its title in brackets; untitled slots fall back to メモ and the slot number
  // in full-width digits, for example メモ１０ for slot 10.
  EXPECT_EQ(name(2), QStringLiteral("リセット「銀行」"));
  EXPECT_EQ(name(3), QStringLiteral("リセットメモ３"));
  EXPECT_EQ(name(10), QStringLiteral("リセットメモ１０"));
  // The caption stays as designed.
  EXPECT_EQ(Find("cmdReset2")->text(), QStringLiteral("リセット"));

  // Storing a title in slot 3 and resetting slot 2 shows that the name follows both kinds of
  // change.
  Enter(3, QStringLiteral("住所"), QStringLiteral("東京"));
  EXPECT_EQ(name(3), QStringLiteral("リセット「住所」"));
  Click("cmdReset2");
  EXPECT_EQ(name(2), QStringLiteral("リセットメモ２"));
  // Across all kSlotCount slots, each button's name must equal its menu item's text.
  for (int n = 1; n <= kSlotCount; ++n)
    EXPECT_EQ(name(n), Action(("mnuReset" + std::to_string(n)).c_str())->text()) << n;
}

}  // namespace
}  // namespace kirimo::testing
