/*
 * Tests DataSet, SqlText, SqlFragment, Transaction and ServerErrorText against a real PostgreSQL
 * database of their own. initTestCase() creates a TestDb and loads kFixture: a header table with a
 * sequence, a default, a trigger and a check; a line table that cascades from it; and a 25-row
 * table read in pages. Every test then runs on the shared superuser connection m_conn, and
 * cleanupTestCase() drops that handle before the database goes. header() and pagedBaris() build
 * the data sets most tests start from. The paged-reading tests open further named reading sessions
 * through TestDb::superuser().
 */
#include "TestDb.h"
#include "data/DataSet.h"
#include "data/SqlText.h"
#include "data/ServerError.h"
#include "data/Transaction.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>
#include <cmath>
#include <memory>

// A header/line pair of our own in `public`, with a server default, a trigger and a check, so
// these tests do not depend on the document tables.
static const char* const kFixture = R"sql(
CREATE SEQUENCE public.t_seq START 1000;
CREATE TABLE public.hdr (
    ibukti bigint PRIMARY KEY,
    kd_transaksi varchar(3),
    tgl timestamp(0),
    keterangan varchar(200),
    status varchar(5) DEFAULT 'IN',
    tgl_insert timestamp(0) DEFAULT localtimestamp(0),
    ket_upper varchar(200),
    qty numeric(18,4) CHECK (qty IS NULL OR qty >= 0)
);
CREATE FUNCTION public.hdr_upper() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN NEW.ket_upper := upper(NEW.keterangan); RETURN NEW; END $$;
CREATE TRIGGER hdr_upper BEFORE INSERT OR UPDATE ON public.hdr
    FOR EACH ROW EXECUTE FUNCTION public.hdr_upper();
CREATE TABLE public.dtl (
    ibukti_detail bigint PRIMARY KEY,
    ibukti bigint NOT NULL REFERENCES public.hdr ON DELETE CASCADE,
    kd_item varchar(20),
    qty1 numeric(18,4) DEFAULT 0
);
INSERT INTO public.hdr (ibukti, kd_transaksi, tgl, keterangan) VALUES
    (1, '791', '2024-03-01 00:00:00', 'satu'),
    (2, '791', '2024-03-01 23:59:59', 'dua'),
    (3, '791', '2024-03-02 00:00:00', 'tiga'),
    (4, '794', '2024-03-01 10:00:00', 'lain');
INSERT INTO public.dtl VALUES (11, 1, '10.00001', 1.5), (12, 1, '10.00002', 2), (21, 2, '10.00003', 3);
CREATE TABLE public.baris (n int PRIMARY KEY, label text, qty numeric(18,4));
INSERT INTO public.baris SELECT g, 'b' || g, g * 1.25 FROM generate_series(1, 25) g;
)sql";

// Rows 1..25 of public.baris: qty = 1.25 n, so the sum of all is 406.25.
constexpr double kBarisSum = 406.25;

class TestDataSet : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void variablesSkipLiteralsCastsAndComments_data();
    void variablesSkipLiteralsCastsAndComments();
    void fragmentsTakeOnlyIdentifiersAndKeywords_data();
    void fragmentsTakeOnlyIdentifiersAndKeywords();

    void insertEditDeleteRoundTrip();
    void beforePostCancelLeavesRowInEdit();
    void requiredFieldRefusesBlank();
    void serverErrorSurfacesAndRowStaysInEdit();
    void hostileTextStaysAValue();
    void substitutionRefusesAnythingButBuiltFragments();
    void wholeDayRangeIgnoresTimeZones();
    void calculatedAndLookupFields();
    void fieldsFoundInAnySpelling();
    void keptCalculatedValues();
    void valuesAsTheDriverGivesThem_data();
    void valuesAsTheDriverGivesThem();
    void repeatedTextsKeepEachRowsOwn();
    void errorPartWayFailsTheOpen();
    void masterDetail();
    void transactionRollsBackAndRestoresRows();
    void changedRowIsNotOverwritten();
    void waitForALockEndsWithAMessage();

    void pagedReading_data();
    void pagedReading();
    void pagedReadingSharesTheSessionAndStopsCleanly();
    void pagedReadingBindsEveryKindOfValue_data();
    void pagedReadingBindsEveryKindOfValue();

private:
    // A read-only data set over public.baris read in pages of 4 (then 5) through the session
    // `reader`, with a bound value and an order fragment in its statement.
    std::unique_ptr<DataSet> pagedBaris(const QString& reader, const QString& label = QString());
    // The reading session's transaction: "repeatable read" inside the reading one.
    QString readerIsolation(const QString& reader);
    // An editable data set over the hdr rows of one kd_transaksi, keyed by IBUKTI, taking new keys
    // from public.t_seq when a row is first posted.
    std::unique_ptr<DataSet> header(const QString& kd = QStringLiteral("791"));
    // The first column of the first row as an int, or -1 when the query fails or returns no row.
    int count(const QString& sql);

    std::unique_ptr<TestDb> m_db;
    QSqlDatabase m_conn;
};

// Opening the superuser connection first registers it under the default name. exec() then reuses
// it, so the fixture and every test share one session, including its time zone and lock settings.
void TestDataSet::initTestCase() {
    m_db = std::make_unique<TestDb>(QStringLiteral("dataset"));
    m_conn = m_db->superuser();
    m_db->exec(QString::fromUtf8(kFixture));
}

void TestDataSet::cleanupTestCase() {
    // The handle is released before the TestDb destructor runs, so that its removeDatabase() finds
    // no copy still in use.
    m_conn = QSqlDatabase();
    m_db.reset();
}

std::unique_ptr<DataSet> TestDataSet::header(const QString& kd) {
    auto ds = std::make_unique<DataSet>(m_conn);
    // A column of the query that is not in the table must be left out of INSERT/UPDATE.
    ds->setSql(QStringLiteral("select a.*, 'x' || a.kd_transaksi as extra from public.hdr a "
                              "where a.kd_transaksi = :kd_transaksi order by a.ibukti"));
    // The bind name is given in capitals while the statement says :kd_transaksi. Variables are
    // lower-cased, as the "plain" row of the variables test shows.
    ds->setBind(QStringLiteral("KD_TRANSAKSI"), kd);
    ds->setUpdateTable(QStringLiteral("public.hdr"), QStringLiteral("IBUKTI"));
    // OnPost leaves the key blank until the first save. masterDetail uses OnInsert for lines
    // instead.
    ds->setKeySequence(QStringLiteral("public.t_seq"), DataSet::KeyTiming::OnPost);
    return ds;
}

int TestDataSet::count(const QString& sql) {
    QSqlQuery q(m_conn);
    if (!q.exec(sql) || !q.next())
        return -1;
    return q.value(0).toInt();
}

void TestDataSet::variablesSkipLiteralsCastsAndComments_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("variables");
    // Expected names are lower-cased and listed once each in first-seen order, so :A and :a give a
    // single "a".
    QTest::newRow("plain") << "select * from t where a=:A and b = :pB and c=:a"
                           << QStringList{"a", "pb"};
    // In 'it''s :y' the doubled quote stays inside the literal, so :y is not a variable.
    QTest::newRow("string") << "select ':x', 'it''s :y' from t where a = :z" << QStringList{"z"};
    // In :p::date the cast ends the name at p, and a::text is no variable at all.
    QTest::newRow("cast") << "select a::text, :p::date from t" << QStringList{"p"};
    QTest::newRow("comments") << "select 1 -- :c\n from t /* :d */ where e = :e"
                              << QStringList{"e"};
    QTest::newRow("quoted identifier") << "select \"a:b\" from t where x = :x" << QStringList{"x"};
    // :inner sits in a dollar-quoted body and is left alone; only :outer after it counts.
    QTest::newRow("dollar quoted")
        << "do $$ begin perform :inner; end $$; select :outer" << QStringList{"outer"};
    QTest::newRow("positional") << "select f(:0,:1,:2)" << QStringList{"0", "1", "2"};
}

