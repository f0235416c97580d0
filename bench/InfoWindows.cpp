// The work-in-process windows: "&Refresh" for a month (December) and for a year (the whole last
// year) ending on the last generated day, through the real window opened from the main menu
// (the kind's filler on the server, then the list read, its closing balances, filter and
// footers, and the grid painted), beside the bare work: the same filler called alone on the
// server through the same driver.
//
//   "Info WIP SoftCones"     TInfoRealisasiPOFrm     Dalam Proses, Hasil Proses
//   "Info WIP Celup"         TInfoWIPCelupFrm        Dalam Proses, Hasil Proses (per item,
//                                                    per colour and per batch)
//   "Info WIP Pengeringan"   TInfoWIPPengeringanFrm  Dalam Proses, Hasil Proses
//
// A window whose unit is not in this build (its class has no opener yet) or whose filler is not
// on the server is skipped with a line saying so.

#include "app/MenuCatalog.h"
#include "app/WindowRegistry.h"
#include "bench/Harness.h"
#include "bench/Windows.h"
#include "data/DataSet.h"
#include "info/InfoWindow.h"

#include <QAbstractButton>
#include <QMap>
#include <QPointer>

#if __has_include("info/InfoRealisasiPO.h")
#include "info/InfoRealisasiPO.h"
#define BENCH_HAS_WIP_SOFTCONE 1
#endif
#if __has_include("info/InfoWIPCelup.h")
#include "info/InfoWIPCelup.h"
#define BENCH_HAS_WIP_CELUP 1
#endif
#if __has_include("info/InfoWIPPengeringan.h")
#include "info/InfoWIPPengeringan.h"
#define BENCH_HAS_WIP_PENGERINGAN 1
#endif

