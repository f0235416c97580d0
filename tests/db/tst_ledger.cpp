// The stock ledger: which movement each transaction's line becomes, that the ledger always equals
// what the posted documents imply (a seeded random sequence of creating, changing, posting,
// unposting and deleting documents), what posting refuses, unposting and the plan realisation.

#include "DbHelpers.h"
#include "TestDb.h"

#include <QRandomGenerator>
#include <QtTest>
#include <array>

using namespace dbtest;

namespace {

// One line of the fixed movement table below: every quantity column has its own value, so the
// expected rows show which column each movement reads.
QVariantMap fixedLine(qint64 header) {
    // The keys are the line table's column names. Callers insert their own columns over these, so
    // a later value wins: the row that sets qty1 and qty2 to 0 empties the only columns a 791 line
    // reads. The mixed decimals, such as 1.1 and 3.3, make each quantity recognisable in the
    // expected text.
    return {{"ibukti", header}, {"qty1", 1.1}, {"qty2", 2},  {"qty3", 3.3},
            {"qty4", 4},        {"qty5", 5},   {"qty6", 6},  {"qty7", 7},
            {"qty8", 8},        {"qty9", 9.9}, {"qty10", 10}};
}

// Every ledger row of the database as
// "book|item|place|place2|in|out|in2|out2|colour|batch|kind|stage".
const char* kLedgerRows =
    "SELECT concat_ws('|', b, kd_item, kd_sub_lokasi, kd_sub_lokasi2, trim_scale(qty_in), "
    "       trim_scale(qty_out), trim_scale(qty_in2), trim_scale(qty_out2), kd_warna, no_batch, "
    "       jns_koreksi, tahap) FROM ("
    "  SELECT 'GD_STOK' b, coalesce(kd_item,'') kd_item, coalesce(kd_sub_lokasi,'') kd_sub_lokasi, "
    "         coalesce(kd_sub_lokasi2,'') kd_sub_lokasi2, qty_in, qty_out, qty_in2, qty_out2, "
    "         coalesce(kd_warna,'') kd_warna, coalesce(no_batch,'') no_batch, "
    "         coalesce(jns_koreksi,'') jns_koreksi, '' tahap, urut FROM korvan_db3.gd_stok "
    "  UNION ALL SELECT 'GD_STOK4', kd_item, kd_sub_lokasi, coalesce(kd_sub_lokasi2,''), qty_in, "
    "         qty_out, qty_in2, qty_out2, coalesce(kd_warna,''), coalesce(no_batch,''), "
    "         coalesce(jns_koreksi,''), '', urut FROM korvan_db3.gd_stok4 "
    "  UNION ALL SELECT 'GD_STOK2', kd_item, coalesce(kd_sub_lokasi,''), "
    "coalesce(kd_sub_lokasi2,''), "
    "         qty_in, qty_out, qty_in2, qty_out2, coalesce(kd_warna,''), coalesce(no_batch,''), "
    "         coalesce(jns_koreksi,''), coalesce(kd_item1,''), urut FROM korvan_db3.gd_stok2 "
    ") x ORDER BY b, urut";

// --- The property test's own reading of the movement map --------------------------------------

struct Line {
    // The line's key as returned by insertLine. The change and delete steps use it to find the
    // ibukti_detail row again.
    qint64 id = 0;
    // The unit and order fields are written only for bukti2 lines, as satuan and no_order. The
    // other fields become kd_item, kd_sub_lokasi, kd_sub_lokasi2, kd_warna and no_batch.
    QString item, place, place2, colour, batch, unit, order;
    // Whole hundredths keep the model's sums exact. They are compared with the database's sums,
    // which are rounded to hundredths with round(sum * 100).
    std::array<qint64, 11> cents{}; // qty1..qty10 in hundredths; [0] unused
};

// The model of one header. The kind is stored as no_resep and the date is a yyyy-mm-dd text. The
// number stays empty until the first post has read back no_nota, and posted is what the test
// expects the server's ispost to be.
struct Doc {
    QString table, code, kind, date, number;
    qint64 id = 0;
    bool posted = false;
    QList<Line> lines;
};

// Book is the ledger table a movement lands in, and stage is compared with GD_STOK2's kd_item1
// (empty for every other book). The two qty fields index Line::cents: 2 and 7 mean qty_in or
// qty_out reads qty2, and qty_in2 or qty_out2 reads qty7.
struct Move {
    QString book, item, place, colour, batch, stage;
    bool in;
    int qty, qty2; // column numbers
};

// Which movements a line of `code` makes, as the documents' columns describe them.
QList<Move> movesOf(const Doc& d, const Line& l) {
    // Builds one movement of line `l`. The colour and batch flags decide whether the key carries
    // the line's colour and batch or empty text, which matches the coalesce(...,'') in
    // ledgerBalances. Stage defaults to empty.
    const auto m = [&](const char* book, const QString& place, bool in, int q, int q2, bool colour,
                       bool batch, const QString& stage = {}) {
        return Move{QString::fromLatin1(book),
                    l.item,
                    place,
                    colour ? l.colour : QString(),
                    batch ? l.batch : QString(),
                    stage,
                    in,
                    q,
                    q2};
    };
    // Each branch covers one or two of the codes the property test creates. Any other code yields
    // no movements, so a document of an unlisted code would be expected to leave the ledger
    // untouched.
    const QString c = d.code;
    if (c == QLatin1String("791"))
        return {m("GD_STOK", l.place, true, 1, 2, false, false)};
    // A hand-over is two movements of the same quantities, out of place and into place2, keyed by
    // neither colour nor batch.
    if (c == QLatin1String("794"))
        return {m("GD_STOK", l.place, false, 2, 7, false, false),
                m("GD_STOK", l.place2, true, 2, 7, false, false)};
    // Only a kind ending in "_OUT" takes stock away. Every other kind is an in-movement, including
    // unsuffixed ones such as "KOREKSI2" or "PROSES ULANG", whose quantities newLine makes signed,
    // so they can add a negative amount.
    if (c == QLatin1String("799"))
        return {m("GD_STOK", l.place, !d.kind.endsWith(QLatin1String("_OUT")), 4, 5, false, false)};
    if (c == QLatin1String("795") || c == QLatin1String("797"))
        return {m("GD_STOK", l.place, false, 2, 7, true, true),
                m("GD_STOK", l.place2, true, 2, 7, true, true)};
    if (c == QLatin1String("804"))
        return {m("GD_STOK", l.place, true, 4, 5, true, true)};
    if (c == QLatin1String("881"))
        return {m("GD_STOK", l.place, true, 1, 6, true, true)};
    // 682 and 688 take stock out of place2, not place. Lines of these codes have place2 30-00000,
    // so the movement is keyed by 30-00000 and, through its "30-" prefix, is also counted in
    // GD_STOK4.
    if (c == QLatin1String("682"))
        return {m("GD_STOK", l.place2, false, 3, 8, true, true)};
    if (c == QLatin1String("688"))
        return {m("GD_STOK", l.place2, false, 9, 10, true, true)};
    // GD_STOK2 movements carry no place. They are told apart by stage: 810 opens stock on the
    // order stage.
    if (c == QLatin1String("810"))
        return {m("GD_STOK2", QString(), true, 1, 2, false, false, QStringLiteral("810"))};
    // 811 moves the same qty3 and qty4 amounts out of stage 810, without colour, and into stage
    // 811, keyed by the line's colour.
    if (c == QLatin1String("811"))
        return {m("GD_STOK2", QString(), false, 3, 4, false, false, QStringLiteral("810")),
                m("GD_STOK2", QString(), true, 3, 4, true, false, QStringLiteral("811"))};
    return {};
}

// Ledger balances the posted documents imply, one text per book, item, place, colour, batch and
// stage: "key|in|out|in2|out2|movements" in hundredths.
QStringList impliedBalances(const QList<Doc>& docs) {
    // n counts movements so that it can be compared with count(*) over the matching ledger rows.
    struct Sum {
        qint64 in = 0, out = 0, in2 = 0, out2 = 0, n = 0;
    };
    QMap<QString, Sum> sums;
    for (const Doc& d : docs) {
        // Unposted documents imply nothing, whatever lines they hold.
        if (!d.posted)
            continue;
        for (const Line& l : d.lines) {
            for (const Move& mv : movesOf(d, l)) {
                // cents[0] is never read, because every map entry names columns 1 to 10.
                const qint64 q = l.cents[mv.qty];
                const qint64 q2 = l.cents[mv.qty2];
                // A movement is dropped only when both of its quantities are zero; one non-zero
                // side is enough for a ledger row. This is what the "moves nothing" rows of the
                // table test expect.
                if (q == 0 && q2 == 0)
                    continue;
                QStringList books{mv.book};
                // Any place with the "30-" prefix is mirrored into GD_STOK4 with the same key and
                // amounts. The 881, 682 and 688 rows expect both a GD_STOK and a GD_STOK4 row.
                // GD_STOK2 movements have an empty place and never match.
                if (mv.place.startsWith(QLatin1String("30-")))
                    books << QStringLiteral("GD_STOK4");
                for (const QString& book : books) {
                    // The key fields are joined in the same order as ledgerBalances' concat_ws,
                    // namely book, item, place, colour, batch and stage, so the two texts can be
                    // compared as strings.
                    Sum& s =
                        sums[QStringList{book, mv.item, mv.place, mv.colour, mv.batch, mv.stage}
                                 .join(QLatin1Char('|'))];
                    (mv.in ? s.in : s.out) += q;
                    (mv.in ? s.in2 : s.out2) += q2;
                    // Each mirrored book counts its own movement, just as each of its ledger rows
                    // counts on its own.
                    ++s.n;
                }
            }
        }
    }
    // Each text ends with the four sums and the count. Two posted lines of 1.10 and 2.25 into the
    // same key give "...|335|0|...|2".
    QStringList out;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                   .arg(it.key())
                   .arg(it->in)
                   .arg(it->out)
                   .arg(it->in2)
                   .arg(it->out2)
                   .arg(it->n);
    // Both lists are sorted the same way, so the comparison does not depend on the order of the
    // QMap or of the database.
    out.sort();
    return out;
}

// Sums the ledger rows per book, item, place, colour, batch and stage, in hundredths, with a row
// count, in the same text format as impliedBalances. Two rows of 1.10 and 2.25 give 335 and a
// count of 2.
QStringList ledgerBalances(QSqlDatabase db) {
    QStringList out = rows(
        db, QStringLiteral(
                "SELECT concat_ws('|', b, kd_item, place, colour, batch, stage, round(sum(qty_in) "
                "* 100)::bigint, "
                "       round(sum(qty_out) * 100)::bigint, round(sum(qty_in2) * 100)::bigint, "
                "       round(sum(qty_out2) * 100)::bigint, count(*)) FROM ("
                "  SELECT 'GD_STOK' b, kd_item, kd_sub_lokasi place, coalesce(kd_warna,'') colour, "
                "         coalesce(no_batch,'') batch, '' stage, qty_in, qty_out, qty_in2, "
                "qty_out2 FROM korvan_db3.gd_stok "
                "  UNION ALL SELECT 'GD_STOK4', kd_item, kd_sub_lokasi, coalesce(kd_warna,''), "
                "coalesce(no_batch,''), '', "
                "         qty_in, qty_out, qty_in2, qty_out2 FROM korvan_db3.gd_stok4 "
                "  UNION ALL SELECT 'GD_STOK2', kd_item, coalesce(kd_sub_lokasi,''), "
                "coalesce(kd_warna,''), "
                "         coalesce(no_batch,''), coalesce(kd_item1,''), qty_in, qty_out, qty_in2, "
                "qty_out2 "
                "    FROM korvan_db3.gd_stok2"
                ") x GROUP BY b, kd_item, place, colour, batch, stage"));
    // Sorted like the implied list, so that equal balances give equal lists.
    out.sort();
    return out;
}

// Turns hundredths into the text written to a quantity column: 12345 becomes "123.45" and -20000
// becomes "-200.00".
QString cents(qint64 c) {
    return QString::number(c / 100.0, 'f', 2);
}

} // namespace

