/*
 * Describes the drying window's two lists to InfoWindow and adds two printouts over them.
 * definition() gives each kind a server procedure that fills the work table, a view the list
 * reads, pairs of kilogram and piece columns, a closing balance per unit computed on the client,
 * history and chart queries over korvan_db3.riwayat_pengeringan, and the fields its zero filter
 * checks. The constructor swaps the plain list print for the daily and monthly buttons and
 * prepares a read-only data set for transaction type L03. openTransaksi opens that set, and
 * signedContext reads the document number and the signature boxes from it. Each printout copies
 * the rows the filter shows into m_printRows, which lasts until the next printout is built.
 */
#include "info/InfoWIPPengeringan.h"

#include "access/Openers.h"
#include "data/DMFrm.h"
#include "data/DataSet.h"
#include "data/DisplayFormat.h"
#include "data/Messages.h"
#include "reports/ReportLayout.h"
#include "widgets/DbGrid.h"

#include <QPushButton>

namespace {

// Kilograms show four decimals with thousands grouping and pieces show whole numbers; the grids,
// the history and the monthly printout share these formats, while the daily printout uses its own
// two-decimal kilogram format.
const QString kKg = QStringLiteral("#,0.0000;-#,0.0000;-");
const QString kPcs = QStringLiteral("#,0;-#,0;-");
const QString kDalam = QStringLiteral("Dalam Proses");
const QString kHasil = QStringLiteral("Hasil Proses");

// A pair of columns, kilograms and pieces, under a group title.
QList<InfoColumn> pair(const QString& field, const QString& kgTitle, const QString& pcsTitle,
                       const QString& group) {
    // Movement columns carry two-line titles ("Hasil~Pengering (Pcs)"): wide enough for them.
    const bool balance = field == QLatin1String("AWAL") || field == QLatin1String("AKHIR");
    // The field argument is a prefix: pair("IN_ST", ...) yields IN_ST_KG and IN_ST_PCS, so the
    // view must expose both names. Only AWAL and AKHIR get the narrow widths, 92 for kilograms and
    // 60 for pieces; every other pair gets 100 and 100.
    return {{field + QStringLiteral("_KG"), kgTitle, group, kKg, balance ? 92 : 100},
            {field + QStringLiteral("_PCS"), pcsTitle, group, kPcs, balance ? 60 : 100}};
}

// jenis is written into the SQL text as a number, 0 for "Dalam Proses" and 1 for "Hasil Proses".
// InfoWindow::loadHistory binds :kd_item from the selected row, :pawal to the start of the first
// day and :pakhir to the end of the last day. The second argument titles the piece columns under
// both MASUK and KELUAR.
InfoHistory historyOf(int jenis, const QString& caption, const QString& second) {
    // The period's documents of the row's line, read from the ledger (the work table holds the
    // lists' sums).
    return InfoHistory{
        QStringLiteral("select b.tgl, t.no_nota, t.qty_in, t.qty_in2, t.qty_out, t.qty_out2,"
                       " b.opr_insert || ': ' || b.keterangan as keterangan"
                       " from korvan_db3.riwayat_pengeringan(%1, :kd_item, cast(:pawal as date),"
                       " cast(:pakhir as date)) t"
                       " left join korvan_db3.bukti b on b.ibukti = t.ibukti"
                       " order by b.tgl, t.no_nota")
            .arg(jenis),
        {{QStringLiteral("TGL"), QStringLiteral("WAKTU"), QString(),
          QStringLiteral("dd/mm/yy hh:nn"), 100},
         {QStringLiteral("NO_NOTA"), QStringLiteral("NO NOTA"), QString(), QString(), 80},
         {QStringLiteral("QTY_IN"), QStringLiteral("KG"), QStringLiteral("MASUK"), kKg, 72},
         {QStringLiteral("QTY_IN2"), second, QStringLiteral("MASUK"), kPcs, 40},
         {QStringLiteral("QTY_OUT"), QStringLiteral("KG"), QStringLiteral("KELUAR"), kKg, 72},
         {QStringLiteral("QTY_OUT2"), second, QStringLiteral("KELUAR"), kPcs, 40},
         {QStringLiteral("KETERANGAN"), QStringLiteral("KETERANGAN"), QString(), QString(), 200}},
        caption};
}

// Gives one line per day with the sums of qty_in and qty_out. InfoWindow::loadSeries reads column
// 0 as the day, column 1 as in and column 2 as out, so the select order must stay as it is.
// AWAL_KG names the row's kilogram opening figure, which the daily balances start from.
InfoSeries seriesOf(int jenis) {
    return InfoSeries{
        QStringLiteral("select tgl::date as hari, sum(qty_in) as masuk, sum(qty_out) as keluar"
                       " from korvan_db3.riwayat_pengeringan(%1, :kd_item, cast(:pawal as date),"
                       " cast(:pakhir as date))"
                       " group by 1 order by 1")
            .arg(jenis),
        QStringLiteral("AWAL_KG")};
}

} // namespace

