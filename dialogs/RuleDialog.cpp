/*
 * Ends a rule dialog's 确定 through the work given to SetWork, if any.
 */
#include "dialogs/RuleDialog.h"

namespace quenlo {

void RuleDialog::AcceptOptions() {
  if (!work_ || work_()) accept();
}

}  // namespace quenlo
