#pragma once

#include "access/Openers.h"
#include "data/SqlText.h"
#include "documents/QueryRow.h"
#include "reports/BrowseReport.h"
#include "reports/ReportOutput.h"
#include "reports/TableExport.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class DataSet;
class DbGrid;
class GridSpacingBar;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSqlError;
class QStackedWidget;
class QTableWidget;

class QTabWidget;
class QTextEdit;
class QPlainTextEdit;
class QToolButton;
class QVBoxLayout;

// What the master-data windows share: a header, the tabs "Input" and "Browse" (and "SOP" where
// the window has one), and on "Browse" the list with "&Ok" (load), "Mode &Cari" / "&Oke" (query
// by example), "Spasi (%)", the status line, "&Export", "&Print", "Design" and "&Close".
//
// The list reads QBrowse: its SQL carries `:pqbe` (the query-by-example conditions, always
// bound values) and `:porder` (the sort of the last title click, checked column names). The
// window builds its "Input" tab on inputPage() and names its editable data sets with
// addInputDataSet(): without the input right they are read-only and the buttons given to
// addInputOnly() are disabled.
class MasterForm : public QWidget, public OpenerTarget {
    Q_OBJECT
public:
    enum Tab { InputTab = 0, BrowseTab = 1 };

    ~MasterForm() override;

    // --- OpenerTarget ---------------------------------------------------------------------
    void showBrowseTab() override { showTab(BrowseTab); }
    void applyRights(const MenuRights& rights) override;
    void setParameters(const OpenParameters& parameters) override;
    void setHeaderText(const QString& text) override;
    void restoreGridLayouts() override;

    bool hakInput() const { return m_rights.input; }
    // The department (item kind or location code) of the menu entry.
    QString kode() const { return m_kode; }

    DataSet* QBrowse = nullptr;

    // --- what the buttons do ----------------------------------------------------------------
    bool loadBrowse(); // "&Ok"
    // A title click: "order by" the field and reload; calculated columns refused.
    bool sortBy(const QString& field);
    void modeCari();    // "Mode &Cari": enter query by example, or clear its criteria
    bool runQuery();    // "&Oke"
    bool isQueryMode() const;
    virtual bool exportList(); // "&Export"
    virtual QWidget* printList(); // "&Print" on "Browse"
    void showTab(Tab tab);
    Tab currentTab() const;

    // --- widgets --------------------------------------------------------------------------
    QLabel* LblHeader = nullptr;
    QTabWidget* PageControl = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnModeCari = nullptr;
    QPushButton* BtnOke = nullptr;
    GridSpacingBar* Spasi2 = nullptr;
    QLabel* LblStatus = nullptr;
    QStackedWidget* BrowseStack = nullptr;
    DbGrid* wwDBGrid2 = nullptr;
    QueryRow* QbeRow = nullptr;
    QPushButton* BtnExport = nullptr;
    QPushButton* BtnPrint = nullptr;
    QPushButton* BtnDesign = nullptr;
    QPushButton* BtnCloseBrowse = nullptr;
    // The input grid ("1") where the window has one.
    DbGrid* wwDBGrid1 = nullptr;
    GridSpacingBar* Spasi1 = nullptr;

    // How the database's refusal of a save reads to the operator: duplicate keys, missing
    // values, references still in use; other errors as the server gave them.
    static QString refusalText(const QSqlError& error);
    // Shows refusalText() (the data set's own required-field message as it is).
    static void showRefusal(const DataSet& ds);

protected:
    explicit MasterForm(QWidget* parent = nullptr, bool sopTab = false);

    QWidget* inputPage() const { return m_inputPage; }
    QWidget* sopPage() const { return m_sopPage; }
    QHBoxLayout* browseTopRow() const { return m_browseTop; }
    QHBoxLayout* browseFooter() const { return m_browseFooter; }
    void addInputDataSet(DataSet* ds);
    void addInputOnly(QWidget* w);
    // A navigator (prior, next, cancel, insert, post, delete) over `ds`, with the window's own
    // insert / post / delete when given. Buttons that change data are input-only.
    struct NavigatorActions {
        std::function<bool()> insert, post, remove, cancel;
    };
    QWidget* navigator(DataSet* ds, const NavigatorActions& actions = {});

    // Widgets bound to a field of the record data set: they show its current row and write
    // what the operator types (numbers of numeric fields, "1"/"0" of check boxes).
    void setRecordDataSet(DataSet* ds);
    DataSet* recordDataSet() const { return m_record; }
    QLineEdit* bindLine(QLineEdit* edit, const QString& field);
    QCheckBox* bindCheck(QCheckBox* check, const QString& field);
    QPlainTextEdit* bindMemo(QPlainTextEdit* memo, const QString& field);
    QTextEdit* bindRichText(QTextEdit* edit, const QString& field);
    // Fills the bound widgets from the record (also after the record changed in code).
    void loadRecordWidgets();

    // The `:pqbe` of a list statement without a where clause of its own starts with "where".
    void setBrowseHasWhere(bool hasWhere) { m_browseHasWhere = hasWhere; }
    // The list's order before any title click (the server keeps no order of its own).
    void setInitialOrder(const QString& field) { m_order = SqlFragment::orderBy(field); }
    // Before the list opens (binds), and after it opened.
    virtual void prepareBrowse() {}
    virtual void browseLoaded() {}
    // Showing and leaving the "Input" tab.
    virtual void inputShown() {}
    // False keeps "Input" shown (pending changes that could not be saved).
    virtual bool inputLeaving();
    // The export: HTML (item, division and transaction windows) by default.
    virtual report::ExportFormat exportFormat() const;
    // The list report ("Design" changes it until the window closes); its columns are the
    // browse grid's unless the window declared its own.
    report::BrowseReport& listReport() { return m_listReport; }
    report::Printout listPrintout() const;
    // The title of the list report: the window caption in upper case unless the window says.
    virtual QString listCaption() const;
    void designList(); // "Design"

    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void saveGridLayouts();

private:
    struct Binding {
        QString field;
        QPointer<QWidget> widget;
    };
    void buildUi(bool sopTab);
    QWidget* buildBrowseTab();
    void enterQueryMode();
    void leaveQueryMode();
    bool collectCriteria();
    void showBrowseStatus(bool moving);
    void writeBinding(const Binding& b);
    void updateReadOnly();

    MenuRights m_rights{true, true, true, true};
    QString m_kode;
    QString m_caption;
    QWidget* m_inputPage = nullptr;
    QWidget* m_sopPage = nullptr;
    QHBoxLayout* m_browseTop = nullptr;
    QHBoxLayout* m_browseFooter = nullptr;
    SqlFragment m_order;
    SqlFragment m_criteria;
    bool m_browseHasWhere = true;
    bool m_switching = false;
    bool m_loadingWidgets = false;
    int m_previousTab = BrowseTab;
    QList<QPointer<DataSet>> m_inputDataSets;
    QList<QPointer<QWidget>> m_inputOnly;
    QPointer<DataSet> m_record;
    QList<Binding> m_bindings;
    report::BrowseReport m_listReport;
};
