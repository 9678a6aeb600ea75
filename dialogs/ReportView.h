#pragma once

#include <QAbstractItemView>
#include <initializer_list>

class QAbstractItemModel;
class QTableView;

namespace quenlo {

// Creates a read-only report list over model: whole-row selection, the given
// column widths, left-aligned headers and no grid. It is a table view because
// that does no work per row when its model changes, so a list of a million
// rows refreshes at once.
QTableView* MakeReportView(QWidget* parent, const char* name, QAbstractItemModel* model,
                           QAbstractItemView::SelectionMode selection, std::initializer_list<int> columnWidths);

}  // namespace quenlo
