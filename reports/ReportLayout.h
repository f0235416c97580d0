#pragma once

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

// The declarative description of a printout: paper, bands with their texts, and the columns of
// the detail lines. A window declares its layouts with it in a few lines; the engine
// (ReportEngine.h) pours the rows into it and breaks it into pages.
//
// Texts are templates: "{NAME}" is replaced by the value of NAME, looked up in this order: the
// current line (group bands), the header record, the extra values, the report context
// (PERUSAHAAN, VUSER_CETAK, DOC_ISO, DIV1, TTD1, JAB1, ...). "{NAME|format}" formats the value
// with a display format ("{TGL|dd/mm/yyyy}", "{QTY1|#,0.00}"). Special names: PAGE, PAGES
// (known in the page footer only), COUNT (lines printed so far, in group footers: lines of the group), SUM.FIELD (sum of FIELD over
// all lines, in group footers over the group). "{{" writes a brace.
namespace report {

enum class Align { Left, Center, Right };

struct PaperSize {
    double widthMm = 210;
    double heightMm = 297;
    friend bool operator==(const PaperSize&, const PaperSize&) = default;
};

inline constexpr PaperSize PaperA4{210, 297};
inline constexpr PaperSize PaperA5{210, 140};      // the mill's "A5": half an A4 sheet across
inline constexpr PaperSize PaperHalfLetter{210, 139.7}; // 8.27 x 5.5 inch continuous forms

// "Ukuran Ketas" of the document windows: "A4" or anything else ("A5", the preselected choice).
inline PaperSize paperFromChoice(const QString& choice) {
    return choice.trimmed().compare(QLatin1String("A4"), Qt::CaseInsensitive) == 0 ? PaperA4
                                                                                  : PaperA5;
}

enum class Orientation { Portrait, Landscape };

struct Margins {
    double left = 10, top = 8, right = 10, bottom = 8;
};

// How one text of a band looks, declared in a chain: Style().size(11).bold().center().
struct Style {
    Style& size(double points) { pointSize = points; return *this; }
    Style& bold() { isBold = true; return *this; }
    Style& italic() { isItalic = true; return *this; }
    Style& underline() { isUnderline = true; return *this; }
    Style& center() { alignment = Align::Center; return *this; }
    Style& right() { alignment = Align::Right; return *this; }
    Style& wrap() { wraps = true; return *this; }
    Style& frame() { framed = true; return *this; }
    Style& height(double mm) { minHeight = mm; return *this; }
    Style& family(const QString& name) { fontFamily = name; return *this; }

    double pointSize = 0; // 0 = the layout's font size
    bool isBold = false;
    bool isItalic = false;
    bool isUnderline = false;
    Align alignment = Align::Left;
    bool wraps = false;   // break into lines and let the band grow; otherwise cut at the box
    bool framed = false;  // a box around the text
    double minHeight = 0; // mm; 0 = one line of the font
    QString fontFamily;   // empty = the layout's font family
};

struct Element {
    enum class Kind { Text, Line, Box, Barcode, Signatures };
    Kind kind = Kind::Text;
    QRectF rect; // mm, relative to the band's top left corner
    QString text;
    Style style;
    int count = 0;      // signature boxes
    double pen = 0.25;  // line width in mm
};

class Band {
public:
    // Minimum height in mm; the band grows to hold its elements.
    Band& height(double mm);
    Band& text(double x, double y, double width, const QString& tmpl, const Style& style = {});
    // A caption and a value in two boxes: "No. Nota" at x, ": {NO_NOTA}" at x + labelWidth.
    Band& field(double x, double y, double labelWidth, double width, const QString& label,
                const QString& valueTmpl, const Style& style = {});
    Band& line(double x1, double y, double x2, double pen = 0.25);
    Band& box(double x, double y, double width, double height, double pen = 0.25);
    // Code 128 of the expanded text with the plain text under the bars.
    Band& barcode(double x, double y, double width, double height, const QString& tmpl);
    // The company name (bold), address and telephone lines from the report context, in the
    // given family (empty: the layout's, which should then be the default "Arial").
    Band& companyHeader(double x, double y, double width, double size = 0,
                        const QString& family = QString());
    // `count` signature boxes side by side across the width: heading DIVn, room to sign, the
    // name TTDn in brackets, the title JABn.
    Band& signatures(double y, int count, double boxHeight = 24, double x = 0, double width = 0);

