/*
 * Base window for master-data screens: an Input tab that subclasses fill, a Browse tab and an
 * optional SOP tab. The Browse tab shows a read-only grid over QBrowse, and a query-by-example row
 * that can take its place. The browse SQL gets its :pqbe and :porder substitutions from the
 * collected criteria and the clicked sort, and is read in pages through BrowseLoad. Subclasses
 * register the data sets they edit, the widgets meant only for input, and widgets bound to fields
 * of one record data set. updateReadOnly applies the operator's input right to all of these.
 * Leaving the Input tab, or closing the window, first runs inputLeaving, which posts or cancels
 * pending edits; a refusal keeps the operator on Input.
 */
#include "masters/MasterForm.h"

#include "data/DMFrm.h"
#include "data/DataSet.h"
#include "data/Messages.h"
#include "data/ServerError.h"
#include "documents/BrowseLoad.h"
#include "documents/QueryByExample.h"
#include "documents/QueryRow.h"
#include "reports/BrowseDesignDialog.h"
#include "reports/ReportPreview.h"
#include "widgets/DbGrid.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The button has no parent until the layout it joins is installed on a widget.
QPushButton* button(QHBoxLayout* layout, const QString& text, const QString& name) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    layout->addWidget(b);
    return b;
}

// Turns typed text into a field value. Blank text becomes null. Non-numeric or unknown fields keep
// the text untrimmed. Numbers are read in the current locale first, then in the C locale; for
// example, "1,5" in a comma-decimal locale gives 1.5. Text neither locale can read is passed on as
// text, so the data set decides whether to refuse it.
QVariant typedValue(const DataSet& ds, const QString& field, const QString& text) {
    const QString t = text.trimmed();
    const Field* f = ds.findField(field);
    if (!f || !f->isNumeric())
        return t.isEmpty() ? QVariant() : QVariant(text);
    if (t.isEmpty())
        return QVariant();
    bool ok = false;
    double v = QLocale().toDouble(t, &ok);
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    return ok ? QVariant(v) : QVariant(text);
}

// Null or invalid values show as empty. Numbers use the current locale with up to 15 significant
// digits in 'g' form, so 3.0 shows as "3" and 2.5 as "2,5" in a comma-decimal locale.
QString shownValue(const DataSet& ds, const QString& field) {
    const QVariant v = ds.value(field);
    if (v.isNull() || !v.isValid())
        return QString();
    const Field* f = ds.findField(field);
    if (f && f->isNumeric())
        return QLocale().toString(v.toDouble(), 'g', 15);
    return v.toString();
}

report::ReportContext printContext() {
    return DMFrm ? DMFrm->printContext() : report::ReportContext();
}

} // namespace

// The window deletes itself once a close is accepted. Both substitutions start empty, so the
// browse SQL carries no criteria or order until loadBrowse fills them. When a page of the paged
// read fails, the status line is refreshed and the error shown; the rows already read stay in the
// grid.
MasterForm::MasterForm(QWidget* parent, bool sopTab) : QWidget(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    const QSqlDatabase db = DMFrm ? DMFrm->OS() : QSqlDatabase::database();
    QBrowse = new DataSet(db, this);
    QBrowse->setObjectName(QStringLiteral("QBrowse"));
    QBrowse->setReadOnly(true);
    QBrowse->setSubstitution(QStringLiteral("pqbe"), SqlFragment());
    QBrowse->setSubstitution(QStringLiteral("porder"), SqlFragment());
    // As the document windows' lists: in pages; a page that cannot be read is said, the rows
    // read so far stay.
    BrowseLoad::readInPages(*QBrowse, {}, this, [this](const QSqlError& error) {
        showBrowseStatus(false);
        Messages::databaseError(error);
    });
    buildUi(sopTab);
}

MasterForm::~MasterForm() = default;

