/*
 * Defines the dyeing department's work-in-process window with two kinds. "Dalam Proses" counts
 * what came over from the soft-cone department. "Hasil Proses" counts results, grouped per
 * construction, colour or batch through its variants. Each kind names its server filler and
 * arguments, the view it reads, its columns, a closing balance, a row filter, a daily series and a
 * stock card. Two footer buttons preview a daily A4 report and a monthly folio report of the rows
 * shown. Both go through printout(), which takes a copy of the rows and attaches a context whose
 * signatories and document code come from the "L02" row.
 */
#include "info/InfoWIPCelup.h"

#include "access/Openers.h"
#include "data/DMFrm.h"
#include "data/DataSet.h"
#include "data/Messages.h"

#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

// The screen masks use the same three sections as the printed ones: kilograms to four decimals,
// pieces whole.
const QString kKg = u"#,0.0000;-#,0.0000;-"_s;
const QString kPcs = u"#,0;-#,0;-"_s;
// The printed masks: kilograms with two decimals and grouping, pieces whole; negatives in
// brackets, zero as a dash.
const QString kPrintKg = u"0.0,0;(0.0,0);-"_s;
const QString kPrintPcs = u"#,#;(#,#);-"_s;

// Folio (8.5 x 13 inch), the paper of the monthly report.
constexpr report::PaperSize kFolio{215.9, 330.2};

QString department(const InfoWindow& w) {
    // Without a location code on the window, dyeing's "21" is used, so every filler still gets a
    // department.
    return w.kdLokasi().isEmpty() ? u"21"_s : w.kdLokasi();
}

QList<InfoColumn> pair(const QString& group, const QString& kg, const QString& pcs) {
    // Each pair puts kilograms (width 82) and pieces (width 48) under one group caption.
    return {{kg, u"Kg"_s, group, kKg, 82}, {pcs, u"Pcs"_s, group, kPcs, 48}};
}

InfoFilter filter() {
    InfoFilter f;
    // Only the six kilogram fields are tested; a row with pieces alone but no kilograms has no
    // figure.
    f.fields = {u"AWAL1"_s, u"MASUK1"_s, u"KELUAR1"_s, u"KELUAR5"_s, u"KOREKSI1"_s, u"AKHIR1"_s};
    f.wholePart = true; // a row of crumbs below one kilogram is no figure
    return f;
}

// The closing balance: the correction columns carry their sign. 802/803 (MASUK3, KELUAR3, not
// listed) count as well, so the balance is the ledger's whatever documents come.
QList<InfoComputed> closingBalances() {
    // The first list is added and the second subtracted. For example, AWAL1 100, MASUK1 40 and
    // KELUAR1 30, with the rest 0, gives AKHIR1 110.
    return {InfoComputed::balance(u"AKHIR1"_s,
                                  {u"AWAL1"_s, u"MASUK1"_s, u"REPRO1"_s, u"KOREKSI1"_s,
                                   u"KELUAR5"_s, u"MASUK3"_s},
                                  {u"KELUAR1"_s, u"KELUAR3"_s}),
            InfoComputed::balance(u"AKHIR2"_s,
                                  {u"AWAL2"_s, u"MASUK2"_s, u"REPRO2"_s, u"KOREKSI2"_s,
                                   u"KELUAR6"_s, u"MASUK4"_s},
                                  {u"KELUAR2"_s, u"KELUAR4"_s})};
}

// The signature row of the reports: transaction type "L02".
struct SignatureRow {
    QList<report::Signature> signatures;
    QString docIso;
};

SignatureRow signatureRow() {
    SignatureRow r;
    // Without a connection, or when the query fails (after the error is shown), the signatures and
    // docIso stay empty.
    if (!DMFrm || !DMFrm->isConnected())
        return r;
    QSqlQuery q(DMFrm->OS());
    q.prepare(u"select div1, ttd1, jab1, div2, ttd2, jab2, doc_iso from korvan_db3.vtransaksi"
              " where kd_transaksi = ?"_s);
    q.addBindValue(u"L02"_s);
    if (!q.exec()) {
        Messages::databaseError(q.lastError());
        return r;
    }
    if (q.next()) {
        // Only the first row found is read. The first signature takes div1, ttd1 and jab1 in that
        // order, and the second takes the columns ending in 2.
        r.signatures = {{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()},
                        {q.value(3).toString(), q.value(4).toString(), q.value(5).toString()}};
        r.docIso = q.value(6).toString();
    }
    return r;
}

// pageHeader ends the header here, and groupTitles puts its caption row at this height. The header
// then grows to 21 + 4.5 = 25.5 mm.
constexpr double kGroupRow = 21; // mm from the top of the page header

