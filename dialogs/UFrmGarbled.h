#pragma once

#include <QDialog>

#include "core/rules/GarbledNames.h"

class QCheckBox;
class QComboBox;

namespace quenlo {

class Interaction;

// "修复乱码文件名": the encoding the garbled names came in and which kinds of
// garbling to repair. The fields are valid once the dialog closed with OK.
class TFrmGarbled : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmGarbled(Interaction& ui, QWidget* parent = nullptr);

  SourceEncoding Encoding = SourceEncoding::Gbk;
  bool RepairInvalidBytes = true;  // names whose bytes are not UTF-8
  bool RepairMisdecoded = true;    // names a tool decoded in a Western code page

 public slots:
  void BtnOKClick();

 private:
  QComboBox* CmbEncoding;
  QCheckBox* ChbInvalidBytes;
  QCheckBox* ChbMisdecoded;
};

}  // namespace quenlo
