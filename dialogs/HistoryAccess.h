#pragma once

#include <functional>

class QWidget;

namespace quenlo {

class Interaction;

// Runs a change of the history files (a batch run, an undo, the deletion of a
// log) with the busy cursor shown, also while it waits for another window to
// let go of the history. When that window keeps it, tells the user so; when
// the history files fail, shows the error. Either way answers false.
bool ChangeHistory(Interaction& ui, QWidget* owner, const std::function<void()>& change);

}  // namespace quenlo
