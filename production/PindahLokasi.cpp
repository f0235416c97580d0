#include "production/PindahLokasi.h"

#include "data/DisplayFormat.h"
#include "data/Messages.h"
#include "production/ProductionCommon.h"
#include "reports/BrowseReport.h"
#include "widgets/DbGrid.h"

#include <QTabWidget>
#include <cmath>

namespace {

const QString kKg = QStringLiteral("#,0.0000;-#,0.0000;-");
const QString kPcs = QStringLiteral("#,0;-#,0;-");
const QString kPrintQty = QStringLiteral("#,##0.##;(#,##0.##)");

TPindahLokasiFrm& self(DocumentForm& form) {
    return static_cast<TPindahLokasiFrm&>(form);
}

// A check that refuses with `message` when `refused` says so.
DocumentCheck refuse(const QString& id, const QString& message,
                     std::function<bool(const DataSet&)> refused) {
    return {id, [message, refused = std::move(refused)](DocumentForm&, DataSet& line) {
                if (!refused(line))
                    return true;
                Messages::warning(message);
                return false;
            }};
}

HeaderField choice(const QString& field, const QString& caption, const QStringList& choices) {
    HeaderField f;
    f.field = field;
    f.caption = caption;
    f.editor = HeaderField::Editor::Choice;
    f.choices = choices;
    return f;
}

double qty(const DataSet& line, const char* field) {
    return line.number(QString::fromLatin1(field));
}

// --- printouts -----------------------------------------------------------------------------

// A caption that carries its own colon, and its value beside it.
report::Band& captioned(report::Band& band, double x, double y, double labelWidth, double width,
                        const QString& caption, const QString& value, const report::Style& style) {
    return band.text(x, y, labelWidth, caption, style)
        .text(x + labelWidth, y, width - labelWidth, value, style);
}

// The hand-over note: the company, the transaction and its model on every page, the document's
// fields, a line per item with its source and destination, the signatures.
report::Layout documentLayout() {
    using report::Column;
    using report::Style;
    report::Layout l;
    l.name = QStringLiteral("Serah Terima");
    l.paper = report::PaperA5;
    l.fontSize = 8;
    // NO, ITEM and SATUAN take 96 mm; ASAL and TUJUAN 47 mm each, under their group captions.
    l.column(Column::number(QStringLiteral("NO"), 8))
        .column(Column(QStringLiteral("KETERANGAN"), QStringLiteral("ITEM"), 68).wrapped())
        .column(Column(QStringLiteral("SATUAN"), QStringLiteral("SATUAN"), 20))
        .column(Column(QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("Lokasi"), 22))
        .column(Column(QStringLiteral("QTY1"), QStringLiteral("Qty"), 25).fmt(kPrintQty).right())
        .column(Column(QStringLiteral("KD_SUB_LOKASI2"), QStringLiteral("Lokasi"), 22))
        .column(Column(QStringLiteral("QTY2"), QStringLiteral("Qty"), 25).fmt(kPrintQty).right());
    const double groups = 96;
    const double group = 47;

    const double w = l.printableWidth();
    const double half = w / 2;
    const double right = half + 25;
    const Style label = Style().size(8);
    report::Band& header = l.pageHeader();
    header.text(0, 0, half, QStringLiteral("{PERUSAHAAN}"), Style().size(11).bold());
    captioned(header, right, 0, 22, w - right, QStringLiteral("No. Doc :"),
              QStringLiteral("{DOC_ISO}"), label);
    header.text(0, 6, w, QStringLiteral("{NAMA_TRANSAKSI}"), Style().size(12).bold().center())
        .text(0, 11.5, w, QStringLiteral("Model : {PREFIX}"), Style().size(7).center())
        .field(0, 16, 22, half, QStringLiteral("No. Nota"), QStringLiteral("{NO_NOTA}"),
               Style().size(8).bold())
        .field(0, 20, 22, half, QStringLiteral("No. Bukti"), QStringLiteral("{NO_BUKTI}"), label)
        .field(0, 24, 22, half, QStringLiteral("Divisi"), QStringLiteral("{NAMA_DIVISI}"), label);
    captioned(header, right, 16, 22, w - right, QStringLiteral("Tanggal :"),
              QStringLiteral("{TGL|dd mmm yyyy}"), label);
    captioned(header, right, 20, 22, w - right, QStringLiteral("Shift/ Grup :"),
              QStringLiteral("{SHIFT}/{GRUP}"), label);
    captioned(header, right, 24, 22, w - right, QStringLiteral("Jenis Mutasi :"),
              QStringLiteral("{STATUS}"), label);
    header.text(0, 29, w, QStringLiteral("Telah diterima barang-barang berikut :"), label)
        .box(groups, 34, group, 4.5)
        .text(groups, 34.5, group, QStringLiteral("ASAL"), Style().size(8).bold().center())
        .box(groups + group, 34, group, 4.5)
        .text(groups + group, 34.5, group, QStringLiteral("TUJUAN"),
              Style().size(8).bold().center())
        .height(38.5);
    l.summary().signatures(3, 3, 22).height(27);
    l.pageFooter()
        .line(0, 0.5, w)
        .text(0, 1, half, QStringLiteral("{VUSER_CETAK}"), Style().size(7).italic())
        .text(half, 1, half, QStringLiteral("{DISTRIBUSI}"), Style().size(7).right());
    return l;
}

// "&Print" on the browse tab: the listed lines with the source position and the kilograms on
// hand there, and the signatures of the document open on the input tab.
void browseLayout(report::BrowseReport& r) {
    using report::BrowseColumn;
    r.columns = {
        BrowseColumn(QStringLiteral("NO_NOTA"), QStringLiteral("NO. NOTA"), 24),
        BrowseColumn(QStringLiteral("TANGGAL"), QStringLiteral("TANGGAL"), 17,
                     QStringLiteral("dd/mm/yyyy")),
        BrowseColumn(QStringLiteral("DIVISI"), QStringLiteral("DIVISI"), 25),
        BrowseColumn(QStringLiteral("SHIFT_GRUP"), QStringLiteral("SHIFT/GRUP"), 20),
        BrowseColumn(QStringLiteral("KODE_BRG"), QStringLiteral("KODE"), 17),
        BrowseColumn(QStringLiteral("NAMA_BRG"), QStringLiteral("NAMA BARANG"), 32),
        BrowseColumn(QStringLiteral("SATUAN"), QStringLiteral("SATUAN"), 18),
        BrowseColumn(QStringLiteral("QTY1"), QStringLiteral("QTY"), 12, QStringLiteral("#,#"))
            .right(),
        BrowseColumn(QStringLiteral("LOKASI"), QStringLiteral("LOKASI"), 16),
    };
    r.signatureCount = 3;
}

} // namespace

