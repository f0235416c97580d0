#include "documents/DocumentForm.h"

#include "data/DMFrm.h"
#include "data/DisplayFormat.h"
#include "data/Messages.h"
#include "data/Transaction.h"
#include "documents/DocumentRules.h"
#include "documents/QueryByExample.h"
#include "reports/ReportContext.h"
#include "widgets/DatePicker.h"
#include "widgets/DbGrid.h"
#include "widgets/LookupDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace {

const QString kIbukti = QStringLiteral("IBUKTI");
const QString kNoNota = QStringLiteral("NO_NOTA");
const QString kIspost = QStringLiteral("ISPOST");

QString postedMessage() {
    return QStringLiteral("Maaf, sudah di-POST !, tidak bisa diubah...");
}

// A refusal of the client itself (read-only, required field), not the server's.
bool isClientError(const QSqlError& e) {
    return e.isValid() && e.nativeErrorCode().isEmpty() && e.type() == QSqlError::UnknownError;
}

int charsToPixels(const QWidget* w, int chars) {
    return chars <= 0 ? 0 : chars * w->fontMetrics().averageCharWidth() + 12;
}

QString plainNumber(const QVariant& v, const QString& format) {
    if (!v.isValid() || v.isNull())
        return QString();
    return format.isEmpty() ? QLocale().toString(v.toDouble(), 'g', 15)
                            : DisplayFormat::formatNumber(v.toDouble(), format);
}

std::optional<double> parseNumber(const QString& text) {
    bool ok = false;
    double d = QLocale().toDouble(text, &ok);
    if (!ok)
        d = QLocale::c().toDouble(text, &ok);
    if (!ok)
        return std::nullopt;
    return d;
}

// The search box names the document on the input tab: its number, or the IBUKTI of an
// unnumbered one; a new header has neither until it is saved.
void showCariNota(DocumentForm& form) {
    QString text;
    if (form.hasDocument())
        text = form.QMaster->isBlank(kNoNota) ? form.QMaster->text(kIbukti)
                                              : form.QMaster->text(kNoNota);
    form.EdCariNota->setText(text);
}

// A key that would change the text of a field or cell (shortcuts with Ctrl or Alt do not).
bool isEditKey(const QKeyEvent* key) {
    if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut) ||
        key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo))
        return true;
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
        return true;
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isPrint() &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

// --- the framework's own line checks -----------------------------------------------------------

DocumentCheck DocumentDef::checkBarang() {
    return {QStringLiteral("BARANG"), [](DocumentForm&, DataSet& line) {
                if (line.isBlank(QStringLiteral("KD_ITEM"))) {
                    Messages::warning(QStringLiteral("BARANG harus diisi !"));
                    return false;
                }
                return true;
            }};
}

DocumentCheck DocumentDef::checkLokasi() {
    return {QStringLiteral("LOKASI"), [](DocumentForm&, DataSet& line) {
                if (line.isBlank(QStringLiteral("KD_SUB_LOKASI"))) {
                    Messages::warning(QStringLiteral("LOKASI harus diisi !"));
                    return false;
                }
                return true;
            }};
}

DocumentCheck DocumentDef::rememberOperator() {
    return {QStringLiteral("OPERATOR"), [](DocumentForm& form, DataSet& line) {
                form.setLastOperator(line.text(QStringLiteral("OPR_INSERT")));
                return true;
            }};
}

// --- header field bindings ------------------------------------------------------------------

struct DocumentForm::Binding {
    enum Kind { Line, Number, Memo, Choice, Date, Check, Label };
    QString field;
    QWidget* editor = nullptr;
    Kind kind = Line;
    QString format;
};

QString DocumentForm::postedText() {
    return postedMessage();
}

DocumentForm::DocumentForm(DocumentDef def, QWidget* parent)
    : QWidget(parent), m_def(std::move(def)), m_browseReport(DocumentOutput::newBrowseReport()) {
    setAttribute(Qt::WA_DeleteOnClose);
    if (m_def.hooks.browseReport)
        m_def.hooks.browseReport(*m_browseReport);
    setupDataSets();
    buildUi();
    // 1./2. Barcode on the number (built with the tab), button pictures.
    applyButtonPictures();
    // 3. "Tgl. Awal" := today; "Tgl. Akhir" follows.
    TglAwal->setDate(QDate::currentDate());
    TglAkhir->setDate(DocumentRules::endDateFor(TglAwal->date(), m_def.variants.endDate));
    // 4. Export and design follow the rights the opener looked up.
    if (DMFrm) {
        BtnExport->setVisible(DMFrm->HakExport);
        BtnDesign->setVisible(DMFrm->HakDesign);
    }
    // 5. First shown on "Input" with no document; header and lines stay open from now on.
    PageControl->setCurrentIndex(InputTab);
    openMaster(QVariant(), QString());
    m_ready = true;
}

DocumentForm::~DocumentForm() {
    qDeleteAll(m_bindings);
}

// --- data sets ---------------------------------------------------------------------------------

void DocumentForm::setupDataSets() {
    const QSqlDatabase db = DMFrm ? DMFrm->OS() : QSqlDatabase::database();
    auto make = [&](const QString& name) {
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
    if (DMFrm) {
        QBrowse->setPagedReading(TDMFrm::readerConnectionName());
        QStringList sums;
        for (const FooterSum& f : std::as_const(m_def.browseFooter))
            sums << (f.source.isEmpty() ? f.field : f.source);
        QBrowse->setSummaryFields(sums);
        connect(QBrowse, &DataSet::readFailed, this, [this](const QSqlError& error) {
            fillBrowseFooter(); // over the rows that stay
            showBrowseStatus();
            showError(error);
        });
    }
    setupBrowseFields();

    QMaster = make(QStringLiteral("QMaster"));
    if (m_def.variants.openBy == DocumentVariants::OpenBy::NoNotaOnly)
        QMaster->setSql(
            QStringLiteral("select a.* from %1 a where a.no_nota = :pno_nota").arg(t.header));
    else
        QMaster->setSql(
            QStringLiteral(
                "select a.* from %1 a where (a.ibukti = :myparam1) or (a.no_nota = :myparam2)")
                .arg(t.header));
    QMaster->setUpdateTable(t.header, QStringLiteral("ibukti"));
    QMaster->setKeySequence(t.headerSequence, DataSet::KeyTiming::OnPost);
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
        return headerChecks(ds) && numberDocument(ds);
    };

    QDetail = make(QStringLiteral("QDetail"));
    QDetail->setSql(m_def.detailSql.isEmpty()
                        ? QStringLiteral("select a.* from %1 a where a.ibukti = :ibukti "
                                         "order by a.ibukti_detail")
                              .arg(t.lines)
                        : m_def.detailSql);
    QDetail->setUpdateTable(t.lines, QStringLiteral("ibukti_detail"));
    QDetail->setKeySequence(t.lineSequence, DataSet::KeyTiming::OnInsert);
    QDetail->setMaster(QMaster, kIbukti, QStringLiteral("ibukti"));
    QDetail->events.beforeInsert = [this](DataSet& ds) { return runGuard(ds); };
    QDetail->events.beforeEdit = [this](DataSet& ds) { return runGuard(ds); };
    QDetail->events.beforeDelete = [this](DataSet& ds) { return runGuard(ds); };
    QDetail->events.afterInsert = [this](DataSet& ds) { newLineDefaults(ds); };
    QDetail->events.beforePost = [this](DataSet& ds) { return lineChecks(ds); };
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

    QSop = make(QStringLiteral("QSop"));
    QSop->setSql(
        QStringLiteral("select sinopsis from korvan_db3.vsop where kd_transaksi=:kd_transaksi"));
    QSop->setReadOnly(true);
}

namespace {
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
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    LblNoNota->setFont(big);
    LblHeader = new QLabel(this);
    LblHeader->setObjectName(QStringLiteral("LblHeader"));
    QFont headerFont = LblHeader->font();
    headerFont.setBold(true);
    headerFont.setPointSizeF(headerFont.pointSizeF() * 1.3);
    LblHeader->setFont(headerFont);
    top->addWidget(LblHeader, 1);
    top->addWidget(LblNoNota);
    root->addLayout(top);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->addTab(buildInputTab(), QStringLiteral("Input"));
    PageControl->addTab(buildBrowseTab(), QStringLiteral("Browse"));
    SopText = new QTextBrowser(this);
    SopText->setObjectName(QStringLiteral("SopText"));
    SopText->setReadOnly(true);
    SopText->setOpenLinks(false);
    PageControl->addTab(SopText, QStringLiteral("SOP"));
    root->addWidget(PageControl, 1);

    connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) {
        if (!m_ready)
            return;
        if (index != InputTab) {
            EdCariNota->clear();
            // A line being typed is saved as the grid would when it loses its row.
            if (QDetail->isEditing())
                saveLine();
        }
        if (index == InputTab)
            openFromBrowse();
        else if (index == SopTab)
            loadSop();
    });
}

