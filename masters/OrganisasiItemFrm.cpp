/*
 * Builds the item master form for one department, whose code comes from kode(). QBrowse lists that
 * department's items. The input tab edits a single item in QMaster, with its recipe lines in
 * QDetail. Small lookup tables for group, sub-group, brand, unit and component items feed pickers
 * and name labels. On entering the input tab, inputShown copies the browse row's code into EdCari,
 * and loadItem opens the lookups and then reopens QMaster for that code. The pick* methods write a
 * code, then call refreshNames and composeDescription. postItem checks the fields, asks for the
 * code of a new item, and posts the master before the recipe lines.
 */
#include "masters/OrganisasiItemFrm.h"

#include "data/DMFrm.h"
#include "data/DataSet.h"
#include "data/Messages.h"
#include "documents/DocumentBlocks.h"
#include "masters/MasterTableDialog.h"
#include "reports/Barcode.h"
#include "reports/ReportPreview.h"
#include "widgets/DbGrid.h"
#include "widgets/LookupDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Width is the advance of 'M' times widthChars, halved, plus 16 px. The multiplication comes
// before the integer division. For example, an advance of 10 px with widthChars 16 gives
// 10*16/2+16 = 96 px.
QLineEdit* line(QWidget* parent, const QString& name, int maxLength, int widthChars) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('M')) * widthChars / 2 + 16);
    return e;
}

// A caption that opens the record dialog of its lookup table.
QPushButton* linkLabel(QWidget* parent, const QString& text, const QString& name) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    // A flat button styled as an underlined link; the caller connects its clicked signal to the
    // matching record dialog.
    b->setStyleSheet(QStringLiteral("text-align: left; text-decoration: underline; color: #1a4fa0;"));
    return b;
}

// Returns the trimmed name column of the row found for value. It returns an empty string when the
// dataset is null or closed, when value is blank, or when find gives a negative row, so a label is
// cleared instead of keeping an old name.
QString nameOf(const DataSet* ds, const QString& key, const QString& value, const QString& name) {
    if (!ds || !ds->isOpen() || value.trimmed().isEmpty())
        return QString();
    const int row = ds->find(key, value);
    return row >= 0 ? ds->value(row, name).toString().trimmed() : QString();
}

} // namespace

