#pragma once

#include "data/GridAppearance.h"
#include "data/GridColors.h"
#include "data/Session.h"
#include "data/SharedData.h"
#include "reports/ReportContext.h"

#include <QDate>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <memory>

class DataSet;

// The shared data module: the facade every window reaches through the global `DMFrm`. It holds
// the session (data/Session: the connections, server time and user, routines), the shared data
// sets (data/SharedData) and the workstation's settings (program folder, grid files and
// colours, company header, the rights of the latest opened window). The logon dialog lives with
// the main window (app/Logon); this layer includes no widgets.
// Created before the main window, destroyed last.
class TDMFrm : public QObject, public SharedDataSets {
    Q_OBJECT
public:
    // `appPath` is the folder of the grid files and configuration; empty means the folder of the
    // executable. Becomes the global `DMFrm` while it lives.
    explicit TDMFrm(QObject* parent = nullptr, const QString& appPath = QString());
    ~TDMFrm() override;
    TDMFrm(const TDMFrm&) = delete;
    TDMFrm& operator=(const TDMFrm&) = delete;

    // --- session -------------------------------------------------------------------------
    // The session every data set of every window uses.
    QSqlDatabase OS() const;
    static QString connectionName() { return Session::connectionName(); }
    // A second session of the same user, opened and closed with the first, in which browse
    // data sets read large results in pages (DataSet::setPagedReading). Nothing is written
    // through it.
    static QString readerConnectionName() { return Session::readerConnectionName(); }
    bool isConnected() const;

    // How a logon through the dialog ended (app/Logon runs it).
    enum class LogonOutcome { Cancelled, Accepted, LoadFailed };

    // Connects with the given credentials to the libpq service `database` (the logon dialog
    // calls this). Closes a session that is open. On failure returns false with `error` set to
    // the server's message.
    bool connectSession(const QString& user, const QString& password, const QString& database,
                        QString* error);
    void disconnectSession();

    // The session's connection broke while it was open; reconnect() opens it again with the
    // logon's user, database and password (see Session::reconnect).
    bool isSessionLost() const { return m_session->isLost(); }
    bool reconnect(QString* error = nullptr) { return m_session->reconnect(error); }

    // The after-logon sequence: Perusahaan, QTime, QMyInfo, QSatuan, QJnsItem, QUser,
    // QMenuUser. Stops at the first error and returns false (lastError() says why).
    bool OSAfterLogOn();

    // The user name typed at the last logon and the database (service) name of the session.
    QString logonUserName() const { return m_session->logonUserName(); }
    QString databaseName() const { return m_session->databaseName(); }

    // Replaces the session user's password. The new password is turned into a SCRAM-SHA-256
    // verifier here, so the server (and its log) never sees it in the clear. `oldPassword` is
    // checked first by a separate connection. False with `error` set on failure.
    bool changePassword(const QString& oldPassword, const QString& newPassword, QString* error);

    QSqlError lastError() const { return m_error; }

    // --- values --------------------------------------------------------------------------
    QString AppPath;   // with a trailing separator
    QString LayoutIni; // grid appearance file
    QString ColumnIni; // column-layout file
    int vclGridEdit = GridColors::DefaultEdit;
    int vclGridEditFont = GridColors::DefaultEditFont;
    int vclGridRead = GridColors::DefaultRead;
    int vclGridReadFont = GridColors::DefaultReadFont;
    GridColors gridColors() const;
    void setGridColors(const GridColors& colors);
    // Rights of the menu entry that opened the latest window (set by the openers).
    bool HakInput = false;
    bool HakDesign = false;
    bool HakExport = false;
    // The company header, read at creation.
    CompanyInfo company;

    // The application title: the executable's file name up to its first dot, every character
    // after the first in lower case ("Produksi1").
    static QString applicationTitle(const QString& executablePath);

    // --- grid appearance -----------------------------------------------------------------
    // Section `title + section` of LayoutIni (callers pass the window caption and the grid
    // number "1" or "2"; the grid widget is a StyledGrid).
    void ProcReadIni(const QString& title, const QString& section, StyledGrid* grid) const;
    void ProcWtiteIni(const QString& title, const QString& section, const StyledGrid* grid) const;
    const IniFile& layoutIni() const { return m_layoutIni; }

    // The pieces behind the facade.
    Session& session() const { return *m_session; }
    SharedData& shared() const { return *m_shared; }

    // --- shared data sets: the session's three here, the others (SharedDataSets) inherited ---
    DataSet* QTime = nullptr;
    DataSet* QDateTime = nullptr;
    DataSet* QUserTime = nullptr;

    // QWarna reads one of the colour tables ("korvan_db3.warna_baru" by default or
    // "korvan_db3.warna"); any other name is refused (false, QWarna unchanged).
    bool setWarnaTable(const QString& qualifiedName);
    // QResep lists the recipes whose number contains `text`; the text is bound, never spliced.
    void setResepFilter(const QString& text);

    // --- numbering and routines ------------------------------------------------------------
    // The number of the saved document ibukti from the server's numbering function (FNoUrut
    // for the ordinary documents, FNoUrut2 for bukti2); asked again for the same document, the
    // same number. Empty with lastError() set on failure.
    QString FNoUrut(const QString& kdTransaksi, const QString& separator, const QDate& tgl,
                    qlonglong ibukti);
    QString FNoUrut2(const QString& kdTransaksi, const QString& separator, const QDate& tgl,
                     qlonglong ibukti);
    // Unposts a document directly (the hidden unpost window).
    bool QUnPost(const QString& noNota);

    // Reopens QTime (before printing, after the banner is saved): current user and server time.
    bool refreshTime();
    // What every printout takes from here: the company texts, and the printed-by line read from
    // the server at this moment.
    report::ReportContext printContext();

signals:
    void connectedChanged(bool connected);

private:
    std::unique_ptr<Session> m_session;
    std::unique_ptr<SharedData> m_shared; // declared after the session: destroyed before it
    IniFile m_layoutIni;
    QSqlError m_error;
};

// The one data module of the running program (nullptr before it is created).
extern TDMFrm* DMFrm;
