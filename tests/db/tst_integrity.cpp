// What the server owns of the data that passes its guards, tried as an operator with plain SQL:
// document numbers, numbering in the locked period, the lock date against a posting under way,
// quantities, creation stamps, the plan realisation, row versions and login names; and postings
// and unpostings at once leave the ledger, its period sums and the realisation equal to the
// posted lines.

#include "DbHelpers.h"
#include "TestDb.h"

#include <QtTest>
#include <latch>
#include <mutex>
#include <thread>

using namespace dbtest;

// Each slot drives the database with plain SQL through the operator connection m_op and the
// administrator connection m_admin, then reads the outcome back. Because init empties the data
// before each case, numbers such as 791-2405-00001 are predictable.
class TestIntegrity : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void numbersComeOnlyFromTheSavesNumbering_data();
    void numbersComeOnlyFromTheSavesNumbering();
    void numberIsUniqueAcrossTablePairs();
    void counterStepsOverATakenNumber();
    void numberingRefusedInTheLockedPeriod();
    void lockDateAndPostingExcludeEachOther();
    void quantitiesAreFiniteAndInRange_data();
    void quantitiesAreFiniteAndInRange();
    void periodSumsRebuildChecksThem();
    void serverStampsDocumentsAndRequests();
    void rowVersionCountsEveryChange();
    void postingKeepsTheRealisation();
    void reservedWordsAreNoLoginNames_data();
    void reservedWordsAreNoLoginNames();
    void concurrentPostingAndUnpostingKeepEverythingEqual_data();
    void concurrentPostingAndUnpostingKeepEverythingEqual();

private:
    // The defaults give one line of 2.5 in qty1 and 2 in qty2. A plan, when given, goes into the
    // header's no_bukti.
    qint64 openDocument(const QString& table, const QString& code, const QString& date,
                        const QString& plan = QString(), double kg = 2.5, double pcs = 2);
    // Text of one header's state plus all counters, compared before and after a refused write.
    QString documentSnapshot(const QString& table, qint64 id);

    std::unique_ptr<TestDb> m_db;
    // Login names: index 0 is the operator, index 1 the administrator with tarsel_operator and
    // tarsel_admin.
    QStringList m_roles;
    QSqlDatabase m_op;
    QSqlDatabase m_admin;
};

// Runs once, building the database, its places, the stock of item 10.00001, the two logins and the
// connections every case shares.
void TestIntegrity::initTestCase() {
    m_db = std::make_unique<TestDb>(QStringLiteral("integrity"));
    seedPlaces(*m_db);
    // The soft-cone results posted here take raw yarn that was issued to winding.
    seedRawYarnInProcess(*m_db, QStringLiteral("10.00001"), 1e6);
    m_roles << createLogin(*m_db, QStringLiteral("op"), QStringLiteral("op-pass"));
    m_roles << createLogin(*m_db, QStringLiteral("adm"), QStringLiteral("adm-pass"),
                           {QStringLiteral("tarsel_operator"), QStringLiteral("tarsel_admin")});
    m_op = m_db->connectAs(m_roles[0], QStringLiteral("op-pass"), QStringLiteral("op"));
    m_admin = m_db->connectAs(m_roles[1], QStringLiteral("adm-pass"), QStringLiteral("adm"));
}

// Releases the connections, then the database, then drops the logins: the reverse of initTestCase.
void TestIntegrity::cleanupTestCase() {
    m_op = QSqlDatabase();
    m_admin = QSqlDatabase();
    m_db.reset();
    dropLogins(m_roles);
}

// Every case starts without documents, counters, lock date or realisation.
void TestIntegrity::init() {
    // The lock date is cleared first, because unpost is refused for a document in a locked period
    // and the loop below must reach every posted one.
    m_db->exec(QStringLiteral("UPDATE korvan_db3.tutup_buku SET transaksi = NULL"));
    // Every posted document is unposted before the deletes, because a posted header refuses
    // DELETE.
    m_db->exec(QStringLiteral("DO $$ DECLARE n text; BEGIN "
                              "FOR n IN SELECT no_nota FROM korvan_db3.vdokumen WHERE ispost = '1' "
                              "LOOP PERFORM korvan_db3.unpost(n); END LOOP; END $$"));
    // Emptying nomor_urut and nomor_dokumen restarts every numbering series. The first 791
    // document numbered for May 2024 then gets 791-2405-00001 in each case, as the later cases
    // expect.
    for (const char* t : {"bukti", "bukti4", "bukti_mkl", "bukti2", "realisasi_po", "nomor_urut",
                          "nomor_dokumen"})
        m_db->exec(QStringLiteral("DELETE FROM korvan_db3.%1").arg(QLatin1String(t)));
}

// An open document of one line, entered by the operator.
qint64 TestIntegrity::openDocument(const QString& table, const QString& code, const QString& date,
                                   const QString& plan, double kg, double pcs) {
    // Every document is dated 08:00 on the given day.
    QVariantMap header{{"kd_transaksi", code}, {"tgl", date + QStringLiteral(" 08:00:00")}};
    // An empty plan leaves no_bukti unset.
    if (!plan.isEmpty())
        header.insert(QStringLiteral("no_bukti"), plan);
    const qint64 id = insertHeader(m_op, table, header);
    // The line carries kg in qty1 and pcs in qty2; postingKeepsTheRealisation sums these values.
    QVariantMap line{{"ibukti", id}, {"qty1", kg}, {"qty2", pcs}};
    // bukti4 lines take item 30.00001 and sub-location 30-00000; lines of every other table take
    // 10.00001 and 10-00000.
    if (table == QLatin1String("bukti4")) {
        line.insert(QStringLiteral("kd_item"), QStringLiteral("30.00001"));
        line.insert(QStringLiteral("kd_sub_lokasi"), QStringLiteral("30-00000"));
    } else {
        line.insert(QStringLiteral("kd_item"), QStringLiteral("10.00001"));
        line.insert(QStringLiteral("kd_sub_lokasi"), QStringLiteral("10-00000"));
    }
    // The line table comes from lineTableOf, so a bukti4 document's line goes to its own line
    // table.
    insertLine(m_op, lineTableOf(table), line);
    return id;
}