void TestDataSet::variablesSkipLiteralsCastsAndComments() {
    QFETCH(QString, sql);
    QFETCH(QStringList, variables);
    QCOMPARE(SqlText(sql).variables(), variables);
}

void TestDataSet::fragmentsTakeOnlyIdentifiersAndKeywords_data() {
    QTest::addColumn<int>("kind"); // 0 orderBy, 1 table, 2 keywords, 3 compare column
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("order column") << 0 << "tgl" << true;
    QTest::newRow("order desc") << 0 << "a.no_nota desc" << true;
    // Each invalid row carries one thing a fragment may not hold: a semicolon, a quote, a
    // parenthesis, a comment or a variable.
    QTest::newRow("order injected") << 0 << "tgl; delete from hdr" << false;
    QTest::newRow("order quote") << 0 << "tgl'" << false;
    QTest::newRow("order subquery") << 0 << "(select 1)" << false;
    QTest::newRow("table") << 1 << "korvan_db3.warna_baru" << true;
    QTest::newRow("table injected") << 1 << "x a where 1=1 --" << false;
    QTest::newRow("keywords") << 2 << "where a.isfixed = 1" << true;
    QTest::newRow("keywords quote") << 2 << "where a = 'x'" << false;
    QTest::newRow("keywords semicolon") << 2 << "1; drop table t" << false;
    QTest::newRow("keywords comment") << 2 << "a -- b" << false;
    QTest::newRow("keywords variable") << 2 << "a = :x" << false;
    QTest::newRow("compare column") << 3 << "kd_item" << true;
    QTest::newRow("compare injected") << 3 << "1=1 or kd_item" << false;
}

void TestDataSet::fragmentsTakeOnlyIdentifiersAndKeywords() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    SqlFragment f;
    switch (kind) {
    case 0:
        f = SqlFragment::orderBy(text);
        break;
    case 1:
        f = SqlFragment::table(text, QStringLiteral("a"));
        break;
    case 2:
        f = SqlFragment::keywords(text);
        break;
    default:
        // A comparison of a column name with the bound value 1. Only the column text is checked.
        f = SqlFragment::compare(text, QStringLiteral("="), 1);
        break;
    }
    QCOMPARE(f.isValid(), valid);
    // An invalid part spoils everything built from it.
    QCOMPARE(SqlFragment::where(SqlFragment::allOf({SqlFragment::isNull(QStringLiteral("a")), f}))
                 .isValid(),
             valid);
}

void TestDataSet::insertEditDeleteRoundTrip() {
    auto ds = header();
    // Rows 1 to 3 of the fixture have kd_transaksi 791; row 4 has 794 and is not shown.
    QVERIFY2(ds->open(), qPrintable(ds->lastError().text()));
    QCOMPARE(ds->recordCount(), 3);
    // Field names are case-insensitive.
    QCOMPARE(ds->value(QStringLiteral("KETERANGAN")), ds->value(QStringLiteral("keterangan")));
    // The extra column is 'x' || '791', which gives x791.
    QCOMPARE(ds->text(QStringLiteral("Extra")), QStringLiteral("x791"));

    QVERIFY(ds->append());
    QCOMPARE(ds->state(), DataSet::State::Insert);
    QVERIFY(ds->isBlank(QStringLiteral("IBUKTI"))); // headers get their key when first saved
    QVERIFY(ds->setValue(QStringLiteral("KD_TRANSAKSI"), QStringLiteral("791")));
    QVERIFY(ds->setValue(QStringLiteral("TGL"), QDateTime(QDate(2024, 3, 5), QTime(8, 30))));
    QVERIFY(ds->setValue(QStringLiteral("KETERANGAN"), QStringLiteral("baru")));
    // EXTRA is a column of the query but not of public.hdr. Setting it succeeds, and the post must
    // leave it out of the INSERT.
    QVERIFY(ds->setValue(QStringLiteral("EXTRA"), QStringLiteral("not a column")));
    QVERIFY2(ds->post(), qPrintable(ds->lastError().text()));
    QCOMPARE(ds->state(), DataSet::State::Browse);

    const qlonglong key = ds->value(QStringLiteral("IBUKTI")).toLongLong();
    // public.t_seq starts at 1000, above every fixture key (1 to 4 and 11 to 21).
    QVERIFY(key >= 1000);
    // Re-read: the server default and the trigger's value show.
    QCOMPARE(ds->text(QStringLiteral("STATUS")), QStringLiteral("IN"));
    QCOMPARE(ds->text(QStringLiteral("KET_UPPER")), QStringLiteral("BARU"));
    // TGL_INSERT comes from the column default localtimestamp(0).
    QVERIFY(!ds->isBlank(QStringLiteral("TGL_INSERT")));
    // The check runs on the server against the stored value, so 08:30 went in without any shift.
    QCOMPARE(count(QStringLiteral("select count(*) from public.hdr where ibukti=%1 and "
                                  "tgl='2024-03-05 08:30:00'")
                       .arg(key)),
             1);

    // Edit writes only the changed column and re-reads.
    QVERIFY(ds->setValue(QStringLiteral("keterangan"), QStringLiteral("diubah")));
    // setValue() in Browse starts an edit on its own.
    QCOMPARE(ds->state(), DataSet::State::Edit);
    QVERIFY(ds->isModified());
    QVERIFY2(ds->post(), qPrintable(ds->lastError().text()));
    QCOMPARE(ds->text(QStringLiteral("KET_UPPER")), QStringLiteral("DIUBAH"));
    QCOMPARE(count(QStringLiteral("select count(*) from public.hdr where ibukti=%1 and "
                                  "keterangan='diubah'")
                       .arg(key)),
             1);

    // Refresh finds the same row again by its key.
    QVERIFY(ds->first());
    // Positions on the new row so that refresh() can be shown to come back to the same row and
    // key.
    QVERIFY(ds->locate(QStringLiteral("IBUKTI"), key));
    const int row = ds->currentRow();
    QVERIFY(ds->refresh());
    QCOMPARE(ds->currentRow(), row);
    QCOMPARE(ds->value(QStringLiteral("IBUKTI")).toLongLong(), key);

    QVERIFY2(ds->remove(), qPrintable(ds->lastError().text()));
    // Back to the three fixture rows: the new row is gone both from the list and from the table.
    QCOMPARE(ds->recordCount(), 3);
    QCOMPARE(count(QStringLiteral("select count(*) from public.hdr where ibukti=%1").arg(key)), 0);
}

