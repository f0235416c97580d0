/*
 * Turns one typed example cell into a bound condition on a column. criterion trims the text and
 * splits off a leading operator. By column kind it then builds a comparison, a like pattern, or,
 * for dates, a range over whole days. Text that does not parse as a number or date comes back as
 * an error message with no condition. The helpers in the anonymous namespace keep no state.
 */
#include "documents/QueryByExample.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <optional>

namespace QueryByExample {

namespace {

struct Split {
    QString op;
    QString value;
};

// A leading comparison operator, longest first so ">=" is not read as ">" and "=...".
Split splitOperator(const QString& typed) {
    // An operator is taken only when something follows it; otherwise shorter operators are still
    // tried. So ">=" alone becomes ">" with the value "=", and a lone ">" is kept whole as the
    // value. "!=" is passed on as "<>".
    static const QStringList ops{QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("<>"),
                                 QStringLiteral("!="), QStringLiteral(">"),  QStringLiteral("<"),
                                 QStringLiteral("=")};
    for (const QString& op : ops) {
        if (typed.startsWith(op)) {
            const QString rest = typed.mid(op.size()).trimmed();
            if (!rest.isEmpty())
                return {op == u"!=" ? QStringLiteral("<>") : op, rest};
        }
    }
    return {QString(), typed};
}

// This is consulted only for text columns without an operator, so "10.01%" becomes a like, while
// ">10%" is compared literally.
bool isPattern(const QString& value) {
    return value.contains(u'%') || value.contains(u'_');
}

std::optional<double> parseNumber(const QString& text, const QLocale& locale) {
    bool ok = false;
    // The given locale is tried first, then the C locale, so a number with a decimal point still
    // parses when the locale uses another separator.
    double d = locale.toDouble(text, &ok);
    if (!ok)
        d = QLocale::c().toDouble(text, &ok);
    if (!ok)
        return std::nullopt;
    return d;
}

std::optional<QDate> parseDate(const QString& text, const QLocale& locale) {
    // The first format that yields a valid date wins, with the locale's short format tried first.
    // Each format is tried through the locale and then through QDate::fromString.
    const QStringList formats{locale.dateFormat(QLocale::ShortFormat),
                              QStringLiteral("dd/MM/yyyy"),
                              QStringLiteral("d/M/yyyy"),
                              QStringLiteral("dd-MM-yyyy"),
                              QStringLiteral("d-M-yyyy"),
                              QStringLiteral("yyyy-MM-dd"),
                              QStringLiteral("dd MMM yyyy"),
                              QStringLiteral("d MMM yyyy"),
                              QStringLiteral("dd/MM/yy")};
    for (const QString& f : formats) {
        QDate d = locale.toDate(text, f);
        if (!d.isValid())
            d = QDate::fromString(text, f);
        if (d.isValid()) {
            // With two-digit years Qt reads "24" as 1924, so years below 1950 move on a century.
            // 01/03/24 gives 2024, while 01/03/60 stays 1960.
            if (f.endsWith(QLatin1String("/yy")) && d.year() < 1950)
                d = d.addYears(100);
            return d;
        }
    }
    return std::nullopt;
}

QDateTime dayStart(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

// Every operator maps onto the bounds from 00:00 of the day to 00:00 of the next. "=" becomes from
// <= x < to, "<>" falls outside that range, ">" starts at the next day, and "<=" is anything
// before the next day.
Criterion dateCriterion(const QString& column, const QString& op, const QDate& day) {
    const QDateTime from = dayStart(day);
    const QDateTime to = dayStart(day.addDays(1));
    auto cmp = [&](const QString& o, const QDateTime& v) {
        return SqlFragment::compare(column, o, v);
    };
    if (op.isEmpty() || op == u"=")
        return {SqlFragment::allOf({cmp(QStringLiteral(">="), from), cmp(QStringLiteral("<"), to)}),
                {}};
    if (op == u"<>")
        return {SqlFragment::anyOf({cmp(QStringLiteral("<"), from), cmp(QStringLiteral(">="), to)}),
                {}};
    if (op == u">")
        return {cmp(QStringLiteral(">="), to), {}};
    if (op == u">=")
        return {cmp(QStringLiteral(">="), from), {}};
    if (op == u"<")
        return {cmp(QStringLiteral("<"), from), {}};
    return {cmp(QStringLiteral("<"), to), {}}; // "<="
}

} // namespace

QString mismatchText(const QString& typed, const QString& columnTitle) {
    return QStringLiteral("Isian \"%1\" tidak sesuai untuk kolom %2 !").arg(typed, columnTitle);
}

Criterion criterion(const QString& column, ValueKind kind, const QString& typed,
                    const QLocale& locale) {
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    const Split s = splitOperator(text);
    // The message here names the upper-cased column. QueryRow shows its own message with the
    // header title instead.
    const QString mismatch = mismatchText(text, column.toUpper());

    switch (kind) {
    case ValueKind::Text:
        // Like is used only when no operator was typed; other text uses the typed operator, or "="
        // when there is none.
        if (s.op.isEmpty() && isPattern(s.value))
            return {SqlFragment::compare(column, QStringLiteral("like"), s.value), {}};
        return {SqlFragment::compare(column, s.op.isEmpty() ? QStringLiteral("=") : s.op, s.value),
                {}};
    case ValueKind::Number: {
        const auto n = parseNumber(s.value, locale);
        if (!n)
            return {{}, mismatch};
        return {SqlFragment::compare(column, s.op.isEmpty() ? QStringLiteral("=") : s.op, *n), {}};
    }
    case ValueKind::DateTime: {
        const auto d = parseDate(s.value, locale);
        if (!d)
            return {{}, mismatch};
        return dateCriterion(column, s.op, *d);
    }
    }
    // This is reached only for a kind outside the enum and gives an empty criterion with no error.
    return {};
}

} // namespace QueryByExample
