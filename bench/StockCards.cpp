// A stock card of the busy soft-cone item at "10" over a year ending on each measured day: the
// balance before the year (korvan_db3.saldo_stok, from the period sums) and every movement of the
// year from the stock-card view, the two statements a stock-card window needs (the window itself
// is not built yet). The bare work reads the same stored rows in the simplest indexed queries:
// the item's all-time sums less what came from the card's first day on, and its movements.

#include "bench/Harness.h"
#include "data/DataSet.h"

#include <QSqlQuery>

namespace bench {
namespace {

constexpr double kTargetMs = 50;

struct Period {
    QDateTime from, to;
};

// The year that ends on the day.
Period yearTo(const QDate& day) {
    return {QDateTime(day.addYears(-1).addDays(1), QTime(0, 0)), QDateTime(day, QTime(23, 59, 59))};
}

void stockCard(benchmark::State& state, const QDate& day, bool cold) {
    const Facts& f = session().facts();
    const Period p = yearTo(day);
    DataSet opening(session().db());
    opening.setSql(QStringLiteral(
        "select qty, qty2 from korvan_db3.saldo_stok(:pkd_item, :pkd_lokasi, :pawal)"));
    DataSet card(session().db());
    card.setSql(QStringLiteral(
        "select * from korvan_db3.vkartu_stok4 where kd_item = :pkd_item and kd_lokasi = "
        ":pkd_lokasi "
        "and tgl >= :pawal and tgl <= :pakhir order by tgl, no_nota, ibukti_detail"));
    for (DataSet* ds : {&opening, &card}) {
        ds->setReadOnly(true);
        ds->setBind(QStringLiteral("pkd_item"), f.busy10);
        ds->setBind(QStringLiteral("pkd_lokasi"), QStringLiteral("10"));
        ds->setBind(QStringLiteral("pawal"), p.from);
    }
    card.setBind(QStringLiteral("pakhir"), p.to);
    for (auto _ : state) {
        opening.close();
        card.close();
        if (cold) {
            state.PauseTiming();
            coldReset();
            state.ResumeTiming();
        }
        if (!opening.open() || !card.open())
            throw Failure(card.lastError().text().toStdString() +
                          opening.lastError().text().toStdString());
    }
    state.counters["rows"] = card.recordCount();
}

void bareCard(benchmark::State& state, const QDate& day, bool cold) {
    const Facts& f = session().facts();
    const Period p = yearTo(day);
    int rows = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            coldReset();
            state.ResumeTiming();
        }
        QSqlQuery opening = run(
            session().db(),
            QStringLiteral(
                "SELECT sum(qty_in - qty_out), sum(qty_in2 - qty_out2) FROM ("
                " SELECT qty_in, qty_out, qty_in2, qty_out2 FROM korvan_db3.gd_stok_periode"
                "  WHERE kd_lokasi = '10' AND tingkat = 'S' AND kd_item = ?"
                " UNION ALL"
                " SELECT -qty_in, -qty_out, -qty_in2, -qty_out2 FROM korvan_db3.gd_stok_periode"
                "  WHERE kd_lokasi = '10' AND tingkat = 'T' AND kd_item = ?"
                "    AND periode >= korvan_db3.awal_tahun_berikut(?::timestamp)"
                " UNION ALL"
                " SELECT -qty_in, -qty_out, -qty_in2, -qty_out2 FROM korvan_db3.gd_stok_periode"
                "  WHERE kd_lokasi = '10' AND tingkat = 'B' AND kd_item = ?"
                "    AND periode >= korvan_db3.awal_bulan_berikut(?::timestamp)"
                "    AND periode < korvan_db3.awal_tahun_berikut(?::timestamp)"
                " UNION ALL"
                " SELECT -qty_in, -qty_out, -qty_in2, -qty_out2 FROM korvan_db3.gd_stok"
                "  WHERE kd_lokasi = '10' AND kd_item = ? AND tgl >= ?::timestamp"
                "    AND tgl < korvan_db3.awal_bulan_berikut(?::timestamp)) s"),
            {f.busy10, f.busy10, p.from, f.busy10, p.from, p.from, f.busy10, p.from, p.from});
        readAll(opening);
        QSqlQuery card =
            run(session().db(),
                QStringLiteral(
                    "SELECT * FROM korvan_db3.gd_stok WHERE kd_lokasi = '10' AND kd_item = ? "
                    "AND tgl >= ? AND tgl <= ? ORDER BY tgl"),
                {f.busy10, p.from, p.to});
        rows = readAll(card);
    }
    state.counters["rows"] = rows;
}

} // namespace

void registerStockCards() {
    for (const bool cold : {false, true}) {
        if (cold && !coldAvailable())
            continue;
        for (const Day& d : measuredDays()) {
            const QDate day = d.date;
            const std::string group = "stock card, busy item, a year to " + d.label;
            add(group, cold ? "cold" : "ours", cold ? kColdTargetMs : kTargetMs,
                [day, cold](benchmark::State& s) { stockCard(s, day, cold); },
                cold ? 0 : kP95TargetMs);
            add(group, cold ? "bare cold" : "bare", 0,
                [day, cold](benchmark::State& s) { bareCard(s, day, cold); });
        }
    }
}

} // namespace bench
