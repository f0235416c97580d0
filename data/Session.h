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
// (numbering, unpost). The password is used to open the two connections and never kept.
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
    QString FNoUrut(const QString& kdTransaksi, const QString& separator, const QDate& tgl);
    QString FNoUrut2(const QString& kdTransaksi, const QString& separator, const QDate& tgl);
    bool QUnPost(const QString& noNota);

    QSqlError lastError() const { return m_error; }
    void setLastError(const QSqlError& error) { m_error = error; }

signals:
    void aboutToDisconnect();
    void connectedChanged(bool connected);

private:
    QString numbering(const QString& function, const QString& kd, const QString& separator,
                      const QDate& tgl);

    QString m_logonUser;
    QString m_database = QStringLiteral("MLPROD");
    QSqlError m_error;
};

// A SCRAM-SHA-256 password verifier as the server stores it, for ASCII passwords (others need
// the normalisation that libpq does; empty result). A random salt when `salt` is empty.
QString scramSha256Verifier(const QString& password, const QByteArray& salt = QByteArray(),
                            int iterations = 4096);
