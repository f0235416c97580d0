/*
 * Builds the list printout of a browse grid. columnsFromView reads the columns the grid shows.
 * layout turns the report's settings into a Layout: a title band, numbered detail columns,
 * optional signature boxes and a page footer. printout pairs that Layout with the model and with
 * the values its texts name. The columns are narrowed to fit the paper, and the page may be turned
 * to landscape.
 */
#include "reports/BrowseReport.h"

#include "reports/ReportEngine.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QHeaderView>
#include <QLocale>
#include <QTableView>

namespace report {

namespace {
// Width in mm of the running number column that layout always puts first.
constexpr double kNumberWidth = 9;
// Millimetres per pixel at 96 dpi.
constexpr double kMmPerPixel = 25.4 / 96;
} // namespace

QList<BrowseColumn> BrowseReport::columnsFromView(const QTableView& view) {
    QList<BrowseColumn> columns;
    const QAbstractItemModel* model = view.model();
    if (!model)
        return columns;
    const QHeaderView* header = view.horizontalHeader();
    // Walking visual positions keeps the order the user dragged the columns into; hidden columns
    // are skipped.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (view.isColumnHidden(logical))
            continue;
        BrowseColumn c;
        c.title = model->headerData(logical, Qt::Horizontal).toString();
        c.field = model->headerData(logical, Qt::Horizontal, FieldNameRole).toString();
        // Without a field-name header the title stands in, so it must match a name the engine can
        // look up in the model.
        if (c.field.isEmpty())
            c.field = c.title;
        // Example: a 120-pixel section gives 31.75 mm; a 20-pixel one gives about 5.3 mm and is
        // raised to 8 mm.
        c.width = std::max(8.0, header->sectionSize(logical) * kMmPerPixel);
        // Only the first row's alignment is read; with no rows every column stays left-aligned.
        if (model->rowCount() > 0) {
            const QVariant cellAlign =
                model->data(model->index(0, logical), Qt::TextAlignmentRole);
            if (cellAlign.isValid() && (cellAlign.toInt() & Qt::AlignRight))
                c.align = Align::Right;
        }
        columns << c;
    }
    return columns;
}

QString BrowseReport::periodText(const QDate& from, const QDate& to) {
    const QString f = QStringLiteral("dd/MM/yyyy");
    // The C locale keeps the digits and separators the same whatever the system locale is.
    return QLocale::c().toString(from, f) + QStringLiteral(" s/d ") +
           QLocale::c().toString(to, f);
}

Layout BrowseReport::layout() const {
    Layout l;
    l.name = caption;
    l.paper = paper;
    l.fontFamily = fontFamily;
    l.fontSize = fontSize;
    l.titleFontSize = titleFontSize;
    l.column(Column::number(QStringLiteral("NO"), kNumberWidth));
    // The running total starts with the number column, so the landscape and narrowing checks see
    // the whole printed row.
    double width = kNumberWidth;
    for (const BrowseColumn& b : columns) {
        if (!b.visible)
            continue;
        Column c(b.field, b.title, b.width);
        c.format = b.format;
        c.align = b.align;
        c.total = b.total;
        l.column(c);
        width += b.width;
    }
    l.detailColumns = std::max(1, detailColumns);
    // The room is measured in portrait first; landscape is chosen only when the columns exceed it.
    if (autoLandscape && width > l.detailColumnRoom())
        l.orientation = Orientation::Landscape;
    // Columns wider than the paper (or their share of it) are narrowed together so that the
    // list stays whole.
    const double room = l.detailColumnRoom();
    // Example: 250 mm of columns in 190 mm of room scales every column, the number column too, by
    // 0.76, so the 9 mm column becomes 6.84 mm.
    if (width > room)
        for (Column& c : l.columns)
            c.width *= room / width;
    const double full = l.printableWidth();

    // The title band stacks by the measured line heights, so that Design's fonts fit.
    const double nameHeight = measure::lineHeight(measure::font(fontFamily, fontSize + 3, true));
    const double lineHeight = measure::lineHeight(measure::font(fontFamily, fontSize));
    const double captionHeight =
        measure::lineHeight(measure::font(fontFamily, fontSize + 5, true));
    // The caption sits below the company name line, two text lines and 1 mm of gap.
    const double captionY = nameHeight + 2 * lineHeight + 1;
    Band& title = l.title();
    title.companyHeader(0, 0, full * 0.6, fontSize, fontFamily);
    // Width 0 runs the printed-by text to the right edge of the band.
    title.text(full * 0.6, 0, 0, QStringLiteral("{VUSER_CETAK}"), Style().size(fontSize).right());
    title.text(0, captionY, full, QStringLiteral("{JUDUL}"),
               Style().size(fontSize + 5).bold().center());
    // Lists without a period (the master lists) print no empty period line.
    if (!period.isEmpty())
        title.text(0, captionY + captionHeight, full, QStringLiteral("Periode : {PERIODE}"),
                   Style().size(fontSize).center());
    title.height(captionY + captionHeight + lineHeight + 2);

    if (signatureCount > 0)
        l.summary().height(4).signatures(4, signatureCount, 24);
    l.pageFooter()
        .line(0, 1, full)
        .text(0, 1.5, full, QStringLiteral("Hal : {PAGE}"), Style().size(fontSize).right());
    return l;
}

Printout BrowseReport::printout(const QAbstractItemModel* model,
                                std::function<ReportContext()> context) const {
    Printout p;
    p.layout = layout();
    p.data.lines = model;
    p.data.values.insert(QStringLiteral("JUDUL"), caption);
    p.data.values.insert(QStringLiteral("PERIODE"), period);
    if (fixedSignatures) {
        // The fixed signatures replace the context's signatures only when the printout asks for
        // its context, after the given context function (if any) has run; a missing function gives
        // a default context.
        p.context = [context = std::move(context), fixed = fixedSignatures] {
            ReportContext c = context ? context() : ReportContext();
            c.signatures = fixed();
            return c;
        };
    } else {
        p.context = std::move(context);
    }
    return p;
}

} // namespace report
