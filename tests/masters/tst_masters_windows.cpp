// The master-data windows against a real server, through the real windows on the offscreen
// platform: items of every department (codes past 99999, two operators at once, refusals that
// keep what was typed), the lookup tables' dialogs, places and machines, transaction types and
// the SOP text of the documents, colours (hostile filter text, stamps of every saved row), the
// item overview, the label sheet decoded back from its PDF, and the input right.

#include "../db/DbHelpers.h"
#include "MessageRecorder.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "app/MenuCatalog.h"
#include "app/WindowRegistry.h"
#include "data/DMFrm.h"
#include "data/DataSet.h"
#include "documents/DocumentForm.h"
#include "masters/DaftarWarnaFrm.h"
#include "masters/JenisTransaksiFrm.h"
#include "masters/MasterTableDialog.h"
#include "masters/MasterWindows.h"
#include "masters/OrganisasiFrm.h"
#include "masters/OrganisasiItemFrm.h"
#include "masters/OrganisasiLokasiFrm.h"
#include "production/ProductionWindows.h"
#include "reports/ReportPreview.h"
#include "reports/ReportRenderer.h"
#include "widgets/DbGrid.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

using namespace dbtest;

namespace {

// The one password for the operator login; initTestCase uses it both to create the login and to
// open the window session, so the two must match.
const QString kPassword = QStringLiteral("opr-rahasia");

// Saves a PNG of the widget's top-level window when the PRODUKSI_SHOTS variable names a directory,
// using the name plus ".png" as the file name; when the variable is unset or empty it does
// nothing, so tests never depend on it.
void shot(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("PRODUKSI_SHOTS");
    if (!dir.isEmpty())
        w->window()->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The barcodes zbarimg reads in an image: "CODE-128:10.01076" lines.
QStringList decode(const QString& image) {
    // Runs zbarimg on one image and waits up to 60 s; on a timeout it returns one line that no
    // expected "CODE-..." list can contain, so the caller's comparison fails and prints that line.
    QProcess p;
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), image});
    if (!p.waitForFinished(60000))
        return {QStringLiteral("zbarimg did not finish")};
    // One decoded barcode per output line; empty lines are dropped and the list is sorted, so the
    // order in which symbols sit on the page never matters.
    QStringList out = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'),
                                                                        Qt::SkipEmptyParts);
    out.sort();
    return out;
}

// The PNG pages of a PDF at 300 dpi.
QStringList rasterize(const QString& pdf, const QString& prefix) {
    // Has pdftoppm write "<prefix>-N.png" files, then lists every PNG in the prefix's directory
    // whose name starts with the prefix's file name, sorted by name; callers sort what they
    // decode, so the lexical page order is harmless.
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), pdf, prefix});
    // A timeout or a non-zero exit gives an empty list, which callers treat as a failure (no
    // pages, or no decoded codes).
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QFileInfo info(prefix);
    QStringList pages;
    for (const QFileInfo& f :
         QDir(info.absolutePath()).entryInfoList({info.fileName() + QStringLiteral("*.png")},
                                                 QDir::Files, QDir::Name))
        pages << f.absoluteFilePath();
    return pages;
}

} // namespace

// Every slot runs against one database and one operator session made in initTestCase; init and
// cleanup give each slot a fresh MDI area, freshly registered window openers and the input right
// set back to '1'.
class TestMasterWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    // Runs before every test slot; slots that change seed rows put them back themselves, so later
    // slots still see the seeded counts (for example five colours).
    void init();
    void cleanup();

    void itemLifecycleInEachDepartment_data();
    void itemLifecycleInEachDepartment();
    void codeProposalIsNumeric();
    void twoOperatorsSameProposal();
    void refusalsKeepWhatWasTyped();
    void groupSubGroupBrandDialogs();
    void listSortsAndRefusesComputedColumns();
    void locationAndMachine();
    void divisionsAndItemKinds();
    void sopTextReachesTheDocumentWindow();
    void colourFilterTakesTextAsValue_data();
    void colourFilterTakesTextAsValue();
    void colourSaveWritesAndStampsEveryRow();
    void colourSortsBothWays();
    void overviewSortsTheClickedGrid();
    void labelSheetDecodes();
    void withoutInputRightNothingChanges();
    void usedItemKeptWithTheServersReason();
    void colourChangedMeanwhileIsNotOverwritten();

private:
    // Opens a window through its menu entry, as the menu would; gives nullptr if the component has
    // no catalog entry or the opened widget is not a W.
    template <class W> W* open(const QString& component);
    void setInputRight(const QString& value);
    // Reads one value as the superuser, so checks see the stored data whatever rights the operator
    // has at that moment.
    QVariant value(const QString& sql, const QVariantList& binds = {}) {
        return scalar(m_db->superuser(), sql, binds);
    }
    // A new item typed into the window: name, unit, group and sub-group picked.
    void typeNewItem(TOrganisasiItemFrm* w, const QString& name);

    // The test database; it is reset after the data module in cleanupTestCase, because the session
    // lives in the data module.
    std::unique_ptr<TestDb> m_db;
    // Application directory handed to the data module; it is created at construction, and
    // initTestCase refuses to go on if it could not be made.
    QTemporaryDir m_appDir;
    std::unique_ptr<TDMFrm> m_dm;
    // Recreated in init and destroyed in cleanup, so the windows of one slot never leak into the
    // next.
    std::unique_ptr<QMdiArea> m_mdi;
    // Every login made here; cleanupTestCase drops them after the database is gone.
    QStringList m_roles;
    QString m_opr;
};

// The order matters: the database and its service first, then the login, the seed rows, the
// operator's menu type and user row, and only then the session, which needs all of them.
void TestMasterWindows::initTestCase() {
    QVERIFY(m_appDir.isValid());
    m_db = std::make_unique<TestDb>(QStringLiteral("masterwin"));
    // The same service name is passed to connectSession below.
    m_db->useAsService(QStringLiteral("MLPROD"));
    m_opr = createLogin(*m_db, QStringLiteral("opr"), kPassword);
    m_roles << m_opr;
    // The seed fixes the numbers the tests expect: department 10 has items 10.01076 and 10.01077,
    // 21 has 21.01076, and 30 has 30.01076 and 30.09001, while 00 and 22 have none. Place 10 has
    // two sub-places and 21 has one. Of the five colours only X99 has isfixed '0'.
    const QStringList seed{
        QStringLiteral("INSERT INTO korvan_db3.divisi (kd_div, kd_parent, nama_divisi, lvl) VALUES "
                       "('300', NULL, 'PRODUKSI', 1), ('310', '300', 'DEPT. DYEING', 2)"),
        QStringLiteral("INSERT INTO korvan_db3.menu_tipe VALUES ('OPR', 'Operator')"),
        QStringLiteral("INSERT INTO korvan_db3.satuan VALUES ('KG', 'KILOGRAM'), ('KD', 'KODI')"),
        QStringLiteral("INSERT INTO korvan_db3.jns_item (kd_jns_item, jns_brg) VALUES "
                       "('00', 'KONSTRUKSI SARUNG'), ('10', 'WIP SOFTCONE'), "
                       "('21', 'WIP PENCELUPAN'), ('22', 'WIP PENGERINGAN'), "
                       "('30', 'BENANG WARNA'), ('40', 'MAKLON')"),
        QStringLiteral("INSERT INTO korvan_db3.kelompok VALUES ('00', 'SARUNG', '00'), "
                       "('10', 'BENANG SOFTCONE', '10'), ('21', 'BENANG CELUP', '21'), "
                       "('22', 'BENANG KERING', '22'), ('30', 'BENANG WARNA', '30')"),
        QStringLiteral("INSERT INTO korvan_db3.sub_kelompok VALUES ('S230', 'SARUNG 230', '00'), "
                       "('B20', 'CD 20/1', '10'), ('C20', 'CD 20/1', '21'), "
                       "('K20', 'CD 20/1', '22'), ('W20', 'CD 20/1', '30')"),
        QStringLiteral("INSERT INTO korvan_db3.merk VALUES ('MTL', 'MERTALANA', '10')"),
        QStringLiteral(
            "INSERT INTO korvan_db3.item (kd_item, kd_jns_item, kd_sub_kel, kd_kel, kd_satuan, "
            "nama_item, isfixed, min_stok, lead_time, isjasa, rasio) VALUES "
            "('10.01076', '10', 'B20', '10', 'KG', 'SOFTCONE CD 20/1', '1', 0, 1, '1', 0.05), "
            "('10.01077', '10', 'B20', '10', 'KG', 'SOFTCONE CD 30/1', '1', 0, 1, '1', 0.05), "
            "('21.01076', '21', 'C20', '21', 'KG', 'CELUP CD 20/1', '1', 0, 1, '1', 1.25), "
            "('30.01076', '30', 'W20', '30', 'KG', 'BENANG WARNA CD 20/1', '1', 0, 1, '0', 1.25), "
            "('30.09001', '30', 'W20', '30', 'KG', 'KELOMPOK CD 20/1', '1', 0, 1, '1', 1.25)"),
        QStringLiteral("INSERT INTO korvan_db3.konversi_kel_benang VALUES ('30.01076', '30.09001')"),
        QStringLiteral("INSERT INTO korvan_db3.sub_lokasi (kd_lokasi, kd_sub_lokasi, jns_lokasi, "
                       "kd_benang) VALUES ('10', '10-00000', 'LOKASI', NULL), "
                       "('10', 'SC-01', 'MESIN', 'B20'), ('21', '21-00000', 'LOKASI', NULL)"),
        QStringLiteral(
            "INSERT INTO korvan_db3.transaksi (kd_transaksi, prefix, nama_transaksi, pheader, "
            "pline) VALUES ('791', 'SC', 'HASIL MESIN SOFTCONE', '1', '1'), "
            "('794', 'SC', 'SERAH TERIMA HASIL SOFTCONES', '1', '1')"),
        QStringLiteral(
            "INSERT INTO korvan_db3.warna_baru (kd_warna, warna, jns_warna, cw, isfixed, "
            "tgl_insert, opr_insert) VALUES "
            "('A01', 'MERAH', 'TUA', '1', '1', NULL, NULL), "
            "('B02', 'BIRU', 'TUA', '1', '1', NULL, NULL), "
            "('C03', 'HIJAU 50%', 'MUDA', '0', '1', NULL, NULL), "
            "('D04', 'O''NEIL', NULL, NULL, '1', NULL, NULL), "
            "('X99', 'MERAH BELUM FIX', NULL, '0', '0', NULL, NULL)")};
    // Each statement runs through the test database as written, before any session exists.
    for (const QString& s : seed)
        m_db->exec(s);
    QSqlDatabase su = m_db->superuser();
    // Builds menu type OPR from the whole menu catalog, sent as one compact JSON array bound as
    // text and cast to jsonb. Each object holds the component name, the caption without its first
    // accelerator, and the level. The lambda is called at once to make that bound value.
    QVERIFY(run(su, QStringLiteral("SELECT korvan_db3.proc_buat_menu_tipe('OPR', cast(? as jsonb))"),
                {[] {
                     QJsonArray menu;
                     for (const MenuCatalog::Entry& e : MenuCatalog::entries())
                         menu.append(QJsonObject{
                             {QStringLiteral("nama_component"), e.componentName},
                             {QStringLiteral("nama_menu"),
                              MenuCatalog::removeFirstAccelerator(e.caption)},
                             {QStringLiteral("lvl"), e.lvl}});
                     return QString::fromUtf8(QJsonDocument(menu).toJson(QJsonDocument::Compact));
                 }()})
                .ok);
    // Ties the new login to menu type OPR and to division 310 (DEPT. DYEING under 300).
    QVERIFY(run(su,
                QStringLiteral("INSERT INTO korvan_db3.vuser (vuser, tipe, kd_div) VALUES (?, 'OPR', '310')"),
                {m_opr})
                .ok);
    // The checks below read the session's menu through the global DMFrm, not through m_dm.
    m_dm = std::make_unique<TDMFrm>(nullptr, m_appDir.path());
    QString error;
    QVERIFY2(m_dm->connectSession(m_opr, kPassword, QStringLiteral("MLPROD"), &error),
             qPrintable(error));
    // After log-on the operator's menu must hold more than ten rows; otherwise the menu type built
    // above did not reach this user.
    QVERIFY2(m_dm->OSAfterLogOn(), qPrintable(m_dm->lastError().text()));
    QVERIFY(DMFrm->QMenuUser->recordCount() > 10);
}

