// A stock card of the busy soft-cone item at "10" over the last generated year: the balance
// before the year and every movement of the year, read from the stock-card view as a stock-card
// window reads it (the window itself is not built yet; these are the two statements it needs).
// The bare work reads the same ledger rows straight from the table.

#include "bench/Harness.h"
#include "data/DataSet.h"

#include <QSqlQuery>

namespace bench {
namespace {

constexpr double kTargetMs = 100;

struct Period {
    QDateTime from, to;
};

Period lastYear() {
    const QDate last = session().facts().akhir;
    return {QDateTime(QDate(last.year(), 1, 1), QTime(0, 0)), QDateTime(last, QTime(23, 59, 59))};
}

void stockCard(benchmark::State& state) {
    const Facts& f = session().facts();
    const Period p = lastYear();
    DataSet opening(session().db());
    opening.setSql(QStringLiteral(
        "select coalesce(sum(qty_in - qty_out), 0) as qty, coalesce(sum(qty_in2 - qty_out2), 0) as "
        "qty2 "
        "from korvan_db3.vkartu_stok4 where kd_item = :pkd_item and kd_lokasi = :pkd_lokasi "
        "and tgl < :pawal"));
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
        if (!opening.open() || !card.open())
            throw Failure(card.lastError().text().toStdString() +
                          opening.lastError().text().toStdString());
    }
    state.counters["rows"] = card.recordCount();
}

void bareCard(benchmark::State& state) {
    const Facts& f = session().facts();
    const Period p = lastYear();
    int rows = 0;
    for (auto _ : state) {
        QSqlQuery opening =
            run(session().db(),
                QStringLiteral(
                    "SELECT sum(qty_in - qty_out), sum(qty_in2 - qty_out2) FROM korvan_db3.gd_stok "
                    "WHERE kd_lokasi = '10' AND kd_item = ? AND tgl < ?"),
                {f.busy10, p.from});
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
    add("stock card, busy item, a year", "ours", kTargetMs, stockCard);
    add("stock card, busy item, a year", "bare", 0, bareCard);
}

} // namespace bench