// Company name and the document control code, the title and its period at the top of every
// page, so that the captions of the column pairs (groupTitles) sit right above the columns.
void pageHeader(report::Layout& l, const QString& title, const QString& period) {
    // The company name takes the left 60% of the width and the document code the right 40%. The
    // title sits 7 mm down and the period 13.5 mm down.
    const double width = l.printableWidth();
    l.pageHeader()
        .text(0, 0, width * 0.6, u"{PERUSAHAAN}"_s, report::Style().size(10).bold())
        .text(width * 0.6, 0, width * 0.4, u"No. Doc : {DOC_ISO}"_s, report::Style().right())
        .text(0, 7, width, title, report::Style().size(12).bold().center())
        .text(0, 13.5, width, period, report::Style().size(9).center())
        .height(kGroupRow);
}

// The captions over the pairs of quantity columns ("AWAL" over "Kg" and "Spring"), in the page
// header right above the column titles; the columns before the pairs get an empty box.
void groupTitles(report::Layout& l, const QStringList& groups) {
    // The pairs must be the last columns, and all columns must be added before this call. The
    // daily report has 12 columns and 5 groups, so the pairs start at column 12 - 10 = 2.
    const int first = int(l.columns.size()) - 2 * int(groups.size());
    const double y = kGroupRow;
    const double h = 4.5;
    const auto style = report::Style().bold().center().frame().height(h).size(l.titleFontSize);
    double x = 0;
    // x becomes the width of the leading columns, which is the empty box. In the daily report that
    // is 8 + 47 = 55 mm.
    for (int i = 0; i < first; ++i)
        x += l.columns.at(i).width;
    l.pageHeader().box(0, y, x, h);
    for (int g = 0; g < groups.size(); ++g) {
        // Each caption spans its two columns: 16 + 11 = 27 mm in the daily report, and 20 + 16.6 =
        // 36.6 mm in the monthly one.
        const double w = l.columns.at(first + 2 * g).width + l.columns.at(first + 2 * g + 1).width;
        l.pageHeader().text(x, y, w, groups.at(g), style);
        x += w;
    }
    // The header is extended by the caption row's height, so the caption row lies inside it.
    l.pageHeader().height(y + h);
}

} // namespace

TInfoWIPCelupFrm::TInfoWIPCelupFrm(QWidget* parent) : InfoWindow(definition(), parent) {
    // Each click builds a new printout from the rows shown at that moment, so a changed search
    // shows in the next preview.
    BtnPrintHarian = new QPushButton(u"&Print Harian"_s, this);
    BtnPrintHarian->setObjectName(u"BtnPrintHarian"_s);
    addFooterButton(BtnPrintHarian);
    BtnPrintBulanan = new QPushButton(u"&Print Bulanan"_s, this);
    BtnPrintBulanan->setObjectName(u"BtnPrintBulanan"_s);
    addFooterButton(BtnPrintBulanan);
    // The buttons keep their place before "Design", "&Kartu Stok" and "&Close".
    connect(BtnPrintHarian, &QPushButton::clicked, this,
            [this] { report::preview(dailyPrintout(), this); });
    connect(BtnPrintBulanan, &QPushButton::clicked, this,
            [this] { report::preview(monthlyPrintout(), this); });
}

TInfoWIPCelupFrm::~TInfoWIPCelupFrm() = default;

