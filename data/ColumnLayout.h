#pragma once

#include <QList>
#include <QString>

// A grid's column layout as kept in the column-layout file (ColumnIni): per grid one section
// with its columns in screen order, each as "FIELD;;width;;title;;group".
struct ColumnLayoutEntry {
    QString field;
    int width = 0;
    QString title;
    QString group;
    bool operator==(const ColumnLayoutEntry&) const = default;
};

namespace ColumnLayout {

bool save(const QString& iniPath, const QString& section, const QList<ColumnLayoutEntry>& columns);
// The saved columns; empty (and *found false) when the section does not exist.
QList<ColumnLayoutEntry> load(const QString& iniPath, const QString& section,
                              bool* found = nullptr);
// The saved layout applied to the current columns: the saved order, widths and titles for
// columns that still exist (groups stay as the current columns have them), then the current columns
// the saved layout does not know (fields the data set gained later) in their current order. Field
// names compare case-insensitively.
QList<ColumnLayoutEntry> merge(const QList<ColumnLayoutEntry>& saved,
                               const QList<ColumnLayoutEntry>& current);

} // namespace ColumnLayout
