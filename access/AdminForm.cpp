/*
 * Builds the two-tab administration window that the rights windows derive from. The read-only list
 * QBrowse drives the record QMaster, and bound line editors mirror QMaster's fields in both
 * directions. QDetail holds the record's lines, and the derived window sets its link. Every step
 * that moves away from the record (tab switch, navigation, refresh, new, close) goes through
 * leaveInput, which posts the lines, drops an untouched new record or saves the master, and stops
 * the move on failure. Font size and row height live in file-level globals, and a change on any
 * window is pushed to every live window through liveForms.
 */
#include "access/AdminForm.h"

#include "data/DMFrm.h"
#include "data/DataSet.h"
#include "data/Messages.h"
#include "documents/BrowseLoad.h"
#include "widgets/DbGrid.h"

#include <QCloseEvent>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shared by the administration windows for the rest of the run.
int g_fontSize = 8;
// Percent of the grid's normal row height. Like g_fontSize, it is written only by the spin-box
// handlers in this file and read by applySharedSizes.
int g_rowHeight = 100;

// Registry of open windows, built on first use. QPointer entries turn null once a window is
// destroyed, so the loops over it skip them and the destructor prunes them.
QList<QPointer<AdminForm>>& liveForms() {
    static QList<QPointer<AdminForm>> forms;
    return forms;
}

// Adds a text button to the layout. It gets an icon only when a picture is named, DMFrm exists and
// the file is found under AppPath plus "Images/"; otherwise it stays text-only.
QPushButton* pushButton(QHBoxLayout* layout, const QString& text, const QString& name,
                        const QString& picture = QString()) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    if (!picture.isEmpty() && DMFrm) {
        const QString path = DMFrm->AppPath + QStringLiteral("Images/") + picture;
        if (QFile::exists(path))
            b->setIcon(QIcon(path));
    }
    layout->addWidget(b);
    return b;
}

} // namespace

QString AdminForm::masterErrorText() {
    return QStringLiteral("Maaf, ada masalah di pengisian MASTER !");
}

int AdminForm::sharedFontSize() {
    return g_fontSize;
}

int AdminForm::sharedRowHeight() {
    return g_rowHeight;
}

AdminForm::AdminForm(const QString& caption, const QString& keyField, QWidget* parent)
    : QWidget(parent), m_caption(caption), m_keyField(keyField) {
    // Closing the window (once closeEvent accepts) deletes it, which runs the destructor that
    // takes it out of liveForms.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    // All three data sets share this connection, which falls back to Qt's default connection when
    // DMFrm is null.
    const QSqlDatabase db = DMFrm ? DMFrm->OS() : QSqlDatabase::database();
    auto make = [&](const QString& name) {
        auto* ds = new DataSet(db, this);
        ds->setObjectName(name);
        return ds;
    };
    QBrowse = make(QStringLiteral("QBrowse"));
    QBrowse->setReadOnly(true);
    QBrowse->setUpdateTable(QString(), keyField); // the key only, so a refresh finds its row
    QMaster = make(QStringLiteral("QMaster"));
    QDetail = make(QStringLiteral("QDetail"));
    // The record is the list's current row.
    QMaster->setMaster(QBrowse, keyField, keyField);
    buildUi();
    // Registered only after buildUi: a broadcast from another window calls applySharedSizes here,
    // which needs the grids and spin boxes to exist.
    liveForms().append(this);
}

AdminForm::~AdminForm() {
    // Also drops entries that are already null. Inside this destructor the QPointer to this window
    // has not been cleared yet, so the f.data() == this test still matches it.
    liveForms().removeIf([this](const QPointer<AdminForm>& f) { return !f || f.data() == this; });
}

