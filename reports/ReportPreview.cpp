/*
 * A dialog that shows one laid-out page at a time as a pixmap in a scroll area, with a toolbar for
 * printing, saving as PDF, paging and zoom. The paging buttons, the page spin box and the keys all
 * go through showPage, which clamps the page number and renders; the zoom combo box goes through
 * setZoom. render() paints the current page at the resolution dpi() derives from m_zoom and the
 * viewport size, and the viewport's resize events re-render the fitted zooms. The document is held
 * by value, so printing and saving use exactly the pages on screen.
 */
#include "reports/ReportPreview.h"

#include "data/Messages.h"
#include "reports/FileDialogs.h"
#include "reports/ReportRenderer.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace report {

namespace {
// The resolution that counts as 100 %: at 96 dots per inch a 210 mm wide page is about 794 pixels
// wide.
constexpr double kScreenDpi = 96;
}

ReportPreview::ReportPreview(ReportDocument doc, QWidget* parent)
    : QDialog(parent), m_doc(std::move(doc)) {
    setWindowTitle(m_doc.name.isEmpty() ? QStringLiteral("Preview") : m_doc.name);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);

    auto* bar = new QToolBar(this);
    bar->addAction(QStringLiteral("Cetak"), this, &ReportPreview::printPages);
    bar->addAction(QStringLiteral("Simpan PDF"), this, &ReportPreview::savePdf);
    bar->addSeparator();
    bar->addAction(QStringLiteral("|<"), this, [this] { showPage(0); });
    bar->addAction(QStringLiteral("<"), this, [this] { showPage(m_page - 1); });
    m_pageBox = new QSpinBox(bar);
    // The range needs a maximum of at least 1, so a document without pages still gets a valid spin
    // box.
    m_pageBox->setRange(1, std::max(1, pageCount()));
    bar->addWidget(m_pageBox);
    m_pageCount = new QLabel(QStringLiteral(" / %1 ").arg(pageCount()), bar);
    bar->addWidget(m_pageCount);
    bar->addAction(QStringLiteral(">"), this, [this] { showPage(m_page + 1); });
    bar->addAction(QStringLiteral(">|"), this, [this] { showPage(pageCount() - 1); });
    bar->addSeparator();
    m_zoomBox = new QComboBox(bar);
    // The item data is the value setZoom receives, and setZoom finds the item back from it with
    // findData.
    m_zoomBox->addItem(QStringLiteral("Lebar Halaman"), 0);
    m_zoomBox->addItem(QStringLiteral("Satu Halaman"), -1);
    for (const int z : {50, 75, 100, 125, 150, 200})
        m_zoomBox->addItem(QStringLiteral("%1 %").arg(z), z);
    bar->addWidget(m_zoomBox);
    bar->addSeparator();
    bar->addAction(QStringLiteral("Tutup"), this, &QDialog::close);

    m_view = new QLabel;
    m_view->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_view);
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // A scroll bar that came and went with the fitted page's height would change the room the
    // page is fitted to, and the page with it.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_scroll, 1);

    // The spin box counts from 1 and showPage counts from 0.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int v) { showPage(v - 1); });
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this,
            [this](int i) { setZoom(m_zoomBox->itemData(i).toInt()); });
    // Watching the viewport lets eventFilter re-render the fitted zooms whenever the room for the
    // page changes.
    m_scroll->viewport()->installEventFilter(this);
    resize(900, 700);
    render();
}

void ReportPreview::showPage(int page) {
    // Out-of-range requests clamp to the first or last page, so "<" on page 0 or ">" on the last
    // page re-renders the same page; with no pages p is 0.
    const int p = std::clamp(page, 0, std::max(0, pageCount() - 1));
    m_page = p;
    // Without the blocker, setValue would emit valueChanged and call showPage a second time.
    const QSignalBlocker block(m_pageBox);
    m_pageBox->setValue(p + 1);
    render();
    // Every newly shown page starts scrolled to its top.
    m_scroll->verticalScrollBar()->setValue(0);
}

