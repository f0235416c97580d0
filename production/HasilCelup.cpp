/*
 * Describes the dyeing-result document "Hasil Celup" as a `DocumentDef` that `DocumentForm` builds
 * into its browse, header, line grid, lookups and printouts. The `HasilMesin` namespace supplies
 * the blocks shared by machine-result documents: browse columns and header, line columns, line
 * checks and totals, the machine lookup, the list report, the note layout and the HTML export
 * button. `definition()` joins these for division "312" and adds the item and colour lookups and
 * the hooks. On a line, the machine lookup copies the machine's count and capacity and remembers
 * its yarn code. The item lookup binds that yarn code to offer stock, and the efficiency column
 * divides the line's kilograms by the copied capacity.
 */
#include "production/HasilCelup.h"

#include "data/DMFrm.h"
#include "documents/DocumentBlocks.h"
#include "documents/StandardNote.h"
#include "reports/BrowseReport.h"
#include "reports/TableExport.h"
#include "widgets/DatePicker.h"
#include "widgets/DbGrid.h"

#include <QLocale>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace DocumentBlocks;

namespace {

const QString kJenis = u"JENIS"_s;

} // namespace

// --- rules -------------------------------------------------------------------------------------

namespace HasilCelupRules {

// Kilograms from pieces and the item's ratio, by the shared `byRatio` rule of the document blocks.
double dyedKg(double pieces, double ratio) {
    return DocumentBlocks::byRatio(pieces, ratio);
}

// The result is a percentage: 450 kg on a capacity of 500 gives 90. A capacity of zero or below
// gives no value instead of a division by zero.
std::optional<double> efficiency(double kg, double capacity) {
    if (capacity > 0)
        return kg * 100 / capacity;
    return std::nullopt;
}

} // namespace HasilCelupRules

// --- the definition --------------------------------------------------------------------------

