// Server guards on documents: a posted document refuses every change through plain SQL, whoever
// sends it, until it is unposted; the transaction lock date refuses writes in the locked period.

#include "DbHelpers.h"
#include "TestDb.h"

#include <QtTest>
#include <thread>

using namespace dbtest;

namespace {

// The four header tables every guard case runs on. init builds one posted and one open document in
// each. The refusal data makes one operator row per table and statement.
const QStringList kTables{QStringLiteral("bukti"), QStringLiteral("bukti4"),
                          QStringLiteral("bukti_mkl"), QStringLiteral("bukti2")};

// Gives the transaction code a table's documents are saved and numbered under. Any name not
// matched falls through to "810", which is what bukti2, the last entry of kTables, gets. For
// example, codeOf("bukti_mkl") returns "797".
QString codeOf(const QString& table) {
    if (table == QLatin1String("bukti"))
        return QStringLiteral("791");
    if (table == QLatin1String("bukti4"))
        return QStringLiteral("881");
    if (table == QLatin1String("bukti_mkl"))
        return QStringLiteral("797");
    return QStringLiteral("810");
}

// Fills the {I} placeholder so that the "add a line" statement names an item column the line table
// has: kd_konstruksi for bukti2, kd_item for the other three.
QString itemColumnOf(const QString& table) {
    return table == QLatin1String("bukti2") ? QStringLiteral("kd_konstruksi")
                                            : QStringLiteral("kd_item");
}

// Builds one complete line for the given header. The columns differ per table: bukti2 takes
// kd_konstruksi, satuan and no_order; bukti4 fills qty6; bukti_mkl fills two sub-locations with
// qty2 and qty7. bukti's item 10.00001 is the one initTestCase seeded raw yarn for.
QVariantMap lineOf(const QString& table, qint64 header) {
    if (table == QLatin1String("bukti2"))
        return {{"ibukti", header},  {"kd_konstruksi", "K01"},
                {"satuan", "METER"}, {"no_order", "O1"},
                {"qty1", 2},         {"qty2", 30}};
    if (table == QLatin1String("bukti"))
        return {{"ibukti", header},
                {"kd_item", "10.00001"},
                {"kd_sub_lokasi", "10-00000"},
                {"qty1", 12.5},
                {"qty2", 10}};
    if (table == QLatin1String("bukti4"))
        return {{"ibukti", header},
                {"kd_item", "30.00001"},
                {"kd_sub_lokasi", "30-00000"},
                {"qty1", 12.5},
                {"qty6", 10}};
    return {{"ibukti", header},
            {"kd_item", "21.00001"},
            {"kd_sub_lokasi", "21-20000"},
            {"kd_sub_lokasi2", "40-10000"},
            {"qty2", 12.5},
            {"qty7", 10}};
}

// The document and its lines as one text, and its movements: what must stay as it was.
QString snapshot(QSqlDatabase db, const QString& table, qint64 id) {
    // Joins four parts into one text: the header as JSON, its lines as a JSON array ordered by
    // ibukti_detail ('[]' when there are none), and its row counts in gd_stok and gd_stok2. The id
    // is pasted in as text for every $1, not bound. If the header row is gone, the first subselect
    // is NULL, so the whole concatenation is NULL and differs from any earlier non-empty snapshot.
    return scalar(db,
                  QStringLiteral(
                      "SELECT (SELECT to_jsonb(h)::text FROM korvan_db3.%1 h WHERE ibukti = $1) || "
                      "(SELECT coalesce(jsonb_agg(d ORDER BY ibukti_detail), '[]')::text FROM "
                      "korvan_db3.%2 d WHERE ibukti = $1) || "
                      "(SELECT count(*) FROM korvan_db3.gd_stok WHERE ibukti = $1)::text || "
                      "(SELECT count(*) FROM korvan_db3.gd_stok2 WHERE ibukti = $1)::text")
                      .arg(table, lineTableOf(table))
                      .replace(QLatin1String("$1"), QString::number(id)))
        .toString();
}

} // namespace