// Both kinds start with the same KODE and NAMA ITEM columns. The group titles (AWAL, PEMASUKAN,
// PENGELUARAN, AKHIR) set the two-level headers in the grid.
InfoDef TInfoWIPPengeringanFrm::definition() {
    const QList<InfoColumn> item{
        {QStringLiteral("KD_ITEM"), QStringLiteral("KODE"), QString(), QString(), 80},
        {QStringLiteral("NAMA_ITEM"), QStringLiteral("NAMA ITEM"), QString(), QString(), 200}};
    const QString awal = QStringLiteral("AWAL");
    const QString in = QStringLiteral("PEMASUKAN");
    const QString out = QStringLiteral("PENGELUARAN");
    const QString akhir = QStringLiteral("AKHIR");

    InfoKind dalam;
    dalam.name = kDalam;
    dalam.filler = QStringLiteral("korvan_db3.proc_temp_mutasi_pengering0");
    dalam.view = QStringLiteral("korvan_db3.vmutasikering0");
    dalam.columns = item;
    dalam.columns << pair(QStringLiteral("AWAL"), QStringLiteral("KG"), QStringLiteral("PCS"), awal)
                  << pair(QStringLiteral("IN_ST"), QStringLiteral("Hasil~Prod (Kg)"),
                          QStringLiteral("Hasil~Prod (Pcs)"), in)
                  << pair(QStringLiteral("IN_REPRO"), QStringLiteral("Reproses~(Kg)"),
                          QStringLiteral("Reproses~(Pcs)"), in)
                  << pair(QStringLiteral("OUT_HP"), QStringLiteral("Ke Pengering~(Kg)"),
                          QStringLiteral("Ke Pengering~(Pcs)"), out)
                  << pair(QStringLiteral("OUT_KOREKSI"), QStringLiteral("Koreksi~(Kg)"),
                          QStringLiteral("Koreksi~(Pcs)"), out)
                  << pair(QStringLiteral("AKHIR"), QStringLiteral("KG"), QStringLiteral("PCS"),
                          akhir);
    // The loop runs once per unit, giving AKHIR_KG and AKHIR_PCS. Example in kilograms: AWAL 100 +
    // IN_ST 40 + IN_REPRO 5 - OUT_HP 120 - OUT_KOREKSI 2 = AKHIR 23. InfoWindow::buildKind adds
    // these as calculated fields, so the closing balance comes from the row's figures rather than
    // from the server.
    for (const QString unit : {QStringLiteral("_KG"), QStringLiteral("_PCS")})
        dalam.computed << InfoComputed::balance(
            QStringLiteral("AKHIR") + unit,
            {QStringLiteral("AWAL") + unit, QStringLiteral("IN_ST") + unit,
             QStringLiteral("IN_REPRO") + unit},
            {QStringLiteral("OUT_HP") + unit, QStringLiteral("OUT_KOREKSI") + unit});
    // The 0 passed here and the 1 passed for hasil must match the same numbers used in seriesOf,
    // so that the history and the chart read the same ledger for a kind.
    dalam.history = historyOf(0,
                            QStringLiteral("Dalam Proses : "), QStringLiteral("PCS"));
    dalam.series = seriesOf(0);
    // openStockCard reads the item code and both opening balances from the selected row through
    // these field names.
    dalam.stockCard = InfoStockCard{QStringLiteral("KD_ITEM"), QStringLiteral("AWAL_KG"),
                                    QStringLiteral("AWAL_PCS")};
    dalam.exportTitle = QStringLiteral("LAPORAN STOCK CELUP");

    InfoKind hasil;
    hasil.name = kHasil;
    hasil.filler = QStringLiteral("korvan_db3.proc_temp_mutasi_pengering1");
    hasil.view = QStringLiteral("korvan_db3.vmutasikering1");
    hasil.columns = item;
    hasil.columns << pair(QStringLiteral("AWAL"), QStringLiteral("Kg"), QStringLiteral("Pcs"), awal)
                  << pair(QStringLiteral("IN_HP"), QStringLiteral("Hasil~Pengering (Kg)"),
                          QStringLiteral("Hasil~Pengering (Pcs)"), in)
                  << pair(QStringLiteral("IN_KOREKSI"), QStringLiteral("Koreksi~(Kg)"),
                          QStringLiteral("Koreksi~(Pcs)"), in)
                  << pair(QStringLiteral("OUT_ST"), QStringLiteral("Ke G.Warna~(Kg)"),
                          QStringLiteral("Ke G.Warna~(Pcs)"), out)
                  << pair(QStringLiteral("OUT_REPRO"), QStringLiteral("Reproses~(Kg)"),
                          QStringLiteral("Reproses~(Pcs)"), out)
                  << pair(QStringLiteral("OUT_KOREKSI"), QStringLiteral("Koreksi~(Kg)"),
                          QStringLiteral("Koreksi~(Pcs)"), out)
                  << pair(QStringLiteral("AKHIR"), QStringLiteral("Kg"), QStringLiteral("Pcs"),
                          akhir);
    // Example in kilograms: AWAL 50 + IN_HP 30 + IN_KOREKSI 1 - OUT_ST 60 - OUT_REPRO 4 -
    // OUT_KOREKSI 2 = AKHIR 15.
    for (const QString unit : {QStringLiteral("_KG"), QStringLiteral("_PCS")})
        hasil.computed << InfoComputed::balance(
            QStringLiteral("AKHIR") + unit,
            {QStringLiteral("AWAL") + unit, QStringLiteral("IN_HP") + unit,
             QStringLiteral("IN_KOREKSI") + unit},
            {QStringLiteral("OUT_ST") + unit, QStringLiteral("OUT_REPRO") + unit,
             QStringLiteral("OUT_KOREKSI") + unit});
    hasil.history = historyOf(1,
                            QStringLiteral("Hasil Proses :"), QStringLiteral("PCS"));
    hasil.series = seriesOf(1);
    // Both views name their item and opening columns the same way, so one stock card description
    // serves both kinds.
    hasil.stockCard = dalam.stockCard;
    hasil.exportTitle = QStringLiteral("LAPORAN PRODUKSI CONEDYEING");

    // A row shows when one of its stored figures is not zero (the closing balance is no figure),
    // unfiltered at first.
    for (InfoKind* k : {&dalam, &hasil}) {
        // Only figure columns carry a format, so KD_ITEM and NAMA_ITEM drop out here, and the test
        // drops AKHIR. That leaves 10 fields for "Dalam Proses" and 12 for "Hasil Proses". Because
        // the list is not empty, InfoWindow::filterFields uses exactly these fields instead of
        // every numeric field.
        for (const InfoColumn& c : std::as_const(k->columns))
            if (!c.format.isEmpty() && !c.field.startsWith(QLatin1String("AKHIR")))
                k->filter.fields << c.field;
        // buildKind copies this into the kind's filterOn, so every row shows until CbFilter is
        // ticked.
        k->filter.initiallyOn = false;
    }

    InfoDef def;
    def.kinds = {dalam, hasil};
    // With browseHourRule off, browseHoursAllow never blocks a refresh. With dateOrderRule off,
    // reload skips the check that the period's dates are in order. With keepGridLayout off, the
    // grid layout is neither restored nor saved.
    def.browseHourRule = false;
    def.dateOrderRule = false;
    def.keepGridLayout = false;
    // Makes the base constructor create the "Mode &Cari" and "&Oke" buttons.
    def.queryByExample = true;
    def.queryAllKinds = true; // "Mode &Cari" puts both lists into the mode
    return def;
}

