#pragma once

#include <QWidget>
#include <utility>

namespace quenlo {

// Creates a control of kind W inside parent, with the constructor arguments
// that come before the parent (a caption or a text), and names it, so that
// code and tests find it by its name.
template <class W, class... Args>
W* NamedControl(QWidget* parent, const char* name, Args&&... args) {
  auto* control = new W(std::forward<Args>(args)..., parent);
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

}  // namespace quenlo
