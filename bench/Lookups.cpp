// The available-stock lookups of the production windows, opened as the operator opens them (the
// "KODE" column's lookup of a new line on an open document), for the busy item (the window's
// filter holds its code) and for the full list, on three days of the last generated year: the
// middle of a month, a month's end and the year's end (see measuredDays()). Beside each, the bare
// work: the simplest indexed query of the same stored sums the lookup reads (all-time sums of the
// department's items less what came after the day), through the same driver.
//
// Each case runs warm (repeated on a server that has just read the same rows) and, when
// PRODUKSI_BENCH_COLD names a command that restarts the server and empties the operating
// system's cache, cold: every repetition after that command (see coldReset()).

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

constexpr double kTargetMs = 50;

struct LookupWindow {
    QString component; // the menu entry
    QString kdTransaksi;
    QString kdDiv;
    bool needsMachine = false;
};

// The window with an open document of the day and a new line whose machine (when the window
// restricts items by the machine's yarn kind) is one of the busy item's kind; each day has its
// own window. The document is made again when the browse benchmarks have removed it (see
// discardScratch()) or the server was restarted.
DocumentForm& prepared(const LookupWindow& w, const QDate& day) {
    static QMap<QString, qint64> documents;
    const QString use = QStringLiteral("lookup ") + day.toString(Qt::ISODate);
    DocumentForm& form = window(w.component, use);
    const QString key = w.component + u'/' + use;
    const qint64 shown = documents.value(key);
    if (!shown ||
        !scalar(session().db(),
                QStringLiteral("SELECT count(*) FROM korvan_db3.bukti WHERE ibukti = ?"), {shown})
             .toBool()) {
        const Facts& f = session().facts();
        // The new line of the document that has gone is dropped, not saved.
        if (form.QDetail->isEditing())
            form.QDetail->cancel();
        const qint64 ibukti =
            openHeader(w.kdTransaksi, QDateTime(day, QTime(10, 0)), w.kdDiv, QString(), true);
        showDocument(form, ibukti);
        if (w.needsMachine)
            pickMachine(form, w.kdTransaksi == u"792" ? f.machine21 : f.machine10);
        documents.insert(key, ibukti);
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

void openLookup(benchmark::State& state, const LookupWindow& w, const QDate& day,
                const QString& filter, bool cold) {
    DocumentForm& form = prepared(w, day);
    MessageTrap trap;
    form.setFilterText(QStringLiteral("KD_ITEM"), filter);
    closeItemLookup(form);
    int rows = -1;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            coldReset();
            state.ResumeTiming();
        }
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

void bare(benchmark::State& state, const QString& sql, const QVariantList& binds, bool cold) {
    int rows = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            coldReset();
            state.ResumeTiming();
        }
        QSqlQuery q = run(session().db(), sql, binds);
        rows = readAll(q);
    }
    state.counters["rows"] = rows;
}

QString array(const QStringList& values) {
    return QStringLiteral("{%1}").arg(values.join(u','));
}

// The bare work reads the same stored sums as the lookup, in the simplest indexed query: per item
// the department's all-time sums (level S) less the later years (T), the later months of the
// year (B) and the day's month's movements from the cut-off on; the issues alike from their sums.
// ? binds: department, items, cut-off (timestamp), each where it is used.
QString bareSums(const QString& lokasi, const QString& extra = QString()) {
    return QStringLiteral(
               "SELECT kd_item, sum(qty_in - qty_out), sum(qty_in2 - qty_out2) FROM ("
               " SELECT kd_item, qty_in, qty_out, qty_in2, qty_out2 FROM korvan_db3.gd_stok_periode"
               "  WHERE kd_lokasi = '%1' AND tingkat = 'S' AND kd_item = ANY (?::text[]) %2"
               " UNION ALL"
               " SELECT kd_item, -qty_in, -qty_out, -qty_in2, -qty_out2 FROM korvan_db3.gd_stok_periode"
               "  WHERE kd_lokasi = '%1' AND tingkat = 'T' AND kd_item = ANY (?::text[]) %2"
               "    AND periode >= korvan_db3.awal_tahun_berikut(?::timestamp)"
               " UNION ALL"
               " SELECT kd_item, -qty_in, -qty_out, -qty_in2, -qty_out2 FROM korvan_db3.gd_stok_periode"
               "  WHERE kd_lokasi = '%1' AND tingkat = 'B' AND kd_item = ANY (?::text[]) %2"
               "    AND periode >= korvan_db3.awal_bulan_berikut(?::timestamp)"
               "    AND periode < korvan_db3.awal_tahun_berikut(?::timestamp)"
               " UNION ALL"
               " SELECT kd_item, -qty_in, -qty_out, -qty_in2, -qty_out2 FROM korvan_db3.gd_stok"
               "  WHERE kd_lokasi = '%1' AND kd_item = ANY (?::text[]) %2 AND tgl >= ?::timestamp"
               "    AND tgl < korvan_db3.awal_bulan_berikut(?::timestamp)"
               ") s GROUP BY kd_item")
        .arg(lokasi, extra);
}

