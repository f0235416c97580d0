// The soft-cone hand-over window "794. Serah Terima Hasil Softcones", opened from the main menu and
// driven through its widgets on the offscreen platform against the real server: the soft-cone
// stock its item lookup shows and what counts in it, the destinations, the line save with its
// checks in their order, the same item twice, posting into the ledger, the browse with both
// footers, the export and both printouts.

#include "ProductionFixture.h"
#include "access/Openers.h"
#include "app/MenuCatalog.h"
#include "data/DisplayFormat.h"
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
#include <QTextBrowser>
#include <QtTest>

using namespace dbtest;
using namespace production_test;
using namespace WindowDriver;

namespace {

// Display formats used to build the expected footer and browse texts, so that expected and shown
// values go through the same formatting: kilograms with four decimals, pieces with none, and zero
// shown as a dash.
const QString kKg = QStringLiteral("#,0.0000;-#,0.0000;-");
const QString kPcs = QStringLiteral("#,0;-#,0;-");
// The expected refusal when an item already on the document is saved again. sameItemTwice expects
// it both for a new line with the same code and for an edit of the item's own saved line.
const QString kGanda = QStringLiteral(
    "Kode Item SUDAH DI-PILIH, Silahkan PILIH Kode Item lainnya ! [ untuk menghapus sebaris, "
    "tekan CTRL+DEL ]");
// The expected refusal when a line's kilograms exceed the source stock by more than a
// ten-thousandth. With 25 kg on hand, 21 pieces at 1.25 kg give 26.25 kg and bring this message.
const QString kMelebihi = QStringLiteral("QTY dipindah tidak boleh lebih dari LOKASI ASAL !");
// Expected for zero or negative pieces. lineSave expects it for an item with no stock and zero
// pieces, so this check comes before the stock check.
const QString kDiisi = QStringLiteral("QTY dipindah harus diisi !");
// Every movement is placed relative to this day. The document numbers take its year and month,
// which gives the 2403 in 794-2403-00001.
const QDate kDay(2024, 3, 15); // the document date of the tests

} // namespace

// Each private slot is a Qt Test function, run in declaration order. Each one opens its own
// window, and cleanup closes it and clears the documents, so no test depends on another's data.
class TestPindahLokasi : public QObject, ProductionFixture {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void openedFromTheMenu();
    void stockTerms_data();
    void stockTerms();
    void stockOfEveryItemAtTheDocumentDate();
    void lineSave_data();
    void lineSave();
    void sameItemTwice();
    void postingMovesTheYarnIntoDyeing();
    void browseFootersAndExport();
    void printouts();

private:
    // Opens the window through its menu entry, so the menu rights seeded in initTestCase are part
    // of what is tested. Returns null if the window did not open.
    TPindahLokasiFrm* openWindow();
    void newDocument(TPindahLokasiFrm& form, const QDate& day = kDay);
    // A new line: the item from the lookup, the pieces, the lot (not saved).
    void fillLine(TPindahLokasiFrm& form, const QString& item, double pieces,
                  const QString& lot = QStringLiteral("LOT-1"));
    // What the item lookup shows now, per item code, in its order (the lookup is closed again).
    QList<QPair<QString, Stock>> offered(TPindahLokasiFrm& form);
    // Returns {-999, -999} when the item is not offered, a value no expectation uses. A missing
    // item therefore fails the comparison instead of passing as zero stock.
    Stock offeredFor(TPindahLokasiFrm& form, const QString& item);
    // Soft-cone results of the day before: 100 kg / 80 pcs of 10.01076, 55 kg / 50 pcs of
    // 10.01077.
    void twoItemsResulted();
    // A new document handing over 60 pieces of 10.01076 (LOT-A) and 37 of 10.01077 (LOT-B);
    // both lines saved, the document not posted.
    void handOverOfBoth(TPindahLokasiFrm& form);
    // One movement of the stock card, written as a posting would.
    void movement(const QString& kdTransaksi, const QString& koreksi, const QString& lokasi,
                  const QDateTime& at, double in, double out, double in2, double out2,
                  const QString& item = QStringLiteral("10.01076"));

    // A QPointer, so cleanup sees null if the window was already destroyed and otherwise closes
    // what the test left open.
    QPointer<TPindahLokasiFrm> m_form;
};

void TestPindahLokasi::initTestCase() {
    QVERIFY(m_appDir.isValid());
    // Created once for the whole run; cleanupTestCase drops it.
    createDatabase(QStringLiteral("pindahlokasi"));
    // Seeds what the window reads. The extra process place 21-10001 is the second destination. The
    // 794 transaction row supplies the prefix, document code, distribution text, signatures and
    // the procedure text. Each item's rasio2 is kilograms per piece: 1.25 for 10.01076, 1.1 for
    // 10.01077, and a trace of 0.0001 for 10.01090. 21.01076 belongs to another item kind and must
    // never be offered. The menu row grants every right.
    m_db->exec(QStringLiteral(
        "INSERT INTO korvan_db3.sub_lokasi (kd_sub_lokasi, kd_lokasi, jns_lokasi) VALUES"
        " ('21-10001', '21', 'PROSES');"
        "INSERT INTO korvan_db3.divisi (kd_div, nama_divisi, lvl) VALUES ('311', 'SOFTCONE', 3);"
        "INSERT INTO korvan_db3.transaksi (kd_transaksi, prefix, nama_transaksi, distribusi, "
        "doc_iso,"
        " ttd1, ttd2, ttd3, ttd4, div1, div2, div3, div4, jab1, jab2, jab3, jab4, sinopsis) VALUES"
        " ('794', 'SC', 'SERAH TERIMA HASIL SOFTCONES', '1. Arsip  2. Pencelupan', 'F/SC/794-00',"
        "  'Sari', 'Bambang', 'Hendra', 'Lestari', 'Dibuat Oleh,', 'Diperiksa Oleh,',"
        "  'Disetujui Oleh,', 'Diterima Oleh,', 'Admin Softcone', 'Kepala Regu', 'Sub Dept Head',"
        "  'Penerima', '<p>1. Pilih barang dari posisi <b>10-00000</b>.</p>');"
        "INSERT INTO korvan_db3.satuan (kd_satuan, satuan) VALUES ('KG', 'KILOGRAM');"
        "INSERT INTO korvan_db3.kelompok (kd_kel, nama_kelompok, kd_jns_item) VALUES ('10', "
        "'SOFTCONE', '10');"
        "INSERT INTO korvan_db3.sub_kelompok (kd_sub_kel, nama_sub_kelompok, kd_kel) VALUES"
        " ('B20', 'CD 20/1', '10'), ('B30', 'CD 30/1', '10');"
        "INSERT INTO korvan_db3.item (kd_item, kd_jns_item, kd_sub_kel, kd_kel, kd_satuan, "
        "nama_item,"
        " rasio, rasio2) VALUES"
        " ('10.01076', '10', 'B20', '10', 'KG', 'SOFTCONE CD 20/1', 0.05, 1.25),"
        " ('10.01077', '10', 'B30', '10', 'KG', 'SOFTCONE CD 30/1', 0.05, 1.1),"
        " ('10.01080', '10', 'B20', '10', 'KG', 'SOFTCONE CD 20/1 KOSONG', 0.05, 1.25),"
        " ('10.01090', '10', 'B20', '10', 'KG', 'SOFTCONE RINGAN', 0.05, 0.0001),"
        " ('21.01076', '21', 'B20', '10', 'KG', 'CELUP CD 20/1', 1.25, 0);"
        "INSERT INTO korvan_db3.menu_tipe (tipe) VALUES ('OPR');"
        "INSERT INTO korvan_db3.menu_tipe_detail (tipe, nama_component, nama_menu, lvl, hak_browse,"
        " hak_input, hak_export, hak_design) VALUES ('OPR', 'PindahLokasi32',"
        " '794. Serah Terima Hasil Softcones', 0, '1', '1', '1', '1');"));
    QString error;
    // Logs on with 311, the code a new document header later carries in KD_DIV.
    QVERIFY2(logOn(QStringLiteral("311"), &error), qPrintable(error));
}