void TestDataSet::beforePostCancelLeavesRowInEdit() {
    auto ds = header();
    QVERIFY(ds->open());
    int afterPost = 0;
    ds->events.beforePost = [](DataSet& d) {
        return !d.text(QStringLiteral("KETERANGAN")).isEmpty();
    };
    ds->events.afterPost = [&afterPost](DataSet&) { ++afterPost; };
    // Two blanks. The post is refused, so the beforePost check above saw them as an empty text.
    QVERIFY(ds->setValue(QStringLiteral("KETERANGAN"), QStringLiteral("  ")));
    QVERIFY(!ds->post());
    QVERIFY(!ds->lastError().isValid()); // a silent cancel, not an error
    QCOMPARE(ds->state(), DataSet::State::Edit);
    QCOMPARE(ds->value(QStringLiteral("KETERANGAN")).toString(), QStringLiteral("  "));
    QCOMPARE(afterPost, 0);
    // Moving away posts first, and the refused post keeps the row.
    QVERIFY(!ds->next());
    // next() returned false because the post it ran first was refused, so the data set is still on
    // row 0.
    QCOMPARE(ds->currentRow(), 0);
    ds->cancel();
    QCOMPARE(ds->state(), DataSet::State::Browse);
    // cancel() brings back the value as read, and the table was never changed.
    QCOMPARE(ds->text(QStringLiteral("KETERANGAN")), QStringLiteral("satu"));
    QCOMPARE(count(QStringLiteral("select count(*) from public.hdr where ibukti=1 and "
                                  "keterangan='satu'")),
             1);

    // A refused edit or insert does not start.
    ds->events.beforeEdit = [](DataSet&) { return false; };
    ds->events.beforeInsert = [](DataSet&) { return false; };
    // beforeEdit refuses, so setValue() fails and no edit starts.
    QVERIFY(!ds->setValue(QStringLiteral("KETERANGAN"), QStringLiteral("x")));
    QVERIFY(!ds->append());
    QCOMPARE(ds->state(), DataSet::State::Browse);
    QCOMPARE(ds->recordCount(), 3);
}

void TestDataSet::requiredFieldRefusesBlank() {
    auto ds = header();
    // Field settings made before open() still apply after it.
    ds->field(QStringLiteral("KD_TRANSAKSI")).required = true;
    ds->field(QStringLiteral("KETERANGAN")).label = QStringLiteral("NO LOT");
    ds->field(QStringLiteral("KETERANGAN")).required = true;
    QVERIFY(ds->open());
    QVERIFY(ds->append());
    QVERIFY(ds->setValue(QStringLiteral("KD_TRANSAKSI"), QStringLiteral("791")));
    QVERIFY(ds->setValue(QStringLiteral("KETERANGAN"), QStringLiteral("")));
    QVERIFY(!ds->post());
    // The message uses the field's label, not its name.
    QCOMPARE(ds->lastError().text(), QStringLiteral("NO LOT harus diisi !"));
    QCOMPARE(ds->state(), DataSet::State::Insert);
    ds->cancel();
    // Cancelling the insert removes the appended row and goes back to row 0.
    QCOMPARE(ds->recordCount(), 3);
    QCOMPARE(ds->currentRow(), 0);
}

void TestDataSet::serverErrorSurfacesAndRowStaysInEdit() {
    auto ds = header();
    QVERIFY(ds->open());
    // -1 breaks CHECK (qty >= 0), which the server enforces on the UPDATE.
    QVERIFY(ds->setValue(QStringLiteral("QTY"), -1.0));
    QVERIFY(!ds->post());
    QCOMPARE(ds->lastError().type(), QSqlError::StatementError);
    QVERIFY2(ds->lastError().databaseText().contains(QStringLiteral("hdr_qty_check")),
             qPrintable(ds->lastError().text()));
    // The row stays in Edit with the typed value, so it can be corrected or cancelled.
    QCOMPARE(ds->state(), DataSet::State::Edit);
    QCOMPARE(ds->number(QStringLiteral("QTY")), -1.0);
    ds->cancel();
}

void TestDataSet::hostileTextStaysAValue() {
    const QString hostile = QStringLiteral("x'); delete from public.hdr; -- \\' :porder ;");
    // The hostile text is bound as kd_transaksi. No row has that code, so the open finds nothing.
    auto ds = header(hostile);
    QVERIFY2(ds->open(), qPrintable(ds->lastError().text()));
    QCOMPARE(ds->recordCount(), 0);
    QVERIFY(ds->append());
    QVERIFY(ds->setValue(QStringLiteral("KD_TRANSAKSI"), QStringLiteral("791")));
    QVERIFY(ds->setValue(QStringLiteral("KETERANGAN"), hostile));
    QVERIFY2(ds->post(), qPrintable(ds->lastError().text()));
    QCOMPARE(ds->value(QStringLiteral("KETERANGAN")).toString(), hostile);
    // All four fixture rows remain, so nothing in the text ran as SQL.
    QCOMPARE(count(QStringLiteral("select count(*) from public.hdr where ibukti between 1 and 4")),
             4);
    // Removes the inserted row again, leaving hdr as the fixture made it.
    QVERIFY(ds->remove());

    // A typed condition goes through a fragment as a bound value too.
    auto browse = header();
    browse->setSql(QStringLiteral("select * from public.hdr a where a.kd_transaksi='791' "
                                  ":myparam order by ibukti"));
    // The pattern is bound, so it is matched literally and finds no row.
    browse->setSubstitution(QStringLiteral("myparam"),
                            SqlFragment::andAlso(SqlFragment::compare(
                                QStringLiteral("a.keterangan"), QStringLiteral("like"),
                                QStringLiteral("%' or '1'='1"))));
    QVERIFY2(browse->open(), qPrintable(browse->lastError().text()));
    QCOMPARE(browse->recordCount(), 0);
    browse->setSubstitution(
        QStringLiteral("myparam"),
        SqlFragment::andAlso(SqlFragment::compare(QStringLiteral("a.keterangan"),
                                                  QStringLiteral("like"), QStringLiteral("%u%"))));
    // Of the three 791 rows, tiga has no u, which leaves two.
    QVERIFY(browse->open());
    QCOMPARE(browse->recordCount(), 2); // satu, dua
}

void TestDataSet::substitutionRefusesAnythingButBuiltFragments() {
    auto ds = header();
    ds->setSql(QStringLiteral("select * from public.hdr where kd_transaksi=:kd_transaksi "
                              ":porder"));
    // Ordered by tgl descending, the first row is the latest one: tiga, on 2024-03-02.
    ds->setSubstitution(QStringLiteral("porder"), SqlFragment::orderBy(QStringLiteral("tgl desc")));
    QVERIFY2(ds->open(), qPrintable(ds->lastError().text()));
    QCOMPARE(ds->text(QStringLiteral("KETERANGAN")), QStringLiteral("tiga"));

    ds->setSubstitution(QStringLiteral("porder"),
                        SqlFragment::orderBy(QStringLiteral("tgl; delete from public.hdr")));
    // The invalid fragment fails open() with an error and leaves the data set closed.
    QVERIFY(!ds->open());
    QVERIFY(ds->lastError().isValid());
    QVERIFY(!ds->isOpen());
    // The four fixture rows remain, so the delete text never ran.
    QCOMPARE(count(QStringLiteral("select count(*) from public.hdr where ibukti between 1 and 4")),
             4);

    // The empty fragment removes the variable's text.
    ds->setSubstitution(QStringLiteral("porder"), SqlFragment());
    QVERIFY(ds->open());
    // With no order fragment the statement still returns all three 791 rows.
    QCOMPARE(ds->recordCount(), 3);
}

