/*
 * Builds the 按模板命名 dialog: an editable template list, a menu that inserts fields, naming options,
 * a tag encoding and a preview of one list entry. Each edit of the template, check box or encoding
 * reruns CmbTemplateChange. It parses the template, reads any facts still missing on a worker
 * thread through RunStoppableApart, and names the preview entry with TemplateNameAt. A stopped or
 * failed reading is remembered in readingStopped_, so later edits show kNotRead instead of reading
 * again, until the encoding changes. OK reads the facts even then, and accepts only once they are
 * complete, storing template, options and recent list in Choice.
 */
#include "dialogs/UFrmTemplate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "dialogs/DialogFrame.h"
#include "dialogs/Interaction.h"
#include "dialogs/NamedControl.h"
#include "dialogs/UFrmProgress.h"

namespace quenlo {

namespace {

// The preview once 停止 ended the reading of the files.
const QString kNotRead = QStringLiteral("未读取文件的信息，按“确定”时读取。");

// The explicit length means the view needs no terminating null.
QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// How the preview tells the field an entry lacks: as it is written.
QString Written(TemplateField field) {
  // Returns an empty text when no spelling names the field.
  for (const TemplateFieldSpelling& spelling : TemplateFieldSpellings())
    if (spelling.Field == field) return "[" + Text(spelling.Name) + "]";
  return {};
}

}  // namespace

TFrmTemplate::TFrmTemplate(Interaction& ui, const RenameList& list, const TemplateChoice& choice, TagSource tags,
                           QWidget* parent)
    : QDialog(parent), Choice(choice), ui_(ui), list_(list), facts_(std::move(tags)) {
  SetUpDialogFrame(*this, QStringLiteral("按模板命名"));
  // The preview shows the first selected entry. For example, with five entries and entries 2 and 4
  // selected, previewPos_ becomes 2. With none selected it is entry 0, and with an empty list it
  // stays empty.
  for (std::size_t pos = 0; pos < list.Count() && !previewPos_; ++pos)
    if (list.IsSelected(pos)) previewPos_ = pos;
  if (!previewPos_ && list.Count() > 0) previewPos_ = 0;

  auto* GroupBox1 = NamedControl<QGroupBox>(this, "GroupBox1", QStringLiteral("模板"));
  // The drop-down list holds the templates taken lately; alone in its group
  // box but for the preview, it is told by the box's title.
  CmbTemplate = NamedControl<QComboBox>(GroupBox1, "CmbTemplate");
  CmbTemplate->setEditable(true);
  // With NoInsert, Enter does not add the typed template to the list; only BtnOKClick updates the
  // recent templates.
  CmbTemplate->setInsertPolicy(QComboBox::NoInsert);
  CmbTemplate->addItems(choice.Recent);
  CmbTemplate->setEditText(choice.Template);
  BtnInsertField = NamedControl<QPushButton>(GroupBox1, "BtnInsertField", QStringLiteral("插入字段"));
  auto* fields = new QMenu(BtnInsertField);
  for (const TemplateFieldSpelling& spelling : TemplateFieldSpellings()) {
    const QString example = Text(spelling.Example);
    // The tab puts the example in the menu's second column. Choosing an item inserts the example
    // text, not the field's name.
    fields->addAction(Text(spelling.Name) + "\t" + example, this, [this, example] { InsertField(example); });
  }
  BtnInsertField->setMenu(fields);
  TxtResult = NamedControl<QLabel>(GroupBox1, "TxtResult");
  TxtResult->setTextFormat(Qt::PlainText);
  auto* StaticText1 =
      NamedControl<QLabel>(GroupBox1, "StaticText1",
                           QStringLiteral("模板只给出文件名，扩展名不变（末尾的“.[扩展名]”可以省略）。\n"
                                          "选项写在冒号后，如 [序号:1,1,3]；“[[”和“]]”写出方括号本身。"));
  StaticText1->setWordWrap(true);
  SetTextColor(*StaticText1, QColor(128, 128, 128));
  // The help text becomes the description of the template box, so a screen reader reads it too.
  CmbTemplate->setAccessibleDescription(StaticText1->text());

  auto* GroupBox2 = NamedControl<QGroupBox>(this, "GroupBox2", QStringLiteral("选项"));
  ChbRenumberPerFolder =
      NamedControl<QCheckBox>(GroupBox2, "ChbRenumberPerFolder", QStringLiteral("每个文件夹重新编号"));
  ChbRenumberPerFolder->setChecked(choice.Options.RenumberPerFolder);
  ChbModifiedForTaken =
      NamedControl<QCheckBox>(GroupBox2, "ChbModifiedForTaken", QStringLiteral("没有拍摄时间时用修改时间"));
  ChbModifiedForTaken->setChecked(choice.Options.ModifiedWhenNoTakenTime);
  ChbEmptyForMissing = NamedControl<QCheckBox>(GroupBox2, "ChbEmptyForMissing", QStringLiteral("缺少的字段留空"));
  ChbEmptyForMissing->setChecked(choice.Options.EmptyForMissing);
  auto* StaticText2 = NamedControl<QLabel>(GroupBox2, "StaticText2", QStringLiteral("标签编码"));
  CmbTagEncoding = NamedControl<QComboBox>(GroupBox2, "CmbTagEncoding");
  CmbTagEncoding->addItem(QStringLiteral("自动"), static_cast<int>(TagEncoding::Auto));
  CmbTagEncoding->addItem(QStringLiteral("GBK"), static_cast<int>(TagEncoding::Gbk));
  CmbTagEncoding->addItem(QStringLiteral("Big5"), static_cast<int>(TagEncoding::Big5));
  CmbTagEncoding->addItem(QStringLiteral("Latin-1"), static_cast<int>(TagEncoding::Latin1));
  // Selects the item whose data is the saved encoding, matching the int values stored just above.
  CmbTagEncoding->setCurrentIndex(CmbTagEncoding->findData(static_cast<int>(choice.Options.Encoding)));
  StaticText2->setBuddy(CmbTagEncoding);

  const OkCancel buttons = MakeOkCancel(*this);
  connect(buttons.ok, &QPushButton::clicked, this, &TFrmTemplate::BtnOKClick);
  connect(CmbTemplate, &QComboBox::editTextChanged, this, &TFrmTemplate::CmbTemplateChange);
  // Each option changes the preview, so every check box reruns it.
  for (QCheckBox* box : {ChbRenumberPerFolder, ChbModifiedForTaken, ChbEmptyForMissing})
    connect(box, &QCheckBox::toggled, this, &TFrmTemplate::CmbTemplateChange);
  connect(CmbTagEncoding, &QComboBox::currentIndexChanged, this, [this] {
    readingStopped_ = false;  // another encoding: the person wants to see it
    CmbTemplateChange();
  });

  PlaceControls(*this, {460, 340},
                {{GroupBox1, {16, 12, 428, 142}},
                 {CmbTemplate, {16, 24, 300, 21}},
                 {BtnInsertField, {324, 23, 88, 23}},
                 {TxtResult, {16, 54, 396, 17}},
                 {StaticText1, {16, 78, 396, 51}},
                 {GroupBox2, {16, 166, 428, 124}},
                 {ChbRenumberPerFolder, {16, 22, 396, 17}},
                 {ChbModifiedForTaken, {16, 44, 396, 17}},
                 {ChbEmptyForMissing, {16, 66, 396, 17}},
                 {StaticText2, {16, 94, 70, 17}},
                 {CmbTagEncoding, {90, 91, 150, 21}},
                 {buttons.ok, {282, 304, 75, 25}},
                 {buttons.cancel, {370, 304, 75, 25}}});
  SetTabOrder({CmbTemplate, BtnInsertField, ChbRenumberPerFolder, ChbModifiedForTaken, ChbEmptyForMissing,
               CmbTagEncoding, buttons.ok, buttons.cancel});
  // Runs last because the preview reads every control. It may already read the files before the
  // dialog shows.
  CmbTemplateChange();
}

TemplateOptions TFrmTemplate::OptionsShown() const {
  TemplateOptions options;
  options.RenumberPerFolder = ChbRenumberPerFolder->isChecked();
  options.ModifiedWhenNoTakenTime = ChbModifiedForTaken->isChecked();
  options.EmptyForMissing = ChbEmptyForMissing->isChecked();
  // Turns the int stored with each item back into the TagEncoding it came from.
  options.Encoding = static_cast<TagEncoding>(CmbTagEncoding->currentData().toInt());
  return options;
}

void TFrmTemplate::InsertField(const QString& field) {
  // insert replaces any selected text at the cursor, and the edit signal reruns the preview.
  CmbTemplate->lineEdit()->insert(field);
  CmbTemplate->setFocus();
}

void TFrmTemplate::ShowResult(const QString& text, bool fault) {
  // A sound result goes back to the palette's text color, so an earlier fault's red does not stay.
  SetTextColor(*TxtResult, fault ? QColor(200, 40, 40) : palette().color(QPalette::WindowText));
  TxtResult->setText(text);
}

void TFrmTemplate::CmbTemplateChange() {
  // The parsed template is kept because ReadFacts reads the facts this template needs.
  template_ = NameTemplate(CmbTemplate->currentText().toStdString());
  // A faulty template is reported before any file is read.
  if (const std::optional<TemplateFault>& fault = template_.Fault()) return ShowResult(Text(fault->Text), true);
  if (!previewPos_) return ShowResult(QStringLiteral("列表中没有文件。"));
  const TemplateOptions options = OptionsShown();
  // Facts are read only when incomplete and only if no reading was stopped before. A failure,
  // whether a stop or a missing tag reader, sets readingStopped_, so the next keystroke neither
  // reopens the progress window nor repeats the warning.
  if (!facts_.Complete(list_, template_, options.Encoding) && (readingStopped_ || !ReadFacts())) {
    readingStopped_ = true;
    return ShowResult(kNotRead);
  }
  const RenameEntry& entry = list_.EntryAt(*previewPos_);
  const TemplateResult result = TemplateNameAt(list_, *previewPos_, template_, options, facts_);
  switch (result.Outcome) {
    // The template yields only the name, so the entry's new extension is added.
    case TemplateResult::Named: return ShowResult(QStringLiteral("结果：") + Text(result.Name + entry.NewExt));
    case TemplateResult::Missing:
      // Missing keeps the current name and shows, as it is written, the field the entry lacks.
      return ShowResult(QStringLiteral("结果：“%1”缺少%2，名称不变")
                            .arg(Text(entry.NewName + entry.NewExt), Written(*result.Lacking)));
    case TemplateResult::Unsound:
      return ShowResult(QStringLiteral("结果：“%1”不能用作文件名，名称不变").arg(Text(result.Name + entry.NewExt)));
  }
}

// Success is judged by Complete afterwards, not by what RunStoppableApart returns: a stopped
// reading leaves the facts incomplete and yields false. The encoding is taken before the thread
// starts.
bool TFrmTemplate::ReadFacts() {
  const TagEncoding encoding = OptionsShown().Encoding;
  try {
    RunStoppableApart(
        ui_, this, QStringLiteral("正在读取文件信息"), nullptr,
        [&](const Progress& step, const StopRequest& stop) { facts_.Read(list_, template_, encoding, step, stop); });
  } catch (const TagReaderUnavailable& error) {
    // Only TagReaderUnavailable is caught here; any other error goes on to the caller.
    ui_.Message(this, Interaction::Icon::Warning, QStringLiteral("提示"),
                QStringLiteral("无法读取音乐标签：%1").arg(QString::fromStdString(error.what())));
    return false;
  }
  return facts_.Complete(list_, template_, encoding);
}

void TFrmTemplate::BtnOKClick() {
  // Parses the current text again, so OK acts on exactly what the box shows.
  template_ = NameTemplate(CmbTemplate->currentText().toStdString());
  if (const std::optional<TemplateFault>& fault = template_.Fault())
    return RefuseInput(ui_, *CmbTemplate, Text(fault->Text));
  const TemplateOptions options = OptionsShown();
  // Unlike the preview, OK reads even when an earlier reading was stopped. Stopping again keeps
  // the dialog open with kNotRead.
  if (!facts_.Complete(list_, template_, options.Encoding) && !ReadFacts()) {
    readingStopped_ = true;
    return ShowResult(kNotRead);
  }
  Choice.Template = CmbTemplate->currentText();
  Choice.Options = options;
  // Moves the template to the front without duplicates and trims the list to kRecentCount. For
  // example, choosing B from [A, B, C] gives [B, A, C].
  Choice.Recent.removeAll(Choice.Template);
  Choice.Recent.prepend(Choice.Template);
  while (Choice.Recent.size() > TemplateChoice::kRecentCount) Choice.Recent.removeLast();
  accept();
}

}  // namespace quenlo
