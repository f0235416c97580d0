// "Info WIP Celup" through the real window on a small ledger whose figures are worked out by hand
// below: in process and results per item, colour and batch, for December 2024 and January 2025
// (a month and a year boundary), the closing balances against the ledger, the filter, the list
// choice, query by example, the chart, the stock card, the export and both printouts.
#include "../db/DbHelpers.h"
#include "MessageRecorder.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "data/DMFrm.h"
#include "data/DataSet.h"
#include "data/DisplayFormat.h"
#include "documents/QueryRow.h"
#include "info/InfoWIPCelup.h"
#include "reports/ReportOutput.h"
#include "widgets/DatePicker.h"
#include "widgets/DbGrid.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QChartView>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <latch>
#include <mutex>
#include <thread>

using namespace dbtest;
using namespace Qt::StringLiterals;

namespace {

// The ledger of department 21 (and one movement of department 22), as postings write it:
//
//   10.00001 soft cones of CELUP A, handed over into "21-10000" (794, PROSES):
//     2024-11-20 +100 kg / 80 pcs          2024-12-05 +50 / 40
//   21.00001 CELUP A
//     2024-11-25 792 +40 / 32  A01 B1      2024-11-28 795 out 15 / 12  A01 B1 (in at 22: other
//     dept) 2024-12-10 792 +30 / 24  A01 B1      2024-12-12 804 KOREKSI1 +5 / +4 (in process)
//     2024-12-15 795 out 25 / 20  A01 B1   2024-12-18 804 KOREKSI2 +1.5 / +1  A01 B1
//     2024-12-19 804 PROSES ULANG -4 / -3  A01 B1
//     2024-12-20 804 KOREKSI1 -2.5 / -2    2024-12-23 804 KOREKSI4 -1 / -1  A01 B1
//     2024-12-31 23:30 792 +20 / 16  B02 B2 (the last day counts whole)
//     2025-01-02 792 +10 / 8  A01 B3       2025-01-05 795 out 12 / 10  B02 B2
//   21.00002 CELUP B  2024-11-10 792 +0.6 / 1  A01 C1 (crumbs: hidden by the filter)
//   10.00003 / 21.00003 CELUP C  2023-06-01 794 +7 / 5 (only an opening, a year back)
//
// In process (awal, masuk, keluar1 = results, keluar5 = corrections down, koreksi = up, akhir):
//   December 2024  A: 60/48, 50/40, 50/40, -2.5/-2, 5/4 -> 62.5/50
//                  B: -0.6/-1 (hidden)  C: 7/5 -> 7/5
//   January 2025   A: 62.5/50, 0, 10/8, 0, 0 -> 52.5/42
// Results per item (awal, masuk, keluar1, keluar5, koreksi = "LAINNYA", akhir):
//   December 2024  A: 25/20, 50/40, 25/20, -4/-3, 0.5/0 -> 46.5/37   B: 0.6/1 (hidden)
//   January 2025   A: 46.5/37, 10/8, 12/10 -> 44.5/35
// Per colour, December 2024: A MERAH 25/20, 30/24, 25/20, -4/-3, 0.5/0 -> 26.5/21;
//                            A BIRU 0, 20/16 -> 20/16
// Per batch, January 2025: A MERAH B1 26.5/21 (opening only), A MERAH B3 10/8,
//                          A BIRU B2 20/16 - 12/10 -> 8/6
struct Move {
    const char* item;
    const char* place;
    const char* at;
    const char* transaksi;
    double in, out, in2, out2;
    const char* koreksi;
    const char* warna;
    const char* batch;
};

const Move kMoves[] = {
    {"10.00001", "21-10000", "2024-11-20 08:00", "794", 100, 0, 80, 0, nullptr, nullptr, nullptr},
    {"10.00001", "21-10000", "2024-12-05 08:00", "794", 50, 0, 40, 0, nullptr, nullptr, nullptr},
    {"21.00001", "21-00000", "2024-11-25 08:00", "792", 40, 0, 32, 0, nullptr, "A01", "B1"},
    {"21.00001", "21-00000", "2024-11-28 08:00", "795", 0, 15, 0, 12, nullptr, "A01", "B1"},
    {"21.00001", "22-10000", "2024-11-28 08:00", "795", 15, 0, 12, 0, nullptr, "A01", "B1"},
    {"21.00001", "21-00000", "2024-12-10 08:00", "792", 30, 0, 24, 0, nullptr, "A01", "B1"},
    {"21.00001", "21-10000", "2024-12-12 08:00", "804", 5, 0, 4, 0, "KOREKSI1", nullptr, nullptr},
    {"21.00001", "21-00000", "2024-12-15 08:00", "795", 0, 25, 0, 20, nullptr, "A01", "B1"},
    {"21.00001", "21-00000", "2024-12-18 08:00", "804", 1.5, 0, 1, 0, "KOREKSI2", "A01", "B1"},
    {"21.00001", "21-00000", "2024-12-19 08:00", "804", -4, 0, -3, 0, "PROSES ULANG", "A01", "B1"},
    {"21.00001", "21-10000", "2024-12-20 08:00", "804", -2.5, 0, -2, 0, "KOREKSI1", nullptr,
     nullptr},
    {"21.00001", "21-00000", "2024-12-23 08:00", "804", -1, 0, -1, 0, "KOREKSI4", "A01", "B1"},
    {"21.00001", "21-00000", "2024-12-31 23:30", "792", 20, 0, 16, 0, nullptr, "B02", "B2"},
    {"21.00001", "21-00000", "2025-01-02 08:00", "792", 10, 0, 8, 0, nullptr, "A01", "B3"},
    {"21.00001", "21-00000", "2025-01-05 08:00", "795", 0, 12, 0, 10, nullptr, "B02", "B2"},
    {"21.00002", "21-00000", "2024-11-10 08:00", "792", 0.6, 0, 1, 0, nullptr, "A01", "C1"},
    {"10.00003", "21-10000", "2023-06-01 08:00", "794", 7, 0, 5, 0, nullptr, nullptr, nullptr},
};

const QDate kDec1(2024, 12, 1), kDec31(2024, 12, 31), kJan1(2025, 1, 1), kJan31(2025, 1, 31);

// Rows of the sums per colour and batch (korvan_db3.gd_stok_periode_warna) that differ from the
// ledger's "LOKASI" movements of department 21 summed afresh, both directions.
const char* kColourDifferences =
    "WITH harus AS ("
    "  SELECT g.kd_lokasi, t.tingkat, b.per_batch, g.kd_item, CASE t.tingkat WHEN 'S' THEN "
    "         date '-infinity' WHEN 'T' THEN date_trunc('year', g.tgl)::date "
    "         ELSE date_trunc('month', g.tgl)::date END AS periode, g.kd_warna, "
    "         CASE WHEN b.per_batch THEN g.no_batch END AS no_batch, g.kd_transaksi, "
    "g.jns_koreksi, "
    "         sum(g.qty_in) AS i, sum(g.qty_out) AS o, sum(g.qty_in2) AS i2, sum(g.qty_out2) AS "
    "o2, "
    "         count(*) AS n "
    "    FROM korvan_db3.gd_stok g CROSS JOIN (VALUES ('S'), ('T'), ('B')) t(tingkat) "
    "   CROSS JOIN (VALUES (false), (true)) b(per_batch) "
    "   WHERE g.kd_lokasi = '21' AND g.jns_lokasi = 'LOKASI' "
    "   GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9"
    "), ada AS ("
    "  SELECT kd_lokasi, tingkat::text, per_batch, kd_item, periode, kd_warna, no_batch, "
    "         kd_transaksi, jns_koreksi, qty_in, qty_out, qty_in2, qty_out2, jumlah "
    "    FROM korvan_db3.gd_stok_periode_warna"
    ") SELECT count(*) FROM ((SELECT * FROM harus EXCEPT ALL SELECT * FROM ada) "
    "  UNION ALL (SELECT * FROM ada EXCEPT ALL SELECT * FROM harus)) x";

// Figures of a row: kg and pcs of AWAL, MASUK, KELUAR1, KELUAR5, KOREKSI, AKHIR.
using Figures = QList<double>;
using Rows = QMap<QString, Figures>;

enum Kind { DalamProses = 0, HasilProses = 1 };
enum Variant { PerKonstruksi = 0, PerWarna = 1, PerBatch = 2 };

} // namespace

