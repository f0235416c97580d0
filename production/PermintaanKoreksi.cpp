/*
 * Defines the two correction windows. TPermintaanKoreksiFrm corrects soft-cone positions in one of
 * two fixed modes, and TPermintaanKoreksiCelupFrm makes signed corrections of dyeing or drying
 * positions. Each window builds a DocumentDef once in its constructor: browse view and columns,
 * header kind, line columns, ordered line checks, stock lookup, hooks and printouts. DocumentForm
 * then runs everything from that definition. A line takes its starting position from the lookup
 * when it is picked. The AKHIR line check then fills the figures after the correction when the
 * line is saved. KoreksiRules holds the arithmetic that both windows share.
 */
#include "production/PermintaanKoreksi.h"

#include "data/DMFrm.h"
#include "data/Messages.h"
#include "documents/DocumentBlocks.h"
#include "documents/StandardNote.h"
#include "reports/BrowseReport.h"

#include <QDate>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace DocumentBlocks;

// The constructor maps any mode other than this one to HasilProses, so these two values are the
// only modes a window ever holds.
const QString TPermintaanKoreksiFrm::DalamProses = u"DALAM_PROSES"_s;
const QString TPermintaanKoreksiFrm::HasilProses = u"HASIL_PROSES"_s;

namespace {

// The header field that holds the transaction kind; direction() and correctedPlace() read it
// through kindOf().
const QString kNoResep = u"NO_RESEP"_s;
// Shown when an "_OUT" line would take more than the position it copied.
const QString kOutText = u"QTY Koreksi OUT lebih dari QTY Stok !"_s;
const QString kPositifText = u"QTY harus diisi NILAI Positif !"_s;
// The half sheet of both soft-cone notes.
constexpr report::PaperSize kHalfSheet{210, 139.7};
// Bales are fractional (kg / 181.44), so in-process lines show them in the kilogram format instead
// of whole pieces.
const QString kBallFormat = DocFormat::Kg;

// Trimmed so that a padded kind still compares equal in kinds().contains() and in
// correctedPlace().
QString kindOf(const DocumentForm& f) {
    return f.QMaster->text(kNoResep).trimmed();
}

// AWAL / KOREKSI / AKHIR group captions over the note's columns, starting `from` mm from the left.
std::function<void(report::Band&, double)> groupCaptions(double from,
                                                         QList<QPair<QString, double>> groups) {
    // The lambda copies `from` and `groups`, so the returned function still works after this call
    // returns. Each caption box is drawn left to right and x moves on by its width. Example: from
    // 90, AWAL covers 90–134, KOREKSI 134–158 and AKHIR 158–182.
    return [from, groups](report::Band& head, double y) {
        double x = from;
        for (const auto& [caption, width] : groups) {
            head.box(x, y, width, 4.5)
                .text(x, y + 0.5, width, caption, report::Style().size(8).bold().center());
            x += width;
        }
    };
}

// The correction note (both windows): the position before, the difference, the position after.
report::Layout correctionNote(const QString& name, bool withColour) {
    using report::Column;
    StandardNote n;
    n.name = name;
    // NO (8) ITEM SATUAN [WARNA] then AWAL (Lokasi, Qty), Selisih, AKHIR (Qty).
    const double item = withColour ? 46 : 64;
    // The colour note narrows ITEM from 64 to 46 mm so that a 24 mm WARNA column fits beside it.
    n.columns = {Column(u"KETERANGAN"_s, u"ITEM"_s, item).wrapped()};
    if (withColour)
        n.columns << Column(u"WARNA"_s, u"WARNA"_s, 24).wrapped();
    n.columns << Column(u"LSATUAN"_s, u"SATUAN"_s, 18)
              << Column(u"KD_SUB_LOKASI"_s, u"Lokasi"_s, 20)
              << Column(u"QTY1"_s, u"Qty"_s, 24).fmt(DocFormat::ListQty).right()
              << Column(u"SELISIH"_s, u"Selisih"_s, 24).fmt(DocFormat::ListQty).right()
              << Column(u"QTY2"_s, u"Qty"_s, 24).fmt(DocFormat::ListQty).right();
    n.everyPage = true;
    n.leftLabel = 22;
    n.left = {{u"No. Nota"_s, u"{NO_NOTA}"_s, true},
              {u"No. Bukti"_s, u"{NO_BUKTI}"_s},
              {u"Divisi"_s, u"{NAMA_DIVISI}"_s}};
    n.right = {{u"Tanggal"_s, u"{TGL|dd mmm yyyy}"_s},
               {u"Shift/ Grup"_s, u"{SHIFT}/{GRUP}"_s},
               {u"Jenis"_s, u"{NO_RESEP}"_s}};
    n.intro = u"Telah diterima barang-barang berikut :"_s;
    // Where AWAL starts: the widths of NO, ITEM, the optional WARNA and SATUAN (18). With an 8 mm
    // number column the note without colour starts at 8 + 64 + 18 = 90 mm.
    const double before = n.numberWidth + item + (withColour ? 24 : 0) + 18;
    // The caption widths must equal the columns beneath them: AWAL 44 = Lokasi 20 + Qty 24,
    // KOREKSI spans Selisih 24 and AKHIR spans Qty 24.
    n.underIntro = groupCaptions(before, {{u"AWAL"_s, 44}, {u"KOREKSI"_s, 24}, {u"AKHIR"_s, 24}});
    n.underIntroHeight = 4.5;
    report::Layout l = n.layout();
    // Both notes go on the half sheet and replace the paper size that StandardNote gives.
    l.paper = kHalfSheet;
    return l;
}

// "Print Mitra": what goes to the partner, the correction itself.
report::Layout partnerNote(bool bales) {
    using report::Column;
    StandardNote n;
    n.name = u"Koreksi Mitra"_s;
    // Only the typed correction goes to the partner: QTY4 in kilograms and QTY5 in pieces or
    // bales, each summed at the foot.
    n.columns = {Column(u"KETERANGAN"_s, u"ITEM"_s, 100).wrapped(),
                 Column(u"QTY4"_s, u"Qty (Kg)"_s, 40).fmt(DocFormat::ListQty).right().sum(),
                 Column(u"QTY5"_s, u"Qty (Pcs)"_s, 40)
                     .fmt(bales ? DocFormat::ListQty : DocFormat::NotePcs)
                     .right()
                     .sum()};
    n.everyPage = true;
    n.leftLabel = 22;
    n.left = {{u"No. Nota"_s, u"{NO_NOTA}"_s, true}, {u"Divisi"_s, u"{NAMA_DIVISI}"_s}};
    n.right = {{u"Tanggal"_s, u"{TGL|dd mmm yyyy}"_s}, {u"Shift/ Grup"_s, u"{SHIFT}/{GRUP}"_s}};
    n.intro = u"Telah diserahkan barang-barang berikut :"_s;
    report::Layout l = n.layout();
    l.paper = kHalfSheet;
    return l;
}

// The lines as both notes print them: the item's unit and the difference AKHIR - AWAL.
QString noteLinesSql(bool withColour) {
    // SELISIH is AKHIR minus AWAL, so an "_OUT" of 10 kg from 50 kg prints 40 - 50 = -10. With
    // colour, the name from warna_baru is preferred and the one from warna is the fallback.
    return u"select a.*, i.satuan as lsatuan, a.qty2 - a.qty1 as selisih"_s +
           (withColour ? u", coalesce(wb.warna, w.warna) as warna"_s : QString()) +
           u" from korvan_db3.bukti_detail a "
           "left join korvan_db3.vitemall i on i.kd_item = a.kd_item "_s +
           (withColour ? u"left join korvan_db3.warna_baru wb on wb.kd_warna = a.kd_warna "
                         "left join korvan_db3.warna w on w.kd_warna = a.kd_warna "_s
                       : QString()) +
           u"where a.ibukti = :ibukti order by a.ibukti_detail"_s;
}

// The list printout shared by both windows. AWAL, SELISIH and AKHIR use the same number pattern,
// which shows negative figures in parentheses.
std::function<void(report::BrowseReport&)> correctionList() {
    return listReport({
        report::BrowseColumn(u"NO_NOTA"_s, u"NO. NOTA"_s, 24),
        report::BrowseColumn(u"TANGGAL"_s, u"TANGGAL"_s, 17, DocFormat::Date),
        report::BrowseColumn(u"DIVISI"_s, u"DIVISI"_s, 25),
        report::BrowseColumn(u"SHIFT_GRUP"_s, u"SHIFT/GRUP"_s, 14),
        report::BrowseColumn(u"KODE_BRG"_s, u"KODE"_s, 17),
        report::BrowseColumn(u"NAMA_BRG"_s, u"NAMA BARANG"_s, 32),
        report::BrowseColumn(u"SATUAN"_s, u"SATUAN"_s, 16),
        report::BrowseColumn(u"LOKASI"_s, u"LOKASI"_s, 16),
        report::BrowseColumn(u"QTY1"_s, u"AWAL"_s, 18, u"#,#;(#,#)"_s).right(),
        report::BrowseColumn(u"SELISIH"_s, u"SELISIH"_s, 18, u"#,#;(#,#)"_s).right(),
        report::BrowseColumn(u"QTY2"_s, u"AKHIR"_s, 18, u"#,#;(#,#)"_s).right(),
    });
}

} // namespace

