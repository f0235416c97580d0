// "Tipe Menu" and "Otoritas User" against a real server, through the real windows on the
// offscreen platform: one window each, rights applied, building a type's entries from the main
// menu without losing users' rights, the rights grid, users' rights rows, new accounts.

#include "../db/DbHelpers.h"
#include "MessageRecorder.h"
#include "TestDb.h"
#include "access/AccessWindows.h"
#include "access/HakMenuFrm.h"
#include "access/RightsGrid.h"
#include "access/TipeMenuFrm.h"
#include "app/MenuCatalog.h"
#include "app/WindowRegistry.h"
#include "data/DMFrm.h"
#include "data/DataSet.h"
#include "reports/ReportPreview.h"
#include "widgets/DbGrid.h"
#include "widgets/LookupDialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace dbtest;

namespace {

// Drives the menu-type and user-rights windows end to end against one test database, checking
// results both in the widgets and through superuser queries. initTestCase creates the database, an
// admin login holding the operator and admin roles, two divisions and an ADMIN type whose entries
// are the two windows, then logs the shared data module on. Each test gets a fresh MDI area and
// registry, with the login's own browse and input rights reset to granted, and opens windows
// through open<W>(). MessageRecorder captures messages and questions and supplies scripted
// answers. Database rows persist from test to test, so each test works on its own type and user
// names.
const QString kPassword = QStringLiteral("adm-rahasia");

// Screenshots for a person to look at, when PRODUKSI_SHOTS names a folder.
void shot(QWidget* w, const QString& name) {
    // An unset or empty variable means no screenshot; grabbing window() captures the whole MDI
    // area rather than the single form.
    const QString dir = qEnvironmentVariable("PRODUKSI_SHOTS");
    if (!dir.isEmpty())
        w->window()->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

// Holds the per-run fixtures. The database, data module and role list live for the whole run; the
// MDI area is rebuilt for every test function and every data row.
class TestAdminWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void oneWindowEachBroughtForward_data();
    void oneWindowEachBroughtForward();
    void inputRightApplies_data();
    void inputRightApplies();
    void buatMenuBuildsFromTheMainMenu_data();
    void buatMenuBuildsFromTheMainMenu();
    void buatMenuAnsweredNoChangesNothing();
    void rebuildKeepsUsersRights();
    void printEntryList();
    void rightsGridTogglesAndShades();
    void enteringTheGridSavesTheRecord();
    void fontAndSpacingAreShared();
    void userListSortsByKnownColumnsOnly();
    void usersGetRowsFromTheirType();
    void newUserStartsEmptyAndNeedsNameTypeAndDivision();
    void buatMenuOfUserAddsMissingRows();
    void buatUserRefusesHostileNames_data();
    void buatUserRefusesHostileNames();
    void buatUserCreatesTheAccount();

private:
    // Returns null when the catalog has no entry for the component or when the window the registry
    // opens is not a W, so callers QVERIFY the result before using it.
    template <class W> W* open(const QString& component);
    // A QVERIFY that fails in a helper only returns from the helper; the calling test keeps
    // running with the failure already recorded.
    void setOwnRights(const QVariant& browse, const QVariant& input);
    // A menu type with the whole menu (built by the window) and `users` in it.
    void makeType(const QString& tipe, const QStringList& users = {});
    // Reads with the superuser connection, so the dump does not depend on the admin login's own
    // rights.
    QString rightsDump(const QString& where = QString());
    QVariant value(const QString& sql, const QVariantList& binds = {});

    // Reset after the MDI area and the data module in cleanupTestCase, so no window or session
    // still uses the database when it goes.
    std::unique_ptr<TestDb> m_db;
    // Application directory handed to TDMFrm; test 600 checks that DMFrm->LayoutIni is not created
    // in it.
    QTemporaryDir m_appDir;
    std::unique_ptr<TDMFrm> m_dm;
    std::unique_ptr<QMdiArea> m_mdi;
    // Every login the run creates, dropped together in cleanupTestCase; buatUserCreatesTheAccount
    // appends its account here before creating it.
    QStringList m_roles;
    // The role name createLogin actually returned, which may differ from the requested "adm".
    QString m_adm;
};

void TestAdminWindows::initTestCase() {
    QVERIFY(m_appDir.isValid());
    m_db = std::make_unique<TestDb>(QStringLiteral("adminwin"));
    // The service name that connectSession is given below.
    m_db->useAsService(QStringLiteral("MLPROD"));
    // Both roles are granted, so the data module's session can administer accounts the way the
    // admin windows require.
    m_adm = createLogin(*m_db, QStringLiteral("adm"), kPassword,
                        {QStringLiteral("tarsel_operator"), QStringLiteral("tarsel_admin")});
    m_roles << m_adm;
    // The component names 'ipeMenu1' and 'OtoritasUser1' are the catalog names open() looks up, so
    // these two rows are what give the admin login its rights to the two windows.
    m_db->exec(QStringLiteral(
        "INSERT INTO korvan_db3.divisi (kd_div, nama_divisi, lvl) VALUES ('PRD', 'PRODUKSI', 1), "
        "('GDG', 'GUDANG', 1);"
        "INSERT INTO korvan_db3.menu_tipe VALUES ('ADMIN', 'Administrator');"
        "INSERT INTO korvan_db3.menu_tipe_detail (tipe, nama_component, nama_menu, lvl, "
        "hak_browse, "
        "hak_input, hak_export, hak_design) VALUES "
        "('ADMIN', 'ipeMenu1', 'Tipe Menu', 1, '1', '1', '1', '1'), "
        "('ADMIN', 'OtoritasUser1', 'Otoritas User', 1, '1', '1', '1', '1');"));
    // Ties the admin login to the ADMIN type and the PRD division; setOwnRights later updates this
    // login's vuser_menu rows.
    m_db->exec(
        QStringLiteral(
            "INSERT INTO korvan_db3.vuser (vuser, tipe, kd_div) VALUES ('%1', 'ADMIN', 'PRD')")
            .arg(m_adm));
    m_dm = std::make_unique<TDMFrm>(nullptr, m_appDir.path());
    QString error;
    QVERIFY2(m_dm->connectSession(m_adm, kPassword, QStringLiteral("MLPROD"), &error),
             qPrintable(error));
    // After logon the rights read through DMFrm must hold exactly the two ADMIN entries; any other
    // count means the seed above did not take.
    QVERIFY2(m_dm->OSAfterLogOn(), qPrintable(m_dm->lastError().text()));
    QCOMPARE(DMFrm->QMenuUser->recordCount(), 2);
}

// Windows go first, then the session, then the database, and the roles are dropped last, once no
// connection logged on as them remains.
void TestAdminWindows::cleanupTestCase() {
    m_mdi.reset();
    m_dm.reset();
    m_db.reset();
    dropLogins(m_roles);
}

// Clearing the registry keeps a window from an earlier test from being found and brought forward.
// The rights are reset here because inputRightApplies lowers them.
void TestAdminWindows::init() {
    WindowRegistry::clear();
    AccessWindows::registerOpeners();
    m_mdi = std::make_unique<QMdiArea>();
    m_mdi->resize(1100, 760);
    m_mdi->show();
    setOwnRights(QStringLiteral("1"), QStringLiteral("1"));
}

// The recorder swallows any question or message raised while windows with unsaved records close.
// Flushing deferred deletes destroys the forms before the next test's registry is built.
void TestAdminWindows::cleanup() {
    MessageRecorder rec;
    m_mdi->closeAllSubWindows();
    m_mdi.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opens with the catalog's caption and the current MDI area as parent.
template <class W> W* TestAdminWindows::open(const QString& component) {
    const MenuCatalog::Entry* entry = MenuCatalog::find(component);
    return entry ? qobject_cast<W*>(WindowRegistry::open(*entry, entry->caption, m_mdi.get()))
                 : nullptr;
}

// Applies the two rights to every menu row of the admin login at once, using bound values.
void TestAdminWindows::setOwnRights(const QVariant& browse, const QVariant& input) {
    QVERIFY(
        run(m_db->superuser(),
            QStringLiteral(
                "UPDATE korvan_db3.vuser_menu SET hak_browse = ?, hak_input = ? WHERE vuser = ?"),
            {browse, input, m_adm})
            .ok);
    // Reopening the login's rights dataset is what makes windows opened afterwards see the new
    // values; windows already open are not re-read.
    QVERIFY(DMFrm->QMenuUser->open());
}

QVariant TestAdminWindows::value(const QString& sql, const QVariantList& binds) {
    return scalar(m_db->superuser(), sql, binds);
}

// Entries of every type and rights rows of every user, one line each.
QString TestAdminWindows::rightsDump(const QString& where) {
    // An empty condition leaves the query unfiltered, covering every type.
    const QString filter = where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where;
    // One line per detail row in imenu order, with the columns joined by '|' as rows() does
    // elsewhere, ending with that entry's user rows as vuser:ivuser_menu:rights joined by commas.
    // coalesce keeps a null right from blanking the whole aggregated item.
    return rows(m_db->superuser(),
                QStringLiteral(
                    "SELECT d.tipe, d.imenu, d.nama_component, d.nama_menu, d.lvl, d.hak_browse, "
                    "d.hak_input, d.hak_export, d.hak_design, "
                    "(SELECT string_agg(u.vuser || ':' || u.ivuser_menu || ':' || "
                    "coalesce(u.hak_browse, '') "
                    "|| coalesce(u.hak_input, '') || coalesce(u.hak_export, '') || "
                    "coalesce(u.hak_design, ''), "
                    "',' ORDER BY u.vuser) FROM korvan_db3.vuser_menu u WHERE u.imenu = d.imenu) "
                    "FROM korvan_db3.menu_tipe_detail d%1 ORDER BY d.imenu")
                    .arg(filter))
        .join(QLatin1Char('\n'));
}

// The type gets the description "Tipe " plus its name; printEntryList looks for "Tipe CETAK" on
// the printed page.
void TestAdminWindows::makeType(const QString& tipe, const QStringList& users) {
    QSqlDatabase su = m_db->superuser();
    QVERIFY(run(su, QStringLiteral("INSERT INTO korvan_db3.menu_tipe VALUES (?, ?)"),
                {tipe, QStringLiteral("Tipe ") + tipe})
                .ok);
    // Builds the type's entries from the JSON of the window's own menu, so every entry carries all
    // four rights, as buatMenuBuildsFromTheMainMenu checks.
    QVERIFY(run(su, QStringLiteral("SELECT korvan_db3.proc_buat_menu_tipe(?, cast(? as jsonb))"),
                {tipe, TTipeMenuFrm::menuJson()})
                .ok);
    // Each listed user is placed in the type with division PRD; later tests expect these users to
    // own rights rows for the type's entries.
    for (const QString& u : users)
        QVERIFY(run(su,
                    QStringLiteral(
                        "INSERT INTO korvan_db3.vuser (vuser, tipe, kd_div) VALUES (?, ?, 'PRD')"),
                    {u, tipe})
                    .ok);
}

// --- opening -------------------------------------------------------------------------------

void TestAdminWindows::oneWindowEachBroughtForward_data() {
    // The expected title is the window's own, which for the user-rights window is not the
    // "Otoritas User" name the seed gives its entry.
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("caption");
    QTest::addRow("menu types") << "ipeMenu1"
                                << "Tipe Menu";
    QTest::addRow("user rights") << "OtoritasUser1"
                                 << "Hak Menu";
}

// Opening once checks the title, the upper-cased header, the browse tab chosen first, and a status
// line beginning with the record count label.
void TestAdminWindows::oneWindowEachBroughtForward() {
    QFETCH(QString, component);
    QFETCH(QString, caption);
    MessageRecorder rec;
    QPointer<AdminForm> first = open<AdminForm>(component);
    QVERIFY(first);
    QCOMPARE(first->windowTitle(), caption);
    QCOMPARE(first->LblHeader->text(), caption.toUpper());
    QCOMPARE(first->PageControl->currentIndex(), int(AdminForm::BrowseTab));
    QVERIFY(first->LblStatus->text().startsWith(QStringLiteral("Data : ")));

    // Another window comes forward; the entry again brings the same one back.
    QMdiSubWindow* other = m_mdi->addSubWindow(new QWidget);
    other->show();
    m_mdi->setActiveSubWindow(other);
    QCOMPARE(open<AdminForm>(component), first.data());
    QCOMPARE(m_mdi->activeSubWindow()->widget(), first.data());
    QCOMPARE(m_mdi->subWindowList().size(), 2);

    // Closed by its own button, it leaves no empty frame behind and can be opened anew.
    first->BtnCloseBrowse->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY(!first);
    // Only the plain sub-window remains, so the MDI frame was removed along with the form.
    QTRY_COMPARE(m_mdi->subWindowList().size(), 1);
    QPointer<AdminForm> again = open<AdminForm>(component);
    QVERIFY(again);
    // No message or question appeared during any of the opening and closing.
    QVERIFY(rec.messages.isEmpty());
}

// Each row sets the admin login's browse and input rights before its window opens; the users "no
// browse" row withholds input as well.
void TestAdminWindows::inputRightApplies_data() {
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("browse");
    QTest::addColumn<QString>("input");
    QTest::addRow("types, input") << "ipeMenu1"
                                  << "1"
                                  << "1";
    QTest::addRow("types, no input") << "ipeMenu1"
                                     << "1"
                                     << "0";
    QTest::addRow("types, no browse") << "ipeMenu1"
                                      << "0"
                                      << "1";
    QTest::addRow("users, input") << "OtoritasUser1"
                                  << "1"
                                  << "1";
    QTest::addRow("users, no input") << "OtoritasUser1"
                                     << "1"
                                     << "0";
    QTest::addRow("users, no browse") << "OtoritasUser1"
                                      << "0"
                                      << "0";
}

void TestAdminWindows::inputRightApplies() {
    QFETCH(QString, component);
    QFETCH(QString, browse);
    QFETCH(QString, input);
    // Only the text "1" counts as an input right; "0" withholds it.
    const bool canInput = input == u"1";
    setOwnRights(browse, input);
    MessageRecorder rec;
    AdminForm* w = open<AdminForm>(component);
    // Even with browse withheld the window opens; the rights only govern what can be changed.
    QVERIFY(w); // a window is never refused
    QCOMPARE(w->hakInput(), canInput);
    // Without input both datasets are read-only and the new, save, delete and build buttons are
    // disabled.
    QCOMPARE(w->QMaster->isReadOnly(), !canInput);
    QCOMPARE(w->QDetail->isReadOnly(), !canInput);
    QCOMPARE(w->BtnNew->isEnabled(), canInput);
    QCOMPARE(w->BtnSave->isEnabled(), canInput);
    QCOMPARE(w->BtnDelete->isEnabled(), canInput);
    QCOMPARE(w->findChild<QPushButton*>(QStringLiteral("BtnBuatMenu"))->isEnabled(), canInput);

    // Without input right the own rights cannot be raised through the window.
    w->QBrowse->locate(component == u"ipeMenu1" ? QStringLiteral("TIPE") : QStringLiteral("VUSER"),
                       component == u"ipeMenu1" ? QStringLiteral("ADMIN") : m_adm);
    w->showTab(AdminForm::InputTab);
    QVERIFY(w->QDetail->recordCount() > 0);
    const QString before = rightsDump();
    // Row 0 of the rights grid, HAK_DESIGN column. toggle and newRecord return whether they acted,
    // so both must mirror canInput.
    const QModelIndex cell =
        w->wwDBGrid1->model()->index(0, w->wwDBGrid1->columnOfField(QStringLiteral("HAK_DESIGN")));
    QCOMPARE(RightsGrid::toggle(*w->wwDBGrid1, cell), canInput);
    QCOMPARE(w->newRecord(), canInput);
    // Discards the new record that newRecord may have started, so only the toggle can have changed
    // the database.
    w->cancelRecord();
    // A toggle is written at once, as rightsGridTogglesAndShades shows, so with input the dump
    // already differs and without input it must match exactly.
    if (!canInput)
        QCOMPARE(rightsDump(), before);
    else
        QVERIFY(rightsDump() != before);
    QVERIFY(rec.messages.isEmpty());
}

// --- menu types ------------------------------------------------------------------------------

void TestAdminWindows::buatMenuBuildsFromTheMainMenu_data() {
    // Each row names a catalog component with the nama_menu and lvl the built LENGKAP type must
    // give it.
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("lvl");
    QTest::addRow("a menu") << "File1"
                            << "File" << 0;
    QTest::addRow("File entry") << "ipeMenu1"
                                << "Tipe Menu" << 1;
    QTest::addRow("separator") << "N1"
                               << "-" << 1;
    QTest::addRow("hidden File entry") << "UnpostNota1"
                                       << "Unpost Nota" << 1;
    QTest::addRow("first Master entry") << "N00KonstruksiSarung1"
                                        << "00. Konstruksi Sarung" << 0;
    QTest::addRow("other Master entry") << "BahanBakuBenang2"
                                        << "10. WIP SoftCone" << 1;
    QTest::addRow("submenu at depth two") << "Penerimaan1"
                                          << "Penerimaan" << 0;
    QTest::addRow("entry at depth three") << "HasilProduksiCelup1"
                                          << "881. Hasil Produksi Celup" << 0;
    QTest::addRow("hidden submenu entry") << "erimaKain1"
                                          << "810. Terima Order" << 0;
    QTest::addRow("report") << "LaporanProduksi1"
                            << "Laporan Produksi Dept Dyeing" << 0;
    QTest::addRow("Window entry, fixed accelerator") << "ileHorizontally1"
                                                     << "Tile Horizontally" << 1;
    QTest::addRow("Window menu") << "Window1"
                                 << "Window" << 0;
}

void TestAdminWindows::buatMenuBuildsFromTheMainMenu() {
    QFETCH(QString, component);
    QFETCH(QString, name);
    QFETCH(int, lvl);
    // The type is built only on the first data row; the flag survives across rows, and init and
    // cleanup run for each row, so later rows only query the stored LENGKAP entries.
    static bool built = false;
    if (!built) {
        MessageRecorder rec;
        auto* w = open<TTipeMenuFrm>(QStringLiteral("ipeMenu1"));
        QVERIFY(w);
        // newRecord switches to the input tab; the typed name and description are saved by
        // buatMenu before it builds the entries.
        QVERIFY(w->newRecord());
        QCOMPARE(w->PageControl->currentIndex(), int(AdminForm::InputTab));
        QTest::keyClicks(w->EdTipe, QStringLiteral("LENGKAP"));
        QTest::keyClicks(w->EdKeterangan, QStringLiteral("Semua menu"));
        QVERIFY(w->buatMenu());
        // For a type with no entries yet there is neither a question nor a message; both lists are
        // printed if that fails.
        QVERIFY2(rec.messages.isEmpty() && rec.questions.isEmpty(),
                 qPrintable(rec.messages.join(u'|') + rec.questions.join(u'|')));
        QCOMPARE(value(QStringLiteral(
                           "SELECT keterangan FROM korvan_db3.menu_tipe WHERE tipe = 'LENGKAP'"))
                     .toString(),
                 QStringLiteral("Semua menu"));
        // Every element of the menu once, in menu order, every right given.
        QStringList expected;
        // The expected component list is the catalog in its own order, which the imenu order of
        // the stored rows must reproduce one for one.
        for (const MenuCatalog::Entry& e : MenuCatalog::entries())
            expected << e.componentName;
        QCOMPARE(rows(m_db->superuser(),
                      QStringLiteral("SELECT nama_component FROM korvan_db3.menu_tipe_detail "
                                     "WHERE tipe = 'LENGKAP' ORDER BY imenu")),
                 expected);
        // The row comparison counts every entry whose four rights are not all '1'; the count must
        // be zero.
        QCOMPARE(
            value(
                QStringLiteral(
                    "SELECT count(*) FROM korvan_db3.menu_tipe_detail WHERE tipe = 'LENGKAP' "
                    "AND (hak_browse, hak_input, hak_export, hak_design) <> ('1', '1', '1', '1')"))
                .toInt(),
            0);
        QCOMPARE(w->QDetail->recordCount(), expected.size());
        shot(w, QStringLiteral("tipemenu-input"));
        built = true;
    }
    // Exactly one stored row per component, joined by rows() as "name|lvl"; for example the Window
    // menu gives "Window|0".
    QCOMPARE(rows(m_db->superuser(),
                  QStringLiteral("SELECT nama_menu, lvl::int FROM korvan_db3.menu_tipe_detail "
                                 "WHERE tipe = 'LENGKAP' AND nama_component = ?"),
                  {component}),
             QStringList{name + QStringLiteral("|") + QString::number(lvl)});
}

void TestAdminWindows::buatMenuAnsweredNoChangesNothing() {
    // Warna1 is changed so that a rebuild would visibly restore it; after a No answer the dump,
    // this row included, must not change.
    makeType(QStringLiteral("TIDAK"), {QStringLiteral("tidak_user")});
    QVERIFY(
        run(m_db->superuser(),
            QStringLiteral("UPDATE korvan_db3.menu_tipe_detail SET nama_menu = 'lama', "
                           "hak_export = '0' WHERE tipe = 'TIDAK' AND nama_component = 'Warna1'"))
            .ok);
    const QString before = rightsDump();
    MessageRecorder rec;
    // The recorder answers the next question with this value; the question text is checked below.
    rec.answers << false;
    auto* w = open<TTipeMenuFrm>(QStringLiteral("ipeMenu1"));
    QVERIFY(w->QBrowse->locate(QStringLiteral("TIPE"), QStringLiteral("TIDAK")));
    w->showTab(AdminForm::InputTab);
    // Declined, buatMenu returns false and asks exactly one question with no further message.
    QVERIFY(!w->buatMenu());
    QCOMPARE(rec.questions, QStringList{QStringLiteral("Detail sudah ada, hapus dan buat lagi ?")});
    QVERIFY(rec.messages.isEmpty());
    QCOMPARE(rightsDump(), before);
}

void TestAdminWindows::rebuildKeepsUsersRights() {
    // Two users in OPR let the test tell a user's own edited rights apart from the rights a
    // rebuild hands out.
    makeType(QStringLiteral("OPR"), {QStringLiteral("budi"), QStringLiteral("ani")});
    QSqlDatabase su = m_db->superuser();
    // A user's own rights, and a type that no longer matches the menu: a renamed and moved
    // entry, one missing, one the menu does not have, one twice.
    QVERIFY(
        run(su,
            QStringLiteral(
                "UPDATE korvan_db3.vuser_menu u SET hak_input = '0', hak_export = '0' FROM "
                "korvan_db3.menu_tipe_detail d "
                "WHERE d.imenu = u.imenu AND u.vuser = 'budi' AND d.nama_component = 'HasilMesin1';"
                "UPDATE korvan_db3.menu_tipe_detail SET nama_menu = 'lama', lvl = 4, hak_design = "
                "'0' "
                "WHERE tipe = 'OPR' AND nama_component = 'HasilMesin1';"
                "DELETE FROM korvan_db3.menu_tipe_detail WHERE tipe = 'OPR' AND nama_component = "
                "'Warna1';"
                "INSERT INTO korvan_db3.menu_tipe_detail (tipe, nama_component, nama_menu, lvl) "
                "VALUES ('OPR', 'Hilang1', 'Hilang', 0), ('OPR', 'Divisi1', 'Divisi', 1);"))
            .ok);
    // Entries the setup left alone; their dump lines must come out identical, keys and users' rows
    // included.
    const QString kept = QStringLiteral(
        "d.tipe = 'OPR' AND d.nama_component NOT IN ('HasilMesin1', 'Warna1', 'Divisi1')");
    const QString keptBefore = rightsDump(kept);
    // The entry's key, which the rebuild must keep for budi's row to survive.
    const qint64 hasilMesin =
        value(QStringLiteral("SELECT imenu FROM korvan_db3.menu_tipe_detail WHERE tipe = 'OPR' "
                             "AND nama_component = 'HasilMesin1'"))
            .toLongLong();
    // Budi's row key and his two lowered rights, joined by rows() as "key|0|0".
    const QString budiHasilMesin =
        rows(su,
             QStringLiteral("SELECT ivuser_menu, hak_input, hak_export FROM korvan_db3.vuser_menu "
                            "WHERE vuser = 'budi' AND imenu = ?"),
             {hasilMesin})
            .join(u';');
    // Snapshot of every other type, which the rebuild must leave untouched.
    const QString otherTypes = rightsDump(QStringLiteral("d.tipe <> 'OPR'"));

    MessageRecorder rec;
    // Yes to the rebuild question this time.
    rec.answers << true;
    auto* w = open<TTipeMenuFrm>(QStringLiteral("ipeMenu1"));
    QVERIFY(w->QBrowse->locate(QStringLiteral("TIPE"), QStringLiteral("OPR")));
    w->showTab(AdminForm::InputTab);
    QVERIFY(w->buatMenu());
    QCOMPARE(rec.questions, QStringList{QStringLiteral("Detail sudah ada, hapus dan buat lagi ?")});
    QVERIFY(rec.messages.isEmpty());

    // Entries that stayed: same keys, same rights, the users' rows untouched.
    const QStringList keptAfter = rightsDump(kept).split(u'\n');
    // Compared line by line so that a failure names the first entry that changed.
    for (int i = 0; i < keptAfter.size(); ++i)
        QCOMPARE(keptAfter.at(i), keptBefore.split(u'\n').value(i));
    // HasilMesin1 keeps its key and takes the menu's name and level 0, but its lowered design
    // right stays '0'.
    QCOMPARE(
        rows(su,
             QStringLiteral(
                 "SELECT imenu, nama_menu, lvl::int, hak_design FROM korvan_db3.menu_tipe_detail "
                 "WHERE tipe = 'OPR' AND nama_component = 'HasilMesin1'")),
        QStringList{QStringLiteral("%1|791. Hasil Mesin|0|0").arg(hasilMesin)});
    // Budi's row for that entry keeps its key and his own '0' rights for input and export.
    QCOMPARE(
        rows(su,
             QStringLiteral("SELECT ivuser_menu, hak_input, hak_export FROM korvan_db3.vuser_menu "
                            "WHERE vuser = 'budi' AND imenu = ?"),
             {hasilMesin})
            .join(u';'),
        budiHasilMesin);
    // The missing entry is back with every right, for the users too; the strange one is gone.
    QCOMPARE(rows(su, QStringLiteral(
                          "SELECT d.hak_browse || d.hak_input || d.hak_export || d.hak_design, "
                          "(SELECT string_agg(u.vuser || u.hak_input, ',' ORDER BY u.vuser) FROM "
                          "korvan_db3.vuser_menu u "
                          "WHERE u.imenu = d.imenu) FROM korvan_db3.menu_tipe_detail d "
                          "WHERE d.tipe = 'OPR' AND d.nama_component = 'Warna1'")),
             QStringList{QStringLiteral("1111|ani1,budi1")});
    // A count of 1 over the two names means the doubled Divisi1 collapsed to one row and Hilang1
    // is gone.
    QCOMPARE(
        value(QStringLiteral("SELECT count(*) FROM korvan_db3.menu_tipe_detail WHERE tipe = 'OPR' "
                             "AND nama_component IN ('Hilang1', 'Divisi1')"))
            .toInt(),
        1);
    // The type ends with exactly one entry per catalog element, and budi with one row per entry.
    QCOMPARE(
        value(QStringLiteral("SELECT count(*) FROM korvan_db3.menu_tipe_detail WHERE tipe = 'OPR'"))
            .toInt(),
        int(MenuCatalog::entries().size()));
    QCOMPARE(
        value(QStringLiteral("SELECT count(*) FROM korvan_db3.vuser_menu WHERE vuser = 'budi'"))
            .toInt(),
        int(MenuCatalog::entries().size()));
    // Other types' entries and users' rows are unchanged.
    QCOMPARE(rightsDump(QStringLiteral("d.tipe <> 'OPR'")), otherTypes);
    QCOMPARE(w->QDetail->recordCount(), int(MenuCatalog::entries().size()));
}

// KOSONG has a type row but no entries, which gives the empty-print case.
void TestAdminWindows::printEntryList() {
    QVERIFY(run(m_db->superuser(),
                QStringLiteral("INSERT INTO korvan_db3.menu_tipe VALUES ('KOSONG', 'tanpa menu')"))
                .ok);
    makeType(QStringLiteral("CETAK"));
    MessageRecorder rec;
    auto* w = open<TTipeMenuFrm>(QStringLiteral("ipeMenu1"));
    QVERIFY(w->QBrowse->locate(QStringLiteral("TIPE"), QStringLiteral("KOSONG")));
    w->showTab(AdminForm::InputTab);
    // With no entries printMenu returns null and shows only the "Tidak ada data!" message.
    QVERIFY(!w->printMenu());
    QCOMPARE(rec.messages, QStringList{QStringLiteral("Tidak ada data!")});

    rec.clear();
    QVERIFY(w->QBrowse->locate(QStringLiteral("TIPE"), QStringLiteral("CETAK")));
    // With entries it returns the preview; its first page must carry the header with the type
    // name, the description makeType stored, the column title, the first entry and a V mark for a
    // granted right.
    auto* preview = qobject_cast<report::ReportPreview*>(w->printMenu());
    QVERIFY(preview);
    QVERIFY(rec.messages.isEmpty());
    const QStringList first = preview->document().pages.first().texts();
    QVERIFY2(first.contains(QStringLiteral("TIPE MENU : CETAK")), qPrintable(first.join(u'\n')));
    QVERIFY(first.contains(QStringLiteral("Tipe CETAK")));
    QVERIFY(first.contains(QStringLiteral("NAMA MENU")));
    // The entry may appear with or without its level indent, so both forms are accepted.
    QVERIFY(first.contains(QStringLiteral("   Tipe Menu")) ||
            first.contains(QStringLiteral("Tipe Menu")));
    QVERIFY(first.contains(QStringLiteral("V")));
    preview->close();
}

void TestAdminWindows::rightsGridTogglesAndShades() {
    // Withholding browse on ipeMenu1 is what makes that row shaded; OtoritasUser1 keeps every
    // right and stays plain.
    makeType(QStringLiteral("WARNA"));
    QVERIFY(run(m_db->superuser(),
                QStringLiteral("UPDATE korvan_db3.menu_tipe_detail SET hak_browse = '0' "
                               "WHERE tipe = 'WARNA' AND nama_component = 'ipeMenu1'"))
                .ok);
    MessageRecorder rec;
    auto* w = open<TTipeMenuFrm>(QStringLiteral("ipeMenu1"));
    QVERIFY(w->QBrowse->locate(QStringLiteral("TIPE"), QStringLiteral("WARNA")));
    w->showTab(AdminForm::InputTab);
    DbGrid* grid = w->wwDBGrid1;
    // The grid shows the indented name and the four rights, with HAK_BROWSE titled "Lihat" and the
    // rights grouped under "HAK".
    QCOMPARE(grid->visibleFields().join(u',').toUpper(),
             QStringLiteral("CNAMA_MENU,HAK_BROWSE,HAK_INPUT,HAK_EXPORT,HAK_DESIGN"));
    QCOMPARE(grid->titleOf(QStringLiteral("HAK_BROWSE")), QStringLiteral("Lihat"));
    QCOMPARE(grid->groupOf(QStringLiteral("HAK_DESIGN")), QStringLiteral("HAK"));
    const int shaded =
        w->QDetail->find(QStringLiteral("NAMA_COMPONENT"), QStringLiteral("ipeMenu1"));
    const int plain =
        w->QDetail->find(QStringLiteral("NAMA_COMPONENT"), QStringLiteral("OtoritasUser1"));
    QVERIFY(shaded >= 0 && plain >= 0);
    // A level-1 entry shows with three leading blanks; level-0 entries such as "791. Hasil Mesin"
    // show none.
    QCOMPARE(w->QDetail->value(shaded, QStringLiteral("CNAMA_MENU")).toString(),
             QStringLiteral("   Tipe Menu"));
    // The plain row is scrolled into view and the current cell moved three rows past it, so the
    // current-row highlight does not cover that row; processEvents paints before the grab.
    grid->scrollTo(grid->model()->index(plain, 0));
    grid->setCurrentIndex(grid->model()->index(plain + 3, 0));
    QApplication::processEvents();
    shot(w, QStringLiteral("tipemenu-grid"));

    // What a person sees: the shaded row dark grey with red rights, the others in the grid's
    // colours; a granted right as a checked box.
    const QImage image = grid->viewport()->grab().toImage();
    // Samples two pixels inside each cell's top-left corner, hitting the background rather than
    // the text or the grid lines.
    auto colourAt = [&](int row, const QString& field) {
        const QRect r = grid->visualRect(grid->model()->index(row, grid->columnOfField(field)));
        return image.pixelColor(r.topLeft() + QPoint(2, 2));
    };
    QCOMPARE(colourAt(shaded, QStringLiteral("CNAMA_MENU")), RightsGrid::shadeColor());
    QCOMPARE(colourAt(shaded, QStringLiteral("HAK_INPUT")), RightsGrid::shadeRightColor());
    QVERIFY(colourAt(plain, QStringLiteral("CNAMA_MENU")) != RightsGrid::shadeColor());
    QVERIFY(colourAt(plain, QStringLiteral("HAK_INPUT")) != RightsGrid::shadeRightColor());

    // A click toggles and saves at once; the space bar toggles back.
    const QModelIndex cell =
        grid->model()->index(plain, grid->columnOfField(QStringLiteral("HAK_EXPORT")));
    const QString stored =
        QStringLiteral("SELECT hak_export FROM korvan_db3.menu_tipe_detail WHERE tipe = 'WARNA' "
                       "AND nama_component = 'OtoritasUser1'");
    // A click on a granted export box stores '0' at once and leaves the detail in Browse, with no
    // pending edit.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    QCOMPARE(value(stored).toString(), QStringLiteral("0"));
    QCOMPARE(w->QDetail->state(), DataSet::State::Browse);
    grid->setCurrentIndex(cell);
    // Space on the current cell toggles the same right back to '1'.
    QTest::keyClick(grid, Qt::Key_Space);
    QCOMPARE(value(stored).toString(), QStringLiteral("1"));
    // Unshading follows the browse right.
    const QModelIndex lihat =
        grid->model()->index(shaded, grid->columnOfField(QStringLiteral("HAK_BROWSE")));
    // Granting browse to the shaded row removes its shading.
    QVERIFY(RightsGrid::toggle(*grid, lihat));
    QVERIFY(!RightsGrid::isShaded(*w->QDetail, shaded));
    // The name is not a right: nothing happens.
    QVERIFY(!RightsGrid::toggle(
        *grid, grid->model()->index(plain, grid->columnOfField(QStringLiteral("CNAMA_MENU")))));
    QVERIFY(rec.messages.isEmpty());
}

void TestAdminWindows::enteringTheGridSavesTheRecord() {
    MessageRecorder rec;
    auto* w = open<TTipeMenuFrm>(QStringLiteral("ipeMenu1"));
    // An active window is needed for the focus changes below to reach the widgets on the offscreen
    // platform.
    QApplication::setActiveWindow(m_mdi.get());
    QVERIFY(w->newRecord());
    // ADMIN already exists, so saving the master fails when the grid is entered.
    QTest::keyClicks(w->EdTipe, QStringLiteral("ADMIN")); // taken already
    QVERIFY(!w->enterDetailGrid());
    // Two messages, the second being the window's common master error text; the record stays in
    // insert with the typed text kept.
    QCOMPARE(rec.messages.size(), 2);
    QCOMPARE(rec.messages.last(), AdminForm::masterErrorText());
    QCOMPARE(w->QMaster->state(), DataSet::State::Insert);
    QCOMPARE(w->EdTipe->text(), QStringLiteral("ADMIN"));

    rec.clear();
    w->EdTipe->clear();
    // A fresh name, then focus moves to the grid; QTRY waits for the save the focus change
    // triggers.
    QTest::keyClicks(w->EdTipe, QStringLiteral("GRID"));
    w->wwDBGrid1->setFocus();
    QTRY_COMPARE(w->QMaster->state(), DataSet::State::Browse);
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM korvan_db3.menu_tipe WHERE tipe = 'GRID'"))
                 .toInt(),
             1);
    // After the save the browse list stands on the new type.
    QCOMPARE(w->QBrowse->text(QStringLiteral("TIPE")), QStringLiteral("GRID"));
    QVERIFY(rec.messages.isEmpty());
    // A new entry of the type takes its TIPE.
    QVERIFY(w->QDetail->append());
    QVERIFY(w->QDetail->setValue(QStringLiteral("NAMA_COMPONENT"), QStringLiteral("Baru1")));
    QVERIFY(w->QDetail->post());
    QCOMPARE(
        value(QStringLiteral(
                  "SELECT tipe FROM korvan_db3.menu_tipe_detail WHERE nama_component = 'Baru1'"))
            .toString(),
        QStringLiteral("GRID"));
}

void TestAdminWindows::fontAndSpacingAreShared() {
    auto* types = open<TTipeMenuFrm>(QStringLiteral("ipeMenu1"));
    auto* users = open<THakMenuFrm>(QStringLiteral("OtoritasUser1"));
    // Font size and row spacing set on the type window must reach both grids of both windows.
    types->SpinFont1->setValue(11);
    types->Spasi2->spinBox()->setValue(150);
    for (AdminForm* w : {static_cast<AdminForm*>(types), static_cast<AdminForm*>(users)})
        for (DbGrid* g : {w->wwDBGrid1, w->wwDBGrid2}) {
            QCOMPARE(g->gridFont().pointSize(), 11);
            QCOMPARE(g->rowHeightPercent(), 150);
        }
    // The user window's spin boxes follow too, through its SpinFont2 and Spasi1.
    QCOMPARE(users->SpinFont2->value(), 11);
    QCOMPARE(users->Spasi1->spinBox()->value(), 150);
    // A window opened later starts from them; nothing is written to the appearance file.
    users->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* again = open<THakMenuFrm>(QStringLiteral("OtoritasUser1"));
    QCOMPARE(again->wwDBGrid2->gridFont().pointSize(), 11);
    QVERIFY(!QFile::exists(DMFrm->LayoutIni));
    // Changes on the other pair of spin boxes reach the reopened window as well.
    types->SpinFont2->setValue(8);
    types->Spasi1->spinBox()->setValue(100);
    QCOMPARE(again->wwDBGrid1->rowHeightPercent(), 100);
}

// --- users -----------------------------------------------------------------------------------

void TestAdminWindows::newUserStartsEmptyAndNeedsNameTypeAndDivision() {
    // The user lama gives the window a record with rights rows to show before a new record is
    // started.
    makeType(QStringLiteral("BARU"), {QStringLiteral("lama")});
    MessageRecorder rec;
    auto* w = open<THakMenuFrm>(QStringLiteral("OtoritasUser1"));
    QApplication::setActiveWindow(m_mdi.get());
    QVERIFY(w->QBrowse->locate(QStringLiteral("VUSER"), QStringLiteral("lama")));
    w->showTab(AdminForm::InputTab);
    QVERIFY(w->QDetail->recordCount() > 0);

    // A new record left untouched is dropped without a word when the record is left.
    QVERIFY(w->newRecord());
    QVERIFY(w->refreshBrowse());
    QVERIFY(rec.messages.isEmpty());
    QCOMPARE(w->QMaster->state(), DataSet::State::Browse);

    // The new record shows nothing of the user shown before.
    QVERIFY(w->newRecord());
    QCOMPARE(w->QDetail->recordCount(), 0);
    for (QLineEdit* e : {w->EdVuser, w->EdTipe, w->EdDivisi})
        QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
    QVERIFY(w->LblKeterangan->text().isEmpty() && w->LblNamaDivisi->text().isEmpty());

    const QString countSql = QStringLiteral("SELECT count(*) FROM korvan_db3.vuser");
    const int users = value(countSql).toInt();
    struct Case {
        QString name, tipe, divisi, message;
    };
    // Each case lists name, type and division as typed, and the only message expected; a name with
    // capitals and a blank meets the user-name rule, and the unknown type or division is echoed in
    // the message.
    const QList<Case> refused = {
        {"", "", "", "Nama User harus diisi !"},
        {"Wati Santoso", "BARU", "PRD", THakMenuFrm::userNameRuleText()},
        {"wati", "", "PRD", "Tipe harus diisi !"},
        {"wati", "ENTAH", "PRD", "Tipe ENTAH tidak ada !"},
        {"wati", "BARU", "", "Hak Divisi harus diisi !"},
        {"wati", "BARU", "9';x", "Divisi 9';x tidak ada !"},
    };
    // Selecting, then Backspace, then typing changes the field the way a person would, so an empty
    // text also empties the record's value.
    auto type = [](QLineEdit* e, const QString& text) {
        // As a person does it, so that emptying the field empties the record's value as well.
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
    };
    for (const Case& c : refused) {
        rec.clear();
        type(w->EdVuser, c.name);
        type(w->EdTipe, c.tipe);
        type(w->EdDivisi, c.divisi);
        // Clicking into the rights grid saves the record first: refused, it stays as typed.
        w->EdVuser->setFocus();
        w->wwDBGrid1->setFocus();
        QVERIFY2(rec.messages == QStringList{c.message}, qPrintable(rec.messages.join(u'|')));
        // And so does the save button.
        QVERIFY(!w->saveRecord());
        QCOMPARE(rec.messages, QStringList(2, c.message));
        QCOMPARE(w->QMaster->state(), DataSet::State::Insert);
        QCOMPARE(w->EdVuser->text(), c.name);
        QCOMPARE(value(countSql).toInt(), users);
    }

    rec.clear();
    // All three valid, so the focus move into the grid saves wati with BARU and PRD.
    type(w->EdVuser, QStringLiteral("wati"));
    type(w->EdTipe, QStringLiteral("BARU"));
    type(w->EdDivisi, QStringLiteral("PRD"));
    w->EdVuser->setFocus();
    w->wwDBGrid1->setFocus();
    QTRY_COMPARE(w->QMaster->state(), DataSet::State::Browse);
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join(u'|')));
    QCOMPARE(value(QStringLiteral("SELECT tipe || '|' || kd_div FROM korvan_db3.vuser "
                                  "WHERE vuser = 'wati'"))
                 .toString(),
             QStringLiteral("BARU|PRD"));
    // Its own rights rows now, from its type.
    QCOMPARE(
        w->QDetail->recordCount(),
        value(QStringLiteral("SELECT count(*) FROM korvan_db3.vuser_menu WHERE vuser = 'wati'"))
            .toInt());
    QVERIFY(w->QDetail->recordCount() > 0);
    QCOMPARE(w->QDetail->text(QStringLiteral("VUSER")), QStringLiteral("wati"));
}