class TestWipCelup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void figures_data();
    void figures();
    void closingIsTheLedger();
    void listChoiceFollowsTheKind();
    void filterAndQueryByExample();
    void chartAndStockCard();
    void exportAndPrintouts();
    void colourListsLeaveOutUsedUpLots_data();
    void colourListsLeaveOutUsedUpLots();
    void colourSumsFollowEveryWrite();
    void listOrder_data();
    void listOrder();
    void sumsAsSumGivesThem_data();
    void sumsAsSumGivesThem();
    void colourSumsUnderConcurrentPostings();

private:
    std::unique_ptr<TInfoWIPCelupFrm> openWindow();
    bool show(TInfoWIPCelupFrm& w, int kind, int variant, const QDate& start, const QDate& end);
    static QString key(const DataSet& ds, int row);
    static Figures figuresOf(const DataSet& ds, int row);
    QMap<QString, Figures> shown(const TInfoWIPCelupFrm& w) const;

    QTemporaryDir m_appDir;
    std::unique_ptr<TestDb> m_db;
    QStringList m_roles;
    std::unique_ptr<TDMFrm> m_dm;
};

void TestWipCelup::initTestCase() {
    QVERIFY(m_appDir.isValid());
    m_db = std::make_unique<TestDb>(u"wipcelup"_s);
    m_db->useAsService(u"MLPROD"_s);
    seedPlaces(*m_db);
    m_db->exec(u"INSERT INTO korvan_db3.satuan (kd_satuan, satuan) VALUES ('KG', 'KILOGRAM')"_s);
    m_db->exec(u"INSERT INTO korvan_db3.kelompok (kd_kel, nama_kelompok, kd_jns_item) VALUES"
               " ('10', 'BENANG', '10')"_s);
    m_db->exec(u"INSERT INTO korvan_db3.sub_kelompok (kd_sub_kel, nama_sub_kelompok, kd_kel)"
               " VALUES ('B20', 'CD 20/1', '10')"_s);
    m_db->exec(u"INSERT INTO korvan_db3.item (kd_item, kd_jns_item, kd_sub_kel, kd_kel,"
               " kd_satuan, nama_item, rasio, rasio2) VALUES"
               " ('10.00001', '10', 'B20', '10', 'KG', 'SOFTCONE A', 0.05, 1.25),"
               " ('10.00003', '10', 'B20', '10', 'KG', 'SOFTCONE C', 0.05, 1.4),"
               " ('21.00001', '21', 'B20', '10', 'KG', 'CELUP A', 1.25, 0),"
               " ('21.00002', '21', 'B20', '10', 'KG', 'CELUP B', 1.25, 0),"
               " ('21.00003', '21', 'B20', '10', 'KG', 'CELUP C', 1.4, 0)"_s);
    m_db->exec(u"INSERT INTO korvan_db3.warna_baru (kd_warna, warna, isfixed) VALUES"
               " ('A01', 'MERAH', '1'), ('B02', 'BIRU', '1')"_s);
    m_db->exec(u"INSERT INTO korvan_db3.transaksi (kd_transaksi, nama_transaksi, ttd1, ttd2,"
               " div1, div2, jab1, jab2, doc_iso) VALUES ('L02', 'LAPORAN WIP PENCELUPAN',"
               " 'Hendra', 'Sari', 'Mengetahui,', 'Dibuat Oleh,', 'Sub Dept Head Dyeing',"
               " 'Adm Dyeing', 'F/CL/L02-00')"_s);
    // The ledger as postings write it (its guard and sums' triggers off; the sums built after).
    QSqlDatabase su = m_db->superuser();
    QVERIFY(run(su, u"SET session_replication_role = replica"_s).ok);
    int key = 0;
    for (const Move& m : kMoves) {
        ++key;
        const Outcome o = run(
            su,
            u"INSERT INTO korvan_db3.gd_stok (kd_item, kd_sub_lokasi, kd_lokasi, jns_lokasi, tgl,"
            " qty_in, qty_out, qty_in2, qty_out2, jns_koreksi, kd_warna, no_batch, kd_transaksi,"
            " sumber, ibukti, ibukti_detail, urut) SELECT ?, s.kd_sub_lokasi, s.kd_lokasi,"
            " s.jns_lokasi, ?::timestamp, ?, ?, ?, ?, ?, ?, ?, ?, 'BUKTI', ?, ?, 1"
            " FROM korvan_db3.sub_lokasi s WHERE s.kd_sub_lokasi = ?"_s,
            {QString::fromLatin1(m.item), QString::fromLatin1(m.at), m.in, m.out, m.in2, m.out2,
             m.koreksi ? QVariant(QString::fromUtf8(m.koreksi))
                       : QVariant(QMetaType::fromType<QString>()),
             m.warna ? QVariant(QString::fromLatin1(m.warna))
                     : QVariant(QMetaType::fromType<QString>()),
             m.batch ? QVariant(QString::fromLatin1(m.batch))
                     : QVariant(QMetaType::fromType<QString>()),
             QString::fromLatin1(m.transaksi), key, key, QString::fromLatin1(m.place)});
        QVERIFY2(o.ok, qPrintable(o.describe()));
    }
    QVERIFY(run(su, u"SET session_replication_role = origin"_s).ok);
    QVERIFY(run(su, u"SELECT korvan_db3.gd_stok_periode_susun()"_s).ok);

    m_roles << createLogin(*m_db, u"op"_s, u"op-pass"_s);
    // The mill's town and the operator's full name for the printouts.
    QFile ini(m_appDir.filePath(u"Perusahaan.ini"_s));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[Perusahaan]\nPERUSAHAAN=PT. CONTOH TEKSTIL\nKOTA=Pekalongan\n"
                             "[NamaLengkap]\n%1=Budi Santoso\n")
                  .arg(m_roles[0])
                  .toUtf8());
    ini.close();
    m_dm = std::make_unique<TDMFrm>(nullptr, m_appDir.path() + u'/');
    QString error;
    QVERIFY2(m_dm->connectSession(m_roles[0], u"op-pass"_s, u"MLPROD"_s, &error),
             qPrintable(error));
    QVERIFY2(m_dm->OSAfterLogOn(), qPrintable(m_dm->lastError().text()));
}

void TestWipCelup::cleanupTestCase() {
    m_dm.reset();
    m_db.reset();
    dropLogins(m_roles);
}

