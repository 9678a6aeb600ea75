/*
 * Collects a list of new names for the rename list, typed or pasted into the box or read from a
 * file, and on OK reads it with ReadNameList using the chosen matching options. Opening a file
 * decodes it, keeps its whole text in fileText_ with the separator SeparatorOfFile gives, and
 * shows at most kShownBytes bytes and kShownLines lines in the box. While fromFile_ is set, OK
 * reads fileText_ rather than the box, so a large file is imported whole though the box shows a
 * part. Any edit by the person drops that file state; showing_ keeps ShowFile's own filling of the
 * box from counting as such an edit.
 */
#include "dialogs/UFrmImportNames.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/fs/FileSystem.h"
#include "core/text/Text.h"
#include "dialogs/DialogFrame.h"
#include "dialogs/FileNameText.h"
#include "dialogs/Interaction.h"
#include "dialogs/NamedControl.h"

namespace quenlo {

namespace {

// A larger text makes the box slow; the box then shows its beginning only.
constexpr std::size_t kShownBytes = 1 << 20;
// Counted in line breaks: a shown text with 1000 or more breaks is cut to its first 1000 lines.
constexpr int kShownLines = 1000;

// The label text for the detected encoding; a value outside the listed cases gives an empty text.
QString EncodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8: return QStringLiteral("UTF-8");
    case TextEncoding::Utf8WithBom: return QStringLiteral("UTF-8（带 BOM）");
    case TextEncoding::Utf16Le: return QStringLiteral("UTF-16 LE");
    case TextEncoding::Utf16Be: return QStringLiteral("UTF-16 BE");
    case TextEncoding::Gbk: return QStringLiteral("GBK");
  }
  return {};
}

}  // namespace

TFrmImportNames::TFrmImportNames(Interaction& ui, const RenameList& list, QWidget* parent)
    : QDialog(parent), ui_(ui), list_(list) {
  SetUpDialogFrame(*this, QStringLiteral("从列表导入新名称"));

  auto* GroupBox1 = NamedControl<QGroupBox>(this, "GroupBox1", QStringLiteral("新名称"));
  TxtNames = NamedControl<QPlainTextEdit>(GroupBox1, "TxtNames");
  TxtNames->setLineWrapMode(QPlainTextEdit::NoWrap);
  TxtNames->setPlaceholderText(QStringLiteral("在此粘贴新名称（例如从 WPS 或 Excel 复制的一列或两列），每行一个"));
  TxtNames->setAccessibleName(QStringLiteral("新名称"));
  BtnOpen = NamedControl<QPushButton>(GroupBox1, "BtnOpen", QStringLiteral("打开文件..."));
  StaticSource = NamedControl<QLabel>(GroupBox1, "StaticSource");
  SetTextColor(*StaticSource, QColor(128, 128, 128));
  connect(BtnOpen, &QPushButton::clicked, this, &TFrmImportNames::BtnOpenClick);
  connect(TxtNames, &QPlainTextEdit::textChanged, this, &TFrmImportNames::TxtNamesChange);

  auto* GroupBox2 = NamedControl<QGroupBox>(this, "GroupBox2", QStringLiteral("对应方式"));
  RBtnInOrder = NamedControl<QRadioButton>(GroupBox2, "RBtnInOrder", QStringLiteral("按顺序"));
  RBtnByName = NamedControl<QRadioButton>(GroupBox2, "RBtnByName", QStringLiteral("按原文件名对应"));
  ChbKeepExt = NamedControl<QCheckBox>(GroupBox2, "ChbKeepExt", QStringLiteral("保留原扩展名"));
  auto* StaticText1 = NamedControl<QLabel>(
      GroupBox2, "StaticText1",
      QStringLiteral("按原文件名对应：每行两列，原文件名（或完整路径）和新文件名，以制表符或逗号分隔"));
  StaticText1->setWordWrap(true);
  SetTextColor(*StaticText1, QColor(128, 128, 128));
  // In-order matching and keeping the old extension are the defaults.
  RBtnInOrder->setChecked(true);
  ChbKeepExt->setChecked(true);

  const OkCancel buttons = MakeOkCancel(*this);
  // Enter in the box is a line break; OK takes a click or Enter elsewhere.
  connect(buttons.ok, &QPushButton::clicked, this, &TFrmImportNames::BtnOKClick);

  PlaceControls(*this, {457, 400},
                {{GroupBox1, {16, 12, 425, 250}},
                 {TxtNames, {12, 24, 401, 180}},
                 {BtnOpen, {12, 214, 90, 25}},
                 {StaticSource, {112, 218, 301, 17}},
                 {GroupBox2, {16, 272, 425, 80}},
                 {RBtnInOrder, {16, 24, 100, 17}},
                 {RBtnByName, {120, 24, 130, 17}},
                 {ChbKeepExt, {280, 24, 130, 17}},
                 {StaticText1, {16, 46, 397, 30}},
                 {buttons.ok, {277, 364, 75, 25}},
                 {buttons.cancel, {365, 364, 75, 25}}});
  SetTabOrder({TxtNames, BtnOpen, RBtnInOrder, RBtnByName, ChbKeepExt, buttons.ok, buttons.cancel});
}

