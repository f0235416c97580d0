// The dyeing results window "792. Hasil Pencelupan", opened from the main menu and driven through
// its widgets on the offscreen platform against the real server; and the yarn's road into dyeing
// through the three windows: soft-cone results "791", hand-over "794", dyeing results "792", with
// the stock each lookup shows on the way.

#include "ProductionFixture.h"
#include "access/Openers.h"
#include "app/MenuCatalog.h"
#include "data/DisplayFormat.h"
#include "production/HasilCelup.h"
#include "production/HasilSoftCones.h"
#include "production/PindahLokasi.h"
#include "reports/ReportPreview.h"
#include "widgets/DatePicker.h"
#include "widgets/DbGrid.h"
#include "widgets/LookupDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace dbtest;
using namespace production_test;
using namespace WindowDriver;

namespace {

// The footer's kilogram format. The tests build the expected footer text through
// DisplayFormat::formatNumber with the same format, so the rendering rules are not written out
// twice.
const QString kKg = QStringLiteral("#,0.00;-#,0.00;-");
const QString kPcs = QStringLiteral("#,0;-#,0;-");
// Refusal when the pieces exceed what waits for dyeing. A save refused this way also reports
// kQtyDiisi right after it, because the window clears the pieces it refused.
const QString kMelebihi =
    QStringLiteral("QTY HASIL MELEBIHI QTY STOK, SILAHKAN DI ENTRY ULANG !!!");
// Refusal when the position of the line's item is already below zero. It comes alone, without
// kQtyDiisi.
const QString kMinus = QStringLiteral("QTY STOK MINUS, ANDA TIDAK BISA ENTRY !!!");
// The message for a line saved with no pieces, zero pieces or fewer than zero pieces.
const QString kQtyDiisi = QStringLiteral("QTY harus diisi !");
// The proposed batch "15/03/24" and the first document number "792-2403-00001" that the tests
// expect are both taken on this day.
const QDate kDay(2024, 3, 15); // the document date of the tests
// Builds one title per visible field, joined by commas. A field with a group shows as
// "group/title", as in "MESIN/Nomer". A field without a group shows its title alone, as in "KODE".
QString titlesOf(const DbGrid& grid) {
    QStringList titles;
    for (const QString& f : grid.visibleFields()) {
        const QString group = grid.groupOf(f);
        titles << (group.isEmpty() ? QString() : group + QStringLiteral("/")) + grid.titleOf(f);
    }
    return titles.join(QLatin1Char(','));
}

} // namespace

// QObject carries the test slots; the fixture carries the database, the logon and the clean-up.
// initTestCase seeds the master data and logs on once. Each test then starts from init's open
// hours, and cleanup leaves no documents, no ledger rows and no windows behind for the next test.
class TestHasilCelup : public QObject, ProductionFixture {
    Q_OBJECT
private slots:
    // Once per run: seeding and logon, then dropping the database and the login at the end.
    void initTestCase();
    void cleanupTestCase();
    // Around each test: hours opened before; windows closed and documents cleared after.
    void init();
    void cleanup();

    // The only test that drives all three windows. The other tests write the hand-over straight
    // into the ledger with movement().
    void fromSoftConesIntoDyeing();
    void openedFromTheMenu();
    // Data-driven: each row adds one ledger movement on top of a fixed hand-over.
    void dyeableStockTerms_data();
    void dyeableStockTerms();
    void lookupFollowsTheMachineAndTheFilter();
    void newLineAndCalculatedValues();
    // Data-driven: each row is one attempt to save a line, with the messages and the kilograms it
    // should give.
    void lineSave_data();
    void lineSave();
    void moreThanLeftAndStockBelowZero();
    void exports();
    void printouts();

private:
    // Opens a window through the menu and keeps it for cleanup. Gives null when the menu does not
    // open it.
    template <typename W> W* openWindow(const QString& component);
    // A new document on kDay, unless a test passes another day.
    void newDocument(DocumentForm& form, const QString& reference, const QDate& day = kDay);
    // A new 792 line: machine, item, colour, pieces, lot (not saved).
    void fillLine(THasilCelupFrm& form, const QString& machine, const QString& item, double pieces,
                  const QString& colour = QStringLiteral("A01"),
                  const QString& lot = QStringLiteral("LOT-1"));
    // What the item lookup shows now, per item code (the lookup is closed again).
    QMap<QString, Stock> offered(DocumentForm& form);
    // One movement of the stock card, written as a posting would.
    void movement(const QString& kdTransaksi, const QString& koreksi, const QString& place,
                  const QDateTime& at, double in, double out, double in2, double out2,
                  const QString& item = QStringLiteral("10.01076"));

    // Every window the test opened. QPointer turns to null once its window is deleted, and
    // closeQuietly skips a null window.
    QList<QPointer<DocumentForm>> m_forms;
};

// The appDir check comes first because logOn hands its path to TDMFrm.
void TestHasilCelup::initTestCase() {
    QVERIFY(m_appDir.isValid());
    // Creates the suite's database with the places. The master data below must exist before logOn.
    createDatabase(QStringLiteral("hasilcelup"));
    // Seeds the divisions, the three transactions with their signers and distribution, the items,
    // the machines, the colours and the menu rights of type OPR. The 21.x items carry the kg per
    // piece as rasio: 40 pieces of 21.01076 at 1.25 give the 50 kg that the tests expect.
    m_db->exec(QStringLiteral(
        "INSERT INTO korvan_db3.divisi (kd_div, nama_divisi, lvl) VALUES ('311', 'SOFTCONE', 3),"
        " ('312', 'PENCELUPAN', 3);"
        "INSERT INTO korvan_db3.transaksi (kd_transaksi, prefix, nama_transaksi, distribusi, "
        "doc_iso,"
        " ttd1, ttd2, ttd3, ttd4, div1, div2, div3, div4, jab1, jab2, jab3, jab4) SELECT t.kd, "
        "t.prefix,"
        " t.nama, '1. Arsip  2. PPC', 'F/' || t.prefix || '/' || t.kd || '-00', 'Sari', 'Bambang',"
        " 'Hendra', 'Lestari', 'Dibuat Oleh,', 'Diperiksa Oleh,', 'Disetujui Oleh,', 'Diterima "
        "Oleh,',"
        " 'Admin', 'Kepala Regu', 'Sub Dept Head', 'Penerima' FROM (VALUES"
        " ('791', 'SC', 'HASIL MESIN SOFTCONE'), ('794', 'SC', 'SERAH TERIMA HASIL SOFTCONES'),"
        " ('792', 'CL', 'HASIL PENCELUPAN')) AS t (kd, prefix, nama);"
        "INSERT INTO korvan_db3.satuan (kd_satuan, satuan) VALUES ('KG', 'KILOGRAM');"
        "INSERT INTO korvan_db3.kelompok (kd_kel, nama_kelompok, kd_jns_item) VALUES ('10', "
        "'BENANG', '10');"
        "INSERT INTO korvan_db3.sub_kelompok (kd_sub_kel, nama_sub_kelompok, kd_kel) VALUES"
        " ('B20', 'CD 20/1', '10'), ('B30', 'CD 30/1', '10');"
        "INSERT INTO korvan_db3.item (kd_item, kd_jns_item, kd_sub_kel, kd_kel, kd_satuan, "
        "nama_item,"
        " rasio, rasio2) VALUES"
        " ('10.01076', '10', 'B20', '10', 'KG', 'SOFTCONE CD 20/1', 0.05, 1.25),"
        " ('10.01077', '10', 'B30', '10', 'KG', 'SOFTCONE CD 30/1', 0.05, 1.1),"
        " ('10.01078', '10', 'B20', '10', 'KG', 'SOFTCONE CD 20/1 TEBAL', 0.05, 1.5),"
        " ('21.01076', '21', 'B20', '10', 'KG', 'CELUP CD 20/1', 1.25, 0),"
        " ('21.01077', '21', 'B30', '10', 'KG', 'CELUP CD 30/1', 1.1, 0),"
        " ('21.01078', '21', 'B20', '10', 'KG', 'CELUP CD 20/1 TEBAL', 1.5, 0),"
        " ('21.01079', '21', 'B20', '10', 'KG', 'CELUP CD 20/1 KOREKSI', 1.25, 0);"
        "INSERT INTO korvan_db3.konversi_item_pgd (kd_item1, kd_item2) VALUES ('10.01076', "
        "'PG.120');"
        "INSERT INTO korvan_db3.sub_lokasi (kd_lokasi, kd_sub_lokasi, jns_lokasi, kd_benang, "
        "spesifikasi,"
        " kps, eff, jml) VALUES"
        " ('10', 'SC-01', 'MESIN', 'B20', '800 RPM', 2.5, 85, 60),"
        " ('21', 'CL-01', 'MESIN', 'B20', 'MESIN CELUP 200 KG', 360, 90, 12),"
        " ('21', 'CL-02', 'MESIN', 'B30', 'MESIN CELUP 100 KG', 180, 90, 6),"
        " ('22', 'KR-01', 'MESIN', 'B20', 'RF DRYER', 500, 80, 1);"
        "INSERT INTO korvan_db3.warna_baru (kd_warna, warna, isfixed) VALUES ('A01', 'MERAH', '1'),"
        " ('B02', 'BIRU', '1'), ('X99', 'CONTOH', '0');"
        "INSERT INTO korvan_db3.menu_tipe (tipe) VALUES ('OPR');"
        "INSERT INTO korvan_db3.menu_tipe_detail (tipe, nama_component, nama_menu, lvl, hak_browse,"
        " hak_input, hak_export, hak_design) SELECT 'OPR', c, c, 0, '1', '1', '1', '1' FROM"
        " unnest(ARRAY['HasilMesin1', 'PindahLokasi32', 'HasilPencelupan1']) AS c;"));
    // logOn fails with the reason text, which QVERIFY2 prints.
    QString error;
    // Division 312 is the one whose name "PENCELUPAN" a new document shows. The menu type OPR
    // seeded above must exist before the login is given that type.
    QVERIFY2(logOn(QStringLiteral("312"), &error), qPrintable(error));
}