// --- rules -------------------------------------------------------------------------------------

namespace PindahLokasiRules {

QString nextDepartment(const QString& department) {
    const QString d = department.trimmed();
    if (d == u"10")
        return QStringLiteral("21");
    if (d == u"21")
        return QStringLiteral("22");
    if (d == u"22")
        return QStringLiteral("30");
    return QString();
}

double handedOverKg(double pieces, double ratio) {
    return std::round(pieces * ratio * 10000) / 10000;
}

bool exceedsSource(double handedOverKg, double sourceKg) {
    return handedOverKg > sourceKg + 0.0001;
}

} // namespace PindahLokasiRules

// --- the definition --------------------------------------------------------------------------

DocumentDef TPindahLokasiFrm::definition() {
    DocumentDef d;
    d.variants.lineLocation = DocumentVariants::LineLocation::None;
    d.variants.sopFilled = true;
    d.variants.exportStyle = DocumentVariants::Export::Html;
    d.exportTitle = QStringLiteral("SERAH TERIMA");

    // Browse: a statement of its own over the view, with the ratio of each line: its own, or its
    // kilograms per piece when it has none.
    d.browseStatement = [](const DocumentForm&) {
        return QStringLiteral(
            "select * from (select t.*, case when coalesce(t.rasio, 0) = 0 "
            "then t.qty2 / nullif(t.qty7, 0) else t.rasio end as rasio2 "
            "from korvan_db3.vpindahlokasifrm t) t "
            "where tanggal>=:pawal and tanggal<=:pakhir and kd_transaksi=:kd_transaksi "
            ":pqbe :porder");
    };
    d.browseOrder = SqlFragment::orderBy(
        {QStringLiteral("tanggal"), QStringLiteral("ibukti"), QStringLiteral("ibukti_detail")});
    const QString item = QStringLiteral("ITEM");
    const QString asal = QStringLiteral("ASAL");
    const QString tujuan = QStringLiteral("TUJUAN");
    d.browseColumns = {
        {QStringLiteral("NO_NOTA"), QStringLiteral("NO NOTA")},
        DocumentColumn(QStringLiteral("TANGGAL"), QStringLiteral("TANGGAL"), QString(),
                       QStringLiteral("dd/mm/yyyy hh:nn"))
            .chars(18),
        {QStringLiteral("KODE_BRG"), QStringLiteral("Kode"), item},
        DocumentColumn(QStringLiteral("NAMA_BRG"), QStringLiteral("Nama"), item).chars(24),
        {QStringLiteral("SATUAN"), QStringLiteral("Sat"), item},
        {QStringLiteral("RASIO2"), QStringLiteral("RASIO ISI"), item, kKg},
        DocumentColumn(QStringLiteral("QTY1"), QStringLiteral("Qty"), asal, kKg).chars(13),
        {QStringLiteral("QTY6"), QStringLiteral("Pcs"), asal, kPcs},
        {QStringLiteral("LOKASI"), QStringLiteral("Lokasi"), asal},
        {QStringLiteral("LOKASI2"), QStringLiteral("Lokasi"), tujuan},
        DocumentColumn(QStringLiteral("QTY2"), QStringLiteral("Qty"), tujuan, kKg).chars(13),
        {QStringLiteral("QTY7"), QStringLiteral("Pcs"), tujuan, kPcs},
        {QStringLiteral("NO_LOT"), QStringLiteral("NO LOT")},
    };
    d.browseFooter = {{QStringLiteral("QTY1"), kKg, {}},
                      {QStringLiteral("QTY2"), kKg, {}},
                      {QStringLiteral("QTY6"), kPcs, {}},
                      {QStringLiteral("QTY7"), kPcs, {}}};

    // Header.
    d.notice =
        QStringLiteral(">>> SEBELUM DIPOSTING, PASTIKAN RASIO ITEM DAN QTY SUDAH SESUAI !!!");
    d.headerFields = {
        choice(QStringLiteral("SHIFT"), QStringLiteral("Shift"),
               {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                QStringLiteral("4")}),
        choice(QStringLiteral("GRUP"), QStringLiteral("Grup"),
               {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G")}),
    };
    d.headerDefaults = {{QStringLiteral("KD_DIV"), QStringLiteral("311")},
                        {QStringLiteral("STATUS"), QStringLiteral("MUTASI")}};

    // Lines. The item comes from the stock lookup only, so that a line always carries the stock
    // the operator saw; the destination from its list.
    d.lineColumns = {
        DocumentColumn(QStringLiteral("KD_ITEM"), QStringLiteral("KODE")).readonly(),
        DocumentColumn(QStringLiteral("KETERANGAN"), QStringLiteral("ITEM")).readonly().chars(30),
        DocumentColumn(QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("Lokasi"), asal).readonly(),
        DocumentColumn(QStringLiteral("QTY1"), QStringLiteral("Kg"), asal, kKg)
            .readonly()
            .byDefault(0)
            .chars(13),
        DocumentColumn(QStringLiteral("QTY6"), QStringLiteral("Pcs"), asal, kPcs)
            .readonly()
            .byDefault(0),
        DocumentColumn(QStringLiteral("KD_SUB_LOKASI2"), QStringLiteral("Lokasi"), tujuan)
            .readonly(),
        DocumentColumn(QStringLiteral("QTY7"), QStringLiteral("Pcs"), tujuan, kPcs).byDefault(0),
        DocumentColumn(QStringLiteral("QTY2"), QStringLiteral("Kg"), tujuan, kKg)
            .chars(13)
            .readonly()
            .byDefault(0),
        DocumentColumn(QStringLiteral("RASIO"), QStringLiteral("RASIO ISI"), QString(), kKg)
            .readonly(),
        DocumentColumn(QStringLiteral("KD_ITEM2"), QStringLiteral("NO LOT")).needed().chars(22),
    };

    // Saving a line, in this order; the lot number is the data layer's required field.
    using Rules = QList<DocumentCheck>;
    d.lineChecks = Rules{
        {QStringLiteral("ITEM GANDA"),
         [](DocumentForm& f, DataSet& line) {
             if (!self(f).itemAlreadyOnDocument(line))
                 return true;
             Messages::warning(QStringLiteral(
                 "Kode Item SUDAH DI-PILIH, Silahkan PILIH Kode Item lainnya ! [ untuk menghapus "
                 "sebaris, tekan CTRL+DEL ]"));
             return false;
         }},
        {QStringLiteral("KG"),
         [](DocumentForm&, DataSet& line) {
             return line.setValue(
                 QStringLiteral("QTY2"),
                 PindahLokasiRules::handedOverKg(qty(line, "QTY7"), qty(line, "RASIO")));
         }},
        DocumentDef::checkBarang(),
        refuse(QStringLiteral("TUJUAN"), QStringLiteral("LOKASI TUJUAN harus diisi !"),
               [](const DataSet& line) { return line.isBlank(QStringLiteral("KD_SUB_LOKASI2")); }),
        refuse(QStringLiteral("TUJUAN BEDA"), QStringLiteral("LOKASI TUJUAN harus berbeda !"),
               [](const DataSet& line) {
                   return line.text(QStringLiteral("KD_SUB_LOKASI2")) ==
                          line.text(QStringLiteral("KD_SUB_LOKASI"));
               }),
        // Pieces below zero would hand yarn back from dyeing: not a hand-over at all.
        refuse(QStringLiteral("QTY DIPINDAH"), QStringLiteral("QTY dipindah harus diisi !"),
               [](const DataSet& line) { return qty(line, "QTY2") <= 0; }),
        refuse(QStringLiteral("MELEBIHI"),
               QStringLiteral("QTY dipindah tidak boleh lebih dari LOKASI ASAL !"),
               [](const DataSet& line) {
                   return PindahLokasiRules::exceedsSource(qty(line, "QTY2"), qty(line, "QTY1"));
               }),
        refuse(QStringLiteral("QTY BARANG"), QStringLiteral("QTY Barang harus ada !"),
               [](const DataSet& line) { return qty(line, "QTY1") == 0; }),
        DocumentDef::checkLokasi(),
    };
    d.totalSql = QStringLiteral(
        "select sum(qty1) as kg_asal, sum(qty6) as pcs_asal, sum(qty2) as kg_tujuan, "
        "sum(qty7) as pcs_tujuan from korvan_db3.bukti_detail a where ibukti = :ibukti");
    d.inputFooter = {{QStringLiteral("QTY1"), kKg, QStringLiteral("KG_ASAL")},
                     {QStringLiteral("QTY6"), kPcs, QStringLiteral("PCS_ASAL")},
                     {QStringLiteral("QTY2"), kKg, QStringLiteral("KG_TUJUAN")},
                     {QStringLiteral("QTY7"), kPcs, QStringLiteral("PCS_TUJUAN")}};

    // Lookups: both are read again on every entry, the stock for the document's date as it is
    // then.
    LineLookup barang;
    barang.field = QStringLiteral("KD_ITEM");
    barang.dataSet = [](DocumentForm& f) { return self(f).availableStock(); };
    barang.columns = {{QStringLiteral("NAMA_ITEM"), QStringLiteral("NAMA ITEM")},
                      {QStringLiteral("KD_ITEM"), QStringLiteral("KODE")},
                      {QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("LOKASI")},
                      {QStringLiteral("QTY"), QStringLiteral("QTY (Kg)")},
                      {QStringLiteral("QTY2"), QStringLiteral("QTY (Pcs)")},
                      {QStringLiteral("RASIO2"), QStringLiteral("RASIO ISI")}};
    barang.reopenOnEntry = true;
    barang.apply = [](DocumentForm&, const DataSet& stock, DataSet& line) {
        line.setValue(QStringLiteral("KD_ITEM"), stock.value(QStringLiteral("KD_ITEM")));
        line.setValue(QStringLiteral("KETERANGAN"), stock.value(QStringLiteral("NAMA_ITEM")));
        line.setValue(QStringLiteral("QTY1"), stock.value(QStringLiteral("QTY")));
        line.setValue(QStringLiteral("QTY6"), stock.value(QStringLiteral("QTY2")));
        line.setValue(QStringLiteral("KD_SUB_LOKASI"),
                      stock.value(QStringLiteral("KD_SUB_LOKASI")));
        line.setValue(QStringLiteral("RASIO"), stock.value(QStringLiteral("RASIO2")));
    };

    LineLookup tujuanLookup;
    tujuanLookup.field = QStringLiteral("KD_SUB_LOKASI2");
    tujuanLookup.dataSet = [](DocumentForm& f) { return self(f).destinations(); };
    tujuanLookup.columns = {{QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("LOKASI")},
                            {QStringLiteral("JNS_LOKASI"), QStringLiteral("JENIS")}};
    tujuanLookup.reopenOnEntry = true;
    tujuanLookup.apply = [](DocumentForm&, const DataSet& place, DataSet& line) {
        line.setValue(QStringLiteral("KD_SUB_LOKASI2"),
                      place.value(QStringLiteral("KD_SUB_LOKASI")));
    };
    d.lineLookups = {barang, tujuanLookup};

    // A new document's date decides the stock the next pick shows.
    d.hooks.newHeader = [](DocumentForm& f, DataSet&) { self(f).QItem->close(); };
    d.hooks.newLine = [](DocumentForm& f, DataSet& line) {
        const QString next = PindahLokasiRules::nextDepartment(f.KdLokasi());
        if (!next.isEmpty())
            line.setValue(QStringLiteral("KD_SUB_LOKASI2"), next + QStringLiteral("-10000"));
    };
    d.hooks.documentPrintout = [](DocumentForm& f) { return self(f).documentPrintout(); };
    d.hooks.browseReport = browseLayout;
    return d;
}

// --- the window ------------------------------------------------------------------------------

TPindahLokasiFrm::TPindahLokasiFrm(QWidget* parent) : DocumentForm(definition(), parent) {
    setWindowTitle(QStringLiteral("Serah Terima"));
    auto make = [this](const QString& name, const QString& sql) {
        return ProductionCommon::readOnlyQuery(QMaster->database(), this, name, sql);
    };
    QItem = make(QStringLiteral("QItem"),
                 QStringLiteral("select a.* from korvan_db3.stok_serah_softcone(:pkd_lokasi::text, "
                                ":psysdate::timestamp) a "
                                "order by a.qty desc, a.qty2 desc, a.nama_item"));
    QItem->field(QStringLiteral("QTY")).displayFormat = kKg;
    QItem->field(QStringLiteral("QTY2")).displayFormat = kPcs;
    QItem->field(QStringLiteral("RASIO2")).displayFormat = kKg;

    QLokasi = make(QStringLiteral("QLokasi"),
                   QStringLiteral("select * from korvan_db3.sub_lokasi "
                                  "where jns_lokasi='PROSES' and kd_lokasi=:vjns_lokasi "
                                  "order by kd_sub_lokasi"));
    QCEKItem = make(QStringLiteral("QCEKItem"),
                    QStringLiteral("select count(*) as CEK_KD_ITEM from korvan_db3.bukti_detail a "
                                   "where ibukti = :ibukti and KD_ITEM = :vkd_item"));
    QTotal1 = make(QStringLiteral("QTotal1"),
                   QStringLiteral("select sum(qty1) as kg_asal, sum(qty6) as pcs_asal, "
                                  "sum(qty2) as kg_tujuan, sum(qty7) as pcs_tujuan "
                                  "from korvan_db3.vpindahlokasifrm where ibukti = :ibukti"));
    QCetakMaster = make(QStringLiteral("QCetakMaster"), ProductionCommon::printHeaderSql());
    QCetakDetail = make(QStringLiteral("QCetakDetail"),
                        QStringLiteral("select a.*, i.satuan from korvan_db3.bukti_detail a "
                                       "left join korvan_db3.vitemall i on i.kd_item = a.kd_item "
                                       "where a.ibukti = :ibukti order by a.ibukti_detail"));

    // Back on the browse tab, the footer sums the document that was open on the input tab.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == BrowseTab)
            showDocumentTotals();
    });
}

