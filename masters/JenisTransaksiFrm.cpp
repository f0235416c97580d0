/*
 * Builds the transaction-type master window on top of MasterForm: a read-only browse over the
 * vtransaksi view, and an input page bound to one row of the transaksi table chosen by the code in
 * the search box. QMaster is registered both as the input data set and as the record data set.
 * MasterForm therefore applies the input right to it, posts or cancels it when the Input tab is
 * left, and keeps the bound edits, check boxes and rich-text memo in step with its current row.
 * Showing Input, or pressing Enter in the search box, reloads the row. A successful post copies
 * the saved code back into the box. The grid row height chosen by the operator is kept after
 * closing, for the rest of the run.
 */
#include "masters/JenisTransaksiFrm.h"

#include "data/DataSet.h"
#include "data/Messages.h"
#include "reports/Barcode.h"
#include "widgets/DbGrid.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The row heights the operator chose, kept for the rest of the run.
int g_browseRows = 100;

// Creates a named line edit with a length limit; a width of 0 or less leaves the width to the
// layout, as the signature fields use.
QLineEdit* edit(QWidget* parent, const QString& name, int maxLength, int width) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    if (width > 0)
        e->setFixedWidth(width);
    return e;
}

} // namespace

TJenisTransaksiFrm::TJenisTransaksiFrm(QWidget* parent) : MasterForm(parent) {
    setObjectName(QStringLiteral("TJenisTransaksiFrm"));
    setWindowTitle(QStringLiteral("Jenis-jenis Transaksi/ Bukti"));
    // MasterForm fills :pqbe with the query-by-example criteria and :porder with the sort order.
    // The view has no where clause, so setBrowseHasWhere(false) below makes the criteria start
    // with "where" instead of "and".
    QBrowse->setSql(QStringLiteral("select * from korvan_db3.vtransaksi :pqbe :porder"));
    QBrowse->setUpdateTable(QString(), QStringLiteral("KD_TRANSAKSI"));
    setInitialOrder(QStringLiteral("kd_transaksi"));
    setBrowseHasWhere(false);
    wwDBGrid2->setColumns(
        {GridColumn(QStringLiteral("KD_TRANSAKSI"), QStringLiteral("KODE")),
         GridColumn(QStringLiteral("PREFIX"), QStringLiteral("MODEL")),
         GridColumn(QStringLiteral("NAMA_TRANSAKSI"), QStringLiteral("NAMA TRANSAKSI/ BUKTI"),
                    QString(), 280),
         GridColumn(QStringLiteral("PHEADER"), QStringLiteral("HEADER")),
         GridColumn(QStringLiteral("PLINE"), QStringLiteral("LINE")),
         GridColumn(QStringLiteral("DISTRIBUSI"), QStringLiteral("DISTRIBUSI"), QString(), 260)});
    // These two columns hold "1" or "0": the afterInsert below writes "1", and bindCheck writes
    // "1"/"0".
    wwDBGrid2->setColumnCheckBox(QStringLiteral("PHEADER"));
    wwDBGrid2->setColumnCheckBox(QStringLiteral("PLINE"));
    // At the start of the run this is 100; after that it is the height saved by the last accepted
    // close of this window.
    wwDBGrid2->setRowHeightPercent(g_browseRows);

    // Same connection as the browse, so both see the same database.
    QMaster = new DataSet(QBrowse->database(), this);
    QMaster->setObjectName(QStringLiteral("QMaster"));
    QMaster->setSql(QStringLiteral(
        "select a.* from korvan_db3.transaksi a where a.kd_transaksi=:kd_transaksi"));
    QMaster->setUpdateTable(QStringLiteral("korvan_db3.transaksi"),
                            QStringLiteral("KD_TRANSAKSI"));
    // The code has to be filled before the row is accepted; "Kode" is the name shown for it.
    QMaster->field(QStringLiteral("KD_TRANSAKSI")).required = true;
    QMaster->field(QStringLiteral("KD_TRANSAKSI")).label = QStringLiteral("Kode");
    // New rows start with both print options ticked.
    QMaster->events.afterInsert = [](DataSet& d) {
        d.setValue(QStringLiteral("PHEADER"), QStringLiteral("1"));
        d.setValue(QStringLiteral("PLINE"), QStringLiteral("1"));
    };
    // From here on, rights, leaving the Input tab and the bound widgets all go through QMaster.
    addInputDataSet(QMaster);
    setRecordDataSet(QMaster);

    QWidget* page = inputPage();
    auto* root = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Cari"), page));
    // Same three-character limit as the code field EdKode, since its text is bound as
    // :kd_transaksi.
    EdCari = edit(page, QStringLiteral("EdCari"), 3, 70);
    top->addWidget(EdCari);
    BarKode = new report::BarcodeLabel(page);
    BarKode->setObjectName(QStringLiteral("BarKode"));
    top->addWidget(BarKode, 1);
    root->addLayout(top);

    auto* form = new QFormLayout;
    // bindLine returns the same edit, so binding and keeping the pointer happen in one step;
    // typing in it writes KD_TRANSAKSI through MasterForm::writeBinding.
    EdKode = bindLine(edit(page, QStringLiteral("EdKode"), 3, 70), QStringLiteral("KD_TRANSAKSI"));
    form->addRow(QStringLiteral("Kode"), EdKode);
    EdModel = bindLine(edit(page, QStringLiteral("EdModel"), 5, 90), QStringLiteral("PREFIX"));
    form->addRow(QStringLiteral("Model"), EdModel);
    EdNama = bindLine(edit(page, QStringLiteral("EdNama"), 50, 380), QStringLiteral("NAMA_TRANSAKSI"));
    form->addRow(QStringLiteral("Nama"), EdNama);
    EdDistribusi = bindLine(edit(page, QStringLiteral("EdDistribusi"), 80, 520),
                            QStringLiteral("DISTRIBUSI"));
    form->addRow(QStringLiteral("Distribusi Dokumen"), EdDistribusi);
    auto* checks = new QHBoxLayout;
    CbHeader = bindCheck(new QCheckBox(QStringLiteral("Print Header"), page), QStringLiteral("PHEADER"));
    CbHeader->setObjectName(QStringLiteral("CbHeader"));
    CbLine = bindCheck(new QCheckBox(QStringLiteral("Print Line"), page), QStringLiteral("PLINE"));
    CbLine->setObjectName(QStringLiteral("CbLine"));
    checks->addWidget(CbHeader);
    checks->addWidget(CbLine);
    checks->addStretch(1);
    form->addRow(QString(), checks);
    root->addLayout(form);

    auto* ttd = new QGroupBox(QStringLiteral("Tanda Tangan"), page);
    auto* grid = new QGridLayout(ttd);
    // Four signature rows. Row i binds TTDn, DIVn and JABn with n = i + 1, so list index 0 is
    // signature 1.
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        grid->addWidget(new QLabel(QStringLiteral("Nama ") + n, ttd), i, 0);
        EdTtd << bindLine(edit(ttd, QStringLiteral("EdTtd") + n, 30, 0), QStringLiteral("TTD") + n);
        grid->addWidget(EdTtd.last(), i, 1);
        grid->addWidget(new QLabel(QStringLiteral("Bagian ") + n, ttd), i, 2);
        EdDiv << bindLine(edit(ttd, QStringLiteral("EdDiv") + n, 30, 0), QStringLiteral("DIV") + n);
        grid->addWidget(EdDiv.last(), i, 3);
        grid->addWidget(new QLabel(QStringLiteral("Jabatan ") + n, ttd), i, 4);
        EdJab << bindLine(edit(ttd, QStringLiteral("EdJab") + n, 30, 0), QStringLiteral("JAB") + n);
        grid->addWidget(EdJab.last(), i, 5);
    }
    root->addWidget(ttd);

    auto* sop = new QGroupBox(QStringLiteral("Sinopsis (SOP)"), page);
    auto* sopLayout = new QVBoxLayout(sop);
    auto* tools = new QHBoxLayout;
    MemoSinopsis = new QTextEdit(sop);
    MemoSinopsis->setObjectName(QStringLiteral("MemoSinopsis"));
    MemoSinopsis->setAcceptRichText(true);
    // Each formatting button is registered with addInputOnly, so it is disabled when the operator
    // has no input right.
    auto tool = [&](const QString& text, const QString& name, const std::function<void()>& f) {
        auto* b = new QToolButton(sop);
        b->setText(text);
        b->setObjectName(name);
        tools->addWidget(b);
        addInputOnly(b);
        connect(b, &QToolButton::clicked, this, f);
    };
    // Any weight above Normal counts as bold, so the button switches it back to Normal; any other
    // weight becomes Bold.
    tool(QStringLiteral("B"), QStringLiteral("BtnBold"), [this] {
        MemoSinopsis->setFontWeight(MemoSinopsis->fontWeight() > QFont::Normal ? QFont::Normal
                                                                                : QFont::Bold);
    });
    tool(QStringLiteral("I"), QStringLiteral("BtnItalic"),
         [this] { MemoSinopsis->setFontItalic(!MemoSinopsis->fontItalic()); });
    tool(QStringLiteral("U"), QStringLiteral("BtnUnderline"),
         [this] { MemoSinopsis->setFontUnderline(!MemoSinopsis->fontUnderline()); });
    tools->addStretch(1);
    sopLayout->addLayout(tools);
    sopLayout->addWidget(MemoSinopsis, 1);
    // The field receives the memo's HTML, or an empty string when the memo holds only whitespace.
    bindRichText(MemoSinopsis, QStringLiteral("SINOPSIS"));
    root->addWidget(sop, 1);

    auto* bottom = new QHBoxLayout;
    // Insert and post go to newTransaksi and postTransaksi. Cancel and delete are left empty, so
    // the navigator's own cancel and confirm-then-remove apply to QMaster.
    bottom->addWidget(navigator(QMaster, {[this] { return newTransaksi(); },
                                          [this] { return postTransaksi(); }, {}, {}}));
    bottom->addStretch(1);
    BtnCloseInput = new QPushButton(QStringLiteral("&Close"), page);
    BtnCloseInput->setObjectName(QStringLiteral("BtnCloseInput"));
    bottom->addWidget(BtnCloseInput);
    root->addLayout(bottom);

    connect(EdCari, &QLineEdit::returnPressed, this, [this] { loadTransaksi(); });
    connect(BtnCloseInput, &QPushButton::clicked, this, &QWidget::close);
    // The barcode follows the code of the current row, refreshed on each row move and on each
    // open.
    auto showCode = [this] { BarKode->setText(QMaster->text(QStringLiteral("KD_TRANSAKSI"))); };
    connect(QMaster, &DataSet::currentRowChanged, this, showCode);
    connect(QMaster, &DataSet::opened, this, showCode);
    resize(900, 700);
}

