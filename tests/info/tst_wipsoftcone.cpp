// "Info WIP SoftCones" through the real window on a small fixture of posted documents and issue
// vouchers whose figures are worked out by hand below, across a month and a year boundary.
#include "../db/DbHelpers.h"
#include "MessageRecorder.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "app/MenuCatalog.h"
#include "app/WindowRegistry.h"
#include "data/DMFrm.h"
#include "data/DataSet.h"
#include "data/DisplayFormat.h"
#include "documents/QueryRow.h"
#include "info/InfoRealisasiPO.h"
#include "widgets/DatePicker.h"
#include "widgets/DbGrid.h"

#include <QChartView>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace dbtest;

namespace {

// Items of department 10 (A, B and D have raw-yarn codes, C has none):
//   issues to the section H/A:   A (PG.A1) 500 on 20 Nov 2024, 181.44 on 31 Dec 2024 23:30 (remote
//                                copy); B (PG.B1) 362.88 on 8 Jan 2025; A 90 to section H/B (not
//                                counted)
//   posted documents:
//     799 KOREKSI2_IN   C  5 kg / 4 pcs            1 Jun 2024
//     791               A  100 kg / 80 pcs         10 Dec 2024
//     799 KOREKSI1_IN   A  20 kg                   5 Jan 2025
//     799 KOREKSI1      B  -12 kg (old kind, signed: in process +12)   9 Jan 2025
//     799 RETUR_GD_WARNA_OUT A 10 kg               15 Jan 2025
//     791               B  100 kg / 90 pcs         16 Jan 2025
//     794               A  60 kg / 48 pcs          20 Jan 2025
//     799 KOREKSI2_IN   A  2 kg / 1 pcs            22 Jan 2025
//     799 PROSES_ULANG_IN A 3 kg / 2 pcs           23 Jan 2025
//     799 KEMITRAAN_OUT A  1 kg / 1 pcs            24 Jan 2025
//     791               A  50 kg / 40 pcs          31 Jan 2025 23:00 (the end day counts whole)
//     791               A  999 kg / 800 pcs        1 Feb 2025 (after the period)
//   and an unposted 791 of A, 30 kg on 10 Jan 2025 (not counted).
//
// "Dalam Proses" (kg; bales = kg / 181.44):
//   Dec 2024  A  AWAL 500, BON 181.44, HASIL 100 -> AKHIR 581.44
//   Jan 2025  A  AWAL 581.44, KOREKSI in 20, RETUR out 10, HASIL 50 -> AKHIR 541.44
//             B  BON 362.88, KOREKSI in 12, HASIL 100 -> AKHIR 274.88
//             D  nothing
//   15-31 Jan A  AWAL 601.44 (581.44 at the year's start + 20 from 1 Jan), RETUR 10, HASIL 50
// "Hasil Proses" (kg / pcs), Jan 2025:
//   A  AWAL 100/80, HASIL 50/40, REPRO 3/2, KOREKSI in 2/1, CELUP 60/48, KOREKSI out 1/1 -> 94/74
//   B  HASIL 100/90 -> 100/90;  C  AWAL 5/4 -> 5/4;  D nothing
const char* const kFixture[] = {
    "INSERT INTO korvan_db3.item (kd_item, kd_jns_item, kd_sub_kel, kd_kel, kd_satuan, nama_item,"
    " rasio2) VALUES ('10.00001','10','B20','SC','01','SC BENANG A',1.25),"
    " ('10.00002','10','B20','SC','01','SC BENANG B',1.1),"
    " ('10.00003','10','B30','SC','01','SC BENANG C',1.25),"
    " ('10.00004','10','B30','SC','01','SC BENANG D',1.25)",
    "INSERT INTO korvan_db3.konversi_item_pgd (kd_item1, kd_item2, kd_item3) VALUES"
    " ('10.00001','PG.A1',NULL), ('10.00002','PG.B1','PG.B2'), ('10.00004','PG.D1',NULL)",
    "INSERT INTO tavm02.vvbon_barang_nbb (kd_item, id_bag, id_sub_bag, tanggal, qty) VALUES"
    " ('PG.A1','H','A','2024-11-20 10:00',500), ('PG.B1','H','A','2025-01-08 08:00',362.88),"
    " ('PG.A1','H','B','2025-01-20 08:00',90)",
    "INSERT INTO tavm02.vvbon_barang_nbb_mtlana (kd_item, id_bag, id_sub_bag, tanggal, qty)"
    " VALUES ('PG.A1','H','A','2024-12-31 23:30',181.44)",
    // One document with one line, posted (numbered) or not, as the windows would have made it.
    "CREATE FUNCTION korvan_db3.uji_dokumen(p_trx text, p_tgl timestamp, p_nota text,"
    " p_resep text, p_item text, p_kg numeric, p_pcs numeric, p_post boolean) RETURNS void"
    " LANGUAGE plpgsql AS $$ DECLARE v bigint; BEGIN"
    "  INSERT INTO korvan_db3.bukti (kd_transaksi, tgl, no_resep, ispost, keterangan, opr_insert,"
    "   shift, grup, kd_div) VALUES (p_trx, p_tgl, p_resep, '0', 'uji ' || p_trx, 'uji_op', '1',"
    "   'A', '311') RETURNING ibukti INTO v;"
    "  INSERT INTO korvan_db3.bukti_detail (ibukti, kd_item, kd_item2, kd_sub_lokasi,"
    "   kd_sub_lokasi2, qty1, qty2, qty4, qty5, qty7) VALUES (v, p_item, 'LOT', '10-00000',"
    "   CASE WHEN p_trx = '794' THEN '21-10000' END,"
    "   CASE WHEN p_trx = '791' THEN p_kg ELSE 0 END,"
    "   CASE WHEN p_trx = '791' THEN p_pcs WHEN p_trx = '794' THEN p_kg ELSE 0 END,"
    "   CASE WHEN p_trx = '799' THEN p_kg ELSE 0 END,"
    "   CASE WHEN p_trx = '799' THEN p_pcs ELSE 0 END,"
    "   CASE WHEN p_trx = '794' THEN p_pcs ELSE 0 END);"
    "  IF p_post THEN UPDATE korvan_db3.bukti SET versi = versi + 1, ispost = '1', no_nota = p_nota"
    "   WHERE ibukti = v; END IF;"
    " END $$",
    "SELECT korvan_db3.uji_dokumen('799','2024-06-01 09:00','799-2406-00001','KOREKSI2_IN',"
    "'10.00003',5,4,true)",
    "SELECT korvan_db3.uji_dokumen('791','2024-12-10 08:00','791-2412-00001',NULL,'10.00001',"
    "100,80,true)",
    "SELECT korvan_db3.uji_dokumen('799','2025-01-05 09:00','799-2501-00001','KOREKSI1_IN',"
    "'10.00001',20,20/181.44,true)",
    "SELECT korvan_db3.uji_dokumen('799','2025-01-09 09:00','799-2501-00002','KOREKSI1',"
    "'10.00002',-12,-12/181.44,true)",
    "SELECT korvan_db3.uji_dokumen('791','2025-01-10 08:00',NULL,NULL,'10.00001',30,24,false)",
    "SELECT korvan_db3.uji_dokumen('799','2025-01-15 10:00','799-2501-00003',"
    "'RETUR_GD_WARNA_OUT','10.00001',10,10/181.44,true)",
    "SELECT korvan_db3.uji_dokumen('791','2025-01-16 08:00','791-2501-00001',NULL,'10.00002',"
    "100,90,true)",
    "SELECT korvan_db3.uji_dokumen('794','2025-01-20 08:00','794-2501-00001',NULL,'10.00001',"
    "60,48,true)",
    "SELECT korvan_db3.uji_dokumen('799','2025-01-22 08:00','799-2501-00004','KOREKSI2_IN',"
    "'10.00001',2,1,true)",
    "SELECT korvan_db3.uji_dokumen('799','2025-01-23 08:00','799-2501-00005','PROSES_ULANG_IN',"
    "'10.00001',3,2,true)",
    "SELECT korvan_db3.uji_dokumen('799','2025-01-24 08:00','799-2501-00006','KEMITRAAN_OUT',"
    "'10.00001',1,1,true)",
    "SELECT korvan_db3.uji_dokumen('791','2025-01-31 23:00','791-2501-00002',NULL,'10.00001',"
    "50,40,true)",
    "SELECT korvan_db3.uji_dokumen('791','2025-02-01 07:00','791-2502-00001',NULL,'10.00001',"
    "999,800,true)",
    // The reports' signatories.
    "INSERT INTO korvan_db3.transaksi (kd_transaksi, nama_transaksi, div1, ttd1, jab1, div2,"
    " ttd2, jab2, doc_iso) VALUES ('L01', 'LAPORAN WIP SOFTCONE', 'Mengetahui,',"
    " 'Agus Prasetyo', 'Manajer Produksi', 'Dibuat Oleh,', 'Rina Kartika', 'Admin MIS Dyeing',"
    " 'FM-PRD-10-07')",
};

// Header text that openWindow gives every window; opensFromTheMenu expects the menu path to
// produce the same text, and the window title to be its upper-case form.
const QString kHeader = QStringLiteral("Info WIP SoftCones - LAPORAN PRODUKSI SOFTCONE");

// Builds the printout, takes each page's texts and joins them with newlines, so a check can find a
// string on any page; a printout with no pages gives an empty string.
QString pageTexts(const report::Printout& p) {
    QStringList texts;
    for (const report::Page& page : p.build().pages)
        texts << page.texts();
    return texts.join(u'\n');
}

} // namespace

