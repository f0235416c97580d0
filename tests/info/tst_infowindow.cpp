// The information window framework on a small example of its own: a test-only movement table, a
// filler that writes the session's work-table rows for a period, and a view over them. Figures
// are computed by hand from the fixture below.
#include "../db/DbHelpers.h"
#include "MessageRecorder.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "data/DMFrm.h"
#include "data/DataSet.h"
#include "info/InfoWindow.h"
#include "widgets/DatePicker.h"
#include "widgets/DbGrid.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace dbtest;

namespace {

// Movements of the example (period March 2024):
//   10.00001 BENANG A  Feb 10 in 100 | Mar 5 in 50 | Mar 31 23:00 out 30 | Apr 1 in 999
//            -> AWAL 100, MASUK 50, KELUAR 30, AKHIR 120 (the last day counts whole)
//   10.00002 BENANG B  Feb 15 in 20, Feb 20 out 20 | Mar 3 in 0.4
//            -> AWAL 0, MASUK 0.4, KELUAR 0, AKHIR 0.4 (crumbs: hidden by the filter)
//   10.00003 BENANG C  Mar 10 in 10.5, Mar 10 out 0.5, Mar 12 out 4
//            -> AWAL 0, MASUK 10.5, KELUAR 4.5, AKHIR 6
//   10.00004 BENANG D  Jan 5 in 7 -> AWAL 7, AKHIR 7 (only an opening balance: listed)
const char* const kFixture[] = {
    "CREATE TABLE korvan_db3.uji_gerak (kd_item varchar(20), nama_item varchar(50),"
    " tgl timestamp(0), qty_in numeric NOT NULL DEFAULT 0, qty_out numeric NOT NULL DEFAULT 0)",
    "INSERT INTO korvan_db3.uji_gerak (kd_item, nama_item, tgl, qty_in, qty_out) VALUES"
    " ('10.00001', 'BENANG A', '2024-02-10 08:00', 100, 0),"
    " ('10.00001', 'BENANG A', '2024-03-05 08:00', 50, 0),"
    " ('10.00001', 'BENANG A', '2024-03-31 23:00', 0, 30),"
    " ('10.00001', 'BENANG A', '2024-04-01 00:00', 999, 0),"
    " ('10.00002', 'BENANG B', '2024-02-15 08:00', 20, 0),"
    " ('10.00002', 'BENANG B', '2024-02-20 08:00', 0, 20),"
    " ('10.00002', 'BENANG B', '2024-03-03 08:00', 0.4, 0),"
    " ('10.00003', 'BENANG C', '2024-03-10 08:00', 10.5, 0),"
    " ('10.00003', 'BENANG C', '2024-03-10 09:00', 0, 0.5),"
    " ('10.00003', 'BENANG C', '2024-03-12 08:00', 0, 4),"
    " ('10.00004', 'BENANG D', '2024-01-05 08:00', 7, 0)",
    "GRANT SELECT ON korvan_db3.uji_gerak TO tarsel_operator",
    // The work table, its view and its filler, after the convention of the report work tables.
    "CREATE TABLE korvan_db3.uji_info_kerja (sesi text NOT NULL DEFAULT korvan_db3.sesi_kerja(),"
    " kd_item varchar(20), nama_item varchar(50), awal numeric, masuk numeric, keluar numeric)",
    "REVOKE ALL ON korvan_db3.uji_info_kerja FROM PUBLIC, tarsel_operator",
    "GRANT SELECT, INSERT, DELETE ON korvan_db3.uji_info_kerja TO tarsel_rutin",
    "CREATE VIEW korvan_db3.uji_info WITH (security_barrier) AS SELECT kd_item, nama_item, awal, masuk, keluar"
    " FROM korvan_db3.uji_info_kerja WHERE sesi = korvan_db3.sesi_kerja()",
    "GRANT SELECT ON korvan_db3.uji_info TO tarsel_operator",
    "CREATE FUNCTION korvan_db3.proc_uji_info(p_awal date, p_akhir date) RETURNS void"
    " LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$"
    " BEGIN"
    "  PERFORM korvan_db3.kosongkan_kerja('korvan_db3.uji_info_kerja');"
    "  INSERT INTO korvan_db3.uji_info_kerja (kd_item, nama_item, awal, masuk, keluar)"
    "  SELECT kd_item, max(nama_item),"
    "    coalesce(sum(qty_in - qty_out) FILTER (WHERE tgl < p_awal), 0),"
    "    coalesce(sum(qty_in) FILTER (WHERE tgl >= p_awal AND tgl < p_akhir + 1), 0),"
    "    coalesce(sum(qty_out) FILTER (WHERE tgl >= p_awal AND tgl < p_akhir + 1), 0)"
    "  FROM korvan_db3.uji_gerak GROUP BY kd_item;"
    " END $$",
    "ALTER FUNCTION korvan_db3.proc_uji_info(date, date) OWNER TO tarsel_rutin",
    "REVOKE ALL ON FUNCTION korvan_db3.proc_uji_info(date, date) FROM PUBLIC",
    "GRANT EXECUTE ON FUNCTION korvan_db3.proc_uji_info(date, date) TO tarsel_operator",
};

// One display format shared by every kilogram column of the list and of the history; the footers
// below are compared as two-decimal locale numbers.
const QString kKg = QStringLiteral("#,0.00;-#,0.00;-");

// The example window's definition (info/README.md walks through it).
InfoDef exampleDef() {
    // A kind ties a filler, which writes the session's work-table rows for the period, to the view
    // that reads them back; each column entry names an upper-case view field first.
    InfoKind k;
    k.name = QStringLiteral("Dalam Proses");
    // proc_uji_info sums movements before the start day into AWAL and takes MASUK and KELUAR from
    // the start day up to, but not including, the day after the end. So the Mar 31 23:00 exit
    // counts for March, and the Apr 1 00:00 entry does not.
    k.filler = QStringLiteral("korvan_db3.proc_uji_info");
    k.view = QStringLiteral("korvan_db3.uji_info");
    // The expected rows in fillsReadsComputesAndFilters are in this order, 10.00001 to 10.00004.
    k.defaultOrder = QStringLiteral("KD_ITEM");
    k.columns = {{QStringLiteral("KD_ITEM"), QStringLiteral("KODE")},
                 {QStringLiteral("NAMA_ITEM"), QStringLiteral("NAMA ITEM")},
                 {QStringLiteral("AWAL"), QStringLiteral("KG"), QStringLiteral("AWAL"), kKg},
                 {QStringLiteral("MASUK"), QStringLiteral("KG"), QStringLiteral("MASUK"), kKg},
                 {QStringLiteral("KELUAR"), QStringLiteral("KG"), QStringLiteral("KELUAR"), kKg},
                 {QStringLiteral("AKHIR"), QStringLiteral("KG"), QStringLiteral("AKHIR"), kKg}};
    // AKHIR is not a field of the view. It is computed per row as AWAL + MASUK - KELUAR, e.g.
    // BENANG A 100 + 50 - 30 = 120, and a click on its title is refused rather than sorted.
    k.computed = {{QStringLiteral("AKHIR"), [](const DataSet& ds, int row) {
                       return ds.value(row, QStringLiteral("AWAL")).toDouble() +
                              ds.value(row, QStringLiteral("MASUK")).toDouble() -
                              ds.value(row, QStringLiteral("KELUAR")).toDouble();
                   }}};
    // The whole-part filter hides BENANG B (0, 0.4, 0, 0.4) but keeps BENANG D, whose only figure,
    // an opening of 7, is whole.
    k.filter.wholePart = true;
    // This title appears in the exported file ("MUTASI UJI" in the SYLK); htmlExport clears it so
    // the header text is used instead.
    k.exportTitle = QStringLiteral("MUTASI UJI");
    // The history binds :kd_item from the current row and the period to :pawal and :pakhir. The
    // test expects both March rows of 10.00001, the 23:00 one on the 31st included. The last
    // argument prefixes the item name in LblRiwayat, giving "Dalam Proses : BENANG A".
    k.history =
        InfoHistory{QStringLiteral("select tgl, qty_in, qty_out from korvan_db3.uji_gerak"
                                   " where kd_item = :kd_item and tgl >= :pawal and tgl <= :pakhir"
                                   " order by tgl"),
                    {{QStringLiteral("TGL"), QStringLiteral("WAKTU")},
                     {QStringLiteral("QTY_IN"), QStringLiteral("MASUK"), QString(), kKg},
                     {QStringLiteral("QTY_OUT"), QStringLiteral("KELUAR"), QString(), kKg}},
                    QStringLiteral("Dalam Proses : ")};
    // Daily sums of in and out, with the running closing balance starting from the row's AWAL. For
    // 10.00001: day 1 closes at 100, day 5 at 150, and day 31 at 120, equal to AKHIR.
    k.series = InfoSeries{
        QStringLiteral("select tgl::date as hari, sum(qty_in) as masuk, sum(qty_out) as keluar"
                       " from korvan_db3.uji_gerak"
                       " where kd_item = :kd_item and tgl >= :pawal and tgl <= :pakhir"
                       " group by 1 order by 1"),
        QStringLiteral("AWAL")};
    // The stock-card request carries the row's KD_ITEM and its AWAL figure (100 for 10.00001), as
    // rightsStockCardExportAndPrint checks.
    k.stockCard =
        InfoStockCard{QStringLiteral("KD_ITEM"), QStringLiteral("AWAL"), QStringLiteral("AWAL")};
    InfoDef def;
    def.kinds = {k};
    return def;
}

// The same with a second kind: the bare movements, no closing balance, history, chart or stock
// card, unfiltered at first.
InfoDef twoKindDef() {
    // Kind 0 stays exactly the example. The second kind shares its filler and view but declares no
    // AKHIR, history, series or stock card, so the window hides those controls while it is
    // current.
    InfoDef def = exampleDef();
    InfoKind k;
    k.name = QStringLiteral("Hasil Proses");
    k.filler = QStringLiteral("korvan_db3.proc_uji_info");
    k.view = QStringLiteral("korvan_db3.uji_info");
    k.defaultOrder = QStringLiteral("NAMA_ITEM");
    k.columns = {{QStringLiteral("NAMA_ITEM"), QStringLiteral("NAMA ITEM")},
                 {QStringLiteral("MASUK"), QStringLiteral("MASUK"), QString(), kKg},
                 {QStringLiteral("KELUAR"), QStringLiteral("KELUAR"), QString(), kKg}};
    // Only this kind starts with the filter off; kind 0 keeps its own checked state when the
    // window switches between them.
    k.filter.initiallyOn = false;
    def.kinds << k;
    return def;
}

} // namespace