// Tears down in the reverse order of creation: windows, then the session, then the database, and
// the logins last.
void TestMasterWindows::cleanupTestCase() {
    m_mdi.reset();
    m_dm.reset();
    m_db.reset();
    dropLogins(m_roles);
}

// Clearing the registry and registering the master and production openers again means every slot
// opens windows through the same opener set.
void TestMasterWindows::init() {
    WindowRegistry::clear();
    MasterWindows::registerOpeners();
    ProductionWindows::registerOpeners();
    m_mdi = std::make_unique<QMdiArea>();
    m_mdi->resize(1200, 800);
    m_mdi->show();
    // Input right back to '1', because withoutInputRightNothingChanges sets it to '0'.
    setInputRight(QStringLiteral("1"));
}

void TestMasterWindows::cleanup() {
    // The recorder is in scope while the windows close, so anything they report on closing goes to
    // it.
    MessageRecorder rec;
    m_mdi->closeAllSubWindows();
    m_mdi.reset();
    // Flushes the windows' deferred deletes now, so no half-closed window survives into the next
    // slot.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Resizing the sub-window frame (the parent), not the form, gives every window the same 1100x720
// size for grabs and reports.
template <class W> W* TestMasterWindows::open(const QString& component) {
    const MenuCatalog::Entry* entry = MenuCatalog::find(component);
    if (!entry)
        return nullptr;
    QWidget* w = WindowRegistry::open(*entry, entry->caption, m_mdi.get());
    if (w && w->parentWidget())
        w->parentWidget()->resize(1100, 720);
    return qobject_cast<W*>(w);
}

// Changes every menu row of the operator (input right to v, export and design to '1') and reopens
// the session's menu query; windows opened after this call run with the new right.
void TestMasterWindows::setInputRight(const QString& v) {
    QVERIFY(run(m_db->superuser(),
                QStringLiteral("UPDATE korvan_db3.vuser_menu SET hak_input = ?, hak_export = '1', "
                               "hak_design = '1' WHERE vuser = ?"),
                {v, m_opr})
                .ok);
    // Without the reopen the session would keep the rights it read before the update.
    QVERIFY(DMFrm->QMenuUser->open());
}

// Order matters: the group comes first, then the sub-group query is reopened bound to that group's
// KD_KEL, so row 0 of it belongs to the chosen group. For department 10 that gives group '10' and
// sub-group B20.
void TestMasterWindows::typeNewItem(TOrganisasiItemFrm* w, const QString& name) {
    w->showTab(MasterForm::InputTab);
    // newItem starts a fresh record, so anything typed before this call is gone;
    // refusalsKeepWhatWasTyped relies on that.
    QVERIFY(w->newItem());
    QTest::keyClicks(w->EdNama, name);
    QVERIFY(w->pickSatuan(w->QSatuan->find(QStringLiteral("KD_SATUAN"), QStringLiteral("KG"))));
    QVERIFY(w->pickKelompok(0));
    w->QSubKel->close();
    w->QSubKel->setBind(QStringLiteral("kd_kel"), w->QMaster->text(QStringLiteral("KD_KEL")));
    QVERIFY(w->QSubKel->open());
    QVERIFY(w->pickSubKelompok(0));
}

// --- items ---------------------------------------------------------------------------------

void TestMasterWindows::itemLifecycleInEachDepartment_data() {
    // One row per item department, each opened through its own menu component.
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("kode");
    QTest::addColumn<QString>("expectedCode");
    // Expected first codes from the seed: 00 and 22 have no items, so 00001. Department 10's
    // highest is 10.01077, giving 10.01078, and 21's is 21.01076, giving 21.01077. For 30 the
    // highest is 30.09001, giving 30.09002.
    QTest::newRow("00") << "N00KonstruksiSarung1" << "00" << "00.00001";
    QTest::newRow("10") << "BahanBakuBenang2" << "10" << "10.01078";
    QTest::newRow("21") << "SparepartdanPelumas1" << "21" << "21.01077";
    QTest::newRow("22") << "N22WIPPengeringan1" << "22" << "22.00001";
    QTest::newRow("30") << "BengkeldanPeralatan1" << "30" << "30.09002";
}

void TestMasterWindows::itemLifecycleInEachDepartment() {
    QFETCH(QString, component);
    QFETCH(QString, kode);
    QFETCH(QString, expectedCode);
    MessageRecorder rec;
    auto* w = open<TOrganisasiItemFrm>(component);
    QVERIFY(w);
    QCOMPARE(w->kode(), kode);
    // The title starts with "Master <department>. ", with the department's name after it.
    QVERIFY(w->windowTitle().startsWith(QStringLiteral("Master ") + kode + QStringLiteral(". ")));
    QCOMPARE(w->currentTab(), MasterForm::BrowseTab);
    QVERIFY(!w->QBrowse->isOpen()); // empty until "&Ok"
    // Only after the click may the list hold rows, and every row must belong to this department.
    QTest::mouseClick(w->BtnOk, Qt::LeftButton);
    for (int r = 0; r < w->QBrowse->recordCount(); ++r)
        QCOMPARE(w->QBrowse->value(r, QStringLiteral("KD_JNS_ITEM")).toString(), kode);
    // The spring fields belong to "10" only.
    QCOMPARE(!w->EdRasio2->isHidden(), kode == QLatin1String("10"));

    // Records each proposed code and accepts it unchanged, so `asked` holds exactly what the
    // window proposed.
    QStringList asked;
    w->askCode = [&](const QString& p) -> std::optional<QString> {
        asked << p;
        return p;
    };
    typeNewItem(w, QStringLiteral("BARANG BARU ") + kode);
    // The first ratio gets 2; for department 10 the second field is cleared and given 1.5. For the
    // others the stored rasio2 is expected to equal rasio, e.g. "...|2|2".
    QTest::keyClicks(w->EdRasio, QStringLiteral("2"));
    if (kode == QLatin1String("10")) {
        w->EdRasio2->clear();
        QTest::keyClicks(w->EdRasio2, QStringLiteral("1.5"));
    }
    // The description is built from group name, sub-group name, item name and the unit's name. For
    // department 10 that reads "BENANG SOFTCONE CD 20/1 BARANG BARU 10 KILOGRAM", compared after
    // simplified() so spacing does not count.
    QCOMPARE(w->QMaster->text(QStringLiteral("DISKRIPSI")).simplified(),
             (w->LblNamaKelompok->text() + QLatin1Char(' ') + w->LblNamaSubKelompok->text() +
              QStringLiteral(" BARANG BARU ") + kode + QStringLiteral(" KILOGRAM"))
                 .simplified());
    // On failure the recorded messages are printed, joined by "|".
    QVERIFY2(w->postItem(), qPrintable(rec.messages.join(QLatin1Char('|'))));
    QCOMPARE(asked, QStringList{expectedCode});
    // Checks the stored defaults besides what was typed: lead_time 1, min_stok 0, and isfixed and
    // isresep '0'. For "10" the whole row reads "BARANG BARU 10|10|1|0|0|0|2|1.5".
    QCOMPARE(value(QStringLiteral("SELECT nama_item || '|' || kd_jns_item || '|' || lead_time || "
                                  "'|' || min_stok || '|' || isfixed || '|' || isresep || '|' || "
                                  "rasio || '|' || rasio2 FROM korvan_db3.item WHERE kd_item = ?"),
                   {expectedCode})
                 .toString(),
             QStringLiteral("BARANG BARU %1|%1|1|0|0|0|2|%2")
                 .arg(kode, kode == QLatin1String("10") ? QStringLiteral("1.5")
                                                        : QStringLiteral("2")));

    // A change is saved without asking for a code.
    QTest::keyClicks(w->EdNama, QStringLiteral(" X"));
    // Saving a change to a saved item must not call askCode again, so `asked` stays at one entry.
    QVERIFY(w->postItem());
    QCOMPARE(asked.size(), 1);
    QCOMPARE(value(QStringLiteral("SELECT nama_item FROM korvan_db3.item WHERE kd_item = ?"),
                   {expectedCode})
                 .toString(),
             QStringLiteral("BARANG BARU %1 X").arg(kode));

    // Answers the delete confirmation with yes; the row must then be gone from the table.
    rec.answers = {true};
    QVERIFY(w->deleteItem());
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM korvan_db3.item WHERE kd_item = ?"),
                   {expectedCode})
                 .toInt(),
             0);
    // Only the department-10 window is grabbed, since it is the one that shows the second ratio
    // field.
    if (kode == QLatin1String("10"))
        shot(w, QStringLiteral("item_input_10"));
}

