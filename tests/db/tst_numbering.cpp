// Document numbers and keys: the form of a number, its series, numbers under concurrent posting,
// and line keys of the warehouse lines that come from two sequences.

#include "DbHelpers.h"
#include "TestDb.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>
#include <latch>
#include <mutex>
#include <thread>

using namespace dbtest;

// Each slot runs against the one database made in initTestCase, so counters outlive a test. Each
// test therefore numbers under its own pair of code and month: 791, 794 and 810 in 2024-05,
// 2024-06 and 2025-05; 881 in 2023-02; 682 in 2023-01; 792 in 2024-07; 791 and 881 in 2026-12; 793
// in 2026-11.
class TestNumbering : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    // QtTest pairs each _data slot with the slot of the same name and runs that slot once per
    // added row, in the order the rows were added.
    void numberForm_data();
    void numberForm();
    void newMonthCountsOnFromNumbersAlreadyThere();
    void concurrentPostingGivesDistinctNumbers();
    void warehouseLineKeysNeverCollide();
    void numbersOnlyForTheirOwnDocument_data();
    void numbersOnlyForTheirOwnDocument();
    void oneNumberPerDocument();

private:
    // Owns the test database. It is reset in cleanupTestCase only after m_op has let go of its
    // connection handle.
    std::unique_ptr<TestDb> m_db;
    // The role name returned by createLogin. The worker threads log in with it and dropLogins
    // removes it, so neither relies on the literal "op".
    QString m_operator;
    // A connection as the operator, so the numbering calls run with the operator's privileges
    // rather than the superuser's.
    QSqlDatabase m_op;
};

void TestNumbering::initTestCase() {
    m_db = std::make_unique<TestDb>(QStringLiteral("numbering"));
    seedPlaces(*m_db);
    // The dyeing results posted here take soft cones that were handed over to dyeing.
    seedHandOverToDyeing(*m_db, QStringLiteral("21.00001"), 1500, 1000);
    // The returned name, not the literal passed in, is what every later login and the cleanup use.
    m_operator = createLogin(*m_db, QStringLiteral("op"), QStringLiteral("op-pass"));
    m_op = m_db->connectAs(m_operator, QStringLiteral("op-pass"), QStringLiteral("op"));
}

// Order matters: first the operator's connection handle is released, then the database object, and
// only then are the logins dropped.
void TestNumbering::cleanupTestCase() {
    m_op = QSqlDatabase();
    m_db.reset();
    dropLogins({m_operator});
}

// Each row calls the numbering function in sequence on one fresh series; the number says code,
// year and month of the date, and a running number of five digits.
void TestNumbering::numberForm_data() {
    // The numbering function's name is substituted into the SQL text, so it can only be one of the
    // names given in the rows.
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("expected");

    // Rows run in order and share counters. "second of the month" expects 00002 only because this
    // row already took 00001 for 791 in 2405. Trace: 2024-05-03 gives yy 24 and mm 05, so the
    // period is 2405.
    QTest::addRow("first of a month") << "fno_urut"
                                      << "791"
                                      << "2024-05-03"
                                      << "791-2405-00001";
    QTest::addRow("second of the month") << "fno_urut"
                                         << "791"
                                         << "2024-05-31"
                                         << "791-2405-00002";
    QTest::addRow("next month starts at 1") << "fno_urut"
                                            << "791"
                                            << "2024-06-01"
                                            << "791-2406-00001";
    QTest::addRow("other code, own series") << "fno_urut"
                                            << "794"
                                            << "2024-05-03"
                                            << "794-2405-00001";
    // The period includes the year, so 2025-05 gives 2505, a series of its own that starts again
    // at 1.
    QTest::addRow("same month a year later") << "fno_urut"
                                             << "791"
                                             << "2025-05-03"
                                             << "791-2505-00001";
    // For fno_urut2 rows, numberForm puts the header in bukti2 instead of bukti.
    QTest::addRow("jet dyeing, own series") << "fno_urut2"
                                            << "810"
                                            << "2024-05-03"
                                            << "810-2405-00001";
    QTest::addRow("jet dyeing counts on") << "fno_urut2"
                                          << "810"
                                          << "2024-05-04"
                                          << "810-2405-00002";
}

