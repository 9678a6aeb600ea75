/*
 * Builds the program's report tables: a named QTableView set up for read-only lists selected by
 * whole rows, with rows of one fixed height and the column widths the caller gives.
 */
#include "dialogs/ReportView.h"

#include <QHeaderView>
#include <QTableView>

#include "dialogs/NamedControl.h"

namespace quenlo {

QTableView* MakeReportView(QWidget* parent, const char* name, QAbstractItemModel* model,
                           QAbstractItemView::SelectionMode selection, std::initializer_list<int> columnWidths) {
  auto* view = NamedControl<QTableView>(parent, name);
  view->setModel(model);
  view->setShowGrid(false);
  view->setWordWrap(false);
  view->setTabKeyNavigation(false);
  view->setSelectionMode(selection);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setSortingEnabled(false);
  QHeaderView* rows = view->verticalHeader();
  rows->hide();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  // Every row gets the same height, the font's height plus 4 pixels (20 for a 16-pixel font), so
  // rows are never sized one by one.
  rows->setDefaultSectionSize(view->fontMetrics().height() + 4);
  QHeaderView* columns = view->horizontalHeader();
  columns->setSectionsMovable(false);
  columns->setHighlightSections(false);
  columns->setStretchLastSection(false);
  columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  int column = 0;
  // Widths go to columns from 0 in order; any column past the list keeps the header's default
  // width.
  for (const int width : columnWidths) view->setColumnWidth(column++, width);
  return view;
}

}  // namespace quenlo
