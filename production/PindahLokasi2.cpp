/*
 * Defines the hand-over window for dyed and dried yarn. definition() builds a single DocumentDef
 * from the shared SerahTerima blocks plus its own browse, header choice, line columns, position
 * lookup, kilogram check and printouts, and the constructor passes it to DocumentForm. On saving a
 * line, QTY2 is first computed by PindahLokasi2Rules::handedOverKg from the figures copied at the
 * pick, and then the shared destination checks run with QTY2 > QTY1 as the excess test. A new
 * line's destination comes from defaultDestination(), which re-reads QLokasi for the department
 * after KdLokasi().
 */
#include "production/PindahLokasi2.h"

#include "data/DMFrm.h"
#include "documents/DocumentBlocks.h"
#include "documents/StandardNote.h"
#include "production/PindahLokasi.h"
#include "reports/BrowseReport.h"
#include "widgets/DbGrid.h"

#include <QLocale>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace DocumentBlocks;

namespace {

// Field name of the transaction kind, used both by the header choice and by its default "-".
const QString kJenis = u"JENIS"_s;

// The hand-over note: a line per position with its source and handed-over pieces and the
// destination, the totals, the signatures of the transaction type.
report::Layout noteLayout() {
    using report::Column;
    using report::Style;
    StandardNote n;
    n.name = u"Serah Terima"_s;
    // QTY6 and QTY7 are the source and handed-over pieces; of these columns only those two are
    // summed in the note's totals.
    n.columns = {
        Column(u"KETERANGAN"_s, u"ITEM"_s, 56).wrapped(),
        Column(u"WARNA"_s, u"WARNA"_s, 30).wrapped(),
        Column(u"NO_BATCH"_s, u"BATCH"_s, 20),
        Column(u"QTY6"_s, u"ASAL"_s, 25).fmt(DocFormat::ListQty).right().sum(),
        Column(u"QTY7"_s, u"TUJUAN"_s, 25).fmt(DocFormat::ListQty).right().sum(),
        Column(u"KD_SUB_LOKASI2"_s, u"LOKASI"_s, 24),
    };
    SerahTerima::noteFields(n);
    n.intro = u"Telah diserahkan barang-barang berikut :"_s;
    return n.layout();
}

} // namespace

// --- rules -------------------------------------------------------------------------------------

namespace PindahLokasi2Rules {

// Example: sourceKg 10, sourcePcs 3, pieces 1 gives 10/3 = 3.33333…, times 10000 is 33333.3,
// rounded to 33333, so 3.3333; pieces 3 returns 10 unrounded.
double handedOverKg(double sourceKg, double sourcePcs, double pieces, double ratio) {
    if (sourcePcs > 0) {
        // An exact match of pieces returns the position's kilograms untouched, so the 4-decimal
        // rounding can never make a full hand-over differ from the ledger.
        if (pieces == sourcePcs)
            return sourceKg;
        return std::round(sourceKg / sourcePcs * pieces * 10000) / 10000;
    }
    // A source with zero or negative pieces has no kilograms per piece, so the ratio copied at the
    // pick is used through DocumentBlocks::byRatio.
    return DocumentBlocks::byRatio(pieces, ratio);
}

} // namespace PindahLokasi2Rules

// --- the definition --------------------------------------------------------------------------