void AdminForm::buildUi() {
    auto* root = new QVBoxLayout(this);
    LblHeader = new QLabel(m_caption.toUpper(), this);
    LblHeader->setObjectName(QStringLiteral("LblHeader"));
    QFont headerFont = LblHeader->font();
    headerFont.setBold(true);
    // Scales the inherited size, so for example a 9 pt label font becomes 11.7 pt.
    headerFont.setPointSizeF(headerFont.pointSizeF() * 1.3);
    LblHeader->setFont(headerFont);
    root->addWidget(LblHeader);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->addTab(buildInputTab(), QStringLiteral("Input"));
    PageControl->addTab(buildBrowseTab(), QStringLiteral("Browse"));
    root->addWidget(PageControl, 1);

    connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) {
        // Entering the Input tab needs no check. m_switching ignores the currentChanged that the
        // forced switch back below emits.
        if (m_switching || index == InputTab)
            return;
        // Leaving the record: what was typed is saved, or the record stays on screen.
        if (!leaveInput()) {
            // The guard wraps setCurrentIndex because that call emits currentChanged again and
            // would otherwise run leaveInput a second time.
            m_switching = true;
            PageControl->setCurrentIndex(InputTab);
            m_switching = false;
        }
    });
    // Any state change of the record or its lines re-applies the read-only and enabled state.
    for (DataSet* ds : {QMaster, QDetail})
        connect(ds, &DataSet::stateChanged, this, [this] { updateEnabled(); });
    // Every change of QMaster's row, values, opening or closing refills the editors, so they
    // always show the current master values.
    connect(QMaster, &DataSet::currentRowChanged, this, [this] { loadRecordWidgets(); });
    connect(QMaster, &DataSet::dataChanged, this, [this] { loadRecordWidgets(); });
    connect(QMaster, &DataSet::opened, this, [this] { loadRecordWidgets(); });
    connect(QMaster, &DataSet::closed, this, [this] { loadRecordWidgets(); });
    connect(QBrowse, &DataSet::opened, this, [this] { showBrowseStatus(false); });
    connect(QBrowse, &DataSet::currentRowChanged, this, [this] { showBrowseStatus(true); });
    // eventFilter catches focus entering the rights grid, so that the record is saved before its
    // lines are edited.
    wwDBGrid1->installEventFilter(this);
}

void AdminForm::finishUi() {
    // Put in only now: a layout item made earlier would keep the size of the empty panel.
    m_inputLayout->insertWidget(0, RecordPanel);
    // Room for the record, the whole rights grid width and a screenful of entries.
    resize(std::max(sizeHint().width(), 760), 640);
    // A window opened after another one changed the sizes starts with the shared values, for
    // example 12 pt instead of 8.
    applySharedSizes();
    updateEnabled();
    // The list tab is shown first, and refreshBrowse reads the list. While nothing is being
    // edited, its leaveInput passes at once.
    PageControl->setCurrentIndex(BrowseTab);
    refreshBrowse();
}

QSpinBox* AdminForm::fontSpin(QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    // Sizes from 6 to 24 pt; the starting value is the shared global.
    spin->setRange(6, 24);
    spin->setSuffix(QStringLiteral(" pt"));
    spin->setToolTip(QStringLiteral("Ukuran huruf"));
    spin->setValue(g_fontSize);
    connect(spin, &QSpinBox::valueChanged, this, [this](int size) {
        // m_loading is set while applySharedSizes copies the global into this spin box, so that
        // copy is not broadcast again.
        if (m_loading)
            return;
        g_fontSize = size;
        // Includes this window, which copies the new size into its own grids and into its other
        // spin box.
        for (const QPointer<AdminForm>& f : std::as_const(liveForms()))
            if (f)
                f->applySharedSizes();
    });
    return spin;
}

