// Opening document windows from the main menu under the user's rights, and the guard of posted
// documents, against a real server with the real window on the offscreen platform.

#include "../db/DbHelpers.h"
#include "MessageRecorder.h"
#include "TestDb.h"
#include "access/Openers.h"
#include "access/PostGuard.h"
#include "access/Rights.h"
#include "app/MenuCatalog.h"
#include "app/WindowRegistry.h"
#include "data/ColumnLayout.h"
#include "data/DMFrm.h"
#include "data/DataSet.h"
#include "data/GridAppearance.h"
#include "documents/DocumentForm.h"
#include "widgets/DbGrid.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace dbtest;

namespace {

const QString kPassword = QStringLiteral("op-rahasia");

// A plain document window over bukti/bukti_detail, as a window unit would build it.
DocumentForm* newDocumentWindow(const OpenParameters&) {
    // The open parameters are not used here. Each document entry gets this same definition: a
    // browse view over bukti with note number and date, and line columns for item and Kg. Whatever
    // a test reads from the window beyond this definition is set by the opener.
    DocumentDef d;
    d.browseView = QStringLiteral("korvan_db3.bukti");
    d.browseColumns = {DocumentColumn(QStringLiteral("NO_NOTA"), QStringLiteral("NO. NOTA")),
                       DocumentColumn(QStringLiteral("TGL"), QStringLiteral("TANGGAL"))};
    d.lineColumns = {DocumentColumn(QStringLiteral("KD_ITEM"), QStringLiteral("KODE")),
                     DocumentColumn(QStringLiteral("QTY1"), QStringLiteral("Kg"))};
    return new DocumentForm(d);
}

// What an information or master window unit offers its opener, recorded.
class UnitWindow : public QWidget, public OpenerTarget {
public:
    // Each override only records what the opener passed or did. The information and master tests
    // can then compare those records with the expected caption, header, parameters and rights.
    void showBrowseTab() override { browseTab = true; }
    void applyRights(const MenuRights& r) override { rights = r; }
    void setParameters(const OpenParameters& p) override { parameters = p; }
    void setHeaderText(const QString& text) override { header = text; }
    // Counts the calls and always reports success. The information rows expect exactly one call
    // and the master rows none.
    bool openTransaksi() override {
        ++transaksi;
        return true;
    }
    // Takes the window title at the moment layouts are restored. The test's check that it equals
    // the final caption shows the title was already set by then.
    void restoreGridLayouts() override { layoutsCaption = windowTitle(); }

    // The recorded values. They start empty or false, so an opener step that never ran shows up as
    // a default in the comparisons.
    bool browseTab = false;
    MenuRights rights;
    OpenParameters parameters;
    QString header;
    int transaksi = 0;
    QString layoutsCaption;
};

// Every document window class of the menu opens the plain window.
void registerDocumentWindows() {
    // A set, so a window class named by several document entries is registered only once.
    QSet<QString> classes;
    for (const MenuCatalog::Entry& e : MenuCatalog::entries())
        if (e.args == MenuCatalog::Args::Document && !e.windowClass.isEmpty())
            classes.insert(e.windowClass);
    // std::as_const keeps the range-for from detaching the implicitly shared QSet.
    for (const QString& c : std::as_const(classes))
        Openers::registerDocument(c, newDocumentWindow);
    // Returns a new UnitWindow on each call. informationAndMasterWindows relies on this when it
    // checks that a second open gives a different widget.
    const auto unit = [] { return new UnitWindow; };
    Openers::registerInformation(QStringLiteral("TInfoWIPCelupFrm"), unit);
    // The extra text appears at the end of the expected caption and header of the "information
    // with its report name" row.
    Openers::registerInformation(QStringLiteral("TInfoRealisasiPOFrm"), unit,
                                 {QStringLiteral(" - LAPORAN PRODUKSI SOFTCONE")});
    Openers::registerMaster(QStringLiteral("TOrganisasiItemFrm"), unit);
    Openers::registerMaster(QStringLiteral("TOrganisasiLokasiFrm"), unit);
    Openers::registerMaster(QStringLiteral("TJenisTransaksiFrm"), unit, {false});
}

} // namespace

// The database, the operator's login and the data module session live for the whole run. Each test
// gets a fresh MDI area and a freshly filled window registry.
class TestOpeners : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls initTestCase once before all tests and cleanupTestCase once after them. It
    // calls init and cleanup around every test function, and around each of its data rows.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Each *_data slot fills a QTest table. The test slot of the same name runs once per row and
    // reads the columns with QFETCH.
    void rightsDecideReadOnlyExportAndDesign_data();
    void rightsDecideReadOnlyExportAndDesign();
    void captionsParametersAndHeader_data();
    void captionsParametersAndHeader();
    void informationAndMasterWindows_data();
    void informationAndMasterWindows();
    void gridLayoutsAreRestoredUnderTheCaption();
    void twoWindowsFromOneEntryAreIndependent();
    void postedDocumentStaysAsItIs_data();
    void postedDocumentStaysAsItIs();
    void serverRefusesTheSameWithTheSameMessage_data();
    void serverRefusesTheSameWithTheSameMessage();
    void serverRefusalShowsTheSameMessage();
    void guardOnAWindowsOwnDataSets();