// The header as stored, the number of its movements, and the counters: what must not change
// when a write is refused.
QString TestIntegrity::documentSnapshot(const QString& table, qint64 id) {
    // Joins no_nota, ispost, versi, the ledger row count and every counter (seri, kd_transaksi,
    // periode, nomor) into one '|' text. concat_ws skips a NULL no_nota. A missing header yields
    // no row, so the result is empty.
    return rows(m_db->superuser(),
                QStringLiteral("SELECT concat_ws('|', h.no_nota, h.ispost, h.versi, "
                               "(SELECT count(*) FROM korvan_db3.gd_stok g WHERE g.ibukti = h.ibukti), "
                               "(SELECT string_agg(seri || kd_transaksi || periode || nomor, ',') "
                               "   FROM korvan_db3.nomor_urut)) "
                               "FROM korvan_db3.%1 h WHERE h.ibukti = ?")
                    .arg(table),
                {id})
        .join(QLatin1Char('/'));
}

// A number reaches a document only through the save that took it from the numbering routine.
void TestIntegrity::numbersComeOnlyFromTheSavesNumbering_data() {
    // Each of the five rows tries to put a number on a document outside the save's own numbering,
    // and each must be refused with TS006.
    QTest::addColumn<QString>("statement"); // {ID}: the open document
    QTest::addColumn<QString>("refusal");
    const QString notGiven = QStringLiteral("tidak diberikan penomoran server");
    // 791-2405-00002 is exactly the number the series would give next. Typed in by hand, it is
    // still refused.
    QTest::addRow("the series' next number typed in")
        << "UPDATE korvan_db3.bukti SET versi = versi + 1, no_nota = '791-2405-00002' WHERE ibukti = {ID}"
        << notGiven;
    QTest::addRow("posted with a number typed in")
        << "UPDATE korvan_db3.bukti SET versi = versi + 1, ispost = '1', no_nota = '791-2405-00002' WHERE ibukti = {ID}"
        << notGiven;
    // {EARLIER} becomes the number taken for the other document.
    QTest::addRow("the number given to another document")
        << "UPDATE korvan_db3.bukti SET versi = versi + 1, ispost = '1', no_nota = {EARLIER} WHERE ibukti = {ID}"
        << QStringLiteral("sudah dipakai dokumen lain");
    // Calling the guard's own helper directly is also refused with the "not given" text.
    QTest::addRow("the guard's helper called directly")
        << "SELECT korvan_db3.pakai_nomor('791-2405-00002', 'bukti', {ID}, '791', '2024-05-06', true)"
        << notGiven;
    // An INSERT that is already posted and carries a number fails as well; the header count below
    // shows no row was added.
    QTest::addRow("inserted posted with a number never given")
        << "INSERT INTO korvan_db3.bukti (kd_transaksi, tgl, ispost, no_nota) "
           "VALUES ('791', '2024-05-06', '1', '791-2405-09999')"
        << notGiven;
}

void TestIntegrity::numbersComeOnlyFromTheSavesNumbering() {
    QFETCH(QString, statement);
    QFETCH(QString, refusal);
    // Two open documents on the same day: id is the one written to, while other only takes a
    // number.
    const qint64 id = openDocument(QStringLiteral("bukti"), QStringLiteral("791"),
                                   QStringLiteral("2024-05-06"));
    const qint64 other = openDocument(QStringLiteral("bukti"), QStringLiteral("791"),
                                      QStringLiteral("2024-05-06"));
    // Taken outside any save of id, this is the series' first number, so the later save of id gets
    // 00002.
    const QString earlier =
        scalar(m_op, QStringLiteral("SELECT korvan_db3.fno_urut('791', '-', '2024-05-06', ?)"),
               {other})
            .toString();
    const QString before = documentSnapshot(QStringLiteral("bukti"), id);
    const int headers =
        scalar(m_op, QStringLiteral("SELECT count(*) FROM korvan_db3.bukti")).toInt();

    // statement is changed in place. {EARLIER} is wrapped in single quotes so it reads as a text
    // literal.
    const Outcome o = run(m_op, statement.replace(QStringLiteral("{ID}"), QString::number(id))
                                    .replace(QStringLiteral("{EARLIER}"),
                                             QLatin1Char('\'') + earlier + QLatin1Char('\'')));
    // The state is fixed for all rows; the message only has to contain the row's refusal text.
    QCOMPARE(o.sqlState, QStringLiteral("TS006"));
    QVERIFY2(o.message.contains(refusal), qPrintable(o.message));
    QCOMPARE(documentSnapshot(QStringLiteral("bukti"), id), before);
    QCOMPARE(scalar(m_op, QStringLiteral("SELECT count(*) FROM korvan_db3.bukti")).toInt(),
             headers);

    // The series is not blocked: the window's way (number and save in one transaction) posts,
    // with the next number after the one taken earlier.
    const Outcome posted =
        run(m_op, QStringLiteral("UPDATE korvan_db3.bukti SET versi = versi + 1, ispost = '1', no_nota = "
                                 "korvan_db3.fno_urut('791', '-', tgl::date, ibukti) WHERE ibukti = ?"),
            {id});
    QVERIFY2(posted.ok, qPrintable(posted.describe()));
    // The counter already stood at 00001 from the number taken for other, so this save gets
    // 791-2405-00002.
    QCOMPARE(scalar(m_op, QStringLiteral("SELECT no_nota FROM korvan_db3.bukti WHERE ibukti = ?"),
                    {id})
                 .toString(),
             QStringLiteral("791-2405-00002"));

    // Once given, a number stays the document's, also after an unpost.
    QVERIFY(run(m_admin, QStringLiteral("SELECT korvan_db3.unpost('791-2405-00002')")).ok);
    // Asking fno_urut again for a document that kept its number is refused, and the message names
    // the number it has.
    const Outcome renumber = run(
        m_op,
        QStringLiteral("UPDATE korvan_db3.bukti SET versi = versi + 1, no_nota = korvan_db3.fno_urut('791', '-', "
                       "tgl::date, ibukti) WHERE ibukti = ?"),
        {id});
    QCOMPARE(renumber.sqlState, QStringLiteral("TS006"));
    QCOMPARE(renumber.message, QStringLiteral("Dokumen ini sudah bernomor 791-2405-00002 !"));
    // Written by hand, the guard refuses it as well.
    const Outcome typed = run(m_op,
                              QStringLiteral("UPDATE korvan_db3.bukti SET versi = versi + 1, "
                                             "no_nota = '791-2405-00009' WHERE ibukti = ?"),
                              {id});
    // A typed number on the unposted but numbered document is refused with a different message,
    // which names the number kept.
    QCOMPARE(typed.sqlState, QStringLiteral("TS006"));
    QCOMPARE(typed.message, QStringLiteral("Nomor dokumen 791-2405-00002 tidak bisa diubah !"));
}

