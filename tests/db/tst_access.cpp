// Who may do what on the server: operators do their work but cannot write rights, lock date,
// approvals, ledger or counters; administrators can. Unpost requests become unposts on approval;
// users' rights rows follow their menu type; new accounts come from the administrators' routine.

#include "DbHelpers.h"
#include "TestDb.h"

#include <QtTest>

using namespace dbtest;

// The slots share one test database and the two login connections opened in initTestCase. QtTest
// runs them in declaration order, and some checks depend on what earlier slots left behind.
class TestAccess : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void operatorCannotWrite_data();
    void operatorCannotWrite();
    void operatorReadsEverythingTheProgramShows();
    void operatorDoesItsWork();
    void administratorKeepsRightsAndLockDate();
    void approvedUnpostRequestUnpostsTheDocument();
    void rightsRowsFollowTheMenuType();
    void newAccountsComeFromTheAdministratorsRoutine();

private:
    // Owns the test database. It is reset before the roles are dropped, because dropLogins expects
    // every connection to be closed first.
    std::unique_ptr<TestDb> m_db;
    // Index 0 is the operator and index 1 the administrator. The account created in the last slot
    // is appended so cleanup drops it as well.
    QStringList m_roles;
    QSqlDatabase m_op;
    QSqlDatabase m_admin;
};

void TestAccess::initTestCase() {
    m_db = std::make_unique<TestDb>(QStringLiteral("access"));
    seedPlaces(*m_db);
    // The soft-cone results posted here take raw yarn that was issued to winding.
    seedRawYarnInProcess(*m_db, QStringLiteral("10.00001"), 1e6);
    // createLogin suffixes the database name to the role, so later code refers to the roles
    // through m_roles, never by the bare names.
    m_roles << createLogin(*m_db, QStringLiteral("op"), QStringLiteral("op-pass"));
    m_roles << createLogin(*m_db, QStringLiteral("adm"), QStringLiteral("adm-pass"),
                           {QStringLiteral("tarsel_operator"), QStringLiteral("tarsel_admin")});
    m_op = m_db->connectAs(m_roles[0], QStringLiteral("op-pass"), QStringLiteral("op"));
    m_admin = m_db->connectAs(m_roles[1], QStringLiteral("adm-pass"), QStringLiteral("adm"));
    // Gives the OPERATOR menu type three components and registers the operator login as a user of
    // that type.
    m_db->exec(
        QStringLiteral("INSERT INTO korvan_db3.menu_tipe VALUES ('OPERATOR', 'operator'); "
                       "INSERT INTO korvan_db3.menu_tipe_detail (tipe, nama_component, hak_browse, "
                       "hak_input, hak_export, hak_design) "
                       "VALUES ('OPERATOR', 'HasilMesin1', '1', '1', '0', '0'), "
                       "('OPERATOR', 'BahanBakuBenang2', '1', '1', '0', '0'), "
                       "('OPERATOR', 'Warna1', '1', '1', '0', '0'); "
                       "INSERT INTO korvan_db3.vuser (vuser, tipe) VALUES ('%1', 'OPERATOR');")
            .arg(m_roles[0]));
}

// The connection handles are released first, then the database, then the roles, which cannot be
// dropped while sessions still use them.
void TestAccess::cleanupTestCase() {
    m_op = QSqlDatabase();
    m_admin = QSqlDatabase();
    m_db.reset();
    dropLogins(m_roles);
}

