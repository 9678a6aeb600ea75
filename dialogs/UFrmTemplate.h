#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <optional>

#include "core/list/RenameList.h"
#include "core/media/TagReading.h"
#include "core/rules/TemplateNaming.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace quenlo {

class Interaction;

// What the template rule's dialog keeps while the program runs: the last
// template and options taken, and the templates taken lately.
struct TemplateChoice {
  static constexpr int kRecentCount = 10;

  QString Template = QStringLiteral("[歌手] - [标题]");
  TemplateOptions Options;
  QStringList Recent;  // newest first, at most kRecentCount
};

// "按模板命名": a template of fields with an insert menu for them, the name
// it gives the first selected entry (or the first entry) while it is typed,
// and the options. The files' tags and times are read once, when the
// template first needs them, on a thread of their own with the progress of
// long work and 停止. After OK, Choice, Template() and Facts() are what the
// rule is applied with.
class TFrmTemplate : public QDialog {
  Q_OBJECT

 public:
  // list must stay as it is while the dialog lives; tags is where the music
  // files' tags come from.
  TFrmTemplate(Interaction& ui, const RenameList& list, const TemplateChoice& choice, TagSource tags,
               QWidget* parent = nullptr);

  TemplateChoice Choice;
  const NameTemplate& Template() const { return template_; }
  const TemplateFacts& Facts() const { return facts_; }

 public slots:
  void BtnOKClick();
  // Reads the template and the options as they are now, reads what they need
  // of the files unless that was stopped, and shows the preview.
  void CmbTemplateChange();
  void InsertField(const QString& field);

 private:
  TemplateOptions OptionsShown() const;
  // Reads what the template needs of the files; false when 停止 ended it or
  // the tags cannot be read (the person was told).
  bool ReadFacts();
  void ShowResult(const QString& text, bool fault = false);

  Interaction& ui_;
  const RenameList& list_;
  std::optional<std::size_t> previewPos_;  // the entry the preview shows
  NameTemplate template_;
  TemplateFacts facts_;
  bool readingStopped_ = false;  // 停止 ended a reading the preview started

  QComboBox* CmbTemplate;
  QPushButton* BtnInsertField;
  QLabel* TxtResult;
  QCheckBox* ChbRenumberPerFolder;
  QCheckBox* ChbModifiedForTaken;
  QCheckBox* ChbEmptyForMissing;
  QComboBox* CmbTagEncoding;
};

}  // namespace quenlo