// QtTest runs initTestCase once before all slots, init before each test slot and cleanupTestCase
// after all of them. Each `_data` slot fills the rows that its test slot is then run with, once
// per row.
class TestLedger : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void movementOfEachTransaction_data();
    void movementOfEachTransaction();
    void ledgerEqualsPostedDocuments_data();
    void ledgerEqualsPostedDocuments();
    void postingRefusesWhatTheLedgerCannotTake_data();
    void postingRefusesWhatTheLedgerCannotTake();
    void numberGivenAfterPostingReachesTheLedger();
    void unpostOfUnknownOrUnpostedNumberFails();
    void stockCardsShowThePostedMovements();
    void realisationFollowsPostingAndUnposting();

private:
    // Numbers and posts as the operator; with `owner` as the table owner, whom the windows' stock
    // rules do not bind (tst_aturanstok): the map's tests post what no window would.
    qint64 post(const QString& table, qint64 id, const QString& code, const QString& date,
                bool owner = false);

    // Owns the test database. It is reset only after both connections have been let go and before
    // the logins are dropped.
    std::unique_ptr<TestDb> m_db;
    // The role names returned by createLogin, in creation order: the operator first, then the
    // admin.
    QStringList m_roles;
    // The operator session, used for inserts, ordinary posting and the ledger reads.
    QSqlDatabase m_op;
    // The admin session, which runs every unpost.
    QSqlDatabase m_admin;
};

