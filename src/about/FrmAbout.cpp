/*
 * The about box: a fixed-size dialog whose picture, labels, etched line and OK button are placed
 * in twips and turned into pixels. ShowAboutBox hides the main window first. It keeps the box that
 * ctx.windows.frmAbout holds while it is still there and loaded, and otherwise builds one, fills
 * its texts with Form_Load and centres it on the primary screen. The OK button, Escape (through
 * done) and the close box all end in closeEvent. There, on the first close only, Form_QueryUnload
 * brings the main window back and the box schedules its own deletion.
 */
#include "about/FrmAbout.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "base/AppContext.h"
#include "base/Tray.h"
#include "base/Twips.h"
#include "base/Version.h"

namespace kirimo {

namespace {

// The client area in twips; BuildControls turns both values into the dialog's fixed pixel size.
constexpr int kClientWidth = 5730;
constexpr int kClientHeight = 3165;
const QString kProductName = QStringLiteral("Kirimo");

}  // namespace

// The three version numbers in turn, so 1, 2 and 3 would read "ﾊﾞｰｼﾞｮﾝ 1.2.3".
QString VersionCaption() {
  return QStringLiteral("ﾊﾞｰｼﾞｮﾝ %1.%2.%3")
      .arg(version::kMajor)
      .arg(version::kMinor)
      .arg(version::kRevision);
}

// No parent: the box is a top-level window of its own that stays up while the main window is
// hidden, and it deletes itself from closeEvent.
FrmAbout::FrmAbout(AppContext& ctx) : QDialog(nullptr), ctx_(ctx) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
  setWindowIcon(QIcon(QStringLiteral(":/kirimo/app.xpm")));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  BuildControls();
}

FrmAbout::~FrmAbout() = default;

void FrmAbout::BuildControls() {
  setFixedSize(TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight));
  // Each label is a child of the dialog, so it is deleted with it; the rectangle is given in
  // twips.
  auto label = [this](const char* name, QRect twips) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(TwipsRect(twips));
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
  };
  picIcon = label("picIcon", QRect(240, 240, 540, 540));
  picIcon->setPixmap(QIcon(QStringLiteral(":/kirimo/app.xpm")).pixmap(32, 32));
  picIcon->setAccessibleName(kProductName);
  lblTitle = label("lblTitle", QRect(1050, 240, 3885, 480));
  lblVersion = label("lblVersion", QRect(1050, 780, 3885, 225));
  // A bare caption until Form_Load puts the full version in its place.
  lblVersion->setText(QStringLiteral("ﾊﾞｰｼﾞｮﾝ"));
  lblDescription = label("lblDescription", QRect(1050, 1125, 3885, 1170));
  lblDescription->setWordWrap(true);

  // The etched separator: a grey line with a white one just below it.
  auto line = [this](QRect twips, const QColor& colour) {
    auto* l = new QWidget(this);
    l->setObjectName(QStringLiteral("Line1"));
    const QRect px = TwipsRect(twips);
    // Only the left, top and width come from the twips; the height is forced to one pixel, so each
    // line stays a hairline at any scale.
    l->setGeometry(px.x(), px.y(), px.width(), 1);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, colour);
    l->setPalette(p);
    return l;
  };
  // The white line starts 15 twips lower and further right than the grey one. Both end at 5654
  // twips, so together they draw a groove.
  line(QRect(90, 2445, 5654 - 90, 15), QColor(128, 128, 128));
  line(QRect(105, 2460, 5654 - 105, 15), QColor(255, 255, 255));

  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setGeometry(TwipsRect(QRect(4245, 2625, 1380, 345)));
  // The default button for Enter; Escape ends the dialog through done().
  cmdOK->setDefault(true);
  cmdOK->setFocus();
  connect(cmdOK, &QPushButton::clicked, this, &FrmAbout::cmdOK_Click);
}

// The texts are set apart from construction; ShowAboutBox calls this once for each new box, before
// placing it.
void FrmAbout::Form_Load() {
  setWindowTitle(kProductName + QStringLiteral("のﾊﾞｰｼﾞｮﾝ情報"));
  lblVersion->setText(VersionCaption());
  lblTitle->setText(kProductName);
  lblDescription->setText(QStringLiteral(
      "これはちょっとメモしたいという時にメモしておいて読みこむ時にクリップボードに"
      "コピーするアプリです。データは独自の暗号化ルーチンにより容易に解読できないよう"
      "になっていますので安心です。"));
  // Labels are read out by their text; the picture by its name.
  for (QLabel* l : {lblTitle, lblVersion, lblDescription}) l->setAccessibleName(l->text());
}

void FrmAbout::cmdOK_Click() { close(); }

// Escape and any other path through QDialog::done end in close(), so they reach closeEvent just as
// the close box does; the result code is ignored.
void FrmAbout::done(int) { close(); }

void FrmAbout::closeEvent(QCloseEvent* event) {
  // A second close finds the flag set, so the main window comes back once and deleteLater is asked
  // for once.
  if (!unloaded_) {
    unloaded_ = true;
    Form_QueryUnload();
    // Deleting right away could pull the box from under the click that
    // closed it.
    deleteLater();
  }
  event->accept();
}

void FrmAbout::Form_QueryUnload() {
  // At the program's end, bringing the main window back for a moment would
  // only make it flash.
  if (!ctx_.windows.ending) RestoreMainWindow(ctx_);
}

void ShowAboutBox(AppContext& ctx) {
  HideMainWindow(ctx);
  // A box that is gone, or no longer loaded, is replaced by a new one; otherwise the existing box
  // is only brought forward.
  auto* box = qobject_cast<FrmAbout*>(ctx.windows.frmAbout.data());
  if (!box || !box->IsLoaded()) {
    box = new FrmAbout(ctx);
    ctx.windows.frmAbout = box;
    box->Form_Load();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect area = screen->geometry();
      // Centres the frame, not the client area: on a 1920×1080 screen at (0,0), a 400×260 frame
      // goes to (760,410).
      box->move(area.x() + (area.width() - box->frameGeometry().width()) / 2,
                area.y() + (area.height() - box->frameGeometry().height()) / 2);
    }
  }
  // Raising and activating bring back a box that is already open behind other windows.
  box->show();
  box->raise();
  box->activateWindow();
}

}  // namespace kirimo
