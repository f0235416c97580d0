/*
 * Builds an editor for one header-and-lines document described by a DocumentDef. The constructor
 * creates the data sets (browse list, header QMaster, lines QDetail tied to it through ibukti,
 * transaction type, totals, print and SOP queries), builds the Input/Browse/SOP tabs plus the
 * definition's own buttons and line labels, then opens the Input tab with no stored document.
 * Header edits and deletes, and line inserts, edits and deletes, all pass through runGuard. A
 * header post is accepted only while m_saving is set. The DMFrm object supplies the connection,
 * rights, grid layout storage and reconnection, and each use of it here checks it for null first.
 * Errors go through showError, which names fields through fieldCaption, and eventFilter handles
 * the line-grid keys and refuses edit keys on a posted document.
 */
#include "documents/DocumentFormParts.h"

#include <memory>

// DocumentForm: construction, the data sets, the tabs, what the opener sets, the state, errors and
// the keys of the grid and the header.

using namespace DocumentFormParts;

// --- the framework's own line checks -----------------------------------------------------------

DocumentCheck DocumentDef::checkBarang() {
    // Reuses the generic required-field check on KD_ITEM, then replaces its id with the fixed
    // value BARANG so it is told apart from other required checks.
    DocumentCheck c = DocumentBlocks::required(QStringLiteral("KD_ITEM"), QStringLiteral("BARANG"));
    c.id = QStringLiteral("BARANG");
    return c;
}

DocumentCheck DocumentDef::checkLokasi() {
    DocumentCheck c =
        DocumentBlocks::required(QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("LOKASI"));
    c.id = QStringLiteral("LOKASI");
    return c;
}

// This check never refuses a line: each time it runs, it only records the line's OPR_INSERT as the
// form's last operator and returns true.
DocumentCheck DocumentDef::rememberOperator() {
    return {QStringLiteral("OPERATOR"), [](DocumentForm& form, DataSet& line) {
                form.setLastOperator(line.text(QStringLiteral("OPR_INSERT")));
                return true;
            }};
}

// Exposes the same text that showError warns with when the server reports a posted document.
QString DocumentForm::postedText() {
    return postedMessage();
}

namespace {
// What each key of the line grid does, as the operator reads it.
const QList<QPair<QString, QString>>& lineKeys() {
    // A function-local static, built on the first call; lineKeysText and lineKeysHtml both read
    // it, so the two forms list the same keys in the same order.
    static const QList<QPair<QString, QString>> keys{
        {QStringLiteral("Baris baru"), QStringLiteral("\u2193 di baris terakhir atau Insert")},
        {QStringLiteral("Pilih dari daftar"), QStringLiteral("F4")},
        {QStringLiteral("Hapus baris"), QStringLiteral("Ctrl+Del")},
        {QStringLiteral("Batalkan baris"), QStringLiteral("Esc")}};
    return keys;
}
} // namespace

// Each pair becomes "what: key", and pairs are joined by two spaces, a bullet and two spaces, e.g.
// "Pilih dari daftar: F4  •  Hapus baris: Ctrl+Del".
QString DocumentForm::lineKeysText() {
    QStringList parts;
    for (const auto& [what, key] : lineKeys())
        parts << what + QStringLiteral(": ") + key;
    return parts.join(QStringLiteral("  \u2022  "));
}

// Both halves are HTML-escaped before the key is wrapped in bold; the separator uses non-breaking
// spaces so a bullet never wraps away from its neighbours.
QString DocumentForm::lineKeysHtml() {
    QStringList parts;
    for (const auto& [what, key] : lineKeys())
        parts << what.toHtmlEscaped() + QStringLiteral(": <b>") + key.toHtmlEscaped() +
                     QStringLiteral("</b>");
    return parts.join(QStringLiteral(" &nbsp;\u2022&nbsp; "));
}

// The typed code is inserted as given, with no trimming or case change.
QString DocumentForm::unknownDivisionText(const QString& typed) {
    return QStringLiteral("DIVISI %1 tidak ada di daftar divisi !").arg(typed);
}

