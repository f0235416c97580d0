/*
 * Paints a laid-out ReportDocument onto any QPainter device and drives three devices with it: an
 * image for the preview, a PDF file and a printer. Page items are placed in millimetres, and
 * paintPage scales them by each device's dots per millimetre, so a page looks alike on screen, on
 * paper and in the PDF. pageLayout gives the PDF writer and the printer the paper size and
 * orientation with zero margins, so item coordinates count from the sheet's top left corner.
 */
#include "reports/ReportRenderer.h"

#include "reports/Barcode.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace report {

namespace {

// Dots per millimetre on each axis; rect maps a millimetre rectangle to device units, for example
// at 96 dpi x ≈ 3.78, so 10 mm becomes about 37.8 dots.
struct Scale {
    double x, y;
    QRectF rect(const QRectF& mm) const {
        return QRectF(mm.x() * x, mm.y() * y, mm.width() * x, mm.height() * y);
    }
};

Qt::Alignment horizontal(Align a) {
    switch (a) {
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignRight;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft;
}

void paintBarcode(QPainter& painter, const PageItem& item, const Scale& s) {
    const QRectF area = s.rect(item.rect);
    // The text under the bars takes one line of the item's font, converted to device units, off
    // the bottom of the barcode's area.
    const double textHeight = measure::lineHeight(item.font) * s.y;
    const Code128 symbol = Code128::encode(item.text, item.symbology);
    // The bars fill whatever height is left above that text line.
    const QRectF barArea(area.x(), area.y(), area.width(), area.height() - textHeight);
    // 0.33 mm modules at most: wide enough for any scanner, narrow enough for the header.
    paintBars(painter, barArea, symbol, 0.33 * s.x);
    painter.setFont(item.font);
    painter.drawText(QRectF(area.x(), area.bottom() - textHeight, area.width(), textHeight),
                     Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip, item.text);
}

} // namespace

QPageLayout pageLayout(const ReportDocument& doc) {
    // ExactMatch keeps custom sizes such as 210 × 140 mm as they are instead of matching them to
    // the nearest standard paper.
    const QPageSize size(QSizeF(doc.paper.widthMm, doc.paper.heightMm), QPageSize::Millimeter,
                         QString(), QPageSize::ExactMatch);
    const auto orientation = doc.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                       : QPageLayout::Portrait;
    return QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void paintPage(QPainter& painter, const ReportDocument& doc, int page, double dpiX, double dpiY) {
    // A page index outside the document paints nothing.
    if (page < 0 || page >= doc.pages.size())
        return;
    const Scale s{dpiX / 25.4, dpiY / 25.4};
    // save and restore keep the pen, brush, font and render hints set here from leaking into the
    // caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PageItem& item : doc.pages.at(page).items) {
        switch (item.kind) {
        case PageItem::Kind::Text:
            // Empty texts are skipped before any pen or font is set.
            if (item.text.isEmpty())
                break;
            painter.setPen(Qt::black);
            painter.setFont(item.font);
            // TextSingleLine draws line breaks as spaces, and TextDontClip lets text run past its
            // rectangle instead of being cut off.
            painter.drawText(s.rect(item.rect),
                             horizontal(item.align) | Qt::AlignVCenter | Qt::TextSingleLine |
                                 Qt::TextDontClip,
                             item.text);
            break;
        case PageItem::Kind::Line:
            // The pen width is the item's millimetres times the horizontal dots per millimetre; a
            // line is drawn along the top edge of its rect, and the flat caps end it exactly at
            // both ends.
            painter.setPen(QPen(Qt::black, item.pen * s.x, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(s.rect(item.rect).topLeft(), s.rect(item.rect).topRight());
            break;
        case PageItem::Kind::Rect:
            painter.setPen(QPen(Qt::black, item.pen * s.x, Qt::SolidLine, Qt::SquareCap,
                                Qt::MiterJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(s.rect(item.rect));
            break;
        case PageItem::Kind::Barcode:
            painter.setPen(Qt::black);
            paintBarcode(painter, item, s);
            break;
        }
    }
    painter.restore();
}

QImage renderPage(const ReportDocument& doc, int page, double dpi) {
    const QSizeF mm = doc.pageSize;
    // Millimetres × dpi / 25.4 pixels, at least 1 on each side: an A4 page at 96 dpi becomes 794 ×
    // 1123 pixels.
    QImage image(qMax(1, qRound(mm.width() * dpi / 25.4)), qMax(1, qRound(mm.height() * dpi / 25.4)),
                 QImage::Format_RGB32);
    // Dots per metre is dpi / 0.0254, so 96 dpi gives 3780, and the image carries its resolution.
    const int dpm = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, doc, page, dpi, dpi);
    return image;
}

bool writePdf(const ReportDocument& doc, const QString& path, QString* error) {
    {
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly)) {
            if (error)
                *error = probe.errorString();
            return false;
        }
    }
    QPdfWriter writer(path);
    // 1200 dots per inch means about 47.2 device units per millimetre.
    writer.setResolution(1200);
    writer.setTitle(doc.name);
    writer.setCreator(QStringLiteral("Produksi1"));
    writer.setPageLayout(pageLayout(doc));
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error)
            *error = QStringLiteral("Cannot write %1").arg(path);
        return false;
    }
    const double dpi = writer.resolution();
    for (int i = 0; i < doc.pages.size(); ++i) {
        // newPage is called only between pages, so the file ends right after the last page.
        if (i > 0)
            writer.newPage();
        paintPage(painter, doc, i, dpi, dpi);
    }
    // end() reports whether the PDF was finished.
    return painter.end();
}

bool printPages(const ReportDocument& doc, QPrinter& printer, int fromPage, int toPage) {
    // Full-page mode puts the painter's origin at the corner of the paper, which matches the
    // zero-margin page layout.
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(doc));
    printer.setDocName(doc.name);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Converts the 1-based range to 0-based indexes, with 0 meaning the first or the last page:
    // with 5 pages, from 2 to 9 gives first 1 and last 4.
    const int first = fromPage > 0 ? fromPage - 1 : 0;
    const int last = toPage > 0 ? std::min(toPage, int(doc.pages.size())) - 1
                                : int(doc.pages.size()) - 1;
    for (int i = first; i <= last; ++i) {
        if (i > first)
            printer.newPage();
        // The printer's logical resolution scales the items, just as the image and PDF paths use
        // their own resolution.
        paintPage(painter, doc, i, printer.logicalDpiX(), printer.logicalDpiY());
    }
    return painter.end();
}

} // namespace report