void TestPindahLokasi::cleanupTestCase() {
    dropDatabase();
}

void TestPindahLokasi::init() {
    // Runs before every test function and every data row.
    openAllHours();
}

void TestPindahLokasi::cleanup() {
    // Closes the window first, then clears the documents. Every stockTerms row expects only its
    // own two movements, so nothing written by the previous row may remain.
    closeQuietly(m_form);
    clearDocuments();
}

// --- helpers ---------------------------------------------------------------------------------

TPindahLokasiFrm* TestPindahLokasi::openWindow() {
    // The fixed size keeps the grids' columns laid out the same in every run on the offscreen
    // platform.
    auto* form = openFromMenu<TPindahLokasiFrm>(QStringLiteral("PindahLokasi32"), {1200, 760});
    // Only a window that actually opened is remembered for cleanup.
    if (form)
        m_form = form;
    return form;
}

void TestPindahLokasi::newDocument(TPindahLokasiFrm& form, const QDate& day) {
    // Every document gets the reference ST-1, which the hand-over note later prints.
    WindowDriver::newDocument(form, QStringLiteral("ST-1"), day);
}

void TestPindahLokasi::fillLine(TPindahLokasiFrm& form, const QString& item, double pieces,
                                const QString& lot) {
    // newLine refuses on a posted document, as postingMovesTheYarnIntoDyeing shows, and this check
    // stops the helper there.
    QVERIFY(form.newLine());
    // An empty item leaves KD_ITEM blank, which is how lineSave builds its no-item row.
    if (!item.isEmpty())
        pick(form, QStringLiteral("KD_ITEM"), QStringLiteral("KD_ITEM"), item);
    // QTY7 holds the pieces. The kilograms in QTY2 are only worked out on save.
    type(form, QStringLiteral("QTY7"), pieces);
    // An empty lot leaves KD_ITEM2 blank for the no-lot row.
    if (!lot.isEmpty())
        type(form, QStringLiteral("KD_ITEM2"), lot);
}

QList<QPair<QString, Stock>> TestPindahLokasi::offered(TPindahLokasiFrm& form) {
    const QList<QPair<QString, Stock>> out = offeredStock(form);
    // Nothing picked: the line the lookup started goes again.
    if (form.QDetail->state() == DataSet::State::Insert &&
        form.QDetail->isBlank(QStringLiteral("KD_ITEM")))
        form.QDetail->cancel();
    return out;
}

Stock TestPindahLokasi::offeredFor(TPindahLokasiFrm& form, const QString& item) {
    // Walks the offered rows in their order and returns the first with the wanted code.
    for (const auto& [code, stock] : offered(form))
        if (code == item)
            return stock;
    return {-999, -999};
}

void TestPindahLokasi::twoItemsResulted() {
    // Yesterday's result of 10.01076: 100 kg and 80 pieces at the soft-cone position.
    movement(QStringLiteral("791"), QString(), QStringLiteral("10"),
             QDateTime(kDay.addDays(-1), QTime(8, 0)), 100, 0, 80, 0);
    // Yesterday's result of 10.01077: 55 kg and 50 pieces, which is 1.1 kg per piece, its seeded
    // ratio.
    movement(QStringLiteral("791"), QString(), QStringLiteral("10"),
             QDateTime(kDay.addDays(-1), QTime(8, 0)), 55, 0, 50, 0, QStringLiteral("10.01077"));
}

void TestPindahLokasi::handOverOfBoth(TPindahLokasiFrm& form) {
    newDocument(form);
    // 60 pieces at 1.25 kg each come to 75 kg, within the 100 kg on hand.
    fillLine(form, QStringLiteral("10.01076"), 60, QStringLiteral("LOT-A"));
    QVERIFY(form.saveLine());
    // 37 pieces at 1.1 kg each come to 40.7 kg, within the 55 kg on hand.
    fillLine(form, QStringLiteral("10.01077"), 37, QStringLiteral("LOT-B"));
    QVERIFY(form.saveLine());
}

void TestPindahLokasi::movement(const QString& kdTransaksi, const QString& koreksi,
                                const QString& lokasi, const QDateTime& at, double in, double out,
                                double in2, double out2, const QString& item) {
    // Each movement gets the next counter value, so its ibukti and ibukti_detail keys never repeat
    // within the run.
    ++m_movement;
    // Writes the stock card row directly, without the window. The sub-location is the location
    // plus "-00000", so "10" gives 10-00000. An empty correction kind becomes a typed null, so
    // jns_koreksi is NULL rather than an empty string, as it is for plain results and hand-overs.
    writeUnguarded(
        QStringLiteral(
            "INSERT INTO korvan_db3.gd_stok (kd_item, kd_sub_lokasi, kd_lokasi, jns_lokasi, tgl, "
            "qty_in, qty_out, qty_in2, qty_out2, jns_koreksi, kd_transaksi, sumber, ibukti, "
            "ibukti_detail, urut) VALUES (?, ?, ?, 'LOKASI', ?, ?, ?, ?, ?, ?, ?, 'BUKTI', ?, ?, "
            "1)"),
        {item, lokasi + QStringLiteral("-00000"), lokasi,
         at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), in, out, in2, out2,
         koreksi.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(koreksi),
         kdTransaksi, kFixtureKey + m_movement, kFixtureKey + m_movement});
}

// --- the window --------------------------------------------------------------------------------