// Each private slot is one QtTest case. initTestCase builds the database and one logged-on
// session, and every case reuses them; init runs before each case.
class TestWipSoftcone : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void dalamProses_data();
    void dalamProses();
    void hasilProses_data();
    void hasilProses();
    void filterFootersAndSort();
    void historyAndChart();
    void queryByExample();
    void exportAndPrintouts();
    void opensFromTheMenu();
    void workTablesBelongToTheSession();

private:
    // Builds a window for location "10" with every right granted, shows it and sets the period,
    // but reads nothing: callers still have to refresh. A non-zero kind clicks the radio button at
    // that index among the window's radio buttons, so it relies on their child order (0 is the
    // "Dalam Proses" list, 1 the "Hasil Proses" one).
    std::unique_ptr<TInfoRealisasiPOFrm> openWindow(const QDate& start, const QDate& end,
                                                    int kind = 0);
    // Collects KD_ITEM of every list row the grid does not hide, in list order, so the effect of
    // the empty-row filter and of query criteria shows here.
    QStringList shownItems(const InfoWindow& w) const;
    // Every listed row's closing balance against the lookups' position at the end of the period.
    void closingEqualsLedger(const InfoWindow& w, const QDate& end);

    // Holds Perusahaan.ini, whose folder is handed to TDMFrm; it is removed with the object.
    QTemporaryDir m_appDir;
    std::unique_ptr<TestDb> m_db;
    // Every login created here, including the one added in workTablesBelongToTheSession, so
    // cleanupTestCase can drop them all.
    QStringList m_roles;
    // The session data module, connected as the first login; cases read its work tables through
    // OS().
    std::unique_ptr<TDMFrm> m_dm;
};

