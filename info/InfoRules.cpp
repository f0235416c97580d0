#include "info/InfoRules.h"

#include "data/DataSet.h"

#include <cmath>

bool InfoRules::hasFigures(const DataSet& list, int row, const QStringList& fields,
                           bool wholePart) {
    for (const QString& f : fields) {
        const double v = list.value(row, f).toDouble();
        if (wholePart ? std::trunc(v) != 0 : v != 0)
            return true;
    }
    return false;
}

QList<InfoRules::Day> InfoRules::withClosing(double opening, QList<Day> days) {
    double balance = opening;
    for (Day& d : days) {
        balance += d.in - d.out;
        d.closing = balance;
    }
    return days;
}
