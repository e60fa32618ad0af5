#pragma once
// The settings of the global shortcuts: one key field per memo, shown with
// the memo's title, whether the keys are used, and whether a recalled memo
// is pasted into the program being typed in.

#include <QDialog>
#include <array>

#include "memos/Shortcuts.h"

class QCheckBox;
class QKeySequenceEdit;
class QLabel;
class QPushButton;

namespace kirimo {

struct AppContext;

class FrmShortcuts : public QDialog {
  Q_OBJECT

 public:
  // titles[n]: slot n's title, or its empty-slot caption. keysAvailable:
  // whether this desktop gives the program keys of its own.
  FrmShortcuts(AppContext& ctx, const ShortcutOptions& options,
               const std::array<QString, kSlotCount + 1>& titles, bool keysAvailable);
  ~FrmShortcuts() override;

  ShortcutOptions Options() const;

 public slots:
  void chkUse_Click();
  // Checks the keys; the dialog stays open with a message when one cannot
  // serve.
  void accept() override;

 private:
  AppContext& ctx_;
  QCheckBox* chkUse;
  QCheckBox* chkPaste;
  std::array<QLabel*, kSlotCount + 1> lblKey{};
  std::array<QKeySequenceEdit*, kSlotCount + 1> txtKey{};
  QPushButton* cmdOk;
  QPushButton* cmdCancel;
};

}  // namespace kirimo
