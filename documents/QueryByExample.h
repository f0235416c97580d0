#pragma once

#include "data/SqlText.h"

#include <QLocale>
#include <QString>

// Query by example on a browse: per column the user types a value ("791-2403-00012"), a
// comparison (">5", "<=01/03/2024", "<>0") or a pattern with "%" or "_" ("10.01%"). Each becomes
// a condition whose value is always bound: whatever was typed (quotes, semicolons, comment marks)
// reaches the server as a value, never as SQL.
namespace QueryByExample {

enum class ValueKind { Text, Number, DateTime };

struct Criterion {
    SqlFragment condition; // empty when nothing was typed
    QString error;         // the message to show when the text does not fit the column
    bool ok() const { return error.isEmpty(); }
};

// `column` is a column name of the browse (checked as an identifier). Dates match whole days:
// "=01/03/2024" is that day from 00:00:00 to 23:59:59, ">01/03/2024" starts the day after.
Criterion criterion(const QString& column, ValueKind kind, const QString& typed,
                    const QLocale& locale = QLocale());

// The message for a typed text that does not fit the column.
QString mismatchText(const QString& typed, const QString& columnTitle);

} // namespace QueryByExample
