/*
 * An information window over soft-cone work in progress with two kinds of list. Each kind is
 * filled by a server routine into a work table and read through a view, with closing balances
 * computed per row. definition gives InfoWindow all of this. The constructor adds two print
 * buttons whose printouts copy the shown rows of the first list into m_printRows and lay them out
 * as a landscape monthly report or a daily summary. reportContext adds the document code and two
 * signatures read from the transaction view.
 */
#include "info/InfoRealisasiPO.h"

#include "access/Openers.h"
#include "data/DMFrm.h"
#include "data/DataSet.h"
#include "data/DisplayFormat.h"
#include "data/Messages.h"
#include "reports/ReportPreview.h"

#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>

namespace {

// Display formats for kilograms, bales and pieces, with the decimals each list or report shows.
const QString kKg = QStringLiteral("#,0.00;-#,0.00;-");
const QString kBall = QStringLiteral("#,0.0000;-#,0.0000;-");
const QString kKg4 = QStringLiteral("#,0.0000;-#,0.0000;-");
const QString kPcs = QStringLiteral("#,0;-#,0;-");
const QString kPcsHistory = QStringLiteral("#,0.00;-#,0.00;-");
// The monthly report's bales.
const QString kBall3 = QStringLiteral("#,0.000;-#,0.000;-");

// Reads a numeric field by a literal name.
double number(const DataSet& ds, int row, const char* field) {
    return ds.number(row, QString::fromLatin1(field));
}

// AKHIR = AWAL + the ins - the outs, over kilograms (suffix "KG") or the second unit.
InfoComputed akhir(const QString& field, const QString& awal, const QStringList& ins,
                   const QStringList& outs, const QString& suffix) {
    // The plus side is AWAL followed by each in-stem with the suffix. For example, suffix "KG"
    // with kInsDalam gives AWAL, IN_BON_KG, IN_RETUR_KG, IN_KOREKSI_KG.
    QStringList plus{awal};
    for (const QString& f : ins)
        plus << f + suffix;
    QStringList minus;
    for (const QString& f : outs)
        minus << f + suffix;
    return InfoComputed::balance(field, plus, minus);
}

// These stems are shared by the column pairs and the balances.
const QStringList kInsDalam{QStringLiteral("IN_BON_"), QStringLiteral("IN_RETUR_"),
                            QStringLiteral("IN_KOREKSI_")};
const QStringList kOutsDalam{QStringLiteral("OUT_HASIL_"), QStringLiteral("OUT_RETUR_"),
                             QStringLiteral("OUT_KOREKSI_")};
const QStringList kInsHasil{QStringLiteral("IN_HASIL_"), QStringLiteral("IN_RETUR_"),
                            QStringLiteral("IN_REPRO_"), QStringLiteral("IN_KOREKSI_")};
const QStringList kOutsHasil{QStringLiteral("OUT_ST_"), QStringLiteral("OUT_PROSES_"),
                             QStringLiteral("OUT_KOREKSI_")};

// The documents behind a row's movements: the ledger's documents and the preparation system's
// issue vouchers of the period (the opening and the movements before the start are not listed),
// read for the row's item (the work table holds the list's sums).
QString historySql(int jenis, bool withVouchers) {
    // Only the ledger's documents are used unless withVouchers is set. With it, the issue vouchers
    // from the period start are appended by union all, so both selects must give the same four
    // columns.
    QString sources =
        QStringLiteral("select no_nota, tgl, opr_insert, keterangan from korvan_db3.bukti"
                       " where no_nota is not null");
    if (withVouchers)
        sources += QStringLiteral(
            " union all select no_nota, tanggal, opr_insert, keterangan from tavm02.vbon_barang"
            " where id_bag = 'H' and id_sub_bag = 'A' and tanggal >= :pawal");
    // The routine gives the item's movements per document. Joining on no_nota keeps only movements
    // whose document is in the sources, and b.tgl >= :pawal drops those before the period. jenis
    // is written into the text as a number, and the sources as a subquery.
    return QStringLiteral(
               "select b.tgl, t.no_nota, t.qty_in, t.qty_in2, t.qty_out, t.qty_out2,"
               " (coalesce(b.opr_insert, '') || ': ' || coalesce(b.keterangan, ''))::varchar(300)"
               " as keterangan"
               " from korvan_db3.riwayat_softcone(%1, :kd_item, cast(:pawal as date),"
               " cast(:pakhir as date)) t join (%2) b on b.no_nota = t.no_nota"
               " where b.tgl >= :pawal order by b.tgl, t.no_nota")
        .arg(jenis)
        .arg(sources);
}

// Uses the same routine and binds as the history, summed per calendar day. The history's join to
// the documents is not applied here.
QString seriesSql(int jenis) {
    return QStringLiteral("select tgl::date as hari, sum(qty_in) as masuk, sum(qty_out) as keluar"
                          " from korvan_db3.riwayat_softcone(%1, :kd_item, cast(:pawal as date),"
                          " cast(:pakhir as date))"
                          " group by 1 order by 1")
        .arg(jenis);
}

// Both kinds share this layout; only the unit title and the two number formats differ. TGL shows
// both date and time.
QList<InfoColumn> historyColumns(const QString& unit, const QString& kg, const QString& second) {
    return {{QStringLiteral("TGL"), QStringLiteral("WAKTU"), QString(),
             QStringLiteral("dd/mm/yyyy hh:nn"), 120},
            {QStringLiteral("NO_NOTA"), QStringLiteral("NO NOTA"), QString(), QString(), 120},
            {QStringLiteral("QTY_IN"), QStringLiteral("KG"), QStringLiteral("MASUK"), kg},
            {QStringLiteral("QTY_IN2"), unit, QStringLiteral("MASUK"), second},
            {QStringLiteral("QTY_OUT"), QStringLiteral("KG"), QStringLiteral("KELUAR"), kg},
            {QStringLiteral("QTY_OUT2"), unit, QStringLiteral("KELUAR"), second},
            {QStringLiteral("KETERANGAN"), QStringLiteral("KETERANGAN"), QString(), QString()}};
}

// A pair of columns under a group: "<title> (KG)" and "<title> (<unit>)".
void pair(QList<InfoColumn>& columns, const QString& stem, const QString& kgTitle,
          const QString& secondTitle, const QString& group, const QString& secondSuffix,
          const QString& kg, const QString& second) {
    // The kg column is stem plus "KG", and the second is stem plus secondSuffix. For example,
    // IN_BON_ with "BALL" gives IN_BON_KG and IN_BON_BALL, both under the same group.
    columns << InfoColumn{stem + QStringLiteral("KG"), kgTitle, group, kg}
            << InfoColumn{stem + secondSuffix, secondTitle, group, second};
}

// A box with a centred text in a band (the group titles above the column titles).
void cell(report::Band& band, double x, double y, double w, double h, const QString& text,
          const report::Style& style) {
    // The text is inset 0.5 mm on each side and set down so that a line about 3.2 mm high sits in
    // the middle of the box. In a 10 mm box it starts 3.4 mm down.
    band.box(x, y, w, h);
    report::Style s = style;
    band.text(x + 0.5, y + (h - 3.2) / 2, w - 1, text, s.center());
}

} // namespace

