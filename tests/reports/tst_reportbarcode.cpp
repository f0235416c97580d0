/*
 * Tests for the Code 128 encoder and where its bars appear. elements turns an encoded symbol's bar
 * rectangles into alternating bar and space widths, which the tests check against the start, stop
 * and 11-module symbol structure. Refused inputs must carry an error and paint nothing.
 * transitions and darkPixels count dark pixels in images grabbed from BarcodeLabel or rendered
 * from a built document, showing that the bars and the plain number are both drawn. The last test
 * follows the sample document through build, rendering and PDF output.
 */
#include "ReportSamples.h"
#include "reports/Barcode.h"
#include "reports/ReportEngine.h"
#include "reports/ReportRenderer.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;

namespace {

// Bar and space widths in modules, left to right.
QList<int> elements(const Code128& symbol) {
    // Bars are sorted by x first, so the result does not depend on the order the encoder emitted
    // them in. Rounding to integers assumes bar coordinates are in modules.
    QList<QRectF> bars = symbol.bars;
    std::sort(bars.begin(), bars.end(),
              [](const QRectF& a, const QRectF& b) { return a.x() < b.x(); });
    QList<int> out;
    double x = 0;
    for (const QRectF& bar : bars) {
        // A gap of more than 0.01 between the previous bar's right edge and this bar is recorded
        // as a space. Touching bars yield no space entry.
        if (bar.x() > x + 0.01)
            out << qRound(bar.x() - x);
        out << qRound(bar.width());
        x = bar.right();
    }
    return out;
}

// Dark-light changes along a row of an image between x0 and x1.
int transitions(const QImage& image, int y, int x0, int x1) {
    int n = 0;
    bool dark = false;
    for (int x = x0; x < x1; ++x) {
        // A pixel counts as dark when its grey value is below 128. Starting from light, a row that
        // begins dark counts one transition at x0.
        const bool d = qGray(image.pixel(x, y)) < 128;
        n += d != dark;
        dark = d;
    }
    return n;
}

int darkPixels(const QImage& image, int x0, int x1) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = x0; x < x1; ++x)
            n += qGray(image.pixel(x, y)) < 160;
    return n;
}

} // namespace

class TestBarcode : public QObject {
    Q_OBJECT
private slots:
    void encodesCode128_data();
    void encodesCode128();
    void refusesWhatCode128CannotCarry_data();
    void refusesWhatCode128CannotCarry();
    void labelShowsBarsAndTheNumber();
    void printedDocumentCarriesBarsAndNumber();
};

void TestBarcode::encodesCode128_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("document number") << "791-2403-00012";
    QTest::newRow("digits only") << "1234567890";
    QTest::newRow("item code") << "10.01076";
    QTest::newRow("one letter") << "A";
}

void TestBarcode::encodesCode128() {
    QFETCH(QString, text);
    const Code128 symbol = Code128::encode(text);
    QVERIFY2(symbol.ok, qPrintable(symbol.error));
    QCOMPARE(symbol.text, text);
    const QList<int> e = elements(symbol);
    // Start symbol (A, B or C), symbols of 11 modules, the stop pattern 2331112.
    const QList<QList<int>> starts{{2, 1, 1, 4, 1, 2}, {2, 1, 1, 2, 1, 4}, {2, 1, 1, 2, 3, 2}};
    QVERIFY(starts.contains(e.mid(0, 6)));
    QCOMPARE(e.mid(e.size() - 7), (QList<int>{2, 3, 3, 1, 1, 1, 2}));
    // The start and each later symbol have six elements, and the stop has seven. So after the stop
    // is removed, the count must be a multiple of 6, and the module total minus the stop's 13 must
    // be a multiple of 11.
    QCOMPARE((e.size() - 7) % 6, 0);
    int modules = 0;
    for (int w : e)
        modules += w;
    QCOMPARE(double(modules), symbol.modules);
    QCOMPARE((modules - 13) % 11, 0);
    // Each six-element group before the stop, the start included, must cover exactly 11 modules.
    for (int i = 0; i + 6 <= e.size() - 7; i += 6) {
        int sum = 0;
        for (int k = 0; k < 6; ++k)
            sum += e.at(i + k);
        QCOMPARE(sum, 11);
    }
    // Another number, other bars.
    QVERIFY(elements(Code128::encode(text + QLatin1Char('9'))) != e);
}