// Qt Test runs initTestCase once, then init before each test function and before each data row,
// then cleanupTestCase. Every row therefore starts from fixtures freshly built in m_docs.
class TestGuards : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void postedDocumentRefusesEveryChange_data();
    void postedDocumentRefusesEveryChange();
    void whatStaysAllowed();
    void lockDateRefusesWrites_data();
    void lockDateRefusesWrites();
    void postingWaitsForALineBeingAdded_data();
    void postingWaitsForALineBeingAdded();

private:
    // Holds the ids of the posted header and its single line, of the open header beside it and its
    // line, and the number the posted header got when make posted it.
    struct Fixture {
        qint64 posted = 0, postedLine = 0, open = 0, openLine = 0;
        QString number;
    };
    Fixture make(const QString& table, const QString& date);

    // Owns the test database. cleanupTestCase releases it before dropping the logins.
    std::unique_ptr<TestDb> m_db;
    // Login names from createLogin. Index 0 is the operator; index 1 is the administrator, who
    // also holds tarsel_operator and tarsel_admin.
    QStringList m_roles;
    QSqlDatabase m_op;
    QSqlDatabase m_admin;
    // One fixture per name in kTables, rebuilt by init for every case.
    QMap<QString, Fixture> m_docs;
};

// Runs once. It creates the database, seeds places and stock, then makes two logins and one
// connection for each, which all later cases share.
void TestGuards::initTestCase() {
    m_db = std::make_unique<TestDb>(QStringLiteral("guards"));
    seedPlaces(*m_db);
    // The soft-cone results posted here take raw yarn that was issued to winding.
    seedRawYarnInProcess(*m_db, QStringLiteral("10.00001"), 1e6);
    seedRawYarnInProcess(*m_db, QStringLiteral("10.00002"), 1e6);
    m_roles << createLogin(*m_db, QStringLiteral("op"), QStringLiteral("op-pass"));
    m_roles << createLogin(*m_db, QStringLiteral("adm"), QStringLiteral("adm-pass"),
                           {QStringLiteral("tarsel_operator"), QStringLiteral("tarsel_admin")});
    m_op = m_db->connectAs(m_roles[0], QStringLiteral("op-pass"), QStringLiteral("op"));
    m_admin = m_db->connectAs(m_roles[1], QStringLiteral("adm-pass"), QStringLiteral("adm"));
}

// Clears both connection handles first, then destroys the database, then drops the logins: the
// reverse of the order initTestCase built them in.
void TestGuards::cleanupTestCase() {
    m_op = QSqlDatabase();
    m_admin = QSqlDatabase();
    m_db.reset();
    dropLogins(m_roles);
}

// A posted and an open document (one line each) in every table pair.
TestGuards::Fixture TestGuards::make(const QString& table, const QString& date) {
    // Posting is one UPDATE that bumps versi, sets ispost and takes the number from fno_urut
    // (fno_urut2 for bukti2), with code, date and id bound in that order. A failed posting throws,
    // since every case built on the fixture would otherwise work on a document that is not posted.
    Fixture f;
    const QString code = codeOf(table);
    f.posted = insertHeader(m_op, table, {{"kd_transaksi", code}, {"tgl", date}});
    f.postedLine = insertLine(m_op, lineTableOf(table), lineOf(table, f.posted));
    const Outcome posted =
        run(m_op,
            QStringLiteral("UPDATE korvan_db3.%1 SET versi = versi + 1, ispost = '1', no_nota = korvan_db3.%2(?, '-', "
                           "?::date, ibukti) WHERE ibukti = ?")
                .arg(table, table == QLatin1String("bukti2") ? QStringLiteral("fno_urut2")
                                                             : QStringLiteral("fno_urut")),
            {code, date, f.posted});
    if (!posted.ok)
        throw std::runtime_error(posted.describe().toStdString());
    // Reads back the number the posting stored. The unpost routine later names the document by it.
    f.number = scalar(m_op, QStringLiteral("SELECT no_nota FROM korvan_db3.%1 WHERE ibukti = ?")
                                .arg(table),
                      {f.posted})
                   .toString();
    // The second document gets the same code and date but stays open. It is the target of "move a
    // line out" and the source of "move a line in".
    f.open = insertHeader(m_op, table, {{"kd_transaksi", code}, {"tgl", date}});
    f.openLine = insertLine(m_op, lineTableOf(table), lineOf(table, f.open));
    return f;
}

