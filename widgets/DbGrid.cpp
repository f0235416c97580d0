#include "widgets/DbGrid.h"

// Implementation follows; the virtual functions are here so the library links meanwhile.
DbGrid::~DbGrid() = default;
void DbGrid::setModel(QAbstractItemModel* model) { QTableView::setModel(model); }
void DbGrid::resizeEvent(QResizeEvent* event) { QTableView::resizeEvent(event); }
void DbGrid::scrollContentsBy(int dx, int dy) { QTableView::scrollContentsBy(dx, dy); }
void DbGrid::currentChanged(const QModelIndex& c, const QModelIndex& p) {
    QTableView::currentChanged(c, p);
}
