// The master data as the server guards it: an operator with a SQL client and his own password
// changes a master only with the input right of a menu entry whose window writes it, gets codes
// trimmed and items in their department's form, stores no NaN or infinite number, and can neither
// delete nor re-code a row that documents use; what the windows do stays allowed. The table of
// menu entries per master agrees with the menu catalogue.

#include "DbHelpers.h"
#include "TestDb.h"
#include "app/MenuCatalog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace dbtest;

namespace {

// Tests run in one database that initTestCase seeds once as superuser. It creates three logins,
// builds menu type OPR from the menu catalogue, gives two of the logins user rows, and takes two
// input rights away from the operator. The private slots run in declaration order and share that
// database, so each test sees what earlier ones left behind. operatorRefused needs 1X, B02 and
// 10.01077 as seeded, before withTheInputRightWhatTheWindowsDo deletes 1X and renames B02.
// itemNamedMeanwhileIsNotDeleted runs last and deletes 10.01077 by its current version, whatever
// earlier tests set it to.
const QString kPassword = QStringLiteral("jaga-pass");

// A fingerprint of a table's rows, to show that a refused statement changed nothing.
QString fingerprint(QSqlDatabase db, const QString& table) {
    // Each row is cast to text and the rows are joined in text order, so two reads of the same
    // rows give the same hash whatever order the table returns them in. string_agg over an empty
    // table gives NULL, so coalesce turns that into '-', which still compares equal before and
    // after. The table name is spliced in with arg, so it must be a plain schema-qualified name
    // like those in the data rows.
    return scalar(db, QStringLiteral("SELECT coalesce(md5(string_agg(t::text, ',' ORDER BY "
                                     "t::text)), '-') FROM %1 t")
                          .arg(table))
        .toString();
}

// The menu as "Buat Menu" stores it.
QString menuJson() {
    QJsonArray menu;
    // One JSON object per catalogue entry, holding its component name, its caption with the first
    // accelerator removed and its level. setInput later finds menu rows by that same component
    // name.
    for (const MenuCatalog::Entry& e : MenuCatalog::entries())
        menu.append(QJsonObject{{QStringLiteral("nama_component"), e.componentName},
                                {QStringLiteral("nama_menu"),
                                 MenuCatalog::removeFirstAccelerator(e.caption)},
                                {QStringLiteral("lvl"), e.lvl}});
    return QString::fromUtf8(QJsonDocument(menu).toJson(QJsonDocument::Compact));
}

} // namespace

// Tests share one database and its rows, and the slots run in the order declared below, so
// changing that order can break the cases that expect seeded codes to exist.
class TestJagaMaster : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void operatorRefused_data();
    void operatorRefused();
    void loginWithoutRightsRowsChangesNoMaster();
    void administratorHeldToOwnRows();
    void withTheInputRightWhatTheWindowsDo();
    void menuTableAgreesWithTheCatalogue();
    void itemNamedMeanwhileIsNotDeleted();

private:
    void setInput(const QString& user, const QString& component, const QString& value);

    // m_roles holds the created role names in creation order: index 0 is the operator, 1 the login
    // with no user row, 2 the administrator. The tests pick logins by these indexes.
    std::unique_ptr<TestDb> m_db;
    QStringList m_roles;
    QSqlDatabase m_op;
    QSqlDatabase m_plain;
    QSqlDatabase m_admin;
};

