#pragma once
// Where Kirim.ini lives. Beside the program, as designed, for a portable
// copy: a folder of the user's, a USB stick, a build tree. An installed copy
// (<prefix>/bin/kirimo with its guide in <prefix>/share/kirimo/) keeps the
// file in the user's own configuration directory, as installed programs do,
// and so does a portable copy that cannot write beside itself, where every
// memo entered would be lost.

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

// The directory for this run's Kirim.ini. When it is the user's, it is made
// if missing, and a read-only Kirim.ini beside the program gives a new one
// its first content, so that the memos in it stay readable.
std::filesystem::path ChooseSettingsDir(const SettingsLocation& location);

}  // namespace kirimo
