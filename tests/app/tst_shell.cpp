/*
 * Drives the main window TPembelianFrm end to end against a real database that TestDb builds for
 * this suite. ModalDriver answers each modal dialog in order, and MessageRecorder captures message
 * boxes and questions instead of showing them. initTestCase seeds one operator login with a
 * division, a menu type holding one entry, a unit and the user's row, then builds the data module,
 * which must become the global DMFrm. Each test makes its own window and logs on through
 * FormCreate or a menu action. cleanup disconnects the session and clears the banner, the release
 * date and the update flags, so tests do not depend on their order.
 */
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "TestDb.h"
#include "access/AccessWindows.h"
#include "access/Openers.h"
#include "app/GantiPasswordDlg.h"
#include "app/InactivityWatch.h"
#include "data/LogonMessages.h"
#include "app/MyColorFrm.h"
#include "app/PembelianFrm.h"
#include "app/WindowRegistry.h"
#include "data/DMFrm.h"
#include "data/DataSet.h"
#include "widgets/RecordViewDialog.h"
#include "widgets/ScrollText.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Returns the first column of the first row. A failed query and an empty result both give an
// invalid QVariant, so toString() then yields an empty string and toBool() yields false.
QVariant scalar(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        return {};
    return q.value(0);
}

} // namespace

// The application shell against a real server: logon through the real dialog, the after-logon
// sequence, the main window's rules and commands.
class TestShell : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void cancelledLogonLeavesWindowWithoutConnection();
    void failedAttemptsShowServerMessageAndAllowRetry();
    void logonLoadsSessionAndFillsWindow();
    void loginRefusedWhileChildWindowOpen();
    void windowWithoutSessionOffersTheLogon();
    void childWindowsFillOrShareTheArea();
    // Each _data slot feeds rows to the slot of the same name without the suffix, and QtTest runs
    // that slot once per row, calling cleanup after each one.
    void banner_data();
    void banner();
    void releaseCheck_data();
    void releaseCheck();
    void inactivityCountsOnlyKeysAndMouseMoves();
    void inactivityLogsOut();
    void resetGrid();
    void bannerEditorStampsFromServer();
    void changePassword_data();
    void changePassword();
    void sharedLookupsBindTheirFilters();

private:
    // Logs the window on as the operator; returns the result.
    TPembelianFrm::LogonResult logon(TPembelianFrm& w, const QString& user, const QString& pw);

    // The test database and its superuser connection, used to seed rows and to check what the
    // application wrote.
    std::unique_ptr<TestDb> m_db;
    // Application folder given to the data module's constructor.
    QTemporaryDir m_appDir;
    // Folder that QSettings' user-scope native path points to from initTestCase onward.
    QTemporaryDir m_configDir;
    std::unique_ptr<TDMFrm> m_dm;
    // The role name createLogin returns, which every later logon and check uses instead of the
    // literal "opr".
    QString m_opr;
    const QString m_oprPassword = QStringLiteral("opr-rahasia");
};

void TestShell::initTestCase() {
    QVERIFY(m_appDir.isValid());
    QVERIFY(m_configDir.isValid());
    // Set before any window or data module exists, so user-scope settings written during the suite
    // resolve under the temporary folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_configDir.path());
    m_db = std::make_unique<TestDb>(QStringLiteral("shell"));
    // Logons that name the service MLPROD reach this test database; the status bar later shows
    // that service name.
    m_db->useAsService(QStringLiteral("MLPROD"));
    m_opr = m_db->createLogin(QStringLiteral("opr"), m_oprPassword);
    // One statement per call: the driver reports only the last result of a batch.
    for (const char* sql :
         {"INSERT INTO korvan_db3.divisi (kd_div, nama_divisi, lvl) VALUES ('PRD', 'PRODUKSI', 1)",
          "INSERT INTO korvan_db3.menu_tipe (tipe, keterangan) VALUES ('OPR', 'Operator')",
          "INSERT INTO korvan_db3.menu_tipe_detail (imenu, tipe, nama_component, nama_menu, lvl,"
          " hak_browse, hak_input, hak_export, hak_design)"
          " VALUES (1, 'OPR', 'HasilMesin1', '791. Hasil Mesin', 0, '1', '1', '0', '0')",
          "INSERT INTO korvan_db3.satuan (kd_satuan, satuan) VALUES ('KG', 'KILOGRAM')"})
        m_db->exec(QString::fromLatin1(sql));
    // The user's rights rows follow from the menu type.
    m_db->exec(QStringLiteral("INSERT INTO korvan_db3.vuser (vuser, tipe, kd_div, isaktif, iupdate)"
                              " VALUES ('%1', 'OPR', 'PRD', '1', '0')")
                   .arg(m_opr));
    // The data module registers itself as the global DMFrm, and the comparison proves the global
    // is this instance, because every test reads the session through DMFrm.
    m_dm = std::make_unique<TDMFrm>(nullptr, m_appDir.path());
    QCOMPARE(DMFrm, m_dm.get());
}

// The data module is released before the database, so its session closes while the server-side
// database still exists.
void TestShell::cleanupTestCase() {
    m_dm.reset();
    m_db.reset();
}