// Builds the whole fixture. setInput and the document must come after the user rows, and the
// connections come last.
void TestJagaMaster::initTestCase() {
    m_db = std::make_unique<TestDb>(QStringLiteral("jagamaster"));
    seedPlaces(*m_db);
    // createLogin returns the role name it made; the name is stored so cleanupTestCase can drop
    // it.
    m_roles << createLogin(*m_db, QStringLiteral("op"), kPassword);
    m_roles << createLogin(*m_db, QStringLiteral("polos"), kPassword);
    // The administrator gets tarsel_admin as well as tarsel_operator, so
    // administratorHeldToOwnRows can show that the extra role does not bypass the rights rows.
    m_roles << createLogin(*m_db, QStringLiteral("adm"), kPassword,
                           {QStringLiteral("tarsel_operator"), QStringLiteral("tarsel_admin")});
    QSqlDatabase su = m_db->superuser();
    // Group 1X belongs to department 10 and has no sub-groups or items, so it can later be moved
    // or deleted. Item 10.01076 is used by the document below, 10.01077 stays unused, and 30.00001
    // belongs to department 30, whose right is cut. Colour B02 and division 320 are likewise left
    // unused.
    for (const char* sql : {
             "INSERT INTO korvan_db3.divisi (kd_div, nama_divisi, lvl) VALUES ('310', 'DYEING', 1), "
             "('320', 'KOSONG', 1)",
             "INSERT INTO korvan_db3.menu_tipe VALUES ('OPR', 'operator')",
             "INSERT INTO korvan_db3.satuan VALUES ('KG', 'KILOGRAM'), ('PC', 'PCS')",
             "INSERT INTO korvan_db3.kelompok VALUES ('10', 'SOFTCONE', '10'), ('30', 'WARNA', "
             "'30'), ('1X', 'KOSONG', '10')",
             "INSERT INTO korvan_db3.sub_kelompok VALUES ('B20', 'CD 20/1', '10'), ('W20', "
             "'CD 20/1', '30')",
             "INSERT INTO korvan_db3.item (kd_item, kd_jns_item, kd_sub_kel, kd_kel, kd_satuan, "
             "nama_item, isfixed, min_stok, rasio) VALUES "
             "('10.01076', '10', 'B20', '10', 'KG', 'SOFTCONE 20/1', '1', 0, 0.05), "
             "('10.01077', '10', 'B20', '10', 'KG', 'SOFTCONE 30/1', '1', 0, 0.05), "
             "('30.00001', '30', 'W20', '30', 'KG', 'WARNA 20/1', '1', 0, 1.25)",
             "INSERT INTO korvan_db3.warna_baru (kd_warna, warna, isfixed) VALUES ('A01', 'MERAH', "
             "'1'), ('B02', 'BIRU', '1')",
             "INSERT INTO korvan_db3.transaksi (kd_transaksi, nama_transaksi) VALUES ('791', "
             "'HASIL MESIN'), ('799', 'KOREKSI')"})
        m_db->exec(QString::fromLatin1(sql));
    // Must run before setInput: setInput finds menu rows through menu_tipe_detail.nama_component,
    // so no detail rows would mean nothing to update.
    QVERIFY(run(su, QStringLiteral("SELECT korvan_db3.proc_buat_menu_tipe('OPR', cast(? as jsonb))"),
                {menuJson()})
                .ok);
    // The operator and the administrator have every right of the type; the plain login has no
    // user row at all.
    for (const QString& user : {m_roles[0], m_roles[2]})
        QVERIFY(run(su, QStringLiteral("INSERT INTO korvan_db3.vuser (vuser, tipe, kd_div) VALUES "
                                       "(?, 'OPR', '310')"),
                    {user})
                    .ok);
    // The operator keeps no items of the colour-yarn warehouse and no places of drying.
    setInput(m_roles[0], QStringLiteral("BengkeldanPeralatan1"), QStringLiteral("0"));
    setInput(m_roles[0], QStringLiteral("N22LokasiProsesMesinPengeringan1"), QStringLiteral("0"));

    // A document of department 10 uses item 10.01076, place 10-00000, colour A01, unit KG and
    // division 310.
    const qint64 doc = insertHeader(su, QStringLiteral("bukti"),
                                    {{"kd_transaksi", "791"},
                                     {"tgl", "2024-06-03 08:00:00"},
                                     {"kd_div", "310"}});
    // This single line makes item 10.01076, place 10-00000, colour A01 and unit KG count as used,
    // which the 23503 cases in operatorRefused rely on.
    insertLine(su, QStringLiteral("bukti_detail"),
               {{"ibukti", doc},
                {"kd_item", "10.01076"},
                {"kd_sub_lokasi", "10-00000"},
                {"kd_warna", "A01"},
                {"kd_satuan", "KG"},
                {"qty1", 5}});

    // The connections are opened after seeding, so each session starts with the rights and rows
    // already in place.
    m_op = m_db->connectAs(m_roles[0], kPassword, QStringLiteral("op"));
    m_plain = m_db->connectAs(m_roles[1], kPassword, QStringLiteral("polos"));
    m_admin = m_db->connectAs(m_roles[2], kPassword, QStringLiteral("adm"));
}

// The connection handles are dropped before the TestDb is reset, so no open handle outlives the
// database it points at. The logins are dropped last, once no connection uses them.
void TestJagaMaster::cleanupTestCase() {
    m_op = QSqlDatabase();
    m_plain = QSqlDatabase();
    m_admin = QSqlDatabase();
    m_db.reset();
    dropLogins(m_roles);
}

void TestJagaMaster::setInput(const QString& user, const QString& component,
                              const QString& value) {
    // Sets hak_input on every vuser_menu row of the user whose menu entry has the given component
    // name; value is the text '0' or '1'.
    const Outcome o = run(m_db->superuser(),
                          QStringLiteral("UPDATE korvan_db3.vuser_menu v SET hak_input = ? FROM "
                                         "korvan_db3.menu_tipe_detail d WHERE d.imenu = v.imenu "
                                         "AND v.vuser = ? AND d.nama_component = ?"),
                          {value, user, component});
    QVERIFY2(o.ok, qPrintable(o.describe()));
}

