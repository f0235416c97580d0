#pragma once

#include <QSqlError>
#include <QString>
#include <functional>

// An error as the database server reported it, taken apart: the server's own message for the
// operator, the rest (SQLSTATE, DETAIL, HINT, CONTEXT, the statement) for support. Refusals of
// the program itself (a required field, a read-only data set) are not server errors: they carry
// no SQLSTATE and do not come from the driver.
struct ServerError {
    QString sqlState; // "22001"
    QString message;  // the primary message, without "ERROR:" and the lines after it
    QString detail;
    QString hint;
    QString context; // PL/pgSQL call stack, one frame a line
    QString query;   // QUERY / LINE lines of the server
    QString driver;  // what the driver said ("QPSQL: Unable to create query")
    bool connectionLost = false;

    // Whether `error` came from the server or the connection (and not from the program).
    static bool isFromServer(const QSqlError& error);
    // Whether the connection to the server is gone.
    static bool isConnectionLost(const QSqlError& error);
    static ServerError parse(const QSqlError& error);

    // The lines behind "Details": SQLSTATE, the server's full text, the statement when known.
    QString technicalDetails(const QString& statement = QString()) const;
};

// What the operator reads for a server error: a clear text for the refusals an operator can
// cause, the server's own message for everything else.
namespace ServerErrorText {

// Names the field whose value is longer than `limit` characters (the caption the operator
// sees), or nothing when it cannot tell.
using TooLongField = std::function<QString(int limit)>;

QString forOperator(const ServerError& error, const TooLongField& tooLongField = {});

// The texts themselves, for the callers and tests that need them.
QString tooLong(const QString& field, int limit);
QString duplicateKey(const QString& key, const QString& value);
QString missingReference(const QString& key, const QString& value, const QString& table);
QString stillReferenced(const QString& table);
QString retry();
QString connectionLost();
QString lockTimeout();
QString statementTimeout();
QString idleTimeout();

} // namespace ServerErrorText
