/*
 * Takes a driver error apart into the server's message, DETAIL, HINT, CONTEXT and query lines, and
 * picks what the operator reads. isFromServer and isConnectionLost classify an error from its
 * SQLSTATE, its error type and libpq's wording. parse splits the text line by line into fields.
 * forOperator maps the SQLSTATE values an operator can cause to fixed texts, which use keyOf and
 * tableIn to name the key and table. Every other error falls back to the server's own message.
 */
#include "data/ServerError.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// What libpq says when the connection went away under a statement, with or without a SQLSTATE.
bool soundsLikeLostConnection(const QString& text) {
    // Each phrase matches as a case-insensitive substring anywhere in the text.
    static const QStringList phrases{
        QStringLiteral("server closed the connection"),
        QStringLiteral("no connection to the server"),
        QStringLiteral("terminating connection"),
        QStringLiteral("could not receive data from server"),
        QStringLiteral("could not send data to server"),
        QStringLiteral("connection to server was lost"),
        QStringLiteral("SSL SYSCALL error"),
    };
    for (const QString& p : phrases)
        if (text.contains(p, Qt::CaseInsensitive))
            return true;
    return false;
}

// "(kd_item, kd_item2)=(A, B)" of a DETAIL line: the key columns in capitals and the values.
bool keyOf(const QString& detail, QString* key, QString* value) {
    // The lazy groups stop at the first closing parenthesis, so "Key (kd_item)=(A1) already
    // exists." gives key "KD_ITEM" and value "A1".
    static const QRegularExpression re(QStringLiteral(R"re(Key \((.+?)\)=\((.*?)\))re"));
    const QRegularExpressionMatch m = re.match(detail);
    if (!m.hasMatch())
        return false;
    *key = m.captured(1).toUpper();
    *value = m.captured(2);
    return true;
}

