#pragma once
// The program as main() starts it, against the test doubles and a settings
// file in a temporary directory, for the benchmarks of its windows.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "AppFixture.h"

namespace kirimo::testing {

struct RunningProgram {
  // iniBytes makes Kirim.ini's bytes (with the program's random source, for
  // stored texts).
  explicit RunningProgram(const std::function<std::string(RandomSource&)>& iniBytes)
      : location(dir.path()) {
    WriteBytes(dir.path() / "Kirim.ini", iniBytes(random));
    ctx.shortcutRoutes = {&keys, &paste, &recall};
    frmMain = StartProgram(ctx);
    if (!frmMain) throw std::runtime_error("the program did not start");
  }
  ~RunningProgram() {
    frmMain.reset();
    RestoreEndSignals();
  }

  TempDir dir;
  FakeMessageBoxes boxes;
  FakeClock clock;
  FakeLock lock;
  DirLocation location;
  SeededRandom random;
  FakeTray tray;
  FakeStacking stacking;
  FakeLauncher launcher;
  FakeScreenLock screenLock;
  FakeGlobalShortcuts keys;
  FakePaste paste;
  FakeRecallChannel recall;
  AppContext ctx{
      Services{boxes, clock, lock, location, random, tray, stacking, launcher, screenLock}};
  std::unique_ptr<FrmMain> frmMain;
};

}  // namespace kirimo::testing