// initTestCase builds one database, login and session that every test shares. init resets the
// entry hours and the stock-card opener before each test, and each test opens its own window
// through openWindow.
class TestInfoWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void periodPickers();
    void fillsReadsComputesAndFilters();
    void sortsByColumnsButNotByComputedOnes();
    void refusals_data();
    void refusals();
    void historyAndChartFollowTheRow();
    void rightsStockCardExportAndPrint();
    void htmlExport();
    void kindsKeepTheirOwnListAndOptions();
    void balanceFindsItsFieldsInAnyList();

private:
    std::unique_ptr<InfoWindow> openWindow(const InfoDef& def = exampleDef());
    QStringList shownItems(const InfoWindow& w) const;
    void setHours(const QString& jam1, const QString& jam2);

    // The application directory handed to the data module; it lives as long as the test object.
    QTemporaryDir m_appDir;
    std::unique_ptr<TestDb> m_db;
    // Logins created for the run, dropped in cleanupTestCase.
    QStringList m_roles;
    std::unique_ptr<TDMFrm> m_dm;
};

// The fixture runs through the test database's own connection before the operator logs in. The
// operator then connects by the service name registered just above.
void TestInfoWindow::initTestCase() {
    QVERIFY(m_appDir.isValid());
    m_db = std::make_unique<TestDb>(QStringLiteral("infowindow"));
    m_db->useAsService(QStringLiteral("MLPROD"));
    for (const char* sql : kFixture)
        m_db->exec(QString::fromUtf8(sql));
    // createLogin returns the role name, which connectSession uses as the user and cleanup drops.
    m_roles << createLogin(*m_db, QStringLiteral("op"), QStringLiteral("op-pass"));
    m_dm = std::make_unique<TDMFrm>(nullptr, m_appDir.path());
    QString error;
    QVERIFY2(m_dm->connectSession(m_roles[0], QStringLiteral("op-pass"), QStringLiteral("MLPROD"),
                                  &error),
             qPrintable(error));
    // The session is usable only after OSAfterLogOn succeeds; its failure text comes from
    // lastError.
    QVERIFY2(m_dm->OSAfterLogOn(), qPrintable(m_dm->lastError().text()));
}

