/*
 * Defines the soft-cone hand-over window, which moves stock from the department's place to a
 * process place of the next department. SerahTerima gathers the pieces a hand-over definition
 * shares: variants, source and destination columns, ordered destination checks, the destination
 * lookup, footers and note fields. PindahLokasiRules holds the department chain and the source
 * limit. A line takes its item, source place and quantities from the stock lookup. The destination
 * is prefilled for each new line and can be picked again, and the checks run in order on saving.
 * On the browse tab the window shows the totals of the open document in the grid footer.
 */
#include "production/PindahLokasi.h"

#include "data/DisplayFormat.h"
#include "data/Messages.h"
#include "documents/DocumentBlocks.h"
#include "documents/StandardNote.h"
#include "reports/BrowseReport.h"
#include "widgets/DbGrid.h"

using namespace Qt::StringLiterals;
using namespace DocumentBlocks;

namespace {

// The hand-over note: the company, the transaction and its model on every page, the document's
// fields, a line per item with its source and destination, the signatures.
report::Layout noteLayout() {
    using report::Column;
    using report::Style;
    StandardNote n;
    n.name = u"Serah Terima"_s;
    // NO, ITEM and SATUAN take 96 mm; ASAL and TUJUAN 47 mm each, under their group captions.
    n.columns = {
        Column(u"KETERANGAN"_s, u"ITEM"_s, 68).wrapped(),
        Column(u"SATUAN"_s, u"SATUAN"_s, 20),
        Column(u"KD_SUB_LOKASI"_s, u"Lokasi"_s, 22),
        Column(u"QTY1"_s, u"Qty"_s, 25).fmt(DocFormat::ListQty).right(),
        Column(u"KD_SUB_LOKASI2"_s, u"Lokasi"_s, 22),
        Column(u"QTY2"_s, u"Qty"_s, 25).fmt(DocFormat::ListQty).right(),
    };
    // The shared fields come first; "Jenis Mutasi" is then added after Tanggal and Shift/Grup on
    // the right.
    SerahTerima::noteFields(n);
    n.right << StandardNote::Entry{u"Jenis Mutasi"_s, u"{STATUS}"_s};
    n.intro = u"Telah diterima barang-barang berikut :"_s;
    n.underIntro = [](report::Band& head, double y) {
        const double groups = 96;
        const double group = 47;
        // Example: ASAL spans 96–143 mm and TUJUAN spans 143–190 mm, each box 4.5 mm high.
        head.box(groups, y, group, 4.5)
            .text(groups, y + 0.5, group, u"ASAL"_s, Style().size(8).bold().center())
            .box(groups + group, y, group, 4.5)
            .text(groups + group, y + 0.5, group, u"TUJUAN"_s, Style().size(8).bold().center());
    };
    n.underIntroHeight = 4.5;
    return n.layout();
}

} // namespace

// --- what the hand-overs share -------------------------------------------------------------

