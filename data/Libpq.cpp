#include "data/Libpq.h"

#include <QSqlDriver>
#include <QVariant>

PGconn* pgConnection(const QSqlDatabase& db) {
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // libpq's PGconn is a typedef of struct pg_conn; the driver's handle is named after either.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "PGconn*") != 0 &&
                              qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(handle.constData());
}