void TestInfoWindow::cleanupTestCase() {
    // Teardown order: the operator's session first, then the test database, then the logins.
    m_dm.reset();
    m_db.reset();
    dropLogins(m_roles);
}

void TestInfoWindow::init() {
    // refusals changes the hours table, so every test starts again from the unreserved
    // "2400"/"2400".
    setHours(QStringLiteral("2400"), QStringLiteral("2400")); // never reserved
    // No stock-card opener is registered, so BtnKartuStok starts disabled in each test.
    InfoWindow::setStockCardOpener({});
}

// The UPDATE has no WHERE, so it rewrites every row of hak_jam.
void TestInfoWindow::setHours(const QString& jam1, const QString& jam2) {
    m_db->exec(
        QStringLiteral("UPDATE korvan_db1.hak_jam SET jam1 = '%1', jam2 = '%2'").arg(jam1, jam2));
}

// The unique_ptr owns the window, so deletion on close is turned off; otherwise closing it would
// free it under the pointer. kdLokasi "10" and the header text reappear in the stock-card request,
// the export name and the printout. The window is not refreshed here, so its list stays closed
// until a test refreshes.
std::unique_ptr<InfoWindow> TestInfoWindow::openWindow(const InfoDef& def) {
    auto w = std::make_unique<InfoWindow>(def);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    OpenParameters p;
    p.kdLokasi = QStringLiteral("10");
    w->setParameters(p);
    w->setHeaderText(QStringLiteral("Info Uji"));
    w->resize(1200, 600);
    w->show();
    w->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    return w;
}

