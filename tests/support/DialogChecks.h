#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <cmath>
#include <initializer_list>

// Checks shared by the dialog tests: the 96-dpi places and the keyboard order.

struct Place {
  const char* name;
  QRect rect;  // inside the parent, at 96 dpi
};

// Every control sits at its place grown by the dialog's one factor (the font
// may need more room than the 96-dpi layout gives), the client area is the
// given size grown alike and fixed, and no caption is cut.
inline void CheckPlaces(QDialog& dialog, QSize client, std::initializer_list<Place> places) {
  const double factor = double(dialog.width()) / client.width();
  QVERIFY(factor >= 1.0);
  QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
  QVERIFY(std::abs(dialog.height() - client.height() * factor) <= 1.0);
  for (const Place& p : places) {
    const auto* w = dialog.findChild<QWidget*>(p.name);
    QVERIFY2(w, p.name);
    const QRect r = w->geometry();
    const QRect want = p.rect;
    const bool placed = std::abs(r.x() - want.x() * factor) <= 1.0 && std::abs(r.y() - want.y() * factor) <= 1.0 &&
                        std::abs(r.width() - want.width() * factor) <= 1.0 &&
                        std::abs(r.height() - want.height() * factor) <= 1.0;
    QVERIFY2(placed, p.name);
    if (qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w))
      QVERIFY2(r.width() >= w->sizeHint().width() && r.height() >= w->sizeHint().height(), p.name);
  }
}

// The names of the controls that take the focus by Tab, in the order of the
// focus chain, starting at first. (Tab itself passes over the radio buttons of
// a group that are not checked, as on every desktop.)
inline QStringList TabOrder(QDialog& dialog, const char* first) {
  QWidget* const start = dialog.findChild<QWidget*>(first);
  if (!start) return {"no control " + QString(first)};
  QStringList names;
  QWidget* w = start;
  do {
    if (w->focusPolicy() & Qt::TabFocus) names << w->objectName();
    w = w->nextInFocusChain();
  } while (w != start);
  return names;
}
