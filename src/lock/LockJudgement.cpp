#include "lock/LockJudgement.h"

namespace kirimo {

LockVerdict JudgeLock(const LockInFile& file, const std::optional<SealedLock>& seal) {
  // Without a seal, or with a lock that was off when it was sealed, there
  // is nothing a hand edit could have got past.
  if (!seal || !seal->passwordRequired) return LockVerdict::kAsStored;

  // Other stored texts mean an older copy has started with this file (it
  // stores both copies anew at every start), and its choices stand, also a
  // lock it switched off. The same texts with a weaker lock can only be a
  // hand edit.
  const bool sameTexts = file.checksum == seal->checksum;
  const bool weakened = !file.passwordRequired || (seal->wipeOnIntrusion && !file.wipeOnIntrusion);
  if (weakened) return sameTexts ? LockVerdict::kAttempt : LockVerdict::kAsStored;

  // The lock is on. One copy holding the password is enough: the dialog asks
  // for it, whatever became of the other one.
  if (!seal->hasPassword || file.first == PasswordCopy::kPassword ||
      file.second == PasswordCopy::kPassword)
    return LockVerdict::kAsStored;
  // Neither holds it, and the dialog would take any entry as a first
  // password. A damaged copy is no attempt: the sealed password stands in.
  // Neither the program nor an older copy ever empties a password once set:
  // both copies emptied are a hand edit.
  if (file.first == PasswordCopy::kDamaged || file.second == PasswordCopy::kDamaged)
    return LockVerdict::kPasswordFromSeal;
  return LockVerdict::kAttempt;
}

}  // namespace kirimo
