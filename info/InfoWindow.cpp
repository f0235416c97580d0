/*
 * Builds an information window from an InfoDef, with one page per kind stacked so that only the
 * current kind shows, plus a history grid and a chart shared beside them. Each kind owns its data
 * set, grid, query-by-example row and criteria. A refresh runs the kind's server procedure for the
 * period and then reads the kind's view on the same session, with the typed criteria and the last
 * clicked order. After every read, applyFilter hides rows without figures, totals the shown rows
 * into the footer and keeps the selection on a shown row, and each change of row reloads the
 * history and the chart. Export, list print and the stock card act on the current kind; export and
 * print cover only the rows the filter lets through.
 */
#include "info/InfoWindow.h"

#include "data/DMFrm.h"
#include "data/DataSet.h"
#include "data/DisplayFormat.h"
#include "data/Messages.h"
#include "data/SqlText.h"
#include "documents/DocumentRules.h"
#include "documents/QueryRow.h"
#include "reports/BrowseDesignDialog.h"
#include "reports/ReportPreview.h"
#include "widgets/DatePicker.h"
#include "widgets/DbGrid.h"
#include "widgets/PeriodPickers.h"

#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

// One opener is shared by every InfoWindow through setStockCardOpener. While it is empty, the
// "&Kartu Stok" button is disabled and openStockCard returns without doing anything.
InfoWindow::StockCardOpener& stockCardOpener() {
    static InfoWindow::StockCardOpener opener;
    return opener;
}

// The rows the filter lets through, for export and print; field names as the report engine asks.
class ShownRows : public QSortFilterProxyModel {
public:
    // filterAcceptsRow asks the callback about each row of the source data set, so the proxy
    // always matches the filter's current state.
    ShownRows(DataSet* list, std::function<bool(int)> shown) : m_shown(std::move(shown)) {
        setSourceModel(list);
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex&) const override { return m_shown(row); }

private:
    std::function<bool(int)> m_shown;
};

// There are 25.4 mm to an inch at 96 pixels per inch, about 0.2646 mm per pixel. listPrintout uses
// this to turn a 100-pixel grid column into a print column of about 26.5.
constexpr double kMmPerPixel = 25.4 / 96;

// fill and readList paste these names into SQL text. An empty result means the name was refused,
// and the callers then report it as unknown instead of running the query.
QString checkedName(const QString& name) {
    return SqlFragment::isIdentifier(name) ? name : QString();
}

// A display format is set only when the column gives one, so a field keeps its own format
// otherwise. '~' in titles and groups becomes a line break, so "Hasil~Prod (Kg)" shows on two
// lines. Each call replaces every column of the grid.
void describe(DataSet& ds, DbGrid& grid, const QList<InfoColumn>& columns) {
    QList<GridColumn> gridColumns;
    for (const InfoColumn& c : columns) {
        Field& f = ds.field(c.field);
        if (!c.format.isEmpty())
            f.displayFormat = c.format;
        f.label = c.title;
        gridColumns << GridColumn(c.field, QString(c.title).replace(u'~', u'\n'),
                                  QString(c.group).replace(u'~', u'\n'), c.width, true);
    }
    grid.setColumns(gridColumns);
}

} // namespace

// Indexes in m_kinds equal indexes in m_def.kinds. The data set is owned here, while the grid,
// page and example row belong to the page's widget tree.
struct InfoWindow::Kind {
    InfoKind def;
    std::unique_ptr<DataSet> list;
    DbGrid* grid = nullptr;
    QString order; // column of the last title click
    bool filterOn = true;
    QWidget* page = nullptr;  // the example row over the grid
    QueryRow* qbe = nullptr;  // shown in query by example
    SqlFragment criteria;     // applied with "&Oke"
    QStringList criteriaText; // the criteria as typed, for the line under the list
};