private:
    // Opens a menu entry by component name. An empty caption falls back to the catalog's caption.
    // The result is null for an unknown component or for a window that is not a DocumentForm.
    DocumentForm* open(const QString& component, const QString& caption = QString());
    // Sets the operator's rights row of an entry (no row when `row` is false) and reloads
    // QMenuUser as a logon would.
    void setRights(const QString& component, bool row, const QVariant& browse,
                   const QVariant& input, const QVariant& exportRight, const QVariant& design);
    // A posted 791 document with one line, made through the operator's own session.
    qint64 postedDocument(qint64* line);
    // The stored header and lines of one document as text, for before/after comparisons.
    QString snapshot(qint64 ibukti);

    // The test database, owned here; reset last in cleanupTestCase apart from dropping the login.
    std::unique_ptr<TestDb> m_db;
    // Application directory handed to the data module; the ini files for column layouts and grid
    // looks live there.
    QTemporaryDir m_appDir;
    std::unique_ptr<TDMFrm> m_dm;
    // Recreated in every init and destroyed in every cleanup, so no window survives from one test
    // into the next.
    std::unique_ptr<QMdiArea> m_mdi;
    // The login name createLogin returned. It goes into vuser and vuser_menu and is dropped at the
    // end.
    QString m_op;
};

void TestOpeners::initTestCase() {
    // The temporary directory must exist before its path is given to TDMFrm below.
    QVERIFY(m_appDir.isValid());
    m_db = std::make_unique<TestDb>(QStringLiteral("openers"));
    // Makes the test database reachable under the service name "MLPROD" that connectSession uses.
    m_db->useAsService(QStringLiteral("MLPROD"));
    seedPlaces(*m_db);
    // The soft-cone results posted here take raw yarn that was issued to winding.
    seedRawYarnInProcess(*m_db, QStringLiteral("10.00001"), 1e6);
    // The returned name, not the literal "op", is what the later statements and dropLogins use.
    m_op = createLogin(*m_db, QStringLiteral("op"), kPassword);
    // The transaksi names become the header text, for example "791" with "HASIL MESIN SOFTCONE"
    // gives "791. HASIL MESIN SOFTCONE". Only the eight components listed get a menu row for type
    // OPR. The information and master rows expecting no rights use components outside this list.
    m_db->exec(QStringLiteral(
        "INSERT INTO korvan_db3.transaksi (kd_transaksi, nama_transaksi) VALUES "
        "('791', 'HASIL MESIN SOFTCONE'), ('792', 'HASIL PENCELUPAN'), ('793', 'HASIL "
        "PENGERINGAN'), "
        "('799', 'KOREKSI SOFTCONE'), ('881', 'HASIL PRODUKSI CELUP'), ('687', 'JASA KELOS');"
        "INSERT INTO korvan_db3.menu_tipe (tipe) VALUES ('OPR');"
        "INSERT INTO korvan_db3.menu_tipe_detail (tipe, nama_component, nama_menu, lvl) "
        "SELECT 'OPR', c, c, 0 FROM unnest(ARRAY['HasilMesin1', 'HasilPencelupan1', "
        "'HasilPengeringan1', 'KoreksiHSC', 'HasilProduksiCelup1', 'OrderCelup1', 'InfoWIP2', "
        "'BahanBakuBenang2']) c;"));
    // Makes the login an operator of type OPR, the menu type seeded above.
    m_db->exec(QStringLiteral("INSERT INTO korvan_db3.vuser (vuser, tipe) VALUES ('%1', 'OPR')")
                   .arg(m_op));
    // The session logs on as the operator and not as superuser, so every window and data set in
    // these tests works under the operator's own rights and server rules.
    m_dm = std::make_unique<TDMFrm>(nullptr, m_appDir.path());
    QString error;
    QVERIFY2(m_dm->connectSession(m_op, kPassword, QStringLiteral("MLPROD"), &error),
             qPrintable(error));
    // OSAfterLogOn must succeed before any window opens; its last error text is shown when it does
    // not.
    QVERIFY2(m_dm->OSAfterLogOn(), qPrintable(m_dm->lastError().text()));
}

