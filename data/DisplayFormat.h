#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>

// Display formats as the windows declare them per column.
//
// Numbers: up to three sections "positive;negative;zero".
//   0  a digit, always shown          #  a digit, shown when significant
//   .  the decimal point (the first one; the digits after it set the decimals)
//   ,  anywhere: group the thousands   'text' or "text": literal; other characters literal
// With a negative section the value is written without its sign through that section (so
// "-#,0" or "(#,0)" write the sign); without one a "-" goes in front. The zero section is used
// when the value rounds to zero ("-" shows a dash). Rounding is half away from zero.
// Separators come from the locale: "#,0.0000" shows 1234.5 as 1,234.5000 in English and as
// 1.234,5000 in Indonesian.
//
// Dates: d dd ddd dddd (day, short and long day name), m mm mmm mmmm (month, short and long
// name), yy yyyy, h hh, n nn (minutes; m/mm right after an hour token also mean minutes),
// s ss, am/pm; tokens in any case; 'text' or "text" literal. Names come from the locale.
namespace DisplayFormat {

QString formatNumber(double value, const QString& format, const QLocale& locale = QLocale());
QString formatDateTime(const QDateTime& value, const QString& format,
                       const QLocale& locale = QLocale());
QString formatDate(const QDate& value, const QString& format, const QLocale& locale = QLocale());

// By the value's type: numbers and dates through their format, NULL as "", other values as
// text. An empty format gives the default text: numbers without grouping in the locale,
// dates "dd/mm/yyyy" (with " hh:nn:ss" when the time is not midnight).
QString format(const QVariant& value, const QString& format, const QLocale& locale = QLocale());

// True when the format has the number tokens (used to tell number formats from date formats).
bool isNumberFormat(const QString& format);

} // namespace DisplayFormat
