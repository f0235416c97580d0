#pragma once

#include "reports/ReportEngine.h"

#include <functional>

class QWidget;

namespace report {

class ReportPreview;

// A printout as a window hands it over: its layout, what fills it, and where the context comes
// from. `context` is called at every printout, so the printed-by line and the company header are
// read at that moment (the window re-reads QTime in it).
struct Printout {
    Layout layout;
    ReportData data;
    std::function<ReportContext()> context;

    ReportDocument build() const;
};

// Shows the print preview (zoom, paging, print, save as PDF). The pages are laid out at once:
// the preview keeps no pointer to the models, which may go when this returns. The preview
// deletes itself when closed; it is returned so that the caller may show it modally or look at
// it.
ReportPreview* preview(const Printout& printout, QWidget* parent);

// Prints straight to the default printer. Shows a message and returns false when there is none
// or printing fails.
bool printDirect(const Printout& printout, QWidget* parent);

// Writes the printout to a PDF file; false on a file error.
bool savePdf(const Printout& printout, const QString& path, QString* error = nullptr);

// "&Print" on the input tab of a document window: the paper height from "Ukuran Ketas" ("A4"
// 297 mm, "A5" 140 mm, width 210 mm), then the preview when "Preview" is checked, otherwise the
// printer. Windows without the paper choice call preview() with their layout's own paper.
ReportPreview* printDocument(Printout printout, const QString& paperChoice, bool previewChecked,
                             QWidget* parent);

} // namespace report