// Every dataset below is created on QBrowse's connection. The datasets must exist before
// buildInput, because the lambdas and connections made there use them directly.
TOrganisasiItemFrm::TOrganisasiItemFrm(QWidget* parent) : MasterForm(parent, true) {
    setObjectName(QStringLiteral("TOrganisasiItemFrm"));
    setWindowTitle(QStringLiteral("Master Barang"));
    const QSqlDatabase db = QBrowse->database();
    // Each helper dataset shares QBrowse's database and is parented to the form, so it is
    // destroyed with it.
    auto make = [&](const QString& name) {
        auto* ds = new DataSet(db, this);
        ds->setObjectName(name);
        return ds;
    };

    // prepareBrowse binds :kd_jns_item, so the browse lists only the items of the department given
    // by kode(). The :pqbe and :porder slots are not bound in this file.
    QBrowse->setSql(QStringLiteral("select * from korvan_db3.vitemall2 "
                                   "where kd_jns_item=:kd_jns_item :pqbe :porder"));
    QBrowse->setUpdateTable(QString(), QStringLiteral("KD_ITEM"));
    setInitialOrder(QStringLiteral("kd_item"));
    // Both numeric columns are shown with the Count format in the browse.
    QBrowse->field(QStringLiteral("MIN_STOK")).displayFormat = DocFormat::Count;
    QBrowse->field(QStringLiteral("LEAD_TIME")).displayFormat = DocFormat::Count;

    QMaster = make(QStringLiteral("QMaster"));
    // Fetches at most the one item bound to :kd_item. loadItem binds the code typed in EdCari.
    // newItem binds an empty code, which gives an open, empty set to append into.
    QMaster->setSql(QStringLiteral("select a.* from korvan_db3.item a where a.kd_item=:kd_item"));
    QMaster->setUpdateTable(QStringLiteral("korvan_db3.item"), QStringLiteral("KD_ITEM"));
    // The labels set here are the names postItem uses in its "harus diisi" message. For example, a
    // blank KD_KEL produces "Kelompok harus diisi !".
    const QList<QPair<QString, QString>> required{
        {QStringLiteral("KD_ITEM"), QStringLiteral("Kode")},
        {QStringLiteral("NAMA_ITEM"), QStringLiteral("Nama Barang")},
        {QStringLiteral("KD_SATUAN"), QStringLiteral("Satuan")},
        {QStringLiteral("KD_KEL"), QStringLiteral("Kelompok")},
        {QStringLiteral("KD_SUB_KEL"), QStringLiteral("Sub Kelompok")},
        {QStringLiteral("MIN_STOK"), QStringLiteral("Min. Stok")},
        {QStringLiteral("KD_JNS_ITEM"), QStringLiteral("Jenis Item")},
        {QStringLiteral("ISFIXED"), QStringLiteral("Fixed")}};
    for (const auto& [f, label] : required) {
        QMaster->field(f).required = true;
        QMaster->field(f).label = label;
    }
    // A new item belongs to the current department. Its flags start as the string "0", the same
    // form that recipeFollowsFlag compares against "1". The lead time starts at 1, and the stock
    // and all five ratios start at 0.
    QMaster->events.afterInsert = [this](DataSet& d) {
        d.setValue(QStringLiteral("KD_JNS_ITEM"), kode());
        d.setValue(QStringLiteral("LEAD_TIME"), 1);
        d.setValue(QStringLiteral("MIN_STOK"), 0);
        d.setValue(QStringLiteral("ISFIXED"), QStringLiteral("0"));
        d.setValue(QStringLiteral("ISRESEP"), QStringLiteral("0"));
        for (const char* f : {"RASIO", "RASIO2", "RASIO3", "RASIO_CONES", "RASIO_PALLET"})
            d.setValue(QString::fromLatin1(f), 0);
    };

    // A read-only list of every item of the department. It is the source for the recipe picker and
    // for QDetail's name lookups. It is closed after a save, so that new items appear when it is
    // read again.
    QKomponen = make(QStringLiteral("QKomponen"));
    QKomponen->setSql(QStringLiteral(
        "select a.* from korvan_db3.vitemall a where a.kd_jns_item=:kd_jns_item order by a.kd_item"));
    QKomponen->setReadOnly(true);

    // Recipe lines of the current item, kept in iitem_detail order. setMaster passes QMaster's
    // KD_ITEM as QDetail's kd_item bind.
    QDetail = make(QStringLiteral("QDetail"));
    QDetail->setSql(QStringLiteral("select a.* from korvan_db3.item_detail a "
                                   "where a.kd_item=:kd_item order by a.iitem_detail"));
    QDetail->setUpdateTable(QStringLiteral("korvan_db3.item_detail"),
                            QStringLiteral("IITEM_DETAIL"));
    QDetail->setMaster(QMaster, QStringLiteral("KD_ITEM"), QStringLiteral("kd_item"));
    QDetail->field(QStringLiteral("KD_ITEM2")).required = true;
    QDetail->field(QStringLiteral("KD_ITEM2")).label = QStringLiteral("KODE");
    // NAMA_BARANG and NAMA_SATUAN are resolved from KD_ITEM2 against QKomponen's KD_ITEM.
    // QKomponen holds only items of kode(), so a code outside that list finds no name.
    QDetail->addLookupField(QStringLiteral("NAMA_BARANG"), QStringLiteral("KD_ITEM2"), QKomponen,
                            QStringLiteral("KD_ITEM"), QStringLiteral("NAMA_ITEM"),
                            QStringLiteral("NAMA BARANG"));
    QDetail->addLookupField(QStringLiteral("NAMA_SATUAN"), QStringLiteral("KD_ITEM2"), QKomponen,
                            QStringLiteral("KD_ITEM"), QStringLiteral("SATUAN"),
                            QStringLiteral("SATUAN"));

    // Groups are listed per department, and a new group is stamped with kode().
    QKelompok = make(QStringLiteral("QKelompok"));
    QKelompok->setSql(QStringLiteral("select a.* from korvan_db3.kelompok a "
                                     "where a.kd_jns_item=:kd_jns_item order by a.nama_kelompok"));
    QKelompok->setUpdateTable(QStringLiteral("korvan_db3.kelompok"), QStringLiteral("KD_KEL"));
    QKelompok->events.afterInsert = [this](DataSet& d) {
        d.setValue(QStringLiteral("KD_JNS_ITEM"), kode());
    };
    QSubKel = make(QStringLiteral("QSubKel"));
    QSubKel->setSql(QStringLiteral("select a.* from korvan_db3.sub_kelompok a "
                                   "where a.kd_kel=:kd_kel order by a.nama_sub_kelompok"));
    QSubKel->setUpdateTable(QStringLiteral("korvan_db3.sub_kelompok"),
                            QStringLiteral("KD_SUB_KEL"));
    // Refuses a new sub-group while the kd_kel bind is blank; returning false stops the insert.
    QSubKel->events.beforeInsert = [](DataSet& d) {
        if (d.bind(QStringLiteral("kd_kel")).toString().trimmed().isEmpty()) {
            Messages::warning(QStringLiteral("Pilih Kelompok dulu !"));
            return false;
        }
        return true;
    };
    // The new sub-group takes the group that the list was opened for, which is the kd_kel bind.
    QSubKel->events.afterInsert = [](DataSet& d) {
        d.setValue(QStringLiteral("KD_KEL"), d.bind(QStringLiteral("kd_kel")));
    };
    // Brands are listed for every department, yet a new brand is still stamped with the current
    // kode().
    QMerk = make(QStringLiteral("QMerk"));
    QMerk->setSql(QStringLiteral("select a.* from korvan_db3.merk a order by a.nama_merk"));
    QMerk->setUpdateTable(QStringLiteral("korvan_db3.merk"), QStringLiteral("KD_MERK"));
    QMerk->events.afterInsert = [this](DataSet& d) {
        d.setValue(QStringLiteral("KD_JNS_ITEM"), kode());
    };
    QSatuan = make(QStringLiteral("QSatuan"));
    QSatuan->setSql(QStringLiteral("select a.* from korvan_db3.satuan a order by a.satuan"));
    QSatuan->setUpdateTable(QStringLiteral("korvan_db3.satuan"), QStringLiteral("KD_SATUAN"));
    // These six datasets are handed to MasterForm as the input tab's datasets. QKomponen is left
    // out because it is read-only.
    for (DataSet* ds : {QMaster, QDetail, QKelompok, QSubKel, QMerk, QSatuan})
        addInputDataSet(ds);

    // Shows the proposed code for editing. It returns nullopt on Cancel and the trimmed text
    // otherwise, which can be empty. postItem uses the proposal unchanged when askCode is empty.
    askCode = [this](const QString& proposal) -> std::optional<QString> {
        bool ok = false;
        const QString code = QInputDialog::getText(this, QStringLiteral("Kode"),
                                                   QStringLiteral("Kode : "), QLineEdit::Normal,
                                                   proposal, &ok);
        if (!ok)
            return std::nullopt;
        return code.trimmed();
    };

    // buildInput creates every widget used by the later calls and by applyDepartment, so it has to
    // run in the constructor before parameters arrive.
    buildInput();
    setRecordDataSet(QMaster);

    // The RASIO and RASIO2 titles set here are the defaults. applyDepartment retitles both columns
    // and hides RASIO2 outside department "10".
    wwDBGrid2->setColumns(
        {GridColumn(QStringLiteral("KD_ITEM"), QStringLiteral("KODE"), QString(), 90),
         GridColumn(QStringLiteral("NO_PART"), QStringLiteral("NO PART"), QString(), 100),
         GridColumn(QStringLiteral("NAMA_ITEM"), QStringLiteral("NAMA ITEM"), QString(), 300),
         GridColumn(QStringLiteral("SATUAN"), QStringLiteral("SATUAN"), QString(), 90),
         GridColumn(QStringLiteral("MIN_STOK"), QStringLiteral("MIN\nSTOK"), QString(), 70),
         GridColumn(QStringLiteral("LEAD_TIME"), QStringLiteral("LEAD\n(Hari)"), QString(), 70),
         GridColumn(QStringLiteral("RASIO"), QStringLiteral("isi/Spring"), QStringLiteral("RASIO"), 80),
         GridColumn(QStringLiteral("RASIO2"), QString(), QStringLiteral("RASIO"), 80)});

    // When ticked, printList prints a barcode label sheet of the browse rows instead of the plain
    // list.
    CbBarcode = new QCheckBox(QStringLiteral("Cetak dg. Barcode"), this);
    CbBarcode->setObjectName(QStringLiteral("CbBarcode"));
    // Index 2 places the box after the first two widgets of the browse footer.
    browseFooter()->insertWidget(2, CbBarcode);

    // These columns are what MasterForm::printList prints when CbBarcode is not ticked.
    listReport().columns = {
        report::BrowseColumn(QStringLiteral("KD_ITEM"), QStringLiteral("KODE"), 24),
        report::BrowseColumn(QStringLiteral("NAMA_ITEM"), QStringLiteral("NAMA ITEM"), 80),
        report::BrowseColumn(QStringLiteral("SATUAN"), QStringLiteral("SATUAN"), 22),
        report::BrowseColumn(QStringLiteral("MIN_STOK"), QStringLiteral("MIN STOK"), 20,
                             DocFormat::Count)
            .right(),
        report::BrowseColumn(QStringLiteral("LEAD_TIME"), QStringLiteral("LEAD TIME"), 20,
                             DocFormat::Count)
            .right()};
    resize(980, 680);
}