// Releases the data module, then the database, then the login "op".
void TestHasilCelup::cleanupTestCase() {
    dropDatabase();
}

// Runs before every test, so a test never depends on the clock for input.
void TestHasilCelup::init() {
    openAllHours();
}

// Closes every window the test left open, answering its close question through MessageRecorder. A
// window already deleted is skipped.
void TestHasilCelup::cleanup() {
    for (const QPointer<DocumentForm>& form : std::as_const(m_forms))
        closeQuietly(form);
    m_forms.clear();
    // Besides the fixture's tables, this clears the vvbon_barang_nbb row that
    // fromSoftConesIntoDyeing inserts.
    clearDocuments({QStringLiteral("tavm02.vvbon_barang_nbb")});
}

// --- helpers ---------------------------------------------------------------------------------

template <typename W> W* TestHasilCelup::openWindow(const QString& component) {
    // Every window opens at the same size, so the button order checked in openedFromTheMenu does
    // not depend on layout.
    W* form = openFromMenu<W>(component, {1250, 760});
    // Only windows that opened are tracked; a null form is left to the caller's QVERIFY.
    if (form)
        m_forms << form;
    return form;
}

// Forwards to WindowDriver with kDay as the default day.
void TestHasilCelup::newDocument(DocumentForm& form, const QString& reference, const QDate& day) {
    WindowDriver::newDocument(form, reference, day);
}

// Starts a new line and fills it from the lookups. An empty machine, item, colour or lot skips
// that field and leaves it blank; lineSave relies on this for its "no item", "no colour" and "no
// lot" rows. The pieces are always typed, even 0 or fewer than zero.
void TestHasilCelup::fillLine(THasilCelupFrm& form, const QString& machine, const QString& item,
                              double pieces, const QString& colour, const QString& lot) {
    QVERIFY(form.newLine());
    if (!machine.isEmpty())
        pick(form, QStringLiteral("NO_MESIN"), QStringLiteral("KD_SUB_LOKASI"), machine);
    if (!item.isEmpty())
        pick(form, QStringLiteral("KD_ITEM"), QStringLiteral("KD_ITEM"), item);
    if (!colour.isEmpty())
        pick(form, QStringLiteral("KD_WARNA"), QStringLiteral("KD_WARNA"), colour);
    type(form, QStringLiteral("QTY2"), pieces);
    if (!lot.isEmpty())
        type(form, QStringLiteral("KD_ITEM2"), lot);
}

// Collects the lookup rows by item code; a code seen twice keeps its last row. The map is ordered
// by code, not by the order the lookup listed.
QMap<QString, Stock> TestHasilCelup::offered(DocumentForm& form) {
    QMap<QString, Stock> out;
    for (const auto& [item, stock] : offeredStock(form))
        out.insert(item, stock);
    // Nothing picked: a line the lookup started goes again.
    if (form.QDetail->state() == DataSet::State::Insert &&
        form.QDetail->isBlank(QStringLiteral("KD_ITEM")) &&
        form.QDetail->isBlank(QStringLiteral("NO_MESIN")))
        form.QDetail->cancel();
    return out;
}

// Writes one gd_stok row and copies the location fields from the sub_lokasi row named by `place`.
// A place missing from sub_lokasi inserts no row. An empty correction kind is bound as a NULL
// string.
void TestHasilCelup::movement(const QString& kdTransaksi, const QString& koreksi,
                              const QString& place, const QDateTime& at, double in, double out,
                              double in2, double out2, const QString& item) {
    // The counter is never reset, so the keys kFixtureKey + 1, + 2 and onward stay distinct across
    // all the tests of a run.
    ++m_movement;
    // writeUnguarded rebuilds the period sums afterwards. That is how movements of earlier months
    // and years reach the lookup.
    writeUnguarded(
        QStringLiteral(
            "INSERT INTO korvan_db3.gd_stok (kd_item, kd_sub_lokasi, kd_lokasi, jns_lokasi, tgl, "
            "qty_in, qty_out, qty_in2, qty_out2, jns_koreksi, kd_transaksi, sumber, ibukti, "
            "ibukti_detail, urut) SELECT ?, s.kd_sub_lokasi, s.kd_lokasi, s.jns_lokasi, ?, ?, ?, "
            "?, ?, "
            "?, ?, 'BUKTI', ?, ?, 1 FROM korvan_db3.sub_lokasi s WHERE s.kd_sub_lokasi = ?"),
        {item, at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), in, out, in2, out2,
         koreksi.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(koreksi),
         kdTransaksi, kFixtureKey + m_movement, kFixtureKey + m_movement, place});
}

// --- the road into dyeing ------------------------------------------------------------------