TInfoWIPPengeringanFrm::TInfoWIPPengeringanFrm(QWidget* parent)
    : InfoWindow(definition(), parent) {
    setObjectName(QStringLiteral("TInfoWIPPengeringanFrm"));
    // The two printouts of this window take the place of the plain list print.
    BtnPrint->hide();
    BtnPrintHarian = new QPushButton(QStringLiteral("&Print Harian"), this);
    BtnPrintHarian->setObjectName(QStringLiteral("BtnPrintHarian"));
    BtnPrintBulanan = new QPushButton(QStringLiteral("&Print Bulanan"), this);
    BtnPrintBulanan->setObjectName(QStringLiteral("BtnPrintBulanan"));
    // addFooterButton places each button just before Close, so the footer reads Harian, Bulanan,
    // Close.
    addFooterButton(BtnPrintHarian);
    addFooterButton(BtnPrintBulanan);
    connect(BtnPrintHarian, &QPushButton::clicked, this,
            [this] { report::preview(dailyPrintout(), this); });
    connect(BtnPrintBulanan, &QPushButton::clicked, this,
            [this] { report::preview(monthlyPrintout(), this); });
    // The base constructor's own setCurrentKind(0) runs before this connection exists, so
    // kindChosen is reached only on later changes of kind.
    connect(this, &InfoWindow::kindChanged, this, &TInfoWIPPengeringanFrm::kindChosen);

    // Uses DMFrm's OS session, the same one the lists use, or a default QSqlDatabase when there is
    // no DMFrm. The set is only prepared here; openTransaksi opens it.
    m_transaksi = std::make_unique<DataSet>(DMFrm ? DMFrm->OS() : QSqlDatabase());
    m_transaksi->setObjectName(QStringLiteral("QTransaksi"));
    m_transaksi->setReadOnly(true);
    m_transaksi->setSql(QStringLiteral(
        "select a.* from korvan_db3.vtransaksi a where a.kd_transaksi = :kd_transaksi"));
    m_transaksi->setBind(QStringLiteral("kd_transaksi"), QStringLiteral("L03"));
    // QTransaksi is a plain alias of the owned set and is valid for as long as the window lives.
    QTransaksi = m_transaksi.get();
}

