#include "data/PagedReader.h"

#include "data/Libpq.h"

#include <QLocale>

namespace {

// The cursor of a reading in pages. A session holds one at a time: its reader.
const char* const kCursor = "produksi_lembar";

QHash<QString, PagedReader*>& readers() {
    static QHash<QString, PagedReader*> owners;
    return owners;
}

QString fetchStatement(int rows) {
    return QStringLiteral("FETCH FORWARD %1 FROM %2").arg(rows).arg(QLatin1String(kCursor));
}

QString quoted(const QString& identifier) {
    return u'"' + QString(identifier).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// A bind value as libpq sends it: text in the server's notation (already ISO for dates), and
// numbers in their shortest exact form, as the Qt driver sends them to the count: 2.3 must stay
// 2.3 against a numeric column, not become 2.2999999999999998.
QByteArray parameterText(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? "t" : "f";
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest).toUtf8();
    default:
        return v.toString().toUtf8();
    }
}

} // namespace

PagedReader::~PagedReader() {
    rollback();
}

bool PagedReader::open(const QSqlDatabase& own, const SqlText::Prepared& select,
                       const SqlText::Prepared& declare, const QStringList& summed,
                       int firstPage, Opened* out) {
    rollback();
    if (m_connection.isEmpty())
        return false;
    const QSqlDatabase reader = QSqlDatabase::database(m_connection, false);
    PGconn* conn = pgConnection(reader);
    PGconn* ownConn = pgConnection(own);
    if (!conn || !ownConn || PQtransactionStatus(ownConn) != PQTRANS_IDLE)
        return false;
    // One cursor per session: a reader still reading there reads its rest first.
    if (PagedReader* other = readers().value(m_connection); other && other != this) {
        if (other->m_yield)
            other->m_yield();
        else
            other->rollback();
    }
    if (PQtransactionStatus(conn) != PQTRANS_IDLE)
        return false;

    QSqlQuery begin(reader);
    if (!begin.exec(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY")))
        return false;
    m_reading = true; // from here on rollback() ends it
    readers().insert(m_connection, this);

    // The count and the sums, in the snapshot the cursor reads.
    QString aggregate = QStringLiteral("select count(*)");
    for (const QString& name : summed)
        aggregate += QStringLiteral(", sum(z.%1)").arg(quoted(name));
    // A line break first: the statement may end in a comment.
    aggregate += QStringLiteral(" from (%1\n) z").arg(select.sql);
    QSqlQuery a(reader);
    a.setForwardOnly(true);
    bool ok = a.prepare(aggregate);
    for (const QVariant& v : std::as_const(select.values))
        a.addBindValue(v);
    ok = ok && a.exec() && a.next();
    if (!ok) {
        qWarning("%s: read at once: the count failed: %s", qPrintable(m_name),
                 qPrintable(a.lastError().text()));
        rollback();
        return false;
    }
    const int count = a.value(0).toInt();
    QHash<QString, double> sums;
    for (int i = 0; i < summed.size(); ++i)
        sums.insert(summed.at(i), a.value(i + 1).toDouble());
    a.finish();

    QList<QByteArray> texts;
    texts.reserve(declare.values.size());
    for (const QVariant& v : std::as_const(declare.values))
        texts << (v.isNull() ? QByteArray() : parameterText(v));
    std::vector<const char*> values;
    for (int i = 0; i < texts.size(); ++i)
        values.push_back(declare.values.at(i).isNull() ? nullptr : texts.at(i).constData());
    const QByteArray statement = QByteArray("DECLARE ") + kCursor +
                                 " NO SCROLL CURSOR FOR " + declare.sql.toUtf8();
    PGresult* r = PQexecParams(conn, statement.constData(), int(values.size()), nullptr,
                               values.data(), nullptr, nullptr, 0);
    ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok)
        qWarning("%s: read at once: the cursor failed: %s", qPrintable(m_name),
                 PQresultErrorMessage(r));
    PQclear(r);
    QSqlQuery page(reader);
    if (ok && !page.exec(fetchStatement(std::max(1, firstPage)))) {
        qWarning("%s: read at once: the first page failed: %s", qPrintable(m_name),
                 qPrintable(page.lastError().text()));
        ok = false;
    }
    if (!ok) {
        rollback();
        return false;
    }
    out->count = count;
    out->sums = sums;
    out->firstPage = std::move(page);
    return true;
}

bool PagedReader::fetch(int rows, QSqlQuery* page, QSqlError* error) {
    const QSqlDatabase reader = QSqlDatabase::database(m_connection, false);
    *page = QSqlQuery(reader);
    if (!m_reading || !reader.isOpen()) {
        *error = QSqlError(QString(), QStringLiteral("Sesi baca terputus"),
                           QSqlError::ConnectionError);
        return false;
    }
    if (!page->exec(fetchStatement(rows))) {
        *error = page->lastError();
        return false;
    }
    return true;
}

void PagedReader::commit() {
    if (!m_reading)
        return;
    QSqlQuery commit(QSqlDatabase::database(m_connection, false));
    commit.exec(QStringLiteral("COMMIT"));
    release();
}

void PagedReader::rollback() {
    if (!m_reading)
        return;
    const QSqlDatabase reader = QSqlDatabase::database(m_connection, false);
    if (reader.isOpen()) {
        QSqlQuery rollback(reader); // the cursor goes with the transaction
        rollback.exec(QStringLiteral("ROLLBACK"));
    }
    release();
}

void PagedReader::release() {
    m_reading = false;
    if (readers().value(m_connection) == this)
        readers().remove(m_connection);
}