void TestPindahLokasi::openedFromTheMenu() {
    TPindahLokasiFrm* form = openWindow();
    QVERIFY(form);
    MessageRecorder rec;
    // 794 is the transaction the window enters, and 10 is the location it takes the yarn from.
    QCOMPARE(form->KdTransaksi(), QStringLiteral("794"));
    QCOMPARE(form->KdLokasi(), QStringLiteral("10"));
    QCOMPARE(form->headerPanel(), QStringLiteral("794. SERAH TERIMA HASIL SOFTCONES"));
    QCOMPARE(form->windowTitle(), QStringLiteral("794. SERAH TERIMA HASIL SOFTCONES"));
    // The window opens on the browse tab, not on input.
    QCOMPARE(form->PageControl->currentIndex(), int(DocumentForm::BrowseTab));

    // The line grid: titles under their groups; only the pieces and the lot are typed.
    const QStringList fields{"KD_ITEM",        "KETERANGAN", "KD_SUB_LOKASI", "QTY1",  "QTY6",
                             "KD_SUB_LOKASI2", "QTY7",       "QTY2",          "RASIO", "KD_ITEM2"};
    // The line grid shows exactly these fields in this order.
    QCOMPARE(form->wwDBGrid1->visibleFields(), fields);
    QStringList titles, editable;
    for (const QString& f : fields) {
        const QString group = form->wwDBGrid1->groupOf(f);
        // Each title is prefixed with its group title, such as "ASAL/Kg", so both the group and
        // its member are checked.
        titles << (group.isEmpty() ? QString() : group + QStringLiteral("/")) +
                      form->wwDBGrid1->titleOf(f);
        if (form->wwDBGrid1->isColumnEditable(form->wwDBGrid1->columnOfField(f)))
            editable << f;
    }
    QCOMPARE(titles,
             (QStringList{"KODE", "ITEM", "ASAL/Lokasi", "ASAL/Kg", "ASAL/Pcs", "TUJUAN/Lokasi",
                          "TUJUAN/Pcs", "TUJUAN/Kg", "RASIO ISI", "NO LOT"}));
    // All other fields come from the item pick or the destination lookup, or are worked out on
    // save.
    QCOMPARE(editable, (QStringList{"QTY7", "KD_ITEM2"}));
    QCOMPARE(form->LblNotice->text(),
             QStringLiteral(">>> SEBELUM DIPOSTING, PASTIKAN RASIO ITEM DAN QTY SUDAH SESUAI !!!"));

    // The procedure text.
    form->showTab(DocumentForm::SopTab);
    // The procedure text is HTML, so its bold tags are gone in the plain text.
    QVERIFY(form->SopText->toPlainText().contains(
        QStringLiteral("1. Pilih barang dari posisi 10-00000.")));

    // A new document: the form's defaults, the focus on the reference; a new line: the
    // destination of the next department, no source place until an item is picked.
    form->showTab(DocumentForm::InputTab);
    form->activateWindow();
    // The window must be active for the focus check on the reference field to hold.
    QVERIFY(QTest::qWaitForWindowActive(form));
    form->BtnBaru->click();
    // The division comes from the log-on, and the third signature from the seeded transaction row.
    QCOMPARE(form->QMaster->text(QStringLiteral("KD_DIV")), QStringLiteral("311"));
    QCOMPARE(form->QMaster->text(QStringLiteral("STATUS")), QStringLiteral("MUTASI"));
    QCOMPARE(form->QMaster->text(QStringLiteral("TTD3")), QStringLiteral("Hendra"));
    QCOMPARE(form->LblNamaDivisi->text(), QStringLiteral("SOFTCONE"));
    QVERIFY(form->EdNoBukti->hasFocus());
    // Shift 3 and group D are set here only to check later that the next document carries them
    // over.
    qobject_cast<QComboBox*>(form->EdShift)->setCurrentText(QStringLiteral("3"));
    qobject_cast<QComboBox*>(form->EdGrup)->setCurrentText(QStringLiteral("D"));
    QVERIFY(form->newLine());
    // A new line proposes 21-10000 as the destination before any item is picked.
    QCOMPARE(form->QDetail->text(QStringLiteral("KD_SUB_LOKASI2")), QStringLiteral("21-10000"));
    QVERIFY(form->QDetail->isBlank(QStringLiteral("KD_SUB_LOKASI")));
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY7")), 0.0);

    // The destinations: the process places of the dyeing department.
    QVERIFY(form->openLineLookup(QStringLiteral("KD_SUB_LOKASI2")));
    // The destination lookup lists only process places of department 21, the seeded 21-10001 among
    // them.
    const DataSet* places = form->activeLookup()->dataSet();
    QStringList listed;
    for (int r = 0; r < places->recordCount(); ++r)
        listed << places->value(r, QStringLiteral("KD_SUB_LOKASI")).toString() + QLatin1Char('/') +
                      places->value(r, QStringLiteral("JNS_LOKASI")).toString();
    QCOMPARE(listed, (QStringList{"21-10000/PROSES", "21-10001/PROSES"}));
    // Row 1 is the second place, 21-10001, which replaces the proposed destination.
    QVERIFY(form->activeLookup()->pickRow(1));
    QCOMPARE(form->QDetail->text(QStringLiteral("KD_SUB_LOKASI2")), QStringLiteral("21-10001"));
    // Dropping the line leaves only the unsaved header, which the next document then asks about.
    form->QDetail->cancel();

    // The next document carries the shift and group over.
    QCOMPARE(rec.messages, QStringList());
    // The recorder answers yes to the question, so the unposted document is discarded.
    rec.answers = {true}; // "Data belum di-POSTING, batalkan ?"
    form->BtnBaru->click();
    QCOMPARE(rec.questions, QStringList{QStringLiteral("Data belum di-POSTING, batalkan ?")});
    QCOMPARE(form->QMaster->text(QStringLiteral("SHIFT")), QStringLiteral("3"));
    QCOMPARE(form->QMaster->text(QStringLiteral("GRUP")), QStringLiteral("D"));
    // The discarded document never reached the bukti table.
    QCOMPARE(dbText(QStringLiteral("SELECT count(*) FROM korvan_db3.bukti")), QStringLiteral("0"));
}