namespace HasilMesin {

// The result note on the half sheet: a line per machine load, the totals, the note and the
// signatures.
report::Layout noteLayout(const QString& name) {
    using report::Column;
    // The note is small-print (7.5 pt) so that all nine columns fit on the half sheet.
    StandardNote n;
    n.name = name;
    n.fontSize = 7.5;
    n.numberWidth = 7;
    // Only the pieces and kilogram columns carry `sum()`, so the note's totals row covers just
    // those two.
    n.columns = {
        Column(u"NO_MESIN"_s, u"MESIN"_s, 15),
        Column(u"QTY3"_s, u"JML"_s, 10).fmt(DocFormat::Count).right(),
        Column(u"QTY4"_s, u"KPS"_s, 13).fmt(u"#,0.##"_s).right(),
        Column(u"KD_ITEM"_s, u"KODE"_s, 17),
        Column(u"KETERANGAN"_s, u"BENANG"_s, 40).wrapped(),
        Column(u"WARNA"_s, u"WARNA"_s, 25).wrapped(),
        Column(u"NO_BATCH"_s, u"BATCH"_s, 18),
        Column(u"QTY2"_s, u"PCS"_s, 18).fmt(DocFormat::NotePcs).right().sum(),
        Column(u"QTY1"_s, u"KG"_s, 27).fmt(DocFormat::NoteKg).right().sum(),
    };
    // The braces are filled from the header's fields. The first entry is flagged `true`, and TGL
    // is printed with the day-month-year pattern given after the bar.
    n.left = {{u"No. Nota"_s, u"{NO_NOTA}"_s, true},
              {u"No. WO"_s, u"{NO_BUKTI}"_s},
              {u"Divisi"_s, u"{NAMA_DIVISI}"_s}};
    n.right = {{u"Tanggal"_s, u"{TGL|dd mmm yyyy}"_s}, {u"Shift/ Grup"_s, u"{SHIFT}/{GRUP}"_s}};
    n.intro = u"Telah diproduksi barang-barang berikut :"_s;
    return n.layout();
}

// Two machine groups are shown: "MESIN TERPASANG" is the machine's own count and efficiency, and
// "MESIN TERPAKAI" is the count, capacity and efficiency recorded on the line.
QList<DocumentColumn> browseColumns() {
    const QString nota = u"NOTA"_s;
    const QString terpasang = u"MESIN TERPASANG"_s;
    const QString terpakai = u"MESIN TERPAKAI"_s;
    const QString benang = u"BENANG"_s;
    const QString qty = u"QTY"_s;
    return {
        column(u"NO_NOTA"_s, u"Nomer"_s, nota),
        column(u"TGL"_s, u"Tanggal"_s, nota, 11, DocFormat::Date),
        column(u"SHIFTGRUP"_s, u"Shift"_s, nota),
        column(u"KD_SUB_LOKASI"_s, u"Mesin"_s, terpasang),
        column(u"JML"_s, u"Jml"_s, terpasang, 0, DocFormat::Count),
        column(u"EFF"_s, u"Eff"_s, terpasang, 0, DocFormat::Eff),
        column(u"QTY3"_s, u"Jml"_s, terpakai, 0, DocFormat::Count),
        column(u"QTY4"_s, u"Kps"_s, terpakai, 0, DocFormat::Kps),
        column(u"EFF_MESIN"_s, u"Eff"_s, terpakai, 0, DocFormat::Eff),
        column(u"KD_ITEM"_s, u"Kode"_s, benang),
        column(u"KETERANGAN"_s, u"Nama"_s, benang, 24),
        column(u"RASIO"_s, u"RASIO"_s, benang, 0, DocFormat::Rasio),
        column(u"WARNA"_s, u"WARNA"_s, {}, 16),
        column(u"NO_BATCH"_s, u"NO BATCH"_s, {}, 10),
        column(u"QTY1"_s, u"Kg"_s, qty, 11, DocFormat::Kg2),
        column(u"QTY2"_s, u"Pcs"_s, qty, 0, DocFormat::Pcs),
        column(u"NO_LOT"_s, u"NO LOT"_s, {}, 14),
        column(u"JENIS"_s, u"JENIS"_s, {}, 13),
    };
}

void browseAndHeader(DocumentDef& d, const QString& kdDiv) {
    // The browse filters on the document date TGL, and posting runs the PO update procedure.
    d.variants.browseDate = DocumentVariants::BrowseDate::Tgl;
    d.variants.postAction = DocumentVariants::PostAction::ProcUpdatePo;
    // The second "&Export": the spreadsheet with the window's own title.
    d.variants.exportStyle = DocumentVariants::Export::SylkFull;

    // Rows sort by date, then document, then line, so a document's lines stay together and in
    // entry order.
    d.browseOrder = SqlFragment::orderBy({u"tgl"_s, u"ibukti"_s, u"ibukti_detail"_s});
    d.browseColumns = browseColumns();
    d.browseFooter = {{u"QTY1"_s, DocFormat::Kg2, {}}, {u"QTY2"_s, DocFormat::Pcs, {}}};

    // "Jenis Transaksi" can be chosen only while the date can: before the first line.
    d.referenceCaption = u"No. Rencana Produksi"_s;
    d.notice = u">>> SEBELUM DIPOSTING, PASTIKAN RASIO MASTER ITEM DAN QTY SUDAH SESUAI !!!"_s;
    // `withDate` ties the choice to the date field, so both can only be changed before the first
    // line is saved.
    HeaderField jenis = choice(kJenis, u"Jenis Transaksi"_s, {u"-"_s, u"PROSES ULANG"_s});
    jenis.withDate = true;
    d.headerFields = shiftAndGroup() << jenis;
    // A new document starts in the given division with kind "-" and status "IN".
    d.headerDefaults = {{u"KD_DIV"_s, kdDiv}, {kJenis, u"-"_s}, {u"STATUS"_s, u"IN"_s}};
}

LineColumns lineColumns() {
    const QString mesin = u"MESIN"_s;
    const QString qty = u"QTY"_s;
    const QString stok = u"STOK"_s;
    const QString warna = u"WARNA"_s;
    LineColumns c;
    // Machine, item, stock and ratio columns are read-only and filled by the lookups. Only colour,
    // batch, pieces and lot number are entered on the line.
    c.machine = {
        column(u"NO_MESIN"_s, u"Nomer"_s, mesin).readonly(),
        column(u"QTY3"_s, u"Jml"_s, mesin, 0, DocFormat::Count).readonly().byDefault(0),
        column(u"QTY4"_s, u"Kps"_s, mesin, 0, DocFormat::Kg2).readonly().byDefault(0),
    };
    c.item = {column(u"KD_ITEM"_s, u"KODE"_s).readonly(),
              column(u"KETERANGAN"_s, u"ITEM"_s, {}, 26).readonly()};
    c.stock = {column(u"QTY8"_s, u"Qty (Pcs)"_s, stok, 0, DocFormat::Pcs).readonly(),
               column(u"QTY7"_s, u"Qty (Kg)"_s, stok, 0, DocFormat::Kg2).readonly()};
    c.ratio = column(u"RASIO"_s, u"RASIO"_s, {}, 0, DocFormat::Rasio).readonly();
    c.colour = {column(u"KD_WARNA"_s, u"Kode"_s, warna).readonly(),
                column(u"WARNA"_s, u"Warna"_s, warna, 16)
                    .lookup([] { return DMFrm ? DMFrm->QWarna : nullptr; }, u"KD_WARNA"_s,
                            u"KD_WARNA"_s, u"WARNA"_s)};
    c.batch = column(u"NO_BATCH"_s, u"NO BATCH"_s, {}, 10);
    // Kilograms are read-only and start at 0. EFF is not stored but computed per row by
    // `efficiency`, and the lot number must be filled.
    c.result = {
        column(u"QTY2"_s, u"Pcs"_s, qty, 0, DocFormat::Pcs).byDefault(0),
        column(u"QTY1"_s, u"Kg"_s, qty, 0, DocFormat::Kg2).readonly().byDefault(0),
        column(u"EFF"_s, u"EFF"_s, {}, 0, DocFormat::Eff).calculated(efficiency),
        column(u"KD_ITEM2"_s, u"NO LOT"_s, {}, 22).needed(),
    };
    return c;
}

// The caller inserts its own columns after MESIN and after WARNA. Celup, for example, adds JML as
// "SPINDLE" after the machine and nothing after the colour.
std::function<void(report::BrowseReport&)>
listReport(const QList<report::BrowseColumn>& afterMachine,
           const QList<report::BrowseColumn>& afterColour) {
    using report::BrowseColumn;
    QList<BrowseColumn> columns{BrowseColumn(u"NO_NOTA"_s, u"NO. NOTA"_s, 23),
                                BrowseColumn(u"TGL"_s, u"TANGGAL"_s, 18, DocFormat::NoteDate),
                                BrowseColumn(u"GRUP"_s, u"GRUP"_s, 10),
                                BrowseColumn(u"KD_SUB_LOKASI"_s, u"MESIN"_s, 15)};
    columns << afterMachine << BrowseColumn(u"KETERANGAN"_s, u"NAMA BARANG"_s, 32)
            << BrowseColumn(u"WARNA"_s, u"WARNA"_s, 20) << afterColour
            << BrowseColumn(u"NO_LOT"_s, u"NO LOT"_s, 20)
            << BrowseColumn(u"QTY2"_s, u"PCS"_s, 13, DocFormat::Pcs).right().sum()
            << BrowseColumn(u"QTY1"_s, u"KG"_s, 16, DocFormat::ListQty).right().sum();
    // Pieces and kilograms are summed for the list's totals.
    return DocumentBlocks::listReport(columns);
}

DocumentButton exportHtmlButton() {
    DocumentButton html;
    html.name = u"BtnExportHtml"_s;
    html.text = u"&Export"_s;
    // The second "&Export" sits before the existing BtnExport, needs the export right, and writes
    // the browse as HTML.
    html.before = u"BtnExport"_s;
    html.right = DocumentButton::Right::Export;
    html.picture = u"EXPORT.Bmp"_s;
    html.clicked = [](DocumentForm& f) { f.exportBrowseHtml(); };
    return html;
}

void lineChecksAndTotals(DocumentDef& d) {
    const QStringList quantities{u"QTY2"_s, u"QTY1"_s};
    // The checks run in this order when a line is saved. The stock checks read QTY8 (stock pieces)
    // against the entered quantities, and kilograms are checked against pieces times RASIO before
    // the required fields.
    d.lineChecks = {
        stockNotNegative(u"QTY8"_s, quantities),
        notMoreThanStock(u"QTY2"_s, u"QTY8"_s, quantities),
        quantityByRatio(u"KG"_s, u"QTY1"_s, u"QTY2"_s, u"RASIO"_s),
        DocumentDef::checkBarang(),
        requiredPositive(u"QTY1"_s, u"QTY"_s),
        required(u"KD_WARNA"_s, u"WARNA"_s),
        required(u"NO_BATCH"_s, u"NO BATCH"_s),
        DocumentDef::checkLokasi(),
    };
    // The document totals are recomputed from its saved lines, keyed by `ibukti`.
    d.totalSql = u"select sum(qty2) as pcs, sum(qty1) as kg "
                 "from korvan_db3.bukti_detail a where ibukti = :ibukti"_s;
    d.inputFooter = {{u"QTY2"_s, DocFormat::Pcs, u"PCS"_s}, {u"QTY1"_s, DocFormat::Kg2, u"KG"_s}};
}

LineLookup machineLookup() {
    // Only sub-locations of the form's location whose kind is "MESIN" are offered, sorted by code,
    // and they are read again on every entry.
    LineLookup m =
        LineLookup::query(u"NO_MESIN"_s, u"QLokasi"_s,
                          u"select * from korvan_db3.vlokasiall "
                          "where kd_lokasi=:pkd_lokasi and jns_lokasi=:pjns_lokasi "
                          "order by kd_sub_lokasi"_s);
    m.binds = {LookupBind::kdLokasi(u"pkd_lokasi"_s),
               LookupBind::fixed(u"pjns_lokasi"_s, u"MESIN"_s)};
    m.columns = {{u"KD_SUB_LOKASI"_s, u"KODE"_s},
                 {u"SPESIFIKASI"_s, u"SPESIFIKASI"_s},
                 {u"KD_BENANG"_s, u"BENANG"_s},
                 {u"JML"_s, u"JML"_s},
                 {u"KPS"_s, u"KPS"_s},
                 {u"EFF"_s, u"EFF"_s, DocFormat::Eff}};
    m.reopenOnEntry = true;
    return m;
}

QVariant efficiency(const DataSet& ds, int row) {
    // Row by row, QTY1 (kilograms) is divided by QTY4 (the capacity copied from the machine). A
    // line with no capacity shows an empty cell.
    const auto e = HasilCelupRules::efficiency(ds.value(row, u"QTY1"_s).toDouble(),
                                               ds.value(row, u"QTY4"_s).toDouble());
    return e ? QVariant(*e) : QVariant();
}

} // namespace HasilMesin