// The same number cannot be stored in two table pairs (the second could never be unposted),
// also when the operator takes a fresh number in the same transaction and writes another.
void TestIntegrity::numberIsUniqueAcrossTablePairs() {
    // With the counters emptied by init, this first document gets 791-2405-00001.
    const qint64 first = openDocument(QStringLiteral("bukti"), QStringLiteral("791"),
                                      QStringLiteral("2024-05-06"));
    QVERIFY(run(m_op, QStringLiteral("UPDATE korvan_db3.bukti SET versi = versi + 1, ispost = '1', no_nota = "
                                     "korvan_db3.fno_urut('791', '-', tgl::date, ibukti) WHERE ibukti = ?"),
                {first})
                .ok);
    const qint64 second = openDocument(QStringLiteral("bukti4"), QStringLiteral("881"),
                                       QStringLiteral("2024-05-06"));
    const QString before = documentSnapshot(QStringLiteral("bukti4"), second);
    // In one transaction the operator takes a fresh 881 number for second, then writes first's 791
    // number instead.
    QVERIFY(m_op.transaction());
    QVERIFY(run(m_op, QStringLiteral("SELECT korvan_db3.fno_urut('881', '-', '2024-05-06', ?)"),
                {second})
                .ok);
    const Outcome o = run(m_op,
                          QStringLiteral("UPDATE korvan_db3.bukti4 SET versi = versi + 1, ispost = '1', no_nota = "
                                         "'791-2405-00001' WHERE ibukti = ?"),
                          {second});
    // Rolled back before the checks, because PostgreSQL aborts a transaction after an error and
    // m_op must be usable again. The rollback also undoes the counter step, so the snapshot,
    // counters included, still matches.
    m_op.rollback();
    QCOMPARE(o.sqlState, QStringLiteral("TS006"));
    QCOMPARE(o.message, QStringLiteral("Nomor 791-2405-00001 sudah dipakai dokumen lain !"));
    QCOMPARE(documentSnapshot(QStringLiteral("bukti4"), second), before);
    // The first document can still be unposted by its number.
    QVERIFY(run(m_admin, QStringLiteral("SELECT korvan_db3.unpost('791-2405-00001')")).ok);
}

// A number stored before (carried over by the table owner) is stepped over, not handed out again
// to fail every later posting of the month on the unique key.
void TestIntegrity::counterStepsOverATakenNumber() {
    // a takes the first June number, 791-2406-00001.
    const qint64 a = openDocument(QStringLiteral("bukti"), QStringLiteral("791"),
                                  QStringLiteral("2024-06-03"));
    QVERIFY(run(m_op, QStringLiteral("UPDATE korvan_db3.bukti SET versi = versi + 1, ispost = '1', no_nota = "
                                     "korvan_db3.fno_urut('791', '-', tgl::date, ibukti) WHERE ibukti = ?"),
                {a})
                .ok);
    // Inserted through the test database's own connection rather than the operator's, this header
    // holds 791-2406-00002, a number the counter never handed out.
    m_db->exec(QStringLiteral("INSERT INTO korvan_db3.bukti (kd_transaksi, tgl, no_nota) "
                              "VALUES ('791', '2024-06-04', '791-2406-00002')"));
    // The next two saves must step over the held 00002 and get 00003 and 00004, rather than fail
    // on the unique key.
    for (const QString& expected : {QStringLiteral("791-2406-00003"), QStringLiteral("791-2406-00004")}) {
        const qint64 id = openDocument(QStringLiteral("bukti"), QStringLiteral("791"),
                                       QStringLiteral("2024-06-05"));
        const Outcome o =
            run(m_op, QStringLiteral("UPDATE korvan_db3.bukti SET versi = versi + 1, ispost = '1', no_nota = "
                                     "korvan_db3.fno_urut('791', '-', tgl::date, ibukti) WHERE ibukti = ?"),
                {id});
        QVERIFY2(o.ok, qPrintable(o.describe()));
        QCOMPARE(scalar(m_op, QStringLiteral("SELECT no_nota FROM korvan_db3.bukti WHERE ibukti = ?"),
                        {id})
                     .toString(),
                 expected);
    }
}

void TestIntegrity::numberingRefusedInTheLockedPeriod() {
    // Three bukti documents, of 2 May, 31 May and 1 June, and a bukti2 header of 30 April. With
    // the lock date set to 31 May below, 31 May and 30 April lie in the locked period.
    const qint64 early = openDocument(QStringLiteral("bukti"), QStringLiteral("791"),
                                      QStringLiteral("2024-05-02"));
    const qint64 locked = openDocument(QStringLiteral("bukti"), QStringLiteral("791"),
                                       QStringLiteral("2024-05-31"));
    const qint64 jet = insertHeader(m_op, QStringLiteral("bukti2"),
                                    {{"kd_transaksi", "810"}, {"tgl", "2024-04-30 08:00:00"}});
    const qint64 after = openDocument(QStringLiteral("bukti"), QStringLiteral("791"),
                                      QStringLiteral("2024-06-01"));
    // Numbering a document before the lock gives nomor_urut a May row, so the unchanged counters
    // below show that a refusal took nothing.
    QVERIFY(run(m_op, QStringLiteral("SELECT korvan_db3.fno_urut('791', '-', '2024-05-02', ?)"),
                {early})
                .ok);
    QVERIFY(run(m_admin, QStringLiteral("UPDATE korvan_db3.tutup_buku SET transaksi = '2024-05-31'")).ok);
    // All counters as seri, code, period and number in a fixed order, so equal text means equal
    // counters.
    const QString counters = QStringLiteral(
        "SELECT string_agg(seri || kd_transaksi || periode || ':' || nomor, ',' ORDER BY 1) "
        "FROM korvan_db3.nomor_urut");
    const QString before = scalar(m_op, counters).toString();
    // Both numbering routines, fno_urut for bukti and fno_urut2 for bukti2, refuse a date in the
    // locked period with TS002.
    for (const QString& call :
         {QStringLiteral("SELECT korvan_db3.fno_urut('791', '-', '2024-05-31', %1)").arg(locked),
          QStringLiteral("SELECT korvan_db3.fno_urut2('810', '-', '2024-04-30', %1)").arg(jet)}) {
        const Outcome o = run(m_op, call);
        QCOMPARE(o.sqlState, QStringLiteral("TS002"));
        QVERIFY2(o.message.startsWith(QStringLiteral("Maaf, transaksi tanggal ")), qPrintable(o.message));
    }
    // Neither refused call moved or added a counter.
    QCOMPARE(scalar(m_op, counters).toString(), before);
    // The day after the lock date numbers as before.
    QCOMPARE(scalar(m_op, QStringLiteral("SELECT korvan_db3.fno_urut('791', '-', '2024-06-01', ?)"),
                    {after})
                 .toString(),
             QStringLiteral("791-2406-00001"));
}