// Both buttons call printable first, so while the first list is not open they only warn. Each
// click builds a new printout and hands it to report::preview with this window as parent.
TInfoRealisasiPOFrm::TInfoRealisasiPOFrm(QWidget* parent) : InfoWindow(definition(), parent) {
    setObjectName(QStringLiteral("TInfoRealisasiPOFrm"));
    BtnPrintBulanan = new QPushButton(QStringLiteral("&Print Bulanan"), this);
    BtnPrintBulanan->setObjectName(QStringLiteral("BtnPrintBulanan"));
    addFooterButton(BtnPrintBulanan);
    BtnPrintHarian = new QPushButton(QStringLiteral("&Print Harian"), this);
    BtnPrintHarian->setObjectName(QStringLiteral("BtnPrintHarian"));
    addFooterButton(BtnPrintHarian);
    connect(BtnPrintBulanan, &QPushButton::clicked, this, [this] {
        if (printable())
            report::preview(monthlyPrintout(), this);
    });
    connect(BtnPrintHarian, &QPushButton::clicked, this, [this] {
        if (printable())
            report::preview(dailyPrintout(), this);
    });
}

TInfoRealisasiPOFrm::~TInfoRealisasiPOFrm() = default;

// There are two kinds: "Dalam Proses" with kg and bale pairs, and "Hasil Proses" with kg and piece
// pairs. Each kind lists AWAL, its in pairs, its out pairs and then AKHIR, the same stems its
// balances use.
InfoDef TInfoRealisasiPOFrm::definition() {
    InfoKind dalam;
    dalam.name = QStringLiteral("Dalam Proses");
    dalam.headerText = QStringLiteral("Info WIP Softcones - LAPORAN PRODUKSI SOFTCONE");
    dalam.filler = QStringLiteral("korvan_db3.proc_temp_mutasi_softcone0");
    dalam.view = QStringLiteral("korvan_db3.vmutasisoft0");
    dalam.defaultOrder = QStringLiteral("KD_ITEM");
    dalam.columns = {
        {QStringLiteral("KD_ITEM"), QStringLiteral("KODE"), QString(), QString(), 80},
        {QStringLiteral("NAMA_ITEM"), QStringLiteral("NAMA ITEM"), QString(), QString(), 220}};
    const QString ball = QStringLiteral("BALL");
    dalam.columns << InfoColumn{QStringLiteral("AWAL"), QStringLiteral("KG"),
                                QStringLiteral("AWAL"), kKg}
                  << InfoColumn{QStringLiteral("AWAL2"), ball, QStringLiteral("AWAL"), kBall};
    const QString in = QStringLiteral("PEMASUKAN");
    const QString out = QStringLiteral("PENGELUARAN");
    pair(dalam.columns, QStringLiteral("IN_BON_"), QStringLiteral("BON~GREY (KG)"),
         QStringLiteral("BON~GREY (BALL)"), in, ball, kKg, kBall);
    pair(dalam.columns, QStringLiteral("IN_RETUR_"), QStringLiteral("RETUR~GW (KG)"),
         QStringLiteral("RETUR~GW (BALL)"), in, ball, kKg, kBall);
    pair(dalam.columns, QStringLiteral("IN_KOREKSI_"), QStringLiteral("KOREKSI~(KG)"),
         QStringLiteral("KOREKSI~(BALL)"), in, ball, kKg, kBall);
    pair(dalam.columns, QStringLiteral("OUT_HASIL_"), QStringLiteral("HASIL PROD~(KG)"),
         QStringLiteral("HASIL PROD~(BALL)"), out, ball, kKg, kBall);
    pair(dalam.columns, QStringLiteral("OUT_RETUR_"), QStringLiteral("RETUR~(KG)"),
         QStringLiteral("RETUR~(BALL)"), out, ball, kKg, kBall);
    pair(dalam.columns, QStringLiteral("OUT_KOREKSI_"), QStringLiteral("KOREKSI~(KG)"),
         QStringLiteral("KOREKSI~(BALL)"), out, ball, kKg, kBall);
    dalam.columns << InfoColumn{QStringLiteral("AKHIR"), QStringLiteral("KG"),
                                QStringLiteral("AKHIR"), kKg}
                  << InfoColumn{QStringLiteral("AKHIR2"), QStringLiteral("BALL"),
                                QStringLiteral("AKHIR"), kBall};
    // AKHIR = AWAL + IN_BON_KG + IN_RETUR_KG + IN_KOREKSI_KG - OUT_HASIL_KG - OUT_RETUR_KG -
    // OUT_KOREKSI_KG. AKHIR2 is the same sum over AWAL2 and the _BALL fields.
    dalam.computed = {akhir(QStringLiteral("AKHIR"), QStringLiteral("AWAL"), kInsDalam, kOutsDalam,
                            QStringLiteral("KG")),
                      akhir(QStringLiteral("AKHIR2"), QStringLiteral("AWAL2"), kInsDalam,
                            kOutsDalam, QStringLiteral("BALL"))};
    dalam.exportTitle = QStringLiteral("DALAM PRODUKSI SOFTCONES");
    // Uses jenis 0, with the issue vouchers joined in as sources.
    dalam.history =
        InfoHistory{historySql(0, true),
                    historyColumns(ball, kKg, kBall), QStringLiteral("Dalam Proses : ")};
    // The chart starts from AWAL, the opening in kilograms.
    dalam.series = InfoSeries{seriesSql(0),
                              QStringLiteral("AWAL")};
    // No stock card here: the ledger's card of a soft-cone item is the wound cones' position.

    InfoKind hasil;
    hasil.name = QStringLiteral("Hasil Proses");
    hasil.headerText = QStringLiteral("Info WIP Softcones - LAPORAN STOCK SOFTCONE");
    hasil.filler = QStringLiteral("korvan_db3.proc_temp_mutasi_softcone1");
    hasil.view = QStringLiteral("korvan_db3.vmutasisoft1");
    hasil.defaultOrder = QStringLiteral("KD_ITEM");
    const QString pcs = QStringLiteral("PCS");
    hasil.columns = {
        {QStringLiteral("KD_ITEM"), QStringLiteral("KODE"), QString(), QString(), 80},
        {QStringLiteral("NAMA_ITEM"), QStringLiteral("NAMA ITEM"), QString(), QString(), 220},
        {QStringLiteral("AWAL"), QStringLiteral("KG"), QStringLiteral("AWAL"), kKg4},
        {QStringLiteral("AWAL2"), pcs, QStringLiteral("AWAL"), kPcs}};
    // This kind shows kilograms with four decimals and pieces as whole numbers in the list.
    pair(hasil.columns, QStringLiteral("IN_HASIL_"), QStringLiteral("HASIL~PROD (KG)"),
         QStringLiteral("HASIL PROD~(PCS)"), in, pcs, kKg4, kPcs);
    pair(hasil.columns, QStringLiteral("IN_RETUR_"), QStringLiteral("RETUR~GW (KG)"),
         QStringLiteral("RETUR~GW (PCS)"), in, pcs, kKg4, kPcs);
    pair(hasil.columns, QStringLiteral("IN_REPRO_"), QStringLiteral("REPRO~(KG)"),
         QStringLiteral("REPRO~(PCS)"), in, pcs, kKg4, kPcs);
    pair(hasil.columns, QStringLiteral("IN_KOREKSI_"), QStringLiteral("KOREKSI~(KG)"),
         QStringLiteral("KOREKSI~(PCS)"), in, pcs, kKg4, kPcs);
    pair(hasil.columns, QStringLiteral("OUT_ST_"), QStringLiteral("CELUP~(KG)"),
         QStringLiteral("CELUP~(PCS)"), out, pcs, kKg4, kPcs);
    pair(hasil.columns, QStringLiteral("OUT_PROSES_"), QStringLiteral("REPRO~(KG)"),
         QStringLiteral("REPRO~(PCS)"), out, pcs, kKg4, kPcs);
    pair(hasil.columns, QStringLiteral("OUT_KOREKSI_"), QStringLiteral("KOREKSI~(KG)"),
         QStringLiteral("KOREKSI~(PCS)"), out, pcs, kKg4, kPcs);
    hasil.columns << InfoColumn{QStringLiteral("AKHIR"), QStringLiteral("KG"),
                                QStringLiteral("AKHIR"), kKg4}
                  << InfoColumn{QStringLiteral("AKHIR2"), pcs, QStringLiteral("AKHIR"), kPcs};
    // AKHIR = AWAL plus IN_HASIL, IN_RETUR, IN_REPRO and IN_KOREKSI, less OUT_ST, OUT_PROSES and
    // OUT_KOREKSI, each with KG. AKHIR2 is the same over AWAL2 with PCS.
    hasil.computed = {akhir(QStringLiteral("AKHIR"), QStringLiteral("AWAL"), kInsHasil, kOutsHasil,
                            QStringLiteral("KG")),
                      akhir(QStringLiteral("AKHIR2"), QStringLiteral("AWAL2"), kInsHasil,
                            kOutsHasil, QStringLiteral("PCS"))};
    hasil.exportTitle = QStringLiteral("HASIL PRODUKSI SOFTCONES");
    // Uses jenis 1 with the ledger's documents only. The history shows pieces with two decimals.
    hasil.history =
        InfoHistory{historySql(1, false),
                    historyColumns(pcs, kKg4, kPcsHistory), QStringLiteral("Hasil Proses : ")};
    hasil.series = InfoSeries{seriesSql(1),
                              QStringLiteral("AWAL")};
    // The stock card takes its kg opening from AWAL and its second-unit opening from AWAL2.
    hasil.stockCard =
        InfoStockCard{QStringLiteral("KD_ITEM"), QStringLiteral("AWAL"), QStringLiteral("AWAL2")};

    InfoDef def;
    def.kinds = {dalam, hasil};
    // listPrint is off because the window prints through its own two buttons instead.
    def.queryByExample = true;
    def.listPrint = false;
    return def;
}

