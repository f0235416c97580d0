/*
 * Tests the report engine end to end, from sample layouts and data to laid-out pages, PDF files
 * and the preview widget. Each test fills a Printout (layout, detail lines, header, context) or
 * calls buildReport directly, then checks the ReportDocument's page items or the text that
 * samples::pdfPages reads back from the saved PDF. numberColumn and oneTo turn the line-number
 * column into a list that is compared with "1".."n", and keep copies outputs aside for viewing by
 * eye. All files go to one temporary directory owned by the test object. initTestCase fixes the
 * English locale first, so that the expected figures use "," for thousands and "." for decimals.
 */
#include "ReportSamples.h"
#include "reports/ReportEngine.h"
#include "reports/ReportOutput.h"
#include "reports/ReportPreview.h"
#include "reports/ReportRenderer.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;

namespace {

// Keeps a copy of what a test wrote when REPORT_SAMPLE_DIR is set, to look at it by eye.
void keep(const QString& path) {
    // An unset or empty variable turns keeping off, so normal test runs leave nothing behind.
    const QString dir = qEnvironmentVariable("REPORT_SAMPLE_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    // Only the file name is kept, so every copy lands flat in the chosen directory.
    const QString target = QDir(dir).filePath(QFileInfo(path).fileName());
    // QFile::copy refuses to overwrite an existing file, so the copy from an earlier run is
    // removed first.
    QFile::remove(target);
    QFile::copy(path, target);
}

// The texts of the line-number column, page after page.
QStringList numberColumn(const ReportDocument& doc, const Layout& layout) {
    QStringList numbers;
    // The number column is taken as the layout's first column, starting at the left margin; only
    // text items lying wholly inside it count.
    const double left = layout.margins.left;
    const double width = layout.columns.first().width;
    for (const Page& page : doc.pages) {
        QList<PageItem> items;
        for (const PageItem& item : page.items)
            if (item.kind == PageItem::Kind::Text && item.rect.x() >= left &&
                item.rect.right() <= left + width + 0.01)
                items << item;
        // Sorting by top edge gives reading order down the page, and the stable sort keeps items
        // at the same height in their original order.
        std::stable_sort(items.begin(), items.end(), [](const PageItem& a, const PageItem& b) {
            return a.rect.y() < b.rect.y();
        });
        // Items reading "NO" are skipped, so that only the line numbers remain.
        for (const PageItem& item : items)
            if (item.text != QLatin1String("NO"))
                numbers << item.text;
    }
    return numbers;
}

// For example, oneTo(3) gives {"1", "2", "3"}, and n <= 0 gives an empty list.
QStringList oneTo(int n) {
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QString::number(i);
    return out;
}

} // namespace

class TestReportEngine : public QObject {
    Q_OBJECT
private slots:
    // Separators of the figures below are the English ones.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void documentPdfShowsHeaderLinesTotalsAndSignatures();
    void longListBreaksPagesAndNumbersThem();
    void paperSizes_data();
    void paperSizes();
    void paperChoiceOfTheInputTab();
    void nothingSticksOutOrOverlaps_data();
    void nothingSticksOutOrOverlaps();
    void groupsRestartNumbersAndSumPerGroup();
    void detailColumnsRunDownThenAcross();
    void templatesExpandNamesFormatsAndBraces();
    void previewPagesZoomsAndShowsThePage();
    void previewOpensFittedToThePageWidth();

private:
    // The directory is created with the test object and removed with it, so the PDFs of every test
    // share it for the whole run.
    QTemporaryDir m_dir;
};

void TestReportEngine::documentPdfShowsHeaderLinesTotalsAndSignatures() {
    const auto header = samples::documentHeader(QStringLiteral("Mesin SC-03 berhenti 2 jam"));
    const auto lines = samples::documentLines(5);
    Printout p;
    p.layout = samples::documentLayout();
    p.data.lines = lines.get();
    p.data.header = header.get();
    // The context callback counts its calls, so the test can check that saving the PDF reads it
    // exactly once.
    int contextReads = 0;
    p.context = [&] {
        ++contextReads;
        return samples::context();
    };
    const QString pdf = m_dir.filePath(QStringLiteral("document-a5.pdf"));
    QString error;
    // On failure the error text becomes the test message.
    QVERIFY2(savePdf(p, pdf, &error), qPrintable(error));
    QCOMPARE(contextReads, 1); // the printed-by line is read at the printout
    keep(pdf);

    // Five lines fit on a single A5 page.
    const QStringList pages = samples::pdfPages(pdf);
    QCOMPARE(pages.size(), 1);
    const QString text = pages.first();
    for (const char* expected :
         {"PT. TEKSTIL UJI", "HASIL MESIN SOFTCONES", "No. Doc : FM-PRD-791/01", ": WO/24/0031",
          ": 791-2403-00012", ": 05/03/2024", "Telah diproduksi barang-barang berikut :",
          "Catatan : Mesin SC-03 berhenti 2 jam", "BUDI, 05 Mar 2024 14:20", "Hal : 1",
          "Putih: PPIC, Merah: Gudang, Kuning: Arsip"})
        QVERIFY2(text.contains(QLatin1String(expected)), expected);

    // Allows any whitespace around the colon and the slash, because extracted PDF text does not
    // keep the printed spacing exactly.
    QVERIFY(QRegularExpression(QStringLiteral("Shift/ Grup\\s+:\\s*2\\s*/\\s*B")).match(text).hasMatch());

    // Lines numbered from 1; the totals row sums pieces and kilograms in their formats.
    const ReportDocument doc = p.build();
    // The document is built again from the same Printout, to read the number column from the page
    // items instead of the PDF text.
    QCOMPARE(numberColumn(doc, p.layout), oneTo(5));
    const QRegularExpression totals(QStringLiteral("TOTAL\\s+210\\s+263\\.15\\s+262\\.50"));
    QVERIFY2(totals.match(text).hasMatch(), qPrintable(text));

    // Each name in brackets stands under its own heading, the title under the name.
    const QStringList rows = text.split(QLatin1Char('\n'));
    // Returns the index of the first extracted text row that contains s, or -1 if none does.
    const auto rowOf = [&](const QString& s) {
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i).contains(s))
                return i;
        return -1;
    };
    const struct {
        const char *div, *ttd, *jab;
    } boxes[] = {{"Dibuat", "( ANDI )", "Operator"},
                 {"Diperiksa", "( SITI )", "Kepala Regu"},
                 {"Disetujui", "( JOKO )", "Kepala Bagian"}};
    for (const auto& box : boxes) {
        const int d = rowOf(box.div), t = rowOf(box.ttd), j = rowOf(box.jab);
        // The heading, the bracketed name and the title must sit on three successive rows, top to
        // bottom.
        QVERIFY2(d >= 0 && t > d && j > t, box.ttd);
        // The centre is counted in characters of the extracted row: for example, "Dibuat" starting
        // at 10 gives 10 + 3 = 13, and "( ANDI )" starting at 9 gives 9 + 4 = 13, which passes the
        // 3-character tolerance.
        const auto centre = [&](int row, const char* s) {
            return rows.at(row).indexOf(QLatin1String(s)) + int(strlen(s)) / 2;
        };
        QVERIFY2(std::abs(centre(d, box.div) - centre(t, box.ttd)) <= 3, box.ttd);
        QVERIFY2(std::abs(centre(j, box.jab) - centre(t, box.ttd)) <= 3, box.jab);
    }
}