void TestHasilCelup::fromSoftConesIntoDyeing() {
    // Every window below must finish without a message; each step checks the recorder stays empty.
    MessageRecorder rec;
    // A row for PG.120, the item that konversi_item_pgd pairs with 10.01076. cleanup clears this
    // table again.
    QVERIFY(
        run(m_db->superuser(),
            QStringLiteral(
                "INSERT INTO tavm02.vvbon_barang_nbb (kd_item, id_bag, id_sub_bag, tanggal, qty) "
                "VALUES ('PG.120', 'H', 'A', '2024-03-10 09:00:00', 200)"))
            .ok);
    auto* hasilMesin = openWindow<THasilSoftConesFrm>(QStringLiteral("HasilMesin1"));
    auto* serahTerima = openWindow<TPindahLokasiFrm>(QStringLiteral("PindahLokasi32"));
    auto* celup = openWindow<THasilCelupFrm>(QStringLiteral("HasilPencelupan1"));
    // The road needs all three windows; if one fails to open, the test stops here.
    QVERIFY(hasilMesin && serahTerima && celup);

    // 1. Soft-cone results: 80 pieces, 100 kg net (111.2 gross less 4 crates and 80 springs).
    newDocument(*hasilMesin, QStringLiteral("WO-SC-1"), kDay.addDays(-2));
    QVERIFY(hasilMesin->newLine());
    pick(*hasilMesin, QStringLiteral("NO_MESIN"), QStringLiteral("KD_SUB_LOKASI"),
         QStringLiteral("SC-01"));
    pick(*hasilMesin, QStringLiteral("KD_ITEM"), QStringLiteral("KD_ITEM"),
         QStringLiteral("10.01076"));
    // Per the comment above, QTY5 is the number of crates and QTY6 the gross weight. The window
    // derives the 100 kg net that the hand-over then offers.
    type(*hasilMesin, QStringLiteral("QTY5"), 4);
    type(*hasilMesin, QStringLiteral("QTY6"), 111.2);
    type(*hasilMesin, QStringLiteral("QTY2"), 80);
    type(*hasilMesin, QStringLiteral("KD_ITEM2"), QStringLiteral("LOT-SC"));
    // The line must be saved before posting; only the posted document reaches the ledger that the
    // next window reads.
    QVERIFY(hasilMesin->saveLine());
    post(*hasilMesin);
    QCOMPARE(rec.messages, QStringList());

    // The hand-over sees the results; dyeing has nothing yet.
    newDocument(*serahTerima, QStringLiteral("ST-1"), kDay.addDays(-1));
    // All 80 pieces of the soft-cone results wait for hand-over, at 100 kg.
    QCOMPARE(offered(*serahTerima).value(QStringLiteral("10.01076")), (Stock{100, 80}));
    newDocument(*celup, QStringLiteral("WO-CL-1"));
    QVERIFY(celup->newLine());
    pick(*celup, QStringLiteral("NO_MESIN"), QStringLiteral("KD_SUB_LOKASI"),
         QStringLiteral("CL-01"));
    // With machine CL-01 picked, the dyeing lookup would show yarn of kind B20, yet nothing has
    // been handed over, so nothing is offered.
    QVERIFY(offered(*celup).isEmpty());

    // 2. Hand-over of 60 of the 80 pieces.
    QVERIFY(serahTerima->newLine());
    pick(*serahTerima, QStringLiteral("KD_ITEM"), QStringLiteral("KD_ITEM"),
         QStringLiteral("10.01076"));
    // QTY7 is the hand-over's quantity field: 60 of the 80 pieces.
    type(*serahTerima, QStringLiteral("QTY7"), 60);
    type(*serahTerima, QStringLiteral("KD_ITEM2"), QStringLiteral("LOT-SC"));
    QVERIFY(serahTerima->saveLine());
    post(*serahTerima);
    QCOMPARE(rec.messages, QStringList());
    // 80 − 60 = 20 pieces remain, at 25 kg. The 60 handed over reach dyeing as 60 × 1.25 = 75 kg.
    QCOMPARE(offered(*serahTerima).value(QStringLiteral("10.01076")), (Stock{25, 20}));
    // Dyeing now has the 60 pieces under the dyeing item of the same yarn; the open document has
    // none of them yet.
    QCOMPARE(offered(*celup), (QMap<QString, Stock>{{"21.01076", {75, 60}}}));

    // 3. Dyeing results: 40 of the 60 pieces, red.
    pick(*celup, QStringLiteral("KD_ITEM"), QStringLiteral("KD_ITEM"), QStringLiteral("21.01076"));
    pick(*celup, QStringLiteral("KD_WARNA"), QStringLiteral("KD_WARNA"), QStringLiteral("A01"));
    type(*celup, QStringLiteral("QTY2"), 40);
    type(*celup, QStringLiteral("KD_ITEM2"), QStringLiteral("LOT-CL"));
    QVERIFY(celup->saveLine());
    // QTY1 is the pieces times the item's rasio: 40 × 1.25 = 50 kg. Once the line is saved, the
    // lookup takes it off: 60 − 40 = 20 pieces and 75 − 50 = 25 kg.
    QCOMPARE(celup->QDetail->number(QStringLiteral("QTY1")), 50.0);
    // What the open document holds is taken off already.
    QCOMPARE(offered(*celup), (QMap<QString, Stock>{{"21.01076", {25, 20}}}));
    post(*celup);
    QCOMPARE(rec.messages, QStringList());
    // Posting numbers the document; this is the first 792 document of the run.
    QCOMPARE(celup->LblNoNota->text(), QStringLiteral("792-2403-00001"));
    // In at the dyeing results position, with colour and batch; the plan's realisation.
    QCOMPARE(dbText(QStringLiteral(
                 "SELECT kd_item, kd_sub_lokasi, jns_lokasi, qty_in, qty_in2, kd_warna, no_batch "
                 "FROM korvan_db3.gd_stok WHERE kd_transaksi = '792'")),
             QStringLiteral("21.01076|21-00000|LOKASI|50|40|A01|15/03/24"));
    // The realisation is keyed by the document's reference, WO-CL-1, and holds the same 50 kg and
    // 40 pieces as the ledger row.
    QCOMPARE(
        dbText(QStringLiteral("SELECT kd_transaksi, qty_kg, qty_pcs FROM korvan_db3.realisasi_po "
                              "WHERE no_po = 'WO-CL-1'")),
        QStringLiteral("792|50|40"));

    // What waits for dyeing on the next document; the soft-cone position is unchanged by it.
    newDocument(*celup, QStringLiteral("WO-CL-2"));
    // After posting, the next document sees the same 25 kg and 20 pieces. The posted row now comes
    // off through the ledger instead of the open document.
    QCOMPARE(offered(*celup), (QMap<QString, Stock>{{"21.01076", {25, 20}}}));
    // Dyeing writes under 21.01076 only, so the soft-cone side still shows what the hand-over
    // left.
    QCOMPARE(offered(*serahTerima).value(QStringLiteral("10.01076")), (Stock{25, 20}));
    QCOMPARE(rec.messages, QStringList());
}

// --- the window --------------------------------------------------------------------------------