void TestGuards::init() {
    // The lock date is cleared before the loop, because the unpost routine is refused for a locked
    // document. Every posted document is unposted before the deletes, because a posted header
    // refuses DELETE.
    m_db->exec(QStringLiteral("UPDATE korvan_db3.tutup_buku SET transaksi = NULL; "
                              "SELECT set_config('tarsel.unpost', '', false); "
                              "DO $$ DECLARE n text; BEGIN "
                              "FOR n IN SELECT no_nota FROM korvan_db3.vdokumen WHERE ispost = '1' "
                              "LOOP PERFORM korvan_db3.unpost(n); END LOOP; "
                              "END $$; "
                              "DELETE FROM korvan_db3.bukti; DELETE FROM korvan_db3.bukti4; DELETE "
                              "FROM korvan_db3.bukti_mkl; "
                              "DELETE FROM korvan_db3.bukti2;"));
    m_docs.clear();
    // All fixtures are dated 6 May 2024, after the March lock date that the lock-date case sets.
    for (const QString& t : kTables)
        m_docs.insert(t, make(t, QStringLiteral("2024-05-06 08:00:00")));
}

// Statements against a posted document P (line PL) with an open one U (line UL) beside it;
// "@" separates statements run one after the other on the same connection, the last must fail.
void TestGuards::postedDocumentRefusesEveryChange_data() {
    // Each row names the table, the role that sends the statement, and the statement with its
    // placeholders.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("who");
    QTest::addColumn<QString>("statement");

    // Placeholders: {T} is the header table, {L} its line table, {I} its item column, {P} and {U}
    // the posted and open headers, {PL} and {UL} their lines. The mark case writes tarsel.unpost
    // by hand before unposting, and must still be refused.
    const QList<QPair<const char*, const char*>> statements{
        {"change remark", "UPDATE korvan_db3.{T} SET keterangan = 'diubah' WHERE ibukti = {P}"},
        {"change date",
         "UPDATE korvan_db3.{T} SET tgl = tgl + interval '1 day' WHERE ibukti = {P}"},
        {"unpost by hand", "UPDATE korvan_db3.{T} SET ispost = '0' WHERE ibukti = {P}"},
        {"unpost with the routine's mark set by hand",
         "SELECT set_config('tarsel.unpost', '{T}:{P}', false)@UPDATE korvan_db3.{T} SET ispost = "
         "'0' WHERE ibukti = {P}"},
        {"clear the number", "UPDATE korvan_db3.{T} SET no_nota = NULL WHERE ibukti = {P}"},
        {"renumber", "UPDATE korvan_db3.{T} SET no_nota = 'X-0000-00001' WHERE ibukti = {P}"},
        {"delete", "DELETE FROM korvan_db3.{T} WHERE ibukti = {P}"},
        {"add a line", "INSERT INTO korvan_db3.{L} (ibukti, {I}) VALUES ({P}, 'X')"},
        {"change a line", "UPDATE korvan_db3.{L} SET qty1 = 99 WHERE ibukti_detail = {PL}"},
        {"delete a line", "DELETE FROM korvan_db3.{L} WHERE ibukti_detail = {PL}"},
        {"move a line out", "UPDATE korvan_db3.{L} SET ibukti = {U} WHERE ibukti_detail = {PL}"},
        {"move a line in", "UPDATE korvan_db3.{L} SET ibukti = {P} WHERE ibukti_detail = {UL}"},
    };
    // Twelve statements on four tables give 48 operator rows, named like "bukti4, delete,
    // operator".
    for (const QString& table : kTables)
        for (const auto& [name, sql] : statements)
            QTest::addRow("%s, %s, operator", qPrintable(table), name)
                << table << "operator" << QString::fromLatin1(sql);
    // The same twelve statements are sent by the administrator on bukti only, twelve rows more, so
    // the guard is shown to refuse the stronger role too.
    for (const auto& [name, sql] : statements)
        QTest::addRow("bukti, %s, administrator", name)
            << "bukti"
            << "administrator" << QString::fromLatin1(sql);
}

