// The dyed yarn's road on through the windows: dyeing results "792", hand-over to drying "795",
// drying results "793", hand-over to the colour-yarn warehouse "796", opened from the main menu
// and driven through their widgets against the real server, with the positions each lookup shows
// on the way.

#include "ProductionFixture.h"
#include "data/DisplayFormat.h"
#include "production/HasilCelup.h"
#include "production/HasilPengering.h"
#include "production/HasilSoftCones.h"
#include "production/PindahLokasi.h"
#include "production/PindahLokasi2.h"
#include "reports/ReportPreview.h"
#include "widgets/DatePicker.h"
#include "widgets/DbGrid.h"
#include "widgets/LookupDialog.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

using namespace dbtest;
using namespace production_test;
using namespace WindowDriver;

namespace {

// Drives the dyed yarn's stretch of production through real windows opened from the main menu,
// against a database seeded once in initTestCase. Soft-cone results and their hand-over feed
// dyeing results, whose dyed stock the hand-over to drying offers, and drying results feed the
// hand-over to the colour-yarn warehouse. Each test either runs that whole chain or writes ledger
// movements straight into korvan_db3.gd_stok through movement(), then opens one window on top of
// them. What a lookup offers is read back as Position rows and compared as describe() text, so a
// failure shows the whole list. Windows opened through openWindow are closed again in cleanup.
const QDate kDay(2024, 3, 15);
// Refusal a hand-over line gets when its pieces exceed what the source position still holds;
// handOverWindow and twoLinesOfOnePosition both compare against it, so a changed wording is
// changed once.
const QString kMelebihi = QStringLiteral("QTY dipindah tidak boleh lebih dari LOKASI ASAL !");

// One position as a lookup shows it.
struct Position {
    // Codes as the lookup shows them; place stays empty when the lookup has no place column, as
    // for the drying colour lookup.
    QString item, place, colour, batch;
    // Kilograms and pieces of the position, read from the lookup's QTY and QTY2 columns.
    double kg = 0, pcs = 0;
    friend bool operator==(const Position&, const Position&) = default;
};

// One position per line, as item|place|colour|batch|kg|pcs; arg(double) writes 50.0 as "50" and
// 12.5 as "12.5", and an empty list gives an empty string, which tests compare with QString() when
// nothing is offered.
QString describe(const QList<Position>& list) {
    QStringList out;
    for (const Position& p : list)
        out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                   .arg(p.item, p.place, p.colour, p.batch)
                   .arg(p.kg)
                   .arg(p.pcs);
    return out.join(QLatin1Char('\n'));
}

} // namespace

// QtTest runs initTestCase once, then each test slot in declaration order wrapped by init and
// cleanup, and cleanupTestCase last; the database from initTestCase is shared by every slot, and
// cleanup closes the windows each slot opened.
class TestSerahTerimaCelup : public QObject, ProductionFixture {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void chainFromSoftConesToTheWarehouse();
    void handOverWindow();
    void twoLinesOfOnePosition();
    void sameItemAndColourAtTwoPlaces();
    void ratioAndStockKeptFromThePick();
    void dryingLookupAndColourCodes();
    void dryingFilters();
    void printouts();

private:
    // Opens the window of the menu entry named component and registers it for cleanup; yields null
    // when the menu gives no window, which callers check with QVERIFY.
    template <typename W> W* openWindow(const QString& component);
    // What the hand-over lookup shows, in its order (closed again without a pick).
    QList<Position> positions(DocumentForm& form, const QString& field = QStringLiteral("KD_ITEM"));
    // Picks the row of the line lookup of `field` whose fields have the values given.
    void pickWhere(DocumentForm& form, const QString& field, const QMap<QString, QString>& where);
    // One movement of the ledger with colour and batch, written as a posting would.
    void movement(const QString& kdTransaksi, const QString& item, const QString& place,
                  const QString& place2, const QString& colour, const QString& batch, double kg,
                  double pcs, const QDateTime& at = QDateTime(kDay.addDays(-1), QTime(8, 0)));
    // New line, pick of the line lookup row matching where, then the pieces typed into QTY7; the
    // kilograms appear in QTY2 once the line is saved.
    void handOverLine(TPindahLokasi2Frm& form, const QMap<QString, QString>& where, double pieces);

    // QPointer entries turn null if a window is destroyed before cleanup runs.
    QList<QPointer<DocumentForm>> m_forms;
};