void TestAdminWindows::userListSortsByKnownColumnsOnly() {
    // A1 and B1 give zaki and agus different types; mira has neither type nor division.
    makeType(QStringLiteral("A1"), {QStringLiteral("zaki")});
    makeType(QStringLiteral("B1"), {QStringLiteral("agus")});
    QVERIFY(run(m_db->superuser(),
                QStringLiteral("INSERT INTO korvan_db3.vuser (vuser) VALUES ('mira')"))
                .ok);
    MessageRecorder rec;
    auto* w = open<THakMenuFrm>(QStringLiteral("OtoritasUser1"));
    // Other tests add users to the same list, so only these three are kept, in the list's order.
    auto users = [&] {
        QStringList out;
        for (int r = 0; r < w->QBrowse->recordCount(); ++r)
            out << w->QBrowse->value(r, QStringLiteral("VUSER")).toString();
        return out.filter(QRegularExpression(QStringLiteral("^(zaki|agus|mira)$")));
    };
    // A user without a division is listed too.
    QCOMPARE(users(), QStringList({"agus", "mira", "zaki"}));
    QCOMPARE(w->wwDBGrid2->visibleFields().join(u',').toUpper(),
             QStringLiteral("VUSER,TIPE,KETERANGAN"));
    QCOMPARE(w->wwDBGrid2->titleOf(QStringLiteral("VUSER")), QStringLiteral("USER"));

    // A click on the title of TIPE orders by it.
    QHeaderView* header = w->wwDBGrid2->horizontalHeader();
    const int section = w->wwDBGrid2->columnOfField(QStringLiteral("TIPE"));
    // Clicks ten pixels into the TIPE header section: A1 before B1, and mira with no type last.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(section) + 10, header->height() / 2));
    QCOMPARE(users(), QStringList({"zaki", "agus", "mira"}));
    // A known list column given in lower case is accepted as an order.
    QVERIFY(w->sortBrowse(QStringLiteral("keterangan")));
    QCOMPARE(w->QBrowse->value(0, QStringLiteral("KETERANGAN")).toString(),
             QStringLiteral("PRODUKSI"));

    // Only the list's own columns become an order.
    const QStringList before = users();
    // A text with a statement and a column the list does not show are both refused and leave the
    // order as it was.
    QVERIFY(!w->sortBrowse(QStringLiteral("vuser; drop table korvan_db3.vuser")));
    QVERIFY(!w->sortBrowse(QStringLiteral("nama_divisi")));
    QCOMPARE(users(), before);
    QVERIFY(rec.messages.isEmpty());
    // The user table still holds rows after the refused statement text.
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM korvan_db3.vuser")).toInt() > 0, true);
    shot(w, QStringLiteral("hakmenu-browse"));
}

