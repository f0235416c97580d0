// The soft-cone results window "791. Hasil Mesin", opened from the main menu and driven through
// its widgets on the offscreen platform against the real server: the available yarn and what
// counts in it, the line save with its calculations and refusals, posting into the ledger, the
// browse, the export and both printouts.

#include "ProductionFixture.h"
#include "app/MenuCatalog.h"
#include "data/DisplayFormat.h"
#include "production/HasilSoftCones.h"
#include "production/HasilSoftConesRules.h"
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

// Display formats that the expected footer texts are built with: kilograms with four decimals and
// pieces as whole numbers. Each pattern has three sections separated by semicolons, for positive,
// negative and zero values.
const QString kKg = QStringLiteral("#,0.0000;-#,0.0000;-");
const QString kPcs = QStringLiteral("#,0;-#,0;-");
// The refusal shown when a line's pieces exceed what the item lookup offers. Every test here that
// expects it also expects kQtyDiisi right after, because the refused pieces are cleared and the
// save then finds no quantity.
const QString kMelebihi =
    QStringLiteral("QTY HASIL MELEBIHI QTY STOK, SILAHKAN DI ENTRY ULANG !!!");
const QString kQtyDiisi = QStringLiteral("QTY harus diisi !");
// Receipts and stock-card movements are placed relative to this day, mostly one or two days before
// it. That way they count as available when a document of this day is entered.
const QDate kDay(2024, 3, 15); // the document date of most tests

// What the item lookup offers for one item.
using Available = Stock;

} // namespace

// Mixes ProductionFixture into the QObject test class. The database handle m_db, the application
// directory m_appDir, the logged-on operator m_op and the movement counter m_movement used below
// are inherited from it.
class TestHasilSoftCones : public QObject, ProductionFixture {
    Q_OBJECT
private slots:
    // Runs once before all test functions and builds the shared database, its master data and the
    // log-on.
    void initTestCase();
    // Runs once after all test functions.
    void cleanupTestCase();
    // Runs before each test function and each data row.
    void init();
    // Runs after each test function and each data row, so every test starts without an open window
    // and without receipts.
    void cleanup();

    void openedFromTheMenu();
    void netWeightAndCalculatedValues();
    // Supplies the rows for piecesAgainstTheAvailable; Qt Test runs the test once per row, with
    // the shared cleanup in between.
    void piecesAgainstTheAvailable_data();
    void piecesAgainstTheAvailable();
    void negativeFiguresRefused_data();
    void negativeFiguresRefused();
    void operatorIsRememberedForTheNextLine();
    void secondLineSeesTheFirstSubtracted();
    void availableYarnTerms_data();
    void availableYarnTerms();
    void receivedAfterMidnightIsNotYetAvailable();
    void pieceWeightZeroOrEmptyShowsNoPieces();
    void lookupFollowsTheMachineAndTheFilter();
    void postingNumbersAndBooksTheLedger();
    void failingPlanUpdateLeavesTheDocumentUnposted();
    void browseExportAndListPrintout();
    void printedDocument();
    void twoWindowsEditingTheSameDocument();

private:
    // Returns the window opened through the menu entry, or null when it could not be opened.
    THasilSoftConesFrm* openWindow();
    // "&Baru", shift 1, group A, the plan number, the date; saved.
    void newDocument(THasilSoftConesFrm& form, const QString& plan, const QDate& day = kDay);
    // A new line: machine, item, crates, gross, pieces, lot (not saved).
    void fillLine(THasilSoftConesFrm& form, const QString& machine, const QString& item,
                  double crates, double gross, double pieces, const QString& lot = "LOT-1");
    // What the item lookup offers now, per item code (the lookup is closed again).
    QMap<QString, Available> offered(THasilSoftConesFrm& form);
    // Inserts one receipt of a raw yarn code into the named table. bag and subBag default to "H"
    // and "A"; a sub-bag of "B" is not counted as available (see "issued to another section").
    void receive(const QString& table, const QString& rawItem, const QDateTime& at, double kg,
                 const QString& bag = "H", const QString& subBag = "A");
    // One movement of the stock card, written as the posting would.
    void movement(const QString& kdTransaksi, const QString& koreksi, const QString& jnsLokasi,
                  const QString& lokasi, const QDateTime& at, double in, double out,
                  const QString& item = QStringLiteral("10.01076"));

    // A QPointer becomes null once the window is destroyed, so cleanup only closes a window that
    // still exists.
    QPointer<THasilSoftConesFrm> m_form;
};

void TestHasilSoftCones::initTestCase() {
    // The temporary application directory must exist before the database and the log-on are set
    // up.
    QVERIFY(m_appDir.isValid());
    createDatabase(QStringLiteral("hasilsoftcones"));
    // Seeds division 311 and document type 791 with its four signers and their titles. It also
    // adds five soft-cone items, their raw codes in konversi_item_pgd, two machines with yarn
    // group, spec, kps, eff and spindle count, one place of location 10, and a menu entry granting
    // all four rights. Items 10.01078 and 10.01079 carry a piece weight of 0 and NULL. The CHECK
    // constraint makes any realisation row for plan "GAGAL" fail.
    m_db->exec(QStringLiteral(
        "INSERT INTO korvan_db3.divisi (kd_div, nama_divisi, lvl) VALUES ('311', 'SOFTCONE', 3);"
        "INSERT INTO korvan_db3.transaksi (kd_transaksi, nama_transaksi, distribusi, doc_iso,"
        " ttd1, ttd2, ttd3, ttd4, div1, div2, div3, div4, jab1, jab2, jab3, jab4) VALUES"
        " ('791', 'HASIL MESIN SOFTCONE', '1. Arsip  2. PPC', 'F/SC/791-00',"
        "  'Sari', 'Bambang', 'Hendra', 'Lestari', 'Dibuat Oleh,', 'Diperiksa Oleh,',"
        "  'Disetujui Oleh,', 'Diterima Oleh,', 'Admin Softcone', 'Kepala Regu', 'Sub Dept Head',"
        "  'Penerima');"
        "INSERT INTO korvan_db3.satuan (kd_satuan, satuan) VALUES ('KG', 'KILOGRAM');"
        "INSERT INTO korvan_db3.kelompok (kd_kel, nama_kelompok, kd_jns_item) VALUES ('10', "
        "'SOFTCONE', '10');"
        "INSERT INTO korvan_db3.sub_kelompok (kd_sub_kel, nama_sub_kelompok, kd_kel) VALUES"
        " ('B20', 'CD 20/1', '10'), ('B30', 'CD 30/1', '10');"
        // Piece weights: 1.25 and 1.1 kg; one item with 0 and one without.
        "INSERT INTO korvan_db3.item (kd_item, kd_jns_item, kd_sub_kel, kd_kel, kd_satuan, "
        "nama_item,"
        " rasio, rasio2) VALUES"
        " ('10.01076', '10', 'B20', '10', 'KG', 'SOFTCONE CD 20/1', 0.05, 1.25),"
        " ('10.01077', '10', 'B30', '10', 'KG', 'SOFTCONE CD 30/1', 0.05, 1.1),"
        " ('10.01078', '10', 'B20', '10', 'KG', 'SOFTCONE CD 20/1 TANPA ISI', 0.05, 0),"
        " ('10.01079', '10', 'B20', '10', 'KG', 'SOFTCONE CD 20/1 ISI KOSONG', 0.05, NULL),"
        " ('10.01080', '10', 'B20', '10', 'KG', 'SOFTCONE CD 20/1 KOSONG', 0.05, 1.25);"
        "INSERT INTO korvan_db3.konversi_item_pgd (kd_item1, kd_item2, kd_item3, kd_item14) VALUES"
        " ('10.01076', 'PG.120', 'PG.121', 'PG.129'), ('10.01077', 'PG.130', NULL, NULL),"
        " ('10.01078', 'PG.140', NULL, NULL), ('10.01079', 'PG.150', NULL, NULL),"
        " ('10.01080', 'PG.160', NULL, NULL);"
        "INSERT INTO korvan_db3.sub_lokasi (kd_lokasi, kd_sub_lokasi, jns_lokasi, kd_benang, "
        "spesifikasi,"
        " kps, eff, jml) VALUES"
        " ('10', 'SC-01', 'MESIN', 'B20', '800 RPM', 2.5, 85, 60),"
        " ('10', 'SC-02', 'MESIN', 'B30', '750 RPM', 2.2, 85, 48),"
        " ('10', '10-20000', 'LOKASI', NULL, 'GUDANG SOFTCONE 2', NULL, NULL, NULL);"
        "INSERT INTO korvan_db3.menu_tipe (tipe) VALUES ('OPR');"
        "INSERT INTO korvan_db3.menu_tipe_detail (tipe, nama_component, nama_menu, lvl, hak_browse,"
        " hak_input, hak_export, hak_design) VALUES ('OPR', 'HasilMesin1', '791. Hasil Mesin', 0,"
        " '1', '1', '1', '1');"
        // A constraint the realisation never meets in earnest: the plan "GAGAL" cannot be updated.
        "ALTER TABLE korvan_db3.realisasi_po ADD CONSTRAINT uji_gagal CHECK (no_po <> 'GAGAL');"));
    QString error;
    // Logs on for division 311, the division the window later shows as SOFTCONE. The error text
    // becomes the failure message.
    QVERIFY2(logOn(QStringLiteral("311"), &error), qPrintable(error));
}