// --- rules -------------------------------------------------------------------------------------

namespace KoreksiRules {

QStringList kinds(const QString& mode) {
    // Any mode other than DalamProses gets the HasilProses list. The first entry is the default
    // kind of a new header (see headerDefaults).
    if (mode == TPermintaanKoreksiFrm::DalamProses)
        return {u"KOREKSI1_IN"_s, u"KOREKSI1_OUT"_s, u"RETUR_GD_WARNA_IN"_s,
                u"RETUR_GD_WARNA_OUT"_s};
    return {u"KOREKSI2_IN"_s,      u"KOREKSI2_OUT"_s,       u"PROSES_ULANG_IN"_s,
            u"PROSES_ULANG_OUT"_s, u"RETUR_GD_WARNA2_IN"_s, u"RETUR_GD_WARNA2_OUT"_s,
            u"KELUAR_PROSES_IN"_s, u"KELUAR_PROSES_OUT"_s,  u"KEMITRAAN_IN"_s,
            u"KEMITRAAN_OUT"_s};
}

int direction(const QString& mode, const QString& kind) {
    // A kind outside the mode's list gives 0. For example, "KOREKSI2_OUT" in DalamProses gives 0,
    // so the AKHIR check neither limits the line nor computes its figures after the correction.
    if (!kinds(mode).contains(kind))
        return 0;
    return kind.endsWith(u"_OUT"_s) ? -1 : 1;
}

double bales(double kg) {
    // Example: 362.88 kg / 181.44 = 2 bales, and 90.72 kg gives 0.5. The result is not rounded.
    return kg == 0 ? 0 : kg / KgPerBall;
}

bool exceedsStock(const QString& mode, double kg, double pcs, double stockKg, double stockPcs) {
    // Stock figures carry 4 decimals: what stays within half the last one is the same figure.
    constexpr double same = 0.00005;
    // In process only the kilograms are compared. With 10 kg on stock, 10.00004 kg passes and
    // 10.0001 kg is refused.
    if (mode == TPermintaanKoreksiFrm::DalamProses)
        return kg > stockKg + same;
    // On hand, either figure can refuse the line. Example: with 50 kg and 20 pcs on stock, taking
    // 30 kg and 25 pcs is refused because of the pieces.
    return kg > stockKg + same || pcs > stockPcs + same;
}

QString correctedPlace(const QString& kind, const QString& picked) {
    // Only the exact kinds "KOREKSI1" and "KOREKSI3" move the line to a fixed process place. A
    // kind that was typed with different text keeps the place picked.
    if (kind == u"KOREKSI1")
        return u"21-10000"_s;
    if (kind == u"KOREKSI3")
        return u"22-10000"_s;
    return picked;
}

} // namespace KoreksiRules

