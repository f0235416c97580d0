#pragma once

#include "data/ColumnLayout.h"
#include "data/DataSet.h"
#include "data/GridAppearance.h"
#include "data/GridColors.h"
#include "data/GridTable.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QTableView>
#include <QWidget>

class QSpinBox;
class QPushButton;
class DbGridHeader;
class DbGridFooter;

// One column of a DbGrid, named by its field.
struct GridColumn {
    GridColumn() = default;
    GridColumn(QString field, QString title = QString(), QString group = QString(), int width = 0,
               bool readOnly = false)
        : field(std::move(field)), title(std::move(title)), group(std::move(group)), width(width),
          readOnly(readOnly) {}

    QString field;         // DataSet field name (case-insensitive) or, for other models, the
                           // column's header text
    QString title;         // empty: the field's label
    QString group;         // caption over neighbouring columns with the same group ("" none)
    int width = 0;         // pixels; 0: from the field's display width
    bool readOnly = false; // read-only in this grid even when the field is editable
};

// The grid of every window: a table view over a DataSet (or any table model) with
//  - columns chosen and ordered by field name (setColumns); without a column list every
//    visible field is shown in field order;
//  - two-row titles: a group caption spanning its columns above their titles; a column without
//    a group has its title over both rows;
//  - a footer row whose text per column the window sets (sums);
//  - cell colours by editability (setGridColors): editable columns vclGridEdit on
//    vclGridEditFont, read-only ones vclGridRead on vclGridReadFont; selected cells keep the
//    selection colours;
//  - whole-row selection for browses (setRowSelect);
//  - title clicks: sortRequested(field) for data fields; for calculated and looked-up fields
//    the message "Maaf, tidak bisa Urut menurut kolom <FIELD> !" instead;
//  - column layout kept in the column-layout file (saveLayout/restoreLayout);
//  - font and row height in percent;
//  - export of what it shows (exportTable).
//
// With a DataSet the grid's current row follows the data set's and the other way round; the
// layout survives every reopen of the data set.
class DbGrid : public QTableView, public StyledGrid {
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);
    ~DbGrid() override;

    void setModel(QAbstractItemModel* model) override;
    DataSet* dataSet() const { return m_dataSet; }

    // --- columns ---------------------------------------------------------------------------
    void setColumns(const QList<GridColumn>& columns);
    // The columns in screen order (after restoreLayout and any drag by the user).
    QList<GridColumn> columns() const;
    // Changes one column of the list; false when the grid has no such column.
    bool setColumnTitle(const QString& field, const QString& title);
    bool setColumnGroup(const QString& field, const QString& group);
    bool setColumnReadOnly(const QString& field, bool readOnly);
    // Field names of the shown columns in screen order.
    QStringList visibleFields() const;
    // The field of a model column / the model column of a field (-1 when none).
    QString fieldOfColumn(int modelColumn) const;
    int columnOfField(const QString& field) const;
    QString titleOf(const QString& field) const;
    QString groupOf(const QString& field) const;
    // The field of the current cell.
    QString currentField() const;
    // Makes the cell of the current row in that column current (e.g. to put the cursor on the
    // first editable column of a new line).
    bool setCurrentField(const QString& field);

    // --- check-box columns -----------------------------------------------------------------
    // The column shows its "1"/"0" (or "T"/"F") field as a check box. A click on the cell or
    // the space bar toggles it where the grid and the column may be edited; a read-only grid
    // (or a browse) only shows it.
    void setColumnCheckBox(const QString& field, bool on = true);
    bool isCheckBoxColumn(int modelColumn) const;
    // Toggles the check box of a cell ("1" <-> "0", "T" <-> "F"); false, with nothing changed,
    // where the cell is no check box or may not be edited, or the data set refuses the value.
    bool toggleCheck(const QModelIndex& index);
    // Whether a stored value reads as checked ("1", "T", "Y").
    static bool isCheckedValue(const QVariant& value);

    // --- footer ----------------------------------------------------------------------------
    void setFooterText(const QString& field, const QString& text);
    QString footerText(const QString& field) const;
    void clearFooter();
    void setFooterVisible(bool visible);
    bool isFooterVisible() const;

    // --- colours, selection, editing -------------------------------------------------------
    void setGridColors(const GridColors& colors);
    GridColors gridColors() const { return m_colors; }
    // Off: cells keep the ordinary palette (grids without colouring, browses).
    void setCellColoring(bool on);
    bool cellColoring() const { return m_coloring; }
    // The background and text colour a cell gets when it is not selected (the palette's when
    // colouring is off).
    QColor cellBackground(const QModelIndex& index) const;
    QColor cellForeground(const QModelIndex& index) const;
    // Whether the column may be edited in this grid.
    bool isColumnEditable(int modelColumn) const;
    // Whole-row selection and no editing (browses), or cell selection with editing.
    void setRowSelect(bool on);
    bool rowSelect() const { return m_rowSelect; }
    // A read-only grid never starts an editor (colours stay by column).
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    // --- appearance ------------------------------------------------------------------------
    void setGridFont(const QFont& font);
    // The appearance the grid-appearance file keeps (font, colour, row height).
    GridAppearance gridAppearance() const override;
    void setGridAppearance(const GridAppearance& appearance) override;
    QFont gridFont() const;
    void setFontColor(const QColor& color); // text colour where cell colours do not apply
    QColor fontColor() const;
    // Row height in percent of the normal height for the font (100 = normal).
    void setRowHeightPercent(int percent);
    int rowHeightPercent() const { return m_rowHeightPercent; }
    // Opens the font dialog; the chosen font and colour apply to the grid. False on Cancel.
    bool chooseFont();

    // --- layout persistence ----------------------------------------------------------------
    // Saves the columns (order, widths, titles, groups) in section `section` of the ini file.
    bool saveLayout(const QString& iniPath, const QString& section) const;
    // Applies a saved layout; columns the grid has now and the saved layout lacks are added at
    // the end. False when the section does not exist (the grid stays as it is). May be called
    // before the data set has opened: a grid without a column list applies it to the fields
    // once they are known, and keeps adding fields the data set gains later.
    bool restoreLayout(const QString& iniPath, const QString& section);

    // --- export ----------------------------------------------------------------------------
    GridTable exportTable() const;

    // The text of the sort refusal for a field.
    static QString sortRefusalText(const QString& field);