// Runs after every test row. It resets the banner and release date to NULL, so banner and
// releaseCheck rows start from nothing, and sets every iupdate back to '0', so a marked user does
// not refuse later logons.
void TestShell::cleanup() {
    // Guarded because m_dm stays null when initTestCase failed before creating it.
    if (m_dm)
        m_dm->disconnectSession();
    m_db->exec(QStringLiteral("UPDATE korvan_db3.myinfo SET myinfo = NULL, tgl_banner = NULL,"
                              " tgl_aplikasi = NULL"));
    m_db->exec(QStringLiteral("UPDATE korvan_db3.vuser SET iupdate = '0'"));
}

TPembelianFrm::LogonResult TestShell::logon(TPembelianFrm& w, const QString& user,
                                            const QString& pw) {
    // The driver is scoped to this call and holds a single logon answer for the dialog that
    // FormCreate opens.
    ModalDriver driver({ModalDriver::logon(user, pw)});
    return w.FormCreate();
}

void TestShell::cancelledLogonLeavesWindowWithoutConnection() {
    MessageRecorder rec;
    TPembelianFrm w;
    {
        ModalDriver driver({ModalDriver::cancel()});
        QCOMPARE(w.FormCreate(), TPembelianFrm::LogonResult::Cancelled);
        // seen lists the object name of each modal the driver handled: exactly one logon dialog
        // appeared.
        QCOMPARE(driver.seen, QStringList{QStringLiteral("LogonDialog")});
    }
    QVERIFY(!DMFrm->isConnected());
    // All four status panels stay blank while there is no session.
    for (int i = 0; i < 4; ++i)
        QVERIFY(w.statusPanel(i)->text().isEmpty());
    QVERIFY(!w.inactivityWatch()->isActive());

    // "Login" offers the dialog again.
    ModalDriver driver({ModalDriver::logon(m_opr, m_oprPassword)});
    // Clicking Login shows the logon dialog again; the one queued answer connects, and no message
    // box appears along the way.
    w.loginButton()->click();
    QCOMPARE(driver.seen.size(), 1);
    QVERIFY(DMFrm->isConnected());
    QVERIFY(rec.messages.isEmpty());
}

void TestShell::failedAttemptsShowServerMessageAndAllowRetry() {
    // A service whose server is not there: a socket folder that does not exist.
    {
        // Appends a service entry to the file named by PGSERVICEFILE. The file closes when the
        // block ends, before any logon reads it.
        QFile services(QString::fromLocal8Bit(qgetenv("PGSERVICEFILE")));
        QVERIFY(services.open(QIODevice::Append));
        services.write("[MATI]\nhost=/nonexistent/produksi-sock\nport=5999\ndbname=x\n");
    }
    MessageRecorder rec;
    TPembelianFrm w;
    // Six answers in order: wrong password, unknown user, unknown service, a service name carrying
    // extra connection parameters, an unreachable server, then a good logon. FormCreate keeps
    // reopening the dialog after each failure until one attempt connects.
    ModalDriver driver(
        {ModalDriver::logon(m_opr, QStringLiteral("salah")),
         ModalDriver::logon(QStringLiteral("tidak_ada_user"), m_oprPassword),
         ModalDriver::logon(m_opr, m_oprPassword, QStringLiteral("TIDAKADA")),
         ModalDriver::logon(m_opr, m_oprPassword, QStringLiteral("MLPROD host=evil")),
         ModalDriver::logon(m_opr, m_oprPassword, QStringLiteral("MATI")),
         ModalDriver::logon(m_opr, m_oprPassword)});
    QCOMPARE(w.FormCreate(), TPembelianFrm::LogonResult::Connected);
    QCOMPARE(driver.remaining(), 0);
    // Five failed attempts give five messages; the successful sixth adds none.
    QCOMPARE(rec.messages.size(), 5);
    // Plain words: which of user and password was wrong is not told, and nothing of libpq's
    // own text (sockets, hosts, ports) reaches the operator.
    QCOMPARE(rec.messages[0], LogonMessages::wrongUserOrPasswordText());
    QCOMPARE(rec.messages[1], LogonMessages::wrongUserOrPasswordText());
    QVERIFY2(rec.messages[2].contains(QStringLiteral("\"TIDAKADA\" tidak dikenal")),
             qPrintable(rec.messages[2]));
    // A database name that would add connection parameters never reaches the server.
    QVERIFY2(rec.messages[3].contains(QStringLiteral("Nama database")),
             qPrintable(rec.messages[3]));
    QCOMPARE(rec.messages[4], LogonMessages::serverUnreachableText());
    // No message may contain raw driver fragments. The match ignores case, so "Failed" or "fatal"
    // also fail the check.
    for (const QString& m : std::as_const(rec.messages))
        for (const char* raw : {"socket", "PGSQL", "FATAL", "failed", "5999", "/nonexistent"})
            QVERIFY2(!m.contains(QLatin1String(raw), Qt::CaseInsensitive), qPrintable(m));
    QVERIFY(DMFrm->isConnected());
    // The password is not kept by the session.
    QVERIFY(DMFrm->OS().password().isEmpty());
}