void TInfoRealisasiPOFrm::registerOpener() {
    Openers::registerInformation(QStringLiteral("TInfoRealisasiPOFrm"),
                                 [] { return new TInfoRealisasiPOFrm; },
                                 {QStringLiteral(" - LAPORAN PRODUKSI SOFTCONE")});
}

// --- printouts ----------------------------------------------------------------------------------

report::ReportContext TInfoRealisasiPOFrm::reportContext() const {
    // Without a session, the plain context is returned without a query.
    report::ReportContext c = DMFrm ? DMFrm->printContext() : report::ReportContext();
    if (!DMFrm)
        return c;
    QSqlQuery q(DMFrm->OS());
    // Reads one row of the transaction view for a fixed code: doc_iso, then div, ttd and jab for
    // each of two signatures.
    q.prepare(QStringLiteral("select doc_iso, div1, ttd1, jab1, div2, ttd2, jab2"
                             " from korvan_db3.vtransaksi where kd_transaksi = ?"));
    q.addBindValue(QStringLiteral("L01"));
    // If the query fails or finds no row, the context keeps the values printContext gave it.
    if (q.exec() && q.next()) {
        c.docIso = q.value(0).toString();
        // Columns 1 to 3 make the first signature and 4 to 6 the second; for i = 1 the indexes are
        // 4, 5 and 6.
        for (int i = 0; i < 2; ++i)
            c.signatures << report::Signature{q.value(1 + 3 * i).toString(),
                                              q.value(2 + 3 * i).toString(),
                                              q.value(3 + 3 * i).toString()};
    }
    return c;
}