// The Input tab is added first and Browse second, because PageControl indexes are compared with
// and set from InputTab and BrowseTab.
void MasterForm::buildUi(bool sopTab) {
    auto* root = new QVBoxLayout(this);
    LblHeader = new QLabel(this);
    LblHeader->setObjectName(QStringLiteral("LblHeader"));
    QFont headerFont = LblHeader->font();
    headerFont.setBold(true);
    headerFont.setPointSizeF(headerFont.pointSizeF() * 1.4);
    LblHeader->setFont(headerFont);
    root->addWidget(LblHeader);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    m_inputPage = new QWidget;
    m_inputPage->setObjectName(QStringLiteral("TabInput"));
    PageControl->addTab(m_inputPage, QStringLiteral("Input"));
    PageControl->addTab(buildBrowseTab(), QStringLiteral("Browse"));
    if (sopTab) {
        m_sopPage = new QWidget;
        m_sopPage->setObjectName(QStringLiteral("TabSOP"));
        PageControl->addTab(m_sopPage, QStringLiteral("SOP"));
    }
    root->addWidget(PageControl, 1);
    // The window opens on the Browse tab.
    PageControl->setCurrentIndex(BrowseTab);

    // When inputLeaving refuses, the tab is forced back to Input. That change fires this handler
    // again, and m_switching makes the second call do nothing. m_previousTab then still says
    // InputTab, so the next attempt to leave is checked again.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_switching)
            return;
        if (m_previousTab == InputTab && index != InputTab && !inputLeaving()) {
            m_switching = true;
            PageControl->setCurrentIndex(InputTab);
            m_switching = false;
            return;
        }
        m_previousTab = index;
        if (index == InputTab)
            inputShown();
    });
    // The status line is refreshed after each open, and after each row move with the moving form
    // of the text.
    connect(QBrowse, &DataSet::opened, this, [this] { showBrowseStatus(false); });
    connect(QBrowse, &DataSet::currentRowChanged, this, [this] { showBrowseStatus(true); });
}

QWidget* MasterForm::buildBrowseTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabBrowse"));
    auto* layout = new QVBoxLayout(page);
    m_browseTop = new QHBoxLayout;
    BtnOk = button(m_browseTop, QStringLiteral("&Ok"), QStringLiteral("BtnOk"));
    BtnModeCari = button(m_browseTop, QStringLiteral("Mode &Cari"), QStringLiteral("BtnModeCari"));
    BtnOke = button(m_browseTop, QStringLiteral("&Oke"), QStringLiteral("BtnOke"));
    wwDBGrid2 = new DbGrid(page);
    wwDBGrid2->setObjectName(QStringLiteral("wwDBGrid2"));
    wwDBGrid2->setModel(QBrowse);
    wwDBGrid2->setRowSelect(true);
    wwDBGrid2->setReadOnly(true);
    // This grid is never made editable: updateReadOnly toggles only wwDBGrid1.
    wwDBGrid2->setCellColoring(false); // a list: nothing in it is edited
    Spasi2 = new GridSpacingBar(wwDBGrid2, page);
    m_browseTop->addWidget(Spasi2);
    LblStatus = new QLabel(page);
    LblStatus->setObjectName(QStringLiteral("LblStatus"));
    m_browseTop->addWidget(LblStatus, 1);
    layout->addLayout(m_browseTop);

    // Holds either the grid or the query row; isQueryMode tells them apart by which one is
    // showing.
    BrowseStack = new QStackedWidget(page);
    BrowseStack->addWidget(wwDBGrid2);
    QbeRow = new QueryRow(BrowseStack);
    BrowseStack->addWidget(QbeRow);
    layout->addWidget(BrowseStack, 1);

    m_browseFooter = new QHBoxLayout;
    BtnExport = button(m_browseFooter, QStringLiteral("&Export"), QStringLiteral("BtnExport"));
    BtnPrint = button(m_browseFooter, QStringLiteral("&Print"), QStringLiteral("BtnPrint"));
    BtnDesign = button(m_browseFooter, QStringLiteral("Design"), QStringLiteral("BtnDesign"));
    m_browseFooter->addStretch(1);
    BtnCloseBrowse = button(m_browseFooter, QStringLiteral("&Close"), QStringLiteral("BtnCloseBrowse"));
    layout->addLayout(m_browseFooter);

    connect(BtnOk, &QPushButton::clicked, this, [this] { loadBrowse(); });
    connect(BtnModeCari, &QPushButton::clicked, this, &MasterForm::modeCari);
    connect(BtnOke, &QPushButton::clicked, this, [this] { runQuery(); });
    connect(BtnExport, &QPushButton::clicked, this, [this] { exportList(); });
    connect(BtnPrint, &QPushButton::clicked, this, [this] { printList(); });
    connect(BtnDesign, &QPushButton::clicked, this, &MasterForm::designList);
    connect(BtnCloseBrowse, &QPushButton::clicked, this, &QWidget::close);
    connect(wwDBGrid2, &DbGrid::sortRequested, this, [this](const QString& f) { sortBy(f); });
    // A double-click only switches tabs. Choosing the row to load is left to the subclass's
    // inputShown.
    connect(wwDBGrid2, &QAbstractItemView::doubleClicked, this, [this] { showTab(InputTab); });
    return page;
}

