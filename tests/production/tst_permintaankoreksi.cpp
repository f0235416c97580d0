// The correction windows "799" (soft-cone, in process and of results) and "804"/"807" (dyeing and
// drying), opened from the main menu and driven through their widgets against the real server:
// the modes and their kinds, the positions their lookups offer, the line save with its refusals,
// posting into the ledger where the lookups of "791", "794" and "792" see it, the one-window rule,
// the hostile filter text and the printouts.

#include "ProductionFixture.h"
#include "data/DisplayFormat.h"
#include "production/PermintaanKoreksi.h"
#include "reports/ReportPreview.h"
#include "widgets/DatePicker.h"
#include "widgets/DbGrid.h"
#include "widgets/LookupDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace dbtest;
using namespace production_test;
using namespace WindowDriver;

namespace {

const QString kOut = QStringLiteral("QTY Koreksi OUT lebih dari QTY Stok !");
const QString kPositif = QStringLiteral("QTY harus diisi NILAI Positif !");
// Every new document in these tests is dated on this day, and movements are placed relative to it.
// The lookups below name 2024-03-14, -15 and -16 literally, so moving this date means editing
// those SQL texts too.
const QDate kDay(2024, 3, 15);

} // namespace

// ProductionFixture is a private base, because `class` inheritance defaults to private. Its
// helpers and members (m_db, m_op, m_movement, kFixtureKey) are used directly by the slots below.
class TestPermintaanKoreksi : public QObject, ProductionFixture {
    Q_OBJECT
private slots:
    // Runs once per run: it builds the database, seeds it and logs on. The data therefore persists
    // across all test functions, except the table that cleanup() clears.
    void initTestCase();
    void cleanupTestCase();
    // Runs before every test function, and before every data row of the data-driven ones.
    void init();
    // Runs after every test function or data row, even one that failed part-way.
    void cleanup();

    void modesAndOneWindow();
    // Each row of this table runs inProcessKinds once, with its own init()/cleanup() around it.
    void inProcessKinds_data();
    void inProcessKinds();
    void onHandKinds_data();
    void onHandKinds();
    void outBeyondStockRefused();
    void dyeingAndDrying();
    void hostileFilter();
    void printouts();

private:
    // Every window goes through here so that cleanup() can close it even when a check fails
    // mid-test. The pointer may be null, so callers check it with QVERIFY before use.
    template <typename W> W* open(const QString& entry) {
        auto* w = openFromMenu<W>(entry, {1200, 760});
        m_windows << w;
        return w;
    }
    // A failed check inside this helper returns only from the helper. The calling test carries on,
    // but it is already marked failed.
    void setKind(DocumentForm& form, const QString& kind);
    // One posted movement, as a posting writes it.
    void movement(const QString& kdTransaksi, const QString& item, const QString& place,
                  const QDateTime& at, double in, double out, double in2, double out2,
                  const QString& warna = {}, const QString& batch = {});
    // A new soft-cone correction of `kind`: one line of `item` with `kg` (and `pcs` on hand),
    // saved; true when the line was saved.
    bool correct(TPermintaanKoreksiFrm& form, const QString& kind, const QString& item, double kg,
                 double pcs);
    // Judging by the expected values below, a multi-column row comes back as one text with its
    // columns joined by '|', for example "10-00000|KOREKSI1_OUT|OUT".
    QString scalar(const QString& sql) { return dbText(sql); }
    // The first row of a query as numbers.
    QList<double> numbers(const QString& sql) {
        // Only the text up to the first newline is used, and each '|' field becomes a number, so
        // "12|10" gives {12, 10}. An empty text still yields one field, which reads as 0.
        QList<double> out;
        for (const QString& v :
             dbText(sql).section(QLatin1Char('\n'), 0, 0).split(QLatin1Char('|')))
            out << v.toDouble();
        return out;
    }

    // QPointer lets a window that a test already closed turn null, instead of leaving cleanup()
    // with a dangling pointer.
    QList<QPointer<QWidget>> m_windows;
};

