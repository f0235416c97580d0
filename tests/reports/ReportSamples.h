/*
 * Test fixtures for the report tests: item models filled from plain value lists, a sample context
 * and soft-cone document, and a layout that declares that document's title, columns, summary and
 * page footer. layoutProblem checks a built ReportDocument against its Layout one page at a time
 * and returns a message for the first fault it finds. pdfPages and pdfPageSize run the pdftotext
 * and pdfinfo command-line tools on a written PDF so that tests can check what actually reached
 * the file. The models returned as unique_ptr must outlive any ReportData or Printout that points
 * at them.
 */
#pragma once

// Sample data and layouts shared by the report tests: a soft-cone results document as a window
// declares it, and helpers to read back the PDF files.

#include "reports/ReportEngine.h"
#include "reports/ReportLayout.h"
#include "reports/ReportOutput.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QStandardItemModel>
#include <QStringList>

#include <memory>

namespace samples {

// The model is sized rows × fields. A row shorter than the field list leaves its last cells empty.
// Values beyond the field count are dropped. Header labels become the field names that columns and
// {…} placeholders refer to.
inline std::unique_ptr<QStandardItemModel> table(const QStringList& fields,
                                                 const QList<QVariantList>& rows) {
    auto model = std::make_unique<QStandardItemModel>(int(rows.size()), int(fields.size()));
    model->setHorizontalHeaderLabels(fields);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < fields.size() && c < rows.at(r).size(); ++c)
            model->setData(model->index(r, c), rows.at(r).at(c));
    return model;
}

// Only pointers are stored, so both models must stay alive for as long as the returned data is
// used to build a report.
inline report::ReportData data(const QAbstractItemModel* lines,
                               const QAbstractItemModel* header = nullptr) {
    report::ReportData d;
    d.lines = lines;
    d.header = header;
    return d;
}

// Fills every context value that the sample layout's placeholders and signature block read,
// including three signature entries for the summary band.
inline report::ReportContext context() {
    report::ReportContext c;
    c.company = QStringLiteral("PT. TEKSTIL UJI");
    c.address1 = QStringLiteral("Jl. Raya Industri No. 7");
    c.address2 = QStringLiteral("Kab. Bandung");
    c.phone1 = QStringLiteral("Telp. (022) 555-0101");
    c.printedBy = QStringLiteral("BUDI, 05 Mar 2024 14:20");
    c.distribusi = QStringLiteral("Putih: PPIC, Merah: Gudang, Kuning: Arsip");
    c.docIso = QStringLiteral("FM-PRD-791/01");
    c.signatures = {{QStringLiteral("Dibuat"), QStringLiteral("ANDI"), QStringLiteral("Operator")},
                    {QStringLiteral("Diperiksa"), QStringLiteral("SITI"),
                     QStringLiteral("Kepala Regu")},
                    {QStringLiteral("Disetujui"), QStringLiteral("JOKO"),
                     QStringLiteral("Kepala Bagian")}};
    return c;
}

// A single header row. keterangan lands in KETERANGAN, which the summary prints after "Catatan :",
// so callers can pass long text to test wrapping.
inline std::unique_ptr<QStandardItemModel> documentHeader(const QString& keterangan) {
    return table({"NO_NOTA", "NO_BUKTI", "TGL", "SHIFT", "GRUP", "KETERANGAN", "NAMA_TRANSAKSI",
                  "NAMA_DIVISI"},
                 {{"791-2403-00012", "WO/24/0031", QDateTime(QDate(2024, 3, 5), QTime(7, 30)),
                   "2", "B", keterangan, "HASIL MESIN SOFTCONES", "SOFTCONE"}});
}

// `n` lines of a soft-cone result; the item names get long now and then.
inline std::unique_ptr<QStandardItemModel> documentLines(int n) {
    QList<QVariantList> rows;
    for (int i = 0; i < n; ++i) {
        const QString name = i % 4 == 1
                                 ? QStringLiteral("BENANG POLYESTER 30/1 TEXTURED SEMI DULL "
                                                  "RAW WHITE UNTUK KELOS")
                                 : QStringLiteral("PE 30/1 RW");
        // Example for i = 1: pcs 41, kg 41 × 1.2531 = 51.3771, standard 51.25. The last value is
        // (kg − std) × 100 / std, which comes to 0.248 for every i because kg/std is always
        // 1.2531/1.25.
        const double pcs = 40 + i;
        const double kg = pcs * 1.2531;
        // NO_MESIN cycles SC-01 to SC-12. KD_ITEM zero-pads 1076 + i to five digits, so i = 0
        // gives "10.01076".
        rows << QVariantList{QStringLiteral("SC-%1").arg(i % 12 + 1, 2, 10, QLatin1Char('0')),
                             "1200", 24.0, 1.5,
                             QStringLiteral("10.%1").arg(1076 + i, 5, 10, QLatin1Char('0')), name,
                             pcs, kg, pcs * 1.25, (kg - pcs * 1.25) * 100 / (pcs * 1.25)};
    }
    return table({"NO_MESIN", "MESIN", "QTY3", "QTY4", "KD_ITEM", "KETERANGAN", "QTY2", "QTY1",
                  "QTY_STANDAR", "STD_PSN"},
                 rows);
}