TInfoWIPPengeringanFrm::~TInfoWIPPengeringanFrm() = default;

void TInfoWIPPengeringanFrm::registerOpener() {
    Openers::InformationOptions options;
    options.headerSuffix = QStringLiteral(" - LAPORAN STOCK CELUP");
    Openers::registerInformation(
        QStringLiteral("TInfoWIPPengeringanFrm"), [] { return new TInfoWIPPengeringanFrm; },
        options);
}

// Returns false without touching the set when there is no connection. Closing before opening makes
// a second call read the L03 row again; a failed open reports the database error.
bool TInfoWIPPengeringanFrm::openTransaksi() {
    if (!DMFrm || !DMFrm->isConnected())
        return false;
    m_transaksi->close();
    if (!m_transaksi->open()) {
        Messages::databaseError(m_transaksi->lastError());
        return false;
    }
    return true;
}

void TInfoWIPPengeringanFrm::applyRights(const MenuRights& rights) {
    InfoWindow::applyRights(rights);
    // The two printouts have fixed layouts: there is no list print for "Design" to change.
    BtnDesign->hide();
}

// An empty caption keeps the default "Info WIP Pengeringan". Otherwise every '&' is removed, so
// "&Info WIP" becomes "Info WIP".
void TInfoWIPPengeringanFrm::setParameters(const OpenParameters& parameters) {
    InfoWindow::setParameters(parameters);
    if (!parameters.caption.isEmpty())
        m_caption = QString(parameters.caption).remove(u'&');
}