// --- 799 -------------------------------------------------------------------------------------

DocumentDef TPermintaanKoreksiFrm::define(const QString& mode) {
    // The mode chooses the unit title and format of the pieces columns, whether bales are
    // readonly, which stock function the lookup reads and whether the bales follow the kilograms.
    const bool dalam = mode == DalamProses;
    const QString pcsTitle = dalam ? u"Ball"_s : u"Pcs"_s;
    const QString pcsFormat = dalam ? kBallFormat : DocFormat::Pcs;

    DocumentDef d;
    d.variants.lineLocation = DocumentVariants::LineLocation::None;
    d.variants.paperChoice = false;
    d.variants.sopFilled = true;
    d.variants.exportStyle = DocumentVariants::Export::SylkFull;
    // A fixed spreadsheet title; the dyeing window sets its title from the transaction when it is
    // first shown instead.
    d.exportTitle = u"TRANSAKSI LAINNYA SOFTCONES"_s;

    // Browse: both modes together.
    d.browseView = u"vpermintaankoreksifrm"_s;
    // Sorting by date, then document, then line keeps the lines of each document together and in
    // entry order.
    d.browseOrder = SqlFragment::orderBy({u"tanggal"_s, u"ibukti"_s, u"ibukti_detail"_s});
    const QString barang = u"BARANG"_s, awal = u"AWAL"_s, koreksi = u"KOREKSI"_s,
                  akhir = u"AKHIR"_s, qty = u"QTY"_s;
    d.browseColumns = {
        column(u"NO_NOTA"_s, u"NO NOTA"_s),
        column(u"TANGGAL"_s, u"TANGGAL"_s, {}, 11, DocFormat::Date),
        column(kNoResep, u"JENIS"_s, {}, 22),
        column(u"KODE_BRG"_s, u"Kode"_s, barang),
        column(u"NAMA_BRG"_s, u"Nama"_s, barang, 24),
        column(u"SATUAN"_s, u"Sat"_s, barang),
        column(u"LOKASI"_s, u"Lokasi"_s),
        column(u"QTY1"_s, u"Qty"_s, awal, 13, DocFormat::Kg),
        column(u"SELISIH"_s, u"Qty"_s, koreksi, 13, DocFormat::Kg),
        column(u"QTY2"_s, u"Qty"_s, akhir, 13, DocFormat::Kg),
        column(u"NO_LOT"_s, u"NO LOT"_s),
    };

    // Header: the kind, chosen before the first line.
    HeaderField jenis = choice(kNoResep, u"Jenis Transaksi"_s, KoreksiRules::kinds(mode));
    jenis.withDate = true;
    // The kind comes after shift and group; it must be chosen before the first line because every
    // AKHIR check reads it from the header.
    d.headerFields = shiftAndGroup() << jenis;
    // A new header gets division 311, status KOREKSI_IO and, as its kind, the first kind of the
    // mode.
    d.headerDefaults = {{u"KD_DIV"_s, u"311"_s},
                        {u"STATUS"_s, u"KOREKSI_IO"_s},
                        {u"QTY_RESEP"_s, 0},
                        {kNoResep, KoreksiRules::kinds(mode).constFirst()}};

    // Lines: the item and its position from the lookup, the correction typed (the bales follow
    // the kilograms in process), the figures after it computed on saving.
    DocumentColumn bal = column(u"QTY5"_s, pcsTitle, qty, 0, pcsFormat).byDefault(0);
    // In process the bales are readonly because the lineEdited hook derives them from the
    // kilograms.
    if (dalam)
        bal.readonly();
    // QTY1/QTY6 (AWAL) come from the lookup, QTY4/QTY5 are the correction typed, and QTY2/QTY7
    // (AKHIR) are written by the AKHIR check. Every column but the correction and the lot is
    // readonly, so the grid cannot edit them.
    d.lineColumns = {
        column(u"KD_ITEM"_s, u"KODE"_s).readonly(),
        column(u"KETERANGAN"_s, u"ITEM"_s, {}, 28).readonly(),
        column(u"KD_SUB_LOKASI"_s, u"Lokasi"_s, awal).readonly(),
        column(u"QTY1"_s, u"Kg"_s, awal, 13, DocFormat::Kg).readonly().byDefault(0),
        column(u"QTY6"_s, pcsTitle, awal, 0, pcsFormat).readonly().byDefault(0),
        column(u"QTY4"_s, u"Kg"_s, qty, 13, DocFormat::Kg).byDefault(0),
        bal,
        column(u"RASIO"_s, u"RASIO ISI"_s, {}, 0, DocFormat::Kg).readonly(),
        column(u"QTY2"_s, u"Kg"_s, akhir, 13, DocFormat::Kg).readonly().byDefault(0),
        column(u"QTY7"_s, pcsTitle, akhir, 0, pcsFormat).readonly().byDefault(0),
        column(u"KD_ITEM2"_s, u"NO LOT"_s, {}, 22).needed(),
    };

    // Saving a line, in this order; the lot number is the data layer's required field. An
    // "_OUT" correction beyond the position is refused like every other check.
    d.lineChecks = {
        duplicateItem(),
        refuse(u"POSITIF"_s, kPositifText,
               [](const DataSet& line) {
                   // The typed quantities must be positive in both units. Whether a line adds or
                   // takes comes from the kind, never from the sign.
                   return line.number(u"QTY4"_s) <= 0 || line.number(u"QTY5"_s) <= 0;
               }),
        {u"AKHIR"_s,
         [mode](DocumentForm& f, DataSet& line) {
             // The sign is read from the header's kind at the moment the line is saved.
             const int sign = KoreksiRules::direction(mode, kindOf(f));
             // For a kind the mode does not know, the line is saved and QTY2/QTY7 keep what they
             // already hold.
             if (sign == 0)
                 return true;
             const double kg = line.number(u"QTY4"_s), pcs = line.number(u"QTY5"_s);
             const double stockKg = line.number(u"QTY1"_s), stockPcs = line.number(u"QTY6"_s);
             // Only lines that take are compared. It is the position copied at the pick that
             // limits them, not the stock at the time of saving.
             if (sign < 0 && KoreksiRules::exceedsStock(mode, kg, pcs, stockKg, stockPcs)) {
                 Messages::warning(kOutText);
                 return false;
             }
             // The figures after the correction: 50 kg with 10 kg in gives 60 kg, and with 10 kg
             // out gives 40 kg. The pieces or bales follow the same rule.
             line.setValue(u"QTY2"_s, stockKg + sign * kg);
             line.setValue(u"QTY7"_s, stockPcs + sign * pcs);
             return true;
         }},
        DocumentDef::checkBarang(),
        DocumentDef::checkLokasi(),
    };
    // Sums the typed correction over every line of the document, for the footer of the input grid.
    d.totalSql = u"select sum(qty5) as pcs, sum(qty4) as kg from korvan_db3.bukti_detail a "
                 "where ibukti = :ibukti"_s;
    d.inputFooter = {{u"QTY4"_s, DocFormat::Kg, u"KG"_s}, {u"QTY5"_s, pcsFormat, u"PCS"_s}};

    // The positions of the mode at the document's date, read again on every entry.
    LineLookup item = LineLookup::query(
        u"KD_ITEM"_s, u"QItem"_s,
        (dalam ? u"select a.* from korvan_db3.stok_koreksi_dalam_proses("_s
               : u"select a.* from korvan_db3.stok_serah_softcone("_s) +
            u":pkd_lokasi::text, :psysdate::timestamp) a "
            "order by a.qty desc, a.qty2 desc, a.nama_item"_s,
        {LookupBind::kdLokasi(u"pkd_lokasi"_s), LookupBind::headerDay(u"psysdate"_s, u"TGL"_s)});
    // The rows come from the stock function of the mode, bound to the window's place and the
    // header's day. They are ordered by kilograms and then pieces, largest first, so the biggest
    // positions head the list.
    item.columns = {{u"NAMA_ITEM"_s, u"NAMA ITEM"_s},
                    {u"KD_ITEM"_s, u"KODE"_s},
                    {u"KD_SUB_LOKASI"_s, u"LOKASI"_s},
                    {u"QTY"_s, u"KG"_s, DocFormat::Kg},
                    {u"QTY2"_s, dalam ? u"BALL"_s : u"PCS"_s, pcsFormat},
                    {u"RASIO2"_s, u"RASIO ISI"_s, DocFormat::Kg}};
    item.reopenOnEntry = true;
    // Each pair is line field ← lookup field. The position's kilograms and pieces land in
    // QTY1/QTY6, which the AKHIR check then uses as the stock.
    item.copies = {{u"KD_ITEM"_s, u"KD_ITEM"_s},
                   {u"KETERANGAN"_s, u"NAMA_ITEM"_s},
                   {u"QTY1"_s, u"QTY"_s},
                   {u"QTY6"_s, u"QTY2"_s},
                   {u"KD_SUB_LOKASI"_s, u"KD_SUB_LOKASI"_s},
                   {u"RASIO"_s, u"RASIO2"_s}};
    d.lineLookups = {item};

    // Only in process, the bales follow the kilograms. Example: typing 90.72 kg sets QTY5 to 0.5.
    if (dalam)
        d.hooks.lineEdited = [](DocumentForm&, DataSet& line, const QString& field) {
            const double bales = KoreksiRules::bales(line.number(u"QTY4"_s));
            // The hook acts only on edits of QTY4, and it writes only when the bales differ from
            // what the kilograms give.
            if (field == u"QTY4" && line.number(u"QTY5"_s) != bales)
                line.setValue(u"QTY5"_s, bales);
        };

    // "&Print Mitra" beside "&Print".
    DocumentButton mitra;
    mitra.name = u"BtnPrintMitra"_s;
    mitra.text = u"&Print Mitra"_s;
    mitra.place = DocumentButton::Place::InputBand;
    // The cast holds because define() is private and is called only by this class's constructor.
    mitra.clicked = [](DocumentForm& f) { static_cast<TPermintaanKoreksiFrm&>(f).printMitra(); };
    d.buttons = {mitra};

    // Built each time it is printed; this note has no colour column.
    d.note.layout = [] { return correctionNote(u"Koreksi Softcone"_s, false); };
    d.note.linesSql = noteLinesSql(false);
    d.listReport = correctionList();
    return d;
}