DataSet* TPindahLokasiFrm::availableStock() {
    QItem->setBind(QStringLiteral("pkd_lokasi"), KdLokasi());
    QItem->setBind(
        QStringLiteral("psysdate"),
        QDateTime(QMaster->value(QStringLiteral("TGL")).toDateTime().date(), QTime(0, 0)));
    return QItem;
}

DataSet* TPindahLokasiFrm::destinations() {
    QLokasi->setBind(QStringLiteral("vjns_lokasi"), PindahLokasiRules::nextDepartment(KdLokasi()));
    return QLokasi;
}

// Counts the document's saved lines with the item; a saved line counts itself.
bool TPindahLokasiFrm::itemAlreadyOnDocument(const DataSet& line) {
    QCEKItem->close();
    QCEKItem->setBind(QStringLiteral("ibukti"), QMaster->value(QStringLiteral("IBUKTI")));
    QCEKItem->setBind(QStringLiteral("vkd_item"), line.value(QStringLiteral("KD_ITEM")));
    if (!QCEKItem->open()) {
        Messages::databaseError(QCEKItem->lastError());
        return true; // unknown: better refused than twice on the document
    }
    const bool found = QCEKItem->number(QStringLiteral("CEK_KD_ITEM")) > 0;
    QCEKItem->close();
    return found;
}

