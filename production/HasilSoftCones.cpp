#include "production/HasilSoftCones.h"

#include "data/DMFrm.h"
#include "data/Messages.h"
#include "production/HasilSoftConesRules.h"
#include "reports/BrowseReport.h"
#include "widgets/DbGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

const QString kKg = QStringLiteral("#,0.0000;-#,0.0000;-");
const QString kPcs = QStringLiteral("#,0;-#,0;-");
const QString kEff = QStringLiteral("0.0,0 %");
const QString kRasio = QStringLiteral("#,0.0000");
const QString kPersen = QStringLiteral("#,0.00;-#,0.00");

// The hooks reach this window's own part through the form the framework hands them.
THasilSoftConesFrm& self(DocumentForm& form) {
    return static_cast<THasilSoftConesFrm&>(form);
}

double at(const DataSet& ds, int row, const QString& field) {
    return ds.value(row, field).toDouble();
}

QVariant orNull(const std::optional<double>& v) {
    return v ? QVariant(*v) : QVariant();
}

HeaderField headerField(const QString& field, const QString& caption, HeaderField::Editor editor) {
    HeaderField f;
    f.field = field;
    f.caption = caption;
    f.editor = editor;
    return f;
}

// --- calculated line values (the input grid and the printed document) ------------------------

QVariant rasio3(const DataSet& ds, int row) {
    return orNull(HasilSoftConesRules::ratio(at(ds, row, QStringLiteral("QTY1")),
                                             at(ds, row, QStringLiteral("QTY2"))));
}

QVariant qtyStandar(const DataSet& ds, int row) {
    return HasilSoftConesRules::standardWeight(at(ds, row, QStringLiteral("RASIO2")),
                                               at(ds, row, QStringLiteral("QTY2")));
}

QVariant stdPsn(const DataSet& ds, int row) {
    return orNull(HasilSoftConesRules::deviation(at(ds, row, QStringLiteral("QTY1")),
                                                 qtyStandar(ds, row).toDouble()));
}

QVariant eff(const DataSet& ds, int row) {
    return orNull(HasilSoftConesRules::efficiency(at(ds, row, QStringLiteral("QTY1")),
                                                  at(ds, row, QStringLiteral("QTY4")),
                                                  at(ds, row, QStringLiteral("QTY3"))));
}

// --- line checks, in the order the line is saved -------------------------------------------

void clearQuantities(DataSet& line) {
    line.setValue(QStringLiteral("QTY2"), 0);
    line.setValue(QStringLiteral("QTY1"), 0);
}

// 1. The section's stock of the yarn is already below zero: nothing can be entered on it.
bool stokMinus(DocumentForm&, DataSet& line) {
    if (line.number(QStringLiteral("QTY8")) >= 0)
        return true;
    Messages::warning(QStringLiteral("QTY STOK MINUS, ANDA TIDAK BISA ENTRY !!!"));
    clearQuantities(line);
    return false;
}

// 2. More pieces than are available: they are to be entered again, so the save goes on to stop
// at "QTY harus diisi !".
bool melebihiStok(DocumentForm&, DataSet& line) {
    if (line.number(QStringLiteral("QTY2")) > line.number(QStringLiteral("QTY8"))) {
        Messages::warning(
            QStringLiteral("QTY HASIL MELEBIHI QTY STOK, SILAHKAN DI ENTRY ULANG !!!"));
        clearQuantities(line);
    }
    return true;
}

// 3. The net weight, with the crate weight of the header.
bool beratBersih(DocumentForm& form, DataSet& line) {
    line.setValue(QStringLiteral("QTY1"),
                  HasilSoftConesRules::netWeight(line.number(QStringLiteral("QTY6")),
                                                 form.QMaster->number(QStringLiteral("QTY_RESEP")),
                                                 line.number(QStringLiteral("QTY5")),
                                                 line.number(QStringLiteral("QTY2")),
                                                 line.number(QStringLiteral("RASIO"))));
    return true;
}

bool qtyDiisi(DocumentForm&, DataSet& line) {
    if (line.number(QStringLiteral("QTY1")) != 0)
        return true;
    Messages::warning(QStringLiteral("QTY harus diisi !"));
    return false;
}

// --- printouts -----------------------------------------------------------------------------