void TestWipCelup::init() {
    m_db->exec(u"UPDATE korvan_db1.hak_jam SET jam1 = '2400', jam2 = '2400'"_s);
    InfoWindow::setStockCardOpener({});
}

std::unique_ptr<TInfoWIPCelupFrm> TestWipCelup::openWindow() {
    auto w = std::make_unique<TInfoWIPCelupFrm>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    OpenParameters p;
    p.kdLokasi = u"21"_s;
    w->setParameters(p);
    w->setHeaderText(u"Info WIP Celup"_s);
    w->setWindowTitle(u"Info WIP Celup"_s);
    w->applyRights(MenuRights{true, true, true, true});
    w->resize(1500, 650);
    w->show();
    return w;
}

bool TestWipCelup::show(TInfoWIPCelupFrm& w, int kind, int variant, const QDate& start,
                        const QDate& end) {
    w.setCurrentKind(kind);
    w.setCurrentVariant(variant);
    w.setPeriod(start, end);
    return w.refresh();
}

QString TestWipCelup::key(const DataSet& ds, int row) {
    QStringList parts{ds.value(row, u"KD_ITEM"_s).toString()};
    for (const QString& f : {u"WARNA"_s, u"NO_BATCH"_s})
        if (!ds.value(row, f).toString().isEmpty())
            parts << ds.value(row, f).toString();
    return parts.join(u' ');
}

Figures TestWipCelup::figuresOf(const DataSet& ds, int row) {
    Figures f;
    for (const char* field : {"AWAL1", "AWAL2", "MASUK1", "MASUK2", "KELUAR1", "KELUAR2", "KELUAR5",
                              "KELUAR6", "KOREKSI1", "KOREKSI2", "AKHIR1", "AKHIR2"})
        // Rounded to 4 decimals as the list shows kilograms.
        f << std::round(ds.value(row, QString::fromLatin1(field)).toDouble() * 10000) / 10000;
    return f;
}

QMap<QString, Figures> TestWipCelup::shown(const TInfoWIPCelupFrm& w) const {
    QMap<QString, Figures> rows;
    const DataSet& ds = *w.list();
    for (int r = 0; r < ds.recordCount(); ++r)
        if (!w.grid()->isRowHidden(r))
            rows.insert(key(ds, r), figuresOf(ds, r));
    return rows;
}

void TestWipCelup::figures_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("variant");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<Rows>("expected");
    using M = Rows;
    // AWAL, MASUK, KELUAR1, KELUAR5, KOREKSI, AKHIR: kg and pcs each.
    QTest::newRow("in process, December")
        << int(DalamProses) << 0 << kDec1 << kDec31
        << M{{u"21.00001"_s, {60, 48, 50, 40, 50, 40, -2.5, -2, 5, 4, 62.5, 50}},
             {u"21.00003"_s, {7, 5, 0, 0, 0, 0, 0, 0, 0, 0, 7, 5}}};
    QTest::newRow("in process, January (a new year)")
        << int(DalamProses) << 0 << kJan1 << kJan31
        << M{{u"21.00001"_s, {62.5, 50, 0, 0, 10, 8, 0, 0, 0, 0, 52.5, 42}},
             {u"21.00003"_s, {7, 5, 0, 0, 0, 0, 0, 0, 0, 0, 7, 5}}};
    QTest::newRow("results per item, December")
        << int(HasilProses) << int(PerKonstruksi) << kDec1 << kDec31
        << M{{u"21.00001"_s, {25, 20, 50, 40, 25, 20, -4, -3, 0.5, 0, 46.5, 37}}};
    QTest::newRow("results per item, January")
        << int(HasilProses) << int(PerKonstruksi) << kJan1 << kJan31
        << M{{u"21.00001"_s, {46.5, 37, 10, 8, 12, 10, 0, 0, 0, 0, 44.5, 35}}};
    QTest::newRow("results per colour, December")
        << int(HasilProses) << int(PerWarna) << kDec1 << kDec31
        << M{{u"21.00001 MERAH ALL"_s, {25, 20, 30, 24, 25, 20, -4, -3, 0.5, 0, 26.5, 21}},
             {u"21.00001 BIRU ALL"_s, {0, 0, 20, 16, 0, 0, 0, 0, 0, 0, 20, 16}}};
    QTest::newRow("results per batch, January")
        << int(HasilProses) << int(PerBatch) << kJan1 << kJan31
        << M{{u"21.00001 MERAH B1"_s, {26.5, 21, 0, 0, 0, 0, 0, 0, 0, 0, 26.5, 21}},
             {u"21.00001 MERAH B3"_s, {0, 0, 10, 8, 0, 0, 0, 0, 0, 0, 10, 8}},
             {u"21.00001 BIRU B2"_s, {20, 16, 0, 0, 12, 10, 0, 0, 0, 0, 8, 6}}};
    QTest::newRow("results per batch, across the new year")
        << int(HasilProses) << int(PerBatch) << QDate(2024, 12, 15) << QDate(2025, 1, 15)
        << M{{u"21.00001 MERAH B1"_s, {55, 44, 0, 0, 25, 20, -4, -3, 0.5, 0, 26.5, 21}},
             {u"21.00001 MERAH B3"_s, {0, 0, 10, 8, 0, 0, 0, 0, 0, 0, 10, 8}},
             {u"21.00001 BIRU B2"_s, {0, 0, 20, 16, 12, 10, 0, 0, 0, 0, 8, 6}}};
}

void TestWipCelup::figures() {
    QFETCH(int, kind);
    QFETCH(int, variant);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(Rows, expected);
    MessageRecorder rec;
    auto w = openWindow();
    QVERIFY(show(*w, kind, variant, start, end));
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join(u'|')));
    QCOMPARE(shown(*w), expected);
    // Reprocessing is never filled; the footers sum the rows shown.
    double akhir = 0;
    for (int r = 0; r < w->list()->recordCount(); ++r) {
        QCOMPARE(w->list()->value(r, u"REPRO1"_s).toDouble(), 0.0);
        if (!w->grid()->isRowHidden(r))
            akhir += w->list()->value(r, u"AKHIR1"_s).toDouble();
    }
    QCOMPARE(w->grid()->footerText(u"AKHIR1"_s),
             DisplayFormat::formatNumber(akhir, u"#,0.0000;-#,0.0000;-"_s));
    if (variant == PerWarna)
        for (int r = 0; r < w->list()->recordCount(); ++r)
            QCOMPARE(w->list()->value(r, u"NO_BATCH"_s).toString(), u"ALL"_s);
    // The lists for a person to look at.
    if (const QString out = qEnvironmentVariable("WIPCELUP_OUT"); !out.isEmpty()) {
        QTest::qWait(300);
        w->grab().save(out + u'/' + QString::fromLatin1(QTest::currentDataTag()) + u".png"_s);
    }
}

