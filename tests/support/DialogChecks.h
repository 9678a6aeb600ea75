#pragma once

#include <QDialog>
#include <QRect>
#include <QStringList>
#include <QTest>
#include <cmath>
#include <initializer_list>
#include <utility>

// Checks of the frame that every dialog shares: fixed size, and each control at
// its 96-dpi place, the whole layout grown by one factor when the font needs
// more room. The factor is read back from the dialog's width, so a place may be
// off by the one pixel that rounding gives.
inline void ComparePlaces(QDialog& dialog, QSize client, std::initializer_list<std::pair<const char*, QRect>> places) {
  QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
  const double factor = double(dialog.width()) / client.width();
  QVERIFY(factor >= 1.0);
  QVERIFY(std::abs(dialog.height() - client.height() * factor) <= 1);
  for (const auto& [name, place] : places) {
    const auto* w = dialog.findChild<QWidget*>(name);
    QVERIFY2(w, name);
    const QRect expected(int(std::lround(place.x() * factor)), int(std::lround(place.y() * factor)),
                         int(std::ceil(place.width() * factor)), int(std::ceil(place.height() * factor)));
    const QRect actual = w->geometry();
    const bool near = std::abs(actual.left() - expected.left()) <= 1 && std::abs(actual.top() - expected.top()) <= 1 &&
                      std::abs(actual.right() - expected.right()) <= 1 &&
                      std::abs(actual.bottom() - expected.bottom()) <= 1;
    const auto text = [](const QRect& r) {
      return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QVERIFY2(near, qPrintable(QString("%1 at %2, expected %3").arg(name, text(actual), text(expected))));
  }
}

// The object names of the controls that Tab visits, starting at first.
inline QStringList TabOrder(QWidget* first) {
  QStringList names;
  QWidget* w = first;
  do {
    if (w->focusPolicy() & Qt::TabFocus) names << w->objectName();
    w = w->nextInFocusChain();
  } while (w != first);
  return names;
}
