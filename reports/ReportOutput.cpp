/*
 * Turns a Printout into a laid-out document and sends it to the preview dialog, the default
 * printer or a PDF file. Each output calls build() afresh, so the context function runs once per
 * output and the printed-by and company lines are read at that moment. printDocument first
 * replaces the layout's paper with the window's paper choice, then picks the preview or the
 * printer.
 */
#include "reports/ReportOutput.h"

#include "data/Messages.h"
#include "reports/ReportPreview.h"
#include "reports/ReportRenderer.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace report {

ReportDocument Printout::build() const {
    // Without a context function the report is built with a default-constructed ReportContext.
    return buildReport(layout, data, context ? context() : ReportContext());
}

ReportPreview* preview(const Printout& printout, QWidget* parent) {
    auto* dialog = new ReportPreview(printout.build(), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}

bool printDirect(const Printout& printout, QWidget*) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        Messages::error(QStringLiteral("Printer tidak ditemukan !"));
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    if (!printPages(printout.build(), printer)) {
        Messages::error(QStringLiteral("Gagal mencetak ke printer !"));
        return false;
    }
    return true;
}

bool savePdf(const Printout& printout, const QString& path, QString* error) {
    return writePdf(printout.build(), path, error);
}

ReportPreview* printDocument(Printout printout, const QString& paperChoice, bool previewChecked,
                             QWidget* parent) {
    printout.layout.paper = paperFromChoice(paperChoice);
    if (previewChecked)
        return preview(printout, parent);
    // printDirect already shows its own error message; nullptr tells the caller that no preview
    // was opened.
    printDirect(printout, parent);
    return nullptr;
}

} // namespace report