// Proposals take the numeric part after "<department>." and add one, with no width limit.
void TestMasterWindows::codeProposalIsNumeric() {
    MessageRecorder rec;
    auto* w = open<TOrganisasiItemFrm>(QStringLiteral("N22WIPPengeringan1"));
    QVERIFY(w);
    // "22.LAMA" and "22-99" have no numeric suffix after "22." and do not count. From 22.99999 the
    // next code is 22.100000, one digit wider.
    m_db->exec(QStringLiteral(
        "INSERT INTO korvan_db3.item (kd_item, kd_jns_item, kd_sub_kel, kd_kel, kd_satuan, "
        "nama_item, isfixed, min_stok) VALUES "
        "('22.99999', '22', 'K20', '22', 'KG', 'A', '0', 0), "
        "('22.LAMA', '22', 'K20', '22', 'KG', 'KODE LAMA', '0', 0), "
        "('22-99', '22', 'K20', '22', 'KG', 'LAIN', '0', 0)"));
    QCOMPARE(w->proposedCode(), QStringLiteral("22.100000"));
    // With 22.100000 stored the proposal becomes 22.100001. As text "22.99999" would sort above
    // "22.100000", so this shows the maximum is taken as a number.
    m_db->exec(QStringLiteral(
        "INSERT INTO korvan_db3.item (kd_item, kd_jns_item, kd_sub_kel, kd_kel, kd_satuan, "
        "nama_item, isfixed, min_stok) VALUES ('22.100000', '22', 'K20', '22', 'KG', 'B', '0', 0)"));
    QCOMPARE(w->proposedCode(), QStringLiteral("22.100001"));
    // Another department's codes do not count; an empty department starts at 00001.
    QCOMPARE(value(QStringLiteral("SELECT korvan_db3.kode_item_baru('77')")).toString(),
             QStringLiteral("77.00001"));

    // Cancelling the prompt leaves the new item unsaved and in insert.
    w->askCode = [](const QString&) { return std::nullopt; };
    typeNewItem(w, QStringLiteral("BATAL"));
    // A cancelled prompt saves nothing, shows no message and keeps the record in insert with the
    // typed name.
    QVERIFY(!w->postItem());
    QCOMPARE(w->QMaster->state(), DataSet::State::Insert);
    QCOMPARE(w->EdNama->text(), QStringLiteral("BATAL"));
    QVERIFY(rec.messages.isEmpty());
    // Removes every department-22 row, including the three added above and 22.100000; the
    // cancelled insert never reached the table.
    m_db->exec(QStringLiteral("DELETE FROM korvan_db3.item WHERE kd_jns_item = '22'"));
}

void TestMasterWindows::twoOperatorsSameProposal() {
    MessageRecorder rec;
    auto* w = open<TOrganisasiItemFrm>(QStringLiteral("SparepartdanPelumas1"));
    QVERIFY(w);
    typeNewItem(w, QStringLiteral("CELUP PERTAMA"));
    // The other operator saves the same proposal between this one's prompt and its save.
    w->askCode = [&](const QString& p) -> std::optional<QString> {
        // The superuser stores the very code just proposed, just before the window uses it, the
        // same as a second operator saving first.
        run(m_db->superuser(),
            QStringLiteral("INSERT INTO korvan_db3.item (kd_item, kd_jns_item, kd_sub_kel, kd_kel, "
                           "kd_satuan, nama_item, isfixed, min_stok) VALUES "
                           "(?, '21', 'C20', '21', 'KG', 'OPERATOR LAIN', '0', 0)"),
            {p});
        return p;
    };
    // The window's save is refused with exactly one message that names 21.01077 and contains
    // "sudah ada".
    QVERIFY(!w->postItem());
    QCOMPARE(rec.messages.size(), 1);
    QVERIFY2(rec.last().contains(QStringLiteral("21.01077")) &&
                 rec.last().contains(QStringLiteral("sudah ada")),
             qPrintable(rec.last()));
    // Nothing of what was typed is lost; saving again takes the next number.
    QCOMPARE(w->QMaster->state(), DataSet::State::Insert);
    QCOMPARE(w->EdNama->text(), QStringLiteral("CELUP PERTAMA"));
    // Accepting the next proposal saves under 21.01078, since 21.01077 is now taken.
    w->askCode = [](const QString& p) { return std::optional<QString>(p); };
    QVERIFY(w->postItem());
    QCOMPARE(value(QStringLiteral("SELECT nama_item FROM korvan_db3.item WHERE kd_item = '21.01078'"))
                 .toString(),
             QStringLiteral("CELUP PERTAMA"));
    // Removes both rows so that department 21 again proposes 21.01077 in later slots.
    m_db->exec(QStringLiteral(
        "DELETE FROM korvan_db3.item WHERE kd_item IN ('21.01077', '21.01078')"));
}

void TestMasterWindows::refusalsKeepWhatWasTyped() {
    MessageRecorder rec;
    auto* w = open<TOrganisasiItemFrm>(QStringLiteral("BahanBakuBenang2"));
    QVERIFY(w);
    int prompts = 0;
    // Always offers 10.01076, a seeded code, and counts how often the prompt is shown.
    w->askCode = [&](const QString&) -> std::optional<QString> {
        ++prompts;
        return QStringLiteral("10.01076"); // a code in use
    };
    w->showTab(MasterForm::InputTab);
    QVERIFY(w->newItem());
    QTest::keyClicks(w->EdPartNo, QStringLiteral("P-77"));
    // Missing name: said before any code is asked for.
    QVERIFY(!w->postItem());
    QCOMPARE(rec.last(), QStringLiteral("Nama Barang harus diisi !"));
    QCOMPARE(prompts, 0);
    // An empty name is passed, so the name is typed on the next line into the freshly started
    // record.
    typeNewItem(w, QString()); // starts a new one: fill it again
    QTest::keyClicks(w->EdNama, QStringLiteral("KEMBAR"));
    // The name check now passes, the prompt is shown once, and the duplicate key is refused with a
    // message naming "KD_ITEM = 10.01076".
    QVERIFY(!w->postItem());
    QCOMPARE(prompts, 1);
    QVERIFY2(rec.last().contains(QStringLiteral("KD_ITEM = 10.01076")), qPrintable(rec.last()));
    QCOMPARE(w->QMaster->state(), DataSet::State::Insert);
    QCOMPARE(w->EdNama->text(), QStringLiteral("KEMBAR"));
    // The seeded item under that code is left as it was.
    QCOMPARE(value(QStringLiteral("SELECT nama_item FROM korvan_db3.item WHERE kd_item = '10.01076'"))
                 .toString(),
             QStringLiteral("SOFTCONE CD 20/1"));
    // Choosing another group clears the sub-group: refused until it is chosen again.
    QVERIFY(w->pickKelompok(0));
    QVERIFY(w->EdSubKelompok->text().isEmpty());
    QVERIFY(!w->postItem());
    QCOMPARE(rec.last(), QStringLiteral("Sub Kelompok harus diisi !"));
    // Cancels the insert so nothing of it stays in the window.
    w->QMaster->cancel();
}