void TestLedger::initTestCase() {
    // Every later step of the fixture runs against this one database.
    m_db = std::make_unique<TestDb>(QStringLiteral("ledger"));
    seedPlaces(*m_db);
    // The transaction name, the colour and the item description inserted here are what the
    // stock-card views show in stockCardsShowThePostedMovements, so changing them changes that
    // test's expected row.
    m_db->exec(QStringLiteral(
        "INSERT INTO korvan_db3.transaksi (kd_transaksi, nama_transaksi) VALUES ('791', 'HASIL "
        "MESIN'); "
        "INSERT INTO korvan_db3.warna_baru (kd_warna, warna, isfixed) VALUES ('A01', 'MERAH', "
        "'1'); "
        "INSERT INTO korvan_db3.item (kd_item, kd_jns_item, kd_sub_kel, kd_kel, kd_satuan, "
        "nama_item, diskripsi) "
        "VALUES ('10.00001', '10', 'B20', '10', 'KG', 'BENANG 20/1', 'BENANG 20/1 SOFTCONE')"));
    // The soft-cone results posted here take raw yarn that was issued to winding.
    seedRawYarnInProcess(*m_db, QStringLiteral("10.00001"), 1e6);
    // The first login is given no role list here. The second is given both tarsel_operator and
    // tarsel_admin, which the unpost calls through m_admin rely on.
    m_roles << createLogin(*m_db, QStringLiteral("op"), QStringLiteral("op-pass"));
    m_roles << createLogin(*m_db, QStringLiteral("adm"), QStringLiteral("adm-pass"),
                           {QStringLiteral("tarsel_operator"), QStringLiteral("tarsel_admin")});
    // The indexes follow the order of the createLogin calls: [0] is the operator and [1] is the
    // admin.
    m_op = m_db->connectAs(m_roles[0], QStringLiteral("op-pass"), QStringLiteral("op"));
    m_admin = m_db->connectAs(m_roles[1], QStringLiteral("adm-pass"), QStringLiteral("adm"));
}

void TestLedger::cleanupTestCase() {
    // The connection handles are cleared before the database is reset, and the logins are dropped
    // last.
    m_op = QSqlDatabase();
    m_admin = QSqlDatabase();
    m_db.reset();
    dropLogins(m_roles);
}

// Each test starts from empty documents and ledger (deleting through the server's own paths:
// unpost what is posted, then delete).
void TestLedger::init() {
    // Posted documents are unposted first and only then deleted. Clearing nomor_urut and
    // nomor_dokumen restarts the numbering, which is why tests expect a first number ending in
    // 00001 and a second ending in 00002.
    m_db->exec(QStringLiteral("DO $$ DECLARE n text; BEGIN "
                              "FOR n IN SELECT no_nota FROM korvan_db3.vdokumen WHERE ispost = '1' "
                              "LOOP PERFORM korvan_db3.unpost(n); END LOOP; "
                              "END $$; "
                              "DELETE FROM korvan_db3.bukti; DELETE FROM korvan_db3.bukti4; DELETE "
                              "FROM korvan_db3.bukti_mkl; "
                              "DELETE FROM korvan_db3.bukti2; DELETE FROM korvan_db3.realisasi_po; "
                              "DELETE FROM korvan_db3.nomor_urut; DELETE FROM korvan_db3.nomor_dokumen;"));
}

qint64 TestLedger::post(const QString& table, qint64 id, const QString& code, const QString& date,
                        bool owner) {
    // bukti2 headers are numbered by fno_urut2 and every other table by fno_urut. The arguments
    // are the code, "-", the date and the header's own key.
    const QString fn =
        table == QLatin1String("bukti2") ? QStringLiteral("fno_urut2") : QStringLiteral("fno_urut");
    // Numbered and posted in one statement: the number is stored by the transaction that took it.
    const Outcome o =
        run(owner ? m_db->superuser() : m_op,
            QStringLiteral("UPDATE korvan_db3.%1 SET versi = versi + 1, ispost = '1', no_nota = korvan_db3.%2(?, '-', "
                           "?::date, ibukti) WHERE ibukti = ?")
                .arg(table, fn),
            {code, date, id});
    // The thrown text carries the server's refusal, so a failing post shows its message.
    if (!o.ok)
        throw std::runtime_error(o.describe().toStdString());
    // Returns the key it was given, not the new number; callers that need the number read no_nota
    // back.
    return id;
}

