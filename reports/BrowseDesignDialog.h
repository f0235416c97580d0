#pragma once

#include "reports/BrowseReport.h"

#include <QDialog>

class QDoubleSpinBox;
class QLabel;
class QTableWidget;

namespace report {

// "Design" of a browse tab (users with HakDesign only): column titles, widths, order and
// visibility and the fonts of the list printout. OK changes the window's BrowseReport, which
// keeps the change until the window closes; nothing is stored.
class BrowseDesignDialog : public QDialog {
    Q_OBJECT
public:
    BrowseDesignDialog(BrowseReport& report, QWidget* parent = nullptr);

    // What the dialog shows, changed as the user would (tests drive it through these).
    QTableWidget* table() const { return m_table; }
    void moveUp(int row);
    void moveDown(int row);
    void setFonts(const QString& family, double size, double titleSize);

    // Writes the dialog's state into the report (what OK does).
    void apply();
    void accept() override;

private:
    void fill();
    void swapRows(int a, int b);
    void chooseFont(bool titles);
    void showFonts();

    BrowseReport& m_report;
    QList<BrowseColumn> m_columns; // the columns in the dialog's order, as first given
    QTableWidget* m_table = nullptr;
    QLabel* m_fontLabel = nullptr;
    QString m_family;
    double m_size = 8;
    double m_titleSize = 8;
};

} // namespace report