void TestAdminWindows::usersGetRowsFromTheirType() {
    // GUDANG has the whole menu; KECIL has just two entries with mixed rights.
    makeType(QStringLiteral("GUDANG"));
    QVERIFY(
        run(m_db->superuser(),
            QStringLiteral("INSERT INTO korvan_db3.menu_tipe VALUES ('KECIL', 'sedikit');"
                           "INSERT INTO korvan_db3.menu_tipe_detail (tipe, nama_component, "
                           "nama_menu, lvl, hak_browse, hak_input, hak_export, hak_design) VALUES "
                           "('KECIL', 'HasilMesin1', '791. Hasil Mesin', 0, '1', '0', '1', '0'), "
                           "('KECIL', 'Warna1', 'Warna', 1, '0', '0', '0', '0')"))
            .ok);
    MessageRecorder rec;
    auto* w = open<THakMenuFrm>(QStringLiteral("OtoritasUser1"));
    QVERIFY(w->newRecord());
    QTest::keyClicks(w->EdVuser, QStringLiteral("dedi"));
    // The type from its lookup, the division from the shared list.
    QVERIFY(w->openTipeLookup());
    QVERIFY(w->activeLookup()->search(QStringLiteral("KEC")));
    QVERIFY(w->activeLookup()->pick());
    QCOMPARE(w->EdTipe->text(), QStringLiteral("KECIL"));
    QCOMPARE(w->LblKeterangan->text(), QStringLiteral("sedikit"));
    QVERIFY(w->openDivisiLookup());
    QVERIFY(w->activeLookup()->search(QStringLiteral("GDG")));
    QVERIFY(w->activeLookup()->pick());
    QCOMPARE(w->EdDivisi->text(), QStringLiteral("GDG"));
    QCOMPARE(w->LblNamaDivisi->text(), QStringLiteral("GUDANG"));
    QVERIFY(w->saveRecord());
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join(u'|')));

    // A new user has the rows of the type, with its rights, shown at once.
    QCOMPARE(
        rows(m_db->superuser(), QStringLiteral("SELECT d.nama_component, u.hak_browse || "
                                               "u.hak_input || u.hak_export || u.hak_design "
                                               "FROM korvan_db3.vuser_menu u JOIN "
                                               "korvan_db3.menu_tipe_detail d ON d.imenu = u.imenu "
                                               "WHERE u.vuser = 'dedi' ORDER BY 1")),
        QStringList({"HasilMesin1|1010", "Warna1|0000"}));
    QCOMPARE(w->QDetail->recordCount(), 2);
    QCOMPARE(w->QBrowse->text(QStringLiteral("VUSER")), QStringLiteral("dedi"));
    QStringList names;
    for (int r = 0; r < w->QDetail->recordCount(); ++r)
        names << w->QDetail->value(r, QStringLiteral("CNAMA_MENU")).toString();
    // The detail shows both rows at once, Warna indented for level 1.
    QCOMPARE(names, QStringList({"791. Hasil Mesin", "   Warna"}));
    shot(w, QStringLiteral("hakmenu-input"));

    // Moved to another type: the rows of the new type replace the old.
    w->EdTipe->clear();
    QTest::keyClicks(w->EdTipe, QStringLiteral("GUDANG"));
    QVERIFY(w->saveRecord());
    QCOMPARE(
        value(QStringLiteral(
                  "SELECT count(*) FROM korvan_db3.vuser_menu u JOIN korvan_db3.menu_tipe_detail d "
                  "ON d.imenu = u.imenu WHERE u.vuser = 'dedi' AND d.tipe = 'GUDANG'"))
            .toInt(),
        int(MenuCatalog::entries().size()));
    QCOMPARE(
        value(QStringLiteral(
                  "SELECT count(*) FROM korvan_db3.vuser_menu u JOIN korvan_db3.menu_tipe_detail d "
                  "ON d.imenu = u.imenu WHERE u.vuser = 'dedi' AND d.tipe = 'KECIL'"))
            .toInt(),
        0);
    QCOMPARE(w->QDetail->recordCount(), int(MenuCatalog::entries().size()));
    // The first GUDANG row is the catalog's first entry, the level-0 "File" menu.
    QCOMPARE(w->QDetail->value(0, QStringLiteral("CNAMA_MENU")).toString(), QStringLiteral("File"));
    QVERIFY(rec.messages.isEmpty());
}