// One document with one line per row; the expected movements in map order.
void TestLedger::movementOfEachTransaction_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariantMap>("line");
    QTest::addColumn<QStringList>("expected");

    // A plain soft-cone line with no colour or batch, so its expected rows keep those fields
    // empty.
    const QVariantMap soft{
        {"kd_item", "10.00001"}, {"kd_sub_lokasi", "10-00000"}, {"kd_item2", "LOT1"}};
    // A hand-over line with both a source place and a destination place.
    const QVariantMap handOver{
        {"kd_item", "10.00001"}, {"kd_sub_lokasi", "10-00000"}, {"kd_sub_lokasi2", "21-10000"}};
    // A line with colour and batch, for the codes whose movements are keyed by them.
    const QVariantMap dyed{{"kd_item", "21.00001"},
                           {"kd_sub_lokasi", "21-00000"},
                           {"kd_warna", "A01"},
                           {"no_batch", "B1"}};
    // Takes `m` by value and overrides or adds the keys of `more`, so the shared base maps are not
    // changed between rows.
    const auto with = [](QVariantMap m, const QVariantMap& more) {
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            m.insert(it.key(), it.value());
        return m;
    };

    // The row text follows kLedgerRows: book, item, place, an empty place2, qty_in 1.1 (read from
    // qty1), qty_out 0, qty_in2 2 (read from qty2) and qty_out2 0. Colour, batch, kind and stage
    // are empty.
    QTest::addRow("791 result into its place")
        << "bukti"
        << "791"
        << "" << soft << QStringList{"GD_STOK|10.00001|10-00000||1.1|0|2|0||||"};
    // Zero in both columns a 791 line reads, so posting leaves no ledger row even though the other
    // eight quantities are set.
    QTest::addRow("791 line without quantities moves nothing")
        << "bukti"
        << "791"
        << "" << with(soft, {{"qty1", 0}, {"qty2", 0}}) << QStringList{};
    // Two rows from one line: the out row names 21-10000 as its second place, and the in row swaps
    // the places. Both read qty2 (2) and qty7 (7).
    QTest::addRow("794 out of 10-00000, into 21-10000")
        << "bukti"
        << "794"
        << "" << handOver
        << QStringList{"GD_STOK|10.00001|10-00000|21-10000|0|2|0|7||||",
                       "GD_STOK|10.00001|21-10000|10-00000|2|0|7|0||||"};
    // The header kind is stored as no_resep and comes back in the jns_koreksi field.
    QTest::addRow("799 _IN kind adds")
        << "bukti"
        << "799"
        << "KOREKSI2_IN" << soft
        << QStringList{"GD_STOK|10.00001|10-00000||4|0|5|0|||KOREKSI2_IN|"};
    QTest::addRow("799 _OUT kind takes")
        << "bukti"
        << "799"
        << "KOREKSI1_OUT" << soft
        << QStringList{"GD_STOK|10.00001|10-00000||0|4|0|5|||KOREKSI1_OUT|"};
    // With no suffix the signed amounts stay on the in side: -4 and -5 appear as qty_in and
    // qty_in2.
    QTest::addRow("799 unsuffixed kind keeps its sign")
        << "bukti"
        << "799"
        << "KOREKSI2" << with(soft, {{"qty4", -4}, {"qty5", -5}})
        << QStringList{"GD_STOK|10.00001|10-00000||-4|0|-5|0|||KOREKSI2|"};
    // The colour and batch of the line are carried into the ledger row.
    QTest::addRow("792 dyed into 21-00000 by colour and batch")
        << "bukti"
        << "792"
        << "" << dyed << QStringList{"GD_STOK|21.00001|21-00000||1.1|0|2|0|A01|B1||"};
    QTest::addRow("795 to drying, source kept")
        << "bukti"
        << "795"
        << "" << with(dyed, {{"kd_sub_lokasi2", "22-10000"}})
        << QStringList{"GD_STOK|21.00001|21-00000|22-10000|0|2|0|7|A01|B1||",
                       "GD_STOK|21.00001|22-10000|21-00000|2|0|7|0|A01|B1||"};
    QTest::addRow("793 dried into 22-00000")
        << "bukti"
        << "793"
        << "" << with(dyed, {{"kd_item", "22.00001"}, {"kd_sub_lokasi", "22-00000"}})
        << QStringList{"GD_STOK|22.00001|22-00000||1.1|0|2|0|A01|B1||"};
    // Only an out row, although the line also names a destination.
    QTest::addRow("796 out of drying only")
        << "bukti"
        << "796"
        << ""
        << with(dyed, {{"kd_item", "22.00001"},
                       {"kd_sub_lokasi", "22-00000"},
                       {"kd_sub_lokasi2", "30-10000"}})
        << QStringList{"GD_STOK|22.00001|22-00000|30-10000|0|2|0|7|A01|B1||"};
    // A signed correction on qty4 and qty5 into the place it names.
    QTest::addRow("804 signed correction")
        << "bukti"
        << "804"
        << "KOREKSI1" << with(dyed, {{"kd_sub_lokasi", "21-10000"}, {"qty4", -4}, {"qty5", -5}})
        << QStringList{"GD_STOK|21.00001|21-10000||-4|0|-5|0|A01|B1|KOREKSI1|"};
    QTest::addRow("807 correction of drying")
        << "bukti"
        << "807"
        << "KOREKSI3" << with(dyed, {{"kd_item", "22.00001"}, {"kd_sub_lokasi", "22-10000"}})
        << QStringList{"GD_STOK|22.00001|22-10000||4|0|5|0|A01|B1|KOREKSI3|"};
    // A document in bukti_mkl moves the same way as a hand-over, keyed by colour and batch.
    QTest::addRow("797 to the toll processor")
        << "bukti_mkl"
        << "797"
        << "" << with(dyed, {{"kd_sub_lokasi", "21-20000"}, {"kd_sub_lokasi2", "40-10000"}})
        << QStringList{"GD_STOK|21.00001|21-20000|40-10000|0|2|0|7|A01|B1||",
                       "GD_STOK|21.00001|40-10000|21-20000|2|0|7|0|A01|B1||"};
    QTest::addRow("798 back from the toll processor")
        << "bukti_mkl"
        << "798"
        << ""
        << with(dyed, {{"kd_item", "22.00001"},
                       {"kd_sub_lokasi", "40-10000"},
                       {"kd_sub_lokasi2", "22-00000"}})
        << QStringList{"GD_STOK|22.00001|40-10000|22-00000|0|2|0|7|A01|B1||",
                       "GD_STOK|22.00001|22-00000|40-10000|2|0|7|0|A01|B1||"};
    const QVariantMap received{{"kd_item", "30.00001"},
                               {"kd_sub_lokasi", "30-00000"},
                               {"kd_warna", "A01"},
                               {"no_batch", "B1"}};
    // A place under "30-" gives a second, identical row in GD_STOK4. Receipts read qty1 and qty6.
    QTest::addRow("881 receipt, also in the warehouse ledger")
        << "bukti4"
        << "881"
        << "" << received
        << QStringList{"GD_STOK|30.00001|30-00000||1.1|0|6|0|A01|B1||",
                       "GD_STOK4|30.00001|30-00000||1.1|0|6|0|A01|B1||"};
    QTest::addRow("884 receipt keeps its kind")
        << "bukti4"
        << "884"
        << "DARI MITRA" << received
        << QStringList{"GD_STOK|30.00001|30-00000||1.1|0|6|0|A01|B1|DARI MITRA|",
                       "GD_STOK4|30.00001|30-00000||1.1|0|6|0|A01|B1|DARI MITRA|"};
    const QVariantMap issued{{"kd_item", "30.00001"},
                             {"kd_sub_lokasi", "30-10000"},
                             {"kd_sub_lokasi2", "30-00000"},
                             {"kd_warna", "A01"},
                             {"no_batch", "-"}};
    // The row is keyed by kd_sub_lokasi2 (30-00000), with 30-10000 as its second place, and takes
    // qty3 and qty8 out.
    QTest::addRow("682 issue out of the picked place")
        << "bukti4"
        << "682"
        << "" << issued
        << QStringList{"GD_STOK|30.00001|30-00000|30-10000|0|3.3|0|8|A01|-||",
                       "GD_STOK4|30.00001|30-00000|30-10000|0|3.3|0|8|A01|-||"};
    // The same keys as 682, but the amounts come from qty9 and qty10.
    QTest::addRow("688 takes what leaves the stock")
        << "bukti4"
        << "688"
        << "KELUAR PROSES" << issued
        << QStringList{"GD_STOK|30.00001|30-00000|30-10000|0|9.9|0|10|A01|-|KELUAR PROSES|",
                       "GD_STOK4|30.00001|30-00000|30-10000|0|9.9|0|10|A01|-|KELUAR PROSES|"};
    // bukti2 lines name a construction and an order instead of item and place, so every place
    // field of their rows is empty.
    const QVariantMap jet{
        {"kd_konstruksi", "K01"}, {"satuan", "METER"}, {"no_order", "ORD1"}, {"kd_warna", "A01"}};
    QTest::addRow("810 opens an order")
        << "bukti2"
        << "810"
        << "" << jet << QStringList{"GD_STOK2|K01|||1.1|0|2|0||||810"};
    // The out row leaves stage 810 without colour. The in row enters stage 811 keyed by A01, with
    // both rows reading qty3 and qty4.
    QTest::addRow("811 moves from order to result")
        << "bukti2"
        << "811"
        << "" << jet
        << QStringList{"GD_STOK2|K01|||0|3.3|0|4||||810", "GD_STOK2|K01|||3.3|0|4|0|A01|||811"};
    // 812 issues from stage 811, reading qty5 and qty6.
    QTest::addRow("812 issues a result")
        << "bukti2"
        << "812"
        << "" << jet << QStringList{"GD_STOK2|K01|||0|5|0|6|A01|||811"};
    // 814 takes qty9 and qty10 off stage 810, with no colour.
    QTest::addRow("814 takes off an order")
        << "bukti2"
        << "814"
        << "" << jet << QStringList{"GD_STOK2|K01|||0|9.9|0|10||||810"};
}