// Builds the scratch database once and logs on as division 310, the division a new
// hand-over-to-drying document then defaults to.
void TestSerahTerimaCelup::initTestCase() {
    QVERIFY(m_appDir.isValid());
    createDatabase(QStringLiteral("serahterimacelup"));
    // Seeds divisions, the six transaction types with the signatories and distribution text the
    // printed note shows, items with their rasio values, the pairing of 10.01076 with PG.120,
    // three machines, three colour codes and rights for the six menu components. Example: doc_iso
    // for 795 is 'F/' || 'CL' || '/' || '795' || '-00', the F/CL/795-00 that printouts looks for.
    m_db->exec(QStringLiteral(
        "INSERT INTO korvan_db3.divisi (kd_div, nama_divisi, lvl) VALUES ('311', 'SOFTCONE', 3),"
        " ('312', 'PENCELUPAN', 3), ('310', 'DYEING', 3), ('313', 'PENGERINGAN', 3);"
        "INSERT INTO korvan_db3.transaksi (kd_transaksi, prefix, nama_transaksi, distribusi, doc_iso,"
        " ttd1, ttd2, ttd3, div1, div2, div3, jab1, jab2, jab3) SELECT t.kd, t.prefix, t.nama,"
        " '1. Arsip  2. PPC', 'F/' || t.prefix || '/' || t.kd || '-00', 'Sari', 'Bambang', 'Hendra',"
        " 'Diserahkan Oleh,', 'Diterima Oleh,', 'Mengetahui,', 'Operator', 'Penerima', 'Kepala Regu'"
        " FROM (VALUES ('791', 'SC', 'HASIL MESIN SOFTCONE'), ('794', 'SC', 'SERAH TERIMA HASIL SOFTCONES'),"
        " ('792', 'CL', 'HASIL PENCELUPAN'), ('795', 'CL', 'SERAH TERIMA HASIL CELUP'),"
        " ('793', 'KR', 'HASIL PENGERINGAN'), ('796', 'KR', 'SERAH TERIMA HASIL PENGERINGAN'))"
        " AS t (kd, prefix, nama);"
        "INSERT INTO korvan_db3.satuan (kd_satuan, satuan) VALUES ('KG', 'KILOGRAM');"
        "INSERT INTO korvan_db3.kelompok (kd_kel, nama_kelompok, kd_jns_item) VALUES ('10', 'BENANG', '10');"
        "INSERT INTO korvan_db3.sub_kelompok (kd_sub_kel, nama_sub_kelompok, kd_kel) VALUES"
        " ('B20', 'CD 20/1', '10');"
        "INSERT INTO korvan_db3.item (kd_item, kd_jns_item, kd_sub_kel, kd_kel, kd_satuan, nama_item,"
        " rasio, rasio2) VALUES"
        " ('10.01076', '10', 'B20', '10', 'KG', 'SOFTCONE CD 20/1', 0.05, 1.25),"
        " ('21.01076', '21', 'B20', '10', 'KG', 'CELUP CD 20/1', 1.25, 0),"
        " ('21.14581', '21', 'B20', '10', 'KG', 'CELUP TIDAK DITAWARKAN', 1.25, 0),"
        " ('22.01076', '22', 'B20', '10', 'KG', 'KERING CD 20/1', 1.25, 0),"
        " ('22.01077', '22', 'B20', '10', 'KG', 'KERING CD 20/1 LAIN', 1.2, 0);"
        "INSERT INTO korvan_db3.konversi_item_pgd (kd_item1, kd_item2) VALUES ('10.01076', 'PG.120');"
        "INSERT INTO korvan_db3.sub_lokasi (kd_lokasi, kd_sub_lokasi, jns_lokasi, kd_benang,"
        " spesifikasi, kps, eff, jml) VALUES"
        " ('10', 'SC-01', 'MESIN', 'B20', '800 RPM', 2.5, 85, 60),"
        " ('21', 'CL-01', 'MESIN', 'B20', 'MESIN CELUP 200 KG', 360, 90, 12),"
        " ('22', 'KR-01', 'MESIN', 'B20', 'RF DRYER', 500, 80, 1);"
        "INSERT INTO korvan_db3.warna_baru (kd_warna, warna, isfixed) VALUES ('A01', 'MERAH', '1'),"
        " ('B2', 'BIRU', '1'), ('C0301', 'HIJAU MUDA', '1');"
        "INSERT INTO korvan_db3.menu_tipe (tipe) VALUES ('OPR');"
        "INSERT INTO korvan_db3.menu_tipe_detail (tipe, nama_component, nama_menu, lvl, hak_browse,"
        " hak_input, hak_export, hak_design) SELECT 'OPR', c, c, 0, '1', '1', '1', '1' FROM"
        " unnest(ARRAY['HasilMesin1', 'PindahLokasi32', 'HasilPencelupan1', 'SerahTerimaHasilCelup1',"
        " 'HasilPengeringan1', 'PindahLokasi3']) AS c;"));
    QString error;
    // The error text from logOn becomes the failure message.
    QVERIFY2(logOn(QStringLiteral("310"), &error), qPrintable(error));
}

void TestSerahTerimaCelup::cleanupTestCase() {
    dropDatabase();
}

void TestSerahTerimaCelup::init() {
    openAllHours();
}

// Closes every window the test opened, then clears the vvbon_barang_nbb table that the chain test
// inserts into directly.
void TestSerahTerimaCelup::cleanup() {
    for (const QPointer<DocumentForm>& form : std::as_const(m_forms))
        closeQuietly(form);
    m_forms.clear();
    clearDocuments({QStringLiteral("tavm02.vvbon_barang_nbb")});
}

// --- helpers ---------------------------------------------------------------------------------

template <typename W> W* TestSerahTerimaCelup::openWindow(const QString& component) {
    // Opened at 1250 by 760.
    W* form = openFromMenu<W>(component, {1250, 760});
    if (form)
        m_forms << form;
    return form;
}

QList<Position> TestSerahTerimaCelup::positions(DocumentForm& form, const QString& field) {
    QList<Position> out;
    // Only the line item lookup has a place column; for any other field the second column asked
    // for is KD_ITEM again, and the place is left empty.
    const bool hasPlace = field == QStringLiteral("KD_ITEM");
    const QStringList columns{QStringLiteral("KD_ITEM"),
                              hasPlace ? QStringLiteral("KD_SUB_LOKASI") : QStringLiteral("KD_ITEM"),
                              QStringLiteral("KD_WARNA"), QStringLiteral("NO_BATCH"),
                              QStringLiteral("QTY"), QStringLiteral("QTY2")};
    // Rows come in the lookup's own order, which the compared strings keep.
    for (const QVariantList& r : lookupRows(form, field, columns))
        out << Position{r[0].toString(), hasPlace ? r[1].toString() : QString(), r[2].toString(),
                        r[3].toString(), r[4].toDouble(), r[5].toDouble()};
    // Nothing picked: a line the lookup started goes again.
    if (form.QDetail->state() == DataSet::State::Insert &&
        form.QDetail->isBlank(QStringLiteral("KD_ITEM")) &&
        form.QDetail->isBlank(QStringLiteral("NO_MESIN")))
        form.QDetail->cancel();
    return out;
}

void TestSerahTerimaCelup::pickWhere(DocumentForm& form, const QString& field,
                                     const QMap<QString, QString>& where) {
    // Opens the lookup of field on the current line; the dialog stays open until a row is picked
    // or it is rejected.
    QVERIFY(form.openLineLookup(field));
    LookupDialog* look = form.activeLookup();
    QVERIFY(look);
    const DataSet* ds = look->dataSet();
    int found = -1;
    // Takes the first row whose named fields all equal the given texts; an empty where matches row
    // 0.
    for (int r = 0; r < ds->recordCount() && found < 0; ++r) {
        bool all = true;
        for (auto it = where.begin(); it != where.end(); ++it)
            all = all && ds->value(r, it.key()).toString() == it.value();
        if (all)
            found = r;
    }
    // Rejects before QVERIFY2 returns from the function on a miss, so no lookup is left open for
    // the following steps.
    if (found < 0)
        look->reject();
    QVERIFY2(found >= 0, qPrintable(QStringList(where.values()).join(QLatin1Char(' ')) +
                                    QStringLiteral(" is not offered")));
    QVERIFY(look->pickRow(found));
}