// An empty message column means only the SQL state is compared, as in the duplicate-key cases
// where the server's own wording is not checked.
void TestJagaMaster::operatorRefused_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("sqlState");
    QTest::addColumn<QString>("message");
    const QString noRight = QStringLiteral("Maaf, Anda tidak berhak mengubah data ini !");
    const QString newItem = QStringLiteral(
        "INSERT INTO korvan_db3.item (kd_item, kd_jns_item, kd_sub_kel, kd_kel, kd_satuan, "
        "nama_item, isfixed, min_stok) VALUES ('%1', '10', 'B20', '10', 'KG', 'BARU', '0', 0)");
    auto add = [](const char* name, const char* table, const QString& sql, const char* state,
                  const QString& message) {
        QTest::newRow(name) << QString::fromLatin1(table) << sql << QString::fromLatin1(state)
                            << message;
    };
    // Builds the in-use refusal text; the table name is passed in upper case, as the server's
    // message shows it.
    auto used = [](const char* table) {
        return QStringLiteral("Data ini masih dipakai di data %1, tidak bisa dihapus atau diubah !")
            .arg(QString::fromLatin1(table));
    };

    // Rights: the department's item and place windows, the windows that write nothing.
    add("item of a department without the right", "korvan_db3.item",
        QStringLiteral("UPDATE korvan_db3.item SET nama_item = 'X' WHERE kd_item = '30.00001'"),
        "42501", noRight);
    // An insert is checked against the department of the new row: kd_jns_item '30' needs the right
    // that was cut, even though the row does not exist yet.
    add("new item of that department", "korvan_db3.item",
        QStringLiteral("INSERT INTO korvan_db3.item (kd_item, kd_jns_item, kd_sub_kel, kd_kel, "
                       "kd_satuan, nama_item, isfixed, min_stok) VALUES ('30.00002', '30', "
                       "'W20', '30', 'KG', 'X', '0', 0)"),
        "42501", noRight);
    // Moving 10.01077 into department 30 is refused by the right of the target department, not the
    // right of the one it comes from.
    add("item moved into that department", "korvan_db3.item",
        QStringLiteral("UPDATE korvan_db3.item SET kd_jns_item = '30' WHERE kd_item = '10.01077'"),
        "42501", noRight);
    // Recipe lines of item 30.00001 fall under its department's right, even though kd_item2 names
    // an item of department 10.
    add("its recipe lines", "korvan_db3.item_detail",
        QStringLiteral("INSERT INTO korvan_db3.item_detail (kd_item, kd_item2, qty) VALUES "
                       "('30.00001', '10.01077', 1)"),
        "42501", noRight);
    add("its sub-groups", "korvan_db3.sub_kelompok",
        QStringLiteral("DELETE FROM korvan_db3.sub_kelompok WHERE kd_sub_kel = 'W20'"), "42501",
        noRight);
    // Place 22-00000 comes from seedPlaces; its right was cut by the second setInput.
    add("a place of drying", "korvan_db3.sub_lokasi",
        QStringLiteral("UPDATE korvan_db3.sub_lokasi SET eff = 1 WHERE kd_sub_lokasi = '22-00000'"),
        "42501", noRight);
    add("item kinds: no window writes them", "korvan_db3.jns_item",
        QStringLiteral("INSERT INTO korvan_db3.jns_item (kd_jns_item, jns_brg) VALUES ('99', 'X')"),
        "42501", noRight);
    add("the old colour list", "korvan_db3.warna",
        QStringLiteral("INSERT INTO korvan_db3.warna (kd_warna, warna) VALUES ('Z9', 'X')"),
        "42501", noRight);

    // Keys the windows never change; codes in use.
    add("item renamed (its document lines orphaned)", "korvan_db3.item",
        QStringLiteral("UPDATE korvan_db3.item SET kd_item = '10.09999' WHERE kd_item = '10.01076'"),
        "42501", QStringLiteral("Kode barang 10.01076 sudah tersimpan, tidak bisa diganti !"));
    // Contrasts with the line above: the item code cannot change even when no document uses it, so
    // the refusal is 42501, not 23503.
    add("unused item renamed", "korvan_db3.item",
        QStringLiteral("UPDATE korvan_db3.item SET kd_item = '10.01078' WHERE kd_item = '10.01077'"),
        "42501", QStringLiteral("Kode barang 10.01077 sudah tersimpan, tidak bisa diganti !"));
    // The operator may hold a right for department 21 as well; the move is refused by its own
    // rule, with its own message.
    add("item moved to another department of the operator", "korvan_db3.item",
        QStringLiteral("UPDATE korvan_db3.item SET kd_jns_item = '21' WHERE kd_item = '10.01077'"),
        "42501", QStringLiteral("Barang 10.01077 tidak bisa dipindah ke departemen lain !"));
    add("group moved to another department of the operator", "korvan_db3.kelompok",
        QStringLiteral("UPDATE korvan_db3.kelompok SET kd_jns_item = '21' WHERE kd_kel = '1X'"),
        "42501", QStringLiteral("Kelompok 1X tidak bisa dipindah ke departemen lain !"));
    add("sub-group moved to another group", "korvan_db3.sub_kelompok",
        QStringLiteral("UPDATE korvan_db3.sub_kelompok SET kd_kel = '1X' WHERE kd_sub_kel = 'B20'"),
        "42501", QStringLiteral("Sub kelompok B20 tidak bisa dipindah ke kelompok lain !"));
    // A delete of a used code fails as a foreign-key violation (23503), and the message names the
    // using table, here BUKTI_DETAIL.
    add("item in use deleted", "korvan_db3.item",
        QStringLiteral("DELETE FROM korvan_db3.item WHERE kd_item = '10.01076'"), "23503",
        used("BUKTI_DETAIL"));
    add("place moved to another department", "korvan_db3.sub_lokasi",
        QStringLiteral("UPDATE korvan_db3.sub_lokasi SET kd_lokasi = '21' WHERE kd_sub_lokasi = "
                       "'10-00000'"),
        "42501", QStringLiteral("Lokasi 10-00000 tidak bisa dipindah ke departemen lain !"));
    // Unlike item codes, a place code may change; here the rename fails only because 10-00000 is
    // in use (compare SC-09 to SC-10 in withTheInputRightWhatTheWindowsDo).
    add("place in use renamed", "korvan_db3.sub_lokasi",
        QStringLiteral("UPDATE korvan_db3.sub_lokasi SET kd_sub_lokasi = '10-99999' WHERE "
                       "kd_sub_lokasi = '10-00000'"),
        "23503", used("BUKTI_DETAIL"));
    add("place in use deleted", "korvan_db3.sub_lokasi",
        QStringLiteral("DELETE FROM korvan_db3.sub_lokasi WHERE kd_sub_lokasi = '10-00000'"),
        "23503", used("BUKTI_DETAIL"));
    add("colour in use renamed", "korvan_db3.warna_baru",
        QStringLiteral("UPDATE korvan_db3.warna_baru SET kd_warna = 'Z01' WHERE kd_warna = 'A01'"),
        "23503", used("BUKTI_DETAIL"));
    add("unit in use deleted", "korvan_db3.satuan",
        QStringLiteral("DELETE FROM korvan_db3.satuan WHERE kd_satuan = 'KG'"), "23503",
        used("BUKTI_DETAIL"));
    // Group 10 is named by the seeded items, so the message names ITEM rather than a document
    // table.
    add("group in use renamed", "korvan_db3.kelompok",
        QStringLiteral("UPDATE korvan_db3.kelompok SET kd_kel = '11' WHERE kd_kel = '10'"),
        "23503", used("ITEM"));
    add("division in use deleted", "korvan_db3.divisi",
        QStringLiteral("DELETE FROM korvan_db3.divisi WHERE kd_div = '310'"), "23503",
        used("BUKTI"));
    add("transaction type in use deleted", "korvan_db3.transaksi",
        QStringLiteral("DELETE FROM korvan_db3.transaksi WHERE kd_transaksi = '791'"), "23503",
        used("BUKTI"));

    // Codes and numbers.
    const QString form = QStringLiteral(
        "Kode barang %1 tidak sah ! Kode barang departemen 10 adalah \"10.\" dan nomor (paling "
        "sedikit 5 angka), paling panjang 20 karakter.");
    // "10." plus 17 nines is exactly 20 characters, which fits. The next code, however, would be
    // "10." plus 1 and 17 zeros, which is 21 characters, so this code is refused.
    add("item code whose next code overflows", "korvan_db3.item",
        newItem.arg(QStringLiteral("10.") + QString(17, QLatin1Char('9'))), "23514",
        form.arg(QStringLiteral("10.") + QString(17, QLatin1Char('9'))));
    // 3 + 47 = 50 characters; the message quotes only the first 30 of them, hence left(30) on the
    // expected text.
    add("item code of 50 characters", "korvan_db3.item",
        newItem.arg(QStringLiteral("10.") + QString(47, QLatin1Char('1'))), "23514",
        form.arg((QStringLiteral("10.") + QString(47, QLatin1Char('1'))).left(30)));
    // Its kd_jns_item is '10', so the code must start with "10."; "21." is refused even though it
    // is otherwise well formed.
    add("item code of another department", "korvan_db3.item",
        newItem.arg(QStringLiteral("21.01080")), "23514", form.arg(QStringLiteral("21.01080")));
    add("item code not a number", "korvan_db3.item", newItem.arg(QStringLiteral("10.ABCDE")),
        "23514", form.arg(QStringLiteral("10.ABCDE")));
    // Only four digits after the prefix; the form needs at least five.
    add("item code of four digits", "korvan_db3.item", newItem.arg(QStringLiteral("10.0108")),
        "23514", form.arg(QStringLiteral("10.0108")));
    // The trailing blank is trimmed, so the row becomes a second 10.01076 and fails with a
    // duplicate key (23505), not as a new look-alike code.
    add("look-alike item code with a trailing blank", "korvan_db3.item",
        newItem.arg(QStringLiteral("10.01076 ")), "23505", QString());
    // The no-break space is trimmed like a blank, so this collides with A01.
    add("look-alike colour code with a no-break space", "korvan_db3.warna_baru",
        QStringLiteral("INSERT INTO korvan_db3.warna_baru (kd_warna, isfixed) VALUES "
                       "(E'A01\\u00a0', '1')"),
        "23505", QString());
    // A tab inside the code is not trimmed but refused with its own check (23514).
    add("code with a tab inside", "korvan_db3.kelompok",
        QStringLiteral("INSERT INTO korvan_db3.kelompok VALUES (E'1\\t2', 'X', '10')"), "23514",
        QStringLiteral("Kode KD_KEL tidak sah: berisi karakter tak terlihat (tab, baris baru, "
                       "spasi khusus) !"));
    // Non-finite values fail as numeric out of range (22003); the message names the column in
    // upper case and the accepted range.
    add("NaN ratio", "korvan_db3.item",
        QStringLiteral("UPDATE korvan_db3.item SET rasio = 'NaN' WHERE kd_item = '10.01077'"),
        "22003",
        QStringLiteral("Nilai RASIO tidak sah (NaN) ! Isi angka antara -999.999.999.999 dan "
                       "999.999.999.999."));
    add("infinite ratio", "korvan_db3.item",
        QStringLiteral("UPDATE korvan_db3.item SET rasio2 = 'Infinity' WHERE kd_item = '10.01077'"),
        "22003",
        QStringLiteral("Nilai RASIO2 tidak sah (Infinity) ! Isi angka antara -999.999.999.999 dan "
                       "999.999.999.999."));
    add("infinite capacity of a machine", "korvan_db3.sub_lokasi",
        QStringLiteral("UPDATE korvan_db3.sub_lokasi SET kps = '-Infinity' WHERE kd_sub_lokasi = "
                       "'10-00000'"),
        "22003",
        QStringLiteral("Nilai KPS tidak sah (-Infinity) ! Isi angka antara -999.999.999.999 dan "
                       "999.999.999.999."));
    // A finite but negative value fails a check constraint instead (23514) and quotes the value.
    add("negative ratio", "korvan_db3.item",
        QStringLiteral("UPDATE korvan_db3.item SET rasio_cones = -1 WHERE kd_item = '10.01077'"),
        "23514", QStringLiteral("Nilai RASIO_CONES tidak boleh negatif (-1) !"));

    // Versions: a change names the version read + 1, a delete names the row's version.
    const QString changed = QStringLiteral(
        "Maaf, data ini sudah diubah user lain sejak dibaca; perubahan Anda TIDAK disimpan.");
    // Only nama_item is set, so the update names no version and is refused (TS007).
    add("change not naming the version", "korvan_db3.item",
        QStringLiteral("UPDATE korvan_db3.item SET nama_item = 'X' WHERE kd_item = '10.01077'"),
        "TS007", changed);
    // Writing back the version that was read, instead of that version plus one, counts as stale.
    add("stale version written back", "korvan_db3.item",
        QStringLiteral("UPDATE korvan_db3.item SET nama_item = 'X', versi = versi WHERE kd_item = "
                       "'10.01077'"),
        "TS007", changed);
    // A jump of two versions is refused as well; only exactly one step up is accepted.
    add("version from the future", "korvan_db3.sub_lokasi",
        QStringLiteral("UPDATE korvan_db3.sub_lokasi SET eff = 1, versi = versi + 2 WHERE "
                       "kd_sub_lokasi = '10-00000'"),
        "TS007", changed);
    // A delete must name the row's version through versi_hapus in its WHERE clause; without it the
    // delete is refused.
    add("delete naming no version", "korvan_db3.warna_baru",
        QStringLiteral("DELETE FROM korvan_db3.warna_baru WHERE kd_warna = 'B02'"), "TS007",
        changed);
    // The right row with the wrong version: B02 was seeded and never changed, so 7 does not match
    // its version.
    add("delete naming another version", "korvan_db3.warna_baru",
        QStringLiteral("DELETE FROM korvan_db3.warna_baru WHERE kd_warna = 'B02' AND "
                       "korvan_db3.versi_hapus('korvan_db3.warna_baru', 'B02', 7)"),
        "TS007", changed);
    // The version is given for A01 while the row deleted is B02, so the key named in versi_hapus
    // must match the row too.
    add("delete naming another row's version", "korvan_db3.warna_baru",
        QStringLiteral("DELETE FROM korvan_db3.warna_baru WHERE kd_warna = 'B02' AND "
                       "korvan_db3.versi_hapus('korvan_db3.warna_baru', 'A01', 1)"),
        "TS007", changed);
}

