/*
 * A Qt table model over one query's rows, with fields of three kinds: data taken from query
 * columns, calculated, and looked up in another data set. open prepares the SQL with binds and
 * substitutions and reads either everything on this session or, when paging is set, a first page
 * plus row count and server sums through a PagedReader, the rest coming from a zero-interval timer
 * or on demand. Edits live in each row's values against its originals; post writes an INSERT or an
 * UPDATE of changed columns with a version check, then rereads the row. A master's moves reopen
 * its details; snapshots restore rows after a rollback.
 */
#include "data/DataSet.h"

#include "data/DisplayFormat.h"
#include "data/Libpq.h"
#include "data/PagedReader.h"
#include "data/ServerError.h"
#include "data/Transaction.h"

#include <QSet>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>

namespace {

bool isNumericType(int typeId) {
    switch (typeId) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// Blank means invalid, null, or a string of only whitespace: "  " is blank, while 0 is not.
bool isBlankValue(const QVariant& v) {
    return !v.isValid() || v.isNull() ||
           (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// NULL and '' are one value here, as they were on the old server.
bool sameValue(const QVariant& a, const QVariant& b) {
    const bool blankA =
        isBlankValue(a) && (!a.isValid() || a.isNull() || a.typeId() == QMetaType::QString);
    const bool blankB =
        isBlankValue(b) && (!b.isValid() || b.isNull() || b.typeId() == QMetaType::QString);
    if (blankA || blankB)
        return blankA && blankB;
    // Numbers of different types compare as doubles, so int 5 equals double 5.0; everything else
    // uses QVariant equality.
    if (isNumericType(a.typeId()) && isNumericType(b.typeId()))
        return a.toDouble() == b.toDouble();
    return a == b;
}

// What goes to the server: '' is stored as NULL.
QVariant writeValue(const QVariant& v) {
    // Only an exactly empty string becomes NULL; a string of spaces is sent as it is.
    if (v.typeId() == QMetaType::QString && v.toString().isEmpty())
        return QVariant(QMetaType::fromType<QString>());
    return toBindValue(v);
}

QString quoted(const QString& identifier) {
    // Embedded double quotes are doubled: a"b becomes "a""b".
    return u'"' + QString(identifier).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// "korvan_db3.bukti" -> korvan_db3.bukti as written (already checked to be an identifier).
QString tableSql(const QString& table) {
    return table;
}

} // namespace

// Reading in pages (setPagedReading).
struct DataSet::Paging {
    PagedReader reader;
    // Defaults: a first page of 200 rows, then chunks of 2000.
    int firstPage = 200;
    int chunk = 2000;
    QStringList summaryFields;
    bool dropPending = false;    // reading failed: the unread rows are about to go
    // While reading or dropping, recordCount() reports this number rather than the rows held.
    int total = 0;               // rows of the result, read or not, while reading or dropping
    bool summed = false;         // `sums` belong to the result shown
    QHash<QString, double> sums; // lower-case field name -> the server's sum
    QTimer timer;                // reads the rest in the background
};

// A copy of the rows, current row, state and pre-insert row, taken by snapshot() and put back by
// restore().
struct DataSet::Snapshot {
    QList<Row> rows;
    int current = -1;
    State state = State::Inactive;
    int beforeInsert = -1;
};

bool Field::isNumeric() const {
    // A declared type decides; an untyped field (calculated or looked up) counts as numeric when
    // its display format is a number format.
    if (type.isValid())
        return isNumericType(type.id());
    return DisplayFormat::isNumberFormat(displayFormat);
}

bool Field::isDateTime() const {
    return type.isValid() && (type.id() == QMetaType::QDateTime || type.id() == QMetaType::QDate);
}

DataSet::DataSet(QSqlDatabase db, QObject* parent) : QAbstractTableModel(parent), m_db(db) {}

DataSet::~DataSet() {
    // Reading stops and the links to the master and details are cut, so neither side keeps a
    // pointer to this object.
    stopReading();
    if (m_master)
        m_master->removeDetail(this);
    for (const QPointer<DataSet>& d : std::as_const(m_details))
        if (d)
            d->m_master = nullptr;
}

// --- SQL, binds, substitutions -------------------------------------------------------------

void DataSet::setSql(const QString& sql) {
    // Closing first means rows read with the old SQL never stay alongside the new text.
    close();
    m_sql = SqlText(sql);
}

QString DataSet::sql() const {
    return m_sql.sql();
}

namespace {
QString variableName(const QString& name) {
    // ":KD_ITEM " and "kd_item" both become "kd_item", so binds and substitutions match regardless
    // of case and a leading colon.
    QString n = name.trimmed().toLower();
    if (n.startsWith(u':'))
        n.remove(0, 1);
    return n;
}
} // namespace

void DataSet::setBind(const QString& name, const QVariant& value) {
    m_binds.insert(variableName(name), value);
}

QVariant DataSet::bind(const QString& name) const {
    return m_binds.value(variableName(name));
}

void DataSet::clearBinds() {
    m_binds.clear();
}

void DataSet::setSubstitution(const QString& name, const SqlFragment& fragment) {
    m_substitutions.insert(variableName(name), fragment);
}

SqlFragment DataSet::substitution(const QString& name) const {
    return m_substitutions.value(variableName(name));
}

// --- errors and events ---------------------------------------------------------------------

void DataSet::setError(const QSqlError& error) {
    m_error = error;
}

void DataSet::setError(const QString& text) {
    m_error = QSqlError(QString(), text, QSqlError::UnknownError);
}

bool DataSet::runGuard(const Guard& guard) {
    // An empty guard lets the action go ahead.
    return !guard || guard(*this);
}

void DataSet::runAction(const Action& action) {
    if (action)
        action(*this);
}

void DataSet::setState(State state) {
    // stateChanged is emitted only on an actual change.
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

// --- open / close --------------------------------------------------------------------------

bool DataSet::open() {
    if (isOpen())
        close();
    m_error = QSqlError();
    QSqlQuery query(m_db);
    int total = -1;
    // Cleared before any attempt, so sums of the previous result are not used if the paged open
    // falls back to a full read.
    if (m_paging)
        m_paging->summed = false;
    // Falls back to a full read on this session when there is no paging or openPaged declines;
    // total then stays -1 and the page handling below is skipped.
    if (!m_paging || !openPaged(&query, &total)) {
        SqlText::Prepared prepared;
        QString problem;
        if (!m_sql.prepare(m_binds, m_substitutions, &prepared, &problem)) {
            setError(problem);
            return false;
        }
        query = QSqlQuery(m_db);
        // The whole result at once, its values taken in place (takeRows): a row at a time, the
        // driver made a result of its own for each row.
        query.setForwardOnly(false);
        if (!query.prepare(prepared.sql)) {
            setError(query.lastError());
            return false;
        }
        for (const QVariant& v : std::as_const(prepared.values))
            query.addBindValue(v);
        if (!query.exec()) {
            setError(query.lastError());
            return false;
        }
    }

    beginResetModel();
    const QSqlRecord record = query.record();
    // Each data field maps to its query column; a name that appears twice maps to its first
    // column, and non-data fields stay at -1.
    mergeQueryFields(record);
    m_sourceColumn = QList<int>(m_fields.size(), -1);
    for (int i = 0; i < record.count(); ++i) {
        const int f = fieldIndex(record.fieldName(i));
        if (f >= 0 && m_fields.at(f).isData() && m_sourceColumn.at(f) < 0)
            m_sourceColumn[f] = i;
    }
    // Calculated fields marked keepCalculated get consecutive cache slots: fields [data, kept,
    // calc, kept] get slots [-1, 0, -1, 1] and m_keptCount 2.
    m_keptSlot = QList<int>(m_fields.size(), -1);
    m_keptCount = 0;
    for (int f = 0; f < m_fields.size(); ++f)
        if (m_fields.at(f).kind == Field::Kind::Calculated && m_fields.at(f).keepCalculated)
            m_keptSlot[f] = m_keptCount++;
    m_rows.clear();
    takeRows(query);
    if (total >= 0) {
        // The first page; a short one is the whole result.
        const bool whole = m_rows.size() < m_paging->firstPage || m_rows.size() >= total;
        m_paging->total = whole ? int(m_rows.size()) : total;
        if (whole)
            finishReading();
        else
            m_paging->timer.start();
    }
    // The first row becomes current, or -1 when the result is empty.
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_state = State::Browse;
    endResetModel();

    // Signals go out only after endResetModel, so listeners see the complete model. Details reopen
    // with force, so they reload even when their link value is unchanged.
    emit stateChanged(m_state);
    emit opened();
    runAction(events.afterOpen);
    emit currentRowChanged(m_current);
    runAction(events.afterScroll);
    for (const QPointer<DataSet>& d : std::as_const(m_details))
        if (d)
            d->masterMoved(true);
    return true;
}

void DataSet::takeRows(QSqlQuery& query) {
    // Space is reserved only when the driver reports a size.
    if (const int size = query.size(); size > 0)
        m_rows.reserve(m_rows.size() + size);
    // One row from its columns' values, value(column).
    const auto take = [this](const auto& value) {
        Row row;
        row.values.resize(m_fields.size());
        for (int f = 0; f < m_fields.size(); ++f)
            if (const int c = m_sourceColumn.value(f, -1); c >= 0)
                row.values[f] = value(c);
        // The original starts equal to the values, so a freshly read row counts as unmodified.
        row.original = row.values;
        m_rows.append(std::move(row));
    };
    // When PgRows can read the result directly, rows are walked by index; otherwise the query is
    // stepped with next().
    if (PgRows rows(query); rows.isValid()) {
        for (int r = 0, count = rows.rowCount(); r < count; ++r)
            take([&rows, r](int c) { return rows.value(r, c); });
        return;
    }
    while (query.next())
        take([&query](int c) { return query.value(c); });
}

// --- reading in pages ----------------------------------------------------------------------

void DataSet::setPagedReading(const QString& connectionName, int firstPage, int chunk) {
    // Paging settings change only after all pending rows are read, so the count reported while
    // reading never refers to an old reader.
    readAll(); // the rows counted stay the rows held
    if (!m_paging) {
        m_paging = std::make_unique<Paging>();
        // A zero interval fires whenever the event loop is idle, reading one chunk per turn until
        // the reader stops.
        m_paging->timer.setInterval(0);
        connect(&m_paging->timer, &QTimer::timeout, this, [this] {
            if (m_paging->reader.isReading())
                readChunk(m_paging->chunk);
            else
                m_paging->timer.stop();
        });
        // The reader can call back to have the rest read at once.
        m_paging->reader.setYield([this] { readAll(); });
    }
    m_paging->reader.setConnection(connectionName); // empty: never in pages
    // Both sizes are at least one row, so zero or negative values cannot stall the reading.
    m_paging->firstPage = std::max(1, firstPage);
    m_paging->chunk = std::max(1, chunk);
}

void DataSet::setSummaryFields(const QStringList& fields) {
    // Summary fields need the paging state, which is created here with an empty connection and
    // therefore never reads in pages.
    if (!m_paging)
        setPagedReading(QString());
    m_paging->summaryFields = fields;
}

bool DataSet::isFullyRead() const {
    return !m_paging || !m_paging->reader.isReading();
}

int DataSet::recordCount() const {
    // While reading, or while a failed read's rows await removal, views see the server's total;
    // rows not yet held are fetched when rowValue asks for them.
    if (m_paging && (m_paging->reader.isReading() || m_paging->dropPending))
        return m_paging->total;
    return int(m_rows.size());
}

// Opens the query on the reading session: false (nothing changed here) when that is not
// possible; the caller then reads everything on its own session, which also reports the
// query's own errors.
bool DataSet::openPaged(QSqlQuery* first, int* total) {
    Paging& p = *m_paging;
    // An empty reader connection means no paged reading.
    if (p.reader.connection().isEmpty())
        return false;
    SqlText::Prepared select;
    SqlText::Prepared declare;
    // The count and the sums need no order: without it the server sorts nothing for them.
    if (!m_sql.prepare(m_binds, m_substitutions, &select, nullptr, SqlText::Placeholders::Question,
                       false) ||
        !m_sql.prepare(m_binds, m_substitutions, &declare, nullptr, SqlText::Placeholders::Dollar))
        return false;
    QStringList summed;
    // Names are trimmed and lower-cased, and fields computed here are skipped; only unqualified
    // identifiers are kept, once each: " QTY ", "qty" and "t.qty" give ["qty"].
    for (const QString& f : std::as_const(p.summaryFields)) {
        const QString name = f.trimmed().toLower();
        const Field* known = findField(name);
        if (known && !known->isData())
            continue; // computed here, not a column of the query
        if (SqlFragment::isIdentifier(name) && !name.contains(u'.') && !summed.contains(name))
            summed << name;
    }
    p.reader.setName(objectName());
    PagedReader::Opened opened;
    // The reader returns the first page, the row count and the sums of the listed fields.
    if (!p.reader.open(m_db, select, declare, summed, p.firstPage, &opened))
        return false;
    p.sums = opened.sums;
    p.summed = true;
    *first = std::move(opened.firstPage);
    *total = opened.count;
    return true;
}

bool DataSet::readChunk(int rows) {
    Paging& p = *m_paging;
    QSqlQuery page;
    QSqlError error;
    // A fetch error starts the failure path, which drops the unread rows later.
    if (!p.reader.fetch(rows, &page, &error)) {
        readingFailed(error);
        return false;
    }
    const qsizetype before = m_rows.size();
    takeRows(page);
    while (m_rows.size() > p.total)
        m_rows.removeLast(); // cannot happen in one snapshot; the count stays the truth
    // Reading ends when a chunk comes back short of what was asked or the total is reached: asked
    // 2000, got 1200, it finishes. finishReading then reports a shortfall as a failure.
    if (m_rows.size() - before < rows || m_rows.size() >= p.total)
        finishReading();
    return true;
}

void DataSet::readUpTo(int row) const {
    // The rows are the query's result, only not all in memory yet.
    auto* self = const_cast<DataSet*>(this);
    // Each fetch asks for at least a chunk, or enough to reach the row: with chunk 2000, 200 rows
    // held and row 5000 wanted, it asks for 4801. The loop stops on failure, so it cannot spin.
    while (m_paging && m_paging->reader.isReading() && row >= m_rows.size())
        if (!self->readChunk(std::max(m_paging->chunk, row + 1 - int(m_rows.size()))))
            break;
}

bool DataSet::readAll() {
    if (!m_paging)
        return true;
    // The remainder is asked for in one fetch of at least a chunk; false means a failure left rows
    // pending removal.
    while (m_paging->reader.isReading())
        if (!readChunk(std::max(m_paging->chunk, m_paging->total - int(m_rows.size()))))
            break;
    return !m_paging->dropPending;
}

void DataSet::finishReading() {
    Paging& p = *m_paging;
    // The reader's reading ends, and a result still short of its count is reported as a failure.
    p.reader.commit();
    p.timer.stop();
    if (m_rows.size() < p.total)
        readingFailed(QSqlError(QString(), QStringLiteral("Data terbaca kurang dari jumlahnya"),
                                QSqlError::UnknownError));
}

void DataSet::stopReading() {
    if (!m_paging || !m_paging->reader.isReading())
        return;
    m_paging->timer.stop();
    // The reader is rolled back when reading stops early.
    m_paging->reader.rollback();
}

// The rows not read go, and the error is reported, once the current call has returned: this may
// run inside a view's call for a cell.
void DataSet::readingFailed(const QSqlError& error) {
    stopReading();
    m_error = error;
    m_paging->summed = false; // the server's sums counted rows that are no longer held
    qWarning("%s: reading the rest failed: %s", qPrintable(objectName()), qPrintable(error.text()));
    // Rows are only marked for removal when some are missing; until then recordCount() keeps
    // reporting the total.
    if (m_paging->total > m_rows.size())
        m_paging->dropPending = true;
    QTimer::singleShot(0, this, [this, error] {
        if (!m_paging || !m_paging->dropPending)
            return;
        // With a total of 5000 and 2200 rows held, rows 2200 to 4999 are removed. dropPending is
        // cleared before endRemoveRows, so views then see the held count. A close or reopen in
        // between clears dropPending, and the slot returns without emitting readFailed.
        if (m_paging->total > m_rows.size()) {
            beginRemoveRows(QModelIndex(), int(m_rows.size()), m_paging->total - 1);
            m_paging->dropPending = false;
            endRemoveRows();
        }
        m_paging->dropPending = false;
        emit readFailed(error);
    });
}

void DataSet::close() {
    // Reading stops first; details are closed even when this data set was not open.
    stopReading();
    const bool wasOpen = isOpen();
    if (wasOpen) {
        beginResetModel();
        m_rows.clear();
        if (m_paging) {
            m_paging->total = 0;
            m_paging->summed = false;
            m_paging->dropPending = false;
        }
        m_current = -1;
        m_state = State::Inactive;
        endResetModel();
        emit stateChanged(m_state);
        emit currentRowChanged(-1);
        emit closed();
    }
    for (const QPointer<DataSet>& d : std::as_const(m_details))
        if (d)
            d->close();
}

bool DataSet::refresh() {
    // A pending edit is posted first; if that fails, nothing is reread.
    if (isEditing() && !post())
        return false;
    const int row = m_current;
    // The current key is remembered before reopening so the same record can be found again.
    // Failing that, the same index is used, clamped to the last row: row 7 of a result now 5 rows
    // long becomes row 4.
    const QVariant key = m_keyField.isEmpty() || row < 0 ? QVariant() : value(m_keyField);
    if (!open())
        return false;
    if (!isBlankValue(key) && locate(m_keyField, key))
        return true;
    if (row >= 0 && !m_rows.isEmpty())
        setCurrentRow(std::min(row, recordCount() - 1));
    return true;
}

// --- fields --------------------------------------------------------------------------------

bool DataSet::mergeQueryFields(const QSqlRecord& record) {
    // The query's columns in query order, then the fields that do not come from the query
    // (calculated, looked up) in their order. Properties are kept by name.
    QList<Field> merged;
    QSet<int> used;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField column = record.field(i);
        const int existing = fieldIndex(column.name());
        if (existing >= 0 && used.contains(existing))
            continue; // the same name twice in the query: the first one counts
        Field f;
        if (existing >= 0) {
            // A field already declared keeps its properties (label, width, format) across opens.
            f = m_fields.at(existing);
            used.insert(existing);
        } else {
            f.name = column.name();
            f.label = column.name().toUpper();
            // The row version is the server's: neither shown nor edited.
            if (f.name.compare(u"versi", Qt::CaseInsensitive) == 0) {
                f.visible = false;
                f.readOnly = true;
            }
        }
        // Data fields take their type from the column on every open.
        if (f.kind == Field::Kind::Data) {
            f.type = column.metaType();
            // varchar(n) and char(n) report n; text and computed columns no limit.
            f.maxLength =
                f.type.id() == QMetaType::QString && column.length() > 0 ? int(column.length()) : 0;
        }
        // Defaults apply only when no width is set: varchar(60) gives 40, varchar(12) gives 12,
        // text gives 20, dates give 11, and other types give 10.
        if (f.displayWidth <= 0 && f.kind == Field::Kind::Data) {
            const int id = f.type.id();
            if (id == QMetaType::QString)
                f.displayWidth = column.length() > 0 ? std::min<int>(column.length(), 40) : 20;
            else if (id == QMetaType::QDateTime || id == QMetaType::QDate)
                f.displayWidth = 11;
            else
                f.displayWidth = 10;
        }
        merged.append(f);
    }
    // A data field declared for a column the query does not return is dropped: it would show
    // as an empty column and could never be saved.
    for (int i = 0; i < m_fields.size(); ++i)
        if (!used.contains(i) && !m_fields.at(i).isData())
            merged.append(m_fields.at(i));
    // Both indexes are rebuilt, since field positions may have changed.
    m_fields = merged;
    m_fieldIndex.clear();
    for (int i = 0; i < m_fields.size(); ++i)
        m_fieldIndex.insert(m_fields.at(i).name.toLower(), i);
    indexExactNames();
    return true;
}

Field& DataSet::field(const QString& name) {
    // An unknown name appends a new field. On an open set, all rows are read first so every row
    // gets the extra empty value, and the change is wrapped in column-insert signals.
    const int i = fieldIndex(name);
    if (i >= 0)
        return m_fields[i];
    Field f;
    f.name = name;
    f.label = name.toUpper();
    const bool wasOpen = isOpen();
    if (wasOpen) {
        readAll();
        beginInsertColumns(QModelIndex(), int(m_fields.size()), int(m_fields.size()));
    }
    m_fields.append(f);
    m_fieldIndex.insert(name.toLower(), int(m_fields.size()) - 1);
    indexExactNames();
    for (Row& r : m_rows) {
        r.values.append(QVariant());
        // A row's originals are extended only if they are held, so an empty original stays empty.
        if (!r.original.isEmpty())
            r.original.append(QVariant());
    }
    if (wasOpen)
        endInsertColumns();
    return m_fields.last();
}

const Field* DataSet::findField(const QString& name) const {
    const int i = fieldIndex(name);
    return i < 0 ? nullptr : &m_fields.at(i);
}

int DataSet::fieldIndex(const QString& name) const {
    // Most callers spell a field as it was declared: found without building a lower-case copy
    // (lists of tens of thousands of rows ask for every field of every row).
    const auto exact = m_exactIndex.constFind(name);
    if (exact != m_exactIndex.cend())
        return exact.value();
    // Another spelling ("KD_ITEM" of a column the server names kd_item): kept once found.
    const int index = m_fieldIndex.value(name.trimmed().toLower(), -1);
    // The cache is written from a const method, so repeated lookups in another spelling skip the
    // lower-casing.
    if (index >= 0)
        m_exactIndex.insert(name, index);
    return index;
}

void DataSet::indexExactNames() {
    // Called whenever m_fields changes, since cached indexes would otherwise point at old
    // positions.
    m_exactIndex.clear();
    for (const Field& f : std::as_const(m_fields))
        m_exactIndex.insert(f.name, m_fieldIndex.value(f.name.toLower(), -1));
}

QStringList DataSet::fieldNames() const {
    QStringList names;
    for (const Field& f : m_fields)
        names << f.name;
    return names;
}

Field& DataSet::addCalculatedField(const QString& name,
                                   std::function<QVariant(const DataSet&, int)> calculate,
                                   const QString& label) {
    // Going through field(), an existing field of that name is turned into a calculated one. Its
    // type is cleared, so alignment and numeric checks fall back to display format and value.
    Field& f = field(name);
    f.kind = Field::Kind::Calculated;
    f.calculate = std::move(calculate);
    f.readOnly = true;
    f.type = QMetaType();
    if (!label.isEmpty())
        f.label = label;
    return f;
}

Field& DataSet::addLookupField(const QString& name, const QString& keyField, DataSet* source,
                               const QString& sourceKey, const QString& sourceResult,
                               const QString& label) {
    Field& f = field(name);
    // The value is looked up again in the source on every read through rowValue.
    f.kind = Field::Kind::Lookup;
    f.keyField = keyField;
    f.lookupSource = source;
    f.lookupKey = sourceKey;
    f.lookupResult = sourceResult;
    f.readOnly = true;
    f.type = QMetaType();
    if (!label.isEmpty())
        f.label = label;
    return f;
}

// --- values --------------------------------------------------------------------------------

QVariant DataSet::rowValue(int row, int index) const {
    if (row < 0 || index < 0 || index >= m_fields.size())
        return QVariant();
    // Rows beyond those held are read on demand; a row past the total gives a null value.
    if (row >= m_rows.size())
        readUpTo(row);
    if (row >= m_rows.size())
        return QVariant();
    const Field& f = m_fields.at(index);
    switch (f.kind) {
    case Field::Kind::Data:
        return m_rows.at(row).values.value(index);
    case Field::Kind::Calculated: {
        if (!f.calculate)
            return QVariant();
        const int slot = index < m_keptSlot.size() ? m_keptSlot.at(index) : -1;
        // Values are cached only for keepCalculated fields of a read-only set with a slot;
        // anything else is computed on every call. A row cache sized for another reading is
        // discarded and rebuilt.
        if (!f.keepCalculated || !m_readOnly || slot < 0)
            return f.calculate(*this, row);
        Row& r = const_cast<DataSet*>(this)->m_rows[row];
        if (r.kept.size() != m_keptCount) {
            r.kept.clear(); // kept for another reading's fields
            r.kept.resize(m_keptCount);
        }
        QVariant& kept = r.kept[slot];
        if (!kept.isValid())
            kept = f.calculate(*this, row);
        return kept;
    }
    case Field::Kind::Lookup: {
        const auto* source = qobject_cast<const DataSet*>(f.lookupSource.data());
        if (!source)
            return QVariant();
        const QVariant key = value(row, f.keyField);
        // A blank key gives null without searching; otherwise the source is searched linearly on
        // each call.
        if (isBlankValue(key))
            return QVariant();
        const int found = source->find(f.lookupKey, key);
        return found < 0 ? QVariant() : source->value(found, f.lookupResult);
    }
    }
    return QVariant();
}

QVariant DataSet::value(const QString& name) const {
    return value(m_current, name);
}

QVariant DataSet::value(int row, const QString& name) const {
    const int index = fieldIndex(name);
    // An unknown name logs a warning and gives null.
    if (index < 0) {
        qWarning("%s: no field %s", qPrintable(objectName()), qPrintable(name));
        return QVariant();
    }
    return rowValue(row, index);
}

bool DataSet::setValue(const QString& name, const QVariant& value) {
    const int index = fieldIndex(name);
    // Only data fields can be set. In Browse the row first goes into Edit through edit(), which
    // may refuse (read-only, guard).
    if (index < 0 || !m_fields.at(index).isData()) {
        setError(QStringLiteral("Kolom %1 tidak bisa diisi").arg(name));
        return false;
    }
    if (m_current < 0 || !isOpen()) {
        setError(QStringLiteral("Tidak ada baris aktif"));
        return false;
    }
    if (m_state == State::Browse && !edit())
        return false;
    m_rows[m_current].values[index] = value;
    emitRowChanged(m_current);
    return true;
}

QString DataSet::text(const QString& name) const {
    const QVariant v = value(name);
    // Null gives an empty string; other values are trimmed.
    return v.isNull() ? QString() : v.toString().trimmed();
}

double DataSet::number(const QString& name) const {
    return value(name).toDouble();
}

double DataSet::number(int row, const QString& name) const {
    return numberAt(row, fieldIndex(name));
}

double DataSet::numberAt(int row, int index) const {
    // A stored value is read in place: summing a long list copies no values.
    if (index >= 0 && index < m_fields.size() && row >= 0 && row < m_rows.size() &&
        m_fields.at(index).isData()) {
        const QVariant& v = m_rows.at(row).values.at(index);
        if (v.metaType().id() == QMetaType::Double) // as the driver gives numbers
            return *static_cast<const double*>(v.constData());
        return v.toDouble();
    }
    return rowValue(row, index).toDouble();
}

bool DataSet::isBlank(const QString& name) const {
    return isBlankValue(value(name));
}

QString DataSet::displayText(int row, const QString& name) const {
    const Field* f = findField(name);
    if (!f)
        return QString();
    return DisplayFormat::format(value(row, name), f->displayFormat);
}

double DataSet::sum(const QString& name) const {
    // The server's sum is used only for the result shown, on a read-only set (no local edits) and
    // for a listed field; otherwise all rows are read and summed here.
    if (m_paging && m_paging->summed && m_readOnly) {
        const auto it = m_paging->sums.constFind(name.trimmed().toLower());
        if (it != m_paging->sums.constEnd())
            return it.value();
    }
    readUpTo(recordCount() - 1);
    double total = 0;
    for (int r = 0; r < m_rows.size(); ++r)
        total += value(r, name).toDouble();
    return total;
}

// --- rows ----------------------------------------------------------------------------------

void DataSet::emitRowChanged(int row) {
    if (row < 0 || m_fields.isEmpty())
        return;
    // The whole row is reported changed, from the first column to the last.
    emit dataChanged(index(row, 0), index(row, int(m_fields.size()) - 1));
}

void DataSet::moveTo(int row) {
    m_current = row;
    emit currentRowChanged(row);
    runAction(events.afterScroll);
    // Details are told without force, so a detail reopens only when its link value changed.
    for (const QPointer<DataSet>& d : std::as_const(m_details))
        if (d)
            d->masterMoved(false);
}

bool DataSet::setCurrentRow(int row) {
    if (!isOpen() || row < 0 || row >= recordCount())
        return false;
    readUpTo(row);
    if (row >= m_rows.size())
        return false;
    // Staying on the same row returns true without posting.
    if (row == m_current)
        return true;
    // Leaving a row posts its pending edit and the details' edits first; a failed post keeps the
    // current row.
    if (isEditing() && !post())
        return false;
    if (!postDetails())
        return false;
    moveTo(row);
    return true;
}

bool DataSet::next() {
    // False at the last row.
    return m_current + 1 < recordCount() && setCurrentRow(m_current + 1);
}

bool DataSet::prior() {
    return m_current > 0 && setCurrentRow(m_current - 1);
}

int DataSet::find(const QString& name, const QVariant& v, bool caseInsensitive) const {
    const int index = fieldIndex(name);
    if (index < 0)
        return -1;
    // All rows are read first; the first match is returned.
    readUpTo(recordCount() - 1);
    const bool asText = v.typeId() == QMetaType::QString;
    const QString wanted = v.toString().trimmed();
    for (int r = 0; r < m_rows.size(); ++r) {
        const QVariant have = rowValue(r, index);
        // Text comparison applies when either side is a string, trimmed, and a null stored value
        // never matches. Searching "A01 " finds "A01", and finds "a01" only with caseInsensitive.
        // Other values compare through sameValue.
        if (asText || have.typeId() == QMetaType::QString) {
            if (!have.isNull() &&
                have.toString().trimmed().compare(wanted, caseInsensitive ? Qt::CaseInsensitive
                                                                          : Qt::CaseSensitive) == 0)
                return r;
        } else if (sameValue(have, v)) {
            return r;
        }
    }
    return -1;
}

bool DataSet::locate(const QString& name, const QVariant& v, bool caseInsensitive) {
    const int r = find(name, v, caseInsensitive);
    return r >= 0 && setCurrentRow(r);
}

// --- editing -------------------------------------------------------------------------------

bool DataSet::isModified() const {
    // An insert always counts as modified. An edit compares values to originals through sameValue,
    // so changing NULL to '' is not a modification.
    if (m_state == State::Insert)
        return true;
    if (m_state != State::Edit || m_current < 0)
        return false;
    const Row& row = m_rows.at(m_current);
    for (int i = 0; i < row.values.size(); ++i)
        if (!sameValue(row.values.at(i), row.original.value(i)))
            return true;
    return false;
}

void DataSet::setReadOnly(bool readOnly) {
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    // When the set becomes writable, cached calculated values are cleared, and all cells are
    // reported changed so views redraw.
    if (!readOnly) // kept calculated values are read-only rows' only
        for (Row& r : m_rows)
            r.kept.clear();
    if (!m_rows.isEmpty() && !m_fields.isEmpty())
        emit dataChanged(index(0, 0), index(recordCount() - 1, fieldCount() - 1));
}

bool DataSet::edit() {
    m_error = QSqlError();
    if (isEditing())
        return true;
    // Editing needs all rows held, so the remaining pages are read first; a read failure refuses
    // the edit.
    if (!readAll())
        return false;
    if (!isOpen() || m_current < 0) {
        setError(QStringLiteral("Tidak ada baris untuk diubah"));
        return false;
    }
    if (m_readOnly) {
        setError(QStringLiteral("Data hanya bisa dibaca"));
        return false;
    }
    if (!runGuard(events.beforeEdit))
        return false;
    setState(State::Edit);
    runAction(events.afterEdit);
    return true;
}

bool DataSet::append() {
    return startRow(recordCount());
}

bool DataSet::insert() {
    // Inserts at the current row, or at 0 when there is none.
    return startRow(m_current < 0 ? 0 : m_current);
}

bool DataSet::startRow(int position) {
    m_error = QSqlError();
    if (!isOpen()) {
        setError(QStringLiteral("Data belum dibuka"));
        return false;
    }
    if (m_readOnly) {
        setError(QStringLiteral("Data hanya bisa dibaca"));
        return false;
    }
    // Order: post the current edit, post the details' edits, read all rows, run the guard, then
    // clamp the position to the end.
    if (isEditing() && !post())
        return false;
    if (!postDetails())
        return false;
    if (!readAll())
        return false;
    if (!runGuard(events.beforeInsert))
        return false;
    if (position > recordCount())
        position = recordCount();

    Row row;
    row.values.resize(m_fields.size());
    // A detail's new row gets the master's link value in its bind field.
    if (m_master) {
        const int link = fieldIndex(m_masterBind);
        if (link >= 0 && m_fields.at(link).isData())
            row.values[link] = m_master->value(m_masterField);
    }
    // With OnInsert the key is drawn when the row is created; otherwise post draws it just before
    // the INSERT.
    if (m_keyTiming == KeyTiming::OnInsert && !assignKey(row))
        return false;

    // Remembered so that cancel can return to the row that was current.
    m_beforeInsert = m_current;
    beginInsertRows(QModelIndex(), position, position);
    m_rows.insert(position, row);
    endInsertRows();
    m_current = position;
    setState(State::Insert);
    emit currentRowChanged(m_current);
    runAction(events.afterInsert);
    runAction(events.afterScroll);
    for (const QPointer<DataSet>& d : std::as_const(m_details))
        if (d)
            d->masterMoved(false);
    return true;
}

bool DataSet::assignKey(Row& row) {
    // Nothing is done without a sequence or key field, and a key already filled is kept. The
    // sequence name is bound and cast to regclass.
    if (m_sequence.isEmpty() || m_keyField.isEmpty())
        return true;
    const int key = fieldIndex(m_keyField);
    if (key < 0 || !isBlankValue(row.values.value(key)))
        return true;
    QSqlQuery q(m_db);
    if (!q.prepare(QStringLiteral("SELECT nextval(?::regclass)"))) {
        setError(q.lastError());
        return false;
    }
    q.addBindValue(m_sequence);
    if (!q.exec())
        return statementFailed(q);
    if (!q.next()) {
        setError(q.lastError());
        return false;
    }
    row.values[key] = q.value(0);
    return true;
}

bool DataSet::checkRequired(const Row& row) {
    for (int i = 0; i < m_fields.size(); ++i) {
        const Field& f = m_fields.at(i);
        // The first blank required data field stops the check, named by its label or else its
        // upper-case name.
        if (f.required && f.isData() && isBlankValue(row.values.value(i))) {
            setError(QStringLiteral("%1 harus diisi !")
                         .arg(f.label.isEmpty() ? f.name.toUpper() : f.label));
            return false;
        }
    }
    return true;
}

bool DataSet::loadTableColumns() {
    // Cached until setUpdateTable clears it. Dropped and generated columns are left out, in column
    // order; an empty result is an error.
    if (!m_tableColumns.isEmpty())
        return true;
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT attname FROM pg_attribute WHERE attrelid = ?::regclass "
                             "AND attnum > 0 AND NOT attisdropped AND attgenerated = '' "
                             "ORDER BY attnum"));
    q.addBindValue(m_updateTable);
    if (!q.exec())
        return statementFailed(q);
    while (q.next())
        m_tableColumns << q.value(0).toString();
    if (m_tableColumns.isEmpty()) {
        setError(QStringLiteral("Tabel %1 tidak punya kolom").arg(m_updateTable));
        return false;
    }
    return true;
}

namespace {
int columnIn(const QStringList& columns, const QString& name) {
    // Table column names match field names case-insensitively.
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
} // namespace

bool DataSet::writeInsert(Row& row) {
    QStringList names;
    QList<QVariant> values;
    for (int i = 0; i < m_fields.size(); ++i) {
        const Field& f = m_fields.at(i);
        // Only data fields with a table column and a non-blank value are written. For example,
        // kd_item 'A' and a blank qty give INSERT INTO t ("kd_item") VALUES (?) RETURNING "id".
        const int c = f.isData() ? columnIn(m_tableColumns, f.name) : -1;
        if (c < 0 || isBlankValue(row.values.value(i)))
            continue; // NULL: the column's default applies
        names << quoted(m_tableColumns.at(c));
        values << writeValue(row.values.value(i));
    }
    const int keyColumn = columnIn(m_tableColumns, m_keyField);
    QString sql = QStringLiteral("INSERT INTO ") + tableSql(m_updateTable);
    // With no values at all, the row is inserted with the table's defaults.
    if (names.isEmpty())
        sql += QStringLiteral(" DEFAULT VALUES");
    else
        sql +=
            QStringLiteral(" (%1) VALUES (%2)")
                .arg(names.join(u", "), QStringList(names.size(), QStringLiteral("?")).join(u", "));
    if (keyColumn >= 0)
        sql += QStringLiteral(" RETURNING ") + quoted(m_tableColumns.at(keyColumn));
    QSqlQuery q(m_db);
    if (!q.prepare(sql)) {
        setError(q.lastError());
        return false;
    }
    for (const QVariant& v : std::as_const(values))
        q.addBindValue(v);
    if (!q.exec())
        return statementFailed(q);
    const int key = fieldIndex(m_keyField);
    // The key returned by the server is put into the row, so the reread that follows finds it.
    if (keyColumn >= 0 && key >= 0 && q.next())
        row.values[key] = q.value(0);
    return true;
}

bool DataSet::writeUpdate(Row& row) {
    const int key = fieldIndex(m_keyField);
    const int keyColumn = columnIn(m_tableColumns, m_keyField);
    // The update needs the key field, its table column and a read key value. It matches on the
    // original key, so a changed key still finds the row.
    if (key < 0 || keyColumn < 0 || isBlankValue(row.original.value(key))) {
        setError(QStringLiteral("Kunci %1 tidak ada").arg(m_keyField));
        return false;
    }
    QStringList sets;
    QList<QVariant> values;
    for (int i = 0; i < m_fields.size(); ++i) {
        const Field& f = m_fields.at(i);
        const int c = f.isData() ? columnIn(m_tableColumns, f.name) : -1;
        if (c < 0 || sameValue(row.values.value(i), row.original.value(i)))
            continue; // only what changed: other users' changes to other columns stay
        sets << quoted(m_tableColumns.at(c)) + QStringLiteral(" = ?");
        values << writeValue(row.values.value(i));
    }
    // With nothing changed, no statement is sent and the post succeeds.
    if (sets.isEmpty())
        return true;
    // A row with a version is written only as it was read: a row changed since by someone else
    // is not overwritten.
    int version = -1;
    int versionColumn = -1;
    if (!rowVersion(row, &version, &versionColumn))
        return false;
    const bool checkVersion = version >= 0;
    // The server counts the version up and takes the change only when it names the version
    // read plus one.
    if (checkVersion) {
        sets << quoted(m_tableColumns.at(versionColumn)) + QStringLiteral(" = ?");
        // A version read as 4 gives SET versi = 5 WHERE key = ? AND versi = 4.
        values << QVariant(row.original.value(version).toLongLong() + 1);
    }
    QSqlQuery q(m_db);
    if (!q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?%4")
                       .arg(tableSql(m_updateTable), sets.join(u", "),
                            quoted(m_tableColumns.at(keyColumn)),
                            checkVersion ? QStringLiteral(" AND %1 = ?")
                                               .arg(quoted(m_tableColumns.at(versionColumn)))
                                         : QString()))) {
        setError(q.lastError());
        return false;
    }
    for (const QVariant& v : std::as_const(values))
        q.addBindValue(v);
    q.addBindValue(toBindValue(row.original.value(key)));
    if (checkVersion)
        q.addBindValue(toBindValue(row.original.value(version)));
    if (!q.exec())
        return statementFailed(q);
    // No row changed: if the row still exists under its key, its version differs and the save is
    // refused as changed meanwhile; otherwise the row is reported as gone.
    if (q.numRowsAffected() == 0) {
        if (checkVersion && rowStillThere(row))
            return changedMeanwhile(row);
        setError(
            QStringLiteral("Data tidak ditemukan lagi di %1 (sudah dihapus?)").arg(m_updateTable));
        return false;
    }
    return true;
}

// The row's version field and the table's version column (both -1 when the table keeps none).
// A table that keeps versions read by a query without them: the server would refuse the write as
// a change over someone else's, which it is not; refused here with the reason.
bool DataSet::rowVersion(const Row& row, int* field, int* column) {
    *column = columnIn(m_tableColumns, QStringLiteral("versi"));
    *field = *column >= 0 ? fieldIndex(QStringLiteral("versi")) : -1;
    // The table keeps a version column, but the query did not read versi or read it blank:
    // refused, since every write would be rejected.
    if (*column >= 0 && (*field < 0 || isBlankValue(row.original.value(*field)))) {
        setError(QStringLiteral("Data %1 dibaca tanpa kolom VERSI, perubahan tidak bisa disimpan.")
                     .arg(m_updateTable));
        return false;
    }
    return true;
}

// Also false when the query fails to run.
bool DataSet::rowStillThere(const Row& row) {
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                  .arg(tableSql(m_updateTable),
                       quoted(m_tableColumns.at(columnIn(m_tableColumns, m_keyField)))));
    q.addBindValue(toBindValue(row.original.value(fieldIndex(m_keyField))));
    return q.exec() && q.next();
}

// The save is refused; what the user typed goes into the message, and the row is shown as it now
// stands: at once, or when the transaction the save ran in has been rolled back (restore()).
bool DataSet::changedMeanwhile(const Row& row) {
    // Every changed data field is listed as "LABEL = value".
    QStringList typed;
    for (int i = 0; i < m_fields.size(); ++i) {
        const Field& f = m_fields.at(i);
        if (f.isData() && !sameValue(row.values.value(i), row.original.value(i)))
            typed << QStringLiteral("%1 = %2").arg(f.label.isEmpty() ? f.name.toUpper() : f.label,
                                                   row.values.value(i).toString());
    }
    setError(QStringLiteral("Maaf, data ini sudah diubah user lain sejak dibaca; perubahan Anda "
                            "TIDAK disimpan.\nData yang sekarang sudah ditampilkan. Isian Anda: %1")
                 .arg(typed.join(QStringLiteral(", "))));
    // The flag is consumed by showChangedRow, either at once in post (no transaction open) or in
    // restore after the rollback.
    m_changedMeanwhile = true;
    return false;
}

void DataSet::showChangedRow() {
    m_changedMeanwhile = false;
    if (m_current < 0 || m_current >= m_rows.size())
        return;
    Row& row = m_rows[m_current];
    // A row with no stored key is not reread.
    if (!row.isNew())
        reread(row); // values as the table now holds them
    // Originals equal the shown values, and the state returns to Browse, so the user's typing is
    // dropped.
    row.original = row.values;
    setState(State::Browse);
    emitRowChanged(m_current);
}

bool DataSet::reread(Row& row) {
    const int key = fieldIndex(m_keyField);
    const int keyColumn = columnIn(m_tableColumns, m_keyField);
    // Without a usable key there is nothing to reread, which counts as success; a row not found
    // leaves the values as they are.
    if (key < 0 || keyColumn < 0 || isBlankValue(row.values.value(key)))
        return true;
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                  .arg(tableSql(m_updateTable), quoted(m_tableColumns.at(keyColumn))));
    q.addBindValue(toBindValue(row.values.value(key)));
    if (!q.exec())
        return statementFailed(q);
    if (!q.next())
        return true;
    const QSqlRecord rec = q.record();
    // Only columns that are data fields here are copied; other columns of the SELECT * are
    // ignored.
    for (int c = 0; c < rec.count(); ++c) {
        const int f = fieldIndex(rec.fieldName(c));
        if (f >= 0 && m_fields.at(f).isData())
            row.values[f] = q.value(c);
    }
    return true;
}

