/*
 * Shows a DataSet, or any item model, as a table whose columns come from a list of GridColumn
 * entries, each with a field, title, group caption, width and read-only flag. applyColumns turns
 * that list into header section order, sizes and hidden sections. Header drags and resizes, and
 * title or group changes, write back into the list, first materializing the implicit columns so
 * that one change leaves the others in place. The view's current index and the data set's current
 * row follow each other both ways, with m_syncing stopping the echo. A custom header draws two-row
 * titles for grouped columns, a footer widget under the viewport shows per-field texts, and the
 * delegate colours cells and toggles check-box columns.
 */
#include "widgets/DbGrid.h"

#include "data/Messages.h"
#include "widgets/TextLimit.h"

#include <QDateTimeEdit>
#include <algorithm>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyledItemDelegate>

#include <algorithm>

// ---------------------------------------------------------------------------------------------
// Two-row titles: a column with a group draws its title in the lower half and its share of the
// group caption in the upper half; every column of a run draws the caption centred over the
// whole run, clipped to itself, so the run reads as one caption.

class DbGridHeader : public QHeaderView {
public:
    // Clickable sections feed onSectionClicked and the sort request. Movable sections let the user
    // drag columns, which onSectionMoved writes back into the column list.
    explicit DbGridHeader(DbGrid* grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid) {
        setSectionsClickable(true);
        setSectionsMovable(true);
        setHighlightSections(false);
        setDefaultAlignment(Qt::AlignCenter);
    }

    // One line for the group captions, and as many lines as the longest title has. The view
    // reads only the height; the base class would lay out every title's text for a width that
    // nobody reads (a good part of opening a lookup of a few hundred rows).
    QSize sizeHint() const override {
        // For example, if one title holds one "\n" and a group exists, with a font 15 px high, the
        // height is (2·15+8) + (1·15+8) = 61.
        const auto [groupLines, titleLines] = lines();
        return QSize(length(),
                     rowHeight(titleLines) + (m_grid->hasGroups() ? rowHeight(groupLines) : 0));
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override {
        if (!rect.isValid())
            return;
        const QString field = m_grid->fieldOfColumn(logical);
        const QString group = m_grid->groupOf(field);
        const QString title = m_grid->titleOf(field);
        if (group.isEmpty()) {
            drawCell(painter, rect, rect, title);
            return;
        }
        const auto [groupLines, titleLines] = lines();
        // The section is split in the ratio of the two row heights: with the 61 px example, the
        // top is 61·23/61 = 23 px.
        const int half = rect.height() * rowHeight(groupLines) /
                         (rowHeight(groupLines) + rowHeight(titleLines));
        const QRect top(rect.left(), rect.top(), rect.width(), half);
        const QRect bottom(rect.left(), rect.top() + half, rect.width(), rect.height() - half);
        // The caption is laid out over the whole run but clipped to this section, so neighbouring
        // sections each paint their share and together show one centred caption.
        drawCell(painter, top, groupRect(logical, group, top), group);
        drawCell(painter, bottom, bottom, title);
    }

private:
    // Titles and group captions may break into lines ("\n"): each row is as high as its
    // tallest caption.
    int rowHeight(int lines) const { return lines * fontMetrics().height() + 8; }
    // Only visible sections count, and each row has at least one line, so hidden columns never
    // make the header taller.
    std::pair<int, int> lines() const {
        int group = 1;
        int title = 1;
        for (int i = 0; i < count(); ++i) {
            if (isSectionHidden(i))
                continue;
            const QString field = m_grid->fieldOfColumn(i);
            group = std::max(group, int(m_grid->groupOf(field).count(u'\n')) + 1);
            title = std::max(title, int(m_grid->titleOf(field).count(u'\n')) + 1);
        }
        return {group, title};
    }

    // The upper-half rectangle over all neighbouring visible columns of the same group.
    QRect groupRect(int logical, const QString& group, const QRect& own) const {
        // The walk skips hidden sections, so a hidden column does not split a run. It stops at the
        // first visible neighbour of another group and widens the rectangle by whole section
        // sizes.
        int left = own.left();
        int right = own.right();
        const int visual = visualIndex(logical);
        for (int v = visual - 1; v >= 0; --v) {
            const int l = logicalIndex(v);
            if (isSectionHidden(l))
                continue;
            if (m_grid->groupOf(m_grid->fieldOfColumn(l)) != group)
                break;
            left -= sectionSize(l);
        }
        for (int v = visual + 1; v < count(); ++v) {
            const int l = logicalIndex(v);
            if (isSectionHidden(l))
                continue;
            if (m_grid->groupOf(m_grid->fieldOfColumn(l)) != group)
                break;
            right += sectionSize(l);
        }
        return QRect(QPoint(left, own.top()), QPoint(right, own.bottom()));
    }

    void drawCell(QPainter* painter, const QRect& clip, const QRect& area,
                  const QString& text) const {
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = area;
        opt.section = 0;
        opt.text = text;
        opt.textAlignment = Qt::AlignCenter;
        opt.position = QStyleOptionHeader::Middle;
        // save and restore keep this piece's clip from limiting what is painted next.
        painter->save();
        painter->setClipRect(clip, Qt::IntersectClip);
        style()->drawControl(QStyle::CE_Header, &opt, painter, this);
        painter->restore();
    }

    DbGrid* m_grid;
};

// ---------------------------------------------------------------------------------------------
// Footer row between the cells and the horizontal scroll bar, aligned with the columns.

class DbGridFooter : public QWidget {
public:
    explicit DbGridFooter(DbGrid* grid) : QWidget(grid), m_grid(grid) {}

