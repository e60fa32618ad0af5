/*
 * Finds the readme and opens it in an editor. FindReadme looks beside the program, then under an
 * installed share directory, then in the desktop's data directories, and falls back to the path
 * beside the program. OpenReadme holds a SettingsAccess while it finds the file and asks the
 * launcher service to open it, then shows a warning when the launcher reports that nothing
 * started.
 */
#include "about/Readme.h"

#include <QStandardPaths>
#include <system_error>

#include "base/AppContext.h"
#include "base/Command.h"
#include "settings/Settings.h"

namespace kirimo {

QString NotepadCommandLine(const std::u16string& dir) {
  // The directory is joined to the name as it stands, so it must already end with its separator.
  return QStringLiteral("Notepad ") + QString::fromStdU16String(dir) +
         QString::fromUtf16(kReadmeName);
}

std::filesystem::path FindReadme(const std::filesystem::path& programDir) {
  const std::filesystem::path beside = programDir / kReadmeName;
  std::error_code error;
  // The error_code form returns false rather than throwing, so a place that cannot be checked just
  // passes to the next one.
  if (std::filesystem::is_regular_file(beside, error)) return beside;
  // An installed copy: <prefix>/bin/kirimo with <prefix>/share/kirimo/.
  const std::filesystem::path shared = programDir.parent_path() / "share" / "kirimo" / kReadmeName;
  if (std::filesystem::is_regular_file(shared, error)) return shared;
  const QString located =
      QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                             QStringLiteral("kirimo/") + QString::fromUtf16(kReadmeName));
  if (!located.isEmpty()) return located.toStdU16String();
  // Found nowhere: the editor is still started on this path and reports the missing file itself.
  return beside;
}

void OpenReadme(AppContext& ctx) {
  bool started = false;
  {
    // SettingsDir for the time of the command, as every command has it.
    const SettingsAccess access(ctx);
    const std::filesystem::path programDir = ctx.services.location.ExecutableDir();
    const std::filesystem::path readme = FindReadme(programDir);
#ifdef Q_OS_WIN
    started = ctx.services.launcher.StartCommandLine(
        NotepadCommandLine(settings::BuildSettingsPath(readme.parent_path())));
#else
    // There is no Notepad here: the desktop's program for text files.
    started =
        ctx.services.launcher.OpenWithDefaultProgram(QString::fromStdU16String(readme.u16string()));
#endif
  }
  // The check comes after the block, so the SettingsAccess is released before the message box
  // opens.
  if (!started) ShowMessage(ctx, QStringLiteral("メモ帳を起動できませんでした"), MsgIcon::Warning);
}

}  // namespace kirimo