// The printed soft-cone results document, declared as its window does.
inline report::Layout documentLayout() {
    using namespace report;
    Layout l;
    l.name = QStringLiteral("Hasil SoftCones");
    l.paper = PaperA5;
    l.margins = {8, 6, 8, 6};
    l.fontSize = 7.5;
    // Title band coordinates are in millimetres. The right-aligned texts start at 100 with width
    // 94, so they end at 194, the same edge the field rows and the full-width text (width 0)
    // reach.
    Band& t = l.title();
    t.companyHeader(0, 0, 100);
    t.text(100, 0, 94, "{NAMA_TRANSAKSI}", Style().size(11).bold().right());
    t.text(100, 5.5, 94, "No. Doc : {DOC_ISO}", Style().right());
    t.barcode(150, 9.5, 44, 11, "{NO_NOTA}");
    t.field(0, 14, 20, 70, "No. WO", "{NO_BUKTI}");
    t.field(72, 14, 22, 76, "No. Nota", "{NO_NOTA}", Style().bold());
    t.field(0, 17.5, 20, 70, "Tanggal", "{TGL|dd/mm/yyyy}");
    t.field(72, 17.5, 22, 76, "Shift/ Grup", "{SHIFT} / {GRUP}");
    t.field(0, 21, 20, 70, "Divisi", "{NAMA_DIVISI}");
    t.text(0, 25, 0, "Telah diproduksi barang-barang berikut :");
    t.height(29);
    // The column widths add up to 180. PCS, KG and KG STD are summed. The wrapped BENANG column is
    // the only one whose lines can grow taller than a single row.
    l.columns = {
        Column::number("NO", 7),
        Column("NO_MESIN", "MESIN\nNomer", 14),
        Column("MESIN", "RPM", 11).right(),
        Column("QTY3", "SPIN", 10).fmt("#,0").right(),
        Column("QTY4", "KPS", 10).fmt("#,0.00").right(),
        Column("KD_ITEM", "KODE", 17),
        Column("KETERANGAN", "BENANG", 46).wrapped(),
        Column("QTY2", "PCS", 14).fmt("#,0;-#,0").right().sum(),
        Column("QTY1", "KG", 18).fmt("0.0,0;(0.0,0);-").right().sum(),
        Column("QTY_STANDAR", "KG STD", 18).fmt("#,0.00").right().sum(),
        Column("STD_PSN", "%", 15).fmt("0.0,0;(0.0,0) %").right(),
    };
    l.summary()
        .text(0, 1.5, 120, "Catatan : {KETERANGAN}", Style().wrap())
        .signatures(8, 3, 22, 30, 164);
    l.pageFooter()
        .line(0, 0.5, 0)
        .text(0, 1, 120, "{VUSER_CETAK}", Style().size(6.5))
        .text(120, 1, 74, "Hal : {PAGE}", Style().size(6.5).right())
        .text(0, 4, 0, "{DISTRIBUSI}", Style().size(6.5));
    return l;
}

