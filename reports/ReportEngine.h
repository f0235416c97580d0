#pragma once

#include "reports/Barcode.h"

#include "reports/ReportContext.h"
#include "reports/ReportLayout.h"

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QVariantMap>

class QAbstractItemModel;

namespace report {

// Models name their columns through the horizontal header: this role first (the one DataSet
// answers with the field name), then the display role (a plain SQL query model's header is the
// field name). Names compare case-insensitively.
inline constexpr int FieldNameRole = Qt::UserRole + 1;

// What a layout is filled with.
struct ReportData {
    const QAbstractItemModel* lines = nullptr;  // the detail lines, one per row
    const QAbstractItemModel* header = nullptr; // the document header record
    int headerRow = 0;
    QVariantMap values; // further named values ({NAMA_DIVISI}, {PERIODE}, ...)
};

// A laid-out page: everything at its place in millimetres from the page's top left corner.
struct PageItem {
    enum class Kind { Text, Line, Rect, Barcode };
    Kind kind = Kind::Text;
    QRectF rect;
    QString text;
    QFont font;
    Align align = Align::Left;
    double pen = 0.25;
    Symbology symbology = Symbology::Code128; // of a barcode
};

struct Page {
    QList<PageItem> items;
    // The page's texts, top to bottom and left to right, one line each.
    QStringList texts() const;
};

// A report broken into pages, ready to be painted on the screen, a printer or a PDF file.
struct ReportDocument {
    QString name;
    QSizeF pageSize; // mm, as the paper lies
    Orientation orientation = Orientation::Portrait;
    PaperSize paper;
    QList<Page> pages;
};

ReportDocument buildReport(const Layout& layout, const ReportData& data,
                           const ReportContext& context);

// Text measuring in millimetres, the same for layout and painting on any device.
namespace measure {
QFont font(const QString& family, double pointSize, bool bold = false, bool italic = false,
           bool underline = false);
double width(const QFont& font, const QString& text);
double lineHeight(const QFont& font);
// Lines that fit the width, broken at blanks where possible, inside words where not.
QStringList wrap(const QFont& font, const QString& text, double widthMm);
// The longest start of the text that fits the width, cut at a whole character.
QString cut(const QFont& font, const QString& text, double widthMm);
} // namespace measure

} // namespace report
