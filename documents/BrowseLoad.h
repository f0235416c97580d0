#pragma once

#include "data/SqlText.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DataSet;
class QObject;
class QSqlError;

// How the list of a window's browse tab is read, one way for the document, master and
// administration windows: in pages on the reading session, with the query-by-example conditions
// and the order of the last title click put into the statement as fragments, and the same
// status line.
namespace BrowseLoad {

// The list reads in pages on the reading session (DataSet::setPagedReading): a year of lines
// shows at once, the count and the sums of `summed` come from the server. `failed` runs (with
// `context` alive) when a later page could not be read; the rows read so far stay. Without the
// shared data module (DMFrm) the list reads everything at once.
void readInPages(DataSet& browse, const QStringList& summed, QObject* context,
                 std::function<void(const QSqlError&)> failed);

// Closes the list, puts in `:pqbe` (the conditions) and `:porder` (the order) and opens it.
// False with the data set's error; nothing is shown.
bool open(DataSet& browse, const SqlFragment& conditions, const SqlFragment& order);

// The order of a title click on `field`: "order by" the field. A calculated column is refused
// with "Maaf, tidak bisa Urut menurut kolom FIELD !"; then, and for a name that is no column,
// there is none.
std::optional<SqlFragment> orderFor(const DataSet& browse, const QString& field);

// The status line: "Data : N Records", or while moving through an open list "Record ke N dari
// M Records".
QString status(const DataSet& browse, bool moving);

} // namespace BrowseLoad
