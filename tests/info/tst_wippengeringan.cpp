// "Info WIP Pengeringan" on a small ledger with hand-computed figures: both kinds across a month
// and a year boundary, the closing balance against the ledger, the filter, the history and the
// chart, the header per kind, and the printouts' text.
#include "../production/ProductionFixture.h"
#include "data/DataSet.h"
#include "documents/QueryRow.h"
#include "info/InfoWIPPengeringan.h"
#include "reports/ReportEngine.h"
#include "widgets/DatePicker.h"
#include "widgets/DbGrid.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>

using namespace production_test;

namespace {

// The drying line 22.00001 (dyeing item 21.00001 hands over to it), 22.00002 only an opening.
//   795 21.00001 22-10000 <- 21-00000  2024-11-20      100 kg / 80 pcs
//   793 22.00001 22-00000              2024-12-10       40    / 32
//   796 22.00001 22-00000 -> 30-10000  2024-12-20  out  30    / 24
//   795 21.00001 22-10000 <- 21-00000  2024-12-31 22h   50    / 40   (last hour of December)
//   795 21.00001 22-10000 <- 21-20000  2025-01-05       10    / 8    (other source: reprocess)
//   807 22.00001 22-00000              2025-01-10       +3    / +2
//   793 22.00001 22-00000              2025-01-15       60    / 48
//   807 22.00001 22-10000              2025-01-20       -2    / -1
//   796 22.00001 22-00000 -> 30-10000  2025-01-25  out  20    / 16
//   796 22.00001 22-00000 -> 21-10000  2025-01-26  out   4    / 3    (back for reprocessing)
//   807 22.00001 22-00000              2025-01-28       -1    / -1
//   793 22.00001 22-00000              2025-01-31 23:30  5    / 4    (last day counts whole)
//   795 21.00001 22-10000 <- 21-00000  2025-02-01      999    / 999  (after the period)
//   793 22.00002 22-00000              2024-06-01        7    / 5
//
// January 2025, Dalam Proses 22.00001: AWAL 100-40+50 = 110 / 80-32+40 = 88; IN_ST 0; IN_REPRO
//   10 / 8; OUT_HP 60+5 = 65 / 52; OUT_KOREKSI 2 / 1; AKHIR 53 / 43.
// December 2024: AWAL 100 / 80, IN_ST 50 / 40, OUT_HP 40 / 32, AKHIR 110 / 88.
// 15-31 January 2025: AWAL 110+10 = 120 / 96, OUT_HP 65 / 52, OUT_KOREKSI 2 / 1, AKHIR 53 / 43.
// January 2025, Hasil Proses 22.00001: AWAL 40-30 = 10 / 8; IN_HP 65 / 52; IN_KOREKSI 3 / 2;
//   OUT_ST 20 / 16; OUT_REPRO 4 / 3; OUT_KOREKSI 1 / 1; AKHIR 53 / 42. 22.00002: AWAL = AKHIR 7 / 5.
struct Move {
    // Transaction code of the movement; initTestCase treats "807" as a correction, and also uses
    // the code as the prefix of the document number.
    const char* trx;
    const char* item;
    const char* place;
    const char* from; // kd_sub_lokasi2
    const char* at;
    double kg;        // signed: negative goes out (807: a signed correction in)
    double pcs;
};
// The array order is significant: a row's position n (from 1) gives its document key and the
// suffix of its number. The later history checks, such as "793-007" for the seventh row, depend on
// that position, so new rows belong at the end.
const Move kMoves[] = {
    {"795", "21.00001", "22-10000", "21-00000", "2024-11-20 08:00", 100, 80},
    {"793", "22.00001", "22-00000", nullptr, "2024-12-10 08:00", 40, 32},
    {"796", "22.00001", "22-00000", "30-10000", "2024-12-20 08:00", -30, -24},
    {"795", "21.00001", "22-10000", "21-00000", "2024-12-31 22:00", 50, 40},
    {"795", "21.00001", "22-10000", "21-20000", "2025-01-05 08:00", 10, 8},
    {"807", "22.00001", "22-00000", nullptr, "2025-01-10 08:00", 3, 2},
    {"793", "22.00001", "22-00000", nullptr, "2025-01-15 08:00", 60, 48},
    {"807", "22.00001", "22-10000", nullptr, "2025-01-20 08:00", -2, -1},
    {"796", "22.00001", "22-00000", "30-10000", "2025-01-25 08:00", -20, -16},
    {"796", "22.00001", "22-00000", "21-10000", "2025-01-26 08:00", -4, -3},
    {"807", "22.00001", "22-00000", nullptr, "2025-01-28 08:00", -1, -1},
    {"793", "22.00001", "22-00000", nullptr, "2025-01-31 23:30", 5, 4},
    {"795", "21.00001", "22-10000", "21-00000", "2025-02-01 00:00", 999, 999},
    {"793", "22.00002", "22-00000", nullptr, "2024-06-01 08:00", 7, 5},
};

using Figures = QMap<QString, double>;

} // namespace

