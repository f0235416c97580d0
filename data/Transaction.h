#pragma once

#include "data/DataSet.h"

#include <QList>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <memory>

// One unit of work on a connection: everything between construction and commit() happens or
// nothing does. Destroying it without commit() rolls back.
//
// Opened while another Transaction is active on the same connection, it becomes a savepoint of
// that one: its rollback undoes only its own part, its commit keeps the part for the outer
// commit.
//
// Data sets watched by a transaction get their rows, current row and state back when it rolls
// back, so a failed save leaves the window as it was before the save (the typed values stay in
// the edit) instead of showing rows the server no longer has. Watch a master before its
// details.
//
//     Transaction tx(db);
//     tx.watch(QMaster);
//     tx.watch(QDetail);
//     if (!QMaster->post() || !runPostActions()) return false;  // tx rolls back
//     return tx.commit();
class Transaction {
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // False when BEGIN / SAVEPOINT failed (lastError() says why).
    bool isActive() const { return m_active; }
    QSqlError lastError() const { return m_error; }

    void watch(DataSet* dataSet);
    bool commit(); // false (and rolled back) when the commit fails
    void rollback();

    // Whether a Transaction is open on this connection.
    static bool isOpen(const QSqlDatabase& db);

private:
    bool run(const QString& sql);

    QSqlDatabase m_db;
    QString m_savepoint; // empty for the outermost
    bool m_active = false;
    QSqlError m_error;
    struct Watched {
        QPointer<DataSet> dataSet;
        std::shared_ptr<const DataSet::Snapshot> snapshot;
    };
    QList<Watched> m_watched;
};
