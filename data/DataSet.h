#pragma once

#include "data/SqlText.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class DataSet;
class QSqlRecord;

// One column of a DataSet: a column of the query, or a calculated or looked-up value.
// Names compare case-insensitively (`KD_ITEM` and `kd_item` are one field).
struct Field {
    enum class Kind { Data, Calculated, Lookup };

    QString name;          // as declared, or as the server returned it (lower case)
    QString label;         // grid title; defaults to the name in capitals
    int displayWidth = 0;  // in characters; 0 = from the data type
    int maxLength = 0;     // characters a text column holds (from the query); 0 = no limit known
    QString displayFormat; // "#,0.0000;-#,0.0000;-", "dd mmm yyyy", ... (see DisplayFormat)
    bool readOnly = false;
    bool required = false; // post refuses NULL or blank text
    bool visible = true;
    Kind kind = Kind::Data;
    QMetaType type; // of the query column; invalid for calculated fields until computed

    // Calculated: the value from the other values of the row, recomputed whenever it is read.
    std::function<QVariant(const DataSet& ds, int row)> calculate;
    // A calculated value that depends on its row alone is kept once computed while the data set
    // is read-only (its rows do not change until it is read again). Set before the set is opened:
    // a field added or marked afterwards is computed on every read until the next open().
    bool keepCalculated = false;

    // Lookup: `lookupResult` of the row of `lookupSource` whose `lookupKey` equals this row's
    // `keyField`.
    QString keyField;
    QPointer<QAbstractTableModel> lookupSource; // the source DataSet
    QString lookupKey;
    QString lookupResult;

    bool isData() const { return kind == Kind::Data; }
    // Grids may edit it (the data set's own read-only switch aside).
    bool isEditable() const { return kind == Kind::Data && !readOnly; }
    bool isNumeric() const;
    bool isDateTime() const;
};

