#include "data/Session.h"

#include "data/DataSet.h"
#include "data/Libpq.h"
#include "data/LogonMessages.h"
#include "data/Transaction.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QUuid>

namespace {

// Names of libpq services and the like: letters, digits and a few marks, nothing that could
// add a parameter to the connection string.
bool isPlainName(const QString& s) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_.-]{1,63}$"));
    return re.match(s).hasMatch();
}

QString serverMessage(const QSqlError& e) {
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.text().trimmed();
    return text;
}

// --- SCRAM-SHA-256 verifier ---------------------------------------------------------------

// libpq's own function, so the verifier is computed exactly as the server expects (including
// the normalisation of non-ASCII passwords).
QString libpqVerifier(QSqlDatabase db, const QString& password) {
    PGconn* conn = pgConnection(db);
    if (!conn)
        return {};
    QByteArray pw = password.toUtf8();
    const QByteArray user = db.userName().toUtf8();
    char* out = PQencryptPasswordConn(conn, pw.constData(), user.constData(), "scram-sha-256");
    pw.fill('\0');
    if (!out)
        return {};
    const QString verifier = QString::fromLatin1(out);
    PQfreemem(out);
    return verifier;
}

QByteArray hmac(const QByteArray& key, const QByteArray& message) {
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
}

} // namespace

QString scramSha256Verifier(const QString& password, const QByteArray& salt, int iterations) {
    // Without libpq only ASCII passwords are computed here: those need no normalisation.
    for (const QChar c : password)
        if (c.unicode() > 0x7F)
            return {};
    QByteArray s = salt;
    if (s.isEmpty()) {
        s.resize(16);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(s.data()), 4);
    }
    const QByteArray pw = password.toUtf8();
    // PBKDF2-HMAC-SHA-256 with one block.
    QByteArray u = hmac(pw, s + QByteArray::fromHex("00000001"));
    QByteArray salted = u;
    for (int i = 1; i < iterations; ++i) {
        u = hmac(pw, u);
        for (int j = 0; j < salted.size(); ++j)
            salted[j] = char(salted[j] ^ u[j]);
    }
    const QByteArray clientKey = hmac(salted, "Client Key");
    const QByteArray storedKey = QCryptographicHash::hash(clientKey, QCryptographicHash::Sha256);
    const QByteArray serverKey = hmac(salted, "Server Key");
    return QStringLiteral("SCRAM-SHA-256$%1:%2$%3:%4")
        .arg(iterations)
        .arg(QString::fromLatin1(s.toBase64()), QString::fromLatin1(storedKey.toBase64()),
             QString::fromLatin1(serverKey.toBase64()));
}

// --- Session --------------------------------------------------------------------------------

Session::Session(QObject* parent) : QObject(parent) {
    // No user, no password, database "MLPROD" until the logon.
    QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName());
    QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), readerConnectionName());
    const QSqlDatabase db = OS();
    auto make = [&](const QString& name, const QString& sql) {
        auto* ds = new DataSet(db, this);
        ds->setObjectName(name);
        ds->setSql(sql);
        return ds;
    };
    QTime = make(
        QStringLiteral("QTime"),
        QStringLiteral("select current_user::varchar(30) as vuser, localtimestamp(0) as jam, "
                       "(current_user || ', ' || to_char(localtimestamp(0), 'dd Mon yyyy hh24:mi'))"
                       "::varchar(49) as vuser_cetak, b.kd_div "
                       "from (select 1) a left join korvan_db3.vuser b on b.vuser = current_user"));
    QDateTime = make(
        QStringLiteral("QDateTime"),
        QStringLiteral("select localtimestamp(0) as vnow, "
                       "(current_user || ', ' || to_char(localtimestamp(0), 'dd/mm/yyyy hh24:mi'))"
                       "::varchar(48) as vuser_cetak, "
                       "to_char(localtimestamp(0), 'dd-mm-yyyy')::varchar(10) as tgl, "
                       "current_user::varchar(30) as \"user\""));
    QUserTime = make(
        QStringLiteral("QUserTime"),
        QStringLiteral("select (current_user || ', ' || "
                       "to_char(localtimestamp(0), 'dd Mon yyyy hh24:mi'))::varchar(49) as vuser, "
                       "to_char(localtimestamp(0), 'dd Mon yyyy hh24:mi')::varchar(17) as vtgl, "
                       "to_char(localtimestamp(0), 'hh24mi')::varchar(4) as vjam"));
}