QWidget* DocumentForm::buildInputTab() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);

    // Header panel.
    auto* header = new QGroupBox(page);
    auto* grid = new QGridLayout(header);
    m_headerGrid = grid;
    int row = 0;
    auto caption = [&](const QString& text, int r, int c) {
        auto* l = new QLabel(text, header);
        grid->addWidget(l, r, c);
        return l;
    };

    caption(QStringLiteral("Tanggal"), row, 0);
    EdTgl = new DatePicker(header);
    EdTgl->setObjectName(QStringLiteral("EdTgl"));
    grid->addWidget(EdTgl, row, 1);
    caption(QStringLiteral("Divisi"), row, 2);
    auto* div = new QHBoxLayout;
    EdDivisi = new QLineEdit(header);
    EdDivisi->setObjectName(QStringLiteral("EdDivisi"));
    EdDivisi->setMaxLength(5);
    EdDivisi->setMaximumWidth(charsToPixels(EdDivisi, 7));
    BtnDivisi = new QToolButton(header);
    BtnDivisi->setText(QStringLiteral("..."));
    LblNamaDivisi = new QLabel(header);
    div->addWidget(EdDivisi);
    div->addWidget(BtnDivisi);
    div->addWidget(LblNamaDivisi, 1);
    grid->addLayout(div, row, 3);
    ++row;

    auto shiftEditor = [&](const QString& field, const QStringList& choices) -> QWidget* {
        if (!choices.isEmpty()) {
            auto* combo = new QComboBox(header);
            combo->addItem(QString());
            combo->addItems(choices);
            addHeaderBinding(field, combo, Binding::Choice);
            return combo;
        }
        auto* edit = new QLineEdit(header);
        edit->setMaxLength(1);
        edit->setMaximumWidth(charsToPixels(edit, 3));
        addHeaderBinding(field, edit, Binding::Line);
        return edit;
    };
    QStringList shiftChoices, grupChoices;
    for (const HeaderField& f : std::as_const(m_def.headerFields)) {
        if (f.field.compare(QStringLiteral("SHIFT"), Qt::CaseInsensitive) == 0)
            shiftChoices = f.choices;
        if (f.field.compare(QStringLiteral("GRUP"), Qt::CaseInsensitive) == 0)
            grupChoices = f.choices;
    }
    caption(QStringLiteral("Shift"), row, 0);
    EdShift = shiftEditor(QStringLiteral("SHIFT"), shiftChoices);
    EdShift->setObjectName(QStringLiteral("EdShift"));
    grid->addWidget(EdShift, row, 1, Qt::AlignLeft);
    caption(QStringLiteral("Grup"), row, 2);
    EdGrup = shiftEditor(QStringLiteral("GRUP"), grupChoices);
    EdGrup->setObjectName(QStringLiteral("EdGrup"));
    grid->addWidget(EdGrup, row, 3, Qt::AlignLeft);
    ++row;

    caption(m_def.referenceCaption, row, 0);
    EdNoBukti = new QLineEdit(header);
    EdNoBukti->setObjectName(QStringLiteral("EdNoBukti"));
    EdNoBukti->setMaxLength(25);
    grid->addWidget(EdNoBukti, row, 1);
    Barcode = DocumentOutput::createBarcode(header);
    Barcode->setObjectName(QStringLiteral("Barcode"));
    grid->addWidget(Barcode, row, 2, 2, 2);
    ++row;

    caption(QStringLiteral("Keterangan"), row, 0);
    EdKeterangan = new QPlainTextEdit(header);
    EdKeterangan->setObjectName(QStringLiteral("EdKeterangan"));
    EdKeterangan->setMaximumHeight(EdKeterangan->fontMetrics().lineSpacing() * 3 + 10);
    grid->addWidget(EdKeterangan, row, 1);
    ++row;

    addHeaderBinding(QStringLiteral("TGL"), EdTgl, Binding::Date);
    addHeaderBinding(QStringLiteral("KD_DIV"), EdDivisi, Binding::Line);
    addHeaderBinding(QStringLiteral("NO_BUKTI"), EdNoBukti, Binding::Line);
    addHeaderBinding(QStringLiteral("KETERANGAN"), EdKeterangan, Binding::Memo);

    // The window's own header fields, two to a row.
    int column = 0;
    for (const HeaderField& f : std::as_const(m_def.headerFields)) {
        if (f.field.compare(QStringLiteral("SHIFT"), Qt::CaseInsensitive) == 0 ||
            f.field.compare(QStringLiteral("GRUP"), Qt::CaseInsensitive) == 0)
            continue;
        caption(f.caption, row, column);
        QWidget* editor = nullptr;
        switch (f.editor) {
        case HeaderField::Editor::Choice: {
            auto* combo = new QComboBox(header);
            combo->addItem(QString());
            combo->addItems(f.choices);
            editor = combo;
            addHeaderBinding(f.field, combo, Binding::Choice);
            break;
        }
        case HeaderField::Editor::Memo: {
            auto* memo = new QPlainTextEdit(header);
            memo->setMaximumHeight(memo->fontMetrics().lineSpacing() * 3 + 10);
            editor = memo;
            addHeaderBinding(f.field, memo, Binding::Memo);
            break;
        }
        case HeaderField::Editor::ReadOnly: {
            editor = new QLabel(header);
            addHeaderBinding(f.field, editor, Binding::Label, f.format);
            break;
        }
        case HeaderField::Editor::Number:
        case HeaderField::Editor::Text: {
            auto* edit = new QLineEdit(header);
            if (f.maxLength > 0)
                edit->setMaxLength(f.maxLength);
            editor = edit;
            addHeaderBinding(f.field, edit,
                             f.editor == HeaderField::Editor::Number ? Binding::Number
                                                                     : Binding::Line,
                             f.format);
            break;
        }
        }
        editor->setObjectName(QStringLiteral("Ed") + f.field);
        if (!f.suffix.isEmpty()) {
            auto* box = new QHBoxLayout;
            box->addWidget(editor);
            box->addWidget(new QLabel(f.suffix, header));
            box->addStretch();
            grid->addLayout(box, row, column + 1);
        } else {
            grid->addWidget(editor, row, column + 1);
        }
        column += 2;
        if (column >= 4) {
            column = 0;
            ++row;
        }
    }
    if (column != 0)
        ++row;
    LblNotice = new QLabel(m_def.notice, header);
    LblNotice->setVisible(!m_def.notice.isEmpty());
    QFont noticeFont = LblNotice->font();
    noticeFont.setBold(true);
    LblNotice->setFont(noticeFont);
    LblNotice->setStyleSheet(QStringLiteral("color: red"));
    grid->addWidget(LblNotice, row, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    layout->addWidget(header);

    // Line grid.
    wwDBGrid1 = new DbGrid(page);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setModel(QDetail);
    if (!m_def.lineColumns.isEmpty()) {
        QList<GridColumn> cols;
        for (const DocumentColumn& c : std::as_const(m_def.lineColumns))
            cols << GridColumn{c.field, c.title, c.group, charsToPixels(this, c.width), c.readOnly};
        wwDBGrid1->setColumns(cols);
    }
    if (DMFrm)
        wwDBGrid1->setGridColors(DMFrm->gridColors());
    wwDBGrid1->setCellColoring(m_def.variants.cellColors);
    wwDBGrid1->setFooterVisible(!m_def.inputFooter.isEmpty());
    wwDBGrid1->installEventFilter(this);
    connect(wwDBGrid1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        const QString field = wwDBGrid1->fieldOfColumn(index.column());
        for (const LineLookup& l : std::as_const(m_def.lineLookups))
            if (l.field.compare(field, Qt::CaseInsensitive) == 0) {
                openLineLookup(field);
                return;
            }
    });
    layout->addWidget(wwDBGrid1, 1);

    // Band under the grid.
    auto* band = new QHBoxLayout;
    m_inputBand = band;
    Spasi1 = new GridSpacingBar(wwDBGrid1, page);
    band->addWidget(Spasi1);
    band->addWidget(new QLabel(QStringLiteral("Cari Nota"), page));
    EdCariNota = new QLineEdit(page);
    EdCariNota->setObjectName(QStringLiteral("EdCariNota"));
    band->addWidget(EdCariNota);
    CbPosting = new QCheckBox(QStringLiteral("Posting"), page);
    CbPosting->setObjectName(QStringLiteral("CbPosting"));
    band->addWidget(CbPosting);
    band->addWidget(new QLabel(QStringLiteral("Tanggal Input"), page));
    LblTglInsert = new QLabel(page);
    band->addWidget(LblTglInsert);
    band->addWidget(new QLabel(QStringLiteral("Operator"), page));
    LblOprInsert = new QLabel(page);
    band->addWidget(LblOprInsert);
    band->addStretch();
    layout->addLayout(band);
    addHeaderBinding(kIspost, CbPosting, Binding::Check);
    addHeaderBinding(QStringLiteral("TGL_INSERT"), LblTglInsert, Binding::Label,
                     QStringLiteral("dd/mm/yyyy hh:nn:ss"));
    addHeaderBinding(QStringLiteral("OPR_INSERT"), LblOprInsert, Binding::Label);

    // Footer.
    auto* footer = new QHBoxLayout;
    auto button = [&](const QString& text, const QString& name) {
        auto* b = new QPushButton(text, page);
        b->setObjectName(name);
        b->setAutoDefault(false);
        footer->addWidget(b);
        return b;
    };
    BtnPrintInput = button(QStringLiteral("&Print"), QStringLiteral("BtnPrintInput"));
    BtnCloseInput = button(QStringLiteral("&Close"), QStringLiteral("BtnCloseInput"));
    footer->addSpacing(20);
    BtnBatal = button(QStringLiteral("Ba&tal"), QStringLiteral("BtnBatal"));
    BtnBaru = button(QStringLiteral("&Baru"), QStringLiteral("BtnBaru"));
    BtnSimpan = button(QStringLiteral("&Simpan"), QStringLiteral("BtnSimpan"));
    footer->addStretch();
    auto* paperLabel = new QLabel(QStringLiteral("Ukuran Ketas"), page);
    footer->addWidget(paperLabel);
    CbKertas = new QComboBox(page);
    CbKertas->setObjectName(QStringLiteral("CbKertas"));
    CbKertas->addItems({QStringLiteral("A4"), QStringLiteral("A5")});
    CbKertas->setCurrentText(QStringLiteral("A5"));
    footer->addWidget(CbKertas);
    CbPreview = new QCheckBox(QStringLiteral("Preview"), page);
    CbPreview->setObjectName(QStringLiteral("CbPreview"));
    CbPreview->setChecked(true);
    footer->addWidget(CbPreview);
    paperLabel->setVisible(m_def.variants.paperChoice);
    CbKertas->setVisible(m_def.variants.paperChoice);
    CbPreview->setVisible(m_def.variants.paperChoice);
    layout->addLayout(footer);

    connect(BtnPrintInput, &QPushButton::clicked, this, &DocumentForm::printDocument);
    connect(BtnCloseInput, &QPushButton::clicked, this, &QWidget::close);
    connect(BtnBatal, &QPushButton::clicked, this, &DocumentForm::cancelDocument);
    connect(BtnBaru, &QPushButton::clicked, this, &DocumentForm::newDocument);
    connect(BtnSimpan, &QPushButton::clicked, this, &DocumentForm::saveDocument);
    connect(BtnDivisi, &QToolButton::clicked, this, &DocumentForm::openDivisiLookup);
    connect(EdCariNota, &QLineEdit::returnPressed, this,
            [this] { searchNota(EdCariNota->text()); });

    // The header widgets follow the header row.
    connect(QMaster, &DataSet::currentRowChanged, this, [this] { loadHeaderWidgets(); });
    connect(QMaster, &QAbstractItemModel::modelReset, this, [this] { loadHeaderWidgets(); });
    connect(QMaster, &QAbstractItemModel::dataChanged, this, [this] {
        if (!m_editingFromWidget)
            loadHeaderWidgets();
    });
    connect(QMaster, &DataSet::stateChanged, this, [this] {
        updateHeaderEnabled();
        updateTabs();
    });
    return page;
}