// Walks every record of the current kind's list in list order, skipping rows the grid hides by the
// filter.
QStringList TestInfoWindow::shownItems(const InfoWindow& w) const {
    QStringList items;
    for (int r = 0; r < w.list()->recordCount(); ++r)
        if (!w.grid()->isRowHidden(r))
            items << w.list()->value(r, QStringLiteral("KD_ITEM")).toString();
    return items;
}

void TestInfoWindow::periodPickers() {
    auto w = openWindow();
    // Opened on the server's day; a new start day moves the end to the last day of its month.
    const QDate today = m_dm->QTime->value(QStringLiteral("JAM")).toDate();
    InfoWindow fresh(exampleDef());
    QCOMPARE(fresh.startDate(), today);
    QCOMPARE(fresh.endDate(), today);
    // 2024 is a leap year, so a start of Feb 15 moves the end to Feb 29. An end of Feb 20 still
    // lies after that start, so the start stays.
    w->TglAwal->setDate(QDate(2024, 2, 15));
    QCOMPARE(w->endDate(), QDate(2024, 2, 29));
    w->TglAkhir->setDate(QDate(2024, 2, 20));
    QCOMPARE(w->startDate(), QDate(2024, 2, 15));
}

void TestInfoWindow::fillsReadsComputesAndFilters() {
    MessageRecorder rec;
    auto w = openWindow();
    QVERIFY(w->CbFilter->isChecked());
    // The refresh button with the filter on must run the filler and read the view without any
    // message.
    QTest::mouseClick(w->BtnRefresh, Qt::LeftButton);
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join(u'|')));
    DataSet& ds = *w->list();
    QCOMPARE(ds.recordCount(), 4);
    const QList<QStringList> expected{
        {"10.00001", "100", "50", "30", "120"},
        {"10.00002", "0", "0.4", "0", "0.4"},
        {"10.00003", "0", "10.5", "4.5", "6"},
        {"10.00004", "7", "0", "0", "7"},
    };
    // The figures are compared as QString::number text, so 0.4 and 10.5 read exactly as written.
    for (int r = 0; r < expected.size(); ++r) {
        QStringList got{ds.value(r, QStringLiteral("KD_ITEM")).toString()};
        for (const char* f : {"AWAL", "MASUK", "KELUAR", "AKHIR"})
            got << QString::number(ds.value(r, QString::fromLatin1(f)).toDouble());
        QCOMPARE(got, expected.at(r));
    }
    // Crumbs below one kilogram are no figures: B is hidden, and the footers count the rows shown.
    QCOMPARE(shownItems(*w), (QStringList{"10.00001", "10.00003", "10.00004"}));
    const QLocale locale;
    auto footer = [&](const char* field) {
        return w->grid()->footerText(QString::fromLatin1(field));
    };
    // The footers sum only the shown rows: AWAL 100 + 0 + 7 = 107, MASUK 50 + 10.5 = 60.5, KELUAR
    // 30 + 4.5 = 34.5, AKHIR 120 + 6 + 7 = 133.
    QCOMPARE(footer("AWAL"), locale.toString(107.0, 'f', 2));
    QCOMPARE(footer("MASUK"), locale.toString(60.5, 'f', 2));
    QCOMPARE(footer("KELUAR"), locale.toString(34.5, 'f', 2));
    QCOMPARE(footer("AKHIR"), locale.toString(133.0, 'f', 2));
    // Without the filter every row shows and counts.
    QTest::mouseClick(w->CbFilter, Qt::LeftButton);
    QVERIFY(!w->CbFilter->isChecked());
    QCOMPARE(shownItems(*w).size(), 4);
    // With B shown, MASUK gains 0.4 (60.9) and AKHIR gains 0.4 (133.4).
    QCOMPARE(footer("MASUK"), locale.toString(60.9, 'f', 2));
    QCOMPARE(footer("AKHIR"), locale.toString(133.4, 'f', 2));
    // Filtering again leaves no hidden row selected; the status counts the rows shown.
    QVERIFY(ds.setCurrentRow(1));
    QTest::mouseClick(w->CbFilter, Qt::LeftButton);
    QCOMPARE(ds.currentRow(), 2);
    QCOMPARE(w->LblStatus->text(), QStringLiteral("Record ke 2 dari 3 Records"));
    // Another period fills the work table again.
    w->setPeriod(QDate(2024, 4, 1), QDate(2024, 4, 30));
    QVERIFY(w->refresh());
    QVERIFY(ds.locate(QStringLiteral("KD_ITEM"), QStringLiteral("10.00001")));
    QCOMPARE(ds.number(QStringLiteral("AWAL")), 120.0);
    QCOMPARE(ds.number(QStringLiteral("MASUK")), 999.0);
}

