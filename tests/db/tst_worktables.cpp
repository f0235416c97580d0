// Report work tables: a filler's rows belong to the session that ran it. Two sessions (of the same
// user) filling the same report for different periods each read their own figures; the rows of a
// session that has ended go with the next fill.

#include "DbHelpers.h"
#include "TestDb.h"

#include <QtTest>

using namespace dbtest;

// Fixture for one report test: a test database, the login roles made for it, and one open session
// of the operator that posts the issues and runs the first fill.
class TestWorktables : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void twoSessionsKeepTheirOwnRows();

private:
    void issue(const QString& code, const QString& date, const QString& item, double kg, int pcs);

    // Owns the test database; cleanupTestCase resets it after the connection handle is released
    // and before the logins are dropped.
    std::unique_ptr<TestDb> m_db;
    // Roles made by createLogin; index 0 is the operator that both report sessions log in as.
    QStringList m_roles;
    // The first session, under connection name "op"; emptied in cleanupTestCase before the
    // database goes.
    QSqlDatabase m_op;
};

void TestWorktables::initTestCase() {
    m_db = std::make_unique<TestDb>(QStringLiteral("worktables"));
    seedPlaces(*m_db);
    // Two items whose kd_item and nama_item open each expected report line; the January figures
    // belong to the first and the February figures to the second.
    m_db->exec(QStringLiteral("INSERT INTO korvan_db3.item (kd_item, kd_jns_item, kd_sub_kel, "
                              "kd_kel, kd_satuan, nama_item) VALUES "
                              "('30.00001', '30', 'B20', '30', 'KG', 'BENANG WARNA 20/1'), "
                              "('30.00002', '30', 'B30', '30', 'KG', 'BENANG WARNA 30/1')"));
    m_roles << createLogin(*m_db, QStringLiteral("op"), QStringLiteral("op-pass"));
    // The second session later logs in with the same role and password under another connection
    // name, so both sessions belong to the same user.
    m_op = m_db->connectAs(m_roles[0], QStringLiteral("op-pass"), QStringLiteral("op"));
}

void TestWorktables::cleanupTestCase() {
    // The handle goes first, then the database, then the roles, so nothing still refers to a role
    // when it is dropped.
    m_op = QSqlDatabase();
    m_db.reset();
    dropLogins(m_roles);
}

// A posted warehouse issue of one line.
void TestWorktables::issue(const QString& code, const QString& date, const QString& item, double kg,
                           int pcs) {
    // The header takes the transaction code and a fixed 10:00 time on the given date; the returned
    // id ties the line and the posting to it.
    const qint64 id =
        insertHeader(m_op, QStringLiteral("bukti4"),
                     {{"kd_transaksi", code}, {"tgl", date + QStringLiteral(" 10:00:00")}});
    // Code 688 keeps kilograms and pieces in qty9/qty10, every other code in qty3/qty8; the
    // expected rows show 688 landing in its own pair of report columns.
    const bool partner = code == QLatin1String("688");
    insertLine(m_op, QStringLiteral("bukti_detail4"),
               {{"ibukti", id},
                {"kd_item", item},
                {"kd_sub_lokasi", "30-10000"},
                {"kd_sub_lokasi2", "30-00000"},
                {"kd_warna", "A01"},
                {partner ? "qty9" : "qty3", kg},
                {partner ? "qty10" : "qty8", pcs}});
    // Posting is one UPDATE: versi goes up, ispost becomes '1' and the number comes from
    // korvan_db3.fno_urut for the code, day and id.
    const Outcome o = run(m_op,
                          QStringLiteral("UPDATE korvan_db3.bukti4 SET versi = versi + 1, ispost = '1', no_nota = "
                                         "korvan_db3.fno_urut(kd_transaksi, '-', tgl::date, ibukti) "
                                         "WHERE ibukti = ?"),
                          {id});
    // A failed QVERIFY2 inside a helper records the failure and returns from issue only; the
    // calling test carries on.
    QVERIFY2(o.ok, qPrintable(o.describe()));
}