QWidget* DocumentForm::buildBrowseTab() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Tgl. Awal"), page));
    TglAwal = new DatePicker(page);
    TglAwal->setObjectName(QStringLiteral("TglAwal"));
    top->addWidget(TglAwal);
    top->addWidget(new QLabel(QStringLiteral("Tgl. Akhir"), page));
    TglAkhir = new DatePicker(page);
    TglAkhir->setObjectName(QStringLiteral("TglAkhir"));
    top->addWidget(TglAkhir);
    auto button = [&](QBoxLayout* box, const QString& text, const QString& name) {
        auto* b = new QPushButton(text, page);
        b->setObjectName(name);
        b->setAutoDefault(false);
        box->addWidget(b);
        return b;
    };
    BtnOk = button(top, QStringLiteral("&Ok"), QStringLiteral("BtnOk"));
    BtnModeCari = button(top, QStringLiteral("Mode &Cari"), QStringLiteral("BtnModeCari"));
    BtnOke = button(top, QStringLiteral("&Oke"), QStringLiteral("BtnOke"));
    top->addStretch();
    layout->addLayout(top);

    LblStatus = new QLabel(page);
    LblStatus->setObjectName(QStringLiteral("LblStatus"));
    layout->addWidget(LblStatus);

    BrowseStack = new QStackedWidget(page);
    wwDBGrid2 = new DbGrid(BrowseStack);
    wwDBGrid2->setObjectName(QStringLiteral("wwDBGrid2"));
    wwDBGrid2->setModel(QBrowse);
    if (!m_def.browseColumns.isEmpty()) {
        QList<GridColumn> cols;
        for (const DocumentColumn& c : std::as_const(m_def.browseColumns))
            cols << GridColumn{c.field, c.title, c.group, charsToPixels(this, c.width), true};
        wwDBGrid2->setColumns(cols);
    }
    wwDBGrid2->setRowSelect(true);
    wwDBGrid2->setReadOnly(true);
    wwDBGrid2->setCellColoring(false);
    wwDBGrid2->setFooterVisible(!m_def.browseFooter.isEmpty());
    QbeRow = new QTableWidget(1, 0, BrowseStack);
    QbeRow->setObjectName(QStringLiteral("QbeRow"));
    QbeRow->verticalHeader()->hide();
    BrowseStack->addWidget(wwDBGrid2);
    BrowseStack->addWidget(QbeRow);
    layout->addWidget(BrowseStack, 1);

    auto* spacing = new QHBoxLayout;
    Spasi2 = new GridSpacingBar(wwDBGrid2, page);
    spacing->addWidget(Spasi2);
    spacing->addStretch();
    layout->addLayout(spacing);

    auto* footer = new QHBoxLayout;
    const QList<QPair<QString, QString>> nav{
        {QStringLiteral("|<"), QStringLiteral("Awal")},
        {QStringLiteral("<<"), QStringLiteral("10 data sebelumnya")},
        {QStringLiteral("<"), QStringLiteral("Sebelumnya")},
        {QStringLiteral(">"), QStringLiteral("Berikutnya")},
        {QStringLiteral(">>"), QStringLiteral("10 data berikutnya")},
        {QStringLiteral(">|"), QStringLiteral("Akhir")},
        {QStringLiteral("[+]"), QStringLiteral("Tandai")},
        {QStringLiteral("[>]"), QStringLiteral("Kembali ke tanda")}};
    for (int i = 0; i < nav.size(); ++i) {
        auto* b = new QToolButton(page);
        b->setText(nav.at(i).first);
        b->setToolTip(nav.at(i).second);
        connect(b, &QToolButton::clicked, this, [this, i] { navigate(i); });
        footer->addWidget(b);
        Navigator << b;
    }
    footer->addStretch();
    BtnCloseBrowse = button(footer, QStringLiteral("&Close"), QStringLiteral("BtnCloseBrowse"));
    BtnExport = button(footer, QStringLiteral("&Export"), QStringLiteral("BtnExport"));
    BtnPrintBrowse = button(footer, QStringLiteral("&Print"), QStringLiteral("BtnPrintBrowse"));
    BtnDesign = button(footer, QStringLiteral("Design"), QStringLiteral("BtnDesign"));
    layout->addLayout(footer);

    connect(TglAwal, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        TglAkhir->setDate(DocumentRules::endDateFor(d, m_def.variants.endDate));
    });
    connect(BtnOk, &QPushButton::clicked, this, &DocumentForm::loadBrowse);
    connect(BtnModeCari, &QPushButton::clicked, this, &DocumentForm::modeCari);
    connect(BtnOke, &QPushButton::clicked, this, &DocumentForm::runQuery);
    connect(BtnCloseBrowse, &QPushButton::clicked, this, &QWidget::close);
    connect(BtnExport, &QPushButton::clicked, this, &DocumentForm::exportBrowse);
    connect(BtnPrintBrowse, &QPushButton::clicked, this, &DocumentForm::printBrowse);
    connect(BtnDesign, &QPushButton::clicked, this, &DocumentForm::designBrowse);
    connect(wwDBGrid2, &DbGrid::sortRequested, this, &DocumentForm::sortBrowse);
    connect(wwDBGrid2, &QAbstractItemView::doubleClicked, this, [this] { showTab(InputTab); });
    connect(QBrowse, &DataSet::currentRowChanged, this, [this](int row) {
        if (!m_loadingBrowse && row >= 0)
            LblStatus->setText(DocumentRules::recordStatus(row + 1, QBrowse->recordCount()));
    });
    return page;
}

