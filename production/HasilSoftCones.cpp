#include "production/HasilSoftCones.h"

#include "data/DMFrm.h"
#include "data/Messages.h"
#include "production/HasilSoftConesRules.h"
#include "production/ProductionCommon.h"
#include "reports/BrowseReport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

const QString kKg = u"#,0.0000;-#,0.0000;-"_s;
const QString kPcs = u"#,0;-#,0;-"_s;
const QString kEff = u"0.0,0 %"_s;
const QString kRasio = u"#,0.0000"_s;
const QString kPersen = u"#,0.00;-#,0.00"_s;
const QString kKps = u"#,0.00"_s;
const QString kJumlah = u"#,#"_s;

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

// A grid column: field, title, group, width in characters, display format.
DocumentColumn column(const QString& field, const QString& title, const QString& group, int chars,
                      const QString& format = QString()) {
    return DocumentColumn(field, title, group, format).chars(chars);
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
    return orNull(HasilSoftConesRules::ratio(at(ds, row, u"QTY1"_s), at(ds, row, u"QTY2"_s)));
}

QVariant qtyStandar(const DataSet& ds, int row) {
    return HasilSoftConesRules::standardWeight(at(ds, row, u"RASIO2"_s), at(ds, row, u"QTY2"_s));
}

QVariant stdPsn(const DataSet& ds, int row) {
    return orNull(
        HasilSoftConesRules::deviation(at(ds, row, u"QTY1"_s), qtyStandar(ds, row).toDouble()));
}

QVariant eff(const DataSet& ds, int row) {
    return orNull(HasilSoftConesRules::efficiency(at(ds, row, u"QTY1"_s), at(ds, row, u"QTY4"_s),
                                                  at(ds, row, u"QTY3"_s)));
}

// --- line checks, in the order the line is saved ---------------------------------------------

void clearQuantities(DataSet& line) {
    line.setValue(u"QTY2"_s, 0);
    line.setValue(u"QTY1"_s, 0);
}

// 1. The section's stock of the yarn is already below zero: nothing can be entered on it.
bool stokMinus(DocumentForm&, DataSet& line) {
    if (line.number(u"QTY8"_s) >= 0)
        return true;
    Messages::warning(u"QTY STOK MINUS, ANDA TIDAK BISA ENTRY !!!"_s);
    clearQuantities(line);
    return false;
}

// 2. More pieces than are available: they are to be entered again, so the save goes on to stop
// at "QTY harus diisi !".
bool melebihiStok(DocumentForm&, DataSet& line) {
    if (line.number(u"QTY2"_s) > line.number(u"QTY8"_s)) {
        Messages::warning(u"QTY HASIL MELEBIHI QTY STOK, SILAHKAN DI ENTRY ULANG !!!"_s);
        clearQuantities(line);
    }
    return true;
}

// 3. The net weight, with the crate weight of the header.
bool beratBersih(DocumentForm& form, DataSet& line) {
    line.setValue(u"QTY1"_s,
                  HasilSoftConesRules::netWeight(
                      line.number(u"QTY6"_s), form.QMaster->number(u"QTY_RESEP"_s),
                      line.number(u"QTY5"_s), line.number(u"QTY2"_s), line.number(u"RASIO"_s)));
    return true;
}

// Something must have been wound.
bool qtyDiisi(DocumentForm&, DataSet& line) {
    if (line.number(u"QTY1"_s) != 0)
        return true;
    Messages::warning(u"QTY harus diisi !"_s);
    return false;
}

// --- printouts -----------------------------------------------------------------------------