void TestWorktables::twoSessionsKeepTheirOwnRows() {
    // Item 1 gets codes 682 and 683 in January, item 2 gets 681 and 688 in February; 684 fills no
    // report column.
    issue(QStringLiteral("682"), QStringLiteral("2024-01-10"), QStringLiteral("30.00001"), 15, 10);
    issue(QStringLiteral("683"), QStringLiteral("2024-01-31"), QStringLiteral("30.00001"), 3, 2);
    issue(QStringLiteral("681"), QStringLiteral("2024-02-01"), QStringLiteral("30.00002"), 7.5, 5);
    issue(QStringLiteral("688"), QStringLiteral("2024-02-20"), QStringLiteral("30.00002"), 4.5, 3);
    issue(QStringLiteral("684"), QStringLiteral("2024-02-21"), QStringLiteral("30.00002"), 1,
          1); // not in the report

    // One '|'-joined line per row; trim_scale drops trailing zeros, so a stored 15.0000 compares
    // as "15".
    const QString report =
        QStringLiteral("SELECT concat_ws('|', kd_item, nama_item, trim_scale(qty1), "
                       "trim_scale(qty2), trim_scale(qty3), trim_scale(qty4), "
                       "trim_scale(qty5), trim_scale(qty6), trim_scale(qty7), trim_scale(qty8)) "
                       "FROM korvan_db3.lap_keluargw ORDER BY kd_item");
    // 682's 15 kg and 10 pcs fill qty3/qty4, 683's 3 kg and 2 pcs fill qty7/qty8; the other
    // columns stay 0.
    const QStringList january{QStringLiteral("30.00001|BENANG WARNA 20/1|0|0|15|10|0|0|3|2")};
    // 681's 7.5 kg and 5 pcs fill qty1/qty2 and 688's 4.5 kg and 3 pcs fill qty5/qty6; the 684
    // issue of the 21st adds nothing.
    const QStringList february{QStringLiteral("30.00002|BENANG WARNA 30/1|7.5|5|0|0|4.5|3|0|0")};

    // Same role, another connection name: a second server session of the same user.
    QSqlDatabase other =
        m_db->connectAs(m_roles[0], QStringLiteral("op-pass"), QStringLiteral("op_other"));
    QVERIFY(
        run(m_op, QStringLiteral("SELECT korvan_db3.proc_lap_keluargw('2024-01-01', '2024-01-31')"))
            .ok);
    QVERIFY(run(other,
                QStringLiteral("SELECT korvan_db3.proc_lap_keluargw('2024-02-01', '2024-02-29')"))
                .ok);
    // Both sessions read the same view yet each sees only the period it filled.
    QCOMPARE(rows(m_op, report), january);
    QCOMPARE(rows(other, report), february);

    // Filling again replaces only the session's own rows.
    QVERIFY(
        run(m_op, QStringLiteral("SELECT korvan_db3.proc_lap_keluargw('2024-01-01', '2024-01-31')"))
            .ok);
    QCOMPARE(rows(m_op, report), january);
    QCOMPARE(rows(other, report), february);
    // The superuser session ran no fill, so the view is empty for it.
    QCOMPARE(rows(m_db->superuser(), report),
             QStringList{}); // a session that filled nothing sees nothing
    // Two rows in all: op's January row replaced rather than added, plus the other session's
    // February row.
    QCOMPARE(scalar(m_db->superuser(),
                    QStringLiteral("SELECT count(*) FROM korvan_db3.lap_keluargw_kerja"))
                 .toInt(),
             2);

    // The other session ends; its rows go with the next fill of anyone.
    other.close();
    // The backend of the closed connection ends asynchronously, so QTRY_COMPARE polls until only
    // op's session of the role is listed.
    QTRY_COMPARE(scalar(m_db->superuser(),
                        QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE usename = ?"),
                        {m_roles[0]})
                     .toInt(),
                 1);
    // Any fill after that takes away the ended session's rows along with the filler's own.
    QVERIFY(
        run(m_op, QStringLiteral("SELECT korvan_db3.proc_lap_keluargw('2024-01-01', '2024-01-31')"))
            .ok);
    // Only op's refilled January row is left.
    QCOMPARE(scalar(m_db->superuser(),
                    QStringLiteral("SELECT count(*) FROM korvan_db3.lap_keluargw_kerja"))
                 .toInt(),
             1);
    QCOMPARE(rows(m_op, report), january);
    // The ended session's entry in the list of sessions holding rows went with its rows.
    QCOMPARE(scalar(m_db->superuser(),
                    QStringLiteral("SELECT count(*) FROM korvan_db3.kerja_sesi"
                                   " WHERE tabel = 'korvan_db3.lap_keluargw_kerja'"))
                 .toInt(),
             1);
}

// The test needs no widgets, so it runs without a GUI application.
QTEST_GUILESS_MAIN(TestWorktables)
#include "tst_worktables.moc"