// Each refused statement must fail with the expected state and, when given, the exact message. The
// table must also hash the same before and after, so a refusal leaves no partial change.
void TestJagaMaster::operatorRefused() {
    QFETCH(QString, table);
    QFETCH(QString, statement);
    QFETCH(QString, sqlState);
    QFETCH(QString, message);
    // The fingerprint is read through the superuser so the operator's own rights cannot hide rows
    // from the check.
    const QString before = fingerprint(m_db->superuser(), table);
    const Outcome o = run(m_op, statement);
    QVERIFY2(!o.ok, qPrintable(statement));
    QCOMPARE(o.sqlState, sqlState);
    if (!message.isEmpty())
        QCOMPARE(o.message, message);
    QCOMPARE(fingerprint(m_db->superuser(), table), before);
}

// A login in tarsel_operator without a user row holds no rights: no master moves.
void TestJagaMaster::loginWithoutRightsRowsChangesNoMaster() {
    // Each of these statements is one that the operator runs successfully in
    // withTheInputRightWhatTheWindowsDo. This login, with no vuser row, gets 42501 for all of
    // them.
    for (const char* sql :
         {"INSERT INTO korvan_db3.satuan VALUES ('LB', 'LEMBAR')",
          "UPDATE korvan_db3.divisi SET nama_divisi = 'X' WHERE kd_div = '320'",
          "DELETE FROM korvan_db3.warna_baru WHERE kd_warna = 'B02'",
          "UPDATE korvan_db3.transaksi SET nama_transaksi = 'X' WHERE kd_transaksi = '799'",
          "INSERT INTO korvan_db3.konversi_kel_benang VALUES ('30.00001', NULL)"}) {
        const Outcome o = run(m_plain, QString::fromLatin1(sql));
        QVERIFY2(o.sqlState == QLatin1String("42501"), qPrintable(o.describe()));
    }
    // Repeats a refused insert to read its texts: the message is the plain refusal, and the fuller
    // text must contain the quoted string checked below.
    const Outcome o = run(m_plain, QStringLiteral("INSERT INTO korvan_db3.satuan VALUES ('LB', 'X')"));
    QCOMPARE(o.message, QStringLiteral("Maaf, Anda tidak berhak mengubah data ini !"));
    QVERIFY2(o.text.contains(QStringLiteral("\"10. WIP SoftCone\"")), qPrintable(o.text));
}

