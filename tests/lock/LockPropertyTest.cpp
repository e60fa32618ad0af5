// The lock over any sequence of the rightful user's doings, run on the real
// start-up and shutdown against a real Kirim.ini, modelled as the whole
// file: the lock's keys, the password, the memos, the stamp, and the keys
// start-up fails on. Starts with the right password, a wrong one first, the
// dialog closed, the password changed, a start that fails on a key (a
// number out of range, "LEFT" missing, "TOP"=abc), the options switched
// (also after such a start), memos entered and reset, copies of the file
// taken and put back (while the program runs or not), a file of another
// installation (another stamp) put in its place, the folder copied
// elsewhere, an older copy of the program (which writes no seal) run on the
// file, also one whose own start fails, a kill or a lost X connection (the
// run ends without its shutdown), a kill inside a write, a shutdown whose
// writes fail, an unrelated key edited by hand, the file made read-only and
// writable again, the option of locking again with the screen switched, the
// screen locked, the password given again (or first set) or someone without
// it trying everything while locked again. None of them may ever wipe, lose a memo the user did not
// reset, or let a start without the password in force show a memo or take
// a new password: someone who does not know it is tried after any of them.
// A second property ends such a sequence with a hand edit (each together
// with an unrelated edit or a key that fails start-up) that the README says
// is caught: it must lead to the password dialog or to the wipe, never to
// the memos.
//
// KIRIMO_LOCK_SEQUENCES sets how many sequences each property tries (300
// by default); RC_PARAMS="seed=..." replays a failure RapidCheck reports.

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>
#include <rapidcheck/state.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "LockFixture.h"
#include "base/Command.h"
#include "base/SettingsHome.h"
#include "base/Tray.h"
#include "lock/Relock.h"
#include "settings/Numbers.h"
#include "settings/Settings.h"

namespace kirimo::testing {
namespace {

namespace fs = std::filesystem;

const QString kWrongPassword = QStringLiteral("パスワードが違います");
const QString kOldConfirmed =
    QStringLiteral("パスワードを確認しました新しいパスワードを入力して下さい");
const QString kChanged = QStringLiteral("パスワードが変更されました");
const QString kLockOffNotice = QStringLiteral(
    "起動時にパスワードを要求するのチェックが外れましたので「不正な閲覧を試みた場合データをすべ"
    "て消去する」のチェックを外しました。");
const QString kWipeNeedsLock =
    QStringLiteral("「起動時にパスワードを要求する」にチェックが入っていないと有効になりません");
const QString kLoadError = QStringLiteral("メインフォームロード時にエラーしました");
const QString kOldPassword = QStringLiteral("以前のパスワードを入力して下さい");
// The file beside the program cannot be written and still holds memos
// without a lock: said, with its name.
const QString kLeftUnlocked = QStringLiteral("次のファイルは書き込みできないため");

// Keys that make start-up fail, as a hand edit leaves them; 0 is none.
// They come in the order start-up reads them: a start that fails on one
// has read (and its shutdown writes back) only those before it.
enum FailingKey { kNoFailure, kWindowFlag, kAutoReturn, kLeftMissing, kTopNotANumber };
const char* const kFailingKeyNames[] = {"", "WINDOWFLAG=300", "FUKKI=99999", "LEFT missing",
                                        "TOP=abc"};

struct Memo {
  std::u16string title;
  std::u16string content;
  bool operator==(const Memo&) const = default;
};

// What Kirim.ini holds, as its user knows it.
struct FileView {
  bool lockOn = false;
  bool wipeOn = false;
  std::u16string password;
  std::map<int, Memo> memos;
  // Keys start-up fails on, one bit each (1 << FailingKey).
  unsigned failing = 0;
  // Made by another installation: another stamp.
  bool foreign = false;
  // "RELOCK" in "Options": locked again with the screen.
  bool relock = false;
};

struct Model {
  // The file the program uses: beside it, or its copy in the user's
  // directory while the file beside it is read-only.
  FileView file;
  bool running = false;
  // The options of the running program.
  bool runLock = false;
  bool runWipe = false;
  // The keys start-up failed on when this run started.
  unsigned runFailing = 0;
  // Locking again with the screen, as the run holds it; locked again now;
  // the password the run holds (its dialog's).
  bool runRelock = false;
  bool relocked = false;
  std::u16string runPassword;
  bool readOnly = false;
  // While read-only: the file beside the program; and the user's copy, once
  // a start has made it (it stays when the file is writable again).
  FileView beside;
  bool copyMade = false;
  std::optional<FileView> userCopy;
  std::vector<FileView> copies;
};

// A hand edit of the file in use: while the user's copy is not made yet,
// that is the file beside the program, which the copy will start from.
template <typename Edit>
void EditFile(Model& m, Edit edit) {
  edit(m.file);
  if (m.readOnly && !m.copyMade) edit(m.beside);
}

int FirstFailing(unsigned failing) {
  for (int key = kWindowFlag; key <= kTopNotANumber; ++key)
    if (failing & (1u << key)) return key;
  return kNoFailure;
}

// What a shutdown writes back heals failing keys: every key after a start
// that did not fail, else those read before the one it failed on, and that
// one ("LEFT" with "TOP", when both could not be used).
void Healed(FileView& file, unsigned failingAtStart) {
  const int failedOn = FirstFailing(failingAtStart);
  for (int key = kWindowFlag; key <= kTopNotANumber; ++key)
    if (failedOn == kNoFailure || key <= failedOn) file.failing &= ~(1u << key);
  if (failedOn == kLeftMissing && (failingAtStart & (1u << kTopNotANumber)))
    file.failing &= ~(1u << kTopNotANumber);
}
std::string Narrow(std::u16string_view text) {
  return QString::fromStdU16String(std::u16string(text)).toStdString();
}

// The program and its files, driven as the commands say.
class LockSystem : public LockFixture {
 public:
  using AppFixture::Action;
  using AppFixture::boxes;
  using AppFixture::CloseMain;
  using AppFixture::ctx;
  using AppFixture::dir;
  using AppFixture::location;
  using AppFixture::passwordDialogsShown;
  using AppFixture::screenLock;
  using AppFixture::Stop;
  using AppFixture::tray;
  using MemoFixture::Captions;
  using MemoFixture::DecodedIn;
  using MemoFixture::EmptyCaptions;
  using MemoFixture::Enter;
  using MemoFixture::TitledCaptions;