void TestAccess::operatorCannotWrite_data() {
    QTest::addColumn<QString>("statement");
    QTest::addRow("new menu type") << "INSERT INTO korvan_db3.menu_tipe VALUES ('X', 'x')";
    QTest::addRow("menu type rights") << "UPDATE korvan_db3.menu_tipe_detail SET hak_design = '1'";
    QTest::addRow("new user") << "INSERT INTO korvan_db3.vuser (vuser) VALUES ('someone')";
    QTest::addRow("own user row") << "UPDATE korvan_db3.vuser SET tipe = NULL";
    QTest::addRow("own rights")
        << "UPDATE korvan_db3.vuser_menu SET hak_export = '1', hak_design = '1'";
    QTest::addRow("drop rights") << "DELETE FROM korvan_db3.vuser_menu";
    QTest::addRow("lock date") << "UPDATE korvan_db3.tutup_buku SET transaksi = NULL";
    QTest::addRow("entry hours") << "UPDATE korvan_db1.hak_jam SET jam1 = '0000', jam2 = '2359'";
    QTest::addRow("approve an unpost") << "UPDATE korvan_db3.permintaan_unpost SET status = 'OK'";
    QTest::addRow("withdraw requests") << "DELETE FROM korvan_db3.permintaan_unpost";
    QTest::addRow("direct unpost log")
        << "INSERT INTO korvan_db3.daftar_unpost (no_nota) VALUES ('x')";
    QTest::addRow("unpost") << "SELECT korvan_db3.unpost('791-2405-00001')";
    QTest::addRow("year opening")
        << "INSERT INTO korvan_db3.item_saldo_gw VALUES ('30.00001', 'A01', 2025, 1)";
    QTest::addRow("year opening log")
        << "INSERT INTO korvan_db3.proses_awal_tahun (tahun) VALUES (2025)";
    QTest::addRow("ledger")
        << "INSERT INTO korvan_db3.gd_stok (kd_item, kd_sub_lokasi, kd_lokasi, tgl, kd_transaksi, "
           "sumber, ibukti, ibukti_detail, urut) VALUES ('x', '10-00000', '10', now(), '791', "
           "'BUKTI', 1, 1, 1)";
    QTest::addRow("warehouse ledger") << "DELETE FROM korvan_db3.gd_stok4";
    QTest::addRow("movement map") << "UPDATE korvan_db3.peta_mutasi SET arah = 'IN'";
    QTest::addRow("number counters") << "UPDATE korvan_db3.nomor_urut SET nomor = 0";
    QTest::addRow("numbers given") << "INSERT INTO korvan_db3.nomor_dokumen (no_nota) VALUES ('x')";
    QTest::addRow("realisation") << "DELETE FROM korvan_db3.realisasi_po";
    QTest::addRow("other sessions' report rows") << "SELECT * FROM korvan_db3.lap_keluargw_kerja";
    QTest::addRow("sessions holding report rows") << "DELETE FROM korvan_db3.kerja_sesi";
    QTest::addRow("new account") << "SELECT korvan_db3.buat_user('orang_baru', 'rahasia')";
}

// A statement that succeeds leaves sqlState empty, so it fails this comparison. An error other
// than insufficient privilege fails it too.
void TestAccess::operatorCannotWrite() {
    QFETCH(QString, statement);
    const Outcome o = run(m_op, statement);
    QCOMPARE(o.sqlState, QStringLiteral("42501")); // insufficient privilege
}

// Every table and view of the program's schemas can be read by an operator, work tables through
// their views (the list of sessions holding work-table rows is the fillers' own).
void TestAccess::operatorReadsEverythingTheProgramShows() {
    const QStringList relations =
        rows(m_op,
             QStringLiteral(
                 "SELECT format('%I.%I', n.nspname, c.relname) FROM pg_class c JOIN pg_namespace n "
                 "ON n.oid = c.relnamespace "
                 "WHERE n.nspname IN "
                 "('korvan_db1','korvan_db2','korvan_db3','korvan_db4','tavm02','tavm99','seltra') "
                 "AND c.relkind IN ('r','v') AND c.relname NOT LIKE '%\\_kerja' "
                 "AND c.relname <> 'kerja_sesi' ORDER BY 1"));
    // Keeps the loop from passing with nothing to check if the listing comes back short.
    QVERIFY(relations.size() > 50);
    for (const QString& r : relations) {
        // Only the privilege is tested, so a single row is enough.
        const Outcome o = run(m_op, QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(r));
        QVERIFY2(o.ok, qPrintable(r + QStringLiteral(": ") + o.describe()));
    }
}

