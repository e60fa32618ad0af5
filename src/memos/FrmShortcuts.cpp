/*
 * Builds a modal dialog over the main window for the global shortcuts: two check boxes, a note
 * when this desktop gives no keys, and a grid of one label and one key field per slot, filled from
 * the options and titles passed in. Switching the keys on enables the fields and, while all of
 * them are empty, fills them with default keys. Options reads the dialog's state back. accept
 * checks those options and keeps the dialog open at the first key that fails.
 */
#include "memos/FrmShortcuts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIcon>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/AppContext.h"

namespace kirimo {

FrmShortcuts::FrmShortcuts(AppContext& ctx, const ShortcutOptions& options,
                           const std::array<QString, kSlotCount + 1>& titles, bool keysAvailable)
    : QDialog(ctx.windows.frmMain), ctx_(ctx) {
  setObjectName(QStringLiteral("frmShortcuts"));
  setWindowTitle(QStringLiteral("ショートカットキーの設定"));
  setWindowIcon(QIcon(QStringLiteral(":/kirimo/app.xpm")));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setModal(true);

  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  chkUse = new QCheckBox(QStringLiteral("ショートカットキーを使う"), this);
  chkUse->setObjectName(QStringLiteral("chkUse"));
  chkUse->setChecked(options.keysOn);
  layout->addWidget(chkUse);
  chkPaste = new QCheckBox(QStringLiteral("コピーしたら貼り付ける"), this);
  chkPaste->setObjectName(QStringLiteral("chkPaste"));
  chkPaste->setChecked(options.pasteOn);
  layout->addWidget(chkPaste);
  if (!keysAvailable) {
    // Native Wayland: the desktop keeps the keys to itself.
    auto* note = new QLabel(
        QStringLiteral("このデスクトップではキーを登録できません。デスクトップのキーボード設定で"
                       "「kirimo --recall 番号」を割り当ててください"),
        this);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);
    layout->addWidget(note);
  }

  auto* grid = new QGridLayout;
  for (int n = 1; n <= kSlotCount; ++n) {
    // Slots 1 to 5 fill rows 0 to 4 of columns 0 and 1; later slots go to columns 2 and 3, e.g.
    // slot 7 lands at row 1, column 2.
    const int row = (n - 1) % 5;
    const int column = n > 5 ? 2 : 0;
    auto* label = new QLabel(titles[n], this);
    label->setObjectName(QStringLiteral("lblKey%1").arg(n));
    label->setMinimumWidth(120);
    label->setMaximumWidth(180);
    auto* edit = new QKeySequenceEdit(options.keys[n], this);
    edit->setObjectName(QStringLiteral("txtKey%1").arg(n));
    edit->setClearButtonEnabled(true);
    edit->setMinimumWidth(150);
    label->setBuddy(edit);
    edit->setAccessibleName(titles[n]);
    // One key per memo: what follows the first is dropped.
    connect(edit, &QKeySequenceEdit::keySequenceChanged, edit, [edit](const QKeySequence& key) {
      // A key sequence can hold several chords; only the first is kept, e.g. Ctrl+A then B becomes
      // Ctrl+A. Setting it signals again with a single chord, so the handler stops there.
      if (key.count() > 1) edit->setKeySequence(QKeySequence(key[0]));
    });
    grid->addWidget(label, row, column);
    grid->addWidget(edit, row, column + 1);
    lblKey[n] = label;
    txtKey[n] = edit;
  }
  layout->addLayout(grid);

  auto* buttons = new QDialogButtonBox(this);
  cmdOk = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  cmdOk->setObjectName(QStringLiteral("cmdOk"));
  cmdCancel = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &FrmShortcuts::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &FrmShortcuts::reject);
  connect(chkUse, &QCheckBox::clicked, this, &FrmShortcuts::chkUse_Click);
  // The fields start enabled only while the keys are on, as each click of chkUse then sets them.
  for (int n = 1; n <= kSlotCount; ++n) txtKey[n]->setEnabled(chkUse->isChecked());
}

FrmShortcuts::~FrmShortcuts() = default;

void FrmShortcuts::chkUse_Click() {
  const bool on = chkUse->isChecked();
  bool anyKey = false;
  // Disabled fields keep their keys, so a field filled before the keys were switched off still
  // counts here.
  for (int n = 1; n <= kSlotCount; ++n) anyKey |= !txtKey[n]->keySequence().isEmpty();
  // Switched on for the first time: a key for every memo to start with.
  if (on && !anyKey)
    for (int n = 1; n <= kSlotCount; ++n) txtKey[n]->setKeySequence(DefaultShortcut(n));
  for (int n = 1; n <= kSlotCount; ++n) txtKey[n]->setEnabled(on);
}

ShortcutOptions FrmShortcuts::Options() const {
  ShortcutOptions options;
  options.keysOn = chkUse->isChecked();
  options.pasteOn = chkPaste->isChecked();
  for (int n = 1; n <= kSlotCount; ++n)
    options.keys[n] = ShortcutFromText(ShortcutText(txtKey[n]->keySequence()));
  return options;
}

void FrmShortcuts::accept() {
  const ShortcutOptions options = Options();
  // With the keys off nothing is checked, and whatever the fields hold is accepted as it is.
  if (options.keysOn) {
    for (int n = 1; n <= kSlotCount; ++n) {
      const QString problem = ShortcutProblem(options.keys[n]);
      if (!problem.isEmpty()) {
        ShowMessage(ctx_, problem, MsgIcon::Warning);
        txtKey[n]->setFocus();
        return;
      }
      // Each key is compared only with lower slots, so a duplicate is reported and focused at the
      // later slot; empty fields never count as duplicates.
      for (int m = 1; m < n; ++m)
        if (!options.keys[n].isEmpty() && options.keys[n] == options.keys[m]) {
          ShowMessage(ctx_,
                      QStringLiteral("ショートカットキー「%1」が二つのメモに割り当てられています")
                          .arg(ShortcutText(options.keys[n])),
                      MsgIcon::Warning);
          txtKey[n]->setFocus();
          return;
        }
    }
  }
  QDialog::accept();
}

}  // namespace kirimo