void TestShell::logonLoadsSessionAndFillsWindow() {
    MessageRecorder rec;
    TPembelianFrm w;
    // The typed name is folded to the role's lower case.
    QCOMPARE(logon(w, m_opr.toUpper(), m_oprPassword), TPembelianFrm::LogonResult::Connected);
    QVERIFY(rec.messages.isEmpty());

    // Panel 0 shows '/', the name as typed, '@' and the service. For a role "opr_shell" typed as
    // "OPR_SHELL", it reads "/OPR_SHELL@MLPROD".
    QCOMPARE(w.statusPanel(0)->text(),
             QLatin1Char('/') + m_opr.toUpper() + QStringLiteral("@MLPROD"));
    QVERIFY(w.statusPanel(1)->text().isEmpty());
    QVERIFY(w.statusPanel(2)->text().startsWith(QStringLiteral("Aplikasi Tanggal : ")));
    QVERIFY(w.statusPanel(3)->text().startsWith(QStringLiteral("Login : ")));
    QCOMPARE(w.statusPanel(0)->width(), 300);
    QCOMPARE(w.statusPanel(3)->alignment() & Qt::AlignRight, Qt::AlignRight);

    // The shared data of the session, all from the server.
    QCOMPARE(DMFrm->QTime->text(QStringLiteral("VUSER")), m_opr);
    QCOMPARE(DMFrm->QTime->text(QStringLiteral("KD_DIV")), QStringLiteral("PRD"));
    QCOMPARE(DMFrm->QUser->text(QStringLiteral("NAMA_DIVISI")), QStringLiteral("PRODUKSI"));
    QCOMPARE(DMFrm->QMenuUser->recordCount(), 1);
    QCOMPARE(DMFrm->QMenuUser->text(QStringLiteral("NAMA_COMPONENT")),
             QStringLiteral("HasilMesin1"));
    QCOMPARE(DMFrm->QMenuUser->text(QStringLiteral("HAK_INPUT")), QStringLiteral("1"));
    QCOMPARE(DMFrm->QMenuUser->text(QStringLiteral("HAK_EXPORT")), QStringLiteral("0"));
    QCOMPARE(DMFrm->QSatuan->recordCount(), 1);
    QCOMPARE(DMFrm->Perusahaan->text(QStringLiteral("PERUSAHAAN")),
             QStringLiteral("PT. MERTALANA"));
    QCOMPARE(DMFrm->QHak_jam->recordCount(), 1);
    // VJAM holds exactly four characters.
    QCOMPARE(DMFrm->QUserTime->text(QStringLiteral("VJAM")).size(), 4);
    QCOMPARE(DMFrm->QDateTime->text(QStringLiteral("USER")), m_opr);

    // Numbering through the server's function, for a document the server holds.
    m_db->exec(QStringLiteral("INSERT INTO korvan_db3.bukti (ibukti, kd_transaksi, tgl) "
                              "VALUES (990001, '791', '2019-04-09 08:00')"));
    // FNoUrut builds the number from the transaction code, the separator, the date and the
    // document id. For 9 April 2019 the prefix is "791-1904-": the code, then the two-digit year
    // and the month.
    const QString no = DMFrm->FNoUrut(QStringLiteral("791"), QStringLiteral("-"),
                                      QDate(2019, 4, 9), 990001);
    // On failure the data module's last error is printed.
    QVERIFY2(no.startsWith(QStringLiteral("791-1904-")), qPrintable(DMFrm->lastError().text()));

    // The inactivity logout is armed with the full hour.
    QVERIFY(w.inactivityWatch()->isActive());
    QCOMPARE(w.inactivityWatch()->interval(), InactivityWatch::DefaultIntervalMs);
    QCOMPARE(InactivityWatch::DefaultIntervalMs, 60 * 60 * 1000);
}

void TestShell::loginRefusedWhileChildWindowOpen() {
    MessageRecorder rec;
    TPembelianFrm w;
    // With no child window, the window actions are disabled.
    QVERIFY(!w.menuAction(QStringLiteral("Cascade1"))->isEnabled());
    QVERIFY(!w.menuAction(QStringLiteral("Close1"))->isEnabled());
    QMdiSubWindow* child = w.mdiArea()->addSubWindow(new QWidget);
    child->show();
    // Called directly so the actions reflect the new child at once.
    w.updateWindowActions();
    QVERIFY(w.menuAction(QStringLiteral("Cascade1"))->isEnabled());
    QVERIFY(w.menuAction(QStringLiteral("ileHorizontally1"))->isEnabled());

    // A driver with no answers handles nothing, so an empty seen list shows that no logon dialog
    // opened.
    ModalDriver driver;
    w.menuAction(QStringLiteral("Login1"))->trigger();
    w.loginButton()->click();
    QTest::qWait(50);
    QVERIFY(driver.seen.isEmpty()); // no logon dialog
    // The menu action and the button each refuse with the same text, which gives two entries.
    QCOMPARE(rec.messages, QStringList(2, QStringLiteral("Tutup dulu semua Form !")));

    delete child;
    // Disabling after the child is deleted may need event processing, hence the retrying check.
    QTRY_VERIFY(!w.menuAction(QStringLiteral("Cascade1"))->isEnabled());
}

