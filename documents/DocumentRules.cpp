/*
 * Holds the document window's rules that need no widget, plus one database check. browseHoursAllow
 * reopens the two DMFrm data sets and reads the server time VJAM and the bounds JAM1 and JAM2. It
 * turns each into a whole number through clockNumber and tests them with isEntryTime. The other
 * functions keep no state: they derive the period end, decide numbering and format the status
 * texts.
 */
#include "documents/DocumentRules.h"

#include "data/DMFrm.h"
#include "data/DataSet.h"
#include "data/DisplayFormat.h"
#include "data/Messages.h"

namespace DocumentRules {

// The text is trimmed first, so " 0930 " gives 930. "09:30" and an empty text fail toInt and give
// nothing.
std::optional<int> clockNumber(const QString& hhmm) {
    bool ok = false;
    const int n = hhmm.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

// Both ends count. With JAM1 800 and JAM2 1600, both 800 and 1600 are entry time and 1601 is not.
// If jam1 is greater than jam2, no time matches.
bool isEntryTime(int vjam, int jam1, int jam2) {
    return jam1 <= vjam && vjam <= jam2;
}

QString entryTimeMessage(const QString& jam2) {
    return QStringLiteral("Waktunya input data !!! Silahkan Browse lagi Setelah Jam ") + jam2;
}

bool browseHoursAllow(const QString& refusal) {
    if (!DMFrm)
        return true;
    // Each set is closed and then reopened so the server clock is read now and not from an earlier
    // open. The first open that fails stops the check with its error.
    for (DataSet* ds : {DMFrm->QUserTime, DMFrm->QHak_jam}) {
        ds->close();
        if (!ds->open()) {
            Messages::databaseError(ds->lastError());
            return false;
        }
    }
    // The server's "hh24mi" and JAM1, JAM2 compared as whole numbers.
    const QString vjamText = DMFrm->QUserTime->text(QStringLiteral("VJAM"));
    const QString jam1Text = DMFrm->QHak_jam->text(QStringLiteral("JAM1"));
    const QString jam2Text = DMFrm->QHak_jam->value(QStringLiteral("JAM2")).toString();
    const auto vjam = clockNumber(vjamText);
    const auto jam1 = clockNumber(jam1Text);
    const auto jam2 = clockNumber(jam2Text);
    // Each value that does not parse is reported with its own text. They are checked in the order
    // VJAM, JAM1, JAM2, and the first failure stops the check.
    for (const auto& [n, text] :
         {std::pair{vjam, vjamText}, std::pair{jam1, jam1Text}, std::pair{jam2, jam2Text}}) {
        if (!n) {
            Messages::error(QStringLiteral("'%1' is not a valid integer value").arg(text));
            return false;
        }
    }
    if (!isEntryTime(*vjam, *jam1, *jam2))
        return true;
    Messages::warning(refusal.isEmpty() ? entryTimeMessage(jam2Text) : refusal);
    return false;
}

// An invalid start date is returned unchanged. Any rule other than SameDate gives the last day of
// that month, e.g. 2024-02-10 gives 2024-02-29.
QDate endDateFor(const QDate& awal, DocumentVariants::EndDate rule) {
    if (!awal.isValid() || rule == DocumentVariants::EndDate::SameDate)
        return awal;
    return QDate(awal.year(), awal.month(), awal.daysInMonth());
}

bool needsNumber(DocumentVariants::Numbering rule, bool firstSave, const QString& ispost,
                 const QString& noNota) {
    if (!noNota.trimmed().isEmpty())
        return false; // a number, once given, is never changed
    // Only the exact text "1" after trimming counts as posted. A posted header without a number is
    // numbered under any rule.
    const bool posted = ispost.trimmed() == u"1";
    if (posted)
        return true;
    // An unposted header is numbered only under AtFirstSaveAfterChange, and never on the first
    // save of a new header.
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