QVariantList sumBinds(const QString& items, const QDateTime& cut) {
    return {items, items, cut, items, cut, cut, items, cut, cut};
}

// The issues to the soft-cone section of the raw yarns, from their sums, for both tables.
const QString kBareIssues = QStringLiteral(
    "SELECT kd_item, sum(qty) FROM ("
    " SELECT kd_item, qty FROM korvan_db3.bon_periode WHERE sumber IN ('NBB', 'MTLANA') AND id_bag = 'H' AND id_sub_bag = 'A'"
    "  AND tingkat = 'S' AND kd_item = ANY (?::text[])"
    " UNION ALL"
    " SELECT kd_item, -qty FROM korvan_db3.bon_periode WHERE sumber IN ('NBB', 'MTLANA') AND id_bag = 'H' AND id_sub_bag = 'A'"
    "  AND tingkat = 'T' AND kd_item = ANY (?::text[]) AND periode >= korvan_db3.awal_tahun_berikut(?::timestamp)"
    " UNION ALL"
    " SELECT kd_item, -qty FROM korvan_db3.bon_periode WHERE sumber IN ('NBB', 'MTLANA') AND id_bag = 'H' AND id_sub_bag = 'A'"
    "  AND tingkat = 'B' AND kd_item = ANY (?::text[]) AND periode >= korvan_db3.awal_bulan_berikut(?::timestamp)"
    "  AND periode < korvan_db3.awal_tahun_berikut(?::timestamp)"
    " UNION ALL"
    " SELECT kd_item, -qty FROM tavm02.vvbon_barang_nbb WHERE id_bag = 'H' AND id_sub_bag = 'A'"
    "  AND kd_item = ANY (?::text[]) AND tanggal >= ?::timestamp"
    "  AND tanggal < korvan_db3.awal_bulan_berikut(?::timestamp)"
    " UNION ALL"
    " SELECT kd_item, -qty FROM tavm02.vvbon_barang_nbb_mtlana WHERE id_bag = 'H' AND id_sub_bag = 'A'"
    "  AND kd_item = ANY (?::text[]) AND tanggal >= ?::timestamp"
    "  AND tanggal < korvan_db3.awal_bulan_berikut(?::timestamp)"
    ") s GROUP BY kd_item");

// 794: the hand-over's terms summed per item (korvan_db3.stok_serah_periode), the same rows its
// lookup reads: all-time less the later years, months and days. ? binds: the cut-off (a day's
// start), five times.
const QString kBare794 = QStringLiteral(
    "SELECT kd_item, sum(kg), sum(pcs) FROM ("
    " SELECT kd_item, kg, pcs FROM korvan_db3.stok_serah_periode"
    "  WHERE kd_lokasi = '10' AND tingkat = 'S'"
    " UNION ALL"
    " SELECT kd_item, -kg, -pcs FROM korvan_db3.stok_serah_periode"
    "  WHERE kd_lokasi = '10' AND tingkat = 'T'"
    "    AND periode >= korvan_db3.awal_tahun_berikut(?::timestamp)::date"
    " UNION ALL"
    " SELECT kd_item, -kg, -pcs FROM korvan_db3.stok_serah_periode"
    "  WHERE kd_lokasi = '10' AND tingkat = 'B'"
    "    AND periode >= korvan_db3.awal_bulan_berikut(?::timestamp)::date"
    "    AND periode < korvan_db3.awal_tahun_berikut(?::timestamp)::date"
    " UNION ALL"
    " SELECT kd_item, -kg, -pcs FROM korvan_db3.stok_serah_periode"
    "  WHERE kd_lokasi = '10' AND tingkat = 'H'"
    "    AND periode >= ?::timestamp::date AND periode < korvan_db3.awal_bulan_berikut(?::timestamp)::date"
    ") s GROUP BY kd_item");

