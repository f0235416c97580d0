/*
 * Exercises LookupDialog, DbGrid and DatePicker against a test database that initTestCase fills
 * from kFixture and cleanupTestCase releases. Each lookup test builds a DataSet over the shared
 * connection and hands it to a LookupDialog with a list of field and title pairs. It then opens
 * the dialog and drives it through the search box, the filter button or direct calls. The checks
 * read the data set's current row and record count and the dialog's result and picked row. The
 * width test measures every shown header section against the font metrics of its title and of each
 * cell's text.
 */
#include "TestDb.h"
#include "data/DataSet.h"
#include "widgets/DatePicker.h"
#include "widgets/DbGrid.h"
#include "widgets/LookupDialog.h"

#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

// Two item names differ only in case, so the lower() ordering and case-insensitive search can be
// checked. In warna, the long colour name and the negative quantity give the widest texts of their
// columns.
static const char* const kFixture = R"sql(
CREATE TABLE public.item (kd_item varchar(20) PRIMARY KEY, nama_item varchar(50));
INSERT INTO public.item VALUES
    ('10.00001', 'Benang Katun 30'), ('10.00002', 'benang polyester 20'),
    ('10.00003', 'Kapas Mentah'), ('10.00004', 'Rayon 40');
CREATE TABLE public.warna (kd_warna varchar(6), warna varchar(50), qty numeric(14,4));
INSERT INTO public.warna VALUES
    ('W0001', 'BIRU LAUT TUA KEHIJAUAN CAMPUR ABU-ABU MUDA', 1234567.8912),
    ('W0002', 'MERAH', 5),
    ('W0003', 'HIJAU', -9876543210.5);
)sql";

class TestLookupDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void searchAndKeyboard();
    void filterAsksAndBindsTheText();
    void datePicker();
    void opensWideEnoughForItsColumns();

private:
    std::unique_ptr<DataSet> items();
    static QInputDialog* filterQuestion(LookupDialog& look);

    // m_db owns the test database, and m_conn is the superuser connection every DataSet of these
    // tests is built on.
    std::unique_ptr<TestDb> m_db;
    QSqlDatabase m_conn;
};

void TestLookupDialog::initTestCase() {
    m_db = std::make_unique<TestDb>(QStringLiteral("lookup"));
    m_conn = m_db->superuser();
    m_db->exec(QString::fromUtf8(kFixture));
}

void TestLookupDialog::cleanupTestCase() {
    // The connection handle is let go before the TestDb it came from, so no copy of it outlives
    // the database object.
    m_conn = QSqlDatabase();
    m_db.reset();
}

// A new data set for each test. :pfilter is bound in both ilike clauses, so an empty filter gives
// '%%' and matches all four items. Ordered by lower(nama_item), the rows are Benang Katun 30 (0),
// benang polyester 20 (1), Kapas Mentah (2) and Rayon 40 (3).
std::unique_ptr<DataSet> TestLookupDialog::items() {
    auto ds = std::make_unique<DataSet>(m_conn);
    ds->setSql(QStringLiteral("select * from public.item where kd_item ilike '%'||:pfilter||'%' "
                              "or nama_item ilike '%'||:pfilter||'%' order by lower(nama_item)"));
    return ds;
}

// Only visible children are returned, so a question answered earlier and now hidden is not picked
// up. Null means the click showed no question.
QInputDialog* TestLookupDialog::filterQuestion(LookupDialog& look) {
    QTest::mouseClick(look.filterButton(), Qt::LeftButton);
    const auto dialogs = look.findChildren<QInputDialog*>();
    for (QInputDialog* d : dialogs)
        if (d->isVisible())
            return d;
    return nullptr;
}

