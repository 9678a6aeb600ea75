#pragma once

#include <QComboBox>
#include <QStringList>

// The texts of a drop-down list's items, in their order.
inline QStringList ComboItems(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}