// Order matters: the browse report is handed to listReport before anything reads it, and
// addOwnWidgets needs both QDetail from setupDataSets and the layouts used by buildUi.
DocumentForm::DocumentForm(DocumentDef def, QWidget* parent)
    : QWidget(parent), m_def(std::move(def)), m_browseReport(DocumentOutput::newBrowseReport()) {
    // Qt deletes the form once a close is accepted; closeEvent decides whether a close is
    // accepted.
    setAttribute(Qt::WA_DeleteOnClose);
    if (m_def.listReport)
        m_def.listReport(*m_browseReport);
    setupDataSets();
    setupLookups();
    buildUi();
    addOwnWidgets();
    // 1./2. Barcode on the number (built with the tab), button pictures.
    applyButtonPictures();
    // 3. "Tgl. Awal" := today; "Tgl. Akhir" follows.
    TglAwal->setDate(QDate::currentDate());
    // The end date is derived from today through the definition's end-date variant rather than set
    // directly.
    TglAkhir->setDate(DocumentRules::endDateFor(TglAwal->date(), m_def.variants.endDate));
    // 4. Export and design follow the rights the opener looked up.
    if (DMFrm) {
        // These rights come from DMFrm at construction; a later setRights call replaces them.
        setExportVisible(DMFrm->HakExport);
        BtnDesign->setVisible(DMFrm->HakDesign);
    }
    // 5. First shown on "Input" with no document; header and lines stay open from now on.
    PageControl->setCurrentIndex(InputTab);
    // A null key and an empty number, so the form starts with no stored document.
    openMaster(QVariant(), QString());
    applyTextLimits();
    // Set last: the tab-change handler ignores signals until now, so the setCurrentIndex above
    // does not trigger openFromBrowse or loadSop.
    m_ready = true;
}

DocumentForm::~DocumentForm() {
    // The bindings are held as raw pointers and deleted here; the data sets and widgets are
    // children of the form and go with it.
    qDeleteAll(m_bindings);
}

namespace {
// A calculated column takes precedence over a lookup column. The title and width are applied only
// when given, readOnly is applied only to data fields, and format and required are always
// overwritten, even with empty or false values.
void applyColumn(DataSet* ds, const DocumentColumn& c) {
    if (c.calculate)
        ds->addCalculatedField(c.field, c.calculate, c.title);
    else if (c.lookupSource)
        ds->addLookupField(c.field, c.lookupKeyField, c.lookupSource(), c.lookupKey, c.lookupResult,
                           c.title);
    Field& f = ds->field(c.field);
    if (!c.title.isEmpty())
        f.label = c.title;
    f.displayFormat = c.format;
    if (f.isData())
        f.readOnly = c.readOnly;
    f.required = c.required;
    if (c.width > 0)
        f.displayWidth = c.width;
}
} // namespace

// --- data sets ---------------------------------------------------------------------------------