void TestDataSet::wholeDayRangeIgnoresTimeZones() {
    // The workstation's and the session's zones differ; a day is still 00:00:00 .. 23:59:59 of
    // the stored local timestamps.
    QSqlQuery(m_conn).exec(QStringLiteral("SET TIME ZONE 'Pacific/Auckland'"));
    DataSet ds(m_conn);
    ds.setSql(QStringLiteral("select * from public.hdr where tgl>=:pawal and tgl<=:pakhir and "
                             "kd_transaksi=:kd_transaksi order by ibukti"));
    const QDate day(2024, 3, 1);
    ds.setBind(QStringLiteral("pawal"), QDateTime(day, QTime(0, 0)));
    // The next midnight less one second is 2024-03-01 23:59:59, which still includes row 2 stored
    // at exactly that moment.
    ds.setBind(QStringLiteral("pakhir"), QDateTime(day.addDays(1), QTime(0, 0)).addSecs(-1));
    ds.setBind(QStringLiteral("kd_transaksi"), QStringLiteral("791"));
    QVERIFY2(ds.open(), qPrintable(ds.lastError().text()));
    // The zone is reset before the checks, because a failing QCOMPARE would return and leave the
    // zone set for later tests.
    QSqlQuery(m_conn).exec(QStringLiteral("RESET TIME ZONE"));
    // Rows 1 and 2 match. Row 3 falls on 2024-03-02, and row 4 has code 794.
    QCOMPARE(ds.recordCount(), 2);
    QCOMPARE(ds.value(0, QStringLiteral("TGL")).toDateTime(), QDateTime(day, QTime(0, 0)));
    QCOMPARE(ds.value(1, QStringLiteral("TGL")).toDateTime(), QDateTime(day, QTime(23, 59, 59)));
}

void TestDataSet::calculatedAndLookupFields() {
    DataSet items(m_conn);
    // The source list for the lookup, with nama_item built as 'nama ' || kd_item.
    items.setSql(QStringLiteral("select kd_item, 'nama ' || kd_item as nama_item from "
                                "public.dtl order by kd_item"));
    QVERIFY(items.open());

    DataSet lines(m_conn);
    lines.setSql(QStringLiteral("select * from public.dtl order by ibukti_detail"));
    // addCalculatedField() returns the new field, so its display format is set in the same
    // expression.
    lines
        .addCalculatedField(QStringLiteral("DOUBLE_QTY"),
                            [](const DataSet& d, int row) {
                                return d.value(row, QStringLiteral("QTY1")).toDouble() * 2;
                            })
        .displayFormat = QStringLiteral("#,0.00");
    // NAMA takes KD_ITEM of each line, finds the row of `items` with that KD_ITEM, and shows its
    // NAMA_ITEM under the heading Nama.
    lines.addLookupField(QStringLiteral("NAMA"), QStringLiteral("KD_ITEM"), &items,
                         QStringLiteral("KD_ITEM"), QStringLiteral("NAMA_ITEM"),
                         QStringLiteral("Nama"));
    QVERIFY(lines.open());
    const int calc = lines.fieldIndex(QStringLiteral("double_qty"));
    const int look = lines.fieldIndex(QStringLiteral("nama"));
    // dtl has four columns at indexes 0 to 3, so the first added field gets index 4.
    QCOMPARE(calc, 4); // after the query's columns
    // Row 0 has qty1 1.5, which doubles to 3.0 and is shown with two decimals in the current
    // locale.
    QCOMPARE(lines.data(lines.index(0, calc)).toString(), QLocale().toString(3.0, 'f', 2));
    // Row 0's kd_item is 10.00001, so the lookup gives "nama 10.00001".
    QCOMPARE(lines.data(lines.index(0, look)).toString(), QStringLiteral("nama 10.00001"));
    QCOMPARE(lines.headerData(look, Qt::Horizontal).toString(), QStringLiteral("Nama"));
    QVERIFY(!(lines.flags(lines.index(0, calc)) & Qt::ItemIsEditable));
    QVERIFY(lines.flags(lines.index(0, lines.fieldIndex(QStringLiteral("QTY1")))) &
            Qt::ItemIsEditable);
    // A calculated field refuses to be set.
    QVERIFY(!lines.setValue(QStringLiteral("DOUBLE_QTY"), 1));
    // Recomputed from the row whenever read.
    QVERIFY(lines.setValue(QStringLiteral("QTY1"), 5.0));
    // The edited QTY1 of 5.0, doubled.
    QCOMPARE(lines.value(QStringLiteral("DOUBLE_QTY")).toDouble(), 10.0);
    lines.cancel();
    // A read-only data set refuses edit() and marks every cell as not editable.
    lines.setReadOnly(true);
    QVERIFY(!lines.edit());
    QVERIFY(!(lines.flags(lines.index(0, 0)) & Qt::ItemIsEditable));
}

// A field is found in any spelling: as declared, in other case, with blanks around it, and one
// added after opening.
void TestDataSet::fieldsFoundInAnySpelling() {
    DataSet ds(m_conn);
    // "Tiga" is quoted, so it keeps its capital, yet it is still found as TIGA.
    ds.setSql(QStringLiteral("select 1 as qty, 2 as \"Tiga\", 'a' as kode"));
    QVERIFY(ds.open());
    for (const QString& name :
         {QStringLiteral("KODE"), QStringLiteral("kode"), QStringLiteral(" Kode ")})
        QCOMPARE(ds.fieldIndex(name), 2);
    QCOMPARE(ds.fieldIndex(QStringLiteral("TIGA")), 1);
    QCOMPARE(ds.value(QStringLiteral("tiga")).toInt(), 2);
    QCOMPARE(ds.fieldIndex(QStringLiteral("KODEX")), -1);
    // field() with an unknown name adds a field at the end: index 3, after the three query
    // columns.
    ds.field(QStringLiteral("Ekstra"));
    QCOMPARE(ds.fieldIndex(QStringLiteral("EKSTRA")), 3);
    QCOMPARE(ds.fieldIndex(QStringLiteral("Ekstra")), 3);
}

// A calculated value kept once computed, on a read-only data set only: read again without
// recomputing, computed afresh after the rows are read again or once they may be edited.
void TestDataSet::keptCalculatedValues() {
    DataSet lines(m_conn);
    lines.setSql(QStringLiteral("select * from public.dtl order by ibukti_detail"));
    int computed = 0;
    lines
        .addCalculatedField(QStringLiteral("DOUBLE_QTY"),
                            [&computed](const DataSet& d, int row) {
                                ++computed;
                                return d.value(row, QStringLiteral("QTY1")).toDouble() * 2;
                            })
        .keepCalculated = true;
    // Between two kept fields one that is not kept: each keeps its own value.
    int plusOne = 0;
    lines.addCalculatedField(QStringLiteral("PLUS_ONE"), [&plusOne](const DataSet& d, int row) {
        ++plusOne;
        return d.value(row, QStringLiteral("QTY1")).toDouble() + 1;
    });
    lines
        .addCalculatedField(QStringLiteral("TRIPLE_QTY"),
                            [](const DataSet& d, int row) {
                                return d.value(row, QStringLiteral("QTY1")).toDouble() * 3;
                            })
        .keepCalculated = true;
    lines.setReadOnly(true);
    QVERIFY(lines.open());
    QVERIFY(lines.recordCount() > 1);
    const double first = lines.value(0, QStringLiteral("DOUBLE_QTY")).toDouble();
    QCOMPARE(lines.value(0, QStringLiteral("DOUBLE_QTY")).toDouble(), first);
    QCOMPARE(lines.number(0, QStringLiteral("DOUBLE_QTY")), first);
    // Two reads of row 0, through value() and through number(), compute only once.
    QCOMPARE(computed, 1);
    // Rows 0 and 1 are each read twice. DOUBLE_QTY is computed only for row 1, since row 0 is
    // already kept, so `computed` goes from 1 to 2. PLUS_ONE is computed on all 2×2 reads.
    for (int round = 0; round < 2; ++round)
        for (int row = 0; row < 2; ++row) {
            const double qty = lines.value(row, QStringLiteral("QTY1")).toDouble();
            QCOMPARE(lines.number(row, QStringLiteral("TRIPLE_QTY")), qty * 3);
            QCOMPARE(lines.number(row, QStringLiteral("PLUS_ONE")), qty + 1);
            QCOMPARE(lines.number(row, QStringLiteral("DOUBLE_QTY")), qty * 2);
        }
    QCOMPARE(plusOne, 4); // not kept: computed at every read
    QCOMPARE(computed, 2);
    // A field added after the rows were read is right, only not kept until they are read again.
    lines
        .addCalculatedField(QStringLiteral("HALF_QTY"),
                            [](const DataSet& d, int row) {
                                return d.value(row, QStringLiteral("QTY1")).toDouble() / 2;
                            })
        .keepCalculated = true;
    // HALF_QTY has no kept value yet but still gives the right number, and TRIPLE_QTY's kept
    // values are unaffected by the added field.
    QCOMPARE(lines.number(1, QStringLiteral("HALF_QTY")),
             lines.value(1, QStringLiteral("QTY1")).toDouble() / 2);
    QCOMPARE(lines.number(1, QStringLiteral("TRIPLE_QTY")),
             lines.value(1, QStringLiteral("QTY1")).toDouble() * 3);
    QVERIFY(lines.open()); // read again: computed again
    lines.value(0, QStringLiteral("DOUBLE_QTY"));
    // Computed once more, for row 0 after the new read.
    QCOMPARE(computed, 3);
    // Editable: every read computes, and follows an edit.
    lines.setReadOnly(false);
    QVERIFY(lines.setCurrentRow(0));
    QVERIFY(lines.setValue(QStringLiteral("QTY1"), 21.5));
    QCOMPARE(lines.value(0, QStringLiteral("DOUBLE_QTY")).toDouble(), 43.0);
    QCOMPARE(lines.value(0, QStringLiteral("DOUBLE_QTY")).toDouble(), 43.0);
    // Both reads after the edit compute, so `computed` goes from 3 to 5.
    QCOMPARE(computed, 5);
    lines.cancel();
}