void TestGuards::postedDocumentRefusesEveryChange() {
    QFETCH(QString, table);
    QFETCH(QString, who);
    QFETCH(QString, statement);
    // The fixture init built for this row's table. Its ids fill the placeholders below.
    const Fixture& f = m_docs[table];
    QSqlDatabase db = who == QLatin1String("operator") ? m_op : m_admin;
    statement.replace(QLatin1String("{T}"), table)
        .replace(QLatin1String("{L}"), lineTableOf(table))
        .replace(QLatin1String("{I}"), itemColumnOf(table))
        .replace(QLatin1String("{PL}"), QString::number(f.postedLine))
        .replace(QLatin1String("{UL}"), QString::number(f.openLine))
        .replace(QLatin1String("{P}"), QString::number(f.posted))
        .replace(QLatin1String("{U}"), QString::number(f.open));

    // Read through the superuser connection, so the comparison sees the whole rows whatever the
    // tested role may read.
    const QString before = snapshot(m_db->superuser(), table, f.posted);
    Outcome o;
    // Each part runs in turn and o keeps only the last Outcome. Earlier parts, such as the
    // set_config, only prepare the session.
    for (const QString& s : statement.split(QLatin1Char('@')))
        o = run(db, s);
    // set_config with false sets the value for the whole session. It is emptied here, or it would
    // stay on m_op or m_admin for later rows.
    run(db, QStringLiteral("SELECT set_config('tarsel.unpost', '', false)"));

    // TS001 and the exact message identify the posted-document guard. The snapshot must then equal
    // the one taken before.
    QCOMPARE(o.sqlState, QStringLiteral("TS001"));
    QCOMPARE(o.message, QStringLiteral("Maaf, sudah di-POST !, tidak bisa diubah..."));
    QCOMPARE(snapshot(m_db->superuser(), table, f.posted), before);
}