// The order matters: places are seeded before the fixture, the fixture's helper function is
// created before the statements that call it, and the ini file is written before TDMFrm is
// constructed on its folder.
void TestWipSoftcone::initTestCase() {
    QVERIFY(m_appDir.isValid());
    m_db = std::make_unique<TestDb>(QStringLiteral("wipsoftcone"));
    // The same service name is passed to connectSession below.
    m_db->useAsService(QStringLiteral("MLPROD"));
    seedPlaces(*m_db);
    for (const char* sql : kFixture)
        m_db->exec(QString::fromUtf8(sql));
    m_roles << createLogin(*m_db, QStringLiteral("op"), QStringLiteral("op-pass"));
    QFile ini(m_appDir.filePath(QStringLiteral("Perusahaan.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // The [NamaLengkap] key is the login name, and its value is the full name the monthly printout
    // expects for its preparer.
    ini.write(QStringLiteral("[Perusahaan]\nPERUSAHAAN=PT. UJI TEKSTIL\nKOTA=Pekalongan\n"
                             "[NamaLengkap]\n%1=Rina Kartika Dewi\n")
                  .arg(m_roles[0])
                  .toUtf8());
    ini.close();
    m_dm = std::make_unique<TDMFrm>(nullptr, m_appDir.path());
    QString error;
    QVERIFY2(m_dm->connectSession(m_roles[0], QStringLiteral("op-pass"), QStringLiteral("MLPROD"),
                                  &error),
             qPrintable(error));
    // Connecting alone is not enough; the after-logon step must also succeed, and its last error
    // is shown if it does not.
    QVERIFY2(m_dm->OSAfterLogOn(), qPrintable(m_dm->lastError().text()));
}

// The session is released before the database object and the logins are dropped, so no open
// connection holds a login that is being removed.
void TestWipSoftcone::cleanupTestCase() {
    m_dm.reset();
    m_db.reset();
    dropLogins(m_roles);
}

void TestWipSoftcone::init() {
    // Puts korvan_db1.hak_jam's jam1 and jam2 back to '2400' before every case, so each case
    // starts from the same row whatever an earlier one did.
    m_db->exec(QStringLiteral("UPDATE korvan_db1.hak_jam SET jam1 = '2400', jam2 = '2400'"));
}

std::unique_ptr<TInfoRealisasiPOFrm> TestWipSoftcone::openWindow(const QDate& start,
                                                                 const QDate& end, int kind) {
    auto w = std::make_unique<TInfoRealisasiPOFrm>();
    // The unique_ptr owns the window; with delete-on-close left on, a close would delete it a
    // second time.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    OpenParameters p;
    p.kdLokasi = QStringLiteral("10");
    w->setParameters(p);
    w->setHeaderText(kHeader);
    // Grants every right in MenuRights, so buttons such as the stock card, print and export ones
    // are not withheld by rights.
    w->applyRights(MenuRights{true, true, true, true});
    w->resize(1400, 700);
    w->show();
    w->setPeriod(start, end);
    if (kind != 0)
        w->findChildren<QRadioButton*>().at(kind)->click();
    return w;
}

QStringList TestWipSoftcone::shownItems(const InfoWindow& w) const {
    QStringList items;
    for (int r = 0; r < w.list()->recordCount(); ++r)
        if (!w.grid()->isRowHidden(r))
            items << w.list()->value(r, QStringLiteral("KD_ITEM")).toString();
    return items;
}

// For "Dalam Proses" (kind 0), January ending on the 31st asks the lookup at 1 Feb 00:00. That
// takes in the 31 Jan 23:00 document and leaves out the 1 Feb 07:00 one (999 kg). The other kind
// asks at the end date itself.
void TestWipSoftcone::closingEqualsLedger(const InfoWindow& w, const QDate& end) {
    const bool dalam = w.currentKind() == 0;
    // The results' lookup counts up to 00:00 of a day: the day after the end.
    const QString sql =
        dalam ? QStringLiteral("select qty, qty2 from korvan_db3.stok_koreksi_dalam_proses("
                               "'10', ?::timestamp) where kd_item = ?")
              : QStringLiteral("select qty, qty2 from korvan_db3.stok_serah_softcone("
                               "'10', ?::timestamp) where kd_item = ?");
    const QDate at = dalam ? end.addDays(1) : end;
    const DataSet& ds = *w.list();
    // Requires at least one row, so an empty list cannot pass the loop without a single
    // comparison.
    QVERIFY(ds.recordCount() > 0);
    for (int r = 0; r < ds.recordCount(); ++r) {
        const QString item = ds.value(r, QStringLiteral("KD_ITEM")).toString();
        // rows returns each result row as a '|'-joined string; exactly one row per listed item is
        // required.
        const QStringList ledger = rows(m_db->superuser(), sql, {at.startOfDay(), item});
        QCOMPARE(ledger.size(), 1);
        const QStringList parts = ledger.at(0).split(u'|');
        // Both sides are printed to four decimals so float noise in sums such as 581.44 + 20 − 10
        // − 50 does not fail the comparison.
        QCOMPARE(QString::number(ds.value(r, QStringLiteral("AKHIR")).toDouble(), 'f', 4),
                 QString::number(parts.at(0).toDouble(), 'f', 4));
        QCOMPARE(QString::number(ds.value(r, QStringLiteral("AKHIR2")).toDouble(), 'f', 4),
                 QString::number(parts.at(1).toDouble(), 'f', 4));
    }
}

// Per period and item: AWAL, IN_BON, IN_RETUR, IN_KOREKSI, OUT_HASIL, OUT_RETUR, OUT_KOREKSI,
// AKHIR (kg); the bales are the kilograms over 181.44 throughout.
void TestWipSoftcone::dalamProses_data() {
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QList<double>>("kg");
    QTest::newRow("December, A") << QDate(2024, 12, 1) << QDate(2024, 12, 31) << "10.00001"
                                 << QList<double>{500, 181.44, 0, 0, 100, 0, 0, 581.44};
    QTest::newRow("January, A") << QDate(2025, 1, 1) << QDate(2025, 1, 31) << "10.00001"
                                << QList<double>{581.44, 0, 0, 20, 50, 10, 0, 541.44};
    QTest::newRow("January, B") << QDate(2025, 1, 1) << QDate(2025, 1, 31) << "10.00002"
                                << QList<double>{0, 362.88, 0, 12, 100, 0, 0, 274.88};
    QTest::newRow("mid-January, A") << QDate(2025, 1, 15) << QDate(2025, 1, 31) << "10.00001"
                                    << QList<double>{601.44, 0, 0, 0, 50, 10, 0, 541.44};
}

void TestWipSoftcone::dalamProses() {
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QString, item);
    QFETCH(QList<double>, kg);
    MessageRecorder rec;
    auto w = openWindow(start, end);
    // A real click on the refresh button; any message box it raised would be caught by rec and
    // fail the next check.
    QTest::mouseClick(w->BtnRefresh, Qt::LeftButton);
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join(u'|')));
    DataSet& ds = *w->list();
    QVERIFY(ds.locate(QStringLiteral("KD_ITEM"), item));
    const QStringList stems{"AWAL",       "IN_BON_",    "IN_RETUR_",    "IN_KOREKSI_",
                            "OUT_HASIL_", "OUT_RETUR_", "OUT_KOREKSI_", "AKHIR"};
    for (int i = 0; i < stems.size(); ++i) {
        // The first and last stems name the kilogram column as they are and the bale column with a
        // "2" suffix (AWAL, AWAL2); the others take KG and BALL suffixes (IN_BON_KG, IN_BON_BALL).
        const bool bare = i == 0 || i == stems.size() - 1;
        const QString kgField = bare ? stems.at(i) : stems.at(i) + QStringLiteral("KG");
        const QString ballField =
            bare ? stems.at(i) + QStringLiteral("2") : stems.at(i) + QStringLiteral("BALL");
        QCOMPARE(QString::number(ds.number(kgField), 'f', 4), QString::number(kg.at(i), 'f', 4));
        // Bales are checked to six decimals against kg/181.44, e.g. B's BON 362.88 gives 2.000000.
        QCOMPARE(QString::number(ds.number(ballField), 'f', 6),
                 QString::number(kg.at(i) / 181.44, 'f', 6));
    }
    closingEqualsLedger(*w, end);
    // The year-opening run's sum: opening + movements = the closing balance.
    const double yearEnd =
        scalar(m_dm->OS(),
               QStringLiteral("select sum(awal_thn) + sum(awal_tgl) + sum(qty_in) - sum(qty_out)"
                              " from korvan_db3.temp_mutasi_softcone0 where kd_item = ?"),
               {item})
            .toDouble();
    QCOMPARE(QString::number(yearEnd, 'f', 4), QString::number(kg.last(), 'f', 4));
}