// A query result held in memory with a current row, edited in place and written back to one
// table: the data set of every window. It is a Qt table model (one column per field, in field
// order), so a DbGrid or any view shows it directly.
//
// SQL text: named binds `:name` (setBind) and substitution variables (setSubstitution, only
// SqlFragment values). A name that has a substitution is spliced; every other `:name` is bound.
//
// Writing: setUpdateTable() names the table and its key column. post() inserts or updates with
// bound values and only the columns that the table really has (joined and calculated fields are
// left out), then re-reads the row from the table so server defaults and trigger results show.
// An INSERT leaves NULL fields out, so the columns' defaults apply.
//
// Row versions: when the table has a column VERSI (counted up by the server with every change)
// and the row was read with it, an update writes the row only if its version is still the one
// read. Otherwise post() fails with a message that lists what the user typed, and the row shows
// as the table now holds it (right away, or once the transaction the save ran in has rolled back
// and restored the data set). The field VERSI is hidden and read-only.
//
// Transactions: a DataSet never begins, commits or rolls back. Without an open transaction each
// statement commits on its own; to save several things at once, wrap them in a Transaction
// (data/Transaction.h).
//
// Errors: open/post/remove return false and leave lastError() set; they show nothing. A
// before-event that returns false cancels silently: false with lastError() not valid.
class DataSet : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    // When a key from the sequence is applied to a new row.
    enum class KeyTiming {
        OnPost,  // when the row is first saved (headers)
        OnInsert // as soon as the row is started (lines)
    };

    // Event handlers. A Guard returning false cancels the operation silently (it may show its
    // own message first). Unset handlers are skipped.
    using Guard = std::function<bool(DataSet&)>;
    using Action = std::function<void(DataSet&)>;
    struct Events {
        Guard beforeInsert; // before a new row is made
        Action afterInsert; // new row made and current, in Insert state: set defaults here
        Guard beforeEdit;
        Action afterEdit;
        Guard beforePost; // checks; runs before the required-field check
        Action afterPost; // after the write and the re-read
        Guard beforeDelete;
        Action afterDelete;
        Action afterCancel;
        Action afterScroll; // the current row changed (also after open)
        Action afterOpen;
    };
    Events events;

    explicit DataSet(QSqlDatabase db, QObject* parent = nullptr);
    ~DataSet() override;

    QSqlDatabase database() const { return m_db; }

    // --- SQL, binds, substitutions ---------------------------------------------------------
    void setSql(const QString& sql);
    QString sql() const;
    // Bind values by name without the colon, case-insensitive. Kept across reopen.
    void setBind(const QString& name, const QVariant& value);
    QVariant bind(const QString& name) const;
    void clearBinds();
    // Declares `name` a substitution variable and sets its fragment (the empty fragment clears
    // the text but keeps the variable a substitution).
    void setSubstitution(const QString& name, const SqlFragment& fragment);
    SqlFragment substitution(const QString& name) const;

    // --- open / close ----------------------------------------------------------------------
    bool open();  // runs the query; the first row becomes current
    void close(); // drops the rows (pending edits are discarded); fields stay known
    // Reopens and returns to the row with the same key (or the same row number).
    bool refresh();
    bool isOpen() const { return m_state != State::Inactive; }
    QSqlError lastError() const { return m_error; }

    // --- large results ---------------------------------------------------------------------
    // Reads the result in pages through `connectionName`, a second session of the same user,
    // so that a year of lines shows at once. open() runs the query there in one read-only
    // snapshot: an aggregate gives the row count and the sums of the summary fields, a cursor
    // gives the first `firstPage` rows, and the rest follow in the background, `chunk` rows at a
    // time (or at once, as far as needed, when a row not read yet is asked for). recordCount()
    // and rowCount() are the whole result from the start, so views and loops see every row.
    // open() reads everything at once as before when that session is not open or this data
    // set's own session is inside a transaction (the other session would not see its changes).
    // For read-only browse data sets: editing reads the rest first.
    void setPagedReading(const QString& connectionName, int firstPage = 200, int chunk = 2000);
    // Data fields whose sums the aggregate takes (sum() gives them while rows are unread).
    void setSummaryFields(const QStringList& fields);
    bool isFullyRead() const; // every row of the result is in memory
    // Reads the rows not read yet. False when the reading failed (readFailed() was emitted).
    bool readAll();

    // --- fields ----------------------------------------------------------------------------
    // The field of that name; declares it (as a data field) when unknown, so properties can be
    // set before the first open. Properties are kept across reopen; a declared data field that
    // the query does not return is dropped at open. Do not keep the reference: adding fields
    // and opening move them.
    Field& field(const QString& name);
    const Field* findField(const QString& name) const;
    int fieldIndex(const QString& name) const; // -1 when unknown
    int fieldCount() const { return int(m_fields.size()); }
    const Field& fieldAt(int index) const { return m_fields.at(index); }
    QStringList fieldNames() const;
    Field& addCalculatedField(const QString& name,
                              std::function<QVariant(const DataSet&, int)> calculate,
                              const QString& label = QString());
    Field& addLookupField(const QString& name, const QString& keyField, DataSet* source,
                          const QString& sourceKey, const QString& sourceResult,
                          const QString& label = QString());

    // --- values ----------------------------------------------------------------------------
    QVariant value(const QString& name) const; // of the current row; invalid when none
    QVariant value(int row, const QString& name) const;
    // Sets a value of the current row; a row in Browse state goes to Edit first (which may be
    // refused: returns false). Unknown or calculated fields are refused.
    bool setValue(const QString& name, const QVariant& value);
    // Convenience: trimmed text ("" for NULL), number (0 for NULL), blank test (NULL or "").
    QString text(const QString& name) const;
    double number(const QString& name) const;
    double number(int row, const QString& name) const; // 0 when blank or unknown
    double numberAt(int row, int fieldIndex) const;    // the same by the field's index
    bool isBlank(const QString& name) const;
    // The text a grid shows: the field's display format in the workstation's locale.
    QString displayText(int row, const QString& name) const;
    // Sum of a numeric field over all rows (NULL counts 0). For a summary field of a read-only
    // data set read in pages, the server's sum.
    double sum(const QString& name) const;

    // --- rows ------------------------------------------------------------------------------
    int recordCount() const; // every row of the result, also those not read yet
    bool isEmpty() const { return recordCount() == 0; }
    int currentRow() const { return m_current; } // -1 when empty or closed
    // Moves the current row. A pending edit is posted first; when that fails the row stays
    // and false is returned.
    bool setCurrentRow(int row);
    bool first() { return setCurrentRow(0); }
    bool last() { return setCurrentRow(recordCount() - 1); }
    bool next();
    bool prior();
    // First row whose field equals value (text compared trimmed, case-insensitively when
    // `caseInsensitive`); -1 when none. Does not move.
    int find(const QString& name, const QVariant& value, bool caseInsensitive = false) const;
    // find() and make it current.
    bool locate(const QString& name, const QVariant& value, bool caseInsensitive = false);

    // --- editing ---------------------------------------------------------------------------
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    bool isModified() const; // the current row has unsaved changes (always for Insert)
    bool append();           // new row at the end
    bool insert();           // new row before the current one
    bool edit();
    bool post(); // Browse: nothing to do, true
    void cancel();
    bool remove(); // deletes the current row (from the table when it was saved)
    // Writes one field of the current, saved row straight to its table (naming the version read,
    // as a save does) and re-reads the row; no events run. For what the program itself sets
    // after a save, in the same transaction (a document's number).
    bool storeValue(const QString& name, const QVariant& value);

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    // Where post() and remove() write: a table ("korvan_db3.bukti") and its key column.
    void setUpdateTable(const QString& table, const QString& keyField);
    QString updateTable() const { return m_updateTable; }
    QString keyField() const { return m_keyField; }
    // The key column gets nextval(sequence) at the given moment, unless already set.
    void setKeySequence(const QString& sequence, KeyTiming timing);

    // --- master / detail -------------------------------------------------------------------
    // This data set follows `master`: whenever the master's current row changes (open, scroll,
    // post, cancel, close) it reopens with bind `bindName` := master's `masterField`; it closes
    // while the master has no current row. New rows get field `bindName` (when it exists) set
    // from the master. Pass nullptr to unlink.
    void setMaster(DataSet* master, const QString& masterField, const QString& bindName);
    DataSet* master() const { return m_master; }

    // --- snapshots (for Transaction) -------------------------------------------------------
    struct Snapshot;
    std::shared_ptr<const Snapshot> snapshot() const;
    // Puts rows, current row and state back as they were; details are not reopened.
    void restore(const Snapshot& snapshot);

    // --- model -----------------------------------------------------------------------------
    // Extra roles besides Display/Edit/TextAlignment.
    enum Role {
        FieldNameRole = Qt::UserRole + 1,
        MaxLengthRole // Field::maxLength of the column (0: no limit known)
    };
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Editing a cell makes its row current, puts it in Edit and sets the value. Typed text that
    // is no number (in a numeric field) or longer than the column holds is refused: false with
    // lastError() saying so in the operator's words.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The refusals of typed values, by the field's caption.
    static QString notANumberText(const QString& typed, const QString& caption);
    static QString tooLongText(const QString& caption, int limit);

