/*
 * Refuses changes to posted documents, warning with one shared text. A header counts as posted
 * when it is open, has a current row that is not being inserted, and its trimmed ISPOST value is
 * "1". forDocument gives the form's guard; install wraps the header's edit and delete hooks and
 * the lines' insert, edit and delete hooks.
 */
#include "access/PostGuard.h"

#include "data/DataSet.h"
#include "data/Messages.h"

#include <QPointer>

namespace PostGuard {

// One text for the client's refusal and the server's (the framework maps the latter).
QString postedText() {
    return DocumentForm::postedText();
}

bool isPosted(const DataSet& header) {
    return header.isOpen() && header.currentRow() >= 0 &&
           header.state() != DataSet::State::Insert &&
           header.value(QStringLiteral("ISPOST")).toString().trimmed() == QLatin1String("1");
}

bool allowChange(const DataSet& header) {
    if (!isPosted(header))
        return true;
    Messages::warning(postedText());
    return false;
}

DocumentForm::Guard forDocument() {
    return [](DocumentForm& form, DataSet&) {
        if (!form.isPosted())
            return true;
        Messages::warning(postedText());
        return false;
    };
}

namespace {

// `guard` first, then what the data set already had.
DataSet::Guard chained(const QPointer<DataSet>& header, DataSet::Guard previous) {
    // The header is held by QPointer: once that data set is gone, the posted check is skipped and
    // only the earlier hook decides.
    return [header, previous = std::move(previous)](DataSet& ds) {
        if (header && !allowChange(*header))
            return false;
        // Without an earlier hook the change is allowed.
        return !previous || previous(ds);
    };
}

} // namespace

void install(DataSet& header, DataSet& lines) {
    const QPointer<DataSet> h(&header);
    header.events.beforeEdit = chained(h, header.events.beforeEdit);
    header.events.beforeDelete = chained(h, header.events.beforeDelete);
    lines.events.beforeInsert = chained(h, lines.events.beforeInsert);
    lines.events.beforeEdit = chained(h, lines.events.beforeEdit);
    lines.events.beforeDelete = chained(h, lines.events.beforeDelete);
}

} // namespace PostGuard