    // One text line plus 8 px, like a header row.
    int preferredHeight() const { return fontMetrics().height() + 8; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(rect().topLeft(), rect().topRight());
        QHeaderView* header = m_grid->horizontalHeader();
        QAbstractItemModel* model = m_grid->model();
        // The cells are placed at the header's viewport positions, so they line up with the
        // columns and move with horizontal scrolling.
        for (int v = 0; v < header->count(); ++v) {
            const int logical = header->logicalIndex(v);
            if (header->isSectionHidden(logical))
                continue;
            const QRect cell(header->sectionViewportPosition(logical), 0,
                             header->sectionSize(logical), height());
            p.setPen(palette().color(QPalette::Mid));
            p.drawLine(cell.topRight(), cell.bottomRight());
            const QString text = m_grid->footerText(m_grid->fieldOfColumn(logical));
            if (text.isEmpty())
                continue;
            Qt::Alignment align = Qt::AlignRight;
            // The horizontal bits of row 0's alignment are used. With no rows, or no horizontal
            // bits, the text is right-aligned.
            if (model && model->rowCount() > 0)
                align = Qt::Alignment(
                            model->data(model->index(0, logical), Qt::TextAlignmentRole).toInt()) &
                        Qt::AlignHorizontal_Mask;
            if (align == 0)
                align = Qt::AlignRight;
            p.setPen(palette().color(QPalette::ButtonText));
            // A 3 px inset on each side keeps the text off the dividing lines.
            p.drawText(cell.adjusted(3, 0, -3, 0), int(align | Qt::AlignVCenter), text);
        }
    }

private:
    DbGrid* m_grid;
};

// ---------------------------------------------------------------------------------------------
// Cell colours by editability; plain line editors so numbers keep all their decimals.

class DbGridDelegate : public QStyledItemDelegate {
public:
    explicit DbGridDelegate(DbGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // Null means no editor: the grid is read-only, the column is not editable, or it is a
        // check-box column, which editorEvent toggles instead.
        if (m_grid->isReadOnly() || !m_grid->isColumnEditable(index.column()) ||
            m_grid->isCheckBoxColumn(index.column()))
            return nullptr;
        const QVariant v = index.data(Qt::EditRole);
        // Dates and date-times get the base class's editor; every other value gets a plain line
        // edit.
        if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        // No more characters than the column holds.
        const int limit = index.data(DataSet::MaxLengthRole).toInt();
        if (limit > 0)
            TextLimit::apply(edit, limit, m_grid->titleOf(m_grid->fieldOfColumn(index.column())));
        return edit;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* edit = qobject_cast<QLineEdit*>(editor);
        if (!edit) {
            QStyledItemDelegate::setEditorData(editor, index);
            return;
        }
        const QVariant v = index.data(Qt::EditRole);
        if (v.isNull())
            edit->clear();
        else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
            // Shortest round-trip precision with no group separator: 1234567.8912 is shown as
            // 1234567.8912 with the locale's decimal sign, not rounded or grouped.
            QLocale l;
            l.setNumberOptions(QLocale::OmitGroupSeparator);
            edit->setText(l.toString(v.toDouble(), 'f', QLocale::FloatingPointShortest));
        } else
            edit->setText(v.toString());
        edit->selectAll();
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        auto* edit = qobject_cast<QLineEdit*>(editor);
        if (!edit) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        // Leaving an unmodified editor whose text equals the stored value writes nothing, so
        // merely entering and leaving a cell causes no write.
        if (edit->text() == index.data(Qt::EditRole).toString() && !edit->isModified())
            return;
        // A refused write is reported only when the data set has an error; other failures pass
        // silently here.
        if (!model->setData(index, edit->text(), Qt::EditRole)) {
            if (DataSet* ds = m_grid->dataSet(); ds && ds->lastError().isValid())
                Messages::databaseError(ds->lastError(), Messages::writing(*ds));
        }
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (!m_grid->isCheckBoxColumn(index.column()))
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(event);
            // Only a left release inside the cell toggles, but every release in a check-box column
            // is consumed. Presses fall to the default case and go unhandled.
            if (me->button() == Qt::LeftButton && option.rect.contains(me->position().toPoint()))
                m_grid->toggleCheck(index);
            return true;
        }
        case QEvent::MouseButtonDblClick:
            return true; // no editor, no second toggle
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Other keys go unhandled, so arrows and tabs still move around the grid.
            if (key == Qt::Key_Space || key == Qt::Key_Select) {
                m_grid->toggleCheck(index);
                return true;
            }
            return false;
        }
        default:
            return false;
        }
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // Check-box cells show the indicator in place of their text, and look disabled in exactly
        // the cases where toggleCheck would refuse.
        if (m_grid->isCheckBoxColumn(index.column())) {
            option->features |= QStyleOptionViewItem::HasCheckIndicator;
            option->checkState = DbGrid::isCheckedValue(index.data(Qt::EditRole)) ? Qt::Checked
                                                                                   : Qt::Unchecked;
            option->text.clear();
            if (m_grid->isReadOnly() || m_grid->rowSelect() ||
                !m_grid->isColumnEditable(index.column()))
                option->state &= ~QStyle::State_Enabled;
        }
        // Selected cells keep the style's selection colours; with colouring off, the defaults
        // stay.
        if (!m_grid->cellColoring() || (option->state & QStyle::State_Selected))
            return;
        option->backgroundBrush = m_grid->cellBackground(index);
        option->palette.setColor(QPalette::Text, m_grid->cellForeground(index));
    }

