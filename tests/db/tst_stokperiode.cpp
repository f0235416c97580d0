// The ledger's sums per year and month (korvan_db3.gd_stok_periode): equal to the ledger after
// every posting and unposting of a seeded random sequence across month and year ends, written by
// the server only, and korvan_db3.kartu_stok_sampai() giving the same figures as the stock-card
// view for any cut-off, also under the sign filters the lookups use and for some items only; the
// preparation system's issues summed the same way (korvan_db3.bon_periode) whatever writes them;
// the hand-over's soft-cone terms summed per item (korvan_db3.stok_serah_periode) follow every
// posting, and its lookup gives the terms of the stock-card view at every cut-off.

#include "DbHelpers.h"
#include "TestDb.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace dbtest;

namespace {

// Rows of gd_stok_periode that differ from the ledger summed afresh (both directions).
const char* kDifferences =
    "WITH harus AS ("
    "  SELECT g.kd_lokasi, t.tingkat, CASE t.tingkat WHEN 'S' THEN date '-infinity' "
    "         WHEN 'T' THEN date_trunc('year', g.tgl)::date "
    "         ELSE date_trunc('month', g.tgl)::date END AS periode, g.kd_item, g.kd_sub_lokasi, "
    "         g.kd_transaksi, g.jns_lokasi, g.jns_koreksi, sign(g.qty_in)::smallint AS a, "
    "         sign(g.qty_in2)::smallint AS b, sum(g.qty_in) AS i, sum(g.qty_out) AS o, "
    "         sum(g.qty_in2) AS i2, sum(g.qty_out2) AS o2, count(*) AS n "
    "    FROM korvan_db3.gd_stok g CROSS JOIN (VALUES ('S'), ('T'), ('B')) t(tingkat) "
    "   GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10"
    "), ada AS ("
    "  SELECT kd_lokasi, tingkat::text, periode, kd_item, kd_sub_lokasi, kd_transaksi, jns_lokasi, "
    "         jns_koreksi, tanda_in, tanda_in2, qty_in, qty_out, qty_in2, qty_out2, jumlah "
    "    FROM korvan_db3.gd_stok_periode"
    ") SELECT count(*) FROM ((SELECT * FROM harus EXCEPT ALL SELECT * FROM ada) "
    "  UNION ALL (SELECT * FROM ada EXCEPT ALL SELECT * FROM harus)) x";

// What the lookups sum, per item, transaction, place kind and correction kind, with their sign
// filters; %1 is the row source.
const char* kFigures =
    "SELECT kd_item, kd_transaksi, coalesce(jns_lokasi, ''), coalesce(jns_koreksi, ''), "
    "       trim_scale(sum(qty_in - qty_out)), "
    "       trim_scale(sum(qty_in) FILTER (WHERE qty_in > 0)), "
    "       trim_scale(sum(qty_out - qty_in) FILTER (WHERE qty_in < 0)), "
    "       trim_scale(sum(qty_in2 - qty_out2) FILTER (WHERE qty_in2 > 0)), "
    "       trim_scale(sum(qty_out2) FILTER (WHERE qty_in2 = 0)) "
    "  FROM %1 WHERE kd_lokasi = ? AND tgl < ?::timestamp "
    " GROUP BY 1, 2, 3, 4 ORDER BY 1, 2, 3, 4";

const QStringList kItems{QStringLiteral("10.00001"), QStringLiteral("10.00002"),
                         QStringLiteral("10.00003")};
const QStringList kKinds{QStringLiteral("KOREKSI1"), QStringLiteral("KOREKSI2_IN"),
                         QStringLiteral("KOREKSI2_OUT"), QStringLiteral("RETUR GD WARNA2")};

// Times go to the server as text: the server's clock zone decides nothing then, and a month's or
// a year's first second stays exactly that.
QString ts(const QDateTime& t) {
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

// Each private slot is one QtTest case, run in declaration order against the single database made
// in initTestCase. The cases share that database's state: the random sequence clears all documents
// first and unposts everything it posted, the rebuild case leaves its 2 May document posted but
// without ledger rows, and ensureCard then posts its movements only because the ledger is empty at
// that point.
class TestStokPeriode : public QObject {
    Q_OBJECT
private slots:
    // Creates the database once for all cases, then a login whose connection, m_op, is not the
    // table owner, so the permission checks and lookups run with ordinary rights.
    void initTestCase();
    // Releases m_op before the database object is destroyed, so no connection handle outlives the
    // database, and drops the created logins last.
    void cleanupTestCase();
    void sumsFollowPostingAndUnposting_data();
    void sumsFollowPostingAndUnposting();
    void onlyTheServerWritesTheSums();
    void rebuiltAfterWritesTheTriggersDidNotSee();
    void cardUpToACutOffEqualsTheStockCard_data();
    void cardUpToACutOffEqualsTheStockCard();
    void handOverStockEqualsItsTerms_data();
    void handOverStockEqualsItsTerms();
    void issueSumsFollowEveryWrite();
    void issuesUpToACutOffEqualTheIssues_data();
    void issuesUpToACutOffEqualTheIssues();

private:
    // A document of `code` dated `tgl` with the given lines, posted as the client posts (by the
    // table owner, whom the windows' stock rules do not bind: the random documents take stock no
    // window would); with
    // `numberLater` posted first and numbered in a second update (the ledger's rows then get the
    // number too).
    qint64 postDocument(const QString& code, const QDateTime& tgl, const QString& kind,
                        const QList<QVariantMap>& lines, bool numberLater = false);
    // Zero only when both the ledger's period sums and the hand-over's term sums agree with the
    // ledger; any positive value counts differing rows from either check.
    int differences();
    void ensureCard();

    // Owns the test database for the whole run; reset in cleanupTestCase.
    std::unique_ptr<TestDb> m_db;
    // Every login created by initTestCase, dropped again in cleanupTestCase.
    QStringList m_roles;
    // Connection as the "op" login. The permission checks expect SQLSTATE 42501 from it, and the
    // lookups are compared through it.
    QSqlDatabase m_op;
};

// Runs before any case and leaves one login and its connection for all of them.
void TestStokPeriode::initTestCase() {
    m_db = std::make_unique<TestDb>(QStringLiteral("stokperiode"));
    seedPlaces(*m_db);
    m_roles << createLogin(*m_db, QStringLiteral("op"), QStringLiteral("op-pass"));
    m_op = m_db->connectAs(m_roles[0], QStringLiteral("op-pass"), QStringLiteral("op"));
}

void TestStokPeriode::cleanupTestCase() {
    m_op = QSqlDatabase();
    m_db.reset();
    dropLogins(m_roles);
}

// Inserts the header with the document code, the time as text and no_resep (NULL when kind is
// empty), then its lines, all through the superuser connection. Taking the number and posting
// (ispost '1') then happen inside one transaction. Any failed update throws std::runtime_error
// with the server's description, and the id of the new header is returned.
qint64 TestStokPeriode::postDocument(const QString& code, const QDateTime& tgl, const QString& kind,
                                     const QList<QVariantMap>& lines, bool numberLater) {
    QSqlDatabase db = m_db->superuser();
    const qint64 id = insertHeader(db, QStringLiteral("bukti"),
                                   {{"kd_transaksi", code},
                                    {"tgl", ts(tgl)},
                                    {"no_resep", kind.isEmpty() ? QVariant() : kind}});
    // Each line is taken by value, so adding the header's id as ibukti leaves the caller's list
    // unchanged.
    for (QVariantMap line : lines) {
        line.insert(QStringLiteral("ibukti"), id);
        insertLine(db, QStringLiteral("bukti_detail"), line);
    }
    // The number is stored by the transaction that took it, as the window's save does.
    if (!db.transaction())
        throw std::runtime_error("begin failed");
    // The number is asked for with the code, '-', the document's calendar date and its id; for
    // 2024-01-31 15:00 the date passed is "2024-01-31".
    const QString number =
        scalar(db, QStringLiteral("SELECT korvan_db3.fno_urut(?, '-', ?::date, ?)"),
               {code, tgl.date().toString(Qt::ISODate), id})
            .toString();
    // Both forms raise versi by one. In the later-number form ispost is set while no_nota is still
    // unset, which exercises the ledger rows receiving the number in a second write.
    const Outcome o =
        numberLater
            ? run(db, QStringLiteral("UPDATE korvan_db3.bukti SET versi = versi + 1, ispost = '1' WHERE ibukti = ?"),
                  {id})
            : run(db,
                  QStringLiteral(
                      "UPDATE korvan_db3.bukti SET versi = versi + 1, ispost = '1', no_nota = ? WHERE ibukti = ?"),
                  {number, id});
    if (!o.ok)
        throw std::runtime_error(o.describe().toStdString());
    // The second update, in the same transaction, stores the number and raises versi again.
    if (numberLater) {
        const Outcome n =
            run(db, QStringLiteral("UPDATE korvan_db3.bukti SET versi = versi + 1, no_nota = ? WHERE ibukti = ?"),
                {number, id});
        if (!n.ok)
            throw std::runtime_error(n.describe().toStdString());
    }
    // The posting and the number only become visible together at commit.
    if (!db.commit())
        throw std::runtime_error("commit failed");
    return id;
}

// The ledger's sums and the hand-over's term sums against the ledger summed afresh.
int TestStokPeriode::differences() {
    // The true argument makes stok_serah_periode_susun report a count of differing rows without
    // making them equal: the rebuild case still sees differences after calling this and only
    // reaches zero once the plain stok_serah_periode_susun() has run.
    return scalar(m_db->superuser(), QString::fromLatin1(kDifferences)).toInt() +
           scalar(m_db->superuser(),
                  QStringLiteral("SELECT korvan_db3.stok_serah_periode_susun(true)"))
               .toInt();
}

// qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, and 0 then
// selects the two fixed seeds, so 0 itself cannot be replayed.
void TestStokPeriode::sumsFollowPostingAndUnposting_data() {
    QTest::addColumn<quint32>("seed");
    const quint32 fromEnv = qEnvironmentVariableIntValue("PRODUKSI_TEST_SEED");
    for (quint32 seed : fromEnv ? QList<quint32>{fromEnv} : QList<quint32>{11u, 20240131u})
        QTest::addRow("seed %u", seed) << seed;
}

// Results, hand-overs and signed corrections on days around the turn of a month and a year are
// posted (some numbered only afterwards) and some unposted again; after every step the sums equal
// the ledger. Set
// PRODUKSI_TEST_SEED to replay one sequence.
void TestStokPeriode::sumsFollowPostingAndUnposting() {
    // A seeded QRandomGenerator yields the same draws for the same seed, so a failing step
    // reported by number can be replayed with that seed.
    QFETCH(quint32, seed);
    QRandomGenerator rnd(seed);
    // Every posted document is unposted by its number before all headers are deleted, so each data
    // row starts from an empty ledger whatever earlier rows or cases left posted.
    m_db->exec(
        QStringLiteral("DO $$ DECLARE n text; BEGIN FOR n IN SELECT no_nota FROM "
                       "korvan_db3.bukti WHERE ispost = '1' LOOP PERFORM korvan_db3.unpost(n); "
                       "END LOOP; END $$; DELETE FROM korvan_db3.bukti"));
    // With nothing posted, no period row may remain, not even rows at zero.
    QCOMPARE(
        scalar(m_db->superuser(), QStringLiteral("SELECT count(*) FROM korvan_db3.gd_stok_periode"))
            .toInt(),
        0);

    // Each time falls on a different side of a month or year end: 23:00 on a year's last day, the
    // first second of a year, a month's last afternoon, the next month's first morning, and a
    // month's last morning in the year before. One random document therefore lands in a month or
    // year other than its neighbour's.
    const QList<QDateTime> days{
        QDateTime(QDate(2023, 12, 31), QTime(23, 0)), QDateTime(QDate(2024, 1, 1), QTime(0, 0)),
        QDateTime(QDate(2024, 1, 31), QTime(15, 0)), QDateTime(QDate(2024, 2, 1), QTime(7, 0)),
        QDateTime(QDate(2023, 11, 30), QTime(7, 0))};
    // Ids of documents still posted; an unposted id is taken out, so no document is unposted
    // twice.
    QList<qint64> posted;
    for (int step = 0; step < 40; ++step) {
        // When anything is posted, one step in four (bounded(4) == 0) unposts a randomly chosen
        // document instead of posting a new one.
        if (!posted.isEmpty() && rnd.bounded(4) == 0) {
            const qint64 id = posted.takeAt(rnd.bounded(int(posted.size())));
            m_db->exec(QStringLiteral("SELECT korvan_db3.unpost(no_nota) FROM korvan_db3.bukti "
                                      "WHERE ibukti = %1")
                           .arg(id));
        } else {
            // Only "799" documents get a kind from kKinds and may get negative quantities; the
            // other codes carry no kind.
            const QString code = QStringList{"791", "794", "799"}.at(rnd.bounded(3));
            const QString kind =
                code == u"799" ? kKinds.at(rnd.bounded(int(kKinds.size()))) : QString();
            QList<QVariantMap> lines;
            // bounded(3) gives 0 to 2, so each document has one to three lines.
            for (int l = 0, n = 1 + rnd.bounded(3); l < n; ++l) {
                // The short-circuit draws a sign only for "799" documents, so the number of random
                // draws depends on the code chosen and a seed's sequence holds only while this
                // order stays the same.
                const double sign = code == u"799" && rnd.bounded(2) ? -1 : 1;
                // The draws give qty1 between 1 and 25.75 in quarters, qty2 between 1 and 50, and
                // qty4 of 1 to 5.875 in eighths with the line's sign. qty5 is zero in about a
                // third of the lines, otherwise the sign times 0 to 8. qty7 runs from 0 to 19. A
                // braced list is evaluated left to right, so the draws always come in this order.
                lines << QVariantMap{{"kd_item", kItems.at(rnd.bounded(int(kItems.size())))},
                                     {"kd_sub_lokasi", "10-00000"},
                                     {"kd_sub_lokasi2", "21-10000"},
                                     {"qty1", 1 + rnd.bounded(100) / 4.0},
                                     {"qty2", 1 + rnd.bounded(50)},
                                     {"qty4", sign * (1 + rnd.bounded(40) / 8.0)},
                                     {"qty5", rnd.bounded(3) == 0 ? 0 : sign * rnd.bounded(9)},
                                     {"qty7", rnd.bounded(20)}};
            }
            // About one document in three is posted first and numbered in a second update.
            posted << postDocument(code, days.at(rnd.bounded(int(days.size()))), kind, lines,
                                   rnd.bounded(3) == 0);
        }
        // Checked after every step, so a failure names the first step whose sums drifted from the
        // ledger.
        QVERIFY2(differences() == 0, qPrintable(QStringLiteral("after step %1").arg(step)));
    }
    // Unposting everything leaves nothing behind.
    for (const qint64 id : std::as_const(posted))
        m_db->exec(QStringLiteral("SELECT korvan_db3.unpost(no_nota) FROM korvan_db3.bukti WHERE "
                                  "ibukti = %1")
                       .arg(id));
    // Unposting every remaining document must remove the rows themselves, not leave them at zero.
    QCOMPARE(
        scalar(m_db->superuser(), QStringLiteral("SELECT count(*) FROM korvan_db3.gd_stok_periode"))
            .toInt(),
        0);
}

// Through the ordinary login, each direct insert, update or delete on either sums table, and each
// call of their record and rebuild functions (even with empty arrays), must be refused with 42501,
// PostgreSQL's insufficient_privilege.
void TestStokPeriode::onlyTheServerWritesTheSums() {
    for (const QString& sql :
         {QStringLiteral("INSERT INTO korvan_db3.gd_stok_periode VALUES ('10', 'T', '2024-01-01', "
                         "'10.00001', '10-00000', '791', NULL, NULL, 1, 1, 5, 0, 1, 0, 1)"),
          QStringLiteral("UPDATE korvan_db3.gd_stok_periode SET qty_in = qty_in + 1"),
          QStringLiteral("DELETE FROM korvan_db3.gd_stok_periode"),
          QStringLiteral("SELECT korvan_db3.gd_stok_periode_catat('{}', '{}')"),
          QStringLiteral("SELECT korvan_db3.gd_stok_periode_susun()"),
          QStringLiteral("INSERT INTO korvan_db3.stok_serah_periode VALUES ('10', 'S', "
                         "'-infinity', '10.00001', 5, 1, 1, 0)"),
          QStringLiteral("UPDATE korvan_db3.stok_serah_periode SET kg = kg + 1"),
          QStringLiteral("SELECT korvan_db3.stok_serah_periode_catat('{}', '{}')"),
          QStringLiteral("SELECT korvan_db3.stok_serah_periode_susun()")}) {
        const Outcome o = run(m_op, sql);
        QVERIFY2(!o.ok, qPrintable(sql));
        QCOMPARE(o.sqlState, QStringLiteral("42501"));
    }
}

// Writes with the triggers switched off leave the sums behind; rebuilding makes them equal again.
// A change of the hand-over's terms builds its sums again at once.
void TestStokPeriode::rebuiltAfterWritesTheTriggersDidNotSee() {
    // One 791 document for kItems[2] on 2 May, the only movement of that day, so the delete below
    // removes exactly its ledger rows.
    postDocument(
        "791", QDateTime(QDate(2024, 5, 2), QTime(7, 0)), {},
        {{{"kd_item", kItems[2]}, {"kd_sub_lokasi", "10-00000"}, {"qty1", 7}, {"qty2", 5}}});
    // Under the replica role PostgreSQL fires no ordinary triggers, so the ledger rows go while
    // both sums tables keep counting them.
    m_db->exec(QStringLiteral("SET session_replication_role = replica; "
                              "DELETE FROM korvan_db3.gd_stok WHERE tgl = '2024-05-02 07:00'; "
                              "SET session_replication_role = origin"));
    QVERIFY(differences() > 0);
    m_db->exec(QStringLiteral("SELECT korvan_db3.gd_stok_periode_susun()"));
    // Rebuilding only the ledger's period sums is not enough, because the hand-over's term sums
    // are rebuilt separately and still count the deleted rows.
    QVERIFY(differences() > 0);
    m_db->exec(QStringLiteral("SELECT korvan_db3.stok_serah_periode_susun()"));
    QCOMPARE(differences(), 0);

    // A second document of 3 kg on 3 May gives the hand-over's sums a value that a change of its
    // terms must add or take away.
    postDocument(
        "791", QDateTime(QDate(2024, 5, 3), QTime(7, 0)), {},
        {{{"kd_item", kItems[2]}, {"kd_sub_lokasi", "10-00000"}, {"qty1", 3}, {"qty2", 2}}});
    // The all-time tier 'S' for kItems[2] at place 10 gives "none" when no row exists. trim_scale
    // turns e.g. 3.0000 into "3".
    const QString terms = QStringLiteral(
        "SELECT coalesce(trim_scale(sum(kg))::text, 'none') FROM korvan_db3.stok_serah_periode "
        "WHERE kd_item = '%1' AND tingkat = 'S' AND kd_lokasi = '10'").arg(kItems[2]);
    // Only the 3 May document counts: the 2 May one has no ledger rows since the delete above, and
    // the rebuild dropped it from the sums.
    QCOMPARE(scalar(m_db->superuser(), terms).toString(), QStringLiteral("3"));
    // Renaming the terms' code to one no ledger row uses leaves no term to sum, and the sums must
    // follow at once without an explicit rebuild.
    m_db->exec(QStringLiteral("UPDATE korvan_db3.suku_stok_softcone SET kd_transaksi = 'X91' "
                              "WHERE kd_transaksi = '791'"));
    QCOMPARE(scalar(m_db->superuser(), terms).toString(), QStringLiteral("none"));
    QCOMPARE(differences(), 0);
    // Restoring the code must bring the 3 kg back, again without a rebuild call.
    m_db->exec(QStringLiteral("UPDATE korvan_db3.suku_stok_softcone SET kd_transaksi = '791' "
                              "WHERE kd_transaksi = 'X91'"));
    QCOMPARE(scalar(m_db->superuser(), terms).toString(), QStringLiteral("3"));
    // Unposts only the 3 May document. The 2 May one stays posted with no ledger rows, so the
    // ledger is empty for ensureCard afterwards.
    m_db->exec(QStringLiteral("DO $$ DECLARE n text; BEGIN FOR n IN SELECT no_nota FROM "
                              "korvan_db3.bukti WHERE tgl = '2024-05-03 07:00' LOOP "
                              "PERFORM korvan_db3.unpost(n); END LOOP; END $$"));
    QCOMPARE(differences(), 0);
}

// The movements of the cut-off cases, posted once (the sequence of the first test leaves nothing
// posted).
void TestStokPeriode::ensureCard() {
    // Posts only when the ledger is empty, so the data rows of both cut-off cases share one set of
    // movements.
    if (scalar(m_db->superuser(), QStringLiteral("SELECT count(*) FROM korvan_db3.gd_stok"))
            .toInt() == 0) {
        // Each line uses the same kilograms for qty1 and qty4 and the same pieces for qty2, qty5
        // and qty7, with sub-place 10-00000 and second sub-place 21-10000.
        const auto line = [](const QString& item, double kg, double pcs) {
            return QVariantMap{{"kd_item", item},
                               {"kd_sub_lokasi", "10-00000"},
                               {"kd_sub_lokasi2", "21-10000"},
                               {"qty1", kg},
                               {"qty2", pcs},
                               {"qty4", kg},
                               {"qty5", pcs},
                               {"qty7", pcs}};
        };
        // Two documents fall exactly on a year's first second, so cut-offs at that second and one
        // second later differ by both of them.
        const QDateTime newYear(QDate(2024, 1, 1), QTime(0, 0));
        postDocument("791", QDateTime(QDate(2023, 11, 30), QTime(7, 0)), {},
                     {line(kItems[0], 100, 80), line(kItems[1], 50.5, 40)});
        postDocument("791", QDateTime(QDate(2023, 12, 31), QTime(7, 0)), {},
                     {line(kItems[0], 20, 16)});
        postDocument("791", newYear, {}, {line(kItems[0], 10.25, 8)});
        postDocument("794", QDateTime(QDate(2024, 1, 31), QTime(15, 0)), {},
                     {line(kItems[0], 30, 24), line(kItems[1], 10, 8)});
        // The KOREKSI1 correction takes kItems[0] down (-2.5 kg, -2 pcs) and kItems[1] up (1.5 kg,
        // 1 pc), so both sign filters of the figures have rows.
        postDocument("799", newYear, "KOREKSI1",
                     {line(kItems[0], -2.5, -2), line(kItems[1], 1.5, 1)});
        postDocument("799", QDateTime(QDate(2024, 2, 1), QTime(7, 0)), "KOREKSI2_OUT",
                     {line(kItems[0], 3, 2)});
        // A negative line with zero pieces makes qty5 zero, a case of its own for the filters on
        // the second quantity.
        postDocument("799", QDateTime(QDate(2024, 2, 1), QTime(7, 0)), "RETUR GD WARNA2",
                     {line(kItems[2], -4, 0)});
        QVERIFY(differences() == 0);
    }
}

// Each row names a place and a cut-off, chosen on and around the movements posted by ensureCard
// and the month and year starts between them.
void TestStokPeriode::cardUpToACutOffEqualsTheStockCard_data() {
    QTest::addColumn<QString>("lokasi");
    QTest::addColumn<QDateTime>("cut");
    // Parts left out default to midnight, so at(2024, 2, 1) is 2024-02-01 00:00:00.
    const auto at = [](int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
        return QDateTime(QDate(y, m, d), QTime(h, mi, s));
    };
    // Earlier than the first movement (2023-11-30), so both sides must give no rows.
    QTest::newRow("before everything") << "10" << at(2023, 11, 1);
    QTest::newRow("mid-month, same day as a movement") << "10" << at(2023, 12, 31, 12);
    QTest::newRow("start of a year") << "10" << at(2024, 1, 1);
    QTest::newRow("one second after a movement at a year's start")
        << "10" << at(2024, 1, 1, 0, 0, 1);
    QTest::newRow("start of a month") << "10" << at(2024, 2, 1);
    QTest::newRow("one second after a movement") << "10" << at(2024, 2, 1, 7, 0, 1);
    QTest::newRow("start of a year's last month") << "10" << at(2023, 12, 1);
    QTest::newRow("the last second of a year") << "10" << at(2023, 12, 31, 23, 59, 59);
    QTest::newRow("exactly at a movement at a month's end") << "10" << at(2024, 1, 31, 15);
    QTest::newRow("a later year") << "10" << at(2026, 6, 15);
    // Place '21' instead of '10'; the posted lines carry the second sub-place 21-10000.
    QTest::newRow("the receiving department") << "21" << at(2024, 2, 1, 7);
}

void TestStokPeriode::cardUpToACutOffEqualsTheStockCard() {
    QFETCH(QString, lokasi);
    QFETCH(QDateTime, cut);
    ensureCard();
    // Per item, transaction, place kind and correction kind, the figures are the net quantity, the
    // positive ins, the negative ins taken as outgoing, the positive second ins net of their outs,
    // and the second outs where no second in exists, all for rows before the cut-off.
    const QStringList expected =
        rows(m_op, QString::fromLatin1(kFigures).arg(QStringLiteral("korvan_db3.vkartu_stok_p1")),
             {lokasi, ts(cut)});
    // The function stands in FROM with its own two placeholders ahead of the WHERE's two, so place
    // and cut-off are bound twice in that positional order.
    const QStringList actual = rows(m_op,
                                    QString::fromLatin1(kFigures).arg(QStringLiteral(
                                        "korvan_db3.kartu_stok_sampai(?, ?::timestamp)")),
                                    {lokasi, ts(cut), lokasi, ts(cut)});
    // Rows are ordered by the four keys and compared as lists, so an extra, missing or reordered
    // row fails.
    QCOMPARE(actual, expected);

    // Some items only, as the lookups ask (an item without movements among them).
    const QString some = QStringLiteral("{10.00001,21.00001,10.00003,10.09999}");
    QCOMPARE(rows(m_op,
                  QString::fromLatin1(kFigures).arg(QStringLiteral(
                      "korvan_db3.kartu_stok_sampai(?, ?::timestamp, ?::text[])")),
                  {lokasi, ts(cut), some, lokasi, ts(cut)}),
             rows(m_op,
                  QString::fromLatin1(kFigures).arg(QStringLiteral(
                      "(SELECT * FROM korvan_db3.vkartu_stok_p1 WHERE kd_item = ANY (?::text[])) v")),
                  {some, lokasi, ts(cut)}));

    // The stock card's balance before the cut-off, item by item.
    for (const QString& item : kItems) {
        // saldo_stok takes item, place and cut-off. The coalesce gives 0 on the view side when
        // nothing lies before the cut-off, so the function must then return 0, 0 rather than no
        // row.
        QCOMPARE(rows(m_op,
                      QStringLiteral("SELECT trim_scale(qty), trim_scale(qty2) "
                                     "FROM korvan_db3.saldo_stok(?, ?, ?::timestamp)"),
                      {item, lokasi, ts(cut)}),
                 rows(m_op,
                      QStringLiteral("SELECT trim_scale(coalesce(sum(qty_in - qty_out), 0)), "
                                     "trim_scale(coalesce(sum(qty_in2 - qty_out2), 0)) "
                                     "FROM korvan_db3.vkartu_stok4 WHERE kd_item = ? "
                                     "AND kd_lokasi = ? AND tgl < ?::timestamp"),
                      {item, lokasi, ts(cut)}));
    }
}

// Each row is a calendar day whose movements count in full: the expected side sums rows before the
// next day's midnight.
void TestStokPeriode::handOverStockEqualsItsTerms_data() {
    QTest::addColumn<QDate>("day");
    QTest::newRow("before everything") << QDate(2023, 11, 29);
    QTest::newRow("a month's last day") << QDate(2023, 11, 30);
    QTest::newRow("a year's last day") << QDate(2023, 12, 31);
    QTest::newRow("a year's first day") << QDate(2024, 1, 1);
    QTest::newRow("mid-month, after the finer movements") << QDate(2024, 1, 15);
    QTest::newRow("a month's last day, the hand-over on it") << QDate(2024, 1, 31);
    QTest::newRow("a month's first day") << QDate(2024, 2, 1);
    QTest::newRow("a later year") << QDate(2026, 6, 15);
}

// The hand-over's lookup (korvan_db3.stok_serah_softcone) against its terms summed from the
// stock-card view and rounded term by term, to the last digit, for every soft-cone item. One
// item carries kilograms of five decimals in two terms (10.00004 from a result, 0.00004 from a
// correction up): rounded term by term they make 10.0000, summed first 10.0001, so that item is
// summed term by term and must still come out right.
void TestStokPeriode::handOverStockEqualsItsTerms() {
    // The master rows are added with ON CONFLICT DO NOTHING, so each data row can add them again.
    // 10.00004 is a soft-cone item with no movements that must still come out, at zero.
    QFETCH(QDate, day);
    ensureCard();
    m_db->exec(QStringLiteral(
        "INSERT INTO korvan_db3.satuan (kd_satuan, satuan) VALUES ('KG', 'KILOGRAM') "
        "ON CONFLICT DO NOTHING;"
        "INSERT INTO korvan_db3.jns_item (kd_jns_item, jns_brg) VALUES ('10', 'SOFTCONE') "
        "ON CONFLICT DO NOTHING;"
        "INSERT INTO korvan_db3.kelompok (kd_kel, nama_kelompok, kd_jns_item) VALUES "
        "('10', 'SOFTCONE', '10') ON CONFLICT DO NOTHING;"
        "INSERT INTO korvan_db3.sub_kelompok (kd_sub_kel, nama_sub_kelompok, kd_kel) VALUES "
        "('B20', 'CD 20/1', '10') ON CONFLICT DO NOTHING;"
        "INSERT INTO korvan_db3.item (kd_item, kd_jns_item, kd_sub_kel, kd_kel, kd_satuan, "
        "nama_item, rasio, rasio2) VALUES ('10.00001', '10', 'B20', '10', 'KG', 'SOFTCONE 1', "
        "0.05, 1.25), ('10.00002', '10', 'B20', '10', 'KG', 'SOFTCONE 2', 0.05, 1.25), "
        "('10.00003', '10', 'B20', '10', 'KG', 'SOFTCONE 3', 0.05, 1.25), "
        "('10.00004', '10', 'B20', '10', 'KG', 'SOFTCONE TANPA MUTASI', 0.05, 1.25) "
        "ON CONFLICT DO NOTHING"));
    // The two five-decimal movements are posted once, at 2024-01-15 07:00 for kItems[2], and their
    // presence in the ledger is what marks them as done.
    if (scalar(m_db->superuser(),
               QStringLiteral("SELECT count(*) FROM korvan_db3.gd_stok WHERE kd_item = '%1' "
                              "AND tgl = '2024-01-15 07:00'")
                   .arg(kItems[2]))
            .toInt() == 0) {
        const QDateTime at(QDate(2024, 1, 15), QTime(7, 0));
        // The quantity goes as text, not as a double, so the server receives exactly 10.00004 and
        // no binary fraction.
        postDocument("791", at, {},
                     {{{"kd_item", kItems[2]}, {"kd_sub_lokasi", "10-00000"},
                       {"qty1", QStringLiteral("10.00004")}, {"qty2", 3}}});
        postDocument("799", at, "KOREKSI2",
                     {{{"kd_item", kItems[2]}, {"kd_sub_lokasi", "10-00000"},
                       {"qty4", QStringLiteral("0.00004")}, {"qty5", 0}}});
        QCOMPARE(differences(), 0);
    }
    // The day goes as an ISO date such as "2024-01-15", which the lookup reads as that day's
    // midnight.
    const QString cut = day.toString(Qt::ISODate);
    // Each ledger row counts toward every term whose transaction code matches and whose correction
    // kinds and sign filter, when set, allow it. Each term is summed and rounded to four places
    // before the terms are added, and the left join from the item list gives 0 to items without
    // terms.
    const QStringList expected = rows(
        m_op,
        QStringLiteral(
            "WITH t AS ("
            "  SELECT k.kd_item, s.urut,"
            "         round(sum(CASE s.nilai WHEN 'BERSIH' THEN k.qty_in - k.qty_out"
            "                   WHEN 'MASUK' THEN k.qty_in ELSE -k.qty_out END), 4) AS kg,"
            "         round(sum(CASE s.nilai WHEN 'BERSIH' THEN k.qty_in2 - k.qty_out2"
            "                   WHEN 'MASUK' THEN k.qty_in2 ELSE -k.qty_out2 END), 4) AS pcs"
            "    FROM korvan_db3.vkartu_stok_p1 k"
            "    JOIN korvan_db3.suku_stok_softcone s ON s.kd_transaksi = k.kd_transaksi"
            "     AND (s.jns_koreksi IS NULL OR k.jns_koreksi = ANY (s.jns_koreksi))"
            "     AND (s.saring IS NULL OR (s.saring = 'POSITIF' AND k.qty_in > 0)"
            "          OR (s.saring = 'NEGATIF' AND k.qty_in < 0))"
            "   WHERE k.kd_lokasi = '10' AND k.tgl < ?::date + 1"
            "   GROUP BY 1, 2)"
            " SELECT i.kd_item, coalesce(sum(t.kg), 0)::text, coalesce(sum(t.pcs), 0)::text"
            "   FROM korvan_db3.vitemall i LEFT JOIN t ON t.kd_item = i.kd_item"
            "  WHERE i.kd_jns_item = '10' GROUP BY i.kd_item ORDER BY 1"),
        {cut});
    // Exactly four soft-cone items of kind '10' must be listed, so an item missing from or added
    // to the list fails before the comparison.
    QCOMPARE(expected.size(), 4);
    // Compared as text, so the lookup must match the scale as well as the value: four decimals
    // where terms exist, plain 0 where none do.
    QCOMPARE(rows(m_op,
                  QStringLiteral("SELECT kd_item, qty::text, qty2::text "
                                 "FROM korvan_db3.stok_serah_softcone('10', ?::timestamp) "
                                 "ORDER BY 1"),
                  {cut}),
             expected);
}

namespace {

// Rows of bon_periode that differ from the two issue tables summed afresh (both directions).
const char* kIssueDifferences =
    "WITH harus AS ("
    "  SELECT b.sumber, b.id_bag, b.id_sub_bag, t.tingkat, b.kd_item, "
    "         CASE t.tingkat WHEN 'S' THEN date '-infinity' "
    "         WHEN 'T' THEN date_trunc('year', b.tanggal)::date "
    "         ELSE date_trunc('month', b.tanggal)::date END, coalesce(sum(b.qty), 0), count(*) "
    "    FROM (SELECT 'NBB' AS sumber, * FROM tavm02.vvbon_barang_nbb UNION ALL "
    "          SELECT 'MTLANA', * FROM tavm02.vvbon_barang_nbb_mtlana) b "
    "   CROSS JOIN (VALUES ('S'), ('T'), ('B')) t(tingkat) GROUP BY 1, 2, 3, 4, 5, 6"
    "), ada AS ("
    "  SELECT sumber::text, id_bag, id_sub_bag, tingkat::text, kd_item, periode, qty, jumlah "
    "    FROM korvan_db3.bon_periode"
    ") SELECT count(*) FROM ((SELECT * FROM harus EXCEPT ALL SELECT * FROM ada) "
    "  UNION ALL (SELECT * FROM ada EXCEPT ALL SELECT * FROM harus)) x";

} // namespace

// The preparation system writes its issues as it likes: single and many rows, updates that move
// an issue across a month's and a year's end or to another item, deletes, a truncate, and rows
// that come in by replication (session_replication_role replica). After every write the sums
// equal the issues; rebuilding after writes with the triggers switched off mends them.
void TestStokPeriode::issueSumsFollowEveryWrite() {
    // The number of period rows that differ from both issue tables summed afresh, in either
    // direction.
    const auto differ = [this] {
        return scalar(m_db->superuser(), QString::fromLatin1(kIssueDifferences)).toInt();
    };
    // The steps hit a year's last second and first second, a NULL quantity, an issue with no
    // department, a move across the year end by one second, a change of item with the quantity
    // doubled, a delete, a truncate and an insert under the replica role.
    const QStringList steps{
        "INSERT INTO tavm02.vvbon_barang_nbb (kd_item, id_bag, id_sub_bag, tanggal, qty) VALUES "
        "('PG.1', 'H', 'A', '2023-12-31 23:59:59', 10), ('PG.1', 'H', 'A', '2024-01-01', 5.25), "
        "('PG.2', 'H', 'A', '2024-01-31 08:00', 7), ('PG.1', 'H', 'B', '2024-02-01', 3), "
        "('PG.2', 'H', 'A', '2024-02-01', NULL)",
        "INSERT INTO tavm02.vvbon_barang_nbb_mtlana (kd_item, id_bag, id_sub_bag, tanggal, qty) "
        "VALUES ('PG.1', 'H', 'A', '2024-01-15', 2), ('PG.3', NULL, NULL, '2024-01-15', 1)",
        "UPDATE tavm02.vvbon_barang_nbb SET tanggal = tanggal + interval '1 second' "
        "WHERE tanggal = '2023-12-31 23:59:59'",
        "UPDATE tavm02.vvbon_barang_nbb SET kd_item = 'PG.2', qty = qty * 2 WHERE qty = 5.25",
        "DELETE FROM tavm02.vvbon_barang_nbb WHERE kd_item = 'PG.2' AND tanggal = '2024-01-31 08:00'",
        "SET session_replication_role = replica",
        "INSERT INTO tavm02.vvbon_barang_nbb (kd_item, id_bag, id_sub_bag, tanggal, qty) VALUES "
        "('PG.1', 'H', 'A', '2022-06-30', 4)",
        "SET session_replication_role = origin",
        "TRUNCATE tavm02.vvbon_barang_nbb_mtlana",
        "DELETE FROM tavm02.vvbon_barang_nbb"};
    // Checked after every statement, and a failure shows the statement that broke the equality.
    for (const QString& step : steps) {
        m_db->exec(step);
        // The check after the replica insert passes only if these sums follow rows written under
        // the replica role too, unlike the ledger's sums, which the rebuild case leaves behind
        // that way.
        QVERIFY2(differ() == 0, qPrintable(step));
    }
    // The truncate and the final delete leave both tables empty, and no period row may remain.
    QCOMPARE(scalar(m_db->superuser(), QStringLiteral("SELECT count(*) FROM korvan_db3.bon_periode"))
                 .toInt(),
             0);

    // DISABLE TRIGGER ALL stops even triggers that still fire under the replica role, so this one
    // insert is not counted.
    m_db->exec(QStringLiteral("ALTER TABLE tavm02.vvbon_barang_nbb DISABLE TRIGGER ALL"));
    m_db->exec(QStringLiteral("INSERT INTO tavm02.vvbon_barang_nbb (kd_item, id_bag, id_sub_bag, "
                              "tanggal, qty) VALUES ('PG.1', 'H', 'A', '2024-03-01', 1)"));
    m_db->exec(QStringLiteral("ALTER TABLE tavm02.vvbon_barang_nbb ENABLE TRIGGER ALL"));
    QVERIFY(differ() > 0);
    // The single unseen issue of 2024-03-01 is missing from three tiers, the all-time row, the
    // year 2024 and March 2024, hence the count of 3 from the reporting form.
    QCOMPARE(scalar(m_db->superuser(), QStringLiteral("SELECT korvan_db3.bon_periode_susun(true)"))
                 .toInt(),
             3);
    m_db->exec(QStringLiteral("SELECT korvan_db3.bon_periode_susun()"));
    QCOMPARE(differ(), 0);
    // Removing the row that the rebuild counted must take it out of the sums again through the
    // triggers.
    m_db->exec(QStringLiteral("DELETE FROM tavm02.vvbon_barang_nbb"));
    QCOMPARE(differ(), 0);

    // Only the server writes the sums.
    for (const QString& sql :
         {QStringLiteral("DELETE FROM korvan_db3.bon_periode"),
          QStringLiteral("SELECT korvan_db3.bon_periode_susun()")}) {
        const Outcome o = run(m_op, sql);
        QVERIFY2(!o.ok, qPrintable(sql));
        QCOMPARE(o.sqlState, QStringLiteral("42501"));
    }
}

// Each row is a cut-off placed against the issues seeded below, among them a second before and
// after a year's start and exactly at a month-end issue.
void TestStokPeriode::issuesUpToACutOffEqualTheIssues_data() {
    QTest::addColumn<QDateTime>("cut");
    const auto at = [](int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
        return QDateTime(QDate(y, m, d), QTime(h, mi, s));
    };
    QTest::newRow("before everything") << at(2021, 1, 1);
    QTest::newRow("mid-year of an earlier year") << at(2022, 7, 1);
    // At 2024-01-01 00:00 the issue of 2023-12-31 23:59:59 counts, but the one at 2024-01-01
    // itself does not.
    QTest::newRow("just after the last second of a year") << at(2024, 1, 1);
    QTest::newRow("one second after an issue at a year's start") << at(2024, 1, 1, 0, 0, 1);
    QTest::newRow("mid-month") << at(2024, 1, 15, 12);
    QTest::newRow("exactly at an issue at a month's end") << at(2024, 1, 31, 8);
    QTest::newRow("start of a month") << at(2024, 2, 1);
    QTest::newRow("a later year") << at(2026, 6, 15);
}

// korvan_db3.bon_sampai() gives per item what the issues before the cut-off sum to, for each
// table, and leaves out items without issues before it.
void TestStokPeriode::issuesUpToACutOffEqualTheIssues() {
    QFETCH(QDateTime, cut);
    // Seeds both tables with the same rows when the first is empty, as the issue-write case leaves
    // it. The department 'B' row falls outside the 'H'/'A' filter, and the NULL quantity row tests
    // the zero from coalesce.
    if (scalar(m_db->superuser(),
               QStringLiteral("SELECT count(*) FROM tavm02.vvbon_barang_nbb")).toInt() == 0) {
        for (const char* table : {"vvbon_barang_nbb", "vvbon_barang_nbb_mtlana"})
            m_db->exec(QStringLiteral(
                "INSERT INTO tavm02.%1 (kd_item, id_bag, id_sub_bag, tanggal, qty) VALUES "
                "('PG.1', 'H', 'A', '2022-06-30', 4), ('PG.1', 'H', 'A', '2023-12-31 23:59:59', 10), "
                "('PG.1', 'H', 'A', '2024-01-01', 5.25), ('PG.2', 'H', 'A', '2024-01-31 08:00', 7), "
                "('PG.1', 'H', 'B', '2024-02-01', 3), ('PG.2', 'H', 'A', '2024-02-01', NULL), "
                "('PG.3', 'H', 'A', '2024-01-15 12:00', 2.5), ('PG.2', 'H', 'A', '2025-03-01', 1)")
                           .arg(QLatin1String(table)));
    }
    // Each source name passed to bon_sampai is paired with the table it must sum.
    for (const auto& [sumber, table] : {std::pair{"NBB", "vvbon_barang_nbb"},
                                        std::pair{"MTLANA", "vvbon_barang_nbb_mtlana"}}) {
        // PG.4 is asked for but has no issues, so bon_sampai must leave it out as the grouped
        // query does. At cut 2024-01-15 12:00 only PG.1 comes out, at 4 + 10 + 5.25 = 19.25:
        // PG.2's first issue is later and PG.3's at 12:00 is not before the cut.
        QCOMPARE(rows(m_op,
                      QStringLiteral("SELECT kd_item, trim_scale(qty) FROM korvan_db3.bon_sampai("
                                     "?, 'H', 'A', '{PG.1,PG.2,PG.3,PG.4}', ?::timestamp) "
                                     "ORDER BY 1"),
                      {QLatin1String(sumber), ts(cut)}),
                 rows(m_op,
                      QStringLiteral("SELECT kd_item, trim_scale(coalesce(sum(qty), 0)) "
                                     "FROM tavm02.%1 WHERE id_bag = 'H' AND id_sub_bag = 'A' "
                                     "AND kd_item IN ('PG.1', 'PG.2', 'PG.3', 'PG.4') "
                                     "AND tanggal < ?::timestamp GROUP BY 1 ORDER BY 1")
                          .arg(QLatin1String(table)),
                      {ts(cut)}));
    }
}

// Builds main with a QCoreApplication and no GUI, running the cases of TestStokPeriode.
QTEST_GUILESS_MAIN(TestStokPeriode)
#include "tst_stokperiode.moc"
