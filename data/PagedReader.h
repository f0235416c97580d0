#pragma once

#include "data/SqlText.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <functional>

// One result read in pages on the reading session (a second session of the same user): a
// read-only snapshot in which an aggregate gives the row count and the sums of some columns,
// and a cursor, declared through libpq (the server does not prepare a cursor declaration, so
// the Qt driver cannot bind it), gives the rows page by page. A session holds one cursor at a
// time: opening on a session that another reader still reads asks that reader's owner to
// finish first.
//
// It knows nothing of rows or models: DataSet keeps what it reads.
class PagedReader {
public:
    PagedReader() = default;
    ~PagedReader(); // rolls back a reading still open
    PagedReader(const PagedReader&) = delete;
    PagedReader& operator=(const PagedReader&) = delete;

    // The reading session's connection name; empty means never in pages.
    void setConnection(const QString& name) { m_connection = name; }
    const QString& connection() const { return m_connection; }
    // Called when another reader wants this one's session: read the rest now.
    void setYield(std::function<void()> yield) { m_yield = std::move(yield); }
    // A name for the warnings (the data set's).
    void setName(const QString& name) { m_name = name; }

    struct Opened {
        int count = 0;
        QHash<QString, double> sums; // lower-case column -> the server's sum
        QSqlQuery firstPage;
    };
    // Starts reading `declare` (with `$n` placeholders) on the reading session: the count and
    // the sums of `summed` (plain lower-case column names of the result) over `select` (the same
    // statement with `?` placeholders, order left out), then the first `firstPage` rows.
    // False, with nothing left open, when the reading session is closed, `own` (the caller's
    // session) is inside a transaction (the other session would not see its changes) or a
    // statement fails: the caller then reads everything on its own session.
    bool open(const QSqlDatabase& own, const SqlText::Prepared& select,
              const SqlText::Prepared& declare, const QStringList& summed, int firstPage,
              Opened* out);
    // The next `rows` rows. False with `error` set when the session broke or the fetch failed;
    // the reading is then still open (call rollback()).
    bool fetch(int rows, QSqlQuery* page, QSqlError* error);
    // Ends the snapshot: commit() after the last page, rollback() to drop what was not read.
    void commit();
    void rollback();
    bool isReading() const { return m_reading; }

private:
    void release();

    QString m_connection;
    QString m_name;
    std::function<void()> m_yield;
    bool m_reading = false; // the transaction and cursor are open on the session
};