void TestHasilSoftCones::cleanupTestCase() {
    // Removes the database built in initTestCase once all tests are done.
    dropDatabase();
}

void TestHasilSoftCones::init() {
    openAllHours();
}

void TestHasilSoftCones::cleanup() {
    // Closes the window remembered by openWindow, if it still exists.
    closeQuietly(m_form);
    // Empties the two receipt tables that receive() fills. Otherwise the kilograms of one test
    // would count as available in the next.
    clearDocuments({QStringLiteral("tavm02.vvbon_barang_nbb"),
                    QStringLiteral("tavm02.vvbon_barang_nbb_mtlana")});
}

// --- helpers ---------------------------------------------------------------------------------

THasilSoftConesFrm* TestHasilSoftCones::openWindow() {
    // Opens the window through the menu component "HasilMesin1" at a fixed size of 1200 by 760, so
    // grid and lookup layout are the same in each test.
    auto* form = openFromMenu<THasilSoftConesFrm>(QStringLiteral("HasilMesin1"), {1200, 760});
    // Only a window that was actually opened is remembered for cleanup.
    if (form)
        m_form = form;
    return form;
}

void TestHasilSoftCones::newDocument(THasilSoftConesFrm& form, const QString& plan,
                                     const QDate& day) {
    // Forwards to the shared driver; the day defaults to kDay through the declaration above.
    WindowDriver::newDocument(form, plan, day);
}

void TestHasilSoftCones::fillLine(THasilSoftConesFrm& form, const QString& machine,
                                  const QString& item, double crates, double gross, double pieces,
                                  const QString& lot) {
    // A failing QVERIFY here returns from this helper only. The calling test goes on, but is
    // already recorded as failed.
    QVERIFY(form.newLine());
    // The machine is picked before the item. The item lookup offers only items of the machine's
    // yarn group and offers nothing without a machine.
    pick(form, QStringLiteral("NO_MESIN"), QStringLiteral("KD_SUB_LOKASI"), machine);
    pick(form, QStringLiteral("KD_ITEM"), QStringLiteral("KD_ITEM"), item);
    // Crates, gross weight and pieces are typed in this order; together with the header's crate
    // weight and the item's spring ratio they give the net weight.
    type(form, QStringLiteral("QTY5"), crates);
    type(form, QStringLiteral("QTY6"), gross);
    type(form, QStringLiteral("QTY2"), pieces);
    // An empty lot leaves the lot field untouched, so the "NO LOT harus diisi !" refusal can be
    // reached.
    if (!lot.isEmpty())
        type(form, QStringLiteral("KD_ITEM2"), lot);
}

QMap<QString, Available> TestHasilSoftCones::offered(THasilSoftConesFrm& form) {
    // The pairs from offeredStock go into a QMap keyed by item code. Its keys come out sorted,
    // which the keys() comparisons in the tests rely on; a repeated code keeps its last pair.
    QMap<QString, Available> out;
    for (const auto& [item, stock] : offeredStock(form))
        out.insert(item, stock);
    return out;
}

void TestHasilSoftCones::receive(const QString& table, const QString& rawItem, const QDateTime& at,
                                 double kg, const QString& bag, const QString& subBag) {
    // Writes through the superuser connection. Only the table name is spliced into the text, and
    // the values are bound. The timestamp is written to the second, so a receipt at 00:00:01 is
    // distinct from one at 00:00.
    QVERIFY(run(m_db->superuser(),
                QStringLiteral("INSERT INTO tavm02.%1 (kd_item, id_bag, id_sub_bag, tanggal, qty) "
                               "VALUES (?, ?, ?, ?, ?)")
                    .arg(table),
                {rawItem, bag, subBag, at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), kg})
                .ok);
}

void TestHasilSoftCones::movement(const QString& kdTransaksi, const QString& koreksi,
                                  const QString& jnsLokasi, const QString& lokasi,
                                  const QDateTime& at, double in, double out, const QString& item) {
    // Each movement gets its own number, used both as ibukti and as ibukti_detail, so rows of one
    // test never share these keys.
    ++m_movement;
    // Writes one gd_stok row with urut 1 and sumber 'BUKTI'. The sub-location is the place plus
    // "-00000", so place "10" gives "10-00000", the place a new line proposes. An empty koreksi is
    // stored as a typed null string, that is SQL NULL rather than an empty text.
    writeUnguarded(
        QStringLiteral(
            "INSERT INTO korvan_db3.gd_stok (kd_item, kd_sub_lokasi, kd_lokasi, jns_lokasi, tgl, "
            "qty_in, qty_out, jns_koreksi, kd_transaksi, sumber, ibukti, ibukti_detail, urut) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'BUKTI', ?, ?, 1)"),
        {item, lokasi + QStringLiteral("-00000"), lokasi, jnsLokasi,
         at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), in, out,
         koreksi.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(koreksi),
         kdTransaksi, m_movement, m_movement});
}

// --- the window --------------------------------------------------------------------------------

void TestHasilSoftCones::openedFromTheMenu() {
    // The window is expected to come from the menu; on failure the test stops at the next check.
    THasilSoftConesFrm* form = openWindow();
    QVERIFY(form);
    // Transaction 791, location 10 and item kind 10 come with the menu entry. The header joins the
    // transaction code with the name seeded in korvan_db3.transaksi.
    QCOMPARE(form->KdTransaksi(), QStringLiteral("791"));
    QCOMPARE(form->KdLokasi(), QStringLiteral("10"));
    QCOMPARE(form->JnsBrg(), QStringLiteral("10"));
    QCOMPARE(form->headerPanel(), QStringLiteral("791. HASIL MESIN SOFTCONE"));
    // The window opens on the browse tab. Input rights follow from hak_input '1' in the seeded
    // menu row.
    QCOMPARE(form->PageControl->currentIndex(), int(DocumentForm::BrowseTab));
    QVERIFY(form->hakInput());

    // The line grid: titles under their groups in the order of the form, the machine's and the
    // stock's figures and the calculated values read-only.
    const QStringList fields{"NO_MESIN",    "MESIN",   "QTY3",       "QTY4",     "KD_ITEM",
                             "KETERANGAN",  "QTY7",    "QTY8",       "QTY5",     "QTY6",
                             "RASIO",       "RASIO2",  "QTY2",       "QTY1",     "RASIO3",
                             "QTY_STANDAR", "STD_PSN", "OPR_INSERT", "KD_ITEM2", "EFF"};
    // The line grid's visible fields, in the order the form lays them out.
    QCOMPARE(form->wwDBGrid1->visibleFields(), fields);
    QStringList titles, editable;
    // Builds "group/title" per field, or the title alone when the column has no group, and
    // collects the fields whose column can be edited.
    for (const QString& f : fields) {
        const QString group = form->wwDBGrid1->groupOf(f);
        titles << (group.isEmpty() ? QString() : group + QStringLiteral("/")) +
                      form->wwDBGrid1->titleOf(f);
        if (form->wwDBGrid1->isColumnEditable(form->wwDBGrid1->columnOfField(f)))
            editable << f;
    }
    QCOMPARE(titles, (QStringList{"MESIN/Nomer",
                                  "MESIN/Rpm",
                                  "MESIN/Spindle",
                                  "MESIN/Kps",
                                  "KODE",
                                  "ITEM",
                                  "STOK/Qty (Kg)",
                                  "STOK/Qty (Pcs)",
                                  "PENIMBANGAN/Krat",
                                  "PENIMBANGAN/Bruto (Kg)",
                                  "RASIO MASTER/Spring",
                                  "RASIO MASTER/ISI",
                                  "QTY SPRING/Pcs",
                                  "QTY SPRING/Net (Kg)",
                                  "QTY SPRING/Rasio",
                                  "QTY SPRING/Std (Kg)",
                                  "QTY SPRING/%",
                                  "OPERATOR",
                                  "NO LOT",
                                  "EFF"}));
    // Only crates, gross weight, pieces, operator and lot can be typed into. Machine and item come
    // through lookups; stock, ratios and the calculated values are filled by the window.
    QCOMPARE(editable, (QStringList{"QTY5", "QTY6", "QTY2", "OPR_INSERT", "KD_ITEM2"}));
    QCOMPARE(form->LblNotice->text(),
             QStringLiteral(">>> SEBELUM DIPOSTING, PASTIKAN RASIO ITEM DAN QTY SUDAH SESUAI !!!"));

    // A new document: the form's defaults, the focus on the plan number.
    form->showTab(DocumentForm::InputTab);
    // The window must be active before the focus check at the end: a widget of an inactive window
    // does not report hasFocus.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    // "&Baru" starts a new document header with the form's defaults.
    form->BtnBaru->click();
    QCOMPARE(form->QMaster->text(QStringLiteral("STATUS")), QStringLiteral("IN"));
    // The crate weight defaults to 1.8 kg. It is subtracted once per crate from each line's gross
    // weight.
    QCOMPARE(form->QMaster->number(QStringLiteral("QTY_RESEP")), 1.8);
    QCOMPARE(form->QMaster->text(QStringLiteral("KD_DIV")), QStringLiteral("311"));
    // The first signer is taken from ttd1 of the seeded transaction 791.
    QCOMPARE(form->QMaster->text(QStringLiteral("TTD1")), QStringLiteral("Sari"));
    QCOMPARE(form->LblNamaDivisi->text(), QStringLiteral("SOFTCONE"));
    // A new document puts the focus on the plan number field.
    QVERIFY(form->EdNoBukti->hasFocus());
}