// Administrators are held to their own rights rows like anyone.
void TestJagaMaster::administratorHeldToOwnRows() {
    // The version is stepped by one so that only the right decides the outcome. After the second
    // run, 10.01077 is named ADMIN and its version has moved up by one.
    const QString rename =
        QStringLiteral("UPDATE korvan_db3.item SET nama_item = 'ADMIN', versi = versi + 1 WHERE "
                       "kd_item = '10.01077'");
    // With the right cut the administrator is refused like the operator; once the right is
    // restored the same statement succeeds.
    setInput(m_roles[2], QStringLiteral("BahanBakuBenang2"), QStringLiteral("0"));
    QCOMPARE(run(m_admin, rename).sqlState, QStringLiteral("42501"));
    setInput(m_roles[2], QStringLiteral("BahanBakuBenang2"), QStringLiteral("1"));
    const Outcome o = run(m_admin, rename);
    QVERIFY2(o.ok, qPrintable(o.describe()));
}

// What the windows do, an operator with the input right still does with SQL.
void TestJagaMaster::withTheInputRightWhatTheWindowsDo() {
    // 10.01076 and 10.01077 exist and every insert in operatorRefused was refused, so the next
    // code is 10.01077 + 1, which is 10.01078.
    const QString code =
        scalar(m_op, QStringLiteral("SELECT korvan_db3.kode_item_baru('10')")).toString();
    // The returned row shows the code stored without its blank, and the one-blank brand stored as
    // NULL.
    QCOMPARE(code, QStringLiteral("10.01078"));
    // The item window's new item, with the proposed code typed with a blank after it.
    QCOMPARE(scalar(m_op,
                    QStringLiteral("INSERT INTO korvan_db3.item (kd_item, kd_jns_item, kd_sub_kel, "
                                   "kd_kel, kd_satuan, nama_item, isfixed, min_stok, rasio, kd_merk) "
                                   "VALUES (?, '10', 'B20', '10', 'KG', 'BARU', '0', 0, 0, ' ') "
                                   "RETURNING kd_item || '|' || coalesce(kd_merk, 'NULL')"),
                    {code + QStringLiteral(" ")})
                 .toString(),
             code + QStringLiteral("|NULL"));
    // The highest code of the form takes the next number beyond five digits.
    for (const char* sql : {
             "INSERT INTO korvan_db3.item (kd_item, kd_jns_item, kd_sub_kel, kd_kel, kd_satuan, "
             "nama_item, isfixed, min_stok, rasio2) VALUES ('10.99999', '10', 'B20', '10', 'KG', "
             "'A', '0', 0, NULL), ('10.100000', '10', 'B20', '10', 'KG', 'B', '0', 0, NULL), "
             "('10.9999999999999998', '10', 'B20', '10', 'KG', 'LEBAR', '0', 0, NULL)",
             "UPDATE korvan_db3.item SET nama_item = 'BARU X', rasio = 1.25, rasio2 = 0.5, "
             "min_stok = 10, versi = 2 WHERE kd_item = '10.01078'",
             "INSERT INTO korvan_db3.item_detail (kd_item, kd_item2, qty) VALUES ('10.01078', "
             "'10.01077', 2)",
             "DELETE FROM korvan_db3.item_detail WHERE kd_item = '10.01078' AND "
             "korvan_db3.versi_hapus('korvan_db3.item_detail', iitem_detail::text, versi)",
             "DELETE FROM korvan_db3.item WHERE kd_item = '10.01078' AND "
             "korvan_db3.versi_hapus('korvan_db3.item', '10.01078', 2)",
             "DELETE FROM korvan_db3.item WHERE kd_item = '10.99999' AND "
             "korvan_db3.versi_hapus('korvan_db3.item', '10.99999', 1)",
             "DELETE FROM korvan_db3.item WHERE kd_item = '10.100000' AND "
             "korvan_db3.versi_hapus('korvan_db3.item', '10.100000', 1)",
             "DELETE FROM korvan_db3.item WHERE kd_item = '10.9999999999999998' AND "
             "korvan_db3.versi_hapus('korvan_db3.item', '10.9999999999999998', 1)",
             // Groups, sub-groups, brands and units from the item window's dialogs.
             "INSERT INTO korvan_db3.kelompok VALUES ('12', 'BARU', '10')",
             "INSERT INTO korvan_db3.sub_kelompok VALUES ('B40', 'CD 40/1', '12')",
             "UPDATE korvan_db3.sub_kelompok SET kd_sub_kel = 'B41', versi = 2 WHERE kd_sub_kel = "
             "'B40'",
             "DELETE FROM korvan_db3.sub_kelompok WHERE kd_sub_kel = 'B41' AND "
             "korvan_db3.versi_hapus('korvan_db3.sub_kelompok', 'B41', 2)",
             "DELETE FROM korvan_db3.kelompok WHERE kd_kel = '12' AND "
             "korvan_db3.versi_hapus('korvan_db3.kelompok', '12', 1)",
             "DELETE FROM korvan_db3.kelompok WHERE kd_kel = '1X' AND "
             "korvan_db3.versi_hapus('korvan_db3.kelompok', '1X', 1)",
             "INSERT INTO korvan_db3.merk VALUES ('MTL', 'MERTALANA', '10')",
             "UPDATE korvan_db3.satuan SET satuan = 'PIECES', versi = 2 WHERE kd_satuan = 'PC'",
             // Places of the operator's departments, a colour renamed as the colour window does.
             "INSERT INTO korvan_db3.sub_lokasi (kd_lokasi, kd_sub_lokasi, jns_lokasi, kps) VALUES "
             "('10', 'SC-09', 'MESIN', 2.5)",
             "UPDATE korvan_db3.sub_lokasi SET kd_sub_lokasi = 'SC-10', eff = 85, versi = 2 WHERE "
             "kd_sub_lokasi = 'SC-09'",
             "DELETE FROM korvan_db3.sub_lokasi WHERE kd_sub_lokasi = 'SC-10' AND "
             "korvan_db3.versi_hapus('korvan_db3.sub_lokasi', 'SC-10', 2)",
             "UPDATE korvan_db3.warna_baru SET kd_warna = 'B03', warna = 'BIRU MUDA', versi = 2 "
             "WHERE kd_warna = 'B02'",
             "INSERT INTO korvan_db3.konversi_kel_benang VALUES ('30.00001', NULL)",
             "DELETE FROM korvan_db3.konversi_kel_benang WHERE kd_item30 = '30.00001' AND "
             "korvan_db3.versi_hapus('korvan_db3.konversi_kel_benang', '30.00001', 1)",
             "UPDATE korvan_db3.divisi SET kd_div = '330', versi = 2 WHERE kd_div = '320'",
             "INSERT INTO korvan_db3.transaksi (kd_transaksi, nama_transaksi) VALUES ('800', 'X')",
             "UPDATE korvan_db3.transaksi SET sinopsis = '<p>SOP</p>', pline = '0', versi = 2 "
             "WHERE kd_transaksi = '791'"}) {
        // Stops at the first statement that fails and reports that statement with the server's
        // answer. Later statements depend on earlier ones: 10.01078 is inserted at version 1,
        // updated to 2, then deleted by version 2, and its recipe line is deleted before the item.
        const Outcome o = run(m_op, QString::fromLatin1(sql));
        QVERIFY2(o.ok, qPrintable(QString::fromLatin1(sql) + QStringLiteral(": ") + o.describe()));
    }
    // Checks that the colour rename took effect: B02 is gone and B03 carries the new name.
    QCOMPARE(rows(m_op, QStringLiteral("SELECT kd_warna || ':' || warna FROM "
                                       "korvan_db3.warna_baru ORDER BY 1")),
             (QStringList{"A01:MERAH", "B03:BIRU MUDA"}));
    // The owner (migrations, data carried over) keeps codes of other forms.
    QVERIFY(run(m_db->superuser(),
                QStringLiteral("INSERT INTO korvan_db3.item (kd_item, kd_jns_item, kd_sub_kel, "
                               "kd_kel, kd_satuan, nama_item, isfixed, min_stok) VALUES "
                               "('10.LAMA', '10', 'B20', '10', 'KG', 'LAMA', '0', 0)"))
                .ok);
    // The update leaves kd_item alone, so the operator may edit a row whose code breaks the form.
    // The form is checked only when a code is written.
    QVERIFY(run(m_op, QStringLiteral("UPDATE korvan_db3.item SET nama_item = 'LAMA 2', versi = 2 "
                                     "WHERE kd_item = '10.LAMA'"))
                .ok);
}