void TestBarcode::refusesWhatCode128CannotCarry_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    // 300 characters is used as an input the encoder refuses for length. The other rows are an
    // empty string and characters outside Latin-1.
    QTest::newRow("too long") << QString(300, QLatin1Char('7'));
    QTest::newRow("outside Latin-1") << QStringLiteral("791-\u6f22\u5b57");
}

void TestBarcode::refusesWhatCode128CannotCarry() {
    QFETCH(QString, text);
    const Code128 symbol = Code128::encode(text);
    QVERIFY(!symbol.ok);
    QVERIFY(!symbol.error.isEmpty());
    QVERIFY(symbol.bars.isEmpty());
    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Even with a refused symbol, paintBars must yield nothing rather than draw.
    QVERIFY(paintBars(painter, QRectF(0, 0, 200, 40), symbol, 2).isEmpty());
}

void TestBarcode::labelShowsBarsAndTheNumber() {
    BarcodeLabel label;
    label.resize(600, 40); // room for two pixels a module
    label.setText(QStringLiteral("791-2403-00012"));
    QVERIFY(label.error().isEmpty());
    QImage image = label.grab().toImage();
    // At two pixels per module, the bars are taken to end at (modules + 20) × 2 pixels. Row 20 is
    // the vertical middle of the 40-pixel label, and more than 40 changes there means bars were
    // drawn.
    const int barsEnd = int((Code128::encode(label.text()).modules + 20) * 2);
    QVERIFY(transitions(image, 20, 0, barsEnd) > 40);
    // The number is written after the bars.
    QVERIFY(darkPixels(image, barsEnd, image.width()) > 40);

    // For text the encoder refuses, the label must report an error, still show the number as plain
    // text (dark pixels present) and draw no bar pattern (few transitions).
    label.setText(QStringLiteral("791-\u6f22"));
    QVERIFY(!label.error().isEmpty());
    image = label.grab().toImage();
    QVERIFY(darkPixels(image, 0, image.width()) > 40); // still the plain number
    QVERIFY(transitions(image, 20, 0, image.width()) < 40);
}

void TestBarcode::printedDocumentCarriesBarsAndNumber() {
    const auto header = samples::documentHeader(QStringLiteral("-"));
    const auto lines = samples::documentLines(2);
    Printout p;
    p.layout = samples::documentLayout();
    p.data.lines = lines.get();
    p.data.header = header.get();
    p.context = samples::context;
    const ReportDocument doc = p.build();
    const PageItem* code = nullptr;
    // The loop keeps the last barcode item on the first page, and the sample layout declares only
    // one.
    for (const PageItem& item : doc.pages.first().items)
        if (item.kind == PageItem::Kind::Barcode)
            code = &item;
    QVERIFY(code);
    QCOMPARE(code->text, QStringLiteral("791-2403-00012"));

    const double dpi = 300;
    const QImage page = renderPage(doc, 0, dpi);
    const double px = dpi / 25.4;
    // At 300 dpi, px is about 11.81 pixels per mm. The row scanned lies 2 mm below the barcode
    // box's top, inside the bars.
    const int y = qRound((code->rect.y() + 2) * px);
    QVERIFY(transitions(page, y, qRound(code->rect.left() * px), qRound(code->rect.right() * px)) >
            40);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("barcode.pdf"));
    QVERIFY(writePdf(doc, pdf));
    // The No. Nota field prints the number once, so the second occurrence on the first PDF page
    // must come from the barcode's written number.
    QCOMPARE(samples::pdfPages(pdf).first().count(QStringLiteral("791-2403-00012")), 2);
}

QTEST_MAIN(TestBarcode)
#include "tst_reportbarcode.moc"