void TestHasilSoftCones::netWeightAndCalculatedValues() {
    // 100 kg of PG.120, the first raw code of 10.01076, received the day before, so all of it is
    // available on the document day.
    receive(QStringLiteral("vvbon_barang_nbb"), QStringLiteral("PG.120"),
            QDateTime(kDay.addDays(-1), QTime(9, 0)), 100);
    THasilSoftConesFrm* form = openWindow();
    MessageRecorder rec;
    newDocument(*form, QStringLiteral("PO-1"));
    QVERIFY(form->newLine());
    // Once the document has a line, the date editor is disabled.
    QVERIFY(!form->EdTgl->isEnabled()); // the date is fixed once lines exist
    // A new line proposes place "10-00000", the location code plus "-00000", and shows it beside
    // the grid.
    QCOMPARE(form->QDetail->text(QStringLiteral("KD_SUB_LOKASI")), QStringLiteral("10-00000"));
    QCOMPARE(form->LblLokasi->text(), QStringLiteral("10-00000"));

    pick(*form, QStringLiteral("NO_MESIN"), QStringLiteral("KD_SUB_LOKASI"),
         QStringLiteral("SC-01"));
    // Picking SC-01 copies its spec, spindle count (60) and kps (2.5) into the line and makes B20
    // the yarn group for the item lookup.
    QCOMPARE(form->QDetail->text(QStringLiteral("MESIN")), QStringLiteral("800 RPM"));
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY3")), 60.0);
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY4")), 2.5);
    QCOMPARE(form->machineYarnGroup(), QStringLiteral("B20"));

    pick(*form, QStringLiteral("KD_ITEM"), QStringLiteral("KD_ITEM"), QStringLiteral("10.01076"));
    QCOMPARE(form->QDetail->text(QStringLiteral("KETERANGAN")), QStringLiteral("SOFTCONE CD 20/1"));
    // The item brings its spring ratio 0.05, its piece weight 1.25 and its unit KG.
    QCOMPARE(form->QDetail->number(QStringLiteral("RASIO")), 0.05);
    QCOMPARE(form->QDetail->number(QStringLiteral("RASIO2")), 1.25);
    QCOMPARE(form->QDetail->text(QStringLiteral("KD_SATUAN")), QStringLiteral("KG"));
    // Stock as offered: 100 kg and 100 / 1.25 = 80 pieces.
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY7")), 100.0);
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY8")), 80.0);

    // 10 crates, 120 kg gross, 50 pieces, springs of 0.05 kg, crates of 1.8 kg.
    type(*form, QStringLiteral("QTY5"), 10);
    type(*form, QStringLiteral("QTY6"), 120);
    type(*form, QStringLiteral("QTY2"), 50);
    type(*form, QStringLiteral("KD_ITEM2"), QStringLiteral("LOT-7"));
    // The save computes the net weight from the typed figures: 120 - 10 × 1.8 - 50 × 0.05 = 120 -
    // 18 - 2.5 = 99.5 kg, stored as qty1.
    QVERIFY(form->saveLine());
    QCOMPARE(rec.messages, QStringList());
    QCOMPARE(dbText(QStringLiteral(
                 "SELECT no_mesin, kd_item, qty1, qty2, qty3, qty4, qty5, qty6, qty7, qty8, "
                 "kd_sub_lokasi, kd_satuan, kd_item2 FROM korvan_db3.bukti_detail")),
             QStringLiteral("SC-01|10.01076|99.5|50|60|2.5|10|120|100|80|10-00000|KG|LOT-7"));

    // Ratio, standard, deviation and efficiency of the line as shown.
    QCOMPARE(form->QDetail->value(QStringLiteral("RASIO3")).toDouble(), 99.5 / 50);
    // Standard is pieces times piece weight: 50 × 1.25 = 62.5 kg.
    QCOMPARE(form->QDetail->value(QStringLiteral("QTY_STANDAR")).toDouble(), 62.5);
    // Deviation from the standard in percent: (99.5 - 62.5) × 100 / 62.5 = 59.2.
    QCOMPARE(form->QDetail->value(QStringLiteral("STD_PSN")).toDouble(),
             (99.5 - 62.5) * 100 / 62.5);
    // Efficiency is the net weight against kps times spindles: 99.5 × 100 / (2.5 × 60) ≈ 66.33.
    QCOMPARE(form->QDetail->value(QStringLiteral("EFF")).toDouble(), 99.5 * 100 / (2.5 * 60));
    // The footer shows the sums of crates, gross weight and pieces in the formats of the constants
    // above.
    QVERIFY(form->wwDBGrid1->isFooterVisible());
    QCOMPARE(form->wwDBGrid1->footerText(QStringLiteral("QTY5")),
             DisplayFormat::formatNumber(10, kPcs));
    QCOMPARE(form->wwDBGrid1->footerText(QStringLiteral("QTY6")),
             DisplayFormat::formatNumber(120, kKg));
    QCOMPARE(form->wwDBGrid1->footerText(QStringLiteral("QTY2")),
             DisplayFormat::formatNumber(50, kPcs));

    // Without pieces there is no net weight, so nothing to save; with neither kilograms nor a
    // standard there is nothing to show.
    QCOMPARE(HasilSoftConesRules::netWeight(120, 1.8, 10, 0, 0.05), 0.0);
    // With no net kilograms there is no ratio, however many pieces there are.
    QVERIFY(!HasilSoftConesRules::ratio(0, 50));
    // With no spindles the efficiency has no base, so nothing is returned.
    QVERIFY(!HasilSoftConesRules::efficiency(99.5, 2.5, 0));
    // With no standard there is nothing to measure the deviation against.
    QVERIFY(!HasilSoftConesRules::deviation(99.5, 0));
}

void TestHasilSoftCones::piecesAgainstTheAvailable_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<double>("pieces");
    QTest::addColumn<QString>("lot");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("saved");
    // 62.5 kg of yarn are available: 50 pieces of 1.25 kg.
    QTest::addRow("all that is available") << "10.01076" << 50.0 << "L1" << QStringList() << true;
    // 51 pieces would need 63.75 kg. The save refuses with both messages, in this order.
    QTest::addRow("one more than available")
        << "10.01076" << 51.0 << "L1" << QStringList{kMelebihi, kQtyDiisi} << false;
    // Zero pieces yield only the quantity message; there is no excess to report.
    QTest::addRow("no pieces") << "10.01076" << 0.0 << "L1" << QStringList{kQtyDiisi} << false;
    // The lot check gives its own message, with pieces well within the stock.
    QTest::addRow("no lot") << "10.01076" << 10.0 << "" << QStringList{"NO LOT harus diisi !"}
                            << false;
    // Without an item only the item message appears, although the pieces are 0 as well.
    QTest::addRow("no item") << "" << 0.0 << "L1" << QStringList{"BARANG harus diisi !"} << false;
    // B30 yarn stands at 10 - 11 = -1 kg, so any entry on it is refused outright.
    QTest::addRow("stock below zero")
        << "10.01077" << 1.0 << "L1" << QStringList{"QTY STOK MINUS, ANDA TIDAK BISA ENTRY !!!"}
        << false;
}

void TestHasilSoftCones::piecesAgainstTheAvailable() {
    QFETCH(QString, item);
    QFETCH(double, pieces);
    QFETCH(QString, lot);
    QFETCH(QStringList, messages);
    QFETCH(bool, saved);
    // 62.5 kg of 10.01076 received two days before.
    receive(QStringLiteral("vvbon_barang_nbb"), QStringLiteral("PG.120"),
            QDateTime(kDay.addDays(-2), QTime(7, 0)), 62.5);
    // More results of the B30 yarn were posted than it ever received.
    receive(QStringLiteral("vvbon_barang_nbb"), QStringLiteral("PG.130"),
            QDateTime(kDay.addDays(-2), QTime(7, 0)), 10);
    // 11 kg of 10.01077 posted as results at location 10 the day before, one more than the 10 kg
    // received.
    movement(QStringLiteral("791"), QString(), QStringLiteral("LOKASI"), QStringLiteral("10"),
             QDateTime(kDay.addDays(-1), QTime(8, 0)), 11, 0, QStringLiteral("10.01077"));

    THasilSoftConesFrm* form = openWindow();
    MessageRecorder rec;
    newDocument(*form, QStringLiteral("PO-2"));
    QVERIFY(form->newLine());
    // Item 10.01077 belongs to yarn group B30, offered only on SC-02; the other rows use SC-01.
    pick(*form, QStringLiteral("NO_MESIN"), QStringLiteral("KD_SUB_LOKASI"),
         item == u"10.01077" ? QStringLiteral("SC-02") : QStringLiteral("SC-01"));
    if (!item.isEmpty())
        pick(*form, QStringLiteral("KD_ITEM"), QStringLiteral("KD_ITEM"), item);
    // Every row types 2 crates and 70 kg gross, so a saved line nets 70 - 3.6 - pieces × 0.05.
    type(*form, QStringLiteral("QTY5"), 2);
    type(*form, QStringLiteral("QTY6"), 70);
    type(*form, QStringLiteral("QTY2"), pieces);
    if (!lot.isEmpty())
        type(*form, QStringLiteral("KD_ITEM2"), lot);

    // The return value, the messages and the row count in bukti_detail must all agree with the
    // row's expectation.
    QCOMPARE(form->saveLine(), saved);
    QCOMPARE(rec.messages, messages);
    const int stored =
        dbText(QStringLiteral("SELECT count(*) FROM korvan_db3.bukti_detail")).toInt();
    QCOMPARE(stored, saved ? 1 : 0);
    if (saved) {
        // For 50 pieces: 70 - 3.6 - 2.5 = 63.9 kg.
        QCOMPARE(form->QDetail->number(QStringLiteral("QTY1")), 70 - 1.8 * 2 - pieces * 0.05);
    } else {
        // Refused: the line stays in the edit; the refused pieces are cleared.
        QVERIFY(form->QDetail->isEditing());
        // A missing lot or item keeps the typed pieces. The stock refusals clear the pieces and
        // with them the net weight.
        if (messages.first() != u"NO LOT harus diisi !" &&
            messages.first() != u"BARANG harus diisi !") {
            QCOMPARE(form->QDetail->number(QStringLiteral("QTY2")), 0.0);
            QCOMPARE(form->QDetail->number(QStringLiteral("QTY1")), 0.0);
        }
    }
}

