/*
 * Saves, loads and merges grid column layouts in an INI file, one group per grid holding a Count
 * key and ColumnN values joined by ";;". save rewrites the whole group, load splits the values
 * back and skips entries without a field, and merge lays a loaded layout over the columns a window
 * currently defines.
 */
#include "data/ColumnLayout.h"

#include <QSettings>

namespace {
const QString kDelimiter = QStringLiteral(";;");
}

bool ColumnLayout::save(const QString& iniPath, const QString& section,
                        const QList<ColumnLayoutEntry>& columns) {
    QSettings ini(iniPath, QSettings::IniFormat);
    // The group is removed first, so ColumnN keys left over from an earlier, longer layout do not
    // survive under the new Count.
    ini.remove(section);
    ini.beginGroup(section);
    ini.setValue(QStringLiteral("Count"), int(columns.size()));
    for (int i = 0; i < columns.size(); ++i) {
        const ColumnLayoutEntry& c = columns.at(i);
        // The delimiter inside a title would split it on reading: titles never carry it.
        QString title = c.title;
        QString group = c.group;
        // For example, a title "A;;B" is stored as "A;B".
        title.replace(kDelimiter, QStringLiteral(";"));
        group.replace(kDelimiter, QStringLiteral(";"));
        ini.setValue(QStringLiteral("Column%1").arg(i + 1),
                     QStringList{c.field, QString::number(c.width), title, group}.join(kDelimiter));
    }
    ini.endGroup();
    // Flushed before the status is read, so a failed write shows up in the returned value.
    ini.sync();
    return ini.status() == QSettings::NoError;
}

QList<ColumnLayoutEntry> ColumnLayout::load(const QString& iniPath, const QString& section,
                                            bool* found) {
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(section);
    const bool exists = ini.contains(QStringLiteral("Count"));
    if (found)
        *found = exists;
    QList<ColumnLayoutEntry> columns;
    const int count = ini.value(QStringLiteral("Count")).toInt();
    for (int i = 0; i < count; ++i) {
        const QStringList parts =
            ini.value(QStringLiteral("Column%1").arg(i + 1)).toString().split(kDelimiter);
        // An entry without a field name, including a ColumnN key that is missing, is skipped, so
        // fewer columns than Count may come back.
        if (parts.isEmpty() || parts.first().trimmed().isEmpty())
            continue;
        ColumnLayoutEntry c;
        c.field = parts.value(0).trimmed();
        c.width = parts.value(1).toInt();
        c.title = parts.value(2);
        c.group = parts.value(3);
        columns << c;
    }
    return columns;
}

QList<ColumnLayoutEntry> ColumnLayout::merge(const QList<ColumnLayoutEntry>& saved,
                                             const QList<ColumnLayoutEntry>& current) {
    auto indexIn = [](const QList<ColumnLayoutEntry>& list, const QString& field) {
        for (int i = 0; i < list.size(); ++i)
            if (list.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    QList<ColumnLayoutEntry> out;
    for (const ColumnLayoutEntry& s : saved) {
        const int c = indexIn(current, s.field);
        // A saved field that appears twice keeps only its first position.
        if (c < 0 || indexIn(out, s.field) >= 0)
            continue; // a field the data set no longer has
        ColumnLayoutEntry e = current.at(c);
        // A saved width of zero or less and an empty saved title keep the current values.
        if (s.width > 0)
            e.width = s.width;
        if (!s.title.isEmpty())
            e.title = s.title;
        // Groups stay as the window defines them.
        out << e;
    }
    // For example, saved [B, A] over current [A, B, C] gives [B, A, C], with A and B taking the
    // saved widths and titles.
    for (const ColumnLayoutEntry& c : current)
        if (indexIn(out, c.field) < 0)
            out << c;
    return out;
}