report::Layout documentLayout() {
    using report::Column;
    using report::Style;
    report::Layout l;
    l.name = QStringLiteral("Hasil SoftCones");
    l.paper = report::PaperA5;
    l.fontSize = 7.5;
    l.totalsLabel = QStringLiteral("TOTAL");
    const QString kg = QStringLiteral("0.0,0;(0.0,0);-");
    l.column(Column::number(QStringLiteral("NO"), 7))
        .column(Column(QStringLiteral("NO_MESIN"), QStringLiteral("MESIN\nNomer"), 16))
        .column(Column(QStringLiteral("MESIN"), QStringLiteral("RPM"), 20))
        .column(Column(QStringLiteral("QTY3"), QStringLiteral("SPIN"), 11)
                    .fmt(QStringLiteral("#,#"))
                    .right())
        .column(Column(QStringLiteral("QTY4"), QStringLiteral("KPS"), 11)
                    .fmt(QStringLiteral("#,0.00"))
                    .right())
        .column(Column(QStringLiteral("KD_ITEM"), QStringLiteral("KODE"), 17))
        .column(Column(QStringLiteral("KETERANGAN"), QStringLiteral("BENANG"), 42).wrapped())
        .column(Column(QStringLiteral("QTY2"), QStringLiteral("PCS"), 13)
                    .fmt(QStringLiteral("#,0;-#,0"))
                    .right()
                    .sum())
        .column(Column(QStringLiteral("QTY1"), QStringLiteral("KG"), 17).fmt(kg).right().sum())
        .column(Column(QStringLiteral("QTY_STANDAR"), QStringLiteral("KG STD"), 17).fmt(kg).right())
        .column(Column(QStringLiteral("STD_PSN"), QStringLiteral("%"), 15)
                    .fmt(QStringLiteral("0.0,0;(0.0,0) %"))
                    .right());

    const double w = l.printableWidth();
    const double half = w / 2;
    const Style label = Style().size(8);
    l.title()
        .text(0, 0, half, QStringLiteral("{PERUSAHAAN}"), Style().size(11).bold())
        .field(half + 30, 0, 18, half - 30, QStringLiteral("No. Doc"), QStringLiteral("{DOC_ISO}"),
               label)
        .text(0, 6, w, QStringLiteral("{NAMA_TRANSAKSI}"), Style().size(12).bold().center())
        .field(0, 13, 18, half, QStringLiteral("No. WO"), QStringLiteral("{NO_BUKTI}"), label)
        .field(half + 30, 13, 18, half - 30, QStringLiteral("No. Nota"),
               QStringLiteral("{NO_NOTA}"), Style().size(8).bold())
        .field(0, 17, 18, half, QStringLiteral("Tanggal"), QStringLiteral("{TGL|dd/mm/yyyy}"),
               label)
        .field(half + 30, 17, 18, half - 30, QStringLiteral("Shift/ Grup"),
               QStringLiteral("{SHIFT}/{GRUP}"), label)
        .field(0, 21, 18, half, QStringLiteral("Divisi"), QStringLiteral("{NAMA_DIVISI}"), label)
        .text(0, 26, w, QStringLiteral("Telah diproduksi barang-barang berikut :"), label)
        .height(31);
    l.summary()
        .text(0, 1, 16, QStringLiteral("Catatan :"), label)
        .text(16, 1, w - 16, QStringLiteral("{CATATAN}"), Style().size(8).wrap())
        .signatures(6, 3, 22)
        .height(30);
    l.pageFooter()
        .line(0, 0.5, w)
        .text(0, 1, half, QStringLiteral("{VUSER_CETAK}"), Style().size(7).italic())
        .text(half, 1, half, QStringLiteral("{DISTRIBUSI}"), Style().size(7).right());
    return l;
}