// --- opener ------------------------------------------------------------------------------------

void MasterForm::applyRights(const MenuRights& rights) {
    // Hides export and design when the operator lacks those rights, then re-applies the input
    // right everywhere.
    m_rights = rights;
    BtnExport->setVisible(rights.exportData);
    BtnDesign->setVisible(rights.design);
    updateReadOnly();
}

// The location code is used later in the SYLK export file name.
void MasterForm::setParameters(const OpenParameters& parameters) {
    m_kode = parameters.kdLokasi;
    m_caption = parameters.caption;
}

void MasterForm::setHeaderText(const QString& text) {
    LblHeader->setText(text);
}

// Each grid's layout is stored under the window title plus "1" or "2". Grids the subclass did not
// create are skipped, and the spacing bar is synced after the layout is read.
void MasterForm::restoreGridLayouts() {
    if (!DMFrm)
        return;
    const QString caption = windowTitle();
    const QList<QPair<DbGrid*, GridSpacingBar*>> grids{{wwDBGrid1, Spasi1}, {wwDBGrid2, Spasi2}};
    for (int i = 0; i < grids.size(); ++i) {
        if (!grids.at(i).first)
            continue;
        const QString n = QString::number(i + 1);
        grids.at(i).first->restoreLayout(DMFrm->ColumnIni, caption + n);
        DMFrm->ProcReadIni(caption, n, grids.at(i).first);
        if (grids.at(i).second)
            grids.at(i).second->sync();
    }
}

// Writes under the same keys that restoreGridLayouts reads.
void MasterForm::saveGridLayouts() {
    if (!DMFrm)
        return;
    const QString caption = windowTitle();
    const QList<DbGrid*> grids{wwDBGrid1, wwDBGrid2};
    for (int i = 0; i < grids.size(); ++i) {
        if (!grids.at(i))
            continue;
        const QString n = QString::number(i + 1);
        DMFrm->ProcWtiteIni(caption, n, grids.at(i));
        grids.at(i)->saveLayout(DMFrm->ColumnIni, caption + n);
    }
}

// Re-applies the rights on every registration, so sets added after applyRights still get the
// current input right.
void MasterForm::addInputDataSet(DataSet* ds) {
    m_inputDataSets << ds;
    updateReadOnly();
}

void MasterForm::addInputOnly(QWidget* w) {
    m_inputOnly << w;
    updateReadOnly();
}

