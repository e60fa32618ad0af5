#include "base/SettingsHome.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QString>
#include <cstdio>
#include <fstream>
#include <optional>
#include <system_error>

#include "base/Platform.h"
#include "settings/FileAccess.h"
#include "settings/Settings.h"

namespace kirimo {

namespace fs = std::filesystem;

namespace {

fs::path IniIn(const fs::path& dir) { return dir / settings::kSettingsFileName; }

// Named as the settings writer names its temporary files, so that a probe
// left by a killed process is removed with theirs at the next start. The
// probe comes before the lock, while another copy may probe the same
// folder: each process has a name of its own.
fs::path ProbeNameIn(const fs::path& dir) {
  fs::path probe = IniIn(dir);
  probe += QStringLiteral(".%1.tmp")
               .arg(QCoreApplication::applicationPid() & 0xFFFFFFFF, 16, 16, QLatin1Char('0'))
               .toStdU16String();
  return probe;
}

// Opened and closed again, nothing read: the probe comes before the lock,
// and another copy may be writing the file.
bool OpensForReading(const fs::path& file) {
  std::error_code error;
  if (!fs::is_regular_file(file, error)) return false;
  return std::ifstream(file, std::ios::binary).is_open();
}

// The stamp of a settings file, empty when it has none or cannot be read.
std::u16string StampOf(const fs::path& file) {
  const std::optional<std::u16string> stamp =
      settings::TryReadSetting(u"HIDUKE", settings::kMyData, file);
  return stamp ? *stamp : std::u16string();
}

bool CanCreateFileIn(const fs::path& dir) {
  std::error_code error;
  if (!fs::is_directory(dir, error)) return false;
  const fs::path probe = ProbeNameIn(dir);
  std::FILE* file = nullptr;
#ifdef _WIN32
  file = _wfopen(probe.c_str(), L"wb");
#else
  file = std::fopen(probe.c_str(), "wb");
#endif
  if (!file) return false;
  std::fclose(file);
  fs::remove(probe, error);
  return true;
}

bool CanReplace(const fs::path& file) {
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (error || !fs::is_regular_file(status)) return false;
  // Read-only is the file's own mark, whoever asks (the writer refuses such
  // a file even to an administrator).
  constexpr fs::perms anyWrite =
      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  if ((status.permissions() & anyWrite) == fs::perms::none) return false;
    // Opened for writing without creating or truncating it: nothing changes.
#ifdef _WIN32
  std::FILE* handle = _wfopen(file.c_str(), L"r+b");
#else
  std::FILE* handle = std::fopen(file.c_str(), "r+b");
#endif
  if (!handle) return false;
  std::fclose(handle);
  return true;
}

}  // namespace

ProgramDirAccess ProbeProgramDir(const fs::path& dir) {
  ProgramDirAccess access;
  std::error_code error;
  const fs::path ini = IniIn(dir);
  access.iniExists = fs::exists(fs::symlink_status(ini, error)) || fs::exists(ini, error);
  access.iniUnreadable = access.iniExists && !OpensForReading(ini);
  access.iniWritable = access.iniExists && CanReplace(ini);
  access.dirWritable = CanCreateFileIn(dir);
  return access;
}

bool SettingsBesideProgram(const ProgramDirAccess& access) {
  if (access.iniUnreadable) return true;
  if (!access.dirWritable) return false;
  return !access.iniExists || access.iniWritable;
}

bool InstalledLayout(const fs::path& programDir) {
  std::error_code error;
  if (programDir.filename() != "bin") return false;
  // Program and guide side by side are a portable folder, whatever its name.
  if (fs::exists(programDir / kReadmeName, error)) return false;
  return fs::is_regular_file(programDir.parent_path() / "share" / "kirimo" / kReadmeName, error);
}

fs::path PrivateCopyDir(const SettingsLocation& location, const fs::path& readOnlyFile) {
  const std::u16string key = location.FileKey(readOnlyFile);
  const QByteArray digest =
      QCryptographicHash::hash(QString::fromStdU16String(key).toUtf8(), QCryptographicHash::Sha256)
          .toHex()
          .left(32);
  return location.UserConfigDir() / "copies" / digest.toStdString();
}

SettingsHomePlan PlanSettingsHome(const SettingsLocation& location) {
  const fs::path programDir = location.ExecutableDir();
  // An installed copy never writes beside itself, even where it could (run
  // by root, or installed into a prefix of the user's own): a shared program
  // directory is no place for one user's memos.
  const bool installed = InstalledLayout(programDir);
  ProgramDirAccess access;
  std::error_code error;
  if (installed)
    access.iniExists = fs::exists(IniIn(programDir), error);
  else
    access = ProbeProgramDir(programDir);
  if (!installed && SettingsBesideProgram(access)) return {programDir, {}, {}};

  const fs::path userDir = location.UserConfigDir();
  // Without a place of its own the program stays where it was: its writes
  // fail there as they would have anyway, and each failure is reported.
  if (userDir.empty()) return {programDir, {}, {}};
  if (!access.iniExists) return {userDir, {}, {}};
  // A file left beside an installed copy (by a version that wrote there)
  // becomes the user's own.
  if (installed) return {userDir, IniIn(programDir), {}};
  // A portable copy's read-only file: a copy of its own, whatever other
  // read-only files or installed copies this user has.
  return {PrivateCopyDir(location, IniIn(programDir)), IniIn(programDir), IniIn(userDir)};
}

void PrepareSettingsHome(const SettingsHomePlan& plan) {
  std::error_code error;
  fs::create_directories(plan.dir, error);
  if (plan.firstContent.empty() || fs::exists(IniIn(plan.dir), error) || error) return;
  fs::path source = plan.firstContent;
  if (!plan.earlierCopy.empty()) {
    const std::u16string stamp = StampOf(plan.firstContent);
    if (!stamp.empty() && StampOf(plan.earlierCopy) == stamp) source = plan.earlierCopy;
  }
  const settings::files::ReadResult old = settings::files::ReadFileBytes(source);
  // Whole or not at all: the writer replaces through a temporary file.
  if (old.status == settings::files::ReadStatus::kRead)
    settings::files::ReplaceFileContents(IniIn(plan.dir), old.bytes);
}

fs::path ChooseSettingsDir(const SettingsLocation& location) {
  const SettingsHomePlan plan = PlanSettingsHome(location);
  PrepareSettingsHome(plan);
  return plan.dir;
}

}  // namespace kirimo