    bool isEmpty() const { return m_elements.isEmpty() && m_height <= 0; }
    double minHeight() const { return m_height; }
    const QList<Element>& elements() const { return m_elements; }

private:
    double m_height = 0;
    QList<Element> m_elements;
};

// One column of the detail lines.
struct Column {
    Column() = default;
    Column(const QString& fieldName, const QString& titleText, double widthMm)
        : field(fieldName), title(titleText), width(widthMm) {}
    // The running line number, from 1.
    static Column number(const QString& title = QStringLiteral("NO"), double width = 8) {
        Column c(QString(), title, width);
        c.lineNumber = true;
        c.align = Align::Center;
        return c;
    }

    Column& fmt(const QString& f) { format = f; return *this; }
    Column& right() { align = Align::Right; return *this; }
    Column& center() { align = Align::Center; return *this; }
    Column& wrapped() { wrap = true; return *this; }
    Column& sum() { total = true; return *this; }
    Column& sumFmt(const QString& f) { total = true; totalFormat = f; return *this; }

    QString field;   // name of the model column
    QString title;   // "\n" starts a second title line
    double width = 20; // mm
    QString format;  // display format; empty = the model's own display text
    Align align = Align::Left;
    bool wrap = false;  // long text wraps and the line grows; otherwise it is cut at the cell
    bool total = false; // summed in the totals row of the summary and the group footers
    QString totalFormat; // the totals row's display format; empty = `format`
    bool lineNumber = false;
};

class Layout {
public:
    PaperSize paper = PaperA4;
    Orientation orientation = Orientation::Portrait;
    Margins margins;
    QString fontFamily = QStringLiteral("Arial");
    double fontSize = 8;        // points, for lines and texts without their own size
    double titleFontSize = 0;   // column titles; 0 = fontSize
    bool gridLines = true;      // boxes around column titles and cells
    QString totalsLabel = QStringLiteral("TOTAL");
    bool numberPerGroup = false; // restart the line number in every group
    QString groupField;          // group header and footer whenever its value changes
    // The detail lines in this many columns across the page: the lines run down the first
    // column to the foot of the page, then down the next one, then on to the next page. Every
    // column with lines has the column titles; group bands and the totals row stand in the
    // column they fall into (their texts as wide as one column); the summary spans the page
    // below all of them.
    int detailColumns = 1;
    double detailColumnGap = 5; // mm between two of them
    QList<Column> columns;
    QString name;                // document title of the PDF and the print job

    // Printed once at the top of the first page.
    Band& title() { return m_title; }
    // Printed at the top of every page, above the column titles.
    Band& pageHeader() { return m_pageHeader; }
    Band& groupHeader() { return m_groupHeader; }
    Band& groupFooter() { return m_groupFooter; }
    // Printed once after the last line, below the totals row; never split across pages.
    Band& summary() { return m_summary; }
    // Printed at the bottom of every page.
    Band& pageFooter() { return m_pageFooter; }

    const Band& title() const { return m_title; }
    const Band& pageHeader() const { return m_pageHeader; }
    const Band& groupHeader() const { return m_groupHeader; }
    const Band& groupFooter() const { return m_groupFooter; }
    const Band& summary() const { return m_summary; }
    const Band& pageFooter() const { return m_pageFooter; }

    Layout& column(const Column& c) { columns << c; return *this; }
    bool hasTotals() const;
    // Paper size as it lies: width and height swapped for landscape.
    QSizeF pageSize() const;
    double printableWidth() const { return pageSize().width() - margins.left - margins.right; }
    double columnsWidth() const;
    // The width one column of the detail lines may take: the printable width shared by
    // `detailColumns` with the gaps between them.
    double detailColumnRoom() const;

private:
    Band m_title, m_pageHeader, m_groupHeader, m_groupFooter, m_summary, m_pageFooter;
};

} // namespace report