void TestReportEngine::longListBreaksPagesAndNumbersThem() {
    const auto header = samples::documentHeader(QStringLiteral("-"));
    const auto lines = samples::documentLines(61);
    Printout p;
    p.layout = samples::documentLayout();
    p.data.lines = lines.get();
    p.data.header = header.get();
    p.context = samples::context;
    const ReportDocument doc = p.build();
    // Sixty-one lines need at least four pages, and the numbering must run on across page breaks
    // without restarting.
    QVERIFY(doc.pages.size() >= 4);
    QCOMPARE(numberColumn(doc, p.layout), oneTo(61));

    const QString pdf = m_dir.filePath(QStringLiteral("document-long.pdf"));
    QVERIFY(savePdf(p, pdf));
    keep(pdf);
    const QStringList pages = samples::pdfPages(pdf);
    // The PDF must have exactly as many pages as the built document.
    QCOMPARE(pages.size(), doc.pages.size());
    for (int i = 0; i < pages.size(); ++i) {
        QVERIFY2(pages.at(i).contains(QStringLiteral("Hal : %1").arg(i + 1)), qPrintable(pages.at(i)));
        QVERIFY(pages.at(i).contains(QLatin1String("BENANG"))); // column titles on every page
        // The introductory sentence may appear only on the first page.
        QCOMPARE(pages.at(i).contains(QLatin1String("Telah diproduksi")), i == 0);
    }
    // Totals and signatures stay together on the last page.
    for (const char* s : {"TOTAL", "( ANDI )", "( JOKO )", "Kepala Bagian"})
        QVERIFY2(pages.last().contains(QLatin1String(s)), s);
}

