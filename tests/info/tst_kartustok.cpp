// The stock cards over a small ledger whose figures are worked out by hand below: the listed
// movements of a period, the running balance, the footer, the printout, the HTML export, the
// department "30" and per-colour selections, and the opening from an information window.
#include "../production/ProductionFixture.h"
#include "data/DisplayFormat.h"
#include "info/InfoWindow.h"
#include "info/KartuStok.h"
#include "reports/Barcode.h"
#include "reports/BrowseDesignDialog.h"
#include "widgets/DbGrid.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QTabWidget>

using namespace production_test;

namespace {

// The ledger (period 15 to 31 December 2024; the caller hands over an opening of 100 kg, 80 pcs
// for 21.00001 and 10 kg, 4 pcs for 30.00001):
//
//   21.00001 at "21", colours MERAH (M01) and BIRU (B01)
//     A0  14 Dec 23:59:59  in 999          before the period: not listed
//     A1  15 Dec 00:00:00  in 50 / 40      M01   saldo 150    / 120
//     A2  20 Dec 10:00     out 30.5 / 24   M01   saldo 119.5  / 96
//     A3  31 Dec 23:59:59  in 10.25 / 8    B01   saldo 129.75 / 104
//     A4  01 Jan 00:00:00  out 7           after the period: not listed
//     sums in 60.25 / 48, out 30.5 / 24; Mutasi 29.75 / 24; Akhir 129.75 / 104
//   21.00001 at "22" (same code, other department) and 21.00002 at "21": never on the card
//   30.00001 at "30"
//     G1  16 Dec  in 20 / 8   at 30-00000  M01   saldo 30 / 12
//     G2  17 Dec  in 5 / 2    at 30-10000  M01   another sub-location: not listed
//     G3  18 Dec  out 6 / 2   at 30-00000  B01   saldo 24 / 10
//   November 2024 has no movement of 21.00001.
const QDate kAwal(2024, 12, 15);
// End of the period. A3 at 23:59:59 on this day must be listed, while A4 at midnight of the next
// day must not. So the tests expect this date to count up to the end of the day.
const QDate kAkhir(2024, 12, 31);

// One gd_stok row. in1/out1 are kilograms and in2/out2 are pieces, as the totals and printout
// below show. The fields follow the column order of the INSERT in initTestCase.
struct Movement {
    const char* nota;
    const char* item;
    const char* subLokasi;
    const char* lokasi;
    const char* tgl;
    double in1, out1, in2, out2;
    const char* warna;
    const char* transaksi;
};

// Stored out of date order: the card orders them.
const Movement kLedger[] = {
    {"792-2412-00003", "21.00001", "21-00000", "21", "2024-12-31 23:59:59", 10.25, 0, 8, 0, "B01", "792"},
    {"792-2412-00001", "21.00001", "21-00000", "21", "2024-12-14 23:59:59", 999, 0, 0, 0, "M01", "792"},
    {"792-2412-00002", "21.00001", "21-00000", "21", "2024-12-15 00:00:00", 50, 0, 40, 0, "M01", "792"},
    {"795-2412-00001", "21.00001", "21-00000", "21", "2024-12-20 10:00:00", 0, 30.5, 0, 24, "M01", "795"},
    {"795-2501-00001", "21.00001", "21-00000", "21", "2025-01-01 00:00:00", 0, 7, 0, 0, "M01", "795"},
    {"793-2412-00001", "21.00001", "22-00000", "22", "2024-12-16 08:00:00", 3, 0, 1, 0, "M01", "793"},
    {"792-2412-00004", "21.00002", "21-00000", "21", "2024-12-16 08:00:00", 4, 0, 2, 0, "M01", "792"},
    {"881-2412-00001", "30.00001", "30-00000", "30", "2024-12-16 08:00:00", 20, 0, 8, 0, "M01", "881"},
    {"881-2412-00002", "30.00001", "30-10000", "30", "2024-12-17 08:00:00", 5, 0, 2, 0, "M01", "881"},
    {"681-2412-00001", "30.00001", "30-00000", "30", "2024-12-18 08:00:00", 0, 6, 0, 2, "B01", "681"},
};

// Formats a quantity the way the card itself does, so expected texts follow the card's format. In
// this format zero comes out blank, which the printout test relies on.
QString qty(double v) {
    return DisplayFormat::formatNumber(v, TKartuStokBBFrm::quantityFormat());
}

// Builds a request under the rights key "Info Kartu Uji". initTestCase grants that key browse and
// design in menu_tipe_detail. The period defaults to kAwal..kAkhir.
StockCardRequest request(const QString& item, const QString& lokasi, double awal1, double awal2,
                         const QDate& awal = kAwal, const QDate& akhir = kAkhir) {
    StockCardRequest r;
    r.rightsKey = QStringLiteral("Info Kartu Uji");
    r.kdItem = item;
    r.kdLokasi = lokasi;
    r.awal1 = awal1;
    r.awal2 = awal2;
    r.awal = awal;
    r.akhir = akhir;
    return r;
}

// The NO_NOTA of each listed row, in the card's own order, so comparing against a list checks both
// the selection and its sort.
QStringList notas(const TKartuStokBBFrm& card) {
    QStringList out;
    for (int r = 0; r < card.movements()->recordCount(); ++r)
        out << card.movements()->value(r, QStringLiteral("NO_NOTA")).toString();
    return out;
}

// The texts of a page row by row (items at the same height joined by a blank).
QStringList rowTexts(const report::Page& page) {
    // Only text items count; other kinds are left out of the row texts.
    QList<const report::PageItem*> items;
    for (const report::PageItem& item : page.items)
        if (item.kind == report::PageItem::Kind::Text)
            items << &item;
    // Items more than 0.5 apart in y are ordered top to bottom; closer ones count as one row and
    // go left to right. The sort is stable, so ties keep the page's order.
    std::stable_sort(items.begin(), items.end(), [](const auto* a, const auto* b) {
        if (std::abs(a->rect.y() - b->rect.y()) > 0.5)
            return a->rect.y() < b->rect.y();
        return a->rect.x() < b->rect.x();
    });
    QStringList rows;
    // y starts far above any page item, so the first item always starts a row; the isEmpty check
    // makes that explicit.
    double y = -100;
    for (const report::PageItem* item : items) {
        // The gap is measured from the previous item, not from the row's first. For example, items
        // at y 10.0 and 10.3 join into one row, while 10.0 and 11.0 split into two.
        if (std::abs(item->rect.y() - y) > 0.5 || rows.isEmpty())
            rows << item->text;
        else
            rows.last() += QLatin1Char(' ') + item->text;
        y = item->rect.y();
    }
    return rows;
}

// All pages' texts joined by newlines, for checks that do not care about row layout.
QString pageTexts(const report::ReportDocument& doc) {
    QStringList texts;
    for (const report::Page& p : doc.pages)
        texts << p.texts();
    return texts.join(u'\n');
}

} // namespace