private:
    DbGrid* m_grid;
};

// ---------------------------------------------------------------------------------------------

DbGrid::DbGrid(QWidget* parent) : QTableView(parent) {
    // The footer stays hidden until setFooterVisible shows it.
    m_header = new DbGridHeader(this);
    setHorizontalHeader(m_header);
    m_footerBar = new DbGridFooter(this);
    m_footerBar->hide();
    setItemDelegate(new DbGridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // setRowSelect also sets the edit triggers through setReadOnly.
    setRowSelect(false);
    // Row heights are fixed and set by updateRowHeight; the 6 px minimum matches the floor used
    // there.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(6);
    updateRowHeight();

    connect(m_header, &QHeaderView::sectionClicked, this, &DbGrid::onSectionClicked);
    connect(m_header, &QHeaderView::sectionMoved, this, [this] { onSectionMoved(); });
    // Resizes made by applyColumns are ignored. A resize by the user stores the width in the
    // field's list entry, materializing the list first if needed, so the next applyColumns keeps
    // that width.
    connect(m_header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (m_applying)
            return;
        const QString field = fieldOfColumn(logical);
        if (listIndex(field) < 0)
            materializeColumns();
        const int i = listIndex(field);
        if (i >= 0)
            m_columns[i].width = size;
        m_footerBar->update();
    });
}

DbGrid::~DbGrid() = default;

void DbGrid::setModel(QAbstractItemModel* model) {
    // Every connection from the old model and the old data set to this grid is dropped before the
    // new model's signals are hooked.
    if (QAbstractItemModel* old = this->model())
        disconnect(old, nullptr, this, nullptr);
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    QTableView::setModel(model);
    // The cast gives null for models that are not a DataSet, and the non-DataSet paths of the
    // other methods then apply.
    m_dataSet = qobject_cast<DataSet*>(model);
    if (model) {
        connect(model, &QAbstractItemModel::modelReset, this, &DbGrid::onModelReset);
        connect(model, &QAbstractItemModel::columnsInserted, this, &DbGrid::onModelReset);
        connect(model, &QAbstractItemModel::columnsRemoved, this, &DbGrid::onModelReset);
    }
    if (m_dataSet)
        connect(m_dataSet, &DataSet::currentRowChanged, this, &DbGrid::onDataSetRowChanged);
    onModelReset();
}

// --- columns ---------------------------------------------------------------------------------

QString DbGrid::fieldOfColumn(int modelColumn) const {
    // Data-set fields are found by index, and an out-of-range column gives an empty name. Other
    // models use FieldNameRole and fall back to the header's display text.
    if (m_dataSet)
        return modelColumn >= 0 && modelColumn < m_dataSet->fieldCount()
                   ? m_dataSet->fieldAt(modelColumn).name
                   : QString();
    if (!model())
        return QString();
    const QVariant name = model()->headerData(modelColumn, Qt::Horizontal, DataSet::FieldNameRole);
    return name.isValid() ? name.toString()
                          : model()->headerData(modelColumn, Qt::Horizontal).toString();
}