void TestPermintaanKoreksi::initTestCase() {
    QVERIFY(m_appDir.isValid());
    createDatabase(QStringLiteral("permintaankoreksi"));
    // Only 10.01076 gets a conversion row, pointing to BB.20. That is why the in-process lookup
    // offers exactly one item, and why the 10.01077 item is never listed there. The item count of
    // four is what hostileFilter checks at the end.
    QString sql = QStringLiteral(
        "INSERT INTO korvan_db3.divisi (kd_div, nama_divisi, lvl) VALUES ('311', 'SOFTCONE', 3),"
        " ('313', 'CELUP', 3);"
        "INSERT INTO korvan_db3.satuan (kd_satuan, satuan) VALUES ('KG', 'KILOGRAM');"
        "INSERT INTO korvan_db3.kelompok (kd_kel, nama_kelompok, kd_jns_item) VALUES ('10', "
        "'SOFTCONE', '10');"
        "INSERT INTO korvan_db3.sub_kelompok (kd_sub_kel, nama_sub_kelompok, kd_kel) VALUES"
        " ('B20', 'CD 20/1', '10');"
        "INSERT INTO korvan_db3.item (kd_item, kd_jns_item, kd_sub_kel, kd_kel, kd_satuan, "
        "nama_item, rasio, rasio2) VALUES"
        " ('10.01076', '10', 'B20', '10', 'KG', 'SOFTCONE CD 20/1', 0.05, 1.25),"
        " ('10.01077', '10', 'B20', '10', 'KG', 'SOFTCONE TANPA KONVERSI', 0.05, 1.1),"
        " ('21.01076', '21', 'B20', '10', 'KG', 'CELUP CD 20/1', 1.25, 0),"
        " ('22.01076', '22', 'B20', '10', 'KG', 'KERING CD 20/1', 1.25, 0);"
        "INSERT INTO korvan_db3.konversi_item_pgd (kd_item1, kd_item2) VALUES ('10.01076', "
        "'BB.20');"
        "INSERT INTO korvan_db3.warna_baru (kd_warna, warna) VALUES ('W01', 'MERAH CABE');"
        "INSERT INTO korvan_db3.menu_tipe (tipe) VALUES ('OPR');");
    // The three transaction codes share one template, with prefix and code spliced into doc_iso.
    // The signer, division and distribution texts are what the printouts are later searched for
    // (for example "Model : SC", "Sari", "Sub Dept Head", "1. Arsip  2. PPC").
    for (const auto& [code, prefix, name] :
         QList<std::tuple<QString, QString, QString>>{{"799", "SC", "KOREKSI SOFTCONE"},
                                                      {"804", "CL", "KOREKSI PENCELUPAN"},
                                                      {"807", "KR", "KOREKSI PENGERINGAN"}})
        sql += QStringLiteral(
                   "INSERT INTO korvan_db3.transaksi (kd_transaksi, prefix, nama_transaksi, "
                   "distribusi, doc_iso, ttd1, ttd2, ttd3, div1, div2, div3, jab1, jab2, jab3) "
                   "VALUES ('%1', '%2', '%3', '1. Arsip  2. PPC', 'F/%2/%1-00', 'Sari', "
                   "'Bambang', 'Hendra', 'Dibuat Oleh,', 'Diperiksa Oleh,', 'Disetujui Oleh,', "
                   "'Admin', 'Kepala Regu', 'Sub Dept Head');")
                   .arg(code, prefix, name);
    // Each component name here is the menu entry that open() is given. The OPR type carries
    // browse, input, export and design rights for all four entries.
    for (const auto& [component, caption] :
         QList<QPair<QString, QString>>{{"Koreksi1", "799. Koreksi Dalam Proses"},
                                        {"KoreksiHSC", "799. Koreksi Hasil Proses"},
                                        {"Koreksi2", "804. Koreksi"},
                                        {"Koreksi3", "807. Koreksi"}})
        sql += QStringLiteral("INSERT INTO korvan_db3.menu_tipe_detail (tipe, nama_component, "
                              "nama_menu, lvl, hak_browse, hak_input, hak_export, hak_design) "
                              "VALUES ('OPR', '%1', '%2', 0, '1', '1', '1', '1');")
                   .arg(component, caption);
    // All seed statements run as a single batch.
    m_db->exec(sql);
    QString error;
    // The logon division 311 is the KD_DIV that modesAndOneWindow expects on a new 799 header.
    QVERIFY2(logOn(QStringLiteral("311"), &error), qPrintable(error));
}

void TestPermintaanKoreksi::cleanupTestCase() {
    // The database is created in initTestCase, so it is dropped only once, after the last test.
    dropDatabase();
}

void TestPermintaanKoreksi::init() {
    openAllHours();
}

void TestPermintaanKoreksi::cleanup() {
    // Both closed windows (now null pointers) and open ones are handed to closeQuietly.
    for (const QPointer<QWidget>& w : std::as_const(m_windows))
        closeQuietly(w);
    // Emptying the list keeps the next test from seeing windows from this one.
    m_windows.clear();
    // inProcessKinds inserts 100 kg into this table on every data row. Without this clearing, the
    // second row would find 200 kg and every expected figure would be off.
    clearDocuments({QStringLiteral("tavm02.vvbon_barang_nbb")});
}

// --- helpers ---------------------------------------------------------------------------------

void TestPermintaanKoreksi::setKind(DocumentForm& form, const QString& kind) {
    // The kind lives in this combo. The comparison after setting it checks that the choice has
    // reached the master field NO_RESEP, which the save and the posting read.
    auto* combo = form.findChild<QComboBox*>(QStringLiteral("EdNO_RESEP"));
    QVERIFY(combo);
    combo->setCurrentText(kind);
    QCOMPARE(form.QMaster->text(QStringLiteral("NO_RESEP")), kind);
}

