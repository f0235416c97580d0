/*
 * Drives DbGrid bound to a DataSet over a test database and checks cell colours, grouped titles,
 * the footer and export, scrolling, layout files, sorting by title click, current-row sync, row
 * height and check-box columns. initTestCase creates the database and loads kFixture once, so
 * every test shares the same tables. Tests that change rows put them back before returning, so
 * later tests still see the fixture values. init sets the Indonesian locale before each test, and
 * expected texts such as "1.234,5000" depend on it. lines() builds the common data set, and show()
 * exposes the grid so pixel and geometry checks see real painting.
 */
#include "MessageRecorder.h"
#include "TestDb.h"
#include "data/DataSet.h"
#include "widgets/DbGrid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// baris mixes zero and non-zero quantities so the zero-as-dash formats can be checked. bendera
// holds one-letter flags in two notations ('1'/'0' and 'T'/'F') plus a NULL for the check-box
// cases. Ids run 1..3, so with "order by id" the tests address them as rows 0..2.
static const char* const kFixture = R"sql(
CREATE TABLE public.baris (
    id bigint PRIMARY KEY,
    kd_item varchar(20),
    qty1 numeric(18,4),
    qty2 numeric(18,4),
    catatan varchar(50)
);
INSERT INTO public.baris VALUES
    (1, '10.00001', 1234.5, 10, 'a'),
    (2, '10.00002', 0, 20, 'b'),
    (3, '10.00003', 2.25, 0, 'c');
CREATE TABLE public.bendera (
    id bigint PRIMARY KEY,
    header char(1),
    line char(1)
);
INSERT INTO public.bendera VALUES (1, '1', '0'), (2, '0', 'T'), (3, NULL, 'F');
)sql";

class TestDbGrid : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void cellColoursFollowEditability();
    void groupedTitlesSpanTheirColumns();
    void footerAndExport();
    void lastRowScrollsIntoViewAboveTheFooter();
    void layoutSurvivesAndTakesNewFields();
    void layoutWaitsForTheFieldsOfAnUnopenedDataSet();
    void titleClickSortsOrRefuses();
    void currentRowFollowsBothWays();
    void rowHeightInPercent();
    void checkBoxColumns_data();
    void checkBoxColumns();

private:
    // With an empty sql, returns the default four-column query over baris. Either way it gets the
    // same update table, formats, read-only ID and calculated NET.
    std::unique_ptr<DataSet> lines(const QString& sql = QString());
    static QColor pixelIn(DbGrid& grid, int row, int column);
    void show(DbGrid& grid);

    // m_db owns the test database; m_conn is the connection every DataSet here opens on; m_dir
    // holds the ini files written by the layout tests.
    std::unique_ptr<TestDb> m_db;
    QSqlDatabase m_conn;
    QTemporaryDir m_dir;
};

void TestDbGrid::initTestCase() {
    m_db = std::make_unique<TestDb>(QStringLiteral("dbgrid"));
    m_conn = m_db->superuser();
    m_db->exec(QString::fromUtf8(kFixture));
    QVERIFY(m_dir.isValid());
}

void TestDbGrid::cleanupTestCase() {
    // The connection handle is released before the database object that handed it out is
    // destroyed.
    m_conn = QSqlDatabase();
    m_db.reset();
}

void TestDbGrid::init() {
    // id_ID uses '.' for thousands and ',' for decimals; the formatted and typed numbers in these
    // tests assume it.
    QLocale::setDefault(QLocale(QStringLiteral("id_ID")));
}

std::unique_ptr<DataSet> TestDbGrid::lines(const QString& sql) {
    auto ds = std::make_unique<DataSet>(m_conn);
    ds->setSql(sql.isEmpty() ? QStringLiteral("select id, kd_item, qty1, qty2 from public.baris "
                                              "order by id")
                             : sql);
    // The key is given as "ID" while the server returns "id", and field lookups elsewhere mix
    // cases, so the name match does not depend on case.
    ds->setUpdateTable(QStringLiteral("public.baris"), QStringLiteral("ID"));
    // Three sections: positive;negative;zero. Under id_ID, 1234.5 shows as "1.234,5000" and 0
    // shows as "-". Declaring the field this way also gives it the upper-case name seen in
    // exported field lists.
    ds->field(QStringLiteral("QTY1")).displayFormat = QStringLiteral("#,0.0000;-#,0.0000;-");
    ds->field(QStringLiteral("QTY2")).displayFormat = QStringLiteral("#,0;-#,0;-");
    ds->field(QStringLiteral("ID")).readOnly = true;
    // NET is QTY1 minus one, e.g. row 0: 1234.5 - 1 = 1233.5. Being calculated, it paints in the
    // read-only colour and cannot be sorted.
    ds->addCalculatedField(QStringLiteral("NET"), [](const DataSet& d, int row) {
        return d.value(row, QStringLiteral("QTY1")).toDouble() - 1;
    });
    return ds;
}

