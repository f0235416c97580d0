#pragma once

#include <QDateEdit>
#include <QDateTime>

// A date field showing "dd MMM yyyy" (short month name of the workstation's locale) with a
// calendar popup.
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);
    explicit DatePicker(const QDate& date, QWidget* parent = nullptr);

    // The chosen day from 00:00:00 and to 23:59:59 (the day + 1 day − 1 second), as the
    // date-range binds `:pawal` and `:pakhir` take them.
    QDateTime startOfDay() const;
    QDateTime endOfDay() const;
};
