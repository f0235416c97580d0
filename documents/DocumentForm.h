#pragma once

#include "documents/DocumentDef.h"
#include "documents/DocumentOutput.h"
#include "documents/QueryRow.h"

#include <QHash>
#include <QPointer>
#include <QSqlError>
#include <QWidget>
#include <functional>

class DatePicker;
class DbGrid;
class GridSpacingBar;
class QGridLayout;
class QHBoxLayout;
class LookupDialog;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSqlQuery;
class QStackedWidget;
class QTabWidget;
class QTableWidget;

class QTextBrowser;
class QToolButton;
namespace report {
struct ReportContext;
}

// The window of every document: a "Browse" tab listing the documents of its transaction code in a
// period, an "Input" tab with one document (header and lines) for entry, posting and printing, and
// an "SOP" tab with the transaction's procedure text. What differs between documents comes from
// the DocumentDef; a window unit builds its definition (columns, lookups, checks, its own
// buttons, printouts, hooks) and hands it over. documents/README.md walks through a new window.
//
// The class is written in parts, one file each: DocumentForm.cpp (construction, data sets,
// state, errors, keys), DocumentFormInput.cpp (the input tab and its header fields),
// DocumentFormEditing.cpp (new, open, save, delete, lines), DocumentFormBrowse.cpp,
// DocumentFormQuery.cpp (query by example), DocumentFormLookups.cpp, DocumentFormOutput.cpp.
//
// The opener (rights, caption, parameters, grid layouts) uses setRights(), setParameters(),
// openTransaksi() and restoreGridLayouts(), and installs the posted-document guard with
// setGuard().
//
// Saving: every header save (checks, numbering, the write and, when posted, the post actions) is
// one transaction, and so is every line save and every delete: a failure leaves the database as
// it was and the window with the values the user typed.
class DocumentForm : public QWidget {
    Q_OBJECT
public:
    enum Tab { InputTab = 0, BrowseTab = 1, SopTab = 2 };

    explicit DocumentForm(DocumentDef def, QWidget* parent = nullptr);
    ~DocumentForm() override;

    DocumentDef& definition() { return m_def; }
    const DocumentDef& definition() const { return m_def; }

    // --- what the opener gives ----------------------------------------------------------
    // Without input rights QMaster and QDetail are read-only; export and design buttons follow
    // their rights.
    void setRights(bool hakInput, bool hakDesign, bool hakExport);
    bool hakInput() const { return m_hakInput; }
    void setParameters(const QString& kdTransaksi, const QString& kdLokasi, const QString& jnsBrg,
                       const QStringList& further = {});
    const QString& KdTransaksi() const { return m_kdTransaksi; }
    const QString& KdLokasi() const { return m_kdLokasi; }
    const QString& JnsBrg() const { return m_jnsBrg; }
    const QStringList& furtherCodes() const { return m_further; }
    // Opens QTransaksi for KdTransaksi and shows "KD_TRANSAKSI. NAMA_TRANSAKSI" in the header
    // panel. False (with the error shown) when the query fails.
    bool openTransaksi();
    void setHeaderPanel(const QString& text);
    QString headerPanel() const;
    // Column layouts from ColumnIni and appearance from the grid appearance file, sections
    // window caption + "1" / "2".
    void restoreGridLayouts();
    // The guard on posted documents: runs before QMaster is edited or deleted and before a line
    // is inserted, edited or deleted; false cancels silently (it shows its own message).
    using Guard = std::function<bool(DocumentForm&, DataSet&)>;
    void setGuard(Guard guard) { m_guard = std::move(guard); }

    // --- data sets ------------------------------------------------------------------------
    DataSet* QBrowse = nullptr;
    DataSet* QMaster = nullptr;
    DataSet* QDetail = nullptr;
    DataSet* QTransaksi = nullptr;
    DataSet* QTotal = nullptr;
    DataSet* QSop = nullptr;
    // The printed note's header and lines (DocumentDef::note), read again for every print.
    DataSet* QCetakMaster = nullptr;
    DataSet* QCetakDetail = nullptr;

    // --- state ----------------------------------------------------------------------------
    // A document (saved or new) is on the input tab.
    bool hasDocument() const;
    // The document on the input tab is stored posted.
    bool isPosted() const;
    QString lastShift() const { return m_lastShift; }
    QString lastGrup() const { return m_lastGrup; }
    QString lastOperator() const { return m_lastOperator; }
    void setLastOperator(const QString& name) { m_lastOperator = name; }
    // The filter text of the lookup in column `field` (LineLookup::filter), last typed there.
    QString filterText(const QString& field) const;
    void setFilterText(const QString& field, const QString& text);
    bool isQueryMode() const;
    bool isDateLocked() const;
    // Company, printed-by line (re-read now), the transaction type's signatures and the
    // document's signatories.
    report::ReportContext reportContext() const;

