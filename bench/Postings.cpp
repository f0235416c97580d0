// Posting: the operator ticks "Posting" on an open 30-line soft-cone result ("791") and saves.
// The window's save writes the header (the posting trigger books the lines into the ledger),
// numbers the document it now holds (korvan_db3.fno_urut) and stores the number, runs the post
// action (the plan realisation, proc_update_po) and commits: one wait.
//
// Then eight sessions post at once, each the same statements the window's save sends, to show
// the numbering's queue: every session waits for the counter row while another one's posting
// is not yet committed. Every document must get its own number.
//
// Each measured document is unposted and deleted again afterwards, so the data stays as
// generated.

#include "bench/Harness.h"
#include "bench/Windows.h"
#include "data/DataSet.h"
#include "documents/DocumentForm.h"

#include <QCheckBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>
#include <barrier>
#include <chrono>
#include <mutex>
#include <thread>

namespace bench {
namespace {

constexpr double kTargetMs = 100;
constexpr int kLines = 30;

// An open 791 document of the last day in the running plan, with one line for each of 30
// machines, weighed as the operator weighs them.
qint64 openDocument30() {
    const Facts& f = session().facts();
    const qint64 ibukti = openHeader(QStringLiteral("791"), QDateTime(f.akhir, QTime(12, 0)),
                                     QStringLiteral("311"), f.plan791);
    run(session().db(),
        QStringLiteral(
            "INSERT INTO korvan_db3.bukti_detail (ibukti, kd_item, kd_item2, keterangan, "
            "  kd_sub_lokasi, no_mesin, kd_satuan, rasio, qty1, qty2, qty3, qty4, qty5, qty6, "
            "qty7, qty8) "
            "SELECT ?, i.kd_item, 'LOT-BENCH', i.nama_item, '10-00000', m.kd_sub_lokasi, 'KG', "
            "       i.rasio, round(80 * i.rasio2, 2), 80, m.jml, m.kps, 7, "
            "       round(80 * i.rasio2, 2) + 1.8 * 7 + 80 * i.rasio, 0, 0 "
            "  FROM (SELECT s.*, row_number() OVER (ORDER BY s.kd_sub_lokasi) AS n "
            "          FROM korvan_db3.sub_lokasi s "
            "         WHERE s.kd_lokasi = '10' AND s.jns_lokasi = 'MESIN') m "
            "  CROSS JOIN LATERAL (SELECT * FROM korvan_db3.item x "
            "                       WHERE x.kd_jns_item = '10' AND x.kd_sub_kel = m.kd_benang "
            "                       ORDER BY x.kd_item LIMIT 1) i "
            " WHERE m.n <= ? ORDER BY m.n"),
        {ibukti, kLines});
    return ibukti;
}

// Back to the generated state: unposted (which recomputes the plan again) and deleted.
void discard(QSqlDatabase db, qint64 ibukti) {
    const QString noNota =
        scalar(db,
               QStringLiteral(
                   "SELECT no_nota FROM korvan_db3.bukti WHERE ibukti = ? AND ispost = '1'"),
               {ibukti})
            .toString();
    if (!noNota.isEmpty())
        run(db, QStringLiteral("SELECT korvan_db3.unpost(?)"), {noNota});
    run(db, QStringLiteral("DELETE FROM korvan_db3.bukti WHERE ibukti = ?"), {ibukti});
}

void postThroughWindow(benchmark::State& state) {
    DocumentForm& form = window(QStringLiteral("HasilMesin1"), QStringLiteral("posting"));
    form.showTab(DocumentForm::InputTab);
    const qint64 ibukti = openDocument30();
    MessageTrap trap;
    showDocument(form, ibukti);
    if (form.QDetail->recordCount() != kLines)
        throw Failure("the document shows " + std::to_string(form.QDetail->recordCount()) +
                      " lines");
    form.CbPosting->click(); // "Posting" ticked: the header is being edited
    bool saved = false;
    for (auto _ : state)
        saved = form.saveDocument();
    const QString messages = trap.take();
    const bool posted = form.QMaster->text(QStringLiteral("ISPOST")) == u"1" &&
                        !form.QMaster->text(QStringLiteral("NO_NOTA")).isEmpty();
    const qint64 movements =
        scalar(session().db(),
               QStringLiteral(
                   "SELECT count(*) FROM korvan_db3.gd_stok WHERE sumber = 'BUKTI' AND ibukti = ?"),
               {ibukti})
            .toLongLong();
    form.showTab(DocumentForm::BrowseTab);
    settle();
    discard(session().db(), ibukti);
    if (!saved || !posted || !messages.isEmpty() || movements != kLines)
        throw Failure("posting failed (" + std::to_string(movements) +
                      " movements): " + messages.toStdString());
    state.counters["rows"] = kLines;
}

// The statements of the window's posting save, on a connection of its own: the header with its
// flag (which books the ledger), its number for the document now held by the server, stored with
// the version read (the server takes a write only so), the header read back, the post action,
// commit. With `numberLast` the number is taken after the post action instead, just before the
// commit (the server gives the ledger rows the number then), so that the counter row stays locked
// only for the end of the posting.
double postLikeTheWindow(QSqlDatabase db, qint64 ibukti, const QDate& tgl, const QString& plan,
                         bool numberLast) {
    const auto start = std::chrono::steady_clock::now();
    if (!db.transaction())
        throw Failure("begin failed");
    try {
        const auto numberIt = [&] {
            const QString number =
                scalar(db, QStringLiteral("select korvan_db3.fno_urut(?, ?, ?::date, ?)"),
                       {QStringLiteral("791"), QStringLiteral("-"), tgl.toString(Qt::ISODate), ibukti})
                    .toString();
            run(db,
                QStringLiteral("UPDATE korvan_db3.bukti SET no_nota = ?, versi = versi + 1 "
                               "WHERE ibukti = ?"),
                {number, ibukti});
        };
        run(db,
            QStringLiteral("UPDATE korvan_db3.bukti SET ispost = ?, versi = versi + 1 WHERE ibukti = ?"),
            {QStringLiteral("1"), ibukti});
        if (!numberLast)
            numberIt();
    QSqlQuery back =
            run(db, QStringLiteral("SELECT * FROM korvan_db3.bukti WHERE ibukti = ?"), {ibukti});
        readAll(back);
        run(db, QStringLiteral("select korvan_db3.proc_update_po(?)"), {plan});
        if (numberLast)
            numberIt();
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit())
        throw Failure("commit failed: " + db.lastError().text().toStdString());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void eightSessions(benchmark::State& state, bool numberLast) {
    constexpr int kSessions = 8;
    constexpr int kEach = 4;
    const Facts& f = session().facts();
    std::vector<std::vector<qint64>> documents(kSessions);
    for (auto& docs : documents)
        for (int i = 0; i < kEach; ++i)
            docs.push_back(openDocument30());

    std::vector<double> waits;
    std::vector<std::string> errors;
    std::mutex lock;
    for (auto _ : state) {
        std::barrier start(kSessions);
        std::vector<std::thread> threads;
        for (int s = 0; s < kSessions; ++s) {
            threads.emplace_back([&, s] {
                const QString name = QStringLiteral("bench_session_%1").arg(s);
                try {
                    std::vector<double> mine;
                    {
                        QSqlDatabase db = session().connect(name);
                        start.arrive_and_wait();
                        for (const qint64 ibukti : documents[s])
                            mine.push_back(
                                postLikeTheWindow(db, ibukti, f.akhir, f.plan791, numberLast));
                        db.close();
                    }
                    const std::lock_guard guard(lock);
                    waits.insert(waits.end(), mine.begin(), mine.end());
                } catch (const std::exception& e) {
                    const std::lock_guard guard(lock);
                    errors.push_back(e.what());
                }
                QSqlDatabase::removeDatabase(name);
            });
        }
        for (std::thread& t : threads)
            t.join();
    }

    QStringList keys;
    for (const auto& docs : documents)
        for (const qint64 ibukti : docs)
            keys << QString::number(ibukti);
    const QString inList = keys.join(u',');
    QSqlQuery numbers =
        run(session().db(),
            QStringLiteral("SELECT count(*), count(DISTINCT no_nota), "
                           "count(*) FILTER (WHERE ispost = '1') "
                           "FROM korvan_db3.bukti WHERE ibukti = ANY (?::bigint[])"),
            {QStringLiteral("{%1}").arg(inList)});
    numbers.next();
    const int total = numbers.value(0).toInt();
    const int distinct = numbers.value(1).toInt();
    const int posted = numbers.value(2).toInt();
    for (const auto& docs : documents)
        for (const qint64 ibukti : docs)
            discard(session().db(), ibukti);
    if (!errors.empty())
        throw Failure(errors.front());
    if (posted != kSessions * kEach || distinct != total)
        throw Failure("numbers: " + std::to_string(distinct) + " distinct of " +
                      std::to_string(total) + ", " + std::to_string(posted) + " posted");

    std::sort(waits.begin(), waits.end());
    state.counters["rows"] = kLines;
    state.counters["post_median_ms"] = waits[waits.size() / 2];
    state.counters["post_max_ms"] = waits.back();
}

} // namespace

void registerPostings() {
    add("posting 30 lines (791)", "ours", kTargetMs, postThroughWindow);
    // 8 sessions x 4 documents; the time is the wall time of all 32 postings.
    add("numbering, 8 sessions x 4 postings", "ours", 0,
        [](benchmark::State& s) { eightSessions(s, false); });
    // The same with the number taken last, just before the commit, so that the counter row is
    // locked only for the end of each posting. Measured slower (the postings then queue on the
    // plan's lock of the post action instead, and the number is one more update): kept to show
    // it, not proposed.
    add("numbering, 8 sessions x 4 postings", "number last (tried)", 0,
        [](benchmark::State& s) { eightSessions(s, true); });
}

} // namespace bench