// Test class for the stock card. m_open holds every card a test opens, so cleanup() can close them
// after each test; QPointer lets a card that was already closed drop out.
class TestKartuStok : public QObject, public ProductionFixture {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void itemCardListsThePeriodWithItsBalances();
    void periodWithoutMovements();
    void selections_data();
    void selections();
    void printout();
    void colourCardExport();
    void rightsLayoutAndIndependentCards();
    void openedFromAnInformationWindow();

private:
    void shot(QWidget* w, const QString& name);
    QList<QPointer<QWidget>> m_open;
};

// Builds the database once for all tests. It adds the master rows, then the ledger, then logs on
// as division 321, which is inserted here as CELUP.
void TestKartuStok::initTestCase() {
    QVERIFY(m_appDir.isValid());
    createDatabase(QStringLiteral("kartustok"));
    // Transaction names feed NAMA_TRANSAKSI. Item 21.00001 has rasio2 1.25 and isfixed '1', which
    // the header checks read; 21.00002 has isfixed '0'. The menu row grants browse and design to
    // "Info Kartu Uji" only.
    m_db->exec(QStringLiteral(
        "INSERT INTO korvan_db3.divisi (kd_div, nama_divisi, lvl) VALUES ('321', 'CELUP', 3);"
        "INSERT INTO korvan_db3.transaksi (kd_transaksi, nama_transaksi) VALUES"
        " ('792', 'HASIL CELUP'), ('793', 'HASIL PENGERING'), ('795', 'SERAH TERIMA CELUP'),"
        " ('881', 'PENERIMAAN HASIL CELUP'), ('681', 'PENGELUARAN KE PRODUKSI');"
        "INSERT INTO korvan_db3.satuan (kd_satuan, satuan) VALUES ('KG', 'KILOGRAM');"
        "INSERT INTO korvan_db3.kelompok (kd_kel, nama_kelompok, kd_jns_item) VALUES"
        " ('21', 'CELUP', '21'), ('30', 'GUDANG WARNA', '30');"
        "INSERT INTO korvan_db3.sub_kelompok (kd_sub_kel, nama_sub_kelompok, kd_kel) VALUES"
        " ('C20', 'CD 20/1', '21'), ('W20', 'CD 20/1 WARNA', '30');"
        "INSERT INTO korvan_db3.item (kd_item, kd_jns_item, kd_sub_kel, kd_kel, kd_satuan,"
        " nama_item, rasio, rasio2, isfixed) VALUES"
        " ('21.00001', '21', 'C20', '21', 'KG', 'BENANG CELUP CD 20/1', 0.05, 1.25, '1'),"
        " ('21.00002', '21', 'C20', '21', 'KG', 'BENANG CELUP CD 30/1', 0.05, 1.1, '0'),"
        " ('30.00001', '30', 'W20', '30', 'KG', 'BENANG WARNA CD 20/1', 0.05, 2.5, '0');"
        "INSERT INTO korvan_db3.warna_baru (kd_warna, warna, isfixed) VALUES"
        " ('M01', 'MERAH', '1'), ('B01', 'BIRU', '1');"
        "INSERT INTO korvan_db3.menu_tipe (tipe) VALUES ('OPR');"
        "INSERT INTO korvan_db3.menu_tipe_detail (tipe, nama_component, nama_menu, lvl,"
        " hak_browse, hak_input, hak_export, hak_design) VALUES"
        " ('OPR', 'Info Kartu Uji', 'Info Kartu Uji', 0, '1', '0', '0', '1');"));
    QStringList values;
    // Each row takes the next key after kFixtureKey as both ibukti and ibukti_detail (%13 appears
    // twice). The first ledger row gets kFixtureKey + 1.
    qint64 key = kFixtureKey;
    for (const Movement& m : kLedger) {
        ++key;
        // The five string args fill %1 to %5, each numeric arg then fills the lowest remaining
        // marker, and the last string triple fills %10 to %12. The date is reused as tgl_insert.
        // kd_sub_lokasi2 stays NULL through NULLIF, except for department-21 rows with no quantity
        // in. Those are the two 795 out rows, and they get "22-10000".
        values << QStringLiteral("('%1', '%2', '%3', '%4', 'LOKASI', '%5', %6, %7, %8, %9, '%10',"
                                  " '%11', NULLIF('%12', ''), 'BUKTI', %13, %13, 1, 'op', '%5')")
                      .arg(QString::fromLatin1(m.nota), QString::fromLatin1(m.item),
                           QString::fromLatin1(m.subLokasi), QString::fromLatin1(m.lokasi),
                           QString::fromLatin1(m.tgl))
                      .arg(m.in1)
                      .arg(m.out1)
                      .arg(m.in2)
                      .arg(m.out2)
                      .arg(QString::fromLatin1(m.warna), QString::fromLatin1(m.transaksi),
                           m.lokasi == QByteArray("21") && m.in1 == 0
                               ? QStringLiteral("22-10000")
                               : QString())
                      .arg(key);
    }
    // All ledger rows go in one multi-row INSERT with no bound values.
    writeUnguarded(
        QStringLiteral("INSERT INTO korvan_db3.gd_stok (no_nota, kd_item, kd_sub_lokasi,"
                       " kd_lokasi, jns_lokasi, tgl, qty_in, qty_out, qty_in2, qty_out2,"
                       " kd_warna, kd_transaksi, kd_sub_lokasi2, sumber, ibukti, ibukti_detail,"
                       " urut, opr_insert, tgl_insert) VALUES ") +
            values.join(QStringLiteral(", ")),
        {});
    QString error;
    // On failure the log-on error text is shown in the test output.
    QVERIFY2(logOn(QStringLiteral("321"), &error), qPrintable(error));
}