void TestHasilSoftCones::negativeFiguresRefused_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("message");
    // Each row sets one figure below zero in a line that would otherwise be saved.
    QTest::addRow("pieces") << "QTY2" << -5.0 << "Pcs tidak boleh minus !";
    QTest::addRow("crates") << "QTY5" << -2.0 << "Krat tidak boleh minus !";
    QTest::addRow("gross weight") << "QTY6" << -70.0 << "Bruto (Kg) tidak boleh minus !";
    // The crate weight sits in the header, not in the line, so it is refused through the header's
    // save.
    QTest::addRow("crate weight") << "QTY_RESEP" << -1.8 << "Berat Krat tidak boleh minus !";
}

// Negative figures would give a net weight and a ratio that mean nothing: refused, nothing saved.
void TestHasilSoftCones::negativeFiguresRefused() {
    QFETCH(QString, field);
    QFETCH(double, value);
    QFETCH(QString, message);
    receive(QStringLiteral("vvbon_barang_nbb"), QStringLiteral("PG.120"),
            QDateTime(kDay.addDays(-2), QTime(7, 0)), 62.5);
    THasilSoftConesFrm* form = openWindow();
    MessageRecorder rec;
    newDocument(*form, QStringLiteral("PO-N"));
    // QTY_RESEP is a header field, reached through its own editor rather than through the line
    // grid.
    if (field == u"QTY_RESEP") {
        auto* krat = qobject_cast<QLineEdit*>(form->headerEditor(field));
        QVERIFY(krat);
        krat->setFocus();
        krat->selectAll();
        // The value is typed in the current locale's notation, so the editor reads the decimal
        // separator it expects.
        QTest::keyClicks(krat, QLocale().toString(value));
        form->BtnSimpan->click();
        QCOMPARE(rec.messages, QStringList{message});
        // The header keeps the 1.8 kg that newDocument saved before the refused change.
        QCOMPARE(dbText(QStringLiteral("SELECT qty_resep FROM korvan_db3.bukti")).toDouble(), 1.8);
        return;
    }
    // A line within the 62.5 kg available, so only the negative figure typed next can cause the
    // refusal.
    fillLine(*form, QStringLiteral("SC-01"), QStringLiteral("10.01076"), 2, 70, 10,
             QStringLiteral("L1"));
    type(*form, field, value);
    QVERIFY(!form->saveLine());
    QCOMPARE(rec.messages, QStringList{message});
    QVERIFY(form->QDetail->isEditing());
    // Unlike the stock refusals, this refusal leaves the typed value in the line for correction.
    QCOMPARE(form->QDetail->number(field), value);
    QCOMPARE(dbText(QStringLiteral("SELECT count(*) FROM korvan_db3.bukti_detail")).toInt(), 0);
}

void TestHasilSoftCones::operatorIsRememberedForTheNextLine() {
    receive(QStringLiteral("vvbon_barang_nbb"), QStringLiteral("PG.120"),
            QDateTime(kDay.addDays(-1), QTime(9, 0)), 100);
    THasilSoftConesFrm* form = openWindow();
    MessageRecorder rec;
    newDocument(*form, QStringLiteral("PO-3"));
    // 1 crate, 12 kg gross and 5 pieces: 12 - 1.8 - 0.25 = 9.95 kg, well within the 100 kg.
    fillLine(*form, QStringLiteral("SC-01"), QStringLiteral("10.01076"), 1, 12, 5);
    // The first line proposes the logged-on user.
    QCOMPARE(form->QDetail->text(QStringLiteral("OPR_INSERT")), m_op);
    type(*form, QStringLiteral("OPR_INSERT"), QStringLiteral("WATI"));
    QVERIFY(form->saveLine());
    QVERIFY(form->newLine());
    // The next line proposes the operator typed on the saved line, while crates, weights and
    // results start again at 0.
    QCOMPARE(form->QDetail->text(QStringLiteral("OPR_INSERT")), QStringLiteral("WATI"));
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY1")), 0.0);
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY6")), 0.0);
    QCOMPARE(rec.messages, QStringList());
}

void TestHasilSoftCones::secondLineSeesTheFirstSubtracted() {
    receive(QStringLiteral("vvbon_barang_nbb"), QStringLiteral("PG.120"),
            QDateTime(kDay.addDays(-1), QTime(9, 0)), 100);
    THasilSoftConesFrm* form = openWindow();
    MessageRecorder rec;
    newDocument(*form, QStringLiteral("PO-4"));
    // 2 crates, 31.6 kg gross, 20 pieces: 31.6 - 3.6 - 1 = 27 kg.
    fillLine(*form, QStringLiteral("SC-01"), QStringLiteral("10.01076"), 2, 31.6, 20);
    QVERIFY(form->saveLine());
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY1")), 27.0); // 31.6 - 3.6 - 1

    QVERIFY(form->newLine());
    pick(*form, QStringLiteral("KD_ITEM"), QStringLiteral("KD_ITEM"), QStringLiteral("10.01076"));
    // The stock offered for the next line has the unposted first line subtracted: 100 - 27 = 73
    // kg.
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY7")), 73.0);
    // Pieces are subtracted as counted, 80 - 20 = 60, not recomputed from the 73 kg, which would
    // give 58.4.
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY8")), 60.0);
    // 61 pieces would be more than what is left.
    type(*form, QStringLiteral("QTY5"), 1);
    type(*form, QStringLiteral("QTY6"), 80);
    // 61 pieces are one more than the 60 left, so the save is refused.
    type(*form, QStringLiteral("QTY2"), 61);
    type(*form, QStringLiteral("KD_ITEM2"), QStringLiteral("L2"));
    QVERIFY(!form->saveLine());
    QCOMPARE(rec.messages, (QStringList{kMelebihi, kQtyDiisi}));
}

// --- the available yarn --------------------------------------------------------------------------