void TestHasilCelup::openedFromTheMenu() {
    auto* form = openWindow<THasilCelupFrm>(QStringLiteral("HasilPencelupan1"));
    QVERIFY(form);
    MessageRecorder rec;
    // The window's fixed codes: transaction 792, location 21 and item kind 21. These match the
    // 21.x items and the machines seeded under location 21.
    QCOMPARE(form->KdTransaksi(), QStringLiteral("792"));
    QCOMPARE(form->KdLokasi(), QStringLiteral("21"));
    QCOMPARE(form->JnsBrg(), QStringLiteral("21"));
    QCOMPARE(form->itemDepartment(), QStringLiteral("21"));
    QCOMPARE(form->headerPanel(), QStringLiteral("792. HASIL PENCELUPAN"));
    // Both browse dates start at the server's day.
    const QDate today =
        scalar(m_db->superuser(), QStringLiteral("SELECT localtimestamp(0)::date")).toDate();
    QCOMPARE(form->TglAwal->date(), today);
    QCOMPARE(form->TglAkhir->date(), today);
    // Two "&Export" buttons, the HTML one first.
    QVERIFY(form->BtnExportHtml->isVisible() && form->BtnExport->isVisible());
    QCOMPARE(form->BtnExportHtml->text(), QStringLiteral("&Export"));
    QVERIFY(form->BtnExportHtml->x() < form->BtnExport->x());
    // With the third right false, both export buttons hide; with it true, they show again.
    form->setRights(true, true, false);
    QVERIFY(!form->BtnExportHtml->isVisible() && !form->BtnExport->isVisible());
    form->setRights(true, true, true);
    QVERIFY(form->BtnExportHtml->isVisible());

    // Group and title of each visible column, in grid order.
    QCOMPARE(titlesOf(*form->wwDBGrid1),
             QStringLiteral(
                 "MESIN/Nomer,MESIN/Jml,MESIN/Kps,KODE,ITEM,STOK/Qty (Pcs),STOK/Qty (Kg),RASIO,"
                 "WARNA/Kode,WARNA/Warna,NO BATCH,QTY/Pcs,QTY/Kg,EFF,NO LOT"));
    // Collects the visible columns that take typing.
    QStringList editable;
    for (const QString& f : form->wwDBGrid1->visibleFields())
        if (form->wwDBGrid1->isColumnEditable(form->wwDBGrid1->columnOfField(f)))
            editable << f;
    // Only batch, pieces and lot take typing. fillLine sets machine, item and colour through their
    // lookups.
    QCOMPARE(editable, (QStringList{"NO_BATCH", "QTY2", "KD_ITEM2"}));
    QCOMPARE(form->LblNotice->text(),
             QStringLiteral(
                 ">>> SEBELUM DIPOSTING, PASTIKAN RASIO MASTER ITEM DAN QTY SUDAH SESUAI !!!"));

    // A new document: defaults; "Jenis Transaksi" only before the first line, like the date.
    form->showTab(DocumentForm::InputTab);
    form->BtnBaru->click();
    // The division comes from the logon; jenis starts at "-" and status at "IN".
    QCOMPARE(form->QMaster->text(QStringLiteral("KD_DIV")), QStringLiteral("312"));
    QCOMPARE(form->QMaster->text(QStringLiteral("JENIS")), QStringLiteral("-"));
    QCOMPARE(form->QMaster->text(QStringLiteral("STATUS")), QStringLiteral("IN"));
    QCOMPARE(form->LblNamaDivisi->text(), QStringLiteral("PENCELUPAN"));
    // The header editor of JENIS is a combo box. A null cast fails here before any use.
    auto* jenis = qobject_cast<QComboBox*>(form->headerEditor(QStringLiteral("JENIS")));
    QVERIFY(jenis);
    QVERIFY(jenis->isEnabled() && form->EdTgl->isEnabled());
    // Choosing in the combo writes through to the master row at once.
    jenis->setCurrentText(QStringLiteral("PROSES ULANG"));
    QCOMPARE(form->QMaster->text(QStringLiteral("JENIS")), QStringLiteral("PROSES ULANG"));
    // Shift and group are set here to show, further down, that a new document keeps them.
    qobject_cast<QComboBox*>(form->EdShift)->setCurrentText(QStringLiteral("2"));
    qobject_cast<QComboBox*>(form->EdGrup)->setCurrentText(QStringLiteral("C"));
    // The first line locks jenis and date. The header is already in bukti at this point, as the
    // query below shows.
    QVERIFY(form->newLine());
    QVERIFY(!jenis->isEnabled() && !form->EdTgl->isEnabled());
    QCOMPARE(dbText(QStringLiteral("SELECT jenis || status || kd_div FROM korvan_db3.bukti")),
             QStringLiteral("PROSES ULANGIN312"));
    // Cancelled: both stay locked until the next new document.
    form->QDetail->cancel();
    // With a document open, BtnBaru asks a question; the recorder answers it with yes.
    rec.answers = {true};
    form->BtnBaru->click();
    // A new document unlocks both again and resets jenis to "-", while shift and group carry over
    // as "2C".
    QVERIFY(jenis->isEnabled() && form->EdTgl->isEnabled());
    QCOMPARE(form->QMaster->text(QStringLiteral("JENIS")), QStringLiteral("-"));
    QCOMPARE(form->QMaster->text(QStringLiteral("SHIFT")) +
                 form->QMaster->text(QStringLiteral("GRUP")),
             QStringLiteral("2C"));
    // Cancelling the new document locks jenis and date again.
    form->BtnBatal->click();
    QVERIFY(!jenis->isEnabled() && !form->EdTgl->isEnabled());
    QCOMPARE(rec.messages, QStringList());
}

// On top of 100 kg / 80 pcs handed over the day before: one movement, and what the lookup of
// machine CL-01 (yarn kind B20) then shows for 21.01076.
void TestHasilCelup::dyeableStockTerms_data() {
    // Each row's movement comes on top of 100 kg / 80 pcs handed over to 21-10000 at 08:00 the day
    // before.
    QTest::addColumn<QString>("kdTransaksi");
    QTest::addColumn<QString>("koreksi");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("minutes");       // after the start of the document day
    QTest::addColumn<QList<double>>("qty"); // in, out, in2, out2
    QTest::addColumn<double>("kg");         // -1: not offered
    QTest::addColumn<double>("pcs");

    using Q = QList<double>;
    // Hand-overs are written under the soft-cone item, while dyeing and corrections are written
    // under the dyeing item. The lookup shows all of them under 21.01076.
    const QString sc = QStringLiteral("10.01076");
    const QString cl = QStringLiteral("21.01076");
    // A second hand-over to the same place adds up: 100 + 25 = 125 kg and 80 + 20 = 100 pcs.
    QTest::addRow("handed over") << "794"
                                 << ""
                                 << "21-10000" << sc << 0 << Q{25, 0, 20, 0} << 125.0 << 100.0;
    // The soft-cone side of a hand-over, out of 10-00000, leaves the dyeing position at 100 / 80.
    QTest::addRow("hand-over leaving soft-cone")
        << "794"
        << ""
        << "10-00000" << sc << 0 << Q{0, 25, 0, 20} << 100.0 << 80.0;
    // 25 kg / 20 pcs already dyed into 21-00000 come off: 75 kg and 60 pcs remain.
    QTest::addRow("dyed") << "792"
                          << ""
                          << "21-00000" << cl << 0 << Q{25, 0, 20, 0} << 75.0 << 60.0;
    // Dyeing all 100 / 80 leaves 0, and an item at 0 is not offered at all.
    QTest::addRow("all dyed") << "792"
                              << ""
                              << "21-00000" << cl << 0 << Q{100, 0, 80, 0} << -1.0 << -1.0;
    // A KOREKSI1 correction at the hand-over place adds: 105 kg and 84 pcs.
    QTest::addRow("correction up") << "804"
                                   << "KOREKSI1"
                                   << "21-10000" << cl << 0 << Q{5, 0, 4, 0} << 105.0 << 84.0;
    // A negative correction takes off: 95 kg and 76 pcs.
    QTest::addRow("correction down") << "804"
                                     << "KOREKSI1"
                                     << "21-10000" << cl << 0 << Q{-5, 0, -4, 0} << 95.0 << 76.0;
    // Movements of earlier months and years reach the lookup through the ledger's period sums.
    QTest::addRow("dyed in an earlier year")
        << "792"
        << ""
        << "21-00000" << cl << -400 * 24 * 60 << Q{25, 0, 20, 0} << 75.0 << 60.0;
    // Forty days before the document day the movement falls in an earlier month, and it still
    // counts: 95 kg and 76 pcs.
    QTest::addRow("correction down in an earlier month")
        << "804"
        << "KOREKSI1"
        << "21-10000" << cl << -40 * 24 * 60 << Q{-5, 0, -4, 0} << 95.0 << 76.0;
    // A KOREKSI2 correction at 21-00000 does not change what is offered.
    QTest::addRow("correction of finished yarn")
        << "804"
        << "KOREKSI2"
        << "21-00000" << cl << 0 << Q{5, 0, 4, 0} << 100.0 << 80.0;
    // A hand-over to 22-10000 belongs to another department and is not counted.
    QTest::addRow("drying department") << "794"
                                       << ""
                                       << "22-10000" << sc << 0 << Q{25, 0, 20, 0} << 100.0 << 80.0;
    // 23:59 on the document day still counts: 125 kg and 100 pcs.
    QTest::addRow("late on the document day")
        << "794"
        << ""
        << "21-10000" << sc << 23 * 60 + 59 << Q{25, 0, 20, 0} << 125.0 << 100.0;
    // 24 × 60 minutes is midnight of the next day, which falls after the document day and is not
    // counted.
    QTest::addRow("the day after")
        << "794"
        << ""
        << "21-10000" << sc << 24 * 60 << Q{25, 0, 20, 0} << 100.0 << 80.0;
}