// Windows go before the session, and the session before the database. The login is dropped last,
// once nothing is connected with it.
void TestOpeners::cleanupTestCase() {
    m_mdi.reset();
    m_dm.reset();
    m_db.reset();
    dropLogins({m_op});
}

// Clearing and registering again gives every test the same openers, whatever an earlier test
// opened.
void TestOpeners::init() {
    WindowRegistry::clear();
    registerDocumentWindows();
    // Shown with a fixed size so that isVisible and isVisibleTo on the opened windows have a
    // visible parent to go by.
    m_mdi = std::make_unique<QMdiArea>();
    m_mdi->resize(1000, 700);
    m_mdi->show();
    // Everyone may do everything unless a test says otherwise.
    m_db->exec(QStringLiteral("UPDATE korvan_db3.vuser_menu SET hak_browse = '1', hak_input = '1', "
                              "hak_export = '1', hak_design = '1'"));
    // Reopening QMenuUser makes the data module read the rights just granted. setRights does the
    // same after each change.
    QVERIFY(DMFrm->QMenuUser->open());
}

void TestOpeners::cleanup() {
    // Any question a closing window asks is taken by the recorder instead of blocking the run.
    MessageRecorder rec; // a window with an unsaved document asks before it closes
    m_mdi->closeAllSubWindows();
    m_mdi.reset();
    // Closed sub-windows are deleted later. Delivering the deferred deletes here destroys them,
    // and their data sets, before the next test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

DocumentForm* TestOpeners::open(const QString& component, const QString& caption) {
    const MenuCatalog::Entry* entry = MenuCatalog::find(component);
    if (!entry)
        return nullptr;
    QWidget* w =
        WindowRegistry::open(*entry, caption.isEmpty() ? entry->caption : caption, m_mdi.get());
    return qobject_cast<DocumentForm*>(w);
}

void TestOpeners::setRights(const QString& component, bool row, const QVariant& browse,
                            const QVariant& input, const QVariant& exportRight,
                            const QVariant& design) {
    // Rights rows are written through the superuser connection, not the operator's session.
    QSqlDatabase su = m_db->superuser();
    // The menu id of the component under type OPR. For a component outside the seeded list this
    // gives no value.
    const QVariant imenu = scalar(su,
                                  QStringLiteral("SELECT imenu FROM korvan_db3.menu_tipe_detail "
                                                 "WHERE tipe = 'OPR' AND nama_component = ?"),
                                  {component});
    // The old row is deleted first, so `row` false leaves the entry with no rights row at all.
    QVERIFY(run(su,
                QStringLiteral("DELETE FROM korvan_db3.vuser_menu WHERE vuser = ? AND imenu = ?"),
                {m_op, imenu})
                .ok);
    if (row) {
        const Outcome o =
            run(su,
                QStringLiteral("INSERT INTO korvan_db3.vuser_menu (vuser, imenu, hak_browse, "
                               "hak_input, hak_export, hak_design) VALUES (?, ?, ?, ?, ?, ?)"),
                {m_op, imenu, browse, input, exportRight, design});
        QVERIFY2(o.ok, qPrintable(o.describe()));
    }
    // Reload, so the next window opened picks up the new rights.
    QVERIFY(DMFrm->QMenuUser->open());
}

// --- rights --------------------------------------------------------------------------------

void TestOpeners::rightsDecideReadOnlyExportAndDesign_data() {
    QTest::addColumn<bool>("row");
    QTest::addColumn<QVariant>("browse");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QVariant>("exportRight");
    QTest::addColumn<QVariant>("design");
    QTest::addColumn<bool>("canInput");
    QTest::addColumn<bool>("exportShown");
    QTest::addColumn<bool>("designShown");
    // String "1", string "0", an empty string and a null QVariant: the forms a rights column can
    // arrive in.
    const QVariant one(QStringLiteral("1")), zero(QStringLiteral("0")), empty(QString(""));
    const QVariant null;
    // Only the exact text "1" grants a right. Empty, null and other texts such as "Y", "2" or "T"
    // all count as not granted.
    QTest::addRow("everything") << true << one << one << one << one << true << true << true;
    QTest::addRow("input without export")
        << true << one << one << zero << zero << true << false << false;
    QTest::addRow("export without design")
        << true << one << zero << one << zero << false << true << false;
    QTest::addRow("design only") << true << one << zero << zero << one << false << false << true;
    QTest::addRow("no row at all")
        << false << null << null << null << null << false << false << false;
    QTest::addRow("empty values") << true << empty << empty << empty << empty << false << false
                                  << false;
    QTest::addRow("null values") << true << null << null << null << null << false << false << false;
    QTest::addRow("other than 1") << true << one << QVariant(QStringLiteral("Y"))
                                  << QVariant(QStringLiteral("2")) << QVariant(QStringLiteral("T"))
                                  << false << false << false;
    // Browsing is never asked: the window opens and works as the other rights say.
    QTest::addRow("no browse right") << true << zero << one << one << zero << true << true << false;
}

// Every row opens the same entry after setting its rights. It then checks the data module's flags,
// the window's read-only data sets and its buttons against the expected rights.
void TestOpeners::rightsDecideReadOnlyExportAndDesign() {
    QFETCH(bool, row);
    QFETCH(QVariant, browse);
    QFETCH(QVariant, input);
    QFETCH(QVariant, exportRight);
    QFETCH(QVariant, design);
    QFETCH(bool, canInput);
    QFETCH(bool, exportShown);
    QFETCH(bool, designShown);
    // Rights are set before opening, because a window takes its rights when it opens (see
    // twoWindowsFromOneEntryAreIndependent).
    setRights(QStringLiteral("HasilMesin1"), row, browse, input, exportRight, design);

    MessageRecorder rec;
    DocumentForm* w = open(QStringLiteral("HasilMesin1"));
    QVERIFY(w); // rights never refuse a window
    QCOMPARE(DMFrm->HakInput, canInput);
    QCOMPARE(DMFrm->HakExport, exportShown);
    QCOMPARE(DMFrm->HakDesign, designShown);
    // A document window opens on its browse tab.
    QCOMPARE(w->PageControl->currentIndex(), int(DocumentForm::BrowseTab));
    QVERIFY(w->isVisible());
    QCOMPARE(w->QMaster->isReadOnly(), !canInput);
    QCOMPARE(w->QDetail->isReadOnly(), !canInput);
    // isVisibleTo(w) asks whether the button would show inside the window, independent of which
    // tab is current.
    QCOMPARE(w->BtnExport->isVisibleTo(w), exportShown);
    QCOMPARE(w->BtnDesign->isVisibleTo(w), designShown);
    // Without input right nothing can be started.
    w->showTab(DocumentForm::InputTab);
    // newDocument returns false without input right, and nothing is appended to the header data
    // set.
    QCOMPARE(w->newDocument(), canInput);
    if (!canInput)
        QCOMPARE(w->QMaster->recordCount(), 0);
    // Messages are allowed only in rows where input was refused.
    QVERIFY2(rec.messages.isEmpty() || !canInput, qPrintable(rec.messages.join(u'|')));
}

// --- captions, parameters, header ---------------------------------------------------------------

void TestOpeners::captionsParametersAndHeader_data() {
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("windowCaption");
    QTest::addColumn<QString>("kdTransaksi");
    QTest::addColumn<QString>("kdLokasi");
    QTest::addColumn<QString>("jnsBrg");
    QTest::addColumn<QStringList>("further");
    QTest::addColumn<QString>("header");
    // The ampersand is dropped and the text is uppercased for the title. The header comes from the
    // transaksi name seeded in initTestCase, not from the caption.
    QTest::addRow("softcone") << "HasilMesin1"
                              << "791. &Hasil Mesin"
                              << "791. HASIL MESIN"
                              << "791"
                              << "10"
                              << "10" << QStringList() << "791. HASIL MESIN SOFTCONE";
    // An ampersand between the digits disappears the same way.
    QTest::addRow("accelerator after the digits")
        << "HasilMesin1"
        << "79&1. Hasil Mesin"
        << "791. HASIL MESIN"
        << "791"
        << "10"
        << "10" << QStringList() << "791. HASIL MESIN SOFTCONE";
    // The expected title repeats the code in front, "881881.", and the department and item kind
    // are "30".
    QTest::addRow("warehouse") << "HasilProduksiCelup1"
                               << "881. Hasil &Produksi Celup"
                               << "881881. HASIL PRODUKSI CELUP"
                               << "881"
                               << "30"
                               << "30" << QStringList() << "881. HASIL PRODUKSI CELUP";
    // A caption without a code gets "687" put directly in front of the uppercased text, with no
    // separator.
    QTest::addRow("hidden warehouse entry") << "OrderCelup1"
                                            << "Order Celup"
                                            << "687ORDER CELUP"
                                            << "687"
                                            << "30"
                                            << "30" << QStringList() << "687. JASA KELOS";
    // Dyeing and drying both carry "21" as their further code, while their own location codes
    // differ.
    QTest::addRow("three codes, dyeing") << "HasilPencelupan1"
                                         << "792. Hasil Pencelupan"
                                         << "792. HASIL PENCELUPAN"
                                         << "792"
                                         << "21"
                                         << "21" << QStringList{"21"} << "792. HASIL PENCELUPAN";
    QTest::addRow("three codes, drying") << "HasilPengeringan1"
                                         << "&793. Hasil Pengeringan"
                                         << "793. HASIL PENGERINGAN"
                                         << "793"
                                         << "22"
                                         << "22" << QStringList{"21"} << "793. HASIL PENGERINGAN";
    // The further code here is the correction kind "HASIL_PROSES". The header uses the transaksi
    // name "KOREKSI SOFTCONE" rather than the caption.
    QTest::addRow("correction kind")
        << "KoreksiHSC"
        << "799. Koreksi Hasil Proses"
        << "799. KOREKSI HASIL PROSES"
        << "799"
        << "10"
        << "10" << QStringList{"HASIL_PROSES"} << "799. KOREKSI SOFTCONE";
}

void TestOpeners::captionsParametersAndHeader() {
    QFETCH(QString, component);
    QFETCH(QString, caption);
    QFETCH(QString, windowCaption);
    QFETCH(QString, kdTransaksi);
    QFETCH(QString, kdLokasi);
    QFETCH(QString, jnsBrg);
    QFETCH(QStringList, further);
    QFETCH(QString, header);
    MessageRecorder rec;
    DocumentForm* w = open(component, caption);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), windowCaption);
    QCOMPARE(w->KdTransaksi(), kdTransaksi);
    QCOMPARE(w->KdLokasi(), kdLokasi);
    QCOMPARE(w->JnsBrg(), jnsBrg);
    QCOMPARE(w->furtherCodes(), further);
    QCOMPARE(w->headerPanel(), header);
    // The opened window becomes the active sub-window of the MDI area.
    QCOMPARE(m_mdi->activeSubWindow()->widget(), w);
    QVERIFY(rec.messages.isEmpty());
}