// A double-click in the browse shows this tab with an empty search box, so the box takes the code
// of the current browse row and that row is loaded. A code already in the box is kept.
void TJenisTransaksiFrm::inputShown() {
    if (EdCari->text().trimmed().isEmpty() && QBrowse->isOpen() && QBrowse->currentRow() >= 0)
        EdCari->setText(QBrowse->text(QStringLiteral("KD_TRANSAKSI")));
    loadTransaksi();
}

// The base posts changed rows or cancels unchanged edits and can refuse. Clearing the box
// afterwards lets the next visit take the browse row's code again.
bool TJenisTransaksiFrm::inputLeaving() {
    if (!MasterForm::inputLeaving())
        return false;
    EdCari->clear();
    return true;
}

// Unsaved changes are posted before the row is replaced; if that post is refused, the old row and
// its edits stay. The bind is set while QMaster is closed, then the query is re-run with the
// trimmed code.
bool TJenisTransaksiFrm::loadTransaksi() {
    if (QMaster->isEditing() && QMaster->isModified() && !postTransaksi())
        return false;
    QMaster->close();
    QMaster->setBind(QStringLiteral("kd_transaksi"), EdCari->text().trimmed());
    if (!QMaster->open()) {
        Messages::databaseError(QMaster->lastError());
        return false;
    }
    return true;
}

// Opens QMaster first when needed, so append has a data set to add to. A refused append is shown
// and leaves focus where it was.
bool TJenisTransaksiFrm::newTransaksi() {
    if (!QMaster->isOpen() && !loadTransaksi())
        return false;
    if (!QMaster->append()) {
        showRefusal(*QMaster);
        return false;
    }
    EdKode->setFocus();
    return true;
}

// Copying the saved code into the search box makes a later reload (Enter, or showing Input again)
// read the same row, even when the code itself was just typed or changed.
bool TJenisTransaksiFrm::postTransaksi() {
    if (!QMaster->post()) {
        showRefusal(*QMaster);
        return false;
    }
    EdCari->setText(QMaster->text(QStringLiteral("KD_TRANSAKSI")));
    return true;
}

// The row height is recorded only when the base accepted the close. The base can refuse it when a
// pending post on the Input tab fails.
void TJenisTransaksiFrm::closeEvent(QCloseEvent* event) {
    MasterForm::closeEvent(event);
    if (event->isAccepted()) {
        g_browseRows = wwDBGrid2->rowHeightPercent();
    }
}