// Every row starts from the same base. The row's movement is placed `minutes` after midnight of
// kDay, so a negative count lands on an earlier day.
void TestHasilCelup::dyeableStockTerms() {
    QFETCH(QString, kdTransaksi);
    QFETCH(QString, koreksi);
    QFETCH(QString, place);
    QFETCH(QString, item);
    QFETCH(int, minutes);
    QFETCH(QList<double>, qty);
    QFETCH(double, kg);
    QFETCH(double, pcs);
    movement(QStringLiteral("794"), QString(), QStringLiteral("21-10000"),
             QDateTime(kDay.addDays(-1), QTime(8, 0)), 100, 0, 80, 0);
    movement(kdTransaksi, koreksi, place, QDateTime(kDay, QTime(0, 0)).addSecs(60 * minutes),
             qty.at(0), qty.at(1), qty.at(2), qty.at(3), item);
    auto* form = openWindow<THasilCelupFrm>(QStringLiteral("HasilPencelupan1"));
    MessageRecorder rec;
    newDocument(*form, QStringLiteral("WO-1"));
    QVERIFY(form->newLine());
    // CL-01 has yarn kind B20, so the lookup offers B20 items such as 21.01076.
    pick(*form, QStringLiteral("NO_MESIN"), QStringLiteral("KD_SUB_LOKASI"),
         QStringLiteral("CL-01"));
    const QMap<QString, Stock> shown = offered(*form);
    // A kg of −1 marks an item that must be missing from the lookup.
    if (kg < 0)
        QVERIFY(!shown.contains(QStringLiteral("21.01076")));
    else
        QCOMPARE(shown.value(QStringLiteral("21.01076")), (Stock{kg, pcs}));
    QCOMPARE(rec.messages, QStringList());
}

void TestHasilCelup::lookupFollowsTheMachineAndTheFilter() {
    const QDateTime before(kDay.addDays(-1), QTime(8, 0));
    // Three items handed over: 10.01076 and 10.01078 have kind B20, while 10.01077 has kind B30.
    movement(QStringLiteral("794"), QString(), QStringLiteral("21-10000"), before, 100, 0, 80, 0);
    movement(QStringLiteral("794"), QString(), QStringLiteral("21-10000"), before, 11, 0, 10, 0,
             QStringLiteral("10.01077"));
    movement(QStringLiteral("794"), QString(), QStringLiteral("21-10000"), before, 15, 0, 10, 0,
             QStringLiteral("10.01078"));
    // An item without hand-overs is offered once a correction makes its position positive.
    movement(QStringLiteral("804"), QStringLiteral("KOREKSI1"), QStringLiteral("21-10000"), before,
             2.5, 0, 2, 0, QStringLiteral("21.01079"));
    auto* form = openWindow<THasilCelupFrm>(QStringLiteral("HasilPencelupan1"));
    MessageRecorder rec;
    newDocument(*form, QStringLiteral("WO-1"));
    QVERIFY(form->newLine());

    // No machine picked yet: no yarn kind, nothing offered.
    QVERIFY(form->machineYarnKind().isEmpty());
    QVERIFY(offered(*form).isEmpty());

    // The machines of the dyeing department; a pick copies count and capacity and sets the kind.
    QVERIFY(form->openLineLookup(QStringLiteral("NO_MESIN")));
    QStringList machines;
    for (int r = 0; r < form->activeLookup()->dataSet()->recordCount(); ++r)
        machines << form->activeLookup()
                        ->dataSet()
                        ->value(r, QStringLiteral("KD_SUB_LOKASI"))
                        .toString();
    QCOMPARE(machines, (QStringList{"CL-01", "CL-02"}));
    // Row 1 is the second of the list, CL-02. Its count 6 goes to QTY3, its capacity 180 to QTY4,
    // and its kind B30 becomes the line's kind.
    QVERIFY(form->activeLookup()->pickRow(1));
    QCOMPARE(form->QDetail->text(QStringLiteral("NO_MESIN")), QStringLiteral("CL-02"));
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY3")), 6.0);
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY4")), 180.0);
    QCOMPARE(form->machineYarnKind(), QStringLiteral("B30"));
    // Kind B30 leaves only the dyeing item of 30/1 yarn.
    QCOMPARE(offered(*form).keys(), QStringList{QStringLiteral("21.01077")});
    pick(*form, QStringLiteral("NO_MESIN"), QStringLiteral("KD_SUB_LOKASI"),
         QStringLiteral("CL-01"));
    // Back on CL-01, all three B20 items are offered. 21.01079 is there only through its
    // correction.
    QCOMPARE(offered(*form).keys(), (QStringList{"21.01076", "21.01078", "21.01079"}));

    // "&Filter": the text is found in code or name, in any case; it stays for the window.
    auto filtered = [&](const QString& text) {
        return filterLookup(*form, QStringLiteral("KD_ITEM"), text, QStringLiteral("KD_ITEM"));
    };
    // Lower-case "tebal" finds the name "CELUP CD 20/1 TEBAL".
    QCOMPARE(filtered(QStringLiteral("tebal")), QStringList{QStringLiteral("21.01078")});
    QCOMPARE(form->filterText(QStringLiteral("KD_ITEM")), QStringLiteral("tebal"));
    // The filter stays on the plain lookup too, not just the filter call.
    QCOMPARE(offered(*form).keys(), QStringList{QStringLiteral("21.01078")});
    // A fragment of the code is enough.
    QCOMPARE(filtered(QStringLiteral("01079")), QStringList{QStringLiteral("21.01079")});
    // A text with quotes and a percent sign finds no item and raises no message.
    QCOMPARE(filtered(QStringLiteral("%' or ''='")), QStringList());
    // An empty text lifts the filter and all three B20 items return.
    QCOMPARE(filtered(QString()).size(), 3);
    QCOMPARE(rec.messages, QStringList());
}