void browseLayout(report::BrowseReport& r) {
    using report::BrowseColumn;
    r.columns = {
        BrowseColumn(QStringLiteral("NO_NOTA"), QStringLiteral("NO. NOTA"), 24),
        BrowseColumn(QStringLiteral("TGL"), QStringLiteral("TANGGAL"), 17,
                     QStringLiteral("dd/mm/yyyy")),
        BrowseColumn(QStringLiteral("GRUP"), QStringLiteral("GRUP"), 12),
        BrowseColumn(QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("MESIN"), 15),
        BrowseColumn(QStringLiteral("JML"), QStringLiteral("SPINDLE"), 14, QStringLiteral("#,#"))
            .right(),
        BrowseColumn(QStringLiteral("QTY4"), QStringLiteral("KPS"), 12, QStringLiteral("#,0.00"))
            .right(),
        BrowseColumn(QStringLiteral("KD_ITEM"), QStringLiteral("KODE"), 17),
        BrowseColumn(QStringLiteral("KETERANGAN"), QStringLiteral("NAMA BARANG"), 45),
        BrowseColumn(QStringLiteral("QTY2"), QStringLiteral("PCS"), 14, kPcs).right().sum(),
        BrowseColumn(QStringLiteral("QTY1"), QStringLiteral("KG"), 18,
                     QStringLiteral("#,##0.##;(#,##0.##)"))
            .right()
            .sum(),
        BrowseColumn(QStringLiteral("QTY_STD"), QStringLiteral("KG STD"), 18,
                     QStringLiteral("#,##0.##;(#,##0.##)"))
            .right()
            .sum(),
        BrowseColumn(QStringLiteral("STD_PSN"), QStringLiteral("(%)"), 13, kPersen).right(),
    };
    r.signatureCount = 3;
}

// The shared lists the line grid looks RPM and ISI up in; a code they do not know yet (a
// machine or item added since they were read) reads them again.
void ensureListed(DataSet* list, const QString& keyField, const QVariant& key) {
    if (!list)
        return;
    if (!list->isOpen() || list->find(keyField, key) < 0)
        list->refresh();
}

} // namespace

// --- the definition --------------------------------------------------------------------------

