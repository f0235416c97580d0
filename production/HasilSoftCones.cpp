/*
 * Builds the soft cones result window from one DocumentDef and opens it in the constructor. The
 * definition declares a browse with one row per line, a header with shift, group and crate weight,
 * and a line grid filled by lookups. The machine and place lookups share the "QLokasi" data set,
 * and the item lookup is bound to the yarn kind the machine pick remembers. Weighing inputs feed
 * the net weight, which is computed during the line checks with the header's crate weight; the
 * standard, ratio, deviation and efficiency columns are derived from it through
 * HasilSoftConesRules. The constructor opens the shared machine and item lists that the RPM and
 * ISI columns look up in, and each pick reads them again when its code is missing.
 */
#include "production/HasilSoftCones.h"

#include "data/DMFrm.h"
#include "documents/DocumentBlocks.h"
#include "documents/StandardNote.h"
#include "production/HasilSoftConesRules.h"
#include "reports/BrowseReport.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace DocumentBlocks;

namespace {

double at(const DataSet& ds, int row, const QString& field) {
    return ds.value(row, field).toDouble();
}

// An empty result becomes a null QVariant, so the calculated cell stays blank instead of showing
// 0.
QVariant orNull(const std::optional<double>& v) {
    return v ? QVariant(*v) : QVariant();
}

// --- calculated line values (the input grid and the printed document) ------------------------

QVariant rasio3(const DataSet& ds, int row) {
    // Ratio of net kilograms (QTY1) to pieces (QTY2); blank when the rules return no value.
    return orNull(HasilSoftConesRules::ratio(at(ds, row, u"QTY1"_s), at(ds, row, u"QTY2"_s)));
}

QVariant qtyStandar(const DataSet& ds, int row) {
    // Standard weight from the item's ISI ratio (RASIO2) and the pieces; stdPsn calls this too, so
    // the grid and the note use the same standard.
    return HasilSoftConesRules::standardWeight(at(ds, row, u"RASIO2"_s), at(ds, row, u"QTY2"_s));
}

QVariant stdPsn(const DataSet& ds, int row) {
    // Deviation of the net weight from the standard that qtyStandar computes for the same row.
    return orNull(
        HasilSoftConesRules::deviation(at(ds, row, u"QTY1"_s), qtyStandar(ds, row).toDouble()));
}

QVariant eff(const DataSet& ds, int row) {
    // Efficiency from the net weight, the machine's Kps (QTY4) and its spindles (QTY3).
    return orNull(HasilSoftConesRules::efficiency(at(ds, row, u"QTY1"_s), at(ds, row, u"QTY4"_s),
                                                  at(ds, row, u"QTY3"_s)));
}

// The net weight, with the crate weight of the header.
bool beratBersih(DocumentForm& form, DataSet& line) {
    // QTY1 is overwritten from gross weight (QTY6), the header's crate weight, crates (QTY5),
    // pieces and the Spring ratio, so any typed net value is replaced. The check always returns
    // true, so it never blocks the line.
    line.setValue(u"QTY1"_s,
                  HasilSoftConesRules::netWeight(
                      line.number(u"QTY6"_s), form.QMaster->number(u"QTY_RESEP"_s),
                      line.number(u"QTY5"_s), line.number(u"QTY2"_s), line.number(u"RASIO"_s)));
    return true;
}

// The printed document: the header of the document, the lines with their totals, the note and
// three signature boxes.
report::Layout noteLayout() {
    using report::Column;
    StandardNote n;
    n.name = u"Hasil SoftCones"_s;
    n.fontSize = 7.5;
    n.numberWidth = 7;
    // QTY_STANDAR and STD_PSN are not read from the table; note.lineFields computes them per line
    // with qtyStandar and stdPsn.
    n.columns = {
        Column(u"NO_MESIN"_s, u"MESIN\nNomer"_s, 16),
        Column(u"MESIN"_s, u"RPM"_s, 20),
        Column(u"QTY3"_s, u"SPIN"_s, 11).fmt(DocFormat::Count).right(),
        Column(u"QTY4"_s, u"KPS"_s, 11).fmt(DocFormat::Kps).right(),
        Column(u"KD_ITEM"_s, u"KODE"_s, 17),
        Column(u"KETERANGAN"_s, u"BENANG"_s, 42).wrapped(),
        Column(u"QTY2"_s, u"PCS"_s, 13).fmt(DocFormat::NotePcs).right().sum(),
        Column(u"QTY1"_s, u"KG"_s, 17).fmt(DocFormat::NoteKg).right().sum(),
        Column(u"QTY_STANDAR"_s, u"KG STD"_s, 17).fmt(DocFormat::NoteKg).right(),
        Column(u"STD_PSN"_s, u"%"_s, 15).fmt(u"0.0,0;(0.0,0) %"_s).right(),
    };
    n.model = false;
    n.rightFrom = 30;
    n.leftLabel = 18;
    n.rightLabel = 18;
    n.rightColons = false;
    n.left = {{u"No. WO"_s, u"{NO_BUKTI}"_s},
              {u"Tanggal"_s, u"{TGL|dd/mm/yyyy}"_s},
              {u"Divisi"_s, u"{NAMA_DIVISI}"_s}};
    n.right = {{u"No. Nota"_s, u"{NO_NOTA}"_s, true}, {u"Shift/ Grup"_s, u"{SHIFT}/{GRUP}"_s}};
    n.intro = u"Telah diproduksi barang-barang berikut :"_s;
    return n.layout();
}

// The shared lists the line grid looks RPM and ISI up in; a code they do not know yet (a machine
// or item added since they were read) reads them again.
void ensureListed(DataSet* list, const QString& keyField, const QVariant& key) {
    // Reads the list again when it is closed or does not contain the key (find returns a negative
    // row). A null list, for example when DMFrm is absent, does nothing.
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
    // Sorted by date, then document and line id, so the lines of one document stay together in the
    // order they were entered.
    d.browseOrder = SqlFragment::orderBy({u"tgl"_s, u"ibukti"_s, u"ibukti_detail"_s});
    d.browseColumns = {
        column(u"NO_NOTA"_s, u"Nomer"_s, u"NOTA"_s, 16),
        column(u"TGL"_s, u"Tanggal"_s, u"NOTA"_s, 11, DocFormat::Date),
        column(u"SHIFTGRUP"_s, u"Shift"_s, u"NOTA"_s, 4),
        column(u"KD_SUB_LOKASI"_s, u"Mesin"_s, u"MESIN TERPASANG"_s, 6),
        column(u"RPM"_s, u"Rpm"_s, u"MESIN TERPASANG"_s, 8),
        column(u"JML"_s, u"Jml"_s, u"MESIN TERPASANG"_s, 4, DocFormat::Count),
        column(u"QTY4"_s, u"Kps"_s, u"MESIN TERPASANG"_s, 5, DocFormat::Kps),
        column(u"EFF"_s, u"Eff"_s, u"MESIN TERPASANG"_s, 10, DocFormat::Eff),
        column(u"QTY3"_s, u"TERPAKAI"_s, u"MESIN"_s, 9, DocFormat::Count),
        column(u"KD_ITEM"_s, u"Kode"_s, u"BENANG"_s, 9),
        column(u"KETERANGAN"_s, u"Nama"_s, u"BENANG"_s, 20),
        column(u"RASIO"_s, u"Spring"_s, u"RASIO MASTER"_s, 7, DocFormat::Rasio),
        column(u"RASIO2"_s, u"isi"_s, u"RASIO MASTER"_s, 7, DocFormat::Rasio),
        column(u"QTY2"_s, u"Pcs"_s, u"QTY"_s, 6, DocFormat::Pcs),
        column(u"QTY1"_s, u"Hasil (Kg)"_s, u"QTY"_s, 11, DocFormat::Kg),
        column(u"QTY_STD"_s, u"Std (Kg)"_s, u"QTY"_s, 11, DocFormat::Kg),
        column(u"STD_PSN"_s, u"%"_s, u"QTY"_s, 6, DocFormat::Persen),
        column(u"NO_LOT"_s, u"NO LOT"_s, QString(), 13),
        column(u"OPR_INSERT"_s, u"OPERATOR"_s, QString(), 13),
    };
    // The browse footer totals pieces and net kilograms.
    d.browseFooter = {{u"QTY2"_s, DocFormat::Pcs, {}}, {u"QTY1"_s, DocFormat::Kg, {}}};

    // Header.
    d.referenceCaption = u"No. Rencana Produksi"_s;
    d.notice = u">>> SEBELUM DIPOSTING, PASTIKAN RASIO ITEM DAN QTY SUDAH SESUAI !!!"_s;
    d.headerFields = shiftAndGroup()
                     << number(u"QTY_RESEP"_s, u"Berat Krat"_s, DocFormat::Kps, u"Kg"_s);
    // A new document starts as "IN" with a crate weight of 1.8 kg and division "311".
    d.headerDefaults = {{u"STATUS"_s, u"IN"_s}, {u"QTY_RESEP"_s, 1.8}, {u"KD_DIV"_s, u"311"_s}};
    d.headerChecks = {notNegative(u"QTY_RESEP"_s, u"Berat Krat"_s)};

    // Lines, in the order of the input grid; new lines start with the quantities at 0. The
    // machine and the item are set by their lookups only, so that a line always carries the
    // figures of the machine and the stock of the item it names.
    d.lineColumns = {
        column(u"NO_MESIN"_s, u"Nomer"_s, u"MESIN"_s, 7).readonly(),
        column(u"MESIN"_s, u"Rpm"_s, u"MESIN"_s, 8)
            .lookup([] { return DMFrm ? DMFrm->QMesin : nullptr; }, u"NO_MESIN"_s,
                    u"KD_SUB_LOKASI"_s, u"SPESIFIKASI"_s),
        column(u"QTY3"_s, u"Spindle"_s, u"MESIN"_s, 7, DocFormat::Count).readonly().byDefault(0),
        column(u"QTY4"_s, u"Kps"_s, u"MESIN"_s, 5, DocFormat::Kps).readonly().byDefault(0),
        column(u"KD_ITEM"_s, u"KODE"_s, QString(), 9).readonly(),
        column(u"KETERANGAN"_s, u"ITEM"_s, QString(), 18).readonly(),
        column(u"QTY7"_s, u"Qty (Kg)"_s, u"STOK"_s, 12, DocFormat::Kg).readonly(),
        column(u"QTY8"_s, u"Qty (Pcs)"_s, u"STOK"_s, 8, DocFormat::Pcs).readonly(),
        column(u"QTY5"_s, u"Krat"_s, u"PENIMBANGAN"_s, 5, DocFormat::Pcs).byDefault(0),
        column(u"QTY6"_s, u"Bruto (Kg)"_s, u"PENIMBANGAN"_s, 11, DocFormat::Kg).byDefault(0),
        column(u"RASIO"_s, u"Spring"_s, u"RASIO MASTER"_s, 7, DocFormat::Rasio).readonly(),
        column(u"RASIO2"_s, u"ISI"_s, u"RASIO MASTER"_s, 7, DocFormat::Rasio)
            .lookup([] { return DMFrm ? DMFrm->QItemAll : nullptr; }, u"KD_ITEM"_s, u"KD_ITEM"_s,
                    u"RASIO2"_s),
        column(u"QTY2"_s, u"Pcs"_s, u"QTY SPRING"_s, 5, DocFormat::Pcs).byDefault(0),
        column(u"QTY1"_s, u"Net (Kg)"_s, u"QTY SPRING"_s, 11, DocFormat::Kg)
            .readonly()
            .byDefault(0),
        column(u"RASIO3"_s, u"Rasio"_s, u"QTY SPRING"_s, 7, DocFormat::Rasio).calculated(rasio3),
        column(u"QTY_STANDAR"_s, u"Std (Kg)"_s, u"QTY SPRING"_s, 11, DocFormat::Kg)
            .calculated(qtyStandar),
        column(u"STD_PSN"_s, u"%"_s, u"QTY SPRING"_s, 6, DocFormat::Persen).calculated(stdPsn),
        column(u"OPR_INSERT"_s, u"OPERATOR"_s, QString(), 13),
        column(u"KD_ITEM2"_s, u"NO LOT"_s, QString(), 13).needed(),
        column(u"EFF"_s, u"EFF"_s, QString(), 10, DocFormat::Eff).calculated(eff),
    };
    // The two quantities passed to both stock checks: pieces and net kilograms.
    const QStringList quantities{u"QTY2"_s, u"QTY1"_s};
    // The checks run in this order. The net weight (3) is computed after the input checks and
    // before the refusal on a zero QTY1, so that refusal sees the fresh net weight and not a stale
    // or default one.
    d.lineChecks = {
        stockNotNegative(u"QTY8"_s, quantities),            // 1. nothing on a yarn below zero
        notMoreThanStock(u"QTY2"_s, u"QTY8"_s, quantities), // 2. no more pieces than available
        notNegative(u"QTY2"_s, u"Pcs"_s),                   //    no negative pieces,
        notNegative(u"QTY5"_s, u"Krat"_s),                  //    crates
        notNegative(u"QTY6"_s, u"Bruto (Kg)"_s),            //    or gross weight
        {u"NETTO"_s, beratBersih},                          // 3. the net weight
        DocumentDef::rememberOperator(),                    // 4. the operator for the next line
        DocumentDef::checkBarang(),                         // 5. an item,
        refuse(u"QTY"_s, u"QTY harus diisi !"_s,            //    a net weight,
               [](const DataSet& line) { return line.number(u"QTY1"_s) == 0; }),
        DocumentDef::checkLokasi(), //    a place; then the lot, which the data layer asks
    };
    // Sums crates, gross kilograms and pieces over the document's saved lines, in the same three
    // figures the input footer names.
    d.totalSql = u"select sum(qty5) as krat, sum(qty6) as kg, sum(qty2) as pcs "
                 "from korvan_db3.bukti_detail a where ibukti = :ibukti"_s;
    d.inputFooter = {{u"QTY5"_s, DocFormat::Pcs, u"KRAT"_s},
                     {u"QTY6"_s, DocFormat::Kg, u"KG"_s},
                     {u"QTY2"_s, DocFormat::Pcs, u"PCS"_s}};

    // Lookups. Machines and places share QLokasi, so both read it again on every entry; the
    // yarn is read again too, so that its figures are those of the moment.
    const QString lokasiSql = u"select * from korvan_db3.vlokasiall "
                              "where kd_lokasi=:pkd_lokasi and jns_lokasi=:pjns_lokasi"_s;
    // Machines are rows of "vlokasiall" for the opener's place code with kind "MESIN"; the place
    // lookup reads the same SQL with kind "LOKASI".
    LineLookup mesin = LineLookup::query(u"NO_MESIN"_s, u"QLokasi"_s, lokasiSql);
    mesin.binds = {LookupBind::kdLokasi(u"pkd_lokasi"_s),
                   LookupBind::fixed(u"pjns_lokasi"_s, u"MESIN"_s)};
    mesin.columns = {{u"KD_SUB_LOKASI"_s, u"MESIN"_s}, {u"KD_BENANG"_s, u"BENANG"_s},
                     {u"SPESIFIKASI"_s, {}},           {u"JML"_s, {}},
                     {u"KPS"_s, {}, DocFormat::Kps},   {u"EFF"_s, {}, DocFormat::Eff}};
    // Needed because the place lookup refills "QLokasi" with places, so without a fresh read the
    // machine lookup could list places.
    mesin.reopenOnEntry = true;
    // A machine added since DMFrm->QMesin was read would leave the RPM column empty; this reads
    // the list again for it.
    mesin.apply = [](DocumentForm&, const DataSet& machine, DataSet&) {
        ensureListed(DMFrm ? DMFrm->QMesin : nullptr, u"KD_SUB_LOKASI"_s,
                     machine.value(u"KD_SUB_LOKASI"_s));
    };
    // Machine code, spindle count (JML) and Kps go into the read-only grid columns NO_MESIN, QTY3
    // and QTY4.
    mesin.copies = {
        {u"NO_MESIN"_s, u"KD_SUB_LOKASI"_s}, {u"QTY3"_s, u"JML"_s}, {u"QTY4"_s, u"KPS"_s}};
    // The machine's yarn kind is kept for the item lookup's vkd_benang bind.
    mesin.remember = {u"KD_BENANG"_s};

    // Place lookup: the same query with kind "LOKASI"; a pick sets only KD_SUB_LOKASI.
    LineLookup lokasi = LineLookup::query(u"KD_SUB_LOKASI"_s, u"QLokasi"_s, lokasiSql);
    lokasi.binds = {LookupBind::kdLokasi(u"pkd_lokasi"_s),
                    LookupBind::fixed(u"pjns_lokasi"_s, u"LOKASI"_s)};
    lokasi.columns = {{u"KD_SUB_LOKASI"_s, u"LOKASI"_s}, {u"SPESIFIKASI"_s, u"KETERANGAN"_s}};
    lokasi.reopenOnEntry = true;
    lokasi.copies = {{u"KD_SUB_LOKASI"_s, u"KD_SUB_LOKASI"_s}};

    // Every value typed or chosen is bound; the server function works the figures out.
    LineLookup item = LineLookup::query(u"KD_ITEM"_s, u"QItem"_s,
                                        u"select * from korvan_db3.fstok_softcone(:vjns_brg::text, "
                                        ":vkd_benang::text, :psysdate::timestamp, :ibukti::bigint, "
                                        ":pfilter::text)"_s);
    // An empty JnsBrg is sent as SQL null rather than as an empty text.
    item.binds = {
        LookupBind::of(u"vjns_brg"_s,
                       [](const DocumentForm& f) {
                           return f.JnsBrg().isEmpty() ? QVariant() : QVariant(f.JnsBrg());
                       }),
        LookupBind::remembered(u"vkd_benang"_s, u"KD_BENANG"_s),
        LookupBind::header(u"psysdate"_s, u"TGL"_s),
        LookupBind::header(u"ibukti"_s, u"IBUKTI"_s),
    };
    item.columns = {{u"NAMA_ITEM"_s, u"NAMA ITEM"_s, {}, 30},
                    {u"KD_ITEM"_s, u"KODE"_s},
                    {u"SATUAN"_s, {}},
                    {u"RASIO"_s, u"Rasio Spring"_s, DocFormat::Rasio},
                    {u"RASIO2"_s, u"Rasio ISI"_s, DocFormat::Rasio},
                    {u"QTY"_s, u"QTY (Kg)"_s, DocFormat::Kg, 12},
                    {u"QTY2"_s, u"QTY (Pcs)"_s, DocFormat::Pcs}};
    item.filter = true;
    item.reopenOnEntry = true;
    // A newly added item would have no ISI in DMFrm->QItemAll; this reads the list again so RASIO2
    // can be looked up.
    item.apply = [](DocumentForm&, const DataSet& yarn, DataSet&) {
        ensureListed(DMFrm ? DMFrm->QItemAll : nullptr, u"KD_ITEM"_s, yarn.value(u"KD_ITEM"_s));
    };
    // The stock kilograms and pieces of the pick go into QTY7 and QTY8; check 2 compares the
    // line's pieces against QTY8.
    item.copies = {{u"KD_ITEM"_s, u"KD_ITEM"_s}, {u"KETERANGAN"_s, u"NAMA_ITEM"_s},
                   {u"RASIO"_s, u"RASIO"_s},     {u"KD_SATUAN"_s, u"KD_SATUAN"_s},
                   {u"QTY7"_s, u"QTY"_s},        {u"QTY8"_s, u"QTY2"_s}};
    d.lineLookups = {mesin, lokasi, item};

    // The line's place is not a grid column: its lookup and its value sit beside the grid.
    DocumentButton lokasiButton;
    lokasiButton.name = u"BtnLokasi"_s;
    lokasiButton.text = u"Lokasi"_s;
    lokasiButton.place = DocumentButton::Place::InputBand;
    // The place has no grid column, so this button opens its line lookup by key field.
    lokasiButton.clicked = [](DocumentForm& f) { f.openLineLookup(u"KD_SUB_LOKASI"_s); };
    d.buttons = {lokasiButton};
    // The label LblLokasi shows the current line's KD_SUB_LOKASI.
    d.lineValues = {{u"LblLokasi"_s, u"KD_SUB_LOKASI"_s, u"10-00000 "_s}};

    // Printouts.
    d.note.layout = noteLayout;
    // The note lines join the machine's specification as "mesin", which fills the RPM column, and
    // the item's rasio2, which qtyStandar needs.
    d.note.linesSql = u"select a.*, m.spesifikasi as mesin, i.rasio2 "
                      "from korvan_db3.bukti_detail a "
                      "left join korvan_db3.sub_lokasi m on m.kd_sub_lokasi = a.no_mesin "
                      "left join korvan_db3.item i on i.kd_item = a.kd_item "
                      "where a.ibukti = :ibukti order by a.ibukti_detail"_s;
    d.note.lineFields = {DocumentColumn(u"QTY_STANDAR"_s, {}).calculated(qtyStandar),
                         DocumentColumn(u"STD_PSN"_s, {}).calculated(stdPsn)};
    // The browse list printout: document, machine and item columns, then pieces, kilograms and
    // standard kilograms with sums, and the deviation without one.
    d.listReport = listReport({
        report::BrowseColumn(u"NO_NOTA"_s, u"NO. NOTA"_s, 24),
        report::BrowseColumn(u"TGL"_s, u"TANGGAL"_s, 17, DocFormat::Date),
        report::BrowseColumn(u"GRUP"_s, u"GRUP"_s, 12),
        report::BrowseColumn(u"KD_SUB_LOKASI"_s, u"MESIN"_s, 15),
        report::BrowseColumn(u"JML"_s, u"SPINDLE"_s, 14, DocFormat::Count).right(),
        report::BrowseColumn(u"QTY4"_s, u"KPS"_s, 12, DocFormat::Kps).right(),
        report::BrowseColumn(u"KD_ITEM"_s, u"KODE"_s, 17),
        report::BrowseColumn(u"KETERANGAN"_s, u"NAMA BARANG"_s, 45),
        report::BrowseColumn(u"QTY2"_s, u"PCS"_s, 14, DocFormat::Pcs).right().sum(),
        report::BrowseColumn(u"QTY1"_s, u"KG"_s, 18, DocFormat::ListQty).right().sum(),
        report::BrowseColumn(u"QTY_STD"_s, u"KG STD"_s, 18, DocFormat::ListQty).right().sum(),
        report::BrowseColumn(u"STD_PSN"_s, u"(%)"_s, 13, DocFormat::Persen).right(),
    });
    return d;
}

// --- the window ------------------------------------------------------------------------------

THasilSoftConesFrm::THasilSoftConesFrm(QWidget* parent) : DocumentForm(definition(), parent) {
    setWindowTitle(u"Hasil SoftCones"_s);
    // Handles are fetched by the names given in the definition; "QLokasi" serves both the machine
    // and the place lookup.
    QLokasi = lookupData(u"QLokasi"_s);
    QItem = lookupData(u"QItem"_s);
    BtnLokasi = widget<QPushButton>(u"BtnLokasi"_s);
    LblLokasi = widget<QLabel>(u"LblLokasi"_s);
    // RPM and ISI of the lines are looked up in the shared machine and item lists.
    if (DMFrm)
        for (DataSet* list : {DMFrm->QMesin, DMFrm->QItemAll})
            if (!list->isOpen())
                list->open();
}