void TestLookupDialog::searchAndKeyboard() {
    auto ds = items();
    LookupDialog look(ds.get(), {{QStringLiteral("NAMA_ITEM"), QStringLiteral("NAMA ITEM")},
                                 {QStringLiteral("KD_ITEM"), QStringLiteral("KODE")}});
    look.setFilterEnabled(true);
    look.open();
    QVERIFY(QTest::qWaitForWindowExposed(&look));
    QCOMPARE(ds->recordCount(), 4); // the empty filter matches everything
    // The column list was given in upper case; the grid reports the data set's own field names, in
    // the list's order.
    QCOMPARE(look.grid()->visibleFields(), (QStringList{"nama_item", "kd_item"}));
    QCOMPARE(look.grid()->titleOf(QStringLiteral("KD_ITEM")), QStringLiteral("KODE"));

    // Incremental search on the first column, case-insensitive.
    QTest::keyClicks(look.searchBox(), QStringLiteral("ka"));
    // "ka" also occurs inside "Benang Katun 30", but the match lands on Kapas Mentah, so the
    // search matches from the start of the name.
    QCOMPARE(ds->text(QStringLiteral("NAMA_ITEM")), QStringLiteral("Kapas Mentah"));
    QTest::keyClick(look.searchBox(), Qt::Key_Backspace);
    QTest::keyClicks(look.searchBox(), QStringLiteral("x")); // "kx": no match, stays
    QCOMPARE(ds->text(QStringLiteral("NAMA_ITEM")), QStringLiteral("Kapas Mentah"));
    look.searchBox()->clear();
    QTest::keyClicks(look.searchBox(), QStringLiteral("BENANG"));
    // Both benang rows start with "benang" in any case; the first in order, row 0, is chosen.
    QCOMPARE(ds->text(QStringLiteral("NAMA_ITEM")), QStringLiteral("Benang Katun 30"));
    // Down moves the list while the search box keeps the focus; Enter picks.
    QTest::keyClick(look.searchBox(), Qt::Key_Down);
    // Row 0 plus one is row 1, benang polyester 20, whose code is 10.00002.
    QCOMPARE(ds->text(QStringLiteral("KD_ITEM")), QStringLiteral("10.00002"));
    QTest::keyClick(look.searchBox(), Qt::Key_Return);
    QCOMPARE(look.result(), int(QDialog::Accepted));
    QCOMPARE(look.pickedRow(), 1);
    QCOMPARE(ds->currentRow(), 1);

    // Esc cancels without a pick; a double click picks that row.
    look.prepare();
    look.open();
    QTest::keyClick(look.searchBox(), Qt::Key_Escape);
    QCOMPARE(look.result(), int(QDialog::Rejected));
    QCOMPARE(look.pickedRow(), -1);
    look.open();
    // Row 3 is the last of four, Rayon 40; row 4 is past the end, so picking it fails.
    QVERIFY(look.pickRow(3));
    QCOMPARE(ds->text(QStringLiteral("KD_ITEM")), QStringLiteral("10.00004"));
    QVERIFY(!look.pickRow(4));
}

void TestLookupDialog::filterAsksAndBindsTheText() {
    auto ds = items();
    LookupDialog look(ds.get(), {{QStringLiteral("NAMA_ITEM")}, {QStringLiteral("KD_ITEM")}});
    look.setFilterEnabled(true);
    look.setFilterText(QStringLiteral("ray")); // the window's last filter
    // The spy is made after setFilterText, so it counts only the questions accepted below.
    QSignalSpy changed(&look, &LookupDialog::filterChanged);
    look.open();
    QCOMPARE(look.filterButton()->text(), QStringLiteral("&Filter"));
    // "ray" matches only Rayon 40.
    QCOMPARE(ds->recordCount(), 1);

    QInputDialog* ask = filterQuestion(look);
    QVERIFY(ask);
    QCOMPARE(ask->windowTitle(), QStringLiteral("Filter"));
    QCOMPARE(ask->labelText(), QStringLiteral("Filter : "));
    QCOMPARE(ask->textValue(), QStringLiteral("ray"));
    // Typed text is a value, never SQL.
    const QString hostile = QStringLiteral("x' or '1'='1");
    ask->setTextValue(hostile);
    ask->accept();
    QCOMPARE(ds->recordCount(), 0);
    QCOMPARE(look.filterText(), hostile);
    QCOMPARE(changed.count(), 1);

    ask = filterQuestion(look);
    QVERIFY(ask);
    QCOMPARE(ask->textValue(), hostile);
    ask->setTextValue(QStringLiteral("benang"));
    ask->accept();
    // "benang" matches both benang items through ilike.
    QCOMPARE(ds->recordCount(), 2);

    // Cancel leaves the list and the text as they were.
    ask = filterQuestion(look);
    QVERIFY(ask);
    ask->setTextValue(QStringLiteral("kapas"));
    ask->reject();
    QCOMPARE(ds->recordCount(), 2);
    QCOMPARE(look.filterText(), QStringLiteral("benang"));
}

