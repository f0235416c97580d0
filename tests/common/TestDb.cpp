/*
 * Gives each test suite its own PostgreSQL database, copied from a template database, and drops it
 * again together with the login roles made for it when the TestDb is destroyed. The constructor
 * and the destructor each open a short-lived admin connection to the `postgres` database, because
 * a database cannot be created from or dropped over a connection to itself. Every connection
 * opened through superuser() or connectAs() is recorded in m_connections, so the destructor can
 * close and unregister it before the drop. Every role made by createLogin() is recorded in
 * m_roles. The host, port and template name come from the environment.
 */
#include "TestDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <stdexcept>

namespace {

// An unset variable gives an empty string, which host() and the constructor treat as missing.
QString env(const char* name) { return qEnvironmentVariable(name); }

// Registers the connection under connectionName in Qt's global list and opens it. Throws
// std::runtime_error naming the database, the user and the driver's error text when the open
// fails.
QSqlDatabase openConnection(const QString& connectionName, const QString& database,
                            const QString& user, const QString& password) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(TestDb::host());
    db.setPort(TestDb::port());
    db.setDatabaseName(database);
    db.setUserName(user);
    // An empty password is left unset, so libpq falls back to its own sources, such as the
    // password file the test script exports.
    if (!password.isEmpty())
        db.setPassword(password);
    if (!db.open())
        throw std::runtime_error(
            QStringLiteral("cannot connect to %1 as %2: %3")
                .arg(database, user, db.lastError().text())
                .toStdString());
    return db;
}

// Wraps an identifier in double quotes and doubles any quote inside it, so a"b becomes "a""b".
// Used for role and group names that come from callers.
QString quoteIdent(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

} // namespace

// Takes the connection by value, but QSqlDatabase is a handle, so the statement runs on the shared
// connection. The thrown message holds the server's text and then the SQL that failed.
void execOrThrow(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw std::runtime_error(
            QStringLiteral("%1\n-- in: %2").arg(q.lastError().text(), sql).toStdString());
}

QString TestDb::host() { return env("PGHOST"); }
int TestDb::port() {
    bool ok = false;
    // When PGPORT is unset or not a number, toInt() leaves ok false and the PostgreSQL default
    // port 5432 is used.
    const int p = env("PGPORT").toInt(&ok);
    return ok ? p : 5432;
}

TestDb::TestDb(const QString& suite) {
    const QString templ = env("PRODUKSI_TEST_TEMPLATE");
    if (templ.isEmpty() || host().isEmpty())
        throw std::runtime_error("PRODUKSI_TEST_TEMPLATE/PGHOST not set: run the tests through "
                                 "scripts/test.sh");
    // Lowercases the suite name and turns every character outside a-z, 0-9 and _ into an
    // underscore, so the result works as an unquoted identifier. For example, suite "Data Set" in
    // process 4711 becomes t_data_set_4711. Cutting the name to 30 characters keeps it well inside
    // PostgreSQL's 63-character identifier limit, and the process id keeps concurrent runs apart.
    QString clean = suite.toLower();
    clean.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    m_name = QStringLiteral("t_%1_%2").arg(clean.left(30)).arg(QCoreApplication::applicationPid());

    const QString admin = QStringLiteral("testdb_admin_") + m_name;
    {
        // The inner scope destroys this handle before removeDatabase() below. Qt requires that no
        // copy of a connection is still alive when it is removed.
        QSqlDatabase db = openConnection(admin, QStringLiteral("postgres"),
                                         QStringLiteral("postgres"), QString());
        // Clears out a database left under the same name. FORCE ends any sessions still attached
        // to it.
        execOrThrow(db, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
        execOrThrow(db, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_name, templ));
        db.close();
    }
    QSqlDatabase::removeDatabase(admin);
}

