#pragma once

#include <QString>

class QSqlError;

// What the operator reads when the logon's connection is not made. libpq's own text names
// sockets, hosts and ports and is in English; the operator needs to know only whether the user
// name or password is wrong, the database is not known here, or the server cannot be reached.
namespace LogonMessages {

// The plain message for a failed connection to the service `database`; the failure as libpq
// gives it (what QSqlError::databaseText() carries).
QString connectionFailure(const QString& libpqText, const QString& database);
QString connectionFailure(const QSqlError& error, const QString& database);

QString wrongUserOrPasswordText();
QString serverUnreachableText();

} // namespace LogonMessages
