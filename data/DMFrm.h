#pragma once

#include "data/GridAppearance.h"
#include "data/GridColors.h"
#include "reports/ReportContext.h"

#include <QDate>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

class DataSet;
class DbGrid;
class QWidget;

// The company texts of printed documents. They come from the section [Perusahaan] of the file
// "Perusahaan.ini" in the program's folder (keys as the field names below); a missing file or key
// leaves the built-in value.
struct CompanyInfo {
    QString perusahaan = QStringLiteral("PT. MERTALANA");
    QString alamat1, alamat2, alamat3;
    QString telepon1, telepon2, telepon3;
    QString website, email, npwp;

    static CompanyInfo read(const QString& iniPath);
};

// The shared data module: the program's one database session and what every window shares
// (user and server time, menu rights, numbering, company header, lookups, grid appearance).
// Created before the main window, destroyed last; reachable through the global `DMFrm`.
class TDMFrm : public QObject {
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
    static QString connectionName() { return QStringLiteral("OS"); }
    // A second session of the same user, opened and closed with the first, in which browse
    // data sets read large results in pages (DataSet::setPagedReading). Nothing is written
    // through it.
    static QString readerConnectionName() { return QStringLiteral("OS_baca"); }
    bool isConnected() const;

    // The logon dialog (user name, password, database). Loops until the connection is made or
    // the user cancels; shows the server's message after each failed attempt. On success runs
    // OSAfterLogOn(); when that fails its error is shown and the session closed (LoadFailed).
    // The password is never stored or shown; it stays in memory only for reconnect().
    enum class LogonOutcome { Cancelled, Accepted, LoadFailed };
    LogonOutcome logon(QWidget* parent = nullptr);

    // Connects with the given credentials to the libpq service `database` (the logon dialog
    // calls this). Closes a session that is open. On failure returns false with `error` set to
    // the server's message.
    bool connectSession(const QString& user, const QString& password, const QString& database,
                        QString* error);
    void disconnectSession();

    // The session's connection broke while the session was open (the server went away or ended
    // it): every statement on it fails until reconnect().
    bool isSessionLost() const;
    // Opens a lost session again, as the same user on the same database with the logon's
    // password (held in memory for this alone, wiped at logoff), so that the windows go on with
    // what they hold: the shared data sets keep their rows, the windows their typed values.
    // False (with `error`, for the operator) while the server does not answer; a later call
    // tries again. Refused while a transaction is open on the session (its work went with the
    // connection: the caller rolls back first). True at once when the session is not lost.
    bool reconnect(QString* error = nullptr);

    // The after-logon sequence: Perusahaan, QTime, QMyInfo, QSatuan, QJnsItem, QUser,
    // QMenuUser. Stops at the first error and returns false (lastError() says why).
    bool OSAfterLogOn();

    // The user name typed at the last logon and the database (service) name of the session.
    QString logonUserName() const { return m_logonUser; }
    QString databaseName() const { return m_database; }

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
    // number "1" or "2").
    void ProcReadIni(const QString& title, const QString& section, DbGrid* grid) const;
    void ProcWtiteIni(const QString& title, const QString& section, const DbGrid* grid) const;
    const IniFile& layoutIni() const { return m_layoutIni; }

    // --- shared data sets ----------------------------------------------------------------
    DataSet* QTime = nullptr;
    DataSet* QDateTime = nullptr;
    DataSet* QUserTime = nullptr;
    DataSet* QHak_jam = nullptr;
    DataSet* QUser = nullptr;
    DataSet* QMenuUser = nullptr;
    DataSet* QMyInfo = nullptr;
    DataSet* Perusahaan = nullptr;
    DataSet* QDivisi = nullptr;
    DataSet* QItemAll = nullptr;
    DataSet* QSatuan = nullptr;
    DataSet* QJnsItem = nullptr;
    DataSet* RekGL = nullptr;
    DataSet* QWarna = nullptr;
    DataSet* QResep = nullptr;
    DataSet* QMesin = nullptr;
    DataSet* QBenang = nullptr;
    DataSet* QMitra_Kerja = nullptr;
    DataSet* QKonstruksi = nullptr;

    // QWarna reads one of the colour tables ("korvan_db3.warna_baru" by default or
    // "korvan_db3.warna"); any other name is refused (false, QWarna unchanged).
    bool setWarnaTable(const QString& qualifiedName);
    // QResep lists the recipes whose number contains `text`; the text is bound, never spliced.
    void setResepFilter(const QString& text);

    // --- numbering and routines ------------------------------------------------------------
    // A new document number from the server's numbering function (FNoUrut for the ordinary
    // documents, FNoUrut2 for bukti2). Empty with lastError() set on failure.
    QString FNoUrut(const QString& kdTransaksi, const QString& separator, const QDate& tgl);
    QString FNoUrut2(const QString& kdTransaksi, const QString& separator, const QDate& tgl);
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
    void createDataSets();
    QString numbering(const QString& function, const QString& kd, const QString& separator,
                      const QDate& tgl);
    bool openOrFail(DataSet* ds);
    void clearSharedData();

    void forgetSession();

    QString m_logonUser;
    QString m_database = QStringLiteral("MLPROD");
    bool m_sessionOpen = false; // a logon made the session, no logoff since
    bool m_readerOpen = false;  // the reading session was opened with it
    QByteArray m_secret;        // the logon's password, for reconnect() only
    IniFile m_layoutIni;
    QSqlError m_error;
};

// A SCRAM-SHA-256 password verifier as the server stores it, for ASCII passwords (others need
// the normalisation that libpq does; empty result). A random salt when `salt` is empty.
QString scramSha256Verifier(const QString& password, const QByteArray& salt = QByteArray(),
                            int iterations = 4096);

// The one data module of the running program (nullptr before it is created).
extern TDMFrm* DMFrm;