// The base class stores the parameters first, because applyDepartment reads kode() to choose its
// labels and columns.
void TOrganisasiItemFrm::setParameters(const OpenParameters& parameters) {
    MasterForm::setParameters(parameters);
    applyDepartment();
}

// --- the input tab ---------------------------------------------------------------------------

void TOrganisasiItemFrm::buildInput() {
    // Layout from top to bottom: the search row with barcode, a form beside the ratio box, the
    // recipe grid, and the button row.
    QWidget* page = inputPage();
    auto* root = new QVBoxLayout(page);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Cari Barang"), page));
    EdCari = line(page, QStringLiteral("EdCari"), 50, 16);
    top->addWidget(EdCari);
    BarKode = new report::BarcodeLabel(page);
    BarKode->setObjectName(QStringLiteral("BarKode"));
    top->addWidget(BarKode, 1);
    root->addLayout(top);

    auto* body = new QHBoxLayout;
    auto* form = new QFormLayout;
    EdNama = bindLine(line(page, QStringLiteral("EdNama"), 50, 40), QStringLiteral("NAMA_ITEM"));
    form->addRow(QStringLiteral("Nama Barang"), EdNama);
    MemoDiskripsi = new QPlainTextEdit(page);
    MemoDiskripsi->setObjectName(QStringLiteral("MemoDiskripsi"));
    MemoDiskripsi->setFixedHeight(52);
    bindMemo(MemoDiskripsi, QStringLiteral("DISKRIPSI"));
    form->addRow(QStringLiteral("Diskripsi"), MemoDiskripsi);

    // Builds one lookup row: a link caption, a read-only code edit that can change only through
    // the picker, an input-only "..." button that runs pick, and a name label. It captures form by
    // reference, so the swap further down sends rows into the group box.
    auto lookupRow = [&](QPushButton*& caption, const QString& text, const QString& name,
                         QLineEdit*& edit, const QString& field, int width, QLabel*& nameLabel,
                         const std::function<void()>& pick) {
        caption = linkLabel(page, text, QStringLiteral("Btn") + name);
        edit = bindLine(line(page, QStringLiteral("Ed") + name, 12, width), field);
        edit->setReadOnly(true);
        auto* dots = new QToolButton(page);
        dots->setObjectName(QStringLiteral("Pick") + name);
        dots->setText(QStringLiteral("..."));
        addInputOnly(dots);
        nameLabel = new QLabel(page);
        nameLabel->setObjectName(QStringLiteral("LblNama") + name);
        nameLabel->setMinimumWidth(180);
        auto* row = new QHBoxLayout;
        row->addWidget(edit);
        row->addWidget(dots);
        row->addWidget(nameLabel, 1);
        form->addRow(caption, row);
        connect(dots, &QToolButton::clicked, this, pick);
        return row;
    };
    // The "..." button opens the unit picker on QSatuan; pickSatuan writes the chosen code.
    lookupRow(BtnSatuan, QStringLiteral("Satuan"), QStringLiteral("Satuan"), EdSatuan,
              QStringLiteral("KD_SATUAN"), 6, LblNamaSatuan, [this] {
                  pickLookup(QSatuan, QStringLiteral("KD_SATUAN"),
                             {{QStringLiteral("KD_SATUAN"), QStringLiteral("KODE")},
                              {QStringLiteral("SATUAN"), QStringLiteral("SATUAN")}},
                             [this](int r) { return pickSatuan(r); });
              });
    // The caption opens the unit table's own record dialog, not the picker.
    connect(BtnSatuan, &QPushButton::clicked, this, [this] { openSatuanDialog(); });
    EdLeadTime = bindLine(line(page, QStringLiteral("EdLeadTime"), 8, 8), QStringLiteral("LEAD_TIME"));
    form->addRow(QStringLiteral("Lead Time (Hari)"), EdLeadTime);
    EdMinStok = bindLine(line(page, QStringLiteral("EdMinStok"), 12, 10), QStringLiteral("MIN_STOK"));
    form->addRow(QStringLiteral("Min. Stok"), EdMinStok);
    EdPartNo = bindLine(line(page, QStringLiteral("EdPartNo"), 50, 24), QStringLiteral("NO_PART"));
    form->addRow(QStringLiteral("Part Number"), EdPartNo);

    // Swapping form and orgForm makes lookupRow and the No. Benang row add into the group box. The
    // second swap puts the main form back for the left column.
    auto* org = new QGroupBox(QStringLiteral("Organisasi Brang"), page);
    auto* orgForm = new QFormLayout(org);
    std::swap(form, orgForm);
    lookupRow(BtnKelompok, QStringLiteral("Kelompok"), QStringLiteral("Kelompok"), EdKelompok,
              QStringLiteral("KD_KEL"), 8, LblNamaKelompok, [this] {
                  // Closed before the pick, like QKomponen in the recipe picker, so the group list
                  // is not shown from an older read.
                  QKelompok->close();
                  pickLookup(QKelompok, QStringLiteral("KD_KEL"),
                             {{QStringLiteral("KD_KEL"), QStringLiteral("KODE")},
                              {QStringLiteral("NAMA_KELOMPOK"), QStringLiteral("NAMA KELOMPOK")}},
                             [this](int r) { return pickKelompok(r); });
              });
    lookupRow(BtnSubKelompok, QStringLiteral("Sub Kelompok"), QStringLiteral("SubKelompok"),
              EdSubKelompok, QStringLiteral("KD_SUB_KEL"), 12, LblNamaSubKelompok, [this] {
                  // Binds the sub-group list to the item's current group, so only its sub-groups
                  // are offered. With no group chosen the bind is blank, and new sub-groups are
                  // refused.
                  QSubKel->close();
                  QSubKel->setBind(QStringLiteral("kd_kel"), QMaster->text(QStringLiteral("KD_KEL")));
                  pickLookup(QSubKel, QStringLiteral("KD_SUB_KEL"),
                             {{QStringLiteral("KD_SUB_KEL"), QStringLiteral("KODE")},
                              {QStringLiteral("NAMA_SUB_KELOMPOK"),
                               QStringLiteral("NAMA SUB KELOMPOK")}},
                             [this](int r) { return pickSubKelompok(r); });
              });
    lookupRow(BtnMerk, QStringLiteral("Merk/ Pabrik"), QStringLiteral("Merk"), EdMerk,
              QStringLiteral("KD_MERK"), 12, LblNamaMerk, [this] {
                  QMerk->close();
                  pickLookup(QMerk, QStringLiteral("KD_MERK"),
                             {{QStringLiteral("KD_MERK"), QStringLiteral("KODE")},
                              {QStringLiteral("NAMA_MERK"), QStringLiteral("NAMA MERK")}},
                             [this](int r) { return pickMerk(r); });
              });
    // These replace the length of 12 that lookupRow gave every code edit: the sub-group edit stays
    // at 12 and the brand edit goes to 50.
    EdSubKelompok->setMaxLength(12);
    EdMerk->setMaxLength(50);
    EdNoBenang = bindLine(line(page, QStringLiteral("EdNoBenang"), 10, 8), QStringLiteral("NO_BENANG"));
    form->addRow(QStringLiteral("No. Benang"), EdNoBenang);
    std::swap(form, orgForm);
    connect(BtnKelompok, &QPushButton::clicked, this, [this] { openKelompokDialog(); });
    connect(BtnSubKelompok, &QPushButton::clicked, this, [this] { openSubKelompokDialog(); });
    connect(BtnMerk, &QPushButton::clicked, this, [this] { openMerkDialog(); });

    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(org);
    auto* checks = new QHBoxLayout;
    // Clicking CbResep calls recipeFollowsFlag, so the recipe grid follows the flag at once.
    CbResep = bindCheck(new QCheckBox(QStringLiteral("Punya Resep"), page), QStringLiteral("ISRESEP"));
    CbResep->setObjectName(QStringLiteral("CbResep"));
    CbFixed = bindCheck(new QCheckBox(QStringLiteral("Fixed (Stok Fisik Cocok)"), page),
                        QStringLiteral("ISFIXED"));
    CbFixed->setObjectName(QStringLiteral("CbFixed"));
    CbAktif = bindCheck(new QCheckBox(QStringLiteral("AKTIF"), page), QStringLiteral("ISJASA"));
    CbAktif->setObjectName(QStringLiteral("CbAktif"));
    checks->addWidget(CbResep);
    checks->addWidget(CbFixed);
    checks->addWidget(CbAktif);
    checks->addStretch(1);
    left->addLayout(checks);
    body->addLayout(left, 3);

    auto* right = new QVBoxLayout;
    auto* rasio = new QGroupBox(QStringLiteral("Rasio"), page);
    auto* grid = new QGridLayout(rasio);
    // Adds a caption, a bound edit and a unit label to one grid row. It returns the unit label,
    // and only the RASIO2 row keeps it so applyDepartment can hide it.
    auto ratioRow = [&](int row, QLabel*& label, const QString& caption, QLineEdit*& edit,
                        const QString& name, const QString& field, const QString& unit) {
        label = new QLabel(caption, rasio);
        edit = bindLine(line(rasio, name, 14, 10), field);
        auto* unitLabel = new QLabel(unit, rasio);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(unitLabel, row, 2);
        return unitLabel;
    };
    // Receives the captions that no later code needs; each row overwrites it.
    QLabel* tmp = nullptr;
    ratioRow(0, LblRasio1, QStringLiteral("Spring"), EdRasio, QStringLiteral("EdRasio"),
             QStringLiteral("RASIO"), QStringLiteral("Kg/Pcs"));
    LblRasio2Unit = ratioRow(1, LblRasio2, QStringLiteral("isi/Spring"), EdRasio2,
                             QStringLiteral("EdRasio2"), QStringLiteral("RASIO2"),
                             QStringLiteral("Kg/Pcs"));
    ratioRow(2, tmp, QStringLiteral("Cones"), EdRasioCones, QStringLiteral("EdRasioCones"),
             QStringLiteral("RASIO_CONES"), QStringLiteral("Kg/Pcs"));
    ratioRow(3, tmp, QStringLiteral("Pallet"), EdRasioPallet, QStringLiteral("EdRasioPallet"),
             QStringLiteral("RASIO_PALLET"), QStringLiteral("Kg/Pcs"));
    ratioRow(4, tmp, QStringLiteral("Panjang"), EdRasio3, QStringLiteral("EdRasio3"),
             QStringLiteral("RASIO3"), QStringLiteral("M/Kg"));
    right->addWidget(rasio);
    right->addStretch(1);
    body->addLayout(right, 2);
    root->addLayout(body);

    // The recipe grid on QDetail is enabled only when the item's ISRESEP is "1", which
    // recipeFollowsFlag controls.
    wwDBGrid1 = new DbGrid(page);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setModel(QDetail);
    wwDBGrid1->setColumns({GridColumn(QStringLiteral("KD_ITEM2"), QStringLiteral("KODE"), QString(), 100),
                           GridColumn(QStringLiteral("NAMA_BARANG"), QStringLiteral("NAMA BARANG"),
                                      QString(), 260, true),
                           GridColumn(QStringLiteral("NAMA_SATUAN"), QStringLiteral("SATUAN"),
                                      QString(), 90, true),
                           GridColumn(QStringLiteral("QTY"), QStringLiteral("QTY"))});
    wwDBGrid1->setMinimumHeight(110);
    root->addWidget(wwDBGrid1, 1);
    // The top row holds the caption, EdCari and BarKode at 0, 1 and 2, so inserting at 2 places
    // the spacing bar just before the barcode.
    Spasi1 = new GridSpacingBar(wwDBGrid1, page);
    top->insertWidget(2, Spasi1);

    auto* bottom = new QHBoxLayout;
    // New, save and delete on the navigator run newItem, postItem and deleteItem; the fourth slot
    // is left empty.
    bottom->addWidget(navigator(QMaster, {[this] { return newItem(); }, [this] { return postItem(); },
                                          [this] { return deleteItem(); }, {}}));
    auto* recipeInsert = new QPushButton(QStringLiteral("+ Resep"), page);
    recipeInsert->setObjectName(QStringLiteral("BtnResepBaru"));
    auto* recipeDelete = new QPushButton(QStringLiteral("- Resep"), page);
    recipeDelete->setObjectName(QStringLiteral("BtnResepHapus"));
    auto* recipePick = new QPushButton(QStringLiteral("Pilih Barang..."), page);
    recipePick->setObjectName(QStringLiteral("BtnResepPilih"));
    addInputOnly(recipeInsert);
    addInputOnly(recipeDelete);
    addInputOnly(recipePick);
    bottom->addWidget(recipeInsert);
    bottom->addWidget(recipeDelete);
    bottom->addWidget(recipePick);
    // Needs a current recipe line and input rights. The dialog starts at the line's current
    // KD_ITEM2, and only an accepted pick with a row of 0 or more writes the new code.
    connect(recipePick, &QPushButton::clicked, this, [this] {
        if (QDetail->currentRow() < 0 || !hakInput())
            return;
        QKomponen->close(); // re-read on entering: new items of the department show
        LookupDialog look(QKomponen,
                          {{QStringLiteral("NAMA_ITEM"), QStringLiteral("NAMA ITEM"), 0},
                           {QStringLiteral("KD_ITEM"), QStringLiteral("KODE"), 0},
                           {QStringLiteral("SATUAN"), QStringLiteral("SATUAN"), 0},
                           {QStringLiteral("LEAD_TIME"), QStringLiteral("LEAD"), 0}},
                          this);
        look.prepare(QDetail->value(QStringLiteral("KD_ITEM2")));
        if (look.exec() == QDialog::Accepted && look.pickedRow() >= 0)
            QDetail->setValue(QStringLiteral("KD_ITEM2"),
                              QKomponen->value(look.pickedRow(), QStringLiteral("KD_ITEM")));
    });
    // A recipe line needs the item's KD_ITEM, which a new item only gets when postItem asks for
    // it. So lines are refused until the item is saved.
    connect(recipeInsert, &QPushButton::clicked, this, [this] {
        if (QMaster->currentRow() < 0 || QMaster->state() == DataSet::State::Insert) {
            Messages::warning(QStringLiteral("Simpan barang dulu !"));
            return;
        }
        if (!QDetail->append())
            showRefusal(*QDetail);
    });
    // Does nothing when no line is current; a refused delete shows the dataset's reason.
    connect(recipeDelete, &QPushButton::clicked, this, [this] {
        if (QDetail->currentRow() >= 0 && !QDetail->remove())
            showRefusal(*QDetail);
    });
    bottom->addStretch(1);
    BtnPrintInput = new QPushButton(QStringLiteral("&Print"), page);
    BtnPrintInput->setObjectName(QStringLiteral("BtnPrintInput"));
    BtnDesignInput = new QPushButton(QStringLiteral("Design"), page);
    BtnDesignInput->setObjectName(QStringLiteral("BtnDesignInput"));
    BtnCloseInput = new QPushButton(QStringLiteral("&Close"), page);
    BtnCloseInput->setObjectName(QStringLiteral("BtnCloseInput"));
    bottom->addWidget(BtnPrintInput);
    bottom->addWidget(BtnDesignInput);
    bottom->addWidget(BtnCloseInput);
    root->addLayout(bottom);
    connect(BtnPrintInput, &QPushButton::clicked, this, [this] { printLabel(); });
    connect(BtnDesignInput, &QPushButton::clicked, this, [this] { designList(); });
    connect(BtnCloseInput, &QPushButton::clicked, this, &QWidget::close);

    // Enter in the search field loads the item whose code was typed.
    connect(EdCari, &QLineEdit::returnPressed, this, [this] { loadItem(); });
    // textEdited fires only on typing, so setting the name from code does not rebuild the
    // description.
    connect(EdNama, &QLineEdit::textEdited, this, [this] { composeDescription(); });
    connect(CbResep, &QCheckBox::clicked, this, [this] { recipeFollowsFlag(); });
    // Only while QMaster is being edited, RASIO2 follows RASIO: it is zeroed when KD_KEL is "10"
    // and otherwise set to QMaster's RASIO value.
    connect(EdRasio, &QLineEdit::textEdited, this, [this] {
        if (!QMaster->isEditing())
            return;
        // In the soft-cone group the content per spring is its own figure.
        if (QMaster->text(QStringLiteral("KD_KEL")) == QLatin1String("10"))
            QMaster->setValue(QStringLiteral("RASIO2"), 0);
        else
            QMaster->setValue(QStringLiteral("RASIO2"), QMaster->value(QStringLiteral("RASIO")));
    });
    // Keeps the barcode text and the recipe grid's enabled state in step with the current item.
    connect(QMaster, &DataSet::currentRowChanged, this, [this] {
        BarKode->setText(QMaster->text(QStringLiteral("KD_ITEM")));
        recipeFollowsFlag();
    });
    // Does the same again after QMaster reopens, for example when loadItem reads another code.
    connect(QMaster, &DataSet::opened, this, [this] {
        BarKode->setText(QMaster->text(QStringLiteral("KD_ITEM")));
        recipeFollowsFlag();
    });
}