// The lock check and the change of the lock date exclude each other: a posting under way holds
// the lock date until it ends, and a posting that comes while the date is being moved waits and
// then sees the new date.
void TestIntegrity::lockDateAndPostingExcludeEachOther() {
    // The posting statement, used in both parts.
    const QString post =
        QStringLiteral("UPDATE korvan_db3.bukti SET versi = versi + 1, ispost = '1', no_nota = "
                       "korvan_db3.fno_urut('791', '-', tgl::date, ibukti) WHERE ibukti = ?");
    // 1. The posting began first: moving the lock date over its day waits for it.
    const qint64 first = openDocument(QStringLiteral("bukti"), QStringLiteral("791"),
                                      QStringLiteral("2024-05-06"));
    // The posting runs inside an open transaction, so whatever it holds on the lock date stays
    // held until the commit.
    QVERIFY(m_op.transaction());
    QVERIFY(run(m_op, post, {first}).ok);
    // With a 300 ms lock timeout, the administrator's update gives up with 55P03 (PostgreSQL's
    // lock_not_available) instead of waiting.
    QVERIFY(run(m_admin, QStringLiteral("SET lock_timeout = '300ms'")).ok);
    Outcome o = run(m_admin, QStringLiteral("UPDATE korvan_db3.tutup_buku SET transaksi = '2024-05-31'"));
    QCOMPARE(o.sqlState, QStringLiteral("55P03")); // still waiting when the timeout ends
    // Once the posting commits, the same update goes through.
    QVERIFY(m_op.commit());
    o = run(m_admin, QStringLiteral("UPDATE korvan_db3.tutup_buku SET transaksi = '2024-05-31'"));
    QVERIFY2(o.ok, qPrintable(o.describe()));
    // Reset so the timeout does not stay on the administrator's session for later cases.
    QVERIFY(run(m_admin, QStringLiteral("RESET lock_timeout")).ok);

    // 2. The lock date is being moved: a posting of a day it will cover waits, then is refused.
    const qint64 second = openDocument(QStringLiteral("bukti"), QStringLiteral("791"),
                                       QStringLiteral("2024-06-10"));
    const QString before = documentSnapshot(QStringLiteral("bukti"), second);
    // Now the administrator holds the lock date in an open transaction, moving it to 30 June, past
    // the document's 10 June.
    QVERIFY(m_admin.transaction());
    QVERIFY(run(m_admin, QStringLiteral("UPDATE korvan_db3.tutup_buku SET transaksi = '2024-06-30'")).ok);
    QVERIFY(run(m_op, QStringLiteral("SET lock_timeout = '300ms'")).ok);
    // The posting cannot read the lock date while it is being moved, so it times out with 55P03.
    o = run(m_op, post, {second});
    QCOMPARE(o.sqlState, QStringLiteral("55P03"));
    QVERIFY(m_admin.commit());
    // Retried after the commit, the posting sees the new lock date.
    o = run(m_op, post, {second});
    // Reset before the checks, so a failing check does not leave the timeout on m_op's session.
    QVERIFY(run(m_op, QStringLiteral("RESET lock_timeout")).ok);
    QCOMPARE(o.sqlState, QStringLiteral("TS002"));
    // The message gives both the document's day and the lock date as dd-mm-yyyy.
    QCOMPARE(o.message, QStringLiteral("Maaf, transaksi tanggal 10-06-2024 sudah dikunci (Kunci "
                                       "Transaksi s/d 30-06-2024), tidak bisa diubah !"));
    QCOMPARE(documentSnapshot(QStringLiteral("bukti"), second), before);
}

// Each row holds a statement and the start of its refusal message. The message shows the value as
// sent: Infinity, NaN, or the number written out.
void TestIntegrity::quantitiesAreFiniteAndInRange_data() {
    QTest::addColumn<QString>("statement"); // {ID}: open header, {L}: its line
    QTest::addColumn<QString>("message");
    QTest::addRow("line inserted with Infinity")
        << "INSERT INTO korvan_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, qty1, qty2) "
           "VALUES ({ID}, '10.00001', '10-00000', 'Infinity', 1)"
        << "Nilai QTY1 tidak sah (Infinity) !";
    QTest::addRow("line changed to -Infinity")
        << "UPDATE korvan_db3.bukti_detail SET versi = versi + 1, qty2 = '-Infinity' WHERE ibukti_detail = {L}"
        << "Nilai QTY2 tidak sah (-Infinity) !";
    QTest::addRow("line changed to NaN")
        << "UPDATE korvan_db3.bukti_detail SET versi = versi + 1, qty7 = 'NaN' WHERE ibukti_detail = {L}"
        << "Nilai QTY7 tidak sah (NaN) !";
    // 1e12 is just out of range; the final step of the test shows 999999999999.9999 accepted.
    QTest::addRow("line beyond the range")
        << "UPDATE korvan_db3.bukti_detail SET versi = versi + 1, qty1 = 1e12 WHERE ibukti_detail = {L}"
        << "Nilai QTY1 tidak sah (1000000000000) !";
    // rasio follows the same rule and is refused at -5e15.
    QTest::addRow("ratio beyond the range")
        << "UPDATE korvan_db3.bukti_detail SET versi = versi + 1, rasio = -5e15 WHERE ibukti_detail = {L}"
        << "Nilai RASIO tidak sah (-5000000000000000) !";
    // Header quantities are checked as well, here qty_resep.
    QTest::addRow("header quantity")
        << "UPDATE korvan_db3.bukti SET versi = versi + 1, qty_resep = 'Infinity' WHERE ibukti = {ID}"
        << "Nilai QTY_RESEP tidak sah (Infinity) !";
    // bukti_detail4 lines too, with {ID4} the open bukti4 document.
    QTest::addRow("warehouse line") << "INSERT INTO korvan_db3.bukti_detail4 (ibukti, kd_item, qty3) "
                                       "VALUES ({ID4}, '30.00001', 'NaN')"
                                    << "Nilai QTY3 tidak sah (NaN) !";
}