// A statement that failed inside a transaction cannot be freed yet: the server refuses
// everything until the rollback, DEALLOCATE included, and the statement would stay allocated for
// the rest of the session. It is kept until the rollback (restore()) or the next write.
bool DataSet::statementFailed(QSqlQuery& q) {
    setError(q.lastError());
    m_failedStatements.push_back(std::move(q));
    return false;
}

bool DataSet::post() {
    m_error = QSqlError();
    m_failedStatements.clear();
    if (m_state == State::Browse)
        return true;
    if (!isEditing() || m_current < 0) {
        setError(QStringLiteral("Data belum dibuka"));
        return false;
    }
    if (!runGuard(events.beforePost))
        return false;
    // The guard may have moved or cancelled; only a row still being edited is written.
    if (!isEditing() || m_current < 0)
        return false;
    // Working on a copy means a failed write leaves the stored row untouched; it replaces m_rows
    // only after the write and reread succeed.
    Row row = m_rows.at(m_current);
    if (!checkRequired(row))
        return false;
    const bool inserting = m_state == State::Insert;
    // Without an update table, post only accepts the values locally.
    if (!m_updateTable.isEmpty()) {
        if (!loadTableColumns())
            return false;
        if (inserting) {
            // This covers key timings other than OnInsert; a key drawn earlier is kept.
            if (!assignKey(row) || !writeInsert(row))
                return false;
        } else if (!writeUpdate(row)) {
            // Outside a transaction the current row is shown at once; inside one, restore() shows
            // it after the rollback.
            if (m_changedMeanwhile && !Transaction::isOpen(m_db))
                showChangedRow();
            return false;
        }
        // Rereading picks up values set by the server, such as defaults and the new version.
        if (!reread(row))
            return false;
    }
    row.original = row.values;
    m_rows[m_current] = row;
    setState(State::Browse);
    emitRowChanged(m_current);
    runAction(events.afterPost);
    for (const QPointer<DataSet>& d : std::as_const(m_details))
        if (d)
            d->masterMoved(false);
    return true;
}