// The kind numbers follow the order of def.kinds in definition(): dalam is 0 and hasil is 1.
// setHeaderText also stores the text as m_header, which the base class uses as the export title
// fallback, the list print caption and the stock card's rights key.
void TInfoWIPPengeringanFrm::kindChosen(int kind) {
    setHeaderText(m_caption + (kind == HasilProses
                                   ? QStringLiteral(" - LAPORAN PRODUKSI CONEDYEING")
                                   : QStringLiteral(" - LAPORAN STOCK CELUP")));
}

// --- printouts ----------------------------------------------------------------------------------

report::ReportContext TInfoWIPPengeringanFrm::signedContext() const {
    // type holds only when the L03 set is open and has a current row. Otherwise DOC_ISO keeps the
    // print context's value and the DIV/TTD/JAB texts stay empty.
    report::ReportContext c = DMFrm ? DMFrm->printContext() : report::ReportContext();
    const bool type = m_transaksi->isOpen() && m_transaksi->currentRow() >= 0;
    if (type)
        c.docIso = m_transaksi->text(QStringLiteral("DOC_ISO"));
    c.signatures.clear();
    // Builds exactly two boxes from DIV1/TTD1/JAB1 and DIV2/TTD2/JAB2. The second box's TTD is
    // then always replaced by the context's preparer.
    for (int i = 1; i <= 2; ++i) {
        const QString n = QString::number(i);
        report::Signature s;
        if (type) {
            s.div = m_transaksi->text(QStringLiteral("DIV") + n);
            s.ttd = m_transaksi->text(QStringLiteral("TTD") + n);
            s.jab = m_transaksi->text(QStringLiteral("JAB") + n);
        }
        // The second box is the one who prints: the full name of the logged-on user.
        if (i == 2)
            s.ttd = c.preparer;
        c.signatures << s;
    }
    return c;
}

// Each call replaces m_printRows, which destroys the model an earlier call returned; a printout
// therefore has to be used before the next one is built. Each column's header is its field name,
// and value(row, field) fills every cell. A missing or closed list gives a model with headers and
// no rows.
QStandardItemModel* TInfoWIPPengeringanFrm::shownRows(
    const QStringList& fields, const std::function<QVariant(int, const QString&)>& value) {
    m_printRows = std::make_unique<QStandardItemModel>(0, int(fields.size()));
    for (int c = 0; c < fields.size(); ++c)
        m_printRows->setHeaderData(c, Qt::Horizontal, fields.at(c));
    const DataSet* ds = list();
    if (ds && ds->isOpen())
        for (int r = 0; r < ds->recordCount(); ++r) {
            // Rows the zero filter hides are left out, as they are in the grid, so the printout's
            // sums match the grid footer.
            if (!isRowShown(r))
                continue;
            QList<QStandardItem*> items;
            for (const QString& f : fields) {
                auto* item = new QStandardItem;
                item->setData(value(r, f), Qt::DisplayRole);
                items << item;
            }
            m_printRows->appendRow(items);
        }
    return m_printRows.get();
}

