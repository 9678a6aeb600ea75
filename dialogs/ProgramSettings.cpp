/*
 * Builds each settings object over one INI file under the config folder that QStandardPaths
 * reports when it is constructed.
 */
#include "dialogs/ProgramSettings.h"

#include <QStandardPaths>

namespace quenlo {

ProgramSettings::ProgramSettings()
    : QSettings(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                    QStringLiteral("/quenlo-rename/quenlo-rename.conf"),
                QSettings::IniFormat) {}

}  // namespace quenlo
