// The windows' stock rules on the server: a document written by an operator with plain SQL posts
// only what the windows would have let through, and is otherwise refused at posting with the
// window's message and its own SQLSTATE, the document left open and the ledger and its sums as
// they were.

#include "DbHelpers.h"
#include "TestDb.h"

#include <QtTest>
#include <thread>

using namespace dbtest;

namespace {

// The stock the fixture posts the day before the documents (as the table owner does with data
// carried over): soft cones at "10-00000", a dyed and a dried position.
const QString kStockDay = QStringLiteral("2026-11-30 08:00:00");
// Default date of every document this test writes unless its header sets "tgl". The lookups in
// ledgerState are all asked about 2026-12-01, the day after kStockDay.
const QString kDay = QStringLiteral("2026-12-01 10:30:00");

// The ledger, its sums and what the lookups show: what a refused posting must leave alone.
QString ledgerState(QSqlDatabase db) {
    // Each row holds a name, a count and up to four sums. The joined text therefore changes if a
    // posting adds, removes or alters any ledger row, or shifts what the three lookups return, and
    // callers compare two such texts for equality. gd_stok4 is included because "bukti4" documents
    // are among the cases.
    return rows(db, QStringLiteral(
                        "SELECT 'gd_stok', count(*), sum(qty_in), sum(qty_out), sum(qty_in2), "
                        "sum(qty_out2) FROM korvan_db3.gd_stok "
                        "UNION ALL SELECT 'gd_stok4', count(*), sum(qty_in), sum(qty_out), "
                        "sum(qty_in2), sum(qty_out2) FROM korvan_db3.gd_stok4 "
                        "UNION ALL SELECT 'periode', count(*), sum(qty_in), sum(qty_out), "
                        "sum(qty_in2), sum(qty_out2) FROM korvan_db3.gd_stok_periode "
                        "UNION ALL SELECT 'serah', count(*), sum(kg), sum(pcs), sum(jumlah), 0 "
                        "FROM korvan_db3.stok_serah_periode "
                        "UNION ALL SELECT 'warna', count(*), sum(kg), sum(pcs), sum(jumlah), 0 "
                        "FROM korvan_db3.gd_stok_saldo_warna "
                        "UNION ALL SELECT 'lookup794', count(*), sum(qty), sum(qty2), 0, 0 "
                        "FROM korvan_db3.stok_serah_softcone('10', '2026-12-01') "
                        "UNION ALL SELECT 'lookup795', count(*), sum(qty), sum(qty2), 0, 0 "
                        "FROM korvan_db3.stok_serah_celup('21', '21', '2026-12-01', NULL) "
                        "UNION ALL SELECT 'lookup791', count(*), sum(qty), sum(qty2), 0, 0 "
                        "FROM korvan_db3.fstok_softcone('10', 'B20', '2026-12-01', NULL, NULL)"))
        .join(QLatin1Char('\n'));
}

} // namespace

// QtTest runs private slots in declaration order. twoPostingsOfTheSameStock comes last and is the
// only slot whose operator posting is committed. The slots before it delete their documents or
// roll back, so each of them sees only the fixture's stock.
class TestAturanStok : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void refusedAtPosting_data();
    void refusedAtPosting();
    void whatTheWindowsAllowPosts_data();
    void whatTheWindowsAllowPosts();
    void resultsTakeWhatWaitsInProcess();
    void twoPostingsOfTheSameStock_data();
    void twoPostingsOfTheSameStock();

private:
    void addCases();
    qint64 document(QSqlDatabase db, const QString& table, const QVariantMap& header,
                    const QList<QVariantMap>& lines);
    Outcome post(QSqlDatabase db, const QString& table, qint64 id);
    void stockAsOwner(const QString& table, const QVariantMap& header, const QVariantMap& line);

    // Owns the test database. cleanupTestCase resets it only after m_op has been cleared.
    std::unique_ptr<TestDb> m_db;
    // Logins made for this test; m_roles[0] is the operator. They are dropped after the database
    // object is gone.
    QStringList m_roles;
    // The operator's connection. Every case writes and posts through it, so the rules are
    // exercised for that role rather than for the superuser stockAsOwner uses.
    QSqlDatabase m_op;
};