// Information rows keep the caption's case in the header and call openTransaksi once. Master rows
// uppercase the header, ask for the browse tab and never call openTransaksi.
void TestOpeners::informationAndMasterWindows_data() {
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("windowCaption");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("department");
    QTest::addColumn<bool>("granted"); // the entry has a rights row with every right
    QTest::addColumn<bool>("browseTab");
    QTest::addColumn<int>("transaksi");
    QTest::addRow("information") << "InfoWIP2"
                                 << "Info &WIP Celup"
                                 << "INFO WIP CELUP"
                                 << "Info WIP Celup"
                                 << "21" << true << false << 1;
    QTest::addRow("information with its report name")
        << "InfoMutasiHasilProduksi1"
        << "Info WIP &SoftCones"
        << "INFO WIP SOFTCONES - LAPORAN PRODUKSI SOFTCONE"
        << "Info WIP SoftCones - LAPORAN PRODUKSI SOFTCONE"
        << "10" << false << false << 1;
    // The item master's title has "Master " in front of the caption without its ampersand; its
    // department is "10".
    QTest::addRow("item master") << "BahanBakuBenang2"
                                 << "1&0. WIP SoftCone"
                                 << "Master 10. WIP SoftCone"
                                 << "10. WIP SOFTCONE"
                                 << "10" << true << true << 0;
    QTest::addRow("location master") << "N22LokasiProsesMesinPengeringan1"
                                     << "22. &Lokasi/ Proses/ Mesin Pengeringan"
                                     << "Master 22. Lokasi/ Proses/ Mesin Pengeringan"
                                     << "22. LOKASI/ PROSES/ MESIN PENGERINGAN"
                                     << "22" << false << true << 0;
    // The transaction types window gets neither the "Master " prefix nor a department.
    QTest::addRow("transaction types") << "JenisjenisTransaksiBukti1"
                                       << "&Jenis-jenis Transaksi/ Bukti"
                                       << "Jenis-jenis Transaksi/ Bukti"
                                       << "JENIS-JENIS TRANSAKSI/ BUKTI"
                                       << "" << false << true << 0;
}