// Entries are QPointers, so data sets and widgets deleted meanwhile are skipped. Bound check boxes
// are disabled rather than made read-only; the other bound editors stay enabled but read-only.
void MasterForm::updateReadOnly() {
    for (const QPointer<DataSet>& ds : std::as_const(m_inputDataSets))
        if (ds)
            ds->setReadOnly(!m_rights.input);
    for (const QPointer<QWidget>& w : std::as_const(m_inputOnly))
        if (w)
            w->setEnabled(m_rights.input);
    for (const Binding& b : std::as_const(m_bindings)) {
        if (auto* e = qobject_cast<QLineEdit*>(b.widget))
            e->setReadOnly(!m_rights.input);
        else if (auto* m = qobject_cast<QPlainTextEdit*>(b.widget))
            m->setReadOnly(!m_rights.input);
        else if (auto* t = qobject_cast<QTextEdit*>(b.widget))
            t->setReadOnly(!m_rights.input);
        else if (auto* c = qobject_cast<QCheckBox*>(b.widget))
            c->setEnabled(m_rights.input);
    }
    for (DbGrid* g : {wwDBGrid1})
        if (g)
            g->setReadOnly(!m_rights.input);
}

// --- tabs --------------------------------------------------------------------------------------

void MasterForm::showTab(Tab tab) {
    // This goes through currentChanged, so leaving Input this way is checked by inputLeaving as
    // well.
    PageControl->setCurrentIndex(tab);
}

// The SOP tab is reported as BrowseTab.
MasterForm::Tab MasterForm::currentTab() const {
    return PageControl->currentIndex() == InputTab ? InputTab : BrowseTab;
}

// A modified edit is posted; an unmodified one is cancelled. The first refused post is shown and
// stops the loop, leaving later data sets untouched and the operator on Input.
bool MasterForm::inputLeaving() {
    for (const QPointer<DataSet>& ds : std::as_const(m_inputDataSets)) {
        if (ds && ds->isEditing() && ds->isModified() && !ds->post()) {
            showRefusal(*ds);
            return false;
        }
        if (ds && ds->isEditing())
            ds->cancel();
    }
    return true;
}

// --- list --------------------------------------------------------------------------------------

bool MasterForm::loadBrowse() {
    leaveQueryMode();
    QBrowse->close();
    prepareBrowse();
    if (!BrowseLoad::open(*QBrowse,
                          m_browseHasWhere ? SqlFragment::andAlso(m_criteria)
                                           : SqlFragment::where(m_criteria),
                          m_order)) {
        Messages::databaseError(QBrowse->lastError());
        return false;
    }
    showBrowseStatus(false);
    browseLoaded();
    return true;
}

// When BrowseLoad gives no order for the field, nothing is reloaded and the old order stays.
// Otherwise the list is re-read with the current criteria in the new order.
bool MasterForm::sortBy(const QString& field) {
    const std::optional<SqlFragment> order = BrowseLoad::orderFor(*QBrowse, field);
    if (!order)
        return false;
    m_order = *order;
    return loadBrowse();
}

void MasterForm::showBrowseStatus(bool moving) {
    LblStatus->setText(BrowseLoad::status(*QBrowse, moving));
}

bool MasterForm::isQueryMode() const {
    return BrowseStack->currentWidget() == QbeRow;
}

// The query row takes the grid's columns, and the cursor starts in its first cell.
void MasterForm::enterQueryMode() {
    QbeRow->setColumns(*wwDBGrid2, *QBrowse);
    BrowseStack->setCurrentWidget(QbeRow);
    QbeRow->setCurrentCell(0, 0);
}

// Does nothing outside query mode. Row selection is set again on the grid when it comes back.
void MasterForm::leaveQueryMode() {
    if (!isQueryMode())
        return;
    QbeRow->setCurrentItem(nullptr);
    BrowseStack->setCurrentWidget(wwDBGrid2);
    wwDBGrid2->setRowSelect(true);
}

// A second press while in query mode clears the typed values and the criteria but stays in query
// mode and does not reload.
void MasterForm::modeCari() {
    if (isQueryMode()) {
        QbeRow->clearTyped();
        m_criteria = SqlFragment();
        QbeRow->setCurrentCell(0, 0);
        return;
    }
    enterQueryMode();
}