void TestKartuStok::cleanupTestCase() {
    dropDatabase();
}

// Runs after every test. Besides closing the cards, it resets the stock card opener, because
// openedFromAnInformationWindow installs a lambda that captures a local, and that lambda must not
// outlive the test.
void TestKartuStok::cleanup() {
    for (const QPointer<QWidget>& w : std::as_const(m_open))
        closeQuietly(w);
    m_open.clear();
    InfoWindow::setStockCardOpener({});
}

// Saves a picture of the card's top-level window only when PRODUKSI_SHOTS names a folder;
// otherwise it does nothing.
void TestKartuStok::shot(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("PRODUKSI_SHOTS");
    if (!dir.isEmpty())
        w->window()->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void TestKartuStok::itemCardListsThePeriodWithItsBalances() {
    // Any message box the card raises is recorded; the test expects none at either check.
    MessageRecorder rec;
    // The rows come as stored, not along an index in date order: the card's order must hold.
    for (const char* sql : {"SET enable_indexscan = off", "SET enable_bitmapscan = off"})
        QVERIFY(dbtest::run(m_dm->OS(), QString::fromLatin1(sql)).ok);
    // Turns the planner settings back on even when a check returns early. Otherwise later tests on
    // the same connection would keep running without index scans.
    const auto planner = qScopeGuard([this] {
        dbtest::run(m_dm->OS(), QStringLiteral("RESET enable_indexscan"));
        dbtest::run(m_dm->OS(), QStringLiteral("RESET enable_bitmapscan"));
    });
    // Opens with 100 kg, 80 pcs, the opening the ledger's figures are worked from.
    TKartuStokBBFrm* card =
        KartuStok::openItemCard(request(QStringLiteral("21.00001"), QStringLiteral("21"), 100, 80),
                                nullptr);
    m_open << card;
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join(u'|')));
    QCOMPARE(card->windowTitle(), QStringLiteral("Master Barang"));
    QCOMPARE(card->PanelHeader->text(), QStringLiteral("KARTU STOK"));
    QCOMPARE(card->PageControl1->tabText(0), QStringLiteral("Per Barang"));
    // The item header, the code in Code 128.
    QCOMPARE(card->DBTextKdItem->text(), QStringLiteral("21.00001"));
    QVERIFY(card->DBTextKdItem->error().isEmpty());
    QCOMPARE(card->DBTextNamaItem->text(), QStringLiteral("BENANG CELUP CD 20/1"));
    QCOMPARE(card->DBTextSatuan->text(), QStringLiteral("KILOGRAM"));
    QCOMPARE(card->DBTextRasio2->text(), qty(1.25));
    QVERIFY(card->DBCheckBoxFixed->isChecked());
    QVERIFY(card->BtnPrint->isEnabled());
    QVERIFY(!card->BtnExport->isVisibleTo(card));

    // The first day from midnight and the last day up to 23:59:59 are in; the second before the
    // period and the next day's midnight are out. Oldest first.
    QCOMPARE(notas(*card), (QStringList{"792-2412-00002", "795-2412-00001", "792-2412-00003"}));
    // Running balances from the opening: 100 + 50 = 150, 150 − 30.5 = 119.5, 119.5 + 10.25 =
    // 129.75; in pieces 80 + 40 = 120, 120 − 24 = 96, 96 + 8 = 104.
    const QList<QList<double>> saldo{{150, 120}, {119.5, 96}, {129.75, 104}};
    for (int r = 0; r < saldo.size(); ++r) {
        QCOMPARE(card->saldo1(r), saldo.at(r).at(0));
        QCOMPARE(card->saldo2(r), saldo.at(r).at(1));
    }
    // Mutasi is in minus out over the listed rows: 60.25 − 30.5 = 29.75 kg, 48 − 24 = 24 pcs.
    // Akhir is Awal plus Mutasi: 100 + 29.75 = 129.75 and 80 + 24 = 104.
    const QList<QPair<QLabel*, double>> labels{
        {card->LblAwal1, 100},   {card->LblAwal2, 80},   {card->LblMutasi1, 29.75},
        {card->LblMutasi2, 24},  {card->LblAkhir1, 129.75}, {card->LblAkhir2, 104}};
    for (const auto& [label, value] : labels)
        QCOMPARE(label->text(), qty(value));
    // The footers sum the listed rows only: 50 + 10.25 = 60.25 in. A0's 999 and A4's 7 fall
    // outside the period and are left out.
    const QList<QPair<const char*, double>> footers{
        {"QTY_IN", 60.25}, {"QTY_IN2", 48}, {"QTY_OUT", 30.5}, {"QTY_OUT2", 24}};
    for (const auto& [field, value] : footers)
        QCOMPARE(card->grid()->footerText(QString::fromLatin1(field)), qty(value));
    // The grid's columns and the transaction names.
    QCOMPARE(card->grid()->visibleFields(),
             (QStringList{"NO_NOTA", "TGL", "NAMA_TRANSAKSI", "KD_SUB_LOKASI", "KD_SUB_LOKASI2",
                          "QTY_IN", "QTY_IN2", "QTY_OUT", "QTY_OUT2"}));
    // The out columns sit under one header group, KELUAR.
    QCOMPARE(card->grid()->groupOf(QStringLiteral("QTY_OUT2")), QStringLiteral("KELUAR"));
    // Row 1 is 795-2412-00001, whose name comes from the transaksi table.
    QCOMPARE(card->movements()->value(1, QStringLiteral("NAMA_TRANSAKSI")).toString(),
             QStringLiteral("SERAH TERIMA CELUP"));
    shot(card, QStringLiteral("kartu_stok"));

    // A second refresh starts from zero: the same figures, not doubled.
    QTest::mouseClick(card->BtnRefresh, Qt::LeftButton);
    // If the refresh added on top of the earlier result, the closing would be 129.75 + 29.75 =
    // 159.5 and the footer 120.5. These checks catch that.
    QCOMPARE(card->movements()->recordCount(), 3);
    QCOMPARE(card->LblAkhir1->text(), qty(129.75));
    QCOMPARE(card->LblMutasi2->text(), qty(24));
    QCOMPARE(card->grid()->footerText(QStringLiteral("QTY_IN")), qty(60.25));
    QCOMPARE(card->saldo1(2), 129.75);
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join(u'|')));
}