// Quantities are finite and below 1e12 in size; the posting of a refused value never happens,
// so an unpost can no longer leave NaN in the period sums.
void TestIntegrity::quantitiesAreFiniteAndInRange() {
    QFETCH(QString, statement);
    QFETCH(QString, message);
    // One open bukti document and one open bukti4 document, so rows can target either line table.
    const qint64 id = openDocument(QStringLiteral("bukti"), QStringLiteral("791"),
                                   QStringLiteral("2024-05-06"));
    const qint64 id4 = openDocument(QStringLiteral("bukti4"), QStringLiteral("881"),
                                    QStringLiteral("2024-05-06"));
    // The single line openDocument gave the bukti header.
    const qint64 line =
        scalar(m_op, QStringLiteral("SELECT ibukti_detail FROM korvan_db3.bukti_detail WHERE ibukti = ?"),
               {id})
            .toLongLong();
    // Every bukti_detail line's quantities, ratio and version, together with the header snapshot,
    // form what a refused write must leave alone.
    const QString lines = QStringLiteral(
        "SELECT string_agg(concat_ws(':', ibukti_detail, qty1, qty2, qty7, rasio, versi), ',' "
        "ORDER BY ibukti_detail) FROM korvan_db3.bukti_detail");
    const QString before = scalar(m_op, lines).toString() + documentSnapshot(QStringLiteral("bukti"), id);

    const Outcome o = run(m_op, statement.replace(QStringLiteral("{ID4}"), QString::number(id4))
                                    .replace(QStringLiteral("{ID}"), QString::number(id))
                                    .replace(QStringLiteral("{L}"), QString::number(line)));
    // 22003 is PostgreSQL's numeric_value_out_of_range. The message starts with the row's text and
    // ends with the allowed range.
    QCOMPARE(o.sqlState, QStringLiteral("22003"));
    QVERIFY2(o.message.startsWith(message), qPrintable(o.message));
    QVERIFY2(o.message.endsWith(QStringLiteral("Isi angka antara -999.999.999.999 dan 999.999.999.999.")),
             qPrintable(o.message));
    QCOMPARE(scalar(m_op, lines).toString() + documentSnapshot(QStringLiteral("bukti"), id), before);

    // The largest values in range are taken and posted.
    QVERIFY(run(m_op, QStringLiteral("UPDATE korvan_db3.bukti_detail SET versi = versi + 1, qty1 = 999999999999.9999, "
                                     "qty2 = -999999999999 WHERE ibukti_detail = ?"),
                {line})
                .ok);
}

// The rebuild of the period sums also runs as a check: it counts the sum rows that differ from
// the ledger, and with the check only it changes nothing.
void TestIntegrity::periodSumsRebuildChecksThem() {
    // Posting one document gives the ledger and the period sums a row to compare.
    const qint64 id = openDocument(QStringLiteral("bukti"), QStringLiteral("791"),
                                   QStringLiteral("2024-05-06"));
    QVERIFY(run(m_op, QStringLiteral("UPDATE korvan_db3.bukti SET versi = versi + 1, ispost = '1', no_nota = "
                                     "korvan_db3.fno_urut('791', '-', tgl::date, ibukti) WHERE ibukti = ?"),
                {id})
                .ok);
    // With true, the rebuild only counts sum rows that differ from the ledger.
    const QString check = QStringLiteral("SELECT korvan_db3.gd_stok_periode_susun(true)");
    QCOMPARE(scalar(m_admin, check).toInt(), 0);
    // The operator gets 42501, PostgreSQL's insufficient_privilege.
    QCOMPARE(run(m_op, check).sqlState, QStringLiteral("42501")); // administrators only

    // Sums poisoned behind the triggers' back (as NaN did before quantities were checked).
    m_db->exec(QStringLiteral("UPDATE korvan_db3.gd_stok_periode SET qty_in = 'NaN' WHERE tingkat = 'B'"));
    // The check finds that row. A second check finds it again, because checking writes nothing.
    QCOMPARE(scalar(m_admin, check).toInt(), 1);
    QCOMPARE(scalar(m_admin, check).toInt(), 1); // checking changed nothing
    // Without the argument the rebuild rewrites the row and returns 1, the count it rewrote; the
    // check then finds 0.
    QCOMPARE(scalar(m_admin, QStringLiteral("SELECT korvan_db3.gd_stok_periode_susun()")).toInt(), 1);
    QCOMPARE(scalar(m_admin, check).toInt(), 0);
    // The rebuilt qty_in equals the posted line's 2.5 kg, openDocument's default.
    QCOMPARE(scalar(m_op, QStringLiteral("SELECT trim_scale(sum(qty_in)) FROM korvan_db3.gd_stok_periode "
                                         "WHERE tingkat = 'B'"))
                 .toString(),
             QStringLiteral("2.5"));
}

