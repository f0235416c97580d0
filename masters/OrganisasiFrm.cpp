/*
 * TOrganisasiFrm is a MasterForm for divisions. Its "Browse" list reads a view through QBrowse.
 * Its "Input" tab edits the division table through QMaster in a grid with a navigator. Showing
 * "Input", or pressing Enter in EdCari, runs loadDivisi(), which reloads every division and moves
 * to the code in EdCari. When EdCari is empty, that code is taken from the browse's current row.
 * TJnsBarangFrm is a self-deleting viewer of a fixed set of item kinds, with a large label echoing
 * the current kind's name; it refuses every delete with a warning.
 */
#include "masters/OrganisasiFrm.h"

#include "data/DMFrm.h"
#include "data/DataSet.h"
#include "data/Messages.h"
#include "widgets/DbGrid.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TOrganisasiFrm::TOrganisasiFrm(QWidget* parent) : MasterForm(parent) {
    setObjectName(QStringLiteral("TOrganisasiFrm"));
    setWindowTitle(QStringLiteral("Divisi"));
    QBrowse->setSql(QStringLiteral("select * from korvan_db3.vdivisi :pqbe :porder"));
    QBrowse->setUpdateTable(QString(), QStringLiteral("KD_DIV"));
    setInitialOrder(QStringLiteral("kd_div"));
    // The view statement has no where clause, so the query-by-example text must supply its own
    // "where".
    setBrowseHasWhere(false);
    wwDBGrid2->setColumns({GridColumn(QStringLiteral("KD_DIV"), QStringLiteral("KODE")),
                           GridColumn(QStringLiteral("LNAMA_DIVISI"), QStringLiteral("DIVISI"),
                                      QString(), 320),
                           GridColumn(QStringLiteral("LVL"), QStringLiteral("LVL"))});

    // Uses the same database as the list. It reads the table itself rather than the view, and
    // writes back to it keyed by KD_DIV.
    QMaster = new DataSet(QBrowse->database(), this);
    QMaster->setObjectName(QStringLiteral("QMaster"));
    QMaster->setSql(QStringLiteral("select a.* from korvan_db3.divisi a order by a.kd_div"));
    QMaster->setUpdateTable(QStringLiteral("korvan_db3.divisi"), QStringLiteral("KD_DIV"));
    QMaster->field(QStringLiteral("KD_DIV")).required = true;
    QMaster->field(QStringLiteral("KD_DIV")).label = QStringLiteral("KODE");
    // Without the input right this makes QMaster read-only and disables the navigator's changing
    // buttons.
    addInputDataSet(QMaster);

    auto* root = new QVBoxLayout(inputPage());
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Cari Lokasi"), inputPage()));
    EdCari = new QLineEdit(inputPage());
    EdCari->setObjectName(QStringLiteral("EdCari"));
    EdCari->setFixedWidth(120);
    top->addWidget(EdCari);
    wwDBGrid1 = new DbGrid(inputPage());
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setModel(QMaster);
    wwDBGrid1->setColumns({GridColumn(QStringLiteral("KD_DIV"), QStringLiteral("KODE")),
                           GridColumn(QStringLiteral("KD_PARENT"), QStringLiteral("PARENT")),
                           GridColumn(QStringLiteral("NAMA_DIVISI"), QStringLiteral("NAMA DIVISI"),
                                      QString(), 320),
                           GridColumn(QStringLiteral("LVL"), QStringLiteral("LEVEL"))});
    Spasi1 = new GridSpacingBar(wwDBGrid1, inputPage());
    top->addWidget(Spasi1);
    top->addStretch(1);
    root->addLayout(top);
    root->addWidget(wwDBGrid1, 1);
    auto* bottom = new QHBoxLayout;
    // No actions are given, so insert, post and delete are the data set's own.
    bottom->addWidget(navigator(QMaster));
    bottom->addStretch(1);
    BtnCloseInput = new QPushButton(QStringLiteral("&Close"), inputPage());
    BtnCloseInput->setObjectName(QStringLiteral("BtnCloseInput"));
    bottom->addWidget(BtnCloseInput);
    root->addLayout(bottom);
    connect(EdCari, &QLineEdit::returnPressed, this, [this] { loadDivisi(); });
    connect(BtnCloseInput, &QPushButton::clicked, this, &QWidget::close);
    resize(720, 560);
}

// When Input opens with EdCari empty, it lands on the division selected in Browse. For example,
// browse on KD_DIV "A1" gives EdCari "A1", and QMaster is positioned at A1. A code the operator
// already typed is kept.
void TOrganisasiFrm::inputShown() {
    if (EdCari->text().trimmed().isEmpty() && QBrowse->isOpen() && QBrowse->currentRow() >= 0)
        EdCari->setText(QBrowse->text(QStringLiteral("KD_DIV")));
    loadDivisi();
}