void DocumentForm::setupDataSets() {
    // Uses DMFrm's OS connection when there is an opener, otherwise Qt's default connection.
    const QSqlDatabase db = DMFrm ? DMFrm->OS() : QSqlDatabase::database();
    auto make = [&](const QString& name) {
        // Each data set is a child of the form, so it is freed with it.
        auto* ds = new DataSet(db, this);
        ds->setObjectName(name);
        return ds;
    };
    const DocumentTables& t = m_def.tables;
    if (!SqlFragment::isIdentifier(t.header) || !SqlFragment::isIdentifier(t.lines))
        qWarning("DocumentForm: table names %s/%s refused", qPrintable(t.header),
                 qPrintable(t.lines));

    QBrowse = make(QStringLiteral("QBrowse"));
    QBrowse->setReadOnly(true);
    // A year of lines shows at once: the rows come in pages through the reading session, the
    // footer sums and the count from the server.
    QStringList sums;
    // The server sums the named source column when one is given, otherwise the footer field
    // itself.
    for (const FooterSum& f : std::as_const(m_def.browseFooter))
        sums << (f.source.isEmpty() ? f.field : f.source);
    // The callback receives the load's error, which may be empty: showError returns at once for an
    // invalid error, so the footer and status are refreshed in either case.
    BrowseLoad::readInPages(*QBrowse, sums, this, [this](const QSqlError& error) {
        fillBrowseFooter(); // over the rows that stay
        showBrowseStatus();
        showError(error);
    });
    setupBrowseFields();

    QMaster = make(QStringLiteral("QMaster"));
    // NoNotaOnly opens the header only by number; otherwise a row matches either by ibukti
    // (myparam1) or by no_nota (myparam2).
    if (m_def.tables.openBy == DocumentTables::OpenBy::NoNotaOnly)
        QMaster->setSql(
            QStringLiteral("select a.* from %1 a where a.no_nota = :pno_nota").arg(t.header));
    else
        QMaster->setSql(
            QStringLiteral(
                "select a.* from %1 a where (a.ibukti = :myparam1) or (a.no_nota = :myparam2)")
                .arg(t.header));
    QMaster->setUpdateTable(t.header, QStringLiteral("ibukti"));
    // The header key comes from its sequence only when the row is posted, whereas lines take
    // theirs at insert.
    QMaster->setKeySequence(t.headerSequence, DataSet::KeyTiming::OnPost);
    // The master has no beforeInsert guard; only edits and deletes of the header can be refused
    // here.
    QMaster->events.beforeEdit = [this](DataSet& ds) { return runGuard(ds); };
    QMaster->events.beforeDelete = [this](DataSet& ds) { return runGuard(ds); };
    QMaster->events.afterInsert = [this](DataSet& ds) { newHeaderDefaults(ds); };
    QMaster->events.beforePost = [this](DataSet& ds) {
        if (!m_saving) {
            // Every header save goes through saveHeader(), which owns the transaction and the
            // post actions; a save from anywhere else would skip them.
            qWarning("DocumentForm: header save outside saveHeader() refused");
            return false;
        }
        if (!headerChecks(ds))
            return false;
        // The server numbers only a document it holds: the number is taken once the header is
        // written (numberDocument(), in the same transaction).
        m_numberAfterWrite = DocumentRules::needsNumber(
            m_def.variants.numbering, ds.state() == DataSet::State::Insert, ds.text(kIspost),
            ds.text(kNoNota));
        return true;
    };

    QDetail = make(QStringLiteral("QDetail"));
    // By default the lines are read by ibukti in ibukti_detail order; a definition's own detailSql
    // replaces this whole statement.
    QDetail->setSql(m_def.detailSql.isEmpty()
                        ? QStringLiteral("select a.* from %1 a where a.ibukti = :ibukti "
                                         "order by a.ibukti_detail")
                              .arg(t.lines)
                        : m_def.detailSql);
    QDetail->setUpdateTable(t.lines, QStringLiteral("ibukti_detail"));
    // A new line gets its key from the sequence as soon as it is inserted, before it is posted.
    QDetail->setKeySequence(t.lineSequence, DataSet::KeyTiming::OnInsert);
    QDetail->setMaster(QMaster, kIbukti, QStringLiteral("ibukti"));
    QDetail->events.beforeInsert = [this](DataSet& ds) { return runGuard(ds); };
    QDetail->events.beforeEdit = [this](DataSet& ds) { return runGuard(ds); };
    QDetail->events.beforeDelete = [this](DataSet& ds) { return runGuard(ds); };
    QDetail->events.afterInsert = [this](DataSet& ds) { newLineDefaults(ds); };
    QDetail->events.beforePost = [this](DataSet& ds) { return lineChecks(ds); };
    // The input footer is recomputed after each posted or deleted line, so its totals follow the
    // grid.
    QDetail->events.afterPost = [this](DataSet&) { refreshInputFooter(); };
    QDetail->events.afterDelete = [this](DataSet&) { refreshInputFooter(); };
    setupLineFields();

    QTransaksi = make(QStringLiteral("QTransaksi"));
    QTransaksi->setSql(QStringLiteral(
        "select a.* from korvan_db3.vtransaksi a where a.kd_transaksi=:kd_transaksi"));
    QTransaksi->setReadOnly(true);

    QTotal = make(QStringLiteral("QTotal"));
    QTotal->setSql(m_def.totalSql);
    QTotal->setReadOnly(true);

    // The print queries exist only when the note defines a layout, and their line columns come
    // from the note rather than from the grid's columns.
    if (m_def.note.layout) {
        QCetakMaster = make(QStringLiteral("QCetakMaster"));
        QCetakMaster->setSql(QStringLiteral("select a.*, b.nama_divisi from %1 a "
                                            "left join korvan_db3.divisi b on b.kd_div = a.kd_div "
                                            "where a.ibukti = :ibukti")
                                 .arg(t.header));
        QCetakMaster->setReadOnly(true);
        QCetakDetail = make(QStringLiteral("QCetakDetail"));
        QCetakDetail->setSql(m_def.note.linesSql);
        QCetakDetail->setReadOnly(true);
        for (const DocumentColumn& c : std::as_const(m_def.note.lineFields))
            applyColumn(QCetakDetail, c);
    }

    QSop = make(QStringLiteral("QSop"));
    QSop->setSql(
        QStringLiteral("select sinopsis from korvan_db3.vsop where kd_transaksi=:kd_transaksi"));
    QSop->setReadOnly(true);
}