// Per period and item: AWAL, IN_HASIL, IN_RETUR, IN_REPRO, IN_KOREKSI, OUT_ST, OUT_PROSES,
// OUT_KOREKSI, AKHIR, kilograms then pieces.
void TestWipSoftcone::hasilProses_data() {
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QList<double>>("kg");
    QTest::addColumn<QList<double>>("pcs");
    QTest::newRow("December, A") << QDate(2024, 12, 1) << QDate(2024, 12, 31) << "10.00001"
                                 << QList<double>{0, 100, 0, 0, 0, 0, 0, 0, 100}
                                 << QList<double>{0, 80, 0, 0, 0, 0, 0, 0, 80};
    QTest::newRow("January, A") << QDate(2025, 1, 1) << QDate(2025, 1, 31) << "10.00001"
                                << QList<double>{100, 50, 0, 3, 2, 60, 0, 1, 94}
                                << QList<double>{80, 40, 0, 2, 1, 48, 0, 1, 74};
    QTest::newRow("January, B") << QDate(2025, 1, 1) << QDate(2025, 1, 31) << "10.00002"
                                << QList<double>{0, 100, 0, 0, 0, 0, 0, 0, 100}
                                << QList<double>{0, 90, 0, 0, 0, 0, 0, 0, 90};
    QTest::newRow("January, C: opening only")
        << QDate(2025, 1, 1) << QDate(2025, 1, 31) << "10.00003"
        << QList<double>{5, 0, 0, 0, 0, 0, 0, 0, 5} << QList<double>{4, 0, 0, 0, 0, 0, 0, 0, 4};
}

