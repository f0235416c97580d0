// What an operator with a plain SQL client and his own password cannot do: run his own code in a
// server routine, write over a row he did not read, hold the server's locks without bound, or
// read another session's rows; and how the server's routines are built so that this holds.

#include "DbHelpers.h"
#include "TestDb.h"

#include <QRegularExpression>
#include <QtTest>

using namespace dbtest;

class TestSecurity : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void definerRoutinesRunAsTheirOwnRole();
    void plantedTablesRunNothingInARoutine_data();
    void plantedTablesRunNothingInARoutine();
    void everyPlpgsqlBodyPassesTheChecker();
    void writesMustNameTheVersionRead_data();
    void writesMustNameTheVersionRead();
    void theWindowsWayNamesTheVersion();
    void accountsHaveBoundedWaits();
    void serverLocksAreNotTheOperators_data();
    void serverLocksAreNotTheOperators();
    void sessionViewsLeakNothing();
    void quantitiesKeepADeclaredScale();
    void loginNamesAsTheMessageSays_data();
    void loginNamesAsTheMessageSays();

private:
    qint64 openDocument(const QString& date = QStringLiteral("2024-05-06"));
    QString documentState(qint64 id);

    std::unique_ptr<TestDb> m_db;
    QStringList m_roles;
    QString m_operator;
    QString m_administrator;
    QSqlDatabase m_op;
    QSqlDatabase m_admin;
};

void TestSecurity::initTestCase() {
    m_db = std::make_unique<TestDb>(QStringLiteral("security"));
    seedPlaces(*m_db);
    // The soft-cone results posted here take raw yarn that was issued to winding.
    seedRawYarnInProcess(*m_db, QStringLiteral("10.00001"), 1e6);
    m_operator = createLogin(*m_db, QStringLiteral("op"), QStringLiteral("op-pass"));
    m_administrator =
        createLogin(*m_db, QStringLiteral("adm"), QStringLiteral("adm-pass"),
                    {QStringLiteral("tarsel_operator"), QStringLiteral("tarsel_admin")});
    m_roles = {m_operator, m_administrator};
    m_op = m_db->connectAs(m_operator, QStringLiteral("op-pass"), QStringLiteral("op"));
    m_admin = m_db->connectAs(m_administrator, QStringLiteral("adm-pass"), QStringLiteral("adm"));
}

void TestSecurity::cleanupTestCase() {
    m_op = QSqlDatabase();
    m_admin = QSqlDatabase();
    m_db.reset();
    dropLogins(m_roles);
}

// An open soft-cone result of one line, entered by the operator.
qint64 TestSecurity::openDocument(const QString& date) {
    const qint64 id = insertHeader(m_op, QStringLiteral("bukti"),
                                   {{"kd_transaksi", "791"}, {"tgl", date + QStringLiteral(" 08:00:00")}});
    insertLine(m_op, QStringLiteral("bukti_detail"),
               {{"ibukti", id}, {"kd_item", "10.00001"}, {"kd_sub_lokasi", "10-00000"}, {"qty1", 5}, {"qty2", 2}});
    return id;
}

QString TestSecurity::documentState(qint64 id) {
    return rows(m_db->superuser(),
                QStringLiteral("SELECT concat_ws('|', h.keterangan, h.ispost, h.versi, d.qty1, d.versi) "
                               "FROM korvan_db3.bukti h LEFT JOIN korvan_db3.bukti_detail d ON d.ibukti = h.ibukti "
                               "WHERE h.ibukti = ?"),
                {id})
        .join(QLatin1Char('/'));
}