void TestMasterWindows::groupSubGroupBrandDialogs() {
    MessageRecorder rec;
    auto* w = open<TOrganisasiItemFrm>(QStringLiteral("BengkeldanPeralatan1"));
    QVERIFY(w);
    w->showTab(MasterForm::InputTab);

    // Opens the group dialog over the window's own group data set; the `false` argument is passed
    // as written.
    auto* kel = qobject_cast<MasterTableDialog*>(w->openKelompokDialog(false));
    QVERIFY(kel);
    QCOMPARE(kel->windowTitle(), QStringLiteral("Master Kelompok"));
    // Only the department's groups.
    QCOMPARE(w->QKelompok->recordCount(), 1);
    // Only the code and the name are set; the stored row must still get kd_jns_item '30', the
    // department of the window.
    QVERIFY(kel->insertRow());
    QVERIFY(w->QKelompok->setValue(QStringLiteral("KD_KEL"), QStringLiteral("30X")));
    QVERIFY(w->QKelompok->setValue(QStringLiteral("NAMA_KELOMPOK"), QStringLiteral("BENANG X")));
    QVERIFY(kel->postRow());
    QCOMPARE(value(QStringLiteral("SELECT kd_jns_item FROM korvan_db3.kelompok WHERE kd_kel = '30X'"))
                 .toString(),
             QStringLiteral("30"));
    // A duplicate is refused with the reason; the row stays.
    QVERIFY(kel->insertRow());
    // Code '30' already exists, so the save is refused with "sudah ada" and the typed name stays
    // in the row.
    w->QKelompok->setValue(QStringLiteral("KD_KEL"), QStringLiteral("30"));
    w->QKelompok->setValue(QStringLiteral("NAMA_KELOMPOK"), QStringLiteral("DOBEL"));
    QVERIFY(!kel->postRow());
    QVERIFY2(rec.last().contains(QStringLiteral("sudah ada")), qPrintable(rec.last()));
    QCOMPARE(w->QKelompok->text(QStringLiteral("NAMA_KELOMPOK")), QStringLiteral("DOBEL"));
    // The refused row is cancelled before the dialog is closed.
    kel->cancelRow();
    kel->reject();

    // The sub-group dialog works on the group the item has.
    QVERIFY(w->newItem());
    // Sub-group rows take the group of the current item, here 30X, and not one chosen in the
    // dialog.
    QVERIFY(w->pickKelompok(w->QKelompok->find(QStringLiteral("KD_KEL"), QStringLiteral("30X"))));
    auto* sub = qobject_cast<MasterTableDialog*>(w->openSubKelompokDialog(false));
    QVERIFY(sub);
    QVERIFY(sub->insertRow());
    w->QSubKel->setValue(QStringLiteral("KD_SUB_KEL"), QStringLiteral("X40"));
    w->QSubKel->setValue(QStringLiteral("NAMA_SUB_KELOMPOK"), QStringLiteral("X 40/1"));
    QVERIFY(sub->postRow());
    QCOMPARE(value(QStringLiteral("SELECT kd_kel FROM korvan_db3.sub_kelompok WHERE kd_sub_kel = 'X40'"))
                 .toString(),
             QStringLiteral("30X"));
    sub->reject();

    // Brands, like groups, are stored with the window's department, here '30'.
    auto* merk = qobject_cast<MasterTableDialog*>(w->openMerkDialog(false));
    QVERIFY(merk);
    QCOMPARE(merk->windowTitle(), QStringLiteral("Master Merk"));
    QVERIFY(merk->insertRow());
    w->QMerk->setValue(QStringLiteral("KD_MERK"), QStringLiteral("PRW"));
    w->QMerk->setValue(QStringLiteral("NAMA_MERK"), QStringLiteral("PRIMA WARNA"));
    QVERIFY(merk->postRow());
    QCOMPARE(value(QStringLiteral("SELECT kd_jns_item FROM korvan_db3.merk WHERE kd_merk = 'PRW'"))
                 .toString(),
             QStringLiteral("30"));
    // A missing name of a group is refused by the data set or the server, with a message.
    QVERIFY(w->pickMerk(w->QMerk->find(QStringLiteral("KD_MERK"), QStringLiteral("PRW"))));
    // Picking the brand shows its name in the label next to the field.
    QCOMPARE(w->LblNamaMerk->text(), QStringLiteral("PRIMA WARNA"));
    merk->reject();
    // Cancels the item before cleanup; the sub-group row is deleted before the group it points at.
    w->QMaster->cancel();
    m_db->exec(QStringLiteral("DELETE FROM korvan_db3.sub_kelompok WHERE kd_sub_kel = 'X40'"));
    m_db->exec(QStringLiteral("DELETE FROM korvan_db3.kelompok WHERE kd_kel = '30X'"));
    m_db->exec(QStringLiteral("DELETE FROM korvan_db3.merk WHERE kd_merk = 'PRW'"));
}

void TestMasterWindows::listSortsAndRefusesComputedColumns() {
    MessageRecorder rec;
    auto* w = open<TOrganisasiItemFrm>(QStringLiteral("BahanBakuBenang2"));
    QVERIFY(w);
    // Two items in department 10; sorted by name "SOFTCONE CD 20/1" comes first and the status
    // label counts 2 records.
    QVERIFY(w->sortBy(QStringLiteral("NAMA_ITEM")));
    QCOMPARE(w->QBrowse->value(0, QStringLiteral("NAMA_ITEM")).toString(),
             QStringLiteral("SOFTCONE CD 20/1"));
    QCOMPARE(w->LblStatus->text(), QStringLiteral("Data : 2 Records"));
    // A field computed on the client has no column on the server, so sorting by it is refused with
    // a message naming the field.
    w->QBrowse->addCalculatedField(QStringLiteral("HITUNG"), [](const DataSet&, int) { return 1; });
    QVERIFY(!w->sortBy(QStringLiteral("HITUNG")));
    QCOMPARE(rec.last(), QStringLiteral("Maaf, tidak bisa Urut menurut kolom HITUNG !"));
    // Query by example: a typed text is a bound value.
    w->modeCari();
    QVERIFY(w->isQueryMode());
    // The name column is found case-insensitively among the grid's visible fields; its index
    // selects the cell in the query-by-example row.
    const int nameColumn = w->wwDBGrid2->visibleFields().indexOf(
        QRegularExpression(QStringLiteral("^nama_item$"), QRegularExpression::CaseInsensitiveOption));
    QVERIFY(nameColumn >= 0);
    // The quote and the "or" clause stay part of one bound value, so no item matches and the list
    // is empty.
    w->QbeRow->item(0, nameColumn)->setText(QStringLiteral("%30/1' or '1'='1"));
    QVERIFY(w->runQuery());
    QCOMPARE(w->QBrowse->recordCount(), 0);
    w->modeCari();
    // In query-by-example "%" is a wildcard: "%30/1" matches only "SOFTCONE CD 30/1", so one row.
    w->QbeRow->item(0, nameColumn)->setText(QStringLiteral("%30/1"));
    QVERIFY(w->runQuery());
    QCOMPARE(w->QBrowse->recordCount(), 1);
    shot(w, QStringLiteral("item_browse"));
    // The list report: the caption, numbered lines under the window's columns, no period line.
    auto* preview = qobject_cast<report::ReportPreview*>(w->printList());
    QVERIFY(preview);
    // Only the first page's texts are joined and searched.
    const QString page = preview->document().pages.value(0).texts().join(QLatin1Char('\n'));
    QVERIFY2(page.contains(QStringLiteral("MASTER 10. WIP SOFTCONE")) &&
                 page.contains(QStringLiteral("SOFTCONE CD 30/1")) &&
                 page.contains(QStringLiteral("LEAD TIME")) && !page.contains(QStringLiteral("Periode")),
             qPrintable(page));
    preview->close();
}

// --- places, divisions, kinds, transaction types ----------------------------------------------

