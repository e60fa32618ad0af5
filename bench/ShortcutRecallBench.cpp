// A memo recalled by its global key against the same memo recalled by a
// click on its button: the key's route (the slot's menu command, the check
// of the password gate, the read of the paste option) must cost no more
// than the click's. Headless, with the keys and the paste behind fakes; the
// X server's own part (one round trip to learn its time) is not in it.

#include <benchmark/benchmark.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <stdexcept>

#include "RunningProgram.h"
#include "cipher/Cipher.h"
#include "cipher/CodePage932.h"

namespace {

using namespace kirimo;
using namespace kirimo::testing;

std::string Stored(std::u16string_view plain, RandomSource& random) {
  const FailureReporter ignore = [](const std::u16string&) {};
  const CipherContext cipher{u"01/02/03/04:05", random, ignore};
  return cp932::ToShiftJis(EncodeText(plain, cipher));
}

// The program with one memo and its key, as main() starts it.
struct ProgramWithKeys : RunningProgram {
  ProgramWithKeys()
      : RunningProgram([](RandomSource& random) {
          return "[MyData]\r\nHIDUKE=01/02/03/04:05\r\nMEMO=" + Stored(u"Tokyo-1-2-3", random) +
                 "\r\nDAIMEI1=" + Stored(u"home", random) +
                 "\r\n[Options]\r\nHOTKEYS=1\r\nKEY1=Ctrl+Alt+1\r\nPASTE=0\r\n";
        }) {
    if (!shortcuts.Registered(QKeySequence(QStringLiteral("Ctrl+Alt+1"))))
      throw std::runtime_error("the key was not taken");
  }
  void ExpectRecalled() const {
    if (QGuiApplication::clipboard()->text() != QStringLiteral("Tokyo-1-2-3"))
      throw std::runtime_error("the memo is not on the clipboard");
  }
};

void BM_RecallByClick(benchmark::State& state) {
  ProgramWithKeys program;
  QPushButton* button = program.ctx.ui.memos.cmdMemo[1];
  for (auto _ : state) button->click();
  program.ExpectRecalled();
}
BENCHMARK(BM_RecallByClick)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_RecallByShortcut(benchmark::State& state) {
  ProgramWithKeys program;
  const QKeySequence key(QStringLiteral("Ctrl+Alt+1"));
  for (auto _ : state) program.shortcuts.Press(key);
  program.ExpectRecalled();
}
BENCHMARK(BM_RecallByShortcut)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