// Creation stamps come from the server's user and clock, whatever the client sends, and stay
// as they are on every change; the update stamps of requests likewise.
void TestIntegrity::serverStampsDocumentsAndRequests() {
    // Yields two booleans joined by '|': whether opr_insert is the current login, and whether
    // tgl_insert lies within 600 seconds of the server's clock.
    const QString stamp = QStringLiteral(
        "SELECT concat_ws('|', opr_insert = current_user, "
        "abs(extract(epoch FROM tgl_insert - localtimestamp(0))) < 600) FROM korvan_db3.%1 WHERE %2 = ?");
    // The client sends another operator and a date in 2000. The server's own user and time are
    // stored instead, giving 't|t'.
    const qint64 id = insertHeader(m_op, QStringLiteral("bukti"),
                                   {{"kd_transaksi", "791"},
                                    {"tgl", "2024-05-06 08:00:00"},
                                    {"opr_insert", "orang_lain"},
                                    {"tgl_insert", "2000-01-01 00:00:00"}});
    QCOMPARE(scalar(m_op, stamp.arg(QStringLiteral("bukti"), QStringLiteral("ibukti")), {id}).toString(),
             QStringLiteral("t|t"));
    // An update that tries to overwrite both stamps leaves them as stored.
    QVERIFY(run(m_op, QStringLiteral("UPDATE korvan_db3.bukti SET versi = versi + 1, opr_insert = 'orang_lain', "
                                     "tgl_insert = '2000-01-01', keterangan = 'x' WHERE ibukti = ?"),
                {id})
                .ok);
    QCOMPARE(scalar(m_op, stamp.arg(QStringLiteral("bukti"), QStringLiteral("ibukti")), {id}).toString(),
             QStringLiteral("t|t"));

    // A line's time is the server's; its operator is the name typed on the line.
    const qint64 line = insertLine(m_op, QStringLiteral("bukti_detail"),
                                   {{"ibukti", id},
                                    {"kd_item", "10.00001"},
                                    {"opr_insert", "WATI"},
                                    {"tgl_insert", "2000-01-01 00:00:00"}});
    // The line's change of tgl_insert is ignored like the header's. The check below expects the
    // typed operator name and a server time.
    QVERIFY(run(m_op, QStringLiteral("UPDATE korvan_db3.bukti_detail SET versi = versi + 1, tgl_insert = '2001-01-01' "
                                     "WHERE ibukti_detail = ?"),
                {line})
                .ok);
    QCOMPARE(scalar(m_op, QStringLiteral("SELECT opr_insert || '|' || (abs(extract(epoch FROM tgl_insert "
                                         "- localtimestamp(0))) < 600) FROM korvan_db3.bukti_detail "
                                         "WHERE ibukti_detail = ?"),
                    {line})
                 .toString(),
             QStringLiteral("WATI|true"));

    // Requests: filed by the operator, approved by the administrator.
    QVERIFY(run(m_op, QStringLiteral("UPDATE korvan_db3.bukti SET versi = versi + 1, ispost = '1', no_nota = "
                                     "korvan_db3.fno_urut('791', '-', tgl::date, ibukti) WHERE ibukti = ?"),
                {id})
                .ok);
    // Filed with false values in every stamp column. RETURNING gives the ticket, and the number
    // named is the one the posting above gave.
    const qint64 ticket =
        scalar(m_op, QStringLiteral("INSERT INTO korvan_db3.permintaan_unpost (no_nota, alasan, "
                                    "opr_insert, tgl_insert, opr_update, tgl_update) "
                                    "VALUES ('791-2405-00001', 'salah', 'orang_lain', '2000-01-01', "
                                    "'orang_lain', '2000-01-01') RETURNING no_tiket"))
            .toLongLong();
    // Four checks: filed by the given operator, filed now, updated by the given administrator,
    // updated now. coalesce turns the NULLs of an untouched request into false.
    const QString request = QStringLiteral(
        "SELECT concat_ws('|', opr_insert = ?, abs(extract(epoch FROM tgl_insert - "
        "localtimestamp(0))) < 600, coalesce(opr_update = ?, false), "
        "coalesce(abs(extract(epoch FROM tgl_update - localtimestamp(0))) < 600, false)) "
        "FROM korvan_db3.permintaan_unpost WHERE no_tiket = ?");
    // Right after filing, the insert stamps are the operator's and the update stamps are still
    // empty: 't|t|f|f'.
    QCOMPARE(scalar(m_op, request, {m_roles[0], m_roles[1], ticket}).toString(),
             QStringLiteral("t|t|f|f"));
    // The administrator approves and tries to overwrite opr_insert and tgl_update. The insert
    // stamps stay the operator's, and the update stamps become the administrator's and now:
    // 't|t|t|t'.
    QVERIFY(run(m_admin, QStringLiteral("UPDATE korvan_db3.permintaan_unpost SET status = 'OK', "
                                        "opr_insert = 'x', tgl_update = '2000-01-01' WHERE no_tiket = ?"),
                {ticket})
                .ok);
    QCOMPARE(scalar(m_op, request, {m_roles[0], m_roles[1], ticket}).toString(),
             QStringLiteral("t|t|t|t"));
}

// Every change of a header or line counts its version up by one; the writer names the version it
// read (+1), and a version of its own choosing is refused (tst_security has the refusals).
void TestIntegrity::rowVersionCountsEveryChange() {
    const qint64 id = openDocument(QStringLiteral("bukti"), QStringLiteral("791"),
                                   QStringLiteral("2024-05-06"));
    // Header and line versi as 'h/l' for the document's one line.
    const QString version =
        QStringLiteral("SELECT h.versi || '/' || l.versi FROM korvan_db3.bukti h "
                       "JOIN korvan_db3.bukti_detail l USING (ibukti) WHERE h.ibukti = ?");
    // A new header and its line both start at version 1.
    QCOMPARE(scalar(m_op, version, {id}).toString(), QStringLiteral("1/1"));
    QVERIFY(run(m_op, QStringLiteral("UPDATE korvan_db3.bukti SET versi = versi + 1, keterangan = 'a' WHERE ibukti = ?"), {id}).ok);
    QVERIFY(run(m_op, QStringLiteral("UPDATE korvan_db3.bukti_detail SET versi = versi + 1, qty1 = 3 WHERE ibukti = ?"), {id}).ok);
    // The same line change is repeated. versi + 1 is written again, but nothing else changes, and
    // the version stays 2.
    QVERIFY(run(m_op, QStringLiteral("UPDATE korvan_db3.bukti_detail SET versi = versi + 1, qty1 = 3 WHERE ibukti = ?"), {id}).ok);
    QCOMPARE(scalar(m_op, version, {id}).toString(), QStringLiteral("2/2")); // no change, no count
    // Setting the header's versi back to 1 with nothing else changed is accepted and leaves it at
    // 2.
    QVERIFY(run(m_op, QStringLiteral("UPDATE korvan_db3.bukti SET versi = 1 WHERE ibukti = ?"), {id}).ok);
    // Claiming version 99 for the line while it stands at 2 is refused with TS007. Only 3, one
    // above the stored version, is taken.
    QCOMPARE(run(m_op, QStringLiteral("UPDATE korvan_db3.bukti_detail SET versi = 99, qty2 = 5 "
                                      "WHERE ibukti = ?"),
                 {id})
                 .sqlState,
             QStringLiteral("TS007"));
    QCOMPARE(scalar(m_op, version, {id}).toString(), QStringLiteral("2/2"));
    QVERIFY(run(m_op, QStringLiteral("UPDATE korvan_db3.bukti_detail SET versi = 3, qty2 = 5 "
                                     "WHERE ibukti = ?"),
                {id})
                .ok);
    QCOMPARE(scalar(m_op, version, {id}).toString(), QStringLiteral("2/3"));
    // Posting and unposting are changes too.
    QVERIFY(run(m_op, QStringLiteral("UPDATE korvan_db3.bukti SET versi = versi + 1, ispost = '1', no_nota = "
                                     "korvan_db3.fno_urut('791', '-', tgl::date, ibukti) WHERE ibukti = ?"),
                {id})
                .ok);
    // The posting brought the header to 3 and the unpost to 4, while the line stays at 3: '4/3'.
    QVERIFY(run(m_admin, QStringLiteral("SELECT korvan_db3.unpost('791-2405-00001')")).ok);
    QCOMPARE(scalar(m_op, version, {id}).toString(), QStringLiteral("4/3"));
}