void TestHasilSoftCones::availableYarnTerms_data() {
    // "local" and "remote" are receipts in the local or remote table; "local-HB", "local-129" and
    // "local-999" are local receipts with another sub-bag or raw code. Any other value writes a
    // stock-card movement from the following columns.
    QTest::addColumn<QString>("source"); // "local", "remote", or a stock-card movement
    QTest::addColumn<QString>("kdTransaksi");
    QTest::addColumn<QString>("koreksi");
    QTest::addColumn<QString>("jnsLokasi");
    QTest::addColumn<QString>("lokasi");
    QTest::addColumn<QDateTime>("at");
    QTest::addColumn<double>("in");
    QTest::addColumn<double>("out");
    // The kilograms of 10.01076 the lookup should offer afterwards. Each row starts from the 100
    // kg of PG.121 received five days before.
    QTest::addColumn<double>("kg"); // available afterwards, from 100 kg received before
    // before is 14:00 of the day before the document; sameDay is 06:00 of the document day itself.
    const QDateTime before(kDay.addDays(-1), QTime(14, 0));
    const QDateTime sameDay(kDay, QTime(6, 0));
    const QString none;
    // 100 + 20 = 120 kg.
    QTest::addRow("received here")
        << "local" << none << none << none << none << before << 20.0 << 0.0 << 120.0;
    // Receipts in the remote table count like local ones: 120 kg.
    QTest::addRow("received through the remote copy")
        << "remote" << none << none << none << none << before << 20.0 << 0.0 << 120.0;
    // A receipt on sub-bag "B" is not counted, so the 100 kg stay.
    QTest::addRow("issued to another section")
        << "local-HB" << none << none << none << none << before << 20.0 << 0.0 << 100.0;
    // PG.129 is the kd_item14 code of 10.01076 in konversi_item_pgd and counts: 120 kg.
    QTest::addRow("issued under the 13th raw code")
        << "local-129" << none << none << none << none << before << 20.0 << 0.0 << 120.0;
    // PG.999 is mapped to no item, so it adds nothing.
    QTest::addRow("issued under another raw code")
        << "local-999" << none << none << none << none << before << 20.0 << 0.0 << 100.0;
    // Returns add their out and take off their in: 100 + 12 - 2 = 110 kg.
    QTest::addRow("warehouse returns") << "card"
                                       << "799"
                                       << "RETUR GD WARNA"
                                       << "LOKASI"
                                       << "10" << before << 2.0 << 12.0 << 110.0;
    // Returns booked as in add their in: 100 + 7 = 107 kg.
    QTest::addRow("warehouse returns in") << "card"
                                          << "799"
                                          << "RETUR_GD_WARNA_IN"
                                          << "LOKASI"
                                          << "10" << before << 7.0 << 0.0 << 107.0;
    // A KOREKSI1 movement takes off its in, so a negative in raises the stock: 100 - (-4) = 104
    // kg.
    QTest::addRow("correction up") << "card"
                                   << "799"
                                   << "KOREKSI1"
                                   << "LOKASI"
                                   << "10" << before << -4.0 << 0.0 << 104.0;
    // KOREKSI1_IN adds its in: 100 + 3 = 103 kg.
    QTest::addRow("correction in") << "card"
                                   << "799"
                                   << "KOREKSI1_IN"
                                   << "LOKASI"
                                   << "10" << before << 3.0 << 0.0 << 103.0;
    // Results already posted at location 10 as LOKASI are taken off: 100 - 30 = 70 kg.
    QTest::addRow("results") << "card"
                             << "791" << none << "LOKASI"
                             << "10" << before << 30.0 << 0.0 << 70.0;
    // Results booked at a PROSES location are ignored.
    QTest::addRow("results at a process") << "card"
                                          << "791" << none << "PROSES"
                                          << "10" << before << 30.0 << 0.0 << 100.0;
    // Results at another location code are ignored.
    QTest::addRow("results of another department") << "card"
                                                   << "791" << none << "LOKASI"
                                                   << "21" << before << 30.0 << 0.0 << 100.0;
    // Results from 06:00 on the document day are not yet counted, so the 100 kg stay.
    QTest::addRow("results after 00:00 of the day") << "card"
                                                    << "791" << none << "LOKASI"
                                                    << "10" << sameDay << 30.0 << 0.0 << 100.0;
    // The same KOREKSI1 rule with a positive in: 100 - 6 = 94 kg.
    QTest::addRow("correction down") << "card"
                                     << "799"
                                     << "KOREKSI1"
                                     << "LOKASI"
                                     << "10" << before << 6.0 << 0.0 << 94.0;
    // KOREKSI1_OUT takes off its out: 100 - 5 = 95 kg.
    QTest::addRow("correction out") << "card"
                                    << "799"
                                    << "KOREKSI1_OUT"
                                    << "LOKASI"
                                    << "10" << before << 0.0 << 5.0 << 95.0;
    // Movements of earlier months and years reach the lookup through the ledger's period sums.
    QTest::addRow("results in an earlier year") << "card"
                                                << "791" << none << "LOKASI"
                                                << "10" << before.addYears(-1) << 30.0 << 0.0
                                                << 70.0;
    // Two months back, the KOREKSI1 rule holds as it does in the current month: 104 kg.
    QTest::addRow("correction up in an earlier month") << "card"
                                                       << "799"
                                                       << "KOREKSI1"
                                                       << "LOKASI"
                                                       << "10" << before.addMonths(-2) << -4.0
                                                       << 0.0 << 104.0;
    // Each term is rounded to 4 decimals before the sum: 0.00004 here and 0.00004 through the
    // remote copy count nothing, although together they would round up.
    QTest::addRow("every term rounded")
        << "both-tiny" << none << none << none << none << before << 0.00004 << 0.0 << 100.0;
}

void TestHasilSoftCones::availableYarnTerms() {
    QFETCH(QString, source);
    QFETCH(QString, kdTransaksi);
    QFETCH(QString, koreksi);
    QFETCH(QString, jnsLokasi);
    QFETCH(QString, lokasi);
    QFETCH(QDateTime, at);
    QFETCH(double, in);
    QFETCH(double, out);
    QFETCH(double, kg);
    const QString local = QStringLiteral("vvbon_barang_nbb");
    const QString remote = QStringLiteral("vvbon_barang_nbb_mtlana");
    // 100 kg of PG.121, the second raw code of 10.01076, five days before. Every row builds on it,
    // and it shows a second raw code counting for the same item.
    receive(local, QStringLiteral("PG.121"), QDateTime(kDay.addDays(-5), QTime(10, 0)), 100);
    if (source == u"local")
        receive(local, QStringLiteral("PG.120"), at, in);
    else if (source == u"remote")
        receive(remote, QStringLiteral("PG.120"), at, in);
    else if (source == u"local-HB")
        receive(local, QStringLiteral("PG.120"), at, in, QStringLiteral("H"), QStringLiteral("B"));
    else if (source == u"local-129")
        receive(local, QStringLiteral("PG.129"), at, in);
    else if (source == u"local-999")
        receive(local, QStringLiteral("PG.999"), at, in);
    else if (source == u"both-tiny") {
        // The same tiny amount goes into both receipt tables, so each term is rounded on its own.
        receive(local, QStringLiteral("PG.120"), at, in);
        receive(remote, QStringLiteral("PG.120"), at, in);
    } else
        movement(kdTransaksi, koreksi, jnsLokasi, lokasi, at, in, out);

    THasilSoftConesFrm* form = openWindow();
    MessageRecorder rec;
    newDocument(*form, QStringLiteral("PO-5"));
    QVERIFY(form->newLine());
    pick(*form, QStringLiteral("NO_MESIN"), QStringLiteral("KD_SUB_LOKASI"),
         QStringLiteral("SC-01"));
    // The lookup is read after the machine pick, because without a machine it offers nothing.
    const QMap<QString, Available> yarn = offered(*form);
    QCOMPARE(rec.messages, QStringList());
    QVERIFY(yarn.contains(QStringLiteral("10.01076")));
    // The kilograms must match the row exactly; the pieces follow as kilograms over 1.25, e.g. 110
    // / 1.25 = 88.
    QCOMPARE(yarn.value(QStringLiteral("10.01076")).kg, kg);
    QCOMPARE(yarn.value(QStringLiteral("10.01076")).pcs, kg / 1.25);
}

void TestHasilSoftCones::receivedAfterMidnightIsNotYetAvailable() {
    const QString local = QStringLiteral("vvbon_barang_nbb");
    const QString remote = QStringLiteral("vvbon_barang_nbb_mtlana");
    // The cut-off is midnight of the document day: a receipt at exactly 00:00 counts, one a second
    // later does not.
    receive(local, QStringLiteral("PG.120"), QDateTime(kDay, QTime(0, 0)), 40);      // counts
    receive(remote, QStringLiteral("PG.121"), QDateTime(kDay, QTime(0, 0)), 4);      // counts
    receive(local, QStringLiteral("PG.120"), QDateTime(kDay, QTime(0, 0, 1)), 1000); // not yet
    receive(remote, QStringLiteral("PG.121"), QDateTime(kDay, QTime(7, 30)), 1000);  // not yet
    // 11 kg of PG.130, the raw code of 10.01077, one minute before midnight, so all of it counts.
    receive(local, QStringLiteral("PG.130"), QDateTime(kDay.addDays(-1), QTime(23, 59)), 11);
    THasilSoftConesFrm* form = openWindow();
    MessageRecorder rec;
    newDocument(*form, QStringLiteral("PO-6"));
    QVERIFY(form->newLine());
    pick(*form, QStringLiteral("NO_MESIN"), QStringLiteral("KD_SUB_LOKASI"),
         QStringLiteral("SC-01"));
    QMap<QString, Available> yarn = offered(*form);
    // 40 + 4 = 44 kg; both 1000 kg receipts after midnight are left out.
    QCOMPARE(yarn.value(QStringLiteral("10.01076")).kg, 44.0);
    // 44 / 1.25 = 35.2 pieces.
    QCOMPARE(yarn.value(QStringLiteral("10.01076")).pcs, 35.2);

    // The machine of the other yarn offers the other item, with its pieces rounded to 4 places.
    pick(*form, QStringLiteral("NO_MESIN"), QStringLiteral("KD_SUB_LOKASI"),
         QStringLiteral("SC-02"));
    yarn = offered(*form);
    // SC-02 has yarn group B30, so only 10.01077 is listed.
    QCOMPARE(yarn.keys(), QStringList{QStringLiteral("10.01077")});
    QCOMPARE(yarn.value(QStringLiteral("10.01077")).kg, 11.0);
    // 11 / 1.1 is not exactly 10 in floating point. The rounding to four places is what lets the
    // exact comparison with 10 pass.
    QCOMPARE(yarn.value(QStringLiteral("10.01077")).pcs, 10.0);
    QCOMPARE(rec.messages, QStringList());
}