void TestSerahTerimaCelup::movement(const QString& kdTransaksi, const QString& item,
                                    const QString& place, const QString& place2,
                                    const QString& colour, const QString& batch, double kg,
                                    double pcs, const QDateTime& at) {
    // Counter from the fixture gives each written movement its own ibukti and ibukti_detail.
    ++m_movement;
    // The sign picks the column: 31 kg goes to qty_in, −5 kg to qty_out as 5; pieces split the
    // same way, and zero writes zero on both sides.
    const double in = kg > 0 ? kg : 0, out = kg < 0 ? -kg : 0;
    const double in2 = pcs > 0 ? pcs : 0, out2 = pcs < 0 ? -pcs : 0;
    // kd_lokasi and jns_lokasi are copied from the sub_lokasi row of place, so a place not in
    // sub_lokasi inserts no row; an empty place2 is stored as NULL through nullif.
    writeUnguarded(
        QStringLiteral(
            "INSERT INTO korvan_db3.gd_stok (kd_item, kd_sub_lokasi, kd_lokasi, jns_lokasi, tgl, "
            "qty_in, qty_out, qty_in2, qty_out2, kd_warna, no_batch, kd_sub_lokasi2, kd_transaksi, "
            "sumber, ibukti, ibukti_detail, urut) SELECT ?, s.kd_sub_lokasi, s.kd_lokasi, "
            "s.jns_lokasi, ?, ?, ?, ?, ?, ?, ?, nullif(?, ''), ?, 'BUKTI', ?, ?, 1 "
            "FROM korvan_db3.sub_lokasi s WHERE s.kd_sub_lokasi = ?"),
        {item, at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), in, out, in2, out2, colour,
         batch, place2, kdTransaksi, kFixtureKey + m_movement, kFixtureKey + m_movement, place});
}

void TestSerahTerimaCelup::handOverLine(TPindahLokasi2Frm& form,
                                        const QMap<QString, QString>& where, double pieces) {
    // The line must exist first, since pickWhere opens the lookup of the current line.
    QVERIFY(form.newLine());
    pickWhere(form, QStringLiteral("KD_ITEM"), where);
    type(form, QStringLiteral("QTY7"), pieces);
}

// --- the chain -------------------------------------------------------------------------------