void TestDbGrid::show(DbGrid& grid) {
    // A fixed 700x300 size keeps header and row geometry predictable, including the 40-row scroll
    // test. Waiting for exposure ensures grab() returns painted pixels.
    grid.resize(700, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
}

QColor TestDbGrid::pixelIn(DbGrid& grid, int row, int column) {
    // The sample point is 2 px inside the cell's top-left corner, off the grid line drawn at the
    // edge.
    const QRect cell = grid.visualRect(grid.model()->index(row, column));
    const QImage image = grid.viewport()->grab().toImage();
    return image.pixelColor(cell.topLeft() + QPoint(2, 2));
}

void TestDbGrid::cellColoursFollowEditability() {
    auto ds = lines();
    QVERIFY(ds->open());
    DbGrid grid;
    grid.setModel(ds.get());
    grid.setColumns({{QStringLiteral("ID")},
                     {QStringLiteral("KD_ITEM")},
                     {QStringLiteral("QTY1")},
                     {QStringLiteral("QTY2"), QString(), QString(), 0, true},
                     {QStringLiteral("NET")}});
    show(grid);
    const int id = ds->fieldIndex(QStringLiteral("ID"));
    const int item = ds->fieldIndex(QStringLiteral("KD_ITEM"));
    const int qty2 = ds->fieldIndex(QStringLiteral("QTY2"));
    const int net = ds->fieldIndex(QStringLiteral("NET"));
    const QColor yellow = colorFromStored(GridColors::DefaultEdit);
    const QColor sky = colorFromStored(GridColors::DefaultRead);

    // Row 2 is not selected (the current cell is on row 0).
    QCOMPARE(pixelIn(grid, 2, item), yellow);
    QCOMPARE(pixelIn(grid, 2, id), sky);   // read-only field
    QCOMPARE(pixelIn(grid, 2, qty2), sky); // read-only in this grid
    QCOMPARE(pixelIn(grid, 2, net), sky);  // calculated
    QCOMPARE(grid.cellForeground(ds->index(2, item)), colorFromStored(GridColors::DefaultEditFont));
    QCOMPARE(grid.cellForeground(ds->index(2, id)), colorFromStored(GridColors::DefaultReadFont));
    // A read-only column of the grid never gets an editor.
    QVERIFY(!grid.isColumnEditable(qty2));
    QVERIFY(grid.isColumnEditable(item));

    // The selected cell keeps the selection colour.
    grid.setCurrentIndex(ds->index(1, item));
    const QColor selected = pixelIn(grid, 1, item);
    QVERIFY2(selected != yellow && selected != sky, qPrintable(selected.name()));

    // Colours set from the settings; off for grids without colouring.
    GridColors colors;
    colors.vclGridEdit = 0x00FF00; // green
    colors.vclGridRead = 0xFFFFFF;
    // New colours take effect on the next paint without rebuilding the columns, as the pixels read
    // right after show.
    grid.setGridColors(colors);
    QCOMPARE(pixelIn(grid, 2, item), QColor(0, 255, 0));
    QCOMPARE(pixelIn(grid, 2, id), QColor(255, 255, 255));
    // With colouring off, cells fall back to the viewport palette's Base colour.
    grid.setCellColoring(false);
    QCOMPARE(pixelIn(grid, 2, item), grid.viewport()->palette().color(QPalette::Base));
}

void TestDbGrid::groupedTitlesSpanTheirColumns() {
    auto ds = lines();
    QVERIFY(ds->open());
    DbGrid grid;
    grid.setModel(ds.get());
    grid.setColumns({{QStringLiteral("KD_ITEM"), QStringLiteral("KODE")}});
    show(grid);
    // Height of a header with a single title line, measured before any column has a group.
    const int oneRow = grid.horizontalHeader()->sizeHint().height();

    // KG and PCS share the group "QTY BENANG", so the header needs a second caption line and its
    // height doubles.
    grid.setColumns(
        {{QStringLiteral("KD_ITEM"), QStringLiteral("KODE")},
         {QStringLiteral("QTY1"), QStringLiteral("KG"), QStringLiteral("QTY BENANG")},
         {QStringLiteral("QTY2"), QStringLiteral("PCS"), QStringLiteral("QTY BENANG")}});
    QHeaderView* header = grid.horizontalHeader();
    QCOMPARE(header->sizeHint().height(), 2 * oneRow);
    // The lookup takes "qty1" in lower case and still finds the QTY1 column.
    QCOMPARE(grid.titleOf(QStringLiteral("qty1")), QStringLiteral("KG"));
    QCOMPARE(grid.groupOf(QStringLiteral("QTY2")), QStringLiteral("QTY BENANG"));

    // Drawn: between KG and PCS the upper half has no column border (one caption over both),
    // the lower half has one; between KODE and KG both halves have it.
    const QImage image = header->viewport()->grab().toImage();
    const int qty1 = ds->fieldIndex(QStringLiteral("QTY1"));
    const int item = ds->fieldIndex(QStringLiteral("KD_ITEM"));
    // Three neighbouring pixel columns are tried so a border one pixel off still counts; each is
    // compared with pixels 4 px to either side.
    auto borderAt = [&](int x, int y) {
        // A border is a pixel column that differs from its neighbours on both sides.
        for (int dx = -1; dx <= 1; ++dx) {
            const QColor c = image.pixelColor(x + dx, y);
            if (c != image.pixelColor(x - 4, y) && c != image.pixelColor(x + 4, y))
                return true;
        }
        return false;
    };
    const int h = header->height();
    // Last pixel of the KG section in header viewport coordinates; its right border is drawn
    // there.
    const int kgEnd = header->sectionViewportPosition(qty1) + header->sectionSize(qty1) - 1;
    const int kodeEnd = header->sectionViewportPosition(item) + header->sectionSize(item) - 1;
    // (Sampled near the edges, away from the caption text.)
    QVERIFY(!borderAt(kgEnd, 3));
    QVERIFY(borderAt(kgEnd, h - 4));
    QVERIFY(borderAt(kodeEnd, 3));

    const GridTable table = grid.exportTable();
    // A column without a group exports an empty group string, keeping the list aligned with
    // titles.
    QCOMPARE(table.groups, (QStringList{"", "QTY BENANG", "QTY BENANG"}));
    QCOMPARE(table.titles, (QStringList{"KODE", "KG", "PCS"}));
}

void TestDbGrid::footerAndExport() {
    auto ds = lines();
    QVERIFY(ds->open());
    DbGrid grid;
    grid.setModel(ds.get());
    grid.setColumns({{QStringLiteral("KD_ITEM"), QStringLiteral("Kode")},
                     {QStringLiteral("QTY2"), QStringLiteral("Pcs")},
                     {QStringLiteral("QTY1"), QStringLiteral("Kg")}});
    grid.setFooterVisible(true);
    show(grid);
    // The footer stores text given by the caller rather than computing it; here the sum of QTY1,
    // 1234.5 + 0 + 2.25 = 1236.75, formatted by hand.
    grid.setFooterText(QStringLiteral("qty1"), QStringLiteral("1.236,7500"));
    QCOMPARE(grid.footerText(QStringLiteral("QTY1")), QStringLiteral("1.236,7500"));
    // The footer sits under the cells, inside the grid.
    QVERIFY(grid.viewport()->geometry().bottom() < grid.height() - 10);

    const GridTable table = grid.exportTable();
    // Field names as the data set has them: as declared, else as the server returned them.
    QCOMPARE(table.fields, (QStringList{"kd_item", "QTY2", "QTY1"}));
    QCOMPARE(table.titles, (QStringList{"Kode", "Pcs", "Kg"}));
    QCOMPARE(table.rows.size(), 3);
    // What the grid shows: Indonesian separators, zero as a dash.
    QCOMPARE(table.rows.at(0), (QStringList{"10.00001", "10", "1.234,5000"}));
    QCOMPARE(table.rows.at(1), (QStringList{"10.00002", "20", "-"}));
    QCOMPARE(table.rows.at(2).at(1), QStringLiteral("-"));
    QCOMPARE(table.footer, (QStringList{"", "", "1.236,7500"}));
    // Text columns export left-aligned and numeric ones right-aligned, with the numeric flag set
    // for QTY1.
    QCOMPARE(table.alignments.at(0), Qt::Alignment(Qt::AlignLeft));
    QCOMPARE(table.alignments.at(2), Qt::Alignment(Qt::AlignRight));
    QVERIFY(table.numeric.at(2));

    grid.clearFooter();
    QVERIFY(grid.exportTable().footer.at(2).isEmpty());
}

// Scrolled to the end, the last row shows whole between the titles and the footer.
void TestDbGrid::lastRowScrollsIntoViewAboveTheFooter() {
    // 40 generated rows cannot fit in 300 px, so reaching the last row needs scrolling. The footer
    // takes room from the viewport, and the row must still fit fully above it.
    auto ds = lines(QStringLiteral("select g as id, '10.' || g as kd_item, g * 1.5 as qty1, g as qty2 "
                                   "from generate_series(1, 40) g"));
    QVERIFY(ds->open());
    DbGrid grid;
    grid.setModel(ds.get());
    grid.setFooterVisible(true);
    show(grid);
    grid.scrollToBottom();
    // last() moves the data set's current row too; processEvents lets the grid react before
    // geometry is read.
    QVERIFY(ds->last());
    QCoreApplication::processEvents();
    const QRect last = grid.visualRect(ds->index(39, 0));
    QVERIFY2(grid.viewport()->rect().contains(last),
             qPrintable(QStringLiteral("last row at %1..%2, viewport height %3")
                            .arg(last.top())
                            .arg(last.bottom())
                            .arg(grid.viewport()->height())));
}

void TestDbGrid::layoutSurvivesAndTakesNewFields() {
    // The section name passed to saveLayout and restoreLayout separates several grids' layouts in
    // one file.
    const QString ini = m_dir.filePath(QStringLiteral("Produksi12.ini"));
    auto ds = lines();
    QVERIFY(ds->open());
    {
        DbGrid grid;
        grid.setModel(ds.get());
        grid.setColumns({{QStringLiteral("KD_ITEM"), QStringLiteral("Kode")},
                         {QStringLiteral("QTY1"), QStringLiteral("Kg")},
                         {QStringLiteral("QTY2"), QStringLiteral("Pcs")}});
        show(grid);
        // The user drags Pcs to the front and widens Kg.
        QHeaderView* header = grid.horizontalHeader();
        const int qty2 = ds->fieldIndex(QStringLiteral("QTY2"));
        // moveSection takes visual positions, while sectionSize and fieldIndex use logical
        // indexes, which stay the data set's field indexes.
        header->moveSection(header->visualIndex(qty2), 0);
        header->resizeSection(ds->fieldIndex(QStringLiteral("QTY1")), 177);
        // visibleFields lists fields in their current visual order.
        QCOMPARE(grid.visibleFields(), (QStringList{"QTY2", "kd_item", "QTY1"}));
        QVERIFY(grid.saveLayout(ini, QStringLiteral("Hasil SoftCones1")));
    }
    // The next release shows one more column; the data set is reopened meanwhile.
    DbGrid grid;
    grid.setModel(ds.get());
    grid.setColumns({{QStringLiteral("KD_ITEM"), QStringLiteral("Kode")},
                     {QStringLiteral("QTY1"), QStringLiteral("Kg")},
                     {QStringLiteral("NET"), QStringLiteral("Net")},
                     {QStringLiteral("QTY2"), QStringLiteral("Pcs")}});
    // A section absent from the file yields false.
    QVERIFY(!grid.restoreLayout(ini, QStringLiteral("no such section")));
    // Restored before the refresh and before showing. The saved order and the 177 px width come
    // back, and NET, absent from the saved layout, goes last with its title from setColumns. ID,
    // not in the column list, stays hidden.
    QVERIFY(grid.restoreLayout(ini, QStringLiteral("Hasil SoftCones1")));
    QVERIFY(ds->refresh());
    show(grid);
    QCOMPARE(grid.visibleFields(), (QStringList{"QTY2", "kd_item", "QTY1", "NET"}));
    QCOMPARE(grid.horizontalHeader()->sectionSize(ds->fieldIndex(QStringLiteral("QTY1"))), 177);
    QCOMPARE(grid.titleOf(QStringLiteral("NET")), QStringLiteral("Net"));
    QVERIFY(grid.horizontalHeader()->isSectionHidden(ds->fieldIndex(QStringLiteral("ID"))));
}

void TestDbGrid::layoutWaitsForTheFieldsOfAnUnopenedDataSet() {
    // A grid without a column list shows every visible field; its layout is restored before
    // the data set has opened (the window is created, then the browse is loaded).
    const QString ini = m_dir.filePath(QStringLiteral("implicit.ini"));
    {
        auto ds = lines(QStringLiteral("select id, kd_item, qty1 from public.baris order by id"));
        QVERIFY(ds->open());
        DbGrid grid;
        grid.setModel(ds.get());
        show(grid);
        QCOMPARE(grid.visibleFields(), (QStringList{"ID", "kd_item", "QTY1", "NET"}));
        // Visual order is ID, kd_item, QTY1, NET, so visual position 2 is QTY1, which moves to the
        // front.
        grid.horizontalHeader()->moveSection(2, 0);
        QVERIFY(grid.saveLayout(ini, QStringLiteral("Browse2")));
    }
    // A new, unopened data set whose query adds catatan. The layout must be held until open()
    // supplies the fields, then applied, with catatan, unknown to the saved layout, added after
    // the saved fields.
    auto ds = lines(QStringLiteral("select id, kd_item, qty1, catatan from public.baris"));
    DbGrid grid;
    grid.setModel(ds.get());
    QVERIFY(grid.restoreLayout(ini, QStringLiteral("Browse2")));
    QVERIFY(ds->open());
    show(grid);
    QCOMPARE(grid.visibleFields(), (QStringList{"QTY1", "ID", "kd_item", "NET", "catatan"}));
}

void TestDbGrid::titleClickSortsOrRefuses() {
    auto ds = lines();
    QVERIFY(ds->open());
    DbGrid grid;
    grid.setModel(ds.get());
    grid.setColumns({{QStringLiteral("KD_ITEM"), QStringLiteral("Kode")},
                     {QStringLiteral("NET"), QStringLiteral("Net (Kg)")}});
    grid.setRowSelect(true);
    show(grid);
    // Records the messages shown to the user, with their detail texts, for the checks below.
    MessageRecorder messages;
    QSignalSpy sorts(&grid, &DbGrid::sortRequested);
    QHeaderView* header = grid.horizontalHeader();
    // Clicks 5 px into the field's title section, halfway down the header, so the press lands on
    // that section.
    auto click = [&](const QString& field) {
        const int logical = ds->fieldIndex(field);
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(logical) + 5, header->height() / 2));
    };
    // NET is calculated, so the click shows a refusal and emits no sortRequested.
    click(QStringLiteral("NET"));
    QCOMPARE(messages.messages,
             QStringList{QStringLiteral("Maaf, tidak bisa Urut menurut kolom NET !")});
    QCOMPARE(sorts.count(), 0);
    click(QStringLiteral("KD_ITEM"));
    QCOMPARE(sorts.count(), 1);
    // The signal carries the field name as the data set has it, here the server's lower case.
    QCOMPARE(sorts.at(0).at(0).toString(), QStringLiteral("kd_item"));
    QCOMPARE(messages.messages.size(), 1);
}