// Reads a picked file as a name list; an empty path leaves the dialog as it was.
void TFrmImportNames::BtnOpenClick() {
  const QString picked =
      ui_.PickOpenFile(this, QStringLiteral("打开文件"),
                       {QStringLiteral("名称列表 (*.txt *.csv *.tsv)"), QStringLiteral("所有文件 (*)")});
  if (picked.isEmpty()) return;
  // encodeName gives the local 8-bit bytes of the file name, the form the file functions here
  // take.
  const std::string path = QFile::encodeName(picked).toStdString();
  DecodedText text;
  TextFault fault = TextFault::None;
  const QString name = FileNameText(std::string(FinalComponent(path)));
  // A nonzero return is an error code that fs::Reason describes; the text is shown only when this
  // is zero and fault stays None.
  if (const int error = ReadNameListFile(path, text, fault))
    return RefuseInput(ui_, *BtnOpen,
                       QStringLiteral("无法读取文件“%1”：%2").arg(name, QString::fromStdString(fs::Reason(error))));
  if (fault == TextFault::Binary) return RefuseInput(ui_, *BtnOpen, QStringLiteral("“%1”不是文本文件。").arg(name));
  if (fault == TextFault::Unreadable)
    return RefuseInput(
        ui_, *BtnOpen,
        QStringLiteral("无法识别“%1”的编码：文件须是 UTF-8、带 BOM 的 UTF-16 或 GBK 编码的文本。").arg(name));
  // The separator comes from the file's path, so OK can pass it in the options while the list is
  // still this file's text.
  fileSeparator_ = SeparatorOfFile(path);
  ShowFile(name, std::move(text));
}

// Trims for display only, keeping the full text in fileText_ either way. Example: a 3 MB file
// shows its first 1 MB cut to 1000 lines, the box turns read-only, and the label gets the 只显示前
// 1000 行 note.
void TFrmImportNames::ShowFile(const QString& name, DecodedText text) {
  QString shown = QString::fromUtf8(text.text.data(), static_cast<qsizetype>(std::min(text.text.size(), kShownBytes)));
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // Whole only if neither limit is hit: more than kShownBytes bytes, or kShownLines or more line
  // breaks in the shown part.
  const bool whole = text.text.size() <= kShownBytes && shown.count('\n') < kShownLines;
  QString source = QStringLiteral("已读取“%1”，编码：%2").arg(name, EncodingName(text.encoding));
  if (!whole) {
    shown = shown.section('\n', 0, kShownLines - 1);
    source += QStringLiteral("（只显示前 %1 行）").arg(kShownLines);
  }
  // setPlainText emits textChanged; showing_ makes TxtNamesChange ignore it, so the file state set
  // below is not dropped.
  showing_ = true;
  TxtNames->setPlainText(shown);
  showing_ = false;
  // A box that shows only a part cannot be edited into the list.
  TxtNames->setReadOnly(!whole);
  StaticSource->setText(source);
  // fromFile_ is set last; from here OK imports fileText_ instead of the box's text.
  fileText_ = std::move(text.text);
  fromFile_ = true;
}

// Runs on every textChanged: the first edit after a file was shown drops the file's text,
// separator and label, so the box's text becomes the list; with no file in use it does nothing.
void TFrmImportNames::TxtNamesChange() {
  if (showing_ || !fromFile_) return;
  fromFile_ = false;
  fileText_.clear();
  fileSeparator_ = '\0';
  StaticSource->clear();
}

// Closes the dialog only when the reading is accepted; a blank text or a refused list keeps it
// open, focused on the box, for another try.
void TFrmImportNames::BtnOKClick() {
  const std::string text = fromFile_ ? fileText_ : QFile::encodeName(TxtNames->toPlainText()).toStdString();
  if (Trim(text).empty()) return RefuseInput(ui_, *TxtNames, QStringLiteral("请先粘贴新名称，或打开一个文件。"));
  const NameListOptions options{.order = RBtnByName->isChecked() ? NameListOrder::ByOldName : NameListOrder::InOrder,
                                .keepExtension = ChbKeepExt->isChecked(),
                                .separator = fromFile_ ? fileSeparator_ : '\0'};
  NameListReading reading = ReadNameList(list_, text, options);
  if (!reading.Accepted())
    return RefuseInput(
        ui_, *TxtNames,
        QStringLiteral("无法导入新名称，列表没有改变：\n") + QString::fromStdString(NameListRefusal(reading)));
  // Reading is set only on success, so a caller reads it after the dialog was accepted.
  Reading = std::move(reading);
  accept();
}

}  // namespace quenlo