void TestHasilCelup::newLineAndCalculatedValues() {
    // 150 kg / 100 pcs of 10.01078 waiting for dyeing.
    movement(QStringLiteral("794"), QString(), QStringLiteral("21-10000"),
             QDateTime(kDay.addDays(-1), QTime(8, 0)), 150, 0, 100, 0, QStringLiteral("10.01078"));
    auto* form = openWindow<THasilCelupFrm>(QStringLiteral("HasilPencelupan1"));
    MessageRecorder rec;
    newDocument(*form, QStringLiteral("WO-1"));
    QVERIFY(form->newLine());
    // A new line proposes the document date as batch, as dd/MM/yy, and 21-00000 as place.
    QCOMPARE(form->QDetail->text(QStringLiteral("NO_BATCH")), QStringLiteral("15/03/24"));
    QCOMPARE(form->QDetail->text(QStringLiteral("KD_SUB_LOKASI")), QStringLiteral("21-00000"));
    for (const char* f : {"QTY1", "QTY2", "QTY3", "QTY4"})
        QCOMPARE(form->QDetail->value(QString::fromLatin1(f)).toDouble(), 0.0);

    pick(*form, QStringLiteral("NO_MESIN"), QStringLiteral("KD_SUB_LOKASI"),
         QStringLiteral("CL-01"));
    // Picking the item copies its name and unit, the waiting stock (QTY8 100 pcs, QTY7 150 kg) and
    // its rasio 1.5.
    pick(*form, QStringLiteral("KD_ITEM"), QStringLiteral("KD_ITEM"), QStringLiteral("21.01078"));
    QCOMPARE(form->QDetail->text(QStringLiteral("KETERANGAN")),
             QStringLiteral("CELUP CD 20/1 TEBAL"));
    QCOMPARE(form->QDetail->text(QStringLiteral("KD_SATUAN")), QStringLiteral("KG"));
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY8")), 100.0);
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY7")), 150.0);
    QCOMPARE(form->QDetail->number(QStringLiteral("RASIO")), 1.5);

    // The colours: the fixed ones by name; the name shows beside the code.
    QVERIFY(form->openLineLookup(QStringLiteral("KD_WARNA")));
    QStringList colours;
    for (int r = 0; r < form->activeLookup()->dataSet()->recordCount(); ++r)
        colours << form->activeLookup()->dataSet()->value(r, QStringLiteral("WARNA")).toString();
    QCOMPARE(colours, (QStringList{"BIRU", "MERAH"}));
    QVERIFY(form->activeLookup()->pickRow(1));
    QCOMPARE(form->QDetail->text(QStringLiteral("KD_WARNA")), QStringLiteral("A01"));
    QCOMPARE(form->QDetail->text(QStringLiteral("WARNA")), QStringLiteral("MERAH"));

    // 12 pieces of 1.5 kg: 18 kg, 5 % of the machine's 360 kg.
    type(*form, QStringLiteral("QTY2"), 12);
    type(*form, QStringLiteral("NO_BATCH"), QStringLiteral("B-77"));
    type(*form, QStringLiteral("KD_ITEM2"), QStringLiteral("LOT-9"));
    QVERIFY(form->saveLine());
    QCOMPARE(rec.messages, QStringList());
    // One saved row with everything picked, typed and calculated.
    QCOMPARE(dbText(QStringLiteral(
                 "SELECT no_mesin, qty3, qty4, kd_item, kd_satuan, qty8, qty7, rasio, kd_warna, "
                 "no_batch, qty2, qty1, kd_item2, kd_sub_lokasi FROM korvan_db3.bukti_detail")),
             QStringLiteral("CL-01|12|360|21.01078|KG|100|150|1.5|A01|B-77|12|18|LOT-9|21-00000"));
    QCOMPARE(form->QDetail->value(QStringLiteral("EFF")).toDouble(), 5.0);
    // The footers add up the lines, here just the one: 12 pieces and 18 kg.
    QCOMPARE(form->wwDBGrid1->footerText(QStringLiteral("QTY2")),
             DisplayFormat::formatNumber(12, kPcs));
    QCOMPARE(form->wwDBGrid1->footerText(QStringLiteral("QTY1")),
             DisplayFormat::formatNumber(18, kKg));
    // A capacity of 0 gives no efficiency instead of a division by zero.
    QVERIFY(!HasilCelupRules::efficiency(18, 0));
    // dyedKg is pieces times rasio: 0 × 1.5 = 0 and 3 × 1.1 = 3.3.
    QCOMPARE(HasilCelupRules::dyedKg(0, 1.5), 0.0);
    QCOMPARE(HasilCelupRules::dyedKg(3, 1.1), 3.3);
}

void TestHasilCelup::lineSave_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<double>("pieces");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("batch"); // empty: as proposed; "-": none
    QTest::addColumn<QString>("lot");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<double>("savedKg"); // -1: refused

    // 80 pieces (100 kg) wait for dyeing.
    const QString i = QStringLiteral("21.01076");
    // Exactly what waits, 80 pieces, saves as 80 × 1.25 = 100 kg.
    QTest::addRow("all that waits") << i << 80.0 << "A01"
                                    << ""
                                    << "L" << QStringList() << 100.0;
    // 81 pieces exceed the 80 that wait. The line is refused and its pieces are cleared.
    QTest::addRow("one more") << i << 81.0 << "A01"
                              << ""
                              << "L" << QStringList{kMelebihi, kQtyDiisi} << -1.0;
    // Zero pieces are refused before any stock check.
    QTest::addRow("no pieces") << i << 0.0 << "A01"
                               << ""
                               << "L" << QStringList{kQtyDiisi} << -1.0;
    // Pieces below zero get the same message as zero pieces.
    QTest::addRow("pieces below zero") << i << -5.0 << "A01"
                                       << ""
                                       << "L" << QStringList{kQtyDiisi} << -1.0;
    // Without an item, only the item message comes, even though the pieces are zero.
    QTest::addRow("no item") << "" << 0.0 << "A01"
                             << ""
                             << "L" << QStringList{"BARANG harus diisi !"} << -1.0;
    // A missing colour is refused with the pieces otherwise in range.
    QTest::addRow("no colour") << i << 8.0 << ""
                               << ""
                               << "L" << QStringList{"WARNA harus diisi !"} << -1.0;
    // "-" clears the proposed batch before saving.
    QTest::addRow("no batch") << i << 8.0 << "A01"
                              << "-"
                              << "L" << QStringList{"NO BATCH harus diisi !"} << -1.0;
    // With both colour and batch missing, only the colour is reported.
    QTest::addRow("no colour before no batch") << i << 8.0 << ""
                                               << "-"
                                               << "L" << QStringList{"WARNA harus diisi !"} << -1.0;
    // A line without a lot is refused.
    QTest::addRow("no lot") << i << 8.0 << "A01"
                            << ""
                            << "" << QStringList{"NO LOT harus diisi !"} << -1.0;
}

void TestHasilCelup::lineSave() {
    QFETCH(QString, item);
    QFETCH(double, pieces);
    QFETCH(QString, colour);
    QFETCH(QString, batch);
    QFETCH(QString, lot);
    QFETCH(QStringList, messages);
    QFETCH(double, savedKg);
    // The same 100 kg / 80 pcs base as dyeableStockTerms, on every row.
    movement(QStringLiteral("794"), QString(), QStringLiteral("21-10000"),
             QDateTime(kDay.addDays(-1), QTime(8, 0)), 100, 0, 80, 0);
    auto* form = openWindow<THasilCelupFrm>(QStringLiteral("HasilPencelupan1"));
    MessageRecorder rec;
    newDocument(*form, QStringLiteral("WO-1"));
    fillLine(*form, QStringLiteral("CL-01"), item, pieces, colour, lot);
    // An empty batch keeps the proposal; "-" clears it.
    if (batch == u"-")
        type(*form, QStringLiteral("NO_BATCH"), QString());

    const bool saved = form->saveLine();
    QCOMPARE(rec.messages, messages);
    QCOMPARE(saved, savedKg >= 0);
    if (saved) {
        // Pieces and kilograms as saved, for example "80|100".
        QCOMPARE(dbText(QStringLiteral("SELECT qty2 || '|' || qty1 FROM korvan_db3.bukti_detail")),
                 QStringLiteral("%1|%2").arg(pieces).arg(savedKg));
    } else {
        // A refused line stays in insert, so nothing reaches bukti_detail.
        QCOMPARE(form->QDetail->state(), DataSet::State::Insert);
        QCOMPARE(dbText(QStringLiteral("SELECT count(*) FROM korvan_db3.bukti_detail")),
                 QStringLiteral("0"));
        // Too many pieces are cleared for entering again; other refusals keep what was typed.
        QCOMPARE(form->QDetail->number(QStringLiteral("QTY2")),
                 messages.first() == kMelebihi ? 0.0 : pieces);
    }
}