void TestShell::windowWithoutSessionOffersTheLogon() {
    MessageRecorder rec;
    TPembelianFrm w;
    {
        ModalDriver driver({ModalDriver::cancel()});
        // The first logon is cancelled, so the window stays without a session for the rest of the
        // test.
        QCOMPARE(w.FormCreate(), TPembelianFrm::LogonResult::Cancelled);
    }
    QAction* entry = w.menuAction(QStringLiteral("HasilMesin1"));
    QVERIFY(entry);

    // Declined: nothing opens, no logon dialog.
    rec.answers = {false};
    {
        ModalDriver driver;
        entry->trigger();
        QTest::qWait(50);
        QVERIFY(driver.seen.isEmpty());
    }
    // The only question asked is the not-connected text, and no dialog or window follows it.
    QCOMPARE(rec.questions, QStringList{TPembelianFrm::notConnectedText()});
    QVERIFY(rec.messages.isEmpty());
    QVERIFY(w.mdiArea()->subWindowList().isEmpty());

    // Accepted but the logon cancelled: still nothing opens.
    rec.clear();
    rec.answers = {true};
    {
        ModalDriver driver({ModalDriver::cancel()});
        entry->trigger();
        // Accepting shows the logon dialog; cancelling it leaves the window disconnected and opens
        // nothing.
        QCOMPARE(driver.seen, QStringList{QStringLiteral("LogonDialog")});
    }
    QVERIFY(!DMFrm->isConnected());
    QVERIFY(rec.messages.isEmpty());

    // Accepted and logged on: the entry goes on to its window (none is registered in this suite,
    // which the registry says).
    rec.clear();
    rec.answers = {true};
    {
        ModalDriver driver({ModalDriver::logon(m_opr, m_oprPassword)});
        entry->trigger();
        QCOMPARE(driver.seen.size(), 1);
    }
    QVERIFY(DMFrm->isConnected());
    // Once connected, the entry looks up its opener in WindowRegistry; none is registered here, so
    // the not-available message appears.
    QCOMPARE(rec.messages, QStringList{WindowRegistry::notAvailableText()});
    // With the session, no question at all.
    rec.clear();
    // With a session already open, triggering the entry asks no question.
    entry->trigger();
    QVERIFY(rec.questions.isEmpty());
}

void TestShell::childWindowsFillOrShareTheArea() {
    MessageRecorder rec;
    // The registry is cleared and filled with the access openers, so the administration menu
    // entries open real windows. It is cleared again at the end so later tests see it empty.
    WindowRegistry::clear();
    AccessWindows::registerOpeners();
    TPembelianFrm w;
    w.resize(1280, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Logging on after the window is exposed means the child windows are laid out in a real area
    // size.
    QCOMPARE(logon(w, m_opr, m_oprPassword), TPembelianFrm::LogonResult::Connected);
    QMdiArea* mdi = w.mdiArea();
    // Subwindows are measured against the viewport's rectangle, the region they occupy.
    auto area = [mdi] { return mdi->viewport()->rect(); };
    // A widget shown in the MDI area is wrapped in a QMdiSubWindow, which becomes its parent
    // widget.
    auto frameOf = [](QWidget* window) {
        return qobject_cast<QMdiSubWindow*>(window->parentWidget());
    };

    // Three windows of a document's size, the first maximised, the others opened over it.
    for (int i = 0; i < 3; ++i) {
        auto* doc = new QWidget;
        doc->setWindowTitle(QStringLiteral("DOKUMEN %1").arg(i));
        doc->resize(1000, 650);
        // Each document asks for 1000 by 650; only the first is maximised, and the next two open
        // over it.
        Openers::showChild(doc, mdi);
        if (i == 0)
            frameOf(doc)->showMaximized();
    }
    // Then the administration windows, from the menu.
    w.menuAction(QStringLiteral("ipeMenu1"))->trigger();
    w.menuAction(QStringLiteral("OtoritasUser1"))->trigger();
    // Three documents plus two administration windows.
    QCOMPARE(mdi->subWindowList().size(), 5);
    QMdiSubWindow* top = mdi->activeSubWindow();
    QVERIFY(top);
    // The last window opened is both the active one and the top of the stacking order.
    QCOMPARE(top->widget()->objectName(), QStringLiteral("THakMenuFrm"));
    QCOMPARE(mdi->subWindowList(QMdiArea::StackingOrder).last(), top);
    // Maximised means drawn over the whole area, for every window that says so.
    QVERIFY(top->isMaximized());
    for (QMdiSubWindow* sub : mdi->subWindowList())
        if (sub->isMaximized())
            QCOMPARE(sub->geometry(), area());

    // After tiling, no window is maximised, each lies inside the area, and no two overlap. Each
    // pair is checked once because j starts after i.
    auto checkTiled = [&](const char* how) {
        const QList<QMdiSubWindow*> subs = mdi->subWindowList();
        for (int i = 0; i < subs.size(); ++i) {
            QVERIFY2(!subs[i]->isMaximized(), how);
            QVERIFY2(area().contains(subs[i]->geometry()), how);
            for (int j = i + 1; j < subs.size(); ++j)
                QVERIFY2(!subs[i]->geometry().intersects(subs[j]->geometry()), how);
        }
    };
    w.tileVertically();
    checkTiled("tile vertically");
    w.tileHorizontally();
    checkTiled("tile horizontally");
    // Cascading lets windows overlap, but each must still be unmaximised and inside the area.
    w.menuAction(QStringLiteral("Cascade1"))->trigger();
    for (QMdiSubWindow* sub : mdi->subWindowList()) {
        QVERIFY(!sub->isMaximized());
        QVERIFY(area().contains(sub->geometry()));
    }

    // Not maximised: a new window opens whole inside the area, at the size it asked for.
    for (QMdiSubWindow* sub : mdi->subWindowList())
        sub->close();
    QTRY_VERIFY(mdi->subWindowList().isEmpty());
    // Flushing deferred deletions removes the old frames before the next window opens, so they
    // cannot affect its placement.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w.menuAction(QStringLiteral("ipeMenu1"))->trigger();
    top = mdi->activeSubWindow();
    QVERIFY(top);
    QVERIFY(top && !top->isMaximized());
    QVERIFY(area().contains(top->geometry()));
    // Inside the 1280 by 800 window, the administration window keeps at least 760 pixels of width.
    QVERIFY(top->widget()->width() >= 760);
    top->close();
    WindowRegistry::clear();
}

void TestShell::banner_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tglBanner"); // SQL expression
    QTest::addColumn<bool>("scrolls");
    // Each row pairs a banner text with a tgl_banner expression. A row scrolls only with text and
    // a date from the start of today onward: yesterday and NULL stay still, while midnight today
    // and tomorrow scroll.
    QTest::newRow("empty text") << QString()
                                << QStringLiteral("localtimestamp(0) + interval '5 days'") << false;
    QTest::newRow("banner date yesterday")
        << QStringLiteral("Rapat produksi jam 10")
        << QStringLiteral("localtimestamp(0) - interval '1 day'") << false;
    QTest::newRow("banner date today, earlier hour")
        << QStringLiteral("Rapat produksi jam 10")
        << QStringLiteral("date_trunc('day', localtimestamp(0))") << true;
    QTest::newRow("banner date tomorrow")
        << QStringLiteral("Stok opname") << QStringLiteral("localtimestamp(0) + interval '1 day'")
        << true;
    QTest::newRow("no banner date")
        << QStringLiteral("Stok opname") << QStringLiteral("NULL") << false;
}