void DataSet::cancel() {
    m_error = QSqlError();
    if (m_state == State::Edit) {
        // An edit is undone by restoring the row's original values.
        m_rows[m_current].values = m_rows.at(m_current).original;
        setState(State::Browse);
        emitRowChanged(m_current);
        runAction(events.afterCancel);
        return;
    }
    if (m_state != State::Insert)
        return;
    const int row = m_current;
    // Out of the insert before the row goes: a view moves its current row while the row is
    // removed, and a move while still inserting would try to save the row being discarded.
    setState(State::Browse);
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    // With row 3 current, insert() puts the new row at 3 and cancel removes it; back stays 3, the
    // original row. After append(), back is the remembered row. On an empty set, back is -1.
    int back = m_beforeInsert;
    if (back >= row)
        back = row; // the row that was current moved down by the insert and back up now
    if (back >= recordCount())
        back = recordCount() - 1;
    runAction(events.afterCancel);
    moveTo(back);
}

bool DataSet::remove() {
    m_error = QSqlError();
    m_failedStatements.clear();
    if (!isOpen() || m_current < 0) {
        setError(QStringLiteral("Tidak ada baris untuk dihapus"));
        return false;
    }
    if (m_readOnly) {
        setError(QStringLiteral("Data hanya bisa dibaca"));
        return false;
    }
    // Removing a row still being inserted just cancels the insert.
    if (m_state == State::Insert) {
        cancel();
        return true;
    }
    if (!readAll())
        return false;
    if (!runGuard(events.beforeDelete))
        return false;
    const Row& row = m_rows.at(m_current);
    // A row without a stored key (Row::isNew) is removed from the list only.
    if (!m_updateTable.isEmpty() && !row.isNew()) {
        if (!loadTableColumns())
            return false;
        const int key = fieldIndex(m_keyField);
        const int keyColumn = columnIn(m_tableColumns, m_keyField);
        if (key < 0 || keyColumn < 0 || isBlankValue(row.original.value(key))) {
            setError(QStringLiteral("Kunci %1 tidak ada").arg(m_keyField));
            return false;
        }
        // A row with a version is deleted only as it was read, and the statement names that
        // version to the server (korvan_db3.versi_hapus), which refuses a delete that does not.
        int version = -1;
        int versionColumn = -1;
        if (!rowVersion(row, &version, &versionColumn))
            return false;
        const bool checkVersion = version >= 0;
        QSqlQuery q(m_db);
        const QString keySql = quoted(m_tableColumns.at(keyColumn));
        // With a version, the binds run key, version, then table name, key as text and version for
        // the versi_hapus check.
        if (checkVersion)
            q.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ? AND "
                                     "korvan_db3.versi_hapus(?, ?, ?)")
                          .arg(tableSql(m_updateTable), keySql,
                               quoted(m_tableColumns.at(versionColumn))));
        else
            q.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                          .arg(tableSql(m_updateTable), keySql));
        q.addBindValue(toBindValue(row.original.value(key)));
        if (checkVersion) {
            q.addBindValue(toBindValue(row.original.value(version)));
            q.addBindValue(m_updateTable);
            q.addBindValue(row.original.value(key).toString());
            q.addBindValue(toBindValue(row.original.value(version)));
        }
        if (!q.exec())
            return statementFailed(q);
        // Only a versioned delete is checked for zero rows; an unversioned one that hits nothing
        // still removes the row from the list.
        if (checkVersion && q.numRowsAffected() == 0) {
            if (rowStillThere(row)) {
                setError(QStringLiteral("Maaf, data ini sudah diubah user lain sejak dibaca; "
                                        "data TIDAK dihapus.\nBaca ulang datanya lalu ulangi."));
                return false;
            }
            // Someone else deleted it already: it goes from the list all the same.
        }
    }
    const int r = m_current;
    beginRemoveRows(QModelIndex(), r, r);
    m_rows.removeAt(r);
    endRemoveRows();
    setState(State::Browse);
    runAction(events.afterDelete);
    // The row now at the same index becomes current, or the last row; -1 when the list is empty.
    moveTo(std::min(r, recordCount() - 1));
    return true;
}