// Department "10" shows the caption "Spring" and a second, editable ratio row, which stays
// read-only without input rights. Any other department shows "isi Spring", and the second ratio is
// hidden and read-only. The browse columns follow the same rule: a hidden RASIO2 column gets a
// title of one space, and the hide is skipped if the column is not found.
void TOrganisasiItemFrm::applyDepartment() {
    const bool softcone = kode() == QLatin1String("10");
    LblRasio1->setText(softcone ? QStringLiteral("Spring") : QStringLiteral("isi Spring"));
    LblRasio2->setVisible(softcone);
    EdRasio2->setVisible(softcone);
    LblRasio2Unit->setVisible(softcone);
    EdRasio2->setReadOnly(!softcone || !hakInput());
    wwDBGrid2->setColumnTitle(QStringLiteral("RASIO"),
                              softcone ? QStringLiteral("Spring") : QStringLiteral("isi/Spring"));
    wwDBGrid2->setColumnTitle(QStringLiteral("RASIO2"),
                              softcone ? QStringLiteral("isi/Spring") : QString(QLatin1Char(' ')));
    const int c = wwDBGrid2->columnOfField(QStringLiteral("RASIO2"));
    if (c >= 0)
        wwDBGrid2->setColumnHidden(c, !softcone);
}

// Besides the base rights, the Design button is shown only with the design right.
void TOrganisasiItemFrm::applyRights(const MenuRights& rights) {
    MasterForm::applyRights(rights);
    BtnDesignInput->setVisible(rights.design);
}