void TestMasterWindows::locationAndMachine() {
    MessageRecorder rec;
    // The places window of department "10".
    auto* w = open<TOrganisasiLokasiFrm>(QStringLiteral("LokasiBarang1"));
    QVERIFY(w);
    QCOMPARE(w->kode(), QStringLiteral("10"));
    QVERIFY(w->loadBrowse());
    // Two places, 10-00000 and SC-01; 21-00000 belongs to department 21.
    QCOMPARE(w->QBrowse->recordCount(), 2); // never the places of "21"
    // Locating a row in the list and then switching tabs carries its code into the search field,
    // and the input tab then holds just that record.
    w->QBrowse->locate(QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("SC-01"));
    w->showTab(MasterForm::InputTab);
    QCOMPARE(w->EdCari->text(), QStringLiteral("SC-01"));
    QCOMPARE(w->QMaster->recordCount(), 1);

    // A new place starts as kind "LOKASI"; here it is set to "MESIN" with a speed, a count and a
    // yarn.
    QVERIFY(w->newLokasi());
    QCOMPARE(w->QMaster->text(QStringLiteral("JNS_LOKASI")), QStringLiteral("LOKASI"));
    w->QMaster->setValue(QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("SC-09"));
    w->QMaster->setValue(QStringLiteral("JNS_LOKASI"), QStringLiteral("MESIN"));
    w->QMaster->setValue(QStringLiteral("SPESIFIKASI"), QStringLiteral("900 RPM"));
    w->QMaster->setValue(QStringLiteral("KPS"), 2.5);
    w->QMaster->setValue(QStringLiteral("JML"), 48);
    // The yarn list comes from the session's shared query, which is opened here before B20 is
    // picked from it.
    QVERIFY(DMFrm->QBenang->open());
    QVERIFY(w->pickBenang(DMFrm->QBenang->find(QStringLiteral("KD_SUB_KEL"), QStringLiteral("B20"))));
    QVERIFY(w->postLokasi());
    // kd_lokasi is stored as the window's department "10" though it was never set; kps, jml and
    // kd_benang are stored as given.
    QCOMPARE(value(QStringLiteral("SELECT kd_lokasi || '|' || jns_lokasi || '|' || kps || '|' || "
                                  "jml || '|' || kd_benang FROM korvan_db3.sub_lokasi WHERE kd_sub_lokasi = 'SC-09'"))
                 .toString(),
             QStringLiteral("10|MESIN|2.5|48|B20"));
    // A place and a duplicate.
    QVERIFY(w->newLokasi());
    // 21-00000 belongs to department 21, yet the code is refused as a duplicate, and the typed
    // code stays in the record.
    w->QMaster->setValue(QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("21-00000"));
    QVERIFY(!w->postLokasi());
    QVERIFY2(rec.last().contains(QStringLiteral("sudah ada")), qPrintable(rec.last()));
    QCOMPARE(w->QMaster->text(QStringLiteral("KD_SUB_LOKASI")), QStringLiteral("21-00000"));
    // With a new code the same record saves, keeping the default kind "LOKASI".
    w->QMaster->setValue(QStringLiteral("KD_SUB_LOKASI"), QStringLiteral("10-40000"));
    QVERIFY(w->postLokasi());
    QCOMPARE(value(QStringLiteral("SELECT jns_lokasi FROM korvan_db3.sub_lokasi WHERE kd_sub_lokasi "
                                  "= '10-40000'"))
                 .toString(),
             QStringLiteral("LOKASI"));
    // Going back to the list empties the search field.
    w->showTab(MasterForm::BrowseTab);
    QVERIFY(w->EdCari->text().isEmpty());
    shot(w, QStringLiteral("lokasi_browse"));

    // The list report is titled by the department code, not by the menu caption.
    QVERIFY(w->loadBrowse());
    // The title shows the department code and the kind column header "LOKASI/ MESIN", not "LOKASI/
    // PROSES".
    auto* preview = qobject_cast<report::ReportPreview*>(w->printList());
    QVERIFY(preview);
    const QString page = preview->document().pages.value(0).texts().join(QLatin1Char('\n'));
    QVERIFY2(page.contains(QStringLiteral("MASTER 10")) && !page.contains(QStringLiteral("LOKASI/ PROSES")) &&
                 page.contains(QStringLiteral("LOKASI/ MESIN")) && page.contains(QStringLiteral("SC-09")) &&
                 page.contains(QStringLiteral("SPESIFIKASI")),
             qPrintable(page));
    preview->close();

    // Two columns: the rows run down the left column of the page, then down the right one.
    m_db->exec(QStringLiteral(
        "INSERT INTO korvan_db3.sub_lokasi (kd_lokasi, kd_sub_lokasi, jns_lokasi) "
        "SELECT '10', 'M-' || to_char(i, 'FM000'), 'MESIN' FROM generate_series(1, 70) i"));
    QVERIFY(w->loadBrowse());
    const int rows = w->QBrowse->recordCount();
    QCOMPARE(rows, 74);
    auto code = [&](int row) {
        return w->QBrowse->value(row, QStringLiteral("KD_SUB_LOKASI")).toString();
    };
    // With that many rows the list report is landscape.
    preview = qobject_cast<report::ReportPreview*>(w->printList());
    QVERIFY(preview);
    QCOMPARE(preview->document().orientation, report::Orientation::Landscape);
    QTemporaryDir pdfDir;
    const QString pdf = pdfDir.filePath(QStringLiteral("lokasi.pdf"));
    QString error;
    QVERIFY2(report::writePdf(preview->document(), pdf, &error), qPrintable(error));
    preview->close();
    QProcess text;
    // pdftotext -layout keeps both columns of a page on one text line; the pages come out split on
    // form feeds.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(60000));
    const QStringList pages = QString::fromUtf8(text.readAllStandardOutput())
                                  .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QVERIFY(pages.size() >= 2);
    // Printed lines of the rows: "N CODE ... M CODE" with M the first row of the right column.
    QStringList printed;
    // Lines of data rows carry a kind word surrounded by spaces; header lines contain "LOKASI/"
    // and are skipped. A trailing space is added so that the last code of a line is also
    // surrounded by spaces.
    for (const QString& p : pages)
        for (const QString& line : p.split(QLatin1Char('\n')))
            if ((line.contains(QStringLiteral(" MESIN ")) ||
                 line.contains(QStringLiteral(" LOKASI "))) &&
                !line.contains(QStringLiteral("LOKASI/")))
                printed << line.simplified() + QLatin1Char(' ');
    const QStringList first = printed.value(0).split(QLatin1Char(' '));
    // The first printed line must start with number 1, and its third token must be the first row's
    // code.
    QVERIFY2(first.size() > 4 && first.at(0) == QLatin1String("1") && first.at(2) == code(0),
             qPrintable(printed.value(0)));
    // The first row whose code also stands on the first line is the top of the right column, and
    // its index is the count of rows on the left. If it is row 30, line r then holds rows r and
    // r+30, numbered r+1 and r+31.
    int left = 0; // rows in the left column of the first page
    for (int r = 1; r < rows && left == 0; ++r)
        if (first.contains(code(r)))
            left = r;
    // More than ten rows on the left, so the report truly has two columns.
    QVERIFY2(left > 10, qPrintable(printed.value(0)));
    // Each left-column line is checked for its number and code, and, while the partner row exists,
    // for the partner's number and code too.
    for (int r = 0; r < left; ++r) {
        const QString line = printed.value(r);
        QVERIFY2(line.startsWith(QString::number(r + 1) + QLatin1Char(' ') ) &&
                     line.contains(QLatin1Char(' ') + code(r) + QLatin1Char(' ')) &&
                     (r + left >= rows ||
                      (line.contains(QStringLiteral(" %1 ").arg(r + left + 1)) &&
                       line.contains(QLatin1Char(' ') + code(r + left) + QLatin1Char(' ')))),
                 qPrintable(line));
    }
    // Every row once, the last page's last number the last row.
    int found = 0;
    // Each code must appear exactly once in all printed lines; the surrounding spaces keep a code
    // from matching inside a longer one.
    for (int r = 0; r < rows; ++r)
        found += printed.join(QLatin1Char('\n')).count(QLatin1Char(' ') + code(r) + QLatin1Char(' ')) == 1;
    QCOMPARE(found, rows);
    const QString shots = qEnvironmentVariable("PRODUKSI_SHOTS");
    // The rasterized pages are kept only when a shots directory is set and pdftoppm is installed.
    if (!shots.isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QVERIFY(!rasterize(pdf, shots + QStringLiteral("/lokasi_list")).isEmpty());
    m_db->exec(QStringLiteral("DELETE FROM korvan_db3.sub_lokasi WHERE kd_sub_lokasi LIKE 'M-%'"));

    // SYLK export with its own failure text and name.
    QTemporaryDir dir;
    // The export must write to this path and suggest a name ending "Master 10.XLK"; the list is
    // loaded again after the machine rows were deleted.
    SaveTo save(dir.filePath(QStringLiteral("lokasi.XLK")));
    w->loadBrowse();
    QVERIFY(w->exportList());
    QVERIFY(save.suggestedPath.endsWith(QStringLiteral("Master 10.XLK")));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("lokasi.XLK"))).size() > 0);
    // Removes the two rows saved above so that place 10 has its two seeded rows again.
    m_db->exec(QStringLiteral(
        "DELETE FROM korvan_db3.sub_lokasi WHERE kd_sub_lokasi IN ('SC-09', '10-40000')"));
}

