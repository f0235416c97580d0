#pragma once

// Small helpers shared by the database suites: run a statement and learn how it ended, build
// documents row by row, and the places the documents move stock between.

#include "TestDb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <stdexcept>

namespace dbtest {

// How a statement ended: ok, or the server's SQLSTATE and primary message (the driver's text
// holds "ERROR:  <message>" followed by DETAIL and CONTEXT lines).
struct Outcome {
    bool ok = false;
    QString sqlState;
    QString message;
    QString text;
    QString describe() const {
        return ok ? QStringLiteral("ok") : sqlState + QStringLiteral(": ") + text;
    }
};

inline Outcome failed(const QSqlError& e) {
    QString primary = e.databaseText().section(QLatin1Char('\n'), 0, 0);
    for (const char* prefix : {"ERROR:  ", "FATAL:  "})
        if (primary.startsWith(QLatin1String(prefix)))
            primary = primary.mid(int(qstrlen(prefix)));
    return {false, e.nativeErrorCode(), primary, e.databaseText()};
}

// Without binds the statement is sent as it is (utility statements cannot be prepared).
inline Outcome run(QSqlDatabase db, const QString& sql, const QVariantList& binds = {}) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (binds.isEmpty())
        return q.exec(sql) ? Outcome{true, {}, {}, {}} : failed(q.lastError());
    if (!q.prepare(sql))
        return failed(q.lastError());
    for (const QVariant& b : binds)
        q.addBindValue(b);
    if (!q.exec())
        return failed(q.lastError());
    return {true, {}, {}, {}};
}

// First column of the first row; throws when the statement fails or returns no row.
inline QVariant scalar(QSqlDatabase db, const QString& sql, const QVariantList& binds = {}) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw std::runtime_error(q.lastError().text().toStdString());
    for (const QVariant& b : binds)
        q.addBindValue(b);
    if (!q.exec())
        throw std::runtime_error(
            (q.lastError().text() + QStringLiteral(" -- ") + sql).toStdString());
    if (!q.next())
        throw std::runtime_error(("no row: " + sql).toStdString());
    return q.value(0);
}

// Every row of a query, columns joined with '|' (NULL as empty text).
inline QStringList rows(QSqlDatabase db, const QString& sql, const QVariantList& binds = {}) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw std::runtime_error(q.lastError().text().toStdString());
    for (const QVariant& b : binds)
        q.addBindValue(b);
    if (!q.exec())
        throw std::runtime_error(
            (q.lastError().text() + QStringLiteral(" -- ") + sql).toStdString());
    QStringList out;
    while (q.next()) {
        QStringList cols;
        for (int i = 0; i < q.record().count(); ++i)
            cols << (q.isNull(i) ? QString() : q.value(i).toString());
        out << cols.join(QLatin1Char('|'));
    }
    return out;
}

