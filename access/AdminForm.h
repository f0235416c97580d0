#pragma once

#include "access/Openers.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class DataSet;
class DbGrid;
class GridSpacingBar;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;
class QToolButton;

// The two-tab window of the rights administration ("Tipe Menu", "Otoritas User"):
//  - "Browse": the list (QBrowse), "&Refresh", the font-size and "Spasi (%)" spin boxes, the
//    status line, "&Close";
//  - "Input": the record of the current list row (QMaster), a navigator (prior, next, cancel,
//    new, save, delete), the rights grid (QDetail, lines of the record), the two spin boxes,
//    the window's own buttons and "&Close".
// QMaster follows the list's current row and QDetail follows QMaster. The header shows the
// window caption in capitals. Font size and row height are shared by both windows for the rest
// of the run and not saved.
//
// Without input right (HAK_INPUT not "1") the record and its lines are read-only and the buttons
// that change anything are disabled.
class AdminForm : public QWidget, public OpenerTarget {
    Q_OBJECT
public:
    enum Tab { InputTab = 0, BrowseTab = 1 };

    ~AdminForm() override;

    // --- OpenerTarget ---------------------------------------------------------------------
    void showBrowseTab() override { showTab(BrowseTab); }
    void applyRights(const MenuRights& rights) override;
    void setParameters(const OpenParameters&) override {}
    void setHeaderText(const QString& text) override;
    // The grids' size comes from the shared spin boxes, not from the appearance file.
    void restoreGridLayouts() override {}

    bool hakInput() const { return m_hakInput; }

    // --- data sets ------------------------------------------------------------------------
    DataSet* QBrowse = nullptr;
    DataSet* QMaster = nullptr;
    DataSet* QDetail = nullptr;

    // --- what the buttons do ----------------------------------------------------------------
    bool refreshBrowse(); // "&Refresh"
    bool priorRecord();
    bool nextRecord();
    void cancelRecord();
    bool newRecord();
    bool saveRecord();
    bool deleteRecord();
    // Entering the rights grid first saves the record ("Maaf, ada masalah di pengisian
    // MASTER !" when that fails).
    bool enterDetailGrid();
    void showTab(Tab tab);

    // --- widgets --------------------------------------------------------------------------
    QLabel* LblHeader = nullptr;
    QTabWidget* PageControl = nullptr;
    // Browse tab.
    DbGrid* wwDBGrid2 = nullptr;
    QPushButton* BtnRefresh = nullptr;
    QSpinBox* SpinFont2 = nullptr;
    GridSpacingBar* Spasi2 = nullptr;
    QLabel* LblStatus = nullptr;
    QPushButton* BtnCloseBrowse = nullptr;
    // Input tab.
    QWidget* RecordPanel = nullptr;
    QToolButton* BtnPrior = nullptr;
    QToolButton* BtnNext = nullptr;
    QToolButton* BtnCancel = nullptr;
    QToolButton* BtnNew = nullptr;
    QToolButton* BtnSave = nullptr;
    QToolButton* BtnDelete = nullptr;
    DbGrid* wwDBGrid1 = nullptr;
    QSpinBox* SpinFont1 = nullptr;
    GridSpacingBar* Spasi1 = nullptr;
    QPushButton* BtnCloseInput = nullptr;

    static QString masterErrorText(); // "Maaf, ada masalah di pengisian MASTER !"

    // The font size and row height both windows share (8 pt and 100 % at start).
    static int sharedFontSize();
    static int sharedRowHeight();

protected:
    // `caption` is the window caption; `keyField` the record's key (also the list's).
    AdminForm(const QString& caption, const QString& keyField, QWidget* parent);

    // The derived window sets the data sets' SQL and fields and adds its record editors and
    // buttons in its constructor, then calls finishUi(), which reads the list.
    void finishUi();
    QFormLayout* recordLayout() const { return m_recordLayout; }
    QHBoxLayout* inputButtons() const { return m_inputButtons; }
    // A line editor of a record field: shows the value, writes what is typed. `extras` follow
    // it on its row (a lookup button, a label with the looked-up name).
    QLineEdit* bindLine(const QString& field, const QString& caption, int maxLength, int widthChars,
                        const QList<QWidget*>& extras = {});
    // Buttons that change data (disabled without input right).
    void addInputOnly(QWidget* widget) { m_inputOnly << widget; }
    // Saves the record if it has changes; on failure shows masterErrorText() (with the server's
    // reason first) and returns false.
    bool saveMaster();
    // After the record widgets were filled from QMaster.
    virtual void recordShown() {}
    // Before the record is saved: false (after saying why) keeps it unsaved on screen.
    virtual bool recordValid() { return true; }
    // The record was saved (a new one, or a changed key): the list is re-read at it.
    virtual void recordSaved() {}

    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Binding {
        QString field;
        QLineEdit* edit;
    };
    void buildUi();
    QWidget* buildBrowseTab();
    QWidget* buildInputTab();
    QSpinBox* fontSpin(QWidget* parent);
    void loadRecordWidgets();
    void updateEnabled();
    void showBrowseStatus(bool moving);
    void applySharedSizes();
    bool leaveInput();

    QString m_caption;
    QString m_keyField;
    bool m_hakInput = true;
    bool m_loading = false;
    bool m_switching = false;
    QFormLayout* m_recordLayout = nullptr;
    QVBoxLayout* m_inputLayout = nullptr;
    QHBoxLayout* m_inputButtons = nullptr;
    QList<Binding> m_bindings;
    QList<QPointer<QWidget>> m_inputOnly;
};