void DocumentForm::applyButtonPictures() {
    if (!DMFrm)
        return;
    const QString dir = DMFrm->AppPath + QStringLiteral("Images/");
    auto picture = [&](QAbstractButton* b, const QString& file) {
        if (QFile::exists(dir + file))
            b->setIcon(QIcon(dir + file));
    };
    picture(BtnPrintInput, QStringLiteral("PRINT.Bmp"));
    picture(BtnPrintBrowse, QStringLiteral("PRINT.Bmp"));
    picture(BtnCloseInput, QStringLiteral("CLOSE.Bmp"));
    picture(BtnCloseBrowse, QStringLiteral("CLOSE.Bmp"));
    picture(BtnOk, QStringLiteral("CHECK.Bmp"));
    picture(BtnOke, QStringLiteral("CHECK.Bmp"));
    picture(BtnModeCari, QStringLiteral("FIND.Bmp"));
    picture(BtnDesign, QStringLiteral("DESIGN.Bmp"));
    picture(BtnExport, QStringLiteral("EXPORT.Bmp"));
}

// --- opener ------------------------------------------------------------------------------------

void DocumentForm::setRights(bool hakInput, bool hakDesign, bool hakExport) {
    m_hakInput = hakInput;
    QMaster->setReadOnly(!hakInput);
    QDetail->setReadOnly(!hakInput);
    BtnExport->setVisible(hakExport);
    BtnDesign->setVisible(hakDesign);
    updateHeaderEnabled();
}

void DocumentForm::setParameters(const QString& kdTransaksi, const QString& kdLokasi,
                                 const QString& jnsBrg, const QStringList& further) {
    m_kdTransaksi = kdTransaksi;
    m_kdLokasi = kdLokasi;
    m_jnsBrg = jnsBrg;
    m_further = further;
}

bool DocumentForm::openTransaksi() {
    QTransaksi->close();
    QTransaksi->setBind(QStringLiteral("kd_transaksi"), m_kdTransaksi);
    if (!QTransaksi->open()) {
        showError(QTransaksi->lastError());
        return false;
    }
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
    const QList<QPair<DbGrid*, GridSpacingBar*>> grids{{wwDBGrid1, Spasi1}, {wwDBGrid2, Spasi2}};
    for (int i = 0; i < grids.size(); ++i) {
        const QString n = QString::number(i + 1);
        grids.at(i).first->restoreLayout(DMFrm->ColumnIni, caption + n);
        DMFrm->ProcReadIni(caption, n, grids.at(i).first);
        grids.at(i).second->sync();
    }
}

void DocumentForm::saveAppearance() {
    if (!DMFrm)
        return;
    const QString caption = windowTitle();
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
    return hasDocument() && QMaster->state() != DataSet::State::Insert && m_storedIspost == u"1";
}

bool DocumentForm::isQueryMode() const {
    return BrowseStack->currentWidget() == QbeRow;
}

bool DocumentForm::isDateLocked() const {
    return m_def.variants.lockDateWithLines && !m_dateUnlocked;
}

void DocumentForm::rememberStoredState() {
    if (!hasDocument() || QMaster->state() == DataSet::State::Insert)
        m_storedIspost.clear();
    else if (QMaster->state() == DataSet::State::Browse)
        m_storedIspost = QMaster->text(kIspost);
}

void DocumentForm::updateTabs() {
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
    if (PageControl->isTabVisible(tab))
        PageControl->setCurrentIndex(tab);
}

QWidget* DocumentForm::headerEditor(const QString& field) const {
    for (const Binding* b : m_bindings)
        if (b->field.compare(field, Qt::CaseInsensitive) == 0)
            return b->editor;
    return nullptr;
}

