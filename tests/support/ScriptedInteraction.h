#pragma once

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <deque>
#include <functional>
#include <vector>

#include "dialogs/Interaction.h"

// Answers the program's questions from a script instead of a person and records
// what the program showed or started.
class ScriptedInteraction : public quenlo::Interaction {
 public:
  struct Shown {
    Icon icon;
    QString title;
    QString text;
  };
  struct Asked {
    QString title;
    QString text;
  };
  // A label painted at once during long work, and whether the pointer showed busy.
  struct Painted {
    QString text;
    bool busy;
  };

  // Queued answers, taken in order. A question without a queued answer is
  // answered No, a pick without one is cancelled, and a dialog without a
  // script is closed without OK; each such case is counted in unscripted.
  std::deque<bool> answers;
  std::deque<QStringList> picks;
  std::deque<QString> folderPicks;
  std::deque<QString> filePicks;  // for the dialogs of one file to read or to write
  std::deque<std::function<int(QDialog&)>> dialogs;

  std::vector<Shown> messages;
  std::vector<Asked> questions;
  std::vector<std::pair<QString, QString>> fileManagerCalls;  // folder, file
  std::vector<QString> openedUrls;
  std::vector<QString> folderPickStarts;     // where each folder picker opened
  std::vector<QStringList> filePickFilters;  // the name filters each file dialog offered
  std::vector<Painted> paints;
  int unscripted = 0;
  // The steady clock: it stands still, so that long work never offers its
  // progress window, unless a test moves it.
  std::function<qint64()> clock = [] { return qint64(0); };

  void Message(QWidget*, Icon icon, const QString& title, const QString& text) override {
    messages.push_back({icon, title, text});
  }
  bool Ask(QWidget*, const QString& title, const QString& text) override {
    questions.push_back({title, text});
    return Take(answers, false);
  }
  QStringList PickFiles(QWidget*) override { return Take(picks, QStringList()); }
  QString PickFolder(QWidget*, const QString& start) override {
    folderPickStarts.push_back(start);
    return Take(folderPicks, QString());
  }
  QString PickOpenFile(QWidget*, const QString&, const QStringList& filters) override {
    filePickFilters.push_back(filters);
    return Take(filePicks, QString());
  }
  QString PickSaveFile(QWidget*, const QString&, const QStringList& filters) override {
    filePickFilters.push_back(filters);
    return Take(filePicks, QString());
  }
  int Run(QDialog& dialog) override {
    if (dialogs.empty()) {
      ++unscripted;
      return QDialog::Rejected;
    }
    auto script = std::move(dialogs.front());
    dialogs.pop_front();
    return script(dialog);
  }
  void ShowInFileManager(const QString& folder, const QString& file) override {
    fileManagerCalls.emplace_back(folder, file);
  }
  void OpenUrl(const QString& address) override { openedUrls.push_back(address); }
  void Repaint(QWidget& widget) override {
    const auto* label = qobject_cast<QLabel*>(&widget);
    const QCursor* pointer = QGuiApplication::overrideCursor();
    paints.push_back({label ? label->text() : QString(), pointer && pointer->shape() == Qt::WaitCursor});
  }
  qint64 SteadyClockMs() override { return clock(); }

 private:
  template <class T>
  T Take(std::deque<T>& queue, T fallback) {
    if (queue.empty()) {
      ++unscripted;
      return fallback;
    }
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
  }
};