namespace SerahTerima {

// Settings every hand-over definition shares. The browse footer sums the source and destination
// kilograms and pieces.
void common(DocumentDef& d, DocumentVariants::Export style) {
    d.variants.lineLocation = DocumentVariants::LineLocation::None;
    d.variants.sopFilled = true;
    d.variants.exportStyle = style;
    d.exportTitle = u"SERAH TERIMA"_s;
    d.browseOrder = SqlFragment::orderBy({u"tanggal"_s, u"ibukti"_s, u"ibukti_detail"_s});
    d.browseFooter = {{u"QTY1"_s, DocFormat::Kg, {}},
                      {u"QTY2"_s, DocFormat::Kg, {}},
                      {u"QTY6"_s, DocFormat::Pcs, {}},
                      {u"QTY7"_s, DocFormat::Pcs, {}}};
}

// Readonly, so they hold only what the stock lookup copied: the place and the quantities seen at
// the pick.
QList<DocumentColumn> sourceColumns() {
    const QString asal = u"ASAL"_s;
    return {column(u"KD_SUB_LOKASI"_s, u"Lokasi"_s, asal).readonly(),
            column(u"QTY1"_s, u"Kg"_s, asal, 13, DocFormat::Kg).readonly().byDefault(0),
            column(u"QTY6"_s, u"Pcs"_s, asal, 0, DocFormat::Pcs).readonly().byDefault(0)};
}

DocumentColumn destinationColumn() {
    return column(u"KD_SUB_LOKASI2"_s, u"Lokasi"_s, u"TUJUAN"_s).readonly();
}

// The destination kilograms are readonly, so only code can fill them, such as the ratio check in
// the definition.
DocumentColumn destinationKg() {
    return column(u"QTY2"_s, u"Kg"_s, u"TUJUAN"_s, 13, DocFormat::Kg).readonly().byDefault(0);
}

// The destination pieces are the one figure the operator types on a line.
DocumentColumn destinationPcs() {
    return column(u"QTY7"_s, u"Pcs"_s, u"TUJUAN"_s, 0, DocFormat::Pcs).byDefault(0);
}

// The checks run in this order: item, destination given, destination different from the source,
// positive kilograms, within the source, source not empty, place. The caller supplies the limit in
// `exceeds`.
QList<DocumentCheck> destinationChecks(std::function<bool(const DataSet& line)> exceeds) {
    return {
        DocumentDef::checkBarang(),
        required(u"KD_SUB_LOKASI2"_s, u"LOKASI TUJUAN"_s),
        refuse(u"TUJUAN BEDA"_s, u"LOKASI TUJUAN harus berbeda !"_s,
               [](const DataSet& line) {
                   // The comparison is exact text, so picking the source place itself as the
                   // destination is refused.
                   return line.text(u"KD_SUB_LOKASI2"_s) == line.text(u"KD_SUB_LOKASI"_s);
               }),
        requiredPositive(u"QTY2"_s, u"QTY dipindah"_s),
        refuse(u"MELEBIHI"_s, u"QTY dipindah tidak boleh lebih dari LOKASI ASAL !"_s,
               std::move(exceeds)),
        refuse(u"QTY BARANG"_s, u"QTY Barang harus ada !"_s,
               [](const DataSet& line) { return line.number(u"QTY1"_s) == 0; }),
        DocumentDef::checkLokasi(),
    };
}

// Lists the PROSES places of the next department, rebound on each entry. Example: from department
// 10 it lists places of 21.
LineLookup destinationLookup() {
    LineLookup l =
        LineLookup::query(u"KD_SUB_LOKASI2"_s, u"QLokasi"_s,
                          u"select * from korvan_db3.sub_lokasi "
                          "where jns_lokasi='PROSES' and kd_lokasi=:vjns_lokasi "
                          "order by kd_sub_lokasi"_s);
    l.binds = {LookupBind::of(u"vjns_lokasi"_s, [](const DocumentForm& f) {
        return QVariant(PindahLokasiRules::nextDepartment(f.KdLokasi()));
    })};
    l.columns = {{u"KD_SUB_LOKASI"_s, u"LOKASI"_s}, {u"JNS_LOKASI"_s, u"JENIS"_s}};
    l.reopenOnEntry = true;
    // The lookup's KD_SUB_LOKASI goes into the line's destination field.
    l.copies = {{u"KD_SUB_LOKASI2"_s, u"KD_SUB_LOKASI"_s}};
    return l;
}

QList<FooterSum> inputFooter(const QString& kgAsal, const QString& pcsAsal,
                             const QString& kgTujuan, const QString& pcsTujuan) {
    // Each line column's footer takes the named field of the total query.
    return {{u"QTY1"_s, DocFormat::Kg, kgAsal},
            {u"QTY6"_s, DocFormat::Pcs, pcsAsal},
            {u"QTY2"_s, DocFormat::Kg, kgTujuan},
            {u"QTY7"_s, DocFormat::Pcs, pcsTujuan}};
}

void noteFields(StandardNote& n) {
    n.everyPage = true;
    n.leftLabel = 22;
    n.left = {{u"No. Nota"_s, u"{NO_NOTA}"_s, true},
              {u"No. Bukti"_s, u"{NO_BUKTI}"_s},
              {u"Divisi"_s, u"{NAMA_DIVISI}"_s}};
    n.right = {{u"Tanggal"_s, u"{TGL|dd mmm yyyy}"_s}, {u"Shift/ Grup"_s, u"{SHIFT}/{GRUP}"_s}};
    n.catatan = false;
}

} // namespace SerahTerima