void TestOpeners::informationAndMasterWindows() {
    QFETCH(QString, component);
    QFETCH(QString, caption);
    QFETCH(QString, windowCaption);
    QFETCH(QString, header);
    QFETCH(QString, department);
    QFETCH(bool, granted);
    QFETCH(bool, browseTab);
    QFETCH(int, transaksi);
    const MenuCatalog::Entry* entry = MenuCatalog::find(component);
    QVERIFY(entry);
    // dynamic_cast across the two bases. It gives null when the opener built some other widget,
    // and QVERIFY then fails.
    auto* w = dynamic_cast<UnitWindow*>(WindowRegistry::open(*entry, caption, m_mdi.get()));
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), windowCaption);
    QCOMPARE(w->layoutsCaption, windowCaption);
    QCOMPARE(w->header, header);
    QCOMPARE(w->parameters.kdLokasi, department);
    QCOMPARE(w->parameters.componentName, component);
    QCOMPARE(w->browseTab, browseTab);
    QCOMPARE(w->transaksi, transaksi);
    QCOMPARE(w->rights.exportData, granted);
    QCOMPARE(w->rights.design, granted);
    // Information windows only read: input rights mean nothing to them.
    QCOMPARE(w->rights.input, granted || entry->args == MenuCatalog::Args::Information);
    QVERIFY(w->isVisible());
    // A new window on every call.
    QWidget* again = WindowRegistry::open(*entry, caption, m_mdi.get());
    QVERIFY(again && again != w);
}