// No movement in November: no rows, so the closing equals the opening and the zero net movement
// prints blank.
void TestKartuStok::periodWithoutMovements() {
    MessageRecorder rec;
    TKartuStokBBFrm* card = KartuStok::openItemCard(
        request(QStringLiteral("21.00001"), QStringLiteral("21"), 100, 80, QDate(2024, 11, 1),
                QDate(2024, 11, 30)),
        nullptr);
    m_open << card;
    QCOMPARE(card->movements()->recordCount(), 0);
    // The opening is the closing balance; the net movement is zero and shows blank.
    QCOMPARE(card->LblAkhir1->text(), qty(100));
    QCOMPARE(card->LblAkhir2->text(), qty(80));
    QVERIFY(card->LblMutasi1->text().trimmed().isEmpty());
    QVERIFY(card->LblMutasi2->text().trimmed().isEmpty());
    QVERIFY(card->grid()->footerText(QStringLiteral("QTY_IN")).trimmed().isEmpty());
    QVERIFY(card->BtnPrint->isEnabled());
    // The printout still carries the opening balance and an empty total.
    const QString text = pageTexts(card->printout().build());
    // The opening of 100 still appears on the printout, followed by its unit.
    QVERIFY2(text.contains(qty(100) + QStringLiteral(" Kg")), qPrintable(text));
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join(u'|')));
}