void TestDbGrid::currentRowFollowsBothWays() {
    auto ds = lines();
    QVERIFY(ds->open());
    DbGrid grid;
    grid.setModel(ds.get());
    grid.setColumns({{QStringLiteral("KD_ITEM")}, {QStringLiteral("QTY1")}});
    show(grid);
    const int qty1 = ds->fieldIndex(QStringLiteral("QTY1"));
    // Both directions: moving the data set moves the grid's current cell, and moving the grid's
    // current cell moves the data set.
    QVERIFY(ds->setCurrentRow(2));
    QCOMPARE(grid.currentIndex().row(), 2);
    grid.setCurrentIndex(ds->index(1, qty1));
    QCOMPARE(ds->currentRow(), 1);

    // Typing into a cell: the workstation's notation; leaving the row saves it.
    QVERIFY(ds->setData(ds->index(1, qty1), QStringLiteral("1.250,5")));
    QCOMPARE(ds->number(QStringLiteral("QTY1")), 1250.5);
    QCOMPARE(ds->state(), DataSet::State::Edit);
    grid.setCurrentIndex(ds->index(0, qty1));
    QCOMPARE(ds->currentRow(), 0);
    QCOMPARE(ds->value(1, QStringLiteral("QTY1")).toDouble(), 1250.5);

    // A refused save keeps the grid on the row being edited, with the error shown.
    MessageRecorder messages;
    // Text that does not parse as a number is refused by setData.
    QVERIFY(!ds->setData(ds->index(0, qty1), QStringLiteral("12x"))); // not a number: refused
    // Typed, a text longer than its column is refused at once; put there otherwise, the server
    // refuses it when the row is left.
    QVERIFY(!ds->setData(ds->index(0, ds->fieldIndex(QStringLiteral("KD_ITEM"))),
                         QStringLiteral("sebuah kode yang terlalu panjang")));
    QCOMPARE(ds->lastError().text(), DataSet::tooLongText(QStringLiteral("KD_ITEM"), 20));
    QVERIFY(ds->setValue(QStringLiteral("KD_ITEM"),
                         QStringLiteral("sebuah kode yang terlalu panjang")));
    // The post fails when leaving row 0, so both the data set and the grid stay on row 0 and one
    // message is shown, with the server's text in the details.
    grid.setCurrentIndex(ds->index(2, qty1));
    QCOMPARE(ds->currentRow(), 0);
    QCOMPARE(grid.currentIndex().row(), 0);
    QCOMPARE(messages.messages.size(), 1);
    // The operator reads the field and its limit, support the server's text behind "Details".
    QCOMPARE(messages.last(),
             QStringLiteral("Isian KD_ITEM terlalu panjang, paling banyak 20 karakter !"));
    QVERIFY(messages.details.last().contains(QStringLiteral("character varying(20)")));
    // Cancel drops the over-long edit; row 1 (id 2) then gets back its fixture QTY1 of 0 and is
    // posted.
    ds->cancel();
    // Put row 1 back as the fixture had it.
    QVERIFY(ds->setCurrentRow(1));
    QVERIFY(ds->setValue(QStringLiteral("QTY1"), 0));
    QVERIFY(ds->post());
}

