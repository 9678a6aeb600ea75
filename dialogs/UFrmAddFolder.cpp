/*
 * Runs the add-folder dialog. It starts with the folder and the three choices saved in
 * ProgramSettings, and lets the user type a folder or pick one. On OK it checks the folder, stores
 * it in Folder and the choices in Options, and saves them back. Folders are kept as the file
 * system's bytes: TypedFolder turns the text box back into bytes, and it keeps the remembered
 * folder's own bytes while its shown text is unchanged.
 */
#include "dialogs/UFrmAddFolder.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/fs/FileSystem.h"
#include "core/text/Text.h"
#include "dialogs/DialogFrame.h"
#include "dialogs/FileNameText.h"
#include "dialogs/Interaction.h"
#include "dialogs/NamedControl.h"
#include "dialogs/ProgramSettings.h"

namespace quenlo {

namespace {
// True only for a nonempty path that starts with the separator and names an existing folder; an
// empty or relative path is refused before fs::FolderExists is asked.
bool IsAbsoluteFolder(const std::string& path) {
  return !path.empty() && path.front() == kPathSeparator && fs::FolderExists(path);
}

// The settings keys of this dialog, all in one group; the folder is stored as a byte array, so a
// name that is not UTF-8 keeps its bytes.
const QString kFolder = QStringLiteral("AddFolder/Folder");  // the folder's bytes
const QString kSubfolders = QStringLiteral("AddFolder/Subfolders");
const QString kFolders = QStringLiteral("AddFolder/Folders");
const QString kHidden = QStringLiteral("AddFolder/Hidden");
}  // namespace

TFrmAddFolder::TFrmAddFolder(Interaction& ui, QWidget* parent) : QDialog(parent), ui_(ui) {
  SetUpDialogFrame(*this, QStringLiteral("添加文件夹"));

  auto* GroupBox1 = NamedControl<QGroupBox>(this, "GroupBox1", QStringLiteral("文件夹"));
  TxtFolder = NamedControl<QLineEdit>(GroupBox1, "TxtFolder");
  // Alone in its group box, the text box is told by the box's title.
  TxtFolder->setAccessibleName(QStringLiteral("文件夹"));
  auto* BtnBrowse = NamedControl<QPushButton>(GroupBox1, "BtnBrowse", QStringLiteral("浏览..."));
  connect(BtnBrowse, &QPushButton::clicked, this, &TFrmAddFolder::BtnBrowseClick);

  auto* GroupBox2 = NamedControl<QGroupBox>(this, "GroupBox2", QStringLiteral("添加内容"));
  ChbSubfolders = NamedControl<QCheckBox>(GroupBox2, "ChbSubfolders", QStringLiteral("包含子文件夹中的文件"));
  ChbFolders = NamedControl<QCheckBox>(GroupBox2, "ChbFolders", QStringLiteral("把文件夹本身也加入列表"));
  ChbHidden = NamedControl<QCheckBox>(GroupBox2, "ChbHidden", QStringLiteral("包含隐藏的文件和文件夹"));

  const OkCancel buttons = MakeOkCancel(*this);
  connect(buttons.ok, &QPushButton::clicked, this, &TFrmAddFolder::BtnOKClick);

  PlaceControls(*this, {357, 256},
                {{GroupBox1, {16, 20, 325, 61}},
                 {TxtFolder, {16, 26, 210, 21}},
                 {BtnBrowse, {234, 24, 75, 25}},
                 {GroupBox2, {16, 96, 325, 105}},
                 {ChbSubfolders, {16, 24, 290, 17}},
                 {ChbFolders, {16, 50, 290, 17}},
                 {ChbHidden, {16, 76, 290, 17}},
                 {buttons.ok, {176, 216, 75, 25}},
                 {buttons.cancel, {264, 216, 75, 25}}});
  SetTabOrder({TxtFolder, BtnBrowse, ChbSubfolders, ChbFolders, ChbHidden, buttons.ok, buttons.cancel});
  TxtFolder->setFocus();

  const ProgramSettings settings;
  // A missing key gives an empty byte array, so LastFolder is empty on a first run; a remembered
  // folder that no longer exists stays in LastFolder but is not shown.
  LastFolder = settings.value(kFolder).toByteArray().toStdString();
  if (IsAbsoluteFolder(LastFolder)) TxtFolder->setText(FileNameText(LastFolder));
  ChbSubfolders->setChecked(settings.value(kSubfolders, false).toBool());
  ChbFolders->setChecked(settings.value(kFolders, false).toBool());
  ChbHidden->setChecked(settings.value(kHidden, false).toBool());
}

// The remembered folder as it was shown keeps its own bytes, which its shown
// text may not give back when they are not UTF-8.
std::string TFrmAddFolder::TypedFolder() const {
  if (!LastFolder.empty() && TxtFolder->text() == FileNameText(LastFolder)) return LastFolder;
  return std::string(Trim(QFile::encodeName(TxtFolder->text()).toStdString()));
}

// The picker opens in the folder typed, else in the one added last, else in
// the home folder.
void TFrmAddFolder::BtnBrowseClick() {
  const std::string typed = TypedFolder();
  // An empty start makes PickFolder open in the home folder.
  const std::string start = IsAbsoluteFolder(typed) ? typed : IsAbsoluteFolder(LastFolder) ? LastFolder : "";
  const QString picked = ui_.PickFolder(this, FileNameText(start));
  // A cancelled picker gives empty text and leaves the box as it was.
  if (!picked.isEmpty()) TxtFolder->setText(picked);
  TxtFolder->setFocus();
}

void TFrmAddFolder::BtnOKClick() {
  Folder = TypedFolder();
  // The checks run in this order so that the refusal names the first problem; each refusal returns
  // before Options or the settings are touched, and the dialog stays open.
  if (Folder.empty()) return RefuseInput(ui_, *TxtFolder, QStringLiteral("请选择要添加的文件夹。"));
  if (Folder.front() != kPathSeparator) return RefuseInput(ui_, *TxtFolder, QStringLiteral("请输入文件夹的完整路径。"));
  if (!fs::FolderExists(Folder)) return RefuseInput(ui_, *TxtFolder, QStringLiteral("文件夹不存在。"));
  Options.Subfolders = ChbSubfolders->isChecked();
  Options.Folders = ChbFolders->isChecked();
  Options.Hidden = ChbHidden->isChecked();
  ProgramSettings settings;
  settings.setValue(kFolder, QByteArray::fromStdString(Folder));
  settings.setValue(kSubfolders, Options.Subfolders);
  settings.setValue(kFolders, Options.Folders);
  settings.setValue(kHidden, Options.Hidden);
  accept();
}

}  // namespace quenlo