void TestNumbering::numberForm() {
    QFETCH(QString, function);
    QFETCH(QString, code);
    QFETCH(QString, date);
    QFETCH(QString, expected);
    // A header must exist first because the function receives the document's id.
    // numbersOnlyForTheirOwnDocument shows that an unknown id is refused.
    const qint64 id = insertHeader(
        m_db->superuser(), function == u"fno_urut2" ? QStringLiteral("bukti2") : QStringLiteral("bukti"),
        {{"kd_transaksi", code}, {"tgl", date + QStringLiteral(" 08:00:00")}});
    const QString got =
        scalar(m_op, QStringLiteral("SELECT korvan_db3.%1(?, ?, ?, ?)").arg(function),
               {code, QStringLiteral("-"), date, id})
            .toString();
    QCOMPARE(got, expected);
}

// A month whose documents already carry numbers (carried over from elsewhere) continues after
// the highest; past 99999 the number grows a digit instead of wrapping into a duplicate.
void TestNumbering::newMonthCountsOnFromNumbersAlreadyThere() {
    QSqlDatabase su = m_db->superuser();
    // Places a document already numbered 00041 in 881's 2302 series, without going through the
    // counter.
    insertHeader(
        su, QStringLiteral("bukti4"),
        {{"kd_transaksi", "881"}, {"tgl", "2023-02-10 08:00:00"}, {"no_nota", "881-2302-00041"}});
    const qint64 next = insertHeader(su, QStringLiteral("bukti4"),
                                     {{"kd_transaksi", "881"}, {"tgl", "2023-02-11 08:00:00"}});
    // The result 00042 shows the series continues after the highest number already present, not
    // from a counter at zero.
    QCOMPARE(scalar(su, QStringLiteral("SELECT korvan_db3.fno_urut('881', '-', '2023-02-11', ?)"),
                    {next})
                 .toString(),
             QStringLiteral("881-2302-00042"));

    // Plants the counter for 682 in period 2301 at 99999. The values are given in the column order
    // the state query later reads: seri, kd_transaksi, periode, nomor.
    m_db->exec(
        QStringLiteral("INSERT INTO korvan_db3.nomor_urut VALUES ('BUKTI', '682', '2301', 99999)"));
    const qint64 issue = insertHeader(su, QStringLiteral("bukti4"),
                                      {{"kd_transaksi", "682"}, {"tgl", "2023-01-20 08:00:00"}});
    // 99999 + 1 prints as six digits, 100000. The five-digit padding is a minimum width, not a
    // cap.
    QCOMPARE(scalar(su, QStringLiteral("SELECT korvan_db3.fno_urut('682', '-', '2023-01-20', ?)"),
                    {issue})
                 .toString(),
             QStringLiteral("682-2301-100000"));
}

