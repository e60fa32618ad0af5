// The seal: a lock weakened by hand in Kirim.ini is recognised at the next
// start, the memos are wiped when the option says so, and the lock is put
// back. Nothing the program or an older copy does with the file may ever
// look like that.

#include <QDir>
#include <filesystem>

#include "LockFixture.h"
#include "base/SettingsHome.h"

namespace kirimo::testing {
namespace {

const QString kWiped = QStringLiteral("データをすべて消去しました");
const QString kWipeFailed = QStringLiteral("データを消去に失敗しました");
const QString kLoadError = QStringLiteral("メインフォームロード時にエラーしました");

class IntrusionTest : public LockFixture {
 protected:
  // A file the program itself has written with the lock on: one login and
  // one shutdown, so it carries its seal.
  void SealedLock(bool wipe, std::u16string_view password = u"pw") {
    SetIni(LockedIni(password, SomeMemos(), wipe));
    ASSERT_TRUE(StartAnswering({{QString::fromStdU16String(std::u16string(password))}}));
    CloseMain();
    main.reset();
    ASSERT_TRUE(RawValue(iniBytes(), "FUUIN").has_value());
    ASSERT_NE(RawValue(iniBytes(), "FUUIN"), "");
    boxes.shown.clear();
    passwordDialogsShown = 0;
  }
  // The next start asks for the password as before and lets the right one in.
  void ExpectLockAsBefore(std::u16string_view password = u"pw") {
    boxes.shown.clear();
    passwordDialogsShown = 0;
    ASSERT_TRUE(StartAnswering({{"wrong"}, {QString::fromStdU16String(std::u16string(password))}}));
    EXPECT_EQ(passwordDialogsShown, 1);
    EXPECT_EQ(boxes.texts(), std::vector<QString>{QStringLiteral("パスワードが違います")});
    EXPECT_TRUE(Action("mnuPass")->isChecked());
  }
};

// What a start after a hand edit leads to: never to the memos.
enum class Caught { kWiped, kLockPutBack, kPasswordAsked };

struct Tampering {
  const char* name;
  bool sealedWipe;
  std::vector<std::pair<std::string, std::string>> edits;
  Caught caught;
};

void PrintTo(const Tampering& t, std::ostream* os) { *os << t.name; }

class TamperingTest : public IntrusionTest, public ::testing::WithParamInterface<Tampering> {};

TEST_P(TamperingTest, IsCaughtAndTheLockPutBack) {
  const Tampering& t = GetParam();
  SealedLock(t.sealedWipe);
  const std::string stamp = *RawValue(iniBytes(), "HIDUKE");
  std::string bytes = iniBytes();
  for (const auto& [key, value] : t.edits) bytes = WithValue(bytes, key, value);
  SetIni(bytes);

  // The dialog, if any, is closed as with its close box.
  WhenPasswordAsked([](QWidget&) {});
  EXPECT_FALSE(TryStart());
  // Without a dialog the answer is still waiting; it must not close the next.
  QCoreApplication::processEvents();
  EXPECT_EQ(passwordDialogsShown, t.caught == Caught::kPasswordAsked ? 1 : 0);
  EXPECT_FALSE(tray.shown);
  const bool wiped = t.caught == Caught::kWiped;
  EXPECT_EQ(boxes.texts(), wiped ? std::vector<QString>{kWiped} : std::vector<QString>{});
  if (wiped)
    ExpectWiped();
  else
    ExpectMemos(SomeMemos());
  if (t.caught != Caught::kPasswordAsked) {
    EXPECT_EQ(RawValue(iniBytes(), "PASSCHK"), "1");
    EXPECT_EQ(RawValue(iniBytes(), "FSI"), t.sealedWipe ? "1" : "0");
  }
  EXPECT_EQ(RawValue(iniBytes(), "HIDUKE"), stamp);

  ASSERT_NO_FATAL_FAILURE(ExpectLockAsBefore());
  EXPECT_EQ(Captions(1), wiped ? EmptyCaptions(1) : TitledCaptions("one"));
  // Only once: the lock put back is no attempt.
  CloseMain();
  ExpectLockAsBefore();
}

INSTANTIATE_TEST_SUITE_P(
    Lock, TamperingTest,
    ::testing::Values(
        Tampering{"LockOffWithTheWipe", true, {{"PASSCHK", "0"}}, Caught::kWiped},
        Tampering{"LockOffWithoutTheWipe", false, {{"PASSCHK", "0"}}, Caught::kLockPutBack},
        Tampering{"LockKeyRemovedWithTheWipe", true, {{"PASSCHK", ""}}, Caught::kWiped},
        Tampering{
            "PasswordEmptiedWithTheWipe", true, {{"DAIMEI0", ""}, {"SETTEI", ""}}, Caught::kWiped},
        Tampering{"PasswordEmptiedWithoutTheWipe",
                  false,
                  {{"DAIMEI0", ""}, {"SETTEI", ""}},
                  Caught::kLockPutBack},
        // One copy left holding the password is enough: the dialog asks for
        // it. Damaged copies are no attempt: the sealed password stands in.
        Tampering{"FirstCopyEmptied", true, {{"DAIMEI0", ""}}, Caught::kPasswordAsked},
        Tampering{"SecondCopyEmptied", true, {{"SETTEI", ""}}, Caught::kPasswordAsked},
        Tampering{"CopiesMadeUnreadable",
                  true,
                  {{"DAIMEI0", "garbage"}, {"SETTEI", "garbage"}},
                  Caught::kPasswordAsked},
        Tampering{"OneCopyEmptiedOneMadeUnreadable",
                  true,
                  {{"DAIMEI0", ""}, {"SETTEI", "x"}},
                  Caught::kPasswordAsked},
        Tampering{"FirstCopyMadeUnreadable", true, {{"DAIMEI0", "x"}}, Caught::kPasswordAsked},
        Tampering{"WipeOffFirst", true, {{"FSI", "0"}}, Caught::kWiped},
        Tampering{"WipeAndLockOff", true, {{"FSI", "0"}, {"PASSCHK", "0"}}, Caught::kWiped},
        // The file's own wipe option counts too.
        Tampering{
            "LockOffAndWipeOnByHand", false, {{"PASSCHK", "0"}, {"FSI", "1"}}, Caught::kWiped}),
    [](const auto& info) { return std::string(info.param.name); });

// A hand edit made together with a key that makes start-up fail, or a value
// of the lock's own keys that the program never writes: the lock is judged
// from its own keys before any other, so no failure comes between the file
// and its seal, and the password in force stays the sealed one.
struct EditWithFailure {
  const char* name;
  bool sealedWipe;
  // nullopt: the key's line removed.
  std::vector<std::pair<std::string, std::optional<std::string>>> edits;
  Caught caught;
  // Start-up fails on a key the lock's judgement leaves as it is.
  bool fails;
};

void PrintTo(const EditWithFailure& e, std::ostream* os) { *os << e.name; }

class EditWithFailureTest : public IntrusionTest,
                            public ::testing::WithParamInterface<EditWithFailure> {};

TEST_P(EditWithFailureTest, NeverOpensTheMemosNorTakesANewPassword) {
  const EditWithFailure& e = GetParam();
  SealedLock(e.sealedWipe, u"pw1");
  std::string bytes = iniBytes();
  for (const auto& [key, value] : e.edits)
    bytes = value ? WithMyData(bytes, key, *value) : WithoutKey(bytes, key);
  SetIni(bytes);

  // Someone without the password: anything typed, then the close box.
  WhenPasswordAsked([](QWidget& dialog) {
    EnterPassword(dialog, {"intruder"});
    EnterPassword(dialog, {"intruder", "Command2"});
  });
  EXPECT_FALSE(TryStart());
  QCoreApplication::processEvents();
  EXPECT_FALSE(tray.shown);
  EXPECT_EQ(passwordDialogsShown, e.caught == Caught::kPasswordAsked ? 1 : 0);
  const bool wiped = e.caught == Caught::kWiped;
  if (wiped)
    ExpectWiped();
  else
    ExpectMemos(SomeMemos());
  if (e.caught == Caught::kPasswordAsked) {
    EXPECT_EQ(iniBytes(), bytes);
    std::vector<QString> said{QStringLiteral("パスワードが違います"),
                              QStringLiteral("以前のパスワードを入力して下さい")};
    if (e.fails) said.insert(said.begin(), kLoadError);
    EXPECT_EQ(boxes.texts(), said);
  } else {
    EXPECT_EQ(boxes.texts(), wiped ? std::vector<QString>{kWiped} : std::vector<QString>{});
    EXPECT_EQ(RawValue(iniBytes(), "PASSCHK"), "1");
    EXPECT_EQ(RawValue(iniBytes(), "FSI"), e.sealedWipe ? "1" : "0");
  }
  if (e.caught != Caught::kPasswordAsked) {
    EXPECT_EQ(Decoded("SETTEI"), u"pw1");
  }

  // The owner: the sealed password, and only it, lets in; the menu shows
  // the lock in force; shutdown stores it as it was, sealed.
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    boxes.shown.clear();
    passwordDialogsShown = 0;
    ASSERT_TRUE(StartAnswering({{"pw2"}, {"pw1"}}));
    EXPECT_EQ(passwordDialogsShown, 1);
    EXPECT_NE(std::find(boxes.texts().begin(), boxes.texts().end(),
                        QStringLiteral("パスワードが違います")),
              boxes.texts().end());
    EXPECT_TRUE(Action("mnuPass")->isChecked());
    EXPECT_EQ(Action("mnuFusei")->isChecked(), e.sealedWipe);
    CloseMain();
    main.reset();
    EXPECT_EQ(RawValue(iniBytes(), "PASSCHK"), "1");
    EXPECT_EQ(RawValue(iniBytes(), "FSI"), e.sealedWipe ? "1" : "0");
    EXPECT_EQ(Decoded("SETTEI"), u"pw1");
  }
  if (!wiped) ExpectMemos(SomeMemos());
}

INSTANTIATE_TEST_SUITE_P(
    Lock, EditWithFailureTest,
    ::testing::Values(
        EditWithFailure{"PasswordEmptiedWindowFlagOutOfRange",
                        true,
                        {{"DAIMEI0", ""}, {"SETTEI", ""}, {"WINDOWFLAG", "300"}},
                        Caught::kWiped,
                        true},
        EditWithFailure{"PasswordEmptiedLockKeyOutOfRange",
                        true,
                        {{"DAIMEI0", ""}, {"SETTEI", ""}, {"PASSCHK", "300"}},
                        Caught::kWiped,
                        false},
        EditWithFailure{"PasswordEmptiedWipeKeyOutOfRange",
                        true,
                        {{"DAIMEI0", ""}, {"SETTEI", ""}, {"FSI", "300"}},
                        Caught::kWiped,
                        false},
        EditWithFailure{"PasswordEmptiedWindowFlagOutOfRangeWithoutTheWipe",
                        false,
                        {{"DAIMEI0", ""}, {"SETTEI", ""}, {"WINDOWFLAG", "300"}},
                        Caught::kLockPutBack,
                        true},
        EditWithFailure{"CopiesGarbledLeftRemoved",
                        true,
                        {{"DAIMEI0", "garbage"}, {"SETTEI", "x"}, {"SHYOKAI", "1"}, {"LEFT", {}}},
                        Caught::kPasswordAsked,
                        true},
        EditWithFailure{"LockOffWindowFlagOutOfRange",
                        true,
                        {{"PASSCHK", "0"}, {"WINDOWFLAG", "300"}},
                        Caught::kWiped,
                        true},
        EditWithFailure{"LockOffAutoReturnOutOfRange",
                        true,
                        {{"PASSCHK", "0"}, {"FUKKI", "99999"}},
                        Caught::kWiped,
                        true},
        EditWithFailure{"LockOffWindowFlagOutOfRangeWithoutTheWipe",
                        false,
                        {{"PASSCHK", "0"}, {"WINDOWFLAG", "300"}},
                        Caught::kLockPutBack,
                        true},
        EditWithFailure{"WipeOffTopNotANumber",
                        true,
                        {{"FSI", "0"}, {"SHYOKAI", "1"}, {"TOP", "abc"}},
                        Caught::kWiped,
                        true},
        EditWithFailure{"WipeKeyOutOfRange", true, {{"FSI", "300"}}, Caught::kPasswordAsked, true},
        EditWithFailure{
            "LockKeyOutOfRange", true, {{"PASSCHK", "300"}}, Caught::kPasswordAsked, true},
        EditWithFailure{
            "LockKeyNegative", false, {{"PASSCHK", "-1"}}, Caught::kPasswordAsked, true},
        EditWithFailure{
            "LockKeyNotANumber", true, {{"PASSCHK", "abc"}}, Caught::kPasswordAsked, false},
        EditWithFailure{"LockKeyTwo", true, {{"PASSCHK", "2"}}, Caught::kPasswordAsked, false}),
    [](const auto& info) { return std::string(info.param.name); });

// What the seal cannot tell from the rightful user's doings, and so lets
// through: the seal itself gone or not opening (a changed stamp), the lock
// switched off together with new stored texts of the password (as an older
// copy leaves the file), or valid stored texts of another password.
struct NotCaught {
  const char* name;
  std::vector<std::pair<std::string, std::optional<std::string>>> edits;
  // The password the dialog then takes; none: no dialog.
  std::optional<QString> password;
};

void PrintTo(const NotCaught& n, std::ostream* os) { *os << n.name; }

class NotCaughtTest : public IntrusionTest, public ::testing::WithParamInterface<NotCaught> {};

TEST_P(NotCaughtTest, IsJudgedByNothing) {
  const NotCaught& n = GetParam();
  SealedLock(true, u"pw1");
  std::string bytes = iniBytes();
  for (const auto& [key, value] : n.edits) {
    std::string v = value.value_or("");
    if (v == "<pw1>") v = Stored(u"pw1");
    if (v == "<other>") v = Stored(u"other");
    bytes = value ? WithMyData(bytes, key, v) : WithoutKey(bytes, key);
  }
  SetIni(bytes);
  if (n.password) {
    ASSERT_TRUE(StartAnswering({{*n.password}}));
    EXPECT_EQ(passwordDialogsShown, 1);
  } else {
    Start();
    EXPECT_EQ(passwordDialogsShown, 0);
  }
  for (const QString& text : boxes.texts()) EXPECT_NE(text, kWiped);
  CloseMain();
  main.reset();
  EXPECT_EQ(RawValue(iniBytes(), "MEMO"), RawValue(bytes, "MEMO"));
}

INSTANTIATE_TEST_SUITE_P(
    Lock, NotCaughtTest,
    ::testing::Values(
        NotCaught{"SealRemovedLockOff", {{"FUUIN", {}}, {"PASSCHK", "0"}}, {}},
        NotCaught{"SealRemovedPasswordEmptied",
                  {{"FUUIN", {}}, {"DAIMEI0", ""}, {"SETTEI", ""}},
                  QStringLiteral("anything")},
        NotCaught{"SealGarbledLockOff", {{"FUUIN", "garbage*:;,!"}, {"PASSCHK", "0"}}, {}},
        NotCaught{"StampChangedLockOff", {{"HIDUKE", "99/01/01/00:00"}, {"PASSCHK", "0"}}, {}},
        NotCaught{"LockOffCopiesStoredAnew",
                  {{"PASSCHK", "0"}, {"DAIMEI0", "<pw1>"}, {"SETTEI", "<pw1>"}},
                  {}},
        NotCaught{
            "WipeOffCopyStoredAnew", {{"FSI", "0"}, {"SETTEI", "<pw1>"}}, QStringLiteral("pw1")},
        NotCaught{"AnotherPasswordsStoredTexts",
                  {{"DAIMEI0", "<other>"}, {"SETTEI", "<other>"}},
                  QStringLiteral("other")}),
    [](const auto& info) { return std::string(info.param.name); });

// The wipe empties the twenty memo keys in their order, in one write, and
// keeps the password and every other key.
TEST_F(IntrusionTest, TheWipeWritesTheTwentyKeysInOrder) {
  SetIni(LockedIni(u"pw", {}, true, "FUKKI=600\r\n"));
  ASSERT_TRUE(StartAnswering({{"pw"}}));
  CloseMain();
  main.reset();
  SetIni(WithValue(iniBytes(), "PASSCHK", "0"));
  EXPECT_FALSE(TryStart());
  const std::string bytes = iniBytes();
  size_t last = 0;
  for (const char* key :
       {"MEMO",    "MEMO2",   "MEMO3",   "MEMO4",   "MEMO5",   "MEMO6",   "MEMO7",
        "MEMO8",   "MEMO9",   "MEMO10",  "DAIMEI1", "DAIMEI2", "DAIMEI3", "DAIMEI4",
        "DAIMEI5", "DAIMEI6", "DAIMEI7", "DAIMEI8", "DAIMEI9", "DAIMEI10"}) {
    const size_t at = bytes.find("\r\n" + std::string(key) + "=\r\n");
    ASSERT_NE(at, std::string::npos) << key;
    EXPECT_GT(at, last) << key;
    last = at;
  }
  EXPECT_EQ(RawValue(bytes, "FUKKI"), "600");
  EXPECT_EQ(Decoded("SETTEI"), u"pw");
}

// A wipe that cannot be written says so and erases nothing; the program
// still ends.
TEST_F(IntrusionTest, AWipeThatCannotBeWrittenSaysSo) {
  namespace fs = std::filesystem;
  SealedLock(true);
  SetIni(WithValue(iniBytes(), "PASSCHK", "0"));
  const std::string before = iniBytes();
  fs::permissions(ini(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // With nowhere else to go, the program keeps the read-only file.
  location.userDir.clear();
  EXPECT_FALSE(TryStart());
  EXPECT_EQ(boxes.texts(), std::vector<QString>{kWipeFailed});
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Warning);
  EXPECT_EQ(iniBytes(), before);
  fs::permissions(ini(), fs::perms::owner_write, fs::perm_options::add);
}

// Files the program or an older copy has written: never an attempt.
TEST_F(IntrusionTest, ALegacyFileWithoutASealStartsAndGainsOne) {
  SetIni(LockedIni(u"pw", SomeMemos()));
  ASSERT_TRUE(StartAnswering({{"pw"}}));
  EXPECT_NE(RawValue(iniBytes(), "FUUIN").value_or(""), "");
  CloseMain();
  main.reset();
  // Legacy without the lock: a hand-made PASSCHK=0 judges nothing yet.
  SetIni(IniWith(SomeMemos(), "PASSCHK=0\r\nFSI=1\r\n"));
  Start();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(Captions(1), TitledCaptions("one"));
}

TEST_F(IntrusionTest, AnOlderCopysChoicesStand) {
  SealedLock(true);
  // An older copy started with the file (it stores both copies anew) and
  // its user switched the lock off there.
  std::string bytes = iniBytes();
  bytes = WithValue(bytes, "DAIMEI0", Stored(u"pw"));
  bytes = WithValue(bytes, "SETTEI", Stored(u"pw"));
  bytes = WithValue(bytes, "PASSCHK", "0");
  bytes = WithValue(bytes, "FSI", "0");
  SetIni(bytes);
  Start();
  EXPECT_EQ(passwordDialogsShown, 0);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(Captions(4), TitledCaptions(QStringLiteral("四番")));
  CloseMain();
  main.reset();
  // Its seal is renewed: the same start again is no attempt either.
  Start();
  EXPECT_TRUE(boxes.shown.empty());
  ExpectMemos(SomeMemos());
}

TEST_F(IntrusionTest, ADamagedSealJudgesNothing) {
  SealedLock(true);
  std::string bytes = WithValue(iniBytes(), "FUUIN", "garbage*:;,!");
  SetIni(WithValue(bytes, "PASSCHK", "0"));
  Start();
  EXPECT_EQ(passwordDialogsShown, 0);
  ExpectMemos(SomeMemos());
}

// What the user does in the program: the options switched in the menu, a
// password change, or a start that fails before the password.
TEST_F(IntrusionTest, TheUsersOwnChangesAreNoAttempt) {
  SealedLock(true);
  ASSERT_TRUE(StartAnswering({{"pw", "Command2"}, {"neu"}}));
  CloseMain();
  ExpectLockAsBefore(u"neu");
  Action("mnuFusei")->trigger();  // wipe off
  CloseMain();
  ExpectLockAsBefore(u"neu");
  Action("mnuPass")->trigger();  // lock off
  CloseMain();
  main.reset();
  boxes.shown.clear();
  Start();
  EXPECT_TRUE(boxes.shown.empty());
  Action("mnuPass")->trigger();  // on again
  Action("mnuFusei")->trigger();
  CloseMain();
  ExpectLockAsBefore(u"neu");
  ExpectMemos(SomeMemos());
}

// A start-up that fails before the password was asked (here the window's
// position) still asks for it, and keeps the lock.
TEST_F(IntrusionTest, AStartThatFailedBeforeThePasswordKeepsTheLock) {
  SetIni(LockedIni(u"pw", SomeMemos(), true, "SHYOKAI=1\r\n"));
  EXPECT_TRUE(StartAnswering({{"pw"}}));
  EXPECT_EQ(boxes.texts(), std::vector<QString>{kLoadError});
  EXPECT_EQ(passwordDialogsShown, 1);
  CloseMain();
  EXPECT_EQ(RawValue(iniBytes(), "PASSCHK"), "1");
  EXPECT_EQ(RawValue(iniBytes(), "FSI"), "1");
  ExpectLockAsBefore();
  ExpectMemos(SomeMemos());
}

// Nothing the rightful user does with the file erases a memo.

// A copy of the file from before the password was set, put back while the
// program runs: the seal written at the end vouches for the file it lands
// in, never for the password the run held.
TEST_F(IntrusionTest, ACopyPutBackWhileRunningIsNoAttempt) {
  const std::string older = IniWith(SomeMemos(), "PASSCHK=0\r\n");
  SealedLock(true, u"pw1");
  ASSERT_TRUE(StartAnswering({{"pw1"}}));
  SetIni(older);
  CloseMain();
  main.reset();
  // The options of the run are stored, with the file's own password: none.
  EXPECT_EQ(RawValue(iniBytes(), "PASSCHK"), "1");
  EXPECT_EQ(RawValue(iniBytes(), "FSI"), "1");
  boxes.shown.clear();
  passwordDialogsShown = 0;
  ASSERT_TRUE(StartAnswering({{"pw2"}}));
  EXPECT_EQ(passwordDialogsShown, 1);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(Captions(4), TitledCaptions(QStringLiteral("四番")));
  ExpectMemos(SomeMemos());
  CloseMain();
  ASSERT_NO_FATAL_FAILURE(ExpectLockAsBefore(u"pw2"));
  ExpectMemos(SomeMemos());
}

struct DamagedCopy {
  const char* name;
  const char* key;
  const char* value;  // as found in the file
};

void PrintTo(const DamagedCopy& c, std::ostream* os) { *os << c.name; }

class DamagedCopyTest : public IntrusionTest, public ::testing::WithParamInterface<DamagedCopy> {};

// A file of an older copy (no seal) with one password copy damaged: the
// other one holds the password, the dialog asks for it, both copies are
// stored again, and the next start is as any other.
TEST_P(DamagedCopyTest, TheOtherCopyHoldsThePassword) {
  const DamagedCopy& c = GetParam();
  SetIni(WithValue(LockedIni(u"pw", SomeMemos()), c.key, c.value));
  ASSERT_TRUE(StartAnswering({{"other"}, {"pw"}}));
  EXPECT_EQ(passwordDialogsShown, 1);
  EXPECT_EQ(boxes.texts(), std::vector<QString>{QStringLiteral("パスワードが違います")});
  EXPECT_EQ(Decoded("DAIMEI0"), u"pw");
  EXPECT_EQ(Decoded("SETTEI"), u"pw");
  CloseMain();
  ASSERT_NO_FATAL_FAILURE(ExpectLockAsBefore());
  ExpectMemos(SomeMemos());
  CloseMain();
  ASSERT_NO_FATAL_FAILURE(ExpectLockAsBefore());
}

INSTANTIATE_TEST_SUITE_P(Lock, DamagedCopyTest,
                         ::testing::Values(DamagedCopy{"FirstUndecodable", "DAIMEI0", "x"},
                                           DamagedCopy{"SecondUndecodable", "SETTEI", "x"},
                                           DamagedCopy{"FirstEmpty", "DAIMEI0", ""},
                                           DamagedCopy{"SecondEmpty", "SETTEI", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both copies damaged in a file without a seal: the password is lost, and
// the first entry becomes the new one, as on a first start; it is stored.
TEST_F(IntrusionTest, ANewPasswordForTwoDamagedCopiesIsStored) {
  std::string bytes = WithValue(LockedIni(u"pw", SomeMemos()), "DAIMEI0", "x");
  SetIni(WithValue(bytes, "SETTEI", "y"));
  ASSERT_TRUE(StartAnswering({{"neu"}}));
  for (const QString& text : boxes.texts())
    EXPECT_NE(text, QStringLiteral("入力時ＩＮＩファイルに書き込みできませんでした"));
  EXPECT_EQ(Decoded("SETTEI"), u"neu");
  CloseMain();
  ASSERT_NO_FATAL_FAILURE(ExpectLockAsBefore(u"neu"));
  ExpectMemos(SomeMemos());
}

// The lock switched on after a start that failed, on any key, is stored at
// once, sealed, like any other choice: also by a run that then ends without
// its shutdown (a lost X connection, a kill).
struct FailingKey {
  const char* name;
  std::string lines;    // in "MyData"
  std::string frmMain;  // the section, when there is one
};

void PrintTo(const FailingKey& k, std::ostream* os) { *os << k.name; }

class LockAfterFailedStartTest : public IntrusionTest,
                                 public ::testing::WithParamInterface<FailingKey> {};

TEST_P(LockAfterFailedStartTest, IsStoredAtOnceAndHolds) {
  const FailingKey& k = GetParam();
  SetIni(IniWith(SomeMemos(), k.lines) + (k.frmMain.empty() ? "" : "[frmMain]\r\n" + k.frmMain));
  EXPECT_TRUE(TryStart());
  EXPECT_EQ(boxes.texts(), std::vector<QString>{kLoadError});
  EXPECT_EQ(passwordDialogsShown, 0);
  boxes.shown.clear();
  Action("mnuPass")->trigger();
  Action("mnuFusei")->trigger();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(Action("mnuPass")->isChecked());
  EXPECT_TRUE(Action("mnuFusei")->isChecked());
  EXPECT_EQ(RawValue(iniBytes(), "PASSCHK"), "1");
  EXPECT_EQ(RawValue(iniBytes(), "FSI"), "1");
  // The run ends without its shutdown.
  Stop();
  boxes.shown.clear();
  passwordDialogsShown = 0;
  ASSERT_TRUE(StartAnswering({{"pw"}}));
  EXPECT_EQ(passwordDialogsShown, 1);
  EXPECT_TRUE(Action("mnuPass")->isChecked());
  EXPECT_TRUE(Action("mnuFusei")->isChecked());
  CloseMain();
  ASSERT_NO_FATAL_FAILURE(ExpectLockAsBefore());
  EXPECT_TRUE(Action("mnuFusei")->isChecked());
  CloseMain();
  // And it is sealed: taken off by hand, it is caught.
  main.reset();
  SetIni(WithValue(iniBytes(), "PASSCHK", "0"));
  boxes.shown.clear();
  EXPECT_FALSE(TryStart());
  EXPECT_EQ(boxes.texts(), std::vector<QString>{kWiped});
  ExpectWiped();
}

INSTANTIATE_TEST_SUITE_P(
    Lock, LockAfterFailedStartTest,
    ::testing::Values(FailingKey{"WindowFlagOutOfRange", "WINDOWFLAG=300\r\n", ""},
                      FailingKey{"AutoReturnOutOfRange", "FUKKI=99999\r\n", ""},
                      FailingKey{"LockKeyNegative", "PASSCHK=-1\r\n", ""},
                      FailingKey{"WipeKeyOutOfRange", "FSI=300\r\n", ""},
                      FailingKey{"LeftMissing", "SHYOKAI=1\r\n", "TOP=100\r\n"},
                      FailingKey{"TopNotANumber", "SHYOKAI=1\r\n", "LEFT=100\r\nTOP=abc\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A switch of the options that cannot be stored is said, and the mark shows
// what is stored: the user must never believe the lock on when it is not.
TEST_F(IntrusionTest, ASwitchThatCannotBeStoredSaysSoAndKeepsTheMark) {
  namespace fs = std::filesystem;
  SetIni(IniWith(SomeMemos()));
  Start();
  const std::string before = iniBytes();
  // Made read-only while the program runs: it keeps to the file it chose.
  fs::permissions(ini(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  Action("mnuPass")->trigger();
  fs::permissions(ini(), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(boxes.texts(),
            std::vector<QString>{QStringLiteral("入力時ＩＮＩファイルに書き込みできませんでした")});
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Warning);
  EXPECT_FALSE(Action("mnuPass")->isChecked());
  EXPECT_EQ(ctx().state.passwordRequired, 0);
  EXPECT_EQ(iniBytes(), before);
  // Writable again: the switch is stored.
  boxes.shown.clear();
  Action("mnuPass")->trigger();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(RawValue(iniBytes(), "PASSCHK"), "1");
  // The wipe likewise.
  fs::permissions(ini(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  Action("mnuFusei")->trigger();
  fs::permissions(ini(), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(boxes.texts(),
            std::vector<QString>{QStringLiteral("入力時ＩＮＩファイルに書き込みできませんでした")});
  EXPECT_FALSE(Action("mnuFusei")->isChecked());
  EXPECT_EQ(ctx().state.wipeOnIntrusion, 0);
  EXPECT_EQ(RawValue(iniBytes(), "FSI").value_or("0"), "0");
}

// Kirim.ini beside the program is read-only and holds the memos: the run
// keeps its settings in the user's copy. A lock stored only there would
// leave the file beside the program open to whoever starts the program with
// it (another user, or the owner once it is writable again): the lock is
// not switched on, and the user is told which file stands in the way. A
// lock already in force over such a file is said at every start.
TEST_F(IntrusionTest, TheLockOverAReadOnlyFileSaysWhichFileItCannotLock) {
  namespace fs = std::filesystem;
  const QString name = QDir::toNativeSeparators(QString::fromStdU16String(ini().u16string()));
  auto readOnly = [&](bool on) {
    const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    fs::permissions(ini(), on ? write : fs::perms::owner_write,
                    on ? fs::perm_options::remove : fs::perm_options::add);
  };
  auto expectNamed = [&] {
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Warning);
    EXPECT_TRUE(boxes.shown[0].text.endsWith(name)) << boxes.shown[0].text.toStdString();
    EXPECT_NE(boxes.shown[0].text.indexOf(QStringLiteral("パスワードなし")), -1);
  };
  SetIni(IniWith(SomeMemos()));
  readOnly(true);
  Start();
  EXPECT_TRUE(boxes.shown.empty());
  Action("mnuPass")->trigger();
  expectNamed();
  EXPECT_FALSE(Action("mnuPass")->isChecked());
  EXPECT_EQ(ctx().state.passwordRequired, 0);
  CloseMain();
  main.reset();
  EXPECT_EQ(RawValue(ReadBytes(PrivateCopyDir(location, ini()) / "Kirim.ini"), "PASSCHK"), "0");

  // The lock on in the user's copy, the file beside the program put back
  // without it: said after the password, at every start.
  const std::string copy = ReadBytes(PrivateCopyDir(location, ini()) / "Kirim.ini");
  WriteBytes(PrivateCopyDir(location, ini()) / "Kirim.ini", WithMyData(copy, "PASSCHK", "1"));
  for (int start = 0; start < 2; ++start) {
    boxes.shown.clear();
    ASSERT_TRUE(StartAnswering({{"pw"}}));
    expectNamed();
    CloseMain();
    main.reset();
  }
  readOnly(false);
}

// A read-only Kirim.ini: the run keeps a copy in the user's directory, and
// the wipe can empty only that copy. It says so.
TEST_F(IntrusionTest, AWipeThatCouldNotReachTheFileSaysWhere) {
  namespace fs = std::filesystem;
  SealedLock(true);
  SetIni(WithValue(iniBytes(), "PASSCHK", "0"));
  const std::string before = iniBytes();
  fs::permissions(ini(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_FALSE(TryStart());
  fs::permissions(ini(), fs::perms::owner_write, fs::perm_options::add);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].text, kWiped);
  EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("データを消去しましたが")))
      << boxes.shown[0].text.toStdString();
  EXPECT_TRUE(boxes.shown[0].text.endsWith(
      QDir::toNativeSeparators(QString::fromStdU16String(ini().u16string()))))
      << boxes.shown[0].text.toStdString();
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Warning);
  EXPECT_EQ(iniBytes(), before);
  const std::string copy = ReadBytes(PrivateCopyDir(location, ini()) / "Kirim.ini");
  for (int n = 1; n <= kSlotCount; ++n) EXPECT_EQ(RawValue(copy, TitleKeyOf(n)), "") << n;
}

}  // namespace
}  // namespace kirimo::testing
