/*
 * Draws and edits the menu-rights grid: a calculated, indented menu-name column and four right
 * columns shown as check boxes. setUp() installs the columns and a Delegate parented to the grid.
 * The delegate blanks the right cells' text, paints their check boxes and colours unselected rows
 * by isShaded(). It also turns a left click or the space bar into toggle(), which writes the
 * flipped value and posts the row at once. Shading and check state both read the stored value
 * through Rights::granted().
 */
#include "access/RightsGrid.h"

#include "access/Rights.h"
#include "data/DataSet.h"
#include "data/Messages.h"
#include "widgets/DbGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace RightsGrid {

const QStringList& rightFields() {
    static const QStringList fields{QStringLiteral("HAK_BROWSE"), QStringLiteral("HAK_INPUT"),
                                    QStringLiteral("HAK_EXPORT"), QStringLiteral("HAK_DESIGN")};
    return fields;
}

QString indentedName(const QVariant& lvl, const QString& name) {
    // Example: LVL 2 gives 6 blanks; LVL 8 would give 24 and is cut to 20; a negative or
    // non-numeric LVL gives none.
    constexpr int kPerLevel = 3;
    constexpr int kMaxIndent = 20;
    const int levels = std::max(0, lvl.toInt());
    return QString(std::min(levels * kPerLevel, kMaxIndent), QLatin1Char(' ')) + name;
}

void addMenuNameField(DataSet& ds) {
    Field& f = ds.addCalculatedField(
        QStringLiteral("CNAMA_MENU"),
        [](const DataSet& d, int row) {
            return indentedName(d.value(row, QStringLiteral("LVL")),
                                d.value(row, QStringLiteral("NAMA_MENU")).toString());
        },
        QStringLiteral("NAMA MENU"));
    f.displayWidth = 50;
}

void setUp(DbGrid& grid) {
    const QString hak = QStringLiteral("HAK");
    grid.setColumns({GridColumn(QStringLiteral("CNAMA_MENU"), QStringLiteral("NAMA MENU"),
                                QString(), 300, true),
                     GridColumn(QStringLiteral("HAK_BROWSE"), QStringLiteral("Lihat"), hak, 55),
                     GridColumn(QStringLiteral("HAK_INPUT"), QStringLiteral("Input"), hak, 55),
                     GridColumn(QStringLiteral("HAK_EXPORT"), QStringLiteral("Export"), hak, 55),
                     GridColumn(QStringLiteral("HAK_DESIGN"), QStringLiteral("Design"), hak, 55)});
    // The grid is the delegate's parent, so the delegate lives as long as the grid.
    grid.setItemDelegate(new Delegate(&grid));
}

bool isShaded(const DataSet& ds, int row) {
    // Shading follows granted(), so a NULL or empty HAK_BROWSE shades the row just like "0"; rows
    // outside the data set never shade.
    return row >= 0 && row < ds.recordCount() &&
           !Rights::granted(ds.value(row, QStringLiteral("HAK_BROWSE")));
}

QColor shadeColor() {
    return QColor(Qt::darkGray);
}

QColor shadeRightColor() {
    return QColor(Qt::red);
}

namespace {

bool isRightField(const QString& field) {
    // Case-insensitive, so a column bound to "hak_input" still counts as a right.
    return rightFields().contains(field, Qt::CaseInsensitive);
}

} // namespace

bool toggle(DbGrid& grid, const QModelIndex& index) {
    DataSet* ds = grid.dataSet();
    const QString field = grid.fieldOfColumn(index.column());
    // Non-right cells and any read-only state (grid, data set or column) end here without a
    // message.
    if (!ds || !index.isValid() || !isRightField(field) || grid.isReadOnly() || ds->isReadOnly() ||
        !grid.isColumnEditable(index.column()))
        return false;
    // Anything not granted, NULL included, becomes "1"; only a stored "1" becomes "0".
    const bool on = Rights::granted(ds->value(index.row(), field));
    if (!ds->setData(index, on ? QStringLiteral("0") : QStringLiteral("1"))) {
        Messages::databaseError(ds->lastError());
        return false;
    }
    if (!ds->post()) {
        Messages::databaseError(ds->lastError());
        // Cancel drops the unsaved edit so the row shows its stored value again.
        ds->cancel();
        return false;
    }
    return true;
}

// --- delegate ------------------------------------------------------------------------------

Delegate::Delegate(DbGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

bool Delegate::isRight(const QModelIndex& index) const {
    return isRightField(m_grid->fieldOfColumn(index.column()));
}

void Delegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const bool right = isRight(index);
    if (right)
        option->text.clear(); // the check box says it
    // Selected cells keep the style's selection colours; only unselected cells get shading or the
    // grid's own colours.
    if (option->state & QStyle::State_Selected)
        return;
    const DataSet* ds = m_grid->dataSet();
    if (ds && isShaded(*ds, index.row())) {
        option->backgroundBrush = right ? shadeRightColor() : shadeColor();
        option->palette.setColor(QPalette::Text, Qt::white);
        return;
    }
    option->backgroundBrush = m_grid->cellBackground(index);
    option->palette.setColor(QPalette::Text, m_grid->cellForeground(index));
}

void Delegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                     const QModelIndex& index) const {
    // The base paint draws the background and, for right cells, no text, since initStyleOption()
    // cleared it; the check box is then drawn on top, centred in the cell.
    QStyledItemDelegate::paint(painter, option, index);
    if (!isRight(index))
        return;
    QStyleOptionButton box;
    const QStyle* style = m_grid->style();
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &box, m_grid);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &box, m_grid);
    box.rect = QRect(0, 0, w, h);
    box.rect.moveCenter(option.rect.center());
    box.state = QStyle::State_Enabled;
    const DataSet* ds = m_grid->dataSet();
    const bool on =
        ds && Rights::granted(ds->value(index.row(), m_grid->fieldOfColumn(index.column())));
    box.state |= on ? QStyle::State_On : QStyle::State_Off;
    // The box is drawn disabled when the grid or the data set is read-only.
    if (m_grid->isReadOnly() || (ds && ds->isReadOnly()))
        box.state &= ~QStyle::State_Enabled;
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, m_grid);
}

QWidget* Delegate::createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const {
    return nullptr; // names are calculated, rights are toggled
}

bool Delegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem&,
                           const QModelIndex& index) {
    if (!isRight(index))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        // Only the left button's release toggles; the press returns false and the view handles it
        // as usual.
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        toggle(*m_grid, index);
        // The event is consumed whether or not toggle() succeeded.
        return true;
    case QEvent::MouseButtonDblClick:
        return true; // a double click is two toggles, not an editor
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Space)
            return false;
        toggle(*m_grid, index);
        return true;
    default:
        return false;
    }
}

} // namespace RightsGrid