void TestAturanStok::initTestCase() {
    m_db = std::make_unique<TestDb>(QStringLiteral("aturanstok"));
    seedPlaces(*m_db);
    // Five items, one of each kind the cases use. The two 10-kind items share kd_sub_kel B20,
    // which is what fstok_softcone('10', 'B20', ...) is asked about.
    m_db->exec(QStringLiteral(
        "INSERT INTO korvan_db3.item (kd_item, kd_jns_item, kd_sub_kel, kd_kel, kd_satuan, "
        "nama_item, rasio, rasio2) VALUES "
        "('10.00001', '10', 'B20', '10', 'KG', 'SOFTCONE 20/1', 0.05, 1.25), "
        "('10.00002', '10', 'B20', '10', 'KG', 'SOFTCONE 30/1', 0.05, 1.25), "
        "('21.00001', '21', 'B20', '10', 'KG', 'CELUP 20/1', 1.25, 0), "
        "('22.00001', '22', 'B20', '10', 'KG', 'KERING 20/1', 1.25, 0), "
        "('30.00001', '30', 'B20', '10', 'KG', 'BENANG WARNA 20/1', 1.25, 0)"));
    // Raw yarn in process: 250 kg (200 pcs) of 10.00002 issued to soft-cone winding; none of
    // 10.00001, whose soft cones below came without it (its position in process is below zero).
    m_db->exec(QStringLiteral(
        "INSERT INTO korvan_db3.konversi_item_pgd (kd_item1, kd_item2) VALUES "
        "('10.00001', 'PG.001'), ('10.00002', 'PG.002');"
        "INSERT INTO tavm02.vvbon_barang_nbb (kd_item, id_bag, id_sub_bag, tanggal, qty) VALUES "
        "('PG.002', 'H', 'A', '2026-11-30 08:00:00', 250)"));
    // Soft cones: 425.85 kg / 340 pcs of 10.00001, nothing of 10.00002.
    stockAsOwner(QStringLiteral("bukti"), {{"kd_transaksi", "791"}},
                 {{"kd_item", "10.00001"}, {"kd_sub_lokasi", "10-00000"}, {"qty1", 425.85},
                  {"qty2", 340}});
    // Dyed: 100 kg / 80 pcs of W1/B1 at "21-00000"; dried: 50 kg / 40 pcs at "22-00000" (neither
    // handed over before: both positions in process are below zero).
    stockAsOwner(QStringLiteral("bukti"), {{"kd_transaksi", "792"}},
                 {{"kd_item", "21.00001"}, {"kd_sub_lokasi", "21-00000"}, {"kd_warna", "W1"},
                  {"no_batch", "B1"}, {"qty1", 100}, {"qty2", 80}});
    stockAsOwner(QStringLiteral("bukti"), {{"kd_transaksi", "793"}},
                 {{"kd_item", "22.00001"}, {"kd_sub_lokasi", "22-00000"}, {"kd_warna", "W1"},
                  {"no_batch", "B1"}, {"qty1", 50}, {"qty2", 40}});

    // The operator login. Its role name is used again for the second workstation's connection and
    // to find that connection's waiting backend in pg_stat_activity.
    m_roles << createLogin(*m_db, QStringLiteral("op"), QStringLiteral("op-pass"));
    m_op = m_db->connectAs(m_roles[0], QStringLiteral("op-pass"), QStringLiteral("op"));
    // Checks that the operator sees the fixture as the cases assume: 425.85 kg / 340 pcs of
    // 10.00001 soft cones to hand over, and none of 10.00002.
    QCOMPARE(rows(m_op, QStringLiteral("SELECT kd_item, trim_scale(qty), trim_scale(qty2) FROM "
                                       "korvan_db3.stok_serah_softcone('10', '2026-12-01') "
                                       "ORDER BY 1")),
             (QStringList{"10.00001|425.85|340", "10.00002|0|0"}));
    // In process: 10.00002 shows the 250 kg / 200 pcs issued, and 10.00001 is below zero. Its
    // expected pieces, -340.68, equal 425.85 / 1.25 rather than the 340 posted. ORDER BY 2 puts
    // that negative row first.
    QCOMPARE(rows(m_op, QStringLiteral("SELECT kd_item, trim_scale(qty), trim_scale(qty2) FROM "
                                       "korvan_db3.fstok_softcone('10', 'B20', '2026-12-01', "
                                       "NULL, NULL) ORDER BY 2")),
             (QStringList{"10.00001|-425.85|-340.68", "10.00002|250|200"}));
}

void TestAturanStok::cleanupTestCase() {
    // The operator handle is released before the database object goes, and the logins are dropped
    // last, once no connection of theirs is left.
    m_op = QSqlDatabase();
    m_db.reset();
    dropLogins(m_roles);
}

void TestAturanStok::stockAsOwner(const QString& table, const QVariantMap& header,
                                  const QVariantMap& line) {
    // Written and posted as superuser and dated kStockDay, so the stock is in the ledger before
    // any kDay document. A posting that fails stops initTestCase through QVERIFY2.
    QSqlDatabase su = m_db->superuser();
    QVariantMap h = header;
    h.insert(QStringLiteral("tgl"), kStockDay);
    const qint64 id = document(su, table, h, {line});
    const Outcome o = post(su, table, id);
    QVERIFY2(o.ok, qPrintable(o.describe()));
}

qint64 TestAturanStok::document(QSqlDatabase db, const QString& table, const QVariantMap& header,
                                const QList<QVariantMap>& lines) {
    // A header without "tgl" is dated kDay. stockAsOwner, resultsTakeWhatWaitsInProcess and the
    // second document of twoPostingsOfTheSameStock pass their own date.
    QVariantMap h = header;
    if (!h.contains(QStringLiteral("tgl")))
        h.insert(QStringLiteral("tgl"), kDay);
    const qint64 id = insertHeader(db, table, h);
    // Each line is a copy, so adding ibukti leaves the caller's list untouched. Every line is tied
    // to the header just inserted.
    for (QVariantMap l : lines) {
        l.insert(QStringLiteral("ibukti"), id);
        insertLine(db, lineTableOf(table), l);
    }
    return id;
}

Outcome TestAturanStok::post(QSqlDatabase db, const QString& table, qint64 id) {
    // Posting is this one UPDATE, which sets ispost to '1' and raises versi. The cases show the
    // stock rules answer here, and the Outcome carries either ok or the refusal's SQLSTATE and
    // message.
    return run(db, QStringLiteral("UPDATE korvan_db3.%1 SET versi = versi + 1, ispost = '1' WHERE ibukti = ?").arg(table),
               {id});
}

// Table, header and lines of a document, and how its posting ends ("" for posted).
void TestAturanStok::addCases() {
    // Shared by both data functions. Rows that must post carry empty sqlState and message, and
    // whatTheWindowsAllowPosts never fetches those two columns.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QVariantMap>("header");
    QTest::addColumn<QList<QVariantMap>>("lines");
    QTest::addColumn<QString>("sqlState");
    QTest::addColumn<QString>("message");
}