void TestWipCelup::closingIsTheLedger() {
    MessageRecorder rec;
    auto w = openWindow();
    for (const QDate& end : {kDec31, kJan31, QDate(2024, 12, 30)}) {
        const QDate start(end.year(), end.month(), 1);
        const QString before = end.addDays(1).toString(Qt::ISODate);
        // Results held, per batch: the ledger's balance of the department's places.
        QVERIFY(show(*w, HasilProses, PerBatch, start, end));
        const DataSet& ds = *w->list();
        for (int r = 0; r < ds.recordCount(); ++r) {
            const QVariantList ledger = [&] {
                QSqlQuery q(m_db->superuser());
                q.prepare(
                    u"SELECT coalesce(sum(qty_in - qty_out), 0), coalesce(sum(qty_in2 - qty_out2), "
                    u"0)"
                    " FROM korvan_db3.gd_stok WHERE kd_lokasi = '21' AND jns_lokasi = 'LOKASI'"
                    " AND kd_item = ? AND kd_warna = ? AND no_batch = ? AND tgl < ?::date"_s);
                q.addBindValue(ds.value(r, u"KD_ITEM"_s));
                q.addBindValue(ds.value(r, u"KD_WARNA"_s));
                q.addBindValue(ds.value(r, u"NO_BATCH"_s));
                q.addBindValue(before);
                if (!q.exec() || !q.next())
                    return QVariantList{};
                return QVariantList{q.value(0), q.value(1)};
            }();
            QCOMPARE(ledger.size(), 2);
            QCOMPARE(ds.value(r, u"AKHIR1"_s).toDouble(), ledger.at(0).toDouble());
            QCOMPARE(ds.value(r, u"AKHIR2"_s).toDouble(), ledger.at(1).toDouble());
        }
        // In process: what the dyeing results' lookup offers at the end of the end day.
        QVERIFY(show(*w, DalamProses, 0, start, end));
        QVERIFY(w->list()->locate(u"KD_ITEM"_s, u"21.00001"_s));
        const QString offered =
            QString::fromLatin1("SELECT qty, qty2 FROM korvan_db3.stok_celup('21', '21', 'B20',"
                                " '%1 23:59:59', 0, 'CELUP A')")
                .arg(end.toString(Qt::ISODate));
        QCOMPARE(w->list()->number(u"AKHIR1"_s), scalar(m_db->superuser(), offered).toDouble());
        QCOMPARE(w->list()->number(u"AKHIR2"_s),
                 scalar(m_db->superuser(), QString(offered).replace(u"qty, qty2"_s, u"qty2"_s))
                     .toDouble());
    }
    // Dec 30 leaves out the late movement of the 31st; the 31st counts it whole.
    QVERIFY(show(*w, HasilProses, PerKonstruksi, kDec1, QDate(2024, 12, 30)));
    QVERIFY(w->list()->locate(u"KD_ITEM"_s, u"21.00001"_s));
    QCOMPARE(w->list()->number(u"AKHIR1"_s), 26.5);
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join(u'|')));
}

void TestWipCelup::listChoiceFollowsTheKind() {
    MessageRecorder rec;
    auto w = openWindow();
    // "Dalam Proses" first, the list choice disabled on "PER KONSTRUKSI".
    QCOMPARE(w->currentKind(), int(DalamProses));
    QVERIFY(!w->BoxList->isEnabled());
    QCOMPARE(w->currentVariant(), int(PerKonstruksi));
    const auto choices = w->BoxList->findChildren<QRadioButton*>();
    QCOMPARE(choices.size(), 3);
    QCOMPARE(choices.at(0)->text(), u"PER KONSTRUKSI"_s);
    QCOMPARE(choices.at(2)->text(), u"PER BATCH"_s);
    w->setCurrentKind(HasilProses);
    QVERIFY(w->BoxList->isEnabled());
    QTest::mouseClick(choices.at(1), Qt::LeftButton);
    QCOMPARE(w->currentVariant(), int(PerWarna));
    w->setPeriod(kDec1, kDec31);
    QVERIFY(w->refresh());
    QCOMPARE(w->list()->value(0, u"NO_BATCH"_s).toString(), u"ALL"_s);
    // Back to "Dalam Proses": "PER KONSTRUKSI" again, disabled; the in-process list is read.
    w->setCurrentKind(DalamProses);
    QCOMPARE(w->currentVariant(), int(PerKonstruksi));
    QVERIFY(choices.at(0)->isChecked());
    QVERIFY(!w->BoxList->isEnabled());
    QVERIFY(w->refresh());
    QVERIFY(w->list()->locate(u"KD_ITEM"_s, u"21.00003"_s));
    // The buttons of the window: its two printouts instead of the list's "&Print".
    QVERIFY(!w->BtnPrint->isVisibleTo(w.get()));
    QVERIFY(w->BtnPrintHarian->isVisibleTo(w.get()));
    QVERIFY(w->BtnPrintBulanan->isVisibleTo(w.get()));
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join(u'|')));
}

void TestWipCelup::filterAndQueryByExample() {
    MessageRecorder rec;
    auto w = openWindow();
    QVERIFY(show(*w, HasilProses, PerKonstruksi, kDec1, kDec31));
    // CELUP B has 0.6 kg: hidden while the filter is on; CELUP C has nothing here.
    QCOMPARE(shown(*w).keys(), QStringList{u"21.00001"_s});
    QTest::mouseClick(w->CbFilter, Qt::LeftButton);
    QCOMPARE(shown(*w).keys(), (QStringList{u"21.00001"_s, u"21.00002"_s, u"21.00003"_s}));
    QCOMPARE(w->grid()->footerText(u"AWAL1"_s),
             DisplayFormat::formatNumber(25.6, u"#,0.0000;-#,0.0000;-"_s));
    QTest::mouseClick(w->CbFilter, Qt::LeftButton);

    // "Mode &Cari": an example row over the list; "&Oke" reads the rows that match.
    QTest::mouseClick(w->BtnModeCari, Qt::LeftButton);
    QVERIFY(w->isQueryMode());
    const int column = w->queryRow()->fields().indexOf(u"KD_ITEM"_s);
    QVERIFY(column >= 0);
    w->queryRow()->item(0, column)->setText(u"21.0000%"_s);
    const int name = w->queryRow()->fields().indexOf(u"NAMA_ITEM"_s);
    w->queryRow()->item(0, name)->setText(u"CELUP B' or '1'='1"_s); // a value, never SQL
    QTest::mouseClick(w->BtnOke, Qt::LeftButton);
    QVERIFY(!w->isQueryMode());
    QCOMPARE(w->list()->recordCount(), 0);
    QTest::mouseClick(w->BtnModeCari, Qt::LeftButton);
    QTest::mouseClick(w->BtnModeCari, Qt::LeftButton); // a second time empties the example
    QCOMPARE(w->queryRow()->item(0, name)->text(), QString());
    w->queryRow()->item(0, name)->setText(u"CELUP B"_s);
    QTest::mouseClick(w->BtnOke, Qt::LeftButton);
    QCOMPARE(w->list()->recordCount(), 1);
    QCOMPARE(shown(*w).size(), 0); // the filter still hides its crumbs
    QTest::mouseClick(w->CbFilter, Qt::LeftButton);
    QCOMPARE(w->grid()->footerText(u"AWAL1"_s),
             DisplayFormat::formatNumber(0.6, u"#,0.0000;-#,0.0000;-"_s));
    // A refresh reads the whole list again.
    QVERIFY(w->refresh());
    QCOMPARE(w->list()->recordCount(), 3);
    // A closing balance is computed here: no sort by it.
    rec.clear();
    emit w->grid()->horizontalHeader()->sectionClicked(w->grid()->columnOfField(u"AKHIR1"_s));
    QCOMPARE(rec.messages, QStringList{u"Maaf, tidak bisa Urut menurut kolom AKHIR1 !"_s});
    // Operators read the session's rows through the view only.
    QCOMPARE(run(m_dm->OS(), u"SELECT count(*) FROM korvan_db3.infomutasicelup_kerja"_s).sqlState,
             u"42501"_s);
}