void TestPermintaanKoreksi::movement(const QString& kdTransaksi, const QString& item,
                                     const QString& place, const QDateTime& at, double in,
                                     double out, double in2, double out2, const QString& warna,
                                     const QString& batch) {
    // The counter makes each inserted row's ibukti and ibukti_detail unique, as kFixtureKey plus a
    // running number.
    ++m_movement;
    // A null QVariant of string type binds as SQL NULL, so an omitted colour or batch is stored as
    // NULL rather than as an empty text.
    const QVariant none(QMetaType::fromType<QString>());
    // The location code and location type are copied from sub_lokasi by the INSERT ... SELECT. A
    // place with no sub_lokasi row therefore inserts nothing at all, silently.
    writeUnguarded(
        QStringLiteral(
            "INSERT INTO korvan_db3.gd_stok (kd_item, kd_sub_lokasi, kd_lokasi, jns_lokasi, tgl, "
            "qty_in, qty_out, qty_in2, qty_out2, kd_warna, no_batch, kd_transaksi, sumber, "
            "ibukti, ibukti_detail, urut) SELECT ?, s.kd_sub_lokasi, s.kd_lokasi, s.jns_lokasi, "
            "?::timestamp, ?, ?, ?, ?, ?, ?, ?, 'BUKTI', ?, ?, 1 FROM korvan_db3.sub_lokasi s "
            "WHERE s.kd_sub_lokasi = ?"),
        {item, at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), in, out, in2, out2,
         warna.isEmpty() ? none : QVariant(warna), batch.isEmpty() ? none : QVariant(batch),
         kdTransaksi, kFixtureKey + m_movement, kFixtureKey + m_movement, place});
}

bool TestPermintaanKoreksi::correct(TPermintaanKoreksiFrm& form, const QString& kind,
                                    const QString& item, double kg, double pcs) {
    // Every correction uses document number KR-1 on kDay. Each call starts a new document rather
    // than adding to a previous one.
    newDocument(form, QStringLiteral("KR-1"), kDay);
    // The kind must be chosen before the first line, because opening a line disables the kind
    // combo (see modesAndOneWindow).
    setKind(form, kind);
    // If no line can be opened, nothing is typed and the helper reports failure.
    if (!form.newLine())
        return false;
    pick(form, QStringLiteral("KD_ITEM"), QStringLiteral("KD_ITEM"), item);
    // QTY4 is the correction itself, entered in kilograms.
    type(form, QStringLiteral("QTY4"), kg);
    // In the in-process mode the pieces are derived rather than typed. inProcessKinds checks that
    // QTY5 comes out as kg / 181.44.
    if (!form.dalamProses())
        type(form, QStringLiteral("QTY5"), pcs);
    type(form, QStringLiteral("KD_ITEM2"), QStringLiteral("LOT-K"));
    // The line is only saved here, not posted. Callers post separately, or test the refusal that
    // saveLine returns.
    return form.saveLine();
}

// --- the windows -------------------------------------------------------------------------------

void TestPermintaanKoreksi::modesAndOneWindow() {
    // Each message box shown while the recorder exists is collected. The empty comparison at the
    // end means the whole sequence raised none.
    MessageRecorder rec;
    auto* dalam = open<TPermintaanKoreksiFrm>(QStringLiteral("Koreksi1"));
    QVERIFY(dalam);
    QCOMPARE(dalam->mode(), QStringLiteral("DALAM_PROSES"));
    QCOMPARE(dalam->headerPanel(), QStringLiteral("799. KOREKSI DALAM PROSES SOFTCONE"));
    // In the in-process mode the grid titles QTY6 as bales, and QTY5 sits under the QTY column
    // group.
    QCOMPARE(dalam->wwDBGrid1->titleOf(QStringLiteral("QTY6")), QStringLiteral("Ball"));
    QCOMPARE(dalam->wwDBGrid1->groupOf(QStringLiteral("QTY5")), QStringLiteral("QTY"));

    // While a 799 window is open neither entry opens another (nor brings it forward).
    QCOMPARE(openMenuEntry(QStringLiteral("KoreksiHSC")), nullptr);
    // Both 799 entries return null while any 799 window is open, whichever mode that window is in.
    QCOMPARE(openMenuEntry(QStringLiteral("Koreksi1")), nullptr);

    // A new header: the mode's kinds with its default, the division and status.
    newDocument(*dalam, QStringLiteral("KR-1"), kDay);
    // The kinds are read from the combo itself, after newDocument has filled it for this mode.
    auto* kinds = dalam->findChild<QComboBox*>(QStringLiteral("EdNO_RESEP"));
    QVERIFY(kinds);
    QStringList offered;
    for (int i = 0; i < kinds->count(); ++i)
        offered << kinds->itemText(i);
    // The list starts with an empty entry, followed by the two correction kinds and the two
    // colour-warehouse return kinds, each in IN and OUT.
    QCOMPARE(offered, (QStringList{"", "KOREKSI1_IN", "KOREKSI1_OUT", "RETUR_GD_WARNA_IN",
                                   "RETUR_GD_WARNA_OUT"}));
    // A new header defaults to the first real kind of the mode. STATUS and the division are filled
    // in at the same time.
    QCOMPARE(dalam->QMaster->text(QStringLiteral("NO_RESEP")), QStringLiteral("KOREKSI1_IN"));
    QCOMPARE(dalam->QMaster->text(QStringLiteral("STATUS")), QStringLiteral("KOREKSI_IO"));
    QCOMPARE(dalam->QMaster->text(QStringLiteral("KD_DIV")), QStringLiteral("311"));
    // The first line locks the kind with the date.
    QVERIFY(kinds->isEnabled());
    // Opening the first line disables the kind combo, so every line of a document shares one kind.
    QVERIFY(dalam->newLine());
    QVERIFY(!kinds->isEnabled());
    // The empty line is discarded before the window is closed.
    dalam->QDetail->cancel();
    // Closing the in-process window is what allows the results entry of 799 to open next.
    closeQuietly(dalam);

    auto* hasil = open<TPermintaanKoreksiFrm>(QStringLiteral("KoreksiHSC"));
    QVERIFY(hasil);
    QCOMPARE(hasil->headerPanel(), QStringLiteral("799. KOREKSI HASIL PROSES SOFTCONE"));
    QCOMPARE(hasil->wwDBGrid1->titleOf(QStringLiteral("QTY7")), QStringLiteral("Pcs"));
    newDocument(*hasil, QStringLiteral("KR-1"), kDay);
    // The results mode defaults to KOREKSI2_IN instead of KOREKSI1_IN.
    QCOMPARE(hasil->QMaster->text(QStringLiteral("NO_RESEP")), QStringLiteral("KOREKSI2_IN"));
    QCOMPARE(rec.messages, QStringList());
}

