/*
 * Builds the labelled awal and akhir date pickers into a caller's layout, and checks that the two
 * form a period, warning through Messages when they do not.
 */
#include "widgets/PeriodPickers.h"

#include "data/Messages.h"
#include "widgets/DatePicker.h"

#include <QBoxLayout>
#include <QLabel>

PeriodPickers PeriodPickers::add(QBoxLayout* layout, QWidget* parent, bool endOfMonth) {
    PeriodPickers p;
    layout->addWidget(new QLabel(QStringLiteral("Tgl. Awal"), parent));
    p.awal = new DatePicker(parent);
    p.awal->setObjectName(QStringLiteral("TglAwal"));
    layout->addWidget(p.awal);
    layout->addWidget(new QLabel(QStringLiteral("Tgl. Akhir"), parent));
    p.akhir = new DatePicker(parent);
    p.akhir->setObjectName(QStringLiteral("TglAkhir"));
    layout->addWidget(p.akhir);
    if (endOfMonth) {
        DatePicker* akhir = p.akhir;
        // The lambda's context is akhir, so the connection ends with that picker; picking the 10th
        // in a 30-day month sets akhir to the 30th, whatever it held before.
        QObject::connect(p.awal, &QDateEdit::dateChanged, akhir, [akhir](const QDate& d) {
            akhir->setDate(QDate(d.year(), d.month(), d.daysInMonth()));
        });
    }
    return p;
}

bool PeriodPickers::checkOrder() const {
    // Equal days pass; only awal after akhir is refused.
    if (awal->date() <= akhir->date())
        return true;
    Messages::warning(QStringLiteral("Tgl. Akhir harus lebih besar dari Tgl. Awal !"));
    return false;
}
