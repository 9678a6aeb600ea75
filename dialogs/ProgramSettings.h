#pragma once

#include <QSettings>

namespace quenlo {

// What the program keeps across runs, never the list itself: the main
// window's restored size and place and its columns, and the last choices of
// the add-folder dialog. They live in the desktop's usual settings file,
// $XDG_CONFIG_HOME/quenlo-rename/quenlo-rename.conf (~/.config/ by default),
// found anew at every opening so that the file follows the environment.
class ProgramSettings : public QSettings {
 public:
  ProgramSettings();
};

}  // namespace quenlo
