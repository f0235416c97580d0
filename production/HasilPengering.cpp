#include "production/HasilPengering.h"

#include "data/DMFrm.h"
#include "documents/DocumentBlocks.h"
#include "production/HasilCelup.h"
#include "reports/BrowseReport.h"
#include "reports/TableExport.h"
#include "widgets/DatePicker.h"
#include "widgets/DbGrid.h"

#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace DocumentBlocks;

namespace {

void zero(DataSet& line, const QStringList& fields) {
    for (const QString& f : fields)
        line.setValue(f, 0);
}

} // namespace

DocumentDef THasilPengeringFrm::definition() {
    DocumentDef d;
    HasilMesin::browseAndHeader(d, u"313"_s);
    d.exportTitle = u"HASIL PENGERINGAN"_s;
    d.browseView = u"vhasilpengeringfrm"_s;

    // Lines. Machine, item, colour and batch come from their lookups only; the stock of the
    // position picked stands after its batch.
    HasilMesin::LineColumns c = HasilMesin::lineColumns();
    d.lineColumns = c.machine + c.item;
    d.lineColumns << c.ratio << c.colour << c.batch.readonly() << c.stock << c.result;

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

    d.buttons = {HasilMesin::exportHtmlButton()};

    // Printouts.
    d.note.layout = [] { return HasilMesin::noteLayout(u"Hasil Pengeringan"_s); };
    d.note.linesSql = noteLinesWithColour();
    d.listReport =
        HasilMesin::listReport({}, {report::BrowseColumn(u"NO_BATCH"_s, u"NO BATCH"_s, 16)});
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
