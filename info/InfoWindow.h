#pragma once

#include "access/Openers.h"
#include "info/InfoDef.h"
#include "info/InfoRules.h"
#include "reports/BrowseReport.h"
#include "widgets/PeriodPickers.h"

#include <QWidget>
#include <memory>
#include <vector>

class DataSet;
class DatePicker;
class DbGrid;
class GridSpacingBar;
class QButtonGroup;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QSortFilterProxyModel;
class QueryRow;

class QChart;
class QChartView;
class QLineSeries;

// The information window: "Tgl. Awal" and "Tgl. Akhir" (the server's date at opening; a new start
// date moves the end to the last day of its month), "&Refresh" (the browse hours, the date order,
// the kind's filler for the period, the view read with the order of the last title click), the
// closing balances computed per row, footers summed over the rows shown, "Yang ada transaksinya
// saja", the history of the selected row, a chart of its days, the stock card, "&Export" (export
// right), "&Print" and "Design" (design right), "&Close".
//
// A window unit derives from it (or creates one) with its definition; see info/README.md.
class InfoWindow : public QWidget, public OpenerTarget {
    Q_OBJECT
public:
    explicit InfoWindow(InfoDef def, QWidget* parent = nullptr);
    ~InfoWindow() override;

    // --- what the window shows ----------------------------------------------------------------
    int kindCount() const { return int(m_kinds.size()); }
    int currentKind() const { return m_current; }
    void setCurrentKind(int kind); // as a click on the choice; the list is read on the next refresh
    // The list choice of the kind with variants (0 while another kind is current); as a click on
    // it, the list is read on the next refresh.
    int currentVariant() const { return m_variant; }
    void setCurrentVariant(int variant);
    DataSet* list(int kind) const;
    DataSet* list() const { return list(m_current); }
    DbGrid* grid(int kind) const;
    DbGrid* grid() const { return grid(m_current); }
    DataSet* history() const { return m_history.get(); }
    DbGrid* historyGrid() const { return m_historyGrid; }
    // Whether the filter lets the row be shown.
    bool isRowShown(int row) const { return isRowShown(m_current, row); }
    bool isRowShown(int kind, int row) const;
    int shownRowCount() const;
    QDate startDate() const;
    QDate endDate() const;
    void setPeriod(const QDate& start, const QDate& end);
    QString headerText() const { return m_header; }
    QString kdLokasi() const { return m_params.kdLokasi; }
    // The chart's days of the selected row, every day of the period: "Masuk", "Keluar", "Akhir"
    // (empty without series).
    QList<InfoRules::Day> chartDays() const { return m_days; }
    QChartView* chartView() const { return m_chartView; }

    // --- actions ---------------------------------------------------------------------------
    // "&Refresh". False when refused (hours, dates) or a server statement failed (shown).
    bool refresh();
    // A title click: the order of the current kind, then a refresh (or a read only).
    bool sortBy(const QString& field);
    void setFilterOn(bool on);
    void setHistoryShown(bool shown);
    // "&Export": false when nothing was written.
    bool exportList();
    // The rows the filter shows, as a model for a window's own printouts (field names through
    // report::FieldNameRole); it reads the current list, which must outlive it.
    std::unique_ptr<QAbstractItemModel> shownRows() const;
    // The list printout of the rows shown (what "&Print" previews).
    report::Printout listPrintout();
    void openStockCard();
    // "Mode &Cari" (with InfoDef::queryByExample): the list shown (every list with
    // InfoDef::queryAllKinds) goes into query by example, its example row above the grid and the
    // grid leaving whole-row selection; the history panel closes. A list already in that mode has
    // its typed criteria cleared and, when some were applied, is read again without them.
    void modeCari();
    // "&Oke": each list in query by example reads its view again under the typed criteria
    // (bound values), leaves the mode and sums its footers; the red line under the list names
    // the criteria. False when a typed value does not fit its column or a statement failed
    // (shown). The criteria hold over title clicks until cleared with "Mode &Cari" or a refresh.
    bool applyQuery();
    bool isQueryMode(int kind) const;
    bool isQueryMode() const { return isQueryMode(m_current); }
    QueryRow* queryRow(int kind) const;
    QueryRow* queryRow() const { return queryRow(m_current); }