void TPindahLokasiFrm::showDocumentTotals() {
    if (!hasDocument() || QMaster->state() == DataSet::State::Insert || !QBrowse->isOpen())
        return;
    QTotal1->close();
    QTotal1->setBind(QStringLiteral("ibukti"), QMaster->value(QStringLiteral("IBUKTI")));
    if (!QTotal1->open()) {
        Messages::databaseError(QTotal1->lastError());
        return;
    }
    const QList<QPair<QString, QPair<QString, QString>>> sums{
        {QStringLiteral("QTY1"), {QStringLiteral("KG_ASAL"), kKg}},
        {QStringLiteral("QTY2"), {QStringLiteral("KG_TUJUAN"), kKg}},
        {QStringLiteral("QTY6"), {QStringLiteral("PCS_ASAL"), kPcs}},
        {QStringLiteral("QTY7"), {QStringLiteral("PCS_TUJUAN"), kPcs}}};
    for (const auto& [column, source] : sums)
        wwDBGrid2->setFooterText(
            column, DisplayFormat::formatNumber(QTotal1->number(source.first), source.second));
}

std::optional<report::Printout> TPindahLokasiFrm::documentPrintout() {
    if (!ProductionCommon::openForDocument(*this, {QCetakMaster, QCetakDetail}))
        return std::nullopt;
    return ProductionCommon::documentPrintout(
        *this, documentLayout(), QCetakMaster, QCetakDetail,
        {
            {QStringLiteral("NAMA_TRANSAKSI"), QTransaksi->text(QStringLiteral("NAMA_TRANSAKSI"))},
            {QStringLiteral("PREFIX"), QTransaksi->text(QStringLiteral("PREFIX"))},
            {QStringLiteral("NAMA_DIVISI"), QCetakMaster->text(QStringLiteral("NAMA_DIVISI"))},
        });
}