QWidget* AdminForm::buildBrowseTab() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    BtnRefresh = pushButton(top, QStringLiteral("&Refresh"), QStringLiteral("BtnRefresh"),
                            QStringLiteral("CHECK.Bmp"));
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("Font"), page));
    SpinFont2 = fontSpin(page);
    top->addWidget(SpinFont2);
    wwDBGrid2 = new DbGrid(page);
    wwDBGrid2->setObjectName(QStringLiteral("wwDBGrid2"));
    wwDBGrid2->setModel(QBrowse);
    wwDBGrid2->setRowSelect(true);
    wwDBGrid2->setCellColoring(false);
    Spasi2 = new GridSpacingBar(wwDBGrid2, page);
    top->addWidget(Spasi2);
    top->addStretch();
    layout->addLayout(top);
    layout->addWidget(wwDBGrid2, 1);

    auto* footer = new QHBoxLayout;
    LblStatus = new QLabel(page);
    LblStatus->setObjectName(QStringLiteral("LblStatus"));
    footer->addWidget(LblStatus, 1);
    BtnCloseBrowse = pushButton(footer, QStringLiteral("&Close"), QStringLiteral("BtnCloseBrowse"),
                                QStringLiteral("CLOSE.Bmp"));
    layout->addLayout(footer);

    connect(BtnRefresh, &QPushButton::clicked, this, &AdminForm::refreshBrowse);
    connect(BtnCloseBrowse, &QPushButton::clicked, this, &QWidget::close);
    // Double-clicking a row opens the record. QMaster already follows the list's current row, so
    // no loading is needed here.
    connect(wwDBGrid2, &QAbstractItemView::doubleClicked, this, [this] { showTab(InputTab); });
    // Row height works like the font size: the global is written and every live window re-applies
    // it. m_loading skips the echo of applySharedSizes.
    connect(Spasi2->spinBox(), &QSpinBox::valueChanged, this, [this](int percent) {
        if (m_loading)
            return;
        g_rowHeight = percent;
        for (const QPointer<AdminForm>& f : std::as_const(liveForms()))
            if (f)
                f->applySharedSizes();
    });
    return page;
}

QWidget* AdminForm::buildInputTab() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);

    RecordPanel = new QWidget(page);
    RecordPanel->setObjectName(QStringLiteral("RecordPanel"));
    // No margins, so the record fields line up with the rest of the Input tab.
    m_recordLayout = new QFormLayout(RecordPanel);
    m_recordLayout->setContentsMargins(0, 0, 0, 0);
    m_inputLayout = layout; // the panel goes in once the window has added its fields

    auto* nav = new QHBoxLayout;
    // Captures page and nav by reference, which is fine because it is used only while this
    // function runs.
    auto tool = [&](QStyle::StandardPixmap icon, const QString& tip, const QString& name) {
        auto* b = new QToolButton(page);
        b->setObjectName(name);
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(tip);
        nav->addWidget(b);
        return b;
    };
    BtnPrior = tool(QStyle::SP_ArrowBack, QStringLiteral("Sebelumnya"), QStringLiteral("BtnPrior"));
    BtnNext =
        tool(QStyle::SP_ArrowForward, QStringLiteral("Berikutnya"), QStringLiteral("BtnNext"));
    BtnCancel =
        tool(QStyle::SP_DialogCancelButton, QStringLiteral("Batal"), QStringLiteral("BtnCancel"));
    BtnNew = tool(QStyle::SP_FileIcon, QStringLiteral("Baru"), QStringLiteral("BtnNew"));
    BtnSave =
        tool(QStyle::SP_DialogSaveButton, QStringLiteral("Simpan"), QStringLiteral("BtnSave"));
    BtnDelete = tool(QStyle::SP_TrashIcon, QStringLiteral("Hapus"), QStringLiteral("BtnDelete"));
    nav->addSpacing(12);
    nav->addWidget(new QLabel(QStringLiteral("Font"), page));
    SpinFont1 = fontSpin(page);
    nav->addWidget(SpinFont1);
    wwDBGrid1 = new DbGrid(page);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setModel(QDetail);
    Spasi1 = new GridSpacingBar(wwDBGrid1, page);
    nav->addWidget(Spasi1);
    nav->addStretch();
    layout->addLayout(nav);
    layout->addWidget(wwDBGrid1, 1);

    m_inputButtons = new QHBoxLayout;
    m_inputButtons->addStretch();
    layout->addLayout(m_inputButtons);
    BtnCloseInput = pushButton(m_inputButtons, QStringLiteral("&Close"),
                               QStringLiteral("BtnCloseInput"), QStringLiteral("CLOSE.Bmp"));

    connect(BtnPrior, &QToolButton::clicked, this, &AdminForm::priorRecord);
    connect(BtnNext, &QToolButton::clicked, this, &AdminForm::nextRecord);
    connect(BtnCancel, &QToolButton::clicked, this, &AdminForm::cancelRecord);
    connect(BtnNew, &QToolButton::clicked, this, &AdminForm::newRecord);
    connect(BtnSave, &QToolButton::clicked, this, &AdminForm::saveRecord);
    connect(BtnDelete, &QToolButton::clicked, this, &AdminForm::deleteRecord);
    connect(BtnCloseInput, &QPushButton::clicked, this, &QWidget::close);
    // Same handling as the Browse tab's spacing box: both bars write the same global.
    connect(Spasi1->spinBox(), &QSpinBox::valueChanged, this, [this](int percent) {
        if (m_loading)
            return;
        g_rowHeight = percent;
        for (const QPointer<AdminForm>& f : std::as_const(liveForms()))
            if (f)
                f->applySharedSizes();
    });
    // Only the buttons that change data are disabled without input right; prior and next stay
    // usable for reading.
    for (QWidget* w : {static_cast<QWidget*>(BtnCancel), static_cast<QWidget*>(BtnNew),
                       static_cast<QWidget*>(BtnSave), static_cast<QWidget*>(BtnDelete)})
        addInputOnly(w);
    return page;
}

