/*
 * Lays out a report as positioned page items in millimetres. buildReport runs a Builder that walks
 * the model's rows once, placing bands, column titles, detail lines, group footers and totals page
 * by page, with the measure functions giving it text sizes. Texts in bands are templates whose
 * {NAME} tokens expand through a Scope. The Scope looks up page numbers, sums, the current line,
 * the header row, the report's values and the context, in that order. Page footers are added last,
 * when the page count is known, into room reserved on every page from the start; measuring on a
 * fixed 1200 dpi device makes the layout independent of the output device.
 */
#include "reports/ReportEngine.h"

#include "reports/ValueFormat.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QtDebug>

#include <algorithm>
#include <utility>

namespace report {

namespace {

// Resolution of the measuring device; every measured pixel is converted back to mm from it.
constexpr double kMeasureDpi = 1200;
constexpr double kPadX = 0.8; // mm between a cell's frame and its text
constexpr double kPadY = 0.5;
// Example: an 8 pt figure never shrinks below 4.8 pt; past that it is cut.
constexpr double kMinShrink = 0.6; // numbers shrink to this much of their size before being cut
// Format of sums whose column gives none.
const QString kDefaultSumFormat = QStringLiteral("#,0.####");

const QPaintDevice* measureDevice() {
    // Built once, on first use; 1200 dpi is about 47244 dots per metre.
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        const int dpm = qRound(kMeasureDpi / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return &device;
}

// Example: 1200 measured pixels are 25.4 mm.
double pxToMm(double px) { return px * 25.4 / kMeasureDpi; }

// The columns of a model by name.
class Fields {
public:
    // Each header name, from FieldNameRole and then from DisplayRole, is stored upper-cased, so
    // lookups ignore case; the first column to claim a name keeps it. A null model gives no names
    // and no rows.
    explicit Fields(const QAbstractItemModel* model) : m_model(model) {
        if (!model)
            return;
        for (int c = 0; c < model->columnCount(); ++c)
            for (const int role : {FieldNameRole, int(Qt::DisplayRole)}) {
                const QString name = model->headerData(c, Qt::Horizontal, role).toString();
                if (!name.isEmpty() && !m_columns.contains(name.toUpper()))
                    m_columns.insert(name.toUpper(), c);
            }
    }
    const QAbstractItemModel* model() const { return m_model; }
    int rowCount() const { return m_model ? m_model->rowCount() : 0; }
    // -1 for an unknown name, which raw and display turn into an empty result.
    int column(const QString& name) const { return m_columns.value(name.toUpper(), -1); }
    bool has(const QString& name) const { return column(name) >= 0; }
    QVariant raw(int row, const QString& name) const {
        const int c = column(name);
        // Raw values come from EditRole, for formatting with an explicit format.
        return c < 0 || row < 0 ? QVariant() : m_model->data(m_model->index(row, c), Qt::EditRole);
    }
    QString display(int row, const QString& name) const {
        const int c = column(name);
        if (c < 0 || row < 0)
            return QString();
        const QVariant v = m_model->data(m_model->index(row, c), Qt::DisplayRole);
        // Non-string display values go through formatValue with an empty format.
        return v.typeId() == QMetaType::QString ? v.toString() : formatValue(v, QString());
    }

private:
    const QAbstractItemModel* m_model = nullptr;
    QHash<QString, int> m_columns;
};

// Keys are upper-cased to match the upper-cased lookups of valueText; keys that differ only in
// case collapse into one, the last in the map's key order.
QVariantMap upperKeys(const QVariantMap& map) {
    QVariantMap out;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        out.insert(it.key().toUpper(), it.value());
    return out;
}

// Where the names of a template are looked up.
struct Scope {
    // lines and row are set only for group bands; row -1 keeps line fields out of the lookup.
    const Fields* lines = nullptr;
    int row = -1;
    const Fields* header = nullptr;
    int headerRow = 0;
    const QVariantMap* values = nullptr;
    const QVariantMap* context = nullptr;
    // Points at the whole report's sums or the current group's, depending on the band.
    const QHash<QString, double>* sums = nullptr;
    int count = 0;
    int page = 0;
    int pages = 0;
    // Gives sumFormat the formats of the detail columns.
    const QList<Column>* columns = nullptr;
};

// Fields are compared without case, and the first column of that field that has a format decides.
QString sumFormat(const Scope& s, const QString& field) {
    if (s.columns)
        for (const Column& c : *s.columns)
            if (c.field.compare(field, Qt::CaseInsensitive) == 0 && !c.format.isEmpty())
                return c.format;
    return kDefaultSumFormat;
}

QString valueText(const Scope& s, const QString& name, const QString& format) {
    // Lookup order: PAGE, PAGES, COUNT, SUM.<field>, the current line, the header row, the
    // report's values, then the context; the first match wins, so a value named like a line field
    // is hidden by that field.
    const QString upper = name.trimmed().toUpper();
    if (upper == QLatin1String("PAGE"))
        return formatValue(s.page, format);
    if (upper == QLatin1String("PAGES"))
        return formatValue(s.pages, format);
    if (upper == QLatin1String("COUNT"))
        return formatValue(s.count, format);
    // Example: "SUM.QTY" reads the sum stored under QTY, formatted by the token's own format, or
    // else by QTY's column format.
    if (upper.startsWith(QLatin1String("SUM."))) {
        const QString field = upper.mid(4);
        const double sum = s.sums ? s.sums->value(field) : 0.0;
        return formatValue(sum, format.isEmpty() ? sumFormat(s, field) : format);
    }
    if (s.lines && s.row >= 0 && s.lines->has(upper))
        return format.isEmpty() ? s.lines->display(s.row, upper)
                                : formatValue(s.lines->raw(s.row, upper), format);
    // The header row is used only while that row exists in the header model.
    if (s.header && s.header->has(upper) && s.headerRow < s.header->rowCount())
        return format.isEmpty() ? s.header->display(s.headerRow, upper)
                                : formatValue(s.header->raw(s.headerRow, upper), format);
    for (const QVariantMap* map : {s.values, s.context})
        if (map && map->contains(upper))
            return formatValue(map->value(upper), format);
    // An unknown name prints nothing and is logged.
    qWarning() << "report: no value named" << name;
    return QString();
}

// Example: "Hal : {PAGE}" on page 2 gives "Hal : 2". "{{" and "}}" give single braces.
// "{SUM.QTY|#,0}" passes "#,0" as the format, split at the first bar.
QString expand(const QString& tmpl, const Scope& scope) {
    QString out;
    out.reserve(tmpl.size());
    for (qsizetype i = 0; i < tmpl.size(); ++i) {
        const QChar c = tmpl.at(i);
        const bool doubled = i + 1 < tmpl.size() && tmpl.at(i + 1) == c;
        if ((c == QLatin1Char('{') || c == QLatin1Char('}')) && doubled) {
            out += c;
            ++i;
            continue;
        }
        // A "{" with no later "}", and a lone "}", are copied as they are.
        const qsizetype close = c == QLatin1Char('{') ? tmpl.indexOf(QLatin1Char('}'), i) : -1;
        if (close < 0) {
            out += c;
            continue;
        }
        const QString token = tmpl.mid(i + 1, close - i - 1);
        const qsizetype bar = token.indexOf(QLatin1Char('|'));
        out += bar < 0 ? valueText(scope, token, QString())
                       : valueText(scope, token.left(bar), token.mid(bar + 1));
        // Resumes after the closing brace; the loop's increment steps past it.
        i = close;
    }
    return out;
}

PageItem textItem(const QRectF& rect, const QString& text, const QFont& font, Align align) {
    PageItem item;
    item.kind = PageItem::Kind::Text;
    item.rect = rect;
    item.text = text;
    item.font = font;
    item.align = align;
    return item;
}

PageItem shapeItem(PageItem::Kind kind, const QRectF& rect, double pen) {
    PageItem item;
    item.kind = kind;
    item.rect = rect;
    item.pen = pen;
    return item;
}

// Items relative to the band's own origin, with the height the band takes.
struct Placed {
    QList<PageItem> items;
    double height = 0;
};

void translate(QList<PageItem>& items, double dx, double dy) {
    for (PageItem& item : items)
        item.rect.translate(dx, dy);
}

// Text in a cell: wrapped, or on one line; figures that do not fit shrink before being cut.
struct CellText {
    QStringList lines;
    QFont font;
};

CellText fitCell(const QFont& font, const QString& text, double width, bool wrap, bool shrink) {
    // Wrapped text keeps its font and gives one or more lines per paragraph; words too long for a
    // line are broken by measure::wrap.
    if (wrap) {
        QStringList lines;
        for (const QString& paragraph : text.split(QLatin1Char('\n')))
            lines << measure::wrap(font, paragraph, width);
        return {lines, font};
    }
    const QString oneLine = QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const double needed = measure::width(font, oneLine);
    // Text that fits, and empty text, is returned on one line unchanged.
    if (needed <= width || oneLine.isEmpty())
        return {{oneLine}, font};
    QFont smaller = font;
    if (shrink && width > 0) {
        // Example: 20 mm of text in 18 mm gives 18 / 20 * 0.98 = 0.882, so 8 pt becomes about 7.06
        // pt; the factor never goes below 0.6.
        const double factor = std::max(kMinShrink, width / needed * 0.98);
        smaller.setPointSizeF(font.pointSizeF() * factor);
        if (measure::width(smaller, oneLine) <= width)
            return {{oneLine}, smaller};
    }
    // Text that still does not fit, or may not shrink, is cut at the end in the reduced font, or
    // in the original font when shrinking was not tried.
    return {{measure::cut(smaller, oneLine, width)}, smaller};
}

// Holds all state of one layout pass; buildReport constructs one and calls run once.
class Builder {
public:
    Builder(const Layout& layout, const ReportData& data, const ReportContext& context)
        : m_layout(layout), m_lines(data.lines), m_header(data.header),
          m_values(upperKeys(data.values)), m_context(upperKeys(context.values())),
          m_headerRow(data.headerRow) {
        m_doc.name = layout.name;
        m_doc.pageSize = layout.pageSize();
        m_doc.orientation = layout.orientation;
        m_doc.paper = layout.paper;
        m_font = measure::font(layout.fontFamily, layout.fontSize);
        // A title font size of 0 or less falls back to the body size; column titles are always
        // bold.
        m_titleFont = measure::font(layout.fontFamily,
                                    layout.titleFontSize > 0 ? layout.titleFontSize
                                                             : layout.fontSize,
                                    true);
        m_width = layout.printableWidth();
        // m_columnX holds absolute page positions, starting at the left margin; the column widths
        // are summed in order.
        double x = layout.margins.left;
        for (const Column& c : layout.columns) {
            m_columnX << x;
            x += c.width;
        }
    }

    ReportDocument run() {
        // The footer is measured first, with placeholder page numbers, because its height fixes
        // the page bottom before any page exists.
        m_footerHeight = layoutBand(m_layout.pageFooter(), footerScope(999, 999)).height;
        // m_bottom is the lowest y that content may reach; footers are later placed from there.
        m_bottom = m_doc.pageSize.height() - m_layout.margins.bottom - m_footerHeight;
        startPage(true);
        details();
        finish();
        // Footers come last, once PAGES is known.
        addPageFooters();
        return m_doc;
    }

private:
    Scope baseScope() const {
        Scope s;
        s.header = &m_header;
        s.headerRow = m_headerRow;
        s.values = &m_values;
        s.context = &m_context;
        s.sums = &m_sums;
        s.count = m_count;
        s.columns = &m_layout.columns;
        // Pages are appended before anything is placed on them, so this is the current page's
        // 1-based number.
        s.page = int(m_doc.pages.size());
        return s;
    }

    Scope footerScope(int page, int pages) const {
        Scope s = baseScope();
        s.page = page;
        s.pages = pages;
        return s;
    }

    // Style fields left at their defaults (an empty family, a size of 0 or less) take the
    // layout's.
    QFont elementFont(const Style& st) const {
        return measure::font(st.fontFamily.isEmpty() ? m_layout.fontFamily : st.fontFamily,
                             st.pointSize > 0 ? st.pointSize : m_layout.fontSize, st.isBold,
                             st.isItalic, st.isUnderline);
    }

    // Lays out a band at y = 0, x = 0 (the left margin is added when it is placed), as wide as
    // the printable width or `width`.
    Placed layoutBand(const Band& band, const Scope& scope, double width = 0) const {
        const double bandWidth = width > 0 ? width : m_width;
        struct Grown {
            double top, declaredBottom, offset;
        };
        // A copy is sorted, so the band itself keeps its element order.
        QList<Element> elements = band.elements();
        // A stable sort by top edge: elements at the same y keep their band order, and any growth
        // above an element is known before it is placed.
        std::stable_sort(elements.begin(), elements.end(),
                         [](const Element& a, const Element& b) { return a.rect.y() < b.rect.y(); });
        QList<Grown> grown;
        Placed placed;
        for (const Element& e : elements) {
            double shift = 0;
            // An element moves down by the largest growth of any text that starts above it and
            // whose declared bottom it lies at or below; elements beside a grown text keep their
            // place. Example: a text declared 4 mm high that needs three 3.5 mm lines grows to
            // 10.5 mm, so elements from its declared bottom down move 6.5 mm.
            for (const Grown& g : grown)
                if (g.top < e.rect.y() && e.rect.y() >= g.declaredBottom - 0.01)
                    shift = std::max(shift, g.offset);
            const double x = e.rect.x();
            const double y = e.rect.y() + shift;
            // A width of 0 reaches to the right edge of the band.
            const double w = e.rect.width() > 0 ? e.rect.width() : bandWidth - x;
            double h = e.rect.height();
            switch (e.kind) {
            case Element::Kind::Text: {
                const QFont font = elementFont(e.style);
                const double lh = measure::lineHeight(font);
                const double pad = e.style.framed ? kPadX : 0;
                // Empty values leave blanks at the ends of a text; they would shift aligned text.
                const CellText cell = fitCell(font, expand(e.text, scope).trimmed(), w - 2 * pad,
                                              e.style.wraps, e.style.alignment == Align::Right);
                // The element is at least one line high; right-aligned text may shrink, other text
                // is cut.
                const double declared = std::max(e.style.minHeight, lh);
                const double content = cell.lines.size() * lh;
                h = std::max(declared, content);
                // The lines are centred vertically in the element's final height.
                double ty = y + (h - content) / 2;
                for (const QString& line : cell.lines) {
                    placed.items << textItem(QRectF(x + pad, ty, w - 2 * pad, lh), line,
                                             cell.font, e.style.alignment);
                    ty += lh;
                }
                if (e.style.framed)
                    placed.items << shapeItem(PageItem::Kind::Rect, QRectF(x, y, w, h), e.pen);
                // Growth is recorded together with the shift the text already had, so elements
                // below a chain of grown texts move by the total.
                if (h > declared)
                    grown << Grown{e.rect.y(), e.rect.y() + declared, shift + h - declared};
                break;
            }
            case Element::Kind::Line:
                placed.items << shapeItem(PageItem::Kind::Line, QRectF(x, y, w, 0), e.pen);
                // Lines take no height of their own.
                h = 0;
                break;
            case Element::Kind::Box:
                placed.items << shapeItem(PageItem::Kind::Rect, QRectF(x, y, w, h), e.pen);
                break;
            case Element::Kind::Barcode: {
                // The barcode item carries only the expanded text and its rectangle; no bars are
                // computed here.
                PageItem item = textItem(QRectF(x, y, w, h), expand(e.text, scope), m_font,
                                         Align::Center);
                item.kind = PageItem::Kind::Barcode;
                placed.items << item;
                break;
            }
            case Element::Kind::Signatures:
                placed.items << signatureBoxes(e, x, y, w, scope);
                break;
            }
            placed.height = std::max(placed.height, y + h);
        }
        // A band is never lower than its declared minimum height.
        placed.height = std::max(placed.height, band.minHeight());
        return placed;
    }

    QList<PageItem> signatureBoxes(const Element& e, double x, double y, double w,
                                   const Scope& scope) const {
        QList<PageItem> items;
        // A count below 1 still gives one box, and the boxes share the width equally.
        const int n = std::max(1, e.count);
        const double boxW = w / n;
        const double h = e.rect.height();
        const QFont bold = measure::font(m_layout.fontFamily, m_layout.fontSize, true);
        // Names and titles use the body font; only the heading is bold.
        const double lh = measure::lineHeight(m_font);
        for (int i = 0; i < n; ++i) {
            const QString k = QString::number(i + 1);
            const double bx = x + i * boxW;
            const double inner = boxW - 2 * kPadX;
            // Box k takes DIV k, TTD k and JAB k, so the context's first four signatures fill up
            // to four boxes.
            const QString div = expand(QStringLiteral("{DIV") + k + QLatin1Char('}'), scope);
            const QString ttd = expand(QStringLiteral("{TTD") + k + QLatin1Char('}'), scope);
            const QString jab = expand(QStringLiteral("{JAB") + k + QLatin1Char('}'), scope);
            items << shapeItem(PageItem::Kind::Rect, QRectF(bx, y, boxW, h), e.pen);
            items << textItem(QRectF(bx + kPadX, y + kPadY, inner, lh),
                              measure::cut(bold, div, inner), bold, Align::Center);
            // A rule under the heading line divides each box.
            items << shapeItem(PageItem::Kind::Line, QRectF(bx, y + lh + 2 * kPadY, boxW, 0),
                               e.pen);
            // An empty name still prints its parentheses, with blanks between them, on the line
            // above the title at the foot of the box.
            const QString name = ttd.trimmed().isEmpty()
                                     ? QStringLiteral("(                    )")
                                     : QStringLiteral("( ") + ttd.trimmed() + QStringLiteral(" )");
            items << textItem(QRectF(bx + kPadX, y + h - 2 * lh - kPadY, inner, lh),
                              measure::cut(m_font, name, inner), m_font, Align::Center);
            items << textItem(QRectF(bx + kPadX, y + h - lh - kPadY, inner, lh),
                              measure::cut(m_font, jab, inner), m_font, Align::Center);
        }
        return items;
    }

    Page& page() { return m_doc.pages.last(); }

    void put(Placed placed, double y, double dx = 0) {
        // Items move right by the left margin plus dx (the column across the page) and down to y.
        translate(placed.items, m_layout.margins.left + dx, y);
        page().items << placed.items;
    }

    // The detail lines' columns across the page (Layout::detailColumns): the left edge of the
    // one being filled, relative to the left margin, and the width of a band standing in it.
    double frameX(int frame) const {
        // Example: with 120 mm of columns and a 5 mm gap, the second column starts 125 mm to the
        // right of the left margin.
        return frame * (m_layout.columnsWidth() + m_layout.detailColumnGap);
    }
    double frameX() const { return m_inFrames ? frameX(m_frame) : 0; }
    // Bands in a column across the page are only as wide as the columns; otherwise they span the
    // printable width.
    double frameBandWidth() const { return m_frames > 1 ? m_layout.columnsWidth() : m_width; }

    // Room for `height` below: in this column, the next column of the page, or a new page.
    void ensureRoom(double height) {
        // A fresh page or column accepts anything, even a block taller than itself, so a tall
        // block never opens empty page after empty page; the 0.01 mm absorbs rounding.
        if (m_y + height <= m_bottom + 0.01 || m_pageIsFresh)
            return;
        if (m_inFrames && m_frame + 1 < m_frames) {
            // Records how low this column went, so the summary can later start below the deepest
            // one.
            m_framesBottom = std::max(m_framesBottom, m_y);
            ++m_frame;
            m_y = m_frameTop;
            // The column titles of a column that gets lines, beside those of the first.
            if (m_titlesHeight > 0)
                columnTitlesAt(frameX(m_frame), m_titlesY, m_titlesHeight, m_titleLineHeight);
            m_pageIsFresh = true;
            return;
        }
        startPage(false);
    }

    void startPage(bool first) {
        // The page header repeats on every page and the title band appears only on the first;
        // column titles follow while detail lines or totals may still come.
        m_doc.pages << Page();
        m_frame = 0;
        m_titlesHeight = 0;
        m_y = m_layout.margins.top;
        const Scope scope = baseScope();
        if (!m_layout.pageHeader().isEmpty()) {
            const Placed header = layoutBand(m_layout.pageHeader(), scope);
            put(header, m_y);
            m_y += header.height;
        }
        if (first && !m_layout.title().isEmpty()) {
            const Placed title = layoutBand(m_layout.title(), scope);
            put(title, m_y);
            m_y += title.height;
        }
        if (!m_layout.columns.isEmpty() && !m_detailsDone)
            columnTitles();
        // Further columns across the page start at this same y, below the titles.
        m_frameTop = m_y;
        m_framesBottom = m_y;
        m_pageIsFresh = true;
    }

    void columnTitles() {
        int maxLines = 1;
        for (const Column& c : m_layout.columns)
            maxLines = std::max(maxLines, int(c.title.count(QLatin1Char('\n'))) + 1);
        const double lh = measure::lineHeight(m_titleFont);
        const double h = maxLines * lh + 2 * kPadY;
        // With lines in columns across the page, the further columns get their titles when the
        // first line reaches them.
        columnTitlesAt(frameX(m_frame), m_y, h, lh);
        // Where the titles are, and how high, is kept so that ensureRoom can repeat them at the
        // next column across.
        m_titlesY = m_y;
        m_titlesHeight = h;
        m_titleLineHeight = lh;
        m_y += h;
    }

    void columnTitlesAt(double dx, double y, double h, double lh) {
        for (int i = 0; i < m_layout.columns.size(); ++i) {
            const Column& c = m_layout.columns.at(i);
            const QRectF cell(m_columnX.at(i) + dx, y, c.width, h);
            const QStringList lines = c.title.split(QLatin1Char('\n'));
            double ty = y + (h - lines.size() * lh) / 2;
            for (const QString& line : lines) {
                page().items << textItem(QRectF(cell.x() + kPadX, ty, c.width - 2 * kPadX, lh),
                                         measure::cut(m_titleFont, line, c.width - 2 * kPadX),
                                         m_titleFont, Align::Center);
                ty += lh;
            }
            // With grid lines every title cell is framed; without them, one rule under the titles
            // spans all the columns.
            if (m_layout.gridLines)
                page().items << shapeItem(PageItem::Kind::Rect, cell, 0.25);
        }
        if (!m_layout.gridLines)
            page().items << shapeItem(PageItem::Kind::Line,
                                      QRectF(m_layout.margins.left + dx, y + h,
                                             m_layout.columnsWidth(), 0),
                                      0.25);
    }

    QString cellText(const Column& c, int row, int number) const {
        // A line-number column shows the running number rather than a field.
        if (c.lineNumber)
            return QString::number(number);
        const Fields& f = m_lines;
        // A missing field is logged and leaves the cell empty.
        if (!f.has(c.field)) {
            qWarning() << "report: no column named" << c.field;
            return QString();
        }
        // Without a format the model's display text is used; with one, the raw value is formatted.
        return c.format.isEmpty() ? f.display(row, c.field)
                                  : formatValue(f.raw(row, c.field), c.format);
    }

    // A row of cells under the columns: the detail line or a totals row.
    Placed cellRow(const QStringList& texts, const QFont& font, bool forceRight = false) const {
        Placed placed;
        const double lh = measure::lineHeight(font);
        QList<CellText> cells;
        int maxLines = 1;
        for (int i = 0; i < m_layout.columns.size(); ++i) {
            const Column& c = m_layout.columns.at(i);
            // Figures and dates shrink rather than lose digits; free text is cut.
            const bool shrink = forceRight || c.align == Align::Right || !c.format.isEmpty() ||
                                c.lineNumber;
            cells << fitCell(font, texts.at(i), c.width - 2 * kPadX, c.wrap, shrink);
            maxLines = std::max(maxLines, int(cells.last().lines.size()));
        }
        // The row is as high as its cell with the most lines, plus padding above and below.
        placed.height = maxLines * lh + 2 * kPadY;
        for (int i = 0; i < m_layout.columns.size(); ++i) {
            const Column& c = m_layout.columns.at(i);
            // x is relative to the left margin, which put adds back.
            const double x = m_columnX.at(i) - m_layout.margins.left;
            double ty = kPadY;
            for (const QString& line : cells.at(i).lines) {
                placed.items << textItem(QRectF(x + kPadX, ty, c.width - 2 * kPadX, lh), line,
                                         cells.at(i).font, c.align);
                ty += lh;
            }
            if (m_layout.gridLines)
                placed.items << shapeItem(PageItem::Kind::Rect,
                                          QRectF(x, 0, c.width, placed.height), 0.25);
        }
        return placed;
    }

    void detailRow(int row) {
        // Both counters rise before the texts are made, so the first line is numbered 1.
        ++m_count;
        ++m_number;
        QStringList texts;
        for (const Column& c : m_layout.columns) {
            texts << cellText(c, row, m_number);
            // Sums are kept by upper-cased field name, once for the whole report and once for the
            // current group; line-number columns are never summed.
            if (c.total && !c.lineNumber) {
                const double v = toNumber(m_lines.raw(row, c.field));
                m_sums[c.field.toUpper()] += v;
                m_groupSums[c.field.toUpper()] += v;
            }
        }
        // The row is laid out first, so ensureRoom knows its real height and moves it whole to the
        // next column or page.
        const Placed placed = cellRow(texts, m_font);
        ensureRoom(placed.height);
        put(placed, m_y, frameX());
        m_y += placed.height;
        m_pageIsFresh = false;
    }

    // The totals row: the label over the columns before the first summed one, the sums under
    // their columns.
    Placed totalsRow(const QHash<QString, double>& sums) const {
        const QFont bold = measure::font(m_layout.fontFamily, m_layout.fontSize, true);
        QStringList texts;
        int first = -1;
        for (int i = 0; i < m_layout.columns.size(); ++i) {
            const Column& c = m_layout.columns.at(i);
            if (c.total && first < 0)
                first = i;
            // A column's total format wins over its display format, which wins over the default.
            const QString format = !c.totalFormat.isEmpty() ? c.totalFormat
                                   : !c.format.isEmpty()      ? c.format
                                                              : kDefaultSumFormat;
            texts << (c.total ? formatValue(sums.value(c.field.toUpper()), format) : QString());
        }
        Placed placed = cellRow(texts, bold);
        // Example: with columns starting at 10, 19 and 49 mm and the first sum in the third
        // column, the label takes 39 mm, and the items of the first two columns (left of 39 mm
        // from the row's origin) are dropped. With a sum in the first column, or with no summed
        // column, no label is printed.
        if (first > 0) {
            // One cell for the label instead of the empty ones before the first sum.
            const double labelWidth = m_columnX.at(first) - m_columnX.at(0);
            placed.items.erase(std::remove_if(placed.items.begin(), placed.items.end(),
                                              [&](const PageItem& item) {
                                                  return item.rect.x() <
                                                         labelWidth + m_columnX.at(0) -
                                                             m_layout.margins.left - 0.01;
                                              }),
                               placed.items.end());
            const double lh = measure::lineHeight(bold);
            placed.items << textItem(QRectF(kPadX, kPadY, labelWidth - 2 * kPadX, lh),
                                     m_layout.totalsLabel, bold, Align::Right);
            if (m_layout.gridLines)
                placed.items << shapeItem(PageItem::Kind::Rect,
                                          QRectF(0, 0, labelWidth, placed.height), 0.25);
        }
        return placed;
    }

    void groupFooter(int lastRow) {
        // Its templates see the group's last row, the group's sums and the group's line count.
        Scope scope = baseScope();
        scope.lines = &m_lines;
        scope.row = lastRow;
        scope.sums = &m_groupSums;
        scope.count = m_groupCount;
        Placed block;
        // The totals row and the footer band are stacked into one block, so ensureRoom keeps them
        // together.
        if (m_layout.hasTotals())
            block = totalsRow(m_groupSums);
        if (!m_layout.groupFooter().isEmpty()) {
            Placed band = layoutBand(m_layout.groupFooter(), scope, frameBandWidth());
            translate(band.items, 0, block.height);
            block.items << band.items;
            block.height += band.height;
        }
        ensureRoom(block.height);
        put(block, m_y, frameX());
        m_y += block.height;
    }

    void groupHeader(int row) {
        // Clears the group sums and notes where the group's line count starts, even when there is
        // no header band to place.
        m_groupSums.clear();
        m_groupStartCount = m_count;
        // With numberPerGroup, numbering restarts at 1 in each group.
        if (m_layout.numberPerGroup)
            m_number = 0;
        if (m_layout.groupHeader().isEmpty())
            return;
        Scope scope = baseScope();
        scope.lines = &m_lines;
        scope.row = row;
        // The band sees the group's first row, so it can print the group key.
        const Placed band = layoutBand(m_layout.groupHeader(), scope, frameBandWidth());
        // Keep the header with the first line of its group.
        ensureRoom(band.height + measure::lineHeight(m_font) + 2 * kPadY);
        put(band, m_y, frameX());
        m_y += band.height;
    }

    void details() {
        const int rows = m_lines.rowCount();
        const bool grouped = !m_layout.groupField.isEmpty();
        QString group;
        for (int row = 0; row < rows; ++row) {
            if (grouped) {
                // Groups are runs of equal display text in row order, so the rows must already be
                // sorted by the group field; a key that comes back later opens a new group.
                const QString key = m_lines.display(row, m_layout.groupField);
                if (row == 0 || key != group) {
                    if (row > 0) {
                        // The group count is the number of lines since its header, set before the
                        // footer is placed.
                        m_groupCount = m_count - m_groupStartCount;
                        groupFooter(row - 1);
                    }
                    groupHeader(row);
                    group = key;
                }
            }
            detailRow(row);
        }
        // The last group is closed after the loop; an empty model places neither a header nor a
        // footer.
        if (grouped && rows > 0) {
            m_groupCount = m_count - m_groupStartCount;
            groupFooter(rows - 1);
        }
        // A totals row that starts a page keeps the column titles above it.
        m_detailsDone = !m_layout.hasTotals();
    }

    // Totals and summary stay together on one page. With the lines in columns across the page
    // the totals row ends the last column and the summary spans the page below all columns.
    void finish() {
        // Several columns across the page.
        if (m_frames > 1) {
            if (m_layout.hasTotals() && !m_layout.columns.isEmpty()) {
                const Placed totals = totalsRow(m_sums);
                ensureRoom(totals.height);
                put(totals, m_y, frameX());
                m_y += totals.height;
                m_pageIsFresh = false;
            }
            // From here on, new pages get no column titles.
            m_detailsDone = true;
            // The summary starts below the deepest column on this page, not only below the last
            // one.
            m_y = std::max(m_y, m_framesBottom);
            // Leaving the frames makes frameX 0, so the summary starts at the left margin.
            m_inFrames = false;
            if (m_layout.summary().isEmpty())
                return;
            const Placed summary = layoutBand(m_layout.summary(), baseScope());
            ensureRoom(summary.height);
            put(summary, m_y);
            m_y += summary.height;
            return;
        }
        // With a single column of lines, totals and summary form one block, so ensureRoom moves
        // them together.
        Placed block;
        if (m_layout.hasTotals() && !m_layout.columns.isEmpty())
            block = totalsRow(m_sums);
        if (!m_layout.summary().isEmpty()) {
            Placed band = layoutBand(m_layout.summary(), baseScope());
            translate(band.items, 0, block.height);
            block.items << band.items;
            block.height += band.height;
        }
        // Nothing is placed when there are no totals and no summary band.
        if (block.items.isEmpty())
            return;
        ensureRoom(block.height);
        put(block, m_y);
        m_y += block.height;
    }

    void addPageFooters() {
        if (m_layout.pageFooter().isEmpty())
            return;
        const int pages = int(m_doc.pages.size());
        for (int i = 0; i < pages; ++i) {
            // Each page gets its own number and the page count, placed at m_bottom, the room
            // reserved in run.
            Placed footer = layoutBand(m_layout.pageFooter(), footerScope(i + 1, pages));
            translate(footer.items, m_layout.margins.left, m_bottom);
            m_doc.pages[i].items << footer.items;
        }
    }

    const Layout& m_layout;
    Fields m_lines;
    Fields m_header;
    QVariantMap m_values;
    QVariantMap m_context;
    int m_headerRow = 0;
    ReportDocument m_doc;
    QFont m_font;
    QFont m_titleFont;
    double m_width = 0;
    QList<double> m_columnX;
    double m_footerHeight = 0;
    double m_bottom = 0;
    double m_y = 0;
    bool m_pageIsFresh = true; // nothing placed yet in this page (or column of the lines)
    bool m_detailsDone = false;
    // Initialised from m_layout, which is declared before it; a detailColumns below 1 counts as
    // one column.
    const int m_frames = std::max(1, m_layout.detailColumns);
    int m_frame = 0;
    bool m_inFrames = true;     // placing the detail lines, their groups and totals
    double m_frameTop = 0;      // where the lines' columns start on this page
    double m_framesBottom = 0;  // the lowest of the columns already filled on this page
    double m_titlesY = 0;       // the column titles of this page: where, and how high
    double m_titlesHeight = 0;  // (0: none on this page)
    double m_titleLineHeight = 0;
    // m_count counts every line placed; m_number is the printed running number, which may restart
    // in each group.
    int m_count = 0;
    int m_number = 0;
    int m_groupCount = 0;
    int m_groupStartCount = 0;
    // Keys are upper-cased field names.
    QHash<QString, double> m_sums;
    QHash<QString, double> m_groupSums;
};

} // namespace

// The text and barcode items in reading order: items whose tops lie within 0.5 mm of each other
// count as one line and are taken left to right.
QStringList Page::texts() const {
    QList<const PageItem*> texts;
    for (const PageItem& item : items)
        if (item.kind == PageItem::Kind::Text || item.kind == PageItem::Kind::Barcode)
            texts << &item;
    std::stable_sort(texts.begin(), texts.end(), [](const PageItem* a, const PageItem* b) {
        if (std::abs(a->rect.y() - b->rect.y()) > 0.5)
            return a->rect.y() < b->rect.y();
        return a->rect.x() < b->rect.x();
    });
    QStringList out;
    for (const PageItem* item : texts)
        out << item->text;
    return out;
}

ReportDocument buildReport(const Layout& layout, const ReportData& data,
                           const ReportContext& context) {
    // Each call builds with a fresh Builder, so nothing carries over between reports.
    return Builder(layout, data, context).run();
}

namespace measure {

QFont font(const QString& family, double pointSize, bool bold, bool italic, bool underline) {
    QFont f(family);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    // Unhinted outlines scale the same on every device, so measured text fits when painted.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

double width(const QFont& font, const QString& text) {
    return pxToMm(QFontMetricsF(font, measureDevice()).horizontalAdvance(text));
}

double lineHeight(const QFont& font) {
    return pxToMm(QFontMetricsF(font, measureDevice()).height());
}

QString cut(const QFont& font, const QString& text, double widthMm) {
    const QFontMetricsF fm(font, measureDevice());
    // The limit is converted to pixels of the 1200 dpi device; for example, 10 mm is about 472
    // pixels.
    const double limit = widthMm * kMeasureDpi / 25.4;
    if (fm.horizontalAdvance(text) <= limit)
        return text;
    qsizetype n = text.size();
    // Characters are dropped from the end, with one measurement each, until the rest fits; the
    // result may be empty.
    while (n > 0 && fm.horizontalAdvance(text.left(n)) > limit)
        --n;
    // Never leave half of a surrogate pair.
    if (n > 0 && text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

QStringList wrap(const QFont& font, const QString& text, double widthMm) {
    QStringList lines;
    QString current;
    const auto fits = [&](const QString& s) { return width(font, s) <= widthMm; };
    // Words are split at spaces, with runs of spaces counting as one; lines are filled greedily.
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
        if (fits(candidate)) {
            current = candidate;
            continue;
        }
        if (!current.isEmpty())
            lines << current;
        current = word;
        // A word longer than the line is broken inside.
        while (!fits(current)) {
            QString head = cut(font, current, widthMm);
            // When not even one character fits, one is taken anyway, so the loop always advances.
            if (head.isEmpty())
                head = current.left(1);
            lines << head;
            current = current.mid(head.size());
        }
    }
    // Empty text still gives one empty line, so a wrapped cell is never zero lines high.
    if (!current.isEmpty() || lines.isEmpty())
        lines << current;
    return lines;
}

} // namespace measure

} // namespace report