InfoWindow::InfoWindow(InfoDef def, QWidget* parent) : QWidget(parent), m_def(std::move(def)) {
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    PanelHeader = new QLabel(this);
    PanelHeader->setObjectName(QStringLiteral("PanelHeader"));
    QFont headerFont = PanelHeader->font();
    headerFont.setBold(true);
    headerFont.setPointSize(headerFont.pointSize() + 4);
    PanelHeader->setFont(headerFont);
    layout->addWidget(PanelHeader);

    // Filter panel.
    m_filterBar = new QHBoxLayout;
    layout->addLayout(m_filterBar);
    m_period = PeriodPickers::add(m_filterBar, this);
    TglAwal = m_period.awal;
    TglAkhir = m_period.akhir;
    // The kind buttons are created only when there is more than one kind. Their ids equal the kind
    // indexes, so idClicked passes straight to setCurrentKind.
    if (m_def.kinds.size() > 1) {
        m_kindChoice = new QButtonGroup(this);
        auto* box = new QWidget(this);
        auto* boxLayout = new QHBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        boxLayout->addWidget(new QLabel(QStringLiteral("Jenis WIP"), box));
        for (int i = 0; i < m_def.kinds.size(); ++i) {
            auto* b = new QRadioButton(m_def.kinds.at(i).name, box);
            m_kindChoice->addButton(b, i);
            boxLayout->addWidget(b);
        }
        m_kindChoice->button(0)->setChecked(true);
        connect(m_kindChoice, &QButtonGroup::idClicked, this, &InfoWindow::setCurrentKind);
        m_filterBar->addWidget(box);
    }
    // The loop stops at the first kind that has variants. Only that kind gets variant buttons, and
    // fill applies variants only to it.
    for (int i = 0; i < m_def.kinds.size() && m_variantKind < 0; ++i) {
        const QList<InfoVariant>& variants = m_def.kinds.at(i).variants;
        if (variants.isEmpty())
            continue;
        m_variantKind = i;
        m_variantChoice = new QButtonGroup(this);
        BoxList = new QWidget(this);
        BoxList->setObjectName(QStringLiteral("BoxList"));
        auto* boxLayout = new QHBoxLayout(BoxList);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        for (int v = 0; v < variants.size(); ++v) {
            auto* b = new QRadioButton(variants.at(v).name, BoxList);
            m_variantChoice->addButton(b, v);
            boxLayout->addWidget(b);
        }
        m_variantChoice->button(0)->setChecked(true);
        connect(m_variantChoice, &QButtonGroup::idClicked, this, &InfoWindow::setCurrentVariant);
        m_filterBar->addWidget(BoxList);
    }
    CbFilter = new QCheckBox(m_def.filterText, this);
    CbFilter->setObjectName(QStringLiteral("CbFilter"));
    m_filterBar->addWidget(CbFilter);
    CbRiwayat = new QCheckBox(m_def.historyText, this);
    CbRiwayat->setObjectName(QStringLiteral("CbRiwayat"));
    m_filterBar->addWidget(CbRiwayat);
    BtnRefresh = new QPushButton(QStringLiteral("&Refresh"), this);
    BtnRefresh->setObjectName(QStringLiteral("BtnRefresh"));
    m_filterBar->addWidget(BtnRefresh);
    if (m_def.queryByExample) {
        BtnModeCari = new QPushButton(QStringLiteral("Mode &Cari"), this);
        BtnModeCari->setObjectName(QStringLiteral("BtnModeCari"));
        m_filterBar->addWidget(BtnModeCari);
        BtnOke = new QPushButton(QStringLiteral("&Oke"), this);
        BtnOke->setObjectName(QStringLiteral("BtnOke"));
        m_filterBar->addWidget(BtnOke);
    }

    // The lists, the history and the chart side by side.
    auto* split = new QSplitter(Qt::Horizontal, this);
    m_split = split;
    auto* lists = new QWidget(split);
    auto* listsLayout = new QVBoxLayout(lists);
    listsLayout->setContentsMargins(0, 0, 0, 0);
    listsLayout->setSpacing(0);
    m_stack = new QStackedWidget(lists);
    listsLayout->addWidget(m_stack, 1);
    split->addWidget(lists);
    m_historyPanel = new QWidget(split);
    auto* historyLayout = new QVBoxLayout(m_historyPanel);
    LblRiwayat = new QLabel(m_historyPanel);
    LblRiwayat->setObjectName(QStringLiteral("LblRiwayat"));
    historyLayout->addWidget(LblRiwayat);
    m_historyGrid = new DbGrid(m_historyPanel);
    m_historyGrid->setObjectName(QStringLiteral("GridRiwayat"));
    m_historyGrid->setRowSelect(true);
    m_historyGrid->setReadOnly(true);
    m_historyGrid->setFooterVisible(true);
    historyLayout->addWidget(m_historyGrid);
    split->addWidget(m_historyPanel);
    m_historyPanel->hide();
    m_chartView = new QChartView(new QChart, split);
    m_chartView->setObjectName(QStringLiteral("ChartMutasi"));
    m_chartView->setMinimumWidth(360);
    m_chartView->setRenderHint(QPainter::Antialiasing);
    split->addWidget(m_chartView);
    // Extra width goes mostly to the lists: stretch 3 for them against the default for the history
    // and the chart.
    split->setStretchFactor(0, 3);
    layout->addWidget(split, 1);

    auto* status = new QHBoxLayout;
    LblStatus = new QLabel(this);
    LblStatus->setObjectName(QStringLiteral("LblStatus"));
    status->addWidget(LblStatus);
    LblFilter = new QLabel(this);
    LblFilter->setObjectName(QStringLiteral("LblFilter"));
    LblFilter->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
    LblFilter->hide();
    status->addWidget(LblFilter, 1);
    layout->addLayout(status);

    // Footer.
    m_footerBar = new QHBoxLayout;
    layout->addLayout(m_footerBar);
    auto button = [this](const QString& text, const QString& name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        m_footerBar->addWidget(b);
        return b;
    };
    m_footerBar->addStretch();
    BtnExport = button(QStringLiteral("&Export"), QStringLiteral("BtnExport"));
    BtnPrint = button(QStringLiteral("&Print"), QStringLiteral("BtnPrint"));
    BtnPrint->setVisible(m_def.listPrint);
    BtnDesign = button(QStringLiteral("Design"), QStringLiteral("BtnDesign"));
    BtnKartuStok = button(QStringLiteral("&Kartu Stok"), QStringLiteral("BtnKartuStok"));
    BtnClose = button(QStringLiteral("&Close"), QStringLiteral("BtnClose"));
    BtnPrint->setVisible(m_def.listPrint);
    BtnDesign->setVisible(m_def.listPrint);

    // Building the kinds in order keeps m_kinds in step with m_def.kinds. The spacing bar below
    // reads m_kinds.back(), so a definition needs at least one kind.
    for (int i = 0; i < m_def.kinds.size(); ++i)
        buildKind(i);
    // "Spasi (%)" and the row height act on the grid whose appearance is kept (the last kind's).
    m_spacing = new GridSpacingBar(m_kinds.back()->grid, this);
    m_filterBar->addWidget(m_spacing);
    m_filterBar->addStretch();

    connect(BtnRefresh, &QPushButton::clicked, this, [this] { refresh(); });
    connect(CbFilter, &QCheckBox::clicked, this, &InfoWindow::setFilterOn);
    connect(CbRiwayat, &QCheckBox::clicked, this, &InfoWindow::setHistoryShown);
    if (BtnModeCari) {
        connect(BtnModeCari, &QPushButton::clicked, this, &InfoWindow::modeCari);
        connect(BtnOke, &QPushButton::clicked, this, [this] { applyQuery(); });
    }
    connect(BtnExport, &QPushButton::clicked, this, [this] { exportList(); });
    connect(BtnPrint, &QPushButton::clicked, this,
            [this] { report::preview(listPrintout(), this); });
    connect(BtnDesign, &QPushButton::clicked, this, [this] {
        if (m_report.columns.isEmpty())
            listPrintout();
        auto* dialog = new report::BrowseDesignDialog(m_report, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
    connect(BtnKartuStok, &QPushButton::clicked, this, &InfoWindow::openStockCard);
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);

    // Both dates are the server's day.
    QDate today = QDate::currentDate();
    if (DMFrm && DMFrm->isConnected() && DMFrm->refreshTime())
        today = DMFrm->QTime->value(QStringLiteral("JAM")).toDate();
    setPeriod(today, today);
    // No list is read here; the lists stay closed until the first refresh. This call also emits
    // kindChanged before any subclass has connected to it.
    setCurrentKind(0);
}

InfoWindow::~InfoWindow() {
    // The grids go with the widgets; the data sets they show go after them.
    for (auto& k : m_kinds)
        if (k->grid)
            k->grid->setModel(nullptr);
    // The history grid is likewise detached from m_history, which goes when the members are
    // destroyed.
    m_historyGrid->setModel(nullptr);
}

void InfoWindow::buildKind(int index) {
    auto kind = std::make_unique<Kind>();
    kind->def = m_def.kinds.at(index);
    kind->filterOn = kind->def.filter.initiallyOn;
    // The work table's rows belong to the session that filled it: the list reads on the same
    // session, never in pages on the reading session.
    kind->list = std::make_unique<DataSet>(DMFrm ? DMFrm->OS() : QSqlDatabase());
    kind->list->setObjectName(QStringLiteral("QMyInfo%1").arg(index + 1));
    kind->list->setReadOnly(true);
    // Each calculated field holds its own copy of the computed function, and with it its own cache
    // of field places.
    for (const InfoComputed& c : std::as_const(kind->def.computed)) {
        const auto value = c.value;
        Field& f = kind->list->addCalculatedField(
            c.field, [value](const DataSet& ds, int row) { return QVariant(value(ds, row)); });
        f.type = QMetaType::fromType<double>();
        f.keepCalculated = true; // a closing balance of its row: filter, footer and paint share it
    }
    kind->page = new QWidget(m_stack);
    auto* pageLayout = new QVBoxLayout(kind->page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    kind->qbe = new QueryRow(kind->page);
    kind->qbe->setObjectName(QStringLiteral("QbeRow%1").arg(index + 1));
    // The example row is sized to its header plus one row and 6 pixels of margin.
    kind->qbe->setMaximumHeight(kind->qbe->horizontalHeader()->sizeHint().height() +
                                kind->qbe->verticalHeader()->defaultSectionSize() + 6);
    kind->qbe->hide();
    pageLayout->addWidget(kind->qbe);
    kind->grid = new DbGrid(kind->page);
    pageLayout->addWidget(kind->grid, 1);
    kind->grid->setObjectName(QStringLiteral("wwDBGrid%1").arg(index + 1));
    kind->grid->setRowSelect(true);
    kind->grid->setReadOnly(true);
    kind->grid->setFooterVisible(true);
    kind->grid->setModel(kind->list.get());
    describe(*kind->list, *kind->grid, kind->def.columns);
    m_stack->addWidget(kind->page);
    // k stays valid after the move below, because the unique_ptr moves into m_kinds and the Kind
    // object itself stays where it is.
    Kind* k = kind.get();
    connect(kind->grid, &DbGrid::sortRequested, this,
            [this](const QString& field) { sortBy(field); });
    connect(kind->grid, &QAbstractItemView::doubleClicked, this, [this, k] {
        if (k->def.stockCard && k->def.stockCard->onDoubleClick)
            openStockCard();
    });
    // Only the current kind updates the status. place counts shown rows up to and including the
    // current one. For example, with row 1 hidden, current row 3 is place 3.
    connect(kind->list.get(), &DataSet::currentRowChanged, this, [this, k](int row) {
        if (k == m_kinds.at(m_current).get()) {
            // The row's place among the rows shown.
            int place = 0;
            for (int r = 0; r <= row; ++r)
                place += k->grid->isRowHidden(r) ? 0 : 1;
            LblStatus->setText(row < 0 ? QString()
                                       : DocumentRules::recordStatus(place, shownRowCount()));
            rowChanged();
        }
    });
    m_kinds.push_back(std::move(kind));
}

// --- what the window shows ----------------------------------------------------------------------

void InfoWindow::setCurrentKind(int kind) {
    // An index out of range is ignored and leaves everything as it was.
    if (kind < 0 || kind >= kindCount())
        return;
    m_current = kind;
    if (m_kindChoice && m_kindChoice->button(kind))
        m_kindChoice->button(kind)->setChecked(true);
    // Moving to a kind without variants resets the choice to the first variant and disables the
    // buttons, so the variant kind always starts again from variant 0.
    if (m_variantChoice) {
        if (kind != m_variantKind)
            setCurrentVariant(0);
        BoxList->setEnabled(kind == m_variantKind);
    }
    const Kind& k = *m_kinds.at(kind);
    m_stack->setCurrentWidget(k.page);
    CbFilter->setChecked(k.filterOn);
    CbRiwayat->setVisible(k.def.history.has_value());
    if (!k.def.history)
        setHistoryShown(false);
    m_chartView->setVisible(k.def.series.has_value());
    BtnKartuStok->setVisible(k.def.stockCard.has_value());
    BtnKartuStok->setEnabled(bool(stockCardOpener()));
    // A kind's own headerText wins; otherwise the opener's text stored in m_header is shown.
    PanelHeader->setText(k.def.headerText.isEmpty() ? m_header : k.def.headerText);
    showCriteria();
    rowChanged();
    emit kindChanged(kind);
}

void InfoWindow::setCurrentVariant(int variant) {
    if (!m_variantChoice || !m_variantChoice->button(variant))
        return;
    m_variant = variant;
    m_variantChoice->button(variant)->setChecked(true);
}

DataSet* InfoWindow::list(int kind) const {
    return kind >= 0 && kind < kindCount() ? m_kinds.at(kind)->list.get() : nullptr;
}

DbGrid* InfoWindow::grid(int kind) const {
    return kind >= 0 && kind < kindCount() ? m_kinds.at(kind)->grid : nullptr;
}

// Unlike shownRowCount, this works the filter out again from the figures, so it can be asked
// before applyFilter has updated the grid.
bool InfoWindow::isRowShown(int kind, int row) const {
    const Kind& k = *m_kinds.at(kind);
    if (!k.filterOn)
        return true;
    return InfoRules::hasFigures(*k.list, row, filterFields(k), k.def.filter.wholePart);
}

int InfoWindow::shownRowCount() const {
    // The grid holds the filter's verdict per row (applyFilter): counted, not worked out again.
    const Kind& k = *m_kinds.at(m_current);
    int n = 0;
    for (int r = 0; r < k.list->recordCount(); ++r)
        n += k.grid->isRowHidden(r) ? 0 : 1;
    return n;
}

// Named fields are used exactly as given. With no names, every numeric field counts, including
// calculated ones such as a closing balance.
QList<int> InfoWindow::filterFields(const Kind& k) const {
    QList<int> fields;
    if (!k.def.filter.fields.isEmpty()) {
        for (const QString& f : k.def.filter.fields)
            fields << k.list->fieldIndex(f);
        return fields;
    }
    for (int i = 0; i < k.list->fieldCount(); ++i)
        if (k.list->fieldAt(i).isNumeric())
            fields << i;
    return fields;
}

QDate InfoWindow::startDate() const {
    return TglAwal->date();
}

QDate InfoWindow::endDate() const {
    return TglAkhir->date();
}

void InfoWindow::setPeriod(const QDate& start, const QDate& end) {
    TglAwal->setDate(start);
    TglAkhir->setDate(end);
}

// Each field's place is cached per slot and looked up again when it is out of range or when the
// field at that place no longer has the name, compared case-insensitively. A reopened list with a
// different column order therefore still sums correctly. Example: plus {AWAL_KG, IN_ST_KG}, minus
// {OUT_HP_KG}, with values 10, 5 and 3, gives 10 + 5 - 3 = 12.
InfoComputed InfoComputed::balance(QString field, QStringList plus, QStringList minus) {
    // The fields' places are kept between calls and checked by name: looking each name up again
    // for every row of a long list cost more than the sums.
    return {std::move(field), [plus = std::move(plus), minus = std::move(minus),
                               at = QList<int>()](const DataSet& ds, int row) mutable {
                const qsizetype n = plus.size() + minus.size();
                // The cache is sized when its length differs from the number of names, which in
                // practice means on the first call.
                if (at.size() != n)
                    at = QList<int>(n, -1);
                double v = 0;
                for (qsizetype i = 0; i < n; ++i) {
                    const bool adds = i < plus.size();
                    const QString& name = adds ? plus.at(i) : minus.at(i - plus.size());
                    int& f = at[i];
                    if (f < 0 || f >= ds.fieldCount() ||
                        ds.fieldAt(f).name.compare(name, Qt::CaseInsensitive) != 0)
                        f = ds.fieldIndex(name);
                    const double x = ds.numberAt(row, f);
                    v += adds ? x : -x;
                }
                return v;
            }};
}

// --- refresh ------------------------------------------------------------------------------------

bool InfoWindow::browseHoursAllow() {
    if (!m_def.browseHourRule || DocumentRules::browseHoursAllow(m_def.browseHourMessage))
        return true;
    Kind& k = *m_kinds.at(m_current);
    k.list->close();
    k.grid->clearFooter();
    LblStatus->clear();
    rowChanged();
    return false;
}

// For the variant kind, the chosen variant's procedure replaces the kind's own, and its arguments
// replace them when it has any. With two extra arguments the call reads "select proc(?::date,
// ?::date, ?, ?)" with four values bound in order. The procedure runs on DMFrm's OS session, the
// same one readList uses.
bool InfoWindow::fill(const Kind& kind) {
    QString name = kind.def.filler;
    auto arguments = kind.def.fillerArguments;
    if (!kind.def.variants.isEmpty() && m_kinds.at(m_variantKind).get() == &kind) {
        const InfoVariant& v = kind.def.variants.at(m_variant);
        name = v.filler;
        if (v.fillerArguments)
            arguments = v.fillerArguments;
    }
    const QString filler = checkedName(name);
    if (filler.isEmpty()) {
        Messages::error(QStringLiteral("Prosedur tidak dikenal: ") + name);
        return false;
    }
    QVariantList values{toBindValue(startDate()), toBindValue(endDate())};
    QString casts = QStringLiteral("?::date, ?::date");
    if (arguments)
        for (const QVariant& v : arguments(*this)) {
            values << toBindValue(v);
            casts += QStringLiteral(", ?");
        }
    QSqlQuery q(DMFrm->OS());
    if (!q.prepare(QStringLiteral("select %1(%2)").arg(filler, casts))) {
        Messages::databaseError(q.lastError());
        return false;
    }
    for (const QVariant& v : std::as_const(values))
        q.addBindValue(v);
    if (!q.exec()) {
        Messages::databaseError(q.lastError());
        return false;
    }
    return true;
}

// A clicked order wins over the definition's default. Closing first lets the new SQL and
// substitutions take effect. After a successful open, applyFilter sets the rows, footer and status
// again.
bool InfoWindow::readList(Kind& kind) {
    const QString view = checkedName(kind.def.view);
    if (view.isEmpty()) {
        Messages::error(QStringLiteral("View tidak dikenal: ") + kind.def.view);
        return false;
    }
    const QString order = kind.order.isEmpty() ? kind.def.defaultOrder : kind.order;
    kind.list->close();
    kind.list->setSql(QStringLiteral("select * from %1 :pqbe :vorder").arg(view));
    kind.list->setSubstitution(QStringLiteral("pqbe"), SqlFragment::where(kind.criteria));
    kind.list->setSubstitution(QStringLiteral("vorder"),
                               order.isEmpty() ? SqlFragment() : SqlFragment::orderBy(order));
    if (!kind.list->open()) {
        Messages::databaseError(kind.list->lastError());
        return false;
    }
    applyFilter(kind);
    return true;
}

bool InfoWindow::refresh() {
    return reload(false);
}

// A refresh lists every row of the period again (the example goes); a title click keeps it.
bool InfoWindow::reload(bool keepCriteria) {
    if (!browseHoursAllow())
        return false;
    if (m_def.dateOrderRule && !m_period.checkOrder())
        return false;
    Kind& k = *m_kinds.at(m_current);
    leaveQueryMode(k);
    if (!keepCriteria) {
        k.criteria = SqlFragment();
        k.criteriaText.clear();
        showCriteria();
    }
    return fill(k) && readList(k);
}

// --- query by example ---------------------------------------------------------------------------

bool InfoWindow::isQueryMode(int kind) const {
    return kind >= 0 && kind < kindCount() && !m_kinds.at(kind)->qbe->isHidden();
}

QueryRow* InfoWindow::queryRow(int kind) const {
    return kind >= 0 && kind < kindCount() ? m_kinds.at(kind)->qbe : nullptr;
}

// Clearing the current item ends any cell edit before the row is hidden, and row selection comes
// back on the grid.
void InfoWindow::leaveQueryMode(Kind& kind) {
    kind.qbe->setCurrentItem(nullptr);
    kind.qbe->hide();
    kind.grid->setRowSelect(true);
}

// Pressing the button while the example row is showing clears what was typed and the criteria. The
// list is read again only when criteria had been applied and the list is open. With queryAllKinds,
// every kind enters or clears together, and the history panel is hidden first.
void InfoWindow::modeCari() {
    if (!m_def.queryByExample)
        return;
    setHistoryShown(false);
    for (auto& k : m_kinds) {
        if (!m_def.queryAllKinds && k.get() != m_kinds.at(m_current).get())
            continue;
        if (!k->qbe->isHidden()) {
            k->qbe->clearTyped();
            k->criteriaText.clear();
            if (!k->criteria.isEmpty()) {
                k->criteria = SqlFragment();
                if (k->list->isOpen())
                    readList(*k);
            }
            continue;
        }
        QStringList fallback;
        for (const InfoColumn& c : std::as_const(k->def.columns))
            fallback << c.field;
        k->qbe->setColumns(*k->grid, *k->list, fallback);
        k->qbe->show();
        k->grid->setRowSelect(false);
    }
    showCriteria();
    Kind& current = *m_kinds.at(m_current);
    current.qbe->setFocus();
    current.qbe->setCurrentCell(0, 0);
}

// Each kind in query mode takes its typed criteria and leaves the mode. A kind that fails to read
// stops the loop, so earlier kinds keep their new criteria while later kinds stay in query mode. A
// closed list is not read here.
bool InfoWindow::applyQuery() {
    for (auto& k : m_kinds) {
        if (k->qbe->isHidden())
            continue;
        k->qbe->setCurrentItem(nullptr); // takes the cell being typed
        QueryRow::Result typed;
        if (!k->qbe->read(*k->list, &typed))
            return false;
        k->criteria = typed.criteria;
        k->criteriaText = typed.described;
        leaveQueryMode(*k);
        if (k->list->isOpen() && !readList(*k))
            return false;
    }
    showCriteria();
    return true;
}

// The label shows only when criteria are applied, listing what was typed joined by "; ".
void InfoWindow::showCriteria() {
    const Kind& k = *m_kinds.at(m_current);
    LblFilter->setVisible(!k.criteria.isEmpty());
    LblFilter->setText(k.criteria.isEmpty() ? QString()
                                            : QStringLiteral("Mode Cari: ") +
                                                  k.criteriaText.join(QStringLiteral("; ")));
}

// Only data fields can order the list, since the name goes into the SQL; calculated fields are
// refused with a warning. refillOnSort runs the procedure again and keeps the criteria.
bool InfoWindow::sortBy(const QString& field) {
    Kind& k = *m_kinds.at(m_current);
    const Field* f = k.list->findField(field);
    if (!f || !f->isData()) {
        Messages::warning(DbGrid::sortRefusalText(field));
        return false;
    }
    k.order = f->name;
    if (k.def.refillOnSort)
        return reload(true);
    return readList(k);
}

// --- filter and footers -------------------------------------------------------------------------

void InfoWindow::setFilterOn(bool on) {
    Kind& k = *m_kinds.at(m_current);
    k.filterOn = on;
    CbFilter->setChecked(on);
    applyFilter(k);
}

// Example: with six rows, current row 2 and rows 2 to 5 hidden, the forward search reaches 6,
// which equals the count. The backward search then stops at row 1.
void InfoWindow::applyFilter(Kind& kind) {
    const bool current = &kind == m_kinds.at(m_current).get();
    DataSet& ds = *kind.list;
    const QList<int> fields = filterFields(kind);
    // Only the rows whose state changes are touched: telling the view about every row of a list of
    // tens of thousands took longer than reading it.
    const int count = ds.recordCount();
    QList<bool> shown(count);
    for (int r = 0; r < count; ++r) {
        const bool hide =
            kind.filterOn && !InfoRules::hasFigures(ds, r, fields, kind.def.filter.wholePart);
        if (kind.grid->isRowHidden(r) != hide)
            kind.grid->setRowHidden(r, hide);
        shown[r] = !hide;
    }
    writeFooter(kind, shown);
    if (current)
        LblStatus->setText(ds.isOpen() ? DocumentRules::dataStatus(shownRowCount()) : QString());
    // The selected row is one the operator sees: the next shown, else the one before (moving
    // there follows it with the status, the history and the chart).
    const int row = ds.currentRow();
    if (row >= 0 && kind.grid->isRowHidden(row)) {
        int to = row;
        while (to < ds.recordCount() && kind.grid->isRowHidden(to))
            ++to;
        if (to == ds.recordCount())
            for (to = row; to >= 0 && kind.grid->isRowHidden(to);)
                --to;
        // A successful move fires currentRowChanged, which updates the status and reloads the
        // history and chart. Returning here avoids doing that a second time.
        if (to >= 0 && ds.setCurrentRow(to))
            return;
    }
    if (current)
        rowChanged();
}

// Every numeric field of the data set gets a footer sum over the shown rows, whether or not it has
// a grid column. count is capped by shown's length so a shorter list cannot be read past its end.
void InfoWindow::writeFooter(Kind& kind, const QList<bool>& shown) {
    kind.grid->clearFooter();
    const DataSet& ds = *kind.list;
    if (!ds.isOpen())
        return;
    const int count = std::min(ds.recordCount(), int(shown.size()));
    QList<int> columns;
    for (int i = 0; i < ds.fieldCount(); ++i)
        if (ds.fieldAt(i).isNumeric())
            columns << i;
    // Row by row, each row's figures together: column by column went through the whole list's
    // memory once per column.
    QList<double> sums(columns.size(), 0.0);
    for (int r = 0; r < count; ++r)
        if (shown.at(r))
            for (qsizetype c = 0; c < columns.size(); ++c)
                sums[c] += ds.numberAt(r, columns.at(c));
    for (qsizetype c = 0; c < columns.size(); ++c) {
        const Field& f = ds.fieldAt(columns.at(c));
        const double sum = sums.at(c);
        kind.grid->setFooterText(f.name, DisplayFormat::formatNumber(sum, f.displayFormat));
    }
}

// --- the selected row: history, chart, stock card ----------------------------------------------

QVariant InfoWindow::bindFor(const QString& name) const {
    if (name == QLatin1String("pawal"))
        return TglAwal->startOfDay();
    if (name == QLatin1String("pakhir"))
        return TglAkhir->endOfDay();
    const DataSet& ds = *m_kinds.at(m_current)->list;
    return ds.value(name);
}

void InfoWindow::rowChanged() {
    loadHistory();
    loadSeries();
}

// A kind without history always forces the panel off. The first time the panel shows, it takes
// max(320, list/3) from the list: a list of 1200 gives 400 and 800, and a list of 600 gives 320
// and 280.
void InfoWindow::setHistoryShown(bool shown) {
    shown = shown && m_kinds.at(m_current)->def.history.has_value();
    CbRiwayat->setChecked(shown);
    m_historyPanel->setVisible(shown);
    // A panel shown for the first time gets a share of the list's room.
    QList<int> sizes = m_split->sizes();
    if (shown && sizes.size() == 3 && sizes.at(1) == 0 && sizes.at(0) > 0) {
        sizes[1] = std::max(320, sizes.at(0) / 3);
        sizes[0] = std::max(0, sizes.at(0) - sizes.at(1));
        m_split->setSizes(sizes);
    }
    loadHistory();
}

// m_history is created on first use on the lists' session. The panel is cleared whenever the box
// is unticked, the kind has no history, the list is closed or no row is selected. describe runs on
// every load because each kind has its own history columns.
void InfoWindow::loadHistory() {
    const Kind& k = *m_kinds.at(m_current);
    if (!m_history) {
        m_history = std::make_unique<DataSet>(DMFrm ? DMFrm->OS() : QSqlDatabase());
        m_history->setObjectName(QStringLiteral("QRiwayat"));
        m_history->setReadOnly(true);
        m_historyGrid->setModel(m_history.get());
    }
    if (!CbRiwayat->isChecked() || !k.def.history || !k.list->isOpen() ||
        k.list->currentRow() < 0) {
        m_history->close();
        m_historyGrid->clearFooter();
        LblRiwayat->clear();
        return;
    }
    const InfoHistory& h = *k.def.history;
    m_history->close();
    m_history->setSql(h.sql);
    describe(*m_history, *m_historyGrid, h.columns);
    for (const QString& v : SqlText(h.sql).variables())
        m_history->setBind(v, bindFor(v));
    if (!m_history->open()) {
        Messages::databaseError(m_history->lastError());
        return;
    }
    m_historyGrid->clearFooter();
    for (const InfoColumn& c : h.columns) {
        const Field* f = m_history->findField(c.field);
        if (f && f->isNumeric())
            m_historyGrid->setFooterText(
                c.field, DisplayFormat::formatNumber(m_history->sum(c.field), f->displayFormat));
    }
    LblRiwayat->setText(h.captionPrefix + k.list->text(h.captionField));
}

// The chart is emptied first, so a failed or skipped load never leaves the previous row's lines on
// it. SqlText turns the named variables into positional values for QSqlQuery. InfoRules::everyDay
// builds the day-by-day list from the row's opening figure and the days the query returned.
void InfoWindow::loadSeries() {
    const Kind& k = *m_kinds.at(m_current);
    m_days.clear();
    QChart* chart = m_chartView->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes())
        chart->removeAxis(axis);
    if (!k.def.series || !k.list->isOpen() || k.list->currentRow() < 0)
        return;
    const InfoSeries& s = *k.def.series;
    QSqlQuery q(DMFrm->OS());
    SqlText text(s.sql);
    QMap<QString, QVariant> binds;
    for (const QString& v : text.variables())
        binds.insert(v, bindFor(v));
    SqlText::Prepared prepared;
    QString problem;
    if (!text.prepare(binds, {}, &prepared, &problem)) {
        Messages::error(problem);
        return;
    }
    if (!q.prepare(prepared.sql)) {
        Messages::databaseError(q.lastError());
        return;
    }
    for (const QVariant& v : std::as_const(prepared.values))
        q.addBindValue(v);
    if (!q.exec()) {
        Messages::databaseError(q.lastError());
        return;
    }
    QList<InfoRules::Day> days;
    while (q.next())
        days << InfoRules::Day{q.value(0).toDate(), q.value(1).toDouble(), q.value(2).toDouble()};
    m_days = InfoRules::everyDay(k.list->number(s.openingField), days, startDate(), endDate());

    auto* masuk = new QLineSeries;
    masuk->setName(QStringLiteral("Masuk"));
    auto* keluar = new QLineSeries;
    keluar->setName(QStringLiteral("Keluar"));
    auto* akhir = new QLineSeries;
    akhir->setName(QStringLiteral("Akhir"));
    // low and high start at 0, so the axis always includes zero. When every value is 0, the range
    // becomes 0 to 1.
    double low = 0;
    double high = 0;
    for (const InfoRules::Day& d : std::as_const(m_days)) {
        // QDateTimeAxis places points by milliseconds since the epoch, taken at midnight of each
        // day.
        const qreal x = QDateTime(d.day, QTime(0, 0)).toMSecsSinceEpoch();
        masuk->append(x, d.in);
        keluar->append(x, d.out);
        akhir->append(x, d.closing);
        low = std::min({low, d.in, d.out, d.closing});
        high = std::max({high, d.in, d.out, d.closing});
    }
    chart->setTitle(k.list->text(s.titleField));
    auto* x = new QDateTimeAxis;
    x->setFormat(QStringLiteral("dd/MM"));
    x->setTickCount(5);
    x->setRange(TglAwal->startOfDay(), TglAkhir->startOfDay());
    auto* y = new QValueAxis;
    y->setRange(low, high > low ? high : low + 1);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QLineSeries* series : {masuk, keluar, akhir}) {
        chart->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
    }
}

// The request carries the window's header as the rights key, the item code, the location from the
// open parameters, both openings, the period, and the whole selected row keyed by lower-case field
// names.
void InfoWindow::openStockCard() {
    const Kind& k = *m_kinds.at(m_current);
    if (!k.def.stockCard || !stockCardOpener() || !k.list->isOpen() || k.list->currentRow() < 0)
        return;
    const InfoStockCard& s = *k.def.stockCard;
    StockCardRequest r;
    r.rightsKey = m_header;
    r.kdItem = k.list->text(s.itemField);
    r.kdLokasi = m_params.kdLokasi;
    r.awal1 = k.list->number(s.awal1Field);
    r.awal2 = k.list->number(s.awal2Field);
    r.awal = startDate();
    r.akhir = endDate();
    for (int i = 0; i < k.list->fieldCount(); ++i) {
        const QString name = k.list->fieldAt(i).name;
        r.row.insert(name.toLower(), k.list->value(name));
    }
    stockCardOpener()(r, this);
}

void InfoWindow::setStockCardOpener(StockCardOpener opener) {
    stockCardOpener() = std::move(opener);
}

// --- export and print ---------------------------------------------------------------------------

bool InfoWindow::exportList() {
    Kind& k = *m_kinds.at(m_current);
    // The proxy lives on the stack only for the length of exportTable. A closed list sends no
    // model, only the columns and the footer.
    ShownRows shown(k.list.get(), [this](int row) { return isRowShown(row); });
    report::ExportRequest r;
    r.format = m_def.exportFormat;
    r.model = k.list->isOpen() ? &shown : nullptr;
    const GridTable table = k.grid->exportTable();
    for (int i = 0; i < table.fields.size(); ++i) {
        const Field* f = k.list->findField(table.fields.at(i));
        r.columns << report::ExportColumn{table.fields.at(i),
                                          QString(table.titles.at(i)).replace(u'\n', u' '),
                                          f ? f->displayFormat : QString()};
        r.footer << table.footer.at(i);
    }
    r.title = k.def.exportTitle.isEmpty() ? m_header : k.def.exportTitle;
    const bool html = m_def.exportFormat == report::ExportFormat::Html;
    if (html)
        r.subtitle = TglAwal->text() + QStringLiteral(" sd ") + TglAkhir->text();
    r.askToOpen = m_def.exportAskToOpen;
    r.failureText = m_def.exportFailureText;
    r.fileName = report::periodFileName(PanelHeader->text(), TglAwal->text(), TglAkhir->text(),
                                        html ? QStringLiteral(".html") : QStringLiteral(".xlK"));
    if (!html)
        r.filter = QStringLiteral("Excel files (*.XLK)");
    return report::exportTable(this, r);
}

// Returns a new proxy owned by the caller, showing only rows isRowShown accepts at the time each
// row is asked about.
std::unique_ptr<QAbstractItemModel> InfoWindow::shownRows() const {
    return std::make_unique<ShownRows>(m_kinds.at(m_current)->list.get(),
                                       [this](int row) { return isRowShown(row); });
}

// Columns are built once from the grid's visible fields and kept in m_report, so the Design
// dialog's changes last for later prints. Widths are converted from pixels with a minimum of 8,
// and numeric fields are right-aligned with totals. m_printRows is replaced on every call.
report::Printout InfoWindow::listPrintout() {
    Kind& k = *m_kinds.at(m_current);
    if (m_report.columns.isEmpty()) {
        for (const QString& field : k.grid->visibleFields()) {
            report::BrowseColumn c;
            c.field = field;
            c.title = k.grid->titleOf(field).replace(u'\n', u' ');
            const int column = k.grid->columnOfField(field);
            if (column >= 0)
                c.width =
                    std::max(8.0, k.grid->horizontalHeader()->sectionSize(column) * kMmPerPixel);
            if (const Field* f = k.list->findField(field)) {
                c.format = f->displayFormat;
                if (f->isNumeric()) {
                    c.align = report::Align::Right;
                    c.total = true;
                }
            }
            m_report.columns << c;
        }
    }
    m_report.caption = m_header;
    m_report.period = report::BrowseReport::periodText(startDate(), endDate());
    // The printout reads the rows when it is built: the model stays until the next printout.
    m_printRows =
        std::make_unique<ShownRows>(k.list.get(), [this](int row) { return isRowShown(row); });
    return m_report.printout(
        m_printRows.get(), [] { return DMFrm ? DMFrm->printContext() : report::ReportContext(); });
}

// --- opener and closing -------------------------------------------------------------------------

void InfoWindow::addFooterButton(QPushButton* button) {
    // Added buttons go just before Close, and added filter widgets (addFilterWidget) just before
    // Refresh.
    m_footerBar->insertWidget(m_footerBar->indexOf(BtnClose), button);
}

void InfoWindow::addFilterWidget(QWidget* widget) {
    m_filterBar->insertWidget(m_filterBar->indexOf(BtnRefresh), widget);
}

// Design needs both the right and a definition that allows the list print.
void InfoWindow::applyRights(const MenuRights& rights) {
    BtnExport->setVisible(rights.exportData);
    BtnDesign->setVisible(rights.design && m_def.listPrint);
}

void InfoWindow::setParameters(const OpenParameters& parameters) {
    m_params = parameters;
}

void InfoWindow::setHeaderText(const QString& text) {
    // The opener's text until a kind with a header of its own is chosen.
    m_header = text;
    PanelHeader->setText(text);
}

// The layout is stored under the window title plus "2" and only for the last kind's grid;
// closeEvent saves under the same keys.
void InfoWindow::restoreGridLayouts() {
    if (!DMFrm || !m_def.keepGridLayout)
        return;
    // The last kind's grid keeps its layout (the others show their built-in one).
    const QString caption = windowTitle();
    DbGrid* kept = m_kinds.back()->grid;
    kept->restoreLayout(DMFrm->ColumnIni, caption + QStringLiteral("2"));
    DMFrm->ProcReadIni(caption, QStringLiteral("2"), kept);
    m_spacing->sync();
}

void InfoWindow::closeEvent(QCloseEvent* event) {
    if (DMFrm && m_def.keepGridLayout) {
        const QString caption = windowTitle();
        const DbGrid* kept = m_kinds.back()->grid;
        kept->saveLayout(DMFrm->ColumnIni, caption + QStringLiteral("2"));
        DMFrm->ProcWtiteIni(caption, QStringLiteral("2"), kept);
    }
    event->accept();
}