QVariantList issueBinds(const QString& raw, const QDateTime& cut) {
    return {raw, raw, cut, raw, cut, cut, raw, cut, cut, raw, cut, cut};
}

// 791: the soft-cone stock of the items at "10" up to 00:00 of the day, and the issues of their
// raw yarns; two statements, as the two sources are.
void bare791(benchmark::State& state, const QString& items, const QString& raw, const QDate& day,
             bool cold) {
    const QDateTime cut(day, QTime(0, 0, 1));
    int rows = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            coldReset();
            state.ResumeTiming();
        }
        QSqlQuery a = run(session().db(), bareSums(QStringLiteral("10")), sumBinds(items, cut));
        rows = readAll(a);
        QSqlQuery b = run(session().db(), kBareIssues, issueBinds(raw, cut));
        rows += readAll(b);
    }
    state.counters["rows"] = rows;
}

} // namespace

void registerLookups() {
    const LookupWindow w791{QStringLiteral("HasilMesin1"), QStringLiteral("791"),
                            QStringLiteral("311"), true};
    const LookupWindow w794{QStringLiteral("PindahLokasi32"), QStringLiteral("794"),
                            QStringLiteral("311"), false};
    const LookupWindow w792{QStringLiteral("HasilPencelupan1"), QStringLiteral("792"),
                            QStringLiteral("312"), true};
    const Facts& f = session().facts();
    QStringList dyeing = f.kind10;
    for (const QString& i : f.kind10)
        dyeing << QStringLiteral("21.") + i.mid(3);
    const QString busy792 = array({f.busy10, f.busy21});
    const QString all792 = array(dyeing);
    for (const bool cold : {false, true}) {
        if (cold && !coldAvailable())
            continue;
        const std::string ours = cold ? "cold" : "ours";
        const std::string bareName = cold ? "bare cold" : "bare";
        const double target = cold ? kColdTargetMs : kTargetMs;
        const double p95 = cold ? 0 : kP95TargetMs;
        for (const Day& d : measuredDays()) {
            const QDate day = d.date;
            const std::string at = ", " + d.label;
            add("lookup 791, busy item" + at, ours, target, [w791, day, cold](benchmark::State& s) {
                openLookup(s, w791, day, session().facts().busy10, cold);
            }, p95);
            add("lookup 791, busy item" + at, bareName, 0, [day, cold](benchmark::State& s) {
                const Facts& f = session().facts();
                bare791(s, array({f.busy10}), array(f.rawBusy), day, cold);
            });
            add("lookup 791, full list" + at, ours, target, [w791, day, cold](benchmark::State& s) {
                openLookup(s, w791, day, QString(), cold);
            }, p95);
            add("lookup 791, full list" + at, bareName, 0, [day, cold](benchmark::State& s) {
                const Facts& f = session().facts();
                bare791(s, array(f.kind10), array(f.raw10), day, cold);
            });

            // The hand-over's lookup has no filter: it always lists every soft-cone item.
            add("lookup 794, full list" + at, ours, target, [w794, day, cold](benchmark::State& s) {
                openLookup(s, w794, day, QString(), cold);
            }, p95);
            add("lookup 794, full list" + at, bareName, 0, [day, cold](benchmark::State& s) {
                const QDateTime cut(day.addDays(1), QTime(0, 0));
                bare(s, kBare794, {cut, cut, cut, cut, cut}, cold);
            });

            add("lookup 792, busy item" + at, ours, target, [w792, day, cold](benchmark::State& s) {
                openLookup(s, w792, day, session().facts().busy21, cold);
            }, p95);
            add("lookup 792, busy item" + at, bareName, 0,
                [busy792, day, cold](benchmark::State& s) {
                    bare(s,
                         bareSums(QStringLiteral("21"),
                                  QStringLiteral("AND kd_transaksi IN ('794', '804', '792')")),
                         sumBinds(busy792, QDateTime(day.addDays(1), QTime(0, 0))), cold);
                });
            add("lookup 792, full list" + at, ours, target, [w792, day, cold](benchmark::State& s) {
                openLookup(s, w792, day, QString(), cold);
            }, p95);
            add("lookup 792, full list" + at, bareName, 0,
                [all792, day, cold](benchmark::State& s) {
                    bare(s,
                         bareSums(QStringLiteral("21"),
                                  QStringLiteral("AND kd_transaksi IN ('794', '804', '792')")),
                         sumBinds(all792, QDateTime(day.addDays(1), QTime(0, 0))), cold);
                });
        }
    }
}

} // namespace bench
