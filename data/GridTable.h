#pragma once

#include <QList>
#include <QStringList>
#include <Qt>

// What a grid shows, as plain text: its visible columns in screen order, with the titles,
// the group captions, the alignment and the footer of each column, and every row formatted as
// the grid shows it. The spreadsheet and HTML writers take this.
struct GridTable {
    QStringList fields;              // field name per column
    QStringList groups;              // group caption per column ("" when none)
    QStringList titles;              // column title per column
    QList<Qt::Alignment> alignments; // per column (numbers right)
    QList<bool> numeric;             // per column: the field is a number
    QList<QStringList> rows;         // formatted cell texts, one list per row
    QStringList footer;              // footer text per column ("" when none)

    int columnCount() const { return int(titles.size()); }
    bool hasGroups() const {
        for (const QString& g : groups)
            if (!g.isEmpty())
                return true;
        return false;
    }
    bool hasFooter() const {
        for (const QString& f : footer)
            if (!f.isEmpty())
                return true;
        return false;
    }
};