// 100 kg issued to the section the day before; a posted correction of each kind of the mode,
// then what the results' lookup of "791" offers the day after.
void TestPermintaanKoreksi::inProcessKinds_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("kg");
    QTest::addColumn<double>("after");
    // IN kinds add to the 100 kg position and OUT kinds subtract from it. For example, 362.88 in
    // gives 462.88, and 30 out gives 70.
    QTest::addRow("KOREKSI1_IN") << "KOREKSI1_IN" << 362.88 << 462.88;
    QTest::addRow("RETUR_GD_WARNA_IN") << "RETUR_GD_WARNA_IN" << 20.0 << 120.0;
    QTest::addRow("KOREKSI1_OUT") << "KOREKSI1_OUT" << 30.0 << 70.0;
    QTest::addRow("RETUR_GD_WARNA_OUT") << "RETUR_GD_WARNA_OUT" << 30.0 << 70.0;
    // The whole position: 0.5511 bales on one side, 0.55114... on the other.
    QTest::addRow("whole position out") << "KOREKSI1_OUT" << 100.0 << 0.0;
}

void TestPermintaanKoreksi::inProcessKinds() {
    QFETCH(QString, kind);
    QFETCH(double, kg);
    QFETCH(double, after);
    // 100 kg of BB.20 is issued the day before kDay. BB.20 is the conversion partner of 10.01076,
    // so that item is the one the lookup offers.
    m_db->exec(QStringLiteral("INSERT INTO tavm02.vvbon_barang_nbb (kd_item, id_bag, id_sub_bag, "
                              "tanggal, qty) VALUES ('BB.20', 'H', 'A', '2024-03-14', 100)"));
    MessageRecorder rec;
    auto* form = open<TPermintaanKoreksiFrm>(QStringLiteral("Koreksi1"));
    QVERIFY(form);

    // Only items with a conversion row, in kilograms and bales.
    newDocument(*form, QStringLiteral("KR-1"), kDay);
    // The position is offered in kilograms and bales: 100 / 181.44 ≈ 0.5511.
    const QList<QPair<QString, Stock>> offered = offeredStock(*form);
    QCOMPARE(offered.size(), 1);
    QCOMPARE(offered.at(0).first, QStringLiteral("10.01076"));
    QCOMPARE(offered.at(0).second, (Stock{100, 0.5511}));
    // The line opened by the lookup check is discarded, so that correct() can start its own
    // document.
    form->QDetail->cancel();

    // Pieces are passed as 0 because the in-process mode never types QTY5.
    QVERIFY(correct(*form, kind, QStringLiteral("10.01076"), kg, 0));
    QCOMPARE(rec.messages, QStringList());
    // The pieces follow from the kilograms: 362.88 / 181.44 = 2, and 30 / 181.44 ≈ 0.1653.
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY5")), kg / 181.44);
    QCOMPARE(form->QDetail->number(QStringLiteral("RASIO")), 181.44);
    // QTY2 is the position after the correction, 100 plus or minus kg.
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY2")), after);
    post(*form);
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join(QLatin1Char('|'))));
    // Posting writes exactly one 799 movement at 10-00000. Its jns_koreksi is the kind, and the
    // side it books on follows the kind's suffix.
    QCOMPARE(
        scalar(QStringLiteral("SELECT kd_sub_lokasi, jns_koreksi, CASE WHEN qty_in > 0 THEN 'IN' "
                              "ELSE 'OUT' END FROM "
                              "korvan_db3.gd_stok WHERE kd_transaksi = '799'")),
        QStringLiteral("10-00000|%1|%2").arg(kind, kind.endsWith("_IN") ? "IN" : "OUT"));
    // One of qty_in and qty_out is zero, and the other holds kg as a positive number whatever the
    // direction. So their sum equals kg.
    QCOMPARE(numbers(QStringLiteral("SELECT qty_in + qty_out FROM korvan_db3.gd_stok WHERE "
                                    "kd_transaksi = '799'")),
             QList<double>{kg});
    // The results' lookup of the next day counts it (an empty position is not offered).
    QCOMPARE(numbers(QStringLiteral("SELECT coalesce(sum(qty), 0) FROM korvan_db3.fstok_softcone("
                                    "'10', 'B20', '2024-03-16', 0, '') WHERE kd_item = "
                                    "'10.01076'")),
             QList<double>{after});
}