// QtTest runs the private slots in declaration order, with initTestCase before all others and
// cleanupTestCase after them. Each slot opens its own window but reads the same ledger.
class TestWipPengeringan : public QObject, public ProductionFixture {
    Q_OBJECT
private slots:
    // Builds the database, the company file, the master rows and the ledger once. Every expected
    // figure below is computed from that ledger.
    void initTestCase();
    void cleanupTestCase();
    // Supplies one row per kind, period and item; figures() runs once for each row.
    void figures_data();
    void figures();
    void closingEqualsTheLedger();
    void workTablesBelongToTheSession();
    void filterHistoryAndChart();
    void headerFollowsTheKind();
    void queryByExample();
    void printouts();

private:
    // Returns null if the window cannot be opened, so each caller checks it with QVERIFY before
    // using it.
    TInfoWIPPengeringanFrm* openWindow();
    // Collects every numeric column of the listed row for item. The result is empty when the item
    // is not listed. If the item appeared twice, the later row's values would overwrite the
    // earlier ones.
    Figures row(TInfoWIPPengeringanFrm& w, const QString& item);
    // Builds the printout and joins the texts of all its pages with newlines, so the checks can
    // use contains() whatever the layout.
    QString printedText(const report::Printout& p);
};

void TestWipPengeringan::initTestCase() {
    // The company file is written into this directory, so it has to exist first.
    QVERIFY(m_appDir.isValid());
    createDatabase(QStringLiteral("wippengeringan"));
    {
        // The printouts read this file. PERUSAHAAN gives the company line and KOTA gives the place
        // before the date. The key op_<database name> gives the full name printed under "Dibuat
        // Oleh,".
        QFile ini(m_appDir.path() + QStringLiteral("/Perusahaan.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[Perusahaan]\nPERUSAHAAN=PT TENUN CONTOH\nKOTA=Bandung\n"
                                 "[NamaLengkap]\nop_%1=Dewi Anggraini\n")
                      .arg(m_db->name())
                      .toUtf8());
    }
    // Master rows. Division 313 is used by logOn, and transaction L03 supplies the signatories and
    // the document code of the daily printout. The items are one dyeing code and two drying codes.
    // The menu right row for component InfoMutasiHasilProduksi2 grants browse and export but not
    // input, and headerFollowsTheKind checks the buttons against these rights.
    m_db->exec(QStringLiteral(
        "INSERT INTO korvan_db3.divisi (kd_div, nama_divisi, lvl) VALUES ('313', 'PENGERINGAN', 3);"
        "INSERT INTO korvan_db3.transaksi (kd_transaksi, prefix, nama_transaksi, ttd1, div1, jab1,"
        " div2, jab2, doc_iso) VALUES ('L03', 'KR', 'LAPORAN WIP PENGERINGAN', 'Hendra Wijaya',"
        " 'Mengetahui,', 'Manager Produksi', 'Dibuat Oleh,', 'Admin MIS Dyeing', 'F/KR/L03-00');"
        "INSERT INTO korvan_db3.satuan (kd_satuan, satuan) VALUES ('KG', 'KILOGRAM');"
        "INSERT INTO korvan_db3.kelompok (kd_kel, nama_kelompok, kd_jns_item) VALUES"
        " ('21', 'CELUP', '21'), ('22', 'KERING', '22');"
        "INSERT INTO korvan_db3.sub_kelompok (kd_sub_kel, nama_sub_kelompok, kd_kel) VALUES"
        " ('C20', 'CD 20/1', '21'), ('K20', 'CD 20/1', '22');"
        "INSERT INTO korvan_db3.item (kd_item, kd_jns_item, kd_sub_kel, kd_kel, kd_satuan,"
        " nama_item, rasio, rasio2) VALUES"
        " ('21.00001', '21', 'C20', '21', 'KG', 'CELUP CD 20/1', 1.25, 0),"
        " ('22.00001', '22', 'K20', '22', 'KG', 'KERING CD 20/1', 1.25, 0),"
        " ('22.00002', '22', 'K20', '22', 'KG', 'KERING CD 30/1', 1.4, 0);"
        "INSERT INTO korvan_db3.menu_tipe (tipe) VALUES ('OPR');"
        "INSERT INTO korvan_db3.menu_tipe_detail (tipe, nama_component, nama_menu, lvl, hak_browse,"
        " hak_input, hak_export, hak_design) VALUES ('OPR', 'InfoMutasiHasilProduksi2',"
        " 'Info WIP Pengeringan', 0, '1', '0', '1', '1');"));
    // The documents (for the history) and their movements, as postings write them.
    QString docs = QStringLiteral(
        "INSERT INTO korvan_db3.bukti (ibukti, kd_transaksi, tgl, no_nota, ispost, opr_insert,"
        " keterangan) VALUES ");
    // One ledger row per Move, inserted together with its document in bukti under the same key.
    QString moves = QStringLiteral(
        "INSERT INTO korvan_db3.gd_stok (kd_item, kd_sub_lokasi, kd_lokasi, jns_lokasi, tgl,"
        " qty_in, qty_out, qty_in2, qty_out2, kd_sub_lokasi2, jns_koreksi, kd_transaksi, no_nota,"
        " sumber, ibukti, ibukti_detail, urut) VALUES ");
    // n runs from 1, so the first move gets key kFixtureKey + 1 and number "795-001".
    int n = 0;
    for (const Move& m : kMoves) {
        ++n;
        // The same key is written to bukti.ibukti and to both ibukti and ibukti_detail of the
        // movement, which ties each movement to its document for the history.
        const QString key = QString::number(kFixtureKey + n);
        // The counter is zero-padded to width 3; the seventh move, code 793, becomes "793-007".
        const QString nota = QStringLiteral("%1-%2").arg(QLatin1String(m.trx)).arg(n, 3, 10, QChar(u'0'));
        // A correction is always written into qty_in, keeping its sign. For example, -2 is stored
        // as qty_in -2 with qty_out 0, rather than being moved to the out column.
        const bool koreksi = QLatin1String(m.trx) == QLatin1String("807");
        // Any other negative amount goes to qty_out as a positive number. For example, the 796 row
        // with -30 kg is stored as qty_out 30 and qty_in2 0.
        const bool in = koreksi || m.kg > 0;
        const QString place = QLatin1String(m.place);
        // The first row has no leading comma. Every document is posted, by operator 'op', with the
        // note 'dok n'. The history later shows that note as "op: dok 7".
        docs += QStringLiteral("%1(%2, '%3', '%4', '%5', '1', 'op', 'dok %6')")
                    .arg(n > 1 ? QStringLiteral(", ") : QString(), key, QLatin1String(m.trx),
                         QLatin1String(m.at), nota, QString::number(n));
        // The location code is always '22'. jns_lokasi is PROSES for 22-10000 and LOKASI for any
        // other place. The values are split over two arg() calls because one multi-argument call
        // fills at most nine placeholders: the first fills %1 to %9, and the second then fills %10
        // to %14 in order. The key fills %14 twice.
        moves += QStringLiteral("%1('%2', '%3', '22', '%4', '%5', %6, %7, %8, %9, %10, %11, '%12',"
                                " '%13', 'BUKTI', %14, %14, 1)")
                     .arg(n > 1 ? QStringLiteral(", ") : QString(), QLatin1String(m.item), place,
                          place == QLatin1String("22-10000") ? QStringLiteral("PROSES")
                                                             : QStringLiteral("LOKASI"),
                          QLatin1String(m.at), QString::number(in ? m.kg : 0),
                          QString::number(in ? 0 : -m.kg), QString::number(in ? m.pcs : 0),
                          QString::number(in ? 0 : -m.pcs))
                     .arg(m.from ? QStringLiteral("'%1'").arg(QLatin1String(m.from))
                                 : QStringLiteral("NULL"),
                          koreksi ? QStringLiteral("'KOREKSI3'") : QStringLiteral("NULL"),
                          QLatin1String(m.trx), nota, key);
    }
    // Documents are written before the movements that refer to them.
    writeUnguarded(docs, {});
    writeUnguarded(moves, {});
    QString error;
    // Logs on in division 313. On failure, the error text becomes the failure message.
    QVERIFY2(logOn(QStringLiteral("313"), &error), qPrintable(error));
    // Registered before any slot opens the window through the menu in openWindow.
    TInfoWIPPengeringanFrm::registerOpener();
}