void TestAdminWindows::buatMenuOfUserAddsMissingRows() {
    makeType(QStringLiteral("ULANG"), {QStringLiteral("eko")});
    QSqlDatabase su = m_db->superuser();
    // Eko's HasilMesin1 row loses input and his Warna1 row is deleted.
    QVERIFY(
        run(su,
            QStringLiteral(
                "UPDATE korvan_db3.vuser_menu u SET hak_input = '0' FROM "
                "korvan_db3.menu_tipe_detail d "
                "WHERE d.imenu = u.imenu AND u.vuser = 'eko' AND d.nama_component = 'HasilMesin1';"
                "DELETE FROM korvan_db3.vuser_menu u USING korvan_db3.menu_tipe_detail d "
                "WHERE d.imenu = u.imenu AND u.vuser = 'eko' AND d.nama_component = 'Warna1'"))
            .ok);
    // Joins each component with eko's input right in imenu order; "HasilMesin10" is HasilMesin1
    // with input '0'.
    const QString mine = QStringLiteral(
        "SELECT string_agg(d.nama_component || u.hak_input, ',' ORDER BY d.imenu) "
        "FROM korvan_db3.vuser_menu u JOIN korvan_db3.menu_tipe_detail d ON d.imenu = u.imenu "
        "WHERE u.vuser = 'eko' AND d.nama_component IN ('HasilMesin1', 'Warna1')");
    MessageRecorder rec;
    // The first build question is answered No, the second Yes.
    rec.answers << false << true;
    auto* w = open<THakMenuFrm>(QStringLiteral("OtoritasUser1"));
    QVERIFY(w->QBrowse->locate(QStringLiteral("VUSER"), QStringLiteral("eko")));
    w->showTab(AdminForm::InputTab);
    const int shown = w->QDetail->recordCount();
    // Declined, nothing changes; accepted, only the missing Warna1 row comes back, with the type's
    // input '1', and HasilMesin1 keeps '0'.
    QVERIFY(!w->buatMenu());
    QCOMPARE(value(mine).toString(), QStringLiteral("HasilMesin10"));
    QVERIFY(w->buatMenu());
    // The same question is asked on both builds.
    QCOMPARE(rec.questions, QStringList(2, QStringLiteral("Menu sudah ada !, Buat baru lagi ?")));
    // The missing row is back; the edited one stays as edited.
    QCOMPARE(value(mine).toString(), QStringLiteral("Warna11,HasilMesin10"));
    QCOMPARE(w->QDetail->recordCount(), shown + 1);
    QVERIFY(rec.messages.isEmpty());
}