// 12 kg / 10 pcs of results on hand; a posted correction of each kind, then what the hand-over
// lookup of "794" offers.
void TestPermintaanKoreksi::onHandKinds_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("kg");
    QTest::addColumn<double>("pcs");
    // Every kind gets an IN and an OUT row. The signs on kg and pcs are used only to build
    // expected values (12 ± 3 kg, 10 ± 2 pcs). correct() is always given the absolute amounts.
    for (const char* kind :
         {"KOREKSI2", "PROSES_ULANG", "RETUR_GD_WARNA2", "KELUAR_PROSES", "KEMITRAAN"}) {
        const QString k = QString::fromLatin1(kind);
        QTest::addRow("%s_IN", qPrintable(k)) << k + "_IN" << 3.0 << 2.0;
        QTest::addRow("%s_OUT", qPrintable(k)) << k + "_OUT" << -3.0 << -2.0;
    }
}

void TestPermintaanKoreksi::onHandKinds() {
    QFETCH(QString, kind);
    QFETCH(double, kg);
    QFETCH(double, pcs);
    // 12 kg and 10 pieces of results are on hand at 10-00000 from the day before.
    movement(QStringLiteral("791"), QStringLiteral("10.01076"), QStringLiteral("10-00000"),
             QDateTime(kDay.addDays(-1), QTime(8, 0)), 12, 0, 10, 0);
    MessageRecorder rec;
    auto* form = open<TPermintaanKoreksiFrm>(QStringLiteral("KoreksiHSC"));
    // The window takes positive amounts, and the kind's suffix decides the direction.
    QVERIFY(correct(*form, kind, QStringLiteral("10.01076"), std::abs(kg), std::abs(pcs)));
    // QTY1 and QTY6 show the position before the correction, in kg and pieces.
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY1")), 12.0);
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY6")), 10.0);
    // QTY2 and QTY7 show the position after it. For example, KOREKSI2_OUT gives 12 - 3 = 9 kg and
    // 10 - 2 = 8 pieces.
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY2")), 12 + kg);
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY7")), 10 + pcs);
    post(*form);
    QCOMPARE(rec.messages, QStringList());
    // The hand-over lookup of the same day already reflects the posted correction.
    QCOMPARE(numbers(QStringLiteral("SELECT qty, qty2 FROM korvan_db3.stok_serah_softcone('10', "
                                    "'2024-03-15') WHERE kd_item = '10.01076'")),
             (QList<double>{12 + kg, 10 + pcs}));
    // The browse: AWAL, the difference, AKHIR.
    form->showTab(DocumentForm::BrowseTab);
    // The browse covers only kDay, so the single posted document is the only record.
    form->TglAwal->setDate(kDay);
    form->TglAkhir->setDate(kDay);
    QVERIFY(form->loadBrowse());
    QCOMPARE(form->QBrowse->recordCount(), 1);
    // SELISIH carries the signed difference, -3 for an OUT kind.
    QCOMPARE(form->QBrowse->number(QStringLiteral("SELISIH")), kg);
    QCOMPARE(form->QBrowse->text(QStringLiteral("NO_RESEP")), kind);
}

void TestPermintaanKoreksi::outBeyondStockRefused() {
    movement(QStringLiteral("791"), QStringLiteral("10.01076"), QStringLiteral("10-00000"),
             QDateTime(kDay.addDays(-1), QTime(8, 0)), 12, 0, 10, 0);
    // The window is opened before the recorder exists, so only messages from the save attempts are
    // recorded.
    auto* form = open<TPermintaanKoreksiFrm>(QStringLiteral("KoreksiHSC"));
    MessageRecorder rec;
    // One piece, or a tenth of a gram, too many: refused, nothing saved.
    QVERIFY(!correct(*form, QStringLiteral("KOREKSI2_OUT"), QStringLiteral("10.01076"), 12, 11));
    QCOMPARE(rec.messages, QStringList{kOut});
    // Retrying with the same values is refused again.
    QVERIFY(!form->saveLine());
    // Now the pieces fit, but 12.0001 kg is over the 12 kg on hand, so the line is still refused.
    type(*form, QStringLiteral("QTY5"), 10);
    type(*form, QStringLiteral("QTY4"), 12.0001);
    QVERIFY(!form->saveLine());
    // None of the refused attempts reached the detail table.
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM korvan_db3.bukti_detail")),
             QStringLiteral("0"));
    // Nothing is no correction, also for an "_IN" kind.
    rec.messages.clear();
    // Zero kilograms is refused with the positive-value message, not the stock message.
    type(*form, QStringLiteral("QTY4"), 0);
    QVERIFY(!form->saveLine());
    QCOMPARE(rec.messages, QStringList{kPositif});
    // The whole position goes.
    rec.messages.clear();
    // Exactly the stock, 12 kg and 10 pieces, is accepted and leaves both positions at 0.
    type(*form, QStringLiteral("QTY4"), 12);
    QVERIFY(form->saveLine());
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY2")), 0.0);
    QCOMPARE(form->QDetail->number(QStringLiteral("QTY7")), 0.0);
    QCOMPARE(rec.messages, QStringList());
}