// Reads through QMaster's connection, so it can be used only after setupDataSets; the result is
// read-only and owned by the form.
DataSet* DocumentForm::makeQuery(const QString& name, const QString& sql) {
    auto* ds = new DataSet(QMaster->database(), this);
    ds->setObjectName(name);
    ds->setSql(sql);
    ds->setReadOnly(true);
    return ds;
}

void DocumentForm::setupBrowseFields() {
    for (const DocumentColumn& c : std::as_const(m_def.browseColumns))
        applyColumn(QBrowse, c);
}

void DocumentForm::setupLineFields() {
    for (const DocumentColumn& c : std::as_const(m_def.lineColumns))
        applyColumn(QDetail, c);
}

// --- layout ------------------------------------------------------------------------------------

void DocumentForm::buildUi() {
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    LblNoNota = new QLabel(this);
    LblNoNota->setObjectName(QStringLiteral("LblNoNota"));
    QFont big = LblNoNota->font();
    // The document number is shown 1.8 times the base size and the header title 1.3 times, both
    // bold.
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    LblNoNota->setFont(big);
    LblHeader = new QLabel(this);
    LblHeader->setObjectName(QStringLiteral("LblHeader"));
    QFont headerFont = LblHeader->font();
    headerFont.setBold(true);
    headerFont.setPointSizeF(headerFont.pointSizeF() * 1.3);
    LblHeader->setFont(headerFont);
    // Stretch 1 lets the title take all spare width, which keeps the number at the right edge.
    top->addWidget(LblHeader, 1);
    top->addWidget(LblNoNota);
    root->addLayout(top);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // The tabs are added in this order; the indices InputTab, BrowseTab and SopTab compared below
    // refer to these positions.
    PageControl->addTab(buildInputTab(), QStringLiteral("Input"));
    PageControl->addTab(buildBrowseTab(), QStringLiteral("Browse"));
    SopText = new QTextBrowser(this);
    SopText->setObjectName(QStringLiteral("SopText"));
    SopText->setReadOnly(true);
    // Clicking a link in the SOP text does not navigate away from it.
    SopText->setOpenLinks(false);
    PageControl->addTab(SopText, QStringLiteral("SOP"));
    root->addWidget(PageControl, 1);

    connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) {
        if (!m_ready)
            return;
        // Leaving Input clears the number search and posts a line still being typed.
        if (index != InputTab) {
            EdCariNota->clear();
            // A line being typed is saved as the grid would when it loses its row.
            if (QDetail->isEditing())
                saveLine();
        }
        // Coming back to Input opens whatever was chosen on Browse; SOP text is loaded each time
        // its tab is shown.
        if (index == InputTab)
            openFromBrowse();
        else if (index == SopTab)
            loadSop();
        // The definition's hook runs after the form's own handling of the change.
        if (m_def.hooks.tabShown)
            m_def.hooks.tabShown(*this, index);
    });
}

