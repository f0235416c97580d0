#include "production/HasilPengering.h"

#include "data/DMFrm.h"
#include "documents/DocumentBlocks.h"
#include "documents/StandardNote.h"
#include "production/HasilCelup.h"
#include "reports/BrowseReport.h"
#include "reports/TableExport.h"
#include "widgets/DatePicker.h"
#include "widgets/DbGrid.h"

#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace DocumentBlocks;

namespace {

const QString kJenis = u"JENIS"_s;

void zero(DataSet& line, const QStringList& fields) {
    for (const QString& f : fields)
        line.setValue(f, 0);
}

report::Layout noteLayout() {
    using report::Column;
    StandardNote n;
    n.name = u"Hasil Pengeringan"_s;
    n.fontSize = 7.5;
    n.numberWidth = 7;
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
    n.left = {{u"No. Nota"_s, u"{NO_NOTA}"_s, true},
              {u"No. WO"_s, u"{NO_BUKTI}"_s},
              {u"Divisi"_s, u"{NAMA_DIVISI}"_s}};
    n.right = {{u"Tanggal"_s, u"{TGL|dd mmm yyyy}"_s}, {u"Shift/ Grup"_s, u"{SHIFT}/{GRUP}"_s}};
    n.intro = u"Telah diproduksi barang-barang berikut :"_s;
    return n.layout();
}

} // namespace