void AdminForm::applySharedSizes() {
    // Held true for the whole copy, so the valueChanged signals raised by the setValue calls below
    // do not broadcast back.
    m_loading = true;
    for (DbGrid* grid : {wwDBGrid1, wwDBGrid2}) {
        QFont f = grid->gridFont();
        f.setPointSize(g_fontSize);
        grid->setGridFont(f);
        // The same font size and row height go to both the rights grid and the list grid.
        grid->setRowHeightPercent(g_rowHeight);
    }
    for (QSpinBox* spin : {SpinFont1, SpinFont2})
        spin->setValue(g_fontSize);
    Spasi1->sync();
    Spasi2->sync();
    m_loading = false;
}

QLineEdit* AdminForm::bindLine(const QString& field, const QString& caption, int maxLength,
                               int widthChars, const QList<QWidget*>& extras) {
    auto* edit = new QLineEdit(RecordPanel);
    edit->setObjectName(QStringLiteral("Ed") + field);
    edit->setMaxLength(maxLength);
    // Width comes from the character count, for example 30 chars at an average of 7 px plus 16 px
    // of frame gives 226 px.
    edit->setFixedWidth(widthChars * edit->fontMetrics().averageCharWidth() + 16);
    auto* row = new QHBoxLayout;
    row->addWidget(edit);
    for (QWidget* w : extras)
        row->addWidget(w);
    row->addStretch();
    m_recordLayout->addRow(caption, row);
    // Kept so that loadRecordWidgets and updateEnabled can reach the editor by field.
    m_bindings.append({field, edit});
    // textEdited fires only for user edits, not for setText, so filling the editor never writes
    // back. An empty editor stores null, not an empty string. If QMaster refuses the value, the
    // error is shown and the editors are refilled, which discards what was typed.
    connect(edit, &QLineEdit::textEdited, this, [this, field, edit](const QString& text) {
        if (!QMaster->setValue(field, text.isEmpty() ? QVariant() : QVariant(text))) {
            Messages::databaseError(QMaster->lastError());
            loadRecordWidgets();
        }
    });
    return edit;
}