// --- rules -------------------------------------------------------------------------------------

namespace PindahLokasiRules {

QString nextDepartment(const QString& department) {
    const QString d = department.trimmed();
    // The chain runs 10 → 21 → 22 → 30. The input is trimmed, and any other department gives an
    // empty string.
    if (d == u"10")
        return u"21"_s;
    if (d == u"21")
        return u"22"_s;
    if (d == u"22")
        return u"30"_s;
    return QString();
}

double handedOverKg(double pieces, double ratio) {
    return DocumentBlocks::byRatio(pieces, ratio);
}

bool exceedsSource(double handedOverKg, double sourceKg) {
    // Example: with 42 kg at the source, 42.00005 kg passes and 42.0002 kg is refused.
    return handedOverKg > sourceKg + 0.0001;
}

} // namespace PindahLokasiRules

// --- the definition --------------------------------------------------------------------------

DocumentDef TPindahLokasiFrm::definition() {
    DocumentDef d;
    SerahTerima::common(d, DocumentVariants::Export::Html);

    // Browse: a statement of its own over the view, with the ratio of each line: its own, or its
    // kilograms per piece when it has none.
    d.browseStatement = [](const DocumentForm&) {
        // The ratio is the line's own, or kilograms per piece when it has none: 42 kg / 20 pcs =
        // 2.1. nullif leaves it null when there are no pieces, so nothing is divided by zero.
        return u"select * from (select t.*, case when coalesce(t.rasio, 0) = 0 "
               "then t.qty2 / nullif(t.qty7, 0) else t.rasio end as rasio2 "
               "from korvan_db3.vpindahlokasifrm t) t "
               "where tanggal>=:pawal and tanggal<=:pakhir and kd_transaksi=:kd_transaksi "
               ":pqbe :porder"_s;
    };
    const QString item = u"ITEM"_s;
    const QString asal = u"ASAL"_s;
    const QString tujuan = u"TUJUAN"_s;
    d.browseColumns = {
        column(u"NO_NOTA"_s, u"NO NOTA"_s),
        column(u"TANGGAL"_s, u"TANGGAL"_s, {}, 18, DocFormat::DateTime),
        column(u"KODE_BRG"_s, u"Kode"_s, item),
        column(u"NAMA_BRG"_s, u"Nama"_s, item, 24),
        column(u"SATUAN"_s, u"Sat"_s, item),
        column(u"RASIO2"_s, u"RASIO ISI"_s, item, 0, DocFormat::Kg),
        column(u"QTY1"_s, u"Qty"_s, asal, 13, DocFormat::Kg),
        column(u"QTY6"_s, u"Pcs"_s, asal, 0, DocFormat::Pcs),
        column(u"LOKASI"_s, u"Lokasi"_s, asal),
        column(u"LOKASI2"_s, u"Lokasi"_s, tujuan),
        column(u"QTY2"_s, u"Qty"_s, tujuan, 13, DocFormat::Kg),
        column(u"QTY7"_s, u"Pcs"_s, tujuan, 0, DocFormat::Pcs),
        column(u"NO_LOT"_s, u"NO LOT"_s),
    };

    // Header.
    d.notice = u">>> SEBELUM DIPOSTING, PASTIKAN RASIO ITEM DAN QTY SUDAH SESUAI !!!"_s;
    d.headerFields = shiftAndGroup();
    // A new header gets division 311 and status MUTASI.
    d.headerDefaults = {{u"KD_DIV"_s, u"311"_s}, {u"STATUS"_s, u"MUTASI"_s}};

    // Lines. The item comes from the stock lookup only, so that a line always carries the stock
    // the operator saw; the destination from its list.
    d.lineColumns = {column(u"KD_ITEM"_s, u"KODE"_s).readonly(),
                     column(u"KETERANGAN"_s, u"ITEM"_s, {}, 30).readonly()};
    d.lineColumns << SerahTerima::sourceColumns() << SerahTerima::destinationColumn()
                  << SerahTerima::destinationPcs() << SerahTerima::destinationKg()
                  << column(u"RASIO"_s, u"RASIO ISI"_s, {}, 0, DocFormat::Kg).readonly()
                  << column(u"KD_ITEM2"_s, u"NO LOT"_s, {}, 22).needed();

    // Saving a line, in this order; the lot number is the data layer's required field. Pieces
    // below zero would hand yarn back from dyeing: not a hand-over at all.
    d.lineChecks = {duplicateItem(), quantityByRatio(u"KG"_s, u"QTY2"_s, u"QTY7"_s, u"RASIO"_s)};
    // Appended after the duplicate and ratio checks. The limit compares the kilograms handed over
    // (QTY2) with the source kilograms (QTY1).
    d.lineChecks << SerahTerima::destinationChecks([](const DataSet& line) {
        return PindahLokasiRules::exceedsSource(line.number(u"QTY2"_s), line.number(u"QTY1"_s));
    });
    // The aliases are the field names the input footer asks for.
    d.totalSql = u"select sum(qty1) as kg_asal, sum(qty6) as pcs_asal, sum(qty2) as kg_tujuan, "
                 "sum(qty7) as pcs_tujuan from korvan_db3.bukti_detail a where ibukti = :ibukti"_s;
    d.inputFooter =
        SerahTerima::inputFooter(u"KG_ASAL"_s, u"PCS_ASAL"_s, u"KG_TUJUAN"_s, u"PCS_TUJUAN"_s);

    // Lookups: both are read again on every entry, the stock for the document's date as it is
    // then.
    LineLookup barang =
        LineLookup::query(u"KD_ITEM"_s, u"QItem"_s,
                          u"select a.* from korvan_db3.stok_serah_softcone(:pkd_lokasi::text, "
                          ":psysdate::timestamp) a "
                          "order by a.qty desc, a.qty2 desc, a.nama_item"_s);
    // The stock is bound to the window's place and the header's day.
    barang.binds = {LookupBind::kdLokasi(u"pkd_lokasi"_s),
                    LookupBind::headerDay(u"psysdate"_s, u"TGL"_s)};
    barang.columns = {{u"NAMA_ITEM"_s, u"NAMA ITEM"_s},
                      {u"KD_ITEM"_s, u"KODE"_s},
                      {u"KD_SUB_LOKASI"_s, u"LOKASI"_s},
                      {u"QTY"_s, u"QTY (Kg)"_s, DocFormat::Kg},
                      {u"QTY2"_s, u"QTY (Pcs)"_s, DocFormat::Pcs},
                      {u"RASIO2"_s, u"RASIO ISI"_s, DocFormat::Kg}};
    barang.reopenOnEntry = true;
    // The source place and quantities come from the stock row, and RASIO takes the row's RASIO2.
    barang.copies = {{u"KD_ITEM"_s, u"KD_ITEM"_s},
                     {u"KETERANGAN"_s, u"NAMA_ITEM"_s},
                     {u"QTY1"_s, u"QTY"_s},
                     {u"QTY6"_s, u"QTY2"_s},
                     {u"KD_SUB_LOKASI"_s, u"KD_SUB_LOKASI"_s},
                     {u"RASIO"_s, u"RASIO2"_s}};

    // Two lookups: the stock on the item code and the destination list on KD_SUB_LOKASI2.
    d.lineLookups = {barang, SerahTerima::destinationLookup()};

    d.hooks.newLine = [](DocumentForm& f, DataSet& line) {
        // Example: from department 10 a new line gets "21-10000". Departments outside the chain
        // leave the destination empty.
        const QString next = PindahLokasiRules::nextDepartment(f.KdLokasi());
        if (!next.isEmpty())
            line.setValue(u"KD_SUB_LOKASI2"_s, next + u"-10000"_s);
    };
    // Back on the browse tab, the footer sums the document that was open on the input tab.
    d.hooks.tabShown = [](DocumentForm& f, int tab) {
        // The cast holds because definition() is private and used only by this class's
        // constructor.
        if (tab == BrowseTab)
            static_cast<TPindahLokasiFrm&>(f).showDocumentTotals();
    };

    // Printouts.
    d.note.layout = noteLayout;
    d.note.linesSql = u"select a.*, i.satuan from korvan_db3.bukti_detail a "
                      "left join korvan_db3.vitemall i on i.kd_item = a.kd_item "
                      "where a.ibukti = :ibukti order by a.ibukti_detail"_s;
    d.listReport = listReport({
        report::BrowseColumn(u"NO_NOTA"_s, u"NO. NOTA"_s, 24),
        report::BrowseColumn(u"TANGGAL"_s, u"TANGGAL"_s, 17, DocFormat::Date),
        report::BrowseColumn(u"DIVISI"_s, u"DIVISI"_s, 25),
        report::BrowseColumn(u"SHIFT_GRUP"_s, u"SHIFT/GRUP"_s, 20),
        report::BrowseColumn(u"KODE_BRG"_s, u"KODE"_s, 17),
        report::BrowseColumn(u"NAMA_BRG"_s, u"NAMA BARANG"_s, 32),
        report::BrowseColumn(u"SATUAN"_s, u"SATUAN"_s, 18),
        report::BrowseColumn(u"QTY1"_s, u"QTY"_s, 12, DocFormat::Count).right(),
        report::BrowseColumn(u"LOKASI"_s, u"LOKASI"_s, 16),
    });
    return d;
}