void TestSerahTerimaCelup::chainFromSoftConesToTheWarehouse() {
    MessageRecorder rec;
    // Puts 200 of PG.120, the code konversi_item_pgd pairs with soft-cone item 10.01076, into the
    // external table that cleanup empties again.
    QVERIFY(run(m_db->superuser(),
                QStringLiteral("INSERT INTO tavm02.vvbon_barang_nbb (kd_item, id_bag, id_sub_bag, "
                               "tanggal, qty) VALUES ('PG.120', 'H', 'A', '2024-03-10 09:00:00', 200)"))
                .ok);
    // One window per transaction 791 to 796, all open at once; both hand-over windows are
    // TPindahLokasi2Frm and differ only by menu component, as the KdTransaksi checks confirm.
    auto* hasilMesin = openWindow<THasilSoftConesFrm>(QStringLiteral("HasilMesin1"));
    auto* serahSoftcone = openWindow<TPindahLokasiFrm>(QStringLiteral("PindahLokasi32"));
    auto* celup = openWindow<THasilCelupFrm>(QStringLiteral("HasilPencelupan1"));
    auto* keKering = openWindow<TPindahLokasi2Frm>(QStringLiteral("SerahTerimaHasilCelup1"));
    auto* kering = openWindow<THasilPengeringFrm>(QStringLiteral("HasilPengeringan1"));
    auto* keGudang = openWindow<TPindahLokasi2Frm>(QStringLiteral("PindahLokasi3"));
    QVERIFY(hasilMesin && serahSoftcone && celup && keKering && kering && keGudang);
    QCOMPARE(keKering->KdTransaksi(), QStringLiteral("795"));
    QCOMPARE(keGudang->KdTransaksi(), QStringLiteral("796"));

    // 791: 80 pieces, 100 kg net.
    newDocument(*hasilMesin, QStringLiteral("WO-SC-1"), kDay.addDays(-3));
    // The soft-cone result and its hand-over are posted first, so dyeing has its source before any
    // dyeing result exists.
    QVERIFY(hasilMesin->newLine());
    pick(*hasilMesin, QStringLiteral("NO_MESIN"), QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("SC-01"));
    pick(*hasilMesin, QStringLiteral("KD_ITEM"), QStringLiteral("KD_ITEM"), QStringLiteral("10.01076"));
    type(*hasilMesin, QStringLiteral("QTY5"), 4);
    type(*hasilMesin, QStringLiteral("QTY6"), 111.2);
    type(*hasilMesin, QStringLiteral("QTY2"), 80);
    type(*hasilMesin, QStringLiteral("KD_ITEM2"), QStringLiteral("LOT-SC"));
    QVERIFY(hasilMesin->saveLine());
    post(*hasilMesin);

    // 794: all 80 pieces to dyeing.
    newDocument(*serahSoftcone, QStringLiteral("ST-1"), kDay.addDays(-2));
    QVERIFY(serahSoftcone->newLine());
    pick(*serahSoftcone, QStringLiteral("KD_ITEM"), QStringLiteral("KD_ITEM"), QStringLiteral("10.01076"));
    type(*serahSoftcone, QStringLiteral("QTY7"), 80);
    type(*serahSoftcone, QStringLiteral("KD_ITEM2"), QStringLiteral("LOT-SC"));
    QVERIFY(serahSoftcone->saveLine());
    post(*serahSoftcone);

    // Nothing dyed yet: the hand-over to drying offers nothing.
    newDocument(*keKering, QStringLiteral("SK-1"), kDay);
    // With nothing dyed yet, the 795 lookup is empty: soft-cone stock is not offered there.
    QCOMPARE(describe(positions(*keKering)), QString());

    // 792: 40 pieces red.
    newDocument(*celup, QStringLiteral("WO-CL-1"), kDay.addDays(-1));
    QVERIFY(celup->newLine());
    pick(*celup, QStringLiteral("NO_MESIN"), QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("CL-01"));
    pick(*celup, QStringLiteral("KD_ITEM"), QStringLiteral("KD_ITEM"), QStringLiteral("21.01076"));
    pick(*celup, QStringLiteral("KD_WARNA"), QStringLiteral("KD_WARNA"), QStringLiteral("A01"));
    type(*celup, QStringLiteral("QTY2"), 40);
    type(*celup, QStringLiteral("KD_ITEM2"), QStringLiteral("LOT-CL"));
    QVERIFY(celup->saveLine());
    post(*celup);
    QCOMPARE(rec.messages, QStringList());

    // 795: the dyed position, 30 of its 40 pieces handed to drying.
    QCOMPARE(describe(positions(*keKering)),
             QStringLiteral("21.01076|21-00000|A01|14/03/24|50|40"));
    // Worked numbers: the dyed position holds 40 pieces and 50 kg, so 30 pieces save as 30 × 50 /
    // 40 = 37.5 kg and leave 10 pieces and 12.5 kg; destination and batch fill in from the pick.
    handOverLine(*keKering, {{"KD_ITEM", "21.01076"}, {"KD_WARNA", "A01"}}, 30);
    QCOMPARE(keKering->QDetail->text(QStringLiteral("KD_SUB_LOKASI2")), QStringLiteral("22-10000"));
    QCOMPARE(keKering->QDetail->text(QStringLiteral("NO_BATCH")), QStringLiteral("14/03/24"));
    type(*keKering, QStringLiteral("KD_ITEM2"), QStringLiteral("LOT-CL"));
    QVERIFY(keKering->saveLine());
    QCOMPARE(keKering->QDetail->number(QStringLiteral("QTY2")), 37.5);
    post(*keKering);
    QCOMPARE(rec.messages, QStringList());
    // Posting writes two ledger rows under 795, out of 21-00000 and into 22-10000, each naming the
    // other place as kd_sub_lokasi2.
    QCOMPARE(dbText(QStringLiteral(
                 "SELECT kd_item, kd_sub_lokasi, kd_sub_lokasi2, qty_in, qty_out, qty_in2, qty_out2,"
                 " kd_warna, no_batch FROM korvan_db3.gd_stok WHERE kd_transaksi = '795' ORDER BY urut")),
             QStringLiteral("21.01076|21-00000|22-10000|0|37.5|0|30|A01|14/03/24\n"
                            "21.01076|22-10000|21-00000|37.5|0|30|0|A01|14/03/24"));
    // A new document sees what the posted 30 pieces left: 10 pieces, 12.5 kg.
    newDocument(*keKering, QStringLiteral("SK-2"), kDay);
    QCOMPARE(describe(positions(*keKering)),
             QStringLiteral("21.01076|21-00000|A01|14/03/24|12.5|10"));

    // 793: drying sees the 30 pieces handed over; 20 dried.
    newDocument(*kering, QStringLiteral("WO-KR-1"), kDay);
    QVERIFY(kering->newLine());
    pick(*kering, QStringLiteral("NO_MESIN"), QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("KR-01"));
    pick(*kering, QStringLiteral("KD_ITEM"), QStringLiteral("KD_ITEM"), QStringLiteral("22.01076"));
    // The drying colour lookup offers the 30 pieces and 37.5 kg handed to 22-10000 under the dried
    // item 22.01076, not the dyed 21.01076.
    QCOMPARE(describe(positions(*kering, QStringLiteral("KD_WARNA"))),
             QStringLiteral("22.01076||A01|14/03/24|37.5|30"));
    pick(*kering, QStringLiteral("KD_WARNA"), QStringLiteral("KD_WARNA"), QStringLiteral("A01"));
    // Picking the colour fills QTY8 with the position's 30 pieces.
    QCOMPARE(kering->QDetail->number(QStringLiteral("QTY8")), 30.0);
    type(*kering, QStringLiteral("QTY2"), 20);
    type(*kering, QStringLiteral("KD_ITEM2"), QStringLiteral("LOT-KR"));
    QVERIFY(kering->saveLine());
    // 20 pieces dried save as 25 kg, 20 × 1.25, and the line's place becomes 22-00000.
    QCOMPARE(kering->QDetail->number(QStringLiteral("QTY1")), 25.0);
    QCOMPARE(kering->QDetail->text(QStringLiteral("KD_SUB_LOKASI")), QStringLiteral("22-00000"));
    post(*kering);
    QCOMPARE(rec.messages, QStringList());
    QCOMPARE(dbText(QStringLiteral(
                 "SELECT kd_item, kd_sub_lokasi, coalesce(kd_sub_lokasi2, 'NULL'), qty_in, qty_in2,"
                 " kd_warna, no_batch FROM korvan_db3.gd_stok WHERE kd_transaksi = '793'")),
             QStringLiteral("22.01076|22-00000|NULL|25|20|A01|14/03/24"));
    // Posting also records realisation against work order WO-KR-1 with 25 kg and 20 pieces.
    QCOMPARE(dbText(QStringLiteral("SELECT kd_transaksi, qty_kg, qty_pcs FROM korvan_db3.realisasi_po "
                                   "WHERE no_po = 'WO-KR-1'")),
             QStringLiteral("793|25|20"));
    newDocument(*kering, QStringLiteral("WO-KR-2"), kDay);
    QVERIFY(kering->newLine());
    pick(*kering, QStringLiteral("NO_MESIN"), QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("KR-01"));
    pick(*kering, QStringLiteral("KD_ITEM"), QStringLiteral("KD_ITEM"), QStringLiteral("22.01076"));
    // The next drying document sees 30 − 20 = 10 pieces and 37.5 − 25 = 12.5 kg left; the line is
    // then cancelled since nothing more is dried.
    QCOMPARE(describe(positions(*kering, QStringLiteral("KD_WARNA"))),
             QStringLiteral("22.01076||A01|14/03/24|12.5|10"));
    kering->QDetail->cancel();

    // 796: the dried position to the warehouse's process place.
    newDocument(*keGudang, QStringLiteral("SG-1"), kDay);
    // The 796 lookup offers the dried output at 22-00000: 20 pieces, 25 kg.
    QCOMPARE(describe(positions(*keGudang)),
             QStringLiteral("22.01076|22-00000|A01|14/03/24|25|20"));
    handOverLine(*keGudang, {{"KD_ITEM", "22.01076"}}, 20);
    QCOMPARE(keGudang->QDetail->text(QStringLiteral("KD_SUB_LOKASI2")), QStringLiteral("30-10000"));
    QVERIFY(keGudang->saveLine());
    // 20 pieces at 25 / 20 kg each give 25 kg.
    QCOMPARE(keGudang->QDetail->number(QStringLiteral("QTY2")), 25.0);
    // What the open document hands over is taken off; the row stays with nothing left.
    QCOMPARE(describe(positions(*keGudang)),
             QStringLiteral("22.01076|22-00000|A01|14/03/24|0|0"));
    post(*keGudang);
    QCOMPARE(rec.messages, QStringList());
    QCOMPARE(dbText(QStringLiteral(
                 "SELECT kd_item, kd_sub_lokasi, kd_sub_lokasi2, qty_out, qty_out2, kd_warna, no_batch"
                 " FROM korvan_db3.gd_stok WHERE kd_transaksi = '796'")),
             QStringLiteral("22.01076|22-00000|30-10000|25|20|A01|14/03/24"));
    // Once the whole position has moved to 30-10000, a new 796 document has nothing to offer.
    newDocument(*keGudang, QStringLiteral("SG-2"), kDay);
    QCOMPARE(describe(positions(*keGudang)), QString());
    QCOMPARE(rec.messages, QStringList());
}