// Every row opens at 10 kg, 4 pcs, so each closing is that plus the listed rows. For example, item
// card 30 lists G1 and G3: 10 + 20 − 6 = 24 kg and 4 + 8 − 2 = 10 pcs; G2 at 30-10000 is left out.
void TestKartuStok::selections_data() {
    QTest::addColumn<bool>("perWarna");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("lokasi");
    QTest::addColumn<QString>("warna");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<double>("akhir1");
    QTest::addColumn<double>("akhir2");
    // Department "30": its main sub-location only.
    QTest::newRow("item card 30") << false << "30.00001" << "30" << ""
                                  << QStringList{"881-2412-00001", "681-2412-00001"} << 24.0
                                  << 10.0;
    // MERAH at 30 takes only G1, since G2 is at another sub-location: 10 + 20 = 30 kg, 4 + 8 = 12
    // pcs.
    QTest::newRow("colour card 30 MERAH") << true << "30.00001" << "30" << "MERAH"
                                          << QStringList{"881-2412-00001"} << 30.0 << 12.0;
    // BIRU at 30 takes only the outgoing G3: 10 − 6 = 4 kg, 4 − 2 = 2 pcs.
    QTest::newRow("colour card 30 BIRU") << true << "30.00001" << "30" << "BIRU"
                                         << QStringList{"681-2412-00001"} << 4.0 << 2.0;
    // Other departments: the colour's movements too, never another colour's.
    QTest::newRow("colour card 21 MERAH") << true << "21.00001" << "21" << "MERAH"
                                          << QStringList{"792-2412-00002", "795-2412-00001"}
                                          << 29.5 << 20.0;
    // At 21, MERAH takes A1 and A2: 10 + 50 − 30.5 = 29.5 kg, 4 + 40 − 24 = 20 pcs. BIRU takes
    // only A3: 10 + 10.25 = 20.25 kg, 4 + 8 = 12 pcs.
    QTest::newRow("colour card 21 BIRU") << true << "21.00001" << "21" << "BIRU"
                                         << QStringList{"792-2412-00003"} << 20.25 << 12.0;
    // The same item code at another department is another card.
    QTest::newRow("item card 22") << false << "21.00001" << "22" << ""
                                  << QStringList{"793-2412-00001"} << 13.0 << 5.0;
}

// The department-22 row lists only 793-2412-00001: 10 + 3 = 13 kg and 4 + 1 = 5 pcs. The other
// rows are worked out in selections_data.
void TestKartuStok::selections() {
    QFETCH(bool, perWarna);
    QFETCH(QString, item);
    QFETCH(QString, lokasi);
    QFETCH(QString, warna);
    QFETCH(QStringList, listed);
    QFETCH(double, akhir1);
    QFETCH(double, akhir2);
    MessageRecorder rec;
    // Opening 10 kg, 4 pcs.
    const StockCardRequest r = request(item, lokasi, 10, 4);
    // The colour card is selected by the colour's name, not its code.
    TKartuStokBBFrm* card = perWarna ? KartuStok::openColourCard(r, warna, nullptr)
                                     : KartuStok::openItemCard(r, nullptr);
    m_open << card;
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join(u'|')));
    QCOMPARE(notas(*card), listed);
    QCOMPARE(card->akhir1(), akhir1);
    QCOMPARE(card->akhir2(), akhir2);
    QCOMPARE(card->LblAkhir1->text(), qty(akhir1));
    // The last listed row's running balance must equal the closing shown in the footer label.
    QCOMPARE(card->saldo1(int(listed.size()) - 1), akhir1);
    if (perWarna) {
        QCOMPARE(card->windowTitle(), QStringLiteral("Master Barang Gudang Warna"));
        QCOMPARE(card->LblWarna->text(), warna);
        // Each listed row must carry the chosen colour's name, so no other colour's movement slips
        // in.
        for (int i = 0; i < card->movements()->recordCount(); ++i)
            QCOMPARE(card->movements()->value(i, QStringLiteral("WARNA")).toString(), warna);
    }
}

