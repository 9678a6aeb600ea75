#pragma once

#include <QString>
#include <QStringList>
#include <exception>

class QDialog;
class QWidget;

namespace quenlo {

// Everything that waits for a person or leaves the program: message boxes,
// the file-open dialog, modal dialogs and the programs the desktop starts.
// The program uses QtInteraction; tests script the answers.
class Interaction {
 public:
  enum class Icon { Information, Warning, Critical };

  virtual ~Interaction() = default;

  // A modal message box with one OK button.
  virtual void Message(QWidget* owner, Icon icon, const QString& title, const QString& text) = 0;
  // A modal question with a warning icon and the buttons Yes (the default) and
  // No; true only on Yes.
  virtual bool Ask(QWidget* owner, const QString& title, const QString& text) = 0;
  // The file-open dialog: several files, no filter; an empty list when cancelled.
  virtual QStringList PickFiles(QWidget* owner) = 0;
  // The folder picker: one folder, opening in start (the home folder when
  // start is empty); an empty text when cancelled.
  virtual QString PickFolder(QWidget* owner, const QString& start) = 0;
  // The file dialog for one file to read, offering the name filters given
  // ("表格 (*.csv *.tsv)"); an empty text when cancelled.
  virtual QString PickOpenFile(QWidget* owner, const QString& caption, const QStringList& filters) = 0;
  // The file dialog for a file to write: a name typed without an extension
  // gets that of the chosen filter, and replacing a file is asked first; an
  // empty text when cancelled.
  virtual QString PickSaveFile(QWidget* owner, const QString& caption, const QStringList& filters) = 0;
  // Shows the dialog modally; returns its result (QDialog::Accepted or Rejected).
  virtual int Run(QDialog& dialog) = 0;
  // Opens folder in the file manager, with file selected when file is not empty.
  virtual void ShowInFileManager(const QString& folder, const QString& file) = 0;
  // Opens an address in the desktop's default web browser; failures stay silent.
  virtual void OpenUrl(const QString& address) = 0;
  // Paints a widget at once, without taking input, while long work runs.
  virtual void Repaint(QWidget& widget) = 0;
  // A steady clock in milliseconds: how long work has kept the person
  // waiting, which decides when the work offers a window to stop it.
  virtual qint64 SteadyClockMs() = 0;
};

// Shows an error that ended a command (what failed, the path and the system's
// reason) in an error box; the program goes on.
void ShowError(Interaction& ui, QWidget* owner, const std::exception& error);
// Refuses what was typed or chosen in control: a warning with text over the
// control's window, then the focus back in the control, so that the dialog
// stays open for another try.
void RefuseInput(Interaction& ui, QWidget& control, const QString& text);

// The real interaction with a person and the desktop.
class QtInteraction : public Interaction {
 public:
  void Message(QWidget* owner, Icon icon, const QString& title, const QString& text) override;
  bool Ask(QWidget* owner, const QString& title, const QString& text) override;
  QStringList PickFiles(QWidget* owner) override;
  QString PickFolder(QWidget* owner, const QString& start) override;
  QString PickOpenFile(QWidget* owner, const QString& caption, const QStringList& filters) override;
  QString PickSaveFile(QWidget* owner, const QString& caption, const QStringList& filters) override;
  int Run(QDialog& dialog) override;
  void ShowInFileManager(const QString& folder, const QString& file) override;
  void OpenUrl(const QString& address) override;
  void Repaint(QWidget& widget) override;
  qint64 SteadyClockMs() override;

 private:
  QString pickFolder_;  // where the file dialog opens: the home folder, then the last one used
};

}  // namespace quenlo