bool TInfoRealisasiPOFrm::printable() {
    // Only the first list is checked, since both printouts read list 0 alone.
    if (list(0)->isOpen())
        return true;
    Messages::warning(QStringLiteral("Tabel belum di-OPEN !"));
    return false;
}

report::Printout TInfoRealisasiPOFrm::monthlyPrintout() {
    // The "Dalam Proses" rows shown, in the grid's column order.
    const QStringList fields{QStringLiteral("KD_ITEM"),        QStringLiteral("NAMA_ITEM"),
                             QStringLiteral("AWAL"),           QStringLiteral("AWAL2"),
                             QStringLiteral("IN_BON_KG"),      QStringLiteral("IN_BON_BALL"),
                             QStringLiteral("IN_RETUR_KG"),    QStringLiteral("IN_RETUR_BALL"),
                             QStringLiteral("IN_KOREKSI_KG"),  QStringLiteral("IN_KOREKSI_BALL"),
                             QStringLiteral("OUT_HASIL_KG"),   QStringLiteral("OUT_HASIL_BALL"),
                             QStringLiteral("OUT_RETUR_KG"),   QStringLiteral("OUT_RETUR_BALL"),
                             QStringLiteral("OUT_KOREKSI_KG"), QStringLiteral("OUT_KOREKSI_BALL"),
                             QStringLiteral("AKHIR"),          QStringLiteral("AKHIR2")};
    // The rows come from list 0 whatever kind is shown, and isRowShown applies the current row
    // filter.
    const DataSet& ds = *list(0);
    // Assigning a fresh model deletes the previous one. The printout holds only a raw pointer to
    // it, so each new printout ends the rows of the last one.
    m_printRows = std::make_unique<QStandardItemModel>(0, int(fields.size()));
    m_printRows->setHorizontalHeaderLabels(fields);
    for (int r = 0; r < ds.recordCount(); ++r) {
        if (!isRowShown(0, r))
            continue;
        QList<QStandardItem*> items;
        for (const QString& f : fields) {
            auto* item = new QStandardItem;
            // Values are stored in EditRole as read, so the layout's column formats apply to them.
            item->setData(ds.value(r, f), Qt::EditRole);
            items << item;
        }
        m_printRows->appendRow(items);
    }

    report::Layout l;
    l.name = QStringLiteral("LaporanProduksiSoftcone");
    l.orientation = report::Orientation::Landscape;
    l.fontSize = 7;
    l.margins = report::Margins{10, 10, 10, 10};
    const double kode = 18;
    const double nama = 47;
    // The 16 numeric columns share the width left after the code and name columns.
    const double num = (l.printableWidth() - kode - nama) / 16;
    l.column(report::Column(QStringLiteral("KD_ITEM"), QString(), kode));
    l.column(report::Column(QStringLiteral("NAMA_ITEM"), QString(), nama));
    for (int i = 2; i < fields.size(); ++i) {
        // An even index is kg: AWAL at 2, AWAL2 at 3, and so on through AKHIR at 16 and AKHIR2 at
        // 17.
        const bool kg = i % 2 == 0;
        l.column(
            report::Column(fields.at(i), kg ? QStringLiteral("Kg") : QStringLiteral("Ball"), num)
                .fmt(kg ? kKg : kBall3)
                .right()
                .sum());
    }
    // Heading and the two rows of group titles over "Kg" / "Ball".
    report::Band& h = l.pageHeader();
    h.text(0, 0, l.printableWidth(), QStringLiteral("Laporan Produksi Softcone"),
           report::Style().size(13).bold().underline().center());
    h.text(0, 7, l.printableWidth(), QStringLiteral("Periode: {PERIODE}"),
           report::Style().size(9).center());
    // KODE, NAMA ITEM, AWAL and AKHIR span both heading rows. PEMASUKAN and PENGELUARAN each span
    // six columns in the first row, with their three sub-titles of two columns each in the second
    // row.
    const double top = 14;
    const double row = 5;
    const report::Style bold = report::Style().bold();
    cell(h, 0, top, kode, 2 * row, QStringLiteral("KODE"), bold);
    cell(h, kode, top, nama, 2 * row, QStringLiteral("NAMA ITEM"), bold);
    // x follows the numeric columns in field order. Measured from kode + nama, AWAL is at 0, the
    // ins at 2*num, the outs at 8*num and AKHIR at 14*num, which fills all 16.
    double x = kode + nama;
    cell(h, x, top, 2 * num, 2 * row, QStringLiteral("AWAL"), bold);
    x += 2 * num;
    cell(h, x, top, 6 * num, row, QStringLiteral("PEMASUKAN"), bold);
    cell(h, x + 6 * num, top, 6 * num, row, QStringLiteral("PENGELUARAN"), bold);
    const QStringList second{QStringLiteral("BON GREY"),          QStringLiteral("RETUR GD. WARNA"),
                             QStringLiteral("KOREKSI"),           QStringLiteral("HASIL PRODUKSI"),
                             QStringLiteral("DIAMBIL GD. WARNA"), QStringLiteral("KOREKSI")};
    for (int i = 0; i < second.size(); ++i)
        cell(h, x + 2 * num * i, top + row, 2 * num, row, second.at(i),
             report::Style().bold().size(6.5));
    cell(h, x + 12 * num, top, 2 * num, 2 * row, QStringLiteral("AKHIR"), bold);
    h.height(top + 2 * row);

    // The signatures: the town and the end date, who acknowledges and who prepared.
    report::Band& s = l.summary();
    // The summary is split into thirds: the left holds the acknowledger, the right holds the town
    // and date and the preparer, and the middle stays empty.
    const double w = l.printableWidth() / 3;
    s.text(2 * w, 6, w, QStringLiteral("{KOTA}, {TGL_TTD}"), report::Style().size(8).center());
    s.text(0, 11, w, QStringLiteral("Mengetahui"), report::Style().size(8).center());
    s.text(2 * w, 11, w, QStringLiteral("Dibuat Oleh"), report::Style().size(8).center());
    s.text(0, 30, w, QStringLiteral("{MANAJER}"),
           report::Style().size(8).bold().underline().center());
    s.text(2 * w, 30, w, QStringLiteral("{PEMBUAT}"),
           report::Style().size(8).bold().underline().center());
    s.text(0, 34, w, QStringLiteral("Manajer Produksi"), report::Style().size(8).center());
    s.text(2 * w, 34, w, QStringLiteral("Admin MIS Dyeing"), report::Style().size(8).center());
    s.height(40);

    report::Printout p;
    p.layout = l;
    p.data.lines = m_printRows.get();
    const report::ReportContext context = reportContext();
    // MANAJER is the first signature's ttd, or empty when the view gave none.
    const QString signer = context.signatures.isEmpty() ? QString() : context.signatures.at(0).ttd;
    // PEMBUAT prefers the context's preparer, then the second signature's ttd, and is empty
    // otherwise.
    const QString preparer =
        !context.preparer.isEmpty()
            ? context.preparer
            : (context.signatures.size() > 1 ? context.signatures.at(1).ttd : QString());
    p.data.values = {
        {QStringLiteral("PERIODE"), report::BrowseReport::periodText(startDate(), endDate())},
        {QStringLiteral("TGL_TTD"),
         DisplayFormat::formatDate(endDate(), QStringLiteral("dd mmmm yyyy"))},
        {QStringLiteral("MANAJER"), signer},
        {QStringLiteral("PEMBUAT"), preparer}};
    // The context is captured by value, so the printout's context function does not query again.
    p.context = [context] { return context; };
    return p;
}