signals:
    // Any title click, with the field of the column.
    void titleClicked(const QString& field);
    // A title click on a column that may be sorted: the window sets its order and reloads.
    void sortRequested(const QString& field);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void updateGeometries() override;

private:
    friend class DbGridHeader;
    friend class DbGridFooter;
    friend class DbGridDelegate;

    void applyColumns();
    void onModelReset();
    void onSectionClicked(int logical);
    void onSectionMoved();
    void onDataSetRowChanged(int row);
    void updateFooterGeometry();
    void fitVerticalRange();
    void updateRowHeight();
    int defaultWidth(int modelColumn) const;
    int listIndex(const QString& field) const;
    QList<GridColumn> effectiveColumns() const;
    void materializeColumns();
    void syncColumnsFromHeader();
    bool hasGroups() const;

    QPointer<DataSet> m_dataSet;
    QList<GridColumn> m_columns; // as set by the window (screen order after layout changes)
    bool m_explicitColumns = false;
    QHash<QString, QString> m_footer; // lower-case field -> text
    QSet<QString> m_checkFields;      // lower-case fields shown as check boxes
    GridColors m_colors;
    bool m_coloring = true;
    bool m_rowSelect = false;
    bool m_readOnly = false;
    int m_rowHeightPercent = 100;
    bool m_applying = false;
    bool m_syncing = false;
    bool m_inGeometry = false;
    DbGridHeader* m_header = nullptr;
    DbGridFooter* m_footerBar = nullptr;
};

// The "Spasi (%)" button and the spin box beside it: the button opens the font dialog of the
// grid, the spin box sets its row height in percent.
class GridSpacingBar : public QWidget {
    Q_OBJECT
public:
    explicit GridSpacingBar(DbGrid* grid, QWidget* parent = nullptr);
    QPushButton* button() const { return m_button; }
    QSpinBox* spinBox() const { return m_spin; }
    // Re-reads the grid's row height (after the appearance was read from the ini file).
    void sync();

private:
    DbGrid* m_grid;
    QPushButton* m_button;
    QSpinBox* m_spin;
};