void TestPermintaanKoreksi::dyeingAndDrying() {
    // Dyeing: soft cones waiting in process, dyed results at 21-00000. Drying: results at
    // 22-00000.
    movement(QStringLiteral("794"), QStringLiteral("10.01076"), QStringLiteral("21-10000"),
             QDateTime(kDay.addDays(-2), QTime(8, 0)), 40, 0, 32, 0);
    // The 794 row (40 kg / 32 pcs at 21-10000) is the in-process place that a dyeing correction
    // ends up on. The 792 row is dyed results with colour W01 and batch B1. The 793 row is dried
    // results with batch B2.
    movement(QStringLiteral("792"), QStringLiteral("21.01076"), QStringLiteral("21-00000"),
             QDateTime(kDay.addDays(-1), QTime(8, 0)), 20, 0, 16, 0, QStringLiteral("W01"),
             QStringLiteral("B1"));
    movement(QStringLiteral("793"), QStringLiteral("22.01076"), QStringLiteral("22-00000"),
             QDateTime(kDay.addDays(-1), QTime(8, 0)), 20, 0, 16, 0, QStringLiteral("W01"),
             QStringLiteral("B2"));
    MessageRecorder rec;
    auto* celup = open<TPermintaanKoreksiCelupFrm>(QStringLiteral("Koreksi2"));
    QVERIFY(celup);
    // The notice tells the user that stock-reducing kinds are entered with a minus sign, unlike
    // 799, where the kind decides the direction.
    QCOMPARE(celup->headerPanel(), QStringLiteral("804. KOREKSI PENCELUPAN"));
    QCOMPARE(celup->LblNotice->text(),
             QStringLiteral(">>> UNTUK PROSES ULANG DAN KELUAR PROSES (MENGURANGI STOK), INPUT "
                            "QTY DIBERI TANDA MINUS ( - ) !!!"));
    newDocument(*celup, QStringLiteral("KR-1"), kDay);
    // The dyeing header defaults to KOREKSI1, and its division is 313 rather than the logon's 311.
    QCOMPARE(celup->QMaster->text(QStringLiteral("NO_RESEP")), QStringLiteral("KOREKSI1"));
    QCOMPARE(celup->QMaster->text(QStringLiteral("KD_DIV")), QStringLiteral("313"));
    // This combo is editable, so a kind can be typed in (done for drying below).
    QVERIFY(celup->findChild<QComboBox*>(QStringLiteral("EdNO_RESEP"))->isEditable());
    // Its spreadsheet carries the transaction's name.
    QCOMPARE(celup->definition().exportTitle, QStringLiteral("KOREKSI PENCELUPAN"));

    // "KOREKSI1": a row of the results picked, the line corrects the dyeing process place.
    QVERIFY(celup->newLine());
    // Batch B1 is picked from a results row at 21-00000, yet the line's place becomes the dyeing
    // process place 21-10000. Colour and the opening 20 kg are taken from the picked row.
    pick(*celup, QStringLiteral("KD_ITEM"), QStringLiteral("NO_BATCH"), QStringLiteral("B1"));
    QCOMPARE(celup->QDetail->text(QStringLiteral("KD_SUB_LOKASI")), QStringLiteral("21-10000"));
    QCOMPARE(celup->QDetail->text(QStringLiteral("KD_WARNA")), QStringLiteral("W01"));
    QCOMPARE(celup->QDetail->number(QStringLiteral("QTY1")), 20.0);
    // Negative amounts reduce the position: 20 - 2.5 = 17.5 kg and 16 - 2 = 14 pieces.
    type(*celup, QStringLiteral("QTY4"), -2.5);
    type(*celup, QStringLiteral("QTY5"), -2);
    type(*celup, QStringLiteral("KD_ITEM2"), QStringLiteral("LOT-C"));
    QVERIFY(celup->saveLine());
    QCOMPARE(celup->QDetail->number(QStringLiteral("QTY2")), 17.5);
    QCOMPARE(celup->QDetail->number(QStringLiteral("QTY7")), 14.0);
    post(*celup);
    QCOMPARE(rec.messages, QStringList());
    // The note: colour and the corrected position, the signed difference.
    celup->BtnPrintInput->click();
    // The print button leaves its preview in lastOutput. A cast to the wrong type would give null
    // and fail the next check.
    auto* preview = qobject_cast<report::ReportPreview*>(celup->lastOutput());
    QVERIFY(preview);
    // Only the texts of the first page are searched.
    const QString note = preview->document().pages.value(0).texts().join(QLatin1Char('\n'));
    // The negative difference prints in parentheses, as "(2.5)".
    for (const QString& expected :
         QStringList{"KOREKSI PENCELUPAN", "Model : CL", "WARNA", "MERAH CABE", "CELUP CD 20/1",
                     "21-10000", "KOREKSI1", "Selisih", "(2.5)", "17.5", "CELUP"})
        QVERIFY2(note.contains(expected),
                 qPrintable(expected + QStringLiteral(" missing in:\n") + note));
    // The dyeing results' lookup ("792") sees the dyeable stock go down.
    QCOMPARE(numbers(QStringLiteral("SELECT qty, qty2 FROM korvan_db3.stok_celup('21', '21', "
                                    "'B20', '2024-03-15', 0, '')")),
             (QList<double>{17.5, 14}));

    // Drying, another kind typed in: the picked position itself is corrected, upwards.
    auto* kering = open<TPermintaanKoreksiCelupFrm>(QStringLiteral("Koreksi3"));
    QVERIFY(kering);
    newDocument(*kering, QStringLiteral("KR-2"), kDay);
    auto* kind = kering->findChild<QComboBox*>(QStringLiteral("EdNO_RESEP"));
    // The kind is typed rather than picked, and it still reaches NO_RESEP.
    kind->setEditText(QStringLiteral("KOREKSI2"));
    QCOMPARE(kering->QMaster->text(QStringLiteral("NO_RESEP")), QStringLiteral("KOREKSI2"));
    QVERIFY(kering->newLine());
    // For KOREKSI2 the picked position 22-00000 is itself the one corrected, unlike KOREKSI1
    // above.
    pick(*kering, QStringLiteral("KD_ITEM"), QStringLiteral("NO_BATCH"), QStringLiteral("B2"));
    QCOMPARE(kering->QDetail->text(QStringLiteral("KD_SUB_LOKASI")), QStringLiteral("22-00000"));
    // Positive amounts raise it: 20 + 3 = 23 kg and 16 + 2 = 18 pieces, which are the figures the
    // later lookup must show.
    type(*kering, QStringLiteral("QTY4"), 3);
    type(*kering, QStringLiteral("QTY5"), 2);
    type(*kering, QStringLiteral("KD_ITEM2"), QStringLiteral("LOT-D"));
    QVERIFY(kering->saveLine());
    post(*kering);
    QCOMPARE(rec.messages, QStringList());
    // Its own lookup, on a later document, shows the corrected position.
    newDocument(*kering, QStringLiteral("KR-3"), kDay);
    const QList<QVariantList> rows = lookupRows(
        *kering, QStringLiteral("KD_ITEM"),
        {QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("QTY"), QStringLiteral("QTY2")});
    // The only dried position is B2's, now showing the corrected quantities.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).at(0).toString(), QStringLiteral("22-00000"));
    QCOMPARE(rows.at(0).at(1).toDouble(), 23.0);
    QCOMPARE(rows.at(0).at(2).toDouble(), 18.0);
    kering->QDetail->cancel();

    // A document dated before 2017 reads the same view (no positions then), without an error.
    closeQuietly(kering);
    // A fresh drying window is opened for the pre-2017 check.
    kering = open<TPermintaanKoreksiCelupFrm>(QStringLiteral("Koreksi3"));
    newDocument(*kering, QStringLiteral("KR-4"), QDate(2016, 5, 2));
    // An empty list with no message is the expected outcome for a date before any positions exist.
    QVERIFY(lookupRows(*kering, QStringLiteral("KD_ITEM"), {QStringLiteral("KD_ITEM")}).isEmpty());
    QCOMPARE(rec.messages, QStringList());
}