report::Printout TInfoRealisasiPOFrm::dailyPrintout() {
    // PRODUKSI: wound into results; LAINNYA: every other movement, net (in less out). AWAL +
    // LAINNYA - PRODUKSI = AKHIR.
    const QStringList fields{
        QStringLiteral("NAMA_ITEM"), QStringLiteral("AWAL1"),     QStringLiteral("AWAL2"),
        QStringLiteral("PRODUKSI1"), QStringLiteral("PRODUKSI2"), QStringLiteral("LAINNYA1"),
        QStringLiteral("LAINNYA2"),  QStringLiteral("AKHIR1"),    QStringLiteral("AKHIR2")};
    const DataSet& ds = *list(0);
    m_printRows = std::make_unique<QStandardItemModel>(0, int(fields.size()));
    m_printRows->setHorizontalHeaderLabels(fields);
    for (int r = 0; r < ds.recordCount(); ++r) {
        if (!isRowShown(0, r))
            continue;
        // PRODUKSI is what went out to results. LAINNYA nets the other ins and outs: bon 100,
        // retur in 5, koreksi in 0, retur out 2 and koreksi out 1 give 102.
        const double produksi1 = number(ds, r, "OUT_HASIL_KG");
        const double produksi2 = number(ds, r, "OUT_HASIL_BALL");
        const double lainnya1 = number(ds, r, "IN_BON_KG") + number(ds, r, "IN_RETUR_KG") +
                                number(ds, r, "IN_KOREKSI_KG") - number(ds, r, "OUT_RETUR_KG") -
                                number(ds, r, "OUT_KOREKSI_KG");
        const double lainnya2 = number(ds, r, "IN_BON_BALL") + number(ds, r, "IN_RETUR_BALL") +
                                number(ds, r, "IN_KOREKSI_BALL") - number(ds, r, "OUT_RETUR_BALL") -
                                number(ds, r, "OUT_KOREKSI_BALL");
        // This order must match fields, because the items are appended by position.
        const QVariantList values{ds.value(r, QStringLiteral("NAMA_ITEM")),
                                  number(ds, r, "AWAL"),
                                  number(ds, r, "AWAL2"),
                                  produksi1,
                                  produksi2,
                                  lainnya1,
                                  lainnya2,
                                  number(ds, r, "AKHIR"),
                                  number(ds, r, "AKHIR2")};
        QList<QStandardItem*> items;
        for (const QVariant& v : values) {
            auto* item = new QStandardItem;
            item->setData(v, Qt::EditRole);
            items << item;
        }
        m_printRows->appendRow(items);
    }

    report::Layout l;
    l.name = QStringLiteral("LaporanWIPSoftcone");
    l.fontSize = 8;
    const double no = 9;
    const double num = 16;
    // The name column takes the width the number column and eight 16 mm numeric columns leave.
    const double benang = l.printableWidth() - no - 8 * num;
    l.column(report::Column::number(QString(), no));
    l.column(report::Column(QStringLiteral("NAMA_ITEM"), QString(), benang));
    for (int i = 1; i < fields.size(); ++i) {
        // With the name at index 0, an odd index is kg: AWAL1 at 1, AWAL2 at 2, through AKHIR1 at
        // 7 and AKHIR2 at 8.
        const bool kg = i % 2 == 1;
        l.column(
            report::Column(fields.at(i), kg ? QStringLiteral("Kg") : QStringLiteral("Spring"), num)
                .fmt(kg ? kKg : kBall3)
                .right()
                .sum());
    }
    report::Band& h = l.pageHeader();
    // The company sits in the left 120 mm, and the document code is right-aligned across the rest
    // of the width.
    h.text(0, 0, 120, QStringLiteral("{PERUSAHAAN}"), report::Style().size(10).bold());
    h.text(120, 0, l.printableWidth() - 120, QStringLiteral("No. Doc : {DOC_ISO}"),
           report::Style().size(8).right());
    h.line(0, 6, l.printableWidth());
    h.text(0, 9, l.printableWidth(), QStringLiteral("LAPORAN WIP SOFTCONE"),
           report::Style().size(12).bold().center());
    h.text(0, 15, l.printableWidth(), QStringLiteral("{TGL_LAPORAN}"),
           report::Style().size(9).center());
    const double top = 22;
    const double row = 5;
    const report::Style bold = report::Style().bold();
    // There is a single heading row: NO and BENANG, then four groups of two numeric columns each.
    cell(h, 0, top, no, row, QStringLiteral("NO"), bold);
    cell(h, no, top, benang, row, QStringLiteral("BENANG"), bold);
    const QStringList groups{QStringLiteral("AWAL"), QStringLiteral("PRODUKSI"),
                             QStringLiteral("LAINNYA"), QStringLiteral("AKHIR")};
    for (int i = 0; i < groups.size(); ++i)
        cell(h, no + benang + 2 * num * i, top, 2 * num, row, groups.at(i), bold);
    h.height(top + row);
    // Two signature boxes, filled from the signatures reportContext read.
    l.summary().signatures(8, 2, 26);
    l.summary().height(36);
    l.pageFooter().line(0, 2, l.printableWidth());

    report::Printout p;
    p.layout = l;
    p.data.lines = m_printRows.get();
    // Only the report date is added here; the company and the document code come from the context.
    p.data.values = {{QStringLiteral("TGL_LAPORAN"),
                      DisplayFormat::formatDate(endDate(), QStringLiteral("dd mmmm yyyy"))}};
    const report::ReportContext context = reportContext();
    p.context = [context] { return context; };
    return p;
}