void TestWipPengeringan::cleanupTestCase() {
    // Removes the database that initTestCase created.
    dropDatabase();
}

TInfoWIPPengeringanFrm* TestWipPengeringan::openWindow() {
    // Opened through the menu entry whose component matches the right row seeded above, at 1500 by
    // 700.
    auto* w = WindowDriver::openFromMenu<TInfoWIPPengeringanFrm>(QStringLiteral("InfoMutasiHasilProduksi2"),
                                                   {1500, 700});
    // With delete-on-close off, a close from inside the window leaves the object in place while
    // the slot still reads it.
    if (w)
        w->setAttribute(Qt::WA_DeleteOnClose, false);
    return w;
}

Figures TestWipPengeringan::row(TInfoWIPPengeringanFrm& w, const QString& item) {
    Figures f;
    const DataSet& ds = *w.list();
    for (int r = 0; r < ds.recordCount(); ++r) {
        // Rows of other items are skipped; only the row of the requested item is read.
        if (ds.value(r, QStringLiteral("KD_ITEM")).toString() != item)
            continue;
        for (int i = 0; i < ds.fieldCount(); ++i)
            if (ds.fieldAt(i).isNumeric())
                f.insert(ds.fieldAt(i).name, ds.value(r, ds.fieldAt(i).name).toDouble());
    }
    return f;
}

QString TestWipPengeringan::printedText(const report::Printout& p) {
    QStringList texts;
    // build() lays out the whole printout on each call, so repeated calls reflect the window's
    // current kind and period.
    for (const report::Page& page : p.build().pages)
        texts << page.texts();
    return texts.join(u'\n');
}