bool DataSet::storeValue(const QString& name, const QVariant& value) {
    m_error = QSqlError();
    m_failedStatements.clear();
    const int field = fieldIndex(name);
    // Writes one field of the current row while browsing, without entering Edit. Any unmet
    // precondition gives the same error, and the write goes through writeUpdate, so version checks
    // apply.
    if (m_state != State::Browse || m_current < 0 || field < 0 || m_updateTable.isEmpty()) {
        setError(QStringLiteral("Data belum dibuka"));
        return false;
    }
    if (!loadTableColumns())
        return false;
    Row row = m_rows.at(m_current);
    row.values[field] = value;
    if (!writeUpdate(row) || !reread(row))
        return false;
    row.original = row.values;
    m_rows[m_current] = row;
    emitRowChanged(m_current);
    return true;
}

void DataSet::setUpdateTable(const QString& table, const QString& keyField) {
    // A name that is not an identifier is refused and cleared, so later posts only change rows
    // locally.
    if (!table.isEmpty() && !SqlFragment::isIdentifier(table)) {
        qWarning("DataSet: refused update table name %s", qPrintable(table));
        m_updateTable.clear();
    } else {
        m_updateTable = table;
    }
    m_keyField = keyField;
    // The column cache is cleared, so the next write reloads the columns of the new table.
    m_tableColumns.clear();
}

