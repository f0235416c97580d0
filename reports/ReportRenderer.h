#pragma once

#include "reports/ReportEngine.h"

#include <QImage>
#include <QPageLayout>
#include <QString>

class QPainter;
class QPrinter;

namespace report {

// The paper of a report as Qt's printing and PDF writing take it, without margins (the layout
// keeps its own).
QPageLayout pageLayout(const ReportDocument& doc);

// Paints one page on a painter whose device has `dpi` dots per inch, the page's top left corner
// at the painter's origin.
void paintPage(QPainter& painter, const ReportDocument& doc, int page, double dpiX, double dpiY);

// One page as a picture at the given resolution (the preview).
QImage renderPage(const ReportDocument& doc, int page, double dpi);

// Writes every page to a PDF file. Returns false and sets `error` when the file cannot be
// written.
bool writePdf(const ReportDocument& doc, const QString& path, QString* error = nullptr);

// Prints every page (or the pages from..to, 1-based) on an already chosen printer.
bool printPages(const ReportDocument& doc, QPrinter& printer, int fromPage = 0, int toPage = 0);

} // namespace report
