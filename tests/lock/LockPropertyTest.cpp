// The lock over any sequence of the rightful user's ordinary doings, run on
// the real start-up and shutdown against a real Kirim.ini: starts with the
// right password, a wrong one first, the dialog closed, the options
// switched, the password changed, memos entered and reset, copies of the
// file taken and put back (while the program runs or not), the folder
// copied elsewhere, an older copy of the program (which writes no seal) run
// on the file, a kill, an unrelated key edited by hand, the file made
// read-only. None of them may ever wipe, lose a memo the user did not
// reset, or start without the password once the user has switched the lock
// on. A second property ends such a sequence with a hand edit that the
// README says is caught: it must lead to the password dialog or to the
// wipe, never to the memos.
//
// KIRIMO_LOCK_SEQUENCES sets how many sequences each property tries (200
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
#include <sstream>
#include <string>
#include <vector>

#include "LockFixture.h"
#include "base/SettingsHome.h"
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
};

struct Model {
  FileView file;
  bool running = false;
  // The options of the running program, stored by its shutdown.
  bool runLock = false;
  bool runWipe = false;
  bool readOnly = false;
  std::vector<FileView> copies;
};

std::string Narrow(std::u16string_view text) {
  return QString::fromStdU16String(std::u16string(text)).toStdString();
}

// The program and its files, driven as the commands say.
class LockSystem : public LockFixture {
 public:
  using AppFixture::boxes;
  using AppFixture::dir;
  using AppFixture::location;
  using AppFixture::passwordDialogsShown;
  using AppFixture::Stop;
  using AppFixture::tray;
  using MemoFixture::Enter;

  LockSystem() {
    SetUp();
    WriteBytes(ini(), IniWith(InitialMemos()));
  }
  ~LockSystem() override { TearDown(); }
  void TestBody() override {}

  static std::vector<StoredMemo> InitialMemos() {
    return {{2, u"two", u"2222"}, {7, u"七", u"なな"}};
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
  void CheckBoxes(const std::vector<QString>& allowed) {
    for (const ShownBox& box : boxes.shown) {
      if (std::find(allowed.begin(), allowed.end(), box.text) == allowed.end())
        RC_FAIL("unexpected message: " + box.text.toStdString());
    }
  }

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
      settings::WriteSetting(StoredText(password), u"DAIMEI0", kMyData, file);
      settings::WriteSetting(StoredText(password), u"SETTEI", kMyData, file);
      if (switchLock) {
        wipe = wipe && !lock;
        lock = !lock;
      }
      if (switchWipe && lock) wipe = !wipe;
      settings::WriteSetting(lock ? u"1" : u"0", u"PASSCHK", kMyData, file);
      settings::WriteSetting(wipe ? u"1" : u"0", u"FSI", kMyData, file);
    });
  }

  std::u16string StoredText(std::u16string_view plain) {
    const FailureReporter report = [](const std::u16string&) { RC_FAIL("cannot encode"); };
    const CipherContext cipher{std::u16string(kStamp), olderCopyRandom, report};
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
    sut.CheckBoxes({kWrongPassword});
    sut.CheckMemos(nextState(m).file);
  }
  void show(std::ostream& os) const override {
    os << "start, " << wrongEntries
       << " wrong entries first (a first password: " << Narrow(firstPassword) << ")";
  }
};

struct StartAndCloseTheDialog : Command {
  void checkPreconditions(const Model& m) const override { RC_PRE(!m.running && m.file.lockOn); }
  void run(const Model& m, LockSystem& sut) const override {
    const std::string before = sut.ActiveBytes();
    RC_ASSERT(!sut.StartWith({}));
    RC_ASSERT(sut.passwordDialogsShown == 1);
    RC_ASSERT(sut.boxes.shown.empty());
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
  }
  void run(const Model& m, LockSystem& sut) const override {
    RC_ASSERT(sut.StartWith({{Q(m.file.password), "Command2"}, {Q(newPassword)}}));
    RC_ASSERT(sut.passwordDialogsShown == 1);
    RC_ASSERT(sut.boxes.texts() == (std::vector<QString>{kOldConfirmed, kChanged}));
    sut.CheckMemos(m.file);
  }
  void show(std::ostream& os) const override {
    os << "start, the password changed to " << Narrow(newPassword);
  }
};

struct SwitchLock : Command {
  void checkPreconditions(const Model& m) const override { RC_PRE(m.running); }
  void apply(Model& m) const override {
    if (m.runLock) {
      m.runLock = false;
      m.runWipe = false;
    } else {
      m.runLock = true;
    }
  }
  void run(const Model&, LockSystem& sut) const override {
    sut.Trigger("mnuPass");
    sut.CheckBoxes({kLockOffNotice});
  }
  void show(std::ostream& os) const override { os << "switch the lock"; }
};

struct SwitchWipe : Command {
  void checkPreconditions(const Model& m) const override { RC_PRE(m.running); }
  void apply(Model& m) const override {
    if (m.runLock) m.runWipe = !m.runWipe;
  }
  void run(const Model&, LockSystem& sut) const override {
    sut.Trigger("mnuFusei");
    sut.CheckBoxes({kWipeNeedsLock});
  }
  void show(std::ostream& os) const override { os << "switch the wipe"; }
};