DocumentDef THasilPengeringFrm::definition() {
    DocumentDef d;
    d.variants.browseDate = DocumentVariants::BrowseDate::Tgl;
    d.variants.postAction = DocumentVariants::PostAction::ProcUpdatePo;
    d.variants.exportStyle = DocumentVariants::Export::SylkFull;
    d.exportTitle = u"HASIL PENGERINGAN"_s;

    // Browse.
    d.browseView = u"vhasilpengeringfrm"_s;
    d.browseOrder = SqlFragment::orderBy({u"tgl"_s, u"ibukti"_s, u"ibukti_detail"_s});
    d.browseColumns = HasilMesin::browseColumns();
    d.browseFooter = {{u"QTY1"_s, DocFormat::Kg2, {}}, {u"QTY2"_s, DocFormat::Pcs, {}}};

    // Header.
    d.referenceCaption = u"No. Rencana Produksi"_s;
    d.notice = u">>> SEBELUM DIPOSTING, PASTIKAN RASIO MASTER ITEM DAN QTY SUDAH SESUAI !!!"_s;
    HeaderField jenis = choice(kJenis, u"Jenis Transaksi"_s, {u"-"_s, u"PROSES ULANG"_s});
    jenis.withDate = true;
    d.headerFields = shiftAndGroup() << jenis;
    d.headerDefaults = {{u"KD_DIV"_s, u"313"_s}, {kJenis, u"-"_s}, {u"STATUS"_s, u"IN"_s}};

    // Lines. Machine, item, colour and batch come from their lookups only.
    const QString mesin = u"MESIN"_s;
    const QString qty = u"QTY"_s;
    const QString stok = u"STOK"_s;
    const QString warna = u"WARNA"_s;
    d.lineColumns = {
        column(u"NO_MESIN"_s, u"Nomer"_s, mesin).readonly(),
        column(u"QTY3"_s, u"Jml"_s, mesin, 0, DocFormat::Count).readonly().byDefault(0),
        column(u"QTY4"_s, u"Kps"_s, mesin, 0, DocFormat::Kg2).readonly().byDefault(0),
        column(u"KD_ITEM"_s, u"KODE"_s).readonly(),
        column(u"KETERANGAN"_s, u"ITEM"_s, {}, 26).readonly(),
        column(u"RASIO"_s, u"RASIO"_s, {}, 0, DocFormat::Rasio).readonly(),
        column(u"KD_WARNA"_s, u"Kode"_s, warna).readonly(),
        column(u"WARNA"_s, u"Warna"_s, warna, 16)
            .lookup([] { return DMFrm ? DMFrm->QWarna : nullptr; }, u"KD_WARNA"_s, u"KD_WARNA"_s,
                    u"WARNA"_s),
        column(u"NO_BATCH"_s, u"NO BATCH"_s, {}, 10).readonly(),
        column(u"QTY8"_s, u"Qty (Pcs)"_s, stok, 0, DocFormat::Pcs).readonly(),
        column(u"QTY7"_s, u"Qty (Kg)"_s, stok, 0, DocFormat::Kg2).readonly(),
        column(u"QTY2"_s, u"Pcs"_s, qty, 0, DocFormat::Pcs).byDefault(0),
        column(u"QTY1"_s, u"Kg"_s, qty, 0, DocFormat::Kg2).readonly().byDefault(0),
        column(u"EFF"_s, u"EFF"_s, {}, 0, DocFormat::Eff).calculated(HasilMesin::efficiency),
        column(u"KD_ITEM2"_s, u"NO LOT"_s, {}, 22).needed(),
    };

    HasilMesin::lineChecksAndTotals(d);

    // Machine: sets the yarn kind and empties everything that depended on the item.
    LineLookup mesinLookup = HasilMesin::machineLookup();
    mesinLookup.apply = [](DocumentForm&, const DataSet&, DataSet& line) {
        zero(line, {u"RASIO"_s, u"QTY8"_s, u"QTY7"_s, u"QTY2"_s, u"QTY1"_s});
    };
    mesinLookup.clears = {u"KD_ITEM"_s, u"KETERANGAN"_s, u"KD_SATUAN"_s, u"KD_WARNA"_s,
                          u"NO_BATCH"_s};
    mesinLookup.copies = {
        {u"NO_MESIN"_s, u"KD_SUB_LOKASI"_s}, {u"QTY3"_s, u"JML"_s}, {u"QTY4"_s, u"KPS"_s}};
    mesinLookup.remember = {u"KD_BENANG"_s};

    // Item: the plain list of the machine's yarn kind, narrowed by its filter text in code or
    // name; empties the colour and the stock.
    LineLookup barang =
        LineLookup::query(u"KD_ITEM"_s, u"QItem"_s,
                          u"select a.* from korvan_db3.vitemall a "
                          "cross join (select upper(coalesce(:pfilter::text, '')) as teks) c "
                          "where a.kd_jns_item=:vjns_brg and a.kd_sub_kel=:vkd_benang "
                          "and (strpos(upper(a.kd_item), c.teks) > 0 "
                          "or strpos(upper(a.nama_item), c.teks) > 0) order by a.nama_item"_s);
    barang.binds = {LookupBind::jnsBrg(u"vjns_brg"_s),
                    LookupBind::remembered(u"vkd_benang"_s, u"KD_BENANG"_s)};
    barang.columns = {{u"NAMA_ITEM"_s, u"NAMA ITEM"_s},
                      {u"KD_ITEM"_s, u"KODE"_s},
                      {u"SATUAN"_s, u"SATUAN"_s},
                      {u"RASIO"_s, u"RASIO"_s, DocFormat::Rasio}};
    barang.filter = true;
    barang.reopenOnEntry = true;
    barang.apply = [](DocumentForm&, const DataSet&, DataSet& line) {
        zero(line, {u"QTY8"_s, u"QTY7"_s, u"QTY2"_s, u"QTY1"_s});
    };
    barang.clears = {u"KD_WARNA"_s, u"NO_BATCH"_s};
    barang.copies = {{u"KD_ITEM"_s, u"KD_ITEM"_s},
                     {u"KETERANGAN"_s, u"NAMA_ITEM"_s},
                     {u"KD_SATUAN"_s, u"KD_SATUAN"_s},
                     {u"RASIO"_s, u"RASIO"_s}};

    // Colour and batch: the open positions of the line's item, narrowed by the lookup's own
    // filter text in the colour code, the colour's name or the batch. A choice copies colour,
    // batch and stock together from their own columns; closing without one changes nothing.
    LineLookup warnaLookup = LineLookup::query(
        u"KD_WARNA"_s, u"QLookItemBaru"_s,
        u"select a.* from korvan_db3.stok_pengeringan(:vkd_benang::text, :vibukti::bigint) a "
        "cross join (select upper(coalesce(:pfilter::text, '')) as teks) c "
        "where strpos(upper(coalesce(a.kd_warna, '')), c.teks) > 0 "
        "or strpos(upper(coalesce(a.warna, '')), c.teks) > 0 "
        "or strpos(upper(coalesce(a.no_batch, '')), c.teks) > 0 "
        "order by a.warna, a.kd_warna, a.no_batch"_s);
    warnaLookup.binds = {LookupBind::of(u"vkd_benang"_s,
                                        [](const DocumentForm& f) {
                                            return QVariant(f.QDetail->text(u"KD_ITEM"_s));
                                        }),
                         LookupBind::header(u"vibukti"_s, u"IBUKTI"_s)};
    warnaLookup.columns = {{u"WARNA"_s, u"WARNA"_s},
                           {u"KD_WARNA"_s, u"KODE"_s},
                           {u"NO_BATCH"_s, u"NO BATCH"_s},
                           {u"QTY2"_s, u"Qty (Pcs)"_s, DocFormat::Pcs},
                           {u"QTY"_s, u"Qty (Kg)"_s, DocFormat::Kg2},
                           {u"NAMA_ITEM"_s, u"NAMA ITEM"_s},
                           {u"KD_ITEM"_s, u"KODE ITEM"_s}};
    warnaLookup.filter = true;
    warnaLookup.reopenOnEntry = true;
    warnaLookup.copies = {{u"KD_WARNA"_s, u"KD_WARNA"_s},
                          {u"NO_BATCH"_s, u"NO_BATCH"_s},
                          {u"QTY8"_s, u"QTY2"_s},
                          {u"QTY7"_s, u"QTY"_s}};
    d.lineLookups = {mesinLookup, barang, warnaLookup};

    DocumentButton html;
    html.name = u"BtnExportHtml"_s;
    html.text = u"&Export"_s;
    html.before = u"BtnExport"_s;
    html.right = DocumentButton::Right::Export;
    html.picture = u"EXPORT.Bmp"_s;
    html.clicked = [](DocumentForm& f) { static_cast<THasilPengeringFrm&>(f).exportHtml(); };
    d.buttons = {html};

    // Printouts.
    d.note.layout = noteLayout;
    d.note.linesSql = u"select a.*, coalesce(w.warna, w2.warna) as warna "
                      "from korvan_db3.bukti_detail a "
                      "left join korvan_db3.warna_baru w on w.kd_warna = a.kd_warna "
                      "left join korvan_db3.warna w2 on w2.kd_warna = a.kd_warna "
                      "where a.ibukti = :ibukti order by a.ibukti_detail"_s;
    d.listReport = listReport({
        report::BrowseColumn(u"NO_NOTA"_s, u"NO. NOTA"_s, 23),
        report::BrowseColumn(u"TGL"_s, u"TANGGAL"_s, 18, DocFormat::NoteDate),
        report::BrowseColumn(u"GRUP"_s, u"GRUP"_s, 10),
        report::BrowseColumn(u"KD_SUB_LOKASI"_s, u"MESIN"_s, 15),
        report::BrowseColumn(u"KETERANGAN"_s, u"NAMA BARANG"_s, 32),
        report::BrowseColumn(u"WARNA"_s, u"WARNA"_s, 20),
        report::BrowseColumn(u"NO_BATCH"_s, u"NO BATCH"_s, 16),
        report::BrowseColumn(u"NO_LOT"_s, u"NO LOT"_s, 20),
        report::BrowseColumn(u"QTY2"_s, u"PCS"_s, 13, DocFormat::Pcs).right().sum(),
        report::BrowseColumn(u"QTY1"_s, u"KG"_s, 16, DocFormat::ListQty).right().sum(),
    });
    return d;
}

THasilPengeringFrm::THasilPengeringFrm(QWidget* parent) : DocumentForm(definition(), parent) {
    setWindowTitle(u"Hasil Pengeringan"_s);
    QLokasi = lookupData(u"QLokasi"_s);
    QItem = lookupData(u"QItem"_s);
    QLookItemBaru = lookupData(u"QLookItemBaru"_s);
    BtnExportHtml = widget<QPushButton>(u"BtnExportHtml"_s);
    if (DMFrm && !DMFrm->QWarna->isOpen())
        DMFrm->QWarna->open();
}

bool THasilPengeringFrm::exportHtml() {
    return exportBrowseHtml();
}