void TestAdminWindows::buatUserRefusesHostileNames_data() {
    // Every name here breaks the user-name rule in some way.
    QTest::addColumn<QString>("name");
    QTest::addRow("statement") << "x; drop table y";
    QTest::addRow("quote") << "x');drop table y;--";
    QTest::addRow("capitals") << "Budi";
    QTest::addRow("blank inside") << "budi santoso";
    QTest::addRow("trailing blank") << "tamu ";
    QTest::addRow("starts with a digit") << "1budi";
    QTest::addRow("hyphen") << "budi-santoso";
    QTest::addRow("quoted identifier") << "\"x\"";
}

void TestAdminWindows::buatUserRefusesHostileNames() {
    QFETCH(QString, name);
    QSqlDatabase su = m_db->superuser();
    // Table y is checked at the end to show that nothing typed as a name was run as a statement.
    QVERIFY(run(su, QStringLiteral("CREATE TABLE IF NOT EXISTS public.y (a int)")).ok);
    // The user row is recreated so that locate finds the name on every data row.
    QVERIFY(run(su, QStringLiteral("DELETE FROM korvan_db3.vuser WHERE vuser = ?"), {name}).ok);
    QVERIFY(run(su, QStringLiteral("INSERT INTO korvan_db3.vuser (vuser) VALUES (?)"), {name}).ok);
    // Roles are cluster-wide and other suites create theirs at the same time: look only for a
    // role the typed name could have produced.
    const QString madeRoles = QStringLiteral(
        "SELECT count(*) FROM pg_roles WHERE rolname IN (?, lower(?), btrim(lower(?)), "
        "substring(lower(?) from '^[a-z0-9_]*'))");
    const QVariantList nameBinds{name, name, name, name};
    QCOMPARE(value(madeRoles, nameBinds).toInt(), 0);
    const int users = value(QStringLiteral("SELECT count(*) FROM korvan_db3.vuser")).toInt();

    MessageRecorder rec;
    auto* w = open<THakMenuFrm>(QStringLiteral("OtoritasUser1"));
    QVERIFY(w->QBrowse->locate(QStringLiteral("VUSER"), name));
    w->showTab(AdminForm::InputTab);
    QCOMPARE(w->EdVuser->text(), name);
    // The button shows only the rule message: no password dialog, no question, no role and no new
    // user row.
    w->BtnBuatUser->click();
    QCOMPARE(rec.messages, QStringList{THakMenuFrm::userNameRuleText()});
    QVERIFY(!w->passwordDialog());
    QVERIFY(rec.questions.isEmpty());
    QCOMPARE(value(madeRoles, nameBinds).toInt(), 0);
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM korvan_db3.vuser")).toInt(), users);
    QCOMPARE(value(QStringLiteral("SELECT to_regclass('public.y') IS NOT NULL")).toBool(), true);
}