void TestLedger::movementOfEachTransaction() {
    QFETCH(QString, table);
    QFETCH(QString, code);
    QFETCH(QString, kind);
    QFETCH(QVariantMap, line);
    QFETCH(QStringList, expected);

    // The kind goes into no_resep only when the row gives one, so other codes keep that column
    // unset.
    QVariantMap header{{"kd_transaksi", code}, {"tgl", "2024-05-06 08:00:00"}};
    if (!kind.isEmpty())
        header.insert(QStringLiteral("no_resep"), kind);
    const qint64 id = insertHeader(m_op, table, header);
    // The row's columns are laid over the fixed quantities, which lets a row zero or sign a
    // quantity.
    QVariantMap values = fixedLine(id);
    for (auto it = line.cbegin(); it != line.cend(); ++it)
        values.insert(it.key(), it.value());
    // The line table that lineTableOf gives for the header's table.
    insertLine(m_op, lineTableOf(table), values);

    // Inserting a header and a line alone must not reach the ledger.
    QCOMPARE(rows(m_op, QString::fromLatin1(kLedgerRows)), QStringList{}); // nothing before posting
    // Posted as the owner, because several rows post places or kinds that the stock rules would
    // refuse to the operator.
    post(table, id, code, QStringLiteral("2024-05-06"), true);
    QCOMPARE(rows(m_op, QString::fromLatin1(kLedgerRows)), expected);

    // Each movement names its document and line.
    QCOMPARE(
        scalar(
            m_op,
            QStringLiteral(
                "SELECT count(*) FROM (SELECT sumber, ibukti, no_nota, kd_transaksi FROM "
                "korvan_db3.gd_stok "
                "UNION ALL SELECT sumber, ibukti, no_nota, kd_transaksi FROM korvan_db3.gd_stok2) "
                "g "
                "WHERE NOT EXISTS (SELECT 1 FROM korvan_db3.vdokumen d WHERE d.sumber = g.sumber "
                "AND d.ibukti = g.ibukti AND d.no_nota = g.no_nota AND d.kd_transaksi = "
                "g.kd_transaksi)"))
            .toInt(),
        0);

    // The number that post stored, read back because unpost takes a number and not a key.
    const QString number =
        scalar(m_op,
               QStringLiteral("SELECT no_nota FROM korvan_db3.%1 WHERE ibukti = ?").arg(table),
               {id})
            .toString();
    // Unposting through the admin session must remove every ledger row that the post made.
    const Outcome unposted = run(m_admin, QStringLiteral("SELECT korvan_db3.unpost(?)"), {number});
    QVERIFY2(unposted.ok, qPrintable(unposted.describe()));
    QCOMPARE(rows(m_op, QString::fromLatin1(kLedgerRows)), QStringList{});
}

void TestLedger::ledgerEqualsPostedDocuments_data() {
    QTest::addColumn<quint32>("seed");
    // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, so 0
    // selects the fixed seeds and cannot itself be replayed this way.
    const quint32 fromEnv = qEnvironmentVariableIntValue("PRODUKSI_TEST_SEED");
    if (fromEnv) {
        QTest::addRow("seed %u", fromEnv) << fromEnv;
        return;
    }
    // Three fixed sequences run by default, one test row each.
    for (quint32 seed : {20240501u, 7u, 4242u})
        QTest::addRow("seed %u", seed) << seed;
}

