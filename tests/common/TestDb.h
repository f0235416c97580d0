#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// A fresh database for one test suite, copied from the template that the test script builds with
// the migration tool. The test script exports PGHOST, PGPORT, PGPASSFILE and
// PRODUKSI_TEST_TEMPLATE; the superuser is "postgres", its password comes from PGPASSFILE.
//
// Login roles made with createLogin() are cluster-wide, so their names carry the database name
// and they are dropped with the database.
class TestDb {
public:
    explicit TestDb(const QString& suite);
    ~TestDb();
    TestDb(const TestDb&) = delete;
    TestDb& operator=(const TestDb&) = delete;

    const QString& name() const { return m_name; }

    // A connection as the superuser, opened on first use under the given connection name.
    QSqlDatabase superuser(const QString& connectionName = QString());

    // Creates a login role "<base>_<database>" in the given group roles; returns its name.
    QString createLogin(const QString& base, const QString& password,
                        const QStringList& groups = {QStringLiteral("tarsel_operator")});

    // Opens a connection as the given login role.
    QSqlDatabase connectAs(const QString& role, const QString& password,
                           const QString& connectionName);

    // Writes a libpq service file with service `service` pointing at this database and points
    // PGSERVICEFILE at it, so the client's logon reaches this database. Returns the file path.
    QString useAsService(const QString& service = QStringLiteral("MLPROD"));

    // Runs one statement as the superuser; throws on error. Give it one statement per call:
    // with several, the driver reports only the last result, so an earlier failure goes unseen.
    void exec(const QString& sql);

    static QString host();
    static int port();

private:
    QString m_name;
    QStringList m_connections;
    QStringList m_roles;
    QString m_serviceDir;
};

// Runs one statement on a connection and throws std::runtime_error with the server's text on
// failure. Handy in tests where a failure means the fixture is broken.
void execOrThrow(QSqlDatabase db, const QString& sql);
