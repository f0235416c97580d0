/*
 * Helpers shared by the production windows: readOnlyQuery makes a named read-only DataSet,
 * openForDocument re-reads a group of sets bound to the open document's IBUKTI, and
 * documentPrintout puts layout, header and lines together with the form's report context.
 */
#include "production/ProductionCommon.h"

#include "data/DataSet.h"
#include "data/Messages.h"

namespace ProductionCommon {

DataSet* readOnlyQuery(const QSqlDatabase& db, QObject* owner, const QString& name,
                       const QString& sql) {
    auto* ds = new DataSet(db, owner);
    ds->setObjectName(name);
    ds->setSql(sql);
    ds->setReadOnly(true);
    return ds;
}

QString printHeaderSql() {
    return QStringLiteral("select a.*, b.nama_divisi from korvan_db3.bukti a "
                          "left join korvan_db3.divisi b on b.kd_div = a.kd_div "
                          "where a.ibukti = :ibukti");
}

bool openForDocument(DocumentForm& form, std::initializer_list<DataSet*> sets) {
    const QVariant ibukti = form.QMaster->value(QStringLiteral("IBUKTI"));
    // With no document open the sets are left as they were.
    if (ibukti.isNull())
        return false;
    for (DataSet* ds : sets) {
        ds->close();
        ds->setBind(QStringLiteral("ibukti"), ibukti);
        // Stops at the first failing set; sets read earlier in the list stay open.
        if (!ds->open()) {
            Messages::databaseError(ds->lastError());
            return false;
        }
    }
    return true;
}

report::Printout documentPrintout(DocumentForm& form, report::Layout layout, DataSet* header,
                                  DataSet* lines, QVariantMap values) {
    report::Printout p;
    p.layout = std::move(layout);
    p.data.header = header;
    p.data.lines = lines;
    p.data.values = std::move(values);
    // Captures the form by reference, so the printout must not outlive the form.
    p.context = [&form] { return form.reportContext(); };
    return p;
}

} // namespace ProductionCommon