// A document posted by any path brings its plan up to date; the windows' own call changes
// nothing after it.
void TestIntegrity::postingKeepsTheRealisation() {
    // The plan's realisation as code, kg, pcs and document count, or '-' when no row exists.
    const QString realisation = QStringLiteral(
        "SELECT coalesce(string_agg(concat_ws('|', kd_transaksi, trim_scale(qty_kg), "
        "trim_scale(qty_pcs), jml_dokumen), ','), '-') FROM korvan_db3.realisasi_po WHERE no_po = 'PO-9'");
    // Two documents of the plan: 10.5 kg and 7 pcs, then 4 kg and 3 pcs.
    const qint64 a = openDocument(QStringLiteral("bukti"), QStringLiteral("791"),
                                  QStringLiteral("2024-05-06"), QStringLiteral("PO-9"), 10.5, 7);
    const qint64 b = openDocument(QStringLiteral("bukti"), QStringLiteral("791"),
                                  QStringLiteral("2024-05-07"), QStringLiteral("PO-9"), 4, 3);
    for (qint64 id : {a, b})
        QVERIFY(run(m_op, QStringLiteral("UPDATE korvan_db3.bukti SET versi = versi + 1, ispost = '1', no_nota = "
                                         "korvan_db3.fno_urut('791', '-', tgl::date, ibukti) WHERE ibukti = ?"),
                    {id})
                    .ok);
    // After both postings: 10.5 + 4 = 14.5 kg, 7 + 3 = 10 pcs, 2 documents.
    QCOMPARE(scalar(m_op, realisation).toString(), QStringLiteral("791|14.5|10|2"));
    // The windows' own update call leaves the realisation as it was.
    QVERIFY(run(m_op, QStringLiteral("SELECT korvan_db3.proc_update_po('PO-9')")).ok);
    QCOMPARE(scalar(m_op, realisation).toString(), QStringLiteral("791|14.5|10|2"));

    // Inserted posted at once, and unposted.
    QVERIFY(m_op.transaction());
    // Inserted already posted, with no lines, and numbered in the same transaction.
    const qint64 posted = scalar(m_op, QStringLiteral("INSERT INTO korvan_db3.bukti (kd_transaksi, tgl, no_bukti, ispost) "
                                                      "VALUES ('791', '2024-05-08', 'PO-9', '1') RETURNING ibukti"))
                              .toLongLong();
    const Outcome o = run(m_op, QStringLiteral("UPDATE korvan_db3.bukti SET versi = versi + 1, no_nota = "
                                               "korvan_db3.fno_urut('791', '-', '2024-05-08', ibukti) WHERE ibukti = ?"),
                          {posted});
    // Committed before o is checked, so a failed check cannot leave the transaction open.
    QVERIFY(m_op.commit());
    QVERIFY2(o.ok, qPrintable(o.describe()));
    // A posted document without lines adds nothing, not even to the document count.
    QCOMPARE(scalar(m_op, realisation).toString(), QStringLiteral("791|14.5|10|2")); // no lines
    // 791-2405-00001 is the first document, a, so its unpost leaves only b: 4 kg, 3 pcs, 1
    // document.
    QVERIFY(run(m_admin, QStringLiteral("SELECT korvan_db3.unpost('791-2405-00001')")).ok);
    QCOMPARE(scalar(m_op, realisation).toString(), QStringLiteral("791|4|3|1"));
}

void TestIntegrity::reservedWordsAreNoLoginNames_data() {
    QTest::addColumn<QString>("name");
    // SQL keywords and special role names, plus a name with PostgreSQL's reserved pg_ prefix.
    for (const char* n : {"user", "select", "current_user", "session_user", "all", "table",
                          "authorization", "public", "none", "pg_baru"})
        QTest::addRow("%s", n) << QString::fromLatin1(n);
}