// Binds the department before the browse is opened, so only items of kode() are listed.
void TOrganisasiItemFrm::prepareBrowse() {
    QBrowse->setBind(QStringLiteral("kd_jns_item"), kode());
}

// Sets the department bind on groups and components, then opens whichever of the four lookups is
// closed. It stops at the first failure with a database error. A dataset that is already open
// keeps its earlier bind until it is closed. QSubKel is left to refreshNames.
bool TOrganisasiItemFrm::openLookups() {
    QKelompok->setBind(QStringLiteral("kd_jns_item"), kode());
    QKomponen->setBind(QStringLiteral("kd_jns_item"), kode());
    for (DataSet* ds : {QKelompok, QMerk, QSatuan, QKomponen}) {
        if (!ds->isOpen() && !ds->open()) {
            Messages::databaseError(ds->lastError());
            return false;
        }
    }
    return true;
}

// With an empty search field, it takes the code of the browse's current row. If there is neither,
// loadItem binds an empty code and QMaster opens with no item.
void TOrganisasiItemFrm::inputShown() {
    if (EdCari->text().trimmed().isEmpty() && QBrowse->isOpen() && QBrowse->currentRow() >= 0)
        EdCari->setText(QBrowse->text(QStringLiteral("KD_ITEM")));
    loadItem();
}