// --- the hand-over window ----------------------------------------------------------------------

void TestSerahTerimaCelup::handOverWindow() {
    auto* form = openWindow<TPindahLokasi2Frm>(QStringLiteral("SerahTerimaHasilCelup1"));
    auto* gudang = openWindow<TPindahLokasi2Frm>(QStringLiteral("PindahLokasi3"));
    QVERIFY(form && gudang);
    MessageRecorder rec;
    // The browse view by the start date.
    form->showTab(DocumentForm::BrowseTab);
    // A start date in 2016 reads the browse from vpindahlokasi2frm; one from 2017 on reads
    // vpindahlokasi217.
    form->TglAwal->setDate(QDate(2016, 12, 31));
    QVERIFY(form->loadBrowse());
    QVERIFY2(form->QBrowse->sql().contains(QStringLiteral("vpindahlokasi2frm")),
             qPrintable(form->QBrowse->sql()));
    form->TglAwal->setDate(QDate(2017, 1, 1));
    QVERIFY(form->loadBrowse());
    QVERIFY2(form->QBrowse->sql().contains(QStringLiteral("vpindahlokasi217")),
             qPrintable(form->QBrowse->sql()));

    // Defaults of a new document; "Jenis Transaksi" only before the first line.
    form->showTab(DocumentForm::InputTab);
    form->BtnBaru->click();
    // New documents default per menu component: division 310 for the hand-over to drying, 313 for
    // the hand-over to the warehouse.
    QCOMPARE(form->QMaster->text(QStringLiteral("KD_DIV")), QStringLiteral("310"));
    QCOMPARE(form->QMaster->text(QStringLiteral("STATUS")), QStringLiteral("MUTASI"));
    QCOMPARE(form->QMaster->text(QStringLiteral("JENIS")), QStringLiteral("-"));
    form->BtnBatal->click();
    gudang->showTab(DocumentForm::InputTab);
    gudang->BtnBaru->click();
    QCOMPARE(gudang->QMaster->text(QStringLiteral("KD_DIV")), QStringLiteral("313"));
    gudang->BtnBatal->click();

    // 20 pieces / 31 kg, 8 handed over: 12.4 kg. Ledger rows before 2018 do not count for
    // dyeing; the one item is never offered.
    movement("792", "21.01076", "21-00000", "", "A01", "B-1", 31, 20);
    // Same place, colour and batch as the first movement but item 21.14581, which the lookup
    // leaves out.
    movement("792", "21.14581", "21-00000", "", "A01", "B-1", 31, 20);
    // Dated 2017, before the range that counts for dyeing, so not offered either.
    movement("792", "21.01076", "21-00000", "", "B2", "OLD", 10, 8, QDateTime(QDate(2017, 6, 1), QTime(8, 0)));
    newDocument(*form, QStringLiteral("SK-9"), kDay);
    // Only the first of the three movements is offered.
    QCOMPARE(describe(positions(*form)), QStringLiteral("21.01076|21-00000|A01|B-1|31|20"));
    handOverLine(*form, {{"NO_BATCH", "B-1"}}, 8);
    QVERIFY(form->saveLine());
    // Worked numbers: the position's own ratio is 31 / 20 = 1.55 kg per piece, so 8 pieces save as
    // 12.4 kg, not 8 × 1.25 from the item.
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY2")), 12.4);
    // The refusals, in their order.
    struct Case { QString field; QVariant value; QString message; };
    // Each case starts a valid 5-piece line, spoils one field and expects exactly one message: no
    // pieces, 21 pieces beyond what the position holds, and a destination equal to the source.
    const QList<Case> cases{
        {"QTY7", 0, "QTY dipindah harus diisi !"},
        {"QTY7", 21, kMelebihi},
        {"KD_SUB_LOKASI2", "21-00000", "LOKASI TUJUAN harus berbeda !"},
    };
    for (const Case& c : cases) {
        rec.messages.clear();
        handOverLine(*form, {{"NO_BATCH", "B-1"}}, 5);
        form->QDetail->setValue(c.field, c.value);
        QVERIFY(!form->saveLine());
        QCOMPARE(rec.messages, QStringList{c.message});
        // Dropping the refused line lets the next case start from a fresh insert.
        form->QDetail->cancel();
    }
    // A document dated 2016: the lookup offers nothing.
    rec.messages.clear();
    // A document dated 2016 is offered nothing, and no message appears.
    newDocument(*form, QStringLiteral("SK-OLD"), QDate(2016, 5, 1));
    QCOMPARE(describe(positions(*form)), QString());
    QCOMPARE(rec.messages, QStringList());
}