void TestPermintaanKoreksi::hostileFilter() {
    movement(QStringLiteral("792"), QStringLiteral("21.01076"), QStringLiteral("21-00000"),
             QDateTime(kDay.addDays(-1), QTime(8, 0)), 20, 0, 16, 0, QStringLiteral("W01"),
             QStringLiteral("B1"));
    MessageRecorder rec;
    auto* form = open<TPermintaanKoreksiCelupFrm>(QStringLiteral("Koreksi2"));
    newDocument(*form, QStringLiteral("KR-1"), kDay);
    const QString item = QStringLiteral("KD_ITEM");
    // By colour, name or batch, any case.
    QCOMPARE(filterLookup(*form, item, QStringLiteral("cabe"), item), QStringList{"21.01076"});
    QCOMPARE(filterLookup(*form, item, QStringLiteral("b1"), item), QStringList{"21.01076"});
    QCOMPARE(filterLookup(*form, item, QStringLiteral("celup cd"), item), QStringList{"21.01076"});
    // Statement text is only a search value.
    for (const QString& hostile : {QStringLiteral("x' or '1'='1"), QStringLiteral("%' or 1=1 --"),
                                   QStringLiteral("'); DELETE FROM korvan_db3.item; --"),
                                   QStringLiteral("%"), QStringLiteral("_")})
        QCOMPARE(filterLookup(*form, item, hostile, item), QStringList());
    // No message box appeared, so none of the hostile texts caused a database error. The "%" and
    // "_" inputs also matched nothing, so they are not treated as wildcards.
    QCOMPARE(rec.messages, QStringList());
    // The item table still has its four seeded rows, so the DELETE text was not executed.
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM korvan_db3.item")), QStringLiteral("4"));
    // The line left open by the lookups is discarded before cleanup.
    form->QDetail->cancel();
}