void TestAturanStok::refusedAtPosting_data() {
    addCases();
    const QString bukti = QStringLiteral("bukti");
    // Expected for the hand-overs (794, 795, 796) whose quantity is more than the position at the
    // place they leave.
    const QString lebih = QStringLiteral("QTY dipindah tidak boleh lebih dari LOKASI ASAL !");
    // Expected for 799 "_OUT" corrections that would take the soft-cone position below zero.
    const QString koreksiOut = QStringLiteral("QTY Koreksi OUT lebih dari QTY Stok !");
    const QVariantMap handOver794{{"kd_transaksi", "794"}};
    // A soft-cone hand-over line from 10-00000 to 21-10000, with kg in qty2 and pieces in qty7.
    const auto line794 = [](const QString& item, double kg, double pcs) {
        return QVariantMap{{"kd_item", item},        {"kd_sub_lokasi", "10-00000"},
                           {"kd_sub_lokasi2", "21-10000"}, {"qty2", kg},
                           {"qty7", pcs}};
    };
    // A correction line with kg in qty4 and pieces in qty5, at 10-00000 unless another place is
    // given.
    const auto line799 = [](double kg, double pcs, const QString& place = "10-00000") {
        return QVariantMap{
            {"kd_item", "10.00001"}, {"kd_sub_lokasi", place}, {"qty4", kg}, {"qty5", pcs}};
    };
    // A 799 header whose kind goes in no_resep.
    const auto koreksi = [](const QString& kind) {
        return QVariantMap{{"kd_transaksi", "799"}, {"no_resep", kind}};
    };
    // The fixture's dyed W1/B1 at 21-00000, handed on to 22-10000. The rows add qty2 and qty7.
    const QVariantMap dyed{{"kd_item", "21.00001"}, {"kd_sub_lokasi", "21-00000"},
                           {"kd_sub_lokasi2", "22-10000"}, {"kd_warna", "W1"},
                           {"no_batch", "B1"}};

    // The probes: each would have taken a position below zero or used a kind no window offers.
    QTest::addRow("799 KOREKSI2_OUT of 1,000,000 kg")
        << bukti << koreksi("KOREKSI2_OUT") << QList<QVariantMap>{line799(1e6, 1)}
        << "TS008" << koreksiOut;
    // 1e6 kg against the 425.85 kg the fixture leaves at 10-00000.
    QTest::addRow("794 of 1e6 kg") << bukti << handOver794
                                   << QList<QVariantMap>{line794("10.00001", 1e6, 8e5)} << "TS008"
                                   << lebih;
    QVariantMap tooMuch795 = dyed;
    tooMuch795.insert(QStringLiteral("qty2"), 1e6);
    tooMuch795.insert(QStringLiteral("qty7"), 1);
    QTest::addRow("795 of 1e6 kg") << bukti << QVariantMap{{"kd_transaksi", "795"}}
                                   << QList<QVariantMap>{tooMuch795} << "TS008" << lebih;
    QTest::addRow("796 of 1e6 kg")
        << bukti << QVariantMap{{"kd_transaksi", "796"}}
        << QList<QVariantMap>{{{"kd_item", "22.00001"}, {"kd_sub_lokasi", "22-00000"},
                               {"kd_sub_lokasi2", "30-00000"}, {"kd_warna", "W1"},
                               {"no_batch", "B1"}, {"qty2", 1e6}, {"qty7", 1}}}
        << "TS008" << lebih;
    // RUSAK_OUT is refused with TS009 for both 799 and 884, and the message names the transaction
    // code.
    QTest::addRow("799 kind no window offers")
        << bukti << koreksi("RUSAK_OUT") << QList<QVariantMap>{line799(1, 1)} << "TS009"
        << "Jenis Transaksi RUSAK_OUT tidak ada di pilihan transaksi 799 !";
    QTest::addRow("884 kind no window offers, warehouse place")
        << QStringLiteral("bukti4") << QVariantMap{{"kd_transaksi", "884"}, {"no_resep", "RUSAK_OUT"}}
        << QList<QVariantMap>{{{"kd_item", "30.00001"}, {"kd_sub_lokasi", "30-00000"},
                               {"qty1", 5}, {"qty6", 4}}}
        << "TS009" << "Jenis Transaksi RUSAK_OUT tidak ada di pilihan transaksi 884 !";
    // 804 itself accepts negative quantities, as its row in whatTheWindowsAllowPosts shows, so
    // only the place refuses this document.
    QTest::addRow("804 at a warehouse place")
        << bukti << QVariantMap{{"kd_transaksi", "804"}, {"no_resep", "KOREKSI2"}}
        << QList<QVariantMap>{{{"kd_item", "30.00001"}, {"kd_sub_lokasi", "30-00000"},
                               {"qty4", -5}, {"qty5", -4}}}
        << "TS009" << "LOKASI 30-00000 bukan lokasi transaksi 804 !";
    QTest::addRow("799 at a warehouse place")
        << bukti << koreksi("KOREKSI2_IN") << QList<QVariantMap>{line799(1, 1, "30-00000")}
        << "TS009" << "LOKASI 30-00000 bukan lokasi transaksi 799 !";
    // With no no_resep at all, 799 gets a message of its own. 881 without a kind posts in
    // whatTheWindowsAllowPosts.
    QTest::addRow("799 without a kind") << bukti << QVariantMap{{"kd_transaksi", "799"}}
                                        << QList<QVariantMap>{line799(1, 1)} << "TS009"
                                        << "Jenis Transaksi harus diisi !";

    // Signs: a negative "_OUT" correction or hand-over would add stock.
    QTest::addRow("799 negative OUT")
        << bukti << koreksi("KOREKSI2_OUT") << QList<QVariantMap>{line799(-50, 1)} << "TS008"
        << "QTY harus diisi NILAI Positif !";
    // A positive kg with zero pieces gets the same message as a negative kg.
    QTest::addRow("799 without pieces")
        << bukti << koreksi("KOREKSI2_IN") << QList<QVariantMap>{line799(5, 0)} << "TS008"
        << "QTY harus diisi NILAI Positif !";
    // With kg and pieces both negative, the expected message is the one for a missing quantity,
    // not the pieces one.
    QTest::addRow("794 negative") << bukti << handOver794
                                  << QList<QVariantMap>{line794("10.00001", -10, -8)} << "TS008"
                                  << "QTY dipindah harus diisi !";
    // Positive kg with negative pieces reaches the pieces message.
    QTest::addRow("794 negative pieces") << bukti << handOver794
                                         << QList<QVariantMap>{line794("10.00001", 10, -8)}
                                         << "TS008" << "Pcs tidak boleh minus !";

    // The position as the lookup shows it, whatever the lines.
    QTest::addRow("794 two lines, each within, together above")
        << bukti << handOver794
        << QList<QVariantMap>{line794("10.00001", 300, 240), line794("10.00001", 200, 160)}
        << "TS008" << lebih;
    // 425.8502 exceeds 425.85 by 0.0002, so the comparison gives no rounding allowance at four
    // decimals.
    QTest::addRow("794 just above the position")
        << bukti << handOver794 << QList<QVariantMap>{line794("10.00001", 425.8502, 340)}
        << "TS008" << lebih;
    // 10.00002 has 0 kg / 0 pcs of soft cones, so even 1 kg is more than the position.
    QTest::addRow("794 of an item without stock")
        << bukti << handOver794 << QList<QVariantMap>{line794("10.00002", 1, 1)} << "TS008"
        << lebih;
    // 1 kg is well within the position but 341 pcs is one above 340, so pieces are checked on
    // their own.
    QTest::addRow("799 OUT pieces above the position")
        << bukti << koreksi("PROSES_ULANG_OUT") << QList<QVariantMap>{line799(1, 341)}
        << "TS008" << koreksiOut;
    // 10.00001's position in process is below zero, so even a fraction of a piece is refused.
    QTest::addRow("799 in-process OUT without raw yarn in process")
        << bukti << koreksi("KOREKSI1_OUT") << QList<QVariantMap>{line799(1, 1.0 / 181.44)}
        << "TS008" << koreksiOut;
    QVariantMap otherBatch = dyed;
    otherBatch.insert(QStringLiteral("no_batch"), QStringLiteral("B2"));
    otherBatch.insert(QStringLiteral("qty2"), 1);
    otherBatch.insert(QStringLiteral("qty7"), 1);
    // W1 with batch B2 has no movements at 21-00000, so 1 kg / 1 pc exceeds its position.
    QTest::addRow("795 of a batch without a position")
        << bukti << QVariantMap{{"kd_transaksi", "795"}} << QList<QVariantMap>{otherBatch}
        << "TS008" << lebih;

    // Results: no more pieces than the results' lookup shows waiting in process, nothing from a
    // position below zero, and quantities as the window works them out.
    const QString melebihi =
        QStringLiteral("QTY HASIL MELEBIHI QTY STOK, SILAHKAN DI ENTRY ULANG !!!");
    // Used where the result's position in process is already below zero. melebihi is used where
    // there is a position but the result exceeds it.
    const QString minus = QStringLiteral("QTY STOK MINUS, ANDA TIDAK BISA ENTRY !!!");
    const QVariantMap hasil791{{"kd_transaksi", "791"}};
    // A soft-cone result line at 10-00000, with kg in qty1 and pieces in qty2.
    const auto line791 = [](const QString& item, double kg, double pcs) {
        return QVariantMap{
            {"kd_item", item}, {"kd_sub_lokasi", "10-00000"}, {"qty1", kg}, {"qty2", pcs}};
    };
    // A dyed or dried result line, which also carries colour and batch.
    const auto line79x = [](const QString& item, const QString& place, const QString& colour,
                            const QString& batch, double kg, double pcs) {
        return QVariantMap{{"kd_item", item},      {"kd_sub_lokasi", place}, {"kd_warna", colour},
                           {"no_batch", batch},    {"qty1", kg},             {"qty2", pcs}};
    };
    QTest::addRow("791 of 1e6 kg") << bukti << hasil791
                                   << QList<QVariantMap>{line791("10.00002", 1e6, 8e5)} << "TS008"
                                   << melebihi;
    // 251.25 kg / 201 pcs is 250 + 1.25 and 200 + 1, one 1.25 kg piece above the 250 kg / 200 pcs
    // in process.
    QTest::addRow("791 one piece above what is in process")
        << bukti << hasil791 << QList<QVariantMap>{line791("10.00002", 251.25, 201)} << "TS008"
        << melebihi;
    // 150 + 125 = 275 kg and 120 + 100 = 220 pcs exceed 250 / 200 only together.
    QTest::addRow("791 two lines, each within, together above")
        << bukti << hasil791
        << QList<QVariantMap>{line791("10.00002", 150, 120), line791("10.00002", 125, 100)}
        << "TS008" << melebihi;
    // One piece of 10.00001 is refused with the "minus" message, since its position in process is
    // below zero.
    QTest::addRow("791 from a position below zero")
        << bukti << hasil791 << QList<QVariantMap>{line791("10.00001", 1.25, 1)} << "TS008"
        << minus;
    QTest::addRow("791 negative pieces")
        << bukti << hasil791 << QList<QVariantMap>{line791("10.00002", 5, -4)} << "TS008"
        << "Pcs tidak boleh minus !";
    // Zero kg with positive pieces.
    QTest::addRow("791 without a net weight")
        << bukti << hasil791 << QList<QVariantMap>{line791("10.00002", 0, 4)} << "TS008"
        << "QTY harus diisi !";
    // The fixture posts no 794, so nothing of W2/B2 waits for dyeing.
    QTest::addRow("792 without soft cones handed over")
        << bukti << QVariantMap{{"kd_transaksi", "792"}}
        << QList<QVariantMap>{line79x("21.00001", "21-00000", "W2", "B2", 1e6, 8e5)} << "TS008"
        << melebihi;
    QTest::addRow("792 without pieces")
        << bukti << QVariantMap{{"kd_transaksi", "792"}}
        << QList<QVariantMap>{line79x("21.00001", "21-00000", "W2", "B2", 10, 0)} << "TS008"
        << "QTY harus diisi !";
    // W1/B1 has a position below zero, so it gets "minus". The next row's W9/B9 has no movements
    // at all, so it gets "melebihi".
    QTest::addRow("793 from a position below zero")
        << bukti << QVariantMap{{"kd_transaksi", "793"}}
        << QList<QVariantMap>{line79x("22.00001", "22-00000", "W1", "B1", 1.25, 1)} << "TS008"
        << minus;
    QTest::addRow("793 of a batch never handed over")
        << bukti << QVariantMap{{"kd_transaksi", "793"}}
        << QList<QVariantMap>{line79x("22.00001", "22-00000", "W9", "B9", 1.25, 1)} << "TS008"
        << melebihi;
}