void TestKartuStok::printout() {
    MessageRecorder rec;
    TKartuStokBBFrm* card =
        KartuStok::openItemCard(request(QStringLiteral("21.00001"), QStringLiteral("21"), 100, 80),
                                nullptr);
    m_open << card;
    const report::Printout p = card->printout();
    const report::ReportDocument doc = p.build();
    // Three rows fit on one page, and rowTexts reads only that page.
    QCOMPARE(doc.pages.size(), 1);
    const QStringList lines = rowTexts(doc.pages.at(0));
    const QString all = lines.join(u'\n');
    // The company name is checked only when the print context has one set.
    const report::ReportContext context = m_dm->printContext();
    if (!context.company.isEmpty())
        QVERIFY2(all.contains(context.company), qPrintable(all));
    // The period line is two dates in "dd mmm yyyy" form joined by " s/d ".
    const QString periode = DisplayFormat::formatDate(kAwal, QStringLiteral("dd mmm yyyy")) +
                            QStringLiteral(" s/d ") +
                            DisplayFormat::formatDate(kAkhir, QStringLiteral("dd mmm yyyy"));
    for (const QString& expected :
         {QStringLiteral("KARTU STOK"), QStringLiteral("Nama Barang"),
          QStringLiteral(": BENANG CELUP CD 20/1"), QStringLiteral("Rasio Kg/Pcs"),
          QStringLiteral(": ") + qty(1.25), QStringLiteral(": ") + periode,
          QStringLiteral("Stok Awal"),
          QStringLiteral(": ") + qty(100) + QStringLiteral(" Kg    ") + qty(80) +
              QStringLiteral(" Pcs"),
          QStringLiteral("NO"), QStringLiteral("TANGGAL"), QStringLiteral("NOTA"),
          QStringLiteral("TRANSAKSI"), QStringLiteral("MASUK"), QStringLiteral("KELUAR"),
          QStringLiteral("SALDO"), QStringLiteral("Total"), QStringLiteral("Hal : 1")})
        QVERIFY2(all.contains(expected), qPrintable(expected + QStringLiteral(" in\n") + all));
    // Each line: running number, date, document, transaction, the quantities and the running
    // balance in kilograms and pieces.
    auto lineOf = [&](const QString& nota) {
        for (const QString& l : lines)
            if (l.contains(nota))
                return l;
        return QString();
    };
    // qty(0) formats blank, as checked below. So a row shows only its non-zero side, and each
    // expected line holds just the in or the out pair plus the balance.
    const QString blank = qty(0).trimmed();
    // simplified() collapses the spacing between cells, so only the order of the texts is
    // compared: row 1 has in 50 / 40 and balance 150 / 120.
    QCOMPARE(lineOf(QStringLiteral("792-2412-00002")).simplified(),
             QStringLiteral("1 15/12/2024 792-2412-00002 HASIL CELUP %1 %2 %3 %4")
                 .arg(qty(50), qty(40), qty(150), qty(120))
                 .simplified());
    QCOMPARE(lineOf(QStringLiteral("795-2412-00001")).simplified(),
             QStringLiteral("2 20/12/2024 795-2412-00001 SERAH TERIMA CELUP %1 %2 %3 %4")
                 .arg(qty(30.5), qty(24), qty(119.5), qty(96))
                 .simplified());
    QCOMPARE(lineOf(QStringLiteral("792-2412-00003")).simplified(),
             QStringLiteral("3 31/12/2024 792-2412-00003 HASIL CELUP %1 %2 %3 %4")
                 .arg(qty(10.25), qty(8), qty(129.75), qty(104))
                 .simplified());
    QVERIFY(blank.isEmpty());
    // The totals row: in and out per unit with two decimals.
    const QString total = lineOf(QStringLiteral("Total"));
    // The totals use their own two-decimal format, with negatives in parentheses, rather than the
    // card's quantity format.
    const QString kTotal = QStringLiteral("#,##.##;(#,##.##)");
    for (double v : {60.25, 48.0, 30.5, 24.0})
        QVERIFY2(total.contains(DisplayFormat::formatNumber(v, kTotal)), qPrintable(total));
    // The PDF is written only when a shots folder is given.
    const QString dir = qEnvironmentVariable("PRODUKSI_SHOTS");
    if (!dir.isEmpty())
        QVERIFY(report::savePdf(p, dir + QStringLiteral("/kartu_stok.pdf")));

    // "Design" changes this card's printout: without the transaction column.
    QTest::mouseClick(card->BtnDesign, Qt::LeftButton);
    // The design dialog opens as a child of the card, so it is found there without a handle.
    auto* design = card->findChild<report::BrowseDesignDialog*>();
    QVERIFY(design);
    // Column 3 of the design table holds the field name and column 0 its check box. Unchecking
    // NAMA_TRANSAKSI removes the transaction names from the printout.
    for (int row = 0; row < design->table()->rowCount(); ++row)
        if (design->table()->item(row, 3)->text() == QLatin1String("NAMA_TRANSAKSI"))
            design->table()->item(row, 0)->setCheckState(Qt::Unchecked);
    design->accept();
    // The printout is built again after the dialog is accepted. The document number and the
    // balance 119.5 must stay; only the names go.
    const QString changed = pageTexts(card->printout().build());
    QVERIFY(!changed.contains(QStringLiteral("SERAH TERIMA CELUP")));
    QVERIFY(changed.contains(QStringLiteral("795-2412-00001")));
    QVERIFY(changed.contains(qty(119.5)));
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join(u'|')));
}