void TestSerahTerimaCelup::twoLinesOfOnePosition() {
    auto* form = openWindow<TPindahLokasi2Frm>(QStringLiteral("SerahTerimaHasilCelup1"));
    QVERIFY(form);
    MessageRecorder rec;
    // One position of 40 pieces and 50 kg, 1.25 kg a piece.
    movement("792", "21.01076", "21-00000", "", "A01", "B-1", 50, 40);
    newDocument(*form, QStringLiteral("SK-1"), kDay);
    handOverLine(*form, {{"NO_BATCH", "B-1"}}, 30);
    QVERIFY(form->saveLine());
    // The second line sees what the first left; more than that is refused.
    QCOMPARE(describe(positions(*form)), QStringLiteral("21.01076|21-00000|A01|B-1|12.5|10"));
    // QTY6 then shows the 10 pieces left after the first line, which is saved in the open document
    // but not posted; 20 are refused.
    handOverLine(*form, {{"NO_BATCH", "B-1"}}, 20);
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY6")), 10.0);
    QVERIFY(!form->saveLine());
    QCOMPARE(rec.messages, QStringList{kMelebihi});
    type(*form, QStringLiteral("QTY7"), 10);
    QVERIFY(form->saveLine());
    // 10 pieces at 1.25 give 12.5 kg.
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY2")), 12.5);
    // Together the lines take the whole position: 37.5 + 12.5 = 50 kg and 30 + 10 = 40 pieces.
    QCOMPARE(dbText(QStringLiteral("SELECT sum(qty2), sum(qty7) FROM korvan_db3.bukti_detail")),
             QStringLiteral("50|40"));
}

void TestSerahTerimaCelup::sameItemAndColourAtTwoPlaces() {
    auto* form = openWindow<TPindahLokasi2Frm>(QStringLiteral("PindahLokasi3"));
    QVERIFY(form);
    MessageRecorder rec;
    // Two places hold 22.01076 in A01, batch B-1; 22-20000 also has a B2 position of −5 kg and −4
    // pieces.
    movement("793", "22.01076", "22-00000", "", "A01", "B-1", 25, 20);
    movement("793", "22.01076", "22-20000", "", "A01", "B-1", 12.5, 10);
    movement("793", "22.01076", "22-20000", "", "B2", "B-2", -5, -4);
    newDocument(*form, QStringLiteral("SG-1"), kDay);
    // The place alone picks 22-00000, which has one row.
    handOverLine(*form, {{"KD_SUB_LOKASI", "22-00000"}}, 20);
    QVERIFY(form->saveLine());
    // Only the place handed over from is reduced; a negative position is offered too.
    QCOMPARE(describe(positions(*form)),
             QStringLiteral("22.01076|22-20000|B2|B-2|-5|-4\n"
                            "22.01076|22-00000|A01|B-1|0|0\n"
                            "22.01076|22-20000|A01|B-1|12.5|10"));
    // 22-20000 has both an A01 and a B2 row, so the colour is needed too; 10 pieces is that row's
    // whole stock.
    handOverLine(*form, {{"KD_SUB_LOKASI", "22-20000"}, {"KD_WARNA", "A01"}}, 10);
    QVERIFY(form->saveLine());
    QCOMPARE(rec.messages, QStringList());
}

void TestSerahTerimaCelup::ratioAndStockKeptFromThePick() {
    auto* form = openWindow<TPindahLokasi2Frm>(QStringLiteral("PindahLokasi3"));
    QVERIFY(form);
    MessageRecorder rec;
    // Two items at one place with the same colour and batch, so only the item tells their rows
    // apart; the second holds 12 kg for 10 pieces.
    movement("793", "22.01076", "22-00000", "", "A01", "B-1", 25, 20);
    movement("793", "22.01077", "22-00000", "", "A01", "B-1", 12, 10);
    newDocument(*form, QStringLiteral("SG-1"), kDay);
    handOverLine(*form, {{"KD_ITEM", "22.01076"}}, 4);
    // RASIO comes from the pick: 25 / 20 = 1.25.
    QCOMPARE(form->QDetail->number(QStringLiteral("RASIO")), 1.25);
    // The lookup opened again and closed without a choice, standing on the other item.
    QVERIFY(form->openLineLookup(QStringLiteral("KD_ITEM")));
    LookupDialog* look = form->activeLookup();
    QVERIFY(look);
    look->dataSet()->setCurrentRow(look->dataSet()->find(QStringLiteral("KD_ITEM"),
                                                          QStringLiteral("22.01077")));
    look->reject();
    QCOMPARE(form->QDetail->text(QStringLiteral("KD_ITEM")), QStringLiteral("22.01076"));
    QVERIFY(form->saveLine());
    QCOMPARE(form->QDetail->number(QStringLiteral("RASIO")), 1.25);
    // 4 pieces × 1.25 = 5 kg, the first pick's ratio.
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY2")), 5.0);
    QCOMPARE(rec.messages, QStringList());
}

// --- the drying results window ---------------------------------------------------------------