InfoDef TInfoWIPCelupFrm::definition() {
    InfoKind proses;
    proses.name = u"Dalam Proses"_s;
    proses.filler = u"korvan_db3.proc_celup2"_s;
    // Dyeing ("21") took it over from the soft-cone department ("10"); figures as they are (1).
    proses.fillerArguments = [](const InfoWindow& w) {
        return QVariantList{department(w), u"10"_s, 1};
    };
    proses.view = u"korvan_db3.vinfomutasicelup"_s;
    proses.columns = {{u"KD_ITEM"_s, u"KODE"_s, {}, {}, 75},
                      {u"NAMA_ITEM"_s, u"NAMA ITEM"_s, {}, {}, 220}};
    proses.columns << pair(u"AWAL"_s, u"AWAL1"_s, u"AWAL2"_s)
                   << pair(u"DARI SOFTCONES~(Masuk)"_s, u"MASUK1"_s, u"MASUK2"_s)
                   << pair(u"HASIL CELUP~(Keluar)"_s, u"KELUAR1"_s, u"KELUAR2"_s)
                   << pair(u"KE LAINNYA~(Keluar)"_s, u"KELUAR5"_s, u"KELUAR6"_s)
                   << pair(u"KOREKSI"_s, u"KOREKSI1"_s, u"KOREKSI2"_s)
                   << pair(u"AKHIR"_s, u"AKHIR1"_s, u"AKHIR2"_s);
    proses.computed = closingBalances();
    proses.filter = filter();
    // Unlike the results' series, this one passes no colour, batch or variant parameter, and it
    // fixes the source department '10'. AWAL1 is named as the series' opening field.
    proses.series = InfoSeries{u"select hari, masuk, keluar from korvan_db3.harian_proses_celup("
                               ":kd_jns_item, '10', :kd_item, :pawal, :pakhir)"_s,
                               u"AWAL1"_s};
    // The stock card from the button only: the double-click belongs to the results' list.
    proses.stockCard = InfoStockCard{};
    proses.stockCard->onDoubleClick = false;

    InfoKind hasil;
    hasil.name = u"Hasil Proses"_s;
    hasil.filler = u"korvan_db3.proc_celup"_s;
    // The three variants share these arguments and differ only in the procedure called. Switching
    // grouping therefore changes only which procedure fills the data.
    const auto hasilArguments = [](const InfoWindow& w) { return QVariantList{department(w), 1}; };
    hasil.fillerArguments = hasilArguments;
    hasil.variants = {{u"PER KONSTRUKSI"_s, u"korvan_db3.proc_celup"_s, hasilArguments},
                      {u"PER WARNA"_s, u"korvan_db3.proc_celup_warna"_s, hasilArguments},
                      {u"PER BATCH"_s, u"korvan_db3.proc_celup_batch"_s, hasilArguments}};
    // Both kinds read one view, and each shows its own columns of it.
    hasil.view = proses.view;
    hasil.columns = {{u"KD_ITEM"_s, u"KODE"_s, {}, {}, 75},
                     {u"NAMA_ITEM"_s, u"NAMA ITEM"_s, {}, {}, 170},
                     {u"WARNA"_s, u"WARNA"_s, {}, {}, 90},
                     {u"NO_BATCH"_s, u"NO BATCH"_s, {}, {}, 80}};
    hasil.columns << pair(u"AWAL"_s, u"AWAL1"_s, u"AWAL2"_s)
                  << pair(u"HASIL CELUP~(Masuk)"_s, u"MASUK1"_s, u"MASUK2"_s)
                  << pair(u"HASIL CELUP~(Reproses)"_s, u"REPRO1"_s, u"REPRO2"_s)
                  << pair(u"KE PENGERINGAN~(Keluar)"_s, u"KELUAR1"_s, u"KELUAR2"_s)
                  << pair(u"KE LAINNYA~(Keluar)"_s, u"KELUAR5"_s, u"KELUAR6"_s)
                  << pair(u"LAINNYA"_s, u"KOREKSI1"_s, u"KOREKSI2"_s)
                  << pair(u"AKHIR"_s, u"AKHIR1"_s, u"AKHIR2"_s);
    hasil.computed = closingBalances();
    hasil.filter = filter();
    hasil.exportTitle = u"HASIL PRODUKSI CELUP"_s;
    hasil.series =
        InfoSeries{u"select hari, masuk, keluar from korvan_db3.harian_hasil_celup("
                   ":kd_jns_item, :kd_item, :jenis, :kd_warna, :no_batch, :pawal, :pakhir)"_s,
                   u"AWAL1"_s};
    hasil.series->titleField = u"BENANG"_s; // item, colour and batch
    hasil.stockCard = InfoStockCard{};

    InfoDef def;
    def.kinds = {proses, hasil};
    def.listPrint = false; // "&Print Harian" and "&Print Bulanan" instead
    def.queryByExample = true;
    return def;
}

void TInfoWIPCelupFrm::registerOpener() {
    Openers::registerInformation(u"TInfoWIPCelupFrm"_s, [] { return new TInfoWIPCelupFrm; });
}

// --- printouts ---------------------------------------------------------------------------------

report::Printout TInfoWIPCelupFrm::printout(report::Layout layout) {
    report::Printout p;
    p.layout = std::move(layout);
    // The rows shown, read when the printout is built; kept until the next printout.
    m_printRows = shownRows();
    p.data.lines = m_printRows.get();
    p.data.values.insert(u"TGL_AWAL"_s, startDate());
    p.data.values.insert(u"TGL_AKHIR"_s, endDate());
    // The context is a function, so the "L02" row is read when the context is asked for, not when
    // the printout is built. Without DMFrm it starts from an empty context.
    p.context = [] {
        report::ReportContext c = DMFrm ? DMFrm->printContext() : report::ReportContext();
        const SignatureRow row = signatureRow();
        c.signatures = row.signatures;
        c.docIso = row.docIso;
        return c;
    };
    return p;
}