namespace bench {
namespace {

constexpr double kTargetMs = 1000;

// One measured list: the menu entry, the window class, the kind ("Jenis WIP") and, where the kind
// has a list choice, its text; the filler as the window calls it (start and end day first).
struct WipCase {
    std::string label;
    QString component;
    QString windowClass;
    int kind = 0;
    QString variant; // the list choice's text ("PER WARNA"); empty: the kind's default
    QString filler;  // schema.name
    QString extra;   // the arguments after the two days, as SQL literals
};

const QList<WipCase>& cases() {
    static const QList<WipCase> all{
        {"WIP soft-cone, in process",
         QStringLiteral("InfoMutasiHasilProduksi1"),
         QStringLiteral("TInfoRealisasiPOFrm"),
         0,
         {},
         QStringLiteral("korvan_db3.proc_temp_mutasi_softcone0"),
         {}},
        {"WIP soft-cone, results",
         QStringLiteral("InfoMutasiHasilProduksi1"),
         QStringLiteral("TInfoRealisasiPOFrm"),
         1,
         {},
         QStringLiteral("korvan_db3.proc_temp_mutasi_softcone1"),
         {}},
        {"WIP dyeing, in process",
         QStringLiteral("InfoWIP2"),
         QStringLiteral("TInfoWIPCelupFrm"),
         0,
         {},
         QStringLiteral("korvan_db3.proc_celup2"),
         QStringLiteral("'21', '10', 1")},
        {"WIP dyeing, results",
         QStringLiteral("InfoWIP2"),
         QStringLiteral("TInfoWIPCelupFrm"),
         1,
         {},
         QStringLiteral("korvan_db3.proc_celup"),
         QStringLiteral("'21', 1")},
        {"WIP dyeing, results per colour", QStringLiteral("InfoWIP2"),
         QStringLiteral("TInfoWIPCelupFrm"), 1, QStringLiteral("PER WARNA"),
         QStringLiteral("korvan_db3.proc_celup_warna"), QStringLiteral("'21', 1")},
        {"WIP dyeing, results per batch", QStringLiteral("InfoWIP2"),
         QStringLiteral("TInfoWIPCelupFrm"), 1, QStringLiteral("PER BATCH"),
         QStringLiteral("korvan_db3.proc_celup_batch"), QStringLiteral("'21', 1")},
        {"WIP drying, in process",
         QStringLiteral("InfoMutasiHasilProduksi2"),
         QStringLiteral("TInfoWIPPengeringanFrm"),
         0,
         {},
         QStringLiteral("korvan_db3.proc_temp_mutasi_pengering0"),
         {}},
        {"WIP drying, results",
         QStringLiteral("InfoMutasiHasilProduksi2"),
         QStringLiteral("TInfoWIPPengeringanFrm"),
         1,
         {},
         QStringLiteral("korvan_db3.proc_temp_mutasi_pengering1"),
         {}},
    };
    return all;
}

struct Period {
    std::string label;
    QDate from, to;
};

// December and the whole year of the last generated day.
QList<Period> periods() {
    const QDate last = session().facts().akhir;
    return {{"a month", QDate(last.year(), last.month(), 1), last},
            {"a year", QDate(last.year(), 1, 1), last}};
}

QMap<QString, QPointer<InfoWindow>>& opened() {
    static QMap<QString, QPointer<InfoWindow>> windows;
    return windows;
}

// The window of the case's menu entry, opened once per case and kept (an operator keeps it open
// and refreshes). Throws Failure when its unit is not registered or it does not open.
InfoWindow& infoWindow(const WipCase& c, const std::string& use) {
    // A window per list and period, as an operator keeps one open per list.
    const QString key = c.component + u'/' + c.variant + u'/' + QString::fromStdString(use);
    if (InfoWindow* w = opened().value(key))
        return *w;
    const MenuCatalog::Entry* entry = MenuCatalog::find(c.component);
    if (!entry)
        throw Failure("no menu entry " + c.component.toStdString());
    if (!WindowRegistry::openerFor(*entry))
        throw Failure(c.windowClass.toStdString() +
                      " is not registered yet (its unit is not in this build): skipped");
    MessageTrap trap;
    auto* w = qobject_cast<InfoWindow*>(WindowRegistry::open(*entry, entry->caption, nullptr));
    if (!w)
        throw Failure("the window " + c.windowClass.toStdString() +
                      " did not open: " + trap.take().toStdString());
    w->resize(1200, 760);
    w->show();
    settle();
    opened().insert(key, w);
    return *w;
}

void chooseList(InfoWindow& w, const WipCase& c) {
    if (c.kind >= w.kindCount())
        throw Failure(c.windowClass.toStdString() + " has no kind " + std::to_string(c.kind));
    w.setCurrentKind(c.kind);
    if (c.variant.isEmpty())
        return;
    // The list choice is a button of the window ("PER WARNA"), clicked as the operator does.
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
        if (b->text().remove(u'&') == c.variant && b->isEnabled()) {
            b->click();
            settle();
            return;
        }
    }
    throw Failure(c.windowClass.toStdString() + " offers no list choice " +
                  c.variant.toStdString());
}

void refreshCase(benchmark::State& state, const WipCase& c, const Period& p) {
    InfoWindow& w = infoWindow(c, p.label);
    chooseList(w, c);
    w.setPeriod(p.from, p.to);
    MessageTrap trap;
    for (auto _ : state) {
        if (!w.refresh())
            throw Failure("refresh failed: " + trap.take().toStdString());
        settle();
    }
    const QString message = trap.take();
    if (!message.isEmpty())
        throw Failure("a message during the refresh: " + message.toStdString());
    state.counters["rows"] = w.list() ? w.list()->recordCount() : 0;
    // The window as the operator sees it after the last refresh, for a person to look at.
    if (const QString dir = qEnvironmentVariable("BENCH_SHOTS"); !dir.isEmpty())
        w.grab().save(
            QStringLiteral("%1/%2.png").arg(dir, QString::fromStdString(c.label + ", " + p.label)));
}

void bareFiller(benchmark::State& state, const WipCase& c, const Period& p) {
    if (scalar(session().db(),
               QStringLiteral("SELECT count(*) FROM pg_proc f JOIN pg_namespace n"
                              " ON n.oid = f.pronamespace"
                              " WHERE n.nspname || '.' || f.proname = ?"),
               {c.filler})
            .toInt() == 0)
        throw Failure(c.filler.toStdString() + " is not on the server yet: skipped");
    const QString sql =
        QStringLiteral("SELECT %1(?::date, ?::date%2)")
            .arg(c.filler, c.extra.isEmpty() ? QString() : QStringLiteral(", ") + c.extra);
    for (auto _ : state) {
        QSqlQuery q =
            run(session().db(), sql, {p.from.toString(Qt::ISODate), p.to.toString(Qt::ISODate)});
        readAll(q);
    }
}

} // namespace

void registerInfoWindows() {
#ifdef BENCH_HAS_WIP_SOFTCONE
    TInfoRealisasiPOFrm::registerOpener();
#endif
#ifdef BENCH_HAS_WIP_CELUP
    TInfoWIPCelupFrm::registerOpener();
#endif
#ifdef BENCH_HAS_WIP_PENGERINGAN
    TInfoWIPPengeringanFrm::registerOpener();
#endif
    for (const WipCase& c : cases()) {
        for (const Period& p : periods()) {
            const std::string group = c.label + ", " + p.label;
            add(group, "ours", kTargetMs, [c, p](benchmark::State& s) { refreshCase(s, c, p); });
            add(group, "bare", 0, [c, p](benchmark::State& s) { bareFiller(s, c, p); });
        }
    }
}

void closeInfoWindows() {
    MessageTrap trap;
    for (const QPointer<InfoWindow>& w : std::as_const(opened()))
        delete w.data();
    opened().clear();
    settle();
}

} // namespace bench