// Kind 0 is "Dalam Proses" and kind 1 is "Hasil Proses", as the header checks show. Only the keys
// listed in a row are compared, so a short row checks only some of the figures.
void TestWipPengeringan::figures_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("item");
    QTest::addColumn<Figures>("expected");
    // Closing balance: 110 + 0 + 10 - 65 - 2 = 53 kg and 88 + 8 - 52 - 1 = 43 pcs. The hand-over
    // of 1 February (999) falls outside the period.
    QTest::newRow("dalam proses, January")
        << 0 << QDate(2025, 1, 1) << QDate(2025, 1, 31) << "22.00001"
        << Figures{{"AWAL_KG", 110}, {"AWAL_PCS", 88}, {"IN_ST_KG", 0}, {"IN_ST_PCS", 0},
                   {"IN_REPRO_KG", 10}, {"IN_REPRO_PCS", 8}, {"OUT_HP_KG", 65},
                   {"OUT_HP_PCS", 52}, {"OUT_KOREKSI_KG", 2}, {"OUT_KOREKSI_PCS", 1},
                   {"AKHIR_KG", 53}, {"AKHIR_PCS", 43}};
    QTest::newRow("dalam proses, December")
        << 0 << QDate(2024, 12, 1) << QDate(2024, 12, 31) << "22.00001"
        << Figures{{"AWAL_KG", 100}, {"AWAL_PCS", 80}, {"IN_ST_KG", 50}, {"IN_ST_PCS", 40},
                   {"IN_REPRO_KG", 0}, {"IN_REPRO_PCS", 0}, {"OUT_HP_KG", 40},
                   {"OUT_HP_PCS", 32}, {"OUT_KOREKSI_KG", 0}, {"OUT_KOREKSI_PCS", 0},
                   {"AKHIR_KG", 110}, {"AKHIR_PCS", 88}};
    // The reprocess of 5 January is already in the opening, so AWAL is 110 + 10 = 120 and IN_REPRO
    // is 0.
    QTest::newRow("dalam proses, from the middle of January")
        << 0 << QDate(2025, 1, 15) << QDate(2025, 1, 31) << "22.00001"
        << Figures{{"AWAL_KG", 120}, {"AWAL_PCS", 96}, {"IN_REPRO_KG", 0}, {"OUT_HP_KG", 65},
                   {"OUT_HP_PCS", 52}, {"OUT_KOREKSI_KG", 2}, {"AKHIR_KG", 53},
                   {"AKHIR_PCS", 43}};
    // Closing balance: 10 + 65 + 3 - 20 - 4 - 1 = 53 kg and 8 + 52 + 2 - 16 - 3 - 1 = 42 pcs.
    QTest::newRow("hasil proses, January")
        << 1 << QDate(2025, 1, 1) << QDate(2025, 1, 31) << "22.00001"
        << Figures{{"AWAL_KG", 10}, {"AWAL_PCS", 8}, {"IN_HP_KG", 65}, {"IN_HP_PCS", 52},
                   {"IN_KOREKSI_KG", 3}, {"IN_KOREKSI_PCS", 2}, {"OUT_ST_KG", 20},
                   {"OUT_ST_PCS", 16}, {"OUT_REPRO_KG", 4}, {"OUT_REPRO_PCS", 3},
                   {"OUT_KOREKSI_KG", 1}, {"OUT_KOREKSI_PCS", 1}, {"AKHIR_KG", 53},
                   {"AKHIR_PCS", 42}};
    // 22.00002 moved only in June 2024, so its opening and closing are the same and it is still
    // listed.
    QTest::newRow("hasil proses, only an opening")
        << 1 << QDate(2025, 1, 1) << QDate(2025, 1, 31) << "22.00002"
        << Figures{{"AWAL_KG", 7}, {"AWAL_PCS", 5}, {"IN_HP_KG", 0}, {"AKHIR_KG", 7},
                   {"AKHIR_PCS", 5}};
    // 22-00000 had no stock before 10 December, so AWAL is 0 and the closing is 40 - 30 = 10 kg.
    QTest::newRow("hasil proses, December")
        << 1 << QDate(2024, 12, 1) << QDate(2024, 12, 31) << "22.00001"
        << Figures{{"AWAL_KG", 0}, {"IN_HP_KG", 40}, {"IN_HP_PCS", 32}, {"OUT_ST_KG", 30},
                   {"OUT_ST_PCS", 24}, {"AKHIR_KG", 10}, {"AKHIR_PCS", 8}};
}

void TestWipPengeringan::figures() {
    QFETCH(int, kind);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QString, item);
    QFETCH(Figures, expected);
    // Records any message the window shows; a refresh that succeeds must show none.
    MessageRecorder rec;
    QPointer<TInfoWIPPengeringanFrm> w = openWindow();
    QVERIFY(w);
    // The kind is set before the period, and the refresh goes through a click on BtnRefresh rather
    // than through refresh().
    w->setCurrentKind(kind);
    w->setPeriod(start, end);
    QTest::mouseClick(w->BtnRefresh, Qt::LeftButton);
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join(u'|')));
    const Figures got = row(*w, item);
    // An empty map means the item is not listed at all, which is reported separately from a wrong
    // figure.
    QVERIFY2(!got.isEmpty(), "the item is not listed");
    // Both sides are shifted by 1 because qFuzzyCompare never accepts a comparison against exactly
    // 0. A key absent from the window reads as -999 and so fails with its name in the message.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(qFuzzyCompare(1 + got.value(it.key(), -999), 1 + it.value()),
                 qPrintable(QStringLiteral("%1: %2, expected %3")
                                .arg(it.key())
                                .arg(got.value(it.key(), -999))
                                .arg(it.value())));
    closeQuietly(w);
}