void TestDbGrid::rowHeightInPercent() {
    DbGrid grid;
    // A fixed font gives a known base row height. At 200% it doubles; at 150% it is normal * 150 /
    // 100 with integer division, e.g. 20 gives 30.
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    grid.setGridFont(font);
    const int normal = grid.verticalHeader()->defaultSectionSize();
    grid.setRowHeightPercent(200);
    QCOMPARE(grid.verticalHeader()->defaultSectionSize(), 2 * normal);
    QCOMPARE(grid.rowHeightPercent(), 200);

    // The bar's spin box starts at the grid's current percentage and writes changes back to the
    // grid.
    GridSpacingBar bar(&grid);
    QCOMPARE(bar.button()->text(), QStringLiteral("Spasi (%)"));
    QCOMPARE(bar.spinBox()->value(), 200);
    bar.spinBox()->setValue(150);
    QCOMPARE(grid.rowHeightPercent(), 150);
    QCOMPARE(grid.verticalHeader()->defaultSectionSize(), normal * 150 / 100);
}

void TestDbGrid::checkBoxColumns_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("afterToggle"); // stored value after a click ("" = unchanged)

    // Expected toggles: '1' to '0', '0' to '1', NULL reads as unchecked and becomes '1', 'T' to
    // 'F', 'F' to 'T'. A read-only grid leaves the value as it was.
    QTest::newRow("1 editable") << 0 << "HEADER" << false << true << "0";
    QTest::newRow("0 editable") << 1 << "HEADER" << false << false << "1";
    QTest::newRow("null editable") << 2 << "HEADER" << false << false << "1";
    QTest::newRow("T editable") << 1 << "LINE" << false << true << "F";
    QTest::newRow("F editable") << 2 << "LINE" << false << false << "T";
    QTest::newRow("1 read-only grid") << 0 << "HEADER" << true << true << "";
    QTest::newRow("T read-only grid") << 1 << "LINE" << true << true << "";
}