void TestInfoWindow::sortsByColumnsButNotByComputedOnes() {
    MessageRecorder rec;
    auto w = openWindow();
    QVERIFY(w->refresh());
    DbGrid* g = w->grid();
    auto clickTitle = [&](const char* field) {
        // The header signal is emitted directly with the field's column, in place of a mouse click
        // on the header.
        emit g->horizontalHeader()->sectionClicked(g->columnOfField(QString::fromLatin1(field)));
    };
    // KELUAR ascending over the shown rows: D 0, C 4.5, A 30.
    clickTitle("KELUAR");
    QCOMPARE(shownItems(*w), (QStringList{"10.00004", "10.00003", "10.00001"}));
    // The sort fills again: a movement added meanwhile shows.
    m_db->exec(QStringLiteral("INSERT INTO korvan_db3.uji_gerak VALUES"
                              " ('10.00004', 'BENANG D', '2024-03-20 08:00', 0, 40)"));
    clickTitle("KELUAR");
    QCOMPARE(shownItems(*w), (QStringList{"10.00003", "10.00001", "10.00004"}));
    // The database is shared by all tests, so the added movement is removed again.
    m_db->exec(QStringLiteral("DELETE FROM korvan_db3.uji_gerak WHERE qty_out = 40"));
    // A computed column is refused and the order stays.
    rec.clear();
    clickTitle("AKHIR");
    QCOMPARE(rec.messages, QStringList{"Maaf, tidak bisa Urut menurut kolom AKHIR !"});
    QCOMPARE(shownItems(*w), (QStringList{"10.00003", "10.00001", "10.00004"}));
}

// "0000"–"2359" puts the whole day inside the entry hours, so any refresh is refused. The second
// row keeps the hours free and refuses a period that ends before it starts.
void TestInfoWindow::refusals_data() {
    QTest::addColumn<QString>("jam1");
    QTest::addColumn<QString>("jam2");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("message");
    QTest::newRow("entry hours") << "0000"
                                 << "2359" << QDate(2024, 3, 1) << QDate(2024, 3, 31)
                                 << "Waktunya input data !!! Silahkan Browse lagi Setelah Jam 2359";
    QTest::newRow("end before start") << "2400"
                                      << "2400" << QDate(2024, 3, 2) << QDate(2024, 3, 1)
                                      << "Tgl. Akhir harus lebih besar dari Tgl. Awal !";
}