void TestWipCelup::chartAndStockCard() {
    MessageRecorder rec;
    auto w = openWindow();
    QList<StockCardRequest> opened;
    InfoWindow::setStockCardOpener([&opened](const StockCardRequest& r, QWidget*) { opened << r; });
    // In process: the chart of CELUP A over December ends on its closing balance.
    QVERIFY(show(*w, DalamProses, 0, kDec1, kDec31));
    QVERIFY(w->list()->locate(u"KD_ITEM"_s, u"21.00001"_s));
    QList<InfoRules::Day> days = w->chartDays();
    QCOMPARE(days.size(), 31);
    QCOMPARE(days.at(0).closing, 60.0);
    QCOMPARE(days.at(4).in, 50.0);   // Dec 5, from the soft-cone department
    QCOMPARE(days.at(11).in, 5.0);   // Dec 12, correction up
    QCOMPARE(days.at(19).out, 2.5);  // Dec 20, correction down
    QCOMPARE(days.at(30).out, 20.0); // Dec 31, late
    QCOMPARE(days.last().closing, 62.5);
    // The double-click belongs to the results' list; the button opens the card here too.
    emit w->grid()->doubleClicked(w->grid()->model()->index(w->list()->currentRow(), 0));
    QVERIFY(opened.isEmpty());
    QTest::mouseClick(w->BtnKartuStok, Qt::LeftButton);
    QCOMPARE(opened.size(), 1);

    // Results per batch: the chart and the stock card of the selected batch.
    QVERIFY(show(*w, HasilProses, PerBatch, kDec1, kDec31));
    const DataSet& ds = *w->list();
    int row = -1;
    for (int r = 0; r < ds.recordCount(); ++r)
        if (key(ds, r) == u"21.00001 MERAH B1"_s)
            row = r;
    QVERIFY(row >= 0);
    QVERIFY(w->list()->setCurrentRow(row));
    days = w->chartDays();
    QCOMPARE(days.at(0).closing, 25.0);
    QCOMPARE(days.at(9).in, 30.0);   // Dec 10
    QCOMPARE(days.at(14).out, 25.0); // Dec 15
    QCOMPARE(days.at(17).in, 1.5);   // Dec 18
    QCOMPARE(days.at(18).out, 4.0);  // Dec 19
    QCOMPARE(days.at(30).in, 0.0);   // the late result went to batch B2
    QCOMPARE(days.last().closing, 26.5);
    QCOMPARE(w->chartView()->chart()->series().size(), 3);
    emit w->grid()->doubleClicked(w->grid()->model()->index(row, 0));
    QCOMPARE(opened.size(), 2);
    const StockCardRequest& r = opened.last();
    QCOMPARE(r.rightsKey, u"Info WIP Celup"_s);
    QCOMPARE(r.kdItem, u"21.00001"_s);
    QCOMPARE(r.kdLokasi, u"21"_s);
    QCOMPARE(r.awal1, 25.0);
    QCOMPARE(r.awal2, 20.0);
    QCOMPARE(r.awal, kDec1);
    QCOMPARE(r.akhir, kDec31);
    QCOMPARE(r.row.value(u"no_batch"_s).toString(), u"B1"_s);
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join(u'|')));
}

void TestWipCelup::exportAndPrintouts() {
    MessageRecorder rec;
    auto w = openWindow();
    QTemporaryDir dir;
    {
        SaveTo save(dir.filePath(u"wip.xlK"_s));
        QVERIFY(!w->exportList());
        QCOMPARE(rec.last(), u"Tabel belum di-OPEN !"_s);
    }
    QVERIFY(show(*w, HasilProses, PerBatch, kDec1, kDec31));
    {
        SaveTo save(dir.filePath(u"wip.xlK"_s));
        rec.clear();
        QVERIFY(w->exportList());
        QCOMPARE(rec.messages, QStringList{u"Simpan Sukses !"_s});
        QCOMPARE(QFileInfo(save.suggestedPath).fileName(),
                 u"Info WIP Celup %1 sd %2.xlK"_s.arg(w->TglAwal->text(), w->TglAkhir->text()));
        QFile file(dir.filePath(u"wip.xlK"_s));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString sylk = QString::fromLatin1(file.readAll());
        QVERIFY(sylk.contains(u"\"HASIL PRODUKSI CELUP\""_s));
        QVERIFY(sylk.contains(u"\"BIRU\""_s));
        QVERIFY(!sylk.contains(u"CELUP B"_s));
    }

    auto texts = [](const report::Printout& p) {
        QStringList all;
        for (const report::Page& page : p.build().pages)
            all << page.texts();
        return all.join(u'\n');
    };
    const QString dec31 = DisplayFormat::formatDate(kDec31, u"dd mmmm yyyy"_s);
    const QString dec1 = DisplayFormat::formatDate(kDec1, u"dd mmmm yyyy"_s);
    // Daily: A4 portrait, the yarn as item, colour and batch, the "L02" signatures.
    const report::Printout daily = w->dailyPrintout();
    const QString out = qEnvironmentVariable("WIPCELUP_OUT"); // the pages for a person to look at
    if (!out.isEmpty())
        QVERIFY(report::savePdf(daily, out + u"/harian.pdf"_s));
    const report::ReportDocument dailyDoc = daily.build();
    QCOMPARE(dailyDoc.paper, report::PaperA4);
    QCOMPARE(dailyDoc.orientation, report::Orientation::Portrait);
    const QString d = texts(daily);
    for (const QString& expected :
         {u"PT. CONTOH TEKSTIL"_s, u"No. Doc : F/CL/L02-00"_s, u"LAPORAN WIP PENCELUPAN"_s, dec31,
          u"BENANG"_s, u"Spring"_s, u"PRODUKSI"_s, u"REPROSES"_s, u"LAINNYA"_s,
          u"CELUP A MERAH B1"_s, u"CELUP A BIRU B2"_s, u"TOTAL"_s, u"Mengetahui,"_s, u"Hendra"_s,
          u"Sub Dept Head Dyeing"_s, u"Dibuat Oleh,"_s, u"Sari"_s,
          DisplayFormat::formatNumber(46.5, u"0.0,0;(0.0,0);-"_s),
          DisplayFormat::formatNumber(0.5, u"0.0,0;(0.0,0);-"_s)})
        QVERIFY2(d.contains(expected), qPrintable(expected + u" not in:\n"_s + d));
    QVERIFY(!d.contains(u"CELUP B"_s)); // the rows shown

    // Monthly: folio landscape, code and name, the town and the day, the printing user.
    QVERIFY(show(*w, HasilProses, PerKonstruksi, kDec1, kDec31));
    const report::Printout monthly = w->monthlyPrintout();
    if (!out.isEmpty())
        QVERIFY(report::savePdf(monthly, out + u"/bulanan.pdf"_s));
    const report::ReportDocument monthlyDoc = monthly.build();
    QCOMPARE(monthlyDoc.orientation, report::Orientation::Landscape);
    QCOMPARE(monthlyDoc.pageSize, QSizeF(330.2, 215.9));
    const QString m = texts(monthly);
    for (const QString& expected :
         {u"LAPORAN STOK PENCELUPAN"_s, dec1 + u" s/d "_s + dec31, u"KODE"_s, u"NAMA ITEM"_s,
          u"HASIL PRODUKSI"_s, u"KE PENGERINGAN"_s, u"KOREKSI"_s, u"21.00001"_s, u"CELUP A"_s,
          u"Pekalongan, "_s + dec31, u"Hendra"_s, u"Sari"_s, u"Budi Santoso"_s, u"TOTAL"_s,
          DisplayFormat::formatNumber(25, u"0.0,0;(0.0,0);-"_s),
          // Every correction under "KOREKSI": 0.5 - 4, so the row adds up to its 46.5.
          DisplayFormat::formatNumber(-3.5, u"0.0,0;(0.0,0);-"_s)})
        QVERIFY2(m.contains(expected), qPrintable(expected + u" not in:\n"_s + m));

    // The window for a person to look at.
    if (!out.isEmpty()) {
        for (int kind : {int(DalamProses), int(HasilProses)})
            for (int variant : {0, 1, 2}) {
                if (kind == DalamProses && variant > 0)
                    continue;
                QVERIFY(show(*w, kind, variant, kDec1, kDec31));
                w->list()->setCurrentRow(0);
                QTest::qWait(200); // the chart lays out on the next turn of the event loop
                w->grab().save(out + u"/wip_%1_%2.png"_s.arg(kind).arg(variant));
            }
    }
}

