// Kirimo: ten memo slots, one click to the clipboard.

#include <QApplication>

#include "app/FrmMain.h"
#include "app/Launch.h"
#include "app/QtPlatform.h"
#include "app/ShortcutRoutes.h"
#include "base/AppContext.h"

int main(int argc, char* argv[]) {
  // `kirimo --recall N` asks the running copy and ends: no window, no
  // settings file, no second copy.
  if (kirimo::AsksForRecall(argc, argv)) return kirimo::RunRecallCommand(argc, argv);
  kirimo::ChooseWindowPlatform();
  kirimo::PinLocalTimeZone();
  QApplication app(argc, argv);
  kirimo::ConfigureApplication();

  kirimo::DesktopServices desktop;
  kirimo::AppContext ctx(kirimo::Services{desktop.messages, desktop.clock, desktop.instanceLock,
                                          desktop.location, desktop.random, desktop.tray,
                                          desktop.stacking, desktop.launcher, desktop.screenLock});
  const std::unique_ptr<kirimo::GlobalShortcuts> keys = kirimo::MakeGlobalShortcuts();
  const std::unique_ptr<kirimo::FocusedPaste> paste = kirimo::MakeFocusedPaste();
  const std::unique_ptr<kirimo::RecallChannel> recall = kirimo::MakeRecallChannel();
  ctx.shortcutRoutes = {keys.get(), paste.get(), recall.get()};
  const std::unique_ptr<kirimo::FrmMain> frmMain = kirimo::StartProgram(ctx);
  if (!frmMain) return 0;
  return app.exec();
}