void TestMasterWindows::divisionsAndItemKinds() {
    MessageRecorder rec;
    // The divisions window holds both seeded divisions, 300 and 310.
    auto* w = open<TOrganisasiFrm>(QStringLiteral("Divisi1"));
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Master Divisi"));
    QVERIFY(w->loadBrowse());
    QCOMPARE(w->QBrowse->recordCount(), 2);
    // The last row is 310; the input tab then holds every division and stands on 310.
    w->QBrowse->last();
    w->showTab(MasterForm::InputTab);
    // All divisions, positioned at the one of the list.
    QCOMPARE(w->QMaster->recordCount(), 2);
    QCOMPARE(w->QMaster->text(QStringLiteral("KD_DIV")), QStringLiteral("310"));
    // A row without a code cannot leave the input tab: switching is refused with a message and the
    // window stays on the record.
    QVERIFY(w->QMaster->append());
    w->QMaster->setValue(QStringLiteral("NAMA_DIVISI"), QStringLiteral("TANPA KODE"));
    w->showTab(MasterForm::BrowseTab);
    QCOMPARE(w->currentTab(), MasterForm::InputTab); // refused: stays on the record
    QCOMPARE(rec.last(), QStringLiteral("KODE harus diisi !"));
    // With code, parent and level set, leaving the tab saves the division, and the list then
    // counts 3.
    w->QMaster->setValue(QStringLiteral("KD_DIV"), QStringLiteral("320"));
    w->QMaster->setValue(QStringLiteral("KD_PARENT"), QStringLiteral("300"));
    w->QMaster->setValue(QStringLiteral("LVL"), 2);
    w->showTab(MasterForm::BrowseTab);
    QCOMPARE(w->currentTab(), MasterForm::BrowseTab);
    QVERIFY(w->loadBrowse());
    QCOMPARE(w->QBrowse->recordCount(), 3);
    m_db->exec(QStringLiteral("DELETE FROM korvan_db3.divisi WHERE kd_div = '320'"));

    // Four of the six seeded kinds are listed; "00" and "40" are not.
    auto* kinds = open<TJnsBarangFrm>(QStringLiteral("JenisBarang1"));
    QVERIFY(kinds);
    QStringList codes;
    for (int r = 0; r < kinds->QJnsItem->recordCount(); ++r)
        codes << kinds->QJnsItem->value(r, QStringLiteral("KD_JNS_ITEM")).toString();
    QCOMPARE(codes, (QStringList{"10", "21", "22", "30"}));
    // Deleting is refused both by the window, with a message, and by the data set; the six kinds
    // stay in the table.
    QVERIFY(!kinds->deleteRow());
    QCOMPARE(rec.last(), QStringLiteral("Maaf, tidak diperkenankan menghapus data !"));
    QVERIFY(!kinds->QJnsItem->remove());
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM korvan_db3.jns_item")).toInt(), 6);
    shot(kinds, QStringLiteral("jenis_barang"));
    kinds->close();
}

void TestMasterWindows::sopTextReachesTheDocumentWindow() {
    MessageRecorder rec;
    // The window of transaction types and document kinds.
    auto* w = open<TJenisTransaksiFrm>(QStringLiteral("JenisjenisTransaksiBukti1"));
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Jenis-jenis Transaksi/ Bukti"));
    QVERIFY(w->loadBrowse());
    // Type 794 is located in the list and the input tab then shows its code.
    QVERIFY(w->QBrowse->locate(QStringLiteral("KD_TRANSAKSI"), QStringLiteral("794")));
    w->showTab(MasterForm::InputTab);
    QCOMPARE(w->EdKode->text(), QStringLiteral("794"));
    // Rich text goes into the SOP field; the stored text contains "font-weight", which shows the
    // HTML form is stored.
    w->MemoSinopsis->setHtml(QStringLiteral("<p><b>Langkah satu</b>: pilih mesin.</p>"));
    // The click unchecks the line box, so pline, seeded as '1', is stored as '0'.
    QTest::mouseClick(w->CbLine, Qt::LeftButton);
    QVERIFY(w->postTransaksi());
    QVERIFY(value(QStringLiteral("SELECT sinopsis FROM korvan_db3.transaksi WHERE kd_transaksi = '794'"))
                .toString()
                .contains(QStringLiteral("font-weight")));
    QCOMPARE(value(QStringLiteral("SELECT pline FROM korvan_db3.transaksi WHERE kd_transaksi = '794'"))
                 .toString(),
             QStringLiteral("0"));
    shot(w, QStringLiteral("transaksi_input"));

    // The document window shows the saved SOP as plain text, with the bold markup gone.
    auto* doc = open<DocumentForm>(QStringLiteral("PindahLokasi32"));
    QVERIFY(doc);
    doc->showTab(DocumentForm::SopTab);
    QVERIFY2(doc->SopText->toPlainText().contains(QStringLiteral("Langkah satu: pilih mesin.")),
             qPrintable(doc->SopText->toPlainText()));
}

// --- colours -----------------------------------------------------------------------------------

void TestMasterWindows::colourFilterTakesTextAsValue_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("codes");
    // An empty filter gives only confirmed colours: X99 has isfixed '0' and is left out.
    QTest::newRow("empty: every confirmed colour") << "" << QStringList{"A01", "B02", "C03", "D04"};
    // "MERAH" also occurs in X99's name, but that colour is unconfirmed, so only A01.
    QTest::newRow("part of a name") << "MERAH" << QStringList{"A01"};
    QTest::newRow("percent is a character") << "50%" << QStringList{"C03"};
    // An underscore is matched as a character, not as a one-character wildcard that would match
    // every name, so nothing matches.
    QTest::newRow("underscore is a character") << "_" << QStringList{};
    QTest::newRow("quote") << "O'NEIL" << QStringList{"D04"};
    // Text that would change a built statement is matched as a literal, so it finds nothing; the
    // test body also checks that all five rows still exist.
    QTest::newRow("or 1=1") << "' or '1'='1" << QStringList{};
    QTest::newRow("statement") << "x'); delete from korvan_db3.warna_baru; --" << QStringList{};
}

void TestMasterWindows::colourFilterTakesTextAsValue() {
    QFETCH(QString, typed);
    QFETCH(QStringList, codes);
    MessageRecorder rec;
    auto* w = open<TDaftarWarnaFrm>(QStringLiteral("Warna1"));
    QVERIFY(w);
    // Each row types the text into the search field and runs the filter, which must succeed with
    // no message.
    w->EdCari->setText(typed);
    QVERIFY2(w->filter(), qPrintable(rec.messages.join(QLatin1Char('|'))));
    QStringList got;
    for (int r = 0; r < w->QWarna->recordCount(); ++r)
        got << w->QWarna->value(r, QStringLiteral("KD_WARNA")).toString();
    got.sort();
    QCOMPARE(got, codes);
    // Whatever was typed, the table still holds its five colours.
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM korvan_db3.warna_baru")).toInt(), 5);
}

void TestMasterWindows::colourSaveWritesAndStampsEveryRow() {
    MessageRecorder rec;
    auto* w = open<TDaftarWarnaFrm>(QStringLiteral("Warna1"));
    QVERIFY(w);
    // Save stays disabled until a change is made in editing mode.
    QVERIFY(!w->BtnSimpan->isEnabled());
    w->editing();
    QVERIFY(w->QWarna->locate(QStringLiteral("KD_WARNA"), QStringLiteral("A01")));
    QVERIFY(w->QWarna->setValue(QStringLiteral("WARNA"), QStringLiteral("MERAH TUA")));
    QVERIFY(w->QWarna->post());
    // B02's cw is set without a post; the append that follows keeps the change, as the stored
    // "B02:BIRU:0" shows.
    QVERIFY(w->QWarna->locate(QStringLiteral("KD_WARNA"), QStringLiteral("B02")));
    QVERIFY(w->QWarna->setValue(QStringLiteral("CW"), QStringLiteral("0")));
    QVERIFY(w->QWarna->append());
    QVERIFY(w->QWarna->setValue(QStringLiteral("KD_WARNA"), QStringLiteral("E05")));
    QVERIFY(w->QWarna->setValue(QStringLiteral("WARNA"), QStringLiteral("HITAM")));
    QVERIFY(w->QWarna->post());
    QVERIFY(w->BtnSimpan->isEnabled());
    // Pending changes: no browse mode, no filter, and the database has nothing yet.
    QVERIFY(!w->browseMode());
    QCOMPARE(rec.last(), QStringLiteral("Simpan/ Posting Data Dulu !"));
    QVERIFY(!w->filter());
    QCOMPARE(rec.last(),
             QStringLiteral("Mode CARI berfungsi jika perubahan data sudah di-POSTING/ SIMPAN !"));
    // Nothing reaches the table before the save; it still holds five colours.
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM korvan_db3.warna_baru")).toInt(), 5);

    // One save writes every waiting change and disables the button again.
    QVERIFY2(w->simpan(), qPrintable(rec.messages.join(QLatin1Char('|'))));
    QVERIFY(!w->BtnSimpan->isEnabled());
    // Only the three touched rows carry the operator and an insert time within the last hour. E05
    // has no cw, so it shows as empty.
    QCOMPARE(rows(m_db->superuser(),
                  QStringLiteral("SELECT kd_warna || ':' || coalesce(warna, '') || ':' || "
                                 "coalesce(cw, '') || ':' || "
                                 "(tgl_insert > localtimestamp(0) - interval '1 hour') FROM "
                                 "korvan_db3.warna_baru WHERE opr_insert = ? ORDER BY 1"),
                  {m_opr}),
             (QStringList{"A01:MERAH TUA:1:true", "B02:BIRU:0:true", "E05:HITAM::true"}));

    // A refused save keeps the changes pending with the database's reason.
    w->editing();
    // A duplicate A01 is appended and posted locally; the save is refused with "sudah ada", and
    // the changes stay pending with save enabled.
    QVERIFY(w->QWarna->append());
    w->QWarna->setValue(QStringLiteral("KD_WARNA"), QStringLiteral("A01"));
    QVERIFY(w->QWarna->post());
    QVERIFY(!w->simpan());
    QVERIFY2(rec.last().contains(QStringLiteral("sudah ada")), qPrintable(rec.last()));
    QVERIFY(w->BtnSimpan->isEnabled());
    QVERIFY(w->hasPending());
    // Removing the refused row leaves nothing to write, so the next save succeeds.
    QVERIFY(w->QWarna->remove());
    QVERIFY(w->simpan());
    // Puts E05 and A01's name back as seeded, so later slots see the seed data.
    m_db->exec(QStringLiteral("DELETE FROM korvan_db3.warna_baru WHERE kd_warna = 'E05'"));
    m_db->exec(QStringLiteral("UPDATE korvan_db3.warna_baru SET warna = 'MERAH' WHERE kd_warna = 'A01'"));
    shot(w, QStringLiteral("warna"));
}