void TestWipCelup::colourListsLeaveOutUsedUpLots_data() {
    QTest::addColumn<int>("variant");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<Rows>("expected");
    using M = Rows;
    // CELUP C's lots below: MERAH D1 in on Oct 1 (8/6), out on Nov 5; BIRU D2 in on Nov 20 (5/4),
    // out on Dec 12.
    QTest::newRow("per colour, December: MERAH used up before, BIRU inside")
        << int(PerWarna) << kDec1 << kDec31
        << M{{u"21.00003 BIRU ALL"_s, {5, 4, 0, 0, 5, 4, 0, 0, 0, 0, 0, 0}}};
    QTest::newRow("per batch, December")
        << int(PerBatch) << kDec1 << kDec31
        << M{{u"21.00003 BIRU D2"_s, {5, 4, 0, 0, 5, 4, 0, 0, 0, 0, 0, 0}}};
    QTest::newRow("per colour, November: both")
        << int(PerWarna) << QDate(2024, 11, 1) << QDate(2024, 11, 30)
        << M{{u"21.00003 MERAH ALL"_s, {8, 6, 0, 0, 8, 6, 0, 0, 0, 0, 0, 0}},
             {u"21.00003 BIRU ALL"_s, {0, 0, 5, 4, 0, 0, 0, 0, 0, 0, 5, 4}}};
    QTest::newRow("per batch, October to December: in and out within the period")
        << int(PerBatch) << QDate(2024, 10, 1) << kDec31
        << M{{u"21.00003 MERAH D1"_s, {0, 0, 8, 6, 8, 6, 0, 0, 0, 0, 0, 0}},
             {u"21.00003 BIRU D2"_s, {0, 0, 5, 4, 5, 4, 0, 0, 0, 0, 0, 0}}};
    QTest::newRow("per colour, January: nothing left, nothing moved")
        << int(PerWarna) << kJan1 << kJan31 << M{};
}

// The colour and batch lists hold the lots with a balance at the start or a movement in the
// period, the filter off as well: a lot used up before the start day has no row; one used up
// within the period keeps its row.
void TestWipCelup::colourListsLeaveOutUsedUpLots() {
    QFETCH(int, variant);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(Rows, expected);
    QSqlDatabase su = m_db->superuser();
    QVERIFY(run(su, u"SET tarsel.buku = 'on'"_s).ok);
    const auto cleanUp = qScopeGuard([&] {
        run(su, u"DELETE FROM korvan_db3.gd_stok WHERE sumber = 'UJI3'"_s);
        run(su, u"RESET tarsel.buku"_s);
    });
    const Outcome posted = run(
        su, u"INSERT INTO korvan_db3.gd_stok (kd_item, kd_sub_lokasi, kd_lokasi, jns_lokasi, tgl, "
            "qty_in, qty_out, qty_in2, qty_out2, kd_warna, no_batch, kd_transaksi, sumber, ibukti, "
            "ibukti_detail, urut) VALUES "
            "('21.00003', '21-00000', '21', 'LOKASI', '2024-10-01 08:00', 8, 0, 6, 0, 'A01', 'D1', "
            "'792', 'UJI3', 800, 801, 1), "
            "('21.00003', '21-00000', '21', 'LOKASI', '2024-11-05 08:00', 0, 8, 0, 6, 'A01', 'D1', "
            "'795', 'UJI3', 800, 802, 1), "
            "('21.00003', '21-00000', '21', 'LOKASI', '2024-11-20 08:00', 5, 0, 4, 0, 'B02', 'D2', "
            "'792', 'UJI3', 800, 803, 1), "
            "('21.00003', '21-00000', '21', 'LOKASI', '2024-12-12 08:00', 0, 5, 0, 4, 'B02', 'D2', "
            "'795', 'UJI3', 800, 804, 1)"_s);
    QVERIFY2(posted.ok, qPrintable(posted.describe()));

    MessageRecorder rec;
    auto w = openWindow();
    QVERIFY(show(*w, HasilProses, variant, start, end));
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join(u'|')));
    // Every row of the list, the ones the filter hides as well.
    Rows rows;
    const DataSet& ds = *w->list();
    for (int r = 0; r < ds.recordCount(); ++r)
        if (ds.value(r, u"KD_ITEM"_s).toString() == u"21.00003")
            rows.insert(key(ds, r), figuresOf(ds, r));
    QCOMPARE(rows, expected);
}

void TestWipCelup::listOrder_data() {
    QTest::addColumn<QString>("filler");
    QTest::newRow("per item") << u"proc_celup"_s;
    QTest::newRow("per colour") << u"proc_celup_warna"_s;
    QTest::newRow("per batch") << u"proc_celup_batch"_s;
}