// Around the guards: a change that changes nothing, the first number of a document posted
// without one, every change of an open document, and the unpost routine.
void TestGuards::whatStaysAllowed() {
    const Fixture& f = m_docs[QStringLiteral("bukti")];
    // Setting keterangan to itself with versi + 1 on the posted document is accepted.
    QVERIFY(
        run(m_op,
            QStringLiteral("UPDATE korvan_db3.bukti SET versi = versi + 1, keterangan = keterangan WHERE ibukti = ?"),
            {f.posted})
            .ok);

    // Inserted already posted and without a number: the case where a posted document must still
    // receive its first number.
    const qint64 late =
        insertHeader(m_op, QStringLiteral("bukti"),
                     {{"kd_transaksi", "791"}, {"tgl", "2024-05-07 08:00:00"}, {"ispost", "1"}});
    // The first numbering of that document succeeds. The identical statement a second time is
    // refused with TS006, because the document now has a number.
    Outcome o = run(m_op,
                    QStringLiteral("UPDATE korvan_db3.bukti SET versi = versi + 1, no_nota = "
                                   "korvan_db3.fno_urut('791', '-', tgl::date, ibukti) WHERE ibukti = ?"),
                    {late});
    QVERIFY2(o.ok, qPrintable(o.describe()));
    o = run(m_op,
            QStringLiteral("UPDATE korvan_db3.bukti SET versi = versi + 1, no_nota = korvan_db3.fno_urut('791', '-', "
                           "tgl::date, ibukti) WHERE ibukti = ?"),
            {late});
    QCOMPARE(o.sqlState, QStringLiteral("TS006"));

    // Four writes on the open document, each expected to succeed: change the header, change the
    // line, add a line with item 10.00002, then delete the header under the versi_hapus condition
    // with its current versi.
    for (QString s :
         {QStringLiteral("UPDATE korvan_db3.bukti SET versi = versi + 1, keterangan = 'baru', tgl = tgl + interval '1 "
                         "hour' WHERE ibukti = {U}"),
          QStringLiteral("UPDATE korvan_db3.bukti_detail SET versi = versi + 1, qty1 = 3 WHERE ibukti_detail = {UL}"),
          QStringLiteral(
              "INSERT INTO korvan_db3.bukti_detail (ibukti, kd_item) VALUES ({U}, '10.00002')"),
          QStringLiteral("DELETE FROM korvan_db3.bukti WHERE ibukti = {U} AND "
                         "korvan_db3.versi_hapus('korvan_db3.bukti', '{U}', versi)")}) {
        s.replace(QLatin1String("{UL}"), QString::number(f.openLine))
            .replace(QLatin1String("{U}"), QString::number(f.open));
        o = run(m_op, s);
        QVERIFY2(o.ok, qPrintable(o.describe()));
    }
    // After the header is deleted none of its lines remain, including the added one.
    QCOMPARE(scalar(m_op,
                    QStringLiteral("SELECT count(*) FROM korvan_db3.bukti_detail WHERE ibukti = ?"),
                    {f.open})
                 .toInt(),
             0);

    // The administrator unposts by number. The line of the formerly posted document can then be
    // changed like any open line.
    o = run(m_admin, QStringLiteral("SELECT korvan_db3.unpost(?)"), {f.number});
    QVERIFY2(o.ok, qPrintable(o.describe()));
    QVERIFY(
        run(m_op,
            QStringLiteral("UPDATE korvan_db3.bukti_detail SET versi = versi + 1, qty1 = 1 WHERE ibukti_detail = ?"),
            {f.postedLine})
            .ok);
    // Unposting keeps the number; posting again reuses it.
    QVERIFY(run(m_op, QStringLiteral("UPDATE korvan_db3.bukti SET versi = versi + 1, ispost = '1' WHERE ibukti = ?"),
                {f.posted})
                .ok);
    // The ledger row of the reposted document carries f.number, the number it kept through the
    // unpost.
    QCOMPARE(scalar(m_op, QStringLiteral("SELECT no_nota FROM korvan_db3.gd_stok WHERE ibukti = ?"),
                    {f.posted})
                 .toString(),
             f.number);
}

// The lock date is 31 March 2024. L is an open document and LP a posted one (number N) of
// 15 March, made before the lock; A is an open document of 10 April.
void TestGuards::lockDateRefusesWrites_data() {
    // Twelve rows, each naming the role, the statement and whether a refusal is expected. {L}, {A}
    // and {N} are filled from the documents the test makes.
    QTest::addColumn<QString>("who");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("refused");

    // The lock date is locked up to its last second: 23:59:59 on 31 March is refused, while
    // 00:00:00 on 1 April, a later row, is allowed.
    QTest::addRow("new document on the lock date")
        << "operator"
        << "INSERT INTO korvan_db3.bukti (kd_transaksi, tgl) VALUES ('791', '2024-03-31 23:59:59')"
        << true;
    QTest::addRow("new document before it")
        << "operator"
        << "INSERT INTO korvan_db3.bukti (kd_transaksi, tgl) VALUES ('791', '2024-01-02 08:00:00')"
        << true;
    // A bukti4 insert shows the lock holds on more than one header table.
    QTest::addRow("new warehouse document before it")
        << "operator"
        << "INSERT INTO korvan_db3.bukti4 (kd_transaksi, tgl) VALUES ('881', '2024-02-02 08:00:00')"
        << true;
    QTest::addRow("change a locked document")
        << "operator"
        << "UPDATE korvan_db3.bukti SET versi = versi + 1, keterangan = 'x' WHERE ibukti = {L}" << true;
    // Moving the April document A back into March is refused, even though A itself lies after the
    // lock date.
    QTest::addRow("move a document into the locked period")
        << "operator"
        << "UPDATE korvan_db3.bukti SET versi = versi + 1, tgl = '2024-03-30 08:00:00' WHERE ibukti = {A}" << true;
    QTest::addRow("post a locked document")
        << "operator"
        << "UPDATE korvan_db3.bukti SET versi = versi + 1, ispost = '1' WHERE ibukti = {L}" << true;
    QTest::addRow("delete a locked document")
        << "operator"
        << "DELETE FROM korvan_db3.bukti WHERE ibukti = {L}" << true;
    QTest::addRow("add a line to it")
        << "operator"
        << "INSERT INTO korvan_db3.bukti_detail (ibukti, kd_item) VALUES ({L}, '10.00002')" << true;
    QTest::addRow("change its line")
        << "operator"
        << "UPDATE korvan_db3.bukti_detail SET versi = versi + 1, qty1 = 1 WHERE ibukti = {L}" << true;
    // The only administrator row: the unpost routine is refused for a document of the locked
    // period as well.
    QTest::addRow("unpost a locked document") << "administrator"
                                              << "SELECT korvan_db3.unpost('{N}')" << true;
    QTest::addRow("new document the day after")
        << "operator"
        << "INSERT INTO korvan_db3.bukti (kd_transaksi, tgl) VALUES ('791', '2024-04-01 00:00:00')"
        << false;
    QTest::addRow("change a document after it")
        << "operator"
        << "UPDATE korvan_db3.bukti SET versi = versi + 1, keterangan = 'x' WHERE ibukti = {A}" << false;
}

