#pragma once

#include <QDialog>
#include <functional>

namespace quenlo {

// A dialog that collects the options of one name rule. Its 确定 reads and
// checks them, then hands them to the window's work, which applies the rule
// while the dialog is still open: a rule that the work cannot apply (a regular
// expression that runs too long) keeps the dialog open with what was typed,
// as input that the dialog itself refuses does.
class RuleDialog : public QDialog {
  Q_OBJECT

 public:
  using QDialog::QDialog;

  // What 确定 does once the options are read: true closes the dialog with
  // OK, false keeps it open (the work has said why). Without work, 确定
  // closes the dialog at once.
  void SetWork(std::function<bool()> work) { work_ = std::move(work); }

 protected:
  // The end of every 确定 whose options are read and sound.
  void AcceptOptions();

 private:
  std::function<bool()> work_;
};

}  // namespace quenlo