DocumentDef THasilSoftConesFrm::definition() {
    DocumentDef d;
    d.variants.browseDate = DocumentVariants::BrowseDate::Tgl;
    d.variants.rememberLineOperator = true;
    d.variants.postAction = DocumentVariants::PostAction::ProcUpdatePo;
    d.variants.exportStyle = DocumentVariants::Export::SylkRowsOnly;

    // Browse.
    d.browseView = QStringLiteral("vhasilsoftconesfrm");
    d.browseColumns = {
        {QStringLiteral("NO_NOTA"), QStringLiteral("Nomer"), QStringLiteral("NOTA")},
        {QStringLiteral("TGL"), QStringLiteral("Tanggal"), QStringLiteral("NOTA"),
         QStringLiteral("dd/mm/yyyy")},
        {QStringLiteral("SHIFTGRUP"), QStringLiteral("Shift"), QStringLiteral("NOTA")},
        {QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("Mesin"),
         QStringLiteral("MESIN TERPASANG")},
        {QStringLiteral("RPM"), QStringLiteral("Rpm"), QStringLiteral("MESIN TERPASANG")},
        {QStringLiteral("JML"), QStringLiteral("Jml"), QStringLiteral("MESIN TERPASANG"),
         QStringLiteral("#,#")},
        {QStringLiteral("QTY4"), QStringLiteral("Kps"), QStringLiteral("MESIN TERPASANG"),
         QStringLiteral("#,0.00")},
        {QStringLiteral("EFF"), QStringLiteral("Eff"), QStringLiteral("MESIN TERPASANG"), kEff},
        {QStringLiteral("QTY3"), QStringLiteral("TERPAKAI"), QStringLiteral("MESIN"),
         QStringLiteral("#,#")},
        {QStringLiteral("KD_ITEM"), QStringLiteral("Kode"), QStringLiteral("BENANG")},
        {QStringLiteral("KETERANGAN"), QStringLiteral("Nama"), QStringLiteral("BENANG")},
        {QStringLiteral("RASIO"), QStringLiteral("Spring"), QStringLiteral("RASIO MASTER"), kRasio},
        {QStringLiteral("RASIO2"), QStringLiteral("isi"), QStringLiteral("RASIO MASTER"), kRasio},
        {QStringLiteral("QTY2"), QStringLiteral("Pcs"), QStringLiteral("QTY"), kPcs},
        {QStringLiteral("QTY1"), QStringLiteral("Hasil (Kg)"), QStringLiteral("QTY"), kKg},
        {QStringLiteral("QTY_STD"), QStringLiteral("Std (Kg)"), QStringLiteral("QTY"), kKg},
        {QStringLiteral("STD_PSN"), QStringLiteral("%"), QStringLiteral("QTY"), kPersen},
        {QStringLiteral("NO_LOT"), QStringLiteral("NO LOT")},
        {QStringLiteral("OPR_INSERT"), QStringLiteral("OPERATOR")},
    };
    d.browseFooter = {{QStringLiteral("QTY2"), kPcs, {}}, {QStringLiteral("QTY1"), kKg, {}}};

    // Header.
    d.referenceCaption = QStringLiteral("No. Rencana Produksi");
    d.notice =
        QStringLiteral(">>> SEBELUM DIPOSTING, PASTIKAN RASIO ITEM DAN QTY SUDAH SESUAI !!!");
    HeaderField shift =
        headerField(QStringLiteral("SHIFT"), QStringLiteral("Shift"), HeaderField::Editor::Choice);
    shift.choices = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                     QStringLiteral("3"), QStringLiteral("4")};
    HeaderField grup =
        headerField(QStringLiteral("GRUP"), QStringLiteral("Grup"), HeaderField::Editor::Choice);
    grup.choices = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                    QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F"),
                    QStringLiteral("G")};
    HeaderField krat = headerField(QStringLiteral("QTY_RESEP"), QStringLiteral("Berat Krat"),
                                   HeaderField::Editor::Number);
    krat.suffix = QStringLiteral("Kg");
    krat.format = QStringLiteral("#,0.00");
    d.headerFields = {shift, grup, krat};
    d.headerDefaults = {{QStringLiteral("STATUS"), QStringLiteral("IN")},
                        {QStringLiteral("QTY_RESEP"), 1.8},
                        {QStringLiteral("KD_DIV"), QStringLiteral("311")}};

    // Lines, in the order of the input grid. The machine and the item come from their lookups
    // only, so that a line always carries the stock and ratios of the item it names.
    d.lineColumns = {
        DocumentColumn(QStringLiteral("NO_MESIN"), QStringLiteral("Nomer"), QStringLiteral("MESIN"))
            .readonly(),
        DocumentColumn(QStringLiteral("MESIN"), QStringLiteral("Rpm"), QStringLiteral("MESIN"))
            .lookup([] { return DMFrm ? DMFrm->QMesin : nullptr; }, QStringLiteral("NO_MESIN"),
                    QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("SPESIFIKASI")),
        DocumentColumn(QStringLiteral("QTY3"), QStringLiteral("Spindle"), QStringLiteral("MESIN"),
                       QStringLiteral("#,#"))
            .readonly()
            .byDefault(0),
        DocumentColumn(QStringLiteral("QTY4"), QStringLiteral("Kps"), QStringLiteral("MESIN"),
                       QStringLiteral("#,0.00"))
            .readonly()
            .byDefault(0),
        DocumentColumn(QStringLiteral("KD_ITEM"), QStringLiteral("KODE")).readonly(),
        DocumentColumn(QStringLiteral("KETERANGAN"), QStringLiteral("ITEM")).readonly(),
        DocumentColumn(QStringLiteral("QTY7"), QStringLiteral("Qty (Kg)"), QStringLiteral("STOK"),
                       kKg)
            .readonly(),
        DocumentColumn(QStringLiteral("QTY8"), QStringLiteral("Qty (Pcs)"), QStringLiteral("STOK"),
                       kPcs)
            .readonly(),
        DocumentColumn(QStringLiteral("QTY5"), QStringLiteral("Krat"),
                       QStringLiteral("PENIMBANGAN"), kPcs)
            .byDefault(0),
        DocumentColumn(QStringLiteral("QTY6"), QStringLiteral("Bruto (Kg)"),
                       QStringLiteral("PENIMBANGAN"), kKg)
            .byDefault(0),
        DocumentColumn(QStringLiteral("RASIO"), QStringLiteral("Spring"),
                       QStringLiteral("RASIO MASTER"), kRasio)
            .readonly(),
        DocumentColumn(QStringLiteral("RASIO2"), QStringLiteral("ISI"),
                       QStringLiteral("RASIO MASTER"), kRasio)
            .lookup([] { return DMFrm ? DMFrm->QItemAll : nullptr; }, QStringLiteral("KD_ITEM"),
                    QStringLiteral("KD_ITEM"), QStringLiteral("RASIO2")),
        DocumentColumn(QStringLiteral("QTY2"), QStringLiteral("Pcs"), QStringLiteral("QTY SPRING"),
                       kPcs)
            .byDefault(0),
        DocumentColumn(QStringLiteral("QTY1"), QStringLiteral("Net (Kg)"),
                       QStringLiteral("QTY SPRING"), kKg)
            .readonly()
            .byDefault(0),
        DocumentColumn(QStringLiteral("RASIO3"), QStringLiteral("Rasio"),
                       QStringLiteral("QTY SPRING"), kRasio)
            .calculated(rasio3),
        DocumentColumn(QStringLiteral("QTY_STANDAR"), QStringLiteral("Std (Kg)"),
                       QStringLiteral("QTY SPRING"), kKg)
            .calculated(qtyStandar),
        DocumentColumn(QStringLiteral("STD_PSN"), QStringLiteral("%"), QStringLiteral("QTY SPRING"),
                       kPersen)
            .calculated(stdPsn),
        DocumentColumn(QStringLiteral("OPR_INSERT"), QStringLiteral("OPERATOR")),
        DocumentColumn(QStringLiteral("KD_ITEM2"), QStringLiteral("NO LOT")).needed(),
        DocumentColumn(QStringLiteral("EFF"), QStringLiteral("EFF"), QString(), kEff)
            .calculated(eff),
    };
    d.lineChecks = {
        {QStringLiteral("STOK MINUS"), stokMinus},
        {QStringLiteral("MELEBIHI"), melebihiStok},
        {QStringLiteral("NETTO"), beratBersih},
        DocumentDef::rememberOperator(),
        DocumentDef::checkBarang(),
        {QStringLiteral("QTY"), qtyDiisi},
        DocumentDef::checkLokasi(),
    };
    d.totalSql = QStringLiteral("select sum(qty5) as krat, sum(qty6) as kg, sum(qty2) as pcs "
                                "from korvan_db3.bukti_detail a where ibukti = :ibukti");
    d.inputFooter = {{QStringLiteral("QTY5"), kPcs, QStringLiteral("KRAT")},
                     {QStringLiteral("QTY6"), kKg, QStringLiteral("KG")},
                     {QStringLiteral("QTY2"), kPcs, QStringLiteral("PCS")}};

    // Lookups. Machines and places share QLokasi, so both read it again on every entry; the
    // yarn is read again too, so that its stock figures are those of the moment.
    LineLookup mesin;
    mesin.field = QStringLiteral("NO_MESIN");
    mesin.dataSet = [](DocumentForm& f) { return self(f).machines(); };
    mesin.columns = {{QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("MESIN")},
                     {QStringLiteral("KD_BENANG"), QStringLiteral("BENANG")},
                     {QStringLiteral("SPESIFIKASI"), QString()},
                     {QStringLiteral("JML"), QString()},
                     {QStringLiteral("KPS"), QString()},
                     {QStringLiteral("EFF"), QString()}};
    mesin.reopenOnEntry = true;
    mesin.apply = [](DocumentForm& f, const DataSet& m, DataSet& line) {
        self(f).machineChosen(m, line);
    };

    LineLookup lokasi;
    lokasi.field = QStringLiteral("KD_SUB_LOKASI");
    lokasi.dataSet = [](DocumentForm& f) { return self(f).places(); };
    lokasi.columns = {{QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("LOKASI")},
                      {QStringLiteral("SPESIFIKASI"), QStringLiteral("KETERANGAN")}};
    lokasi.reopenOnEntry = true;
    lokasi.apply = [](DocumentForm&, const DataSet& place, DataSet& line) {
        line.setValue(QStringLiteral("KD_SUB_LOKASI"),
                      place.value(QStringLiteral("KD_SUB_LOKASI")));
    };

    LineLookup item;
    item.field = QStringLiteral("KD_ITEM");
    item.dataSet = [](DocumentForm& f) { return self(f).availableYarn(); };
    item.columns = {{QStringLiteral("NAMA_ITEM"), QStringLiteral("NAMA ITEM")},
                    {QStringLiteral("KD_ITEM"), QStringLiteral("KODE")},
                    {QStringLiteral("SATUAN"), QString()},
                    {QStringLiteral("RASIO"), QStringLiteral("Rasio Spring")},
                    {QStringLiteral("RASIO2"), QStringLiteral("Rasio ISI")},
                    {QStringLiteral("QTY"), QStringLiteral("QTY (Kg)")},
                    {QStringLiteral("QTY2"), QStringLiteral("QTY (Pcs)")}};
    item.filter = true;
    item.reopenOnEntry = true;
    item.apply = [](DocumentForm& f, const DataSet& yarn, DataSet& line) {
        self(f).itemChosen(yarn, line);
    };
    d.lineLookups = {mesin, lokasi, item};

    // Printouts.
    d.hooks.documentPrintout = [](DocumentForm& f) { return self(f).documentPrintout(); };
    d.hooks.browseReport = browseLayout;
    return d;
}