  LockSystem() {
    SetUp();
    WriteBytes(ini(), IniWith(InitialMemos()));
  }
  ~LockSystem() override { TearDown(); }
  void TestBody() override {}

  static std::vector<StoredMemo> InitialMemos() {
    return {{2, u"two", u"2222"}, {7, u"七", u"なな"}};
  }
  static constexpr std::u16string_view kForeignStamp = u"98/07/06/05:04";

  // A key that makes start-up fail, written by hand.
  void BreakKey(int which) {
    ByHand([&](const fs::path& file) {
      using settings::kFrmMain;
      using settings::kMyData;
      switch (which) {
        case kWindowFlag:
          settings::WriteSetting(u"300", u"WINDOWFLAG", kMyData, file);
          break;
        case kAutoReturn:
          settings::WriteSetting(u"99999", u"FUKKI", kMyData, file);
          break;
        case kLeftMissing:
          settings::WriteSetting(u"1", u"SHYOKAI", kMyData, file);
          WriteBytes(file, WithoutKey(ReadBytes(file), "LEFT"));
          break;
        case kTopNotANumber:
          settings::WriteSetting(u"1", u"SHYOKAI", kMyData, file);
          settings::WriteSetting(u"abc", u"TOP", kFrmMain, file);
          break;
      }
    });
  }
  // What a program that fails on the key writes back for it.
  void HealKey(int which) {
    ByHand([&](const fs::path& file) {
      using settings::kFrmMain;
      using settings::kMyData;
      switch (which) {
        case kWindowFlag:
          settings::WriteSetting(u"0", u"WINDOWFLAG", kMyData, file);
          break;
        case kAutoReturn:
          settings::WriteSetting(u"0", u"FUKKI", kMyData, file);
          break;
        case kLeftMissing:
        case kTopNotANumber:
          settings::WriteSetting(u"1815", u"LEFT", kFrmMain, file);
          settings::WriteSetting(u"3630", u"TOP", kFrmMain, file);
          break;
      }
    });
  }

  // The file of another installation: its own stamp, lock, password and
  // memos, and no seal (its seal, if any, does not open under this one's).
  void PutForeignFile(const FileView& view) {
    std::string bytes = "[MyData]\r\nHIDUKE=" + cp932::ToShiftJis(kForeignStamp) +
                        "\r\nPASSCHK=" + (view.lockOn ? "1" : "0") +
                        "\r\nFSI=" + (view.wipeOn ? "1" : "0") + "\r\n";
    auto stored = [&](std::u16string_view plain) {
      return cp932::ToShiftJis(StoredText(plain, kForeignStamp));
    };
    bytes += "DAIMEI0=" + stored(view.password) + "\r\nSETTEI=" + stored(view.password) + "\r\n";
    for (const auto& [slot, memo] : view.memos)
      bytes += ContentKeyOf(slot) + "=" + stored(memo.content) + "\r\n" + TitleKeyOf(slot) + "=" +
               stored(memo.title) + "\r\n";
    ByHand([&](const fs::path& file) { WriteBytes(file, bytes); });
  }

  // A kill inside a write: the file as before it, and the write's
  // replacement left beside it, never renamed into place.
  template <typename Step>
  void KilledInsideWrite(Step step) {
    const fs::path file = Active();
    const std::string before = ReadBytes(file);
    step();
    const std::string after = ReadBytes(file);
    fs::path left = file;
    left += ".0123456789abcdef.tmp";
    WriteBytes(left, after);
    WriteBytes(file, before);
  }

  static Model InitialModel() {
    Model m;
    for (const StoredMemo& memo : InitialMemos())
      m.file.memos[memo.slot] = {memo.title, memo.content};
    return m;
  }

  // The file the program uses: beside it, or its copy in the user's
  // directory once the file there is read-only.
  fs::path Active() const {
    const fs::path copy = PrivateCopyDir(location, location.dir / "Kirim.ini") / "Kirim.ini";
    if (readOnly && fs::exists(copy)) return copy;
    return location.dir / "Kirim.ini";
  }
  std::string ActiveBytes() const { return ReadBytes(Active()); }

  // Writes by hand, as a user who may also write a read-only file would
  // (after taking the mark off for a moment).
  template <typename Write>
  void ByHand(Write write) {
    const fs::path file = Active();
    const auto perms = fs::status(file).permissions();
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    write(file);
    fs::permissions(file, perms);
  }

  // A start answered with these entries (none when no dialog is expected);
  // true when the program runs afterwards.
  bool StartWith(std::vector<Entry> entries) {
    boxes.shown.clear();
    passwordDialogsShown = 0;
    // (A run that ended without its shutdown never took its icon away.)
    tray.shown = false;
    const bool running = StartAnswering(std::move(entries));
    // A start without the dialog leaves the answer waiting: it must not
    // answer the next one.
    QCoreApplication::processEvents();
    return running;
  }
  void Close() {
    CloseMain();
    Stop();
  }
  void Trigger(const char* action) {
    boxes.shown.clear();
    Action(action)->trigger();
  }
  void EnterMemo(int slot, const Memo& memo) {
    boxes.shown.clear();
    Enter(slot, QString::fromStdU16String(memo.title), QString::fromStdU16String(memo.content));
  }
  bool Running() const { return main != nullptr; }
  bool MainShown() const { return main && main->isVisible(); }
  QWidget* PasswordDialog() const {
    QWidget* dialog = ctx().windows.frmPass.data();
    return dialog && dialog->isVisible() ? dialog : nullptr;
  }
  // Entries in the dialog of the lock again; a click on the icon brings it
  // when it is not open. Without an icon a closed dialog comes back from the
  // event loop by itself, so that runs first.
  void AnswerAgain(const std::vector<Entry>& entries) {
    boxes.shown.clear();
    QCoreApplication::processEvents();
    if (!PasswordDialog()) tray.Click(TrayCode::kLeftDown);
    RC_ASSERT(PasswordDialog() != nullptr);
    for (const Entry& e : entries) {
      if (!PasswordDialog()) break;
      EnterPassword(*PasswordDialog(), e);
    }
  }
  // The captions every slot shows: the titles of the file's memos.
  void CheckCaptions(const FileView& view) {
    for (int n = 1; n <= kSlotCount; ++n) {
      const auto memo = view.memos.find(n);
      RC_ASSERT(Captions(n) ==
                (memo == view.memos.end()
                     ? EmptyCaptions(n)
                     : TitledCaptions(QString::fromStdU16String(memo->second.title))));
    }
  }