signals:
    void currentRowChanged(int row);
    void stateChanged(DataSet::State state);
    void opened();
    void closed();
    // Reading the rest of a result read in pages failed: the rows not read are dropped.
    void readFailed(const QSqlError& error);

private:
    void indexExactNames(); // m_exactIndex anew from m_fields and m_fieldIndex
    struct Row {
        QList<QVariant> values;   // one per field; calculated/lookup slots stay invalid
        QList<QVariant> original; // values as last read; empty for a row never saved
        // The calculated values kept (Field::keepCalculated), by m_keptSlot; empty until the first
        // is. Apart from `values`, which shares its data with `original` until an edit.
        QList<QVariant> kept;
        bool isNew() const { return original.isEmpty(); }
    };

    // Per field its place in Row::kept (-1: not kept), set when the data set opens.
    QList<int> m_keptSlot;
    int m_keptCount = 0;

    struct Paging;
    bool openPaged(QSqlQuery* first, int* total);
    void takeRows(QSqlQuery& query);
    bool readChunk(int rows);
    void readUpTo(int row) const;
    void finishReading();
    void stopReading();
    void readingFailed(const QSqlError& error);

    void setState(State state);
    void setError(const QSqlError& error);
    void setError(const QString& text);
    bool runGuard(const Guard& guard);
    void runAction(const Action& action);
    bool mergeQueryFields(const QSqlRecord& record);
    bool startRow(int position);
    bool assignKey(Row& row);
    bool checkRequired(const Row& row);
    bool writeInsert(Row& row);
    bool writeUpdate(Row& row);
    bool rowStillThere(const Row& row);
    bool rowVersion(const Row& row, int* field, int* column);
    bool changedMeanwhile(const Row& row);
    void showChangedRow();
    bool reread(Row& row);
    bool statementFailed(QSqlQuery& q);
    bool loadTableColumns();
    QVariant rowValue(int row, int field) const;
    void emitRowChanged(int row);
    void moveTo(int row);
    void masterMoved(bool force);
    bool postDetails();
    void addDetail(DataSet* detail);
    void removeDetail(DataSet* detail);

    QSqlDatabase m_db;
    SqlText m_sql;
    QMap<QString, QVariant> m_binds;
    QMap<QString, SqlFragment> m_substitutions;
    QList<Field> m_fields;
    QHash<QString, int> m_fieldIndex; // lower-case name -> index
    // Names as declared or as asked for -> the same index; rebuilt when the fields change.
    mutable QHash<QString, int> m_exactIndex;
    QList<Row> m_rows;
    int m_current = -1;
    State m_state = State::Inactive;
    bool m_readOnly = false;
    QSqlError m_error;
    // Statements that failed, kept until their transaction has been rolled back (see
    // statementFailed()).
    std::vector<QSqlQuery> m_failedStatements;

    QString m_updateTable;
    QString m_keyField;
    QString m_sequence;
    KeyTiming m_keyTiming = KeyTiming::OnPost;
    QStringList m_tableColumns; // lower case; loaded on first write

    QPointer<DataSet> m_master;
    QString m_masterField;
    QString m_masterBind;
    QList<QPointer<DataSet>> m_details;
    bool m_restoring = false;
    bool m_changedMeanwhile = false; // a save found the row changed; shown once rolled back
    int m_beforeInsert = -1;         // current row before an insert, to return to on cancel

    QList<int> m_sourceColumn; // query column of each field, -1 for none (as last opened)
    std::unique_ptr<Paging> m_paging;
};