// Each row writes a fresh document on m_op outside any transaction and removes it at the end.
void TestAturanStok::refusedAtPosting() {
    QFETCH(QString, table);
    QFETCH(QVariantMap, header);
    QFETCH(QList<QVariantMap>, lines);
    QFETCH(QString, sqlState);
    QFETCH(QString, message);

    // Taken before the document is written, so the comparison also covers anything the open
    // document's rows might have added.
    const QString before = ledgerState(m_op);
    const qint64 id = document(m_op, table, header, lines);
    const Outcome o = post(m_op, table, id);
    // The SQLSTATE and the message must both match exactly.
    QCOMPARE(o.sqlState, sqlState);
    QCOMPARE(o.message, message);
    // The document stays open, the ledger, its sums and the lookups as they were.
    QCOMPARE(scalar(m_op, QStringLiteral("SELECT ispost FROM korvan_db3.%1 WHERE ibukti = ?")
                              .arg(table),
                    {id})
                 .toString(),
             QStringLiteral("0"));
    QCOMPARE(ledgerState(m_op), before);
    // Removes the refused document so that no later row or slot finds it, passing versi_hapus the
    // table name, the id as text and the row's versi. The delete must succeed.
    QVERIFY(run(m_op,
                QStringLiteral("DELETE FROM korvan_db3.%1 WHERE ibukti = ? AND "
                               "korvan_db3.versi_hapus('korvan_db3.%1', ?, versi)")
                    .arg(table),
                {id, QString::number(id)})
                .ok);
}

