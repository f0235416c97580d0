#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <libpq-fe.h>

// The libpq connection under an open QPSQL session, for what the Qt driver does not offer
// (binding a cursor declaration, computing a password verifier); nullptr when the session is
// closed or not PostgreSQL.
PGconn* pgConnection(const QSqlDatabase& db);

// The rows of a query that read its whole result at once (not forward-only) on a QPSQL session,
// taken from libpq's result in place: the same values the driver gives (texts, numbers, whole
// numbers and truths converted here; any other type, and any value not read cleanly, through
// the driver itself), without a driver call per value. isValid() is false when the query's
// result is not a whole libpq result; the caller then steps through it as usual.
class PgRows {
public:
    explicit PgRows(QSqlQuery& query);

    bool isValid() const { return m_result != nullptr; }
    int rowCount() const;
    QVariant value(int row, int column);

private:
    enum class Kind { Driver, Text, Number, Whole, Truth };
    struct Column {
        Kind kind = Kind::Driver;
        QMetaType type;
        // A text column's last value and its bytes: the same text in the next row (an item's
        // name on each of its batches) shares it instead of being converted again.
        const char* lastBytes = nullptr;
        int lastLength = -1;
        QString last;
    };
    QVariant fromDriver(int row, int column);

    QSqlQuery& m_query;
    const PGresult* m_result = nullptr;
    QList<Column> m_columns;
};
