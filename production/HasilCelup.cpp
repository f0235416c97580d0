#include "production/HasilCelup.h"

#include "data/DMFrm.h"
#include "data/Messages.h"
#include "production/ProductionCommon.h"
#include "reports/BrowseReport.h"
#include "reports/TableExport.h"
#include "widgets/DatePicker.h"
#include "widgets/DbGrid.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLocale>
#include <QPushButton>
#include <cmath>

namespace {

const QString kKg = QStringLiteral("#,0.00;-#,0.00;-");
const QString kPcs = QStringLiteral("#,0;-#,0;-");
const QString kEff = QStringLiteral("0.0,0 %");
const QString kRasio = QStringLiteral("#,0.0000");
const QString kJenis = QStringLiteral("JENIS");

THasilCelupFrm& self(DocumentForm& form) {
    return static_cast<THasilCelupFrm&>(form);
}

QVariant eff(const DataSet& ds, int row) {
    const auto e = HasilCelupRules::efficiency(ds.value(row, QStringLiteral("QTY1")).toDouble(),
                                               ds.value(row, QStringLiteral("QTY4")).toDouble());
    return e ? QVariant(*e) : QVariant();
}

HeaderField choice(const QString& field, const QString& caption, const QStringList& choices) {
    HeaderField f;
    f.field = field;
    f.caption = caption;
    f.editor = HeaderField::Editor::Choice;
    f.choices = choices;
    return f;
}

void clearQuantities(DataSet& line) {
    line.setValue(QStringLiteral("QTY2"), 0);
    line.setValue(QStringLiteral("QTY1"), 0);
}

// A check that refuses with `message` when the field is empty.
DocumentCheck required(const QString& field, const QString& message) {
    return {field, [field, message](DocumentForm&, DataSet& line) {
                if (!line.isBlank(field))
                    return true;
                Messages::warning(message);
                return false;
            }};
}

// The box layout that holds `widget`, searched from `layout` down.
QBoxLayout* layoutHolding(QLayout* layout, QWidget* widget) {
    if (!layout)
        return nullptr;
    if (layout->indexOf(widget) >= 0)
        return qobject_cast<QBoxLayout*>(layout);
    for (int i = 0; i < layout->count(); ++i)
        if (QBoxLayout* found = layoutHolding(layout->itemAt(i)->layout(), widget))
            return found;
    return nullptr;
}

// --- printouts -----------------------------------------------------------------------------

// A caption that carries its own colon, and its value beside it.
report::Band& captioned(report::Band& band, double x, double y, double labelWidth, double width,
                        const QString& caption, const QString& value, const report::Style& style) {
    return band.text(x, y, labelWidth, caption, style)
        .text(x + labelWidth, y, width - labelWidth, value, style);
}

// The result note on the half sheet: a line per machine load, the totals, the note and the
// signatures.
report::Layout documentLayout() {
    using report::Column;
    using report::Style;
    report::Layout l;
    l.name = QStringLiteral("Hasil Celup");
    l.paper = report::PaperA5;
    l.fontSize = 7.5;
    l.column(Column::number(QStringLiteral("NO"), 7))
        .column(Column(QStringLiteral("NO_MESIN"), QStringLiteral("MESIN"), 15))
        .column(Column(QStringLiteral("QTY3"), QStringLiteral("JML"), 10)
                    .fmt(QStringLiteral("#,#"))
                    .right())
        .column(Column(QStringLiteral("QTY4"), QStringLiteral("KPS"), 13)
                    .fmt(QStringLiteral("#,0.##"))
                    .right())
        .column(Column(QStringLiteral("KD_ITEM"), QStringLiteral("KODE"), 17))
        .column(Column(QStringLiteral("KETERANGAN"), QStringLiteral("BENANG"), 40).wrapped())
        .column(Column(QStringLiteral("WARNA"), QStringLiteral("WARNA"), 25).wrapped())
        .column(Column(QStringLiteral("NO_BATCH"), QStringLiteral("BATCH"), 18))
        .column(Column(QStringLiteral("QTY2"), QStringLiteral("PCS"), 18)
                    .fmt(QStringLiteral("#,0;-#,0"))
                    .right()
                    .sum())
        .column(Column(QStringLiteral("QTY1"), QStringLiteral("KG"), 27)
                    .fmt(QStringLiteral("0.0,0;(0.0,0);-"))
                    .right()
                    .sum());

    const double w = l.printableWidth();
    const double half = w / 2;
    const double right = half + 25;
    const Style label = Style().size(8);
    report::Band& title = l.title();
    title.text(0, 0, half, QStringLiteral("{PERUSAHAAN}"), Style().size(11).bold());
    captioned(title, right, 0, 22, w - right, QStringLiteral("No. Doc :"),
              QStringLiteral("{DOC_ISO}"), label);
    title.text(0, 6, w, QStringLiteral("{NAMA_TRANSAKSI}"), Style().size(12).bold().center())
        .text(0, 11.5, w, QStringLiteral("Model : {PREFIX}"), Style().size(7).center())
        .field(0, 16, 20, half, QStringLiteral("No. Nota"), QStringLiteral("{NO_NOTA}"),
               Style().size(8).bold())
        .field(0, 20, 20, half, QStringLiteral("No. WO"), QStringLiteral("{NO_BUKTI}"), label)
        .field(0, 24, 20, half, QStringLiteral("Divisi"), QStringLiteral("{NAMA_DIVISI}"), label);
    captioned(title, right, 16, 22, w - right, QStringLiteral("Tanggal :"),
              QStringLiteral("{TGL|dd mmm yyyy}"), label);
    captioned(title, right, 20, 22, w - right, QStringLiteral("Shift/ Grup :"),
              QStringLiteral("{SHIFT}/{GRUP}"), label);
    title.text(0, 29, w, QStringLiteral("Telah diproduksi barang-barang berikut :"), label)
        .height(34);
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
    const QString kgList = QStringLiteral("#,##0.##;(#,##0.##)");
    r.columns = {
        BrowseColumn(QStringLiteral("NO_NOTA"), QStringLiteral("NO. NOTA"), 23),
        BrowseColumn(QStringLiteral("TGL"), QStringLiteral("TANGGAL"), 18,
                     QStringLiteral("dd mmm yyyy")),
        BrowseColumn(QStringLiteral("GRUP"), QStringLiteral("GRUP"), 10),
        BrowseColumn(QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("MESIN"), 15),
        BrowseColumn(QStringLiteral("JML"), QStringLiteral("SPINDLE"), 14, QStringLiteral("#,#"))
            .right(),
        BrowseColumn(QStringLiteral("KETERANGAN"), QStringLiteral("NAMA BARANG"), 32),
        BrowseColumn(QStringLiteral("WARNA"), QStringLiteral("WARNA"), 20),
        BrowseColumn(QStringLiteral("NO_LOT"), QStringLiteral("NO LOT"), 20),
        BrowseColumn(QStringLiteral("QTY2"), QStringLiteral("PCS"), 13, kPcs).right().sum(),
        BrowseColumn(QStringLiteral("QTY1"), QStringLiteral("KG"), 16, kgList).right().sum(),
    };
    r.signatureCount = 3;
}

} // namespace

