/*
 * Free functions that set up, open and describe a browse DataSet. readInPages switches to paged
 * reading on the reader connection, but only when DMFrm exists. open closes the set, replaces
 * `:pqbe` and `:porder`, then reopens it. orderFor turns a clicked column into an order fragment,
 * and status builds the status-line text.
 */
#include "documents/BrowseLoad.h"

#include "data/DMFrm.h"
#include "data/DataSet.h"
#include "data/Messages.h"
#include "documents/DocumentRules.h"
#include "widgets/DbGrid.h"

namespace BrowseLoad {

void readInPages(DataSet& browse, const QStringList& summed, QObject* context,
                 std::function<void(const QSqlError&)> failed) {
    if (!DMFrm)
        return;
    browse.setPagedReading(TDMFrm::readerConnectionName());
    browse.setSummaryFields(summed);
    if (failed)
        QObject::connect(&browse, &DataSet::readFailed, context, std::move(failed));
}

bool open(DataSet& browse, const SqlFragment& conditions, const SqlFragment& order) {
    browse.close();
    browse.setSubstitution(QStringLiteral("pqbe"), conditions);
    browse.setSubstitution(QStringLiteral("porder"), order);
    return browse.open();
}

std::optional<SqlFragment> orderFor(const DataSet& browse, const QString& field) {
    // Only a field that exists but is not data is refused with a message. A name findField does
    // not know passes on to orderBy, which yields nothing only when the name is not a valid
    // identifier.
    if (const Field* f = browse.findField(field); f && !f->isData()) {
        Messages::warning(DbGrid::sortRefusalText(field));
        return std::nullopt;
    }
    SqlFragment order = SqlFragment::orderBy(field);
    if (!order.isValid())
        return std::nullopt;
    return order;
}

QString status(const DataSet& browse, bool moving) {
    const int count = browse.isOpen() ? browse.recordCount() : 0;
    // currentRow() counts from 0: row 0 of a 25-row list shows as record 1 of 25.
    if (moving && browse.isOpen() && browse.currentRow() >= 0)
        return DocumentRules::recordStatus(browse.currentRow() + 1, count);
    return DocumentRules::dataStatus(count);
}

} // namespace BrowseLoad