void TestKartuStok::colourCardExport() {
    MessageRecorder rec;
    TKartuStokBBWarnaFrm* card = KartuStok::openColourCard(
        request(QStringLiteral("21.00001"), QStringLiteral("21"), 100, 80),
        QStringLiteral("MERAH"), nullptr);
    m_open << card;
    // Unlike the item card, the colour card shows the export button.
    QVERIFY(card->BtnExport->isVisibleTo(card));
    QCOMPARE(card->grid()->visibleFields(),
             (QStringList{"NO_NOTA", "TGL", "NAMA_TRANSAKSI", "KD_WARNA", "WARNA",
                          "KD_SUB_LOKASI", "KD_SUB_LOKASI2", "QTY_IN", "QTY_IN2", "QTY_OUT",
                          "QTY_OUT2", "OPR_INSERT", "TGL_INSERT"}));
    // The operator and insert time columns are grouped under INSERT.
    QCOMPARE(card->grid()->groupOf(QStringLiteral("OPR_INSERT")), QStringLiteral("INSERT"));
    shot(card, QStringLiteral("kartu_stok_warna"));

    QTemporaryDir dir;
    {
        // Points the export at this file and records the suggested and opened paths, which are
        // checked below.
        SaveTo save(dir.filePath(QStringLiteral("kartu.html")));
        // Answers yes to "view the result?", which is why the exported file is then opened.
        rec.answers = {true};
        QTest::mouseClick(card->BtnExport, Qt::LeftButton);
        QCOMPARE(rec.questions, QStringList{"Ekspor Data Sukses, Lihat Hasil ?"});
        QCOMPARE(save.opened, QStringList{dir.filePath(QStringLiteral("kartu.html"))});
        // The suggested name is "KARTU STOK " plus the item name, with its '/' turned into '_'.
        QCOMPARE(QFileInfo(save.suggestedPath).fileName(),
                 QStringLiteral("KARTU STOK BENANG CELUP CD 20_1.html"));
    }
    QFile file(dir.filePath(QStringLiteral("kartu.html")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    QVERIFY(html.contains(QStringLiteral("<font size=4>KARTU STOK</font><br>"
                                         "<font size=1>BENANG CELUP CD 20/1</font>")));
    QVERIFY(html.contains(QStringLiteral("795-2412-00001")));
    QVERIFY(html.contains(QStringLiteral("MERAH")));
    // A3 is BIRU, so it must be missing from the MERAH export.
    QVERIFY(!html.contains(QStringLiteral("792-2412-00003"))); // BIRU
    QVERIFY(html.contains(QStringLiteral("<tr class=\"alt\">")));

    // A file that cannot be written.
    rec.clear();
    // A path inside folders that do not exist cannot be written. rec was cleared before, so the
    // only message must be the failure notice.
    SaveTo nowhere(dir.filePath(QStringLiteral("no/such/folder/kartu.html")));
    QVERIFY(!card->exportData());
    QCOMPARE(rec.messages, QStringList{"Ekspor Data Gagal !"});
}

void TestKartuStok::rightsLayoutAndIndependentCards() {
    MessageRecorder rec;
    // Design follows the rights of the caller's header text.
    StockCardRequest granted = request(QStringLiteral("21.00001"), QStringLiteral("21"), 100, 80);
    TKartuStokBBFrm* a = KartuStok::openItemCard(granted, nullptr);
    m_open << a;
    QVERIFY(a->BtnDesign->isVisibleTo(a));
    StockCardRequest other = request(QStringLiteral("21.00002"), QStringLiteral("21"), 1, 0);
    // No menu row exists for this key, so the card must hide Design.
    other.rightsKey = QStringLiteral("Info Lain");
    TKartuStokBBFrm* b = KartuStok::openItemCard(other, nullptr);
    m_open << b;
    QVERIFY(!b->BtnDesign->isVisibleTo(b));
    // Two cards at once, each with its own item and figures.
    QCOMPARE(notas(*b), QStringList{"792-2412-00004"});
    // 21.00002 opens at 1 kg and lists its one movement: 1 + 4 = 5.
    QCOMPARE(b->LblAkhir1->text(), qty(5));
    QCOMPARE(a->LblAkhir1->text(), qty(129.75));
    // Refreshing one card must leave the other card's header untouched.
    QVERIFY(a->refresh());
    QCOMPARE(b->DBTextNamaItem->text(), QStringLiteral("BENANG CELUP CD 30/1"));
    QVERIFY(!b->DBCheckBoxFixed->isChecked());

    // An item without a master row: the block stays empty, the movements are listed.
    m_db->exec(QStringLiteral("UPDATE korvan_db3.item SET kd_item = '21.00009'"
                              " WHERE kd_item = '21.00002'"));
    // Refreshed while the master row sits under another code, so the item block finds nothing.
    QVERIFY(b->refresh());
    // Restores the code right away so the remaining checks and tests see the original master rows.
    m_db->exec(QStringLiteral("UPDATE korvan_db3.item SET kd_item = '21.00002'"
                              " WHERE kd_item = '21.00009'"));
    // The header fields come out empty while the movement is still listed.
    QVERIFY(b->DBTextNamaItem->text().isEmpty());
    QVERIFY(b->DBTextKdItem->text().isEmpty());
    QCOMPARE(b->movements()->recordCount(), 1);

    // Row height 100 to 400 in steps of 50; the layout is kept under "Master Barang1".
    QCOMPARE(a->Spasi->spinBox()->minimum(), 100);
    QCOMPARE(a->Spasi->spinBox()->maximum(), 400);
    QCOMPARE(a->Spasi->spinBox()->singleStep(), 50);
    // Changes the row height and a column width, then closes the card so both are kept.
    a->Spasi->spinBox()->setValue(150);
    a->grid()->horizontalHeader()->resizeSection(
        a->grid()->columnOfField(QStringLiteral("NAMA_TRANSAKSI")), 240);
    QVERIFY(a->close());
    // Reopening the same request reads the kept layout back.
    TKartuStokBBFrm* again = KartuStok::openItemCard(granted, nullptr);
    m_open << again;
    QCOMPARE(again->grid()->rowHeightPercent(), 150);
    QCOMPARE(again->grid()->horizontalHeader()->sectionSize(
                 again->grid()->columnOfField(QStringLiteral("NAMA_TRANSAKSI"))),
             240);
    // The layout is kept in the ini file named by ColumnIni.
    QVERIFY(QSettings(m_dm->ColumnIni, QSettings::IniFormat)
                .childGroups()
                .contains(QStringLiteral("Master Barang1")));
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join(u'|')));
}