// Random documents of the kinds below are created, changed, posted, unposted and deleted; after
// every step the ledger equals what the posted documents imply, and a posted document refuses a
// change. Set PRODUKSI_TEST_SEED to replay one sequence.
void TestLedger::ledgerEqualsPostedDocuments() {
    QFETCH(quint32, seed);
    // The same seed always gives the same sequence of draws, which makes a reported step
    // repeatable.
    QRandomGenerator rnd(seed);
    const auto pick = [&](const QStringList& from) {
        // bounded(n) returns 0 to n-1, so every entry of `from` can be drawn.
        return from.at(int(rnd.bounded(quint32(from.size()))));
    };

    struct Kind {
        QString table, code;
    };
    // Documents are drawn evenly from these eleven table and code pairs, each of which movesOf
    // maps.
    const QList<Kind> kinds{{"bukti", "791"},  {"bukti", "794"},  {"bukti", "799"},
                            {"bukti", "795"},  {"bukti", "804"},  {"bukti_mkl", "797"},
                            {"bukti4", "881"}, {"bukti4", "682"}, {"bukti4", "688"},
                            {"bukti2", "810"}, {"bukti2", "811"}};

    // Draws one line for document `d`, inserts it into the database and returns its model, so the
    // model and the table hold the same hundredths.
    const auto newLine = [&](const Doc& d) {
        Line l;
        const QString c = d.code;
        // bounded(0, 50000) excludes 50000, so each quantity is 0.00 to 499.99.
        for (int q = 1; q <= 10; ++q)
            l.cents[q] = rnd.bounded(0, 50000);
        // 804 and the 799 kinds without '_' are shifted down by 200.00, to -200.00 to 299.99, so
        // signed corrections can be negative.
        if (c == QLatin1String("804") ||
            (c == QLatin1String("799") && !d.kind.contains(QLatin1Char('_'))))
            for (int q = 1; q <= 10; ++q)
                l.cents[q] -= 20000; // signed corrections
        // About one line in ten is all zeros. This exercises the rule that a movement with two
        // zero quantities leaves no ledger row.
        if (rnd.bounded(10) == 0)
            l.cents.fill(0); // a line that moves nothing
        // Colour and batch are drawn for every line, even for codes whose movements ignore them,
        // so ignoring them is tested as well.
        l.colour = pick({"A01", "B02"});
        l.batch = pick({"B1", "B2"});
        if (c == QLatin1String("791") || c == QLatin1String("799")) {
            l.item = pick({"10.00001", "10.00002"});
            l.place = QStringLiteral("10-00000");
        } else if (c == QLatin1String("794")) {
            l.item = pick({"10.00001", "10.00002"});
            l.place = QStringLiteral("10-00000");
            l.place2 = QStringLiteral("21-10000");
        } else if (c == QLatin1String("795")) {
            l.item = pick({"21.00001", "21.00002"});
            l.place = pick({"21-00000", "21-20000"});
            l.place2 = QStringLiteral("22-10000");
        } else if (c == QLatin1String("804")) {
            l.item = pick({"21.00001", "21.00002"});
            l.place = pick({"21-10000", "21-00000"});
        } else if (c == QLatin1String("797")) {
            l.item = pick({"21.00001", "22.00001"});
            l.place = l.item.startsWith(QLatin1String("21")) ? QStringLiteral("21-20000")
                                                             : QStringLiteral("22-20000");
            l.place2 = QStringLiteral("40-10000");
        } else if (c == QLatin1String("881")) {
            l.item = pick({"30.00001", "30.00002"});
            l.place = QStringLiteral("30-00000");
        } else if (c == QLatin1String("682") || c == QLatin1String("688")) {
            l.item = pick({"30.00001", "30.00002"});
            l.place = QStringLiteral("30-10000");
            l.place2 = QStringLiteral("30-00000");
        } else {
            l.item = pick({"K01", "K02"});
            l.unit = QStringLiteral("METER");
            l.order = pick({"ORD1", "ORD2"});
        }
        // The quantities are written as cents() text, such as "123.45", so the stored values are
        // exactly the model's hundredths.
        QVariantMap cols{{"ibukti", d.id}};
        for (int q = 1; q <= 10; ++q)
            cols.insert(QStringLiteral("qty%1").arg(q), cents(l.cents[q]));
        // bukti2 lines get no batch column, and their movements are never keyed by batch.
        if (d.table == QLatin1String("bukti2")) {
            cols.insert(QStringLiteral("kd_konstruksi"), l.item);
            cols.insert(QStringLiteral("satuan"), l.unit);
            cols.insert(QStringLiteral("no_order"), l.order);
            cols.insert(QStringLiteral("kd_warna"), l.colour);
        } else {
            cols.insert(QStringLiteral("kd_item"), l.item);
            cols.insert(QStringLiteral("kd_sub_lokasi"), l.place);
            // kd_sub_lokasi2 is left unset rather than written empty for codes with no
            // destination.
            if (!l.place2.isEmpty())
                cols.insert(QStringLiteral("kd_sub_lokasi2"), l.place2);
            cols.insert(QStringLiteral("kd_warna"), l.colour);
            cols.insert(QStringLiteral("no_batch"), l.batch);
        }
        // The key is kept for the later change and delete steps.
        l.id = insertLine(m_op, lineTableOf(d.table), cols);
        return l;
    };

    // The model of every document that still exists. Its entries are removed when a document is
    // deleted.
    QList<Doc> docs;
    // Picks a random document whose posted flag equals `posted`, or gives -1 when there is none.
    // It draws from rnd only when it finds a match.
    const auto indexWhere = [&](bool posted) {
        QList<int> idx;
        for (int i = 0; i < docs.size(); ++i)
            if (docs[i].posted == posted)
                idx << i;
        return idx.isEmpty() ? -1 : idx.at(int(rnd.bounded(quint32(idx.size()))));
    };

    // 120 steps. A draw of 0 to 99 picks the step: below 25 create, below 40 add a line, below 50
    // change a quantity, below 55 delete a line, below 75 post, below 85 unpost, below 93 delete a
    // document, and otherwise try to change a posted line. A draw of 57, for example, posts.
    for (int step = 0; step < 120; ++step) {
        const quint32 op = rnd.bounded(100u);
        QString what;
        // With no documents yet, every other step would be skipped, so the step creates one.
        if (op < 25 || docs.isEmpty()) {
            const Kind k = kinds.at(int(rnd.bounded(quint32(kinds.size()))));
            // The members are filled in declaration order: table, code, kind, date, number, id,
            // posted and lines. Days stop at 28 so that every month gives a valid date, such as
            // "2024-03-07".
            Doc d{k.table,
                  k.code,
                  {},
                  QStringLiteral("2024-%1-%2")
                      .arg(rnd.bounded(1, 13), 2, 10, QLatin1Char('0'))
                      .arg(rnd.bounded(1, 29), 2, 10, QLatin1Char('0')),
                  {},
                  0,
                  false,
                  {}};
            if (k.code == QLatin1String("799"))
                d.kind = pick({"KOREKSI2_IN", "KOREKSI2_OUT", "KOREKSI1_IN", "KOREKSI1_OUT",
                               "KOREKSI2", "PROSES ULANG"});
            if (k.code == QLatin1String("804"))
                d.kind = pick({"KOREKSI1", "KOREKSI3", "PROSES ULANG"});
            QVariantMap header{{"kd_transaksi", d.code},
                               {"tgl", d.date + QStringLiteral(" 10:30:00")}};
            if (!d.kind.isEmpty())
                header.insert(QStringLiteral("no_resep"), d.kind);
            d.id = insertHeader(m_op, d.table, header);
            // Each new document starts with one to three lines.
            const int n = int(rnd.bounded(1, 4));
            for (int i = 0; i < n; ++i)
                d.lines << newLine(d);
            docs << d;
            what = QStringLiteral("create %1 #%2").arg(d.code).arg(d.id);
        } else if (op < 40) {
            // Lines are added only to unposted documents; the last branch checks that posted ones
            // refuse changes.
            const int i = indexWhere(false);
            if (i < 0)
                continue;
            docs[i].lines << newLine(docs[i]);
            what = QStringLiteral("add line to #%1").arg(docs[i].id);
        } else if (op < 50) {
            const int i = indexWhere(false);
            if (i < 0 || docs[i].lines.isEmpty())
                continue;
            // The model is changed before the database. The UPDATE must succeed because the
            // document is unposted.
            Line& l = docs[i].lines[int(rnd.bounded(quint32(docs[i].lines.size())))];
            // Any of the ten quantities may change, including ones the code's movements never
            // read.
            const int q = int(rnd.bounded(1, 11));
            l.cents[q] = rnd.bounded(0, 30000);
            const Outcome o =
                run(m_op,
                    QStringLiteral("UPDATE korvan_db3.%1 SET versi = versi + 1, qty%2 = ? WHERE ibukti_detail = ?")
                        .arg(lineTableOf(docs[i].table))
                        .arg(q),
                    {cents(l.cents[q]), l.id});
            QVERIFY2(o.ok, qPrintable(o.describe()));
            what = QStringLiteral("change line %1").arg(l.id);
        } else if (op < 55) {
            const int i = indexWhere(false);
            if (i < 0 || docs[i].lines.isEmpty())
                continue;
            // The line leaves the model before the database delete, whose condition also calls
            // versi_hapus with the table name, the key as text and the row's versi.
            const Line l = docs[i].lines.takeAt(int(rnd.bounded(quint32(docs[i].lines.size()))));
            const Outcome o =
                run(m_op,
                    QStringLiteral("DELETE FROM korvan_db3.%1 WHERE ibukti_detail = ? AND "
                                   "korvan_db3.versi_hapus('korvan_db3.%1', ?, versi)")
                        .arg(lineTableOf(docs[i].table)),
                    {l.id, QString::number(l.id)});
            QVERIFY2(o.ok, qPrintable(o.describe()));
            what = QStringLiteral("delete line %1").arg(l.id);
        } else if (op < 75) {
            const int i = indexWhere(false);
            if (i < 0)
                continue;
            Doc& d = docs[i];
            // Only the first post numbers the document. After an unpost, the document keeps its
            // number and is posted again by setting ispost alone, so it is never numbered twice.
            if (d.number.isEmpty()) {
                post(d.table, d.id, d.code, d.date, true);
                d.number =
                    scalar(m_op,
                           QStringLiteral("SELECT no_nota FROM korvan_db3.%1 WHERE ibukti = ?")
                               .arg(d.table),
                           {d.id})
                        .toString();
            } else {
                const Outcome o =
                    run(m_db->superuser(),
                        QStringLiteral("UPDATE korvan_db3.%1 SET versi = versi + 1, ispost = '1' WHERE ibukti = ?")
                            .arg(d.table),
                        {d.id});
                QVERIFY2(o.ok, qPrintable(o.describe()));
            }
            // Both post paths mark the model posted, so the next comparison expects its movements.
            d.posted = true;
            what = QStringLiteral("post #%1 %2").arg(d.id).arg(d.number);
        } else if (op < 85) {
            // Unposted through the admin session by its stored number.
            const int i = indexWhere(true);
            if (i < 0)
                continue;
            const Outcome o =
                run(m_admin, QStringLiteral("SELECT korvan_db3.unpost(?)"), {docs[i].number});
            QVERIFY2(o.ok, qPrintable(o.describe()));
            docs[i].posted = false;
            what = QStringLiteral("unpost %1").arg(docs[i].number);
        } else if (op < 93) {
            // Only unposted documents are deleted.
            const int i = indexWhere(false);
            if (i < 0)
                continue;
            const Doc d = docs.takeAt(i);
            const Outcome o =
                run(m_op,
                    QStringLiteral("DELETE FROM korvan_db3.%1 WHERE ibukti = ? AND "
                                   "korvan_db3.versi_hapus('korvan_db3.%1', ?, versi)")
                        .arg(d.table),
                    {d.id, QString::number(d.id)});
            QVERIFY2(o.ok, qPrintable(o.describe()));
            // Deleting the header must take its lines with it.
            QCOMPARE(scalar(m_op,
                            QStringLiteral("SELECT count(*) FROM korvan_db3.%1 WHERE ibukti = ?")
                                .arg(lineTableOf(d.table)),
                            {d.id})
                         .toInt(),
                     0);
            what = QStringLiteral("delete #%1").arg(d.id);
        } else {
            // A posted document with no lines is skipped, because there is no line to try to
            // change.
            const int i = indexWhere(true);
            if (i < 0 || docs[i].lines.isEmpty())
                continue;
            const Outcome o = run(
                m_op,
                QStringLiteral("UPDATE korvan_db3.%1 SET versi = versi + 1, qty1 = qty1 + 1 WHERE ibukti_detail = ?")
                    .arg(lineTableOf(docs[i].table)),
                {docs[i].lines.first().id});
            // The server must refuse the change with TS001. The model is left as it was, so the
            // following comparison still holds.
            QCOMPARE(o.sqlState, QStringLiteral("TS001"));
            what = QStringLiteral("refused change of posted %1").arg(docs[i].number);
        }
        // A skipped step never gets here, because `continue` jumps past the comparison.
        const QStringList implied = impliedBalances(docs);
        const QStringList ledger = ledgerBalances(m_op);
        if (implied != ledger) {
            // The seed, the step, the action and both lists are logged before failing, enough to
            // replay the sequence with PRODUKSI_TEST_SEED.
            qWarning("seed %u, step %d (%s):\n implied %s\n ledger  %s", seed, step,
                     qPrintable(what), qPrintable(implied.join(QStringLiteral("\n          "))),
                     qPrintable(ledger.join(QStringLiteral("\n          "))));
            QFAIL("the ledger differs from the posted documents");
        }
    }
}