void TestOpeners::gridLayoutsAreRestoredUnderTheCaption() {
    // The window title the "warehouse" row expects. The saved layout and look are stored under
    // that title followed by the grid's number "2".
    const QString caption = QStringLiteral("881881. HASIL PRODUKSI CELUP");
    // The saved layout retitles both browse columns, so the test can see that the saved titles
    // replaced the definition's own.
    QVERIFY(
        ColumnLayout::save(DMFrm->ColumnIni, caption + QStringLiteral("2"),
                           {{QStringLiteral("TGL"), 90, QStringLiteral("TGL. BUKTI"), QString()},
                            {QStringLiteral("NO_NOTA"), 120, QStringLiteral("NOTA"), QString()}}));
    // The grid look goes to a separate ini file from the column layout; both must be applied for
    // the checks below.
    IniFile ini(DMFrm->LayoutIni);
    GridAppearance look;
    look.fontSize = 13;
    look.gridLine = 150;
    QVERIFY(look.write(ini, caption + QStringLiteral("2")));

    DocumentForm* w = open(QStringLiteral("HasilProduksiCelup1"));
    QVERIFY(w);
    QCOMPARE(w->wwDBGrid2->titleOf(QStringLiteral("TGL")), QStringLiteral("TGL. BUKTI"));
    QCOMPARE(w->wwDBGrid2->titleOf(QStringLiteral("NO_NOTA")), QStringLiteral("NOTA"));
    QCOMPARE(w->wwDBGrid2->gridFont().pointSize(), 13);
    QCOMPARE(w->wwDBGrid2->rowHeightPercent(), 150);
    // The input grid has no saved layout: it keeps its own.
    QCOMPARE(w->wwDBGrid1->rowHeightPercent(), 100);
}

void TestOpeners::twoWindowsFromOneEntryAreIndependent() {
    const QVariant one(QStringLiteral("1")), zero(QStringLiteral("0"));
    setRights(QStringLiteral("HasilMesin1"), true, one, one, one, one);
    MessageRecorder rec;
    // QPointer turns null when the window is destroyed, which lets the close below be checked.
    QPointer<DocumentForm> first = open(QStringLiteral("HasilMesin1"));
    // Rights changed meanwhile: the next window gets the new ones, the open one keeps its own.
    setRights(QStringLiteral("HasilMesin1"), true, one, zero, zero, zero);
    QPointer<DocumentForm> second = open(QStringLiteral("HasilMesin1"));
    QVERIFY(first && second);
    QVERIFY(first != second);
    QCOMPARE(m_mdi->subWindowList().size(), 2);
    QVERIFY(first->QMaster != second->QMaster);
    QVERIFY(!first->QMaster->isReadOnly());
    QVERIFY(second->QMaster->isReadOnly());
    QVERIFY(first->BtnExport->isVisibleTo(first));
    QVERIFY(!second->BtnExport->isVisibleTo(second));
    // The registry's current window for the class is the one opened last.
    QCOMPARE(WindowRegistry::currentWindow(QStringLiteral("THasilSoftConesFrm")), second.data());

    // A new document in the first leaves the second untouched.
    first->showTab(DocumentForm::InputTab);
    QVERIFY(first->newDocument());
    QCOMPARE(first->QMaster->state(), DataSet::State::Insert);
    QCOMPARE(second->QMaster->state(), DataSet::State::Browse);
    QCOMPARE(second->PageControl->currentIndex(), int(DocumentForm::BrowseTab));

    // Closing one leaves the other open.
    first->QMaster->cancel();
    m_mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
    m_mdi->closeActiveSubWindow();
    // The close only schedules deletion. QTRY_VERIFY then waits until the pointer has been
    // cleared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY(!first);
    QVERIFY(second);
    QCOMPARE(m_mdi->subWindowList().size(), 1);
}

// --- posted documents -----------------------------------------------------------------------

