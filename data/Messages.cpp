/*
 * Sends every message and question to one current sink, which starts as a file-local sink that
 * only logs and is replaced through setSink. databaseError sorts a failed call into one of three
 * cases: an invalid error is dropped, an error the server did not raise becomes a plain warning,
 * and a server error is parsed and shown as operator text with the technical details behind it.
 * writing builds the ErrorSource for a refused write; its closure queries the catalogue only when
 * a "too long" refusal needs a field name.
 */
#include "data/Messages.h"

#include "data/DataSet.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Until the program installs its message boxes (widgets/MessageBoxSink), messages go to the
// log and questions are answered No: nothing is done that was not confirmed.
class LogSink final : public Messages::Sink {
public:
    void show(Messages::Kind, const QString& text) override {
        qWarning("%s", qPrintable(text));
    }
    bool ask(const QString& text, Messages::Buttons) override {
        qWarning("%s (no answer: No)", qPrintable(text));
        return false;
    }
};

LogSink defaultSink;
Messages::Sink* current = &defaultSink;

} // namespace

void Messages::info(const QString& text) { current->show(Kind::Information, text); }
void Messages::warning(const QString& text) { current->show(Kind::Warning, text); }
void Messages::error(const QString& text) { current->show(Kind::Error, text); }
bool Messages::askYesNo(const QString& text) { return current->ask(text, Buttons::YesNo); }
bool Messages::askOkCancel(const QString& text) { return current->ask(text, Buttons::OkCancel); }

void Messages::databaseError(const QSqlError& error, const ErrorSource& source) {
    if (!error.isValid())
        return;
    if (!ServerError::isFromServer(error)) {
        current->show(Kind::Warning, error.text().trimmed());
        return;
    }
    const ServerError e = ServerError::parse(error);
    current->showDetailed(Kind::Error, ServerErrorText::forOperator(e, source.tooLongField),
                          e.technicalDetails(source.statement));
}

// A null pointer puts the logging sink back, so current never becomes null.
void Messages::setSink(Sink* sink) { current = sink ? sink : &defaultSink; }
Messages::Sink* Messages::sink() { return current; }

Messages::ErrorSource Messages::writing(const DataSet& ds,
                                        std::function<QString(const QString& field)> caption) {
    ErrorSource source;
    // With no open data set, no current row or no update table, the source stays empty and the
    // "too long" text names no field.
    if (!ds.isOpen() || ds.currentRow() < 0 || ds.updateTable().isEmpty())
        return source;
    // The closure holds ds by reference, so the data set must outlive the returned source.
    source.tooLongField = [&ds, caption = std::move(caption)](int limit) {
        // The text columns of the table that hold at most `limit` characters.
        const QString table = ds.updateTable();
        const qsizetype dot = table.indexOf(u'.');
        QSqlQuery q(ds.database());
        q.prepare(QStringLiteral("select column_name from information_schema.columns "
                                 "where table_schema = ? and table_name = ? "
                                 "and character_maximum_length = ?"));
        // The update table splits at its first dot, so "sales.items" gives schema "sales" and
        // table "items"; with no dot, dot is -1, the schema is public and mid(0) keeps the whole
        // name.
        q.addBindValue(dot < 0 ? QStringLiteral("public") : table.left(dot));
        q.addBindValue(table.mid(dot + 1));
        q.addBindValue(limit);
        QStringList columns;
        // If the catalogue query fails, columns stays empty, no field matches and the closure
        // returns an empty name.
        if (q.exec())
            while (q.next())
                columns << q.value(0).toString();
        for (int i = 0; i < ds.fieldCount(); ++i) {
            const Field& f = ds.fieldAt(i);
            // The first data field whose column has exactly this limit and whose current text is
            // longer wins.
            if (!f.isData() || !columns.contains(f.name, Qt::CaseInsensitive) ||
                ds.text(f.name).size() <= limit)
                continue;
            if (caption)
                return caption(f.name);
            return f.label.isEmpty() ? f.name.toUpper() : f.label;
        }
        return QString();
    };
    return source;
}