// A piece weight of 0 used to make the whole lookup fail with a division by zero, so that no
// yarn could be chosen at all; now such an item, like one without a piece weight, offers its
// kilograms and no pieces.
void TestHasilSoftCones::pieceWeightZeroOrEmptyShowsNoPieces() {
    const QDateTime before(kDay.addDays(-1), QTime(9, 0));
    // 10, 20 and 30 kg for 10.01076 (piece weight 1.25), 10.01078 (0) and 10.01079 (none).
    receive(QStringLiteral("vvbon_barang_nbb"), QStringLiteral("PG.120"), before, 10);
    receive(QStringLiteral("vvbon_barang_nbb"), QStringLiteral("PG.140"), before, 20);
    receive(QStringLiteral("vvbon_barang_nbb"), QStringLiteral("PG.150"), before, 30);
    THasilSoftConesFrm* form = openWindow();
    MessageRecorder rec;
    newDocument(*form, QStringLiteral("PO-7"));
    QVERIFY(form->newLine());
    pick(*form, QStringLiteral("NO_MESIN"), QStringLiteral("KD_SUB_LOKASI"),
         QStringLiteral("SC-01"));
    const QMap<QString, Available> yarn = offered(*form);
    QCOMPARE(rec.messages, QStringList());
    // 10.01080 received nothing and is not listed; 10.01077 belongs to the other yarn group.
    QCOMPARE(yarn.keys(), (QStringList{"10.01076", "10.01078", "10.01079"}));
    // 10 / 1.25 = 8 pieces.
    QCOMPARE(yarn.value(QStringLiteral("10.01076")).pcs, 8.0);
    QCOMPARE(yarn.value(QStringLiteral("10.01078")).kg, 20.0);
    QCOMPARE(yarn.value(QStringLiteral("10.01078")).pcs, 0.0);
    QCOMPARE(yarn.value(QStringLiteral("10.01079")).kg, 30.0);
    QCOMPARE(yarn.value(QStringLiteral("10.01079")).pcs, 0.0);

    // Chosen, it has no pieces to give.
    pick(*form, QStringLiteral("KD_ITEM"), QStringLiteral("KD_ITEM"), QStringLiteral("10.01078"));
    type(*form, QStringLiteral("QTY5"), 1);
    type(*form, QStringLiteral("QTY6"), 10);
    type(*form, QStringLiteral("QTY2"), 1);
    type(*form, QStringLiteral("KD_ITEM2"), QStringLiteral("L"));
    // With 0 pieces offered, even one piece exceeds the stock.
    QVERIFY(!form->saveLine());
    QCOMPARE(rec.messages, (QStringList{kMelebihi, kQtyDiisi}));
}

void TestHasilSoftCones::lookupFollowsTheMachineAndTheFilter() {
    const QDateTime before(kDay.addDays(-1), QTime(9, 0));
    // Both yarn groups receive 10 kg, so only the machine's group decides what the lookup shows.
    receive(QStringLiteral("vvbon_barang_nbb"), QStringLiteral("PG.120"), before, 10);
    receive(QStringLiteral("vvbon_barang_nbb"), QStringLiteral("PG.130"), before, 10);
    THasilSoftConesFrm* form = openWindow();
    MessageRecorder rec;
    newDocument(*form, QStringLiteral("PO-8"));
    QVERIFY(form->newLine());

    // No machine yet: no yarn group, nothing to offer. Items without anything available never
    // show (10.01080).
    QVERIFY(offered(*form).isEmpty());
    pick(*form, QStringLiteral("NO_MESIN"), QStringLiteral("KD_SUB_LOKASI"),
         QStringLiteral("SC-01"));
    // SC-01 offers only B20 items with stock. 10.01078 and 10.01079 received nothing in this test,
    // and 10.01080 never does.
    QCOMPARE(offered(*form).keys(), QStringList{QStringLiteral("10.01076")});

    // The machine lookup lists the department's machines only; the place lookup beside the grid
    // its places.
    QVERIFY(form->openLineLookup(QStringLiteral("NO_MESIN")));
    QStringList listed;
    // The codes are collected and sorted, so the check does not depend on the lookup's row order.
    for (int r = 0; r < form->activeLookup()->dataSet()->recordCount(); ++r)
        listed << form->activeLookup()
                      ->dataSet()
                      ->value(r, QStringLiteral("KD_SUB_LOKASI"))
                      .toString();
    listed.sort();
    // Only the two MESIN rows are listed, not the LOKASI place 10-20000.
    QCOMPARE(listed, (QStringList{"SC-01", "SC-02"}));
    // Rejecting closes the lookup without changing the line.
    form->activeLookup()->reject();
    form->BtnLokasi->click();
    QVERIFY(form->activeLookup());
    LookupDialog* places = form->activeLookup();
    // Picking the row with place 10-20000 sets the line's place and the label beside the grid.
    QVERIFY(places->pickRow(
        places->dataSet()->find(QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("10-20000"))));
    QCOMPARE(form->QDetail->text(QStringLiteral("KD_SUB_LOKASI")), QStringLiteral("10-20000"));
    QCOMPARE(form->LblLokasi->text(), QStringLiteral("10-20000"));

    // "&Filter": the text is bound, so quotes and wildcards are only letters.
    auto filtered = [&](const QString& text) {
        return filterLookup(*form, QStringLiteral("KD_ITEM"), text, QStringLiteral("KD_ITEM"));
    };
    // Lowercase "cd 20" matches the name "SOFTCONE CD 20/1".
    QCOMPARE(filtered(QStringLiteral("cd 20")), QStringList{QStringLiteral("10.01076")});
    // The quoted text is matched as plain characters and finds no item.
    QCOMPARE(filtered(QStringLiteral("x' or '1'='1")), QStringList());
    // A percent sign is matched as a character, not as "any text", and finds nothing.
    QCOMPARE(filtered(QStringLiteral("%")), QStringList());
    // Part of the item code matches as well as the name.
    QCOMPARE(filtered(QStringLiteral("01076")), QStringList{QStringLiteral("10.01076")});
    // The window keeps the last filter text of the lookup.
    QCOMPARE(form->filterText(QStringLiteral("KD_ITEM")), QStringLiteral("01076"));
    QCOMPARE(rec.messages, QStringList());
}

// --- posting -----------------------------------------------------------------------------------

void TestHasilSoftCones::postingNumbersAndBooksTheLedger() {
    // 200 kg available, enough for both lines.
    receive(QStringLiteral("vvbon_barang_nbb"), QStringLiteral("PG.120"),
            QDateTime(kDay.addDays(-1), QTime(9, 0)), 200);
    THasilSoftConesFrm* form = openWindow();
    MessageRecorder rec;
    newDocument(*form, QStringLiteral("PO-9"));
    fillLine(*form, QStringLiteral("SC-01"), QStringLiteral("10.01076"), 10, 120, 50);
    QVERIFY(form->saveLine());
    fillLine(*form, QStringLiteral("SC-01"), QStringLiteral("10.01076"), 2, 30, 20,
             QStringLiteral("LOT-2"));
    QVERIFY(form->saveLine());
    // The document's key, used to read back its header row.
    const qint64 id = form->QMaster->value(QStringLiteral("IBUKTI")).toLongLong();
    QCOMPARE(rec.messages, QStringList());

    // Posting is requested by ticking the box and then saving the header.
    form->CbPosting->click();
    form->BtnSimpan->click();
    QCOMPARE(rec.messages, QStringList());
    // The first number given to a document of transaction 791 in this database.
    const QString number = QStringLiteral("791-2403-00001");
    QCOMPARE(form->LblNoNota->text(), number);
    // The header is marked posted with its number. The ledger gets one in-row per line with net kg
    // and pieces at place 10-00000, and the plan PO-9 gets 99.5 + 25.4 = 124.9 kg and 50 + 20 = 70
    // pieces.
    QCOMPARE(dbText(QStringLiteral(
                        "SELECT ispost || ' ' || no_nota FROM korvan_db3.bukti WHERE ibukti = %1")
                        .arg(id)),
             QStringLiteral("1 ") + number);
    // In at the line's place: net kilograms and pieces.
    QCOMPARE(dbText(QStringLiteral(
                 "SELECT kd_item, kd_sub_lokasi, kd_lokasi, jns_lokasi, qty_in, qty_in2, "
                 "qty_out, qty_out2, no_nota FROM korvan_db3.gd_stok ORDER BY ibukti_detail")),
             QStringLiteral("10.01076|10-00000|10|LOKASI|99.5|50|0|0|%1\n"
                            "10.01076|10-00000|10|LOKASI|25.4|20|0|0|%1")
                 .arg(number));
    // The plan's realisation, updated inside the posting.
    QCOMPARE(
        dbText(QStringLiteral("SELECT kd_transaksi, qty_kg, qty_pcs FROM korvan_db3.realisasi_po "
                              "WHERE no_po = 'PO-9'")),
        QStringLiteral("791|124.9|70"));

    // Frozen: no line changes, no new line.
    rec.clear();
    // Changing a posted line through the grid model is refused with the posted message.
    QAbstractItemModel* m = form->wwDBGrid1->model();
    m->setData(m->index(0, form->QDetail->fieldIndex(QStringLiteral("QTY2"))), 1);
    // Adding a line is refused with the same message, which gives two messages in all.
    QVERIFY(!form->newLine());
    QCOMPARE(rec.messages, (QStringList{form->postedText(), form->postedText()}));
    // Still two lines whose pieces sum to 50 + 20 = 70: the changed value of 1 was not stored.
    QCOMPARE(
        dbText(QStringLiteral("SELECT count(*) || ' ' || sum(qty2) FROM korvan_db3.bukti_detail")),
        QStringLiteral("2 70"));

    // A document of the next day sees these results taken off.
    newDocument(*form, QStringLiteral("PO-10"), kDay.addDays(1));
    QVERIFY(form->newLine());
    pick(*form, QStringLiteral("NO_MESIN"), QStringLiteral("KD_SUB_LOKASI"),
         QStringLiteral("SC-01"));
    // The posted results now sit in the ledger as LOKASI rows of location 10 and are taken off:
    // 200 - 124.9 = 75.1 kg.
    QCOMPARE(offered(*form).value(QStringLiteral("10.01076")).kg, 200 - 124.9);
}