    // --- what the buttons do ----------------------------------------------------------------
    bool loadBrowse();                     // "&Ok": the whole period, no criteria
    void modeCari();                       // "Mode &Cari"
    bool runQuery();                       // "&Oke"
    bool sortBrowse(const QString& field); // a title click on the browse grid
    bool openFromBrowse();                 // showing the "Input" tab
    bool openDocument(const QVariant& ibukti, const QString& noNota);
    bool searchNota(const QString& typed); // "Cari Nota" + Enter
    bool newDocument();                    // "&Baru"
    bool saveDocument();                   // "&Simpan"
    void cancelDocument();                 // "Ba&tal"
    bool enterLineGrid();                  // entering the line grid saves the header
    bool newLine();
    bool deleteLine();
    bool saveLine(); // posts the line being edited
    bool openLineLookup(const QString& field);
    bool openDivisiLookup();
    void refreshInputFooter();
    void printBrowse();
    void exportBrowse();
    // The browse as an HTML page titled with the header panel and the period, its footer under
    // the rows; asks whether to open it. For windows whose "&Export" offers the page beside
    // their spreadsheet.
    bool exportBrowseHtml();
    void designBrowse();
    void printDocument();
    // The standard printed note of the document on the input tab, as it is stored; nothing
    // while it has never been saved (or when a read fails, its error shown).
    std::optional<report::Printout> notePrintout();
    // A printout of the window's own (a second note), to the preview or the printer as "&Print"
    // sends the note.
    void printOwn(const report::Printout& printout);
    // A read-only query of the window's own, on the window's session.
    DataSet* makeQuery(const QString& name, const QString& sql);
    void showTab(Tab tab);

    // The lookup dialog opened last (while it is open).
    LookupDialog* activeLookup() const;
    // The preview or dialog the last print/design opened.
    QWidget* lastOutput() const { return m_lastOutput; }

    // --- widgets (named as every document window names them) -------------------------------
    QLabel* LblNoNota = nullptr; // the document number in large type
    QLabel* LblHeader = nullptr; // "KD_TRANSAKSI. NAMA_TRANSAKSI"
    QTabWidget* PageControl = nullptr;
    // Input tab.
    DatePicker* EdTgl = nullptr;
    QLineEdit* EdDivisi = nullptr;
    QToolButton* BtnDivisi = nullptr;
    QLabel* LblNamaDivisi = nullptr;
    QWidget* EdShift = nullptr; // QLineEdit or QComboBox
    QWidget* EdGrup = nullptr;
    QPlainTextEdit* EdKeterangan = nullptr;
    QLineEdit* EdNoBukti = nullptr;
    QWidget* Barcode = nullptr;
    QLabel* LblNotice = nullptr;
    DbGrid* wwDBGrid1 = nullptr;
    QLabel* LblKeys = nullptr; // the line grid's keys, under it
    GridSpacingBar* Spasi1 = nullptr;
    QLineEdit* EdCariNota = nullptr;
    QCheckBox* CbPosting = nullptr;
    QLabel* LblTglInsert = nullptr;
    QLabel* LblOprInsert = nullptr;
    QPushButton* BtnPrintInput = nullptr;
    QPushButton* BtnCloseInput = nullptr;
    QPushButton* BtnBatal = nullptr;
    QPushButton* BtnBaru = nullptr;
    QPushButton* BtnSimpan = nullptr;
    QComboBox* CbKertas = nullptr; // "Ukuran Ketas"
    QCheckBox* CbPreview = nullptr;
    // Browse tab.
    DatePicker* TglAwal = nullptr;
    DatePicker* TglAkhir = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnModeCari = nullptr;
    QPushButton* BtnOke = nullptr;
    GridSpacingBar* Spasi2 = nullptr;
    QLabel* LblStatus = nullptr;
    QLabel* LblFilter = nullptr; // says that the list is narrowed by "Mode &Cari", and by what
    QStackedWidget* BrowseStack = nullptr;
    DbGrid* wwDBGrid2 = nullptr;
    QueryRow* QbeRow = nullptr; // the example row of query mode
    QList<QToolButton*> Navigator;  // first, -10, prior, next, +10, last, bookmark, go back
    QPushButton* BtnCloseBrowse = nullptr;
    QPushButton* BtnExport = nullptr;
    QPushButton* BtnPrintBrowse = nullptr;
    QPushButton* BtnDesign = nullptr;
    // SOP tab.
    QTextBrowser* SopText = nullptr;

    // --- what the window declared ------------------------------------------------------------
    // A widget the definition made (DocumentDef::buttons, lineValues), by its object name.
    template <class W> W* widget(const QString& name) const { return findChild<W*>(name); }
    // The data set of the lookups named `name` (LineLookup::dataSetName).
    DataSet* lookupData(const QString& name) const;
    // The value of a lookup field kept from the last choice (LineLookup::remember).
    QString remembered(const QString& field) const;

    // The editor of a header field (the standard ones and DocumentDef::headerFields).
    QWidget* headerEditor(const QString& field) const;

