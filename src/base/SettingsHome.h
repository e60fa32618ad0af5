#pragma once
// Where Kirim.ini lives. Beside the program, as designed, for a portable
// copy: a folder of the user's, a USB stick, a build tree. An installed copy
// (<prefix>/bin/kirimo with its guide in <prefix>/share/kirimo/) keeps the
// file in the user's own configuration directory, as installed programs do,
// and so does a portable copy that cannot write beside itself, where every
// memo entered would be lost; a read-only Kirim.ini beside it gets a copy of
// its own there.

#include <filesystem>

namespace kirimo {

class SettingsLocation;

// The user guide's name: beside a portable copy, in <prefix>/share/kirimo/
// of an installed one; its place tells the two apart.
inline constexpr char16_t kReadmeName[] = u"Kirimo_Readme.txt";

// What the program's directory allows, tried on the file system.
struct ProgramDirAccess {
  bool iniExists = false;
  // Kirim.ini may be replaced: it is not read-only and this user may write it.
  bool iniWritable = false;
  // A file can be made in the directory (every write of Kirim.ini makes its
  // replacement there first).
  bool dirWritable = false;
  // Something is at Kirim.ini's place that cannot be read as the file.
  bool iniUnreadable = false;
};
ProgramDirAccess ProbeProgramDir(const std::filesystem::path& dir);

// The program's directory serves when Kirim.ini there can be written, or
// is not there yet and can be made. It also stays when Kirim.ini is there
// but cannot be read: start-up then says so and writes nothing, where a
// fresh file elsewhere would hide the memos and start another stamp.
bool SettingsBesideProgram(const ProgramDirAccess& access);

// Whether the program directory is an installed copy's: a `bin` directory
// whose `../share/kirimo/` holds the user guide, and no guide beside the
// program.
bool InstalledLayout(const std::filesystem::path& programDir);

// This run's Kirim.ini, as the program's directory and the user's find it:
// where it lives, and what gives it its first content when it is not there
// yet. Making it changes nothing and reads no settings file, so that a copy
// can learn which file it would use, and take the lock on it, before it
// touches any.
struct SettingsHomePlan {
  // The directory of this run's Kirim.ini.
  std::filesystem::path dir;
  // A Kirim.ini the program leaves beside itself (read-only, or an installed
  // copy's): a new file in dir starts as a copy of it, so that its memos
  // stay readable.
  std::filesystem::path firstContent;
  // The user's own Kirim.ini, which earlier versions gave a read-only file's
  // memos to: taken for the new file instead of firstContent when it was
  // made from the same file (the same installation stamp), so that what was
  // entered there since is not lost.
  std::filesystem::path earlierCopy;
};
SettingsHomePlan PlanSettingsHome(const SettingsLocation& location);

// Makes the plan's directory and gives its Kirim.ini its first content
// (never replacing one that is there). Only for the copy that holds the
// lock on that file.
void PrepareSettingsHome(const SettingsHomePlan& plan);

// The directory for this run's Kirim.ini: planned and prepared at once.
std::filesystem::path ChooseSettingsDir(const SettingsLocation& location);

// Each read-only Kirim.ini has a copy of its own in the user's directory,
// in a folder named after its key (SettingsLocation::FileKey): two portable
// folders never mix their memos in one file.
std::filesystem::path PrivateCopyDir(const SettingsLocation& location,
                                     const std::filesystem::path& readOnlyFile);

}  // namespace kirimo
