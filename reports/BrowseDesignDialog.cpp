/*
 * Edits a copy of a BrowseReport's columns and fonts, and writes them back only through apply,
 * which accept calls, so Cancel leaves the report as it was. The table has one row per column: a
 * check item carrying the column's first index, an editable title, a spin box for the width and a
 * read-only field name. Moving rows swaps their items and spin box values, and apply rebuilds the
 * column list in table order from the carried indexes. The font buttons keep one family for the
 * whole list and separate sizes for titles and lines.
 */
#include "reports/BrowseDesignDialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace report {

namespace {
enum ColumnIndex { ColShow, ColTitle, ColWidth, ColField };
// Role of the check item that stores the row's index into m_columns, so a moved row still finds
// its column.
constexpr int kIndexRole = Qt::UserRole;
} // namespace

BrowseDesignDialog::BrowseDesignDialog(BrowseReport& report, QWidget* parent)
    : QDialog(parent), m_report(report), m_columns(report.columns),
      m_family(report.fontFamily), m_size(report.fontSize), m_titleSize(report.titleFontSize) {
    setWindowTitle(QStringLiteral("Design - ") + report.caption);

    m_table = new QTableWidget(0, 4, this);
    m_table->setHorizontalHeaderLabels({QStringLiteral("Tampil"), QStringLiteral("Judul"),
                                        QStringLiteral("Lebar (mm)"), QStringLiteral("Kolom")});
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(ColTitle, QHeaderView::Stretch);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* up = new QPushButton(QStringLiteral("Naik"), this);
    auto* down = new QPushButton(QStringLiteral("Turun"), this);
    auto* titleFont = new QPushButton(QStringLiteral("Font Judul..."), this);
    auto* lineFont = new QPushButton(QStringLiteral("Font Isi..."), this);
    m_fontLabel = new QLabel(this);
    connect(up, &QPushButton::clicked, this, [this] { moveUp(m_table->currentRow()); });
    connect(down, &QPushButton::clicked, this, [this] { moveDown(m_table->currentRow()); });
    connect(titleFont, &QPushButton::clicked, this, [this] { chooseFont(true); });
    connect(lineFont, &QPushButton::clicked, this, [this] { chooseFont(false); });

    auto* side = new QVBoxLayout;
    side->addWidget(up);
    side->addWidget(down);
    side->addSpacing(12);
    side->addWidget(titleFont);
    side->addWidget(lineFont);
    side->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_table, 1);
    middle->addLayout(side);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(middle, 1);
    layout->addWidget(m_fontLabel);
    layout->addWidget(buttons);
    resize(560, 420);
    fill();
    showFonts();
}

void BrowseDesignDialog::fill() {
    // Rows are sized before their items are set; fill runs once, from the constructor, on the
    // columns as first given.
    m_table->setRowCount(int(m_columns.size()));
    for (int row = 0; row < m_columns.size(); ++row) {
        const BrowseColumn& c = m_columns.at(row);
        auto* show = new QTableWidgetItem;
        // Without ItemIsEditable the check cell can only be toggled; the title cell keeps the
        // default flags and so stays editable.
        show->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        show->setCheckState(c.visible ? Qt::Checked : Qt::Unchecked);
        show->setData(kIndexRole, row);
        m_table->setItem(row, ColShow, show);
        m_table->setItem(row, ColTitle, new QTableWidgetItem(c.title));
        auto* width = new QDoubleSpinBox(m_table);
        // Widths outside 3 to 400 mm are clamped when set, so a 2 mm column shows, and is applied,
        // as 3 mm.
        width->setRange(3, 400);
        width->setDecimals(1);
        width->setValue(c.width);
        m_table->setCellWidget(row, ColWidth, width);
        auto* field = new QTableWidgetItem(c.field);
        // The field name is shown but cannot be edited; apply takes it from m_columns.
        field->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_table->setItem(row, ColField, field);
    }
}

void BrowseDesignDialog::swapRows(int a, int b) {
    // Moving the first row up (b = -1) or the last row down does nothing, and so does a click with
    // no current row (-1).
    if (a < 0 || b < 0 || a >= m_table->rowCount() || b >= m_table->rowCount())
        return;
    // Both items are taken out before either is set back, so neither is deleted when the other
    // takes its cell; the index role travels with the check item.
    for (const int col : {ColShow, ColTitle, ColField}) {
        QTableWidgetItem* first = m_table->takeItem(a, col);
        QTableWidgetItem* second = m_table->takeItem(b, col);
        m_table->setItem(a, col, second);
        m_table->setItem(b, col, first);
    }
    // The spin boxes stay in their cells and only exchange values.
    auto* wa = qobject_cast<QDoubleSpinBox*>(m_table->cellWidget(a, ColWidth));
    auto* wb = qobject_cast<QDoubleSpinBox*>(m_table->cellWidget(b, ColWidth));
    const double va = wa->value();
    wa->setValue(wb->value());
    wb->setValue(va);
    // The selection follows the moved row, so repeated clicks keep moving the same column.
    m_table->setCurrentCell(b, ColTitle);
}

void BrowseDesignDialog::moveUp(int row) { swapRows(row, row - 1); }
void BrowseDesignDialog::moveDown(int row) { swapRows(row, row + 1); }

void BrowseDesignDialog::setFonts(const QString& family, double size, double titleSize) {
    m_family = family;
    m_size = size;
    m_titleSize = titleSize;
    showFonts();
}

void BrowseDesignDialog::chooseFont(bool titles) {
    // The font dialog opens on the current family, at the size of the part being changed.
    QFont current(m_family);
    current.setPointSizeF(titles ? m_titleSize : m_size);
    bool ok = false;
    // A cancelled dialog leaves both the family and the sizes unchanged.
    const QFont chosen = QFontDialog::getFont(&ok, current, this);
    if (!ok)
        return;
    // One family for the whole list; the sizes apply to titles and lines separately.
    m_family = chosen.family();
    (titles ? m_titleSize : m_size) = chosen.pointSizeF();
    showFonts();
}

void BrowseDesignDialog::showFonts() {
    m_fontLabel->setText(QStringLiteral("Font: %1, judul %2 pt, isi %3 pt")
                             .arg(m_family)
                             .arg(m_titleSize)
                             .arg(m_size));
}

void BrowseDesignDialog::apply() {
    QList<BrowseColumn> columns;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        // The stored index picks the original column, so field, format, alignment and the total
        // flag survive any moves; only visibility, title and width are read from the table.
        BrowseColumn c = m_columns.at(m_table->item(row, ColShow)->data(kIndexRole).toInt());
        c.visible = m_table->item(row, ColShow)->checkState() == Qt::Checked;
        c.title = m_table->item(row, ColTitle)->text();
        c.width = qobject_cast<QDoubleSpinBox*>(m_table->cellWidget(row, ColWidth))->value();
        columns << c;
    }
    // The report's column list is replaced as a whole, in the table's order.
    m_report.columns = columns;
    m_report.fontFamily = m_family;
    m_report.fontSize = m_size;
    m_report.titleFontSize = m_titleSize;
}

void BrowseDesignDialog::accept() {
    // apply runs before the dialog closes; reject skips it.
    apply();
    QDialog::accept();
}

} // namespace report