void DataSet::setKeySequence(const QString& sequence, KeyTiming timing) {
    m_sequence = sequence;
    m_keyTiming = timing;
}

// --- master / detail -----------------------------------------------------------------------

void DataSet::setMaster(DataSet* master, const QString& masterField, const QString& bindName) {
    // Detaches from the old master first; addDetail ignores a data set already listed.
    if (m_master)
        m_master->removeDetail(this);
    m_master = master;
    m_masterField = masterField;
    m_masterBind = bindName;
    if (master)
        master->addDetail(this);
}

void DataSet::addDetail(DataSet* detail) {
    if (!m_details.contains(detail))
        m_details.append(detail);
}

void DataSet::removeDetail(DataSet* detail) {
    m_details.removeAll(detail);
}

void DataSet::masterMoved(bool force) {
    // Does nothing while this set is being restored, so a restored detail is not reopened by its
    // master meanwhile. A closed master closes the detail.
    if (!m_master || m_restoring)
        return;
    if (!m_master->isOpen()) {
        close();
        return;
    }
    // The link is null when the master has no current row.
    const QVariant link = m_master->currentRow() < 0 ? QVariant() : m_master->value(m_masterField);
    // Without force, an open detail whose bind already equals the link is left alone.
    if (!force && isOpen() && sameValue(link, bind(m_masterBind)))
        return;
    // A pending edit is cancelled, not posted, before the detail reopens.
    if (isEditing())
        cancel();
    setBind(m_masterBind, link);
    open();
}