// --- the window ------------------------------------------------------------------------------

THasilSoftConesFrm::THasilSoftConesFrm(QWidget* parent) : DocumentForm(definition(), parent) {
    setWindowTitle(QStringLiteral("Hasil SoftCones"));
    const QSqlDatabase db = QMaster->database();
    auto make = [&](const QString& name, const QString& sql) {
        auto* ds = new DataSet(db, this);
        ds->setObjectName(name);
        ds->setSql(sql);
        ds->setReadOnly(true);
        return ds;
    };

    QLokasi = make(QStringLiteral("QLokasi"),
                   QStringLiteral("select * from korvan_db3.vlokasiall "
                                  "where kd_lokasi=:pkd_lokasi and jns_lokasi=:pjns_lokasi"));
    QLokasi->field(QStringLiteral("EFF")).displayFormat = kEff;

    QItem = make(QStringLiteral("QItem"),
                 QStringLiteral("select * from korvan_db3.fstok_softcone(:vjns_brg::text, "
                                ":vkd_benang::text, :psysdate::timestamp, :ibukti::bigint, "
                                ":pfilter::text)"));
    QItem->field(QStringLiteral("RASIO")).displayFormat = kRasio;
    QItem->field(QStringLiteral("RASIO2")).displayFormat = kRasio;
    QItem->field(QStringLiteral("QTY")).displayFormat = kKg;
    QItem->field(QStringLiteral("QTY2")).displayFormat = kPcs;

    QCetakMaster = make(QStringLiteral("QCetakMaster"),
                        QStringLiteral("select a.*, b.nama_divisi from korvan_db3.bukti a "
                                       "left join korvan_db3.divisi b on b.kd_div = a.kd_div "
                                       "where a.ibukti = :ibukti"));
    QCetakDetail =
        make(QStringLiteral("QCetakDetail"),
             QStringLiteral("select a.*, m.spesifikasi as mesin, i.rasio2 "
                            "from korvan_db3.bukti_detail a "
                            "left join korvan_db3.sub_lokasi m on m.kd_sub_lokasi = a.no_mesin "
                            "left join korvan_db3.item i on i.kd_item = a.kd_item "
                            "where a.ibukti = :ibukti order by a.ibukti_detail"));
    QCetakDetail->addCalculatedField(QStringLiteral("QTY_STANDAR"), qtyStandar);
    QCetakDetail->addCalculatedField(QStringLiteral("STD_PSN"), stdPsn);

    // The line's place is not a grid column: its lookup and its value sit beside the grid.
    BtnLokasi = new QPushButton(QStringLiteral("Lokasi"), this);
    BtnLokasi->setObjectName(QStringLiteral("BtnLokasi"));
    BtnLokasi->setAutoDefault(false);
    LblLokasi = new QLabel(this);
    LblLokasi->setObjectName(QStringLiteral("LblLokasi"));
    LblLokasi->setMinimumWidth(
        LblLokasi->fontMetrics().horizontalAdvance(QStringLiteral("10-00000")) + 8);
    inputBand()->insertWidget(1, BtnLokasi);
    inputBand()->insertWidget(2, LblLokasi);
    connect(BtnLokasi, &QPushButton::clicked, this,
            [this] { openLineLookup(QStringLiteral("KD_SUB_LOKASI")); });
    connect(QDetail, &DataSet::currentRowChanged, this, &THasilSoftConesFrm::showLineLocation);
    connect(QDetail, &QAbstractItemModel::dataChanged, this, &THasilSoftConesFrm::showLineLocation);
    connect(QDetail, &QAbstractItemModel::modelReset, this, &THasilSoftConesFrm::showLineLocation);

    // RPM and ISI of the lines are looked up in the shared machine and item lists.
    if (DMFrm) {
        for (DataSet* list : {DMFrm->QMesin, DMFrm->QItemAll})
            if (!list->isOpen())
                list->open();
    }
}

