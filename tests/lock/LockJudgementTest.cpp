// The lock's judgement on its own: what the file holds against what its
// seal says.

#include <gtest/gtest.h>

#include <ostream>

#include "lock/LockJudgement.h"

namespace kirimo {
namespace {

// Short names for the three states a stored copy of the password can take; each LockInFile row
// below holds two such copies, in its third and fourth fields.
constexpr auto kEmpty = PasswordCopy::kEmpty;
constexpr auto kDamaged = PasswordCopy::kDamaged;
constexpr auto kPassword = PasswordCopy::kPassword;

// The seal most rows are judged against: both flags set, the text "SAME", and a final true. Rows
// whose text is also "SAME" but whose first or second flag differs from it expect kAttempt.
const SealedLock kLockedWithWipe{true, true, u"SAME", true};

// One row of the table: its name, which also names the test; what the file holds; the seal, if
// any; and the verdict JudgeLock must give.
struct Judgement {
  const char* name;
  LockInFile file;
  // std::nullopt stands for a file without a seal, and the "NoSeal" row expects kAsStored for it.
  std::optional<SealedLock> seal;
  LockVerdict verdict;
};

// gtest looks this overload up to print a failing row by its name rather than by its raw bytes.
void PrintTo(const Judgement& j, std::ostream* os) { *os << j.name; }

class JudgementTable : public ::testing::TestWithParam<Judgement> {};

// Each row is judged on its own, with no state shared between rows.
TEST_P(JudgementTable, Verdict) {
  EXPECT_EQ(JudgeLock(GetParam().file, GetParam().seal), GetParam().verdict);
}

// Traced through the rows: two copies that are damaged, or one damaged and one empty, expect
// kPasswordFromSeal. One copy still holding a password ("OneCopyLeft", "FirstCopyLeft") expects
// kAsStored. Both copies emptied expects kAttempt. The closing lambda names each test after its
// row, so every row name must be unique and must be a valid test name.
INSTANTIATE_TEST_SUITE_P(
    Lock, JudgementTable,
    ::testing::Values(Judgement{"NoSeal",
                                {false, false, kEmpty, kEmpty, u"X"},
                                std::nullopt,
                                LockVerdict::kAsStored},
                      Judgement{"AsSealed",
                                {true, true, kPassword, kPassword, u"SAME"},
                                kLockedWithWipe,
                                LockVerdict::kAsStored},
                      Judgement{"LockOffSameTexts",
                                {false, true, kPassword, kPassword, u"SAME"},
                                kLockedWithWipe,
                                LockVerdict::kAttempt},
                      Judgement{"WipeOffSameTexts",
                                {true, false, kPassword, kPassword, u"SAME"},
                                kLockedWithWipe,
                                LockVerdict::kAttempt},
                      // An older copy stores both copies anew at every start.
                      Judgement{"LockOffByAnOlderCopy",
                                {false, false, kPassword, kPassword, u"OTHER"},
                                kLockedWithWipe,
                                LockVerdict::kAsStored},
                      Judgement{"PasswordEmptied",
                                {true, true, kEmpty, kEmpty, u"OTHER"},
                                kLockedWithWipe,
                                LockVerdict::kAttempt},
                      Judgement{"OneCopyLeft",
                                {true, true, kEmpty, kPassword, u"OTHER"},
                                kLockedWithWipe,
                                LockVerdict::kAsStored},
                      Judgement{"FirstCopyLeft",
                                {true, true, kPassword, kDamaged, u"OTHER"},
                                kLockedWithWipe,
                                LockVerdict::kAsStored},
                      Judgement{"BothDamaged",
                                {true, true, kDamaged, kDamaged, u"OTHER"},
                                kLockedWithWipe,
                                LockVerdict::kPasswordFromSeal},
                      Judgement{"OneDamagedOneEmptied",
                                {true, true, kEmpty, kDamaged, u"OTHER"},
                                kLockedWithWipe,
                                LockVerdict::kPasswordFromSeal},
                      // Nothing was locked: nothing to get past.
                      Judgement{"SealedUnlocked",
                                {false, false, kEmpty, kEmpty, u"SAME"},
                                SealedLock{false, true, u"SAME", true},
                                LockVerdict::kAsStored},
                      // Locked without a password yet: the dialog takes the first entry.
                      Judgement{"SealedWithoutPassword",
                                {true, false, kEmpty, kEmpty, u"SAME"},
                                SealedLock{true, false, u"SAME", false},
                                LockVerdict::kAsStored}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kirimo