bool DataSet::postDetails() {
    for (const QPointer<DataSet>& d : std::as_const(m_details)) {
        // The first detail that fails to post stops the loop, and its error becomes this set's
        // error.
        if (d && d->isEditing() && !d->post()) {
            m_error = d->lastError();
            return false;
        }
    }
    return true;
}

// --- snapshots -----------------------------------------------------------------------------

std::shared_ptr<const DataSet::Snapshot> DataSet::snapshot() const {
    // All rows are read first, so the snapshot holds the complete result.
    readUpTo(recordCount() - 1);
    auto s = std::make_shared<Snapshot>();
    s->rows = m_rows;
    s->current = m_current;
    s->state = m_state;
    s->beforeInsert = m_beforeInsert;
    return s;
}

void DataSet::restore(const Snapshot& snapshot) {
    m_failedStatements.clear(); // rolled back: the server frees them again
    m_restoring = true;
    beginResetModel();
    m_rows = snapshot.rows;
    // Cached calculated values are cleared, and every row is resized to the current field count,
    // since fields may have been added after the snapshot.
    for (Row& r : m_rows) {
        r.kept.clear(); // computed for the fields as they were then
        r.values.resize(m_fields.size());
        if (!r.original.isEmpty())
            r.original.resize(m_fields.size());
    }
    m_current = snapshot.current;
    m_state = snapshot.state;
    m_beforeInsert = snapshot.beforeInsert;
    endResetModel();
    emit stateChanged(m_state);
    emit currentRowChanged(m_current);
    // Cleared only after the signals, then a refused save's row is shown as the table now holds
    // it.
    m_restoring = false;
    if (m_changedMeanwhile)
        showChangedRow();
}