// The plan update runs in the posting's transaction: when it fails, nothing of the posting stays.
void TestHasilSoftCones::failingPlanUpdateLeavesTheDocumentUnposted() {
    receive(QStringLiteral("vvbon_barang_nbb"), QStringLiteral("PG.120"),
            QDateTime(kDay.addDays(-1), QTime(9, 0)), 100);
    THasilSoftConesFrm* form = openWindow();
    MessageRecorder rec;
    // Plan "GAGAL" hits the CHECK constraint seeded in initTestCase when the realisation is
    // written.
    newDocument(*form, QStringLiteral("GAGAL"));
    fillLine(*form, QStringLiteral("SC-01"), QStringLiteral("10.01076"), 1, 12, 5);
    // 1 crate, 12 kg, 5 pieces: a valid line, so only the posting can fail.
    QVERIFY(form->saveLine());
    const qint64 id = form->QMaster->value(QStringLiteral("IBUKTI")).toLongLong();

    form->CbPosting->click();
    form->BtnSimpan->click();
    // Exactly one message, carrying the name of the violated constraint.
    QCOMPARE(rec.messages.size(), 1);
    QVERIFY2(rec.messages.first().contains(QStringLiteral("uji_gagal")),
             qPrintable(rec.messages.first()));
    // The header stays unposted (ispost 0) and without a number; coalesce shows the missing number
    // as "-".
    QCOMPARE(
        dbText(
            QStringLiteral(
                "SELECT ispost || coalesce(no_nota, '-') FROM korvan_db3.bukti WHERE ibukti = %1")
                .arg(id)),
        QStringLiteral("0-"));
    // No ledger rows remain from the rolled-back posting.
    QCOMPARE(dbText(QStringLiteral("SELECT count(*) FROM korvan_db3.gd_stok")),
             QStringLiteral("0"));
    // The posting box stays ticked after the failure.
    QVERIFY(form->CbPosting->isChecked());
}

// --- browse, export, printouts -----------------------------------------------------------------