// The buttons and line values the definition declares, where it says.
void DocumentForm::addOwnWidgets() {
    // Band buttons with no placement, then line-value labels, go one after another right after
    // Spasi1. For example, two such buttons land at Spasi1+1 and Spasi1+2, and a line value at
    // Spasi1+3.
    int bandIndex = m_inputBand->indexOf(Spasi1) + 1;
    for (const DocumentButton& d : std::as_const(m_def.buttons)) {
        const bool band = d.place == DocumentButton::Place::InputBand;
        QHBoxLayout* box = band ? m_inputBand : m_browseFooter;
        auto* b = new QPushButton(d.text, box->parentWidget());
        b->setObjectName(d.name);
        b->setAutoDefault(false);
        int at = -1;
        // If the named widget does not exist or is not in this box, indexOf gives -1: a band
        // button then falls back to the running band position, and a footer button is appended at
        // the end.
        if (!d.before.isEmpty())
            if (auto* other = findChild<QWidget*>(d.before))
                at = box->indexOf(other);
        if (at < 0 && band)
            at = bandIndex++;
        box->insertWidget(at, b);
        if (d.clicked) {
            // The callback is copied into the lambda, so the connection keeps its own copy.
            const auto clicked = d.clicked;
            connect(b, &QPushButton::clicked, this, [this, clicked] { clicked(*this); });
        }
    }
    for (const LineValue& v : std::as_const(m_def.lineValues)) {
        auto* label = new QLabel(m_inputBand->parentWidget());
        label->setObjectName(v.name);
        // The label's minimum width fits the widest sample text, so it does not resize as values
        // change.
        if (!v.widest.isEmpty())
            label->setMinimumWidth(label->fontMetrics().horizontalAdvance(v.widest));
        m_inputBand->insertWidget(bandIndex++, label);
    }
    if (!m_def.lineValues.isEmpty()) {
        // The labels are refreshed on a row move, a cell change or a full reload of the lines.
        connect(QDetail, &DataSet::currentRowChanged, this, &DocumentForm::showLineValues);
        connect(QDetail, &QAbstractItemModel::dataChanged, this, &DocumentForm::showLineValues);
        connect(QDetail, &QAbstractItemModel::modelReset, this, &DocumentForm::showLineValues);
    }
    if (m_def.hooks.lineEdited) {
        // What the hook sets in turn reaches it again; it is told once per change.
        auto busy = std::make_shared<bool>(false);
        connect(QDetail, &QAbstractItemModel::dataChanged, this,
                [this, busy](const QModelIndex& from, const QModelIndex& to) {
                    // Only edits of the current row while it is being edited reach the hook;
                    // loading in Browse state and changes to other rows are ignored.
                    if (*busy || !from.isValid() || from.row() != QDetail->currentRow() ||
                        QDetail->state() == DataSet::State::Browse)
                        return;
                    *busy = true;
                    const QStringList names = QDetail->fieldNames();
                    // Each column in the changed range is reported once, limited to columns that
                    // have a field name.
                    for (int c = from.column(); c <= to.column() && c < names.size(); ++c)
                        if (c >= 0)
                            m_def.hooks.lineEdited(*this, *QDetail, names.at(c));
                    *busy = false;
                });
    }
}

void DocumentForm::showLineValues() {
    // With no current line, every label is emptied.
    const bool line = QDetail->isOpen() && QDetail->currentRow() >= 0;
    for (const LineValue& v : std::as_const(m_def.lineValues))
        if (auto* label = widget<QLabel>(v.name))
            label->setText(line ? QDetail->text(v.field) : QString());
}

// Hides or shows BtnExport together with every definition button marked as needing the export
// right.
void DocumentForm::setExportVisible(bool visible) {
    BtnExport->setVisible(visible);
    for (const DocumentButton& d : std::as_const(m_def.buttons))
        if (d.right == DocumentButton::Right::Export)
            if (auto* b = widget<QPushButton>(d.name))
                b->setVisible(visible);
}

// --- opener ------------------------------------------------------------------------------------

void DocumentForm::setRights(bool hakInput, bool hakDesign, bool hakExport) {
    m_hakInput = hakInput;
    // Without the input right, both the header and the lines become read-only, and the header
    // editors are re-enabled or disabled to match.
    QMaster->setReadOnly(!hakInput);
    QDetail->setReadOnly(!hakInput);
    setExportVisible(hakExport);
    BtnDesign->setVisible(hakDesign);
    updateHeaderEnabled();
}

void DocumentForm::setParameters(const QString& kdTransaksi, const QString& kdLokasi,
                                 const QString& jnsBrg, const QStringList& further) {
    // Only stores the values; openTransaksi later reads m_kdTransaksi.
    m_kdTransaksi = kdTransaksi;
    m_kdLokasi = kdLokasi;
    m_jnsBrg = jnsBrg;
    m_further = further;
}

