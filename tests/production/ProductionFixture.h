#pragma once

// What the production window suites share: a test database copied from the template with the
// places seeded, the operator "op" logged on as the program logs on, the production windows
// registered for the main menu, and the clean-up between tests. A suite's test class derives
// from it beside QObject and seeds its own master data.

#include "../db/DbHelpers.h"
#include "MessageRecorder.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "app/WindowRegistry.h"
#include "data/DMFrm.h"
#include "production/ProductionWindows.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace production_test {

// What an item lookup shows for one item.
struct Stock {
    double kg = 0;
    double pcs = 0;
    friend bool operator==(const Stock&, const Stock&) = default;
};

// Keys of the fixture's movements, far from the keys of the documents.
constexpr qint64 kFixtureKey = 1'000'000'000;

class ProductionFixture {
protected:
    // The suite's database with the places; the suite seeds the rest before logOn().
    void createDatabase(const QString& suite) {
        m_db = std::make_unique<TestDb>(suite);
        m_db->useAsService(QStringLiteral("MLPROD"));
        dbtest::seedPlaces(*m_db);
    }

    // The login "op" of menu type OPR in `division` (the suite seeds the type), logged on, and
    // the production windows registered. False with the reason in `error`.
    bool logOn(const QString& division, QString* error) {
        m_op = dbtest::createLogin(*m_db, QStringLiteral("op"), m_password);
        m_db->exec(
            QStringLiteral(
                "INSERT INTO korvan_db3.vuser (vuser, tipe, kd_div) VALUES ('%1', 'OPR', '%2')")
                .arg(m_op, division));
        m_dm = std::make_unique<TDMFrm>(nullptr, m_appDir.path());
        if (!m_dm->connectSession(m_op, m_password, QStringLiteral("MLPROD"), error))
            return false;
        if (!m_dm->OSAfterLogOn()) {
            *error = m_dm->lastError().text();
            return false;
        }
        WindowRegistry::clear();
        ProductionWindows::registerOpeners();
        return true;
    }

    void dropDatabase() {
        m_dm.reset();
        m_db.reset();
        dbtest::dropLogins({m_op});
    }

    // Input allowed round the clock.
    void openAllHours() {
        m_db->exec(QStringLiteral("UPDATE korvan_db1.hak_jam SET jam1 = '2400', jam2 = '2400'"));
    }

    // Closes a window a test left open, with OK to its close question.
    static void closeQuietly(QWidget* window) {
        if (!window)
            return;
        MessageRecorder quiet;
        window->close();
        delete window;
    }

    // Removes the documents, the ledger and its sums, the numbering, the plans' realisation and
    // the `further` tables. Posted documents and the ledger refuse plain deletes; the fixture goes
    // with the triggers switched off.
    void clearDocuments(const QStringList& further = {}) {
        QString sql = QStringLiteral(
            "SET session_replication_role = replica;"
            "DELETE FROM korvan_db3.bukti_detail; DELETE FROM korvan_db3.bukti;"
            "DELETE FROM korvan_db3.gd_stok; DELETE FROM korvan_db3.gd_stok4;"
            "DELETE FROM korvan_db3.gd_stok_periode; DELETE FROM korvan_db3.stok_serah_periode;"
            "DELETE FROM korvan_db3.nomor_urut; DELETE FROM korvan_db3.nomor_dokumen;"
            "DELETE FROM korvan_db3.realisasi_po;"
            "DELETE FROM korvan_db3.gd_stok_periode_warna; DELETE FROM korvan_db3.gd_stok_saldo_warna;");
        for (const QString& table : further)
            sql += QStringLiteral("DELETE FROM %1;").arg(table);
        m_db->exec(sql + QStringLiteral("SET session_replication_role = origin;"));
    }

    // Runs one statement with the triggers switched off, as a posting writes the ledger. The
    // ledger's sums per period and the hand-over's term sums, which the triggers would have kept,
    // are rebuilt afterwards.
    void writeUnguarded(const QString& sql, const QVariantList& binds) {
        QSqlDatabase su = m_db->superuser();
        QVERIFY(dbtest::run(su, QStringLiteral("SET session_replication_role = replica")).ok);
        const dbtest::Outcome o = dbtest::run(su, sql, binds);
        QVERIFY(dbtest::run(su, QStringLiteral("SET session_replication_role = origin")).ok);
        QVERIFY2(o.ok, qPrintable(o.describe()));
        QVERIFY(dbtest::run(su, QStringLiteral("SELECT korvan_db3.gd_stok_periode_susun()")).ok);
        QVERIFY(
            dbtest::run(su, QStringLiteral("SELECT korvan_db3.stok_serah_periode_susun()")).ok);
    }

    // The rows of a query as the superuser sees them, a line each, fields split by '|'.
    QString dbText(const QString& sql) {
        return dbtest::rows(m_db->superuser(), sql).join(QLatin1Char('\n'));
    }

    // What the line lookup of KD_ITEM shows, per item code, in its order (closed again).
    static QList<QPair<QString, Stock>> offeredStock(DocumentForm& form) {
        QList<QPair<QString, Stock>> out;
        const QStringList columns{QStringLiteral("KD_ITEM"), QStringLiteral("QTY"),
                                  QStringLiteral("QTY2")};
        for (const QVariantList& row :
             WindowDriver::lookupRows(form, QStringLiteral("KD_ITEM"), columns))
            out.append({row[0].toString(), {row[1].toDouble(), row[2].toDouble()}});
        return out;
    }

    const QString m_password = QStringLiteral("op-pass");
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TDMFrm> m_dm;
    QTemporaryDir m_appDir;
    QString m_op;
    int m_movement = 0;
};

} // namespace production_test

namespace QTest {
template <> inline char* toString(const production_test::Stock& s) {
    return qstrdup(QByteArray::number(s.kg) + " kg / " + QByteArray::number(s.pcs) + " pcs");
}
} // namespace QTest