void TestHasilSoftCones::browseExportAndListPrintout() {
    // 200 kg available, enough for both lines.
    receive(QStringLiteral("vvbon_barang_nbb"), QStringLiteral("PG.120"),
            QDateTime(kDay.addDays(-1), QTime(9, 0)), 200);
    THasilSoftConesFrm* form = openWindow();
    MessageRecorder rec;
    newDocument(*form, QStringLiteral("PO-11"));
    // The same two lines as in the posting test: 99.5 kg and 25.4 kg, 50 and 20 pieces.
    fillLine(*form, QStringLiteral("SC-01"), QStringLiteral("10.01076"), 10, 120, 50);
    QVERIFY(form->saveLine());
    fillLine(*form, QStringLiteral("SC-01"), QStringLiteral("10.01076"), 2, 30, 20,
             QStringLiteral("LOT-2"));
    QVERIFY(form->saveLine());
    form->CbPosting->click();
    form->BtnSimpan->click();
    QCOMPARE(rec.messages, QStringList());

    // The browse is limited to the document day at both ends.
    form->showTab(DocumentForm::BrowseTab);
    form->TglAwal->setDate(kDay);
    form->TglAkhir->setDate(kDay);
    form->BtnOk->click();
    QCOMPARE(rec.messages, QStringList());
    // One browse row per line of the posted document.
    QCOMPARE(form->QBrowse->recordCount(), 2);
    QStringList titles;
    for (const QString& f : form->wwDBGrid2->visibleFields()) {
        const QString group = form->wwDBGrid2->groupOf(f);
        titles << (group.isEmpty() ? QString() : group + QStringLiteral("/")) +
                      form->wwDBGrid2->titleOf(f);
    }
    // The browse grid's own grouped titles, different from the input grid's.
    QCOMPARE(titles,
             (QStringList{"NOTA/Nomer", "NOTA/Tanggal", "NOTA/Shift", "MESIN TERPASANG/Mesin",
                          "MESIN TERPASANG/Rpm", "MESIN TERPASANG/Jml", "MESIN TERPASANG/Kps",
                          "MESIN TERPASANG/Eff", "MESIN/TERPAKAI", "BENANG/Kode", "BENANG/Nama",
                          "RASIO MASTER/Spring", "RASIO MASTER/isi", "QTY/Pcs", "QTY/Hasil (Kg)",
                          "QTY/Std (Kg)", "QTY/%", "NO LOT", "OPERATOR"}));
    QVERIFY(form->wwDBGrid2->isFooterVisible());
    // Footer sums: 50 + 20 = 70 pieces and 99.5 + 25.4 = 124.9 kg.
    QCOMPARE(form->wwDBGrid2->footerText(QStringLiteral("QTY2")),
             DisplayFormat::formatNumber(70, kPcs));
    QCOMPARE(form->wwDBGrid2->footerText(QStringLiteral("QTY1")),
             DisplayFormat::formatNumber(124.9, kKg));
    // LOT-1 is the default lot from fillLine, so this is the first line.
    QVERIFY(form->QBrowse->locate(QStringLiteral("NO_LOT"), QStringLiteral("LOT-1")));
    // Shift and group, set by newDocument as 1 and A, are shown joined by a slash.
    QCOMPARE(form->QBrowse->text(QStringLiteral("SHIFTGRUP")), QStringLiteral("1/A"));
    QCOMPARE(form->QBrowse->text(QStringLiteral("RPM")), QStringLiteral("800 RPM"));
    QCOMPARE(form->QBrowse->number(QStringLiteral("JML")), 60.0);
    // Standard 50 × 1.25 = 62.5 kg and deviation (99.5 - 62.5) × 100 / 62.5 = 59.2, as in the
    // input grid.
    QCOMPARE(form->QBrowse->number(QStringLiteral("QTY_STD")), 62.5);
    QCOMPARE(form->QBrowse->number(QStringLiteral("STD_PSN")), 59.2);
    // Line efficiency 99.5 × 100 / (2.5 × 60); EFF_MESIN is the machine's seeded eff of 85.
    QCOMPARE(form->QBrowse->number(QStringLiteral("EFF")), 99.5 * 100 / 150);
    QCOMPARE(form->QBrowse->number(QStringLiteral("EFF_MESIN")), 85.0);
    // The speed is the number in the machine's spec "800 RPM".
    QCOMPARE(form->QBrowse->number(QStringLiteral("SPEED_PER_MNT")), 800.0);

    // The export holds the rows only, each with its record number.
    QTemporaryDir dir;
    // The export is expected to write to this path inside the temporary directory.
    SaveTo save(dir.filePath(QStringLiteral("hasil.xlK")));
    form->BtnExport->click();
    // A successful export reports "Simpan Sukses !".
    QCOMPARE(rec.messages, QStringList{QStringLiteral("Simpan Sukses !")});
    QFile file(dir.filePath(QStringLiteral("hasil.xlK")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray sylk = file.readAll();
    // In SYLK, a C record gives row Y, column X and value K. Column 1 holds each row's record
    // number: 1 in row 1, 2 in row 2.
    QVERIFY(sylk.contains("C;Y1;X1;K1\r\n"));
    QVERIFY(sylk.contains("C;Y2;X1;K2\r\n"));
    // No third row: the file holds exactly the two records and no title row.
    QVERIFY(!sylk.contains("C;Y3;"));
    QVERIFY(!sylk.contains("Nomer"));
    // Text values are written in double quotes.
    QVERIFY(sylk.contains("\"LOT-2\""));

    // The list printout: its own columns, totals, the three signature boxes.
    form->BtnPrintBrowse->click();
    // The printout's preview window, reached through the form's last output.
    auto* preview = qobject_cast<report::ReportPreview*>(form->lastOutput());
    QVERIFY(preview);
    // All texts of the first page joined by line breaks, so each expected string is found wherever
    // it sits.
    const QStringList texts = preview->document().pages.value(0).texts();
    const QString all = texts.join(QLatin1Char('\n'));
    // Column titles, the date, the item name, totals of 99.5 kg, 124.9 kg and 70 pieces, the page
    // marker and three of the four signature titles.
    for (const QString& expected : QStringList{"NO. NOTA",
                                               "TANGGAL",
                                               "GRUP",
                                               "SPINDLE",
                                               "KPS",
                                               "KODE",
                                               "NAMA BARANG",
                                               "PCS",
                                               "KG STD",
                                               "(%)",
                                               "15/03/2024",
                                               "SOFTCONE CD 20/1",
                                               "99.5",
                                               "124.9",
                                               "70",
                                               "Hal : 1",
                                               "Dibuat Oleh,",
                                               "Diperiksa Oleh,",
                                               "Disetujui Oleh,",
                                               "Sub Dept Head"})
        QVERIFY2(all.contains(expected),
                 qPrintable(expected + QStringLiteral(" missing in:\n") + all));
    // The fourth signature box is not printed on the list.
    QVERIFY(!all.contains(QStringLiteral("Diterima Oleh,")));
    // The preview is closed so that it does not outlive the test.
    preview->close();
}

void TestHasilSoftCones::printedDocument() {
    receive(QStringLiteral("vvbon_barang_nbb"), QStringLiteral("PG.120"),
            QDateTime(kDay.addDays(-1), QTime(9, 0)), 200);
    THasilSoftConesFrm* form = openWindow();
    MessageRecorder rec;
    newDocument(*form, QStringLiteral("PO-12"));
    // A remark typed before the lines. It is saved with the header on the posting save and printed
    // under "Catatan :".
    QTest::keyClicks(form->EdKeterangan, QStringLiteral("Shift pagi lancar"));
    fillLine(*form, QStringLiteral("SC-01"), QStringLiteral("10.01076"), 10, 120, 50);
    QVERIFY(form->saveLine());
    fillLine(*form, QStringLiteral("SC-01"), QStringLiteral("10.01076"), 2, 30, 20,
             QStringLiteral("LOT-2"));
    QVERIFY(form->saveLine());
    form->CbPosting->click();
    form->BtnSimpan->click();
    QCOMPARE(rec.messages, QStringList());

    // The printout defaults to A5 paper with a preview.
    QCOMPARE(form->CbKertas->currentText(), QStringLiteral("A5"));
    QVERIFY(form->CbPreview->isChecked());
    form->BtnPrintInput->click();
    auto* preview = qobject_cast<report::ReportPreview*>(form->lastOutput());
    QVERIFY(preview);
    const report::ReportDocument& doc = preview->document();
    // A5 is laid out as a 210 by 140 page, and two lines fit on one page.
    QCOMPARE(doc.pageSize, QSizeF(210, 140));
    QCOMPARE(doc.pages.size(), 1);
    const QStringList texts = doc.pages.first().texts();
    const QString all = texts.join(QLatin1Char('\n'));
    for (const QString& expected : QStringList{"PT. MERTALANA",
                                               "HASIL MESIN SOFTCONE",
                                               "No. Doc",
                                               ": F/SC/791-00",
                                               "No. WO",
                                               ": PO-12",
                                               "No. Nota",
                                               ": 791-2403-00001",
                                               "Tanggal",
                                               ": 15/03/2024",
                                               "Shift/ Grup",
                                               ": 1/A",
                                               "Divisi",
                                               ": SOFTCONE",
                                               "Telah diproduksi barang-barang berikut :",
                                               "MESIN",
                                               "Nomer",
                                               "RPM",
                                               "SPIN",
                                               "KPS",
                                               "KODE",
                                               "BENANG",
                                               "PCS",
                                               "KG",
                                               "KG STD",
                                               "%",
                                               "SC-01",
                                               "800 RPM",
                                               "60",
                                               "2.50",
                                               "10.01076",
                                               "SOFTCONE CD 20/1",
                                               "50",
                                               "99.50",
                                               "62.50",
                                               "59.20",
                                               "25.40",
                                               "25.00",
                                               "1.60",
                                               "124.90",
                                               "TOTAL",
                                               "Catatan :",
                                               "Shift pagi lancar",
                                               "Dibuat Oleh,",
                                               "Sari",
                                               "Admin Softcone",
                                               "Diperiksa Oleh,",
                                               "Bambang",
                                               "Disetujui Oleh,",
                                               "Hendra",
                                               "1. Arsip  2. PPC",
                                               m_op})
        QVERIFY2(all.contains(expected),
                 qPrintable(expected + QStringLiteral(" missing in:\n") + all));
    // As on the list, the fourth signature box is left out.
    QVERIFY(!all.contains(QStringLiteral("Diterima Oleh,")));
    preview->close();

    // A4 on request.
    form->CbKertas->setCurrentText(QStringLiteral("A4"));
    // Printing again with A4 chosen gives a 210 by 297 page.
    form->BtnPrintInput->click();
    preview = qobject_cast<report::ReportPreview*>(form->lastOutput());
    QVERIFY(preview);
    QCOMPARE(preview->document().pageSize, QSizeF(210, 297));
    preview->close();
}

// Two workstations (two windows) have the same open document: the second save of the same line
// or header does not overwrite the first. It is refused with a message that repeats what was
// typed, and the window shows the row as it now stands.
void TestHasilSoftCones::twoWindowsEditingTheSameDocument() {
    receive(QStringLiteral("vvbon_barang_nbb"), QStringLiteral("PG.120"),
            QDateTime(kDay.addDays(-1), QTime(9, 0)), 200);
    // The first window, created and remembered through openWindow so that cleanup closes it.
    THasilSoftConesFrm* first = openWindow();
    MessageRecorder rec;
    newDocument(*first, QStringLiteral("PO-21"));
    // 1 crate, 20 kg gross, 10 pieces: 20 - 1.8 - 0.5 = 17.7 kg.
    fillLine(*first, QStringLiteral("SC-01"), QStringLiteral("10.01076"), 1, 20, 10);
    QVERIFY(first->saveLine());
    const QVariant ibukti = first->QMaster->value(QStringLiteral("IBUKTI"));

    // The second window bypasses openWindow, so m_form keeps the first one. secondGuard closes
    // this one at the end.
    auto* second = openFromMenu<THasilSoftConesFrm>(QStringLiteral("HasilMesin1"), {1200, 760});
    QVERIFY(second);
    QPointer<THasilSoftConesFrm> secondGuard(second);
    // The second window opens the same document by its key and reads the line with 10 pieces.
    QVERIFY(second->openDocument(ibukti, QString()));
    QCOMPARE(second->QDetail->number(QStringLiteral("QTY2")), 10.0);

    // The line: the first window saves 12 pieces, then the second one 8.
    type(*first, QStringLiteral("QTY2"), 12);
    // The first window's save of 12 pieces succeeds and changes the stored row.
    QVERIFY(first->saveLine());
    type(*second, QStringLiteral("QTY2"), 8);
    // The second window still holds the row as read with 10, so its save of 8 is refused.
    QVERIFY(!second->saveLine());
    QCOMPARE(rec.messages.size(), 1);
    QVERIFY2(rec.last().startsWith(QStringLiteral("Maaf, data ini sudah diubah user lain sejak "
                                                 "dibaca; perubahan Anda TIDAK disimpan.")),
             qPrintable(rec.last()));
    // The message repeats the refused value, here the pieces as typed.
    QVERIFY2(rec.last().contains(QStringLiteral("Pcs = 8")), qPrintable(rec.last()));
    QCOMPARE(dbText(QStringLiteral("SELECT trim_scale(qty2) FROM korvan_db3.bukti_detail")),
             QStringLiteral("12"));
    // After the refusal the second window leaves the edit and shows the stored 12.
    QCOMPARE(second->QDetail->state(), DataSet::State::Browse);
    QCOMPARE(second->QDetail->number(QStringLiteral("QTY2")), 12.0);
    // Now that it shows the row as stored, its next change is saved.
    rec.clear();
    type(*second, QStringLiteral("QTY2"), 8);
    // Its next change starts from the stored row and is saved.
    QVERIFY(second->saveLine());
    QCOMPARE(rec.messages, QStringList());
    QCOMPARE(dbText(QStringLiteral("SELECT trim_scale(qty2) FROM korvan_db3.bukti_detail")),
             QStringLiteral("8"));

    // The header: the first window saves a remark, the second one another.
    first->EdKeterangan->setPlainText(QStringLiteral("dari satu"));
    // The first window saves its remark and returns to browsing.
    first->BtnSimpan->click();
    QCOMPARE(first->QMaster->state(), DataSet::State::Browse);
    second->EdKeterangan->setPlainText(QStringLiteral("dari dua"));
    // The second window's remark was typed over a header read before that save, so it is refused.
    second->BtnSimpan->click();
    QCOMPARE(rec.messages.size(), 1);
    QVERIFY2(rec.last().contains(QStringLiteral("KETERANGAN = dari dua")), qPrintable(rec.last()));
    QCOMPARE(dbText(QStringLiteral("SELECT keterangan FROM korvan_db3.bukti")),
             QStringLiteral("dari satu"));
    // Both the data set and the remark editor now show the stored remark.
    QCOMPARE(second->QMaster->text(QStringLiteral("KETERANGAN")), QStringLiteral("dari satu"));
    QCOMPARE(second->EdKeterangan->toPlainText(), QStringLiteral("dari satu"));
    // Closes the second window if it still exists.
    closeQuietly(secondGuard);
}

// QTEST_MAIN provides main() with the application object the widgets need. The moc include is
// required because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestHasilSoftCones)
#include "tst_hasilsoftcones.moc"