void TestWipSoftcone::hasilProses() {
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QString, item);
    QFETCH(QList<double>, kg);
    QFETCH(QList<double>, pcs);
    MessageRecorder rec;
    auto w = openWindow(start, end, 1);
    QCOMPARE(w->currentKind(), 1);
    // Choosing kind 1 changes the header to this kind's title, replacing the text set in
    // openWindow.
    QCOMPARE(w->PanelHeader->text(), QStringLiteral("Info WIP Softcones - LAPORAN STOCK SOFTCONE"));
    QVERIFY(w->refresh());
    // Each kind has its own grid: after the refresh, grid(1) is shown and grid(0) hidden.
    QVERIFY(w->grid(1)->isVisibleTo(w.get()));
    QVERIFY(!w->grid(0)->isVisibleTo(w.get()));
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join(u'|')));
    DataSet& ds = *w->list();
    QVERIFY(ds.locate(QStringLiteral("KD_ITEM"), item));
    // The located row must also be visible, not merely present in the list.
    QVERIFY(!w->grid()->isRowHidden(ds.currentRow()));
    const QStringList stems{"AWAL",    "IN_HASIL_",   "IN_RETUR_",    "IN_REPRO_", "IN_KOREKSI_",
                            "OUT_ST_", "OUT_PROSES_", "OUT_KOREKSI_", "AKHIR"};
    for (int i = 0; i < stems.size(); ++i) {
        const bool bare = i == 0 || i == stems.size() - 1;
        // Exact comparison is used here because every figure in this list is a whole number.
        QCOMPARE(ds.number(bare ? stems.at(i) : stems.at(i) + QStringLiteral("KG")), kg.at(i));
        QCOMPARE(ds.number(bare ? stems.at(i) + QStringLiteral("2")
                                : stems.at(i) + QStringLiteral("PCS")),
                 pcs.at(i));
    }
    closingEqualsLedger(*w, end);
}

// The filter is on when the window opens. Footers for January: AKHIR 816.32 = 541.44 + 274.88.
// IN_BON_BALL is 2 because only B's 362.88 kg is issued (362.88/181.44). OUT_HASIL_KG is 150 = 50
// + 100.
void TestWipSoftcone::filterFootersAndSort() {
    MessageRecorder rec;
    auto w = openWindow(QDate(2025, 1, 1), QDate(2025, 1, 31));
    QVERIFY(w->CbFilter->isChecked());
    QVERIFY(w->refresh());
    // D has no figure at all: hidden, and not in the footers.
    QCOMPARE(shownItems(*w), (QStringList{"10.00001", "10.00002"}));
    auto footer = [&](const char* field) {
        return w->grid()->footerText(QString::fromLatin1(field));
    };
    QCOMPARE(footer("AKHIR"), DisplayFormat::formatNumber(816.32, QStringLiteral("#,0.00")));
    QCOMPARE(footer("AKHIR2"),
             DisplayFormat::formatNumber(816.32 / 181.44, QStringLiteral("#,0.0000")));
    QCOMPARE(footer("IN_BON_BALL"), DisplayFormat::formatNumber(2, QStringLiteral("#,0.0000")));
    QCOMPARE(footer("OUT_HASIL_KG"), DisplayFormat::formatNumber(150, QStringLiteral("#,0.00")));
    // Without the filter D is listed and counted.
    QTest::mouseClick(w->CbFilter, Qt::LeftButton);
    QCOMPARE(shownItems(*w), (QStringList{"10.00001", "10.00002", "10.00004"}));
    QTest::mouseClick(w->CbFilter, Qt::LeftButton);

    // A title click sorts (the filler runs again); a computed column is refused.
    DbGrid* g = w->grid();
    // Emits the header's sectionClicked for the field's column directly instead of clicking the
    // title at a screen position.
    auto clickTitle = [&](const char* field) {
        emit g->horizontalHeader()->sectionClicked(g->columnOfField(QString::fromLatin1(field)));
    };
    // A (50) stays before B (100) on OUT_HASIL_KG, and A (0) comes first again on IN_BON_KG.
    clickTitle("OUT_HASIL_KG");
    QCOMPARE(shownItems(*w), (QStringList{"10.00001", "10.00002"}));
    clickTitle("IN_BON_KG");
    QCOMPARE(shownItems(*w).first(), QStringLiteral("10.00001"));
    rec.clear();
    // AKHIR is refused with a message and the order is left as it was.
    clickTitle("AKHIR");
    QCOMPARE(rec.messages, QStringList{"Maaf, tidak bisa Urut menurut kolom AKHIR !"});
    QCOMPARE(shownItems(*w), (QStringList{"10.00001", "10.00002"}));

    // The other kind keeps its own list; the header follows the choice. Only the wound cones
    // have a stock card.
    QList<StockCardRequest> opened;
    // Replaces the window-wide stock card opener with one that records requests. It captures
    // opened by reference, so it is cleared again before opened goes out of scope and before other
    // cases run.
    InfoWindow::setStockCardOpener([&opened](const StockCardRequest& r, QWidget*) { opened << r; });
    // The stock card button is hidden while the "Dalam Proses" kind is chosen.
    QVERIFY(!w->BtnKartuStok->isVisibleTo(w.get()));
    w->findChildren<QRadioButton*>().at(1)->click();
    QCOMPARE(w->PanelHeader->text(), QStringLiteral("Info WIP Softcones - LAPORAN STOCK SOFTCONE"));
    QVERIFY(w->refresh());
    // This kind lists C (opening only) but still not D. AKHIR2 totals 74 + 90 + 4 = 168 pieces.
    QCOMPARE(shownItems(*w), (QStringList{"10.00001", "10.00002", "10.00003"}));
    QCOMPARE(w->grid()->footerText(QStringLiteral("AKHIR2")),
             DisplayFormat::formatNumber(168, QStringLiteral("#,0")));
    QVERIFY(w->list()->locate(QStringLiteral("KD_ITEM"), QStringLiteral("10.00001")));
    QTest::mouseClick(w->BtnKartuStok, Qt::LeftButton);
    InfoWindow::setStockCardOpener({});
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.at(0).kdItem, QStringLiteral("10.00001"));
    // The request carries A's January opening, 100 kg and 80 pcs.
    QCOMPARE(opened.at(0).awal1, 100.0);
    QCOMPARE(opened.at(0).awal2, 80.0);
    // Switching back without a refresh still shows the first kind's earlier list.
    w->findChildren<QRadioButton*>().at(0)->click();
    QCOMPARE(w->PanelHeader->text(),
             QStringLiteral("Info WIP Softcones - LAPORAN PRODUKSI SOFTCONE"));
    QCOMPARE(shownItems(*w), (QStringList{"10.00001", "10.00002"}));
}