// The printed document: A5 unless "Ukuran Ketas" says A4; the header of the document, the lines
// with their totals, the note and three signature boxes.
report::Layout documentLayout() {
    using report::Column;
    using report::Style;
    report::Layout l;
    l.name = u"Hasil SoftCones"_s;
    l.paper = report::PaperA5;
    l.fontSize = 7.5;
    const QString kg = u"0.0,0;(0.0,0);-"_s;
    l.column(Column::number(u"NO"_s, 7))
        .column(Column(u"NO_MESIN"_s, u"MESIN\nNomer"_s, 16))
        .column(Column(u"MESIN"_s, u"RPM"_s, 20))
        .column(Column(u"QTY3"_s, u"SPIN"_s, 11).fmt(kJumlah).right())
        .column(Column(u"QTY4"_s, u"KPS"_s, 11).fmt(kKps).right())
        .column(Column(u"KD_ITEM"_s, u"KODE"_s, 17))
        .column(Column(u"KETERANGAN"_s, u"BENANG"_s, 42).wrapped())
        .column(Column(u"QTY2"_s, u"PCS"_s, 13).fmt(u"#,0;-#,0"_s).right().sum())
        .column(Column(u"QTY1"_s, u"KG"_s, 17).fmt(kg).right().sum())
        .column(Column(u"QTY_STANDAR"_s, u"KG STD"_s, 17).fmt(kg).right())
        .column(Column(u"STD_PSN"_s, u"%"_s, 15).fmt(u"0.0,0;(0.0,0) %"_s).right());

    const double w = l.printableWidth();
    const double half = w / 2;
    const double right = half + 30;
    const Style label = Style().size(8);
    l.title()
        .text(0, 0, half, u"{PERUSAHAAN}"_s, Style().size(11).bold())
        .field(right, 0, 18, w - right, u"No. Doc"_s, u"{DOC_ISO}"_s, label)
        .text(0, 6, w, u"{NAMA_TRANSAKSI}"_s, Style().size(12).bold().center())
        .field(0, 13, 18, half, u"No. WO"_s, u"{NO_BUKTI}"_s, label)
        .field(right, 13, 18, w - right, u"No. Nota"_s, u"{NO_NOTA}"_s, Style().size(8).bold())
        .field(0, 17, 18, half, u"Tanggal"_s, u"{TGL|dd/mm/yyyy}"_s, label)
        .field(right, 17, 18, w - right, u"Shift/ Grup"_s, u"{SHIFT}/{GRUP}"_s, label)
        .field(0, 21, 18, half, u"Divisi"_s, u"{NAMA_DIVISI}"_s, label)
        .text(0, 26, w, u"Telah diproduksi barang-barang berikut :"_s, label)
        .height(31);
    l.summary()
        .text(0, 1, 16, u"Catatan :"_s, label)
        .text(16, 1, w - 16, u"{CATATAN}"_s, Style().size(8).wrap())
        .signatures(6, 3, 22)
        .height(30);
    l.pageFooter()
        .line(0, 0.5, w)
        .text(0, 1, half, u"{VUSER_CETAK}"_s, Style().size(7).italic())
        .text(half, 1, half, u"{DISTRIBUSI}"_s, Style().size(7).right());
    return l;
}

// The list of the browse tab ("&Print"): its own columns with totals, three signature boxes.
void browseLayout(report::BrowseReport& r) {
    using report::BrowseColumn;
    const QString kg = u"#,##0.##;(#,##0.##)"_s;
    r.columns = {
        BrowseColumn(u"NO_NOTA"_s, u"NO. NOTA"_s, 24),
        BrowseColumn(u"TGL"_s, u"TANGGAL"_s, 17, u"dd/mm/yyyy"_s),
        BrowseColumn(u"GRUP"_s, u"GRUP"_s, 12),
        BrowseColumn(u"KD_SUB_LOKASI"_s, u"MESIN"_s, 15),
        BrowseColumn(u"JML"_s, u"SPINDLE"_s, 14, kJumlah).right(),
        BrowseColumn(u"QTY4"_s, u"KPS"_s, 12, kKps).right(),
        BrowseColumn(u"KD_ITEM"_s, u"KODE"_s, 17),
        BrowseColumn(u"KETERANGAN"_s, u"NAMA BARANG"_s, 45),
        BrowseColumn(u"QTY2"_s, u"PCS"_s, 14, kPcs).right().sum(),
        BrowseColumn(u"QTY1"_s, u"KG"_s, 18, kg).right().sum(),
        BrowseColumn(u"QTY_STD"_s, u"KG STD"_s, 18, kg).right().sum(),
        BrowseColumn(u"STD_PSN"_s, u"(%)"_s, 13, kPersen).right(),
    };
    r.signatureCount = 3;
}

