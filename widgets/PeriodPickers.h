#pragma once

#include <QDate>

class DatePicker;
class QBoxLayout;
class QWidget;

// "Tgl. Awal" and "Tgl. Akhir" of a browse or an information list.
struct PeriodPickers {
    DatePicker* awal = nullptr;
    DatePicker* akhir = nullptr;

    // Adds the two labelled pickers (object names "TglAwal", "TglAkhir") to `layout`. With
    // `endOfMonth` a new start day moves the end day to the last day of its month.
    static PeriodPickers add(QBoxLayout* layout, QWidget* parent, bool endOfMonth = true);

    // False, after "Tgl. Akhir harus lebih besar dari Tgl. Awal !", when the start day is after
    // the end day; equal days are a period.
    bool checkOrder() const;
};
