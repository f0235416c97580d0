#pragma once

#include <QString>
#include <QVariant>

namespace report {

// The text a printout or an export shows for a value under a display format: numeric formats
// with positive;negative;zero sections ("#,0.0000;-#,0.0000;-", "#,0;-#,0;-", "#,#") and date
// formats ("dd/mm/yyyy", "dd mmm yyyy"), as data/DisplayFormat.h defines them for the grids. An
// empty format gives the default text of the value. Everything the reports print goes through
// this one function.
QString formatValue(const QVariant& value, const QString& format);

// True for values that are numbers (also numeric text as some drivers deliver it).
bool isNumeric(const QVariant& value);
double toNumber(const QVariant& value);

} // namespace report
