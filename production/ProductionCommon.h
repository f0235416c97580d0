#pragma once

#include "documents/DocumentForm.h"
#include "reports/ReportOutput.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>
#include <initializer_list>

class DataSet;
class QObject;

// What the production document windows share beyond the document framework: their read-only
// queries and the way their printed document is put together.
namespace ProductionCommon {

// A read-only query on `db`, owned by `owner`, found under `name`.
DataSet* readOnlyQuery(const QSqlDatabase& db, QObject* owner, const QString& name,
                       const QString& sql);

// The printed document's header record: the document with its division's name.
QString printHeaderSql();

// Reads `sets` for the form's open document (bound as :ibukti). False when no document is open
// or a read fails (its database error shown).
bool openForDocument(DocumentForm& form, std::initializer_list<DataSet*> sets);

// The printout of the form's document from its header and line records, with the further named
// values the layout shows.
report::Printout documentPrintout(DocumentForm& form, report::Layout layout, DataSet* header,
                                  DataSet* lines, QVariantMap values);

} // namespace ProductionCommon