report::ReportContext DocumentForm::reportContext() const {
    report::ReportContext c = DMFrm ? DMFrm->printContext() : report::ReportContext();
    const bool type = QTransaksi->isOpen() && QTransaksi->currentRow() >= 0;
    if (type) {
        c.distribusi = QTransaksi->text(QStringLiteral("DISTRIBUSI"));
        c.docIso = QTransaksi->text(QStringLiteral("DOC_ISO"));
    }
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

// --- header widgets ----------------------------------------------------------------------------

void DocumentForm::addHeaderBinding(const QString& field, QWidget* editor, int kind,
                                    const QString& format) {
    auto* b = new Binding{field, editor, Binding::Kind(kind), format};
    m_bindings << b;
    if (b->kind == Binding::Line || b->kind == Binding::Number || b->kind == Binding::Memo)
        editor->installEventFilter(this); // typing into a posted document
    switch (b->kind) {
    case Binding::Line:
    case Binding::Number:
        connect(static_cast<QLineEdit*>(editor), &QLineEdit::textEdited, this,
                [this, b] { headerEdited(*b); });
        break;
    case Binding::Memo:
        connect(static_cast<QPlainTextEdit*>(editor), &QPlainTextEdit::textChanged, this,
                [this, b] { headerEdited(*b); });
        break;
    case Binding::Choice:
        connect(static_cast<QComboBox*>(editor), &QComboBox::currentTextChanged, this,
                [this, b] { headerEdited(*b); });
        break;
    case Binding::Date:
        connect(static_cast<QDateEdit*>(editor), &QDateEdit::dateChanged, this,
                [this, b] { headerEdited(*b); });
        break;
    case Binding::Check:
        connect(static_cast<QCheckBox*>(editor), &QCheckBox::toggled, this,
                [this, b] { headerEdited(*b); });
        break;
    case Binding::Label:
        break;
    }
}

void DocumentForm::loadHeaderWidgets() {
    if (m_loadingWidgets)
        return;
    m_loadingWidgets = true;
    const bool doc = hasDocument();
    for (const Binding* b : std::as_const(m_bindings)) {
        const QVariant v =
            doc && QMaster->findField(b->field) ? QMaster->value(b->field) : QVariant();
        const QSignalBlocker block(b->editor);
        switch (b->kind) {
        case Binding::Line: {
            auto* e = static_cast<QLineEdit*>(b->editor);
            const QString text = v.isNull() ? QString() : v.toString();
            if (e->text() != text)
                e->setText(text);
            break;
        }
        case Binding::Number: {
            auto* e = static_cast<QLineEdit*>(b->editor);
            const auto current = parseNumber(e->text());
            const bool same = (v.isNull() && e->text().trimmed().isEmpty()) ||
                              (!v.isNull() && current && *current == v.toDouble());
            if (!same)
                e->setText(plainNumber(v, QString()));
            break;
        }
        case Binding::Memo: {
            auto* e = static_cast<QPlainTextEdit*>(b->editor);
            const QString text = v.isNull() ? QString() : v.toString();
            if (e->toPlainText() != text)
                e->setPlainText(text);
            break;
        }
        case Binding::Choice: {
            auto* e = static_cast<QComboBox*>(b->editor);
            const QString text = v.isNull() ? QString() : v.toString().trimmed();
            int i = e->findText(text);
            if (i < 0) {
                e->addItem(text);
                i = e->count() - 1;
            }
            e->setCurrentIndex(i);
            break;
        }
        case Binding::Date: {
            auto* e = static_cast<QDateEdit*>(b->editor);
            const QDate d = v.toDateTime().date();
            e->setDate(d.isValid() ? d : QDate::currentDate());
            break;
        }
        case Binding::Check:
            static_cast<QCheckBox*>(b->editor)->setChecked(v.toString().trimmed() == u"1");
            break;
        case Binding::Label: {
            auto* e = static_cast<QLabel*>(b->editor);
            e->setText(b->format.isEmpty() ? (v.isNull() ? QString() : v.toString())
                                           : DisplayFormat::format(v, b->format));
            break;
        }
        }
    }
    const QString noNota = doc ? QMaster->text(kNoNota) : QString();
    LblNoNota->setText(noNota);
    DocumentOutput::setBarcodeText(Barcode, noNota);
    QString namaDivisi;
    if (doc && DMFrm && DMFrm->QDivisi && !QMaster->isBlank(QStringLiteral("KD_DIV"))) {
        if (!DMFrm->QDivisi->isOpen())
            DMFrm->QDivisi->open();
        const int r =
            DMFrm->QDivisi->find(QStringLiteral("KD_DIV"), QMaster->text(QStringLiteral("KD_DIV")));
        if (r >= 0)
            namaDivisi = DMFrm->QDivisi->value(r, QStringLiteral("NAMA_DIVISI")).toString();
    }
    LblNamaDivisi->setText(namaDivisi);
    m_loadingWidgets = false;
    updateHeaderEnabled();
}

void DocumentForm::headerEdited(const Binding& b) {
    if (m_loadingWidgets || !hasDocument())
        return;
    QVariant v;
    switch (b.kind) {
    case Binding::Line:
        v = static_cast<QLineEdit*>(b.editor)->text();
        break;
    case Binding::Number: {
        const QString text = static_cast<QLineEdit*>(b.editor)->text().trimmed();
        if (!text.isEmpty()) {
            const auto n = parseNumber(text);
            if (!n)
                return; // half typed; the value changes once it reads as a number
            v = *n;
        }
        break;
    }
    case Binding::Memo:
        v = static_cast<QPlainTextEdit*>(b.editor)->toPlainText();
        break;
    case Binding::Choice:
        v = static_cast<QComboBox*>(b.editor)->currentText();
        break;
    case Binding::Date: {
        // The picker changes the day; the time of the document stays.
        const QDateTime old = QMaster->value(b.field).toDateTime();
        v = QDateTime(static_cast<QDateEdit*>(b.editor)->date(),
                      old.isValid() ? old.time() : QTime(0, 0));
        break;
    }
    case Binding::Check:
        v = static_cast<QCheckBox*>(b.editor)->isChecked() ? QStringLiteral("1")
                                                           : QStringLiteral("0");
        break;
    case Binding::Label:
        return;
    }
    m_editingFromWidget = true;
    const bool ok = QMaster->setValue(b.field, v);
    m_editingFromWidget = false;
    if (!ok) {
        if (QMaster->lastError().isValid())
            showError(QMaster->lastError());
        loadHeaderWidgets(); // refused: show what the document holds
    }
    if (b.field.compare(QStringLiteral("KD_DIV"), Qt::CaseInsensitive) == 0 ||
        b.field.compare(kNoNota, Qt::CaseInsensitive) == 0)
        loadHeaderWidgets();
    updateTabs();
}

void DocumentForm::updateHeaderEnabled() {
    const bool editable = hasDocument() && m_hakInput && !QMaster->isReadOnly();
    // A posted document only shows: its text fields stay readable but take no input (the first
    // key says why, once), the other editors and the lines are locked.
    const bool frozen = isPosted();
    if (!frozen)
        m_refusedIn = nullptr;
    for (const Binding* b : std::as_const(m_bindings)) {
        if (b->kind == Binding::Label)
            continue;
        if (auto* line = qobject_cast<QLineEdit*>(b->editor)) {
            line->setReadOnly(frozen);
            line->setEnabled(editable);
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(b->editor)) {
            memo->setReadOnly(frozen);
            memo->setEnabled(editable);
        } else if (b->editor == EdTgl) {
            b->editor->setEnabled(editable && !frozen && !isDateLocked());
        } else {
            b->editor->setEnabled(editable && !frozen);
        }
    }
    BtnDivisi->setEnabled(editable && !frozen);
    wwDBGrid1->setReadOnly(frozen);
}

bool DocumentForm::refuseFrozenEdit(QObject* where) {
    // One attempt, one message: further keys in the same place are dropped silently.
    if (m_refusedIn != where) {
        m_refusedIn = where;
        if (runGuard(*QMaster)) // no guard installed: the window says it itself
            Messages::warning(postedMessage());
    }
    return true;
}

void DocumentForm::lockDate(bool locked) {
    m_dateUnlocked = !locked;
    updateHeaderEnabled();
}

// --- browse --------------------------------------------------------------------------------

bool DocumentForm::checkBrowseHours() {
    if (!DMFrm)
        return true;
    for (DataSet* ds : {DMFrm->QUserTime, DMFrm->QHak_jam}) {
        ds->close();
        if (!ds->open()) {
            showError(ds->lastError());
            return false;
        }
    }
    const QString vjamText = DMFrm->QUserTime->text(QStringLiteral("VJAM"));
    const QString jam1Text = DMFrm->QHak_jam->text(QStringLiteral("JAM1"));
    const QVariant jam2Stored = DMFrm->QHak_jam->value(QStringLiteral("JAM2"));
    const QString jam2Text = jam2Stored.toString();
    const auto vjam = DocumentRules::clockNumber(vjamText);
    const auto jam1 = DocumentRules::clockNumber(jam1Text);
    const auto jam2 = DocumentRules::clockNumber(jam2Text);
    for (const auto& [n, text] :
         {std::pair{vjam, vjamText}, std::pair{jam1, jam1Text}, std::pair{jam2, jam2Text}}) {
        if (!n) {
            Messages::error(QStringLiteral("'%1' is not a valid integer value").arg(text));
            return false;
        }
    }
    if (DocumentRules::isEntryTime(*vjam, *jam1, *jam2)) {
        Messages::warning(DocumentRules::entryTimeMessage(jam2Text));
        QBrowse->close();
        wwDBGrid2->clearFooter();
        LblStatus->clear();
        return false;
    }
    return true;
}

bool DocumentForm::checkPeriod() {
    if (TglAwal->date() > TglAkhir->date()) {
        Messages::warning(QStringLiteral("Tgl. Akhir harus lebih besar dari Tgl. Awal !"));
        return false;
    }
    return true;
}

QString DocumentForm::browseSql() const {
    if (m_def.browseStatement)
        return m_def.browseStatement(*this);
    QString view =
        m_def.browseViewFor ? m_def.browseViewFor(*this, TglAwal->date()) : m_def.browseView;
    if (!view.contains(u'.'))
        view = QStringLiteral("korvan_db3.") + view;
    if (!SqlFragment::isIdentifier(view)) {
        qWarning("DocumentForm: browse view %s refused", qPrintable(view));
        return QString();
    }
    const QString column = m_def.variants.browseDate == DocumentVariants::BrowseDate::Tgl
                               ? QStringLiteral("tgl")
                               : QStringLiteral("tanggal");
    return QStringLiteral("select * from %1 where %2>=:pawal and %2<=:pakhir "
                          "and kd_transaksi=:kd_transaksi :pqbe :porder")
        .arg(view, column);
}

bool DocumentForm::loadBrowse() {
    if (m_def.variants.browseHourRule && !checkBrowseHours())
        return false;
    if (!checkPeriod())
        return false;
    leaveQueryMode();
    m_loadingBrowse = true;
    wwDBGrid2->setUpdatesEnabled(false);
    QBrowse->close();
    QBrowse->setSql(browseSql());
    QBrowse->setBind(QStringLiteral("pawal"), TglAwal->startOfDay());
    QBrowse->setBind(QStringLiteral("pakhir"), TglAkhir->endOfDay());
    QBrowse->setBind(QStringLiteral("kd_transaksi"), m_kdTransaksi);
    QBrowse->setSubstitution(QStringLiteral("pqbe"), SqlFragment::andAlso(m_criteria));
    QBrowse->setSubstitution(QStringLiteral("porder"),
                             m_order.isEmpty() ? m_def.browseOrder : m_order);
    const bool ok = QBrowse->open();
    fillBrowseFooter();
    wwDBGrid2->setUpdatesEnabled(true);
    m_loadingBrowse = false;
    if (!ok) {
        LblStatus->clear();
        showError(QBrowse->lastError());
        return false;
    }
    showBrowseStatus();
    return true;
}

void DocumentForm::fillBrowseFooter() {
    wwDBGrid2->clearFooter();
    if (!QBrowse->isOpen())
        return;
    for (const FooterSum& s : std::as_const(m_def.browseFooter)) {
        const QString source = s.source.isEmpty() ? s.field : s.source;
        if (QBrowse->findField(source))
            wwDBGrid2->setFooterText(s.field,
                                     DisplayFormat::formatNumber(QBrowse->sum(source), s.format));
    }
}

void DocumentForm::showBrowseStatus() {
    LblStatus->setText(DocumentRules::dataStatus(QBrowse->isOpen() ? QBrowse->recordCount() : 0));
}

bool DocumentForm::sortBrowse(const QString& field) {
    if (const Field* f = QBrowse->findField(field); f && !f->isData()) {
        Messages::warning(DbGrid::sortRefusalText(field));
        return false;
    }
    const SqlFragment order = SqlFragment::orderBy(field);
    if (!order.isValid())
        return false;
    m_order = order;
    return loadBrowse();
}

void DocumentForm::enterQueryMode() {
    QStringList fields = wwDBGrid2->visibleFields();
    if (fields.isEmpty())
        for (const DocumentColumn& c : std::as_const(m_def.browseColumns))
            fields << c.field;
    if (fields != m_qbeFields) {
        m_qbeFields = fields;
        QbeRow->clear();
        QbeRow->setRowCount(1);
        QbeRow->setColumnCount(int(fields.size()));
        QStringList titles;
        for (int i = 0; i < fields.size(); ++i) {
            const QString title = wwDBGrid2->titleOf(fields.at(i));
            titles << (title.isEmpty() ? fields.at(i).toUpper() : title);
            auto* item = new QTableWidgetItem;
            const Field* f = QBrowse->findField(fields.at(i));
            if (f && !f->isData())
                item->setFlags(Qt::ItemIsEnabled); // calculated: nothing to ask the server
            QbeRow->setItem(0, i, item);
        }
        QbeRow->setHorizontalHeaderLabels(titles);
        for (int i = 0; i < fields.size(); ++i) {
            const int c = wwDBGrid2->columnOfField(fields.at(i));
            if (c >= 0)
                QbeRow->setColumnWidth(i, wwDBGrid2->columnWidth(c));
        }
    }
    wwDBGrid2->setRowSelect(false);
    BrowseStack->setCurrentWidget(QbeRow);
    QbeRow->setCurrentCell(0, 0);
}

void DocumentForm::leaveQueryMode() {
    if (!isQueryMode())
        return;
    QbeRow->setCurrentItem(nullptr); // commits the cell being typed
    BrowseStack->setCurrentWidget(wwDBGrid2);
    wwDBGrid2->setRowSelect(true);
}

void DocumentForm::modeCari() {
    if (wwDBGrid2->columnOfField(QStringLiteral("NILAI")) >= 0)
        wwDBGrid2->setFooterText(QStringLiteral("NILAI"), QString());
    if (isQueryMode()) {
        for (int i = 0; i < QbeRow->columnCount(); ++i)
            if (QTableWidgetItem* item = QbeRow->item(0, i))
                item->setText(QString());
        m_criteria = SqlFragment();
        leaveQueryMode();
        loadBrowse();
        return;
    }
    enterQueryMode();
}

bool DocumentForm::collectCriteria() {
    QbeRow->setCurrentItem(nullptr); // commits a cell still being edited
    QList<SqlFragment> parts;
    for (int i = 0; i < m_qbeFields.size() && i < QbeRow->columnCount(); ++i) {
        const QTableWidgetItem* item = QbeRow->item(0, i);
        const QString typed = item ? item->text() : QString();
        if (typed.trimmed().isEmpty())
            continue;
        const QString field = m_qbeFields.at(i);
        const Field* f = QBrowse->findField(field);
        if (f && !f->isData())
            continue;
        const auto kind = !f                ? QueryByExample::ValueKind::Text
                          : f->isDateTime() ? QueryByExample::ValueKind::DateTime
                          : f->isNumeric()  ? QueryByExample::ValueKind::Number
                                            : QueryByExample::ValueKind::Text;
        const QueryByExample::Criterion c = QueryByExample::criterion(field, kind, typed);
        if (!c.ok()) {
            Messages::warning(QueryByExample::mismatchText(
                typed.trimmed(), QbeRow->horizontalHeaderItem(i)
                                     ? QbeRow->horizontalHeaderItem(i)->text()
                                     : field.toUpper()));
            return false;
        }
        parts << c.condition;
    }
    m_criteria = SqlFragment::allOf(parts);
    return true;
}

bool DocumentForm::runQuery() {
    if (!isQueryMode())
        return false;
    if (!collectCriteria())
        return false;
    return loadBrowse();
}

void DocumentForm::navigate(int action) {
    if (!QBrowse->isOpen() || QBrowse->isEmpty())
        return;
    const int last = QBrowse->recordCount() - 1;
    const int row = QBrowse->currentRow();
    switch (action) {
    case 0:
        QBrowse->first();
        break;
    case 1:
        QBrowse->setCurrentRow(std::max(0, row - 10));
        break;
    case 2:
        QBrowse->prior();
        break;
    case 3:
        QBrowse->next();
        break;
    case 4:
        QBrowse->setCurrentRow(std::min(last, row + 10));
        break;
    case 5:
        QBrowse->last();
        break;
    case 6:
        m_bookmark = QBrowse->findField(kIbukti) ? QBrowse->value(kIbukti) : QVariant(row);
        break;
    case 7:
        if (m_bookmark.isValid()) {
            if (QBrowse->findField(kIbukti))
                QBrowse->locate(kIbukti, m_bookmark);
            else
                QBrowse->setCurrentRow(std::min(last, m_bookmark.toInt()));
        }
        break;
    default:
        break;
    }
}

// --- opening a document ------------------------------------------------------------------------

bool DocumentForm::openFromBrowse() {
    QVariant ibukti;
    QString noNota;
    if (QBrowse->isOpen() && QBrowse->currentRow() >= 0) {
        if (QBrowse->findField(kIbukti))
            ibukti = QBrowse->value(kIbukti);
        if (QBrowse->findField(kNoNota))
            noNota = QBrowse->text(kNoNota);
    }
    return openDocument(ibukti, noNota);
}

bool DocumentForm::openDocument(const QVariant& ibukti, const QString& noNota) {
    if (!leaveDocument())
        return false;
    return openMaster(ibukti, noNota);
}

bool DocumentForm::leaveDocument() {
    // What was typed is saved rather than dropped when another document is shown.
    if (QDetail->isEditing() && !saveLine())
        return false;
    if (hasDocument() && (QMaster->state() == DataSet::State::Insert || QMaster->isModified()))
        return saveHeader(SaveReason::Leave);
    return true;
}

bool DocumentForm::openMaster(const QVariant& ibukti, const QString& noNota) {
    QMaster->close();
    const QVariant number = noNota.trimmed().isEmpty() ? QVariant() : QVariant(noNota.trimmed());
    if (m_def.variants.openBy == DocumentVariants::OpenBy::NoNotaOnly) {
        QMaster->setBind(QStringLiteral("pno_nota"), number);
    } else {
        QMaster->setBind(QStringLiteral("myparam1"),
                         ibukti.isNull() || !ibukti.isValid() ? QVariant() : ibukti);
        QMaster->setBind(QStringLiteral("myparam2"), number);
    }
    const bool ok = QMaster->open();
    m_refusedIn = nullptr;
    m_savedHere = false;
    m_dateUnlocked = false;
    rememberStoredState();
    if (!ok)
        showError(QMaster->lastError());
    showCariNota(*this);
    refreshInputFooter();
    loadHeaderWidgets();
    updateTabs();
    if (m_def.hooks.documentShown)
        m_def.hooks.documentShown(*this);
    return ok;
}

bool DocumentForm::searchNota(const QString& typed) {
    const QString text = typed.trimmed();
    if (m_def.variants.cariNotaCodeCheck &&
        (!hasDocument() || text.left(3) != QMaster->text(QStringLiteral("KD_TRANSAKSI")).left(3) ||
         text.size() < 3)) {
        Messages::warning(QStringLiteral("Kode transaksi tidak sesuai"));
        return false;
    }
    if (!leaveDocument())
        return false;
    const bool ok = m_def.variants.openBy == DocumentVariants::OpenBy::NoNotaOnly
                        ? openMaster(QVariant(), text)
                        : openMaster(QVariant(qlonglong(0)), text);
    EdCariNota->setText(typed);
    EdCariNota->setFocus();
    return ok;
}

// --- new, save, cancel, delete -----------------------------------------------------------------

bool DocumentForm::newDocument() {
    if (!QMaster->isOpen())
        openMaster(QVariant(), QString());
    if (hasDocument()) {
        if (!isPosted()) {
            if (!Messages::askYesNo(QStringLiteral("Data belum di-POSTING, batalkan ?")))
                return false;
            if (!deleteCurrentDocument())
                return false;
        } else {
            // Nothing can be saved on a posted document: its pending edits go.
            if (QDetail->isEditing())
                QDetail->cancel();
            if (QMaster->isEditing())
                QMaster->cancel();
        }
    }
    if (!QTransaksi->isOpen() && !m_kdTransaksi.isEmpty()) {
        QTransaksi->setBind(QStringLiteral("kd_transaksi"), m_kdTransaksi);
        QTransaksi->open();
    }
    if (!QMaster->append()) {
        if (QMaster->lastError().isValid())
            showError(QMaster->lastError());
        return false;
    }
    m_savedHere = false;
    rememberStoredState();
    lockDate(false);
    loadHeaderWidgets();
    showCariNota(*this);
    refreshInputFooter();
    updateTabs();
    EdNoBukti->setFocus();
    return true;
}

void DocumentForm::newHeaderDefaults(DataSet& master) {
    master.setValue(QStringLiteral("KD_TRANSAKSI"), m_kdTransaksi);
    if (DMFrm && DMFrm->QTime->isOpen())
        master.setValue(QStringLiteral("TGL"), DMFrm->QTime->value(QStringLiteral("JAM")));
    master.setValue(kIspost, QStringLiteral("0"));
    if (QTransaksi->isOpen() && QTransaksi->currentRow() >= 0)
        for (int i = 1; i <= 4; ++i) {
            const QString ttd = QStringLiteral("TTD") + QString::number(i);
            master.setValue(ttd, QTransaksi->value(ttd));
        }
    for (auto it = m_def.headerDefaults.cbegin(); it != m_def.headerDefaults.cend(); ++it)
        master.setValue(it.key(), it.value());
    using Rule = DocumentVariants::ShiftGrup;
    if (m_def.variants.shiftGrup != Rule::FormDefaults) {
        if (!m_lastShift.isEmpty())
            master.setValue(QStringLiteral("SHIFT"), m_lastShift);
        if (!m_lastGrup.isEmpty())
            master.setValue(QStringLiteral("GRUP"), m_lastGrup);
        if (m_def.variants.shiftGrup == Rule::LastSavedWithDivision && !m_lastDivisi.isEmpty())
            master.setValue(QStringLiteral("KD_DIV"), m_lastDivisi);
    }
    if (m_def.hooks.newHeader)
        m_def.hooks.newHeader(*this, master);
}

bool DocumentForm::headerChecks(DataSet& master) {
    const QList<QPair<QString, QString>> standard{
        {QStringLiteral("TGL"), QStringLiteral("TANGGAL harus diisi !")},
        {QStringLiteral("KD_DIV"), QStringLiteral("DIVISI harus diisi !")},
        {QStringLiteral("SHIFT"), QStringLiteral("SHIFT harus diisi !")},
        {QStringLiteral("GRUP"), QStringLiteral("GRUP harus diisi !")}};
    for (const auto& [field, message] : standard) {
        if (master.isBlank(field)) {
            Messages::warning(message);
            return false;
        }
    }
    for (const DocumentCheck& c : std::as_const(m_def.headerChecks))
        if (c.run && !c.run(*this, master))
            return false;
    return true;
}

bool DocumentForm::numberDocument(DataSet& master) {
    const bool firstSave = master.state() == DataSet::State::Insert;
    if (!DocumentRules::needsNumber(m_def.variants.numbering, firstSave, master.text(kIspost),
                                    master.text(kNoNota)))
        return true;
    if (!DMFrm)
        return false;
    const QString code =
        m_kdTransaksi.isEmpty() ? master.text(QStringLiteral("KD_TRANSAKSI")) : m_kdTransaksi;
    const QDate day = master.value(QStringLiteral("TGL")).toDateTime().date();
    const QString number = m_def.tables.numbering == u"FNoUrut2"
                               ? DMFrm->FNoUrut2(code, QStringLiteral("-"), day)
                               : DMFrm->FNoUrut(code, QStringLiteral("-"), day);
    if (number.isEmpty()) {
        showError(DMFrm->lastError());
        return false;
    }
    return master.setValue(kNoNota, number);
}

bool DocumentForm::saveDocument() {
    return saveHeader(SaveReason::Simpan);
}

bool DocumentForm::saveHeader(SaveReason reason) {
    if (!hasDocument())
        return true;
    if (QDetail->isEditing() && !saveLine())
        return false;
    if (!QMaster->isEditing())
        return true;
    const bool firstSave = QMaster->state() == DataSet::State::Insert;

    // The post action's call outlives the transaction: when the server refuses it, it can be
    // freed only after the rollback.
    QSqlQuery postCall(QMaster->database());
    // Checks, number, the write and the post actions: all of it or nothing.
    Transaction tx(QMaster->database());
    if (!tx.isActive()) {
        showError(tx.lastError());
        return false;
    }
    tx.watch(QMaster);
    tx.watch(QDetail);
    m_saving = true;
    const bool written = QMaster->post();
    m_saving = false;
    QSqlError error = written ? QSqlError() : QMaster->lastError();
    bool ok = written && runPostActions(postCall);
    if (ok && !tx.commit()) {
        ok = false;
        error = tx.lastError();
    }
    if (!ok) {
        tx.rollback(); // the window shows again what the user typed
        loadHeaderWidgets();
        updateTabs();
        const bool generic = reason == SaveReason::EnterGrid &&
                             m_def.variants.masterError == DocumentVariants::MasterError::Generic;
        if (generic) {
            if (isClientError(error))
                showError(error);
            Messages::warning(QStringLiteral("Maaf, ada masalah di pengisian MASTER !"));
        } else if (error.isValid()) {
            showError(error);
        }
        return false;
    }
    afterHeaderSaved(firstSave);
    return true;
}

bool DocumentForm::runPostActions(QSqlQuery& q) {
    if (QMaster->text(kIspost) != u"1")
        return true;
    if (m_def.variants.postAction == DocumentVariants::PostAction::ProcUpdatePo) {
        q.prepare(QStringLiteral("select korvan_db3.proc_update_po(?)"));
        const QString noPo = QMaster->text(QStringLiteral("NO_BUKTI"));
        q.addBindValue(noPo.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(noPo));
        if (!q.exec()) {
            showError(q.lastError());
            return false;
        }
    }
    if (m_def.hooks.postActions) {
        QString error;
        if (!m_def.hooks.postActions(*this, &error)) {
            if (!error.isEmpty())
                Messages::error(error);
            return false;
        }
    }
    return true;
}

void DocumentForm::afterHeaderSaved(bool firstSave) {
    static_cast<void>(firstSave);
    using Rule = DocumentVariants::ShiftGrup;
    if (m_def.variants.shiftGrup != Rule::FormDefaults) {
        m_lastShift = QMaster->text(QStringLiteral("SHIFT"));
        m_lastGrup = QMaster->text(QStringLiteral("GRUP"));
        if (m_def.variants.shiftGrup == Rule::LastSavedWithDivision)
            m_lastDivisi = QMaster->text(QStringLiteral("KD_DIV"));
    }
    m_savedHere = true;
    rememberStoredState();
    loadHeaderWidgets();
    showCariNota(*this); // the first save gives the IBUKTI, the posting save the number
    refreshInputFooter();
    updateTabs();
}

void DocumentForm::cancelDocument() {
    if (QDetail->isEditing())
        QDetail->cancel();
    if (QMaster->state() == DataSet::State::Insert) {
        QMaster->cancel();
        lockDate(true);
    } else if (QMaster->isEditing()) {
        QMaster->cancel();
    }
    rememberStoredState();
    loadHeaderWidgets();
    showCariNota(*this);
    refreshInputFooter();
    updateTabs();
}

bool DocumentForm::deleteCurrentDocument() {
    if (!hasDocument())
        return true;
    if (QDetail->isEditing())
        QDetail->cancel();
    if (QMaster->state() == DataSet::State::Insert) {
        QMaster->cancel();
    } else {
        if (QMaster->isEditing())
            QMaster->cancel();
        // Header and lines go together (the lines follow their header in the database).
        if (!removeInTransaction(*QMaster, {QMaster, QDetail}))
            return false;
    }
    m_savedHere = false;
    lockDate(true);
    rememberStoredState();
    loadHeaderWidgets();
    showCariNota(*this);
    refreshInputFooter();
    updateTabs();
    return true;
}

// --- lines -------------------------------------------------------------------------------------

bool DocumentForm::enterLineGrid() {
    if (!hasDocument())
        return true;
    if (QMaster->state() != DataSet::State::Insert && !QMaster->isModified()) {
        if (QMaster->state() == DataSet::State::Edit)
            QMaster->cancel(); // entered edit without a change
        return true;
    }
    const bool ok = saveHeader(SaveReason::EnterGrid);
    if (!ok && EdNoBukti->isVisible())
        EdNoBukti->setFocus();
    return ok;
}

void DocumentForm::newLineDefaults(DataSet& line) {
    using Place = DocumentVariants::LineLocation;
    if (m_def.variants.lineLocation == Place::General)
        line.setValue(QStringLiteral("KD_SUB_LOKASI"), m_kdLokasi + QStringLiteral("-00000"));
    else if (m_def.variants.lineLocation == Place::InProcess)
        line.setValue(QStringLiteral("KD_SUB_LOKASI"), m_kdLokasi + QStringLiteral("-10000"));
    for (const DocumentColumn& c : std::as_const(m_def.lineColumns))
        if (c.defaultValue.isValid())
            line.setValue(c.field, c.defaultValue);
    if (m_def.variants.rememberLineOperator) {
        QString name = m_lastOperator;
        if (name.isEmpty() && DMFrm && DMFrm->QTime->isOpen())
            name = DMFrm->QTime->text(QStringLiteral("VUSER"));
        line.setValue(QStringLiteral("OPR_INSERT"), name);
    }
    if (m_def.hooks.newLine)
        m_def.hooks.newLine(*this, line);
    lockDate(true);
}

bool DocumentForm::lineChecks(DataSet& line) {
    QList<DocumentCheck> steps = m_def.lineChecks;
    auto has = [&](const QString& id) {
        for (const DocumentCheck& c : std::as_const(steps))
            if (c.id == id)
                return true;
        return false;
    };
    // Every window refuses a line without an item or a place; where the window does not say
    // when, those checks come after its own.
    if (!has(QStringLiteral("BARANG")) && line.findField(QStringLiteral("KD_ITEM")))
        steps << DocumentDef::checkBarang();
    if (!has(QStringLiteral("LOKASI")) && line.findField(QStringLiteral("KD_SUB_LOKASI")))
        steps << DocumentDef::checkLokasi();
    if (m_def.variants.rememberLineOperator && !has(QStringLiteral("OPERATOR")))
        steps << DocumentDef::rememberOperator();
    for (const DocumentCheck& c : std::as_const(steps))
        if (c.run && !c.run(*this, line))
            return false;
    return true;
}

bool DocumentForm::newLine() {
    if (!hasDocument() || !enterLineGrid() || !QDetail->isOpen())
        return false;
    if (!QDetail->append()) {
        if (QDetail->lastError().isValid())
            showError(QDetail->lastError());
        return false;
    }
    for (const DocumentColumn& c : std::as_const(m_def.lineColumns))
        if (!c.readOnly && wwDBGrid1->setCurrentField(c.field))
            break;
    return true;
}

bool DocumentForm::saveLine() {
    if (!QDetail->isEditing())
        return true;
    Transaction tx(QDetail->database());
    if (!tx.isActive()) {
        showError(tx.lastError());
        return false;
    }
    tx.watch(QDetail);
    if (!QDetail->post()) {
        const QSqlError error = QDetail->lastError();
        if (!error.isValid()) {
            // A check refused the line before anything was written: the line keeps what the
            // checks left in it (some clear a refused quantity for it to be entered again).
            tx.commit();
            return false;
        }
        tx.rollback();
        showError(error);
        return false;
    }
    if (!tx.commit()) {
        showError(tx.lastError());
        return false;
    }
    refreshInputFooter();
    return true;
}

bool DocumentForm::deleteLine() {
    if (!QDetail->isOpen() || QDetail->currentRow() < 0)
        return false;
    if (QDetail->state() == DataSet::State::Insert) {
        QDetail->cancel();
        refreshInputFooter();
        return true;
    }
    if (!runGuard(*QDetail))
        return false;
    if (!Messages::askYesNo(QStringLiteral("Hapus baris ini ?")))
        return false;
    if (QDetail->isEditing())
        QDetail->cancel();
    if (!removeInTransaction(*QDetail, {QDetail}))
        return false;
    lockDate(true);
    refreshInputFooter();
    return true;
}

void DocumentForm::refreshInputFooter() {
    wwDBGrid1->clearFooter();
    if (!hasDocument() || m_def.inputFooter.isEmpty())
        return;
    if (m_def.totalSql.isEmpty()) {
        for (const FooterSum& s : std::as_const(m_def.inputFooter)) {
            const QString source = s.source.isEmpty() ? s.field : s.source;
            if (QDetail->isOpen() && QDetail->findField(source))
                wwDBGrid1->setFooterText(
                    s.field, DisplayFormat::formatNumber(QDetail->sum(source), s.format));
        }
        return;
    }
    QTotal->close();
    QTotal->setBind(QStringLiteral("ibukti"), QMaster->value(kIbukti));
    if (!QTotal->open()) {
        showError(QTotal->lastError());
        return;
    }
    for (const FooterSum& s : std::as_const(m_def.inputFooter)) {
        const QString source = s.source.isEmpty() ? s.field : s.source;
        if (QTotal->findField(source))
            wwDBGrid1->setFooterText(s.field,
                                     DisplayFormat::formatNumber(QTotal->number(source), s.format));
    }
}

LookupDialog* DocumentForm::activeLookup() const {
    return m_activeLookup;
}

// --- lookups -----------------------------------------------------------------------------------

bool DocumentForm::openLineLookup(const QString& field) {
    const LineLookup* lookup = nullptr;
    for (const LineLookup& l : std::as_const(m_def.lineLookups))
        if (l.field.compare(field, Qt::CaseInsensitive) == 0)
            lookup = &l;
    if (!lookup || !lookup->dataSet || !hasDocument())
        return false;
    if (!enterLineGrid())
        return false;
    if (QDetail->currentRow() < 0 && !newLine())
        return false;
    DataSet* source = lookup->dataSet(*this);
    if (!source)
        return false;
    if (lookup->reopenOnEntry)
        source->close();
    if (!source->isOpen() && !source->open()) {
        showError(source->lastError());
        return false;
    }
    QList<LookupDialog::Column> columns;
    for (const auto& [f, title] : lookup->columns)
        columns << LookupDialog::Column{f, title, 0};
    auto* dialog = new LookupDialog(source, columns, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (lookup->filter) {
        dialog->setFilterEnabled(true);
        dialog->setFilterText(m_filterText);
        connect(dialog, &LookupDialog::filterChanged, this,
                [this](const QString& text) { m_filterText = text; });
    }
    const auto apply = lookup->apply;
    connect(dialog, &LookupDialog::picked, this, [this, source, apply](int) {
        if (!apply || QDetail->currentRow() < 0)
            return;
        if (QDetail->state() == DataSet::State::Browse && !QDetail->edit()) {
            if (QDetail->lastError().isValid())
                showError(QDetail->lastError());
            return;
        }
        apply(*this, *source, *QDetail);
    });
    dialog->prepare(QDetail->value(field));
    m_activeLookup = dialog;
    dialog->open();
    return true;
}

bool DocumentForm::openDivisiLookup() {
    if (!DMFrm || !hasDocument())
        return false;
    DataSet* divisi = DMFrm->QDivisi;
    if (!divisi->isOpen() && !divisi->open()) {
        showError(divisi->lastError());
        return false;
    }
    auto* dialog = new LookupDialog(divisi,
                                    {{QStringLiteral("KD_DIV"), QStringLiteral("KODE"), 0},
                                     {QStringLiteral("LNAMA_DIVISI"), QStringLiteral("DIVISI"), 0}},
                                    this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &LookupDialog::picked, this, [this, divisi](int row) {
        if (!QMaster->setValue(QStringLiteral("KD_DIV"),
                               divisi->value(row, QStringLiteral("KD_DIV")))) {
            if (QMaster->lastError().isValid())
                showError(QMaster->lastError());
        }
        loadHeaderWidgets();
        updateTabs();
    });
    dialog->prepare(QMaster->value(QStringLiteral("KD_DIV")));
    m_activeLookup = dialog;
    dialog->open();
    return true;
}

// --- SOP, printing, export -------------------------------------------------------------------

void DocumentForm::loadSop() {
    SopText->clear();
    if (!m_def.variants.sopFilled)
        return;
    QSop->close();
    QSop->setBind(QStringLiteral("kd_transaksi"), m_kdTransaksi);
    if (!QSop->open()) {
        showError(QSop->lastError());
        return;
    }
    const QString text =
        QSop->currentRow() >= 0 ? QSop->value(QStringLiteral("SINOPSIS")).toString() : QString();
    if (Qt::mightBeRichText(text))
        SopText->setHtml(text);
    else
        SopText->setPlainText(text);
}

bool DocumentForm::readWholeBrowse() {
    if (!QBrowse->isOpen() || QBrowse->readAll())
        return true;
    showError(QBrowse->lastError());
    return false;
}

void DocumentForm::printBrowse() {
    if (!checkPeriod() || !readWholeBrowse())
        return;
    m_lastOutput = DocumentOutput::printBrowse(this, *m_browseReport, *wwDBGrid2, windowTitle(),
                                               TglAwal->date(), TglAkhir->date(),
                                               [this] { return reportContext(); });
}

void DocumentForm::exportBrowse() {
    if (!readWholeBrowse())
        return;
    DocumentOutput::BrowseExport request;
    request.style = m_def.variants.exportStyle;
    request.title = m_def.exportTitle;
    request.fileName = headerPanel() + QStringLiteral(" ") + TglAwal->text() +
                       QStringLiteral(" sd ") + TglAkhir->text();
    DocumentOutput::exportBrowse(this, *wwDBGrid2, QBrowse->isOpen(), request);
}

void DocumentForm::designBrowse() {
    if (!BtnDesign->isVisibleTo(this))
        return;
    m_lastOutput = DocumentOutput::designBrowse(this, *m_browseReport, *wwDBGrid2);
}

void DocumentForm::printDocument() {
    if (!hasDocument() || !m_def.hooks.documentPrintout)
        return;
    const std::optional<report::Printout> printout = m_def.hooks.documentPrintout(*this);
    if (!printout)
        return;
    m_lastOutput = DocumentOutput::printDocument(this, *printout, m_def.variants.paperChoice,
                                                 CbKertas->currentText(), CbPreview->isChecked());
}

// --- errors, guards, closing --------------------------------------------------------------------

bool DocumentForm::removeInTransaction(DataSet& target, std::initializer_list<DataSet*> watched) {
    Transaction tx(target.database());
    if (!tx.isActive()) {
        showError(tx.lastError());
        return false;
    }
    for (DataSet* ds : watched)
        tx.watch(ds);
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

bool DocumentForm::runGuard(DataSet& ds) {
    return !m_guard || m_guard(*this, ds);
}

void DocumentForm::showError(const QSqlError& error) const {
    if (!error.isValid())
        return;
    if (error.nativeErrorCode() == u"TS001")
        Messages::warning(postedMessage());
    else if (isClientError(error))
        Messages::warning(error.text().trimmed());
    else
        Messages::databaseError(error);
}

void DocumentForm::closeEvent(QCloseEvent* event) {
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
    m_closing = true;
    saveAppearance();
    event->accept();
}

bool DocumentForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // A place the user moves to is a new attempt; a message box giving the focus back is not.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            m_refusedIn = nullptr;
    }
    if (watched != wwDBGrid1 && event->type() == QEvent::KeyPress && isPosted() &&
        isEditKey(static_cast<QKeyEvent*>(event)))
        return refuseFrozenEdit(watched);
    if (watched == wwDBGrid1) {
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
            const bool atEnd =
                QDetail->currentRow() < 0 || QDetail->currentRow() == QDetail->recordCount() - 1;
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
            if (key->key() == Qt::Key_F4 ||
                (key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier)) {
                openLineLookup(wwDBGrid1->currentField());
                return true;
            }
            if (isPosted() && (key->key() == Qt::Key_F2 || isEditKey(key)))
                return refuseFrozenEdit(wwDBGrid1);
        }
    }
    return QWidget::eventFilter(watched, event);
}
