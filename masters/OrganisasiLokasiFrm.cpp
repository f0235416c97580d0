/*
 * Lists and edits the sub-locations (places, processes and machines) of one department, whose code
 * `kode()` binds both the browse query and the editing data set. The browse grid reads vlokasiall
 * for that department. The input page opens QMaster on the department plus the code typed in "Cari
 * Lokasi", so it holds that one sub-location and any rows appended after it. A new row takes the
 * department code and the kind "LOKASI". The kind is picked from a combo in the grid and checked
 * against `jenisLokasi()` before posting. "Benang..." copies a yarn code from the shared data
 * module's list, and the barcode always shows the current row's sub-location code.
 */
#include "masters/OrganisasiLokasiFrm.h"

#include "data/DMFrm.h"
#include "data/DataSet.h"
#include "data/Messages.h"
#include "reports/Barcode.h"
#include "widgets/DbGrid.h"
#include "widgets/LookupDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// "JENIS" is chosen from its list, never typed.
class JenisDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The combo holds exactly the kinds of `jenisLokasi()`, in that order, so the cell cannot be
    // given free text through the grid.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* box = new QComboBox(parent);
        box->addItems(TOrganisasiLokasiFrm::jenisLokasi());
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* box = static_cast<QComboBox*>(editor);
        // The stored value is trimmed before matching, so a padded "MESIN  " still finds its
        // entry. A blank or unknown value gives -1, which `std::max` turns into 0, so the combo
        // falls back to the first kind, "LOKASI".
        const int i = box->findText(index.data(Qt::EditRole).toString().trimmed());
        box->setCurrentIndex(std::max(0, i));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        // Writes the combo's text back, so the value reaching `beforePost` from the grid is always
        // one of the listed kinds.
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }
};

} // namespace

// The first entry doubles as the delegate's fallback and matches the default that `afterInsert`
// sets.
QStringList TOrganisasiLokasiFrm::jenisLokasi() {
    return {QStringLiteral("LOKASI"), QStringLiteral("PROSES"), QStringLiteral("MESIN")};
}

