/*
 * Implements a pick list over a DataSet: a read-only, row-selecting DbGrid with the given columns
 * and a search box. Typing in the search box moves the current row to the first row whose text in
 * the first column starts with the typed text. An optional filter is bound as "pfilter" into the
 * data set's query. prepare opens the data set and positions it on a given value; exec and open
 * call prepare only while the data set is closed, then size the columns to the data. Enter, a
 * double-click or OK picks the current row, records it in m_picked, emits picked and accepts.
 */
#include "widgets/LookupDialog.h"

#include "data/Messages.h"
#include "widgets/DbGrid.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

LookupDialog::LookupDialog(DataSet* dataSet, const QList<Column>& columns, QWidget* parent)
    : QDialog(parent), m_dataSet(dataSet), m_columns(columns), m_grid(new DbGrid(this)),
      m_search(new QLineEdit(this)),
      m_filterButton(new QPushButton(QStringLiteral("&Filter"), this)) {
    // Searching uses the first column; with no columns the field stays empty and search does
    // nothing.
    if (!columns.isEmpty())
        m_searchField = columns.first().field;

    QList<GridColumn> gridColumns;
    // Every grid column is read-only and has no group.
    for (const Column& c : columns)
        gridColumns << GridColumn{c.field, c.title, QString(), c.width, true};
    m_grid->setModel(dataSet);
    m_grid->setColumns(gridColumns);
    m_grid->setRowSelect(true);
    m_grid->setReadOnly(true);
    m_grid->setCellColoring(false);
    m_grid->verticalHeader()->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(m_search, 1);
    top->addWidget(m_filterButton);
    // No button here is auto-default; Return in the search box or grid is turned into pick() by
    // the event filter.
    m_filterButton->setAutoDefault(false);
    // Shown only after setFilterEnabled(true).
    m_filterButton->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setAutoDefault(false);
    buttons->button(QDialogButtonBox::Cancel)->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addWidget(buttons);

    // Starting size; fitToColumns only ever widens it.
    resize(320, 420);
    fitToColumns();

    // textEdited fires only on typing, so the clear() in prepare starts no search.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& t) { search(t); });
    connect(m_filterButton, &QPushButton::clicked, this, &LookupDialog::askFilter);
    connect(m_grid, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { pickRow(index.row()); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { pick(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_search->installEventFilter(this);
    m_grid->installEventFilter(this);
}

void LookupDialog::prepare(const QVariant& current) {
    m_picked = -1;
    m_search->clear();
    if (!m_dataSet)
        return;
    // Bound before opening so the query sees it; a null filter is bound as an empty string.
    if (m_filterEnabled)
        m_dataSet->setBind(QStringLiteral("pfilter"),
                           m_filterText.isNull() ? QStringLiteral("") : m_filterText);
    // An open data set is left as it is; if opening fails, the error is shown and no row is
    // positioned.
    if (!m_dataSet->isOpen() && !m_dataSet->open()) {
        Messages::databaseError(m_dataSet->lastError());
        return;
    }
    // Stays on the row holding the current value when it is found; otherwise goes to the first
    // row.
    if (!current.isNull() && current.isValid() && !m_searchField.isEmpty() &&
        m_dataSet->locate(m_searchField, current, true))
        return;
    m_dataSet->first();
}

namespace {

// The width of a text in the grid's font as the sum of its characters' advances, each measured
// once: shaping every text of a long list (360 items, six columns, at every opening) took most of
// the time the lookup needed to open. Without kerning the sum is the shaped width or a little
// more, so no text comes out cut.
int textWidth(const QFontMetrics& fm, QHash<QChar, int>& advances, const QString& text) {
    // Advances are cached in the hash the caller shares across all columns of one fitting.
    int width = 0;
    for (const QChar ch : text) {
        auto it = advances.constFind(ch);
        if (it == advances.cend())
            it = advances.insert(ch, fm.horizontalAdvance(ch));
        width += *it;
    }
    return width;
}

} // namespace

void LookupDialog::fitToColumns() {
    // Rows looked at for the widths: enough for a pick list, cheap for a long one.
    constexpr int kSampleRows = 500;
    constexpr int kMaxColumnWidth = 480;
    const QFontMetrics fm(m_grid->font());
    const QFontMetrics titleFm(m_grid->horizontalHeader()->font());
    const int pad = 2 * fm.averageCharWidth() + 8;
    QHash<QChar, int> advances;
    QList<GridColumn> columns = m_grid->columns();
    for (GridColumn& c : columns) {
        // A column keeps its width when any caller column with the same field (ignoring case) gave
        // a width above 0.
        bool given = false;
        for (const Column& own : std::as_const(m_columns))
            given =
                given || (own.width > 0 && own.field.compare(c.field, Qt::CaseInsensitive) == 0);
        if (given)
            continue;
        int width = titleFm.horizontalAdvance(m_grid->titleOf(c.field)) + pad + 6;
        if (m_dataSet && m_dataSet->isOpen()) {
            // At most 500 rows are measured; a list of 360 items is measured in full.
            const int rows = std::min(m_dataSet->recordCount(), kSampleRows);
            const Field* field = m_dataSet->findField(c.field);
            // With a fixed number of decimals a number's text is widest for the largest
            // magnitude of its sign: only those two are formatted.
            const bool fixedDecimals = field && field->isNumeric() &&
                                       !field->displayFormat.isEmpty() &&
                                       !field->displayFormat.contains(QLatin1String(".#"));
            if (fixedDecimals) {
                // Indices of the largest and smallest values. For values 3, -12.5 and 7, most is
                // the row of 7 and least the row of -12.5, and only those two texts are measured.
                int most = -1;
                int least = -1;
                for (int r = 0; r < rows; ++r) {
                    const double v = m_dataSet->value(r, c.field).toDouble();
                    if (most < 0 || v > m_dataSet->value(most, c.field).toDouble())
                        most = r;
                    if (least < 0 || v < m_dataSet->value(least, c.field).toDouble())
                        least = r;
                }
                for (const int r : {most, least})
                    if (r >= 0)
                        width = std::max(
                            width, textWidth(fm, advances, m_dataSet->displayText(r, c.field)) + pad);
            } else {
                for (int r = 0; r < rows; ++r)
                    width = std::max(
                        width, textWidth(fm, advances, m_dataSet->displayText(r, c.field)) + pad);
            }
        } else {
            // With no open data set the column gets the larger of its title width and its current
            // width.
            width = std::max(width, c.width);
        }
        c.width = std::min(width, kMaxColumnWidth);
    }
    m_grid->setColumns(columns);

    // Frames, the vertical scroll bar and 4 pixels of slack, plus the column widths below.
    int wanted = 2 * m_grid->frameWidth() +
                 m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_grid) + 4;
    for (const GridColumn& c : std::as_const(columns))
        wanted += c.width;
    if (m_grid->verticalHeader()->isVisible())
        wanted += m_grid->verticalHeader()->width();
    const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
    wanted += margins.left() + margins.right();
    // 1000 pixels applies when no screen is known; otherwise the limit is nine tenths of the
    // available width of the parent's screen.
    int room = 1000;
    if (const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen())
        room = screen->availableGeometry().width() * 9 / 10;
    // Only widens: with width 320, wanted 700 and room 1728 the result is 700; with wanted 2000 it
    // is 1728.
    if (wanted > width())
        resize(std::min(wanted, std::max(room, width())), height());
}

bool LookupDialog::search(const QString& text) {
    // Returns true without moving when the trimmed text is blank.
    if (!m_dataSet || m_searchField.isEmpty())
        return false;
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return true;
    // Scans every row, not just the sampled ones. For example, "ab" matches " Abc" because both
    // sides are trimmed and compared ignoring case.
    for (int r = 0; r < m_dataSet->recordCount(); ++r) {
        if (m_dataSet->displayText(r, m_searchField)
                .trimmed()
                .startsWith(wanted, Qt::CaseInsensitive))
            return m_dataSet->setCurrentRow(r);
    }
    return false;
}

void LookupDialog::setFilterEnabled(bool enabled) {
    m_filterEnabled = enabled;
    m_filterButton->setVisible(enabled);
}

bool LookupDialog::applyFilter(const QString& text) {
    if (!m_dataSet)
        return false;
    // Bound, never spliced; empty matches everything in the callers' queries.
    m_dataSet->setBind(QStringLiteral("pfilter"), text.isNull() ? QStringLiteral("") : text);
    // Reopens even an open data set, so the new binding takes effect.
    if (!m_dataSet->open())
        return false;
    // The stored text and the signal change only on success.
    m_filterText = text;
    emit filterChanged(text);
    return true;
}

void LookupDialog::askFilter() {
    // Only one filter dialog at a time; the pointer is cleared when that dialog finishes, and the
    // dialog deletes itself on close.
    if (m_filterDialog)
        return;
    auto* dialog = new QInputDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Filter"));
    dialog->setLabelText(QStringLiteral("Filter : "));
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setTextValue(m_filterText);
    // Fires only on OK. The columns are refitted to the filtered rows, and focus returns to the
    // search box.
    connect(dialog, &QInputDialog::textValueSelected, this, [this](const QString& text) {
        if (!applyFilter(text) && m_dataSet)
            Messages::databaseError(m_dataSet->lastError());
        fitToColumns();
        m_search->setFocus();
    });
    connect(dialog, &QDialog::finished, this, [this] { m_filterDialog.clear(); });
    m_filterDialog = dialog;
    dialog->open();
}

bool LookupDialog::pick() {
    return m_dataSet && pickRow(m_dataSet->currentRow());
}

bool LookupDialog::pickRow(int row) {
    // Rejects rows out of range and rows the data set refuses to make current.
    if (!m_dataSet || row < 0 || row >= m_dataSet->recordCount())
        return false;
    if (!m_dataSet->setCurrentRow(row))
        return false;
    // Set before picked is emitted and before accept, so handlers can already read it.
    m_picked = row;
    emit picked(row);
    accept();
    return true;
}

int LookupDialog::exec() {
    // A data set that is already open keeps its rows and current row; the columns are refitted on
    // every showing.
    if (!m_dataSet || !m_dataSet->isOpen())
        prepare();
    fitToColumns();
    m_picked = -1;
    m_search->setFocus();
    return QDialog::exec();
}

void LookupDialog::open() {
    if (!m_dataSet || !m_dataSet->isOpen())
        prepare();
    fitToColumns();
    m_picked = -1;
    m_search->setFocus();
    QDialog::open();
}

bool LookupDialog::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses in the search box and the grid are handled here.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    // Return and Enter pick the current row and are consumed in both widgets.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        pick();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (watched == m_search) {
            // Move through the list while typing continues in the search box.
            QKeyEvent copy(key->type(), key->key(), key->modifiers());
            QCoreApplication::sendEvent(m_grid, &copy);
            return true;
        }
        // In the grid itself these keys fall through to normal handling.
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
