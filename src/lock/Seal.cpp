// The seal: what the file held about the lock when the program last wrote
// it, enciphered under "FUUIN". It is made from the file's own content in
// the same replacement of the file, never from what the program holds in
// memory: the file may have been put back from a copy while the program
// ran, and a seal vouching for anything else than the file beside it would
// take that copy for an attempt. Start-up compares it with the file to
// recognise a lock weakened by hand (LockJudgement.h), and never anything
// the program or an older copy of it does with the file: a wipe cannot be
// undone.

#include <cstdint>
#include <optional>
#include <vector>

#include "base/AppContext.h"
#include "base/Command.h"
#include "cipher/Cipher.h"
#include "lock/Lock.h"
#include "lock/LockJudgement.h"
#include "settings/Numbers.h"
#include "settings/Settings.h"

namespace kirimo {

namespace {

constexpr std::u16string_view kSealKey = u"FUUIN";
constexpr std::size_t kChecksumDigits = 8;
// The two option digits and the checksum come before the password.
constexpr std::size_t kPasswordStart = 2 + kChecksumDigits;

struct Seal {
  bool passwordRequired = false;
  bool wipeOnIntrusion = false;
  std::u16string checksum;
  std::u16string password;
  ~Seal() { WipeText(password); }
};

// FNV-1a over both stored texts, told apart by a unit no stored text holds.
std::u16string Checksum(std::u16string_view first, std::u16string_view second) {
  std::uint32_t hash = 2166136261u;
  auto add = [&](char16_t unit) {
    hash = (hash ^ (unit & 0xFFu)) * 16777619u;
    hash = (hash ^ (unit >> 8)) * 16777619u;
  };
  for (char16_t unit : first) add(unit);
  add(u'\uFFFF');
  for (char16_t unit : second) add(unit);
  std::u16string digits;
  for (int shift = 28; shift >= 0; shift -= 4)
    digits += u"0123456789ABCDEF"[(hash >> shift) & 0xFu];
  return digits;
}

// The seal's cipher says nothing: a seal that cannot be made or read is no
// reason for a message, only for no judgement.
template <typename Step>
std::u16string Silently(AppContext& ctx, bool& failed, Step step) {
  const FailureReporter report = [&failed](const std::u16string&) { failed = true; };
  const CipherContext cipher{ctx.state.installStamp, ctx.services.random, report};
  return step(cipher);
}

std::u16string Encode(AppContext& ctx, std::u16string_view plain, bool& failed) {
  return Silently(ctx, failed, [&](const CipherContext& c) { return EncodeText(plain, c); });
}

std::u16string Decode(AppContext& ctx, std::u16string_view stored, bool& failed) {
  return Silently(ctx, failed, [&](const CipherContext& c) { return DecodeText(stored, c); });
}

std::u16string SealFor(AppContext& ctx, bool passwordRequired, bool wipeOnIntrusion,
                       std::u16string_view plainPassword, std::u16string_view storedFirst,
                       std::u16string_view storedSecond) {
  std::u16string plain;
  const WipeAtExit wipePlain(plain);
  plain += passwordRequired ? u'1' : u'0';
  plain += wipeOnIntrusion ? u'1' : u'0';
  plain += Checksum(storedFirst, storedSecond);
  plain += plainPassword;
  bool failed = false;
  std::u16string seal = Encode(ctx, plain, failed);
  return failed ? std::u16string() : seal;
}

std::optional<Seal> OpenSeal(AppContext& ctx, std::u16string_view stored) {
  if (stored.empty()) return std::nullopt;
  bool failed = false;
  std::u16string plain = Decode(ctx, stored, failed);
  const WipeAtExit wipePlain(plain);
  auto isFlag = [](char16_t c) { return c == u'0' || c == u'1'; };
  if (failed || plain.size() < kPasswordStart || !isFlag(plain[0]) || !isFlag(plain[1]))
    return std::nullopt;
  Seal seal;
  seal.passwordRequired = plain[0] == u'1';
  seal.wipeOnIntrusion = plain[1] == u'1';
  seal.checksum = plain.substr(2, kChecksumDigits);
  seal.password = plain.substr(kPasswordStart);
  return seal;
}

// A stored password copy decoded; kPassword leaves the password in plain.
PasswordCopy DecodeCopy(AppContext& ctx, std::u16string_view stored, std::u16string& plain) {
  if (stored.empty()) return PasswordCopy::kEmpty;
  bool failed = false;
  plain = Decode(ctx, stored, failed);
  if (!failed && !plain.empty()) return PasswordCopy::kPassword;
  WipeText(plain);
  return PasswordCopy::kDamaged;
}

// The lock as the file holds it, with the password in force (the second
// copy's, else the first's; empty when neither holds one).
struct FileLock {
  LockInFile lock;
  std::u16string password;
  ~FileLock() { WipeText(password); }
};

void ReadFileLock(AppContext& ctx, bool passwordRequired, bool wipeOnIntrusion,
                  std::u16string_view storedFirst, std::u16string_view storedSecond,
                  FileLock& out) {
  out.lock.passwordRequired = passwordRequired;
  out.lock.wipeOnIntrusion = wipeOnIntrusion;
  out.lock.checksum = Checksum(storedFirst, storedSecond);
  std::u16string first;
  const WipeAtExit wipeFirst(first);
  out.lock.first = DecodeCopy(ctx, storedFirst, first);
  out.lock.second = DecodeCopy(ctx, storedSecond, out.password);
  if (out.lock.second != PasswordCopy::kPassword) out.password = first;
}

SealedLock SealedLockOf(const Seal& seal) {
  return {seal.passwordRequired, seal.wipeOnIntrusion, seal.checksum, !seal.password.empty()};
}

bool IsOn(std::u16string_view number) {
  const auto value = settings::ReadByteField(number);
  return value && *value == 1;
}

// The seal for the lock's keys as they stand in the content about to be
// stored; none when the seal there already vouches for exactly that, so
// that a shutdown that changes nothing rewrites nothing. A seal that cannot
// be made is emptied, which judges nothing, rather than left contradicting
// the keys.
settings::DescribingWrite SealOfPending(AppContext& ctx) {
  return [&ctx](const settings::PendingValue& pending) -> std::optional<settings::SettingWrite> {
    using settings::kMyData;
    const std::u16string first = pending(kMyData, u"DAIMEI0");
    const std::u16string second = pending(kMyData, u"SETTEI");
    FileLock file;
    ReadFileLock(ctx, IsOn(pending(kMyData, u"PASSCHK")), IsOn(pending(kMyData, u"FSI")), first,
                 second, file);
    if (const std::optional<Seal> stored = OpenSeal(ctx, pending(kMyData, kSealKey));
        stored && stored->passwordRequired == file.lock.passwordRequired &&
        stored->wipeOnIntrusion == file.lock.wipeOnIntrusion &&
        stored->checksum == file.lock.checksum && stored->password == file.password)
      return std::nullopt;
    return settings::SettingWrite{kMyData, kSealKey,
                                  SealFor(ctx, file.lock.passwordRequired,
                                          file.lock.wipeOnIntrusion, file.password, first, second)};
  };
}

// Puts back the lock the seal vouches for, so that the next start asks for
// the password exactly as before; all in one write, with a seal of its own.
void PutLockBack(AppContext& ctx, const SettingsAccess& settings, const Seal& seal) {
  bool failed = false;
  const std::u16string first = Encode(ctx, seal.password, failed);
  const std::u16string second = Encode(ctx, seal.password, failed);
  if (failed) return;
  using settings::kMyData;
  const settings::SettingWrite writes[] = {
      {kMyData, u"PASSCHK", seal.passwordRequired ? u"1" : u"0"},
      {kMyData, u"DAIMEI0", first},
      {kMyData, u"SETTEI", second},
      {kMyData, u"FSI", seal.wipeOnIntrusion ? u"1" : u"0"},
  };
  WriteSealed(ctx, settings, writes);
}

}  // namespace

bool WriteSealed(AppContext& ctx, const SettingsAccess& settings,
                 std::span<const settings::SettingWrite> writes) {
  return settings.TryWriteAll(writes, SealOfPending(ctx));
}

bool DecodePasswordCopies(AppContext& ctx) {
  AppState& s = ctx.state;
  std::u16string first, second;
  const WipeAtExit wipeFirst(first), wipeSecond(second);
  std::u16string firstFailure, secondFailure;
  auto decode = [&](std::u16string_view stored, std::u16string& plain, std::u16string& failure) {
    const FailureReporter report = [&failure](const std::u16string& m) { failure = m; };
    const CipherContext cipher{s.installStamp, ctx.services.random, report};
    plain = DecodeText(stored, cipher);
    return !stored.empty() && (!failure.empty() || plain.empty());
  };
  const bool firstDamaged = decode(s.storedPassword, first, firstFailure);
  const bool secondDamaged = decode(s.passwordCopy, second, secondFailure);
  // A copy that holds no password (damaged, or emptied by hand) never
  // outweighs one that does: the dialog asks for the password, and both
  // copies are stored anew. Only two passwords that differ leave it to the
  // second copy, after the dialog.
  if (first.empty()) first = second;
  if (second.empty()) second = first;
  // The decoder's message only where the damage costs the password.
  if (first.empty()) {
    if (firstDamaged && !firstFailure.empty())
      ShowMessage(ctx, QString::fromStdU16String(firstFailure), MsgIcon::Warning);
    if (secondDamaged && !secondFailure.empty())
      ShowMessage(ctx, QString::fromStdU16String(secondFailure), MsgIcon::Warning);
  }
  s.storedPassword = first;
  s.passwordCopy = second;
  return !first.empty() || !(firstDamaged || secondDamaged);
}

namespace {

// "PASSCHK" and "FSI" as the program (and any older copy) writes them: "1",
// "0", or nothing yet. Anything else was written by hand.
std::optional<bool> LockOption(std::u16string_view stored) {
  if (stored == u"1") return true;
  if (stored == u"0" || stored.empty()) return false;
  return std::nullopt;
}

}  // namespace

bool StopIntrusion(AppContext& ctx, const SettingsAccess& settings) {
  AppState& s = ctx.state;
  StartupRecord& record = ctx.startup;
  s.storedPassword = settings.ReadStored(u"DAIMEI0");
  s.passwordCopy = settings.ReadStored(u"SETTEI");
  const std::u16string lockText = settings.Read(u"PASSCHK");
  const std::u16string wipeText = settings.Read(u"FSI");
  // A file without a seal (a first start, or one only an older copy has
  // written) is judged by nothing; it gets its seal at the next write. So is
  // one whose seal does not open: a damaged file is no intruder.
  const std::optional<Seal> seal = OpenSeal(ctx, settings.ReadStored(kSealKey));
  const bool sealedLock = seal && seal->passwordRequired;

  // A value the program never writes is a hand edit, and a hand edit never
  // weakens the lock: it asks wherever a password is stored or the seal
  // asks, and takes the sealed wipe. Where nothing asks, the number is taken
  // as ever (and start-up fails on one out of range, further on).
  const bool passwordStored = !s.storedPassword.empty() || !s.passwordCopy.empty();
  const std::optional<bool> lockKey = LockOption(lockText);
  const bool lock = lockKey ? *lockKey : passwordStored || sealedLock;
  std::optional<bool> wipeKey = LockOption(wipeText);
  if (!wipeKey && sealedLock) wipeKey = seal->wipeOnIntrusion;
  const bool wipe = wipeKey ? *wipeKey : settings::ReadByteField(wipeText) == 1;
  s.passwordRequired = lock ? 1 : 0;
  s.wipeOnIntrusion = wipe ? 1 : 0;
  // Both are known now, whatever becomes of the other keys: shutdown stores
  // them, unless this run never gets past the password they ask for.
  record.lockAskedAtStart = lock;
  record.keysRead.emplace(u"PASSCHK");
  record.keysRead.emplace(u"FSI");

  if (!seal) return false;
  FileLock file;
  ReadFileLock(ctx, lock, wipe, s.storedPassword, s.passwordCopy, file);
  switch (JudgeLock(file.lock, SealedLockOf(*seal))) {
    case LockVerdict::kAsStored:
      return false;
    case LockVerdict::kPasswordFromSeal: {
      // In memory only: both copies are stored anew after the dialog, as at
      // every start, and not at all when the user closes it.
      bool failed = false;
      std::u16string first = Encode(ctx, seal->password, failed);
      std::u16string second = Encode(ctx, seal->password, failed);
      if (failed) return false;
      s.storedPassword = std::move(first);
      s.passwordCopy = std::move(second);
      return false;
    }
    case LockVerdict::kAttempt:
      break;
  }
  if (seal->wipeOnIntrusion || wipe) WipeAllMemos(ctx);
  PutLockBack(ctx, settings, *seal);
  return true;
}

}  // namespace kirimo
