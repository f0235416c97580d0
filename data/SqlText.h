#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// SQL fragments for substitution variables (`:porder`, `:myparam`, `:vorder`).
//
// A substitution variable splices text into a statement, so it must never carry what a person
// typed. A SqlFragment can only be built from checked identifiers (schema.table, alias, column),
// from a fixed set of keywords and operators, and from values that stay bound: whatever value is
// given, it reaches the server as a bind value, never as SQL text.
//
//     ds.setSubstitution("porder", SqlFragment::orderBy("tgl"));
//     ds.setSubstitution("myparam", SqlFragment::table("korvan_db3.warna_baru", "a"));
//     ds.setSubstitution("myparam", SqlFragment::compare("no_resep", "like", "%" + typed + "%"));
class SqlFragment {
public:
    SqlFragment() = default; // the empty fragment: the variable is replaced by nothing

    // True for `name`, `alias.name` and `schema.table.name` made of letters, digits, `_` and `$`
    // (not starting with a digit).
    static bool isIdentifier(const QString& name);

    // "order by a, b desc". Each column is an identifier, optionally followed by " desc" or
    // " asc". An invalid column gives an invalid fragment (see isValid()).
    static SqlFragment orderBy(const QStringList& columns);
    static SqlFragment orderBy(const QString& column) { return orderBy(QStringList{column}); }

    // A table reference with an optional alias: "korvan_db3.warna_baru a".
    static SqlFragment table(const QString& qualifiedName, const QString& alias = QString());

    // "column <op> <bound value>"; op is one of = <> != < <= > >= like ilike "not like".
    static SqlFragment compare(const QString& column, const QString& op, const QVariant& value);
    // "column is null" / "column is not null".
    static SqlFragment isNull(const QString& column, bool negate = false);
    // "coalesce(column::text,'') = ''": empty text and NULL alike.
    static SqlFragment isBlank(const QString& column);
    // A bare bound value, e.g. inside a larger fragment built with append().
    static SqlFragment value(const QVariant& value);

    // Joins the non-empty parts with " and " / " or ", each part in parentheses.
    static SqlFragment allOf(const QList<SqlFragment>& parts);
    static SqlFragment anyOf(const QList<SqlFragment>& parts);
    // "where <condition>" when the condition is not empty, otherwise the empty fragment.
    static SqlFragment where(const SqlFragment& condition);
    // "and <condition>" when not empty (to extend a statement that already has a where).
    static SqlFragment andAlso(const SqlFragment& condition);

    // Keyword text written in the code. Only words of letters, digits, blanks, `_`, `.`, `,`,
    // `(`, `)`, `*` and the comparison operators are accepted, no quotes, semicolons or comment
    // marks, so even a misuse cannot open a string or end the statement. Meant for fixed texts
    // such as the default of a substitution variable.
    static SqlFragment keywords(const QString& text);

    // Concatenation with a blank between the parts.
    SqlFragment& append(const SqlFragment& other);

    bool isEmpty() const { return m_pieces.isEmpty(); }
    // False when it was built from a rejected identifier or text; a DataSet refuses to open with
    // an invalid fragment.
    bool isValid() const { return m_valid; }
    // Built by orderBy(): it orders rows and changes nothing else.
    bool isOrder() const { return m_order; }

    // The text with each bound value written as `:<prefix><n>` (n from 1), or `?` when the
    // prefix is empty, and those values in order. Used by DataSet; also handy for tests and
    // logging the shape of a statement. With `dollar`, values are written `$<n>` instead, n
    // counting on from *dollar (which is advanced).
    QString render(const QString& prefix, QList<QVariant>* values, int* dollar = nullptr) const;

private:
    struct Piece {
        bool isValue = false;
        QString text;
        QVariant value;
    };
    static SqlFragment invalid();
    static SqlFragment text(const QString& text);
    static SqlFragment join(const QList<SqlFragment>& parts, const QString& word);
    QList<Piece> m_pieces;
    bool m_valid = true;
    bool m_order = false;
};

// A statement with named binds (`:name`) and substitution variables, parsed once: string
// literals, quoted identifiers, comments and `::` casts are skipped, so a colon inside them is
// never taken for a variable. Names compare case-insensitively.
class SqlText {
public:
    SqlText() = default;
    explicit SqlText(const QString& sql);

    const QString& sql() const { return m_sql; }
    // Every `:name` in order of first appearance, lower case.
    QStringList variables() const;

    // Builds the statement to prepare: substitution variables are replaced by their fragments
    // (names missing from `substitutions` are replaced by nothing), every other variable becomes
    // a positional `?` with its value taken from `binds` (a missing bind is NULL). Returns false
    // with `error` set when a fragment is invalid.
    struct Prepared {
        QString sql;
        QList<QVariant> values;
    };
    // Placeholders: `?` for QSqlQuery::prepare(), or `$1`, `$2`, ... for statements libpq
    // binds itself (a cursor declaration, which the server does not prepare).
    // Without `withOrder`, substitutions that only order the rows (SqlFragment::orderBy) are
    // left out, as for a count or a sum over the result.
    enum class Placeholders { Question, Dollar };
    bool prepare(const QMap<QString, QVariant>& binds,
                 const QMap<QString, SqlFragment>& substitutions, Prepared* out, QString* error,
                 Placeholders style = Placeholders::Question, bool withOrder = true) const;

private:
    struct Token {
        qsizetype start; // of the colon
        qsizetype length;
        QString name; // lower case
    };
    QString m_sql;
    QList<Token> m_tokens;
};

// Values as they go to the server: dates and date-times become ISO text so the server reads
// them as local timestamps (the column type decides), never shifted by a time zone.
QVariant toBindValue(const QVariant& value);