// Only when the base allows leaving is the search cleared, so the next entry takes the browse's
// current row again.
bool TOrganisasiItemFrm::inputLeaving() {
    if (!MasterForm::inputLeaving())
        return false;
    EdCari->clear();
    return true;
}

// Unsaved changes are dropped only when the operator confirms; answering No keeps them and returns
// false. The lookups are opened first so the names can resolve. An unknown code opens QMaster
// empty, and refreshNames then clears every label.
bool TOrganisasiItemFrm::loadItem() {
    if (QMaster->isEditing() && QMaster->isModified()) {
        if (!Messages::askYesNo(QStringLiteral("Data belum disimpan, batalkan ?")))
            return false;
        QMaster->cancel();
    }
    if (!openLookups())
        return false;
    QMaster->close();
    QMaster->setBind(QStringLiteral("kd_item"), EdCari->text().trimmed());
    if (!QMaster->open()) {
        Messages::databaseError(QMaster->lastError());
        return false;
    }
    refreshNames();
    return true;
}

// QSubKel is reopened only when the group differs from its bind or it is closed. For example, an
// item moving from group "03" to "07" re-reads the sub-groups, while a second item in "07" reuses
// the open list. A failed open leaves QSubKel closed, and nameOf then gives an empty name.
void TOrganisasiItemFrm::refreshNames() {
    const QString kel = QMaster->text(QStringLiteral("KD_KEL"));
    if (QSubKel->bind(QStringLiteral("kd_kel")).toString() != kel || !QSubKel->isOpen()) {
        QSubKel->close();
        QSubKel->setBind(QStringLiteral("kd_kel"), kel);
        QSubKel->open();
    }
    LblNamaKelompok->setText(nameOf(QKelompok, QStringLiteral("KD_KEL"), kel,
                                    QStringLiteral("NAMA_KELOMPOK")));
    LblNamaSubKelompok->setText(nameOf(QSubKel, QStringLiteral("KD_SUB_KEL"),
                                       QMaster->text(QStringLiteral("KD_SUB_KEL")),
                                       QStringLiteral("NAMA_SUB_KELOMPOK")));
    LblNamaMerk->setText(nameOf(QMerk, QStringLiteral("KD_MERK"),
                                QMaster->text(QStringLiteral("KD_MERK")),
                                QStringLiteral("NAMA_MERK")));
    LblNamaSatuan->setText(nameOf(QSatuan, QStringLiteral("KD_SATUAN"),
                                  QMaster->text(QStringLiteral("KD_SATUAN")),
                                  QStringLiteral("SATUAN")));
}

// Joins the group, sub-group, brand, item name and unit with single spaces, and keeps at most 255
// characters. An empty part leaves a double space: "KAPAS", "", "ABC", "SOFT", "KG" gives "KAPAS
// ABC SOFT KG". It runs only while QMaster is being edited.
void TOrganisasiItemFrm::composeDescription() {
    if (!QMaster->isEditing())
        return;
    const QString text = LblNamaKelompok->text() + QLatin1Char(' ') + LblNamaSubKelompok->text() +
                         QLatin1Char(' ') + LblNamaMerk->text() + QLatin1Char(' ') +
                         QMaster->text(QStringLiteral("NAMA_ITEM")) + QLatin1Char(' ') +
                         LblNamaSatuan->text();
    QMaster->setValue(QStringLiteral("DISKRIPSI"), text.left(255));
}

// Only the exact text "1" enables the grid; "0", a blank and "no current row" all disable it.
void TOrganisasiItemFrm::recipeFollowsFlag() {
    wwDBGrid1->setEnabled(QMaster->currentRow() >= 0 &&
                          QMaster->text(QStringLiteral("ISRESEP")) == QLatin1String("1"));
}