void TestInfoWindow::refusals() {
    QFETCH(QString, jam1);
    QFETCH(QString, jam2);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QString, message);
    MessageRecorder rec;
    auto w = openWindow();
    // The list is opened first so the test can tell whether the refusal closes it.
    QVERIFY(w->refresh()); // an open list, which a refusal by the hours closes
    setHours(jam1, jam2);
    w->setPeriod(start, end);
    // The filler does not run: the session's rows stay those of March.
    QVERIFY(!w->refresh());
    QCOMPARE(rec.messages, QStringList{message});
    // Only the hours refusal closes the list; the period refusal leaves it open.
    QCOMPARE(w->list()->isOpen(), jam1 == QLatin1String("2400"));
    // Read through the operator's session: the view still yields March's 60.9, so the filler did
    // not run for the refused period.
    QCOMPARE(
        scalar(m_dm->OS(), QStringLiteral("select sum(masuk) from korvan_db3.uji_info")).toDouble(),
        60.9);
}

void TestInfoWindow::historyAndChartFollowTheRow() {
    MessageRecorder rec;
    auto w = openWindow();
    QVERIFY(w->refresh());
    // The history grid stays hidden until CbRiwayat is checked.
    QVERIFY(!w->historyGrid()->isVisibleTo(w.get()));
    QTest::mouseClick(w->CbRiwayat, Qt::LeftButton);
    QVERIFY(w->historyGrid()->isVisibleTo(w.get()));
    // Moving to a row reloads its history and chart.
    QVERIFY(w->list()->locate(QStringLiteral("KD_ITEM"), QStringLiteral("10.00001")));
    // The period's documents of the row (not February's, not April's).
    QCOMPARE(w->history()->recordCount(), 2);
    QCOMPARE(w->LblRiwayat->text(), QStringLiteral("Dalam Proses : BENANG A"));
    const QLocale locale;
    QCOMPARE(w->historyGrid()->footerText(QStringLiteral("QTY_IN")), locale.toString(50.0, 'f', 2));
    QCOMPARE(w->historyGrid()->footerText(QStringLiteral("QTY_OUT")),
             locale.toString(30.0, 'f', 2));
    // The chart: in, out and the closing balance of every day of the period.
    QVERIFY(w->chartView()->isVisibleTo(w.get()));
    // One entry per day of March, 31 in all, days without movement included.
    const QList<InfoRules::Day> days = w->chartDays();
    QCOMPARE(days.size(), 31);
    QCOMPARE(days.at(0).day, QDate(2024, 3, 1));
    QCOMPARE(days.at(0).closing, 100.0); // the opening carried
    QCOMPARE(days.at(4).in, 50.0);       // March 5
    QCOMPARE(days.at(4).closing, 150.0);
    QCOMPARE(days.at(5).in, 0.0);
    QCOMPARE(days.at(29).closing, 150.0);
    QCOMPARE(days.at(30).out, 30.0);      // March 31, late in the day
    QCOMPARE(days.at(30).closing, 120.0); // the row's AKHIR
    // Three series: in, out and closing.
    QCOMPARE(w->chartView()->chart()->series().size(), 3);
    // On 10.00003 the last closing equals its AKHIR of 6, and its three March movements fill the
    // history.
    QVERIFY(w->list()->locate(QStringLiteral("KD_ITEM"), QStringLiteral("10.00003")));
    QCOMPARE(w->chartDays().last().closing, 6.0);
    QCOMPARE(w->history()->recordCount(), 3);
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join(u'|')));
}

