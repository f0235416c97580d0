/*
 * A one-row table that mirrors a browse grid's visible columns and reads what is typed into them
 * as bound conditions. setColumns builds the cells and records the field list in m_fields. read
 * walks the same m_fields against a data set, skips calculated fields and passes each typed cell
 * to QueryByExample::criterion. setColumns must run first, since until then read finds no columns.
 */
#include "documents/QueryRow.h"

#include "data/DataSet.h"
#include "data/Messages.h"
#include "documents/QueryByExample.h"
#include "widgets/DbGrid.h"

#include <QHeaderView>

QueryRow::QueryRow(QWidget* parent) : QTableWidget(1, 0, parent) {
    setObjectName(QStringLiteral("QbeRow"));
    verticalHeader()->hide();
}

void QueryRow::setColumns(const DbGrid& grid, const DataSet& ds, const QStringList& fallback) {
    QStringList fields = grid.visibleFields();
    if (fields.isEmpty())
        fields = fallback;
    // With the same fields as before, the cells and their typed text stay; the clear() below would
    // wipe them.
    if (fields == m_fields)
        return;
    m_fields = fields;
    clear();
    setRowCount(1);
    setColumnCount(int(fields.size()));
    QStringList titles;
    for (int i = 0; i < fields.size(); ++i) {
        const QString title = grid.titleOf(fields.at(i));
        titles << (title.isEmpty() ? fields.at(i).toUpper() : title);
        auto* cell = new QTableWidgetItem;
        const Field* f = ds.findField(fields.at(i));
        // A field that is not found in ds stays editable and is later queried as text.
        if (f && !f->isData())
            cell->setFlags(Qt::ItemIsEnabled); // calculated: nothing to ask the server
        setItem(0, i, cell);
    }
    setHorizontalHeaderLabels(titles);
    for (int i = 0; i < fields.size(); ++i) {
        const int c = grid.columnOfField(fields.at(i));
        if (c >= 0)
            setColumnWidth(i, std::max(40, grid.columnWidth(c)));
    }
}

void QueryRow::clearTyped() {
    for (int i = 0; i < columnCount(); ++i)
        if (QTableWidgetItem* cell = item(0, i))
            cell->setText(QString());
}

bool QueryRow::read(const DataSet& ds, Result* result) {
    setCurrentItem(nullptr); // commits a cell still being edited
    QList<SqlFragment> parts;
    QStringList described;
    // The loop stops at the shorter of m_fields and the table's own columns.
    for (int i = 0; i < m_fields.size() && i < columnCount(); ++i) {
        const QTableWidgetItem* cell = item(0, i);
        const QString raw = cell ? cell->text() : QString();
        const QString typed = raw.trimmed();
        if (typed.isEmpty())
            continue;
        const QString& field = m_fields.at(i);
        const Field* f = ds.findField(field);
        if (f && !f->isData())
            continue;
        const auto kind = !f                ? QueryByExample::ValueKind::Text
                          : f->isDateTime() ? QueryByExample::ValueKind::DateTime
                          : f->isNumeric()  ? QueryByExample::ValueKind::Number
                                            : QueryByExample::ValueKind::Text;
        // The untrimmed text is passed on, because criterion trims it itself.
        const QueryByExample::Criterion c = QueryByExample::criterion(field, kind, raw);
        const QString title =
            horizontalHeaderItem(i) ? horizontalHeaderItem(i)->text() : field.toUpper();
        if (!c.ok()) {
            // The shown message names the header title, not the column name criterion used. The
            // first cell that fails stops the read.
            Messages::warning(QueryByExample::mismatchText(typed, title));
            return false;
        }
        parts << c.condition;
        described << title + QLatin1Char(' ') + typed;
    }
    // result is written only when every cell fits; a failure leaves it as it was.
    result->criteria = SqlFragment::allOf(parts);
    result->described = described;
    return true;
}