void TestSerahTerimaCelup::dryingLookupAndColourCodes() {
    auto* form = openWindow<THasilPengeringFrm>(QStringLiteral("HasilPengeringan1"));
    QVERIFY(form);
    MessageRecorder rec;
    // The drying form's KdLokasi is 22.
    QCOMPARE(form->KdLokasi(), QStringLiteral("22"));
    // Handed over 40 pcs / 60 kg, dried 25 / 37.5; colour codes of two and five characters.
    movement("795", "21.01076", "22-10000", "21-00000", "A01", "15/03/24/", 60, 40);
    // A01: 40 pieces and 60 kg handed over, 25 pieces and 37.5 kg dried, leaving 15 pieces and
    // 22.5 kg, as the lookup shows.
    movement("793", "22.01076", "22-00000", "", "A01", "15/03/24/", 37.5, 25);
    movement("795", "21.01076", "22-10000", "21-00000", "B2", "B-22", 15, 10);
    movement("795", "21.01076", "22-10000", "21-00000", "C0301", "LONG-BATCH.7", 7.5, 5);
    // Only pieces left, no kilograms: not offered.
    movement("795", "21.01076", "22-10000", "21-00000", "C0301", "ZERO", 0, 3);
    // Handed over somewhere else: not drying's.
    movement("795", "21.01076", "22-20000", "21-00000", "A01", "X", 9, 9);
    newDocument(*form, QStringLiteral("WO-KR-1"), kDay);
    QVERIFY(form->newLine());
    pick(*form, QStringLiteral("NO_MESIN"), QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("KR-01"));
    // Machine KR-01 fills QTY4 with 500, the kps seeded for it.
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY4")), 500.0);
    pick(*form, QStringLiteral("KD_ITEM"), QStringLiteral("KD_ITEM"), QStringLiteral("22.01076"));
    QCOMPARE(describe(positions(*form, QStringLiteral("KD_WARNA"))),
             QStringLiteral("22.01076||B2|B-22|15|10\n"
                            "22.01076||C0301|LONG-BATCH.7|7.5|5\n"
                            "22.01076||A01|15/03/24/|22.5|15"));
    // The five-character code C0301 picks its own row; batch, pieces (QTY8) and kilograms (QTY7)
    // come from that position.
    pickWhere(*form, QStringLiteral("KD_WARNA"), {{"KD_WARNA", "C0301"}});
    QCOMPARE(form->QDetail->text(QStringLiteral("NO_BATCH")), QStringLiteral("LONG-BATCH.7"));
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY8")), 5.0);
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY7")), 7.5);
    // Closed without a choice while standing on another row: the line keeps its pick.
    QVERIFY(form->openLineLookup(QStringLiteral("KD_WARNA")));
    LookupDialog* look = form->activeLookup();
    QVERIFY(look);
    // Row 0 is the B2 row; rejecting there must leave C0301 and its batch and pieces on the line.
    look->dataSet()->setCurrentRow(0);
    look->reject();
    QCOMPARE(form->QDetail->text(QStringLiteral("KD_WARNA")), QStringLiteral("C0301"));
    QCOMPARE(form->QDetail->text(QStringLiteral("NO_BATCH")), QStringLiteral("LONG-BATCH.7"));
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY8")), 5.0);
    // More than the position: refused, quantities reset.
    type(*form, QStringLiteral("QTY2"), 6);
    type(*form, QStringLiteral("KD_ITEM2"), QStringLiteral("LOT-1"));
    rec.messages.clear();
    // 6 pieces exceed the position's 5: both messages come in this order and QTY2 is reset to 0.
    QVERIFY(!form->saveLine());
    QCOMPARE(rec.messages,
             (QStringList{QStringLiteral("QTY HASIL MELEBIHI QTY STOK, SILAHKAN DI ENTRY ULANG !!!"),
                          QStringLiteral("QTY harus diisi !")}));
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY2")), 0.0);
    type(*form, QStringLiteral("QTY2"), 5);
    QVERIFY(form->saveLine());
    // 5 pieces save as 6.25 kg, 5 × 1.25, although the position held 7.5 kg for them.
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY1")), 6.25);
    // The open document's line is taken off.
    QVERIFY(form->newLine());
    pick(*form, QStringLiteral("NO_MESIN"), QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("KR-01"));
    pick(*form, QStringLiteral("KD_ITEM"), QStringLiteral("KD_ITEM"), QStringLiteral("22.01076"));
    // The saved, unposted line is taken off its position: 7.5 − 6.25 = 1.25 kg and 5 − 5 = 0
    // pieces, and the row is still offered.
    QCOMPARE(describe(positions(*form, QStringLiteral("KD_WARNA"))),
             QStringLiteral("22.01076||B2|B-22|15|10\n"
                            "22.01076||C0301|LONG-BATCH.7|1.25|0\n"
                            "22.01076||A01|15/03/24/|22.5|15"));
    // Another machine empties the line but for the machine.
    pickWhere(*form, QStringLiteral("KD_WARNA"), {{"KD_WARNA", "B2"}});
    type(*form, QStringLiteral("QTY2"), 4);
    // Picking a machine on a filled line clears item, note, colour, batch and every quantity,
    // while QTY4 is set again from the machine.
    pick(*form, QStringLiteral("NO_MESIN"), QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("KR-01"));
    for (const QString& f : {"KD_ITEM", "KETERANGAN", "KD_WARNA", "NO_BATCH"})
        QVERIFY2(form->QDetail->isBlank(f), qPrintable(f));
    for (const QString& f : {"RASIO", "QTY8", "QTY7", "QTY2", "QTY1"})
        QCOMPARE(form->QDetail->number(f), 0.0);
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY4")), 500.0);
}

// "&Filter" of the colour list and of the item list: each its own text, offered again at the
// next opening, a search value in the colour code, its name or the batch.
void TestSerahTerimaCelup::dryingFilters() {
    auto* form = openWindow<THasilPengeringFrm>(QStringLiteral("HasilPengeringan1"));
    QVERIFY(form);
    MessageRecorder rec;
    movement("795", "21.01076", "22-10000", "21-00000", "A01", "15/03/24/", 60, 40);
    movement("795", "21.01076", "22-10000", "21-00000", "B2", "B-22", 15, 10);
    movement("795", "21.01076", "22-10000", "21-00000", "C0301", "LONG-BATCH.7", 7.5, 5);
    newDocument(*form, QStringLiteral("WO-KR-F"), kDay);
    QVERIFY(form->newLine());
    pick(*form, QStringLiteral("NO_MESIN"), QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("KR-01"));
    pick(*form, QStringLiteral("KD_ITEM"), QStringLiteral("KD_ITEM"), QStringLiteral("22.01076"));

    const QString warna = QStringLiteral("KD_WARNA");
    const QString item = QStringLiteral("KD_ITEM");
    // Applies text as the colour lookup's filter and returns the KD_WARNA values then offered.
    auto colours = [&](const QString& text) { return filterLookup(*form, warna, text, warna); };
    // Each case pairs a filter text with the colour codes expected, in the lookup's order.
    const struct {
        const char* text;
        QStringList offered;
    } cases[] = {
        {"merah", {"A01"}},             // colour name, any case
        {"c03", {"C0301"}},             // colour code
        {"b-2", {"B2"}},                // batch
        {"/03/", {"A01"}},              //
        {"", {"B2", "C0301", "A01"}},   // empty: everything
        {"%", {}},                      // wildcards are characters
        {"_", {}},                      //
        {"x' or '1'='1", {}},           // statement text is a value
        {"'); DELETE FROM korvan_db3.gd_stok; --", {}},
    };
    for (const auto& c : cases)
        QCOMPARE(colours(QString::fromUtf8(c.text)), c.offered);
    // All three 795 rows are still in the ledger after the filters ran.
    QCOMPARE(dbText(QStringLiteral("SELECT count(*) FROM korvan_db3.gd_stok "
                                   "WHERE kd_transaksi = '795'")),
             QStringLiteral("3"));

    // The colour list's text is its own: the item list keeps its whole list, and the colour
    // list opens again with its text offered and applied.
    QCOMPARE(colours(QStringLiteral("hijau")), QStringList{"C0301"});
    // The form keeps filter text per field: the colour text is set, the item text is still empty.
    QCOMPARE(form->filterText(warna), QStringLiteral("hijau"));
    QCOMPARE(form->filterText(item), QString());
    QCOMPARE(filterLookup(*form, item, QStringLiteral("lain"), item), QStringList{"22.01077"});
    // Underscore is matched as a character in the item filter too, so nothing is offered.
    QCOMPARE(filterLookup(*form, item, QStringLiteral("_"), item), QStringList());
    // Empty text offers both dried items again.
    QCOMPARE(filterLookup(*form, item, QString(), item), (QStringList{"22.01076", "22.01077"}));
    QVERIFY(form->openLineLookup(warna));
    LookupDialog* look = form->activeLookup();
    QVERIFY(look);
    // The colour lookup reopens with "hijau" applied, leaving one row.
    QCOMPARE(look->filterText(), QStringLiteral("hijau"));
    QCOMPARE(look->dataSet()->recordCount(), 1);
    QVERIFY(look->pickRow(0));
    QCOMPARE(form->QDetail->text(QStringLiteral("NO_BATCH")), QStringLiteral("LONG-BATCH.7"));
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY8")), 5.0);
    QCOMPARE(rec.messages, QStringList());
    // Drops the unsaved line the pick filled.
    form->QDetail->cancel();
}

