#pragma once

#include <QDate>
#include <QList>

class DataSet;

// The information windows' rules that need no widget.
namespace InfoRules {

// Whether the row has a figure in one of `fields`: a non-zero value, or with `wholePart` a value
// whose whole part (truncated toward zero) is not 0. NULL counts as 0.
// The fields are given by their index in the list; -1 (a field the list lacks) counts as 0.
bool hasFigures(const DataSet& list, int row, const QList<int>& fields, bool wholePart);

// One day of a row's movements.
struct Day {
    QDate day;
    double in = 0;
    double out = 0;
    double closing = 0; // the balance at the end of the day
};
// Every day from `from` to `to` with its movements (days without any have 0 in and out) and its
// closing balance: the opening plus everything in, less everything out, up to and including that
// day. Movements outside the days are left out.
QList<Day> everyDay(double opening, const QList<Day>& movements, const QDate& from,
                    const QDate& to);

} // namespace InfoRules