void TestShell::banner() {
    QFETCH(QString, text);
    QFETCH(QString, tglBanner);
    QFETCH(bool, scrolls);
    // The banner row is written through the superuser connection, not the operator's.
    QSqlQuery q(m_db->superuser());
    // The date is spliced in as SQL, so expressions such as interval arithmetic run on the server;
    // the text goes in as a bound value.
    QVERIFY(q.prepare(
        QStringLiteral("UPDATE korvan_db3.myinfo SET myinfo = ?, tgl_banner = %1").arg(tglBanner)));
    // Empty text is bound as a typed null string, so myinfo becomes NULL rather than an empty
    // string.
    q.addBindValue(text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text));
    QVERIFY(q.exec());

    MessageRecorder rec;
    TPembelianFrm w;
    w.show();
    QCOMPARE(logon(w, m_opr, m_oprPassword), TPembelianFrm::LogonResult::Connected);
    QCOMPARE(w.banner()->text(), text);
    QCOMPARE(w.banner()->isScrolling(), scrolls);
    // Offset before waiting: after 150 ms a scrolling banner's offset is lower, and a still one
    // keeps exactly this value.
    const double start = w.banner()->offset();
    QTest::qWait(150);
    if (scrolls)
        QVERIFY(w.banner()->offset() < start); // runs to the left
    else
        QCOMPARE(w.banner()->offset(), start);
}

void TestShell::releaseCheck_data() {
    QTest::addColumn<QString>("iupdate");
    QTest::addColumn<int>("exeOffsetSeconds"); // executable time relative to TGL_APLIKASI
    QTest::addColumn<bool>("refused");
    // Refusal happens only when iupdate is '1' and the executable is older than tgl_aplikasi; an
    // equal time counts as current, and an unmarked user is never refused.
    QTest::newRow("marked, older executable") << QStringLiteral("1") << -60 << true;
    QTest::newRow("marked, same time") << QStringLiteral("1") << 0 << false;
    QTest::newRow("marked, newer executable") << QStringLiteral("1") << 3600 << false;
    QTest::newRow("not marked, older executable") << QStringLiteral("0") << -86400 << false;
}