// Closes and unregisters every recorded connection first, each in its own scope, so that no handle
// outlives its removal and none of this process's sessions stays on the database being dropped.
TestDb::~TestDb() {
    for (const QString& c : std::as_const(m_connections)) {
        {
            // The false argument looks the connection up without opening it, so a connection that
            // is already closed is not reopened just to be closed.
            QSqlDatabase db = QSqlDatabase::database(c, false);
            if (db.isValid())
                db.close();
        }
        QSqlDatabase::removeDatabase(c);
    }
    const QString admin = QStringLiteral("testdb_drop_") + m_name;
    // Cleanup failures only produce a warning, because an exception escaping a destructor would
    // terminate the test process.
    try {
        QSqlDatabase db = openConnection(admin, QStringLiteral("postgres"),
                                         QStringLiteral("postgres"), QString());
        execOrThrow(db, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
        // Roles belong to the whole cluster and outlive the database, so each role made by
        // createLogin() is dropped here explicitly.
        for (const QString& r : std::as_const(m_roles))
            execOrThrow(db, QStringLiteral("DROP ROLE IF EXISTS %1").arg(quoteIdent(r)));
        db.close();
    } catch (const std::exception& e) {
        qWarning("TestDb cleanup: %s", e.what());
    }
    QSqlDatabase::removeDatabase(admin);
}

QSqlDatabase TestDb::superuser(const QString& connectionName) {
    // With no name given, the connection is called su_<database>, so exec() and callers that pass
    // no name share one session. If that name is registered and open, it is reused. Otherwise the
    // name is recorded and a new connection is opened as postgres.
    const QString name =
        connectionName.isEmpty() ? QStringLiteral("su_") + m_name : connectionName;
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name);
        if (db.isOpen())
            return db;
    }
    m_connections << name;
    return openConnection(name, m_name, QStringLiteral("postgres"), QString());
}

QString TestDb::createLogin(const QString& base, const QString& password,
                            const QStringList& groups) {
    // Cut to 63 characters, PostgreSQL's identifier length. For example, base "op" on database
    // t_dataset_4711 gives op_t_dataset_4711.
    const QString role = (base + QLatin1Char('_') + m_name).left(63);
    QSqlDatabase db = superuser();
    // Dropping first lets the same base be created again within one suite.
    execOrThrow(db, QStringLiteral("DROP ROLE IF EXISTS %1").arg(quoteIdent(role)));
    QSqlQuery q(db);
    // The password is a bound value turned into a literal by the server.
    q.prepare(QStringLiteral("SELECT format('CREATE ROLE %I LOGIN PASSWORD %L', ?::text, ?::text)"));
    q.addBindValue(role);
    q.addBindValue(password);
    if (!q.exec() || !q.next())
        throw std::runtime_error(q.lastError().text().toStdString());
    // Runs the CREATE ROLE text that format() returned. The role name was quoted there by %I.
    execOrThrow(db, q.value(0).toString());
    // The role is recorded only once it exists, so the destructor drops exactly the roles that
    // were created.
    m_roles << role;
    for (const QString& g : groups)
        execOrThrow(db, QStringLiteral("GRANT %1 TO %2").arg(quoteIdent(g), quoteIdent(role)));
    return role;
}

QSqlDatabase TestDb::connectAs(const QString& role, const QString& password,
                               const QString& connectionName) {
    // The name is recorded before the open, so the destructor removes the entry even if the open
    // throws.
    m_connections << connectionName;
    return openConnection(connectionName, m_name, role, password);
}

QString TestDb::useAsService(const QString& service) {
    // The directory is named after the database and is created on the first call. Later calls
    // overwrite the same file, so only the last service written remains in it.
    if (m_serviceDir.isEmpty())
        m_serviceDir = QDir::tempPath() + QStringLiteral("/svc_") + m_name;
    QDir().mkpath(m_serviceDir);
    const QString path = m_serviceDir + QStringLiteral("/pg_service.conf");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write service file");
    f.write(QStringLiteral("[%1]\nhost=%2\nport=%3\ndbname=%4\n")
                .arg(service, host())
                .arg(port())
                .arg(m_name)
                .toUtf8());
    f.close();
    // Sets the variable for the whole process. Connections opened by libpq afterwards resolve the
    // service name from this file. The destructor does not unset it.
    qputenv("PGSERVICEFILE", QFile::encodeName(path));
    return path;
}

// Runs on the default superuser connection, the same session that superuser() with no name
// returns.
void TestDb::exec(const QString& sql) { execOrThrow(superuser(), sql); }