// A list is read from the driver's whole result in place: every kind of value, and NULL of each,
// must come out as the driver itself gives it (type, null-ness, value).
void TestDataSet::valuesAsTheDriverGivesThem_data() {
    // The cases cover NULL of several types, NaN and infinities, more digits than a double holds,
    // letters beyond ASCII, bytes and a blank-padded char.
    QTest::addColumn<QString>("expression");
    const char* const cases[][2] = {
        {"text", "'KAIN, 20/1'::text"},
        {"varchar with letters beyond ASCII", "'Warna é ünï 色'::varchar(20)"},
        {"empty text", "''::text"},
        {"NULL text", "NULL::text"},
        {"numeric", "12.3450::numeric"},
        {"numeric, tiny negative", "-0.000001::numeric(12, 6)"},
        {"numeric, more digits than a double", "12345678901234567890.123456789::numeric"},
        {"numeric NaN", "'NaN'::numeric"},
        {"numeric infinity", "'-Infinity'::numeric"},
        {"NULL numeric", "NULL::numeric"},
        {"double", "0.1::float8"},
        {"double infinity", "'Infinity'::float8"},
        {"real", "1.25::float4"},
        {"integer", "'-2147483648'::int4"},
        {"small integer", "7::int2"},
        {"NULL integer", "NULL::int4"},
        {"big integer", "9000000000::int8"},
        {"negative big integer", "-5::int8"},
        {"true", "true"},
        {"false", "false"},
        {"NULL truth", "NULL::boolean"},
        {"date", "date '2024-12-31'"},
        {"timestamp", "timestamp '2024-12-31 23:30:05'"},
        {"bytes", "'\\x00ff41'::bytea"},
        {"char", "'AB'::char(4)"},
    };
    for (const auto& c : cases)
        QTest::newRow(c[0]) << QString::fromUtf8(c[1]);
}

void TestDataSet::valuesAsTheDriverGivesThem() {
    QFETCH(QString, expression);
    // Two rows with the same value, so both the first row and a later one go through the data
    // set's conversion. The n column fixes their order.
    const QString sql =
        QStringLiteral("select %1 as v, 1 as n union all select %1, 2 order by n").arg(expression);
    QSqlQuery driver(m_conn);
    // The reference value is read through a plain forward-only query. finish() releases that
    // result before the data set reads on the same connection.
    driver.setForwardOnly(true);
    QVERIFY2(driver.exec(sql) && driver.next(), qPrintable(driver.lastError().text()));
    const QVariant expected = driver.value(0);
    driver.finish();

    DataSet ds(m_conn);
    ds.setSql(sql);
    ds.setReadOnly(true);
    QVERIFY2(ds.open(), qPrintable(ds.lastError().text()));
    QCOMPARE(ds.recordCount(), 2);
    for (int row = 0; row < 2; ++row) {
        const QVariant got = ds.value(row, QStringLiteral("V"));
        QCOMPARE(got.metaType(), expected.metaType());
        QCOMPARE(got.isNull(), expected.isNull());
        // NaN never equals itself, so a NaN double is checked with isnan() instead of QCOMPARE.
        if (expected.metaType().id() == QMetaType::Double && std::isnan(expected.toDouble()))
            QVERIFY(std::isnan(got.toDouble()));
        else
            QCOMPARE(got, expected);
        // N checks that the rows keep their order.
        QCOMPARE(ds.value(row, QStringLiteral("N")).toInt(), row + 1);
    }
}

// The server failing part-way through the rows fails the reading: no list cut short shown as if
// it were whole.
void TestDataSet::errorPartWayFailsTheOpen() {
    DataSet ds(m_conn);
    // Rows stream out before the error (nothing to sort first).
    ds.setSql(QStringLiteral("select n, 10 / (3000 - n) as q from generate_series(1, 5000) n"));
    ds.setReadOnly(true);
    // The failed open keeps none of the rows it had received.
    QVERIFY(!ds.open());
    QVERIFY(!ds.isOpen());
    QCOMPARE(ds.recordCount(), 0);
    QVERIFY2(ds.lastError().text().contains(QStringLiteral("division by zero")),
             qPrintable(ds.lastError().text()));
}

// Texts repeated from one row to the next share one string: each row still reads its own text.
void TestDataSet::repeatedTextsKeepEachRowsOwn() {
    DataSet ds(m_conn);
    // Mixes repeats, a change, empty strings, a NULL and non-ASCII variants of AB. WITH ORDINALITY
    // keeps the array's order.
    ds.setSql(QStringLiteral("select t from unnest(array['AB', 'AB', 'AC', 'AB', '', '', 'A', NULL,"
                             " 'AB', 'ÄB', 'ÄB']::text[]) with ordinality u(t, n) order by n"));
    ds.setReadOnly(true);
    QVERIFY2(ds.open(), qPrintable(ds.lastError().text()));
    QStringList texts;
    for (int r = 0; r < ds.recordCount(); ++r)
        texts << (ds.value(r, QStringLiteral("T")).isNull()
                      ? QStringLiteral("<null>")
                      : ds.value(r, QStringLiteral("T")).toString());
    QCOMPARE(texts, (QStringList{QStringLiteral("AB"), QStringLiteral("AB"), QStringLiteral("AC"),
                                 QStringLiteral("AB"), QString(), QString(), QStringLiteral("A"),
                                 QStringLiteral("<null>"), QStringLiteral("AB"),
                                 QStringLiteral("ÄB"), QStringLiteral("ÄB")}));
}