    // --- extension points --------------------------------------------------------------------
    // Buttons of the window's own (the printouts of its Part) go into the footer, before "&Close";
    // widgets into the filter panel.
    void addFooterButton(QPushButton* button);
    void addFilterWidget(QWidget* widget);
    // The stock-card windows register here; without one "&Kartu Stok" stays disabled.
    using StockCardOpener = std::function<void(const StockCardRequest&, QWidget* parent)>;
    static void setStockCardOpener(StockCardOpener opener);

    // --- OpenerTarget ------------------------------------------------------------------------
    void showBrowseTab() override {}
    void applyRights(const MenuRights& rights) override;
    void setParameters(const OpenParameters& parameters) override;
    void setHeaderText(const QString& text) override;
    void restoreGridLayouts() override;

signals:
    // The kind chosen under "Jenis WIP" (a click or setCurrentKind).
    void kindChanged(int kind);

public:
    // Widgets by their names in the window.
    DatePicker* TglAwal = nullptr;
    DatePicker* TglAkhir = nullptr;
    QCheckBox* CbFilter = nullptr;
    QCheckBox* CbRiwayat = nullptr;
    QPushButton* BtnRefresh = nullptr;
    QPushButton* BtnModeCari = nullptr; // with InfoDef::queryByExample
    QPushButton* BtnOke = nullptr;
    QWidget* BoxList = nullptr; // the list choice of a kind with variants
    QPushButton* BtnExport = nullptr;
    QPushButton* BtnPrint = nullptr;
    QPushButton* BtnDesign = nullptr;
    QPushButton* BtnKartuStok = nullptr;
    QPushButton* BtnClose = nullptr;
    QLabel* PanelHeader = nullptr;
    QLabel* LblStatus = nullptr;
    QLabel* LblRiwayat = nullptr;
    QLabel* LblFilter = nullptr; // the criteria that narrow the list shown

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Kind;
    void buildKind(int index);
    void leaveQueryMode(Kind& kind);
    bool browseHoursAllow();
    bool fill(const Kind& kind);
    bool readList(Kind& kind);
    void applyFilter(Kind& kind);
    void showCriteria();
    bool reload(bool keepCriteria);
    // The footers: each number column's sum over the rows shown (shown[row]).
    void writeFooter(Kind& kind, const QList<bool>& shown);
    void rowChanged();
    void loadHistory();
    void loadSeries();
    QVariant bindFor(const QString& name) const;
    QList<int> filterFields(const Kind& kind) const; // by index in the kind's list

    InfoDef m_def;
    std::vector<std::unique_ptr<Kind>> m_kinds;
    int m_current = 0;
    OpenParameters m_params;
    QString m_header;
    QStackedWidget* m_stack = nullptr;
    class QSplitter* m_split = nullptr;
    QButtonGroup* m_kindChoice = nullptr;
    QButtonGroup* m_variantChoice = nullptr;
    int m_variantKind = -1; // the kind the list choice belongs to
    int m_variant = 0;
    PeriodPickers m_period;
    QHBoxLayout* m_filterBar = nullptr;
    QHBoxLayout* m_footerBar = nullptr;
    GridSpacingBar* m_spacing = nullptr;
    QWidget* m_historyPanel = nullptr;
    std::unique_ptr<DataSet> m_history;
    DbGrid* m_historyGrid = nullptr;
    QChartView* m_chartView = nullptr;
    QList<InfoRules::Day> m_days;
    report::BrowseReport m_report;
    std::unique_ptr<QSortFilterProxyModel> m_printRows;
};