// The shared lists the line grid looks RPM and ISI up in; a code they do not know yet (a machine
// or item added since they were read) reads them again.
void ensureListed(DataSet* list, const QString& keyField, const QVariant& key) {
    if (list && (!list->isOpen() || list->find(keyField, key) < 0))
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

    // Browse: one row per line.
    d.browseView = u"vhasilsoftconesfrm"_s;
    d.browseOrder = SqlFragment::orderBy(
        {QStringLiteral("tgl"), QStringLiteral("ibukti"), QStringLiteral("ibukti_detail")});
    d.browseColumns = {
        column(u"NO_NOTA"_s, u"Nomer"_s, u"NOTA"_s, 16),
        column(u"TGL"_s, u"Tanggal"_s, u"NOTA"_s, 11, u"dd/mm/yyyy"_s),
        column(u"SHIFTGRUP"_s, u"Shift"_s, u"NOTA"_s, 4),
        column(u"KD_SUB_LOKASI"_s, u"Mesin"_s, u"MESIN TERPASANG"_s, 6),
        column(u"RPM"_s, u"Rpm"_s, u"MESIN TERPASANG"_s, 8),
        column(u"JML"_s, u"Jml"_s, u"MESIN TERPASANG"_s, 4, kJumlah),
        column(u"QTY4"_s, u"Kps"_s, u"MESIN TERPASANG"_s, 5, kKps),
        column(u"EFF"_s, u"Eff"_s, u"MESIN TERPASANG"_s, 10, kEff),
        column(u"QTY3"_s, u"TERPAKAI"_s, u"MESIN"_s, 9, kJumlah),
        column(u"KD_ITEM"_s, u"Kode"_s, u"BENANG"_s, 9),
        column(u"KETERANGAN"_s, u"Nama"_s, u"BENANG"_s, 20),
        column(u"RASIO"_s, u"Spring"_s, u"RASIO MASTER"_s, 7, kRasio),
        column(u"RASIO2"_s, u"isi"_s, u"RASIO MASTER"_s, 7, kRasio),
        column(u"QTY2"_s, u"Pcs"_s, u"QTY"_s, 6, kPcs),
        column(u"QTY1"_s, u"Hasil (Kg)"_s, u"QTY"_s, 11, kKg),
        column(u"QTY_STD"_s, u"Std (Kg)"_s, u"QTY"_s, 11, kKg),
        column(u"STD_PSN"_s, u"%"_s, u"QTY"_s, 6, kPersen),
        column(u"NO_LOT"_s, u"NO LOT"_s, QString(), 13),
        column(u"OPR_INSERT"_s, u"OPERATOR"_s, QString(), 13),
    };
    d.browseFooter = {{u"QTY2"_s, kPcs, {}}, {u"QTY1"_s, kKg, {}}};

    // Header.
    d.referenceCaption = u"No. Rencana Produksi"_s;
    d.notice = u">>> SEBELUM DIPOSTING, PASTIKAN RASIO ITEM DAN QTY SUDAH SESUAI !!!"_s;
    HeaderField shift = headerField(u"SHIFT"_s, u"Shift"_s, HeaderField::Editor::Choice);
    shift.choices = {u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s};
    HeaderField grup = headerField(u"GRUP"_s, u"Grup"_s, HeaderField::Editor::Choice);
    grup.choices = {u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s, u"G"_s};
    HeaderField krat = headerField(u"QTY_RESEP"_s, u"Berat Krat"_s, HeaderField::Editor::Number);
    krat.suffix = u"Kg"_s;
    krat.format = kKps;
    d.headerFields = {shift, grup, krat};
    d.headerDefaults = {{u"STATUS"_s, u"IN"_s}, {u"QTY_RESEP"_s, 1.8}, {u"KD_DIV"_s, u"311"_s}};

    // Lines, in the order of the input grid; new lines start with the quantities at 0. The
    // machine and the item are set by their lookups only, so that a line always carries the
    // figures of the machine and the stock of the item it names.
    d.lineColumns = {
        column(u"NO_MESIN"_s, u"Nomer"_s, u"MESIN"_s, 7).readonly(),
        column(u"MESIN"_s, u"Rpm"_s, u"MESIN"_s, 8)
            .lookup([] { return DMFrm ? DMFrm->QMesin : nullptr; }, u"NO_MESIN"_s,
                    u"KD_SUB_LOKASI"_s, u"SPESIFIKASI"_s),
        column(u"QTY3"_s, u"Spindle"_s, u"MESIN"_s, 7, kJumlah).readonly().byDefault(0),
        column(u"QTY4"_s, u"Kps"_s, u"MESIN"_s, 5, kKps).readonly().byDefault(0),
        column(u"KD_ITEM"_s, u"KODE"_s, QString(), 9).readonly(),
        column(u"KETERANGAN"_s, u"ITEM"_s, QString(), 18).readonly(),
        column(u"QTY7"_s, u"Qty (Kg)"_s, u"STOK"_s, 12, kKg).readonly(),
        column(u"QTY8"_s, u"Qty (Pcs)"_s, u"STOK"_s, 8, kPcs).readonly(),
        column(u"QTY5"_s, u"Krat"_s, u"PENIMBANGAN"_s, 5, kPcs).byDefault(0),
        column(u"QTY6"_s, u"Bruto (Kg)"_s, u"PENIMBANGAN"_s, 11, kKg).byDefault(0),
        column(u"RASIO"_s, u"Spring"_s, u"RASIO MASTER"_s, 7, kRasio).readonly(),
        column(u"RASIO2"_s, u"ISI"_s, u"RASIO MASTER"_s, 7, kRasio)
            .lookup([] { return DMFrm ? DMFrm->QItemAll : nullptr; }, u"KD_ITEM"_s, u"KD_ITEM"_s,
                    u"RASIO2"_s),
        column(u"QTY2"_s, u"Pcs"_s, u"QTY SPRING"_s, 5, kPcs).byDefault(0),
        column(u"QTY1"_s, u"Net (Kg)"_s, u"QTY SPRING"_s, 11, kKg).readonly().byDefault(0),
        column(u"RASIO3"_s, u"Rasio"_s, u"QTY SPRING"_s, 7, kRasio).calculated(rasio3),
        column(u"QTY_STANDAR"_s, u"Std (Kg)"_s, u"QTY SPRING"_s, 11, kKg).calculated(qtyStandar),
        column(u"STD_PSN"_s, u"%"_s, u"QTY SPRING"_s, 6, kPersen).calculated(stdPsn),
        column(u"OPR_INSERT"_s, u"OPERATOR"_s, QString(), 13),
        column(u"KD_ITEM2"_s, u"NO LOT"_s, QString(), 13).needed(),
        column(u"EFF"_s, u"EFF"_s, QString(), 10, kEff).calculated(eff),
    };
    d.lineChecks = {
        {u"STOK MINUS"_s, stokMinus},    // 1. nothing on a yarn whose stock is below zero
        {u"MELEBIHI"_s, melebihiStok},   // 2. no more pieces than available
        {u"NETTO"_s, beratBersih},       // 3. the net weight
        DocumentDef::rememberOperator(), // 4. the operator for the next line
        DocumentDef::checkBarang(),      // 5. an item,
        {u"QTY"_s, qtyDiisi},            //    a net weight,
        DocumentDef::checkLokasi(),      //    a place; then the lot, which the data layer asks
    };
    d.totalSql = u"select sum(qty5) as krat, sum(qty6) as kg, sum(qty2) as pcs "
                 "from korvan_db3.bukti_detail a where ibukti = :ibukti"_s;
    d.inputFooter = {
        {u"QTY5"_s, kPcs, u"KRAT"_s}, {u"QTY6"_s, kKg, u"KG"_s}, {u"QTY2"_s, kPcs, u"PCS"_s}};

    // Lookups. Machines and places share QLokasi, so both read it again on every entry; the
    // yarn is read again too, so that its figures are those of the moment.
    LineLookup mesin;
    mesin.field = u"NO_MESIN"_s;
    mesin.dataSet = [](DocumentForm& f) { return self(f).machines(); };
    mesin.columns = {{u"KD_SUB_LOKASI"_s, u"MESIN"_s},
                     {u"KD_BENANG"_s, u"BENANG"_s},
                     {u"SPESIFIKASI"_s, {}},
                     {u"JML"_s, {}},
                     {u"KPS"_s, {}},
                     {u"EFF"_s, {}}};
    mesin.reopenOnEntry = true;
    mesin.apply = [](DocumentForm& f, const DataSet& m, DataSet& line) {
        self(f).machineChosen(m, line);
    };

    LineLookup lokasi;
    lokasi.field = u"KD_SUB_LOKASI"_s;
    lokasi.dataSet = [](DocumentForm& f) { return self(f).places(); };
    lokasi.columns = {{u"KD_SUB_LOKASI"_s, u"LOKASI"_s}, {u"SPESIFIKASI"_s, u"KETERANGAN"_s}};
    lokasi.reopenOnEntry = true;
    lokasi.apply = [](DocumentForm&, const DataSet& place, DataSet& line) {
        line.setValue(u"KD_SUB_LOKASI"_s, place.value(u"KD_SUB_LOKASI"_s));
    };

    LineLookup item;
    item.field = u"KD_ITEM"_s;
    item.dataSet = [](DocumentForm& f) { return self(f).availableYarn(); };
    item.columns = {
        {u"NAMA_ITEM"_s, u"NAMA ITEM"_s}, {u"KD_ITEM"_s, u"KODE"_s},     {u"SATUAN"_s, {}},
        {u"RASIO"_s, u"Rasio Spring"_s},  {u"RASIO2"_s, u"Rasio ISI"_s}, {u"QTY"_s, u"QTY (Kg)"_s},
        {u"QTY2"_s, u"QTY (Pcs)"_s}};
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
    setWindowTitle(u"Hasil SoftCones"_s);
    auto make = [this](const QString& name, const QString& sql) {
        return ProductionCommon::readOnlyQuery(QMaster->database(), this, name, sql);
    };

    QLokasi = make(u"QLokasi"_s, u"select * from korvan_db3.vlokasiall "
                                 "where kd_lokasi=:pkd_lokasi and jns_lokasi=:pjns_lokasi"_s);
    QLokasi->field(u"KPS"_s).displayFormat = kKps;
    QLokasi->field(u"EFF"_s).displayFormat = kEff;

    // Every value typed or chosen is bound; the server function works the figures out.
    QItem = make(u"QItem"_s, u"select * from korvan_db3.fstok_softcone(:vjns_brg::text, "
                             ":vkd_benang::text, :psysdate::timestamp, :ibukti::bigint, "
                             ":pfilter::text)"_s);
    QItem->field(u"RASIO"_s).displayFormat = kRasio;
    QItem->field(u"RASIO2"_s).displayFormat = kRasio;
    QItem->field(u"QTY"_s).displayFormat = kKg;
    QItem->field(u"QTY2"_s).displayFormat = kPcs;
    QItem->field(u"NAMA_ITEM"_s).displayWidth = 30;
    QItem->field(u"QTY"_s).displayWidth = 12;

    QCetakMaster = make(u"QCetakMaster"_s, ProductionCommon::printHeaderSql());
    QCetakDetail =
        make(u"QCetakDetail"_s, u"select a.*, m.spesifikasi as mesin, i.rasio2 "
                                "from korvan_db3.bukti_detail a "
                                "left join korvan_db3.sub_lokasi m on m.kd_sub_lokasi = a.no_mesin "
                                "left join korvan_db3.item i on i.kd_item = a.kd_item "
                                "where a.ibukti = :ibukti order by a.ibukti_detail"_s);
    QCetakDetail->addCalculatedField(u"QTY_STANDAR"_s, qtyStandar);
    QCetakDetail->addCalculatedField(u"STD_PSN"_s, stdPsn);

    // The line's place is not a grid column: its lookup and its value sit beside the grid.
    BtnLokasi = new QPushButton(u"Lokasi"_s, this);
    BtnLokasi->setObjectName(u"BtnLokasi"_s);
    BtnLokasi->setAutoDefault(false);
    LblLokasi = new QLabel(this);
    LblLokasi->setObjectName(u"LblLokasi"_s);
    LblLokasi->setMinimumWidth(LblLokasi->fontMetrics().horizontalAdvance(u"10-00000 "_s));
    inputBand()->insertWidget(1, BtnLokasi);
    inputBand()->insertWidget(2, LblLokasi);
    connect(BtnLokasi, &QPushButton::clicked, this, [this] { openLineLookup(u"KD_SUB_LOKASI"_s); });
    connect(QDetail, &DataSet::currentRowChanged, this, &THasilSoftConesFrm::showLineLocation);
    connect(QDetail, &QAbstractItemModel::dataChanged, this, &THasilSoftConesFrm::showLineLocation);
    connect(QDetail, &QAbstractItemModel::modelReset, this, &THasilSoftConesFrm::showLineLocation);

    // RPM and ISI of the lines are looked up in the shared machine and item lists.
    if (DMFrm)
        for (DataSet* list : {DMFrm->QMesin, DMFrm->QItemAll})
            if (!list->isOpen())
                list->open();
}