// --- printouts -------------------------------------------------------------------------------

void TestSerahTerimaCelup::printouts() {
    auto* form = openWindow<TPindahLokasi2Frm>(QStringLiteral("SerahTerimaHasilCelup1"));
    auto* gudang = openWindow<TPindahLokasi2Frm>(QStringLiteral("PindahLokasi3"));
    QVERIFY(form && gudang);
    MessageRecorder rec;
    movement("792", "21.01076", "21-00000", "", "A01", "B-1", 31, 20);
    movement("792", "21.01076", "21-00000", "", "C0301", "B-2", 12.5, 10);
    newDocument(*form, QStringLiteral("SK-77"), kDay);
    // 8 of the 20 A01 pieces and all 10 C0301 pieces, 18 in all.
    handOverLine(*form, {{"KD_WARNA", "A01"}}, 8);
    QVERIFY(form->saveLine());
    handOverLine(*form, {{"KD_WARNA", "C0301"}}, 10);
    QVERIFY(form->saveLine());
    post(*form);
    QCOMPARE(rec.messages, QStringList());

    // The input tab's print button leaves a preview reachable through lastOutput; the cast gives
    // null if the output is anything else.
    form->BtnPrintInput->click();
    auto* preview = qobject_cast<report::ReportPreview*>(form->lastOutput());
    QVERIFY(preview);
    // Only the first page is searched; value(0) gives an empty page when the document has none.
    const QString note = preview->document().pages.value(0).texts().join(QLatin1Char('\n'));
    // Header parts come from seeded transaction type 795 (prefix CL, doc_iso F/CL/795-00, name,
    // signatories, distribution) and from the name of division 310.
    for (const QString& expected :
         QStringList{"SERAH TERIMA HASIL CELUP", "Model : CL", "F/CL/795-00", "795-2403-00001",
                     "Tanggal :", "Shift/ Grup :", "1/A", "DYEING", "SK-77",
                     "Telah diserahkan barang-barang berikut :", "ITEM", "WARNA", "BATCH", "ASAL",
                     "TUJUAN", "LOKASI", "CELUP CD 20/1", "MERAH", "HIJAU MUDA", "B-1", "B-2",
                     "22-10000", "20", "8", "30", "18", "TOTAL", "Diserahkan Oleh,", "Sari",
                     "Operator", "1. Arsip  2. PPC"})
        QVERIFY2(note.contains(expected), qPrintable(expected + QStringLiteral(" in\n") + note));

    // The browse list, titled by the transaction's own destination.
    for (auto* window : {form, gudang}) {
        window->showTab(DocumentForm::BrowseTab);
        // One day either side of kDay takes in the posted SK-77.
        window->TglAwal->setDate(kDay.addDays(-1));
        window->TglAkhir->setDate(kDay.addDays(1));
        QVERIFY(window->loadBrowse());
        window->printBrowse();
        auto* list = qobject_cast<report::ReportPreview*>(window->lastOutput());
        QVERIFY(list);
        const QString text = list->document().pages.value(0).texts().join(QLatin1Char('\n'));
        // Each window's list carries its own title.
        const QString title = window == form ? QStringLiteral("SERAH TERIMA KE PENGERINGAN")
                                             : QStringLiteral("SERAH TERIMA KE GUDANG WARNA");
        QVERIFY2(text.contains(title), qPrintable(text));
        if (window == form) {
            for (const QString& expected : QStringList{"NO. NOTA", "NO. BATCH", "ASAL Kg", "TUJUAN Pcs",
                                                       "795-2403-00001", "HIJAU MUDA", "18"})
                QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in\n") + text));
        }
        // Two boxes with the dyeing heads' fixed captions, the maker being the printing user;
        // never the transaction type's signatories of the note.
        const QString all = [list] {
            // Every page is searched for the signature boxes, not only the first.
            QStringList pages;
            for (const auto& page : list->document().pages)
                pages << page.texts().join(QLatin1Char('\n'));
            return pages.join(QLatin1Char('\n'));
        }();
        // logonUserName is expected as the maker's name.
        for (const QString& expected :
             QStringList{"Mengetahui,", "Dibuat Oleh,", "Sub Dept Head Dyeing", "Adm Dyeing",
                         DMFrm->logonUserName()})
            QVERIFY2(all.contains(expected), qPrintable(expected + QStringLiteral(" in\n") + all));
        // The transaction type's note signatories must not appear on the browse list.
        QVERIFY2(!all.contains(QStringLiteral("Diserahkan Oleh,")), qPrintable(all));
    }
    QCOMPARE(rec.messages, QStringList());
}

QTEST_MAIN(TestSerahTerimaCelup)
#include "tst_serahterimacelup.moc"