report::Printout TInfoWIPPengeringanFrm::monthlyPrintout() {
    using report::Style;
    const bool dalam = currentKind() == DalamProses;
    struct Pair {
        QString field;
        QString title;
        QString group;
    };
    // "Hasil Proses" prints every column its closing balance is made of, the returns for
    // reprocessing beside the corrections, so that each line adds up.
    const QList<Pair> pairs =
        dalam ? QList<Pair>{{"AWAL", "AWAL", "AWAL"},
                            {"IN_ST", "HASIL PRODUKSI", "PEMASUKAN"},
                            {"IN_REPRO", "RE PROSES", "PEMASUKAN"},
                            {"OUT_HP", "KE PENGERINGAN", "PENGELUARAN"},
                            {"OUT_KOREKSI", "KOREKSI", "PENGELUARAN"},
                            {"AKHIR", "AKHIR", "AKHIR"}}
              : QList<Pair>{{"AWAL", "AWAL", "AWAL"},
                            {"IN_HP", "KE PENGERINGAN", "PEMASUKAN"},
                            {"IN_KOREKSI", "KOREKSI", "PEMASUKAN"},
                            {"OUT_ST", "KE GD.WARNA", "PENGELUARAN"},
                            {"OUT_REPRO", "PROSES ULANG", "PENGELUARAN"},
                            {"OUT_KOREKSI", "KOREKSI", "PENGELUARAN"},
                            {"AKHIR", "AKHIR", "AKHIR"}};
    // The widths are set to fill about the same width for both kinds. "Dalam Proses" has 6 pairs:
    // 18 + 55 + 6 × (21 + 13) = 277. "Hasil Proses" has 7 pairs: 18 + 41 + 7 × (19 + 12) = 276.
    const double kodeW = 18;
    const double namaW = dalam ? 55 : 41;
    const double kgW = dalam ? 21 : 19;
    const double pcsW = dalam ? 13 : 12;

    report::Layout l;
    l.name = dalam ? QStringLiteral("LAPORAN STOCK CELUP")
                   : QStringLiteral("LAPORAN PRODUKSI CONEDYEING");
    l.orientation = report::Orientation::Landscape;
    l.fontSize = 7;
    const double w = l.printableWidth();
    QStringList fields{QStringLiteral("KD_ITEM"), QStringLiteral("NAMA_ITEM")};
    l.column(report::Column(QStringLiteral("KD_ITEM"), QStringLiteral("KODE"), kodeW));
    l.column(report::Column(QStringLiteral("NAMA_ITEM"), QStringLiteral("NAMA ITEM"), namaW));
    // fields grows in the same order as the layout's columns, so the model column for X_KG sits
    // under its layout column. Every figure column is right-aligned and summed.
    for (const Pair& p : pairs) {
        fields << p.field + QStringLiteral("_KG") << p.field + QStringLiteral("_PCS");
        l.column(report::Column(p.field + QStringLiteral("_KG"), QStringLiteral("Kg"), kgW)
                     .fmt(kKg)
                     .right()
                     .sum());
        l.column(report::Column(p.field + QStringLiteral("_PCS"), QStringLiteral("Pcs"), pcsW)
                     .fmt(kPcs)
                     .right()
                     .sum());
    }
    // Every page: the title, and the groups over the column pairs (the direction, and under it
    // the kind of movement) right above the column titles.
    report::Band& head = l.pageHeader();
    head.text(0, 0, w, QStringLiteral("{PERUSAHAAN}"), Style().size(10).bold())
        .text(0, 5, w, l.name, Style().size(12).bold().center())
        .text(0, 11, w, QStringLiteral("{PERIODE}"), Style().size(9).center());
    // The header's column titles start at 17. AWAL and AKHIR get one box spanning the full height
    // of 10. A movement pair gets its group box in the top row and its own title 5 below, and a
    // blank framed box covers KODE and NAMA.
    const double top = 17;
    const double pairW = kgW + pcsW;
    double x = kodeW + namaW;
    head.text(0, top, kodeW + namaW, QString(), Style().height(10).frame());
    QString lastGroup;
    double groupX = x;
    // Draws the group box from groupX to end. Nothing is drawn before the first group, or for AWAL
    // and AKHIR, whose own title box already fills that space. For "Dalam Proses", the PEMASUKAN
    // box is drawn when OUT_HP starts, from 107 with width 68, since each pair is 34 wide.
    auto closeGroup = [&](double end) {
        if (!lastGroup.isEmpty() && lastGroup != QLatin1String("AWAL") &&
            lastGroup != QLatin1String("AKHIR"))
            head.text(groupX, top, end - groupX, lastGroup, Style().bold().center().frame());
    };
    for (const Pair& p : pairs) {
        if (p.group != lastGroup) {
            closeGroup(x);
            lastGroup = p.group;
            groupX = x;
        }
        if (p.group == QLatin1String("AWAL") || p.group == QLatin1String("AKHIR"))
            head.text(x, top, pairW, p.title, Style().bold().center().frame().height(10));
        else
            head.text(x, top + 5, pairW, p.title, Style().bold().center().frame());
        x += pairW;
    }
    // Closes the last group. The last group is AKHIR, which draws nothing, but the call covers any
    // movement group that ends the list.
    closeGroup(x);
    head.height(top + 10);

    // The place and date line and the signatures share a block 150 wide, flush with the right edge
    // of the printable width.
    const double sigX = w - 150;
    l.summary()
        .text(sigX, 4, 150, QStringLiteral("{KOTA}, {TANGGAL}"), Style().size(8).center())
        .signatures(9, 2, 24, sigX, 150)
        .height(34);
    l.pageFooter().text(0, 1, w, QStringLiteral("Hal : {PAGE}"), Style().size(7).right());

    report::Printout p;
    p.layout = l;
    const DataSet* ds = list();
    // KD_ITEM and NAMA_ITEM go in as text and every other field as a double, so the summed columns
    // receive numbers.
    p.data.lines = shownRows(fields, [ds](int row, const QString& f) {
        return f == QLatin1String("KD_ITEM") || f == QLatin1String("NAMA_ITEM")
                   ? QVariant(ds->value(row, f).toString())
                   : QVariant(ds->value(row, f).toDouble());
    });
    // PERIODE joins the first and last dates in dd/mm/yyyy form with " s/d ". TANGGAL is the last
    // date written out with the month name.
    p.data.values.insert(QStringLiteral("PERIODE"),
                         DisplayFormat::formatDate(startDate(), QStringLiteral("dd/mm/yyyy")) +
                             QStringLiteral(" s/d ") +
                             DisplayFormat::formatDate(endDate(), QStringLiteral("dd/mm/yyyy")));
    p.data.values.insert(QStringLiteral("TANGGAL"),
                         DisplayFormat::formatDate(endDate(), QStringLiteral("dd mmmm yyyy")));
    // The context is worked out now and captured by value, so the printout keeps the L03 row and
    // preparer as they were when it was built.
    const report::ReportContext c = signedContext();
    p.data.values.insert(QStringLiteral("KOTA"), c.town);
    p.context = [c] { return c; };
    return p;
}