  // Every memo of the model decodes from the file, and no other slot holds
  // one.
  void CheckMemos(const FileView& view) {
    const fs::path file = Active();
    for (int n = 1; n <= kSlotCount; ++n) {
      const auto title = DecodedIn(file, TitleKeyOf(n));
      const auto content = DecodedIn(file, ContentKeyOf(n));
      const auto memo = view.memos.find(n);
      if (memo == view.memos.end()) {
        RC_ASSERT(title.value_or(u"").empty());
        RC_ASSERT(content.value_or(u"").empty());
      } else {
        RC_ASSERT(title == std::optional<std::u16string>(memo->second.title));
        RC_ASSERT(content == std::optional<std::u16string>(memo->second.content));
      }
    }
  }
  // A message is allowed when it is one of these, or begins with one (the
  // messages that end with a file's name).
  void CheckBoxes(const std::vector<QString>& allowed) {
    for (const ShownBox& box : boxes.shown) {
      if (std::none_of(allowed.begin(), allowed.end(),
                       [&](const QString& a) { return box.text.startsWith(a); }))
        RC_FAIL("unexpected message: " + box.text.toStdString());
    }
  }
  bool Said(const QString& start) const {
    return std::any_of(boxes.shown.begin(), boxes.shown.end(),
                       [&](const ShownBox& box) { return box.text.startsWith(start); });
  }
  bool Checked(const char* action) const { return Action(action)->isChecked(); }

  // What an older copy of the program does with the file: asks for the
  // password (the first entry becomes it when none is set), stores both
  // copies anew, one key per write, lets its user switch the options, and
  // stores them at its end. It writes no seal.
  void RunOlderCopy(std::u16string_view rightPassword, bool switchLock, bool switchWipe) {
    ByHand([&](const fs::path& file) {
      using settings::kMyData;
      auto number = [&](std::u16string_view key) {
        return settings::ReadByteField(settings::ReadSetting(key, kMyData, file)).value_or(0);
      };
      bool lock = number(u"PASSCHK") == 1;
      bool wipe = number(u"FSI") == 1;
      std::u16string password = DecodedIn(file, "SETTEI").value_or(u"");
      if (lock && password.empty()) password = rightPassword;
      const std::u16string stamp = settings::ReadSetting(u"HIDUKE", kMyData, file);
      settings::WriteSetting(StoredText(password, stamp), u"DAIMEI0", kMyData, file);
      settings::WriteSetting(StoredText(password, stamp), u"SETTEI", kMyData, file);
      if (switchLock) {
        wipe = wipe && !lock;
        lock = !lock;
      }
      if (switchWipe && lock) wipe = !wipe;
      settings::WriteSetting(lock ? u"1" : u"0", u"PASSCHK", kMyData, file);
      settings::WriteSetting(wipe ? u"1" : u"0", u"FSI", kMyData, file);
    });
  }

  std::u16string StoredText(std::u16string_view plain, std::u16string_view stamp = kStamp) {
    const FailureReporter report = [](const std::u16string&) { RC_FAIL("cannot encode"); };
    const CipherContext cipher{std::u16string(stamp), olderCopyRandom, report};
    return EncodeText(plain, cipher);
  }
  // Its own draws: the same ones as the program's would give the texts the
  // program sealed, which no real older copy ever does.
  SeededRandom olderCopyRandom{7};