void THasilSoftConesFrm::showLineLocation() {
    const bool line = QDetail->isOpen() && QDetail->currentRow() >= 0;
    LblLokasi->setText(line ? QDetail->text(QStringLiteral("KD_SUB_LOKASI")) : QString());
}

DataSet* THasilSoftConesFrm::machines() {
    QLokasi->setBind(QStringLiteral("pkd_lokasi"), KdLokasi());
    QLokasi->setBind(QStringLiteral("pjns_lokasi"), QStringLiteral("MESIN"));
    return QLokasi;
}

DataSet* THasilSoftConesFrm::places() {
    QLokasi->setBind(QStringLiteral("pkd_lokasi"), KdLokasi());
    QLokasi->setBind(QStringLiteral("pjns_lokasi"), QStringLiteral("LOKASI"));
    return QLokasi;
}

DataSet* THasilSoftConesFrm::availableYarn() {
    if (!JnsBrg().isEmpty())
        QItem->setBind(QStringLiteral("vjns_brg"), JnsBrg());
    QItem->setBind(QStringLiteral("vkd_benang"), m_kdBenang);
    QItem->setBind(QStringLiteral("psysdate"), QMaster->value(QStringLiteral("TGL")));
    QItem->setBind(QStringLiteral("ibukti"), QMaster->value(QStringLiteral("IBUKTI")));
    QItem->setBind(QStringLiteral("pfilter"), filterText());
    return QItem;
}