void THasilSoftConesFrm::showLineLocation() {
    const bool line = QDetail->isOpen() && QDetail->currentRow() >= 0;
    LblLokasi->setText(line ? QDetail->text(u"KD_SUB_LOKASI"_s) : QString());
}

DataSet* THasilSoftConesFrm::machines() {
    QLokasi->setBind(u"pkd_lokasi"_s, KdLokasi());
    QLokasi->setBind(u"pjns_lokasi"_s, u"MESIN"_s);
    return QLokasi;
}

DataSet* THasilSoftConesFrm::places() {
    QLokasi->setBind(u"pkd_lokasi"_s, KdLokasi());
    QLokasi->setBind(u"pjns_lokasi"_s, u"LOKASI"_s);
    return QLokasi;
}

DataSet* THasilSoftConesFrm::availableYarn() {
    if (!JnsBrg().isEmpty())
        QItem->setBind(u"vjns_brg"_s, JnsBrg());
    QItem->setBind(u"vkd_benang"_s, m_kdBenang);
    QItem->setBind(u"psysdate"_s, QMaster->value(u"TGL"_s));
    QItem->setBind(u"ibukti"_s, QMaster->value(u"IBUKTI"_s));
    QItem->setBind(u"pfilter"_s, filterText());
    return QItem;
}