// EdCari is cleared only once the base class lets "Input" go. The next visit then takes the browse
// row again.
bool TOrganisasiFrm::inputLeaving() {
    if (!MasterForm::inputLeaving())
        return false;
    EdCari->clear();
    return true;
}

bool TOrganisasiFrm::loadDivisi() {
    // Pending typed changes are saved before the reload. If that save is refused, the reason is
    // shown and nothing is reloaded.
    if (QMaster->isEditing() && QMaster->isModified() && !QMaster->post()) {
        showRefusal(*QMaster);
        return false;
    }
    // Every division, positioned at the one asked for.
    if (!QMaster->refresh() && !QMaster->open()) {
        Messages::databaseError(QMaster->lastError());
        return false;
    }
    const QString wanted = EdCari->text().trimmed();
    // An empty search box leaves the position where the refresh put it.
    if (!wanted.isEmpty())
        QMaster->locate(QStringLiteral("KD_DIV"), wanted, true);
    return true;
}

// --- "Jenis Barang" ------------------------------------------------------------------------------

TJnsBarangFrm::TJnsBarangFrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TJnsBarangFrm"));
    setWindowTitle(QStringLiteral("JenisBarangFrm"));
    // The opener only shows this dialog and keeps no owner for it, so it deletes itself when
    // closed.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* root = new QVBoxLayout(this);
    auto* header = new QLabel(QStringLiteral("JENIS BARANG"), this);
    QFont f = header->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    header->setFont(f);
    root->addWidget(header);
    auto* tabs = new QTabWidget(this);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    tabs->addTab(page, QStringLiteral("Jenis Barang"));
    root->addWidget(tabs, 1);

    // Uses the data module's OS() connection when that module exists, otherwise the default
    // connection.
    const QSqlDatabase db = DMFrm ? DMFrm->OS() : QSqlDatabase::database();
    QJnsItem = new DataSet(db, this);
    QJnsItem->setObjectName(QStringLiteral("QJnsItem"));
    QJnsItem->setSql(QStringLiteral("select a.* from korvan_db3.jns_item a where a.kd_jns_item in "
                                    "('10','21','22','30') order by a.kd_jns_item"));
    // Read-only, and the beforeDelete hook warns and returns false. Together they keep any row
    // from being removed here.
    QJnsItem->setReadOnly(true);
    QJnsItem->events.beforeDelete = [](DataSet&) {
        Messages::warning(QStringLiteral("Maaf, tidak diperkenankan menghapus data !"));
        return false;
    };
    Grid = new DbGrid(page);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setModel(QJnsItem);
    Grid->setColumns({GridColumn(QStringLiteral("JNS_BRG"), QStringLiteral("JENIS"), QString(), 260),
                      GridColumn(QStringLiteral("KD_JNS_ITEM"), QStringLiteral("KODE"))});
    Grid->setRowSelect(true);
    Grid->setReadOnly(true);
    Grid->setCellColoring(false);
    layout->addWidget(Grid, 1);
    LblNama = new QLabel(page);
    LblNama->setObjectName(QStringLiteral("LblNama"));
    QFont big = LblNama->font();
    big.setPointSizeF(big.pointSizeF() * 2.2);
    big.setBold(true);
    LblNama->setFont(big);
    layout->addWidget(LblNama);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("BtnClose"));
    root->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // The large label always shows the JNS_BRG of the current row.
    connect(QJnsItem, &DataSet::currentRowChanged, this,
            [this] { LblNama->setText(QJnsItem->text(QStringLiteral("JNS_BRG"))); });

    if (DMFrm && DMFrm->RekGL)
        DMFrm->RekGL->refresh();
    if (!QJnsItem->open())
        Messages::databaseError(QJnsItem->lastError());
    // Also sets the label once, for the row that is current right after opening.
    LblNama->setText(QJnsItem->text(QStringLiteral("JNS_BRG")));
    resize(480, 360);
}

// Never deletes and always returns false. With a current row it only runs the hook so the operator
// sees the warning.
bool TJnsBarangFrm::deleteRow() {
    if (QJnsItem->currentRow() < 0)
        return false;
    QJnsItem->events.beforeDelete(*QJnsItem);
    return false;
}

void TJnsBarangFrm::keyPressEvent(QKeyEvent* event) {
    // Delete, with or without Ctrl, is routed to deleteRow() and consumed. Every other key, such
    // as Escape, gets the dialog's default handling.
    if (event->key() == Qt::Key_Delete ||
        (event->key() == Qt::Key_Delete && event->modifiers() & Qt::ControlModifier)) {
        deleteRow();
        return;
    }
    QDialog::keyPressEvent(event);
}
