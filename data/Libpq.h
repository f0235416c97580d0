#pragma once

#include <QSqlDatabase>

#include <libpq-fe.h>

// The libpq connection under an open QPSQL session, for what the Qt driver does not offer
// (binding a cursor declaration, computing a password verifier); nullptr when the session is
// closed or not PostgreSQL.
PGconn* pgConnection(const QSqlDatabase& db);
