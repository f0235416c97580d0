#pragma once

#include "data/SqlText.h"

#include <QStringList>
#include <QTableWidget>

class DataSet;
class DbGrid;

// The example row of query mode ("Mode Cari" / "Oke") over a browse grid: one cell per visible
// column of the grid, titled and sized as the grid shows it; calculated fields take no input.
// What the operator types becomes bound conditions (see QueryByExample).
class QueryRow : public QTableWidget {
    Q_OBJECT
public:
    explicit QueryRow(QWidget* parent = nullptr);

    // Takes the columns of `grid` (or `fallback` when it shows none) over the data set `ds`,
    // rebuilding the row only when they changed, so typed criteria survive a re-entry.
    void setColumns(const DbGrid& grid, const DataSet& ds, const QStringList& fallback = {});
    QStringList fields() const { return m_fields; }
    // Empties every cell.
    void clearTyped();

    struct Result {
        SqlFragment criteria;  // all conditions, "and" between them; empty: nothing typed
        QStringList described; // "TITLE typed" per condition, for the status line
    };
    // Reads the typed cells as conditions on the fields of `ds`. False, with the message shown,
    // when a cell does not fit its column.
    bool read(const DataSet& ds, Result* result);

private:
    QStringList m_fields;
};