void AdminForm::loadRecordWidgets() {
    for (const Binding& b : std::as_const(m_bindings)) {
        // As stored, untrimmed: a blank typed at the end stays while typing goes on.
        const QVariant v = QMaster->value(b.field);
        const QString text = v.isNull() ? QString() : v.toString();
        // dataChanged refills the editors after every keystroke, and setText would move the cursor
        // to the end. Skipping equal text keeps the cursor where the user is typing.
        if (b.edit->text() != text)
            b.edit->setText(text);
    }
    // Hook for the derived window, called after every refill.
    recordShown();
}

// Read-only is set on the data sets and the rights grid here; updateEnabled handles the editors
// and input-only buttons.
void AdminForm::applyRights(const MenuRights& rights) {
    m_hakInput = rights.input;
    QMaster->setReadOnly(!m_hakInput);
    QDetail->setReadOnly(!m_hakInput);
    wwDBGrid1->setReadOnly(!m_hakInput);
    updateEnabled();
}

void AdminForm::setHeaderText(const QString& text) {
    LblHeader->setText(text);
}

void AdminForm::updateEnabled() {
    for (const Binding& b : std::as_const(m_bindings))
        b.edit->setReadOnly(!m_hakInput);
    // Widgets added through addInputOnly that have since been deleted are skipped.
    for (const QPointer<QWidget>& w : std::as_const(m_inputOnly))
        if (w)
            w->setEnabled(m_hakInput);
}

void AdminForm::showBrowseStatus(bool moving) {
    // The flag is false after the list is opened or refreshed and true when the current row moves.
    LblStatus->setText(BrowseLoad::status(*QBrowse, moving));
}

void AdminForm::showTab(Tab tab) {
    PageControl->setCurrentIndex(tab);
}

// --- list and record ---------------------------------------------------------------------------

bool AdminForm::refreshBrowse() {
    // Refreshing would replace the record under the editors, so unsaved changes are saved first; a
    // failed save cancels the refresh.
    if (!leaveInput())
        return false;
    if (!QBrowse->refresh()) {
        Messages::databaseError(QBrowse->lastError());
        return false;
    }
    showBrowseStatus(false);
    return true;
}

bool AdminForm::leaveInput() {
    // Pending line edits are posted before the master is touched, so they are not lost when the
    // record moves.
    if (QDetail->isEditing() && !QDetail->post()) {
        Messages::databaseError(QDetail->lastError());
        return false;
    }
    // A new record left as it was started holds nothing to keep.
    if (QMaster->state() == DataSet::State::Insert) {
        // Blank only if every bound field is blank. With no bindings, blank stays true and a new
        // record is always dropped.
        bool blank = true;
        for (const Binding& b : std::as_const(m_bindings))
            blank = blank && QMaster->isBlank(b.field);
        if (blank) {
            cancelRecord();
            return true;
        }
    }
    // True when nothing is being edited; otherwise the result of the save.
    return !QMaster->isEditing() || saveMaster();
}

bool AdminForm::saveMaster() {
    if (!QMaster->isEditing())
        return true;
    const bool inserting = QMaster->state() == DataSet::State::Insert;
    // Read from the list row before posting, since QMaster follows that row. A new record has no
    // old key, so it is null.
    const QVariant oldKey = inserting ? QVariant() : QBrowse->value(m_keyField);
    // The derived window's check runs before anything is posted; a refusal leaves the edits on
    // screen.
    if (!recordValid())
        return false;
    if (!QMaster->post()) {
        // The server's reason first (it names the field or the duplicate), then the verdict.
        Messages::databaseError(QMaster->lastError());
        Messages::warning(masterErrorText());
        return false;
    }
    const QVariant key = QMaster->value(m_keyField);
    // For example, after renaming "a" to "b" the list row still holds "a", so the list is re-read
    // and positioned on "b". Saving without a key change skips the re-read.
    if (inserting || key != oldKey) {
        // The list learns the new key and the record stays the one just saved.
        if (QBrowse->open())
            QBrowse->locate(m_keyField, key);
        recordSaved();
    }
    return true;
}