void TestPermintaanKoreksi::printouts() {
    movement(QStringLiteral("791"), QStringLiteral("10.01076"), QStringLiteral("10-00000"),
             QDateTime(kDay.addDays(-1), QTime(8, 0)), 12, 0, 10, 0);
    MessageRecorder rec;
    auto* form = open<TPermintaanKoreksiFrm>(QStringLiteral("KoreksiHSC"));
    // KEMITRAAN_OUT of 4.5 kg from 12 kg on hand gives the 12, (4.5) and 7.5 that the note must
    // show.
    QVERIFY(correct(*form, QStringLiteral("KEMITRAAN_OUT"), QStringLiteral("10.01076"), 4.5, 3));
    post(*form);
    QCOMPARE(rec.messages, QStringList());
    // The note number only exists after posting, so it is read from the master now.
    const QString nota = form->QMaster->text(QStringLiteral("NO_NOTA"));
    // The notes print the operator's name followed by a comma.
    const QString printedBy = m_op + QStringLiteral(", ");

    // BtnPrintInput produces the correction note.
    form->BtnPrintInput->click();
    auto* preview = qobject_cast<report::ReportPreview*>(form->lastOutput());
    QVERIFY(preview);
    // Both notes use the same 210 by 139.7 paper size.
    QCOMPARE(preview->document().paper, (report::PaperSize{210, 139.7}));
    QString text = preview->document().pages.value(0).texts().join(QLatin1Char('\n'));
    // The number pattern prints negatives in parentheses, so -4.5 appears as "(4.5)".
    for (const QString& expected :
         QStringList{"KOREKSI SOFTCONE",
                     "Model : SC",
                     "No. Nota",
                     nota,
                     "Tanggal :",
                     "Shift/ Grup :",
                     "1/A",
                     "Divisi",
                     "SOFTCONE",
                     "No. Bukti",
                     "KR-1",
                     "KEMITRAAN_OUT",
                     "Telah diterima barang-barang berikut :",
                     "NO",
                     "ITEM",
                     "SATUAN",
                     "AWAL",
                     "KOREKSI",
                     "AKHIR",
                     "Lokasi",
                     "Qty",
                     "Selisih",
                     "SOFTCONE CD 20/1",
                     "KILOGRAM",
                     "10-00000",
                     DisplayFormat::formatNumber(12, "#,##0.##;(#,##0.##)"),
                     DisplayFormat::formatNumber(-4.5, "#,##0.##;(#,##0.##)"),
                     DisplayFormat::formatNumber(7.5, "#,##0.##;(#,##0.##)"),
                     "Catatan :",
                     "Dibuat Oleh,",
                     "Sari",
                     "Sub Dept Head",
                     printedBy,
                     "1. Arsip  2. PPC"})
        QVERIFY2(text.contains(expected),
                 qPrintable(expected + QStringLiteral(" missing in:\n") + text));

    // BtnPrintMitra produces the partner hand-over note. It shows quantities in kg and pieces but
    // no before/after difference.
    form->BtnPrintMitra->click();
    preview = qobject_cast<report::ReportPreview*>(form->lastOutput());
    QVERIFY(preview);
    QCOMPARE(preview->document().paper, (report::PaperSize{210, 139.7}));
    text = preview->document().pages.value(0).texts().join(QLatin1Char('\n'));
    for (const QString& expected : QStringList{
             "Telah diserahkan barang-barang berikut :", "No. Nota", nota, "Qty (Kg)", "Qty (Pcs)",
             "SOFTCONE CD 20/1", DisplayFormat::formatNumber(4.5, "#,##0.##;(#,##0.##)"),
             "Catatan :", "Sari", printedBy})
        QVERIFY2(text.contains(expected),
                 qPrintable(expected + QStringLiteral(" missing in:\n") + text));
    // The partner note must not carry the difference column.
    QVERIFY(!text.contains(QStringLiteral("Selisih")));

    // The browse list and the export title.
    form->showTab(DocumentForm::BrowseTab);
    form->TglAwal->setDate(kDay);
    form->TglAkhir->setDate(kDay);
    QVERIFY(form->loadBrowse());
    // The browse export title differs from the transaction's name, KOREKSI SOFTCONE.
    QCOMPARE(form->definition().exportTitle, QStringLiteral("TRANSAKSI LAINNYA SOFTCONES"));
    // The browse printout lists the posted note with its AWAL, SELISIH and AKHIR columns and a
    // page label.
    form->BtnPrintBrowse->click();
    preview = qobject_cast<report::ReportPreview*>(form->lastOutput());
    QVERIFY(preview);
    text = preview->document().pages.value(0).texts().join(QLatin1Char('\n'));
    for (const QString& expected :
         QStringList{"NO. NOTA", "AWAL", "SELISIH", "AKHIR", nota, "10-00000", "Hal :"})
        QVERIFY2(text.contains(expected),
                 qPrintable(expected + QStringLiteral(" missing in:\n") + text));
    QCOMPARE(rec.messages, QStringList());
}

// QTEST_MAIN supplies main() for this single test class. The moc include is needed because a
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestPermintaanKoreksi)
#include "tst_permintaankoreksi.moc"