QString tableIn(const QString& text, const QString& before) {
    // The phrase is escaped so it matches literally; for example "in table" against `is not
    // present in table "item".` gives "item".
    const QRegularExpression re(QRegularExpression::escape(before) +
                                QStringLiteral(R"re( "([^"]+)")re"));
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

bool ServerError::isFromServer(const QSqlError& error) {
    if (!error.isValid())
        return false;
    // An error counts as the server's if any one of these holds: it has a SQLSTATE, it is a
    // connection error, the driver text starts with "QPSQL", or libpq's text reads like a lost
    // connection.
    return !error.nativeErrorCode().isEmpty() || error.type() == QSqlError::ConnectionError ||
           error.driverText().startsWith(QStringLiteral("QPSQL")) ||
           soundsLikeLostConnection(error.databaseText());
}

bool ServerError::isConnectionLost(const QSqlError& error) {
    if (!error.isValid())
        return false;
    const QString state = error.nativeErrorCode();
    // Class 08 is connection exceptions; 57P01 to 57P03 are the server shutting down or refusing
    // connections; 25P03 is the idle-in-transaction timeout, after which the server ends the
    // session.
    if (state.startsWith(QStringLiteral("08")) || state == u"57P01" || state == u"57P02" ||
        state == u"57P03" || state == u"25P03")
        return true;
    if (error.type() == QSqlError::ConnectionError)
        return true;
    // The wording is checked only when there is no SQLSTATE, so a coded server error is never
    // reclassified by its text.
    return state.isEmpty() && soundsLikeLostConnection(error.databaseText() + error.driverText());
}

ServerError ServerError::parse(const QSqlError& error) {
    ServerError e;
    e.sqlState = error.nativeErrorCode();
    e.driver = error.driverText().trimmed();
    e.connectionLost = isConnectionLost(error);
    QString text = error.databaseText().trimmed();
    // The driver adds "(SQLSTATE)" after the server's text.
    if (!e.sqlState.isEmpty() && text.endsWith(QStringLiteral("(%1)").arg(e.sqlState)))
        text.chop(e.sqlState.size() + 2);
    static const QRegularExpression severity(QStringLiteral(R"(^(ERROR|FATAL|PANIC|WARNING):\s+)"));
    static const QRegularExpression section(
        QStringLiteral(R"(^(DETAIL|HINT|CONTEXT|QUERY|STATEMENT|LOCATION):\s*(.*)$)"));
    static const QRegularExpression position(QStringLiteral(R"(^LINE \d+:)"));
    // Lines go to message until a section label moves target; unlabelled lines after that join the
    // last section.
    QString* target = &e.message;
    for (QString line : text.split(u'\n')) {
        // The severity prefix is stripped only from the first line of the message.
        if (target == &e.message && e.message.isEmpty())
            line.remove(severity);
        const QRegularExpressionMatch m = section.match(line);
        if (m.hasMatch()) {
            const QString label = m.captured(1);
            // DETAIL, HINT and CONTEXT keep only the text after their label. Every other label
            // (QUERY, STATEMENT, LOCATION) goes to query. QUERY and STATEMENT lines keep their
            // label; LOCATION drops it.
            target = label == u"DETAIL"    ? &e.detail
                     : label == u"HINT"    ? &e.hint
                     : label == u"CONTEXT" ? &e.context
                                           : &e.query;
            line = label == u"QUERY" || label == u"STATEMENT" ? line : m.captured(2);
        } else if (position.match(line).hasMatch()) {
            // A "LINE n:" position line, and the caret line after it, go to query because target
            // stays there.
            target = &e.query;
        }
        if (!target->isEmpty())
            *target += u'\n';
        *target += line.trimmed();
    }
    for (QString* s : {&e.message, &e.detail, &e.hint, &e.context, &e.query})
        *s = s->trimmed();
    // With no server text, the driver's combined text stands in so the operator still reads
    // something.
    if (e.message.isEmpty())
        e.message = error.text().trimmed();
    return e;
}

QString ServerError::technicalDetails(const QString& statement) const {
    QStringList lines;
    // Empty parts are left out, so the details show only what the server sent, in this fixed
    // order.
    auto add = [&](const QString& label, const QString& value) {
        if (!value.isEmpty())
            lines << label + QStringLiteral(": ") + value;
    };
    add(QStringLiteral("SQLSTATE"), sqlState);
    add(QStringLiteral("MESSAGE"), message);
    add(QStringLiteral("DETAIL"), detail);
    add(QStringLiteral("HINT"), hint);
    add(QStringLiteral("CONTEXT"), context);
    add(QStringLiteral("QUERY"), query);
    // simplified() puts a multi-line statement on one line with single spaces.
    add(QStringLiteral("STATEMENT"), statement.simplified());
    add(QStringLiteral("DRIVER"), driver);
    return lines.join(u'\n');
}

namespace ServerErrorText {

QString tooLong(const QString& field, int limit) {
    // A limit of 0 or less leaves out the maximum, and an empty field leaves out the name.
    const QString most =
        limit > 0 ? QStringLiteral(", paling banyak %1 karakter").arg(limit) : QString();
    return field.isEmpty() ? QStringLiteral("Isian terlalu panjang%1 !").arg(most)
                           : QStringLiteral("Isian %1 terlalu panjang%2 !").arg(field, most);
}

QString duplicateKey(const QString& key, const QString& value) {
    if (key.isEmpty())
        return QStringLiteral("Data ini sudah ada, tidak boleh ganda !");
    return QStringLiteral("Data dengan %1 = %2 sudah ada, tidak boleh ganda !").arg(key, value);
}

QString missingReference(const QString& key, const QString& value, const QString& table) {
    if (key.isEmpty())
        return QStringLiteral("Data yang dirujuk tidak ada !");
    return QStringLiteral("%1 = %2 tidak ada di data %3 !").arg(key, value, table.toUpper());
}

QString stillReferenced(const QString& table) {
    if (table.isEmpty())
        return QStringLiteral("Data ini masih dipakai, tidak bisa dihapus atau diubah !");
    return QStringLiteral("Data ini masih dipakai di data %1, tidak bisa dihapus atau diubah !")
        .arg(table.toUpper());
}

QString retry() {
    return QStringLiteral("Data sedang diubah pengguna lain pada saat yang sama, tidak ada yang "
                          "tersimpan. Silakan ulangi !");
}

QString lockTimeout() {
    return QStringLiteral("Data ini sedang dipakai pengguna lain terlalu lama, tidak ada yang "
                          "tersimpan. Silakan ulangi sebentar lagi !");
}

QString statementTimeout() {
    return QStringLiteral("Proses dihentikan server karena melewati batas waktu, tidak ada yang "
                          "tersimpan. Persempit periode atau ulangi sebentar lagi !");
}

QString idleTimeout() {
    return QStringLiteral("Koneksi diputus server karena transaksi dibiarkan terbuka terlalu lama; "
                          "yang belum tersimpan tidak tersimpan. Silakan ulangi !");
}

QString connectionLost() {
    return QStringLiteral("Koneksi ke server database terputus ! Periksa jaringan, lalu ulangi.");
}

QString forOperator(const ServerError& e, const TooLongField& tooLongField) {
    const QString& s = e.sqlState;
    if (s == u"22001") {
        // The limit is the first parenthesised number, for example 30 from "value too long for
        // type character varying(30)". With no number, limit is 0 and the field callback is not
        // called.
        static const QRegularExpression limitRe(QStringLiteral(R"(\((\d+)\))"));
        const QRegularExpressionMatch m = limitRe.match(e.message);
        const int limit = m.hasMatch() ? m.captured(1).toInt() : 0;
        return tooLong(tooLongField && limit > 0 ? tooLongField(limit) : QString(), limit);
    }
    if (s == u"23505") {
        QString key, value;
        // A DETAIL without a Key part leaves key empty, which gives the generic duplicate text.
        if (!keyOf(e.detail, &key, &value))
            key.clear();
        return duplicateKey(key, value);
    }
    if (s == u"23503") {
        // 23503 covers both directions. A delete or update of a row still in use gives "still
        // referenced from table". An insert naming a row that does not exist gives "in table".
        if (e.detail.contains(QStringLiteral("still referenced")))
            return stillReferenced(tableIn(e.detail, QStringLiteral("from table")));
        QString key, value;
        if (!keyOf(e.detail, &key, &value))
            key.clear();
        return missingReference(key, value, tableIn(e.detail, QStringLiteral("in table")));
    }
    if (s == u"23502") {
        static const QRegularExpression columnRe(QStringLiteral(R"re(column "([^"]+)")re"));
        const QRegularExpressionMatch m = columnRe.match(e.message);
        // Not-null refusals name the column from the message in capitals, or the generic word when
        // there is none.
        return QStringLiteral("%1 harus diisi !")
            .arg(m.hasMatch() ? m.captured(1).toUpper() : QStringLiteral("Data"));
    }
    if (s == u"42501")
        return QStringLiteral("Maaf, Anda tidak berhak mengubah data ini !");
    // Serialization failures and deadlocks both get the retry text.
    if (s == u"40001" || s == u"40P01")
        return retry();
    // The server's bounded waits: a lock held too long by another session, a statement past its
    // time, a transaction left open (the server ends that session).
    if (s == u"55P03")
        return lockTimeout();
    if (s == u"57014")
        return statementTimeout();
    if (s == u"25P03")
        return idleTimeout();
    // The lost-connection check comes after the SQLSTATE cases, so 25P03 gets the idle-timeout
    // text even though isConnectionLost also flags it.
    if (e.connectionLost)
        return connectionLost();
    // Any other server error reaches the operator as the server's own primary message.
    return e.message;
}

} // namespace ServerErrorText
