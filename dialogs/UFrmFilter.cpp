#include "dialogs/UFrmFilter.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "dialogs/DialogFrame.h"
#include "dialogs/NamedControl.h"

namespace quenlo {

namespace {
// The item that keeps every entry.
const QByteArray kAllFiles = QByteArrayLiteral("*.*");
}  // namespace

TFrmFilter::TFrmFilter(Interaction&, QWidget* parent) : QDialog(parent) {
  setObjectName("FrmFilter");
  SetUpDialogFrame(*this, QStringLiteral("过滤文件"), TitleButtons::CloseAndHelp);

  auto* GroupBox1 = NamedControl<QGroupBox>(this, "GroupBox1", QStringLiteral("过滤方式"));
  auto* StaticText1 = NamedControl<QLabel>(GroupBox1, "StaticText1", QStringLiteral("文件类型"));
  CmbExts = NamedControl<QComboBox>(GroupBox1, "CmbExts");
  CmbExts->setEditable(false);
  CmbExts->setMaxVisibleItems(20);
  // Styles that open a choose-only list as a full-height pop-up ignore the
  // row limit; the scrolling list keeps it.
  CmbExts->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
  StaticText1->setBuddy(CmbExts);
  auto* StaticText2 =
      NamedControl<QLabel>(GroupBox1, "StaticText2", QStringLiteral("软件将只保留选定的文件类型的文件。"));
  SetTextColor(*StaticText2, QColor(128, 128, 128));
  const OkCancel buttons = MakeOkCancel(*this);
  connect(buttons.ok, &QPushButton::clicked, this, &TFrmFilter::BtnOKClick);

  PlaceControls(*this, {357, 171},
                {{GroupBox1, {16, 20, 325, 93}},
                 {StaticText1, {34, 34, 52, 17}},
                 {CmbExts, {98, 30, 145, 21}},
                 {StaticText2, {96, 64, 208, 17}},
                 {buttons.ok, {176, 128, 75, 25}},
                 {buttons.cancel, {264, 128, 75, 25}}});
  SetTabOrder({CmbExts, buttons.ok, buttons.cancel});

  // Each item keeps the extension's own bytes, which its shown text may not
  // give back unchanged.
  CmbExts->addItem(QString::fromLatin1(kAllFiles), kAllFiles);
  CmbExts->setCurrentIndex(0);
}

void TFrmFilter::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) FormShow();
  QDialog::showEvent(event);
}

void TFrmFilter::FormShow() {
  while (CmbExts->count() > 1) CmbExts->removeItem(1);
  if (Exts)
    for (const std::string& ext : *Exts) {
      const QByteArray bytes = QByteArray::fromStdString(ext);
      CmbExts->addItem(QFile::decodeName(bytes), bytes);
    }
  CmbExts->setCurrentIndex(0);
}

void TFrmFilter::BtnOKClick() {
  ChosenExt = CmbExts->currentData().toByteArray().toStdString();
  // "*.*" keeps every entry: nothing to do, as if cancelled.
  if (ChosenExt == kAllFiles.toStdString())
    reject();
  else
    accept();
}

}  // namespace quenlo
