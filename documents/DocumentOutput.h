#pragma once

#include "documents/DocumentDef.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <memory>

class DbGrid;
class QAbstractItemModel;
class QWidget;
namespace report {
class BrowseReport;
struct ReportContext;
} // namespace report

// Everything a document window prints, exports or draws as a barcode goes through here, so the
// window itself only says what to print.
namespace DocumentOutput {

// The document number with its Code 128 bars.
QWidget* createBarcode(QWidget* parent);
void setBarcodeText(QWidget* barcode, const QString& text);

// "&Export" of the browse in the window's style. `open` is false while the browse is not loaded.
struct BrowseExport {
    DocumentVariants::Export style = DocumentVariants::Export::SylkFull;
    QString title;    // the export title the window sets
    QString fileName; // proposed name without extension
};
bool exportBrowse(QWidget* parent, const DbGrid& grid, bool open, const BrowseExport& request);

// The list printout a window keeps for its lifetime ("Design" changes it until it closes).
void destroyBrowseReport(report::BrowseReport* report);
struct BrowseReportDeleter {
    void operator()(report::BrowseReport* r) const { destroyBrowseReport(r); }
};
using BrowseReportPtr = std::unique_ptr<report::BrowseReport, BrowseReportDeleter>;
BrowseReportPtr newBrowseReport();
// "&Print" on the browse tab: the preview of the loaded rows.
QWidget* printBrowse(QWidget* parent, report::BrowseReport& report, const DbGrid& grid,
                     const QString& caption, const QDate& from, const QDate& to,
                     const std::function<report::ReportContext()>& context);
// "Design": the designer of that printout, shown without blocking (tests answer it).
QWidget* designBrowse(QWidget* parent, report::BrowseReport& report, const DbGrid& grid);

// "&Print" on the input tab. With the paper choice: "A4"/"A5" and the preview or the printer;
// without it the preview on the layout's own paper.
QWidget* printDocument(QWidget* parent, const report::Printout& printout, bool paperChoice,
                       const QString& paper, bool preview);

} // namespace DocumentOutput