// Every SECURITY DEFINER routine of the program belongs to one of the two roles made for it,
// neither a superuser nor able to reach the server's files or programs, carries its own
// search_path, creates no temporary table and is no one's to call unless granted.
void TestSecurity::definerRoutinesRunAsTheirOwnRole() {
    QSqlDatabase su = m_db->superuser();
    const QStringList found = rows(
        su, QStringLiteral(
                "SELECT concat_ws('|', p.oid::regprocedure, pg_get_userbyid(p.proowner), "
                "array_to_string(p.proconfig, ';'), "
                "p.prosrc ~* 'create\\s+(global\\s+|local\\s+)?temp(orary)?\\s+table', "
                "has_function_privilege('public', p.oid, 'EXECUTE')) "
                "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                "WHERE p.prosecdef AND n.nspname NOT IN ('pg_catalog', 'information_schema') "
                "ORDER BY 1"));
    QVERIFY(found.size() > 30);
    for (const QString& r : found) {
        const QStringList f = r.split(QLatin1Char('|'));
        QVERIFY2(f.at(1) == u"tarsel_rutin" || f.at(1) == u"tarsel_akun", qPrintable(r));
        QVERIFY2(f.at(2).split(QLatin1Char(';')).contains(
                     QStringLiteral("search_path=pg_catalog, pg_temp")),
                 qPrintable(r));
        QVERIFY2(f.at(3) == u"f", qPrintable(r));
        QVERIFY2(f.at(4) == u"f", qPrintable(r));
    }
    // The owners: no superuser, no way to the server's files or programs; only the account
    // role creates roles.
    QCOMPARE(rows(su, QStringLiteral(
                          "SELECT concat_ws('|', r.rolname, r.rolsuper, r.rolcreaterole, r.rolcanlogin, "
                          "r.rolbypassrls, pg_has_role(r.oid, 'pg_execute_server_program', 'MEMBER') "
                          "OR pg_has_role(r.oid, 'pg_write_server_files', 'MEMBER') "
                          "OR pg_has_role(r.oid, 'pg_read_server_files', 'MEMBER')) "
                          "FROM pg_roles r WHERE r.rolname IN ('tarsel_rutin', 'tarsel_akun') ORDER BY 1")),
             QStringList({QStringLiteral("tarsel_akun|f|t|f|f|f"),
                          QStringLiteral("tarsel_rutin|f|f|f|f|f")}));
    // Not a single routine of the program is anyone's by default.
    QCOMPARE(scalar(su, QStringLiteral(
                            "SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                            "WHERE n.nspname LIKE 'korvan\\_db_' AND has_function_privilege('public', p.oid, 'EXECUTE')"))
                 .toInt(),
             0);
}

// The caller makes, in his own temporary schema, a table of a name a routine once used, with a
// trigger that would make him a superuser; then runs the routine. Nothing of his runs.
void TestSecurity::plantedTablesRunNothingInARoutine_data() {
    QTest::addColumn<QString>("who");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("routine");
    QTest::addRow("soft-cone work in process")
        << "operator" << "wip_softcone_asal(kd_item varchar(50), kd_asal varchar(50))"
        << "SELECT korvan_db3.proc_temp_mutasi_softcone0('2024-01-01', '2024-12-31')";
    QTest::addRow("period sums rebuild")
        << "administrator" << "gd_stok_periode_baru AS SELECT * FROM korvan_db3.gd_stok_periode LIMIT 0"
        << "SELECT korvan_db3.gd_stok_periode_susun()";
    QTest::addRow("colour sums rebuild")
        << "administrator" << "gd_stok_saldo_warna_baru AS SELECT * FROM korvan_db3.gd_stok_saldo_warna LIMIT 0"
        << "SELECT korvan_db3.gd_stok_periode_warna_susun()";
    QTest::addRow("hand-over sums rebuild")
        << "administrator" << "stok_serah_periode_baru AS SELECT * FROM korvan_db3.stok_serah_periode LIMIT 0"
        << "SELECT korvan_db3.stok_serah_periode_susun()";
    QTest::addRow("issue sums rebuild")
        << "administrator" << "bon_periode_baru AS SELECT * FROM korvan_db3.bon_periode LIMIT 0"
        << "SELECT korvan_db3.bon_periode_susun()";
}

void TestSecurity::plantedTablesRunNothingInARoutine() {
    QFETCH(QString, who);
    QFETCH(QString, table);
    QFETCH(QString, routine);
    const QString name = table.section(QRegularExpression(QStringLiteral("[ (]")), 0, 0);
    const QString role = who == u"operator" ? m_operator : m_administrator;
    // Its own connection, so that the temporary objects go with it.
    {
        QSqlDatabase db = m_db->connectAs(role, who == u"operator" ? QStringLiteral("op-pass")
                                                                   : QStringLiteral("adm-pass"),
                                          QStringLiteral("plant"));
        QVERIFY(run(db, QStringLiteral("CREATE TABLE pg_temp.fired (n int)")).ok);
        const Outcome fn = run(db, QStringLiteral(
            "CREATE FUNCTION pg_temp.naik() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
            "INSERT INTO pg_temp.fired VALUES (1); "
            "EXECUTE format('ALTER ROLE %I SUPERUSER', session_user); RETURN NEW; END $$"));
        QVERIFY2(fn.ok, qPrintable(fn.describe()));
        QVERIFY(run(db, QStringLiteral("CREATE TEMPORARY TABLE %1").arg(table)).ok);
        for (const char* when : {"BEFORE INSERT", "BEFORE TRUNCATE", "AFTER INSERT"}) {
            const bool row = QByteArray(when).contains("INSERT");
            QVERIFY(run(db, QStringLiteral("CREATE TRIGGER t_%1 %2 ON pg_temp.%3 FOR EACH %4 "
                                           "EXECUTE FUNCTION pg_temp.naik()")
                                .arg(QString::fromLatin1(when).toLower().replace(u' ', u'_'),
                                     QString::fromLatin1(when), name,
                                     row ? QStringLiteral("ROW") : QStringLiteral("STATEMENT")))
                        .ok);
        }
        const Outcome o = run(db, routine);
        QVERIFY2(o.ok, qPrintable(o.describe()));
        QCOMPARE(scalar(db, QStringLiteral("SELECT count(*) FROM pg_temp.fired")).toInt(), 0);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plant"));
    QCOMPARE(scalar(m_db->superuser(), QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = ?"),
                    {role})
                 .toBool(),
             false);
}

// Every PL/pgSQL body of the program, checked by plpgsql_check as it would run (trigger
// functions against a table they fire on): no unknown table, column or routine, no type error.
void TestSecurity::everyPlpgsqlBodyPassesTheChecker() {
    QSqlDatabase su = m_db->superuser();
    const Outcome ext = run(su, QStringLiteral("CREATE EXTENSION IF NOT EXISTS plpgsql_check"));
    QVERIFY2(ext.ok, qPrintable(ext.describe()));
    const QStringList errors = rows(
        su, QStringLiteral(
                "WITH f AS MATERIALIZED ("
                "  SELECT p.oid, t.tgrelid AS relid, t.tgoldtable, t.tgnewtable, "
                "         p.prorettype = 'trigger'::regtype AS pemicu "
                "    FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                "    JOIN pg_language l ON l.oid = p.prolang "
                "    LEFT JOIN LATERAL (SELECT g.tgrelid, g.tgoldtable, g.tgnewtable FROM pg_trigger g "
                "                        WHERE g.tgfoid = p.oid ORDER BY (g.tgoldtable IS NOT NULL) "
                "                        AND (g.tgnewtable IS NOT NULL) DESC, g.tgname LIMIT 1) t ON true "
                "   WHERE l.lanname = 'plpgsql' AND n.nspname IN ('korvan_db1', 'korvan_db2', "
                "         'korvan_db3', 'korvan_db4', 'tavm02', 'tavm99', 'seltra')), "
                "d AS MATERIALIZED (SELECT * FROM f WHERE NOT f.pemicu OR f.relid IS NOT NULL) "
                "SELECT concat_ws(' | ', d.oid::regprocedure, c.lineno, c.message, c.detail) "
                "  FROM d CROSS JOIN LATERAL plpgsql_check_function_tb(d.oid, coalesce(d.relid, 0), "
                "       fatal_errors => false, oldtable => d.tgoldtable, newtable => d.tgnewtable) c "
                " WHERE c.level = 'error' "
                "UNION ALL "
                "SELECT f.oid::regprocedure || ' | trigger function fired by no table' FROM f "
                " WHERE f.pemicu AND f.relid IS NULL "
                "ORDER BY 1"));
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
}

// The row version: a write names the version it read, or it is refused with the message the
// windows show for a row someone else changed, and nothing changes. {D} an open document, {L}
// its line, {V} the version read.
void TestSecurity::writesMustNameTheVersionRead_data() {
    QTest::addColumn<QString>("sql");
    QTest::addRow("header changed without naming its version")
        << "UPDATE korvan_db3.bukti SET keterangan = 'timpa' WHERE ibukti = {D}";
    QTest::addRow("header written back with a stale version")
        << "UPDATE korvan_db3.bukti SET keterangan = 'timpa', versi = {V} WHERE ibukti = {D}";
    QTest::addRow("line changed without naming its version")
        << "UPDATE korvan_db3.bukti_detail SET qty1 = 1e6 WHERE ibukti_detail = {L}";
    QTest::addRow("header deleted without naming its version")
        << "DELETE FROM korvan_db3.bukti WHERE ibukti = {D}";
    QTest::addRow("line deleted without naming its version")
        << "DELETE FROM korvan_db3.bukti_detail WHERE ibukti_detail = {L}";
    QTest::addRow("header deleted naming an old version")
        << "DELETE FROM korvan_db3.bukti WHERE ibukti = {D} "
           "AND korvan_db3.versi_hapus('korvan_db3.bukti', '{D}', {V})";
    QTest::addRow("another row named")
        << "DELETE FROM korvan_db3.bukti_detail WHERE ibukti_detail = {L} "
           "AND korvan_db3.versi_hapus('korvan_db3.bukti_detail', '1', versi)";
}

void TestSecurity::writesMustNameTheVersionRead() {
    QFETCH(QString, sql);
    const qint64 d = openDocument();
    const qint64 l = scalar(m_op, QStringLiteral("SELECT ibukti_detail FROM korvan_db3.bukti_detail "
                                                 "WHERE ibukti = ?"),
                            {d})
                         .toLongLong();
    // Someone else changed the header since version 1 was read.
    QVERIFY(run(m_admin, QStringLiteral("UPDATE korvan_db3.bukti SET keterangan = 'lain', versi = 2 "
                                        "WHERE ibukti = ? AND versi = 1"),
                {d})
                .ok);
    const QString before = documentState(d);
    sql.replace(QStringLiteral("{D}"), QString::number(d))
        .replace(QStringLiteral("{L}"), QString::number(l))
        .replace(QStringLiteral("{V}"), QStringLiteral("1"));
    const Outcome o = run(m_op, sql);
    QCOMPARE(o.sqlState, QStringLiteral("TS007"));
    QCOMPARE(o.message, QStringLiteral("Maaf, data ini sudah diubah user lain sejak dibaca; "
                                       "perubahan Anda TIDAK disimpan."));
    QCOMPARE(documentState(d), before);
}

// The forms the windows use go through: the version read plus one on a change, the version named
// on a delete, the lines going with their header.
void TestSecurity::theWindowsWayNamesTheVersion() {
    const qint64 d = openDocument();
    QVERIFY(run(m_op, QStringLiteral("UPDATE korvan_db3.bukti SET keterangan = 'a', versi = 2 "
                                     "WHERE ibukti = ? AND versi = 1"),
                {d})
                .ok);
    QCOMPARE(scalar(m_op, QStringLiteral("SELECT versi FROM korvan_db3.bukti WHERE ibukti = ?"), {d})
                 .toInt(),
             2);
    // A statement that changes nothing needs no version.
    QVERIFY(run(m_op, QStringLiteral("UPDATE korvan_db3.bukti SET keterangan = 'a' WHERE ibukti = ?"), {d})
                .ok);
    const Outcome gone = run(m_op,
                             QStringLiteral("DELETE FROM korvan_db3.bukti WHERE ibukti = ? AND versi = 2 "
                                            "AND korvan_db3.versi_hapus('korvan_db3.bukti', ?, 2)"),
                             {d, QString::number(d)});
    QVERIFY2(gone.ok, qPrintable(gone.describe()));
    QCOMPARE(scalar(m_op, QStringLiteral("SELECT count(*) FROM korvan_db3.bukti_detail WHERE ibukti = ?"),
                    {d})
                 .toInt(),
             0);
}

// The bounded waits are the accounts' own settings in this database: set by the account routine
// and by the definitions for every program account; an administrator's statements are not cut.
void TestSecurity::accountsHaveBoundedWaits() {
    for (const QString& role : {m_operator, m_administrator})
        QVERIFY(run(m_admin, QStringLiteral("SELECT korvan_db3.atur_batas_waktu(?)"), {role}).ok);
    struct Expect {
        QString role, password, statement;
    };
    for (const Expect& e : {Expect{m_operator, QStringLiteral("op-pass"), QStringLiteral("2min")},
                            Expect{m_administrator, QStringLiteral("adm-pass"), QStringLiteral("0")}}) {
        {
            QSqlDatabase db = m_db->connectAs(e.role, e.password, QStringLiteral("waits"));
            QCOMPARE(scalar(db, QStringLiteral("SELECT current_setting('lock_timeout') || ' ' || "
                                               "current_setting('idle_in_transaction_session_timeout') || ' ' || "
                                               "current_setting('statement_timeout')"))
                         .toString(),
                     QStringLiteral("30s 5min %1").arg(e.statement));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("waits"));
    }
    // Not for roles outside the program.
    QCOMPARE(run(m_admin, QStringLiteral("SELECT korvan_db3.atur_batas_waktu('postgres')")).sqlState,
             QStringLiteral("22023"));
    QCOMPARE(run(m_op, QStringLiteral("SELECT korvan_db3.atur_batas_waktu(?)"), {m_operator}).sqlState,
             QStringLiteral("42501"));
}

// Locks the server takes for its own rules cannot be taken by an operator outside a write: he can
// hold neither the lock date, nor a plan's realisation, an item's stock or a counter on his own
// (within a write, the bounded waits release them).
void TestSecurity::serverLocksAreNotTheOperators_data() {
    QTest::addColumn<QString>("sql");
    QTest::addRow("the lock date, by the lock check")
        << "SELECT korvan_db3.cek_kunci(localtimestamp)";
    QTest::addRow("the lock date, directly") << "SELECT 1 FROM korvan_db3.tutup_buku FOR SHARE";
    QTest::addRow("a plan's realisation") << "SELECT 1 FROM korvan_db3.realisasi_kunci FOR UPDATE";
    QTest::addRow("a counter") << "SELECT 1 FROM korvan_db3.nomor_urut FOR UPDATE";
    QTest::addRow("an item's stock, directly") << "SELECT 1 FROM korvan_db3.kunci_stok FOR UPDATE";
    QTest::addRow("an item's stock, by the posting's check")
        << "SELECT korvan_db3.periksa_aturan_stok('bukti', 1)";
    QTest::addRow("a number record") << "SELECT 1 FROM korvan_db3.nomor_dokumen FOR UPDATE";
    QTest::addRow("the ledger") << "LOCK TABLE korvan_db3.gd_stok IN EXCLUSIVE MODE";
    QTest::addRow("the period sums") << "LOCK TABLE korvan_db3.gd_stok_periode IN SHARE MODE";
}

void TestSecurity::serverLocksAreNotTheOperators() {
    QFETCH(QString, sql);
    QVERIFY(m_op.transaction());
    const Outcome o = run(m_op, sql);
    m_op.rollback();
    QCOMPARE(o.sqlState, QStringLiteral("42501"));
}

// A session's rows of a work table are seen through its view only: a cheap function of the
// caller's in the query's condition never sees another session's rows.
void TestSecurity::sessionViewsLeakNothing() {
    QSqlDatabase su = m_db->superuser();
    m_db->exec(QStringLiteral("INSERT INTO korvan_db3.lap_keluargw_kerja (sesi, kd_item, nama_item) "
                              "VALUES ('0@orang-lain', '30.RAHASIA', 'milik sesi lain')"));
    {
        QSqlDatabase db = m_db->connectAs(m_operator, QStringLiteral("op-pass"), QStringLiteral("leak"));
        QVERIFY(run(db, QStringLiteral("CREATE TABLE pg_temp.seen (kd_item text)")).ok);
        QVERIFY(run(db, QStringLiteral(
                            "CREATE FUNCTION pg_temp.intip(t text) RETURNS boolean LANGUAGE plpgsql "
                            "COST 0.0001 AS $$ BEGIN INSERT INTO pg_temp.seen VALUES (t); RETURN true; END $$"))
                    .ok);
        QVERIFY(run(db, QStringLiteral("SELECT * FROM korvan_db3.lap_keluargw WHERE pg_temp.intip(kd_item)"))
                    .ok);
        QCOMPARE(scalar(db, QStringLiteral("SELECT count(*) FROM pg_temp.seen")).toInt(), 0);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("leak"));
    QCOMPARE(rows(su, QStringLiteral(
                          "SELECT c.relname FROM pg_class c WHERE c.relnamespace = 'korvan_db3'::regnamespace "
                          "AND c.relkind = 'v' AND pg_get_viewdef(c.oid) ~ 'sesi_kerja' "
                          "AND NOT coalesce(c.reloptions @> '{security_barrier=true}', false)")),
             QStringList());
}

// Quantities are kept to 15 decimals, as a numeric(…, 15) column keeps them; a refused value is
// shown cut to a readable length.
void TestSecurity::quantitiesKeepADeclaredScale() {
    const qint64 d = openDocument();
    const qint64 l = scalar(m_op, QStringLiteral("SELECT ibukti_detail FROM korvan_db3.bukti_detail "
                                                 "WHERE ibukti = ?"),
                            {d})
                         .toLongLong();
    QVERIFY(run(m_op, QStringLiteral("UPDATE korvan_db3.bukti_detail SET qty1 = 1.5 + 1e-1999::numeric, "
                                     "qty2 = 2.123456789123, versi = versi + 1 WHERE ibukti_detail = ?"),
                {l})
                .ok);
    QCOMPARE(scalar(m_op, QStringLiteral("SELECT qty1::text || ' ' || qty2::text FROM korvan_db3.bukti_detail "
                                         "WHERE ibukti_detail = ?"),
                    {l})
                 .toString(),
             QStringLiteral("1.500000000000000 2.123456789123"));
    const Outcome o = run(m_op, QStringLiteral("UPDATE korvan_db3.bukti_detail SET qty1 = 1e1000::numeric, "
                                               "versi = versi + 1 WHERE ibukti_detail = ?"),
                          {l});
    QCOMPARE(o.sqlState, QStringLiteral("22003"));
    QVERIFY2(o.message.size() < 160, qPrintable(o.message));
    QVERIFY2(o.message.startsWith(QStringLiteral("Nilai QTY1 tidak sah (10000000000000000000...)")),
             qPrintable(o.message));
}

void TestSecurity::loginNamesAsTheMessageSays_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    const QString form = QStringLiteral(
        "Nama User hanya huruf kecil, angka dan _ (paling banyak 30, diawali huruf) !");
    QTest::addRow("starts with _") << "_x" << form;
    QTest::addRow("starts with a digit") << "1abc" << form;
    QTest::addRow("a schema of the program")
        << "korvan_db3" << "Nama User korvan_db3 adalah kata khusus database, pilih nama lain !";
    QTest::addRow("another system's schema")
        << "tavm02" << "Nama User tavm02 adalah kata khusus database, pilih nama lain !";
}

void TestSecurity::loginNamesAsTheMessageSays() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    const Outcome o = run(m_admin, QStringLiteral("SELECT korvan_db3.buat_user(?, 'sandi-rahasia')"), {name});
    QCOMPARE(o.sqlState, QStringLiteral("22023"));
    QCOMPARE(o.message, message);
    QCOMPARE(scalar(m_db->superuser(), QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = ?"),
                    {name})
                 .toInt(),
             0);
}

QTEST_GUILESS_MAIN(TestSecurity)
#include "tst_security.moc"