void TestDbGrid::checkBoxColumns() {
    QFETCH(int, row);
    QFETCH(QString, field);
    QFETCH(bool, readOnly);
    QFETCH(bool, checked);
    QFETCH(QString, afterToggle);

    auto ds = std::make_unique<DataSet>(m_conn);
    // bendera has different columns from baris, so this data set is built here rather than through
    // lines().
    ds->setSql(QStringLiteral("select id, header, line from public.bendera order by id"));
    ds->setUpdateTable(QStringLiteral("public.bendera"), QStringLiteral("ID"));
    QVERIFY(ds->open());
    DbGrid grid;
    grid.setModel(ds.get());
    grid.setColumns({{QStringLiteral("ID")}, {QStringLiteral("HEADER")}, {QStringLiteral("LINE")}});
    grid.setColumnCheckBox(QStringLiteral("HEADER"));
    grid.setColumnCheckBox(QStringLiteral("LINE"));
    grid.setReadOnly(readOnly);
    show(grid);

    const int column = ds->fieldIndex(field);
    QVERIFY(grid.isCheckBoxColumn(column));
    QVERIFY(!grid.isCheckBoxColumn(ds->fieldIndex(QStringLiteral("ID"))));
    const QModelIndex cell = ds->index(row, column);
    QCOMPARE(DbGrid::isCheckedValue(cell.data(Qt::EditRole)), checked);
    const QVariant before = cell.data(Qt::EditRole);

    // The cell paints a check box, not the stored letter.
    QStyleOptionViewItem option;
    option.initFrom(grid.viewport());
    option.rect = grid.visualRect(cell);
    auto* delegate = static_cast<QStyledItemDelegate*>(grid.itemDelegate());
    // Peek only exposes the protected initStyleOption, to read the option the delegate would paint
    // the cell with.
    struct Peek : QStyledItemDelegate {
        using QStyledItemDelegate::initStyleOption;
    };
    static_cast<Peek*>(delegate)->initStyleOption(&option, cell);
    QVERIFY(option.features & QStyleOptionViewItem::HasCheckIndicator);
    QCOMPARE(option.checkState, checked ? Qt::Checked : Qt::Unchecked);
    QVERIFY(option.text.isEmpty());

    // A click on the cell toggles it (or is refused); never an editor.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
    // The click must toggle in place: no index widget and no line editor appear.
    QVERIFY(!grid.indexWidget(cell));
    QVERIFY(!grid.findChild<QLineEdit*>());
    // Read-only case: the value is unchanged, toggleCheck refuses, and the data set never leaves
    // Browse.
    if (afterToggle.isEmpty()) {
        QCOMPARE(cell.data(Qt::EditRole), before);
        QVERIFY(!grid.toggleCheck(cell));
        QCOMPARE(ds->state(), DataSet::State::Browse);
        return;
    }
    QCOMPARE(cell.data(Qt::EditRole).toString(), afterToggle);
    QCOMPARE(DbGrid::isCheckedValue(cell.data(Qt::EditRole)), !checked);
    // The space bar toggles back; the value is saved with the row.
    grid.setCurrentIndex(cell);
    QTest::keyClick(grid.viewport(), Qt::Key_Space);
    QCOMPARE(DbGrid::isCheckedValue(cell.data(Qt::EditRole)), checked);
    QVERIFY(grid.toggleCheck(cell));
    QVERIFY(ds->post());
    QSqlQuery q(m_conn);
    // Rows are ordered by id starting at 1, so the table id is row + 1.
    QVERIFY(q.exec(QStringLiteral("select %1 from public.bendera where id = %2")
                       .arg(field.toLower())
                       .arg(row + 1)));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), afterToggle);
    // Put it back for the other rows of the table.
    QVERIFY(q.exec(QStringLiteral("update public.bendera set %1 = %2 where id = %3")
                       .arg(field.toLower(),
                            before.isNull() ? QStringLiteral("NULL")
                                            : QLatin1Char('\'') + before.toString() +
                                                  QLatin1Char('\''))
                       .arg(row + 1)));
}

// The moc include is needed because TestDbGrid, a Q_OBJECT class, is declared in this source file.
QTEST_MAIN(TestDbGrid)
#include "tst_dbgrid.moc"