qint64 TestOpeners::postedDocument(qint64* line) {
    // Made through the operator's session, so the document exists under the same rules the windows
    // work with.
    QSqlDatabase op = DMFrm->OS();
    const qint64 ibukti = insertHeader(op, QStringLiteral("bukti"),
                                       {{"kd_transaksi", "791"}, {"tgl", "2024-05-06 08:00:00"}});
    *line = insertLine(op, QStringLiteral("bukti_detail"),
                       {{"ibukti", ibukti},
                        {"kd_item", "10.00001"},
                        {"kd_sub_lokasi", "10-00000"},
                        {"qty1", 12.5},
                        {"qty2", 10}});
    // Posting bumps versi, sets ispost to '1' and gives the note a number from fno_urut for code
    // 791 and the document date.
    const Outcome posted =
        run(op,
            QStringLiteral("UPDATE korvan_db3.bukti SET versi = versi + 1, ispost = '1', no_nota = "
                           "korvan_db3.fno_urut('791', '-', tgl::date, ibukti) WHERE ibukti = ?"),
            {ibukti});
    // A helper that returns a value cannot use QVERIFY, so a failure is thrown instead.
    if (!posted.ok)
        throw std::runtime_error(posted.describe().toStdString());
    return ibukti;
}

QString TestOpeners::snapshot(qint64 ibukti) {
    // The header row as JSON text followed by the lines as a JSON array ordered by line id, '[]'
    // when there are none. Read as superuser. Equal snapshots mean no stored column changed, versi
    // included.
    return scalar(
               m_db->superuser(),
               QStringLiteral(
                   "SELECT (SELECT to_jsonb(h)::text FROM korvan_db3.bukti h WHERE ibukti = ?) || "
                   "(SELECT coalesce(jsonb_agg(d ORDER BY ibukti_detail), '[]')::text "
                   "FROM korvan_db3.bukti_detail d WHERE ibukti = ?)"),
               {ibukti, ibukti})
        .toString();
}

void TestOpeners::postedDocumentStaysAsItIs_data() {
    QTest::addColumn<QString>("operation");
    QTest::addRow("add a line") << "add line";
    QTest::addRow("change a line") << "change line";
    QTest::addRow("delete a line (data set)") << "remove line";
    QTest::addRow("delete a line (button)") << "delete line";
    QTest::addRow("change the header") << "change header";
    QTest::addRow("delete the header") << "remove header";
}

// Each row posts a fresh document, opens it in the input tab and tries one change through the
// window. The change must be refused with only the posted message and must leave both screen and
// storage unchanged.
void TestOpeners::postedDocumentStaysAsItIs() {
    QFETCH(QString, operation);
    qint64 line = 0;
    const qint64 ibukti = postedDocument(&line);
    const QString before = snapshot(ibukti);

    DocumentForm* w = open(QStringLiteral("HasilMesin1"));
    QVERIFY(w);
    w->showTab(DocumentForm::InputTab);
    QVERIFY(w->openDocument(ibukti, QString()));
    QVERIFY(w->isPosted());
    QCOMPARE(w->QDetail->recordCount(), 1);

    MessageRecorder rec;
    bool done = true;
    // Each operation returns false when it is refused, so `done` starts true and must end false.
    if (operation == u"add line")
        done = w->QDetail->append();
    else if (operation == u"change line")
        done = w->QDetail->setValue(QStringLiteral("QTY1"), 99);
    else if (operation == u"remove line")
        done = w->QDetail->remove();
    else if (operation == u"delete line")
        done = w->deleteLine();
    else if (operation == u"change header")
        done = w->QMaster->setValue(QStringLiteral("KETERANGAN"), QStringLiteral("diubah"));
    else if (operation == u"remove header")
        done = w->QMaster->remove();
    QVERIFY(!done);
    // Exactly one message, the guard's text, and no question asked.
    QCOMPARE(rec.messages, QStringList{PostGuard::postedText()});
    QVERIFY(rec.questions.isEmpty());
    // Cancelled silently: no error left behind, the data as it was, on screen and stored.
    QCOMPARE(w->QDetail->state(), DataSet::State::Browse);
    QCOMPARE(w->QMaster->state(), DataSet::State::Browse);
    QCOMPARE(w->QDetail->recordCount(), 1);
    QCOMPARE(w->QDetail->number(QStringLiteral("QTY1")), 12.5);
    QCOMPARE(snapshot(ibukti), before);
}

// {P} stands for the document id and {L} for its line id, filled in after the document is made.
void TestOpeners::serverRefusesTheSameWithTheSameMessage_data() {
    QTest::addColumn<QString>("statement");
    QTest::addRow("add a line")
        << "INSERT INTO korvan_db3.bukti_detail (ibukti, kd_item) VALUES ({P}, 'X')";
    QTest::addRow("change a line")
        << "UPDATE korvan_db3.bukti_detail SET versi = versi + 1, qty1 = 99 WHERE ibukti_detail = {L}";
    QTest::addRow("delete a line")
        << "DELETE FROM korvan_db3.bukti_detail WHERE ibukti_detail = {L}";
    QTest::addRow("change the header")
        << "UPDATE korvan_db3.bukti SET versi = versi + 1, keterangan = 'x' WHERE ibukti = {P}";
}

