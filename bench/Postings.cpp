// Posting: the operator ticks "Posting" on an open 30-line soft-cone result ("791") and saves.
// The window's save writes the header (the posting trigger books the lines into the ledger),
// numbers the document it now holds (korvan_db3.fno_urut) and stores the number, runs the post
// action (the plan realisation, proc_update_po) and commits: one wait.
//
// Then eight sessions post at once, each the same statements the window's save sends, to show
// the numbering's queue: every session waits for the counter row while another one's posting
// is not yet committed. Every document must get its own number.
//
// The postings are sent as an operator (a role of tarsel_operator, taken with SET ROLE on the
// benchmark's connections), as the windows send them: the server checks the row versions, the
// numbers and the stock rules of operators only, not of the tables' owner that the benchmark
// logs on as.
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
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace bench {
namespace {

constexpr double kTargetMs = 100;
constexpr int kLines = 30;

// The role the postings are sent as: an operator without a login of its own, taken by the
// benchmark's superuser connections with SET ROLE.
const QString kOperator = QStringLiteral("bench_operator");

// A statement the server cannot prepare (role statements), sent as it is.
void runPlain(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw Failure(q.lastError().text().toStdString() + "\n" + sql.toStdString());
}

void ensureOperator(QSqlDatabase db) {
    if (scalar(db, QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = ?"), {kOperator})
            .toInt() == 0)
        runPlain(db,
                 QStringLiteral("CREATE ROLE %1 NOLOGIN IN ROLE tarsel_operator").arg(kOperator));
}

// The connection writes as the operator while this lives.
class AsOperator {
public:
    explicit AsOperator(QSqlDatabase db) : m_db(db) {
        runPlain(m_db, QStringLiteral("SET ROLE %1").arg(kOperator));
    }
    ~AsOperator() {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("RESET ROLE"));
    }
    AsOperator(const AsOperator&) = delete;
    AsOperator& operator=(const AsOperator&) = delete;

private:
    QSqlDatabase m_db;
};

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

void postThroughWindow(benchmark::State& state, bool asOperator) {
    DocumentForm& form = window(QStringLiteral("HasilMesin1"), QStringLiteral("posting"));
    form.showTab(DocumentForm::InputTab);
    ensureOperator(session().db());
    const qint64 ibukti = openDocument30();
    MessageTrap trap;
    bool saved = false;
    {
        std::optional<AsOperator> op;
        if (asOperator)
            op.emplace(session().db());
        showDocument(form, ibukti);
        if (form.QDetail->recordCount() != kLines)
            throw Failure("the document shows " + std::to_string(form.QDetail->recordCount()) +
                          " lines");
        form.CbPosting->click(); // "Posting" ticked: the header is being edited
        for (auto _ : state)
            saved = form.saveDocument();
    }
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

// When the posting save numbers its document: after writing the header (the window's save),
// last, just before the commit (tried), or first, with the flag in the same update (the save
// before the window numbered after the write).
enum class Numbering { AfterWrite, Last, First };

// The statements of the window's posting save, on a connection of its own (as the operator):
// the header with its flag (which books the ledger) and the version read plus one, named with the
// version read, the header read back; its number for the document now held by the server
// (korvan_db3.fno_urut), stored the same way, the header read back; the post action; commit.
// With Numbering::Last the number is taken after the post action instead, just before the commit
// (the server gives the ledger rows the number then), so that the counter row stays locked only
// for the end of the posting.

double postLikeTheWindow(QSqlDatabase db, qint64 ibukti, qint64 versi, const QDate& tgl,
                         const QString& plan, Numbering numbering) {
    const auto start = std::chrono::steady_clock::now();
    if (!db.transaction())
        throw Failure("begin failed");
    try {
        const auto write = [&](const QString& column, const QVariant& value) {
            QSqlQuery q = run(db,
                              QStringLiteral("UPDATE korvan_db3.bukti SET %1 = ?, versi = ? "
                                             "WHERE ibukti = ? AND versi = ?")
                                  .arg(column),
                              {value, versi + 1, ibukti, versi});
            if (q.numRowsAffected() != 1)
                throw Failure("the header was changed meanwhile");
            ++versi;
            QSqlQuery back = run(
                db, QStringLiteral("SELECT * FROM korvan_db3.bukti WHERE ibukti = ?"), {ibukti});
            readAll(back);
        };
        const auto number = [&] {
            return scalar(db,
                          QStringLiteral("select korvan_db3.fno_urut(?, ?, ?::date, ?::bigint)"),
                          {QStringLiteral("791"), QStringLiteral("-"), tgl.toString(Qt::ISODate),
                           ibukti})
                .toString();
        };
        if (numbering == Numbering::First) {
            // The save before the numbering followed the write: the number first, then the
            // header with its flag and number in one update.
            const QString n = number();
            QSqlQuery q = run(db,
                              QStringLiteral("UPDATE korvan_db3.bukti SET ispost = ?, no_nota = ?, "
                                             "versi = ? WHERE ibukti = ? AND versi = ?"),
                              {QStringLiteral("1"), n, versi + 1, ibukti, versi});
            if (q.numRowsAffected() != 1)
                throw Failure("the header was changed meanwhile");
            QSqlQuery back = run(
                db, QStringLiteral("SELECT * FROM korvan_db3.bukti WHERE ibukti = ?"), {ibukti});
            readAll(back);
        } else {
            write(QStringLiteral("ispost"), QStringLiteral("1"));
            if (numbering == Numbering::AfterWrite)
                write(QStringLiteral("no_nota"), number());
        }
        run(db, QStringLiteral("select korvan_db3.proc_update_po(?)"), {plan});
        if (numbering == Numbering::Last)
            write(QStringLiteral("no_nota"), number());
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit())
        throw Failure("commit failed: " + db.lastError().text().toStdString());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void eightSessions(benchmark::State& state, Numbering numbering) {
    constexpr int kSessions = 8;
    constexpr int kEach = 4;
    const Facts& f = session().facts();
    ensureOperator(session().db());
    std::vector<std::vector<qint64>> documents(kSessions);
    for (auto& docs : documents)
        for (int i = 0; i < kEach; ++i)
            docs.push_back(openDocument30());
    // The versions the windows would have read when the documents were shown.
    std::map<qint64, qint64> versions;
    for (const auto& docs : documents)
        for (const qint64 ibukti : docs)
            versions[ibukti] =
                scalar(session().db(),
                       QStringLiteral("SELECT versi FROM korvan_db3.bukti WHERE ibukti = ?"),
                       {ibukti})
                    .toLongLong();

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
                        runPlain(db, QStringLiteral("SET ROLE %1").arg(kOperator));
                        for (const qint64 ibukti : documents[s])
                            mine.push_back(postLikeTheWindow(db, ibukti, versions.at(ibukti),
                                                             f.akhir, f.plan791, numbering));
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

// The last generated hand-over of the dyed yarn to drying ("795"), posted again: unposted and
// posted in one transaction that is rolled back, so the data stays as generated. The posting's
// stock check reads the positions of the document's items (korvan_db3.stok_serah_celup); only
// the posting's update is timed.
void postHandOver(benchmark::State& state, bool asOperator) {
    QSqlDatabase db = session().db();
    ensureOperator(db);
    const qint64 ibukti =
        scalar(db, QStringLiteral("SELECT ibukti FROM korvan_db3.bukti WHERE kd_transaksi = '795' "
                                  "AND ispost = '1' ORDER BY tgl DESC, ibukti DESC LIMIT 1"))
            .toLongLong();
    const QString noNota =
        scalar(db, QStringLiteral("SELECT no_nota FROM korvan_db3.bukti WHERE ibukti = ?"), {ibukti})
            .toString();
    const qint64 lines =
        scalar(db, QStringLiteral("SELECT count(*) FROM korvan_db3.bukti_detail WHERE ibukti = ?"),
               {ibukti})
            .toLongLong();
    if (!db.transaction())
        throw Failure("begin failed");
    try {
        run(db, QStringLiteral("SELECT korvan_db3.unpost(?)"), {noNota});
        std::optional<AsOperator> op;
        if (asOperator)
            op.emplace(db);
        for (auto _ : state)
            run(db,
                QStringLiteral("UPDATE korvan_db3.bukti SET versi = versi + 1, ispost = '1' "
                               "WHERE ibukti = ?"),
                {ibukti});
    } catch (...) {
        db.rollback();
        throw;
    }
    db.rollback();
    state.counters["rows"] = double(lines);
}

} // namespace

void registerPostings() {
    add("posting a hand-over (795)", "ours", kTargetMs,
        [](benchmark::State& s) { postHandOver(s, true); });
    add("posting a hand-over (795)", "as the owner (no checks)", 0,
        [](benchmark::State& s) { postHandOver(s, false); });
    add("posting 30 lines (791)", "ours", kTargetMs,
        [](benchmark::State& s) { postThroughWindow(s, true); });
    // The same save sent as the tables' owner, whom the server's version, number and stock
    // checks do not bind: what those checks cost the operator.
    add("posting 30 lines (791)", "as the owner (no checks)", 0,
        [](benchmark::State& s) { postThroughWindow(s, false); });
    // 8 sessions x 4 documents; the time is the wall time of all 32 postings.
    add("numbering, 8 sessions x 4 postings", "ours", 0,
        [](benchmark::State& s) { eightSessions(s, Numbering::AfterWrite); });
    // The same with the number taken last, just before the commit, so that the counter row is
    // locked only for the end of each posting. Measured slower (the postings then queue on the
    // plan's lock of the post action instead): kept to show it, not proposed.
    add("numbering, 8 sessions x 4 postings", "number last (tried)", 0,
        [](benchmark::State& s) { eightSessions(s, Numbering::Last); });
    // The save as it was before the window numbered a document after writing its header: the
    // number first, then the flag and the number in one update.
    add("numbering, 8 sessions x 4 postings", "number first (before)", 0,
        [](benchmark::State& s) { eightSessions(s, Numbering::First); });
}

} // namespace bench
