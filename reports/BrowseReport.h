#pragma once

#include "reports/ReportContext.h"
#include "reports/ReportOutput.h"

#include <QList>
#include <functional>
#include <QString>

class QTableView;
class QWidget;

namespace report {

struct BrowseColumn {
    BrowseColumn() = default;
    BrowseColumn(const QString& fieldName, const QString& titleText, double widthMm,
                 const QString& displayFormat = QString())
        : field(fieldName), title(titleText), width(widthMm), format(displayFormat) {}
    BrowseColumn& right() { align = Align::Right; return *this; }
    BrowseColumn& sum() { total = true; return *this; }

    QString field;
    QString title;
    double width = 25; // mm
    QString format;    // empty = the model's display text
    Align align = Align::Left;
    bool visible = true;
    bool total = false; // summed at the end of the list
};

// The list printout of a browse tab: a title band with the company, the window caption as report
// name, the period and the printed-by line; a numbered line per row under the grid's columns;
// "Hal : " and the page number at the foot of every page. A window keeps one for its lifetime;
// "Design" changes it until the window closes.
class BrowseReport {
public:
    QString caption;           // the window caption
    QString period;            // "Tgl. Awal" + " s/d " + "Tgl. Akhir"
    QList<BrowseColumn> columns;
    QString fontFamily = QStringLiteral("Arial");
    double fontSize = 8;
    double titleFontSize = 8;  // column titles
    int signatureCount = 0;    // signature boxes after the list (DIV/TTD/JAB of the context)
    // Boxes with fixed captions in place of the context's (heading, name, title), read when
    // printing; `signatureCount` boxes of them are printed.
    std::function<QList<Signature>()> fixedSignatures;
    PaperSize paper = PaperA4;
    // Portrait unless the columns need the width of a landscape page.
    bool autoLandscape = true;
    // The rows in this many columns across the page (down the first, then the next; see
    // Layout::detailColumns), each with the numbered columns.
    int detailColumns = 1;

    // The columns a grid shows, in its order, with its titles and widths (pixels at 96 dpi).
    static QList<BrowseColumn> columnsFromView(const QTableView& view);

    // The period text of the title band: "01/03/2024 s/d 31/03/2024".
    static QString periodText(const QDate& from, const QDate& to);

    Layout layout() const;
    Printout printout(const QAbstractItemModel* model,
                      std::function<ReportContext()> context) const;
};

} // namespace report
