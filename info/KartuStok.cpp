/*
 * Shows a stock card: one item's movements at a department over a period, with its master data and
 * its opening, net and closing quantities in Kg and Pcs, plus a printout and an HTML export of the
 * list. An opener fills Parameters and calls open, which restores the grid layout and then
 * refreshes. A refresh clears the figures, reads the item row, then reads the movements and
 * computes the sums and running balances in one pass, and only then writes the footers and labels.
 * The running balances live in two lists that the calculated fields SALDO1 and SALDO2 read by row.
 * The colour variant adds a colour filter, colour and insert columns, and export.
 */
#include "info/KartuStok.h"

#include "access/Openers.h"
#include "access/Rights.h"
#include "data/DMFrm.h"
#include "data/DataSet.h"
#include "data/DisplayFormat.h"
#include "data/Messages.h"
#include "data/SqlText.h"
#include "info/InfoWindow.h"
#include "reports/Barcode.h"
#include "reports/BrowseDesignDialog.h"
#include "reports/ReportPreview.h"
#include "reports/TableExport.h"
#include "widgets/DbGrid.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Shared quantity format for grid columns, labels, printout columns and export; quantityFormat
// hands it to other code.
const QString kQty = QStringLiteral("#,##0.######;(#,##0.######); ");
const QString kTotal = QStringLiteral("#,##.##;(#,##.##)");
const QString kPrintDate = QStringLiteral("dd mmm yyyy");

// The movements of the item at the department in the period, oldest first (the running balance
// of the printout follows this order). The period's end day counts whole: every movement before
// the next day's midnight. Department "30" lists only its main sub-location.
QString movementSql(bool perWarna, bool gudang, bool byColour) {
    // The colour card reads a different view; both views must supply every column the grid and
    // printout name.
    QString sql = perWarna ? QStringLiteral("select * from korvan_db3.vkartu_stok4_warna")
                           : QStringLiteral("select * from korvan_db3.vkartu_stok4");
    sql += QStringLiteral(" where kd_item = :kd_item");
    if (gudang)
        sql += QStringLiteral(" and kd_sub_lokasi = '30-00000'");
    sql += QStringLiteral(" and kd_lokasi = :jns_lokasi and tgl >= :pawal and tgl < :pakhir");
    // Only the colour card with a non-empty colour narrows by colour; readMovements binds :pwarna
    // only in that case, so the two must stay in step.
    if (byColour)
        sql += QStringLiteral(" and warna = :pwarna");
    // The later keys only break ties between movements at the same moment, so the running balance
    // is the same on every reading.
    sql += QStringLiteral(" order by tgl, no_nota, sumber, ibukti_detail, qty_out, qty_in");
    return sql;
}

QString formatQty(double value) {
    return DisplayFormat::formatNumber(value, kQty);
}