void TestWipPengeringan::closingEqualsTheLedger() {
    // Every period end: the closing balance per line equals the ledger's position at the end of
    // that day ("Hasil Proses": the stock of 22-00000; "Dalam Proses": what stok_pengeringan
    // counts, with the place's other movements and corrections).
    MessageRecorder rec;
    QPointer<TInfoWIPPengeringanFrm> w = openWindow();
    QVERIFY(w);
    // Kind 0 adds the net movement of 22-10000 for every item that item_pengeringan maps to
    // 22.00001, and subtracts the net of 793 as stock leaving the process. The other 22-00000 rows
    // count 0. For 31 January this gives 100 + 50 + 10 - 2 - (40 + 60 + 5) = 53. Kind 1 is the net
    // stock of 22-00000. The bound "< end + 1" includes the whole end day, such as the 23:30 row.
    const QString ledger[2] = {
        QStringLiteral("SELECT coalesce(sum(CASE WHEN kd_sub_lokasi = '22-10000' THEN qty_in - qty_out"
                       " WHEN kd_transaksi = '793' THEN qty_out - qty_in ELSE 0 END), 0)"
                       " FROM korvan_db3.gd_stok WHERE korvan_db3.item_pengeringan(kd_item) = '22.00001'"
                       " AND tgl < DATE '%1' + 1"),
        QStringLiteral("SELECT coalesce(sum(qty_in - qty_out), 0) FROM korvan_db3.gd_stok"
                       " WHERE kd_item = '22.00001' AND kd_sub_lokasi = '22-00000'"
                       " AND tgl < DATE '%1' + 1")};
    // Eight cases, two kinds by four month ends. Each period runs from the first of the end's
    // month.
    for (int kind : {0, 1})
        for (const QDate& end : {QDate(2024, 12, 31), QDate(2025, 1, 20), QDate(2025, 1, 31),
                                 QDate(2025, 2, 28)}) {
            w->setCurrentKind(kind);
            w->setPeriod(QDate(end.year(), end.month(), 1), end);
            QVERIFY(w->refresh());
            const double expected =
                dbText(ledger[kind].arg(end.toString(Qt::ISODate))).toDouble();
            QCOMPARE(row(*w, QStringLiteral("22.00001")).value(QStringLiteral("AKHIR_KG")),
                     expected);
        }
    // stok_pengeringan, the drying lookup's ledger term, is the same position without the other
    // sources and the corrections of 22-10000 (+10 from 21-20000, -2 corrected).
    w->setCurrentKind(0);
    // In February the ledger position is 1157 - 105 = 1052 kg, because the 999 hand-over of 1
    // February is added.
    w->setPeriod(QDate(2025, 2, 1), QDate(2025, 2, 28));
    QVERIFY(w->refresh());
    const double lookup = dbText(QStringLiteral(
        "SELECT sum(qty) FROM korvan_db3.stok_pengeringan('22.00001', 0)")).toDouble();
    // 1044 = 1052 - 10 + 2. The lookup leaves out the 21-20000 reprocess and the 22-10000
    // correction.
    QCOMPARE(lookup, 1044.0);
    QCOMPARE(row(*w, QStringLiteral("22.00001")).value(QStringLiteral("AKHIR_KG")),
             lookup + 10 - 2);
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join(u'|')));
    closeQuietly(w);
}

void TestWipPengeringan::workTablesBelongToTheSession() {
    // Operators run the fillers and read the views; the base tables are closed to them, and a
    // session sees only the rows it filled.
    QSqlDatabase op = m_dm->OS();
    // A second session of the same operator. The work tables are expected to keep the two
    // sessions' rows apart.
    QSqlDatabase other = m_db->connectAs(m_op, m_password, QStringLiteral("op_other"));
    // Both base work tables refuse a direct read from the operator's session.
    for (const char* table : {"temp_mutasi_pengeringan0_kerja", "temp_mutasi_pengeringan1_kerja"})
        QVERIFY(!dbtest::run(op, QStringLiteral("SELECT count(*) FROM korvan_db3.%1")
                                     .arg(QLatin1String(table)))
                     .ok);
    // The operator may not call this filler directly; only the proc_ wrapper below is open to it.
    QVERIFY(!dbtest::run(op, QStringLiteral("SELECT korvan_db3.isi_mutasi_pengeringan(0,"
                                            " '2025-01-01', '2025-01-31')"))
                 .ok);
    const QString count = QStringLiteral("SELECT count(*) FROM korvan_db3.vmutasikering1");
    // January for this session, May 2024 for the other, each filled through the same wrapper.
    QVERIFY(dbtest::run(op, QStringLiteral("SELECT korvan_db3.proc_temp_mutasi_pengering1("
                                           "'2025-01-01', '2025-01-31')"))
                .ok);
    QVERIFY(dbtest::run(other, QStringLiteral("SELECT korvan_db3.proc_temp_mutasi_pengering1("
                                              "'2024-05-01', '2024-05-31')"))
                .ok);
    // Both drying items appear in January for this session.
    QCOMPARE(dbtest::scalar(op, count).toInt(), 2);
    QCOMPARE(dbtest::scalar(other, count).toInt(), 0); // nothing moved before June 2024
    // Equals the January "Hasil Proses" opening computed in figures_data: 40 - 30 = 10.
    QCOMPARE(dbtest::scalar(op, QStringLiteral("SELECT awal_kg FROM korvan_db3.vmutasikering1"
                                               " WHERE kd_item = '22.00001'"))
                 .toDouble(),
             10.0);
    // Closes the extra session; op stays open for the later slots.
    other.close();
}

