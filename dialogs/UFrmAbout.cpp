#include "dialogs/UFrmAbout.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "dialogs/DialogFrame.h"
#include "dialogs/Interaction.h"
#include "dialogs/NamedControl.h"
#include "dialogs/ProductInfo.h"

namespace quenlo {

TFrmAbout::TFrmAbout(Interaction& ui, QWidget* parent) : QDialog(parent), ui_(ui) {
  setObjectName("FrmAbout");
  SetUpDialogFrame(*this, QStringLiteral("关于 Quenlo批量修改文件名"));

  auto* StaticText1 = NamedControl<QLabel>(this, "StaticText1", QStringLiteral(" Quenlo批量修改文件名  V1.0"));
  QFont title = StaticText1->font();
  title.setPixelSize(19);
  title.setBold(true);
  StaticText1->setFont(title);
  auto* StaticText2 = NamedControl<QLabel>(this, "StaticText2", QStringLiteral("作者：Dalvren"));
  auto* StaticText4 = NamedControl<QLabel>(this, "StaticText4", QStringLiteral("QQ：") + kContactNumber);
  auto* StaticText3 = NamedControl<QLabel>(this, "StaticText3", QStringLiteral("官方主页："));
  TxtHomePage = NamedControl<QLabel>(this, "TxtHomePage", kHomePage);
  TxtHomePage->setForegroundRole(QPalette::Link);  // blue on a light theme, readable on a dark one
  TxtHomePage->setCursor(Qt::PointingHandCursor);
  TxtHomePage->setFocusPolicy(Qt::NoFocus);
  TxtHomePage->installEventFilter(this);
  auto* StaticText6 =
      NamedControl<QLabel>(this, "StaticText6", QStringLiteral("本工作室承接软件定制开发服务，提高您的工作效率！"));
  BtnOK = NamedControl<QPushButton>(this, "BtnOK", QStringLiteral("确定"));
  BtnOK->setDefault(true);
  connect(BtnOK, &QPushButton::clicked, this, &TFrmAbout::BtnOKClick);

  // The link may run up to the button's right edge; it is then cut back to
  // its text, so that only the address itself is clickable.
  PlaceControls(*this, {482, 281},
                {{StaticText1, {24, 32, 253, 28}},
                 {StaticText2, {70, 88, 124, 17}},
                 {StaticText4, {70, 120, 86, 17}},
                 {StaticText3, {70, 152, 64, 17}},
                 {TxtHomePage, {134, 151, 317, 17}},
                 {StaticText6, {70, 192, 292, 17}},
                 {BtnOK, {376, 240, 75, 25}}});
  TxtHomePage->resize(TxtHomePage->sizeHint().width(), TxtHomePage->height());
  BtnOK->setFocus();
}

void TFrmAbout::TxtHomePageClick() { ui_.OpenUrl(kHomePage); }

void TFrmAbout::BtnOKClick() { accept(); }

bool TFrmAbout::eventFilter(QObject* watched, QEvent* event) {
  // A click is a left press and release on the link.
  if (watched == TxtHomePage && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton && TxtHomePage->rect().contains(mouse->position().toPoint())) {
      TxtHomePageClick();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TFrmAbout::keyPressEvent(QKeyEvent* event) {
  // BtnOK is the cancel button too: Esc presses it.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    BtnOK->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace quenlo