void TestDataSet::masterDetail() {
    auto master = header();
    DataSet detail(m_conn);
    detail.setSql(QStringLiteral("select * from public.dtl where ibukti=:ibukti "
                                 "order by ibukti_detail"));
    detail.setUpdateTable(QStringLiteral("public.dtl"), QStringLiteral("IBUKTI_DETAIL"));
    // OnInsert gives a line its key as soon as it is appended.
    detail.setKeySequence(QStringLiteral("public.t_seq"), DataSet::KeyTiming::OnInsert);
    // Links :ibukti to the master's IBUKTI; opening or moving the master opens or re-reads the
    // detail.
    detail.setMaster(master.get(), QStringLiteral("IBUKTI"), QStringLiteral("IBUKTI"));

    QVERIFY(master->open());
    QVERIFY(detail.isOpen());
    QCOMPARE(detail.recordCount(), 2);
    QVERIFY(master->next());
    QCOMPARE(detail.recordCount(), 1);
    QCOMPARE(detail.text(QStringLiteral("KD_ITEM")), QStringLiteral("10.00003"));

    // A line gets its key and its header as soon as it is started.
    QVERIFY(detail.append());
    QVERIFY(detail.value(QStringLiteral("IBUKTI_DETAIL")).toLongLong() >= 1000);
    // The line takes key 2 from the current header.
    QCOMPARE(detail.value(QStringLiteral("IBUKTI")).toLongLong(), 2);
    QVERIFY(detail.setValue(QStringLiteral("KD_ITEM"), QStringLiteral("10.00009")));
    // Moving the master posts the pending line first.
    QVERIFY(master->prior());
    QCOMPARE(count(QStringLiteral("select count(*) from public.dtl where ibukti=2")), 2);
    QCOMPARE(detail.recordCount(), 2);
    // Back on header 1, whose first line (11) has qty1 1.5.
    QCOMPARE(detail.number(QStringLiteral("QTY1")), 1.5);

    // A new header has no lines; once saved, lines follow its new key.
    QVERIFY(master->append());
    QVERIFY(detail.isOpen());
    QCOMPARE(detail.recordCount(), 0);
    QVERIFY(master->setValue(QStringLiteral("KD_TRANSAKSI"), QStringLiteral("791")));
    QVERIFY(master->post());
    // After the header's post, a new line takes the header's new key.
    QVERIFY(detail.append());
    QCOMPARE(detail.value(QStringLiteral("IBUKTI")), master->value(QStringLiteral("IBUKTI")));
    QVERIFY(detail.post());
    QCOMPARE(detail.number(QStringLiteral("QTY1")), 0.0); // the column default, re-read
    QVERIFY(master->remove());                            // cascades to its line
    QVERIFY(master->first());
    // first() goes back to header 1, which has two lines.
    QCOMPARE(detail.recordCount(), 2);

    master->close();
    // Closing the master closes the detail too.
    QVERIFY(!detail.isOpen());
}

void TestDataSet::transactionRollsBackAndRestoresRows() {
    auto master = header();
    DataSet detail(m_conn);
    detail.setSql(QStringLiteral("select * from public.dtl where ibukti=:ibukti "
                                 "order by ibukti_detail"));
    detail.setUpdateTable(QStringLiteral("public.dtl"), QStringLiteral("IBUKTI_DETAIL"));
    detail.setKeySequence(QStringLiteral("public.t_seq"), DataSet::KeyTiming::OnInsert);
    detail.setMaster(master.get(), QStringLiteral("IBUKTI"), QStringLiteral("IBUKTI"));
    QVERIFY(master->open());
    // Counted on the server before any change, for comparison after the rollback.
    const int before = count(QStringLiteral("select count(*) from public.hdr"));

    QVERIFY(master->append());
    QVERIFY(master->setValue(QStringLiteral("KD_TRANSAKSI"), QStringLiteral("791")));
    QVERIFY(master->setValue(QStringLiteral("KETERANGAN"), QStringLiteral("setengah")));
    {
        // watch() registers the data sets whose rows and states the transaction restores if it
        // rolls back.
        Transaction tx(m_conn);
        QVERIFY(tx.isActive());
        tx.watch(master.get());
        tx.watch(&detail);
        QVERIFY(master->post());
        QVERIFY(detail.append());
        // -5 is allowed, since dtl has no check on qty1; it marks the line for the count below.
        QVERIFY(detail.setValue(QStringLiteral("QTY1"), -5.0));
        QVERIFY(detail.post());
        {
            // An inner unit fails: only its part is undone.
            Transaction inner(m_conn);
            QVERIFY(inner.isActive());
            QVERIFY(!QSqlQuery(m_conn).exec(QStringLiteral("select 1/0")));
        }
        // A routine of the save fails: nothing of the save may stay.
        QVERIFY(!QSqlQuery(m_conn).exec(QStringLiteral("insert into public.dtl values (11, 1)")));
        // After a failure inside it, commit() refuses and the transaction rolls back.
        QVERIFY(!tx.commit());
    }
    // The header row is gone and so is the -5 line.
    QCOMPARE(count(QStringLiteral("select count(*) from public.hdr")), before);
    QCOMPARE(count(QStringLiteral("select count(*) from public.dtl where qty1=-5")), 0);
    QVERIFY(!Transaction::isOpen(m_conn));
    // The window shows what the user typed, still to be saved.
    QCOMPARE(master->state(), DataSet::State::Insert);
    // The key taken by the rolled-back post is blank again, so the next save takes a new one.
    QVERIFY(master->isBlank(QStringLiteral("IBUKTI")));
    QCOMPARE(master->text(QStringLiteral("KETERANGAN")), QStringLiteral("setengah"));
    // The line appended inside the transaction is gone from the detail.
    QCOMPARE(detail.recordCount(), 0);

    // A good save commits everything.
    {
        Transaction tx(m_conn);
        tx.watch(master.get());
        QVERIFY(master->post());
        QVERIFY(tx.commit());
    }
    QCOMPARE(count(QStringLiteral("select count(*) from public.hdr")), before + 1);
    // Removes the committed header, leaving hdr as the fixture made it.
    QVERIFY(master->remove());
}

// QTEST_MAIN creates the application object and runs the private slots in the order they are
// declared. The class is declared in this .cpp file, so the moc output is included right after it.
QTEST_MAIN(TestDataSet)
#include "tst_dataset.moc"

// --- reading in pages ----------------------------------------------------------------------

std::unique_ptr<DataSet> TestDataSet::pagedBaris(const QString& reader, const QString& label) {
    auto ds = std::make_unique<DataSet>(m_conn);
    // :plabel is bound and :porder is substituted. With no label given, the value '-' matches no
    // label, so all 25 rows qualify.
    ds->setSql(QStringLiteral("select * from public.baris where label <> :plabel :porder"));
    ds->setBind(QStringLiteral("plabel"), label.isEmpty() ? QStringLiteral("-") : label);
    ds->setSubstitution(QStringLiteral("porder"), SqlFragment::orderBy(QStringLiteral("n")));
    ds->setReadOnly(true);
    // `reader` names a registered connection that the tests open through TestDb::superuser(). An
    // unregistered name makes the data set read everything at once.
    ds->setPagedReading(reader, 4, 5);
    // With QTY as a summary field, sum() can come from the server without reading the remaining
    // rows.
    ds->setSummaryFields({QStringLiteral("QTY")});
    return ds;
}

QString TestDataSet::readerIsolation(const QString& reader) {
    // The false argument does not open the connection. For an unknown or closed connection the
    // query fails and the result is empty.
    QSqlQuery q(QSqlDatabase::database(reader, false));
    return q.exec(QStringLiteral("SHOW transaction_isolation")) && q.next() ? q.value(0).toString()
                                                                            : QString();
}