report::Printout TInfoWIPCelupFrm::dailyPrintout() {
    using report::Column;
    report::Layout l;
    l.name = u"LAPORAN WIP PENCELUPAN"_s;
    l.paper = report::PaperA4;
    l.orientation = report::Orientation::Portrait;
    l.fontSize = 7;
    l.titleFontSize = 6;
    // The daily report shows only the end date as its period.
    pageHeader(l, u"LAPORAN WIP PENCELUPAN"_s, u"{TGL_AKHIR|dd mmmm yyyy}"_s);
    l.column(Column::number(u"NO"_s, 8));
    // The item text is wrapped inside its 47 mm column instead of being cut.
    l.column(Column(u"BENANG"_s, u"BENANG"_s, 47).wrapped());
    const QList<std::pair<QString, QString>> groups{{u"AWAL"_s, u"AWAL"_s},
                                                    {u"PRODUKSI"_s, u"MASUK"_s},
                                                    {u"REPROSES"_s, u"REPRO"_s},
                                                    {u"LAINNYA"_s, u"KOREKSI"_s},
                                                    {u"AKHIR"_s, u"AKHIR"_s}};
    QStringList titles;
    for (const auto& [title, field] : groups) {
        // Field names are built from the group's field: "MASUK" gives MASUK1 for kilograms and
        // MASUK2 for springs. Each of these columns is totalled.
        l.column(Column(field + u'1', u"Kg"_s, 16).fmt(kPrintKg).right().sum());
        l.column(Column(field + u'2', u"Spring"_s, 11).fmt(kPrintPcs).right().sum());
        titles << title;
    }
    // This is called after every column is added, because groupTitles counts the pairs from the
    // end of the column list.
    groupTitles(l, titles);
    l.summary().signatures(6, 2, 26).height(34);
    return printout(l);
}

report::Printout TInfoWIPCelupFrm::monthlyPrintout() {
    using report::Column;
    report::Layout l;
    l.name = u"LAPORAN STOK PENCELUPAN"_s;
    l.paper = kFolio;
    l.orientation = report::Orientation::Landscape;
    l.fontSize = 7;
    l.titleFontSize = 7;
    pageHeader(l, u"LAPORAN STOK PENCELUPAN"_s,
               u"{TGL_AWAL|dd mmmm yyyy} s/d {TGL_AKHIR|dd mmmm yyyy}"_s);
    // The width is taken before the columns are added. It is used only to split the summary into
    // thirds.
    const double width = l.printableWidth();
    l.column(Column::number(u"NO"_s, 8));
    l.column(Column(u"KD_ITEM"_s, u"KODE"_s, 20));
    l.column(Column(u"NAMA_ITEM"_s, u"NAMA ITEM"_s, 62).wrapped());
    const QList<std::pair<QString, QString>> groups{{u"AWAL"_s, u"AWAL"_s},
                                                    {u"HASIL PRODUKSI"_s, u"MASUK"_s},
                                                    {u"REPROSES"_s, u"REPRO"_s},
                                                    {u"KE PENGERINGAN"_s, u"KELUAR"_s},
                                                    {u"KOREKSI"_s, u"SEMUA_KOREKSI"_s},
                                                    {u"AKHIR"_s, u"AKHIR"_s}};
    QStringList titles;
    for (const auto& [title, field] : groups) {
        // Each of the six monthly groups is 20 + 16.6 = 36.6 mm wide. Together with the 90 mm of
        // leading columns that makes 309.6 mm.
        l.column(Column(field + u'1', u"Kg"_s, 20).fmt(kPrintKg).right().sum());
        l.column(Column(field + u'2', u"Pcs"_s, 16.6).fmt(kPrintPcs).right().sum());
        titles << title;
    }
    groupTitles(l, titles);
    // Town and day, the two boxes of the "L02" row and the user who prints it.
    const double box = width / 3;
    l.summary()
        .text(2 * box, 5, box, u"{KOTA}, {TGL_AKHIR|dd mmmm yyyy}"_s, report::Style().center())
        .signatures(10, 2, 26, 0, 2 * box)
        .text(2 * box, 10, box, u"Dicetak Oleh,"_s, report::Style().center())
        .text(2 * box, 28, box, u"( {NAMA_PEMBUAT} )"_s, report::Style().center())
        .text(2 * box, 32, box, u"{VUSER_CETAK}"_s, report::Style().center())
        .height(40);
    return printout(l);
}