Session::~Session() {
    forget();
    // The data sets hold handles of the connection: they go before it.
    const auto children = findChildren<DataSet*>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
    for (const QString& name : {readerConnectionName(), connectionName()}) {
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

QSqlDatabase Session::OS() const {
    return QSqlDatabase::database(connectionName(), false);
}

bool Session::isConnected() const {
    return OS().isOpen();
}

bool Session::open(const QString& user, const QString& password, const QString& database,
                   QString* error) {
    auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (user.isEmpty())
        return fail(QStringLiteral("Username harus diisi !"));
    if (!isPlainName(database))
        return fail(QStringLiteral("Nama database tidak dikenal: hanya huruf, angka, '_', '.' "
                                   "dan '-'."));
    close();
    QSqlDatabase db = OS();
    db.setHostName(QString());
    db.setDatabaseName(QString());
    // Login roles are lower case, as the server folds unquoted names.
    db.setUserName(user.toLower());
    db.setConnectOptions(QStringLiteral("service=%1").arg(database));
    db.setPassword(password);
    const bool ok = db.open();
    // The password is not kept once the connection is made (or refused).
    db.setPassword(QString());
    if (!ok) {
        return fail(LogonMessages::connectionFailure(db.lastError(), database));
    }
    // The reading session opens now, while the password is at hand. Without it large browses
    // are read at once on the main session: slower, nothing else changes.
    QSqlDatabase reader = QSqlDatabase::database(readerConnectionName(), false);
    reader.setHostName(QString());
    reader.setDatabaseName(QString());
    reader.setUserName(db.userName());
    reader.setConnectOptions(db.connectOptions());
    reader.setPassword(password);
    m_readerOpen = reader.open();
    if (!m_readerOpen)
        qWarning("Session: no reading session: %s", qPrintable(reader.lastError().text()));
    reader.setPassword(QString());
    // Kept in memory only, to open the session again when its connection is lost; wiped at
    // logoff.
    m_secret = password.toUtf8();
    m_open = true;
    m_logonUser = user;
    m_database = database;
    emit connectedChanged(true);
    return true;
}

void Session::close() {
    forget();
    QSqlDatabase db = OS();
    if (!db.isOpen())
        return;
    emit aboutToDisconnect();
    for (DataSet* ds : {QTime, QDateTime, QUserTime})
        ds->close();
    QSqlDatabase reader = QSqlDatabase::database(readerConnectionName(), false);
    if (reader.isOpen())
        reader.close();
    db.close();
    emit connectedChanged(false);
}

namespace {

// Opened by the logon and gone since: the driver closes a connection the server dropped, or
// libpq knows it is broken.
bool isBroken(const QSqlDatabase& db) {
    if (!db.isOpen())
        return true;
    PGconn* conn = pgConnection(db);
    return !conn || PQstatus(conn) == CONNECTION_BAD;
}

// Opens `db` again with the parameters of the logon.
bool reopen(QSqlDatabase db, const QByteArray& password) {
    if (db.isOpen())
        db.close();
    db.setPassword(QString::fromUtf8(password));
    const bool ok = db.open();
    db.setPassword(QString());
    return ok;
}

} // namespace

bool Session::isLost() const {
    if (!m_open)
        return false;
    return isBroken(OS()) ||
           (m_readerOpen && isBroken(QSqlDatabase::database(readerConnectionName(), false)));
}

bool Session::reconnect(QString* error) {
    if (!isLost())
        return true;
    QSqlDatabase db = OS();
    if (Transaction::isOpen(db)) {
        if (error)
            *error = QStringLiteral("Transaksi masih terbuka.");
        return false;
    }
    if (isBroken(db) && !reopen(db, m_secret)) {
        // The server does not answer yet: a later call tries again.
        if (error)
            *error = LogonMessages::connectionFailure(db.lastError(), m_database);
        return false;
    }
    QSqlDatabase reader = QSqlDatabase::database(readerConnectionName(), false);
    if (m_readerOpen && isBroken(reader) && !reopen(reader, m_secret)) {
        // Without it browses read at once (see open()).
        qWarning("Session: no reading session: %s", qPrintable(reader.lastError().text()));
        m_readerOpen = false;
    }
    return true;
}

void Session::forget() {
    m_open = false;
    m_readerOpen = false;
    m_secret.fill('\0');
    m_secret.clear();
}

bool Session::refreshTime() {
    QTime->close();
    if (QTime->open())
        return true;
    m_error = QTime->lastError();
    return false;
}

bool Session::changePassword(const QString& oldPassword, const QString& newPassword,
                             QString* error) {
    auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (!isConnected())
        return fail(QStringLiteral("Belum login."));
    QSqlDatabase db = OS();

    // The current password is checked by a connection of its own, so an unattended workstation
    // cannot be used to take over the account.
    {
        const QString name =
            QStringLiteral("OS_check_") + QUuid::createUuid().toString(QUuid::Id128);
        bool ok = false;
        QString message;
        {
            QSqlDatabase check = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            check.setUserName(db.userName());
            check.setConnectOptions(db.connectOptions());
            check.setPassword(oldPassword);
            ok = check.open();
            check.setPassword(QString());
            if (!ok)
                message = LogonMessages::connectionFailure(check.lastError(), m_database);
            check.close();
        }
        QSqlDatabase::removeDatabase(name);
        if (!ok)
            return fail(message == LogonMessages::wrongUserOrPasswordText()
                            ? QStringLiteral("Password lama salah !")
                            : message);
    }

    QString verifier = libpqVerifier(db, newPassword);
    if (verifier.isEmpty())
        verifier = scramSha256Verifier(newPassword);
    if (verifier.isEmpty())
        return fail(QStringLiteral("Password baru hanya boleh berisi huruf, angka dan tanda baca "
                                   "biasa."));
    // The statement cannot take a bind value; the verifier is our own text of base64 parts.
    static const QRegularExpression shape(QStringLiteral(
        "^SCRAM-SHA-256\\$[0-9]+:[A-Za-z0-9+/=]+\\$[A-Za-z0-9+/=]+:[A-Za-z0-9+/=]+$"));
    if (!shape.match(verifier).hasMatch())
        return fail(QStringLiteral("Password tidak dapat diproses."));
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("ALTER ROLE CURRENT_USER PASSWORD '%1'").arg(verifier))) {
        m_error = q.lastError();
        return fail(serverMessage(q.lastError()));
    }
    // A reconnect logs on with the new password.
    m_secret.fill('\0');
    m_secret = newPassword.toUtf8();
    return true;
}