bool DocumentForm::openTransaksi() {
    // Closed before rebinding, so that open runs again with the new code.
    QTransaksi->close();
    QTransaksi->setBind(QStringLiteral("kd_transaksi"), m_kdTransaksi);
    if (!QTransaksi->open()) {
        showError(QTransaksi->lastError());
        return false;
    }
    // For example, KD_TRANSAKSI "K01" with NAMA_TRANSAKSI "Terima" gives the title "K01. Terima".
    setHeaderPanel(QTransaksi->text(QStringLiteral("KD_TRANSAKSI")) + QStringLiteral(". ") +
                   QTransaksi->text(QStringLiteral("NAMA_TRANSAKSI")));
    return true;
}

void DocumentForm::setHeaderPanel(const QString& text) {
    LblHeader->setText(text);
}

QString DocumentForm::headerPanel() const {
    return LblHeader->text();
}

void DocumentForm::restoreGridLayouts() {
    if (!DMFrm)
        return;
    const QString caption = windowTitle();
    // Grid i is stored under the window title plus "1" or "2"; restoring and saving use the same
    // keys, so both depend on the title staying the same.
    const QList<QPair<DbGrid*, GridSpacingBar*>> grids{{wwDBGrid1, Spasi1}, {wwDBGrid2, Spasi2}};
    for (int i = 0; i < grids.size(); ++i) {
        const QString n = QString::number(i + 1);
        // The stored column layout is applied first, then ProcReadIni, and then the spacing bar is
        // synced to the resulting grid.
        grids.at(i).first->restoreLayout(DMFrm->ColumnIni, caption + n);
        DMFrm->ProcReadIni(caption, n, grids.at(i).first);
        grids.at(i).second->sync();
    }
}

void DocumentForm::saveAppearance() {
    if (!DMFrm)
        return;
    const QString caption = windowTitle();
    // Saving uses the same two keys as restoring, so the next restoreGridLayouts finds them.
    DMFrm->ProcWtiteIni(caption, QStringLiteral("1"), wwDBGrid1);
    DMFrm->ProcWtiteIni(caption, QStringLiteral("2"), wwDBGrid2);
    wwDBGrid1->saveLayout(DMFrm->ColumnIni, caption + QStringLiteral("1"));
    wwDBGrid2->saveLayout(DMFrm->ColumnIni, caption + QStringLiteral("2"));
}

// --- state -------------------------------------------------------------------------------------

bool DocumentForm::hasDocument() const {
    return QMaster->isOpen() && QMaster->currentRow() >= 0;
}

bool DocumentForm::isPosted() const {
    // Reads the ispost value remembered in Browse state, not the field being edited, so typing
    // into ispost does not change whether the document counts as posted; a row being inserted
    // never counts as posted.
    return hasDocument() && QMaster->state() != DataSet::State::Insert && m_storedIspost == u"1";
}

bool DocumentForm::isQueryMode() const {
    return BrowseStack->currentWidget() == QbeRow;
}

bool DocumentForm::isDateLocked() const {
    return m_def.variants.lockDateWithLines && !m_dateUnlocked;
}

void DocumentForm::rememberStoredState() {
    // Cleared when there is no document or a new one; in Edit state the previous value is kept, so
    // an edit in progress does not change it.
    if (!hasDocument() || QMaster->state() == DataSet::State::Insert)
        m_storedIspost.clear();
    else if (QMaster->state() == DataSet::State::Browse)
        m_storedIspost = QMaster->text(kIspost);
}

void DocumentForm::updateTabs() {
    // Browse and SOP are hidden while a header is new or changed. An unposted document that was
    // saved in this form also hides them until it is posted, while one only opened to look at
    // leaves them shown.
    bool free = true;
    if (hasDocument()) {
        if (QMaster->state() == DataSet::State::Insert || QMaster->isModified())
            free = false;
        else if (!isPosted())
            free = !m_savedHere; // opened to look at it; saved here, it must be posted first
    }
    PageControl->setTabVisible(BrowseTab, free);
    PageControl->setTabVisible(SopTab, free);
}

void DocumentForm::showTab(Tab tab) {
    // Does nothing when the tab is hidden, so callers cannot reach Browse or SOP while updateTabs
    // hides them.
    if (PageControl->isTabVisible(tab))
        PageControl->setCurrentIndex(tab);
}

QWidget* DocumentForm::headerEditor(const QString& field) const {
    // Returns the first binding whose field matches regardless of case, or nullptr when none does.
    for (const Binding* b : m_bindings)
        if (b->field.compare(field, Qt::CaseInsensitive) == 0)
            return b->editor;
    return nullptr;
}