// On top of 100 kg / 80 pcs of results the day before: one movement of a kind, and what the
// lookup shows then. Unsuffixed correction kinds carry their own sign in qty_in.
void TestPindahLokasi::stockTerms_data() {
    QTest::addColumn<QString>("kdTransaksi");
    QTest::addColumn<QString>("koreksi");
    QTest::addColumn<QString>("lokasi");
    QTest::addColumn<int>("minutes");       // after the start of the document day
    QTest::addColumn<QList<double>>("qty"); // in, out, in2, out2
    QTest::addColumn<double>("kg");
    QTest::addColumn<double>("pcs");

    using Q = QList<double>;
    // Zero minutes is midnight at the start of the document day.
    const int day = 0;
    // 100 + 10 kg and 80 + 8 pieces.
    QTest::addRow("results") << "791"
                             << ""
                             << "10" << day << Q{10, 0, 8, 0} << 110.0 << 88.0;
    // An outgoing hand-over from location 10 lowers the stock: 100 − 25 kg and 80 − 20 pieces.
    QTest::addRow("hand-over") << "794"
                               << ""
                               << "10" << day << Q{0, 25, 0, 20} << 75.0 << 60.0;
    // The incoming side at location 21 leaves the soft-cone stock unchanged.
    QTest::addRow("hand-over arriving in dyeing")
        << "794"
        << ""
        << "21" << day << Q{25, 0, 20, 0} << 100.0 << 80.0;
    QTest::addRow("warehouse return up") << "799"
                                         << "RETUR GD WARNA2"
                                         << "10" << day << Q{5, 0, 4, 0} << 105.0 << 84.0;
    // Counted once, as a return down (twice before the mend).
    QTest::addRow("warehouse return down") << "799"
                                           << "RETUR GD WARNA2"
                                           << "10" << day << Q{-5, 0, -4, 0} << 95.0 << 76.0;
    // Re-process counts with its sign, like the returns: +5 kg and +4 pieces.
    QTest::addRow("re-process") << "799"
                                << "PROSES ULANG"
                                << "10" << day << Q{5, 0, 4, 0} << 105.0 << 84.0;
    QTest::addRow("correction up") << "799"
                                   << "KOREKSI2"
                                   << "10" << day << Q{3, 0, 2, 0} << 103.0 << 82.0;
    QTest::addRow("correction down") << "799"
                                     << "KOREKSI2"
                                     << "10" << day << Q{-3, 0, -2, 0} << 97.0 << 78.0;
    // Movements of earlier months and years reach the lookup through the ledger's period sums.
    const int monthsBefore = -40 * 24 * 60;
    // 400 days before is 2023-02-09, an earlier year.
    const int yearBefore = -400 * 24 * 60;
    QTest::addRow("results in an earlier year") << "791"
                                                << ""
                                                << "10" << yearBefore << Q{10, 0, 8, 0} << 110.0
                                                << 88.0;
    QTest::addRow("correction down in an earlier month")
        << "799"
        << "KOREKSI2"
        << "10" << monthsBefore << Q{-3, 0, -2, 0} << 97.0 << 78.0;
    QTest::addRow("partner down") << "799"
                                  << "KEMITRAAN"
                                  << "10" << day << Q{-3, 0, -2, 0} << 97.0 << 78.0;
    QTest::addRow("out of process") << "799"
                                    << "KELUAR PROSES"
                                    << "10" << day << Q{-4, 0, -3, 0} << 96.0 << 77.0;
    // Each suffixed kind counts: _IN with +2 kg and +1 piece gives 102/81, and _OUT with 2 kg and
    // 1 piece out gives 98/79.
    for (const char* kind :
         {"KOREKSI2", "PROSES_ULANG", "RETUR_GD_WARNA2", "KELUAR_PROSES", "KEMITRAAN"}) {
        const QString k = QString::fromLatin1(kind);
        // The row name is the kind with its suffix, such as "KOREKSI2_IN".
        QTest::addRow("%s_IN", kind) << "799" << k + "_IN"
                                     << "10" << day << Q{2, 0, 1, 0} << 102.0 << 81.0;
        QTest::addRow("%s_OUT", kind) << "799" << k + "_OUT"
                                      << "10" << day << Q{0, 2, 0, 1} << 98.0 << 79.0;
    }
    // KOREKSI1_IN leaves the stock at 100/80, so it is not one of the kinds counted.
    QTest::addRow("raw-yarn correction") << "799"
                                         << "KOREKSI1_IN"
                                         << "10" << day << Q{2, 0, 1, 0} << 100.0 << 80.0;
    // A counted kind at location 21 is still not soft-cone stock.
    QTest::addRow("another department") << "799"
                                        << "KOREKSI2_IN"
                                        << "21" << day << Q{2, 0, 1, 0} << 100.0 << 80.0;
    // 23:59 on the document day still counts, while midnight of the next day does not.
    QTest::addRow("late on the document day")
        << "791"
        << ""
        << "10" << 23 * 60 + 59 << Q{10, 0, 8, 0} << 110.0 << 88.0;
    // 24 × 60 minutes is midnight of the following day, which is after the document date.
    QTest::addRow("the day after") << "791"
                                   << ""
                                   << "10" << 24 * 60 << Q{10, 0, 8, 0} << 100.0 << 80.0;
}

void TestPindahLokasi::stockTerms() {
    QFETCH(QString, kdTransaksi);
    QFETCH(QString, koreksi);
    QFETCH(QString, lokasi);
    QFETCH(int, minutes);
    QFETCH(QList<double>, qty);
    QFETCH(double, kg);
    QFETCH(double, pcs);
    // Every row starts from the same result, and the row's movement is added to it.
    movement(QStringLiteral("791"), QString(), QStringLiteral("10"),
             QDateTime(kDay.addDays(-1), QTime(8, 0)), 100, 0, 80, 0);
    // The time is midnight of kDay plus the row's minutes, which can be negative to reach earlier
    // periods.
    movement(kdTransaksi, koreksi, lokasi, QDateTime(kDay, QTime(0, 0)).addSecs(60 * minutes),
             qty.at(0), qty.at(1), qty.at(2), qty.at(3));
    TPindahLokasiFrm* form = openWindow();
    MessageRecorder rec;
    newDocument(*form);
    QCOMPARE(offeredFor(*form, QStringLiteral("10.01076")), (Stock{kg, pcs}));
    // No message may appear while the lookup is opened.
    QCOMPARE(rec.messages, QStringList());
}