void TestWipPengeringan::filterHistoryAndChart() {
    MessageRecorder rec;
    QPointer<TInfoWIPPengeringanFrm> w = openWindow();
    QVERIFY(w);
    w->setCurrentKind(1);
    w->setPeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));
    // In March the openings are 53 kg for 22.00001 and 7 kg for 22.00002.
    QVERIFY(w->refresh());
    // March: no movement; both lines have only their opening (shown, as AWAL is a figure).
    QVERIFY(!w->CbFilter->isChecked());
    // With the filter off and then on, both lines stay listed.
    QCOMPARE(w->shownRowCount(), 2);
    w->setFilterOn(true);
    QCOMPARE(w->shownRowCount(), 2);
    // A start after the end goes to the server unchanged: no movement, openings of the start.
    w->setPeriod(QDate(2025, 1, 31), QDate(2025, 1, 1));
    QVERIFY(w->refresh());
    QCOMPARE(row(*w, QStringLiteral("22.00001")).value(QStringLiteral("AWAL_KG")), 48.0);
    QCOMPARE(row(*w, QStringLiteral("22.00001")).value(QStringLiteral("IN_HP_KG")), 0.0);

    // History from the start day (documents before it and openings are not listed); the chart
    // every day of the period ending on the closing balance.
    w->setPeriod(QDate(2025, 1, 15), QDate(2025, 1, 31));
    QVERIFY(w->refresh());
    w->setHistoryShown(true);
    const DataSet& ds = *w->list();
    // list() returns a const set, so the const is cast away to move the current row to 22.00001.
    // The history follows that row.
    for (int r = 0; r < ds.recordCount(); ++r)
        if (ds.value(r, QStringLiteral("KD_ITEM")).toString() == QLatin1String("22.00001"))
            const_cast<DataSet&>(ds).setCurrentRow(r);
    QCOMPARE(w->LblRiwayat->text(), QStringLiteral("Hasil Proses :KERING CD 20/1"));
    QStringList notas;
    for (int r = 0; r < w->history()->recordCount(); ++r)
        notas << w->history()->value(r, QStringLiteral("NO_NOTA")).toString();
    // These are the 22-00000 rows of 22.00001 from 15 January on. 807-006 falls before the start,
    // and 807-008 belongs to 22-10000.
    QCOMPARE(notas, (QStringList{"793-007", "796-009", "796-010", "807-011", "793-012"}));
    QCOMPARE(w->history()->value(0, QStringLiteral("KETERANGAN")).toString(),
             QStringLiteral("op: dok 7"));
    // The history shows the -1 correction 807-011 as 1 out, even though the ledger stores it as
    // qty_in -1. This gives QTY_IN 60 + 5 = 65 and QTY_OUT 20 + 4 + 1 = 25.
    QCOMPARE(w->history()->sum(QStringLiteral("QTY_IN")), 65.0);
    QCOMPARE(w->history()->sum(QStringLiteral("QTY_OUT")), 25.0);
    const auto days = w->chartDays();
    // One point per day, 15 to 31 January inclusive, which is 17 days.
    QCOMPARE(days.size(), 17);
    QCOMPARE(days.first().closing, 13.0 + 60); // AWAL 13 (10 + 3 corrected on the 10th)
    QCOMPARE(days.last().closing, 53.0);
    QCOMPARE(days.last().in, 5.0);

    // "Dalam Proses" of the line: its dyeing code's hand-over counts as the line's (795-005), the
    // period's last day whole (793-012 at 23:30), nothing after it (795-013 at midnight).
    w->setCurrentKind(0);
    // For Dalam Proses, the hand-over 795-005 comes in under the dyeing code and is listed for the
    // drying line. The 793 rows are the outflow. The -2 correction 807-008 counts as 2 out, giving
    // QTY_OUT 60 + 2 + 5 = 67.
    w->setPeriod(QDate(2025, 1, 1), QDate(2025, 1, 31));
    QVERIFY(w->refresh());
    const DataSet& dalam = *w->list();
    for (int r = 0; r < dalam.recordCount(); ++r)
        if (dalam.value(r, QStringLiteral("KD_ITEM")).toString() == QLatin1String("22.00001"))
            const_cast<DataSet&>(dalam).setCurrentRow(r);
    notas.clear();
    for (int r = 0; r < w->history()->recordCount(); ++r)
        notas << w->history()->value(r, QStringLiteral("NO_NOTA")).toString();
    QCOMPARE(notas, (QStringList{"795-005", "793-007", "807-008", "793-012"}));
    QCOMPARE(w->history()->sum(QStringLiteral("QTY_IN")), 10.0);
    QCOMPARE(w->history()->sum(QStringLiteral("QTY_OUT")), 60.0 + 2 + 5);
    QCOMPARE(w->chartDays().last().closing, 53.0);
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join(u'|')));
    closeQuietly(w);
}