void TestAturanStok::whatTheWindowsAllowPosts_data() {
    addCases();
    const QString bukti = QStringLiteral("bukti");
    const auto line799 = [](double kg, double pcs) {
        return QVariantMap{
            {"kd_item", "10.00001"}, {"kd_sub_lokasi", "10-00000"}, {"qty4", kg}, {"qty5", pcs}};
    };
    const QVariantMap dyed{{"kd_item", "21.00001"}, {"kd_sub_lokasi", "21-00000"},
                           {"kd_sub_lokasi2", "22-10000"}, {"kd_warna", "W1"},
                           {"no_batch", "B1"}};
    QVariantMap all795 = dyed;
    all795.insert(QStringLiteral("qty2"), 100);
    all795.insert(QStringLiteral("qty7"), 80);
    QVariantMap part795a = dyed, part795b = dyed;
    part795a.insert(QStringLiteral("qty2"), 60);
    part795a.insert(QStringLiteral("qty7"), 48);
    part795b.insert(QStringLiteral("qty2"), 40);
    part795b.insert(QStringLiteral("qty7"), 32);

    // Exactly the fixture's 425.85 / 340: a hand-over equal to the position is allowed.
    QTest::addRow("794 exactly to zero")
        << bukti << QVariantMap{{"kd_transaksi", "794"}}
        << QList<QVariantMap>{{{"kd_item", "10.00001"}, {"kd_sub_lokasi", "10-00000"},
                               {"kd_sub_lokasi2", "21-10000"}, {"qty2", 425.85}, {"qty7", 340}}}
        << "" << "";
    // KOREKSI2_IN of 1e6 kg posts, so an IN correction meets no upper bound here.
    QTest::addRow("799 correction up") << bukti
                                       << QVariantMap{{"kd_transaksi", "799"},
                                                      {"no_resep", "KOREKSI2_IN"}}
                                       << QList<QVariantMap>{line799(1e6, 1)} << "" << "";
    // A KEMITRAAN_OUT of the whole position, leaving it at zero, is allowed.
    QTest::addRow("799 correction down to zero")
        << bukti << QVariantMap{{"kd_transaksi", "799"}, {"no_resep", "KEMITRAAN_OUT"}}
        << QList<QVariantMap>{line799(425.85, 340)} << "" << "";
    // KOREKSI1_IN posts even though the same item's in-process position is below zero; the
    // KOREKSI1_OUT row above is refused for that reason.
    QTest::addRow("799 in-process correction up")
        << bukti << QVariantMap{{"kd_transaksi", "799"}, {"no_resep", "KOREKSI1_IN"}}
        << QList<QVariantMap>{line799(181.44, 1)} << "" << "";
    // Exactly the 250 kg / 200 pcs in process.
    QTest::addRow("791 all the raw yarn in process")
        << bukti << QVariantMap{{"kd_transaksi", "791"}}
        << QList<QVariantMap>{{{"kd_item", "10.00002"}, {"kd_sub_lokasi", "10-00000"},
                               {"qty1", 250}, {"qty2", 200}}}
        << "" << "";
    // 150 + 100 = 250 kg and 120 + 80 = 200 pcs: lines that reach the limit together still post.
    QTest::addRow("791 all the raw yarn in process in two lines")
        << bukti << QVariantMap{{"kd_transaksi", "791"}}
        << QList<QVariantMap>{{{"kd_item", "10.00002"}, {"kd_sub_lokasi", "10-00000"},
                               {"qty1", 150}, {"qty2", 120}},
                              {{"kd_item", "10.00002"}, {"kd_sub_lokasi", "10-00000"},
                               {"qty1", 100}, {"qty2", 80}}}
        << "" << "";
    // All 100 kg / 80 pcs of the fixture's dyed W1/B1.
    QTest::addRow("795 the whole position") << bukti << QVariantMap{{"kd_transaksi", "795"}}
                                            << QList<QVariantMap>{all795} << "" << "";
    // 60 + 40 kg and 48 + 32 pcs, the same whole position split into two lines.
    QTest::addRow("795 the whole position in two lines")
        << bukti << QVariantMap{{"kd_transaksi", "795"}} << QList<QVariantMap>{part795a, part795b}
        << "" << "";
    // 12.5 kg / 10 pcs of the 50 kg / 40 pcs dried.
    QTest::addRow("796 part of the position")
        << bukti << QVariantMap{{"kd_transaksi", "796"}}
        << QList<QVariantMap>{{{"kd_item", "22.00001"}, {"kd_sub_lokasi", "22-00000"},
                               {"kd_sub_lokasi2", "30-00000"}, {"kd_warna", "W1"},
                               {"no_batch", "B1"}, {"qty2", 12.5}, {"qty7", 10}}}
        << "" << "";
    // The dyeing and drying corrections take any sign and size, and a typed kind.
    QTest::addRow("804 of -1e6, typed kind")
        << bukti << QVariantMap{{"kd_transaksi", "804"}, {"no_resep", "STOK OPNAME"}}
        << QList<QVariantMap>{{{"kd_item", "21.00001"}, {"kd_sub_lokasi", "21-00000"},
                               {"kd_warna", "W1"}, {"no_batch", "B1"}, {"qty4", -1e6},
                               {"qty5", -1e6}}}
        << "" << "";
    // 807 with negative quantities at 21-10000.
    QTest::addRow("807 KOREKSI1 at 21-10000")
        << bukti << QVariantMap{{"kd_transaksi", "807"}, {"no_resep", "KOREKSI1"}}
        << QList<QVariantMap>{{{"kd_item", "22.00001"}, {"kd_sub_lokasi", "21-10000"},
                               {"kd_warna", "W1"}, {"no_batch", "B1"}, {"qty4", -3},
                               {"qty5", -2}}}
        << "" << "";
    // A bukti4 document, with kg in qty1 and pieces in qty6.
    QTest::addRow("884 KOREKSI") << QStringLiteral("bukti4")
                                 << QVariantMap{{"kd_transaksi", "884"}, {"no_resep", "KOREKSI"}}
                                 << QList<QVariantMap>{{{"kd_item", "30.00001"},
                                                        {"kd_sub_lokasi", "30-00000"},
                                                        {"qty1", 5},
                                                        {"qty6", 4}}}
                                 << "" << "";
    // Posts without no_resep, while 799 without a kind is refused.
    QTest::addRow("881 without a kind")
        << QStringLiteral("bukti4") << QVariantMap{{"kd_transaksi", "881"}}
        << QList<QVariantMap>{{{"kd_item", "30.00001"}, {"kd_sub_lokasi", "30-00000"},
                               {"qty1", 5}, {"qty6", 4}}}
        << "" << "";
}