void TestInfoWindow::rightsStockCardExportAndPrint() {
    MessageRecorder rec;
    auto w = openWindow();
    // Rights hide export and design.
    w->applyRights(MenuRights{true, true, false, false});
    QVERIFY(!w->BtnExport->isVisibleTo(w.get()));
    QVERIFY(!w->BtnDesign->isVisibleTo(w.get()));
    w->applyRights(MenuRights{true, true, true, true});
    QVERIFY(w->BtnExport->isVisibleTo(w.get()));
    QVERIFY(w->BtnDesign->isVisibleTo(w.get()));

    // Nothing to export before the first refresh.
    QTemporaryDir dir;
    // The test reads back through save what the window suggested as a path and what it opened.
    SaveTo save(dir.filePath(QStringLiteral("uji.xlK")));
    // Exporting before the list is open is refused with a message.
    QVERIFY(!w->exportList());
    QCOMPARE(rec.last(), QStringLiteral("Tabel belum di-OPEN !"));

    QVERIFY(w->refresh());
    // The stock card: disabled until a stock-card window registers, then the selected row.
    QVERIFY(w->BtnKartuStok->isVisibleTo(w.get()));
    // The button shows because the kind declares a stock card, but it stays disabled until an
    // opener is registered.
    QVERIFY(!w->BtnKartuStok->isEnabled());
    QList<StockCardRequest> opened;
    InfoWindow::setStockCardOpener([&opened](const StockCardRequest& r, QWidget*) { opened << r; });
    // Setting the kind again applies the opener registered just above, which enables the button.
    w->setCurrentKind(0);
    QVERIFY(w->BtnKartuStok->isEnabled());
    QVERIFY(w->list()->locate(QStringLiteral("KD_ITEM"), QStringLiteral("10.00001")));
    QTest::mouseClick(w->BtnKartuStok, Qt::LeftButton);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.at(0).kdItem, QStringLiteral("10.00001"));
    QCOMPARE(opened.at(0).kdLokasi, QStringLiteral("10"));
    // awal1 is the row's AWAL (100 for 10.00001); the dates are the period and rightsKey is the
    // header text.
    QCOMPARE(opened.at(0).awal1, 100.0);
    QCOMPARE(opened.at(0).awal, QDate(2024, 3, 1));
    QCOMPARE(opened.at(0).akhir, QDate(2024, 3, 31));
    QCOMPARE(opened.at(0).rightsKey, QStringLiteral("Info Uji"));

    // Export: the rows shown, under the window's title, with the footers.
    rec.clear();
    QVERIFY(w->exportList());
    QCOMPARE(rec.messages, QStringList{"Simpan Sukses !"});
    // Header, the two dates as the pickers show them, ".xlK".
    QCOMPARE(QFileInfo(save.suggestedPath).fileName(),
             QStringLiteral("Info Uji %1 sd %2.xlK").arg(w->TglAwal->text(), w->TglAkhir->text()));
    QFile file(dir.filePath(QStringLiteral("uji.xlK")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file must start with "ID;P" and hold only the shown rows (no BENANG B). ";K120" is the
    // AKHIR cell of 10.00001.
    const QString sylk = QString::fromLatin1(file.readAll());
    QVERIFY(sylk.startsWith(QStringLiteral("ID;P")));
    QVERIFY(sylk.contains(QStringLiteral("\"MUTASI UJI\"")));
    QVERIFY(sylk.contains(QStringLiteral("\"BENANG A\"")));
    QVERIFY(sylk.contains(QStringLiteral("\"BENANG D\"")));
    QVERIFY(!sylk.contains(QStringLiteral("BENANG B")));
    QVERIFY(sylk.contains(QStringLiteral(";K120\r\n")) || sylk.contains(QStringLiteral(";K120\n")));

    // Print: the list report of the rows shown, totals of the rows shown.
    const report::ReportDocument doc = w->listPrintout().build();
    QStringList texts;
    for (const report::Page& p : doc.pages)
        texts << p.texts();
    const QString all = texts.join(u'\n');
    QVERIFY2(all.contains(QStringLiteral("Info Uji")), qPrintable(all));
    QVERIFY(all.contains(QStringLiteral("BENANG C")));
    QVERIFY(!all.contains(QStringLiteral("BENANG B")));
    QVERIFY2(all.contains(QLocale().toString(133.0, 'f', 2)), qPrintable(all));
}

void TestInfoWindow::htmlExport() {
    MessageRecorder rec;
    InfoDef def = exampleDef();
    def.exportFormat = report::ExportFormat::Html;
    def.exportAskToOpen = true;
    // With no export title, the window's header text heads the file.
    def.kinds[0].exportTitle.clear(); // the header text
    auto w = openWindow(def);
    QVERIFY(w->refresh());
    QTemporaryDir dir;
    SaveTo save(dir.filePath(QStringLiteral("uji.html")));
    QVERIFY(w->exportList());
    // exportAskToOpen asks once after saving, and the recorded answer leads the window to open the
    // saved file, as save.opened shows.
    QCOMPARE(rec.questions, QStringList{"Ekspor Data Sukses, Lihat Hasil ?"});
    QCOMPARE(save.opened, QStringList{dir.filePath(QStringLiteral("uji.html"))});
    QVERIFY(save.suggestedPath.endsWith(QStringLiteral(".html")));
    QFile file(dir.filePath(QStringLiteral("uji.html")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    QVERIFY(html.contains(QStringLiteral("Info Uji")));
    QVERIFY(html.contains(w->TglAwal->text() + QStringLiteral(" sd ") + w->TglAkhir->text()));
    QVERIFY(html.contains(QStringLiteral("BENANG C")));
    QVERIFY(!html.contains(QStringLiteral("BENANG B")));
}

void TestInfoWindow::kindsKeepTheirOwnListAndOptions() {
    MessageRecorder rec;
    auto w = openWindow(twoKindDef());
    QCOMPARE(w->kindCount(), 2);
    QVERIFY(w->refresh());
    // Refresh fills only the current kind's list; kind 1's list stays closed until it is current
    // and refreshed.
    QCOMPARE(w->list(0)->recordCount(), 4);
    w->setCurrentKind(1);
    // Without an index, grid() returns the current kind's grid.
    QCOMPARE(w->grid(), w->grid(1));
    QVERIFY(w->grid(1)->isVisibleTo(w.get()));
    QVERIFY(!w->grid(0)->isVisibleTo(w.get()));
    // What the second kind does not declare is not offered.
    QVERIFY(!w->CbFilter->isChecked());
    QVERIFY(!w->CbRiwayat->isVisibleTo(w.get()));
    QVERIFY(!w->chartView()->isVisibleTo(w.get()));
    QVERIFY(!w->BtnKartuStok->isVisibleTo(w.get()));
    QVERIFY(!w->list(1)->isOpen());
    QVERIFY(w->refresh());
    // Unfiltered, in its own order.
    QCOMPARE(shownItems(*w), (QStringList{"10.00001", "10.00002", "10.00003", "10.00004"}));
    QCOMPARE(w->grid(1)->footerText(QStringLiteral("MASUK")), QLocale().toString(60.9, 'f', 2));
    // Back on kind 0, its filter is still checked and its list still hides B.
    w->setCurrentKind(0);
    QVERIFY(w->CbFilter->isChecked());
    QVERIFY(w->CbRiwayat->isVisibleTo(w.get()));
    QCOMPARE(shownItems(*w), (QStringList{"10.00001", "10.00003", "10.00004"}));
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join(u'|')));
}

// One closing balance computed over lists whose columns stand in another order (or lack one):
// each row's figures are the row's own, whichever list was computed before.
void TestInfoWindow::balanceFindsItsFieldsInAnyList() {
    // The balance adds the plus fields and subtracts the minus fields, each found by name in
    // whichever list it is given.
    const InfoComputed akhir = InfoComputed::balance(
        QStringLiteral("AKHIR"), {QStringLiteral("AWAL"), QStringLiteral("MASUK")},
        {QStringLiteral("KELUAR")});
    const QSqlDatabase db = m_db->superuser();
    DataSet first(db);
    // first: 1.5 + 2 - 0.5 = 3; second row x: 4 + 10 - 0.25 = 13.75; row y: 0 + 0 - 1 = -1; noOut
    // lacks KELUAR: 1 + 3 = 4.
    first.setSql(QStringLiteral("select 1.5 as awal, 2 as masuk, 0.5 as keluar"));
    DataSet second(db);
    second.setSql(
        QStringLiteral("select 'x' as kode, 0.25 as keluar, 10 as masuk, 4 as awal union all "
                       "select 'y', 1, 0, 0"));
    DataSet noOut(db);
    noOut.setSql(QStringLiteral("select 3 as masuk, 1 as awal"));
    for (DataSet* ds : {&first, &second, &noOut})
        QVERIFY2(ds->open(), qPrintable(ds->lastError().text()));
    // Two rounds over the lists in turn: field positions found in one list must not carry over to
    // the next.
    for (int round = 0; round < 2; ++round) {
        QCOMPARE(akhir.value(first, 0), 3.0);
        QCOMPARE(akhir.value(second, 0), 13.75);
        QCOMPARE(akhir.value(second, 1), -1.0);
        QCOMPARE(akhir.value(noOut, 0), 4.0);
    }
}

QTEST_MAIN(TestInfoWindow)
#include "tst_infowindow.moc"
