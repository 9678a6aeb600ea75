#include "UFrmReplace.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

#include "DialogFrame.h"

namespace quenlo {

TFrmReplace::TFrmReplace(Interaction&, QWidget* parent) : QDialog(parent) {
  SetUpDialogFrame(*this, QStringLiteral("字符替换"));
  auto* GroupBox1 = new QGroupBox(QStringLiteral("替换方式"), this);
  GroupBox1->setObjectName("GroupBox1");
  auto* StaticText6 = new QLabel(QStringLiteral("原字符"), GroupBox1);
  StaticText6->setObjectName("StaticText6");
  TxtOld = new QLineEdit(GroupBox1);
  TxtOld->setObjectName("TxtOld");
  TxtOld->setMaxLength(std::numeric_limits<int>::max());
  StaticText6->setBuddy(TxtOld);
  auto* StaticText2 = new QLabel(QStringLiteral("替换成"), GroupBox1);
  StaticText2->setObjectName("StaticText2");
  TxtNew = new QLineEdit(GroupBox1);
  TxtNew->setObjectName("TxtNew");
  TxtNew->setMaxLength(std::numeric_limits<int>::max());
  StaticText2->setBuddy(TxtNew);
  auto* GroupBox2 = new QGroupBox(QStringLiteral("设置"), this);
  GroupBox2->setObjectName("GroupBox2");
  // Checked means that letter case is ignored, although the caption reads
  // "case-sensitive": the state is handed over as it is.
  ChbIgnoreCase = new QCheckBox(QStringLiteral("区分大小写"), GroupBox2);
  ChbIgnoreCase->setObjectName("ChbIgnoreCase");
  ChbIgnoreCase->setChecked(true);
  const OkCancel buttons = MakeOkCancel(*this);
  connect(buttons.ok, &QPushButton::clicked, this, &TFrmReplace::BtnOKClick);

  PlaceControls(*this, {357, 272},
                {{GroupBox1, {16, 20, 325, 129}},
                 {StaticText6, {35, 39, 40, 17}},
                 {TxtOld, {86, 34, 200, 21}},
                 {StaticText2, {35, 79, 40, 17}},
                 {TxtNew, {86, 75, 200, 21}},
                 {GroupBox2, {16, 160, 325, 57}},
                 {ChbIgnoreCase, {35, 24, 97, 17}},
                 {buttons.ok, {177, 232, 75, 25}},
                 {buttons.cancel, {265, 232, 75, 25}}});
  SetTabOrder({TxtOld, TxtNew, ChbIgnoreCase, buttons.ok, buttons.cancel});
}

void TFrmReplace::BtnOKClick() {
  OldText = QFile::encodeName(TxtOld->text()).toStdString();
  NewText = QFile::encodeName(TxtNew->text()).toStdString();
  IgnoreCase = ChbIgnoreCase->isChecked();
  accept();
}

}  // namespace quenlo