// Every menu entry of the table opens the window that writes that master, for the department
// it names; and every entry of those windows is there.
void TestJagaMaster::menuTableAgreesWithTheCatalogue() {
    // Maps each window class to the master tables it writes.
    const QHash<QString, QStringList> tablesOf{
        {QStringLiteral("TOrganisasiItemFrm"),
         {"item", "item_detail", "kelompok", "sub_kelompok", "merk", "satuan"}},
        {QStringLiteral("TOrganisasiLokasiFrm"), {"sub_lokasi"}},
        {QStringLiteral("TOrganisasiFrm"), {"divisi"}},
        {QStringLiteral("TJenisTransaksiFrm"), {"transaksi"}},
        {QStringLiteral("TDaftarWarnaFrm"), {"warna_baru"}},
        {QStringLiteral("TInfoSemuaItemFrm"), {"konversi_kel_benang"}}};
    // Only these tables carry a department in menu_master. Each row takes the first department of
    // its entry; the others are stored without one and read back as '' through coalesce.
    const QSet<QString> departmental{"item", "item_detail", "kelompok", "sub_kelompok",
                                     "sub_lokasi"};
    QStringList expected;
    // Builds one "table|dept|component|caption" string per pair of entry and table. An entry whose
    // window class is not in tablesOf adds nothing, so the table must hold exactly the entries of
    // these windows.
    for (const MenuCatalog::Entry& e : MenuCatalog::entries()) {
        for (const QString& t : tablesOf.value(e.windowClass))
            expected << QStringList{t,
                                    departmental.contains(t) ? e.departments.value(0) : QString(),
                                    e.componentName,
                                    MenuCatalog::removeFirstAccelerator(e.caption)}
                            .join(QLatin1Char('|'));
    }
    // Both sides are sorted, so the comparison ignores the order in which rows were stored.
    expected.sort();
    const QStringList stored =
        rows(m_op, QStringLiteral("SELECT concat_ws('|', tabel, coalesce(kd_dept, ''), "
                                  "nama_component, nama_menu) FROM korvan_db3.menu_master "
                                  "ORDER BY 1"));
    QCOMPARE(stored, expected);
}

