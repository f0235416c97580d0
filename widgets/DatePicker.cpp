/*
 * Date editor with a fixed day-month-year format, a calendar popup and whole-day bounds.
 */
#include "widgets/DatePicker.h"

DatePicker::DatePicker(QWidget* parent) : DatePicker(QDate::currentDate(), parent) {}

DatePicker::DatePicker(const QDate& date, QWidget* parent) : QDateEdit(date, parent) {
    setDisplayFormat(QStringLiteral("dd MMM yyyy"));
    setCalendarPopup(true);
}

QDateTime DatePicker::startOfDay() const {
    return QDateTime(date(), QTime(0, 0));
}

QDateTime DatePicker::endOfDay() const {
    // For 7 May: 8 May 00:00 less one second gives 7 May 23:59:59.
    return QDateTime(date().addDays(1), QTime(0, 0)).addSecs(-1);
}
