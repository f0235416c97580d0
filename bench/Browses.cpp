// The browse tab of the production windows loading the last month and the last year of the
// generated data ("&Ok"), as the operator loads it: the window's browse statement into its data
// set and grid; and the same until every row is in memory. Beside each, the bare work: the same
// headers and lines read by the simplest indexed query.

#include "bench/Harness.h"
#include "bench/Windows.h"
#include "data/DataSet.h"
#include "documents/DocumentForm.h"
#include "widgets/DatePicker.h"
#include "widgets/DbGrid.h"

#include <QSqlQuery>

namespace bench {
namespace {

constexpr double kTargetMs = 100;

// What is timed after "&Ok": the browse reads in pages ("&Ok" returns with the first page, the
// count and the sums; the rest follows in the background).
enum class Until {
    Ok,          // "&Ok" has returned
    FirstScreen, // and the grid is painted
    EveryRow     // and the last row is in memory
};

void loadBrowse(benchmark::State& state, const QString& component, const QDate& from,
                const QDate& to, Until until) {
    discardScratch();
    DocumentForm& form = window(component, QStringLiteral("browse"));
    form.showTab(DocumentForm::BrowseTab);
    form.TglAwal->setDate(from);
    form.TglAkhir->setDate(to);
    MessageTrap trap;
    int rows = -1;
    for (auto _ : state) {
        if (!form.loadBrowse())
            throw Failure("the browse did not load: " + trap.take().toStdString());
        if (until == Until::FirstScreen)
            form.wwDBGrid2->grab();
        if (until == Until::EveryRow && !form.QBrowse->readAll())
            throw Failure("the rest of the browse was not read");
        state.PauseTiming();
        rows = form.QBrowse->recordCount();
        settle();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

void bareBrowse(benchmark::State& state, const QString& kdTransaksi, const QDate& from,
                const QDate& to) {
    discardScratch();
    int rows = 0;
    for (auto _ : state) {
        QSqlQuery q =
            run(session().db(),
                QStringLiteral("SELECT h.*, d.* FROM korvan_db3.bukti h "
                               "LEFT JOIN korvan_db3.bukti_detail d ON d.ibukti = h.ibukti "
                               "WHERE h.kd_transaksi = ? AND h.tgl >= ? AND h.tgl <= ?"),
                {kdTransaksi, QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(23, 59, 59))});
        rows = readAll(q);
    }
    state.counters["rows"] = rows;
}

void browseCase(const std::string& title, const QString& component, const QString& kdTransaksi,
                bool year) {
    auto period = [year] {
        const QDate last = session().facts().akhir;
        const QDate from = year ? QDate(last.year(), 1, 1) : QDate(last.year(), last.month(), 1);
        return std::pair{from, last};
    };
    add(title, "ours", kTargetMs, [component, period](benchmark::State& s) {
        const auto [from, to] = period();
        loadBrowse(s, component, from, to, Until::Ok);
    });
    add(title, "first screen", 0, [component, period](benchmark::State& s) {
        const auto [from, to] = period();
        loadBrowse(s, component, from, to, Until::FirstScreen);
    });
    add(title, "every row", 0, [component, period](benchmark::State& s) {
        const auto [from, to] = period();
        loadBrowse(s, component, from, to, Until::EveryRow);
    });
    add(title, "bare", 0, [kdTransaksi, period](benchmark::State& s) {
        const auto [from, to] = period();
        bareBrowse(s, kdTransaksi, from, to);
    });
}

} // namespace

void registerBrowses() {
    browseCase("browse 791, a month", QStringLiteral("HasilMesin1"), QStringLiteral("791"), false);
    browseCase("browse 791, a year", QStringLiteral("HasilMesin1"), QStringLiteral("791"), true);
    browseCase("browse 794, a month", QStringLiteral("PindahLokasi32"), QStringLiteral("794"),
               false);
    browseCase("browse 794, a year", QStringLiteral("PindahLokasi32"), QStringLiteral("794"), true);
    browseCase("browse 792, a month", QStringLiteral("HasilPencelupan1"), QStringLiteral("792"),
               false);
    browseCase("browse 792, a year", QStringLiteral("HasilPencelupan1"), QStringLiteral("792"),
               true);
}

} // namespace bench
