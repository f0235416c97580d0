/*
 * Holds the information windows' rules that need no widget: whether a row has any figure in given
 * fields, and how movements spread over every day of a period with a running closing balance.
 */
#include "info/InfoRules.h"

#include "data/DataSet.h"

#include <cmath>

bool InfoRules::hasFigures(const DataSet& list, int row, const QList<int>& fields, bool wholePart) {
    for (const int f : fields) {
        if (f < 0)
            continue;
        const double v = list.numberAt(row, f);
        // With wholePart, 0.7 truncates to 0 and is no figure, while -1.2 truncates to -1 and
        // counts.
        if (wholePart ? std::trunc(v) != 0 : v != 0)
            return true;
    }
    return false;
}

QList<InfoRules::Day> InfoRules::everyDay(double opening, const QList<Day>& movements,
                                          const QDate& from, const QDate& to) {
    QList<Day> days;
    if (!from.isValid() || !to.isValid() || from > to)
        return days;
    days.reserve(from.daysTo(to) + 1);
    for (QDate d = from; d <= to; d = d.addDays(1))
        days << Day{d};
    for (const Day& m : movements) {
        // A movement dated before from gives a negative index and is dropped; two movements on one
        // day add up.
        const qint64 i = from.daysTo(m.day);
        if (m.day.isValid() && i >= 0 && i < days.size()) {
            days[i].in += m.in;
            days[i].out += m.out;
        }
    }
    double balance = opening;
    for (Day& d : days) {
        balance += d.in - d.out;
        d.closing = balance;
    }
    return days;
}