void TestAccess::operatorDoesItsWork() {
    // The statements run in this order because later ones depend on earlier ones: the unit exists
    // before the item, and the item is updated before it is deleted through versi_hapus.
    for (const char* sql :
         {"INSERT INTO korvan_db3.satuan VALUES ('KG', 'KILOGRAM')",
          "INSERT INTO korvan_db3.item (kd_item, kd_jns_item, kd_sub_kel, kd_kel, kd_satuan, "
          "nama_item) "
          "VALUES ('10.00009', '10', 'B20', '10', 'KG', 'BENANG')",
          "UPDATE korvan_db3.item SET rasio = 1.25, versi = versi + 1 WHERE kd_item = '10.00009'",
          "INSERT INTO korvan_db3.warna_baru (kd_warna, warna, isfixed) VALUES ('C03', 'BIRU', "
          "'1')",
          "UPDATE korvan_db3.myinfo SET myinfo = 'Selamat bekerja'",
          "SELECT nextval('korvan_db3.no_register'), nextval('korvan_db3.ibukti_mkl'), "
          "nextval('korvan_db3.no_register4'), nextval('korvan_db3.ibukti_detail4'), "
          "nextval('korvan_db4.no_tkt_unpost')",
          "INSERT INTO korvan_db3.permintaan_unpost (jenis, no_nota, kd_transaksi, alasan) "
          "VALUES ('SOFTCONE', '791-2405-00001', '791', 'salah qty')",
          "SELECT korvan_db3.proc_update_po('PO-1')",
          "SELECT korvan_db3.proc_lap_keluargw('2024-01-01', '2024-01-31')",
          "DELETE FROM korvan_db3.item WHERE kd_item = '10.00009' AND "
          "korvan_db3.versi_hapus('korvan_db3.item', '10.00009', 2)"}) {
        const Outcome o = run(m_op, QString::fromLatin1(sql));
        QVERIFY2(o.ok, qPrintable(QString::fromLatin1(sql) + QStringLiteral(": ") + o.describe()));
    }
    // An operator may not file a request that is approved already.
    const Outcome selfApproved =
        run(m_op, QStringLiteral("INSERT INTO korvan_db3.permintaan_unpost (no_nota, alasan, "
                                 "status) VALUES ('791-2405-00001', 'x', 'OK')"));
    QCOMPARE(selfApproved.sqlState, QStringLiteral("42501"));
    // Exactly one request is expected: the one filed above, with status BARU and the operator
    // recorded as its filer. The slot must run before approvedUnpostRequestUnpostsTheDocument,
    // which files more.
    QCOMPARE(scalar(m_op, QStringLiteral("SELECT string_agg(status || '/' || opr_insert, ',') FROM "
                                         "korvan_db3.permintaan_unpost"))
                 .toString(),
             QStringLiteral("BARU/") + m_roles[0]);
}

// The ADMIN menu type is created and deleted again within the loop, so later slots never see it.
void TestAccess::administratorKeepsRightsAndLockDate() {
    for (const char* sql : {"INSERT INTO korvan_db3.menu_tipe VALUES ('ADMIN', 'semua')",
                            "UPDATE korvan_db3.vuser_menu SET hak_export = '1'",
                            "UPDATE korvan_db1.hak_jam SET jam1 = '1100', jam2 = '1300'",
                            "UPDATE korvan_db3.tutup_buku SET transaksi = '2023-12-31'",
                            "DELETE FROM korvan_db3.menu_tipe WHERE tipe = 'ADMIN'"}) {
        const Outcome o = run(m_admin, QString::fromLatin1(sql));
        QVERIFY2(o.ok, qPrintable(QString::fromLatin1(sql) + QStringLiteral(": ") + o.describe()));
    }
    // The lock date row says who moved it.
    QCOMPARE(scalar(m_admin, QStringLiteral("SELECT opr_update = current_user AND tgl_update IS "
                                            "NOT NULL FROM korvan_db3.tutup_buku"))
                 .toBool(),
             true);
    // Sets the lock date back to NULL, so the documents posted by later slots meet no lock date.
    QVERIFY(run(m_admin, QStringLiteral("UPDATE korvan_db3.tutup_buku SET transaksi = NULL")).ok);
}