// --- model ---------------------------------------------------------------------------------

int DataSet::rowCount(const QModelIndex& parent) const {
    // While paging, views see the total; cells of rows not yet held are fetched through rowValue.
    return parent.isValid() ? 0 : recordCount();
}

int DataSet::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant DataSet::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= recordCount() || index.column() >= m_fields.size())
        return QVariant();
    const Field& f = m_fields.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return DisplayFormat::format(rowValue(index.row(), index.column()), f.displayFormat);
    case Qt::EditRole:
        return rowValue(index.row(), index.column());
    case Qt::TextAlignmentRole: {
        bool numeric = f.isNumeric();
        // An untyped field is right-aligned when its actual value is numeric.
        if (!f.type.isValid())
            numeric = numeric || isNumericType(rowValue(index.row(), index.column()).typeId());
        return QVariant::fromValue(Qt::AlignVCenter | (numeric ? Qt::AlignRight : Qt::AlignLeft));
    }
    case FieldNameRole:
        return f.name;
    case MaxLengthRole:
        return f.maxLength;
    default:
        return QVariant();
    }
}

QVariant DataSet::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        // Row headers are numbered from 1.
        if (role == Qt::DisplayRole)
            return section + 1;
        return QVariant();
    }
    if (section < 0 || section >= m_fields.size())
        return QVariant();
    const Field& f = m_fields.at(section);
    if (role == Qt::DisplayRole)
        return f.label;
    if (role == FieldNameRole)
        return f.name;
    return QVariant();
}

