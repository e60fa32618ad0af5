// The clipboard's automatic clear: a recalled memo leaves the clipboard once
// the chosen delay has passed, a text copied meanwhile stays, and the end
// clears a memo still there; the time left shows in the tray's tip and
// after the memo in the floating window.

#include <QLabel>
#include <QTimer>

#include "MemoFixture.h"
#include "memos/AutoClear.h"
#include "window/FloatingWindow.h"
#include "window/FrmWindow.h"

namespace kirimo::testing {
namespace {

// The memo kept in slot 2 and recalled by cmdMemo2 in every test; comparing the clipboard with it
// shows whether the clear has happened yet.
const QString kMemo = QStringLiteral("pin-4321");

class AutoClearTest : public MemoFixture {
 protected:
  // Slot 2 holds kMemo; options is the "Options" section's body.
  void StartWithOptions(const std::string& options, const std::string& myData = "") {
    SetIni(IniWith({{2, u"暗証", kMemo.toStdU16String()}}, myData) + "[Options]\r\n" + options);
    Start();
    EXPECT_TRUE(boxes.shown.empty());
    // Each start puts a text of its own on the clipboard, so a case in a loop never begins with
    // whatever the previous case left there.
    SetClipboard(QStringLiteral("before"));
  }
  // Returns an empty string when no floating window exists, so callers can compare without
  // checking for null.
  QString Label() {
    FrmWindow* w = FindFloatingWindow(ctx());
    return w ? w->label()->text() : QString();
  }
};

TEST_F(AutoClearTest, RecalledMemoLeavesTheClipboardOnceTheDelayHasPassed) {
  // With 5 seconds, the tip reads あと5秒 at the recall and あと1秒 after Tick(4) while the memo is
  // still there. The fifth tick clears the clipboard and the tip drops back to plain "Kirimo".
  for (int seconds : {5, 10, 120}) {
    SCOPED_TRACE(seconds);
    StartWithOptions("AUTOCLEAR=" + std::to_string(seconds) + "\r\n");
    Click("cmdMemo2");
    EXPECT_EQ(ClipboardText(), kMemo);
    EXPECT_EQ(tray.tip,
              QStringLiteral("Kirimo\nクリップボードのクリアーまで あと%1秒").arg(seconds));
    Tick(seconds - 1);
    EXPECT_EQ(ClipboardText(), kMemo);
    EXPECT_EQ(tray.tip, QStringLiteral("Kirimo\nクリップボードのクリアーまで あと1秒"));
    Tick();
    EXPECT_EQ(ClipboardText(), QString());
    EXPECT_EQ(tray.tip, QStringLiteral("Kirimo"));
    EXPECT_TRUE(boxes.shown.empty());
    // A clear asks nothing and writes nothing.
    Stop();
  }
}

// A text copied at second 3 ends the count at once: the tip loses its countdown, and neither 30
// more ticks nor the end removes the copied text, because only the recalled memo is ever cleared.
TEST_F(AutoClearTest, TextCopiedMeanwhileStaysAndEndsTheCount) {
  StartWithOptions("AUTOCLEAR=10\r\n");
  Click("cmdMemo2");
  Tick(3);
  SetClipboard(QStringLiteral("copied later"));
  EXPECT_EQ(tray.tip, QStringLiteral("Kirimo"));
  Tick(30);
  EXPECT_EQ(ClipboardText(), QStringLiteral("copied later"));
  // The end leaves it too.
  CloseMain();
  EXPECT_EQ(ClipboardText(), QStringLiteral("copied later"));
}

// Closing the main window at second 2 of 30 clears the memo early only while the option is on. Set
// to 0 or missing, the memo is still on the clipboard after the program ends.
TEST_F(AutoClearTest, TheEndClearsAMemoStillThereOnlyWhileTheOptionIsOn) {
  struct Case {
    const char* name;
    std::string options;
    QString after;
  };
  const Case cases[] = {
      {"on", "AUTOCLEAR=30\r\n", QString()},
      {"off", "AUTOCLEAR=0\r\n", kMemo},
      {"not set", "", kMemo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartWithOptions(c.options);
    Click("cmdMemo2");
    Tick(2);
    CloseMain();
    EXPECT_EQ(ClipboardText(), c.after);
    Stop();
  }
}

TEST_F(AutoClearTest, OffByDefaultAndForValuesItCannotUse) {
  // Empty, zero, non-numeric, negative and oversized values all mean off: after 200 ticks the memo
  // remains, the tip shows no count, and the Off item carries the mark.
  for (const char* value : {"", "0", "abc", "-5", "999999"}) {
    SCOPED_TRACE(value);
    StartWithOptions(std::string("AUTOCLEAR=") + value + "\r\n");
    Click("cmdMemo2");
    Tick(200);
    EXPECT_EQ(ClipboardText(), kMemo);
    EXPECT_EQ(tray.tip, QStringLiteral("Kirimo"));
    EXPECT_FALSE(Action("mnuAutoClear10")->isChecked());
    EXPECT_TRUE(Action("mnuAutoClearOff")->isChecked());
    Stop();
  }
}

TEST_F(AutoClearTest, MenuStoresTheDelayAtOnceAndMovesTheMark) {
  StartWithOptions("");
  // Everything before the Options section is saved here, to show later that the menu writes only
  // inside that section.
  const std::string myDataBefore = iniBytes().substr(0, iniBytes().find("[Options]"));
  const char* items[] = {"mnuAutoClearOff", "mnuAutoClear10", "mnuAutoClear30", "mnuAutoClear1m",
                         "mnuAutoClear2m"};
  const char* stored[] = {"0", "10", "30", "60", "120"};
  // Items are chosen out of order so the mark has to jump between items that are not neighbours.
  // Each choice is written at once, minutes as seconds (1m gives 60, 2m gives 120), and exactly
  // one of the five items is checked.
  for (int i : {1, 3, 4, 2, 0}) {
    SCOPED_TRACE(items[i]);
    Action(items[i])->trigger();
    EXPECT_EQ(settings::ReadSetting(u"AUTOCLEAR", settings::kOptionsSection, ini()),
              QString::fromLatin1(stored[i]).toStdU16String());
    for (int j = 0; j < 5; ++j) EXPECT_EQ(Action(items[j])->isChecked(), i == j) << items[j];
  }
  // The first release's section is as it was.
  EXPECT_EQ(iniBytes().substr(0, iniBytes().find("[Options]")), myDataBefore);
  EXPECT_TRUE(boxes.shown.empty());
}

// The memo has already been on the clipboard 100 seconds with the option off. Choosing 10 counts
// from that moment, so it is still there after 9 ticks; choosing 30 starts the count again; Off
// ends it and clears the tip.
TEST_F(AutoClearTest, ChosenWhileTheMemoIsOnTheClipboardCountsFromNowAndOffEndsTheCount) {
  StartWithOptions("");
  Click("cmdMemo2");
  Tick(100);
  Action("mnuAutoClear10")->trigger();
  Tick(9);
  EXPECT_EQ(ClipboardText(), kMemo);
  Action("mnuAutoClear30")->trigger();
  Tick(29);
  EXPECT_EQ(ClipboardText(), kMemo);
  Action("mnuAutoClearOff")->trigger();
  EXPECT_EQ(tray.tip, QStringLiteral("Kirimo"));
  Tick(100);
  EXPECT_EQ(ClipboardText(), kMemo);
}

TEST_F(AutoClearTest, FloatingWindowShowsTheTimeLeftAfterTheMemo) {
  // With these values in the first section, a recall shows the floating window. Its label adds the
  // seconds left after two spaces, 5 at first and 2 after three ticks, while FloatingWindowText
  // stays the bare memo.
  StartWithOptions("AUTOCLEAR=5\r\n", "WINHYOUJI=t\r\nFUKKI=0\r\n");
  Click("cmdMemo2");
  EXPECT_EQ(Label(), kMemo + QStringLiteral("  (あと5秒)"));
  EXPECT_EQ(FloatingWindowText(ctx()), kMemo);
  Tick(3);
  EXPECT_EQ(Label(), kMemo + QStringLiteral("  (あと2秒)"));
  Tick(2);
  EXPECT_EQ(ClipboardText(), QString());
  EXPECT_EQ(Label(), kMemo);
}

// The entry dialog stops the main window's timer; the clear still comes,
// when it is due.
TEST_F(AutoClearTest, ClearComesWhileTheEntryDialogStopsTheTimer) {
  StartWithOptions("AUTOCLEAR=10\r\n");
  Click("cmdMemo2");
  Click("cmdMemo5");
  ASSERT_NE(Dialog(), nullptr);
  // Timer1 is stopped while the entry dialog is open, so the clear depends on its own timer,
  // autoClearTimer, armed for the whole 10000 ms delay.
  EXPECT_FALSE(ctx().ui.shell.Timer1->isActive());
  auto* due = main->findChild<QTimer*>(QStringLiteral("autoClearTimer"));
  ASSERT_NE(due, nullptr);
  EXPECT_TRUE(due->isActive());
  EXPECT_EQ(due->interval(), 10000);
  // The clock is moved the full ten seconds before timeout fires, so the handler finds the delay
  // has passed and clears the clipboard.
  clock.Advance(10);
  QMetaObject::invokeMethod(due, "timeout", Qt::DirectConnection);
  EXPECT_EQ(ClipboardText(), QString());
}

// Only a 32-byte digest of the memo is kept for recognising it later. Neither the memo's UTF-16
// bytes nor its 8-bit form appear anywhere in it.
TEST_F(AutoClearTest, OnlyASaltedDigestOfTheMemoIsKept) {
  StartWithOptions("AUTOCLEAR=30\r\n");
  Click("cmdMemo2");
  const std::string& digest = ctx().state.clipboardMemoDigest;
  EXPECT_EQ(digest.size(), 32u);
  const QByteArray utf16(reinterpret_cast<const char*>(kMemo.utf16()), kMemo.size() * 2);
  EXPECT_EQ(digest.find(utf16.toStdString()), std::string::npos);
  EXPECT_EQ(digest.find(kMemo.toStdString()), std::string::npos);
  EXPECT_TRUE(AllBuffersEmpty());
}

}  // namespace
}  // namespace kirimo::testing