// Paper is given in millimetres and checked in PDF points at 72/25.4 per mm: 210 mm is 595.28 pt,
// and 139.7 mm is 5.5 in, that is 396 pt. Landscape swaps the two sides.
void TestReportEngine::paperSizes_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QSizeF>("points");
    QTest::newRow("A4") << 210.0 << 297.0 << false << QSizeF(595.28, 841.89);
    QTest::newRow("A5 210x140") << 210.0 << 140.0 << false << QSizeF(595.28, 396.85);
    QTest::newRow("210x139.7") << 210.0 << 139.7 << false << QSizeF(595.28, 396.0);
    QTest::newRow("A4 landscape") << 210.0 << 297.0 << true << QSizeF(841.89, 595.28);
}

void TestReportEngine::paperSizes() {
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(bool, landscape);
    QFETCH(QSizeF, points);
    const auto header = samples::documentHeader(QStringLiteral("-"));
    const auto lines = samples::documentLines(3);
    Printout p;
    p.layout = samples::documentLayout();
    p.layout.paper = {width, height};
    p.data.header = header.get();
    p.context = samples::context;
    p.layout.orientation = landscape ? Orientation::Landscape : Orientation::Portrait;
    p.data.lines = lines.get();
    // The data tag becomes part of the file name, with spaces turned into dashes: "A4 landscape"
    // gives "paper-A4-landscape.pdf".
    const QString pdf = m_dir.filePath(QStringLiteral("paper-%1.pdf").arg(
        QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'))));
    QVERIFY(savePdf(p, pdf));
    keep(pdf);
    const QSizeF size = samples::pdfPageSize(pdf);
    // One point of tolerance absorbs rounding in the page size stored in the PDF.
    QVERIFY2(std::abs(size.width() - points.width()) < 1 &&
                 std::abs(size.height() - points.height()) < 1,
             qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
}

void TestReportEngine::paperChoiceOfTheInputTab() {
    const auto lines = samples::documentLines(30);
    Printout p;
    p.layout = samples::documentLayout();
    p.data.lines = lines.get();
    p.context = samples::context;
    int a4Pages = 0;
    for (const QString& choice : {QStringLiteral("A4"), QStringLiteral("A5")}) {
        // QPointer becomes null once the preview is deleted, and the test relies on that at the
        // end of each pass.
        QPointer<ReportPreview> preview = printDocument(p, choice, true, nullptr);
        QVERIFY(preview);
        // Expects a page height of 297 mm for "A4" and 140 mm for "A5", with the width staying at
        // 210 mm.
        const double expected = choice == QLatin1String("A4") ? 297 : 140;
        QCOMPARE(preview->document().pageSize, QSizeF(210, expected));
        if (choice == QLatin1String("A4"))
            a4Pages = preview->pageCount();
        else
            QVERIFY(preview->pageCount() > a4Pages);
        preview->close();
        // Processes pending deleteLater calls, so that a preview which deletes itself on close is
        // gone before the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!preview); // the preview frees itself
    }
}

void TestReportEngine::nothingSticksOutOrOverlaps_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("note");
    const QString longNote = QStringLiteral(
        "Benang putus berulang kali pada mesin SC-04 dan SC-07 karena kelembaban ruangan tinggi; "
        "operator menurunkan kecepatan dan regu berikut diminta memeriksa tegangan benang sebelum "
        "mulai produksi. Stok spring kosong sejak pukul tiga.");
    // Covers an empty list, a short list, a note long enough to wrap, and a list that runs over
    // several A4 pages.
    QTest::newRow("A5 no lines") << 0 << "A5" << "-";
    QTest::newRow("A5 short") << 4 << "A5" << "-";
    QTest::newRow("A5 long note") << 9 << "A5" << longNote;
    QTest::newRow("A4 many lines") << 80 << "A4" << longNote;
}

void TestReportEngine::nothingSticksOutOrOverlaps() {
    QFETCH(int, lines);
    QFETCH(QString, paper);
    QFETCH(QString, note);
    const auto header = samples::documentHeader(note);
    const auto model = samples::documentLines(lines);
    Layout layout = samples::documentLayout();
    layout.paper = paperFromChoice(paper);
    const ReportDocument doc =
        buildReport(layout, samples::data(model.get(), header.get()), samples::context());
    // layoutProblem returns an empty string when no item leaves the page or overlaps another item;
    // otherwise its text becomes the failure message.
    const QString problem = samples::layoutProblem(doc, layout);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // The note is printed whole, wrapped over as many lines as it needs.
    QString printed;
    // The texts of the last page are joined with spaces and simplified, so that the line breaks of
    // the wrapped note compare as single spaces.
    for (const QString& t : doc.pages.last().texts())
        printed += t + QLatin1Char(' ');
    QVERIFY(printed.simplified().contains(QString(QStringLiteral("Catatan : ") + note).simplified()));
}

void TestReportEngine::groupsRestartNumbersAndSumPerGroup() {
    // Three KD_ITEM groups of 2, 1 and 3 rows, with group sums 10.5 + 4.5 = 15, 7, and 1.25 + 2 +
    // 3 = 6.25, adding up to 28.25.
    const auto model = samples::table(
        {"KD_ITEM", "NAMA", "QTY1"},
        {{"10.00001", "PE 30/1", 10.5}, {"10.00001", "PE 30/1", 4.5}, {"10.00002", "CD 40/1", 7.0},
         {"10.00003", "TC 45/1", 1.25}, {"10.00003", "TC 45/1", 2.0}, {"10.00003", "TC 45/1", 3.0}});
    Layout l;
    l.paper = PaperA5;
    l.groupField = QStringLiteral("KD_ITEM");
    // With numbering per group, line numbers restart at each new KD_ITEM, which gives 1, 2 / 1 /
    // 1, 2, 3.
    l.numberPerGroup = true;
    l.columns = {Column::number(), Column("NAMA", "NAMA", 40),
                 Column("QTY1", "KG", 25).fmt("#,0.00").right().sum()};
    l.groupHeader().text(0, 1, 0, "Barang : {KD_ITEM}", Style().bold());
    l.groupFooter().text(0, 0.5, 0, "{COUNT} baris, {SUM.QTY1} kg");
    // The summary's own format "#,0.000" overrides the column's two decimals, so 28.25 prints as
    // "28.250".
    l.summary().text(0, 1, 0, "Semua: {COUNT} baris, {SUM.QTY1|#,0.000} kg");
    const ReportDocument doc = buildReport(l, samples::data(model.get()), {});
    QCOMPARE(doc.pages.size(), 1);
    const QStringList t = doc.pages.first().texts();
    QCOMPARE(numberColumn(doc, l), (QStringList{"1", "2", "1", "1", "2", "3"}));
    for (const char* s : {"Barang : 10.00001", "Barang : 10.00002", "Barang : 10.00003",
                          "2 baris, 15.00 kg", "1 baris, 7.00 kg", "3 baris, 6.25 kg",
                          "Semua: 6 baris, 28.250 kg"})
        QVERIFY2(t.contains(QLatin1String(s)), s);
    // Group totals under the KG column, then the grand total.
    QCOMPARE(t.count(QStringLiteral("TOTAL")), 4);
    QVERIFY(t.contains(QStringLiteral("28.25")));
    // The second group's header must follow the first group's total, so each footer closes its own
    // group.
    QVERIFY(t.indexOf(QStringLiteral("Barang : 10.00002")) > t.indexOf(QStringLiteral("15.00")));
}

// Lines in two columns across the page: down the left column to the foot of the page, then down
// the right one, then the next page; titles above both columns on every page; the totals end
// the last column and the summary spans the page under both.
void TestReportEngine::detailColumnsRunDownThenAcross() {
    // 130 rows of 1.5 each give a grand total of 195.00.
    const int rows = 130;
    QList<QVariantList> data;
    for (int i = 1; i <= rows; ++i)
        data << QVariantList{QStringLiteral("MESIN-%1").arg(i, 3, 10, QLatin1Char('0')), 1.5};
    const auto model = samples::table({"KODE", "KPS"}, data);
    Layout l;
    l.paper = PaperA5;
    l.detailColumns = 2;
    l.columns = {Column::number(), Column("KODE", "LOKASI/ MESIN", 40),
                 Column("KPS", "KAPASITAS", 30).fmt("#,0.00").right().sum()};
    l.title().text(0, 0, 0, "DAFTAR MESIN", Style().size(12).bold().center()).height(8);
    l.summary().text(0, 2, 0, "Semua: {COUNT} baris, {SUM.KPS|#,0.00} kg");
    l.pageFooter().line(0, 1, 0).text(0, 1.5, 0, "Hal : {PAGE}", Style().right());
    const ReportDocument doc = buildReport(l, samples::data(model.get()), samples::context());
    QCOMPARE(samples::layoutProblem(doc, l), QString());
    QVERIFY(doc.pages.size() >= 3);

    // The numbers as a reader takes them: page by page, the left column, then the right one.
    const double rightX = l.margins.left + l.columnsWidth() + l.detailColumnGap;
    QStringList read;
    QList<int> perColumn;
    for (const Page& page : doc.pages)
        for (const bool right : {false, true}) {
            QList<PageItem> numbers;
            for (const PageItem& item : page.items) {
                const double x = right ? rightX : l.margins.left;
                if (item.kind == PageItem::Kind::Text && item.rect.x() >= x &&
                    item.rect.right() <= x + l.columns.first().width + 0.01 &&
                    item.text != QLatin1String("NO"))
                    numbers << item;
            }
            std::stable_sort(numbers.begin(), numbers.end(),
                             [](const PageItem& a, const PageItem& b) {
                                 return a.rect.y() < b.rect.y();
                             });
            for (const PageItem& item : numbers)
                read << item.text;
            // Gets two entries per page, left then right, so entries 2p and 2p+1 belong to page p.
            perColumn << int(numbers.size());
        }
    QCOMPARE(read, oneTo(rows));
    // Full columns until the last; the first page's are shorter by the title.
    QVERIFY(perColumn.at(0) == perColumn.at(1) && perColumn.at(2) == perColumn.at(3));
    QVERIFY(perColumn.at(2) > perColumn.at(0));
    // Titles above every column that has lines.
    for (int p = 0; p < doc.pages.size(); ++p)
        QCOMPARE(doc.pages.at(p).texts().count(QStringLiteral("LOKASI/ MESIN")),
                 int(perColumn.at(2 * p) > 0) + int(perColumn.at(2 * p + 1) > 0));

    const QString pdf = m_dir.filePath(QStringLiteral("two-columns.pdf"));
    Printout p;
    p.layout = l;
    p.data = samples::data(model.get());
    p.context = samples::context;
    QVERIFY(savePdf(p, pdf));
    keep(pdf);
    const QStringList pages = samples::pdfPages(pdf);
    QCOMPARE(pages.size(), doc.pages.size());
    // Side by side on one printed line: the first of the left and of the right column.
    const int n = perColumn.at(0);
    // For example, with 20 lines in the first column the pattern is "MESIN-001 .* 21 +MESIN-021":
    // the first line of each column share one printed row.
    const QRegularExpression pair(QStringLiteral("MESIN-001 .* %1 +MESIN-%2")
                                      .arg(n + 1)
                                      .arg(n + 1, 3, 10, QLatin1Char('0')));
    QVERIFY2(pages.first().contains(pair), qPrintable(pages.first()));
    QVERIFY(pages.first().contains(QLatin1String("DAFTAR MESIN")));
    // The report title is printed on the first page only.
    QVERIFY(!pages.at(1).contains(QLatin1String("DAFTAR MESIN")));
    // The total ends the last column of lines; the summary follows below all columns, on the
    // same page when there is room, else on a page of its own.
    QStringList all;
    for (const Page& page : doc.pages)
        all << page.texts();
    // Only one TOTAL is printed in the whole document, after the last line.
    QCOMPARE(all.count(QStringLiteral("TOTAL")), 1);
    QVERIFY(all.indexOf(QStringLiteral("TOTAL")) > all.indexOf(QStringLiteral("MESIN-130")));
    QVERIFY(all.indexOf(QStringLiteral("Semua: 130 baris, 195.00 kg")) >
            all.indexOf(QStringLiteral("195.00")));
    // The last text of the document is the footer of the last page, numbered with the page count.
    QCOMPARE(all.last(), QStringLiteral("Hal : %1").arg(doc.pages.size()));
    const Page& last = doc.pages.last();
    double linesBottom = 0, summaryTop = 0;
    // The summary's top edge must lie below the lowest line or TOTAL item on the last page, so it
    // sits under both columns.
    for (const PageItem& item : last.items) {
        if (item.text == QLatin1String("Semua: 130 baris, 195.00 kg"))
            summaryTop = item.rect.top();
        else if (item.text.startsWith(QLatin1String("MESIN-")) || item.text == QLatin1String("TOTAL"))
            linesBottom = std::max(linesBottom, item.rect.bottom());
    }
    QVERIFY(summaryTop > linesBottom);
}

void TestReportEngine::templatesExpandNamesFormatsAndBraces() {
    const auto header = samples::documentHeader(QStringLiteral("x"));
    Layout l;
    l.title()
        .text(0, 0, 0, "{{NO_NOTA}} = {no_nota}")
        .text(0, 5, 0, "{TGL|dd mmm yyyy} {TGL|dd/mm/yyyy hh:nn}")
        .text(0, 10, 0, "[{TIDAK_ADA}] {TTD2}/{JAB3}/{DIV4}.")
        .text(0, 15, 0, "{ANGKA|#,0.00;(#,0.00);-} {NOL|#,0.00;(#,0.00);-} {ANGKA|#,#}");
    ReportData data = samples::data(nullptr, header.get());
    // The value is stored under a lowercase key to show that the lookup of ANGKA ignores case.
    data.values.insert(QStringLiteral("angka"), -1234.5);
    data.values.insert(QStringLiteral("NOL"), 0);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("TIDAK_ADA")));
    const QStringList t = buildReport(l, data, samples::context()).pages.first().texts();
    QCOMPARE(t, (QStringList{"{NO_NOTA} = 791-2403-00012", "05 Mar 2024 05/03/2024 07:30",
                             "[] SITI/Kepala Bagian/.", "(1,234.50) - -1,235"}));
}

