// The available-stock lookups of the production windows, opened as the operator opens them (the
// "KODE" column's lookup of a new line on an open document dated the last generated day), for the
// busy item (the window's filter holds its code) and for the full list; beside each, the bare
// work: the same ledger and issue rows read and summed by the simplest indexed query.

#include "bench/Harness.h"
#include "bench/Windows.h"
#include "data/DataSet.h"
#include "documents/DocumentForm.h"
#include "production/HasilCelup.h"
#include "production/HasilSoftCones.h"
#include "production/PindahLokasi.h"
#include "widgets/LookupDialog.h"

#include <QMap>
#include <QSqlQuery>

namespace bench {
namespace {

constexpr double kTargetMs = 100;

struct LookupWindow {
    QString component; // the menu entry
    QString kdTransaksi;
    QString kdDiv;
    bool needsMachine = false;
};

// The window with an open document of the last day and a new line whose machine (when the
// window restricts items by the machine's yarn kind) is one of the busy item's kind. The document
// is made again when the browse benchmarks have removed it (see discardScratch()).
DocumentForm& prepared(const LookupWindow& w) {
    static QMap<QString, qint64> documents;
    DocumentForm& form = window(w.component, QStringLiteral("lookup"));
    const qint64 shown = documents.value(w.component);
    if (!shown ||
        !scalar(session().db(),
                QStringLiteral("SELECT count(*) FROM korvan_db3.bukti WHERE ibukti = ?"), {shown})
             .toBool()) {
        const Facts& f = session().facts();
        // The new line of the document that has gone is dropped, not saved.
        if (form.QDetail->isEditing())
            form.QDetail->cancel();
        const qint64 ibukti =
            openHeader(w.kdTransaksi, QDateTime(f.akhir, QTime(10, 0)), w.kdDiv, QString(), true);
        showDocument(form, ibukti);
        if (w.needsMachine)
            pickMachine(form, w.kdTransaksi == u"792" ? f.machine21 : f.machine10);
        documents.insert(w.component, ibukti);
    }
    return form;
}

// The item lookup's data set of the window, closed so that the next opening queries again.
void closeItemLookup(DocumentForm& form) {
    DataSet* item = nullptr;
    if (auto* w = qobject_cast<THasilSoftConesFrm*>(&form))
        item = w->QItem;
    else if (auto* w = qobject_cast<TPindahLokasiFrm*>(&form))
        item = w->QItem;
    else if (auto* w = qobject_cast<THasilCelupFrm*>(&form))
        item = w->QItem;
    if (item)
        item->close();
}

void openLookup(benchmark::State& state, const LookupWindow& w, const QString& filter) {
    DocumentForm& form = prepared(w);
    MessageTrap trap;
    form.setFilterText(filter);
    closeItemLookup(form);
    int rows = -1;
    for (auto _ : state) {
        if (!form.openLineLookup(QStringLiteral("KD_ITEM")))
            throw Failure("the item lookup did not open: " + trap.take().toStdString());
        state.PauseTiming();
        LookupDialog* look = form.activeLookup();
        rows = look ? look->dataSet()->recordCount() : -1;
        if (look)
            look->reject();
        closeItemLookup(form);
        settle();
        state.ResumeTiming();
    }
    const QString messages = trap.take();
    if (!messages.isEmpty())
        throw Failure("messages: " + messages.toStdString());
    state.counters["rows"] = rows;
}

void bare(benchmark::State& state, const QString& sql, const QVariantList& binds) {
    int rows = 0;
    for (auto _ : state) {
        QSqlQuery q = run(session().db(), sql, binds);
        rows = readAll(q);
    }
    state.counters["rows"] = rows;
}

QString array(const QStringList& values) {
    return QStringLiteral("{%1}").arg(values.join(u','));
}

// The soft-cone stock of items at "10" up to 00:00 of the day (the cut-off of "791"): their
// movements there and the preparation system's issues to the section under their raw yarns.
const QString kBare791 = QStringLiteral(
    "SELECT kd_item, sum(qty_in - qty_out) FROM korvan_db3.gd_stok "
    " WHERE kd_lokasi = '10' AND kd_item = ANY (?::text[]) AND tgl <= ? GROUP BY kd_item "
    "UNION ALL "
    "SELECT kd_item, sum(qty) FROM tavm02.vvbon_barang_nbb "
    " WHERE id_bag = 'H' AND id_sub_bag = 'A' AND kd_item = ANY (?::text[]) AND tanggal <= ? "
    " GROUP BY kd_item "
    "UNION ALL "
    "SELECT kd_item, sum(qty) FROM tavm02.vvbon_barang_nbb_mtlana "
    " WHERE id_bag = 'H' AND id_sub_bag = 'A' AND kd_item = ANY (?::text[]) AND tanggal <= ? "
    " GROUP BY kd_item");

// Every item's movements at "10" up to the end of the day.
const QString kBare794 = QStringLiteral(
    "SELECT kd_item, sum(qty_in - qty_out), sum(qty_in2 - qty_out2) FROM korvan_db3.gd_stok "
    " WHERE kd_lokasi = '10' AND tgl < ? GROUP BY kd_item");

// The dyeing department's movements of the items and their soft-cone counterparts up to the end
// of the day.
const QString kBare792 = QStringLiteral(
    "SELECT kd_item, sum(qty_in - qty_out), sum(qty_in2 - qty_out2) FROM korvan_db3.gd_stok "
    " WHERE kd_lokasi = '21' AND kd_item = ANY (?::text[]) AND tgl < ? "
    "   AND kd_transaksi IN ('794', '804', '792') GROUP BY kd_item");

} // namespace

void registerLookups() {
    const LookupWindow w791{QStringLiteral("HasilMesin1"), QStringLiteral("791"),
                            QStringLiteral("311"), true};
    const LookupWindow w794{QStringLiteral("PindahLokasi32"), QStringLiteral("794"),
                            QStringLiteral("311"), false};
    const LookupWindow w792{QStringLiteral("HasilPencelupan1"), QStringLiteral("792"),
                            QStringLiteral("312"), true};

    add("lookup 791, busy item", "ours", kTargetMs,
        [w791](benchmark::State& s) { openLookup(s, w791, session().facts().busy10); });
    add("lookup 791, busy item", "bare", 0, [](benchmark::State& s) {
        const Facts& f = session().facts();
        const QDateTime cut(f.akhir, QTime(0, 0));
        bare(s, kBare791, {array({f.busy10}), cut, array(f.rawBusy), cut, array(f.rawBusy), cut});
    });
    add("lookup 791, full list", "ours", kTargetMs,
        [w791](benchmark::State& s) { openLookup(s, w791, QString()); });
    add("lookup 791, full list", "bare", 0, [](benchmark::State& s) {
        const Facts& f = session().facts();
        const QDateTime cut(f.akhir, QTime(0, 0));
        bare(s, kBare791, {array(f.kind10), cut, array(f.raw10), cut, array(f.raw10), cut});
    });

    // The hand-over's lookup has no filter: it always lists every soft-cone item.
    add("lookup 794, full list", "ours", kTargetMs,
        [w794](benchmark::State& s) { openLookup(s, w794, QString()); });
    add("lookup 794, full list", "bare", 0, [](benchmark::State& s) {
        bare(s, kBare794, {QDateTime(session().facts().akhir.addDays(1), QTime(0, 0))});
    });

    add("lookup 792, busy item", "ours", kTargetMs,
        [w792](benchmark::State& s) { openLookup(s, w792, session().facts().busy21); });
    add("lookup 792, busy item", "bare", 0, [](benchmark::State& s) {
        const Facts& f = session().facts();
        bare(s, kBare792,
             {array({f.busy10, f.busy21}), QDateTime(f.akhir.addDays(1), QTime(0, 0))});
    });
    add("lookup 792, full list", "ours", kTargetMs,
        [w792](benchmark::State& s) { openLookup(s, w792, QString()); });
    add("lookup 792, full list", "bare", 0, [](benchmark::State& s) {
        const Facts& f = session().facts();
        QStringList items = f.kind10;
        for (const QString& i : f.kind10)
            items << QStringLiteral("21.") + i.mid(3);
        bare(s, kBare792, {array(items), QDateTime(f.akhir.addDays(1), QTime(0, 0))});
    });
}

} // namespace bench