TOrganisasiLokasiFrm::TOrganisasiLokasiFrm(QWidget* parent) : MasterForm(parent) {
    setObjectName(QStringLiteral("TOrganisasiLokasiFrm"));
    setWindowTitle(QStringLiteral("Master Lokasi"));
    // The department code is bound to `:kd_lokasi` in `prepareBrowse`, before each read of the
    // list.
    QBrowse->setSql(QStringLiteral("select * from korvan_db3.vlokasiall "
                                   "where kd_lokasi=:kd_lokasi :pqbe :porder"));
    QBrowse->setUpdateTable(QString(), QStringLiteral("KD_SUB_LOKASI"));
    setInitialOrder(QStringLiteral("kd_sub_lokasi"));

    QMaster = new DataSet(QBrowse->database(), this);
    QMaster->setObjectName(QStringLiteral("QMaster"));
    QMaster->setSql(QStringLiteral("select a.* from korvan_db3.sub_lokasi a where "
                                   "a.kd_lokasi=:kd_lokasi and a.kd_sub_lokasi=:kd_sub_lokasi"));
    QMaster->setUpdateTable(QStringLiteral("korvan_db3.sub_lokasi"),
                            QStringLiteral("KD_SUB_LOKASI"));
    QMaster->field(QStringLiteral("KD_SUB_LOKASI")).required = true;
    QMaster->field(QStringLiteral("KD_SUB_LOKASI")).label = QStringLiteral("LOKASI/ MESIN");
    QMaster->field(QStringLiteral("JNS_LOKASI")).required = true;
    QMaster->field(QStringLiteral("JNS_LOKASI")).label = QStringLiteral("JENIS");
    // Each inserted row belongs to this window's department and starts as "LOKASI", the same kind
    // the combo falls back to.
    QMaster->events.afterInsert = [this](DataSet& d) {
        d.setValue(QStringLiteral("KD_LOKASI"), kode());
        d.setValue(QStringLiteral("JNS_LOKASI"), QStringLiteral("LOKASI"));
    };
    // A blank kind passes here and is left to the field's required flag. A typed value other than
    // LOKASI, PROSES or MESIN stops the post with the warning.
    QMaster->events.beforePost = [](DataSet& d) {
        if (!d.isBlank(QStringLiteral("JNS_LOKASI")) &&
            !jenisLokasi().contains(d.text(QStringLiteral("JNS_LOKASI")))) {
            Messages::warning(QStringLiteral("JENIS harus LOKASI, PROSES atau MESIN !"));
            return false;
        }
        return true;
    };
    addInputDataSet(QMaster);

    // The last five columns share the heading "KHUSUS MESIN/ PROSES" because they only matter for
    // machines and processes.
    const QList<GridColumn> browseColumns{
        GridColumn(QStringLiteral("JNS_LOKASI"), QStringLiteral("JENIS")),
        GridColumn(QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("LOKASI/ MESIN")),
        GridColumn(QStringLiteral("KD_BENANG"), QStringLiteral("BENANG")),
        GridColumn(QStringLiteral("SPESIFIKASI"), QStringLiteral("Spesifikasi"),
                   QStringLiteral("KHUSUS MESIN/ PROSES"), 220),
        GridColumn(QStringLiteral("KPS"), QStringLiteral("Kapasitas"),
                   QStringLiteral("KHUSUS MESIN/ PROSES")),
        GridColumn(QStringLiteral("SATUAN"), QStringLiteral("Satuan"),
                   QStringLiteral("KHUSUS MESIN/ PROSES")),
        GridColumn(QStringLiteral("EFF"), QStringLiteral("Eff"),
                   QStringLiteral("KHUSUS MESIN/ PROSES")),
        GridColumn(QStringLiteral("JML"), QStringLiteral("Jumlah"),
                   QStringLiteral("KHUSUS MESIN/ PROSES"))};
    wwDBGrid2->setColumns(browseColumns);
    wwDBGrid2->setRowHeightPercent(200);

    auto* root = new QVBoxLayout(inputPage());
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Cari Lokasi"), inputPage()));
    EdCari = new QLineEdit(inputPage());
    EdCari->setObjectName(QStringLiteral("EdCari"));
    EdCari->setMaxLength(12);
    EdCari->setFixedWidth(140);
    top->addWidget(EdCari);
    wwDBGrid1 = new DbGrid(inputPage());
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setModel(QMaster);
    QList<GridColumn> inputColumns = browseColumns;
    // The input grid shows the sub-location code first and the kind second, the reverse of the
    // browse list.
    std::swap(inputColumns[0], inputColumns[1]);
    wwDBGrid1->setColumns(inputColumns);
    // The delegate is keyed by the field's position in QMaster, not by the column's place in the
    // reordered grid.
    wwDBGrid1->setItemDelegateForColumn(QMaster->fieldIndex(QStringLiteral("JNS_LOKASI")),
                                        new JenisDelegate(wwDBGrid1));
    Spasi1 = new GridSpacingBar(wwDBGrid1, inputPage());
    top->addWidget(Spasi1);
    BarKode = new report::BarcodeLabel(inputPage());
    BarKode->setObjectName(QStringLiteral("BarKode"));
    top->addWidget(BarKode, 1);
    root->addLayout(top);
    root->addWidget(wwDBGrid1, 1);
    auto* bottom = new QHBoxLayout;
    // Insert and post go through `newLokasi` and `postLokasi`, so a refused append or post is
    // reported with `showRefusal`.
    bottom->addWidget(navigator(QMaster, {[this] { return newLokasi(); },
                                          [this] { return postLokasi(); }, {}, {}}));
    BtnBenang = new QPushButton(QStringLiteral("&Benang..."), inputPage());
    BtnBenang->setObjectName(QStringLiteral("BtnBenang"));
    addInputOnly(BtnBenang);
    bottom->addWidget(BtnBenang);
    bottom->addStretch(1);
    BtnCloseInput = new QPushButton(QStringLiteral("&Close"), inputPage());
    BtnCloseInput->setObjectName(QStringLiteral("BtnCloseInput"));
    bottom->addWidget(BtnCloseInput);
    root->addLayout(bottom);

    connect(EdCari, &QLineEdit::returnPressed, this, [this] { loadLokasi(); });
    connect(BtnCloseInput, &QPushButton::clicked, this, &QWidget::close);
    connect(BtnBenang, &QPushButton::clicked, this, [this] {
        // Without the shared module, its yarn list or a current row there is nothing to pick from
        // or attach the code to.
        if (!DMFrm || !DMFrm->QBenang || QMaster->currentRow() < 0)
            return;
        LookupDialog look(DMFrm->QBenang,
                          {{QStringLiteral("KD_SUB_KEL"), QStringLiteral("KODE"), 0},
                           {QStringLiteral("NAMA_SUB_KELOMPOK"), QStringLiteral("BENANG"), 0}},
                          this);
        DMFrm->QBenang->close(); // re-read on entering
        // Opens the dialog positioned on the row's present yarn code, if it has one.
        look.prepare(QMaster->value(QStringLiteral("KD_BENANG")));
        if (look.exec() == QDialog::Accepted)
            pickBenang(look.pickedRow());
    });
    // The barcode is refreshed both on moving and after each reload, so it tracks the current
    // row's KD_SUB_LOKASI.
    connect(QMaster, &DataSet::currentRowChanged, this,
            [this] { BarKode->setText(QMaster->text(QStringLiteral("KD_SUB_LOKASI"))); });
    connect(QMaster, &DataSet::opened, this,
            [this] { BarKode->setText(QMaster->text(QStringLiteral("KD_SUB_LOKASI"))); });

    // The list runs in two columns across a landscape page.
    listReport().detailColumns = 2;
    // Widths are per column; with `detailColumns` set to 2, two records run side by side across
    // the page.
    listReport().columns = {
        report::BrowseColumn(QStringLiteral("JNS_LOKASI"), QStringLiteral("JENIS"), 14),
        report::BrowseColumn(QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("LOKASI/ MESIN"), 25),
        report::BrowseColumn(QStringLiteral("KD_BENANG"), QStringLiteral("BENANG"), 15),
        report::BrowseColumn(QStringLiteral("SPESIFIKASI"), QStringLiteral("SPESIFIKASI"), 27),
        report::BrowseColumn(QStringLiteral("KPS"), QStringLiteral("KPS"), 12).right(),
        report::BrowseColumn(QStringLiteral("SATUAN"), QStringLiteral("SATUAN"), 14),
        report::BrowseColumn(QStringLiteral("EFF"), QStringLiteral("EFF"), 9).right(),
        report::BrowseColumn(QStringLiteral("JML"), QStringLiteral("JML"), 10).right()};
    resize(940, 600);
}