void TestWipPengeringan::headerFollowsTheKind() {
    QPointer<TInfoWIPPengeringanFrm> w = openWindow();
    QVERIFY(w);
    // A new window opens in kind 0, and its title and header say so.
    QCOMPARE(w->windowTitle(), QStringLiteral("INFO WIP PENGERINGAN - LAPORAN STOCK CELUP"));
    QCOMPARE(w->headerText(), QStringLiteral("Info WIP Pengeringan - LAPORAN STOCK CELUP"));
    // The location code is "22", the same as the one written into every ledger row.
    QCOMPARE(w->kdLokasi(), QStringLiteral("22"));
    w->setCurrentKind(1);
    QCOMPARE(w->headerText(), QStringLiteral("Info WIP Pengeringan - LAPORAN PRODUKSI CONEDYEING"));
    w->setCurrentKind(0);
    QCOMPARE(w->headerText(), QStringLiteral("Info WIP Pengeringan - LAPORAN STOCK CELUP"));
    // The button visibility follows the right row seeded in initTestCase.
    QVERIFY(w->BtnPrintHarian->isVisible());
    QVERIFY(w->BtnPrintBulanan->isVisible());
    QVERIFY(w->BtnExport->isVisible()); // export right
    QVERIFY(!w->BtnDesign->isVisible());
    QVERIFY(!w->BtnPrint->isVisible());
    // No hours rule in this window: a closed browse still reads.
    m_db->exec(QStringLiteral("UPDATE korvan_db1.hak_jam SET jam1 = '0000', jam2 = '2359'"));
    MessageRecorder rec;
    w->setPeriod(QDate(2025, 1, 1), QDate(2025, 1, 31));
    const bool ok = w->refresh();
    openAllHours();
    QVERIFY2(ok && rec.messages.isEmpty(), qPrintable(rec.messages.join(u'|')));
    // A title click orders and reads again; the closing balance is no order.
    QVERIFY(w->sortBy(QStringLiteral("AWAL_KG")));
    QCOMPARE(w->list()->value(0, QStringLiteral("KD_ITEM")).toString(), QStringLiteral("22.00002"));
    // A refused sort shows exactly one message, and the order of the list stays as it was.
    QVERIFY(!w->sortBy(QStringLiteral("AKHIR_KG")));
    QCOMPARE(rec.messages.size(), 1);
    QVERIFY(rec.messages.first().contains(
        QStringLiteral("Maaf, tidak bisa Urut menurut kolom AKHIR_KG !")));
    QCOMPARE(w->list()->value(0, QStringLiteral("KD_ITEM")).toString(), QStringLiteral("22.00002"));
    closeQuietly(w);
}

void TestWipPengeringan::queryByExample() {
    MessageRecorder rec;
    QPointer<TInfoWIPPengeringanFrm> w = openWindow();
    QVERIFY(w);
    w->setCurrentKind(1);
    w->setPeriod(QDate(2025, 1, 1), QDate(2025, 1, 31));
    QVERIFY(w->refresh());
    // Both drying items are listed before any criteria are typed.
    QCOMPARE(w->list()->recordCount(), 2);
    // "Mode &Cari" puts both lists into the mode; "&Oke" reads under the typed criteria, back to
    // whole-row selection, footers of the rows found.
    QTest::mouseClick(w->BtnModeCari, Qt::LeftButton);
    QVERIFY(w->isQueryMode(0));
    QVERIFY(w->isQueryMode(1));
    QueryRow* qbe = w->queryRow(1);
    // A column that is not in the query row would give -1, which the next check rejects.
    const int kode = int(qbe->fields().indexOf(QStringLiteral("KD_ITEM")));
    const int awal = int(qbe->fields().indexOf(QStringLiteral("AWAL_KG")));
    QVERIFY(kode >= 0 && awal >= 0);
    qbe->item(0, kode)->setText(QStringLiteral("22.0000%"));
    // The code pattern matches both items, and "<9" then drops 22.00001, whose opening is 10,
    // leaving 22.00002 with 7.
    qbe->item(0, awal)->setText(QStringLiteral("<9"));
    QTest::mouseClick(w->BtnOke, Qt::LeftButton);
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join(u'|')));
    QVERIFY(!w->isQueryMode(1));
    QVERIFY(!w->isQueryMode(0));
    QCOMPARE(w->list()->recordCount(), 1);
    QCOMPARE(w->list()->value(0, QStringLiteral("KD_ITEM")).toString(), QStringLiteral("22.00002"));
    // The footer shows the total of the rows found, in the current locale with four decimals: 7.
    QCOMPARE(w->grid()->footerText(QStringLiteral("AKHIR_KG")), QLocale().toString(7.0, 'f', 4));
    // The criteria hold over a title click; a value that does not fit its column is refused;
    // "Mode &Cari" twice clears them and reads everything again.
    QVERIFY(w->sortBy(QStringLiteral("NAMA_ITEM")));
    QCOMPARE(w->list()->recordCount(), 1);
    // This click enters query mode again so that the criteria can be edited.
    QTest::mouseClick(w->BtnModeCari, Qt::LeftButton);
    qbe->item(0, awal)->setText(QStringLiteral("banyak"));
    // A text that is not a number cannot go to the numeric column. The query is refused with
    // exactly one message.
    QVERIFY(!w->applyQuery());
    QCOMPARE(rec.messages.size(), 1);
    // A second click while in query mode clears the criteria and reads all rows again.
    QTest::mouseClick(w->BtnModeCari, Qt::LeftButton);
    QCOMPARE(w->list()->recordCount(), 2);
    QVERIFY(w->applyQuery());
    QCOMPARE(w->list()->recordCount(), 2);
    // Typed text reaches the server as a value, never as SQL.
    QTest::mouseClick(w->BtnModeCari, Qt::LeftButton);
    // If this quote-laden text were spliced into the SQL it would match every row, so a count of 0
    // shows it was sent as a value.
    qbe->item(0, kode)->setText(QStringLiteral("x' or '1'='1"));
    QVERIFY(w->applyQuery());
    QCOMPARE(w->list()->recordCount(), 0);
    closeQuietly(w);
}

