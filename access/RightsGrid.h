#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>

class DataSet;
class DbGrid;

// The rights grid of "Tipe Menu" and "Otoritas User": the indented menu name, and under "HAK"
// the four rights as check boxes (checked "1", unchecked "0"). A click or the space bar toggles
// a right and saves it at once. Rows whose HAK_BROWSE is "0" are shaded dark grey with the four
// right cells in red.
namespace RightsGrid {

// HAK_BROWSE, HAK_INPUT, HAK_EXPORT, HAK_DESIGN
const QStringList& rightFields();

// The displayed menu name: three blanks per level (at most 20) before the name.
QString indentedName(const QVariant& lvl, const QString& name);
// Adds the calculated field CNAMA_MENU (from LVL and NAMA_MENU of the same row).
void addMenuNameField(DataSet& ds);

// Columns, titles and the check-box delegate.
void setUp(DbGrid& grid);

// Whether the row is shaded, and the colours a cell gets when it is not selected.
bool isShaded(const DataSet& ds, int row);
QColor shadeColor();      // the row
QColor shadeRightColor(); // its four right cells

// Flips the right of the cell between "1" and "0" and saves the row. False (after showing the
// error, the row as it was) when the data set refuses or the save fails; false without message
// for cells that are not rights or a read-only grid.
bool toggle(DbGrid& grid, const QModelIndex& index);

class Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(DbGrid* grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    bool isRight(const QModelIndex& index) const;
    DbGrid* m_grid;
};

} // namespace RightsGrid