// The history of the current row opens with the check box. For A it lists the KOREKSI1_IN of 5
// Jan, the RETUR of 15 Jan and the 31 Jan 791, in that order. KETERANGAN joins opr_insert and the
// document's keterangan. The QTY_OUT footer is 10 + 50 = 60.
void TestWipSoftcone::historyAndChart() {
    MessageRecorder rec;
    auto w = openWindow(QDate(2025, 1, 1), QDate(2025, 1, 31));
    QVERIFY(w->refresh());
    QTest::mouseClick(w->CbRiwayat, Qt::LeftButton);
    QVERIFY(w->historyGrid()->isVisibleTo(w.get()));
    // A: the period's posted documents (not December's result, not the unposted one).
    QVERIFY(w->list()->locate(QStringLiteral("KD_ITEM"), QStringLiteral("10.00001")));
    QCOMPARE(w->LblRiwayat->text(), QStringLiteral("Dalam Proses : SC BENANG A"));
    QStringList notes;
    for (int r = 0; r < w->history()->recordCount(); ++r)
        notes << w->history()->value(r, QStringLiteral("NO_NOTA")).toString();
    QCOMPARE(notes, (QStringList{"799-2501-00001", "799-2501-00003", "791-2501-00002"}));
    QCOMPARE(w->history()->value(0, QStringLiteral("KETERANGAN")).toString(),
             QStringLiteral("uji_op: uji 799"));
    QCOMPARE(w->historyGrid()->footerText(QStringLiteral("QTY_OUT")),
             DisplayFormat::formatNumber(60, QStringLiteral("#,0.00")));
    // The chart: every day, the opening carried, the row's closing balance on the last day.
    const QList<InfoRules::Day> days = w->chartDays();
    QCOMPARE(days.size(), 31);
    QCOMPARE(QString::number(days.at(0).closing, 'f', 2), QStringLiteral("581.44"));
    QCOMPARE(days.at(4).in, 20.0);
    QCOMPARE(QString::number(days.last().closing, 'f', 2), QStringLiteral("541.44"));
    QCOMPARE(w->chartView()->chart()->series().size(), 3);
    // B: the preparation system's voucher with its own number and text.
    QVERIFY(w->list()->locate(QStringLiteral("KD_ITEM"), QStringLiteral("10.00002")));
    QCOMPARE(w->history()->recordCount(), 3);
    const QString voucher = w->history()->value(0, QStringLiteral("NO_NOTA")).toString();
    QVERIFY2(voucher.startsWith(QStringLiteral("BON-NBB-")), qPrintable(voucher));
    QCOMPARE(w->history()->value(0, QStringLiteral("KETERANGAN")).toString(),
             QStringLiteral("PERSIAPAN: Bon PG.B1 bagian H/A"));

    // "Hasil Proses": its own history of the row.
    w->findChildren<QRadioButton*>().at(1)->click();
    QVERIFY(w->refresh());
    QVERIFY(w->list()->locate(QStringLiteral("KD_ITEM"), QStringLiteral("10.00001")));
    QCOMPARE(w->LblRiwayat->text(), QStringLiteral("Hasil Proses : SC BENANG A"));
    // A's five posted movements here are the 31 Jan 791, the 794, KOREKSI2_IN, PROSES_ULANG_IN and
    // KEMITRAAN_OUT. QTY_IN2 totals 40 + 2 + 1 = 43 pcs, and the chart ends at the row's 94.
    QCOMPARE(w->history()->recordCount(), 5);
    QCOMPARE(w->historyGrid()->footerText(QStringLiteral("QTY_IN2")),
             DisplayFormat::formatNumber(43, QStringLiteral("#,0.00")));
    QCOMPARE(w->chartDays().last().closing, 94.0);
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join(u'|')));

    // Only when WIP_SHOTS names a folder are screenshots of both kinds saved there; the waits let
    // the window paint first.
    if (!qEnvironmentVariableIsEmpty("WIP_SHOTS")) {
        const QString dir = qEnvironmentVariable("WIP_SHOTS");
        QTest::qWait(300);
        w->grab().save(dir + QStringLiteral("/hasil.png"));
        w->findChildren<QRadioButton*>().at(0)->click();
        QVERIFY(w->refresh());
        QVERIFY(w->list()->locate(QStringLiteral("KD_ITEM"), QStringLiteral("10.00001")));
        QTest::qWait(300);
        w->grab().save(dir + QStringLiteral("/dalam.png"));
    }
}