report::ReportContext DocumentForm::reportContext() const {
    // Starts from the opener's print context; the distribution and ISO fields are replaced only
    // when a transaction type row is open.
    report::ReportContext c = DMFrm ? DMFrm->printContext() : report::ReportContext();
    const bool type = QTransaksi->isOpen() && QTransaksi->currentRow() >= 0;
    if (type) {
        c.distribusi = QTransaksi->text(QStringLiteral("DISTRIBUSI"));
        c.docIso = QTransaksi->text(QStringLiteral("DOC_ISO"));
    }
    // Four signatures are always produced, numbered 1 to 4; a header field TTDn, when present,
    // overrides that signature's TTD from the transaction type.
    for (int i = 1; i <= 4; ++i) {
        const QString n = QString::number(i);
        report::Signature s;
        if (type) {
            s.div = QTransaksi->text(QStringLiteral("DIV") + n);
            s.jab = QTransaksi->text(QStringLiteral("JAB") + n);
            s.ttd = QTransaksi->text(QStringLiteral("TTD") + n);
        }
        if (hasDocument() && QMaster->findField(QStringLiteral("TTD") + n))
            s.ttd = QMaster->text(QStringLiteral("TTD") + n);
        c.signatures << s;
    }
    return c;
}

// --- errors, guards, closing --------------------------------------------------------------------

bool DocumentForm::removeInTransaction(DataSet& target, std::initializer_list<DataSet*> watched) {
    // The session is checked first, so a lost connection is reported before any transaction
    // starts.
    if (!sessionReady())
        return false;
    Transaction tx(target.database());
    if (!tx.isActive()) {
        showError(tx.lastError());
        return false;
    }
    for (DataSet* ds : watched)
        tx.watch(ds);
    // After a failed remove, the transaction is rolled back and the error is shown only if one was
    // set, so a remove refused without a database error shows nothing here.
    if (!target.remove()) {
        const QSqlError error = target.lastError();
        tx.rollback();
        if (error.isValid())
            showError(error);
        return false;
    }
    if (!tx.commit()) {
        showError(tx.lastError());
        return false;
    }
    return true;
}

bool DocumentForm::sessionReady() {
    // True with no opener or a live session; otherwise one reconnect is tried, and only its
    // failure shows the connection-lost message.
    if (!DMFrm || !DMFrm->isSessionLost())
        return true;
    QString why;
    if (DMFrm->reconnect(&why))
        return true;
    Messages::error(ServerErrorText::connectionLost());
    return false;
}

bool DocumentForm::runGuard(DataSet& ds) {
    // With no guard installed, every change is allowed.
    return !m_guard || m_guard(*this, ds);
}

void DocumentForm::showError(const QSqlError& error, const DataSet* saved) const {
    if (!error.isValid())
        return;
    // This server error code is shown as the posted-document warning instead of as a database
    // error.
    if (error.nativeErrorCode() == u"TS001") {
        Messages::warning(postedMessage());
        return;
    }
    if (!saved) {
        Messages::databaseError(error);
        return;
    }
    // When the failing data set is known, the message names its fields through fieldCaption.
    Messages::databaseError(error, Messages::writing(*saved, [this, saved](const QString& field) {
                                return fieldCaption(*saved, field);
                            }));
}

QString DocumentForm::fieldCaption(const DataSet& ds, const QString& field) const {
    // For the header, the fixed captions win, then the definition's header fields; otherwise the
    // field label, else the upper-cased name. For example, "kd_div" gives "Divisi", and an
    // unlabelled "qty" gives "QTY".
    if (&ds == QMaster) {
        const QList<QPair<QString, QString>> standard{
            {QStringLiteral("TGL"), QStringLiteral("Tanggal")},
            {QStringLiteral("KD_DIV"), QStringLiteral("Divisi")},
            {QStringLiteral("SHIFT"), QStringLiteral("Shift")},
            {QStringLiteral("GRUP"), QStringLiteral("Grup")},
            {QStringLiteral("NO_BUKTI"), m_def.referenceCaption},
            {QStringLiteral("KETERANGAN"), QStringLiteral("Keterangan")}};
        for (const auto& [name, caption] : standard)
            if (name.compare(field, Qt::CaseInsensitive) == 0)
                return caption;
        for (const HeaderField& f : m_def.headerFields)
            if (f.field.compare(field, Qt::CaseInsensitive) == 0)
                return f.caption;
    }
    const Field* f = ds.findField(field);
    return f && !f->label.isEmpty() ? f->label : field.toUpper();
}

void DocumentForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The firstShown hook runs only on the first show, not when the form is shown again.
    if (m_shown)
        return;
    m_shown = true;
    if (m_def.hooks.firstShown)
        m_def.hooks.firstShown(*this);
}

void DocumentForm::closeEvent(QCloseEvent* event) {
    // The question is asked only for an unposted or changed document. An unposted one is deleted,
    // and the close is refused if that fails; a posted one only loses its unsaved changes.
    if (!m_closing && hasDocument() && (!isPosted() || QMaster->isModified())) {
        if (!Messages::askOkCancel(
                QStringLiteral("Data belum di POSTING/ Disimpan akan terhapus !"))) {
            event->ignore();
            return;
        }
        if (!isPosted()) {
            if (!deleteCurrentDocument()) {
                event->ignore();
                return;
            }
        } else {
            if (QDetail->isEditing())
                QDetail->cancel();
            QMaster->cancel();
        }
    }
    // Marks the form as closing, so a second close event does not ask again.
    m_closing = true;
    saveAppearance();
    event->accept();
}

bool DocumentForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // A place the user moves to is a new attempt; a message box giving the focus back is not.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Only a real move of focus clears the refused-field memory; focus returned by a window
        // activation or a popup keeps it.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            m_refusedIn = nullptr;
        for (Binding* b : std::as_const(m_bindings))
            if (b->editor == watched && b->kind == Binding::Number) {
                b->hasBefore = hasDocument();
                b->before = b->hasBefore ? QMaster->value(b->field) : QVariant();
            }
    }
    // Outside the line grid, edit keys on a posted document are refused here; the grid applies its
    // own rule, with F2, further down.
    if (watched != wwDBGrid1 && event->type() == QEvent::KeyPress && isPosted() &&
        isEditKey(static_cast<QKeyEvent*>(event)))
        return refuseFrozenEdit(watched);
    if (watched == wwDBGrid1) {
        // Entering the grid with a new or changed header first goes through enterLineGrid, and the
        // grid gets focus only if that succeeds; m_inGridEntry stops the setFocus calls from
        // re-entering this branch, and the original focus event is swallowed.
        if (event->type() == QEvent::FocusIn && !m_inGridEntry) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            const bool pending = hasDocument() && (QMaster->state() == DataSet::State::Insert ||
                                                   QMaster->isModified());
            if (pending && reason != Qt::ActiveWindowFocusReason &&
                reason != Qt::PopupFocusReason) {
                m_inGridEntry = true;
                // Messages return the focus to the header, not into the grid again.
                EdNoBukti->setFocus();
                if (enterLineGrid())
                    wwDBGrid1->setFocus();
                m_inGridEntry = false;
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // An empty grid counts as being at the end, so Down there also starts a line.
            const bool atEnd =
                QDetail->currentRow() < 0 || QDetail->currentRow() == QDetail->recordCount() - 1;
            // Insert always asks for a new line, while Down does so only at the last row and when
            // a document is open.
            if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
                newLine();
                return true;
            }
            if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier && atEnd &&
                hasDocument()) {
                newLine();
                return true;
            }
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
                QDetail->isEditing()) {
                // The line being typed is dropped: a new one goes, a changed one reverts.
                QDetail->cancel();
                refreshInputFooter();
                return true;
            }
            if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
                deleteLine();
                return true;
            }
            // F4 or Alt+Down opens the lookup for the grid's current column.
            if (key->key() == Qt::Key_F4 ||
                (key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier)) {
                openLineLookup(wwDBGrid1->currentField());
                return true;
            }
            // On a posted document, F2 and the other edit keys are refused inside the grid as
            // well.
            if (isPosted() && (key->key() == Qt::Key_F2 || isEditKey(key)))
                return refuseFrozenEdit(wwDBGrid1);
        }
    }
    // Every other event goes on to QWidget's own handling.
    return QWidget::eventFilter(watched, event);
}
