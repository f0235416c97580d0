#pragma once

#include "documents/DocumentDef.h"

#include <QDate>
#include <QString>
#include <optional>

// The document window's rules that need no widget: the browse hours, the period, numbering and
// the texts of the status line.
namespace DocumentRules {

// "hhmm" as hours * 100 + minutes; nothing when the text is not a whole number.
std::optional<int> clockNumber(const QString& hhmm);
// Between JAM1 and JAM2, both included, the browse is reserved for data entry.
bool isEntryTime(int vjam, int jam1, int jam2);
// The refusal, with JAM2 as stored.
QString entryTimeMessage(const QString& jam2);

// Whether a list may be read now: re-reads the server's clock and `hak_jam`, and between JAM1
// and JAM2 shows the refusal (`refusal`, or entryTimeMessage()) and returns false; so does a
// failed read or an hour that is not a whole number, with its message. True without a session.
bool browseHoursAllow(const QString& refusal = QString());

// "Tgl. Akhir" after "Tgl. Awal" changed.
QDate endDateFor(const QDate& awal, DocumentVariants::EndDate rule);

// Whether this header save gives the document its number. `firstSave` is the first save of a new
// header; `ispost` and `noNota` are the values being saved. A save that leaves the document posted
// without a number always numbers it.
bool needsNumber(DocumentVariants::Numbering rule, bool firstSave, const QString& ispost,
                 const QString& noNota);

// "Data : 1.234 Records" and "Record ke 5 dari 1.234 Records" (row from 1).
QString dataStatus(int count);
QString recordStatus(int row, int count);

} // namespace DocumentRules