Qt::ItemFlags DataSet::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // A cell is editable only when the set is not read-only and the field is editable.
    if (!m_readOnly && m_fields.at(index.column()).isEditable())
        flags |= Qt::ItemIsEditable;
    return flags;
}

QString DataSet::notANumberText(const QString& typed, const QString& caption) {
    return QStringLiteral("Isian %1 harus angka, '%2' bukan angka !").arg(caption, typed);
}

QString DataSet::tooLongText(const QString& caption, int limit) {
    return ServerErrorText::tooLong(caption, limit);
}

bool DataSet::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const Field& f = m_fields.at(index.column());
    QVariant v = value;
    // Typed text for a numeric field: empty becomes null; otherwise the locale's notation is
    // tried, then C notation. Text neither accepts is refused with the field's label.
    if (f.isNumeric() && value.typeId() == QMetaType::QString) {
        // Typed numbers: the workstation's notation first, then the plain one.
        const QString text = value.toString().trimmed();
        if (text.isEmpty()) {
            v = QVariant();
        } else {
            bool ok = false;
            double d = QLocale().toDouble(text, &ok);
            if (!ok)
                d = QLocale::c().toDouble(text, &ok);
            if (!ok) {
                setError(notANumberText(text, f.label.isEmpty() ? f.name.toUpper() : f.label));
                return false;
            }
            v = d;
        }
    } else if (f.maxLength > 0 && value.typeId() == QMetaType::QString &&
               value.toString().size() > f.maxLength) {
        setError(tooLongText(f.label.isEmpty() ? f.name.toUpper() : f.label, f.maxLength));
        return false;
    }
    // Editing another row moves there first, which posts the pending row; a failed move refuses
    // the edit.
    if (index.row() != m_current && !setCurrentRow(index.row()))
        return false;
    return setValue(f.name, v);
}
