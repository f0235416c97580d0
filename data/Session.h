#pragma once

#include <QDate>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

class DataSet;

// The program's database session: the main connection through which everything is read and
// written, the reading session opened and closed with it (paged browses read there; nothing is
// written through it), the server's time and user, and the server routines every window calls
// (numbering, unpost). The password is never stored or shown; it stays in memory only for
// reconnect(), and is wiped at logoff.
class Session : public QObject {
    Q_OBJECT
public:
    explicit Session(QObject* parent = nullptr);
    ~Session() override;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    static QString connectionName() { return QStringLiteral("OS"); }
    static QString readerConnectionName() { return QStringLiteral("OS_baca"); }
    QSqlDatabase OS() const;
    bool isConnected() const;

    // Connects with the given credentials to the libpq service `database`. Closes a session
    // that is open. On failure returns false with `error` set to the server's message.
    bool open(const QString& user, const QString& password, const QString& database,
              QString* error);
    // Closes both connections (aboutToDisconnect() first, so the shared data sets can close).
    void close();

    // The session's connection broke while the session was open (the server went away or ended
    // it): every statement on it fails until reconnect().
    bool isLost() const;
    // Opens a lost session again, as the same user on the same database with the logon's
    // password (held in memory for this alone, wiped at logoff), so that the windows go on with
    // what they hold: the shared data sets keep their rows, the windows their typed values.
    // False (with `error`, for the operator) while the server does not answer; a later call
    // tries again. Refused while a transaction is open on the session (its work went with the
    // connection: the caller rolls back first). True at once when the session is not lost.
    bool reconnect(QString* error = nullptr);

    // The user name typed at the last logon and the database (service) name.
    QString logonUserName() const { return m_logonUser; }
    QString databaseName() const { return m_database; }

    // Replaces the session user's password (see TDMFrm::changePassword).
    bool changePassword(const QString& oldPassword, const QString& newPassword, QString* error);

    // --- server time and user ---------------------------------------------------------------
    DataSet* QTime = nullptr;     // vuser, jam, vuser_cetak, kd_div
    DataSet* QDateTime = nullptr; // vnow, vuser_cetak, tgl, user
    DataSet* QUserTime = nullptr; // vuser, vtgl, vjam
    // Reopens QTime: the current user and server time. False with lastError() set.
    bool refreshTime();

    // --- routines ---------------------------------------------------------------------------
    // The number of the saved document ibukti (one number per document; asked again, the same).
    QString FNoUrut(const QString& kdTransaksi, const QString& separator, const QDate& tgl,
                    qlonglong ibukti);
    QString FNoUrut2(const QString& kdTransaksi, const QString& separator, const QDate& tgl,
                     qlonglong ibukti);
    bool QUnPost(const QString& noNota);

    QSqlError lastError() const { return m_error; }
    void setLastError(const QSqlError& error) { m_error = error; }

signals:
    void aboutToDisconnect();
    void connectedChanged(bool connected);

private:
    QString numbering(const QString& function, const QString& kd, const QString& separator,
                      const QDate& tgl, qlonglong ibukti);

    void forget();

    QString m_logonUser;
    QString m_database = QStringLiteral("MLPROD");
    bool m_open = false;       // a logon made the session, no logoff since
    bool m_readerOpen = false; // the reading session was opened with it
    QByteArray m_secret;       // the logon's password, for reconnect() only
    QSqlError m_error;
};

// A SCRAM-SHA-256 password verifier as the server stores it, for ASCII passwords (others need
// the normalisation that libpq does; empty result). A random salt when `salt` is empty.
QString scramSha256Verifier(const QString& password, const QByteArray& salt = QByteArray(),
                            int iterations = 4096);
