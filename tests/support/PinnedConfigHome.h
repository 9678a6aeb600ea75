#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <string>

// Points XDG_CONFIG_HOME, where the program keeps its settings, at folder for
// as long as it lives, and then puts the old value back. A fresh folder is a
// fresh home; the same folder again is a home with the settings saved there.
class PinnedConfigHome {
 public:
  explicit PinnedConfigHome(const std::string& folder)
      : old_(qgetenv("XDG_CONFIG_HOME")), had_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(folder));
  }
  ~PinnedConfigHome() {
    if (had_)
      qputenv("XDG_CONFIG_HOME", old_);
    else
      qunsetenv("XDG_CONFIG_HOME");
  }
  PinnedConfigHome(const PinnedConfigHome&) = delete;
  PinnedConfigHome& operator=(const PinnedConfigHome&) = delete;

 private:
  QByteArray old_;
  bool had_;
};
