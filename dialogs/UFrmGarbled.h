#pragma once

#include "core/rules/GarbledNames.h"
#include "dialogs/RuleDialog.h"

class QCheckBox;
class QComboBox;

namespace quenlo {

class Interaction;

// "修复乱码文件名": the encoding the garbled names came in and which kinds of
// garbling to repair.
class TFrmGarbled : public RuleDialog {
  Q_OBJECT

 public:
  explicit TFrmGarbled(Interaction& ui, QWidget* parent = nullptr);

  GarbledRepairOptions Options;  // valid once 确定 read them

 public slots:
  void BtnOKClick();

 private:
  QComboBox* CmbEncoding;
  QCheckBox* ChbInvalidBytes;
  QCheckBox* ChbMisdecoded;
};

}  // namespace quenlo