// Entering the query mode unchecks and hides the history. The criteria then act on the rows the
// session already holds.
void TestWipSoftcone::queryByExample() {
    MessageRecorder rec;
    auto w = openWindow(QDate(2025, 1, 1), QDate(2025, 1, 31));
    QVERIFY(w->refresh());
    QTest::mouseClick(w->CbRiwayat, Qt::LeftButton);
    QVERIFY(w->CbRiwayat->isChecked());
    // "Mode &Cari": the example row over the list, the history hidden.
    QTest::mouseClick(w->BtnModeCari, Qt::LeftButton);
    QVERIFY(w->isQueryMode());
    QVERIFY(!w->CbRiwayat->isChecked());
    QVERIFY(!w->historyGrid()->isVisibleTo(w.get()));
    QueryRow* row = w->queryRow();
    const int column = int(row->fields().indexOf(QStringLiteral("KD_ITEM")));
    QVERIFY(column >= 0);
    row->setItem(0, column, new QTableWidgetItem(QStringLiteral("10.00002")));
    // "&Oke" reads the list with the criteria (the session's rows, no new fill).
    QTest::mouseClick(w->BtnOke, Qt::LeftButton);
    QCOMPARE(shownItems(*w), QStringList{"10.00002"});
    QVERIFY(w->LblFilter->isVisibleTo(w.get()));
    // Typed text is bound, never SQL.
    QTest::mouseClick(w->BtnModeCari, Qt::LeftButton);
    QVERIFY(w->isQueryMode());
    // The quote-laden text matches no item code, so no row is shown.
    row->setItem(0, column, new QTableWidgetItem(QStringLiteral("x' or '1'='1")));
    QTest::mouseClick(w->BtnOke, Qt::LeftButton);
    QCOMPARE(shownItems(*w), QStringList());
    // A press while in the mode: the criteria cleared, every row again.
    QTest::mouseClick(w->BtnModeCari, Qt::LeftButton);
    QVERIFY(w->isQueryMode());
    QTest::mouseClick(w->BtnModeCari, Qt::LeftButton);
    QCOMPARE(shownItems(*w), (QStringList{"10.00001", "10.00002"}));
    QVERIFY(!w->LblFilter->isVisibleTo(w.get()));
    // Applied criteria (named in the red line) hold until a refresh lists every row again.
    row->setItem(0, column, new QTableWidgetItem(QStringLiteral("10.00001")));
    QTest::mouseClick(w->BtnOke, Qt::LeftButton);
    QVERIFY(!w->isQueryMode());
    QCOMPARE(shownItems(*w), QStringList{"10.00001"});
    QVERIFY(w->LblFilter->isVisibleTo(w.get()));
    // A refresh drops the applied criteria and hides the red filter line.
    QVERIFY(w->refresh());
    QCOMPARE(shownItems(*w), (QStringList{"10.00001", "10.00002"}));
    QVERIFY(!w->LblFilter->isVisibleTo(w.get()));
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join(u'|')));
}

