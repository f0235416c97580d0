/*
 * Maps connection-failure text from libpq or QSqlError to Indonesian messages for the logon
 * screen. The libpq overload tests case-insensitive substrings in a fixed order, so the first
 * matching group decides and anything unmatched counts as an unreachable server. The QSqlError
 * overload only chooses which error text to test.
 */
#include "data/LogonMessages.h"

#include <QSqlError>

namespace LogonMessages {

QString wrongUserOrPasswordText() {
    return QStringLiteral("User atau password salah !");
}

QString serverUnreachableText() {
    return QStringLiteral("Server database tidak dapat dihubungi. Periksa jaringan, atau "
                          "hubungi bagian IT bila server memang sedang mati.");
}

QString connectionFailure(const QString& libpqText, const QString& database) {
    const QString t = libpqText;
    auto has = [&t](const char* part) {
        return t.contains(QLatin1String(part), Qt::CaseInsensitive);
    };
    // Authentication: the server does not say which of the two was wrong, nor do we.
    if (has("password authentication failed") || has("no password supplied") ||
        has("authentication failed for user") || (has("role \"") && has("does not exist")))
        return wrongUserOrPasswordText();
    if (has("is not permitted to log in") || has("no pg_hba.conf entry") ||
        has("pg_hba.conf rejects"))
        return QStringLiteral("User ini tidak boleh login ke database. Hubungi bagian IT.");
    // A service name that cannot be found locally; the message names the database the user asked
    // for.
    if (has("definition of service") && has("not found"))
        return QStringLiteral("Database \"%1\" tidak dikenal di komputer ini (periksa nama "
                              "database, atau hubungi bagian IT).")
            .arg(database);
    // Reached only after the role test, since both messages contain "does not exist".
    if (has("database \"") && has("does not exist"))
        return QStringLiteral("Database \"%1\" tidak ada di server. Hubungi bagian IT.")
            .arg(database);
    // Any of three wordings of a full server gives the same retry message.
    if (has("too many clients") || has("too many connections") || has("remaining connection slots"))
        return QStringLiteral("Server database sedang penuh. Coba lagi sebentar lagi.");
    if (has("starting up") || has("shutting down") || has("in recovery mode") ||
        has("not yet accepting connections"))
        return QStringLiteral("Server database sedang dinyalakan atau dimatikan. Coba lagi "
                              "sebentar lagi.");
    // Sockets, hosts, refused and timed-out connections, names that do not resolve, and anything
    // else libpq says before the server answered.
    return serverUnreachableText();
}

QString connectionFailure(const QSqlError& error, const QString& database) {
    // The server's own text is preferred; the general error text is used only when it is empty.
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return connectionFailure(text, database);
}

} // namespace LogonMessages
