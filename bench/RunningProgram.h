#pragma once
// The program as main() starts it, against the test doubles and a settings
// file in a temporary directory, for the benchmarks of its windows.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "AppFixture.h"

namespace kirimo::testing {

struct RunningProgram : FakeDesktop {
  // iniBytes makes Kirim.ini's bytes (with the program's random source, for
  // stored texts).
  explicit RunningProgram(const std::function<std::string(RandomSource&)>& iniBytes) {
    WriteBytes(dir.path() / "Kirim.ini", iniBytes(random));
    ctx.shortcutRoutes = routes();
    frmMain = StartProgram(ctx);
    if (!frmMain) throw std::runtime_error("the program did not start");
  }
  ~RunningProgram() {
    frmMain.reset();
    RestoreEndSignals();
  }

  AppContext ctx{services()};
  std::unique_ptr<FrmMain> frmMain;
};

}  // namespace kirimo::testing