void TestShell::releaseCheck() {
    QFETCH(QString, iupdate);
    QFETCH(int, exeOffsetSeconds);
    QFETCH(bool, refused);
    const QDateTime release(QDate(2024, 5, 1), QTime(10, 0, 0));
    // Every test row uses the same release time, 1 May 2024 at 10:00:00, matching the release
    // value above.
    m_db->exec(QStringLiteral("UPDATE korvan_db3.myinfo SET tgl_aplikasi = '2024-05-01 10:00:00'"));
    m_db->exec(QStringLiteral("UPDATE korvan_db3.vuser SET iupdate = '%1'").arg(iupdate));
    MessageRecorder rec;
    TPembelianFrm w;
    // File times carry milliseconds; they do not make a file older or newer.
    w.setExecutableTime(release.addSecs(exeOffsetSeconds).addMSecs(400));
    // Counts terminateRequested emissions; a refused logon emits it exactly once.
    QSignalSpy terminate(&w, &TPembelianFrm::terminateRequested);
    const auto result = logon(w, m_opr, m_oprPassword);
    QCOMPARE(result, refused ? TPembelianFrm::LogonResult::Terminated
                             : TPembelianFrm::LogonResult::Connected);
    QCOMPARE(terminate.size(), refused ? 1 : 0);
    // A refused logon never arms the inactivity watch.
    QCOMPARE(w.inactivityWatch()->isActive(), !refused);
    if (refused) {
        QCOMPARE(rec.messages.size(), 1);
        // The refusal message has three lines: the executable's time, the release's time, and the
        // request to update.
        const QStringList lines = rec.messages[0].split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].startsWith(QStringLiteral("Aplikasi anda tgl :")));
        // The first line ends with the executable time to the minute. The month name between the
        // day and the year is not checked.
        QVERIFY(lines[0].endsWith(QStringLiteral(" 2024 09:59")));
        QVERIFY(lines[1].startsWith(QStringLiteral("Ada Aplikasi Baru tgl : 01 ")));
        QVERIFY(lines[1].endsWith(QStringLiteral(" 2024 10:00")));
        QCOMPARE(lines[2], QStringLiteral("Silahkan UPDATE Aplikasi !"));
    } else {
        QVERIFY(rec.messages.isEmpty());
    }
}

void TestShell::inactivityCountsOnlyKeysAndMouseMoves() {
    MessageRecorder rec;
    TPembelianFrm w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(logon(w, m_opr, m_oprPassword), TPembelianFrm::LogonResult::Connected);
    InactivityWatch* watch = w.inactivityWatch();
    // Restarted at a known 60-second interval, so remaining time can be compared against it.
    watch->setInterval(60000);
    watch->start();
    QWidget* target = w.mdiArea()->viewport();

    // Waits 120 ms, so a timer that was not restarted falls below the threshold that restarted
    // checks.
    auto elapse = [&] {
        const int before = watch->remainingTime();
        QTest::qWait(120);
        return before;
    };
    // A remaining time above 59,900 ms means a restart within the last 100 ms; after a 120 ms wait
    // without a restart, it reads about 59,880 or less.
    auto restarted = [&] { return watch->remainingTime() > 60000 - 100; };

    elapse();
    // mouseClick sends a press and a release without a move event, so the timer must keep running
    // down.
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(40, 40));
    QVERIFY2(!restarted(), "a click alone restarted the timer");

    elapse();
    QTest::mouseMove(target, QPoint(60, 60));
    QVERIFY2(restarted(), "a mouse move did not restart the timer");

    elapse();
    QVERIFY(!restarted());
    // The key is sent to the window itself, not to the viewport.
    QTest::keyClick(&w, Qt::Key_A);
    QVERIFY2(restarted(), "a key press did not restart the timer");
    QVERIFY(rec.messages.isEmpty());
}

void TestShell::inactivityLogsOut() {
    MessageRecorder rec;
    TPembelianFrm w;
    QCOMPARE(logon(w, m_opr, m_oprPassword), TPembelianFrm::LogonResult::Connected);
    QSignalSpy terminate(&w, &TPembelianFrm::terminateRequested);
    // A 30 ms interval makes the timeout fire within the retrying check's wait. The message still
    // says 60 minutes, so its text does not follow the interval.
    w.inactivityWatch()->setInterval(30);
    w.inactivityWatch()->start();
    QTRY_COMPARE(terminate.size(), 1);
    // The timeout also closes the session.
    QVERIFY(!DMFrm->isConnected());
    QCOMPARE(rec.messages, QStringList{QStringLiteral(
                               "Aplikasi PRODUKSI SATU telah ditinggalkan selama 60 menit, "
                               "sistem otomatis logout.")});
}

void TestShell::resetGrid() {
    MessageRecorder rec;
    TPembelianFrm w;
    QCOMPARE(logon(w, m_opr, m_oprPassword), TPembelianFrm::LogonResult::Connected);

    // Gives both layout files content, so their removal by the reset can be seen.
    for (const QString& path : {DMFrm->LayoutIni, DMFrm->ColumnIni}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[791. HASIL MESIN1]\nFontSize=12\n");
    }
    // A key in the user's colour settings group, which the reset must empty.
    TMyColorFrm::userKey()->setValue(QStringLiteral("wwDBGrid2/Columns"), QStringLiteral("x"));
    // Grid colours away from the defaults, so the reset's overwrite can be seen.
    DMFrm->setGridColors({255, 255, 255, 255});

    // The first modal is the reset dialog, and its reset button runs the reset. The reset then
    // asks for a fresh logon, which the second entry answers.
    ModalDriver driver({[](QWidget* m) {
                            auto* dlg = qobject_cast<TMyColorFrm*>(m);
                            QVERIFY(dlg);
                            QCOMPARE(dlg->windowTitle(), QStringLiteral("Reset Grid"));
                            dlg->resetButton()->click();
                        },
                        ModalDriver::logon(m_opr, m_oprPassword)});
    w.resetGridButton()->click();
    QCOMPARE(driver.seen,
             (QStringList{QStringLiteral("TMyColorFrm"), QStringLiteral("LogonDialog")}));

    QVERIFY(!QFile::exists(DMFrm->LayoutIni));
    QVERIFY(!QFile::exists(DMFrm->ColumnIni));
    QVERIFY(TMyColorFrm::userKey()->allKeys().isEmpty());
    // The exact integer colour values the reset restores for the edit and read-only grids and
    // their fonts.
    QCOMPARE(DMFrm->vclGridEdit, 65535);
    QCOMPARE(DMFrm->vclGridEditFont, 0);
    QCOMPARE(DMFrm->vclGridRead, 15780518);
    QCOMPARE(DMFrm->vclGridReadFont, 128);
    QCOMPARE(rec.messages, QStringList{TMyColorFrm::doneText()});
    QCOMPARE(
        TMyColorFrm::doneText(),
        QStringLiteral("Reset Selesai, Silahkan Login Ulang Aplikasi Produksi1 - PT. Mertalana"));
    // The logon after the reset leaves the window connected again.
    QVERIFY(DMFrm->isConnected());
}