void TestPindahLokasi::stockOfEveryItemAtTheDocumentDate() {
    // Two days before: 100 kg and 80 pieces of 10.01076.
    movement(QStringLiteral("791"), QString(), QStringLiteral("10"),
             QDateTime(kDay.addDays(-2), QTime(8, 0)), 100, 0, 80, 0);
    // On the document day at 08:00: 50 more kg and 40 more pieces. Only a lookup dated kDay counts
    // them.
    movement(QStringLiteral("791"), QString(), QStringLiteral("10"), QDateTime(kDay, QTime(8, 0)),
             50, 0, 40, 0);
    // 10.01077 comes in with 22 kg and 20 pieces, then goes out with 33 kg and 30 pieces the next
    // day.
    movement(QStringLiteral("791"), QString(), QStringLiteral("10"),
             QDateTime(kDay.addDays(-2), QTime(8, 0)), 22, 0, 20, 0, QStringLiteral("10.01077"));
    movement(QStringLiteral("794"), QString(), QStringLiteral("10"),
             QDateTime(kDay.addDays(-1), QTime(8, 0)), 0, 33, 0, 30, QStringLiteral("10.01077"));
    TPindahLokasiFrm* form = openWindow();
    MessageRecorder rec;

    // Before the first line the date may change, and decides what the lookup shows: every item
    // of the department, by kilograms, pieces and name; none of another department.
    newDocument(*form);
    QVERIFY(form->EdTgl->isEnabled());
    // The day before leaves out the 08:00 result of kDay.
    form->EdTgl->setDate(kDay.addDays(-1));
    // 10.01077 stands at 22 − 33 = −11 kg and 20 − 30 = −10 pieces and is still listed. The two
    // items at zero follow each other by name, the one ending in KOSONG before RINGAN.
    const QList<QPair<QString, Stock>> dayBefore{{"10.01076", {100, 80}},
                                                 {"10.01080", {0, 0}},
                                                 {"10.01090", {0, 0}},
                                                 {"10.01077", {-11, -10}}};
    QCOMPARE(offered(*form), dayBefore);
    QVERIFY(!form->EdTgl->isEnabled()); // the lookup started a line
    QCOMPARE(rec.messages, QStringList());

    newDocument(*form); // the unposted one goes
    // Dated kDay, 10.01076 adds the 50/40 to reach 150/120. 10.01077 is unchanged because both its
    // movements fall before this day.
    const QList<QPair<QString, Stock>> atDay{{"10.01076", {150, 120}},
                                             {"10.01080", {0, 0}},
                                             {"10.01090", {0, 0}},
                                             {"10.01077", {-11, -10}}};
    QCOMPARE(offered(*form), atDay);

    // A pick copies the figures the lookup showed.
    fillLine(*form, QStringLiteral("10.01076"), 8);
    QCOMPARE(form->QDetail->text(QStringLiteral("KETERANGAN")), QStringLiteral("SOFTCONE CD 20/1"));
    QCOMPARE(form->QDetail->text(QStringLiteral("KD_SUB_LOKASI")), QStringLiteral("10-00000"));
    // The source kilograms and pieces are the 150/120 the lookup showed.
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY1")), 150.0);
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY6")), 120.0);
    // The ratio is the item's rasio2.
    QCOMPARE(form->QDetail->number(QStringLiteral("RASIO")), 1.25);
    QVERIFY(form->saveLine());
    // Worked out on save: 8 pieces × 1.25 = 10 kg.
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY2")), 10.0);
    // With one line, each footer equals that line's value.
    QCOMPARE(form->wwDBGrid1->footerText(QStringLiteral("QTY1")),
             DisplayFormat::formatNumber(150, kKg));
    QCOMPARE(form->wwDBGrid1->footerText(QStringLiteral("QTY6")),
             DisplayFormat::formatNumber(120, kPcs));
    QCOMPARE(form->wwDBGrid1->footerText(QStringLiteral("QTY2")),
             DisplayFormat::formatNumber(10, kKg));
    QCOMPARE(form->wwDBGrid1->footerText(QStringLiteral("QTY7")),
             DisplayFormat::formatNumber(8, kPcs));
    QCOMPARE(rec.messages, QStringList());
}

void TestPindahLokasi::lineSave_data() {
    QTest::addColumn<double>("stockKg"); // 10.01076 on hand
    QTest::addColumn<QString>("item");
    QTest::addColumn<double>("pieces");
    QTest::addColumn<QString>("lot");
    // A plain item code is picked from the lookup. 10-00000 is set directly, because the lookup
    // lists only the department 21 places.
    QTest::addColumn<QString>("destination"); // empty: as proposed; "-": none
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<double>("savedKg"); // QTY2 of the saved line; -1: refused

    const QString i76 = QStringLiteral("10.01076");
    // 10 pieces × 1.25 = 12.5 kg is only 0.0001 above the 12.4999 on hand, and the line is
    // accepted.
    QTest::addRow("within a ten-thousandth") << 12.4999 << i76 << 10.0 << "L"
                                             << "" << QStringList() << 12.5;
    // 12.5 against 12.4998 is 0.0002 too much, so the line is refused.
    QTest::addRow("more than on hand") << 12.4998 << i76 << 10.0 << "L"
                                       << "" << QStringList{kMelebihi} << -1.0;
    // Picked from the destination lookup: 3 × 1.25 = 3.75 kg.
    QTest::addRow("another process place") << 100.0 << i76 << 3.0 << "L"
                                           << "21-10001" << QStringList() << 3.75;
    QTest::addRow("no pieces") << 100.0 << i76 << 0.0 << "L"
                               << "" << QStringList{kDiisi} << -1.0;
    QTest::addRow("pieces below zero") << 100.0 << i76 << -4.0 << "L"
                                       << "" << QStringList{kDiisi} << -1.0;
    // 2 pieces × 1.25 = 2.5 kg against no stock at all.
    QTest::addRow("nothing on hand") << 100.0 << "10.01080" << 2.0 << "L"
                                     << "" << QStringList{kMelebihi} << -1.0;
    QTest::addRow("nothing on hand, no pieces") << 100.0 << "10.01080" << 0.0 << "L"
                                                << "" << QStringList{kDiisi} << -1.0;
    // 1 piece at ratio 0.0001 is 0.0001 kg, no more than the first row's margin allows, yet a
    // different refusal than the stock message is expected.
    QTest::addRow("a trace with nothing on hand")
        << 100.0 << "10.01090" << 1.0 << "L"
        << "" << QStringList{"QTY Barang harus ada !"} << -1.0;
    QTest::addRow("no item") << 100.0 << "" << 2.0 << "L"
                             << "" << QStringList{"BARANG harus diisi !"} << -1.0;
    QTest::addRow("no destination") << 100.0 << i76 << 2.0 << "L"
                                    << "-" << QStringList{"LOKASI TUJUAN harus diisi !"} << -1.0;
    // The source place typed as the destination.
    QTest::addRow("destination is the source")
        << 100.0 << i76 << 2.0 << "L"
        << "10-00000" << QStringList{"LOKASI TUJUAN harus berbeda !"} << -1.0;
    // Both the destination and the pieces are missing, and only the destination message comes, so
    // that check is made first.
    QTest::addRow("no destination before no pieces")
        << 100.0 << i76 << 0.0 << "L"
        << "-" << QStringList{"LOKASI TUJUAN harus diisi !"} << -1.0;
    QTest::addRow("no lot") << 100.0 << i76 << 2.0 << ""
                            << "" << QStringList{"NO LOT harus diisi !"} << -1.0;
}

