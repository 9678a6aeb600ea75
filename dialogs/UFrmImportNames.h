#pragma once

#include <QDialog>
#include <string>

#include "core/rules/NameListImport.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace quenlo {

class Interaction;

// "从列表导入新名称": new names pasted into the box or read from a text, CSV
// or TSV file, given to the entries in list order or by their old names. The
// list is read against the rename list when OK is pressed; a list that would
// be refused keeps the dialog open with the lines at fault.
class TFrmImportNames : public QDialog {
  Q_OBJECT

 public:
  TFrmImportNames(Interaction& ui, const RenameList& list, QWidget* parent = nullptr);

  // The list read, valid once the dialog closed with OK: ApplyNameList gives
  // the entries their names.
  NameListReading Reading;

 public slots:
  void BtnOpenClick();
  void BtnOKClick();

 private:
  // Shows a file's text in the box and remembers it whole.
  void ShowFile(const QString& path, DecodedText text);
  // A change of the box by the person: its text is the list from now on.
  void TxtNamesChange();

  Interaction& ui_;
  const RenameList& list_;
  QPlainTextEdit* TxtNames;
  QPushButton* BtnOpen;
  QLabel* StaticSource;
  QRadioButton* RBtnInOrder;
  QRadioButton* RBtnByName;
  QCheckBox* ChbKeepExt;

  // The opened file's whole text, which a large file's box shows only the
  // beginning of; the separator its extension tells.
  std::string fileText_;
  bool fromFile_ = false;
  bool showing_ = false;  // the box is being filled, not changed by the person
  char fileSeparator_ = '\0';
};

}  // namespace quenlo