DocumentDef TPindahLokasi2Frm::definition() {
    DocumentDef d;
    // Sets the variants, procedure text and browse order and sums shared with 794, with the full
    // SYLK export style.
    SerahTerima::common(d, DocumentVariants::Export::SylkFull);

    // Browse: the view by the start date.
    d.browseViewFor = [](const DocumentForm&, const QDate& awal) {
        // The start date picks the browse view: dates on or after the cut-off read
        // vpindahlokasi217, earlier ones vpindahlokasi2frm.
        return awal >= QDate(2017, 1, 1) ? u"vpindahlokasi217"_s : u"vpindahlokasi2frm"_s;
    };
    // Group headings; the ASAL and TUJUAN groups put the source Kg/Pcs (QTY1/QTY6) and destination
    // Kg/Pcs (QTY2/QTY7) under separate captions.
    const QString barangGroup = u"BARANG"_s;
    const QString asal = u"ASAL"_s;
    const QString tujuan = u"TUJUAN"_s;
    d.browseColumns = {
        column(u"NO_NOTA"_s, u"NO NOTA"_s),
        column(u"TANGGAL"_s, u"TANGGAL"_s, {}, 18, DocFormat::DateTime),
        column(u"SHIFT"_s, u"SHIFT"_s),
        column(u"GRUP"_s, u"GRUP"_s),
        column(u"KODE_BRG"_s, u"Kode"_s, barangGroup),
        column(u"NAMA_BRG"_s, u"Nama"_s, barangGroup, 24),
        column(u"RASIO"_s, u"RASIO"_s, {}, 0, DocFormat::Rasio),
        column(u"WARNA"_s, u"WARNA"_s, {}, 16),
        column(u"NO_BATCH"_s, u"NO BATCH"_s, {}, 10),
        column(u"ISPOST"_s, u"ISPOST"_s),
        column(u"LOKASI"_s, u"Lokasi"_s, asal),
        column(u"QTY1"_s, u"Kg"_s, asal, 13, DocFormat::Kg),
        column(u"QTY6"_s, u"PCS"_s, asal, 0, DocFormat::Pcs),
        column(u"LOKASI2"_s, u"Lokasi"_s, tujuan),
        column(u"QTY2"_s, u"Kg"_s, tujuan, 13, DocFormat::Kg),
        column(u"QTY7"_s, u"PCS"_s, tujuan, 0, DocFormat::Pcs),
        column(u"NO_LOT"_s, u"NO LOT"_s),
        column(u"JENIS"_s, u"JENIS"_s, {}, 13),
    };

    // Header. "Jenis Transaksi" can be chosen only while the date can: before the first line.
    d.notice = u">>> SEBELUM DIPOSTING, PASTIKAN RASIO MASTER ITEM DAN QTY SUDAH SESUAI !!!"_s;
    HeaderField jenis = choice(kJenis, u"Jenis Transaksi"_s, {u"-"_s, u"PROSES ULANG"_s});
    // Ties the field's editability to the date's, so the kind can only change before the first
    // line.
    jenis.withDate = true;
    d.headerFields = shiftAndGroup() << jenis;
    // Every new header starts as a MUTASI with no special transaction kind.
    d.headerDefaults = {{u"STATUS"_s, u"MUTASI"_s}, {kJenis, u"-"_s}};
    d.hooks.newHeader = [](DocumentForm& f, DataSet& master) {
        // Transaction 796 gets division 313; any other code, 795 among them, gets 310.
        master.setValue(u"KD_DIV"_s, f.KdTransaksi() == u"796"_s ? u"313"_s : u"310"_s);
    };

    // Lines. Item, colour, batch, source and its quantities come from the position picked.
    const QString warna = u"WARNA"_s;
    // Every line column here except WARNA is filled by the position pick; WARNA can be changed
    // through the colour list, which is empty when DMFrm is absent.
    d.lineColumns = {
        column(u"KD_ITEM"_s, u"KODE"_s).readonly(),
        column(u"KETERANGAN"_s, u"ITEM"_s, {}, 26).readonly(),
        column(u"RASIO"_s, u"RASIO"_s, {}, 0, DocFormat::Rasio).readonly(),
        column(u"KD_WARNA"_s, u"Kode"_s, warna).readonly(),
        column(u"WARNA"_s, u"Warna"_s, warna, 16)
            .lookup([] { return DMFrm ? DMFrm->QWarna : nullptr; }, u"KD_WARNA"_s, u"KD_WARNA"_s,
                    u"WARNA"_s),
        column(u"NO_BATCH"_s, u"NO BATCH"_s, {}, 10).readonly(),
    };
    // Appended after the item columns, so the line reads item, source, destination, kilograms,
    // pieces, then the lot number kept in KD_ITEM2.
    d.lineColumns << SerahTerima::sourceColumns() << SerahTerima::destinationColumn()
                  << SerahTerima::destinationKg() << SerahTerima::destinationPcs()
                  << column(u"KD_ITEM2"_s, u"NO LOT"_s, {}, 22);

    // Saving a line, in this order. The kilograms follow from the position and the ratio copied
    // at the pick, never from wherever the lookup stands now.
    d.lineChecks = {
        {u"KG"_s,
         [](DocumentForm&, DataSet& line) {
             // Runs before the shared checks, so they test a QTY2 that matches the current pieces
             // (QTY7) rather than a stale value.
             return line.setValue(u"QTY2"_s, PindahLokasi2Rules::handedOverKg(
                                                  line.number(u"QTY1"_s), line.number(u"QTY6"_s),
                                                  line.number(u"QTY7"_s),
                                                  line.number(u"RASIO"_s)));
         }},
    };
    // A strict comparison with no tolerance; a full hand-over still passes because handedOverKg
    // then returns QTY1 exactly.
    d.lineChecks << SerahTerima::destinationChecks([](const DataSet& line) {
        return line.number(u"QTY2"_s) > line.number(u"QTY1"_s);
    });
    // The aliases PCSAW, KGAW, PCS and KG are the names the input footer reads below.
    d.totalSql = u"select sum(qty6) as pcsaw, sum(qty1) as kgaw, sum(qty7) as pcs, "
                 "sum(qty2) as kg from korvan_db3.bukti_detail a where ibukti = :ibukti"_s;
    d.inputFooter = SerahTerima::inputFooter(u"KGAW"_s, u"PCSAW"_s, u"KG"_s, u"PCS"_s);

    // The positions, read again on every entry for the document's day; none before 2017.
    LineLookup barang = LineLookup::query(
        u"KD_ITEM"_s, u"QItem"_s,
        u"select a.* from korvan_db3.stok_serah_celup(:vjns_lokasi::text, :vjns_brg::text, "
        ":tgl::timestamp, :ibukti::bigint) a"_s);
    // For a header day before the cut-off, the same call with "where false" is used, so no
    // positions are offered; an invalid or missing date is not treated as early.
    barang.sqlFor = [](const DocumentForm& f) {
        const QDate day = f.QMaster->value(u"TGL"_s).toDateTime().date();
        if (day.isValid() && day < QDate(2017, 1, 1))
            return u"select a.* from korvan_db3.stok_serah_celup(:vjns_lokasi::text, "
                   ":vjns_brg::text, :tgl::timestamp, :ibukti::bigint) a where false"_s;
        return QString();
    };
    barang.binds = {LookupBind::kdLokasi(u"vjns_lokasi"_s), LookupBind::jnsBrg(u"vjns_brg"_s),
                    LookupBind::headerDay(u"tgl"_s, u"TGL"_s),
                    LookupBind::header(u"ibukti"_s, u"IBUKTI"_s)};
    barang.columns = {{u"NAMA_ITEM"_s, u"NAMA ITEM"_s},
                      {u"KD_ITEM"_s, u"Kode ITEM"_s},
                      {u"KD_WARNA"_s, u"Kode WARNA"_s},
                      {u"WARNA"_s, u"WARNA"_s},
                      {u"NO_BATCH"_s, u"NO BATCH"_s},
                      {u"KD_SUB_LOKASI"_s, u"LOKASI"_s},
                      {u"QTY"_s, u"KG"_s, DocFormat::Kg},
                      {u"QTY2"_s, u"PCS"_s, DocFormat::Pcs},
                      {u"RASIO"_s, u"RASIO"_s, DocFormat::Rasio}};
    // Re-read on every entry so that lines saved meanwhile lower the positions offered.
    barang.reopenOnEntry = true;
    // The lookup's QTY (kg) and QTY2 (pieces) land in QTY1 and QTY6; QTY2 means pieces in the
    // lookup but destination kilograms on the line.
    barang.copies = {{u"KD_ITEM"_s, u"KD_ITEM"_s},         {u"KETERANGAN"_s, u"NAMA_ITEM"_s},
                     {u"QTY1"_s, u"QTY"_s},                {u"QTY6"_s, u"QTY2"_s},
                     {u"KD_SUB_LOKASI"_s, u"KD_SUB_LOKASI"_s}, {u"RASIO"_s, u"RASIO"_s},
                     {u"KD_WARNA"_s, u"KD_WARNA"_s},       {u"NO_BATCH"_s, u"NO_BATCH"_s}};

    d.lineLookups = {barang, SerahTerima::destinationLookup()};

    // A new line: the destination of this transaction's own list, the day as batch until a
    // position is picked.
    d.hooks.newLine = [](DocumentForm& f, DataSet& line) {
        // The cast holds because definition() is private to this class and is passed to
        // DocumentForm only by this constructor.
        line.setValue(u"KD_SUB_LOKASI2"_s,
                      static_cast<TPindahLokasi2Frm&>(f).defaultDestination());
        const QDate day = f.QMaster->value(u"TGL"_s).toDateTime().date();
        // A fixed C-locale "dd/MM/yy/" text with a trailing slash, independent of the user's
        // locale; the pick replaces it with the position's batch.
        line.setValue(u"NO_BATCH"_s, QLocale::c().toString(day, u"dd/MM/yy/"_s));
    };

    // Printouts.
    d.note.layout = noteLayout;
    d.note.linesSql = noteLinesWithColour();
    const auto listColumns = listReport({
        report::BrowseColumn(u"NO_NOTA"_s, u"NO. NOTA"_s, 24),
        report::BrowseColumn(u"KODE_BRG"_s, u"Kode"_s, 17),
        report::BrowseColumn(u"NAMA_BRG"_s, u"Nama"_s, 40),
        report::BrowseColumn(u"WARNA"_s, u"WARNA"_s, 26),
        report::BrowseColumn(u"NO_BATCH"_s, u"NO. BATCH"_s, 22),
        report::BrowseColumn(u"QTY1"_s, u"ASAL Kg"_s, 20, DocFormat::ListQty).right().sum(),
        report::BrowseColumn(u"QTY6"_s, u"ASAL Pcs"_s, 20, DocFormat::Pcs).right().sum(),
        report::BrowseColumn(u"QTY2"_s, u"TUJUAN Kg"_s, 22, DocFormat::ListQty).right().sum(),
        report::BrowseColumn(u"QTY7"_s, u"TUJUAN Pcs"_s, 22, DocFormat::Pcs).right().sum(),
    }, 2);
    // The list is signed by the dyeing heads whatever the transaction type says; the maker is
    // the user who prints it.
    d.listReport = [listColumns](report::BrowseReport& r) {
        listColumns(r);
        // Replaces the signatures of the transaction type; the maker's name is empty when DMFrm is
        // absent.
        r.fixedSignatures = [] {
            return QList<report::Signature>{
                {u"Mengetahui,"_s, QString(), u"Sub Dept Head Dyeing"_s},
                {u"Dibuat Oleh,"_s, DMFrm ? DMFrm->logonUserName() : QString(), u"Adm Dyeing"_s}};
        };
    };
    d.listTitle = [](const DocumentForm& f) {
        // Same cast as in newLine; the title follows the destination department.
        return static_cast<const TPindahLokasi2Frm&>(f).listTitle();
    };
    return d;
}

