/*
 * Counts the open Transaction objects per connection name in a function-local static hash. The
 * constructor begins a real transaction at depth zero and otherwise sets a SAVEPOINT named after
 * the depth, raising the count only when that succeeds. commit() and rollback() each clear
 * m_active and lower the count once, so the destructor rolls back only a transaction that was
 * neither committed nor rolled back. On rollback, watched data sets get back the snapshot taken
 * when they were watched.
 */
#include "data/Transaction.h"

#include <QHash>
#include <QSqlQuery>

namespace {

// Open transactions per connection name: the outermost BEGINs, the inner ones are savepoints.
QHash<QString, int>& depths() {
    static QHash<QString, int> d;
    return d;
}

} // namespace

bool Transaction::isOpen(const QSqlDatabase& db) {
    return depths().value(db.connectionName()) > 0;
}

Transaction::Transaction(QSqlDatabase db) : m_db(db) {
    // operator[] inserts 0 for a connection seen for the first time, so the first Transaction on
    // it takes the BEGIN branch.
    int& depth = depths()[m_db.connectionName()];
    if (depth == 0) {
        m_active = m_db.transaction();
        if (!m_active)
            m_error = m_db.lastError();
    } else {
        // The name follows the depth: the first nested Transaction gets "tx_1", one nested inside
        // it "tx_2".
        m_savepoint = QStringLiteral("tx_%1").arg(depth);
        m_active = run(QStringLiteral("SAVEPOINT ") + m_savepoint);
    }
    if (m_active)
        ++depth;
}

Transaction::~Transaction() {
    if (m_active)
        rollback();
}

bool Transaction::run(const QString& sql) {
    QSqlQuery q(m_db);
    if (q.exec(sql))
        return true;
    m_error = q.lastError();
    return false;
}

void Transaction::watch(DataSet* dataSet) {
    // The snapshot is taken now, so a rollback restores the state from before the steps that
    // follow the watch() call.
    if (dataSet)
        m_watched.append({dataSet, dataSet->snapshot()});
}

bool Transaction::commit() {
    if (!m_active)
        return false;
    // The server answers COMMIT of a failed transaction with a silent rollback; ask first so
    // that a failure is never reported as saved.
    const bool ok = m_savepoint.isEmpty() ? run(QStringLiteral("SELECT 1")) && m_db.commit()
                                          : run(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint);
    if (!ok) {
        // When the SELECT fails, run() has already set m_error; the connection's error replaces it
        // only when it holds one.
        if (m_savepoint.isEmpty() && m_db.lastError().isValid())
            m_error = m_db.lastError();
        rollback();
        return false;
    }
    m_active = false;
    --depths()[m_db.connectionName()];
    m_watched.clear();
    return true;
}

void Transaction::rollback() {
    if (!m_active)
        return;
    if (m_savepoint.isEmpty()) {
        m_db.rollback();
    } else {
        // ROLLBACK TO leaves the savepoint defined, so RELEASE removes it; failures of either only
        // update m_error.
        run(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_savepoint);
        run(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint);
    }
    m_active = false;
    --depths()[m_db.connectionName()];
    // A QPointer is null once its data set is destroyed, so those entries are skipped.
    for (const Watched& w : std::as_const(m_watched))
        if (w.dataSet)
            w.dataSet->restore(*w.snapshot);
    m_watched.clear();
}