void TestWipSoftcone::exportAndPrintouts() {
    MessageRecorder rec;
    auto w = openWindow(QDate(2025, 1, 1), QDate(2025, 1, 31));
    // Nothing read yet: nothing to print.
    QTest::mouseClick(w->BtnPrintHarian, Qt::LeftButton);
    QCOMPARE(rec.messages, QStringList{"Tabel belum di-OPEN !"});
    QVERIFY(!w->BtnPrint->isVisibleTo(w.get()));
    QVERIFY(w->refresh());

    // Export: the rows shown under the kind's title, named after the header and the dates.
    rec.clear();
    QTemporaryDir dir;
    // SaveTo supplies the target path for the export and keeps the path the window suggested,
    // which must be built from the header and the two date texts.
    SaveTo save(dir.filePath(QStringLiteral("wip.xlK")));
    QVERIFY(w->exportList());
    QCOMPARE(rec.messages, QStringList{"Simpan Sukses !"});
    QCOMPARE(QFileInfo(save.suggestedPath).fileName(),
             QStringLiteral("%1 %2 sd %3.xlK")
                 .arg(w->PanelHeader->text(), w->TglAwal->text(), w->TglAkhir->text()));
    QFile file(dir.filePath(QStringLiteral("wip.xlK")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The exported file is read as Latin-1. It holds the kind's title and B, but not D, because D
    // is hidden by the filter.
    const QString sylk = QString::fromLatin1(file.readAll());
    QVERIFY(sylk.contains(QStringLiteral("\"DALAM PRODUKSI SOFTCONES\"")));
    QVERIFY(sylk.contains(QStringLiteral("\"SC BENANG B\"")));
    QVERIFY(!sylk.contains(QStringLiteral("SC BENANG D")));

    // The monthly report: heading, period, a line per row shown, the totals, the signatures of
    // "L01" and the preparer's full name.
    const QString month = pageTexts(w->monthlyPrintout());
    // QTest::qFail records a failure without leaving the case, so the result is returned and the
    // loops stop at the first missing text; the message carries the whole page text.
    auto has = [&](const QString& all, const QString& text) {
        if (!all.contains(text))
            QTest::qFail(qPrintable(QStringLiteral("missing \"%1\" in:\n%2").arg(text, all)),
                         __FILE__, __LINE__);
        return all.contains(text);
    };
    // The totals are printed as 816.32 kg to two decimals and 816.32/181.44 bales to three. The
    // preparer is the full name from the ini file, while the signatories come from transaksi row
    // L01.
    const QStringList monthly{
        "Laporan Produksi Softcone",
        "Periode: 01/01/2025 s/d 31/01/2025",
        "KODE",
        "NAMA ITEM",
        "PEMASUKAN",
        "PENGELUARAN",
        "BON GREY",
        "RETUR GD. WARNA",
        "HASIL PRODUKSI",
        "DIAMBIL GD. WARNA",
        "SC BENANG A",
        "SC BENANG B",
        "TOTAL",
        DisplayFormat::formatNumber(816.32, QStringLiteral("#,0.00")),
        DisplayFormat::formatNumber(816.32 / 181.44, QStringLiteral("#,0.000")),
        DisplayFormat::formatNumber(541.44 / 181.44, QStringLiteral("#,0.000")),
        "Pekalongan, " + DisplayFormat::formatDate(QDate(2025, 1, 31), "dd mmmm yyyy"),
        "Mengetahui",
        "Agus Prasetyo",
        "Manajer Produksi",
        "Dibuat Oleh",
        "Rina Kartika Dewi",
        "Admin MIS Dyeing"};
    for (const QString& t : monthly)
        if (!has(month, t))
            return;
    // D, hidden by the filter, must not reach the monthly printout.
    QVERIFY(!month.contains(QStringLiteral("SC BENANG D")));

    // The daily report: PRODUKSI the yarn wound, LAINNYA the other movements net.
    //   A: AWAL 581.44, PRODUKSI 50, LAINNYA 20 - 10 = 10, AKHIR 541.44
    //   B: AWAL 0, PRODUKSI 100, LAINNYA 362.88 + 12 = 374.88, AKHIR 274.88
    const QString day = pageTexts(w->dailyPrintout());
    // The daily heading and document number come from row L01. Its preparer is L01's second
    // signatory as stored, not the ini file's full name. The totals are LAINNYA 10 + 374.88 =
    // 384.88 and PRODUKSI 50 + 100 = 150.
    const QStringList daily{
        "PT. UJI TEKSTIL",
        "No. Doc : FM-PRD-10-07",
        "LAPORAN WIP SOFTCONE",
        DisplayFormat::formatDate(QDate(2025, 1, 31), "dd mmmm yyyy"),
        "NO",
        "BENANG",
        "AWAL",
        "PRODUKSI",
        "LAINNYA",
        "AKHIR",
        "Spring",
        "SC BENANG A",
        DisplayFormat::formatNumber(10, QStringLiteral("#,0.00")),
        DisplayFormat::formatNumber(374.88, QStringLiteral("#,0.00")),
        DisplayFormat::formatNumber(384.88, QStringLiteral("#,0.00")), // LAINNYA total
        DisplayFormat::formatNumber(150, QStringLiteral("#,0.00")),    // PRODUKSI total
        "Mengetahui,",
        "Agus Prasetyo",
        "Manajer Produksi",
        "Dibuat Oleh,",
        "Rina Kartika",
        "Admin MIS Dyeing"};
    for (const QString& t : daily)
        if (!has(day, t))
            return;

    // With WIP_SHOTS set, both printouts are also saved as PDF files in that folder.
    if (!qEnvironmentVariableIsEmpty("WIP_SHOTS")) {
        const QString out = qEnvironmentVariable("WIP_SHOTS");
        QVERIFY(report::savePdf(w->monthlyPrintout(), out + QStringLiteral("/bulanan.pdf")));
        QVERIFY(report::savePdf(w->dailyPrintout(), out + QStringLiteral("/harian.pdf")));
    }
}

// Starts from an empty registry with only this window's opener registered, and clears it again at
// the end so no other case sees that registration. The menu entry must open the window inside the
// MDI area with kHeader as header, its upper-case form as title, location "10" and kind 0.
void TestWipSoftcone::opensFromTheMenu() {
    MessageRecorder rec;
    WindowRegistry::clear();
    TInfoRealisasiPOFrm::registerOpener();
    QMdiArea mdi;
    const MenuCatalog::Entry* entry = MenuCatalog::find(QStringLiteral("InfoMutasiHasilProduksi1"));
    QVERIFY(entry);
    auto* w =
        qobject_cast<TInfoRealisasiPOFrm*>(WindowRegistry::open(*entry, entry->caption, &mdi));
    QVERIFY(w);
    QCOMPARE(w->PanelHeader->text(), kHeader);
    QCOMPARE(w->windowTitle(), kHeader.toUpper());
    QCOMPARE(w->kdLokasi(), QStringLiteral("10"));
    QCOMPARE(w->currentKind(), 0);
    mdi.closeAllSubWindows();
    WindowRegistry::clear();
}

// Runs the fill procedure on the session's own connection; its view then shows three rows to this
// session.
void TestWipSoftcone::workTablesBelongToTheSession() {
    QVERIFY(
        run(m_dm->OS(), QStringLiteral("select korvan_db3.proc_temp_mutasi_softcone0('2025-01-01', "
                                       "'2025-01-31')"))
            .ok);
    QCOMPARE(
        scalar(m_dm->OS(), QStringLiteral("select count(*) from korvan_db3.vmutasisoft0")).toInt(),
        3);
    // Another session of an operator sees none of these rows and cannot read the base table.
    const QString other = createLogin(*m_db, QStringLiteral("op2"), QStringLiteral("op2-pass"));
    m_roles << other;
    {
        // Inside the block the other session sees no rows through the view and can neither read
        // from nor delete from the base work tables.
        QSqlDatabase db = m_db->connectAs(other, QStringLiteral("op2-pass"), QStringLiteral("op2"));
        QCOMPARE(scalar(db, QStringLiteral("select count(*) from korvan_db3.vmutasisoft0")).toInt(),
                 0);
        QVERIFY(
            !run(db, QStringLiteral("select * from korvan_db3.temp_mutasi_softcone0_kerja")).ok);
        QVERIFY(!run(db, QStringLiteral("delete from korvan_db3.temp_mutasi_softcone1_kerja")).ok);
        db.close();
    }
    // The connection is removed only after the block has destroyed its QSqlDatabase handle; Qt
    // warns when a connection that is still referenced is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("op2"));
}

// Creates the application object Qt's widgets need and runs each private slot in declaration
// order; the moc include is required because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestWipSoftcone)
#include "tst_wipsoftcone.moc"