void THasilSoftConesFrm::machineChosen(const DataSet& machine, DataSet& line) {
    const QVariant code = machine.value(QStringLiteral("KD_SUB_LOKASI"));
    ensureListed(DMFrm ? DMFrm->QMesin : nullptr, QStringLiteral("KD_SUB_LOKASI"), code);
    line.setValue(QStringLiteral("NO_MESIN"), code);
    line.setValue(QStringLiteral("QTY3"), machine.value(QStringLiteral("JML")));
    line.setValue(QStringLiteral("QTY4"), machine.value(QStringLiteral("KPS")));
    m_kdBenang = machine.text(QStringLiteral("KD_BENANG"));
}

void THasilSoftConesFrm::itemChosen(const DataSet& item, DataSet& line) {
    const QVariant code = item.value(QStringLiteral("KD_ITEM"));
    ensureListed(DMFrm ? DMFrm->QItemAll : nullptr, QStringLiteral("KD_ITEM"), code);
    line.setValue(QStringLiteral("KD_ITEM"), code);
    line.setValue(QStringLiteral("KETERANGAN"), item.value(QStringLiteral("NAMA_ITEM")));
    line.setValue(QStringLiteral("RASIO"), item.value(QStringLiteral("RASIO")));
    line.setValue(QStringLiteral("KD_SATUAN"), item.value(QStringLiteral("KD_SATUAN")));
    line.setValue(QStringLiteral("QTY7"), item.value(QStringLiteral("QTY")));
    line.setValue(QStringLiteral("QTY8"), item.value(QStringLiteral("QTY2")));
}

std::optional<report::Printout> THasilSoftConesFrm::documentPrintout() {
    const QVariant ibukti = QMaster->value(QStringLiteral("IBUKTI"));
    if (ibukti.isNull())
        return std::nullopt;
    for (DataSet* ds : {QCetakMaster, QCetakDetail}) {
        ds->close();
        ds->setBind(QStringLiteral("ibukti"), ibukti);
        if (!ds->open()) {
            Messages::databaseError(ds->lastError());
            return std::nullopt;
        }
    }
    report::Printout p;
    p.layout = documentLayout();
    p.data.header = QCetakMaster;
    p.data.lines = QCetakDetail;
    p.data.values = {
        {QStringLiteral("NAMA_TRANSAKSI"), QTransaksi->text(QStringLiteral("NAMA_TRANSAKSI"))},
        {QStringLiteral("NAMA_DIVISI"), QCetakMaster->text(QStringLiteral("NAMA_DIVISI"))},
        {QStringLiteral("CATATAN"), QCetakMaster->text(QStringLiteral("KETERANGAN"))},
    };
    p.context = [this] { return reportContext(); };
    return p;
}
