#pragma once
// The lock's judgement at start-up, as a pure function of what Kirim.ini
// holds and what its seal ("FUUIN") says: no file, no cipher, no window.
// Everything that reads the file and the seal turns them into the two
// records below first.
//
// What it must never do is take the rightful user's own doings for an
// attempt: the options switched in the program, a password change, a copy of
// the file put back, an older copy of the program (which writes no seal) run
// on the file, a kill at any moment, a damaged password copy. What it must
// catch is a lock weakened by hand that would otherwise let someone past the
// password at this start.

#include <optional>
#include <string>

namespace kirimo {

// One of the two password copies ("DAIMEI0", "SETTEI") as the file holds it.
enum class PasswordCopy {
  kEmpty,     // no stored text: no password
  kDamaged,   // a stored text that does not decode to a password
  kPassword,  // decodes to a password
};

struct LockInFile {
  bool passwordRequired = false;  // "PASSCHK" 1
  bool wipeOnIntrusion = false;   // "FSI" 1
  PasswordCopy first = PasswordCopy::kEmpty;
  PasswordCopy second = PasswordCopy::kEmpty;
  // Checksum of the two stored texts, as the seal records it.
  std::u16string checksum;
};

struct SealedLock {
  bool passwordRequired = false;
  bool wipeOnIntrusion = false;
  std::u16string checksum;
  bool hasPassword = false;
};

enum class LockVerdict {
  // Start-up goes on with the file as it is.
  kAsStored,
  // Both copies damaged under a sealed password: start-up goes on with the
  // sealed password as both copies, so that the dialog asks for it (it would
  // otherwise take any entry as a first password).
  kPasswordFromSeal,
  // Weakened by hand: the wipe (when either the seal or the file has it on),
  // the sealed lock put back, and the end of the program.
  kAttempt,
};

// seal is nullopt when the file has none, or one that does not open: such a
// file is judged by nothing.
LockVerdict JudgeLock(const LockInFile& file, const std::optional<SealedLock>& seal);

}  // namespace kirimo