// A table with a row version that its trigger counts up: a data set that read an older version
// does not overwrite the row. Outside a transaction the row shows as stored at once; inside one,
// when the transaction has rolled back.
void TestDataSet::changedRowIsNotOverwritten() {
    // The trigger adds one to versi on every update, starting from the default 1.
    m_db->exec(
        QStringLiteral("CREATE TABLE public.versi_uji (id int PRIMARY KEY, nama text, qty numeric, "
                       "versi bigint NOT NULL DEFAULT 1)"));
    m_db->exec(QStringLiteral(
        "CREATE FUNCTION public.versi_uji_naik() RETURNS trigger LANGUAGE plpgsql AS $$ "
        "BEGIN NEW.versi := OLD.versi + 1; RETURN NEW; END $$"));
    m_db->exec(QStringLiteral("CREATE TRIGGER versi_uji_naik BEFORE UPDATE ON public.versi_uji "
                              "FOR EACH ROW EXECUTE FUNCTION public.versi_uji_naik()"));
    m_db->exec(QStringLiteral("INSERT INTO public.versi_uji VALUES (1, 'awal', 1)"));
    // Two data sets over the same row, standing for two windows.
    const auto open = [&] {
        auto ds = std::make_unique<DataSet>(m_conn);
        ds->setSql(QStringLiteral("select * from public.versi_uji"));
        ds->setUpdateTable(QStringLiteral("public.versi_uji"), QStringLiteral("ID"));
        return ds;
    };
    auto first = open();
    auto second = open();
    QVERIFY(first->open() && second->open());
    QVERIFY(!second->field(QStringLiteral("VERSI")).visible);
    QVERIFY(!second->field(QStringLiteral("VERSI")).isEditable());

    QVERIFY(first->setValue(QStringLiteral("NAMA"), QStringLiteral("pertama")));
    // first saves, and versi becomes 2.
    QVERIFY(first->post());
    QVERIFY(second->setValue(QStringLiteral("QTY"), 7));
    // second still holds version 1, so its update matches no stored row and is refused.
    QVERIFY(!second->post());
    QVERIFY2(second->lastError().text().contains(QStringLiteral("sudah diubah user lain")),
             qPrintable(second->lastError().text()));
    // The message also names the change that was not saved.
    QVERIFY2(second->lastError().text().contains(QStringLiteral("QTY = 7")),
             qPrintable(second->lastError().text()));
    // second re-read the row: it is back in Browse with first's name and the stored qty 1, not its
    // own 7.
    QCOMPARE(second->state(), DataSet::State::Browse);
    QCOMPARE(second->text(QStringLiteral("NAMA")), QStringLiteral("pertama"));
    QCOMPARE(second->number(QStringLiteral("QTY")), 1.0);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM public.versi_uji WHERE nama = 'pertama' "
                                  "AND qty = 1 AND versi = 2")),
             1);

    // In a transaction: refused, rolled back, then shown as stored.
    QVERIFY(first->setValue(QStringLiteral("NAMA"), QStringLiteral("kedua")));
    // versi becomes 3, while second holds 2.
    QVERIFY(first->post());
    {
        Transaction tx(m_conn);
        tx.watch(second.get());
        QVERIFY(second->setValue(QStringLiteral("QTY"), 8));
        QVERIFY(!second->post());
        QCOMPARE(second->state(), DataSet::State::Edit); // still in the transaction
        // After the rollback the watched data set re-reads the stored row.
        tx.rollback();
    }
    QCOMPARE(second->state(), DataSet::State::Browse);
    QCOMPARE(second->text(QStringLiteral("NAMA")), QStringLiteral("kedua"));
    // Showing the stored row, its next change is saved.
    QVERIFY(second->setValue(QStringLiteral("QTY"), 9));
    // second now holds version 3, so its update succeeds and makes it 4.
    QVERIFY(second->post());
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM public.versi_uji WHERE nama = 'kedua' "
                                  "AND qty = 9 AND versi = 4")),
             1);

    // A delete names the version read: a row changed since stays, with the reason.
    QVERIFY(first->refresh());
    QVERIFY(first->setValue(QStringLiteral("NAMA"), QStringLiteral("ketiga")));
    QVERIFY(first->post());
    QVERIFY(!second->remove());
    QVERIFY2(second->lastError().text().contains(QStringLiteral("data TIDAK dihapus")),
             qPrintable(second->lastError().text()));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM public.versi_uji")), 1);
    // With version 5 read, the delete goes through.
    QVERIFY(second->refresh());
    QVERIFY2(second->remove(), qPrintable(second->lastError().text()));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM public.versi_uji")), 0);
}

// A save that meets a row another session holds waits no longer than the lock timeout and ends
// with the message the windows show for it; nothing is written.
void TestDataSet::waitForALockEndsWithAMessage() {
    m_db->exec(QStringLiteral("CREATE TABLE public.kunci_uji (id int PRIMARY KEY, nama text)"));
    m_db->exec(QStringLiteral("INSERT INTO public.kunci_uji VALUES (1, 'awal')"));
    // A second session locks the row with FOR UPDATE inside an open transaction.
    QSqlDatabase other = m_db->superuser(QStringLiteral("holder"));
    QVERIFY(other.transaction());
    QSqlQuery hold(other);
    QVERIFY(hold.exec(QStringLiteral("SELECT * FROM public.kunci_uji FOR UPDATE")));
    QSqlQuery set(m_conn);
    // m_conn gives up on the lock after 200 ms instead of waiting for the holder.
    QVERIFY(set.exec(QStringLiteral("SET lock_timeout = '200ms'")));
    DataSet ds(m_conn);
    ds.setSql(QStringLiteral("select * from public.kunci_uji"));
    ds.setUpdateTable(QStringLiteral("public.kunci_uji"), QStringLiteral("ID"));
    QVERIFY(ds.open());
    QVERIFY(ds.setValue(QStringLiteral("NAMA"), QStringLiteral("baru")));
    QVERIFY(!ds.post());
    QCOMPARE(ds.lastError().nativeErrorCode(), QStringLiteral("55P03"));
    // The parsed error maps to the fixed text the windows show for a lock wait.
    QCOMPARE(ServerErrorText::forOperator(ServerError::parse(ds.lastError())),
             ServerErrorText::lockTimeout());
    // Reset before releasing the lock, since m_conn is shared with the tests that follow.
    QVERIFY(set.exec(QStringLiteral("RESET lock_timeout")));
    other.rollback();
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM public.kunci_uji WHERE nama = 'awal'")), 1);
}

void TestDataSet::pagedReading_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("inPages"); // the rest is still unread right after open()
    QTest::newRow("in pages") << "pages" << true;
    // A first page of 50 rows takes all 25 at once.
    QTest::newRow("a result within the first page") << "short" << false;
    // "absent" is not a registered connection, so there is no reading session.
    QTest::newRow("no reading session: all at once") << "no reader" << false;
    // An open transaction on m_conn also makes the data set read everything at once.
    QTest::newRow("own session in a transaction: all at once") << "in transaction" << false;
}