// Several workstations post documents of the same transaction and month at the same moment: each
// takes a number in its posting transaction, stores it and commits. Every number is distinct,
// well formed, and together they are 1..N without gaps.
void TestNumbering::concurrentPostingGivesDistinctNumbers() {
    // 6 threads × 15 documents = 90 postings. Together their lines take 135 of qty1 and 90 of qty2
    // of item 21.00001.
    constexpr int kThreads = 6;
    constexpr int kPerThread = 15;
    QSqlDatabase su = m_db->superuser();

    // The documents to post, one batch per thread.
    std::vector<std::vector<qint64>> batches(kThreads);
    // Headers and lines are all made beforehand on the superuser connection, so the threads only
    // number and post.
    for (auto& batch : batches) {
        for (int i = 0; i < kPerThread; ++i) {
            const qint64 id =
                insertHeader(su, QStringLiteral("bukti"),
                             {{"kd_transaksi", "792"}, {"tgl", "2024-07-15 09:00:00"}});
            insertLine(su, QStringLiteral("bukti_detail"),
                       {{"ibukti", id},
                        {"kd_item", "21.00001"},
                        {"kd_sub_lokasi", "21-00000"},
                        {"kd_warna", "A01"},
                        {"no_batch", "B1"},
                        {"qty1", 1.5},
                        {"qty2", 1}});
            batch.push_back(id);
        }
    }

    // Every thread waits here after opening its connection, so the postings start together and
    // really overlap.
    std::latch start(kThreads);
    // Guards the shared numbers and errors lists. The threads append to both.
    std::mutex lock;
    QStringList numbers;
    QStringList errors;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t] {
            // Each thread needs its own connection name, because a QSqlDatabase connection is not
            // used across threads.
            const QString name = QStringLiteral("post_%1").arg(t);
            {
                // The inner scope ends the connection object before removeDatabase runs for the
                // same name.
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
                db.setHostName(TestDb::host());
                db.setPort(TestDb::port());
                db.setDatabaseName(m_db->name());
                db.setUserName(m_operator);
                db.setPassword(QStringLiteral("op-pass"));
                const bool opened = db.open();
                // This is reached even when opening failed. Otherwise the remaining threads would
                // wait at the latch forever.
                start.arrive_and_wait();
                for (qint64 id : batches[t]) {
                    // A failed open is reported once, and that thread's whole batch is skipped.
                    if (!opened) {
                        std::scoped_lock g(lock);
                        errors << db.lastError().text();
                        break;
                    }
                    // The number is taken and stored inside one transaction and committed together
                    // with the update.
                    db.transaction();
                    QSqlQuery q(db);
                    q.prepare(QStringLiteral("SELECT korvan_db3.fno_urut(?, ?, ?, ?)"));
                    q.addBindValue(QStringLiteral("792"));
                    q.addBindValue(QStringLiteral("-"));
                    q.addBindValue(QStringLiteral("2024-07-15"));
                    q.addBindValue(id);
                    QString number;
                    if (q.exec() && q.next())
                        number = q.value(0).toString();
                    QSqlQuery post(db);
                    post.prepare(QStringLiteral(
                        "UPDATE korvan_db3.bukti SET versi = versi + 1, ispost = '1', no_nota = ? WHERE ibukti = ?"));
                    post.addBindValue(number);
                    post.addBindValue(id);
                    // ok needs all three steps: a number, the update and the commit.
                    const bool ok = !number.isEmpty() && post.exec() && db.commit();
                    std::scoped_lock g(lock);
                    if (ok)
                        numbers << number;
                    else
                        errors << q.lastError().text() + post.lastError().text() +
                                      db.lastError().text();
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
    }
    for (auto& w : workers)
        w.join();

    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    QCOMPARE(numbers.size(), kThreads * kPerThread);
    // 792 is the code, and 2407 comes from the date 2024-07-15.
    const QRegularExpression form(QStringLiteral("^792-2407-\\d{5}$"));
    QSet<QString> distinct;
    for (const QString& n : std::as_const(numbers)) {
        QVERIFY2(form.match(n).hasMatch(), qPrintable(n));
        distinct.insert(n);
    }
    QCOMPARE(distinct.size(), numbers.size());
    // With 90 distinct numbers each in the range 1..90, this shows there are no gaps. For example,
    // i = 7 expects 792-2407-00007.
    for (int i = 1; i <= kThreads * kPerThread; ++i)
        QVERIFY(distinct.contains(QStringLiteral("792-2407-%1").arg(i, 5, 10, QLatin1Char('0'))));

    // Every posted document reached the ledger under its own number.
    QCOMPARE(scalar(su, QStringLiteral("SELECT count(DISTINCT no_nota) FROM korvan_db3.gd_stok "
                                       "WHERE kd_transaksi = '792'"))
                 .toInt(),
             kThreads * kPerThread);
}

// Warehouse lines get their keys from no_register, except the dyeing-order lines, which take
// ibukti_detail4: both kinds of line live together in bukti_detail4 without a clash.
void TestNumbering::warehouseLineKeysNeverCollide() {
    QSqlDatabase op = m_op;
    const qint64 header = insertHeader(op, QStringLiteral("bukti4"),
                                       {{"kd_transaksi", "687"}, {"tgl", "2024-08-01 10:00:00"}});
    QSet<qint64> keys;
    // Even i draws from ibukti_detail4 and odd i from no_register, giving 10 keys from each
    // sequence.
    for (int i = 0; i < 20; ++i) {
        const QString sequence =
            i % 2 ? QStringLiteral("no_register") : QStringLiteral("ibukti_detail4");
        const qint64 key =
            scalar(op, QStringLiteral("SELECT nextval('korvan_db3.%1')").arg(sequence))
                .toLongLong();
        // The key is given explicitly, so a key from either sequence that already existed in
        // bukti_detail4 would be rejected.
        insertLine(op, QStringLiteral("bukti_detail4"),
                   {{"ibukti_detail", key}, {"ibukti", header}, {"kd_item", "30.00001"}});
        keys.insert(key);
    }
    QCOMPARE(keys.size(), 20);
    // The two ranges are apart by construction, and their keys stay exact in a double.
    QCOMPARE(
        scalar(op, QStringLiteral(
                       "SELECT s.max_value < d.min_value AND d.max_value <= 9007199254740991 "
                       "FROM pg_sequences s, pg_sequences d "
                       "WHERE s.schemaname = 'korvan_db3' AND s.sequencename = 'no_register' "
                       "AND d.schemaname = 'korvan_db3' AND d.sequencename = 'ibukti_detail4'"))
            .toBool(),
        true);
}

// What a plain SQL client with an operator's password tries with the numbers: every attempt is
// refused with TS006 and leaves the counters and the number records as they were. {D} is an open
// 791 of 12-2026, {W} an open warehouse 881 of the same day, {P} a posted 791.
void TestNumbering::numbersOnlyForTheirOwnDocument_data() {
    QTest::addColumn<QString>("sql");
    QTest::addRow("unknown code") << "SELECT korvan_db3.fno_urut('ZZ', '-', '2026-12-10', {D})";
    // The doubled quote makes the code value x';--. It must be refused as an unknown code, not run
    // as SQL.
    QTest::addRow("code with a quote") << "SELECT korvan_db3.fno_urut('x'';--', '-', '2026-12-10', {D})";
    QTest::addRow("jet code in the ordinary series")
        << "SELECT korvan_db3.fno_urut('810', '-', '2026-12-10', {D})";
    // 987654321 stands for an id that no document has here.
    QTest::addRow("no such document") << "SELECT korvan_db3.fno_urut('791', '-', '2026-12-10', 987654321)";
    QTest::addRow("document of another code")
        << "SELECT korvan_db3.fno_urut('794', '-', '2026-12-10', {D})";
    QTest::addRow("another month than the document's")
        << "SELECT korvan_db3.fno_urut('791', '-', '2027-01-05', {D})";
    QTest::addRow("a document that has its number") << "SELECT korvan_db3.fno_urut('791', '-', '2026-12-10', {P})";
    QTest::addRow("hand-written number of another code")
        << "UPDATE korvan_db3.bukti SET versi = versi + 1, no_nota = '794-2612-00002' WHERE ibukti = {D}";
    QTest::addRow("number of another month")
        << "UPDATE korvan_db3.bukti SET versi = versi + 1, no_nota = '791-2701-00001' WHERE ibukti = {D}";
    QTest::addRow("warehouse document with a 791 number")
        << "UPDATE korvan_db3.bukti4 SET versi = versi + 1, no_nota = '791-2612-00001' WHERE ibukti = {W}";
    // Tries to record a number directly for a document that does not exist.
    QTest::addRow("recorded for a document that does not exist")
        << "SELECT korvan_db3.pakai_nomor('791-2612-00077', 'bukti', 987654321, '791', "
           "'2026-12-10', true)";
    QTest::addRow("the document's key changed")
        << "UPDATE korvan_db3.bukti SET versi = versi + 1, ibukti = 987654321 WHERE ibukti = {D}";
}

void TestNumbering::numbersOnlyForTheirOwnDocument() {
    QFETCH(QString, sql);
    QSqlDatabase su = m_db->superuser();
    const qint64 d = insertHeader(su, QStringLiteral("bukti"),
                                  {{"kd_transaksi", "791"}, {"tgl", "2026-12-10 08:00:00"}});
    const qint64 w = insertHeader(su, QStringLiteral("bukti4"),
                                  {{"kd_transaksi", "881"}, {"tgl", "2026-12-10 08:00:00"}});
    // static, so it keeps counting across data rows. The first row's posted document gets
    // 791-2612-00501, the next 00502, and so on, so no two rows give the same number.
    static int posted = 500;
    const qint64 p = insertHeader(
        su, QStringLiteral("bukti"),
        {{"kd_transaksi", "791"}, {"tgl", "2026-12-10 08:00:00"}, {"ispost", "1"},
         {"no_nota", QStringLiteral("791-2612-%1").arg(++posted, 5, 10, QLatin1Char('0'))}});
    // Takes a snapshot of the counters, the number records and every document's number. coalesce
    // keeps the result from becoming null when nomor_urut is empty.
    const QString state = QStringLiteral(
        "SELECT (SELECT coalesce(string_agg(seri || kd_transaksi || periode || nomor, ',' ORDER BY 1), '') "
        "FROM korvan_db3.nomor_urut) || '|' || (SELECT string_agg(no_nota || sumber || ibukti, ',' "
        "ORDER BY no_nota) FROM korvan_db3.nomor_dokumen) || '|' || (SELECT string_agg(coalesce(no_nota, '-'), ',' "
        "ORDER BY ibukti) FROM korvan_db3.vdokumen)");
    const QString before = scalar(su, state).toString();
    // Fills in the placeholders of the row's SQL with the ids just made.
    sql.replace(QStringLiteral("{D}"), QString::number(d))
        .replace(QStringLiteral("{W}"), QString::number(w))
        .replace(QStringLiteral("{P}"), QString::number(p));
    const Outcome o = run(m_op, sql);
    QCOMPARE(o.sqlState, QStringLiteral("TS006"));
    // The message must be present and short enough to read.
    QVERIFY2(!o.message.isEmpty() && o.message.size() < 160, qPrintable(o.message));
    QCOMPARE(scalar(su, state).toString(), before);
    // Removes the open documents this row made; the posted one stays.
    run(su, QStringLiteral("DELETE FROM korvan_db3.bukti WHERE ibukti = %1").arg(d));
    run(su, QStringLiteral("DELETE FROM korvan_db3.bukti4 WHERE ibukti = %1").arg(w));
}

// Asked again, even a thousand times in one statement, the numbering gives a document the number
// it gave it before: the series moves on by one. A deleted document's number goes with it.
void TestNumbering::oneNumberPerDocument() {
    QSqlDatabase su = m_db->superuser();
    const qint64 d = insertHeader(su, QStringLiteral("bukti"),
                                  {{"kd_transaksi", "793"}, {"tgl", "2026-11-10 08:00:00"}});
    // A fresh series 793 in 2611 starts at 00001.
    const QString first =
        scalar(m_op, QStringLiteral("SELECT korvan_db3.fno_urut('793', '-', '2026-11-10', ?)"), {d})
            .toString();
    QCOMPARE(first, QStringLiteral("793-2611-00001"));
    // 1000 calls in one statement give a single distinct value.
    QCOMPARE(scalar(m_op, QStringLiteral("SELECT count(DISTINCT korvan_db3.fno_urut('793', '-', "
                                         "'2026-11-10', ?)) FROM generate_series(1, 1000)"),
                    {d})
                 .toInt(),
             1);
    // The counter is still 1, so the repeated calls did not move the series on.
    QCOMPARE(scalar(su, QStringLiteral("SELECT nomor FROM korvan_db3.nomor_urut "
                                       "WHERE kd_transaksi = '793' AND periode = '2611'"))
                 .toInt(),
             1);
    // Stored by the document it was given to, with the version it read.
    const Outcome stored = run(m_op,
                               QStringLiteral("UPDATE korvan_db3.bukti SET versi = versi + 1, "
                                              "no_nota = ? WHERE ibukti = ?"),
                               {first, d});
    QVERIFY2(stored.ok, qPrintable(stored.describe()));
    const Outcome again =
        run(m_op, QStringLiteral("SELECT korvan_db3.fno_urut('793', '-', '2026-11-10', ?)"), {d});
    // Once the document holds its number, asking again is refused, as in the "a document that has
    // its number" row.
    QCOMPARE(again.sqlState, QStringLiteral("TS006"));
    // Deleting the open document frees its number record.
    const Outcome gone = run(m_op,
                             QStringLiteral("DELETE FROM korvan_db3.bukti WHERE ibukti = ? AND "
                                            "korvan_db3.versi_hapus('korvan_db3.bukti', ?, versi)"),
                             {d, QString::number(d)});
    QVERIFY2(gone.ok, qPrintable(gone.describe()));
    QCOMPARE(scalar(su, QStringLiteral("SELECT count(*) FROM korvan_db3.nomor_dokumen WHERE ibukti = ?"),
                    {d})
                 .toInt(),
             0);
}

// Runs the slots without a GUI application. The moc include provides the Q_OBJECT code for a class
// declared inside this .cpp.
QTEST_GUILESS_MAIN(TestNumbering)
#include "tst_numbering.moc"