// 100 pieces handed over, 60 already dyed, 10 on the open document: 30 are offered. Then another
// document reports 40 more elsewhere: the position of the open document is below zero.
void TestHasilCelup::moreThanLeftAndStockBelowZero() {
    // 125 kg / 100 pcs handed over, and 75 / 60 already dyed, both the day before.
    const QDateTime before(kDay.addDays(-1), QTime(8, 0));
    movement(QStringLiteral("794"), QString(), QStringLiteral("21-10000"), before, 125, 0, 100, 0);
    movement(QStringLiteral("792"), QString(), QStringLiteral("21-00000"), before, 75, 0, 60, 0,
             QStringLiteral("21.01076"));
    auto* form = openWindow<THasilCelupFrm>(QStringLiteral("HasilPencelupan1"));
    MessageRecorder rec;
    newDocument(*form, QStringLiteral("WO-1"));
    // 10 pieces on the open document, saved.
    fillLine(*form, QStringLiteral("CL-01"), QStringLiteral("21.01076"), 10);
    QVERIFY(form->saveLine());
    // 100 − 60 − 10 = 30 pieces wait, at 30 × 1.25 = 37.5 kg.
    QCOMPARE(offered(*form).value(QStringLiteral("21.01076")), (Stock{37.5, 30}));

    // 31 pieces against the 30 that wait.
    fillLine(*form, QStringLiteral("CL-01"), QStringLiteral("21.01076"), 31, QStringLiteral("B02"),
             QStringLiteral("LOT-2"));
    // QTY8 shows the 30 pieces the lookup offered for the line's item.
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY8")), 30.0);
    QVERIFY(!form->saveLine());
    QCOMPARE(rec.messages, (QStringList{kMelebihi, kQtyDiisi}));
    // The refusal clears the pieces, and with them the kilograms.
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY2")), 0.0);
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY1")), 0.0);
    // Exactly the 30 that wait is accepted.
    type(*form, QStringLiteral("QTY2"), 30);
    rec.clear();
    QVERIFY(form->saveLine());
    QCOMPARE(rec.messages, QStringList());
    // Nothing waits any more: the item is gone from the lookup or shows 0 / 0.
    QVERIFY(!offered(*form).contains(QStringLiteral("21.01076")) ||
            offered(*form).value(QStringLiteral("21.01076")) == (Stock{0, 0}));

    // Meanwhile 10 more were posted elsewhere: 100 - 70 = 30 pieces wait, the document holds 40.
    movement(QStringLiteral("792"), QString(), QStringLiteral("21-00000"),
             QDateTime(kDay, QTime(7, 0)), 12.5, 0, 10, 0, QStringLiteral("21.01076"));
    // 100 − 70 = 30 pieces wait, while the open document holds 10 + 30 = 40. That gives 30 − 40 =
    // −10 pieces, at −12.5 kg.
    QCOMPARE(offered(*form).value(QStringLiteral("21.01076")), (Stock{-12.5, -10}));
    // One more piece is asked against a position already below zero.
    fillLine(*form, QStringLiteral("CL-01"), QStringLiteral("21.01076"), 1, QStringLiteral("A01"),
             QStringLiteral("LOT-3"));
    // The line's stock shows the −10 pieces.
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY8")), -10.0);
    // Below zero, the minus message comes alone and the piece is cleared.
    QVERIFY(!form->saveLine());
    QCOMPARE(rec.messages, QStringList{kMinus});
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY2")), 0.0);
    // Only the two saved lines remain: 10 + 30 = 40 pieces.
    QCOMPARE(dbText(QStringLiteral("SELECT sum(qty2) FROM korvan_db3.bukti_detail")),
             QStringLiteral("40"));
}

