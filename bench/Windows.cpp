/*
 * Opens production windows once per component and use, and keeps them in a static map of guarded
 * pointers until closeWindows deletes them. It writes document headers straight into the bukti
 * table, remembering scratch ones so that discardScratch can delete those still unposted. It also
 * drives a window to show a document or to pick a machine in its line lookup. Each step that
 * changes a window ends with settle(), so the next measurement starts after the queued painting
 * and deferred deletes have run.
 */
#include "bench/Windows.h"

#include "app/MenuCatalog.h"
#include "app/WindowRegistry.h"
#include "bench/Harness.h"
#include "data/DataSet.h"
#include "documents/DocumentForm.h"
#include "widgets/LookupDialog.h"

#include <QCoreApplication>
#include <QMap>
#include <QPointer>

namespace bench {

namespace {
// The map is a function-local static, built on first use. Its QPointer values turn null when a
// window is destroyed elsewhere, so value(key) then yields null and window() opens that window
// again.
QMap<QString, QPointer<DocumentForm>>& opened() {
    static QMap<QString, QPointer<DocumentForm>> windows;
    return windows;
}
} // namespace

DocumentForm& window(const QString& component, const QString& use) {
    // The key joins component and use with '/', so one menu entry asked for under two uses gets
    // two separate windows.
    const QString key = component + u'/' + use;
    if (DocumentForm* form = opened().value(key))
        return *form;
    const MenuCatalog::Entry* entry = MenuCatalog::find(component);
    if (!entry)
        throw Failure("no menu entry " + component.toStdString());
    // The trap is armed before the opener runs, so a message raised while opening is recorded and
    // can go into the Failure text instead of waiting for a click.
    MessageTrap trap;
    auto* form = qobject_cast<DocumentForm*>(WindowRegistry::open(*entry, entry->caption, nullptr));
    if (!form)
        throw Failure("the window of " + component.toStdString() +
                      " did not open: " + trap.take().toStdString());
    // The operator who measures has input rights.
    form->setRights(true, false, false);
    form->resize(1200, 760);
    form->show();
    // Settled before the window is stored, so whatever show() queued has run before the first
    // measurement uses the window.
    settle();
    opened().insert(key, form);
    return *form;
}

void closeWindows() {
    MessageTrap trap; // the close question is answered
    discardScratch();
    for (const QPointer<DocumentForm>& form : std::as_const(opened()))
        delete form.data();
    opened().clear();
    settle();
}

namespace {
QList<qint64>& scratchDocuments() {
    static QList<qint64> documents;
    return documents;
}
} // namespace

qint64 openHeader(const QString& kdTransaksi, const QDateTime& tgl, const QString& kdDiv,
                  const QString& noBukti, bool scratch) {
    // The header copies the transaction code and the four signature columns from the matching
    // transaksi row and sets the other columns to fixed values. An empty noBukti is bound as a
    // null string, so the column gets NULL.
    const qint64 ibukti =
        scalar(session().db(),
               QStringLiteral(
                   "INSERT INTO korvan_db3.bukti (kd_transaksi, tgl, ispost, shift, grup, kd_div, "
                   "status, qty_resep, no_bukti, ttd1, ttd2, ttd3, ttd4) "
                   "SELECT t.kd_transaksi, ?, '0', '1', 'A', ?, 'IN', 1.8, ?, t.ttd1, t.ttd2, "
                   "t.ttd3, t.ttd4 FROM korvan_db3.transaksi t WHERE t.kd_transaksi = ? "
                   "RETURNING ibukti"),
               {tgl, kdDiv, noBukti.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : noBukti,
                kdTransaksi})
            .toLongLong();
    if (scratch)
        scratchDocuments() << ibukti;
    return ibukti;
}

void discardScratch() {
    // Only rows still unposted are deleted, so a scratch document posted during a measurement
    // stays in the table.
    for (const qint64 ibukti : std::as_const(scratchDocuments()))
        run(session().db(),
            QStringLiteral("DELETE FROM korvan_db3.bukti WHERE ibukti = ? AND ispost = '0'"),
            {ibukti});
    scratchDocuments().clear();
}

void showDocument(DocumentForm& form, qint64 ibukti) {
    // The master data set must hold exactly one row after opening; anything else counts as the
    // document not opening.
    if (!form.openDocument(ibukti, QString()) || form.QMaster->recordCount() != 1)
        throw Failure("document " + std::to_string(ibukti) + " did not open");
    settle();
}

void pickMachine(DocumentForm& form, const QString& machine) {
    if (!form.openLineLookup(QStringLiteral("NO_MESIN")))
        throw Failure("the machine lookup did not open");
    LookupDialog* look = form.activeLookup();
    // Without an active lookup the row is -1, so `look` is only dereferenced in pickRow once a row
    // was found.
    const int row = look ? look->dataSet()->find(QStringLiteral("KD_SUB_LOKASI"), machine) : -1;
    if (row < 0 || !look->pickRow(row))
        throw Failure("machine " + machine.toStdString() + " is not offered");
    settle();
}

void settle() {
    // processEvents does not run DeferredDelete events, so they are sent explicitly to destroy
    // objects whose deleteLater() was called.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace bench
