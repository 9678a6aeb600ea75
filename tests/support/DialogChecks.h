#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "dialogs/DialogFrame.h"

// Checks shared by the dialog tests: the grown 96-dpi layout and the keyboard order.

// Every control sits at the place its dialog gave it, grown by the dialog's
// one factor (the font may need more room than the 96-dpi layout gives); the
// client area is its size grown alike and fixed; every place lies inside its
// parent; every named control of the dialog and of its group boxes has a
// place; and no caption is cut. The controls named in textWide start at their
// place and are as wide as their text instead.
inline void CheckPlaces(QDialog& dialog, std::initializer_list<const char*> textWide = {}) {
  using quenlo::DesignedPlace;
  const QSize client = quenlo::DesignedClientSize(dialog);
  QVERIFY2(client.isValid(), "the dialog was not placed");
  const double factor = double(dialog.width()) / client.width();
  QVERIFY(factor >= 1.0);
  QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
  QVERIFY(std::abs(dialog.height() - client.height() * factor) <= 1.0);
  // The factor read back from the rounded width is itself off by up to one
  // pixel over the dialog's width, hence two pixels of slack.
  const auto near = [](int actual, double expected) { return std::abs(actual - expected) <= 2.0; };
  for (QWidget* w : dialog.findChildren<QWidget*>()) {
    const QRect want = DesignedPlace(*w);
    QWidget* parent = w->parentWidget();
    const bool inLayout = parent == &dialog || !DesignedPlace(*parent).isNull();
    const QString name = w->objectName();
    if (want.isNull()) {
      QVERIFY2(!inLayout || name.isEmpty() || name.startsWith("qt_"), qPrintable(name + " has no place"));
      continue;
    }
    const QSize room = parent == &dialog ? client : DesignedPlace(*parent).size();
    QVERIFY2(QRect(QPoint(), room).contains(want), qPrintable(name + " lies outside its parent"));
    const QRect r = w->geometry();
    const bool wide = std::find(textWide.begin(), textWide.end(), name) != textWide.end();
    const bool placed = near(r.x(), want.x() * factor) && near(r.y(), want.y() * factor) &&
                        near(r.width(), wide ? w->sizeHint().width() : want.width() * factor) &&
                        near(r.height(), want.height() * factor);
    QVERIFY2(placed, qPrintable(QString("%1 at %2,%3 %4x%5, factor %6")
                                    .arg(name)
                                    .arg(r.x())
                                    .arg(r.y())
                                    .arg(r.width())
                                    .arg(r.height())
                                    .arg(factor)));
    if (qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w))
      QVERIFY2(r.width() >= w->sizeHint().width() && r.height() >= w->sizeHint().height(), qPrintable(name));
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
