#pragma once

// The production windows as the operator has them: opened from the main menu on the offscreen
// platform, one per menu entry for the whole run, with input rights.

#include <QDateTime>
#include <QString>

class DocumentForm;

namespace bench {

// The window of a main-menu entry ("HasilMesin1", "PindahLokasi32", "HasilPencelupan1"),
// opened once per use (the lookups, the browse and the posting each have their own, as an
// operator would have several open) and kept. Throws Failure when it cannot be opened.
DocumentForm& window(const QString& component, const QString& use);

// Closes the windows (before the session goes).
void closeWindows();

// An open (unposted) document without lines, written as the window's first header save writes
// it; returns its key. A `scratch` document only serves a measurement and is removed again by
// discardScratch().
qint64 openHeader(const QString& kdTransaksi, const QDateTime& tgl, const QString& kdDiv,
                  const QString& noBukti = QString(), bool scratch = false);

// Deletes the scratch documents, so that they are not among the rows a browse loads and the data
// stays as generated.
void discardScratch();

// Shows the document on the window's input tab.
void showDocument(DocumentForm& form, qint64 ibukti);

// Picks `machine` in the line's machine lookup ("NO_MESIN"), which sets the yarn kind the item
// lookup is restricted to.
void pickMachine(DocumentForm& form, const QString& machine);

// Lets the event loop run what the last action queued (painting, deferred deletes).
void settle();

} // namespace bench
