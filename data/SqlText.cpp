/*
 * Builds SQL from checked pieces and fills a statement's :name variables. A SqlFragment is a list
 * of text pieces and value pieces. Its text comes only from identifiers, operators and keywords
 * that pass fixed patterns, and any rejected piece makes the whole fragment invalid. render()
 * turns each value into a placeholder and hands the values back in order. SqlText scans a
 * statement once for variables, skipping literals, quoted names, comments, dollar quotes and
 * casts. prepare() then replaces each variable either with a substitution fragment or with a
 * placeholder and its bind value, converted by toBindValue.
 */
#include "data/SqlText.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QTime>

namespace {

bool isNameStart(QChar c) {
    return c.isLetter() || c == u'_';
}
// $ and # count as name characters, so ":a$1" is read as one variable and "x:y" is not a variable
// at all.
bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}
// Variables may be positional numbers (":0", ":1") as well as names.
bool isVariableStart(QChar c) {
    return isNameStart(c) || c.isDigit();
}

// Operators are matched after simplifying and lowercasing, so " NOT   LIKE " is accepted as "not
// like".
const QSet<QString>& comparisonOperators() {
    static const QSet<QString> ops{
        QStringLiteral("="),        QStringLiteral("<>"),       QStringLiteral("!="),
        QStringLiteral("<"),        QStringLiteral("<="),       QStringLiteral(">"),
        QStringLiteral(">="),       QStringLiteral("like"),     QStringLiteral("ilike"),
        QStringLiteral("not like"), QStringLiteral("not ilike")};
    return ops;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// SqlFragment

bool SqlFragment::isIdentifier(const QString& name) {
    // Up to three dotted parts of unquoted names are allowed. For example, "korvan_db3.satuan" and
    // "a.kd_rek_gl" pass, but "a b", "1x" and "\"t\"" fail.
    static const QRegularExpression re(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*(\\.[A-Za-z_][A-Za-z0-9_$]*){0,2}$"));
    return re.match(name).hasMatch();
}

SqlFragment SqlFragment::invalid() {
    SqlFragment f;
    f.m_valid = false;
    return f;
}

// Empty text gives a fragment with no pieces, which callers treat as "nothing to add".
SqlFragment SqlFragment::text(const QString& text) {
    SqlFragment f;
    if (!text.isEmpty())
        f.m_pieces.append({false, text, {}});
    return f;
}

// Each entry must be a column, optionally followed by asc or desc. For example, {"tgl DESC",
// "a.no"} gives "order by tgl desc, a.no". A single bad entry invalidates everything, and an empty
// list gives an empty, valid fragment.
SqlFragment SqlFragment::orderBy(const QStringList& columns) {
    QStringList parts;
    for (const QString& column : columns) {
        const QStringList words = column.simplified().split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty() || words.size() > 2 || !isIdentifier(words.first()))
            return invalid();
        QString part = words.first();
        if (words.size() == 2) {
            const QString dir = words.at(1).toLower();
            if (dir != u"asc" && dir != u"desc")
                return invalid();
            part += u' ' + dir;
        }
        parts << part;
    }
    if (parts.isEmpty())
        return {};
    SqlFragment order = text(QStringLiteral("order by ") + parts.join(QStringLiteral(", ")));
    // The order mark lets prepare() drop this fragment when it is called without withOrder.
    order.m_order = true;
    return order;
}

SqlFragment SqlFragment::table(const QString& qualifiedName, const QString& alias) {
    if (!isIdentifier(qualifiedName) || (!alias.isEmpty() && !isIdentifier(alias)) ||
        alias.contains(u'.'))
        return invalid();
    return text(alias.isEmpty() ? qualifiedName : qualifiedName + u' ' + alias);
}

// Only the column and the operator become text; the compared value stays a value piece and is
// rendered as a placeholder.
SqlFragment SqlFragment::compare(const QString& column, const QString& op, const QVariant& v) {
    const QString normalized = op.simplified().toLower();
    if (!isIdentifier(column) || !comparisonOperators().contains(normalized))
        return invalid();
    SqlFragment f = text(column + u' ' + normalized);
    f.append(value(v));
    return f;
}

SqlFragment SqlFragment::isNull(const QString& column, bool negate) {
    if (!isIdentifier(column))
        return invalid();
    return text(column + (negate ? QStringLiteral(" is not null") : QStringLiteral(" is null")));
}

SqlFragment SqlFragment::isBlank(const QString& column) {
    if (!isIdentifier(column))
        return invalid();
    return text(QStringLiteral("coalesce(") + column + QStringLiteral("::text,'') = ''"));
}

SqlFragment SqlFragment::value(const QVariant& value) {
    SqlFragment f;
    f.m_pieces.append({true, {}, value});
    return f;
}

// Invalid parts poison the result, and empty parts are skipped so that no operator is left
// dangling. Each part is wrapped in parentheses. For example, allOf({a = ?, empty, b is null})
// renders "( a = ? ) and ( b is null )".
SqlFragment SqlFragment::join(const QList<SqlFragment>& parts, const QString& word) {
    SqlFragment out;
    for (const SqlFragment& part : parts) {
        if (!part.isValid())
            return invalid();
        if (part.isEmpty())
            continue;
        if (!out.isEmpty())
            out.append(text(word));
        out.append(text(QStringLiteral("(")));
        out.append(part);
        out.append(text(QStringLiteral(")")));
    }
    return out;
}

SqlFragment SqlFragment::allOf(const QList<SqlFragment>& parts) {
    return join(parts, QStringLiteral("and"));
}

SqlFragment SqlFragment::anyOf(const QList<SqlFragment>& parts) {
    return join(parts, QStringLiteral("or"));
}

// An empty condition yields an empty fragment, so no bare "where" is ever produced.
SqlFragment SqlFragment::where(const SqlFragment& condition) {
    if (!condition.isValid())
        return invalid();
    if (condition.isEmpty())
        return {};
    SqlFragment f = text(QStringLiteral("where"));
    f.append(condition);
    return f;
}

SqlFragment SqlFragment::andAlso(const SqlFragment& condition) {
    if (!condition.isValid())
        return invalid();
    if (condition.isEmpty())
        return {};
    SqlFragment f = text(QStringLiteral("and"));
    f.append(condition);
    return f;
}

SqlFragment SqlFragment::keywords(const QString& words) {
    // No quotes, semicolons, comment marks, colons or dollar signs: nothing that could open a
    // literal, end the statement or name a variable.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_ \\t\\n.,()*=<>!]*$"));
    if (!re.match(words).hasMatch())
        return invalid();
    return text(words.trimmed());
}

// Invalidity is sticky. Text pieces next to each other merge into one, and one space separates the
// two fragments. Value pieces stay separate, in order.
SqlFragment& SqlFragment::append(const SqlFragment& other) {
    if (!other.m_valid)
        m_valid = false;
    if (other.m_pieces.isEmpty())
        return *this;
    // Anything joined to an order is more than an order.
    m_order = m_pieces.isEmpty() && other.m_order;
    auto addText = [this](const QString& t) {
        if (!m_pieces.isEmpty() && !m_pieces.last().isValue)
            m_pieces.last().text += t;
        else
            m_pieces.append({false, t, {}});
    };
    if (!m_pieces.isEmpty())
        addText(QStringLiteral(" "));
    for (const Piece& p : other.m_pieces) {
        if (p.isValue)
            m_pieces.append(p);
        else
            addText(p.text);
    }
    return *this;
}

// When dollar is given, the numbering continues from the caller's counter across fragments.
// Otherwise it starts at 1 in each fragment: for example, prefix "p" gives :p1 and :p2, and no
// prefix gives "?".
QString SqlFragment::render(const QString& prefix, QList<QVariant>* values, int* dollar) const {
    QString out;
    int n = 0;
    for (const Piece& p : m_pieces) {
        if (!p.isValue) {
            out += p.text;
            continue;
        }
        ++n;
        if (dollar)
            out += u'$' + QString::number(++*dollar);
        else
            out += prefix.isEmpty() ? QStringLiteral("?") : u':' + prefix + QString::number(n);
        if (values)
            values->append(p.value);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// SqlText

SqlText::SqlText(const QString& sql) : m_sql(sql) {
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto at = [&](qsizetype k) { return k < n ? sql.at(k) : QChar(); };
    while (i < n) {
        const QChar c = sql.at(i);
        // A doubled quote stays inside the literal. With the E prefix, a backslash skips the next
        // character. An unterminated literal runs to the end.
        if (c == u'\'') {
            // E'...' strings take backslash escapes.
            const bool escapes = i > 0 && (at(i - 1) == u'E' || at(i - 1) == u'e') &&
                                 (i < 2 || !isNameChar(at(i - 2)));
            ++i;
            while (i < n) {
                if (escapes && sql.at(i) == u'\\') {
                    i += 2;
                    continue;
                }
                if (sql.at(i) == u'\'') {
                    if (at(i + 1) == u'\'') {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (c == u'"') {
            i = sql.indexOf(u'"', i + 1);
            i = i < 0 ? n : i + 1;
        } else if (c == u'-' && at(i + 1) == u'-') {
            i = sql.indexOf(u'\n', i);
            i = i < 0 ? n : i + 1;
        } else if (c == u'/' && at(i + 1) == u'*') {
            i = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = i < 0 ? n : i + 2;
        } else if (c == u'$' && (i == 0 || !isNameChar(at(i - 1))) && !at(i + 1).isDigit()) {
            // Dollar quoting: $$...$$ or $tag$...$tag$.
            qsizetype j = i + 1;
            while (j < n && (at(j).isLetterOrNumber() || at(j) == u'_'))
                ++j;
            if (at(j) == u'$') {
                const QString tag = sql.mid(i, j - i + 1);
                const qsizetype end = sql.indexOf(tag, j + 1);
                i = end < 0 ? n : end + tag.size();
            } else {
                i = j;
            }
        } else if (c == u':' && at(i + 1) == u':') {
            i += 2; // a cast
        } else if (c == u':' && isVariableStart(at(i + 1)) && (i == 0 || !isNameChar(at(i - 1)))) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql.at(j)))
                ++j;
            m_tokens.append({i, j - i, sql.mid(i + 1, j - i - 1).toLower()});
            i = j;
        } else {
            ++i;
        }
    }
}

// Each name is listed once, in order of first appearance.
QStringList SqlText::variables() const {
    QStringList names;
    for (const Token& t : m_tokens)
        if (!names.contains(t.name))
            names << t.name;
    return names;
}

// A substitution wins over a bind of the same name. Each occurrence of a variable gets its own
// placeholder and value. With Dollar style, one counter numbers substitution values and binds
// alike: in "a = :x and :cond", where cond holds one value, :x becomes $1 and cond's value becomes
// $2.
bool SqlText::prepare(const QMap<QString, QVariant>& binds,
                      const QMap<QString, SqlFragment>& substitutions, Prepared* out,
                      QString* error, Placeholders style, bool withOrder) const {
    out->sql.clear();
    out->values.clear();
    int dollar = 0;
    int* numbered = style == Placeholders::Dollar ? &dollar : nullptr;
    qsizetype pos = 0;
    for (const Token& t : m_tokens) {
        out->sql += QStringView(m_sql).mid(pos, t.start - pos);
        pos = t.start + t.length;
        const auto sub = substitutions.constFind(t.name);
        if (sub != substitutions.constEnd()) {
            if (!sub->isValid()) {
                if (error)
                    *error = QStringLiteral("Substitusi :%1 tidak sah").arg(t.name);
                return false;
            }
            if (!withOrder && sub->isOrder())
                continue;
            QList<QVariant> values;
            // The surrounding spaces keep the fragment from fusing with the neighbouring text.
            out->sql += u' ' + sub->render(QString(), &values, numbered) + u' ';
            for (const QVariant& v : values)
                out->values.append(toBindValue(v));
            continue;
        }
        out->sql += numbered ? u'$' + QString::number(++dollar) : QStringLiteral("?");
        // A variable with no bind gets an invalid QVariant here, which toBindValue turns into a
        // null string.
        out->values.append(toBindValue(binds.value(t.name)));
    }
    out->sql += QStringView(m_sql).mid(pos);
    return true;
}

// Nulls and invalid values become typed null strings. Dates and times are sent as ISO text with
// milliseconds, for example "2020-01-31" or "13:05:00.000".
QVariant toBindValue(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return QVariant(QMetaType::fromType<QString>());
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    default:
        return value;
    }
}