void TestPindahLokasi::lineSave() {
    QFETCH(double, stockKg);
    QFETCH(QString, item);
    QFETCH(double, pieces);
    QFETCH(QString, lot);
    QFETCH(QString, destination);
    QFETCH(QStringList, messages);
    QFETCH(double, savedKg);
    // The pieces on hand are always 10; only the kilograms vary per row.
    movement(QStringLiteral("791"), QString(), QStringLiteral("10"),
             QDateTime(kDay.addDays(-1), QTime(8, 0)), stockKg, 0, 10, 0);
    TPindahLokasiFrm* form = openWindow();
    MessageRecorder rec;
    newDocument(*form);
    fillLine(*form, item, pieces, lot);
    // "-" clears the proposed destination.
    if (destination == u"-")
        QVERIFY(form->QDetail->setValue(QStringLiteral("KD_SUB_LOKASI2"), QVariant()));
    else if (destination == u"21-10001")
        pick(*form, QStringLiteral("KD_SUB_LOKASI2"), QStringLiteral("KD_SUB_LOKASI"), destination);
    else if (!destination.isEmpty()) // a layout where the destination is typed
        QVERIFY(form->QDetail->setValue(QStringLiteral("KD_SUB_LOKASI2"), destination));

    const bool saved = form->saveLine();
    QCOMPARE(rec.messages, messages);
    // A negative savedKg in the row means the save must be refused.
    QCOMPARE(saved, savedKg >= 0);
    if (saved) {
        // The row as stored, for example 10.01076|10-00000|21-10001|3|3.75|L. An empty destination
        // column expects the proposed 21-10000.
        QCOMPARE(dbText(QStringLiteral(
                     "SELECT kd_item || '|' || kd_sub_lokasi || '|' || kd_sub_lokasi2 || '|' "
                     "|| qty7 || '|' || qty2 || '|' || kd_item2 FROM korvan_db3.bukti_detail")),
                 QStringLiteral("%1|10-00000|%2|%3|%4|L")
                     .arg(item, destination.isEmpty() ? QStringLiteral("21-10000") : destination)
                     .arg(pieces)
                     .arg(savedKg));
    } else {
        // Nothing saved; the line stays as typed for the operator to correct.
        QCOMPARE(form->QDetail->state(), DataSet::State::Insert);
        // The typed pieces are kept so the operator can correct them.
        QCOMPARE(form->QDetail->number(QStringLiteral("QTY7")), pieces);
        QCOMPARE(dbText(QStringLiteral("SELECT count(*) FROM korvan_db3.bukti_detail")),
                 QStringLiteral("0"));
    }
    // Pieces times ratio: 3 × 1.1 = 3.3 kg.
    QCOMPARE(PindahLokasiRules::handedOverKg(3, 1.1), 3.3);
    // Department 22 passes on to 30, and 30 has no next department.
    QCOMPARE(PindahLokasiRules::nextDepartment(QStringLiteral("22")), QStringLiteral("30"));
    QVERIFY(PindahLokasiRules::nextDepartment(QStringLiteral("30")).isEmpty());
}

// An item is on a document once. A saved line counts itself, so it is changed by deleting it
// and entering it again.
void TestPindahLokasi::sameItemTwice() {
    movement(QStringLiteral("791"), QString(), QStringLiteral("10"),
             QDateTime(kDay.addDays(-1), QTime(8, 0)), 100, 0, 80, 0);
    movement(QStringLiteral("791"), QString(), QStringLiteral("10"),
             QDateTime(kDay.addDays(-1), QTime(8, 0)), 11, 0, 10, 0, QStringLiteral("10.01077"));
    TPindahLokasiFrm* form = openWindow();
    MessageRecorder rec;
    newDocument(*form);
    fillLine(*form, QStringLiteral("10.01076"), 10);
    // 10 × 1.25 = 12.5 kg of the 100 kg on hand.
    QVERIFY(form->saveLine());
    fillLine(*form, QStringLiteral("10.01077"), 10);
    // 10 × 1.1 = 11 kg, exactly the 11 kg on hand, is accepted.
    QVERIFY(form->saveLine());
    QCOMPARE(rec.messages, QStringList());

    // A different lot does not help: a repeat is judged by the item code.
    fillLine(*form, QStringLiteral("10.01076"), 4, QStringLiteral("LOT-2"));
    QVERIFY(!form->saveLine());
    QCOMPARE(rec.messages, QStringList{kGanda});
    // Drops the refused line, so the document keeps its two saved lines.
    form->QDetail->cancel();

    rec.clear();
    // Editing the saved line of 10.01076 is refused as well.
    QVERIFY(form->QDetail->locate(QStringLiteral("KD_ITEM"), QStringLiteral("10.01076")));
    type(*form, QStringLiteral("QTY7"), 8);
    QVERIFY(!form->saveLine());
    QCOMPARE(rec.messages, QStringList{kGanda});
    form->QDetail->cancel();

    // Ctrl+Del, then the item again.
    rec.clear();
    // Answers yes to the delete question Ctrl+Del asks.
    rec.answers = {true};
    QVERIFY(form->QDetail->locate(QStringLiteral("KD_ITEM"), QStringLiteral("10.01076")));
    form->wwDBGrid1->setFocus();
    QTest::keyClick(form->wwDBGrid1, Qt::Key_Delete, Qt::ControlModifier);
    // Exactly one question is asked, the delete confirmation.
    QCOMPARE(rec.questions.size(), 1);
    fillLine(*form, QStringLiteral("10.01076"), 8);
    QVERIFY(form->saveLine());
    QCOMPARE(rec.messages, QStringList());
    // The re-entered line replaced the deleted one, and the other line is untouched.
    QCOMPARE(dbText(QStringLiteral(
                 "SELECT kd_item || ':' || qty7 FROM korvan_db3.bukti_detail ORDER BY kd_item")),
             QStringLiteral("10.01076:8\n10.01077:10"));
}

void TestPindahLokasi::postingMovesTheYarnIntoDyeing() {
    twoItemsResulted();
    TPindahLokasiFrm* form = openWindow();
    MessageRecorder rec;
    handOverOfBoth(*form);
    // Saved but not posted: nothing has moved; the window keeps the document until it is posted.
    QCOMPARE(dbText(QStringLiteral(
                 "SELECT count(*) FROM korvan_db3.gd_stok WHERE kd_transaksi = '794'")),
             QStringLiteral("0"));
    QVERIFY(!form->PageControl->isTabVisible(DocumentForm::BrowseTab));

    // Posting means ticking the box and then saving.
    form->CbPosting->click();
    form->BtnSimpan->click();
    QCOMPARE(rec.messages, QStringList());
    // The number is the transaction code, year and month of 2024-03 as 2403, and the first counter
    // of that month.
    QCOMPARE(form->LblNoNota->text(), QStringLiteral("794-2403-00001"));
    // The posted flag 1 is joined to the number with nothing between them.
    QCOMPARE(dbText(QStringLiteral("SELECT ispost || no_nota FROM korvan_db3.bukti")),
             QStringLiteral("1794-2403-00001"));
    // Out of the soft-cone position, in at the dyeing process place under the same code.
    QCOMPARE(dbText(QStringLiteral(
                 "SELECT kd_item, kd_sub_lokasi, kd_lokasi, jns_lokasi, qty_in, qty_out, qty_in2, "
                 "qty_out2, "
                 "kd_sub_lokasi2, no_nota FROM korvan_db3.gd_stok WHERE kd_transaksi = '794' "
                 "ORDER BY kd_item, qty_out DESC")),
             QStringLiteral("10.01076|10-00000|10|LOKASI|0|75|0|60|21-10000|794-2403-00001\n"
                            "10.01076|21-10000|21|PROSES|75|0|60|0|10-00000|794-2403-00001\n"
                            "10.01077|10-00000|10|LOKASI|0|40.7|0|37|21-10000|794-2403-00001\n"
                            "10.01077|21-10000|21|PROSES|40.7|0|37|0|10-00000|794-2403-00001"));
    // Once posted, the browse tab is shown again.
    QVERIFY(form->PageControl->isTabVisible(DocumentForm::BrowseTab));

    // Frozen: no change of the header, no new line.
    QTest::keyClick(form->EdKeterangan, Qt::Key_X);
    form->BtnSimpan->click();
    QCOMPARE(rec.messages, QStringList{DocumentForm::postedText()});
    // Cancel undoes the typed change before the next check.
    form->BtnBatal->click();
    rec.clear();
    QVERIFY(!form->newLine());
    QCOMPARE(rec.messages, QStringList{DocumentForm::postedText()});

    // What is left to hand over; the next document of the month gets the next number.
    rec.clear();
    newDocument(*form);
    // 100 − 75 kg and 80 − 60 pieces are left.
    QCOMPARE(offeredFor(*form, QStringLiteral("10.01076")), (Stock{25, 20}));
    // 55 − 40.7 kg and 50 − 37 pieces are left.
    QCOMPARE(offeredFor(*form, QStringLiteral("10.01077")), (Stock{14.3, 13}));
    fillLine(*form, QStringLiteral("10.01076"), 21);
    QVERIFY(!form->saveLine()); // 26.25 kg of 25
    QCOMPARE(rec.messages, QStringList{kMelebihi});
    // 20 × 1.25 = 25 kg is exactly what is left, and the line is accepted.
    type(*form, QStringLiteral("QTY7"), 20);
    QVERIFY(form->saveLine());
    form->CbPosting->click();
    form->BtnSimpan->click();
    // The second document of the same month gets counter 00002.
    QCOMPARE(form->LblNoNota->text(), QStringLiteral("794-2403-00002"));
    // Both kilograms and pieces of 10.01076 are used up.
    QCOMPARE(offeredFor(*form, QStringLiteral("10.01076")), (Stock{0, 0}));
}