// --- the window ------------------------------------------------------------------------------

TPindahLokasi2Frm::TPindahLokasi2Frm(QWidget* parent) : DocumentForm(definition(), parent) {
    setWindowTitle(u"Serah Terima"_s);
    // Posted or not, as a check box (the browse is read-only).
    wwDBGrid2->setColumnCheckBox(u"ISPOST"_s);
    // "QItem" is the name given to the position lookup above.
    QItem = lookupData(u"QItem"_s);
    QLokasi = lookupData(u"QLokasi"_s);
    // Opens the colour list once so the WARNA column's lookup has rows.
    if (DMFrm && !DMFrm->QWarna->isOpen())
        DMFrm->QWarna->open();
}

QString TPindahLokasi2Frm::destinationDepartment() const {
    // Dyeing "21" gives "22" and drying "22" gives "30"; other source codes give nothing.
    return PindahLokasiRules::nextDepartment(KdLokasi());
}

QString TPindahLokasi2Frm::listTitle() const {
    const QString next = destinationDepartment();
    // Any other result, an empty one included, falls through to the plain title.
    if (next == u"22"_s)
        return u"SERAH TERIMA KE PENGERINGAN"_s;
    if (next == u"30"_s)
        return u"SERAH TERIMA KE GUDANG WARNA"_s;
    return u"SERAH TERIMA"_s;
}

// Example: source "21" gives next "22" and usual "22-10000", returned if any row of the list has
// it, else row 0's place; a failed or empty read still returns "22-10000", while no next
// department or no QLokasi gives an empty text.
QString TPindahLokasi2Frm::defaultDestination() {
    const QString next = destinationDepartment();
    if (next.isEmpty() || !QLokasi)
        return QString();
    const QString usual = next + u"-10000"_s;
    // Closing before rebinding makes each call re-read the list for the current department.
    QLokasi->close();
    QLokasi->setBind(u"vjns_lokasi"_s, next);
    if (!QLokasi->open() || QLokasi->rowCount() == 0)
        return usual;
    for (int row = 0; row < QLokasi->rowCount(); ++row)
        if (QLokasi->value(row, u"KD_SUB_LOKASI"_s).toString() == usual)
            return usual;
    return QLokasi->value(0, u"KD_SUB_LOKASI"_s).toString();
}
