/*
 * Reads PostgreSQL results straight out of libpq underneath Qt's QPSQL driver. pgConnection and
 * the PgRows constructor both take the driver's handle QVariant, check its type name and cast its
 * data to the libpq pointer. PgRows decides per column, from the Qt field type, libpq's column
 * format and the type oid, whether value() converts the text itself or asks the QSqlQuery. It
 * keeps a reference to the query and reads the result that query holds, so the query must outlive
 * it.
 */
#include "data/Libpq.h"

#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVariant>
#include <charconv>
#include <cmath>
#include <cstring>

PGconn* pgConnection(const QSqlDatabase& db) {
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // libpq's PGconn is a typedef of struct pg_conn; the driver's handle is named after either.
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    // The variant holds a pointer; constData points at that pointer, hence the double dereference.
    return *static_cast<PGconn* const*>(handle.constData());
}

namespace {
constexpr Oid kNumericOid = 1700; // numeric: how the driver reads it depends on its policy
}

PgRows::PgRows(QSqlQuery& query) : m_query(query) {
    // On any failed check m_result stays null and isValid() is false.
    if (query.isForwardOnly() || !query.isActive() || !query.isSelect() || !query.result())
        return;
    const QVariant handle = query.result()->handle();
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "PGresult*") != 0 &&
                              qstrcmp(handle.typeName(), "pg_result*") != 0))
        return;
    const PGresult* result = *static_cast<PGresult* const*>(handle.constData());
    if (!result || PQresultStatus(result) != PGRES_TUPLES_OK)
        return;
    const QSqlRecord record = query.record();
    // The counts must agree so that a record index and a libpq column index name the same column.
    if (record.count() != PQnfields(result))
        return;
    m_columns.resize(record.count());
    for (int c = 0; c < record.count(); ++c) {
        Column& col = m_columns[c];
        col.type = record.field(c).metaType();
        if (PQfformat(result, c) != 0)
            continue; // binary: the driver's business
        switch (col.type.id()) {
        case QMetaType::QString:
            col.kind = Kind::Text;
            break;
        // Numeric columns are converted here only under LowPrecisionDouble; under other policies
        // they stay with the driver.
        case QMetaType::Double:
            // numeric comes as a text or a whole number under other policies
            if (PQftype(result, c) != kNumericOid ||
                query.numericalPrecisionPolicy() == QSql::LowPrecisionDouble)
                col.kind = Kind::Number;
            break;
        case QMetaType::Int:
            col.kind = Kind::Whole;
            break;
        case QMetaType::Bool:
            col.kind = Kind::Truth;
            break;
        default:
            break;
        }
    }
    // Set only after every column has been classified, so isValid() implies all checks passed.
    m_result = result;
}

int PgRows::rowCount() const {
    return m_result ? PQntuples(m_result) : 0;
}

QVariant PgRows::fromDriver(int row, int column) {
    // Seeks only when the query is not already on that row; a failed seek gives an invalid
    // QVariant.
    if (m_query.at() != row && !m_query.seek(row))
        return QVariant();
    return m_query.value(column);
}

QVariant PgRows::value(int row, int column) {
    // row and column are not checked; the caller keeps them below rowCount() and the column count.
    Column& col = m_columns[column];
    if (col.kind == Kind::Driver)
        return fromDriver(row, column);
    if (PQgetisnull(m_result, row, column))
        return QVariant(col.type, nullptr);
    const char* text = PQgetvalue(m_result, row, column);
    const int length = PQgetlength(m_result, row, column);
    switch (col.kind) {
    case Kind::Text:
        // Equal bytes return the cached QString instead of decoding the same text again.
        if (length != col.lastLength || !col.lastBytes ||
            std::memcmp(text, col.lastBytes, size_t(length)) != 0) {
            col.last = QString::fromUtf8(text, length);
            col.lastBytes = text;
            col.lastLength = length;
        }
        return col.last;
    case Kind::Number: {
        double v = 0;
        // The whole text must parse as a finite number, or the value is read through the driver.
        const auto [end, error] = std::from_chars(text, text + length, v);
        // NaN, infinities and anything unexpected as the driver reads them
        if (error != std::errc() || end != text + length || !std::isfinite(v))
            return fromDriver(row, column);
        return QVariant(v);
    }
    case Kind::Whole: {
        int v = 0;
        const auto [end, error] = std::from_chars(text, text + length, v);
        // Text outside int range or not fully parsed goes to the driver.
        if (error != std::errc() || end != text + length)
            return fromDriver(row, column);
        return QVariant(v);
    }
    case Kind::Truth:
        // libpq writes booleans as text 't' or 'f'.
        return QVariant(text[0] == 't');
    case Kind::Driver:
        break;
    }
    return fromDriver(row, column);
}