struct EnterMemo : Command {
  int slot = *rc::gen::inRange(1, kSlotCount + 1);
  Memo memo{u"t" + QString::number(slot).toStdU16String(),
            u"内容" + QString::number(*rc::gen::inRange(0, 1000)).toStdU16String()};
  void checkPreconditions(const Model& m) const override {
    RC_PRE(m.running && !m.file.memos.count(slot));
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
  void checkPreconditions(const Model& m) const override { RC_PRE(m.running); }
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
    m.file.lockOn = m.runLock;
    m.file.wipeOn = m.runWipe;
  }
  void run(const Model& m, LockSystem& sut) const override {
    sut.Close();
    sut.CheckMemos(m.file);
  }
  void show(std::ostream& os) const override { os << "close"; }
};

struct Kill : Command {
  void checkPreconditions(const Model& m) const override { RC_PRE(m.running); }
  void apply(Model& m) const override { m.running = false; }
  void run(const Model& m, LockSystem& sut) const override {
    sut.Stop();
    sut.CheckMemos(m.file);
  }
  void show(std::ostream& os) const override { os << "kill"; }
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
  void checkPreconditions(const Model& m) const override { RC_PRE(index < m.copies.size()); }
  void apply(Model& m) const override { m.file = m.copies[index]; }
  void run(const Model& m, LockSystem& sut) const override {
    sut.ByHand([&](const fs::path& file) { WriteBytes(file, sut.copies[index]); });
    sut.CheckMemos(nextState(m).file);
  }
  void show(std::ostream& os) const override { os << "put copy " << index << " back"; }
};

struct CopyFolder : Command {
  void checkPreconditions(const Model& m) const override { RC_PRE(!m.running && !m.readOnly); }
  void run(const Model& m, LockSystem& sut) const override {
    const fs::path to = sut.dir.path() / ("copied" + std::to_string(++sut.folders));
    fs::create_directories(to);
    fs::copy_file(sut.Active(), to / "Kirim.ini");
    sut.location.dir = to;
    sut.CheckMemos(m.file);
  }
  void show(std::ostream& os) const override { os << "copy the folder elsewhere"; }
};

struct RunOlderCopy : Command {
  bool switchLock = *rc::gen::arbitrary<bool>();
  bool switchWipe = *rc::gen::arbitrary<bool>();
  std::u16string firstPassword = SomePassword();
  void checkPreconditions(const Model& m) const override { RC_PRE(!m.running); }
  void apply(Model& m) const override {
    Started(m, firstPassword);
    m.running = false;
    if (switchLock) {
      m.file.wipeOn = m.file.wipeOn && !m.file.lockOn;
      m.file.lockOn = !m.file.lockOn;
    }
    if (switchWipe && m.file.lockOn) m.file.wipeOn = !m.file.wipeOn;
  }
  void run(const Model& m, LockSystem& sut) const override {
    sut.RunOlderCopy(m.file.password.empty() ? firstPassword : m.file.password, switchLock,
                     switchWipe);
    sut.CheckMemos(m.file);
  }
  void show(std::ostream& os) const override {
    os << "an older copy of the program runs" << (switchLock ? ", switches the lock" : "")
       << (switchWipe ? ", switches the wipe" : "");
  }
};

struct EditUnrelatedKey : Command {
  int which = *rc::gen::inRange(0, 4);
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
  void apply(Model& m) const override { m.readOnly = true; }
  void run(const Model&, LockSystem& sut) const override {
    fs::permissions(sut.Active(),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    sut.readOnly = true;
  }
  void show(std::ostream& os) const override { os << "make Kirim.ini read-only"; }
};

// The doings that lead somewhere come more often: copies taken and put
// back, starts and ends, the lock switched.
auto OrdinaryCommands() {
  return rc::state::gen::execOneOfWithArgs<
      StartRight, StartRight, StartRight, StartAndCloseTheDialog, StartChangingThePassword,
      SwitchLock, SwitchLock, SwitchWipe, EnterMemo, ResetMemo, CloseProgram, CloseProgram,
      CloseProgram, Kill, TakeCopy, TakeCopy, PutCopyBack, PutCopyBack, PutCopyBack, CopyFolder,
      RunOlderCopy, EditUnrelatedKey, MakeReadOnly>();
}

int SequencesToTry() {
  const char* text = std::getenv("KIRIMO_LOCK_SEQUENCES");
  const int n = text && *text ? std::atoi(text) : 0;
  return n > 0 ? n : 200;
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
    if (!wiped) RC_ASSERT(system.boxes.shown.empty());
    RC_TAG(edit.name, system.passwordDialogsShown == 1 ? "the dialog"
                      : wiped                          ? "the wipe"
                                                       : "the lock put back");
    if (wiped) {
      system.CheckMemos(FileView{});
    } else {
      system.CheckMemos(model.file);
    }
    // And the next start asks for the password, which lets the user in.
    RC_ASSERT(system.StartWith({{Q(model.file.password)}}));
    RC_ASSERT(system.passwordDialogsShown == 1);
  });
}

}  // namespace
}  // namespace kirimo::testing