// What posting refuses; nothing of the document reaches the ledger and it stays unposted.
void TestLedger::postingRefusesWhatTheLedgerCannotTake_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("place2");
    QTest::addColumn<QString>("message");

    // An empty place is written as empty text, not left unset.
    QTest::addRow("line without place") << "791"
                                        << ""
                                        << ""
                                        << "LOKASI harus diisi !";
    QTest::addRow("hand-over without destination") << "794"
                                                   << "10-00000"
                                                   << ""
                                                   << "LOKASI TUJUAN harus diisi !";
    QTest::addRow("place not in the master") << "791"
                                             << "10-99999"
                                             << ""
                                             << "LOKASI 10-99999 tidak ada di master lokasi !";
    // Code 872 has no movement map, so the post is refused before any place is checked.
    QTest::addRow("transaction without a map")
        << "872"
        << "10-00000"
        << ""
        << "Transaksi 872 belum punya peta mutasi stok, tidak bisa di-POST !";
}

void TestLedger::postingRefusesWhatTheLedgerCannotTake() {
    QFETCH(QString, code);
    QFETCH(QString, place);
    QFETCH(QString, place2);
    QFETCH(QString, message);
    // A bukti header with the row's code, and one line whose places may be empty.
    const qint64 id = insertHeader(m_op, QStringLiteral("bukti"),
                                   {{"kd_transaksi", code}, {"tgl", "2024-05-06 08:00:00"}});
    QVariantMap line = fixedLine(id);
    line.insert(QStringLiteral("kd_item"), QStringLiteral("10.00001"));
    line.insert(QStringLiteral("kd_sub_lokasi"), place);
    line.insert(QStringLiteral("kd_sub_lokasi2"), place2);
    insertLine(m_op, QStringLiteral("bukti_detail"), line);

    // The operator posts without numbering. The refusal must come as TS005 with exactly the row's
    // message.
    const Outcome o = run(
        m_op, QStringLiteral("UPDATE korvan_db3.bukti SET versi = versi + 1, ispost = '1' WHERE ibukti = ?"), {id});
    QCOMPARE(o.sqlState, QStringLiteral("TS005"));
    QCOMPARE(o.message, message);
    // The refused post leaves the header unposted and adds nothing to gd_stok.
    QCOMPARE(
        scalar(m_op, QStringLiteral("SELECT ispost FROM korvan_db3.bukti WHERE ibukti = ?"), {id})
            .toString(),
        QStringLiteral("0"));
    QCOMPARE(scalar(m_op, QStringLiteral("SELECT count(*) FROM korvan_db3.gd_stok")).toInt(), 0);
}

// A document posted in one save and numbered in a later one: its movements carry the number.
void TestLedger::numberGivenAfterPostingReachesTheLedger() {
    const qint64 id = insertHeader(m_op, QStringLiteral("bukti"),
                                   {{"kd_transaksi", "791"}, {"tgl", "2024-05-06 08:00:00"}});
    QVariantMap line = fixedLine(id);
    line.insert(QStringLiteral("kd_item"), QStringLiteral("10.00001"));
    line.insert(QStringLiteral("kd_sub_lokasi"), QStringLiteral("10-00000"));
    insertLine(m_op, QStringLiteral("bukti_detail"), line);
    // Posted without a number.
    QVERIFY(
        run(m_op, QStringLiteral("UPDATE korvan_db3.bukti SET versi = versi + 1, ispost = '1' WHERE ibukti = ?"), {id})
            .ok);
    // The ledger row already exists, with no_nota still NULL.
    QVERIFY(
        scalar(m_op, QStringLiteral("SELECT no_nota IS NULL FROM korvan_db3.gd_stok")).toBool());

    // Only the number is set, in a second UPDATE.
    const Outcome numbered =
        run(m_op,
            QStringLiteral(
                "UPDATE korvan_db3.bukti SET versi = versi + 1, no_nota = korvan_db3.fno_urut('791', '-', tgl::date, ibukti) "
                "WHERE ibukti = ?"),
            {id});
    QVERIFY2(numbered.ok, qPrintable(numbered.describe()));
    // The expected text pairs the code with the year and month of the header's date and the first
    // sequence number, because init cleared the numbering.
    QCOMPARE(scalar(m_op, QStringLiteral("SELECT no_nota FROM korvan_db3.gd_stok")).toString(),
             QStringLiteral("791-2405-00001"));
}

