/*
 * Runs change under a BusyCursor, turning HistoryBusy into an information message and HistoryError
 * into an error box. Answers true only when change returns normally; any other exception passes on
 * to the caller.
 */
#include "dialogs/HistoryAccess.h"

#include "core/history/History.h"
#include "core/history/HistoryLock.h"
#include "dialogs/Interaction.h"
#include "dialogs/ProductInfo.h"
#include "dialogs/WorkFeedback.h"

namespace quenlo {

bool ChangeHistory(Interaction& ui, QWidget* owner, const std::function<void()>& change) {
  try {
    const BusyCursor busy;
    change();
    return true;
  } catch (const HistoryBusy&) {
    ui.Message(owner, Interaction::Icon::Information, kProductName,
               QStringLiteral("另一个窗口正在使用历史记录，请稍后再试。"));
  } catch (const HistoryError& error) {
    ShowError(ui, owner, error);
  }
  return false;
}

}  // namespace quenlo