void TestReportEngine::previewPagesZoomsAndShowsThePage() {
    const auto header = samples::documentHeader(QStringLiteral("-"));
    const auto lines = samples::documentLines(40);
    Printout p;
    p.layout = samples::documentLayout();
    p.data.lines = lines.get();
    p.data.header = header.get();
    p.context = samples::context;
    ReportPreview preview(p.build());
    preview.resize(1000, 760);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QVERIFY(preview.pageCount() >= 3);
    preview.showPage(1);
    QCOMPARE(preview.currentPage(), 1);
    // An out-of-range page is clamped to the last one.
    preview.showPage(99);
    QCOMPARE(preview.currentPage(), preview.pageCount() - 1);
    // Home goes to the first page and PageDown moves one page on.
    QTest::keyClick(&preview, Qt::Key_Home);
    QCOMPARE(preview.currentPage(), 0);
    QTest::keyClick(&preview, Qt::Key_PageDown);
    QCOMPARE(preview.currentPage(), 1);

    preview.setZoom(100);
    const QImage full = preview.pageImage();
    preview.setZoom(50);
    const QImage half = preview.pageImage();
    QVERIFY(std::abs(full.width() - 2 * half.width()) <= 2);
    // At 100% the page is drawn at 96 dpi: 210 / 25.4 * 96 = 793.7, so about 794 px wide.
    QVERIFY(std::abs(full.width() - qRound(210 / 25.4 * 96)) <= 2);
    // Ink on the page: the page is not blank.
    int dark = 0;
    // Samples every second pixel in both directions and counts those darker than mid-grey.
    for (int y = 0; y < full.height(); y += 2)
        for (int x = 0; x < full.width(); x += 2)
            dark += qGray(full.pixel(x, y)) < 128;
    QVERIFY(dark > 500);
    preview.setZoom(0);
    preview.showPage(0);
    const QString shot = m_dir.filePath(QStringLiteral("preview.png"));
    // Saves a screenshot of the whole widget, for viewing by eye through keep.
    QVERIFY(preview.grab().save(shot));
    keep(shot);
}