// --- rules -------------------------------------------------------------------------------------

namespace HasilCelupRules {

double dyedKg(double pieces, double ratio) {
    if (pieces == 0)
        return 0;
    return std::round(pieces * ratio * 10000) / 10000;
}

std::optional<double> efficiency(double kg, double capacity) {
    if (capacity > 0)
        return kg * 100 / capacity;
    return std::nullopt;
}

} // namespace HasilCelupRules

// --- the definition --------------------------------------------------------------------------

DocumentDef THasilCelupFrm::definition() {
    DocumentDef d;
    d.variants.browseDate = DocumentVariants::BrowseDate::Tgl;
    d.variants.postAction = DocumentVariants::PostAction::ProcUpdatePo;
    // The second "&Export": the spreadsheet with the window's own title.
    d.variants.exportStyle = DocumentVariants::Export::SylkFull;
    d.exportTitle = QStringLiteral("HASIL PENCELUPAN");

    // Browse.
    d.browseView = QStringLiteral("vhasilcelupfrm");
    d.browseOrder = SqlFragment::orderBy(
        {QStringLiteral("tgl"), QStringLiteral("ibukti"), QStringLiteral("ibukti_detail")});
    const QString nota = QStringLiteral("NOTA");
    const QString terpasang = QStringLiteral("MESIN TERPASANG");
    const QString terpakai = QStringLiteral("MESIN TERPAKAI");
    const QString benang = QStringLiteral("BENANG");
    const QString qty = QStringLiteral("QTY");
    d.browseColumns = {
        {QStringLiteral("NO_NOTA"), QStringLiteral("Nomer"), nota},
        DocumentColumn(QStringLiteral("TGL"), QStringLiteral("Tanggal"), nota,
                       QStringLiteral("dd/mm/yyyy"))
            .chars(11),
        {QStringLiteral("SHIFTGRUP"), QStringLiteral("Shift"), nota},
        {QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("Mesin"), terpasang},
        {QStringLiteral("JML"), QStringLiteral("Jml"), terpasang, QStringLiteral("#,#")},
        {QStringLiteral("EFF"), QStringLiteral("Eff"), terpasang, kEff},
        {QStringLiteral("QTY3"), QStringLiteral("Jml"), terpakai, QStringLiteral("#,#")},
        {QStringLiteral("QTY4"), QStringLiteral("Kps"), terpakai, QStringLiteral("#,0.00")},
        {QStringLiteral("EFF_MESIN"), QStringLiteral("Eff"), terpakai, kEff},
        {QStringLiteral("KD_ITEM"), QStringLiteral("Kode"), benang},
        DocumentColumn(QStringLiteral("KETERANGAN"), QStringLiteral("Nama"), benang).chars(24),
        {QStringLiteral("RASIO"), QStringLiteral("RASIO"), benang, kRasio},
        DocumentColumn(QStringLiteral("WARNA"), QStringLiteral("WARNA")).chars(16),
        DocumentColumn(QStringLiteral("NO_BATCH"), QStringLiteral("NO BATCH")).chars(10),
        DocumentColumn(QStringLiteral("QTY1"), QStringLiteral("Kg"), qty, kKg).chars(11),
        {QStringLiteral("QTY2"), QStringLiteral("Pcs"), qty, kPcs},
        DocumentColumn(QStringLiteral("NO_LOT"), QStringLiteral("NO LOT")).chars(14),
        DocumentColumn(QStringLiteral("JENIS"), QStringLiteral("JENIS")).chars(13),
    };
    d.browseFooter = {{QStringLiteral("QTY1"), kKg, {}}, {QStringLiteral("QTY2"), kPcs, {}}};

    // Header.
    d.referenceCaption = QStringLiteral("No. Rencana Produksi");
    d.notice = QStringLiteral(
        ">>> SEBELUM DIPOSTING, PASTIKAN RASIO MASTER ITEM DAN QTY SUDAH SESUAI !!!");
    d.headerFields = {
        choice(QStringLiteral("SHIFT"), QStringLiteral("Shift"),
               {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                QStringLiteral("4")}),
        choice(QStringLiteral("GRUP"), QStringLiteral("Grup"),
               {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G")}),
        choice(kJenis, QStringLiteral("Jenis Transaksi"),
               {QStringLiteral("-"), QStringLiteral("PROSES ULANG")}),
    };
    d.headerDefaults = {{QStringLiteral("KD_DIV"), QStringLiteral("312")},
                        {kJenis, QStringLiteral("-")},
                        {QStringLiteral("STATUS"), QStringLiteral("IN")}};

    // Lines. Machine, item and colour come from their lookups only.
    const QString mesin = QStringLiteral("MESIN");
    const QString stok = QStringLiteral("STOK");
    const QString warna = QStringLiteral("WARNA");
    d.lineColumns = {
        DocumentColumn(QStringLiteral("NO_MESIN"), QStringLiteral("Nomer"), mesin).readonly(),
        DocumentColumn(QStringLiteral("QTY3"), QStringLiteral("Jml"), mesin, QStringLiteral("#,#"))
            .readonly()
            .byDefault(0),
        DocumentColumn(QStringLiteral("QTY4"), QStringLiteral("Kps"), mesin,
                       QStringLiteral("#,0.00;-#,0.00;-"))
            .readonly()
            .byDefault(0),
        DocumentColumn(QStringLiteral("KD_ITEM"), QStringLiteral("KODE")).readonly(),
        DocumentColumn(QStringLiteral("KETERANGAN"), QStringLiteral("ITEM")).readonly().chars(26),
        DocumentColumn(QStringLiteral("QTY8"), QStringLiteral("Qty (Pcs)"), stok, kPcs).readonly(),
        DocumentColumn(QStringLiteral("QTY7"), QStringLiteral("Qty (Kg)"), stok, kKg).readonly(),
        DocumentColumn(QStringLiteral("RASIO"), QStringLiteral("RASIO"), QString(), kRasio)
            .readonly(),
        DocumentColumn(QStringLiteral("KD_WARNA"), QStringLiteral("Kode"), warna).readonly(),
        DocumentColumn(QStringLiteral("WARNA"), QStringLiteral("Warna"), warna)
            .lookup([] { return DMFrm ? DMFrm->QWarna : nullptr; }, QStringLiteral("KD_WARNA"),
                    QStringLiteral("KD_WARNA"), QStringLiteral("WARNA"))
            .chars(16),
        DocumentColumn(QStringLiteral("NO_BATCH"), QStringLiteral("NO BATCH")).chars(10),
        DocumentColumn(QStringLiteral("QTY2"), QStringLiteral("Pcs"), qty, kPcs).byDefault(0),
        DocumentColumn(QStringLiteral("QTY1"), QStringLiteral("Kg"), qty, kKg)
            .readonly()
            .byDefault(0),
        DocumentColumn(QStringLiteral("EFF"), QStringLiteral("EFF"), QString(), kEff)
            .calculated(eff),
        DocumentColumn(QStringLiteral("KD_ITEM2"), QStringLiteral("NO LOT")).needed().chars(22),
    };

    // Saving a line, in this order; the lot number is the data layer's required field.
    d.lineChecks = {
        {QStringLiteral("STOK MINUS"),
         [](DocumentForm&, DataSet& line) {
             if (line.number(QStringLiteral("QTY8")) >= 0)
                 return true;
             Messages::warning(QStringLiteral("QTY STOK MINUS, ANDA TIDAK BISA ENTRY !!!"));
             clearQuantities(line);
             return false;
         }},
        // More pieces than available: they are to be entered again; the save then stops at
        // "QTY harus diisi !".
        {QStringLiteral("MELEBIHI"),
         [](DocumentForm&, DataSet& line) {
             if (line.number(QStringLiteral("QTY8")) < line.number(QStringLiteral("QTY2"))) {
                 Messages::warning(
                     QStringLiteral("QTY HASIL MELEBIHI QTY STOK, SILAHKAN DI ENTRY ULANG !!!"));
                 clearQuantities(line);
             }
             return true;
         }},
        {QStringLiteral("KG"),
         [](DocumentForm&, DataSet& line) {
             return line.setValue(QStringLiteral("QTY1"),
                                  HasilCelupRules::dyedKg(line.number(QStringLiteral("QTY2")),
                                                          line.number(QStringLiteral("RASIO"))));
         }},
        DocumentDef::checkBarang(),
        // Pieces below zero would take dyed yarn back: not a result at all.
        {QStringLiteral("QTY"),
         [](DocumentForm&, DataSet& line) {
             if (line.number(QStringLiteral("QTY1")) > 0)
                 return true;
             Messages::warning(QStringLiteral("QTY harus diisi !"));
             return false;
         }},
        required(QStringLiteral("KD_WARNA"), QStringLiteral("WARNA harus diisi !")),
        required(QStringLiteral("NO_BATCH"), QStringLiteral("NO BATCH harus diisi !")),
        DocumentDef::checkLokasi(),
    };
    d.totalSql = QStringLiteral("select sum(qty2) as pcs, sum(qty1) as kg "
                                "from korvan_db3.bukti_detail a where ibukti = :ibukti");
    d.inputFooter = {{QStringLiteral("QTY2"), kPcs, QStringLiteral("PCS")},
                     {QStringLiteral("QTY1"), kKg, QStringLiteral("KG")}};

    // Lookups, each read again on every entry.
    LineLookup mesinLookup;
    mesinLookup.field = QStringLiteral("NO_MESIN");
    mesinLookup.dataSet = [](DocumentForm& f) { return self(f).machines(); };
    mesinLookup.columns = {{QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("KODE")},
                           {QStringLiteral("SPESIFIKASI"), QStringLiteral("SPESIFIKASI")},
                           {QStringLiteral("KD_BENANG"), QStringLiteral("BENANG")},
                           {QStringLiteral("JML"), QStringLiteral("JML")},
                           {QStringLiteral("KPS"), QStringLiteral("KPS")},
                           {QStringLiteral("EFF"), QStringLiteral("EFF")}};
    mesinLookup.reopenOnEntry = true;
    mesinLookup.apply = [](DocumentForm& f, const DataSet& machine, DataSet& line) {
        self(f).machineChosen(machine, line);
    };

    LineLookup barang;
    barang.field = QStringLiteral("KD_ITEM");
    barang.dataSet = [](DocumentForm& f) { return self(f).dyeableStock(); };
    barang.columns = {{QStringLiteral("NAMA_ITEM"), QStringLiteral("NAMA ITEM")},
                      {QStringLiteral("KD_ITEM"), QStringLiteral("KODE")},
                      {QStringLiteral("SATUAN"), QStringLiteral("SATUAN")},
                      {QStringLiteral("RASIO"), QStringLiteral("RASIO")},
                      {QStringLiteral("QTY2"), QStringLiteral("QTY (Pcs)")},
                      {QStringLiteral("QTY"), QStringLiteral("QTY (Kg)")}};
    barang.filter = true;
    barang.reopenOnEntry = true;
    barang.apply = [](DocumentForm&, const DataSet& item, DataSet& line) {
        line.setValue(QStringLiteral("KD_ITEM"), item.value(QStringLiteral("KD_ITEM")));
        line.setValue(QStringLiteral("KETERANGAN"), item.value(QStringLiteral("NAMA_ITEM")));
        line.setValue(QStringLiteral("KD_SATUAN"), item.value(QStringLiteral("KD_SATUAN")));
        line.setValue(QStringLiteral("QTY8"), item.value(QStringLiteral("QTY2")));
        line.setValue(QStringLiteral("QTY7"), item.value(QStringLiteral("QTY")));
        line.setValue(QStringLiteral("RASIO"), item.value(QStringLiteral("RASIO")));
    };

    LineLookup warnaLookup;
    warnaLookup.field = QStringLiteral("KD_WARNA");
    warnaLookup.dataSet = [](DocumentForm& f) { return self(f).colours(); };
    warnaLookup.columns = {{QStringLiteral("WARNA"), QStringLiteral("WARNA")},
                           {QStringLiteral("KD_WARNA"), QStringLiteral("KODE")}};
    warnaLookup.reopenOnEntry = true;
    warnaLookup.apply = [](DocumentForm&, const DataSet& colour, DataSet& line) {
        line.setValue(QStringLiteral("KD_WARNA"), colour.value(QStringLiteral("KD_WARNA")));
    };
    d.lineLookups = {mesinLookup, barang, warnaLookup};

    // A new line's batch is the document's day.
    d.hooks.newLine = [](DocumentForm& f, DataSet& line) {
        const QDate day = f.QMaster->value(QStringLiteral("TGL")).toDateTime().date();
        line.setValue(QStringLiteral("NO_BATCH"),
                      QLocale::c().toString(day, QStringLiteral("dd/MM/yy")));
    };
    d.hooks.documentPrintout = [](DocumentForm& f) { return self(f).documentPrintout(); };
    d.hooks.browseReport = browseLayout;
    return d;
}

// --- the window ------------------------------------------------------------------------------

THasilCelupFrm::THasilCelupFrm(QWidget* parent) : DocumentForm(definition(), parent) {
    setWindowTitle(QStringLiteral("Hasil Celup"));
    auto make = [this](const QString& name, const QString& sql) {
        return ProductionCommon::readOnlyQuery(QMaster->database(), this, name, sql);
    };
    QItem = make(QStringLiteral("QItem"),
                 QStringLiteral("select a.* from korvan_db3.stok_celup(:vjns_item::text, "
                                ":vjns_brg::text, :vkd_benang::text, :psysdate::timestamp, "
                                ":ibukti::bigint, :pfilter::text) a"));
    QItem->field(QStringLiteral("RASIO")).displayFormat = kRasio;
    QItem->field(QStringLiteral("QTY")).displayFormat = kKg;
    QItem->field(QStringLiteral("QTY2")).displayFormat = kPcs;

    QLokasi = make(QStringLiteral("QLokasi"),
                   QStringLiteral("select * from korvan_db3.vlokasiall "
                                  "where kd_lokasi=:pkd_lokasi and jns_lokasi=:pjns_lokasi "
                                  "order by kd_sub_lokasi"));
    QLokasi->field(QStringLiteral("EFF")).displayFormat = kEff;

    QCetakMaster = make(QStringLiteral("QCetakMaster"), ProductionCommon::printHeaderSql());
    QCetakDetail =
        make(QStringLiteral("QCetakDetail"),
             QStringLiteral("select a.*, coalesce(w.warna, w2.warna) as warna "
                            "from korvan_db3.bukti_detail a "
                            "left join korvan_db3.warna_baru w on w.kd_warna = a.kd_warna "
                            "left join korvan_db3.warna w2 on w2.kd_warna = a.kd_warna "
                            "where a.ibukti = :ibukti order by a.ibukti_detail"));

    // "Jenis Transaksi" can be chosen only while the date can: before the first line.
    EdTgl->installEventFilter(this);
    if (QWidget* jenis = headerEditor(kJenis))
        jenis->installEventFilter(this);

    // The first "&Export", before the window's spreadsheet export, shown with the same right.
    BtnExportHtml = new QPushButton(QStringLiteral("&Export"), BtnExport->parentWidget());
    BtnExportHtml->setObjectName(QStringLiteral("BtnExportHtml"));
    BtnExportHtml->setAutoDefault(false);
    BtnExportHtml->setIcon(BtnExport->icon());
    if (QBoxLayout* footer = layoutHolding(BtnExport->parentWidget()->layout(), BtnExport))
        footer->insertWidget(footer->indexOf(BtnExport), BtnExportHtml);
    BtnExportHtml->setVisible(BtnExport->isVisibleTo(BtnExport->parentWidget()));
    BtnExport->installEventFilter(this);
    connect(BtnExportHtml, &QPushButton::clicked, this, &THasilCelupFrm::exportHtml);

    // The colour names of the lines come from the shared colour list.
    if (DMFrm && !DMFrm->QWarna->isOpen())
        DMFrm->QWarna->open();
}

QString THasilCelupFrm::itemDepartment() const {
    const QString first = furtherCodes().value(0);
    return first.isEmpty() ? KdLokasi() : first;
}

void THasilCelupFrm::showEvent(QShowEvent* event) {
    DocumentForm::showEvent(event);
    if (m_shown || !DMFrm)
        return;
    m_shown = true;
    // Both browse dates start at the server's day.
    DataSet* now = DMFrm->QDateTime;
    now->close();
    if (now->open()) {
        const QDate today = now->value(QStringLiteral("VNOW")).toDateTime().date();
        TglAwal->setDate(today);
        TglAkhir->setDate(today);
    }
}

bool THasilCelupFrm::eventFilter(QObject* watched, QEvent* event) {
    QWidget* jenis = headerEditor(kJenis);
    if (event->type() == QEvent::EnabledChange && jenis && (watched == EdTgl || watched == jenis)) {
        if (jenis->isEnabled() != EdTgl->isEnabled())
            jenis->setEnabled(EdTgl->isEnabled());
    } else if (watched == BtnExport &&
               (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
        BtnExportHtml->setVisible(event->type() == QEvent::ShowToParent);
    }
    return DocumentForm::eventFilter(watched, event);
}

DataSet* THasilCelupFrm::dyeableStock() {
    QItem->setBind(QStringLiteral("vjns_item"), itemDepartment());
    QItem->setBind(QStringLiteral("vjns_brg"), JnsBrg());
    QItem->setBind(QStringLiteral("vkd_benang"), m_kdBenang);
    QItem->setBind(QStringLiteral("psysdate"), QMaster->value(QStringLiteral("TGL")));
    QItem->setBind(QStringLiteral("ibukti"), QMaster->value(QStringLiteral("IBUKTI")));
    QItem->setBind(QStringLiteral("pfilter"), filterText());
    return QItem;
}

DataSet* THasilCelupFrm::machines() {
    QLokasi->setBind(QStringLiteral("pkd_lokasi"), KdLokasi());
    QLokasi->setBind(QStringLiteral("pjns_lokasi"), QStringLiteral("MESIN"));
    return QLokasi;
}

DataSet* THasilCelupFrm::colours() {
    if (!DMFrm)
        return nullptr;
    // Another window may have turned the shared list to the old colour table.
    DMFrm->setWarnaTable(QStringLiteral("korvan_db3.warna_baru"));
    return DMFrm->QWarna;
}

void THasilCelupFrm::machineChosen(const DataSet& machine, DataSet& line) {
    line.setValue(QStringLiteral("NO_MESIN"), machine.value(QStringLiteral("KD_SUB_LOKASI")));
    line.setValue(QStringLiteral("QTY3"), machine.value(QStringLiteral("JML")));
    line.setValue(QStringLiteral("QTY4"), machine.value(QStringLiteral("KPS")));
    m_kdBenang = machine.text(QStringLiteral("KD_BENANG"));
    QItem->close(); // the next opening lists the items of this yarn kind
}

bool THasilCelupFrm::exportHtml() {
    if (!readWholeBrowse())
        return false;
    report::ExportRequest r;
    r.format = report::ExportFormat::Html;
    r.model = QBrowse->isOpen() ? QBrowse : nullptr;
    QVariantList footer;
    for (const QString& field : wwDBGrid2->visibleFields()) {
        r.columns << report::ExportColumn{field, wwDBGrid2->titleOf(field), QString()};
        footer << wwDBGrid2->footerText(field);
    }
    r.footer = footer;
    const QString period = TglAwal->text() + QStringLiteral(" sd ") + TglAkhir->text();
    r.title = headerPanel();
    r.subtitle = period;
    r.subtitleSize = 1;
    r.askToOpen = true;
    r.failureText = QStringLiteral("Ekspor Data Gagal !");
    r.fileName = headerPanel() + QStringLiteral(" ") + period + QStringLiteral(".html");
    return report::exportTable(this, r);
}

std::optional<report::Printout> THasilCelupFrm::documentPrintout() {
    if (!ProductionCommon::openForDocument(*this, {QCetakMaster, QCetakDetail}))
        return std::nullopt;
    return ProductionCommon::documentPrintout(
        *this, documentLayout(), QCetakMaster, QCetakDetail,
        {
            {QStringLiteral("NAMA_TRANSAKSI"), QTransaksi->text(QStringLiteral("NAMA_TRANSAKSI"))},
            {QStringLiteral("PREFIX"), QTransaksi->text(QStringLiteral("PREFIX"))},
            {QStringLiteral("NAMA_DIVISI"), QCetakMaster->text(QStringLiteral("NAMA_DIVISI"))},
            {QStringLiteral("CATATAN"), QCetakMaster->text(QStringLiteral("KETERANGAN"))},
        });
}
