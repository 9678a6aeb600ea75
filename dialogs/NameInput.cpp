#include "dialogs/NameInput.h"

#include <QLineEdit>

#include "dialogs/Interaction.h"

namespace quenlo {

QString NameFaultMessage(NameFault fault) {
  return QString::fromUtf8(NameFaultReason(fault)) + QStringLiteral("，请重新输入。");
}

bool AcceptsNameText(Interaction& ui, QLineEdit& box, std::string_view text) {
  // Only the separator counts: an empty text or a dot is a fine part of a name.
  const NameFault fault = PlannedNameFault(text, {});
  if (fault != NameFault::HoldsSeparator) return true;
  RefuseInput(ui, box, NameFaultMessage(fault));
  return false;
}

}  // namespace quenlo