// Each case in a transaction of its own, rolled back: the fixture's stock stays for the next.
void TestAturanStok::whatTheWindowsAllowPosts() {
    QFETCH(QString, table);
    QFETCH(QVariantMap, header);
    QFETCH(QList<QVariantMap>, lines);

    // Rollback's destructor ends the transaction on every exit, including the early return of a
    // failed QVERIFY, so nothing posted here reaches the next row.
    QVERIFY(m_op.transaction());
    struct Rollback {
        QSqlDatabase db;
        ~Rollback() { db.rollback(); }
    } rollback{m_op};
    const qint64 id = document(m_op, table, header, lines);
    const Outcome o = post(m_op, table, id);
    QVERIFY2(o.ok, qPrintable(o.describe()));
    // At least one gd_stok row per line. Using >= rather than == leaves room for a line that
    // writes more than one row.
    QVERIFY(scalar(m_op, QStringLiteral("SELECT count(*) FROM korvan_db3.gd_stok WHERE ibukti = ?"),
                   {id})
                .toInt() >= lines.size());
}

// Soft cones handed over to dyeing, dyed, handed over to drying and dried: each step posts what
// the one before left waiting, and no piece more.
void TestAturanStok::resultsTakeWhatWaitsInProcess() {
    QVERIFY(m_op.transaction());
    struct Rollback {
        QSqlDatabase db;
        ~Rollback() { db.rollback(); }
    } rollback{m_op};
    const QString bukti = QStringLiteral("bukti");
    // Writes a one-line bukti document and posts it straight away.
    const auto step = [&](const QVariantMap& header, const QVariantMap& line) {
        return post(m_op, bukti, document(m_op, bukti, header, {line}));
    };
    // Refused inside a savepoint, so that the transaction goes on.
    const auto refused = [&](const QVariantMap& header, const QVariantMap& line) {
        // In PostgreSQL a failed statement aborts the whole transaction, and later statements fail
        // until it ends. Rolling back to the savepoint also discards the refused document.
        run(m_op, QStringLiteral("SAVEPOINT s"));
        const Outcome o = step(header, line);
        run(m_op, QStringLiteral("ROLLBACK TO SAVEPOINT s"));
        // Returned as "SQLSTATE message", matching the form of melebihi and lebih below.
        return o.sqlState + QLatin1Char(' ') + o.message;
    };
    const QString melebihi =
        QStringLiteral("TS008 QTY HASIL MELEBIHI QTY STOK, SILAHKAN DI ENTRY ULANG !!!");
    const QString lebih = QStringLiteral("TS008 QTY dipindah tidak boleh lebih dari LOKASI ASAL !");

    // Dated 09:00. The steps run 09:00, 10:30 (kDay), 11:00 and 12:00, each dated after the one it
    // draws on.
    const Outcome handed = step({{"kd_transaksi", "794"}, {"tgl", "2026-12-01 09:00:00"}},
                                {{"kd_item", "10.00001"}, {"kd_sub_lokasi", "10-00000"},
                                 {"kd_sub_lokasi2", "21-10000"}, {"qty2", 200}, {"qty7", 160}});
    QVERIFY2(handed.ok, qPrintable(handed.describe()));
    // 160 pieces handed over to dyeing; the fixture's dyed yarn took 80 of them already.
    QVariantMap dyed{{"kd_item", "21.00001"}, {"kd_sub_lokasi", "21-00000"}, {"kd_warna", "W2"},
                     {"no_batch", "B2"}, {"qty1", 101.25}, {"qty2", 81}};
    // 101.25 kg / 81 pcs is 100 + 1.25 and 80 + 1, one piece more than the 80 still waiting after
    // the fixture's 80.
    QCOMPARE(refused({{"kd_transaksi", "792"}}, dyed), melebihi);
    dyed.insert(QStringLiteral("qty1"), 100);
    dyed.insert(QStringLiteral("qty2"), 80);
    // 100 kg / 80 pcs takes everything waiting, so repeating the same line next is refused.
    const Outcome dyedOk = step({{"kd_transaksi", "792"}}, dyed);
    QVERIFY2(dyedOk.ok, qPrintable(dyedOk.describe()));
    QCOMPARE(refused({{"kd_transaksi", "792"}}, dyed), melebihi);

    QVariantMap handOver{{"kd_item", "21.00001"}, {"kd_sub_lokasi", "21-00000"},
                         {"kd_sub_lokasi2", "22-10000"}, {"kd_warna", "W2"},
                         {"no_batch", "B2"}, {"qty2", 100.001}, {"qty7", 80}};
    // 100.001 kg against the 100 kg of W2/B2 now at 21-00000. The pieces are equal, so the kg
    // alone refuses it.
    QCOMPARE(refused({{"kd_transaksi", "795"}, {"tgl", "2026-12-01 11:00:00"}}, handOver), lebih);
    handOver.insert(QStringLiteral("qty2"), 100);
    const Outcome handedOk = step({{"kd_transaksi", "795"}, {"tgl", "2026-12-01 11:00:00"}}, handOver);
    QVERIFY2(handedOk.ok, qPrintable(handedOk.describe()));

    // 80 pieces of W2/B2 wait for drying; nothing of the fixture's W1/B1 was handed over.
    QVariantMap dried{{"kd_item", "22.00001"}, {"kd_sub_lokasi", "22-00000"}, {"kd_warna", "W2"},
                      {"no_batch", "B2"}, {"qty1", 101.25}, {"qty2", 81}};
    // The same test again, one piece over the 80 pcs of W2/B2 waiting for drying.
    QCOMPARE(refused({{"kd_transaksi", "793"}, {"tgl", "2026-12-01 12:00:00"}}, dried), melebihi);
    dried.insert(QStringLiteral("qty1"), 100);
    dried.insert(QStringLiteral("qty2"), 80);
    const Outcome driedOk = step({{"kd_transaksi", "793"}, {"tgl", "2026-12-01 12:00:00"}}, dried);
    QVERIFY2(driedOk.ok, qPrintable(driedOk.describe()));
    // Once all 80 pieces are dried, none wait, and the same line is refused.
    QCOMPARE(refused({{"kd_transaksi", "793"}, {"tgl", "2026-12-01 12:00:00"}}, dried), melebihi);
}

