#pragma once

#include <QAbstractItemModel>
#include <QStringList>
#include <initializer_list>

// What a list view shows, from the top row down: each row's texts of the
// given columns, joined by between.
inline QStringList RowTexts(const QAbstractItemModel& model, std::initializer_list<int> columns,
                            const QString& between = {}) {
  QStringList rows;
  for (int row = 0; row < model.rowCount(); ++row) {
    QStringList cells;
    for (const int column : columns) cells << model.index(row, column).data().toString();
    rows << cells.join(between);
  }
  return rows;
}