void TestMasterWindows::colourSortsBothWays() {
    MessageRecorder rec;
    auto* w = open<TDaftarWarnaFrm>(QStringLiteral("Warna1"));
    QVERIFY(w);
    // The first sort by WARNA is ascending: BIRU, HIJAU 50%, MERAH, O'NEIL, so B02 comes first.
    // The second sort turns the order round, so D04 (O'NEIL) is first.
    QVERIFY(w->sortBy(QStringLiteral("WARNA")));
    QCOMPARE(w->QWarna->value(0, QStringLiteral("KD_WARNA")).toString(), QStringLiteral("B02"));
    QVERIFY(w->sortBy(QStringLiteral("WARNA")));
    QCOMPARE(w->QWarna->value(0, QStringLiteral("KD_WARNA")).toString(), QStringLiteral("D04"));
    // An unknown column is refused with a message that names it.
    QVERIFY(!w->sortBy(QStringLiteral("TIDAK_ADA")));
    QCOMPARE(rec.last(), QStringLiteral("Maaf, tidak bisa diurutkan menurut TIDAK_ADA !"));
    // With automatic search on, typing "c0" in lower case moves to C03, so the match on the
    // leftmost column ignores case.
    w->CbOtomatis->setChecked(true);
    QVERIFY(w->LblOtomatis->text().startsWith(QStringLiteral("Mencari data pada kolom paling kiri.")));
    w->EdCari->setText(QStringLiteral("c0"));
    QCOMPARE(w->QWarna->text(QStringLiteral("KD_WARNA")), QStringLiteral("C03"));
}

// --- item overview -----------------------------------------------------------------------------

void TestMasterWindows::overviewSortsTheClickedGrid() {
    MessageRecorder rec;
    // The overview of all items.
    auto* w = open<TInfoSemuaItemFrm>(QStringLiteral("InfoSemuaItem1"));
    QVERIFY(w);
    // One window: the menu entry again brings it forward.
    QCOMPARE(open<TInfoSemuaItemFrm>(QStringLiteral("InfoSemuaItem1")), w);
    QCOMPARE(m_mdi->subWindowList().size(), 1);
    // Reads a data set's "porder" substitution as the text it would insert into its statement.
    auto orderOf = [](DataSet* ds) {
        return ds->substitution(QStringLiteral("porder")).render(QString(), nullptr);
    };
    const QString produksiOrder = orderOf(w->QProduksi);
    // Sorting the grid on tab 3 changes only its own data set's order; the production data set
    // keeps the order it had.
    w->Tabs->setCurrentIndex(3);
    QVERIFY(w->sortGrid(w->GridRekap, QStringLiteral("NAMA_ITEM")));
    QCOMPARE(orderOf(w->QRekap), QStringLiteral("order by nama_item"));
    QCOMPARE(orderOf(w->QProduksi), produksiOrder);

    // The grouping grid: a new row needs its item, then shows in the view.
    w->Tabs->setCurrentIndex(2);
    // A new grouping row cannot be saved without its item, and a message names the missing field.
    QVERIFY(w->QKelBenang->append());
    QVERIFY(!w->postGrouping());
    QCOMPARE(rec.last(), QStringLiteral("KODE ITEM BENANG harus diisi !"));
    // The new item is added by the superuser, so the item list must be reopened before the window
    // can pick it.
    m_db->exec(QStringLiteral(
        "INSERT INTO korvan_db3.item (kd_item, kd_jns_item, kd_sub_kel, kd_kel, kd_satuan, "
        "nama_item, isfixed, min_stok) VALUES ('30.01077', '30', 'W20', '30', 'KG', 'WARNA 30/1', "
        "'1', 0)"));
    w->QItem30->close();
    QVERIFY(w->QItem30->open());
    QVERIFY(w->pickItem30(w->QItem30->find(QStringLiteral("KD_ITEM"), QStringLiteral("30.01077"))));
    // The group list is reopened as well, and then the group 30.09001 is picked.
    w->QGroup30->close();
    QVERIFY(w->QGroup30->open());
    QVERIFY(w->pickGroup(w->QGroup30->find(QStringLiteral("KD_ITEM"), QStringLiteral("30.09001"))));
    QVERIFY(w->postGrouping());
    // After the save the view data set has the new item, and the grouping row shows the item's
    // name.
    QVERIFY(w->QBenang30->find(QStringLiteral("KD_ITEM30"), QStringLiteral("30.01077")) >= 0);
    QCOMPARE(w->QKelBenang->text(QStringLiteral("NAMA30")), QStringLiteral("WARNA 30/1"));
    shot(w, QStringLiteral("info_semua_item"));
    // The grouping row is deleted before the item it refers to.
    m_db->exec(QStringLiteral("DELETE FROM korvan_db3.konversi_kel_benang WHERE kd_item30 = '30.01077'"));
    m_db->exec(QStringLiteral("DELETE FROM korvan_db3.item WHERE kd_item = '30.01077'"));
}

// --- labels ------------------------------------------------------------------------------------

void TestMasterWindows::labelSheetDecodes() {
    // Both external tools are needed to turn the PDF back into barcodes.
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("zbarimg and pdftoppm are needed (scripts/setup.sh installs them)");
    MessageRecorder rec;
    auto* w = open<TOrganisasiItemFrm>(QStringLiteral("BengkeldanPeralatan1"));
    QVERIFY(w);
    // Adds 30 items, 30.00101..30.00130, so that with the two seeded department-30 items the sheet
    // has 32 labels.
    m_db->exec(QStringLiteral(
        "INSERT INTO korvan_db3.item (kd_item, kd_jns_item, kd_sub_kel, kd_kel, kd_satuan, "
        "nama_item, isfixed, min_stok) SELECT '30.' || lpad(n::text, 5, '0'), '30', 'W20', '30', "
        "'KG', 'LABEL ' || n, '0', 0 FROM generate_series(101, 130) n"));
    QVERIFY(w->loadBrowse());
    QStringList expected;
    // Each label must decode as Code 128 with its item code; the list is sorted to match the
    // sorted decode.
    for (int r = 0; r < w->QBrowse->recordCount(); ++r)
        expected << QStringLiteral("CODE-128:") + w->QBrowse->value(r, QStringLiteral("KD_ITEM")).toString();
    expected.sort();
    QVERIFY(expected.size() > 30); // more than one page

    QTemporaryDir dir;
    const report::ReportDocument sheet = w->labelDocument();
    QVERIFY(sheet.pages.size() >= 2);
    QString error;
    QVERIFY2(report::writePdf(sheet, dir.filePath(QStringLiteral("label.pdf")), &error),
             qPrintable(error));
    QStringList decoded;
    // Every page is rasterized and decoded; comparing sorted lists needs each code exactly once
    // across all pages.
    for (const QString& page : rasterize(dir.filePath(QStringLiteral("label.pdf")),
                                         dir.filePath(QStringLiteral("label"))))
        decoded << decode(page);
    decoded.sort();
    QCOMPARE(decoded, expected);
    if (!qEnvironmentVariableIsEmpty("PRODUKSI_SHOTS"))
        QFile::copy(dir.filePath(QStringLiteral("label.pdf")),
                    qEnvironmentVariable("PRODUKSI_SHOTS") + QStringLiteral("/label_sheet.pdf"));

    // The preview from "&Print" with "Cetak dg. Barcode".
    w->CbBarcode->setChecked(true);
    QWidget* preview = w->printList();
    QVERIFY(preview);
    preview->close();

    // The single Code 39 label of the current item.
    w->EdCari->setText(QStringLiteral("30.01076"));
    // Putting the code in the search field and switching tabs positions the record on 30.01076.
    w->showTab(MasterForm::InputTab);
    QCOMPARE(w->QMaster->text(QStringLiteral("KD_ITEM")), QStringLiteral("30.01076"));
    // The PDF comes straight from the single-label sheet and must give one page that decodes as
    // Code 39.
    QVERIFY(report::writePdf(report::ReportDocument(LabelSheet::single(
                                 {QStringLiteral("30.01076"), QStringLiteral("X"), QStringLiteral("KG")})),
                             dir.filePath(QStringLiteral("one.pdf")), &error));
    const QStringList one = rasterize(dir.filePath(QStringLiteral("one.pdf")),
                                      dir.filePath(QStringLiteral("one")));
    QCOMPARE(one.size(), 1);
    QCOMPARE(decode(one.first()), QStringList{QStringLiteral("CODE-39:30.01076")});
    QWidget* single = w->printLabel();
    QVERIFY(single);
    single->close();
    // Removes the 30 label items by their name prefix.
    m_db->exec(QStringLiteral("DELETE FROM korvan_db3.item WHERE nama_item LIKE 'LABEL %'"));
}