// --- routines -------------------------------------------------------------------------------

QString Session::numbering(const QString& function, const QString& kd, const QString& separator,
                           const QDate& tgl, qlonglong ibukti) {
    QSqlQuery q(OS());
    q.prepare(QStringLiteral("select korvan_db3.%1(?, ?, ?::date, ?::bigint)").arg(function));
    q.addBindValue(kd);
    q.addBindValue(separator);
    q.addBindValue(tgl.toString(Qt::ISODate));
    q.addBindValue(ibukti);
    if (!q.exec() || !q.next()) {
        m_error = q.lastError();
        return {};
    }
    return q.value(0).toString();
}

QString Session::FNoUrut(const QString& kdTransaksi, const QString& separator, const QDate& tgl,
                         qlonglong ibukti) {
    return numbering(QStringLiteral("fno_urut"), kdTransaksi, separator, tgl, ibukti);
}

QString Session::FNoUrut2(const QString& kdTransaksi, const QString& separator,
                          const QDate& tgl, qlonglong ibukti) {
    return numbering(QStringLiteral("fno_urut2"), kdTransaksi, separator, tgl, ibukti);
}

bool Session::QUnPost(const QString& noNota) {
    QSqlQuery q(OS());
    q.prepare(QStringLiteral("select korvan_db3.unpost(?)"));
    q.addBindValue(noNota);
    if (!q.exec()) {
        m_error = q.lastError();
        return false;
    }
    return true;
}
