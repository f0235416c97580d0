#include "documents/DocumentRules.h"

#include "data/DisplayFormat.h"

namespace DocumentRules {

std::optional<int> clockNumber(const QString& hhmm) {
    bool ok = false;
    const int n = hhmm.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

bool isEntryTime(int vjam, int jam1, int jam2) {
    return jam1 <= vjam && vjam <= jam2;
}

QString entryTimeMessage(const QString& jam2) {
    return QStringLiteral("Waktunya input data !!! Silahkan Browse lagi Setelah Jam ") + jam2;
}

QDate endDateFor(const QDate& awal, DocumentVariants::EndDate rule) {
    if (!awal.isValid() || rule == DocumentVariants::EndDate::SameDate)
        return awal;
    return QDate(awal.year(), awal.month(), awal.daysInMonth());
}

bool needsNumber(DocumentVariants::Numbering rule, bool firstSave, const QString& ispost,
                 const QString& noNota) {
    if (!noNota.trimmed().isEmpty())
        return false; // a number, once given, is never changed
    const bool posted = ispost.trimmed() == u"1";
    if (posted)
        return true;
    return rule == DocumentVariants::Numbering::AtFirstSaveAfterChange && !firstSave;
}

QString dataStatus(int count) {
    return QStringLiteral("Data : ") + DisplayFormat::formatNumber(count, QStringLiteral("#,#")) +
           QStringLiteral(" Records");
}

QString recordStatus(int row, int count) {
    return QStringLiteral("Record ke ") + QString::number(row) + QStringLiteral(" dari ") +
           DisplayFormat::formatNumber(count, QStringLiteral("#,#")) + QStringLiteral(" Records");
}

} // namespace DocumentRules