// --- rights ------------------------------------------------------------------------------------

void TestMasterWindows::withoutInputRightNothingChanges() {
    // Input right '0' must make every window of this file read-only; init sets it back for the
    // next slot.
    setInputRight(QStringLiteral("0"));
    MessageRecorder rec;
    auto* item = open<TOrganisasiItemFrm>(QStringLiteral("BahanBakuBenang2"));
    QVERIFY(item);
    // All six data sets of the item window are read-only; on failure the data set's object name is
    // printed.
    for (DataSet* ds : {item->QMaster, item->QDetail, item->QKelompok, item->QSubKel, item->QMerk,
                        item->QSatuan})
        QVERIFY2(ds->isReadOnly(), qPrintable(ds->objectName()));
    QVERIFY(!item->newItem());
    item->EdCari->setText(QStringLiteral("10.01076"));
    item->showTab(MasterForm::InputTab);
    QVERIFY(item->EdNama->isReadOnly());
    // The name field is read-only, and setting a value directly on the data set is refused too.
    QVERIFY(!item->QMaster->setValue(QStringLiteral("NAMA_ITEM"), QStringLiteral("X")));
    auto* kel = qobject_cast<MasterTableDialog*>(item->openKelompokDialog(false));
    QVERIFY(kel);
    QVERIFY(!kel->BtnTambah->isEnabled());
    QVERIFY(!kel->insertRow());
    kel->reject();
    // The window's insert tool button is disabled as well.
    QVERIFY(!item->findChild<QToolButton*>(QStringLiteral("BtnInsert"))->isEnabled());

    auto* lokasi = open<TOrganisasiLokasiFrm>(QStringLiteral("LokasiBarang1"));
    QVERIFY(lokasi && lokasi->QMaster->isReadOnly());
    auto* divisi = open<TOrganisasiFrm>(QStringLiteral("Divisi1"));
    QVERIFY(divisi && divisi->QMaster->isReadOnly());
    auto* trans = open<TJenisTransaksiFrm>(QStringLiteral("JenisjenisTransaksiBukti1"));
    QVERIFY(trans && trans->QMaster->isReadOnly());
    // The colours window: its editing button is off, and saving refuses.
    auto* warna = open<TDaftarWarnaFrm>(QStringLiteral("Warna1"));
    QVERIFY(warna && warna->QWarna->isReadOnly());
    QVERIFY(!warna->BtnEditing->isEnabled());
    QVERIFY(!warna->simpan());
    auto* info = open<TInfoSemuaItemFrm>(QStringLiteral("InfoSemuaItem1"));
    QVERIFY(info && info->QKelBenang->isReadOnly());
    QVERIFY(!info->BtnKelompok->isEnabled());
    // The seeded item's name is unchanged after all of the above.
    QCOMPARE(value(QStringLiteral("SELECT nama_item FROM korvan_db3.item WHERE kd_item = '10.01076'"))
                 .toString(),
             QStringLiteral("SOFTCONE CD 20/1"));
}

// The server refuses deleting an item that a document uses; the window says why and keeps it.
void TestMasterWindows::usedItemKeptWithTheServersReason() {
    MessageRecorder rec;
    m_db->exec(QStringLiteral(
        "INSERT INTO korvan_db3.item (kd_item, kd_jns_item, kd_sub_kel, kd_kel, kd_satuan, "
        "nama_item, isfixed, min_stok) VALUES ('10.01090', '10', 'B20', '10', 'KG', 'DIPAKAI', "
        "'0', 0)"));
    // A document of type 791 with one line using the new item, both written as the superuser.
    const qint64 doc = insertHeader(m_db->superuser(), QStringLiteral("bukti"),
                                    {{"kd_transaksi", "791"}, {"tgl", "2024-06-03 08:00:00"}});
    insertLine(m_db->superuser(), QStringLiteral("bukti_detail"),
               {{"ibukti", doc}, {"kd_item", "10.01090"}, {"kd_sub_lokasi", "10-00000"}});
    auto* w = open<TOrganisasiItemFrm>(QStringLiteral("BahanBakuBenang2"));
    QVERIFY(w);
    w->EdCari->setText(QStringLiteral("10.01090"));
    w->showTab(MasterForm::InputTab);
    QCOMPARE(w->QMaster->text(QStringLiteral("NAMA_ITEM")), QStringLiteral("DIPAKAI"));
    rec.answers = {true};
    // The delete is confirmed, then refused with the server's message naming BUKTI_DETAIL, and the
    // item stays.
    QVERIFY(!w->deleteItem());
    QCOMPARE(rec.last(), QStringLiteral("Data ini masih dipakai di data BUKTI_DETAIL, tidak bisa "
                                        "dihapus atau diubah !"));
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM korvan_db3.item WHERE kd_item = "
                                  "'10.01090'"))
                 .toInt(),
             1);
    // The document is removed first, because deleting the item is refused while a line uses it.
    m_db->exec(QStringLiteral("DELETE FROM korvan_db3.bukti WHERE ibukti = %1").arg(doc));
    m_db->exec(QStringLiteral("DELETE FROM korvan_db3.item WHERE kd_item = '10.01090'"));
}

// Another user changed a colour after the list was read: the save writes nothing of the list,
// says so and reads the list again; the operator's change made over it saves.
void TestMasterWindows::colourChangedMeanwhileIsNotOverwritten() {
    MessageRecorder rec;
    auto* w = open<TDaftarWarnaFrm>(QStringLiteral("Warna1"));
    QVERIFY(w);
    // A local rename of B02 and a delete of D04, then another user's change to D04.
    w->editing();
    QVERIFY(w->QWarna->locate(QStringLiteral("KD_WARNA"), QStringLiteral("B02")));
    QVERIFY(w->QWarna->setValue(QStringLiteral("WARNA"), QStringLiteral("BIRU MUDA")));
    QVERIFY(w->QWarna->post());
    QVERIFY(w->QWarna->locate(QStringLiteral("KD_WARNA"), QStringLiteral("D04")));
    QVERIFY(w->QWarna->remove());
    m_db->exec(QStringLiteral("UPDATE korvan_db3.warna_baru SET cw = '0' WHERE kd_warna = 'D04'"));
    // The save is refused as a whole: B02 keeps its old name and D04 is still there, and the
    // message names D04.
    QVERIFY(!w->simpan());
    QVERIFY2(rec.last().startsWith(QStringLiteral("Maaf, data ini sudah diubah user lain sejak "
                                                  "dibaca; perubahan Anda TIDAK disimpan.")) &&
                 rec.last().contains(QStringLiteral("D04")),
             qPrintable(rec.last()));
    QCOMPARE(rows(m_db->superuser(), QStringLiteral("SELECT kd_warna || ':' || warna FROM "
                                                    "korvan_db3.warna_baru WHERE kd_warna IN "
                                                    "('B02', 'D04') ORDER BY 1")),
             (QStringList{"B02:BIRU", "D04:O'NEIL"}));
    // The list shows what is there now; made again over it, the change saves.
    QVERIFY(!w->hasPending());
    QVERIFY(w->QWarna->locate(QStringLiteral("KD_WARNA"), QStringLiteral("D04")));
    QCOMPARE(w->QWarna->text(QStringLiteral("CW")), QStringLiteral("0"));
    // Deleting D04 again over the current row saves.
    w->editing();
    QVERIFY(w->QWarna->remove());
    QVERIFY2(w->simpan(), qPrintable(rec.messages.join(QLatin1Char('|'))));
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM korvan_db3.warna_baru WHERE kd_warna = "
                                  "'D04'"))
                 .toInt(),
             0);
    // A changed name over a row someone else changed meanwhile: refused by the server the same way.
    w->editing();
    // The stored name stays "HIJAU 50%" while the other user's jns_warna 'TUA' is kept.
    QVERIFY(w->QWarna->locate(QStringLiteral("KD_WARNA"), QStringLiteral("C03")));
    QVERIFY(w->QWarna->setValue(QStringLiteral("WARNA"), QStringLiteral("HIJAU TUA")));
    QVERIFY(w->QWarna->post());
    m_db->exec(QStringLiteral("UPDATE korvan_db3.warna_baru SET jns_warna = 'TUA' WHERE kd_warna = 'C03'"));
    QVERIFY(!w->simpan());
    QVERIFY2(rec.last().contains(QStringLiteral("Warna C03 diubah user lain")), qPrintable(rec.last()));
    QCOMPARE(value(QStringLiteral("SELECT warna || ':' || jns_warna FROM korvan_db3.warna_baru WHERE "
                                  "kd_warna = 'C03'"))
                 .toString(),
             QStringLiteral("HIJAU 50%:TUA"));
    // Restores C03's kind and D04's row with the seeded values; its jns_warna and cw stay NULL, as
    // in the seed.
    m_db->exec(QStringLiteral("UPDATE korvan_db3.warna_baru SET jns_warna = 'MUDA' WHERE kd_warna = 'C03'"));
    m_db->exec(QStringLiteral("INSERT INTO korvan_db3.warna_baru (kd_warna, warna, isfixed) VALUES "
                              "('D04', 'O''NEIL', '1')"));
}

// Creates the application the widgets need and runs the private slots in declaration order.
QTEST_MAIN(TestMasterWindows)
#include "tst_masters_windows.moc"
