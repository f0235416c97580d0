/*
 * Lays out item labels as report pages, with every position in millimetres. twoColumns fills A4
 * pages with two labels per row under a title repeated on each page. single puts one label on a
 * 100 × 50 page. Both draw each label with addLabel, which stacks the bars, the shortened name and
 * the unit inside a framed box.
 */
#include "masters/LabelSheet.h"

namespace LabelSheet {

namespace {

using report::PageItem;

// Builds one text item placed in `rect`, left-aligned unless told otherwise.
PageItem text(const QRectF& rect, const QString& value, const QFont& font,
              report::Align align = report::Align::Left) {
    PageItem item;
    item.kind = PageItem::Kind::Text;
    item.rect = rect;
    item.text = value;
    item.font = font;
    item.align = align;
    return item;
}

// One label in the box `box` (mm): frame, bars with the code under them, name and unit.
void addLabel(report::Page& page, const QRectF& box, const Label& label,
              report::Symbology symbology) {
    PageItem frame;
    frame.kind = PageItem::Kind::Rect;
    frame.rect = box;
    // A thin 0.2 line around each label.
    frame.pen = 0.2;
    page.items << frame;

    const QFont codeFont = report::measure::font(QStringLiteral("Arial"), 9);
    const QFont nameFont = report::measure::font(QStringLiteral("Arial"), 9, true);
    const QFont unitFont = report::measure::font(QStringLiteral("Arial"), 8);
    const double pad = 3;
    // The contents sit 3 mm inside the frame on every side. The bars take whatever height is left
    // after the name line, the unit line and 1 mm of spacing. In the single label's 42 mm box this
    // gives 42 − 6 − 1 − name − unit, that is 35 mm minus the two line heights.
    const double inner = box.width() - 2 * pad;
    const double nameHeight = report::measure::lineHeight(nameFont);
    const double unitHeight = report::measure::lineHeight(unitFont);
    const double barsHeight = box.height() - 2 * pad - nameHeight - unitHeight - 1;

    PageItem bars;
    bars.kind = PageItem::Kind::Barcode;
    bars.rect = QRectF(box.x() + pad, box.y() + pad, inner, barsHeight);
    bars.text = label.code;
    bars.font = codeFont;
    bars.align = report::Align::Center;
    bars.symbology = symbology;
    page.items << bars;
    // Text starts 0.5 mm below the bars.
    const double y = box.y() + pad + barsHeight + 0.5;
    // Only the name is shortened to the inner width; the unit is drawn as given.
    page.items << text(QRectF(box.x() + pad, y, inner, nameHeight),
                       report::measure::cut(nameFont, label.name, inner), nameFont,
                       report::Align::Center);
    page.items << text(QRectF(box.x() + pad, y + nameHeight, inner, unitHeight), label.unit,
                       unitFont, report::Align::Center);
}

} // namespace

report::ReportDocument twoColumns(const QString& title, const QList<Label>& labels) {
    report::ReportDocument doc;
    doc.name = title;
    doc.paper = report::PaperA4;
    doc.pageSize = QSizeF(210, 297);
    const double left = 12, top = 12, gap = 6;
    // (210 − 24 − 6) / 2 = 90 mm per column.
    const double width = (210 - 2 * left - gap) / 2;
    const double height = 38;
    const QFont titleFont = report::measure::font(QStringLiteral("Arial"), 11, true);
    const double titleHeight = report::measure::lineHeight(titleFont) + 3;
    // Rows are 38 + 3 = 41 mm apart. With a title 8 mm high, (297 − 24 − 8) / 41 = 6.46, so 6 rows
    // fit, giving 12 labels per page. perPage never drops below 2.
    const int rowsPerPage = int((297 - 2 * top - titleHeight) / (height + gap / 2));
    const int perPage = std::max(2, rowsPerPage * 2);
    for (int i = 0; i < labels.size(); ++i) {
        // Every perPage-th label opens a new page and repeats the title on it.
        if (i % perPage == 0) {
            doc.pages << report::Page();
            doc.pages.last().items << text(QRectF(left, top, 210 - 2 * left, titleHeight - 3),
                                           title, titleFont, report::Align::Center);
        }
        const int onPage = i % perPage;
        const int row = onPage / 2;
        const int col = onPage % 2;
        // Columns start 96 mm apart (90 + 6) and rows 41 mm apart, below the title band.
        const QRectF box(left + col * (width + gap), top + titleHeight + row * (height + gap / 2),
                         width, height);
        addLabel(doc.pages.last(), box, labels.at(i), report::Symbology::Code128);
    }
    // An empty label list still yields one blank page.
    if (doc.pages.isEmpty())
        doc.pages << report::Page();
    return doc;
}

report::ReportDocument single(const Label& label) {
    report::ReportDocument doc;
    doc.name = label.code;
    // A page of its own size, with the label box 4 mm in from every edge.
    doc.paper = report::PaperSize{100, 50};
    doc.pageSize = QSizeF(100, 50);
    doc.pages << report::Page();
    addLabel(doc.pages.last(), QRectF(4, 4, 92, 42), label, report::Symbology::Code39);
    return doc;
}

} // namespace LabelSheet
