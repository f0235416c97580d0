#pragma once

#include "reports/ReportEngine.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace report {

// The print preview: one page at a time, zoom, paging, print and save as PDF. It shows the
// document as it was laid out when opened, so what is printed from it is what was seen.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(ReportDocument doc, QWidget* parent = nullptr);

    int pageCount() const { return int(m_doc.pages.size()); }
    int currentPage() const { return m_page; } // 0-based
    void showPage(int page);
    // Zoom in percent of the real size; 0 = page width, -1 = whole page.
    void setZoom(int percent);
    int zoom() const { return m_zoom; }
    const ReportDocument& document() const { return m_doc; }
    // The shown page as it is on the screen.
    QImage pageImage() const;

public slots:
    void printPages();
    void savePdf();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render();
    double dpi() const;

    ReportDocument m_doc;
    int m_page = 0;
    int m_zoom = 0;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_view = nullptr;
    QSpinBox* m_pageBox = nullptr;
    QLabel* m_pageCount = nullptr;
    QComboBox* m_zoomBox = nullptr;
};

} // namespace report