void TestIntegrity::reservedWordsAreNoLoginNames() {
    QFETCH(QString, name);
    // buat_user is asked to create each name as a login.
    const Outcome o = run(m_admin, QStringLiteral("SELECT korvan_db3.buat_user(?, 'sandi')"), {name});
    // 22023 is PostgreSQL's invalid_parameter_value. The message repeats the name, and pg_roles
    // then shows no role was made.
    QCOMPARE(o.sqlState, QStringLiteral("22023"));
    QCOMPARE(o.message, QStringLiteral("Nama User %1 adalah kata khusus database, pilih nama lain !")
                            .arg(name));
    QCOMPARE(scalar(m_admin, QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = ?"), {name})
                 .toInt(),
             0);
}

void TestIntegrity::concurrentPostingAndUnpostingKeepEverythingEqual_data() {
    // Three rows, each running the whole race once.
    QTest::addColumn<int>("round");
    for (int r = 1; r <= 3; ++r)
        QTest::addRow("round %d", r) << r;
}

// Operators post documents of two plans from several sessions at once while an administrator
// unposts some of the posted ones; afterwards the ledger holds exactly the posted lines, the
// period sums equal the ledger, and each plan's realisation equals its posted lines.
void TestIntegrity::concurrentPostingAndUnpostingKeepEverythingEqual() {
    // Four posting sessions of twelve documents each, 48 postings in all.
    constexpr int kThreads = 4;
    constexpr int kPerThread = 12;
    std::vector<std::vector<qint64>> batches(kThreads);
    // All documents are opened first, on m_op in this thread. Odd i goes to PO-A and even i to
    // PO-B; kg is 1.25 + i and pcs is 1 + t. So thread 2's fourth document (i = 3) is PO-A with
    // 4.25 kg and 3 pcs.
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kPerThread; ++i)
            batches[t].push_back(openDocument(QStringLiteral("bukti"), QStringLiteral("791"),
                                              QStringLiteral("2024-07-15"),
                                              (i % 2) ? QStringLiteral("PO-A") : QStringLiteral("PO-B"),
                                              1.25 + i, 1 + t));

    // Five parties, four posters and one unposter. Each waits here after opening its connection,
    // so all start together.
    std::latch start(kThreads + 1);
    // Guards errors and posted, the lists every thread writes to.
    std::mutex lock;
    QStringList errors;
    QStringList posted;
    std::vector<std::thread> workers;
    // Makes a named connection with the given login. It is called inside each thread, because a Qt
    // connection may be used only from the thread that created it.
    const auto session = [&](const QString& name, const QString& role, const QString& password) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(TestDb::host());
        db.setPort(TestDb::port());
        db.setDatabaseName(m_db->name());
        db.setUserName(role);
        db.setPassword(password);
        return db;
    };
    for (int t = 0; t < kThreads; ++t) {
        // A poster reaches the latch even if its connection failed to open, or the others would
        // wait forever. It then skips its batch and reports the open error.
        workers.emplace_back([&, t] {
            const QString name = QStringLiteral("post_%1").arg(t);
            {
                QSqlDatabase db = session(name, m_roles[0], QStringLiteral("op-pass"));
                const bool opened = db.open();
                start.arrive_and_wait();
                for (qint64 id : batches[t]) {
                    if (!opened)
                        break;
                    // The window's save: number, header, post action, in one transaction.
                    db.transaction();
                    const Outcome a = run(db, QStringLiteral("UPDATE korvan_db3.bukti SET versi = versi + 1, ispost = '1', no_nota = "
                                                             "korvan_db3.fno_urut('791', '-', tgl::date, ibukti) "
                                                             "WHERE ibukti = ?"),
                                          {id});
                    // The plan update runs only after a successful posting; otherwise b carries
                    // the posting's failure.
                    const Outcome b = a.ok ? run(db, QStringLiteral("SELECT korvan_db3.proc_update_po(no_bukti) "
                                                                    "FROM korvan_db3.bukti WHERE ibukti = ?"),
                                                 {id})
                                           : a;
                    // Rolled back on any failure, so the session can go on to the next document.
                    const bool ok = b.ok && db.commit();
                    if (!ok)
                        db.rollback();
                    // posted gets the id of every committed posting; errors gets the failure text
                    // together with the connection's last error.
                    std::scoped_lock g(lock);
                    if (ok)
                        posted << QString::number(id);
                    else
                        errors << b.describe() + db.lastError().text();
                }
                if (!opened)
                    errors << db.lastError().text();
                db.close();
            }
            // The handle is already out of scope when removeDatabase runs.
            QSqlDatabase::removeDatabase(name);
        });
    }
    // The administrator unposts posted documents of the first two batches as they come.
    workers.emplace_back([&] {
        const QString name = QStringLiteral("unpost");
        {
            QSqlDatabase db = session(name, m_roles[1], QStringLiteral("adm-pass"));
            const bool opened = db.open();
            start.arrive_and_wait();
            int done = 0;
            // Stops after twelve unposts or 2000 tries, whichever comes first, each time choosing
            // any posted document whose ibukti is divisible by 3.
            for (int tries = 0; opened && done < kPerThread && tries < 2000; ++tries) {
                QSqlQuery q(db);
                q.exec(QStringLiteral("SELECT no_nota FROM korvan_db3.bukti WHERE ispost = '1' "
                                      "AND ibukti % 3 = 0 LIMIT 1"));
                // When no such document is posted yet, it sleeps 2 ms and tries again.
                if (!q.next()) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    continue;
                }
                // Unposts by number; failures are collected together with the posters'.
                const Outcome o = run(db, QStringLiteral("SELECT korvan_db3.unpost(?)"), {q.value(0)});
                std::scoped_lock g(lock);
                if (o.ok)
                    ++done;
                else
                    errors << o.describe();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    });
    for (auto& w : workers)
        w.join();
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    // Every posting must have committed, 48 in all, whether or not it was unposted afterwards.
    QCOMPARE(posted.size(), kThreads * kPerThread);

    // The ledger: exactly the lines of the posted documents.
    QCOMPARE(scalar(m_admin,
                    QStringLiteral(
                        "SELECT count(*) FROM (SELECT l.ibukti_detail, l.qty1, l.qty2 FROM korvan_db3.bukti_detail l "
                        "JOIN korvan_db3.bukti h USING (ibukti) WHERE h.ispost = '1' "
                        "EXCEPT SELECT g.ibukti_detail, g.qty_in, g.qty_in2 FROM korvan_db3.gd_stok g) x"))
                 .toInt(),
             0);
    // Equal counts then mean the ledger holds nothing else, including no row left from an unposted
    // document.
    QCOMPARE(scalar(m_admin, QStringLiteral("SELECT count(*) FROM korvan_db3.gd_stok")).toInt(),
             scalar(m_admin, QStringLiteral("SELECT count(*) FROM korvan_db3.bukti_detail l JOIN "
                                            "korvan_db3.bukti h USING (ibukti) WHERE h.ispost = '1'"))
                 .toInt());
    // The period sums equal the ledger.
    QCOMPARE(scalar(m_admin, QStringLiteral("SELECT korvan_db3.gd_stok_periode_susun(true)")).toInt(), 0);
    // The realisation of each plan equals its posted lines.
    QCOMPARE(rows(m_admin, QStringLiteral("SELECT no_po || '|' || trim_scale(qty_kg) || '|' || "
                                          "trim_scale(qty_pcs) || '|' || jml_dokumen "
                                          "FROM korvan_db3.realisasi_po ORDER BY no_po")),
             rows(m_admin, QStringLiteral("SELECT h.no_bukti || '|' || trim_scale(sum(l.qty1)) || '|' || "
                                          "trim_scale(sum(l.qty2)) || '|' || count(DISTINCT h.ibukti) "
                                          "FROM korvan_db3.bukti h JOIN korvan_db3.bukti_detail l USING (ibukti) "
                                          "WHERE h.ispost = '1' GROUP BY h.no_bukti ORDER BY h.no_bukti")));
    // At least one document is not posted yet has a number, so at least one unpost happened during
    // the run.
    QVERIFY(scalar(m_admin, QStringLiteral("SELECT count(*) FROM korvan_db3.bukti WHERE ispost = '0' "
                                           "AND no_nota IS NOT NULL"))
                .toInt() > 0); // some were unposted meanwhile
}

QTEST_GUILESS_MAIN(TestIntegrity)
#include "tst_integrity.moc"
