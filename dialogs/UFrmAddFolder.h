#pragma once

#include <QDialog>
#include <string>

#include "core/list/PathIntake.h"

class QCheckBox;
class QLineEdit;

namespace quenlo {

class Interaction;

// "添加文件夹": a folder whose files, and as chosen its subfolders' files and
// the subfolders themselves, are added to the list. The folder and the three
// choices of the last OK are kept across runs.
class TFrmAddFolder : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmAddFolder(Interaction& ui, QWidget* parent = nullptr);

  // The folder of the last OK, in this run or an earlier one: the text box
  // starts with it while it exists, and the folder picker opens there unless
  // the text box names another folder.
  std::string LastFolder;
  // Once the dialog closed with OK: an existing folder's absolute path (the
  // file system's bytes), and what to add of it.
  std::string Folder;
  FolderOptions Options;

 public slots:
  void BtnBrowseClick();
  void BtnOKClick();

 private:
  // The typed folder without codes 0 to 32 at either end.
  std::string TypedFolder() const;

  Interaction& ui_;
  QLineEdit* TxtFolder;
  QCheckBox* ChbSubfolders;
  QCheckBox* ChbFolders;
  QCheckBox* ChbHidden;
};

}  // namespace quenlo