DocumentDef THasilCelupFrm::definition() {
    DocumentDef d;
    // "312" becomes the KD_DIV default of each new header.
    HasilMesin::browseAndHeader(d, u"312"_s);
    d.exportTitle = u"HASIL PENCELUPAN"_s;
    d.browseView = u"vhasilcelupfrm"_s;

    // Lines. Machine, item and colour come from their lookups only; the batch is typed.
    const HasilMesin::LineColumns c = HasilMesin::lineColumns();
    // The line grid's column order follows this sequence: machine, item, stock, ratio, colour,
    // batch, result.
    d.lineColumns = c.machine + c.item + c.stock;
    d.lineColumns << c.ratio << c.colour << c.batch << c.result;

    // Saving a line, in this order; the lot number is the data layer's required field. Pieces
    // below zero would take dyed yarn back: not a result at all.
    HasilMesin::lineChecksAndTotals(d);

    // Lookups, each read again on every entry. The machine picked last decides the yarn kind the
    // item lookup offers.
    LineLookup mesinLookup = HasilMesin::machineLookup();
    // Picking a machine fills the line's machine number, count and capacity, and keeps its
    // KD_BENANG for the item lookup's `vkd_benang` bind.
    mesinLookup.copies = {
        {u"NO_MESIN"_s, u"KD_SUB_LOKASI"_s}, {u"QTY3"_s, u"JML"_s}, {u"QTY4"_s, u"KPS"_s}};
    mesinLookup.remember = {u"KD_BENANG"_s};

    // Stock comes from the `stok_celup` function. Each bind is cast to the parameter type, and the
    // header's date and document id take part in the stock computation.
    LineLookup barang =
        LineLookup::query(u"KD_ITEM"_s, u"QItem"_s,
                          u"select a.* from korvan_db3.stok_celup(:vjns_item::text, "
                          ":vjns_brg::text, :vkd_benang::text, :psysdate::timestamp, "
                          ":ibukti::bigint, :pfilter::text) a"_s);
    barang.binds = {
        LookupBind::of(u"vjns_item"_s,
                       [](const DocumentForm& f) {
                           // The department passed is the first further code when there is one,
                           // else the form's location (see `itemDepartment`).
                           return QVariant(static_cast<const THasilCelupFrm&>(f).itemDepartment());
                       }),
        LookupBind::jnsBrg(u"vjns_brg"_s),
        LookupBind::remembered(u"vkd_benang"_s, u"KD_BENANG"_s),
        LookupBind::header(u"psysdate"_s, u"TGL"_s),
        LookupBind::header(u"ibukti"_s, u"IBUKTI"_s),
    };
    barang.columns = {{u"NAMA_ITEM"_s, u"NAMA ITEM"_s},
                      {u"KD_ITEM"_s, u"KODE"_s},
                      {u"SATUAN"_s, u"SATUAN"_s},
                      {u"RASIO"_s, u"RASIO"_s, DocFormat::Rasio},
                      {u"QTY2"_s, u"QTY (Pcs)"_s, DocFormat::Pcs},
                      {u"QTY"_s, u"QTY (Kg)"_s, DocFormat::Kg2}};
    barang.filter = true;
    barang.reopenOnEntry = true;
    // The item's stock pieces and kilograms land in QTY8 and QTY7, which the stock checks read
    // when the line is saved.
    barang.copies = {{u"KD_ITEM"_s, u"KD_ITEM"_s},
                     {u"KETERANGAN"_s, u"NAMA_ITEM"_s},
                     {u"KD_SATUAN"_s, u"KD_SATUAN"_s},
                     {u"QTY8"_s, u"QTY2"_s},
                     {u"QTY7"_s, u"QTY"_s},
                     {u"RASIO"_s, u"RASIO"_s}};

    LineLookup warnaLookup;
    warnaLookup.field = u"KD_WARNA"_s;
    warnaLookup.dataSet = [](DocumentForm&) -> DataSet* {
        if (!DMFrm)
            return nullptr;
        // Another window may have turned the shared list to the old colour table.
        DMFrm->setWarnaTable(u"korvan_db3.warna_baru"_s);
        return DMFrm->QWarna;
    };
    warnaLookup.columns = {{u"WARNA"_s, u"WARNA"_s}, {u"KD_WARNA"_s, u"KODE"_s}};
    warnaLookup.reopenOnEntry = true;
    warnaLookup.copies = {{u"KD_WARNA"_s, u"KD_WARNA"_s}};
    d.lineLookups = {mesinLookup, barang, warnaLookup};

    d.buttons = {HasilMesin::exportHtmlButton()};

    // A new line's batch is the document's day.
    d.hooks.newLine = [](DocumentForm& f, DataSet& line) {
        const QDate day = f.QMaster->value(u"TGL"_s).toDateTime().date();
        line.setValue(u"NO_BATCH"_s, QLocale::c().toString(day, u"dd/MM/yy"_s));
    };
    // Both browse dates start at the server's day.
    d.hooks.firstShown = [](DocumentForm& f) {
        if (!DMFrm)
            return;
        // The shared date query is closed and reopened so it reads the server's current time
        // again.
        DataSet* now = DMFrm->QDateTime;
        now->close();
        // If the query cannot be opened, both browse dates keep whatever value they already had.
        if (now->open()) {
            const QDate today = now->value(u"VNOW"_s).toDateTime().date();
            f.TglAwal->setDate(today);
            f.TglAkhir->setDate(today);
        }
    };

    // Printouts.
    d.note.layout = [] { return HasilMesin::noteLayout(u"Hasil Celup"_s); };
    d.note.linesSql = noteLinesWithColour();
    // JML is printed as "SPINDLE" right after the machine, and nothing is added after the colour.
    d.listReport = HasilMesin::listReport(
        {report::BrowseColumn(u"JML"_s, u"SPINDLE"_s, 14, DocFormat::Count).right()}, {});
    return d;
}

// --- the window ------------------------------------------------------------------------------

THasilCelupFrm::THasilCelupFrm(QWidget* parent) : DocumentForm(definition(), parent) {
    setWindowTitle(u"Hasil Celup"_s);
    // The names match the lookups' data set names given in `definition()`.
    QItem = lookupData(u"QItem"_s);
    QLokasi = lookupData(u"QLokasi"_s);
    // Found by the name set in `exportHtmlButton`.
    BtnExportHtml = widget<QPushButton>(u"BtnExportHtml"_s);
    // The colour names of the lines come from the shared colour list.
    if (DMFrm && !DMFrm->QWarna->isOpen())
        DMFrm->QWarna->open();
}

QString THasilCelupFrm::itemDepartment() const {
    // For example, further codes starting with "30" give "30". An empty list, or an empty first
    // code, gives `KdLokasi()`.
    const QString first = furtherCodes().value(0);
    return first.isEmpty() ? KdLokasi() : first;
}

bool THasilCelupFrm::exportHtml() {
    return exportBrowseHtml();
}