// When the typed row cannot be read, the previous criteria are kept and nothing is loaded.
bool MasterForm::collectCriteria() {
    QueryRow::Result typed;
    if (!QbeRow->read(*QBrowse, &typed))
        return false;
    m_criteria = typed.criteria;
    return true;
}

// Outside query mode this reloads with the criteria collected last time.
bool MasterForm::runQuery() {
    if (isQueryMode() && !collectCriteria())
        return false;
    return loadBrowse();
}

// --- export, print -------------------------------------------------------------------------------

report::ExportFormat MasterForm::exportFormat() const {
    // exportList takes its SYLK branch only when this returns a format other than Html.
    return report::ExportFormat::Html;
}

// With QBrowse closed, no model is passed to the exporter. Only the grid's visible columns are
// exported. SYLK files are named after the location code, so "01" gives "Master 01.XLK".
bool MasterForm::exportList() {
    report::ExportRequest r;
    r.model = QBrowse->isOpen() ? QBrowse : nullptr;
    r.columns = report::visibleColumns(*wwDBGrid2);
    const QString header = LblHeader->text();
    if (exportFormat() == report::ExportFormat::Html) {
        r.format = report::ExportFormat::Html;
        r.title = header;
        r.fileName = header + QStringLiteral(" ") + QStringLiteral(".html");
        r.askToOpen = true;
        r.failureText = QStringLiteral("Ekspor Data Gagal !");
    } else {
        const QString name = QStringLiteral("Master ") + m_kode;
        r.format = report::ExportFormat::Sylk;
        r.title = name;
        r.fileName = name + QStringLiteral(".XLK");
        r.filter = QStringLiteral("Excel files (*.XLK)");
        r.defaultSuffix = QStringLiteral("XLK");
        r.failureText = QStringLiteral("Simpan Gagal!!");
    }
    return report::exportTable(this, r);
}

QString MasterForm::listCaption() const {
    return windowTitle().toUpper();
}

// Works on a copy, so the stored design keeps its own caption and columns. A design with no
// columns falls back to the grid's current columns, and the caption is always the upper-cased
// window title.
report::Printout MasterForm::listPrintout() const {
    report::BrowseReport rep = m_listReport;
    rep.caption = listCaption();
    if (rep.columns.isEmpty())
        rep.columns = report::BrowseReport::columnsFromView(*wwDBGrid2);
    return rep.printout(QBrowse, printContext);
}

// Refuses with a message when the list has not been opened yet.
QWidget* MasterForm::printList() {
    if (!QBrowse->isOpen()) {
        Messages::info(QStringLiteral("Tabel belum di-OPEN !"));
        return nullptr;
    }
    return report::preview(listPrintout(), this);
}

// The first time, the design is seeded with the grid's columns, so the dialog opens with what the
// list shows.
void MasterForm::designList() {
    if (m_listReport.columns.isEmpty())
        m_listReport.columns = report::BrowseReport::columnsFromView(*wwDBGrid2);
    m_listReport.caption = listCaption();
    report::BrowseDesignDialog dialog(m_listReport, this);
    dialog.exec();
}

// --- navigator ---------------------------------------------------------------------------------