// Inserts one row into a korvan_db3 table and returns the value of `key`. Column names come from
// the test code, the values are bound.
inline qint64 insertRow(QSqlDatabase db, const QString& table, const QVariantMap& cols,
                        const QString& key) {
    QStringList names;
    QStringList marks;
    for (auto it = cols.cbegin(); it != cols.cend(); ++it) {
        names << it.key();
        marks << QStringLiteral("?");
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO korvan_db3.%1 (%2) VALUES (%3) RETURNING %4")
                  .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')), key));
    for (const QVariant& v : cols)
        q.addBindValue(v);
    if (!q.exec() || !q.next())
        throw std::runtime_error(
            (QStringLiteral("insert into %1 failed: ").arg(table) + q.lastError().text())
                .toStdString());
    return q.value(0).toLongLong();
}

inline qint64 insertHeader(QSqlDatabase db, const QString& table, const QVariantMap& cols) {
    return insertRow(db, table, cols, QStringLiteral("ibukti"));
}

inline qint64 insertLine(QSqlDatabase db, const QString& lineTable, const QVariantMap& cols) {
    return insertRow(db, lineTable, cols, QStringLiteral("ibukti_detail"));
}

inline QString lineTableOf(const QString& headerTable) {
    if (headerTable == QLatin1String("bukti"))
        return QStringLiteral("bukti_detail");
    if (headerTable == QLatin1String("bukti4"))
        return QStringLiteral("bukti_detail4");
    if (headerTable == QLatin1String("bukti_mkl"))
        return QStringLiteral("bukti_detail_mkl");
    return QStringLiteral("bukti_detail2");
}

// A login role "<base>_<database>" in the given group roles. (Builds the statement with typed
// parameters: format() takes "any" arguments, whose types a prepared statement cannot infer.)
// The caller drops the roles with dropLogins() once its connections are closed.
inline QString createLogin(TestDb& db, const QString& base, const QString& password,
                           const QStringList& groups = {QStringLiteral("tarsel_operator")}) {
    const QString role = (base + QLatin1Char('_') + db.name()).left(63);
    QSqlDatabase su = db.superuser();
    const QString create =
        scalar(
            su,
            QStringLiteral("SELECT format('CREATE ROLE %I LOGIN PASSWORD %L', ?::text, ?::text)"),
            {role, password})
            .toString();
    execOrThrow(su, QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(role));
    execOrThrow(su, create);
    for (const QString& g : groups)
        execOrThrow(su, QStringLiteral("GRANT %1 TO \"%2\"").arg(g, role));
    return role;
}

inline void dropLogins(const QStringList& roles) {
    const QString name = QStringLiteral("drop_logins");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(TestDb::host());
        db.setPort(TestDb::port());
        db.setDatabaseName(QStringLiteral("postgres"));
        db.setUserName(QStringLiteral("postgres"));
        if (db.open()) {
            for (const QString& r : roles)
                run(db, QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(r));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
}

// The places the test documents use, with their departments and kinds.
inline void seedPlaces(TestDb& db) {
    db.exec(QStringLiteral(
        "INSERT INTO korvan_db3.sub_lokasi (kd_sub_lokasi, kd_lokasi, jns_lokasi) VALUES "
        "('10-00000','10','LOKASI'), ('21-00000','21','LOKASI'), ('21-10000','21','PROSES'), "
        "('21-20000','21','LOKASI'), ('22-00000','22','LOKASI'), ('22-10000','22','PROSES'), "
        "('22-20000','22','LOKASI'), ('30-00000','30','LOKASI'), ('30-10000','30','PROSES'), "
        "('40-10000','40','PROSES')"));
}

// What the machine results take from, for suites whose subject is not the stock but who post
// results as an operator: the server refuses a result of more pieces than its window's lookup
// shows waiting in process (tst_aturanstok).

// Raw yarn issued by the preparation system to soft-cone winding for soft-cone `item` (under the
// raw-yarn code "PG." + its code), `kg` kilograms long before any document: a soft-cone result
// ("791") of the item may report up to kg / its piece weight (rasio2) pieces. An item that is
// missing is added (yarn group "B20", piece weight 1 kg); one without a piece weight or yarn
// group gets these.
inline void seedRawYarnInProcess(TestDb& db, const QString& item, double kg) {
    db.exec(QStringLiteral(
                "INSERT INTO korvan_db3.item AS i (kd_item, kd_jns_item, kd_sub_kel, kd_kel, "
                "kd_satuan, nama_item, rasio, rasio2) "
                "VALUES ('%1', '10', 'B20', '10', 'KG', 'SOFTCONE %1', 0.05, 1) "
                "ON CONFLICT (kd_item) DO UPDATE SET rasio2 = coalesce(nullif(i.rasio2, 0), 1), "
                "kd_sub_kel = coalesce(i.kd_sub_kel, 'B20'); "
                "INSERT INTO korvan_db3.konversi_item_pgd (kd_item1, kd_item2) VALUES ('%1', 'PG.%1') "
                "ON CONFLICT (kd_item1) DO NOTHING; "
                "INSERT INTO tavm02.vvbon_barang_nbb (kd_item, id_bag, id_sub_bag, tanggal, qty) "
                "VALUES ('PG.%1', 'H', 'A', '2000-01-01 00:00:00', %2)")
                .arg(item)
                .arg(kg, 0, 'f', 4));
}

// Soft cones handed over to dyeing for dyeing `item` ("21.xxxxx"; its soft cones are "10." + the
// rest of its code) on `day`, posted by the table owner: a dyeing result ("792") of the item may
// report up to `pcs` pieces from that day on. Missing items are added (yarn group "B20").
inline void seedHandOverToDyeing(TestDb& db, const QString& item, double kg, double pcs,
                                 const QString& day = QStringLiteral("2000-01-01 00:00:00")) {
    const QString softcone = QStringLiteral("10.") + item.mid(3);
    db.exec(QStringLiteral(
                "INSERT INTO korvan_db3.item AS i (kd_item, kd_jns_item, kd_sub_kel, kd_kel, "
                "kd_satuan, nama_item, rasio, rasio2) VALUES "
                "('%1', '10', 'B20', '10', 'KG', 'SOFTCONE %1', 0.05, 1), "
                "('%2', '21', 'B20', '10', 'KG', 'CELUP %2', 1, 0) "
                "ON CONFLICT (kd_item) DO UPDATE SET kd_sub_kel = coalesce(i.kd_sub_kel, 'B20')")
                .arg(softcone, item));
    QSqlDatabase su = db.superuser();
    const qint64 id = insertHeader(su, QStringLiteral("bukti"),
                                   {{"kd_transaksi", "794"}, {"tgl", day}});
    insertLine(su, QStringLiteral("bukti_detail"),
               {{"ibukti", id}, {"kd_item", softcone}, {"kd_sub_lokasi", "10-00000"},
                {"kd_sub_lokasi2", "21-10000"}, {"qty2", kg}, {"qty7", pcs}});
    const Outcome posted =
        run(su, QStringLiteral("UPDATE korvan_db3.bukti SET versi = versi + 1, ispost = '1' "
                               "WHERE ibukti = ?"),
            {id});
    if (!posted.ok)
        throw std::runtime_error(posted.describe().toStdString());
}

} // namespace dbtest