// Whichever way it is read, the data set shows the same rows, count and sums; read in pages it
// holds one snapshot, so a row committed meanwhile by another session does not slip in.
void TestDataSet::pagedReading() {
    QFETCH(QString, how);
    QFETCH(bool, inPages);
    const QString reader = QStringLiteral("reader_paged");
    // Registers and opens the reading session.
    m_db->superuser(reader);
    auto ds = pagedBaris(how == u"no reader" ? QStringLiteral("absent") : reader);
    // Calling setPagedReading() again replaces the first page of 4 with one of 50.
    if (how == u"short")
        ds->setPagedReading(reader, 50, 5);
    QSqlDatabase other = m_db->superuser(QStringLiteral("other_writer"));
    const bool inTransaction = how == u"in transaction";
    if (inTransaction)
        QVERIFY(m_conn.transaction());

    QVERIFY2(ds->open(), qPrintable(ds->lastError().text()));
    QCOMPARE(!ds->isFullyRead(), inPages);
    // The reading session holds a repeatable-read transaction only while pages remain.
    QCOMPARE(readerIsolation(reader) == u"repeatable read", inPages);
    QCOMPARE(ds->recordCount(), 25);
    QCOMPARE(ds->rowCount(), 25);
    // 406.25 is 1.25 × (1 + … + 25) = 1.25 × 325.
    QCOMPARE(ds->sum(QStringLiteral("QTY")), kBarisSum);
    QCOMPARE(!ds->isFullyRead(), inPages); // the server's sum, nothing more read for it

    // The other session commits row 26 at once (autocommit).
    QVERIFY(
        QSqlQuery(other).exec(QStringLiteral("INSERT INTO public.baris VALUES (26, 'b26', 100)")));
    // A row far ahead is read on demand, and the model's cells show it.
    QCOMPARE(ds->value(22, QStringLiteral("N")).toInt(), 23);
    QCOMPARE(ds->data(ds->index(24, ds->fieldIndex(QStringLiteral("LABEL")))).toString(),
             QStringLiteral("b25"));
    QVERIFY(ds->setCurrentRow(24));
    // find() reads the rest of the rows. Row 26 is not among them, because either the snapshot or
    // the all-at-once read came before it was inserted.
    QCOMPARE(ds->find(QStringLiteral("N"), 26), -1);
    QVERIFY(ds->isFullyRead());
    QCOMPARE(ds->recordCount(), 25);
    // With every row read, the reading transaction has ended.
    QCOMPARE(readerIsolation(reader), QStringLiteral("read committed"));
    if (inTransaction)
        QVERIFY(m_conn.rollback());
    // Deletes row 26 so baris keeps its 25 rows for the following data rows.
    QVERIFY(QSqlQuery(other).exec(QStringLiteral("DELETE FROM public.baris WHERE n = 26")));

    // Reopened and left alone: the rest comes in the background and the transaction ends.
    QVERIFY(ds->open());
    // QTRY_VERIFY handles events until the condition holds, which lets the background reading run.
    QTRY_VERIFY(ds->isFullyRead());
    QCOMPARE(readerIsolation(reader), QStringLiteral("read committed"));
    QCOMPARE(ds->recordCount(), 25);
    QCOMPARE(ds->value(24, QStringLiteral("N")).toInt(), 25);
}

void TestDataSet::pagedReadingSharesTheSessionAndStopsCleanly() {
    const QString reader = QStringLiteral("reader_shared");
    QSqlDatabase readerDb = m_db->superuser(reader);

    // A hostile bound value of the cursor stays a value.
    auto hostile = pagedBaris(reader, QStringLiteral("b1'); delete from public.baris; --"));
    QVERIFY2(hostile->open(), qPrintable(hostile->lastError().text()));
    // No label equals the text, so all 25 rows come back, and the table still has 25.
    QVERIFY(hostile->readAll());
    QCOMPARE(hostile->recordCount(), 25);
    QCOMPARE(count(QStringLiteral("select count(*) from public.baris")), 25);

    // One cursor per session: the second data set's open reads the first one's rest.
    auto a = pagedBaris(reader);
    // Leaving out label b1 gives 24 rows.
    auto b = pagedBaris(reader, QStringLiteral("b1"));
    QVERIFY(a->open());
    QVERIFY(!a->isFullyRead());
    QVERIFY(b->open());
    // Opening b on the same session first read the rest of a.
    QVERIFY(a->isFullyRead());
    QCOMPARE(a->value(24, QStringLiteral("N")).toInt(), 25);
    QVERIFY(!b->isFullyRead());
    // b is still in pages, but its row count is already known: 24.
    QCOMPARE(b->recordCount(), 24);

    // Closing mid-way ends the reading transaction.
    b->close();
    QCOMPARE(readerIsolation(reader), QStringLiteral("read committed"));
    // Closing clears the rows.
    QCOMPARE(b->recordCount(), 0);

    // Editing needs every row first.
    auto editable = pagedBaris(reader);
    editable->setReadOnly(false);
    QVERIFY(editable->open());
    QVERIFY(!editable->isFullyRead());
    // edit() reads the remaining rows before it starts.
    QVERIFY(editable->edit());
    QVERIFY(editable->isFullyRead());
    editable->cancel();
    editable->close();

    // The reading session lost: the rows read stay, the rest goes, and it is reported.
    QVERIFY(a->open());
    QSignalSpy failed(a.get(), &DataSet::readFailed);
    QSqlQuery pidQuery(readerDb);
    QVERIFY(pidQuery.exec(QStringLiteral("select pg_backend_pid()")) && pidQuery.next());
    const int pid = pidQuery.value(0).toInt();
    // Ends the reading session's backend from m_conn.
    QVERIFY(QSqlQuery(m_conn).exec(QStringLiteral("select pg_terminate_backend(%1)").arg(pid)));
    // Gone before the background reading gets a turn (no events are handled meanwhile).
    for (int i = 0; i < 250 && count(QStringLiteral("select count(*) from pg_stat_activity "
                                                    "where pid = %1")
                                         .arg(pid)) > 0;
         ++i)
        QThread::msleep(20);
    // The background reading meets the dead session and reports it exactly once.
    QTRY_COMPARE(failed.count(), 1);
    // The first page's four rows stay; the unread rest is dropped.
    QCOMPARE(a->recordCount(), 4);
    QCOMPARE(a->value(3, QStringLiteral("N")).toInt(), 4);
    QVERIFY(a->lastError().isValid());
}

void TestDataSet::pagedReadingBindsEveryKindOfValue_data() {
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("rows");
    // round(n × 0.1, 1) <= 2.3 holds for n up to 23.
    QTest::newRow("a fraction") << "round(n * 0.1, 1) <= :p" << QVariant(2.3) << 23;
    // n > 20 leaves n 21 to 25.
    QTest::newRow("an integer") << "n > :p" << QVariant(20) << 5;
    // n > 10 is true for 11 to 25.
    QTest::newRow("a truth value") << "(n > 10) = :p" << QVariant(true) << 15;
    // 2024-01-01 + n <= 2024-01-11 holds for n up to 10.
    QTest::newRow("a date") << "date '2024-01-01' + n <= :p" << QVariant(QDate(2024, 1, 11)) << 10;
    // A null QString-typed value: coalesce turns it into 'x', so every row matches.
    QTest::newRow("NULL") << "coalesce(:p, 'x') = 'x'" << QVariant(QMetaType::fromType<QString>())
                          << 25;
}

// The count comes through the Qt driver, the rows through the cursor: both must see the same
// values, or rows would go missing.
void TestDataSet::pagedReadingBindsEveryKindOfValue() {
    QFETCH(QString, condition);
    QFETCH(QVariant, value);
    QFETCH(int, rows);
    const QString reader = QStringLiteral("reader_binds");
    m_db->superuser(reader);
    DataSet ds(m_conn);
    ds.setSql(QStringLiteral("select * from public.baris where %1 order by n").arg(condition));
    ds.setBind(QStringLiteral("p"), value);
    ds.setReadOnly(true);
    ds.setPagedReading(reader, 4, 5);
    QSignalSpy failed(&ds, &DataSet::readFailed);
    QVERIFY2(ds.open(), qPrintable(ds.lastError().text()));
    // Every case returns more than the first page of 4 rows, so rows are still unread right after
    // open().
    QVERIFY(!ds.isFullyRead());
    QCOMPARE(ds.recordCount(), rows);
    QVERIFY(ds.readAll());
    QCOMPARE(ds.recordCount(), rows);
    // Handles pending events, so a failed background read would emit readFailed before the count
    // is checked.
    QCoreApplication::processEvents();
    QCOMPARE(failed.count(), 0);
}