// An operator files a request; the administrator's approval unposts the document and marks the
// request done. A request that cannot be carried out is not marked.
void TestAccess::approvedUnpostRequestUnpostsTheDocument() {
    // A soft-cone result ("791") for the item seeded in initTestCase. Its line puts 5 in qty1 and
    // 4 in qty2 at place 10-00000.
    const qint64 doc = insertHeader(m_op, QStringLiteral("bukti"),
                                    {{"kd_transaksi", "791"}, {"tgl", "2024-06-03 08:00:00"}});
    insertLine(m_op, QStringLiteral("bukti_detail"),
               {{"ibukti", doc},
                {"kd_item", "10.00001"},
                {"kd_sub_lokasi", "10-00000"},
                {"qty1", 5},
                {"qty2", 4}});
    // Posting bumps versi and sets ispost together with the document number from fno_urut. That
    // number is then read back for the request.
    QVERIFY(run(m_op,
                QStringLiteral("UPDATE korvan_db3.bukti SET versi = versi + 1, ispost = '1', no_nota = "
                               "korvan_db3.fno_urut('791', '-', tgl::date, ibukti) "
                               "WHERE ibukti = ?"),
                {doc})
                .ok);
    const QString number =
        scalar(m_op, QStringLiteral("SELECT no_nota FROM korvan_db3.bukti WHERE ibukti = ?"), {doc})
            .toString();

    // insertRow returns the key column given last, here the request's no_tiket.
    const qint64 ticket = insertRow(m_op, QStringLiteral("permintaan_unpost"),
                                    {{"jenis", "SOFTCONE"},
                                     {"no_nota", number},
                                     {"kd_transaksi", "791"},
                                     {"alasan", "qty salah"}},
                                    QStringLiteral("no_tiket"));
    // Names a document number that no document has, so approving this request cannot be carried
    // out.
    const qint64 bogus =
        insertRow(m_op, QStringLiteral("permintaan_unpost"),
                  {{"jenis", "SOFTCONE"}, {"no_nota", "791-2406-99999"}, {"alasan", "salah ketik"}},
                  QStringLiteral("no_tiket"));

    // Approval by the administrator is expected to unpost the document, remove its gd_stok rows
    // and mark the request SUKSES with the administrator as its last updater.
    Outcome o = run(m_admin,
                    QStringLiteral("UPDATE korvan_db3.permintaan_unpost SET status = 'OK', "
                                   "pesan_admin = 'ok' WHERE no_tiket = ?"),
                    {ticket});
    QVERIFY2(o.ok, qPrintable(o.describe()));
    QCOMPARE(
        scalar(m_op, QStringLiteral("SELECT ispost FROM korvan_db3.bukti WHERE ibukti = ?"), {doc})
            .toString(),
        QStringLiteral("0"));
    QCOMPARE(scalar(m_op,
                    QStringLiteral("SELECT count(*) FROM korvan_db3.gd_stok WHERE ibukti = ?"),
                    {doc})
                 .toInt(),
             0);
    QCOMPARE(scalar(m_op,
                    QStringLiteral("SELECT status || '/' || opr_update FROM "
                                   "korvan_db3.permintaan_unpost WHERE no_tiket = ?"),
                    {ticket})
                 .toString(),
             QStringLiteral("SUKSES/") + m_roles[1]);

    // o.message is the first error line without its "ERROR:  " prefix, so the whole server message
    // is compared exactly.
    o = run(
        m_admin,
        QStringLiteral("UPDATE korvan_db3.permintaan_unpost SET status = 'OK' WHERE no_tiket = ?"),
        {ticket});
    QCOMPARE(o.message, QStringLiteral("Status SUKSES tidak bisa dieksekusi lagi !"));

    // This approval fails with SQLSTATE TS003, and the check below expects the request to stay
    // BARU.
    o = run(
        m_admin,
        QStringLiteral("UPDATE korvan_db3.permintaan_unpost SET status = 'OK' WHERE no_tiket = ?"),
        {bogus});
    QCOMPARE(o.sqlState, QStringLiteral("TS003"));
    QCOMPARE(
        scalar(m_op,
               QStringLiteral("SELECT status FROM korvan_db3.permintaan_unpost WHERE no_tiket = ?"),
               {bogus})
            .toString(),
        QStringLiteral("BARU"));
}