void TestAdminWindows::buatUserCreatesTheAccount() {
    // Roles are cluster-wide, so the database name's last 20 characters keep this account apart
    // from other suites; it is listed in m_roles before being created so that it is dropped at the
    // end.
    const QString name = QStringLiteral("akun_") + m_db->name().right(20);
    const QString password = QStringLiteral("Pertama-123");
    m_roles << name;
    QVERIFY(
        run(m_db->superuser(),
            QStringLiteral(
                "INSERT INTO korvan_db3.vuser (vuser, tipe, kd_div) VALUES (?, 'ADMIN', 'PRD')"),
            {name})
            .ok);
    MessageRecorder rec;
    auto* w = open<THakMenuFrm>(QStringLiteral("OtoritasUser1"));
    QVERIFY(w->QBrowse->locate(QStringLiteral("VUSER"), name));
    w->showTab(AdminForm::InputTab);
    w->BtnBuatUser->click();
    BuatUserDialog* dialog = w->passwordDialog();
    QVERIFY(dialog);
    // Both password fields hide their text.
    QCOMPARE(dialog->passwordEdit()->echoMode(), QLineEdit::Password);
    QCOMPARE(dialog->repeatEdit()->echoMode(), QLineEdit::Password);

    // Two different passwords: asked again, nothing created.
    QTest::keyClicks(dialog->passwordEdit(), password);
    QTest::keyClicks(dialog->repeatEdit(), QStringLiteral("lain"));
    dialog->okButton()->click();
    QCOMPARE(rec.messages, QStringList{QStringLiteral("Password tidak sama !")});
    QVERIFY(dialog->isVisible());
    QCOMPARE(
        value(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = ?"), {name}).toInt(),
        0);

    rec.clear();
    // Only the repeat field is typed again, so this step expects the mismatch to have left it
    // empty.
    QTest::keyClicks(dialog->repeatEdit(), password);
    dialog->okButton()->click();
    QCOMPARE(rec.messages, QStringList{QStringLiteral("User %1 sudah dibuat.").arg(name)});
    // The success message names the account and never contains the password.
    QVERIFY(!rec.messages.join(u' ').contains(password));
    // An operator account that logs on with the password the administrator typed; the server
    // holds only its verifier.
    QCOMPARE(value(QStringLiteral("SELECT pg_has_role(?, 'tarsel_operator', 'MEMBER')"), {name})
                 .toBool(),
             true);
    QCOMPARE(
        value(QStringLiteral("SELECT pg_has_role(?, 'tarsel_admin', 'MEMBER')"), {name}).toBool(),
        false);
    // pg_authid stores a SCRAM-SHA-256 verifier, and logging on with the typed password works.
    QVERIFY(value(QStringLiteral("SELECT rolpassword FROM pg_authid WHERE rolname = ?"), {name})
                .toString()
                .startsWith(QStringLiteral("SCRAM-SHA-256$")));
    QSqlDatabase account = m_db->connectAs(name, password, QStringLiteral("akun"));
    QVERIFY(account.isOpen());
    account.close();

    // The same account twice: the server's refusal as it is.
    rec.clear();
    w->BtnBuatUser->click();
    QVERIFY(w->passwordDialog());
    QTest::keyClicks(w->passwordDialog()->passwordEdit(), password);
    QTest::keyClicks(w->passwordDialog()->repeatEdit(), password);
    w->passwordDialog()->okButton()->click();
    QCOMPARE(rec.messages.size(), 1);
    QVERIFY2(rec.messages.first().contains(QStringLiteral("sudah ada")),
             qPrintable(rec.messages.first()));
}

QTEST_MAIN(TestAdminWindows)
#include "tst_access_windows.moc"