void TestGuards::lockDateRefusesWrites() {
    QFETCH(QString, who);
    QFETCH(QString, statement);
    QFETCH(bool, refused);

    // Made before the lock date is set, because afterwards its insert and posting would be refused
    // themselves. init's fixtures of 6 May stay outside the lock.
    const Fixture locked = make(QStringLiteral("bukti"), QStringLiteral("2024-03-15 08:00:00"));
    const qint64 after = insertHeader(m_op, QStringLiteral("bukti"),
                                      {{"kd_transaksi", "791"}, {"tgl", "2024-04-10 08:00:00"}});
    // The lock date is set to 31 March only after both March documents and the April one exist.
    QVERIFY(
        run(m_admin, QStringLiteral("UPDATE korvan_db3.tutup_buku SET transaksi = '2024-03-31'"))
            .ok);

    // {L} is the open March document, {A} the April one, and {N} the number of the posted March
    // document.
    statement.replace(QLatin1String("{L}"), QString::number(locked.open))
        .replace(QLatin1String("{A}"), QString::number(after))
        .replace(QLatin1String("{N}"), locked.number);
    // Both March documents, posted and open, are snapshotted together, so a refused write must
    // leave both untouched.
    const QString before = snapshot(m_db->superuser(), QStringLiteral("bukti"), locked.posted) +
                           snapshot(m_db->superuser(), QStringLiteral("bukti"), locked.open);
    const Outcome o = run(who == QLatin1String("operator") ? m_op : m_admin, statement);
    // Allowed rows only need to succeed; nothing else is compared for them.
    if (!refused) {
        QVERIFY2(o.ok, qPrintable(o.describe()));
        return;
    }
    // The message carries the document's date in the middle. So only its start and its end, which
    // gives the lock date as 31-03-2024, are checked.
    QCOMPARE(o.sqlState, QStringLiteral("TS002"));
    QVERIFY2(o.message.startsWith(QLatin1String("Maaf, transaksi tanggal ")) &&
                 o.message.endsWith(QLatin1String(
                     "sudah dikunci (Kunci Transaksi s/d 31-03-2024), tidak bisa diubah !")),
             qPrintable(o.message));
    QCOMPARE(snapshot(m_db->superuser(), QStringLiteral("bukti"), locked.posted) +
                 snapshot(m_db->superuser(), QStringLiteral("bukti"), locked.open),
             before);
}