// The list's order: department, item name, item code, colour name, colour code, batch; colours
// without a name or not in the colour list after the named ones, by their code. Checked on items
// and colours whose names sort otherwise than their codes, in a transaction rolled back after.
void TestWipCelup::listOrder() {
    QFETCH(QString, filler);
    QSqlDatabase su = m_db->superuser();
    QVERIFY(su.transaction());
    const auto rollback = qScopeGuard([&] { su.rollback(); });
    const QStringList setup{
        u"SET LOCAL tarsel.buku = 'on'"_s,
        u"INSERT INTO korvan_db3.item (kd_item, kd_jns_item, kd_sub_kel, kd_kel, kd_satuan,"
        " nama_item, rasio, rasio2) VALUES ('21.00009', '21', 'B20', '10', 'KG', 'CELUP AA',"
        " 1.25, 0), ('21.00000', '21', 'B20', '10', 'KG', 'CELUP Z', 1.25, 0),"
        " ('21.00008', '21', 'B20', '10', 'KG', 'CELUP AA', 1.25, 0)"_s,
        u"INSERT INTO korvan_db3.warna_baru (kd_warna, warna, isfixed) VALUES"
        " ('C03', 'ABU', '1'), ('D04', NULL, '1'), ('A00', 'UNGU', '1'), ('Z01', 'ABU', '1')"_s,
        u"INSERT INTO korvan_db3.gd_stok (kd_item, kd_sub_lokasi, kd_lokasi, jns_lokasi, tgl,"
        " qty_in, qty_out, qty_in2, qty_out2, kd_warna, no_batch, jns_koreksi, kd_transaksi,"
        " sumber, ibukti, ibukti_detail, urut) SELECT i, '21-00000', '21', 'LOKASI',"
        " '2024-12-20 08:00', 1, 0, 1, 0, w, b, NULL, '792', 'UJI', 950, 950 + n, 1"
        " FROM (VALUES (1, '21.00009', 'C03', 'B9'), (2, '21.00009', 'C03', 'B10'),"
        " (3, '21.00009', 'A01', 'B1'), (4, '21.00001', 'C99', 'B1'),"
        " (5, '21.00001', 'D04', 'B1'), (6, '21.00001', 'A01', 'B0'),"
        " (7, '21.00001', 'C03', 'B5'), (8, '21.00001', 'A00', 'B1'),"
        " (9, '21.00000', 'D04', 'B2'), (10, '21.00000', 'C03', 'B2'),"
        " (11, '21.00008', 'Z01', 'B1'), (12, '21.00008', 'C03', 'B3'),"
        " (13, '21.00009', 'Z01', 'B1')) v(n, i, w, b)"_s,
        u"SELECT korvan_db3.%1('2024-12-01', '2024-12-31', '21', 1)"_s.arg(filler)};
    for (const QString& step : setup) {
        const Outcome o = run(su, step);
        QVERIFY2(o.ok, qPrintable(o.describe()));
    }
    const QString rows = u"SELECT string_agg(kd_item || '/' || coalesce(kd_warna, '-') || '/' ||"
                         " coalesce(no_batch, '-'), ' ' ORDER BY %1)"
                         " FROM korvan_db3.infomutasicelup_kerja"
                         " WHERE sesi = korvan_db3.sesi_kerja()"_s;
    const QString listed = scalar(su, rows.arg(u"urut"_s)).toString();
    QVERIFY(!listed.isEmpty());
    QCOMPARE(listed,
             scalar(su, rows.arg(u"kd_jns_item, nama_item, kd_item, warna, kd_warna, no_batch"_s))
                 .toString());
    if (filler == u"proc_celup_batch")
        QVERIFY2(listed.contains(u"21.00001/A01/B0 21.00001/A01/B1 21.00001/A00/B1 "
                                 "21.00001/C99/B1 21.00001/D04/B1 21.00008/C03/B3 21.00008/Z01/B1 "
                                 "21.00009/C03/B10 21.00009/C03/B9 21.00009/Z01/B1 "
                                 "21.00009/A01/B1"_s),
                 qPrintable(listed));
}

void TestWipCelup::sumsAsSumGivesThem_data() {
    QTest::addColumn<QString>("numbers");
    QTest::newRow("none") << u"SELECT 1.5 WHERE false"_s;
    QTest::newRow("only NULL") << u"VALUES (NULL::numeric), (NULL)"_s;
    QTest::newRow("one") << u"VALUES (2.50::numeric)"_s;
    QTest::newRow("scales and signs, NULL between")
        << u"VALUES (1.10::numeric), (NULL), (-2.005), (0.0000)"_s;
    QTest::newRow("to zero") << u"VALUES (3.25::numeric), (-3.25)"_s;
    QTest::newRow("far apart")
        << u"VALUES (123456789012345678901234567890::numeric), (0.000000000001), (-1)"_s;
}

// The dyeing lists sum with korvan_db3.jumlahkan: the same sums as sum(numeric), to the scale.
void TestWipCelup::sumsAsSumGivesThem() {
    QFETCH(QString, numbers);
    const QString sql = u"SELECT korvan_db3.jumlahkan(x)::text IS NOT DISTINCT FROM sum(x)::text,"
                        " coalesce(korvan_db3.jumlahkan(x)::text, 'NULL')"
                        " FROM (%1) v(x)"_s.arg(numbers);
    QSqlQuery q(m_db->superuser());
    QVERIFY2(q.exec(sql) && q.next(), qPrintable(q.lastError().text()));
    QVERIFY2(q.value(0).toBool(), qPrintable(q.value(1).toString()));
}