void THasilSoftConesFrm::machineChosen(const DataSet& machine, DataSet& line) {
    const QVariant code = machine.value(u"KD_SUB_LOKASI"_s);
    ensureListed(DMFrm ? DMFrm->QMesin : nullptr, u"KD_SUB_LOKASI"_s, code);
    line.setValue(u"NO_MESIN"_s, code);
    line.setValue(u"QTY3"_s, machine.value(u"JML"_s));
    line.setValue(u"QTY4"_s, machine.value(u"KPS"_s));
    m_kdBenang = machine.text(u"KD_BENANG"_s);
}

void THasilSoftConesFrm::itemChosen(const DataSet& item, DataSet& line) {
    const QVariant code = item.value(u"KD_ITEM"_s);
    ensureListed(DMFrm ? DMFrm->QItemAll : nullptr, u"KD_ITEM"_s, code);
    line.setValue(u"KD_ITEM"_s, code);
    line.setValue(u"KETERANGAN"_s, item.value(u"NAMA_ITEM"_s));
    line.setValue(u"RASIO"_s, item.value(u"RASIO"_s));
    line.setValue(u"KD_SATUAN"_s, item.value(u"KD_SATUAN"_s));
    line.setValue(u"QTY7"_s, item.value(u"QTY"_s));
    line.setValue(u"QTY8"_s, item.value(u"QTY2"_s));
}

std::optional<report::Printout> THasilSoftConesFrm::documentPrintout() {
    if (!ProductionCommon::openForDocument(*this, {QCetakMaster, QCetakDetail}))
        return std::nullopt;
    return ProductionCommon::documentPrintout(
        *this, documentLayout(), QCetakMaster, QCetakDetail,
        {
            {u"NAMA_TRANSAKSI"_s, QTransaksi->text(u"NAMA_TRANSAKSI"_s)},
            {u"NAMA_DIVISI"_s, QCetakMaster->text(u"NAMA_DIVISI"_s)},
            {u"CATATAN"_s, QCetakMaster->text(u"KETERANGAN"_s)},
        });
}