// --- the window ------------------------------------------------------------------------------

TPindahLokasiFrm::TPindahLokasiFrm(QWidget* parent) : DocumentForm(definition(), parent) {
    setWindowTitle(u"Serah Terima"_s);
    QItem = lookupData(u"QItem"_s);
    QLokasi = lookupData(u"QLokasi"_s);
    // Reads the view vpindahlokasifrm, while totalSql reads bukti_detail directly.
    QTotal1 = makeQuery(u"QTotal1"_s, u"select sum(qty1) as kg_asal, sum(qty6) as pcs_asal, "
                                      "sum(qty2) as kg_tujuan, sum(qty7) as pcs_tujuan "
                                      "from korvan_db3.vpindahlokasifrm where ibukti = :ibukti"_s);
}

void TPindahLokasiFrm::showDocumentTotals() {
    // Does nothing without a document, while the header is still being inserted, or when the
    // browse is closed.
    if (!hasDocument() || QMaster->state() == DataSet::State::Insert || !QBrowse->isOpen())
        return;
    // Closing first makes open() run again with the new document's number.
    QTotal1->close();
    QTotal1->setBind(u"ibukti"_s, QMaster->value(u"IBUKTI"_s));
    // On failure it shows the error and leaves the footer as it was.
    if (!QTotal1->open()) {
        Messages::databaseError(QTotal1->lastError());
        return;
    }
    // Grid column ← result field and display format.
    const QList<QPair<QString, QPair<QString, QString>>> sums{
        {u"QTY1"_s, {u"KG_ASAL"_s, DocFormat::Kg}},
        {u"QTY2"_s, {u"KG_TUJUAN"_s, DocFormat::Kg}},
        {u"QTY6"_s, {u"PCS_ASAL"_s, DocFormat::Pcs}},
        {u"QTY7"_s, {u"PCS_TUJUAN"_s, DocFormat::Pcs}}};
    // Writes each sum into the footer of the browse grid wwDBGrid2.
    for (const auto& [column, source] : sums)
        wwDBGrid2->setFooterText(
            column, DisplayFormat::formatNumber(QTotal1->number(source.first), source.second));
}