// The sums per colour and batch that the colour and batch lists read follow every write of the
// ledger (several rows at once, moves across a year's end, another batch or colour, another
// quantity, a number only, deletes, other places and departments); writes the triggers did not
// see are found by the check and mended by the rebuild; the lists then equal the ledger.
void TestWipCelup::colourSumsFollowEveryWrite() {
    QSqlDatabase su = m_db->superuser();
    const auto differ = [&] { return scalar(su, QString::fromLatin1(kColourDifferences)).toInt(); };
    QCOMPARE(differ(), 0);
    // Written as the posting routines write it (the ledger's guard lets them through).
    QVERIFY(run(su, u"SET tarsel.buku = 'on'"_s).ok);
    const QString insert =
        u"INSERT INTO korvan_db3.gd_stok (kd_item, kd_sub_lokasi, kd_lokasi, jns_lokasi, tgl, "
        "qty_in, qty_out, qty_in2, qty_out2, kd_warna, no_batch, jns_koreksi, kd_transaksi, "
        "sumber, ibukti, ibukti_detail, urut) VALUES "_s;
    const QStringList steps{
        insert + u"('21.00003', '21-00000', '21', 'LOKASI', '2024-12-31 23:59:59', 9, 0, 7, 0, "
                 "'A01', 'X1', NULL, '792', 'UJI', 900, 900, 1), "
                 "('21.00003', '21-00000', '21', 'LOKASI', '2025-01-01 00:00:00', 4, 0, 3, 0, "
                 "'A01', 'X1', NULL, '792', 'UJI', 900, 901, 1), "
                 "('21.00003', '21-20000', '21', 'LOKASI', '2025-01-20 08:00', 0, 2.5, 0, 2, "
                 "'A01', 'X1', NULL, '795', 'UJI', 900, 902, 1), "
                 "('21.00003', '21-00000', '21', 'LOKASI', '2025-01-21 08:00', -1, 0, 0, 0, "
                 "NULL, NULL, 'KOREKSI2', '804', 'UJI', 900, 903, 1), "
                 "('21.00003', '21-10000', '21', 'PROSES', '2025-01-21 08:00', 5, 0, 4, 0, "
                 "NULL, NULL, 'KOREKSI1', '804', 'UJI', 900, 904, 1), "
                 "('21.00003', '22-00000', '22', 'LOKASI', '2025-01-20 08:00', 2.5, 0, 2, 0, "
                 "'A01', 'X1', NULL, '795', 'UJI', 900, 905, 1)"_s,
        u"UPDATE korvan_db3.gd_stok SET tgl = tgl + interval '1 second' "
        "WHERE sumber = 'UJI' AND ibukti_detail = 900"_s,
        u"UPDATE korvan_db3.gd_stok SET no_batch = 'X2', kd_warna = 'B02' "
        "WHERE sumber = 'UJI' AND ibukti_detail = 901"_s,
        u"UPDATE korvan_db3.gd_stok SET qty_out = 3.25 WHERE sumber = 'UJI' AND ibukti_detail = 902"_s,
        u"UPDATE korvan_db3.gd_stok SET no_nota = 'UJI-1' WHERE sumber = 'UJI'"_s,
        u"DELETE FROM korvan_db3.gd_stok WHERE sumber = 'UJI' AND ibukti_detail = 903"_s};
    for (const QString& step : steps) {
        QVERIFY2(run(su, step).ok, qPrintable(step));
        QVERIFY2(differ() == 0, qPrintable(step));
        // The balances now (gd_stok_saldo_warna) as well.
        QVERIFY2(scalar(su, u"SELECT korvan_db3.gd_stok_periode_warna_susun(true)"_s).toInt() == 0,
                 qPrintable(step));
    }

    // Behind the triggers' back: the check counts it, the rebuild of the ledger's sums mends it.
    QVERIFY(run(su, u"SET session_replication_role = replica"_s).ok);
    QVERIFY(run(su, insert + u"('21.00003', '21-00000', '21', 'LOKASI', '2025-01-22 08:00', 6, "
                             "0, 5, 0, 'A01', 'X1', NULL, '792', 'UJI', 900, 906, 1)"_s)
                .ok);
    QVERIFY(run(su, u"SET session_replication_role = origin"_s).ok);
    QVERIFY(differ() > 0);
    // Six sums (three levels, two splits) and two balances (two splits).
    QCOMPARE(scalar(su, u"SELECT korvan_db3.gd_stok_periode_warna_susun(true)"_s).toInt(), 6 + 2);
    QCOMPARE(scalar(su, u"SELECT korvan_db3.gd_stok_periode_susun()"_s).toInt(), 3 + 6 + 2);
    QCOMPARE(differ(), 0);
    QCOMPARE(scalar(su, u"SELECT korvan_db3.gd_stok_periode_susun(true)"_s).toInt(), 0);

    // The batch list from the sums equals the ledger, from a day in the middle of January.
    {
        MessageRecorder rec;
        auto w = openWindow();
        QVERIFY(show(*w, HasilProses, PerBatch, QDate(2025, 1, 10), kJan31));
        QMap<QString, Figures> rows;
        const DataSet& ds = *w->list();
        for (int r = 0; r < ds.recordCount(); ++r)
            if (ds.value(r, u"KD_ITEM"_s).toString() == u"21.00003")
                rows.insert(key(ds, r), figuresOf(ds, r));
        // X1: opening 9/7 (the 792 moved to the year's first second), in 6/5, out 3.25/2;
        // X2 (BIRU): 4/3 before the 10th; the correction without colour was deleted.
        QCOMPARE(rows, (QMap<QString, Figures>{
                           {u"21.00003 MERAH X1"_s, {9, 7, 6, 5, 3.25, 2, 0, 0, 0, 0, 11.75, 10}},
                           {u"21.00003 BIRU X2"_s, {4, 3, 0, 0, 0, 0, 0, 0, 0, 0, 4, 3}}}));
        QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join(u'|')));
    }

    // Gone again: no sums left for them.
    QVERIFY(run(su, u"DELETE FROM korvan_db3.gd_stok WHERE sumber = 'UJI'"_s).ok);
    QVERIFY(run(su, u"RESET tarsel.buku"_s).ok);
    QCOMPARE(differ(), 0);
    QCOMPARE(scalar(su, u"SELECT count(*) FROM korvan_db3.gd_stok_periode_warna "
                        "WHERE kd_item = '21.00003'"_s)
                 .toInt(),
             0);
}

// Several sessions post and take back results of the same items, colours and batches in the same
// months at once, each a statement of several rows in its own order: no session waits for
// another in a circle, and afterwards the sums equal the ledger.
void TestWipCelup::colourSumsUnderConcurrentPostings() {
    constexpr int kSessions = 4;
    constexpr int kRounds = 15;
    std::latch start(kSessions);
    std::mutex lock;
    QStringList errors;
    std::vector<std::thread> sessions;
    for (int t = 0; t < kSessions; ++t) {
        sessions.emplace_back([&, t] {
            const QString name = u"celup_%1"_s.arg(t);
            {
                QSqlDatabase db;
                {
                    std::scoped_lock g(lock);
                    db = m_db->superuser(name);
                }
                start.arrive_and_wait();
                for (int round = 0; round < kRounds; ++round) {
                    // Rows for both colours and two batches, listed from another end each session.
                    QStringList values;
                    for (int k = 0; k < 4; ++k) {
                        const int c = (k + t) % 4;
                        const int id = 5000 + (t * kRounds + round) * 4 + k;
                        values << u"('21.00003', '21-00000', '21', 'LOKASI', '2025-0%1-2%2 08:00', "
                                  "%3, 0, 1, 0, '%4', '%5', NULL, '792', 'UJI2', %6, %6, 1)"_s
                                      .arg(1 + c % 2)
                                      .arg(t)
                                      .arg(1 + round)
                                      .arg(c < 2 ? u"A01"_s : u"B02"_s)
                                      .arg(c % 2 ? u"Y1"_s : u"Y2"_s)
                                      .arg(id);
                    }
                    if (t % 2)
                        std::reverse(values.begin(), values.end());
                    QStringList statements{
                        u"INSERT INTO korvan_db3.gd_stok (kd_item, kd_sub_lokasi, kd_lokasi, "
                        "jns_lokasi, tgl, qty_in, qty_out, qty_in2, qty_out2, kd_warna, no_batch, "
                        "jns_koreksi, kd_transaksi, sumber, ibukti, ibukti_detail, urut) VALUES "_s +
                        values.join(u", "_s)};
                    // Every third round takes back what the session posted two rounds before.
                    if (round % 3 == 2)
                        statements << u"DELETE FROM korvan_db3.gd_stok WHERE sumber = 'UJI2' "
                                      "AND ibukti BETWEEN %1 AND %2"_s
                                          .arg(5000 + (t * kRounds + round - 2) * 4)
                                          .arg(5000 + (t * kRounds + round - 2) * 4 + 3);
                    for (const QString& sql : std::as_const(statements)) {
                        db.transaction();
                        Outcome o = run(db, u"SET LOCAL tarsel.buku = 'on'"_s);
                        if (o.ok)
                            o = run(db, sql);
                        const bool ok = o.ok && db.commit();
                        if (!ok) {
                            db.rollback();
                            std::scoped_lock g(lock);
                            errors << o.describe();
                        }
                    }
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
    }
    for (auto& s : sessions)
        s.join();
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    QSqlDatabase su = m_db->superuser();
    QCOMPARE(scalar(su, QString::fromLatin1(kColourDifferences)).toInt(), 0);
    QCOMPARE(scalar(su, u"SELECT korvan_db3.gd_stok_periode_susun(true)"_s).toInt(), 0);
    QVERIFY(scalar(su, u"SELECT count(*) FROM korvan_db3.gd_stok_periode_warna "
                       "WHERE kd_item = '21.00003' AND tingkat = 'S' AND per_batch"_s)
                .toInt() == 4);

    QVERIFY(run(su, u"SET tarsel.buku = 'on'"_s).ok);
    QVERIFY(run(su, u"DELETE FROM korvan_db3.gd_stok WHERE sumber = 'UJI2'"_s).ok);
    QVERIFY(run(su, u"RESET tarsel.buku"_s).ok);
    QCOMPARE(scalar(su, QString::fromLatin1(kColourDifferences)).toInt(), 0);
}

QTEST_MAIN(TestWipCelup)
#include "tst_wipcelup.moc"