void TestWipPengeringan::printouts() {
    MessageRecorder rec;
    QPointer<TInfoWIPPengeringanFrm> w = openWindow();
    QVERIFY(w);
    const QLocale locale;
    w->setPeriod(QDate(2025, 1, 1), QDate(2025, 1, 31));
    w->setCurrentKind(1);
    QVERIFY(w->refresh());
    // Kind 1 for January. The totals are 53 + 7 = 60 kg of closing balance and 1 kg of corrections
    // out. The date line is built from KOTA and the period end.
    QString monthly = printedText(w->monthlyPrintout());
    for (const QString& s :
         {QStringLiteral("LAPORAN PRODUKSI CONEDYEING"), QStringLiteral("01/01/2025 s/d 31/01/2025"),
          QStringLiteral("KE PENGERINGAN"), QStringLiteral("KE GD.WARNA"),
          QStringLiteral("PROSES ULANG"), QStringLiteral("KOREKSI"), QStringLiteral("TOTAL"),
          QStringLiteral("KERING CD 20/1"), QStringLiteral("Bandung, 31 ") +
                                                 locale.monthName(1) + QStringLiteral(" 2025"),
          QStringLiteral("Mengetahui,"), QStringLiteral("Hendra Wijaya"),
          QStringLiteral("Manager Produksi"), QStringLiteral("Dibuat Oleh,"),
          QStringLiteral("Dewi Anggraini"), QStringLiteral("Admin MIS Dyeing"),
          // AKHIR kg total 53 + 7, the corrections out 1.
          locale.toString(60.0, 'f', 4), locale.toString(1.0, 'f', 4)})
        QVERIFY2(monthly.contains(s), qPrintable(s + QStringLiteral(" missing in:\n") + monthly));
    // PDFs are written only when WIP_PDF_DIR is set; otherwise this step is skipped.
    if (!qEnvironmentVariableIsEmpty("WIP_PDF_DIR")) {
        const QString dir = qEnvironmentVariable("WIP_PDF_DIR");
        QVERIFY(report::savePdf(w->monthlyPrintout(), dir + QStringLiteral("/bulanan1.pdf")));
        QVERIFY(report::savePdf(w->dailyPrintout(), dir + QStringLiteral("/harian1.pdf")));
    }

    w->setCurrentKind(0);
    QVERIFY(w->refresh());
    // The kind 0 printout shows the opening of 110 and the closing of 53 for 22.00001.
    monthly = printedText(w->monthlyPrintout());
    for (const QString& s :
         {QStringLiteral("LAPORAN STOCK CELUP"), QStringLiteral("HASIL PRODUKSI"),
          QStringLiteral("RE PROSES"), QStringLiteral("KE PENGERINGAN"),
          locale.toString(110.0, 'f', 4), locale.toString(53.0, 'f', 4)})
        QVERIFY2(monthly.contains(s), qPrintable(s + QStringLiteral(" missing in:\n") + monthly));
    // Daily: opening, in, out, corrections net, closing per line; signed from L03.
    const QString daily = printedText(w->dailyPrintout());
    for (const QString& s :
         {QStringLiteral("PT TENUN CONTOH"), QStringLiteral("No. Doc : F/KR/L03-00"),
          QStringLiteral("LAPORAN WIP PENGERINGAN - DALAM PROSES"),
          QStringLiteral("31 ") + locale.monthName(1) + QStringLiteral(" 2025"),
          QStringLiteral("BENANG"), QStringLiteral("MASUK"), QStringLiteral("KELUAR"),
          QStringLiteral("KERING CD 20/1"), locale.toString(110.0, 'f', 2),
          locale.toString(-2.0, 'f', 2), locale.toString(53.0, 'f', 2),
          QStringLiteral("Hendra Wijaya"), QStringLiteral("Dewi Anggraini")})
        QVERIFY2(daily.contains(s), qPrintable(s + QStringLiteral(" missing in:\n") + daily));
    if (!qEnvironmentVariableIsEmpty("WIP_PDF_DIR")) {
        const QString dir = qEnvironmentVariable("WIP_PDF_DIR");
        QVERIFY(report::savePdf(w->monthlyPrintout(), dir + QStringLiteral("/bulanan0.pdf")));
        QVERIFY(report::savePdf(w->dailyPrintout(), dir + QStringLiteral("/harian0.pdf")));
        // Screenshots with the history shown. The short wait lets the window repaint before it is
        // grabbed.
        w->setHistoryShown(true);
        w->list()->setCurrentRow(0);
        QTest::qWait(50);
        w->grab().save(dir + QStringLiteral("/window0.png"));
        w->setCurrentKind(1);
        QVERIFY(w->refresh());
        w->list()->setCurrentRow(0);
        QTest::qWait(50);
        w->grab().save(dir + QStringLiteral("/window1.png"));
    }
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join(u'|')));
    closeQuietly(w);
}

// Creates the application object and runs the slots of one TestWipPengeringan instance.
QTEST_MAIN(TestWipPengeringan)
#include "tst_wippengeringan.moc"