// A document of `code` whose line takes most of a position, the day of the second one, its
// message, and the position as its lookup shows it after the first.
void TestAturanStok::twoPostingsOfTheSameStock_data() {
    // For 791, the first result takes 150 kg / 120 pcs of the 250 / 200 in process, leaving 80
    // pieces for the next day; a second 150 / 120 exceeds that.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("secondDay");
    QTest::addColumn<QVariantMap>("line");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("figureSql");
    QTest::addColumn<QString>("figure");
    // The first hand-over of 300 kg leaves 425.85 - 300 = 125.85 kg, so a second 300 kg exceeds
    // it.
    QTest::addRow("794 hand-overs of the same soft cones")
        << "794" << kDay
        << QVariantMap{{"kd_item", "10.00001"}, {"kd_sub_lokasi", "10-00000"},
                       {"kd_sub_lokasi2", "21-10000"}, {"qty2", 300}, {"qty7", 240}}
        << "QTY dipindah tidak boleh lebih dari LOKASI ASAL !"
        << "SELECT trim_scale(qty)::text FROM korvan_db3.stok_serah_softcone('10', "
           "'2026-12-01') WHERE kd_item = '10.00001'"
        << "125.85";
    // The soft-cone lookup counts results up to 00:00 of the document's day: the second result is
    // of the next day, whose figure holds the first.
    QTest::addRow("791 results of the same raw yarn")
        << "791" << "2026-12-02 10:30:00"
        << QVariantMap{{"kd_item", "10.00002"}, {"kd_sub_lokasi", "10-00000"}, {"qty1", 150},
                       {"qty2", 120}}
        << "QTY HASIL MELEBIHI QTY STOK, SILAHKAN DI ENTRY ULANG !!!"
        << "SELECT trim_scale(qty2)::text FROM korvan_db3.fstok_softcone('10', 'B20', "
           "'2026-12-02', NULL, NULL) WHERE kd_item = '10.00002'"
        << "80";
}