// A line naming an item, saved while another session deletes that item: the delete waits for the
// line's transaction and is then refused as the item is in use; no line is left without its item.
void TestJagaMaster::itemNamedMeanwhileIsNotDeleted() {
    // The header names no division; it only needs to exist for the line below.
    QSqlDatabase su = m_db->superuser();
    const qint64 doc = insertHeader(su, QStringLiteral("bukti"),
                                    {{"kd_transaksi", "791"}, {"tgl", "2024-06-04 08:00:00"}});
    // A second superuser session holds the line uncommitted, so the operator's delete has to wait
    // on it.
    QSqlDatabase writer = m_db->superuser(QStringLiteral("writer"));
    QVERIFY(writer.transaction());
    insertLine(writer, QStringLiteral("bukti_detail"),
               {{"ibukti", doc}, {"kd_item", "10.01077"}, {"kd_sub_lokasi", "10-00000"}, {"qty1", 1}});
    const QString remove = QStringLiteral(
        "DELETE FROM korvan_db3.item WHERE kd_item = '10.01077' "
        "AND korvan_db3.versi_hapus('korvan_db3.item', '10.01077', versi)");
    // Without a timeout the delete would block on the writer's open transaction. With 300 ms it
    // fails with 55P03 instead, which shows that it waited.
    QVERIFY(run(m_op, QStringLiteral("SET lock_timeout = '300ms'")).ok);
    QCOMPARE(run(m_op, remove).sqlState, QStringLiteral("55P03")); // the line's save holds it
    QVERIFY(writer.commit());
    // After the commit the line is visible, so the same delete now fails as in use.
    const Outcome refused = run(m_op, remove);
    // The timeout is reset before the comparisons, so a failing QCOMPARE cannot leave it set on
    // the shared operator connection.
    QVERIFY(run(m_op, QStringLiteral("RESET lock_timeout")).ok);
    QCOMPARE(refused.sqlState, QStringLiteral("23503"));
    QCOMPARE(scalar(su, QStringLiteral("SELECT count(*) FROM korvan_db3.item WHERE kd_item = '10.01077'"))
                 .toInt(),
             1);
    // Removes only the header this test made; the seeded document stays in place.
    m_db->exec(QStringLiteral("DELETE FROM korvan_db3.bukti WHERE ibukti = %1").arg(doc));
}

// Runs the slots with a non-GUI application object, in declaration order.
QTEST_GUILESS_MAIN(TestJagaMaster)
#include "tst_jaga_master.moc"
