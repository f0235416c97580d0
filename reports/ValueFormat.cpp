#include "reports/ValueFormat.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace report {

namespace {

bool isDateFormat(const QString& format) {
    static const QRegularExpression dateTokens(QStringLiteral("(d{1,4}|yy|hh|nn)"),
                                               QRegularExpression::CaseInsensitiveOption);
    return dateTokens.match(format).hasMatch() && !format.contains(QLatin1Char('#'));
}

// Delphi-style date pattern to Qt's: months are "m", minutes "n".
QString qtDatePattern(const QString& format) {
    QString out;
    for (int i = 0; i < format.size();) {
        const QChar c = format.at(i).toLower();
        int n = 1;
        while (i + n < format.size() && format.at(i + n).toLower() == c)
            ++n;
        const QString run(n, c);
        if (c == QLatin1Char('m'))
            out += QString(n, QLatin1Char('M'));
        else if (c == QLatin1Char('n'))
            out += QString(n, QLatin1Char('m'));
        else if (c == QLatin1Char('h') || c == QLatin1Char('d') || c == QLatin1Char('y') ||
                 c == QLatin1Char('s'))
            out += run;
        else
            out += QLatin1Char('\'') + format.mid(i, n) + QLatin1Char('\'');
        i += n;
    }
    return out;
}

QString formatDate(const QVariant& value, const QString& format) {
    const QDateTime dt = value.typeId() == QMetaType::QDate ? value.toDate().startOfDay()
                                                             : value.toDateTime();
    if (!dt.isValid())
        return value.toString();
    return QLocale::c().toString(dt, qtDatePattern(format));
}

// One section of a numeric format: literal text around one run of placeholders.
QString formatSection(double v, const QString& section) {
    static const QString placeholders = QStringLiteral("#0,.");
    QString prefix, suffix, pattern;
    bool inQuote = false;
    for (const QChar c : section) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            inQuote = !inQuote;
            continue;
        }
        if (!inQuote && placeholders.contains(c) && suffix.isEmpty())
            pattern += c;
        else
            (pattern.isEmpty() ? prefix : suffix) += c;
    }
    if (pattern.isEmpty())
        return prefix + suffix;
    const qsizetype dot = pattern.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? pattern : pattern.left(dot);
    const QString fracPart = dot < 0 ? QString() : pattern.mid(dot + 1);
    const int maxDecimals = int(fracPart.count(QLatin1Char('0')) + fracPart.count(QLatin1Char('#')));
    const int minDecimals = int(fracPart.count(QLatin1Char('0')));
    const int minIntDigits = int(intPart.count(QLatin1Char('0')));
    const bool grouping = pattern.contains(QLatin1Char(','));

    QString digits = QString::number(std::abs(v), 'f', maxDecimals);
    QString ip = digits.section(QLatin1Char('.'), 0, 0);
    QString fp = digits.section(QLatin1Char('.'), 1, 1);
    while (fp.size() > minDecimals && fp.endsWith(QLatin1Char('0')))
        fp.chop(1);
    if (ip == QLatin1String("0") && minIntDigits == 0)
        ip.clear();
    while (ip.size() < minIntDigits)
        ip.prepend(QLatin1Char('0'));
    if (grouping)
        for (qsizetype i = ip.size() - 3; i > 0; i -= 3)
            ip.insert(i, QLatin1Char(','));
    QString number = fp.isEmpty() ? ip : ip + QLatin1Char('.') + fp;
    return prefix + number + suffix;
}

QString formatNumber(double v, const QString& format) {
    const QStringList sections = format.split(QLatin1Char(';'));
    if (v < 0 && sections.size() > 1 && !sections.at(1).isEmpty())
        return formatSection(-v, sections.at(1));
    if (v == 0 && sections.size() > 2 && !sections.at(2).isEmpty())
        return formatSection(0, sections.at(2));
    const QString text = formatSection(v, sections.at(0));
    return v < 0 ? QLatin1Char('-') + text : text;
}

} // namespace

bool isNumeric(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

double toNumber(const QVariant& value) {
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? d : 0.0;
}

QString formatValue(const QVariant& value, const QString& format) {
    if (!value.isValid() || value.isNull())
        return QString();
    const int type = value.typeId();
    if (type == QMetaType::QDate || type == QMetaType::QDateTime) {
        if (format.isEmpty() || !isDateFormat(format))
            return QLocale::c().toString(value.toDate(), QStringLiteral("dd/MM/yyyy"));
        return formatDate(value, format);
    }
    if (format.isEmpty())
        return value.toString();
    if (isNumeric(value))
        return formatNumber(value.toDouble(), format);
    bool ok = false;
    const double d = value.toString().trimmed().toDouble(&ok);
    if (ok && !isDateFormat(format))
        return formatNumber(d, format);
    return value.toString();
}

} // namespace report