// With a data set, fieldIndex does the search. Otherwise the columns are scanned and the name is
// compared case-insensitively; -1 means not found.
int DbGrid::columnOfField(const QString& field) const {
    if (m_dataSet)
        return m_dataSet->fieldIndex(field);
    if (!model())
        return -1;
    for (int c = 0; c < model()->columnCount(); ++c)
        if (fieldOfColumn(c).compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// Position of the field's entry in m_columns, compared case-insensitively; -1 means the field is
// not listed.
int DbGrid::listIndex(const QString& field) const {
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QList<GridColumn> DbGrid::effectiveColumns() const {
    if (m_explicitColumns)
        return m_columns;
    // Without a column list: the listed fields first (order, titles and widths the user or a
    // saved layout gave them), then every other visible field of the model in its order, so
    // fields the data set gains later always show.
    QList<GridColumn> columns;
    if (!model())
        return columns;
    // Without a data set, every model column counts as shown.
    auto shown = [this](int c) { return !m_dataSet || m_dataSet->fieldAt(c).visible; };
    QList<bool> taken(model()->columnCount(), false);
    for (const GridColumn& col : m_columns) {
        const int c = columnOfField(col.field);
        if (c < 0 || taken.at(c) || !shown(c))
            continue;
        taken[c] = true;
        columns << col;
    }
    for (int c = 0; c < model()->columnCount(); ++c)
        if (!taken.at(c) && shown(c))
            columns << GridColumn(fieldOfColumn(c));
    return columns;
}

void DbGrid::materializeColumns() {
    // Makes every shown column an entry of the list, in screen order, so one of them can be
    // changed without moving the others; entries of fields absent now stay behind them.
    if (m_explicitColumns)
        return;
    QList<GridColumn> columns = effectiveColumns();
    // A field absent now keeps its entry, so its saved width and title come back when the field
    // returns.
    for (const GridColumn& c : std::as_const(m_columns))
        if (columnOfField(c.field) < 0)
            columns << c;
    m_columns = columns;
}

void DbGrid::setColumns(const QList<GridColumn>& columns) {
    m_columns = columns;
    // From now on only listed fields show; effectiveColumns no longer adds the model's other
    // fields.
    m_explicitColumns = true;
    applyColumns();
}

QList<GridColumn> DbGrid::columns() const {
    return effectiveColumns();
}

bool DbGrid::setColumnTitle(const QString& field, const QString& title) {
    materializeColumns();
    const int i = listIndex(field);
    if (i < 0)
        return false;
    m_columns[i].title = title;
    // Only the header is repainted; section widths are not recomputed for the new title.
    m_header->viewport()->update();
    return true;
}

bool DbGrid::setColumnGroup(const QString& field, const QString& group) {
    materializeColumns();
    const int i = listIndex(field);
    if (i < 0)
        return false;
    // Re-applying also updates geometries and repaints the header and footer for the new grouping.
    m_columns[i].group = group;
    applyColumns();
    return true;
}

bool DbGrid::setColumnReadOnly(const QString& field, bool readOnly) {
    materializeColumns();
    const int i = listIndex(field);
    if (i < 0)
        return false;
    m_columns[i].readOnly = readOnly;
    viewport()->update();
    return true;
}

// Fields in screen order, hidden sections left out.
QStringList DbGrid::visibleFields() const {
    QStringList fields;
    for (int v = 0; v < m_header->count(); ++v) {
        const int logical = m_header->logicalIndex(v);
        if (!m_header->isSectionHidden(logical))
            fields << fieldOfColumn(logical);
    }
    return fields;
}

// The list's title is used when it is non-empty, then the model's header text, and otherwise the
// field name itself.
QString DbGrid::titleOf(const QString& field) const {
    const int i = listIndex(field);
    if (i >= 0 && !m_columns.at(i).title.isEmpty())
        return m_columns.at(i).title;
    const int c = columnOfField(field);
    return c >= 0 && model() ? model()->headerData(c, Qt::Horizontal).toString() : field;
}

QString DbGrid::groupOf(const QString& field) const {
    const int i = listIndex(field);
    return i >= 0 ? m_columns.at(i).group : QString();
}

// Groups count only on fields the model has now, so a grouped field that is absent does not turn
// on the second title row.
bool DbGrid::hasGroups() const {
    for (const GridColumn& c : m_columns)
        if (!c.group.isEmpty() && columnOfField(c.field) >= 0)
            return true;
    return false;
}

QString DbGrid::currentField() const {
    return fieldOfColumn(currentIndex().column());
}

bool DbGrid::setCurrentField(const QString& field) {
    const int c = columnOfField(field);
    if (c < 0 || !model())
        return false;
    // The row comes from the data set's current row when there is one, otherwise from the view; -1
    // refuses.
    const int row = m_dataSet ? m_dataSet->currentRow() : currentIndex().row();
    if (row < 0)
        return false;
    setCurrentIndex(model()->index(row, c));
    return true;
}

// For example, with displayWidth 6 and an average character width of 7 px, the width by data is 52
// px. A title 60 px wide gives 74 px, and the larger of the two wins. Without a data set, or with
// displayWidth 0, the data width assumes 10 characters.
int DbGrid::defaultWidth(int modelColumn) const {
    const QFontMetrics fm(font());
    int chars = 10;
    if (m_dataSet && modelColumn >= 0 && modelColumn < m_dataSet->fieldCount()) {
        const Field& f = m_dataSet->fieldAt(modelColumn);
        chars = f.displayWidth > 0 ? f.displayWidth : 10;
    }
    const int byData = fm.averageCharWidth() * chars + 10;
    const int byTitle = fm.horizontalAdvance(titleOf(fieldOfColumn(modelColumn))) + 14;
    return std::max(byData, byTitle);
}

void DbGrid::applyColumns() {
    if (!model())
        return;
    // While this is set, the resize and move handlers ignore the header changes made below, so
    // they are not written back into the list.
    m_applying = true;
    const QList<GridColumn> columns = effectiveColumns();
    QList<bool> shown(model()->columnCount(), false);
    int target = 0;
    for (const GridColumn& col : columns) {
        const int logical = columnOfField(col.field);
        // value() with a default of true treats an out-of-range column as already shown, and a
        // field listed twice is placed only once.
        if (logical < 0 || shown.value(logical, true))
            continue;
        shown[logical] = true;
        m_header->showSection(logical);
        const int from = m_header->visualIndex(logical);
        // Entries are placed in list order at visual slot 0, 1, 2 and so on, so moving a later
        // column never shifts one already placed.
        if (from != target)
            m_header->moveSection(from, target);
        m_header->resizeSection(logical, col.width > 0 ? col.width : defaultWidth(logical));
        ++target;
    }
    // Model columns missing from the effective list are hidden.
    for (int c = 0; c < shown.size(); ++c)
        if (!shown.at(c))
            m_header->hideSection(c);
    m_applying = false;
    updateGeometries();
    m_header->viewport()->update();
    m_footerBar->update();
}

void DbGrid::onModelReset() {
    applyColumns();
    // After the columns are re-applied, the view is put back on the data set's current row.
    if (m_dataSet && m_dataSet->currentRow() >= 0)
        onDataSetRowChanged(m_dataSet->currentRow());
}

void DbGrid::syncColumnsFromHeader() {
    // The user dragged a column: the list follows the screen order.
    materializeColumns();
    QList<GridColumn> ordered;
    // The list is rebuilt in visual order. Entries without a visible section are then appended in
    // their old order.
    for (const QString& field : visibleFields()) {
        const int i = listIndex(field);
        if (i >= 0)
            ordered << m_columns.at(i);
    }
    for (const GridColumn& c : std::as_const(m_columns)) {
        bool present = false;
        for (const GridColumn& o : std::as_const(ordered))
            present = present || o.field.compare(c.field, Qt::CaseInsensitive) == 0;
        if (!present)
            ordered << c; // not in the model now; keeps its place at the end
    }
    m_columns = ordered;
}

void DbGrid::onSectionMoved() {
    if (m_applying)
        return;
    syncColumnsFromHeader();
    m_header->viewport()->update();
    m_footerBar->update();
}

// --- title click -----------------------------------------------------------------------------

QString DbGrid::sortRefusalText(const QString& field) {
    return QStringLiteral("Maaf, tidak bisa Urut menurut kolom ") + field + QStringLiteral(" !");
}

// titleClicked is emitted for any named column. sortRequested is emitted only when the field is
// data in the data set, or always for other models. A non-data field gets a warning with its
// upper-cased name instead.
void DbGrid::onSectionClicked(int logical) {
    const QString field = fieldOfColumn(logical);
    if (field.isEmpty())
        return;
    emit titleClicked(field);
    if (m_dataSet) {
        const Field* f = m_dataSet->findField(field);
        if (f && !f->isData()) {
            Messages::warning(sortRefusalText(f->name.toUpper()));
            return;
        }
    }
    emit sortRequested(field);
}

// --- footer ----------------------------------------------------------------------------------

void DbGrid::setFooterText(const QString& field, const QString& text) {
    // Keys are lower-cased, so setting and reading footer texts ignores case.
    m_footer.insert(field.toLower(), text);
    m_footerBar->update();
}

QString DbGrid::footerText(const QString& field) const {
    return m_footer.value(field.toLower());
}

void DbGrid::clearFooter() {
    m_footer.clear();
    m_footerBar->update();
}

void DbGrid::setFooterVisible(bool visible) {
    m_footerBar->setVisible(visible);
    updateGeometries();
}

bool DbGrid::isFooterVisible() const {
    // isHidden and not isVisible: the footer counts as shown even while the grid itself is not yet
    // on screen.
    return !m_footerBar->isHidden();
}

void DbGrid::updateGeometries() {
    // The flag guards against re-entry while the margins and child geometries below are being
    // changed.
    if (m_inGeometry)
        return;
    m_inGeometry = true;
    QTableView::updateGeometries();
    const int footer = isFooterVisible() ? m_footerBar->preferredHeight() : 0;
    const QMargins m = viewportMargins();
    // The bottom margin reserves the footer's height, for example 15 + 8 = 23 px, below the cells.
    if (m.bottom() != footer)
        setViewportMargins(m.left(), m.top(), m.right(), footer);
    // The table view sized the row titles and the vertical scroll range for the viewport
    // without the footer: the last rows would stay under the footer.
    if (footer > 0)
        fitVerticalRange();
    updateFooterGeometry();
    m_inGeometry = false;
}

// The row titles, the vertical scroll range and the rows' offset for the viewport as it is,
// computed as the table view does.
void DbGrid::fitVerticalRange() {
    QHeaderView* rows = verticalHeader();
    const QRect vg = viewport()->geometry();
    // The row titles sit beside the viewport, on its left or on its right in right-to-left
    // layouts, at the viewport's height.
    const int titles = rows->isHidden() ? 0 : rows->width();
    rows->setGeometry(isRightToLeft() ? vg.right() + 1 : vg.left() - titles, vg.top(), titles,
                      vg.height());
    const int height = vg.height();
    const auto alignRows = [&] {
        QScrollBar* bar = verticalScrollBar();
        // At the maximum of a per-item range, the last row is aligned to the bottom of the
        // viewport instead of to the top.
        if (verticalScrollMode() == ScrollPerItem && bar->maximum() > 0 &&
            bar->value() == bar->maximum())
            rows->setOffsetToLastSection();
        else if (verticalScrollMode() == ScrollPerItem)
            rows->setOffsetToSectionPosition(bar->value());
        else
            rows->setOffset(bar->value());
        viewport()->update();
    };
    // Per pixel: 100 rows of 21 px give 2100 px. In a 400 px viewport the range is 0 to 1700 with
    // a page of 400.
    if (verticalScrollMode() == ScrollPerPixel) {
        verticalScrollBar()->setPageStep(height);
        verticalScrollBar()->setRange(0, std::max(0, rows->length() - height));
        alignRows();
        return;
    }
    int fitting = 0;
    // Per item: rows are counted from the last one upward while their heights fit. With rows of 21
    // px and a height of 100, 4 rows fit (84 px), so 10 visible rows give a range of 0 to 6.
    for (int used = 0, visual = rows->count() - 1; visual >= 0; --visual) {
        const int logical = rows->logicalIndex(visual);
        if (rows->isSectionHidden(logical))
            continue;
        used += rows->sectionSize(logical);
        if (used > height)
            break;
        ++fitting;
    }
    // At least one row, even when a single row is taller than the viewport.
    fitting = std::max(fitting, 1);
    verticalScrollBar()->setRange(0, std::max(0, rows->count() - rows->hiddenSectionCount() -
                                                     fitting));
    verticalScrollBar()->setPageStep(fitting);
    alignRows();
}

void DbGrid::updateFooterGeometry() {
    if (!isFooterVisible())
        return;
    const QRect vp = viewport()->geometry();
    // The footer sits right under the viewport, at the same left edge and width.
    m_footerBar->setGeometry(vp.left(), vp.bottom() + 1, vp.width(),
                             m_footerBar->preferredHeight());
    m_footerBar->update();
}

void DbGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    updateFooterGeometry();
}

// Footer cells follow the header's viewport positions, so a horizontal scroll must repaint them.
void DbGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    if (dx != 0)
        m_footerBar->update();
}

// --- colours, selection ----------------------------------------------------------------------

void DbGrid::setGridColors(const GridColors& colors) {
    m_colors = colors;
    viewport()->update();
}

void DbGrid::setCellColoring(bool on) {
    m_coloring = on;
    viewport()->update();
}

// A column marked read-only in the list always wins. Then the data-set field decides, or row 0's
// item flags for other models, and an empty model counts as not editable.
bool DbGrid::isColumnEditable(int modelColumn) const {
    if (!model() || modelColumn < 0)
        return false;
    const int i = listIndex(fieldOfColumn(modelColumn));
    if (i >= 0 && m_columns.at(i).readOnly)
        return false;
    if (m_dataSet)
        return modelColumn < m_dataSet->fieldCount() &&
               m_dataSet->fieldAt(modelColumn).isEditable();
    if (model()->rowCount() == 0)
        return false;
    return model()->flags(model()->index(0, modelColumn)) & Qt::ItemIsEditable;
}

void DbGrid::setColumnCheckBox(const QString& field, bool on) {
    if (on)
        m_checkFields.insert(field.toLower());
    else
        m_checkFields.remove(field.toLower());
    viewport()->update();
}

bool DbGrid::isCheckBoxColumn(int modelColumn) const {
    // Check fields are stored lower-cased, so the comparison ignores case.
    return modelColumn >= 0 && !m_checkFields.isEmpty() &&
           m_checkFields.contains(fieldOfColumn(modelColumn).toLower());
}

// Null is unchecked, and a bool is taken as it is. Otherwise the trimmed text is checked when it
// reads 1, T or Y in any case; "0", "F", "N" and empty are unchecked.
bool DbGrid::isCheckedValue(const QVariant& value) {
    if (value.isNull())
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString v = value.toString().trimmed().toUpper();
    return v == QLatin1String("1") || v == QLatin1String("T") || v == QLatin1String("Y");
}

bool DbGrid::toggleCheck(const QModelIndex& index) {
    // These are the same conditions under which the delegate paints the check box disabled.
    if (!model() || !index.isValid() || index.model() != model() ||
        !isCheckBoxColumn(index.column()) || m_readOnly || m_rowSelect ||
        !isColumnEditable(index.column()))
        return false;
    const QVariant current = index.data(Qt::EditRole);
    const QString text = current.toString().trimmed().toUpper();
    const bool checked = isCheckedValue(current);
    QString next;
    // A stored T/F value keeps that style, so "t" becomes "F". Anything else switches to 0/1: "Y"
    // becomes "0", and null becomes "1".
    if (text == QLatin1String("T") || text == QLatin1String("F"))
        next = checked ? QStringLiteral("F") : QStringLiteral("T");
    else
        next = checked ? QStringLiteral("0") : QStringLiteral("1");
    if (!model()->setData(index, next, Qt::EditRole)) {
        if (m_dataSet && m_dataSet->lastError().isValid())
            Messages::databaseError(m_dataSet->lastError(), Messages::writing(*m_dataSet));
        return false;
    }
    update(index);
    return true;
}

QColor DbGrid::cellBackground(const QModelIndex& index) const {
    if (!m_coloring)
        return viewport()->palette().color(QPalette::Base);
    // Editable and read-only cells take their colours from the stored grid colours.
    return colorFromStored(isColumnEditable(index.column()) ? m_colors.vclGridEdit
                                                            : m_colors.vclGridRead);
}

QColor DbGrid::cellForeground(const QModelIndex& index) const {
    if (!m_coloring)
        return palette().color(QPalette::Text);
    return colorFromStored(isColumnEditable(index.column()) ? m_colors.vclGridEditFont
                                                            : m_colors.vclGridReadFont);
}

void DbGrid::setRowSelect(bool on) {
    m_rowSelect = on;
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    // Re-applying the read-only state lets row selection turn editing off, and turning it back on
    // restores the triggers.
    setReadOnly(m_readOnly);
}

void DbGrid::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    if (readOnly || m_rowSelect)
        setEditTriggers(QAbstractItemView::NoEditTriggers);
    else
        setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
}