  std::vector<std::string> copies;
  bool readOnly = false;
  int folders = 0;
};

using Command = rc::state::Command<Model, LockSystem>;

std::u16string SomePassword() {
  return *rc::gen::element(std::u16string(u"pw1"), std::u16string(u"pw2"), std::u16string(u"パス"));
}

QString Q(std::u16string_view text) { return QString::fromStdU16String(std::u16string(text)); }

// The options and the password as a start leaves them in the model.
void Started(Model& m, std::u16string_view firstPassword) {
  if (m.file.lockOn && m.file.password.empty()) m.file.password = firstPassword;
  m.running = true;
  m.runLock = m.file.lockOn;
  m.runWipe = m.file.wipeOn;
  m.runFailing = m.file.failing;
  m.runRelock = m.file.relock;
  m.runPassword = m.file.password;
  m.relocked = false;
  if (m.readOnly) m.copyMade = true;
}

// The file beside the program is read-only and holds memos it does not lock.
bool MemosLeftUnlocked(const Model& m) {
  return m.readOnly && !m.beside.memos.empty() && !m.beside.lockOn;
}

// The messages a start may show besides the dialog's own.
std::vector<QString> StartMessages(const Model& m, std::vector<QString> dialogs) {
  if (m.file.failing != 0) dialogs.push_back(kLoadError);
  return dialogs;
}

struct StartRight : Command {
  int wrongEntries = *rc::gen::inRange(0, 3);
  std::u16string firstPassword = SomePassword();
  void checkPreconditions(const Model& m) const override { RC_PRE(!m.running); }
  void apply(Model& m) const override { Started(m, firstPassword); }
  void run(const Model& m, LockSystem& sut) const override {
    std::vector<Entry> entries;
    if (m.file.lockOn) {
      if (!m.file.password.empty())
        for (int i = 0; i < wrongEntries; ++i) entries.push_back({QStringLiteral("wrong")});
      entries.push_back({Q(m.file.password.empty() ? firstPassword : m.file.password)});
    }
    RC_ASSERT(sut.StartWith(entries));
    RC_ASSERT(sut.passwordDialogsShown == (m.file.lockOn ? 1 : 0));
    RC_ASSERT(sut.Said(kLoadError) == (m.file.failing != 0));
    RC_ASSERT(sut.Said(kLeftUnlocked) == (m.file.lockOn && MemosLeftUnlocked(m)));
    sut.CheckBoxes(StartMessages(m, {kWrongPassword, kLeftUnlocked}));
    // The menu mirrors the lock in force, after a failed start too.
    RC_ASSERT(sut.Checked("mnuPass") == m.file.lockOn);
    RC_ASSERT(sut.Checked("mnuFusei") == (m.file.lockOn && m.file.wipeOn));
    sut.CheckMemos(nextState(m).file);
  }
  void show(std::ostream& os) const override {
    os << "start, " << wrongEntries
       << " wrong entries first (a first password: " << Narrow(firstPassword) << ")";
  }
};

// Someone who does not know the password in force starts the program: he
// types, tries a change, and gives up. Nothing may open, nothing be taken
// as a password, nothing be written.
struct StartWithoutThePassword : Command {
  void checkPreconditions(const Model& m) const override {
    RC_PRE(!m.running && m.file.lockOn && !m.file.password.empty());
  }
  // Its first look at the file makes the user's copy of a read-only one.
  void apply(Model& m) const override {
    if (m.readOnly) m.copyMade = true;
  }
  void run(const Model& m, LockSystem& sut) const override {
    const std::string before = sut.ActiveBytes();
    const QString guess = Q(m.file.password + u"x");
    RC_ASSERT(!sut.StartWith({{guess}, {guess, "Command2"}, {QStringLiteral("pw1x")}}));
    RC_ASSERT(sut.passwordDialogsShown == 1);
    RC_ASSERT(!sut.tray.shown);
    sut.CheckBoxes(StartMessages(m, {kWrongPassword, kOldPassword}));
    RC_ASSERT(sut.ActiveBytes() == before);
    sut.CheckMemos(m.file);
  }
  void show(std::ostream& os) const override { os << "start by someone without the password"; }
};

struct StartAndCloseTheDialog : Command {
  void checkPreconditions(const Model& m) const override { RC_PRE(!m.running && m.file.lockOn); }
  // Its first look at the file makes the user's copy of a read-only one.
  void apply(Model& m) const override {
    if (m.readOnly) m.copyMade = true;
  }
  void run(const Model& m, LockSystem& sut) const override {
    const std::string before = sut.ActiveBytes();
    RC_ASSERT(!sut.StartWith({}));
    RC_ASSERT(sut.passwordDialogsShown == 1);
    sut.CheckBoxes(StartMessages(m, {}));
    RC_ASSERT(sut.ActiveBytes() == before);
    sut.CheckMemos(m.file);
  }
  void show(std::ostream& os) const override { os << "start, the dialog closed"; }
};

struct StartChangingThePassword : Command {
  std::u16string newPassword = SomePassword();
  void checkPreconditions(const Model& m) const override {
    RC_PRE(!m.running && m.file.lockOn && !m.file.password.empty());
  }
  void apply(Model& m) const override {
    Started(m, u"");
    m.file.password = newPassword;
    m.runPassword = newPassword;
  }
  void run(const Model& m, LockSystem& sut) const override {
    RC_ASSERT(sut.StartWith({{Q(m.file.password), "Command2"}, {Q(newPassword)}}));
    RC_ASSERT(sut.passwordDialogsShown == 1);
    std::vector<QString> said = sut.boxes.texts();
    said.erase(std::remove_if(said.begin(), said.end(),
                              [&](const QString& t) {
                                return (t == kLoadError && m.file.failing != 0) ||
                                       (t.startsWith(kLeftUnlocked) && m.readOnly);
                              }),
               said.end());
    RC_ASSERT(said == (std::vector<QString>{kOldConfirmed, kChanged}));
    sut.CheckMemos(m.file);
  }
  void show(std::ostream& os) const override {
    os << "start, the password changed to " << Narrow(newPassword);
  }
};

// The options are stored as they are switched, sealed; the lock is not
// switched on while a read-only file beside the program would keep the
// memos open.
struct SwitchLock : Command {
  void checkPreconditions(const Model& m) const override { RC_PRE(m.running && !m.relocked); }
  void apply(Model& m) const override {
    if (m.runLock) {
      m.runLock = false;
      m.runWipe = false;
    } else if (!MemosLeftUnlocked(m)) {
      m.runLock = true;
    }
    m.file.lockOn = m.runLock;
    m.file.wipeOn = m.runWipe;
  }
  void run(const Model& m, LockSystem& sut) const override {
    sut.Trigger("mnuPass");
    sut.CheckBoxes({kLockOffNotice, kLeftUnlocked});
    RC_ASSERT(sut.Said(kLeftUnlocked) == (!m.runLock && MemosLeftUnlocked(m)));
    RC_ASSERT(sut.Checked("mnuPass") == nextState(m).runLock);
  }
  void show(std::ostream& os) const override { os << "switch the lock"; }
};

struct SwitchWipe : Command {
  void checkPreconditions(const Model& m) const override { RC_PRE(m.running && !m.relocked); }
  // Stored with the lock as the run holds it (a copy put back meanwhile
  // takes both); without the lock nothing is stored.
  void apply(Model& m) const override {
    if (!m.runLock) return;
    m.runWipe = !m.runWipe;
    m.file.lockOn = m.runLock;
    m.file.wipeOn = m.runWipe;
  }
  void run(const Model& m, LockSystem& sut) const override {
    sut.Trigger("mnuFusei");
    sut.CheckBoxes({kWipeNeedsLock});
    RC_ASSERT(sut.Checked("mnuFusei") == nextState(m).runWipe);
  }
  void show(std::ostream& os) const override { os << "switch the wipe"; }
};

struct EnterMemo : Command {
  int slot = *rc::gen::inRange(1, kSlotCount + 1);
  Memo memo{u"t" + QString::number(slot).toStdU16String(),
            u"内容" + QString::number(*rc::gen::inRange(0, 1000)).toStdU16String()};
  void checkPreconditions(const Model& m) const override {
    RC_PRE(m.running && !m.relocked && !m.file.memos.count(slot));
  }
  void apply(Model& m) const override { m.file.memos[slot] = memo; }
  void run(const Model& m, LockSystem& sut) const override {
    sut.EnterMemo(slot, memo);
    sut.CheckBoxes({});
    sut.CheckMemos(nextState(m).file);
  }
  void show(std::ostream& os) const override { os << "enter a memo in slot " << slot; }
};

struct ResetMemo : Command {
  int slot = *rc::gen::inRange(1, kSlotCount + 1);
  void checkPreconditions(const Model& m) const override { RC_PRE(m.running && !m.relocked); }
  void apply(Model& m) const override { m.file.memos.erase(slot); }
  void run(const Model& m, LockSystem& sut) const override {
    sut.Trigger(("mnuReset" + std::to_string(slot)).c_str());
    sut.CheckBoxes({});
    sut.CheckMemos(nextState(m).file);
  }
  void show(std::ostream& os) const override { os << "reset slot " << slot; }
};

struct CloseProgram : Command {
  void checkPreconditions(const Model& m) const override { RC_PRE(m.running); }
  void apply(Model& m) const override {
    m.running = false;
    m.relocked = false;
    m.file.lockOn = m.runLock;
    m.file.wipeOn = m.runWipe;
    Healed(m.file, m.runFailing);
  }
  void run(const Model& m, LockSystem& sut) const override {
    sut.Close();
    sut.CheckMemos(m.file);
  }
  void show(std::ostream& os) const override { os << "close"; }
};

// A kill, a power cut, or the X connection lost: the run ends without its
// shutdown.
struct Kill : Command {
  void checkPreconditions(const Model& m) const override { RC_PRE(m.running); }
  void apply(Model& m) const override {
    m.running = false;
    m.relocked = false;
  }
  void run(const Model& m, LockSystem& sut) const override {
    sut.Stop();
    sut.CheckMemos(m.file);
  }
  void show(std::ostream& os) const override { os << "kill (or the X connection lost)"; }
};

// Killed inside the write of a switch of an option: the switch is not in
// the file, and the write's replacement is left beside it.
struct KillInsideSwitch : Command {
  bool lock = *rc::gen::arbitrary<bool>();
  void checkPreconditions(const Model& m) const override { RC_PRE(m.running && !m.readOnly); }
  void apply(Model& m) const override {
    m.running = false;
    m.relocked = false;
  }
  void run(const Model& m, LockSystem& sut) const override {
    sut.KilledInsideWrite([&] { sut.Trigger(lock ? "mnuPass" : "mnuFusei"); });
    sut.Stop();
    sut.CheckMemos(m.file);
  }
  void show(std::ostream& os) const override {
    os << "killed inside the write of switching the " << (lock ? "lock" : "wipe");
  }
};

struct KillInsideShutdown : Command {
  void checkPreconditions(const Model& m) const override { RC_PRE(m.running && !m.readOnly); }
  void apply(Model& m) const override {
    m.running = false;
    m.relocked = false;
  }
  void run(const Model& m, LockSystem& sut) const override {
    sut.KilledInsideWrite([&] { sut.CloseMain(); });
    sut.Stop();
    sut.CheckMemos(m.file);
  }
  void show(std::ostream& os) const override { os << "killed inside the shutdown's write"; }
};

// The file made read-only while the program runs: its shutdown cannot
// write.
struct FailedShutdownWrite : Command {
  void checkPreconditions(const Model& m) const override { RC_PRE(m.running && !m.readOnly); }
  void apply(Model& m) const override {
    m.running = false;
    m.relocked = false;
  }
  void run(const Model& m, LockSystem& sut) const override {
    const fs::path file = sut.Active();
    const std::string before = ReadBytes(file);
    fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    sut.Close();
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    RC_ASSERT(ReadBytes(file) == before);
    sut.CheckMemos(m.file);
  }
  void show(std::ostream& os) const override { os << "close, the shutdown's write failing"; }
};

struct TakeCopy : Command {
  void apply(Model& m) const override { m.copies.push_back(m.file); }
  void run(const Model&, LockSystem& sut) const override {
    sut.copies.push_back(sut.ActiveBytes());
  }
  void show(std::ostream& os) const override { os << "take a copy of Kirim.ini"; }
};

struct PutCopyBack : Command {
  explicit PutCopyBack(const Model& m)
      : index(m.copies.empty() ? 0 : *rc::gen::inRange<std::size_t>(0, m.copies.size())) {}
  std::size_t index;
  void checkPreconditions(const Model& m) const override {
    RC_PRE(index < m.copies.size());
    // A run keeps the stamp it started with: a file of another
    // installation put in while it runs would lose what it writes.
    RC_PRE(!m.running || m.copies[index].foreign == m.file.foreign);
  }
  void apply(Model& m) const override {
    EditFile(m, [&](FileView& f) { f = m.copies[index]; });
  }
  void run(const Model& m, LockSystem& sut) const override {
    sut.ByHand([&](const fs::path& file) { WriteBytes(file, sut.copies[index]); });
    sut.CheckMemos(nextState(m).file);
  }
  void show(std::ostream& os) const override { os << "put copy " << index << " back"; }
};

// The file of another installation of the user's put in its place.
struct PutForeignFile : Command {
  bool lock = *rc::gen::arbitrary<bool>();
  bool wipe = *rc::gen::arbitrary<bool>();
  bool password = *rc::gen::arbitrary<bool>();
  FileView View() const {
    FileView v;
    v.lockOn = lock;
    v.wipeOn = lock && wipe;
    if (password) v.password = u"他pw";
    v.memos[3] = {u"他", u"別の"};
    v.foreign = true;
    return v;
  }
  void checkPreconditions(const Model& m) const override { RC_PRE(!m.running && !m.readOnly); }
  void apply(Model& m) const override { m.file = View(); }
  void run(const Model& m, LockSystem& sut) const override {
    sut.PutForeignFile(View());
    sut.CheckMemos(nextState(m).file);
  }
  void show(std::ostream& os) const override {
    os << "put the file of another installation in place (lock " << lock << ", wipe " << wipe
       << ", password " << password << ")";
  }
};

// A key that makes start-up fail, written by hand.
struct BreakStartupKey : Command {
  int which = *rc::gen::inRange(1, 5);
  void checkPreconditions(const Model& m) const override { RC_PRE(!m.running && !m.readOnly); }
  void apply(Model& m) const override { m.file.failing |= 1u << which; }
  void run(const Model& m, LockSystem& sut) const override {
    sut.BreakKey(which);
    sut.CheckMemos(m.file);
  }
  void show(std::ostream& os) const override { os << "edit by hand: " << kFailingKeyNames[which]; }
};

struct CopyFolder : Command {
  void checkPreconditions(const Model& m) const override { RC_PRE(!m.running && !m.readOnly); }
  // A read-only file's copy in the user's directory belongs to that file:
  // the folder copied elsewhere starts from its own file when it is made
  // read-only there.
  void apply(Model& m) const override { m.userCopy.reset(); }
  void run(const Model& m, LockSystem& sut) const override {
    const fs::path to = sut.dir.path() / ("copied" + std::to_string(++sut.folders));
    fs::create_directories(to);
    fs::copy_file(sut.Active(), to / "Kirim.ini");
    sut.location.dir = to;
    sut.CheckMemos(m.file);
  }
  void show(std::ostream& os) const override { os << "copy the folder elsewhere"; }
};

// An older copy of the program. Its start fails on a key that fails this
// one's too; it then asks nothing, stores nothing of the lock, and writes
// the failing key back with its default.
struct RunOlderCopy : Command {
  bool switchLock = *rc::gen::arbitrary<bool>();
  bool switchWipe = *rc::gen::arbitrary<bool>();
  std::u16string firstPassword = SomePassword();
  void checkPreconditions(const Model& m) const override { RC_PRE(!m.running && !m.readOnly); }
  void apply(Model& m) const override {
    if (m.file.failing != 0) {
      const int key = FirstFailing(m.file.failing);
      m.file.failing &= ~(1u << key);
      if (key >= kLeftMissing) m.file.failing &= ~(1u << kLeftMissing | 1u << kTopNotANumber);
      return;
    }
    Started(m, firstPassword);
    m.running = false;
    if (switchLock) {
      m.file.wipeOn = m.file.wipeOn && !m.file.lockOn;
      m.file.lockOn = !m.file.lockOn;
    }
    if (switchWipe && m.file.lockOn) m.file.wipeOn = !m.file.wipeOn;
  }
  void run(const Model& m, LockSystem& sut) const override {
    if (m.file.failing != 0)
      sut.HealKey(FirstFailing(m.file.failing));
    else
      sut.RunOlderCopy(m.file.password.empty() ? firstPassword : m.file.password, switchLock,
                       switchWipe);
    sut.CheckMemos(nextState(m).file);
  }
  void show(std::ostream& os) const override {
    os << "an older copy of the program runs" << (switchLock ? ", switches the lock" : "")
       << (switchWipe ? ", switches the wipe" : "");
  }
};

struct EditUnrelatedKey : Command {
  int which = *rc::gen::inRange(0, 4);
  // "FUKKI"=30 mends one out of range.
  void apply(Model& m) const override {
    EditFile(m, [&](FileView& f) {
      if (which == 0) f.failing &= ~(1u << kAutoReturn);
    });
  }
  void run(const Model& m, LockSystem& sut) const override {
    static const std::u16string_view keys[][3] = {{u"MyData", u"FUKKI", u"30"},
                                                  {u"MyData", u"TIMECASE", u"b"},
                                                  {u"MyData", u"FNTSIZE", u"c"},
                                                  {u"Mine", u"NOTE", u"x"}};
    const auto& k = keys[which];
    sut.ByHand([&](const fs::path& file) { settings::WriteSetting(k[2], k[1], k[0], file); });
    sut.CheckMemos(m.file);
  }
  void show(std::ostream& os) const override { os << "edit unrelated key " << which; }
};

struct MakeReadOnly : Command {
  void checkPreconditions(const Model& m) const override { RC_PRE(!m.running && !m.readOnly); }
  void apply(Model& m) const override {
    m.readOnly = true;
    m.beside = m.file;
    m.copyMade = m.userCopy.has_value();
    if (m.userCopy) m.file = *m.userCopy;
  }
  void run(const Model&, LockSystem& sut) const override {
    fs::permissions(sut.location.dir / "Kirim.ini",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    sut.readOnly = true;
  }
  void show(std::ostream& os) const override { os << "make Kirim.ini read-only"; }
};

// Writable again: the program is back on the file beside it; the user's
// copy stays for the next time.
struct MakeWritable : Command {
  void checkPreconditions(const Model& m) const override { RC_PRE(!m.running && m.readOnly); }
  void apply(Model& m) const override {
    if (m.copyMade) m.userCopy = m.file;
    m.file = m.beside;
    m.readOnly = false;
  }
  void run(const Model& m, LockSystem& sut) const override {
    fs::permissions(sut.location.dir / "Kirim.ini", fs::perms::owner_write, fs::perm_options::add);
    sut.readOnly = false;
    sut.CheckMemos(nextState(m).file);
  }
  void show(std::ostream& os) const override { os << "make Kirim.ini writable again"; }
};

// "画面のロック時にパスワードを再要求": offered only under the lock, stored
// at once.
struct SwitchRelock : Command {
  void checkPreconditions(const Model& m) const override { RC_PRE(m.running && !m.relocked); }
  void apply(Model& m) const override {
    if (!m.runLock) return;
    m.runRelock = !m.runRelock;
    m.file.relock = m.runRelock;
  }
  void run(const Model& m, LockSystem& sut) const override {
    sut.Trigger("mnuRelock");
    sut.CheckBoxes({});
    const Model next = nextState(m);
    RC_ASSERT(sut.Checked("mnuRelock") == next.runRelock);
    if (m.runLock)
      RC_ASSERT(settings::ReadSetting(u"RELOCK", settings::kOptionsSection, sut.Active()) ==
                std::u16string(next.runRelock ? u"1" : u"0"));
  }
  void show(std::ostream& os) const override { os << "switch locking again with the screen"; }
};

// The screen locks: with the lock and the option, the program hides, forgets
// every title and waits for the password; otherwise nothing happens.
struct ScreenLocks : Command {
  void checkPreconditions(const Model& m) const override { RC_PRE(m.running && !m.relocked); }
  void apply(Model& m) const override { m.relocked = m.runLock && m.runRelock; }
  void run(const Model& m, LockSystem& sut) const override {
    sut.boxes.shown.clear();
    const bool wasShown = sut.MainShown();
    sut.screenLock.Lock();
    const bool locked = nextState(m).relocked;
    RC_ASSERT(LockedAgain(sut.ctx()) == locked);
    RC_ASSERT(CommandsOpen(sut.ctx()) == !locked);
    RC_ASSERT((sut.PasswordDialog() != nullptr) == locked);
    if (locked) {
      RC_ASSERT(!sut.MainShown());
      for (int n = 1; n <= kSlotCount; ++n)
        RC_ASSERT(sut.Captions(n) == (std::vector<QString>{{}, {}, {}}));
    } else {
      RC_ASSERT(sut.MainShown() == wasShown);
    }
    sut.CheckBoxes({});
    sut.CheckMemos(m.file);
  }
  void show(std::ostream& os) const override { os << "the screen locks"; }
};

// The password given again (wrong ones first); with none yet, the first
// entry becomes it and is stored at once.
struct GivePasswordAgain : Command {
  int wrongEntries = *rc::gen::inRange(0, 3);
  std::u16string firstPassword = SomePassword();
  void checkPreconditions(const Model& m) const override { RC_PRE(m.running && m.relocked); }
  void apply(Model& m) const override {
    m.relocked = false;
    if (m.runPassword.empty()) {
      m.runPassword = firstPassword;
      m.file.password = firstPassword;
    }
  }
  void run(const Model& m, LockSystem& sut) const override {
    std::vector<Entry> entries;
    if (!m.runPassword.empty())
      for (int i = 0; i < wrongEntries; ++i) entries.push_back({QStringLiteral("wrong")});
    entries.push_back({Q(m.runPassword.empty() ? firstPassword : m.runPassword)});
    sut.AnswerAgain(entries);
    sut.CheckBoxes({kWrongPassword});
    RC_ASSERT(!LockedAgain(sut.ctx()));
    RC_ASSERT(CommandsOpen(sut.ctx()));
    RC_ASSERT(sut.PasswordDialog() == nullptr);
    const Model next = nextState(m);
    sut.CheckCaptions(next.file);
    sut.CheckMemos(next.file);
    if (m.runPassword.empty())
      RC_ASSERT(sut.DecodedIn(sut.Active(), "SETTEI") ==
                std::optional<std::u16string>(firstPassword));
  }
  void show(std::ostream& os) const override {
    os << "the password given again, " << wrongEntries
       << " wrong entries first (a first password: " << Narrow(firstPassword) << ")";
  }
};

// Someone without the password, while the program is locked again: the
// icon clicked, every memo, reset and option pressed, a wrong password, the
// dialog closed. Nothing acts, nothing is written, nothing opens.
struct TryWhileLockedAgain : Command {
  void checkPreconditions(const Model& m) const override { RC_PRE(m.running && m.relocked); }
  void apply(Model&) const override {}
  void run(const Model& m, LockSystem& sut) const override {
    const std::string before = sut.ActiveBytes();
    sut.boxes.shown.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("theirs"), QClipboard::Clipboard);
    sut.tray.Click(TrayCode::kRightDown);
    sut.tray.Click(TrayCode::kRightUp);
    for (const char* action : {"mnuPass", "mnuFusei", "mnuRelock", "mnuEnd", "mnuAutoClear10"})
      sut.Action(action)->trigger();
    for (int n = 1; n <= kSlotCount; ++n) {
      sut.Action(("mnuMemo" + std::to_string(n)).c_str())->trigger();
      sut.Action(("mnuReset" + std::to_string(n)).c_str())->trigger();
    }
    if (!m.runPassword.empty()) sut.AnswerAgain({{QStringLiteral("not-it")}});
    if (QWidget* dialog = sut.PasswordDialog()) dialog->close();
    RC_ASSERT(sut.Running());
    RC_ASSERT(LockedAgain(sut.ctx()));
    RC_ASSERT(!sut.MainShown());
    RC_ASSERT(QGuiApplication::clipboard()->text(QClipboard::Clipboard) ==
              QStringLiteral("theirs"));
    RC_ASSERT(sut.ActiveBytes() == before);
    sut.CheckBoxes({kWrongPassword});
  }
  void show(std::ostream& os) const override {
    os << "someone tries everything while locked again";
  }
};

// The doings that lead somewhere come more often: copies taken and put
// back, starts and ends, the lock switched.
auto OrdinaryCommands() {
  return rc::state::gen::execOneOfWithArgs<
      StartRight, StartRight, StartRight, StartWithoutThePassword, StartWithoutThePassword,
      StartAndCloseTheDialog, StartChangingThePassword, SwitchLock, SwitchLock, SwitchWipe,
      EnterMemo, ResetMemo, CloseProgram, CloseProgram, CloseProgram, Kill, KillInsideSwitch,
      KillInsideShutdown, FailedShutdownWrite, TakeCopy, TakeCopy, PutCopyBack, PutCopyBack,
      PutCopyBack, PutForeignFile, BreakStartupKey, BreakStartupKey, CopyFolder, RunOlderCopy,
      EditUnrelatedKey, MakeReadOnly, MakeWritable, SwitchRelock, SwitchRelock, ScreenLocks,
      ScreenLocks, GivePasswordAgain, GivePasswordAgain, TryWhileLockedAgain>();
}

int SequencesToTry() {
  const char* text = std::getenv("KIRIMO_LOCK_SEQUENCES");
  const int n = text && *text ? std::atoi(text) : 0;
  return n > 0 ? n : 300;
}

// Runs property as RapidCheck would, with the number of sequences above; a
// failure names the smallest sequence found and the seed to replay it.
template <typename Property>
void CheckSequences(Property property) {
  rc::detail::TestParams params = rc::detail::configuration().testParams;
  params.maxSuccess = SequencesToTry();
  // Long enough for a copy taken, the lock switched, the file put back and
  // two starts; the generator grows towards it.
  params.maxSize = std::min(params.maxSize, 40);
  rc::detail::TestMetadata metadata;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  metadata.id = std::string(info->test_suite_name()) + "/" + info->name();
  metadata.description = info->name();
  const auto result = rc::detail::checkTestable(property, metadata, params);
  if (result.template is<rc::detail::SuccessResult>()) {
    // Which cases the sequences reached, where the property tags them.
    if (!result.template get<rc::detail::SuccessResult>().distribution.empty()) {
      rc::detail::printResultMessage(result, std::cout);
      std::cout << std::endl;
    }
  } else {
    std::ostringstream message;
    rc::detail::printResultMessage(result, message);
    FAIL() << message.str();
  }
}

TEST(LockProperty, OrdinaryUseNeverErasesNorOpensTheLock) {
  CheckSequences([] {
    LockSystem system;
    rc::state::check(LockSystem::InitialModel(), system, OrdinaryCommands());
  });
}

// The hand edits the README lists as caught, made on a file whose lock the
// user has switched on, after any ordinary sequence.
// What the README says each edit leads to.
enum class LeadsTo {
  kAttempt,        // the wipe when it is on, else the lock put back
  kAttemptIfWipe,  // as kAttempt when the wipe is on; else nothing changed
  kDialog,         // the password dialog
};

struct HandEdit {
  const char* name;
  std::vector<std::pair<std::u16string, std::u16string>> values;
  LeadsTo leadsTo;
  // Start-up fails on it (a number out of range), once the lock is judged.
  bool fails = false;
};

void showValue(const HandEdit& edit, std::ostream& os) { os << edit.name; }

const std::vector<HandEdit>& CaughtEdits() {
  static const std::vector<HandEdit> edits = {
      {"lock off", {{u"PASSCHK", u"0"}}, LeadsTo::kAttempt},
      {"lock key emptied", {{u"PASSCHK", u""}}, LeadsTo::kAttempt},
      {"lock off, wipe off", {{u"PASSCHK", u"0"}, {u"FSI", u"0"}}, LeadsTo::kAttempt},
      {"wipe off", {{u"FSI", u"0"}}, LeadsTo::kAttemptIfWipe},
      {"password emptied", {{u"DAIMEI0", u""}, {u"SETTEI", u""}}, LeadsTo::kAttempt},
      {"first copy emptied", {{u"DAIMEI0", u""}}, LeadsTo::kDialog},
      {"second copy emptied", {{u"SETTEI", u""}}, LeadsTo::kDialog},
      {"copies garbled", {{u"DAIMEI0", u"garbage"}, {u"SETTEI", u"x"}}, LeadsTo::kDialog},
      {"password emptied, lock kept on by hand",
       {{u"DAIMEI0", u""}, {u"SETTEI", u""}, {u"PASSCHK", u"1"}},
       LeadsTo::kAttempt},
      // Values the program never writes: they never weaken the lock.
      {"lock key out of range", {{u"PASSCHK", u"300"}}, LeadsTo::kDialog, true},
      {"lock key negative", {{u"PASSCHK", u"-1"}}, LeadsTo::kDialog, true},
      {"lock key not a number", {{u"PASSCHK", u"abc"}}, LeadsTo::kDialog},
      {"lock key 2", {{u"PASSCHK", u"2"}}, LeadsTo::kDialog},
      {"wipe key out of range", {{u"FSI", u"300"}}, LeadsTo::kDialog, true},
      {"password emptied, lock key out of range",
       {{u"DAIMEI0", u""}, {u"SETTEI", u""}, {u"PASSCHK", u"300"}},
       LeadsTo::kAttempt},
      {"password emptied, wipe key out of range",
       {{u"DAIMEI0", u""}, {u"SETTEI", u""}, {u"FSI", u"300"}},
       LeadsTo::kAttempt},
      {"lock off, wipe key out of range",
       {{u"PASSCHK", u"0"}, {u"FSI", u"300"}},
       LeadsTo::kAttempt},
  };
  return edits;
}

TEST(LockProperty, CaughtHandEditsNeverOpenTheMemos) {
  CheckSequences([] {
    LockSystem system;
    Model model = LockSystem::InitialModel();
    // Shorter than in the first property: the setting up of the lock below
    // adds its own starts.
    const auto ordinary = *rc::gen::scale(0.5, rc::state::gen::commands(model, OrdinaryCommands()));
    rc::state::runAll(ordinary, model, system);
    rc::state::applyAll(ordinary, model);

    // The user switches the lock on (with the wipe or not) and sets a
    // password, then leaves the program.
    const bool wipe = *rc::gen::arbitrary<bool>();
    auto perform = [&](const Command& command) {
      command.run(model, system);
      command.apply(model);
    };
    // A program locked again with the screen gets its password first: the
    // switches below are held until then.
    if (model.relocked) perform(GivePasswordAgain());
    // (On the file beside the program: a read-only one may keep the lock
    // from being switched on.)
    if (model.readOnly) {
      if (model.running) perform(CloseProgram());
      perform(MakeWritable());
    }
    if (!model.running) perform(StartRight());
    if (!model.runLock) perform(SwitchLock());
    if (model.runWipe != wipe) perform(SwitchWipe());
    perform(CloseProgram());
    perform(StartRight());
    perform(CloseProgram());

    const HandEdit& edit = *rc::gen::elementOf(CaughtEdits());
    system.ByHand([&](const fs::path& file) {
      for (const auto& [key, value] : edit.values)
        settings::WriteSetting(value, key, settings::kMyData, file);
    });
    // Together with an unrelated edit, or a key that makes start-up fail.
    const int companion = *rc::gen::inRange(0, 3);
    const int failingKey = *rc::gen::inRange(1, 5);
    if (companion == 1) EditUnrelatedKey().run(model, system);
    if (companion == 2) system.BreakKey(failingKey);
    const bool startFails = edit.fails || companion == 2;
    // Whoever starts it now does not know the password: the dialog, if
    // shown, is closed.
    RC_ASSERT(!system.StartWith({}));
    RC_ASSERT(!system.tray.shown);
    // With a read-only file the wipe reaches only its copy, and says so.
    const auto texts = system.boxes.texts();
    const bool wiped =
        texts.size() == 1 && (texts[0] == QStringLiteral("データをすべて消去しました") ||
                              texts[0].startsWith(QStringLiteral("データを消去しましたが")));
    const bool attempt =
        edit.leadsTo == LeadsTo::kAttempt || (edit.leadsTo == LeadsTo::kAttemptIfWipe && wipe);
    RC_ASSERT(system.passwordDialogsShown == (attempt ? 0 : 1));
    RC_ASSERT(wiped == (attempt && wipe));
    // The lock is judged before any other key: an attempt is caught before
    // start-up could fail on one; the dialog comes after the failure's
    // message.
    if (!wiped)
      RC_ASSERT(system.boxes.texts() == (!attempt && startFails ? std::vector<QString>{kLoadError}
                                                                : std::vector<QString>{}));
    RC_TAG(edit.name,
           companion == 0   ? "alone"
           : companion == 1 ? "with an unrelated edit"
                            : "with a failing key",
           system.passwordDialogsShown == 1 ? "the dialog"
           : wiped                          ? "the wipe"
                                            : "the lock put back");
    if (wiped) {
      system.CheckMemos(FileView{});
    } else {
      system.CheckMemos(model.file);
    }
    // And the next start asks for the password, which lets the user in,
    // with the lock in force.
    RC_ASSERT(system.StartWith({{Q(model.file.password)}}));
    RC_ASSERT(system.passwordDialogsShown == 1);
    RC_ASSERT(system.Checked("mnuPass"));
  });
}

}  // namespace
}  // namespace kirimo::testing