bool AdminForm::priorRecord() {
    if (!leaveInput())
        return false;
    // Moving the list's row moves QMaster through the master link, which then refills the editors.
    return QBrowse->prior();
}

bool AdminForm::nextRecord() {
    if (!leaveInput())
        return false;
    return QBrowse->next();
}

void AdminForm::cancelRecord() {
    // Lines are cancelled before the master, and the editors are then refilled with the restored
    // values.
    if (QDetail->isEditing())
        QDetail->cancel();
    if (QMaster->isEditing())
        QMaster->cancel();
    loadRecordWidgets();
}

bool AdminForm::newRecord() {
    // Needs input right, and the record shown before must be left (saved or dropped) first.
    if (!m_hakInput || !leaveInput())
        return false;
    showTab(InputTab);
    // The master may still be closed, for example when the list was empty, so it is opened before
    // appending.
    if (!QMaster->isOpen() && !QMaster->open()) {
        Messages::databaseError(QMaster->lastError());
        return false;
    }
    if (!QMaster->append()) {
        Messages::databaseError(QMaster->lastError());
        return false;
    }
    // The link to the list would give the new record the key of the row shown before.
    QMaster->setValue(m_keyField, QVariant());
    // Nor are the lines of that row the new record's: none until it is saved, when they are
    // read for its own key.
    QDetail->close();
    loadRecordWidgets();
    // Focus goes to the first bound editor, if there is one, so typing can start at once.
    if (!m_bindings.isEmpty())
        m_bindings.first().edit->setFocus();
    return true;
}

bool AdminForm::saveRecord() {
    // Unlike leaveInput, this does not drop a blank new record: it goes to saveMaster and
    // recordValid refuses it there.
    if (QDetail->isEditing() && !QDetail->post()) {
        Messages::databaseError(QDetail->lastError());
        return false;
    }
    return saveMaster();
}

bool AdminForm::deleteRecord() {
    // Needs input right, an open master and a current row.
    if (!m_hakInput || !QMaster->isOpen() || QMaster->currentRow() < 0)
        return false;
    // An unsaved new record is simply discarded, without asking.
    if (QMaster->state() == DataSet::State::Insert) {
        QMaster->cancel();
        return true;
    }
    if (!Messages::askYesNo(QStringLiteral("Hapus data ini ?")))
        return false;
    // Pending edits are cancelled first, so the delete acts on the stored row.
    if (QMaster->isEditing())
        QMaster->cancel();
    if (!QMaster->remove()) {
        Messages::databaseError(QMaster->lastError());
        return false;
    }
    // The list is re-read without the deleted row; nothing is being edited now, so leaveInput
    // passes.
    return refreshBrowse();
}

bool AdminForm::enterDetailGrid() {
    // Nothing to save when the record is not being edited.
    if (!QMaster->isEditing())
        return true;
    return saveMaster();
}

bool AdminForm::eventFilter(QObject* watched, QEvent* event) {
    // Acts only when focus enters the rights grid while the record has unsaved changes; all other
    // events go to the base class.
    if (watched == wwDBGrid1 && event->type() == QEvent::FocusIn && QMaster->isEditing()) {
        // The focus goes back to the record first, so that the message boxes of a failed save
        // return it there and not to the grid (which would try again).
        if (!m_bindings.isEmpty())
            m_bindings.first().edit->setFocus();
        if (enterDetailGrid())
            wwDBGrid1->setFocus();
        // The event is not consumed, so the grid still handles its own focus-in.
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

void AdminForm::closeEvent(QCloseEvent* event) {
    // Nothing typed is dropped silently: it is saved, or the window stays open.
    if (!leaveInput()) {
        // Ignoring the event keeps the window open with the record as typed.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
