/*
 * Turns a DbGrid and its data set into exports, browse reports and printed documents. FieldNames
 * puts a proxy in front of the grid model so the report engine finds columns by field name.
 * columnsOf derives report columns from the grid's visible fields, with widths in millimetres and
 * the data set's formats. exportBrowse maps the export style to a format, file extension and title
 * and footer settings. printBrowse and designBrowse fill a BrowseReport's columns from the grid
 * only while it has none, so a designed layout is kept. The barcode helpers wrap
 * report::BarcodeLabel.
 */
#include "documents/DocumentOutput.h"

#include "data/DataSet.h"
#include "reports/Barcode.h"
#include "reports/BrowseDesignDialog.h"
#include "reports/BrowseReport.h"
#include "reports/ReportOutput.h"
#include "reports/ReportPreview.h"
#include "reports/TableExport.h"
#include "widgets/DbGrid.h"

#include <QHeaderView>
#include <QIdentityProxyModel>

namespace DocumentOutput {

namespace {

// The report engine finds columns by the field name a model gives under its own role; a data set
// answers under its role. This adapter answers both, so columns are found by field, not title.
class FieldNames : public QIdentityProxyModel {
public:
    explicit FieldNames(QAbstractItemModel* source) { setSourceModel(source); }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // Only horizontal headers asked for the report's field name role are translated; if the
        // data set gives no name, the ordinary header answer is used.
        if (orientation == Qt::Horizontal && role == report::FieldNameRole && sourceModel()) {
            const QVariant name =
                sourceModel()->headerData(section, orientation, DataSet::FieldNameRole);
            if (name.isValid())
                return name;
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

// At 96 pixels per inch and 25.4 mm per inch, one pixel is about 0.2646 mm.
constexpr double kMmPerPixel = 25.4 / 96;

QList<report::BrowseColumn> columnsOf(const DbGrid& grid) {
    QList<report::BrowseColumn> columns;
    const DataSet* ds = grid.dataSet();
    for (const QString& field : grid.visibleFields()) {
        report::BrowseColumn c;
        c.field = field;
        c.title = grid.titleOf(field);
        const int column = grid.columnOfField(field);
        if (column >= 0)
            c.width = std::max(8.0, grid.horizontalHeader()->sectionSize(column) * kMmPerPixel);
        if (const Field* f = ds ? ds->findField(field) : nullptr) {
            c.format = f->displayFormat;
            // Numeric fields are right-aligned; fields the data set doesn't know keep the default
            // alignment and no format.
            if (f->isNumeric())
                c.align = report::Align::Right;
        }
        columns << c;
    }
    return columns;
}

} // namespace

QWidget* createBarcode(QWidget* parent) {
    return new report::BarcodeLabel(parent);
}

void setBarcodeText(QWidget* barcode, const QString& text) {
    // A widget that is not a BarcodeLabel is left unchanged.
    if (auto* label = qobject_cast<report::BarcodeLabel*>(barcode))
        label->setText(text);
}

bool exportBrowse(QWidget* parent, const DbGrid& grid, bool open, const BrowseExport& request) {
    using Style = DocumentVariants::Export;
    // The proxy lives on the stack, so it only exists for the exportTable call below.
    FieldNames model(grid.model());
    report::ExportRequest r;
    // A closed data set or a grid without a model exports with no model at all.
    r.model = open && grid.model() ? &model : nullptr;
    r.title = request.title;
    QVariantList footer;
    for (const QString& field : grid.visibleFields()) {
        r.columns << report::ExportColumn{field, grid.titleOf(field), QString()};
        footer << grid.footerText(field);
    }
    // The footer is sent only if at least one footer cell has text.
    bool anyFooter = false;
    for (const QVariant& f : std::as_const(footer))
        anyFooter = anyFooter || !f.toString().isEmpty();
    if (anyFooter)
        r.footer = footer;
    switch (request.style) {
    case Style::SylkFull:
        r.fileName = request.fileName + QStringLiteral(".xlK");
        break;
    case Style::SylkRowsOnly:
        r.titles = false;
        // Rows only: neither titles nor a footer, even if the grid shows footer text.
        r.footer.clear();
        r.fileName = request.fileName + QStringLiteral(".xlK");
        break;
    case Style::SylkAskToOpen:
        r.askToOpen = true;
        r.fileName = request.fileName + QStringLiteral(".xlK");
        break;
    case Style::Html:
        r.format = report::ExportFormat::Html;
        r.fileName = request.fileName + QStringLiteral(".html");
        break;
    }
    // Only the SYLK styles get the Excel file filter; HTML keeps the request's default.
    if (request.style != Style::Html)
        r.filter = QStringLiteral("Excel files (*.XLK)");
    return report::exportTable(parent, r);
}

void destroyBrowseReport(report::BrowseReport* report) {
    delete report;
}

BrowseReportPtr newBrowseReport() {
    return BrowseReportPtr(new report::BrowseReport);
}

QWidget* printBrowse(QWidget* parent, report::BrowseReport& report, const DbGrid& grid,
                     const QString& caption, const QDate& from, const QDate& to,
                     const std::function<report::ReportContext()>& context) {
    report.caption = caption;
    report.period = report::BrowseReport::periodText(from, to);
    // Columns are taken from the grid only once; after that the report's own columns, including
    // designed ones, are used.
    if (report.columns.isEmpty())
        report.columns = columnsOf(grid);
    FieldNames model(grid.model());
    return report::preview(report.printout(&model, context), parent);
}

QWidget* designBrowse(QWidget* parent, report::BrowseReport& report, const DbGrid& grid) {
    if (report.columns.isEmpty())
        report.columns = columnsOf(grid);
    auto* dialog = new report::BrowseDesignDialog(report, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

QWidget* printDocument(QWidget* parent, const report::Printout& printout, bool paperChoice,
                       const QString& paper, bool preview) {
    // Without paper choice the printout goes straight to preview, and the paper and preview
    // arguments are ignored.
    if (!paperChoice)
        return report::preview(printout, parent);
    return report::printDocument(printout, paper, preview, parent);
}

} // namespace DocumentOutput