void TestShell::bannerEditorStampsFromServer() {
    // An old author and insert time are seeded, so the test can see both replaced by the session
    // user and the server's current time.
    m_db->exec(QStringLiteral("UPDATE korvan_db3.myinfo SET opr_insert = 'orang_lain',"
                              " tgl_insert = '2000-01-01'"));
    MessageRecorder rec;
    TPembelianFrm w;
    QCOMPARE(logon(w, m_opr, m_oprPassword), TPembelianFrm::LogonResult::Connected);

    // The dialog opens read-only. Edit unlocks it, the two fields are filled (the date in
    // day/month/year form), and OK saves.
    ModalDriver driver({[](QWidget* m) {
        auto* dlg = qobject_cast<RecordViewDialog*>(m);
        QVERIFY(dlg);
        QVERIFY(dlg->editor(QStringLiteral("MYINFO"))->isReadOnly());
        dlg->editButton()->click();
        dlg->editor(QStringLiteral("MYINFO"))->setText(QStringLiteral("Libur tanggal 17"));
        dlg->editor(QStringLiteral("TGL_BANNER"))->setText(QStringLiteral("31/12/2099"));
        dlg->okButton()->click();
    }});
    w.menuAction(QStringLiteral("InfoGlobal1"))->trigger();
    QCOMPARE(driver.seen, QStringList{QStringLiteral("RecordViewDialog")});
    // On failure, every recorded message is printed.
    QVERIFY2(rec.messages.isEmpty(), qPrintable(rec.messages.join(QLatin1Char('\n'))));

    QSqlDatabase su = m_db->superuser();
    QCOMPARE(scalar(su, QStringLiteral("SELECT myinfo FROM korvan_db3.myinfo")).toString(),
             QStringLiteral("Libur tanggal 17"));
    QCOMPARE(scalar(su, QStringLiteral("SELECT opr_insert FROM korvan_db3.myinfo")).toString(),
             m_opr);
    // The insert stamp must lie within 120 seconds of the server clock, which shows it was set
    // when the record was saved.
    QVERIFY(
        scalar(su, QStringLiteral("SELECT abs(extract(epoch FROM tgl_insert - localtimestamp(0)))"
                                  " < 120 FROM korvan_db3.myinfo"))
            .toBool());
    QCOMPARE(scalar(su, QStringLiteral("SELECT tgl_banner::date FROM korvan_db3.myinfo")).toDate(),
             QDate(2099, 12, 31));
    // The banner shows the saved text at once.
    QCOMPARE(w.banner()->text(), QStringLiteral("Libur tanggal 17"));
    // The banner date is in 2099, after today, so the new text scrolls.
    QVERIFY(w.banner()->isScrolling());
}

void TestShell::changePassword_data() {
    QTest::addColumn<QString>("newPassword");
    QTest::newRow("ascii") << QStringLiteral("Baru-Rahasia 2");
    // The new password includes characters outside ASCII.
    QTest::newRow("non-ascii") << QStringLiteral("sandi\u00c4\u00df\u2163");
}