// A user gets a rights row for each entry of the user's menu type, entries added later included;
// moving the user to another type replaces the rows; rights edited per user stay.
void TestAccess::rightsRowsFollowTheMenuType() {
    // Returns one "type|component|input|export" string per rights row of the user, sorted, so
    // whole lists can be compared.
    const auto rights = [&](const QString& user) {
        return rows(m_admin,
                    QStringLiteral("SELECT concat_ws('|', d.tipe, d.nama_component, m.hak_input, "
                                   "m.hak_export) FROM korvan_db3.vuser_menu m "
                                   "JOIN korvan_db3.menu_tipe_detail d ON d.imenu = m.imenu WHERE "
                                   "m.vuser = ? ORDER BY 1"),
                    {user});
    };
    for (const char* sql :
         {"INSERT INTO korvan_db3.menu_tipe VALUES ('KEPALA', 'kepala regu'), ('STAF', 'staf')",
          "INSERT INTO korvan_db3.menu_tipe_detail (tipe, nama_component, hak_browse, hak_input, "
          "hak_export, hak_design) VALUES "
          "('KEPALA', 'HasilMesin1', '1', '1', '1', '0'), ('KEPALA', 'PindahLokasi32', '1', '1', "
          "'0', '0'), "
          "('STAF', 'HasilMesin1', '1', '0', '0', '0')",
          "INSERT INTO korvan_db3.vuser (vuser, tipe, isaktif) VALUES ('budi', 'KEPALA', '1')"})
        QVERIFY2(run(m_admin, QString::fromLatin1(sql)).ok, sql);
    // Budi gets one row per KEPALA entry, with hak_input and hak_export copied from the type:
    // PindahLokasi32 starts with export 0.
    QCOMPARE(rights(QStringLiteral("budi")),
             (QStringList{"KEPALA|HasilMesin1|1|1", "KEPALA|PindahLokasi32|1|0"}));

    // A per-user edit: export on PindahLokasi32 becomes 1 for budi only.
    QVERIFY(run(m_admin, QStringLiteral("UPDATE korvan_db3.vuser_menu SET hak_export = '1' WHERE "
                                        "vuser = 'budi' AND imenu = "
                                        "(SELECT imenu FROM korvan_db3.menu_tipe_detail WHERE tipe "
                                        "= 'KEPALA' AND nama_component = 'PindahLokasi32')"))
                .ok);
    QVERIFY(run(m_admin, QStringLiteral("INSERT INTO korvan_db3.menu_tipe_detail (tipe, "
                                        "nama_component, hak_input, hak_export) "
                                        "VALUES ('KEPALA', 'Koreksi1', '1', '0')"))
                .ok);
    // The entry added to KEPALA appears for budi as Koreksi1|1|0, while the edited PindahLokasi32
    // row keeps its 1.
    QCOMPARE(rights(QStringLiteral("budi")),
             (QStringList{"KEPALA|HasilMesin1|1|1", "KEPALA|Koreksi1|1|0",
                          "KEPALA|PindahLokasi32|1|1"}));

    QVERIFY(run(m_admin,
                QStringLiteral("UPDATE korvan_db3.vuser SET tipe = 'STAF' WHERE vuser = 'budi'"))
                .ok);
    // Moving budi to STAF leaves only STAF's single entry, with its 0/0, and the KEPALA rows, the
    // edited one included, are gone.
    QCOMPARE(rights(QStringLiteral("budi")), QStringList{"STAF|HasilMesin1|0|0"});
}

// The new account is a login in tarsel_operator; a name that is not a plain identifier is refused
// before anything reaches a statement.
void TestAccess::newAccountsComeFromTheAdministratorsRoutine() {
    // The name is added to m_roles before the account is made, so cleanup drops it even if a check
    // below fails.
    const QString user = (QStringLiteral("baru_") + m_db->name()).left(30);
    m_roles << user;
    Outcome o = run(m_admin, QStringLiteral("SELECT korvan_db3.buat_user(?, ?)"),
                    {user, QStringLiteral("sandi-awal")});
    QVERIFY2(o.ok, qPrintable(o.describe()));
    // Logging in with the new password shows that the routine created a working login.
    QSqlDatabase fresh =
        m_db->connectAs(user, QStringLiteral("sandi-awal"), QStringLiteral("fresh"));
    QCOMPARE(scalar(fresh,
                    QStringLiteral("SELECT pg_has_role(current_user, 'tarsel_operator', 'MEMBER') "
                                   "AND NOT pg_has_role(current_user, 'tarsel_admin', 'MEMBER')"))
                 .toBool(),
             true);
    fresh.close();

    // A second account with the same name is refused with 42710.
    o = run(m_admin, QStringLiteral("SELECT korvan_db3.buat_user(?, ?)"),
            {user, QStringLiteral("lain")});
    QCOMPARE(o.sqlState, QStringLiteral("42710"));
    // A name with a semicolon, one with a capital letter and an empty name are each refused with
    // 22023.
    for (const QString& bad :
         {QStringLiteral("x; DROP ROLE postgres"), QStringLiteral("Besar"), QString()}) {
        o = run(m_admin, QStringLiteral("SELECT korvan_db3.buat_user(?, ?)"),
                {bad, QStringLiteral("pw")});
        QCOMPARE(o.sqlState, QStringLiteral("22023"));
    }
    // A password of only a space is refused with the same code.
    o = run(m_admin, QStringLiteral("SELECT korvan_db3.buat_user(?, ?)"),
            {QStringLiteral("tanpa_sandi"), QStringLiteral(" ")});
    QCOMPARE(o.sqlState, QStringLiteral("22023"));
}

// Runs the suite without a GUI application object, since only database connections are needed.
QTEST_GUILESS_MAIN(TestAccess)
#include "tst_access.moc"