// Two workstations at once: one adds a line to an open document while the other posts it. Who
// comes second waits for the first; a line that got in before the posting is in the ledger, a
// line that comes after the posting is refused. Never is a line on a posted document missing
// from the ledger.
void TestGuards::postingWaitsForALineBeingAdded_data() {
    // The two rows decide which statement takes the header first: the line insert or the posting.
    QTest::addColumn<bool>("lineFirst");
    QTest::addRow("line first, posting waits") << true;
    QTest::addRow("posting first, line waits") << false;
}

void TestGuards::postingWaitsForALineBeingAdded() {
    QFETCH(bool, lineFirst);
    const Fixture& f = m_docs[QStringLiteral("bukti")];
    // The posting sets ispost without a number. addLine puts a second line, with item 10.00002, on
    // the open document.
    const QString post =
        QStringLiteral("UPDATE korvan_db3.bukti SET versi = versi + 1, ispost = '1' WHERE ibukti = %1").arg(f.open);
    const QString addLine =
        QStringLiteral(
            "INSERT INTO korvan_db3.bukti_detail (ibukti, kd_item, kd_sub_lokasi, qty1, qty2) "
            "VALUES (%1, '10.00002', '10-00000', 7, 3)")
            .arg(f.open);

    // The first statement runs in an open transaction here; the second on its own connection.
    QVERIFY(m_op.transaction());
    // The first statement runs on m_op inside the transaction just begun, so its locks stay held
    // until the commit below.
    const Outcome first = run(m_op, lineFirst ? addLine : post);
    QVERIFY2(first.ok, qPrintable(first.describe()));
    Outcome second;
    // The second connection is made, used, closed and removed inside the thread, because a Qt
    // database connection may be used only from the thread that created it. The inner block
    // destroys the handle before removeDatabase. second is written here and read only after the
    // join.
    std::jthread other([&] {
        const QString name = QStringLiteral("second_workstation");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setHostName(TestDb::host());
            db.setPort(TestDb::port());
            db.setDatabaseName(m_db->name());
            db.setUserName(m_roles[1]);
            db.setPassword(QStringLiteral("adm-pass"));
            // Logs in as the administrator. If the connection cannot open, second records the
            // connection error and the checks below fail on it.
            second = db.open() ? run(db, lineFirst ? post : addLine) : failed(db.lastError());
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    });
    // Should a check below fail, the open transaction ends before the other thread is joined.
    struct EndFirst {
        QSqlDatabase db;
        bool open = true;
        ~EndFirst() {
            if (open)
                db.rollback();
        }
    } endFirst{m_op};
    // The second statement waits for the first transaction's lock on the header.
    QTRY_VERIFY_WITH_TIMEOUT(
        scalar(m_db->superuser(),
               QStringLiteral(
                   "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                   "AND usename = ? AND wait_event_type = 'Lock'"),
               {m_roles[1]})
                .toInt() == 1,
        20000);
    // Disarms the guard so the transaction is committed rather than rolled back, which releases
    // the second statement; then waits for its thread.
    endFirst.open = false;
    QVERIFY(m_op.commit());
    other.join();

    // Line first: the posting then sees both lines and succeeds. Posting first: the insert meets a
    // posted document and gets TS001.
    if (lineFirst) {
        QVERIFY2(second.ok, qPrintable(second.describe()));
    } else {
        QCOMPARE(second.sqlState, QStringLiteral("TS001"));
    }
    // Every line of the posted document is in the ledger, and nothing else of it.
    QCOMPARE(scalar(m_op,
                    QStringLiteral("SELECT count(*) FROM korvan_db3.bukti_detail WHERE ibukti = ?"),
                    {f.open})
                 .toInt(),
             lineFirst ? 2 : 1);
    // The ledger row count equals the line count in both orders: 2 when the line went first, 1
    // otherwise.
    QCOMPARE(scalar(m_op,
                    QStringLiteral("SELECT count(*) FROM korvan_db3.gd_stok WHERE ibukti = ?"),
                    {f.open})
                 .toInt(),
             lineFirst ? 2 : 1);
}

QTEST_GUILESS_MAIN(TestGuards)
#include "tst_guards.moc"