// The first thing a reader would notice on the pages: something outside the margins, body text
// in the page footer ("Hal : n"), text wider than its box, or two texts whose ink overlaps.
// Empty when the pages are clean.
inline QString layoutProblem(const report::ReportDocument& doc, const report::Layout& layout) {
    using namespace report;
    // A 1 × 1 image with its density set to 1200 dpi, so that QFontMetricsF measures glyphs at a
    // fine resolution. mm below turns those device pixels into millimetres.
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        img.setDotsPerMeterX(qRound(1200 / 0.0254));
        img.setDotsPerMeterY(qRound(1200 / 0.0254));
        return img;
    }();
    const double mm = 25.4 / 1200;
    // The ink of a text: its glyphs' bounds on the baseline of its box.
    const auto inked = [&](const PageItem* t) {
        const QFontMetricsF fm(t->font, &device);
        const QRectF ink = fm.tightBoundingRect(t->text);
        const double w = measure::width(t->font, t->text);
        // The ink's left edge follows the item's alignment and uses the same measure::width that
        // the engine lays text out with, not the font metrics' own width.
        const double x = t->align == Align::Right    ? t->rect.right() - w
                         : t->align == Align::Center ? t->rect.center().x() - w / 2
                                                     : t->rect.x();
        // The line is centred vertically in the box: half of the spare height, (box height − line
        // height), goes above it, and the baseline sits one ascent lower. tightBoundingRect is
        // relative to the baseline, so its y is negative above it.
        const double baseline =
            t->rect.y() + (t->rect.height() - fm.height() * mm) / 2 + fm.ascent() * mm;
        return QRectF(x + ink.x() * mm, baseline + ink.y() * mm, ink.width() * mm,
                      ink.height() * mm);
    };
    const QSizeF size = doc.pageSize;
    for (int p = 0; p < doc.pages.size(); ++p) {
        const Page& page = doc.pages.at(p);
        // The page number text "Hal : n" must match this page's 1-based index exactly. Its top
        // minus 1 mm marks the footer's top edge, because the sample footer places that text at y
        // = 1. A page without it is reported right away.
        double footerTop = size.height();
        for (const PageItem& item : page.items)
            if (item.text == QStringLiteral("Hal : %1").arg(p + 1))
                footerTop = item.rect.y() - 1; // the footer band starts 1 mm above it
        if (footerTop == size.height())
            return QStringLiteral("page %1 has no page number").arg(p + 1);
        QList<const PageItem*> texts;
        for (const PageItem& item : page.items) {
            const QString what = QStringLiteral("page %1: '%2' ").arg(p + 1).arg(item.text);
            // Left, right and bottom margins are checked with a 0.01 mm tolerance. The top is not
            // checked. Every item kind is tested, not just text.
            if (item.rect.left() < layout.margins.left - 0.01 ||
                item.rect.right() > size.width() - layout.margins.right + 0.01 ||
                item.rect.bottom() > size.height() - layout.margins.bottom + 0.01)
                return what + QStringLiteral("outside the margins");
            // Only items that straddle the footer's top edge are flagged. Items lying wholly
            // inside the footer or wholly above it pass.
            if (item.rect.y() < footerTop - 0.01 && item.rect.bottom() > footerTop + 0.01)
                return what + QStringLiteral("reaches into the page footer");
            // Lines, barcodes and empty texts take no part in the width and overlap checks.
            if (item.kind != PageItem::Kind::Text || item.text.isEmpty())
                continue;
            // A 0.05 mm tolerance absorbs rounding between the layout's measurement and the box
            // width it assigned.
            if (measure::width(item.font, item.text) > item.rect.width() + 0.05)
                return what + QStringLiteral("wider than its box");
            texts << &item;
        }
        // Every pair of texts on the page is compared by ink rather than by box, so boxes that
        // touch or overlap without their glyphs meeting are not reported.
        for (int i = 0; i < texts.size(); ++i)
            for (int j = i + 1; j < texts.size(); ++j)
                if (inked(texts.at(i)).intersects(inked(texts.at(j))))
                    return QStringLiteral("page %1: '%2' overlaps '%3'")
                        .arg(p + 1)
                        .arg(texts.at(i)->text, texts.at(j)->text);
    }
    return QString();
}

// Text of every page of a PDF, as pdftotext lays it out.
inline QStringList pdfPages(const QString& path) {
    QProcess p;
    // -layout keeps the columns roughly in place, and "-" sends the text to standard output. The
    // call waits up to 60 s.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(60000);
    // pdftotext ends each page with a form feed, which leaves an empty piece after the last page,
    // and that piece is dropped. If the tool produces no output, the single empty piece is dropped
    // too and the list comes back empty.
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Page size in points of the first page ("595.276 x 396.85").
inline QSizeF pdfPageSize(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(60000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QLatin1String("Page size:"))) {
            // mid(10) skips "Page size:". The rest splits into width, "x" and height, so parts 0
            // and 2 are the numbers. If no such line appears, an invalid QSizeF is returned.
            const QStringList parts = line.mid(10).simplified().split(' ');
            return QSizeF(parts.value(0).toDouble(), parts.value(2).toDouble());
        }
    return QSizeF();
}

} // namespace samples