// --- lookups -----------------------------------------------------------------------------------

bool TOrganisasiItemFrm::pickLookup(DataSet* ds, const QString& column,
                                    const QList<QPair<QString, QString>>& cols,
                                    const std::function<bool(int)>& picked) {
    // Refuses without input rights or a current item. Each column gets width 0. The dialog starts
    // at the item's current code, and picked receives the chosen row, which may be -1.
    if (!hakInput() || QMaster->currentRow() < 0)
        return false;
    QList<LookupDialog::Column> columns;
    for (const auto& [f, t] : cols)
        columns << LookupDialog::Column{f, t, 0};
    LookupDialog look(ds, columns, this);
    look.prepare(QMaster->value(column));
    if (look.exec() != QDialog::Accepted)
        return false;
    return picked(look.pickedRow());
}

// A negative row, or a value that setValue refuses, changes nothing. After a new group,
// refreshNames reopens the sub-group list for it before the description is rebuilt.
bool TOrganisasiItemFrm::pickKelompok(int row) {
    if (row < 0 || !QMaster->setValue(QStringLiteral("KD_KEL"),
                                      QKelompok->value(row, QStringLiteral("KD_KEL"))))
        return false;
    // Another group: the sub-group has to be chosen again.
    QMaster->setValue(QStringLiteral("KD_SUB_KEL"), QVariant());
    refreshNames();
    composeDescription();
    return true;
}

// Same flow as pickKelompok, but without clearing any other field.
bool TOrganisasiItemFrm::pickSubKelompok(int row) {
    if (row < 0 || !QMaster->setValue(QStringLiteral("KD_SUB_KEL"),
                                      QSubKel->value(row, QStringLiteral("KD_SUB_KEL"))))
        return false;
    refreshNames();
    composeDescription();
    return true;
}

// The brand name then becomes part of the rebuilt description.
bool TOrganisasiItemFrm::pickMerk(int row) {
    if (row < 0 || !QMaster->setValue(QStringLiteral("KD_MERK"),
                                      QMerk->value(row, QStringLiteral("KD_MERK"))))
        return false;
    refreshNames();
    composeDescription();
    return true;
}

// The unit's name also feeds the single label that printLabel prints.
bool TOrganisasiItemFrm::pickSatuan(int row) {
    if (row < 0 || !QMaster->setValue(QStringLiteral("KD_SATUAN"),
                                      QSatuan->value(row, QStringLiteral("KD_SATUAN"))))
        return false;
    refreshNames();
    composeDescription();
    return true;
}

// --- record dialogs ----------------------------------------------------------------------------

QDialog* TOrganisasiItemFrm::recordDialog(const QString& caption, DataSet* ds,
                                          const QList<GridColumn>& columns, bool modal) {
    // Reopening picks up the bind that the caller has just set. On failure it shows the error and
    // returns nullptr.
    ds->close();
    if (!ds->open()) {
        Messages::databaseError(ds->lastError());
        return nullptr;
    }
    // The dialog deletes itself on close. When it finishes, the labels are refreshed, so a name
    // edited in the dialog shows at once.
    auto* dialog = new MasterTableDialog(caption, ds, columns, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [this] {
        if (QMaster->isOpen())
            refreshNames();
    });
    // A non-modal dialog is returned while it is still alive. After exec the dialog has been
    // closed and is scheduled for deletion, so nullptr is returned instead of its pointer.
    if (!modal) {
        dialog->show();
        return dialog;
    }
    dialog->exec();
    return nullptr;
}

// Limits the group table to the current department before it is reopened.
QDialog* TOrganisasiItemFrm::openKelompokDialog(bool modal) {
    QKelompok->setBind(QStringLiteral("kd_jns_item"), kode());
    return recordDialog(QStringLiteral("Master Kelompok"), QKelompok,
                        {GridColumn(QStringLiteral("KD_KEL"), QStringLiteral("KODE")),
                         GridColumn(QStringLiteral("NAMA_KELOMPOK"), QStringLiteral("NAMA KELOMPOK"),
                                    QString(), 300)},
                        modal);
}

QDialog* TOrganisasiItemFrm::openSubKelompokDialog(bool modal) {
    // Uses the item's group, or failing that the group table's current row. With neither, the bind
    // is blank, and beforeInsert refuses new sub-groups.
    QString kel = QMaster->text(QStringLiteral("KD_KEL"));
    if (kel.isEmpty() && QKelompok->isOpen() && QKelompok->currentRow() >= 0)
        kel = QKelompok->text(QStringLiteral("KD_KEL"));
    QSubKel->setBind(QStringLiteral("kd_kel"), kel);
    return recordDialog(QStringLiteral("Master Sub Kelompok"), QSubKel,
                        {GridColumn(QStringLiteral("KD_SUB_KEL"), QStringLiteral("KODE")),
                         GridColumn(QStringLiteral("NAMA_SUB_KELOMPOK"),
                                    QStringLiteral("NAMA SUB KELOMPOK"), QString(), 300)},
                        modal);
}

QDialog* TOrganisasiItemFrm::openMerkDialog(bool modal) {
    return recordDialog(QStringLiteral("Master Merk"), QMerk,
                        {GridColumn(QStringLiteral("KD_MERK"), QStringLiteral("KODE")),
                         GridColumn(QStringLiteral("NAMA_MERK"), QStringLiteral("NAMA MERK"),
                                    QString(), 300)},
                        modal);
}

QDialog* TOrganisasiItemFrm::openSatuanDialog(bool modal) {
    return recordDialog(QStringLiteral("Satuan"), QSatuan,
                        {GridColumn(QStringLiteral("KD_SATUAN"), QStringLiteral("KODE")),
                         GridColumn(QStringLiteral("SATUAN"), QStringLiteral("SATUAN"), QString(),
                                    200)},
                        modal);
}

// --- new, save, delete -------------------------------------------------------------------------