QWidget* MasterForm::navigator(DataSet* ds, const NavigatorActions& actions) {
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("Navigator"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    auto tool = [&](const QString& name, QStyle::StandardPixmap icon, const QString& tip) {
        auto* b = new QToolButton(bar);
        b->setObjectName(name);
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(tip);
        row->addWidget(b);
        return b;
    };
    QToolButton* prior = tool(QStringLiteral("BtnPrior"), QStyle::SP_ArrowUp, QStringLiteral("Sebelumnya"));
    QToolButton* next = tool(QStringLiteral("BtnNext"), QStyle::SP_ArrowDown, QStringLiteral("Berikutnya"));
    QToolButton* cancel = tool(QStringLiteral("BtnCancel"), QStyle::SP_DialogCancelButton, QStringLiteral("Batal"));
    QToolButton* insert = tool(QStringLiteral("BtnInsert"), QStyle::SP_FileDialogNewFolder, QStringLiteral("Tambah"));
    QToolButton* post = tool(QStringLiteral("BtnPost"), QStyle::SP_DialogSaveButton, QStringLiteral("Simpan"));
    QToolButton* remove = tool(QStringLiteral("BtnDelete"), QStyle::SP_TrashIcon, QStringLiteral("Hapus"));
    row->addStretch(1);
    for (QWidget* w : {static_cast<QWidget*>(insert), static_cast<QWidget*>(post),
                       static_cast<QWidget*>(remove)})
        addInputOnly(w);
    connect(prior, &QToolButton::clicked, this, [ds] {
        if (!ds->prior() && ds->lastError().isValid())
            showRefusal(*ds);
    });
    connect(next, &QToolButton::clicked, this, [ds] {
        if (!ds->next() && ds->lastError().isValid())
            showRefusal(*ds);
    });
    connect(cancel, &QToolButton::clicked, this, [ds, actions] {
        if (actions.cancel)
            actions.cancel();
        else
            ds->cancel();
    });
    connect(insert, &QToolButton::clicked, this, [ds, actions] {
        if (actions.insert) {
            actions.insert();
        } else if (!ds->append() && ds->lastError().isValid()) {
            showRefusal(*ds);
        }
    });
    connect(post, &QToolButton::clicked, this, [ds, actions] {
        if (actions.post) {
            actions.post();
        } else if (!ds->post() && ds->lastError().isValid()) {
            showRefusal(*ds);
        }
    });
    connect(remove, &QToolButton::clicked, this, [ds, actions] {
        if (actions.remove) {
            actions.remove();
            return;
        }
        if (ds->currentRow() < 0 || !Messages::askYesNo(QStringLiteral("Hapus data ?")))
            return;
        if (!ds->remove() && ds->lastError().isValid())
            showRefusal(*ds);
    });
    return bar;
}

// --- bound widgets -----------------------------------------------------------------------------

void MasterForm::setRecordDataSet(DataSet* ds) {
    m_record = ds;
    for (auto signal : {&DataSet::opened, &DataSet::closed})
        connect(ds, signal, this, [this] { loadRecordWidgets(); });
    connect(ds, &DataSet::currentRowChanged, this, [this] { loadRecordWidgets(); });
    connect(ds, &DataSet::stateChanged, this, [this] { loadRecordWidgets(); });
    connect(ds, &QAbstractItemModel::dataChanged, this, [this] { loadRecordWidgets(); });
}

// textEdited fires only for typing, not for setText, so loading the widgets never writes back. The
// lambda holds its own copy of the binding.
QLineEdit* MasterForm::bindLine(QLineEdit* edit, const QString& field) {
    m_bindings << Binding{field, edit};
    const Binding b = m_bindings.last();
    connect(edit, &QLineEdit::textEdited, this, [this, b] { writeBinding(b); });
    updateReadOnly();
    return edit;
}

// clicked fires only for user clicks; setChecked during loading does not write back.
QCheckBox* MasterForm::bindCheck(QCheckBox* check, const QString& field) {
    m_bindings << Binding{field, check};
    const Binding b = m_bindings.last();
    connect(check, &QCheckBox::clicked, this, [this, b] { writeBinding(b); });
    updateReadOnly();
    return check;
}

// textChanged also fires when loadRecordWidgets sets the text; the m_loadingWidgets check in
// writeBinding stops those writes.
QPlainTextEdit* MasterForm::bindMemo(QPlainTextEdit* memo, const QString& field) {
    m_bindings << Binding{field, memo};
    const Binding b = m_bindings.last();
    connect(memo, &QPlainTextEdit::textChanged, this, [this, b] { writeBinding(b); });
    updateReadOnly();
    return memo;
}

QTextEdit* MasterForm::bindRichText(QTextEdit* edit, const QString& field) {
    m_bindings << Binding{field, edit};
    const Binding b = m_bindings.last();
    connect(edit, &QTextEdit::textChanged, this, [this, b] { writeBinding(b); });
    updateReadOnly();
    return edit;
}

// Nothing is written while widgets are loading, with no open record and current row, or without
// the input right. A check box writes "1" or "0". Rich text writes its HTML, or an empty string
// when only whitespace is typed. An unchanged value is not written, so opening a row does not mark
// it modified.
void MasterForm::writeBinding(const Binding& b) {
    if (m_loadingWidgets || !m_record || !b.widget || !m_record->isOpen() ||
        m_record->currentRow() < 0 || !m_rights.input)
        return;
    QVariant v;
    if (auto* e = qobject_cast<QLineEdit*>(b.widget))
        v = typedValue(*m_record, b.field, e->text());
    else if (auto* c = qobject_cast<QCheckBox*>(b.widget))
        v = c->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    else if (auto* m = qobject_cast<QPlainTextEdit*>(b.widget))
        v = m->toPlainText();
    else if (auto* t = qobject_cast<QTextEdit*>(b.widget))
        v = t->toPlainText().trimmed().isEmpty() ? QString() : t->toHtml();
    if (m_record->value(b.field) == v)
        return;
    m_loadingWidgets = true; // the record's change signals must not rewrite what is typed
    if (!m_record->setValue(b.field, v) && m_record->lastError().isValid())
        showRefusal(*m_record);
    m_loadingWidgets = false;
}

// Without a current row every widget is emptied. An edit is set only when its text differs, which
// keeps the cursor where the operator is typing. A check box is ticked only for the text "1". Text
// that looks like HTML is loaded as rich text, anything else as plain text.
void MasterForm::loadRecordWidgets() {
    if (m_loadingWidgets || !m_record)
        return;
    m_loadingWidgets = true;
    const bool has = m_record->isOpen() && m_record->currentRow() >= 0;
    for (const Binding& b : std::as_const(m_bindings)) {
        if (!b.widget)
            continue;
        const QString text = has ? shownValue(*m_record, b.field) : QString();
        if (auto* e = qobject_cast<QLineEdit*>(b.widget)) {
            if (e->text() != text)
                e->setText(text);
        } else if (auto* c = qobject_cast<QCheckBox*>(b.widget)) {
            c->setChecked(text == QLatin1String("1"));
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(b.widget)) {
            if (m->toPlainText() != text)
                m->setPlainText(text);
        } else if (auto* t = qobject_cast<QTextEdit*>(b.widget)) {
            if (Qt::mightBeRichText(text))
                t->setHtml(text);
            else
                t->setPlainText(text);
        }
    }
    m_loadingWidgets = false;
}

// --- refusals ----------------------------------------------------------------------------------

QString MasterForm::refusalText(const QSqlError& error) {
    // Parses the server error and turns it into the text meant for the operator.
    return ServerErrorText::forOperator(ServerError::parse(error));
}

void MasterForm::showRefusal(const DataSet& ds) {
    Messages::databaseError(ds.lastError(), Messages::writing(ds));
}

// --- events ------------------------------------------------------------------------------------

void MasterForm::closeEvent(QCloseEvent* event) {
    // A refused post on the Input tab keeps the window open. Grid layouts are saved only on an
    // accepted close.
    if (PageControl->currentIndex() == InputTab && !inputLeaving()) {
        event->ignore();
        return;
    }
    saveGridLayouts();
    event->accept();
}

bool MasterForm::eventFilter(QObject* watched, QEvent* event) {
    // Passes every event on unchanged.
    return QWidget::eventFilter(watched, event);
}