void TOrganisasiLokasiFrm::prepareBrowse() {
    // Every browse read is limited to the department of the window's menu entry.
    QBrowse->setBind(QStringLiteral("kd_lokasi"), kode());
}

void TOrganisasiLokasiFrm::inputShown() {
    // Coming from the list with an empty search box takes the code of the browse row, so "Input"
    // opens on the selected sub-location.
    if (EdCari->text().trimmed().isEmpty() && QBrowse->isOpen() && QBrowse->currentRow() >= 0)
        EdCari->setText(QBrowse->text(QStringLiteral("KD_SUB_LOKASI")));
    loadLokasi();
}

bool TOrganisasiLokasiFrm::inputLeaving() {
    // The search is cleared only after the base class allows leaving, so the next visit again
    // starts from the browse row.
    if (!MasterForm::inputLeaving())
        return false;
    EdCari->clear();
    return true;
}

bool TOrganisasiLokasiFrm::loadLokasi() {
    // Pending changes are posted before the data set is closed. If that post is refused, the
    // edited row stays and nothing is reloaded.
    if (QMaster->isEditing() && QMaster->isModified() && !postLokasi())
        return false;
    // The data set is closed before rebinding, so the new department and code take effect on open.
    // For example, department "21" with "M-01" typed reads that single sub-location.
    QMaster->close();
    QMaster->setBind(QStringLiteral("kd_lokasi"), kode());
    QMaster->setBind(QStringLiteral("kd_sub_lokasi"), EdCari->text().trimmed());
    if (!QMaster->open()) {
        Messages::databaseError(QMaster->lastError());
        return false;
    }
    return true;
}

bool TOrganisasiLokasiFrm::newLokasi() {
    // Opening first makes sure an insert on a never-loaded page still has the department's data
    // set to append to.
    if (!QMaster->isOpen() && !loadLokasi())
        return false;
    if (!QMaster->append()) {
        showRefusal(*QMaster);
        return false;
    }
    // Puts the cursor on the code, the first required field of the new row.
    wwDBGrid1->setCurrentField(QStringLiteral("KD_SUB_LOKASI"));
    return true;
}

bool TOrganisasiLokasiFrm::postLokasi() {
    if (!QMaster->post()) {
        showRefusal(*QMaster);
        return false;
    }
    return true;
}

bool TOrganisasiLokasiFrm::pickBenang(int row) {
    // A negative row is a cancelled pick. The row indexes `DMFrm->QBenang`, and its KD_SUB_KEL
    // becomes the current row's KD_BENANG.
    if (row < 0 || !DMFrm || QMaster->currentRow() < 0)
        return false;
    return QMaster->setValue(QStringLiteral("KD_BENANG"),
                             DMFrm->QBenang->value(row, QStringLiteral("KD_SUB_KEL")));
}