void TestLedger::unpostOfUnknownOrUnpostedNumberFails() {
    const Outcome unknown =
        run(m_admin, QStringLiteral("SELECT korvan_db3.unpost('791-2401-99999')"));
    // An unknown number is refused with TS003 and a message that repeats the number.
    QCOMPARE(unknown.sqlState, QStringLiteral("TS003"));
    QCOMPARE(unknown.message, QStringLiteral("No Nota 791-2401-99999 tidak ada !"));

    // A number of blanks only is refused with the same state.
    const Outcome empty = run(m_admin, QStringLiteral("SELECT korvan_db3.unpost('  ')"));
    QCOMPARE(empty.sqlState, QStringLiteral("TS003"));

    // An open document that carries a number (stored by the owner: operators get numbers only
    // from the numbering).
    insertHeader(
        m_db->superuser(), QStringLiteral("bukti"),
        {{"kd_transaksi", "791"}, {"tgl", "2024-05-06 08:00:00"}, {"no_nota", "791-2405-00007"}});
    // A document that carries a number but is still open cannot be unposted either: TS003 with
    // "belum di-POST".
    const Outcome notPosted =
        run(m_admin, QStringLiteral("SELECT korvan_db3.unpost('791-2405-00007')"));
    QCOMPARE(notPosted.sqlState, QStringLiteral("TS003"));
    QCOMPARE(notPosted.message, QStringLiteral("No Nota 791-2405-00007 belum di-POST !"));
}

// The stock-card views show a posted line with the transaction's name, the item's description
// and the place's department and kind.
void TestLedger::stockCardsShowThePostedMovements() {
    const qint64 id = insertHeader(m_op, QStringLiteral("bukti"),
                                   {{"kd_transaksi", "791"}, {"tgl", "2024-05-06 08:00:00"}});
    QVariantMap line = fixedLine(id);
    line.insert(QStringLiteral("kd_item"), QStringLiteral("10.00001"));
    line.insert(QStringLiteral("kd_sub_lokasi"), QStringLiteral("10-00000"));
    line.insert(QStringLiteral("kd_warna"), QStringLiteral("A01"));
    insertLine(m_op, QStringLiteral("bukti_detail"), line);
    // Posted by the operator under the stock rules, not as the owner.
    post(QStringLiteral("bukti"), id, QStringLiteral("791"), QStringLiteral("2024-05-06"));

    const QString columns = QStringLiteral("kd_item, no_nota, tgl, nama_transaksi, diskripsi, "
                                           "trim_scale(qty_in), trim_scale(qty_out), "
                                           "trim_scale(qty_in2), trim_scale(qty_out2), "
                                           "kd_sub_lokasi, kd_lokasi, jns_lokasi, kd_sub_lokasi2, "
                                           "kd_transaksi, kd_warna, no_batch, jns_koreksi");
    // kd_lokasi and jns_lokasi come from the place master. The name and description come from the
    // rows inserted in initTestCase. kd_warna is empty although the line has A01, because a 791
    // movement is not keyed by colour.
    const QString expected = QStringLiteral("10.00001|791-2405-00001|2024-05-06T08:00:00.000|HASIL "
                                            "MESIN|BENANG 20/1 SOFTCONE|1.1|0|2|0|"
                                            "10-00000|10|LOKASI||791|||");
    // At this point each of the five views must show this single row and nothing else.
    for (const char* view : {"vkartu_stok", "vkartu_stok_p1", "vkartu_stok_2017", "vkartu_stok4",
                             "vkartu_stok4_warna"})
        QCOMPARE(
            rows(m_op,
                 QStringLiteral("SELECT %1 FROM korvan_db3.%2").arg(columns, QLatin1String(view))),
            QStringList{expected});
    // The per-colour card names the colour and who entered the line.
    const qint64 receipt = insertHeader(m_op, QStringLiteral("bukti4"),
                                        {{"kd_transaksi", "881"}, {"tgl", "2024-05-06 09:00:00"}});
    // A receipt into a 30- place with colour A01, 3 in qty1 and 2 in qty6, the two columns an 881
    // movement reads.
    insertLine(m_op, QStringLiteral("bukti_detail4"),
               {{"ibukti", receipt},
                {"kd_item", "30.00001"},
                {"kd_sub_lokasi", "30-00000"},
                {"kd_warna", "A01"},
                {"qty1", 3},
                {"qty6", 2}});
    post(QStringLiteral("bukti4"), receipt, QStringLiteral("881"), QStringLiteral("2024-05-06"));
    // Filtered to 881, because the view now also holds rows of the earlier post. opr_insert must
    // equal the operator session that inserted the line.
    QCOMPARE(rows(m_op, QStringLiteral("SELECT kd_warna, warna, opr_insert = current_user FROM "
                                       "korvan_db3.vkartu_stok4_warna "
                                       "WHERE kd_transaksi = '881'")),
             QStringList{QStringLiteral("A01|MERAH|true")});
}

// The realisation of a plan number sums the posted documents that name it; calling the routine
// again changes nothing, and unposting takes the document out.
void TestLedger::realisationFollowsPostingAndUnposting() {
    // Creates a posted 791 result that names plan PO-17 in no_bukti, then refreshes that plan's
    // realisation.
    const auto result = [&](const QString& date, double kg, int pcs) {
        const qint64 id = insertHeader(m_op, QStringLiteral("bukti"),
                                       {{"kd_transaksi", "791"},
                                        {"tgl", date + QStringLiteral(" 08:00:00")},
                                        {"no_bukti", "PO-17"}});
        insertLine(m_op, QStringLiteral("bukti_detail"),
                   {{"ibukti", id},
                    {"kd_item", "10.00001"},
                    {"kd_sub_lokasi", "10-00000"},
                    {"qty1", kg},
                    {"qty2", pcs}});
        post(QStringLiteral("bukti"), id, QStringLiteral("791"), date);
        QVERIFY(run(m_op, QStringLiteral("SELECT korvan_db3.proc_update_po('PO-17')")).ok);
    };
    // One row per transaction code of PO-17, with summed kg, summed pieces and the number of
    // documents.
    const QString query = QStringLiteral(
        "SELECT concat_ws('|', kd_transaksi, trim_scale(qty_kg), trim_scale(qty_pcs), jml_dokumen) "
        "FROM korvan_db3.realisasi_po WHERE no_po = 'PO-17'");

    result(QStringLiteral("2024-05-06"), 99.5, 50);
    result(QStringLiteral("2024-05-07"), 20.25, 10);
    // 99.5 + 20.25 = 119.75 kg, 50 + 10 = 60 pieces, from 2 documents.
    QCOMPARE(rows(m_op, query), QStringList{QStringLiteral("791|119.75|60|2")});
    // Running the refresh again must not count the documents a second time.
    QVERIFY(run(m_op, QStringLiteral("SELECT korvan_db3.proc_update_po('PO-17')")).ok);
    QCOMPARE(rows(m_op, query), QStringList{QStringLiteral("791|119.75|60|2")});

    // The second result was numbered 00002. Unposting it takes it out of the realisation without
    // another refresh, leaving 99.5 kg, 50 pieces and 1 document.
    QVERIFY(run(m_admin, QStringLiteral("SELECT korvan_db3.unpost('791-2405-00002')")).ok);
    QCOMPARE(rows(m_op, query), QStringList{QStringLiteral("791|99.5|50|1")});

    // No plan number, no realisation and no error.
    QVERIFY(run(m_op, QStringLiteral("SELECT korvan_db3.proc_update_po('')")).ok);
    QVERIFY(run(m_op, QStringLiteral("SELECT korvan_db3.proc_update_po(NULL)")).ok);
}

// QTEST_GUILESS_MAIN gives the test a main that runs it under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestLedger)
#include "tst_ledger.moc"