void TestReportEngine::previewOpensFittedToThePageWidth() {
    const auto header = samples::documentHeader(QStringLiteral("-"));
    const auto lines = samples::documentLines(40);
    Printout p;
    p.layout = samples::documentLayout();
    p.data.lines = lines.get();
    p.data.header = header.get();
    p.context = samples::context;
    ReportPreview preview(p.build());
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    // What the zoom box says at opening is what is shown: the page across the whole room, and
    // no sideways scrolling.
    auto* zoomBox = preview.findChild<QComboBox*>();
    QVERIFY(zoomBox);
    // The zoom box is expected to open on this entry.
    QCOMPARE(zoomBox->currentText(), QStringLiteral("Lebar Halaman"));
    auto* scroll = preview.findChild<QScrollArea*>();
    QVERIFY(scroll);
    auto* view = qobject_cast<QLabel*>(scroll->widget());
    QVERIFY(view);
    // QTRY_VERIFY keeps processing events until the check passes or times out, because the pixmap
    // is fitted after the window is shown; the page is expected to fill the viewport less 24 px of
    // border.
    QTRY_VERIFY(std::abs(view->pixmap().width() - (scroll->viewport()->width() - 24)) <= 2);
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    // And it follows the window's size.
    preview.resize(preview.width() + 200, preview.height());
    // After the window grows, the page must be fitted again to the new viewport width.
    QTRY_VERIFY(std::abs(view->pixmap().width() - (scroll->viewport()->width() - 24)) <= 2);
}

QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