// Walks up from the caller to the first enclosing sub-window; a caller outside any sub-window, or
// a null caller, gives a null area.
QMdiArea* mdiAreaOf(QWidget* caller) {
    for (QWidget* w = caller; w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return sub->mdiArea();
    return nullptr;
}

// A right-aligned, framed, selectable label for one figure; the minimum width keeps the Kg and Pcs
// columns of figures lined up.
QLabel* figure(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameShape(QFrame::StyledPanel);
    label->setMinimumWidth(110);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Serves both card kinds; the colour is passed separately because only the colour opener supplies
// one, and the item card always gets an empty colour.
template <class Card>
Card* openCard(Card* card, const StockCardRequest& request, const QString& warna, QWidget* caller) {
    // The rights of the card are those of the caller's header text.
    const MenuRights rights = Rights::lookUp(request.rightsKey);
    card->applyRights(rights.design);
    // Every request field is copied before open, because open refreshes at once and reads these
    // values.
    TKartuStokBBFrm::Parameters p;
    p.rightsKey = request.rightsKey;
    p.kdItem = request.kdItem;
    p.kdLokasi = request.kdLokasi;
    p.warna = warna;
    p.awal2 = request.awal2;
    p.awal1 = request.awal1;
    p.akhir = request.akhir;
    p.awal = request.awal;
    card->open(p);
    // The card is shown only after its first reading has run, even if that reading failed.
    Openers::showChild(card, mdiAreaOf(caller));
    return card;
}

} // namespace

// --- the window ---------------------------------------------------------------------------------

TKartuStokBBFrm::TKartuStokBBFrm(QWidget* parent) : TKartuStokBBFrm(false, parent) {}

TKartuStokBBFrm::TKartuStokBBFrm(bool perWarna, QWidget* parent)
    : QWidget(parent), m_perWarna(perWarna) {
    // The card deletes itself on close, so callers must not keep the pointer returned by the
    // openers past that.
    setAttribute(Qt::WA_DeleteOnClose);
    m_caption =
        perWarna ? QStringLiteral("Master Barang Gudang Warna") : QStringLiteral("Master Barang");
    setWindowTitle(m_caption);
    // Without the data module both data sets get a default connection, and their reads fail with a
    // database error.
    const QSqlDatabase db = DMFrm ? DMFrm->OS() : QSqlDatabase();
    m_item = std::make_unique<DataSet>(db);
    m_item->setObjectName(QStringLiteral("QItem"));
    m_item->setReadOnly(true);
    m_rows = std::make_unique<DataSet>(db);
    m_rows->setObjectName(QStringLiteral("QKartuStok"));
    m_rows->setReadOnly(true);
    // The running balances of the printout, computed once per refresh.
    auto saldo = [this](const QList<double>& list) {
        return [this, &list](const DataSet&, int row) -> QVariant {
            return row >= 0 && row < list.size() ? QVariant(list.at(row)) : QVariant();
        };
    };
    m_rows->addCalculatedField(QStringLiteral("SALDO1"), saldo(m_saldo1)).type =
        QMetaType::fromType<double>();
    m_rows->addCalculatedField(QStringLiteral("SALDO2"), saldo(m_saldo2)).type =
        QMetaType::fromType<double>();
    build();
}

TKartuStokBBFrm::~TKartuStokBBFrm() {
    // The grid goes with the widgets; the data set it shows goes after it.
    if (wwDBGrid1)
        wwDBGrid1->setModel(nullptr);
}

void TKartuStokBBFrm::build() {
    // The widgets are built before clearFigures runs at the end, since it writes to the labels and
    // the grid footer.
    auto* layout = new QVBoxLayout(this);
    PanelHeader = new QLabel(QStringLiteral("KARTU STOK"), this);
    PanelHeader->setObjectName(QStringLiteral("PanelHeader"));
    QFont headerFont = PanelHeader->font();
    headerFont.setBold(true);
    headerFont.setPointSize(headerFont.pointSize() + 4);
    PanelHeader->setFont(headerFont);
    PanelHeader->setAlignment(Qt::AlignCenter);
    layout->addWidget(PanelHeader);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* page = new QWidget(PageControl1);
    PageControl1->addTab(page, QStringLiteral("Per Barang"));
    layout->addWidget(PageControl1, 1);
    auto* pageLayout = new QVBoxLayout(page);

    // The item block.
    auto* itemBlock = new QGridLayout;
    pageLayout->addLayout(itemBlock);
    DBTextKdItem = new report::BarcodeLabel(page);
    DBTextKdItem->setObjectName(QStringLiteral("DBTextKdItem"));
    DBTextKdItem->setMinimumHeight(44);
    // The barcode spans the four rows of the value lines, in column 0 beside them.
    itemBlock->addWidget(DBTextKdItem, 0, 0, 4, 1);
    int line = 0;
    auto value = [&](const QString& caption, const QString& name) {
        itemBlock->addWidget(new QLabel(caption, page), line, 1);
        auto* v = new QLabel(page);
        v->setObjectName(name);
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QFont f = v->font();
        f.setBold(true);
        v->setFont(f);
        itemBlock->addWidget(v, line, 2);
        ++line;
        return v;
    };
    DBTextNamaItem = value(QStringLiteral("Nama Barang"), QStringLiteral("DBTextNamaItem"));
    DBTextSatuan = value(QStringLiteral("Satuan"), QStringLiteral("DBTextSatuan"));
    DBTextRasio2 = value(QStringLiteral("Rasio Per PCS"), QStringLiteral("DBTextRasio2"));
    if (m_perWarna)
        LblWarna = value(QStringLiteral("Warna"), QStringLiteral("LblWarna"));
    DBCheckBoxFixed = new QCheckBox(QStringLiteral("Fixed (Stok Fisik Cocok)"), page);
    DBCheckBoxFixed->setObjectName(QStringLiteral("DBCheckBoxFixed"));
    // Shown, never changed here: the card only reads.
    DBCheckBoxFixed->setAttribute(Qt::WA_TransparentForMouseEvents);
    DBCheckBoxFixed->setFocusPolicy(Qt::NoFocus);
    itemBlock->addWidget(DBCheckBoxFixed, line, 1, 1, 2);
    itemBlock->setColumnStretch(2, 1);
    itemBlock->setColumnMinimumWidth(0, 220);

    // The band: spacing, row height, period, opening balance, refresh.
    auto* band = new QHBoxLayout;
    pageLayout->addLayout(band);
    wwDBGrid1 = new DbGrid(page);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    // The spacing bar is created against the grid, so the grid must exist before the band is laid
    // out.
    Spasi = new GridSpacingBar(wwDBGrid1, page);
    // Row height choices run from 100 to 400 in steps of 50; sync is called after the range is set
    // so the box reflects the grid.
    Spasi->spinBox()->setRange(100, 400);
    Spasi->spinBox()->setSingleStep(50);
    Spasi->sync();
    band->addWidget(Spasi);
    band->addSpacing(12);
    LblPeriode = new QLabel(page);
    LblPeriode->setObjectName(QStringLiteral("LblPeriode"));
    band->addWidget(LblPeriode);
    band->addStretch();
    band->addWidget(new QLabel(QStringLiteral("Stok Awal"), page));
    LblAwal1 = figure(page, QStringLiteral("LblAwal1"));
    LblAwal2 = figure(page, QStringLiteral("LblAwal2"));
    band->addWidget(LblAwal1);
    band->addWidget(new QLabel(QStringLiteral("Kg"), page));
    band->addWidget(LblAwal2);
    band->addWidget(new QLabel(QStringLiteral("Pcs"), page));
    BtnRefresh = new QPushButton(QStringLiteral("Refresh"), page);
    BtnRefresh->setObjectName(QStringLiteral("BtnRefresh"));
    band->addWidget(BtnRefresh);

    // The movements.
    wwDBGrid1->setRowSelect(true);
    wwDBGrid1->setReadOnly(true);
    wwDBGrid1->setFooterVisible(true);
    wwDBGrid1->setModel(m_rows.get());
    struct Col {
        const char* field;
        const char* title;
        const char* group;
        QString format;
    };
    // The colour card's dates show the day only; the item card also shows the time.
    const QString tgl =
        m_perWarna ? QStringLiteral("dd mmm yyyy") : QStringLiteral("dd mmm yyyy hh:mm");
    QList<Col> cols{{"NO_NOTA", "NO NOTA", "", {}},
                    {"TGL", "TGL", "", tgl},
                    {"NAMA_TRANSAKSI", "TRANSAKSI", "", {}}};
    if (m_perWarna)
        cols << Col{"KD_WARNA", "KODE", "WARNA", {}} << Col{"WARNA", " ", "WARNA", {}};
    cols << Col{"KD_SUB_LOKASI", "Asal", "LOKASI", {}}
         << Col{"KD_SUB_LOKASI2", "Tujuan", "LOKASI", {}} << Col{"QTY_IN", "Kg", "MASUK", kQty}
         << Col{"QTY_IN2", "Pcs", "MASUK", kQty} << Col{"QTY_OUT", "Kg", "KELUAR", kQty}
         << Col{"QTY_OUT2", "Pcs", "KELUAR", kQty};
    if (m_perWarna)
        cols << Col{"OPR_INSERT", "USER", "INSERT", {}}
             << Col{"TGL_INSERT", "TANGGAL", "INSERT", QStringLiteral("dd mmm yyyy hh:mm")};
    QList<GridColumn> gridColumns;
    for (const Col& c : cols) {
        const QString field = QString::fromLatin1(c.field);
        // Display format and label are set on the data set's field, so export and printout see
        // them too; columns without a format keep the field's own.
        Field& f = m_rows->field(field);
        if (!c.format.isEmpty())
            f.displayFormat = c.format;
        f.label = QString::fromLatin1(c.title);
        static const QHash<QString, int> widths{
            {QStringLiteral("NO_NOTA"), 120},      {QStringLiteral("NAMA_TRANSAKSI"), 170},
            {QStringLiteral("KD_WARNA"), 55},      {QStringLiteral("WARNA"), 110},
            {QStringLiteral("KD_SUB_LOKASI"), 80}, {QStringLiteral("KD_SUB_LOKASI2"), 80},
            {QStringLiteral("QTY_IN"), 80},        {QStringLiteral("QTY_IN2"), 80},
            {QStringLiteral("QTY_OUT"), 80},       {QStringLiteral("QTY_OUT2"), 80},
            {QStringLiteral("OPR_INSERT"), 90},    {QStringLiteral("TGL_INSERT"), 135}};
        // TGL's width depends on the card kind, so it is not in the table; a field missing from
        // both gives width 0.
        const int width =
            field == QLatin1String("TGL") ? (m_perWarna ? 100 : 135) : widths.value(field, 0);
        gridColumns << GridColumn(field, QString::fromLatin1(c.title), QString::fromLatin1(c.group),
                                  width, true);
    }
    wwDBGrid1->setColumns(gridColumns);
    pageLayout->addWidget(wwDBGrid1, 1);

    // The footer: net movement and closing balance, the buttons.
    auto* footer = new QHBoxLayout;
    layout->addLayout(footer);
    footer->addWidget(new QLabel(QStringLiteral("Mutasi"), this));
    LblMutasi1 = figure(this, QStringLiteral("LblMutasi1"));
    LblMutasi2 = figure(this, QStringLiteral("LblMutasi2"));
    footer->addWidget(LblMutasi1);
    footer->addWidget(new QLabel(QStringLiteral("Kg"), this));
    footer->addWidget(LblMutasi2);
    footer->addWidget(new QLabel(QStringLiteral("Pcs"), this));
    footer->addSpacing(16);
    footer->addWidget(new QLabel(QStringLiteral("Akhir"), this));
    LblAkhir1 = figure(this, QStringLiteral("LblAkhir1"));
    LblAkhir2 = figure(this, QStringLiteral("LblAkhir2"));
    footer->addWidget(LblAkhir1);
    footer->addWidget(new QLabel(QStringLiteral("Kg"), this));
    footer->addWidget(LblAkhir2);
    footer->addWidget(new QLabel(QStringLiteral("Pcs"), this));
    footer->addStretch();
    auto button = [&](const QString& text, const QString& name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        footer->addWidget(b);
        return b;
    };
    BtnExport = button(QStringLiteral("&Export"), QStringLiteral("BtnExport"));
    // Export is offered only on the colour card.
    BtnExport->setVisible(m_perWarna);
    BtnPrint = button(QStringLiteral("&Print"), QStringLiteral("BtnPrint"));
    // Print stays disabled until a reading succeeds in refresh.
    BtnPrint->setEnabled(false);
    BtnDesign = button(QStringLiteral("Design"), QStringLiteral("BtnDesign"));
    // Design stays hidden until applyRights grants it.
    BtnDesign->setVisible(false);
    BtnClose = button(QStringLiteral("&Close"), QStringLiteral("BtnClose"));

    // The printout's columns, as "Design" offers them.
    const QString printTgl = QStringLiteral("dd/mm/yyyy");
    m_design.caption = QStringLiteral("KARTU STOK");
    // Column widths and formats here are what printout lays out; the four quantity columns are
    // marked for totals, the two balance columns are not, as a running balance has no meaningful
    // sum.
    m_design.columns = {
        report::BrowseColumn(QStringLiteral("TGL"), QStringLiteral("TANGGAL"), 17, printTgl),
        report::BrowseColumn(QStringLiteral("NO_NOTA"), QStringLiteral("NOTA"), 24),
        report::BrowseColumn(QStringLiteral("NAMA_TRANSAKSI"), QStringLiteral("TRANSAKSI"), 37),
        report::BrowseColumn(QStringLiteral("QTY_IN"), QStringLiteral("MASUK\nKg"), 17, kQty)
            .right()
            .sum(),
        report::BrowseColumn(QStringLiteral("QTY_IN2"), QStringLiteral("MASUK\nPcs"), 17, kQty)
            .right()
            .sum(),
        report::BrowseColumn(QStringLiteral("QTY_OUT"), QStringLiteral("KELUAR\nKg"), 17, kQty)
            .right()
            .sum(),
        report::BrowseColumn(QStringLiteral("QTY_OUT2"), QStringLiteral("KELUAR\nPcs"), 17, kQty)
            .right()
            .sum(),
        report::BrowseColumn(QStringLiteral("SALDO1"), QStringLiteral("SALDO\nKg"), 18, kQty)
            .right(),
        report::BrowseColumn(QStringLiteral("SALDO2"), QStringLiteral("SALDO\nPcs"), 18, kQty)
            .right(),
    };
    // The design dialog edits m_design in place, so later printouts use its changes.
    m_design.fontSize = 7.5;
    m_design.titleFontSize = 7.5;

    connect(BtnRefresh, &QPushButton::clicked, this, [this] { refresh(); });
    connect(BtnPrint, &QPushButton::clicked, this, [this] { report::preview(printout(), this); });
    connect(BtnDesign, &QPushButton::clicked, this, [this] {
        auto* dialog = new report::BrowseDesignDialog(m_design, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
    connect(BtnExport, &QPushButton::clicked, this, [this] { exportData(); });
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);
    // The opening labels show the default parameters, zero, until open supplies real ones.
    clearFigures();
    resize(m_perWarna ? 1340 : 1020, 600);
}

QString TKartuStokBBFrm::quantityFormat() {
    return kQty;
}

void TKartuStokBBFrm::applyRights(bool hakDesign) {
    BtnDesign->setVisible(hakDesign);
}

// Parameters are stored first, since restoreGridLayout, the labels and refresh all read them; the
// result is that of refresh.
bool TKartuStokBBFrm::open(const Parameters& parameters) {
    m_params = parameters;
    restoreGridLayout();
    if (LblWarna)
        LblWarna->setText(m_params.warna);
    LblPeriode->setText(
        QStringLiteral("Periode : ") + DisplayFormat::formatDate(m_params.awal, kPrintDate) +
        QStringLiteral(" s/d ") + DisplayFormat::formatDate(m_params.akhir, kPrintDate));
    return refresh();
}

// --- refresh ------------------------------------------------------------------------------------

bool TKartuStokBBFrm::refresh() {
    // Every refresh starts from nothing: the figures are those of this reading alone.
    clearFigures();
    if (!readItem() || !readMovements())
        return false;
    showFigures();
    BtnPrint->setEnabled(true);
    return true;
}

bool TKartuStokBBFrm::readItem() {
    m_item->close();
    m_item->setSql(QStringLiteral("select * from korvan_db3.vitemall where kd_item = :kd_item"));
    m_item->setBind(QStringLiteral("kd_item"), m_params.kdItem);
    // A read error is shown to the user and stops the refresh before the movements are read.
    if (!m_item->open()) {
        Messages::databaseError(m_item->lastError());
        return false;
    }
    // An item without a master row leaves the block empty; its movements are still listed.
    const bool found = m_item->recordCount() > 0;
    DBTextKdItem->setText(found ? m_item->text(QStringLiteral("KD_ITEM")) : QString());
    DBTextNamaItem->setText(found ? m_item->text(QStringLiteral("NAMA_ITEM")) : QString());
    DBTextSatuan->setText(found ? m_item->text(QStringLiteral("SATUAN")) : QString());
    DBTextRasio2->setText(found && !m_item->isBlank(QStringLiteral("RASIO2"))
                              ? formatQty(m_item->number(QStringLiteral("RASIO2")))
                              : QString());
    // The Fixed flag counts only when the column, trimmed, is exactly "1"; anything else, or no
    // item row, leaves it unchecked.
    DBCheckBoxFixed->setChecked(found && m_item->text(QStringLiteral("ISFIXED")).trimmed() ==
                                             QLatin1String("1"));
    return true;
}

bool TKartuStokBBFrm::readMovements() {
    // Department "30" selects the sub-location filter in movementSql.
    const bool gudang = m_params.kdLokasi == QLatin1String("30");
    const bool byColour = m_perWarna && !m_params.warna.isEmpty();
    m_rows->close();
    m_rows->setSql(movementSql(m_perWarna, gudang, byColour));
    m_rows->setBind(QStringLiteral("kd_item"), m_params.kdItem);
    m_rows->setBind(QStringLiteral("jns_lokasi"), m_params.kdLokasi);
    m_rows->setBind(QStringLiteral("pawal"), QDateTime(m_params.awal, QTime(0, 0)));
    // The end bound is midnight after the last day, so with an end of 31 January the query takes
    // rows with tgl before 1 February 00:00, including every time on the 31st.
    m_rows->setBind(QStringLiteral("pakhir"), QDateTime(m_params.akhir.addDays(1), QTime(0, 0)));
    if (byColour)
        m_rows->setBind(QStringLiteral("pwarna"), m_params.warna);
    // The balances are filled before the rows are shown.
    if (!m_rows->open()) {
        Messages::databaseError(m_rows->lastError());
        return false;
    }
    // Balances start from the opening quantities of the request. Example in Kg: opening 100, a row
    // with 20 in gives 120, then a row with 30 out gives 90, so SALDO1 reads 120 and 90 for those
    // rows.
    double saldo1 = m_params.awal1;
    double saldo2 = m_params.awal2;
    // One pass fills the sums and both balance lists, so each list has exactly one entry per row
    // in query order; empty input leaves the sums at zero and the lists empty.
    for (int r = 0; r < m_rows->recordCount(); ++r) {
        const double in1 = m_rows->value(r, QStringLiteral("QTY_IN")).toDouble();
        const double out1 = m_rows->value(r, QStringLiteral("QTY_OUT")).toDouble();
        const double in2 = m_rows->value(r, QStringLiteral("QTY_IN2")).toDouble();
        const double out2 = m_rows->value(r, QStringLiteral("QTY_OUT2")).toDouble();
        m_sumIn1 += in1;
        m_sumOut1 += out1;
        m_sumIn2 += in2;
        m_sumOut2 += out2;
        saldo1 += in1 - out1;
        saldo2 += in2 - out2;
        m_saldo1 << saldo1;
        m_saldo2 << saldo2;
    }
    return true;
}

void TKartuStokBBFrm::clearFigures() {
    // All sums and lists must return to zero here, since readMovements only adds to them.
    m_sumIn1 = m_sumOut1 = m_sumIn2 = m_sumOut2 = 0;
    m_saldo1.clear();
    m_saldo2.clear();
    wwDBGrid1->clearFooter();
    for (QLabel* l : {LblMutasi1, LblMutasi2, LblAkhir1, LblAkhir2})
        l->clear();
    LblAwal1->setText(formatQty(m_params.awal1));
    LblAwal2->setText(formatQty(m_params.awal2));
}

void TKartuStokBBFrm::showFigures() {
    // Footers are the plain sums of all rows read, not of any filtered subset.
    wwDBGrid1->setFooterText(QStringLiteral("QTY_IN"), formatQty(m_sumIn1));
    wwDBGrid1->setFooterText(QStringLiteral("QTY_IN2"), formatQty(m_sumIn2));
    wwDBGrid1->setFooterText(QStringLiteral("QTY_OUT"), formatQty(m_sumOut1));
    wwDBGrid1->setFooterText(QStringLiteral("QTY_OUT2"), formatQty(m_sumOut2));
    LblMutasi1->setText(formatQty(mutasi1()));
    LblMutasi2->setText(formatQty(mutasi2()));
    LblAkhir1->setText(formatQty(akhir1()));
    LblAkhir2->setText(formatQty(akhir2()));
}

// --- print and export ---------------------------------------------------------------------------

report::Printout TKartuStokBBFrm::printout() {
    using namespace report;
    // The layout is rebuilt on each print from the current design columns, so design changes apply
    // at once.
    Layout l;
    l.name = PanelHeader->text();
    l.paper = PaperA4;
    l.fontFamily = m_design.fontFamily;
    l.fontSize = m_design.fontSize;
    l.titleFontSize = m_design.titleFontSize;
    l.totalsLabel = QStringLiteral("Total");
    // The NO column is fixed at width 8, which is why the width count starts at 8.
    l.column(Column::number(QStringLiteral("NO"), 8));
    double width = 8;
    // Hidden design columns are left out of both the layout and the width count.
    for (const BrowseColumn& b : std::as_const(m_design.columns)) {
        if (!b.visible)
            continue;
        Column c(b.field, b.title, b.width);
        c.format = b.format;
        c.align = b.align;
        if (b.total)
            c.sumFmt(kTotal);
        l.column(c);
        width += b.width;
    }
    // A list wider than the page first turns the page to landscape; if it is still too wide every
    // column is scaled by room over width, so widths summing to 190 on a 180-wide page each shrink
    // by 180/190.
    if (width > l.printableWidth())
        l.orientation = Orientation::Landscape;
    const double room = l.printableWidth();
    if (width > room)
        for (Column& c : l.columns)
            c.width *= room / width;
    const double full = l.printableWidth();

    const QString family = m_design.fontFamily;
    const double size = m_design.fontSize;
    const double line = measure::lineHeight(measure::font(family, size)) + 0.6;
    const double nameHeight = measure::lineHeight(measure::font(family, size + 3, true));
    const double titleHeight = measure::lineHeight(measure::font(family, size + 6, true));
    Band& title = l.title();
    title.companyHeader(0, 0, full * 0.6, size, family);
    // The title starts below the company header, taken as the name line plus two normal lines plus
    // a small gap.
    double y = nameHeight + 2 * measure::lineHeight(measure::font(family, size)) + 2;
    title.text(0, y, full, QStringLiteral("{KS_JUDUL}"), Style().size(size + 6).bold().center());
    y += titleHeight + 1.5;
    const double label = 24;
    // Each caption and value pair takes one line, and the band's height follows the last one.
    auto field = [&](const QString& caption, const QString& tmpl) {
        title.field(0, y, label, full, caption, tmpl);
        y += line;
    };
    field(QStringLiteral("Kode Barang"), QStringLiteral("{KS_KODE}"));
    field(QStringLiteral("Nama Barang"), QStringLiteral("{KS_NAMA}"));
    if (m_perWarna)
        field(QStringLiteral("Warna"), QStringLiteral("{KS_WARNA}"));
    field(QStringLiteral("Rasio Kg/Pcs"), QStringLiteral("{KS_RASIO}"));
    field(QStringLiteral("Periode"), QStringLiteral("{KS_PERIODE}"));
    // The braced names are filled from data.values below, and every name used in the title needs
    // an entry there.
    field(QStringLiteral("Stok Awal"), QStringLiteral("{KS_AWAL1} Kg    {KS_AWAL2} Pcs"));
    title.height(y + 2);
    l.pageFooter()
        .line(0, 1, full)
        .text(0, 1.5, full, QStringLiteral("Hal : {PAGE}"), Style().size(size).right());

    Printout p;
    p.layout = l;
    p.data.lines = m_rows.get();
    // The item row may be missing or unread, in which case name and ratio print empty while the
    // code still prints from the parameters.
    const bool found = m_item->isOpen() && m_item->recordCount() > 0;
    p.data.values = {
        {QStringLiteral("KS_JUDUL"), PanelHeader->text()},
        {QStringLiteral("KS_KODE"), m_params.kdItem},
        {QStringLiteral("KS_NAMA"), found ? m_item->text(QStringLiteral("NAMA_ITEM")) : QString()},
        {QStringLiteral("KS_WARNA"), m_params.warna},
        {QStringLiteral("KS_RASIO"), found && !m_item->isBlank(QStringLiteral("RASIO2"))
                                         ? formatQty(m_item->number(QStringLiteral("RASIO2")))
                                         : QString()},
        {QStringLiteral("KS_PERIODE"), DisplayFormat::formatDate(m_params.awal, kPrintDate) +
                                           QStringLiteral(" s/d ") +
                                           DisplayFormat::formatDate(m_params.akhir, kPrintDate)},
        {QStringLiteral("KS_AWAL1"), formatQty(m_params.awal1)},
        {QStringLiteral("KS_AWAL2"), formatQty(m_params.awal2)},
    };
    // The context is fetched when the printout is rendered, not when it is built.
    p.context = [] { return DMFrm ? DMFrm->printContext() : report::ReportContext(); };
    return p;
}

bool TKartuStokBBFrm::exportData() {
    const QString header = PanelHeader->text();
    const QString nama = m_item->isOpen() && m_item->recordCount() > 0
                             ? m_item->text(QStringLiteral("NAMA_ITEM"))
                             : QString();
    report::ExportRequest r;
    r.format = report::ExportFormat::Html;
    // Before any reading the export gets no model.
    r.model = m_rows->isOpen() ? m_rows.get() : nullptr;
    const GridTable table = wwDBGrid1->exportTable();
    // Columns follow the grid as the user arranged it; titles lose their line breaks, and a field
    // missing from the data set exports without a format.
    for (int i = 0; i < table.fields.size(); ++i) {
        const Field* f = m_rows->findField(table.fields.at(i));
        r.columns << report::ExportColumn{table.fields.at(i),
                                          QString(table.titles.at(i)).replace(u'\n', u' '),
                                          f ? f->displayFormat : QString()};
        r.footer << table.footer.at(i);
    }
    r.title = header;
    r.subtitle = nama;
    r.subtitleSize = 1;
    r.askToOpen = true;
    r.failureText = QStringLiteral("Ekspor Data Gagal !");
    // The suggested file name joins the header and item name; with no item row it ends in a space
    // before the extension.
    r.fileName = header + QLatin1Char(' ') + nama + QStringLiteral(".html");
    return report::exportTable(this, r);
}

// --- layout and closing -------------------------------------------------------------------------

void TKartuStokBBFrm::restoreGridLayout() {
    // Without the data module the grid keeps the layout built in build.
    if (!DMFrm)
        return;
    // The key is the caption plus "1", matching what closeEvent saves, so both card kinds keep
    // separate layouts.
    wwDBGrid1->restoreLayout(DMFrm->ColumnIni, m_caption + QStringLiteral("1"));
    DMFrm->ProcReadIni(m_caption, QStringLiteral("1"), wwDBGrid1);
    // Synced after both restores so the spacing bar follows the grid's restored state.
    Spasi->sync();
}

void TKartuStokBBFrm::closeEvent(QCloseEvent* event) {
    if (DMFrm) {
        // The layout is saved only when a data module exists and the close is always accepted.
        wwDBGrid1->saveLayout(DMFrm->ColumnIni, m_caption + QStringLiteral("1"));
        DMFrm->ProcWtiteIni(m_caption, QStringLiteral("1"), wwDBGrid1);
    }
    event->accept();
}

TKartuStokBBWarnaFrm::TKartuStokBBWarnaFrm(QWidget* parent) : TKartuStokBBFrm(true, parent) {}

// --- openers ------------------------------------------------------------------------------------

namespace KartuStok {

TKartuStokBBFrm* openItemCard(const StockCardRequest& request, QWidget* caller) {
    return openCard(new TKartuStokBBFrm, request, QString(), caller);
}

TKartuStokBBWarnaFrm* openColourCard(const StockCardRequest& request, const QString& warna,
                                     QWidget* caller) {
    return openCard(new TKartuStokBBWarnaFrm, request, warna, caller);
}

TKartuStokBBWarnaFrm* openColourCard(const StockCardRequest& request, QWidget* caller) {
    // The colour comes from the request row's "warna" value, trimmed; an empty value lists every
    // colour.
    return openColourCard(request, request.row.value(QStringLiteral("warna")).toString().trimmed(),
                          caller);
}

void registerOpener() {
    // Only the item card is registered here; colour cards open through openColourCard directly.
    InfoWindow::setStockCardOpener(
        [](const StockCardRequest& request, QWidget* caller) { openItemCard(request, caller); });
}

} // namespace KartuStok