void TestPindahLokasi::browseFootersAndExport() {
    movement(QStringLiteral("791"), QString(), QStringLiteral("10"),
             QDateTime(kDay.addDays(-1), QTime(8, 0)), 100, 0, 80, 0);
    // Other documents of the day, entered elsewhere: a header without lines, and one with a line
    // without a ratio. They start the day; the window's own document takes the time of day it
    // is saved at, so it comes after them (also at midnight, by its later key).
    QSqlDatabase su = m_db->superuser();
    // A header without lines still shows as one browse row, with an empty code.
    insertHeader(su, QStringLiteral("bukti"),
                 {{"kd_transaksi", "794"},
                  {"tgl", "2024-03-15 00:00:00"},
                  {"kd_div", "311"},
                  {"ispost", "0"}});
    // The key is kept to check later which document the input tab shows.
    const qint64 other = insertHeader(su, QStringLiteral("bukti"),
                                      {{"kd_transaksi", "794"},
                                       {"tgl", "2024-03-15 00:00:00"},
                                       {"shift", "2"},
                                       {"grup", "B"},
                                       {"kd_div", "311"},
                                       {"ispost", "0"}});
    // No ratio is stored. The browse shows 5.5 kg / 4 pieces = 1.375.
    insertLine(su, QStringLiteral("bukti_detail"),
               {{"ibukti", other},
                {"kd_item", "10.01077"},
                {"kd_sub_lokasi", "10-00000"},
                {"kd_sub_lokasi2", "21-10000"},
                {"qty1", 11},
                {"qty6", 10},
                {"qty2", 5.5},
                {"qty7", 4},
                {"kd_item2", "LOT-X"}});

    TPindahLokasiFrm* form = openWindow();
    MessageRecorder rec;
    newDocument(*form);
    // QTY1 and QTY6 take the 100/80 on hand, and QTY2 becomes 60 × 1.25 = 75 kg.
    fillLine(*form, QStringLiteral("10.01076"), 60, QStringLiteral("LOT-A"));
    QVERIFY(form->saveLine());
    form->CbPosting->click();
    form->BtnSimpan->click();

    form->showTab(DocumentForm::BrowseTab);
    // Loads exactly kDay.
    form->TglAwal->setDate(kDay);
    form->TglAkhir->setDate(kDay);
    form->BtnOk->click();
    QCOMPARE(rec.messages, QStringList());
    // The two inserted headers plus the window's own document.
    QCOMPARE(form->QBrowse->recordCount(), 3);
    QStringList titles;
    for (const QString& f : form->wwDBGrid2->visibleFields()) {
        const QString group = form->wwDBGrid2->groupOf(f);
        titles << (group.isEmpty() ? QString() : group + QStringLiteral("/")) +
                      form->wwDBGrid2->titleOf(f);
    }
    QCOMPARE(titles, (QStringList{"NO NOTA", "TANGGAL", "ITEM/Kode", "ITEM/Nama", "ITEM/Sat",
                                  "ITEM/RASIO ISI", "ASAL/Qty", "ASAL/Pcs", "ASAL/Lokasi",
                                  "TUJUAN/Lokasi", "TUJUAN/Qty", "TUJUAN/Pcs", "NO LOT"}));
    // In the order of the day; the ratio of a line without one is its kilograms per piece.
    QStringList listed;
    for (int r = 0; r < form->QBrowse->recordCount(); ++r)
        listed << form->QBrowse->value(r, QStringLiteral("KODE_BRG")).toString() +
                      QLatin1Char(':') + form->QBrowse->displayText(r, QStringLiteral("RASIO2"));
    // The line-less header gives ":", the foreign line follows, and the window's own document
    // comes last.
    QCOMPARE(listed, (QStringList{":", "10.01077:" + DisplayFormat::formatNumber(1.375, kKg),
                                  "10.01076:" + DisplayFormat::formatNumber(1.25, kKg)}));
    QVERIFY(form->QBrowse->locate(QStringLiteral("KODE_BRG"), QStringLiteral("10.01076")));
    // The unit name and the division name are joined in from their tables.
    QCOMPARE(form->QBrowse->text(QStringLiteral("SATUAN")), QStringLiteral("KILOGRAM"));
    QCOMPARE(form->QBrowse->text(QStringLiteral("NAMA_DIVISI")), QStringLiteral("SOFTCONE"));

    // The footer sums the listed lines after a load ...
    const auto footers = [&] {
        QStringList out;
        for (const char* f : {"QTY1", "QTY6", "QTY2", "QTY7"})
            out << form->wwDBGrid2->footerText(QString::fromLatin1(f));
        return out;
    };
    // 11 + 100 kg, 10 + 80 pieces, 5.5 + 75 kg and 4 + 60 pieces. The header without lines adds
    // nothing.
    QCOMPARE(footers(), (QStringList{DisplayFormat::formatNumber(111, kKg),
                                     DisplayFormat::formatNumber(90, kPcs),
                                     DisplayFormat::formatNumber(80.5, kKg),
                                     DisplayFormat::formatNumber(64, kPcs)}));
    // ... and the document shown on the input tab once the browse is seen again.
    QVERIFY(form->QBrowse->locate(QStringLiteral("KODE_BRG"), QStringLiteral("10.01077")));
    // Selecting the foreign line and switching tabs loads that document for input.
    form->showTab(DocumentForm::InputTab);
    QCOMPARE(form->QMaster->value(QStringLiteral("IBUKTI")).toLongLong(), other);
    form->showTab(DocumentForm::BrowseTab);
    // After the switch, the footers cover only that document's single line.
    QCOMPARE(
        footers(),
        (QStringList{DisplayFormat::formatNumber(11, kKg), DisplayFormat::formatNumber(10, kPcs),
                     DisplayFormat::formatNumber(5.5, kKg), DisplayFormat::formatNumber(4, kPcs)}));
    // Loading again brings back the sums over the whole day.
    form->BtnOk->click();
    QCOMPARE(form->wwDBGrid2->footerText(QStringLiteral("QTY1")),
             DisplayFormat::formatNumber(111, kKg));

    // The export: an HTML table titled "SERAH TERIMA".
    QTemporaryDir dir;
    // With this in scope the export writes to the given path, and suggestedPath records the name
    // the window proposed.
    SaveTo save(dir.filePath(QStringLiteral("serah.html")));
    rec.clear();
    form->BtnExport->click();
    QCOMPARE(rec.messages, QStringList{QStringLiteral("Simpan Sukses !")});
    // The proposed name is the window title, both dates as the pickers show them joined by " sd ",
    // and .html.
    QVERIFY(save.suggestedPath.endsWith(QStringLiteral("794. SERAH TERIMA HASIL SOFTCONES ") +
                                        form->TglAwal->text() + QStringLiteral(" sd ") +
                                        form->TglAkhir->text() + QStringLiteral(".html")));
    QFile file(dir.filePath(QStringLiteral("serah.html")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    QVERIFY(html.contains(QStringLiteral("<font size=4>SERAH TERIMA</font>")));
    QVERIFY(html.contains(QStringLiteral("<th>RASIO ISI</th>")));
    // Both the posted document and the foreign one's lot are in the table.
    QVERIFY(html.contains(QStringLiteral("<td>794-2403-00001</td>")));
    QVERIFY(html.contains(QStringLiteral("<td>LOT-X</td>")));
}

void TestPindahLokasi::printouts() {
    twoItemsResulted();
    TPindahLokasiFrm* form = openWindow();
    MessageRecorder rec;
    handOverOfBoth(*form);
    form->CbPosting->click();
    form->BtnSimpan->click();
    QCOMPARE(rec.messages, QStringList());

    // The hand-over note, to the preview on the half sheet.
    QCOMPARE(form->CbKertas->currentText(), QStringLiteral("A5"));
    form->BtnPrintInput->click();
    auto* preview = qobject_cast<report::ReportPreview*>(form->lastOutput());
    QVERIFY(preview);
    // The whole note fits on one A5 page.
    QCOMPARE(preview->document().paper, report::PaperA5);
    QCOMPARE(preview->pageCount(), 1);
    const QString note = preview->document().pages.value(0).texts().join(QLatin1Char('\n'));
    // The operator's name followed by a comma marks who printed the note.
    const QString printedBy = m_op + QStringLiteral(", ");
    // The note holds the seeded transaction details, number, date, the 1/A shift and group of a
    // first document in a fresh window, division, reference and status. It also holds both items,
    // source and destination places, the 100 kg source of 10.01076, the 75 and 40.7 kg handed
    // over, two signatures and the distribution text.
    for (const QString& expected :
         QStringList{"PT. MERTALANA",
                     "SERAH TERIMA HASIL SOFTCONES",
                     "Model : SC",
                     "No. Doc :",
                     "F/SC/794-00",
                     "No. Nota",
                     "794-2403-00001",
                     "Tanggal :",
                     DisplayFormat::formatDate(kDay, QStringLiteral("dd mmm yyyy")),
                     "Shift/ Grup :",
                     "1/A",
                     "Divisi",
                     "SOFTCONE",
                     "No. Bukti",
                     "ST-1",
                     "Jenis Mutasi :",
                     "MUTASI",
                     "Telah diterima barang-barang berikut :",
                     "NO",
                     "ITEM",
                     "SATUAN",
                     "ASAL",
                     "TUJUAN",
                     "Lokasi",
                     "Qty",
                     "SOFTCONE CD 20/1",
                     "SOFTCONE CD 30/1",
                     "KILOGRAM",
                     "10-00000",
                     "21-10000",
                     DisplayFormat::formatNumber(100, "#,##0.##;(#,##0.##)"),
                     DisplayFormat::formatNumber(75, "#,##0.##;(#,##0.##)"),
                     DisplayFormat::formatNumber(40.7, "#,##0.##;(#,##0.##)"),
                     "Dibuat Oleh,",
                     "Sari",
                     "Disetujui Oleh,",
                     "Hendra",
                     "Sub Dept Head",
                     printedBy,
                     "1. Arsip  2. Pencelupan"})
        QVERIFY2(note.contains(expected),
                 qPrintable(expected + QStringLiteral(" missing in:\n") + note));
    QVERIFY(!note.contains(QStringLiteral("Diterima Oleh,"))); // three signature boxes
    // Closing the note's preview makes the next lastOutput the list printout.
    preview->close();

    // The list printout of the browse.
    form->showTab(DocumentForm::BrowseTab);
    form->TglAwal->setDate(kDay);
    form->TglAkhir->setDate(kDay);
    // The list is printed from the loaded browse, so the day must be loaded first.
    form->BtnOk->click();
    form->BtnPrintBrowse->click();
    preview = qobject_cast<report::ReportPreview*>(form->lastOutput());
    QVERIFY(preview);
    const QString list = preview->document().pages.value(0).texts().join(QLatin1Char('\n'));
    // 55 is the source kilograms of the 10.01077 line, the stock when it was picked. The division
    // prints as code and name.
    for (const QString& expected : QStringList{"NO. NOTA",
                                               "TANGGAL",
                                               "DIVISI",
                                               "SHIFT/GRUP",
                                               "KODE",
                                               "NAMA BARANG",
                                               "SATUAN",
                                               "QTY",
                                               "LOKASI",
                                               "794-2403-00001",
                                               "15/03/2024",
                                               "311 SOFTCONE",
                                               "1/A",
                                               "10.01077",
                                               "SOFTCONE CD 30/1",
                                               "KILOGRAM",
                                               DisplayFormat::formatNumber(55, "#,#"),
                                               "10-00000",
                                               "Hal : 1",
                                               "Dibuat Oleh,",
                                               "Sari",
                                               "Diperiksa Oleh,",
                                               "Bambang",
                                               "Kepala Regu"})
        QVERIFY2(list.contains(expected),
                 qPrintable(expected + QStringLiteral(" missing in:\n") + list));
    preview->close();
    // Neither printout may raise a message.
    QCOMPARE(rec.messages, QStringList());
}

// Creates the application and runs every private slot, with each data row separately.
QTEST_MAIN(TestPindahLokasi)
#include "tst_pindahlokasi.moc"