report::Printout TInfoWIPPengeringanFrm::dailyPrintout() {
    using report::Style;
    const bool dalam = currentKind() == DalamProses;
    // Per line: the opening, what came in, what went out, the corrections (net, in less out) and
    // the closing balance; opening + in - out + corrections = closing.
    const QStringList ins = dalam ? QStringList{"IN_ST", "IN_REPRO"} : QStringList{"IN_HP"};
    const QStringList outs = dalam ? QStringList{"OUT_HP"} : QStringList{"OUT_ST", "OUT_REPRO"};
    const QStringList koreksiIn = dalam ? QStringList{} : QStringList{"IN_KOREKSI"};
    const QStringList koreksiOut{QStringLiteral("OUT_KOREKSI")};
    const DataSet* ds = list();
    // An empty list of prefixes adds up to 0, which is how "Dalam Proses" gets no correction
    // coming in.
    auto sum = [ds](int row, const QStringList& prefixes, const QString& unit) {
        double s = 0;
        for (const QString& p : prefixes)
            s += ds->value(row, p + unit).toDouble();
        return s;
    };
    const QStringList fields{QStringLiteral("NAMA_ITEM"), QStringLiteral("AWAL1"),
                             QStringLiteral("AWAL2"),     QStringLiteral("MASUK1"),
                             QStringLiteral("MASUK2"),    QStringLiteral("KELUAR1"),
                             QStringLiteral("KELUAR2"),   QStringLiteral("KOREKSI1"),
                             QStringLiteral("KOREKSI2"),  QStringLiteral("AKHIR1"),
                             QStringLiteral("AKHIR2")};
    QStandardItemModel* rows = shownRows(fields, [&](int row, const QString& f) -> QVariant {
        if (f == QLatin1String("NAMA_ITEM"))
            return ds->value(row, f).toString();
        // A trailing 1 means kilograms and anything else means pieces. For example, "KOREKSI2"
        // becomes what = "KOREKSI" and unit = "_PCS". Any name not matched above falls through to
        // the net correction.
        const QString unit = f.endsWith(u'1') ? QStringLiteral("_KG") : QStringLiteral("_PCS");
        const QString what = f.chopped(1);
        if (what == QLatin1String("AWAL") || what == QLatin1String("AKHIR"))
            return ds->value(row, what + unit).toDouble();
        if (what == QLatin1String("MASUK"))
            return sum(row, ins, unit);
        if (what == QLatin1String("KELUAR"))
            return sum(row, outs, unit);
        return sum(row, koreksiIn, unit) - sum(row, koreksiOut, unit);
    });

    const QString kg = QStringLiteral("#,0.00;-#,0.00;-");
    report::Layout l;
    l.name = QStringLiteral("LAPORAN WIP PENGERINGAN");
    l.fontSize = 7;
    const double w = l.printableWidth();
    // NO (8) and BENANG (42) together take 50, which is where the header's group boxes start. The
    // five groups of 17 + 11 then bring the table to 190.
    l.column(report::Column::number(QStringLiteral("NO"), 8));
    l.column(report::Column(QStringLiteral("NAMA_ITEM"), QStringLiteral("BENANG"), 42).wrapped());
    const QStringList groups{"AWAL", "MASUK", "KELUAR", "KOREKSI", "AKHIR"};
    const double kgW = 17;
    const double pcsW = 11;
    for (const QString& g : groups) {
        l.column(report::Column(g + u'1', QStringLiteral("Kg"), kgW).fmt(kg).right().sum());
        l.column(report::Column(g + u'2', QStringLiteral("Pcs"), pcsW).fmt(kPcs).right().sum());
    }
    report::Band& head = l.pageHeader();
    // A framed box 22 high holds the company, the ISO document number from signedContext, the
    // title with the chosen kind, and the date.
    head.box(0, 0, w, 22)
        .text(2, 1, w / 2, QStringLiteral("{PERUSAHAAN}"), Style().size(10).bold())
        .text(w / 2, 1, w / 2 - 2, QStringLiteral("No. Doc : {DOC_ISO}"), Style().size(8).right())
        .text(0, 7, w, QStringLiteral("LAPORAN WIP PENGERINGAN - {JENIS}"),
              Style().size(12).bold().center())
        .text(0, 14, w, QStringLiteral("{TANGGAL}"), Style().size(9).center());
    const double top = 24;
    head.text(0, top, 50, QString(), Style().height(5).frame());
    double x = 50;
    for (const QString& g : groups) {
        head.text(x, top, kgW + pcsW, g, Style().bold().center().frame());
        x += kgW + pcsW;
    }
    head.height(top + 5);
    l.summary().signatures(4, 2, 24).height(30);
    l.pageFooter()
        .line(0, 0.5, w)
        .text(0, 1, w / 2, QStringLiteral("{VUSER_CETAK}"), Style().size(7).italic())
        .text(w / 2, 1, w / 2, QStringLiteral("Hal : {PAGE}"), Style().size(7).right());

    report::Printout p;
    p.layout = l;
    p.data.lines = rows;
    // JENIS becomes the upper-case kind name, such as "DALAM PROSES", which fills {JENIS} in the
    // title.
    p.data.values.insert(QStringLiteral("JENIS"), dalam ? kDalam.toUpper() : kHasil.toUpper());
    p.data.values.insert(QStringLiteral("TANGGAL"),
                         DisplayFormat::formatDate(endDate(), QStringLiteral("dd mmmm yyyy")));
    const report::ReportContext c = signedContext();
    p.context = [c] { return c; };
    return p;
}