// The mode is normalised before define() runs, so the definition and m_mode always agree.
TPermintaanKoreksiFrm::TPermintaanKoreksiFrm(const QString& mode, QWidget* parent)
    : DocumentForm(define(mode == DalamProses ? DalamProses : HasilProses), parent),
      m_mode(mode == DalamProses ? DalamProses : HasilProses) {
    setWindowTitle(u"Permintaan Koreksi"_s);
    // Points to the dataset of the lookup named "QItem" in the definition.
    QItem = lookupData(u"QItem"_s);
    BtnPrintMitra = widget<QPushButton>(u"BtnPrintMitra"_s);
}

void TPermintaanKoreksiFrm::printMitra() {
    // Prints nothing while no document is open.
    if (!hasDocument())
        return;
    // Reuses the ordinary note's printout and data, then swaps only the layout; if no printout is
    // available, nothing is printed.
    std::optional<report::Printout> p = notePrintout();
    if (!p)
        return;
    // The partner note uses the bale format in process and the whole-piece format on hand.
    p->layout = partnerNote(dalamProses());
    printOwn(*p);
}

// --- 804 / 807 -----------------------------------------------------------------------------

DocumentDef TPermintaanKoreksiCelupFrm::define() {
    DocumentDef d;
    d.variants.lineLocation = DocumentVariants::LineLocation::None;
    d.variants.paperChoice = false;
    d.variants.sopFilled = true;
    d.variants.exportStyle = DocumentVariants::Export::SylkFull;

    // The view depends on the start of the browse range: from a fixed cutoff date on, the newer
    // view is used, and before it the older one.
    d.browseViewFor = [](const DocumentForm&, const QDate& awal) {
        return awal >= QDate(2017, 1, 1) ? u"vpermintaankoreksicelup2017"_s
                                         : u"vpermintaankoreksicelupfrm"_s;
    };
    d.browseOrder = SqlFragment::orderBy({u"tanggal"_s, u"ibukti"_s, u"ibukti_detail"_s});
    const QString barang = u"BARANG"_s, awal = u"AWAL"_s, koreksi = u"KOREKSI"_s,
                  akhir = u"AKHIR"_s, warna = u"WARNA"_s, inOut = u"IN (OUT)"_s;
    d.browseColumns = {
        column(u"NO_NOTA"_s, u"NO NOTA"_s),
        column(u"TANGGAL"_s, u"TANGGAL"_s, {}, 11, DocFormat::Date),
        column(kNoResep, u"JENIS"_s, {}, 14),
        column(u"KODE_BRG"_s, u"Kode"_s, barang),
        column(u"NAMA_BRG"_s, u"Nama"_s, barang, 24),
        column(u"SATUAN"_s, u"Sat"_s, barang),
        column(u"WARNA"_s, u"WARNA"_s, {}, 16),
        column(u"LOKASI"_s, u"Lokasi"_s),
        column(u"QTY1"_s, u"Qty"_s, awal, 13, DocFormat::Kg),
        column(u"SELISIH"_s, u"Qty"_s, koreksi, 13, DocFormat::Kg),
        column(u"QTY2"_s, u"Qty"_s, akhir, 13, DocFormat::Kg),
        column(u"NO_LOT"_s, u"NO LOT"_s),
    };

    // Corrections here are signed by the operator, and this notice says which kinds need a minus.
    d.notice = u">>> UNTUK PROSES ULANG DAN KELUAR PROSES (MENGURANGI STOK), INPUT QTY DIBERI "
               "TANDA MINUS ( - ) !!!"_s;
    HeaderField jenis = choice(kNoResep, u"Jenis Transaksi"_s,
                               {u"KOREKSI1"_s, u"KOREKSI2"_s, u"KOREKSI3"_s, u"KOREKSI4"_s,
                                u"PROSES ULANG"_s, u"KELUAR PROSES"_s, u"RETUR GD WARNA"_s});
    jenis.withDate = true;
    // The kind can also be typed, up to 22 characters. Kinds with different text fall through to
    // the picked place in correctedPlace().
    jenis.typable = true;
    jenis.maxLength = 22;
    d.headerFields = shiftAndGroup() << jenis;
    // A new header gets division 313, status KOREKSI and the kind KOREKSI1.
    d.headerDefaults = {
        {u"KD_DIV"_s, u"313"_s}, {u"STATUS"_s, u"KOREKSI"_s}, {kNoResep, u"KOREKSI1"_s}};

    // Only the colour, the typed quantities and the lot can be edited. The colour lookup uses the
    // shared colour list and returns nothing while DMFrm does not exist.
    d.lineColumns = {
        column(u"KD_ITEM"_s, u"KODE"_s).readonly(),
        column(u"KETERANGAN"_s, u"ITEM"_s, {}, 26).readonly(),
        column(u"RASIO"_s, u"RASIO"_s, {}, 0, DocFormat::Rasio).readonly(),
        column(u"KD_WARNA"_s, u"Kode"_s, warna).readonly(),
        column(u"WARNA"_s, u"Warna"_s, warna, 16)
            .lookup([] { return DMFrm ? DMFrm->QWarna : nullptr; }, u"KD_WARNA"_s, u"KD_WARNA"_s,
                    u"WARNA"_s),
        column(u"NO_BATCH"_s, u"NO BATCH"_s, {}, 10).readonly(),
        column(u"KD_SUB_LOKASI"_s, u"Lokasi"_s, awal).readonly(),
        column(u"QTY1"_s, u"Kg"_s, awal, 13, DocFormat::Kg).readonly().byDefault(0),
        column(u"QTY6"_s, u"Pcs"_s, awal, 0, DocFormat::Pcs).readonly().byDefault(0),
        column(u"QTY4"_s, u"Kg"_s, inOut, 13, DocFormat::Kg).byDefault(0),
        column(u"QTY5"_s, u"Pcs"_s, inOut, 0, DocFormat::Pcs).byDefault(0),
        column(u"QTY2"_s, u"Kg"_s, akhir, 13, DocFormat::Kg).readonly().byDefault(0),
        column(u"QTY7"_s, u"Pcs"_s, akhir, 0, DocFormat::Pcs).readonly().byDefault(0),
        column(u"KD_ITEM2"_s, u"NO LOT"_s, {}, 22).needed(),
    };

    // Any sign and size is a correction; the figures after it first, then the item and place.
    d.lineChecks = {
        {u"AKHIR"_s,
         [](DocumentForm&, DataSet& line) {
             // No stock limit applies here: AKHIR is AWAL plus the signed input. Example: 50 +
             // (-12) = 38 kg.
             line.setValue(u"QTY2"_s, line.number(u"QTY1"_s) + line.number(u"QTY4"_s));
             line.setValue(u"QTY7"_s, line.number(u"QTY6"_s) + line.number(u"QTY5"_s));
             return true;
         }},
        DocumentDef::checkBarang(),
        DocumentDef::checkLokasi(),
    };
    d.totalSql = u"select sum(qty5) as pcs, sum(qty4) as kg from korvan_db3.bukti_detail a "
                 "where ibukti = :ibukti"_s;
    // Same sums as totalSql, shown with the pieces first.
    d.inputFooter = {{u"QTY5"_s, DocFormat::Pcs, u"PCS"_s}, {u"QTY4"_s, DocFormat::Kg, u"KG"_s}};

    // The department's positions by item, colour and batch up to the end of the document's day;
    // positions whose kilograms and pieces together are nothing are left out. The filter text is
    // a bound search value, found in the colour, the item's name or the batch.
    LineLookup item = LineLookup::query(
        u"KD_ITEM"_s, u"QItem"_s,
        u"select * from (select t.kd_item, t.nama_item, t.kd_satuan, t.rasio, t.satuan, "
        "t.kd_jns_item, t.kd_lokasi, t.kd_sub_lokasi, t.kd_warna, t.warna, t.no_batch, "
        "sum(coalesce(t.qty, 0)) as qty, sum(coalesce(t.qty2, 0)) as qty2 "
        "from korvan_db3.vlook_koreksi_hsl_celup_kering t "
        "cross join (select upper(coalesce(:pfilter::text, '')) as teks) c "
        "where t.kd_jns_item = :vjns_brg and t.kd_lokasi = :vjns_lokasi "
        "and t.tgl < :tgl::timestamp + interval '1 day' "
        "and (strpos(upper(coalesce(t.warna, '')), c.teks) > 0 "
        "or strpos(upper(coalesce(t.nama_item, '')), c.teks) > 0 "
        "or strpos(upper(coalesce(t.no_batch, '')), c.teks) > 0) "
        "group by t.kd_item, t.nama_item, t.kd_satuan, t.rasio, t.satuan, t.kd_jns_item, "
        "t.kd_lokasi, t.kd_sub_lokasi, t.kd_warna, t.warna, t.no_batch) p "
        "where round(coalesce(p.qty, 0), 6) + round(coalesce(p.qty2, 0), 6) <> 0 "
        "order by p.nama_item, p.warna, p.no_batch"_s,
        {LookupBind::jnsBrg(u"vjns_brg"_s), LookupBind::kdLokasi(u"vjns_lokasi"_s),
         LookupBind::headerDay(u"tgl"_s, u"TGL"_s)});
    // Up to six decimals, matching the six-decimal rounding the query uses to drop empty
    // positions.
    const QString qtyFormat = u"#,##0.######;(#,##0.######); "_s;
    item.columns = {{u"NAMA_ITEM"_s, u"NAMA ITEM"_s},
                    {u"KD_ITEM"_s, u"KODE"_s},
                    {u"RASIO"_s, u"RASIO"_s, DocFormat::Rasio},
                    {u"KD_WARNA"_s, u"WARNA"_s},
                    {u"WARNA"_s, u"WARNA"_s},
                    {u"NO_BATCH"_s, u"NO BATCH"_s},
                    {u"KD_SUB_LOKASI"_s, u"LOKASI"_s},
                    {u"QTY"_s, u"KG"_s, qtyFormat},
                    {u"QTY2"_s, u"PCS"_s, qtyFormat}};
    // The filter text fills :pfilter. A null filter becomes '' and then matches every row, since
    // strpos with an empty search returns 1.
    item.filter = true;
    item.reopenOnEntry = true;
    // The place is not among the copies. It is set here when a position is picked, from the kind
    // the header holds at that moment. Example: with KOREKSI3, any picked row gets "22-10000".
    item.apply = [](DocumentForm& f, const DataSet& source, DataSet& line) {
        line.setValue(u"KD_SUB_LOKASI"_s,
                      KoreksiRules::correctedPlace(kindOf(f), source.text(u"KD_SUB_LOKASI"_s)));
    };
    // QTY1/QTY6 take the position's kilograms and pieces, and AKHIR is computed from them on
    // saving.
    item.copies = {{u"KD_ITEM"_s, u"KD_ITEM"_s},  {u"KETERANGAN"_s, u"NAMA_ITEM"_s},
                   {u"QTY1"_s, u"QTY"_s},         {u"QTY6"_s, u"QTY2"_s},
                   {u"RASIO"_s, u"RASIO"_s},      {u"KD_WARNA"_s, u"KD_WARNA"_s},
                   {u"NO_BATCH"_s, u"NO_BATCH"_s}};
    d.lineLookups = {item};

    // The spreadsheet's title: the transaction's name.
    d.hooks.firstShown = [](DocumentForm& f) {
        // Writes into the window's own definition, so every later export uses the transaction's
        // name.
        f.definition().exportTitle = f.QTransaksi->text(u"NAMA_TRANSAKSI"_s);
    };

    d.note.layout = [] { return correctionNote(u"Koreksi Celup"_s, true); };
    d.note.linesSql = noteLinesSql(true);
    d.listReport = correctionList();
    return d;
}

TPermintaanKoreksiCelupFrm::TPermintaanKoreksiCelupFrm(QWidget* parent)
    : DocumentForm(define(), parent) {
    setWindowTitle(u"Permintaan Koreksi"_s);
    // Points to the lookup's dataset by the name given in the definition.
    QItem = lookupData(u"QItem"_s);
    // The colour names of the lines come from the shared colour list.
    if (DMFrm && !DMFrm->QWarna->isOpen())
        DMFrm->QWarna->open();
}