// The statements go straight to the server on the operator's session, past any window. The server
// must refuse with SQLSTATE "TS001" and the same text the client guard shows.
void TestOpeners::serverRefusesTheSameWithTheSameMessage() {
    QFETCH(QString, statement);
    qint64 line = 0;
    const qint64 ibukti = postedDocument(&line);
    const QString before = snapshot(ibukti);
    // replace returns the string itself, so both placeholders are filled in one chain.
    statement.replace(QLatin1String("{P}"), QString::number(ibukti))
        .replace(QLatin1String("{L}"), QString::number(line));
    const Outcome o = run(DMFrm->OS(), statement);
    QCOMPARE(o.sqlState, QStringLiteral("TS001"));
    QCOMPARE(o.message, PostGuard::postedText());
    QCOMPARE(snapshot(ibukti), before);
}

void TestOpeners::serverRefusalShowsTheSameMessage() {
    qint64 line = 0;
    const qint64 ibukti = postedDocument(&line);
    const QString before = snapshot(ibukti);
    // A window whose client guard is missing still says the same when the server refuses.
    DocumentForm* w = open(QStringLiteral("HasilMesin1"));
    QVERIFY(w);
    // An empty guard leaves the window without its client check, so the refusal below can only
    // come from the server.
    w->setGuard({});
    w->showTab(DocumentForm::InputTab);
    QVERIFY(w->openDocument(ibukti, QString()));
    MessageRecorder rec;
    QVERIFY(!w->deleteLine());
    QCOMPARE(rec.messages, QStringList{PostGuard::postedText()});
    QCOMPARE(snapshot(ibukti), before);
}

// The guard installed on two bare data sets linked as header and lines, one posted document and
// one open beside it.
void TestOpeners::guardOnAWindowsOwnDataSets() {
    qint64 line = 0;
    const qint64 posted = postedDocument(&line);
    DataSet header(DMFrm->OS());
    header.setSql(QStringLiteral(
        "select a.* from korvan_db3.bukti a where a.ibukti in (:p, :u) order by a.ibukti"));
    header.setUpdateTable(QStringLiteral("korvan_db3.bukti"), QStringLiteral("ibukti"));
    DataSet lines(DMFrm->OS());
    lines.setSql(
        QStringLiteral("select a.* from korvan_db3.bukti_detail a where a.ibukti = :ibukti"));
    lines.setUpdateTable(QStringLiteral("korvan_db3.bukti_detail"),
                         QStringLiteral("ibukti_detail"));
    // The lines follow the current header through its IBUKTI field bound to :ibukti.
    lines.setMaster(&header, QStringLiteral("IBUKTI"), QStringLiteral("ibukti"));
    int earlier = 0; // a handler the window had before keeps running after the guard
    // Counts every insert it is asked about and allows it. The guard must refuse before this runs
    // on a posted header, and leave it running on an open one.
    lines.events.beforeInsert = [&](DataSet&) { return ++earlier > 0; };
    PostGuard::install(header, lines);
    const qint64 open = insertHeader(DMFrm->OS(), QStringLiteral("bukti"),
                                     {{"kd_transaksi", "791"}, {"tgl", "2024-05-07 08:00:00"}});
    header.setBind(QStringLiteral("p"), posted);
    header.setBind(QStringLiteral("u"), open);
    QVERIFY(header.open());

    MessageRecorder rec;
    QVERIFY(PostGuard::isPosted(header));
    QVERIFY(!lines.append());
    QVERIFY(!lines.setValue(QStringLiteral("QTY1"), 1));
    QVERIFY(!header.remove());
    // One message for each of the three refused changes.
    QCOMPARE(rec.messages, QStringList(3, PostGuard::postedText()));
    // Zero shows that the refused append never reached the earlier handler.
    QCOMPARE(earlier, 0);

    // The open document beside it takes everything.
    rec.clear();
    QVERIFY(header.next());
    QVERIFY(!PostGuard::isPosted(header));
    QVERIFY(lines.append());
    // On the open document the earlier handler ran once and the append went through.
    QCOMPARE(earlier, 1);
    lines.cancel();
    QVERIFY(header.setValue(QStringLiteral("KETERANGAN"), QStringLiteral("boleh")));
    QVERIFY(header.post());
    // A header being made is not posted, whatever it says.
    QVERIFY(header.append());
    QVERIFY(header.setValue(QStringLiteral("ISPOST"), QStringLiteral("1")));
    QVERIFY(!PostGuard::isPosted(header));
    header.cancel();
    QVERIFY(rec.messages.isEmpty());
}

QTEST_MAIN(TestOpeners)
#include "tst_access_openers.moc"