// Two workstations post most of the same stock at once: the second waits for the first and is
// refused once it has the first's movements in its figures.
void TestAturanStok::twoPostingsOfTheSameStock() {
    QFETCH(QString, code);
    QFETCH(QString, secondDay);
    QFETCH(QVariantMap, line);
    QFETCH(QString, message);
    QFETCH(QString, figureSql);
    QFETCH(QString, figure);
    const QString table = QStringLiteral("bukti");
    // Both documents are written outside any transaction, so the second connection already sees
    // its document when the first posting is still uncommitted.
    const qint64 first = document(m_op, table, {{"kd_transaksi", code}}, {line});
    const qint64 second =
        document(m_op, table, {{"kd_transaksi", code}, {"tgl", secondDay}}, {line});
    // Taken once both documents exist but neither is posted.
    const QString before = ledgerState(m_op);

    // The first posting runs inside a transaction left open, so whatever it locks stays held while
    // the second workstation posts.
    QVERIFY(m_op.transaction());
    const Outcome one = post(m_op, table, first);
    QVERIFY2(one.ok, qPrintable(one.describe()));
    // Written only by the thread and read only after join.
    Outcome two;
    std::jthread other([&] {
        const QString name = QStringLiteral("second_workstation");
        {
            // The inner scope destroys this handle before removeDatabase. Qt warns that the
            // connection is still in use otherwise.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            // Same server, database and operator role, but a session of its own and so a backend
            // separate from m_op's.
            db.setHostName(TestDb::host());
            db.setPort(TestDb::port());
            db.setDatabaseName(m_db->name());
            db.setUserName(m_roles[0]);
            db.setPassword(QStringLiteral("op-pass"));
            // If the connection does not open, failed() turns its error into the Outcome, so the
            // checks below report it.
            two = db.open() ? post(db, table, second) : failed(db.lastError());
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    });
    // Declared after the thread, so it is destroyed first. On an early return from a failed check,
    // the rollback frees the first posting's locks before jthread's destructor joins. Otherwise
    // the join could wait on a posting that never ends.
    struct EndFirst {
        QSqlDatabase db;
        bool open = true;
        ~EndFirst() {
            if (open)
                db.rollback();
        }
    } endFirst{m_op};
    // Waits up to 20 s until exactly one operator backend other than m_op's is waiting on a lock,
    // meaning the second posting is blocked behind the first. Only then is the first committed, so
    // the refusal shows the second posting waited and then counted the first's movements.
    QTRY_VERIFY_WITH_TIMEOUT(
        scalar(m_db->superuser(),
               QStringLiteral(
                   "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                   "AND usename = ? AND wait_event_type = 'Lock' AND pid <> ?"),
               {m_roles[0], scalar(m_op, QStringLiteral("SELECT pg_backend_pid()"))})
                .toInt() == 1,
        20000);
    // Cleared before commit so EndFirst never tries to roll back a transaction this code has
    // already ended.
    endFirst.open = false;
    QVERIFY(m_op.commit());
    other.join();

    QCOMPARE(two.sqlState, QStringLiteral("TS008"));
    QCOMPARE(two.message, message);
    // The first document is posted and the second is left open.
    QCOMPARE(rows(m_op, QStringLiteral("SELECT ibukti, ispost FROM korvan_db3.bukti "
                                       "WHERE ibukti IN (?, ?) ORDER BY ibukti"),
                  {first, second}),
             (QStringList{QStringLiteral("%1|1").arg(first), QStringLiteral("%1|0").arg(second)}));
    // The lookup's figure reflects the first posting only.
    QCOMPARE(scalar(m_op, figureSql).toString(), figure);
    // The committed first posting changed the ledger, unlike every refused posting before it.
    QVERIFY(ledgerState(m_op) != before);
}

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestAturanStok)
#include "tst_aturanstok.moc"