void TestHasilCelup::exports() {
    movement(QStringLiteral("794"), QString(), QStringLiteral("21-10000"),
             QDateTime(kDay.addDays(-1), QTime(8, 0)), 100, 0, 80, 0);
    auto* form = openWindow<THasilCelupFrm>(QStringLiteral("HasilPencelupan1"));
    MessageRecorder rec;
    newDocument(*form, QStringLiteral("WO-1"));
    // 40 pieces at 1.25 give the 50 kg seen in the browse.
    fillLine(*form, QStringLiteral("CL-01"), QStringLiteral("21.01076"), 40);
    QVERIFY(form->saveLine());
    post(*form);
    // The browse covers just kDay, so the posted document is the only row.
    form->showTab(DocumentForm::BrowseTab);
    form->TglAwal->setDate(kDay);
    form->TglAkhir->setDate(kDay);
    form->BtnOk->click();
    QCOMPARE(rec.messages, QStringList());
    QCOMPARE(form->QBrowse->recordCount(), 1);
    QCOMPARE(
        titlesOf(*form->wwDBGrid2),
        QStringLiteral(
            "NOTA/Nomer,NOTA/Tanggal,NOTA/Shift,MESIN TERPASANG/Mesin,MESIN TERPASANG/Jml,"
            "MESIN TERPASANG/Eff,MESIN TERPAKAI/Jml,MESIN TERPAKAI/Kps,MESIN TERPAKAI/Eff,"
            "BENANG/Kode,BENANG/Nama,BENANG/RASIO,WARNA,NO BATCH,QTY/Kg,QTY/Pcs,NO LOT,JENIS"));
    // Shift and group keep the new document's defaults, "1/A".
    QCOMPARE(form->QBrowse->text(QStringLiteral("SHIFTGRUP")), QStringLiteral("1/A"));
    QCOMPARE(form->QBrowse->text(QStringLiteral("KD_SUB_LOKASI")), QStringLiteral("CL-01"));
    // JML and EFF come from the machine: 12 and 90. EFF_MESIN is 50 kg of the 360 kg capacity,
    // about 13.9 %.
    QCOMPARE(form->QBrowse->number(QStringLiteral("JML")), 12.0);
    QCOMPARE(form->QBrowse->number(QStringLiteral("EFF")), 90.0);
    QCOMPARE(form->QBrowse->number(QStringLiteral("EFF_MESIN")), 50 * 100.0 / 360);
    QCOMPARE(form->QBrowse->text(QStringLiteral("WARNA")), QStringLiteral("MERAH"));
    QCOMPARE(form->wwDBGrid2->footerText(QStringLiteral("QTY1")),
             DisplayFormat::formatNumber(50, kKg));
    QCOMPARE(form->wwDBGrid2->footerText(QStringLiteral("QTY2")),
             DisplayFormat::formatNumber(40, kPcs));
    // The period as the two browse date editors show it, joined by " sd ".
    const QString period = form->TglAwal->text() + QStringLiteral(" sd ") + form->TglAkhir->text();

    // The first: an HTML page titled with the header and the period, then the question.
    QTemporaryDir dir;
    {
        // SaveTo answers the save dialog with this path and records what was opened and what was
        // suggested.
        SaveTo save(dir.filePath(QStringLiteral("celup.html")));
        // The recorder answers the "view result" question with yes.
        rec.answers = {true};
        form->BtnExportHtml->click();
        QCOMPARE(rec.questions, QStringList{QStringLiteral("Ekspor Data Sukses, Lihat Hasil ?")});
        QCOMPARE(save.opened, QStringList{dir.filePath(QStringLiteral("celup.html"))});
        // The suggested file name is the header and the period.
        QVERIFY(save.suggestedPath.endsWith(QStringLiteral("792. HASIL PENCELUPAN ") + period +
                                            QStringLiteral(".html")));
        QFile file(dir.filePath(QStringLiteral("celup.html")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        QVERIFY(html.contains(
            QStringLiteral("<font size=4>792. HASIL PENCELUPAN</font><br><font size=1>") + period +
            QStringLiteral("</font>")));
        QVERIFY(html.contains(QStringLiteral("<td>MERAH</td>")));
    }
    {
        // A folder cannot be opened as a file, so the export reports failure.
        SaveTo save(dir.path()); // a folder: the file cannot be written
        rec.clear();
        form->BtnExportHtml->click();
        QCOMPARE(rec.messages, QStringList{QStringLiteral("Ekspor Data Gagal !")});
    }
    // The second: the spreadsheet with the window's own title.
    {
        // The second export writes the spreadsheet file under this name.
        SaveTo save(dir.filePath(QStringLiteral("celup.xlK")));
        rec.clear();
        form->BtnExport->click();
        QCOMPARE(rec.messages, QStringList{QStringLiteral("Simpan Sukses !")});
        QFile file(dir.filePath(QStringLiteral("celup.xlK")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray sylk = file.readAll();
        // The sheet is titled with this window's own name, carries no soft-cone title, and holds
        // the document number.
        QVERIFY(sylk.contains("\"HASIL PENCELUPAN\""));
        QVERIFY(!sylk.contains("SOFTCONES"));
        QVERIFY(sylk.contains("\"792-2403-00001\""));
    }
    // Nothing loaded, nothing to export.
    form->QBrowse->close();
    rec.clear();
    form->BtnExportHtml->click();
    QCOMPARE(rec.messages, QStringList{QStringLiteral("Tabel belum di-OPEN !")});
}

void TestHasilCelup::printouts() {
    movement(QStringLiteral("794"), QString(), QStringLiteral("21-10000"),
             QDateTime(kDay.addDays(-1), QTime(8, 0)), 100, 0, 80, 0);
    auto* form = openWindow<THasilCelupFrm>(QStringLiteral("HasilPencelupan1"));
    MessageRecorder rec;
    // WO-77 and the note typed below must reappear on the printout.
    newDocument(*form, QStringLiteral("WO-77"));
    QTest::keyClicks(form->EdKeterangan, QStringLiteral("Warna sesuai standar"));
    // Two lines: 40 pieces red (50 kg) and 12 blue (15 kg), together 52 pieces and 65 kg.
    fillLine(*form, QStringLiteral("CL-01"), QStringLiteral("21.01076"), 40);
    QVERIFY(form->saveLine());
    fillLine(*form, QStringLiteral("CL-01"), QStringLiteral("21.01076"), 12, QStringLiteral("B02"),
             QStringLiteral("LOT-2"));
    QVERIFY(form->saveLine());
    post(*form);
    QCOMPARE(rec.messages, QStringList());

    // Printing the input opens a preview on A5 that fits the note on one page.
    form->BtnPrintInput->click();
    auto* preview = qobject_cast<report::ReportPreview*>(form->lastOutput());
    QVERIFY(preview);
    QCOMPARE(preview->document().paper, report::PaperA5);
    QCOMPARE(preview->pageCount(), 1);
    const QString note = preview->document().pages.value(0).texts().join(QLatin1Char('\n'));
    // The kilogram format of the printouts, unlike the grid's kKg.
    const QString kgFormat = QStringLiteral("0.0,0;(0.0,0);-");
    // The signer, role, document code and distribution come from the 792 row seeded in
    // initTestCase; "F/CL/792-00" is its doc_iso. The operator's name follows with ", ".
    for (const QString& expected :
         QStringList{"PT. MERTALANA",
                     "HASIL PENCELUPAN",
                     "Model : CL",
                     "No. Doc :",
                     "F/CL/792-00",
                     "No. Nota",
                     "792-2403-00001",
                     "Tanggal :",
                     DisplayFormat::formatDate(kDay, QStringLiteral("dd mmm yyyy")),
                     "Shift/ Grup :",
                     "1/A",
                     "Divisi",
                     "PENCELUPAN",
                     "No. WO",
                     "WO-77",
                     "Telah diproduksi barang-barang berikut :",
                     "MESIN",
                     "JML",
                     "KPS",
                     "KODE",
                     "BENANG",
                     "WARNA",
                     "BATCH",
                     "PCS",
                     "KG",
                     "CL-01",
                     "21.01076",
                     "CELUP CD 20/1",
                     "MERAH",
                     "BIRU",
                     "15/03/24",
                     DisplayFormat::formatNumber(50, kgFormat),
                     DisplayFormat::formatNumber(15, kgFormat),
                     DisplayFormat::formatNumber(65, kgFormat),
                     "52",
                     "Catatan :",
                     "Warna sesuai standar",
                     "Dibuat Oleh,",
                     "Sari",
                     "Sub Dept Head",
                     m_op + QStringLiteral(", "),
                     "1. Arsip  2. PPC"})
        QVERIFY2(note.contains(expected),
                 qPrintable(expected + QStringLiteral(" missing in:\n") + note));
    // The fourth signature title, "Diterima Oleh,", is seeded for 792 but does not print on the
    // note.
    QVERIFY(!note.contains(QStringLiteral("Diterima Oleh,")));
    preview->close();

    // The browse print lists what OK loaded for kDay.
    form->showTab(DocumentForm::BrowseTab);
    form->TglAwal->setDate(kDay);
    form->TglAkhir->setDate(kDay);
    form->BtnOk->click();
    form->BtnPrintBrowse->click();
    preview = qobject_cast<report::ReportPreview*>(form->lastOutput());
    QVERIFY(preview);
    // Only the first page is read; the two lines fit on it.
    const QString list = preview->document().pages.value(0).texts().join(QLatin1Char('\n'));
    for (const QString& expected :
         QStringList{"NO. NOTA",
                     "TANGGAL",
                     "GRUP",
                     "MESIN",
                     "SPINDLE",
                     "NAMA BARANG",
                     "WARNA",
                     "NO LOT",
                     "PCS",
                     "KG",
                     "792-2403-00001",
                     DisplayFormat::formatDate(kDay, QStringLiteral("dd mmm yyyy")),
                     "CL-01",
                     "12",
                     "CELUP CD 20/1",
                     "MERAH",
                     "LOT-2",
                     "52",
                     "65",
                     "Hal : 1",
                     "Dibuat Oleh,",
                     "Sari",
                     "Disetujui Oleh,",
                     "Sub Dept Head"})
        QVERIFY2(list.contains(expected),
                 qPrintable(expected + QStringLiteral(" missing in:\n") + list));
    // The preview is closed here so cleanup has only the window itself left to close.
    preview->close();
    QCOMPARE(rec.messages, QStringList());
}

// Creates the application object and runs the slots in their declared order.
QTEST_MAIN(TestHasilCelup)
#include "tst_hasilcelup.moc"