void TestKartuStok::openedFromAnInformationWindow() {
    // A list of one row carrying the opening of 21.00001, as the department windows hand it on.
    m_db->exec(QStringLiteral(
        "CREATE OR REPLACE VIEW korvan_db3.uji_kartu AS SELECT '21.00001'::varchar AS kd_item,"
        " 'BENANG CELUP CD 20/1'::varchar AS nama_item, 100::numeric AS awal1,"
        " 80::numeric AS awal2, 'MERAH'::varchar AS warna"));
    // The logged-on user reads the view as tarsel_operator, so the view needs this grant.
    m_db->exec(QStringLiteral("GRANT SELECT ON korvan_db3.uji_kartu TO tarsel_operator"));
    // The filler function does nothing; the view alone supplies the row.
    m_db->exec(QStringLiteral(
        "CREATE OR REPLACE FUNCTION korvan_db3.proc_uji_kartu(date, date) RETURNS void"
        " LANGUAGE sql AS $$ SELECT $$"));
    // One list kind with the item code and opening columns. Setting stockCard is what gives the
    // window its stock card button.
    InfoKind k;
    k.filler = QStringLiteral("korvan_db3.proc_uji_kartu");
    k.view = QStringLiteral("korvan_db3.uji_kartu");
    k.columns = {{QStringLiteral("KD_ITEM"), QStringLiteral("KODE"), {}, {}},
                 {QStringLiteral("AWAL1"), QStringLiteral("AWAL"), {}, {}}};
    k.stockCard = InfoStockCard{};
    InfoDef def;
    def.kinds = {k};
    // The browse-hour rule is turned off for this list.
    def.browseHourRule = false;
    MessageRecorder rec;
    // The information window in the main window's area, as the menu opens it.
    QMdiArea area;
    // The area is sized and shown so its sub-windows exist and can become active.
    area.resize(1400, 800);
    area.show();
    auto* info = new InfoWindow(def);
    OpenParameters p;
    p.kdLokasi = QStringLiteral("21");
    info->setParameters(p);
    // This header text becomes the card's rights key, checked below.
    info->setHeaderText(QStringLiteral("Info Kartu Uji"));
    Openers::showChild(info, &area);
    // The information window's period is what the card receives.
    info->setPeriod(kAwal, kAkhir);
    QVERIFY(info->refresh());

    // Installs the stock card opener, which the card button then uses.
    KartuStok::registerOpener();
    info->setCurrentKind(0);
    QVERIFY(info->BtnKartuStok->isEnabled());
    QTest::mouseClick(info->BtnKartuStok, Qt::LeftButton);
    // A window of its own in the same area, in front.
    QCOMPARE(area.subWindowList().size(), 2);
    // The card opens in the same area and becomes the active sub-window.
    auto* card = qobject_cast<TKartuStokBBFrm*>(area.activeSubWindow()->widget());
    QVERIFY(card);
    QVERIFY(!card->perWarna());
    // The rights key comes from the header text and the department from the window's parameters.
    QCOMPARE(card->parameters().rightsKey, QStringLiteral("Info Kartu Uji"));
    QCOMPARE(card->parameters().kdLokasi, QStringLiteral("21"));
    // The opening of 100 / 80 comes from the view row. Akhir2 is 80 + 40 − 24 + 8 = 104.
    QCOMPARE(card->LblAwal1->text(), qty(100));
    QCOMPARE(card->LblAkhir2->text(), qty(104));
    // Design shows because "Info Kartu Uji" has the design right.
    QVERIFY(card->BtnDesign->isVisibleTo(card));

    // A per-colour list hands its row's colour on to the per-colour card.
    StockCardRequest perWarna;
    // Swaps in an opener that only records the request, so the test can open the colour card
    // itself with the information window as parent.
    InfoWindow::setStockCardOpener(
        [&perWarna](const StockCardRequest& r, QWidget*) { perWarna = r; });
    QTest::mouseClick(info->BtnKartuStok, Qt::LeftButton);
    TKartuStokBBWarnaFrm* colour = KartuStok::openColourCard(perWarna, info);
    // The colour card, parented to the information window, appears as a third sub-window in the
    // same area.
    QCOMPARE(area.subWindowList().size(), 3);
    // The colour comes from the view row's WARNA.
    QCOMPARE(colour->parameters().warna, QStringLiteral("MERAH"));
    QCOMPARE(notas(*colour), (QStringList{"792-2412-00002", "795-2412-00001"}));
    // MERAH at 21 from an opening of 100: 100 + 50 − 30.5 = 119.5.
    QCOMPARE(colour->LblAkhir1->text(), qty(119.5));
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join(u'|')));
}

QTEST_MAIN(TestKartuStok)
#include "tst_kartustok.moc"