void ReportPreview::setZoom(int percent) {
    m_zoom = percent;
    // The combo box is moved to the matching item without firing currentIndexChanged, which would
    // call setZoom again; a percentage that is not in the list leaves the combo box as it is.
    const int index = m_zoomBox->findData(percent);
    if (index >= 0 && index != m_zoomBox->currentIndex()) {
        const QSignalBlocker block(m_zoomBox);
        m_zoomBox->setCurrentIndex(index);
    }
    render();
}

double ReportPreview::dpi() const {
    const QSizeF mm = m_doc.pageSize;
    // 24 pixels are kept back on each axis so that a fitted page does not touch the viewport's
    // edges.
    const QSize room = m_scroll->viewport()->size() - QSize(24, 24);
    if (m_zoom > 0)
        return kScreenDpi * m_zoom / 100.0;
    // The dots per inch that make the page width fill the room: 800 free pixels across 210 mm give
    // 800 × 25.4 / 210 ≈ 96.8.
    const double byWidth = room.width() * 25.4 / mm.width();
    if (m_zoom == 0)
        return std::max(20.0, byWidth);
    // The whole page takes the smaller of the width fit and the height fit, so both sides fit; 20
    // dpi is the floor for a very small window.
    return std::max(20.0, std::min(byWidth, room.height() * 25.4 / mm.height()));
}

QImage ReportPreview::pageImage() const { return renderPage(m_doc, m_page, dpi()); }

void ReportPreview::render() {
    // With no pages the label shows a dash, and no page image is rendered.
    if (pageCount() == 0) {
        m_view->setText(QStringLiteral("-"));
        return;
    }
    m_view->setPixmap(QPixmap::fromImage(pageImage()));
}

void ReportPreview::printPages() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(pageLayout(m_doc));
    printer.setDocName(m_doc.name);
    // The print dialog offers the pages from 1 to the page count.
    printer.setFromTo(1, pageCount());
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // When the user keeps "all pages", 0 for both ends makes report::printPages print every page.
    const bool range = printer.printRange() == QPrinter::PageRange;
    if (!report::printPages(m_doc, printer, range ? printer.fromPage() : 0,
                       range ? printer.toPage() : 0))
        Messages::error(QStringLiteral("Gagal mencetak ke printer !"));
}

void ReportPreview::savePdf() {
    // The suggested name is the document name, or "Laporan" when it is empty, passed through
    // safeFileName and placed in the home directory with ".pdf".
    const QString name = safeFileName(m_doc.name.isEmpty() ? QStringLiteral("Laporan")
                                                           : m_doc.name);
    const QString path =
        FileDialogs::saveFileName(this, QDir::home().filePath(name + QStringLiteral(".pdf")),
                                  QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
    // A cancelled file dialog returns an empty path, and nothing is written.
    if (path.isEmpty())
        return;
    QString error;
    if (!writePdf(m_doc, path, &error))
        Messages::error(QStringLiteral("Simpan Gagal !"));
    else
        Messages::info(QStringLiteral("Simpan Sukses !"));
}

// PageUp, PageDown, Home and End go to showPage, whose clamp keeps them inside the document; every
// other key, Escape among them, goes to QDialog.
void ReportPreview::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageDown:
        showPage(m_page + 1);
        return;
    case Qt::Key_PageUp:
        showPage(m_page - 1);
        return;
    case Qt::Key_Home:
        showPage(0);
        return;
    case Qt::Key_End:
        showPage(pageCount() - 1);
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event) {
    // The fitted zooms follow the room the page has, which is known only once the scroll area
    // has its size (after the dialog's own resize, and again when a scroll bar comes or goes).
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_zoom <= 0)
        render();
    // The event is never consumed, so the viewport still handles its own resize.
    return QDialog::eventFilter(watched, event);
}

} // namespace report