void TestShell::changePassword() {
    QFETCH(QString, newPassword);
    const QString oldPassword = QStringLiteral("lama-1");
    // Each row gets its own login named from the first three characters of its data tag: "pwdasc"
    // for "ascii" and "pwdnon" for "non-ascii".
    const QString role = m_db->createLogin(
        QStringLiteral("pwd") + QString::fromLatin1(QTest::currentDataTag()).left(3), oldPassword);
    // The user row has no menu type, and iupdate '0' keeps the release check from refusing the
    // logon.
    m_db->exec(QStringLiteral("INSERT INTO korvan_db3.vuser (vuser, kd_div, iupdate)"
                              " VALUES ('%1', 'PRD', '0')")
                   .arg(role));
    MessageRecorder rec;
    TPembelianFrm w;
    QCOMPARE(logon(w, role, oldPassword), TPembelianFrm::LogonResult::Connected);

    GantiPasswordDlg dlg(&w);
    // A wrong current password changes nothing.
    dlg.oldEdit()->setText(QStringLiteral("keliru"));
    dlg.newEdit()->setText(newPassword);
    dlg.confirmEdit()->setText(newPassword);
    // With a wrong current password, the dialog stays rejected, shows one message and clears its
    // fields.
    dlg.accept();
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(rec.messages.size(), 1);
    QVERIFY(dlg.oldEdit()->text().isEmpty() && dlg.newEdit()->text().isEmpty());
    // A confirmation that differs is refused before the server is asked.
    dlg.oldEdit()->setText(oldPassword);
    dlg.newEdit()->setText(newPassword);
    dlg.confirmEdit()->setText(newPassword + QLatin1Char('x'));
    dlg.accept();
    // The mismatched confirmation adds a second message.
    QCOMPARE(rec.messages.size(), 2);

    dlg.oldEdit()->setText(oldPassword);
    dlg.newEdit()->setText(newPassword);
    dlg.confirmEdit()->setText(newPassword);
    dlg.accept();
    // The matching third attempt succeeds and closes the dialog as accepted, with the session
    // still open.
    QCOMPARE(rec.last(), QStringLiteral("Password sudah diganti."));
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(DMFrm->isConnected());

    // The server holds a verifier, and the new password logs on while the old one does not.
    QVERIFY(scalar(m_db->superuser(),
                   QStringLiteral("SELECT rolpassword LIKE 'SCRAM-SHA-256$%' FROM pg_authid "
                                  "WHERE rolname = '%1'")
                       .arg(role))
                .toBool());
    // Connection names are unique per row, and the old-password attempt uses its own name so it
    // does not replace the open connection.
    const QString conn = QStringLiteral("pwcheck_") + QString::fromLatin1(QTest::currentDataTag());
    QVERIFY(m_db->connectAs(role, newPassword, conn).isOpen());
    // connectAs throws std::runtime_error when a logon fails, so the old password must be refused.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, m_db->connectAs(role, oldPassword, conn + "_old"));
}

void TestShell::sharedLookupsBindTheirFilters() {
    MessageRecorder rec;
    TPembelianFrm w;
    QCOMPARE(logon(w, m_opr, m_oprPassword), TPembelianFrm::LogonResult::Connected);
    m_db->exec(QStringLiteral(
        "INSERT INTO korvan_db3.warna_baru (kd_warna, warna, isfixed) VALUES ('001', 'MERAH', '1'),"
        " ('002', 'BIRU', '0')"));
    // Only the known colour tables are accepted.
    QVERIFY(!DMFrm->setWarnaTable(QStringLiteral("korvan_db3.vuser")));
    QVERIFY(!DMFrm->setWarnaTable(QStringLiteral("korvan_db3.warna_baru a; drop table x")));
    QVERIFY(DMFrm->setWarnaTable(QStringLiteral("korvan_db3.warna_baru")));
    QVERIFY2(DMFrm->QWarna->open(), qPrintable(DMFrm->QWarna->lastError().text()));
    // Two rows are seeded but one comes back, so QWarna's query filters the table.
    QCOMPARE(DMFrm->QWarna->recordCount(), 1);
    // Switching tables requires closing and reopening the data set before the new table is read.
    QVERIFY(DMFrm->setWarnaTable(QStringLiteral("korvan_db3.warna")));
    DMFrm->QWarna->close();
    QVERIFY2(DMFrm->QWarna->open(), qPrintable(DMFrm->QWarna->lastError().text()));

    // The recipe filter is a value: quotes in it are just characters. (A stand-in recipe view
    // where the database has none yet.)
    m_db->exec(QStringLiteral(
        "DO $$ BEGIN IF to_regclass('korvan_db3.vresep') IS NULL THEN"
        " CREATE VIEW korvan_db3.vresep AS SELECT * FROM (VALUES ('R-0001'::varchar(20)),"
        " ('R-0002')) v(no_resep);"
        " GRANT SELECT ON korvan_db3.vresep TO tarsel_operator; END IF; END $$"));
    // Quotes that would widen an SQL text condition; bound as a value, the filter matches no
    // recipe number and gives zero rows.
    DMFrm->setResepFilter(QStringLiteral("x') or ('1'='1"));
    QVERIFY2(DMFrm->QResep->open(), qPrintable(DMFrm->QResep->lastError().text()));
    QCOMPARE(DMFrm->QResep->recordCount(), 0);
    // An empty filter gives zero rows as well, not every recipe.
    DMFrm->setResepFilter(QString());
    DMFrm->QResep->close();
    QVERIFY(DMFrm->QResep->open());
    QCOMPARE(DMFrm->QResep->recordCount(), 0);
    // Confirms the recipe view has rows, so the final non-zero count comes from the filter
    // matching them.
    m_db->exec(QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM korvan_db3.vresep) THEN"
                              " RAISE EXCEPTION 'no recipes'; END IF; END $$"));
    // A partial number still returns rows, so the filter matches part of a number rather than
    // requiring an exact one.
    DMFrm->setResepFilter(QStringLiteral("R-000"));
    DMFrm->QResep->close();
    QVERIFY(DMFrm->QResep->open());
    QVERIFY(DMFrm->QResep->recordCount() > 0);
}

// Creates the application object the widget tests need and runs each private slot, with its data
// rows and with cleanup after each one.
QTEST_MAIN(TestShell)
#include "tst_shell.moc"