void TestLookupDialog::datePicker() {
    DatePicker picker(QDate(2024, 5, 7));
    picker.setLocale(QLocale(QStringLiteral("id_ID")));
    // The display format is fixed by the constructor, and the id_ID locale gives the month's short
    // name.
    QCOMPARE(picker.displayFormat(), QStringLiteral("dd MMM yyyy"));
    QVERIFY(picker.calendarPopup());
    QCOMPARE(picker.text(), QStringLiteral("07 Mei 2024"));
    QCOMPARE(picker.startOfDay(), QDateTime(QDate(2024, 5, 7), QTime(0, 0)));
    // The end of the day is the next midnight less one second.
    QCOMPARE(picker.endOfDay(), QDateTime(QDate(2024, 5, 7), QTime(23, 59, 59)));
}

void TestLookupDialog::opensWideEnoughForItsColumns() {
    DataSet ds(m_conn);
    ds.setSql(QStringLiteral("select * from public.warna order by kd_warna"));
    // A short display width, as a colour column may have: the names still show in full.
    ds.field(QStringLiteral("WARNA")).displayWidth = 6;
    // Fixed decimals: the widest text is the most negative here, not the largest.
    ds.field(QStringLiteral("QTY")).displayFormat = QStringLiteral("#,0.0000;-#,0.0000");
    // Three columns are listed, with QTY last and the long WARNA first.
    LookupDialog look(&ds, {{QStringLiteral("WARNA"), QStringLiteral("WARNA")},
                            {QStringLiteral("KD_WARNA"), QStringLiteral("KODE")},
                            {QStringLiteral("QTY"), QStringLiteral("QTY")}});
    look.open();
    QVERIFY(QTest::qWaitForWindowExposed(&look));
    QHeaderView* header = look.grid()->horizontalHeader();
    const QFontMetrics fm(look.grid()->font());
    int shown = 0;
    // The loop walks the header in screen order and skips hidden sections. Each shown section must
    // be wider than its title in the header font and wider than every cell's text in the grid
    // font.
    for (int v = 0; v < header->count(); ++v) {
        const int column = header->logicalIndex(v);
        if (header->isSectionHidden(column))
            continue;
        ++shown;
        const int width = header->sectionSize(column);
        const QString title = look.grid()->titleOf(look.grid()->visibleFields().value(v));
        QVERIFY2(width > QFontMetrics(header->font()).horizontalAdvance(title), qPrintable(title));
        for (int r = 0; r < ds.recordCount(); ++r) {
            // The model column is the header's logical index, and the text is the displayed one,
            // so the QTY format is included.
            const QString text = ds.data(ds.index(r, column)).toString();
            QVERIFY2(width > fm.horizontalAdvance(text), qPrintable(text));
        }
    }
    // warna has exactly three fields, and each one is listed.
    QCOMPARE(shown, 3);
    // Every column in view at once.
    QVERIFY2(
        look.grid()->viewport()->width() >= header->length(),
        qPrintable(
            QStringLiteral("%1 < %2").arg(look.grid()->viewport()->width()).arg(header->length())));
}

QTEST_MAIN(TestLookupDialog)
#include "tst_lookupdialog.moc"