// --- current row -----------------------------------------------------------------------------

void DbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // Setting the data set's row makes it signal back to onDataSetRowChanged; m_syncing stops that
    // echo, and a move to the row already current does nothing.
    if (!m_dataSet || m_syncing || !current.isValid() || current.row() == m_dataSet->currentRow())
        return;
    m_syncing = true;
    if (!m_dataSet->setCurrentRow(current.row())) {
        // The pending row could not be saved: stay on it and say why (a refused check has
        // shown its own message already).
        if (m_dataSet->lastError().isValid())
            Messages::databaseError(m_dataSet->lastError(), Messages::writing(*m_dataSet));
        // The view goes back to the data set's row and keeps the column the user moved to.
        if (m_dataSet->currentRow() >= 0)
            selectionModel()->setCurrentIndex(
                model()->index(m_dataSet->currentRow(), current.column()),
                QItemSelectionModel::ClearAndSelect |
                    (m_rowSelect ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
    }
    m_syncing = false;
}

void DbGrid::onDataSetRowChanged(int row) {
    // Changes made while the view itself is moving the row are ignored, as are rows outside the
    // model.
    if (m_syncing || !model() || row < 0 || row >= model()->rowCount())
        return;
    m_syncing = true;
    int column = currentIndex().column();
    // If there is no current column, or it is hidden, the first visual column is tried, then each
    // visual index until one is not hidden.
    if (column < 0 || m_header->isSectionHidden(column))
        column = m_header->logicalIndex(0);
    for (int v = 0; column >= 0 && m_header->isSectionHidden(column) && v < m_header->count(); ++v)
        column = m_header->logicalIndex(v);
    if (column >= 0) {
        const QModelIndex idx = model()->index(row, column);
        // With row select, the whole row is selected; otherwise only the current cell moves.
        selectionModel()->setCurrentIndex(
            idx, QItemSelectionModel::ClearAndSelect |
                     (m_rowSelect ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
        scrollTo(idx);
    }
    m_syncing = false;
}

// --- appearance ------------------------------------------------------------------------------

void DbGrid::setGridFont(const QFont& font) {
    setFont(font);
    // The row height and the header's size hint both depend on the font, so both are recomputed.
    updateRowHeight();
    m_header->updateGeometry();
    updateGeometries();
}

QFont DbGrid::gridFont() const {
    return font();
}

void DbGrid::setFontColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

QColor DbGrid::fontColor() const {
    return palette().color(QPalette::Text);
}

void DbGrid::setRowHeightPercent(int percent) {
    // The clamp to 10–1000 matches the spacing spin box's range.
    m_rowHeightPercent = std::clamp(percent, 10, 1000);
    updateRowHeight();
}

void DbGrid::updateRowHeight() {
    // A font 15 px high gives a normal row of 21 px: 150% makes 31 px, while 10% makes 2 px and is
    // raised to 6.
    const int normal = QFontMetrics(font()).height() + 6;
    verticalHeader()->setDefaultSectionSize(std::max(6, normal * m_rowHeightPercent / 100));
}

bool DbGrid::chooseFont() {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font(), this);
    if (ok)
        setGridFont(chosen);
    return ok;
}

// --- layout persistence ----------------------------------------------------------------------

bool DbGrid::saveLayout(const QString& iniPath, const QString& section) const {
    // Visible fields are saved in screen order with width, title and group; hidden and absent
    // fields are not saved.
    QList<ColumnLayoutEntry> entries;
    for (const QString& field : visibleFields()) {
        const int logical = columnOfField(field);
        entries << ColumnLayoutEntry{field, m_header->sectionSize(logical), titleOf(field),
                                     groupOf(field)};
    }
    return ColumnLayout::save(iniPath, section, entries);
}

bool DbGrid::restoreLayout(const QString& iniPath, const QString& section) {
    bool found = false;
    const QList<ColumnLayoutEntry> saved = ColumnLayout::load(iniPath, section, &found);
    if (!found)
        return false;
    // The list as it was, so read-only flags, and in the second branch titles and groups, carry
    // over to the restored entries.
    const QList<GridColumn> before = m_columns;
    auto previous = [&before](const QString& field) {
        for (const GridColumn& b : before)
            if (b.field.compare(field, Qt::CaseInsensitive) == 0)
                return b;
        return GridColumn(field);
    };
    QList<GridColumn> columns;
    // An explicit list is merged with the saved entries by ColumnLayout::merge, and the read-only
    // flag comes from the previous entry.
    if (m_explicitColumns) {
        QList<ColumnLayoutEntry> current;
        for (const GridColumn& c : before)
            current << ColumnLayoutEntry{c.field, c.width, c.title, c.group};
        for (const ColumnLayoutEntry& e : ColumnLayout::merge(saved, current))
            columns << GridColumn(e.field, e.title, e.group, e.width, previous(e.field).readOnly);
    } else {
        // The fields may not be known yet (the data set opens later): keep the saved list as
        // it is; fields missing now are skipped and new ones added each time the grid shows.
        for (const ColumnLayoutEntry& e : saved) {
            const GridColumn p = previous(e.field);
            // The saved width and title are used, but an empty saved title falls back to the
            // previous one, and the group always comes from the previous entry.
            columns << GridColumn(e.field, e.title.isEmpty() ? p.title : e.title, p.group, e.width,
                                  p.readOnly);
        }
        // Previous entries missing from the saved list are appended, so their settings are not
        // lost.
        for (const GridColumn& b : before) {
            bool listed = false;
            for (const GridColumn& c : std::as_const(columns))
                listed = listed || c.field.compare(b.field, Qt::CaseInsensitive) == 0;
            if (!listed)
                columns << b;
        }
    }
    m_columns = columns;
    applyColumns();
    return true;
}

// --- export ----------------------------------------------------------------------------------

GridTable DbGrid::exportTable() const {
    GridTable table;
    if (!model())
        return table;
    // Only visible fields in screen order are exported, with their titles, groups and footer
    // texts.
    const QStringList fields = visibleFields();
    QList<int> columns;
    for (const QString& field : fields) {
        const int c = columnOfField(field);
        columns << c;
        table.fields << field;
        table.titles << titleOf(field);
        table.groups << groupOf(field);
        table.footer << footerText(field);
        bool numeric = false;
        // A data-set field's own type decides whether it is numeric; for other models, the type of
        // row 0's value decides.
        if (m_dataSet) {
            numeric = m_dataSet->fieldAt(c).isNumeric();
        } else if (model()->rowCount() > 0) {
            const QVariant v = model()->data(model()->index(0, c), Qt::EditRole);
            numeric = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int ||
                      v.typeId() == QMetaType::LongLong;
        }
        table.numeric << numeric;
        // Numbers default to the right and text to the left; row 0's alignment overrides either.
        Qt::Alignment align = numeric ? Qt::AlignRight : Qt::AlignLeft;
        if (model()->rowCount() > 0) {
            const QVariant a = model()->data(model()->index(0, c), Qt::TextAlignmentRole);
            if (a.isValid())
                align = Qt::Alignment(a.toInt()) & Qt::AlignHorizontal_Mask;
        }
        table.alignments << align;
    }
    for (int r = 0; r < model()->rowCount(); ++r) {
        QStringList row;
        // Cells are exported as display text, so formatted values come out as the grid shows them.
        for (const int c : std::as_const(columns))
            row << model()->data(model()->index(r, c), Qt::DisplayRole).toString();
        table.rows << row;
    }
    return table;
}

// ---------------------------------------------------------------------------------------------

GridSpacingBar::GridSpacingBar(DbGrid* grid, QWidget* parent)
    : QWidget(parent), m_grid(grid), m_button(new QPushButton(QStringLiteral("Spasi (%)"), this)),
      m_spin(new QSpinBox(this)) {
    // The flat button opens the grid's font dialog, and the spin box sets the row height percent
    // in steps of 10.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    layout->addWidget(m_spin);
    m_button->setFlat(true);
    m_spin->setRange(10, 1000);
    m_spin->setSingleStep(10);
    sync();
    connect(m_button, &QPushButton::clicked, this, [this] { m_grid->chooseFont(); });
    connect(m_spin, &QSpinBox::valueChanged, this,
            [this](int percent) { m_grid->setRowHeightPercent(percent); });
}

void GridSpacingBar::sync() {
    // With signals blocked, setting the spin box does not echo back into setRowHeightPercent.
    const QSignalBlocker block(m_spin);
    m_spin->setValue(m_grid->rowHeightPercent());
}

// --- appearance as the grid-appearance file keeps it --------------------------------------

GridAppearance DbGrid::gridAppearance() const {
    const QFont f = gridFont();
    GridAppearance a;
    // Fonts sized in pixels report a point size of -1, so the default size is kept for them.
    a.fontSize = f.pointSize() > 0 ? f.pointSize() : a.fontSize;
    a.fontName = f.family();
    a.fontColor = colorToStored(fontColor());
    a.fontBold = f.bold();
    a.fontItalic = f.italic();
    a.fontStrikeOut = f.strikeOut();
    a.fontUnderLine = f.underline();
    // gridLine holds the row height percent.
    a.gridLine = rowHeightPercent();
    return a;
}

void DbGrid::setGridAppearance(const GridAppearance& appearance) {
    QFont f = gridFont();
    // Family, size and colour come from the stored appearance, and the row height percent is
    // clamped by setRowHeightPercent.
    f.setFamily(appearance.fontName);
    f.setPointSize(appearance.fontSize);
    // The style is exactly the stored flags, whatever the grid had before.
    f.setBold(appearance.fontBold);
    f.setItalic(appearance.fontItalic);
    f.setStrikeOut(appearance.fontStrikeOut);
    f.setUnderline(appearance.fontUnderLine);
    setGridFont(f);
    setFontColor(colorFromStored(appearance.fontColor));
    setRowHeightPercent(appearance.gridLine);
}