    // The message shown when the server refuses a change to a posted document.
    static QString postedText();
    // The keys of the line grid as the line under it shows them.
    static QString lineKeysText();
    static QString lineKeysHtml(); // the same with the keys in bold
    // A division typed by hand that the divisions list does not have.
    static QString unknownDivisionText(const QString& typed);

protected:
    // Every row of the browse in memory before it is printed or exported; false (error shown)
    // when the rest could not be read.
    bool readWholeBrowse();
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Binding;
    enum class SaveReason { Simpan, EnterGrid, Leave };

    void buildUi();
    QWidget* buildInputTab();
    QWidget* buildBrowseTab();
    void setupDataSets();
    void setupBrowseFields();
    void setupLineFields();
    void setupLookups();
    void addOwnWidgets();
    void showLineValues();
    void setExportVisible(bool visible);
    DataSet* lookupSource(const LineLookup& lookup);
    void applyChoice(const LineLookup& lookup, const DataSet& source);
    void applyButtonPictures();
    void addHeaderBinding(const QString& field, QWidget* editor, int kind,
                          const QString& format = QString());
    void loadHeaderWidgets();
    void headerEdited(const Binding& binding);
    void updateHeaderEnabled();
    // Text editors take no more than their column holds (known once QMaster has opened).
    void applyTextLimits();
    // A number field whose text is no number: refused with a message, the field shows the
    // stored value again and takes the focus. True when every number field reads as a number.
    bool checkTypedNumber(const Binding& binding);
    bool checkTypedNumbers();
    bool divisionListed(const QString& code);
    // Before an action that reaches the server: a session whose connection was lost is opened
    // again (DMFrm::reconnect); while the server does not answer, "connection lost" is shown and
    // the action stops, the window keeping what was typed.
    bool sessionReady();
    void updateTabs();
    void rememberStoredState();

    bool checkBrowseHours();
    bool checkPeriod();
    QString browseSql() const;
    void fillBrowseFooter();
    void showBrowseStatus();
    void enterQueryMode();
    void leaveQueryMode();
    bool collectCriteria();
    void clearCriteria();
    // Reads the period again with the criteria and order in force (loadBrowse() drops the
    // criteria first).
    bool readBrowse();
    void navigate(int action);

    bool openMaster(const QVariant& ibukti, const QString& noNota);
    bool saveHeader(SaveReason reason);
    bool runPostActions(QSqlQuery& call);
    bool deleteCurrentDocument();
    bool leaveDocument();
    void afterHeaderSaved(bool firstSave);
    void newHeaderDefaults(DataSet& master);
    void newLineDefaults(DataSet& line);
    bool headerChecks(DataSet& master);
    bool lineChecks(DataSet& line);
    // Takes the document's number once its header is written, when the save asked for one.
    bool numberDocument(DataSet& master);
    bool runGuard(DataSet& ds);
    // Deletes the current row of `target` in its own transaction; on failure the watched data
    // sets come back as they were and the error is shown.
    bool removeInTransaction(DataSet& target, std::initializer_list<DataSet*> watched);
    bool refuseFrozenEdit(QObject* where);
    void lockDate(bool locked);
    void loadSop();
    // The error of a database call, through Messages::databaseError(); `saved` is the data set
    // whose row was being written (it names the field of a "too long" refusal).
    void showError(const QSqlError& error, const DataSet* saved = nullptr) const;
    QString fieldCaption(const DataSet& ds, const QString& field) const;
    void saveAppearance();

    DocumentDef m_def;
    Guard m_guard;
    bool m_hakInput = true;
    QString m_kdTransaksi, m_kdLokasi, m_jnsBrg;
    QStringList m_further;

    QList<Binding*> m_bindings;
    bool m_loadingWidgets = false;
    bool m_editingFromWidget = false;
    bool m_saving = false;
    bool m_numberAfterWrite = false; // the header being saved gets its number after the write
    bool m_savedHere = false;    // the document on the input tab was saved in this window
    QString m_storedIspost;      // ISPOST of that document as stored
    bool m_dateUnlocked = false; // a new header before its first line
    bool m_inGridEntry = false;
    bool m_closing = false;
    bool m_loadingBrowse = false;
    bool m_ready = false;
    QString m_lastShift, m_lastGrup, m_lastDivisi, m_lastOperator;
    QHash<QString, QString> m_filterTexts; // per lookup column, upper case
    SqlFragment m_order;
    SqlFragment m_criteria;
    QStringList m_criteriaText; // what the operator typed, per column, for LblFilter
    QVariant m_bookmark;
    QPointer<LookupDialog> m_activeLookup;
    QPointer<QObject> m_refusedIn; // where typing into a posted document was refused last
    QPointer<QWidget> m_lastOutput;
    DocumentOutput::BrowseReportPtr m_browseReport;
    QHBoxLayout* m_inputBand = nullptr;
    QHBoxLayout* m_browseFooter = nullptr;
    QHash<QString, DataSet*> m_lookupSets;
    QHash<QString, QString> m_remembered;
    bool m_shown = false;
};
