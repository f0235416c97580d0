/*
 * Tests for BrowseReport, which prints a list from a grid's model and its columns, and for
 * BrowseDesignDialog, which edits those columns. Columns are taken from a QTableView in visual
 * order with hidden ones left out, then printed with totals and page numbers, checked through
 * layoutProblem and through pdftotext output. A wide column set switches the layout to landscape.
 * The dialog writes its edits back to the BrowseReport only on accept. keep copies written PDFs to
 * the folder named by REPORT_SAMPLE_DIR when that variable is set.
 */
#include "ReportSamples.h"
#include "reports/BrowseDesignDialog.h"
#include "reports/BrowseReport.h"
#include "reports/ReportRenderer.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;

namespace {

void keep(const QString& path) {
    const QString dir = qEnvironmentVariable("REPORT_SAMPLE_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    const QString target = QDir(dir).filePath(QFileInfo(path).fileName());
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
    QFile::remove(target);
    QFile::copy(path, target);
}

// The browse of the soft-cone results window: one row per line.
std::unique_ptr<QStandardItemModel> browseRows(int n) {
    QList<QVariantList> rows;
    for (int i = 0; i < n; ++i)
        rows << QVariantList{QStringLiteral("791-2403-%1").arg(i + 1, 5, 10, QLatin1Char('0')),
                             QDateTime(QDate(2024, 3, 1 + i % 28), QTime(6, 0)),
                             QStringLiteral("1/A"), QStringLiteral("SC-%1").arg(i % 9 + 1),
                             QStringLiteral("10.%1").arg(1076 + i % 5, 5, 10, QLatin1Char('0')),
                             i % 3 ? QStringLiteral("PE 30/1 RW")
                                   : QStringLiteral("POLYESTER 30/1 TEXTURED SEMI DULL RAW"),
                             double(40 + i), (40 + i) * 1.25};
    return samples::table({"NO_NOTA", "TGL", "SHIFTGRUP", "KD_SUB_LOKASI", "KD_ITEM", "KETERANGAN",
                           "QTY2", "QTY1"},
                          rows);
}

// Success gives an empty string, so QCOMPARE against QString() prints the save error when saving
// fails.
QString pdfOf(const Printout& p, const QString& path) {
    QString error;
    if (!savePdf(p, path, &error))
        return error;
    return QString();
}

} // namespace

class TestBrowseReport : public QObject {
    Q_OBJECT
private slots:
    // Separators of the figures below are the English ones.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void listFollowsTheGridWithTitleBandAndPageNumbers();
    void wideGridTurnsThePage();
    void designChangesTheListUntilTheWindowCloses();

private:
    // One temporary folder lives as long as the test object, so written PDFs stay available until
    // all test functions have run.
    QTemporaryDir m_dir;
};

void TestBrowseReport::listFollowsTheGridWithTitleBandAndPageNumbers() {
    const auto model = browseRows(70);
    QTableView grid;
    grid.setModel(model.get());
    grid.setColumnHidden(2, true);               // SHIFTGRUP not shown
    // Moving the section changes only the visual order. columnsFromView follows it, which the test
    // checks by KETERANGAN landing at index 1 and printing before TGL.
    grid.horizontalHeader()->moveSection(5, 1);  // KETERANGAN after NO_NOTA
    grid.setColumnWidth(5, 220);

    BrowseReport report;
    report.caption = QStringLiteral("Hasil SoftCones");
    report.period = BrowseReport::periodText(QDate(2024, 3, 1), QDate(2024, 3, 31));
    report.columns = BrowseReport::columnsFromView(grid);
    // Eight model fields minus the hidden SHIFTGRUP leaves 7.
    QCOMPARE(report.columns.size(), 7);
    QCOMPARE(report.columns.at(1).field, QStringLiteral("KETERANGAN"));
    // Pixel widths are converted at 96 per inch: 220 × 25.4 / 96 ≈ 58.21 mm.
    QCOMPARE(report.columns.at(1).width, 220 * 25.4 / 96);
    for (BrowseColumn& c : report.columns)
        if (c.field.startsWith(QLatin1String("QTY"))) {
            c.format = c.field == QLatin1String("QTY1") ? QStringLiteral("#,##0.##;(#,##0.##)")
                                                         : QStringLiteral("#,0;-#,0;-");
            c.align = Align::Right;
            c.total = true;
        }

    int reads = 0;
    // Each call returns the next minute text: 14:20, then 14:21, and so on. build() in
    // layoutProblem reads 14:20, and saving the PDF reads 14:21, which is why the first PDF page
    // must show 14:21 and a later build shows 14:22.
    const auto context = [&] {
        ReportContext c = samples::context();
        c.printedBy = QStringLiteral("BUDI, 05 Mar 2024 14:2%1").arg(reads++);
        return c;
    };
    const Printout p = report.printout(model.get(), context);
    const QString problem = samples::layoutProblem(p.build(), p.layout);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QString pdf = m_dir.filePath(QStringLiteral("browse.pdf"));
    QCOMPARE(pdfOf(p, pdf), QString());
    keep(pdf);
    const QStringList pages = samples::pdfPages(pdf);
    QVERIFY(pages.size() >= 2);
    const QString first = pages.first();
    for (const char* s : {"PT. TEKSTIL UJI", "Hasil SoftCones", "Periode : 01/03/2024 s/d 31/03/2024",
                          "BUDI, 05 Mar 2024 14:21", "NO_NOTA", "KETERANGAN"})
        QVERIFY2(first.contains(QLatin1String(s)), s);
    QVERIFY(!first.contains(QLatin1String("SHIFTGRUP")));
    QVERIFY(first.indexOf(QLatin1String("KETERANGAN")) < first.indexOf(QLatin1String("TGL")));
    for (int i = 0; i < pages.size(); ++i) {
        QVERIFY(pages.at(i).contains(QStringLiteral("Hal : %1").arg(i + 1)));
        QVERIFY(pages.at(i).contains(QLatin1String("KD_ITEM")));
    }
    QVERIFY(pages.last().contains(QLatin1String("TOTAL")));
    // QTY2 totals 40 + 41 + … + 109 = (40 + 109) × 70 / 2 = 5,215, and QTY1 totals 5,215 × 1.25 =
    // 6,518.75.
    QVERIFY(pages.last().contains(QLatin1String("5,215"))); // 40 + .. + 109
    QVERIFY(pages.last().contains(QLatin1String("6,518.75")));
    // The count of 70 rows is expected on the last page.
    QVERIFY(pages.last().contains(QLatin1String("70 ")));

    // The printed-by line is read again for every printout.
    QVERIFY(p.build().pages.first().texts().contains(QStringLiteral("BUDI, 05 Mar 2024 14:22")));
}

void TestBrowseReport::wideGridTurnsThePage() {
    const auto model = browseRows(3);
    BrowseReport report;
    report.caption = QStringLiteral("Lebar");
    for (const char* f : {"NO_NOTA", "TGL", "SHIFTGRUP", "KD_SUB_LOKASI", "KD_ITEM", "KETERANGAN",
                          "QTY2", "QTY1"})
        report.columns << BrowseColumn{f, f, 40};
    Layout l = report.layout();
    QCOMPARE(l.orientation, Orientation::Landscape);
    QVERIFY(l.columnsWidth() <= l.printableWidth() + 0.01);
    const ReportDocument doc = buildReport(l, samples::data(model.get()), samples::context());
    QCOMPARE(doc.pageSize, QSizeF(297, 210));

    // Three columns are narrow enough that the layout returns to portrait.
    report.columns.resize(3);
    QCOMPARE(report.layout().orientation, Orientation::Portrait);
}

void TestBrowseReport::designChangesTheListUntilTheWindowCloses() {
    const auto model = browseRows(5);
    BrowseReport report;
    report.caption = QStringLiteral("Hasil SoftCones");
    report.columns = {{"NO_NOTA", "NO. NOTA", 30}, {"TGL", "TANGGAL", 22, "dd/mm/yyyy"},
                      {"KD_ITEM", "KODE", 20}, {"KETERANGAN", "NAMA BARANG", 60}};
    // This copy keeps the columns as they were. The last check confirms that accepting the dialog
    // later does not alter it.
    const BrowseReport before = report;

    {
        // The block makes the rejected dialog go away before the check. Editing its table and then
        // rejecting must leave report's titles unchanged.
        BrowseDesignDialog cancelled(report);
        cancelled.table()->item(0, 1)->setText(QStringLiteral("XXX"));
        cancelled.reject();
    }
    QCOMPARE(report.columns.first().title, QStringLiteral("NO. NOTA"));

    BrowseDesignDialog design(report);
    QTableWidget* t = design.table();
    QCOMPARE(t->rowCount(), 4);
    t->item(3, 1)->setText(QStringLiteral("BENANG"));       // retitle NAMA BARANG
    t->item(2, 0)->setCheckState(Qt::Unchecked);             // hide KODE
    // Column 0 holds the visibility check box, column 1 the title and column 2 a spin box for the
    // width.
    qobject_cast<QDoubleSpinBox*>(t->cellWidget(3, 2))->setValue(80);
    // Trace: [NO_NOTA, TGL, KD_ITEM, KETERANGAN], then moveUp(3) gives [NO_NOTA, TGL, KETERANGAN,
    // KD_ITEM], and moveUp(2) gives [NO_NOTA, KETERANGAN, TGL, KD_ITEM].
    design.moveUp(3);                                        // BENANG before KODE
    design.moveUp(2);                                        // ... and before TANGGAL
    design.setFonts(QStringLiteral("Courier New"), 11, 12);
    design.accept();

    QStringList order;
    for (const BrowseColumn& c : report.columns)
        order << c.field + (c.visible ? "" : "(hidden)");
    // The hidden column stays in report.columns with visible false. It is left out only when the
    // layout is built.
    QCOMPARE(order, (QStringList{"NO_NOTA", "KETERANGAN", "TGL", "KD_ITEM(hidden)"}));
    QCOMPARE(report.columns.at(1).title, QStringLiteral("BENANG"));
    QCOMPARE(report.columns.at(1).width, 80.0);
    QCOMPARE(report.columns.at(2).format, QStringLiteral("dd/mm/yyyy")); // kept
    QCOMPARE(report.fontFamily, QStringLiteral("Courier New"));

    const Layout l = report.layout();
    QStringList titles;
    for (const Column& c : l.columns)
        titles << c.title;
    // The layout puts a NO column first and drops the hidden KODE.
    QCOMPARE(titles, (QStringList{"NO", "NO. NOTA", "BENANG", "TANGGAL"}));
    QCOMPARE(l.columns.at(2).width, 80.0);
    // setFonts' two sizes become the layout's body and title font sizes.
    QCOMPARE(l.fontSize, 11.0);
    QCOMPARE(l.titleFontSize, 12.0);
    const ReportDocument doc = buildReport(l, samples::data(model.get()), samples::context());
    const QString problem = samples::layoutProblem(doc, l);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QStringList texts = doc.pages.first().texts();
    QVERIFY(texts.contains(QStringLiteral("BENANG")));
    QVERIFY(!texts.contains(QStringLiteral("KODE")));
    // The TGL column's dd/mm/yyyy format survives the design edits and shows in the printed dates.
    QVERIFY(texts.contains(QStringLiteral("01/03/2024")));

    // A window opened afterwards starts from the layout defined with it.
    QCOMPARE(before.columns.at(3).title, QStringLiteral("NAMA BARANG"));
}

QTEST_MAIN(TestBrowseReport)
#include "tst_reportbrowse.moc"