bool TOrganisasiItemFrm::newItem() {
    // Any edit is cancelled once the operator agrees, or without a question when nothing was
    // changed. QMaster is opened with an empty code if it is closed, so append has a set to add
    // to. afterInsert then fills the defaults, and the widgets and names are reloaded before focus
    // goes to the name.
    if (!hakInput())
        return false;
    if (QMaster->isEditing() && QMaster->isModified() &&
        !Messages::askYesNo(QStringLiteral("Data belum disimpan, batalkan ?")))
        return false;
    if (QMaster->isEditing())
        QMaster->cancel();
    if (!openLookups())
        return false;
    if (!QMaster->isOpen()) {
        QMaster->setBind(QStringLiteral("kd_item"), QString());
        if (!QMaster->open()) {
            Messages::databaseError(QMaster->lastError());
            return false;
        }
    }
    if (!QMaster->append()) {
        showRefusal(*QMaster);
        return false;
    }
    loadRecordWidgets();
    refreshNames();
    EdNama->setFocus();
    return true;
}

QString TOrganisasiItemFrm::proposedCode() {
    // Asks the database function kode_item_baru for a code for this department. On failure it
    // shows the error and returns an empty string, which postItem treats as a stop.
    QSqlQuery q(QMaster->database());
    q.prepare(QStringLiteral("select korvan_db3.kode_item_baru(:jns)"));
    q.bindValue(QStringLiteral(":jns"), kode());
    if (!q.exec() || !q.next()) {
        Messages::databaseError(q.lastError());
        return QString();
    }
    return q.value(0).toString();
}

bool TOrganisasiItemFrm::postItem() {
    // With nothing being edited there is nothing to save, which counts as success.
    if (!QMaster->isEditing())
        return true;
    // What the operator forgot is said before the code is asked for.
    for (const QString& f : {QStringLiteral("NAMA_ITEM"), QStringLiteral("KD_SATUAN"),
                             QStringLiteral("KD_KEL"), QStringLiteral("KD_SUB_KEL"),
                             QStringLiteral("MIN_STOK"), QStringLiteral("ISFIXED")}) {
        if (QMaster->isBlank(f)) {
            const Field* field = QMaster->findField(f);
            Messages::warning(QStringLiteral("%1 harus diisi !")
                                  .arg(field && !field->label.isEmpty() ? field->label : f));
            return false;
        }
    }
    // Only a new row gets a code. The proposal comes from the database and is then offered through
    // askCode.
    if (QMaster->state() == DataSet::State::Insert) {
        const QString proposal = proposedCode();
        if (proposal.isEmpty())
            return false;
        const std::optional<QString> code = askCode ? askCode(proposal) : proposal;
        if (!code)
            return false; // cancelled: the new item stays on screen, unsaved
        QMaster->setValue(QStringLiteral("KD_ITEM"), *code);
    }
    if (!QMaster->post()) {
        showRefusal(*QMaster);
        return false;
    }
    // The search field and the barcode now hold the saved code, so a later loadItem reloads this
    // item.
    EdCari->setText(QMaster->text(QStringLiteral("KD_ITEM")));
    BarKode->setText(QMaster->text(QStringLiteral("KD_ITEM")));
    // The recipe lines are posted after the master. If they fail, the item itself is already
    // stored.
    if (QDetail->isEditing() && !QDetail->post()) {
        showRefusal(*QDetail);
        return false;
    }
    // Closed so the component list reads the new or renamed item on its next open.
    QKomponen->close();
    return true;
}

bool TOrganisasiItemFrm::deleteItem() {
    if (!hakInput() || QMaster->currentRow() < 0)
        return false;
    // A row that was never saved is just cancelled, without a question.
    if (QMaster->state() == DataSet::State::Insert) {
        QMaster->cancel();
        return true;
    }
    if (!Messages::askYesNo(QStringLiteral("Hapus data ?")))
        return false;
    if (!QMaster->remove()) {
        showRefusal(*QMaster);
        return false;
    }
    // Clearing the search makes the next loadItem, or the next entry to the input tab, start from
    // the browse.
    EdCari->clear();
    return true;
}

// --- prints ------------------------------------------------------------------------------------

QList<LabelSheet::Label> TOrganisasiItemFrm::labels() const {
    // One label per browse row, with code, name and unit. A closed browse gives an empty list.
    QList<LabelSheet::Label> out;
    if (!QBrowse->isOpen())
        return out;
    for (int r = 0; r < QBrowse->recordCount(); ++r)
        out << LabelSheet::Label{QBrowse->value(r, QStringLiteral("KD_ITEM")).toString(),
                                 QBrowse->value(r, QStringLiteral("NAMA_ITEM")).toString(),
                                 QBrowse->value(r, QStringLiteral("SATUAN")).toString()};
    return out;
}

report::ReportDocument TOrganisasiItemFrm::labelDocument() const {
    // A two-column sheet titled with the upper-cased window title, "MASTER BARANG".
    return LabelSheet::twoColumns(windowTitle().toUpper(), labels());
}

QWidget* TOrganisasiItemFrm::printList() {
    if (!QBrowse->isOpen()) {
        Messages::info(QStringLiteral("Tabel belum di-OPEN !"));
        return nullptr;
    }
    // Unticked means the base list print with the columns from the constructor; ticked means a
    // self-deleting, non-modal preview of the label sheet.
    if (!CbBarcode->isChecked())
        return MasterForm::printList();
    auto* preview = new report::ReportPreview(labelDocument(), this);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->show();
    return preview;
}

QWidget* TOrganisasiItemFrm::printLabel() {
    // Needs a current item with a code. The unit printed is whatever refreshNames last wrote into
    // LblNamaSatuan.
    if (QMaster->currentRow() < 0 || QMaster->text(QStringLiteral("KD_ITEM")).isEmpty()) {
        Messages::info(QStringLiteral("Tidak ada data!"));
        return nullptr;
    }
    QString unit = LblNamaSatuan->text();
    auto* preview = new report::ReportPreview(
        LabelSheet::single({QMaster->text(QStringLiteral("KD_ITEM")),
                            QMaster->text(QStringLiteral("NAMA_ITEM")), unit}),
        this);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->show();
    return preview;
}

void TOrganisasiItemFrm::closeEvent(QCloseEvent* event) {
    // The base may ignore the close, so isAccepted is checked before the shared list is touched.
    MasterForm::closeEvent(event);
    // The shared item list is read again with the changes made here.
    if (event->isAccepted() && DMFrm && DMFrm->QItemAll)
        DMFrm->QItemAll->close();
}
