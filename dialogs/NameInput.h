#pragma once

#include <QString>
#include <string_view>

#include "core/list/PlannedName.h"

class QLineEdit;

namespace quenlo {

class Interaction;

// The refusal of a typed text that would make no file name, in the words the
// user reads.
QString NameFaultMessage(NameFault fault);

// For a text that a rule puts into file names as it is (a prefix, a new
// extension, a replacement): when it holds "/", which could only move files
// into other folders, the rule would leave every name as it is. So the text is
// refused: the message tells why, the focus goes back into box, and false
// tells the dialog to stay open.
bool AcceptsNameText(Interaction& ui, QLineEdit& box, std::string_view text);

}  // namespace quenlo
